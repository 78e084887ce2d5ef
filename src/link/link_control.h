#pragma once
#include <QString>

// What the main window asks of the controller link at start-up, on the Settings page's port buttons and at
// shut-down. The request/reply loop implements it; until a link is attached the program runs on the idle link
// below, which opens nothing.
class Link_Control
{
public:
    virtual ~Link_Control() = default;
    // True when the port name is in the operating system's serial-port list (exact, case-sensitive).
    virtual bool Port_In_Registry(const QString& port_name) = 0;
    virtual void Start_Port_Search() = 0;
    // Sets the port component's port and opens it; the open handler starts the connection.
    virtual void Open_Port(const QString& port_name) = 0;
    // Opens the stored port at start-up; a port another program holds, or one the system does not list yet, is
    // tried again every second until it opens.
    virtual void Open_Saved_Port() = 0;
    // The fitter chose a port: it becomes the stored port, a running search ends, and the link reopens on it
    // (at once when the system lists it, else as soon as it does).
    virtual void Use_Port(const QString& port_name) = 0;
    // Builds the connection script and sends a probe; the send timer keeps probing until the port is listed.
    virtual void Start_Probe() = 0;
    // Stops Timer_Connect, Timer_Sending, Timer_Error and Timer_ACB_View.
    virtual void Stop_Link_Timers() = 0;
    virtual void Close_Port() = 0;
    virtual bool Port_Is_Open() const = 0;
    virtual bool Connected() const = 0;
};

class Idle_Link_Control : public Link_Control
{
public:
    bool Port_In_Registry(const QString&) override { return false; }
    void Start_Port_Search() override { }
    void Open_Port(const QString&) override { }
    void Open_Saved_Port() override { }
    void Use_Port(const QString&) override { }
    void Start_Probe() override { }
    void Stop_Link_Timers() override { }
    void Close_Port() override { }
    bool Port_Is_Open() const override { return false; }
    bool Connected() const override { return false; }
};
