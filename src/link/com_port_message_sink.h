#pragma once
#include <QString>

// Where the serial-port component sends the few messages meant for the user
// (a port the user may not open, a port that refused its settings).  The main
// window implements it; tests fake it.
class Com_Port_Message_Sink
{
public:
    virtual ~Com_Port_Message_Sink() = default;
    virtual void Show_Com_Port_Message(const QString& Text) = 0;
};
