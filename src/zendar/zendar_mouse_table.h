#pragma once
#include <QString>
#include <vector>

// What a press on a gauge, label or status panel of the main window opens: with the left button the indicator
// window of a value kind, with the right button the mini configuration at a group. 0: nothing.
int Zendar_Indicator_Kind(const QString& control);

// The state the right button's choice depends on.
struct Zendar_MiniCFG_State {
    int Open_Group = 0; // the mini configuration's group while it shows, else 0
    bool RPM_Grid = false; // the controller has the RPM-dependence correction
    int Work_State = 0; // 1 petrol, 2 automatic, 4 gas
};
int Zendar_MiniCFG_Group(const QString& control, const Zendar_MiniCFG_State& state);

// The mouse wheel opens the mini configuration at this group (the first entry of the options list).
inline constexpr int Zendar_Wheel_Group = 4;

// The mini window's wheel: the entry of the options list after (up) or before `group`, wrapping at either end
// and passing over entry 14 while the RPM grid is in use.
int Zendar_Wheel_Next_Group(const std::vector<int>& order, int group, bool up, bool rpm_grid_in_use);
