/*
 * Gives a plain dialog its object name and window title.
 */
#include "ui2d/forms/form_minicfg.h"

TForm_MiniCFG::TForm_MiniCFG(QWidget* parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("Form_MiniCFG"));
    setWindowTitle(QStringLiteral("Mini configuration"));
}
