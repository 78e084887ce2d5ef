/*
 * Wires a serial port to the request loop, and takes the link down in an order that keeps the
 * closing port from reaching handlers already gone.
 */
#include "link/serial_link.h"
#include "link/request_loop.h"

Serial_Link::Serial_Link(Link_State& link, Link_Settings& settings, Link_View& view, Link_Timer_Factory& timers,
    Program_Variant variant, std::function<QStringList()> list, Port_Wrapper wrap)
    : Port_(Com, std::move(list))
{
    Com_Port_Link_Port::Configure(Com, variant);
    if (wrap)
        Wrapped = wrap(Port_);
    Link_Port& loop_port = Wrapped ? *Wrapped : static_cast<Link_Port&>(Port_);
    Loop_ = std::make_unique<Request_Loop>(link, loop_port, settings, view, timers, variant);
    // Attach comes last because the port needs a loop to report to, and the loop is built only
    // once its port is known.
    Port_.Attach(*Loop_);
}

Serial_Link::~Serial_Link()
{
    // The owner's handlers and hooks may be destroyed already; the close below still reports to the loop.
    Loop_->Set_Scripted_Protocol(nullptr);
    Loop_->Set_Chained_Protocol(nullptr);
    Loop_->Set_Loader_Protocol(nullptr);
    Loop_->Set_Port_Search_View(nullptr);
    Loop_->Set_Firmware_Clear({});
    Loop_->Set_Link_Down_Hook({});
    Shut_Down();
}

void Serial_Link::Shut_Down()
{
    Loop_->Stop_Link_Timers();
    Com.ClosePort();
}
