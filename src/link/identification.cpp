/*
 * Decodes a controller's identification replies from the receive buffer into the link state and
 * the configuration. Each of the two identification decoders first checks the length, then stores
 * texts and block lengths, derives the firmware version from the texts, and last applies the rules
 * that depend on that version. The returned outcome carries what the caller still has to do. A
 * reply that is too short gives an outcome with Decoded false and leaves link and configuration
 * untouched.
 */
#include "link/identification.h"
#include "link/controller_texts.h"
#include "link/reply_reader.h"
#include <algorithm>

namespace
{

Reply_Reader Reply_Of(const Link_State& link)
{
    return Reply_Reader(link.Rx_Buffer.data(), link.Rx_Length);
}

// Name (16), date (10) and version (4) from `offset`; the name is trimmed.
void Store_Texts(Link_Codec& c, const Reply_Reader& reply, int offset)
{
    c.Config.Program_Name = Controller_Text(Reply_Text_Bytes(reply, offset, 16)).trimmed();
    c.Config.Program_Date = Controller_Text(Reply_Text_Bytes(reply, offset + 16, 10));
    c.Config.Program_Version = Controller_Text(Reply_Text_Bytes(reply, offset + 26, 4));
}

// Two 3-byte counters, high byte first: 00 01 2C gives 300. The largest value, 16777215, fits an
// int.
void Store_Counters(Link_Codec& c, const Reply_Reader& reply, int offset)
{
    c.Config.Work_Gas = int(reply.Big_Endian(offset, 3));
    c.Config.Work_Petrol = int(reply.Big_Endian(offset + 3, 3));
}

} // namespace

// Lowers the length in place, so it must run once per decoded identification: 30 becomes 24, and a
// second call would make it 18. A length below 6 ends at 0.
void Reduced_Setup_Link_Values(Link_State& link, int version)
{
    if (version >= 400)
        link.CLB_Block_Length = std::max(0, link.CLB_Block_Length - 6);
    link.Injector_Block_Length = Injector_Factor_Block_Length(version);
    link.Cylinder_Limit = Max_Cylinders(version);
}

void Parse_Firmware_Version(Link_State& link, Configuration_Class& config)
{
    // Cleared before the name is tested, so that nothing of a previously connected controller
    // survives an empty name.
    link.Firmware_Version = 0;
    link.Controller_Name.clear();
    link.Read_Pairs = {};
    if (config.Program_Name.isEmpty())
        return;
    config.Program_Name = Model_Display_Name(config.Program_Name);
    link.Controller_Name = QLatin1Char('"') + config.Program_Name + QLatin1Char('"');
    link.Firmware_Version = Parse_Version_Text(config.Program_Version);
}

Identification_Outcome Decode_Identification_35(Link_Codec& c)
{
    Identification_Outcome outcome;
    const Reply_Reader reply = Reply_Of(c.Link);
    if (!reply.Has(2, 40))
        return outcome;
    Link_State& L = c.Link;
    L.Current_Data_Length = reply.Byte(2);
    L.Config_Block_Length = reply.Byte(3);
    L.CLB_Block_Length = reply.Byte(4);
    L.MAP_Block_Length = reply.Byte(5);
    Store_Counters(c, reply, 6);
    outcome.Work_Hours_Visible = c.Config.Work_Gas != 0 || c.Config.Work_Petrol != 0;
    Store_Texts(c, reply, 12);
    // Byte 27 is also the last of the 16 name bytes, which start at 12.
    L.Check_Byte = uint8_t(reply.Byte(27));
    Parse_Firmware_Version(L, c.Config);
    // Must come after the parse that sets the version and before the test against 205 below, which
    // has to see the normalized number.
    Normalize_Chained_Version(L.Firmware_Version, c.Config.Program_Version);
    // A class-0x35 controller runs the reduced set-up, whatever version it reports.
    L.Full_Set_Up = false;
    // The reduced set-up enables the delay-after-ignition group from 205 on,
    // and with it a blank check byte counts as none.
    if (c.Version() >= 205 && L.Check_Byte == 0x20)
        L.Check_Byte = 0;
    outcome.Decoded = true;
    return outcome;
}

// A reply without byte 2 leaves the earlier length in place.
void Decode_Probe_Reply_17(Link_State& link)
{
    const Reply_Reader reply(link.Rx_Buffer.data(), link.Rx_Length);
    if (reply.Has(2))
        link.Identification_Length = reply.Byte(2);
}

Identification_Outcome Decode_Identification_30(Link_Codec& c)
{
    Identification_Outcome outcome;
    const Reply_Reader reply = Reply_Of(c.Link);
    if (!reply.Has(2, 42))
        return outcome;
    Link_State& L = c.Link;
    L.Check_Byte = uint8_t(reply.Byte(2));
    Store_Texts(c, reply, 3);
    Parse_Firmware_Version(L, c.Config);
    // Valid from here on, since the texts have been stored and parsed; the version rules below
    // depend on it.
    const int version = c.Version();
    Store_Counters(c, reply, 33);
    outcome.Work_Hours_Visible = c.Config.Work_Gas != 0 || c.Config.Work_Petrol != 0;
    L.Current_Data_Length = reply.Byte(39);
    L.Config_Block_Length = reply.Byte(40);
    L.CLB_Block_Length = reply.Byte(41);
    L.Injector_Block_Length = reply.Byte(42);
    L.MAP_Block_Length = reply.Byte(43);
    // These bytes may be absent, and then the counter keeps its value. From 400 on a second byte
    // holds the high part: 44 followed by 1 gives 44 + 256 = 300.
    if (reply.Has(44)) {
        L.Gas_Accident_Counter = reply.Byte(44);
        if (version >= 400 && reply.Has(45))
            L.Gas_Accident_Counter += 256 * reply.Byte(45);
    }
    // Overrides the length just read from byte 42.
    if (version < 400 && c.Variant != Program_Variant::Zendar)
        L.Injector_Block_Length = 4;
    L.Cylinder_Limit = Max_Cylinders(version);
    const bool kr = Is_KR_Version(version);
    c.Set_KR_Model(kr);
    // The full set-up enables the delay-after-ignition group.
    if (L.Check_Byte == 0x20)
        L.Check_Byte = 0;
    outcome.Full_Setup = true;
    // Unlike outcome.Full_Setup, which is true for each decoded reply of this kind, the link flag
    // stays false when no version could be read.
    L.Full_Set_Up = version != 0;
    outcome.KR_Switch_First = !kr;
    outcome.Decoded = true;
    return outcome;
}

// 40 still passes and 41 is reported. A blank, 0x20 or 32, lies below the limit too.
bool Check_Version_Byte(const Link_State& link)
{
    return link.Check_Byte > 40;
}
