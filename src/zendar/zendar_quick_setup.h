#pragma once

class Configuration_Class;
struct Capability_Set_Up;

// What the quick-setup box takes from the configuration window's editors: the injector count's range and step,
// and whether the virtual-RPM option is offered.
struct Quick_Setup_Query {
    int Inject_Num_Min = 4;
    int Inject_Num_Max = 6;
    int Inject_Num_Step = 1;
    bool Virtual_RPM_Enabled = true;
    bool operator==(const Quick_Setup_Query&) const = default;
};

// The answer from the capability rules of the identified firmware (no set-up: not connected, the count's maximum
// is 6). The count is fixed at 4 where the firmware knows only four cylinders; it steps by 2 while the petrol
// pass-through is on.
Quick_Setup_Query Zendar_Quick_Setup_Query(const Capability_Set_Up* set_up, int firmware_version, bool petrol_pass);

// The check script's pressure windows (1/100 bar, centre and half-width) for the gas type.
struct Check_Pressure_Windows {
    int Vaporizer_Centre = 140;
    int Vaporizer_Tolerance = 20;
    int Difference_Centre = 100;
    int Difference_Tolerance = 20;
    bool operator==(const Check_Pressure_Windows&) const = default;
};
Check_Pressure_Windows Set_Check_Pressure_Windows(bool lpg);

// The gas type changed: the collector-pressure influences (main, S0..S3, B0..B3) and the gas-temperature pair take
// the gas type's factory values, and the CNG variator is off.
void CFG_Apply_Gas_Type(Configuration_Class& cfg);
