/*
 * Applies one edit, a step, a check state or a track position, to a Configuration_Class and
 * records which controller codes it touched. Step_3D_CFG_Config_Value tries the numeric table
 * first, then the elements with rules of their own, and last the checks and radio buttons. Most
 * paths end in a commit that limits the value, marks the element's code in Changed_List and writes
 * the field. The service time and level reference elements are written without a mark. The list
 * lives in the caller's context, so marks build up over several edits.
 */
#include "ui3d/config_window/config_stepping.h"
#include "config/configuration.h"
#include "ui3d/config_window/element_ids.h"
#include <algorithm>
#include <cmath>
#include <functional>
#include <optional>

namespace
{

using Int_Field = int Configuration_Class::*;
using Bool_Field = bool Configuration_Class::*;
using C = Configuration_Class;

// One row fully describes an element that moves by a fixed step between fixed limits. Supporting
// another such element takes a row in the table and no new code.
struct Numeric_Row {
    uint8_t Id;
    // A pointer to member, so the constant table can name a field without holding a configuration;
    // it is bound to context.Cfg at the time of the edit.
    Int_Field Field;
    // Multiplied by the direction, so one step of PG_RPM from 600 gives 700 upwards. Downwards 500
    // is held at the minimum of 600.
    int Step;
    int Min;
    int Max;
    // Several elements may share a code, as PG_YW_Delay and PG_YW_Impulse do with 0x87. The code
    // therefore tells which group changed, not which field.
    uint8_t Code;
};

// Steps, limits and codes of the numeric elements that follow the plain rule; elements whose step or limits
// move (2, 36, 39, 40, 95, 109-116, 139, 148, 149, 158) are handled beside it.
const Numeric_Row Numeric_Rows[] = {
    { 4, &C::RPM_Filter, 1, 1, 100, 0x81 },
    { 9, &C::PG_Temper, 5, 5, 110, 0x41 },
    { 10, &C::PG_Pressure, 1, 2, 16, 0x42 },
    { 11, &C::PG_RPM, 100, 600, 8000, 0x43 },
    { 12, &C::PG_Time, 1, 0, 50, 0x52 },
    { 13, &C::PG_Delay, 1, 5, 60, 0x5C },
    { 15, &C::PG_Preheating_ms, 1, 3, 32, 0x9B },
    { 18, &C::GAS_Accident_Count, 1, 0, 255, 0xA4 },
    { 22, &C::GP_Pressure, 1, 1, 15, 0x44 },
    { 23, &C::GP_Pressure_High, 1, 15, 44, 0xA5 },
    { 24, &C::GP_TempVap, 5, 0, 110, 0x9C },
    { 25, &C::GP_Time, 1, 5, 50, 0x45 },
    { 29, &C::GP_RPM_Petrol, 100, 3000, 6100, 0x82 },
    { 30, &C::GP_RPM_Gas, 100, 2000, 6000, 0x83 },
    { 32, &C::GP_RPM_Petrol_Idle, 100, 500, 1500, 0xA6 },
    { 34, &C::GP_Cut_Off_Mode_Time, 1, 1, 255, 0xA7 },
    { 37, &C::Inject_Range, 1, 20, 32, 0x47 },
    { 38, &C::Inject_Start, 100, 0, 32000, 0x48 },
    { 41, &C::Inject_Accelerator, 1, 1, 20, 0x4B },
    { 44, &C::Inject_AutoTempGas, 1, 0, 40, 0x9E },
    { 46, &C::Inject_Corr_Count, 1, 1, 100, 0xA3 },
    { 47, &C::Inject_Corr_Factor, 1, 1, 199, 0xA3 },
    { 56, &C::Petrol_Filter, 100, 100, 2500, 0x59 },
    { 57, &C::Petrol_Filter_Factor, 1, 0, 199, 0xA7 },
    { 59, &C::MAZDA_Factor_Inject, 1, 1, 199, 0xA4 },
    { 63, &C::SaveMap_TempVap, 1, 20, 150, 0x5B },
    { 65, &C::SaveMap_RPM_From, 100, 1100, 3900, 0x84 },
    { 66, &C::SaveMap_RPM_To, 100, 1200, 4000, 0x85 },
    { 87, &C::Level1, 1, 0, 1023, 0x54 },
    { 88, &C::Level2, 1, 0, 1023, 0x55 },
    { 89, &C::Level3, 1, 0, 1023, 0x56 },
    { 90, &C::Level4, 1, 0, 1023, 0x57 },
    { 91, &C::Level5, 1, 0, 1023, 0x58 },
    { 101, &C::Pressure_1_Bar, 5, 500, 3000, 0x5A },
    { 111, &C::Supp_DiffPress, 1, 1, 250, 0x92 },
    { 114, &C::Supp_TempGas, 1, 1, 155, 0x95 },
    { 116, &C::Supp_Lambda, 5, 10, 2046, 0x98 },
    { 137, &C::PG_YW_Delay, 1, 1, 250, 0x87 },
    { 138, &C::PG_YW_Impulse, 1, 1, 250, 0x87 },
    { 145, &C::Enrichment_Petrol_RPM, 100, 2500, 8000, 0xA8 },
    { 146, &C::Enrichment_Petrol_mls, 1, 80, 300, 0xA9 },
    { 155, &C::Blow_Off_Press_High, 1, 11, 44, 0xAA },
    { 156, &C::Blow_Off_Press_Low, 1, 10, 43, 0xAB },
    { 157, &C::Blow_Off_Gas_Pulse, 2, 10, 320, 0xAC },
    { 161, &C::PG_Preheating_Temp, 1, 0, 110, 0xAD },
};

// A check needs no limits, so its row holds just the field and the code. Codes also repeat across
// the two tables: 0x52 belongs to PG_Time and to PG_Preheating.
struct Check_Row {
    uint8_t Id;
    Bool_Field Field;
    uint8_t Code;
};

const Check_Row Check_Rows[] = {
    { 3, &C::RPM_AutoFilter, 0x5C },
    { 8, &C::RPM_Virtual, 0x9F },
    { 14, &C::PG_Preheating, 0x52 },
    { 16, &C::PG_GAS_Hot_Engine, 0x9F },
    { 17, &C::PG_GAS_Accident, 0x9F },
    { 21, &C::GP_Buzzer, 0x54 },
    { 26, &C::GP_Link, 0x9F },
    { 28, &C::GP_RPM_Temp, 0x5C },
    { 31, &C::GP_RPM_Petrol_Idle_ON, 0x9F },
    { 33, &C::GP_Cut_Off_Mode_Time_ON, 0x9F },
    { 42, &C::Inject_PMC, 0x9F },
    { 43, &C::Inject_Auto, 0x5C },
    { 45, &C::Inject_Corr, 0x9F },
    { 54, &C::Petrol_Pass_ON, 0x5C },
    { 55, &C::Petrol_Filter_ON, 0x5C },
    { 58, &C::MAZDA_ON_Inject, 0x9F },
    { 61, &C::Save_Map, 0x52 },
    { 62, &C::Auto_Corr_MAP, 0x5C },
    { 68, &C::Level_Low, 0x54 },
    { 69, &C::Level_Invert, 0x54 },
    { 70, &C::Level_90, 0x54 },
    { 102, &C::Liambda_Sensor, 0x52 },
    { 119, &C::Sensor_OFF, 0x52 },
    { 144, &C::Enrichment_Petrol_ON, 0x9F },
    { 147, &C::Service_Time_Block, 0x9F },
    { 150, &C::Level_DIN1, 0x9F },
    { 151, &C::GP_Pressure_High_ON, 0x9F },
    { 152, &C::Blow_Off_Mode_ON, 0xAA },
    { 153, &C::Blow_Off_Valve_ON, 0xAA },
    { 154, &C::Blow_Off_Full_Group_ON, 0xAA },
    { 159, &C::LANOS_ON_Inject, 0x54 },
};

// Keeps each code once, in the order of first marking, so ten steps on one element leave a single
// entry. Codes are not removed here when a value returns to where it began.
void Mark(std::vector<uint8_t>& list, uint8_t code)
{
    if (std::find(list.begin(), list.end(), code) == list.end())
        list.push_back(code);
}

// Steps 2 and 3 of the commit for a field that reaches the controller under a code.
Config_Edit_Result Commit_Int(Config_Edit_Context& context, int& field, int candidate, int min, int max, uint8_t code)
{
    // A limit pair that crossed (a support of 0 gives both limits 0) still holds the value at the lower one.
    candidate = std::min(std::max(candidate, min), std::max(min, max));
    // Compared after limiting, so a step against a limit is no change: PG_Temper at 110 goes to
    // 115, is held at 110 and marks nothing. A stored value outside the limits is pulled inside
    // and does count as a change.
    const bool differs = candidate != field;
    if (differs)
        Mark(context.Changed_List, code);
    if (differs && !context.Changed_List.empty())
        field = candidate;
    // The second value reports whether any code is marked, including those from earlier edits; the
    // third concerns this edit alone.
    return { true, !context.Changed_List.empty(), differs };
}

// A field the service and level buttons send: written at once, nothing marked.
Config_Edit_Result Write_At_Once(Config_Edit_Context& context, int& field, int candidate, int min, int max)
{
    candidate = std::min(std::max(candidate, min), max);
    if (candidate != field)
        field = candidate;
    return { true, !context.Changed_List.empty() };
}

// Returns the first row with the id, so ids must be unique within the table. A null result is what
// sends the caller on to the special cases.
const Numeric_Row* Find_Numeric(uint8_t id)
{
    for (const Numeric_Row& row : Numeric_Rows)
        if (row.Id == id)
            return &row;
    return nullptr;
}

// The same search for checks; a null result leads Commit_Check on to the radio buttons.
const Check_Row* Find_Check(uint8_t id)
{
    for (const Check_Row& row : Check_Rows)
        if (row.Id == id)
            return &row;
    return nullptr;
}

constexpr double Litres_Per_Count_Tenths = 0.1864135;

// Cuts the fraction off instead of rounding, so several counts share one shown value: 6 to 10 all
// give 1, and 11 gives 2.
long long Shown_Tenths(long long value)
{
    return static_cast<long long>(std::trunc(static_cast<double>(value) * Litres_Per_Count_Tenths));
}

// Radio buttons: whether the state asks for a change, and the fixed values written.
std::optional<Config_Edit_Result> Commit_Radio(Config_Edit_Context& context, uint8_t id, bool state)
{
    C& c = context.Cfg;
    bool differs = false;
    std::function<void()> write;
    // Each case sets both the test and the write but runs neither; the shared tail decides. The
    // lambdas hold c by reference and are called before the function returns.
    switch (id) {
    case Element_Polarity_P:
        differs = state && !c.Polarity_Pulse;
        write = [&c] { c.Polarity_Pulse = true; };
        break;
    case Element_Polarity_N:
        differs = state && c.Polarity_Pulse;
        write = [&c] { c.Polarity_Pulse = false; };
        break;
    // Three radios share two flags: both clear means sequential, and each of the other two sets
    // its own flag and clears its rival. Writing both flags every time keeps them from being set
    // together. These three tests look at the flags and not at state.
    case Element_SequentInjection:
        differs = c.NoSequentInject || c.MonoInject;
        write = [&c] { c.NoSequentInject = c.MonoInject = false; };
        break;
    case Element_NoSequentInjection:
        differs = !c.NoSequentInject;
        write = [&c] {
            c.NoSequentInject = true;
            c.MonoInject = false;
        };
        break;
    case Element_MonoInjection:
        differs = !c.MonoInject;
        write = [&c] {
            c.NoSequentInject = false;
            c.MonoInject = true;
        };
        break;
    case Element_LPG:
        differs = state != c.LPG_on;
        write = [&c] { c.LPG_on = true; };
        break;
    case Element_CNG:
        differs = state != !c.LPG_on;
        write = [&c] { c.LPG_on = false; };
        break;
    case Element_Check_Sensor_Din:
        differs = state != c.Check_Sensors;
        write = [&c] { c.Check_Sensors = true; };
        break;
    case Element_Check_Sensor_Stat:
        differs = state != !c.Check_Sensors;
        write = [&c] { c.Check_Sensors = false; };
        break;
    default:
        // Tells Commit_Check that the id is no radio, as opposed to a radio whose value did not
        // change.
        return std::nullopt;
    }
    // The fuel pair goes out under 0x5C and the remaining radios under 0x52.
    const uint8_t code = (id == Element_LPG || id == Element_CNG) ? 0x5C : 0x52;
    if (differs)
        Mark(context.Changed_List, code);
    // Only the radio whose own change was marked writes its values: another element's pending mark must not let a
    // radio that was switched off write an unsent value.
    if (differs)
        write();
    return Config_Edit_Result { true, !context.Changed_List.empty(), differs };
}

Config_Edit_Result Commit_Check(Config_Edit_Context& context, uint8_t id, bool state)
{
    // The table is searched before the radios. An id that neither knows gives a default result,
    // with nothing marked or written.
    if (const Check_Row* row = Find_Check(id)) {
        bool& field = context.Cfg.*(row->Field);
        const bool differs = state != field;
        if (differs) {
            Mark(context.Changed_List, row->Code);
            field = state;
        }
        return { true, !context.Changed_List.empty(), differs };
    }
    if (std::optional<Config_Edit_Result> radio = Commit_Radio(context, id, state))
        return *radio;
    return {};
}

} // namespace

// The limits belong to the larger step on the way up and to the smaller one on the way down, so
// that a step can be undone: 10 goes up to 20 and back to 10, and 300 goes up to 350 and back to
// 300.
int RPM_Sensitiv_Step(int value, int direction)
{
    if (direction > 0)
        return value < 10 ? 1 : value < 300 ? 10 : 50;
    return value <= 10 ? 1 : value <= 300 ? 10 : 50;
}

// The maximum does not simply grow with the version: 4 below 400, 8 up to 499, 4 up to 599, 6 up
// to 799 and 8 from 800. The tests must stay in rising order. An unknown version of 0 gives 4,
// which equals the minimum and so fixes the value at 4.
int Inject_Num_Maximum(int firmware_version)
{
    if (firmware_version < 400)
        return 4;
    if (firmware_version < 500)
        return 8;
    if (firmware_version < 600)
        return 4;
    if (firmware_version < 800)
        return 6;
    return 8;
}

// Moves by one shown tenth rather than by one count, since a single count often leaves the shown
// number as it was. Upwards it stops at the first count that shows more, from 6 to 11. Downwards
// it stops at the last count that shows less, from 11 to 10.
int Step_Level_Etalon(int value, int direction)
{
    const long long t = Shown_Tenths(value);
    long long w = value;
    if (direction > 0) {
        // One shown tenth is at most six counts away; the bound keeps the search finite for any stored value.
        for (int guard = 0; guard < 16 && Shown_Tenths(w) < t + 1; ++guard)
            ++w;
        return static_cast<int>(std::min<long long>(w, 65535));
    }
    // Nothing lower can be shown, so any remaining counts are dropped: 5 shows 0 and goes straight
    // to 0.
    if (t <= 0)
        return 0;
    for (int guard = 0; guard < 16 && w > 0 && Shown_Tenths(w) > t - 1; ++guard)
        --w;
    return static_cast<int>(w);
}

// Gives the field and limits for elements in the numeric table. Those handled in the switch below
// yield nullopt, because their limits depend on the firmware, the context or other fields.
std::optional<Plain_Limits_3D> Plain_Limits_Of_3D(uint8_t id)
{
    for (const Numeric_Row& row : Numeric_Rows)
        if (row.Id == id)
            return Plain_Limits_3D { row.Field, row.Min, row.Max };
    return std::nullopt;
}

Config_Edit_Result Step_3D_CFG_Config_Value(Config_Edit_Context& context, uint8_t id, int direction)
{
    C& c = context.Cfg;
    const int fw = context.Firmware_Version;
    // The table wins over the switch: an id present in both would never reach its case below.
    if (const Numeric_Row* row = Find_Numeric(id)) {
        int& field = c.*(row->Field);
        return Commit_Int(context, field, field + row->Step * direction, row->Min, row->Max, row->Code);
    }
    switch (id) {
    case Element_RPM_Sensitiv:
        return Commit_Int(context, c.RPM_Sensitiv,
            c.RPM_Sensitiv + RPM_Sensitiv_Step(c.RPM_Sensitiv, direction) * direction, 1, 2000, 0x80);
    case Element_Inject_Num: {
        // 7 is not a valid count, so the step goes on in the same direction: 6 up gives 8, and 8
        // down gives 6. Where the maximum is 6, the 8 is held at 6 and nothing changes.
        int candidate = c.Inject_Num + direction;
        if (candidate == 7)
            candidate += direction;
        return Commit_Int(context, c.Inject_Num, candidate, 4, Inject_Num_Maximum(fw), 0x46);
    }
    case Element_Inject_Duty: {
        // The step is taken in percent and converted back, as the stored duty depends on the
        // period and the firmware.
        const int target = Duty_To_Percent(c.Inject_Duty, c.Inject_Period, fw) + direction;
        // The limits are the stored forms of 1 and 100 percent. They are passed through min and
        // max so the range is in order whichever of them is larger.
        const int lowest = Percent_To_Duty(1, c.Inject_Period, fw);
        const int highest = Percent_To_Duty(100, c.Inject_Period, fw);
        return Commit_Int(context, c.Inject_Duty, Percent_To_Duty(target, c.Inject_Period, fw),
            std::min(lowest, highest), std::max(lowest, highest), 0x49);
    }
    case Element_Inject_Period: {
        // Must be read before the period changes, because the stored duty has its meaning only
        // together with the old period.
        const int percent = Duty_To_Percent(c.Inject_Duty, c.Inject_Period, fw);
        // Stepping works on the frequency, so the limits of 100 and 2 turn round when expressed as
        // periods: the highest frequency gives the lowest value.
        const int target = Period_To_Frequency(c.Inject_Period, fw) + direction;
        const int shortest = Frequency_To_Period(100, fw);
        const int longest = Frequency_To_Period(2, fw);
        const int before = c.Inject_Period;
        const Config_Edit_Result result
            = Commit_Int(context, c.Inject_Period, Frequency_To_Period(target, fw), shortest, longest, 0x4A);
        // The duty cycle stays as it was while the frequency changes.
        if (c.Inject_Period != before)
            c.Inject_Duty = Percent_To_Duty(percent, c.Inject_Period, fw);
        return result;
    }
    case Element_Level_Etalon:
        return Write_At_Once(context, c.Level_Reference, Step_Level_Etalon(c.Level_Reference, direction), 0, 6437);
    // The limits of the influence elements come from the context, so the caller has to keep them
    // up to date. Commit_Int copes with a pair in which the maximum falls below the minimum.
    case Element_Infl_DiffPress_S:
        return Commit_Int(context, c.Infl_DiffPress_S, c.Infl_DiffPress_S + 5 * direction, context.Limits.DiffPress_Min,
            context.Limits.DiffPress_Max, 0x93);
    case Element_Infl_DiffPress_B:
        return Commit_Int(context, c.Infl_DiffPress_B, c.Infl_DiffPress_B + 5 * direction, context.Limits.DiffPress_Min,
            context.Limits.DiffPress_Max, 0x94);
    case Element_Infl_TempGas_S:
        return Commit_Int(context, c.Infl_TempGas_S, c.Infl_TempGas_S + 5 * direction, context.Limits.TempGas_Min,
            context.Limits.TempGas_Max, 0x96);
    case Element_Infl_TempGas_B:
        return Commit_Int(context, c.Infl_TempGas_B, c.Infl_TempGas_B + 5 * direction, context.Limits.TempGas_Min,
            context.Limits.TempGas_Max, 0x97);
    case Element_Infl_Power:
        return Commit_Int(context, c.Infl_Lambda, c.Infl_Lambda + 5 * direction, 0, context.Limits.Lambda_Max, 0x99);
    case Element_ST_Set:
        // The mileage shown is the time times the speed, so it follows at once.
        return Write_At_Once(context, c.Service_Time, c.Service_Time + direction, 0, 32000);
    case Element_ST_Mileage: {
        // The mileage is not stored but is the product of time and speed, computed in long long so
        // that large stored values do not overflow.
        const long long mileage = static_cast<long long>(c.Service_Time) * c.Service_Time_Speed;
        const long long candidate = std::clamp<long long>(mileage + 100LL * direction, 100, 100000);
        // A speed of 0 (from a file or a controller) never divides: the time stays.
        if (candidate != mileage && c.Service_Time_Speed > 0)
            c.Service_Time = static_cast<int>(candidate / c.Service_Time_Speed);
        return { true, !context.Changed_List.empty() };
    }
    case Element_ST_Speed: {
        // Taken before the speed is replaced, so that the time can be adjusted to keep the
        // mileage. With 200 at a speed of 50, a speed of 51 gives 10000 / 51 = 196, which makes
        // the mileage 9996.
        const long long mileage = static_cast<long long>(c.Service_Time) * c.Service_Time_Speed;
        const int candidate = std::clamp(c.Service_Time_Speed + direction, 5, 250);
        if (candidate != c.Service_Time_Speed) {
            // At a speed of 0 (from a file or a controller) the mileage is 0 and says nothing of the interval: the
            // hours stay, and the mileage follows them at the new speed.
            if (c.Service_Time_Speed > 0)
                c.Service_Time = static_cast<int>(mileage / candidate);
            c.Service_Time_Speed = candidate;
        }
        return { true, !context.Changed_List.empty() };
    }
    case Element_BO_Gas_Period:
        // Step and minimum come from the context, while 255 is fixed. The code 0xAC is the one
        // Blow_Off_Gas_Pulse uses in the table.
        return Commit_Int(context, c.Blow_Off_Gas_Period, c.Blow_Off_Gas_Period + context.Blow_Off.Step * direction,
            context.Blow_Off.Minimum, 255, 0xAC);
    default:
        break;
    }
    // A check has no step size: up sets it and any other direction clears it.
    return Commit_Check(context, id, direction > 0);
}

// Takes the wanted state directly, where the step function derives it from the direction; both end
// in the same commit.
Config_Edit_Result Set_3D_CFG_Config_Check(Config_Edit_Context& context, uint8_t id, bool state)
{
    return Commit_Check(context, id, state);
}

Config_Edit_Result Set_3D_CFG_Config_Level_Track(Config_Edit_Context& context, uint8_t id, int position)
{
    // These five ids are consecutive rows of Numeric_Rows, so the search below cannot return null.
    // Widening the range would need matching rows there.
    if (id < 87 || id > 91)
        return {};
    const Numeric_Row* row = Find_Numeric(id);
    int& field = context.Cfg.*(row->Field);
    // The track's own range is the limit.
    return Commit_Int(context, field, position, position, position, row->Code);
}
