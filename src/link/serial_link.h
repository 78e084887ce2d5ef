#pragma once
#include "config/program_variant.h"
#include "link/com_port.h"
#include "link/com_port_link_port.h"
#include <QStringList>
#include <cstdint>
#include <functional>
#include <memory>

struct Link_State;
class Link_Port;
class Link_Settings;
class Link_Timer_Factory;
class Link_View;
class Request_Loop;

// The controller link on a serial port: the serial-port component with its port-error flag, the loop's port on
// it set up for the program, and the request loop on them with the settings, view and timers it is given (those
// outlive it). The reply handlers hang on the loop and go before it; the loop goes before the port, the port
// before the component, so no event of the component reaches a loop or handler that is gone.
class Serial_Link
{
public:
    // Puts a port between the loop and the component (a benchmark times the transfers); it lives as long as the
    // loop.
    using Port_Wrapper = std::function<std::unique_ptr<Link_Port>(Link_Port& port)>;

    // `list` replaces the system's serial-port list when given (tests list their pseudo-terminals).
    Serial_Link(Link_State& link, Link_Settings& settings, Link_View& view, Link_Timer_Factory& timers,
        Program_Variant variant, std::function<QStringList()> list = {}, Port_Wrapper wrap = {});
    ~Serial_Link();
    Serial_Link(const Serial_Link&) = delete;
    Serial_Link& operator=(const Serial_Link&) = delete;

    // Stops the link timers and closes the port while the handlers still hang on the loop, so they see the link
    // go down. The destructor does the same after taking the handlers off, for an owner that has none left.
    void Shut_Down();

    Request_Loop& Loop() { return *Loop_; }
    TComPort& Com_Port() { return Com; }
    Com_Port_Link_Port& Port() { return Port_; }

private:
    uint8_t Port_Error = 0;
    TComPort Com { Port_Error };
    Com_Port_Link_Port Port_;
    std::unique_ptr<Link_Port> Wrapped;
    std::unique_ptr<Request_Loop> Loop_;
};
