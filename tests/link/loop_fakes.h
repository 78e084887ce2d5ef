/*
 * Lets a test run a Request_Loop without hardware, a window or real time. Loop_Bench joins the
 * loop to an in-memory port, a view that records what it is told, and a fake clock. Frames the
 * loop sends collect in the port's Written list; a test answers through Reply, which fills the
 * input and then raises the receive event. Opening and closing the port call back into the loop in
 * the same way.
 */
#pragma once
#include "fake_link_timers.h"
#include "link/frame_sum.h"
#include "link/link_port.h"
#include "link/link_protocols.h"
#include "link/link_settings.h"
#include "link/link_state.h"
#include "link/link_view.h"
#include "link/request_loop.h"
#include <QByteArray>
#include <QStringList>
#include <functional>
#include <ostream>
#include <vector>

// GoogleTest finds this overload through the argument's type and prints a QString in a failed
// check as readable text.
inline void PrintTo(const QString& text, std::ostream* out)
{
    *out << '"' << text.toStdString() << '"';
}

// A serial port in memory: the test lists and unlists ports, sees each frame
// written with the fake clock's time, and puts reply bytes in to be read.
class Fake_Link_Port : public Link_Port
{
public:
    explicit Fake_Link_Port(Fake_Timer_Clock& clock)
        : Clock(clock)
    {
    }
    struct Written_Frame {
        int64_t Time = 0;
        QString Port;
        QByteArray Bytes;
    };

    // Returned by reference so that the caller can reset it. While it is not zero, Write and Read
    // transfer nothing and return 0.
    uint8_t& Port_Error() override { return Error; }
    bool Connected() const override { return Is_Connected; }
    void Set_Port_Name(const QString& name) override { Name = name; }
    void Open() override
    {
        // Counts every attempt, including those refused and those made while already open.
        ++Opens;
        if (Is_Connected)
            return;
        // A name that is unlisted or refused sets the error, leaves the port closed and does not
        // call On_Open.
        if (!Ports.contains(Name) || Refused.contains(Name)) {
            Error = 1;
            return;
        }
        // Set before the callback, so the handler already sees a connected port.
        Is_Connected = true;
        Opened_Names.append(Name);
        if (On_Open)
            On_Open();
    }
    void Close() override
    {
        // Closing a closed port raises no event. The flag also drops before On_Close runs, so a
        // Close from inside the handler returns here instead of recursing.
        if (!Is_Connected)
            return;
        Is_Connected = false;
        if (On_Close)
            On_Close();
    }
    int Write(const uint8_t* bytes, int count) override
    {
        if (Error)
            return 0;
        // A failed write is not recorded. It leaves the error set, so later writes stop at the
        // check above until someone clears it.
        if (Write_Fails) {
            Error = 1;
            return 0;
        }
        // The bytes are copied, so the caller may reuse its buffer, and the frame keeps the port
        // name and clock time of its writing.
        Written.push_back({ Clock.Now, Name, QByteArray(reinterpret_cast<const char*>(bytes), count) });
        if (On_Write)
            On_Write(Written.back().Bytes);
        return count;
    }
    int Read(uint8_t* bytes, int count) override
    {
        if (Error)
            return 0;
        // Hands out no more than is waiting: with 5 bytes in Input and a count of 3 it returns 3
        // and leaves 2 for the next read. An empty input gives 0.
        const int n = std::min<int>(count, int(Input.size()));
        std::memcpy(bytes, Input.constData(), size_t(n));
        Input.remove(0, n);
        return n;
    }
    void Purge() override { Input.clear(); }
    QStringList List_Ports() override { return Ports; }
    bool Listed(const QString& name) override
    {
        // Only these single-name queries are counted, not calls to List_Ports.
        ++Lists;
        return Ports.contains(name);
    }
    QString Open_Error() const override
    {
        return Refused.contains(Name)
            ? Name + QStringLiteral(": lock (the port is in use) failed: Device or resource busy")
            : QString();
    }

    // The device vanishes: the next transfer fails and the system no longer lists it.
    void Unplug()
    {
        // Is_Connected stays true and On_Close is not called, so a write is what brings the loss
        // to light.
        Ports.removeAll(Name);
        Write_Fails = true;
    }
    // The device may return under another name. The port is left closed without calling On_Close,
    // and a pending Error stays as it is.
    void Plug_Back(const QString& name)
    {
        Ports.append(name);
        Write_Fails = false;
        Is_Connected = false;
    }

    Fake_Timer_Clock& Clock;
    uint8_t Error = 0;
    bool Is_Connected = false;
    bool Write_Fails = false;
    QString Name;
    QStringList Ports;
    QStringList Refused;
    QStringList Opened_Names;
    int Opens = 0;
    int Lists = 0;
    QByteArray Input;
    std::vector<Written_Frame> Written;
    std::function<void()> On_Open;
    std::function<void()> On_Close;
    std::function<void(const QByteArray&)> On_Write;
};

// Records calls as counters, as lists where the order matters, or as the last value alone; it
// never calls back into the loop.
class Fake_Link_View : public Link_View
{
public:
    void Show_Connected_State() override { ++Connected_Shown; }
    void Show_Disconnected_State() override { ++Disconnected_Shown; }
    void Show_Port_Status(const QString& text, int item) override
    {
        Port_Status = text;
        Port_Status_Item = item;
    }
    void Show_Protocol_Activity(int item) override { Protocol_Item = item; }
    void Show_Link_Quality(int percent, int item) override
    {
        Quality.push_back(percent);
        Quality_Item = item;
    }
    void Stop_Link_Quality_Display() override { ++Quality_Stopped; }
    void Show_Link_Message(const QString& key) override { Messages.append(key); }
    void Show_Write_Given_Up(const QString& key, const QString& what) override
    {
        // The key also joins Messages, so a check on that list sees abandoned writes among the
        // ordinary messages.
        Messages.append(key);
        Given_Up.append(what);
    }
    void Show_Transfer_Failed() override { ++Transfer_Failed; }
    void Refresh_Live_Displays() override { ++Refreshes; }
    void Show_Live_Data_State(Live_Data_State state) override { Live_Data_States.push_back(state); }
    void Show_No_Current_Data(const QString& fault_key) override { No_Data_Faults.append(fault_key); }
    void Show_Link_Status(const Link_Status& status) override { Statuses.push_back(status); }
    void Close_Main_Window() override { ++Close_Requests; }
    void Show_No_Port() override { ++No_Port_Shown; }
    void Show_Port_Name(const QString& name) override { Port_Name_Shown = name; }
    // Only the kind of event is kept; the four numbers are dropped.
    void Log_Exchange(Exchange_Event event, int, int, int, int) override { Events.push_back(event); }

    int Connected_Shown = 0;
    int Disconnected_Shown = 0;
    QString Port_Status;
    int Port_Status_Item = 0;
    int Protocol_Item = 0;
    std::vector<int> Quality;
    int Quality_Item = 0;
    int Quality_Stopped = 0;
    QStringList Messages;
    // What each write given up named.
    QStringList Given_Up;
    int Transfer_Failed = 0;
    int Refreshes = 0;
    std::vector<Live_Data_State> Live_Data_States;
    QStringList No_Data_Faults;
    // Every state the status line was given, in order.
    std::vector<Link_Status> Statuses;
    int Close_Requests = 0;
    int No_Port_Shown = 0;
    QString Port_Name_Shown;
    std::vector<Exchange_Event> Events;
};

// A frame with its sum.
inline QByteArray Frame(std::initializer_list<int> bytes)
{
    QByteArray frame;
    for (int b : bytes)
        frame.append(char(uint8_t(b)));
    // The sum is worked out before it is appended, so it covers only the given bytes: two values
    // make a frame of three bytes.
    frame.append(char(Frame_Sum(reinterpret_cast<const uint8_t*>(frame.constData()), size_t(frame.size()))));
    return frame;
}

// The loop with fakes around it; the port's events go to the loop's handlers.
struct Loop_Bench {
    explicit Loop_Bench(const Link_Timing& timing = Link_Timing::ViretoGAS(), int reply_delay = 60)
        : Port(Clock)
    {
        // The settings and the port list are filled in before the loop is built, so its
        // constructor already finds them.
        Settings.Delay = reply_delay;
        Settings.Port = QStringLiteral("/dev/ttyUSB0");
        Port.Ports = { QStringLiteral("/dev/ttyUSB0") };
        Loop = std::make_unique<Request_Loop>(Link, Port, Settings, View, Clock, Program_Variant::ViretoGAS, timing);
        // The handlers use Loop, so they are attached once it exists.
        Port.On_Open = [this] { Loop->ComPortAfterOpen(); };
        Port.On_Close = [this] { Loop->ComPortAfterClose(); };
    }
    // Delivers reply bytes as one receive event.
    void Reply(const QByteArray& bytes)
    {
        // The bytes must be in Input before the event, because the handler reads them from there.
        Port.Input.append(bytes);
        Loop->ComPortRxChar();
    }
    // Valid only after at least one frame was written, since back() needs a non-empty list.
    const QByteArray& Last_Written() const { return Port.Written.back().Bytes; }

    // The clock precedes the port that refers to it. Loop comes last and is therefore destroyed
    // first, while the objects passed to it still exist.
    Fake_Timer_Clock Clock;
    Fake_Link_Port Port;
    Plain_Link_Settings Settings;
    Fake_Link_View View;
    Link_State Link;
    std::unique_ptr<Request_Loop> Loop;
};
