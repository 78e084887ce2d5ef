/*
 * Keeps a calibration curve of paired petrol and gas points, together with bins of MAP values, and
 * moves it between a default map, a car file, controller replies and the 16-bit words of the link.
 * The point layout comes first: it sets the last index and the petrol range that the default map,
 * loading, validation and replies then work with. Default, load and reply each replace the points
 * and refresh the gas backup. Only a reply brings slopes with it, so after a default, a load or an
 * edit Calc_CLB_Slopes has to run before slopes are used.
 */
#include "calibration/calibration_map.h"
#include "config/injector_types.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace
{

constexpr std::array<int, CLB_Points_Max> Nine_Petrol_Ms { 0, 2, 4, 6, 9, 12, 16, 20, 25 };
// The last three zeros only fill the array; the six-point layout ends at index 5 and never reads
// them.
constexpr std::array<int, CLB_Points_Max> Six_Petrol_Ms { 0, 2, 5, 10, 15, 20, 0, 0, 0 };
constexpr int Gas_Range_Max = 32000;
constexpr int Gas_Range_Factor_View = 25000;
// The largest MAP value a reply can carry: byte 255 x 128 / 10.
constexpr int MAP_Value_Max = 255 * 128 / 10;

// Both ends belong to the range.
struct Version_Range {
    int Low;
    int High;
};

bool In_Ranges(int version, std::initializer_list<Version_Range> ranges)
{
    return std::any_of(ranges.begin(), ranges.end(),
        [version](const Version_Range& r) { return version >= r.Low && version <= r.High; });
}

QByteArray Point_Key(const char* prefix, int n)
{
    return QByteArray(prefix) + QByteArray::number(n);
}

} // namespace

// Versions in the gaps have the six-point layout: 409 and 420 are nine-point, 410 to 419 are not.
bool CLB_Nine_Point_Layout(int v)
{
    return In_Ranges(v,
        { { 155, 199 }, { 240, 399 }, { 407, 409 }, { 420, 499 }, { 507, 509 }, { 520, 599 }, { 607, 609 },
            { 620, 799 }, { 820, 899 } });
}

bool CLB_Free_Gas_Order(int v)
{
    return v > 204 || (v >= 155 && v <= 199);
}

// Each range lies within one of CLB_Nine_Point_Layout, so a version with this capability has nine
// points as well.
bool CLB_Idle_Pair_Capability(int v)
{
    return In_Ranges(v,
        { { 155, 199 }, { 253, 399 }, { 407, 409 }, { 430, 499 }, { 507, 509 }, { 530, 599 }, { 607, 609 },
            { 630, 799 }, { 830, 899 } });
}

bool CLB_MAP_Pairs_Capability(int v)
{
    return In_Ranges(v,
        { { 155, 199 }, { 248, 399 }, { 407, 409 }, { 428, 499 }, { 507, 509 }, { 528, 599 }, { 607, 609 },
            { 628, 799 }, { 828, 899 } });
}

Calibration_Map_Class::Calibration_Map_Class()
{
    CLB_Slopes.fill(1.0);
    CLB_Set_Point_Layout(true);
}

// Changes the limits and the default petrol points but not the stored points, so a map has to be
// set or loaded afterwards. The trace starts again at zero with one entry per 10 units of petrol
// range, 2500 for nine points and 2000 for six.
void Calibration_Map_Class::CLB_Set_Point_Layout(bool nine)
{
    CLB_Last_Point = nine ? 8 : 5;
    CLB_Petrol_Range = nine ? 25000 : 20000;
    Default_Petrol_Points = nine ? Nine_Petrol_Ms : Six_Petrol_Ms;
    CLB_Gas_Range = Factor_View ? Gas_Range_Factor_View : Gas_Range_Max;
    CLB_Trace.assign(std::size_t(CLB_Petrol_Range / 10), 0);
}

// Narrows only the gas range; Map_Valid goes on testing against the full one, so a file is
// accepted or refused alike in both views.
void Calibration_Map_Class::Set_Factor_View(bool on)
{
    Factor_View = on;
    CLB_Gas_Range = on ? Gas_Range_Factor_View : Gas_Range_Max;
}

// Puts the points on a straight line, gas = base x petrol / range + offset, in thousandths of a
// millisecond. The injector type may replace the base and offset set here.
void Calibration_Map_Class::CLB_Set_Default_Map(const Default_Map_Conditions& conditions)
{
    Last_Point_On_Border = true;
    double base = 23.0;
    double offset = 2.0;
    Injector_Map_Factors(conditions.Injector_Type, base, offset);
    // Whole numbers of thousandths, so that 23 / 25 x 9 + 2 gives 10280 and not 10279.
    const long long k = std::lround(base);
    const long long c_us = std::lround(offset * 1000.0);
    const long long range_ms = CLB_Petrol_Range / 1000;
    for (int i = 0; i <= CLB_Last_Point; ++i) {
        const long long p = Default_Petrol_Points[std::size_t(i)];
        long long gas;
        if (i < 6 || conditions.LPG) {
            gas = (k * p * 1000 + c_us * range_ms) / range_ms;
        } else {
            // Without LPG the nine-point curve goes on from point 5 with the flatter factor 9,
            // starting at that point's gas rounded down to a whole 1000. With base 23 and offset
            // 2, point 5 is 13040, so point 6 becomes 9 x 4000 / 25 + 13000 = 14440.
            const long long p5 = Default_Petrol_Points[5];
            gas = (9 * (p - p5) * 1000) / range_ms + (CLB_Gas_Points[5] / 1000) * 1000;
        }
        CLB_Gas_Points[std::size_t(i)] = int(gas);
        CLB_Petrol_Points[std::size_t(i)] = int(p * 1000);
    }
    // Taken off only after the loop, because points 6 and up may be built on point 5 and would
    // otherwise be lowered twice.
    if (conditions.Inject_PMC)
        for (int i = 0; i <= CLB_Last_Point; ++i)
            CLB_Gas_Points[std::size_t(i)] -= 1000;
    // Clears what a nine-point map would leave behind the end of a six-point one.
    for (int i = CLB_Last_Point + 1; i < CLB_Points_Max; ++i) {
        CLB_Gas_Points[std::size_t(i)] = 0;
        CLB_Petrol_Points[std::size_t(i)] = 0;
    }
    Gas_Backup = CLB_Gas_Points;
    Selected_Point = -1;
}

// Entry i is the slope of the segment ending at point i: petrol 9000 to 12000 with gas 10280 to
// 13040 gives 2760 / 3000 = 0.92. Two points at the same petrol time give 1.0 instead of a
// division by zero.
void Calibration_Map_Class::Calc_CLB_Slopes()
{
    CLB_Slopes[0] = 1.0;
    for (int i = 1; i <= CLB_Last_Point; ++i) {
        const int dp = CLB_Petrol_Points[std::size_t(i)] - CLB_Petrol_Points[std::size_t(i - 1)];
        const int dg = CLB_Gas_Points[std::size_t(i)] - CLB_Gas_Points[std::size_t(i - 1)];
        CLB_Slopes[std::size_t(i)] = dp == 0 ? 1.0 : std::abs(double(dg)) / double(dp);
    }
}

void Calibration_Map_Class::Set_Border_Flag()
{
    Last_Point_On_Border = CLB_Petrol_Points[std::size_t(CLB_Last_Point)] >= CLB_Petrol_Range;
}

// Petrol times may repeat but not fall; the order of the gas values is not tested.
bool Calibration_Map_Class::Map_Valid() const
{
    for (int i = 0; i <= CLB_Last_Point; ++i) {
        const int petrol = CLB_Petrol_Points[std::size_t(i)];
        const int gas = CLB_Gas_Points[std::size_t(i)];
        if (petrol < 0 || petrol > CLB_Petrol_Range || gas < 0 || gas > Gas_Range_Max)
            return false;
        if (i > 0 && petrol < CLB_Petrol_Points[std::size_t(i - 1)])
            return false;
    }
    return true;
}

// Returns true when the file held points that were not taken. A file without any point key also
// ends with the default map, but returns false.
bool Calibration_Map_Class::CLB_Load_Map(Key_File& file, bool connected, const Default_Map_Conditions& conditions)
{
    bool refused = false;
    int count = 0;
    bool any_point = false;
    for (int n = 0; n < CLB_Points_Max; ++n) {
        // Only petrol points with a readable number count towards the layout, while any_point
        // notes a key of either kind, readable or not.
        if (file.Key_File_Read_Int(Point_Key("Petrol_Point_", n)))
            ++count;
        any_point = any_point || file.Key_File_Find(Point_Key("Gas_Point_", n))
            || file.Key_File_Find(Point_Key("Petrol_Point_", n));
    }
    if (count == CLB_Last_Point + 1) {
        const auto petrol_before = CLB_Petrol_Points;
        const auto gas_before = CLB_Gas_Points;
        for (int n = 0; n <= CLB_Last_Point; ++n) {
            if (file.Key_File_Read_Int(Point_Key("Gas_Point_", n)))
                CLB_Gas_Points[std::size_t(n)] = file.Key_File_Int;
            if (file.Key_File_Read_Int(Point_Key("Petrol_Point_", n)))
                CLB_Petrol_Points[std::size_t(n)] = file.Key_File_Int;
        }
        if (Map_Valid()) {
            Gas_Backup = CLB_Gas_Points;
            Set_Border_Flag();
        } else {
            // A map outside the axes or folding back is not taken.
            CLB_Petrol_Points = petrol_before;
            CLB_Gas_Points = gas_before;
            CLB_Set_Default_Map(conditions);
            refused = true;
        }
    } else {
        // Nine readable points get here only when the six-point layout was set, and that layout
        // stays. Any other count that does not match selects the nine-point layout.
        CLB_Set_Point_Layout(count != CLB_Points_Max);
        CLB_Set_Default_Map(conditions);
        // Any point of a map that is not whole (gas points without petrol points too) is a map not taken.
        refused = any_point;
    }
    Selected_Point = -1;

    // With a controller connected the bins in memory stay as they are. Offline, a missing,
    // unreadable or out-of-range value (above 3264) becomes 0. Keys count from 1, the arrays from
    // 0.
    if (!connected) {
        for (int i = 1; i <= CLB_MAP_Count; ++i) {
            const bool gas = file.Key_File_Read_Int(Point_Key("MAP_Gas_", i));
            const int gas_value = file.Key_File_Int;
            CLB_MAP_Gas[std::size_t(i - 1)] = gas && gas_value >= 0 && gas_value <= MAP_Value_Max ? gas_value : 0;
            const bool petrol = file.Key_File_Read_Int(Point_Key("MAP_Petrol_", i));
            const int petrol_value = file.Key_File_Int;
            CLB_MAP_Petrol[std::size_t(i - 1)]
                = petrol && petrol_value >= 0 && petrol_value <= MAP_Value_Max ? petrol_value : 0;
        }
    }
    return refused;
}
// Each key is deleted before it is written, so saving a six-point map also removes points 6 to 8
// of an earlier nine-point one. Bins of 0 are left out, which an offline load reads back as 0.
void Calibration_Map_Class::CLB_Save_Map(Key_File& file, const Language_Text& text)
{
    const QByteArray gas_comment = text(QStringLiteral("Gas_Point_Rem"));
    const QByteArray petrol_comment = text(QStringLiteral("Petrol_Point_Rem"));
    for (int n = 0; n < CLB_Points_Max; ++n) {
        const QByteArray number = QByteArray::number(n) + ' ';
        file.Key_File_Delete(Point_Key("Gas_Point_", n));
        if (n <= CLB_Last_Point)
            file.Key_File_Write(
                Point_Key("Gas_Point_", n), QByteArray::number(CLB_Gas_Points[std::size_t(n)]), number + gas_comment);
        file.Key_File_Delete(Point_Key("Petrol_Point_", n));
        if (n <= CLB_Last_Point)
            file.Key_File_Write(Point_Key("Petrol_Point_", n), QByteArray::number(CLB_Petrol_Points[std::size_t(n)]),
                number + petrol_comment);
    }
    Set_Border_Flag();
    const QByteArray map_gas_comment = text(QStringLiteral("MAP_Gas_Rem"));
    const QByteArray map_petrol_comment = text(QStringLiteral("MAP_Petrol_Rem"));
    // Keys of bins beyond the controller's count go too: the file would otherwise keep another controller's bins
    // beside this car's.
    for (int i = 1; i <= CLB_MAP_Max; ++i) {
        file.Key_File_Delete(Point_Key("MAP_Gas_", i));
        if (const int value = CLB_MAP_Gas[std::size_t(i - 1)]; value != 0 && i <= CLB_MAP_Count)
            file.Key_File_Write(Point_Key("MAP_Gas_", i), QByteArray::number(value), map_gas_comment);
        file.Key_File_Delete(Point_Key("MAP_Petrol_", i));
        if (const int value = CLB_MAP_Petrol[std::size_t(i - 1)]; value != 0 && i <= CLB_MAP_Count)
            file.Key_File_Write(Point_Key("MAP_Petrol_", i), QByteArray::number(value), map_petrol_comment);
    }
}

// Points the reply does not carry keep their values and slopes. An idle point outside 1 to the
// last index is stored as 0, meaning none.
void Calibration_Map_Class::Store_CLB_Reply(const CLB_Block_Values& values)
{
    for (int i = 0; i <= CLB_Last_Point; ++i) {
        const CLB_Point_Values& point = values.Points[std::size_t(i)];
        if (!point.Present)
            continue;
        CLB_Gas_Points[std::size_t(i)] = point.Gas;
        CLB_Petrol_Points[std::size_t(i)] = point.Petrol;
        CLB_Slopes[std::size_t(i)] = point.Slope;
    }
    Gas_Backup = CLB_Gas_Points;
    CLB_Idle_Point = values.Idle_Point >= 1 && values.Idle_Point <= CLB_Last_Point ? values.Idle_Point : 0;
    Selected_Point = -1;
    Set_Border_Flag();
}

void Calibration_Map_Class::Store_MAP_Reply(bool gas_layer, const std::vector<int>& values)
{
    auto& layer = gas_layer ? CLB_MAP_Gas : CLB_MAP_Petrol;
    // The shortest of the three lengths limits the copy: surplus values are dropped, and bins
    // without a value keep theirs.
    const std::size_t count = std::min({ values.size(), std::size_t(CLB_MAP_Count), layer.size() });
    for (std::size_t i = 0; i < count; ++i)
        layer[i] = values[i];
}

void Calibration_Map_Class::Set_MAP_Count(int count)
{
    CLB_MAP_Count = std::clamp(count, 1, CLB_MAP_Max);
    // A bin this controller does not have holds nothing: neither an earlier controller's nor a file's value may
    // be drawn, counted by map control or saved as this car's.
    for (std::size_t i = std::size_t(CLB_MAP_Count); i < CLB_MAP_Gas.size(); ++i) {
        CLB_MAP_Gas[i] = 0;
        CLB_MAP_Petrol[i] = 0;
        CLB_MAP_Gas_Shown[i] = 0;
        CLB_MAP_Petrol_Shown[i] = 0;
    }
}

int Calibration_Map_Class::MAP_Bin_Reading(int index) const
{
    // The count is halved in whole numbers before multiplying: with 8 bins, index 2 gives 3 x 4 =
    // 12.
    return (index + 1) * (CLB_MAP_Count / 2);
}

// The slope in 1/128 steps, cut to a whole number: 0.92 gives 117. From 512 upwards the word stays
// at 65535.
int Calibration_Map_Class::Slope_Word(int point) const
{
    if (point < 0 || point >= CLB_Points_Max)
        return 0;
    // A steep segment is sent as the largest word rather than wrapping to a flat one.
    return int(std::clamp(CLB_Slopes[std::size_t(point)] * 128, 0.0, 65535.0));
}

int Calibration_Map_Class::Gas_Word(int point) const
{
    if (point < 0 || point >= CLB_Points_Max)
        return 0;
    return CLB_Gas_Points[std::size_t(point)] & 0xFFFF;
}

// Bit 15 marks the idle point. It is free for this because a valid petrol time is at most 25000,
// below 32768; an idle point at 4000 (0x0FA0) goes out as 0x8FA0. Point 0 is never marked, as
// index 0 stands for no idle point.
int Calibration_Map_Class::Petrol_Word(int point, bool idle_pair_capability) const
{
    if (point < 0 || point >= CLB_Points_Max)
        return 0;
    int word = CLB_Petrol_Points[std::size_t(point)] & 0xFFFF;
    if (point >= 1 && idle_pair_capability && point == CLB_Idle_Point)
        word |= 0x8000;
    return word;
}
