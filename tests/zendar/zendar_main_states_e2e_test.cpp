// The main window's states over a controller: the mini configuration on activation, the switch panel's level LEDs
// of the SOFTWARE sensor, and the injectors' pre-heating.
#include "calibration/calibration_map.h"
#include "calibration/forms/form_inject_detect.h"
#include "config/configuration.h"
#include "config/forms/configuration_page.h"
#include "config/settings.h"
#include "controller_emulator/controller_emulator.h"
#include "emulator_frames.h"
#include "link/firmware_loader.h"
#include "link/firmware_session.h"
#include "link/forms/form_loader.h"
#include "program/forms/form_minicfg.h"
#include "program/program_link.h"
#include "question_answerer.h"
#include "settled_zendar.h"
#include "started_zendar.h"
#include "test_support.h"
#include "zendar/forms/form_cfg.h"
#include "zendar/forms/form_inject.h"
#include "zendar/forms/form_zendar.h"
#include "zendar/forms/zendar_button_panel.h"
#include "zendar/forms/zendar_diagram_panel.h"
#include "zendar/forms/zendar_injector_panel.h"
#include "zendar/forms/zendar_program.h"
#include "zendar/forms/zendar_status_bar.h"
#include "zendar/forms/zendar_switch_panel.h"
#include "zendar/forms/zendar_widgets.h"
#include "zendar/zendar_display_rules.h"
#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

using emulator::Controller_State;
using emulator::Protocol_Class;

namespace
{

class Zendar_Main_States_E2E : public ::testing::Test, protected Settled_Zendar
{
protected:
    void Plug(int version) { Settled_Zendar::Plug(QStringLiteral("Dunmar"), version, Protocol_Class::Chained); }
    void TearDown() override { Program.reset(); }
    // Waits for a reply decoded after this call, so what the window shows follows the controller's state now.
    bool Next_Replies(int replies = 2)
    {
        const int start = Controller->Count_Received('#');
        return test_support::Wait_Until([&] { return Controller->Count_Received('#') >= start + replies; }, 6000);
    }
    static QString Ms(double value) { return QLocale().toString(value, 'f', 2); }
};

} // namespace

TEST_F(Zendar_Main_States_E2E, ActivationSettlesTheControlsAndClosesAMiniConfigurationThatAsksForIt)
{
    Plug(448);
    Start_Settled();
    TForm_MiniCFG* mini = Program->Windows.Form_MiniCFG;
    ASSERT_NE(mini, nullptr);
    for (const bool close_when_left : { false, true }) {
        SCOPED_TRACE(close_when_left);
        Window->Show_MiniCFG(4, true);
        ASSERT_TRUE(test_support::Wait_Until([&] { return mini->MiniCFG_Shown && mini->isVisible(); }, 4000));
        mini->CheckBox_MiniCFG->setChecked(close_when_left);
        mini->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(mini, 4000));
        Window->Variable.Controls_Settled_Zendar = false;
        Window->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(Window, 4000));
        EXPECT_TRUE(Window->Variable.Controls_Settled_Zendar);
        EXPECT_EQ(mini->isVisible(), !close_when_left);
        EXPECT_EQ(mini->MiniCFG_Shown, !close_when_left);
        mini->close();
    }
}

// The SOFTWARE sensor's consumption count (in units of 2^21 counts) against the full-cylinder value: a sixth of it
// per step, green 5 (the left end) going out first and the red LED coming on at five steps.
TEST_F(Zendar_Main_States_E2E, SoftwareLevelLightsTheSwitchPanelThroughTheLevelPictures)
{
    Plug(448);
    Controller_State& state = Controller->State();
    state.Set_Param_Bytes(0x53, 5, 0); // SOFTWARE
    state.Work_Mode = 4;
    state.Live_Frozen = true;
    state.Live.Level_Mode = 8;
    state.Live.Level_Counter = 0;
    Start_Settled();
    ASSERT_TRUE(
        test_support::Wait_Until([&] { return Context.Configuration->Level_Type == QLatin1String("SOFTWARE"); }, 8000));
    Switch_Panel& pult = Window->Panel_Control->Panel_Pult->Panel;
    ASSERT_TRUE(test_support::Wait_Until([&] { return pult.Follows_Level(); }, 8000));

    using Lit = std::array<bool, 7>; // red, green 1 (right end) .. green 5 (left end), yellow
    const int step = Context.Configuration->Level_Reference / 6;
    ASSERT_GT(step, 1);
    // Below s steps the greens 1 .. 5 - s are lit, the red one from five steps on.
    auto lit_below = [](int steps) {
        Lit lit {};
        for (int g = 1; g <= 5 - steps; ++g)
            lit[size_t(g)] = true;
        lit[0] = steps >= 5;
        return lit;
    };
    for (int steps = 0; steps <= 5; ++steps)
        for (const int count : { steps * step, (steps + 1) * step - 1 }) {
            SCOPED_TRACE(count);
            state.Live.Level_Counter = uint32_t(count) << 21 | 0x1234;
            ASSERT_TRUE(Next_Replies());
            EXPECT_EQ(pult.Lit(), lit_below(steps));
        }
    // In another level mode the pictures are not painted: the LEDs stay as they were whatever the count.
    const Lit last = pult.Lit();
    state.Live.Level_Mode = 4;
    state.Live.Level_Counter = uint32_t(step / 2) << 21;
    ASSERT_TRUE(Next_Replies());
    EXPECT_EQ(pult.Lit(), last);
    // Back in mode 8 they follow the count again.
    state.Live.Level_Mode = 8;
    ASSERT_TRUE(Next_Replies());
    EXPECT_EQ(pult.Lit(), (Lit { false, true, true, true, true, true, false }));
}

// Automatic mode with gas pulses while the averaged gas time is 0: the injectors pre-heat. The gas times show (not
// blanked to 0.00) on light green under the pre-heating caption; gas injection proper clears the warning.
TEST_F(Zendar_Main_States_E2E, PreheatingPulsesShowOnLightGreenUnderTheirCaption)
{
    Plug(448);
    Controller_State& state = Controller->State();
    state.Work_Mode = 2; // automatic, not switched over
    state.Live_Frozen = true;
    state.Live.Petrol_Time_Us = { 3000, 3100, 3200, 3300, 0, 0, 0, 0 };
    state.Live.Gas_Time_Us = { 0, 3500, 0, 0, 0, 0, 0, 0 };
    Start_Settled();
    Zendar_Injector_Panel& panel = *Window->Panel_Injectors;
    ASSERT_TRUE(test_support::Wait_Until([&] { return panel.Panel_Gas_Time[1]->text() == Ms(3.5); }, 8000))
        << panel.Panel_Gas_Time[1]->text().toStdString();
    EXPECT_EQ(Context.Live.Work_State, 2);
    EXPECT_EQ(Context.Live.Average_Gas_Time, 0);
    EXPECT_TRUE(Context.Live.No_Gas_Injection);
    EXPECT_EQ(panel.Panel_Gas_Time[0]->text(), Ms(0));
    EXPECT_FALSE(panel.Label_Preheating->isHidden());
    EXPECT_EQ(panel.Label_Preheating->text(), Context.Lang_Text(QStringLiteral("Preheating")));
    EXPECT_EQ(panel.Label_Preheating->text(), "Preheating");
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(panel.Panel_Gas_Time[size_t(i)]->palette().color(QPalette::Window), QColor(0x9B, 0xFF, 0x9B)) << i;
    const QRect caption_place = panel.Label_Preheating->geometry();
    auto place_in_window = [&](QWidget* w) { return QRect(w->mapTo(Window, QPoint(0, 0)), w->size()); };
    const QRect value_place = place_in_window(panel.Panel_Gas_Time[1]);

    // No more gas pulses: the warning goes, the caption hides in its place and the values return to the panel's
    // colour.
    state.Live.Gas_Time_Us = {};
    ASSERT_TRUE(test_support::Wait_Until([&] { return !Context.Live.No_Gas_Injection; }, 6000));
    ASSERT_TRUE(Next_Replies());
    EXPECT_TRUE(panel.Label_Preheating->isHidden());
    EXPECT_EQ(panel.Panel_Gas_Time[1]->text(), Ms(0));
    EXPECT_EQ(
        panel.Panel_Gas_Time[1]->palette().color(QPalette::Window), panel.Panel_Gas->palette().color(QPalette::Window));
    QApplication::processEvents();
    EXPECT_EQ(panel.Label_Preheating->geometry(), caption_place);
    EXPECT_EQ(place_in_window(panel.Panel_Gas_Time[1]), value_place);

    // Gas mode: gas times are gas injection, no warning.
    state.Work_Mode = 4;
    state.Live.Gas_Time_Us = { 3400, 3500, 3600, 3700, 0, 0, 0, 0 };
    ASSERT_TRUE(test_support::Wait_Until([&] { return panel.Panel_Gas_Time[1]->text() == Ms(3.5); }, 8000));
    EXPECT_FALSE(Context.Live.No_Gas_Injection);
    EXPECT_TRUE(panel.Label_Preheating->isHidden());
}

// The diagram and its offset and angle show one map: after a car file's map was loaded both show the file's, and
// the end points' rings lie inside the diagram.
TEST_F(Zendar_Main_States_E2E, DiagramAndItsNumbersShowTheLoadedMap)
{
    Plug(448);
    Start_Settled();
    ASSERT_TRUE(Polling_Again());
    Context.Settings->Save_Load_Data = true;
    const QString file = Base.filePath(QStringLiteral("Config/car1.cfg"));
    QDir().mkpath(Base.filePath(QStringLiteral("Config")));
    Program->CFG_Services->Save_Dialog = [&](const QString&, const QString&) { return file; };
    Program->CFG_Services->Open_Dialog = [&](const QString&, const QString&) { return file; };
    Zendar_Diagram_Panel& diagram = *Window->Panel_Diagram;
    Calibration_Map_Class& map = Context.Calibration.Map;

    // The file holds the controller's map raised by 0.1 ms (inside the gas axis).
    const Calibration_Map_Class controller_map = map;
    for (int n = 0; n <= map.CLB_Last_Point; ++n)
        map.CLB_Gas_Points[size_t(n)] += 100;
    ASSERT_LE(map.CLB_Gas_Points[size_t(map.CLB_Last_Point)], map.CLB_Gas_Range);
    const Calibration_Map_Class file_map = map;
    CFG->show();
    CFG->Page->Button_CFG_Save->click();
    ASSERT_TRUE(test_support::Wait_Until([&] { return QFile::exists(file); }, 8000));
    map = controller_map;
    diagram.Show_Map_Offset_Angle();
    const QString controller_offset = diagram.Panel_D_Offset->text();
    ASSERT_EQ(controller_offset, Map_Offset_Text(controller_map));

    CFG->Page->Button_CFG_Load->click();
    ASSERT_TRUE(test_support::Wait_Until([&] { return map.CLB_Gas_Points == file_map.CLB_Gas_Points; }, 8000));
    EXPECT_EQ(diagram.Panel_D_Offset->text(), Map_Offset_Text(file_map));
    EXPECT_NE(diagram.Panel_D_Offset->text(), controller_offset);
    EXPECT_EQ(diagram.Panel_D_Angl->text(), Map_Angle_Text(file_map));
    const auto& drawn = diagram.Image_Diagram->Points();
    ASSERT_EQ(int(drawn.size()), file_map.CLB_Last_Point + 1);
    const int w = Zendar_Diagram::Design_Width - 2 * Zendar_Diagram::Inset;
    const int h = Zendar_Diagram::Design_Height - 2 * Zendar_Diagram::Inset;
    const std::vector<QPoint> expected = Diagram_Points(file_map, w, h);
    for (size_t i = 0; i < drawn.size(); ++i) {
        EXPECT_EQ(drawn[i], expected[i] + QPoint(Zendar_Diagram::Inset, Zendar_Diagram::Inset)) << i;
        // The ring (radius 3) of every point inside the frame.
        EXPECT_GE(drawn[i].x() - 3, 0) << i;
        EXPECT_GE(drawn[i].y() - 3, 0) << i;
        EXPECT_LE(drawn[i].x() + 3, Zendar_Diagram::Design_Width - 1) << i;
        EXPECT_LE(drawn[i].y() + 3, Zendar_Diagram::Design_Height - 1) << i;
    }
}

namespace
{

// Zendar without a controller (no port listed).
class Zendar_Main_Window_Alone : public ::testing::Test, protected Started_Zendar
{
protected:
    void SetUp() override
    {
        Context.Serial_Port_List = [] { return QStringList {}; };
        Start_Program();
        Window = Program->Windows.Form_Zendar;
    }
    void TearDown() override { Program.reset(); }
    TForm_Zendar* Window = nullptr;
};

} // namespace

// The loader leaves the main window's size as the fitter set it: maximized stays maximized while the loader's
// window is open and after it closes.
TEST_F(Zendar_Main_Window_Alone, TheLoaderLeavesTheMainWindowsSize)
{
    Window->showMaximized();
    ASSERT_TRUE(test_support::Wait_Until([&] { return Window->isMaximized(); }, 4000));
    Window->Panel_Button->Label_Btn_Loader->click();
    QWidget* loader = Program->Windows.Form_Loader;
    ASSERT_TRUE(test_support::Wait_Until([&] { return loader->isVisible(); }, 4000));
    EXPECT_TRUE(Window->isMaximized());
    loader->close();
    ASSERT_TRUE(test_support::Wait_Until([&] { return !loader->isVisible(); }, 4000));
    EXPECT_TRUE(Window->isMaximized());
    Window->showNormal();
    ASSERT_TRUE(test_support::Wait_Until([&] { return !Window->isMaximized(); }, 4000));
    Window->Panel_Button->Label_Btn_Loader->click();
    ASSERT_TRUE(test_support::Wait_Until([&] { return loader->isVisible(); }, 4000));
    EXPECT_FALSE(Window->isMaximized());
    loader->close();
}

// The mini configuration shows the configuration window's controls while that window is closed: its live RPM box
// follows the engine speed as well (a reduced-model controller here).
TEST_F(Zendar_Main_States_E2E, TheMiniConfigurationShowsTheLiveRPM)
{
    Settled_Zendar::Plug(QStringLiteral("DunmarKR"), 170, Protocol_Class::Scripted);
    Start_Settled();
    ASSERT_TRUE(Polling_Again());
    ASSERT_FALSE(CFG->isVisible());
    TForm_MiniCFG* mini = Program->Windows.Form_MiniCFG;
    Window->Show_MiniCFG(19, false);
    ASSERT_TRUE(test_support::Wait_Until([&] { return mini->MiniCFG_Shown && mini->isVisible(); }, 4000));
    auto* rpm = CFG->Page->Control_As<QLineEdit>(QStringLiteral("Edit_CFG_RPM_Source"));
    ASSERT_NE(rpm, nullptr);
    ASSERT_TRUE(Next_Replies(3));
    EXPECT_GT(Context.Live.Engine_Speed, 0);
    EXPECT_EQ(rpm->text(), QString::number(Context.Live.Engine_Speed));
    mini->close();
}

// "Loader" stops the controller's work and drops the link: it asks first, naming the controller's firmware. No
// sends nothing and the link goes on; Yes switches the controller into its loader and the loader's window opens.
TEST_F(Zendar_Main_States_E2E, TheLoaderButtonAsksBeforeTheControllerIsSwitchedIntoItsLoader)
{
    Settled_Zendar::Plug(QStringLiteral("Dunmar"), 448, Protocol_Class::Scripted);
    Start_Settled();
    ASSERT_TRUE(Polling_Again());
    Firmware_Loader& loader = Context.Link_Owner->Firmware()->Loader();
    const size_t before = Controller->Received_Frames().size();
    Window->showMaximized();
    ASSERT_TRUE(test_support::Wait_Until([&] { return Window->isMaximized(); }, 4000));
    {
        Question_Answerer no(QMessageBox::No);
        Window->Panel_Button->Label_Btn_Loader->click();
        ASSERT_EQ(no.Asked.size(), 1);
        // No leaves the main window as the fitter had it.
        EXPECT_TRUE(Window->isMaximized());
        EXPECT_TRUE(no.Asked[0].contains(QStringLiteral("(firmware 4.48)"))) << no.Asked[0].toStdString();
    }
    ASSERT_TRUE(Polling_Again());
    EXPECT_TRUE(Frames_Of_Command(*Controller, '"', before).empty());
    EXPECT_FALSE(loader.Owns_Link());
    EXPECT_TRUE(Context.Link.Link_Connected);
    EXPECT_FALSE(Program->Windows.Form_Loader->isVisible());
    {
        Question_Answerer yes(QMessageBox::Yes);
        Window->Panel_Button->Label_Btn_Loader->click();
        ASSERT_TRUE(test_support::Wait_Until([&] { return loader.Owns_Link(); }, 10000));
        EXPECT_EQ(yes.Asked.size(), 1);
    }
    EXPECT_FALSE(Frames_Of_Command(*Controller, '"', before).empty());
}

// The controller's injection-type detection first writes the configuration as the program holds it: the detect
// button asks, naming that; No leaves the controller's configuration as it was and opens nothing.
TEST_F(Zendar_Main_States_E2E, InjectionTypeDetectionAsksBeforeItWritesTheConfiguration)
{
    Settled_Zendar::Plug(QStringLiteral("Dunmar"), 448, Protocol_Class::Scripted);
    Start_Settled();
    ASSERT_TRUE(Polling_Again());
    auto* button = CFG->Page->Control_As<QPushButton>(QStringLiteral("Button_Inject_Detect"));
    ASSERT_NE(button, nullptr);
    // A value in the program only, as after a car file loaded and not sent.
    Context.Configuration->PG_Temper += 5;
    const auto params = Controller->State().Params;
    {
        Question_Answerer no(QMessageBox::No);
        button->click();
        ASSERT_EQ(no.Asked.size(), 1);
        EXPECT_TRUE(no.Asked[0].contains(QStringLiteral("writes the whole configuration")))
            << no.Asked[0].toStdString();
    }
    EXPECT_FALSE(button->isChecked());
    EXPECT_FALSE(Program->Windows.Form_Inject_Detect->isVisible());
    ASSERT_TRUE(Polling_Again());
    EXPECT_EQ(Controller->State().Params, params);
    {
        Question_Answerer yes(QMessageBox::Yes);
        button->click();
        EXPECT_EQ(yes.Asked.size(), 1);
    }
    EXPECT_TRUE(Program->Windows.Form_Inject_Detect->isVisible());
    Program->Windows.Form_Inject_Detect->close();
    EXPECT_FALSE(button->isChecked());

    // The injection view's detect button asks the same (what the Yes above sent has gone out by now).
    ASSERT_TRUE(Polling_Again());
    Context.Configuration->PG_Temper += 5;
    const auto params_before_view = Controller->State().Params;
    Window->Panel_Button->Label_Btn_Injection->click();
    TForm_Inject* view = Program->Windows.Form_Inject;
    ASSERT_TRUE(test_support::Wait_Until([&] { return view->isVisible(); }, 4000));
    {
        Question_Answerer no(QMessageBox::No);
        view->Button_Inject_Detect->click();
        EXPECT_EQ(no.Asked.size(), 1);
    }
    EXPECT_FALSE(view->Button_Inject_Detect->isChecked());
    EXPECT_FALSE(Program->Windows.Form_Inject_Detect->isVisible());
    ASSERT_TRUE(Polling_Again());
    EXPECT_EQ(Controller->State().Params, params_before_view);
}
