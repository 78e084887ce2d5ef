#pragma once
#include "link/link_timer.h"
#include "link/link_view.h"
#include <array>
#include <functional>
#include <memory>

// The port field's colour item while its open port has no answering controller (the warning colour).
inline constexpr int Colour_Port_No_Controller = 55;

// A status line's fields for the link's state: the port field (the port in its open or closed colour, or the
// warning that nobody answers on it), the connection field (not connected, the loader's label while it owns the
// link, "connected, no data" with its cause; empty while live, where each program names the controller in its own
// form) and the percentage (in the colours of its band while live or without data, else "0%" in the connection
// field's colours). The texts come from the program's language (`text` answers a key).
Link_Status_Fields Link_Status_Line(const Link_Status& status, const std::function<QString(const QString&)>& text);

// The link as the fitter reads it off the status: whether the identified controller sends current data, what keeps
// it from doing so, and how many of the current-data requests are answered soundly. It sits between the request
// loop and the program's windows and watches the loop's view calls, so the watchdog's re-identification of a
// controller that answers everything but its current data does not wipe what it knows: identified, but without
// valid current data for the loss time, the status reads "connected, no data" with the fault, in the warning
// colour, however often the controller identifies itself meanwhile. The percentage shown is never above the share
// of current-data requests answered in time with a right sum, and its colour is that of its own band.
class Link_Health_View : public Link_View
{
public:
    static constexpr int Loss_Ms = 5000;
    // Current-data requests the percentage is taken over.
    static constexpr int Window = 10;

    // How long an open port may stay without an answering controller before the port field says so.
    static constexpr int No_Controller_Ms = 3000;

    Link_Health_View(Link_View& inner, Link_Timer_Factory& timers);
    ~Link_Health_View() override;
    // The program's texts (the port field's warning is worded by key Port_No_Controller).
    void Set_Text(std::function<QString(const QString&)> text) { Text = std::move(text); }
    // The firmware loader took the link (`owns`) or gave it back: while it owns it the status shows the loader's
    // label at once, and the open port without a controller is no fault.
    void Loader_Owns_Link(bool owns);
    // Run whenever the status leaves the live state: a read under way ("receiving data") is over.
    void Set_Data_Stopped(std::function<void()> stopped) { Data_Stopped = std::move(stopped); }
    // Run when a write of the configuration was given up (the program's host, which holds the configuration).
    void Set_Configuration_Write_Given_Up(std::function<void()> given_up) { Write_Given_Up = std::move(given_up); }
    // The state the status line shows.
    Link_Status Status() const;

    // Identified (now or again within the loss time) and no valid current data for the loss time.
    bool No_Data() const { return No_Data_Shown; }
    Link_Fault Fault() const { return Last_Fault; }
    // Valid current-data replies among the last current-data requests, in per cent.
    int Percent() const;

    // Link_View
    void Show_Connected_State() override;
    void Show_Disconnected_State() override;
    void Show_Port_Status(const QString& text, int colour_item) override;
    void Show_Protocol_Activity(int colour_item) override { Inner.Show_Protocol_Activity(colour_item); }
    void Show_Link_Quality(int percent, int colour_item) override;
    void Stop_Link_Quality_Display() override;
    void Show_Link_Message(const QString& key) override { Inner.Show_Link_Message(key); }
    void Show_Write_Given_Up(const QString& key, const QString& what) override { Inner.Show_Write_Given_Up(key, what); }
    void Configuration_Write_Given_Up() override
    {
        if (Write_Given_Up)
            Write_Given_Up();
        Inner.Configuration_Write_Given_Up();
    }
    void Show_Transfer_Failed() override { Inner.Show_Transfer_Failed(); }
    void Refresh_Live_Displays() override { Inner.Refresh_Live_Displays(); }
    void Reply_Judged(Reply_Verdict verdict) override;
    void Show_Live_Data_State(Live_Data_State state) override;
    void Show_No_Current_Data(const QString& fault_key) override { Inner.Show_No_Current_Data(fault_key); }
    void Show_Late_Reply() override;
    void Close_Main_Window() override { Inner.Close_Main_Window(); }
    void Reset_Status_Messages() override { Inner.Reset_Status_Messages(); }
    void Show_No_Port() override { Inner.Show_No_Port(); }
    void Show_Port_Name(const QString& name) override { Inner.Show_Port_Name(name); }
    void Enable_Port_Setup(bool enabled) override { Inner.Enable_Port_Setup(enabled); }
    void Show_Tx_Frame(const uint8_t* bytes, int count) override;
    void Show_Rx_Frame(const uint8_t* bytes, int count) override;
    void Show_Rx_Error_Frame(const uint8_t* bytes, int count) override { Inner.Show_Rx_Error_Frame(bytes, count); }
    void Show_Watchdog_Indicator() override { Inner.Show_Watchdog_Indicator(); }
    void Log_Exchange(Exchange_Event event, int sum, int last_byte, int count, int expected) override
    {
        Inner.Log_Exchange(event, sum, last_byte, count, expected);
    }

private:
    // Tells the view the state when what the status line says changed.
    void Publish();
    void Check();
    void Show_No_Data();
    void No_Controller();
    void Record_Current_Data(bool valid);
    bool In_Streak(int64_t now) const;

    Link_View& Inner;
    Link_Timer_Factory& Clock;
    std::unique_ptr<Link_Timer> Timer_Check;
    std::unique_ptr<Link_Timer> Timer_No_Controller;
    std::function<QString(const QString&)> Text;
    std::function<void()> Data_Stopped;
    std::function<void()> Write_Given_Up;
    // The port's own text (the open port's, or the closed one's with why it closed).
    QString Port_Text;
    bool Port_Open = false;
    bool No_Controller_Shown = false;
    bool Loader_Owns = false;

    bool Identified = false;
    // The identification (or the valid current data) the loss time counts from; -1: none since the port opened.
    int64_t Data_Or_Identified_Ms = -1;
    int64_t Disconnected_Ms = -1;
    bool No_Data_Shown = false;
    Link_Fault Last_Fault = Link_Fault::None;

    // The frame last sent, until a reply (or a late one) is seen for it.
    bool Awaiting = false;
    uint8_t Sent_Command = 0;
    bool Late_Seen = false;
    bool Reply_Read = false;
    // A current-data request went out and is not decided yet.
    bool Current_Data_Open = false;

    bool Published = false;
    Link_Status Last_Published;

    std::array<bool, Window> Answered {};
    int Next = 0;
    int Count = 0;
};
