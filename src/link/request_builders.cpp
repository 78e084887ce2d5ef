/*
 * Builds the request frames sent to the controller in the link state's transmit buffer, together
 * with the reply length to expect. Each builder opens a frame with Begin_Request, fills the data
 * from offset 2 and closes it with Finish_Request. Build dispatches a single code, and
 * Build_Bulk_Frame packs a list of codes by way of Build_Scripted; both restore the transmit state
 * if a code is refused. Values come from the configuration, the calibration and the controls,
 * packed according to firmware version, program variant and capabilities. Building can itself
 * change the configuration, because some values are limited or forced before they are sent.
 */
#include "link/request_builders.h"
#include "config/extended_parameters.h"
#include "config/influence_codes.h"
#include "config/option_lists.h"
#include "link/influence_limits.h"
#include "link/parameter_decoders.h"
#include "link/request_frame.h"
#include <algorithm>

namespace
{

int Bit(bool on, int bit)
{
    return on ? (1 << bit) : 0;
}

// The value sent for a time or delay byte whose 0 the controller takes as "not
// set" from firmware 205 on.
int Zero_As_128(int value, int version)
{
    // Version 210 sends 0 as 128, while version 204 sends it as 0; other values pass unchanged.
    return (value == 0 && version >= 205) ? 128 : value;
}

bool Is_Sorvik(const Link_Codec& c)
{
    return c.Variant == Program_Variant::Sorvik;
}

} // namespace

// ---------------------------------------------------------------- control requests

void Request_Builder::Build_Probe(uint8_t frame_class)
{
    // The two lengths are the whole frame and the expected reply. A frame holds three bytes
    // besides its data, so two parameters make 5. The probe's reply is longer in the chained
    // class, 43 bytes against 4.
    Begin_Request_In_Class(C.Link, frame_class, 0x21, 5, frame_class == Class_Chained ? 43 : 4);
    Put_Parameters(C.Link, 0x21, 0x21);
    Finish_Request(C.Link);
}

void Request_Builder::Build_Identification_Request()
{
    Begin_Request_In_Class(C.Link, Class_Scripted, 0x30, 5, Block_Reply_Length(C.Link.Identification_Length));
    Put_Parameters(C.Link, 0x30, 0x30);
    Finish_Request(C.Link);
}

void Request_Builder::Build_Mode_Step()
{
    // Steps petrol, automatic, gas and back to petrol; a state other than petrol or automatic also
    // leads to petrol.
    int next = Work_State_Petrol;
    if (C.Live.Work_State == Work_State_Petrol)
        next = Work_State_Automatic;
    else if (C.Live.Work_State == Work_State_Automatic)
        next = Work_State_Gas;
    Begin_Request(C.Link, 0x22, 5, 3);
    Put_Parameters(C.Link, 0, next);
    Finish_Request(C.Link);
}

void Request_Builder::Build_Gas_Forcing()
{
    const auto& down = C.Controls.Gas_Force_Down;
    // Bits 4 to 7 stand for the first four buttons: the first and third held down give 0x04 | 0x10
    // | 0x40 = 0x54. The second group goes into p1, which stays 0 with fewer than five injectors.
    const int p2 = 0x04 | Bit(down[0], 4) | Bit(down[1], 5) | Bit(down[2], 6) | Bit(down[3], 7);
    int p1 = 0;
    if (C.Config.Inject_Num >= 5)
        p1 = 0x04 | Bit(down[4], 4) | Bit(down[5], 5) | Bit(down[6], 6) | Bit(down[7], 7);
    Begin_Request(C.Link, 0x22, 5, 3);
    Put_Parameters(C.Link, p1, p2);
    Finish_Request(C.Link);
}

void Request_Builder::Build_Petrol_Mode()
{
    // Bit 6 goes out just to controllers with the calibration flag capability, even while a
    // calibration is running. Inject_Set_Down alone gives 0x81.
    const int p2 = 0x01 | Bit(C.Controls.Inject_Set_Down, 7)
        | Bit(C.Controls.ACB_Running && C.Has(Capability::Automatic_Calibration_Flag), 6);
    Begin_Request(C.Link, 0x22, 5, 3);
    Put_Parameters(C.Link, 0, p2);
    Finish_Request(C.Link);
}

void Request_Builder::Build_Automatic_Mode()
{
    Begin_Request(C.Link, 0x22, 5, 3);
    Put_Parameters(C.Link, 0, 0x02);
    Finish_Request(C.Link);
}

namespace
{
// In the program's code page, the one the reply of the car name is decoded in, so the name read back names the
// same car file.
QByteArray Car_Name_Bytes(const Link_Codec& c)
{
    // The cut counts encoded bytes, not characters, because the frame has room for 8 bytes.
    return c.Text_Code_Page.Encode(c.Config.Car_Name).left(8);
}
} // namespace

void Request_Builder::Build_Car_Name_Character()
{
    const QByteArray name = Car_Name_Bytes(C);
    const int index = C.Link.Car_Name_Index;
    // The index counts from 1, and a position outside the name sends 0xFF: for "AB12", index 2
    // sends 'B' and index 5 sends 0xFF.
    const int character = (index >= 1 && index <= name.size()) ? uint8_t(name[index - 1]) : 0xFF;
    Begin_Request(C.Link, 0x2D, 5, 3);
    Put_Parameters(C.Link, index, character);
    Finish_Request(C.Link);
}

void Request_Builder::Build_Car_Name_Whole()
{
    const QByteArray name = Car_Name_Bytes(C);
    Begin_Request(C.Link, 0x2D, 11, 3);
    // All 8 bytes are written, so a shorter name also overwrites the tail of a longer one.
    for (int i = 0; i < 8; ++i)
        C.Link.Tx_Buffer[2 + i] = i < name.size() ? uint8_t(name[i]) : 0xFF;
    Finish_Request(C.Link);
}

void Request_Builder::Build_Grid_Size(int columns, int rows)
{
    Begin_Request(C.Link, 0x2E, 5, 3);
    Put_Parameters(C.Link, columns, rows);
    Finish_Request(C.Link);
}

void Request_Builder::Build_Grid_Image(std::span<const uint8_t> image)
{
    // Bounds the copy to the transmit buffer: with three frame bytes added, the longest frame is
    // still one byte short of the buffer size. A longer image is cut.
    const int count = std::min<int>(int(image.size()), Frame_Buffer_Size - 4);
    Begin_Request(C.Link, 0x36, count + 3, 3);
    std::copy_n(image.begin(), count, C.Link.Tx_Buffer.begin() + 2);
    Finish_Request(C.Link);
}

void Request_Builder::Build_Grid_Chunk_Request(int remaining)
{
    // One request covers at most 64 bytes. With 150 remaining the caller gets 64, 64 and 22, with
    // replies of 67, 67 and 25 bytes; a negative count asks for 0.
    const int n = std::clamp(remaining, 0, 64);
    Begin_Request(C.Link, 0x37, 5, n + 3);
    Put_Parameters(C.Link, n, n);
    Finish_Request(C.Link);
}

void Request_Builder::Build_Password_Write(std::span<const uint8_t> block)
{
    Begin_Request(C.Link, 0x38, 67, 3);
    // 64 data bytes plus three frame bytes make the 67. A longer block is cut, and a shorter one
    // fills just its own bytes.
    std::copy_n(block.begin(), std::min<size_t>(block.size(), 64), C.Link.Tx_Buffer.begin() + 2);
    Finish_Request(C.Link);
}

void Request_Builder::Build_Bulk_Announcement(int length)
{
    Begin_Request(C.Link, 0x31, 5, 3);
    Put_Parameters(C.Link, 0x31, length);
    Finish_Request(C.Link);
}

int Request_Builder::Build_Bulk_Frame(uint8_t bulk_code, std::span<const uint8_t> codes)
{
    // The slope codes packed below read CLB_Slope, so the slopes are computed from the current
    // points first.
    if (bulk_code == 0x33 && C.Calibration)
        C.Calibration->Calc_CLB_Slopes();
    // Each listed code is built as a frame of its own, and one that Build_Scripted refuses leaves
    // the transmit state as it was.
    return Pack_Bulk_List(C.Link, bulk_code, codes, [this](uint8_t code) { return Build_Scripted(code); });
}

void Request_Builder::Build_Special_Command()
{
    Begin_Request(C.Link, 0x35, 5, 3);
    Put_Parameters(C.Link, 0, C.Link.Special_Command);
    Finish_Request(C.Link);
}

int Request_Builder::Service_Timer_Frame_Length() const
{
    // Two bytes of hours and four of minutes plus the frame make 9; the speed byte makes 10, and
    // after version 400 a spare byte makes 11. The reply to the read request 0x3B is expected at
    // the same length, so a change here moves both directions.
    if (!C.Controls.ST_Block_Gas_Enabled)
        return 9;
    return C.Version() <= 400 ? 10 : 11;
}

void Request_Builder::Build_Service_Timer_Write()
{
    const int length = Service_Timer_Frame_Length();
    Begin_Request(C.Link, 0x3A, length, 3);
    int at = 2;
    if (length == 11)
        C.Link.Tx_Buffer[at++] = 0; // spare byte
    if (length >= 10)
        C.Link.Tx_Buffer[at++] = uint8_t(C.Config.Service_Time_Speed);
    const int hours = C.Config.Service_Time;
    C.Link.Tx_Buffer[at++] = uint8_t(hours >> 8);
    C.Link.Tx_Buffer[at++] = uint8_t(hours);
    // The same time is sent again in minutes, high byte first: 100 hours go out as 00 64, then
    // 6000 minutes as 00 00 17 70. The 64-bit product avoids signed overflow.
    const uint32_t minutes = uint32_t(int64_t(hours) * 60);
    for (int shift = 24; shift >= 0; shift -= 8)
        C.Link.Tx_Buffer[at++] = uint8_t(minutes >> shift);
    // After the loop, at - 4 is the high byte of the minutes. Its top bit is free for the block
    // flag, since even 65535 hours make 3932100 minutes, which need just 22 bits.
    if (length >= 10 && C.Config.Service_Time_Block)
        C.Link.Tx_Buffer[at - 4] |= 0x80;
    Finish_Request(C.Link);
    C.Link.CFG_Sent_Mark = true;
}

// ---------------------------------------------------------------- codes with one form

namespace
{

// Keeps the request in the transmit buffer when a build refuses its code.
class Transmit_Guard
{
public:
    // Copies the state at construction, so the guard must exist before the builder runs. Just
    // these three members are restored; changes a refused build made to the configuration stay.
    explicit Transmit_Guard(Link_State& link)
        : Link(link)
        , Buffer(link.Tx_Buffer)
        , Length(link.Tx_Length)
        , Expected(link.Rx_Expected_Length)
    {
    }
    bool Keep(bool built)
    {
        if (!built) {
            Link.Tx_Buffer = Buffer;
            Link.Tx_Length = Length;
            Link.Rx_Expected_Length = Expected;
        }
        return built;
    }

private:
    Link_State& Link;
    std::array<uint8_t, Frame_Buffer_Size> Buffer;
    int Length;
    int Expected;
};

} // namespace

bool Request_Builder::Build(uint8_t code)
{
    // Needed because a configuration code may be refused after Begin_Request has already started
    // its frame, for instance when a temperature can't be packed.
    Transmit_Guard guard(C.Link);
    return guard.Keep(Build_Code(code));
}

// Builds the codes with one form here and passes the ranges on to the map, injector and
// configuration builders. It restores nothing on refusal: Build and Build_Scripted wrap it in a
// guard, so call it through them.
bool Request_Builder::Build_Code(uint8_t code)
{
    Link_State& L = C.Link;
    switch (code) {
    case 0x23:
        // The expected length derives from the block length held in the link state, which must
        // therefore be current before a block is requested; the same goes for the other block
        // reads below.
        Build_Short_Request(L, code, Block_Reply_Length(L.Current_Data_Length));
        return true;
    case 0x24:
        Build_Short_Request(L, code, Block_Reply_Length(L.Config_Block_Length));
        return true;
    case 0x25:
        Build_Short_Request(L, code, Block_Reply_Length(L.CLB_Block_Length));
        return true;
    case 0x26:
        Build_Short_Request(L, code, 3);
        return true;
    case 0x27:
    case 0x28:
    case 0x29:
    case 0x2A:
        Build_Short_Request(L, code, Block_Reply_Length(L.MAP_Block_Length));
        return true;
    case 0x2B:
        Build_Short_Request(L, code, Block_Reply_Length(L.Injector_Block_Length));
        return true;
    case 0x2C:
        Begin_Request(L, code, 5, 11);
        // Both parameters give the number of data bytes wanted, as in Build_Grid_Chunk_Request: 8
        // bytes make a reply of 11, and for code 0x39 64 bytes make 67.
        Put_Parameters(L, 8, 8);
        Finish_Request(L);
        return true;
    case 0x2F:
        Build_Short_Request(L, code, 5);
        return true;
    case 0x30:
        Build_Identification_Request();
        return true;
    case 0x35:
        Build_Special_Command();
        return true;
    case 0x39:
        Begin_Request(L, code, 5, 67);
        Put_Parameters(L, 64, 64);
        Finish_Request(L);
        return true;
    case 0x3A:
        Build_Service_Timer_Write();
        return true;
    case 0x3B:
        Build_Short_Request(L, code, Service_Timer_Frame_Length());
        return true;
    default:
        break;
    }
    // The map codes come in two ranges because the injector codes 0x73 to 0x75 lie between them;
    // 0x7F follows the second range and belongs to the injectors too.
    if (code >= 0x61 && code <= 0x72)
        return Build_Map_Code(code);
    if (code >= 0x76 && code <= 0x7E)
        return Build_Map_Code(code);
    if (code == 0x73 || code == 0x74 || code == 0x75 || code == 0x7F)
        return Build_Injector_Code(code);
    // The protocol class selects the form: outside the chained class a parameter is built in its
    // scripted form.
    if ((code >= 0x41 && code <= 0x5F) || (code >= 0x80 && code <= 0xAD))
        return Build_Configuration_Parameter(code, C.Link.Protocol_Class() != Class_Chained);
    return false;
}

bool Request_Builder::Build_Scripted(uint8_t code)
{
    if (!Scripted_Table_Has(code))
        return false;
    Transmit_Guard guard(C.Link);
    // This range holds just map and injector codes, which have no separate scripted form. The
    // configuration codes are forced into the scripted form whatever the protocol class, and 0x50
    // is built and sent as 0x4F.
    if (code >= 0x61 && code <= 0x7F)
        return guard.Keep(Build_Code(code));
    return guard.Keep(Build_Configuration_Parameter(code == 0x50 ? 0x4F : code, true));
}

// ---------------------------------------------------------------- map and injector factors

bool Request_Builder::Build_Map_Code(uint8_t code)
{
    if (!C.Calibration)
        return false;
    int point;
    int item;
    // Each point takes three codes, for slope, gas and petrol. 0x65 is offset 4, so point 1, gas;
    // the second range goes on at point 6, so 0x7E is offset 8, point 8, petrol.
    if (code <= 0x72) {
        point = (code - 0x61) / 3;
        item = (code - 0x61) % 3;
    } else {
        point = 6 + (code - 0x76) / 3;
        item = (code - 0x76) % 3;
    }
    const Calibration_Link& map = *C.Calibration;
    Begin_Request(C.Link, code, 5, 3);
    if (item == 0) {
        // The slope is sent in 1/128 steps with the fraction cut: 1.5 becomes 192. The mask keeps
        // a negative slope as a 16-bit two's complement, so -0.5 becomes 0xFFC0.
        Put_Word(C.Link, int(map.CLB_Slope(point) * 128) & 0xFFFF);
    } else if (item == 1) {
        Put_Word(C.Link, map.CLB_Gas(point) & 0xFFFF);
    } else {
        int word = map.CLB_Petrol(point) & 0xFFFF;
        // The idle point is marked in the top bit of its petrol word: 1000 (0x03E8) goes out as
        // 0x83E8. Point 0 is never marked, nor is any point on controllers without the capability.
        if (point >= 1 && map.CLB_Idle_Point() == point && C.Has(Capability::Idle_Point_Marking))
            word |= 0x8000;
        Put_Word(C.Link, word);
    }
    Finish_Request(C.Link);
    // Of the map codes just the first sets the mark; injector codes leave it alone.
    if (code == 0x61)
        C.Link.CFG_Sent_Mark = true;
    return true;
}

bool Request_Builder::Build_Injector_Code(uint8_t code)
{
    if (!C.Calibration)
        return false;
    // Each code carries two neighbouring factors, numbered from 1: 0x73 has 1 and 2, 0x74 has 3
    // and 4, 0x75 has 5 and 6, and 0x7F has 7 and 8.
    const int first = code == 0x7F ? 7 : 1 + 2 * (code - 0x73);
    Begin_Request(C.Link, code, 5, 3);
    Put_Parameters(C.Link, C.Calibration->Injector_Factor(first), C.Calibration->Injector_Factor(first + 1));
    Finish_Request(C.Link);
    return true;
}

// ---------------------------------------------------------------- configuration parameters

bool Request_Builder::Put_Temperature(uint8_t code, int degrees)
{
    // There may be no word for a temperature. Nothing is put into the frame then, and the caller
    // must refuse the code instead of finishing it.
    const std::optional<int> word = C.Pack_Temperature_Parameter(code, degrees);
    if (!word)
        return false;
    Put_Word(C.Link, *word);
    return true;
}

void Request_Builder::Put_Factor7(int influence, int support, int scale)
{
    // The support must be given in the units it is sent in, because the second byte is computed
    // from it; scale sets the fixed point of the result.
    const Factor7_Bytes bytes = C.Pack_Factor7(influence, support, scale);
    Put_Parameters(C.Link, bytes.Factor, bytes.Second);
}

// The lambda influence pair: the factor byte (5 for none, in the extended set for
// every firmware) and the influence per support step.
void Request_Builder::Put_Lambda_Influence(bool zero_as_5)
{
    // The version is moved across the 205 boundary to force one of the two encodings whatever the
    // firmware: 180 counts as 205 with the flag set, and 210 counts as 204 without it.
    const int version = zero_as_5 ? std::max(C.Version(), 205) : std::min(C.Version(), 204);
    const Factor7_Bytes bytes
        = Pack_Lambda_Influence(C.Config.Inf_Lambda, C.Config.Sup_Lambda, C.Config.Liambda_Type, version);
    Put_Parameters(C.Link, bytes.Factor, bytes.Second);
}

// Whether the configuration still holds what the controller's pair of a manifold-pressure table code says (or the
// pair was never read). A factor's second byte is computed from its support: the support must be held too.
bool Request_Builder::Holds_Read_Pair(uint8_t code) const
{
    const Link_State::Read_Pair& held = C.Link.Read_Pairs[code];
    if (!held.Read)
        return true;
    // Recurses at most once, because the support's own code fails this comparison.
    if (code > Code_Supp_CollPress && !Holds_Read_Pair(Code_Supp_CollPress))
        return false;
    int Configuration_Class::*member = nullptr;
    // 0x88 is named directly, and the other codes find their member through the influence table. A
    // code without a member has nothing to compare and counts as held.
    if (code == 0x88)
        member = &Configuration_Class::RPM_CollPress_3;
    else if (const Influence_Entry* entry = Find_Influence_Entry(code))
        member = entry->Member;
    if (!member)
        return true;
    // The pair is decoded into a copy, so the live configuration keeps its values. Comparing
    // decoded values rather than packed bytes keeps rounding in the packing from looking like a
    // change.
    Configuration_Class decoded = C.Config;
    Link_Codec scratch(C.Link, C.Live, decoded, C.Temperatures, C.Controls, C.Variant, nullptr);
    Decode_Parameter(scratch, code, held.First, held.Second);
    return decoded.*member == C.Config.*member;
}

bool Request_Builder::Build_Configuration_Parameter(uint8_t code, bool scripted)
{
    Link_State& L = C.Link;
    // A reference, not a copy: the influence limit below and the preheating flag of code 0x52 are
    // written into the program's configuration, so it holds what was sent.
    Configuration_Class& cfg = C.Config;
    const int version = C.Version();
    const bool sorvik = Is_Sorvik(C);

    // Sorvik has no editor for the RPM-dependent manifold-pressure table: what the controller holds goes back
    // unchanged (a word in its reply's byte order, a factor as its two bytes), zeros when it was never read. A value
    // the configuration holds otherwise came from a loaded car file and goes out as the table encodes it, so that
    // a transmission of the loaded file writes the file's table.
    if (sorvik && code >= 0x88 && code <= Code_Infl_CollPress_B3 && Holds_Read_Pair(code)) {
        const Link_State::Read_Pair& held = L.Read_Pairs[code];
        const bool word = code == 0x88 || code == Code_Supp_CollPress;
        // Just the two word codes are swapped, and just for controllers that reply low byte first:
        // a reply 34 12 is sent back as 12 34. Factor pairs keep their order.
        const bool swap = held.Read && word && C.Low_First();
        Begin_Request(L, code, 5, 3);
        Put_Parameters(L, swap ? held.Second : held.First, swap ? held.First : held.Second);
        Finish_Request(L);
        L.CFG_Sent_Mark = true;
        return true;
    }
    // Versions below 155 and from 200 to 219 get a read of the current data (0x23) in place of the
    // car ID, so the step still yields a valid frame.
    if (code == 0x5F && !(version >= 220 || (version >= 155 && version <= 199)))
        return Build_Code(0x23);

    // An influence factor is first kept small enough for its byte.
    if (const std::optional<Influence_Group> group = Influence_Group_Of_Code(code, version))
        CFG_Limit_Influence(cfg, *group, version);

    // Opened before the switch, so each case has just two data bytes to fill. A case returning
    // false leaves a half-built frame for the caller's guard to undo.
    Begin_Request(L, code, 5, 3);
    switch (code) {
    case 0x41:
        if (!Put_Temperature(code, cfg.PG_Temper))
            return false;
        break;
    case 0x42:
        Put_Word(L, C.Pack_Pressure(10, cfg.PG_Pressure));
        break;
    case 0x43:
        Put_Word(L, Pack_RPM(cfg.PG_RPM));
        break;
    case 0x44:
        Put_Word(L, C.Pack_Pressure(10, cfg.GP_Pressure));
        break;
    case 0x45:
        Put_Parameters(L, cfg.GP_Time, Option_Index(cfg.RPM_Source, RPM_Source_List(C.Variant)));
        break;
    case 0x46:
        Put_Parameters(L, Option_Index(cfg.Inject_Type, Injector_Type_List()), cfg.Inject_Num);
        break;
    case 0x47:
        // Multiplied in 64 bits and cut to one word: 3 goes out as 3000, and 65 is the largest
        // whole value that fits.
        Put_Word(L, int(int64_t(cfg.Inject_Range) * 1000 & 0xFFFF));
        break;
    case 0x48:
        Put_Word(L, cfg.Inject_Start);
        break;
    case 0x49:
        Put_Word(L, cfg.Inject_Duty);
        break;
    case 0x4A:
        Put_Word(L, cfg.Inject_Period);
        break;
    case 0x4B:
        // One code, two meanings: the accelerator value in the scripted form and for Sorvik, the
        // two pressure supports otherwise. Code 0x4F splits the same way.
        if (scripted || sorvik)
            Put_Word(L, C.Pack_Accelerator(cfg.Inject_Accelerator));
        else
            Put_Parameters(L, cfg.Sup_Diff_Press, cfg.Sup_Coll_Press);
        break;
    case 0x4F:
        if (scripted || sorvik)
            Put_Parameters(L, cfg.Period_Save_Map, Option_Index(cfg.Liambda_Type, Lambda_Type_List()));
        else
            Put_Parameters(L, cfg.Sup_Temp_Gas, cfg.Period_Save_Map);
        break;
    case Code_Inf_Diff_Press:
    case Code_Inf_Coll_Press:
    case Code_Inf_Temp_Gas:
    case Code_Sup_Lambda:
    case Code_Inf_Lambda:
    case Code_Sup_Coll_Press:
    case Code_Inf_Coll_Press_Big:
        // Class-0x35 forms only.
        if (scripted || sorvik)
            return false;
        // The pressure factors are computed over the packed support, the gas temperature factor
        // over the plain value with a smaller scale. The lambda support is halved to fit its byte,
        // so an odd value loses its last unit.
        if (code == Code_Inf_Diff_Press)
            Put_Factor7(cfg.Inf_Diff_Press, C.Pack_Pressure(10, cfg.Sup_Diff_Press), 0x8000);
        else if (code == Code_Inf_Coll_Press)
            Put_Factor7(cfg.Inf_Coll_Press, C.Pack_Pressure(10, cfg.Sup_Coll_Press), 0x8000);
        else if (code == Code_Inf_Temp_Gas)
            Put_Factor7(cfg.Inf_Temp_Gas, cfg.Sup_Temp_Gas, 4096);
        else if (code == Code_Sup_Lambda)
            Put_Parameters(L, Option_Index(cfg.Liambda_Type, Lambda_Type_List()), cfg.Sup_Lambda / 2);
        else if (code == Code_Inf_Lambda)
            Put_Lambda_Influence(version >= 205);
        else if (code == Code_Sup_Coll_Press)
            Put_Word(L, C.Pack_Pressure(10, cfg.Sup_Coll_Press));
        else
            Put_Factor7(cfg.Inf_Coll_Press_Big, C.Pack_Pressure(10, cfg.Sup_Coll_Press), 0x8000);
        break;
    case 0x52:
        // For these models preheating is forced on, except in versions 156 to 199. It must precede
        // the packing, which reads the flag as bit 7.
        if (C.KR_Model() && !(version >= 156 && version <= 199))
            cfg.PG_Preheating = true;
        Put_Parameters(L, Zero_As_128(cfg.PG_Time, version),
            Bit(cfg.Liambda_Sensor, 0) | Bit(cfg.Save_Map, 1) | Bit(cfg.MonoInject, 2) | Bit(cfg.Check_Sensors, 3)
                | Bit(cfg.Sensor_OFF, 4) | Bit(cfg.NoSequentInject, 5) | Bit(cfg.Polarity_Pulse, 6)
                | Bit(cfg.PG_Preheating, 7));
        break;
    case 0x53:
        Put_Parameters(L, Level_Type_Index(cfg.Level_Type), cfg.Level_Sensitiv);
        break;
    case 0x54:
        // Level1 is a 10-bit value whose top two bits share the first byte with the flags: 700
        // (0x2BC) with Level_Low set goes out as 42 BC.
        Put_Parameters(L,
            ((cfg.Level1 >> 8) & 3) | Bit(cfg.LANOS_ON_Inject, 3) | Bit(cfg.Level_Invert, 4) | Bit(cfg.Level_90, 5)
                | Bit(cfg.Level_Low, 6) | Bit(cfg.GP_Buzzer, 7),
            cfg.Level1 & 0xFF);
        break;
    case 0x55:
        Put_Word(L, cfg.Level2);
        break;
    case 0x56:
        Put_Word(L, cfg.Level3);
        break;
    case 0x57:
        Put_Word(L, cfg.Level4);
        break;
    case 0x58:
        Put_Word(L, cfg.Level5);
        break;
    case 0x59:
        Put_Word(L, cfg.Petrol_Filter);
        break;
    case 0x5A:
        Put_Word(L, cfg.Pressure_1_Bar);
        break;
    case 0x5B:
        if (!Put_Temperature(code, cfg.SaveMap_TempVap))
            return false;
        break;
    case 0x5C:
        // Bit 2 is inverted against its member: it is set when LPG_on is false.
        Put_Parameters(L, Zero_As_128(cfg.PG_Delay, version),
            Bit(cfg.GP_RPM_Temp, 0) | Bit(cfg.RPM_AutoFilter, 1) | Bit(!cfg.LPG_on, 2) | Bit(cfg.CNG_Variator, 3)
                | Bit(cfg.Petrol_Filter_ON, 4) | Bit(cfg.Petrol_Pass_ON, 5) | Bit(cfg.Inject_Auto, 6)
                | Bit(cfg.Auto_Corr_MAP, 7));
        break;
    case 0x5F:
        Put_Word(L, cfg.Car_ID);
        break;
    case 0x80: {
        int word = Pack_RPM_Sensitiv(cfg.RPM_Sensitiv);
        // The top bit tells the controller that an RPM scan is on, so this word depends on the
        // controls as well as on the configuration.
        if (C.Controls.RPM_Scan_Running)
            word |= 0x8000;
        Put_Word(L, word);
        break;
    }
    case 0x81:
        Put_Word(L, Pack_RPM_Filter(cfg.RPM_Filter));
        break;
    case 0x82:
        Put_Word(L, Pack_RPM(cfg.GP_RPM_Petrol));
        break;
    case 0x83:
        Put_Word(L, Pack_RPM(cfg.GP_RPM_Gas));
        break;
    case 0x84:
        Put_Word(L, Pack_RPM(cfg.SaveMap_RPM_From));
        break;
    case 0x85:
        Put_Word(L, Pack_RPM(cfg.SaveMap_RPM_To));
        break;
    case 0x86:
        // The same code carries other values on controllers with the service time capability; 0x87
        // divides likewise, and a decoder must make the same choice.
        if (C.Has(Capability::Service_Time))
            Put_Parameters(L, cfg.PG_Yellow_Wire, 0);
        else
            Put_Word(L, Pack_RPM(cfg.RPM_CollPress_1));
        break;
    case 0x87:
        if (C.Has(Capability::Service_Time))
            Put_Parameters(L, cfg.PG_YW_Delay, cfg.PG_YW_Impulse);
        else
            Put_Word(L, Pack_RPM(cfg.RPM_CollPress_2));
        break;
    case 0x88:
        Put_Word(L, Pack_RPM(cfg.RPM_CollPress_3));
        break;
    case Code_Supp_CollPress:
        Put_Word(L, C.Pack_Pressure(1, cfg.Supp_CollPress));
        break;
    case Code_Supp_DiffPress:
        Put_Word(L, C.Pack_Pressure(1, cfg.Supp_DiffPress));
        break;
    case Code_Supp_TempGas:
        if (!Put_Temperature(code, cfg.Supp_TempGas))
            return false;
        break;
    case Code_Supp_Lambda:
        // The packing must match the one used for the lambda factor (Code_Infl_Lambda) below,
        // which is computed over this support.
        if (C.Has(Capability::Power_Input))
            Put_Word(L, Pack_ADC_Halved(cfg.Supp_Lambda));
        else
            Put_Word(L, Pack_ADC_Voltage(cfg.Supp_Lambda));
        break;
    case Code_Infl_Lambda:
        if (C.Has(Capability::Power_Input)) {
            Put_Factor7(cfg.Infl_Lambda, Pack_ADC_Halved(cfg.Supp_Lambda), 0x8000);
        } else {
            // Passing true selects the extended encoding for every firmware here, unlike
            // Code_Inf_Lambda, which goes by the version.
            Put_Lambda_Influence(true);
        }
        break;
    case 0x9A:
        Put_Word(L, cfg.Level_Reference);
        break;
    case 0x9B:
        Put_Word(L, int(int64_t(cfg.PG_Preheating_ms) * 1000 & 0xFFFF));
        break;
    case 0x9C:
        if (!Put_Temperature(code, cfg.GP_TempVap))
            return false;
        break;
    case 0x9D:
        Put_Word(L, cfg.Inject_Start_2);
        break;
    case 0x9E:
        if (!Put_Temperature(code, cfg.Inject_AutoTempGas))
            return false;
        break;
    case 0x9F:
        // Service_Time_Block travels here as bit 4 of the second byte and also inside the service
        // timer frame, so both must be sent for a change to be consistent. Bit 5 of that byte is
        // left at 0.
        Put_Parameters(L,
            Bit(cfg.GP_Link, 0) | Bit(cfg.RPM_Virtual, 1) | Bit(cfg.Inject_PMC, 2) | Bit(cfg.Inject_SC, 3)
                | Bit(cfg.Inject_Corr, 4) | Bit(cfg.PG_Petrol_Valve, 5) | Bit(cfg.PG_GAS_Accident, 6)
                | Bit(cfg.MAZDA_ON_Inject, 7),
            Bit(cfg.GP_RPM_Petrol_Idle_ON, 0) | Bit(cfg.GP_Cut_Off_Mode_Time_ON, 1) | Bit(cfg.PG_GAS_Hot_Engine, 2)
                | Bit(cfg.Enrichment_Petrol_ON, 3) | Bit(cfg.Service_Time_Block, 4) | Bit(cfg.Level_DIN1, 6)
                | Bit(cfg.GP_Pressure_High_ON, 7));
        break;
    case 0xA0:
        Put_Word(L, cfg.Lambda_Corr_U);
        break;
    case 0xA1:
        Put_Word(L, cfg.Lambda_Corr_H);
        break;
    case 0xA2:
        Put_Word(L, cfg.Lambda_Corr_L);
        break;
    case 0xA3:
        Put_Parameters(L, cfg.Inject_Corr_Count, Percent_To_Factor128(cfg.Inject_Corr_Factor));
        break;
    case 0xA4:
        Put_Parameters(L, cfg.GAS_Accident_Count, Percent_To_Factor128(cfg.MAZDA_Factor_Inject));
        break;
    case 0xA5:
        Put_Word(L, C.Pack_Pressure(10, cfg.GP_Pressure_High));
        break;
    case 0xA6:
        Put_Word(L, Pack_RPM(cfg.GP_RPM_Petrol_Idle));
        break;
    case 0xA7:
        Put_Parameters(L, cfg.GP_Cut_Off_Mode_Time, Percent_To_Factor128(cfg.Petrol_Filter_Factor));
        break;
    case 0xA8:
        Put_Word(L, Pack_RPM(cfg.Enrichment_Petrol_RPM));
        break;
    case 0xA9:
        // Sent in hundredths within one word, so 655 is the largest whole value that fits.
        Put_Word(L, int(int64_t(cfg.Enrichment_Petrol_mls) * 100 & 0xFFFF));
        break;
    case 0xAA: {
        // Three flags share the high byte, so the packed pressure has to stay below 0x2000. For
        // 0x0123 with the valve and mode flags set, the bytes are A1 23.
        const int word = C.Pack_Pressure(10, cfg.Blow_Off_Press_High);
        Put_Parameters(L,
            ((word >> 8) & 0xFF) | Bit(cfg.Blow_Off_Valve_ON, 5) | Bit(cfg.Blow_Off_Full_Group_ON, 6)
                | Bit(cfg.Blow_Off_Mode_ON, 7),
            word & 0xFF);
        break;
    }
    case 0xAB:
        Put_Word(L, C.Pack_Pressure(10, cfg.Blow_Off_Press_Low));
        break;
    case 0xAC: {
        // The period is kept per injector group; with no cylinders it is sent whole.
        const int cylinders = cfg.Inject_Num > 0 ? cfg.Inject_Num : 1;
        // A period of 40 with four cylinders is sent as 10, or as 40 when the full group is blown
        // off. The guard above keeps the division from meeting a zero cylinder count.
        const int period = cfg.Blow_Off_Full_Group_ON ? cfg.Blow_Off_Gas_Period : cfg.Blow_Off_Gas_Period / cylinders;
        // The pulse is sent in steps of two, so 15 goes out as 7.
        Put_Parameters(L, cfg.Blow_Off_Gas_Pulse / 2, period);
        break;
    }
    case 0xAD:
        if (!Put_Temperature(code, cfg.PG_Preheating_Temp))
            return false;
        break;
    default: {
        // The factors of the extended table: a 7-bit factor over the support code of its group.
        const Influence_Entry* entry = Find_Influence_Entry(code);
        // Lambda factors are refused here because they need their own encoding in the cases above;
        // support entries are refused since they are words, not factors.
        if (!entry || !entry->Is_Factor || entry->Group == Influence_Group::Lambda)
            return false; // 0x40, 0x60 and the gaps of the extended range
        // The scale is a power of two given by the group: a shift of 15 means the 0x8000 used
        // above, 12 means 4096.
        Put_Factor7(cfg.*entry->Member, Influence_Support_Code(cfg, entry->Group, version),
            1 << Influence_Group_Shift(entry->Group));
        break;
    }
    }
    Finish_Request(L);
    // Reached just when a complete frame was built, so a refused code never sets the mark.
    L.CFG_Sent_Mark = true;
    return true;
}
