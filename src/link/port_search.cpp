/*
 * Searches for the port a controller answers on, driven by one timer and by the probes being
 * counted. Start_Port_Search lists the ports, builds the order to try and calls Next_Port;
 * Count_Probe moves on when a port has had its tries, and a finished pass restarts through the
 * timer. The search ends through End_Search, Use_Port or the closing of its window. The name set
 * in Settings follows the port being tried, while the stored name changes just in End_Search and
 * Use_Port.
 */
#include "link/port_search.h"
#include "link/link_port.h"
#include "link/link_settings.h"
#include "link/link_state.h"
#include "link/link_timer.h"
#include "link/link_view.h"

Port_Search::Port_Search(
    Link_State& link, Link_Port& port, Link_Settings& settings, Link_Timer_Factory& timers, const Link_Timing& timing)
    : Link(link)
    , Port(port)
    , Settings(settings)
    , Timing(timing)
{
    Timer_Select_ComPort = timers.Make_Timer(Timing.Search_Timer_Ms, [this] { Timer_Select_ComPortTimer(); });
}

Port_Search::~Port_Search() = default;

int Port_Search::Timer_Interval() const
{
    return Timer_Select_ComPort->Interval();
}
bool Port_Search::Timer_Running() const
{
    return Timer_Select_ComPort->Enabled();
}

void Port_Search::List_Serial_Ports()
{
    Previous_Count = int(Listed.size());
    if (Previous_Count > 0)
        Previous_Listed = Listed;
    Listed.clear();
    Search_Order.clear();
    Preferred_Found = false;
    const QString stored = Settings.Stored_Port_Name();
    for (const QString& name : Port.List_Ports()) {
        Listed.append(name);
        // After an empty listing the count is 0, so the stored name is preferred again. Otherwise
        // new names are: with COM3 listed before and COM3, COM7 now, the order becomes COM7, COM3.
        // Of several new names the last listed goes first.
        const bool preferred = Previous_Count == 0 ? name == stored : !Previous_Listed.contains(name);
        if (preferred) {
            Search_Order.prepend(name);
            Preferred_Found = true;
        } else {
            Search_Order.append(name);
        }
    }
    if (View)
        View->Show_Listed_Ports(Listed);
}

void Port_Search::Start_Port_Search()
{
    List_Serial_Ports();
    const int count = int(Search_Order.size());
    if (count > 0) {
        Timer_Select_ComPort->Stop();
        if (Main_View)
            Main_View->Enable_Port_Setup(true);
        Ports.clear();
        if (Preferred_Found && count > 1) {
            // preferred, second, preferred, third, ..., preferred, last
            const QString preferred = Search_Order.first();
            // Three ports P, A, B give P, A, P, B, so the list shown as progress has 2 * (count -
            // 1) entries, more than there are ports.
            for (int i = 1; i < count; ++i) {
                Ports.append(preferred);
                Ports.append(Search_Order[i]);
            }
        } else {
            Ports = Search_Order;
        }
        Current = -1;
        Pass_Reported = false;
        if (View) {
            View->Show_Trying_Ports(int(Ports.size()));
            if (!Search_Running)
                View->Show_Search_Window();
        }
        Search_Running = true;
        // The timer's interval doubles as the state: the wait interval means the previous round
        // found no ports. Setting the pause interval below sends the next tick to the branch that
        // starts trying.
        if (Timer_Select_ComPort->Interval() == Timing.Search_Wait_Ms) {
            // Ports appeared while waiting: say so, and start trying them after a pause.
            if (View)
                View->Show_Ports_Found();
            Found_Shown = true;
            Timer_Select_ComPort->Set_Interval(Timing.Search_Pause_Ms);
            Timer_Select_ComPort->Start();
        } else {
            Waiting_Shown = false;
            Found_Shown = false;
            Next_Port();
        }
        return;
    }
    Ports.clear();
    Current = -1;
    // Entered once per wait, or again when ports appeared and vanished before being tried; further
    // ticks just report the empty pass.
    if (!Waiting_Shown || Found_Shown) {
        Waiting_Shown = true;
        Found_Shown = false;
        Timer_Select_ComPort->Set_Interval(Timing.Search_Wait_Ms);
        Timer_Select_ComPort->Start();
        if (View) {
            View->Show_Waiting_For_Ports();
            if (!Search_Running)
                View->Show_Search_Window();
        }
        Search_Running = true;
        Settings.Set_Port_Name(QString());
        if (Main_View)
            Main_View->Show_No_Port();
    }
    // Each wait for ports is a pass that found nothing.
    if (View)
        View->Show_Pass_Ended(0);
}

void Port_Search::Next_Port()
{
    Try_Count = 0;
    if (Ports.isEmpty())
        return;
    // Cleared first, so that the check below sees true only if the opener set it for this port.
    Link.Port_Open = false;
    if (Current + 1 < int(Ports.size())) {
        ++Current;
        const QString name = Ports[Current];
        Settings.Set_Port_Name(name);
        if (View)
            View->Show_Current_Port(Current + 1, name);
        if (Main_View)
            Main_View->Show_Port_Name(name);
        if (Port.Listed(name) && Open_Port)
            Open_Port(name);
    }
    if (!Link.Port_Open) {
        // The list is exhausted or the port did not open: start over after a pause.
        if (View) {
            View->Show_Current_Port(0, QString());
            // Reported once per pass, and with the number of listed ports, not the longer list
            // with the preferred port repeated.
            if (Current + 1 >= int(Ports.size()) && !Pass_Reported) {
                Pass_Reported = true;
                View->Show_Pass_Ended(int(Listed.size()));
            }
        }
        Timer_Select_ComPort->Set_Interval(Timing.Search_Pause_Ms);
        Timer_Select_ComPort->Start();
        // Nothing found on this pass: the stored port is the link's port again.
        Settings.Set_Port_Name(QString());
        if (Main_View) {
            Main_View->Show_Port_Status(QString(), 0);
            Main_View->Show_Port_Name(Settings.Stored_Port_Name());
        }
    }
}

void Port_Search::Timer_Select_ComPortTimer()
{
    // With ports listed the tick acts once; with none the timer keeps running, and each tick moves
    // the wait animation and lists again.
    if (!Listed.isEmpty())
        Timer_Select_ComPort->Stop();
    else if (View)
        View->Show_Wait_Frame();
    Start_Port_Search();
}

void Port_Search::Count_Probe()
{
    // With a limit of 3, three calls count up and the fourth moves to the next port, where
    // Next_Port sets the count back to 0.
    if (Try_Count < Timing.Probe_Tries_Per_Port)
        ++Try_Count;
    else
        Next_Port();
}

void Port_Search::Search_Window_Closed()
{
    // End_Search clears the flag before it closes the window, so a close reported back from there
    // returns early and leaves the port that answered alone.
    const bool was_running = Search_Running;
    Search_Running = false;
    Timer_Select_ComPort->Stop();
    if (!was_running)
        return;
    // Stopped before a controller answered: the port tried last is let go for the one stored before the search.
    // The link names the stored port again in every case, so that a port chosen or stored later is not replaced
    // by the one tried last when a controller answers.
    const QString stored = Settings.Stored_Port_Name();
    // Compared before the name is reset on the next line, since afterwards the port tried last is
    // no longer known.
    const bool trying_stored = Settings.Port_Name() == stored;
    Settings.Set_Port_Name(QString());
    if (trying_stored)
        return;
    if (Main_View)
        Main_View->Show_Port_Name(stored);
    if (!stored.isEmpty() && Port.Listed(stored)) {
        if (Open_Port)
            Open_Port(stored);
    } else {
        Port.Close();
    }
}

void Port_Search::End_Search()
{
    // A controller answered on the port in use: that port is stored.
    const QString in_use = Settings.Port_Name();
    if (!in_use.isEmpty() && in_use != Settings.Stored_Port_Name()) {
        Settings.Store_Port_Name(in_use);
        if (Main_View)
            Main_View->Show_Port_Name(in_use);
    }
    const bool was_running = Search_Running;
    Search_Running = false;
    Timer_Select_ComPort->Stop();
    if (was_running && View)
        View->Close_Search_Window();
}

void Port_Search::Use_Port(const QString& name)
{
    Settings.Store_Port_Name(name);
    End_Search();
    if (Main_View)
        Main_View->Show_Port_Name(name);
    if (Port.Listed(name)) {
        if (Open_Port)
            Open_Port(name);
    } else {
        Port.Close();
    }
}

void Port_Search::Port_Failed()
{
    // Also leaves the wait interval, so ports found by the next search are tried at once instead
    // of being announced first.
    Timer_Select_ComPort->Set_Interval(Timing.Search_Pause_Ms);
    if (Settings.Search_Port())
        Timer_Select_ComPort->Start();
}
