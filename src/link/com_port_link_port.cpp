/*
 * Adapts a TComPort to the port interface that the request loop drives: commands go to the
 * component as direct calls, and its signals come back as calls on the loop. The component is held
 * by reference, so it must outlive the adapter. A list function given to the constructor replaces
 * the system's enumeration both for listing ports and for checking a name.
 */
#include "link/com_port_link_port.h"
#include "config/program_profile.h"
#include "link/com_port.h"
#include "link/request_loop.h"
#include "platform/serial_port_list.h"

Com_Port_Link_Port::Com_Port_Link_Port(TComPort& port, std::function<QStringList()> list)
    : Port(port)
    , List(std::move(list))
{
}

void Com_Port_Link_Port::Configure(TComPort& port, Program_Variant variant)
{
    port.BeginChange();
    port.SetBaudRate(br9600);
    port.SetDataBits(dbEight);
    port.SetStopBits(sbOneStopBit);
    port.SetParity(TComParity {});
    TComTimeouts timeouts;
    // Only the read interval depends on the variant; the other time-outs keep the defaults of
    // TComTimeouts.
    timeouts.ReadInterval = Program_Profile::Of(variant).Read_Interval_Ms;
    port.SetTimeouts(timeouts);
    port.SetPortErrorBehaviour({ variant == Program_Variant::ViretoGAS, variant == Program_Variant::Sorvik });
    port.EndChange();
}

void Com_Port_Link_Port::Attach(Request_Loop& loop)
{
    // The lambdas hold the loop by reference and the connections end with the port, so the loop
    // must exist as long as the port can signal. Each call of Attach adds another set of
    // connections.
    QObject::connect(&Port, &TComPort::AfterOpen, &Port, [&loop] { loop.ComPortAfterOpen(); });
    QObject::connect(&Port, &TComPort::AfterClose, &Port, [&loop] { loop.ComPortAfterClose(); });
    QObject::connect(&Port, &TComPort::RxChar, &Port, [&loop](int) { loop.ComPortRxChar(); });
}

uint8_t& Com_Port_Link_Port::Port_Error()
{
    return Port.Port_Error();
}
bool Com_Port_Link_Port::Connected() const
{
    return Port.Connected();
}

void Com_Port_Link_Port::Set_Port_Name(const QString& name)
{
    // The component reopens an open port under a new name; the loop closes first.
    if (name != Port.Port())
        Port.SetPort(name);
}

void Com_Port_Link_Port::Open()
{
    Port.OpenPort();
}
void Com_Port_Link_Port::Close()
{
    Port.ClosePort();
}
int Com_Port_Link_Port::Write(const uint8_t* bytes, int count)
{
    return Port.SendBytes(bytes, count);
}
int Com_Port_Link_Port::Read(uint8_t* bytes, int count)
{
    return Port.ReceiveBytes(bytes, count);
}
void Com_Port_Link_Port::Purge()
{
    Port.PurgeQueues(true, true);
}

QStringList Com_Port_Link_Port::List_Ports()
{
    if (List)
        return List();
    return Enum_Serial_Ports(Port.Port());
}

QString Com_Port_Link_Port::Open_Error() const
{
    return Port.LastErrorText();
}

bool Com_Port_Link_Port::Listed(const QString& name)
{
    if (name.isEmpty())
        return false;
    // The same source as in List_Ports, so a name offered there is found here.
    if (List)
        return List().contains(name);
    return Serial_Port_Listed(name);
}
