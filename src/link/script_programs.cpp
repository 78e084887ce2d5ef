/*
 * Builds the request programs that an interpreter runs over the controller link: flat lists of
 * actions, conditions and jumps, chosen by Program_Variant. Pending_Program turns a request code
 * into a program and a flag telling whether it writes, in part through Load and Numbered_Program;
 * connecting, restoring defaults and the car name have entries of their own. Some condition
 * numbers change meaning with the variant, so Script_Condition_Of and the lists must be changed
 * together. Most programs finish by loading program 0, the monitoring cycle, which repeats by its
 * own goto.
 */
#include "link/script_programs.h"

namespace
{

// Condition with the element index it continues at when it does not hold.
// `at` is the index of the condition element itself.
constexpr int32_t Else(int at, int target)
{
    // The interpreter resumes a failed condition at i + 1 + d, so the offset counts from the
    // operand. Else(3, 8) gives 4, and 3 + 1 + 4 is element 8; Else(39, 37) gives -3, which leads
    // back to 37. Both arguments are zero-based indices in the finished list, so inserting or
    // removing an element means renumbering each Else whose condition or target lies behind it.
    return target - (at + 1);
}

bool Is_Zendar(Program_Variant v)
{
    return v == Program_Variant::Zendar;
}

bool Is_Sorvik(Program_Variant v)
{
    return v == Program_Variant::Sorvik;
}

// Also serves Zendar. A suitable version skips from 3 to 8; an unsuitable one runs 21, 22 and 23 a
// second time and goes on without another test. In the grid block 70 and 73 run once, then 72 and
// 74 repeat until condition 209 holds, and 75 follows the last pass. Without a grid all of it is
// skipped to 28.
Script_Program Connection_ViretoGAS()
{
    return {
        21,
        22,
        23, // probe, identification request, decode
        200,
        Else(3, 8), // unsuitable firmware: identify once more
        21,
        22,
        23,
        211,
        Else(8, 12), // password check available
        81,
        83,
        77,
        24,
        25,
        27,
        26, // receiving, connected, '#', in progress, decode
        212,
        Else(17, 21), // service-time block
        88,
        89,
        29,
        30,
        31,
        32,
        33,
        34,
        35,
        36,
        37,
        38,
        39,
        40,
        208,
        Else(33, 42), // grid
        70,
        73,
        72,
        74,
        209,
        Else(39, 37),
        75,
        28,
        78,
        Element_Load,
        0,
    };
}

// Here 210 tests the password check and 211 the service time. The extra 84 at index 8 shifts the
// later indices by one against the other connection table, and the absence of 75 brings 28 back to
// index 42. Both outcomes of the version test pass through 84, since a suitable version jumps
// straight to it.
Script_Program Connection_Sorvik()
{
    return {
        21,
        22,
        23,
        200,
        Else(3, 8),
        21,
        22,
        23,
        84, // the password mark of controllers without the check
        210,
        Else(9, 13), // password check available
        81,
        83,
        77,
        24,
        25,
        27,
        26,
        211,
        Else(18, 22), // service time
        88,
        89,
        29,
        30,
        31,
        32,
        33,
        34,
        35,
        36,
        37,
        38,
        39,
        40,
        208,
        Else(34, 42), // grid; its end test builds the grid
        70,
        73,
        72,
        74,
        209,
        Else(40, 38),
        28,
        78,
        Element_Load,
        0,
    };
}

// The goto operand counts from one, unlike the targets of Else: 1 means element 0, so the cycle
// starts over with 52 and has no end of its own. In the longer form a failing 201 returns to
// element 1 instead, which passes over 41 and 42 and does not repeat 52.
Script_Program Monitoring(Program_Variant v)
{
    if (Is_Sorvik(v)) // always reads the MAP points of the work state
        return { 52, 25, 26, 206, Else(3, 7), 33, 34, 41, 42, Element_Goto, 1 };
    return {
        52,
        25,
        26,
        206,
        Else(3, 7),
        33,
        34,
        201,
        Else(7, 1),
        41,
        42,
        Element_Goto,
        1,
    };
}

// Without a grid, 208 jumps from 5 to 14, past the transfer loop and its closing 75. The
// service-time condition has to stay at index 16, because the Sorvik form replaces that element by
// position.
Script_Program Read_Configuration()
{
    return {
        77,
        29,
        30,
        31,
        32,
        208,
        Else(5, 14),
        70,
        73,
        72,
        74,
        209,
        Else(11, 9),
        75,
        33,
        34,
        212,
        Else(16, 20),
        88,
        89,
        78,
        Element_Load,
        0,
    };
}

// In Sorvik 212 asks whether the correction map is sent, so the shared list would test the wrong
// thing. Only the condition number changes; the offset behind it still leads to element 20.
Script_Program Read_Configuration_Sorvik()
{
    Script_Program p = Read_Configuration();
    // Its service-time condition has another number.
    p[16] = 211;
    return p;
}

Script_Program Write_Configuration(Program_Variant v)
{
    if (Is_Zendar(v)) // the configuration list and the grid only
        return {
            // Zendar has no condition 203, so the grid block follows the list directly. A grid
            // that is unused or unchanged goes to 13, the closing 54.
            44,
            47,
            49,
            208,
            Else(3, 13),
            210,
            Else(5, 13),
            69,
            68,
            47,
            71,
            209,
            Else(11, 8),
            54,
            Element_Load,
            0,
        };
    if (Is_Sorvik(v)) // the correction map goes by its own program
        return { 44, 47, 49, 203, Else(3, 11), 45, 47, 50, 46, 47, 51, 54, Element_Load, 0 };
    // A failing 203 jumps from 3 to 23, the closing 54, so nothing after the configuration list is
    // sent. An unused or unchanged grid skips only to 15, where 202 still decides whether the
    // other two lists follow.
    return {
        44,
        47,
        49,
        203,
        Else(3, 23),
        208,
        Else(5, 15),
        210,
        Else(7, 15),
        69,
        68,
        47,
        71,
        209,
        Else(13, 10),
        202,
        Else(15, 23),
        45,
        47,
        50,
        46,
        47,
        51,
        54,
        Element_Load,
        0,
    };
}

Script_Program Write_Calibration(Program_Variant v)
{
    if (Is_Zendar(v)) // the map and injector-factor lists only
        return { 45, 47, 50, 46, 47, 51, 54, Element_Load, 0 };
    if (Is_Sorvik(v))
        return { 45, 47, 50, 203, Else(3, 11), 46, 47, 51, 44, 47, 49, 54, Element_Load, 0 };
    // The grid comes last here, so 203, 202, 208 and 210 can all fail to the same place, the 54 at
    // 23. Only 209 jumps backwards, from 21 to 18: it repeats 68, 47 and 71, while 69 stays
    // outside the loop.
    return {
        45,
        47,
        50,
        203,
        Else(3, 23),
        46,
        47,
        51,
        202,
        Else(8, 23),
        44,
        47,
        49,
        208,
        Else(13, 23),
        210,
        Else(15, 23),
        69,
        68,
        47,
        71,
        209,
        Else(21, 18),
        54,
        Element_Load,
        0,
    };
}

// Zendar: the configuration list, the grid and both other lists.
Script_Program Write_All_Zendar()
{
    // An unused or unchanged grid jumps to 13, so the other two lists are sent either way, and a
    // single 54 closes the whole transfer.
    return {
        44,
        47,
        49,
        208,
        Else(3, 13),
        210,
        Else(5, 13),
        69,
        68,
        47,
        71,
        209,
        Else(11, 8),
        45,
        47,
        50,
        46,
        47,
        51,
        54,
        Element_Load,
        0,
    };
}

Script_Program Password_Write()
{
    return { 57, 79, 47, 80, 82, 54, Element_Load, 0 };
}

Script_Program Password_Default(Program_Variant v)
{
    // Sorvik: the emptied block, the three configuration blocks, then the correction map (while the controller
    // has one); nothing is remembered.
    if (Is_Sorvik(v))
        return {
            // The map loop returns from 19 to 16, so 100 runs once and 101, 47 and 102 repeat
            // until 212 holds.
            57,
            79,
            47,
            80,
            44,
            47,
            49,
            45,
            47,
            50,
            46,
            47,
            51,
            208,
            Else(13, 21),
            100,
            101,
            47,
            102,
            212,
            Else(19, 16),
            54,
            Element_Load,
            0,
        };
    // The five leading elements are those of Password_Write up to 82. They shift the layout of
    // Write_All_Zendar by five, so its targets 13 and 8 become 18 and 13 here.
    return {
        57,
        79,
        47,
        80,
        82,
        44,
        47,
        49,
        208,
        Else(8, 18),
        210,
        Else(10, 18),
        69,
        68,
        47,
        71,
        209,
        Else(16, 13),
        45,
        47,
        50,
        46,
        47,
        51,
        54,
        Element_Load,
        0,
    };
}

// The configuration list is closed by its own 54 before the polling starts. Then 25 and 26 repeat
// from index 8 until Flags_Save_Mark holds; the program sets no limit on that wait.
Script_Program Injection_Detection()
{
    return {
        52,
        57,
        44,
        47,
        49,
        54,
        52,
        66,
        25,
        26,
        207,
        Else(10, 8),
        67,
        66,
        31,
        32,
        33,
        34,
        150,
        Element_Load,
        0,
    };
}

// An unchanged grid goes straight to 9, past 54 as well, since no transfer was begun. The list
// relies on 210 meaning Grid_Image_Changed, which is not so in Sorvik.
Script_Program Write_Grid()
{
    return {
        210,
        Else(0, 9),
        69,
        68,
        47,
        71,
        209,
        Else(6, 3),
        54,
        Element_Load,
        0,
    };
}

// The loop at index 4 steps back 2 while its counter is below 7, so 25 and 26 run eight times:
// once on the way in and seven times by the loop. The counter is the 0 at index 7, inside the
// program itself. No load follows 65, so this list does not return to monitoring.
Script_Program Switch_To_Loader()
{
    return { 52, 57, 25, 26, Element_Loop, 2, 7, 0, 65 };
}

Script_Program Write_Service_Timer()
{
    return { 86, 47, 87, Element_Load, 0 };
}

Script_Program Read_Service_Timer()
{
    return { 88, 89, Element_Load, 0 };
}

Script_Program Map_Send_Sorvik()
{
    return { 100, 101, 47, 102, 212, Else(4, 1), 54, Element_Load, 0 };
}

// A number without a program leaves the kind at None and Writes false, even if
// Numbered_Program_Writes lists that number, as with 21 outside Zendar.
Pending_Action Load(int number, Program_Variant v)
{
    Pending_Action action;
    if (auto program = Numbered_Program(number, v)) {
        action.Kind = Pending_Kind::Program;
        action.Program = *program;
        action.Writes = Numbered_Program_Writes(number);
    }
    return action;
}

Pending_Action Program_Of(Script_Program program, bool writes)
{
    return { Pending_Kind::Program, std::move(program), writes };
}

} // namespace

// None means that the variant lacks the number, which differs from a condition that does not hold.
// Always makes 202 unconditional in Sorvik, so there program 5 goes on to program 6 whatever the
// setting.
Script_Condition Script_Condition_Of(int number, Program_Variant v)
{
    switch (number) {
    case 200:
        return Script_Condition::Version_Unsuitable;
    case 201:
        return Is_Sorvik(v) ? Script_Condition::None : Script_Condition::Map_View_Down;
    case 202:
        return Is_Sorvik(v) ? Script_Condition::Always : Script_Condition::Save_Load_Data;
    case 203:
        return Is_Zendar(v) ? Script_Condition::None : Script_Condition::ACB_Not_Running;
    case 204:
        return Script_Condition::Status_Bit_4_Clear;
    case 205:
        return Script_Condition::Wait_Not_Running;
    case 206:
        return Script_Condition::Map_Save_Mark;
    case 207:
        return Script_Condition::Flags_Save_Mark;
    case 208:
        return Script_Condition::Grid_In_Use;
    case 209:
        return Script_Condition::Grid_Transfer_Done;
    case 210:
        return Is_Sorvik(v) ? Script_Condition::Password_Check_Available : Script_Condition::Grid_Image_Changed;
    case 211:
        return Is_Sorvik(v) ? Script_Condition::Service_Time_Block : Script_Condition::Password_Check_Available;
    case 212:
        return Is_Sorvik(v) ? Script_Condition::Grid_Send_Done : Script_Condition::Service_Time_Block;
    default:
        return Script_Condition::None;
    }
}

bool Script_Has_Action(int n, Program_Variant v)
{
    if ((n >= 21 && n <= 75) || (n >= 77 && n <= 83) || (n >= 86 && n <= 89) || n == 150)
        return true;
    // Zendar has neither action and Sorvik only 84, which is why several numbered programs have a
    // shorter Zendar form.
    if (n == 84 || n == 85)
        return !Is_Zendar(v) && !(Is_Sorvik(v) && n == 85);
    if (n >= 100 && n <= 102)
        return Is_Sorvik(v);
    return false;
}

Script_Program Connection_Program(Program_Variant v)
{
    return Is_Sorvik(v) ? Connection_Sorvik() : Connection_ViretoGAS();
}

std::optional<Script_Program> Numbered_Program(int number, Program_Variant v)
{
    switch (number) {
    case 0:
        return Monitoring(v);
    case 1:
        return Script_Program { 29, 30, Element_Load, 2 };
    case 2:
        return Is_Sorvik(v) ? Read_Configuration_Sorvik() : Read_Configuration();
    case 4:
        if (Is_Zendar(v))
            return Script_Program { 39, 40, Element_Load, 0 };
        return Script_Program { 77, 39, 40, 78, Element_Load, 0 };
    // If 202 holds, the car name is followed by program 6; otherwise the condition skips the load
    // and ends on 53 at index 7.
    case 5:
        return Script_Program { 43, 47, 48, 202, Else(3, 7), Element_Load, 6, 53 };
    case 6:
        return Write_Configuration(v);
    case 7:
        return Write_Calibration(v);
    case 8:
        return Script_Program { 46, 47, 51, 54, Element_Load, 0 };
    case 9:
        return Script_Program { 55, Element_Load, 0 };
    case 10:
        return Script_Program { 56, Element_Load, 0 };
    case 11:
        return Script_Program { 57, Element_Load, 0 };
    case 12:
        return Script_Program { 58, Element_Load, 0 };
    case 13:
        if (Is_Zendar(v))
            return Script_Program { 35, 36, 37, 38, Element_Load, 0 };
        return Script_Program { 35, 36, 84, 37, 38, 85, Element_Load, 0 };
    case 14:
        if (Is_Zendar(v))
            return Script_Program { 59, 36, Element_Load, 0 };
        return Script_Program { 59, 36, 84, Element_Load, 0 };
    case 15:
        if (Is_Zendar(v))
            return Script_Program { 60, 38, Element_Load, 0 };
        return Script_Program { 60, 38, 85, Element_Load, 0 };
    case 16:
        return Script_Program { 61, Element_Load, 0 };
    // The configuration group without its leading 44, for requests that choose the parameters to
    // send beforehand.
    case 17:
        return Script_Program { 47, 49, 54, Element_Load, 0 };
    case 18:
        return Script_Program { 63, 62, 64, Element_Load, 0 };
    case 21:
        if (Is_Zendar(v))
            return Write_All_Zendar();
        return std::nullopt;
    default:
        return std::nullopt; // 3 and every other number: no program
    }
}

// The numbers listed are those whose program contains element 47. A new numbered program with that
// step belongs here too, or Load will report it as not writing.
bool Numbered_Program_Writes(int number)
{
    switch (number) {
    case 5:
    case 6:
    case 7:
    case 8:
    case 17:
    case 21:
        return true;
    default:
        return false;
    }
}

// Pending codes and load numbers are separate series: code 1 loads program 9, while code 9 loads a
// car file and carries no program.
Pending_Action Pending_Program(int code, Program_Variant v)
{
    const bool sorvik = Is_Sorvik(v);
    switch (code) {
    case 1:
        return Load(9, v);
    case 2:
        return Load(6, v);
    case 3:
    case 5:
        return Load(2, v);
    case 4:
        return Load(7, v);
    case 6:
        return Load(10, v);
    case 7:
        return Load(11, v);
    case 8:
        return Load(12, v);
    case 9:
        return { Pending_Kind::Load_Car_File, {}, false };
    case 10:
        return { Pending_Kind::Save_Car_File, {}, false };
    case 11:
        return Load(13, v);
    case 12:
        return Load(14, v);
    case 13:
        return Load(15, v);
    case 14:
        return Load(16, v);
    case 15:
        return Load(8, v);
    case 16:
        return Load(4, v);
    case 17:
        return Load(5, v);
    case 18:
        return Load(1, v);
    case 20:
        return Load(18, v);
    case 22:
        return Program_Of(Switch_To_Loader(), false);
    case 23:
        return Program_Of({ 52, 59, 36, 45, 47, 50, 54, Element_Load, 0 }, true);
    case 24:
        return Program_Of(Injection_Detection(), true);
    case 25:
        if (sorvik)
            return {};
        return Program_Of(Write_Grid(), true);
    case 26:
        return Program_Of(Password_Write(), true);
    case 27:
        return Program_Of(Password_Default(v), true);
    case 28:
        return Program_Of({ 52, 66, Element_Load, 0 }, false);
    // From here Sorvik's timer codes run one higher, because 29 restores defaults: it writes the
    // service timer with 30 and reads it with 31, where the others use 29 and 30.
    case 29:
        if (sorvik)
            return { Pending_Kind::Restore_Defaults, {}, true };
        return Program_Of(Write_Service_Timer(), true);
    case 30:
        if (sorvik)
            return Program_Of(Write_Service_Timer(), true);
        return Program_Of(Read_Service_Timer(), false);
    case 31:
        if (sorvik)
            return Program_Of(Read_Service_Timer(), false);
        return {};
    case 240:
        if (sorvik)
            return { Pending_Kind::Marked_Parameters, { 47, 49, 54, Element_Load, 0 }, true };
        return {};
    case 241:
        if (sorvik)
            return Program_Of(Map_Send_Sorvik(), true);
        return {};
    default:
        break;
    }
    // Reached only by codes without a case above; both 65 and 173 are included. The dereference
    // depends on program 17 existing for every variant.
    if (code >= 65 && code <= 173)
        return { Pending_Kind::One_Parameter, *Numbered_Program(17, v), true };
    return {};
}

// The name steps of program 5 without condition 202, so nothing can divert the sequence to program
// 6 before 53.
Script_Program Car_Name_Then_Transmission()
{
    return { 43, 47, 48, 53 };
}

// Keeps the group order of the Sorvik branch of Password_Default. With no box set, just the
// closing 54 and the return to monitoring remain.
Script_Program Restore_Defaults_Program(bool configuration, bool diagram, bool adjustment, bool rpm_map)
{
    Script_Program p;
    // Appended element by element: gcc 12 at -O2 takes a range insert into an empty vector for an overflow.
    const auto append = [&p](std::initializer_list<int32_t> elements) {
        for (const int32_t element : elements)
            p.push_back(element);
    };
    if (configuration)
        append({ 44, 47, 49 });
    if (diagram)
        append({ 45, 47, 50 });
    if (adjustment)
        append({ 46, 47, 51 });
    if (rpm_map) {
        // The map block starts wherever the earlier groups ended. After all three, at is 9, the
        // condition sits at 13 and the loop returns to 101 at 10; the offset is -4 for any start.
        const int at = int(p.size());
        append({ 100, 101, 47, 102, 212, Else(at + 4, at + 1) });
    }
    append({ 54, Element_Load, 0 });
    return p;
}
