/*
 * Gives an otherwise empty dialog its object name and caption.
 */
#include "calibration/forms/form_min_max.h"

TForm_Min_Max::TForm_Min_Max(QWidget* parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("Form_Min_Max"));
    setWindowTitle(QStringLiteral("Min/Max"));
}
