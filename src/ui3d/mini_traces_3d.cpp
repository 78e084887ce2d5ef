/*
 * Turns live engine values into y positions for the lambda trace and the two-trace mini
 * oscilloscope, and computes the zone bar's rectangles and marker. A sample enters through
 * `Add_Sample`, which raises the maximum and the scale first and only then lets `Push` place the
 * point. The buffers keep pixels, not values, so after a scale change the old points must be
 * cleared (lambda) or converted (mini oscilloscope). Both oscilloscope traces share one maximum,
 * which works because the partner lists pair only kinds of the same unit.
 */
#include "ui3d/mini_traces_3d.h"
#include "calibration/injector_size_bar.h"
#include "ui3d/text_helpers_3d.h"
#include <algorithm>

// Two pixels stay free at the top and the bottom: with Height 104 and maximum 100 the scale is 1,
// so 0 lies at y = 102 and 100 at y = 2. Points already stored are not touched; the caller clears
// or converts them.
void Trace_Buffer_3D::Set_Scale(double maximum)
{
    // A maximum of 0 (just after a channel choice) has no scale yet: the first sample above it sets one.
    Scale = maximum > 0 ? (Height - 4) / maximum : 0;
    Step = Capacity > 0 ? Width / Capacity : 0;
}

void Trace_Buffer_3D::Clear()
{
    Y.clear();
    Count = -1;
}

void Trace_Buffer_3D::Push(double value)
{
    // Points stand at x = 0, step, ..., capacity x step: capacity + 1 of them fill the width.
    ++Count;
    // Count is the index of the newest point. With Capacity 3 the fifth push finds Count 4, sets
    // it back to 3 and drops the oldest, so four points remain.
    if (Count > Capacity) {
        Count = Capacity;
        if (!Y.empty())
            Y.erase(Y.begin());
    }
    Y.push_back(Height - 2 - value * Scale);
    // Trims a buffer that is still longer than a lowered Capacity allows.
    while (int(Y.size()) > Count + 1)
        Y.erase(Y.begin());
}

void Lambda_Trace_3D::Set_Capacity(int capacity)
{
    Trace.Capacity = std::clamp(capacity, 1, 200);
    Reset();
}

void Lambda_Trace_3D::Reset()
{
    Maximum = 100;
    Rescale();
}

// The stored y positions belong to the old scale, so they are dropped rather than converted.
void Lambda_Trace_3D::Rescale()
{
    Trace.Set_Scale(Maximum);
    Trace.Clear();
}

void Lambda_Trace_3D::Add_Sample(int lambda)
{
    // Rescaling must precede the push: it clears the buffer, and the sample that raised the
    // maximum then starts the new trace at y = 2.
    if (lambda > Maximum) {
        Maximum = lambda;
        Rescale();
    }
    Trace.Push(lambda);
}

// Gas and petrol times are capped at their ranges. Temperatures are tenths of a degree shifted by
// 550, so -55.0 degrees becomes 0; `Mini_OSC_Value_Text` takes the shift off again. An unknown
// kind gives 0.
int Mini_OSC_Value(int kind, const Live_State& live, int petrol_range, int gas_range)
{
    switch (OSC_Kind_3D(kind)) {
    case OSC_Kind_3D::Gas:
        return std::min(live.Average_Gas_Time, gas_range);
    case OSC_Kind_3D::Petrol:
        return std::min(live.Average_Petrol_Time, petrol_range);
    case OSC_Kind_3D::Temp_Gas:
        return live.Gas_Temperature + 550;
    case OSC_Kind_3D::Temp_Vap:
        return live.Vaporizer_Temperature + 550;
    case OSC_Kind_3D::Press_Vap:
        return live.Vaporizer_Pressure;
    case OSC_Kind_3D::Press_Coll:
        return live.Manifold_Pressure;
    case OSC_Kind_3D::Press_Diff:
        return live.Pressure_Difference;
    case OSC_Kind_3D::RPM:
        return live.Engine_Speed;
    case OSC_Kind_3D::Power:
        return live.Power_Input;
    }
    return 0;
}

namespace
{
// value / divisor in fixed notation with the given decimals, exact for integers.
QString Fixed(int value, int divisor, int decimals, QChar point)
{
    // The sign is handled apart because the whole part of -5 / 10 is 0 and would lose it: the
    // result is "-0.5". Widening before the negation keeps the smallest int from overflowing.
    const bool negative = value < 0;
    const long long v = negative ? -(long long)value : value;
    QString text = QString::number(v / divisor);
    // The divisor must be 10 to the power of decimals; the zero padding turns 1205 / 100 into
    // "12.05" and not "12.5".
    if (decimals > 0)
        text += point + QStringLiteral("%1").arg(v % divisor, decimals, 10, QLatin1Char('0'));
    return negative ? QLatin1Char('-') + text : text;
}
}

QString Mini_OSC_Value_Text(
    int kind, const Live_State& live, int petrol_range, int gas_range, const OSC_Words_3D& words, QChar decimal_point)
{
    const int v = Mini_OSC_Value(kind, live, petrol_range, gas_range);
    const QChar p = decimal_point;
    switch (OSC_Kind_3D(kind)) {
    // Times come in thousandths of the shown unit: 1234 gives 123 and "1.23", 1235 gives 124 and
    // "1.24".
    case OSC_Kind_3D::Gas:
    case OSC_Kind_3D::Petrol:
        // Times are never negative; two decimals rounded half up.
        return Fixed((v + 5) / 10, 100, 2, p) + QLatin1Char(' ') + words.Ms;
    case OSC_Kind_3D::Temp_Gas:
    case OSC_Kind_3D::Temp_Vap:
        // No temperature table: the temperature is no value.
        if (!live.Temperatures_Known)
            return {};
        return Fixed(v - 550, 10, 1, p) + QLatin1Char(' ') + words.Degree;
    case OSC_Kind_3D::Press_Vap:
    case OSC_Kind_3D::Press_Coll:
    case OSC_Kind_3D::Press_Diff:
        return Fixed(v, 100, 2, p) + QLatin1Char(' ') + words.Bar;
    case OSC_Kind_3D::RPM:
        return QString::number(v) + QLatin1Char(' ') + words.RPM_Unit;
    case OSC_Kind_3D::Power:
        return Fixed(v, 100, 2, p) + QLatin1Char(' ') + words.Volt;
    }
    return {};
}

QString Mini_OSC_Name_Text(int kind, const OSC_Words_3D& words)
{
    // Indexed by kind, so the order must follow OSC_Kind_3D; the same holds for the colour items
    // below.
    const QString* names[OSC_Kinds_3D] = { &words.Gas, &words.Petrol, &words.TempGas, &words.TempVap, &words.PressVap,
        &words.PressColl, &words.PressDiff, &words.RPM, &words.Power };
    if (kind < 0 || kind >= OSC_Kinds_3D)
        return {};
    return QStringLiteral(", ") + *names[kind];
}

const char* Mini_OSC_Colour_Item(int kind)
{
    static const char* const items[OSC_Kinds_3D] = { "Color_3D_OSC_Gas", "Color_3D_OSC_Petrol", "Color_3D_OSC_TempGas",
        "Color_3D_OSC_TempVap", "Color_3D_OSC_PressVap", "Color_3D_OSC_PressColl", "Color_3D_OSC_PressDiff",
        "Color_3D_OSC_RPM", "Color_3D_OSC_Power" };
    return kind >= 0 && kind < OSC_Kinds_3D ? items[kind] : "";
}

int KR_3D_Map_Channel(int position, bool kr_model)
{
    if (position < 0)
        return -1;
    if (!kr_model)
        return position < OSC_Kinds_3D ? position : -1;
    // Position 3 of the KR list is kind 7 (RPM). The -1 after the last position is what ends the
    // loop in `Mini_OSC_Full_List`.
    constexpr int KR_Kinds[] = { 0, 1, 3, 7, 8 };
    return position < int(std::size(KR_Kinds)) ? KR_Kinds[position] : -1;
}

std::vector<int> Mini_OSC_Full_List(bool kr_model)
{
    std::vector<int> list;
    for (int position = 0; KR_3D_Map_Channel(position, kr_model) >= 0; ++position)
        list.push_back(KR_3D_Map_Channel(position, kr_model));
    return list;
}

std::vector<int> Mini_OSC_Partners(int kind, bool kr_model)
{
    switch (OSC_Kind_3D(kind)) {
    case OSC_Kind_3D::Gas:
        return { 1 };
    case OSC_Kind_3D::Petrol:
        return { 0 };
    case OSC_Kind_3D::Temp_Gas:
        return { 3 };
    case OSC_Kind_3D::Temp_Vap:
        // The KR list has no gas temperature, so there is no partner to offer and the choice ends
        // with the first pick.
        if (kr_model)
            return {};
        return { 2 };
    case OSC_Kind_3D::Press_Vap:
        return { 5, 6 };
    case OSC_Kind_3D::Press_Coll:
        return { 4, 6 };
    case OSC_Kind_3D::Press_Diff:
        return { 4, 5 };
    default:
        return {};
    }
}

// Must be called again after KR_Model changes, since the constructor fills the list for the other
// model.
void Mini_OSC_3D::Fill_List()
{
    List = Mini_OSC_Full_List(KR_Model);
}

// Sets sizes only; Scale and Step follow at the next `Reset` or `Rescale`.
void Mini_OSC_3D::Set_Image(double width, double height)
{
    for (Trace_Buffer_3D* t : { &Trace1, &Trace2 }) {
        t->Width = width;
        t->Height = height;
    }
}

void Mini_OSC_3D::Set_Capacity(int capacity)
{
    Trace1.Capacity = Trace2.Capacity = std::clamp(capacity, 1, 200);
    Reset();
}

// A choice takes up to two picks, and the position counts in the list as it stands. On the full
// list position 4 picks kind 4 and leaves { 5, 6 }; position 1 then makes kind 6 the second
// channel.
void Mini_OSC_3D::Choose(int position)
{
    if (position < 0 || position >= int(List.size()))
        return;
    const int kind = List[size_t(position)];
    // The second pick keeps the maximum and the points: the second trace has been fed zeros until
    // now, so both are equally long.
    if (Partner_Pending) {
        Second = kind;
        Partner_Pending = false;
        Fill_List();
        return;
    }
    First = kind;
    Second = -1;
    const std::vector<int> partners = Mini_OSC_Partners(kind, KR_Model);
    if (partners.empty()) {
        Fill_List();
    } else {
        List = partners;
        Partner_Pending = true;
    }
    Maximum = 0;
    Reset();
}

void Mini_OSC_3D::Clear_Choice()
{
    First = Second = -1;
    Partner_Pending = false;
    Fill_List();
}

void Mini_OSC_3D::Reset()
{
    for (Trace_Buffer_3D* t : { &Trace1, &Trace2 }) {
        t->Set_Scale(Maximum);
        t->Clear();
    }
}

void Mini_OSC_3D::Rescale(int new_maximum)
{
    Maximum = new_maximum;
    for (Trace_Buffer_3D* t : { &Trace1, &Trace2 }) {
        // Read before `Set_Scale` overwrites it, as the old scale is needed to turn each y back
        // into its value. With Height 104 and the maximum going from 100 to 200, y = 52 is value
        // 50 and moves to y = 77. With an old scale of 0 the points stay on the base line.
        const double old_scale = t->Scale;
        t->Set_Scale(Maximum);
        for (double& y : t->Y) {
            const double value = old_scale > 0 ? (t->Height - 2 - y) / old_scale : 0;
            y = t->Height - 2 - t->Scale * value;
        }
    }
}

bool Mini_OSC_3D::Add_Sample(int value1, int value2)
{
    bool rose = false;
    if (First >= 0 && value1 > Maximum) {
        Rescale(value1);
        rose = true;
    }
    if (Second >= 0 && value2 > Maximum) {
        Rescale(value2);
        rose = true;
    }
    // Both maxima checks are done by now, so both points use the final scale. An unset channel
    // gets 0 to keep the traces in step.
    Trace1.Push(First >= 0 ? value1 : 0);
    Trace2.Push(Second >= 0 ? value2 : 0);
    return rose;
}

Zone_Bar_3D GEN_Jets_3D_Prepare(int range_min, int range_max, int bar_width)
{
    Zone_Bar_3D z;
    z.Bar_Width = bar_width;
    const Injector_Size_Zones shared = GEN_Jets_Prepare(range_min, range_max, bar_width);
    if (!shared.Valid)
        return z;
    z.Valid = true;
    z.Lower = shared.Base;
    z.K = shared.Scale;
    // The yellow zones are a tenth of the range's middle wide: for 1000 to 2000 the middle is
    // 1500, so they reach down to 850 and up to 2150.
    const int m = (range_min + range_max) / 2;
    // Reads Lower and K through z, so both must be set before the first call.
    auto px = [&](int us) { return Trunc_Float_3D((us - z.Lower) * z.K); };
    const int e1 = px(range_min - m * 10 / 100);
    const int e2 = px(range_min);
    const int e3 = px(range_max);
    const int e4 = px(range_max + m * 10 / 100);
    // Each zone starts one pixel before the previous one ends, so no gap shows between them.
    z.Red_L = { 0, e1 + 1 };
    z.Yellow_L = { e1, e2 - e1 + 1 };
    z.Green = { e2, e3 - e2 + 1 };
    z.Yellow_R = { e3, e4 - e3 + 1 };
    z.Red_R = { e4, bar_width - e4 };
    return z;
}

bool Zone_Bar_3D::Bar_Visible(int rpm) const
{
    return rpm < GEN_Jets_Hide_RPM;
}

// A time off the bar pins the marker to the nearer end: with Bar_Width 200, r = 250 gives 196 and
// r = 120 gives 117. Without a valid bar or a positive time there is no marker.
std::optional<int> Zone_Bar_3D::Marker_Left(int live_gas) const
{
    if (!Valid || live_gas <= 0)
        return std::nullopt;
    const int r = Trunc_Float_3D((live_gas - Lower) * K);
    if (r < 0)
        return 0;
    if (r > Bar_Width)
        return Bar_Width - Marker_Width;
    return r - 3;
}
