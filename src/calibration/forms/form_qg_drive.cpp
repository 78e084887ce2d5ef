#include "calibration/forms/form_qg_drive.h"

TForm_QG_Drive::TForm_QG_Drive(QWidget* parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("Form_QG_Drive"));
    setWindowTitle(QStringLiteral("Test drive"));
}
