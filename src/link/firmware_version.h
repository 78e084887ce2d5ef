#pragma once
#include "config/configuration.h"
#include "config/extended_parameters.h"
#include "config/program_variant.h"
#include <QString>
#include <initializer_list>
#include <utility>

// The firmware version number (version text X.YY as X*100+YY, 0 = none) and
// everything decided by ranges of it: byte order, the KR model, capabilities.

// Inclusive ranges of firmware versions, and whether a version falls in one of them.
using Version_Ranges = std::initializer_list<std::pair<int, int>>;
bool Version_In(Version_Ranges ranges, int version);

// "4.48" gives 448, "2.3" 203, "448" 448; anything malformed or empty gives 0.
int Parse_Version_Text(const QString& text);
// The class-0x35 identification reports 3.00 for what is 2.30: 300 becomes 230
// and the text "2.30". True when it changed them.
bool Normalize_Chained_Version(int& version, QString& version_text);

// A class-0x17 identification with a version from 155 to 199 is the KR model.
bool Is_KR_Version(int version);

// Two-byte values in replies: high byte first below 400, low byte first from 400.
bool Reply_Little_Endian(int version);
int Join_Bytes(int high, int low);
// The 16-bit value of two reply bytes in the order of the firmware.
int Reply_Word(const uint8_t* bytes, int version);

enum class Capability {
    RPM_Filter,
    RPM_Sensitivity,
    Software_Level_Sensor,
    Petrol_Filter,
    Power_Input,
    Preheating,
    Vaporizer_Switch_Back,
    Injector_Set,
    Automatic_Injection,
    Automatic_Injection_Value,
    Automatic_Calibration_Flag, // also: save-map period and count in one byte, MAP points
    Automatic_Map_Correction,
    Idle_Point_Marking,
    Injection_Detection,
    Gas_Injector_Link,
    RPM_Grid,
    Injector_Short_Circuit,
    Injection_Correction,
    Gas_Accident,
    MAZDA_Injection,
    High_Pressure_Switch_Back,
    Service_Time,
    ST_Mileage,
    Blow_Off,
    LANOS_Inject,
    Preheating_Temp,
};

// Every capability test, by its exact version ranges (inclusive). The running program is always given: the
// injector set (none in Sorvik) and the preheating temperature (ViretoGAS only below 400) differ by program.
bool Has_Capability(Capability capability, int version, Program_Variant variant);
// True for the capabilities every program decides alike by the version alone.
bool Same_In_Every_Program(Capability capability);
// A capability every program decides alike. Asking it for one that differs by program is a fault of the caller:
// it is answered false (never some program's answer).
bool Firmware_Has(Capability capability, int version);
// A capability as the applied set-up has it: the reduced set-up (no controller identified, or a class-0x35
// identification) switches every capability of the table off, so that nothing goes out in a form the controller
// does not read; service time, mileage, blow-off, LANOS and the preheating temperature decide by the version in
// both set-ups.
bool Set_Up_Has_Capability(Capability capability, int version, bool full_set_up, Program_Variant variant);

inline bool Version_Has_Service_Time(int v)
{
    return Firmware_Has(Capability::Service_Time, v);
}
inline bool Version_Has_ST_Mileage(int v)
{
    return Firmware_Has(Capability::ST_Mileage, v);
}
inline bool Version_Has_Blow_Off(int v)
{
    return Firmware_Has(Capability::Blow_Off, v);
}
inline bool Version_Has_LANOS_Inject(int v)
{
    return Firmware_Has(Capability::LANOS_Inject, v);
}
inline bool Version_Has_Preheating_Temp(int v, Program_Variant variant)
{
    return Has_Capability(Capability::Preheating_Temp, v, variant);
}
// The same tests under the names the other programs use.
inline bool Check_MAP_By_Version(int v)
{
    return Firmware_Has(Capability::Automatic_Calibration_Flag, v);
}
inline bool Check_Idle_Pair_By_Version(int v)
{
    return Firmware_Has(Capability::Idle_Point_Marking, v);
}
inline bool Check_RPM_Grid_By_Version(int v)
{
    return Firmware_Has(Capability::RPM_Grid, v);
}
inline bool RPM_Sensitiv_Supported(int v)
{
    return Firmware_Has(Capability::RPM_Sensitivity, v);
}
inline bool RPM_Settings_Capable(int v)
{
    return Firmware_Has(Capability::RPM_Sensitivity, v);
}
inline bool CNG_Capable(int v)
{
    return Firmware_Has(Capability::Power_Input, v);
}
inline bool Enable_Inject_Detect_By_Version(int v)
{
    return Firmware_Has(Capability::Injection_Detection, v);
}
inline bool Enable_Inject_Corr_By_Version(int v)
{
    return Firmware_Has(Capability::Injection_Correction, v);
}

// The RPM filter group is also enabled for 301-349, 406-410, 506-510 and 606-610.
bool RPM_Filter_Group_Enabled(int version);
// The lambda corrector follows the injection correction, but not for 800-900.
bool Lambda_Corrector_Capable(int version);
// The small RPM-dependence grid (155-199 and 254-399; Sorvik 254-399 only).
bool RPM_Grid_Small(int version, Program_Variant variant);
// Automatic injection is never offered on the KR model.
bool Automatic_Injection_Enabled(int version, bool kr_model);
// For 350-399 or the KR model the yellow wire is fixed and the service group opens.
bool Yellow_Wire_Restricted(int version, bool kr_model);
// The yellow-wire modes the firmware supports: 1, then 2 and 4 by capability.
std::vector<int> Yellow_Wire_Modes_Of(int version);
// 0.8479 with the gas-accident capability, else 1.0.
double Pressure_Scale(int version);
// The pressure scale of the applied set-up: 1.0 in the reduced one.
double Set_Up_Pressure_Scale(int version, bool full_set_up);
// The configuration identity stamp and car name (155-199 and from 220).
bool Version_Keeps_Car_ID(int version);
// Received configurations from firmware below 210 are range checked (ViretoGAS only).
bool Range_Check_Needed(int version, Program_Variant variant);
// Most cylinders: 4 below 400, 8 from 400, 4 from 500, 6 from 600, 8 from 800.
int Max_Cylinders(int version);
// Injector-factor block length: 4 below 400, 6 from 400.
int Injector_Factor_Block_Length(int version);
// Thresholds of the reduced set-up (class-0x35 controllers).
inline bool Reduced_Has_NoSequent_Group(int v)
{
    return v >= 200;
}
inline bool Reduced_Has_Delay_Group(int v)
{
    return v >= 205;
}
inline bool Reduced_Has_Preheating(int v)
{
    return v >= 224;
}

// The conditions of the configuration model for a firmware.
Default_Conditions Default_Conditions_For(int version, bool connected, Program_Variant variant);
Error_Capabilities Error_Capabilities_For(int version);
