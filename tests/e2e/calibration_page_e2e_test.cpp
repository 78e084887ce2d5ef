#include "calibration/forms/calibration_page.h"
#include "calibration_page_fixture.h"
#include "config/configuration.h"
#include "config/forms/configuration_page.h"
#include "config/settings.h"
#include "controller_emulator/controller_emulator.h"
#include "link/link_session.h"
#include "link/request_loop.h"
#include "program/program_context.h"
#include "program/program_link.h"
#include "question_answerer.h"
#include "started_viretogas.h"
#include "test_support.h"
#include "ui2d/forms/form_viretogas.h"
#include <QFile>
#include <QLineEdit>
#include <QMessageBox>
#include <QMouseEvent>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>
#include <QTimer>
#include <algorithm>
#include <array>
#include <gtest/gtest.h>
#include <memory>

using emulator::Controller_Emulator;
using emulator::Controller_State;
using emulator::Map_Point;
using emulator::Protocol_Class;

namespace
{

class Calibration_Page_E2E : public ::testing::Test, protected Started_ViretoGAS
{
protected:
    void TearDown() override
    {
        Program.reset();
        Controller.reset();
    }
    // A controller on the port named in the settings (transmit-now as given), and the program started on it.
    void Plug_And_Start(const Controller_State& state, bool transmit_now, bool save_load_data = false)
    {
        Program.reset();
        ASSERT_TRUE(Plug(state)) << Plug_Error.toStdString();
        ASSERT_TRUE(Name_Port(QByteArray("Show_New_Car True {}\nCode_Page 1251 {}\nTransmit_Now ")
            + (transmit_now ? "True" : "False") + " {}\nSave_Load_Data " + (save_load_data ? "True" : "False")
            + " {}\n"));
        Start_Program();
    }
    // The Calibration page's Receive, and the map the controller returns is the one expected.
    template <typename Points> void Receive_Map_Expecting(const Points& gas, const Points& petrol)
    {
        Controller_Emulator& controller = *Controller;
        const int reads = controller.Count_Received('%');
        Program->Windows.Form_ViretoGAS->TabSheet_Calibration->Button_CLB_ReceivClick();
        ASSERT_TRUE(test_support::Wait_Until([&] { return controller.Count_Received('%') > reads; }, 20000));
        const int polls = controller.Count_Received('#');
        ASSERT_TRUE(test_support::Wait_Until([&] { return controller.Count_Received('#') >= polls + 2; }, 20000));
        EXPECT_EQ(Context.Calibration.Map.CLB_Gas_Points, gas);
        EXPECT_EQ(Context.Calibration.Map.CLB_Petrol_Points, petrol);
    }
};

} // namespace

// The map read from the controller is drawn; a point moved on the chart is sent on release (transmit-now) and
// the controller holds it.
TEST_F(Calibration_Page_E2E, APointMovedOnTheChartArrivesInTheController)
{
    ASSERT_NO_FATAL_FAILURE(
        Plug_And_Start(Controller_State::Defaults(QStringLiteral("Dunmar"), 450, Protocol_Class::Scripted), true));
    Controller_Emulator& controller = *Controller;
    TForm_ViretoGAS* window = Program->Windows.Form_ViretoGAS;
    ASSERT_TRUE(test_support::Wait_Until(
        [&] { return Context.Link.Link_Connected && controller.Count_Received('#') >= 3; }, 20000));

    // The map on the chart is the controller's.
    const Calibration_Map_Class& map = Context.Calibration.Map;
    ASSERT_EQ(map.CLB_Last_Point, 8);
    for (int i = 0; i <= 8; ++i) {
        EXPECT_EQ(map.CLB_Gas_Points[std::size_t(i)], controller.State().Map[std::size_t(i)].Gas) << i;
        EXPECT_EQ(map.CLB_Petrol_Points[std::size_t(i)], controller.State().Map[std::size_t(i)].Petrol & 0x7FFF) << i;
    }

    window->PageControl_ViretoGAS->setCurrentWidget(window->TabSheet_Calibration);
    window->resize(1366, 768);
    QApplication::processEvents();
    Calibration_Chart* chart = window->TabSheet_Calibration->Image_CLB;
    chart->Redraw();
    const QPoint from = chart->Pixel_Of(map.CLB_Petrol_Points[4], map.CLB_Gas_Points[4]);
    const QPoint to = from + QPoint(0, -30);
    Drag_On_Chart(chart, from, to);
    const int moved_gas = map.CLB_Gas_Points[4];
    ASSERT_GT(moved_gas, controller.State().Map[4].Gas + 1000);

    ASSERT_TRUE(test_support::Wait_Until([&] { return controller.State().Map[4].Gas == moved_gas; }, 20000));
    for (int i = 0; i <= 8; ++i) {
        EXPECT_EQ(controller.State().Map[std::size_t(i)].Gas, map.CLB_Gas_Points[std::size_t(i)]) << i;
        EXPECT_EQ(controller.State().Map[std::size_t(i)].Petrol & 0x7FFF, map.CLB_Petrol_Points[std::size_t(i)]) << i;
    }
}

// The fitter typed another car number than the name the controller keeps and sends the map from the Calibration
// page: the name arrives first, then the map; the map read back afterwards is the one sent.
TEST_F(Calibration_Page_E2E, TheCarNameGoesAheadOfTheMap)
{
    for (Protocol_Class protocol : { Protocol_Class::Chained, Protocol_Class::Scripted }) {
        SCOPED_TRACE(int(protocol));
        Controller_State state = Controller_State::Defaults(QStringLiteral("Dunmar"), 448, protocol);
        state.Car_Name = QByteArray("CAR1") + QByteArray(4, char(0xFF));
        ASSERT_NO_FATAL_FAILURE(Plug_And_Start(state, false));
        Controller_Emulator& controller = *Controller;
        TForm_ViretoGAS* window = Program->Windows.Form_ViretoGAS;
        ASSERT_TRUE(test_support::Wait_Until(
            [&] {
                return Context.Link.Link_Connected && controller.Count_Received('#') >= 3
                    && Context.Configuration->Car_Name == QStringLiteral("CAR1");
            },
            20000))
            << "connected " << Context.Link.Link_Connected << ", car " << Context.Configuration->Car_Name.toStdString()
            << ", received " << controller.Received_Commands().toStdString();

        // Sent back as read, with the name the controller holds: nothing changes in the controller, and no name
        // goes out.
        const Controller_State before = controller.State();
        const int map_frames = controller.Count_Received(protocol == Protocol_Class::Chained ? 't' : '3');
        window->TabSheet_Calibration->Button_CLB_TransmittClick();
        ASSERT_TRUE(test_support::Wait_Until(
            [&] {
                return controller.Count_Received(protocol == Protocol_Class::Chained ? 't' : '3') > map_frames
                    && !Context.Link_Owner->Session()->Transfer().Transmitting;
            },
            20000));
        EXPECT_EQ(controller.Count_Received('-'), 0);
        EXPECT_EQ(controller.State().Car_Name, before.Car_Name);
        for (int i = 0; i <= 8; ++i) {
            const Map_Point& now = controller.State().Map[std::size_t(i)];
            const Map_Point& was = before.Map[std::size_t(i)];
            EXPECT_EQ(now.Slope_x128, was.Slope_x128) << i;
            EXPECT_EQ(now.Gas, was.Gas) << i;
            EXPECT_EQ(now.Petrol, was.Petrol) << i;
        }

        auto* number = window->TabSheet_Configuration->Control_As<QLineEdit>(QStringLiteral("Edit_Car_Num"));
        ASSERT_NE(number, nullptr);
        number->setText(QStringLiteral("NEW1"));
        emit number->textEdited(number->text());
        Calibration_Map_Class& map = Context.Calibration.Map;
        map.CLB_Gas_Points[3] += 350;
        const auto gas = map.CLB_Gas_Points;
        const auto petrol = map.CLB_Petrol_Points;
        ASSERT_NE(controller.State().Map[3].Gas, gas[3]);

        controller.Clear_Records();
        window->TabSheet_Calibration->Button_CLB_TransmittClick();
        ASSERT_TRUE(test_support::Wait_Until(
            [&] { return controller.State().Map[3].Gas == gas[3] && controller.State().Car_Name.startsWith("NEW1"); },
            20000));
        EXPECT_EQ(controller.State().Car_Name, QByteArray("NEW1") + QByteArray(4, char(0xFF)));
        for (int i = 0; i <= map.CLB_Last_Point; ++i) {
            EXPECT_EQ(controller.State().Map[std::size_t(i)].Gas, gas[std::size_t(i)]) << i;
            EXPECT_EQ(controller.State().Map[std::size_t(i)].Petrol & 0x7FFF, petrol[std::size_t(i)]) << i;
        }

        // On the wire: the name frames (one per character in the chain, padded with 0xFF up to index 9; one frame
        // of the eight characters in the scripted protocol) before any frame of the map.
        const std::vector<QByteArray> frames = controller.Received_Frames();
        const uint8_t map_command = protocol == Protocol_Class::Chained ? 'a' : '3';
        QByteArray name_bytes;
        int first_map = -1;
        int last_name = -1;
        for (int i = 0; i < int(frames.size()); ++i) {
            const QByteArray& f = frames[std::size_t(i)];
            if (uint8_t(f[1]) == '-') {
                last_name = i;
                if (protocol == Protocol_Class::Chained) {
                    EXPECT_EQ(uint8_t(f[2]), name_bytes.size() + 1);
                    name_bytes.append(f[3]);
                } else {
                    name_bytes.append(f.mid(2, 8));
                }
            } else if (uint8_t(f[1]) == map_command && first_map < 0) {
                first_map = i;
            }
        }
        ASSERT_GE(first_map, 0);
        EXPECT_LT(last_name, first_map);
        const QByteArray expected_name
            = QByteArray("NEW1") + QByteArray(protocol == Protocol_Class::Chained ? 5 : 4, char(0xFF));
        EXPECT_EQ(name_bytes, expected_name);

        // Read back: the map the controller returns is the one sent.
        ASSERT_NO_FATAL_FAILURE(Receive_Map_Expecting(gas, petrol));
        Program.reset();
    }
}

// A chart edit sent at once while the controller is due a new car name, calibration travelling with the
// configuration or not: the name goes out, then the map, and the map read back is the one on the chart.
TEST_F(Calibration_Page_E2E, AChartEditAfterANewCarNumberWritesTheMap)
{
    for (const bool save_load_data : { true, false }) {
        SCOPED_TRACE(save_load_data);
        Controller_State state = Controller_State::Defaults(QStringLiteral("Dunmar"), 448, Protocol_Class::Scripted);
        state.Car_Name = QByteArray("CAR1") + QByteArray(4, char(0xFF));
        ASSERT_NO_FATAL_FAILURE(Plug_And_Start(state, true, save_load_data));
        Controller_Emulator& controller = *Controller;
        TForm_ViretoGAS* window = Program->Windows.Form_ViretoGAS;
        ASSERT_TRUE(test_support::Wait_Until(
            [&] {
                return Context.Link.Link_Connected && controller.Count_Received('#') >= 3
                    && Context.Configuration->Car_Name == QStringLiteral("CAR1");
            },
            20000))
            << "connected " << Context.Link.Link_Connected << ", car " << Context.Configuration->Car_Name.toStdString()
            << ", received " << controller.Received_Commands().toStdString();
        auto* number = window->TabSheet_Configuration->Control_As<QLineEdit>(QStringLiteral("Edit_Car_Num"));
        ASSERT_NE(number, nullptr);
        number->setText(QStringLiteral("NEW2"));
        emit number->textEdited(number->text());
        // The connection's reading is over and the link polls with nothing pending.
        const int polls_before = controller.Count_Received('#');
        ASSERT_TRUE(test_support::Wait_Until(
            [&] { return controller.Count_Received('#') >= polls_before + 2 && Context.Link.Pending_Request == 0; },
            20000));
        ASSERT_EQ(Context.Settings->CFG_File_Name, QByteArray("NEW2.cfg"));
        Calibration_Map_Class& map = Context.Calibration.Map;
        map.CLB_Gas_Points[3] += 350;
        const auto gas = map.CLB_Gas_Points;
        const auto petrol = map.CLB_Petrol_Points;
        ASSERT_NE(controller.State().Map[3].Gas, gas[3]);
        // The changed car number makes the program ask to save the car file after the write: Yes.
        QTimer answer;
        QObject::connect(&answer, &QTimer::timeout, [] {
            if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget()))
                box->button(QMessageBox::Yes)->click();
        });
        answer.start(50);
        window->PageControl_ViretoGAS->setCurrentWidget(window->TabSheet_Calibration);
        emit window->TabSheet_Calibration->Image_CLB->Mouse_Released();
        ASSERT_TRUE(test_support::Wait_Until(
            [&] { return controller.State().Map[3].Gas == gas[3] && controller.State().Car_Name.startsWith("NEW2"); },
            20000))
            << controller.Received_Commands().toStdString();
        for (int i = 0; i <= map.CLB_Last_Point; ++i) {
            EXPECT_EQ(controller.State().Map[std::size_t(i)].Gas, gas[std::size_t(i)]) << i;
            EXPECT_EQ(controller.State().Map[std::size_t(i)].Petrol & 0x7FFF, petrol[std::size_t(i)]) << i;
        }
        ASSERT_TRUE(test_support::Wait_Until(
            [&] {
                return !Context.Link_Owner->Session()->Transfer().Transmitting && Context.Link.Pending_Request == 0;
            },
            20000));
        const int reads = controller.Count_Received('%');
        Context.Link_Owner->Loop().Set_Pending_Request(5, Request_Cause::Read);
        ASSERT_TRUE(test_support::Wait_Until([&] { return controller.Count_Received('%') > reads; }, 20000));
        const int polls = controller.Count_Received('#');
        ASSERT_TRUE(test_support::Wait_Until([&] { return controller.Count_Received('#') >= polls + 2; }, 20000));
        EXPECT_EQ(map.CLB_Gas_Points, gas);
        EXPECT_EQ(map.CLB_Petrol_Points, petrol);
        Program.reset();
    }
}

// A chained-protocol controller with the calibration travelling with the configuration: a point moved and sent
// with either page's Transmit arrives in the controller after the configuration, and a later Receive brings the
// controller's map (the moved point) back over a local change.
TEST_F(Calibration_Page_E2E, AMovedPointTravelsWithTheConfigurationOnTheChainedProtocol)
{
    for (const bool from_calibration_page : { true, false }) {
        SCOPED_TRACE(from_calibration_page);
        ASSERT_NO_FATAL_FAILURE(Plug_And_Start(
            Controller_State::Defaults(QStringLiteral("Halvex4"), 280, Protocol_Class::Chained), false, true));
        Controller_Emulator& controller = *Controller;
        TForm_ViretoGAS* window = Program->Windows.Form_ViretoGAS;
        ASSERT_TRUE(test_support::Wait_Until(
            [&] {
                return Context.Link.Link_Connected && controller.Count_Received('#') >= 3
                    && !Context.Link_Owner->Session()->Transfer().Identification_In_Progress;
            },
            20000))
            << controller.Received_Commands().toStdString();
        Calibration_Map_Class& map = Context.Calibration.Map;
        map.CLB_Gas_Points[3] += 400;
        const auto gas = map.CLB_Gas_Points;
        const auto petrol = map.CLB_Petrol_Points;
        ASSERT_NE(controller.State().Map[3].Gas, gas[3]);

        controller.Clear_Records();
        if (from_calibration_page)
            window->TabSheet_Calibration->Button_CLB_TransmittClick();
        else
            window->TabSheet_Configuration->Button_CFG_TransmittClick();
        ASSERT_TRUE(test_support::Wait_Until(
            [&] {
                return controller.State().Map[3].Gas == gas[3]
                    && !Context.Link_Owner->Session()->Transfer().Transmitting && Context.Link.Pending_Request == 0;
            },
            20000))
            << controller.Received_Commands().toStdString();
        // The configuration first, then the map, each once.
        const QByteArray sent = controller.Received_Commands();
        ASSERT_GE(sent.indexOf('A'), 0);
        EXPECT_LT(sent.indexOf('A'), sent.indexOf('a'));
        EXPECT_EQ(controller.Count_Received('a'), 1);
        for (int i = 0; i <= map.CLB_Last_Point; ++i) {
            EXPECT_EQ(controller.State().Map[std::size_t(i)].Gas, gas[std::size_t(i)]) << i;
            EXPECT_EQ(controller.State().Map[std::size_t(i)].Petrol & 0x7FFF, petrol[std::size_t(i)]) << i;
        }

        // Read back over a local change: the controller's map wins.
        map.CLB_Gas_Points[3] -= 900;
        ASSERT_NO_FATAL_FAILURE(Receive_Map_Expecting(gas, petrol));
        Program.reset();
    }
}

// The Configuration page's Default gives the default map as well when calibration travels with the configuration
// (the default injector, LPG: 2.0 ms offset, 23 / 25 slope), and leaves the map alone otherwise.
TEST_F(Calibration_Page_E2E, ConfigurationDefaultSetsTheDefaultMapWithSaveLoadData)
{
    const std::array<int, 9> default_gas { 2000, 3840, 5680, 7520, 10280, 13040, 16720, 20400, 25000 };
    for (const bool save_load_data : { true, false }) {
        SCOPED_TRACE(save_load_data);
        Program.reset();
        ASSERT_TRUE(Write(QStringLiteral("ViretoGAS.ini"),
            QByteArray("Port_Name  /dev/no_such_vireto_port {}\nShow_New_Car  True {}\nSave_Load_Data  ")
                + (save_load_data ? "True" : "False") + " {}\n"));
        Context.Serial_Port_List = [] { return QStringList {}; };
        Start_Program();
        TForm_ViretoGAS* window = Program->Windows.Form_ViretoGAS;
        Calibration_Map_Class& map = Context.Calibration.Map;
        ASSERT_EQ(map.CLB_Last_Point, 8);
        map.CLB_Gas_Points[4] = 11000;
        map.Selected_Point = 4;
        {
            Question_Answerer yes(QMessageBox::Yes);
            window->TabSheet_Configuration->Button_CFG_DefaultClick();
        }
        std::array<int, 9> gas {};
        std::copy_n(map.CLB_Gas_Points.begin(), 9, gas.begin());
        if (save_load_data) {
            EXPECT_EQ(gas, default_gas);
            EXPECT_EQ(map.Selected_Point, -1);
        } else {
            EXPECT_EQ(gas[4], 11000);
        }
        Program.reset();
    }
}

// The trace button and the cylinder choice reach the link, which stores the chosen cylinder's gas times.
TEST_F(Calibration_Page_E2E, TraceChoiceReachesTheLink)
{
    ASSERT_TRUE(
        Write(QStringLiteral("ViretoGAS.ini"), "Port_Name  /dev/no_such_vireto_port {}\nShow_New_Car  True {}\n"));
    Context.Serial_Port_List = [] { return QStringList {}; };
    Start_Program();
    Context.Configuration->Inject_Num = 6;
    Calibration_Page* page = Program->Windows.Form_ViretoGAS->TabSheet_Calibration;
    const Link_Controls& controls = Context.Link_Owner->Controls();
    page->Button_CLB_Trace->click();
    EXPECT_TRUE(controls.CLB_Trace_Down);
    EXPECT_EQ(controls.CLB_Trace_Cylinder, 1);
    page->UpDown_TRC_Inject->setValue(6);
    EXPECT_EQ(controls.CLB_Trace_Cylinder, 6);
    page->Button_CLB_Trace->click();
    EXPECT_FALSE(controls.CLB_Trace_Down);
}
