#pragma once
#include "program/delayed_event_queue.h"
#include <cstdint>
#include <functional>

// The transmit timer and the saved-state timer of the configuration window with the indicator they drive. One
// second after the last change the page locks and the marked parameters go out; two seconds later it unlocks.
// The controller's saved flag shows as a steady "saved" for a second or a blinking "not saved".
class Config_Timers
{
public:
    enum class Indicator_Text : uint8_t { None, Transmitting, Saved, Not_Saved };
    enum class Indicator_Colour : uint8_t { Information, Attention };

    Config_Timers(Event_Timer& transmit, Event_Timer& save);

    // Locks the page and asks the link for the bulk write; unlocks it.
    std::function<void()> Lock_Page;
    std::function<void()> Unlock_Page;
    // Called whenever the indicator changes.
    std::function<void()> Indicator_Changed;

    // After each change of a value: a page being built or a link without controller arms nothing; pages 38 and
    // 39 (errors, ports) send nothing.
    void Restart(bool page_building, bool link_connected, int page);
    // The transmit timer's tick.
    void Transmit_Tick();
    // The controller's saved flag changed.
    void Show_Save_State(bool unsaved);
    void Save_Tick();
    // A page was built: a steady information text goes.
    void Page_Built();
    void Stop_All();

    bool Transmit_Running() const { return Transmit.Is_Active(); }
    int Transmit_Interval() const { return Interval; }
    bool Indicator_Visible() const { return Visible; }
    Indicator_Text Text() const { return Text_; }
    Indicator_Colour Colour() const { return Colour_; }
    uint8_t Save_Indicator_State() const { return Save_State; }

private:
    void Show(bool visible);
    Event_Timer& Transmit;
    Event_Timer& Save;
    int Interval = 1000;
    bool Visible = false;
    Indicator_Text Text_ = Indicator_Text::None;
    Indicator_Colour Colour_ = Indicator_Colour::Information;
    uint8_t Save_State = 1;
};
