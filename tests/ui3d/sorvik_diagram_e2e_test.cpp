#include "config/settings.h"
#include "controller_emulator/controller_emulator.h"
#include "platform/forms/vector_button.h"
#include "platform/forms/vector_hud.h"
#include "platform/forms/vector_shapes.h"
#include "screenshots.h"
#include "started_sorvik.h"
#include "test_support.h"
#include "ui3d/forms/diagram_view_3d.h"
#include "ui3d/forms/form_clb_3d.h"
#include "ui3d/forms/sorvik_link_host.h"
#include <QFile>
#include <gtest/gtest.h>

using emulator::Controller_Emulator;
using emulator::Controller_State;
using emulator::Protocol_Class;

namespace
{

// Sorvik connected to the emulator, its diagram showing the controller's map.
class Sorvik_Diagram_E2E : public ::testing::Test, protected Started_Sorvik
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(Plug(Controller_State::Defaults(QStringLiteral("Dunmar"), 448, Protocol_Class::Scripted)))
            << Plug_Error.toStdString();
        ASSERT_TRUE(Name_Port());
        Controller->State().Live_Frozen = true;
        Start_Program();
        ASSERT_TRUE(test_support::Wait_Until(
            [&] { return Context.Link.Link_Connected && Controller->Count_Received('#') >= 3; }, 20000));
        ASSERT_TRUE(Program->Diagram_3D);
        // The connection program reads the map: the diagram holds the controller's curve.
        const bool matched = test_support::Wait_Until([&] { return Emulator_Matches_Map(); }, 5000);
        if (!matched) {
            QString t = QString::fromLatin1(Controller->Received_Commands().toHex(' '));
            for (int i = 0; i < 9; ++i)
                t += QStringLiteral(" | %1/%2 %3/%4")
                         .arg(Controller->State().Map[i].Petrol)
                         .arg(Controller->State().Map[i].Gas)
                         .arg(Map().CLB_Petrol_Points[i])
                         .arg(Map().CLB_Gas_Points[i]);
            ADD_FAILURE() << t.toStdString() << " n=" << Controller->State().Map_Point_Count();
        }
        ASSERT_TRUE(matched);
    }
    void TearDown() override { Program.reset(); }

    Diagram_View_3D& Diagram() { return *Program->Diagram_3D; }
    const Calibration_Map_Class& Map() const { return Context.Calibration.Map; }
    bool Emulator_Matches_Map() const
    {
        const int n = Controller->State().Map_Point_Count();
        if (n != Map().CLB_Last_Point + 1)
            return false;
        for (int i = 0; i < n; ++i) {
            const auto& p = Controller->State().Map[size_t(i)];
            if (p.Gas != Map().CLB_Gas_Points[size_t(i)] || (p.Petrol & 0x7FFF) != Map().CLB_Petrol_Points[size_t(i)])
                return false;
        }
        return true;
    }
    // The last word written to a map code ('a' .. '~') in the map frames ('3': code, high byte, low byte, ...),
    // or -1.
    int Last_Word(uint8_t code) const
    {
        int word = -1;
        for (const QByteArray& f : Controller->Received_Frames())
            if (uint8_t(f[1]) == '3')
                for (int i = 2; i + 2 <= f.size() - 2; i += 3)
                    if (uint8_t(f[i]) == code)
                        word = uint8_t(f[i + 1]) << 8 | uint8_t(f[i + 2]);
        return word;
    }
    void Drag(int node, QPointF by)
    {
        Vector_Circle* c = Diagram().Node_Circles[size_t(node)];
        emit c->Mouse_Down(Qt::LeftButton, { 7, 7 });
        emit c->Mouse_Move(Qt::LeftButton, QPointF(7, 7) + by);
        emit c->Mouse_Up(Qt::LeftButton, QPointF(7, 7) + by);
    }
};

void QTest_Wait(int ms)
{
    test_support::Wait_Until([] { return false; }, ms);
}

} // namespace

TEST_F(Sorvik_Diagram_E2E, ADraggedNodeReachesTheControllerAndBackGoesBack)
{
    const auto before_gas = Map().CLB_Gas_Points;
    ASSERT_EQ(Diagram().History.Count(), 1);
    Controller->Clear_Records();
    Drag(4, { 0, -14 });
    const int moved = Map().CLB_Gas_Points[4];
    ASSERT_NE(moved, before_gas[4]);
    // Nothing goes before the second is over.
    EXPECT_EQ(Last_Word(0x61 + 3 * 4 + 1), -1);
    ASSERT_TRUE(test_support::Wait_Until([&] { return Diagram().Phases.Input_Locked(); }, 3000));
    ASSERT_TRUE(test_support::Wait_Until([&] { return Emulator_Matches_Map(); }, 8000));
    // On the wire: node 4's gas word (code 'a' + 3 x 4 + 1) carries the new time.
    EXPECT_EQ(Last_Word(0x61 + 3 * 4 + 1), moved);
    EXPECT_EQ(Controller->State().Map[4].Gas, moved);
    EXPECT_EQ(Diagram().History.Count(), 2);
    // After two more seconds the diagram takes the pointer again.
    ASSERT_TRUE(test_support::Wait_Until([&] { return !Diagram().Phases.Input_Locked(); }, 4000));

    // Back sends the curve as it was read.
    Diagram().CLB_3D_History_Back();
    EXPECT_EQ(Map().CLB_Gas_Points, before_gas);
    ASSERT_TRUE(test_support::Wait_Until([&] { return Controller->State().Map[4].Gas == before_gas[4]; }, 8000));
    EXPECT_TRUE(Emulator_Matches_Map());
}

TEST_F(Sorvik_Diagram_E2E, ThePointMoveButtonsStepTheChosenNode)
{
    TForm_CLB_3D& w = *Program->Form_CLB_3D;
    auto* up = w.Find_As<Vector_Button>(QStringLiteral("Button_CLB_3D_Up"));
    auto* right_up = w.Find_As<Vector_Button>(QStringLiteral("Button_CLB_3D_RightUp"));
    ASSERT_TRUE(up && right_up);
    const int gas = Map().CLB_Gas_Points[3];
    emit up->Clicked(); // no node chosen: nothing
    EXPECT_EQ(Map().CLB_Gas_Points[3], gas);
    Diagram().Key(Qt::Key_3);
    emit up->Clicked();
    EXPECT_EQ(Map().CLB_Gas_Points[3], gas + 50);
    Diagram().Timer_CLB_3D_Btn.stop();
    Diagram().Editor.Step_Timer_Expired();
    Diagram().Key(Qt::Key_8); // the last node: no diagonal
    const auto before = Map().CLB_Gas_Points;
    emit right_up->Clicked();
    EXPECT_EQ(Map().CLB_Gas_Points, before);
    // The step reaches the controller a second later.
    Diagram().Key(Qt::Key_3);
    ASSERT_TRUE(test_support::Wait_Until([&] { return Controller->State().Map[3].Gas == gas + 50; }, 8000));
}

TEST_F(Sorvik_Diagram_E2E, SendingTheMapAsReadChangesNothingInTheController)
{
    const auto points = Controller->State().Map;
    Controller->Clear_Records();
    Diagram().CLB_3D_Save_Diagram_History();
    Diagram().CLB_3D_History_Back(); // the same curve twice in the history: Back sends what was read
    ASSERT_TRUE(test_support::Wait_Until([&] { return Controller->Count_Received('3') > 0; }, 8000));
    const int polls = Controller->Count_Received('#');
    ASSERT_TRUE(test_support::Wait_Until([&] { return Controller->Count_Received('#') >= polls + 2; }, 8000));
    // Every node's gas and petrol word went out, each equal to what was read.
    for (int i = 0; i < Controller->State().Map_Point_Count(); ++i) {
        const uint8_t gas_code = uint8_t(i < 6 ? 0x61 + 3 * i + 1 : 0x76 + 3 * (i - 6) + 1);
        EXPECT_EQ(Last_Word(gas_code), points[size_t(i)].Gas) << i;
        EXPECT_EQ(Last_Word(uint8_t(gas_code + 1)), points[size_t(i)].Petrol) << i;
    }
    const int n = Controller->State().Map_Point_Count();
    for (int i = 0; i < n; ++i) {
        EXPECT_EQ(Controller->State().Map[size_t(i)].Gas, points[size_t(i)].Gas) << i;
        EXPECT_EQ(Controller->State().Map[size_t(i)].Petrol, points[size_t(i)].Petrol) << i;
    }
}

// Maximising the diagram lays it out anew and reads the values back from the new places: that must give the map as
// read, and nothing goes to the controller.
TEST_F(Sorvik_Diagram_E2E, MaximisingAndRestoringTheDiagramSendsNothingAndKeepsTheMap)
{
    const auto points = Controller->State().Map;
    const auto gas = Map().CLB_Gas_Points;
    const auto petrol = Map().CLB_Petrol_Points;
    Controller->Clear_Records();
    Program->CLB_3D_Set_Max_View(true);
    Program->CLB_3D_Set_Max_View(false);
    Program->CLB_3D_Set_Max_View(true);
    const int polls = Controller->Count_Received('#');
    // Longer than the transmit timer's second.
    ASSERT_TRUE(test_support::Wait_Until([&] { return Controller->Count_Received('#') >= polls + 6; }, 8000));
    QTest_Wait(1200);
    EXPECT_EQ(Controller->Count_Received('3'), 0);
    EXPECT_EQ(Map().CLB_Gas_Points, gas);
    EXPECT_EQ(Map().CLB_Petrol_Points, petrol);
    EXPECT_TRUE(Emulator_Matches_Map());
    for (int i = 0; i < Controller->State().Map_Point_Count(); ++i)
        EXPECT_EQ(Controller->State().Map[size_t(i)].Gas, points[size_t(i)].Gas) << i;
    // The taller diagram still sends a dragged node.
    Drag(2, { 0, -20 });
    const int moved = Map().CLB_Gas_Points[2];
    ASSERT_NE(moved, gas[2]);
    ASSERT_TRUE(test_support::Wait_Until([&] { return Controller->State().Map[2].Gas == moved; }, 8000));
    EXPECT_EQ(Last_Word(0x61 + 3 * 2 + 1), moved);
}

TEST_F(Sorvik_Diagram_E2E, CountOnTheControllersMAPPointsEndsWithPending23)
{
    // The emulator's MAP points reach the diagram with the map.
    ASSERT_TRUE(test_support::Wait_Until(
        [&] { return std::any_of(Map().CLB_MAP_Gas.begin(), Map().CLB_MAP_Gas.end(), [](int v) { return v != 0; }); },
        8000));
    Controller->Clear_Records();
    // One point far off the curve: its petrol time sits in the band of nodes 1 and 2.
    auto& map = Context.Calibration.Map;
    const int p1 = map.CLB_Petrol_Points[1], p2 = map.CLB_Petrol_Points[2];
    map.CLB_MAP_Gas.fill(0);
    map.CLB_MAP_Petrol.fill(0);
    map.CLB_MAP_Petrol[3] = (p1 + 100) / 10;
    map.CLB_MAP_Gas[3] = std::min(p1 + 1600, p2 - 10) / 10;
    Diagram().CLB_3D_Map_Control_Count();
    ASSERT_TRUE(Diagram().Message_Open());
    ASSERT_EQ(Diagram().Message_Key, QStringLiteral("Error_MAP_Ctrl"));
    Diagram().Message_Yes();
    Diagram().Message_Yes();
    EXPECT_EQ(Context.Link.Pending_Request, 23);
    ASSERT_TRUE(test_support::Wait_Until([&] { return !Diagram().Message_Open(); }, 3000));
    // The corrected curve goes out with request 23: the controller then holds it.
    ASSERT_TRUE(test_support::Wait_Until([&] { return Emulator_Matches_Map(); }, 8000));
}

// Pictures of the diagram's states for a person to look at (run by hand with --gtest_also_run_disabled_tests).
TEST_F(Sorvik_Diagram_E2E, DISABLED_Screenshots)
{
    TForm_CLB_3D& w = *Program->Form_CLB_3D;
    auto shot = [&](const char* name) {
        QCoreApplication::processEvents();
        test_support::Keep_Picture(w, QStringLiteral("sorvik_diagram_%1.png").arg(QLatin1String(name)));
    };
    Controller->State().Live_Frozen = false;
    QTest_Wait(3000);
    Diagram().Set_Min_Petrol_View(true);
    Diagram().Set_Max_RPM_View(true);
    QTest_Wait(3000);
    shot("marks_map_points");
    Diagram().Key(Qt::Key_4);
    shot("selected");
    Diagram().CLB_3D_Open_History_Popup(200, 150);
    shot("history");
    Diagram().CLB_3D_Close_History_Popup();
    Diagram().Key(Qt::Key_Escape);
    auto& map = Context.Calibration.Map;
    map.CLB_MAP_Petrol[3] = (map.CLB_Petrol_Points[1] + 100) / 10;
    map.CLB_MAP_Gas[3] = std::min(map.CLB_Petrol_Points[1] + 1600, map.CLB_Petrol_Points[2] - 10) / 10;
    Diagram().CLB_3D_Map_Control_Count();
    shot("message");
    Diagram().Message_Yes();
    shot("corrected");
}

// A car file named that the controller does not carry yet (class 0x17): a dragged node sends the car name first,
// then the map; the controller holds both.
TEST_F(Sorvik_Diagram_E2E, ADraggedNodeAfterANewCarFileWritesTheNameAndTheMap)
{
    ASSERT_NE(Controller->State().Car_Name.left(4), QByteArray("NEW3"));
    Context.Settings->CFG_File_Name = "NEW3.cfg";
    Controller->Clear_Records();
    Drag(4, { 0, -14 });
    const int moved = Map().CLB_Gas_Points[4];
    ASSERT_TRUE(test_support::Wait_Until(
        [&] { return Controller->State().Map[4].Gas == moved && Controller->State().Car_Name.startsWith("NEW3"); },
        10000))
        << Controller->Received_Commands().toStdString();
    const int polls = Controller->Count_Received('#');
    ASSERT_TRUE(test_support::Wait_Until([&] { return Controller->Count_Received('#') >= polls + 2; }, 8000));
    EXPECT_TRUE(Emulator_Matches_Map());
    // The name went ahead of the map.
    const QByteArray commands = Controller->Received_Commands();
    ASSERT_GE(commands.indexOf('-'), 0);
    EXPECT_LT(commands.indexOf('-'), commands.indexOf('3'));
}
