#pragma once
#include "ui3d/config_window/config_actions.h"
#include "ui3d/config_window/config_stepping.h"
#include <functional>

// The fields an element governs follow its committed change; their codes are marked too.
struct Config_Dependency_Context {
    Configuration_Class& Cfg;
    std::vector<uint8_t>& Changed_List;
    int Firmware_Version = 0;
    Influence_Limits_3D& Limits;
    Blow_Off_Period_Limits& Blow_Off;
    // Whether the controller has the parameter of an element id.
    std::function<bool(int)> Available = [](int) { return true; };
    bool KR_Model = false;
    // The program around the window (stamp, views of other windows); null: none.
    Config_3D_Action_Services* Services = nullptr;
    // The software level sensor's mode, which a chosen level type may put to Wait.
    int Level_Mode = 0;
};

// The stamp of every committed change, then the rule of the changed element; ids without a rule change nothing else.
void Apply_3D_CFG_Dependencies(Config_Dependency_Context& context, uint8_t id);

// The blow-off period's step and minimum for the cylinder count and pulse; a period below the minimum is raised.
// Without cylinders both are 1.
void Limit_3D_BO_Gas_Period(Configuration_Class& cfg, Blow_Off_Period_Limits& limits);
