#include "config/settings.h"
#include "controller_emulator/controller_emulator.h"
#include "platform/forms/vector_button.h"
#include "platform/forms/vector_hud.h"
#include "platform/forms/vector_shapes.h"
#include "sorvik_diagram_e2e.h"
#include "started_sorvik.h"
#include "test_support.h"
#include "ui3d/forms/diagram_view_3d.h"
#include "ui3d/forms/form_clb_3d.h"
#include "ui3d/forms/sorvik_link_host.h"
#include "ui3d/forms/sorvik_main_views_3d.h"
#include <QFile>
#include <gtest/gtest.h>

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
    Program->Main_Views->Set_Max_View(true);
    Program->Main_Views->Set_Max_View(false);
    Program->Main_Views->Set_Max_View(true);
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
