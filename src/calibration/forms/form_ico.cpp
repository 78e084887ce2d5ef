#include "calibration/forms/form_ico.h"

TForm_ICO::TForm_ICO(QWidget* parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("Form_ICO"));
    setWindowTitle(QStringLiteral("Indicator"));
}
