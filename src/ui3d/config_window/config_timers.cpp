/*
 * Two timers share one indicator here: a change restarts the transmit timer, whose first tick
 * locks the page and whose second unlocks it, while the saved flag drives the save timer.
 * `Interval` tells the first transmit tick from the second. While the save timer is active, the
 * transmit ticks leave the indicator alone.
 */
#include "ui3d/config_window/config_timers.h"

Config_Timers::Config_Timers(Event_Timer& transmit, Event_Timer& save)
    : Transmit(transmit)
    , Save(save)
{
}

void Config_Timers::Show(bool visible)
{
    Visible = visible;
    if (Indicator_Changed)
        Indicator_Changed();
}

void Config_Timers::Restart(bool page_building, bool link_connected, int page)
{
    if (page_building || !link_connected)
        return;
    Transmit.Stop();
    if (page == 38 || page == 39)
        return;
    Interval = 1000;
    Transmit.Start(Interval);
}

void Config_Timers::Transmit_Tick()
{
    Transmit.Stop();
    if (Interval == 1000) {
        Interval = 2000;
        Transmit.Start(Interval);
        if (!Save.Is_Active()) {
            Colour_ = Indicator_Colour::Information;
            Text_ = Indicator_Text::Transmitting;
            Show(true);
        }
        if (Lock_Page)
            Lock_Page();
        return;
    }
    if (!Save.Is_Active())
        Show(false);
    if (Unlock_Page)
        Unlock_Page();
}

void Config_Timers::Show_Save_State(bool unsaved)
{
    if (unsaved) {
        Colour_ = Indicator_Colour::Attention;
        Text_ = Indicator_Text::Not_Saved;
        Save_State = 0;
        if (Indicator_Changed)
            Indicator_Changed();
    } else {
        Save.Stop();
        Colour_ = Indicator_Colour::Information;
        Text_ = Indicator_Text::Saved;
        Save_State = 1;
        Show(true);
    }
    Save.Start(1000);
}

void Config_Timers::Save_Tick()
{
    Save.Stop();
    // State 0 blinks by toggling and starting the timer again; state 1 hides the text once and the
    // timer stays stopped.
    if (Save_State == 0) {
        Show(!Visible);
        Save.Start(1000);
    } else {
        Show(false);
    }
}

void Config_Timers::Page_Built()
{
    // The colour test keeps a blinking "not saved" alive across page changes.
    if (Colour_ == Indicator_Colour::Information && Visible)
        Show(false);
}

void Config_Timers::Stop_All()
{
    Transmit.Stop();
    Save.Stop();
}
