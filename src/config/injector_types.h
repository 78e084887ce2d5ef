#pragma once
#include "config/configuration.h"
#include <optional>

// Gas-injector types: the timing of each make, the recommended idle time range
// and the two numbers of the default calibration map. Type numbers are the
// 1-based positions in Injector_Type_List.

inline constexpr int Injector_Type_Count = 24;
inline constexpr int Injector_Type_Another = 24;

struct Injector_Timing {
    int Start = 0;
    int Start_2 = 0;
    int Duty = 0;
    int Period = 0;
};

// The timing of a type in the controller's units of the given firmware
// (duty x 2 and period x 8 from firmware 400). Types 1 to 5 are all zero;
// "ANOTHER" and unknown types have none (nullopt).
std::optional<Injector_Timing> Injector_Type_Timing(int type, int firmware_version);

// The defaults of the free type "ANOTHER" for the given firmware.
Injector_Timing Injector_Another_Defaults(int firmware_version);

// Applies the configuration's Inject_Type to its timing fields: the table values
// for types 1 to 23, nothing for "ANOTHER" (the user's values stay).
void CFG_Apply_Injector_Type_Timing(Configuration_Class& cfg, int firmware_version);

// Default timing: "ANOTHER" gets its defaults, the other types their table
// values; Inject_Accelerator 10 in both cases.
void CFG_Default_Inject_Timing(Configuration_Class& cfg, int firmware_version);

// Types whose timing the controller must hold exactly ("VALTEK 1 Om",
// "PLANIjet"); a differing value is set. True when something changed. Values are
// in the units below firmware 400 (the range check runs below firmware 210).
bool Enforce_Injector_Timing(Configuration_Class& cfg);

// Recommended idle gas injection time range (thousandths of a millisecond).
// For "ANOTHER" and unknown types the outputs keep the caller's values.
void Injector_Idle_Time_Range(int type, int& minimum, int& maximum);

// Base and factor of the default calibration map.
void Injector_Map_Factors(int type, double& base, double& factor);

// PWM display helpers.
QString Format_PWM_Freq(int inject_period, int firmware_version);
int Get_PWM_Duty_Percent(int inject_duty, int inject_period, int firmware_version);
// Inject_Duty from a duty-cycle percentage.
int PWM_Duty_From_Percent(int percent, int inject_period, int firmware_version);
