/*
 * Translates raw controller words and bytes into the values shown and stored, and back. The
 * functions keep no state and work mostly in truncating integer arithmetic, so packing is not
 * always the exact inverse of unpacking. Where that matters, Pack_Pressure, Pack_RPM_Sensitiv and
 * Pack_Factor7 start from an estimate and step until the decoded value fits.
 */
#include "link/wire_conversions.h"
#include "config/option_lists.h"
#include <algorithm>
#include <cmath>
#include <cstdlib>

Word_Bytes Split_Word(int value)
{
    // Division rounds toward zero where a shift would not: -1 gives the bytes 0x00 and 0xFF, and
    // 0x1234 gives 0x12 and 0x34.
    return { static_cast<uint8_t>((value / 256) & 0xFF), static_cast<uint8_t>(value & 0xFF) };
}

int Unpack_RPM(int word)
{
    if (word == 0 || word == 0xFFFF)
        return 0;
    // The limit joins the formula without a jump, as 30000000 / 3750 is 8000.
    if (word < 3750)
        return 8000;
    return 30000000 / word;
}

int Pack_RPM(int rpm)
{
    if (rpm <= 0)
        return 0;
    // Speeds of 457 and below reach the cap 0xFFFF, which Unpack_RPM reads as 0; 458 gives 65502.
    return std::min(30000000 / rpm, 0xFFFF);
}

int Unpack_Pressure(int word, int pressure_1_bar, double pressure_scale)
{
    if (word == 0 || pressure_1_bar <= 0 || pressure_scale <= 0)
        return 0;
    // Adding 0.5 before truncating rounds to the nearest value. Word 205 with 1000 at 1 bar and a
    // scale of 1 gives 20500 / 204.6 = 100.2, so 100.
    return static_cast<int>(std::trunc((word & 0x3FF) * 100 / (pressure_1_bar * 0.2046 * pressure_scale) + 0.5));
}

int Pack_Pressure(int divisor, int pressure, int pressure_1_bar, double pressure_scale)
{
    if (divisor <= 0 || pressure_1_bar <= 0 || pressure_scale <= 0)
        return 0;
    const double unit = pressure_1_bar * 0.2046 * pressure_scale;
    // The division by divisor is an integer one and drops the rest, so several codes can decode to
    // the same pressure; the first one met is returned.
    auto decoded = [&](int r) { return static_cast<int>(std::trunc(r * 100 / unit + 0.5)) / divisor; };
    double start = std::trunc(divisor * pressure * 0.2046 * pressure_1_bar * pressure_scale / 100);
    // Clamping comes before the cast, so the search starts inside the 16-bit range even for a
    // negative or very large pressure.
    int r = static_cast<int>(std::clamp(start, 0.0, 65535.0));
    int last_step = 0;
    // Each step moves toward the pressure; a change of direction means the
    // pressure lies between two codes, and the nearer one is taken.
    for (;;) {
        const int d = decoded(r);
        if (d == pressure)
            return r;
        const int step = d < pressure ? 1 : -1;
        if (last_step != 0 && step != last_step) {
            const int previous = r - last_step;
            const int d_previous = decoded(previous);
            const int distance = std::abs(d - pressure);
            const int distance_previous = std::abs(d_previous - pressure);
            // A tie goes to the lower code. With divisor 1, 250 at 1 bar and a scale of 1,
            // pressure 101 lies between code 51 (100) and code 52 (102), so 51 is returned.
            if (distance == distance_previous)
                return std::min(r, previous);
            return distance < distance_previous ? r : previous;
        }
        // A pressure beyond the last code ends the search at 0 or 0xFFFF.
        if (r + step < 0 || r + step > 0xFFFF)
            return r;
        r += step;
        last_step = step;
    }
}

int Unpack_ADC_Voltage(int word)
{
    if (word == 0)
        return 0;
    return (word & 0x3FF) * 500 / 1023;
}

// Both directions truncate, so a round trip can lose a step: 250 packs to 511, which unpacks to
// 249.
int Pack_ADC_Voltage(int volts_x100)
{
    return volts_x100 * 1023 / 500;
}

int Unpack_ADC_Doubled(int word)
{
    return (word & 0x3FF) * 2;
}

int Pack_ADC_Halved(int value)
{
    return value / 2;
}

int Unpack_RPM_Sensitiv(int word)
{
    if (word == 0)
        return 0;
    return (word & 0x3FF) * 2500 / 1023;
}

// Finds the lowest code that decodes to at least the sensitivity. For 100 the estimate is 40,
// which decodes to 97, so 41 is taken, which decodes to 100.
int Pack_RPM_Sensitiv(int sensitiv)
{
    int word = std::min(std::max(sensitiv, 0) * 1023 / 2500, 0x3FF);
    // The 10-bit code cannot go beyond 0x3FF; a larger sensitivity takes the top code.
    while (word < 0x3FF && Unpack_RPM_Sensitiv(word) < sensitiv)
        ++word;
    return word;
}

int Unpack_RPM_Filter(int word)
{
    return word * 4 / 100;
}

int Pack_RPM_Filter(int filter)
{
    return filter * 100 / 4;
}

int Unpack_Accelerator(int word, int inject_period)
{
    if (inject_period <= 0)
        return 0;
    const long long numerator = static_cast<long long>(word) * 100;
    long long quotient = numerator / inject_period;
    const long long twice_rest = 2 * (numerator % inject_period);
    // An exact half rounds up only from an odd quotient: with period 200, word 1 (0.5) gives 0 and
    // word 3 (1.5) gives 2.
    if (twice_rest > inject_period || (twice_rest == inject_period && (quotient & 1)))
        ++quotient;
    return static_cast<int>(quotient);
}

int Pack_Accelerator(int percent, int inject_period)
{
    // Both come from replies (a period up to 0xFFFF, a percent unpacked against another period):
    // the product needs 64 bits, and the result must fit the word it is written back into.
    const long long word = static_cast<long long>(percent) * inject_period / 100;
    return static_cast<int>(std::clamp(word, 0LL, 0xFFFFLL));
}

int Unpack_Factor7(int byte)
{
    // 5 is tested before the arithmetic, which would make it 3 percent.
    if (byte == 5)
        return 0;
    const int percent = (byte & 0x7F) * 100 / 128;
    // Bit 7 is the sign and the low seven bits are the amount: 0xC0 gives -50.
    return (byte & 0x80) ? -percent : percent;
}

Factor7_Bytes Pack_Factor7(int influence, int support, int scale, int firmware_version)
{
    if (influence == 0 || support == 0)
        return { 5, 0 };
    const int m = std::abs(influence);
    int v = (m * 128 / 100) * 100;
    // Looks for the first factor that Unpack_Factor7 turns back into m. For 33 it starts at 4200,
    // which gives 32, and stops at 4300, so the factor is 43. Steps of 100 cannot jump over a span
    // of 128, so the loop meets m.
    while (v / 128 != m)
        v += 100;
    int factor = (v / 100) & 0xFF;
    if (influence < 0)
        factor |= 0x80;
    if (factor == 0 && firmware_version >= 205)
        factor = 5;
    Factor7_Bytes bytes;
    bytes.Factor = static_cast<uint8_t>(factor);
    // Influence 50 with support 100 and scale 0x8000 gives 64 * 256 / 100 = 163.
    bytes.Second = factor == 5 ? 0 : static_cast<uint8_t>(((factor & 0x7F) * (scale / 128) / support) & 0xFF);
    return bytes;
}

int Unpack_Factor128(int byte)
{
    return byte * 100 / 128;
}

Factor7_Bytes Pack_Lambda_Influence(int influence, int support, const QString& lambda_type, int firmware_version)
{
    Factor7_Bytes bytes;
    int factor = static_cast<int>(std::trunc(influence / 100.0 * 128));
    if (factor == 0 && firmware_version >= 205)
        factor = 5;
    // A negative influence is stored in two's complement: -25 becomes 0xE0, where Pack_Factor7
    // would give 0xA0.
    bytes.Factor = static_cast<uint8_t>(factor & 0xFF);
    const int scale = Lambda_Scale_Of(lambda_type);
    int s = support;
    if (lambda_type == Lambda_Type_List()[2])
        s += 40;
    // The integer division can give 0 for a support smaller than the scale, so s is tested again
    // before it divides.
    s = scale ? s / scale : 0;
    bytes.Second = s ? static_cast<uint8_t>(static_cast<int>(std::trunc(influence * 32768 / (s * 204.6))) & 0xFF) : 0;
    return bytes;
}
