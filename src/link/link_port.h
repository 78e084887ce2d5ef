#pragma once
#include <QString>
#include <QStringList>
#include <cstdint>

// The serial port as the request loop uses it.  The program adapts its
// serial-port component to this; tests fake it.  The component reports its
// events (after open, after close, bytes received) by calling the loop's
// handlers, on the user-interface thread.
class Link_Port
{
public:
    virtual ~Link_Port() = default;
    // The port-error flag shared with the component: set by any failed open,
    // read, write or purge; while it is set the component moves nothing.
    virtual uint8_t& Port_Error() = 0;
    // The component reports its device open.
    virtual bool Connected() const = 0;
    virtual void Set_Port_Name(const QString& name) = 0;
    virtual void Open() = 0;
    virtual void Close() = 0;
    // Bytes written; fewer than asked (and the error flag set) on failure.
    virtual int Write(const uint8_t* bytes, int count) = 0;
    // Reads up to `count` bytes; returns the number read.
    virtual int Read(uint8_t* bytes, int count) = 0;
    // Discards what was received and not read, and what waits to be sent.
    virtual void Purge() = 0;
    // The operating system's serial-port list, in its order.
    virtual QStringList List_Ports() = 0;
    // True when the name is in that list (exact, case-sensitive).
    virtual bool Listed(const QString& name) = 0;
    // Why the last open failed (busy, missing, no permission), for the fitter; empty when unknown.
    virtual QString Open_Error() const { return {}; }
};
