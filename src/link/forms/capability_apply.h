#pragma once
#include "link/capability_controls.h"
#include <QStringList>

class QWidget;

// Applies a capability set-up to the named controls under `root`: every step's
// controls enabled or disabled in order (later steps win) and the controls a
// step shows or hides.  Names the window does not (yet) have are returned, so
// a page can be checked for the controls it still lacks.
QStringList Apply_Capability_Set_Up(QWidget& root, const Capability_Set_Up& set_up);
