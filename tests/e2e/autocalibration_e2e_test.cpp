#include "calibration/forms/autocalibration_page.h"
#include "config/car_file.h"
#include "config/configuration.h"
#include "config/settings.h"
#include "controller_emulator/controller_emulator.h"
#include "program/program_context.h"
#include "started_viretogas.h"
#include "test_support.h"
#include "ui2d/forms/form_viretogas.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QMessageBox>
#include <QTabWidget>
#include <QTimer>

#include <gtest/gtest.h>

using emulator::Controller_Emulator;
using emulator::Controller_State;
using emulator::Protocol_Class;

namespace
{

class AutoCalibration_E2E : public ::testing::Test, protected Started_ViretoGAS
{
protected:
    void TearDown() override { Program.reset(); }

    // An idle engine whose control unit wants 8 % more gas at idle than the controller's map gives, and a user
    // script of two groups with one-second steps; the first step's petrol alone lasts longer than the 2 s after
    // which petrol times that never change read as a fuel cut-off.
    void Start_Connected(Controller_Emulator& controller)
    {
        QString error;
        ASSERT_TRUE(controller.Open(&error)) << error.toStdString();
        const QString port = Base.filePath(QStringLiteral("ttyUSB0"));
        ASSERT_TRUE(QFile::link(controller.Device_Path(), port));
        ASSERT_TRUE(Write(QStringLiteral("ViretoGAS.ini"),
            "Port_Name  " + port.toLocal8Bit()
                + " {}\nShow_New_Car  True {}\nCode_Page  1251 {}\nReply_Delay  20 {}\nDelay_Compensation  20 {}\n"
                  "ACB_SCR_Type  ANOTHER {}\nACB_Script_4  12+34 {}\nACB_Animate  False {}\n"
                  "ACB_Default_CLB  False {}\nACB_Pause_Step_1  1 {}\nACB_Stabil_Step_1  3 {}\n"
                  "ACB_Compar_Step_1  100 {}\nACB_Pause_Step_2  1 {}\nACB_Stabil_Step_2  1 {}\n"
                  "ACB_Compar_Step_2  100 {}\n"));
        Context.Serial_Port_List = [port] { return QStringList { port }; };
        Start_Program();
        Window = Program->Windows.Form_ViretoGAS;
        // Connected, the configuration read (the influences hold the controller's values), polling.
        ASSERT_TRUE(test_support::Wait_Until(
            [&] {
                return Context.Link.Link_Connected && controller.Count_Received('#') >= 3
                    && Context.Configuration->Inf_Diff_Press != 0;
            },
            20000));
        Window->Hide_New_Car_Panel();
        Window->PageControl_ViretoGAS->setCurrentWidget(Window->TabSheet_AutoCalibration);
        Page = Window->TabSheet_AutoCalibration;
    }
    void Press_Start()
    {
        ASSERT_TRUE(Page->Button_ACB_StartStop->isEnabled());
        Page->Button_ACB_StartStop->click();
        ASSERT_TRUE(Page->Running());
    }

    TForm_ViretoGAS* Window = nullptr;
    AutoCalibration_Page* Page = nullptr;
};

// The emulator's idle engine at its default firmware: its petrol times alternate by a few microseconds, as a control
// unit's do (times held to the microsecond would read as a fuel cut-off at this firmware).
Controller_State Idle_Engine(int firmware = 448)
{
    Controller_State state = Controller_State::Defaults(QStringLiteral("Dunmar"), firmware, Protocol_Class::Scripted);
    EXPECT_GT(state.Engine.Petrol_Jitter_Us, 0);
    state.Engine.On = true;
    state.Engine.Idle_Petrol_Us = 3500;
    state.Engine.Gas_Offset_Us = 0;
    // 5005 us at idle, inside the injector's recommended idle range; the map gives 4200.
    state.Engine.Gas_Per_Petrol = 1.43;
    return state;
}

} // namespace

// A run over the engine: the map is corrected until petrol on gas matches petrol alone and sent; the influence
// values the run cleared are back.
TEST_F(AutoCalibration_E2E, RunCorrectsTheMapAndRestoresTheInfluences)
{
    Controller_Emulator controller(Idle_Engine());
    Start_Connected(controller);
    Configuration_Class& config = *Context.Configuration;
    const int inf_diff_press = config.Inf_Diff_Press;
    const int inf_temp_gas = config.Inf_Temp_Gas;
    const int last_gas_before = controller.State().Map[8].Gas;
    Press_Start();
    // While the run samples, the influences are cleared.
    ASSERT_TRUE(test_support::Wait_Until([&] { return config.Inf_Diff_Press == 0 || !Page->Running(); }, 20000));
    EXPECT_TRUE(Page->Running());
    ASSERT_TRUE(test_support::Wait_Until([&] { return !Page->Running(); }, 110000));

    EXPECT_EQ(Page->Label_ACB_Prompt->text(), Context.Lang_Text(QStringLiteral("ACB_Prompt_Completion")))
        << Page->Label_ACB_Prompt->text().toStdString();
    EXPECT_EQ(config.Inf_Diff_Press, inf_diff_press);
    EXPECT_EQ(config.Inf_Temp_Gas, inf_temp_gas);
    // The corrected map is the controller's, point for point, with the idle point marked.
    const Calibration_Map_Class& map = Context.Calibration.Map;
    ASSERT_TRUE(
        test_support::Wait_Until([&] { return controller.State().Map[8].Gas == map.CLB_Gas_Points[8]; }, 10000));
    for (int i = 0; i <= 8; ++i) {
        EXPECT_EQ(controller.State().Map[std::size_t(i)].Gas, map.CLB_Gas_Points[std::size_t(i)]) << i;
        EXPECT_EQ(controller.State().Map[std::size_t(i)].Petrol & 0x7FFF, map.CLB_Petrol_Points[std::size_t(i)]) << i;
    }
    EXPECT_EQ(map.CLB_Idle_Point, 2);
    EXPECT_TRUE(controller.State().Map[2].Petrol & 0x8000);
    // The engine needs more gas than the map gave: the map rose.
    EXPECT_GT(map.CLB_Gas_Points[8], last_gas_before + 1000);
    // All cylinders back on petrol.
    EXPECT_EQ(controller.State().Work_Mode, 1);
    // The mode requests on the wire: petrol with the calibration flag (p2 0x01 + 0x40), then each group forced to
    // gas (p2 0x04 with the cylinder bits 4..7: cylinders 1 and 2 → 0x34, 3 and 4 → 0xC4).
    std::vector<int> modes;
    for (const QByteArray& frame : controller.Received_Frames())
        if (frame.size() >= 5 && frame.at(1) == '"' && frame.at(2) == 0)
            if (const int p2 = uint8_t(frame.at(3)); modes.empty() || modes.back() != p2)
                modes.push_back(p2);
    const std::vector<int> expected_modes = { 0x41, 0x34, 0x41, 0xC4, 0x41 };
    EXPECT_EQ(modes, expected_modes);
}

// The control unit injects no petrol: the run fails with its reason and still gives the influences back.
TEST_F(AutoCalibration_E2E, NoPetrolFailsTheRun)
{
    Controller_Emulator controller(Idle_Engine());
    Start_Connected(controller);
    const int inf_diff_press = Context.Configuration->Inf_Diff_Press;
    Press_Start();
    ASSERT_TRUE(test_support::Wait_Until([&] { return Context.Configuration->Inf_Diff_Press == 0; }, 20000));
    controller.State().Engine.Petrol_Off = true;
    ASSERT_TRUE(test_support::Wait_Until([&] { return !Page->Running(); }, 60000));
    EXPECT_EQ(Page->Label_ACB_Prompt->text(),
        Context.Lang_Text(QStringLiteral("ACB_Prompt_Failed")) + ' '
            + Context.Lang_Text(QStringLiteral("ACB_Prompt_Not_Petrol")));
    EXPECT_EQ(Context.Configuration->Inf_Diff_Press, inf_diff_press);
    EXPECT_EQ(controller.State().Work_Mode, 1);
}

// The adjustment measures each cylinder on the engine and sends the factors it found; the controller holds them.
TEST_F(AutoCalibration_E2E, AdjustmentSendsTheMeasuredFactors)
{
    Controller_State state = Idle_Engine();
    state.Injector_Factors.fill(140);
    Controller_Emulator controller(state);
    Start_Connected(controller);
    ASSERT_TRUE(Write(QStringLiteral("ViretoGAS.ini"), "ADJ_Pause  1 {}\nADJ_Stabil_Time  1 {}\n"));
    Page->PageControl_ACB->setCurrentIndex(1);
    Page->Button_ACB_LoadClick();
    Press_Start();
    // Cleared first: every factor 1.00 in the controller.
    ASSERT_TRUE(test_support::Wait_Until([&] { return controller.State().Injector_Factors[0] == 128; }, 20000));
    ASSERT_TRUE(test_support::Wait_Until([&] { return !Page->Running(); }, 110000));
    EXPECT_EQ(Page->Label_ACB_Prompt->text(), Context.Lang_Text(QStringLiteral("ACB_Prompt_Test_Completion")));
    // Cylinder 1 alone on gas asks the control unit for more petrol (the map gives too little): a factor above 1.00.
    EXPECT_GT(Context.Calibration.Factors.Factor(1), 128);
    ASSERT_TRUE(test_support::Wait_Until(
        [&] { return controller.State().Injector_Factors[3] == Context.Calibration.Factors.Factor(4); }, 10000));
    for (int i = 1; i <= 4; ++i)
        EXPECT_EQ(controller.State().Injector_Factors[std::size_t(i - 1)], Context.Calibration.Factors.Factor(i)) << i;
    EXPECT_EQ(controller.State().Work_Mode, 1);
}

// A car number changed since the file was loaded, and a file of that name exists: Start asks whether to write over
// it before the run begins; with the number unchanged nothing is asked.
TEST_F(AutoCalibration_E2E, StartAsksBeforeARunCanWriteOverAnotherCarsFile)
{
    Controller_Emulator controller(Idle_Engine());
    Start_Connected(controller);
    Car_File_Class& car = *Context.Car_File;
    Context.Settings->CFG_File_Name = "NEW7.cfg";
    QDir().mkpath(car.Car_Folder());
    QFile file(car.Current_File_Path());
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();

    QStringList asked;
    const auto answer_questions = [&] {
        // Every box that comes up is answered Yes and remembered.
        auto* timer = new QTimer(Window);
        QObject::connect(timer, &QTimer::timeout, [&asked] {
            if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
                asked << box->text();
                box->button(QMessageBox::Yes)->click();
            }
        });
        timer->start(20);
        return timer;
    };
    for (const bool changed : { false, true }) {
        SCOPED_TRACE(changed);
        asked.clear();
        car.Car_File_Named = true;
        car.Car_Name_Changed = changed;
        QTimer* timer = answer_questions();
        Press_Start();
        delete timer;
        if (changed) {
            ASSERT_EQ(asked.size(), 1);
            EXPECT_TRUE(asked[0].startsWith(QDir::toNativeSeparators(car.Current_File_Path())))
                << asked[0].toStdString();
        } else {
            EXPECT_TRUE(asked.isEmpty());
        }
        Page->Button_ACB_StartStop->click();
        ASSERT_TRUE(test_support::Wait_Until([&] { return !Page->Running(); }, 20000));
    }
}

// Receive on the adjustment tab: the columns show the factors the controller holds as soon as they are read, not
// after a tab change.
TEST_F(AutoCalibration_E2E, ReceivedFactorsShowInTheAdjustmentColumnsAtOnce)
{
    Controller_Emulator controller(Idle_Engine());
    Start_Connected(controller);
    Page->PageControl_ACB->setCurrentIndex(1);
    ASSERT_GE(Page->ADJ_Columns.size(), 2u);
    // 0x86 and 0x7A: 1.05 and 0.95.
    controller.State().Injector_Factors[0] = 0x86;
    controller.State().Injector_Factors[1] = 0x7A;
    Page->Button_ACB_Test_Receiv->click();
    ASSERT_TRUE(test_support::Wait_Until(
        [&] { return Context.Calibration.Factors.Factor(1) == 0x86 && Context.Calibration.Factors.Factor(2) == 0x7A; },
        20000));
    EXPECT_EQ(Page->PageControl_ACB->currentIndex(), 1);
    EXPECT_EQ(Page->ADJ_Columns[0].Factor->text(), "1.05");
    EXPECT_EQ(Page->ADJ_Columns[1].Factor->text(), "0.95");
    EXPECT_EQ(Page->ADJ_Columns[0].Up_Down->value(), 105);
}
