/*
 * Exercises saving, loading and naming of a car file, its history copies, and the rule for
 * configuration changes that no controller has taken yet. A test builds a Car_File_Fixture, sets
 * its Config, Settings and Hooks, calls the Car_File object and then checks the bytes on disk, the
 * configuration fields or the hook counters. The hooks play the controller and the open page, so
 * their counters show which parts of a file a load really handed on. Round trips usually write
 * with one fixture and read with a second one, whose fields start from their own values. The
 * expected stamp 4660 and the time 07.03.2024 14:05 come from the fixture's random source and
 * clock, not from the machine.
 */
#include "car_file_fakes.h"
#include "config/config_history.h"
#include "config/config_members.h"
#include "config/option_lists.h"
#include "test_support.h"

#include <QDir>
#include <QDirIterator>
#include <QFileInfo>
#include <functional>
#include <gtest/gtest.h>
#include <map>
#include <random>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace
{

// A configuration that differs from the defaults in every kind of field.
void Fill_Known_Configuration(Configuration_Class& cfg)
{
    // These values and car_file_golden.cfg belong together: the golden test compares the saved
    // bytes with that fixture, so changing a value here means changing the file too. The 45 is
    // also expected by the test that gives up changes.
    cfg.PG_Temper = 45;
    cfg.PG_Preheating = false;
    cfg.GP_Buzzer = false;
    // A negative number, to show that the sign survives the round trip. It also lies outside the
    // editor's range, and the offline load-and-save test relies on finding exactly -35 in the
    // golden file.
    cfg.Inf_Coll_Press = -35;
    cfg.RPM_Source = QStringLiteral("1:3");
    // Option fields take their text from the option lists, because a load ignores a text that is
    // no entry of its list and a round trip would then leave the field at its old value.
    cfg.Inject_Type = Injector_Type_List()[9];
    cfg.Inject_Num = 8;
    cfg.Inject_Duty = 300;
    cfg.Liambda_Type = Lambda_Type_List()[2];
    // Has to follow the assignment of Liambda_Type, since it works on the type the configuration
    // holds at the time of the call.
    CFG_Apply_Lambda_Type(cfg);
    cfg.Level_Type = Level_Type_Name(3);
    cfg.Level_Low = false;
    cfg.Level3 = 700;
    cfg.RPM_Sensitiv = 320;
    cfg.Blow_Off_Mode_ON = true;
    // 0xD000 is 53248 and 0xA000 is 40960, both above 32767, so a corrector word handled as a
    // signed 16-bit number would come back negative and fail the comparison.
    cfg.Lambda_Corr_U = 0xD000;
    cfg.Lambda_Corr_H = 0xA000;
    cfg.Lambda_Corr_L = 0x2000;
    cfg.Car_Model = QStringLiteral("Astra");
    cfg.Car_Engine = QStringLiteral("1.6");
    cfg.Car_Jet = QStringLiteral("3");
    cfg.Date_Mounting = QStringLiteral("01.02.2024");
    cfg.User_Name = QStringLiteral("J\u00f6rg Meyer");
    cfg.User_Phone = QStringLiteral("+49 30 1234");
    cfg.User_Address = QStringLiteral("Lindenweg 3");
    cfg.User_eMail = QStringLiteral("jm@example.org");
    // The memo's line break is converted for storage, because a car file holds one key per line.
    // Load_Comments_To_Memo turns it back, which the golden test checks.
    cfg.Car_Comments = Store_Comments_From_Memo(QStringLiteral("first line\r\nsecond line"));
}

// Compares two configurations by walking the member table, so a member added to the table is
// covered without a change here. The key is printed on a mismatch, because the loop itself gives
// no hint which member differed.
void Expect_Same_Stored_Members(const Configuration_Class& a, const Configuration_Class& b)
{
    for (const Member_Descriptor& d : Member_Table()) {
        if (d.Group == Member_Group::Internal)
            continue;
        // Options and texts are compared as strings, the other kinds as integers; the accessor has
        // to suit the kind of member.
        if (d.Kind == Member_Kind::Option || d.Kind == Member_Kind::Text)
            EXPECT_EQ(Member_Text(a, d), Member_Text(b, d)) << d.Key;
        else
            EXPECT_EQ(Member_Int(a, d), Member_Int(b, d)) << d.Key;
    }
    // Compared directly, so that a difference in the scale shows even if the table walk does not
    // reach it.
    EXPECT_EQ(a.Lambda_Scale, b.Lambda_Scale);
}

} // namespace

// Saves a fully changed configuration, compares the file byte for byte with the stored golden
// file, then loads it into a fresh fixture and compares member by member. The first half pins the
// format, the second the reading.
TEST(Car_File, GoldenFileOfAKnownConfigurationAndReadBack)
{
    Car_File_Fixture f;
    Fill_Known_Configuration(f.Config);
    // The stamp is set before the save because the save writes the Car_ID and Date_Save the
    // configuration holds at that moment. The bounds asked of the random source, 1 to 0xFFFE,
    // leave out 0 and 0xFFFF, which the identity check treats as no identity.
    f.Car_File.CFG_Stamp_Save_Date_And_ID();
    EXPECT_EQ(f.Random.Low, 1);
    EXPECT_EQ(f.Random.High, 0xFFFE);
    EXPECT_EQ(f.Config.Car_ID, 4660);
    EXPECT_EQ(f.Config.Date_Save, QStringLiteral("07.03.2024"));

    const Car_File_Result result = f.Car_File.CFG_Save_File();
    ASSERT_TRUE(result.Ok()) << result.Detail.toStdString();
    EXPECT_TRUE(result.History_Copied);
    EXPECT_EQ(f.Hooks.Lambda_Packs, 1);
    const QByteArray written = f.Read(f.Path(QStringLiteral("AB123.cfg")));
    const QByteArray golden = f.Read(test_support::Fixture_Path(QStringLiteral("car_file_golden.cfg")));
    EXPECT_EQ(written, golden) << written.toStdString();

    // The second fixture starts without the changed values, so a key the load skipped shows up as
    // a difference. Its load path points into the first fixture's folder: a load takes the path as
    // given, wherever the file lies.
    Car_File_Fixture g;
    g.Car_File.CFG_Load_Path = f.Path(QStringLiteral("AB123.cfg"));
    ASSERT_TRUE(g.Car_File.CFG_Load_File().Ok());
    Configuration_Class expected = f.Config;
    expected.Program_Name = g.Config.Program_Name; // the identity was "Dunmar" with empty version in both
    Expect_Same_Stored_Members(g.Config, expected);
    EXPECT_EQ(Load_Comments_To_Memo(g.Config.Car_Comments), QStringLiteral("first line\r\nsecond line"));
    EXPECT_EQ(g.Hooks.Factor_Reads, 1);
    EXPECT_EQ(g.Hooks.Calibration_Reads, 1);
    EXPECT_EQ(g.Hooks.Configuration_Shows, 1);
}

// Saving over an existing file merges into it. The foreign key keeps its value and remark, though
// its name comes out in capitals; PG_Temper stays on its line while 99 becomes 30 and the remark
// is replaced. Keys the old file lacked follow in a fixed order of groups.
TEST(Car_File, NewFileReceivesTheGroupsInOrderAndAnOldFileKeepsItsLines)
{
    Car_File_Fixture f;
    f.Write(f.Path(QStringLiteral("AB123.cfg")), "Own_Key    1 {kept}\r\nPG_Temper  99 {old}\r\n");
    ASSERT_TRUE(f.Car_File.CFG_Save_File().Ok());
    const QByteArray text = f.Read(f.Path(QStringLiteral("AB123.cfg")));
    // Replaced in place, new keys appended.
    EXPECT_TRUE(
        text.startsWith("OWN_KEY                      1 {kept}\r\nPG_Temper                    30 {T:PG_Temper_Rem}"));
    // One key or more from the groups, in the order they must appear. PG_Temper is left out
    // because the old file already holds it at the top.
    const QList<QByteArray> order { "ACB_Inject_Factor1", "Program_Name", "GP_Buzzer", "Inf_Diff_Press", "RPM_Source",
        "Polarity_Pulse", "Inject_Type", "Liambda_Type", "Level_Type", "Car_ID", "Car_Model", "User_Name", "Date_Save",
        "RPM_Sensitiv", "Lambda_Corr_U", "Gas_Point_0" };
    qsizetype at = 0;
    for (const QByteArray& key : order) {
        // The line feed before and the blank after make this match a whole key at the start of a
        // line, not part of a longer key or a remark. A key that is absent gives -1, which fails
        // the comparison below as well.
        const qsizetype next = text.indexOf("\n" + key + ' ');
        EXPECT_GT(next, at) << key.toStdString();
        at = next;
    }
    EXPECT_TRUE(text.contains("PG_Preheating                True {T:PG_Preheating_Rem < 5}"));
}

// A value that cannot be read leaves the field alone, while a readable number outside the allowed
// word is brought into range. For PG_RPM, 99999999999999 does not fit an int and changes nothing,
// 65536 is readable but too big for 16 bits and becomes 8000, and 9000 fits and stays 9000.
// Cylinder counts and corrector words are refused instead of being limited.
TEST(Car_File, ReadingKeepsFieldsForForeignOptionTextsAndMalformedNumbers)
{
    // Check receives the configuration from before and after the read, so a case can demand
    // "unchanged" without repeating the default value.
    struct Case {
        const char* Line;
        std::function<void(const Configuration_Class& before, const Configuration_Class& after)> Check;
    };
    const std::vector<Case> cases {
        { "Inject_Type  VALTEK 1 OM", [](auto& b, auto& a) { EXPECT_EQ(a.Inject_Type, b.Inject_Type); } },
        { "Inject_Type  valtek 1 Om", [](auto& b, auto& a) { EXPECT_EQ(a.Inject_Type, b.Inject_Type); } },
        { "RPM_Source   1:9", [](auto& b, auto& a) { EXPECT_EQ(a.RPM_Source, b.RPM_Source); } },
        { "RPM_Source   1:2", [](auto&, auto& a) { EXPECT_EQ(a.RPM_Source, QStringLiteral("1:2")); } },
        { "Liambda_Type 0 - 5 v +", [](auto& b, auto& a) { EXPECT_EQ(a.Liambda_Type, b.Liambda_Type); } },
        { "Level_Type   NO SUCH SENSOR", [](auto& b, auto& a) { EXPECT_EQ(a.Level_Type, b.Level_Type); } },
        { "PG_RPM       12abc", [](auto& b, auto& a) { EXPECT_EQ(a.PG_RPM, b.PG_RPM); } },
        { "PG_RPM       ", [](auto& b, auto& a) { EXPECT_EQ(a.PG_RPM, b.PG_RPM); } },
        { "PG_RPM       99999999999999", [](auto& b, auto& a) { EXPECT_EQ(a.PG_RPM, b.PG_RPM); } },
        { "Check_Sensors yes", [](auto& b, auto& a) { EXPECT_EQ(a.Check_Sensors, b.Check_Sensors); } },
        { "Check_Sensors fAlSe", [](auto&, auto& a) { EXPECT_FALSE(a.Check_Sensors); } },
        // Outside the editor's range but in a controller's word: kept as read (the editor marks it).
        { "PG_RPM       100", [](auto&, auto& a) { EXPECT_EQ(a.PG_RPM, 100); } },
        { "PG_RPM       9000", [](auto&, auto& a) { EXPECT_EQ(a.PG_RPM, 9000); } },
        { "PG_RPM       1234", [](auto&, auto& a) { EXPECT_EQ(a.PG_RPM, 1234); } },
        { "Inf_Coll_Press -35", [](auto&, auto& a) { EXPECT_EQ(a.Inf_Coll_Press, -35); } },
        { "RPM_Sensitiv 1", [](auto&, auto& a) { EXPECT_EQ(a.RPM_Sensitiv, 1); } },
        { "Petrol_Filter 0", [](auto&, auto& a) { EXPECT_EQ(a.Petrol_Filter, 0); } },
        { "PG_Preheating_ms 0", [](auto&, auto& a) { EXPECT_EQ(a.PG_Preheating_ms, 0); } },
        // No controller holds these: brought into the editor's range.
        { "Inf_Coll_Press -2147483648", [](auto&, auto& a) { EXPECT_EQ(a.Inf_Coll_Press, -95); } },
        { "PG_RPM       65536", [](auto&, auto& a) { EXPECT_EQ(a.PG_RPM, 8000); } },
        { "Petrol_Filter -40000", [](auto&, auto& a) { EXPECT_EQ(a.Petrol_Filter, 100); } },
        { "Inject_Duty  -7", [](auto&, auto& a) { EXPECT_EQ(a.Inject_Duty, 0); } },
        { "Inject_Duty  2147483647", [](auto&, auto& a) { EXPECT_EQ(a.Inject_Duty, 0xFFFF); } },
        // Cylinders: only 4, 5, 6 and 8.
        { "Inject_Num   7", [](auto& b, auto& a) { EXPECT_EQ(a.Inject_Num, b.Inject_Num); } },
        { "Inject_Num   0", [](auto& b, auto& a) { EXPECT_EQ(a.Inject_Num, b.Inject_Num); } },
        { "Inject_Num   5", [](auto&, auto& a) { EXPECT_EQ(a.Inject_Num, 5); } },
        // Corrector words: a value outside 16 bits is refused.
        { "Lambda_Corr_U 65536", [](auto& b, auto& a) { EXPECT_EQ(a.Lambda_Corr_U, b.Lambda_Corr_U); } },
        { "Lambda_Corr_U -1", [](auto& b, auto& a) { EXPECT_EQ(a.Lambda_Corr_U, b.Lambda_Corr_U); } },
        { "Lambda_Corr_H 65535", [](auto&, auto& a) { EXPECT_EQ(a.Lambda_Corr_H, 65535); } },
    };
    for (const Case& c : cases) {
        Car_File_Fixture f;
        // A value other than zero, so that a refused corrector word, which leaves 0x5000 standing,
        // can be told from one that was reset to zero.
        f.Config.Lambda_Corr_U = 0x5000;
        const Configuration_Class before = f.Config;
        Key_File file;
        file.Key_File_Parse(QByteArray(c.Line) + "\r\n");
        // Works on parsed keys directly, so no file and none of the load's other checks stand
        // between the line and the field.
        f.Car_File.CFG_Read_Keys(file);
        SCOPED_TRACE(c.Line);
        c.Check(before, f.Config);
    }
}

// A count the program knows but the firmware cannot run is lowered to four: with Most_Cylinders at
// 4, the file's 6 becomes 4. This differs from an impossible count such as 7, which leaves the
// field as it was. 20480 is a valid corrector word, yet it becomes 0 because the connected
// controller has no corrector.
TEST(Car_File, CylinderCountAboveTheFirmwareBecomesFourAndCorrectorWordsNeedTheCorrector)
{
    Car_File_Fixture f;
    f.Hooks.Most_Cylinders = 4;
    f.Hooks.Lambda = false;
    // The controller's firmware has no corrector (offline a file's words are kept, see below).
    f.Hooks.Connected = true;
    Key_File file;
    file.Key_File_Parse("Inject_Num 6\r\nLambda_Corr_U 20480\r\n");
    f.Car_File.CFG_Read_Keys(file);
    EXPECT_EQ(f.Config.Inject_Num, 4);
    EXPECT_EQ(f.Config.Lambda_Corr_U, 0);

    // Without the corrector a save leaves the words out and does not touch the dialog.
    ASSERT_TRUE(f.Car_File.CFG_Save_File().Ok());
    EXPECT_FALSE(f.Read(f.Path(QStringLiteral("AB123.cfg"))).contains("Lambda_Corr"));
    EXPECT_EQ(f.Hooks.Lambda_Packs, 0);
}

// The file's identity counts just while no controller is connected; with one, neither the hook nor
// the work counters are touched. Offline, Work_Gas "x" gives 0 instead of keeping the earlier 5,
// Work_Petrol 20000000 is cut to 0xFFFFFF (16777215), and the absent program date reads as empty.
TEST(Car_File, IdentityKeysOnlyWithoutAController)
{
    const QByteArray text = "Program_Name  Vireto\r\nProgram_Version 2.35\r\nWork_Gas x\r\nWork_Petrol 20000000\r\n";
    for (bool connected : { false, true }) {
        Car_File_Fixture f;
        f.Hooks.Connected = connected;
        // Non-zero beforehand, so that both outcomes are visible: still 5 when connected, 0 when
        // the unreadable text was taken.
        f.Config.Work_Gas = 5;
        Key_File file;
        file.Key_File_Parse(text);
        f.Car_File.CFG_Read_Identity_Keys(file);
        if (connected) {
            EXPECT_EQ(f.Hooks.Identity_Reads, 0);
            EXPECT_EQ(f.Config.Work_Gas, 5);
        } else {
            EXPECT_EQ(f.Hooks.Identity_Reads, 1);
            EXPECT_EQ(f.Hooks.Version_Seen, QStringLiteral("2.35"));
            EXPECT_EQ(f.Config.Program_Date, QString());
            EXPECT_EQ(f.Config.Work_Gas, 0);
            EXPECT_EQ(f.Config.Work_Petrol, 0xFFFFFF);
        }
    }
}

// With Save_Load_Data set a load takes everything whatever page is open; without it the page
// decides. The configuration page takes configuration and identity, the calibration page identity
// and calibration, and another page neither. The factors are read in all four cases.
TEST(Car_File, PartialLoadsBySettingAndPage)
{
    struct Case {
        bool Save_Load_Data;
        Car_File_Page Page;
        bool Configuration;
        bool Identity;
        bool Calibration;
    };
    const Case cases[] = {
        { true, Car_File_Page::Other, true, true, true },
        { false, Car_File_Page::Configuration, true, true, false },
        { false, Car_File_Page::Calibration, false, true, true },
        { false, Car_File_Page::Other, false, false, false },
    };
    for (const Case& c : cases) {
        Car_File_Fixture f;
        // The file holds at least one key for each part under test: Program_Version for the
        // identity, PG_RPM and User_Name for the configuration, Gas_Point_0 for the calibration.
        f.Write(f.Path(QStringLiteral("X.cfg")),
            "Program_Version 2.35\r\nPG_RPM 1500\r\nUser_Name Ann\r\nGas_Point_0 1000\r\n");
        f.Settings.Save_Load_Data = c.Save_Load_Data;
        f.Hooks.Page = c.Page;
        ASSERT_TRUE(f.Load(QStringLiteral("X.cfg")).Ok());
        EXPECT_EQ(f.Hooks.Factor_Reads, 1);
        // Comparing two truth values checks both directions in one line: the value must arrive
        // when the part is due and must not arrive when it is not.
        EXPECT_EQ(f.Config.PG_RPM == 1500, c.Configuration);
        EXPECT_EQ(f.Config.User_Name == QStringLiteral("Ann"), c.Configuration);
        EXPECT_EQ(f.Hooks.Identity_Reads == 1, c.Identity);
        EXPECT_EQ(f.Hooks.Calibration_Reads == 1, c.Calibration);
    }
}

// The save follows the same setting and page as the load, with one addition: after
// Configuration_Received the file is written in full even with the setting off and a foreign page
// open. The factors are written in all five cases.
TEST(Car_File, PartialSavesBySettingAndPage)
{
    struct Case {
        bool Named;
        bool Save_Load_Data;
        Car_File_Page Page;
        bool Configuration;
        bool Calibration;
    };
    const Case cases[] = {
        { false, true, Car_File_Page::Other, true, true },
        { false, false, Car_File_Page::Configuration, true, false },
        { false, false, Car_File_Page::Calibration, false, true },
        { false, false, Car_File_Page::Other, false, false },
        { true, false, Car_File_Page::Other, true, true },
    };
    for (const Case& c : cases) {
        Car_File_Fixture f;
        f.Settings.Save_Load_Data = c.Save_Load_Data;
        f.Hooks.Page = c.Page;
        if (c.Named)
            f.Car_File.Configuration_Received();
        // Set after Configuration_Received, so the flag is certainly up when the save starts and
        // its state afterwards is the save's own doing.
        f.Car_File.Unsaved_Changes = true;
        ASSERT_TRUE(f.Car_File.CFG_Save_File().Ok());
        const QByteArray text = f.Read(f.Path(QStringLiteral("AB123.cfg")));
        EXPECT_TRUE(text.contains("ACB_Inject_Factor1"));
        EXPECT_EQ(text.contains("PG_Temper"), c.Configuration);
        EXPECT_EQ(text.contains("Gas_Point_0"), c.Calibration);
        // Writing every part is not enough to clear the flag: the first case saves configuration
        // and calibration and still leaves it set. Just the case with a received configuration
        // clears it.
        EXPECT_EQ(f.Car_File.Unsaved_Changes, !c.Named);
    }
}

// An absent file has its own result, apart from Failed. Factor_Reads serves as the probe because
// the factors are read in every partial load above, so a count of 0 means the load stopped before
// applying anything.
TEST(Car_File, MissingFileLoadsNothing)
{
    Car_File_Fixture f;
    EXPECT_EQ(f.Load(QStringLiteral("None.cfg")).Result, Car_File_Result::Not_Found);
    EXPECT_EQ(f.Hooks.Factor_Reads, 0);
}

// A name that is there but is no regular file is refused with the reason, where a missing one loads nothing.
TEST(Car_File, ANameThatIsNoRegularFileIsRefusedWithTheReason)
{
    Car_File_Fixture f;
    // Opening a pipe for reading normally blocks until somebody writes to it, so the kind of file
    // has to be found out before the open; otherwise this test would hang instead of failing.
    ASSERT_EQ(::mkfifo(QFile::encodeName(f.Path(QStringLiteral("PIPE.cfg"))).constData(), 0600), 0);
    // A link whose target does not exist. A plain existence check follows the link and calls it
    // missing, but the name is there, so the result has to be Failed with a reason and not
    // Not_Found.
    ASSERT_TRUE(QFile::link(f.Path(QStringLiteral("gone.cfg")), f.Path(QStringLiteral("LINK.cfg"))));
    ASSERT_TRUE(QDir(f.Cars()).mkdir(QStringLiteral("DIR.cfg")));
    for (const char* name : { "PIPE.cfg", "LINK.cfg", "DIR.cfg" }) {
        SCOPED_TRACE(name);
        const Car_File_Result result = f.Load(QLatin1String(name));
        EXPECT_EQ(result.Result, Car_File_Result::Failed);
        EXPECT_TRUE(result.Detail.contains(QLatin1String(name))) << result.Detail.toStdString();
        EXPECT_TRUE(result.Detail.contains(QStringLiteral("not a regular file"))) << result.Detail.toStdString();
        EXPECT_EQ(f.Hooks.Factor_Reads, 0);
    }
}

// The stamp needs both a firmware that keeps it and a real file name; "Default" and ".cfg" count
// as no name. When either is lacking, the old stamp is wiped to 0xFFFF and the save date stays
// empty.
TEST(Car_File, StampOnlyWithTheFirmwareAndANamedFile)
{
    struct Case {
        bool Keeps;
        const char* Name;
        bool Stamped;
    };
    const Case cases[] = {
        { true, "AB123.cfg", true },
        { false, "AB123.cfg", false },
        { true, "Default", false },
        { true, ".cfg", false },
    };
    for (const Case& c : cases) {
        Car_File_Fixture f;
        f.Hooks.Keeps_ID = c.Keeps;
        f.Settings.CFG_File_Name = c.Name;
        // An earlier stamp that is neither expected result, so a call that did nothing would be
        // noticed in every case.
        f.Config.Car_ID = 77;
        f.Car_File.CFG_Stamp_Save_Date_And_ID();
        EXPECT_EQ(f.Config.Car_ID, c.Stamped ? 4660 : 0xFFFF) << c.Name;
        EXPECT_EQ(f.Config.Date_Save.isEmpty(), !c.Stamped) << c.Name;
    }

    // Without the firmware's stamp the save writes no Car_ID line.
    Car_File_Fixture f;
    f.Hooks.Keeps_ID = false;
    f.Car_File.CFG_Stamp_Save_Date_And_ID();
    ASSERT_TRUE(f.Car_File.CFG_Save_File().Ok());
    EXPECT_FALSE(f.Read(f.Path(QStringLiteral("AB123.cfg"))).contains("Car_ID"));
}

// The real source must include both bounds and go past neither, since 0 and 0xFFFF would read as
// "no identity". The fixed seed makes the 20000 draws the same in each run.
TEST(Car_File, RealRandomStampStaysInsideTheStampRange)
{
    Mt_Random_Source random(1);
    for (int i = 0; i < 20000; ++i) {
        const int value = random.Next(1, 0xFFFE);
        ASSERT_GE(value, 1);
        ASSERT_LE(value, 0xFFFE);
    }
}

// Reads the client keys alone. A Car_ID of 70000 does not fit 16 bits and becomes 0xFFFF, the
// blanks around a name are dropped, and a key the text lacks (User_Phone) leaves its field as it
// was.
TEST(Car_File, ClientKeysAndStampReadBack)
{
    Car_File_Fixture f;
    f.Config.User_Phone = QStringLiteral("kept");
    Key_File file;
    // The two control characters are the stored form of a line break. The literal is split before
    // the b because b is a hexadecimal digit and would otherwise be read as part of the escape.
    file.Key_File_Parse("Car_ID 70000\r\nUser_Name  Ann Lee \r\nCar_Comments a\x1D\x1A"
                        "b\r\n");
    f.Car_File.CFG_Read_Client_Keys(file);
    EXPECT_EQ(f.Config.Car_ID, 0xFFFF);
    EXPECT_EQ(f.Config.User_Name, QStringLiteral("Ann Lee"));
    EXPECT_EQ(f.Config.User_Phone, QStringLiteral("kept"));
    EXPECT_EQ(Load_Comments_To_Memo(f.Config.Car_Comments), QStringLiteral("a\r\nb"));
}

// A line break inside a value would start a new line in the file, and "Car_ID 5" would then be
// read as a key. The save puts a blank for each of the two break characters, which is why the name
// comes back with two blanks in it.
TEST(Car_File, TextWithALineBreakCannotAddAKey)
{
    Car_File_Fixture f;
    f.Config.User_Name = QStringLiteral("Ann\r\nCar_ID 5");
    ASSERT_TRUE(f.Car_File.CFG_Save_File().Ok());
    Car_File_Fixture g;
    g.Car_File.CFG_Load_Path = f.Path(QStringLiteral("AB123.cfg"));
    ASSERT_TRUE(g.Car_File.CFG_Load_File().Ok());
    EXPECT_NE(g.Config.Car_ID, 5);
    EXPECT_EQ(g.Config.User_Name, QStringLiteral("Ann  Car_ID 5"));
}

// Four names that select no car file, among them one that would lead out of the car folder. The
// folder listing includes hidden entries, so a leftover temporary file would be noticed too.
TEST(Car_File, NoCarFileChosenSavesNothing)
{
    for (const char* name : { "Default", ".cfg", "", "../x.cfg" }) {
        Car_File_Fixture f;
        f.Settings.CFG_File_Name = name;
        const Car_File_Result result = f.Car_File.CFG_Save_File();
        EXPECT_EQ(result.Result, Car_File_Result::Not_Selected) << name;
        EXPECT_EQ(result.Message_Key, QStringLiteral("Error_CFG_file_not_select"));
        EXPECT_TRUE(QDir(f.Cars()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden).isEmpty());
    }
}

// When the chosen folder does not exist, the save goes to the Config folder and the setting is
// changed to it, so later calls use the place where the file really is.
TEST(Car_File, MissingFolderFallsBackToTheConfigFolder)
{
    Car_File_Fixture f;
    f.Settings.CFG_File_Path = QFile::encodeName(f.Dir.path() + QStringLiteral("/gone"));
    ASSERT_TRUE(f.Car_File.CFG_Save_File().Ok());
    const QString config = f.Dir.path() + QStringLiteral("/Config");
    EXPECT_TRUE(QFileInfo::exists(config + QStringLiteral("/AB123.cfg")));
    EXPECT_EQ(QFile::decodeName(f.Settings.CFG_File_Path), config);
}

// Names are matched without regard to letter case and the spelling on disk wins. On a
// case-sensitive file system an exact match would otherwise leave two files for one car.
TEST(Car_File, ExistingFileInOtherLetterCaseIsReplacedNotDoubled)
{
    Car_File_Fixture f;
    f.Write(f.Path(QStringLiteral("ab123.CFG")), "PG_RPM 700\r\n");
    ASSERT_TRUE(f.Car_File.CFG_Save_File().Ok());
    EXPECT_FALSE(QFileInfo::exists(f.Path(QStringLiteral("AB123.cfg"))));
    EXPECT_TRUE(f.Read(f.Path(QStringLiteral("ab123.CFG"))).contains("PG_Temper"));
}

// The save fails: the old file stays, the unsaved-changes flag stays set and no history copy is made.
static int Save_Into_Read_Only_Folder(Car_File_Fixture& f)
{
    // A save after a received configuration is the kind that clears Unsaved_Changes when it
    // succeeds. Without this call the flag would stay set anyway and would prove nothing about the
    // failure.
    f.Car_File.Configuration_Received();
    f.Car_File.Unsaved_Changes = true;
    const Car_File_Result result = f.Car_File.CFG_Save_File();
    // The outcome is returned as a number because this may run in a child process, where a failed
    // expectation would not reach the parent's test result. 1 means a wrong save result, 2 a lost
    // flag, 0 success; the child uses 3 when it cannot change its user.
    if (result.Result != Car_File_Result::Failed || result.Detail.isEmpty() || result.History_Copied)
        return 1;
    if (!f.Car_File.Unsaved_Changes)
        return 2;
    return 0;
}

TEST(Car_File, SaveIntoAReadOnlyFolderIsReportedAndLosesNothing)
{
    Car_File_Fixture f;
    const QByteArray old = "PG_RPM 700 {old}\r\n";
    f.Write(f.Path(QStringLiteral("AB123.cfg")), old);
    // Without write permission on the folder no file can be created or renamed in it, so the save
    // has no way to put a new file in place.
    QFile::setPermissions(f.Cars(),
        QFileDevice::ReadOwner | QFileDevice::ExeOwner | QFileDevice::ReadOther | QFileDevice::ExeOther
            | QFileDevice::ReadGroup | QFileDevice::ExeGroup);
    int outcome;
    if (geteuid() != 0) {
        outcome = Save_Into_Read_Only_Folder(f);
    } else {
        // An administrator writes anywhere: the save runs as an ordinary user in a child process.
        QFile::setPermissions(f.Dir.path(),
            QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner | QFileDevice::ReadOther
                | QFileDevice::ExeOther);
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            // The group is changed first: once the process has given up the administrator's user
            // id it may no longer change its group.
            if (setgid(65534) != 0 || setuid(65534) != 0)
                _exit(3);
            // _exit ends the child without running destructors or exit handlers, which would
            // otherwise act on the fixture and the test framework's state copied from the parent.
            _exit(Save_Into_Read_Only_Folder(f));
        }
        int status = 0;
        waitpid(child, &status, 0);
        // A child killed by a signal has no exit status, so this is checked before the status is
        // taken apart.
        ASSERT_TRUE(WIFEXITED(status));
        outcome = WEXITSTATUS(status);
    }
    EXPECT_EQ(outcome, 0);
    EXPECT_EQ(f.Read(f.Path(QStringLiteral("AB123.cfg"))), old);
    EXPECT_FALSE(QFileInfo::exists(f.Path(QStringLiteral("History"))));
    // Write permission is given back so that the folder's contents can be removed when the fixture
    // goes.
    QFile::setPermissions(f.Cars(), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
}

// A save whose history copy fails still counts as done: Ok stays true, History_Copied is false,
// and the reason goes both to the status hook and into the notice.
TEST(Car_File, FailedHistoryCopyIsReportedInTheStatusRing)
{
    Car_File_Fixture f;
    // A plain file under the folder's name makes creating the folder fail for an administrator
    // too, which taking away permissions would not.
    f.Write(f.Path(QStringLiteral("History")), "a file where the history folder belongs");
    const Car_File_Result result = f.Car_File.CFG_Save_File();
    EXPECT_TRUE(result.Ok());
    EXPECT_FALSE(result.History_Copied);
    ASSERT_EQ(f.Hooks.Statuses.size(), 1);
    EXPECT_TRUE(f.Hooks.Statuses[0].contains(QStringLiteral("History")));
    // The notice that goes to the message window: the file is saved, the copy is not, why and what to do.
    EXPECT_TRUE(result.Notice.startsWith(
        QStringLiteral("The car file was saved, but its copy in the history was not: ") + f.Hooks.Statuses[0]))
        << result.Notice.toStdString();
    EXPECT_TRUE(result.Notice.contains(f.Path(QStringLiteral("History")))) << result.Notice.toStdString();
}

// Feeds a load with overlong numbers, extreme integers, unclosed braces and binary bytes.
// Unreadable or impossible values keep the field (PG_RPM, Inject_Num, Inject_Type), readable ones
// are limited (Level1 to 1023, Sup_Lambda to 10), and Car_ID -1 becomes 0xFFFF.
TEST(Car_File, HostileFileLoadsSafely)
{
    Car_File_Fixture f;
    QByteArray hostile;
    hostile += "PG_RPM " + QByteArray(5000, '9') + "\r\n";
    hostile += "Inject_Num -2147483648\r\n";
    hostile += "Level1 2147483647\r\n";
    hostile += "Sup_Lambda -2147483648\r\n";
    hostile += "Car_ID -1\r\n";
    hostile += QByteArray(200000, '{') + "\r\n";
    hostile += "User_Name " + QByteArray(100000, '\xFF') + "\r\n";
    // The length is given because the zeros at the front would otherwise end the text at once. The
    // nine bytes are three zeros, two control bytes, a blank, two carriage returns and a line
    // feed.
    hostile += QByteArray("\0\0\0\x01\x02 \r\r\n", 9);
    hostile += "Inject_Type " + QByteArray(3000, 'A') + " {" + QByteArray(3000, '}') + "\r\n";
    f.Write(f.Path(QStringLiteral("H.cfg")), hostile);
    const Configuration_Class before = f.Config;
    ASSERT_TRUE(f.Load(QStringLiteral("H.cfg")).Ok());
    EXPECT_EQ(f.Config.PG_RPM, before.PG_RPM);
    EXPECT_EQ(f.Config.Inject_Num, before.Inject_Num);
    EXPECT_EQ(f.Config.Level1, 1023);
    EXPECT_EQ(f.Config.Sup_Lambda, 10);
    EXPECT_EQ(f.Config.Car_ID, 0xFFFF);
    EXPECT_EQ(f.Config.Inject_Type, before.Inject_Type);
    EXPECT_EQ(f.Config.User_Name.size(), 100000);

    // A file far larger than any car file is refused whole.
    f.Write(f.Path(QStringLiteral("Big.cfg")), QByteArray(Car_File_Size_Limit + 1, 'x'));
    const Car_File_Result big = f.Load(QStringLiteral("Big.cfg"));
    EXPECT_EQ(big.Result, Car_File_Result::Failed);
    // Still the one read from the first load: the oversized file was turned away before any part
    // of it was applied.
    EXPECT_EQ(f.Hooks.Factor_Reads, 1);
}

// The scratch file is written from nothing, so unlike a car file it keeps no foreign lines, and it
// is saved in full even though no car file is chosen. Its history lies under Temp, by month, with
// day, hour and minute as the name.
TEST(Car_File, TempFileIsNewAndCopiedUnderTemp)
{
    Car_File_Fixture f;
    f.Write(f.Path(QStringLiteral("Temp.cfg")), "Stale_Key 1\r\n");
    f.Settings.CFG_File_Name = "Default";
    const Car_File_Result result = f.Car_File.CFG_Save_Temp_File();
    ASSERT_TRUE(result.Ok());
    const QByteArray text = f.Read(f.Path(QStringLiteral("Temp.cfg")));
    // Searched in capitals because a save that keeps a foreign key writes its name that way.
    EXPECT_FALSE(text.contains("STALE_KEY"));
    EXPECT_TRUE(text.contains("PG_Temper"));
    EXPECT_TRUE(text.contains("Gas_Point_0"));
    EXPECT_TRUE(QFileInfo::exists(f.Path(QStringLiteral("History/Temp/2024.03/07_14.05.cfg"))));
}

// The proposal is the current file as spelled on disk, so AB123.cfg yields ab123.cfg. An empty
// name or a bare ".cfg" falls back to Temp.cfg, whereas "Default" and a name that is not in the
// folder propose nothing.
TEST(Car_File, LoadProposal)
{
    Car_File_Fixture f;
    f.Write(f.Path(QStringLiteral("Temp.cfg")), "");
    f.Write(f.Path(QStringLiteral("ab123.cfg")), "");
    struct Case {
        const char* Name;
        const char* Proposed;
    };
    const Case cases[] = { { "AB123.cfg", "ab123.cfg" }, { ".cfg", "Temp.cfg" }, { "", "Temp.cfg" }, { "Default", "" },
        { "None.cfg", "" } };
    for (const Case& c : cases) {
        f.Settings.CFG_File_Name = c.Name;
        EXPECT_EQ(f.Car_File.CFG_Load_Proposal(), QString::fromLatin1(c.Proposed)) << c.Name;
    }
}

// The state depends on whether the file exists and whether its name without the ending equals the
// controller's car name, ignoring letter case. Same car is green, an existing file of another car
// red, a file yet to be created blue, and without a name nothing is shown.
TEST(Car_File, CarFileState)
{
    Car_File_Fixture f;
    f.Write(f.Path(QStringLiteral("AB123.cfg")), "");
    struct Case {
        const char* Name;
        const char* Controller;
        bool Shown;
        const char* Key;
        Car_File_State::State_Colour Colour;
    };
    const Case cases[] = {
        { "AB123.cfg", "ab123", true, "Error_CurrentWrite", Car_File_State::Green },
        { "AB123.cfg", "X", true, "Error_ExistWrite", Car_File_State::Red },
        { "NEW.cfg", "X", true, "Error_NewWrite", Car_File_State::Blue },
        { ".cfg", "X", false, "", Car_File_State::None },
    };
    for (const Case& c : cases) {
        f.Settings.CFG_File_Name = c.Name;
        f.Config.Car_Name = QString::fromLatin1(c.Controller);
        const Car_File_State state = f.Car_File.CFG_Car_File_State();
        EXPECT_EQ(state.Shown, c.Shown) << c.Name;
        EXPECT_EQ(state.Text_Key, QString::fromLatin1(c.Key)) << c.Name;
        EXPECT_EQ(state.Colour, c.Colour) << c.Name;
    }
}

// The check reports a difference when the current file exists, is not Temp.cfg, and the given
// stamp is a real one that differs from Car_ID. 0 and 0xFFFF mean no stamp. Temp.cfg does exist
// here, so its name alone exempts it, while Other.cfg fails for not existing.
TEST(Car_File, IdentityCheckConditions)
{
    Car_File_Fixture f;
    f.Write(f.Path(QStringLiteral("AB123.cfg")), "");
    f.Write(f.Path(QStringLiteral("Temp.cfg")), "");
    f.Config.Car_ID = 100;
    EXPECT_TRUE(f.Car_File.CFG_Identity_Differs(200));
    EXPECT_FALSE(f.Car_File.CFG_Identity_Differs(100));
    EXPECT_FALSE(f.Car_File.CFG_Identity_Differs(0));
    EXPECT_FALSE(f.Car_File.CFG_Identity_Differs(0xFFFF));
    f.Settings.CFG_File_Name = "Temp.cfg";
    EXPECT_FALSE(f.Car_File.CFG_Identity_Differs(200));
    f.Settings.CFG_File_Name = "Other.cfg";
    EXPECT_FALSE(f.Car_File.CFG_Identity_Differs(200));
}

// The typed number is cut to eight characters in the caller's own text, so nine letters lose the
// last. A number that cannot be a file name stays as typed, but the file becomes "Default"; the
// flag tells whether anything was typed at all.
TEST(Car_File, CarNumberNamesTheFile)
{
    struct Case {
        QString Typed;
        QString Kept;
        QByteArray File;
        bool Flag;
    };
    const Case cases[] = {
        { QStringLiteral("AB123"), QStringLiteral("AB123"), "AB123.cfg", true },
        { QStringLiteral("ABCDEFGHI"), QStringLiteral("ABCDEFGH"), "ABCDEFGH.cfg", true },
        { QString(), QString(), ".cfg", false },
        { QStringLiteral("a/b"), QStringLiteral("a/b"), "Default", true },
        { QStringLiteral(".."), QStringLiteral(".."), "Default", true },
    };
    for (const Case& c : cases) {
        Car_File_Fixture f;
        QString text = c.Typed;
        f.Car_File.Car_Number_Changed(text);
        EXPECT_EQ(text, c.Kept);
        EXPECT_EQ(f.Settings.CFG_File_Name, c.File);
        EXPECT_EQ(f.Car_File.Car_Number_Flag, c.Flag);
    }
}

// The controller's name ends at the first 0 or 0xFF byte, or after eight characters. The text is
// kept as the car name even when it looks like a path, but then it names no file, so controller
// data cannot lead out of the car folder.
TEST(Car_File, ControllerCarNameBecomesAFileNameOnlyWhenPlain)
{
    struct Case {
        QByteArray Bytes;
        QString Car_Name;
        QByteArray File;
    };
    const Case cases[] = {
        { "AB123\0\0\0", QStringLiteral("AB123"), "AB123.cfg" },
        { "ABCDEFGH", QStringLiteral("ABCDEFGH"), "ABCDEFGH.cfg" }, // eight characters, unterminated
        { "ABCDEFGHIJ", QStringLiteral("ABCDEFGH"), "ABCDEFGH.cfg" },
        { "AB\xFF"
          "CD",
            QStringLiteral("AB"), "AB.cfg" },
        { "\xFF"
          "ABC",
            QString(), "" },
        { QByteArray("\0ABC", 4), QString(), "" },
        { "../x", QStringLiteral("../x"), "" },
        { "a/b", QStringLiteral("a/b"), "" },
        { "a\\b", QStringLiteral("a\\b"), "" },
        { "..", QStringLiteral(".."), "" },
    };
    for (const Case& c : cases) {
        Car_File_Fixture f;
        f.Write(f.Path(QStringLiteral("AB123.cfg")), "User_Name Ann\r\n");
        // Old owner data that must not be credited to the new car: it is replaced from the car's
        // file if there is one, and emptied when the named car has none.
        f.Config.User_Name = QStringLiteral("Old");
        f.Car_File.Car_File_From_Controller(c.Bytes);
        SCOPED_TRACE(c.Bytes.toStdString());
        EXPECT_EQ(f.Config.Car_Name, c.Car_Name);
        EXPECT_EQ(f.Settings.CFG_File_Name, c.File);
        if (c.File == "AB123.cfg") {
            EXPECT_EQ(f.Config.User_Name, QStringLiteral("Ann"));
        } else if (!c.Car_Name.isEmpty()) {
            EXPECT_EQ(f.Config.User_Name, QString());
        }
    }
}

// The start-up load finds the file in any letter case and reports by its return value whether
// there was one; "Default" gives false.
TEST(Car_File, StartUpReadsTheCurrentFile)
{
    Car_File_Fixture f;
    f.Write(f.Path(QStringLiteral("ab123.cfg")), "PG_RPM 1500\r\nUser_Name Ann\r\n");
    EXPECT_TRUE(f.Car_File.CFG_Load_Current_File());
    EXPECT_EQ(f.Config.PG_RPM, 1500);
    EXPECT_EQ(f.Config.User_Name, QStringLiteral("Ann"));
    f.Settings.CFG_File_Name = "Default";
    EXPECT_FALSE(f.Car_File.CFG_Load_Current_File());
}

// The car is taken from the folder above the month: History/AB123/2024.03 makes AB123.cfg in the
// car folder current. The load path still points at the copy, so its contents are loaded while the
// next save goes to the main file.
TEST(Car_File, TakingAHistoryCopyMakesTheMainFileCurrent)
{
    Car_File_Fixture f;
    const QString month = f.Cars() + QStringLiteral("/History/AB123/2024.03");
    f.Car_File.CFG_Take_File_Path(month, QStringLiteral("07_14.05.cfg"));
    EXPECT_EQ(f.Car_File.Car_Folder(), f.Cars());
    EXPECT_EQ(f.Car_File.Car_File_Name(), QStringLiteral("AB123.cfg"));
    EXPECT_EQ(f.Car_File.CFG_Load_Path, month + QStringLiteral("/07_14.05.cfg"));
}

// The call both answers whether a name has to be sent and puts it into the configuration, so
// asking twice gives true and then false. Callers therefore must act on the first answer.
TEST(Car_File, CarNameWriteAtATransmission)
{
    Car_File_Fixture f;
    f.Config.Car_Name = QStringLiteral("ab123");
    EXPECT_TRUE(f.Car_File.CFG_Car_Name_To_Write()); // letter case counts here
    EXPECT_EQ(f.Config.Car_Name, QStringLiteral("AB123"));
    EXPECT_FALSE(f.Car_File.CFG_Car_Name_To_Write());
    // No car file chosen: the controller's name is never blanked.
    f.Settings.CFG_File_Name = "Default";
    EXPECT_FALSE(f.Car_File.CFG_Car_Name_To_Write());
    EXPECT_EQ(f.Config.Car_Name, QStringLiteral("AB123"));
    f.Settings.CFG_File_Name = "AB123.cfg";
    f.Hooks.Keeps_ID = false;
    f.Config.Car_Name = QStringLiteral("X");
    EXPECT_FALSE(f.Car_File.CFG_Car_Name_To_Write());
    EXPECT_EQ(f.Config.Car_Name, QStringLiteral("X"));
}

// The copy kept before an installation check (or a firmware load) with no car file chosen lies in the history of
// the scratch file Temp.cfg: taken and loaded from there, it makes Temp.cfg current, and a transmission then
// writes no car name "Temp" over the controller's own, in any program and letter case. A copy of a chosen car file
// still names that car.
TEST(Car_File, TheScratchFilesHistoryCopyNamesNoCar)
{
    for (const Program_Variant variant :
        { Program_Variant::ViretoGAS, Program_Variant::Sorvik, Program_Variant::Zendar }) {
        SCOPED_TRACE(int(variant));
        for (const char* client : { "Temp", "TEMP", "AB123" }) {
            SCOPED_TRACE(client);
            Car_File_Fixture f(variant);
            // A name shorter than eight characters arrives padded with 0xFF. This sets the name
            // the controller holds, which Car_Name_Due compares with the current file's.
            f.Car_File.Car_File_From_Controller("OLD\xFF\xFF\xFF\xFF\xFF");
            f.Config.Car_Name = QStringLiteral("OLD");
            const QString month
                = f.Cars() + QStringLiteral("/History/") + QLatin1String(client) + QStringLiteral("/2026.12");
            f.Car_File.CFG_Take_File_Path(month, QStringLiteral("18_12.30_before_check.cfg"));
            ASSERT_EQ(f.Car_File.Car_File_Name(), QLatin1String(client) + QStringLiteral(".cfg"));
            const bool car = QLatin1String(client) == QLatin1String("AB123");
            EXPECT_EQ(f.Car_File.Car_Name_Due(), car ? QStringLiteral("AB123") : QString());
            EXPECT_EQ(f.Car_File.CFG_Car_Name_To_Write(), car);
            EXPECT_EQ(f.Config.Car_Name, car ? QStringLiteral("AB123") : QStringLiteral("OLD"));
        }
    }
}

// Sorvik's configuration holds the car number in the car name's place (a load sets it): the name due is decided by
// what the controller holds, as read and as written.
TEST(Car_File, SorvikDecidesTheCarNameByTheControllersOwn)
{
    Car_File_Fixture f(Program_Variant::Sorvik);
    f.Car_File.Car_File_From_Controller(QByteArray(8, char(0xFF))); // a controller without a name
    f.Settings.CFG_File_Name = "AB123.cfg";
    // Set after Car_File_From_Controller, which itself writes Car_Name. The configuration now
    // agrees with the file while the controller has no name, so a comparison with the
    // configuration would wrongly find nothing to send.
    f.Config.Car_Name = QStringLiteral("AB123"); // the loaded file's number
    EXPECT_EQ(f.Car_File.Controller_Car_Name(), QString());
    EXPECT_EQ(f.Car_File.Car_Name_Due(), QStringLiteral("AB123"));
    EXPECT_TRUE(f.Car_File.CFG_Car_Name_To_Write());
    EXPECT_EQ(f.Car_File.Controller_Car_Name(), QStringLiteral("AB123"));
    EXPECT_EQ(f.Car_File.Car_Name_Due(), QString()) << "written once";
    EXPECT_FALSE(f.Car_File.CFG_Car_Name_To_Write());
    // A controller that calls itself so already gets no name.
    f.Car_File.Car_File_From_Controller("CD456\xFF\xFF\xFF");
    f.Settings.CFG_File_Name = "CD456.cfg";
    EXPECT_EQ(f.Car_File.Car_Name_Due(), QString());
    f.Hooks.Keeps_ID = false;
    f.Settings.CFG_File_Name = "AB123.cfg";
    EXPECT_EQ(f.Car_File.Car_Name_Due(), QString()) << "firmware without a car name";
}

// The automatic save returns no result when it had nothing to do, which differs from a save that
// failed. It needs a received configuration and unsaved changes together; the three calls lack the
// first, then the second, then neither.
TEST(Car_File, SaveAfterATransmissionOnlyWithANamedFileAndChanges)
{
    Car_File_Fixture f;
    f.Car_File.Unsaved_Changes = true;
    EXPECT_FALSE(f.Car_File.CFG_Save_After_Transmission());
    f.Car_File.Configuration_Received();
    f.Car_File.Unsaved_Changes = false;
    EXPECT_FALSE(f.Car_File.CFG_Save_After_Transmission());
    f.Car_File.Unsaved_Changes = true;
    const auto result = f.Car_File.CFG_Save_After_Transmission();
    ASSERT_TRUE(result);
    EXPECT_TRUE(result->Ok());
    EXPECT_FALSE(f.Car_File.Unsaved_Changes);
    EXPECT_TRUE(QFileInfo::exists(f.Path(QStringLiteral("AB123.cfg"))));
}

// A text emptied since the last save must not come back from the old file. Sorvik's engine keeps a key on an empty
// write, so its text fields go out as one blank (key column 34 wide); ViretoGAS writes nothing (column 29).
TEST(Car_File, EmptiedTextFieldIsSavedEmptyAndReadsBackEmpty)
{
    // The expected line up to its remark: the ten letters of User_Phone are filled up to the key
    // column, 10 + 24 = 34 or 10 + 19 = 29. Sorvik then has its blank value and the separating
    // blank, ViretoGAS just the separating one.
    const struct {
        Program_Variant Variant;
        QByteArray Line_Start;
    } cases[] = {
        { Program_Variant::Sorvik, "User_Phone" + QByteArray(24, ' ') + "  {" },
        { Program_Variant::ViretoGAS, "User_Phone" + QByteArray(19, ' ') + " {" },
    };
    for (const auto& c : cases) {
        Car_File_Fixture f(c.Variant);
        f.Config.User_Phone = QStringLiteral("+49 30 1234");
        f.Config.Car_Model = QStringLiteral("Astra");
        f.Config.Inject_Duty = 300;
        ASSERT_TRUE(f.Car_File.CFG_Save_File().Ok());
        f.Config.User_Phone.clear();
        f.Config.Car_Model.clear();
        ASSERT_TRUE(f.Car_File.CFG_Save_File().Ok());

        const QByteArray text = f.Read(f.Path(QStringLiteral("AB123.cfg")));
        EXPECT_FALSE(text.contains("+49 30 1234")) << int(c.Variant);
        EXPECT_FALSE(text.contains("Astra")) << int(c.Variant);
        EXPECT_TRUE(text.contains("\r\n" + c.Line_Start) || text.startsWith(c.Line_Start)) << text.toStdString();

        Car_File_Fixture reader(c.Variant);
        // Stale texts beforehand prove that an empty value in the file really empties a text
        // field. For a number such as PG_RPM an empty value leaves the field alone.
        reader.Config.User_Phone = QStringLiteral("stale");
        reader.Config.Car_Model = QStringLiteral("stale");
        reader.Write(reader.Path(QStringLiteral("AB123.cfg")), text);
        ASSERT_TRUE(reader.Car_File.CFG_Load_Current_File());
        EXPECT_EQ(reader.Config.User_Phone, QString()) << int(c.Variant);
        EXPECT_EQ(reader.Config.Car_Model, QString()) << int(c.Variant);
        EXPECT_EQ(reader.Config.Inject_Duty, 300) << int(c.Variant);
    }
}

// Offline no firmware is known: a file loaded and saved under another name comes back byte for byte, its identity
// stamp, corrector words and a value outside its editor's range (Inf_Coll_Press -35) included.
TEST(Car_File, OfflineLoadAndSaveAsWriteTheGoldenFileBackAsRead)
{
    const QByteArray golden
        = test_support::Read_File(test_support::Fixture_Path(QStringLiteral("car_file_golden.cfg")));
    ASSERT_FALSE(golden.isEmpty());
    for (bool connected : { false, true }) {
        SCOPED_TRACE(connected ? "connected" : "offline");
        Car_File_Fixture f;
        f.Settings.Save_Load_Data = true;
        f.Hooks.Connected = connected;
        // All three capabilities are off in both rounds, so just the connection differs between
        // them.
        f.Hooks.Keeps_ID = false;
        f.Hooks.Lambda = false;
        f.Hooks.Power = false;
        f.Write(f.Path(QStringLiteral("AB123.cfg")), golden);
        f.Car_File.CFG_Load_Path = f.Path(QStringLiteral("AB123.cfg"));
        ASSERT_TRUE(f.Car_File.CFG_Load_File().Ok());
        EXPECT_EQ(f.Config.Inf_Coll_Press, -35);
        // A new name means there is no older file to merge with, so every line found in CD456.cfg
        // comes from what the load kept.
        f.Settings.CFG_File_Name = "CD456.cfg";
        ASSERT_TRUE(f.Car_File.CFG_Save_File().Ok());
        const QByteArray written = f.Read(f.Path(QStringLiteral("CD456.cfg")));
        if (!connected) {
            EXPECT_EQ(written, golden) << written.toStdString();
            continue;
        }
        // Connected to a controller that lacks the stamp and the words, a loaded file that was not transmitted
        // still keeps every line it held: what the load made of it for this controller is not written back.
        const auto values = [](const QByteArray& text) {
            // Reduces a file to its keys in capitals and trimmed values. Being a map it ignores
            // line order and layout, which may differ when connected, but a lost, added or changed
            // value still shows.
            Key_File file;
            file.Key_File_Parse(text);
            std::map<std::string, std::string> held;
            for (qsizetype i = 0; i < file.Key_File_Keys.size(); ++i)
                held[file.Key_File_Keys[i].toUpper().toStdString()] = file.Key_File_Values[i].trimmed().toStdString();
            return held;
        };
        EXPECT_EQ(values(written), values(golden));
        EXPECT_TRUE(written.contains("Inf_Coll_Press               -35 ")) << written.toStdString();
    }
}

// A file of a controller with the power input holds the power pair: offline it is read and written as that pair,
// never turned into the lambda pair; a lambda file stays a lambda file.
TEST(Car_File, OfflineTheSupportPairKeepsTheFilesVariant)
{
    struct Case {
        QByteArray Text;
        const char* Kept;
        const char* Absent;
    };
    const Case cases[] = {
        { "Supp_Power 1400\r\nInfl_Power 45\r\n", "Supp_Power                   1400 ", "Supp_Lambda" },
        { "Supp_Lambda 300\r\nInfl_Lambda 10\r\n", "Supp_Lambda                  300 ", "Supp_Power" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Kept);
        Car_File_Fixture f;
        f.Settings.Save_Load_Data = true;
        // The hook is set to the opposite of what the file holds, so the pair that is written can
        // come from the file alone and not from the assumed capability.
        f.Hooks.Power = !QByteArray(c.Kept).startsWith("Supp_Power");
        f.Write(f.Path(QStringLiteral("AB123.cfg")), c.Text);
        f.Car_File.CFG_Load_Path = f.Path(QStringLiteral("AB123.cfg"));
        ASSERT_TRUE(f.Car_File.CFG_Load_File().Ok());
        f.Settings.CFG_File_Name = "CD456.cfg";
        ASSERT_TRUE(f.Car_File.CFG_Save_File().Ok());
        const QByteArray written = f.Read(f.Path(QStringLiteral("CD456.cfg")));
        EXPECT_TRUE(written.contains(c.Kept)) << written.toStdString();
        EXPECT_FALSE(written.contains(c.Absent)) << written.toStdString();
    }
}

// A file without one key of a car file is refused with the reason and its name; nothing of it is read. A file
// with a single car-file key is a car file.
TEST(Car_File, AFileWithoutCarFileKeysIsRefused)
{
    // A fixed seed keeps the noise the same in each run, so it cannot by chance contain a car-file
    // key in one run and not in another.
    const unsigned seed = 81;
    std::mt19937 random(seed);
    QByteArray noise(100 * 1024, '\0');
    for (char& byte : noise)
        byte = char(random() & 0xFF);
    Car_File_Fixture f;
    f.Settings.Save_Load_Data = true;
    f.Config.PG_Temper = 44;
    const QString path = f.Path(QStringLiteral("NOISE.cfg"));
    // The second text is well formed, but its keys belong to no car file: parsing without trouble
    // is not enough for a file to be accepted.
    for (const QByteArray& text : { noise, QByteArray("Color_RPM 255 {}\r\nPort_Name COM1 {}\r\n") }) {
        f.Write(path, text);
        f.Car_File.CFG_Load_Path = path;
        const Car_File_Result result = f.Car_File.CFG_Load_File();
        EXPECT_EQ(result.Result, Car_File_Result::Failed) << "seed " << seed;
        EXPECT_EQ(result.Message_Key, QStringLiteral("Error_CFG_data_not_exist"));
        EXPECT_TRUE(result.Detail.contains(path)) << result.Detail.toStdString();
        EXPECT_EQ(f.Hooks.Factor_Reads, 0);
        EXPECT_EQ(f.Config.PG_Temper, 44);
    }
    // One known key is enough, and it is recognised in small letters.
    f.Write(path, "pg_temper 50 {}\r\n");
    EXPECT_TRUE(f.Car_File.CFG_Load_File().Ok());
    EXPECT_EQ(f.Config.PG_Temper, 50);
}

// Loading another car's file into a connected controller says when the cylinder counts differ.
TEST(Car_File, ACylinderCountOtherThanTheControllersIsSaid)
{
    struct Case {
        bool Connected;
        const char* Count;
        const char* Notice;
    };
    const Case cases[] = {
        { true, "8", "file: 8 cylinders, controller: 4" },
        { true, "4", "" },
        { false, "8", "" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.Count) + (c.Connected ? " connected" : " offline"));
        Car_File_Fixture f;
        f.Settings.Save_Load_Data = true;
        f.Hooks.Connected = c.Connected;
        // The count in the configuration before the load stands for the controller's. The load
        // replaces it, so the comparison has to use the earlier value. Offline there is no
        // controller to compare with and the notice stays empty.
        f.Config.Inject_Num = 4;
        f.Write(f.Path(QStringLiteral("AB123.cfg")), QByteArray("Inject_Num ") + c.Count + "\r\n");
        f.Car_File.CFG_Load_Path = f.Path(QStringLiteral("AB123.cfg"));
        const Car_File_Result result = f.Car_File.CFG_Load_File();
        ASSERT_TRUE(result.Ok());
        EXPECT_EQ(result.Notice.toStdString(), c.Notice);
    }
}

// A save over a car file that differs from its newest history copy first keeps the file as it was in the history;
// a file its newest copy already holds is not copied again.
TEST(Car_File, ASaveOverAFileChangedSinceItsLastCopyKeepsTheOldFile)
{
    Car_File_Fixture f;
    const QString file = f.Path(QStringLiteral("AB123.cfg"));
    const QString month = f.Cars() + QStringLiteral("/History/AB123/2024.03");
    ASSERT_TRUE(f.Car_File.CFG_Save_File().Ok());
    ASSERT_EQ(QDir(month).entryList(QDir::Files).size(), 1);

    // Saved again an hour later, the file unchanged: only the save's own copy is added.
    f.Hooks.Clock = f.Hooks.Clock.addSecs(3600);
    ASSERT_TRUE(f.Car_File.CFG_Save_File().Ok());
    ASSERT_EQ(QDir(month).entryList(QDir::Files).size(), 2);

    // Changed by someone else, then saved: the changed file is kept before it is replaced.
    const QByteArray foreign = "PG_Temper                    55 {edited elsewhere}\r\n";
    f.Write(file, foreign);
    f.Hooks.Clock = f.Hooks.Clock.addSecs(3600);
    ASSERT_TRUE(f.Car_File.CFG_Save_File().Ok());
    // The whole history of the car is searched by content, because neither the name nor the month
    // of the rescued copy is part of the rule. Exactly one match is wanted: kept, and kept once.
    QStringList kept;
    QDirIterator it(f.Cars() + QStringLiteral("/History/AB123"), QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext())
        if (f.Read(it.next()) == foreign)
            kept << it.filePath();
    EXPECT_EQ(kept.size(), 1) << kept.join(u' ').toStdString();
    EXPECT_NE(f.Read(file), foreign);
    EXPECT_TRUE(f.Hooks.Statuses.isEmpty()) << f.Hooks.Statuses.join(u' ').toStdString();
}

// A change that no controller took is held until something keeps it: a save of the configuration, a load or a
// received configuration (which replace it), or the end of a whole-configuration transmission. A transmission of
// something else (the map) keeps it held.
TEST(Car_File, AChangeNoControllerTookIsHeldUntilSomethingKeepsIt)
{
    struct Case {
        const char* Name;
        std::function<void(Car_File_Fixture&)> Then;
        bool Held;
    };
    const Case cases[] = {
        { "nothing", [](Car_File_Fixture&) {}, true },
        { "saved", [](Car_File_Fixture& f) { ASSERT_TRUE(f.Car_File.CFG_Save_File().Ok()); }, false },
        { "a save of the map part only",
            [](Car_File_Fixture& f) {
                // All three settings are needed for a partial save: a named file or Save_Load_Data
                // would write the configuration as well and so release the change.
                f.Settings.Save_Load_Data = false;
                f.Car_File.Car_File_Named = false;
                f.Hooks.Page = Car_File_Page::Calibration;
                ASSERT_TRUE(f.Car_File.CFG_Save_File().Ok());
            },
            true },
        { "loaded",
            [](Car_File_Fixture& f) {
                f.Write(f.Path(QStringLiteral("IN.cfg")), "PG_Temper                    44 {}\r\n");
                f.Car_File.CFG_Load_Path = f.Path(QStringLiteral("IN.cfg"));
                f.Settings.Save_Load_Data = true;
                ASSERT_TRUE(f.Car_File.CFG_Load_File().Ok());
            },
            false },
        { "received", [](Car_File_Fixture& f) { f.Car_File.Configuration_Received(); }, false },
        { "configuration transmitted",
            [](Car_File_Fixture& f) {
                // This call marks the running transmission as one of the whole configuration.
                // Without it Transmission_Ended leaves the change held, as the map case below
                // shows.
                f.Car_File.Configuration_Transmission_Started();
                f.Car_File.Transmission_Ended();
            },
            false },
        { "map transmitted", [](Car_File_Fixture& f) { f.Car_File.Transmission_Ended(); }, true },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        Car_File_Fixture f;
        EXPECT_FALSE(f.Car_File.Unsent_Edits());
        f.Config.PG_Temper += 5;
        f.Car_File.Mark_Unsent_Edit();
        EXPECT_TRUE(f.Car_File.Unsent_Edits());
        c.Then(f);
        EXPECT_EQ(f.Car_File.Unsent_Edits(), c.Held);
    }
}

// Changes the program makes itself (a controller's capabilities, the reduced model) are no fitter's edits, nested
// or not; a fitter's edit made before stays held, one made after counts again.
TEST(Car_File, TheProgramsOwnChangesAreNoUnsentEdits)
{
    Car_File_Fixture f;
    {
        // While a Program_Change exists for the car file, Mark_Unsent_Edit has no effect. The mark
        // made after the inner one has ended must still be ignored, so nesting has to be counted;
        // a plain flag reset by the inner object would let it through.
        const Car_File_Class::Program_Change outer(&f.Car_File);
        {
            const Car_File_Class::Program_Change inner(&f.Car_File);
            f.Car_File.Mark_Unsent_Edit();
        }
        f.Car_File.Mark_Unsent_Edit();
        EXPECT_FALSE(f.Car_File.Unsent_Edits());
    }
    // A null car file is accepted and suppresses nothing, although this object lives until the end
    // of the test.
    const Car_File_Class::Program_Change without_file(nullptr);
    f.Car_File.Mark_Unsent_Edit();
    EXPECT_TRUE(f.Car_File.Unsent_Edits());
    {
        // The suppression concerns new marks and does not drop one that is already held.
        const Car_File_Class::Program_Change change(&f.Car_File);
        f.Car_File.Mark_Unsent_Edit();
    }
    EXPECT_TRUE(f.Car_File.Unsent_Edits());
}

// Giving the changes up puts back the configuration last kept (here the one the program started with, then one
// saved), but for the car and owner texts typed since.
TEST(Car_File, GivingUpTheChangesPutsTheConfigurationBackButKeepsTheCarTexts)
{
    Car_File_Fixture f;
    Fill_Known_Configuration(f.Config);
    // Takes the present configuration as the one to go back to. Without it the values filled in
    // above would not be what a discard restores.
    f.Car_File.Configuration_Kept();
    f.Config.PG_Temper = 60;
    f.Car_File.Mark_Unsent_Edit();
    f.Car_File.Discard_Unsent_Edits();
    EXPECT_EQ(f.Config.PG_Temper, 45);
    f.Config.PG_Temper = 52;
    ASSERT_TRUE(f.Car_File.CFG_Save_File().Ok());
    // The save just made is now the state to return to, so PG_Temper has to come back as 52 and no
    // longer as 45.
    const Configuration_Class before = f.Config;
    f.Config.PG_Temper = 60;
    f.Config.Inject_Num = 6;
    f.Car_File.Mark_Unsent_Edit();
    // Edited again after the first mark: the discard has to go back to the saved 52, not to the 60
    // that stood there when the change was first marked.
    f.Config.PG_Temper = 50;
    f.Config.Car_Model = QStringLiteral("Vectra");
    f.Config.User_Name = QStringLiteral("Schmidt");
    f.Config.Car_Name = QStringLiteral("AB124");
    f.Car_File.Mark_Unsent_Edit();
    // Counted from here because the earlier discard has restored the grid as well.
    const int grid_restores = f.Hooks.Grid_Restores;
    f.Car_File.Discard_Unsent_Edits();
    EXPECT_FALSE(f.Car_File.Unsent_Edits());
    // The grid the other module holds goes back with the configuration.
    EXPECT_EQ(f.Hooks.Grid_Restores, grid_restores + 1);
    EXPECT_GE(f.Hooks.Grid_Keeps, 2);
    EXPECT_EQ(f.Config.PG_Temper, before.PG_Temper);
    EXPECT_EQ(f.Config.Inject_Num, before.Inject_Num);
    EXPECT_EQ(f.Config.Car_Model, QStringLiteral("Vectra"));
    EXPECT_EQ(f.Config.User_Name, QStringLiteral("Schmidt"));
    EXPECT_EQ(f.Config.Car_Name, QStringLiteral("AB124"));
    // Nothing held: giving up changes nothing.
    f.Config.PG_Temper = 70;
    // With no change held a discard does nothing, so a field altered without a mark keeps its 70.
    f.Car_File.Discard_Unsent_Edits();
    EXPECT_EQ(f.Config.PG_Temper, 70);
}

// Seeded walk over what a fitter does: whether a change waits for a save or a transmission, and what giving it up
// puts back, follow a model of the rule at every step (the seed is printed on failure).
TEST(Car_File, HeldChangesFollowTheRuleOverRandomWalks)
{
    const unsigned seed = test_support::Run_Seed("CAR_FILE_WALK_SEED", "car file walks");
    SCOPED_TRACE(testing::Message() << "seed " << seed);
    std::mt19937 random(seed);
    for (int walk = 0; walk < 20; ++walk) {
        Car_File_Fixture f;
        f.Settings.Save_Load_Data = true;
        f.Car_File.Configuration_Kept();
        // The model is two variables: the value a discard must bring back, and whether a change is
        // waiting. Each action updates them by the rule, and the end of each step compares held
        // with the real object.
        int kept = f.Config.PG_Temper;
        bool held = false;
        for (int step = 0; step < 40; ++step) {
            const int action = std::uniform_int_distribution<int>(0, 6)(random);
            const int value = std::uniform_int_distribution<int>(5, 110)(random);
            SCOPED_TRACE(testing::Message() << "walk " << walk << " step " << step << " action " << action);
            switch (action) {
            case 0: // an edit that did not go out
                f.Config.PG_Temper = value;
                f.Car_File.Mark_Unsent_Edit();
                held = true;
                break;
            case 1:
                ASSERT_TRUE(f.Car_File.CFG_Save_File().Ok());
                kept = f.Config.PG_Temper;
                held = false;
                break;
            case 2:
                f.Write(f.Path(QStringLiteral("IN.cfg")), "PG_Temper    " + QByteArray::number(value) + " {}\r\n");
                f.Car_File.CFG_Load_Path = f.Path(QStringLiteral("IN.cfg"));
                ASSERT_TRUE(f.Car_File.CFG_Load_File().Ok());
                ASSERT_EQ(f.Config.PG_Temper, value);
                kept = value;
                held = false;
                break;
            case 3: // the controller's configuration arrives
                f.Config.PG_Temper = value;
                // Comes after the new value is set, because this call takes the configuration as
                // it stands for the kept one.
                f.Car_File.Configuration_Received();
                kept = value;
                held = false;
                break;
            case 4:
                f.Car_File.Configuration_Transmission_Started();
                f.Car_File.Transmission_Ended();
                kept = f.Config.PG_Temper;
                held = false;
                break;
            case 5: // the map alone
                f.Car_File.Transmission_Ended();
                break;
            default:
                f.Car_File.Discard_Unsent_Edits();
                // Checked just while a change is held. Otherwise the field already equals kept,
                // since each action that clears held also brings the two together, and the
                // assignment below changes nothing.
                if (held) {
                    EXPECT_EQ(f.Config.PG_Temper, kept);
                }
                f.Config.PG_Temper = kept;
                held = false;
                break;
            }
            ASSERT_EQ(f.Car_File.Unsent_Edits(), held);
        }
    }
}
