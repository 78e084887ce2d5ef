#pragma once
#include <QString>
#include <cstdint>
#include <functional>

// Colour items (background; the text colour is the next item) the link shows its state in.
constexpr int Colour_Protocol_Sent = 30;
constexpr int Colour_Protocol_Reply = 31;
constexpr int Colour_Port_Open = 32;
constexpr int Colour_Port_Closed = 34;
constexpr int Colour_Connected = 36;
constexpr int Colour_Disconnected = 48;
// Identified, but without current data.
constexpr int Colour_No_Data = 44;
constexpr int Colour_No_Port = 55;

// What keeps current data from coming, as the status names it.
enum class Link_Fault { None, No_Reply, Bad_Sum, Late_Reply };
// The language key of a fault's words; empty for none.
const char* Link_Fault_Key(Link_Fault fault);

// The link's state as every program's status line tells it: the port, who owns the link, the controller, its
// current data and what keeps the data from coming. One state, so that no field of a status line contradicts
// another (a port warning while the loader works, "receiving data" beside "no data").
struct Link_Status {
    enum class State {
        Port_Closed, // no port open
        Loader, // the firmware loader owns the link: its own label, no port warning
        Searching, // the port is open and no controller has answered yet
        No_Controller, // the port is open and nobody has answered for a while
        No_Data, // identified, but no valid current data for the loss time
        Live, // identified and current data coming
    };
    State Now = State::Port_Closed;
    // The port's text: the open port's, or the closed one's with why it closed (empty: none shown).
    QString Port;
    Link_Fault Fault = Link_Fault::None;
    // Valid current-data replies among the last current-data requests.
    int Percent = 0;
    bool operator==(const Link_Status&) const = default;
};

// A status field's words: its text and colour item (the text colour is the next item).
struct Link_Status_Words {
    QString Text;
    int Colour_Item = 0;
    bool operator==(const Link_Status_Words&) const = default;
};
struct Link_Status_Fields {
    Link_Status_Words Port;
    Link_Status_Words Connection;
    Link_Status_Words Percent;
};

// How current the live values are: taken from a current-data reply within the link's loss time; none came for that
// long while the controller is identified; or cleared, because the link, the port or the controller changed.
enum class Live_Data_State { Live, No_Data, Cleared };

// Events of the exchange log (kept in errors mode).
enum class Exchange_Event {
    Unhandled_Class = 1, // a valid reply of a class no handler takes
    Bad_Reply = 2, // wrong echo or wrong sum
    Short_Reply = 3, // fewer or more bytes than expected
    Stray_Reply = 4, // bytes while no request was on the line (a late or repeated reply): dropped unread
    Idle_Link_Resumed = 5, // the port open with no request on the line and no timer running: the link resumed
    Time_Out = 10, // no reply within the reply time-out
    Resent = 11, // after the time-out rules / the watchdog stopped sending
    Watchdog_End = 12,
};

// How the request loop judged the bytes a receive event brought for the request on the line: the expected length
// with the request's echo and a right sum, the expected length but a wrong echo or sum, or fewer bytes.
enum class Reply_Verdict { Sound, Wrong, Short };

// The message of a write the link gave up: "<what>: the controller did not confirm it. The program reads back
// what the controller holds." in the program's language (key Write_Not_Confirmed), or the transfer's message of `key`
// where nothing is named.
QString Write_Given_Up_Text(
    const QString& key, const QString& what, const std::function<QString(const QString&)>& text);

// What the request loop shows and asks of the user interface.  The main window
// implements it; tests fake it.  Nothing here may block or open a nested event
// loop: questions and warnings go to the message window's queue, so a reply
// handler always returns before the next reply is read.
class Link_View
{
public:
    virtual ~Link_View() = default;

    // The connected state of the windows: controller name in the connection
    // status, link buttons and capability enabling, simulator closed, the sound
    // hold-off started, the firmware check started (without waiting for it).
    virtual void Show_Connected_State() = 0;
    // The disconnected state: "not connected" status, link buttons disabled,
    // transmit gauge hidden, wizard closed, averaging blink stopped and so on.
    virtual void Show_Disconnected_State() = 0;
    // `Label_PortStatus`: text and colour item; an empty text clears it.
    virtual void Show_Port_Status(const QString& text, int colour_item) = 0;
    // `Label_ProtokolStatus`: a frame went out (item 30) or a valid reply came (item 31).
    virtual void Show_Protocol_Activity(int colour_item) = 0;
    // The link-quality percentage in the colours of its band.
    virtual void Show_Link_Quality(int percent, int colour_item) = 0;
    // The quality display at rest: the connection-status colours, "0%" while disconnected.
    virtual void Stop_Link_Quality_Display() = 0;
    // A failed transfer: the message window's error (type 7, red) with this text key.
    virtual void Show_Link_Message(const QString& key) = 0;
    // A write given up after its frame stayed unanswered: the message names `what` was not written (values by
    // their names with what they were to be, a block by its name) and what to do, as Write_Given_Up_Text words
    // it; `key` is the transfer's own message, for a write that names nothing. Every view shows it: a view that
    // showed only the key's message left the fitter guessing what was lost.
    virtual void Show_Write_Given_Up(const QString& key, const QString& what) = 0;
    // Just before: the write given up was one of the configuration (a block or values of it). What the fitter made
    // of the configuration is not the controller's, and the read that follows asks before it replaces it.
    virtual void Configuration_Write_Given_Up() { }
    // The watchdog reports a loss: hide `Gauge_Transmit`, show `Button_Input`, and
    // step an open new-car wizard one step back.
    virtual void Show_Transfer_Failed() = 0;
    // After every receive event: the calibration step, the RPM tools ... Samples and traces are taken from decoded
    // current data only, never here.
    virtual void Refresh_Live_Displays() = 0;
    // Just before Refresh_Live_Displays: the loop's verdict on the bytes read (length, echo and sum are judged
    // there only).
    virtual void Reply_Judged(Reply_Verdict /*verdict*/) { }
    // The live values became current again, went without a current-data reply for the loss time (while connected
    // the connection status says "connected, no data", not in the connected colour), or were cleared.
    virtual void Show_Live_Data_State(Live_Data_State state) = 0;
    // Identified, but no valid current data for the loss time, across re-identifications: "connected, no data"
    // in the warning colour, naming the fault by its language key (empty when none is known).
    virtual void Show_No_Current_Data(const QString& /*fault_key*/) { Show_Live_Data_State(Live_Data_State::No_Data); }
    // The link's state changed: every status-line field is drawn from it (Link_Status_Line gives their words).
    virtual void Show_Link_Status(const Link_Status& /*status*/) { }
    // A reply came after its time-out and was dropped.
    virtual void Show_Late_Reply() { }
    // The close-after-reply flag was set: close the main window.
    virtual void Close_Main_Window() = 0;
    // The port opened: the status-message ring is emptied and shown once.
    virtual void Reset_Status_Messages() { }
    // The port status after the port list came up empty ("No_port", the port
    // search button shown); the stored port name stays shown.
    virtual void Show_No_Port() { }
    // `Edit_Port_Name` of the Settings page follows the port being tried, and
    // shows the stored port again when a search pass found nothing.
    virtual void Show_Port_Name(const QString& /*name*/) { }
    // `Button_Setup_Port`: usable while ports are listed.
    virtual void Enable_Port_Setup(bool /*enabled*/) { }

    // Service and errors mode displays; the window shows them only in those modes.
    virtual void Show_Tx_Frame(const uint8_t* /*bytes*/, int /*count*/) { }
    virtual void Show_Rx_Frame(const uint8_t* /*bytes*/, int /*count*/) { }
    virtual void Show_Rx_Error_Frame(const uint8_t* /*bytes*/, int /*count*/) { }
    virtual void Show_Watchdog_Indicator() { }
    virtual void Log_Exchange(Exchange_Event /*event*/, int /*sum*/, int /*last_byte*/, int /*count*/, int /*expected*/)
    {
    }
};
