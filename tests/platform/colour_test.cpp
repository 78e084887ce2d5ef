/*
 * Tests colours held as 32-bit numbers, with red in the lowest byte: reading and writing their
 * text, finding them by name, and turning them into QColor and back. Reading a text also records
 * its form, and writing follows that form, so a decimal stays decimal. Numbers such as 0xFF000005
 * carry no colour of their own; they are looked up in a palette.
 */
#include "platform/colour_number.h"
#include "platform/forms/colour_qt.h"
#include <gtest/gtest.h>

TEST(Colour_Number, ReadsEveryTextForm)
{
    struct Case {
        const char* Text;
        uint32_t Number;
        Colour_Text_Form Form;
        const char* Written; // what the value writes back
    };
    // -16777201 and 4278190095 are the same 32 bits, 0xFF00000F, read as signed and unsigned; both
    // are written back signed. $ff comes back with eight digits, and 0x turns into $.
    const Case cases[] = {
        { "clRed", 0x0000FF, Colour_Text_Form::Name, "clRed" },
        { "CLRED", 0x0000FF, Colour_Text_Form::Name, "clRed" },
        { " clBlue ", 0xFF0000, Colour_Text_Form::Name, "clBlue" },
        { "clBtnFace", 0xFF00000F, Colour_Text_Form::Name, "clBtnFace" },
        { "clWindow", 0xFF000005, Colour_Text_Form::Name, "clWindow" },
        { "clSkyBlue", 0xF0CAA6, Colour_Text_Form::Name, "clSkyBlue" },
        { "clNone", 0x1FFFFFFF, Colour_Text_Form::Name, "clNone" },
        { "$00FF0000", 0xFF0000, Colour_Text_Form::Hex, "$00FF0000" },
        { "$ff", 0xFF, Colour_Text_Form::Hex, "$000000FF" },
        { "$FF00000F", 0xFF00000F, Colour_Text_Form::Hex, "$FF00000F" },
        { "0x00C0C0C0", 0xC0C0C0, Colour_Text_Form::Hex, "$00C0C0C0" },
        { "255", 0xFF, Colour_Text_Form::Decimal, "255" },
        { "16777215", 0xFFFFFF, Colour_Text_Form::Decimal, "16777215" },
        { "-16777201", 0xFF00000F, Colour_Text_Form::Decimal, "-16777201" },
        { "4278190095", 0xFF00000F, Colour_Text_Form::Decimal, "-16777201" },
        { "0", 0, Colour_Text_Form::Decimal, "0" },
    };
    for (const Case& c : cases) {
        const std::optional<Colour_Value> value = Colour_From_Text(c.Text);
        ASSERT_TRUE(value.has_value()) << c.Text;
        EXPECT_EQ(value->Number, c.Number) << c.Text;
        EXPECT_EQ(value->Form, c.Form) << c.Text;
        EXPECT_EQ(Colour_To_Text(*value), QString(c.Written)) << c.Text;
    }
}

TEST(Colour_Number, RejectsWhatIsNoColour)
{
    // Two entries sit just outside what 32 bits hold: 4294967296 is 2 to the power 32, and
    // -2147483649 is one below the smallest signed value.
    for (const char* text :
        { "", "clReddish", "red", "$", "$1FFFFFFFF", "0x", "12a", "4294967296", "-2147483649", "1.5", "--1", "$-1" })
        EXPECT_EQ(Colour_From_Text(text), std::nullopt) << text;
}

TEST(Colour_Number, NamesAndNumbers)
{
    // A bare number is written as its name if it has one, otherwise as hex; a Colour_Value's own
    // form comes first, so clRed asked for as Hex gives $000000FF.
    EXPECT_EQ(Colour_To_Text(clRed), QString("clRed"));
    EXPECT_EQ(Colour_To_Text(0x123456u), QString("$00123456"));
    EXPECT_EQ(Colour_Name_Of(0x123456u), QString());
    EXPECT_EQ(Colour_To_Text(Colour_Value { 0x123456u, Colour_Text_Form::Decimal }), QString("1193046"));
    EXPECT_EQ(Colour_To_Text(Colour_Value { clRed, Colour_Text_Form::Hex }), QString("$000000FF"));
    for (const char* name : { "clBlack", "clMaroon", "clGreen", "clOlive", "clNavy", "clPurple", "clTeal", "clGray",
             "clSilver", "clLime", "clYellow", "clFuchsia", "clAqua", "clWhite", "clMoneyGreen", "clCream", "clMedGray",
             "clBtnText", "clHighlight", "clInfoBk", "cl3DDkShadow", "clDefault", "clMenuBar", "clWindowText" }) {
        const std::optional<uint32_t> number = Colour_Of_Name(QString(name));
        ASSERT_TRUE(number.has_value()) << name;
        // The number has to lead back to the very name it came from.
        EXPECT_EQ(Colour_Name_Of(*number), QString(name));
    }
    EXPECT_EQ(Colour_Of_RGB(0x12, 0x34, 0x56), 0x563412u);
}

TEST(Colour_Number, ToAndFromQColor)
{
    EXPECT_EQ(Colour_To_QColor(clRed), QColor(255, 0, 0));
    EXPECT_EQ(Colour_To_QColor(0x563412), QColor(0x12, 0x34, 0x56));
    EXPECT_EQ(Colour_From_QColor(QColor(0x12, 0x34, 0x56)), 0x563412u);
    EXPECT_EQ(Colour_From_QColor(QColor(Qt::blue)), clBlue);
    EXPECT_EQ(Colour_To_QColor(clNone).alpha(), 0);
    EXPECT_FALSE(Colour_To_QColor(clDefault).isValid());

    QPalette palette;
    // Three different colours, so that a mixed-up role shows. Only the Active group is set, and
    // that is the one the lookup has to read.
    palette.setColor(QPalette::Active, QPalette::Base, QColor(1, 2, 3));
    palette.setColor(QPalette::Active, QPalette::Button, QColor(4, 5, 6));
    palette.setColor(QPalette::Active, QPalette::Highlight, QColor(7, 8, 9));
    EXPECT_EQ(Colour_To_QColor(clWindow, palette), QColor(1, 2, 3));
    EXPECT_EQ(Colour_To_QColor(clBtnFace, palette), QColor(4, 5, 6));
    EXPECT_EQ(Colour_To_QColor(clHighlight, palette), QColor(7, 8, 9));
}
