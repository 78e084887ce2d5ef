/*
 * Runs two independent blinks on timers from the factory and shows their phases through the view.
 * The automatic-mode blink goes on until it is switched off, while the averaging blink starts its
 * timer again at each tick until the first petrol average is full, then restores the resting look.
 */
#include "calibration/general_blink.h"

GEN_Blinkers::GEN_Blinkers(Link_Timer_Factory& timers, GEN_Blink_View& view)
    : View(view)
    , Timer_Led_Automat(timers.Make_Timer(500, [this] { Timer_Led_AutomatTimer(); }))
    , Timer_AVR_Blink(timers.Make_Timer(250, [this] { Timer_AVR_BlinkTimer(); }))
{
}

void GEN_Blinkers::Set_Automat_Blink(bool on)
{
    if (on)
        Timer_Led_Automat->Start();
    else
        Timer_Led_Automat->Stop();
}

void GEN_Blinkers::Timer_Led_AutomatTimer()
{
    Automat_Flag = !Automat_Flag;
    Level_LEDs lit;
    lit.Green[4] = Automat_Flag;
    lit.Yellow = true;
    View.Set_Level_LEDs(lit);
}

void GEN_Blinkers::Start_Averaging_Blink()
{
    Timer_AVR_Blink->Start();
}

void GEN_Blinkers::Timer_AVR_BlinkTimer()
{
    // Stopped while the tick is handled; only a still incomplete average starts it again.
    Timer_AVR_Blink->Stop();
    const bool gas = View.Work_State() == Work_State_Gas;
    Labels_Opaque = !Labels_Opaque;
    View.Blink_Labels(gas, gas ? Colour_Pet_Gas : Colour_Pet_Pet, Labels_Opaque);
    Caption_Shown = !Caption_Shown;
    View.Set_Averaging_Caption(Caption_Shown ? QStringLiteral("A") : QString());
    if (View.First_Petrol_Samples() < View.Averaging_Samples())
        Timer_AVR_Blink->Start();
    else
        Stop_Averaging_Blink();
}

void GEN_Blinkers::Stop_Averaging_Blink()
{
    Timer_AVR_Blink->Stop();
    // Both flags return to their initial values, so the next blink again begins with opaque labels
    // and a blank caption.
    Labels_Opaque = false;
    Caption_Shown = true;
    View.Set_Averaging_Caption(QStringLiteral("A"));
    View.Labels_Transparent();
}
