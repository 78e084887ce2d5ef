#pragma once
#include "link/link_port.h"

// A port between the loop and another port that hands everything on; a test or a benchmark overrides the calls
// it watches.
class Forwarding_Link_Port : public Link_Port
{
public:
    explicit Forwarding_Link_Port(Link_Port& port)
        : Port(port)
    {
    }
    uint8_t& Port_Error() override { return Port.Port_Error(); }
    bool Connected() const override { return Port.Connected(); }
    void Set_Port_Name(const QString& name) override { Port.Set_Port_Name(name); }
    void Open() override { Port.Open(); }
    void Close() override { Port.Close(); }
    int Write(const uint8_t* bytes, int count) override { return Port.Write(bytes, count); }
    int Read(uint8_t* bytes, int count) override { return Port.Read(bytes, count); }
    void Purge() override { Port.Purge(); }
    QStringList List_Ports() override { return Port.List_Ports(); }
    bool Listed(const QString& name) override { return Port.Listed(name); }

    Link_Port& Port;
};
