#pragma once
#include "config/request_code.h"
#include "link/live_state.h"
#include <QString>
#include <array>
#include <optional>

// The injector rows of the Control window: one row per cylinder in the petrol and the gas panel, laid out at run
// time for the cylinder count. Everything here is geometry and decisions; the window only places its objects.

constexpr double Inject_3D_Column_Width = 35;
constexpr double Inject_3D_Gap = 3;
constexpr double Inject_3D_Margin = 3;
// Every row object is made this high and scaled to the row's height.
constexpr double Inject_3D_Object_Height = 15;
constexpr double Inject_3D_Header_Button_Height = 22;
// Left edges in panel coordinates: the first column, the second column, the bar area.
constexpr double Inject_3D_Column_1 = 3;
constexpr double Inject_3D_Column_2 = 41;
constexpr double Inject_3D_Bar_Left = 79;
// The narrowest bar of the time-axis view, so a cylinder without a pulse still shows.
constexpr double Inject_3D_Min_Axis_Bar = 5;
// The time a full bar stands for (microseconds), the same full scale as the General page's gauges.
constexpr int Inject_3D_Full_Scale_Time = 25000;

struct Inject_3D_Rows {
    int Count = 0;
    double Header = 0; // 15 % of the panel's height
    double Row_Height = 0;
    double Top_Margin = 0;
    double Row_Scale = 0; // vertical scale of a 15-high object to the row's height
    double Header_Scale = 0; // vertical scale of a 22-high header button to the header less 4
    std::array<double, Live_Cylinders> Row_Top {};
};

// Rows for `cylinders` (none for 0 or less, at most 8) in a panel `panel_height` high.
Inject_3D_Rows Inject_3D_Row_Geometry(double panel_height, int cylinders);

// What the Control window says when its rows may not match the engine: the rows follow the configuration, which a
// car file can change, while the controller keeps its own count. Empty while nothing is to be said (no link, or the
// counts agree). `controller_cylinders` is empty until the controller's configuration is read; a controller whose
// configuration is not read (`read_by_link` false) says so.
QString Inject_3D_Cylinder_Note(
    bool connected, bool read_by_link, std::optional<int> controller_cylinders, int cylinders);

// The width of the bar area: the panel less two columns and four gaps.
double Inject_3D_Bar_Area(double panel_width);

// The width of a value bar ("D"): the time limited to 0..full scale, on the bar area.
double Inject_3D_Value_Bar_Width(int time_us, double bar_area, int full_scale_us = Inject_3D_Full_Scale_Time);

// The pulse timing of one reply for the time-axis view ("V"), in microseconds.
struct Inject_3D_Pulses {
    int Cylinders = 0;
    std::array<int, Live_Cylinders> Petrol_Length {};
    // Start of each pulse after cylinder 1's; entry 0 carries the minimum axis length.
    std::array<int64_t, Live_Cylinders> Offset {};
    int Gas_Length_1 = 0;
    bool Gas_Mode = false;
};

// The pulse timing as the current data keeps it: the raw petrol times, the injection starts and cylinder 1's
// gas time.
Inject_3D_Pulses Inject_3D_Pulses_From(const Live_State& live, int cylinders);

struct Inject_3D_Time_Axis {
    // False when the axis has no length: no bar can be placed.
    bool Valid = false;
    int64_t Shift = 0;
    int64_t Length = 0;
    double Scale = 0; // pixels per microsecond
};

// The axis of the time-axis view: cylinder 1 starts at the shift, the last cylinder's pulse ends the axis, which
// is at least the minimum length. In gas mode a gas pulse shorter than the petrol one + 300 us moves the petrol
// pulses right by the difference.
Inject_3D_Time_Axis Inject_3D_Make_Time_Axis(const Inject_3D_Pulses& pulses, double bar_area);

struct Inject_3D_Bar {
    double Left = 0; // from the bar area's left edge
    double Width = 0;
};

// Cylinder `index` (0-based) on the time axis: at its start offset + shift, as wide as its petrol pulse, never
// narrower than 5.
Inject_3D_Bar Inject_3D_Axis_Bar(const Inject_3D_Pulses& pulses, const Inject_3D_Time_Axis& axis, int index);

// A row's time in ms with two decimals, cut (not rounded) to 10 microseconds: 4567 gives "4.56".
QString Inject_3D_Time_Text(int time_us);

// The injector buttons: one per cylinder and "*" for all. What pressing them asks of the controller.
struct Inject_3D_Buttons {
    std::array<bool, Live_Cylinders> Down {};
    bool All = false;
    // A single cylinder button was used last (the "*" and the big gas button clear it).
    bool Single_Selected = false;
    int Cylinders = 0;

    bool Any_On() const;
};

struct Inject_3D_Apply_Result {
    // Force the gas injectors as the buttons say, or petrol with all gas injectors off; none while not connected.
    Request_Code Pending = Request_Code::None;
    // The gas bars go back to value bars ("V" ends when nothing is forced).
    bool Back_To_Value_Bars = false;
};

// The deferred take-over of the buttons: without a single selection every cylinder follows "*"; "*" then
// follows whether any cylinder is down.
Inject_3D_Apply_Result Inject_3D_Apply_Buttons(Inject_3D_Buttons& buttons, bool connected, bool gas_time_axis);

// The big gas button over the bar area of every row, in panel coordinates.
struct Inject_3D_Rect {
    double X = 0;
    double Y = 0;
    double Width = 0;
    double Height = 0;
};
Inject_3D_Rect Inject_3D_Big_Button_Place(const Inject_3D_Rows& rows, double panel_width);
