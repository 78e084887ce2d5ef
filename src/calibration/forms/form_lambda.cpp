#include "calibration/forms/form_lambda.h"

TForm_Lambda::TForm_Lambda(QWidget* parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("Form_Lambda"));
    setWindowTitle(QStringLiteral("Lambda"));
}
