// The request-sequence interpreter and the reply dispatcher on the request
// loop and the serial-port component, against the controller emulator on a
// pseudo-terminal.
#include "codec_fixture.h"
#include "controller_emulator/controller_emulator.h"
#include "controller_emulator/controller_protocol.h"
#include "link/chain_dispatcher.h"
#include "link/current_data_reactions.h"
#include "link/link_script.h"
#include "link/link_session.h"
#include "link/password_lock.h"
#include "link/request_loop.h"
#include "link/serial_link.h"
#include "link/status_ring.h"
#include "link/wire_conversions.h"
#include "loop_fakes.h"
#include "quiet_status_fakes.h"
#include "script_bench.h"
#include "test_support.h"
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <memory>

using emulator::Controller_Emulator;
using emulator::Controller_State;
using emulator::Fault;
using emulator::Protocol_Class;

namespace
{

// A failed open is recorded with EXPECT and does not stop the test, so the caller still gets an
// emulator; the test then also fails where it asserts the connection. State() can be changed after
// this call, as long as it happens before the program connects and reads it.
std::unique_ptr<Controller_Emulator> Make_Controller(int version, Protocol_Class protocol = Protocol_Class::Scripted)
{
    auto controller = std::make_unique<Controller_Emulator>(
        Controller_State::Defaults(QStringLiteral("Dunmar"), version, protocol));
    QString error;
    EXPECT_TRUE(controller->Open(&error)) << error.toStdString();
    return controller;
}

// The program's side of the wire: port component, loop, interpreter,
// dispatcher and current-data reactions, and a host that records what was read.
// The port is a link in a folder of its own, so a returning adapter can take its name.
struct Program_Side {
    // The order of the steps matters. The link must exist and Settings.Port must name it before
    // the loop looks for a port, and Serial must be built before Session, because the session
    // works on Serial's loop. Script, Chain and Reactions are plain pointers into Session and are
    // valid only as long as it is.
    explicit Program_Side(const QString& device, int reply_delay = 20)
    {
        Port_Name = Folder.filePath(QStringLiteral("ttyUSB0"));
        Plug(device);
        // The emulator's sensor table.
        QFile table(F.Temperatures.Path());
        if (table.open(QIODevice::WriteOnly))
            table.write(emulator::Temperature_Table());
        table.close();
        F.Codec.Set_Version(0);
        Settings.Delay = reply_delay;
        Settings.Port = Port_Name;
        // The port list is worked out anew at each call and is empty while the link is missing.
        // That is how Unplug makes the adapter disappear for the program and Plug brings it back
        // under the same name.
        Serial = std::make_unique<Serial_Link>(F.Link, Settings, View, Timers, Program_Variant::ViretoGAS,
            [this] { return QFile::exists(Port_Name) ? QStringList { Port_Name } : QStringList {}; });
        Session = std::make_unique<Link_Session>(F.Codec, Loop(), Host, Reaction_View, Ring, Timers);
        Script = &Session->Script();
        Chain = &Session->Chain();
        Reactions = &Session->Reactions();
        Loop().Set_Firmware_Clear([this] { F.Codec.Set_Version(0); });
        Host.Grid_Used = true;
        // The capability set-up enables the service timer's gas-block box.
        Host.On_Identification
            = [this] { F.Controls.ST_Block_Gas_Enabled = Version_Has_ST_Mileage(F.Link.Firmware_Version); };
    }
    // Closes the port while all members still exist. Members are destroyed in reverse order of
    // declaration, so Session goes before Serial; without this call the port would be closed only
    // after the session working on its loop was gone.
    ~Program_Side() { Serial->Shut_Down(); }
    Request_Loop& Loop() { return Serial->Loop(); }
    // The adapter appears under the port's name.
    void Plug(const QString& device)
    {
        // QFile::link does not replace an existing file, so an old link has to go first. The
        // result is ignored because on the first call, or after Unplug, there is nothing to
        // remove.
        QFile::remove(Port_Name);
        EXPECT_TRUE(QFile::link(device, Port_Name));
    }
    // Takes away only the name. A port that is already open stays open until the emulator itself
    // vanishes, so a test of a lost adapter needs both steps.
    void Unplug() { QFile::remove(Port_Name); }

    // Declared first and so destroyed last: the folder deletes itself with its contents, and the
    // link in it has to outlast the port component.
    QTemporaryDir Folder;
    QString Port_Name;
    Codec_Fixture F;
    Plain_Link_Settings Settings;
    Fake_Link_View View;
    Qt_Link_Timer_Factory Timers;
    std::unique_ptr<Serial_Link> Serial;
    Recording_Script_Host Host;
    Quiet_Status_Display Display;
    Quiet_Status_Timer Status_Timer_;
    ViretoMSG_Class Ring { Display, Status_Timer_, Program_Variant::ViretoGAS };
    Quiet_Current_Data_View Reaction_View;
    std::unique_ptr<Link_Session> Session;
    Link_Script_Interpreter* Script = nullptr;
    Chain_Dispatcher* Chain = nullptr;
    Current_Data_Reactions* Reactions = nullptr;
};

// The commands the controller received in its own class, from frame `from` on.
QByteArray Commands(Controller_Emulator& controller, size_t from = 0)
{
    // Byte 0 of a frame is its class and byte 1 its command. The program probes both classes while
    // it searches, so frames of the other class are dropped here; otherwise the number of foreign
    // probes would get into the strings that the tests compare.
    const uint8_t own = uint8_t(controller.State().Protocol == Protocol_Class::Chained ? 0x35 : 0x17);
    QByteArray commands;
    const std::vector<QByteArray> frames = controller.Received_Frames();
    for (size_t i = from; i < frames.size(); ++i)
        if (uint8_t(frames[i][0]) == own)
            commands.append(frames[i][1]);
    return commands;
}

// Connects and waits until the current data is polled.
bool Connect(Program_Side& program, Controller_Emulator& controller)
{
    // The read at connection has a single '#' between its other commands, so four in a row can
    // only mean that the read is over and polling has begun. Returns false when that takes longer
    // than 15 s.
    program.Loop().Start_Link();
    return test_support::Wait_Until(
        [&] { return program.F.Link.Link_Connected && Commands(controller).endsWith("####"); }, 15000);
}

// Sets a pending code and waits until the monitoring polls again; the commands
// sent for the code (the current data around them dropped).
QByteArray Run_Pending(Program_Side& program, Controller_Emulator& controller, uint8_t code)
{
    // Taken before the code is set, so that no frame sent for it is missed. Polls that went out
    // between the mark and the code are stripped from the front: "##12###" is seen as "12###" and
    // returned as "12". Polls inside a sequence stay, but three in a row there would end the wait
    // too early, and trailing ones are lost, so codes 22 and 24 have tests that collect their
    // frames themselves.
    const size_t mark = controller.Received_Frames().size();
    // The factory settings and the loader switch go out only on a confirmed question.
    program.Loop().Set_Pending_Request(code,
        Request_Code_Info(Request_Code(code), Program_Variant::ViretoGAS).Needs_Question
            ? Request_Cause::Confirmed_Question
            : Request_Cause::Transmit);
    const auto body = [&] {
        QByteArray c = Commands(controller, mark);
        while (c.startsWith('#'))
            c.remove(0, 1);
        return c;
    };
    // The result is ignored on purpose. After a timeout the caller gets whatever was sent so far,
    // and its comparison fails showing those commands.
    test_support::Wait_Until(
        [&] {
            const QByteArray c = body();
            return c.size() > 3 && c.endsWith("###");
        },
        8000);
    QByteArray c = body();
    while (c.endsWith('#'))
        c.chop(1);
    return c;
}

// Goes together with Expect_Written_Values, which looks up each of these values under its
// parameter letter; change both together. Values such as 1200 (0x04B0) and 0x1234 have two
// different bytes, so a lost or swapped byte shows up.
void Set_Written_Values(Configuration_Class& cfg)
{
    cfg.PG_RPM = 1500;
    cfg.Pressure_1_Bar = 1200;
    cfg.GP_Time = 33;
    cfg.Level2 = 612;
    cfg.Petrol_Filter = 1400;
    cfg.Car_ID = 0x1234;
}

// The controller holds the engine speed as a period, so 1500 is converted before it is compared,
// while the other values are stored as they are. GP_Time takes one byte. '_' is the last command
// of the chained write, so Car_ID also shows that the sequence ran to its end.
void Expect_Written_Values(const Controller_State& s)
{
    EXPECT_EQ(s.Param_Word('C'), emulator::Rpm_Period(1500));
    EXPECT_EQ(s.Param_Word('Z'), 1200);
    EXPECT_EQ(s.Params['E'][0], 33);
    EXPECT_EQ(s.Param_Word('U'), 612);
    EXPECT_EQ(s.Param_Word('Y'), 1400);
    EXPECT_EQ(s.Param_Word('_'), 0x1234);
}

} // namespace

// Each version gets a fresh emulator and program, so the host's and view's counters start at zero
// and a count of 1 means that the step happened exactly once during the connection.
TEST(Link_Script_E2E, ConnectionReadsTheWholeControllerAndPolls)
{
    struct Case {
        int Version;
        QByteArray Expected_Start; // after the probes
        // The number of '7' commands needed for the grid: 6 for the 312 cells of 13 x 24, 2 for
        // the 96 cells of 8 x 12.
        int Grid_Chunks;
    };
    const Case cases[] = {
        // Password check, no service time, the full grid of 13 x 24.
        { 448, QByteArray("09#,$%\x27(+/"), 6 },
        // Password check, service time and the small grid of 8 x 12.
        { 355, QByteArray("09#;,$%\x27(+/"), 2 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Version);
        auto controller = Make_Controller(c.Version);
        // The name has eight bytes, and unused ones hold 0xFF. The filler must be cut off on
        // reading, so "AB123CD" is expected below without it.
        controller->State().Car_Name = QByteArray("AB123CD") + char(0xFF);
        Program_Side program(controller->Device_Path());
        ASSERT_TRUE(Connect(program, *controller)) << Commands(*controller).toStdString();

        const QByteArray commands = Commands(*controller);
        // The number of probes before the first '0' varies, so the comparison starts there. A
        // missing '0' gives -1, which the next assertion stops before it is used as a position; it
        // also demands at least one probe.
        const int start = int(commands.indexOf('0'));
        ASSERT_GE(start, 1) << commands.toStdString();
        EXPECT_TRUE(commands.mid(start).startsWith(c.Expected_Start)) << commands.toStdString();
        const QByteArray after_grid = commands.mid(start + c.Expected_Start.size());
        // Checks the exact number of chunks: one '7' more or less would put something else where
        // the two polls are expected.
        EXPECT_TRUE(after_grid.startsWith(QByteArray(c.Grid_Chunks, '7') + "##")) << commands.toStdString();

        // Identified: model, name, date and firmware.
        const Configuration_Class& cfg = program.F.Config;
        EXPECT_EQ(program.F.Link.Firmware_Version, c.Version);
        EXPECT_EQ(cfg.Program_Name, "Dunmar 4");
        EXPECT_EQ(cfg.Program_Date, "2013.03.12");
        EXPECT_EQ(cfg.Program_Version, controller->State().Version_Text());
        EXPECT_EQ(program.View.Connected_Shown, 1);
        EXPECT_EQ(program.Host.Firmware_Checks, 1);
        EXPECT_FALSE(program.Session->Transfer().Identification_In_Progress);

        // The configuration, the map, the MAP points, the factors, the car name and the grid.
        const Controller_State& s = controller->State();
        EXPECT_EQ(program.Host.Configurations, 1);
        EXPECT_EQ(cfg.Pressure_1_Bar, s.Param_Word('Z'));
        EXPECT_EQ(cfg.PG_RPM, 600); // the emulator's switch-over speed
        EXPECT_EQ(cfg.Inject_Num, s.Params['F'][1]);
        EXPECT_EQ(program.Host.Calibrations, 1);
        for (int n = 0; n < s.Map_Point_Count(); ++n) {
            ASSERT_TRUE(program.Host.Calibration.Points[size_t(n)].Present) << n;
            EXPECT_EQ(program.Host.Calibration.Points[size_t(n)].Gas, s.Map[size_t(n)].Gas) << n;
        }
        EXPECT_EQ(program.Host.Calibration.Idle_Point, 1);
        ASSERT_EQ(program.Host.MAP_Gas.size(), 32u);
        // Multiplied before it is divided, in whole numbers: a raw 33 gives 4224 / 10 = 422,
        // whereas dividing first would give 3 * 128 = 384.
        EXPECT_EQ(program.Host.MAP_Gas[3], s.Map_Gas[3] * 128 / 10);
        EXPECT_EQ(program.Host.MAP_Petrol[5], s.Map_Petrol[5] * 128 / 10);
        EXPECT_EQ(program.Host.Injector_Reads, 1);
        EXPECT_EQ(program.Host.Factors.Factor[0], 128);
        EXPECT_EQ(program.Host.Car_Name, "AB123CD");
        EXPECT_EQ(program.Host.Grid_Columns, s.Grid.Cols);
        EXPECT_EQ(program.Host.Grid_Rows, s.Grid.Rows);
        EXPECT_EQ(program.Host.Grid_Received, s.Grid.Data);
        EXPECT_FALSE(program.Script->Error_Shown());
        // The live data is decoded while polling.
        EXPECT_GT(program.F.Live.Engine_Speed, 0);
    }
}

TEST(Link_Script_E2E, ChainedControllerIsIdentifiedReadAndPolled)
{
    for (int version : { 200, 230 }) {
        SCOPED_TRACE(version);
        auto controller = Make_Controller(version, Protocol_Class::Chained);
        Program_Side program(controller->Device_Path());
        ASSERT_TRUE(Connect(program, *controller)) << Commands(*controller).toStdString();
        const QByteArray commands = Commands(*controller);
        // The password check ',' is sent from version 220 on, so 200 goes straight from '#' to '$'
        // and 230 does not. The chained read has no '/' or '7', as no grid is read. The sequence
        // is searched for anywhere because the number of '!' probes before it is not fixed.
        EXPECT_TRUE(commands.contains(version < 220 ? "!#$%\x27(+#" : "!#,$%\x27(+#")) << commands.toStdString();
        EXPECT_EQ(program.F.Link.Firmware_Version, version);
        EXPECT_EQ(program.F.Config.Program_Name, "Dunmar 4");
        EXPECT_EQ(program.F.Config.Pressure_1_Bar, controller->State().Param_Word('Z'));
        EXPECT_EQ(program.Host.Calibrations, 1);
        EXPECT_EQ(program.Host.Injector_Reads, 1);
    }
}

TEST(Link_Script_E2E, WritingTheConfigurationPutsItsValuesIntoTheController)
{
    for (Protocol_Class protocol : { Protocol_Class::Scripted, Protocol_Class::Chained }) {
        SCOPED_TRACE(int(protocol));
        auto controller = Make_Controller(protocol == Protocol_Class::Scripted ? 448 : 230, protocol);
        Program_Side program(controller->Device_Path());
        ASSERT_TRUE(Connect(program, *controller));
        Set_Written_Values(program.F.Config);
        const QByteArray sent = Run_Pending(program, *controller, 2);
        // The scripted class writes the whole configuration as one announced block: '1' announces,
        // '2' carries the data. The chained class sends one command per parameter, 31 in all from
        // 'A' to '_'. They are not quite in alphabetical order: 'O' goes out before 'N'.
        EXPECT_EQ(sent,
            protocol == Protocol_Class::Scripted ? QByteArray("12") : QByteArray("ABCDEFGHIJKLMONPQRSTUVWXYZ[\\]^_"));
        Expect_Written_Values(controller->State());
        EXPECT_FALSE(program.Ring.Contains("Error_Transmission"));
    }
}

// All codes run one after another on the same connection, so each starts from the state that the
// one before left in the program and the controller.
TEST(Link_Script_E2E, PendingCodesPutTheirFramesOnTheWire)
{
    auto controller = Make_Controller(448);
    Program_Side program(controller->Device_Path());
    ASSERT_TRUE(Connect(program, *controller));
    struct Case {
        uint8_t Code;
        QByteArray Expected;
        bool New_Grid = false;
    };
    // Six chunks fit the 13 x 24 grid this controller starts with. The codes that expect this read
    // therefore have to stand before code 25, which replaces the grid with one of 2 x 2.
    const QByteArray read_all = QByteArray(",$/") + QByteArray(6, '7') + "%";
    // A '1' is the announcement of the block frame after it, so "1314" is two announced blocks and
    // "\"1812.161314" holds five of them, with the mode command '"' and a '.' in between.
    const Case cases[] = {
        { 1, "\"" },
        { 2, "12" },
        { 3, read_all },
        { 4, "1314" },
        { 5, read_all },
        { 6, "\"" },
        { 7, "\"" },
        { 8, "\"" },
        { 11, "\x27(" },
        { 12, ")" },
        { 13, "*" },
        { 14, "&" },
        { 15, "14" },
        { 16, "+" },
        { 17, "1-" },
        { 18, "," + read_all },
        { 20, "\x80" },
        { 23, ")13" },
        { 25, ".16", true },
        { 26, "\"18" },
        { 27, "\"1812.161314", true },
        { 28, "5" },
        { 29, "1:" },
        { 30, ";" },
        { 69, "12" },
    };
    uint8_t grid_byte = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.Code));
        // The image is two size bytes followed by eight data bytes. The data is filled with 1 for
        // code 25 and with 2 for code 27.
        if (c.New_Grid) // a grid of 2 x 2 that differs from the last one sent
            program.Host.Grid_Image = QByteArray("\x02\x02", 2) + QByteArray(8, char(++grid_byte));
        EXPECT_EQ(Run_Pending(program, *controller, c.Code), c.Expected);
    }
    EXPECT_FALSE(program.Script->Error_Shown());
    // The controller started with 13 x 24, so this shows that the new grid really arrived and was
    // not merely sent.
    EXPECT_EQ(controller->State().Grid.Cols, 2);
}

TEST(Link_Script_E2E, SwitchToTheLoaderPollsEightTimesThenOpensTheLoaderWindow)
{
    auto controller = Make_Controller(448);
    Program_Side program(controller->Device_Path());
    ASSERT_TRUE(Connect(program, *controller));
    const size_t mark = controller->Received_Frames().size();
    // Set directly and not through Run_Pending, which cuts off trailing polls: here the eight '#'
    // after the mode command are what is being checked.
    program.Loop().Set_Pending_Request(22, Request_Cause::Confirmed_Question);
    ASSERT_TRUE(test_support::Wait_Until([&] { return program.Host.Loader_Windows == 1; }, 8000));
    QByteArray sent = Commands(*controller, mark);
    while (sent.startsWith('#'))
        sent.remove(0, 1);
    EXPECT_EQ(sent, "\"########");
}

TEST(Link_Script_E2E, LostFramesAreRepeatedWithoutShiftingAnything)
{
    // Expected shows how far back a repeat goes. A lost announcement is repeated alone ("112").
    // When the block after it fails, the announcement is sent again as well ("1212"), and so is
    // '1' before '-', ':' and '8'. The mode command '"' in front of the password block is not
    // repeated, which gives "\"1818".
    struct Case {
        const char* Name;
        Fault Kind;
        char Command;
        uint8_t Code; // 0: during the connection
        QByteArray Expected; // the commands for the code
    };
    const Case cases[] = {
        { "lost announcement", Fault::No_Reply, '1', 2, "112" },
        { "lost bulk frame", Fault::No_Reply, '2', 2, "1212" },
        { "lost car name frame", Fault::No_Reply, '-', 17, "1-1-" },
        { "car name reply spoilt", Fault::Bad_Sum, '-', 17, "1-1-" },
        { "lost service-timer frame", Fault::No_Reply, ':', 29, "1:1:" },
        { "password frame reply spoilt", Fault::Bad_Sum, '8', 26,
            "\"181"
            "8" },
        { "grid chunk reply spoilt", Fault::Bad_Sum, '7', 0, {} },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        auto controller = Make_Controller(448);
        Program_Side program(controller->Device_Path());
        // A fault for the connection has to be in place before Connect. The others are added only
        // once polling runs, so that they hit the frames of the code under test.
        if (c.Code == 0)
            controller->Add_Fault({ c.Kind, 1, c.Command });
        ASSERT_TRUE(Connect(program, *controller)) << Commands(*controller).toStdString();
        // In "/7/777777" the first chunk is spoilt, '/' asks for the size again, and then all six
        // chunks follow. Going on with the next chunk instead would leave the image short or
        // shifted.
        if (c.Code == 0) {
            // The read starts again from the size request: the image comes whole and unshifted.
            EXPECT_TRUE(Commands(*controller).contains("/7/777777#")) << Commands(*controller).toStdString();
            EXPECT_EQ(program.Host.Grid_Received, controller->State().Grid.Data);
            continue;
        }
        Set_Written_Values(program.F.Config);
        program.F.Config.Car_Name = QStringLiteral("CAR1");
        controller->Add_Fault({ c.Kind, 1, c.Command });
        EXPECT_EQ(Run_Pending(program, *controller, c.Code), c.Expected);
        const Controller_State& s = controller->State();
        // The right commands on the wire are not enough: the controller's memory must also hold
        // the complete values after the repeat, with the four-letter name filled up to eight bytes
        // with 0xFF.
        if (c.Code == 2)
            Expect_Written_Values(s);
        if (c.Code == 17) {
            EXPECT_EQ(s.Car_Name, QByteArray("CAR1") + QByteArray(4, char(0xFF)));
        }
        if (c.Code == 26) {
            EXPECT_EQ(s.Password_Block, QByteArray(64, char(0xFF)));
        }
        EXPECT_FALSE(program.Script->Error_Shown());
    }
}

TEST(Link_Script_E2E, VanishingControllerShowsTheLossOnceAndReconnects)
{
    auto controller = Make_Controller(448);
    Program_Side program(controller->Device_Path());
    ASSERT_TRUE(Connect(program, *controller));
    // The view may have shown a disconnected state before the first connection, so the loss is
    // counted from here.
    const int disconnected = program.View.Disconnected_Shown;
    // The name goes before the device does, so a program that looks for its port after the loss
    // finds an empty list and cannot open the dead terminal again.
    program.Unplug();
    controller->Vanish();
    ASSERT_TRUE(test_support::Wait_Until([&] { return !program.F.Link.Link_Connected; }, 12000));
    // Some time without the controller, longer than the watchdog: the loss is shown once.
    test_support::Wait_Until([] { return false; }, 6000);
    EXPECT_EQ(program.View.Disconnected_Shown, disconnected + 1);
    EXPECT_EQ(program.View.Port_Status_Item, Colour_Port_Closed);
    EXPECT_LE(program.View.Transfer_Failed, 1);
    EXPECT_TRUE(program.View.Messages.isEmpty());
    EXPECT_EQ(program.F.Link.Firmware_Version, 0);

    // The second emulator has a pseudo-terminal of its own, and Plug puts the old port name on it.
    // Start_Link is not called again: the loop has to find the port and reconnect by itself, which
    // makes this the second connection shown.
    auto again = Make_Controller(448);
    program.Plug(again->Device_Path());
    ASSERT_TRUE(test_support::Wait_Until(
        [&] { return program.F.Link.Link_Connected && Commands(*again).endsWith("###"); }, 15000));
    EXPECT_EQ(program.View.Connected_Shown, 2);
    EXPECT_EQ(program.F.Link.Firmware_Version, 448);
}

TEST(Link_Script_E2E, InjectionDetectionWaitsForTheControllersSave)
{
    auto controller = Make_Controller(448);
    Program_Side program(controller->Device_Path());
    ASSERT_TRUE(Connect(program, *controller));
    const size_t mark = controller->Received_Frames().size();
    // The special command and the run query are set before code 24, so the request already finds a
    // detection under way.
    program.F.Link.Special_Command = 1; // detection running
    program.Loop().Pending().Set_Run_Query([] { return true; });
    program.Loop().Set_Pending_Request(24, Request_Cause::Run_Step);
    // Waits for the host's report and not for a row of polls, because this sequence contains polls
    // itself. Their number depends on when the controller reports its save, so only the start and
    // the end of the sequence are compared.
    ASSERT_TRUE(test_support::Wait_Until([&] { return program.Host.Detections == 1; }, 10000));
    QByteArray sent = Commands(*controller, mark);
    while (sent.startsWith('#'))
        sent.remove(0, 1);
    // Mode, the configuration, the work flags, the current data until the
    // controller reports its save, the flags again, then the configuration and map read.
    ASSERT_TRUE(sent.startsWith("\"125#")) << sent.toStdString();
    EXPECT_TRUE(sent.endsWith("#5$%")) << sent.toStdString();
    EXPECT_EQ(controller->State().Special_Commands, 0) << "the second flags request ends the detection";
}

// The gas MAP table's reply late (the issue's 620-660 ms window and around it): the program sends 0x27 again and
// the late reply and the reply to the repeat come back to back. The petrol table read is still 0x28's reply: both
// tables equal the controller's memory.
TEST(Link_Script_E2E, ALateGasTableReplyNeverStandsInForThePetrolTable)
{
    for (int late : { 620, 650, 680 }) {
        SCOPED_TRACE(late);
        auto controller = Make_Controller(450);
        // The fault applies to one reply only, so the repeat of 0x27 is answered normally and two
        // gas replies arrive for one table.
        controller->Add_Fault({ Fault::Late_Reply, 1, 0x27, late });
        Program_Side program(controller->Device_Path(), 60);
        ASSERT_TRUE(Connect(program, *controller)) << Commands(*controller).toStdString();
        ASSERT_TRUE(test_support::Wait_Until([&] { return program.Host.Injector_Reads >= 1; }, 15000));
        const Controller_State& s = controller->State();
        EXPECT_GE(controller->Count_Received(0x28), 1) << Commands(*controller).toStdString();
        ASSERT_EQ(program.Host.MAP_Gas.size(), 32u);
        ASSERT_EQ(program.Host.MAP_Petrol.size(), 32u);
        // Both tables have 32 entries, so a gas reply taken for the petrol table would pass the
        // size checks above. Only comparing the values tells them apart.
        for (size_t i = 0; i < 32; ++i) {
            EXPECT_EQ(program.Host.MAP_Gas[i], s.Map_Gas[i] * 128 / 10) << i;
            EXPECT_EQ(program.Host.MAP_Petrol[i], s.Map_Petrol[i] * 128 / 10) << i;
        }
    }
}

// A configuration block the controller never answers (`no-reply:500@2`) while it answers the announcement before
// it: given up within the watchdog time with the message naming the value, read back (the shown value is the
// controller's again) and polled.
TEST(Link_Script_E2E, ABlockWriteNeverAnsweredIsGivenUpAndReadBack)
{
    auto controller = Make_Controller(450);
    Program_Side program(controller->Device_Path(), 60);
    ASSERT_TRUE(Connect(program, *controller)) << Commands(*controller).toStdString();
    emulator::Fault_Rule rule;
    QString error;
    // 500 unanswered blocks are far more than the 9 allowed below, so the fault cannot run out and
    // let the write succeed late. It concerns only '2', so announcements, the read back and the
    // polls are still answered.
    ASSERT_TRUE(emulator::Parse_Fault_Rule(QStringLiteral("no-reply:500@2"), &rule, &error)) << error.toStdString();
    controller->Add_Fault(rule);
    const int cylinders = controller->State().Params['F'][1];
    // One more than the controller has, so that the value read back can be told from the one
    // written.
    program.F.Config.Inject_Num = cylinders + 1;
    const size_t mark = controller->Received_Frames().size();
    program.Loop().Set_Pending_Request(70, Request_Cause::Value_Step);
    ASSERT_TRUE(test_support::Wait_Until([&] { return !program.View.Given_Up.isEmpty(); }, 15000))
        << "retried for ever: " << Commands(*controller, mark).toStdString();
    EXPECT_TRUE(program.View.Messages.contains(QStringLiteral("Error_Data_Transmitt")));
    EXPECT_TRUE(program.View.Given_Up.back().contains(QLatin1String("Inject_Num")))
        << program.View.Given_Up.back().toStdString();
    const QByteArray sent = Commands(*controller, mark);
    // At least one repeat is wanted, and no more than nine blocks in all: the write is retried,
    // but not without end.
    EXPECT_GE(sent.count('2'), 2);
    EXPECT_LE(sent.count('2'), 9) << sent.toStdString();
    // The program still held cylinders + 1 after the failed write, so the old number can return
    // only by reading the configuration again. The three polls show that normal work has resumed.
    EXPECT_TRUE(test_support::Wait_Until(
        [&] { return program.F.Config.Inject_Num == cylinders && Commands(*controller).endsWith("###"); }, 15000))
        << "not read back and polled: " << Commands(*controller, mark).toStdString();
    EXPECT_EQ(controller->State().Params['F'][1], cylinders);
}
