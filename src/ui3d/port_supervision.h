#pragma once
#include <QString>

// What the port supervision reads and does. The Control window's host implements it over the port component;
// tests record the calls.
class Port_Supervision_Host
{
public:
    virtual ~Port_Supervision_Host() = default;
    // The saved port is in the operating system's serial-port list.
    virtual bool Saved_Port_Listed() = 0;
    // The port component's error flag (set by a failed open, read or write).
    virtual bool Port_Error() = 0;
    virtual void Clear_Port_Error() = 0;
    // Link down after a failed write; the search may take over from here.
    virtual void Port_Failure() = 0;
    // Sets the component's port to the saved one and opens it (a failed open sets the error flag).
    virtual void Open_Saved_Port() = 0;
    // Sets the component's port to the saved one and closes it.
    virtual void Close_Saved_Port() = 0;
    virtual void Stop_Sending() = 0;
    // The Control window's port label: "Block", or the saved port's name.
    virtual void Show_Port_Blocked() = 0;
    virtual void Show_Saved_Port_Name() = 0;
    virtual void Show_Message(int kind) = 0;
    // Closes a message 19 or 20 still shown, and lets the temperature-table message come again.
    virtual void Close_Port_Message() = 0;
    virtual void Enable_Search_Button(bool on) = 0;
    virtual bool Search_Port_On() = 0;
    virtual bool Port_Window_Shown() = 0;
    virtual void Start_Search() = 0;
};

// The port supervision of the 100 ms tick: opens the saved port after start-up, and after a failure reopens it
// once it is listed again, or hands over to the port search when it is gone and searching is on. A port that
// cannot be opened is reported once and is not opened again while the error flag stays set; only its leaving
// the list clears the flag.
class Port_Supervision
{
public:
    // After the main window's show: the next tick opens the port.
    void Start();
    // After a failed write: one second of checking before the reopen (nothing changes while running).
    void Start_After_Error();
    void Stop() { Running = false; }
    void Tick(Port_Supervision_Host& host);

    bool Is_Running() const { return Running; }
    int Countdown() const { return Countdown_; }
    bool Port_Choice_Enabled() const { return Choice_Enabled; }
    // The fitter may choose a port again (the configuration window's port page shares the flag).
    void Enable_Port_Choice(bool on) { Choice_Enabled = on; }

private:
    bool Running = false;
    int Countdown_ = 0;
    bool Blocked_Once = false;
    bool Choice_Enabled = true;
};
