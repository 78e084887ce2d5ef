#include "calibration/forms/form_rpm_scaler.h"

TForm_RPM_Scaler::TForm_RPM_Scaler(QWidget* parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("Form_RPM_Scaler"));
    setWindowTitle(QStringLiteral("RPM Scaler"));
}
