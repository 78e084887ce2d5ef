#include "calibration/forms/form_rpm.h"

TForm_RPM::TForm_RPM(QWidget* parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("Form_RPM"));
    setWindowTitle(QStringLiteral("RPM settings"));
}
