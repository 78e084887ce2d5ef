/*
 * Runs the link to the controller as small programs of integers, copied into one store and stepped
 * through by Run until a step sends a frame or the program ends. After an answer Run_Link_Script
 * goes on from Script_Position, first taking a waiting request; after a loss Repeat_Lost_Frame and
 * Step_Back_And_Run send the frame again, rewind, or give the write up. Elements are control
 * steps, actions that build requests or decode replies, and conditions with a branch offset.
 * Written blocks are announced with their length first, so that length must be set before the
 * announcing step. Write_Running holds waiting requests back until a write has finished.
 */
#include "link/link_script.h"
#include "config/request_code.h"
#include "link/block_decoders.h"
#include "link/current_data.h"
#include "link/firmware_version.h"
#include "link/identification.h"
#include "link/link_codec.h"
#include "link/link_script_host.h"
#include "link/link_timer.h"
#include "link/parameter_decoders.h"
#include "link/password_lock.h"
#include "link/request_frame.h"
#include "link/request_loop.h"
#include "link/script_programs.h"
#include "link/status_ring.h"
#include "link/transfer_state.h"
#include <QStringList>
#include <algorithm>
#include <cstring>
#include <utility>

namespace
{

// A run that neither sends nor ends within this many elements is a fault of
// the program (a loop without a sending step).
constexpr int Run_Step_Limit = 10000;
// A grid read whose chunks keep getting lost starts again this many times before the program goes on without it.
constexpr int Grid_Read_Restart_Limit = 3;

// Most image bytes one frame carries; with the three bytes around them a full chunk makes a frame
// of 67.
constexpr int Grid_Chunk_Max = 64;
// Announced by action 79 before action 80 builds the frame, so it has to agree with the length
// Build_Password_Write gives.
constexpr int Password_Frame_Length = 67;

// These are keys for Host.Lang_Text, not shown texts. Posting and removing a status both go by the
// translated text, so both need the same key.
const QString Text_Transmission = QStringLiteral("Error_Transmission");
const QString Text_Receiv_On = QStringLiteral("Error_Receiv_Data_On");
const QString Text_Receiv_Off = QStringLiteral("Error_Receiv_Data_Off");
const QString Text_Service_Due = QStringLiteral("ST_Message_Din_Indic");

// Frames Repeat_Lost_Frame keeps and sends again behind a fresh announcement. The blocks '2' to
// '4' are left out: they are repeated by stepping the program back.
bool Announced_Frame(uint8_t command)
{
    return command == '-' || command == ':' || command == '8' || command == '6';
}

// The blocks Send_Stored_Bulk sends. Step_Back_And_Run limits how long they are repeated; the
// announced frames have the same limit in Repeat_Lost_Frame.
bool Bulk_Block(uint8_t command)
{
    return command >= '2' && command <= '4';
}

// The read that shows again what the controller holds after a write of this frame was given up.
uint8_t Read_After_Lost_Write(uint8_t command)
{
    // The results are request codes for Execute_Pending; 0 means that nothing is read and
    // Give_Up_Write goes straight to the monitoring program.
    switch (command) {
    case '4':
        return 16; // injector factors
    case '-':
        return 18; // car name, then the configuration
    case '8':
        return 0; // the password block is not shown
    default:
        return 3; // configuration, map, grid and service timer
    }
}

} // namespace

// The timer callbacks hold this object's address, so it must stay where it was made while the
// timers can fire.
Link_Script_Interpreter::Link_Script_Interpreter(
    Link_Codec& codec, Request_Loop& loop, Transfer_State& transfer, Link_Script_Host& host, Link_Timer_Factory& timers)
    : C(codec)
    , Builder(codec)
    , Loop(loop)
    , Transfer(transfer)
    , Host(host)
    , Clock(timers)
{
    // The callback stops its own timer, which makes it one-shot: Enabled() then means "still
    // waiting". The 100 ms is only a start value, since each wait element sets its own interval.
    Timer_Wait = timers.Make_Timer(100, [this] { Timer_Wait->Stop(); });
    // Only a flag is set here. Detection_Ended sees it at its next call, and action 150 takes it
    // back when it reports the time-out.
    Timer_Detect_Limit = timers.Make_Timer(Inject_Detect_Limit_Ms, [this] {
        Timer_Detect_Limit->Stop();
        Transfer.Detection_Timed_Out = true;
    });
}

Link_Script_Interpreter::~Link_Script_Interpreter() = default;

int32_t Link_Script_Interpreter::Element(int index) const
{
    // Reading 0 outside the store lets callers ask for a neighbour of Script_Position without a
    // check, as Script_Error does with the index -1 at position 0.
    if (index < 0 || index >= Script_Store_Size)
        return 0;
    return Script_Store[size_t(index)];
}

bool Link_Script_Interpreter::Wait_Running() const
{
    return Timer_Wait->Enabled();
}

bool Link_Script_Interpreter::Detection_Limit_Running() const
{
    return Timer_Detect_Limit->Enabled();
}

// ---- the store ------------------------------------------------------------

bool Link_Script_Interpreter::Write_Program(const Script_Program& program)
{
    // A program that is too long leaves the store and the position as they were; only the error is
    // told.
    if (int(program.size()) > Script_Store_Size) {
        Script_Error();
        return false;
    }
    // Elements behind the copy keep the values of the former program, so a program must end or
    // branch before its own last element is passed. Copying also restores the loop counters, which
    // Run changes in the store.
    std::copy(program.begin(), program.end(), Script_Store.begin());
    Script_Position = 0;
    // What is known of the last write goes with its program. A caller that wants to name its write
    // must set Written_Code and Written_Marked after this call.
    Written_Code = 0;
    Written_Marked = false;
    Written_Configuration_Codes.clear();
    Grid_Read_Start = -1;
    Grid_Read_Restarts = 0;
    return true;
}

bool Link_Script_Interpreter::Add_Link_Script_Step(int32_t value)
{
    // Steps are added at the same position from which Run reads, so the position has to be set
    // back before added steps can run. False means the store is full.
    if (Script_Position < 0 || Script_Position >= Script_Store_Size)
        return false;
    Script_Store[size_t(Script_Position++)] = value;
    return true;
}

void Link_Script_Interpreter::Write_Connect_Program()
{
    // The former write is dropped along with any frame still to be repeated; otherwise the first
    // answer of the new connection would send that old frame.
    Write_Program(Connection_Program(C.Variant));
    Running_Request = 0;
    Write_Running = false;
    Stored_Frame_Due = false;
}

void Link_Script_Interpreter::Load(int number)
{
    // An unknown number ends in the monitoring program. For the other numbers Running_Request is
    // kept, so a later fault can still name the request that led here.
    const std::optional<Script_Program> program = Numbered_Program(number, C.Variant);
    if (!program) {
        Error_And_Monitor();
        return;
    }
    // Back at the monitoring program the fitter's request is over.
    if (number == 0)
        Running_Request = 0;
    Write_Program(*program);
    Write_Running = Numbered_Program_Writes(number);
}

void Link_Script_Interpreter::Script_Error()
{
    // Only the first fault is shown while Error_Reported stays set, so a program failing over and
    // over does not flood the user with messages.
    if (Error_Reported)
        return;
    Error_Reported = true;
    // Run has already moved past the faulty element, so the message counts from one: a fault at
    // index 12 shows number 13 and the value stored at index 12.
    QString text = QStringLiteral("Error In Script\n\rScript number : %1\n\rScript : %2")
                       .arg(Script_Position)
                       .arg(Element(Script_Position - 1));
    // The request the fitter asked for, so the message says which action failed.
    if (Running_Request != 0) {
        const QString name = Host.Request_Action_Name(Running_Request);
        text += QStringLiteral("\n\rRequest : ") + (name.isEmpty() ? QString::number(Running_Request) : name);
    }
    Host.Show_Message(4, text);
}

void Link_Script_Interpreter::Error_And_Monitor()
{
    // The report comes first because it reads the position and the request that the next lines
    // reset.
    Script_Error();
    Running_Request = 0;
    Write_Program(*Numbered_Program(0, C.Variant));
    Write_Running = false;
}

// ---- running ----------------------------------------------------------------

void Link_Script_Interpreter::Start_Connect_Script()
{
    // No detection survives a new connection: its command bit must not ride on a later '5'.
    C.Link.Special_Command &= uint8_t(~1u);
    Transfer.Detection_Timed_Out = false;
    Timer_Detect_Limit->Stop();
    Write_Connect_Program();
    Run();
}

void Link_Script_Interpreter::Run_Link_Script()
{
    // Any answered frame but an announcement ends the wait for a written block.
    if (C.Link.Tx_Sent_Buffer[1] != '1')
        Block_First_Sent = -1;
    // The program position is not touched while a frame is being repeated, so after its answer the
    // program goes on behind the step that first sent it.
    if (Stored_Frame_Due) {
        // The announcement of a lost frame was acknowledged: the same frame again.
        Stored_Frame_Due = false;
        std::memcpy(C.Link.Tx_Buffer.data(), Stored_Frame.data(), size_t(Stored_Frame_Length));
        C.Link.Tx_Length = Stored_Frame_Length;
        C.Link.Rx_Expected_Length = 3;
        Send();
        // Run clears this flag itself when it returns; a frame sent outside Run needs it done
        // here.
        C.Link.Link_Script_Stop = false;
        return;
    }
    // A request is taken between an answer and the next step, so it can replace the monitoring
    // program but never cuts into a running write.
    Take_Pending();
    Run();
}

bool Link_Script_Interpreter::Write_Unanswered_Too_Long()
{
    // The block went out one reply time-out ago when its first time-out comes.
    const int64_t now = Clock.Now_Ms();
    // The clock starts at the first time-out, set back by one time-out. With a time-out of 500 ms
    // and a limit of 3000, a first time-out at 10000 sets 9500, and the first one at or after
    // 12500 gives up. An acknowledged announcement does not restart the clock, otherwise a block
    // that is always lost would be repeated for ever.
    if (Block_First_Sent < 0)
        Block_First_Sent = now - Loop.Timing().Reply_Time_Out_Ms;
    return now - Block_First_Sent >= Write_Give_Up_Ms();
}

int Link_Script_Interpreter::Write_Give_Up_Ms() const
{
    // A write is repeated for as long as the watchdog would wait, taken from the timing in force
    // at the call.
    return Loop.Timing().Watchdog_Ms;
}

QString Link_Script_Interpreter::Lost_Write_Name(uint8_t command) const
{
    const auto text = [this](const char* key) { return Host.Lang_Text(QString::fromLatin1(key)); };
    switch (command) {
    case '2': {
        // One value written is named by what it is called; a whole configuration by its name.
        QStringList names;
        // Written_Code is set for a single value only, Written_Marked for a set of chosen values.
        // With neither, or when no code has a name, the list stays empty and the general
        // configuration text is used.
        if (Written_Code != 0) {
            names << Loop.Parameter_Names(Written_Code);
        } else if (Written_Marked) {
            // The values the fitter changed, each by its name (codes of no value, as the stamp, name nothing).
            for (const uint8_t code : Written_Configuration_Codes) {
                const QString name = Loop.Parameter_Names(code);
                if (!name.isEmpty() && !names.contains(name))
                    names << name;
            }
        }
        names.removeAll(QString());
        return names.isEmpty() ? text("Lost_Write_Configuration") : names.join(QStringLiteral(", "));
    }
    case '3':
        return text("Lost_Write_Calibration");
    case '4':
        return text("Lost_Write_Factors");
    case '-':
        return text("Lost_Write_Car_Name");
    case '6':
        return text("Lost_Write_RPM_Map");
    case ':':
        return text("Lost_Write_Service_Time");
    default:
        return {};
    }
}

void Link_Script_Interpreter::Give_Up_Write()
{
    const uint8_t command = C.Link.Tx_Sent_Buffer[1] == '1' ? Stored_Frame[1] : C.Link.Tx_Sent_Buffer[1];
    // The name is made before anything is cleared, because Lost_Write_Name reads the written codes
    // that are emptied below and again by Write_Program.
    Loop.Report_Write_Given_Up(command, Lost_Write_Name(command));
    Block_First_Sent = -1;
    Stored_Frame_Due = false;
    // The write ends unfinished: nothing else of it goes out, and nothing tells of a success.
    Transfer.Transmitting = false;
    Transfer.Transmission_Kind = 0;
    Transfer.Name_Leads_Kind = 0;
    Write_Running = false;
    Written_Configuration_Codes.clear();
    Remove_Status(Text_Transmission);
    Host.Transmission_Ended();
    // Back to the length of an ordinary request; Repeat_Lost_Frame takes a frame of five bytes for
    // one that needs no announcement.
    C.Link.Tx_Length = 5;
    // What the controller holds is read and shown again; the read ends in polling.
    const uint8_t read = Read_After_Lost_Write(command);
    // Execute_Pending is called directly, past the wait in Take_Pending. If it loads nothing, the
    // monitoring program must replace the store, or Run would go on inside the abandoned write.
    if (read == 0 || !Execute_Pending(read))
        Write_Program(*Numbered_Program(0, C.Variant));
    Run();
}

void Link_Script_Interpreter::Step_Back_And_Run(int elements)
{
    // Stepping back sends a block again from its own program steps, so the limit is tested here,
    // before the rewind.
    if (Bulk_Block(C.Link.Tx_Sent_Buffer[1]) && Write_Unanswered_Too_Long()) {
        Give_Up_Write();
        return;
    }
    // The kept frame stays due: the announcement goes out again and the program does not move
    // until it is acknowledged.
    if (Stored_Frame_Due) {
        // The repeated announcement itself was lost.
        Builder.Build_Bulk_Announcement(Stored_Frame_Length);
        Send();
        C.Link.Link_Script_Stop = false;
        return;
    }
    // The caller says how many elements the sending step took. An action at index 7 leaves the
    // position at 8, so one element back runs it again.
    Script_Position = std::max(0, Script_Position - elements);
    Run();
}

bool Link_Script_Interpreter::Repeat_Lost_Frame()
{
    // True means the loss has been dealt with here and the next frame, if there is one, is on its
    // way; false leaves the caller to step the program back.
    const Link_State& L = C.Link;
    const uint8_t command = L.Tx_Sent_Buffer[1];
    if (L.Tx_Sent_Buffer[0] != Class_Scripted)
        return false;
    if (command == '7' && Grid_Read_Start >= 0) {
        // Restarts one to three begin at the size request, and the fourth jumps to Grid_Read_Skip.
        // With no known way past the read (-1) the restarts go on. Action 70 runs again at each
        // restart, so it must not clear this count; action 75 and Write_Program do.
        if (++Grid_Read_Restarts > Grid_Read_Restart_Limit && Grid_Read_Skip >= 0) {
            // A line that keeps losing chunks would restart the read for ever: the program goes on without the
            // grid, which counts as not read, and the fitter is told once.
            Script_Position = Grid_Read_Skip;
            Grid_Read_Start = -1;
            Grid_Read_Restarts = 0;
            // The flag outlives the program, so a monitoring program that reads the grid again and
            // again tells of the loss a single time.
            if (!Grid_Loss_Told) {
                Grid_Loss_Told = true;
                Host.Show_Message(7, QStringLiteral("Error_Grid_Receiv"));
            }
            Run();
            return true;
        }
        // The controller moved its read position with the lost chunk: the read
        // starts again from the size request, so the image is never shifted.
        Script_Position = Grid_Read_Start;
        Run();
        return true;
    }
    // Bounds the copies below: at least one byte, and less than a whole frame buffer.
    const int length = std::clamp(L.Tx_Length, 1, Frame_Buffer_Size - 1);
    // Five bytes with one of these command letters is a plain request, which can be repeated
    // without an announcement.
    if (!Announced_Frame(command) || length == 5)
        return false;
    if (Write_Unanswered_Too_Long()) {
        std::memcpy(Stored_Frame.data(), L.Tx_Sent_Buffer.data(), size_t(length));
        Give_Up_Write();
        return true;
    }
    // The frame must be copied before the announcement is sent, since that becomes the last sent
    // frame in its place.
    std::memcpy(Stored_Frame.data(), L.Tx_Sent_Buffer.data(), size_t(length));
    Stored_Frame_Length = length;
    Builder.Build_Bulk_Announcement(length);
    Send();
    C.Link.Link_Script_Stop = false;
    // From here an answer makes Run_Link_Script send the kept frame, and a time-out makes
    // Step_Back_And_Run repeat the announcement.
    Stored_Frame_Due = true;
    return true;
}

bool Link_Script_Interpreter::Take_Pending()
{
    const uint8_t code = C.Link.Pending_Request;
    if (code == 0)
        return false;
    // A program that writes finishes first; the code waits for the next step.
    if (Write_Running || Stored_Frame_Due)
        return false;
    // Cleared before it is carried out, so a request that is refused or has no program is not
    // tried again at each answer.
    C.Link.Pending_Request = 0;
    Running_Request = code;
    return Execute_Pending(code);
}

bool Link_Script_Interpreter::Execute_Pending(uint8_t code)
{
    const Pending_Action action = Pending_Program(code, C.Variant);
    // A refused request leaves the store alone, so the running program simply goes on. The test
    // covers every code that comes through here, whichever way it was asked for.
    if (Request_Code_Changes_Data(Request_Code(code), C.Variant) && Password && Password->Locked()) {
        // Nothing of a dropped name write may lead a later one.
        Transfer.Name_Leads_Kind = 0;
        Host.Log_Dropped_Request(code);
        return false;
    }
    // A car name written ahead of a transmission: its program goes on with that transmission (a map edit must
    // not end as a configuration write).
    if (code == 17 && Transfer.Name_Leads_Kind != 0) {
        // The kind moves from the name to the transmission in one step, so a second name write
        // does not start the same transmission again.
        Transfer.Transmission_Kind = std::exchange(Transfer.Name_Leads_Kind, 0);
        if (Write_Program(Car_Name_Then_Transmission()))
            Write_Running = true;
        return true;
    }
    switch (action.Kind) {
    case Pending_Kind::None:
        // No program: the previous element runs again (never before the store).
        Script_Position = std::clamp(Script_Position - 1, 0, Script_Store_Size - 1);
        return false;
    case Pending_Kind::Load_Car_File:
        // Car-file requests do not touch the store: the program that was running continues from
        // its present position.
        Host.Load_Car_File();
        return true;
    case Pending_Kind::Save_Car_File:
        Host.Save_Car_File();
        return true;
    case Pending_Kind::One_Parameter:
        // The frame is packed now and kept; a later Send_Stored_Bulk('2') finds it prepared and
        // sends it unchanged.
        Prepare_Bulk('2', Build_Command_List(code, C.Version(), Host.Command_Conditions()));
        break;
    case Pending_Kind::Marked_Parameters:
        Prepare_Bulk('2', Host.Marked_Parameter_List());
        break;
    case Pending_Kind::Restore_Defaults: {
        const Link_Script_Host::Restore_Choice choice = Host.Restore_Defaults_Choice();
        if (Write_Program(
                Restore_Defaults_Program(choice.Configuration, choice.Diagram, choice.Adjustment, choice.RPM_Map)))
            Write_Running = true;
        return true;
    }
    case Pending_Kind::Program:
        break;
    }
    const uint8_t written = action.Kind == Pending_Kind::One_Parameter ? code : 0;
    if (Write_Program(action.Program))
        Write_Running = action.Writes;
    // These two follow Write_Program because it resets both; set any earlier, a lost write would
    // be named as a whole configuration.
    Written_Code = written;
    Written_Marked = action.Kind == Pending_Kind::Marked_Parameters;
    return true;
}

void Link_Script_Interpreter::Run()
{
    Link_State& L = C.Link;
    L.Link_Script_Stop = false;
    bool after_control = false;
    bool overran = false;
    int steps = 0;
    while (!L.Link_Script_Stop) {
        // The first overrun puts the monitoring program in place and starts counting anew. If that
        // too runs on without sending or ending, the second overrun leaves the loop, so Run always
        // returns.
        if (++steps > Run_Step_Limit) {
            if (overran)
                break;
            overran = true;
            steps = 0;
            after_control = false;
            Error_And_Monitor();
            continue;
        }
        const int i = Script_Position;
        if (i < 0 || i >= Script_Store_Size) {
            Error_And_Monitor();
            continue;
        }
        const int32_t element = Script_Store[size_t(i)];
        // The position moves on before the element runs. Action 47 relies on it to see the step
        // that follows, and action 70 to find its own index.
        Script_Position = i + 1;
        if (element >= Element_Goto && element <= Element_Parameter) {
            // A control element continues at an element that runs without this
            // test: a control element found there is a fault of the program.
            if (after_control || i + 1 >= Script_Store_Size) {
                Error_And_Monitor();
                after_control = false;
                continue;
            }
            const int32_t operand = Script_Store[size_t(i + 1)];
            after_control = true;
            switch (element) {
            case Element_Goto:
                // The target counts from one: operand 1 is index 0, operand 13 is index 12.
                Script_Position = operand - 1;
                break;
            case Element_Jump:
                // The distance counts from the jump element itself: at index 10, operand 4 leads
                // to 14 and operand -3 to 7.
                Script_Position = i + operand;
                break;
            // A loop takes four elements: its code, the distance back, the limit and a counter
            // kept in the store. At index 20 with distance 6 and limit 2 it goes back to 14 twice;
            // the third time it clears the counter and goes on at 24. The body has then run three
            // times, and the loop can be entered anew.
            case Element_Loop: {
                if (i + 3 >= Script_Store_Size) {
                    Error_And_Monitor();
                    after_control = false;
                    break;
                }
                int32_t& counter = Script_Store[size_t(i + 3)];
                if (counter < Script_Store[size_t(i + 2)]) {
                    ++counter;
                    Script_Position = i - operand;
                } else {
                    counter = 0;
                    Script_Position = i + 4;
                }
                break;
            }
            case Element_Wait:
                // The wait does not hold the program up. It starts the timer and goes on behind
                // the operand; the program itself tests Wait_Not_Running to see whether the time
                // is over. An interval below 1 ms is raised to 1.
                Timer_Wait->Stop();
                Timer_Wait->Set_Interval(std::max(1, operand));
                Timer_Wait->Start();
                Script_Position = i + 2;
                break;
            case Element_Load:
                // The new program starts at index 0 with after_control still set, so its first
                // element must not be a control element. That holds for the monitoring program
                // too, which Load puts in place when the number is unknown.
                Load(operand);
                break;
            case Element_Parameter:
                // Unlike the other control elements, this one may be followed by a control
                // element. An operand outside 0 to 255, or one the builder refuses, sends nothing
                // and the run goes on.
                after_control = false;
                Script_Position = i + 2;
                if (operand >= 0 && operand <= 255 && Builder.Build_Scripted(uint8_t(operand)))
                    Send();
                break;
            default:
                break;
            }
            continue;
        }
        after_control = false;
        if (element == Element_End) {
            L.Link_Script_Stop = true;
        } else if (element >= 20 && element <= 199) {
            // The same number can be known in one program variant and unknown in another, so this
            // is asked before the action is run.
            if (Script_Has_Action(element, C.Variant))
                Action(element);
            else
                Error_And_Monitor();
        } else if (element >= 200 && element <= 254) {
            if (i + 1 >= Script_Store_Size || Script_Condition_Of(element, C.Variant) == Script_Condition::None) {
                Error_And_Monitor();
                continue;
            }
            // The offset counts from its own element, not from the condition as a jump does. A
            // condition at 30 with offset 5 goes on at 32 when it holds and at 36 when it does
            // not.
            const int32_t offset = Script_Store[size_t(i + 1)];
            Script_Position = Condition(element) ? i + 2 : i + 1 + offset;
        } else {
            Error_And_Monitor();
        }
    }
    L.Link_Script_Stop = false;
    // Reached on every way out of the loop, so each run starts the watchdog again, even one that
    // sent nothing.
    Loop.Start_Watchdog();
}

void Link_Script_Interpreter::Send()
{
    Loop.Send_Packet();
}

bool Link_Script_Interpreter::Build_And_Send(uint8_t code)
{
    // When the builder refuses the code nothing goes out, and the run goes on with the next
    // element instead of waiting for an answer.
    if (!Builder.Build(code))
        return false;
    Send();
    return true;
}

// ---- status texts -----------------------------------------------------------

void Link_Script_Interpreter::Post_Status(int colour_item, const QString& key)
{
    // The status ring is optional; without one the status steps do nothing.
    if (Ring)
        Ring->Add_Status_Message(colour_item, Host.Lang_Text(key));
}

void Link_Script_Interpreter::Remove_Status(const QString& key)
{
    if (Ring)
        Ring->Remove_Status_Message(Host.Lang_Text(key));
}

void Link_Script_Interpreter::Show_Status_Once(int colour_item, const QString& key)
{
    if (Ring)
        Ring->Show_Status_Message(colour_item, Host.Lang_Text(key));
}

// ---- bulk transfers -----------------------------------------------------------

void Link_Script_Interpreter::Prepare_Bulk(uint8_t bulk_code, const Block_List& list)
{
    List = list;
    // Packed now, so that the announcement carries the length of exactly the
    // frame that follows (a code the builder refuses is left out of both).
    const int count = Builder.Build_Bulk_Frame(bulk_code, List);
    // Each value takes three bytes and the frame around them three more: four values make 15
    // bytes, and a frame without values has 3, which is what the tests for "nothing to write" look
    // for.
    Bulk_Frame_Length = 3 * count + 3;
    // The builder works in the transmit buffer, which the announcement needs first, so the packed
    // frame is kept aside until its turn.
    std::memcpy(Bulk_Frame.data(), C.Link.Tx_Buffer.data(), size_t(Bulk_Frame_Length));
    Bulk_Frame_Code = bulk_code;
}

bool Link_Script_Interpreter::Empty_Bulk_Follows() const
{
    // Called from action 47, when the position already stands on the step after the announcement.
    // Only steps 49 to 51 send blocks that can be empty; they stand for '2', '3' and '4' in that
    // order.
    const int32_t next = Element(Script_Position);
    if (next < 49 || next > 51)
        return false;
    // The frame that follows is packed from the list when it is not the one prepared.
    if (Bulk_Frame_Code == uint8_t('2' + (next - 49)))
        return Bulk_Frame_Length <= 3;
    return List.empty();
}

void Link_Script_Interpreter::Send_Stored_Bulk(uint8_t bulk_code)
{
    // A frame prepared for another block is not used: the list is packed again under this command.
    if (Bulk_Frame_Code != bulk_code)
        Prepare_Bulk(bulk_code, List);
    if (Bulk_Frame_Length <= 3)
        return; // nothing to write: no frame without content goes out
    // Noted when the block goes out, not when it is prepared, so the report of written values in
    // action 54 covers only codes that were really sent.
    if (bulk_code == '2')
        Written_Configuration_Codes = List;
    std::memcpy(C.Link.Tx_Buffer.data(), Bulk_Frame.data(), size_t(Bulk_Frame_Length));
    // The frame was packed earlier, so its first byte, the frame class, is taken from the last
    // frame sent.
    C.Link.Tx_Buffer[0] = C.Link.Tx_Sent_Buffer[0];
    C.Link.Tx_Length = Bulk_Frame_Length;
    C.Link.Rx_Expected_Length = 3;
    Send();
}

// ---- grid transfer ----------------------------------------------------------

bool Link_Script_Interpreter::Grid_Prepare_Transmit()
{
    const QByteArray image = Host.Grid_Send_Image().left(Frame_Buffer_Size * 2);
    Grid_Transfer_Cursor = 0;
    Grid_Image_Length = int(image.size());
    // Compared before the copy below overwrites the old image. That old image is the last one read
    // or prepared, so a second call with the same grid says "unchanged": ask once for each write.
    const bool changed = Grid_Image.left(image.size()) != image;
    // The array grows but does not shrink, so bytes of a larger former grid may remain behind the
    // new one. Grid_Image_Length, not the array's size, says how much is valid.
    if (Grid_Image.size() < image.size())
        Grid_Image.resize(image.size());
    std::memcpy(Grid_Image.data(), image.constData(), size_t(image.size()));
    return changed;
}

void Link_Script_Interpreter::Grid_Send_Size()
{
    Grid_Transfer_Cursor = 0;
    // The image begins with its column and row counts; one too short to hold them is announced as
    // zero.
    const int columns = Grid_Image.size() > 0 ? uint8_t(Grid_Image[0]) : 0;
    const int rows = Grid_Image.size() > 1 ? uint8_t(Grid_Image[1]) : 0;
    Builder.Build_Grid_Size(columns, rows);
    Send();
}

void Link_Script_Interpreter::Grid_Set_Chunk_Length()
{
    const int remaining = std::max(0, Grid_Image_Length - Grid_Transfer_Cursor);
    // This length must be set before each announcement, and Grid_Send_Chunk takes its byte count
    // from it. An image of 150 bytes gives frames of 67, 67 and 25.
    Bulk_Frame_Length = remaining < Grid_Chunk_Max ? remaining + 3 : Grid_Chunk_Max + 3;
}

void Link_Script_Interpreter::Grid_Send_Chunk()
{
    const int n = std::clamp(Bulk_Frame_Length - 3, 0, std::max(0, Grid_Image_Length - Grid_Transfer_Cursor));
    const auto* bytes = reinterpret_cast<const uint8_t*>(Grid_Image.constData()) + Grid_Transfer_Cursor;
    Builder.Build_Grid_Image(std::span<const uint8_t>(bytes, size_t(n)));
    // The cursor moves when the chunk goes out, not when it is acknowledged, so the "done"
    // conditions already hold after the last chunk is sent.
    Grid_Transfer_Cursor += n;
    Send();
}

void Link_Script_Interpreter::Grid_Size_From_Reply()
{
    const Link_State& L = C.Link;
    Grid_Columns = L.Rx_Length > 2 ? L.Rx_Buffer[2] : 0;
    Grid_Rows = L.Rx_Length > 3 ? L.Rx_Buffer[3] : 0;
    // Counts outside 2 to 13 columns or 2 to 24 rows, as well as a reply too short to hold them,
    // count as no grid: both become 0.
    if (Grid_Columns < 2 || Grid_Columns > 13 || Grid_Rows < 2 || Grid_Rows > 24)
        Grid_Columns = Grid_Rows = 0;
    // Kept with the counts in front, so a write of an unchanged grid is skipped.
    Grid_Image_Length = 2 + 2 * Grid_Columns + Grid_Rows + Grid_Columns * Grid_Rows;
    // For 12 columns and 10 rows the sum is 2 + 24 + 10 + 120 = 156. Without a grid it would still
    // give 2, so it is set to 0 and the transfer counts as done at once.
    if (Grid_Columns == 0)
        Grid_Image_Length = 0;
    Grid_Image = QByteArray(Grid_Image_Length, '\0');
    if (Grid_Image_Length > 0) {
        Grid_Image[0] = char(Grid_Columns);
        Grid_Image[1] = char(Grid_Rows);
    }
    // The two counts came with this reply and are not part of the chunks, so filling starts behind
    // them.
    Grid_Transfer_Cursor = Grid_Image_Length > 0 ? 2 : 0;
}

void Link_Script_Interpreter::Grid_Request_Chunk()
{
    // What is asked for is remembered, since Grid_Store_Chunk measures the reply by it. The 154
    // bytes left of a 156-byte image are asked for as 64, 64 and 26.
    Grid_Chunk = std::clamp(Grid_Image_Length - Grid_Transfer_Cursor, 0, Grid_Chunk_Max);
    Builder.Build_Grid_Chunk_Request(Grid_Chunk);
    Send();
}

void Link_Script_Interpreter::Grid_Store_Chunk()
{
    const Link_State& L = C.Link;
    // Three bytes of a reply are not data: two in front and one behind. Anything beyond the number
    // asked for is ignored.
    const int arrived = std::clamp(L.Rx_Length - 3, 0, Grid_Chunk);
    const int room = std::max(0, Grid_Image_Length - Grid_Transfer_Cursor);
    const int n = std::min(arrived, room);
    if (n > 0)
        std::memcpy(Grid_Image.data() + Grid_Transfer_Cursor, L.Rx_Buffer.data() + 2, size_t(n));
    // The cursor moves by the number asked for, not by what arrived. A short reply leaves zeros in
    // its gap, and the next chunks still land in their places.
    Grid_Transfer_Cursor += std::min(Grid_Chunk, room);
}

void Link_Script_Interpreter::Grid_From_Buffer()
{
    // The host gets the image without the two counts in front; without a valid size it is not
    // called at all.
    if (Grid_Columns > 0 && Grid_Image_Length > 2)
        Host.Grid_From_Image(Grid_Columns, Grid_Rows, Grid_Image.mid(2, Grid_Image_Length - 2));
}

// ---- injection-type detection -------------------------------------------------

// The '5' request. Sending it clears the save confirmation. A controller may still show its old "saved" bit in
// the first replies after it, so a detection ends only on a saved report that follows one showing the data
// unsaved, or on the bit coming on.
void Link_Script_Interpreter::Send_Special_Command()
{
    Builder.Build_Special_Command();
    Send();
    // Marks left from an earlier save would end the new wait at once. The limit is stopped too, so
    // that Detection_Ended starts it afresh.
    Transfer.Save_Mark_Flags = false;
    Detection_Saw_Unsaved = false;
    Timer_Detect_Limit->Stop();
}

// Condition 207: the controller reported its save, or it did not within the limit (the result step then reports
// the time-out). The limit runs from the first reply that did not end the wait.
bool Link_Script_Interpreter::Detection_Ended()
{
    const bool saved = (C.Live.Status_Flags & 0x10) != 0;
    if (Transfer.Save_Mark_Flags || (saved && Detection_Saw_Unsaved)) {
        Timer_Detect_Limit->Stop();
        Transfer.Detection_Timed_Out = false;
        return true;
    }
    // Noted after the test above, so a saved bit counts only if an earlier call saw it clear; a
    // bit that is set from the first reply on does not end the wait by itself.
    if (!saved)
        Detection_Saw_Unsaved = true;
    // The flag stays set on purpose: action 150 uses it to tell a time-out from a finished
    // detection.
    if (Transfer.Detection_Timed_Out)
        return true;
    Timer_Detect_Limit->Start();
    return false;
}

// ---- conditions -------------------------------------------------------------

bool Link_Script_Interpreter::Condition(int number)
{
    const int version = C.Version();
    switch (Script_Condition_Of(number, C.Variant)) {
    case Script_Condition::Version_Unsuitable: {
        // The host hears the result either way, so this condition also has an effect outside the
        // program.
        const bool unsuitable = Check_Version_Byte(C.Link);
        Host.Version_Check(unsuitable);
        return unsuitable;
    }
    case Script_Condition::Map_View_Down:
        return Host.Map_View_Down();
    case Script_Condition::Save_Load_Data:
        return Host.Save_Load_Data();
    case Script_Condition::ACB_Not_Running:
        return !C.Controls.ACB_Running;
    case Script_Condition::Status_Bit_4_Clear:
        return (C.Live.Status_Flags & 0x10) == 0;
    case Script_Condition::Wait_Not_Running:
        return !Timer_Wait->Enabled();
    case Script_Condition::Map_Save_Mark: {
        const bool holds = C.Config.Auto_Corr_MAP && Transfer.Save_Mark_Map;
        // Reading the mark uses it up, even when the automatic correction is off, so one save
        // leads to one pass at most.
        Transfer.Save_Mark_Map = false;
        return holds;
    }
    case Script_Condition::Flags_Save_Mark:
        return Detection_Ended();
    case Script_Condition::Grid_In_Use:
        return Host.Grid_In_Use();
    case Script_Condition::Grid_Transfer_Done: {
        // An image length of 0 holds at once, so a program does not wait for chunks of a grid that
        // was not accepted.
        const bool done = Grid_Transfer_Cursor >= Grid_Image_Length;
        // Sorvik's reading programs build the grid in this test.
        if (done && C.Variant == Program_Variant::Sorvik && C.Link.Tx_Sent_Buffer[1] == '7')
            Grid_From_Buffer();
        return done;
    }
    case Script_Condition::Grid_Image_Changed:
        // This test also loads the image to be sent and sets the cursor to 0, so it has to come
        // before the sending steps.
        return Grid_Prepare_Transmit();
    case Script_Condition::Password_Check_Available:
        return C.Has(Capability::Injector_Short_Circuit);
    case Script_Condition::Service_Time_Block:
        if (C.Variant == Program_Variant::Sorvik)
            return Version_Has_Service_Time(version);
        return C.Has(Capability::Service_Time) || Yellow_Wire_Restricted(version, C.KR_Model());
    case Script_Condition::Grid_Send_Done:
        return Grid_Transfer_Cursor >= Grid_Image_Length;
    case Script_Condition::Always:
        return true;
    case Script_Condition::None:
        break;
    }
    // Run turns away numbers without a condition before it calls here.
    return true;
}

// ---- actions ------------------------------------------------------------------

void Link_Script_Interpreter::Action(int number)
{
    Link_State& L = C.Link;
    const int version = C.Version();
    switch (number) {
    case 21:
        Loop.Send_Probe();
        break;
    case 22:
        // The probe reply must be decoded before the next request goes out and its answer takes
        // the place of the reply.
        Decode_Probe_Reply_17(L);
        Builder.Build_Identification_Request();
        Send();
        break;
    case 23: {
        Host.Identification_Arriving();
        const Identification_Outcome outcome = Decode_Identification_30(C);
        // Decoding has just set the capabilities, so the lock learns only now whether this
        // controller takes part in the password check.
        if (Password)
            Password->Set_Capability(C.Has(Capability::Injector_Short_Circuit));
        Host.Identification_Decoded(outcome);
        break;
    }
    case 24:
        Loop.Show_Connected();
        if (!Password || !Password->Locked())
            Host.Start_Firmware_Check();
        break;
    case 25:
        Transfer.Progress = 0;
        Build_And_Send(0x23);
        if (L.CFG_Sent_Mark) {
            // Cleared before the file is saved or the question asked, so one sent configuration
            // leads to one save.
            L.CFG_Sent_Mark = false;
            if (Host.Car_File_Set()) {
                if (Host.Car_File_Save_Needs_Question())
                    Host.Ask_Car_File_Save();
                else
                    Host.Save_Car_File();
            }
        }
        break;
    case 26:
        if (Current_Data)
            Current_Data->Process_Current_Data();
        else
            Decode_Current_Data(C);
        break;
    case 27:
        Transfer.Identification_In_Progress = true;
        break;
    case 28:
        Transfer.Identification_In_Progress = false;
        break;
    case 29:
        Build_And_Send(0x2C);
        break;
    case 30: {
        QByteArray name;
        // The name starts at index 2, and the last byte of the reply is not part of it. At most
        // eight characters are taken, indices 2 to 9, and a byte of 0 or 0xFF ends it earlier.
        for (int i = 2; i < std::min(L.Rx_Length - 1, 10); ++i) {
            const uint8_t b = L.Rx_Buffer[size_t(i)];
            if (b == 0 || b == 0xFF)
                break;
            name.append(char(b));
        }
        Host.Car_Name_Received(name);
        break;
    }
    case 31:
        Build_And_Send(0x24);
        break;
    case 32: {
        // The reply is decoded against the list for this version and variant, the same one action
        // 44 uses for writing.
        Decode_Block_List_Reply(C, Build_Block_List(version, C.Variant));
        Config_Block_Outcome outcome;
        outcome.Decoded = true;
        outcome.Identity_Check = Version_Keeps_Car_ID(version);
        Host.Configuration_Received(outcome);
        break;
    }
    case 33:
        Build_And_Send(0x25);
        break;
    case 34: {
        // The last point's index is 8 for nine points or 5 for six; the calibration object knows
        // best, and the capability decides when there is none.
        const int last
            = C.Calibration ? C.Calibration->CLB_Last_Point_Index() : (C.Has(Capability::Power_Input) ? 8 : 5);
        Host.Calibration_Received(Decode_CLB_Block(C, std::clamp(last, 0, 8)));
        break;
    }
    case 35:
        Build_And_Send(0x27);
        break;
    case 36:
        Host.MAP_Points_Received(true, Decode_MAP_Table(L));
        break;
    case 37:
        Build_And_Send(0x28);
        break;
    case 38:
        Host.MAP_Points_Received(false, Decode_MAP_Table(L));
        break;
    case 39:
        Build_And_Send(0x2B);
        break;
    case 40:
        Host.Injector_Factors_Received(Decode_Injector_Factors(C));
        break;
    case 41:
        // The table asked for follows the fuel in use. Action 42 tells which one came by the
        // command that was sent, not by the work state, which may have changed meanwhile.
        Build_And_Send(C.Live.Work_State == Work_State_Gas ? 0x27 : 0x28);
        break;
    case 42:
        Host.MAP_Points_Received(L.Tx_Sent_Buffer[1] == 0x27, Decode_MAP_Table(L));
        break;
    case 43:
        // The frame itself is built by action 48, after the announcement, so its length is set
        // from a constant.
        Bulk_Frame_Length = Car_Name_Bulk_Length;
        break;
    case 44:
        Prepare_Bulk('2', Build_Block_List(version, C.Variant));
        break;
    case 45: {
        const bool nine = C.Calibration ? C.Calibration->CLB_Last_Point_Index() >= 8 : C.Has(Capability::Power_Input);
        Prepare_Bulk('3', Build_Map_List(nine));
        break;
    }
    case 46:
        Prepare_Bulk('4', Build_Injector_List(C.Config.Inject_Num));
        break;
    case 47:
        if (Empty_Bulk_Follows()) {
            // A bulk frame without a single value is never announced nor sent: the controller does not answer it.
            ++Script_Position;
            break;
        }
        Post_Status(Status_Colour_Transmission, Text_Transmission);
        // From the announcement on no waiting request may replace the program; action 54 lifts
        // this at the end of the write.
        Write_Running = true;
        Builder.Build_Bulk_Announcement(Bulk_Frame_Length);
        Send();
        break;
    case 48:
        Builder.Build_Car_Name_Whole();
        Send();
        break;
    case 49:
        Send_Stored_Bulk('2');
        break;
    case 50:
        Send_Stored_Bulk('3');
        break;
    case 51:
        Send_Stored_Bulk('4');
        break;
    case 52:
        L.Tx_Length = 5;
        break;
    case 53: {
        const int kind = Transfer.Transmission_Kind;
        // Kinds 2, 4 and 15 go on with programs 6, 7 and 8; any other kind returns to monitoring.
        Load(kind == 2 ? 6 : kind == 4 ? 7 : kind == 15 ? 8 : 0);
        break;
    }
    case 54:
        Transfer.Transmitting = false;
        // The kind was taken by this write; a later car-name write alone must not start it again.
        Transfer.Transmission_Kind = 0;
        Write_Running = false;
        if (!Written_Configuration_Codes.empty())
            Host.Parameters_Written(std::exchange(Written_Configuration_Codes, {}));
        Host.Transmission_Ended();
        Remove_Status(Text_Transmission);
        break;
    case 55:
        Builder.Build_Mode_Step();
        Send();
        break;
    case 56:
        Builder.Build_Gas_Forcing();
        Send();
        break;
    case 57:
        Builder.Build_Petrol_Mode();
        Send();
        break;
    case 58:
        Builder.Build_Automatic_Mode();
        Send();
        break;
    case 59:
        Build_And_Send(0x29);
        break;
    case 60:
        Build_And_Send(0x2A);
        break;
    case 61:
        Build_And_Send(0x26);
        break;
    case 62:
        Build_And_Send(0x80);
        break;
    case 63:
        Transfer.RPM_Settings_Transfer = false;
        break;
    case 64:
        Transfer.RPM_Settings_Transfer = true;
        break;
    case 65:
        Host.Show_Loader_Window();
        // No frame goes out here, so the run has to be ended by hand.
        L.Link_Script_Stop = true;
        break;
    case 66:
        Send_Special_Command();
        break;
    case 67:
        // Only the lowest bit, the detection command, is taken back; the other bits stay for the
        // next special command.
        L.Special_Command &= uint8_t(~1u);
        break;
    case 68:
        Grid_Set_Chunk_Length();
        break;
    case 69:
        Grid_Send_Size();
        break;
    case 70: {
        // The position is already one ahead, so this is the index of the size request itself,
        // where a lost chunk starts the read again.
        Grid_Read_Start = Script_Position - 1;
        // The grid read stands behind its in-use test, whose offset leads past it.
        const int test = Grid_Read_Start - 2;
        // The same sum Run uses when the test fails: with the test at 40, its offset of 9 at 41
        // and this action at 42, the way past is 41 + 9 = 50. Without such a test in front it is
        // -1.
        Grid_Read_Skip
            = test >= 0 && Script_Condition_Of(Script_Store[size_t(test)], C.Variant) == Script_Condition::Grid_In_Use
            ? test + 1 + Script_Store[size_t(test + 1)]
            : -1;
        Build_And_Send(0x2F);
        break;
    }
    case 71:
        Grid_Send_Chunk();
        break;
    case 72:
        Grid_Request_Chunk();
        break;
    case 73:
        Grid_Size_From_Reply();
        break;
    case 74:
        Grid_Store_Chunk();
        break;
    case 75:
        Grid_From_Buffer();
        // The read is complete, so a later loss must not lead back into it.
        Grid_Read_Start = -1;
        Grid_Read_Restarts = 0;
        break;
    case 77:
        Post_Status(Status_Colour_Transmission, Text_Receiv_On);
        break;
    case 78:
        Remove_Status(Text_Receiv_On);
        Show_Status_Once(Status_Colour_Good_News, Text_Receiv_Off);
        break;
    case 79:
        Bulk_Frame_Length = Password_Frame_Length;
        break;
    case 80: {
        Password_Block block;
        block.fill(0xFF);
        if (Password)
            block = Password->Block_For_Writing();
        Builder.Build_Password_Write(block);
        Send();
        break;
    }
    case 81:
        Build_And_Send(0x39);
        break;
    case 82:
        if (Password)
            Password->Save_To_Store();
        break;
    case 83:
        if (Password) {
            const int arrived = std::clamp(L.Rx_Length - 3, 0, Password_Block_Size);
            Password->Check_On_Connect(std::span<const uint8_t>(L.Rx_Buffer.data() + 2, size_t(arrived)));
        }
        break;
    case 84:
        // Number 84 means two different things: in the Sorvik programs it concerns password
        // access, in the others the keeping of map points.
        if (C.Variant == Program_Variant::Sorvik) {
            if (Password && !C.Has(Capability::Injector_Short_Circuit))
                Password->PSW_Access = true;
        } else {
            Host.Keep_MAP_Points(true);
        }
        break;
    case 85:
        Host.Keep_MAP_Points(false);
        break;
    case 86:
        // As with the other written frames, the length is set ahead for the announcement; action
        // 87 builds the frame afterwards.
        Bulk_Frame_Length = Builder.Service_Timer_Frame_Length();
        break;
    case 87:
        Builder.Build_Service_Timer_Write();
        Send();
        Remove_Status(Text_Transmission);
        break;
    case 88:
        Build_And_Send(0x3B);
        break;
    case 89: {
        const Service_Timer_Outcome outcome = Decode_Service_Timer(C);
        // The due message and the decoded values are told separately, since one can come without
        // the other.
        if (outcome.Service_Due)
            Post_Status(Status_Colour_Service, Text_Service_Due);
        if (outcome.Decoded)
            Host.Service_Timer_Received();
        break;
    }
    case 100:
        // The answer whether the grid changed is not used: these steps send the image in either
        // case.
        Grid_Prepare_Transmit();
        Grid_Send_Size();
        break;
    case 101:
        Grid_Set_Chunk_Length();
        break;
    case 102:
        Grid_Send_Chunk();
        break;
    case 150:
        // One step serves both ends of the wait. Taking the flag back here keeps a time-out from
        // being reported again after the next detection.
        if (std::exchange(Transfer.Detection_Timed_Out, false)) {
            Host.Show_Message(7, QStringLiteral("Error_Inject_Detect_Timeout"));
            Host.Injection_Detection_Timed_Out();
        } else {
            Host.Start_Injection_Detection();
        }
        break;
    default:
        // Reached when a number counts as known for the variant but has no case here; a new action
        // needs both.
        Error_And_Monitor();
        break;
    }
}
