#include "calibration/forms/form_inject_detect.h"

TForm_Inject_Detect::TForm_Inject_Detect(QWidget* parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("Form_Inject_Detect"));
    setWindowTitle(QStringLiteral("Injection type detection"));
}
