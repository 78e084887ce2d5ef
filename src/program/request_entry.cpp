#include "link/request_loop.h"
#include "program/program_context.h"

bool Program_Context::Request_Exchange(Request_Code code, Request_Cause cause)
{
    if (code == Request_Code::None)
        return false;
    if (Link_Owner)
        return Link_Owner->Loop().Set_Pending_Request(uint8_t(code), cause);
    if (!Request_Admitted(code, cause, Variant, Run.Run_On()))
        return false;
    Link.Pending_Request = uint8_t(code);
    return true;
}
