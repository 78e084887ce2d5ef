/*
 * Keeps the link to the controller going by answering each reply with the next request, chosen
 * from the command that was last sent. A waiting request code gets its turn first; otherwise the
 * chain decodes the reply, passes the data to the host and asks for the next item. The shared
 * transfer state tells whether the same command belongs to the first read after connecting, to a
 * write or to a single value, and so where the chain goes next. When nothing else is due it
 * returns to the current data, which is also where a due car file save is picked up. The Sorvik
 * variant runs a much shorter chain of its own.
 */
#include "link/chain_dispatcher.h"
#include "config/request_code.h"
#include "link/block_decoders.h"
#include "link/current_data.h"
#include "link/firmware_version.h"
#include "link/identification.h"
#include "link/link_codec.h"
#include "link/link_script.h"
#include "link/link_script_host.h"
#include "link/password_lock.h"
#include "link/request_loop.h"
#include "link/script_programs.h"
#include "link/transfer_state.h"
#include <algorithm>
#include <utility>

namespace
{

// These are gauge lengths, not exact frame counts: how many parameters are written depends on the
// version and the injector count, and Complete closes the gap.
constexpr int Configuration_Progress = 32;
constexpr int Calibration_Progress = 24;
constexpr int Injector_Progress = 4;
constexpr int Car_Name_Progress = 8;

// The gauge steps of a write by its kind; 0 for no write.
int Write_Progress(int kind)
{
    // The kinds are the pending codes that start the writes: 2 for the configuration, 4 for the
    // calibration and 15 for the injector factors.
    return kind == 2 ? Configuration_Progress : kind == 4 ? Calibration_Progress : kind == 15 ? Injector_Progress : 0;
}

// The parameter after a parameter in the write chains.
uint8_t Next_Parameter(uint8_t command)
{
    // The write visits M, O, N, P in that order: Chain_Step sends O after M, and the first two
    // cases do the rest. With plain counting, N would lead back to O and the two would repeat
    // without end.
    switch (command) {
    case 'N':
        return 'P';
    case 'O':
        return 'N';
    case 'Z':
        return '[';
    default:
        return uint8_t(command + 1);
    }
}

} // namespace

Chain_Dispatcher::Chain_Dispatcher(
    Link_Codec& codec, Request_Loop& loop, Transfer_State& transfer, Link_Script_Host& host)
    : C(codec)
    , Builder(codec)
    , Loop(loop)
    , Transfer(transfer)
    , Host(host)
{
}

// True from the first identification until the reading that follows it is finished. Chain_Step
// uses it to go on to the next block instead of returning to the current data.
bool Chain_Dispatcher::In_Progress() const
{
    return Transfer.Identification_In_Progress;
}

bool Chain_Dispatcher::Transmitting() const
{
    return Transfer.Transmitting;
}

void Chain_Dispatcher::Link_Down()
{
    // The fitter's answer to the save still holds without a controller: the file is saved, no name is written.
    if (std::exchange(Transfer.Car_File_Save_Answered, false) && Host.Car_File_Set())
        Host.Save_Car_File();
    // Comes last, so the fitter's answer is taken before the transfer state is dropped.
    Transfer.Reset();
}

// Sends only when the builder accepts the code; otherwise nothing goes out from here.
void Chain_Dispatcher::Request(uint8_t code)
{
    if (Builder.Build(code))
        Loop.Send_Packet();
}

// The reply is recognised by the command byte of the frame sent, so this must run while that
// buffer still holds the request being answered.
void Chain_Dispatcher::Dispatch_Chain_Reply()
{
    const uint8_t command = C.Link.Tx_Sent_Buffer[1];
    if (C.Variant == Program_Variant::Sorvik) {
        Sorvik_Step(command);
        return;
    }
    const uint8_t code = C.Link.Pending_Request;
    // A pending code waits while a write runs and while a value change is
    // about to set one; the chain goes on meanwhile.
    bool handled = false;
    // An identification reply is not displaced: it has to be decoded first, and the code stays
    // pending for a later reply.
    if (code != 0 && !Transmitting() && !Host.Transmit_Now_Running() && command != '!') {
        // Cleared before it is carried out, so a code that gets dropped is not tried again with
        // the next reply.
        C.Link.Pending_Request = 0;
        handled = Execute_Pending(code);
    }
    // A handled code has already sent its request. Running the chain step as well would send a
    // second one, so the data of this reply is passed over.
    if (!handled)
        Chain_Step(command);
    // Must follow the step, since it acts on the progress and the request that the step has just
    // left behind.
    Show_Transmit_Progress();
}

void Chain_Dispatcher::Sorvik_Step(uint8_t command)
{
    // Sorvik knows only the identification and the current data.
    if (command == '!') {
        Host.Identification_Arriving();
        const Identification_Outcome outcome = Decode_Identification_35(C);
        Reduced_Setup_Link_Values(C.Link, C.Version());
        Host.Identification_Decoded(outcome);
        if (C.Link.Check_Byte == 255)
            return;
        if (!C.Link.Link_Connected) {
            Loop.Show_Connected();
            // Only a controller its password leaves open is offered firmware.
            if (!Password || !Password->Locked())
                Host.Start_Firmware_Check();
        }
        Request(0x23);
    } else if (command == '#') {
        if (Current_Data)
            Current_Data->Process_Current_Data();
        else
            Decode_Current_Data(C);
        // Asking for the same data again is what keeps the Sorvik link running.
        Request(0x23);
    } else {
        Loop.Send_Probe();
    }
}

// Returns true when the code's own request has taken the place of the chain step, and false when
// the code was dropped and the chain must go on with the reply.
bool Chain_Dispatcher::Execute_Pending(uint8_t code)
{
    if (Request_Code_Changes_Data(Request_Code(code), C.Variant) && Password && Password->Locked()) {
        // Nothing of a dropped name write may lead a later one.
        Transfer.Name_Leads_Kind = 0;
        Host.Log_Dropped_Request(code);
        return false;
    }
    switch (code) {
    case 1:
        Builder.Build_Mode_Step();
        Loop.Send_Packet();
        return true;
    case 2:
        // Decided before the write starts, because the flag is read when the write ends.
        Queue_Map_Behind_Configuration();
        Start_Write(2, Configuration_Progress, 'A');
        return true;
    case 3:
        Request('$');
        return true;
    case 4:
        Start_Write(4, Calibration_Progress, 'a');
        return true;
    case 5:
        Request('%');
        return true;
    case 6:
        Builder.Build_Gas_Forcing();
        Loop.Send_Packet();
        return true;
    case 7:
        Builder.Build_Petrol_Mode();
        Loop.Send_Packet();
        return true;
    case 8:
        Builder.Build_Automatic_Mode();
        Loop.Send_Packet();
        return true;
    case 9:
        // The file work sends no frame that would bring a reply, so a current-data request follows
        // to keep the chain alive.
        Host.Load_Car_File();
        Request_Current_Data();
        return true;
    case 10:
        Host.Save_Car_File();
        Request_Current_Data();
        return true;
    case 11:
        Request(0x27);
        return true;
    case 12:
        Request(')');
        return true;
    case 13:
        Request('*');
        return true;
    case 14:
        Request('&');
        return true;
    case 15:
        // Leaves the switch; 15 is in neither range below, so the code is logged as dropped.
        if (C.Variant == Program_Variant::Zendar)
            break;
        Start_Write(15, Injector_Progress, 's');
        return true;
    case 16:
        Request('+');
        return true;
    case 17:
        // The name written ahead of a transmission: its characters count on that transmission's gauge, and the
        // transmission goes on after the last one.
        if (Transfer.Name_Leads_Kind != 0)
            Transfer.Transmission_Kind = std::exchange(Transfer.Name_Leads_Kind, 0);
        // After a name the write is started by the reply to the last character, not through case
        // 2, so the map has to be queued here.
        if (Transfer.Transmission_Kind == 2)
            Queue_Map_Behind_Configuration();
        if (const int steps = Write_Progress(Transfer.Transmission_Kind); steps > 0) {
            Transfer.Transmitting = true;
            Transfer.Progress = 0;
            // A configuration write led by a name gets a gauge of 32 + 8 = 40 steps.
            Transfer.Progress_Maximum = steps + Car_Name_Progress;
        }
        C.Link.Car_Name_Index = 1;
        Builder.Build_Car_Name_Character();
        Loop.Send_Packet();
        return true;
    case 18:
        Request(',');
        return true;
    default:
        break;
    }
    if (code >= 65 && code <= 73) {
        Request(uint8_t('A' + (code - 65)));
        return true;
    }
    if (code >= 75 && code <= 94) {
        Request(uint8_t('K' + (code - 75)));
        return true;
    }
    // Only the scripted protocol serves this code.
    Host.Log_Dropped_Request(code);
    return false;
}

// Sets the whole write state before the first parameter goes out. Progress of 0 with a parameter
// in the send buffer is how Show_Transmit_Progress recognises a write that has just begun.
void Chain_Dispatcher::Start_Write(int kind, int maximum, uint8_t first)
{
    Transfer.Transmitting = true;
    Transfer.Transmission_Kind = kind;
    Transfer.Progress_Maximum = maximum;
    Transfer.Progress = 0;
    Request(first);
}

void Chain_Dispatcher::Queue_Map_Behind_Configuration()
{
    // The calibration travels with the configuration (as the scripted write program does): the chain has no
    // map codes among the configuration's, so the map write follows the configuration write.
    Transfer.Map_After_Configuration = C.Variant == Program_Variant::ViretoGAS && Host.Save_Load_Data();
}

void Chain_Dispatcher::Count()
{
    // The same commands are also sent for single values, which have no gauge to move.
    if (Transmitting())
        ++Transfer.Progress;
}

void Chain_Dispatcher::Complete()
{
    // Moves the gauge to its end and sends nothing; Show_Transmit_Progress then sends the next
    // request. A calibration write for four injectors on firmware below 220 counts a to t, 20
    // replies, and jumps to 24.
    Transfer.Progress = std::max(Transfer.Progress, Transfer.Progress_Maximum);
}

void Chain_Dispatcher::Identification()
{
    Host.Identification_Arriving();
    const Identification_Outcome outcome = Decode_Identification_35(C);
    Reduced_Setup_Link_Values(C.Link, C.Version());
    if (Password)
        Password->Set_Capability(false);
    Host.Identification_Decoded(outcome);
    // 255: no controller of this kind; the time-out probes again.
    if (C.Link.Check_Byte == 255)
        return;
    if (!C.Link.Link_Connected) {
        if (C.Version() > 205 && C.Link.Check_Byte > 40) {
            Host.Show_Message(7, QStringLiteral("Error_Version"));
            if (Write_Connect_Program)
                Write_Connect_Program();
        }
        // Starts the full read: current data, the car name from version 220, configuration,
        // calibration, both point tables and, from version 180, the injector factors. A repeated
        // identification on a live link skips this.
        Transfer.Identification_In_Progress = true;
    }
    Loop.Show_Connected();
    if (!Password || !Password->Locked())
        Host.Start_Firmware_Check();
    Request_Current_Data();
}

// The chain's resting point. It normally sends 0x23, but a due car file save can put the car name
// in its place.
void Chain_Dispatcher::Request_Current_Data()
{
    Link_State& L = C.Link;
    Transfer.Progress = 0;
    const int v = C.Version();
    // After the fitter's answer the save goes on as it would have without the question: the name, then the file.
    const bool answered = std::exchange(Transfer.Car_File_Save_Answered, false);
    if ((L.CFG_Sent_Mark || answered) && Host.Car_File_Set()) {
        // Cleared before the question, so the fitter is asked once for one sent configuration.
        L.CFG_Sent_Mark = false;
        if (!answered && Host.Car_File_Save_Needs_Question()) {
            // The request goes out first, so the link stays busy while the question is open. The
            // answer comes back as Car_File_Save_Answered.
            Request(0x23);
            Host.Ask_Car_File_Save();
            return;
        }
        // Version 160 gets the name written whatever the file holds, 210 does not get it, and 230
        // gets it only when it differs from the file's name.
        const bool name_first = (v >= 220 && Host.Car_Name_Differs_From_File()) || (v >= 155 && v <= 199);
        if (name_first && !(Password && Password->Locked())) {
            L.Pending_Request = 0;
            L.Car_Name_Index = 1;
            // Kind 0 makes the reply to the last character go on to '$' and not start a write.
            Transfer.Transmission_Kind = 0;
            Host.Take_Car_Name_From_File();
            Builder.Build_Car_Name_Character();
            Loop.Send_Packet();
            Host.Save_Car_File();
            return;
        }
        Request(0x23);
        Host.Save_Car_File();
        return;
    }
    Request(0x23);
}

void Chain_Dispatcher::Chain_Step(uint8_t command)
{
    const int v = C.Version();
    const bool t = Transmitting();
    // From version 220 the car name is read again before the chain returns to the current data.
    const auto current_or_name = [&] {
        if (v < 220)
            Request_Current_Data();
        else
            Request(',');
    };
    switch (command) {
    case '!':
        Identification();
        return;
    case '"':
    case '&':
        Request_Current_Data();
        return;
    case '#': {
        if (Current_Data)
            Current_Data->Process_Current_Data();
        else
            Decode_Current_Data(C);
        // The order of these tests is a priority: a corrected configuration is written back first,
        // then an open map view is served, then come the idle loop and the first read.
        if (Transfer.Corrected_Mark && !(Password && Password->Locked())) {
            // The range check changed the configuration read: it goes back to the controller.
            Transfer.Corrected_Mark = false;
            Host.Configuration_Corrected();
            Start_Write(2, Configuration_Progress, 'A');
        } else if (Host.Map_View_Down()) {
            Request(C.Live.Work_State == Work_State_Gas ? 0x27 : '(');
        } else if (!In_Progress()) {
            Request_Current_Data();
        } else if (v < 220) {
            Request('$');
        } else {
            Request(',');
        }
        return;
    }
    case '$': {
        const Config_Block_Outcome outcome = Decode_Config_Block(C);
        // The mark is only set here; the write back waits for the next current-data reply.
        if (Host.Configuration_Received(outcome))
            Transfer.Corrected_Mark = true;
        if (In_Progress() || Host.Save_Load_Data())
            Request('%');
        else
            current_or_name();
        return;
    }
    case '%': {
        // Without calibration data the last index is 5, so six points are decoded. The clamp keeps
        // the index within 0 to 8, at most nine points.
        const int last = C.Calibration ? C.Calibration->CLB_Last_Point_Index() : 5;
        Host.Calibration_Received(Decode_CLB_Block(C, std::clamp(last, 0, 8)));
        if (In_Progress())
            Request(0x27);
        else
            current_or_name();
        return;
    }
    case 0x27:
    case ')':
        Host.MAP_Points_Received(true, Decode_MAP_Table(C.Link));
        if (command == 0x27 && In_Progress())
            Request('(');
        else
            Request_Current_Data();
        return;
    case '(':
        Host.MAP_Points_Received(false, Decode_MAP_Table(C.Link));
        // Below version 180 the injector factors are not requested, so the first read ends with
        // this table.
        if (In_Progress() && v >= 180) {
            Request('+');
        } else {
            if (In_Progress())
                Transfer.Identification_In_Progress = false;
            Request_Current_Data();
        }
        return;
    case '*':
        Host.MAP_Points_Received(false, Decode_MAP_Table(C.Link));
        Request_Current_Data();
        return;
    case '+':
        Host.Injector_Factors_Received(Decode_Injector_Factors(C));
        Transfer.Identification_In_Progress = false;
        Request_Current_Data();
        return;
    case ',': {
        QByteArray name;
        // The name starts at byte 2 and takes at most eight characters; the last byte of the reply
        // is left out. A reply of 6 bytes gives bytes 2 to 4, three characters, unless 0 or 0xFF
        // ends the name earlier.
        for (int i = 2; i < std::min(C.Link.Rx_Length - 1, 10); ++i) {
            const uint8_t b = C.Link.Rx_Buffer[size_t(i)];
            if (b == 0 || b == 0xFF)
                break;
            name.append(char(b));
        }
        Host.Car_Name_Received(name);
        if (In_Progress())
            Request('$');
        else
            Request_Current_Data();
        return;
    }
    case '-':
        ++Transfer.Progress;
        // The index starts at 1, and the reply that finds it at 9 ends the name. The chain then
        // starts the write the name was leading, or reads the configuration when there is none.
        if (C.Link.Car_Name_Index > 8) {
            const int kind = Transfer.Transmission_Kind;
            Request(kind == 2 ? 'A' : kind == 4 ? 'a' : kind == 15 ? 's' : '$');
        } else {
            ++C.Link.Car_Name_Index;
            Builder.Build_Car_Name_Character();
            Loop.Send_Packet();
        }
        return;
    case 'A':
    case 'B':
    case 'C':
    case 'D':
    case 'E':
    case 'N':
    case 'Q':
    case 'R':
    case 'X':
    case 'Y':
    case 'Z':
    case '\\':
        // Outside a write these parameters stand alone and are followed by '_', not by their
        // neighbour.
        if (t) {
            Count();
            Request(Next_Parameter(command));
        } else {
            Request('_');
        }
        return;
    case 'F':
    case 'G':
    case 'H':
    case 'I':
    case 'K':
    case 'L':
    case 'O':
    case 'P':
    case 'S':
    case 'T':
    case 'U':
    case 'V':
    case 'W':
    case ']':
        // These go on to the next parameter even outside a write, until one of the commands that
        // tests for a write ends the run.
        Count();
        Request(Next_Parameter(command));
        return;
    case 'J':
        if (t) {
            Count();
            Request('K');
        } else {
            Request('_');
        }
        return;
    case 'M':
        if (t) {
            Count();
            Request('O');
        } else if (v < 205) {
            Request_Current_Data();
        } else {
            Request(']');
        }
        return;
    case '[':
        if (t) {
            Count();
            // Firmware below 205 has its last configuration parameter here, after 27 counted
            // replies; Complete fills the gauge to 32.
            if (v < 205)
                Complete();
            else
                Request('\\');
        } else {
            Request_Current_Data();
        }
        return;
    case '^':
        if (t) {
            Count();
            if (v < 220)
                Complete();
            else
                Request('_');
        } else if (v < 220) {
            Request_Current_Data();
        } else {
            Request('_');
        }
        return;
    case '_':
        if (t)
            Complete();
        else
            Request_Current_Data();
        return;
    case 'r':
    case 's':
        Count();
        Request(uint8_t(command + 1));
        return;
    case 't':
    case 'u':
        if (t) {
            Count();
            // The second group of factors is written only for more than four injectors. Otherwise
            // the write ends here, or with '_' from version 220.
            if (command == 't' && C.Config.Inject_Num > 4)
                Request('u');
            else if (v < 220)
                Complete();
            else
                Request('_');
        } else {
            Request_Current_Data();
        }
        return;
    default:
        break;
    }
    if (command >= 'a' && command <= 'q') {
        Count();
        Request(uint8_t(command + 1));
    }
}

void Chain_Dispatcher::Show_Transmit_Progress()
{
    if (!Transmitting())
        return;
    if (Transfer.Progress == 0) {
        // Only the current-data request resets the count: a write that has
        // just sent its first parameter goes on.
        if (C.Link.Tx_Buffer[1] == 0x23)
            Transfer.Transmitting = false;
        return;
    }
    Host.Show_Transmit_Progress(Transfer.Progress, Transfer.Progress_Maximum);
    if (Transfer.Progress < Transfer.Progress_Maximum)
        return;
    // Cleared before the follow-up, since Start_Write below sets it again for the map.
    Transfer.Transmitting = false;
    // The kind was taken by this write; a later car-name write alone must not start it again.
    Transfer.Transmission_Kind = 0;
    Host.Transmission_Ended();
    if (Transfer.Map_After_Configuration && !(Password && Password->Locked())) {
        // Taken before the map write starts, so the end of that write does not queue another one.
        Transfer.Map_After_Configuration = false;
        // The slopes follow the points as they are now, as for the map's own Transmit.
        if (C.Calibration)
            C.Calibration->Calc_CLB_Slopes();
        Start_Write(4, Calibration_Progress, 'a');
    } else {
        Request_Current_Data();
    }
}
