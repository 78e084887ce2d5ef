#include "calibration/forms/form_sim.h"

TForm_Sim::TForm_Sim(QWidget* parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("Form_Sim"));
    setWindowTitle(QStringLiteral("Simulator"));
}
