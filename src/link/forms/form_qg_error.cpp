#include "link/forms/form_qg_error.h"

TForm_QG_Error::TForm_QG_Error(QWidget* parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("Form_QG_Error"));
    setWindowTitle(QStringLiteral("Rx/Tx errors"));
}
