/*
 * Checks the text and number conversions mostly through tables, one row per input with the result
 * expected of it, so a new edge case is usually one more row. Failure messages carry the input,
 * since one loop runs many rows. The parsers report trouble through an extra argument, either a
 * flag or an error position, which is tested as strictly as the value. Two tests change Qt's
 * default locale, which the whole process shares, and set it back to C at their end.
 */
#include "config/text_utilities.h"
#include <QLocale>
#include <gtest/gtest.h>
#include <limits>

TEST(Text_Utilities, EditDigitsToInt)
{
    // Blanks and letters are dropped before reading, and a minus counts only in front, so "4-5"
    // gives 45. Empty text is a good 0, while text that has characters but no digit fails. Values
    // beyond int give 0 and false instead of wrapping; both limits themselves still pass.
    const std::tuple<const char*, int, bool> table[] = {
        { "123", 123, true },
        { "1 234 ms", 1234, true },
        { "-45", -45, true },
        { "4-5", 45, true },
        { "-", 0, false },
        { "", 0, true },
        { "abc", 0, false },
        { "2147483647", 2147483647, true },
        { "-2147483648", std::numeric_limits<int>::min(), true },
        { "2147483648", 0, false },
        { "99999999999999999999", 0, false },
    };
    for (const auto& [text, value, good] : table) {
        // Starts as the opposite of the expected flag, so a call that leaves ok unwritten fails
        // the row.
        bool ok = !good;
        EXPECT_EQ(Edit_Digits_To_Int(text, &ok), value) << text;
        EXPECT_EQ(ok, good) << text;
    }
}

TEST(Text_Utilities, TextToFloatTakesCommaOrPoint)
{
    // German writes the decimal comma and English groups thousands with it, yet every row must
    // read the same under each default locale. That is why "1,000.5" fails even in en_US.
    for (const char* locale : { "C", "de_DE", "en_US" }) {
        QLocale::setDefault(QLocale(locale));
        const std::tuple<const char*, double, bool> table[] = {
            { "1,5", 1.5, true },
            { "1.5", 1.5, true },
            { " -0,25 ", -0.25, true },
            { "7", 7, true },
            { "", 0, true },
            { "1e3", 1000, true },
            { "abc", 0, false },
            { "1.2.3", 0, false },
            { "1,000.5", 0, false },
            { "inf", 0, false },
            { "nan", 0, false },
        };
        for (const auto& [text, value, good] : table) {
            bool ok = !good;
            EXPECT_DOUBLE_EQ(Text_To_Float(text, &ok), value) << text << " in " << locale;
            EXPECT_EQ(ok, good) << text;
        }
    }
    QLocale::setDefault(QLocale::c());
}

TEST(Text_Utilities, TextToFloatWithError)
{
    // The error is 0 on success, otherwise the position of the first bad character counted from 1:
    // in "12a" it is 3. Text that stops too early reports one past its end, so "" gives 1 and "1e"
    // gives 3. Unlike Text_To_Float, empty text and a trailing blank are errors here.
    const std::tuple<const char*, double, int> table[] = {
        { "1.5", 1.5, 0 },
        { "1,5", 1.5, 0 },
        { "-3,25", -3.25, 0 },
        { "12", 12, 0 },
        { "1e2", 100, 0 },
        { "1,5,6", 0, 4 },
        { "1.5,6", 0, 4 },
        { "12a", 0, 3 },
        { "", 0, 1 },
        { "-", 0, 2 },
        { "1,x", 0, 3 },
        { "1e", 0, 3 },
        { "1.5 ", 0, 4 },
    };
    for (const auto& [text, value, position] : table) {
        // No row expects -1, so the call has to write the position on success too.
        int error = -1;
        EXPECT_DOUBLE_EQ(Text_To_Float_With_Error(text, error), value) << text;
        EXPECT_EQ(error, position) << text;
    }
}

TEST(Text_Utilities, TextToFixedInt)
{
    // The value is scaled by ten to the power of decimals and further digits are cut, not rounded:
    // "1.234" with 2 gives 123. A second separator ends the number without an error. Empty text is
    // an error only with 0 decimals. In "99999999999" nine digits still fit an int, so the error
    // falls on the tenth.
    const std::tuple<const char*, int, int, int> table[] = {
        // text, decimals, value, error position
        { "12,5", 2, 1250, 0 },
        { "1.234", 2, 123, 0 },
        { "7", 3, 7000, 0 },
        { "-1,5", 1, -15, 0 },
        { "1,2,3", 1, 12, 0 },
        { "0.05", 2, 5, 0 },
        { ",5", 1, 5, 0 },
        { "3.", 2, 300, 0 },
        { "12", 0, 12, 0 },
        { "12,9", 0, 12, 0 },
        { "1a,5", 1, 0, 2 },
        { "1,a", 1, 0, 3 },
        { "", 1, 0, 0 },
        { "", 0, 0, 1 },
        { "-", 0, 0, 2 },
        { "99999999999", 0, 0, 10 },
        { "-2147483,648", 3, std::numeric_limits<int>::min(), 0 },
    };
    for (const auto& [text, decimals, value, position] : table) {
        int error = -1;
        EXPECT_EQ(Text_To_Fixed_Int(text, decimals, error), value) << text << " / " << decimals;
        EXPECT_EQ(error, position) << text << " / " << decimals;
    }
}

TEST(Text_Utilities, TruncToInt)
{
    // Cuts toward zero, stops at the int limits and turns NaN into 0; a plain cast of the last
    // three values would be undefined in C++.
    const std::pair<double, int> table[] = {
        { 0, 0 },
        { 2.9, 2 },
        { -2.9, -2 },
        { 1e12, std::numeric_limits<int>::max() },
        { -1e12, std::numeric_limits<int>::min() },
        { std::nan(""), 0 },
    };
    for (const auto& [value, result] : table)
        EXPECT_EQ(Trunc_To_Int(value), result) << value;
}

TEST(Text_Utilities, FontStyleWords)
{
    // Four style bits make 16 combinations, and each must survive the way to text and back.
    for (int style = 0; style < 16; ++style)
        EXPECT_EQ(Text_To_Font_Style(Font_Style_To_Text(style)), style) << style;
    EXPECT_EQ(Font_Style_To_Text(0), QString());
    EXPECT_EQ(Font_Style_To_Text(Font_Style_Bold | Font_Style_StrikeOut), QString("fsBold fsStrikeOut "));
    EXPECT_EQ(Font_Style_To_Text(15), QString("fsBold fsItalic fsUnderline fsStrikeOut "));
    EXPECT_EQ(Text_To_Font_Style("FSBOLD fsitalic"), 3);
    // An unknown word is skipped without ending the reading, and "bold" without its prefix is
    // unknown.
    EXPECT_EQ(Text_To_Font_Style("fsItalic bold fsUnderline"), Font_Style_Italic);
    EXPECT_EQ(Text_To_Font_Style(""), 0);
}

TEST(Text_Utilities, SmallConversions)
{
    EXPECT_EQ(Bool_To_Text(true), QString("True"));
    EXPECT_EQ(Bool_To_Text(false), QString("False"));
    EXPECT_EQ(Comma_To_Point("1,5,6"), QString("1.5.6"));
    // Division cuts toward zero, so -199 at 50 gives -99. In the last row the product needs 64
    // bits, and the quotient 5476083299 is then narrowed to int, giving 1181116003.
    const std::tuple<int, int, int> percents[] = {
        { 200, 50, 100 },
        { 199, 50, 99 },
        { -199, 50, -99 },
        { 7, 0, 0 },
        { 2147483647, 255, int(2147483647ll * 255 / 100) },
    };
    for (const auto& [a, b, result] : percents)
        EXPECT_EQ(Percent_Of(a, uint8_t(b)), result) << a << " " << b;
}

TEST(Text_Utilities, FixedPointDisplay)
{
    using Formatter = QString (*)(int);
    // Injection times are cut rather than rounded: 9 is 0.009 and shows "0.00", and -9 shows no
    // minus sign. Lambda and pressure limit the significant digits and fill up with zeros, so
    // 123.45 becomes "123.00" in one and "123.50" in the other.
    const std::tuple<Formatter, int, const char*> table[] = {
        { Format_Inject_Time, 12345, "12.34" },
        { Format_Inject_Time, 9, "0.00" },
        { Format_Inject_Time, -9, "0.00" },
        { Format_Inject_Time, 0, "0.00" },
        { Format_Inject_Time_ICO, 65535, "65.53" },
        { Format_Lambda_Value, 85, "0.85" },
        { Format_Lambda_Value, 100, "1.00" },
        { Format_Lambda_Value, 12345, "123.00" },
        { Format_Lambda_Value_ICO, -5, "-0.05" },
        { Format_Temperature_Value, 655, "65.5" },
        { Format_Temperature_Value, -205, "-20.5" },
        { Format_Pressure_Value, 125, "1.25" },
        { Format_Pressure_Value, 12345, "123.50" },
        { Format_Power_Value, 4321, "43.21" },
    };
    // Under a locale with a decimal comma, a formatter that followed the locale would fail here.
    QLocale::setDefault(QLocale("de_DE"));
    for (const auto& [format, value, text] : table)
        EXPECT_EQ(format(value), QString(text)) << value;
    QLocale::setDefault(QLocale::c());
    EXPECT_EQ(Format_Fixed(1234.5, 3, 2), QString("1.23E+03"));
    // Rounding comes before the choice of form: 999.7 at three digits becomes 1000, which needs
    // four, so the exponent form is used.
    EXPECT_EQ(Format_Fixed(999.7, 3, 2), QString("1.00E+03"));
    EXPECT_EQ(Format_Fixed(9.999, 3, 2), QString("10.00"));
}

TEST(Text_Utilities, WrapHintText)
{
    EXPECT_EQ(Wrap_Hint_Text("short hint", 30), QString("short hint"));
    // 70 characters with a hint length of 30: three lines of about 23 characters.
    const QString text = "Reply delay of the controller link in milliseconds, 60 is the default.";
    // The line count and the bounds of 23 and 30 below rest on this length, so a changed text
    // stops the test here.
    ASSERT_EQ(text.size(), 70);
    const QStringList lines = Wrap_Hint_Text(text, 30).split(u'\n');
    ASSERT_EQ(lines.size(), 3);
    EXPECT_EQ(lines.join(QString()), text);
    // The last line is left out because it holds only the rest and ends without a blank.
    for (const QString& line : lines.mid(0, 2)) {
        EXPECT_GE(line.size(), 23);
        EXPECT_LE(line.size(), 30);
        EXPECT_TRUE(line.endsWith(u' '));
    }
    // A hint length below 1 is taken as the default, and text without blanks
    // stays one line.
    EXPECT_EQ(Wrap_Hint_Text(text, 0), Wrap_Hint_Text(text, 30));
    EXPECT_EQ(Wrap_Hint_Text(text, -5), Wrap_Hint_Text(text, 30));
    EXPECT_EQ(Wrap_Hint_Text(QString(100, u'x'), 30), QString(100, u'x'));
    EXPECT_EQ(Wrap_Hint_Text("a b c d", 1), QString("a \nb \nc \nd"));
    EXPECT_EQ(Wrap_Hint_Text("", 30), QString());
}

TEST(Text_Utilities, LineBreaksAndPadding)
{
    // A line feed becomes a blank and a carriage return vanishes, so "\r\n" leaves one blank and a
    // lone "\r" joins its neighbours.
    EXPECT_EQ(Remove_Line_Breaks("a\r\nb\nc\rd"), QString("a b cd"));
    // Mode 0 centres, 1 pads on the left, and the other modes tested pad on the right. Centring
    // rounds half the gap up on both sides: "abc" in 6 lacks 3, gets 2 and 2, and ends 7 wide.
    // Text that is too long is not cut, and empty text stays empty.
    const std::tuple<const char*, int, int, const char*> table[] = {
        { "abc", 6, 0, "  abc  " },
        { "abc", 7, 0, "  abc  " },
        { "abc", 5, 0, " abc " },
        { "abc", 6, 1, "   abc" },
        { "abc", 6, 2, "abc   " },
        { "abc", 6, 9, "abc   " },
        { "abc", 2, 0, "abc" },
        { "", 6, 0, "" },
    };
    for (const auto& [text, length, mode, padded] : table)
        EXPECT_EQ(Pad_Text(text, length, mode), QString(padded)) << text << " " << length << " " << mode;
}
