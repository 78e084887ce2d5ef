#pragma once
#include "link/live_state.h"
#include <QString>
#include <array>

// One value of the Indication window: its labels, the language keys of its name and unit, and how the live
// value is scaled and written.
struct Indication_Value {
    const char* Data_Label;
    const char* Text_Label;
    const char* Name_Key;
    const char* Unit_Key; // empty: the name alone
    int Divisor;
    int Decimals;
    int (*Value)(const Live_State& live);
    // Floating indicator and configuration page a press opens (0: none).
    int Indicator;
    int Config_Page;
    // Shown as the running average over the set number of replies while the averaging setting is on.
    bool Averaged = false;
    // A temperature: blank while it is no value (no temperature table).
    bool Temperature = false;
};

inline constexpr int Indication_Value_Count = 9;
const std::array<Indication_Value, Indication_Value_Count>& Indication_Values();

// The value as the window writes it: the live number divided and with its decimals, "." between.
QString Indication_Value_Text(const Indication_Value& value, const Live_State& live);
