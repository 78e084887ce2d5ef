#pragma once
#include "link/link_quality.h"
#include "link/link_timing.h"
#include "link/link_view.h"
#include "link/pending_requests.h"
#include "link/port_search.h"
#include <cstdint>
#include <functional>
#include <memory>

class Configuration_Class;

struct Link_State;
class Link_Port;
class Link_Settings;
class Link_Timer;
class Link_Timer_Factory;
class Scripted_Protocol;
class Chained_Protocol;
class Loader_Protocol;

// The one place where frames reach and leave the serial port.  Exactly one
// request is outstanding: a builder fills the transmit buffer and calls
// Send_Packet; the send timer writes the frame after the reply delay and then
// waits the reply time-out; the receive handler accepts a reply only when its
// length, its echo of class and command and its sum are right, and hands it by
// class to the request-sequence interpreter (0x17), the reply dispatcher (0x35)
// or the firmware loader (0xF1).  A 5 s watchdog notices a lost link, a check
// timer keeps the send timer and the watchdog running while connected, and the
// link quality falls from 100 % at each reply towards the time-out.
//
// Everything runs on the user-interface thread; timers come from the factory, so
// tests drive them with their own clock.
class Request_Loop
{
public:
    // The program decides which codes write (the gate's table) and, unless given, the link's timing.
    Request_Loop(Link_State& link, Link_Port& port, Link_Settings& settings, Link_View& view,
        Link_Timer_Factory& timers, Program_Variant variant);
    Request_Loop(Link_State& link, Link_Port& port, Link_Settings& settings, Link_View& view,
        Link_Timer_Factory& timers, Program_Variant variant, const Link_Timing& timing);
    ~Request_Loop();
    Request_Loop(const Request_Loop&) = delete;
    Request_Loop& operator=(const Request_Loop&) = delete;

    // The reply handlers; a class without one is not handled.
    void Set_Scripted_Protocol(Scripted_Protocol* handler) { Scripted = handler; }
    void Set_Chained_Protocol(Chained_Protocol* handler) { Chained = handler; }
    void Set_Loader_Protocol(Loader_Protocol* handler) { Loader = handler; }
    void Set_Port_Search_View(Port_Search_View* view) { Search.Set_View(view); }
    // Called when the link is declared lost (and when the quality falls to 0
    // while the loader owns the link): the firmware version number becomes 0.
    void Set_Firmware_Clear(std::function<void()> clear) { Clear_Firmware_Version = std::move(clear); }
    // Called after every block received that a port error did not cut short (valid or not, partial too), after
    // its dispatch: the live displays that follow each reply hang here.
    void Set_Reply_Hook(std::function<void()> hook) { Reply_Hook = std::move(hook); }
    // Called when the link goes down (identification in progress dropped, ...).
    void Set_Link_Down_Hook(std::function<void()> hook) { Link_Down_Hook = std::move(hook); }
    // Called when the live values are no longer current: no current data for the watchdog time, the link down or
    // the port changed, a controller identified anew. The program clears them and blanks its live fields.
    void Set_Live_Data_Hook(std::function<void(Live_Data_State)> hook) { Live_Data_Hook = std::move(hook); }
    // The program's language texts by key; without it a key stands for its text.
    void Set_Language(std::function<QString(const QString&)> text) { Lang_Text = std::move(text); }

    // Every decoded current-data reply: the live values are current for the watchdog time from now.
    void Current_Data_Decoded();
    Live_Data_State Live_Data() const { return Live_Data_; }

    // Requests.
    // Finishes the request in the transmit buffer (sum) and arms the send timer.
    void Send_Packet();
    // Class of the last frame sent, the code in bytes 1 to 3; the caller sets both lengths.
    void Send_Short_Request(uint8_t code);
    // Builds the next probe (class alternating) and queues it.
    void Send_Probe();
    // Builds the connection script and runs it (without an interpreter: a probe).
    void Start_Connect_Script();

    // Pending-request codes: the exchanges the windows ask for.
    Pending_Requests& Pending() { return Pending_Queue; }
    // The program's one entry for exchanges: the cause is the fitter's action behind it (Read for a reading); a
    // write without one is dropped by the gate. False when it was dropped.
    bool Set_Pending_Request(uint8_t code, Request_Cause cause) { return Pending_Queue.Request(code, cause); }

    // Port and connection.
    // Opens the configured port when it is listed; else probes (and opens it as
    // soon as the system lists it).  Or runs the port search when that setting is on.
    void Start_Link();
    // Close, set the name, clear the port-error flag, open.
    void Reopen_Port(const QString& name);
    // Opens the configured port; while it is busy or not listed, tries again every second.
    void Open_Configured_Port();
    void Close_Port();
    bool Port_In_Registry();
    void Show_Connected();
    // Every run of the request programs has the watchdog running, from the first probe on. A running watchdog is
    // left as it is: only a handled reply restarts it, so a controller that stops answering while its step is
    // repeated after each time-out is still found lost after 5 s.
    void Start_Watchdog();
    void Show_Disconnected();
    void Port_Closed();
    void Port_Failure();
    // A write whose frame went unanswered for the watchdog time was given up: the fitter sees the message of that
    // frame (as the watchdog names a lost transfer) with what was not written.
    void Report_Write_Given_Up(uint8_t command, const QString& what);
    // Close the main window after the next reply.
    void Set_Close_After_Reply(bool on) { Close_After_Reply = on; }
    // Stops the send timer, the watchdog, the check timer and the quality display.
    void Stop_Link_Timers();

    // Handlers of the serial port's events.
    void ComPortAfterOpen();
    void ComPortAfterClose();
    void ComPortRxChar();

    // Timer bodies.
    void Timer_SendingTimer();
    void Timer_ConnectTimer();
    void Timer_Check_TxTimer();
    void Connect_Stabil_Tick();

    // Link quality.
    void Reset_Connect_Stabil();
    void Stop_Connect_Stabil();
    int Link_Quality() const { return Quality; }

    Port_Search& Port_Search_Logic() { return Search; }
    Link_State& State() { return Link; }
    const Link_Timing& Timing() const { return Timing_; }

    // Liveness: while the port is open the link always has a request on the line or a timer that moves it on (send
    // step, watchdog, check timer, reopening, port search). It is checked as each event the link handles ends (a
    // reply taken or dropped, a timer fired, the port opened or closed, a probe or identification step, a window or
    // the loader changing the link); a link found idle is resumed at once (send step and watchdog started) and the
    // breach is logged and counted. The owner's Stop_Link_Timers (program exit) stops it on purpose: no breach.
    int Liveness_Breaches() const { return Breaches; }
    // How the link stood at its first breach (empty while none came).
    const QString& First_Liveness_Breach() const { return First_Breach; }
    // An owner outside the loop (the loader, the exchange-log window) that changes the link in several calls holds
    // one of these over them: the link is checked once, when the outermost one ends. `who` is named in the log.
    class Link_Event
    {
    public:
        Link_Event(Request_Loop& loop, const char* who);
        ~Link_Event();
        Link_Event(const Link_Event&) = delete;
        Link_Event& operator=(const Link_Event&) = delete;

    private:
        Request_Loop& Loop;
    };

    // For tests and diagnostics.
    Link_Timer& Sending_Timer() { return *Timer_Sending; }
    Link_Timer& Connect_Timer() { return *Timer_Connect; }
    Link_Timer& Check_Timer() { return *Timer_Check_Tx; }
    Link_Timer& Quality_Timer() { return *Timer_Connect_Stabil; }
    Link_Timer& Reopen_Timer() { return *Timer_Reopen; }
    Link_Timer& Live_Data_Timer() { return *Timer_Live_Data; }
    bool Watchdog_Latch() const { return Watchdog_Latched; }
    // Replies dropped because no request was on the line for them (late, repeated, unasked).
    int Stray_Reply_Count() const { return Stray_Replies; }
    // A frame went out and no reply has been taken for it yet.
    bool Request_On_Line() const { return Awaiting_Reply; }
    int Quality_Decrement() const { return Decrement; }
    // The language key of the message that names a lost transfer by its frame's class and command; empty for
    // a transfer whose loss is not reported (polling, probes).
    static QString Watchdog_Message(uint8_t frame_class, uint8_t command, bool percent_is_configuration = false);
    // What the configuration values one parameter code carries are called in the fitter's language, joined (""
    // for none): how a lost write names what was not written. Each by the text that describes it in a car file,
    // else by its caption on the configuration page, else by a name of its own, else by its car-file key.
    // With the configuration given, each name is followed by the value the write carried, as its editor shows it
    // ("Vaporizer temperature 35 °C").
    QString Parameter_Names(uint8_t code) const
    {
        return Parameter_Names(code, Lang_Text, Written_Values ? Written_Values() : nullptr);
    }
    static QString Parameter_Names(
        uint8_t code, const std::function<QString(const QString&)>& text, const Configuration_Class* values = nullptr);
    // The configuration whose values the writes carry.
    void Set_Written_Values(std::function<const Configuration_Class*()> values) { Written_Values = std::move(values); }

    // What the link is doing: the port, the last frame sent and the next, and which of its timers run.
    QString Idle_Link_State() const;

private:
    bool Link_Moves_On() const;
    void Check_Liveness();
    void Send_Frame();
    bool Start_Quiet_Guard();
    void Keep_Reopening();
    void Dispatch_Reply(uint8_t frame_class);
    void Reply_Time_Out();
    void Count_Stray_Reply();
    void Take_Quality_Step_Early();
    void Undo_Early_Quality_Step();
    int Send_Delay_Ms() const;
    int Take_Quality_Step();
    void Restart_Quality_Timer(int interval_ms);
    void Link_Lost();
    // The live values are cleared; with `wait_for_data` the loss time starts for the first current data.
    void Clear_Live_Data(bool wait_for_data);
    void Live_Data_Time_Out();

    Link_State& Link;
    Link_Port& Port;
    Link_Settings& Settings;
    Link_View& View;
    Link_Timing Timing_;
    Link_Timer_Factory& Clock;
    Scripted_Protocol* Scripted = nullptr;
    Chained_Protocol* Chained = nullptr;
    Loader_Protocol* Loader = nullptr;
    std::function<void()> Clear_Firmware_Version;
    std::function<void()> Link_Down_Hook;
    std::function<void()> Reply_Hook;
    std::function<void(Live_Data_State)> Live_Data_Hook;
    std::function<QString(const QString&)> Lang_Text;
    std::function<const Configuration_Class*()> Written_Values;

    std::unique_ptr<Link_Timer> Timer_Sending;
    std::unique_ptr<Link_Timer> Timer_Connect;
    std::unique_ptr<Link_Timer> Timer_Check_Tx;
    std::unique_ptr<Link_Timer> Timer_Connect_Stabil;
    std::unique_ptr<Link_Timer> Timer_Reopen;
    std::unique_ptr<Link_Timer> Timer_Live_Data;
    Pending_Requests Pending_Queue;
    Port_Search Search;

    int Sent_Length = 0;
    // A frame went out and its reply has not come yet.
    bool Awaiting_Reply = false;
    // After a time-out: whatever arrives is dropped until the line has been quiet for the guard.
    bool Quieting = false;
    bool Close_After_Reply = false;
    bool Quality_Step_Pending = false;
    // When the first tick after a reply is due (on the timers' clock), and, after the step was taken early, the
    // interval of the ticks that follow the first fall (0 otherwise).
    int64_t Quality_Setup_Due = 0;
    int Early_Step_Interval = 0;
    bool Watchdog_Latched = false;
    int Quality = 0;
    int Decrement = 0;
    int Stray_Replies = 0;
    // Liveness: nesting of the events under way, the outermost one's name, the owner's stop, the breaches.
    int Event_Depth = 0;
    const char* Event_Name = "";
    bool Stopped_By_Owner = false;
    int Breaches = 0;
    QString First_Breach;
    Reply_Fault_Share Fault_Share;
    Live_Data_State Live_Data_ = Live_Data_State::Cleared;
};
