#pragma once
#include <QString>
#include <array>
#include <optional>
#include <vector>

// The calibration diagram of the main window without its window: where nodes, segments and marks go for the
// map's values, the values back from dragged positions, the scales, the two records, the undo history, the
// MAP-control count and the transmit phases. The map's own rules (moves, steps, slopes, the corrected curve) are
// the shared map engine's.

inline constexpr int Diagram_Nodes_Max = 9;
// The right-hand scale runs to 1.92 bar.
inline constexpr int Diagram_Pressure_Range = 192;

struct Diagram_Size_3D {
    double W = 0; // the diagram image's width and height in pixels
    double H = 0;
    int P = 0; // petrol and gas axis ranges, microseconds
    int G = 0;
    // A zero anywhere would divide by zero: nothing is laid out then and the last layout stays.
    bool Usable() const { return W > 0 && H > 0 && P > 0 && G > 0; }
};

struct Diagram_Segment_3D {
    double X = 0, Y = 0; // start (node i)
    double Length = 0;
    double Angle = 0; // degrees, about the start
};

struct Diagram_Curve_3D {
    std::vector<double> X, Y;
    std::vector<Diagram_Segment_3D> Segments;
};

// x_i = p_i W / P, y_i = H - g_i H / G; segments from node i to i + 1.
std::optional<Diagram_Curve_3D> CLB_3D_Layout_Curve(
    const Diagram_Size_3D& size, const int* petrol, const int* gas, int nodes);
Diagram_Segment_3D Diagram_Segment_Between(double x0, double y0, double x1, double y1);
// The inverse, truncated toward zero.
int Diagram_Petrol_Of_X(const Diagram_Size_3D& size, double x);
int Diagram_Gas_Of_Y(const Diagram_Size_3D& size, double y);
// The live marks: x at the right edge when the petrol time is beyond the axis.
double Diagram_Live_X(const Diagram_Size_3D& size, int live_petrol);
double Diagram_Gas_Mark_Y(const Diagram_Size_3D& size, int live_gas);
double Diagram_Vacuum_Mark_Y(const Diagram_Size_3D& size, int live_pressure);

// Scales and grids.
int Diagram_Bottom_Label_Count(int P);
int Diagram_Vertical_Line_Count(int P);
double Diagram_Bottom_Label_X(double bottom_width, int P, int j);
// Line j of the vertical grid; the last one stands on the right edge.
double Diagram_Vertical_Line_X(double bottom_width, int P, int j);
double Diagram_Side_Label_Y(double scale_height, int k); // k = 1..6
double Diagram_Horizontal_Line_Y(double scale_height, int j); // j = 0..7, the 8th on top
QString Diagram_Right_Label_Text(int k, QChar decimal_point);

// The constant of the maximum-RPM record by injection kind.
int Diagram_RPM_Constant(bool no_sequent_inject, bool petrol_pass_on, bool mono_inject);

enum class Mark_Change_3D { None, Rebuild, Remove };

struct Max_RPM_Record_3D {
    int Max_Gas = 0;
    int Petrol = 0;
    QString RPM_Text;
    int Shown = -32000;
    void Reset() { Max_Gas = 0, Petrol = 0, RPM_Text.clear(); }
    // petrol and gas are the live mark's values as the diagram reads them back.
    Mark_Change_3D Update(int petrol, int gas, int live_gas, int live_petrol, int constant);
};

struct Min_Petrol_Record_3D {
    int Min = 32000;
    int Gas = 0;
    int Shown = -32000;
    void Reset() { Min = 32000, Gas = 0; }
    Mark_Change_3D Update(int petrol, int gas, int live_petrol, bool gas_mode);
};

// Selection and the fixed node. Nodes are counted from 0 here; the window's tags count from 1.
struct Diagram_Selection_3D {
    int Nodes = 9;
    bool Idle_Ticked = false;
    int Idle_Index = 0;
    bool Idle_Pair = false;

    int Selected = -1;
    bool Selection_Mode = false;
    bool Moved = false;
    int Fixed = 0;
    bool Fixed_Flag = false;
    bool Frame_Flag = false;
    // The arrow keys step only a node chosen by a digit; the pointer withdraws it.
    bool Step_Permission = false;

    bool Idle_Held(int node) const;
    // button 0 left, 1 right. True when the selection or the fixed node changed.
    bool Select_Node(int node, int button);
    void Digit(int node);
    void Pointer_Select(int node);
    void Release(int button);
    bool Arrows_Allowed() const { return Selection_Mode && Selected >= 0 && Step_Permission; }
    bool Diagonals_Allowed() const { return Selected > 0 && Selected < Nodes - 1; }
    // The nodes shown in the idle colour (none without "Idling point").
    std::vector<int> Idle_Nodes() const;
};

// Up to 20 curves of nine petrol and nine gas times (a six-node map carries its last three pairs along).
class Diagram_History_3D
{
public:
    static constexpr int Capacity = 20;
    using Entry = std::array<int, 2 * Diagram_Nodes_Max>; // nine petrol, then nine gas times
    void Save(const std::array<int, Diagram_Nodes_Max>& petrol, const std::array<int, Diagram_Nodes_Max>& gas);
    // A step rotates the entries and leaves the curve to apply as the last entry; false when the step is not
    // allowed (the pop-up's button is disabled then).
    bool Back();
    bool Forward();
    bool Back_Enabled() const { return Position > 1; }
    bool Forward_Enabled() const { return Position < Count(); }
    int Count() const { return int(Entries.size()); }
    int Position = 0;
    std::vector<Entry> Entries;
    void Last(std::array<int, Diagram_Nodes_Max>& petrol, std::array<int, Diagram_Nodes_Max>& gas) const;
};

// The MAP-control count: per-node correction sums and counts from the MAP points.
struct MAP_Count_Result_3D {
    std::array<int, Diagram_Nodes_Max> Sums {};
    std::array<int, Diagram_Nodes_Max> Counts {};
    int Pairs = 0;
    int Used = 0;
    bool Deviation = false;
    // The panel's message key; with Ask the panel has Yes and No.
    QString Message;
    bool Ask = false;
};
// MAP values in units of 10 us, 0 = not recorded.
MAP_Count_Result_3D CLB_3D_Map_Control_Count(
    const int* node_petrol, int nodes, const int* map_gas, const int* map_petrol, int map_count);

// The transmit timer's phases: a change waits 1000 ms, then the curve goes and the diagram takes no mouse input
// for 2000 ms.
class Transmit_Phases_3D
{
public:
    enum class Phase { Stopped, Waiting, Locked };
    enum class Fired { Nothing, Send, Unlock };
    // A change by the user; only while connected with a node selected. True when the timer (re)started. A change
    // made by key while the diagram is locked waits again, so it is never lost.
    bool Restart(bool connected, bool node_selected, long long now_ms);
    // The clock moved on; reports what is due at most once per phase.
    Fired Advance(long long now_ms);
    // The timer itself fired: the phase that was due ends now.
    Fired Fire_Due() { return Advance(Due); }
    Phase Current() const { return State; }
    bool Input_Locked() const { return State == Phase::Locked; }
    int Interval_Ms() const { return State == Phase::Locked ? 2000 : 1000; }

private:
    Phase State = Phase::Stopped;
    long long Due = 0;
};
