#include "calibration/forms/form_sound.h"

TForm_Sound::TForm_Sound(QWidget* parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("Form_Sound"));
    setWindowTitle(QStringLiteral("Sound"));
}
