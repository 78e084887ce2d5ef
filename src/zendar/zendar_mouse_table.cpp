/*
 * Looks up what a mouse press or a wheel step opens. Both press functions go through Row_Of, so
 * one table row decides the indicator kind and the group of a control together. Negative groups
 * are placeholders that Zendar_MiniCFG_Group resolves from the state passed in. The wheel function
 * works on the caller's list instead of the table.
 */
#include "zendar/zendar_mouse_table.h"
#include "calibration/general_shortcuts.h"
#include <algorithm>
#include <array>

namespace
{
// One row per value: the controls that show it, the indicator kind and the mini-configuration group.
struct Mouse_Row {
    std::array<const char*, 3> Controls;
    const char* Cylinder_Prefix; // the per-cylinder panels of the row, numbered from 1
    int Kind;
    int Group;
};

// The RPM row's group depends on what is open; -1 marks it.
constexpr int RPM_Group = -1;
constexpr int Mode_Group = -2;

// Kind 0 gives no indicator window, as for the status panels, while the group can still open the
// mini configuration. Unused control slots are null and are skipped in the search.
constexpr Mouse_Row Rows[] = {
    { { "Label_RPM", "Image_RPM", "Label_RPM_Dig" }, nullptr, 1, RPM_Group },
    { { "Label_Petrol", nullptr, nullptr }, "Panel_Petrol_Time", 2, 5 },
    { { "Label_Gas", nullptr, nullptr }, "Panel_Gas_Time", 3, 27 },
    { { "Image_TempVap", "Label_TempVap", "Label_TempVap_Dig" }, nullptr, 4, 23 },
    { { "Image_TempGas", "Label_TempGas", "Label_TempGas_Dig" }, nullptr, 5, 22 },
    { { "Image_PressVap", "Label_PressVap", "Label_PressVap_Dig" }, nullptr, 7, 0 },
    { { "Image_PressColl", "Label_PressColl", "Label_PressColl_Dig" }, nullptr, 8, 26 },
    { { "Image_PressDiff", "Label_PressDiff", "Label_PressDiff_Dig" }, nullptr, 9, 21 },
    { { "Image_Power", "Label_Power", "Label_Power_Dig" }, nullptr, 10, 24 },
    { { "Image_Lambda", "Label_Lambda", "Label_lambda_Dig" }, nullptr, 11, 10 },
    { { "Panel_PortStatus", "Panel_ConnectStatus_PerCent", nullptr }, nullptr, 0, 25 },
    { { "Panel_ModeStatus", nullptr, nullptr }, nullptr, 0, Mode_Group },
    { { "Button_Gas_Inject_All", nullptr, nullptr }, nullptr, 0, 7 },
};

bool Per_Cylinder(const QString& control, const char* prefix)
{
    if (!prefix || !control.startsWith(QLatin1String(prefix)))
        return false;
    bool number = false;
    // The rest of the name must be a whole number: Panel_Gas_Time3 gives 3, while the bare prefix
    // or Panel_Gas_Time9 does not match.
    const int cylinder = control.mid(int(qstrlen(prefix))).toInt(&number);
    return number && cylinder >= 1 && cylinder <= 8;
}

const Mouse_Row* Row_Of(const QString& control)
{
    for (const Mouse_Row& row : Rows) {
        for (const char* name : row.Controls)
            if (name && control == QLatin1String(name))
                return &row;
        if (Per_Cylinder(control, row.Cylinder_Prefix))
            return &row;
    }
    return nullptr;
}
} // namespace

int Zendar_Indicator_Kind(const QString& control)
{
    const Mouse_Row* row = Row_Of(control);
    return row ? row->Kind : 0;
}

int Zendar_MiniCFG_Group(const QString& control, const Zendar_MiniCFG_State& state)
{
    const Mouse_Row* row = Row_Of(control);
    if (!row)
        return 0;
    switch (row->Group) {
    case RPM_Group:
        // Each press on the RPM gauge goes one group further while the window shows.
        if (state.Open_Group == 19)
            return 20;
        if (state.Open_Group == 20 && state.RPM_Grid)
            return 28;
        // The cycle starts at 19; it also comes back here from 28, or from 20 when there is no RPM
        // grid.
        return 19;
    case Mode_Group:
        return Work_State_Group(state.Work_State);
    default:
        return row->Group;
    }
}

int Zendar_Wheel_Next_Group(const std::vector<int>& order, int group, bool up, bool rpm_grid_in_use)
{
    if (order.empty())
        return group;
    const auto at = std::find(order.begin(), order.end(), group);
    // A group that is not in the list counts as the first entry, so before any skipping up leads
    // to the second entry and down to the last.
    int position = at == order.end() ? 0 : int(at - order.begin());
    const int count = int(order.size());
    for (int tries = 0; tries < count; ++tries) {
        // Adding count - 1 steps back without going negative: from 0 in a list of 5, down gives 4.
        position = (position + (up ? 1 : count - 1)) % count;
        if (!(rpm_grid_in_use && order[size_t(position)] == 14))
            return order[size_t(position)];
    }
    return group;
}
