#pragma once
#include <QString>

// The settings the link reads and the one it writes (the port name, chosen by
// the fitter or found by the port search).  The program's settings object backs
// it; tests use the plain form.
class Link_Settings
{
public:
    virtual ~Link_Settings() = default;
    // Milliseconds from a handled reply to the next request (1 .. 999).
    virtual int Reply_Delay() const = 0;
    // The port the link opens: the one a running search tries, else the stored one.
    virtual QString Port_Name() const = 0;
    // The port a search tries (empty: the stored one again). The stored port stays, so a search that finds
    // nothing never changes the setting.
    virtual void Set_Port_Name(const QString& name) = 0;
    // The setting `Port_Name`: set by the fitter's choice or by a search that found the controller.
    virtual QString Stored_Port_Name() const = 0;
    virtual void Store_Port_Name(const QString& name) = 0;
    // Search the ports at start and after a port failure.
    virtual bool Search_Port() const = 0;
};

class Plain_Link_Settings : public Link_Settings
{
public:
    int Delay = 60;
    QString Port; // stored
    QString Trying;
    bool Search = false;

    int Reply_Delay() const override { return Delay; }
    QString Port_Name() const override { return Trying.isEmpty() ? Port : Trying; }
    void Set_Port_Name(const QString& name) override { Trying = name; }
    QString Stored_Port_Name() const override { return Port; }
    void Store_Port_Name(const QString& name) override
    {
        Port = name;
        Trying.clear();
    }
    bool Search_Port() const override { return Search; }
};
