#include "config/forms/form_history.h"

TForm_History::TForm_History(QWidget* parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("Form_History"));
    setWindowTitle(QStringLiteral("History"));
}
