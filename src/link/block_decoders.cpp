/*
 * Decodes controller replies from the link's receive buffer. Each decoder puts a Reply_Reader over
 * the buffer, starts at offset 2 and checks what has arrived before reading, so a short reply
 * leaves the remaining values unset or unchanged. Decode_Config_Block writes into the codec's own
 * configuration and tells the caller which steps follow; the other decoders only return values.
 */
#include "link/block_decoders.h"
#include "config/option_lists.h"
#include "link/reply_reader.h"
#include <algorithm>

namespace
{

// Influence factor byte of the configuration block: 5 is neutral.
int Factor_Byte(int b)
{
    // 64 gives 50 and 128 gives 100, with fractions dropped. The neutral 5 needs its own test, as
    // the formula would give 3.
    return b == 5 ? 0 : b * 100 / 128;
}

// The same with bit 7 as the sign; the neutral test sees the bits without it.
int Signed_Factor_Byte(int b)
{
    // Masking comes first so that 0x85 is still neutral and gives 0; 0xC0 masks to 64 and gives
    // -50.
    const int value = Factor_Byte(b & 0x7F);
    return (b & 0x80) ? -value : value;
}

} // namespace

Config_Block_Outcome Decode_Config_Block(Link_Codec& c)
{
    Config_Block_Outcome outcome;
    if (c.Variant == Program_Variant::Sorvik)
        return outcome;
    Configuration_Class& cfg = c.Config;
    const Reply_Reader r(c.Link.Rx_Buffer.data(), c.Link.Rx_Length);
    const int version = c.Version();
    const bool low_first = c.Low_First();
    auto has = [&](int offset, int count = 1) { return r.Has(offset, count); };
    auto word = [&](int offset) { return r.Word(offset, low_first); };
    auto byte_at = [&](int offset, int& field) {
        if (has(offset))
            field = r.Byte(offset);
    };
    auto word_at = [&](int offset, int& field) {
        if (has(offset, 2))
            field = word(offset);
    };
    // From version 205 a byte of 128 means a time of 0; for older versions it is taken as 128.
    auto time_at = [&](int offset, int& field) {
        if (has(offset))
            field = (version >= 205 && r.Byte(offset) == 128) ? 0 : r.Byte(offset);
    };

    if (has(2, 2))
        if (const std::optional<int> degrees = c.Unpack_Temperature_Degrees(0x41, word(2)))
            cfg.PG_Temper = *degrees;
    if (has(6, 2))
        cfg.PG_RPM = Unpack_RPM(word(6));
    byte_at(10, cfg.GP_Time);
    if (has(11))
        cfg.RPM_Source = Option_Name(r.Byte(11), RPM_Source_List(c.Variant));
    if (has(12))
        cfg.Inject_Type = Option_Name(r.Byte(12), Injector_Type_List());
    if (has(13) && r.Byte(13) >= 1 && r.Byte(13) <= Live_Cylinders)
        cfg.Inject_Num = r.Byte(13);
    if (has(14, 2))
        cfg.Inject_Range = word(14) / 1000;
    word_at(16, cfg.Inject_Start);
    word_at(18, cfg.Inject_Duty);
    word_at(20, cfg.Inject_Period);
    byte_at(22, cfg.Sup_Diff_Press);
    byte_at(23, cfg.Sup_Coll_Press);
    if (has(24))
        cfg.Inf_Diff_Press = Factor_Byte(r.Byte(24));
    if (has(26))
        cfg.Inf_Coll_Press = Signed_Factor_Byte(r.Byte(26));
    if (has(28))
        cfg.Inf_Temp_Gas = Factor_Byte(r.Byte(28));
    byte_at(30, cfg.Sup_Temp_Gas);
    byte_at(31, cfg.Period_Save_Map);
    if (has(32)) {
        cfg.Liambda_Type = Option_Name(r.Byte(32), Lambda_Type_List());
        // Runs before offsets 33 and 34 are read, so that the Sup_Lambda and Inf_Lambda sent in
        // the block have the last word.
        CFG_Apply_Lambda_Type(cfg);
    }
    if (has(33))
        cfg.Sup_Lambda = r.Byte(33) * 2;
    // Adding 64 rounds to the nearest value, unlike Factor_Byte: 6 gives 664 / 128 = 5, where
    // Factor_Byte gives 4.
    if (has(34))
        cfg.Inf_Lambda = r.Byte(34) == 5 ? 0 : (r.Byte(34) * 100 + 64) / 128;
    time_at(36, cfg.PG_Time);
    if (has(37)) {
        const int b = r.Byte(37);
        cfg.Liambda_Sensor = b & 0x01;
        cfg.Save_Map = b & 0x02;
        cfg.MonoInject = b & 0x04;
        cfg.Check_Sensors = b & 0x08;
        cfg.Sensor_OFF = b & 0x10;
        cfg.NoSequentInject = b & 0x20;
        cfg.Polarity_Pulse = b & 0x40;
        cfg.PG_Preheating = b & 0x80;
    }
    if (has(38))
        cfg.Level_Type = Level_Type_Name(r.Byte(38));
    byte_at(39, cfg.Level_Sensitiv);
    // The two bytes change places at version 400. The low two bits of flags are the high part of
    // Level1: flags 0x12 and other 0x34 give 2 * 256 + 52 = 564, with Level_Invert set.
    if (has(40, 2)) {
        const int flags = r.Byte(version >= 400 ? 41 : 40);
        const int other = r.Byte(version >= 400 ? 40 : 41);
        cfg.Level_Invert = flags & 0x10;
        cfg.Level_90 = flags & 0x20;
        cfg.Level_Low = flags & 0x40;
        cfg.GP_Buzzer = flags & 0x80;
        cfg.Level1 = (flags & 3) * 256 + other;
    }
    word_at(42, cfg.Level2);
    word_at(44, cfg.Level3);
    word_at(46, cfg.Level4);
    word_at(48, cfg.Level5);
    word_at(50, cfg.Petrol_Filter);
    word_at(52, cfg.Pressure_1_Bar);
    if (has(54, 2))
        if (const std::optional<int> degrees = c.Unpack_Temperature_Degrees(0x5B, word(54)))
            cfg.SaveMap_TempVap = *degrees;
    time_at(56, cfg.PG_Delay);
    // Overrides the single byte taken from offset 23, so it has to stay after that read.
    if (version > 204 && has(58, 2))
        cfg.Sup_Coll_Press = c.Unpack_Pressure(word(58)) / 10;
    if (has(60))
        cfg.Inf_Coll_Press_Big = Factor_Byte(r.Byte(60));
    if (version >= 220 && has(62, 2))
        c.Link.Controller_Car_ID = word(62);

    // The pressures need the sensor factor of the same block.
    if (has(4, 2))
        cfg.PG_Pressure = c.Unpack_Pressure(word(4)) / 10;
    if (has(8, 2))
        cfg.GP_Pressure = c.Unpack_Pressure(word(8)) / 10;

    outcome.Decoded = true;
    // The limits overlap: version 205 sets Range_Check and Clear_Client_Data, 215 only
    // Clear_Client_Data, and 220 only Identity_Check.
    outcome.Range_Check = version < 210;
    outcome.Clear_Client_Data = version < 220;
    outcome.Identity_Check = version >= 220;
    return outcome;
}

CLB_Block_Values Decode_CLB_Block(const Link_Codec& c, int last_point_index)
{
    CLB_Block_Values values;
    const Reply_Reader r(c.Link.Rx_Buffer.data(), c.Link.Rx_Length);
    const bool low_first = c.Low_First();
    const int last = std::clamp(last_point_index, 0, 8);
    for (int n = 0; n <= last; ++n) {
        const int at = 2 + 6 * n;
        // A point is taken whole or not at all. The first incomplete one ends the loop and leaves
        // itself and those after it with Present false.
        if (!r.Has(at, 6))
            break;
        CLB_Point_Values& point = values.Points[size_t(n)];
        point.Present = true;
        point.Slope = r.Word(at, low_first) / 128.0;
        point.Gas = r.Word(at + 2, low_first);
        // Bit 15 is the idle mark, not part of the value: 0x8123 makes n the idle point and leaves
        // 0x123 as Petrol. If several points carry the mark, the last one wins.
        const int petrol = r.Word(at + 4, low_first);
        if (petrol & 0x8000)
            values.Idle_Point = n;
        point.Petrol = petrol & 0x7FFF;
    }
    return values;
}

std::vector<int> Decode_MAP_Table(const Link_State& link)
{
    const Reply_Reader r(link.Rx_Buffer.data(), link.Rx_Length);
    std::vector<int> values;
    for (int at = 2; at < r.Data_End() && int(values.size()) < MAP_Points_Max; ++at) {
        // Only the low six bits of the first byte count: 0xC5 there is read as 5 and gives 5 * 128
        // / 10 = 64.
        const int b = at == 2 ? (r.Byte(at) & 0x3F) : r.Byte(at);
        values.push_back(b * 128 / 10);
    }
    return values;
}

Injector_Factor_Values Decode_Injector_Factors(const Link_Codec& c)
{
    Injector_Factor_Values values;
    const Reply_Reader r(c.Link.Rx_Buffer.data(), c.Link.Rx_Length);
    const int n = c.Config.Inject_Num;
    for (int i = 0; i < 8; ++i) {
        // An Inject_Num of 6 selects indices 0 to 5, and 8 selects all eight. Offsets do not shift
        // with the count; a factor not selected stays 0 with Present false.
        const bool exists = i < 4 || (i == 4 && n > 4) || (i == 5 && n > 5) || (i >= 6 && n == 8);
        if (exists && r.Has(2 + i)) {
            values.Factor[size_t(i)] = r.Byte(2 + i);
            values.Present[size_t(i)] = true;
        }
    }
    return values;
}
