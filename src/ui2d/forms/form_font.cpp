#include "ui2d/forms/form_font.h"

TForm_Font::TForm_Font(QWidget* parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("Form_Font"));
    setWindowTitle(QStringLiteral("Font"));
}
