// The injection-type detection from the Configuration page's Auto detect button: the command bit of the '5'
// byte and the detection's request program, the result on the page's type, the closing and the read-back.
#include "calibration/forms/form_inject_detect.h"
#include "config/forms/configuration_page.h"
#include "link/request_loop.h"
#include "program/program_link.h"
#include "question_answerer.h"
#include "screenshots.h"
#include "ui2d/forms/form_viretogas.h"
#include "ui2d/forms/viretogas_rpm_windows.h"
#include "viretogas_live_replies.h"
#include <QFrame>
#include <QPushButton>
#include <QRadioButton>
#include <gtest/gtest.h>

namespace
{

// Tests steer the engine by writing Controller.State() and then calling Reply(). The written value
// alone reaches nothing in the program, so the order matters.
class Inject_Detect_Wiring : public ::testing::Test, protected ViretoGAS_Live_Replies
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(Start_For_Replies("Show_New_Car   True {}\n"));
        Context.Link.Link_Connected = true;
        Context.Link.Firmware_Version = 420; // detects only at idle
        // Cleared so that a request number found here later comes from a step of the test and not
        // from the start.
        Context.Link.Pending_Request = 0;
        // The capability set-up of a detecting firmware enables the button.
        Button()->setEnabled(true);
    }
    TForm_ViretoGAS& Window() { return *Program->Windows.Form_ViretoGAS; }
    QPushButton* Button() { return Window().TabSheet_Configuration->Control_As<QPushButton>("Button_Inject_Detect"); }
};

} // namespace

TEST_F(Inject_Detect_Wiring, WaitsForIdleStartsTheControllerAndShowsTheType)
{
    // 2000 rpm is above idle: the click opens the window, but detection holds back and bit 0 stays
    // clear.
    Controller.State().Live.Rpm = 2000;
    Reply();
    {
        // The answerer has to exist before the click, because the question comes up inside it.
        Question_Answerer yes(QMessageBox::Yes); // the detection writes the configuration shown
        Button()->click();
    }
    TForm_Inject_Detect& form = *Program->Windows.Form_Inject_Detect;
    ASSERT_TRUE(form.isVisible());
    EXPECT_FALSE(form.Detecting());
    EXPECT_EQ(Context.Link.Special_Command & 0x01, 0);

    // No second click: one reply with 800 rpm and one tick turn the waiting window into a
    // detecting one.
    Controller.State().Live.Rpm = 800;
    Reply();
    form.Timer_Tick();
    EXPECT_TRUE(form.Detecting());
    EXPECT_EQ(Context.Link.Special_Command & 0x01, 1);
    // The request may still wait in the queue or already be the pending one, depending on how far
    // the loop got; both count as asked for.
    EXPECT_TRUE(Context.Link_Owner->Loop().Pending().Waiting(24) || Context.Link.Pending_Request == 24);

    // The request program read the configuration back: the page shows mono.
    Window().TabSheet_Configuration->Control_As<QRadioButton>("RadioButton_CFG_MonoInjection")->setChecked(true);
    // Called by hand where the request program would end. The type is taken from the page, so the
    // radio button has to be set first.
    Inject_Detection_Result(Program->Windows);
    test_support::Keep_Picture(form, QStringLiteral("e2e_form_inject_detect.png"));
    EXPECT_EQ(form.findChild<QFrame*>("Panel_WID_Mono")->palette().color(QPalette::Window), QColor(Qt::green));
    // The ticks are made by hand, so the closing does not depend on real time.
    for (int tick = 0; tick < 4; ++tick)
        form.Timer_Tick();
    EXPECT_FALSE(form.isVisible());
    EXPECT_FALSE(Button()->isChecked());

    // Emptied again, so the read-back request 3 checked below can be put down to the window's
    // activation.
    Context.Link.Pending_Request = 0;
    Main_Window_Activated(Context, Program->Windows);
    EXPECT_TRUE(Context.Link_Owner->Loop().Pending().Waiting(3) || Context.Link.Pending_Request == 3);
}

TEST_F(Inject_Detect_Wiring, TheWizardOpensItGetsTheTypeAndIsReleasedWhenItCloses)
{
    // A plain widget under the wizard's object name is enough as the opener; the wizard's own code
    // does not take part.
    QWidget wizard;
    wizard.setObjectName("Form_QG_Input");
    wizard.setGeometry(100, 100, 500, 400);
    wizard.show();
    Controller.State().Live.Rpm = 700;
    Reply();
    // Both callbacks write into one list, so the comparison at the end checks their order and that
    // each ran exactly once.
    QStringList trace;
    Question_Answerer yes(QMessageBox::Yes);
    // The 700 rpm reply came before the opening, so detection runs at once, without the tick that
    // the first test needs.
    Open_Inject_Detect_From_Wizard(
        Context, Program->Windows, &wizard,
        [&](TForm_Inject_Detect::Injection type) { trace << "type " + QString::number(int(type)); },
        [&] { trace << "released"; });
    TForm_Inject_Detect& form = *Program->Windows.Form_Inject_Detect;
    ASSERT_TRUE(form.isVisible());
    EXPECT_EQ(form.Opener(), 3);
    EXPECT_TRUE(form.Detecting());
    EXPECT_EQ(Context.Link.Special_Command & 0x01, 1);
    EXPECT_FALSE(Button()->isChecked()) << "the page's button is not the opener";

    // This choice on the page reaches the wizard's callback as number 1, the "type 1" of the
    // trace.
    Window().TabSheet_Configuration->Control_As<QRadioButton>("RadioButton_CFG_NoSequentInjection")->setChecked(true);
    Inject_Detection_Result(Program->Windows);
    for (int tick = 0; tick < 4; ++tick)
        form.Timer_Tick();
    EXPECT_FALSE(form.isVisible());
    EXPECT_EQ(trace, QStringList({ "type 1", "released" }));
    Context.Link.Pending_Request = 0;
    Main_Window_Activated(Context, Program->Windows);
    EXPECT_TRUE(Context.Link_Owner->Loop().Pending().Waiting(3) || Context.Link.Pending_Request == 3);
}

TEST_F(Inject_Detect_Wiring, ALostLinkClearsTheCommandBit)
{
    // Idle before the click, so the bit is really set by the time the link is lost; the two
    // ASSERTs below hold the test to that.
    Controller.State().Live.Rpm = 700;
    Reply();
    {
        Question_Answerer yes(QMessageBox::Yes);
        Button()->click();
    }
    ASSERT_TRUE(Program->Windows.Form_Inject_Detect->Detecting());
    ASSERT_EQ(Context.Link.Special_Command & 0x01, 1);
    // Called directly in place of a real loss of the link.
    Window().Show_Transfer_Failed();
    EXPECT_EQ(Context.Link.Special_Command & 0x01, 0);
}
