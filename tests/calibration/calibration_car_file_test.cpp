/*
 * Saves and loads car files through Car_File_Class and checks that map, injector factors and
 * firmware version survive the trip, then checks the bytes that carry them to the controller.
 * Program_Fixture stands for one running program with its own temporary folder, and the hooks tie
 * the car file to the map, the link state, the status ring and the view. Most tests save with one
 * fixture and load with another, whose differing state shows that a value came from the file. The
 * point layout has to be set before the default map is filled in, and single points are changed
 * after that.
 */
#include "calibration/calibration_car_file.h"
#include "config/settings.h"
#include "link/link_codec.h"
#include "link/live_state.h"
#include "link/request_builders.h"
#include "link/status_ring.h"
#include "link/temperature_table.h"
#include "platform/random_source.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace
{

// Returns 321 whatever range is asked for, so the car ID in a stamped file can be predicted.
class Fixed_Random : public Random_Source
{
public:
    int Next(int, int) override { return 321; }
};

// The ring needs a display and a timer to be built. These empty ones let the tests count its
// messages without a window or an event loop.
class Null_Display : public Status_Display
{
public:
    void Show_Status(const Status_Colour&, const QString&) override { }
    void Hide_Status() override { }
};
class Null_Timer : public Status_Timer
{
public:
    void Start_Status_Timer() override { }
    void Stop_Status_Timer() override { }
};

// Records what the hooks report to the user interface. Version starts at -1, which differs from 0,
// the value of an unknown firmware. Page can be changed by a test, since a load depends on the
// page that is open.
class Recording_View : public Car_File_View
{
public:
    Car_File_Page Page = Car_File_Page::Other;
    int Version = -1;
    int Shown = 0;
    int Drawn = 0;
    Car_File_Page Active_Page() const override { return Page; }
    void Firmware_Applied(int version) override { Version = version; }
    void Configuration_Shown() override { ++Shown; }
    void Map_Drawn() override { ++Drawn; }
};

// The order of the members matters: Ring takes Display and Timer, Hooks takes the data and
// settings objects, and Car_File takes Hooks and Random, all declared earlier. Dir comes before
// Settings because its path is used to build them. The hooks also get pointers to Ring, Live and
// View of the same object, so a fixture should not be copied or moved.
struct Program_Fixture {
    QTemporaryDir Dir;
    Configuration_Class Config;
    Settings_Class Settings;
    Link_State Link;
    Live_State Live;
    Calibration_Data Data;
    Null_Display Display;
    Null_Timer Timer;
    ViretoMSG_Class Ring { Display, Timer, Program_Variant::ViretoGAS };
    Recording_View View;
    Calibration_Car_File_Hooks Hooks { Data, Config, Settings, Link, Program_Variant::ViretoGAS };
    Fixed_Random Random;
    Car_File_Class Car_File { Config, Settings, Hooks, Random, Program_Variant::ViretoGAS };

    Program_Fixture()
        : Settings(Environment(Dir.path()))
    {
        CFG_Set_Sensor_Defaults(Config, Program_Variant::ViretoGAS);
        CFG_Set_Defaults(Config, Default_Conditions(Program_Variant::ViretoGAS));
        Settings.Code_Page = "1252";
        // Files go to the fixture's own temporary folder. A test that shares a file between two
        // programs points this path at the other fixture's folder.
        Settings.CFG_File_Path = QFile::encodeName(Dir.path());
        Settings.CFG_File_Name = "CAR1.cfg";
        Hooks.Ring = &Ring;
        Hooks.Live = &Live;
        Hooks.View = &View;
        // A fixed clock keeps save dates independent of the day the test runs.
        Hooks.Clock = [] { return QDateTime(QDate(2024, 3, 7), QTime(14, 5)); };
    }
    // Static, because the constructor calls it while the members are still being built.
    static Settings_Environment Environment(const QString& folder)
    {
        Settings_Environment environment;
        environment.Program_Folder = folder;
        return environment;
    }
};

// The program's start-up: the current car file, else the default map.
bool Start_Up(Program_Fixture& f)
{
    // CLB_Start_Up must come after the read, since it needs the result: when no file was read, it
    // falls back to the default map.
    const bool read = f.Car_File.CFG_Load_Current_File();
    f.Hooks.CLB_Start_Up(read);
    return read;
}

} // namespace

TEST(Calibration_Car_File, MapFactorsAndCorrectorTravelWithTheCarFile)
{
    Program_Fixture a;
    // The number and the text name the same version: 448 is 4.48, and 210 further down is 2.10.
    a.Link.Firmware_Version = 448; // nine points, corrector, car stamp
    a.Config.Program_Version = QStringLiteral("4.48");
    a.Config.Inject_Num = 6;
    a.Config.Lambda_Corr_U = 0x5000;
    a.Config.Lambda_Corr_H = 100;
    a.Config.Lambda_Corr_L = 400;
    // The default map is filled in first, because it would overwrite the single points set below.
    a.Data.Map.CLB_Set_Default_Map(Default_Map_Conditions_Of(a.Config, Program_Variant::ViretoGAS));
    a.Data.Map.CLB_Gas_Points[4] = 11111;
    a.Data.Map.CLB_MAP_Gas[2] = 300;
    a.Data.Factors.Set_Factor(6, 140);
    // The stamp has to precede the save, or the ID 321 that the second program expects would not
    // be in the file.
    a.Car_File.CFG_Stamp_Save_Date_And_ID();
    ASSERT_TRUE(a.Car_File.CFG_Save_File().Ok());

    Program_Fixture b;
    b.Car_File.CFG_Load_Path = a.Dir.path() + QStringLiteral("/CAR1.cfg");
    // The second program starts with six points, so the last point 8 found later must come from
    // the file and its firmware version.
    b.Data.Map.CLB_Set_Point_Layout(false);
    ASSERT_TRUE(b.Car_File.CFG_Load_File().Ok());
    EXPECT_EQ(b.Link.Firmware_Version, 448);
    EXPECT_EQ(b.View.Version, 448);
    EXPECT_EQ(b.Data.Map.CLB_Last_Point, 8);
    EXPECT_EQ(b.Data.Map.CLB_Gas_Points, a.Data.Map.CLB_Gas_Points);
    EXPECT_EQ(b.Data.Map.CLB_MAP_Gas[2], 300);
    EXPECT_EQ(b.Data.Factors.Factor(6), 140);
    EXPECT_EQ(b.Config.Lambda_Corr_H, 100);
    EXPECT_EQ(b.Config.Car_ID, 321);
    EXPECT_EQ(b.View.Shown, 1);
    EXPECT_EQ(b.View.Drawn, 1);

    // Saved again without touching the dialog: the words stay as read.
    ASSERT_TRUE(b.Car_File.CFG_Save_File().Ok());
    EXPECT_EQ(b.Config.Lambda_Corr_H, 100);
    EXPECT_EQ(b.Config.Lambda_Corr_L, 400);
}

TEST(Calibration_Car_File, CalibrationPageLoadReadsTheVersionThenTheMap)
{
    Program_Fixture a;
    a.Link.Firmware_Version = 210; // six points
    a.Data.Map.CLB_Set_Point_Layout(false);
    a.Data.Map.CLB_Set_Default_Map(Default_Map_Conditions_Of(a.Config, Program_Variant::ViretoGAS));
    a.Data.Map.CLB_Gas_Points[5] = 23456;
    a.Config.Program_Version = QStringLiteral("2.10");
    a.Config.PG_RPM = 1700;
    ASSERT_TRUE(a.Car_File.CFG_Save_File().Ok());

    Program_Fixture b;
    // With this setting off and the calibration page open, a load takes the version and the map
    // but leaves the general configuration alone. PG_RPM is 1700 in the file and must not arrive.
    b.Settings.Save_Load_Data = false;
    b.View.Page = Car_File_Page::Calibration;
    b.Car_File.CFG_Load_Path = a.Dir.path() + QStringLiteral("/CAR1.cfg");
    ASSERT_TRUE(b.Car_File.CFG_Load_File().Ok());
    // Points count from 0, so a last point of 5 means six points. The version has to be read
    // before the map, as it decides this layout.
    EXPECT_EQ(b.Data.Map.CLB_Last_Point, 5);
    EXPECT_EQ(b.Data.Map.CLB_Gas_Points[5], 23456);
    EXPECT_NE(b.Config.PG_RPM, 1700);
}

TEST(Calibration_Car_File, StartUpMapFromTheCurrentFileOrTheDefault)
{
    Program_Fixture a;
    a.Data.Map.CLB_Set_Point_Layout(false);
    a.Data.Map.CLB_Set_Default_Map(Default_Map_Conditions_Of(a.Config, Program_Variant::ViretoGAS));
    a.Data.Map.CLB_Gas_Points[2] = 7777;
    a.Config.Program_Version = QStringLiteral("2.10");
    a.Data.Factors.Set_Factor(1, 100);
    ASSERT_TRUE(a.Car_File.CFG_Save_File().Ok());

    Program_Fixture b;
    b.Settings.CFG_File_Path = QFile::encodeName(a.Dir.path());
    // A leftover factor from before the start-up. It must give way to the file's neutral 128 and
    // not survive as 99.
    b.Data.Factors.Set_Factor(2, 99);
    EXPECT_TRUE(Start_Up(b));
    EXPECT_EQ(b.Data.Map.CLB_Last_Point, 5);
    EXPECT_EQ(b.Data.Map.CLB_Gas_Points[2], 7777);
    EXPECT_EQ(b.Data.Factors.Factor(1), 100);
    EXPECT_EQ(b.Data.Factors.Factor(2), 128);

    Program_Fixture c;
    // The name "Default" stands for no car file. Start-up then reports false and sets up the
    // nine-point default map, although six points were set before.
    c.Settings.CFG_File_Name = "Default";
    c.Data.Map.CLB_Set_Point_Layout(false);
    EXPECT_FALSE(Start_Up(c));
    EXPECT_EQ(c.Data.Map.CLB_Last_Point, 8);
    EXPECT_EQ(c.Data.Map.CLB_Gas_Points[8], 25000);
}

TEST(Calibration_Car_File, FactorsReadAtStartUpGoBackUnchangedOverTheConfiguredCylinders)
{
    // No injector rows exist at start-up: the factors follow the configuration's cylinder count, so a save right
    // after the start-up load writes the file's own factors back, not 1.00.
    Program_Fixture a;
    a.Config.Inject_Num = 6;
    const std::array<int, 6> factors { 140, 120, 128, 135, 100, 150 };
    for (int n = 1; n <= 6; ++n)
        a.Data.Factors.Set_Factor(n, factors[size_t(n - 1)]);
    ASSERT_TRUE(a.Car_File.CFG_Save_File().Ok());
    const QString path = a.Dir.path() + QStringLiteral("/CAR1.cfg");

    Program_Fixture b;
    b.Settings.CFG_File_Path = QFile::encodeName(a.Dir.path());
    // The cylinder count is set before the start-up because it decides how many factors are read
    // and written.
    b.Config.Inject_Num = 6;
    ASSERT_TRUE(Start_Up(b));
    for (int n = 1; n <= 6; ++n)
        EXPECT_EQ(b.Data.Factors.Factor(n), factors[size_t(n - 1)]) << n;
    // This writes over the file of the first program, so reading the same path again shows what a
    // load and save made of it.
    ASSERT_TRUE(b.Car_File.CFG_Save_File().Ok());
    Key_File saved;
    ASSERT_TRUE(saved.Key_File_Load(path));
    for (int n = 1; n <= 6; ++n) {
        ASSERT_TRUE(saved.Key_File_Read_Int("ACB_Inject_Factor" + QByteArray::number(n))) << n;
        // Key_File_Int belongs to the read just above, which is why that read is asserted first.
        EXPECT_EQ(saved.Key_File_Int, factors[size_t(n - 1)]) << n;
    }
    // Six cylinders write six factors, so a seventh key would mean that the count was ignored.
    EXPECT_FALSE(saved.Key_File_Find("ACB_Inject_Factor7"));
}

TEST(Calibration_Car_File, WithoutAKnownFirmwareTheMapKeepsTheFilesOwnLayout)
{
    // Files written offline carry no version: a load and a save must give back every point they hold.
    for (const bool nine : { true, false }) {
        SCOPED_TRACE(nine ? "nine points" : "six points");
        Program_Fixture a;
        a.Data.Map.CLB_Set_Point_Layout(nine);
        a.Data.Map.CLB_Set_Default_Map(Default_Map_Conditions_Of(a.Config, Program_Variant::ViretoGAS));
        // The added amount grows with the index, 111 for point 1 up to 888 for point 8. The points
        // move away from the defaults, so a reset to the default map would be noticed, and rising
        // points stay in rising order. Point 0 is left alone.
        for (int i = 1; i <= a.Data.Map.CLB_Last_Point; ++i)
            a.Data.Map.CLB_Gas_Points[size_t(i)] += 111 * i;
        ASSERT_TRUE(a.Car_File.CFG_Save_File().Ok());
        const QString path = a.Dir.path() + QStringLiteral("/CAR1.cfg");

        // Loaded by a program that last saw the other layout.
        Program_Fixture b;
        b.Settings.CFG_File_Path = QFile::encodeName(a.Dir.path());
        // The opposite layout is set on purpose: a load that kept the program's own layout would
        // lose points of a nine-point file or add points to a six-point one.
        b.Data.Map.CLB_Set_Point_Layout(!nine);
        b.Car_File.CFG_Load_Path = path;
        ASSERT_TRUE(b.Car_File.CFG_Load_File().Ok());
        EXPECT_EQ(b.Link.Firmware_Version, 0);
        EXPECT_EQ(b.Data.Map.CLB_Last_Point, nine ? 8 : 5);
        EXPECT_EQ(b.Data.Map.CLB_Gas_Points, a.Data.Map.CLB_Gas_Points);
        EXPECT_EQ(b.Data.Map.CLB_Petrol_Points, a.Data.Map.CLB_Petrol_Points);
        ASSERT_TRUE(b.Car_File.CFG_Save_File().Ok());
        Key_File saved;
        ASSERT_TRUE(saved.Key_File_Load(path));
        // Gas_Point_8 exists in a nine-point file alone, so its presence shows which layout was
        // saved.
        EXPECT_EQ(saved.Key_File_Find("Gas_Point_8"), nine);
        if (nine) {
            ASSERT_TRUE(saved.Key_File_Read_Int("Gas_Point_8"));
            EXPECT_EQ(saved.Key_File_Int, a.Data.Map.CLB_Gas_Points[8]);
        }

        // The start-up reads it the same way.
        Program_Fixture c;
        c.Settings.CFG_File_Path = QFile::encodeName(a.Dir.path());
        c.Data.Map.CLB_Set_Point_Layout(!nine);
        ASSERT_TRUE(Start_Up(c));
        EXPECT_EQ(c.Data.Map.CLB_Gas_Points, a.Data.Map.CLB_Gas_Points);
    }
}

// A file whose diagram does not fit the map of its firmware: the start-up reads it as a Load does, shows the default
// map, says so, and a save with nothing changed gives back the file's own points.
TEST(Calibration_Car_File, StartUpAndLoadKeepTheFilesOwnDiagramWhenItDoesNotFit)
{
    // Version 4.50 calls for a full map, but the text holds just gas points 0 and 4 and no petrol
    // points, so no usable diagram can be made of it.
    const QByteArray text = "Program_Version              4.50 {}\r\nGas_Point_0                  3333 {}\r\n"
                            "Gas_Point_4                  9100 {}\r\nPG_Temper                    45 {}\r\n";
    for (const bool start_up : { true, false }) {
        SCOPED_TRACE(start_up ? "start-up" : "Load");
        Program_Fixture f;
        const QString path = f.Dir.path() + QStringLiteral("/CAR1.cfg");
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(text);
        file.close();
        QString notice;
        // The two ways report differently: start-up keeps its notice in Car_File and adds a
        // message to the ring, while a load returns the notice in its result.
        if (start_up) {
            ASSERT_TRUE(Start_Up(f));
            notice = f.Car_File.Start_Up_Notice;
            EXPECT_EQ(f.Ring.Count(), 1);
        } else {
            f.Car_File.CFG_Load_Path = path;
            const Car_File_Result loaded = f.Car_File.CFG_Load_File();
            ASSERT_TRUE(loaded.Ok());
            notice = loaded.Notice;
        }
        EXPECT_TRUE(notice.contains(QStringLiteral("default map"))) << notice.toStdString();
        // The reference map is built after the load from the same configuration, so both maps rest
        // on the same conditions, including those the file changed.
        Calibration_Map_Class default_map;
        default_map.CLB_Set_Default_Map(Default_Map_Conditions_Of(f.Config, Program_Variant::ViretoGAS));
        EXPECT_EQ(f.Data.Map.CLB_Gas_Points, default_map.CLB_Gas_Points); // the default map is what is shown
        // The map in memory is now the default one, so the save must take the points from what was
        // kept of the file. Otherwise 3333 and 9100 would be lost.
        ASSERT_TRUE(f.Car_File.CFG_Save_File().Ok());
        Key_File saved;
        ASSERT_TRUE(saved.Key_File_Load(path));
        ASSERT_TRUE(saved.Key_File_Read_Int("Gas_Point_0"));
        EXPECT_EQ(saved.Key_File_Int, 3333);
        ASSERT_TRUE(saved.Key_File_Read_Int("Gas_Point_4"));
        EXPECT_EQ(saved.Key_File_Int, 9100);
        // A petrol point the file never had must not be added from the default map.
        EXPECT_FALSE(saved.Key_File_Find("Petrol_Point_0"));
    }
}

TEST(Calibration_Car_File, FailedHistoryCopyGoesToTheStatusRing)
{
    Program_Fixture f;
    // A plain file takes the name of the history folder, so the folder cannot be created and the
    // copy fails. The save of the car file must still succeed, with the failure reported in the
    // ring.
    QFile blocker(f.Dir.path() + QStringLiteral("/History"));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    EXPECT_TRUE(f.Car_File.CFG_Save_File().Ok());
    EXPECT_EQ(f.Ring.Count(), 1);
}

TEST(Calibration_Car_File, WireValuesOfMapAndFactors)
{
    Program_Fixture f;
    f.Link.Firmware_Version = 448; // idle-point pair
    f.Link.Full_Set_Up = true; // an identified class-0x17 controller
    f.Link.Tx_Sent_Buffer[0] = Class_Scripted;
    f.Data.Map.CLB_Set_Default_Map(Default_Map_Conditions_Of(f.Config, Program_Variant::ViretoGAS));
    f.Data.Map.CLB_Idle_Point = 2;
    // The slopes are worked out again after the map and idle point are set, because request 'a'
    // sends a slope and not the points themselves.
    f.Data.Map.Calc_CLB_Slopes();
    f.Data.Factors.Set_Factor(1, 0x8A);
    f.Data.Factors.Set_Factor(2, 0x76);
    // The codec keeps a pointer to this link into the map and factors, so it is declared first and
    // outlives the codec.
    Calibration_Data_Link calibration(f.Data);
    Link_Controls controls;
    QTemporaryDir folder;
    Temperature_Table temperatures(folder.filePath(QStringLiteral("t.dat")));
    Link_Codec codec(f.Link, f.Live, f.Config, temperatures, controls, Program_Variant::ViretoGAS, &calibration);
    Request_Builder builder(codec);

    // Builds one request and returns its two value bytes, high byte first for 16-bit values: 0x16
    // and 0x30 are 22 * 256 + 48 = 5680. EXPECT is used because ASSERT needs a function without a
    // return value.
    auto parameters = [&](uint8_t code) {
        EXPECT_TRUE(builder.Build(code));
        return std::pair<int, int> { f.Link.Tx_Buffer[2], f.Link.Tx_Buffer[3] };
    };
    EXPECT_EQ(parameters('a'), (std::pair<int, int> { 0, 128 })); // slope 1.0 of point 0
    EXPECT_EQ(parameters('h'), (std::pair<int, int> { 0x16, 0x30 })); // gas of point 2: 5680
    EXPECT_EQ(parameters('i'), (std::pair<int, int> { 0x8F, 0xA0 })); // petrol 4000 = 0x0FA0 + the idle bit
    EXPECT_EQ(parameters('~'), (std::pair<int, int> { 0x61, 0xA8 })); // petrol of point 8: 25000
    // One request carries the factors of two cylinders, a byte for each: 0x8A = 138 for cylinder 1
    // and 0x76 = 118 for cylinder 2, with 128 as 1.00.
    EXPECT_EQ(parameters('s'), (std::pair<int, int> { 0x8A, 0x76 }));
    EXPECT_EQ(Injector_Factor_Code_Cylinders(0x7F), (std::pair<int, int> { 7, 8 }));
}
