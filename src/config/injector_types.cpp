/*
 * Finds an injector's timing, idle-time range and calibration factors from its type number, and
 * converts PWM duty and period for display. The tables hold timing in the units used below
 * firmware 400, and one helper scales them. The configuration functions turn Inject_Type into a
 * number, look the timing up and copy it into the configuration. The PWM helpers must get the
 * firmware version the stored values were scaled for.
 */
#include "config/injector_types.h"
#include "config/option_lists.h"

namespace
{

struct Timing_Row {
    std::initializer_list<int> Types;
    Injector_Timing Timing;
};

// Types 6 to 23 each stand in one row; the first row holding a type wins. The numbers are Start,
// Start_2, Duty and Period.
const Timing_Row Timing_Table[] = {
    { { 6 }, { 2000, 4000, 120, 100 } },
    { { 7, 17, 21 }, { 3000, 4000, 168, 140 } },
    { { 8, 15 }, { 4000, 6000, 168, 140 } },
    { { 9 }, { 2500, 3500, 80, 66 } },
    { { 10 }, { 4000, 5000, 168, 140 } },
    { { 11 }, { 3500, 5000, 280, 140 } },
    { { 12, 14, 20 }, { 3000, 4000, 120, 100 } },
    { { 13 }, { 3000, 5000, 120, 100 } },
    { { 16 }, { 2800, 4000, 80, 66 } },
    { { 18 }, { 3000, 3500, 168, 140 } },
    { { 19, 22, 23 }, { 2500, 3000, 120, 100 } },
};

struct Idle_Row {
    std::initializer_list<int> Types;
    int Minimum;
    int Maximum;
};

// A new type needs a row here as well as in Timing_Table, as the two group the types differently.
const Idle_Row Idle_Table[] = {
    { { 1, 8, 15 }, 4500, 5500 },
    { { 2, 7 }, 3500, 5000 },
    { { 3, 4, 5, 11, 12, 13, 14, 16, 17, 20, 23 }, 4000, 5500 },
    { { 6, 10 }, 4000, 5000 },
    { { 9 }, 3000, 4500 },
    { { 18, 19 }, 3500, 4500 },
    { { 21 }, 5000, 6000 },
    { { 22 }, 4000, 6000 },
};

bool Contains(std::initializer_list<int> list, int value)
{
    return std::find(list.begin(), list.end(), value) != list.end();
}

// Type 6 has duty 120 and period 100, which become 240 and 800 from firmware 400; the PWM helpers
// show 20.00 and 30 percent for both.
Injector_Timing In_Firmware_Units(Injector_Timing t, int firmware_version)
{
    if (firmware_version >= 400) {
        t.Duty *= 2;
        t.Period *= 8;
    }
    return t;
}

void Set_Timing(Configuration_Class& cfg, const Injector_Timing& t)
{
    cfg.Inject_Start = t.Start;
    cfg.Inject_Start_2 = t.Start_2;
    cfg.Inject_Duty = t.Duty;
    cfg.Inject_Period = t.Period;
}

} // namespace

std::optional<Injector_Timing> Injector_Type_Timing(int type, int firmware_version)
{
    // Zeros, unlike nullopt, make CFG_Apply_Injector_Type_Timing overwrite the fields.
    if (type >= 1 && type <= 5)
        return Injector_Timing {};
    for (const auto& row : Timing_Table)
        if (Contains(row.Types, type))
            return In_Firmware_Units(row.Timing, firmware_version);
    return std::nullopt;
}

Injector_Timing Injector_Another_Defaults(int firmware_version)
{
    return In_Firmware_Units({ 5000, 5000, 280, 140 }, firmware_version);
}

void CFG_Apply_Injector_Type_Timing(Configuration_Class& cfg, int firmware_version)
{
    const int type = Option_Index(cfg.Inject_Type, Injector_Type_List());
    if (auto timing = Injector_Type_Timing(type, firmware_version))
        Set_Timing(cfg, *timing);
}

void CFG_Default_Inject_Timing(Configuration_Class& cfg, int firmware_version)
{
    const int type = Option_Index(cfg.Inject_Type, Injector_Type_List());
    // The lookup gives nullopt for this type, so without its own branch the old timing would stay.
    if (type == Injector_Type_Another)
        Set_Timing(cfg, Injector_Another_Defaults(firmware_version));
    else
        CFG_Apply_Injector_Type_Timing(cfg, firmware_version);
    cfg.Inject_Accelerator = 10;
}

bool Enforce_Injector_Timing(Configuration_Class& cfg)
{
    const int type = Option_Index(cfg.Inject_Type, Injector_Type_List());
    if (type != 6 && type != 7)
        return false;
    // Version 0 keeps the table's units. The dereference relies on types 6 and 7 having rows.
    // Start_2 is neither compared nor set.
    const Injector_Timing t = *Injector_Type_Timing(type, 0);
    bool changed = false;
    for (auto [field, value] : { std::pair { &cfg.Inject_Start, t.Start }, std::pair { &cfg.Inject_Duty, t.Duty },
             std::pair { &cfg.Inject_Period, t.Period } }) {
        if (*field != value) {
            *field = value;
            changed = true;
        }
    }
    return changed;
}

void Injector_Idle_Time_Range(int type, int& minimum, int& maximum)
{
    for (const auto& row : Idle_Table)
        if (Contains(row.Types, type)) {
            minimum = row.Minimum;
            maximum = row.Maximum;
            return;
        }
}

void Injector_Map_Factors(int type, double& base, double& factor)
{
    base = 23.0;
    // Types in neither list, such as 8 or an unknown number, get 2.0.
    if (Contains({ 6, 7, 9, 13, 22 }, type))
        factor = 1.0;
    else if (Contains({ 10, 16, 17, 18, 19, 20, 21, 23 }, type))
        factor = 1.5;
    else
        factor = 2.0;
}

QString Format_PWM_Freq(int inject_period, int firmware_version)
{
    if (inject_period == 0)
        return QStringLiteral("0");
    const double base = firmware_version >= 400 ? 16000.0 : 2000.0;
    return QString::number(base / inject_period, 'f', 2);
}

int Get_PWM_Duty_Percent(int inject_duty, int inject_period, int firmware_version)
{
    if (inject_period == 0)
        return 0;
    if (firmware_version >= 400)
        return inject_duty * 100 / inject_period;
    // The division by 4 comes first and drops its remainder: duty 168 gives 42, and with period
    // 140 the result is 30.
    return (inject_duty / 4) * 100 / inject_period;
}

int PWM_Duty_From_Percent(int percent, int inject_period, int firmware_version)
{
    // This truncates before the factor of 4, so 30 percent of 66 gives 19, then 76.
    const int duty = percent * inject_period / 100;
    return firmware_version >= 400 ? duty : duty * 4;
}
