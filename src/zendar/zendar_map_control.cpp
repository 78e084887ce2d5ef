/*
 * Maps keys of the map window to commands and computes a proposed gas curve from the deviations
 * collected in the editor. The proposal starts from the map's gas points, lets the editor's
 * Method_1 average into them, then replaces the points at the far end by a straight tail. The
 * result is returned as an array, and the editor's Corrected_Map is left cleared.
 */
#include "zendar/zendar_map_control.h"
#include <algorithm>
#include <cmath>
#include <limits>

namespace
{
constexpr int Tail_Floor = 12000;
} // namespace

CLB_Key_Command Zendar_CLB_Key(int qt_key)
{
    CLB_Key_Command c;
    if (qt_key >= Qt::Key_0 && qt_key <= Qt::Key_8) {
        c.Action = CLB_Key_Action::Select;
        c.Point = qt_key - Qt::Key_0;
        return c;
    }
    switch (qt_key) {
    case Qt::Key_Escape:
        c.Action = CLB_Key_Action::Release;
        break;
    case Qt::Key_Left:
    case Qt::Key_Right:
    case Qt::Key_Up:
    case Qt::Key_Down:
        c.Action = CLB_Key_Action::Move;
        c.Arrow = qt_key == Qt::Key_Left ? Map_Arrow::Left
            : qt_key == Qt::Key_Right    ? Map_Arrow::Right
            : qt_key == Qt::Key_Up       ? Map_Arrow::Up
                                         : Map_Arrow::Down;
        break;
    case Qt::Key_P:
        c.Action = CLB_Key_Action::Hold_P;
        break;
    case Qt::Key_O:
        c.Action = CLB_Key_Action::Arm_Left_Click;
        break;
    case Qt::Key_D:
        c.Action = CLB_Key_Action::Default;
        break;
    case Qt::Key_L:
        c.Action = CLB_Key_Action::Load;
        break;
    case Qt::Key_R:
        c.Action = CLB_Key_Action::Receive;
        break;
    case Qt::Key_S:
        c.Action = CLB_Key_Action::Save;
        break;
    case Qt::Key_T:
        c.Action = CLB_Key_Action::Transmit;
        break;
    default:
        break;
    }
    return c;
}

std::array<int, CLB_Points_Max> Zendar_Map_Proposal(Calibration_Map_Editor& editor, int idle, int inject_range_ms)
{
    const Calibration_Map_Class& map = editor.Map;
    const int last = std::clamp(map.CLB_Last_Point, 1, CLB_Points_Max - 1);
    const int n = std::clamp(idle, 0, last);
    const int b = n + 1;
    const long long limit = inject_range_ms * 1000LL;
    const auto P = [&map](int i) { return (long long)map.CLB_Petrol_Points[size_t(i)]; };

    // The averaging is the shared engine's first step, on the editor's proposal.
    editor.Corrected_Map.fill(0);
    for (int i = 0; i <= last; ++i)
        editor.Corrected_Map[size_t(i)] = map.CLB_Gas_Points[size_t(i)];
    const bool marking = editor.Idle_Marking;
    const int idle_point = editor.Map.CLB_Idle_Point;
    // Both values are set only for the call and put back after it; a held idle point of 0 turns
    // the marking off.
    editor.Idle_Marking = n > 0;
    editor.Map.CLB_Idle_Point = n;
    editor.Method_1(false, inject_range_ms);
    editor.Idle_Marking = marking;
    editor.Map.CLB_Idle_Point = idle_point;
    std::array<int, CLB_Points_Max> proposal = editor.Corrected_Map;
    editor.Corrected_Map.fill(0);

    std::array<double, CLB_Points_Max> slope {};
    slope[0] = 1.0;
    for (int j = 1; j <= last; ++j) {
        const long long dp = P(j) - P(j - 1);
        // Two points at the same petrol time would divide by zero, so their slope counts as 1.
        slope[size_t(j)] = dp == 0 ? 1.0 : std::abs(double(proposal[size_t(j)] - proposal[size_t(j - 1)])) / double(dp);
    }
    int e = n;
    for (int j = last; j >= n; --j)
        if (editor.Correction_Counts[size_t(j)] > 0) {
            e = j;
            break;
        }
    int f = last;
    for (int i = 0; i <= last; ++i)
        if (P(i) >= Tail_Floor) {
            f = i;
            break;
        }
    // The tail starts after the last corrected point, but not before the first point at 12 ms
    // petrol; if no point gets there, f stays last and nothing is extrapolated.
    e = std::max(e, f);
    const long long d = P(last) - P(e);
    // Equal petrol times to the end leave nothing to extrapolate over.
    if (e < b || e == last || d <= 0)
        return proposal;
    double s = slope[size_t(e)];
    // The mean takes in the slope one past e, which exists because e is below last here: for b 2
    // and e 5, slopes 2 to 6 are summed and divided by 5.
    if (e > b) {
        double sum = 0;
        for (int i = b; i <= e + 1; ++i)
            sum += slope[size_t(i)];
        s = sum / double(e - b + 2);
    }
    const long long pe = proposal[size_t(e)];
    const long long v = pe + (long long)std::trunc(s * double(d));
    // With pe 14000, d 4000 and s 1.5, v is 20000; a limit of 18000 lowers s to 1, so the tail
    // ends on the limit.
    if (v > limit)
        s = double(std::llabs(limit - pe)) / double(d);
    if (v < Tail_Floor)
        s = double(std::llabs(Tail_Floor - pe)) / double(d);
    for (int k = e + 1; k <= last; ++k) {
        const double rise = std::trunc(double(P(k) - P(k - 1)) * s);
        proposal[size_t(k)] = int(std::clamp<long long>(proposal[size_t(k - 1)] + (long long)rise,
            std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
    }
    return proposal;
}
