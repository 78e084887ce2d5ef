#include "ui2d/forms/form_color.h"

TForm_Color::TForm_Color(QWidget* parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("Form_Color"));
    setWindowTitle(QStringLiteral("Colours"));
}
