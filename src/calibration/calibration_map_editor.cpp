/*
 * Edits the calibration line by mouse, arrow keys and digits, and proposes corrected gas times
 * from the collected MAP pairs. Mouse and key handlers only set flags such as Dragging,
 * Right_Marking and Key_Selection; the move functions read those flags to decide between hovering,
 * moving a point and marking a hinge. A move in the map view starts from the last accepted gas
 * times, changes the map in place and passes through Gas_Check, which accepts the result or undoes
 * it. The factor view edits gas/petrol ratios and writes them back through Map_From_Factors. Map
 * control gathers deviations, builds a proposal in Corrected_Map and copies it to the map after
 * consent. Node editing is a separate path that moves one point and leaves its neighbours alone.
 */
#include "calibration/calibration_map_editor.h"

#include <algorithm>
#include <cstdlib>

namespace
{

// num / den rounded half away from zero, in whole numbers so that halves are exact.
long long Round_Div(long long num, long long den)
{
    if (den < 0) {
        num = -num;
        den = -den;
    }
    const long long q = (2 * std::llabs(num) + den) / (2 * den);
    return num < 0 ? -q : q;
}

// Quantises a coordinate so that it ends in 00 or 50.
int Quantise(int value)
{
    const int m = std::abs(value % 100);
    return m > 0 ? value + 50 - m : value;
}

constexpr int Gas_Limit = 32000;
constexpr int Factor_Axis_Min = 25000;
constexpr int Tail_Floor = 12000;

} // namespace

Calibration_Map_Editor::Calibration_Map_Editor(Calibration_Map_Class& map, Map_Editor_Options options)
    : Map(map)
    , Options(options)
{
    // Gives the undo in Gas_Check valid petrol times before the first drag has saved any.
    Petrol_Backup = Map.CLB_Petrol_Points;
}

void Calibration_Map_Editor::Set_Firmware(int firmware_version)
{
    Free_Gas_Order = CLB_Free_Gas_Order(firmware_version);
    Idle_Pair = CLB_Idle_Pair_Capability(firmware_version);
}

// At least one pixel each way, since both sizes are divisors when pixels are turned into times.
void Calibration_Map_Editor::Set_Plot_Size(int width, int height)
{
    Plot_Width = std::max(1, width);
    Plot_Height = std::max(1, height);
}

int Calibration_Map_Editor::X_Of_Petrol(int petrol) const
{
    return int((long long)petrol * Plot_Width / Map.CLB_Petrol_Range);
}

// Screen y grows downward, so gas 0 lies at Plot_Height and the full range at 0. With a range of
// 32000 and a height of 400, gas 8000 gives 400 - 100 = 300.
int Calibration_Map_Editor::Y_Of_Gas(int gas) const
{
    return Plot_Height - int((long long)gas * Plot_Height / Map.CLB_Gas_Range);
}

// Inverse of X_Of_Petrol up to truncation: with 25000 us over 500 pixels one pixel stands for 50
// us, so finer differences are lost on the way back.
int Calibration_Map_Editor::Petrol_Of_X(int x) const
{
    return int((long long)x * Map.CLB_Petrol_Range / Plot_Width);
}

int Calibration_Map_Editor::Gas_Of_Y(int y) const
{
    return int((long long)(Plot_Height - y) * Map.CLB_Gas_Range / Plot_Height);
}

// While idle marking is on, the idle point is held, and with Idle_Pair the point before it as
// well. An idle point of 0 means none, so nothing is held.
bool Calibration_Map_Editor::Pickable(int point) const
{
    if (!Idle_Marking || Map.CLB_Idle_Point == 0)
        return true;
    if (point == Map.CLB_Idle_Point)
        return false;
    return !(Idle_Pair && point == Map.CLB_Idle_Point - 1);
}

void Calibration_Map_Editor::Set_Idle_Marking(bool on)
{
    Idle_Marking = on;
    // An idle point that is already set is kept, also across switching off and on. With Idle_Pair
    // the first choice is 2, so that the held pair is points 1 and 2 and point 0 stays free.
    if (on && Map.CLB_Idle_Point == 0)
        Map.CLB_Idle_Point = Idle_Pair ? 2 : 1;
}

// ---- mouse

void Calibration_Map_Editor::Mouse_Down(bool left_button)
{
    Key_Selection = false;
    if (left_button)
        Dragging = true;
    else
        Hinge_Mode = true;
    // Hinge_Mode stays on while a hinge exists, so a left press starts the timer too; that is how
    // a short left click can later be told from a drag and cancel the hinge.
    if (Hinge_Mode)
        Timer_KnikPoint_Running = true;
    // The state at the press is the base from which the following moves are computed.
    Map.Gas_Backup = Map.CLB_Gas_Points;
    Factor_Backup = Factors;
}

void Calibration_Map_Editor::Mouse_Move(int petrol, int gas)
{
    // Movement during the timer is ignored, so a slightly shaky click does not shift the point; a
    // key selection keeps the mouse from taking over.
    if (Key_Selection || Timer_KnikPoint_Running)
        return;
    if (Map.Factor_View)
        Factor_Move_Point(petrol, gas);
    else
        CLB_Move_Point(petrol, gas);
}

void Calibration_Map_Editor::Mouse_Up(int petrol, int gas)
{
    // Only a press shorter than the timer marks the hinge; a long press is a plain release.
    Right_Marking = Timer_KnikPoint_Running;
    // Cleared only after Right_Marking has copied it. Dragging in turn must survive the move call
    // below, because Hinge_Marking uses it to tell a left click from a right one.
    Timer_KnikPoint_Running = false;
    if (Map.Factor_View)
        Factor_Move_Point(petrol, gas);
    else
        CLB_Move_Point(petrol, gas);
    Dragging = false;
    Right_Marking = false;
    Map.Selected_Point = -1;
    Factor_Selected = -1;
    Hinge_Mode = CLB_Break_Point != 0;
    if (Map.Factor_View)
        Factor_Axis_After_Edit();
}

// ---- picking and moving

void Calibration_Map_Editor::Select(int point)
{
    Map.Selected_Point = point;
    Origin_Petrol = Map.CLB_Petrol_Points[std::size_t(point)];
    Origin_Gas = Map.CLB_Gas_Points[std::size_t(point)];
    if (point == 0)
        Cursor = Map_Cursor::Vertical_Resize;
    else if (point < Last())
        Cursor = Map_Cursor::Move_All;
    else
        Cursor = Map.Last_Point_On_Border ? Map_Cursor::Vertical_Split : Map_Cursor::Horizontal_Split;
}

// The pixel tolerance is converted to axis units, so the catch area looks the same at every plot
// size: 5 pixels of 500 on a 25000 us axis are 250 us. The lowest matching index wins, and a held
// point is passed over so that a free one near it can still be found. The values may be gas times
// or factors, since both views use CLB_Gas_Range as their vertical axis.
int Calibration_Map_Editor::Point_At(int petrol, int value, const std::array<int, CLB_Points_Max>& values) const
{
    const int dp = Options.Pick_Tolerance_Pixels * Map.CLB_Petrol_Range / Plot_Width;
    const int dv = Options.Pick_Tolerance_Pixels * Map.CLB_Gas_Range / Plot_Height;
    for (int i = 0; i <= Last(); ++i)
        if (std::abs(Map.CLB_Petrol_Points[std::size_t(i)] - petrol) <= dp
            && std::abs(values[std::size_t(i)] - value) <= dv && Pickable(i))
            return i;
    return -1;
}

void Calibration_Map_Editor::Pick(int petrol, int gas)
{
    if (const int i = Point_At(petrol, gas, Map.CLB_Gas_Points); i >= 0) {
        Select(i);
        return;
    }
    Map.Selected_Point = -1;
    Cursor = Map_Cursor::Default;
}

// Without a drag and a selection this is hovering: it looks for a point under the position and
// sets the cursor. Marking comes last because it needs the selection and then clears it.
void Calibration_Map_Editor::CLB_Move_Point(int petrol, int gas)
{
    if (Dragging && Map.Selected_Point >= 0)
        Move_Selected(petrol, gas);
    else
        Pick(petrol, gas);
    if (Right_Marking && Map.Selected_Point >= 0)
        Hinge_Marking(Map.Selected_Point);
}

// The later of idle point and hinge, 0 when there is neither. With idle point 2, hinge 5 gives 5
// and no hinge gives 2. Points up to the anchor stay put when the last point moves.
int Calibration_Map_Editor::Anchor_Idle_Or_Hinge() const
{
    return Idle_Marking && Map.CLB_Idle_Point >= CLB_Break_Point ? Map.CLB_Idle_Point : CLB_Break_Point;
}

// Point 0, the inner points and the last point each follow their own rule. An inner point moves
// alone, the last point scales the points behind its anchor, and point 0 shifts the line or scales
// the points before its anchor.
void Calibration_Map_Editor::Move_Selected(int a, int b)
{
    auto& petrol = Map.CLB_Petrol_Points;
    auto& gas = Map.CLB_Gas_Points;
    const int L = Last();
    const int s = Map.Selected_Point;
    const int PR = Map.CLB_Petrol_Range;
    const int GR = Map.CLB_Gas_Range;
    if (a < 0 || b < 0 || s > L)
        return;
    // Each move is computed from the last accepted gas times. Petrol times and corner state are
    // saved before anything changes, because Gas_Check restores all three together.
    gas = Map.Gas_Backup;
    Petrol_Backup = petrol;
    Border_Backup = Map.Last_Point_On_Border;
    if (a > PR || b > GR) {
        // Beyond the axes only the last point follows: past the right end it runs down the right
        // border by the overshoot, past the top it turns onto the top border.
        if (s != L)
            return;
        const int k = Anchor_Idle_Or_Hinge();
        if (Map.Last_Point_On_Border && a > PR) {
            Rescale_Gas(L, std::max(0, GR - (a - PR)), k, k + 1, L);
            Gas_Check();
        } else {
            Turn_Corner(a, k);
        }
        return;
    }
    a = Quantise(a);
    b = Quantise(b);
    const auto P = [&](int i) { return petrol[std::size_t(i)]; };
    const auto G = [&](int i) { return gas[std::size_t(i)]; };

    if (s > 0 && s < L) {
        // An inner point must stay at least 1 us away from both neighbours in petrol time, and in
        // gas time too unless Free_Gas_Order is set. A refused move leaves the last accepted line.
        if (a < P(s - 1) + 1 || a > P(s + 1) - 1)
            return;
        if (!Free_Gas_Order && (b < G(s - 1) + 1 || b > G(s + 1) - 1))
            return;
        petrol[std::size_t(s)] = a;
        gas[std::size_t(s)] = b;
        Gas_Check();
    } else if (s == L) {
        const int u = std::max(CLB_Break_Point, Idle_Marking ? Map.CLB_Idle_Point : 0);
        // On the right border the last point changes its gas time and turns the corner on reaching
        // the top. On the top border it changes its petrol time, which must stay above 10000 us
        // and more than 100 us past the anchor.
        if (Map.Last_Point_On_Border) {
            if (b < GR) {
                Rescale_Gas(L, b, u, u + 1, L);
                Gas_Check();
            } else {
                Turn_Corner(a, u);
            }
        } else if (a > 10000 && a > P(u) + 100) {
            Turn_Corner(a, u);
        }
    } else {
        // With Idle_Pair the point before the idle point is held too, so it becomes the anchor.
        // The clamp catches an idle point of 0, which would give -1.
        int o = Idle_Marking ? (Idle_Pair ? Map.CLB_Idle_Point - 1 : Map.CLB_Idle_Point) : CLB_Break_Point;
        o = std::clamp(o, 0, L);
        const int v = b - G(0);
        // Moves the last point along the top border; refused when it would pass its neighbour or the axis.
        const auto along_top = [&](int target) {
            if (target <= P(L - 1) || target > PR)
                return false;
            petrol[std::size_t(L)] = target;
            return true;
        };
        // This asks whether the last point stays below the top if the whole line moves by v.
        // Example: gas 31000 and v = 600 stay below 32000, v = 1000 does not.
        if (G(L) + v < GR) {
            if (Map.Last_Point_On_Border && o == 0) {
                for (int i = 0; i <= L; ++i)
                    gas[std::size_t(i)] += v;
            } else if (o == 0) {
                // The last point is on the top border and cannot go down with the line, so it
                // moves along the border by the same amount: v = -200 takes it from 20000 to
                // 20200. The other points are then scaled between point 0 and the last point.
                if (!along_top(P(L) - v))
                    return;
                Rescale_Gas(0, b, L, 0, L - 1);
            } else {
                Rescale_Gas(0, b, o, 0, o - 1);
            }
            Gas_Check();
        } else if (Map.Last_Point_On_Border) {
            // The last point would pass the top, so it turns onto the top border at the right end
            // and the points behind the anchor are stretched to fit.
            Turn_Corner(PR, o);
        } else {
            // Raising point 0 pulls the last point left along the top border, but not to 10000 us
            // or below; at that bound nothing moves.
            if (o == 0 && P(L) - v > 10000) {
                if (!along_top(P(L) - v))
                    return;
                Rescale_Gas(0, b, L, 0, L - 1);
            } else if (o > 0) {
                Rescale_Gas(0, b, o, 0, o - 1);
            }
            Gas_Check();
        }
    }
}

// Scales the distances from the anchor so that the moved point lands on the target. With the
// anchor at 4000 and the moved point going from 20000 to 24000, a point at 12000 lies 8000 away,
// gets 8000 x 20000 / 16000 = 10000 and ends at 14000.
void Calibration_Map_Editor::Rescale_Gas(int moved, int target, int anchor, int first, int last)
{
    auto& gas = Map.CLB_Gas_Points;
    const long long gk = gas[std::size_t(anchor)];
    // Both values are read before the loop, since the loop may overwrite the moved point itself.
    // If anchor and moved point are level there is no ratio, and the line stays as it is.
    const long long den = gk - gas[std::size_t(moved)];
    if (den == 0)
        return;
    for (int i = first; i <= last; ++i) {
        const long long g = gk - Round_Div((gk - target) * (gk - gas[std::size_t(i)]), den);
        // An inner point clamped to the top of the axis is then rejected by Gas_Check, which
        // undoes the whole move.
        gas[std::size_t(i)] = int(std::clamp<long long>(g, 0, Map.CLB_Gas_Range));
    }
}

// The same scaling along the petrol axis for the points behind the anchor. With the anchor at 5000
// and the last point going from 25000 to 20000, a point at 15000 moves to 5000 + 10000 x 15000 /
// 20000 = 12500.
void Calibration_Map_Editor::Rescale_Petrol(int anchor, int target)
{
    auto& petrol = Map.CLB_Petrol_Points;
    const int L = Last();
    const long long pk = petrol[std::size_t(anchor)];
    const long long den = pk - petrol[std::size_t(L)];
    if (den == 0)
        return;
    for (int i = anchor + 1; i <= L; ++i)
        petrol[std::size_t(i)] = int(pk + (petrol[std::size_t(i)] - pk) * (pk - target) / den);
    petrol[std::size_t(L)] = target;
}

// Moves the last point between the right and the top border or along the top. Its callers have
// saved the petrol times and the border flag, which Gas_Check needs for the undo at the end.
void Calibration_Map_Editor::Turn_Corner(int a, int k)
{
    const int L = Last();
    const int PR = Map.CLB_Petrol_Range;
    const int GR = Map.CLB_Gas_Range;
    if (Map.Last_Point_On_Border) {
        Map.Last_Point_On_Border = false;
        Cursor = Map_Cursor::Horizontal_Split;
        Rescale_Gas(L, GR, k, k + 1, L);
    } else if (a < PR) {
        if (a < 10000)
            return;
        // A last point that is not yet at the top is first lifted there with its petrol time
        // unchanged; the slide along the border follows on a later move.
        if (Map.CLB_Gas_Points[std::size_t(L)] == GR)
            Rescale_Petrol(k, a);
        else
            Rescale_Gas(L, GR, k, k + 1, L);
    } else {
        // Back to the right border: the petrol times are stretched to the full axis, and the
        // overshoot becomes the drop. On axes of 25000 and 32000, a = 25050 gives petrol 25000 and
        // gas 31950.
        Map.Last_Point_On_Border = true;
        Cursor = Map_Cursor::Vertical_Split;
        Rescale_Petrol(k, PR);
        Rescale_Gas(L, GR - (a - PR), k, k + 1, L);
    }
    Gas_Check();
}

// Ends a move. Gas times may not be negative, and the last point alone may touch the top of the
// axis. A good line becomes the new backup, so the next move builds on it.
void Calibration_Map_Editor::Gas_Check()
{
    const int L = Last();
    bool bad = false;
    for (int i = 0; i <= L; ++i) {
        const int g = Map.CLB_Gas_Points[std::size_t(i)];
        if (g < 0 || (i < L && g >= Map.CLB_Gas_Range))
            bad = true;
    }
    if (bad) {
        // Undone completely: the petrol times and the corner too, so the map keeps its shape.
        Map.CLB_Gas_Points = Map.Gas_Backup;
        Map.CLB_Petrol_Points = Petrol_Backup;
        Map.Last_Point_On_Border = Border_Backup;
    } else {
        Map.Gas_Backup = Map.CLB_Gas_Points;
    }
}

// ---- keys

void Calibration_Map_Editor::Hinge_Marking(int point)
{
    bool cancelled = false;
    if (point > 0 && point < Last()) {
        if (point == CLB_Break_Point && Dragging)
            cancelled = true;
        else if (!Dragging)
            CLB_Break_Point = point;
    }
    if (cancelled)
        CLB_Break_Point = 0;
    Hinge_Mode = CLB_Break_Point != 0;
    Map.Selected_Point = -1;
    Factor_Selected = -1;
    Dragging = false;
    Right_Marking = false;
    Key_Selection = false;
}

void Calibration_Map_Editor::CLB_Key_Select_Point(int point)
{
    Key_Select(point, false);
}

// Shared by both views. Choosing the selected point again releases it, except while marking, where
// the same point must still reach Hinge_Marking. Backups are taken here because a key selection
// has no mouse press to take them.
void Calibration_Map_Editor::Key_Select(int point, bool factor)
{
    if (point < 0 || point > Last())
        return;
    int& selected = factor ? Factor_Selected : Map.Selected_Point;
    if (point == selected && !Right_Marking) {
        selected = -1;
        Key_Selection = false;
        Dragging = false;
        return;
    }
    if (!Pickable(point))
        return;
    Key_Selection = !Right_Marking;
    if (factor) {
        Factor_Backup = Factors;
        Factor_Selected = point;
        Factor_Origin_Petrol = Map.CLB_Petrol_Points[std::size_t(point)];
        Factor_Origin = Factors[std::size_t(point)];
    } else {
        Map.Gas_Backup = Map.CLB_Gas_Points;
        Select(point);
    }
    if (Right_Marking)
        Hinge_Marking(point);
}

bool Calibration_Map_Editor::CLB_Key_Move_Point(Map_Arrow arrow)
{
    const int s = Map.Selected_Point;
    if (!Key_Selection || s < 0)
        return false;
    const int PR = Map.CLB_Petrol_Range;
    const int GR = Map.CLB_Gas_Range;
    int a = Map.CLB_Petrol_Points[std::size_t(s)];
    int b = Map.CLB_Gas_Points[std::size_t(s)];
    const bool back = arrow == Map_Arrow::Left || arrow == Map_Arrow::Up;
    // The last point may step one beyond its border: that step turns the corner.
    if (s == Last() && Map.Last_Point_On_Border) {
        a = PR;
        b = std::clamp(b + (back ? 50 : -50), 0, GR + 50);
    } else if (s == Last()) {
        b = GR;
        a = std::clamp(a + (back ? -50 : 50), 0, PR + 50);
    } else {
        a += arrow == Map_Arrow::Left ? -50 : arrow == Map_Arrow::Right ? 50 : 0;
        b += arrow == Map_Arrow::Up ? 50 : arrow == Map_Arrow::Down ? -50 : 0;
        a = std::clamp(a, 0, PR);
        b = std::clamp(b, 0, GR);
    }
    // Dragging is set just for this call; without it CLB_Move_Point would hover and pick a point
    // instead of moving the selected one. The result is true even when the move itself is refused.
    Dragging = true;
    CLB_Move_Point(a, b);
    Dragging = false;
    // The key selection stays on the point after the move.
    if (Map.Selected_Point < 0 && s >= 0 && Key_Selection)
        Map.Selected_Point = s;
    return true;
}

void Calibration_Map_Editor::Key_Digit(int point, bool point_editor)
{
    // Dragging plus Right_Marking imitates a short left click, which cancels a hinge. With P held,
    // Right_Marking without Dragging imitates a right click, which sets one. The arming lasts for
    // one digit.
    if (Left_Click_Armed) {
        // O: the digit is a short left click on the point.
        Left_Click_Armed = false;
        Dragging = true;
        Right_Marking = true;
    } else if (P_Held) {
        Dragging = false;
        Right_Marking = true;
        Hinge_Mode = true;
    }
    if (Map.Factor_View && !point_editor)
        Factor_Key_Select_Point(point);
    else
        CLB_Key_Select_Point(point);
    if (Right_Marking) {
        // A digit that was not a point to mark ends the marking all the same.
        Right_Marking = false;
        Dragging = false;
    }
}

void Calibration_Map_Editor::Key_Arrow(Map_Arrow arrow)
{
    if (Map.Factor_View)
        Factor_Key_Move_Point(arrow);
    else
        CLB_Key_Move_Point(arrow);
}

// Drops selection and drag but keeps the hinge, the idle marking and the state of P.
void Calibration_Map_Editor::Key_Release()
{
    Map.Selected_Point = -1;
    Factor_Selected = -1;
    Key_Selection = false;
    Dragging = false;
    Right_Marking = false;
    Left_Click_Armed = false;
    Cursor = Map_Cursor::Default;
}

void Calibration_Map_Editor::Key_Arm_Left_Click()
{
    // A left click can do nothing but cancel a hinge, so without a hinge there is nothing to arm.
    Left_Click_Armed = CLB_Break_Point != 0;
}

void Calibration_Map_Editor::Key_Hold_P(bool held)
{
    P_Held = held;
}

// ---- factor view

void Calibration_Map_Editor::Compute_Factors()
{
    int top = 0;
    for (int i = 0; i <= Last(); ++i) {
        const long long p = Map.CLB_Petrol_Points[std::size_t(i)];
        Factors[std::size_t(i)] = p == 0 ? 0 : int(Map.CLB_Gas_Points[std::size_t(i)] * 10000LL / p);
        top = std::max(top, Factors[std::size_t(i)]);
    }
    // The true factors are kept before point 0 takes over the factor of point 1 for display. The
    // shown values are kept as well, so that Map_From_Factors can tell which points were changed.
    Own_Factors = Factors;
    if (Last() >= 1)
        Factors[0] = Factors[1];
    Shown_Factors = Factors;
    Shown_Petrol = Map.CLB_Petrol_Points;
}

void Calibration_Map_Editor::Map_From_Factors()
{
    for (int i = 0; i <= Last(); ++i) {
        const std::size_t k = std::size_t(i);
        const long long p = Map.CLB_Petrol_Points[k];
        int& f = Factors[k];
        int& g = Map.CLB_Gas_Points[k];
        // Only a point the fitter moved in the view is rebuilt; any other keeps its exact gas time.
        if (p == 0 || (f == Shown_Factors[k] && p == Shown_Petrol[k])) {
            g = std::min(g, Gas_Limit);
            continue;
        }
        // Point 0 shows point 1's factor: it moves by the change of the shown factor from its own.
        long long factor = Own_Factors[k] + (f - Shown_Factors[k]);
        long long gas = std::max(0LL, p * factor / 10000);
        // A capped gas time also brings the factor back, so view and map agree: petrol 20000 x
        // 17000 gives 34000, capped to 32000, and the factor becomes 16000. Point 0 keeps its
        // shown factor because that one is borrowed from point 1.
        if (gas > Gas_Limit) {
            gas = Gas_Limit;
            factor = Gas_Limit * 10000LL / p;
            if (i != 0)
                f = int(factor);
        }
        g = int(gas);
        // The new values become the reference, so that the next call sees only later changes.
        Own_Factors[k] = int(factor);
        Shown_Factors[k] = f;
        Shown_Petrol[k] = int(p);
    }
    Map.Gas_Backup = Map.CLB_Gas_Points;
}

// In the factor view CLB_Gas_Range holds the factor range, which lets picking and drawing work
// unchanged. A range of 25000 gives a step of 2000.
void Calibration_Map_Editor::Set_Factor_Axis(int range)
{
    Map.CLB_Gas_Range = range;
    Factor_Step = range * 2 / 25;
}

// Adds 2000 above the highest factor once it passes 25000, so 26000 gives a range of 28000. The
// result tells whether the axis changed.
bool Calibration_Map_Editor::Factor_Axis_While_Drawing()
{
    int top = 0;
    for (int i = 0; i <= Last(); ++i)
        top = std::max(top, Factors[std::size_t(i)]);
    const int range = top <= Factor_Axis_Min ? Factor_Axis_Min : top + 2000;
    if (range == Map.CLB_Gas_Range)
        return false;
    Set_Factor_Axis(range);
    return true;
}

// Leaves a smaller margin than while drawing: 26000 gives 27000.
void Calibration_Map_Editor::Factor_Axis_After_Edit()
{
    int top = 0;
    for (int i = 1; i <= Last(); ++i)
        top = std::max(top, Factors[std::size_t(i)]);
    Set_Factor_Axis(top <= Factor_Axis_Min ? Factor_Axis_Min : top + 1000);
}

// Carries the selected point across in both directions. Switching off does nothing unless the view
// was on, because the factors could then belong to an older map and would overwrite gas times.
void Calibration_Map_Editor::CLB_Switch_Diagram(bool on)
{
    if (on) {
        Map.Set_Factor_View(true);
        Compute_Factors();
        Factor_Selected = Map.Selected_Point;
        Factor_Axis_While_Drawing();
        Factor_Backup = Factors;
    } else if (Map.Factor_View) {
        Map.Set_Factor_View(false);
        Map_From_Factors();
        Map.Selected_Point = Factor_Selected;
    }
}

// Scales the distances from the anchor, as Rescale_Gas does. On a flat line there is no distance
// to scale, so each level point gets an offset in proportion to its petrol time. A target of 0 is
// refused there because it is the divisor. A result outside the axis is dropped and the point
// keeps its factor.
void Calibration_Map_Editor::Rescale_Factors(int moved, int target, int anchor, int first, int last)
{
    const double fk = Factors[std::size_t(anchor)];
    const double fm = Factors[std::size_t(moved)];
    const bool flat = fk == fm;
    if (flat && target == 0)
        return;
    const double r = flat ? (fk - target) / target : (fk - target) / (fk - fm);
    for (int i = first; i <= last; ++i) {
        const double fi = Factors[std::size_t(i)];
        long long f;
        if (flat && fi == fk)
            f = (long long)(r * Map.CLB_Petrol_Points[std::size_t(i)] / (Map.CLB_Petrol_Range / 1000) + fk);
        else
            f = (long long)fk - std::llround(r * (fk - fi));
        if (f >= 0 && f <= Map.CLB_Gas_Range)
            Factors[std::size_t(i)] = int(f);
    }
}

void Calibration_Map_Editor::Factor_Move_Point(int a, int v)
{
    const int L = Last();
    if (!(Dragging && Factor_Selected >= 0)) {
        Factor_Selected = Point_At(a, v, Factors);
        Cursor = Map_Cursor::Default;
        if (const int i = Factor_Selected; i >= 0) {
            Factor_Origin_Petrol = Map.CLB_Petrol_Points[std::size_t(i)];
            Factor_Origin = Factors[std::size_t(i)];
            // In the factor view the last point always moves up and down.
            Cursor = i == 0 ? Map_Cursor::Vertical_Resize : i < L ? Map_Cursor::Move_All : Map_Cursor::Vertical_Split;
        }
        if (Right_Marking && Factor_Selected >= 0)
            Hinge_Marking(Factor_Selected);
        return;
    }
    if (a < 0 || a > Map.CLB_Petrol_Range || v < 0 || v > Map.CLB_Gas_Range)
        return;
    // Toward the drag origin in whole steps of 50.
    const auto toward = [](int& origin, int value) {
        if (value >= origin + 50)
            origin += (value - origin) / 50 * 50;
        else if (value <= origin - 50)
            origin -= (origin - value) / 50 * 50;
        return origin;
    };
    a = toward(Factor_Origin_Petrol, a);
    v = toward(Factor_Origin, v);
    Factors = Factor_Backup;
    const int s = Factor_Selected;
    // The ends are taken as lowest and highest factor; with Free_Gas_Order any point may be the
    // extreme, so all are searched.
    int low = Factors[0], high = Factors[std::size_t(L)];
    if (Free_Gas_Order) {
        low = *std::min_element(Factors.begin(), Factors.begin() + L + 1);
        high = *std::max_element(Factors.begin(), Factors.begin() + L + 1);
    }
    const auto P = [&](int i) { return Map.CLB_Petrol_Points[std::size_t(i)]; };
    const auto F = [&](int i) { return Factors[std::size_t(i)]; };
    if (s == L) {
        const int k = Anchor_Idle_Or_Hinge();
        Rescale_Factors(L, v, k, k + 1, L);
    } else if (s > 0) {
        if (a < P(s - 1) + 1 || a > P(s + 1) - 1)
            return;
        if (!Free_Gas_Order && (v < F(s - 1) + 1 || v > F(s + 1) - 1))
            return;
        Factors[std::size_t(s)] = v;
        Map.CLB_Petrol_Points[std::size_t(s)] = a;
    } else {
        const int d = v - F(0);
        // A shift that would push the lowest or highest factor off the axis is refused as a whole.
        if (high + d > Map.CLB_Gas_Range || low + d < 0)
            return;
        if (CLB_Break_Point == 0 && !Idle_Marking) {
            for (int i = 0; i <= L; ++i)
                Factors[std::size_t(i)] += d;
        } else {
            // Picks the anchor up to which the line turns with point 0. With idle point 3, hinge 5
            // gives 3 and hinge 2 gives 2; without a hinge it is 3, or 2 with Idle_Pair.
            int k = CLB_Break_Point;
            if (Idle_Marking) {
                if (CLB_Break_Point >= Map.CLB_Idle_Point && CLB_Break_Point != 0)
                    k = Map.CLB_Idle_Point;
                else if (CLB_Break_Point == 0)
                    k = Idle_Pair ? Map.CLB_Idle_Point - 1 : Map.CLB_Idle_Point;
            }
            if (k > 0)
                Rescale_Factors(0, v, k, 0, k - 1);
        }
    }
    Factor_Backup = Factors;
    Map_From_Factors();
}

void Calibration_Map_Editor::Factor_Key_Select_Point(int point)
{
    Key_Select(point, true);
}

bool Calibration_Map_Editor::Factor_Key_Move_Point(Map_Arrow arrow)
{
    const int s = Factor_Selected;
    if (!Key_Selection || s < 0)
        return false;
    int a = Map.CLB_Petrol_Points[std::size_t(s)];
    int v = Factors[std::size_t(s)];
    a += arrow == Map_Arrow::Left ? -50 : arrow == Map_Arrow::Right ? 50 : 0;
    v += arrow == Map_Arrow::Up ? 100 : arrow == Map_Arrow::Down ? -100 : 0;
    // The origins are reset to the point's present place, so that a step of 50 or 100 is taken in
    // full and no remainder of an earlier drag counts.
    Factor_Origin_Petrol = Map.CLB_Petrol_Points[std::size_t(s)];
    Factor_Origin = Factors[std::size_t(s)];
    Dragging = true;
    Factor_Move_Point(std::clamp(a, 0, Map.CLB_Petrol_Range), std::clamp(v, 0, Map.CLB_Gas_Range));
    Dragging = false;
    return true;
}

// ---- map control

bool Calibration_Map_Editor::Corrected_Present() const
{
    return std::any_of(Corrected_Map.begin(), Corrected_Map.end(), [](int g) { return g != 0; });
}

// Spreads each deviation between gas and petrol time over both ends of the segment that holds the
// petrol time. The result is a message key, empty when at least one deviation was counted.
// Method_1 and Method_2 work from the sums and counts left here.
QString Calibration_Map_Editor::Collect_Corrections()
{
    const int L = Last();
    Correction_Sums.fill(0);
    Correction_Counts.fill(0);
    const auto P = [&](int i) { return Map.CLB_Petrol_Points[std::size_t(i)]; };
    bool any_pair = false;
    bool deviated = false;
    bool counted = false;
    for (int bin = 0; bin < Map.CLB_MAP_Count; ++bin) {
        const int gas_value = Map.CLB_MAP_Gas[std::size_t(bin)];
        const int petrol_value = Map.CLB_MAP_Petrol[std::size_t(bin)];
        if (gas_value == 0 || petrol_value == 0)
            continue;
        any_pair = true;
        // The bins hold tenths of the map's resolution, so 500 means 5000 us. A deviation of up to
        // 1000 us is tolerated.
        int g = gas_value * 10;
        const int p = petrol_value * 10;
        if (std::abs(p - g) <= 1000)
            continue;
        deviated = true;
        int q = L;
        for (int i = 0; i <= L; ++i)
            if (P(i) >= p) {
                q = i;
                break;
            }
        // Point 0 has no segment before it, so a petrol time at or below it counts for the first
        // segment.
        q = std::max(q, 1);
        // The gas time is limited to the same segment and the tolerance is tested again. With
        // points at 4000 and 7000 and petrol 5000, gas 6200 adds 1200 to both, while gas 7500 is
        // cut to 7000 and adds 2000.
        if (!(P(q - 1) < g && g < P(q))) {
            g = g > P(q - 1) ? P(q) : P(q - 1);
            if (std::abs(p - g) <= 1000)
                continue;
        }
        Correction_Sums[std::size_t(q - 1)] += g - p;
        Correction_Sums[std::size_t(q)] += g - p;
        ++Correction_Counts[std::size_t(q - 1)];
        ++Correction_Counts[std::size_t(q)];
        counted = true;
    }
    if (!any_pair)
        return QStringLiteral("Error_MAP_Ctrl_No_Pair");
    if (!counted)
        return deviated ? QStringLiteral("Error_MAP_Ctrl_No_Pair") : QStringLiteral("Error_MAP_Ctrl_No_Calc");
    return {};
}

// Adds the average deviation of each point to its gas time and, if asked, continues the line
// behind the measured part. Points up to the marked idle point stay as they are.
void Calibration_Map_Editor::Method_1(bool extrapolate, int inject_range_ms)
{
    const int L = Last();
    const int n = Idle_Marking ? std::clamp(Map.CLB_Idle_Point, 0, L) : 0;
    const long long limit = inject_range_ms * 1000LL;
    auto& corr = Corrected_Map;
    const auto P = [&](int i) { return (long long)Map.CLB_Petrol_Points[std::size_t(i)]; };
    for (int j = n + 1; j <= L; ++j) {
        const int count = Correction_Counts[std::size_t(j)];
        if (count == 0)
            continue;
        const int average = Correction_Sums[std::size_t(j)] / count;
        // The sum is replaced by its average while the count stays, so another run needs sums
        // freshly collected.
        Correction_Sums[std::size_t(j)] = average;
        const long long c = corr[std::size_t(j)] + (long long)average;
        corr[std::size_t(j)] = c >= limit ? int(limit) : c < Map.CLB_Gas_Points[0] ? corr[0] : int(c);
    }
    if (!extrapolate)
        return;
    std::array<double, CLB_Points_Max> cs {};
    cs[0] = 1.0;
    for (int i = 1; i <= L; ++i) {
        const long long dp = P(i) - P(i - 1);
        cs[std::size_t(i)]
            = dp == 0 ? 1.0 : std::abs(double(corr[std::size_t(i)] - corr[std::size_t(i - 1)])) / double(dp);
    }
    int e = n;
    for (int j = n + 1; j <= L; ++j)
        if (Correction_Counts[std::size_t(j)] > 0)
            e = j;
    int f = L;
    for (int i = 0; i <= L; ++i)
        if (P(i) >= Tail_Floor) {
            f = i;
            break;
        }
    // The tail starts behind the last corrected point, but not before the first point at 12000 us
    // petrol time or later. If that is the last point, there is no tail to compute.
    e = std::max(e, f);
    const long long span = P(L) - P(e);
    if (e < n + 1 || span <= 0)
        return;
    double g = cs[std::size_t(e)];
    // The tail follows the mean slope from the first point after the idle point up to one segment
    // beyond e; when e is that first point, its own slope serves.
    if (e != n + 1) {
        double sum = 0;
        int terms = 0;
        for (int i = n + 1; i <= std::min(e + 1, L); ++i, ++terms)
            sum += cs[std::size_t(i)];
        g = sum / terms;
    }
    const long long ce = corr[std::size_t(e)];
    const long long projected = ce + (long long)(g * double(span));
    // A tail bent onto a bound ends exactly on it: the rise is taken in whole numbers from point e.
    long long end = -1;
    if (limit < projected)
        end = limit;
    else if (projected < Tail_Floor)
        end = Tail_Floor;
    for (int i = e + 1; i <= L; ++i) {
        // Example: point e at petrol 12000 and gas 14000, last petrol time 20000, end 20000. A
        // point at 16000 gets 14000 + 4000 x 6000 / 8000 = 17000. Multiplying before dividing
        // makes the last point hit the bound exactly.
        if (end >= 0)
            corr[std::size_t(i)] = int(ce + (P(i) - P(e)) * std::llabs(end - ce) / span * (end >= ce ? 1 : -1));
        else
            corr[std::size_t(i)] = corr[std::size_t(i - 1)] + int(double(P(i) - P(i - 1)) * g);
    }
}

// Applies one mean deviation to the whole line, as a stretch about the idle point or point 0. With
// a mean of 1000 and a last gas time of 20000 the ratio is 1.05, so above a base of 4000 a point
// at 12000 becomes 12400. No point falls below the base.
void Calibration_Map_Editor::Method_2()
{
    const int L = Last();
    const int n = Idle_Marking ? std::clamp(Map.CLB_Idle_Point, 0, L) : 0;
    long long sums = 0;
    long long counts = 0;
    for (int i = n; i <= L; ++i) {
        sums += Correction_Sums[std::size_t(i)];
        counts += Correction_Counts[std::size_t(i)];
    }
    const long long b = Corrected_Map[std::size_t(L)];
    // Both values are divisors: without counts there is no mean, and a last gas time of 0 gives no
    // ratio.
    if (counts == 0 || b == 0)
        return;
    const long long a = sums / counts;
    const long long cn = Corrected_Map[std::size_t(n)];
    for (int i = n; i <= L; ++i) {
        const double scaled = double(Corrected_Map[std::size_t(i)] - cn) * double(a + b) / double(b);
        Corrected_Map[std::size_t(i)] = int(std::max(cn, cn + (long long)(scaled + 0.5)));
    }
}

// Asks before computing and again before taking over the proposal; until the second consent the
// map is untouched. With method1 set, method2 merely switches on the extrapolation. Corrected_Map
// is zero again on every way out.
bool Calibration_Map_Editor::CLB_Map_Control(
    Map_Control_Questions& questions, bool method1, bool method2, int inject_range_ms)
{
    Corrected_Map.fill(0);
    const QString warning = Collect_Corrections();
    if (!warning.isEmpty()) {
        questions.Warning(warning);
        return false;
    }
    if (!questions.Ask(QStringLiteral("Error_MAP_Ctrl")))
        return false;
    for (int i = 0; i <= Last(); ++i)
        Corrected_Map[std::size_t(i)] = Map.CLB_Gas_Points[std::size_t(i)];
    if (method1)
        Method_1(method2, inject_range_ms);
    else if (method2)
        Method_2();
    questions.Show_Proposal();
    bool accepted = false;
    if (questions.Ask(QStringLiteral("Error_MAP_Ctrl_Transmit"))) {
        for (int i = 0; i <= Last(); ++i)
            Map.CLB_Gas_Points[std::size_t(i)] = Corrected_Map[std::size_t(i)];
        Map.Gas_Backup = Map.CLB_Gas_Points;
        // The factors come from the gas times just replaced, so the view has to be computed anew.
        if (Map.Factor_View)
            Compute_Factors();
        accepted = true;
    }
    Corrected_Map.fill(0);
    return accepted;
}

// ---- Sorvik's node editing

namespace
{
constexpr int Node_Step = 50;
constexpr int Max_Step_Repeat = 20;
constexpr double Vertical_Segment_Factor = 1.875;
} // namespace

// Unlike a drag, this moves a request into the permitted range instead of refusing it. With
// neighbours at petrol 4000 and 6000 a request of 6200 becomes 5950. The result is false when
// nothing changed.
bool Calibration_Map_Editor::CLB_Move_Node(int petrol, int gas)
{
    const int s = Map.Selected_Point;
    const int L = Last();
    if (s < 0 || s > L)
        return false;
    auto& P = Map.CLB_Petrol_Points;
    auto& G = Map.CLB_Gas_Points;
    const std::size_t k = std::size_t(s);
    // Clamped between the limits, or left where it is when the neighbours leave no room.
    const auto limit
        = [](int value, int low, int high, int kept) { return low > high ? kept : std::clamp(value, low, high); };
    int a = std::clamp(Quantise(petrol), 0, Map.CLB_Petrol_Range);
    int b = std::clamp(Quantise(gas), 0, Map.CLB_Gas_Range);
    if (s == 0) {
        a = 0;
    } else {
        const int high = s < L ? P[k + 1] - Node_Step : Map.CLB_Petrol_Range;
        a = limit(a, P[k - 1] + Node_Step, high, P[k]);
    }
    // Only the last point may reach the top of the gas axis.
    if (s < L)
        b = std::min(b, Map.CLB_Gas_Range - Node_Step);
    if (!Free_Gas_Order) {
        const int low = s > 0 ? G[k - 1] + Node_Step : 0;
        const int high = s < L ? G[k + 1] - Node_Step : Map.CLB_Gas_Range;
        b = limit(b, low, high, G[k]);
    }
    if (a == P[k] && b == G[k])
        return false;
    P[k] = a;
    G[k] = b;
    if (s == L)
        Map.Last_Point_On_Border = a >= Map.CLB_Petrol_Range;
    // Without this a later map move, which starts from the backup, could bring back the old gas
    // time.
    Map.Gas_Backup = G;
    return true;
}

bool Calibration_Map_Editor::CLB_Step_Node(Map_Arrow arrow)
{
    const int s = Map.Selected_Point;
    if (!Step_Permission || s < 0 || s > Last())
        return false;
    // Presses that follow before the timer expires take growing steps: 50 us, then 100, then 150,
    // up to 1000. Step_Timer_Expired sets the count back to 1.
    if (Step_Timer_Running)
        Step_Repeat = std::min(Step_Repeat + 1, Max_Step_Repeat);
    Step_Timer_Running = true;
    const int step = Node_Step * Step_Repeat;
    int petrol = Map.CLB_Petrol_Points[std::size_t(s)];
    int gas = Map.CLB_Gas_Points[std::size_t(s)];
    switch (arrow) {
    case Map_Arrow::Left:
        petrol -= step;
        break;
    case Map_Arrow::Right:
        petrol += step;
        break;
    case Map_Arrow::Up:
        gas += step;
        break;
    case Map_Arrow::Down:
        gas -= step;
        break;
    }
    return CLB_Move_Node(petrol, gas);
}

void Calibration_Map_Editor::Step_Timer_Expired()
{
    Step_Timer_Running = false;
    Step_Repeat = 1;
}

// The slope is the absolute gas difference over the petrol difference, so a falling segment counts
// as positive: 2400 over 2000 gives 1.2. A segment without petrol difference keeps slope 0 and
// gets its own factor instead of a division by zero.
void Calibration_Map_Editor::CLB_Compute_Slopes()
{
    Map.CLB_Slopes.fill(0.0);
    Slope_Factors.fill(1.0);
    Map.CLB_Slopes[0] = 1.0;
    for (int i = 1; i <= Last(); ++i) {
        const std::size_t k = std::size_t(i);
        const long long dp = (long long)Map.CLB_Petrol_Points[k] - Map.CLB_Petrol_Points[k - 1];
        if (dp == 0) {
            Slope_Factors[k] = Vertical_Segment_Factor;
            continue;
        }
        Map.CLB_Slopes[k] = std::abs(double(Map.CLB_Gas_Points[k] - Map.CLB_Gas_Points[k - 1])) / double(dp);
    }
}

// Builds the extrapolated curve from the sums and counts already present and gathers none itself.
// The result stays in Corrected_Map and the map is not changed.
void Calibration_Map_Editor::CLB_Corrected_Curve(int inject_range_ms)
{
    Corrected_Map = Map.CLB_Gas_Points;
    Method_1(true, inject_range_ms);
}
