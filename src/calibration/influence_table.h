#pragma once
#include "config/configuration.h"
#include "config/extended_parameters.h"
#include "config/influence_codes.h"
#include <optional>

#include <vector>

class RPM_Grid_Class;

// The influence and support table: the limits that keep each influence factor
// within the controller's one-byte factor for its support, and what the
// Clear, Default and Set-all buttons do for the entry of the options list
// that is shown. Every function changes the configuration only; the page shows
// the values, sets its up-downs' ranges and sends the codes returned.

inline constexpr int Basic_Influence_Factor_Max = 95; // the 7-bit factor, as the extended set allows
inline constexpr int Options_Entry_Basic_Influence = 13;
inline constexpr int Options_Entry_Collector_Pressure = 14; // the RPM grid's place while it is in use
inline constexpr int Options_Entry_Influence_2 = 15;

// The pressure rule on one factor and its support code: the factor moves 5 at
// a time toward 0 while |factor| x 2^15 / (code x 100) is above 255 (to 0 when
// the code is 0); the range is 0 .. code x 25500 / 2^15, with -max allowed when
// `negative` (the smaller-support collector factor on firmware that takes
// it), capped at +-95; the factor is kept within it.
Influence_Limit Limit_Basic_Pressure_Factor(int& factor, int support_code, bool negative);

// The support code of a basic pressure support in tenths of a bar (the MAP
// sensor's one-bar value and the firmware's pressure scale decide it).
int Basic_Support_Code(const Configuration_Class& cfg, int support_tenths, int firmware_version);

Influence_Limit CFG_Limit_Inf_Diff_Press(Configuration_Class& cfg, int firmware_version);
Influence_Limit CFG_Limit_Inf_Coll_Press(Configuration_Class& cfg, int firmware_version);
Influence_Limit CFG_Limit_Inf_Coll_Press_Big(Configuration_Class& cfg, int firmware_version);
// The temperature rule: Inf_Temp_Gas x 2^12 / (Sup_Temp_Gas x 100) at most 255.
Influence_Limit CFG_Limit_Inf_Temp_Gas(Configuration_Class& cfg);

// The limit rule of a basic influence factor, and of a group of the extended table (the lambda/power factor has
// a rule of its own, none without the power input), on the given firmware: keeps the factor within its range
// and gives that range.
Influence_Limit Limit_Basic_Influence_Factor(Configuration_Class& cfg, Basic_Influence factor, int firmware_version);
std::optional<Influence_Limit> Limit_Influence_Group(
    Configuration_Class& cfg, Influence_Group group, int firmware_version);

// The smaller-support collector factor may be negative (from 2.02, and 1.55 .. 1.99).
bool Negative_Coll_Press_Allowed(int firmware_version);

// What a button did: the parameter codes whose values changed and whether the grid changed.
struct Influence_Button_Result {
    std::vector<int> Codes;
    bool Grid_Changed = false; // send the grid (code 25)
};

void CFG_Set_All_Infl_CollPress(Configuration_Class& cfg, int value); // clamped to -95..95
void CFG_Reset_Infl_CollPress(Configuration_Class& cfg); // 0.20 each
void CFG_Clear_Influences(Configuration_Class& cfg);
void CFG_Default_Influences(Configuration_Class& cfg, bool power_input);

struct Influence_Button_Context {
    int Options_Entry = Options_Entry_Basic_Influence;
    bool Grid_In_Use = false;
    bool Small_Grid = false;
    bool Power_Input = false;
    // The mini configuration window shows its RPM-grid setting.
    bool MiniCFG_Grid_Shown = false;
};

Influence_Button_Result Button_CFG_Infl_Clear(
    Configuration_Class& cfg, RPM_Grid_Class& grid, const Influence_Button_Context& context);
Influence_Button_Result Button_CFG_Infl_Default(
    Configuration_Class& cfg, RPM_Grid_Class& grid, const Influence_Button_Context& context);
Influence_Button_Result Button_CFG_Infl_CollPress_Set(Configuration_Class& cfg, int value);

// The RPM ranges of the collector-pressure factors: R1, R2 or R3 (index 1..3)
// takes a value within its range; its neighbours step away by 100 so that the
// ranges stay strictly increasing.
void CFG_RPM_CollPress_Set(Configuration_Class& cfg, int index, int value);
