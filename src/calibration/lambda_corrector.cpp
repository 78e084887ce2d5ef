/*
 * Translates the lambda corrector setting between the page's form and the three configuration
 * words U, H and L, and follows which words the controller holds. Config_To_Controls unpacks the
 * words into Setting, Edit replaces it, and Lambda_Controls_To_Config packs it back, but only
 * after an edit. Controller_Read and Controller_Took maintain Controller_Words, which Waiting
 * compares with the configuration.
 */
#include "calibration/lambda_corrector.h"
#include "link/firmware_version.h"

#include <algorithm>
#include <cstdlib>

namespace
{

constexpr int Sign_Bit = 1 << 9;
constexpr int Magnitude_Mask = 0x1FF;
constexpr int Gas_Bit = 1 << 12;
constexpr int Petrol_Bit = 1 << 13;

// Values are kept in steps of 32, rounded toward 0: 100 becomes 3 with the sign bit, 0x203, and
// reads back as 96. A set sign bit means positive.
int Zone_Bits(int value)
{
    const int clamped = std::clamp(value, -Lambda_Zone_Value_Max, Lambda_Zone_Value_Max);
    int bits = (std::abs(clamped) / 32) & Magnitude_Mask;
    if (clamped > 0)
        bits |= Sign_Bit;
    return bits;
}

int Zone_Value(int word)
{
    const int magnitude = (word & Magnitude_Mask) * 32;
    return (word & Sign_Bit) ? magnitude : -magnitude;
}

} // namespace

Lambda_Corrector_Mode Lambda_Mode_Of(int word_u)
{
    return Lambda_Corrector_Mode((word_u >> 14) & 3);
}

Lambda_Words Lambda_Pack_Words(const Lambda_Corrector_Setting& s)
{
    Lambda_Words w;
    using B = Lambda_Corrector_Setting::Button;
    // Translation leaves before the gas and petrol bits are added, so those ticks are not stored
    // in this mode.
    if (s.Mode == B::Translation)
        return w;
    if (s.Mode == B::Emulation) {
        const int period = std::clamp(s.Period, 10, 4000);
        const int duty = std::clamp(s.Duty, 5, 95);
        w.U = 0x4000;
        w.H = period * duty / 100;
        // Taking the remainder makes H + L give the period back exactly. The duty can lose a
        // little: period 11 at 50 % gives 5 and 6, read back as 45 %.
        w.L = period - w.H;
    } else {
        w.U = 0xC000 | Zone_Bits(s.Zone_Values[0]);
        // The limit sits above the ten zone bits, in six bits, so 63 is the most it can hold.
        w.H = (std::clamp(s.Limit_1, 10, 63) << 10) | Zone_Bits(s.Zone_Values[1]);
        w.L = (std::clamp(s.Limit_2, 2, 24) << 10) | Zone_Bits(s.Zone_Values[2]);
        if (s.Same_Factors) {
            w.H = 0;
            w.L = 0;
            // Dropping bit 14 turns mode 3 (three zones) into mode 2 (one factor). Bit 11 then
            // repeats the sign, though Lambda_Unpack_Words reads only bit 9.
            w.U &= ~((1 << 14) | (1 << 11) | (1 << 10));
            if (w.U & Sign_Bit)
                w.U |= 1 << 11;
        }
    }
    if (s.Gas)
        w.U |= Gas_Bit;
    if (s.Petrol)
        w.U |= Petrol_Bit;
    return w;
}

Lambda_Corrector_Setting Lambda_Unpack_Words(const Lambda_Words& w, const Lambda_Corrector_Setting& current)
{
    using B = Lambda_Corrector_Setting::Button;
    // Starting from the current setting keeps what the words do not carry, such as the period
    // while a correction mode is read.
    Lambda_Corrector_Setting s = current;
    // Cut to 16 bits so that a word held as a negative int still gives limits of 0 .. 63 when
    // shifted.
    const int u = w.U & 0xFFFF;
    const int h = w.H & 0xFFFF;
    const int l = w.L & 0xFFFF;
    switch (Lambda_Mode_Of(u)) {
    case Lambda_Corrector_Mode::Translation:
        s.Mode = B::Translation;
        return s;
    case Lambda_Corrector_Mode::Emulation:
        s.Mode = B::Emulation;
        // Two zero words would divide by zero; period and duty then stay as they were.
        if (h + l > 0) {
            s.Period = std::clamp(h + l, 10, 4000);
            s.Duty = std::clamp(h * 100 / (h + l), 5, 95);
        }
        break;
    case Lambda_Corrector_Mode::One_Factor:
        s.Mode = B::Correction;
        s.Same_Factors = true;
        s.Zone_Values.fill(Zone_Value(u));
        break;
    case Lambda_Corrector_Mode::Three_Zones:
        s.Mode = B::Correction;
        s.Same_Factors = false;
        s.Limit_1 = std::clamp(h >> 10, 10, 63);
        s.Limit_2 = std::clamp(l >> 10, 2, 24);
        s.Zone_Values = { Zone_Value(u), Zone_Value(h), Zone_Value(l) };
        break;
    }
    s.Gas = (u & Gas_Bit) != 0;
    s.Petrol = (u & Petrol_Bit) != 0;
    if (!s.Gas && !s.Petrol)
        s.Gas = true; // at least one stays ticked
    return s;
}

// Only the mode bits of the word count. Emulation gets period 500 at 50 %, three zones get limits
// 40 (0xA000 >> 10) and 8 with zero zone values, and each of these modes has just the gas bit set.
Lambda_Words Lambda_Mode_Defaults(int word_u)
{
    switch (Lambda_Mode_Of(word_u)) {
    case Lambda_Corrector_Mode::Emulation:
        return { 0x5000, 250, 250 };
    case Lambda_Corrector_Mode::One_Factor:
        return { 0x9000, 0, 0 };
    case Lambda_Corrector_Mode::Three_Zones:
        return { 0xD000, 0xA000, 0x2000 };
    default:
        return {};
    }
}

void Lambda_Corrector_Class::Edit(const Lambda_Corrector_Setting& setting)
{
    Setting = setting;
    Edited = true;
}

void Lambda_Corrector_Class::Config_To_Controls(const Configuration_Class& config)
{
    Setting = Lambda_Unpack_Words({ config.Lambda_Corr_U, config.Lambda_Corr_H, config.Lambda_Corr_L }, Setting);
    Edited = false;
}

void Lambda_Corrector_Class::Lambda_Controls_To_Config(Configuration_Class& config) const
{
    // Packing an unedited setting could alter the words through rounding and clamping, so they are
    // left exactly as read.
    if (!Edited)
        return;
    const Lambda_Words w = Lambda_Pack_Words(Setting);
    config.Lambda_Corr_U = w.U;
    config.Lambda_Corr_H = w.H;
    config.Lambda_Corr_L = w.L;
}

bool Lambda_Corrector_Available(int firmware_version, const Configuration_Class& config)
{
    return Lambda_Corrector_Capable(firmware_version) && config.Liambda_Type == QLatin1String("0 - 1 V");
}

void Lambda_Corrector_Class::Lambda_Set_Mode_Defaults(Configuration_Class& config)
{
    const Lambda_Words w = Lambda_Mode_Defaults(config.Lambda_Corr_U);
    config.Lambda_Corr_U = w.U;
    config.Lambda_Corr_H = w.H;
    config.Lambda_Corr_L = w.L;
    // Reloads the controls from the new words, which also discards an edit not yet packed.
    Config_To_Controls(config);
}

void Lambda_Corrector_Class::Controller_Read(const Configuration_Class& config)
{
    Controller_Words = Lambda_Words { config.Lambda_Corr_U, config.Lambda_Corr_H, config.Lambda_Corr_L };
}

// Copies the words named by the codes from the configuration, so it must be called while that
// still holds the values written.
void Lambda_Corrector_Class::Controller_Took(const std::vector<uint8_t>& codes, const Configuration_Class& config)
{
    const auto has = [&codes](uint8_t code) { return std::find(codes.begin(), codes.end(), code) != codes.end(); };
    // Words never read stay unknown unless the write carried all three.
    if (!Controller_Words && !(has(0xA0) && has(0xA1) && has(0xA2)))
        return;
    Lambda_Words words = Controller_Words.value_or(Lambda_Words {});
    if (has(0xA0))
        words.U = config.Lambda_Corr_U;
    if (has(0xA1))
        words.H = config.Lambda_Corr_H;
    if (has(0xA2))
        words.L = config.Lambda_Corr_L;
    Controller_Words = words;
}

bool Lambda_Corrector_Class::Waiting(const Configuration_Class& config) const
{
    // Until the controller's words are known nothing counts as waiting.
    return Controller_Words
        && !(*Controller_Words == Lambda_Words { config.Lambda_Corr_U, config.Lambda_Corr_H, config.Lambda_Corr_L });
}
