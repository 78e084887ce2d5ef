/*
 * Passes a requested exchange to the link owner's loop or, without an owner, through
 * Request_Admitted into the link state's pending field. Request_Transmission uses the same entry
 * after deciding whether the car name goes first.
 */
#include "config/car_file.h"
#include "link/request_loop.h"
#include "program/program_context.h"
#include "program/program_link.h"

bool Program_Context::Request_Exchange(Request_Code code, Request_Cause cause)
{
    if (code == Request_Code::None)
        return false;
    if (Link_Owner)
        return Link_Owner->Loop().Set_Pending_Request(uint8_t(code), cause);
    if (!Request_Admitted(code, cause, Variant, Run.Run_On()))
        return false;
    // The field holds one code, so an admitted request replaces one still waiting.
    Link.Pending_Request = uint8_t(code);
    return true;
}

bool Program_Context::Request_Transmission(Request_Code transmission, Request_Cause cause)
{
    const bool name_first = Car_File && Car_File->CFG_Car_Name_To_Write();
    if (name_first && Link_Owner)
        Link_Owner->Car_Name_Leads_Into(int(transmission));
    Request_Exchange(name_first ? Request_Code::Car_Name : transmission, cause);
    return name_first;
}
