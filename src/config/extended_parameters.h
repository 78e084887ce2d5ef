#pragma once
#include "config/config_members.h"
#include "config/configuration.h"
#include "config/influence_codes.h"
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>
#include <vector>

// The extended parameter set: defaults, car-file keys and order, comment rules,
// the influence limiter rule and the other pure rules of the set.

// CFG_Set_Extended_Defaults: the defaults of the extended members (the
// lambda/power pair by the power-input capability at that moment).
void CFG_Set_Extended_Defaults(Configuration_Class& cfg, const Default_Conditions& conditions);

// Car-file keys of the extended set in the order a file receives them; the
// lambda/power pair is named by the power-input capability.
QStringList Extended_Write_Keys(Program_Variant variant, bool power_input);
// The same for reading: GP_RPM_Temp, GP_RPM_Petrol and GP_RPM_Gas follow RPM_AutoFilter.
QStringList Extended_Read_Keys(Program_Variant variant, bool power_input);
// The member a car-file key of the extended set stands for (Supp_Power and
// Infl_Power stand for Supp_Lambda and Infl_Lambda); nullptr when none.
const Member_Descriptor* Extended_Member_For_Key(const QString& key, bool power_input);
// The language key whose text is the comment of an extended key; empty for an empty comment.
QString Extended_Comment_Key(const QString& key, Program_Variant variant);

// Influence limiter rule. The controller keeps an influence factor f as one byte
// computed from f and the support code c: |f| x 2^shift / (c x 100) must not
// exceed 255. Each factor steps by 5 toward zero until it fits and stops at zero;
// a support code of 0 skips the stepping and gives the range 0..0.
struct Influence_Limit {
    int Min = 0;
    int Max = 0;
};
inline constexpr int Influence_Shift_Pressure = 15;
inline constexpr int Influence_Shift_Temperature = 12;
Influence_Limit Limit_Influence_Factors(
    const std::vector<int*>& factors, int support_code, int shift, bool signed_range = true);

// The factors of a group in stepping order.
std::vector<int*> Influence_Group_Factors(Configuration_Class& cfg, Influence_Group group);
// The support value a group's code is made from, and its shift.
int Influence_Group_Support(const Configuration_Class& cfg, Influence_Group group);
int Influence_Group_Shift(Influence_Group group);

// Integer percentage (100 = 1.00) to the 128 = 1.00 scale.
int Percent_To_Factor128(int percent);

// Error entries written with a configuration: key "Total error n", the value
// the language text of the message key, the comment a fixed code.
struct Error_Entry {
    QString Key;
    QString Message_Key;
    QString Comment;
};
struct Error_Capabilities {
    bool Gas_Injector_Link = false;
    bool Injection_Correction = false;
};
std::vector<Error_Entry> CFG_Error_Entries(int error_byte_1, int error_byte_2, const Error_Capabilities& caps);
// Error entries of earlier saves: their key "Total error n" contains a blank, so
// a key file reads them back under the key "TOTAL" with a value beginning
// "error ". Before the current set is written, every such entry is removed.
bool Is_Stored_Error_Entry(const QString& key, const QString& value);

// Yellow wire: the supported modes and the rules of its change.
std::vector<int> Supported_Yellow_Wire_Modes(bool gas_accident, bool service_time);
// Selecting mode position index (0-based) of the supported modes; false when
// nothing is selected. Sets PG_Yellow_Wire and PG_Petrol_Valve (exactly for mode 2).
bool CFG_Yellow_Wire_Select(Configuration_Class& cfg, const std::vector<int>& modes, int index);
// Delay and impulse belong to mode 4 only.
inline bool Yellow_Wire_Has_Timing(int mode)
{
    return mode == 4;
}

// Service timer values that are not stored.
int Service_Mileage(const Configuration_Class& cfg);
double Service_Remaining_Hours(const Configuration_Class& cfg);

// Blow-off period rule: the period editor steps by the cylinder count and starts
// at Blow_Off_Gas_Pulse div 10 + 2 x cylinders, rounded up to a multiple of it.
struct Blow_Off_Period_Range {
    int Min = 0;
    int Step = 1;
};
std::optional<Blow_Off_Period_Range> Blow_Off_Period_Rule(int gas_pulse, int cylinders);
// Applies the rule: a period below the minimum becomes the minimum.
void CFG_BO_Gas_Period_Update(Configuration_Class& cfg);

// The service reminder of the status ring: with a service interval set, no time
// left and the gas-block option available, the block message is added while
// Service_Time_Block is on and removed otherwise.
enum class Service_Message_Action { None, Add, Remove };
inline constexpr const char* Service_Block_Message_Key = "ST_Message_Block_Indic";
Service_Message_Action CFG_Service_Timer_Message(const Configuration_Class& cfg, bool block_option_enabled);

// What the capability set-up does to the configuration: the yellow wire starts
// at mode 1, and without the service timer its values are cleared. Returns the
// supported yellow-wire modes.
std::vector<int> CFG_Apply_Capabilities(Configuration_Class& cfg, bool gas_accident, bool service_time);
