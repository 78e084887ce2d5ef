/*
 * Gives a plain dialog its object name and greeting title.
 */
#include "ui2d/forms/form_ny.h"

TForm_NY::TForm_NY(QWidget* parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("Form_NY"));
    setWindowTitle(QStringLiteral("Happy New Year"));
}
