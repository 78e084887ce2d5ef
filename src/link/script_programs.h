#pragma once
#include "config/program_variant.h"
#include <cstdint>
#include <optional>
#include <vector>

// The request-sequence programs of the three programs: one interpreter, a
// table per program.  A program is a sequence of 32-bit elements:
//   0            end
//   1, n         goto: continue at element n - 1
//   2, d         jump: continue at i + d
//   3, d, l, c   loop: while c < l, c += 1 and continue at i - d; else c := 0, i + 4
//   4, ms        wait: start the wait timer
//   5, n         load program n
//   6, code      write one parameter
//   20 .. 199    action
//   200 .. 254   condition c, d: holds -> i + 2, else i + 1 + d
using Script_Program = std::vector<int32_t>;

inline constexpr int Script_Store_Size = 100;

enum Script_Element : int32_t {
    Element_End = 0,
    Element_Goto = 1,
    Element_Jump = 2,
    Element_Loop = 3,
    Element_Wait = 4,
    Element_Load = 5,
    Element_Parameter = 6,
};

// Actions whose number differs between the programs' interpreters are
// translated to these by Script_Action_Of; the others keep their number.
enum class Script_Condition {
    None,
    Version_Unsuitable, // check byte above 40
    Map_View_Down,
    Save_Load_Data,
    ACB_Not_Running,
    Status_Bit_4_Clear,
    Wait_Not_Running,
    Map_Save_Mark,
    Flags_Save_Mark,
    Grid_In_Use,
    Grid_Transfer_Done,
    Grid_Image_Changed,
    Password_Check_Available,
    Service_Time_Block,
    Grid_Send_Done, // Sorvik: the correction map is sent
    Always,
};

// The condition a number stands for in a program's interpreter (None: not in its table).
Script_Condition Script_Condition_Of(int number, Program_Variant variant);
// True when the program's interpreter has the action.
bool Script_Has_Action(int number, Program_Variant variant);

// The connection program (written by Start_Connect_Script).
Script_Program Connection_Program(Program_Variant variant);
// Program of a load number; nullopt for a number without a program (a script error).
std::optional<Script_Program> Numbered_Program(int number, Program_Variant variant);

// What a pending-request code does in the class-0x17 protocol.
enum class Pending_Kind {
    None, // no program: the previous element runs again
    Program, // load the program
    Load_Car_File, // pending code 9
    Save_Car_File, // pending code 10
    One_Parameter, // the parameter and those that travel with it, then program 17
    Marked_Parameters, // Sorvik 240: the 3D configuration window's marked list
    Restore_Defaults, // Sorvik 29: built from the restore-defaults dialog
};
struct Pending_Action {
    Pending_Kind Kind = Pending_Kind::None;
    Script_Program Program;
    // The program writes to the controller up to its end-of-transfer step.
    bool Writes = false;
};
Pending_Action Pending_Program(int code, Program_Variant variant);

// True for the programs that write to the controller (by load number).
bool Numbered_Program_Writes(int number);

// The car name written ahead of a transmission: after the name the program goes on with the transmission it
// leads into (the map, the factors or the configuration), whatever the car-file setting would choose.
Script_Program Car_Name_Then_Transmission();

// Sorvik's restore-defaults program from the dialog's four boxes.
Script_Program Restore_Defaults_Program(bool configuration, bool diagram, bool adjustment, bool rpm_map);
