#pragma once
#include <QString>

// The settings the link reads and the one it writes (the port name chosen by
// the port search).  The program's settings object backs it; tests use the
// plain form.
class Link_Settings
{
public:
    virtual ~Link_Settings() = default;
    // Milliseconds from a handled reply to the next request (1 .. 999).
    virtual int Reply_Delay() const = 0;
    virtual QString Port_Name() const = 0;
    virtual void Set_Port_Name(const QString& name) = 0;
    // Search the ports at start and after a port failure.
    virtual bool Search_Port() const = 0;
};

class Plain_Link_Settings : public Link_Settings
{
public:
    int Delay = 60;
    QString Port;
    bool Search = false;

    int Reply_Delay() const override { return Delay; }
    QString Port_Name() const override { return Port; }
    void Set_Port_Name(const QString& name) override { Port = name; }
    bool Search_Port() const override { return Search; }
};
