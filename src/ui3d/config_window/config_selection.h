#pragma once
#include "ui3d/config_window/element_table.h"
#include <QString>
#include <functional>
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

// The element whose controls carry a tag, and which of its objects does (1 the background panel, else the
// object's 1-based place in the element).
struct CFG_Tag_Owner {
    int Position = 0;
    int Object = 0;
    bool operator==(const CFG_Tag_Owner&) const = default;
};

// The first enabled element (Enabled byte 1) whose background panel, or whose check box, text box, combo box,
// radio button, track bar, button, label or memo, carries the tag; {0, 0} when none. tag_of gives the tag of a
// pool's item, 0 for an item that does not exist.
CFG_Tag_Owner Find_3D_CFG_Element_By_Tag(
    const Element_Table_3D& table, int tag, const std::function<int(Pool_Kind pool, uint8_t index)>& tag_of);

// Whether a mouse press may select the element at a position: never an element that only shows something (the
// level scale with its lamps and readings, the program name, the spare sensor note and spacers; the tools pages'
// fixed captions), else found.
bool Is_3D_CFG_Element_Pickable(const Element_Table_3D& table, int position, bool found);
