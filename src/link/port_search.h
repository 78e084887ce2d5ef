#pragma once
#include "link/link_timing.h"
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>

class Link_Port;
class Link_Settings;
class Link_Timer;
class Link_Timer_Factory;
class Link_View;
struct Link_State;

// What the port search shows in its window ("Search COM ports").  The window
// implements it; tests fake it.
class Port_Search_View
{
public:
    virtual ~Port_Search_View() = default;
    virtual void Show_Search_Window() = 0;
    virtual void Close_Search_Window() = 0;
    // The listed ports in the system's order, and their number.
    virtual void Show_Listed_Ports(const QStringList& names) = 0;
    // Trying ports: the port panel is shown, the progress runs to `list_length`.
    virtual void Show_Trying_Ports(int list_length) = 0;
    // No port listed: the waiting panel with its blue text.
    virtual void Show_Waiting_For_Ports() = 0;
    // Ports appeared while waiting: the green text, the search starts in a second.
    virtual void Show_Ports_Found() = 0;
    // The port tried now (number from 1); number 0 and an empty name clear the fields.
    virtual void Show_Current_Port(int number, const QString& name) = 0;
    // One frame of the wait animation.
    virtual void Show_Wait_Frame() = 0;
    // A pass over the listed ports (none listed: a wait for ports) ended without a controller answering; the
    // window says so, with what to check, until a controller answers.
    virtual void Show_Pass_Ended(int ports) = 0;
};

// What the search windows say after a pass without a controller (%1: the number of ports tried).
inline constexpr const char* Search_Pass_Ended_Key = "Search_Port_None";
inline constexpr const char* Search_Pass_Ended_English
    = "No controller found on %1 ports; check ignition, cable, access to the device";

// The port search: lists the serial ports, opens them one after the other and
// lets the probe try each (a few probes per port), until a controller
// identifies itself.  A port preferred by the search goes first and is tried
// again between the others: on the first search the stored port, later a port
// that appeared since the previous search.  The port tried is the link's port
// only while it is tried: the stored port changes when a controller answers
// on it, or when the fitter chooses one, never because a search found nothing.
class Port_Search
{
public:
    Port_Search(Link_State& link, Link_Port& port, Link_Settings& settings, Link_Timer_Factory& timers,
        const Link_Timing& timing);
    ~Port_Search();

    void Set_View(Port_Search_View* view) { View = view; }
    void Set_Link_View(Link_View* view) { Main_View = view; }
    // How a port is opened (close, set the name, clear the error flag, open);
    // the request loop provides it.
    void Set_Port_Opener(std::function<void(const QString&)> opener) { Open_Port = std::move(opener); }

    void Start_Port_Search();
    void Next_Port();
    // Builds the search order and counts the ports.
    void List_Serial_Ports();
    // Tick of the search timer.
    void Timer_Select_ComPortTimer();
    // One probe is about to go out while the search runs: counts it, or moves
    // on to the next port once the port had its tries.
    void Count_Probe();

    // The search window was shown / closed by the user or by the connection. Closing it stops the search, and
    // the port stored before it is the link's port again.
    void Search_Window_Shown() { Search_Running = true; }
    void Search_Window_Closed();
    // A controller identified itself: the search ends.
    void End_Search();
    // The port failed: the search starts over after a pause (when the search setting is on).
    void Port_Failed();
    // The fitter chose a port (the port set-up dialog): it becomes the stored
    // port, a running search ends, and the port is reopened on it when the
    // system lists it; else it is closed and the send step opens it once listed.
    void Use_Port(const QString& name);

    bool Running() const { return Search_Running; }
    const QStringList& Port_List() const { return Ports; }
    int Position() const { return Current; }
    int Tries() const { return Try_Count; }
    int Timer_Interval() const;
    bool Timer_Running() const;

private:
    Link_State& Link;
    Link_Port& Port;
    Link_Settings& Settings;
    Link_Timing Timing;
    Port_Search_View* View = nullptr;
    Link_View* Main_View = nullptr;
    std::function<void(const QString&)> Open_Port;
    std::unique_ptr<Link_Timer> Timer_Select_ComPort;

    QStringList Listed; // names as the system lists them (the window's list)
    QStringList Previous_Listed; // of the previous search
    QStringList Search_Order; // preferred first
    QStringList Ports; // the order tried, preferred repeated
    int Previous_Count = 0;
    int Current = -1;
    int Try_Count = 0;
    bool Preferred_Found = false;
    bool Search_Running = false;
    bool Waiting_Shown = false;
    bool Found_Shown = false;
    // The end of the current pass was shown.
    bool Pass_Reported = false;
};
