#pragma once
#include <QString>
#include <cstdint>

// Conversions between the controller's raw codes and the values the
// configuration and the displays hold. "word" is the 16-bit value of two bytes
// (parameters go out high byte first; replies are read in the byte order of
// the firmware, see Reply_Word). Temperatures pass through Temperature_Table.

struct Word_Bytes {
    uint8_t High = 0;
    uint8_t Low = 0;
};
// high = value / 256 rounded toward zero, low = the lowest 8 bits.
Word_Bytes Split_Word(int value);

// 0 for the words 0 and 0xFFFF, 8000 for 1..3749, else 30 000 000 / word.
int Unpack_RPM(int word);
// 0 for RPM 0 (or below), else 30 000 000 / RPM, at most 0xFFFF.
int Pack_RPM(int rpm);

// Pressure codes depend on the MAP sensor's output at 1 bar and the pressure
// scale of the firmware (Pressure_Scale). The unit is the caller's (bar x 100).
int Unpack_Pressure(int word, int pressure_1_bar, double pressure_scale);
// The code whose unpacked value / divisor is the pressure. The search is the
// controller maker's; it always ends: where no code decodes exactly, the code
// nearest to the pressure is taken. A sensor factor or scale of 0 gives 0.
int Pack_Pressure(int divisor, int pressure, int pressure_1_bar, double pressure_scale);

int Unpack_ADC_Voltage(int word); // volts x 100
int Pack_ADC_Voltage(int volts_x100);
int Unpack_ADC_Doubled(int word);
int Pack_ADC_Halved(int value);

int Unpack_RPM_Sensitiv(int word);
int Pack_RPM_Sensitiv(int sensitiv);
int Unpack_RPM_Filter(int word);
int Pack_RPM_Filter(int filter);

// Accelerator percent of the injector period (halves round to even).
int Unpack_Accelerator(int word, int inject_period);
int Pack_Accelerator(int percent, int inject_period);

// 7-bit influence factors: the byte 5 means no influence.
int Unpack_Factor7(int byte);
struct Factor7_Bytes {
    uint8_t Factor = 5;
    uint8_t Second = 0;
};
inline constexpr int Factor7_Scale_Pressure = 0x8000;
inline constexpr int Factor7_Scale_Temperature = 4096;
// Influence in percent, support code (pressure code, temperature, halved
// power), scale 0x8000 or 4096. From firmware 205 a factor byte 0 becomes 5.
Factor7_Bytes Pack_Factor7(int influence, int support, int scale, int firmware_version);
int Unpack_Factor128(int byte);

// The lambda influence of requests 0x51 and 0x99 (lambda input): the factor
// byte influence / 100 x 128 (5 for 0 from firmware 205) and the second byte
// influence x 32768 / (s x 204.6) with s = (support, + 40 for "0,8 - 1,6 V") /
// lambda scale. An unknown lambda type (scale 0) or s of 0 gives a second byte 0.
Factor7_Bytes Pack_Lambda_Influence(int influence, int support, const QString& lambda_type, int firmware_version);
