/*
 * Computes the layout of the injector rows, the two kinds of time bar and the effect of the
 * injector buttons, without touching a window. Row geometry comes first, since the big gas button
 * is placed from it. For the time-axis view a reply is copied into pulses, the pulses give one
 * common axis, and each bar is placed on that axis.
 */
#include "ui3d/injector_rows_3d.h"
#include "ui3d/text_helpers_3d.h"
#include <algorithm>

Inject_3D_Rows Inject_3D_Row_Geometry(double panel_height, int cylinders)
{
    Inject_3D_Rows rows;
    const int n = std::min(cylinders, Live_Cylinders);
    rows.Header = 15 * panel_height / 100;
    rows.Header_Scale = (rows.Header - 4) / Inject_3D_Header_Button_Height;
    // The header is already set here, so it keeps its size without rows, and the divisions by n
    // below are never reached with zero.
    if (n <= 0)
        return rows;
    rows.Count = n;
    rows.Row_Height = (panel_height - rows.Header - 2 * Inject_3D_Margin - (n - 1) * Inject_3D_Gap) / n;
    // What is left over is split above and below. A panel 200 high with 4 cylinders has a header
    // of 30, rows of 38.75 and a margin of 3, so the first row starts at 33.
    rows.Top_Margin = (panel_height - rows.Header - n * rows.Row_Height - (n - 1) * Inject_3D_Gap) / 2;
    rows.Row_Scale = rows.Row_Height / Inject_3D_Object_Height;
    for (int i = 0; i < n; ++i)
        rows.Row_Top[size_t(i)] = rows.Header + rows.Top_Margin + (rows.Row_Height + Inject_3D_Gap) * i;
    return rows;
}

QString Inject_3D_Cylinder_Note(
    bool connected, bool read_by_link, std::optional<int> controller_cylinders, int cylinders)
{
    if (!connected)
        return {};
    // An unknown count is reported only for a controller whose configuration is not read at all;
    // otherwise the count may still arrive.
    if (!controller_cylinders)
        return read_by_link ? QString() : QStringLiteral("cylinder count not read from this controller");
    if (*controller_cylinders == cylinders)
        return {};
    return QStringLiteral("file: %1 cylinders, controller: %2").arg(cylinders).arg(*controller_cylinders);
}

double Inject_3D_Bar_Area(double panel_width)
{
    return panel_width - 2 * Inject_3D_Column_Width - 4 * Inject_3D_Gap;
}

double Inject_3D_Value_Bar_Width(int time_us, double bar_area, int full_scale_us)
{
    // A full scale of zero would divide by zero, and a negative one would give the clamp reversed
    // bounds.
    if (full_scale_us <= 0)
        return 0;
    return std::clamp(time_us, 0, full_scale_us) * bar_area / full_scale_us;
}

Inject_3D_Pulses Inject_3D_Pulses_From(const Live_State& live, int cylinders)
{
    Inject_3D_Pulses p;
    p.Cylinders = std::clamp(cylinders, 0, Live_Cylinders);
    for (int i = 0; i < p.Cylinders; ++i) {
        p.Petrol_Length[size_t(i)] = live.Petrol_Time[size_t(i)];
        p.Offset[size_t(i)] = live.Injection_Start[size_t(i)];
    }
    p.Gas_Length_1 = live.Gas_Time[0];
    p.Gas_Mode = live.Work_State == Work_State_Gas;
    return p;
}

Inject_3D_Time_Axis Inject_3D_Make_Time_Axis(const Inject_3D_Pulses& pulses, double bar_area)
{
    Inject_3D_Time_Axis axis;
    if (pulses.Cylinders <= 0)
        return axis;
    const int64_t p1 = pulses.Petrol_Length[0];
    const int64_t g1 = pulses.Gas_Length_1;
    // With petrol 5000 and gas 4000 the shift is 1300. A gas time of 0 causes no shift.
    if (pulses.Gas_Mode && g1 != 0 && g1 < p1 + 300)
        axis.Shift = p1 + 300 - g1;
    const auto last = size_t(pulses.Cylinders - 1);
    // Cylinder 1 has no offset of its own: its entry carries the minimum length.
    const int64_t last_offset = last == 0 ? 0 : pulses.Offset[last];
    // With that shift, a last pulse starting at 15000 and lasting 5000 gives a length of 21300,
    // unless the minimum is longer.
    axis.Length = std::max(last_offset + axis.Shift + pulses.Petrol_Length[last], pulses.Offset[0]);
    if (axis.Length <= 0)
        return axis;
    axis.Valid = true;
    axis.Scale = bar_area / double(axis.Length);
    return axis;
}

Inject_3D_Bar Inject_3D_Axis_Bar(const Inject_3D_Pulses& pulses, const Inject_3D_Time_Axis& axis, int index)
{
    if (!axis.Valid || index < 0 || index >= pulses.Cylinders)
        return {};
    const auto k = size_t(index);
    // Entry 0 must not be used as a start, because it holds the minimum length.
    const int64_t start = (index == 0 ? 0 : pulses.Offset[k]) + axis.Shift;
    return { double(start) * axis.Scale,
        std::max(Inject_3D_Min_Axis_Bar, std::max(0, pulses.Petrol_Length[k]) * axis.Scale) };
}

QString Inject_3D_Time_Text(int time_us)
{
    return Fixed_Text_3D((time_us / 10) / 100.0, 2);
}

bool Inject_3D_Buttons::Any_On() const
{
    for (int i = 0; i < std::clamp(Cylinders, 0, Live_Cylinders); ++i)
        if (Down[size_t(i)])
            return true;
    return false;
}

Inject_3D_Apply_Result Inject_3D_Apply_Buttons(Inject_3D_Buttons& b, bool connected, bool gas_time_axis)
{
    if (!b.Single_Selected)
        for (int i = 0; i < std::clamp(b.Cylinders, 0, Live_Cylinders); ++i)
            b.Down[size_t(i)] = b.All;
    // "*" stays on while at least one cylinder is down, so releasing one of four leaves it on.
    // With no cylinders it always goes off.
    b.All = b.Any_On();
    Inject_3D_Apply_Result r;
    // A request left pending while offline would fire at the next connection.
    if (connected)
        r.Pending = b.All ? Request_Code::Gas_Forcing : Request_Code::Petrol;
    r.Back_To_Value_Bars = !b.All && gas_time_axis;
    return r;
}

Inject_3D_Rect Inject_3D_Big_Button_Place(const Inject_3D_Rows& rows, double panel_width)
{
    if (rows.Count <= 0)
        return {};
    // The left edge comes to 79, the start of the bar area, and the width equals that of the bar
    // area.
    const double x = Inject_3D_Column_2 + Inject_3D_Column_Width + Inject_3D_Gap;
    return { x, rows.Row_Top[0], panel_width - x - Inject_3D_Margin,
        rows.Count * Inject_3D_Object_Height * rows.Row_Scale + (rows.Count - 1) * Inject_3D_Gap };
}
