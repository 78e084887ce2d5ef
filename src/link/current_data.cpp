/*
 * Decodes a received current-data frame into the live state, then derives the averages from it.
 * The frame is copied first because byte pairs are swapped and flag bits stripped in place.
 * Firmware from 400 on places several fields elsewhere and sends more cylinders, which one flag
 * selects throughout. The order of steps matters: the LANOS bit is read before the status flags
 * that include it, and injector flags are removed from the gas times before those are read as
 * numbers.
 */
#include "link/current_data.h"
#include "link/reply_reader.h"
#include <algorithm>

namespace
{

// The low two bits of a flag byte become bits 8 and 9 of the value: 0x82 and 0x10 give 0x210, or
// 528.
int Ten_Bits(int high_bits, int low)
{
    return ((high_bits & 3) << 8) | low;
}

} // namespace

int CPU_Freq_MHz(bool quartz_error, int version)
{
    if (quartz_error)
        return 8;
    return version > 349 || (version >= 155 && version <= 199) ? 64 : 32;
}

void Current_Data_Averages(Live_State& live, int cylinders)
{
    // Keeps a wrong cylinder count from indexing past the arrays.
    const int n = std::clamp(cylinders, 0, Live_Cylinders);
    auto average = [&](const std::array<int, Live_Cylinders>& times) {
        int sum = 0;
        int count = 0;
        for (int i = 0; i < n; ++i)
            if (times[size_t(i)] != 0) {
                // Cylinders at 0 do not inject and are left out: times of 50, 0 and 40 average 45,
                // not 30.
                sum += times[size_t(i)];
                ++count;
            }
        return count > 0 ? sum / count : 0;
    };
    live.Average_Petrol_Time = average(live.Shown_Petrol_Time);
    if (live.Work_State == Work_State_Gas) {
        live.Average_Gas_Time = average(live.Shown_Gas_Time);
    } else {
        live.Average_Gas_Time = 0;
        if (!live.No_Gas_Injection)
            live.Shown_Gas_Time.fill(0);
    }
    live.Average_Petrol_Time_10 = live.Average_Petrol_Time / 10;
    live.Average_Gas_Time_10 = live.Average_Gas_Time / 10;
}

int Decode_Current_Data(Link_Codec& c)
{
    Live_State& live = c.Live;
    const Link_State& link = c.Link;
    const int received = std::clamp(link.Rx_Length, 0, Frame_Buffer_Size);

    // Work on a copy: the reply stays as it arrived.
    std::array<uint8_t, Frame_Buffer_Size> d {};
    std::copy_n(link.Rx_Buffer.begin(), received, d.begin());
    const Reply_Reader data(d.data(), received);
    const int end = data.Data_End();
    int version = c.Version();
    live.Valid = true;

    // The swap starts at offset 2, and a pair is swapped only if both bytes lie before the data
    // end: with an end of 7, byte 6 stays where it is.
    if (version >= 400)
        for (int n = 2; n <= link.Current_Data_Length && n + 1 < end; n += 2)
            std::swap(d[n], d[n + 1]);
    const bool wide = version >= 400;
    auto has = [&](int offset, int count = 1) { return data.Has(offset, count); };
    auto word = [&](int offset) { return data.Word_High_First(offset); };

    const int level_mode_at = wide ? 50 : 39;
    if (has(level_mode_at)) {
        live.Previous_Level_Sensor_Mode = live.Level_Sensor_Mode;
        live.Level_Sensor_Mode = d[level_mode_at];
    }

    // A, B, C and D each serve twice: the upper bits are flags, the low two bits are the top of a
    // ten-bit value whose low byte is at offset 5, 7, 9 or 17.
    const int A = has(4) ? d[4] : 0;
    if (has(4)) {
        // Any other code leaves the work state as it was.
        const int work = (A >> 4) & 7;
        if (work == Work_State_Petrol || work == Work_State_Automatic || work == Work_State_Gas)
            live.Work_State = work;
        live.Inject_Set_Mode = A & 0x08;
        if (c.Has(Capability::Blow_Off))
            live.Blow_Off_Active = A & 0x04;
        live.Quartz_Error = A & 0x80;
        live.CPU_Freq_MHz = CPU_Freq_MHz(live.Quartz_Error, version);
    }
    if (has(2, 2))
        live.Engine_Speed = Unpack_RPM(word(2));

    const int B = has(6) ? d[6] : 0;
    const int C = has(8) ? d[8] : 0;
    const int D = has(16) ? d[16] : 0;
    if (has(16))
        live.LANOS_Mode = D & 0x04;
    if (has(6)) {
        live.Engine_Running = B & 0x80;
        live.Gas_Pressure_Normal = B & 0x40;
        live.Config_Not_Saved = B & 0x20;
        live.Config_Saved = B & 0x10;
        live.MAZDA_Mode = B & 0x08;
        live.Blow_Off_Status = B & 0x04;
        // Bits 0 and 1 of B belong to the gas temperature and are masked out; bit 1 then carries
        // the LANOS mode. B = 0xC3 with LANOS on gives 0xC2.
        live.Status_Flags = uint8_t((B & 0xFC) | (live.LANOS_Mode ? 0x02 : 0));
    }

    // The simulator plays a firmware that reports the active injectors in the gas times.
    if (c.Controls.Simulator_On) {
        c.Set_Version(160);
        // The local copy must follow, so that the injector flags below are read the new way in
        // this same call.
        version = 160;
    }

    const int cylinders = std::clamp(c.Config.Inject_Num, 0, wide ? Live_Cylinders : 4);
    static constexpr int Petrol_At[Live_Cylinders] = { 20, 22, 24, 26, 38, 40, 78, 80 };
    static constexpr int Gas_At[Live_Cylinders] = { 28, 30, 32, 34, 42, 44, 82, 84 };

    if (version == 160) {
        for (int i = 0; i < 4 && i < cylinders; ++i)
            if (has(Gas_At[i])) {
                // The flag is bit 7 of the gas time's high byte and must go before the time is
                // read: 0x81 0x2C means active with a time of 0x012C, or 300.
                live.Injector_Active[size_t(i)] = d[Gas_At[i]] & 0x80;
                d[Gas_At[i]] &= 0x7F;
            }
    } else {
        // Bits 4 to 7 of C are the first four injectors, bits 2 and 3 the fifth and sixth; the
        // last two come from D.
        if (has(8))
            for (int i = 0; i < 4 && i < cylinders; ++i)
                live.Injector_Active[size_t(i)] = C & (0x10 << i);
        if (has(8) && cylinders > 4)
            live.Injector_Active[4] = C & 0x04;
        if (has(8) && cylinders > 5)
            live.Injector_Active[5] = C & 0x08;
        if (has(16) && cylinders == 8) {
            live.Injector_Active[6] = D & 0x40;
            live.Injector_Active[7] = D & 0x80;
        }
    }

    for (int i = 0; i < Live_Cylinders; ++i) {
        const auto k = size_t(i);
        // Cylinders beyond the count are set to 0, whereas an existing cylinder whose bytes did
        // not arrive keeps its old time.
        if (i >= cylinders) {
            live.Petrol_Time[k] = 0;
            live.Gas_Time[k] = 0;
            continue;
        }
        if (has(Petrol_At[i], 2))
            live.Petrol_Time[k] = word(Petrol_At[i]);
        if (has(Gas_At[i], 2))
            live.Gas_Time[k] = word(Gas_At[i]);
    }
    if (c.Controls.CLB_Trace_Down && c.Calibration) {
        const auto k = size_t(std::clamp(c.Controls.CLB_Trace_Cylinder, 1, Live_Cylinders) - 1);
        // A petrol time of 125 goes to index 11; times below 10 give -1 and are not stored.
        const int index = live.Petrol_Time[k] / 10 - 1;
        if (index >= 0 && index < c.Calibration->CLB_Trace_Length())
            c.Calibration->CLB_Trace_Store(index, live.Gas_Time[k]);
    }

    if (wide) {
        static constexpr int Start_At[Live_Cylinders] = { 52, 56, 60, 64, 68, 72, 86, 90 };
        for (int i = 0; i < cylinders; ++i)
            if (has(Start_At[i], 4))
                live.Injection_Start[size_t(i)] = data.Big_Endian(Start_At[i], 4);
    } else {
        // Three bytes per cylinder here, so the third cylinder's value is at offsets 50 to 52; the
        // wide layout uses four.
        for (int i = 0; i < cylinders; ++i)
            if (has(44 + 3 * i, 3))
                live.Injection_Start[size_t(i)] = data.Big_Endian(44 + 3 * i, 3);
    }

    // Without the temperature table a code converts to no value: the temperature holds 0 and says so.
    const auto temperature = [&](int word, int& degrees) {
        const std::optional<int> tenths = c.Unpack_Live_Temperature(word);
        degrees = tenths.value_or(0);
        live.Temperatures_Known = tenths.has_value();
    };
    if (has(5))
        temperature(Ten_Bits(A, d[5]), live.Vaporizer_Temperature);
    if (has(7))
        temperature(Ten_Bits(B, d[7]), live.Gas_Temperature);
    if (has(17))
        temperature(Ten_Bits(D, d[17]), live.Controller_Temperature);
    if (has(9))
        live.Level_Input = Ten_Bits(C, d[9]);
    if (has(10, 2))
        live.Vaporizer_Pressure = c.Unpack_Pressure(word(10));
    if (has(12, 2))
        live.Manifold_Pressure = c.Unpack_Pressure(word(12));
    // Never negative: a manifold pressure above the vaporizer pressure counts as no difference.
    live.Pressure_Difference = std::max(0, live.Vaporizer_Pressure - live.Manifold_Pressure);
    if (has(14, 2))
        live.Lambda_Input = Unpack_ADC_Voltage(word(14));
    if (wide && has(76, 2))
        live.Lambda_Corrector_Output = Unpack_ADC_Voltage(word(76));
    if (has(18, 2))
        live.Power_Input = Unpack_ADC_Doubled(word(18));

    if (has(36, 2)) {
        live.Previous_Error_Byte_1 = live.Error_Byte_1;
        live.Previous_Error_Byte_2 = live.Error_Byte_2;
        live.Error_Byte_1 = d[36];
        live.Error_Byte_2 = d[37];
    }
    const int counter_at = wide ? 46 : 40;
    if (has(counter_at, 4))
        live.Level_Counter = data.Big_Endian(counter_at, 4);

    // Each reply starts again from the raw times; whoever smooths or clears the shown times
    // afterwards has to call Current_Data_Averages again.
    live.Shown_Petrol_Time = live.Petrol_Time;
    live.Shown_Gas_Time = live.Gas_Time;
    Current_Data_Averages(live, cylinders);

    // Done last so that it overrides what was decoded above; the vaporizer temperature is kept.
    if (c.KR_Model()) {
        live.Gas_Temperature = 0;
        live.Controller_Temperature = 0;
        live.Level_Input = 0;
        live.Vaporizer_Pressure = 0;
        live.Manifold_Pressure = 0;
        live.Pressure_Difference = 0;
    }
    return cylinders;
}
