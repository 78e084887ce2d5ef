/*
 * Pins down the small conversions behind the 3D windows: hex and decimal reading, truncation, font
 * styles, colours, padding and the decimal separator. Bad input is expected to give a fixed
 * fallback value, with a failure flag in the case of decimals. Two tests change the default
 * QLocale, which the whole process shares, and put the old one back at their end; they use EXPECT
 * checks, which do not leave the test early, so the restoring line is reached after a failed
 * check.
 */
#include "ui3d/clb_3d_texts.h"
#include "ui3d/forms/form_3d_tools.h"
#include "ui3d/indication_values.h"
#include "ui3d/injector_adjust_3d.h"
#include "ui3d/injector_rows_3d.h"
#include "ui3d/osc_3d_engine.h"
#include "ui3d/text_helpers_3d.h"
#include <QLocale>
#include <QRegularExpression>
#include <gtest/gtest.h>
#include <limits>

TEST(Text_Helpers_3D, HexReadersNeverFail)
{
    EXPECT_EQ(Hex_Digit_Value(u'7'), 7);
    EXPECT_EQ(Hex_Digit_Value(u'F'), 15);
    // The single digit reader takes capitals only and gives 0 for anything else, yet the byte
    // reader below accepts "ff".
    EXPECT_EQ(Hex_Digit_Value(u'f'), 0);
    EXPECT_EQ(Hex_Digit_Value(u'G'), 0);
    EXPECT_EQ(Hex_Byte_Value(QStringLiteral("ff")), 255);
    // A bad digit counts as 0 and keeps its place: "G1" is 0 x 16 + 1. A missing second digit also
    // counts as 0, so "8" is 8 x 16 = 128.
    EXPECT_EQ(Hex_Byte_Value(QStringLiteral("G1")), 1);
    EXPECT_EQ(Hex_Byte_Value(QStringLiteral("8")), 128);
    EXPECT_EQ(Hex_Byte_Value(QString()), 0);
    EXPECT_EQ(Upper_Case_ASCII(QStringLiteral("aZ9ä")), QStringLiteral("AZ9ä"));
}

TEST(Text_Helpers_3D, DecimalsWithEitherSeparatorInEitherLocale)
{
    struct Case {
        const char* Text;
        double Value;
        bool Failed;
    };
    // Either separator is accepted, but not both in one text, so grouped thousands fail. An empty
    // text is 0 and no failure.
    const Case cases[] = {
        { "1,5", 1.5, false },
        { "1.5", 1.5, false },
        { "", 0.0, false },
        { "-0,25", -0.25, false },
        { "1.000,5", 0.0, true },
        { "abc", 0.0, true },
    };
    const QLocale old;
    for (const QLocale& locale : { QLocale::c(), QLocale(QLocale::German, QLocale::Germany) }) {
        QLocale::setDefault(locale);
        for (const Case& c : cases) {
            // The flag starts as the opposite of what is expected, so the function has to write it
            // on success as well as on failure.
            bool failed = !c.Failed;
            EXPECT_DOUBLE_EQ(Text_To_Float_3D(QString::fromUtf8(c.Text), &failed), c.Value) << c.Text;
            EXPECT_EQ(failed, c.Failed) << c.Text;
        }
    }
    QLocale::setDefault(old);
}

TEST(Text_Helpers_3D, TruncationThroughTheFifteenDigitForm)
{
    struct Case {
        double Value;
        int32_t Result;
    };
    // Values are rounded to 15 digits first and then cut towards zero. 2.9999999999999996
    // therefore gives 3, where a plain cast would give 2. Results outside int32_t stop at its
    // limits.
    const Case cases[] = {
        { 0.0, 0 },
        { 2.9, 2 },
        { -2.9, -2 },
        { 0.999, 0 },
        { -0.5, 0 },
        { 2.9999999999999996, 3 }, // 15 digits: "3"
        { 0.1 * 3 * 10, 3 }, // 3.0000000000000004
        { 1e12, std::numeric_limits<int32_t>::max() },
        { -1e12, std::numeric_limits<int32_t>::min() },
    };
    for (const Case& c : cases)
        EXPECT_EQ(Trunc_Float_3D(c.Value), c.Result) << c.Value;
    EXPECT_EQ(Percent_Of_3D(-250, 30), -75);
}

TEST(Text_Helpers_3D, FontStylesAndColours)
{
    EXPECT_EQ(Font_Styles_To_Index(1), 1);
    EXPECT_EQ(Font_Styles_To_Index(3), 3);
    // Only the bits 1 and 2 map to an index; any further bit makes the whole set fall back to 0,
    // not to the index of the remaining bits.
    EXPECT_EQ(Font_Styles_To_Index(1 | 4), 0); // with underline
    EXPECT_EQ(Index_To_Font_Styles(2), 2);
    EXPECT_EQ(Index_To_Font_Styles(7), 0);
    for (int i = 0; i <= 3; ++i)
        EXPECT_EQ(Font_Style_Name_To_Index(Font_Style_Index_To_Name(i)), i);
    // Names are matched with their exact case, and an unknown name or index falls back to the
    // regular style.
    EXPECT_EQ(Font_Style_Name_To_Index(QStringLiteral("vgfontbold")), 0);
    EXPECT_EQ(Font_Style_Index_To_Name(9), QStringLiteral("vgFontRegular"));

    // The number keeps red in its lowest byte, while the text runs alpha, red, green, blue. So
    // "#FF102030" reads as 0x302010. Writing sets alpha to FF and reading drops it, as the 80 in
    // the next check shows.
    EXPECT_EQ(Color_To_ARGB_Text(0xFF0000u), QStringLiteral("#FF0000FF")); // pure blue
    EXPECT_EQ(ARGB_Text_To_Color(QStringLiteral("#800000FF")), 0xFF0000u);
    EXPECT_EQ(ARGB_Text_To_Color(QStringLiteral("#FF102030")), 0x302010u);
    // Three characters are missing, and two spaces go on each side, so the result has six
    // characters, one more than asked. An empty text is not padded at all.
    EXPECT_EQ(Pad_Text_3D(QStringLiteral("ab"), 5, 0), QStringLiteral("  ab  "));
    EXPECT_EQ(Pad_Text_3D(QString(), 5, 0), QString());
}

// Every number the 3D windows show carries the locale's one decimal separator: the injector rows and their
// creation texts, the adjustment factors, the work hours, the indication values, the oscilloscope's scale and the
// diagram's position line, side by side in one window, never "0,00" beside "1.00".
TEST(Text_Helpers_3D, EveryShownNumberTakesTheLocalesSeparator)
{
    const QLocale old;
    for (const auto& [locale, point] : { std::pair { QLocale::c(), QLatin1Char('.') },
             std::pair { QLocale(QLocale::German, QLocale::Germany), QLatin1Char(',') },
             std::pair { QLocale(QLocale::English, QLocale::UnitedKingdom), QLatin1Char('.') } }) {
        QLocale::setDefault(locale);
        SCOPED_TRACE(locale.name().toStdString());
        // A digit, the other separator and a digit.
        const QRegularExpression other(
            point == QLatin1Char('.') ? QStringLiteral("\\d,\\d") : QStringLiteral("\\d\\.\\d"));
        const QRegularExpression ours(
            QStringLiteral("\\d") + QRegularExpression::escape(QString(point)) + QStringLiteral("\\d"));
        Live_State live;
        live.Valid = true;
        live.Power_Input = 1234;
        live.Average_Gas_Time = 2531;
        live.Vaporizer_Temperature = -55;
        QStringList shown { Fixed_Text_3D(0, 2), Fixed_Text_3D(-1.25, 2), Inject_3D_Time_Text(2537),
            ADJ_3D_Factor_Text(128), Tools_3D_Work_Hours_Text(12345, 61, [](const QString& key) { return key; }) };
        // Values without decimals are left out: they carry no separator and would fail the check
        // for ours below.
        for (const Indication_Value& value : Indication_Values())
            if (value.Decimals > 0)
                shown << Indication_Value_Text(value, live);
        OSC_3D_Traces traces;
        traces.Set_Options(OSC_3D_Options {});
        traces.Reset_Scales();
        traces.Set_Image(500, 200);
        // The first line carries the unit texts, the others numbers.
        for (const OSC_3D_Scale_Line& line : traces.Scale_Lines({}).mid(1))
            shown << line.Left_Above << line.Right_Above;
        shown << CLB_3D_Make_Texts([](const QString& key) { return key; }, false).Position;
        for (const QString& text : shown) {
            EXPECT_FALSE(text.contains(other)) << text.toStdString();
            // The first check alone would pass for a text with no separator at all, so each text
            // must also contain ours between two digits.
            EXPECT_TRUE(text.contains(ours)) << text.toStdString();
        }
        EXPECT_EQ(Fixed_Text_3D(0, 2), QStringLiteral("0") + point + QStringLiteral("00"));
        EXPECT_EQ(ADJ_3D_Factor_Text(128), QStringLiteral("1") + point + QStringLiteral("00"));
        // 2537 is cut, not rounded, to two decimals: 2.537 shows as 2.53.
        EXPECT_EQ(Inject_3D_Time_Text(2537), QStringLiteral("2") + point + QStringLiteral("53"));
        EXPECT_EQ(Locale_Point_3D(QStringLiteral("-12.5")), QStringLiteral("-12") + point + QStringLiteral("5"));
    }
    QLocale::setDefault(old);
}
