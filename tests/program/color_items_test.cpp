/*
 * Checks how a colour is picked for an item from two switches, colours on and skin on, and how the
 * colour tables are edited, reset, saved and loaded. Color_Items reads the switches from the
 * settings object it was built with, so a test can flip a switch in the fake and ask the same
 * object again. The file tests pass the tables through Key_File and compare the result with the
 * table that was saved or with the defaults.
 */
#include "fake_ui_settings.h"
#include "program/color_items.h"
#include <gtest/gtest.h>

namespace
{

// Red goes into the low byte, green into the next and blue into the third, so Rgb(0, 89, 128) is
// 0x00805900. Arguments must lie in 0 to 255, since nothing is masked and a larger value would
// spill into the next colour.
constexpr Color_Value Rgb(int r, int g, int b)
{
    return Color_Value(r | (g << 8) | (b << 16));
}

struct Color_Case {
    bool Colors_ON;
    bool Skin_On;
    int Item;
    Color_Value Expected; // Skin_Color stands for the skin's text colour
};

constexpr Color_Value Skin_Color = 0x00123456;

class Color_Item_Rule : public testing::TestWithParam<Color_Case>
{
};

TEST_P(Color_Item_Rule, PicksTheSchemeInUse)
{
    const Color_Case& c = GetParam();
    Fake_Ui_Settings settings;
    settings.Colors_ON_Value = c.Colors_ON;
    settings.Skin_On_Value = c.Skin_On;
    Color_Items colors(settings);
    colors.Set_Skin_Text_Color(Skin_Color);
    EXPECT_EQ(colors.Get_Color_Item(c.Item), c.Expected);
}

// With colours on, the skin has no say. With both off, the item's off colour answers; with only
// the skin on, its text colour replaces that, except for items such as 12 and 93 that keep their
// grey. Items 93 and 94 sit on either side of such a change. Indexes 104 and -1 lie outside the
// table and answer 0.
INSTANTIATE_TEST_SUITE_P(Table, Color_Item_Rule,
    testing::Values(Color_Case { true, true, 0, Rgb(0, 0, 255) }, Color_Case { true, true, 12, Rgb(0, 255, 0) },
        Color_Case { true, false, 6, Rgb(0, 89, 128) }, Color_Case { false, false, 0, 0 },
        Color_Case { false, false, 16, System_Color_Btn_Face }, Color_Case { false, true, 0, Skin_Color },
        Color_Case { false, true, 16, Skin_Color }, Color_Case { false, true, 12, Rgb(128, 128, 128) },
        Color_Case { false, true, 93, Rgb(128, 128, 128) }, Color_Case { false, true, 94, Skin_Color },
        Color_Case { true, true, 103, Rgb(192, 192, 192) }, Color_Case { false, false, 103, Rgb(255, 255, 255) },
        Color_Case { true, true, 104, 0 }, Color_Case { true, true, -1, 0 }));

TEST(Color_Items, ThirtyFiveItemsKeepTheirOffColourUnderTheSkin)
{
    int kept = 0;
    for (int i = 0; i < Color_Items::Item_Count; ++i)
        kept += Color_Items::Keeps_Off_Color_Under_Skin(i);
    EXPECT_EQ(kept, 35);
    EXPECT_EQ(Color_Items::Item_Name(0), QStringLiteral("Color_RPM"));
    EXPECT_EQ(Color_Items::Item_Name(103), QStringLiteral("Color_CFG_Level_Led_Off"));
}

TEST(Color_Items, FontColourFollowsTheSkinOnlyWithColoursOff)
{
    // Neither switch is set here, so the test relies on the fake starting with both on: turning
    // colours off is then enough to bring in the skin's colour.
    Fake_Ui_Settings settings;
    settings.Font_Color_Value = 0x000000FF;
    Color_Items colors(settings);
    colors.Set_Skin_Text_Color(Skin_Color);
    EXPECT_EQ(colors.Get_Font_Color(), 0x000000FFu);
    settings.Colors_ON_Value = false;
    EXPECT_EQ(colors.Get_Font_Color(), Skin_Color);
    EXPECT_TRUE(colors.Is_Skin_Colors_On());
    settings.Skin_On_Value = false;
    EXPECT_EQ(colors.Get_Font_Color(), 0x000000FFu);
}

TEST(Color_Items, DefaultsRestoreEditedTables)
{
    Fake_Ui_Settings settings;
    Color_Items colors(settings);
    // Item 52 is the first entry of Config_Mark_Colors, so the edit shows there at index 0.
    colors.Set_On_Color(52, 0x00010203);
    EXPECT_EQ(colors.Config_Mark_Colors()[0], 0x00010203u);
    colors.Set_Color_Defaults();
    EXPECT_EQ(colors.Config_Mark_Colors()[0], Rgb(255, 176, 176));
}

} // namespace

#include "config/key_file.h"
#include <QTemporaryDir>

namespace
{

TEST(Color_Keys, RoundTripThroughASettingsFile)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("ViretoGAS.ini"));
    Fake_Ui_Settings settings;
    Color_Items colors(settings);
    colors.Set_On_Color(5, Rgb(1, 2, 3));
    colors.Set_Off_Color(99, System_Color_Btn_Face);

    Key_File out;
    out.Key_File_Open(path);
    colors.Save_Color_Keys(out);
    ASSERT_TRUE(out.Key_File_Save(path));

    Key_File check;
    ASSERT_TRUE(check.Key_File_Load(path));
    ASSERT_TRUE(check.Key_File_Find("Color_RPM_ON"));
    EXPECT_EQ(check.Key_File_Value, QByteArray("clBlue"));
    ASSERT_TRUE(check.Key_File_Find("Color_RPM_OFF"));
    EXPECT_EQ(check.Key_File_Value, QByteArray("clBlack"));
    ASSERT_TRUE(check.Key_File_Find("Color_PressColl_ON"));
    // A colour written as a number has eight hex digits with blue before green before red:
    // $00805900 is Rgb(0, 89, 128).
    EXPECT_EQ(check.Key_File_Value, QByteArray("$00805900"));
    EXPECT_EQ(check.Key_File_Keys.size(), 2 * Color_Items::Item_Count);

    Color_Items loaded(settings);
    Key_File in;
    ASSERT_TRUE(in.Key_File_Load(path));
    loaded.Load_Color_Keys(in);
    for (int i = 0; i < Color_Items::Item_Count; ++i) {
        EXPECT_EQ(loaded.On_Color(i), colors.On_Color(i)) << i;
        EXPECT_EQ(loaded.Off_Color(i), colors.Off_Color(i)) << i;
    }
}

TEST(Color_Keys, OnlyTheKeysPresentAndReadableChangeTheTables)
{
    Key_File file;
    // The first key differs from Color_RPM_ON in letter case and is still found. The second has a
    // value that is no colour, so item 1 keeps its default, as does item 0's off colour, which has
    // no key here.
    file.Key_File_Parse("COLOR_RPM_ON                 clRed {}\r\n"
                        "Color_Voltage_ON             no colour {}\r\n");
    Fake_Ui_Settings settings;
    Color_Items colors(settings);
    colors.Load_Color_Keys(file);
    EXPECT_EQ(colors.On_Color(0), Rgb(255, 0, 0));
    EXPECT_EQ(colors.Off_Color(0), Color_Items::Default_Off_Color(0));
    EXPECT_EQ(colors.On_Color(1), Color_Items::Default_On_Color(1));
}

} // namespace
