#include "ui2d/forms/form_qg_input.h"

TForm_QG_Input::TForm_QG_Input(QWidget* parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("Form_QG_Input"));
    setWindowTitle(QStringLiteral("New car"));
}
