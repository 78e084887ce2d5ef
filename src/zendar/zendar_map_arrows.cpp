/*
 * Turns presses of two arrow controls into key moves of a map point, through an editor bound to
 * the same map. Held carries the hold from one Step to the next, so the selection happens once per
 * hold. Release ends the hold and yields the code of the arrow that was held.
 */
#include "zendar/zendar_map_arrows.h"
#include "zendar/zendar_display_rules.h"

namespace
{
// More steps than the map has room for: a move that cannot change the angle ends.
constexpr int Angle_Step_Limit = 2000;
} // namespace

Zendar_Map_Arrows::Zendar_Map_Arrows(Calibration_Map_Class& map)
    : Map(map)
    , Editor(map)
{
}

void Zendar_Map_Arrows::Step(Arrow arrow, bool right, int firmware_version)
{
    const int point = arrow == Arrow::Offset ? 0 : Map.CLB_Last_Point;
    if (Held != arrow) {
        if (Held)
            Release();
        Editor.Set_Firmware(firmware_version);
        Editor.Set_Idle_Marking(false);
        Map.Selected_Point = -1;
        Editor.CLB_Key_Select_Point(point);
        // A refused selection leaves Held empty, so Release returns 0 and the next event tries
        // again.
        if (Map.Selected_Point != point)
            return;
        Held = arrow;
    }
    if (arrow == Arrow::Offset) {
        Editor.CLB_Key_Move_Point(right ? Map_Arrow::Up : Map_Arrow::Down);
        return;
    }
    const size_t last = size_t(Map.CLB_Last_Point);
    const QString shown = Map_Angle_Text(Map);
    for (int step = 0; step < Angle_Step_Limit; ++step) {
        if (right ? Map.CLB_Petrol_Points[last] <= 10050 : Map.CLB_Gas_Points[last] <= Map.CLB_Gas_Points[0] + 5000)
            return;
        const int petrol = Map.CLB_Petrol_Points[last];
        const int gas = Map.CLB_Gas_Points[last];
        if (!Editor.CLB_Key_Move_Point(right ? Map_Arrow::Left : Map_Arrow::Right))
            return;
        if (Map_Angle_Text(Map) != shown)
            return;
        // A step that changes neither coordinate would repeat up to the step limit, so it ends the
        // loop unless Last_Point_On_Border is set.
        if (Map.CLB_Petrol_Points[last] == petrol && Map.CLB_Gas_Points[last] == gas && !Map.Last_Point_On_Border)
            return;
    }
}

int Zendar_Map_Arrows::Release()
{
    if (!Held)
        return 0;
    const int code = *Held == Arrow::Offset ? Offset_Code : Angle_Code;
    Editor.Key_Release();
    Held.reset();
    return code;
}
