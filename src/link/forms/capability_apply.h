#pragma once
#include "link/capability_controls.h"
#include <QStringList>

class QWidget;

// Applies a capability set-up to the named controls under `root`: every step's
// controls enabled or disabled in order (later steps win) and the controls a
// step shows or hides.  Names the window does not (yet) have are returned, so
// a page can be checked for the controls it still lacks.
[[nodiscard]] QStringList Apply_Capability_Set_Up(QWidget& root, const Capability_Set_Up& set_up);

// The editors' enable table (transmit-now locks a parameter's editors while it
// is written).  Editors the firmware does not support (disabled by the
// set-up) are left as they are.
void Enable_Param_Controls(QWidget& root, const Capability_Set_Up& set_up, int code, bool on);
void Enable_All_Param_Controls(QWidget& root, const Capability_Set_Up& set_up, bool on);
void Enable_One_Param_Controls(QWidget& root, const Capability_Set_Up& set_up, int code, bool on, bool others);
