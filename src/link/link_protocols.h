#pragma once

// The handlers the request loop hands a valid reply to, by the class byte of the
// frame it answers.  Each reads the reply from the link state's receive buffer
// and, as a rule, builds the next request and calls the loop's Send_Packet.

// Class 0x17: the request-sequence interpreter.
class Scripted_Protocol
{
public:
    virtual ~Scripted_Protocol() = default;
    // Runs the interpreter once for the reply in the receive buffer.
    virtual void Run_Link_Script() = 0;
    // A bulk announcement or bulk block timed out: step back this many
    // elements and run, so that the transfer goes out again.
    virtual void Step_Back_And_Run(int elements) = 0;
    // Builds the connection script and runs it; its first step sends a probe.
    virtual void Start_Connect_Script() = 0;
    // Any other class-0x17 frame timed out: true when the interpreter sent
    // what repeats it (an announced frame goes with its announcement again);
    // false leaves the loop to send the same frame again.
    virtual bool Repeat_Lost_Frame() { return false; }
};

// Class 0x35: the reply dispatcher of the chained protocol.
class Chained_Protocol
{
public:
    virtual ~Chained_Protocol() = default;
    virtual void Dispatch_Chain_Reply() = 0;
    // The link went down: drop an identification in progress.
    virtual void Link_Down() { }
};

// Class 0xF1: the firmware loader.
class Loader_Protocol
{
public:
    virtual ~Loader_Protocol() = default;
    virtual void Dispatch_Loader_Reply() = 0;
    // No reply to a loader frame within the time-out: resend it, restart the
    // load, or resend the current record's header, by the loader's own rules.
    virtual void Loader_Time_Out() = 0;
    // While true the loader owns the link: the watchdog probes no more.
    virtual bool Owns_Link() const = 0;
    // The link quality fell to 0 while the loader owned the link.
    virtual void Handle_Loader_Disconnect() = 0;
    // The watchdog fired while the loader owned the link: poll the loader again.
    virtual void Loader_Watchdog() { }
};
