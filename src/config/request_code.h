#pragma once
#include "config/program_variant.h"
#include "config/request_cause.h"
#include <cstdint>

// The one-byte code by which a window asks the link for an exchange (0 = none). The parameter codes 65..173 are
// the configuration members' own (config_members); the others are named here. A few codes mean another exchange
// in Sorvik: those carry the _3D names.
enum class Request_Code : uint8_t {
    None = 0,
    Work_Mode_Step = 1,
    Transmit_Configuration = 2,
    Read_Configuration = 3,
    Transmit_Map = 4,
    Read_Map = 5,
    Gas_Forcing = 6,
    Petrol = 7,
    Automatic = 8,
    Load_Car_File = 9,
    Save_Car_File = 10,
    Read_MAP_Table = 11,
    Clear_MAP_Gas = 12,
    Clear_MAP_Petrol = 13,
    Clear_Errors = 14,
    Transmit_Injector_Factors = 15,
    Read_Injector_Factors = 16,
    Car_Name = 17,
    RPM_Settings = 18,
    RPM_Sensitivity = 20,
    Switch_To_Loader = 22,
    Send_Corrected_Map = 23,
    Inject_Detect = 24,
    Write_Grid = 25,
    Write_Password = 26,
    Factory_Settings = 27,
    Special_Command = 28,
    Write_Service_Timer = 29,
    Read_Service_Timer = 30,
    Restore_Defaults_3D = 29,
    Write_Service_Timer_3D = 30,
    Read_Service_Timer_3D = 31,
    First_Parameter = 65,
    Last_Parameter = 173,
    Marked_Parameters_3D = 240,
    Map_Send_3D = 241,
};

// The code of one configuration parameter (65..173; the caller names a member's code). The immediate transmission
// of a changed item sends the map (4) and the RPM grid (25) by their codes too.
constexpr Request_Code Parameter_Request(int code)
{
    return Request_Code(uint8_t(code));
}

// What an exchange does to the controller.
enum class Request_Effect : uint8_t {
    None, // the program has no exchange for the code
    Reads, // reads, or works on the program's side only (a car file loaded or saved)
    Commands, // changes the controller's work: work mode, forcing, error clear, RPM settings, loader switch, command
    Clears, // empties a MAP table of the controller, then reads it back
    Stores, // stores data: configuration, map, factors, car name, parameters, grid, password, service timer
};

// One row of the code table.
struct Request_Code_Row {
    Request_Effect Effect = Request_Effect::None;
    // The exchange stops the controller's work or puts all it holds back to the factory's: it goes out only on the
    // fitter's Yes to a question that named it.
    bool Needs_Question = false;
};

// The table of request codes for a program: every rule about a code (the gate's, the password lock's) reads it.
Request_Code_Row Request_Code_Info(Request_Code code, Program_Variant variant);

// The exchange changes the controller: the gate wants an action of the fitter behind it.
bool Request_Code_Writes(Request_Code code, Program_Variant variant);
// The exchange changes what the controller holds: a controller locked by its password must not get it.
bool Request_Code_Changes_Data(Request_Code code, Program_Variant variant);

// The gate's rule: a reading passes with any cause, a write only with an action of the fitter behind it, and a code
// that needs a question only with Yes to one; a step of a run only while a run the fitter started is on
// (`run_on`). Anything else is logged and refused.
bool Request_Admitted(Request_Code code, Request_Cause cause, Program_Variant variant, bool run_on);
