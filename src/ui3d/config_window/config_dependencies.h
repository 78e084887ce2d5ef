#pragma once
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
};

// The rule of the changed element; ids without a rule change nothing.
void Apply_3D_CFG_Dependencies(Config_Dependency_Context& context, uint8_t id);

// The blow-off period's step and minimum for the cylinder count and pulse; a period below the minimum is raised.
// Without cylinders both are 1.
void Limit_3D_BO_Gas_Period(Configuration_Class& cfg, Blow_Off_Period_Limits& limits);
