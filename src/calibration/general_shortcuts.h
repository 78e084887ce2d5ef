#pragma once
#include <QString>
#include <QStringList>

// The mouse shortcuts of the General page and its neighbours: a left press on a value opens its indicator window,
// a right press asks for the mini-configuration group of the value. One table, keyed by control name.

enum class GEN_Press {
    Left,
    Right,
    Double_Left,
};

// The mini-configuration group of a right press on the work mode: petrol 5, automatic 1, gas 27, else none (0).
int Work_State_Group(int work_state);

// What a right press depends on.
struct GEN_Press_State {
    int Open_Group = 0; // the group the mini configuration shows (or showed last)
    bool Grid_In_Use = false; // the RPM-dependence grid is available
    int Work_State = 0; // 1 petrol, 2 automatic, 4 gas
};

struct GEN_Press_Action {
    int Indicator_Kind = 0; // 1 .. 11; 0 none
    int Mini_Group = 0; // 1 .. 28; 0 none
    bool Open_Loader = false;
    bool operator==(const GEN_Press_Action&) const = default;
};

// The action of a press on the named control; a control the table does not know gets none. Per-cylinder labels
// are named with their cylinder number at the end (Label_GEN_Gas_Time3).
GEN_Press_Action GEN_Press_Action_Of(const QString& control, GEN_Press press, const GEN_Press_State& state);

// The RPM value's right press: 19, then 20, then 28 while the grid is available, then 19 again.
int GEN_RPM_Mini_Group(int open_group, bool grid_in_use);

// The names the table holds; a per-cylinder name ends in "#".
QStringList GEN_Press_Control_Names();

// Per-cylinder label names of the General page: gas time, petrol time, petrol time while on gas.
QString GEN_Gas_Time_Label(int cylinder);
QString GEN_Petrol_Time_Label(int cylinder);
QString GEN_Petrol_Gas_Time_Label(int cylinder);
