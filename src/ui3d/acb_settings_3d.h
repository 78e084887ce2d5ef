#pragma once
#include "config/extended_keys.h"
#include <QByteArray>
#include <QString>

class Settings_Class;

// The auto-calibration panel's share of the settings file: the own order of the car's cylinder count and the step
// times of the six steps.

// The order key of a cylinder count that has one ("ACB_Script_4", 5, 6, 8); empty for other counts.
QByteArray ACB_3D_Order_Key(int cylinders);
// The default order of the cylinder count (other counts keep the order) and every step: pause 5000 ms,
// stabilisation 5000 ms, comparison 100.
void ACB_3D_Set_Default_Order(Settings_Class& settings, int cylinders);
// Reads the order of the cylinder count and the 18 step keys; missing keys leave their values. False when the file
// cannot be read (nothing changes).
bool ACB_3D_Load_Settings(Settings_Class& settings, const QString& path, int cylinders);
// Writes the order of the cylinder count (when it has one) and the 18 step keys with their comments into the file
// (a missing file is made). False when the file could not be written.
bool ACB_3D_Save_Settings(Settings_Class& settings, const QString& path, int cylinders, const Language_Text& text);
