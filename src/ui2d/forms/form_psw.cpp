/*
 * Gives a plain dialog its object name and password title.
 */
#include "ui2d/forms/form_psw.h"

TForm_PSW::TForm_PSW(QWidget* parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("Form_PSW"));
    setWindowTitle(QStringLiteral("Password"));
}
