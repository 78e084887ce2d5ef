#include "program/request_entry.h"
#include "config/car_file.h"
#include "link/request_loop.h"
#include "program/program_context.h"
#include "program/program_link.h"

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

bool Request_Transmission(Program_Context& context, Request_Code transmission, Request_Cause cause)
{
    const bool name_first = context.Car_File && context.Car_File->CFG_Car_Name_To_Write();
    if (name_first && context.Link_Owner)
        context.Link_Owner->Car_Name_Leads_Into(int(transmission));
    Request_Exchange(context, name_first ? Request_Code::Car_Name : transmission, cause);
    return name_first;
}
