#include "calibration/forms/calibration_page.h"
#include "controller_emulator/controller_emulator.h"
#include "program/program_context.h"
#include "started_viretogas.h"
#include "test_support.h"
#include "ui2d/forms/form_viretogas.h"
#include <QFile>
#include <QMouseEvent>
#include <QTabWidget>
#include <QTest>
#include <gtest/gtest.h>

using emulator::Controller_Emulator;
using emulator::Controller_State;
using emulator::Protocol_Class;

namespace
{

class Calibration_Page_E2E : public ::testing::Test, protected Started_ViretoGAS
{
protected:
    void TearDown() override { Program.reset(); }
};

} // namespace

// The map read from the controller is drawn; a point moved on the chart is sent on release (transmit-now) and
// the controller holds it.
TEST_F(Calibration_Page_E2E, APointMovedOnTheChartArrivesInTheController)
{
    Controller_State state = Controller_State::Defaults(QStringLiteral("Dunmar"), 450, Protocol_Class::Scripted);
    Controller_Emulator controller(state);
    QString error;
    ASSERT_TRUE(controller.Open(&error)) << error.toStdString();
    const QString port = Base.filePath(QStringLiteral("ttyUSB0"));
    ASSERT_TRUE(QFile::link(controller.Device_Path(), port));
    ASSERT_TRUE(Write(QStringLiteral("ViretoGAS.ini"),
        "Port_Name  " + port.toLocal8Bit()
            + " {}\nShow_New_Car  True {}\nCode_Page  1251 {}\nTransmit_Now  True {}\nSave_Load_Data  False {}\n"));
    Context.Serial_Port_List = [port] { return QStringList { port }; };
    Start_Program();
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
    QMouseEvent hover(QEvent::MouseMove, from, chart->mapToGlobal(from), Qt::NoButton, {}, {});
    QApplication::sendEvent(chart, &hover);
    QTest::mousePress(chart, Qt::LeftButton, {}, from);
    QMouseEvent move(QEvent::MouseMove, to, chart->mapToGlobal(to), Qt::LeftButton, Qt::LeftButton, {});
    QApplication::sendEvent(chart, &move);
    QTest::mouseRelease(chart, Qt::LeftButton, {}, to);
    const int moved_gas = map.CLB_Gas_Points[4];
    ASSERT_GT(moved_gas, controller.State().Map[4].Gas + 1000);

    ASSERT_TRUE(test_support::Wait_Until([&] { return controller.State().Map[4].Gas == moved_gas; }, 20000));
    for (int i = 0; i <= 8; ++i) {
        EXPECT_EQ(controller.State().Map[std::size_t(i)].Gas, map.CLB_Gas_Points[std::size_t(i)]) << i;
        EXPECT_EQ(controller.State().Map[std::size_t(i)].Petrol & 0x7FFF, map.CLB_Petrol_Points[std::size_t(i)]) << i;
    }
}
