// The request-sequence interpreter on the request loop and the serial-port
// component, against the controller emulator on a pseudo-terminal.
#include "codec_fixture.h"
#include "controller_emulator/controller_emulator.h"
#include "controller_emulator/controller_protocol.h"
#include "link/com_port.h"
#include "link/com_port_link_port.h"
#include "link/link_script.h"
#include "link/password_lock.h"
#include "link/request_loop.h"
#include "link/wire_conversions.h"
#include "loop_fakes.h"
#include "script_bench.h"
#include "test_support.h"
#include <gtest/gtest.h>
#include <memory>

using emulator::Controller_Emulator;
using emulator::Controller_State;
using emulator::Protocol_Class;

namespace
{

std::unique_ptr<Controller_Emulator> Make_Controller(int version, Protocol_Class protocol = Protocol_Class::Scripted)
{
    auto controller = std::make_unique<Controller_Emulator>(
        Controller_State::Defaults(QStringLiteral("Dunmar"), version, protocol));
    QString error;
    EXPECT_TRUE(controller->Open(&error)) << error.toStdString();
    return controller;
}

// The program's side of the wire: port component, loop, interpreter and a host
// that records what was read.
struct Program_Side {
    explicit Program_Side(Controller_Emulator& controller, int reply_delay = 20)
        : Port(Com, [&controller] { return QStringList { controller.Device_Path() }; })
    {
        // The emulator's sensor table.
        QFile table(F.Temperatures.Path());
        if (table.open(QIODevice::WriteOnly))
            table.write(emulator::Temperature_Table());
        table.close();
        F.Codec.Set_Version(0);
        Com_Port_Link_Port::Configure(Com, Program_Variant::ViretoGAS);
        Settings.Delay = reply_delay;
        Settings.Port = controller.Device_Path();
        Loop = std::make_unique<Request_Loop>(F.Link, Port, Settings, View, Timers);
        Port.Attach(*Loop);
        Script = std::make_unique<Link_Script_Interpreter>(F.Codec, *Loop, Transfer, Host, Timers);
        Script->Set_Password_Lock(&Lock);
        Loop->Set_Scripted_Protocol(Script.get());
        Loop->Set_Firmware_Clear([this] { F.Codec.Set_Version(0); });
        Host.Grid_Used = true;
        // The capability set-up enables the service timer's gas-block box.
        Host.On_Identification
            = [this] { F.Controls.ST_Block_Gas_Enabled = Version_Has_ST_Mileage(F.Link.Firmware_Version); };
    }
    ~Program_Side()
    {
        Loop->Stop_Link_Timers();
        Com.ClosePort();
    }

    Codec_Fixture F;
    uint8_t Port_Error = 0;
    TComPort Com { Port_Error };
    Com_Port_Link_Port Port;
    Plain_Link_Settings Settings;
    Fake_Link_View View;
    Qt_Link_Timer_Factory Timers;
    std::unique_ptr<Request_Loop> Loop;
    Transfer_State Transfer;
    Recording_Script_Host Host;
    Password_Lock Lock { nullptr, nullptr };
    std::unique_ptr<Link_Script_Interpreter> Script;
};

// The class-0x17 commands the controller received, in order.
QByteArray Scripted_Commands(const Controller_Emulator& controller)
{
    QByteArray commands;
    for (const QByteArray& frame : controller.Received_Frames())
        if (uint8_t(frame[0]) == 0x17)
            commands.append(frame[1]);
    return commands;
}

} // namespace

TEST(Link_Script_E2E, ConnectionReadsTheWholeControllerAndPolls)
{
    struct Case {
        int Version;
        QByteArray Expected_Start; // after the probes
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
        controller->State().Car_Name = QByteArray("AB123CD") + char(0xFF);
        Program_Side program(*controller);
        program.Loop->Start_Link();
        ASSERT_TRUE(test_support::Wait_Until([&] { return controller->Count_Received('#') >= 4; }, 15000))
            << Scripted_Commands(*controller).toStdString();

        const QByteArray commands = Scripted_Commands(*controller);
        const int start = int(commands.indexOf('0'));
        ASSERT_GE(start, 1) << commands.toStdString();
        EXPECT_TRUE(commands.mid(start).startsWith(c.Expected_Start)) << commands.toStdString();
        const QByteArray after_grid = commands.mid(start + c.Expected_Start.size());
        EXPECT_TRUE(after_grid.startsWith(QByteArray(c.Grid_Chunks, '7') + "##")) << commands.toStdString();

        // Identified: model, name, date and firmware.
        const Configuration_Class& cfg = program.F.Config;
        EXPECT_EQ(program.F.Link.Firmware_Version, c.Version);
        EXPECT_EQ(cfg.Program_Name, "Dunmar 4");
        EXPECT_EQ(cfg.Program_Date, "2013.03.12");
        EXPECT_EQ(cfg.Program_Version, controller->State().Version_Text());
        EXPECT_TRUE(program.F.Link.Link_Connected);
        EXPECT_EQ(program.View.Connected_Shown, 1);
        EXPECT_EQ(program.Host.Firmware_Checks, 1);
        EXPECT_FALSE(program.Transfer.Identification_In_Progress);

        // The configuration, the map, the MAP points, the factors, the car name and the grid.
        const Controller_State& s = controller->State();
        EXPECT_EQ(program.Host.Configurations, 1);
        EXPECT_EQ(cfg.Pressure_1_Bar, s.Param_Word('Z'));
        EXPECT_EQ(cfg.PG_RPM, Unpack_RPM(s.Param_Word('C')));
        EXPECT_EQ(cfg.Inject_Num, s.Params['F'][1]);
        EXPECT_EQ(program.Host.Calibrations, 1);
        const int points = s.Map_Point_Count();
        for (int n = 0; n < points; ++n) {
            ASSERT_TRUE(program.Host.Calibration.Points[size_t(n)].Present) << n;
            EXPECT_EQ(program.Host.Calibration.Points[size_t(n)].Gas, s.Map[size_t(n)].Gas) << n;
        }
        EXPECT_EQ(program.Host.Calibration.Idle_Point, 1);
        ASSERT_EQ(program.Host.MAP_Gas.size(), 32u);
        EXPECT_EQ(program.Host.MAP_Gas[3], s.Map_Gas[3] * 128 / 10);
        EXPECT_EQ(program.Host.MAP_Petrol[5], s.Map_Petrol[5] * 128 / 10);
        EXPECT_EQ(program.Host.Injector_Reads, 1);
        EXPECT_EQ(program.Host.Factors.Factor[0], 128);
        EXPECT_EQ(program.Host.Car_Name, "AB123CD");
        EXPECT_EQ(program.Host.Grid_Columns, s.Grid.Cols);
        EXPECT_EQ(program.Host.Grid_Rows, s.Grid.Rows);
        EXPECT_EQ(program.Host.Grid_Received, s.Grid.Data);
        EXPECT_FALSE(program.Script->Error_Shown());
    }
}
