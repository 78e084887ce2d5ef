/*
 * Checks how settings and program variants turn into the values that drive an automatic
 * calibration: reply counts, script tables, step programs and injector orders.
 * ACB_SCR_Create_Table builds the scripts from a variant's options, ACB_SCR_Apply copies one
 * script's values for a cylinder count into the settings, and the save functions write the
 * settings to a Key_File. The settings hold step times in milliseconds, the file holds them in
 * seconds. The tests share no state, so their order does not matter.
 */
#include "calibration/autocal_scripts.h"

#include "config/key_file.h"
#include "config/settings.h"

#include <gtest/gtest.h>

namespace
{

// The folder is one that should not exist, so the tests rest on the values they assign and not on
// a settings file of the machine.
Settings_Class Make_Settings()
{
    Settings_Environment environment;
    environment.Program_Folder = QStringLiteral("/nonexistent");
    return Settings_Class(environment);
}

} // namespace

TEST(Autocal_Scripts, StepCountsFromTheReplyPeriod)
{
    Settings_Class settings = Make_Settings();
    settings.ACB_Pause_Step = { 2000, 3000, 4000, 8000, 0, 0 };
    settings.ACB_Stabil_Step = { 2000, 3000, 4000, 8000, 0, 0 };
    settings.ADJ_Pause = 10000;
    settings.ADJ_Stabil_Time = 5000;

    // One reply takes Reply_Delay plus Delay_Compensation, here 50 + 10 = 60 ms, and a time
    // becomes whole replies by rounding down: 2000 / 60 gives 33, 500 / 60 gives 8 and 10000 / 60
    // gives 166.
    settings.Reply_Delay = 50;
    settings.Delay_Compensation = 10;
    ACB_Step_Counts counts = ACB_Compute_Step_Counts(settings);
    EXPECT_EQ(counts.Pause[0], 33);
    EXPECT_EQ(counts.Wait_Half, 8);
    EXPECT_EQ(counts.Wait_1s, 16);
    EXPECT_EQ(counts.Wait_2s, 33);
    EXPECT_EQ(counts.Pause[3], 133);
    EXPECT_EQ(counts.Pause[4], 3); // a step of 0 s still gets a few replies
    EXPECT_EQ(counts.ADJ_Pause, 166);
    EXPECT_EQ(counts.ADJ_Stabil, 83);

    // At 999 + 10 = 1009 ms for a reply, 2000 ms would be one reply and half a second none, so the
    // lower limit of 3 takes over.
    settings.Reply_Delay = 999;
    counts = ACB_Compute_Step_Counts(settings);
    for (const int count :
        { counts.Wait_Half, counts.Wait_1s, counts.Wait_2s, counts.Wait_2s_Support, counts.Pause[0], counts.Sample[2] })
        EXPECT_EQ(count, 3);
}

TEST(Autocal_Scripts, BuiltInTables)
{
    const auto table = ACB_SCR_Create_Table(Autocal_Options_For(Program_Variant::ViretoGAS));
    // ASSERT ends the test on a wrong size, because the indexing below would otherwise read past
    // the end of the table.
    ASSERT_EQ(table.size(), 4u);
    EXPECT_EQ(table[0].Name, "Progressive");
    EXPECT_EQ(table[1].Name, "Only OFFSET calibration");
    EXPECT_EQ(table[2].Name, "Fast calibration");
    EXPECT_EQ(table[3].Name, "High R.P.M. calibration");
    // A "+" closes a group, so this order has three steps, while "12345678" below is a single
    // group and so a single step.
    EXPECT_EQ(table[0].Order_For(6), "14+25+36");
    EXPECT_EQ(table[3].Order_For(8), "12345678");
    EXPECT_EQ(table[1].Compare[2], (std::array<int, 6> { 100, 100, 50, 50, 50, 50 }));
    EXPECT_EQ(table[2].Pause[1], (std::array<int, 6> { 2, 3, 4, 4, 8, 0 }));
    EXPECT_EQ(table[3].Stabilisation[0], (std::array<int, 6> { 10, 0, 0, 0, 0, 0 }));
    EXPECT_EQ(table[3].Compare[1], (std::array<int, 6> { 100, 0, 0, 0, 0, 0 }));

    const auto sorvik = ACB_SCR_Create_Table(Autocal_Options_For(Program_Variant::Sorvik));
    // In these two orders a group repeats the cylinders of the one before it and adds more: 15,
    // then 1256, then 123567. Such cumulative orders are why cleaning must know whether a digit
    // may recur in later groups.
    EXPECT_EQ(sorvik[0].Order_For(5), "1+12+123+1234+12345");
    EXPECT_EQ(sorvik[2].Order_For(8), "15+1256+123567+12345678");
    EXPECT_EQ(sorvik[3].Order_For(6), "142536");

    const auto zendar = ACB_SCR_Create_Table(Autocal_Options_For(Program_Variant::Zendar));
    ASSERT_EQ(zendar.size(), 5u);
    EXPECT_EQ(zendar[2].Name, "Fast calibration with bad lambda");
    // The offset script is at index 4 here but at index 1 for ViretoGAS, so an index identifies a
    // script only together with its variant.
    EXPECT_EQ(zendar[4].Name, "Only OFFSET calibration");
    EXPECT_EQ(zendar[3].Order_For(4), "1+2+3+4");
}

TEST(Autocal_Scripts, ProgramByName)
{
    const Autocal_Options vireto;
    const std::vector<int> fast = ACB_Script_Program("Fast calibration", vireto);
    EXPECT_EQ(fast.size(), 32u);
    EXPECT_EQ(fast[4], 17);
    // A name without a script of its own, the empty one included, falls back to the fast program.
    // The match is case-sensitive: "progressive" lands here, while "Progressive" has its own
    // program.
    for (const QByteArray name : { "ANOTHER", "Default", "", "progressive" })
        EXPECT_EQ(ACB_Script_Program(name, vireto), fast) << name.constData();
    EXPECT_EQ(ACB_Script_Program("Progressive", vireto)[8], 56);
    EXPECT_EQ(ACB_Script_Program("Only OFFSET calibration", vireto)[0], 54);
    EXPECT_EQ(ACB_Script_Program("High R.P.M. calibration", vireto).size(), 59u);

    const std::vector<int> zendar = ACB_Script_Program("Progressive", Autocal_Options_For(Program_Variant::Zendar));
    EXPECT_EQ(std::vector<int>(zendar.end() - 3, zendar.end()), (std::vector<int> { 0, 39, 99 }));
}

TEST(Autocal_Scripts, OrderFromTheSettingsFileIsMadeSafe)
{
    struct Case {
        const char* order;
        int cylinders;
        bool cumulative;
        const char* expected;
    };
    // A digit survives if the car has that cylinder and the digit is not used yet, either in the
    // whole order or, for cumulative orders, in its own group. A group left empty goes together
    // with its "+", so "12+2+3" becomes "12+3". A space is dropped without closing the group,
    // which turns "1 2" into "12".
    const Case cases[] = {
        { "1+2+3+4", 4, false, "1+2+3+4" },
        { "1+2+9+3", 4, false, "1+2+3" }, // a cylinder the car does not have
        { "++1++2+", 4, false, "1+2" }, // empty groups and stray "+"
        { "11+2", 4, false, "1+2" }, // a digit twice in a group
        { "12+2+3", 4, false, "12+3" }, // a digit twice in the order
        { "1+12+123", 4, true, "1+12+123" }, // cumulative orders repeat digits across groups
        { "1+12+1223", 4, true, "1+12+123" },
        { "1+2+3+4+5+6+7+8", 8, false, "1+2+3+4+5+6" }, // at most six groups
        { "abc", 6, false, "14+25+36" }, // nothing valid: the default order
        { "0", 8, false, "15+26+37+48" },
        { "", 3, false, "" }, // no default order for 3 cylinders
        { "1 2", 4, false, "12" },
    };
    for (const Case& c : cases)
        EXPECT_EQ(ACB_Clean_Order(c.order, c.cylinders, c.cumulative), QByteArray(c.expected)) << c.order;
    EXPECT_EQ(ACB_Order_Groups("14+25+36"), (QList<QByteArray> { "14", "25", "36" }));
}

TEST(Autocal_Scripts, ApplyCopiesTheCylinderCountsValues)
{
    const auto table = ACB_SCR_Create_Table({});
    Settings_Class settings = Make_Settings();
    ASSERT_TRUE(ACB_SCR_Apply(table[0], 8, settings));
    EXPECT_EQ(settings.ACB_Script, "15+26+37+48");
    EXPECT_EQ(settings.ACB_Pause_Step, (std::array<int, 6> { 2000, 4000, 8000, 8000, 8000, 8000 }));
    EXPECT_EQ(settings.ACB_Compar_Step, (std::array<int, 6> { 300, 200, 150, 150, 150, 150 }));

    ASSERT_TRUE(ACB_SCR_Apply(table[1], 5, settings));
    EXPECT_EQ(settings.ACB_Script, "1+2+3+4+5");
    // Five groups use five steps, so the sixth value stays 0.
    EXPECT_EQ(settings.ACB_Stabil_Step, (std::array<int, 6> { 2000, 2000, 2000, 2000, 10000, 0 }));

    // The copy is taken before the refused call. With no values for 3 cylinders, ACB_SCR_Apply
    // must return false and leave the settings as they were, not half changed.
    const Settings_Class before = settings;
    EXPECT_FALSE(ACB_SCR_Apply(table[0], 3, settings));
    EXPECT_EQ(settings.ACB_Script, before.ACB_Script);
    EXPECT_EQ(settings.ACB_Pause_Step, before.ACB_Pause_Step);
}

TEST(Autocal_Scripts, OnlyAnotherWritesOrderAndStepKeys)
{
    Settings_Class settings = Make_Settings();
    settings.ACB_Cylinders = 6;
    settings.ACB_Script = "14+25+36";
    settings.ACB_Lambda = false;
    settings.ACB_Pause_Step = { 2000, 4000, 0, 0, 0, 0 };
    settings.ACB_Stabil_Step = { 3000, 5000, 0, 0, 0, 0 };
    settings.ACB_Compar_Step = { 300, 200, 0, 0, 0, 0 };
    // The translator returns the key it is given, so the text in braces shows which remark was
    // looked up.
    const Language_Text text = [](const QString& key) { return key.toLatin1(); };

    settings.ACB_SCR_Type = "Progressive";
    Key_File file;
    file.Key_File_Parse("");
    ACB_Save_Settings(file, settings, text);
    // A built-in script writes just these four keys, since its order and steps come from the table
    // and the name is enough to find them again.
    EXPECT_EQ(file.Key_File_Text(),
        "ACB_Lambda                   False {ACB_Lambda_Rem}\r\n"
        "ACB_Default_CLB              True {ACB_Default_CLB_Rem}\r\n"
        "ACB_Animate                  True {ACB_Animate_Rem}\r\n"
        "ACB_SCR_Type                 Progressive {ACB_SCR_Type_Rem}\r\n");

    settings.ACB_SCR_Type = "ANOTHER";
    file.Key_File_Parse("");
    ACB_Save_Settings(file, settings, text);
    // Four general keys, one order key, and six steps for each of pause, stabilisation and
    // comparison. Steps with the value 0 are written too.
    EXPECT_EQ(file.Key_File_Keys.size(), 4 + 1 + 18);
    // The order key ends in the cylinder count. Step keys count from 1, so ACB_Pause_Step[1] =
    // 4000 ms becomes ACB_Pause_Step_2 with 4 s, while comparison values are written unscaled.
    EXPECT_TRUE(file.Key_File_Text().contains("ACB_Script_6                 14+25+36 {ACB_Script_Rem}\r\n"));
    EXPECT_TRUE(file.Key_File_Text().contains("ACB_Pause_Step_2             4 {ACB_Pause_S2_Rem}\r\n"));
    EXPECT_TRUE(file.Key_File_Text().contains("ACB_Stabil_Step_1            3 {ACB_Stabil_S1_Rem}\r\n"));
    EXPECT_TRUE(file.Key_File_Text().contains("ACB_Compar_Step_1            300 {ACB_Compar_S1_Rem}\r\n"));

    // What was written reads back unchanged.
    ASSERT_TRUE(file.Key_File_Read_Int("ACB_Stabil_Step_2"));
    // Key_File_Int holds the number from the read just above, so it must be used before the next
    // read: 5 s * 1000 = 5000 ms.
    EXPECT_EQ(file.Key_File_Int * 1000, settings.ACB_Stabil_Step[1]);

    // Parsing an empty text drops the keys written before. The exact two-line text expected below
    // depends on that.
    file.Key_File_Parse("");
    settings.ADJ_Pause = 7000;
    settings.ADJ_Stabil_Time = 12000;
    ADJ_Save_Settings(file, settings, text);
    EXPECT_EQ(file.Key_File_Text(),
        "ADJ_Pause                    7 {ADJ_Pause_Rem}\r\n"
        "ADJ_Stabil_Time              12 {ADJ_Stabil_Time_Rem}\r\n");
}
