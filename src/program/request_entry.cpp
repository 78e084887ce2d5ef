#include "program/request_entry.h"
#include "link/request_loop.h"
#include "program/program_context.h"

bool Request_Exchange(Program_Context& context, Request_Code code, Request_Cause cause)
{
    if (code == Request_Code::None)
        return false;
    if (context.Link_Owner)
        return context.Link_Owner->Loop().Set_Pending_Request(uint8_t(code), cause);
    if (!Request_Admitted(code, cause, context.Variant))
        return false;
    context.Link.Pending_Request = uint8_t(code);
    return true;
}
