#pragma once

class QWidget;

// The one rule for every program's single-key commands (injector toggles, page keys, Default, F10 ...). A key
// acts only while no modal dialog or pop-up is open (a dialog owns the keys from the moment it opens, even
// before it has taken the focus) and while the keyboard focus is not in a field that takes typed text or
// numbers: there the letters belong to the field.
bool Hot_Keys_Allowed();

// A field that takes typing: an editable line edit, spin box, editable combo box, text memo, or a vector
// window's text box with the focus. Read-only fields take no typing and do not count.
bool Takes_Typing(const QWidget* focus);
