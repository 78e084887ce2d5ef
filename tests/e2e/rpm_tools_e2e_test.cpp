// The RPM scaler and the injection-type detection over the pseudo-terminal: the program talks to the emulator
// through its own link, and what reaches the controller is read back from the controller's side.
#include "calibration/forms/form_inject_detect.h"
#include "calibration/forms/form_rpm.h"
#include "calibration/forms/form_rpm_scaler.h"
#include "config/forms/configuration_page.h"
#include "controller_emulator/controller_emulator.h"
#include "question_answerer.h"
#include "started_viretogas.h"
#include "test_support.h"
#include "ui2d/forms/form_viretogas.h"
#include <QFile>
#include <QFrame>
#include <QPushButton>
#include <QRadioButton>
#include <gtest/gtest.h>

using emulator::Controller_Emulator;
using emulator::Controller_State;
using emulator::Protocol_Class;

namespace
{

QByteArray Line(const char* key, const QByteArray& value)
{
    QByteArray line = key;
    line += QByteArray(std::max<qsizetype>(1, 29 - line.size()), ' ');
    return line + value + " {}\r\n";
}

// An engine idling at 750 RPM whose RPM signal the controller reads right only through the prescaler "1:3".
class RPM_Tools_E2E : public ::testing::Test, protected Started_ViretoGAS
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(Plug(Controller_State::Defaults(QStringLiteral("Dunmar"), 448, Protocol_Class::Scripted)))
            << Plug_Error.toStdString();
        Controller_State& s = Controller->State();
        s.Live_Frozen = true;
        s.Live.Rpm = 750;
        s.Live.Engine_Running = true;
        s.Rpm_Signal_Ratio = 3;
        // A poll period of 250 ms as the stage counts see it (16 replies a stage) while the exchanges run at about
        // 100 ms: a stage still outlasts by far the 700 ms after which a changed prescaler goes out, as it does
        // on a car, and the search takes a fraction of its time there.
        ASSERT_TRUE(Write(QStringLiteral("ViretoGAS.ini"),
            Line("Port_Name", Port_Name.toLocal8Bit()) + Line("Show_New_Car", "True") + Line("Show_Dialogs", "False")
                + Line("Reply_Delay", "100") + Line("Delay_Compensation", "150")));
        Context.Serial_Port_List
            = [this] { return QFile::exists(Port_Name) ? QStringList { Port_Name } : QStringList {}; };
        Start_Program();
        Page = Program->Windows.Form_ViretoGAS->TabSheet_Configuration;
        ASSERT_TRUE(test_support::Wait_Until([&] { return Context.Link.Link_Connected; }, 20000));
        // The configuration read at connection is through: the page shows the controller's prescaler.
        ASSERT_TRUE(test_support::Wait_Until([&] { return Context.Configuration->RPM_Source == "1:5"; }, 20000));
        ASSERT_TRUE(test_support::Wait_Until([&] { return Controller->Count_Received('#') >= 3; }, 20000));
    }
    void TearDown() override
    {
        Program.reset();
        Controller.reset();
    }
    // Frames of one command the controller received since `from` (an index into its received frames).
    std::vector<QByteArray> Received(uint8_t command, size_t from) const
    {
        std::vector<QByteArray> frames;
        const std::vector<QByteArray> all = Controller->Received_Frames();
        for (size_t i = from; i < all.size(); ++i)
            if (all[i].size() >= 4 && uint8_t(all[i][1]) == command)
                frames.push_back(all[i]);
        return frames;
    }

    Configuration_Page* Page = nullptr;
};

} // namespace

TEST_F(RPM_Tools_E2E, TheScalerFindsThePrescalerAndLeavesItInTheController)
{
    const size_t start = Controller->Received_Frames().size();
    Page->Control_As<QPushButton>(QStringLiteral("Button_CFG_RPM_Scaler"))->click();
    TForm_RPM_Scaler& scaler = *Program->Windows.Form_RPM_Scaler;
    ASSERT_TRUE(scaler.isVisible());
    scaler.Start_Stop_Button()->click();
    ASSERT_TRUE(scaler.Running());
    ASSERT_TRUE(test_support::Wait_Until([&] { return !scaler.Running(); }, 90000));
    EXPECT_TRUE(scaler.Scaler().Found());
    EXPECT_EQ(Context.Configuration->RPM_Source, "1:3");
    // Request 'E' carries the ratio's option index in p2: "1:3" is 3.
    EXPECT_EQ(Controller->State().Params['E'][1], 3);
    // The row's nominal 2.50 V: truncate(250 x 1023 / 2500) = 102 unpacks to 2.49, so the word is 103.
    EXPECT_EQ(Controller->State().Param_Word(0x80) & 0x3FF, 103);
    EXPECT_EQ(Context.Configuration->RPM_Sensitiv, 250);
    // Every threshold the search sent told the controller that a search runs (bit 7 of p1).
    const std::vector<QByteArray> thresholds = Received(0x80, start);
    EXPECT_GE(thresholds.size(), 3u) << "lower, upper and nominal value of the row";
    for (const QByteArray& frame : thresholds)
        EXPECT_TRUE(uint8_t(frame[2]) & 0x80) << frame.toHex(' ').toStdString();
    // The controller now reads the idle speed through the setting found.
    ASSERT_TRUE(test_support::Wait_Until([&] { return Context.Live.Engine_Speed == 750; }, 5000));
    scaler.close();
    EXPECT_TRUE(Program->Windows.Form_ViretoGAS->Panel_ViretoGAS->isEnabled());
}

TEST_F(RPM_Tools_E2E, DetectionMarksTheTypeTheControllerFoundAndClosesItself)
{
    Controller->State().Detected_Injection = Controller_State::Injection::Mono;
    auto* sequent = Page->Control_As<QRadioButton>(QStringLiteral("RadioButton_CFG_SequentInjection"));
    auto* mono = Page->Control_As<QRadioButton>(QStringLiteral("RadioButton_CFG_MonoInjection"));
    ASSERT_TRUE(sequent->isChecked());
    const size_t start = Controller->Received_Frames().size();
    auto* button = Page->Control_As<QPushButton>(QStringLiteral("Button_Inject_Detect"));
    ASSERT_TRUE(button->isEnabled()) << "the capability set-up of firmware 4.48 offers the detection";
    {
        Question_Answerer yes(QMessageBox::Yes); // the detection writes the configuration shown
        button->click();
    }
    TForm_Inject_Detect& form = *Program->Windows.Form_Inject_Detect;
    ASSERT_TRUE(form.isVisible());
    // Firmware 4.48 detects without waiting for idle.
    EXPECT_TRUE(form.Detecting());
    // The request program ends with the configuration read back and the result shown.
    ASSERT_TRUE(test_support::Wait_Until(
        [&] { return form.Detection().Current_Phase() == Inject_Detect_Class::Phase::Counting_Down; }, 20000));
    EXPECT_TRUE(mono->isChecked());
    EXPECT_EQ(form.findChild<QFrame*>("Panel_WID_Mono")->palette().color(QPalette::Window), QColor(Qt::green));
    // The controller got the command bit, then the byte without it.
    const std::vector<QByteArray> commands = Received('5', start);
    ASSERT_GE(commands.size(), 2u);
    EXPECT_EQ(uint8_t(commands.front()[3]) & 0x01, 1);
    EXPECT_EQ(uint8_t(commands.back()[3]) & 0x01, 0);
    EXPECT_EQ(Controller->State().Special_Commands & 0x01, 0);
    // The count-down closes the window (three seconds and a half) and releases the button.
    ASSERT_TRUE(test_support::Wait_Until([&] { return !form.isVisible(); }, 10000));
    EXPECT_FALSE(button->isChecked());
}

TEST_F(RPM_Tools_E2E, OpeningAndClosingTheRPMWindowWritesNothingToTheController)
{
    const size_t start = Controller->Received_Frames().size();
    auto* set = Page->Control_As<QPushButton>(QStringLiteral("Button_CFG_RPM_set"));
    ASSERT_TRUE(set->isEnabled());
    set->click();
    TForm_RPM* form = Program->Windows.Form_RPM;
    ASSERT_TRUE(form->isVisible());
    // Longer than the 700 ms after which a changed setting would go out.
    const int polls = Controller->Count_Received('#');
    ASSERT_TRUE(test_support::Wait_Until([&] { return Controller->Count_Received('#') >= polls + 12; }, 20000));
    set->click();
    EXPECT_FALSE(form->isVisible());
    ASSERT_TRUE(test_support::Wait_Until([&] { return Controller->Count_Received('#') >= polls + 24; }, 20000));
    for (uint8_t command : { uint8_t('1'), uint8_t('2'), uint8_t(0x80) })
        EXPECT_TRUE(Received(command, start).empty()) << "command " << int(command);
}
