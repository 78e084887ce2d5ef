#include "config/forms/form_dtb.h"

TForm_DTB::TForm_DTB(QWidget* parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("Form_DTB"));
    setWindowTitle(QStringLiteral("Client database"));
}
