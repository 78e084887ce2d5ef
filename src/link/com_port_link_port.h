#pragma once
#include "config/program_variant.h"
#include "link/link_port.h"
#include <functional>

class TComPort;
class Request_Loop;

// The serial-port component as the request loop's port: its transfers, its
// open and close, the system's port list, and its events handed to the loop.
class Com_Port_Link_Port : public Link_Port
{
public:
    // `list` replaces the system's port list (tests list their pseudo-terminals).
    explicit Com_Port_Link_Port(TComPort& port, std::function<QStringList()> list = {});

    // The line as the programs use it: 9600 baud, 8N1, no handshake, and a read
    // that waits for the whole reply unless the line stays quiet for 300 ms
    // (500 ms in the later programs).
    static void Configure(TComPort& port, Program_Variant variant);
    // The component's after-open, after-close and receive events go to the loop.
    void Attach(Request_Loop& loop);

    uint8_t& Port_Error() override;
    bool Connected() const override;
    void Set_Port_Name(const QString& name) override;
    void Open() override;
    void Close() override;
    int Write(const uint8_t* bytes, int count) override;
    int Read(uint8_t* bytes, int count) override;
    void Purge() override;
    QStringList List_Ports() override;
    bool Listed(const QString& name) override;
    QString Open_Error() const override;

private:
    TComPort& Port;
    std::function<QStringList()> List;
};
