#pragma once
#include <QString>
#include <array>
#include <optional>
#include <vector>

// Rules of the Configuration page that need no widget: the options list (its
// entries, the two orders and the stepping through them), the list's row
// geometry, the cylinder-count stepping and firmware limit, and the MAP-sensor
// type matching.

// One entry of the options list: the group it shows, the language key of its
// text (with a suffix for the two extended influence entries) and its picture.
struct CFG_Option_Entry {
    int Number = 0; // 1..18
    const char* Group = "";
    const char* Text_Key = "";
    const char* Text_Suffix = "";
    const char* Picture = "";
};

inline constexpr int CFG_Option_Count = 18;
const std::array<CFG_Option_Entry, CFG_Option_Count>& CFG_Option_Entries();
// Entry n (1..18); nullptr for any other number.
const CFG_Option_Entry* CFG_Option_Entry_Of(int n);

// Basic order (16 entries, the single influence group 13) and extended order
// (17 entries, groups 14 and 15 in its place).
const std::vector<int>& CFG_Basic_Order();
const std::vector<int>& CFG_Extended_Order();

// The list's state: the order shown, the current entry and its 1-based position.
class CFG_Options_List_State
{
public:
    void Set_Order(bool extended);
    bool Extended() const { return Is_Extended; }
    const std::vector<int>& Order() const { return Entries; }
    int Count() const { return int(Entries.size()); }

    // Makes n current; its position is its place in the order, or the count
    // when n is not in the order.
    void Select(int n);
    int Current() const { return Current_Entry; }
    int Position() const { return Current_Position; }

    // 'U': the entry before the current one while the position is above 1; 'D':
    // the entry after it while the position is below the count; otherwise none.
    std::optional<int> Entry_For_Key(char c) const;

private:
    std::vector<int> Entries;
    bool Is_Extended = false;
    int Current_Entry = 0;
    int Current_Position = 0;
};

// Layout of the list: the scale factors (per mille of the 233 x 450 design
// size) and the bounds of the k-th row's label and picture.
struct CFG_List_Factors {
    int Vertical = 1000;
    int Horizontal = 1000;
};
CFG_List_Factors CFG_List_Scale(int panel_width, int panel_height);
struct CFG_Row_Bounds {
    int Left = 0;
    int Top = 0;
    int Width = 0;
    int Height = 0;
};
CFG_Row_Bounds CFG_List_Row_Bounds(int k, bool picture, bool maximised, const CFG_List_Factors& factors);

// Cylinder count. The count never takes 7: an up-down that shows 7 moves on to
// 8 when the stored count is 6, else back to 6.
int CFG_Cylinder_Step(int shown, int stored);
// Firmware below 400 and from 500 to 599 drives 4 cylinders only (the count is fixed); with no firmware
// known (0) the count is free.
bool CFG_Cylinders_Fixed(int firmware_version);

// The injector-forcing buttons after a new cylinder count. Each entry is the button's new enabled state, or none
// where the button keeps its state. Buttons 1 to 4 with the all-injectors button change only while connected
// (usable without mono injection). A button above 4 exists only for a count that reaches it (5, 6; 7 and 8 only
// with 8 cylinders) and is off with mono injection; otherwise it comes on while connected with the gas pressure
// normal (bit 6 of the last status byte) and keeps its state else.
struct CFG_Forcing_Buttons {
    std::optional<bool> First_Four;
    std::array<std::optional<bool>, 4> Upper; // buttons 5, 6, 7, 8
};
CFG_Forcing_Buttons CFG_Cylinder_Count_Forcing(int count, bool mono, bool connected, bool pressure_normal);

// MAP-sensor type shown for a one-bar value: the first type within 30 of its
// value, else the second, else the third ("ANOTHER").
QString CFG_MAP_Type_Name(int pressure_1_bar);
// The one-bar value a chosen type name sets; none for "DO NOT USE" and for a
// name that is no type.
std::optional<int> CFG_MAP_Type_Value(const QString& name);
