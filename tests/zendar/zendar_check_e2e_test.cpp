#include "controller_emulator/controller_emulator.h"
#include "program/forms/message_window.h"
#include "started_zendar.h"
#include "test_support.h"
#include "zendar/forms/form_zendar.h"
#include "zendar/forms/zendar_check_dialogs.h"
#include "zendar/forms/zendar_check_host.h"
#include "zendar/forms/zendar_program.h"
#include <QLabel>
#include <QPushButton>
#include <QTest>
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
    void SetUp() override
    {
        Controller = std::make_unique<Controller_Emulator>(
            Controller_State::Defaults(QStringLiteral("Dunmar"), 448, Protocol_Class::Chained));
        Controller_State& state = Controller->State();
        state.Scenario.Hold_Idle = true;
        state.Live.Vaporizer_Temp_Code = emulator::Temperature_Code(650);
        state.Live.Gas_Temp_Code = emulator::Temperature_Code(350);
        QString error;
        ASSERT_TRUE(Controller->Open(&error)) << error.toStdString();
        Port_Name = Base.filePath(QStringLiteral("ttyUSB0"));
        ASSERT_TRUE(QFile::link(Controller->Device_Path(), Port_Name));
        ASSERT_TRUE(Write(QStringLiteral("Zendar.dat"), emulator::Temperature_Table()));
        ASSERT_TRUE(Write(QStringLiteral("Zendar.ini"),
            "Port_Name                    " + Port_Name.toLocal8Bit() + " {}\nFull_Screen    False {}\n"));
        Context.Serial_Port_List
            = [this] { return QFile::exists(Port_Name) ? QStringList { Port_Name } : QStringList {}; };
        Start_Program();
        Window = Program->Windows.Form_Zendar;
        ASSERT_TRUE(test_support::Wait_Until([&] { return Window->Label_Btn_Start->isEnabled(); }, 10000));
        // The gas type shown sets the pressure windows (LPG).
        ASSERT_TRUE(test_support::Wait_Until([&] { return Context.Live.Vaporizer_Pressure > 100; }, 5000));
    }
    void TearDown() override { Program.reset(); }

    QString Text(const char* key) const { return Context.Lang_Text(QLatin1String(key)); }
    // Start pressed and the question answered Yes, as the fitter does it.
    void Press_Start_And_Confirm()
    {
        QTest::mouseClick(Window->Label_Btn_Start, Qt::LeftButton);
        TForm_MSG* question = Program->Windows.Form_MSG;
        ASSERT_TRUE(test_support::Wait_Until([&] { return question->Is_Shown(); }, 2000));
        EXPECT_EQ(question->MSG_Type(), 10);
        EXPECT_FALSE(Window->Check->Script.Check_Script_Running); // nothing starts before the answer
        QTest::mouseClick(question->Button(1), Qt::LeftButton);
        ASSERT_TRUE(Window->Check->Script.Check_Script_Running);
        // The other windows see it: none opens by a double press now.
        EXPECT_TRUE(Program->Variable.Check_Script_Running);
    }
    // The messages shown until the check ends (or the condition holds), each once, in order.
    bool Run_Until(const std::function<bool()>& done, int timeout_ms)
    {
        return test_support::Wait_Until(
            [&] {
                const QString shown = Window->Label_MSG->text();
                if (Shown.isEmpty() || Shown.back() != shown)
                    Shown << shown;
                if (Window->Check->Injection_Dialog->isVisible())
                    QTest::mouseClick(Window->Check->Injection_Dialog->Button_Continue, Qt::LeftButton);
                return done();
            },
            timeout_ms);
    }
    // Pictures of the message area for a look by eye, when asked for.
    void Shoot(const char* name) const
    {
        const QByteArray folder = qgetenv("ZENDAR_SHOTS");
        if (!folder.isEmpty())
            Window->Panel_Start->grab().save(QString::fromLocal8Bit(folder) + QLatin1Char('/') + QLatin1String(name));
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

    QString Port_Name;
    std::unique_ptr<Controller_Emulator> Controller;
    TForm_Zendar* Window = nullptr;
    QStringList Shown;
};

} // namespace

TEST_F(Zendar_Check_E2E, WalksTheStepsOnAnIdlingCarAndEndsOnPetrol)
{
    Press_Start_And_Confirm();
    ASSERT_TRUE(Ended(150000)) << Shown.join(QLatin1Char('\n')).toStdString();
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
    // Zendar's own automatic calibration is not part of this program yet: the last step says so.
    EXPECT_EQ(Window->Label_MSG->text(), QLatin1Char(' ') + Text("MSG_ERR_AutoCalibr"));
    // The controller was given the factory settings and is back on petrol.
    EXPECT_TRUE(test_support::Wait_Until([&] { return Controller->State().Work_Mode == 1; }, 3000));
    EXPECT_EQ(Window->Label_Btn_Start->text(), Text("Start"));
    EXPECT_TRUE(Window->Label_Btn_Start->isEnabled());
}

TEST_F(Zendar_Check_E2E, ALeakFailsTheTightnessStep)
{
    Controller->State().Scenario.Leak_After_Petrol = 30;
    Press_Start_And_Confirm();
    ASSERT_TRUE(Ended(50000)) << Shown.join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(Window->Label_MSG->text(), Text("MSG_Failed") + QLatin1Char(' ') + Text("MSG_ERR_Tightness"));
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
    EXPECT_EQ(Window->Label_MSG->text(), Text("MSG_Failed") + QLatin1Char(' ') + Text("MSG_Engine_OFF"));
    Shoot("check_failed.png");
}

TEST_F(Zendar_Check_E2E, ALostLinkFailsTheRunAndTheReconnectionEndsIt)
{
    Press_Start_And_Confirm();
    ASSERT_TRUE(Run_Until([&] { return Window->Check->Script.Current_Step() >= 32; }, 30000));
    Controller->Add_Fault({ Fault::No_Reply });
    ASSERT_TRUE(test_support::Wait_Until([&] { return !Context.Link.Link_Connected; }, 15000));
    EXPECT_EQ(Window->Label_MSG->text(), Text("MSG_Failed") + QLatin1Char(' ') + Text("MSG_ERR_Connect"));
    Controller->Clear_Faults();
    ASSERT_TRUE(test_support::Wait_Until([&] { return !Window->Check->Script.Check_Script_Running; }, 20000));
    EXPECT_EQ(Window->Label_MSG->text(), Text("MSG_Stopped"));
}

TEST_F(Zendar_Check_E2E, EngineOffWithoutVacuumFailsAfterTheFactorySettings)
{
    Controller->State().Scenario.Engine_Off = true;
    ASSERT_TRUE(test_support::Wait_Until([&] { return !Context.Live.Engine_Running; }, 5000));
    Press_Start_And_Confirm();
    ASSERT_TRUE(Ended(30000)) << Shown.join(QLatin1Char('\n')).toStdString();
    EXPECT_GE(First_Starting(Text("MSG_OK_Default")), 0);
    EXPECT_EQ(Window->Label_MSG->text(), Text("MSG_Failed") + QLatin1Char(' ') + Text("MSG_Engine_PressColl_OFF"));
}
