#include "config/configuration.h"
#include "config/settings.h"
#include "link/block_decoders.h"
#include "link/status_ring.h"
#include "program/program_context.h"
#include "program/program_link_host.h"
#include "program/program_start_up.h"
#include "quiet_link_host.h"
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <type_traits>

// A program's windows must answer every call only they can answer.
static_assert(std::is_abstract_v<Program_Link_Host>);

namespace
{
struct Message {
    int Kind;
    QString Text;
    bool operator==(const Message&) const = default;
};

struct Recorded_Windows : Program_Windows_Services {
    void Show_Message(int kind, const QString& text_or_key, uint32_t) override
    {
        Messages.push_back({ kind, text_or_key });
    }
    void Enable_Main_Window(bool enabled) override { Main_Enabled.push_back(enabled); }
    bool Ask_Yes_No(const QString&) override { return false; }
    std::vector<Message> Messages;
    std::vector<bool> Main_Enabled;
};

// Windows that only record what the base asks of them.
class Recording_Host : public Quiet_Link_Host
{
public:
    using Quiet_Link_Host::Quiet_Link_Host;
    void Ask_Car_File_Save() override { Calls << QStringLiteral("ask save"); }
    void Ask_About_Edits_Over_Read(const Edits_Over_Read& read) override
    {
        Calls << QStringLiteral("ask edits over read%1")
                     .arg(read.Other_Controller ? QStringLiteral(" (other)") : QString());
    }
    void Show_Transmit_Progress(int progress, int maximum) override
    {
        Calls << QStringLiteral("progress %1/%2").arg(progress).arg(maximum);
    }
    void Hide_Transmit_Gauge() override { Calls << QStringLiteral("gauge hidden"); }
    void Show_Live_Data_Lost() override { Calls << QStringLiteral("live data lost"); }

    QStringList Calls;

protected:
    void Show_Capabilities(const Capability_Set_Up& set_up) override
    {
        // The windows see the configuration as it was before the set-up corrected it.
        Calls << QStringLiteral("capabilities %1 blow-off %2")
                     .arg(set_up.Full ? QStringLiteral("full") : QStringLiteral("reduced"))
                     .arg(Context.Configuration->Blow_Off_Mode_ON);
    }
    void Show_Capability_Configuration(const Capability_Set_Up&) override
    {
        Calls << QStringLiteral("configuration blow-off %1").arg(Context.Configuration->Blow_Off_Mode_ON);
    }
    void Show_RPM_Grid(bool in_use) override { Calls << QStringLiteral("grid %1").arg(in_use); }
    void Show_Controller_Name(const QString& name) override { Calls << QStringLiteral("name ") + name; }
    void Show_Configuration() override { Calls << QStringLiteral("configuration shown"); }
    void Start_Injection_Detection() override { Calls << QStringLiteral("detection result"); }
    void Injection_Detection_Timed_Out() override { Calls << QStringLiteral("detection timed out"); }
};

struct Host_Fixture : testing::Test {
    Host_Fixture()
    {
        Context.Configuration = std::make_unique<Configuration_Class>();
        CFG_Set_Defaults(*Context.Configuration, Default_Conditions(Program_Variant::ViretoGAS));
        Context.Windows = &Windows;
    }
    void Set_Values_Of_Late_Firmware()
    {
        Configuration_Class& cfg = *Context.Configuration;
        cfg.Service_Time_Speed = 7;
        cfg.Service_Time_Block = true;
        cfg.GP_Pressure_High_ON = true;
        cfg.Blow_Off_Mode_ON = true;
        cfg.Blow_Off_Full_Group_ON = true;
    }
    Program_Context Context { Program_Variant::Zendar };
    Recorded_Windows Windows;
    Recording_Host Host { Context, Program_Variant::Zendar };
};
} // namespace

TEST_F(Host_Fixture, FirmwareWithoutTheCapabilitiesClearsTheValuesItCannotHold)
{
    // 4.48 has the RPM grid but neither the service timer's mileage (from 4.53) nor blow-off (from 4.56).
    Set_Values_Of_Late_Firmware();
    Host.Apply_Capabilities(448, false);
    const Configuration_Class& cfg = *Context.Configuration;
    EXPECT_EQ(cfg.Service_Time_Speed, 0);
    EXPECT_FALSE(cfg.Service_Time_Block);
    EXPECT_FALSE(cfg.GP_Pressure_High_ON);
    EXPECT_FALSE(cfg.Blow_Off_Mode_ON);
    EXPECT_FALSE(cfg.Blow_Off_Full_Group_ON);
    EXPECT_EQ(Host.Calls, QStringList({ "capabilities full blow-off 1", "configuration blow-off 0", "grid 1" }));
    EXPECT_TRUE(Host.Set_Up().RPM_Grid);
}

TEST_F(Host_Fixture, FirmwareWithTheCapabilitiesKeepsTheValues)
{
    Set_Values_Of_Late_Firmware();
    Host.Apply_Capabilities(460, false);
    const Configuration_Class& cfg = *Context.Configuration;
    EXPECT_EQ(cfg.Service_Time_Speed, 7);
    EXPECT_TRUE(cfg.Service_Time_Block);
    EXPECT_TRUE(cfg.Blow_Off_Mode_ON);
    EXPECT_TRUE(cfg.Blow_Off_Full_Group_ON);
}

TEST_F(Host_Fixture, TheReducedSetUpLetsTheGridGo)
{
    Host.Apply_Capabilities(0, true);
    EXPECT_FALSE(Host.Set_Up().Full);
    ASSERT_FALSE(Host.Calls.isEmpty());
    EXPECT_EQ(Host.Calls.last(), "grid 0");
}

TEST_F(Host_Fixture, UnsuitableFirmwareDisablesTheMainWindowAndSaysSo)
{
    Host.Version_Check(true);
    EXPECT_EQ(Windows.Main_Enabled, std::vector<bool> { false });
    EXPECT_EQ(Windows.Messages, (std::vector<Message> { { 10, "Error_Version" } }));
    Host.Version_Check(false);
    EXPECT_EQ(Windows.Main_Enabled, (std::vector<bool> { false, true }));
    EXPECT_EQ(Windows.Messages.size(), 1u);
}

TEST_F(Host_Fixture, AGridFromACarFileGoesOnlyToFirmwareThatHasOne)
{
    Context.Calibration.Grid.RPM_Grid_In_Use = true;
    EXPECT_TRUE(Host.Grid_In_Use()); // not connected: the file's grid is kept
    Context.Link.Link_Connected = true;
    Context.Link.Firmware_Version = 443;
    EXPECT_FALSE(Host.Grid_In_Use());
    Context.Link.Firmware_Version = 444;
    EXPECT_TRUE(Host.Grid_In_Use());
}

TEST_F(Host_Fixture, WithoutALinkThePendingRequestWaitsInTheLinkState)
{
    Host.Set_Pending_Request(Request_Code::Read_Configuration, Request_Cause::Read);
    EXPECT_EQ(Context.Link.Pending_Request, 3);
}

// A window built without a link leaves its request in the link state; the gate holds there as on the link's queue.
TEST_F(Host_Fixture, WithoutALinkAWriteWithoutTheFittersCauseIsDroppedToo)
{
    struct Case {
        uint8_t Code;
        Request_Cause Cause;
        bool Kept;
    };
    const Case cases[] = {
        { 2, Request_Cause::Read, false }, { 6, Request_Cause::None, false }, { 70, Request_Cause::Read, false },
        { 2, Request_Cause::Transmit, true }, { 6, Request_Cause::Control, true }, { 3, Request_Cause::Read, true },
        { 7, Request_Cause::Run_Step, false }, // no run is on
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << int(c.Code) << " " << Request_Cause_Name(c.Cause));
        Context.Link.Pending_Request = 0;
        Host.Set_Pending_Request(Request_Code(c.Code), c.Cause);
        EXPECT_EQ(Context.Link.Pending_Request, c.Kept ? c.Code : 0);
        Context.Link.Pending_Request = 0;
        EXPECT_EQ(Context.Request_Exchange(Request_Code(c.Code), c.Cause), c.Kept);
        EXPECT_EQ(Context.Link.Pending_Request, c.Kept ? c.Code : 0);
    }
    EXPECT_FALSE(Context.Request_Exchange(Request_Code::None, Request_Cause::Transmit));
    // While a run is on its steps pass.
    Context.Link.Pending_Request = 0;
    Context.Run.ACB_Run = true;
    EXPECT_TRUE(Context.Request_Exchange(Request_Code::Petrol, Request_Cause::Run_Step));
    EXPECT_EQ(Context.Link.Pending_Request, 7);
    Context.Run.ACB_Run = false;
}

TEST_F(Host_Fixture, TheEndOfATransmissionHidesTheGauge)
{
    Host.Transmission_Ended();
    EXPECT_EQ(Host.Calls, QStringList { "gauge hidden" });
}

TEST_F(Host_Fixture, TheImmediateTransmissionIsReachableThroughTheContextWhileTheHostLives)
{
    EXPECT_EQ(Context.Transmit_Now, &Host.Transmit_Now());
    {
        Recording_Host second(Context, Program_Variant::Sorvik);
        EXPECT_EQ(Context.Transmit_Now, &second.Transmit_Now());
    }
    EXPECT_EQ(Context.Transmit_Now, nullptr);
}

TEST_F(Host_Fixture, EverySetUpOfAKnownFirmwareSetsTheMapLayout)
{
    Calibration_Map_Class& map = Context.Calibration.Map;
    const struct {
        int Version;
        bool Reduced;
        int Last_Point;
    } cases[] = {
        { 448, false, 8 }, // power input: 9 points
        { 410, false, 5 }, // no power input: 6 points
        { 280, true, 5 }, // class 0x35: the reduced set-up, 6 points whatever the version
        { 450, false, 8 },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Version);
        Host.Apply_Capabilities(c.Version, c.Reduced);
        EXPECT_EQ(map.CLB_Last_Point, c.Last_Point);
        EXPECT_EQ(Context.Link.Full_Set_Up, !c.Reduced);
    }
    // No firmware known: the map keeps its layout (a car file's nine points stay).
    Host.Apply_Capabilities(0, false);
    EXPECT_EQ(map.CLB_Last_Point, 8);
    EXPECT_FALSE(Context.Link.Full_Set_Up);
}

namespace
{
struct Quiet_Status : Status_Display, Status_Timer {
    void Show_Status(const Status_Colour&, const QString&) override { }
    void Hide_Status() override { }
    void Start_Status_Timer() override { }
    void Stop_Status_Timer() override { }
};

bool Write_File(const QString& path, const QByteArray& text)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(text) == text.size();
}

// The program's core started in a fresh folder whose settings name the car file (written first when text is
// given).
struct Started_Core {
    Started_Core(const QByteArray& car_file_name, const QByteArray& car_text = {}, Recorded_Windows* windows = nullptr)
    {
        Written = Write_File(Base.filePath(QStringLiteral("ViretoGAS.ini")),
            "CFG_File_Path  " + QFile::encodeName(Base.path()) + "\r\nCFG_File_Name  " + car_file_name + "\r\n");
        if (!car_text.isEmpty())
            Written = Written && Write_File(Car_Path(car_file_name), car_text);
        Context.Executable_Path = QStringLiteral("/opt/ViretoGAS");
        Context.Windows = windows;
        Program_Start_Up start_up(Program_Variant::ViretoGAS);
        start_up.Base_Folder = Base.path();
        start_up.Display = &Status;
        start_up.Timer = &Status;
        Start_Up_Program(Context, start_up);
    }
    QString Car_Path(const QByteArray& name) const { return Base.filePath(QString::fromLatin1(name)); }

    QTemporaryDir Base;
    Quiet_Status Status;
    Program_Context Context { Program_Variant::ViretoGAS };
    bool Written = false;
};
} // namespace

// After a full read the controller's identity stamp is held against the current car file's: a car file of
// another car is named.
TEST(Program_Link_Host_Identity, ErrorIDOnlyForTwoStampsThatDifferAndARealCarFile)
{
    const struct {
        const char* Name;
        const char* File_Name;
        int File_ID;
        int Controller_ID;
        bool Remove_File;
        bool Check;
        bool Error;
    } cases[] = {
        { "same stamp", "AB1.cfg", 1234, 1234, false, true, false },
        { "other stamp", "AB1.cfg", 1234, 999, false, true, true },
        { "no check asked for", "AB1.cfg", 1234, 999, false, false, false },
        { "file without stamp", "AB1.cfg", 0xFFFF, 999, false, true, false },
        { "controller without stamp", "AB1.cfg", 1234, 0, false, true, false },
        { "controller stamp 0xFFFF", "AB1.cfg", 1234, 0xFFFF, false, true, false },
        { "the backup before a firmware load", "Temp.cfg", 1234, 999, false, true, false },
        { "the file is gone", "AB1.cfg", 1234, 999, true, true, false },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        Recorded_Windows windows;
        Started_Core core(
            c.File_Name, "Program_Version 4.50\r\nCar_ID " + QByteArray::number(c.File_ID) + "\r\n", &windows);
        ASSERT_TRUE(core.Written);
        Program_Context& context = core.Context;
        const QString car = core.Car_Path(c.File_Name);
        ASSERT_EQ(context.Configuration->Car_ID, c.File_ID);
        if (c.Remove_File)
            QFile::remove(car);

        Recording_Host host(context, Program_Variant::ViretoGAS);
        context.Link.Controller_Car_ID = c.Controller_ID;
        Config_Block_Outcome outcome;
        outcome.Identity_Check = c.Check;
        host.Configuration_Received(outcome);
        const std::vector<Message> expected
            = c.Error ? std::vector<Message> { { 7, "Error_ID" } } : std::vector<Message> {};
        EXPECT_EQ(windows.Messages, expected);
        EXPECT_EQ(host.Calls.last(), "configuration shown");
    }
}

// The save after a write asks first only when it could overwrite the file of another car: the number was edited,
// the change went out at once and that file exists.
TEST(Program_Link_Host_Save_Question, OnlyForAnEditedNumberWithTransmitNowAndAnExistingFile)
{
    const struct {
        bool Edited;
        bool Transmit_Now;
        bool Exists;
        bool Ask;
    } cases[] = {
        { true, true, true, true },
        { false, true, true, false },
        { true, false, true, false },
        { true, true, false, false },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.Edited << c.Transmit_Now << c.Exists);
        Started_Core core("AB1.cfg", "Program_Version 4.50\r\n");
        ASSERT_TRUE(core.Written);
        Program_Context& context = core.Context;
        context.Car_File->Car_Name_Changed = c.Edited;
        context.Settings->Transmit_Now = c.Transmit_Now;
        if (!c.Exists)
            QFile::remove(core.Car_Path("AB1.cfg"));
        Recording_Host host(context, Program_Variant::ViretoGAS);
        EXPECT_EQ(host.Car_File_Save_Needs_Question(), c.Ask);
    }
}

TEST_F(Host_Fixture, MapTransmissionOnlyWhileConnected)
{
    Calibration_Map_Class& map = Context.Calibration.Map;
    map.CLB_Set_Default_Map({});
    map.CLB_Slopes[3] = 9.0; // a stale slope from a reply
    Host.CLB_Transmit();
    EXPECT_EQ(Context.Link.Pending_Request, 0);
    EXPECT_TRUE(Host.Calls.isEmpty());

    Context.Link.Link_Connected = true;
    Context.Link.Tx_Sent_Buffer[0] = 0x35;
    Host.CLB_Transmit();
    EXPECT_EQ(Context.Link.Pending_Request, 4);
    EXPECT_EQ(Host.Calls, QStringList { "progress 0/24" });
    EXPECT_DOUBLE_EQ(map.CLB_Slopes[3], (7520.0 - 5680.0) / 2000.0); // recomputed from the points

    // The scripted protocol shows no gauge of ours.
    Host.Calls.clear();
    Context.Link.Tx_Sent_Buffer[0] = 0x17;
    Host.CLB_Transmit();
    EXPECT_TRUE(Host.Calls.isEmpty());
}

// A map transmission writes the car number into a controller that keeps a car name and holds another one, ahead
// of the map: code 17 in place of 4 and 8 more steps on the gauge. No car number never blanks the name.
TEST(Program_Link_Host_Map_Transmission, CarNameFirstWhereTheControllerKeepsOneAndItDiffers)
{
    const struct {
        int Version;
        const char* File_Name;
        const char* Controller_Name;
        int Code;
        const char* Gauge;
        const char* Name_After;
    } cases[] = {
        { 450, "AB1.cfg", "OLD", 17, "progress 0/32", "AB1" },
        { 180, "AB1.cfg", "OLD", 17, "progress 0/32", "AB1" },
        { 220, "AB1.cfg", "ab1", 17, "progress 0/32", "AB1" }, // letter case counts
        { 450, "AB1.cfg", "AB1", 4, "progress 0/24", "AB1" },
        { 210, "AB1.cfg", "OLD", 4, "progress 0/24", "OLD" }, // this firmware keeps no name
        { 150, "AB1.cfg", "OLD", 4, "progress 0/24", "OLD" },
        { 450, "Default", "OLD", 4, "progress 0/24", "OLD" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.Version << " " << c.File_Name << " " << c.Controller_Name);
        Started_Core core(c.File_Name);
        ASSERT_TRUE(core.Written);
        Program_Context& context = core.Context;
        Recording_Host host(context, Program_Variant::ViretoGAS);
        context.Link.Link_Connected = true;
        context.Link.Firmware_Version = c.Version;
        context.Link.Tx_Sent_Buffer[0] = 0x35;
        context.Configuration->Car_Name = QString::fromLatin1(c.Controller_Name);
        host.CLB_Transmit();
        EXPECT_EQ(context.Link.Pending_Request, c.Code);
        EXPECT_EQ(host.Calls, QStringList { c.Gauge });
        EXPECT_EQ(context.Configuration->Car_Name, QString::fromLatin1(c.Name_After));
    }
}

// A controller other than the one identified before (after an unplug, at the same port or not) is told apart by its
// name and firmware: the fitter reads both, and the car file of the first is no longer taken for it. The same
// controller again is identified without a word.
TEST(Program_Link_Host_Identity, AnotherControllerIsToldApartAndLeavesTheCarFile)
{
    const struct {
        const char* Name;
        const char* Second_Name;
        int Second_Version;
        Program_Variant Variant;
        int Kind; // of the message, 0: none
    } cases[] = {
        { "the same controller again", "\"Dunmar 4\"", 448, Program_Variant::ViretoGAS, 0 },
        { "another firmware", "\"Dunmar 4\"", 450, Program_Variant::ViretoGAS, 4 },
        { "another model", "\"Dunmar 6\"", 448, Program_Variant::Zendar, 4 },
        { "another model in Sorvik", "\"Halvex 4\"", 448, Program_Variant::Sorvik, 13 },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        Recorded_Windows windows;
        Started_Core core("AB1.cfg", "Program_Version 4.48\r\nCar_ID 1234\r\nUser_Name Smith\r\n", &windows);
        ASSERT_TRUE(core.Written);
        Program_Context& context = core.Context;
        ASSERT_TRUE(context.Car_File->Car_File_Chosen());
        ASSERT_EQ(context.Configuration->User_Name, "Smith");
        Recording_Host host(context, c.Variant);
        Identification_Outcome outcome;
        outcome.Decoded = true;
        context.Link.Controller_Name = QStringLiteral("\"Dunmar 4\"");
        context.Link.Firmware_Version = 448;
        host.Identification_Decoded(outcome);
        ASSERT_TRUE(windows.Messages.empty()) << "the first controller is no other one";

        context.Link.Controller_Name = QString::fromLatin1(c.Second_Name);
        context.Link.Firmware_Version = c.Second_Version;
        host.Identification_Decoded(outcome);
        if (c.Kind == 0) {
            EXPECT_TRUE(windows.Messages.empty());
            EXPECT_TRUE(context.Car_File->Car_File_Chosen());
            EXPECT_EQ(context.Car_File->Car_Number(), "AB1");
            continue;
        }
        ASSERT_EQ(windows.Messages.size(), 1u);
        EXPECT_EQ(windows.Messages[0].Kind, c.Kind);
        const QString& text = windows.Messages[0].Text;
        EXPECT_TRUE(text.startsWith(context.Lang_Text(QStringLiteral("Error_Other_Controller")))) << text.toStdString();
        EXPECT_TRUE(text.contains(QStringLiteral("\"Dunmar 4\" 4.48 -> %1 %2.%3")
                                      .arg(QString::fromLatin1(c.Second_Name))
                                      .arg(c.Second_Version / 100)
                                      .arg(c.Second_Version % 100)))
            << text.toStdString();
        EXPECT_FALSE(context.Car_File->Car_File_Chosen()) << "the car file is left";
        EXPECT_FALSE(host.Car_File_Set());
        EXPECT_TRUE(context.Configuration->Car_Name.isEmpty());
        EXPECT_TRUE(context.Configuration->User_Name.isEmpty()) << "nothing of that car is saved for this one";
        EXPECT_EQ(host.Calls.last(), "configuration shown");
        // The file itself is untouched.
        QFile file(core.Car_Path("AB1.cfg"));
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        EXPECT_TRUE(file.readAll().contains("User_Name Smith"));
    }
}

// The link found the live values no longer current: they are all cleared, the averages with them, the error list
// is empty until the next reply lists its errors, and the windows are asked to blank their fields.
TEST_F(Host_Fixture, ClearedLiveDataLeavesNothingOfTheLastReply)
{
    Live_State& live = Context.Live;
    live.Valid = true;
    live.Engine_Speed = 797;
    live.Lambda_Input = 45;
    live.Error_Byte_1 = 1;
    live.Shown_Gas_Time.fill(3200);
    Host.Clear_Live_Data();
    EXPECT_FALSE(live.Valid);
    EXPECT_EQ(live.Engine_Speed, 0);
    EXPECT_EQ(live.Lambda_Input, 0);
    EXPECT_EQ(live.Error_Byte_1, 0);
    EXPECT_EQ(live.Shown_Gas_Time[0], 0);
    EXPECT_EQ(Host.Calls, QStringList { "live data lost" });
}
