/*
 * Maps the extended configuration members to car-file keys and back, and works out the limits and
 * side effects that go with their values. One table fixes the key order: the write list is built
 * from it and the read list from the write list, while a key resolves to a member descriptor that
 * also decides its comment key. For the influence limiter, the group functions supply the factor
 * pointers, the support value and the shift. Nothing is remembered between calls; results are
 * returned or written into the configuration or factors passed in.
 */
#include "config/extended_parameters.h"
#include <cstdlib>

namespace
{

// The order here is the order in the car file, so moving an entry moves its key in saved files.
// RPM_AutoFilter, Blow_Off_Valve_ON and Blow_Off_Mode_ON are also searched for by text below and
// must stay present.
const char* const Extended_Order[] = {
    "RPM_Sensitiv",
    "RPM_Filter",
    "RPM_AutoFilter",
    "SaveMap_RPM_From",
    "SaveMap_RPM_To",
    "RPM_CollPress_1",
    "RPM_CollPress_2",
    "RPM_CollPress_3",
    "Supp_CollPress",
    "Infl_CollPress_B0",
    "Infl_CollPress_S0",
    "Infl_CollPress_B1",
    "Infl_CollPress_S1",
    "Infl_CollPress_B2",
    "Infl_CollPress_S2",
    "Infl_CollPress_B3",
    "Infl_CollPress_S3",
    "Supp_DiffPress",
    "Infl_DiffPress_B",
    "Infl_DiffPress_S",
    "Supp_TempGas",
    "Infl_TempGas_B",
    "Infl_TempGas_S",
    "Supp_Lambda",
    "Infl_Lambda",
    "LPG_on",
    "CNG_Variator",
    "Petrol_Filter",
    "Petrol_Filter_ON",
    "Petrol_Pass_ON",
    "PG_Preheating_ms",
    "GP_TempVap",
    "Inject_Auto",
    "Inject_AutoTempGas",
    "Auto_Corr_MAP",
    "GP_Link",
    "RPM_Virtual",
    "Inject_PMC",
    "Inject_SC",
    "Inject_Corr",
    "Inject_Corr_Count",
    "Inject_Corr_Factor",
    "PG_Petrol_Valve",
    "PG_GAS_Accident",
    "MAZDA_ON_Inject",
    "MAZDA_Factor_Inject",
    "GAS_Accident_Count",
    "GP_Pressure_High",
    "GP_RPM_Petrol_Idle_ON",
    "GP_RPM_Petrol_Idle",
    "GP_Cut_Off_Mode_Time_ON",
    "GP_Cut_Off_Mode_Time",
    "Petrol_Filter_Factor",
    "PG_GAS_Hot_Engine",
    "Service_Time",
    "Service_Time_Cnt",
    "PG_Yellow_Wire",
    "PG_YW_Delay",
    "PG_YW_Impulse",
    "Enrichment_Petrol_ON",
    "Enrichment_Petrol_RPM",
    "Enrichment_Petrol_mls",
    "Service_Time_Block",
    "Service_Time_Speed",
    "GP_Pressure_High_ON",
    "Blow_Off_Valve_ON",
    "Blow_Off_Mode_ON",
    "Blow_Off_Full_Group_ON",
    "Blow_Off_Press_High",
    "Blow_Off_Press_Low",
    "Blow_Off_Gas_Pulse",
    "Blow_Off_Gas_Period",
    "LANOS_ON_Inject",
    "PG_Preheating_Temp",
};

QString File_Key(const char* key, bool power_input)
{
    const QString k = QString::fromLatin1(key);
    if (power_input && k == QLatin1String("Supp_Lambda"))
        return QStringLiteral("Supp_Power");
    if (power_input && k == QLatin1String("Infl_Lambda"))
        return QStringLiteral("Infl_Power");
    return k;
}

} // namespace

void CFG_Set_Extended_Defaults(Configuration_Class& cfg, const Default_Conditions& conditions)
{
    Apply_Defaults(cfg, Default_Source::Extended, conditions);
}

QStringList Extended_Write_Keys(Program_Variant variant, bool power_input)
{
    QStringList keys;
    for (const char* key : Extended_Order) {
        if (variant == Program_Variant::Sorvik && QLatin1String(key) == QLatin1String("PG_Petrol_Valve"))
            continue;
        keys << File_Key(key, power_input);
    }
    if (variant != Program_Variant::ViretoGAS) {
        // Outside ViretoGAS the mode key goes before the valve key, the reverse of the table.
        // swapItemsAt needs valid positions; both keys are in the table and neither is skipped
        // above.
        const auto valve = keys.indexOf(QStringLiteral("Blow_Off_Valve_ON"));
        const auto mode = keys.indexOf(QStringLiteral("Blow_Off_Mode_ON"));
        keys.swapItemsAt(valve, mode);
    }
    return keys;
}

QStringList Extended_Read_Keys(Program_Variant variant, bool power_input)
{
    QStringList keys = Extended_Write_Keys(variant, power_input);
    // All three inserts use the same position, so each pushes the earlier ones down and the last
    // inserted comes first. RPM_AutoFilter sits at 2, so after is 3, and Temp, Petrol and Gas end
    // at 3, 4 and 5.
    const auto after = keys.indexOf(QStringLiteral("RPM_AutoFilter")) + 1;
    keys.insert(after, QStringLiteral("GP_RPM_Gas"));
    keys.insert(after, QStringLiteral("GP_RPM_Petrol"));
    keys.insert(after, QStringLiteral("GP_RPM_Temp"));
    return keys;
}

// Accepts just the spelling that fits power_input: with it on, Supp_Power finds the Supp_Lambda
// member and Supp_Lambda itself gives nullptr; with it off, the reverse. A value saved under one
// meaning is thus not taken for the other.
const Member_Descriptor* Extended_Member_For_Key(const QString& key, bool power_input)
{
    QString member = key;
    if (power_input && key == QLatin1String("Supp_Power"))
        member = QStringLiteral("Supp_Lambda");
    else if (power_input && key == QLatin1String("Infl_Power"))
        member = QStringLiteral("Infl_Lambda");
    else if (power_input && (key == QLatin1String("Supp_Lambda") || key == QLatin1String("Infl_Lambda")))
        return nullptr;
    else if (!power_input && (key == QLatin1String("Supp_Power") || key == QLatin1String("Infl_Power")))
        return nullptr;
    return Find_Member(member);
}

QString Extended_Comment_Key(const QString& key, Program_Variant variant)
{
    if (variant == Program_Variant::Sorvik
        && (key == QLatin1String("LANOS_ON_Inject") || key == QLatin1String("PG_Preheating_Temp")))
        return {};
    // The capability is read off the key's ending, so either spelling of the pair finds its
    // descriptor. The returned key keeps the spelling it came with.
    const Member_Descriptor* d = Extended_Member_For_Key(key, key.endsWith(QLatin1String("_Power")));
    const Comment_Rule rule = d ? d->Comment : Comment_Rule::Key_Rem;
    switch (rule) {
    case Comment_Rule::Key_Text:
        return key;
    case Comment_Rule::Empty:
        return {};
    default:
        return key + QStringLiteral("_Rem");
    }
}

Influence_Limit Limit_Influence_Factors(
    const std::vector<int*>& factors, int support_code, int shift, bool signed_range)
{
    Influence_Limit limit;
    if (support_code <= 0)
        return limit;
    // The byte limit multiplied out, so the test needs no division. With code 100 and shift 15 the
    // bound is 2550000: a factor of 90 steps through 85 and 80 (80 x 32768 = 2621440, too big) to
    // 75 (2457600, fits). The bound is positive here, so a factor that reaches 0 ends the loop.
    const long long bound = 255LL * 100 * support_code;
    for (int* f : factors) {
        // Step toward zero and stop there: a factor never crosses zero.
        while ((static_cast<long long>(std::abs(*f)) << shift) > bound) {
            if (std::abs(*f) <= 5)
                *f = 0;
            else
                *f += *f > 0 ? -5 : 5;
        }
    }
    // The same bound solved for the factor and rounded down: code 100 and shift 15 give 77. The
    // cap of 95 shapes the returned range alone; the stepping above does not apply it.
    const int max = static_cast<int>(25500LL * support_code / (1LL << shift));
    limit.Max = std::min(max, 95);
    limit.Min = signed_range ? std::max(-max, -95) : 0;
    return limit;
}

std::vector<int*> Influence_Group_Factors(Configuration_Class& cfg, Influence_Group group)
{
    std::vector<int*> factors;
    for (const Influence_Entry& entry : Influence_Table())
        if (entry.Is_Factor && entry.Group == group)
            factors.push_back(&(cfg.*entry.Member));
    return factors;
}

// Takes the support value from the group's first factor entry, so the factors of a group are
// expected to share one. A group without factors gives 0.
int Influence_Group_Support(const Configuration_Class& cfg, Influence_Group group)
{
    for (const Influence_Entry& entry : Influence_Table())
        if (entry.Is_Factor && entry.Group == group)
            return cfg.*entry.Support;
    return 0;
}

int Influence_Group_Shift(Influence_Group group)
{
    return group == Influence_Group::TempGas_S || group == Influence_Group::TempGas_B ? Influence_Shift_Temperature
                                                                                      : Influence_Shift_Pressure;
}

// Rounds up just enough that converting back with integer division does not fall below the
// percentage. For 99, 99 x 128 / 100 gives 126, which converts back to 98, so 127 is returned; 50
// gives 64 at once.
int Percent_To_Factor128(int percent)
{
    long long v = static_cast<long long>(percent) * 128 / 100;
    while (v * 100 / 128 < percent)
        ++v;
    return static_cast<int>(v);
}

std::vector<Error_Entry> CFG_Error_Entries(int error_byte_1, int error_byte_2, const Error_Capabilities& caps)
{
    std::vector<Error_Entry> entries;
    if (error_byte_2 == 0 && (error_byte_1 == 0 || (caps.Injection_Correction && error_byte_1 == 0x80)))
        return entries;
    // Numbers follow the entries added, not the bits, so they run from 1 without gaps. With
    // error_byte_1 0x10, error_byte_2 0x02 and the injector link present, the gas temperature is
    // error 1 and the two link messages are errors 2 and 3.
    auto Add = [&](const char* message, const char* comment) {
        entries.push_back({ QStringLiteral("Total error %1").arg(entries.size() + 1), QString::fromLatin1(message),
            QString::fromLatin1(comment) });
    };
    if (error_byte_1 & 0x01)
        Add("Memo_ERR_TempVap_Current_1", "ErrTemp 01");
    if (error_byte_1 & 0x10)
        Add("Memo_ERR_TempGas_Current_1", "ErrTemp 10");
    if (error_byte_2 & 0x01)
        Add("Memo_ERR_PressVap_Current_1", "ErrPress 01");
    if (error_byte_2 & 0x10)
        Add("Memo_ERR_PressCol_Current_1", "ErrPress 10");
    if (caps.Gas_Injector_Link) {
        if (error_byte_2 & 0x02) {
            Add("Memo_ERR_Link_Inject_1", "ErrPress 02");
            Add("Memo_ERR_Link_Inject_2", "ErrPress 02");
        }
        if (error_byte_2 & 0x04)
            Add("Memo_ERR_Press_Leakage_Gas", "ErrPress 04");
        if (error_byte_2 & 0x08)
            Add("Memo_ERR_Short_Circuit", "ErrPress 08");
    }
    if (caps.Injection_Correction) {
        if (error_byte_2 & 0x20)
            Add("Memo_ERR_KS_Program", "ErrPress 20");
        if (error_byte_2 & 0x40)
            Add("Memo_ERR_KS_Config", "ErrPress 40");
        if (error_byte_2 & 0x80)
            Add("Memo_ERR_KS_Calibr", "ErrPress 80");
    }
    return entries;
}

bool Is_Stored_Error_Entry(const QString& key, const QString& value)
{
    // A TOTAL key is judged by its value alone, so one whose value does not begin with "error " is
    // not taken for an error entry.
    if (key.compare(QLatin1String("TOTAL"), Qt::CaseInsensitive) == 0)
        return value.startsWith(QLatin1String("error "), Qt::CaseInsensitive);
    // An entry written in this session, before the file was read back.
    return key.startsWith(QLatin1String("Total error "), Qt::CaseInsensitive);
}

std::vector<int> Supported_Yellow_Wire_Modes(bool gas_accident, bool service_time)
{
    std::vector<int> modes { 1 };
    if (gas_accident)
        modes.push_back(2);
    if (service_time)
        modes.push_back(4);
    return modes;
}

// The index is a position in modes, not a mode number: in the list { 1, 4 } index 1 selects mode
// 4. An index outside the list, such as -1, leaves the configuration untouched.
bool CFG_Yellow_Wire_Select(Configuration_Class& cfg, const std::vector<int>& modes, int index)
{
    if (index < 0 || index >= static_cast<int>(modes.size()))
        return false;
    cfg.PG_Yellow_Wire = modes[index];
    cfg.PG_Petrol_Valve = cfg.PG_Yellow_Wire == 2;
    return true;
}

int Service_Mileage(const Configuration_Class& cfg)
{
    return std::clamp(cfg.Service_Time * cfg.Service_Time_Speed, 0, 32000);
}

double Service_Remaining_Hours(const Configuration_Class& cfg)
{
    return cfg.Service_Time_Cnt / 60.0;
}

std::optional<Blow_Off_Period_Range> Blow_Off_Period_Rule(int gas_pulse, int cylinders)
{
    if (cylinders <= 0)
        return std::nullopt;
    // A pulse of 95 with 4 cylinders gives 9 + 8 = 17, rounded up to 20. The remainder divides by
    // the cylinder count, hence the check for zero above.
    int minimum = gas_pulse / 10 + 2 * cylinders;
    if (minimum % cylinders != 0)
        minimum += cylinders - minimum % cylinders;
    return Blow_Off_Period_Range { minimum, cylinders };
}

// Raises the period but never lowers it, and leaves it alone when the cylinder count is not
// positive.
void CFG_BO_Gas_Period_Update(Configuration_Class& cfg)
{
    const auto rule = Blow_Off_Period_Rule(cfg.Blow_Off_Gas_Pulse, cfg.Inject_Num);
    if (rule && cfg.Blow_Off_Gas_Period < rule->Min)
        cfg.Blow_Off_Gas_Period = rule->Min;
}

Service_Message_Action CFG_Service_Timer_Message(const Configuration_Class& cfg, bool block_option_enabled)
{
    // None means leave the message as it is, which differs from Remove: a timer with time left
    // does not take the message away.
    if (cfg.Service_Time <= 0 || cfg.Service_Time_Cnt != 0 || !block_option_enabled)
        return Service_Message_Action::None;
    return cfg.Service_Time_Block ? Service_Message_Action::Add : Service_Message_Action::Remove;
}

std::vector<int> CFG_Apply_Capabilities(Configuration_Class& cfg, bool gas_accident, bool service_time)
{
    // Mode 1 is in every list Supported_Yellow_Wire_Modes returns, so this start value is valid
    // whatever the capabilities.
    cfg.PG_Yellow_Wire = 1;
    if (!service_time) {
        cfg.Service_Time = 0;
        cfg.Service_Time_Cnt = 0;
    }
    return Supported_Yellow_Wire_Modes(gas_accident, service_time);
}
