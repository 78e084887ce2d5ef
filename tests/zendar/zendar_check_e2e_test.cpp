#include "calibration/calibration_map.h"
#include "config/car_file.h"
#include "config/configuration.h"
#include "config/influence_codes.h"
#include "config/key_file.h"
#include "controller_emulator/controller_emulator.h"
#include "link/link_timer.h"
#include "link/link_warnings.h"
#include "program/forms/message_window.h"
#include "program/program_link.h"
#include "screenshots.h"
#include "started_zendar.h"
#include "test_support.h"
#include "zendar/forms/form_zendar.h"
#include "zendar/forms/zendar_check_calibration.h"
#include "zendar/forms/zendar_check_dialogs.h"
#include "zendar/forms/zendar_check_host.h"
#include "zendar/forms/zendar_check_panel.h"
#include "zendar/forms/zendar_program.h"
#include <QDir>
#include <QDirIterator>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <algorithm>
#include <gtest/gtest.h>

using emulator::Controller_Emulator;
using emulator::Controller_State;
using emulator::Fault;
using emulator::Protocol_Class;

namespace
{

// Zendar on an idling LPG car in the emulator, warm, with every pressure inside the check's windows.
class Zendar_Check_E2E : public ::testing::Test, protected Started_Zendar
{
protected:
    // The class of the controller on the car.
    virtual Protocol_Class Controller_Class() const { return Protocol_Class::Chained; }
    void SetUp() override
    {
        ASSERT_TRUE(Plug(Controller_State::Defaults(QStringLiteral("Dunmar"), 448, Controller_Class())))
            << Plug_Error.toStdString();
        Controller_State& state = Controller->State();
        state.Scenario.Hold_Idle = true;
        state.Live.Vaporizer_Temp_Code = emulator::Temperature_Code(650);
        state.Live.Gas_Temp_Code = emulator::Temperature_Code(350);
        ASSERT_TRUE(Write(QStringLiteral("Zendar.dat"), emulator::Temperature_Table()));
        // The calibration counts its waits in replies of this period: a long one keeps the run short.
        ASSERT_TRUE(Name_Port("Full_Screen    False {}\nDelay_Compensation  150 {}\n"));
        Start_Program();
        Window = Program->Windows.Form_Zendar;
        ASSERT_TRUE(test_support::Wait_Until([&] { return Window->Panel_Start->Label_Btn_Start->isEnabled(); }, 10000));
        // The gas type shown sets the pressure windows (LPG).
        ASSERT_TRUE(test_support::Wait_Until([&] { return Context.Live.Vaporizer_Pressure > 100; }, 5000));
    }
    void TearDown() override { Program.reset(); }

    QString Text(const char* key) const { return Context.Lang_Text(QLatin1String(key)); }
    // Start pressed and the question answered Yes, as the fitter does it.
    void Press_Start_And_Confirm()
    {
        QTest::mouseClick(Window->Panel_Start->Label_Btn_Start, Qt::LeftButton);
        TForm_MSG* question = Program->Windows.Form_MSG;
        ASSERT_TRUE(test_support::Wait_Until([&] { return question->Is_Shown(); }, 2000));
        EXPECT_EQ(question->MSG_Type(), 10);
        // The question names what the check replaces, and No is its default.
        auto* label = question->findChild<QLabel*>(QStringLiteral("Label_MSG_Text"));
        ASSERT_NE(label, nullptr);
        EXPECT_TRUE(label->text().contains(QStringLiteral("factory configuration and the default map")))
            << label->text().toStdString();
        ASSERT_NE(question->Button(2), nullptr);
        EXPECT_TRUE(question->Button(2)->isDefault());
        EXPECT_FALSE(Window->Check->Script.Check_Script_Running); // nothing starts before the answer
        QTest::mouseClick(question->Button(1), Qt::LeftButton);
        ASSERT_TRUE(Window->Check->Script.Check_Script_Running)
            << Context.Link.Link_Connected << " " << Context.Link.Firmware_Version << " "
            << Window->Variable.Unsupported_Firmware_Zendar << " "
            << Window->Panel_Start->Label_MSG->text().toStdString();
        // The other windows see it: none opens by a double press now.
        EXPECT_TRUE(Program->Variable.Check_Script_Running);
    }
    // The messages shown until the check ends (or the condition holds), each once, in order.
    bool Run_Until(const std::function<bool()>& done, int timeout_ms)
    {
        return test_support::Wait_Until(
            [&] {
                const QString shown = Window->Panel_Start->Label_MSG->text();
                if (Shown.isEmpty() || Shown.back() != shown)
                    Shown << shown;
                if (const int step = Window->Check->Script.Current_Step(); step > 0 && step < 45)
                    Factor_Before = Influence_Factor();
                if (Window->Check->Auto_Calibration_Running())
                    Cut_Off_While_Calibrating = Context.Link_Owner->Warnings().Cut_Off_Timer().Interval();
                if (Window->Check->Injection_Dialog->isVisible())
                    QTest::mouseClick(Window->Check->Injection_Dialog->Button_Continue, Qt::LeftButton);
                return done();
            },
            timeout_ms);
    }
    // An engine whose control unit follows the gas map: it wants 5005 us of gas at idle, inside the injector's
    // recommended idle range. Its petrol times alternate by the emulator's default jitter, as a control unit's do.
    void Engine_For_Calibration()
    {
        emulator::Engine_Model& engine = Controller->State().Engine;
        engine.On = true;
        engine.Idle_Petrol_Us = 3500;
        engine.Gas_Offset_Us = 0;
        engine.Gas_Per_Petrol = 1.43;
        ASSERT_GT(engine.Petrol_Jitter_Us, 0);
    }
    // The check at its calibration step (the step's own words), without the ninety seconds of steps before it;
    // waits until the run has cleared the influence values in the controller.
    void Start_At_Calibration_Step(std::initializer_list<int> words
        = { 8, 33, 2, 52, 47, 200, 7, 8, 0, 3, 53, 24, 100, 27, 8, 112, 4, 54, 24, 100 })
    {
        Engine_For_Calibration();
        Zendar_Check_Script& script = Window->Check->Script;
        script.Check_Script_Running = true;
        Window->Check->Sync_Running();
        script.Run_Fixed(words);
        ASSERT_TRUE(Window->Check->Auto_Calibration_Running());
        ASSERT_TRUE(Run_Until([&] { return Influence_Factor() != Factor_Before; }, 20000));
        EXPECT_EQ(Context.Configuration->Inf_Diff_Press, 0);
    }
    // Pictures of the message area for a look by eye, when asked for.
    void Shoot(const char* name) const { test_support::Keep_Picture(*Window->Panel_Start, QString::fromLatin1(name)); }
    // The whole window at a screen size, for the same look.
    void Shoot_Window(const char* name, int width, int height) const
    {
        if (!test_support::Screenshots_Wanted())
            return;
        Window->resize(width, height);
        QCoreApplication::processEvents();
        test_support::Keep_Picture(*Window, QString::fromLatin1(name));
    }
    void Close_Messages()
    {
        for (int i = 0; i < 5 && Program->Windows.Form_MSG->Is_Shown(); ++i)
            Program->Windows.Form_MSG->Close_MSG_Window();
    }
    bool Ended(int timeout_ms)
    {
        return Run_Until([&] { return !Window->Check->Script.Check_Script_Running; }, timeout_ms);
    }
    int First_Starting(const QString& text) const
    {
        for (int i = 0; i < Shown.size(); ++i)
            if (Shown[i].startsWith(text))
                return i;
        return -1;
    }

    TForm_Zendar* Window = nullptr;
    QStringList Shown;
    int Cut_Off_While_Calibrating = 0;
    uint8_t Factor_Before = 0;
    // The controller's factor byte of the pressure-difference influence (its second byte holds the measured
    // support value, which a run may change).
    uint8_t Influence_Factor() const { return Controller->State().Params[Code_Inf_Diff_Press][0]; }
};

// The same car with a controller of the scripted class, whose request programs include the injection-type
// detection.
class Zendar_Check_Scripted_E2E : public Zendar_Check_E2E
{
protected:
    Protocol_Class Controller_Class() const override { return Protocol_Class::Scripted; }
};

} // namespace

// The check's first step writes the factory settings within a moment of Yes: the question says so and names the
// history it keeps the configuration in, whole on a small screen; the copy is written before the first frame of the
// factory settings and holds the configuration the controller had.
TEST_F(Zendar_Check_E2E, StartKeepsAHistoryCopyBeforeTheFactorySettingsGoOut)
{
    const int rpm = Context.Configuration->PG_RPM;
    const QString history = QDir(Context.Car_File->Car_Folder()).filePath(QStringLiteral("History"));
    const auto copies = [&] {
        QStringList found;
        QDirIterator it(history, { QStringLiteral("*.cfg") }, QDir::Files, QDirIterator::Subdirectories);
        while (it.hasNext())
            found << it.next();
        return found;
    };
    ASSERT_TRUE(copies().isEmpty());
    // The first frame that writes a parameter or a map value ('A' .. '_', 'a' .. 'u'): the copies there were then.
    bool written = false;
    QStringList at_first_write;
    QObject::connect(Controller.get(), &emulator::Controller_Emulator::Frame_Received, [&](const QByteArray& frame) {
        if (written || frame.size() < 2)
            return;
        const char command = frame.at(1);
        if ((command >= 'A' && command <= '_') || (command >= 'a' && command <= 'u')) {
            written = true;
            at_first_write = copies();
        }
    });
    QTest::mouseClick(Window->Panel_Start->Label_Btn_Start, Qt::LeftButton);
    TForm_MSG* question = Program->Windows.Form_MSG;
    ASSERT_TRUE(test_support::Wait_Until([&] { return question->Is_Shown(); }, 2000));
    auto* label = question->findChild<QLabel*>(QStringLiteral("Label_MSG_Text"));
    ASSERT_NE(label, nullptr);
    const QString text = label->text();
    EXPECT_TRUE(text.contains(QStringLiteral("starts by writing the factory configuration"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QDir::toNativeSeparators(history))) << text.toStdString();
    // Whole at 1366 x 768: the window within the screen, every line of the text inside its label.
    EXPECT_LE(question->frameGeometry().width(), 1366);
    EXPECT_LE(question->frameGeometry().height(), 768);
    EXPECT_LE(label->heightForWidth(label->width()), label->height()) << text.toStdString();
    EXPECT_TRUE(copies().isEmpty()) << "nothing is kept before the answer";
    QTest::mouseClick(question->Button(1), Qt::LeftButton);
    ASSERT_TRUE(test_support::Wait_Until([&] { return written; }, 10000));
    ASSERT_EQ(at_first_write.size(), 1) << copies().join(QLatin1Char(' ')).toStdString();
    EXPECT_TRUE(at_first_write[0].contains(QStringLiteral("before_check"))) << at_first_write[0].toStdString();
    Key_File copy;
    ASSERT_TRUE(copy.Key_File_Load(at_first_write[0]));
    ASSERT_TRUE(copy.Key_File_Find("PG_RPM"));
    EXPECT_EQ(copy.Key_File_Value.trimmed(), QByteArray::number(rpm));
    Window->Start_Stop_Check_Script();
    ASSERT_TRUE(Ended(20000));
}

// The whole story up to the calibration (a run through the calibration as well would not fit the test's time):
// each step's result in order; Stop during the calibration then ends the check on petrol.
TEST_F(Zendar_Check_E2E, WalksTheStepsOnAnIdlingCarUpToTheCalibration)
{
    Engine_For_Calibration();
    Press_Start_And_Confirm();
    ASSERT_TRUE(Run_Until([&] { return Window->Check->Auto_Calibration_Running(); }, 110000))
        << Shown.join(QLatin1Char('\n')).toStdString();
    // Each step's result, in the order of the steps of a running engine.
    int last = -1;
    for (const char* key : { "MSG_OK_Default", "MSG_OK_Petrol_Inject", "MSG_OK_Temp_Sensor", "MSG_OK_Press_Sensor",
             "MSG_OK_Temp_Vap", "MSG_OK_Press_Coll", "MSG_OK_Press_Vap", "MSG_OK_Press_Diff", "MSG_OK_Tightness",
             "MSG_OK_Injection", "MSG_AutoCalibr" }) {
        const int at = First_Starting(Text(key));
        EXPECT_GT(at, last) << key << "\n" << Shown.join(QLatin1Char('\n')).toStdString();
        last = std::max(last, at);
    }
    EXPECT_GE(std::max(First_Starting(Text("MSG_OK_RPM_Scaler")), First_Starting(Text("MSG_OK_RPM_Scaler_Only"))), 0);
    EXPECT_EQ(Window->Panel_Start->Label_Btn_Start->text(), Text("Stop"));
    Window->Start_Stop_Check_Script();
    ASSERT_TRUE(Ended(20000)) << Shown.join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(Window->Panel_Start->Label_MSG->text(), QLatin1Char(' ') + Text("MSG_ERR_AutoCalibr"));
    // The controller was given the factory settings and is back on petrol.
    EXPECT_TRUE(test_support::Wait_Until([&] { return Controller->State().Work_Mode == 1; }, 3000));
    EXPECT_EQ(Window->Panel_Start->Label_Btn_Start->text(), Text("Start"));
    EXPECT_TRUE(Window->Panel_Start->Label_Btn_Start->isEnabled());
}

// The calibration step's own words and the completion after it: the run calibrates the map over the engine, and
// the check ends green on petrol with the map and the influence values in the controller.
TEST_F(Zendar_Check_E2E, TheCalibrationStepCompletesTheCheckGreen)
{
    Factor_Before = Influence_Factor();
    Start_At_Calibration_Step(
        { 21, 8, 33, 2, 52, 47, 200, 7, 8, 0, 3, 53, 24, 100, 27, 8, 112, 4, 54, 24, 7, 3000, 8, 6, 4, 54, 100 });
    ASSERT_TRUE(Ended(60000)) << Shown.join(QLatin1Char('\n')).toStdString();
    EXPECT_GE(First_Starting(Text("MSG_OK_AutoCalibr")), 0) << Shown.join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(Window->Panel_Start->Label_MSG->text(), Text("MSG_Completion"));
    EXPECT_EQ(Window->Panel_Start->Label_MSG->property("Message_Icon").toInt(), 4);
    // The calibration held the petrol times 5 s; the link has its own 2 s window back.
    EXPECT_EQ(Cut_Off_While_Calibrating, 5000);
    EXPECT_EQ(Context.Link_Owner->Warnings().Cut_Off_Timer().Interval(), 2000);
    // The calibrated map is the controller's, point for point (read back from the controller's side).
    const Calibration_Map_Class& map = Context.Calibration.Map;
    const size_t top = size_t(map.CLB_Last_Point);
    ASSERT_TRUE(
        test_support::Wait_Until([&] { return Controller->State().Map[top].Gas == map.CLB_Gas_Points[top]; }, 10000));
    for (int i = 0; i <= map.CLB_Last_Point; ++i) {
        EXPECT_EQ(Controller->State().Map[size_t(i)].Gas, map.CLB_Gas_Points[size_t(i)]) << i;
        EXPECT_EQ(Controller->State().Map[size_t(i)].Petrol & 0x7FFF, map.CLB_Petrol_Points[size_t(i)]) << i;
    }
    // The influence values the run cleared are the controller's again, and it is back on petrol.
    EXPECT_NE(Context.Configuration->Inf_Diff_Press, 0);
    EXPECT_EQ(Influence_Factor(), Factor_Before);
    EXPECT_TRUE(test_support::Wait_Until([&] { return Controller->State().Work_Mode == 1; }, 3000));
    EXPECT_TRUE(Window->Panel_Start->Label_Btn_Start->isEnabled());
}

TEST_F(Zendar_Check_E2E, ALeakFailsTheTightnessStep)
{
    Controller->State().Scenario.Leak_After_Petrol = 30;
    Press_Start_And_Confirm();
    ASSERT_TRUE(Ended(50000)) << Shown.join(QLatin1Char('\n')).toStdString();
    // The failure names the pressures it measured (on gas, then on petrol).
    EXPECT_TRUE(Window->Panel_Start->Label_MSG->text().startsWith(
        Text("MSG_Failed") + QLatin1Char(' ') + Text("MSG_ERR_Tightness") + QStringLiteral(" <<")))
        << Window->Panel_Start->Label_MSG->text().toStdString();
    EXPECT_TRUE(Window->Panel_Start->Label_MSG->text().endsWith(QStringLiteral(")>>")));
    EXPECT_GE(First_Starting(Text("MSG_Tightness")), 0);
    EXPECT_EQ(Controller->State().Work_Mode, 1);
}

TEST_F(Zendar_Check_E2E, AnEngineStoppedInTheSensorStepFailsIt)
{
    Press_Start_And_Confirm();
    ASSERT_TRUE(Run_Until([&] { return Window->Check->Script.Current_Step() == 33; }, 30000));
    Shoot("check_running.png");
    Controller->State().Scenario.Engine_Off = true;
    ASSERT_TRUE(Ended(10000)) << Shown.join(QLatin1Char('\n')).toStdString();
    EXPECT_FALSE(Program->Variable.Check_Script_Running);
    EXPECT_EQ(Window->Panel_Start->Label_MSG->text(), Text("MSG_Failed") + QLatin1Char(' ') + Text("MSG_Engine_OFF"));
    Shoot("check_failed.png");
}

TEST_F(Zendar_Check_E2E, ALostLinkFailsTheRunAndTheReconnectionEndsIt)
{
    Press_Start_And_Confirm();
    ASSERT_TRUE(Run_Until([&] { return Window->Check->Script.Current_Step() >= 32; }, 30000));
    Controller->Add_Fault({ Fault::No_Reply });
    ASSERT_TRUE(test_support::Wait_Until([&] { return !Context.Link.Link_Connected; }, 15000));
    EXPECT_EQ(Window->Panel_Start->Label_MSG->text(), Text("MSG_Failed") + QLatin1Char(' ') + Text("MSG_ERR_Connect"));
    Controller->Clear_Faults();
    ASSERT_TRUE(test_support::Wait_Until([&] { return !Window->Check->Script.Check_Script_Running; }, 20000));
    EXPECT_EQ(Window->Panel_Start->Label_MSG->text(), Text("MSG_Stopped"));
}

TEST_F(Zendar_Check_E2E, EngineOffWithoutVacuumFailsAfterTheFactorySettings)
{
    Controller->State().Scenario.Engine_Off = true;
    ASSERT_TRUE(test_support::Wait_Until([&] { return !Context.Live.Engine_Running; }, 5000));
    Press_Start_And_Confirm();
    ASSERT_TRUE(Ended(30000)) << Shown.join(QLatin1Char('\n')).toStdString();
    EXPECT_GE(First_Starting(Text("MSG_OK_Default")), 0);
    EXPECT_EQ(Window->Panel_Start->Label_MSG->text(),
        Text("MSG_Failed") + QLatin1Char(' ') + Text("MSG_Engine_PressColl_OFF"));
}

// Stop during the calibration: the message says so at once, the run's stop program gives the controller its
// influence values back, and the check ends failed on petrol.
TEST_F(Zendar_Check_E2E, StopDuringTheCalibrationRestoresTheControllerFirst)
{
    const int influence = Context.Configuration->Inf_Diff_Press;
    ASSERT_NE(influence, 0);
    Factor_Before = Influence_Factor();
    Start_At_Calibration_Step();
    ASSERT_TRUE(Run_Until([&] { return Context.Live.Average_Gas_Time > 0; }, 20000));
    Shoot("check_calibrating.png");
    Shoot_Window("calibrating_1366.png", 1366, 768);
    Shoot_Window("calibrating_1920.png", 1920, 1080);
    Window->Start_Stop_Check_Script();
    EXPECT_EQ(Window->Panel_Start->Label_MSG->text(), Text("MSG_ERR_AutoCalibr"));
    EXPECT_EQ(Window->Panel_Start->Label_MSG->property("Message_Icon").toInt(), 3);
    // The check waits for the run's restore; Start cannot be pressed meanwhile.
    EXPECT_TRUE(Window->Check->Script.Check_Script_Running);
    EXPECT_FALSE(Window->Panel_Start->Label_Btn_Start->isEnabled());
    ASSERT_TRUE(Ended(30000)) << Shown.join(QLatin1Char('\n')).toStdString();
    EXPECT_FALSE(Window->Check->Auto_Calibration_Running());
    EXPECT_EQ(Window->Panel_Start->Label_MSG->text(), QLatin1Char(' ') + Text("MSG_ERR_AutoCalibr"));
    EXPECT_EQ(Context.Configuration->Inf_Diff_Press, influence);
    EXPECT_TRUE(test_support::Wait_Until([&] { return Influence_Factor() == Factor_Before; }, 5000));
    EXPECT_TRUE(test_support::Wait_Until([&] { return Controller->State().Work_Mode == 1; }, 5000));
    EXPECT_EQ(Context.Link_Owner->Warnings().Cut_Off_Timer().Interval(), 2000);
}

// Closing the program during the calibration: the port closes only after the controller has its influence values
// back and is on petrol.
TEST_F(Zendar_Check_E2E, ExitDuringTheCalibrationLeavesTheControllerRestoredOnPetrol)
{
    Factor_Before = Influence_Factor();
    Start_At_Calibration_Step();
    // A group runs on gas while the exit comes.
    ASSERT_TRUE(Run_Until([&] { return Controller->State().Work_Mode == 4; }, 20000));
    Window->Zendar_Exit();
    EXPECT_FALSE(Context.Link.Port_Open);
    EXPECT_FALSE(Window->Check->Auto_Calibration_Running());
    EXPECT_EQ(Influence_Factor(), Factor_Before);
    EXPECT_EQ(Controller->State().Work_Mode, 1);
}

// A lost link during the calibration: the run ends at once, with the map it started from and the influence values
// it cleared taken back in the program, and the reconnection ends the check.
TEST_F(Zendar_Check_E2E, ALostLinkDuringTheCalibrationTakesItsChangesBack)
{
    const int influence = Context.Configuration->Inf_Diff_Press;
    Factor_Before = Influence_Factor();
    Start_At_Calibration_Step();
    // The map the run starts from (the default map, scaled, as the calibration setting asks).
    const auto gas_before = Window->Check->Calibration->Engine()->Saved_Gas;
    Controller->Add_Fault({ Fault::No_Reply });
    ASSERT_TRUE(test_support::Wait_Until([&] { return !Context.Link.Link_Connected; }, 15000));
    EXPECT_FALSE(Window->Check->Auto_Calibration_Running());
    EXPECT_EQ(Context.Calibration.Map.CLB_Gas_Points, gas_before);
    EXPECT_EQ(Context.Configuration->Inf_Diff_Press, influence);
    EXPECT_EQ(Window->Panel_Start->Label_MSG->text(), Text("MSG_Failed") + QLatin1Char(' ') + Text("MSG_ERR_Connect"));
    EXPECT_EQ(Context.Link_Owner->Warnings().Cut_Off_Timer().Interval(), 2000);
    Controller->Clear_Faults();
    ASSERT_TRUE(test_support::Wait_Until([&] { return !Window->Check->Script.Check_Script_Running; }, 20000));
    EXPECT_EQ(Window->Panel_Start->Label_MSG->text(), Text("MSG_Stopped"));
}

// Closing the program while a check holds the controller on gas: the port closes only after the controller has
// answered the petrol request.
TEST_F(Zendar_Check_E2E, ExitDuringAGasStepWaitsForPetrol)
{
    Zendar_Check_Script& script = Window->Check->Script;
    script.Check_Script_Running = true;
    Window->Check->Sync_Running();
    script.Run_Fixed({ 22, 0 });
    ASSERT_TRUE(test_support::Wait_Until([&] { return Context.Live.Work_State == 4; }, 10000));
    Window->Zendar_Exit();
    EXPECT_FALSE(Context.Link.Port_Open);
    EXPECT_EQ(Controller->State().Work_Mode, 1);
    // With the port closed nothing live is shown any more.
    EXPECT_FALSE(Context.Live.Valid);
}

namespace
{

// The frames that change something in the controller (bulk writes, the car name, modes and forcing, flags,
// service timer, password, grid).
int Writes_Received(const Controller_Emulator& controller)
{
    int writes = 0;
    for (const char command : QByteArray("1234\"-5:8.6"))
        writes += controller.Count_Received(uint8_t(command));
    return writes;
}

} // namespace

// The fitter swaps the controller while the link is down, with a check running or not: a served controller ends
// the old check and gets Start back; one this program does not serve (2.00) gets Start never, and neither the
// Start button, key S nor the question's Yes sends it anything but polls.
TEST_F(Zendar_Check_E2E, AControllerSwapEndsTheCheckAndAnUnservedControllerGetsOnlyPolls)
{
    const Controller_State fixture = Controller->State();
    struct Case {
        bool Running;
        int Version;
    };
    for (const Case c : { Case { false, 430 }, Case { true, 430 }, Case { false, 200 }, Case { true, 200 } }) {
        SCOPED_TRACE(testing::Message() << "running " << c.Running << ", firmware " << c.Version);
        if (c.Running) {
            ASSERT_NO_FATAL_FAILURE(Press_Start_And_Confirm());
            ASSERT_TRUE(Run_Until([&] { return Window->Check->Script.Current_Step() >= 31; }, 30000));
        }
        // The link drops; another controller answers on the same port.
        Controller->Add_Fault({ Fault::No_Reply });
        ASSERT_TRUE(test_support::Wait_Until([&] { return !Context.Link.Link_Connected; }, 15000));
        Controller_State swapped
            = Controller_State::Defaults(QStringLiteral("Dunmar"), c.Version, Protocol_Class::Scripted);
        swapped.Scenario = fixture.Scenario;
        swapped.Live = fixture.Live;
        Controller->State() = swapped;
        Controller->Clear_Faults();
        ASSERT_TRUE(test_support::Wait_Until(
            [&] { return Context.Link.Link_Connected && Context.Link.Firmware_Version == c.Version; }, 20000));
        const int polls = Controller->Count_Received('#');
        ASSERT_TRUE(test_support::Wait_Until([&] { return Controller->Count_Received('#') >= polls + 2; }, 10000));
        // The messages of the drop (and of the unserved firmware) are read and closed.
        Close_Messages();
        EXPECT_FALSE(Window->Check->Script.Check_Script_Running);
        EXPECT_FALSE(Program->Variable.Check_Script_Running);
        if (c.Running) {
            EXPECT_EQ(Window->Panel_Start->Label_MSG->text(), Text("MSG_Stopped"));
        }
        if (c.Version == 430) {
            EXPECT_FALSE(Window->Variable.Unsupported_Firmware_Zendar);
            EXPECT_TRUE(Window->Panel_Start->Label_Btn_Start->isEnabled());
        } else {
            EXPECT_TRUE(Window->Variable.Unsupported_Firmware_Zendar);
            EXPECT_FALSE(Window->Panel_Start->Label_Btn_Start->isEnabled());
            // Every way to start the check: the button, key S, and the question's Yes coming late.
            Controller->Clear_Records();
            QTest::mouseClick(Window->Panel_Start->Label_Btn_Start, Qt::LeftButton);
            Window->FormKeyDown(Qt::Key_S, {});
            Window->Start_Stop_Check_Script();
            const int later = Controller->Count_Received('#');
            ASSERT_TRUE(test_support::Wait_Until([&] { return Controller->Count_Received('#') >= later + 4; }, 10000));
            EXPECT_FALSE(Window->Check->Script.Check_Script_Running);
            EXPECT_FALSE(Window->Panel_Start->Label_Btn_Start->isEnabled());
            EXPECT_EQ(Writes_Received(*Controller), 0) << Controller->Received_Commands().toStdString();
            EXPECT_EQ(Controller->State().Work_Mode, 1);
        }
        // Back to the car of the fixture for the next case.
        Controller->Add_Fault({ Fault::No_Reply });
        ASSERT_TRUE(test_support::Wait_Until([&] { return !Context.Link.Link_Connected; }, 15000));
        Controller->State() = fixture;
        Controller->Clear_Faults();
        ASSERT_TRUE(test_support::Wait_Until([&] { return Window->Panel_Start->Label_Btn_Start->isEnabled(); }, 20000));
        Close_Messages();
    }
}

// Each way a wizard dialog can close: Continue goes on, Cancel, Esc and the window's close button all end as
// Cancel (the check fails); the main window is usable again after every one of them.
TEST_F(Zendar_Check_E2E, EveryWayOfClosingAWizardDialogGivesTheMainWindowBack)
{
    enum class Way { Continue, Cancel, Escape, Close };
    for (const bool injection : { true, false }) {
        for (const Way way : { Way::Continue, Way::Cancel, Way::Escape, Way::Close }) {
            SCOPED_TRACE(testing::Message() << (injection ? "injection" : "RPM") << " dialog, way " << int(way));
            ASSERT_NO_FATAL_FAILURE(Press_Start_And_Confirm());
            QDialog* dialog = injection ? static_cast<QDialog*>(Window->Check->Injection_Dialog)
                                        : static_cast<QDialog*>(Window->Check->RPM_Dialog);
            if (injection)
                Window->Check->Open_Injection_Dialog();
            else
                Window->Check->Open_RPM_Dialog();
            ASSERT_TRUE(dialog->isVisible());
            EXPECT_FALSE(Window->isEnabled());
            switch (way) {
            case Way::Continue:
                QTest::mouseClick(injection ? Window->Check->Injection_Dialog->Button_Continue
                                            : Window->Check->RPM_Dialog->Button_RPM_Continue,
                    Qt::LeftButton);
                break;
            case Way::Cancel:
                QTest::mouseClick(injection ? Window->Check->Injection_Dialog->Button_Cancel
                                            : Window->Check->RPM_Dialog->Button_RPM_Cancel,
                    Qt::LeftButton);
                break;
            case Way::Escape:
                QTest::keyClick(dialog, Qt::Key_Escape);
                break;
            case Way::Close:
                dialog->close();
                break;
            }
            EXPECT_FALSE(dialog->isVisible());
            EXPECT_TRUE(Window->isEnabled());
            if (way == Way::Continue) {
                EXPECT_TRUE(Window->Check->Script.Check_Script_Running);
                Window->Start_Stop_Check_Script();
            } else {
                EXPECT_FALSE(Window->Check->Script.Check_Script_Running);
                EXPECT_TRUE(Window->Panel_Start->Label_MSG->text().startsWith(Text("MSG_Failed")))
                    << Window->Panel_Start->Label_MSG->text().toStdString();
            }
            ASSERT_TRUE(Ended(20000));
            // The replies step the script again: Start is the fitter's once more.
            ASSERT_TRUE(
                test_support::Wait_Until([&] { return Window->Panel_Start->Label_Btn_Start->isEnabled(); }, 10000));
        }
    }
}

// The detection step on a car with grouped injection: the controller is asked, reports its data saved once it has
// stored the type, and the step shows the type the controller found; the configuration holds it too.
TEST_F(Zendar_Check_Scripted_E2E, TheDetectionStepShowsTheTypeTheControllerFound)
{
    Controller->State().Detected_Injection = Controller_State::Injection::No_Sequent;
    Engine_For_Calibration();
    Press_Start_And_Confirm();
    // The type by its whole name, as the configuration window has it ("Non-sequential", not "Non-sequent").
    const QString detected = QStringLiteral("<<") + Text("Label_CFG_NoSequentInjection") + QStringLiteral(">>");
    EXPECT_EQ(detected, "<<Non-sequential>>");
    const auto shown_detected = [&] {
        return std::any_of(Shown.begin(), Shown.end(), [&](const QString& m) { return m.contains(detected); });
    };
    ASSERT_TRUE(Run_Until([&] { return shown_detected() || !Window->Check->Script.Check_Script_Running; }, 110000))
        << Shown.join(QLatin1Char('\n')).toStdString();
    ASSERT_TRUE(shown_detected()) << Shown.join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(Controller->State().Params[0x52][1] & 0x24, 0x20);
    EXPECT_TRUE(Context.Configuration->NoSequentInject);
    // On the wire: the command bit went out and came back off after the controller saved.
    std::vector<int> commands;
    for (const QByteArray& frame : Controller->Received_Frames())
        if (frame.size() == 5 && frame.at(1) == '5')
            commands.push_back(uint8_t(frame.at(3)) & 0x01);
    EXPECT_EQ(commands, (std::vector<int> { 1, 0 }));

    Window->Start_Stop_Check_Script();
    ASSERT_TRUE(Ended(20000)) << Shown.join(QLatin1Char('\n')).toStdString();
}
