#include "link/firmware_session.h"
#include "link/request_loop.h"

Firmware_Session::Firmware_Session(Link_State& link, Request_Loop& loop, Link_Timer_Factory& timers, Services services)
    : Loop(loop)
    , Loader_(link, loop, timers, std::move(services.Loader))
    , Check_(link, Loader_, timers, std::move(services.Check))
    , Log_(link, std::move(services.Error_Log_Path))
{
    Loop.Set_Loader_Protocol(&Loader_);
}

Firmware_Session::~Firmware_Session()
{
    // The loop may outlive the session: it must not call into a loader that is gone.
    Loop.Set_Loader_Protocol(nullptr);
}

void Firmware_Session::Log_Exchange(Exchange_Event event, int sum, int last_byte, int count, int expected)
{
    if (Errors_Mode)
        Log_.Log_RxTx_Event(int(event), sum, last_byte, count, expected);
}
