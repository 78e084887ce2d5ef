#include "program/request_entry.h"
#include "link/pending_requests.h"
#include "link/request_loop.h"
#include "program/program_context.h"

bool Request_Exchange(Program_Context& context, int code, Request_Cause cause)
{
    if (code <= 0 || code > 255)
        return false;
    if (context.Link_Owner)
        return context.Link_Owner->Loop().Set_Pending_Request(uint8_t(code), cause);
    if (!Pending_Request_Admitted(uint8_t(code), cause, context.Variant))
        return false;
    context.Link.Pending_Request = uint8_t(code);
    return true;
}
