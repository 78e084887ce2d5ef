/*
 * Computes the calibration diagram's geometry and keeps its interactive state, without drawing
 * anything. Petrol values run along x and gas values up the image, so each conversion to y is
 * subtracted from the height. The records, selection, history and transmit phases are separate
 * state objects that the caller feeds with live values, clicks, curves and the time, and their
 * return values tell it what to redraw or send. The MAP count keeps no state and returns sums and
 * counts per node.
 */
#include "ui3d/diagram_3d.h"
#include "ui3d/text_helpers_3d.h"
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <numbers>

Diagram_Segment_3D Diagram_Segment_Between(double x0, double y0, double x1, double y1)
{
    Diagram_Segment_3D s;
    s.X = x0;
    s.Y = y0;
    const double dx = x1 - x0;
    const double dy = y1 - y0;
    s.Length = std::sqrt(dx * dx + dy * dy);
    // A vertical or backward segment points the other way round: its angle gets half a turn.
    double angle = 0;
    // The arctangent gives the same result for opposite directions, so a segment from (0, 0) to
    // (-1, -1) yields 45 here and is stored as 225 degrees.
    if (dx != 0)
        angle = std::atan(dy / dx) * 180.0 / std::numbers::pi;
    else if (dy != 0)
        angle = dy > 0 ? 90.0 : -90.0;
    s.Angle = dx <= 0 ? angle + 180.0 : angle;
    return s;
}

std::optional<Diagram_Curve_3D> CLB_3D_Layout_Curve(
    const Diagram_Size_3D& size, const int* petrol, const int* gas, int nodes)
{
    if (!size.Usable() || nodes < 1)
        return std::nullopt;
    Diagram_Curve_3D c;
    for (int i = 0; i < nodes; ++i) {
        // The width is a double, so multiplying by it first keeps the fractions that an integer
        // division by P would lose.
        c.X.push_back(petrol[i] * size.W / size.P);
        c.Y.push_back(size.H - gas[i] * size.H / size.G);
    }
    // A single node passes the check above and gives a curve without segments.
    for (int i = 0; i + 1 < nodes; ++i)
        c.Segments.push_back(
            Diagram_Segment_Between(c.X[size_t(i)], c.Y[size_t(i)], c.X[size_t(i + 1)], c.Y[size_t(i + 1)]));
    return c;
}

int Diagram_Petrol_Of_X(const Diagram_Size_3D& size, double x)
{
    return size.Usable() ? Trunc_Float_3D(size.P / size.W * x) : 0;
}

int Diagram_Gas_Of_Y(const Diagram_Size_3D& size, double y)
{
    return size.Usable() ? Trunc_Float_3D(size.G / size.H * (size.H - y)) : 0;
}

double Diagram_Live_X(const Diagram_Size_3D& size, int live_petrol)
{
    // P must not be zero here, as Usable is not consulted.
    return live_petrol > size.P ? size.W : size.W / size.P * live_petrol;
}

double Diagram_Gas_Mark_Y(const Diagram_Size_3D& size, int live_gas)
{
    return size.H - size.H / size.G * live_gas;
}

double Diagram_Vacuum_Mark_Y(const Diagram_Size_3D& size, int live_pressure)
{
    return size.H - size.H / Diagram_Pressure_Range * live_pressure;
}

int Diagram_Bottom_Label_Count(int P)
{
    return P / 5000 + 1;
}

// A range that is not a multiple of 5 ms needs one more line for the right edge: P = 20000 gives 5
// lines, P = 22000 gives 6.
int Diagram_Vertical_Line_Count(int P)
{
    return P / 5000 + 1 + ((P / 1000) % 5 != 0 ? 1 : 0);
}

double Diagram_Bottom_Label_X(double bottom_width, int P, int j)
{
    // Labels stand 5 ms apart and 10 pixels left of their line: with a width of 400 and P = 20000,
    // label 1 is at 90 and its line at 100.
    return bottom_width / (P / 1000.0) * 5 * j - 10;
}

double Diagram_Vertical_Line_X(double bottom_width, int P, int j)
{
    // For P = 22000 the last line would fall at 25 ms, outside the diagram, so it is put on the
    // edge.
    if (j == Diagram_Vertical_Line_Count(P) - 1)
        return bottom_width;
    return bottom_width / (P / 1000.0) * 5 * j;
}

double Diagram_Side_Label_Y(double scale_height, int k)
{
    // One step is 5/32 of the height, which equals 0.30 of the 1.92 bar scale, so these positions
    // also fit the steps of Diagram_Right_Label_Text. At height 320 label 1 is at 262, 8 pixels
    // above its line at 270.
    return scale_height - 5.0 * k * scale_height / 32 - 8;
}

double Diagram_Horizontal_Line_Y(double scale_height, int j)
{
    return j >= 7 ? 0 : scale_height - 5.0 * j * scale_height / 32;
}

QString Diagram_Right_Label_Text(int k, QChar decimal_point)
{
    // Counting in hundredths avoids rounding: k = 4 gives 120, shown as 1, the decimal point and
    // 20.
    const int hundredths = k * 30;
    return QStringLiteral("%1%2%3")
        .arg(hundredths / 100)
        .arg(decimal_point)
        .arg(hundredths % 100, 2, 10, QLatin1Char('0'));
}

int Diagram_RPM_Constant(bool no_sequent_inject, bool petrol_pass_on, bool mono_inject)
{
    // petrol_pass_on matters only without sequential injection, and mono_inject only with it.
    if (no_sequent_inject)
        return petrol_pass_on ? 60000000 : 300000000;
    return mono_inject ? 30000000 : 120000000;
}

Mark_Change_3D Max_RPM_Record_3D::Update(int petrol, int gas, int live_gas, int live_petrol, int constant)
{
    // The record follows the highest gas value, not the highest RPM. The test for a non-zero
    // live_gas also protects the division below.
    if (gas > Max_Gas && live_gas != 0 && live_petrol > 10000) {
        Max_Gas = gas;
        Petrol = petrol;
        RPM_Text = QString::number(Trunc_Float_3D(double(constant) / live_gas));
    }
    // An empty text means that no record was taken since the last Reset.
    if (RPM_Text.isEmpty() || Petrol == Shown)
        return Mark_Change_3D::None;
    Shown = Petrol > 0 ? Petrol : -32000;
    return Petrol > 0 ? Mark_Change_3D::Rebuild : Mark_Change_3D::Remove;
}

Mark_Change_3D Min_Petrol_Record_3D::Update(int petrol, int gas, int live_petrol, bool gas_mode)
{
    // The strict comparison keeps the gas value of the first of several equal minimums.
    if (petrol < Min && live_petrol != 0) {
        Min = petrol;
        Gas = gas_mode ? gas : 1;
    }
    // 32000 is the starting value and means that there is no record yet.
    if (Min == 32000 || Min == Shown)
        return Mark_Change_3D::None;
    Shown = Min;
    return Mark_Change_3D::Rebuild;
}

bool Diagram_Selection_3D::Idle_Held(int node) const
{
    if (!Idle_Ticked)
        return false;
    // With Idle_Index 4 and the pair set, nodes 4 and 3 are held.
    return node == Idle_Index || (Idle_Pair && node == Idle_Index - 1);
}

bool Diagram_Selection_3D::Select_Node(int node, int button)
{
    if (node < 0 || node >= Nodes)
        return false;
    bool changed = false;
    if (button == 0) {
        // A node held for idling cannot be selected; the earlier selection then stays as it was.
        if (!Idle_Held(node)) {
            Selected = node;
            Selection_Mode = true;
            Moved = true;
            changed = true;
        }
    } else if (button == 1 && node > 0 && node < Nodes - 1) {
        // A right click on the fixed node releases it, while one on another inner node moves the
        // fixing there. Both end the current selection.
        if (Fixed_Flag && Fixed == node) {
            Fixed = 0;
            Fixed_Flag = false;
        } else {
            Fixed = node;
            Fixed_Flag = true;
            Frame_Flag = true;
        }
        Selected = -1;
        changed = true;
    }
    return changed;
}

void Diagram_Selection_3D::Digit(int node)
{
    if (Select_Node(node, 0) && Selected == node)
        Step_Permission = true;
}

void Diagram_Selection_3D::Pointer_Select(int node)
{
    Select_Node(node, 0);
    // Select_Node sets Moved, so it has to be cleared after that call.
    Moved = false;
    Step_Permission = false;
}

void Diagram_Selection_3D::Release(int button)
{
    if (button == 0) {
        Frame_Flag = false;
        Selection_Mode = false;
        Selected = -1;
    } else if (button == 1) {
        Fixed = 0;
        Fixed_Flag = false;
        Frame_Flag = false;
    }
}

std::vector<int> Diagram_Selection_3D::Idle_Nodes() const
{
    std::vector<int> nodes;
    if (!Idle_Ticked)
        return nodes;
    nodes.push_back(Idle_Index);
    // Node 0 has no left neighbour, so the pair then gives just one node.
    if (Idle_Pair && Idle_Index > 0)
        nodes.push_back(Idle_Index - 1);
    return nodes;
}

void Diagram_History_3D::Save(
    const std::array<int, Diagram_Nodes_Max>& petrol, const std::array<int, Diagram_Nodes_Max>& gas)
{
    // At 20 entries the front one is dropped. That is the oldest only while no step back has
    // rotated a newer curve to the front.
    if (Count() >= Capacity)
        Entries.erase(Entries.begin());
    Entry e {};
    std::copy(petrol.begin(), petrol.end(), e.begin());
    std::copy(gas.begin(), gas.end(), e.begin() + Diagram_Nodes_Max);
    Entries.push_back(e);
    // A new curve becomes the current position, so Forward is disabled until the next step back.
    Position = Count();
}

bool Diagram_History_3D::Back()
{
    if (!Back_Enabled())
        return false;
    --Position;
    // The last entry moves to the front: A B C becomes C A B, and B is the curve to apply. Forward
    // turns this round again.
    std::rotate(Entries.rbegin(), Entries.rbegin() + 1, Entries.rend());
    return true;
}

bool Diagram_History_3D::Forward()
{
    if (!Forward_Enabled())
        return false;
    ++Position;
    std::rotate(Entries.begin(), Entries.begin() + 1, Entries.end());
    return true;
}

void Diagram_History_3D::Last(std::array<int, Diagram_Nodes_Max>& petrol, std::array<int, Diagram_Nodes_Max>& gas) const
{
    // With no entries the caller's arrays keep their contents.
    if (Entries.empty())
        return;
    const Entry& e = Entries.back();
    std::copy(e.begin(), e.begin() + Diagram_Nodes_Max, petrol.begin());
    std::copy(e.begin() + Diagram_Nodes_Max, e.end(), gas.begin());
}

MAP_Count_Result_3D CLB_3D_Map_Control_Count(
    const int* node_petrol, int nodes, const int* map_gas, const int* map_petrol, int map_count)
{
    MAP_Count_Result_3D r;
    // Sums and Counts have Diagram_Nodes_Max entries, so more nodes would write past their ends.
    nodes = std::clamp(nodes, 0, Diagram_Nodes_Max);
    for (int k = 0; k < map_count; ++k) {
        if (map_gas[k] == 0 || map_petrol[k] == 0)
            continue;
        ++r.Pairs;
        const int G = 10 * map_gas[k];
        const int P = 10 * map_petrol[k];
        if (std::abs(P - G) <= 1000 || nodes < 2)
            continue;
        r.Deviation = true;
        // Never before node 1: node j - 1 is read and written below.
        int j = nodes - 1;
        // Finds the first node at or beyond P. A point past the last node stays with the last
        // segment.
        for (int i = 1; i < nodes; ++i)
            if (node_petrol[i] >= P) {
                j = i;
                break;
            }
        const int before = node_petrol[j - 1];
        const int at = node_petrol[j];
        int T;
        // T is G held within the segment. For nodes at 4000 and 6000, P = 5800 and G = 4500 give T
        // = 4500, and -1300 is added to the sums of both nodes.
        if (before < G && G < at)
            T = G;
        else
            T = G > before ? at : before;
        if (std::abs(P - T) <= 1000)
            continue;
        ++r.Used;
        r.Counts[size_t(j - 1)] += 1;
        r.Counts[size_t(j)] += 1;
        r.Sums[size_t(j - 1)] += T - P;
        r.Sums[size_t(j)] += T - P;
    }
    // Only pairs that gave a correction lead to the question. Deviations that all came within 1000
    // of their target share the message for no pairs.
    if (r.Used > 0) {
        r.Message = QStringLiteral("Error_MAP_Ctrl");
        r.Ask = true;
    } else if (r.Pairs == 0 || r.Deviation) {
        r.Message = QStringLiteral("Error_MAP_Ctrl_No_Pair");
    } else {
        r.Message = QStringLiteral("Error_MAP_Ctrl_No_Calc");
    }
    return r;
}

bool Transmit_Phases_3D::Restart(bool connected, bool node_selected, long long now_ms)
{
    if (!connected || !node_selected)
        return false;
    State = Phase::Waiting;
    // Each further change moves the sending back, so a quick series of changes goes out once, 1000
    // ms after the last one.
    Due = now_ms + 1000;
    return true;
}

Transmit_Phases_3D::Fired Transmit_Phases_3D::Advance(long long now_ms)
{
    if (State == Phase::Stopped || now_ms < Due)
        return Fired::Nothing;
    if (State == Phase::Waiting) {
        State = Phase::Locked;
        // The lock is counted from this call, not from the old due time: if Send was due at 6000
        // but is reported at 9000, Unlock is due at 11000.
        Due = now_ms + 2000;
        return Fired::Send;
    }
    State = Phase::Stopped;
    return Fired::Unlock;
}
