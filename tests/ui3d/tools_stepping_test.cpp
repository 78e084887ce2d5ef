#include "config/settings.h"
#include "ui3d/config_window/tools_stepping.h"
#include <gtest/gtest.h>

namespace
{

Settings_Environment Nowhere()
{
    Settings_Environment environment;
    environment.Program_Folder = QStringLiteral("/nonexistent");
    return environment;
}

struct Tools_Stepping : testing::Test {
    Settings_Class Settings { Nowhere() };
    bool Date_OSC = false;
    Tools_Edit_Context Context { Settings, Date_OSC, false };
    Tools_Edit_Result Step(uint8_t id, int direction) { return Step_3D_CFG_Tools_Value(Context, id, direction); }
};

} // namespace

TEST_F(Tools_Stepping, ReplyDelayStepsByOneWithinOneAnd255)
{
    struct Case {
        int From, Direction, To;
        bool Changed;
    };
    const Case cases[] = {
        { 60, +1, 61, true },
        { 60, -1, 59, true },
        { 1, -1, 1, false },
        { 255, +1, 255, false },
        // A value from an older file beyond the range comes back into it.
        { 400, -1, 255, true },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.From);
        Settings.Reply_Delay = c.From;
        EXPECT_EQ(Step(8, c.Direction).Changed, c.Changed);
        EXPECT_EQ(Settings.Reply_Delay, c.To);
    }
}

TEST_F(Tools_Stepping, StepTableTimesMoveByWholeSecondsAndRangesByTen)
{
    struct Case {
        uint8_t Id;
        int From, Direction, To;
    };
    const Case cases[] = {
        { 51, 5500, +1, 6000 }, // pause 1: the half second goes
        { 51, 5500, -1, 4000 },
        { 52, 1000, -1, 1000 }, // stabilisation 1 at its minimum
        { 52, 1999, -1, 1000 },
        { 76, 120000, +1, 120000 }, // pause 6 at its maximum
        { 77, 119500, +1, 120000 },
        { 53, 100, +1, 110 }, // compare 1
        { 78, 10, -1, 10 }, // compare 6 at its minimum
        { 78, 1000, +1, 1000 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << int(c.Id) << " from " << c.From);
        const size_t step = static_cast<size_t>((c.Id - 51) / 5);
        int& field = (c.Id - 51) % 5 == 0 ? Settings.ACB_Pause_Step[step]
            : (c.Id - 51) % 5 == 1        ? Settings.ACB_Stabil_Step[step]
                                          : Settings.ACB_Compar_Step[step];
        field = c.From;
        Step(c.Id, c.Direction);
        EXPECT_EQ(field, c.To);
    }
    // The step caption and the order cell have no value to step.
    const auto before = Settings.ACB_Pause_Step;
    EXPECT_FALSE(Step(49, +1).Changed);
    EXPECT_FALSE(Step(50, +1).Changed);
    EXPECT_EQ(Settings.ACB_Pause_Step, before);
}

TEST_F(Tools_Stepping, CheckBoxesFollowTheArrowAndTheSearchStartsOnlyWithoutController)
{
    Settings.Search_Port = false;
    Tools_Edit_Result result = Step(6, +1);
    EXPECT_TRUE(Settings.Search_Port);
    EXPECT_TRUE(result.Start_Port_Search);
    // Already on: nothing changes, no second search.
    result = Step(6, +1);
    EXPECT_FALSE(result.Changed);
    EXPECT_FALSE(result.Start_Port_Search);
    Step(6, -1);
    EXPECT_FALSE(Settings.Search_Port);
    Context.Link_Connected = true;
    result = Set_3D_CFG_Tools_Check(Context, 6, true);
    EXPECT_TRUE(result.Changed);
    EXPECT_FALSE(result.Start_Port_Search);

    Settings.CheckPassword = false;
    EXPECT_TRUE(Step(19, +1).Changed);
    EXPECT_TRUE(Settings.CheckPassword);

    // The oscilloscope colours switch: the Indication window is coloured again even when it stays.
    result = Step(96, -1);
    EXPECT_FALSE(result.Changed);
    EXPECT_TRUE(result.Reapply_Indic_Colours);
    result = Set_3D_CFG_Tools_Check(Context, 96, true);
    EXPECT_TRUE(Date_OSC);
    EXPECT_TRUE(result.Reapply_Indic_Colours);
}

TEST(Tools_Typed_Digits, DigitsAppendBackspaceDropsDeleteGivesTheFactoryValue)
{
    struct Case {
        int Value, Key, Result;
    };
    const Case cases[] = {
        { 5, 1, 51 },
        { 51, 2, 512 }, // no maximum for typed values
        { 12, 2, 122 },
        { 7, Typed_Backspace, 1 }, // one digit left: the minimum
        { 122, Typed_Backspace, 12 },
        { 7, Typed_Delete, 5 },
        { 123456, 7, 123456 }, // a seventh digit is not taken
        { 7, 42, 0 },
    };
    for (const Case& c : cases)
        EXPECT_EQ(Type_3D_CFG_Digit(c.Value, c.Key, 1, 5), c.Result) << c.Value << " key " << c.Key;
}

TEST(Tools_Typed_Digits, StepTableCellsStoreSecondsAsMillisecondsAndOtherKeysChangeNothing)
{
    Settings_Class settings { Nowhere() };
    settings.ACB_Pause_Step[0] = 5000;
    ASSERT_TRUE(Type_3D_ACB_Step_Key(settings, 51, 1));
    ASSERT_TRUE(Type_3D_ACB_Step_Key(settings, 51, 2));
    EXPECT_EQ(settings.ACB_Pause_Step[0], 512000);
    settings.ACB_Stabil_Step[5] = 7000;
    Type_3D_ACB_Step_Key(settings, 77, Typed_Backspace);
    EXPECT_EQ(settings.ACB_Stabil_Step[5], 1000);
    Type_3D_ACB_Step_Key(settings, 77, Typed_Delete);
    EXPECT_EQ(settings.ACB_Stabil_Step[5], 5000);
    // Compare ranges are typed as stored: minimum 10, factory 100.
    settings.ACB_Compar_Step[2] = 4;
    Type_3D_ACB_Step_Key(settings, 63, Typed_Backspace);
    EXPECT_EQ(settings.ACB_Compar_Step[2], 10);
    Type_3D_ACB_Step_Key(settings, 63, Typed_Delete);
    EXPECT_EQ(settings.ACB_Compar_Step[2], 100);
    // An unknown key would give 0 and wipe the time: it is refused.
    EXPECT_FALSE(Type_3D_ACB_Step_Key(settings, 51, 42));
    EXPECT_EQ(settings.ACB_Pause_Step[0], 512000);
    EXPECT_FALSE(Type_3D_ACB_Step_Key(settings, 8, 1));
}

TEST(Tools_Password_Text, PasswordsKeepEightCharactersAndTheInformationSharesFortySix)
{
    Password_Entry entry;
    EXPECT_TRUE(Set_3D_CFG_Password_Text(entry, 12, QStringLiteral("123456789")));
    EXPECT_EQ(entry.Password, QStringLiteral("12345678"));
    EXPECT_TRUE(Set_3D_CFG_Password_Text(entry, 13, QStringLiteral("abc")));
    EXPECT_EQ(entry.Repeated, QStringLiteral("abc"));
    EXPECT_FALSE(Set_3D_CFG_Password_Text(entry, 13, QStringLiteral("abc")));

    // Name 20 and phone 20 leave 6 for the comments; a longer name then takes only what is left.
    EXPECT_TRUE(Set_3D_CFG_Password_Text(entry, 14, QString(20, u'n')));
    EXPECT_TRUE(Set_3D_CFG_Password_Text(entry, 15, QString(20, u'p')));
    EXPECT_TRUE(Set_3D_CFG_Password_Text(entry, 18, QStringLiteral("line one\r\nline two")));
    EXPECT_EQ(entry.Comments, QStringLiteral("line o"));
    EXPECT_TRUE(Set_3D_CFG_Password_Text(entry, 14, QString(30, u'm')));
    EXPECT_EQ(entry.Name, QString(20, u'm'));
    EXPECT_EQ(entry.Name.size() + entry.Phone.size() + entry.Comments.size(), 46);
    // Emptying a field gives its room back.
    EXPECT_TRUE(Set_3D_CFG_Password_Text(entry, 15, QString()));
    EXPECT_TRUE(Set_3D_CFG_Password_Text(entry, 18, QString(30, u'c')));
    EXPECT_EQ(entry.Comments.size(), 26);
    EXPECT_FALSE(Set_3D_CFG_Password_Text(entry, 11, QStringLiteral("x")));
}
