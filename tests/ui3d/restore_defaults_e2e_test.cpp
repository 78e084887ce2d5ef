/*
 * Runs the whole program against an emulated controller and checks what the Default dialog
 * restores, shows and sends. Each test connects, moves values away from their defaults, opens the
 * dialog and emits its Set button's click with an answer to the question already prepared. The
 * values in memory are compared right after the click, before any wait, and the controller's state
 * only after waiting for the transfer. The frame count taken before the click marks where the
 * search for written blocks begins, so earlier traffic is not counted.
 */
#include "calibration/calibration_car_file.h"
#include "config/configuration.h"
#include "controller_emulator/controller_emulator.h"
#include "link/firmware_version.h"
#include "platform/forms/vector_button.h"
#include "platform/forms/vector_controls.h"
#include "platform/forms/vector_label.h"
#include "program/program_link.h"
#include "question_answerer.h"
#include "started_sorvik.h"
#include "test_support.h"
#include "ui3d/config_window/form_3d_def.h"
#include "ui3d/forms/form_3d_tools.h"
#include "ui3d/forms/injector_panels_3d.h"
#include "ui3d/forms/sorvik_injectors_3d.h"
#include "ui3d/forms/sorvik_link_host.h"
#include "ui3d/injector_adjust_3d.h"
#include <QFile>
#include <gtest/gtest.h>

using emulator::Controller_Emulator;
using emulator::Controller_State;
using emulator::Protocol_Class;

namespace
{

// The program is reset in TearDown, before the fixture and the emulated controller in its base are
// taken apart.
class Restore_Defaults_E2E : public ::testing::Test, protected Started_Sorvik
{
protected:
    void TearDown() override { Program.reset(); }
    // The firmware version decides the size of the default map the tests expect: 13 x 24 for 448
    // and 8 x 12 for 260.
    void Connect(int firmware_version)
    {
        ASSERT_TRUE(
            Plug(Controller_State::Defaults(QStringLiteral("Dunmar"), firmware_version, Protocol_Class::Scripted)))
            << Plug_Error.toStdString();
        ASSERT_TRUE(Name_Port("Search_Port False {}\n"));
        Start_Program();
        // The tests write into Grid_3D straight after connecting, so the map has to be held as
        // well as the link connected.
        ASSERT_TRUE(test_support::Wait_Until(
            [&] { return Context.Link.Link_Connected && Context.Calibration.Grid_3D.Held(); }, 30000));
        Wait_For_Polls(2);
    }
    // Counts from the moment of the call: with 5 polls received, Wait_For_Polls(3) returns at 8.
    // Used after a click, it also gives an unwanted block time to show up.
    void Wait_For_Polls(int more)
    {
        const int polls = Controller->Count_Received('#');
        ASSERT_TRUE(test_support::Wait_Until([&] { return Controller->Count_Received('#') >= polls + more; }, 20000));
    }
    // The Control window's Default button, as the fitter clicks it.
    TForm_3D_Def& Open_Dialog()
    {
        // The button is found by its name and its signal emitted directly, without mouse events.
        // The dialog is then looked up by type among the 3D windows.
        Vector_Item* button = Program->Form_3D_Tools->Find(QStringLiteral("Button_3D_Tools_Default"));
        EXPECT_NE(button, nullptr);
        if (button)
            emit button->Clicked();
        TForm_3D_Def* dialog = nullptr;
        for (QWidget* window : Program->Windows_3D)
            if (auto* found = qobject_cast<TForm_3D_Def*>(window))
                dialog = found;
        EXPECT_NE(dialog, nullptr);
        return *dialog;
    }
    // Where each command's first frame came after the given frame, in the order received.
    std::string Block_Order(size_t from) const
    {
        // The command is a frame's second byte. Frames shorter than two bytes and other commands,
        // such as the '#' polls, are passed over, and repeats are dropped: 2, 2, #, 3, 4, ., .
        // gives "234.".
        std::string order;
        const std::vector<QByteArray> all = Controller->Received_Frames();
        for (size_t i = from; i < all.size(); ++i) {
            const char command = all[i].size() > 1 ? all[i][1] : 0;
            if (std::string("234.").find(command) != std::string::npos && order.find(command) == std::string::npos)
                order += command;
        }
        return order;
    }
    // Cells are numbered from 1 and a value of 100 means 1.00. The size is asserted first, so the
    // loops stay within the map.
    void Expect_Default_Map(int cols, int rows)
    {
        const RPM_Grid_3D_Class& map = Context.Calibration.Grid_3D;
        ASSERT_EQ(map.Cols(), cols);
        ASSERT_EQ(map.Rows(), rows);
        for (int i = 1; i <= cols; ++i)
            for (int j = 1; j <= rows; ++j)
                ASSERT_EQ(map.Value(i, j), 100) << i << "," << j;
    }
};

} // namespace

// All four parts restored in memory; the controller receives the configuration, calibration, adjustment and map
// blocks in that order, and the monitoring goes on. The boxes are read at the click: unticking them while the
// transfer waits changes nothing.
TEST_F(Restore_Defaults_E2E, AllFourAreRestoredAndSentInOrderThenMonitoringGoesOn)
{
    Connect(448);
    // The controller starts away from 1.00, so a 128 found there later must have been written by
    // the restore.
    Controller->State().Injector_Factors.fill(150);
    Configuration_Class& cfg = *Context.Configuration;
    // Copied before the edits below, then set to defaults by the same function with the conditions
    // of this firmware and program.
    Configuration_Class expected_cfg = cfg;
    CFG_Set_Defaults(expected_cfg, Default_Conditions_For(448, true, Program_Variant::Sorvik));
    // Defaults of the configuration: 30 for the switch-over temperature, Sorvik's 900 rpm for the idle limit.
    ASSERT_EQ(expected_cfg.PG_Temper, 30);
    ASSERT_EQ(expected_cfg.GP_RPM_Petrol_Idle, 900);
    cfg.PG_Temper = 55;
    cfg.GP_RPM_Petrol_Idle = 1200;
    Calibration_Map_Class expected_map = Context.Calibration.Map;
    // The conditions come from the default configuration, not the edited one, because the
    // configuration is restored together with the map and the map's points depend on it.
    expected_map.CLB_Set_Default_Map(Default_Map_Conditions_Of(expected_cfg, Program_Variant::Sorvik));
    // One gas point is shifted and a point selected, so both the restored points and the cleared
    // selection (-1) are visible changes.
    Context.Calibration.Map.CLB_Gas_Points[2] += 7;
    Context.Calibration.Map.Selected_Point = 2;
    for (int c = 1; c <= Injector_Cylinders_Max; ++c)
        Context.Calibration.Factors.Set_Factor(c, 150);
    Context.Calibration.Grid_3D.Set_Value(1, 1, 130);

    TForm_3D_Def& dialog = Open_Dialog();
    ASSERT_TRUE(dialog.isVisible());
    const Restore_Choice all = dialog.Choice();
    ASSERT_TRUE(all.Configuration && all.Diagram && all.Adjustment && all.RPM_Map);
    // Taken after connecting and opening the dialog, so Block_Order sees only frames that follow
    // the click.
    const size_t start = Controller->Received_Frames().size();
    // Must exist before the click, since the question is asked and answered while the signal is
    // being handled.
    Question_Answerer yes(QMessageBox::Yes);
    emit dialog.Set_Button()->Clicked();
    // The question named all four parts, and that they go to the controller at once.
    ASSERT_EQ(yes.Asked.size(), 1);
    EXPECT_EQ(yes.Asked[0],
        "Replace with the factory defaults:\n  - the configuration\n  - the calibration map\n  - the injector "
        "adjustment factors\n  - the RPM correction map\n\nThey are sent to the controller at once.");
    // Comes before any wait for the transfer. The same empty choice is expected when the dialog is
    // shown again at the end.
    dialog.Set_Choice({});
    EXPECT_FALSE(dialog.isVisible());

    // Restored at once.
    EXPECT_EQ(cfg.PG_Temper, 30);
    EXPECT_EQ(cfg.GP_RPM_Petrol_Idle, 900);
    EXPECT_EQ(Context.Calibration.Map.CLB_Gas_Points, expected_map.CLB_Gas_Points);
    EXPECT_EQ(Context.Calibration.Map.CLB_Petrol_Points, expected_map.CLB_Petrol_Points);
    EXPECT_EQ(Context.Calibration.Map.Selected_Point, -1);
    for (int c = 1; c <= Injector_Cylinders_Max; ++c)
        EXPECT_EQ(Context.Calibration.Factors.Factor(c), 128) << c;
    Expect_Default_Map(13, 24);

    // Waits for four different commands in whatever order, so a wrong order fails in the
    // comparison below with the order printed instead of running into the time limit.
    ASSERT_TRUE(test_support::Wait_Until([&] { return Block_Order(start).size() == 4; }, 30000));
    // Block_Order notes only a command's first frame, so the map's arrival is judged by its full
    // contents. The image's first two bytes are cut off because the controller's Grid.Data does
    // not hold them.
    const QByteArray expected_grid = Context.Calibration.Grid_3D.Send_Image(448).mid(2);
    ASSERT_TRUE(test_support::Wait_Until([&] { return Controller->State().Grid.Data == expected_grid; }, 30000));
    Wait_For_Polls(3);
    EXPECT_EQ(Block_Order(start), "234.");
    // The cylinders the default configuration drives carry factor 1.00 (byte 128) now.
    for (int c = 0; c < expected_cfg.Inject_Num; ++c)
        EXPECT_EQ(Controller->State().Injector_Factors[c], 128) << c;
    EXPECT_EQ(Controller->State().Grid.Cols, 13);
    EXPECT_EQ(Controller->State().Grid.Rows, 24);
    // The dialog remembers what the fitter left ticked.
    dialog.show();
    EXPECT_FALSE(dialog.Choice().Configuration || dialog.Choice().Diagram || dialog.Choice().Adjustment
        || dialog.Choice().RPM_Map);
}

// Only the RPM map on fixed-size firmware: 8 x 12 cells of 1.00, sent alone; the rest stays as it was.
TEST_F(Restore_Defaults_E2E, OnlyTheMapOnFixedSizeFirmwareSendsEightByTwelveOfOne)
{
    Connect(260);
    // One cell is moved off 1.00 so that restoring the map changes something, and the factors are
    // set to 140, which must survive.
    Context.Calibration.Grid_3D.Set_Value(2, 3, 140);
    for (int c = 1; c <= Injector_Cylinders_Max; ++c)
        Context.Calibration.Factors.Set_Factor(c, 140);
    // A copy, so the comparison after the click is with the points as they were before it.
    const auto gas_points = Context.Calibration.Map.CLB_Gas_Points;
    const int cylinders = Context.Configuration->Inject_Num;

    TForm_3D_Def& dialog = Open_Dialog();
    // The fourth value is the RPM map, as the question's text confirms below.
    dialog.Set_Choice({ false, false, false, true });
    const size_t start = Controller->Received_Frames().size();
    Question_Answerer yes(QMessageBox::Yes);
    emit dialog.Set_Button()->Clicked();
    ASSERT_EQ(yes.Asked.size(), 1);
    EXPECT_EQ(yes.Asked[0],
        "Replace with the factory defaults:\n  - the RPM correction map\n\nThey are sent to the controller at once.");
    EXPECT_FALSE(dialog.isVisible());
    Expect_Default_Map(8, 12);
    EXPECT_EQ(Context.Calibration.Map.CLB_Gas_Points, gas_points);
    EXPECT_EQ(Context.Configuration->Inject_Num, cylinders);
    for (int c = 1; c <= Injector_Cylinders_Max; ++c)
        EXPECT_EQ(Context.Calibration.Factors.Factor(c), 140) << c;

    const QByteArray expected_grid = Context.Calibration.Grid_3D.Send_Image(260).mid(2);
    ASSERT_TRUE(test_support::Wait_Until([&] { return Controller->State().Grid.Data == expected_grid; }, 30000));
    Wait_For_Polls(3);
    // Checked after three more polls, so a configuration, calibration or adjustment block sent
    // late would show here too.
    EXPECT_EQ(Block_Order(start), ".");
    // 8 x 12 cells of 1.00: every factor byte reads back as 1.00 by the controller's rule (byte / 1.28).
    const QByteArray& data = Controller->State().Grid.Data;
    // 16 + 12 bytes come before the 96 cell bytes, 124 in all, so the factors begin at index 28.
    ASSERT_EQ(data.size(), 2 * 8 + 12 + 8 * 12);
    // The cast matters where char is signed: 128 would read as -128 and give -100. With it 128
    // gives 100, while 127 would give 99.
    for (int k = 2 * 8 + 12; k < data.size(); ++k)
        EXPECT_EQ(uint8_t(data[k]) * 100 / 128, 100) << k;
}

// The adjustment rows on show: a restore of the factors shows 1.00 on every row at once, and the controller gets
// factor byte 128.
TEST_F(Restore_Defaults_E2E, RestoredFactorsAreShownOnTheAdjustmentRowsAtOnce)
{
    Connect(448);
    Controller->State().Injector_Factors.fill(150);
    auto* adjust = Program->Form_3D_Tools->Find_As<Vector_Button>(QStringLiteral("Button_3D_Tools_ADJ"));
    ASSERT_NE(adjust, nullptr);
    // Emitting the signal does not press the button, so its pressed state is set by hand first.
    adjust->Set_Pressed(true);
    emit adjust->Clicked();
    ASSERT_TRUE(Program->In_Adjustment_Mode());
    const auto gas_text = [this](int row) { return Program->Injectors->Rows->Row_At(row).Gas_Label->Text(); };
    const int rows = Program->Injectors->Rows->Rows_Built();
    // With no rows built the loops below would check nothing and still pass.
    ASSERT_GT(rows, 0);
    // The row has to show the controller's 150 first; otherwise a 1.00 after the click would not
    // prove that the restore changed the display.
    ASSERT_TRUE(test_support::Wait_Until([&] { return gas_text(0) == ADJ_3D_Factor_Text(150); }, 10000))
        << gas_text(0).toStdString();

    TForm_3D_Def& dialog = Open_Dialog();
    Restore_Choice only_factors;
    only_factors.Adjustment = true;
    dialog.Set_Choice(only_factors);
    Question_Answerer yes(QMessageBox::Yes);
    emit dialog.Set_Button()->Clicked();
    ASSERT_EQ(yes.Asked.size(), 1);
    // Read with no wait after the click: the labels must already be changed when the handler
    // returns, whatever the transfer is doing.
    for (int row = 0; row < rows; ++row)
        EXPECT_EQ(gas_text(row), QStringLiteral("1.00")) << row;
    ASSERT_TRUE(test_support::Wait_Until([&] { return Controller->State().Injector_Factors[0] == 128; }, 30000));
    for (int c = 0; c < rows; ++c)
        EXPECT_EQ(Controller->State().Injector_Factors[c], 128) << c;
}

// No to the question: nothing is restored, nothing goes to the controller (a later poll comes and still no block
// was written) and the dialog stays open with its boxes as they were.
TEST_F(Restore_Defaults_E2E, NoToTheQuestionRestoresAndSendsNothing)
{
    Connect(448);
    Configuration_Class& cfg = *Context.Configuration;
    // All four parts are moved off their defaults, so a restore of any one of them would be
    // noticed.
    cfg.PG_Temper = 55;
    Context.Calibration.Map.CLB_Gas_Points[2] += 7;
    const auto gas_points = Context.Calibration.Map.CLB_Gas_Points;
    for (int c = 1; c <= Injector_Cylinders_Max; ++c)
        Context.Calibration.Factors.Set_Factor(c, 150);
    Context.Calibration.Grid_3D.Set_Value(1, 1, 130);
    // The image in sending form stands for the whole map, so a single comparison after the click
    // covers it.
    const QByteArray grid = Context.Calibration.Grid_3D.Send_Image(448);

    TForm_3D_Def& dialog = Open_Dialog();
    const Restore_Choice all = dialog.Choice();
    ASSERT_TRUE(all.Configuration && all.Diagram && all.Adjustment && all.RPM_Map);
    const size_t start = Controller->Received_Frames().size();
    Question_Answerer no(QMessageBox::No);
    emit dialog.Set_Button()->Clicked();
    ASSERT_EQ(no.Asked.size(), 1);
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_TRUE(dialog.Choice().Configuration && dialog.Choice().Diagram && dialog.Choice().Adjustment
        && dialog.Choice().RPM_Map);
    EXPECT_EQ(cfg.PG_Temper, 55);
    EXPECT_EQ(Context.Calibration.Map.CLB_Gas_Points, gas_points);
    for (int c = 1; c <= Injector_Cylinders_Max; ++c)
        EXPECT_EQ(Context.Calibration.Factors.Factor(c), 150) << c;
    EXPECT_EQ(Context.Calibration.Grid_3D.Send_Image(448), grid);
    Wait_For_Polls(3);
    // An empty order means that none of the four block commands was received since the click,
    // though polls went on.
    EXPECT_EQ(Block_Order(start), "");
}
