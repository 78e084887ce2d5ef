/*
 * Converts configuration values between the controller's raw units and what the window shows, and
 * works out texts and limits for the window. The raw value for a shown percent or frequency is
 * found by estimating it and then searching with the forward conversion, so both directions agree
 * on rounding. The influence limits are the state kept here between calls; the other functions
 * work on their arguments and fixed tables, apart from the save check, which looks into the car
 * folder.
 */
#include "ui3d/config_window/config_helpers.h"
#include "config/configuration.h"
#include "config/extended_parameters.h"
#include "config/injector_types.h"
#include "config/key_file.h"
#include "config/option_lists.h"
#include "link/influence_limits.h"
#include "link/live_state.h"
#include "link/reply_reader.h"
#include "platform/paths.h"
#include "ui3d/config_window/config_number_format.h"
#include <QFileInfo>
#include <algorithm>
#include <cstdlib>

namespace
{

// Bounds the search where the shown value stays the same over many raw values or never reaches the
// wanted one.
constexpr int Search_Window = 4096;

// From a start, one direction only: stops on an exact match, once the shown value has passed the wanted one, at 1
// or after the window; the raw value shown nearest to the wanted one wins (the first of equals).
template <class Shown> int Search_Raw(long long start, int wanted, int direction_when_below, Shown shown)
{
    // The clamp keeps a huge or negative estimate within int and within 0 to 16777216. The start
    // itself may be 0 and is returned when no later value is nearer.
    int raw = static_cast<int>(std::clamp<long long>(start, 0, 1 << 24));
    int best = raw;
    int best_distance = std::abs(shown(raw) - wanted);
    if (best_distance == 0)
        return raw;
    const bool below = shown(raw) < wanted;
    // direction_when_below is the way the raw value must move to make the shown value grow: +1 for
    // a duty, -1 for a period.
    const int step = below ? direction_when_below : -direction_when_below;
    for (int i = 0; i < Search_Window; ++i) {
        raw += step;
        if (raw < 1)
            break;
        const int now = shown(raw);
        const int distance = std::abs(now - wanted);
        // The strict comparison keeps the earlier raw value when two are equally near.
        if (distance < best_distance) {
            best = raw;
            best_distance = distance;
        }
        // Once the shown value is on the other side of the wanted one, further steps only lead
        // away. The distance is compared before this test, so the first value past the target can
        // still win.
        if (distance == 0 || (now < wanted) != below)
            break;
    }
    return best;
}

} // namespace

int Duty_To_Percent(int duty, int period, int firmware_version)
{
    return Get_PWM_Duty_Percent(duty, period, firmware_version);
}

int Period_To_Frequency(int period, int firmware_version)
{
    if (period == 0)
        return 0;
    // Integer division rounds down, so neighbouring periods can show the same frequency: at 16000,
    // periods 126 and 127 could differ by only 1, while long periods share a value.
    return (firmware_version >= 400 ? 16000 : 2000) / period;
}

int Percent_To_Duty(int percent, int period, int firmware_version)
{
    // The estimate is the percentage of the period, widened so that the product cannot overflow.
    // For 25 percent of a period of 200 it is 50, or 200 in the quarter steps of older firmware.
    // What the division cuts off is made up by the search.
    long long start = static_cast<long long>(percent) * period / 100;
    if (firmware_version < 400)
        start *= 4;
    return Search_Raw(start, percent, +1, [&](int duty) { return Duty_To_Percent(duty, period, firmware_version); });
}

int Frequency_To_Period(int frequency, int firmware_version)
{
    // No period shows a frequency of 0 or below.
    if (frequency <= 0)
        return 0;
    // For 300 below firmware 400 the estimate is 2000 / 300 = 6, which shows 333; the next period,
    // 7, shows 285 and is nearer, so 7 is returned. A frequency above the base rate would give 0,
    // hence the minimum of 1.
    const int start = std::max(1, (firmware_version >= 400 ? 16000 : 2000) / frequency);
    // The frequency falls as the period grows.
    return Search_Raw(start, frequency, -1, [&](int period) { return Period_To_Frequency(period, firmware_version); });
}

int Find_Text_In_List(const QStringList& list, const QString& text)
{
    return Option_Index(text, list);
}

namespace
{

Influence_Limit Limit_One(const Configuration_Class& cfg, Influence_Group group, int& value, int firmware_version)
{
    // The value is changed in place through the pointer. The last argument is false for Lambda
    // alone, the group whose minimum the caller does not keep.
    const int raw = Influence_Support_Code(cfg, group, firmware_version);
    return Limit_Influence_Factors({ &value }, raw, Influence_Group_Shift(group), group != Influence_Group::Lambda);
}

} // namespace

int Influence_Limits_3D::Limit_DiffPress_Influence(const Configuration_Class& cfg, int value, int firmware_version)
{
    // Limit_One changes this function's own copy of the value, so the caller has to store the
    // returned number; only the limits stay in the object.
    const Influence_Limit limit = Limit_One(cfg, Influence_Group::DiffPress_S, value, firmware_version);
    DiffPress_Min = limit.Min;
    DiffPress_Max = limit.Max;
    return value;
}

int Influence_Limits_3D::Limit_TempGas_Influence(const Configuration_Class& cfg, int value, int firmware_version)
{
    const Influence_Limit limit = Limit_One(cfg, Influence_Group::TempGas_S, value, firmware_version);
    TempGas_Min = limit.Min;
    TempGas_Max = limit.Max;
    return value;
}

int Influence_Limits_3D::Limit_Lambda_Influence(const Configuration_Class& cfg, int value, int firmware_version)
{
    Lambda_Max = Limit_One(cfg, Influence_Group::Lambda, value, firmware_version).Max;
    return value;
}

QString Match_3D_MAP_Sensor_Type(int pressure_1_bar)
{
    // Only the first type is compared, and a difference of exactly 30 still matches. Every other
    // pressure gives the third type, however far away it is.
    const auto& table = MAP_Sensor_Table();
    return std::abs(pressure_1_bar - table[0].Pressure_1_Bar) <= 30 ? table[0].Name : table[2].Name;
}

int Get_MAP_Sensor_1_Bar(const QString& name)
{
    // Looks through the whole table, so the name of a type that the box does not offer still gives
    // its pressure.
    for (const MAP_Sensor_Box_Class& type : MAP_Sensor_Table())
        if (type.Name == name)
            return type.Pressure_1_Bar;
    return 0;
}

QStringList MAP_Sensor_Choices()
{
    return { MAP_Sensor_Table()[0].Name, MAP_Sensor_Table()[2].Name };
}

bool Apply_3D_Level_Type(Configuration_Class& cfg, const QString& name, int& level_mode)
{
    const int type = Level_Type_Index(name);
    if (type == 0)
        return false;
    CFG_Apply_Level_Type(cfg, type);
    // Set after the type's own values, so 64 holds whatever they contain.
    cfg.Level_Sensitiv = 64;
    if (type == Software_Level_Sensor_Index) {
        cfg.Level_Reference = 0;
        level_mode = Level_Mode_Wait;
    }
    return true;
}

Gas_Level_3D Get_Gas_Level(const Live_State& live, int received, int firmware_version, bool software)
{
    // The decoder keeps the last value of a field its reply did not reach: such a level is not this reply's.
    const Reply_Reader reply(nullptr, received);
    Gas_Level_3D level;
    if (!software) {
        // The reader has a length but no data: it is asked only whether the reply reached these
        // bytes, and the values come from the live state.
        if (!reply.Has(8, 2))
            return level;
        level.Known = true;
        // Keeps the low ten bits, so the reading is within 0 to 1023.
        level.Count = live.Level_Input & 0x3FF;
        level.Level = static_cast<int>(level.Count);
        return level;
    }
    if (!reply.Has(firmware_version >= 400 ? 46 : 40, 4))
        return level;
    level.Known = true;
    // Read as signed, so a counter that has gone below zero gives a negative count. One level step
    // is 2097152 counts, and the division cuts toward 0: 5000000 gives level 2.
    level.Count = static_cast<int32_t>(live.Level_Counter);
    level.Level = static_cast<int>(level.Count / (1LL << 21));
    return level;
}

int Level_Bar_Width(long long value, long long full, int width)
{
    if (full <= 0 || width <= 0)
        return 0;
    // Multiplied before dividing to keep the fraction: 256 of 1023 on a width of 100 gives 25. A
    // negative value gives 0 and one above full gives the whole width.
    return static_cast<int>(std::clamp<long long>(value * width / full, 0, width));
}

std::optional<Level_Mode_Keys> Level_Mode_Texts(int level_mode)
{
    switch (level_mode) {
    case 0:
        // Empty keys are a result of their own: the caller can tell a mode without texts from an
        // unknown mode, which gives nullopt.
        return Level_Mode_Keys {};
    case 1:
        return Level_Mode_Keys { QStringLiteral("Mode_Level_Wait"), QStringLiteral("Level_Mode_Wait_Hint") };
    case 2:
        return Level_Mode_Keys { QStringLiteral("Mode_Level_Etalon"), QStringLiteral("Level_Mode_Etalon_Hint") };
    case 4:
        return Level_Mode_Keys { QStringLiteral("Mode_Level_Pause"), QStringLiteral("Level_Mode_Pause_Hint") };
    case 8:
        return Level_Mode_Keys { QStringLiteral("Mode_Level_Work"), QStringLiteral("Level_Mode_Work_Hint") };
    default:
        return std::nullopt;
    }
}

QString Level_Scale_Text(bool software, int level_mode, int full_cylinder)
{
    const QString separator = QStringLiteral("\n\n\r");
    if (!software)
        return QStringLiteral("0") + separator + QStringLiteral("2.5") + separator + QStringLiteral("5.0");
    if (level_mode != Level_Mode_Pause && level_mode != Level_Mode_Work)
        return {};
    // The second factor is twice the first, for the half and full marks. The default full cylinder
    // of 1288 gives 12.0 and 24.0, written with the locale's separator.
    return QStringLiteral("0") + separator + Format_3D_Fixed(full_cylinder * 0.009320675, 2, 1) + separator
        + Format_3D_Fixed(full_cylinder * 0.01864135, 2, 1);
}

bool Car_Number_Is_File_Name(const QString& car_number)
{
    if (!Is_Plain_File_Name(car_number) || car_number.startsWith(u'.'))
        return false;
    return std::none_of(
        car_number.begin(), car_number.end(), [](QChar c) { return c.unicode() < 0x20 || c.unicode() == 0x7F; });
}

QString Check_3D_CFG_Save_Target(const QString& car_number, const QString& current_file_name, const QString& folder)
{
    // A number that cannot name a file in the folder names no target at all.
    if (!Car_Number_Is_File_Name(car_number))
        return {};
    // Letter case is ignored, so number AB12 with current file ab12.cfg counts as the current
    // file, and the folder is not searched.
    if (car_number.toUpper() != File_Name_Without_Ext(current_file_name).toUpper())
        // The save writes over a file of the same name in any letter case, so that file counts as existing.
        return Find_File_No_Case(folder, car_number + QStringLiteral(".cfg")) ? QStringLiteral("Error_ExistWrite")
                                                                              : QStringLiteral("Error_NewWrite");
    return QStringLiteral("Error_CurrentWrite");
}

QString Encode_CFG_Line_Breaks(const QString& text)
{
    // The result decodes to the same text as long as the text holds no character 29 or 26 of its
    // own, since decoding turns these into line breaks too.
    QString result = text;
    result.replace(QChar(13), QChar(29));
    result.replace(QChar(10), QChar(26));
    return result;
}

QString Decode_CFG_Line_Breaks(const QString& text)
{
    QString result = text;
    result.replace(QChar(29), QChar(13));
    result.replace(QChar(26), QChar(10));
    return result;
}

QStringList Fill_3D_YW_Mode_List(const std::vector<int>& modes)
{
    // A skipped code leaves no gap, so an entry's position equals its mode's position only while
    // every mode before it has a key.
    QStringList keys;
    for (int mode : modes)
        if (const QString key = Yellow_Wire_Key(mode); !key.isEmpty())
            keys << key;
    return keys;
}
