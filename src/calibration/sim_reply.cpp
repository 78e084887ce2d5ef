/*
 * Turns slider positions into the bytes of a simulated current-data reply. The setters store raw
 * codes in Reply, set the flag bits that share bytes with them, and refresh the correction
 * multipliers through the decoders. Sim_Build_Reply then recalculates the map slopes and derives
 * the six gas times from the stored petrol times and those multipliers, so it has to run after the
 * setters. Sweep_Tick works apart from the reply: it only computes the next petrol position, which
 * the caller passes on to Set_Petrol.
 */
#include "calibration/sim_reply.h"
#include "calibration/calibration_map.h"
#include "config/configuration.h"
#include <algorithm>
#include <cmath>

namespace
{
// Byte offsets of the words for cylinders 1 to 6; cylinders 5 and 6 do not follow on from the
// first four.
constexpr int Petrol_At[6] = { 20, 22, 24, 26, 38, 40 };
constexpr int Gas_At[6] = { 28, 30, 32, 34, 42, 44 };
// The gas time word carries the injector flag in its top bit for this firmware, so a time stays below it.
constexpr int Gas_Word_Max = 0x7FFF;

// A decoder that was not supplied reads as 0 instead of throwing on the call.
int Call(const std::function<int(int)>& f, int code)
{
    return f ? f(code) : 0;
}
} // namespace

Sim_Reply_Builder::Sim_Reply_Builder(
    const Configuration_Class& config, Calibration_Map_Class& map, Sim_Decoders decoders)
    : Config(config)
    , Map(map)
    , Decoders(std::move(decoders))
{
    Reset();
}

void Sim_Reply_Builder::Reset()
{
    Mt = Md = Mc = Ml = 1.0;
    Rising = true;
}

void Sim_Reply_Builder::Put_Word(int offset, int value)
{
    Reply[size_t(offset)] = uint8_t((value >> 8) & 0xFF);
    Reply[size_t(offset) + 1] = uint8_t(value & 0xFF);
}

// The upper six bits of the first byte are kept because flags and the work state live there. Code
// 600 (0x258) puts 2 into the low two bits and 0x58 into the next byte.
void Sim_Reply_Builder::Put_Ten_Bits(int offset, int code)
{
    code = std::clamp(code, 0, 1023);
    Reply[size_t(offset)] = uint8_t((Reply[size_t(offset)] & 0xFC) | (code >> 8));
    Reply[size_t(offset) + 1] = uint8_t(code & 0xFF);
}

void Sim_Reply_Builder::Set_RPM(int period)
{
    period = std::clamp(period, 3750, Sim_RPM_Stopped);
    Put_Word(2, period);
    if (period < Sim_RPM_Stopped)
        Reply[6] |= 0x80;
    else
        Reply[6] &= 0x7F;
}

void Sim_Reply_Builder::Set_T_Vap(int code)
{
    T_Vap = std::clamp(code, 0, 1023);
    Put_Ten_Bits(4, T_Vap);
}

void Sim_Reply_Builder::Set_T_Gas(int code)
{
    Put_Ten_Bits(6, code);
    const int t = Call(Decoders.Temperature, std::clamp(code, 0, 1023));
    // With Sup_Temp_Gas 40, Inf_Temp_Gas 10 and a reading of 600 (60.0 degrees), Mt is 20 * 1.0 /
    // 40 + 1 = 1.5. A zero reference would divide by zero, so Mt then keeps its value.
    if (Config.Sup_Temp_Gas != 0)
        Mt = (t / 10.0 - Config.Sup_Temp_Gas) * (Config.Inf_Temp_Gas / 10.0) / Config.Sup_Temp_Gas + 1.0;
    if (Last_Difference > Config.GP_Pressure * 10)
        Reply[6] |= 0x40;
    else
        Reply[6] &= uint8_t(~0x40);
    const int period = Period();
    if (period > 3750 && period < Sim_RPM_Stopped)
        Reply[6] |= 0x80;
    else
        Reply[6] &= 0x7F;
}

void Sim_Reply_Builder::Set_T_Inside(int code)
{
    Put_Ten_Bits(16, code);
}

void Sim_Reply_Builder::Set_Power(int code)
{
    Put_Word(18, std::clamp(code, 0, 1023));
}

int Sim_Reply_Builder::Pressure_Difference() const
{
    if (Press_Vap < Press_Collect)
        return 0;
    return Call(Decoders.Pressure, Press_Vap - Press_Collect);
}

void Sim_Reply_Builder::Pressure_Flags(bool manifold)
{
    if (Press_Vap < Press_Collect) {
        Reply[6] &= uint8_t(~0x40);
        return;
    }
    const int dp = Pressure_Difference();
    Last_Difference = dp;
    if (dp <= Config.GP_Pressure * 10) {
        Reply[6] &= uint8_t(~0x40);
        return;
    }
    Reply[6] |= 0x40;
    // With Sup_Diff_Press 10, Inf_Diff_Press 5 and dp 80, Md is (100 - 80) * 0.5 / 100 + 1 = 1.1.
    // At or below the GP_Pressure limit this is not reached and the multipliers keep their last
    // values.
    if (Config.Sup_Diff_Press != 0)
        Md = (Config.Sup_Diff_Press * 10.0 - dp) * (Config.Inf_Diff_Press / 10.0) / (Config.Sup_Diff_Press * 10.0)
            + 1.0;
    if (manifold && Config.Sup_Coll_Press != 0) {
        const int pc = Call(Decoders.Pressure, Press_Collect);
        Mc = (Config.Sup_Coll_Press * 10.0 - pc) * (Config.Inf_Coll_Press / 10.0) / (Config.Sup_Coll_Press * 10.0)
            + 1.0;
    }
}

void Sim_Reply_Builder::Set_Press_Vap(int code)
{
    Press_Vap = std::clamp(code, 0, 1023);
    Put_Word(10, Press_Vap);
    Pressure_Flags(false);
}

void Sim_Reply_Builder::Set_Press_Collect(int code)
{
    Press_Collect = std::clamp(code, 0, 1023);
    Put_Word(12, Press_Collect);
    Pressure_Flags(true);
}

void Sim_Reply_Builder::Set_Lambda(int position)
{
    // A scale of zero or less counts as 1, which keeps the division valid.
    const int factor = std::max(1, Config.Lambda_Scale);
    const int code = std::clamp(position, 0, 1023) / factor;
    Put_Word(14, code);
    const int s = Config.Sup_Lambda * 2 / 10;
    if (s != 0) {
        const int l = Call(Decoders.Lambda, code);
        Ml = double(s - l) * (Config.Inf_Lambda / 100.0) / s + 1.0;
    }
}

void Sim_Reply_Builder::Set_Petrol(int cylinder, int us)
{
    if (cylinder < 1 || cylinder > 6)
        return;
    us = std::clamp(us, 0, Sim_Petrol_Max);
    Petrol[size_t(cylinder - 1)] = us;
    Put_Word(Petrol_At[cylinder - 1], us);
}

int Sim_Reply_Builder::Gas_Time(int petrol_us) const
{
    // Starting at 1 and stopping below CLB_Points_Max keeps both k - 1 and k inside the point
    // arrays.
    const int last = std::clamp(Map.CLB_Last_Point, 1, CLB_Points_Max - 1);
    int k = 1;
    while (k < last && Map.CLB_Petrol_Points[size_t(k)] < petrol_us)
        ++k;
    const double slope = Map.CLB_Slopes[size_t(k)];
    const double base = (petrol_us - Map.CLB_Petrol_Points[size_t(k - 1)]) * slope + Map.CLB_Gas_Points[size_t(k - 1)];
    // With the sensors off, only the lambda multiplier corrects the time.
    const double factor = Config.Sensor_OFF ? Ml : Mt * Md * Mc * Ml;
    const double gas = std::trunc(base * factor);
    const double top = std::min<double>(double(Config.Inject_Range) * 1000.0, Gas_Word_Max);
    // Written as a negated test so that a NaN product also gives 0.
    if (!(gas > 0))
        return 0;
    return int(std::min(gas, std::max(0.0, top)));
}

void Sim_Reply_Builder::Sim_Build_Reply()
{
    // Gas_Time reads the slopes, so they must match the current map points before the loop.
    Map.Calc_CLB_Slopes();
    static constexpr uint8_t Work_Bits[5] = { 0, 0x10, 0x20, 0, 0x40 };
    const int state = std::clamp(Work_State, 0, 4);
    // The low two bits are the top of the vaporizer temperature code and must survive.
    Reply[4] = uint8_t((Reply[4] & 0x03) | Work_Bits[state]);
    for (int c = 0; c < 6; ++c)
        Put_Word(Gas_At[c], state == 1 ? 0 : Gas_Time(Petrol[size_t(c)]));
    Reply[8] |= 0xFC;
}

// With step 500, position 19800 becomes 0 without back; with back it stops at 20000, Rising flips,
// and the next tick gives 19500.
int Sim_Reply_Builder::Sweep_Tick(int petrol, int step, bool back)
{
    if (!back) {
        petrol += step;
        return petrol >= Sim_Petrol_Max ? 0 : petrol;
    }
    if (Rising) {
        petrol += step;
        if (petrol >= Sim_Petrol_Max) {
            petrol = Sim_Petrol_Max;
            Rising = false;
        }
        return petrol;
    }
    petrol -= step;
    if (petrol <= 0) {
        Rising = true;
        petrol = 0;
    }
    return petrol;
}
