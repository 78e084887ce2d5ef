#pragma once
#include "calibration/calibration_map_editor.h"
#include <array>

// The map window's rules free of the window: its keys and the correction it proposes from the MAP pairs.

// What a key of the map window does (digits carry the point, arrows the direction).
enum class CLB_Key_Action {
    None,
    Release,
    Move,
    Select,
    Hold_P,
    Arm_Left_Click,
    Default,
    Load,
    Receive,
    Save,
    Transmit
};
struct CLB_Key_Command {
    CLB_Key_Action Action = CLB_Key_Action::None;
    int Point = -1; // Select: 0..8
    Map_Arrow Arrow = Map_Arrow::Left; // Move
};
// The command of a key press (a Qt key code; the numeric pad's digits count as digits).
CLB_Key_Command Zendar_CLB_Key(int qt_key);

// The proposal of the map-control check: the gas points with the averaged deviations added from the first point
// after the held idle point on, then the rest extrapolated at the mean slope, bent onto the gas limit or up to
// 12 ms at the map's end. `idle` is the held idle point (0 none). The sums and counts are those the shared
// collection left in the editor; the sums become averages.
std::array<int, CLB_Points_Max> Zendar_Map_Proposal(Calibration_Map_Editor& editor, int idle, int inject_range_ms);
