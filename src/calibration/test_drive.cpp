/*
 * Times a sprint between two engine speeds from the rpm values handed to Drive_Update. The setters
 * clamp a spin value and, on a change, call a rule that may push the partner value through its own
 * setter, so setters and rules call one another until the gap fits. Road speeds use the same
 * limits: their rules turn them into RPM_From and RPM_To once Button_Drive_Set has stored a
 * reference. Armed, Ticks and the timer carry the state of a run from one update to the next.
 */
#include "calibration/test_drive.h"
#include <algorithm>

Test_Drive::Test_Drive(Link_Timer_Factory& timers)
    : Timer(timers.Make_Timer(100, [this] { ++Ticks; }))
{
}

void Test_Drive::Activate()
{
    // Armed blocks a start, so a window opened with the engine already above the start speed waits
    // for the drop that clears the flag.
    Armed = true;
    Open = true;
}

void Test_Drive::Close()
{
    Open = false;
    Timer->Stop();
}

void Test_Drive::Choose_Mode(bool speed)
{
    Speed_Mode = speed;
    if (speed) {
        Speed_From_Rule();
        Speed_To_Rule();
    } else {
        RPM_From_Rule();
        RPM_To_Rule();
    }
}

bool Test_Drive::Change(Drive_Spin& spin, int value)
{
    value = std::clamp(value, spin.Minimum, spin.Maximum);
    if (value == spin.Value)
        return false;
    spin.Value = value;
    return true;
}

void Test_Drive::Set_RPM_From(int value)
{
    if (Change(RPM_From, value))
        RPM_From_Rule();
}

void Test_Drive::Set_RPM_To(int value)
{
    if (Change(RPM_To, value))
        RPM_To_Rule();
}

void Test_Drive::Set_Speed_From(int value)
{
    if (Change(Speed_From, value))
        Speed_From_Rule();
}

void Test_Drive::Set_Speed_To(int value)
{
    if (Change(Speed_To, value))
        Speed_To_Rule();
}

// Moves one value by one step; the setters recurse until both fit. With RPM_From at 4500 and
// RPM_To at 4000 the two close in by turns and stop at 4200 and 4400.
void Test_Drive::RPM_From_Rule()
{
    if (Speed_Mode || RPM_To.Value - 200 >= RPM_From.Value)
        return;
    if (RPM_To.Value + RPM_To.Step > RPM_To.Maximum)
        Set_RPM_From(RPM_From.Value - RPM_From.Step);
    else
        Set_RPM_To(RPM_To.Value + RPM_To.Step);
}

void Test_Drive::RPM_To_Rule()
{
    if (Speed_Mode || RPM_To.Value - 10 >= RPM_From.Value)
        return;
    if (RPM_From.Value - RPM_From.Step < RPM_From.Minimum)
        Set_RPM_To(RPM_To.Value + RPM_To.Step);
    else
        Set_RPM_From(RPM_From.Value - RPM_From.Step);
}

void Test_Drive::Speed_From_Rule()
{
    if (!Calibrated || Reference_Speed <= 0)
        return;
    // With 2000 rpm stored for a road speed of 60, a start of 90 gives 90 * 2000 / 60 = 3000 rpm.
    // The product is formed in 64 bits so that it cannot overflow.
    Set_RPM_From(int(int64_t(Speed_From.Value) * Reference_RPM / Reference_Speed));
    if (Speed_To.Value - 10 >= Speed_From.Value)
        return;
    if (Speed_To.Value + Speed_To.Step > Speed_To.Maximum)
        Set_Speed_From(Speed_From.Value - Speed_From.Step);
    else
        Set_Speed_To(Speed_To.Value + Speed_To.Step);
}

void Test_Drive::Speed_To_Rule()
{
    if (!Calibrated || Reference_Speed <= 0)
        return;
    Set_RPM_To(int(int64_t(Speed_To.Value) * Reference_RPM / Reference_Speed));
    if (Speed_To.Value - 10 >= Speed_From.Value)
        return;
    if (Speed_From.Value - Speed_From.Step < Speed_From.Minimum)
        Set_Speed_To(Speed_To.Value + Speed_To.Step);
    else
        Set_Speed_From(Speed_From.Value - Speed_From.Step);
}

void Test_Drive::Button_Drive_Set()
{
    Ticks = 0;
    Armed = true;
    Timer->Stop();
    Panel_Colour = Drive_Panel_Finished;
    Text_Colour = Drive_Text_Colour::Aqua;
    Calibrated = true;
    Set_RPM_From(Current_RPM);
    Reference_RPM = Current_RPM;
    Reference_Speed = Speed_From.Value;
    Speed_To_Rule();
}

void Test_Drive::Drive_Update(int rpm)
{
    Current_RPM = rpm;
    if (!Time_Enabled())
        return;
    if (rpm + 200 < RPM_From.Value) {
        // A run cut short shows 0.0 in green; a finished one keeps its time, now in red.
        if (Timer->Enabled())
            Ticks = 0;
        Text_Colour = Ticks != 0 ? Drive_Text_Colour::Red : Drive_Text_Colour::Green;
        Armed = false;
        Timer->Stop();
        Panel_Colour = Drive_Panel_Ready;
    }
    // A jump past both limits in one update starts the run here and stops it below, leaving the
    // time at 0.0.
    if (rpm > RPM_From.Value && !Armed) {
        Ticks = 0;
        Armed = true;
        Timer->Start();
        Panel_Colour = Drive_Panel_Running;
        Text_Colour = Drive_Text_Colour::Red;
    }
    if (rpm > RPM_To.Value) {
        Timer->Stop();
        Panel_Colour = Drive_Panel_Finished;
        Text_Colour = Drive_Text_Colour::Aqua;
    }
}

QString Test_Drive::Time_Text() const
{
    return QString::number(Ticks / 10.0, 'f', 1);
}
