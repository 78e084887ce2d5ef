/*
 * Drives the autocalibration page through its widgets and handlers and checks what reaches the
 * settings, the configuration, the map and the injector factors. The fixture supplies the page
 * with its data and a Services object that records requests and run states. A run starts when the
 * start button is checked and its click handler is called, and it then advances through
 * Display_Refresh, which stands for one controller reply. The influences a run sets to zero must
 * come back however it ends: by stop, by lost link or before closing.
 */
#include "autocalibration_page_fixture.h"
#include "calibration/forms/autocalibration_page.h"

#include "calibration/calibration_car_file.h"
#include "config/configuration.h"
#include "config/settings.h"
#include "test_support.h"

#include <QApplication>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace
{
using ACB_Page = AutoCalibration_Page_Fixture;
} // namespace

TEST_F(ACB_Page, OrderEditorRefusesWhatTheOrderCannotHold)
{
    Open_Editor();
    Click(Page.Button_ACB_SCR_Clear_All);
    EXPECT_EQ(Order(), "");
    // An empty order has no group to close, so "+" is refused until a digit has been added.
    EXPECT_FALSE(Page.Button_ACB_SCR_Add_plius->isEnabled());
    Page.UpDown_ACB_SCR_Inject->setValue(1);
    Click(Page.Button_ACB_SCR_Add_Symbol);
    Click(Page.Button_ACB_SCR_Add_plius);
    Page.UpDown_ACB_SCR_Inject->setValue(2);
    Click(Page.Button_ACB_SCR_Add_Symbol);
    Click(Page.Button_ACB_SCR_Add_plius);
    EXPECT_EQ(Order(), "1+2+");
    // "1+2+" takes no further "+", and no digit already used.
    EXPECT_FALSE(Page.Button_ACB_SCR_Add_plius->isEnabled());
    // The click is tried although the button is disabled, to show that the order stays as it is
    // and not just that the button looks inactive.
    Click(Page.Button_ACB_SCR_Add_plius);
    EXPECT_EQ(Order(), "1+2+");
    Page.UpDown_ACB_SCR_Inject->setValue(1);
    EXPECT_FALSE(Page.Button_ACB_SCR_Add_Symbol->isEnabled());
    Click(Page.Button_ACB_SCR_Add_Symbol);
    EXPECT_EQ(Order(), "1+2+");
    // The add button follows the spin box: 1 is already in the order and is refused, 3 is still
    // free.
    Page.UpDown_ACB_SCR_Inject->setValue(3);
    Click(Page.Button_ACB_SCR_Add_Symbol);
    EXPECT_EQ(Order(), "1+2+3");
    // The settings keep the order without a trailing "+", and the step buttons show the groups.
    EXPECT_EQ(Settings.ACB_Script, "1+2+3");
    // isVisibleTo tells whether the button would show if the page did, so the check holds even
    // when the page itself was never shown. Three groups give buttons 0 to 2 and hide button 3.
    EXPECT_TRUE(Page.Button_ACB_SCR_Step[2]->isVisibleTo(&Page));
    EXPECT_EQ(Page.Button_ACB_SCR_Step[2]->text(), "3");
    EXPECT_FALSE(Page.Button_ACB_SCR_Step[3]->isVisibleTo(&Page));
    // Clear_Symbol takes off the last character only, so the "+" before the 3 stays in the editor.
    Click(Page.Button_ACB_SCR_Clear_Symbol);
    EXPECT_EQ(Order(), "1+2+");
    Click(Page.Button_ACB_SCR_Default);
    EXPECT_EQ(Order(), "1+2+3+4");
    // Every cylinder used: no more "+".
    EXPECT_FALSE(Page.Button_ACB_SCR_Add_plius->isEnabled());
}

TEST_F(ACB_Page, StepButtonEditsOnlyItsStep)
{
    Open_Editor();
    // Copies taken before the edit serve as the reference for the five steps that must not change.
    const auto pause = Settings.ACB_Pause_Step;
    const auto compare = Settings.ACB_Compar_Step;
    Click(Page.Button_ACB_SCR_Step[2]);
    ASSERT_TRUE(Page.UpDown_ACB_Pause->isEnabled());
    // The spin box works in seconds and the settings in milliseconds, so 7 becomes 7000. The
    // comparison range goes over unscaled.
    Page.UpDown_ACB_Pause->setValue(7);
    Page.UpDown_ACB_Compar_Range->setValue(250);
    for (std::size_t i = 0; i < 6; ++i) {
        EXPECT_EQ(Settings.ACB_Pause_Step[i], i == 2 ? 7000 : pause[i]) << i;
        EXPECT_EQ(Settings.ACB_Compar_Step[i], i == 2 ? 250 : compare[i]) << i;
    }
    // Step 1 shows its own values again.
    Click(Page.Button_ACB_SCR_Step[0]);
    // Going back to step 1 must load its own pause into the shared spin box. If the 7 of step 3
    // stayed there, a later edit would start from the wrong value.
    EXPECT_EQ(Page.UpDown_ACB_Pause->value(), pause[0] / 1000);
}

TEST_F(ACB_Page, BuiltInScriptLocksTheEditorAndCopiesItsValues)
{
    Page.ComboBox_ACB_Script->setCurrentIndex(0);
    // The handler is called directly, so the test does not depend on whether setting the index
    // triggers it.
    Page.ACB_Script_Choose(0);
    EXPECT_EQ(Settings.ACB_SCR_Type, "Progressive");
    EXPECT_EQ(Settings.ACB_Pause_Step, (std::array<int, 6> { 2000, 3000, 4000, 8000, 0, 0 }));
    Open_Editor();
    EXPECT_FALSE(Page.Button_ACB_SCR_Add_Symbol->isEnabled());
    EXPECT_FALSE(Page.Button_ACB_SCR_Step[0]->isEnabled());
}

TEST_F(ACB_Page, AnotherTakesOrderAndStepsFromTheSettingsFile)
{
    // The file holds orders for two cylinder counts. The car here has four cylinders, so
    // ACB_Script_4 is taken and ACB_Script_6 is passed over.
    ASSERT_TRUE(test_support::Write_File(Services->Settings_Path,
        "ACB_Script_4                 2+13+4 {}\r\n"
        "ACB_Script_6                 123456 {}\r\n"
        "ACB_Pause_Step_2             6 {}\r\n"
        "ACB_Compar_Step_3            120 {}\r\n"
        "ACB_Lambda                   False {}\r\n"));
    // Index 4 follows the four built-in scripts at 0 to 3 and stands for the user's own script,
    // stored as "ANOTHER".
    Page.ACB_Script_Choose(4);
    EXPECT_EQ(Settings.ACB_SCR_Type, "ANOTHER");
    EXPECT_EQ(Order(), "2+13+4");
    EXPECT_EQ(Settings.ACB_Pause_Step[1], 6000);
    EXPECT_EQ(Settings.ACB_Compar_Step[2], 120);
    EXPECT_FALSE(Settings.ACB_Lambda);
    EXPECT_TRUE(Page.RadioButton_ACB_not_Lambda->isChecked());

    // Saved on the calibration tab, the keys read back to the same values.
    Settings.ACB_Pause_Step[4] = 9000;
    Page.Button_ACB_SaveClick();
    // The value in memory is set to 0 after saving, so the 9000 found after the next choice can
    // only have come from the file.
    Settings.ACB_Pause_Step[4] = 0;
    Page.ACB_Script_Choose(4);
    EXPECT_EQ(Settings.ACB_Pause_Step[4], 9000);
    EXPECT_EQ(Order(), "2+13+4");
}

TEST_F(ACB_Page, MonoInjectionShowsTheCalibrationTab)
{
    Config.MonoInject = true;
    // With mono injection a change to the adjustment tab is turned back to tab 0.
    Page.PageControl_ACB->setCurrentIndex(1);
    EXPECT_EQ(Page.PageControl_ACB->currentIndex(), 0);
    Page.ACB_Panel_Show(true);
    EXPECT_TRUE(Page.Panel_ACB->isVisibleTo(&Page));
    Page.ACB_Panel_Show(false);
    EXPECT_FALSE(Page.Panel_ACB->isVisibleTo(&Page));
}

TEST_F(ACB_Page, EightCylindersCannotStartAnAdjustment)
{
    Services->Cylinder_Count = 8;
    Page.PageControl_ACB->setCurrentIndex(1);
    EXPECT_FALSE(Page.Button_ACB_StartStop->isEnabled());
    EXPECT_EQ(Page.Label_ACB_Prompt->text(), "ACB_Prompt_Test_Start_8");
    EXPECT_EQ(Page.ADJ_Columns.size(), 8u);
    // setChecked works on a disabled button too, so this reaches the handler's own check: it must
    // start nothing and release the button again.
    Page.Button_ACB_StartStop->setChecked(true);
    Page.Button_ACB_StartStopClick();
    EXPECT_FALSE(Page.Running());
    EXPECT_FALSE(Page.Button_ACB_StartStop->isChecked());
}

TEST_F(ACB_Page, HandSettingOfTheFactors)
{
    Services->Cylinder_Count = 5;
    Page.PageControl_ACB->setCurrentIndex(1);
    ASSERT_EQ(Page.ADJ_Columns.size(), 5u);
    // Columns count from 0 and cylinders from 1, so ADJ_Columns[1] is cylinder 2. The box shows
    // percent and the factor counts in 1/128: 101 * 128 / 100 = 129.28 is stored as 129, and 113
    // gives 144.64, stored as 145.
    Page.ADJ_Columns[1].Up_Down->setValue(101);
    EXPECT_EQ(Data.Factors.Factor(2), 129);
    EXPECT_EQ(Page.ADJ_Columns[1].Factor->text(), "1.01");
    Page.ADJ_Columns[4].Up_Down->setValue(113);
    EXPECT_EQ(Data.Factors.Factor(5), 145);
    EXPECT_EQ(Page.ADJ_Columns[4].Up_Down->value(), 113);
    // Set_Factor changes the data behind the page, and ADJ_Show_Values brings it into the widgets.
    // 144 / 128 = 1.125 is shown as 113, the same as for 145, so the percentage alone does not
    // give back the exact factor.
    Data.Factors.Set_Factor(3, 144);
    Page.ADJ_Show_Values();
    EXPECT_EQ(Page.ADJ_Columns[2].Up_Down->value(), 113);
    EXPECT_EQ(Page.ADJ_Columns[2].Factor->text(), "1.13");
    Page.ADJ_Columns[1].Clear->click();
    // 128 is the neutral factor, 128 / 128 = 1.00, shown as 100 percent.
    EXPECT_EQ(Data.Factors.Factor(2), 128);
    EXPECT_EQ(Page.ADJ_Columns[1].Up_Down->value(), 100);
    Page.Button_ACB_Test_Clear->click();
    EXPECT_EQ(Data.Factors.Factor(5), 128);
    // Earlier requests are dropped so that the list holds just those of the two clicks, in the
    // order of the clicks.
    Services->Requests.clear();
    Page.Button_ACB_Test_Transmitt->click();
    Page.Button_ACB_Test_Receiv->click();
    EXPECT_EQ(Services->Requests, (std::vector<int> { 15, 16 }));
    Services->Link_Connected = false;
    Page.Button_ACB_Test_Transmitt->click();
    Page.Button_ACB_Test_Receiv->click();
    // The list still has the two old entries: without a link, neither click may add a request.
    EXPECT_EQ(Services->Requests.size(), 2u);
}

TEST_F(ACB_Page, RunLocksThePageUntilItEnds)
{
    // The handler reads the button's checked state to tell start from stop, so the state is set
    // before the call.
    Page.Button_ACB_StartStop->setChecked(true);
    Page.Button_ACB_StartStopClick();
    ASSERT_TRUE(Page.Running());
    EXPECT_EQ(Services->Run_States, std::vector<bool> { true });
    // The car file's question comes before the run takes anything.
    EXPECT_EQ(Services->Overwrite_Asked_While_Running, std::vector<bool> { false });
    EXPECT_FALSE(Page.PageControl_ACB->tabBar()->isEnabled());
    EXPECT_FALSE(Page.Panel_ACB_Options->isEnabled());
    EXPECT_EQ(Page.Button_ACB_StartStop->text(), "Button_ACB_Stop");
    // A stop changes the prompt at once, but the page is unlocked only when the run has ended.
    // Replies must therefore keep coming after the stop.
    Page.Button_ACB_StartStop->setChecked(false);
    Page.Button_ACB_StartStopClick();
    EXPECT_EQ(Page.Label_ACB_Prompt->text(), "ACB_Prompt_Stoped");
    Live_State live;
    live.Petrol_Time.fill(3000);
    live.Average_Petrol_Time = 3000;
    // The limit of 500 replies makes a run that never ends fail the check below instead of hanging
    // the test.
    for (int i = 0; i < 500 && Page.Running(); ++i)
        Page.Display_Refresh(live);
    EXPECT_FALSE(Page.Running());
    EXPECT_EQ(Services->Run_States, (std::vector<bool> { true, false }));
    EXPECT_TRUE(Page.PageControl_ACB->tabBar()->isEnabled());
    EXPECT_EQ(Page.Button_ACB_StartStop->text(), "Button_ACB_Start");
    EXPECT_EQ(Page.Label_ACB_Prompt->text(), "ACB_Prompt_Stoped");
}

TEST_F(ACB_Page, CarFileDuringARunKeepsTheClearedInfluences)
{
    Config.Inf_Diff_Press = 30;
    Config.Infl_TempGas_B = 12;
    Page.Button_ACB_StartStop->setChecked(true);
    Page.Button_ACB_StartStopClick();
    Live_State live;
    live.Petrol_Time.fill(3000);
    live.Average_Petrol_Time = 3000;
    // The influences are set to zero by a step of the run and not by the start itself, so replies
    // are fed until that step has passed.
    for (int i = 0; i < 100 && Config.Inf_Diff_Press != 0; ++i)
        Page.Display_Refresh(live);
    ASSERT_EQ(Config.Inf_Diff_Press, 0);
    // This copy is made while Inf_Diff_Press is 0. Without Values_For_File a car file saved during
    // the run would store that 0 in place of the car's 30.
    Configuration_Class for_file = Config;
    Page.Values_For_File(for_file);
    EXPECT_EQ(for_file.Inf_Diff_Press, 30);
    EXPECT_EQ(for_file.Infl_TempGas_B, 12);
    // Once the run gave them back, the file takes the configuration as it is.
    Page.Button_ACB_StartStop->setChecked(false);
    Page.Button_ACB_StartStopClick();
    for (int i = 0; i < 500 && Page.Running(); ++i)
        Page.Display_Refresh(live);
    EXPECT_EQ(Config.Inf_Diff_Press, 30);
    // 7 differs from the 30 the run had kept, so it shows that the page no longer replaces values
    // after the run.
    for_file.Inf_Diff_Press = 7;
    Page.Values_For_File(for_file);
    EXPECT_EQ(for_file.Inf_Diff_Press, 7);
}

TEST_F(ACB_Page, StopBeforeClosing)
{
    Settings.ACB_Default_CLB = false; // the run starts from the car's own map
    // The setting was changed behind the page, so the widgets are brought in line with it before
    // the run starts.
    Page.ACB_Page_Show_Settings();
    Config.Inf_Diff_Press = 30;
    // This is the point the run has to give back, set before the start so that it belongs to the
    // car's own map.
    Data.Map.CLB_Gas_Points[3] = 5000;
    Live_State live;
    live.Petrol_Time.fill(3000);
    live.Average_Petrol_Time = 3000;
    const auto run_until_cleared = [&] {
        Page.Button_ACB_StartStop->setChecked(true);
        Page.Button_ACB_StartStopClick();
        for (int i = 0; i < 100 && Config.Inf_Diff_Press != 0; ++i)
            Page.Display_Refresh(live);
        ASSERT_EQ(Config.Inf_Diff_Press, 0);
    };

    // Without the controller: taken back at once.
    run_until_cleared();
    Data.Map.CLB_Gas_Points[3] = 6000; // as a correction would
    int done = 0;
    // With false the callback runs inside the call, before Stop_Then returns. The run puts back
    // both the influence and the map point, 6000 going back to 5000.
    Page.Stop_Then(false, [&done] { ++done; });
    EXPECT_EQ(done, 1);
    EXPECT_FALSE(Page.Running());
    EXPECT_EQ(Config.Inf_Diff_Press, 30);
    EXPECT_EQ(Data.Map.CLB_Gas_Points[3], 5000);

    // Connected: after the stop program, which the replies drive.
    run_until_cleared();
    Page.Stop_Then(true, [&done] { ++done; });
    // The count is still 1: with true the callback has to wait for the stop program, so the page
    // must not be closed yet.
    EXPECT_EQ(done, 1);
    for (int i = 0; i < 500 && Page.Running(); ++i)
        Page.Display_Refresh(live);
    // Pending events are handled first, so that a callback left in the event queue has run before
    // the count is checked.
    QApplication::processEvents();
    EXPECT_EQ(done, 2);
    EXPECT_EQ(Config.Inf_Diff_Press, 30);
}

TEST_F(ACB_Page, LinkLostEndsTheRunHere)
{
    Config.Inf_Diff_Press = 30;
    Page.Button_ACB_StartStop->setChecked(true);
    Page.Button_ACB_StartStopClick();
    Live_State live;
    live.Petrol_Time.fill(3000);
    for (int i = 0; i < 100 && Config.Inf_Diff_Press != 0; ++i)
        Page.Display_Refresh(live);
    ASSERT_EQ(Config.Inf_Diff_Press, 0);
    // No reply will come to drive a stop program, so Link_Lost has to restore the values and end
    // the run within the call.
    Page.Link_Lost();
    EXPECT_FALSE(Page.Running());
    EXPECT_FALSE(Page.Button_ACB_StartStop->isChecked());
    EXPECT_EQ(Config.Inf_Diff_Press, 30);
    EXPECT_EQ(Page.Label_ACB_Prompt->text(), "ACB_Prompt_Connect");
    EXPECT_EQ(Services->Run_States, (std::vector<bool> { true, false }));
}

TEST_F(ACB_Page, EngineStopStopsTheRun)
{
    // The first argument tells whether the engine runs, the second whether the controller is
    // connected. Start needs both.
    Page.Engine_Running(false, true);
    EXPECT_FALSE(Page.Button_ACB_StartStop->isEnabled());
    Page.Engine_Running(true, false);
    EXPECT_FALSE(Page.Button_ACB_StartStop->isEnabled()); // not connected
    Page.Engine_Running(true, true);
    ASSERT_TRUE(Page.Button_ACB_StartStop->isEnabled());
    Page.Button_ACB_StartStop->setChecked(true);
    Page.Button_ACB_StartStopClick();
    ASSERT_TRUE(Page.Running());
    Page.Engine_Running(false, true);
    EXPECT_FALSE(Page.Button_ACB_StartStop->isChecked());
    // An engine stop does not end the run at once. It swaps in the stop program, which still needs
    // replies to finish, hence the loop below.
    EXPECT_EQ(Page.Engine()->ACB_Step_Program, ACB_Support_Program()); // the stop program restores
    EXPECT_EQ(Page.Label_ACB_Prompt->text(), "ACB_Prompt_Stoped");
    Live_State live;
    live.Petrol_Time.fill(3000);
    for (int i = 0; i < 500 && Page.Running(); ++i)
        Page.Display_Refresh(live);
    ASSERT_FALSE(Page.Running());

    // A running engine and a connection are not enough here: eight cylinders keep Start disabled
    // on the adjustment tab.
    Services->Cylinder_Count = 8;
    Page.PageControl_ACB->setCurrentIndex(1);
    Page.Engine_Running(true, true);
    EXPECT_FALSE(Page.Button_ACB_StartStop->isEnabled());
}

// Load on the calibration tab brings back what the tab's Save wrote: with a built-in script too, the lambda choice
// and the default-map box come from the file, not from the run before.
TEST_F(ACB_Page, LoadRestoresTheLambdaAndDefaultMapChoiceOfABuiltInScript)
{
    ASSERT_TRUE(test_support::Write_File(Services->Settings_Path,
        "ACB_Lambda                   False {}\r\n"
        "ACB_Default_CLB              False {}\r\n"
        "ACB_SCR_Type                 Progressive {}\r\n"));
    // Both values must be true before the load, otherwise the false expected afterwards would
    // prove nothing about the file.
    ASSERT_TRUE(Settings.ACB_Lambda);
    ASSERT_TRUE(Settings.ACB_Default_CLB);
    Page.Button_ACB_LoadClick();
    EXPECT_EQ(Settings.ACB_SCR_Type, "Progressive");
    EXPECT_FALSE(Settings.ACB_Lambda);
    EXPECT_FALSE(Settings.ACB_Default_CLB);
    EXPECT_TRUE(Page.RadioButton_ACB_not_Lambda->isChecked());
    EXPECT_FALSE(Page.CheckBox_ACB_Default_CLB->isChecked());
}

// Without a controller neither tab offers Start, and a Start pressed anyway starts nothing: a run could neither
// advance nor be stopped.
TEST_F(ACB_Page, NoControllerNoStartOnEitherTab)
{
    Services->Link_Connected = false;
    // Going to tab 1 first makes the later step to tab 0 a real tab change, so the button state is
    // worked out anew for both tabs.
    for (const int tab : { 1, 0 }) {
        SCOPED_TRACE(tab);
        Page.PageControl_ACB->setCurrentIndex(tab);
        EXPECT_FALSE(Page.Button_ACB_StartStop->isEnabled());
        Page.Button_ACB_StartStop->setChecked(true);
        Page.Button_ACB_StartStopClick();
        EXPECT_FALSE(Page.Running());
        EXPECT_FALSE(Page.Button_ACB_StartStop->isChecked());
    }
    EXPECT_TRUE(Services->Run_States.empty());
    EXPECT_TRUE(Services->Requests.empty());
}

// A link loss leaves no speed, gas time or lambda voltage of the last reply beside "Not connected".
TEST_F(ACB_Page, LinkLossBlanksTheLiveValues)
{
    Page.show();
    Config.Liambda_Sensor = true;
    Live_State live;
    live.Engine_Speed = 800;
    live.Lambda_Input = 88;
    live.Average_Gas_Time = 3500;
    Page.Display_Refresh(live);
    // The speed and lambda panels must hold text first, or finding them empty after the loss would
    // prove nothing.
    ASSERT_EQ(Page.Panel_ACB_RPM->text(), "800");
    ASSERT_FALSE(Page.Panel_ACB_Lambda->text().isEmpty());
    Page.Link_Lost();
    for (const QLabel* panel : { Page.Panel_ACB_RPM, Page.Panel_ACB_Gas, Page.Panel_ACB_Lambda })
        EXPECT_TRUE(panel->text().isEmpty()) << panel->objectName().toStdString();
}
