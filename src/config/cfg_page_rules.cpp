/*
 * Supplies the options list with its entries, orders, stepping and row geometry, and answers small
 * questions about cylinder counts, forcing buttons and MAP-sensor types. Set_Order copies one of
 * two fixed orders into the list state, Select then finds the current entry's place in it, and
 * Entry_For_Key names a neighbour without moving there, so the caller has to pass the result to
 * Select. The factors from CFG_List_Scale feed CFG_List_Row_Bounds. The free functions keep no
 * changing state and work from their arguments and constant tables.
 */
#include "config/cfg_page_rules.h"
#include "config/option_lists.h"
#include <algorithm>
#include <cstdlib>

namespace
{
// Row i must hold number i + 1, because CFG_Option_Entry_Of indexes by number without searching.
// Entries 13 to 15 share one text key, and the suffix tells 14 and 15 apart.
const std::array<CFG_Option_Entry, CFG_Option_Count> Entries = { {
    { 1, "GroupBox_CFG_SwitchPG", "CFG_SwitchPG_Hint", "", "CFG_Petrol_Gas.png" },
    { 2, "GroupBox_CFG_SwitchGP", "CFG_SwitchGP_Hint", "", "CFG_Gas_Petrol.png" },
    { 3, "GroupBox_CFG_SwitchGP_RPM", "CFG_SwitchGP_RPM_Hint", "", "CFG_Gas_Petrol_Gas.png" },
    { 4, "GroupBox_CFG_RPM_Source", "CFG_RPM_Source_Hint", "", "CFG_RPM.png" },
    { 5, "GroupBox_CFG_Petrol_Inject_Type", "CFG_Petrol_Inject_Hint", "", "CFG_Petrol_Inject.png" },
    { 6, "GroupBox_CFG_Save_Map", "CFG_Save_Map_Hint", "", "CFG_Map.png" },
    { 7, "GroupBox_CFG_Injection", "CFG_Gas_Injection_Hint", "", "CFG_Gas_Inject.png" },
    { 8, "GroupBox_CFG_Gas_Level_Set", "CFG_Gas_Level_Hint", "", "CFG_Gas_Level.png" },
    { 9, "GroupBox_CFG_PressureSensor", "CFG_PressureSensor_Hint", "", "CFG_MAP_Sensor.png" },
    { 10, "GroupBox_CFG_Liambda_Sensor", "CFG_Liambda_Sensor_Hint", "", "CFG_Lamda.png" },
    { 11, "GroupBox_CFG_GasType", "CFG_GasType_Hint", "", "CFG_LPG_CNG.png" },
    { 12, "RadioGroup_CFG_Check_Sensors", "CFG_Check_Sensors_Hint", "", "CFG_Check_Sensor.png" },
    { 13, "GroupBox_CFG_Influence", "CFG_Influence_Hint", "", "CFG_Infl.png" },
    { 14, "GroupBox_CFG_CollPress", "CFG_Influence_Hint", " 1", "CFG_Infl.png" },
    { 15, "GroupBox_CFG_Infl_Supp2", "CFG_Influence_Hint", " 2", "CFG_Infl.png" },
    { 16, "GroupBox_IN_Car", "CFG_DTB_Car_Hint", "", "CFG_Car.png" },
    { 17, "GroupBox_IN_Comments", "CFG_DTB_Comments_Hint", "", "CFG_Comments.png" },
    { 18, "GroupBox_IN_User", "CFG_DTB_User_Hint", "", "CFG_Owner.png" },
} };
} // namespace

const std::array<CFG_Option_Entry, CFG_Option_Count>& CFG_Option_Entries()
{
    return Entries;
}

const CFG_Option_Entry* CFG_Option_Entry_Of(int n)
{
    if (n < 1 || n > CFG_Option_Count)
        return nullptr;
    return &Entries[size_t(n - 1)];
}

const std::vector<int>& CFG_Basic_Order()
{
    static const std::vector<int> order { 4, 1, 2, 3, 7, 5, 6, 8, 9, 10, 11, 13, 12, 16, 18, 17 };
    return order;
}

const std::vector<int>& CFG_Extended_Order()
{
    static const std::vector<int> order { 4, 1, 2, 3, 7, 5, 6, 8, 9, 10, 11, 14, 15, 12, 16, 18, 17 };
    return order;
}

void CFG_Options_List_State::Set_Order(bool extended)
{
    Is_Extended = extended;
    // Entries here is the class member, which hides the table of the same name above. The position
    // is not recomputed, so call Select afterwards: entry 12 is 13th in the basic order but 14th
    // in the extended one.
    Entries = extended ? CFG_Extended_Order() : CFG_Basic_Order();
}

void CFG_Options_List_State::Select(int n)
{
    Current_Entry = n;
    const auto it = std::find(Entries.begin(), Entries.end(), n);
    // An entry missing from the order counts as standing at the last place: 13 in the extended
    // order gets position 17, from where 'U' leads to entry 18 and 'D' nowhere.
    Current_Position = it == Entries.end() ? Count() : int(it - Entries.begin()) + 1;
}

std::optional<int> CFG_Options_List_State::Entry_For_Key(char c) const
{
    // The position is 1-based, so the previous entry is at index position - 2 and the next at
    // index position. Entry 7 at position 5 has 3 before it and 5 after it. The upper bound guards
    // against a position left over from the longer order.
    if (c == 'U' && Current_Position > 1 && Current_Position <= Count())
        return Entries[size_t(Current_Position - 2)];
    if (c == 'D' && Current_Position >= 1 && Current_Position < Count())
        return Entries[size_t(Current_Position)];
    return std::nullopt;
}

CFG_List_Factors CFG_List_Scale(int panel_width, int panel_height)
{
    // The vertical factor comes first, as in the struct. A panel 900 high and 466 wide gives 2000
    // for both.
    return { panel_height * 1000 / 450, panel_width * 1000 / 233 };
}

CFG_Row_Bounds CFG_List_Row_Bounds(int k, bool picture, bool maximised, const CFG_List_Factors& f)
{
    // Rows are 26 apart and 23 high, leaving a gap of 3. Row 3 starts at 57, or at 114 with a
    // vertical factor of 2000.
    const int design_top = 5 + 26 * (k - 1);
    const int left = picture ? 8 : 72;
    const int width = picture ? 217 : 153;
    // The factors are ignored unless the window is maximised.
    if (!maximised)
        return { left, design_top, width, 23 };
    return { f.Horizontal * left / 1000, design_top * f.Vertical / 1000, f.Horizontal * width / 1000,
        f.Vertical * 23 / 1000 };
}

int CFG_Cylinder_Step(int shown, int stored)
{
    // An up-down passes 7 both on the way up from 6 and down from 8; the stored count tells which.
    if (shown != 7)
        return shown;
    return stored == 6 ? 8 : 6;
}

bool CFG_Cylinders_Fixed(int firmware_version)
{
    // No controller identified (0): the count of a loaded car file stays as it is.
    return (firmware_version > 0 && firmware_version < 400) || (firmware_version >= 500 && firmware_version <= 599);
}

CFG_Forcing_Buttons CFG_Cylinder_Count_Forcing(int count, bool mono, bool connected, bool pressure_normal)
{
    CFG_Forcing_Buttons buttons;
    if (connected)
        buttons.First_Four = !mono;
    // An empty value means that the button keeps its state. Mono is tested first, so it switches
    // the buttons off even without a connection.
    std::optional<bool> upper;
    if (mono)
        upper = false;
    else if (connected && pressure_normal)
        upper = true;
    const bool exists[] = { count >= 5, count >= 6, count == 8, count == 8 };
    // Buttons beyond the count are switched off in every case. With 6 cylinders, connected, no
    // mono and normal pressure, 5 and 6 come on while 7 and 8 go off.
    for (std::size_t i = 0; i < buttons.Upper.size(); ++i)
        buttons.Upper[i] = exists[i] ? upper : std::optional<bool>(false);
    return buttons;
}

QString CFG_MAP_Type_Name(int pressure_1_bar)
{
    const auto& table = MAP_Sensor_Table();
    // The tolerance includes 30 itself, and the earlier entry wins if both are near enough.
    for (size_t i = 0; i < 2; ++i)
        if (std::abs(pressure_1_bar - table[i].Pressure_1_Bar) <= 30)
            return table[i].Name;
    return table[2].Name;
}

std::optional<int> CFG_MAP_Type_Value(const QString& name)
{
    const auto& table = MAP_Sensor_Table();
    // Tested before the loop, which would otherwise find this name in the table and return its
    // value.
    if (name == table[1].Name)
        return std::nullopt;
    for (const auto& type : table)
        if (type.Name == name)
            return type.Pressure_1_Bar;
    return std::nullopt;
}
