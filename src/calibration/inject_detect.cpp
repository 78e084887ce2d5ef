/*
 * Steps the injection-type detection window through its phases, driven entirely by its caller.
 * Activate begins with waiting or detecting, Timer_Tick notices idle and later runs the count-down
 * that Result starts, and Closed ends it. No timer is owned here: the caller has to follow
 * Timer_Running and Timer_Interval after each Detect_Changed.
 */
#include "calibration/inject_detect.h"

#include "link/firmware_version.h"

namespace
{
bool In_Idle(int rpm)
{
    return rpm >= Inject_Detect_Idle_Min && rpm <= Inject_Detect_Idle_Max;
}
} // namespace

bool Inject_Detect_Starts_At_Once(int firmware_version)
{
    return Firmware_Has(Capability::Gas_Accident, firmware_version);
}

void Inject_Detect_Class::Activate(int firmware_version, int rpm)
{
    rpm_ = rpm;
    marker_ = 1;
    interval_ = 1000;
    count_down_ = 0;
    Set_State(Inject_Detect_Starts_At_Once(firmware_version) || In_Idle(rpm));
}

// The timer rests while detecting, because only Result ends that phase normally and starts it
// again.
void Inject_Detect_Class::Set_State(bool start)
{
    phase_ = start ? Phase::Detecting : Phase::Waiting;
    timer_running_ = !start;
    if (start)
        host_.Detect_Start();
    host_.Detect_Changed();
}

void Inject_Detect_Class::Timer_Tick(int rpm)
{
    if (!timer_running_)
        return;
    rpm_ = rpm;
    if (phase_ == Phase::Waiting) {
        if (In_Idle(rpm))
            Set_State(true);
        else
            host_.Detect_Changed();
        return;
    }
    if (phase_ != Phase::Counting_Down)
        return;
    // The interval doubles as the mark of the last tick: three ticks of 1000 ms take the count
    // from 3 to 0, and the next, after 500 ms, closes the window.
    if (interval_ == 500) {
        host_.Detect_Close_Window();
        Closed();
        return;
    }
    if (--count_down_ < 1)
        interval_ = 500;
    host_.Detect_Changed();
}

void Inject_Detect_Class::Animate()
{
    if (phase_ != Phase::Detecting)
        return;
    marker_ = marker_ % 3 + 1;
    host_.Detect_Changed();
}

void Inject_Detect_Class::Result()
{
    if (phase_ == Phase::Closed)
        return; // the fitter closed the window; the page shows the type read back
    phase_ = Phase::Counting_Down;
    count_down_ = 3;
    interval_ = 1000;
    timer_running_ = true;
    host_.Detect_Changed();
}

void Inject_Detect_Class::Closed()
{
    if (phase_ == Phase::Closed)
        return;
    // Activate does not reset this request; it stays until Take_Reload_Request collects it.
    closed_flag_ = true;
    phase_ = Phase::Closed;
    timer_running_ = false;
    host_.Detect_Changed();
}

void Inject_Detect_Class::Link_Lost()
{
    // Without the closing '5' the controller would stay in its detection.
    if (phase_ == Phase::Detecting)
        host_.Detect_Clear_Command();
}

bool Inject_Detect_Class::Take_Reload_Request()
{
    const bool reload = closed_flag_;
    closed_flag_ = false;
    return reload;
}
