/*
 * Classifies request codes by what the exchange does to the controller and decides from that
 * whether a request may go out. Request_Code_Info is the single table: the two predicates read its
 * effect, and Request_Admitted combines its row with the cause and the state of the run. Nothing
 * is kept between calls; a refusal returns false and leaves a warning in the log.
 */
#include "config/request_code.h"
#include <QtGlobal>

Request_Code_Row Request_Code_Info(Request_Code code, Program_Variant variant)
{
    // Codes 25, 30, 31, 240 and 241 depend on the program. Code 30, for example, stores in Sorvik
    // but only reads in the other two.
    const bool sorvik = variant == Program_Variant::Sorvik;
    using E = Request_Effect;
    switch (code) {
    case Request_Code::Read_Configuration:
    case Request_Code::Read_Map:
    case Request_Code::Load_Car_File:
    case Request_Code::Save_Car_File:
    case Request_Code::Read_MAP_Table:
    case Request_Code::Read_Injector_Factors:
        return { E::Reads };
    case Request_Code::Work_Mode_Step:
    case Request_Code::Gas_Forcing:
    case Request_Code::Petrol:
    case Request_Code::Automatic:
    case Request_Code::Clear_Errors:
    case Request_Code::RPM_Settings:
    case Request_Code::RPM_Sensitivity:
    case Request_Code::Special_Command:
        return { E::Commands };
    case Request_Code::Switch_To_Loader:
        return { E::Commands, true };
    case Request_Code::Clear_MAP_Gas:
    case Request_Code::Clear_MAP_Petrol:
        return { E::Clears };
    case Request_Code::Transmit_Configuration:
    case Request_Code::Transmit_Map:
    case Request_Code::Transmit_Injector_Factors:
    case Request_Code::Car_Name:
    case Request_Code::Send_Corrected_Map:
    case Request_Code::Inject_Detect:
    case Request_Code::Write_Password:
    case Request_Code::Write_Service_Timer: // Sorvik: Restore_Defaults_3D
        return { E::Stores };
    case Request_Code::Factory_Settings:
        return { E::Stores, true };
    case Request_Code::Write_Grid:
        return { sorvik ? E::None : E::Stores };
    case Request_Code::Read_Service_Timer: // Sorvik: Write_Service_Timer_3D
        return { sorvik ? E::Stores : E::Reads };
    case Request_Code::Read_Service_Timer_3D:
        return { sorvik ? E::Reads : E::None };
    case Request_Code::Marked_Parameters_3D:
    case Request_Code::Map_Send_3D:
        return { sorvik ? E::Stores : E::None };
    default:
        break;
    }
    // Both ends belong to the range: 65 and 173 store, while 64 and 174 fall through to the empty
    // row.
    if (code >= Request_Code::First_Parameter && code <= Request_Code::Last_Parameter)
        return { E::Stores };
    return {};
}

bool Request_Code_Writes(Request_Code code, Program_Variant variant)
{
    const Request_Effect effect = Request_Code_Info(code, variant).Effect;
    return effect == Request_Effect::Commands || effect == Request_Effect::Clears || effect == Request_Effect::Stores;
}

bool Request_Code_Changes_Data(Request_Code code, Program_Variant variant)
{
    const Request_Effect effect = Request_Code_Info(code, variant).Effect;
    return effect == Request_Effect::Clears || effect == Request_Effect::Stores;
}

bool Request_Admitted(Request_Code code, Request_Cause cause, Program_Variant variant, bool run_on)
{
    // Tested before the table, so even a reading is refused when it claims to be a step of a run
    // that is not on.
    if (cause == Request_Cause::Run_Step && !run_on) {
        qWarning("Request %d came as a step of a run, but no run is on: dropped", int(code));
        return false;
    }
    const Request_Code_Row row = Request_Code_Info(code, variant);
    // This must come before the general write rule: Transmit is a write cause, yet
    // Factory_Settings sent with it is refused here. Below, it would pass.
    if (row.Needs_Question) {
        if (cause == Request_Cause::Confirmed_Question)
            return true;
        qWarning("Request %d stops the controller or resets it but came with the cause \"%s\", not the fitter's Yes "
                 "to a question: dropped",
            int(code), Request_Cause_Name(cause));
        return false;
    }
    // A code with no exchange in this program counts as no write, so it passes with any cause that
    // got this far.
    if (Is_Write_Cause(cause) || !Request_Code_Writes(code, variant))
        return true;
    qWarning("Request %d writes to the controller but came with the cause \"%s\", not an action of the fitter: "
             "dropped",
        int(code), Request_Cause_Name(cause));
    return false;
}
