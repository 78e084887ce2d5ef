/*
 * Runs a calibration or an injector adjustment as a small program of number words, stepped by
 * ACB_Tick. Start saves the map and loads a program; ticks count the current wait down, and at its
 * end ACB_Run_Steps executes words until one asks for the next wait. Action words switch fuel,
 * send maps and open or close sampling, while Add_Sample fills the petrol and gas sums in between.
 * Condition words compare the averages, correct the map and choose the branch. Stopping swaps in a
 * stop program, so Run_Flag stays set until word 99 or 149, or Abandon, clears it.
 */
#include "calibration/autocal_engine.h"

#include "config/settings.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace
{

// Idle_Reshape tries the wide spacing between curve points first and narrows it in steps of 100
// down to the minimum.
constexpr int Idle_Spacing = 2000;
constexpr int Idle_Spacing_Min = 100;

int Round_Div(long long num, long long den)
{
    // The rounding below adds half of den, which only works for a positive den, so the sign of the
    // quotient is moved to num.
    if (den < 0) {
        num = -num;
        den = -den;
    }
    // Rounds to the nearest whole number, halves away from zero: 7 / 2 gives (14 + 2) / 4 = 4 and
    // -7 / 2 gives -4. The caller has to exclude a den of 0, as Turn_To_Corner does.
    const long long q = (2 * std::llabs(num) + den) / (2 * den);
    return int(num < 0 ? -q : q);
}

} // namespace

Autocal_Engine::Autocal_Engine(Autocal_Host& host, Settings_Class& settings, Calibration_Map_Class& map,
    Injector_Factors_Class& factors, Autocal_Options options)
    : Host(host)
    , Settings(settings)
    , Map(map)
    , Factors(factors)
    , Options(options)
{
    // Starting at the whole gas range lets the first deviation smaller than that become the best
    // one.
    Best_Deviation = Map.CLB_Gas_Range;
}

QByteArray Autocal_Engine::Adjustment_Order() const
{
    return Options.Adjust_Every_Cylinder ? ADJ_Every_Cylinder_Order(Adjustment_Rows)
                                         : ADJ_Order(Settings.ACB_Cylinders);
}

QByteArray Autocal_Engine::Current_Order() const
{
    return ACB_Clean_Order(Settings.ACB_Script, Settings.ACB_Cylinders, Options.Cumulative_Orders);
}

// ---- run control ----

bool Autocal_Engine::Can_Start(bool adjustment) const
{
    // An adjustment whose order names no cylinder has nothing to measure and is refused, as is a
    // start during a run.
    return !Run_Flag && !(adjustment && Adjustment_Order().isEmpty());
}

bool Autocal_Engine::Start(bool adjustment)
{
    if (!Can_Start(adjustment))
        return false;
    Adjustment_Tab = adjustment;
    // These copies are what Abandon and action 36 put back. Start_Map replaces them when the run
    // begins from the default map.
    Saved_Petrol = Map.CLB_Petrol_Points;
    Saved_Gas = Map.CLB_Gas_Points;
    Previous_Gas = Map.CLB_Gas_Points;
    Run_Flag = true;
    Start_Button = true;
    Stop_Request = false;
    Copies_Taken = false;
    Error_Reported = false;
    Result_Text.clear();
    Result_Kind = ACB_Prompt_Kind::Information;
    Gauge_Progress = 0;
    // Action 20 waits for Counts.Wait_Half, so the counts have to be computed before it.
    Counts = ACB_Compute_Step_Counts(Settings);
    Action(20);
    // Action 20 is called here outside the interpreter, and its Wait raised the flag that ends an
    // interpreter pass.
    Stop_Flag = false;
    if (adjustment) {
        ADJ_Build_Script();
    } else {
        Host.Set_Idling_Checked(false);
        Best_Gas_Average = 0;
        ACB_Build_Script();
    }
    return true;
}

void Autocal_Engine::Stop()
{
    // Start_Button falls with the first stop while Run_Flag stays set for the stop program, so a
    // second stop during that program does nothing.
    if (!Run_Flag || !Start_Button)
        return;
    Load_Stop_Program();
    // The text is kept as well as prompted, because action 199 shows Result_Text again when the
    // steps end.
    Result_Text = T(Adjustment_Tab ? "ACB_Prompt_Test_Stoped" : "ACB_Prompt_Stoped");
    Result_Kind = ACB_Prompt_Kind::Error;
    Prompt(Result_Text, ACB_Prompt_Kind::Error);
}

// Ends the run at once, without executing further words. Influences go back first, then the map as
// saved; an adjustment does not touch the curve, so its map is left alone.
void Autocal_Engine::Abandon()
{
    if (!Run_Flag)
        return;
    Restore_Influences();
    if (!Adjustment_Tab) {
        Map.CLB_Petrol_Points = Saved_Petrol;
        Map.CLB_Gas_Points = Saved_Gas;
        Set_Border_Flag();
        Host.Map_Changed();
    }
    Start_Button = false;
    Run_Flag = false;
    Stop_Request = false;
    Gauge_Progress = 0;
    Show_Process();
    Host.Run_Ended();
}

// Releases the button before the stop program loads, which also closes Add_Sample and the petrol
// check in ACB_Tick. Without that, an engine that stands still would load the stop program again
// on each tick and the run would not end.
void Autocal_Engine::Load_Stop_Program()
{
    Start_Button = false;
    Host.Start_Button_Released();
    if (Adjustment_Tab)
        ADJ_Build_Stop_Script();
    else
        ACB_Build_Support_Script();
    Stop_Request = true;
}

void Autocal_Engine::Add_Sample(const Live_State& live)
{
    // Samples count only between an action that opens sampling (26, 27, 30, 31) and the next one
    // that pauses it, so readings from a fuel change or a transmission stay out of the averages.
    if (!Start_Button || Sampling_Paused)
        return;
    const int value = live.Average_Petrol_Time;
    if (Petrol_Phase) {
        Petrol_Sum += value;
        ++Petrol_Count;
    } else {
        Gas_Sum += value;
        ++Gas_Count;
    }
    if (!Adjustment_Tab) {
        Host.Show_Samples(Petrol_Average(), Gas_Average());
        return;
    }
    // An adjustment measures one cylinder at a time, the first of the active group. Without one
    // the sums still grow, but no cylinder's result changes.
    const int cylinder = Active_Cylinder();
    if (cylinder < 1)
        return;
    if (Petrol_Phase) {
        ADJ_Set_Reference_Time(cylinder, Petrol_Sum, Petrol_Count);
    } else {
        ADJ_Set_Test_Time(cylinder, Gas_Sum, Gas_Count);
        // The factor is worked out anew with each gas sample from the whole sums so far, so it
        // settles as the phase goes on. The petrol sums still hold the reference phase, because
        // only actions 26 and 27 clear them.
        ADJ_Set_Inject_Factor(cylinder, ADJ_Compute_Inject_Factor(Gas_Sum, Gas_Count, Petrol_Sum, Petrol_Count));
    }
}

void Autocal_Engine::ACB_Tick(const Live_State& live)
{
    if (!Run_Flag)
        return;
    Last_Live = live;
    // Zero on the first four petrol times together means no petrol injection is being measured. A
    // single cylinder at zero does not stop the run.
    const bool no_petrol
        = std::all_of(live.Petrol_Time.begin(), live.Petrol_Time.begin() + 4, [](int t) { return t == 0; });
    if (Start_Button && no_petrol) {
        Load_Stop_Program();
        Result_Text = (Adjustment_Tab ? T("ACB_Prompt_Test_Failed") : T("ACB_Prompt_Failed")) + ' '
            + T("ACB_Prompt_Not_Petrol");
        Result_Kind = ACB_Prompt_Kind::Error;
        Prompt(Result_Text, ACB_Prompt_Kind::Error);
        return;
    }
    // A wait of n ends on the nth tick after it was set: with Wait(3) the count goes 2, 1, 0 and
    // the third tick runs the next words.
    --ACB_Step_Count;
    // The gauge stands still during a transmission, because Transmission_Completed starts the wait
    // over and those ticks would be counted twice.
    if (!Host.Transmission_In_Progress() && !Gauge_Freeze) {
        ++Gauge_Progress;
        Show_Process();
    }
    if (ACB_Step_Count <= 0)
        ACB_Run_Steps();
}

void Autocal_Engine::Transmission_Completed()
{
    if (!Run_Flag && !Stop_Request)
        return;
    Sampling_Paused = true;
    // The wait begins again at its full length once the data has gone out, however long the
    // transmission took. Last_Wait therefore has to follow each change of ACB_Step_Count that sets
    // a wait.
    ACB_Step_Count = Last_Wait;
}

ACB_Influence_Values Autocal_Engine::Influences_For_Save(const ACB_Influence_Values& current) const
{
    // While a run has the influences cleared, the configuration holds the cleared values. A save
    // in that time has to take the copies, or the cleared values would be stored for good.
    return Copies_Taken ? Influence_Copies : current;
}

// ---- programs ----

void Autocal_Engine::ACB_Build_Script()
{
    Load_Program(ACB_Script_Program(Settings.ACB_SCR_Type, Options));
    Order = Current_Order();
    Order_Cursor = 0;
    ACB_Prepare_Run();
}

void Autocal_Engine::ACB_Build_Support_Script()
{
    Load_Program(ACB_Support_Program());
    ACB_Step_Count = Counts.Wait_2s_Support;
    Last_Wait = ACB_Step_Count;
}

void Autocal_Engine::ADJ_Build_Script()
{
    Load_Program(ADJ_Script_Program());
    ADJ_Page_Init();
}

void Autocal_Engine::ADJ_Build_Stop_Script()
{
    Load_Program(ADJ_Stop_Program());
    ACB_Step_Count = Counts.Wait_2s;
    Last_Wait = ACB_Step_Count;
}

void Autocal_Engine::ACB_Prepare_Run()
{
    Petrol_Sum = Gas_Sum = 0;
    Petrol_Count = Gas_Count = 0;
    Host.Show_Samples(0, 0);
    Counts = ACB_Compute_Step_Counts(Settings);
    Order = Current_Order();
    Order_Cursor = 0;
    const QList<QByteArray> groups = ACB_Order_Groups(Order);
    Gauge_Maximum = 0;
    if (!groups.isEmpty()) {
        // A group costs a pause and a sample on petrol and the same on gas. Two groups with a
        // pause of 10 and a sample of 20, and a half wait of 15, give 2 * 30 + 2 * 30 + 3 * 15 =
        // 165 ticks.
        for (int step = 0; step < int(groups.size()); ++step)
            Gauge_Maximum += 2 * (Counts.Pause[std::size_t(step)] + Counts.Sample[std::size_t(step)]);
        Gauge_Maximum += 3 * Counts.Wait_Half;
    }
    Step_Number = 0;
    Gauge_Progress = 0;
    Gauge_Freeze = false;
    Show_Process();
}

void Autocal_Engine::ADJ_Page_Init()
{
    Counts = ACB_Compute_Step_Counts(Settings);
    Order = Adjustment_Order();
    Order_Cursor = 0;
    Active_Group.clear();
    Gauge_Maximum = 0;
    // One '+' fewer than cylinders stands in the order, hence the extra 2: "1+2+3+4" has three,
    // which gives 2 * 3 + 2 = 8 phases, petrol and gas for four cylinders.
    if (!Order.isEmpty())
        Gauge_Maximum = (Counts.ADJ_Pause + Counts.ADJ_Stabil) * (2 * int(Order.count('+')) + 2) + 3 * Counts.Wait_Half;
    Gauge_Progress = 0;
    Gauge_Freeze = false;
    Show_Process();
    ADJ_Reference.fill(0);
    ADJ_Test.fill(0);
    Host.Adjustment_Changed();
}

// ---- interpreter ----

void Autocal_Engine::Report_Error(int position, int word)
{
    // One message per run is enough, since a bad word inside a loop would come up again and again.
    // Start clears the flag.
    if (Error_Reported)
        return;
    Error_Reported = true;
    Host.Script_Error(QStringLiteral("Error In Script\n\rScript number : %1\n\rScript : %2").arg(position).arg(word));
}

// Executes words from the one after ACB_Step_PC until a wait or a 0 ends the pass. Positions count
// from 1, so position P is element P - 1. The position survives between passes, which lets the
// next tick carry on behind the word that waited.
void Autocal_Engine::ACB_Run_Steps()
{
    const auto inside = [this](int position) { return position >= 1 && position <= int(ACB_Step_Program.size()); };
    const auto word = [this](int position) { return ACB_Step_Program[std::size_t(position - 1)]; };
    // A broken program (a jump outside, an endless loop) ends the run the way a stop does.
    const auto broken = [this](int position, int value) {
        Report_Error(position, value);
        Load_Stop_Program();
    };
    Stop_Flag = false;
    bool advance = true;
    int budget = Word_Budget;
    while (!Stop_Flag) {
        // Jumps set ACB_Step_PC to their target themselves and switch this step off for one round;
        // otherwise the first word at the target would be skipped.
        if (advance)
            ++ACB_Step_PC;
        advance = true;
        const int P = ACB_Step_PC;
        // The budget covers one pass, not the whole run. A loop that contains a wait gets a new
        // budget on each pass, while one without a wait uses it up and ends the run.
        if (--budget < 0 || !inside(P)) {
            broken(P, inside(P) ? word(P) : 0);
            break;
        }
        const int w = word(P);
        if (w == 2 || w == 3 || w == 4) {
            const int operands = w == 3 ? 3 : 1;
            // All operands are checked before use, because a jump, loop or register word at the
            // very end of a program would read past it.
            if (!inside(P + operands)) {
                broken(P, w);
                break;
            }
            if (w == 2) {
                // The offset counts from the jump word itself: an operand of 6 at position 10
                // continues at 16.
                ACB_Step_PC = P + word(P + 1);
            } else if (w == 3) {
                // A loop takes four words: 3, the distance back, the limit and a counter kept in
                // the program itself. A limit of 3 jumps back three times, so the body runs four
                // times in all.
                int& counter = ACB_Step_Program[std::size_t(P + 2)];
                if (counter < word(P + 2)) {
                    ++counter;
                    ACB_Step_PC = P - word(P + 1);
                } else {
                    // The counter returns to 0 so that the same loop counts in full when the
                    // program comes by again.
                    counter = 0;
                    ACB_Step_PC = P + 4;
                }
            } else {
                // Loads the register that actions 47 and 48 count up and down and condition 212
                // tests. The wait set here does not end the pass, so a later waiting word in the
                // same pass replaces it.
                ACB_Step_Register = word(P + 1);
                ACB_Step_Count = Counts.Wait_1s;
                Last_Wait = ACB_Step_Count;
                ACB_Step_PC = P + 2;
            }
            advance = false;
        } else if (w == 0) {
            Stop_Flag = true;
        } else if (w >= 20 && w <= 199) {
            Action(w);
        } else if (w >= 200 && w <= 254) {
            if (!inside(P + 1)) {
                broken(P, w);
                break;
            }
            const bool result = Condition(w);
            // The normal step of one still follows, so true goes on behind the operand and false
            // one word beyond the offset. At position 10 with an operand of 6, true continues at
            // 12 and false at 17.
            ACB_Step_PC = result ? P + 1 : P + word(P + 1);
            Stop_Flag = false;
        } else {
            // An unknown word is reported and skipped; the run goes on with the next one.
            Report_Error(P, w);
        }
    }
    Stop_Flag = false;
}

void Autocal_Engine::Wait(int count)
{
    // Both counts are set together, because Transmission_Completed restores the wait from
    // Last_Wait.
    ACB_Step_Count = count;
    Last_Wait = count;
    Stop_Flag = true;
}

void Autocal_Engine::Prompt(const QString& text, ACB_Prompt_Kind kind)
{
    Prompt_Text = text;
    Host.Show_Prompt(text, kind);
}

void Autocal_Engine::Gauge_Back()
{
    // A correction makes a further measurement necessary, so the gauge gives back a pause, a
    // sample and a half wait, but does not fall below 0.
    Gauge_Progress = std::max(0, Gauge_Progress - (Pause_Count + Sample_Count + Counts.Wait_Half));
    Show_Process();
}

void Autocal_Engine::Set_Phase(bool petrol)
{
    Petrol_Phase = petrol;
    // The buttons mark the cylinders running on gas: group "13" presses 1 and 3. On petrol all are
    // released, whatever the group holds, and characters that are no cylinder number are passed
    // over.
    std::array<bool, Live_Cylinders> down {};
    if (!petrol)
        for (const char c : Active_Group)
            if (c >= '1' && c < '1' + Live_Cylinders)
                down[std::size_t(c - '1')] = true;
    Host.Set_Injector_Buttons(down);
}

// Returns true when the order is used up, leaving the last group active. For "12+34" the first
// call takes "12", the second "34", and the third returns true. The conditions 202 to 205 are
// built on this result.
bool Autocal_Engine::Take_Next_Group(bool set_counts)
{
    if (Order_Cursor >= int(Order.size()))
        return true;
    int end = int(Order.indexOf('+', Order_Cursor));
    if (end < 0)
        end = int(Order.size());
    Active_Group = Order.mid(Order_Cursor, end - Order_Cursor);
    Order_Cursor = end + 1;
    if (set_counts) {
        // Groups beyond ACB_Steps keep the times of the last step, which holds the index inside
        // the count arrays.
        Step_Number = std::min(Step_Number + 1, ACB_Steps);
        Pause_Count = Counts.Pause[std::size_t(Step_Number - 1)];
        Sample_Count = Counts.Sample[std::size_t(Step_Number - 1)];
    }
    return false;
}

int Autocal_Engine::Active_Cylinder() const
{
    if (Active_Group.isEmpty() || Active_Group[0] < '1' || Active_Group[0] > '8')
        return 0;
    return Active_Group[0] - '0';
}

// ---- map helpers ----

void Autocal_Engine::Rescale_Gas(double ratio)
{
    auto& gas = Map.CLB_Gas_Points;
    const int g0 = gas[0];
    for (int i = 1; i <= Map.CLB_Last_Point; ++i) {
        // Only the distance from the first point is scaled, so that point stays where it is: with
        // 2000 first and a ratio of 1.1, a point at 10000 moves to 2000 + 8800 = 10800.
        const double scaled = std::trunc(ratio * (gas[std::size_t(i)] - g0) + 0.5);
        // The limit comes before the conversion, since turning a double beyond the int range into
        // an int is undefined. No point may fall below the first.
        gas[std::size_t(i)] = std::max(g0, int(std::clamp(g0 + scaled, -1e9, 1e9)));
    }
}

void Autocal_Engine::Set_Border_Flag()
{
    Map.Last_Point_On_Border = Map.CLB_Petrol_Points[std::size_t(Map.CLB_Last_Point)] >= Map.CLB_Petrol_Range;
}

// The last point from the top border onto the corner with the right border: petrol times stretched to the range.
void Autocal_Engine::Turn_To_Right_Border()
{
    auto& petrol = Map.CLB_Petrol_Points;
    const int L = Map.CLB_Last_Point;
    const long long last = petrol[std::size_t(L)];
    if (last > 0)
        for (int i = 1; i < L; ++i)
            petrol[std::size_t(i)] = int(petrol[std::size_t(i)] * Map.CLB_Petrol_Range / last);
    petrol[std::size_t(L)] = Map.CLB_Petrol_Range;
    Map.Last_Point_On_Border = true;
    Turn_To_Corner();
    // Turn_To_Corner clears the flag, but here the last point lies on the right border as well as
    // at the gas range.
    Map.Last_Point_On_Border = true;
}

// The last point from the right border up to the gas range; the gas times in between follow.
void Autocal_Engine::Turn_To_Corner()
{
    auto& gas = Map.CLB_Gas_Points;
    const int L = Map.CLB_Last_Point;
    const long long g0 = gas[0];
    // A curve whose last gas time equals its first has no slope to stretch and stays unchanged.
    // Otherwise, with 2000 first, 12000 last and a range of 25000, a point at 7000 moves to 2000 +
    // 23000 * 5000 / 10000 = 13500, and the last lands on 25000.
    const long long den = g0 - gas[std::size_t(L)];
    if (den != 0)
        for (int i = 1; i <= L; ++i)
            gas[std::size_t(i)] = int(std::clamp<long long>(
                g0 - Round_Div((g0 - Map.CLB_Gas_Range) * (g0 - gas[std::size_t(i)]), den), 0, Map.CLB_Gas_Range));
    Map.Last_Point_On_Border = false;
}

// Petrol times must rise strictly, gas times must stay within the range, and the map's own test
// must pass as well. The corrections change the map first and ask this afterwards, so they keep
// copies to go back to.
bool Autocal_Engine::Map_Shape_Valid() const
{
    const int L = Map.CLB_Last_Point;
    for (int i = 0; i <= L; ++i) {
        const int gas = Map.CLB_Gas_Points[std::size_t(i)];
        if (gas < 0 || gas > Map.CLB_Gas_Range)
            return false;
        if (i > 0 && Map.CLB_Petrol_Points[std::size_t(i)] <= Map.CLB_Petrol_Points[std::size_t(i - 1)])
            return false;
    }
    return Map.Map_Valid();
}

void Autocal_Engine::Send_Map()
{
    Host.Map_Changed();
    Host.Map_Transmit();
    if (Settings.ACB_Animate)
        Host.Animate();
}

void Autocal_Engine::Start_Map(bool rescale)
{
    Step_Number = 0;
    Shift_Counter = 0;
    if (Settings.ACB_Default_CLB) {
        Map.CLB_Set_Default_Map(Host.Default_Map());
        // With five scripts the script type decides, otherwise the lambda setting does.
        const bool lambda = Options.Five_Scripts ? Settings.ACB_SCR_Type != ACB_Name_Bad_Lambda : Settings.ACB_Lambda;
        const int last_gas = Map.CLB_Gas_Points[std::size_t(Map.CLB_Last_Point)];
        // The ratio is taken from the last gas time but applied to distances from the first point,
        // so the end is only near 20 or 12 thousand: 2000 first and 16000 last give a ratio of
        // 1.25 and a new end of 2000 + 17500 = 19500.
        if (rescale && last_gas > 0)
            Rescale_Gas((lambda ? 20 : 12) * 1000.0 / last_gas);
        // From here on, restoring means going back to this starting map, not to the one that was
        // loaded when the run began.
        Saved_Petrol = Map.CLB_Petrol_Points;
        Saved_Gas = Map.CLB_Gas_Points;
    }
    Previous_Gas = Map.CLB_Gas_Points;
    Map.Last_Point_On_Border = Saved_Petrol[std::size_t(Map.CLB_Last_Point)] >= Map.CLB_Petrol_Range;
    Sampling_Paused = true;
    Prompt(T("ACB_Prompt_Wait") + ' ' + T("ACB_Prompt_CLB_Transmitt"));
    Send_Map();
    Wait(Counts.Wait_Half);
}

void Autocal_Engine::Restore_Influences()
{
    // Without copies there is nothing to give back, and a second call must not write old ones
    // again. Actions 39 and 41 call Config_Transmit after this.
    if (!Copies_Taken)
        return;
    Host.Set_Influences(Influence_Copies);
    Copies_Taken = false;
}

// ---- corrections ----

bool Autocal_Engine::Map_Correction(int p, int g)
{
    // Marks the group as not yet matched. Action 53 or the conditions 204 and 205 clear it; if it
    // is still set at action 34, the calibration counts as failed.
    Incomplete = true;
    if (p <= 0 || g <= 0)
        return false;
    auto& gas = Map.CLB_Gas_Points;
    auto& petrol = Map.CLB_Petrol_Points;
    const int L = Map.CLB_Last_Point;
    const int GR = Map.CLB_Gas_Range;
    const int PR = Map.CLB_Petrol_Range;
    const auto before_gas = gas;
    const auto before_petrol = petrol;
    const bool before_border = Map.Last_Point_On_Border;
    const int before_shift = Shift_Counter;
    // Remembers the end of the curve that came closest so far. The shifts below and action 33
    // return to it.
    if (std::abs(p - g) < Best_Deviation) {
        Best_Deviation = std::abs(p - g);
        Best_Gas_Average = g;
        Best_Last_Gas = gas[std::size_t(L)];
    }
    // Keeps the curve that was just measured, so that actions 33 and 55 can undo the last step.
    Previous_Gas = gas;
    const int g0 = gas[0];
    const int gl = gas[std::size_t(L)];
    const double e = double(g) / p;
    // Where a plain rescale would put the last gas time. With p 4000, g 4400, 2000 first and 16000
    // last, e is 1.1 and f is 17400; the branches below depend on whether that end is usable.
    const double f = std::trunc((gl - g0) * e + 0.5 + g0);
    const bool progressive = Settings.ACB_SCR_Type == ACB_Name_Progressive;
    const auto scale_petrol = [&](double m) {
        for (int i = 1; i <= L; ++i)
            petrol[std::size_t(i)] = int(petrol[std::size_t(i)] * m);
    };
    const auto toward_best = [&] { return gl > 0 && Best_Last_Gas > 0 ? double(Best_Last_Gas) / gl : 1.0; };
    enum class Branch { Rescale, Progressive_Top, Shift_Down, Shift_Up } branch;
    bool made = false;
    if (f < GR && f > 12000 && f > g0 + 10 && petrol[std::size_t(L)] > 9999) {
        branch = Branch::Rescale;
        if (!progressive || Map.Last_Point_On_Border) {
            Rescale_Gas(e);
        } else {
            // Only a third of the deviation is applied to the petrol times: p 4000 and g 4400 give
            // (0.909 + 2) / 3 = 0.970. If that would push the last point to the petrol range or
            // past it, the point goes to the corner instead.
            const double m = (double(p) / g + 2) / 3;
            if (PR > petrol[std::size_t(L)] * m)
                scale_petrol(m);
            else
                Turn_To_Right_Border();
        }
        made = true;
    } else if (f >= GR && progressive) {
        branch = Branch::Progressive_Top;
        if (Map.Last_Point_On_Border) {
            Turn_To_Corner();
            // A progressive curve that is already on the right border can still rise to the gas
            // range; off the border, its petrol times shrink as long as the last one stays at
            // 10000 or more.
            made = true;
        } else if (const double m = (double(p) / g + 2) / 3; petrol[std::size_t(L)] * m >= 10000) {
            scale_petrol(m);
            made = true;
        }
    } else if (f <= GR) {
        branch = Branch::Shift_Down;
        // The counter is shared by both directions and tested before it moves, so five shifts of
        // 500 down from 0 are possible. The first gas time must be at least 500 or it would turn
        // negative.
        if (Shift_Counter >= -4 && g0 >= 500) {
            --Shift_Counter;
            Rescale_Gas(toward_best());
            for (int i = 0; i <= L; ++i)
                gas[std::size_t(i)] -= 500;
            made = true;
        }
    } else {
        branch = Branch::Shift_Up;
        // Reached when the end would pass the gas range on a curve that is not progressive. The
        // whole curve moves up by 500 instead, up to a counter of 5.
        if (Shift_Counter <= 4) {
            ++Shift_Counter;
            Rescale_Gas(toward_best());
            for (int i = 0; i <= L; ++i)
                gas[std::size_t(i)] += 500;
            made = true;
        }
    }
    if (made && !Map_Shape_Valid()) {
        // A correction that would leave the axes or fold the map back is not made.
        gas = before_gas;
        petrol = before_petrol;
        Map.Last_Point_On_Border = before_border;
        Shift_Counter = before_shift;
        made = false;
    }
    // A shift is meant to last, so the shifted curve becomes the one that actions 33 and 55 return
    // to.
    if (made && (branch == Branch::Shift_Down || branch == Branch::Shift_Up))
        Previous_Gas = gas;
    if (made || branch == Branch::Progressive_Top)
        Gauge_Back();
    return made;
}

bool Autocal_Engine::Offset_Correction(int p, int g)
{
    Incomplete = true;
    if (p <= 0 || g <= 0)
        return false;
    auto& gas = Map.CLB_Gas_Points;
    const int L = Map.CLB_Last_Point;
    const int GR = Map.CLB_Gas_Range;
    // The whole curve moves by the difference of the averages, leaving its slope alone: g 4300 and
    // p 4000 move each gas time up by 300.
    const int a = g - p;
    const int last = gas[std::size_t(L)] + a;
    const int first = gas[0] + a;
    // Both ends are tested before the curve is touched, so a refusal leaves the map as it was. The
    // last gas time must also stay at 12000 or more.
    if (last < 0 || last > GR || first < 0 || first > GR || last < 12000)
        return false;
    for (int i = 0; i <= L; ++i)
        gas[std::size_t(i)] += a;
    if (std::abs(a) < Best_Deviation) {
        Best_Deviation = std::abs(a);
        // Unlike Map_Correction, this keeps the moved curve, and only when the deviation is the
        // smallest so far.
        Previous_Gas = gas;
    }
    Gauge_Back();
    return true;
}

bool Autocal_Engine::Offset_From_Petrol()
{
    if (Petrol_Count == 0)
        return false;
    auto& gas = Map.CLB_Gas_Points;
    const int L = Map.CLB_Last_Point;
    const int p = Petrol_Average();
    // Puts the first gas time at 2000 for a petrol average above 3000, otherwise 1000 below the
    // average: an average of 2800 gives 1800.
    const int a = p > 3000 ? 2000 - gas[0] : p - gas[0] - 1000;
    // An average of 1000 or less would put the first gas time at 0 or below and is refused, as is
    // an end beyond the gas range.
    if (gas[0] + a <= 0 || gas[std::size_t(L)] + a > Map.CLB_Gas_Range)
        return false;
    for (int i = 0; i <= L; ++i)
        gas[std::size_t(i)] += a;
    return true;
}

// Works out where the idle point belongs and returns true when there is no advice to give. It
// writes Idle_Petrol, Idle_Gas and CLB_Idle_Point but moves no curve point; action 34 does that.
// Without a gas average those values keep their old contents.
bool Autocal_Engine::Idle_Point(int g, const Live_State& live)
{
    if (g <= 0)
        return true;
    const auto& petrol = Map.CLB_Petrol_Points;
    const auto& gas = Map.CLB_Gas_Points;
    const auto P = [&](int i) { return petrol[std::size_t(i)]; };
    const auto G = [&](int i) { return gas[std::size_t(i)]; };
    if (Host.Idle_Pair_Capability()) {
        Map.CLB_Idle_Point = 2;
        Idle_Petrol = g;
        const double slope = P(2) != P(1) ? double(G(2) - G(1)) / (P(2) - P(1)) : 1.0;
        // Follows the line through points 1 and 2, also beyond its ends.
        Idle_Gas = G(2) + int(std::trunc((g - P(2)) * slope + 0.5));
    } else {
        int k = 0;
        // Takes the last of the first five points that lies below g, leaving out the curve's last
        // point so that k + 1 exists.
        for (int i = 0; i <= std::min(4, Map.CLB_Last_Point - 1); ++i)
            if (P(i) < g)
                k = i;
        const double slope = P(k + 1) != P(k) ? double(G(k + 1) - G(k)) / (P(k + 1) - P(k)) : 1.0;
        // Stays 50 short of the next point when g reaches it, so petrol times keep rising. With
        // points at 3000 and 5000, g 4000 and gas times of 2500 and 4500, the idle point gets 4000
        // and 3500.
        Idle_Petrol = g >= P(k + 1) ? P(k + 1) - 50 : g;
        Idle_Gas = G(k) + int(std::trunc(slope * (Idle_Petrol - P(k)) + 0.5));
        // The first point of the curve is not used for idling, so point 1 takes its place. The gas
        // time is then held between the neighbours of the chosen point to keep the curve from
        // folding.
        if (k == 0)
            k = 1;
        const int low = std::min(G(k - 1), G(k + 1));
        const int high = std::max(G(k - 1), G(k + 1));
        Idle_Gas = std::clamp(Idle_Gas, low, high);
        Map.CLB_Idle_Point = k;
    }
    // Advice on the injectors belongs to a running calibration; once the button is released the
    // computed point is enough.
    if (!Start_Button)
        return true;
    const auto [low, high] = Host.Recommended_Idle_Gas();
    if (live.Average_Gas_Time > high) {
        Result_Text = T("ACB_Prompt_Recommend_Max");
        return false;
    }
    if (live.Average_Gas_Time < low) {
        Result_Text = T("ACB_Prompt_Recommend_Min");
        return false;
    }
    return true;
}

bool Autocal_Engine::Idle_Reshape(int g)
{
    const int L = Map.CLB_Last_Point;
    if (g <= 0 || L < 5)
        return false;
    // All changes are made on copies, so the early returns below leave the map untouched.
    auto petrol = Map.CLB_Petrol_Points;
    auto gas = Map.CLB_Gas_Points;
    const auto P = [&](int i) -> int& { return petrol[std::size_t(i)]; };
    const auto G = [&](int i) -> int& { return gas[std::size_t(i)]; };
    bool ok = true;
    const auto interpolate = [&](int i) {
        const long long den = P(i + 1) - P(i - 1);
        if (den == 0) {
            ok = false;
            return;
        }
        // Places a point's gas time on the straight line between its neighbours. It reads their
        // current values, so the order of the calls below affects the result. The product is
        // formed in long long because two time differences can exceed an int.
        G(i) = G(i - 1) + int(static_cast<long long>(P(i) - P(i - 1)) * (G(i + 1) - G(i - 1)) / den);
    };
    // Points 1 and 2 go 30 percent either side of the idle time: g 4000 gives a 1200 and petrol
    // times of 2800 and 5200.
    const int a = g * 30 / 100;
    if (L > 2) {
        int found = -1;
        int d = Idle_Spacing;
        for (; d >= Idle_Spacing_Min && found < 0; d -= 100) {
            // Looks for the first gap that can take points 3 to i at spacing d and still leave d
            // before the next one. With g 4000 and d 2000, i = 2 needs point 3 at 7200 or later.
            for (int i = 2; i <= L - 1; ++i)
                if (g + a + (i - 2) * d <= P(i + 1) - d) {
                    found = i;
                    break;
                }
            // Leaves before the loop lowers d once more, so d keeps the spacing that fitted.
            if (found >= 0)
                break;
        }
        if (found < 0)
            return false;
        // Goes from the top down so that each point is interpolated against an upper neighbour
        // that is already in place.
        for (int k = found; k >= 3; --k) {
            P(k) = g + a + (k - 2) * d;
            interpolate(k);
        }
    }
    P(1) = g - a;
    interpolate(1);
    P(2) = g + a;
    interpolate(2);
    // Raising point 2 and lowering point 1 by a tenth makes the curve steeper around idling. It
    // comes after both interpolations, which would otherwise start from the changed values.
    G(2) = G(2) * 110 / 100;
    G(1) = G(1) * 90 / 100;
    P(3) = P(2) + a;
    interpolate(3);
    // Point 4 goes halfway between point 3 and the fifth: with 6400 and 10400 it lands on 8400.
    // This is why the curve needs at least five points above the first.
    P(4) = P(3) + (P(5) - P(3)) / 2;
    interpolate(4);
    const auto before_petrol = Map.CLB_Petrol_Points;
    const auto before_gas = Map.CLB_Gas_Points;
    // Map_Shape_Valid looks at the map itself, so the new curve is put in for the test and taken
    // out again if it fails.
    Map.CLB_Petrol_Points = petrol;
    Map.CLB_Gas_Points = gas;
    if (!ok || !Map_Shape_Valid()) {
        Map.CLB_Petrol_Points = before_petrol;
        Map.CLB_Gas_Points = before_gas;
        return false;
    }
    return true;
}

// ---- injector adjustment ----

bool Autocal_Engine::ADJ_Factor_Fraction(
    long long test_sum, int test_count, long long reference_sum, int reference_count, long long& num, long long& den)
{
    if (test_count <= 0 || reference_count <= 0 || reference_sum == 0)
        return false;
    // Both averages are whole numbers before the fraction is formed. A reference below one unit
    // gives r = 0 and is refused, so den is above 0 on success.
    const long long t = test_sum / test_count;
    const long long r = reference_sum / reference_count;
    if (r <= 0)
        return false;
    // (1 - 4 (1 - t / r) + 0.005) x 100 in integers: (800 t - 599 r) / (2 r).
    num = 800 * t - 599 * r;
    den = 2 * r;
    return true;
}

int Autocal_Engine::ADJ_Compute_Inject_Factor(
    long long test_sum, int test_count, long long reference_sum, int reference_count)
{
    long long num = 0;
    long long den = 1;
    if (!ADJ_Factor_Fraction(test_sum, test_count, reference_sum, reference_count, num, den))
        return 100;
    // Truncated.
    long long percent = num / den;
    // Integer division cuts towards zero, so a negative result with a remainder is lowered by one.
    // Equal averages give 100.5 and thus 100; t 5100 against r 5000 gives 108.5 and thus 108.
    if (num % den != 0 && num < 0)
        --percent;
    return int(std::clamp<long long>(percent, 80, 120));
}

QString Autocal_Engine::Factor_Text(int stored)
{
    const int hundredths = Percent_From_Factor(stored);
    return QStringLiteral("%1.%2").arg(hundredths / 100).arg(hundredths % 100, 2, 10, QLatin1Char('0'));
}

QString Autocal_Engine::Time_Text(int tens_of_us)
{
    return QStringLiteral("%1.%2").arg(tens_of_us / 100).arg(tens_of_us % 100, 2, 10, QLatin1Char('0'));
}

void Autocal_Engine::ADJ_Set_Reference_Time(int cylinder, long long sum, int count)
{
    if (count <= 0 || cylinder < 1 || cylinder > Live_Cylinders)
        return;
    // The average goes from microseconds to tens of microseconds, the unit Time_Text shows with
    // two decimals: 4567 is kept as 456 and reads 4.56.
    ADJ_Reference[std::size_t(cylinder - 1)] = int(sum / count / 10);
    Host.Adjustment_Changed();
}

void Autocal_Engine::ADJ_Set_Test_Time(int cylinder, long long sum, int count)
{
    if (count <= 0 || cylinder < 1 || cylinder > Live_Cylinders)
        return;
    ADJ_Test[std::size_t(cylinder - 1)] = int(sum / count / 10);
    Host.Adjustment_Changed();
}

void Autocal_Engine::ADJ_Set_Inject_Factor(int cylinder, int percent)
{
    Factors.Set_Factor(cylinder, Factor_From_Percent(percent));
    Host.Adjustment_Changed();
}

// ---- actions and conditions ----

void Autocal_Engine::Action(int word)
{
    const QString wait = T("ACB_Prompt_Wait");
    switch (word) {
    case 20:
        Active_Group.clear();
        Sampling_Paused = true;
        Set_Phase(true);
        Prompt(wait);
        Host.Pending_Request(Request_Code::Petrol, Request_Cause::Run_Step);
        Wait(Counts.Wait_Half);
        break;
    case 21:
    case 54:
        Start_Map(word == 21);
        break;
    case 22:
        Sampling_Paused = true;
        Prompt(wait + ' ' + T("ACB_Prompt_Clear_Influence"));
        // The copies are taken once. A second clearing would otherwise copy the values that are
        // already cleared and the originals would be lost.
        if (!Copies_Taken) {
            Influence_Copies = Host.Influences();
            Copies_Taken = true;
        }
        Host.Set_Influences({});
        Host.Config_Transmit();
        Prompt(wait + '\n' + T(Adjustment_Tab ? "ACB_Prompt_Run_Adjustment" : "ACB_Prompt_Run_AutoCalibration"));
        Wait(Counts.Wait_Half);
        break;
    case 23:
        Best_Deviation = Map.CLB_Gas_Range;
        break;
    case 24:
    case 25:
        Sampling_Paused = true;
        Set_Phase(true);
        Prompt(T("ACB_Prompt_Petrol_Pause"));
        // Of each pair of petrol words, the even one also requests the fuel change; the odd one
        // relies on petrol running already.
        if (word == 24)
            Host.Pending_Request(Request_Code::Petrol, Request_Cause::Run_Step);
        Wait(Pause_Count);
        break;
    case 26:
    case 27:
        // Sums are cleared at the start of a sample, not at its end, so the averages stay
        // available to the conditions that follow.
        Petrol_Sum = 0;
        Petrol_Count = 0;
        Sampling_Paused = false;
        Set_Phase(true);
        Prompt(T("ACB_Prompt_Petrol_Sample"));
        if (word == 26)
            Host.Pending_Request(Request_Code::Petrol, Request_Cause::Run_Step);
        Wait(Sample_Count);
        break;
    case 28:
    case 29:
    case 49:
        Sampling_Paused = true;
        Set_Phase(false);
        Prompt(T("ACB_Prompt_Gas_Pause"));
        // Words 28 and 49 request gas and 29 does not; 49 waits for a half wait instead of the
        // step's pause.
        if (word != 29)
            Host.Pending_Request(Request_Code::Gas_Forcing, Request_Cause::Run_Step);
        Wait(word == 49 ? Counts.Wait_Half : Pause_Count);
        break;
    case 30:
    case 31:
        Gas_Sum = 0;
        Gas_Count = 0;
        Sampling_Paused = false;
        Set_Phase(false);
        Prompt(T("ACB_Prompt_Gas_Sample"));
        if (word == 30)
            Host.Pending_Request(Request_Code::Gas_Forcing, Request_Cause::Run_Step);
        Wait(Sample_Count);
        break;
    case 32:
        Send_Map();
        Wait(Counts.Wait_Half);
        break;
    case 33: {
        const int last_gas = Map.CLB_Gas_Points[std::size_t(Map.CLB_Last_Point)];
        // The ratio has to be taken before the map is replaced, since it compares the best end
        // with the current one. Rescaling the previous curve by it then leads back towards the
        // closest match.
        const double ratio = last_gas > 0 && Best_Last_Gas > 0 ? double(Best_Last_Gas) / last_gas : 1.0;
        Map.CLB_Gas_Points = Previous_Gas;
        Map.CLB_Petrol_Points = Saved_Petrol;
        Set_Border_Flag();
        Rescale_Gas(ratio);
        Previous_Gas = Map.CLB_Gas_Points;
        if (Host.Service_Mode()) {
            const int last = Map.CLB_Gas_Points[std::size_t(Map.CLB_Last_Point)];
            Prompt(T("ACB_Prompt_Point5") + ' ' + T("ACB_Prompt_Point5_Optimal") + ' '
                + QString::number(last / 1000.0, 'f', 2) + ".\n" + T("ACB_Prompt_CLB_Transmitt"));
        }
        Best_Deviation = Map.CLB_Gas_Range;
        Correction_Ratio = 1.0;
        Send_Map();
        Wait(Counts.Wait_Half);
        break;
    }
    case 34: {
        // Fails without waiting, so the words that follow run in the same pass with the result
        // text already set.
        if (Incomplete) {
            Result_Text = T("ACB_Prompt_Failed") + ' '
                + T(Petrol_Average() < Gas_Average() ? "ACB_Prompt_Recommend_Max" : "ACB_Prompt_Recommend_Min");
            Result_Kind = ACB_Prompt_Kind::Error;
            break;
        }
        const bool pair = Host.Idle_Pair_Capability();
        const int g = Gas_Average();
        if (pair)
            Idle_Reshape(g);
        const QString before = Result_Text;
        if (!Idle_Point(g, Last_Live)) {
            // The calibration itself succeeded, so the advice from Idle_Point is put behind the
            // finish text.
            Result_Text = T("ACB_Prompt_Finish") + ' ' + Result_Text;
            Result_Kind = ACB_Prompt_Kind::Error;
        }
        if (!pair && g > 0) {
            const std::size_t k = std::size_t(Map.CLB_Idle_Point);
            // The idle point is written into the curve and the old pair kept; if the shape no
            // longer holds, the pair goes back. With the pair capability Idle_Reshape has shaped
            // the curve instead.
            const int petrol = std::exchange(Map.CLB_Petrol_Points[k], Idle_Petrol);
            const int gas = std::exchange(Map.CLB_Gas_Points[k], Idle_Gas);
            if (!Map_Shape_Valid()) {
                Map.CLB_Petrol_Points[k] = petrol;
                Map.CLB_Gas_Points[k] = gas;
            }
        }
        Prompt(T("ACB_Prompt_CLB_Idling"));
        Send_Map();
        Host.Set_Idling_Checked(true);
        Wait(Counts.Wait_Half);
        break;
    }
    case 35:
        // A text set earlier, such as advice on the injectors, takes precedence over plain
        // completion.
        if (Result_Text.isEmpty()) {
            Result_Text = T("ACB_Prompt_Completion");
            Result_Kind = ACB_Prompt_Kind::Completion;
        }
        break;
    case 36:
        Map.CLB_Petrol_Points = Saved_Petrol;
        Map.CLB_Gas_Points = Saved_Gas;
        Set_Border_Flag();
        Prompt(wait + ' ' + T("ACB_Prompt_Restore_CLB"));
        Map.Selected_Point = -1;
        Host.Map_Changed();
        Host.Map_Transmit();
        Wait(Counts.Wait_Half);
        break;
    case 37:
        Sampling_Paused = true;
        Support_Sums.fill(0);
        Support_Count = 0;
        Prompt(T("ACB_Prompt_Support_Sample"));
        Gauge_Progress = 0;
        Gauge_Maximum = 30;
        Show_Process();
        break;
    case 38: {
        Support_Sums[0] += Last_Live.Pressure_Difference;
        Support_Sums[1] += Last_Live.Manifold_Pressure;
        Support_Sums[2] += Last_Live.Gas_Temperature;
        Support_Sums[3] += Last_Live.Lambda_Input;
        ++Support_Count;
        // The loop that follows holds the samples still to come.
        const int P = ACB_Step_PC;
        int left = 0;
        // ACB_Step_PC counts from 1, so as an index it already points to the word after this one.
        // If that is a loop, the difference of its limit and counter is shown: 29 and 4 leave 25.
        if (P + 4 <= int(ACB_Step_Program.size()) && ACB_Step_Program[std::size_t(P)] == 3)
            left = ACB_Step_Program[std::size_t(P + 2)] - ACB_Step_Program[std::size_t(P + 3)];
        // Goes to the host directly, because Prompt would store the number in Prompt_Text and the
        // next sample would append another.
        Host.Show_Prompt(Prompt_Text + QStringLiteral(" (%1)").arg(left), ACB_Prompt_Kind::Information);
        Wait(1);
        break;
    }
    case 39: {
        if (Support_Count > 0) {
            const auto mean = [this](int i) { return int(Support_Sums[std::size_t(i)] / Support_Count); };
            ACB_Support_Values values;
            // These three are rounded to a tenth of the mean: 1234 becomes 123 and 1236 becomes
            // 124. The extended values keep the full mean, except for the gas temperature.
            values.Sup_Diff_Press = (mean(0) + 5) / 10;
            values.Sup_Coll_Press = (mean(1) + 5) / 10;
            values.Sup_Temp_Gas = (mean(2) + 5) / 10;
            values.Extended_Pressure_Difference = mean(0);
            values.Extended_Manifold_Pressure = mean(1);
            values.Extended_Gas_Temperature = (mean(2) + 5) / 10;
            values.Extended_Lambda_Input = mean(3);
            Host.Store_Support_Values(values);
        }
        // Restored before the transmission, so that one sending carries both the new support
        // values and the old influences.
        Restore_Influences();
        Prompt(T("ACB_Prompt_CFG_Transmitt"));
        Host.Config_Transmit();
        Wait(Counts.Wait_Half);
        break;
    }
    case 40:
        Gauge_Progress = 0;
        Gauge_Maximum = 30;
        Show_Process();
        break;
    case 41:
        Restore_Influences();
        Prompt(T("ACB_Prompt_Restore_Influence"));
        Host.Config_Transmit();
        Wait(Counts.Wait_Half);
        break;
    case 42:
        Gauge_Progress = 0;
        Gauge_Maximum = Counts.Wait_Half;
        Show_Process();
        break;
    case 43:
        if (ACB_Step_PC + 1 <= int(ACB_Step_Program.size())) {
            // The next word is this action's operand. Moving onto it here makes the interpreter's
            // usual step pass over it.
            ++ACB_Step_PC;
            Prompt(T(ACB_Prompt_Key(ACB_Step_Program[std::size_t(ACB_Step_PC - 1)]).constData()));
        }
        break;
    case 44:
        Host.Show_Prompt(Prompt_Text, ACB_Prompt_Kind::Information);
        break;
    case 45:
        Prompt(T("ACB_Prompt_set_RPM") + QStringLiteral(" 2000 - 3000 ") + T("Dim_RPM_Short"));
        break;
    case 46:
        Prompt(T("ACB_Prompt_raised_RPM"));
        break;
    case 47:
        ++ACB_Step_Register;
        Host.Show_Prompt(Prompt_Text + QStringLiteral(" (%1 ").arg(ACB_Step_Register) + T("Dim_Sec_Long") + ')',
            ACB_Prompt_Kind::Information);
        Wait(Counts.Wait_1s);
        break;
    case 48:
        --ACB_Step_Register;
        Host.Show_Prompt(Prompt_Text + QStringLiteral(" %1 ").arg(ACB_Step_Register) + T("Dim_Sec_Long"),
            ACB_Prompt_Kind::Information);
        Wait(Counts.Wait_1s);
        break;
    case 50:
        Order_Cursor = 0;
        Step_Number = 0;
        // Starts the order again from its first group and loads the times of step 1.
        Take_Next_Group(true);
        break;
    case 51:
    case 52:
        Gauge_Freeze = word == 51;
        break;
    case 53:
        Incomplete = false;
        break;
    case 55:
        Map.CLB_Gas_Points = Previous_Gas;
        Best_Deviation = Map.CLB_Gas_Range;
        Correction_Ratio = 1.0;
        Send_Map();
        Wait(Counts.Wait_Half);
        break;
    case 56:
        Offset_From_Petrol();
        Sampling_Paused = true;
        Prompt(wait + ' ' + T("ACB_Prompt_CLB_Transmitt"));
        Send_Map();
        Wait(Counts.Wait_Half);
        break;
    case 99:
    case 149:
        if (word == 149) {
            for (int cylinder = 1; cylinder <= Live_Cylinders; ++cylinder)
                Host.Mark_Adjustment(cylinder, false, false);
            Reference_Marked = Test_Marked = false;
        }
        Gauge_Progress = 0;
        Show_Process();
        Start_Button = false;
        Run_Flag = false;
        Stop_Request = false;
        // The copies are dropped here, not written back, so a program that cleared the influences
        // has to restore them with 39 or 41 before it ends.
        Copies_Taken = false;
        Host.Run_Ended();
        Stop_Flag = true;
        break;
    case 199:
        Host.Steps_Ended();
        // With the button released, an engine switched off during the final wait no longer
        // replaces the result with an error.
        Start_Button = false;
        Host.Start_Button_Released();
        Prompt(Result_Text, Result_Kind);
        Active_Group.clear();
        Set_Phase(true);
        Host.Pending_Request(Request_Code::Petrol, Request_Cause::Run_Step);
        Wait(Counts.Wait_2s);
        break;
    case 100:
        // The general pause and sample words use these two counts, so setting them gives an
        // adjustment its own phase times.
        Pause_Count = Counts.ADJ_Pause;
        Sample_Count = Counts.ADJ_Stabil;
        Sampling_Paused = true;
        Prompt(wait + ' ' + T("ACB_Prompt_Test_Clear_Factor"));
        ADJ_Reference.fill(0);
        ADJ_Test.fill(0);
        Factors.Clear();
        Host.Adjustment_Changed();
        Host.Factors_Transmit();
        Wait(Counts.Wait_Half);
        break;
    case 101:
    case 102:
    case 103:
    case 104:
        if (word == 101)
            Test_Marked = false;
        if (word == 102)
            Test_Marked = true, Reference_Marked = false;
        if (word == 103)
            Reference_Marked = false;
        if (word == 104)
            Reference_Marked = true, Test_Marked = false;
        // Each word changes only its own marks, so the pair carries over from one word to the next
        // until 149 clears both.
        Host.Mark_Adjustment(Active_Cylinder(), Reference_Marked, Test_Marked);
        break;
    case 105:
        Sampling_Paused = true;
        Prompt(wait + ' ' + T("ACB_Prompt_Test_Set_Factor"));
        Host.Factors_Transmit();
        Wait(Counts.Wait_Half);
        break;
    case 106:
        Result_Text = T("ACB_Prompt_Test_Completion");
        Result_Kind = ACB_Prompt_Kind::Completion;
        break;
    default:
        Report_Error(ACB_Step_PC, word);
        break;
    }
}

// Answers one condition word. Apart from 210 to 212 they come in pairs, the second giving the
// opposite answer, and several also act: they take the next group or correct the map.
bool Autocal_Engine::Condition(int word)
{
    switch (word) {
    case 200:
    case 201: {
        const int p = Petrol_Average();
        const int g = Gas_Average();
        // The step number is 0 before the first group is taken, so it is brought into 1 to
        // ACB_Steps before it picks the allowed deviation.
        const int step = std::clamp(Step_Number, 1, ACB_Steps);
        // Without samples in both phases nothing was compared.
        const bool ok
            = Petrol_Count > 0 && Gas_Count > 0 && std::abs(p - g) <= Settings.ACB_Compar_Step[std::size_t(step - 1)];
        if (ok)
            Best_Gas_Average = g;
        return word == 200 ? ok : !ok;
    }
    case 202:
    case 203: {
        const bool used_up = Take_Next_Group(true);
        return word == 202 ? used_up : !used_up;
    }
    case 204:
    case 205: {
        // Moves on without changing the step or its times, and gives the new group a fresh start
        // by clearing Incomplete.
        const bool used_up = Take_Next_Group(false);
        Incomplete = false;
        return word == 204 ? used_up : !used_up;
    }
    case 206:
    case 207: {
        const bool none = Idle_Point(Gas_Average(), Last_Live);
        return word == 206 ? none : !none;
    }
    case 208:
    case 209: {
        const bool made = Map_Correction(Petrol_Average(), Gas_Average());
        return word == 208 ? made : !made;
    }
    case 210:
        return Last_Live.Engine_Speed > 2000;
    case 211:
        return Last_Live.Engine_Speed <= 2000;
    case 212:
        return ACB_Step_Register == 0;
    case 213:
    case 214: {
        const bool made = Offset_Correction(Petrol_Average(), Gas_Average());
        return word == 213 ? made : !made;
    }
    default:
        Report_Error(ACB_Step_PC, word);
        // True makes the interpreter pass over the operand and continue with the next word.
        return true;
    }
}
