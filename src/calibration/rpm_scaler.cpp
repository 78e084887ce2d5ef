/*
 * Searches for a workable RPM input setting as a state machine driven by Tick. Start picks the
 * first state, and each Tick lowers a countdown; when it runs out, one stage runs in the variant
 * chosen at Start. A stage either changes a setting through the host or judges the current RPM,
 * then sets the next state and the wait before it. Success and the restore after a failure or Stop
 * both lead to state 10, from which End finishes the run. Set_Counts should come before the run,
 * because the waits are taken from those counts.
 */
#include "calibration/rpm_scaler.h"
#include "link/firmware_version.h"
#include "link/link_state.h"

#include <algorithm>
#include <cstdlib>

namespace
{
// The second and third values lie on either side of the first, so a ratio accepted at the nominal
// value can be repeated just below and just above it.
constexpr int Threshold_Table[4][3] = {
    { 250, 230, 270 },
    { 6, 5, 7 },
    { 600, 550, 650 },
    { 1600, 1500, 1700 },
};
} // namespace

int RPM_Threshold(int row, int sub_step)
{
    // Both indexes count from 1; anything outside the table gives the factory threshold.
    if (row < 1 || row > 4 || sub_step < 1 || sub_step > 3)
        return RPM_Scaler_Factory_Threshold;
    return Threshold_Table[row - 1][sub_step - 1];
}

bool RPM_Scaler_Accepts(int rpm)
{
    return rpm >= RPM_Scaler_Accept_Min && rpm <= RPM_Scaler_Accept_Max;
}

bool RPM_Scaler_Threshold_Writable(int firmware_version, int protocol_class)
{
    return RPM_Sensitiv_Supported(firmware_version) && protocol_class == Class_Scripted;
}

RPM_Scaler_Counts RPM_Scaler_Compute_Counts(int period_ms, int stage_ms, int change_time_ms, int reply_delay_ms)
{
    constexpr int Script_Restore_Ms = 3000;
    // Keeps a period of 0 or less from reaching the divisions below.
    const int period = std::max(1, period_ms);
    // A reply delay of 0 (or none given) waits by the whole poll period rather than dividing by zero.
    const int delay = reply_delay_ms > 0 ? reply_delay_ms : period;
    // With a period of 250 ms, a stage of 4000 ms gives 16 replies and a change time of 500 ms
    // gives 2, raised to 3. A reply delay of 100 ms gives 30 replies for the restore.
    return { std::max(5, stage_ms / period), std::max(3, change_time_ms / period),
        std::max(1, Script_Restore_Ms / delay) };
}

void RPM_Scaler_Class::Start(bool with_threshold)
{
    with_threshold_ = with_threshold;
    running_ = true;
    found_ = false;
    stopped_ = false;
    r_ = 0;
    s_ = 0;
    // The first reply already runs a stage.
    count_down_ = 1;
    end_comment_ = "";
    if (options_.Script_Mode) {
        // The settings the controller has now are checked at the first tick.
        p_ = 0;
        r_ = 1;
        s_ = 1;
        state_ = with_threshold ? 3 : 2;
    } else {
        state_ = 0;
    }
    Set_Colour(Red_Tint);
    host_.Scaler_Changed();
}

void RPM_Scaler_Class::Stop()
{
    // Ignored once a restore is under way or done. State 10 with a result still accepts a stop,
    // and the accepted setting is then replaced by the factory one.
    if (!running_ || state_ == 7 || state_ == 8 || (state_ == 10 && !found_))
        return;
    // The countdown is left alone, so the restore begins when the current wait runs out.
    state_ = 7;
    found_ = false;
    stopped_ = true;
    end_comment_ = with_threshold_ ? "Label_RPM_Comment_Set_Stopped" : "Label_RPM_Comment_Set_Stopped_S";
    host_.Scaler_Changed();
}

void RPM_Scaler_Class::Tick(int rpm)
{
    if (!running_)
        return;
    last_rpm_ = rpm;
    // Every stage before End sets a new countdown, so a setting gets its full wait before the next
    // stage looks at the RPM.
    if (--count_down_ <= 0) {
        if (with_threshold_)
            Stage_With_Threshold(rpm);
        else
            Stage_Prescaler_Only(rpm);
    }
    host_.Scaler_Changed();
}

bool RPM_Scaler_Class::Check(int rpm)
{
    // Besides judging the RPM this arms the wait for the next stage. The colour limits are wider
    // than the accepted range: 1200 RPM is refused but shown yellow, not red.
    count_down_ = counts_.Stage;
    comment_ = "Label_RPM_Comment_Set_Check";
    Set_Colour(rpm < 500 || rpm > 7000 ? Red_Tint : Yellow_Tint);
    return RPM_Scaler_Accepts(rpm);
}

void RPM_Scaler_Class::Set_Prescaler(const QString& ratio)
{
    count_down_ = counts_.Stage;
    comment_ = "Label_RPM_Comment_Set_Scaler";
    host_.Scaler_Set_Prescaler(ratio);
}

void RPM_Scaler_Class::Set_Threshold(int hundredths)
{
    // Waits for the shorter settle count, where a prescaler change waits for a whole stage.
    count_down_ = counts_.Settle;
    comment_ = "Label_RPM_Comment_Set_Sensitiv";
    host_.Scaler_Set_Threshold(hundredths);
}

void RPM_Scaler_Class::Set_Colour(unsigned colour)
{
    rpm_colour_ = scaler_colour_ = colour;
    if (with_threshold_)
        sensitiv_colour_ = colour;
}

void RPM_Scaler_Class::End()
{
    running_ = false;
    // The closing text was chosen by the stage that decided the outcome and is held back until
    // now, because the stages in between show their own comments.
    comment_ = end_comment_;
    Set_Colour(found_ ? Lime : Red_Tint);
}

void RPM_Scaler_Class::Stage_Prescaler_Only(int rpm)
{
    // Path: 0 to 2 checks the present ratio, then 1 sets a ratio and 2 checks it, in turn. With 7
    // ratios that is up to 8 checks, after which 7 restores the factory ratio and 10 ends.
    switch (state_) {
    case 0:
        p_ = 0;
        state_ = 2;
        host_.Scaler_Petrol();
        count_down_ = counts_.Stage;
        break;
    case 1:
        state_ = 2;
        Set_Prescaler(Ratio(p_));
        break;
    case 2:
        // Assumes a failure; the branches below override it when the ratios are used up or the RPM
        // is accepted.
        state_ = 1;
        if (!Check(rpm)) {
            found_ = false;
            scaler_colour_ = Yellow_Tint;
            if (p_ >= options_.Ratios) {
                state_ = 7;
                end_comment_ = "Label_RPM_Comment_Set_Bad_S";
            } else {
                ++p_;
            }
        } else {
            state_ = 10;
            first_rpm_ = rpm;
            found_ = true;
            end_comment_ = "Label_RPM_Comment_Set_Good_S";
        }
        break;
    case 7:
        state_ = 10;
        Set_Prescaler(RPM_Scaler_Factory_Prescaler);
        break;
    default:
        End();
        break;
    }
}

void RPM_Scaler_Class::Stage_With_Threshold(int rpm)
{
    // State 2 sets a ratio, 3 checks, and 1 chooses the next threshold. An accepted ratio is
    // checked again at the lower and upper sub-steps; if one of these fails, the search goes on
    // with the next row, not the next ratio.
    switch (state_) {
    case 0:
        p_ = 0;
        r_ = 1;
        s_ = 1;
        state_ = 3;
        host_.Scaler_Petrol();
        count_down_ = counts_.Stage;
        break;
    case 1:
        if (found_) {
            ++s_;
            state_ = 3;
        } else if (r_ < 4) {
            ++r_;
            s_ = 1;
            // A new row begins at "1:1", not at index 0. The threshold is sent in this stage and
            // the ratio in state 2, after the settle wait.
            p_ = 1;
            state_ = 2;
        } else {
            count_down_ = counts_.Stage;
            end_comment_ = "Label_RPM_Comment_Set_Bad";
            state_ = 7;
        }
        // After the last row the restore sends its own threshold, so none is sent here.
        if (state_ != 7)
            Set_Threshold(RPM_Threshold(r_, s_));
        break;
    case 2:
        state_ = 3;
        Set_Prescaler(Ratio(p_));
        break;
    case 3:
        state_ = 1;
        if (!Check(rpm)) {
            found_ = false;
            scaler_colour_ = Yellow_Tint;
            // Only the nominal sub-step walks through the ratios. Otherwise state 1 is kept and,
            // with found_ false, moves to the next row.
            if (p_ < options_.Ratios && s_ == 1) {
                state_ = 2;
                ++p_;
            }
        } else {
            sensitiv_colour_ = Lime;
            if (s_ == 1) {
                first_rpm_ = rpm;
                found_ = true;
            } else if (std::abs(rpm - first_rpm_) > RPM_Scaler_Repeat_Tolerance) {
                found_ = false;
            } else if (s_ == 3) {
                state_ = 9;
            }
            if (found_)
                scaler_colour_ = s_ == 1 ? Green_1 : s_ == 2 ? Green_2 : Lime;
            rpm_colour_ = scaler_colour_;
        }
        break;
    case 7:
        state_ = 8;
        Set_Threshold(RPM_Scaler_Factory_Threshold);
        break;
    case 8:
        state_ = 10;
        Set_Prescaler(RPM_Scaler_Factory_Prescaler);
        // Replaces the stage wait that Set_Prescaler has just set, so it must come after that
        // call.
        if (options_.Script_Mode)
            count_down_ = counts_.Script_Restore;
        break;
    case 9:
        state_ = 10;
        // The last check ran at the upper sub-step, so the nominal value of the row is put back.
        Set_Threshold(RPM_Threshold(r_, 1));
        end_comment_ = "Label_RPM_Comment_Set_Good";
        break;
    default:
        End();
        break;
    }
}
