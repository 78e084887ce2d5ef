/*
 * Checks the conversions between the values the program works with and the words and bytes of the
 * link, partly by fixed examples and partly by scans over whole ranges. The examples sit where
 * rounding, capping or a zero divisor decides the result, since the functions do not all round
 * alike. Where a value is packed and read back, the tests ask for the same value or, if no code
 * gives it, for the nearest.
 */
#include "link/wire_conversions.h"
#include <cmath>
#include <gtest/gtest.h>

TEST(Wire_Conversions, RPM)
{
    // The results follow 30000000 / word, truncated and capped at 8000: 3751 gives 7997.9 and so
    // 7997, while 3749 would give 8002. The words 0 and 0xFFFF both read as 0.
    for (auto [word, rpm] : { std::pair { 0, 0 }, { 0xFFFF, 0 }, { 1, 8000 }, { 3749, 8000 }, { 3750, 8000 },
             { 30000, 1000 }, { 3751, 7997 } })
        EXPECT_EQ(Unpack_RPM(word), rpm) << word;
    EXPECT_EQ(Pack_RPM(1000), 30000);
    const Word_Bytes bytes = Split_Word(Pack_RPM(1000));
    EXPECT_EQ(bytes.High, 0x75);
    EXPECT_EQ(bytes.Low, 0x30);
    EXPECT_EQ(Pack_RPM(0), 0);
    EXPECT_EQ(Pack_RPM(-5), 0);
    // 30000000 / 100 is 300000, past a word, so it ends at 0xFFFF, which reads back as 0 and not
    // as 100.
    EXPECT_EQ(Pack_RPM(100), 0xFFFF);
}

TEST(Wire_Conversions, ADCSensitivityFilter)
{
    EXPECT_EQ(Unpack_ADC_Voltage(0x200), 250);
    EXPECT_EQ(Unpack_ADC_Voltage(0), 0);
    EXPECT_EQ(Unpack_ADC_Voltage(1), 0);
    // Bits above the low ten do not raise the result past the full value of 500.
    EXPECT_EQ(Unpack_ADC_Voltage(0x13FF), 500);
    EXPECT_EQ(Pack_ADC_Voltage(250), 511);
    // Only the low ten bits are doubled: 0x401 counts as 1.
    EXPECT_EQ(Unpack_ADC_Doubled(0x401), 2);
    EXPECT_EQ(Pack_ADC_Halved(1401), 700);
    // Halving truncates toward zero, so -1.5 becomes -1.
    EXPECT_EQ(Pack_ADC_Halved(-3), -1);
    // Packing rounds up: the word reads back as at least the wanted sensitivity, and the word
    // below it as less.
    for (int s : { 5, 10, 250, 300, 1999, 2000 }) {
        const int word = Pack_RPM_Sensitiv(s);
        EXPECT_GE(Unpack_RPM_Sensitiv(word), s) << s;
        EXPECT_LT(Unpack_RPM_Sensitiv(word - 1), s) << s;
    }
    // A sensitivity beyond the 10-bit code ends at the top code.
    EXPECT_EQ(Pack_RPM_Sensitiv(5000), 0x3FF);
    EXPECT_EQ(Pack_RPM_Filter(10), 250);
    EXPECT_EQ(Unpack_RPM_Filter(250), 10);
}

TEST(Wire_Conversions, Accelerator)
{
    EXPECT_EQ(Unpack_Accelerator(7, 200), 4); // 3.5 to even
    EXPECT_EQ(Unpack_Accelerator(5, 200), 2); // 2.5 to even
    EXPECT_EQ(Unpack_Accelerator(14, 140), 10);
    EXPECT_EQ(Unpack_Accelerator(15, 140), 11); // 10.71
    // A period of 0 gives 0 instead of a division by zero.
    EXPECT_EQ(Unpack_Accelerator(5, 0), 0);
    EXPECT_EQ(Pack_Accelerator(10, 140), 14);
    // A percent unpacked against a period of 1 and then packed against the largest period a
    // reply can give: the product is past int, the packed word stays a word.
    const int percent = Unpack_Accelerator(0xFFFF, 1);
    EXPECT_EQ(percent, 6553500);
    EXPECT_EQ(Pack_Accelerator(percent, 0xFFFF), 0xFFFF);
    EXPECT_EQ(Pack_Accelerator(-5, 200), 0);
    // 100 percent of the largest period is exactly 65535, the top word.
    EXPECT_EQ(Pack_Accelerator(100, 0xFFFF), 0xFFFF);
}

TEST(Wire_Conversions, Factors)
{
    // Bit 7 is the sign and the low seven bits count 128ths, truncated: 0x85 is -(5 * 100 / 128) =
    // -3. The byte 5 is the exception: it reads as 0 because it stands for no influence.
    for (auto [byte, percent] :
        { std::pair { 5, 0 }, { 0x40, 50 }, { 0xC0, -50 }, { 0x85, -3 }, { 0x7F, 99 }, { 0, 0 } })
        EXPECT_EQ(Unpack_Factor7(byte), percent) << byte;
    EXPECT_EQ(Pack_Factor7(10, 200, Factor7_Scale_Pressure, 300).Factor, 13);
    const Factor7_Bytes negative = Pack_Factor7(-10, 200, Factor7_Scale_Pressure, 300);
    EXPECT_EQ(negative.Factor, 13 | 0x80);
    // The second byte comes from the factor without its sign bit: 13 * 256 / 200 = 16.
    EXPECT_EQ(negative.Second, 13 * 256 / 200);
    const Factor7_Bytes temperature = Pack_Factor7(10, 40, Factor7_Scale_Temperature, 300);
    EXPECT_EQ(temperature.Second, 13 * 32 / 40);
    for (auto [influence, support] : { std::pair { 0, 100 }, { 20, 0 } }) {
        const Factor7_Bytes none = Pack_Factor7(influence, support, Factor7_Scale_Pressure, 300);
        EXPECT_EQ(none.Factor, 5);
        EXPECT_EQ(none.Second, 0);
    }
    // Every factor decodes back to itself.
    for (int percent = -99; percent <= 99; ++percent) {
        if (percent != 0) {
            ASSERT_EQ(Unpack_Factor7(Pack_Factor7(percent, 100, Factor7_Scale_Pressure, 300).Factor), percent)
                << percent;
        }
    }
    EXPECT_EQ(Unpack_Factor128(128), 100);
    // Here the whole byte counts and bit 7 is no sign: 255 * 100 / 128 = 199.
    EXPECT_EQ(Unpack_Factor128(255), 199);
    EXPECT_EQ(Unpack_Factor128(64), 50);
}

TEST(Wire_Conversions, LambdaInfluenceNeverDividesByZero)
{
    const Factor7_Bytes normal = Pack_Lambda_Influence(20, 250, QStringLiteral("0 - 1 V"), 300);
    // This factor is truncated, 25.6 to 25, unlike in Pack_Factor7, where 12.8 becomes 13.
    EXPECT_EQ(normal.Factor, 25);
    EXPECT_EQ(normal.Second, static_cast<int>(std::trunc(20 * 32768 / (50 * 204.6))));
    const Factor7_Bytes offset = Pack_Lambda_Influence(20, 260, QStringLiteral("0,8 - 1,6 V"), 300);
    EXPECT_EQ(offset.Second, static_cast<int>(std::trunc(20 * 32768 / (100 * 204.6))));
    // The last argument decides the byte for no influence: 5 from 205 on, 0 at 204.
    EXPECT_EQ(Pack_Lambda_Influence(0, 250, QStringLiteral("0 - 1 V"), 205).Factor, 5);
    EXPECT_EQ(Pack_Lambda_Influence(0, 250, QStringLiteral("0 - 1 V"), 204).Factor, 0);
    const Factor7_Bytes unknown = Pack_Lambda_Influence(20, 250, QStringLiteral("Error"), 300);
    EXPECT_EQ(unknown.Factor, 25);
    EXPECT_EQ(unknown.Second, 0);
    EXPECT_EQ(Pack_Lambda_Influence(20, 3, QStringLiteral("0 - 1 V"), 300).Second, 0);
}

TEST(Wire_Conversions, Pressure)
{
    EXPECT_EQ(Unpack_Pressure(0, 1315, 1.0), 0);
    EXPECT_EQ(Unpack_Pressure(100, 0, 1.0), 0);
    EXPECT_EQ(Unpack_Pressure(269, 1315, 1.0), 100);
    // 6 at a divisor of 10 is 60, and 60 * 1315 * 0.2046 / 100 = 161.4. Code 161 reads back as 60
    // / 10 = 6, but 160 as 59 / 10 = 5.
    EXPECT_EQ(Pack_Pressure(10, 6, 1315, 1.0), 161);
    EXPECT_EQ(Pack_Pressure(1, 100, 1315, 1.0), 269);
    EXPECT_EQ(Pack_Pressure(10, 6, 0, 1.0), 0);
    EXPECT_EQ(Pack_Pressure(0, 6, 1315, 1.0), 0);
    EXPECT_EQ(Pack_Pressure(1, 0, 1315, 0.8479), 0);
    EXPECT_EQ(Pack_Pressure(1, -20, 1315, 1.0), 0);
}

TEST(Wire_Conversions, PackPressureAlwaysEndsAtTheNearestCode)
{
    for (double scale : { 1.0, 0.8479 }) {
        for (int divisor : { 1, 10 }) {
            // The reading to be matched: rounded to the nearest whole number first, then divided
            // as integers, which drops the remainder.
            const auto decoded = [&](int p1, int r) {
                return static_cast<int>(std::trunc(r * 100 / (p1 * 0.2046 * scale) + 0.5)) / divisor;
            };
            for (int p1 = 1; p1 <= 2000; ++p1) {
                for (int p = 0; p <= 500; ++p) {
                    const int r = Pack_Pressure(divisor, p, p1, scale);
                    ASSERT_GE(r, 0);
                    ASSERT_LE(r, 0xFFFF);
                    const int d = decoded(p1, r);
                    // Not every pressure has a code: with p1, divisor and scale all 1, code 0
                    // reads as 0 and code 1 already as 489.
                    if (d != p) {
                        // No neighbouring code decodes to it, and none is nearer.
                        if (r > 0) {
                            ASSERT_NE(decoded(p1, r - 1), p);
                            ASSERT_GE(std::abs(decoded(p1, r - 1) - p), std::abs(d - p));
                        }
                        if (r < 0xFFFF) {
                            ASSERT_NE(decoded(p1, r + 1), p);
                            ASSERT_GE(std::abs(decoded(p1, r + 1) - p), std::abs(d - p));
                        }
                    }
                }
            }
        }
    }
}
