#pragma once
#include "ui3d/config_window/config_helpers.h"
#include <cstdint>
#include <optional>
#include <vector>

struct Configuration_Class;

// The value changes of configuration-mode elements, without widgets: each computes the candidate, holds it in
// the element's limits, marks the parameter code when the value changes and writes the field.

// The blow-off period's step and minimum follow the cylinder count (kept by the window).
struct Blow_Off_Period_Limits {
    int Step = 1;
    int Minimum = 1;
};

struct Config_Edit_Context {
    Configuration_Class& Cfg;
    // The window's marked codes: each code once, in the order of first marking.
    std::vector<uint8_t>& Changed_List;
    int Firmware_Version = 0;
    const Influence_Limits_3D& Limits;
    const Blow_Off_Period_Limits& Blow_Off;
};

// What a change did. `Written` is set when the marked list is not empty after the change, so the field was
// written and the caller goes on with the dependencies and the transmit timer.
// `Changed` is set when this change marked its own code; only then do the fields it governs follow.
struct Config_Edit_Result {
    bool Known = false;
    bool Written = false;
    bool Changed = false;
};

// Steps of `RPM_Sensitiv`, growing with its size; going down retraces going up.
int RPM_Sensitiv_Step(int value, int direction);
// The highest cylinder count the firmware takes.
int Inject_Num_Maximum(int firmware_version);
// The next full-cylinder value that shows one tenth of a litre more (direction +1) or less (-1).
int Step_Level_Etalon(int value, int direction);

// The fixed limits of a numeric element that steps by the plain rule (its member and the lowest and highest value a
// step leaves); nothing for other elements.
struct Plain_Limits_3D {
    int Configuration_Class::*Field;
    int Min;
    int Max;
};
std::optional<Plain_Limits_3D> Plain_Limits_Of_3D(uint8_t id);

// Left (-1) or Right (+1) on a numeric element, a check box or a radio button.
Config_Edit_Result Step_3D_CFG_Config_Value(Config_Edit_Context& context, uint8_t id, int direction);
// A check box or radio button set with the mouse.
Config_Edit_Result Set_3D_CFG_Config_Check(Config_Edit_Context& context, uint8_t id, bool state);
// One of the five level-threshold track bars (elements 87 to 91).
Config_Edit_Result Set_3D_CFG_Config_Level_Track(Config_Edit_Context& context, uint8_t id, int position);
