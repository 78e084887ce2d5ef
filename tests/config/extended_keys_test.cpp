/*
 * Checks how the extended keys and the error entries of a car file are written and read back.
 * Configurations go to text through a Key_File and return through a second one, with the power
 * input deciding which names the lambda pair has in the file. The error entries go through a real
 * file in a temporary directory, saved repeatedly, because what an earlier save left there is the
 * point of that test.
 */
#include "config/config_members.h"
#include "config/configuration.h"
#include "config/extended_keys.h"
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace
{

// Stands in for the comment texts; the prefix shows that a comment in the output came through this
// callback.
QByteArray Text_Of(const QString& key)
{
    return "T:" + key.toLatin1();
}

Configuration_Class Defaults(bool power_input = false)
{
    Configuration_Class cfg;
    CFG_Set_Sensor_Defaults(cfg, Program_Variant::ViretoGAS);
    Default_Conditions conditions(Program_Variant::ViretoGAS);
    conditions.Power_Input = power_input;
    CFG_Set_Defaults(cfg, conditions);
    return cfg;
}

// Matches case and the trailing space, so entries read back as TOTAL are not counted.
int Count_Error_Lines(const QByteArray& text)
{
    return int(text.count("Total error "));
}

} // namespace

TEST(Extended_Keys_File, RoundTripThroughText)
{
    for (bool power : { false, true }) {
        Configuration_Class written = Defaults(power);
        // These values differ from the defaults, so the comparison cannot succeed on defaults
        // alone; -35 also proves that the sign survives.
        written.Infl_CollPress_S2 = -35;
        written.Blow_Off_Mode_ON = true;
        written.Supp_Lambda = 1500;
        written.Service_Time_Cnt = 4321;
        Key_File file;
        file.Key_File_Parse("");
        CFG_Write_Extended_Keys(file, written, Program_Variant::ViretoGAS, power, Text_Of);
        const QByteArray text = file.Key_File_Text();
        EXPECT_TRUE(text.contains(power ? "Supp_Power" : "Supp_Lambda"));
        EXPECT_TRUE(text.contains("{T:RPM_Sensitiv_Rem}"));
        EXPECT_TRUE(text.contains("{T:Enrichment_Petrol_ON}"));
        EXPECT_TRUE(text.contains("Blow_Off_Press_High          35 {}"));

        Key_File read;
        read.Key_File_Parse(text);
        Configuration_Class cfg;
        CFG_Read_Extended_Keys(read, cfg, Program_Variant::ViretoGAS, power);
        for (const QString& key : Extended_Write_Keys(Program_Variant::ViretoGAS, power)) {
            // The power flag must be the same as for writing, since it decides which key stands
            // for a member: Infl_Power, for one, belongs to Infl_Lambda.
            const Member_Descriptor* d = Extended_Member_For_Key(key, power);
            EXPECT_EQ(Member_Int(cfg, *d), Member_Int(written, *d)) << key.toStdString();
        }
    }
}

// A value that does not convert leaves its member; a number outside its editor's range that a controller's word
// holds is kept as read (the editor shows it marked); one no controller holds is brought into the range.
TEST(Extended_Keys_File, BadValuesLeaveMembersAndNumbersOutsideTheEditorAreKept)
{
    Key_File file;
    // -400 fits a signed 16-bit word and is kept. 70000 and -2147483648 do not fit, so they end at
    // the limits 250 and 1.
    file.Key_File_Parse("RPM_Filter 500 {}\r\nRPM_Sensitiv abc {}\r\nLPG_on maybe {}\r\nRPM_AutoFilter false {}\r\n"
                        "GP_RPM_Gas 1000 {}\r\nInfl_Power -400 {}\r\nInfl_CollPress_S0 -400 {}\r\n"
                        "Supp_CollPress 70000 {}\r\nSupp_TempGas -2147483648 {}\r\n");
    Configuration_Class cfg = Defaults();
    CFG_Read_Extended_Keys(file, cfg, Program_Variant::ViretoGAS, false);
    EXPECT_EQ(cfg.RPM_Filter, 500);
    EXPECT_EQ(cfg.RPM_Sensitiv, 250);
    EXPECT_TRUE(cfg.LPG_on);
    EXPECT_FALSE(cfg.RPM_AutoFilter);
    EXPECT_EQ(cfg.GP_RPM_Gas, 1000);
    EXPECT_EQ(cfg.Infl_CollPress_S0, -400);
    EXPECT_EQ(cfg.Supp_CollPress, 250);
    EXPECT_EQ(cfg.Supp_TempGas, 1);
    // Written with the power input, read without it: the power keys are ignored.
    EXPECT_EQ(cfg.Infl_Lambda, 0);
    CFG_Read_Extended_Keys(file, cfg, Program_Variant::ViretoGAS, true);
    EXPECT_EQ(cfg.Infl_Lambda, -400);
}

TEST(Extended_Keys_File, ErrorKeysSavedThreeTimesLeaveTheCurrentSet)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("Car.cfg"));
    struct Save {
        int Byte_1, Byte_2, Entries;
    };
    const Error_Capabilities caps { true, true };
    // The expected counts fall from 11 to 0, so an entry surviving from an earlier save would
    // show. They are not bit counts: 0x0A has two bits set but gives 3 entries, and 0x80 gives
    // none.
    for (const Save& save :
        { Save { 0x11, 0xFF, 11 }, Save { 0, 0x0A, 3 }, Save { 0, 0x01, 1 }, Save { 0x80, 0, 0 } }) {
        Key_File file;
        file.Key_File_Open(path);
        file.Key_File_Write("PG_Temper", "30", "T");
        CFG_Write_Error_Keys(file, save.Byte_1, save.Byte_2, caps, Text_Of);
        ASSERT_TRUE(file.Key_File_Save(path));

        Key_File check;
        ASSERT_TRUE(check.Key_File_Load(path));
        const QByteArray text = check.Key_File_Text();
        EXPECT_EQ(Count_Error_Lines(text), 0) << "entries read back as TOTAL";
        EXPECT_EQ(int(check.Key_File_Keys.count("TOTAL")), save.Entries) << text.toStdString();
        EXPECT_EQ(int(check.Key_File_Keys.count("PG_TEMPER")), 1);
        // Reads the bytes directly, because the loaded Key_File no longer shows the "Total error "
        // spelling that is on disk.
        QFile raw(path);
        ASSERT_TRUE(raw.open(QIODevice::ReadOnly));
        EXPECT_EQ(Count_Error_Lines(raw.readAll()), save.Entries);
    }
}
