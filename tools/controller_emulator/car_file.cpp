/*
 * Turns the text of a car file into the parameter bytes of an emulated controller. The text
 * becomes a map from upper-case key to value text, laid over a set of defaults; a table then says
 * which parameter code, byte or bit each key fills and how its number is encoded. Values that
 * depend on others are worked out last, from the map and from words the table has already written.
 * The protocol and firmware version in the state choose table rows and encodings, so they must be
 * set before values are applied. Text that cannot be read as the expected kind leaves the table's
 * target unchanged.
 */
#include "controller_emulator/car_file.h"

#include "controller_emulator/controller_state.h"

#include <QFile>
#include <QStringList>
#include <algorithm>
#include <cstdlib>
#include <optional>
#include <utility>

namespace emulator
{

namespace
{

// How a value's text becomes parameter bytes; p1 is p[0] and p2 is p[1] of the entry in Params.
// Several keys may share one code, so the byte, bit, option and 10-bit kinds write just their own
// part and keep the rest.
enum class Enc {
    Word, // plain integer word
    Word_10, // 10-bit word; bits 2..7 of p1 are flags and stay
    Times_1000,
    Times_100,
    Rpm,
    Temp, // degrees C
    Press_10, // 0.1 bar
    Press_10_10, // 0.1 bar into a 10-bit word whose p1 bits 2..7 are flags
    Press_1, // 0.01 bar
    Rpm_Sensitiv,
    Rpm_Filter,
    P1,
    P2,
    P1_Zero_128, // 0 goes out as 128 from firmware 205
    P2_Half,
    P1_Half,
    P1_Bit,
    P2_Bit,
    P2_Bit_Inverted,
    P1_Option,
    P2_Option,
};

// Limits a table row to some controllers. Scripted covers any protocol class other than Chained,
// and the two service time values split on the firmware version.
enum class Only { Any, Scripted, Chained, Service_Time, No_Service_Time };

// One row ties a car file key to its place in the parameters. A key may have several rows:
// Period_Save_Map is p1 of 'O' on scripted protocols and p2 on the chained one, while
// Sup_Coll_Press fills both 'K' and ']' on the chained one.
struct Key_Entry {
    const char* Key;
    uint8_t Code;
    Enc Encoding;
    int Bit = 0; // bit number, or the option list
    Only Protocol = Only::Any;
};

// These numbers go into the Bit field of the option rows. Option_List answers a number it has no
// case for with the injector list.
enum List { Rpm_Sources = 1, Lambda_Types, Level_Types, Injector_Types };

// The order of each list is part of the encoding, because the byte stored is the position counted
// from 1: "1:5" is fifth and is stored as 5. Inserting or moving a text changes the codes of those
// after it. The lists are static, so the returned reference stays valid.
const QStringList& Option_List(int list)
{
    static const QStringList rpm { "1:1", "1:2", "1:3", "1:4", "1:5", "1:6", "1:7" };
    static const QStringList lambda { "0 - 1 V", "0 - 5 V +", "0,8 - 1,6 V" };
    static const QStringList level { "RESERVE", "AEB 1050", "HANA", "90 - 0 Om", "SOFTWARE", "AEB 806", "0 - 90 Om",
        "AEB 806 TZ KR" };
    static const QStringList injectors { "VALTEK 3 Om", "MATRIX", "REG", "MEMBRANE", "ZAVOLI", "VALTEK 1 Om",
        "PLANIjet", "RAIL IG1 3 Om", "KEIHIN", "RAIL IG3 2.8 Om", "Tartarini EVO 07", "VALTEK 34", "CGS", "A.E.B.",
        "RAIL IG5 3 Om", "DYMCO", "OMVL 3 Om", "HANA 3 Om", "HANA 1.9 Om", "RAIL IG7", "LOVATO J", "LOVATO K",
        "BARRACUDA", "ANOTHER" };
    switch (list) {
    case Rpm_Sources:
        return rpm;
    case Lambda_Types:
        return lambda;
    case Level_Types:
        return level;
    default:
        return injectors;
    }
}

// clang-format off
const Key_Entry Keys[] = {
    {"PG_Temper", 'A', Enc::Temp},
    {"PG_Pressure", 'B', Enc::Press_10},
    {"PG_RPM", 'C', Enc::Rpm},
    {"GP_Pressure", 'D', Enc::Press_10},
    {"GP_Time", 'E', Enc::P1},
    {"RPM_Source", 'E', Enc::P2_Option, Rpm_Sources},
    {"Inject_Type", 'F', Enc::P1_Option, Injector_Types},
    {"Inject_Num", 'F', Enc::P2},
    {"Inject_Range", 'G', Enc::Times_1000},
    {"Inject_Start", 'H', Enc::Word},
    {"Inject_Duty", 'I', Enc::Word},
    {"Inject_Period", 'J', Enc::Word},
    {"Sup_Diff_Press", 'K', Enc::P1, 0, Only::Chained},
    {"Sup_Coll_Press", 'K', Enc::P2, 0, Only::Chained},
    {"Period_Save_Map", 'O', Enc::P1, 0, Only::Scripted},
    {"Liambda_Type", 'O', Enc::P2_Option, Lambda_Types, Only::Scripted},
    {"Sup_Temp_Gas", 'O', Enc::P1, 0, Only::Chained},
    {"Period_Save_Map", 'O', Enc::P2, 0, Only::Chained},
    {"Liambda_Type", 'P', Enc::P1_Option, Lambda_Types, Only::Chained},
    {"Sup_Lambda", 'P', Enc::P2_Half, 0, Only::Chained},
    {"PG_Time", 'R', Enc::P1_Zero_128},
    {"Liambda_Sensor", 'R', Enc::P2_Bit, 0},
    {"Save_Map", 'R', Enc::P2_Bit, 1},
    {"MonoInject", 'R', Enc::P2_Bit, 2},
    {"Check_Sensors", 'R', Enc::P2_Bit, 3},
    {"Sensor_OFF", 'R', Enc::P2_Bit, 4},
    {"NoSequentInject", 'R', Enc::P2_Bit, 5},
    {"Polarity_Pulse", 'R', Enc::P2_Bit, 6},
    {"PG_Preheating", 'R', Enc::P2_Bit, 7},
    {"Level_Type", 'S', Enc::P1_Option, Level_Types},
    {"Level_Sensitiv", 'S', Enc::P2},
    {"Level1", 'T', Enc::Word_10},
    {"LANOS_ON_Inject", 'T', Enc::P1_Bit, 3},
    {"Level_Invert", 'T', Enc::P1_Bit, 4},
    {"Level_90", 'T', Enc::P1_Bit, 5},
    {"Level_Low", 'T', Enc::P1_Bit, 6},
    {"GP_Buzzer", 'T', Enc::P1_Bit, 7},
    {"Level2", 'U', Enc::Word},
    {"Level3", 'V', Enc::Word},
    {"Level4", 'W', Enc::Word},
    {"Level5", 'X', Enc::Word},
    {"Petrol_Filter", 'Y', Enc::Word},
    {"Pressure_1_Bar", 'Z', Enc::Word},
    {"SaveMap_TempVap", '[', Enc::Temp},
    {"PG_Delay", '\\', Enc::P1_Zero_128},
    {"GP_RPM_Temp", '\\', Enc::P2_Bit, 0},
    {"RPM_AutoFilter", '\\', Enc::P2_Bit, 1},
    {"LPG_on", '\\', Enc::P2_Bit_Inverted, 2},
    {"CNG_Variator", '\\', Enc::P2_Bit, 3},
    {"Petrol_Filter_ON", '\\', Enc::P2_Bit, 4},
    {"Petrol_Pass_ON", '\\', Enc::P2_Bit, 5},
    {"Inject_Auto", '\\', Enc::P2_Bit, 6},
    {"Auto_Corr_MAP", '\\', Enc::P2_Bit, 7},
    {"Sup_Coll_Press", ']', Enc::Press_10, 0, Only::Chained},
    {"Car_ID", '_', Enc::Word},
    {"RPM_Sensitiv", 0x80, Enc::Rpm_Sensitiv},
    {"RPM_Filter", 0x81, Enc::Rpm_Filter},
    {"GP_RPM_Petrol", 0x82, Enc::Rpm},
    {"GP_RPM_Gas", 0x83, Enc::Rpm},
    {"SaveMap_RPM_From", 0x84, Enc::Rpm},
    {"SaveMap_RPM_To", 0x85, Enc::Rpm},
    {"PG_Yellow_Wire", 0x86, Enc::P1, 0, Only::Service_Time},
    {"RPM_CollPress_1", 0x86, Enc::Rpm, 0, Only::No_Service_Time},
    {"PG_YW_Delay", 0x87, Enc::P1, 0, Only::Service_Time},
    {"PG_YW_Impulse", 0x87, Enc::P2, 0, Only::Service_Time},
    {"RPM_CollPress_2", 0x87, Enc::Rpm, 0, Only::No_Service_Time},
    {"RPM_CollPress_3", 0x88, Enc::Rpm},
    {"Supp_CollPress", 0x89, Enc::Press_1},
    {"Supp_DiffPress", 0x92, Enc::Press_1},
    {"Supp_TempGas", 0x95, Enc::Temp},
    {"PG_Preheating_ms", 0x9B, Enc::Times_1000},
    {"GP_TempVap", 0x9C, Enc::Temp},
    {"Inject_AutoTempGas", 0x9E, Enc::Temp},
    {"GP_Link", 0x9F, Enc::P1_Bit, 0},
    {"RPM_Virtual", 0x9F, Enc::P1_Bit, 1},
    {"Inject_PMC", 0x9F, Enc::P1_Bit, 2},
    {"Inject_SC", 0x9F, Enc::P1_Bit, 3},
    {"Inject_Corr", 0x9F, Enc::P1_Bit, 4},
    {"PG_Petrol_Valve", 0x9F, Enc::P1_Bit, 5},
    {"PG_GAS_Accident", 0x9F, Enc::P1_Bit, 6},
    {"MAZDA_ON_Inject", 0x9F, Enc::P1_Bit, 7},
    {"GP_RPM_Petrol_Idle_ON", 0x9F, Enc::P2_Bit, 0},
    {"GP_Cut_Off_Mode_Time_ON", 0x9F, Enc::P2_Bit, 1},
    {"PG_GAS_Hot_Engine", 0x9F, Enc::P2_Bit, 2},
    {"Enrichment_Petrol_ON", 0x9F, Enc::P2_Bit, 3},
    {"Service_Time_Block", 0x9F, Enc::P2_Bit, 4},
    {"Level_DIN1", 0x9F, Enc::P2_Bit, 6},
    {"GP_Pressure_High_ON", 0x9F, Enc::P2_Bit, 7},
    {"Lambda_Corr_U", 0xA0, Enc::Word},
    {"Lambda_Corr_H", 0xA1, Enc::Word},
    {"Lambda_Corr_L", 0xA2, Enc::Word},
    {"Inject_Corr_Count", 0xA3, Enc::P1},
    {"GAS_Accident_Count", 0xA4, Enc::P1},
    {"GP_Pressure_High", 0xA5, Enc::Press_10},
    {"GP_RPM_Petrol_Idle", 0xA6, Enc::Rpm},
    {"GP_Cut_Off_Mode_Time", 0xA7, Enc::P1},
    {"Enrichment_Petrol_RPM", 0xA8, Enc::Rpm},
    {"Enrichment_Petrol_mls", 0xA9, Enc::Times_100},
    {"Blow_Off_Press_High", 0xAA, Enc::Press_10_10},
    {"Blow_Off_Valve_ON", 0xAA, Enc::P1_Bit, 5},
    {"Blow_Off_Full_Group_ON", 0xAA, Enc::P1_Bit, 6},
    {"Blow_Off_Mode_ON", 0xAA, Enc::P1_Bit, 7},
    {"Blow_Off_Press_Low", 0xAB, Enc::Press_10},
    {"Blow_Off_Gas_Pulse", 0xAC, Enc::P1_Half},
    {"Blow_Off_Gas_Period", 0xAC, Enc::P2},
    {"PG_Preheating_Temp", 0xAD, Enc::Temp},
};

// Written as car file text, so defaults take the same path as values from a file. Some keys, such
// as Inject_Accelerator and Inf_Diff_Press, have no row in Keys and are read by Apply_Dependent. A
// key with a row but no default, such as Blow_Off_Press_High, leaves the state alone unless the
// file gives it.
const char* const Default_Values[][2] = {
    {"PG_Temper", "30"}, {"PG_Pressure", "6"}, {"PG_RPM", "600"}, {"PG_Time", "20"}, {"PG_Delay", "5"},
    {"PG_Preheating", "True"}, {"GP_Buzzer", "True"}, {"GP_Pressure", "5"}, {"GP_Time", "10"},
    {"Inf_Diff_Press", "30"}, {"Sup_Diff_Press", "10"}, {"Inf_Coll_Press_Big", "20"}, {"Inf_Coll_Press", "20"},
    {"Sup_Coll_Press", "4"}, {"Inf_Temp_Gas", "10"}, {"Sup_Temp_Gas", "40"}, {"Inf_Lambda", "0"},
    {"Sup_Lambda", "250"}, {"RPM_Source", "1:5"}, {"Check_Sensors", "True"}, {"Sensor_OFF", "False"},
    {"Save_Map", "True"}, {"Period_Save_Map", "242"}, {"SaveMap_TempVap", "50"}, {"Polarity_Pulse", "False"},
    {"NoSequentInject", "False"}, {"MonoInject", "False"}, {"Inject_Type", "VALTEK 3 Om"}, {"Inject_Num", "4"},
    {"Inject_Range", "32"}, {"Inject_Start", "0"}, {"Inject_Duty", "0"}, {"Inject_Period", "0"},
    {"Inject_Accelerator", "10"}, {"Pressure_1_Bar", "1315"}, {"Liambda_Type", "0 - 1 V"},
    {"Liambda_Sensor", "True"}, {"Level_Type", "RESERVE"}, {"Level_Invert", "False"}, {"Level_90", "False"},
    {"Level_Low", "True"}, {"Level_Sensitiv", "64"}, {"Level1", "100"}, {"Level2", "100"}, {"Level3", "100"},
    {"Level4", "100"}, {"Level5", "100"}, {"LPG_on", "True"}, {"Car_ID", "65535"}, {"Petrol_Filter", "0"},
    {"RPM_Sensitiv", "500"}, {"RPM_Filter", "100"}, {"GP_RPM_Petrol", "6000"}, {"GP_RPM_Gas", "5500"},
    {"SaveMap_RPM_From", "1500"}, {"SaveMap_RPM_To", "4000"}, {"PG_Yellow_Wire", "1"}, {"RPM_CollPress_1", "2000"},
    {"RPM_CollPress_2", "3000"}, {"RPM_CollPress_3", "4000"}, {"Supp_CollPress", "40"}, {"Supp_DiffPress", "100"},
    {"Supp_TempGas", "40"}, {"PG_Preheating_ms", "0"}, {"GP_TempVap", "20"}, {"Inject_AutoTempGas", "40"},
    {"Lambda_Corr_U", "0"}, {"Lambda_Corr_H", "0"}, {"Lambda_Corr_L", "0"}, {"GP_Pressure_High", "25"},
    {"GP_RPM_Petrol_Idle", "1000"}, {"Enrichment_Petrol_RPM", "3000"}, {"PG_Preheating_Temp", "5"},
};
// clang-format on

bool Applies(Only only, const Controller_State& s)
{
    // The two service time cases are opposites, so for 0x86 and 0x87 one set of rows applies and
    // the other is skipped; otherwise both would write the same bytes.
    switch (only) {
    case Only::Scripted:
        return s.Protocol != Protocol_Class::Chained;
    case Only::Chained:
        return s.Protocol == Protocol_Class::Chained;
    case Only::Service_Time:
        return Has_Service_Time(s.Firmware_Version);
    case Only::No_Service_Time:
        return !Has_Service_Time(s.Firmware_Version);
    default:
        return true;
    }
}

// Accepts a whole decimal number with spaces around it. Empty text, "12.5", "5 V" or a number too
// large for int gives no value, which callers can tell from a real 0.
std::optional<int> To_Int(const QString& text)
{
    bool ok = false;
    const int v = text.trimmed().toInt(&ok);
    return ok ? std::optional<int>(v) : std::nullopt;
}

// Letter case does not matter, but only the two words count: "1" or "yes" gives no value, and the
// bit then stays as it is.
std::optional<bool> To_Bool(const QString& text)
{
    const QString t = text.trimmed().toUpper();
    if (t == QLatin1String("TRUE"))
        return true;
    if (t == QLatin1String("FALSE"))
        return false;
    return std::nullopt;
}

// Reads back the word the Pressure_1_Bar key fills, which is why code 'Z' has to be applied before
// any pressure. While it is 0, the same figure as the default text stands in.
int Pressure_1_Bar(const Controller_State& s)
{
    const int mv = s.Param_Word('Z');
    return mv > 0 ? mv : 1315;
}

// Scales 0..2500 onto 0..1023. Plain division rounds down, so the loop raises the word until
// converting it back no longer falls short: 500 gives 204, which reads back as 498, so 205 is
// used, which reads back as 500.
int Pack_Rpm_Sensitiv(int v)
{
    int w = v * 1023 / 2500;
    while (w < 1023 && w * 2500 / 1023 < v)
        ++w;
    return w;
}

// Influence and support into a factor byte and its companion byte.
std::pair<uint8_t, uint8_t> Pack_Factor7(int influence, int support, int scale, int version)
{
    // The pair { 5, 0 } stands for no influence. Returning here also keeps a zero support out of
    // the division below.
    if (influence == 0 || support == 0)
        return { 5, 0 };
    const int m = std::abs(influence);
    // Finds the smallest byte whose value times 100 / 128, rounded down, gives the percentage
    // back. For 30 the start is 38, which reads back as 29, so it moves on to 39, which reads back
    // as 30. 99 gives 127, the most that seven bits hold.
    int v = (m * 128 / 100) * 100;
    while (v / 128 != m && v < 100000)
        v += 100;
    int b1 = (v / 100) & 0x7F;
    // The sign sits in bit 7 above the magnitude: -30 becomes 39 with bit 7 set, 0xA7.
    if (influence < 0)
        b1 |= 0x80;
    if (version >= 205 && b1 == 0)
        b1 = 5;
    // No percentage from 1 to 99 packs to 5 (3 gives 4 and 4 gives 6), so the value is free to
    // mark no influence.
    if (b1 == 5)
        return { 5, 0 };
    // The companion byte comes from the magnitude without its sign, and only its low eight bits
    // are kept. Influence 10 with support 40 and scale 4096 gives 13 and 13 * 32 / 40 = 10.
    return { uint8_t(b1), uint8_t(((b1 & 0x7F) * (scale / 128) / support) & 0xFF) };
}

// Writes one value into the place its row names. Text that does not parse, or an option not in its
// list, returns before anything is written.
void Apply_One(Controller_State& s, const Key_Entry& e, const QString& text)
{
    // A reference into the state, so partial writes build on what other rows with the same code
    // have already put there.
    auto& p = s.Params[e.Code];
    // Clamping comes before the narrowing to 16 bits, so a negative number becomes 0 and a large
    // one 65535 instead of wrapping round.
    const auto set_word = [&](int w) { s.Set_Param_Word(e.Code, uint16_t(std::clamp(w, 0, 0xFFFF))); };
    // Only the low two bits of p[0] belong to the number; the mask 0xFC keeps the flags above
    // them. 1023 is stored as 3 and 255. Since the bit rows keep the number in turn, rows sharing
    // the code can come in either order.
    const auto set_10 = [&](int w) {
        w = std::clamp(w, 0, 1023);
        p[0] = uint8_t((p[0] & 0xFC) | (w >> 8));
        p[1] = uint8_t(w & 0xFF);
    };
    if (e.Encoding == Enc::P1_Bit || e.Encoding == Enc::P2_Bit || e.Encoding == Enc::P2_Bit_Inverted) {
        auto flag = To_Bool(text);
        if (!flag)
            return;
        // The controller's bit means the opposite of the key: LPG_on "True" clears bit 2 of p2.
        if (e.Encoding == Enc::P2_Bit_Inverted)
            flag = !*flag;
        uint8_t& byte = e.Encoding == Enc::P1_Bit ? p[0] : p[1];
        byte = *flag ? uint8_t(byte | (1 << e.Bit)) : uint8_t(byte & ~(1 << e.Bit));
        return;
    }
    if (e.Encoding == Enc::P1_Option || e.Encoding == Enc::P2_Option) {
        // indexOf gives -1 for an unknown text, so adding 1 yields both the code counted from 1
        // and a 0 that means not found. The match is exact, including letter case.
        const int index = int(Option_List(e.Bit).indexOf(text.trimmed())) + 1;
        if (index == 0)
            return;
        (e.Encoding == Enc::P1_Option ? p[0] : p[1]) = uint8_t(index);
        return;
    }
    const auto value = To_Int(text);
    if (!value)
        return;
    const int v = *value;
    switch (e.Encoding) {
    case Enc::Word:
        set_word(v);
        break;
    case Enc::Word_10:
        set_10(v);
        break;
    // 32 is stored as 32000; from 66 upwards the word stops at 65535.
    case Enc::Times_1000:
        set_word(v * 1000);
        break;
    case Enc::Times_100:
        set_word(v * 100);
        break;
    case Enc::Rpm:
        set_word(Rpm_Period(v));
        break;
    case Enc::Temp:
        set_word(Temperature_Code(v * 10));
        break;
    // The file counts in 0.1 bar and Pressure_Code is given 0.01 bar, hence the factor 10: 6 goes
    // in as 60. Press_1 values are already in that unit and go in unscaled.
    case Enc::Press_10:
        set_word(Pressure_Code(v * 10, Pressure_1_Bar(s), Pressure_Scaled(s)));
        break;
    case Enc::Press_10_10:
        set_10(Pressure_Code(v * 10, Pressure_1_Bar(s), Pressure_Scaled(s)));
        break;
    case Enc::Press_1:
        set_word(Pressure_Code(v, Pressure_1_Bar(s), Pressure_Scaled(s)));
        break;
    case Enc::Rpm_Sensitiv:
        set_word(Pack_Rpm_Sensitiv(v));
        break;
    // The default 100 is stored as 100 * 100 / 4 = 2500.
    case Enc::Rpm_Filter:
        set_word(v * 100 / 4);
        break;
    case Enc::P1:
        p[0] = uint8_t(v);
        break;
    case Enc::P2:
        p[1] = uint8_t(v);
        break;
    case Enc::P1_Zero_128:
        p[0] = uint8_t(v == 0 && s.Firmware_Version >= 205 ? 128 : v);
        break;
    // Halving lets values above 255 fit in a byte: 250 is stored as 125. An odd value loses its
    // last unit, so 251 is stored as 125 too.
    case Enc::P2_Half:
        p[1] = uint8_t(v / 2);
        break;
    case Enc::P1_Half:
        p[0] = uint8_t(v / 2);
        break;
    // The bit and option kinds have already returned above.
    default:
        break;
    }
}

// Looks a number up by key in any letter case, since the map holds upper-case keys. A missing key
// and an unreadable value both give the fallback.
int Value_Or(const Car_Values& values, const char* key, int fallback)
{
    const auto it = values.find(QString::fromLatin1(key).toUpper());
    if (it == values.end())
        return fallback;
    return To_Int(*it).value_or(fallback);
}

// Values that depend on others: the accelerator on the PWM period, the chained
// protocol's influence bytes on their supports.
void Apply_Dependent(Controller_State& s, const Car_Values& values)
{
    const int version = s.Firmware_Version;
    const int p1bar = Pressure_1_Bar(s);
    // Outside the chained protocol 'K' holds the accelerator as a share of the period: 10 percent
    // of 500 is 50. Without a readable period in the values, the word already in 'J' is used.
    if (s.Protocol != Protocol_Class::Chained) {
        const int period = Value_Or(values, "Inject_Period", s.Param_Word('J'));
        const int percent = Value_Or(values, "Inject_Accelerator", 10);
        s.Set_Param_Word('K', uint16_t(std::clamp(percent * period / 100, 0, 0xFFFF)));
        // Sets the range to the same pair Pack_Factor7 gives for no influence. 0x92 and 0x95 are
        // skipped because table rows fill them, and this runs after the table; 0x98 keeps what the
        // state holds.
        for (uint8_t c = 0x8A; c <= 0x99; ++c)
            if (c != 0x92 && c != 0x95 && c != 0x98)
                s.Set_Param_Bytes(c, 5, 0);
        return;
    }
    // The supports are turned into pressure codes first, the same way as Press_10 values, because
    // Pack_Factor7 divides by them. A code of 0 ends as { 5, 0 }.
    const int sup_diff = Pressure_Code(Value_Or(values, "Sup_Diff_Press", 10) * 10, p1bar, Pressure_Scaled(s));
    const int sup_coll = Pressure_Code(Value_Or(values, "Sup_Coll_Press", 4) * 10, p1bar, Pressure_Scaled(s));
    const auto put
        = [&](uint8_t code, std::pair<uint8_t, uint8_t> bytes) { s.Set_Param_Bytes(code, bytes.first, bytes.second); };
    put('L', Pack_Factor7(Value_Or(values, "Inf_Diff_Press", 30), sup_diff, 0x8000, version));
    put('M', Pack_Factor7(Value_Or(values, "Inf_Coll_Press", 20), sup_coll, 0x8000, version));
    // The temperature support goes in as plain degrees, not as a temperature code, and with a
    // smaller scale than the pressures.
    put('N', Pack_Factor7(Value_Or(values, "Inf_Temp_Gas", 10), Value_Or(values, "Sup_Temp_Gas", 40), 4096, version));
    put('^', Pack_Factor7(Value_Or(values, "Inf_Coll_Press_Big", 20), sup_coll, 0x8000, version));
    const int inf_lambda = Value_Or(values, "Inf_Lambda", 0);
    // This influence has no support to divide by, so the second byte is 0. 50 percent gives 64; a
    // result of 0 is sent as 5 from firmware 205.
    const int q1 = inf_lambda * 128 / 100;
    s.Set_Param_Bytes('Q', uint8_t(q1 == 0 && version >= 205 ? 5 : q1), 0);
}

} // namespace

// Reads one key and value per line and checks neither: unknown keys are kept here and simply match
// no table row later. "Inject_Num=4 {note}" gives INJECT_NUM with the text "4".
Car_Values Parse_Car_Text(const QByteArray& text)
{
    Car_Values values;
    for (QByteArray line : text.split('\n')) {
        line = line.trimmed();
        // Blank lines, lines that open with a brace and section headings in square brackets carry
        // no value.
        if (line.isEmpty() || line.startsWith('{') || line.startsWith('['))
            continue;
        int end = 0;
        while (end < line.size() && line[end] != ' ' && line[end] != '=' && line[end] != '\t')
            ++end;
        const QString key = QString::fromLatin1(line.left(end)).trimmed().toUpper();
        // A space, tab or '=' ends the key, but the '=' is dropped only when it directly follows
        // the key.
        QByteArray rest = line.mid(end < line.size() && line[end] == '=' ? end + 1 : end);
        const int brace = rest.indexOf('{');
        if (brace >= 0)
            rest = rest.left(brace);
        // A line that begins with '=' has no key and is ignored. A key without a value is kept
        // with empty text.
        if (!key.isEmpty())
            values.insert(key, QString::fromLatin1(rest.trimmed()));
    }
    return values;
}

// Keys are put in upper case to match those from Parse_Car_Text, so that a file's value lands on
// its default.
Car_Values Default_Car_Values()
{
    Car_Values values;
    for (const auto& pair : Default_Values)
        values.insert(QString::fromLatin1(pair[0]).toUpper(), QString::fromLatin1(pair[1]));
    return values;
}

// Walks the table rather than the values, so a key absent from the values leaves its parameter as
// it was.
void Apply_Car_Values(Controller_State& state, const Car_Values& values)
{
    // The pressure sensor first: the pressure codes depend on it.
    for (int pass = 0; pass < 2; ++pass)
        for (const Key_Entry& e : Keys) {
            // The first pass takes only code 'Z' and the second everything else; rows for another
            // protocol or firmware are skipped in both.
            if ((e.Code == 'Z') != (pass == 0) || !Applies(e.Protocol, state))
                continue;
            const auto it = values.find(QString::fromLatin1(e.Key).toUpper());
            if (it != values.end())
                Apply_One(state, e, *it);
        }
    // Has to follow the table, because it reads the words 'Z' and 'J' that the table may just have
    // written.
    Apply_Dependent(state, values);
}

void Apply_Default_Car_Values(Controller_State& state)
{
    Apply_Car_Values(state, Default_Car_Values());
}

// On failure the state is untouched and the reason goes to error, which may be null. An opened
// file counts as success whatever its lines hold.
bool Load_Car_File(const QString& path, Controller_State& state, QString* error)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        if (error)
            *error = QStringLiteral("Cannot read the car file %1: %2").arg(path, file.errorString());
        return false;
    }
    // Reads at most 4 MiB; anything beyond that is ignored.
    const QByteArray text = file.read(4 * 1024 * 1024);
    Car_Values values = Default_Car_Values();
    const Car_Values from_file = Parse_Car_Text(text);
    // The file's text replaces the default even when it turns out unreadable. A table row then
    // keeps the state's byte, and Value_Or uses its own fallback.
    for (auto it = from_file.begin(); it != from_file.end(); ++it)
        values.insert(it.key(), it.value());
    Apply_Car_Values(state, values);
    return true;
}

} // namespace emulator
