#pragma once
#include "link/current_data_reactions.h"
#include "link/link_timer.h"
#include <memory>

// What the General page's two blink timers change.
class GEN_Blink_View
{
public:
    virtual ~GEN_Blink_View() = default;
    virtual void Set_Level_LEDs(const Level_LEDs& lit) = 0;
    // The per-cylinder labels of one side (gas in gas mode, else petrol) in a colour item, opaque or transparent.
    virtual void Blink_Labels(bool gas_side, int colour_item, bool opaque) = 0;
    // Every label transparent again.
    virtual void Labels_Transparent() = 0;
    virtual void Set_Averaging_Caption(const QString& caption) = 0;
    virtual int Work_State() const = 0;
    // Samples the first petrol average holds, and the samples of a full average (GEN_Averaging_Num).
    virtual int First_Petrol_Samples() const = 0;
    virtual int Averaging_Samples() const = 0;
};

// Colour items of the averaging blink: petrol labels, gas labels.
inline constexpr int Colour_Pet_Pet = 20;
inline constexpr int Colour_Pet_Gas = 21;

// Timer_Led_Automat (500 ms, automatic mode: the fifth green lamp blinks beside the yellow one) and
// Timer_AVR_Blink (250 ms: the labels of the current mode and the "A" of the averaging button blink until the
// first petrol average is full).
class GEN_Blinkers
{
public:
    GEN_Blinkers(Link_Timer_Factory& timers, GEN_Blink_View& view);

    // Started in work state 2, stopped in the others.
    void Set_Automat_Blink(bool on);
    bool Automat_Blink_Running() const { return Timer_Led_Automat->Enabled(); }
    void Timer_Led_AutomatTimer();

    void Start_Averaging_Blink();
    void Stop_Averaging_Blink();
    bool Averaging_Blink_Running() const { return Timer_AVR_Blink->Enabled(); }
    void Timer_AVR_BlinkTimer();

private:
    GEN_Blink_View& View;
    std::unique_ptr<Link_Timer> Timer_Led_Automat;
    std::unique_ptr<Link_Timer> Timer_AVR_Blink;
    bool Automat_Flag = false;
    bool Labels_Opaque = false;
    bool Caption_Shown = true;
};
