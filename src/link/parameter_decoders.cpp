/*
 * Turns controller replies into configuration fields. Decode_Block_List_Reply walks the receive
 * buffer alongside the caller's code list, keeps the raw pairs in Read_Pairs and hands them to
 * Decode_Parameter, which picks field and scaling by code, firmware version and capability.
 * Decode_Service_Timer reads a layout of its own from the same buffer, so a reply has to be
 * decoded while the buffer still holds it. Some codes use or overwrite fields that other codes
 * set, so the order of the list affects the result.
 */
#include "link/parameter_decoders.h"
#include "config/influence_codes.h"
#include "config/option_lists.h"
#include "link/reply_reader.h"

namespace
{

bool Bit(int byte, int bit)
{
    return (byte >> bit) & 1;
}

// The byte 128 is read as 0; other values pass unchanged.
int Time_Byte(int b)
{
    return b == 128 ? 0 : b;
}

// Influence of the lambda or power input: 0 for the neutral byte 5, else
// truncate((b / 128 + 0.005) x 100), in exact integers.
int Lambda_Influence(int b)
{
    // Adding 64 before the division is the 0.005 of the formula: b = 64 gives 6464 / 128 = 50.
    // Without the special case the neutral byte 5 would come out as 4.
    return b == 5 ? 0 : (b * 100 + 64) / 128;
}

} // namespace

bool Decode_Parameter(Link_Codec& c, uint8_t code, int b1, int b2)
{
    Configuration_Class& cfg = c.Config;
    // The bytes 0x01, 0xF4 make 500 with the high byte first and 62465 with the low byte first.
    // Cases that need single bytes use b1 and b2 directly.
    const int word = c.Low_First() ? b2 * 256 + b1 : b1 * 256 + b2;
    const bool wide = c.Version() >= 400;
    // Without the temperature table the field keeps its value (a file's, the fitter's): 0 is no temperature.
    auto temperature = [&](int& field) {
        if (const std::optional<int> degrees = c.Unpack_Temperature_Degrees(code, word))
            field = *degrees;
    };

    // The influence factors of the extended table are one 7-bit byte each (the lambda factor has its own).
    if (const Influence_Entry* entry = Find_Influence_Entry(code);
        entry && entry->Is_Factor && entry->Group != Influence_Group::Lambda) {
        // The table entry names the field through a member pointer, and b2 is ignored. Returning
        // here keeps these codes out of the switch; the lambda factor goes on to its own case
        // there.
        cfg.*entry->Member = Unpack_Factor7(b1);
        return true;
    }

    switch (code) {
    case 0x41:
        temperature(cfg.PG_Temper);
        // Models other than KR get the fixed 5. A 0xAD pair decoded later replaces either value,
        // one decoded earlier is lost.
        cfg.PG_Preheating_Temp = c.KR_Model() ? cfg.PG_Temper : 5;
        break;
    case 0x42:
        // The integer division drops the last digit of the unpacked pressure; Supp_CollPress and
        // Supp_DiffPress below keep it.
        cfg.PG_Pressure = c.Unpack_Pressure(word) / 10;
        break;
    case 0x43:
        cfg.PG_RPM = Unpack_RPM(word);
        break;
    case 0x44:
        cfg.GP_Pressure = c.Unpack_Pressure(word) / 10;
        break;
    case 0x45:
        cfg.GP_Time = b1;
        cfg.RPM_Source = Option_Name(b2, RPM_Source_List(c.Variant));
        break;
    case 0x46:
        cfg.Inject_Type = Option_Name(b1, Injector_Type_List());
        // Counts outside the cylinders a controller can drive are not taken.
        if (b2 >= 1 && b2 <= Live_Cylinders)
            cfg.Inject_Num = b2;
        break;
    case 0x47:
        cfg.Inject_Range = word / 1000;
        break;
    case 0x48:
        cfg.Inject_Start = word;
        break;
    case 0x49:
        cfg.Inject_Duty = word;
        break;
    case 0x4A:
        cfg.Inject_Period = word;
        break;
    case 0x4B:
        cfg.Inject_Accelerator = c.Unpack_Accelerator(word);
        break;
    case 0x4F:
        cfg.Period_Save_Map = b1;
        cfg.Liambda_Type = Option_Name(b2, Lambda_Type_List());
        // Called after Liambda_Type is stored, because it works from the configuration it is
        // given.
        CFG_Apply_Lambda_Type(cfg);
        break;
    case 0x52:
        cfg.PG_Time = Time_Byte(b1);
        cfg.Liambda_Sensor = Bit(b2, 0);
        cfg.Save_Map = Bit(b2, 1);
        cfg.MonoInject = Bit(b2, 2);
        cfg.Check_Sensors = Bit(b2, 3);
        cfg.Sensor_OFF = Bit(b2, 4);
        cfg.NoSequentInject = Bit(b2, 5);
        cfg.Polarity_Pulse = Bit(b2, 6);
        cfg.PG_Preheating = Bit(b2, 7);
        break;
    case 0x53:
        cfg.Level_Type = Level_Type_Name(b1);
        cfg.Level_Sensitiv = b2;
        break;
    case 0x54: {
        // Either way flags is the high byte of the word. Its two low bits are bits 8 and 9 of the
        // level: flags 0x0A with other 0x20 sets LANOS_ON_Inject (bit 3) and gives Level1 = 2 *
        // 256 + 32 = 544.
        const int flags = wide ? b2 : b1;
        const int other = wide ? b1 : b2;
        cfg.LANOS_ON_Inject = Bit(flags, 3);
        cfg.Level_Invert = Bit(flags, 4);
        cfg.Level_90 = Bit(flags, 5);
        cfg.Level_Low = Bit(flags, 6);
        cfg.GP_Buzzer = Bit(flags, 7);
        cfg.Level1 = (flags & 3) * 256 + other;
        break;
    }
    case 0x55:
        cfg.Level2 = word;
        break;
    case 0x56:
        cfg.Level3 = word;
        break;
    case 0x57:
        cfg.Level4 = word;
        break;
    case 0x58:
        cfg.Level5 = word;
        break;
    case 0x59:
        cfg.Petrol_Filter = word;
        break;
    case 0x5A:
        cfg.Pressure_1_Bar = word;
        break;
    case 0x5B:
        temperature(cfg.SaveMap_TempVap);
        break;
    case 0x5C:
        cfg.PG_Delay = Time_Byte(b1);
        cfg.GP_RPM_Temp = Bit(b2, 0);
        cfg.RPM_AutoFilter = Bit(b2, 1);
        // The one inverted flag of this byte: a set bit turns LPG_on off.
        cfg.LPG_on = !Bit(b2, 2);
        cfg.CNG_Variator = Bit(b2, 3);
        cfg.Petrol_Filter_ON = Bit(b2, 4);
        cfg.Petrol_Pass_ON = Bit(b2, 5);
        cfg.Inject_Auto = Bit(b2, 6);
        cfg.Auto_Corr_MAP = Bit(b2, 7);
        break;
    case 0x5F:
        // Kept in the link and not in the configuration, so the controller's stamp does not
        // overwrite the configuration's own and the two can still be compared.
        c.Link.Controller_Car_ID = word;
        break;
    case 0x80:
        cfg.RPM_Sensitiv = Unpack_RPM_Sensitiv(word);
        break;
    case 0x81:
        cfg.RPM_Filter = Unpack_RPM_Filter(word);
        break;
    case 0x82:
        cfg.GP_RPM_Petrol = Unpack_RPM(word);
        break;
    case 0x83:
        cfg.GP_RPM_Gas = Unpack_RPM(word);
        break;
    case 0x84:
        cfg.SaveMap_RPM_From = Unpack_RPM(word);
        break;
    case 0x85:
        cfg.SaveMap_RPM_To = Unpack_RPM(word);
        break;
    case 0x86:
        // The same code carries different data by capability: a single byte for the yellow wire,
        // or a whole word of engine speed. Taking the wrong branch would put one quantity into the
        // other's field. 0x87 splits the same way, 0x88 does not.
        if (c.Has(Capability::Service_Time))
            cfg.PG_Yellow_Wire = b1;
        else
            cfg.RPM_CollPress_1 = Unpack_RPM(word);
        break;
    case 0x87:
        if (c.Has(Capability::Service_Time)) {
            cfg.PG_YW_Delay = b1;
            cfg.PG_YW_Impulse = b2;
        } else {
            cfg.RPM_CollPress_2 = Unpack_RPM(word);
        }
        break;
    case 0x88:
        cfg.RPM_CollPress_3 = Unpack_RPM(word);
        break;
    case Code_Supp_CollPress:
        cfg.Supp_CollPress = c.Unpack_Pressure(word);
        break;
    case Code_Supp_DiffPress:
        cfg.Supp_DiffPress = c.Unpack_Pressure(word);
        break;
    case Code_Supp_TempGas:
        temperature(cfg.Supp_TempGas);
        break;
    case Code_Supp_Lambda:
        // The capability selects the scaling of the word, so it has to be known before this pair
        // is decoded.
        cfg.Supp_Lambda = c.Has(Capability::Power_Input) ? Unpack_ADC_Doubled(word) : Unpack_ADC_Voltage(word);
        break;
    case Code_Infl_Lambda:
        cfg.Infl_Lambda = Lambda_Influence(b1);
        break;
    case 0x9A:
        cfg.Level_Reference = word;
        break;
    case 0x9B:
        cfg.PG_Preheating_ms = word / 1000;
        break;
    case 0x9C:
        temperature(cfg.GP_TempVap);
        break;
    case 0x9D:
        cfg.Inject_Start_2 = word;
        break;
    case 0x9E:
        temperature(cfg.Inject_AutoTempGas);
        break;
    case 0x9F:
        cfg.GP_Link = Bit(b1, 0);
        cfg.RPM_Virtual = Bit(b1, 1);
        cfg.Inject_PMC = Bit(b1, 2);
        cfg.Inject_SC = Bit(b1, 3);
        cfg.Inject_Corr = Bit(b1, 4);
        cfg.PG_Petrol_Valve = Bit(b1, 5);
        cfg.PG_GAS_Accident = Bit(b1, 6);
        cfg.MAZDA_ON_Inject = Bit(b1, 7);
        cfg.GP_RPM_Petrol_Idle_ON = Bit(b2, 0);
        cfg.GP_Cut_Off_Mode_Time_ON = Bit(b2, 1);
        cfg.PG_GAS_Hot_Engine = Bit(b2, 2);
        cfg.Enrichment_Petrol_ON = Bit(b2, 3);
        cfg.Service_Time_Block = Bit(b2, 4);
        cfg.Level_DIN1 = Bit(b2, 6);
        cfg.GP_Pressure_High_ON = Bit(b2, 7);
        // The petrol valve flag forces the yellow wire setting to 2, whatever an earlier 0x86 pair
        // stored there.
        if (cfg.PG_Petrol_Valve)
            cfg.PG_Yellow_Wire = 2;
        break;
    case 0xA0:
        cfg.Lambda_Corr_U = b2 * 256 + b1;
        break;
    case 0xA1:
        cfg.Lambda_Corr_H = b2 * 256 + b1;
        break;
    case 0xA2:
        cfg.Lambda_Corr_L = b2 * 256 + b1;
        break;
    case 0xA3:
        cfg.Inject_Corr_Count = b1;
        cfg.Inject_Corr_Factor = Unpack_Factor128(b2);
        break;
    case 0xA4:
        cfg.GAS_Accident_Count = b1;
        cfg.MAZDA_Factor_Inject = Unpack_Factor128(b2);
        break;
    case 0xA5:
        cfg.GP_Pressure_High = c.Unpack_Pressure(word) / 10;
        break;
    case 0xA6:
        cfg.GP_RPM_Petrol_Idle = Unpack_RPM(word);
        break;
    case 0xA7:
        cfg.GP_Cut_Off_Mode_Time = b1;
        cfg.Petrol_Filter_Factor = Unpack_Factor128(b2);
        break;
    case 0xA8:
        cfg.Enrichment_Petrol_RPM = Unpack_RPM(word);
        break;
    case 0xA9:
        cfg.Enrichment_Petrol_mls = word / 100;
        break;
    case 0xAA: {
        // Same split as 0x54: flags is the high byte, and its two low bits extend the pressure
        // code to ten bits.
        const int flags = wide ? b2 : b1;
        const int other = wide ? b1 : b2;
        cfg.Blow_Off_Valve_ON = Bit(flags, 5);
        cfg.Blow_Off_Full_Group_ON = Bit(flags, 6);
        cfg.Blow_Off_Mode_ON = Bit(flags, 7);
        cfg.Blow_Off_Press_High = c.Unpack_Pressure((flags & 3) * 256 + other) / 10;
        break;
    }
    case 0xAB:
        cfg.Blow_Off_Press_Low = c.Unpack_Pressure(word) / 10;
        break;
    case 0xAC:
        cfg.Blow_Off_Gas_Pulse = b1 * 2;
        // Uses the full-group flag from 0xAA and the injector count from 0x46, so both should be
        // decoded before this pair. With b2 = 20 and four injectors the period is 80, or 20 when
        // the full group is on.
        cfg.Blow_Off_Gas_Period = cfg.Blow_Off_Full_Group_ON ? b2 : b2 * cfg.Inject_Num;
        break;
    case 0xAD:
        temperature(cfg.PG_Preheating_Temp);
        break;
    default:
        return false;
    }
    return true;
}

int Decode_Block_List_Reply(Link_Codec& c, std::span<const uint8_t> block_list)
{
    const Reply_Reader reply(c.Link.Rx_Buffer.data(), c.Link.Rx_Length);
    int decoded = 0;
    // The pairs start at index 2. With three codes and 7 bytes received, pairs are read at 2 and
    // 4; the check at 6 fails, the third code is left alone and at most 2 is returned.
    int at = 2;
    for (uint8_t code : block_list) {
        if (!reply.Has(at, 2))
            break;
        // The raw pair is kept even for a code without a decoder. Such a code only goes uncounted;
        // the position still advances, so the codes after it stay aligned with their bytes.
        c.Link.Read_Pairs[code] = { uint8_t(reply.Byte(at)), uint8_t(reply.Byte(at + 1)), true };
        if (Decode_Parameter(c, code, reply.Byte(at), reply.Byte(at + 1)))
            ++decoded;
        at += 2;
    }
    return decoded;
}

bool Car_Identity_Differs(int config_car_id, int controller_car_id)
{
    auto set = [](int id) { return id != 0 && id != 0xFFFF; };
    // An unset stamp on either side means no difference: 0 against 1234 gives false, 1200 against
    // 1234 gives true.
    return set(config_car_id) && set(controller_car_id) && config_car_id != controller_car_id;
}

Service_Timer_Outcome Decode_Service_Timer(Link_Codec& c)
{
    Service_Timer_Outcome outcome;
    Configuration_Class& cfg = c.Config;
    const Reply_Reader reply(c.Link.Rx_Buffer.data(), c.Link.Rx_Length);
    const int version = c.Version();
    const bool gas_block = c.Controls.ST_Block_Gas_Enabled;
    int h = 2;
    if (gas_block)
        h = version <= 400 ? 3 : 4;
    // Checked before anything is written, so a short reply leaves the configuration untouched and
    // Decoded false.
    if (!reply.Has(h, 6) || (gas_block && !reply.Has(h - 1)))
        return outcome;
    if (gas_block)
        cfg.Service_Time_Speed = reply.Byte(h - 1);

    int block_byte;
    uint32_t count;
    if (version < 400) {
        cfg.Service_Time = reply.Word_High_First(h);
        block_byte = reply.Byte(h + 2);
        // Bit 7 of the block byte is the block flag, and the other seven bits top the count. The
        // bytes 0x81, 0x00, 0x00, 0x10 mean flag set and count 0x01000010.
        count = (uint32_t(block_byte & 0x7F) << 24) | reply.Big_Endian(h + 3, 3);
    } else {
        cfg.Service_Time = reply.Word_Low_First(h);
        // Here the byte before the block byte holds bits 16 to 23 of the count, and the word after
        // it holds the low 16 bits.
        block_byte = reply.Byte(h + 3);
        count = (uint32_t(block_byte & 0x7F) << 24) | (uint32_t(reply.Byte(h + 2)) << 16)
            | uint32_t(reply.Word_Low_First(h + 4));
    }
    cfg.Service_Time_Block = gas_block && (block_byte & 0x80);
    // With the flag masked off the count has at most 31 bits, so it fits an int without turning
    // negative.
    cfg.Service_Time_Cnt = int(count);
    outcome.Decoded = true;
    outcome.Service_Due = cfg.Service_Time > 0 && cfg.Service_Time_Cnt == 0;
    return outcome;
}
