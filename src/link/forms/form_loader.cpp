#include "link/forms/form_loader.h"

TForm_Loader::TForm_Loader(QWidget* parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("Form_Loader"));
    setWindowTitle(QStringLiteral("Loader"));
}
