#include "calibration/calibration_map.h"
#include "config/configuration.h"
#include "config/key_file.h"
#include "config/settings.h"
#include "controller_emulator/controller_emulator.h"
#include "controller_emulator/controller_state.h"
#include "emulator_frames.h"
#include "link/link_codec.h"
#include "platform/forms/vector_button.h"
#include "platform/forms/vector_controls.h"
#include "platform/forms/vector_hud.h"
#include "platform/forms/vector_label.h"
#include "platform/forms/vector_shapes.h"
#include "platform/forms/vector_window.h"
#include "program/program_link.h"
#include "screenshots.h"
#include "sorvik_adjustment_e2e.h"
#include "started_sorvik.h"
#include "status_line_table.h"
#include "test_support.h"
#include "ui3d/config_window/form_3d_cfg.h"
#include "ui3d/config_window/sorvik_config_services.h"
#include "ui3d/forms/acb_panel_3d.h"
#include "ui3d/forms/form_3d_indic.h"
#include "ui3d/forms/form_3d_tools.h"
#include "ui3d/forms/form_clb_3d.h"
#include "ui3d/forms/injector_adjust_view_3d.h"
#include "ui3d/forms/injector_panels_3d.h"
#include "ui3d/forms/sorvik_acb_3d.h"
#include "ui3d/forms/sorvik_acb_run.h"
#include "ui3d/forms/sorvik_adjust_run.h"
#include "ui3d/forms/sorvik_diagram_3d.h"
#include "ui3d/forms/sorvik_injectors_3d.h"
#include "ui3d/forms/sorvik_tools_3d.h"
#include "ui3d/injector_adjust_3d.h"
#include <QFile>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QTest>
#include <algorithm>
#include <cmath>
#include <gtest/gtest.h>

using emulator::Controller_Emulator;
using emulator::Controller_State;
using emulator::Protocol_Class;

// "Start" tests the cylinders one after the other, shows their petrol times, and the factors it found reach the
// controller; the window is locked meanwhile and given back at the end.
TEST_F(Sorvik_Adjustment_E2E, RunMeasuresEveryCylinderAndSendsTheFactors)
{
    Connect_Idle_Engine();
    Controller->Clear_Records();
    Press_Run();
    Sorvik_Adjust_Run& run = *Program->Injectors->Adjust_Run;
    ASSERT_TRUE(run.Running());
    Injector_Adjust_View_3D& view = *Program->Injectors->Adjust;
    EXPECT_EQ(view.Run_Button()->Text(), Context.Lang_Text(QStringLiteral("Stop")));
    EXPECT_TRUE(view.Run_Button()->isEnabled());
    EXPECT_TRUE(view.Run_Button_Frame()->isVisible());
    EXPECT_FALSE(view.Factor_Row_At(0).Plus->isEnabled());
    EXPECT_FALSE(view.Clear_Button()->isEnabled());
    EXPECT_FALSE(Tools_Button("Button_3D_Tools_CFG")->isEnabled());
    EXPECT_FALSE(Tools_Button("HudButton_3D_Tools_Pult_G")->isEnabled());
    EXPECT_FALSE(Program->Form_3D_Indic->isEnabled());
    EXPECT_TRUE(Program->Form_3D_Tools->Find_As<Vector_Item>(QStringLiteral("ProgressBar_3D_Tools_ADJ"))->isVisible());
    EXPECT_EQ(Tools_Button("Button_3D_Tools_ADJ")->Text(), Context.Lang_Text(QStringLiteral("ADJ_Prompt_Run")));
    // Cleared first: every factor 1.00 in the controller.
    ASSERT_TRUE(test_support::Wait_Until([&] { return Controller->State().Injector_Factors[3] == 128; }, 20000));
    ASSERT_TRUE(test_support::Wait_Until([&] { return !run.Running(); }, 120000));

    EXPECT_EQ(run.Prompt(), Context.Lang_Text(QStringLiteral("ACB_Prompt_Test_Completion")));
    // One cylinder at a time on gas, petrol between them.
    const std::vector<int> expected_modes = { 0x41, 0x14, 0x41, 0x24, 0x41, 0x44, 0x41, 0x84, 0x41 };
    EXPECT_EQ(Mode_Requests(), expected_modes);
    // Each cylinder alone on gas made the control unit inject more petrol: factors above 1.00, within 0.80..1.20,
    // the controller's as written, read back through the last write's factor frames.
    const Injector_Factors_Class& factors = Context.Calibration.Factors;
    ASSERT_TRUE(
        test_support::Wait_Until([&] { return Controller->State().Injector_Factors[3] == factors.Factor(4); }, 10000));
    const auto writes = Factor_Writes();
    ASSERT_GE(writes.size(), 2u);
    const std::array<int, 3> last_s
        = *std::find_if(writes.rbegin(), writes.rend(), [](const std::array<int, 3>& w) { return w[0] == 's'; });
    const std::array<int, 3> last_t
        = *std::find_if(writes.rbegin(), writes.rend(), [](const std::array<int, 3>& w) { return w[0] == 't'; });
    EXPECT_EQ(last_s, (std::array<int, 3> { 's', factors.Factor(1), factors.Factor(2) }));
    EXPECT_EQ(last_t, (std::array<int, 3> { 't', factors.Factor(3), factors.Factor(4) }));
    for (int k = 1; k <= 4; ++k) {
        SCOPED_TRACE(k);
        const int code = factors.Factor(k);
        EXPECT_EQ(Controller->State().Injector_Factors[size_t(k - 1)], code);
        EXPECT_GT(code, 128);
        EXPECT_GE(code, ADJ_3D_Code_Of_Percent(80));
        EXPECT_LE(code, ADJ_3D_Code_Of_Percent(120));
        // The smallest code showing its percentage again.
        EXPECT_EQ(code, ADJ_3D_Code_Of_Percent(ADJ_3D_Percent_Of_Code(code)));
        EXPECT_EQ(Gas_Text(k - 1), ADJ_3D_Factor_Text(code));
        // Reference (petrol alone) about 3.5 ms, the test time above it.
        const Injector_Panels_3D::Row& row = Program->Injectors->Rows->Row_At(k - 1);
        const double reference = row.Petrol_Label_1->Text().toDouble();
        const double test = row.Petrol_Label_2->Text().toDouble();
        EXPECT_NEAR(reference, 3.5, 0.1) << row.Petrol_Label_1->Text().toStdString();
        EXPECT_GT(test, reference) << row.Petrol_Label_2->Text().toStdString();
    }
    // The last cylinder's factor by the formula, from the run's averages of its reference and test petrol times:
    // (1 - 4 (1 - t / r) + 0.005) x 100 rounded, stored as the first code showing that percentage.
    const Autocal_Engine& engine = *run.Engine();
    ASSERT_GT(engine.Gas_Count, 0);
    ASSERT_GT(engine.Petrol_Count, 0);
    const double t = double(engine.Gas_Sum / engine.Gas_Count);
    const double r = double(engine.Petrol_Sum / engine.Petrol_Count);
    const int percent = int(std::nearbyint((1 - 4 * (1 - t / r) + 0.005) * 100));
    EXPECT_EQ(factors.Factor(4), ADJ_3D_Code_Of_Percent(percent)) << t << " / " << r;
    // A read right after gives the same factors back.
    std::array<int, 4> held {};
    for (int k = 1; k <= 4; ++k)
        held[size_t(k - 1)] = factors.Factor(k);
    Context.Calibration.Factors.Clear();
    Program->Tools_3D->Set_Pending_Request(Request_Code::Read_Injector_Factors, Request_Cause::Read);
    ASSERT_TRUE(test_support::Wait_Until([&] { return factors.Factor(1) == held[0]; }, 10000));
    for (int k = 1; k <= 4; ++k)
        EXPECT_EQ(factors.Factor(k), held[size_t(k - 1)]) << k;
    // Back to normal: all on petrol, the window unlocked, "Start" again.
    EXPECT_EQ(Controller->State().Work_Mode, 1);
    EXPECT_EQ(view.Run_Button()->Text(), Context.Lang_Text(QStringLiteral("Start")));
    EXPECT_FALSE(view.Run_Button()->Is_Pressed());
    EXPECT_FALSE(view.Run_Button_Frame()->isVisible());
    EXPECT_TRUE(view.Factor_Row_At(0).Plus->isEnabled());
    EXPECT_TRUE(Tools_Button("Button_3D_Tools_CFG")->isEnabled());
    EXPECT_TRUE(Program->Form_3D_Indic->isEnabled());
    EXPECT_FALSE(Program->Form_3D_Tools->Find_As<Vector_Item>(QStringLiteral("ProgressBar_3D_Tools_ADJ"))->isVisible());
    EXPECT_EQ(
        Tools_Button("Button_3D_Tools_ADJ")->Text(), Context.Lang_Text(QStringLiteral("TabSheet_ACB_Adjustment")));
}

TEST_F(Sorvik_Adjustment_E2E, ModeReadsTheFactorsAndAPlusGoesOutASecondLater)
{
    Connect_Four_Cylinders();
    ASSERT_NO_FATAL_FAILURE(Enter_Mode());
    ASSERT_TRUE(test_support::Wait_Until([&] { return Gas_Text(2) == "1.09"; }, 10000)) << Gas_Text(2).toStdString();
    EXPECT_EQ(Gas_Text(0), "1.00");
    EXPECT_FALSE(Program->Form_CLB_3D->Find_As<Vector_Button>(QStringLiteral("HudButton_3D_ACB"))->isEnabled());

    Controller->Clear_Records();
    Injector_Adjust_View_3D& view = *Program->Injectors->Adjust;
    emit view.Factor_Row_At(0).Plus->Clicked();
    EXPECT_EQ(Gas_Text(0), "1.01");
    ASSERT_TRUE(test_support::Wait_Until([&] { return Controller->State().Injector_Factors[0] == 129; }, 10000));
    // Cylinders 1 and 2, then 3 and 4: the read value of cylinder 3 goes back unchanged.
    const auto writes = Factor_Writes();
    ASSERT_GE(writes.size(), 2u);
    EXPECT_EQ(writes[0], (std::array<int, 3> { 's', 129, 128 }));
    EXPECT_EQ(writes[1], (std::array<int, 3> { 't', 140, 128 }));
    // The factor buttons rest after the send.
    EXPECT_FALSE(view.Factor_Row_At(1).Plus->isEnabled());
    ASSERT_TRUE(test_support::Wait_Until([&] { return view.Factor_Row_At(1).Plus->isEnabled(); }, 5000));

    emit view.Clear_Button()->Clicked();
    ASSERT_TRUE(test_support::Wait_Until(
        [&] {
            return Controller->State().Injector_Factors[0] == 128 && Controller->State().Injector_Factors[2] == 128;
        },
        10000));
    EXPECT_EQ(Gas_Text(2), "1.00");

    Toggle_Mode();
    EXPECT_FALSE(Program->In_Adjustment_Mode());
    EXPECT_EQ(view.Factor_Rows(), 0);
    EXPECT_TRUE(Program->Form_CLB_3D->Find_As<Vector_Button>(QStringLiteral("HudButton_3D_ACB"))->isEnabled());
}

// The adjustment mode owns the injectors: the cylinder buttons and "*" look disabled, and neither a click on "1"
// (once 22 00 14) nor the injector keys force anything; out of the mode they work again.
TEST_F(Sorvik_Adjustment_E2E, TheAdjustmentModeOwnsTheInjectors)
{
    Connect_Four_Cylinders();
    ASSERT_NO_FATAL_FAILURE(Enter_Mode());
    Injector_Panels_3D& rows = *Program->Injectors->Rows;
    EXPECT_FALSE(rows.All_Button()->isEnabled());
    for (int i = 0; i < rows.Rows_Built(); ++i)
        EXPECT_FALSE(rows.Row_At(i).Cylinder->isEnabled()) << i;
    Controller->Clear_Records();
    emit rows.Row_At(0).Cylinder->Clicked();
    for (int key : { Qt::Key_Z, Qt::Key_C, Qt::Key_A })
        QTest::keyClick(Program->Form_3D_Tools, Qt::Key(key));
    const int polls = Controller->Count_Received('#');
    ASSERT_TRUE(test_support::Wait_Until([&] { return Controller->Count_Received('#') >= polls + 3; }, 20000));
    EXPECT_TRUE(Frames_Of_Command(*Controller, '"', 0).empty());
    EXPECT_EQ(Controller->State().Forced_Injectors, 0);

    Toggle_Mode();
    ASSERT_FALSE(Program->In_Adjustment_Mode());
    EXPECT_TRUE(rows.All_Button()->isEnabled());
    EXPECT_TRUE(rows.Row_At(0).Cylinder->isEnabled());
}

// In the adjustment mode the pointer over the gas panel raises no big gas button over the factor buttons: a real
// click on "+" of cylinder 1, with the pointer moved there first, steps that factor and forces no injector (no mode
// frame such as 22 00 F4 reaches the controller).
TEST_F(Sorvik_Adjustment_E2E, PlusUnderThePointerIsNotCoveredByTheBigGasButton)
{
    Connect_Four_Cylinders();
    ASSERT_NO_FATAL_FAILURE(Enter_Mode());
    ASSERT_TRUE(test_support::Wait_Until([&] { return Gas_Text(2) == "1.09"; }, 10000)) << Gas_Text(2).toStdString();
    Injector_Adjust_View_3D& view = *Program->Injectors->Adjust;
    ASSERT_TRUE(test_support::Wait_Until([&] { return view.Factor_Row_At(0).Plus->isEnabled(); }, 5000));
    Controller->Clear_Records();

    TForm_3D_Tools& tools = *Program->Form_3D_Tools;
    Vector_Button* plus = view.Factor_Row_At(0).Plus;
    const QPoint at = tools.mapFromScene(plus->mapToScene(plus->boundingRect().center()));
    QTest::mouseMove(tools.viewport(), at);
    auto* gas_panel = tools.Find(QStringLiteral("HudPanel_Gas_Inject"));
    ASSERT_NE(gas_panel, nullptr);
    emit gas_panel->Mouse_Enter();
    EXPECT_EQ(Program->Injectors->Rows->Big_Button(), nullptr);
    QTest::mouseClick(tools.viewport(), Qt::LeftButton, {}, at);
    EXPECT_EQ(Gas_Text(0), "1.01");
    EXPECT_FALSE(Program->Injectors->Rows->All_Button() && Program->Injectors->Rows->All_Button()->Is_Pressed());
    ASSERT_TRUE(test_support::Wait_Until([&] { return Controller->State().Injector_Factors[0] == 129; }, 10000));
    const int polls = Controller->Count_Received('#');
    ASSERT_TRUE(test_support::Wait_Until([&] { return Controller->Count_Received('#') >= polls + 2; }, 10000));
    for (const QByteArray& frame : Controller->Received_Frames())
        EXPECT_NE(frame.size() > 1 ? frame.at(1) : 0, '"') << frame.toHex(' ').toStdString();
    EXPECT_EQ(Controller->State().Forced_Injectors, 0);

    // Out of the mode the big button is offered again over the bars.
    Toggle_Mode();
    emit gas_panel->Mouse_Enter();
    EXPECT_NE(Program->Injectors->Rows->Big_Button(), nullptr);
}

// "Stop", or the engine stopping, ends a run in its closing program: every cylinder back on petrol, "Start" again,
// the window unlocked, and the stop stays on the status line.
TEST_F(Sorvik_Adjustment_E2E, StopAndAStoppingEngineEndTheRun)
{
    for (const bool by_engine : { false, true }) {
        SCOPED_TRACE(by_engine);
        Connect_Idle_Engine();
        Controller->Clear_Records();
        Press_Run();
        Sorvik_Adjust_Run& run = *Program->Injectors->Adjust_Run;
        ASSERT_TRUE(run.Running());
        // Cylinder 1 alone on gas.
        ASSERT_TRUE(test_support::Wait_Until(
            [&] {
                const std::vector<int> modes = Mode_Requests();
                return std::find(modes.begin(), modes.end(), 0x14) != modes.end();
            },
            30000));
        if (by_engine)
            Controller->State().Live.Engine_Running = false;
        else
            Press_Run();
        ASSERT_TRUE(test_support::Wait_Until([&] { return !run.Running(); }, 20000));
        if (!by_engine) {
            EXPECT_EQ(run.Prompt(), Context.Lang_Text(QStringLiteral("ACB_Prompt_Test_Stoped")));
            EXPECT_EQ(run.Prompt_Kind(), ACB_Prompt_Kind::Error);
        }
        EXPECT_EQ(Mode_Requests().back(), 0x41);
        EXPECT_EQ(Controller->State().Work_Mode, 1);
        Injector_Adjust_View_3D& view = *Program->Injectors->Adjust;
        EXPECT_FALSE(view.Run_Button()->Is_Pressed());
        EXPECT_EQ(view.Run_Button()->Text(), Context.Lang_Text(QStringLiteral("Start")));
        EXPECT_TRUE(view.Factor_Row_At(0).Plus->isEnabled());
        EXPECT_TRUE(Tools_Button("Button_3D_Tools_ADJ")->isEnabled());
        EXPECT_TRUE(Program->Form_3D_Indic->isEnabled());
        Program.reset();
        Controller.reset();
    }
}

// The main window's error line holds the controller's errors in the adjustment mode too: errors the controller
// raises during a run show there within a few replies, and no status message (those belong on the Control window's
// status line) ever takes their place.
TEST_F(Sorvik_Adjustment_E2E, TheErrorLineShowsTheControllersErrorsDuringARunAndNoStatusMessage)
{
    Connect_Idle_Engine();
    Press_Run();
    Sorvik_Adjust_Run& run = *Program->Injectors->Adjust_Run;
    ASSERT_TRUE(run.Running());
    const Vector_Label& line = *Program->Form_CLB_3D->HudLabel_3D_Errors;
    QStringList lines, ring;
    const auto sample = [&] {
        lines << line.Text();
        for (const QString& text : Status_Line_Messages(Context))
            if (!ring.contains(text))
                ring << text;
    };
    const QMetaObject::Connection sampling
        = QObject::connect(Controller.get(), &Controller_Emulator::Frame_Received, Program->Form_CLB_3D, sample);
    const auto stop_sampling = qScopeGuard([&] { QObject::disconnect(sampling); });
    // The first replies of the run hold no error.
    const int polls = Controller->Count_Received('#');
    ASSERT_TRUE(test_support::Wait_Until([&] { return Controller->Count_Received('#') >= polls + 3; }, 10000));
    EXPECT_TRUE(line.Text().startsWith(Context.Lang_Text(QStringLiteral("Memo_ERR_OK")))) << line.Text().toStdString();
    ASSERT_TRUE(emulator::Raise_Controller_Error(Controller->State(), QStringLiteral("vaporizer-pressure"), nullptr));
    ASSERT_TRUE(emulator::Raise_Controller_Error(Controller->State(), QStringLiteral("leakage"), nullptr));
    const QString pressure = Context.Lang_Text(QStringLiteral("Memo_ERR_PressVap_Current_1"));
    const QString leakage = Context.Lang_Text(QStringLiteral("Memo_ERR_Press_Leakage_Gas"));
    const bool link_errors = Context.Link_Owner->Codec().Has(Capability::Gas_Injector_Link);
    EXPECT_TRUE(test_support::Wait_Until(
        [&] { return line.Text().contains(pressure) && (!link_errors || line.Text().contains(leakage)); }, 10000))
        << line.Text().toStdString();
    EXPECT_TRUE(run.Running());
    test_support::Keep_Screen("controller errors during a run");
    sample();
    ring.removeAll(QString());
    for (const QString& shown : lines)
        for (const QString& text : ring)
            EXPECT_FALSE(shown.contains(text)) << "\"" << text.toStdString() << "\" on the error line";
}

// The panel's run of an own two-group order: Start clears the influence values and forces the first group to gas,
// with the other windows locked; Stop ends it in the closing program, which gives the values back and puts every
// cylinder on petrol.
TEST_F(Sorvik_Adjustment_E2E, PanelRunStartsAndStopEndsInTheClosingProgram)
{
    Connect(QStringLiteral("Dunmar"), 448, [](Controller_State& s) {
        s.Engine.On = true;
        s.Engine.Idle_Petrol_Us = 3500;
        s.Engine.Gas_Offset_Us = 0;
        s.Engine.Gas_Per_Petrol = 1.25;
    });
    ASSERT_TRUE(test_support::Wait_Until(
        [&] { return Program->Injectors->Rows->Rows_Built() == 4 && Context.Configuration->Inf_Diff_Press != 0; },
        10000));
    Settings_Class& settings = *Context.Settings;
    settings.ACB_SCR_Type = "ANOTHER";
    settings.ACB_Cylinders = 4;
    settings.ACB_Script = "12+34";
    settings.ACB_Pause_Step.fill(1000);
    settings.ACB_Stabil_Step.fill(1000);
    settings.ACB_Default_CLB = false;
    const int inf_diff_press = Context.Configuration->Inf_Diff_Press;

    auto* acb = Program->Form_CLB_3D->Find_As<Vector_Button>(QStringLiteral("HudButton_3D_ACB"));
    ASSERT_TRUE(acb);
    acb->Set_Pressed(true);
    emit acb->Clicked();
    ACB_Panel_3D& panel = Program->ACB->Panel();
    ASSERT_TRUE(Program->ACB_Panel_Open());
    EXPECT_FALSE(Program->Form_CLB_3D->Find(QStringLiteral("HudPanel_CLB_3D_OSC"))->isVisible());
    EXPECT_FALSE(Tools_Button("Button_3D_Tools_ADJ")->isEnabled());
    EXPECT_EQ(panel.HudComboTextBox_3D_ACB_Script->Item_Index(), int(panel.Script_Names.size()));
    auto* idle = Program->Form_CLB_3D->Find_As<Vector_Check_Box>(QStringLiteral("CheckBox_CLB_3D_Idle"));
    ASSERT_TRUE(idle);
    idle->Set_Checked(true);
    Controller->Clear_Records();
    panel.HudButton_3D_ACB_Run->Set_Pressed(true);
    emit panel.HudButton_3D_ACB_Run->Clicked();
    Sorvik_ACB_Run& run = Program->ACB->Run();
    ASSERT_TRUE(run.Running());
    EXPECT_FALSE(Program->Form_3D_Tools->isEnabled());
    EXPECT_FALSE(Program->Form_3D_Indic->isEnabled());
    EXPECT_FALSE(Program->Form_CLB_3D->Find(QStringLiteral("Button_CLB_3D_Count"))->isEnabled());
    EXPECT_FALSE(panel.HudComboTextBox_3D_ACB_Script->isEnabled());
    EXPECT_GT(panel.ProgressBar_3D_ACB->Max, 1);
    EXPECT_FALSE(idle->Is_Checked()); // the run finds the idle point itself
    // Cylinders 1 and 2 on gas (p2 0x04 with bits 4 and 5).
    ASSERT_TRUE(test_support::Wait_Until(
        [&] {
            const std::vector<int> modes = Mode_Requests();
            return std::find(modes.begin(), modes.end(), 0x34) != modes.end();
        },
        30000));
    EXPECT_GT(panel.ProgressBar_3D_ACB->Value, 0);

    panel.HudButton_3D_ACB_Run->Set_Pressed(false);
    emit panel.HudButton_3D_ACB_Run->Clicked();
    ASSERT_TRUE(test_support::Wait_Until([&] { return !run.Running(); }, 20000));
    EXPECT_EQ(panel.HudLabel_3D_ACB_Prompt->Text(), Context.Lang_Text(QStringLiteral("ACB_Prompt_Stoped")));
    EXPECT_EQ(Context.Configuration->Inf_Diff_Press, inf_diff_press);
    EXPECT_EQ(Mode_Requests().back(), 0x41);
    EXPECT_EQ(Controller->State().Work_Mode, 1);
    EXPECT_TRUE(Program->Form_3D_Tools->isEnabled());
    EXPECT_TRUE(Program->Form_3D_Indic->isEnabled());
    EXPECT_TRUE(panel.HudButton_3D_ACB_Run->isEnabled());
    EXPECT_EQ(panel.HudButton_3D_ACB_Run->Text(), Context.Lang_Text(QStringLiteral("Start")));
    EXPECT_TRUE(panel.HudComboTextBox_3D_ACB_Script->isEnabled());

    // Closed, the mini oscilloscope is back and the adjustment can be chosen again.
    acb->Set_Pressed(false);
    emit acb->Clicked();
    EXPECT_TRUE(Program->Form_CLB_3D->Find(QStringLiteral("HudPanel_CLB_3D_OSC"))->isVisible());
    EXPECT_TRUE(Tools_Button("Button_3D_Tools_ADJ")->isEnabled());
}

// Offline, opening the panel takes the diagram's nodes as the map: a map value changed behind the diagram's back
// returns to where its node stands, and the run button waits for a controller.
TEST_F(Sorvik_Adjustment_E2E, OfflinePanelTakesTheDiagramsNodesAsTheMap)
{
    Context.Serial_Port_List = [] { return QStringList {}; };
    Start_Program();
    ASSERT_TRUE(Program->Diagram && Program->Diagram->View);
    ASSERT_FALSE(Context.Link.Link_Connected);
    // "Map points" already clear: its own handler does not run at the opening.
    Program->Form_CLB_3D->Find_As<Vector_Check_Box>(QStringLiteral("CheckBox_CLB_3D_Map_Points"))->Set_Checked(false);
    Calibration_Map_Class& map = Context.Calibration.Map;
    const int gas = map.CLB_Gas_Points[3];
    map.CLB_Gas_Points[3] = gas + 3000;
    auto* acb = Program->Form_CLB_3D->Find_As<Vector_Button>(QStringLiteral("HudButton_3D_ACB"));
    acb->Set_Pressed(true);
    emit acb->Clicked();
    ASSERT_TRUE(Program->ACB_Panel_Open());
    EXPECT_NEAR(map.CLB_Gas_Points[3], gas, 50);
    EXPECT_FALSE(Program->ACB->Panel().HudButton_3D_ACB_Run->isEnabled());
}

// The configuration window edits the panel's order of the car's cylinder count a step at a time and keeps it, with
// the step times, in the settings file: seconds there, milliseconds in memory.
TEST_F(Sorvik_Adjustment_E2E, ConfigurationWindowEditsAndKeepsTheOrder)
{
    Connect(QStringLiteral("Dunmar"), 448);
    ASSERT_TRUE(test_support::Wait_Until([&] { return Program->Injectors->Rows->Rows_Built() == 4; }, 10000));
    Sorvik_Config_Services services(*Program);
    Settings_Class& settings = *Context.Settings;
    services.ACB_Set_Default_Order();
    EXPECT_EQ(settings.ACB_Script, "1+12+123+1234");
    EXPECT_EQ(services.ACB_Get_Order_Step(3), "123");
    EXPECT_TRUE(services.ACB_Edit_Order_Step(Qt::Key_Backspace, 2));
    EXPECT_TRUE(services.ACB_Edit_Order_Step(Qt::Key_Backspace, 2));
    EXPECT_EQ(settings.ACB_Script, "1+123+1234");
    EXPECT_FALSE(services.ACB_Edit_Order_Step('7', 1)); // four cylinders
    EXPECT_FALSE(services.ACB_Edit_Order_Step('1', 1)); // already there
    services.ACB_Set_Order_Step(1, "13");
    EXPECT_EQ(settings.ACB_Script, "13+123+1234");
    settings.ACB_Pause_Step[0] = 3000;
    settings.ACB_Stabil_Step[1] = 8000;
    ASSERT_TRUE(services.ACB_Save_Settings());
    QFile file(settings.Settings_File_Path());
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QString text = QString::fromLatin1(file.readAll());
    EXPECT_TRUE(text.contains(QRegularExpression(QStringLiteral("ACB_Script_4 +13\\+123\\+1234 "))))
        << text.toStdString();
    EXPECT_TRUE(text.contains(QRegularExpression(QStringLiteral("ACB_Pause_Step_1 +3 ")))) << text.toStdString();
    EXPECT_TRUE(text.contains(QRegularExpression(QStringLiteral("ACB_Stabil_Step_2 +8 ")))) << text.toStdString();
    // The port the program was started with stays in the file.
    EXPECT_TRUE(text.contains(QStringLiteral("ttyUSB0")));
    settings.ACB_Script = "1";
    settings.ACB_Pause_Step[0] = 1;
    ASSERT_TRUE(services.ACB_Load_Settings());
    EXPECT_EQ(settings.ACB_Script, "13+123+1234");
    EXPECT_EQ(settings.ACB_Pause_Step[0], 3000);
    EXPECT_EQ(settings.ACB_Stabil_Step[1], 8000);
}

// The loader's safety copy: the factors over the configuration's four cylinders, and a copy without factor 3 leaves
// factor 3 as it is while the rows show what was read.
TEST_F(Sorvik_Adjustment_E2E, SafetyCopyKeepsTheFactorsOfTheConfiguredCylinders)
{
    Connect_Four_Cylinders();
    ASSERT_NO_FATAL_FAILURE(Enter_Mode());
    ASSERT_TRUE(test_support::Wait_Until([&] { return Gas_Text(2) == "1.09"; }, 10000));
    Key_File file;
    Program->Injectors->Save_Inject_Factors(file);
    const QByteArray text = file.Key_File_Text();
    EXPECT_TRUE(QString::fromLatin1(text).contains(QRegularExpression(QStringLiteral("ACB_Inject_Factor3 +140 "))))
        << text.constData();
    EXPECT_TRUE(text.contains("ACB_Inject_Factor4"));
    EXPECT_FALSE(text.contains("ACB_Inject_Factor5"));

    Key_File copy;
    copy.Key_File_Parse("ACB_Inject_Factor1  150 {}\r\nACB_Inject_Factor2  x {}\r\n");
    Program->Injectors->Load_Inject_Factors(copy);
    const Injector_Factors_Class& factors = Context.Calibration.Factors;
    EXPECT_EQ(factors.Factor(1), 150);
    EXPECT_EQ(factors.Factor(2), 128); // not a number
    EXPECT_EQ(factors.Factor(3), 140); // missing
    EXPECT_EQ(Gas_Text(0), "1.17");
}

TEST_F(Sorvik_Adjustment_E2E, ReducedModelHidesItsMissingReadingsAndAnotherBringsThemBack)
{
    Connect(QStringLiteral("DunmarKR"), 199);
    ASSERT_TRUE(Context.Link.KR_Model);
    EXPECT_FALSE(Indic_Visible("HudLabel_3D_Indic_PressColl_Data"));
    EXPECT_FALSE(Indic_Visible("HudLabel_3D_Indic_TempInside_Text"));
    auto* map_points = Program->Form_CLB_3D->Find_As<Vector_Check_Box>(QStringLiteral("CheckBox_CLB_3D_Map_Points"));
    ASSERT_TRUE(map_points);
    EXPECT_FALSE(map_points->isEnabled());
    EXPECT_FALSE(map_points->Is_Checked());
    EXPECT_FALSE(Program->Form_CLB_3D->Find_As<Vector_Item>(QStringLiteral("Button_CLB_3D_Count"))->isEnabled());
    EXPECT_FALSE(Program->Form_CLB_3D->Find_As<Vector_Item>(QStringLiteral("Label_CLB_3D_PressColl"))->isVisible());
    EXPECT_EQ(Program->Form_CLB_3D->HUD().Title(), Context.Lang_Text(QStringLiteral("Form_CLB_3D_KR")));
    const auto& available = Program->Form_3D_CFG->Model().Table.Element_Available;
    EXPECT_EQ(available[10], 0);
    EXPECT_EQ(available[114], 0);
    EXPECT_EQ(available[14], 1); // firmware 1.99 can use them
    EXPECT_EQ(available[15], 1);
    // The oscilloscope's channels of the missing readings: off and not to be chosen; the others stay.
    for (const char* name :
        { "HudCheckBox_3D_OSC_PressColl", "HudCheckBox_3D_OSC_PressDiff", "HudCheckBox_3D_OSC_TempGas" }) {
        Vector_Check_Box* box = OSC_Box(name);
        ASSERT_TRUE(box) << name;
        EXPECT_FALSE(box->isEnabled()) << name;
        EXPECT_FALSE(box->Is_Checked()) << name;
    }
    EXPECT_TRUE(OSC_Box("HudCheckBox_3D_OSC_TempVap")->isEnabled());
    EXPECT_FALSE(OSC_Item("HudButton_3D_OSC_Clr_bar_P")->isEnabled());

    // Another controller on the same program: everything comes back.
    Context.Link.KR_Model = false;
    Context.Link.Firmware_Version = 448;
    Program->KR_3D_Apply_Model();
    EXPECT_TRUE(map_points->isEnabled());
    EXPECT_TRUE(Program->Form_CLB_3D->Find_As<Vector_Item>(QStringLiteral("Label_CLB_3D_PressColl"))->isVisible());
    EXPECT_EQ(Program->Form_CLB_3D->HUD().Title(), Context.Lang_Text(QStringLiteral("Form_CLB_3D")));
    EXPECT_EQ(available[10], 1);
    EXPECT_EQ(available[14], 0);
    EXPECT_TRUE(OSC_Box("HudCheckBox_3D_OSC_PressColl")->isEnabled());
    EXPECT_TRUE(OSC_Item("HudButton_3D_OSC_Clr_bar_P")->isEnabled());
}

TEST_F(Sorvik_Adjustment_E2E, FullControllerShowsEverything)
{
    Connect(QStringLiteral("Dunmar"), 448);
    ASSERT_FALSE(Context.Link.KR_Model);
    EXPECT_TRUE(Program->Form_CLB_3D->Find_As<Vector_Item>(QStringLiteral("Button_CLB_3D_Count"))->isEnabled());
    EXPECT_EQ(Program->Form_CLB_3D->HUD().Title(), Context.Lang_Text(QStringLiteral("Form_CLB_3D")));
    EXPECT_EQ(Program->Form_3D_CFG->Model().Table.Element_Available[10], 1);
}
