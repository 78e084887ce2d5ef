// The injection-type detection over the emulator, from the Configuration page's Auto detect button to the type
// the controller found: on the wire, in the window's result, on the page and in the controller.
#include "calibration/forms/form_inject_detect.h"
#include "config/car_file.h"
#include "config/configuration.h"
#include "config/forms/configuration_page.h"
#include "controller_emulator/controller_emulator.h"
#include "platform/forms/cfg_up_down.h"
#include "program/program_context.h"
#include "question_answerer.h"
#include "started_viretogas.h"
#include "test_support.h"
#include "ui2d/forms/form_viretogas.h"
#include "ui2d/forms/viretogas_program.h"
#include "ui2d/forms/viretogas_rpm_windows.h"
#include <QFile>
#include <QFrame>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>
#include <gtest/gtest.h>

using emulator::Controller_Emulator;
using emulator::Controller_State;
using emulator::Protocol_Class;

namespace
{

class Inject_Detect_E2E : public ::testing::Test, protected Started_ViretoGAS
{
protected:
    void TearDown() override { Program.reset(); }
};

} // namespace

// A car with grouped injection idling at the default firmware (it detects at once): the controller is asked with
// bit 0 of '5', reports its data saved when it has stored the type, the window marks the type and closes, and the
// page shows what the controller holds.
TEST_F(Inject_Detect_E2E, TheControllersDetectedTypeReachesTheWindowAndThePage)
{
    Controller_State state = Controller_State::Defaults(QStringLiteral("Dunmar"), 448, Protocol_Class::Scripted);
    state.Scenario.Hold_Idle = true;
    state.Detected_Injection = Controller_State::Injection::No_Sequent;
    ASSERT_TRUE(Plug(state)) << Plug_Error.toStdString();
    emulator::Controller_Emulator& controller = *Controller;
    ASSERT_TRUE(Name_Port("Show_New_Car True {}\n"));
    Start_Program();
    TForm_ViretoGAS& window = *Program->Windows.Form_ViretoGAS;
    ASSERT_TRUE(test_support::Wait_Until(
        [&] { return Context.Link.Link_Connected && controller.Count_Received('#') >= 3; }, 20000));
    window.Hide_New_Car_Panel();
    window.PageControl_ViretoGAS->setCurrentWidget(window.TabSheet_Configuration);
    auto* sequent = window.TabSheet_Configuration->Control_As<QRadioButton>("RadioButton_CFG_SequentInjection");
    auto* grouped = window.TabSheet_Configuration->Control_As<QRadioButton>("RadioButton_CFG_NoSequentInjection");
    ASSERT_TRUE(sequent->isChecked());
    ASSERT_FALSE(Context.Configuration->NoSequentInject);

    auto* button = window.TabSheet_Configuration->Control_As<QPushButton>("Button_Inject_Detect");
    ASSERT_TRUE(test_support::Wait_Until([&] { return button->isEnabled(); }, 5000));
    controller.Clear_Records();
    {
        Question_Answerer yes(QMessageBox::Yes); // the detection writes the configuration shown
        button->click();
    }
    TForm_Inject_Detect& form = *Program->Windows.Form_Inject_Detect;
    ASSERT_TRUE(form.isVisible());
    ASSERT_TRUE(form.Detecting());

    // The result: the grouped type's panel lights, and the window closes by itself a few seconds later.
    auto* panel = form.findChild<QFrame*>(QStringLiteral("Panel_WID_NoSequent"));
    ASSERT_TRUE(panel);
    ASSERT_TRUE(
        test_support::Wait_Until([&] { return panel->palette().color(QPalette::Window) == QColor(Qt::green); }, 20000));
    EXPECT_NE(form.findChild<QFrame*>(QStringLiteral("Panel_WID_Sequent"))->palette().color(QPalette::Window),
        QColor(Qt::green));
    ASSERT_TRUE(test_support::Wait_Until([&] { return !form.isVisible(); }, 10000));
    EXPECT_FALSE(button->isChecked());

    // What the controller holds is what the page shows.
    EXPECT_EQ(controller.State().Params[0x52][1] & 0x24, 0x20);
    EXPECT_TRUE(Context.Configuration->NoSequentInject);
    EXPECT_TRUE(grouped->isChecked());
    EXPECT_FALSE(sequent->isChecked());
    // On the wire: the command bit went out, came back off after the controller saved, and the configuration was
    // read back.
    std::vector<int> commands;
    for (const QByteArray& frame : controller.Received_Frames())
        if (frame.size() == 5 && frame.at(1) == '5')
            commands.push_back(uint8_t(frame.at(3)) & 0x01);
    EXPECT_EQ(commands, (std::vector<int> { 1, 0 }));
    EXPECT_GE(controller.Count_Received('$'), 1);
}

// A controller that kept its data saved before and clears the bit only a while after the '5': the first replies
// still report the old save, which is no result; the detection ends on the save of the type it found.
TEST_F(Inject_Detect_E2E, TheOldSavedBitInTheFirstRepliesIsNoResult)
{
    Controller_State state = Controller_State::Defaults(QStringLiteral("Dunmar"), 448, Protocol_Class::Scripted);
    state.Scenario.Hold_Idle = true;
    state.Detected_Injection = Controller_State::Injection::No_Sequent;
    state.Config_Saved = true;
    state.Saved_Bit_Hold_Ms = 1000;
    ASSERT_TRUE(Plug(state)) << Plug_Error.toStdString();
    emulator::Controller_Emulator& controller = *Controller;
    ASSERT_TRUE(Name_Port("Show_New_Car True {}\n"));
    Start_Program();
    TForm_ViretoGAS& window = *Program->Windows.Form_ViretoGAS;
    ASSERT_TRUE(test_support::Wait_Until(
        [&] { return Context.Link.Link_Connected && controller.Count_Received('#') >= 3; }, 20000));
    window.Hide_New_Car_Panel();
    window.PageControl_ViretoGAS->setCurrentWidget(window.TabSheet_Configuration);
    auto* button = window.TabSheet_Configuration->Control_As<QPushButton>("Button_Inject_Detect");
    ASSERT_TRUE(test_support::Wait_Until([&] { return button->isEnabled(); }, 5000));
    ASSERT_TRUE(controller.State().Config_Saved) << "the controller reports its data saved before the detection";
    {
        Question_Answerer yes(QMessageBox::Yes);
        button->click();
    }
    TForm_Inject_Detect& form = *Program->Windows.Form_Inject_Detect;
    ASSERT_TRUE(form.Detecting());
    auto* grouped = form.findChild<QFrame*>(QStringLiteral("Panel_WID_NoSequent"));
    auto* sequent = form.findChild<QFrame*>(QStringLiteral("Panel_WID_Sequent"));
    ASSERT_TRUE(test_support::Wait_Until(
        [&] {
            return grouped->palette().color(QPalette::Window) == QColor(Qt::green)
                || sequent->palette().color(QPalette::Window) == QColor(Qt::green);
        },
        20000));
    EXPECT_EQ(grouped->palette().color(QPalette::Window), QColor(Qt::green)) << "the type the controller found";
    EXPECT_NE(sequent->palette().color(QPalette::Window), QColor(Qt::green)) << "not the type held before";
    EXPECT_EQ(controller.State().Params[0x52][1] & 0x24, 0x20);
    EXPECT_TRUE(Context.Configuration->NoSequentInject);
    ASSERT_TRUE(test_support::Wait_Until([&] { return !form.isVisible(); }, 10000));
}

// The detection's request program writes the whole configuration shown, an unsent change included, before it detects:
// each opener (the page's Auto detect, the wizard's) asks first, before any frame of it, naming that; No leaves the
// controller as it was and the opener's button up.
TEST_F(Inject_Detect_E2E, EachOpenerAsksBeforeTheConfigurationIsWrittenAndNoWritesNothing)
{
    struct Case {
        const char* Name;
        bool Wizard;
        QMessageBox::StandardButton Answer;
    };
    const Case cases[] = {
        { "page No", false, QMessageBox::No },
        { "wizard No", true, QMessageBox::No },
        { "page Yes", false, QMessageBox::Yes },
    };
    Controller_State state = Controller_State::Defaults(QStringLiteral("Dunmar"), 448, Protocol_Class::Scripted);
    state.Scenario.Hold_Idle = true;
    state.Detected_Injection = Controller_State::Injection::No_Sequent;
    ASSERT_TRUE(Plug(state)) << Plug_Error.toStdString();
    emulator::Controller_Emulator& controller = *Controller;
    ASSERT_TRUE(Name_Port("Show_New_Car True {}\nTransmit_Now False {}\n"));
    Start_Program();
    TForm_ViretoGAS& window = *Program->Windows.Form_ViretoGAS;
    ASSERT_TRUE(test_support::Wait_Until(
        [&] { return Context.Link.Link_Connected && controller.Count_Received('#') >= 3; }, 20000));
    window.Hide_New_Car_Panel();
    Configuration_Page& page = *window.TabSheet_Configuration;
    window.PageControl_ViretoGAS->setCurrentWidget(&page);
    auto* button = page.Control_As<QPushButton>("Button_Inject_Detect");
    ASSERT_TRUE(test_support::Wait_Until([&] { return button->isEnabled(); }, 5000));
    // A change the controller has not got.
    page.Control_As<CFG_Up_Down>(QStringLiteral("UpDown_CFG_PG_RPM"))->Step(true);
    ASSERT_TRUE(Context.Car_File->Unsent_Edits());
    // The commands other than current data that the controller received between two records.
    const auto writes = [&](size_t from, size_t to = SIZE_MAX) {
        QByteArray commands;
        const auto& records = controller.Records();
        for (size_t i = from; i < std::min(to, records.size()); ++i)
            if (records[i].Received && records[i].Bytes.size() > 1 && records[i].Bytes[1] != '#')
                commands += records[i].Bytes[1];
        return commands;
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        const auto params_before = controller.State().Params;
        const size_t from = controller.Records().size();
        size_t asked_at = 0;
        Question_Answerer answer(c.Answer);
        answer.On_Asked = [&] {
            if (!asked_at)
                asked_at = controller.Records().size();
        };
        bool released = false;
        if (c.Wizard)
            Open_Inject_Detect_From_Wizard(
                Context, Program->Windows, &window, [](TForm_Inject_Detect::Injection) {}, [&] { released = true; });
        else
            button->click();
        ASSERT_EQ(answer.Asked.size(), 1);
        EXPECT_TRUE(answer.Asked[0].contains(QStringLiteral("not yet sent"))) << answer.Asked[0].toStdString();
        ASSERT_GT(asked_at, 0u);
        // Neither the configuration ('2') nor the detection command ('5') went out before the answer.
        EXPECT_EQ(writes(from, asked_at).count('2'), 0);
        EXPECT_EQ(writes(from, asked_at).count('5'), 0);
        TForm_Inject_Detect& form = *Program->Windows.Form_Inject_Detect;
        if (c.Answer == QMessageBox::No) {
            EXPECT_FALSE(form.isVisible());
            EXPECT_FALSE(button->isChecked());
            EXPECT_EQ(released, c.Wizard);
            const int polls = controller.Count_Received('#');
            ASSERT_TRUE(test_support::Wait_Until([&] { return controller.Count_Received('#') >= polls + 5; }, 20000));
            EXPECT_EQ(writes(from).count('5'), 0);
            EXPECT_EQ(writes(from).count('2'), 0);
            EXPECT_EQ(controller.State().Params, params_before);
        } else {
            ASSERT_TRUE(form.isVisible());
            // The configuration shown goes out with the detection.
            ASSERT_TRUE(test_support::Wait_Until([&] { return writes(from).count('5') >= 1; }, 20000));
            EXPECT_NE(controller.State().Params, params_before);
        }
    }
}
