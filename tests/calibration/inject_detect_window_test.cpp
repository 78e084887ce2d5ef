/*
 * Runs the detection window itself, with lambdas standing in for the controller and for the form
 * that opens it. The controller links are set before the window is opened, because opening already
 * reads the engine speed and may start the detection. Ticks, animation steps and results are then
 * fed in by direct calls, so no test waits for real time. The checks read child widgets by object
 * name and compare a trace of the callbacks.
 */
#include "calibration/forms/form_inject_detect.h"
#include "screenshots.h"

#include <QFrame>
#include <QLabel>
#include <QTimer>
#include <QWidget>
#include <gtest/gtest.h>

namespace
{

TEST(Inject_Detect_Window, WaitsDetectsMarksTheTypeAndClosesItself)
{
    TForm_Inject_Detect form;
    // The link captures this variable by reference, so assigning to it later changes the speed
    // that the next tick reads.
    int rpm = 1200;
    QStringList trace;
    Inject_Detect_Window_Links links;
    links.Start = [&] { trace << "start"; };
    links.Clear_Command = [&] { trace << "clear"; };
    links.Rpm = [&] { return rpm; };
    form.Set_Links(links);
    TForm_Inject_Detect::Opener_Links opener;
    opener.Closed = [&] { trace << "closed"; };
    form.Open(100, opener);
    auto* prompt = form.findChild<QLabel*>("Label_Inject_Detect");
    EXPECT_TRUE(prompt->isVisible());
    EXPECT_TRUE(prompt->text().startsWith("1200 ")) << prompt->text().toStdString();
    test_support::Keep_Picture(form, QStringLiteral("form_inject_detect_waiting.png"));

    // 700 lies in the idle range, so the next tick starts the detection and hides the prompt that
    // showed the speed.
    rpm = 700;
    form.Timer_Tick();
    EXPECT_TRUE(form.Detecting());
    EXPECT_FALSE(prompt->isVisible());
    form.Inject_Detect_Animate();
    test_support::Keep_Picture(form, QStringLiteral("form_inject_detect_detecting.png"));

    form.Inject_Detect_Result(TForm_Inject_Detect::Injection::No_Sequent);
    EXPECT_EQ(form.findChild<QFrame*>("Panel_WID_NoSequent")->palette().color(QPalette::Window), QColor(Qt::green));
    test_support::Keep_Picture(form, QStringLiteral("form_inject_detect_result.png"));
    auto* timer = form.findChild<QTimer*>("Timer_Inject_Detect");
    EXPECT_TRUE(timer->isActive());
    // Three ticks use up the count-down with the window still open; the tick after the loop closes
    // it. The trace has no "clear", since a detection that ended with a result leaves no command
    // to cancel.
    for (int i = 0; i < 3; ++i)
        form.Timer_Tick();
    EXPECT_TRUE(form.isVisible());
    EXPECT_EQ(timer->interval(), 500);
    form.Timer_Tick();
    EXPECT_FALSE(form.isVisible());
    EXPECT_EQ(trace, QStringList({ "start", "closed" }));
    EXPECT_TRUE(form.Take_Reload_Request());
}

TEST(Inject_Detect_Window, ATimedOutDetectionSaysSoAndStaysOpen)
{
    TForm_Inject_Detect form;
    Inject_Detect_Window_Links links;
    links.Rpm = [] { return 800; };
    links.Text = [](const QString& key) { return "text of " + key; };
    form.Set_Links(links);
    // The opener links are empty here, so closing has to work without a Closed callback.
    form.Open(100, {});
    ASSERT_TRUE(form.Detecting());
    form.Inject_Detect_Timed_Out();
    auto* prompt = form.findChild<QLabel*>("Label_Inject_Detect");
    EXPECT_TRUE(prompt->isVisible());
    EXPECT_EQ(prompt->text(), "text of Error_Inject_Detect_Timeout");
    EXPECT_FALSE(form.findChild<QFrame*>("Panel_WID_Sequent")->isVisible());
    EXPECT_FALSE(form.findChild<QTimer*>("Timer_Inject_Detect")->isActive()) << "it waits for the fitter";
    // An animation step that arrives after the timeout must not bring back the detecting view and
    // hide the message.
    form.Inject_Detect_Animate();
    EXPECT_TRUE(prompt->isVisible());
    EXPECT_TRUE(form.isVisible());
    form.close();
    EXPECT_TRUE(form.Take_Reload_Request()) << "the page reads back what the controller has";
}

TEST(Inject_Detect_Window, FromTheWizardTheTypeGoesToTheWizardAndClosingReleasesItOnce)
{
    QWidget wizard;
    wizard.setGeometry(300, 200, 600, 400);
    wizard.show();
    TForm_Inject_Detect form;
    QStringList trace;
    Inject_Detect_Window_Links links;
    links.Start = [&] { trace << "start"; };
    links.Rpm = [] { return 0; };
    links.Apply_Font = [&](QWidget* w, unsigned parts) { trace << w->objectName() + ":" + QString::number(parts); };
    form.Set_Links(links);
    TForm_Inject_Detect::Opener_Links opener;
    opener.Opener = 3;
    opener.Centre_On = &wizard;
    opener.Result = [&](TForm_Inject_Detect::Injection type) { trace << "type " + QString::number(int(type)); };
    opener.Closed = [&] { trace << "wizard released"; };
    // A firmware that detects with the engine stopped.
    form.Open(448, opener);
    EXPECT_EQ(form.Opener(), 3);
    EXPECT_TRUE(form.Detecting());
    EXPECT_EQ(form.frameGeometry().center(), wizard.frameGeometry().center());
    form.Inject_Detect_Result(TForm_Inject_Detect::Injection::Mono);
    // The fitter closes it before the count-down ends; the wizard is released once.
    form.close();
    form.Timer_Tick();
    form.close();
    // The font is applied before the detection starts. 31 is 1 + 2 + 4 + 8 + 16, so all five low
    // bits of the parts mask are set, and 2 is the numeric value of Mono. The late tick and the
    // second close add nothing.
    EXPECT_EQ(trace, QStringList({ "Form_Inject_Detect:31", "start", "type 2", "wizard released" }));
}

} // namespace
