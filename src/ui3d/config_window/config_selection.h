#pragma once
#include "ui3d/config_window/element_table.h"
#include <QString>
#include <optional>

// The selected element of a page and its moves by the arrow keys, without widgets.

// The element at a position has both its Enabled and Editable bytes set.
bool Is_3D_CFG_Element_Selectable(const Element_Table_3D& table, int position);

// Where a move by a step (+1 down, -1 up, 0 the same element) lands: the position to select, or nullopt when
// nothing is selected by it (the selection stays). Past either end the move wraps and goes on to the next element
// that can be selected; every search ends after one round of the page.
std::optional<int> Move_3D_CFG_Target(const Element_Table_3D& table, int position, int step);

// Typed digits on a step value of the tools pages: Backspace drops the last digit (a single digit gives the
// minimum), Delete gives the factory value, a digit is appended, any other key gives 0. `reselect` is set when the
// element is to be selected again. A digit that would overflow is refused (the value stays).
int Type_3D_CFG_Digit(int value, int key, const QString& minimum, const QString& factory, bool& reselect);
