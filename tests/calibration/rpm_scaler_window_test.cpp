/*
 * Exercises the search window from the outside: button clicks, ways of closing and fed speed
 * readings go in, and the commands, notifications, label texts and spinner picture that come out
 * are checked. The window reaches the rest of the program through a set of callbacks, which the
 * fixture points at lists. Since closing merely starts the restore, a test has to keep ticking the
 * hidden form until Running() is false before it searches again.
 */
#include "calibration/forms/form_rpm_scaler.h"
#include "screenshots.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QStringList>
#include <functional>
#include <gtest/gtest.h>

namespace
{

// Holds one form and the lists its callbacks fill. The callbacks capture this fixture, and a test
// that needs others replaces the whole set.
struct Scaler_Window : ::testing::Test {
    TForm_RPM_Scaler form;
    QStringList sent;
    QList<bool> running;
    QList<bool> main_enabled;
    void SetUp() override
    {
        RPM_Scaler_Window_Links links;
        links.Petrol = [this] { sent << "petrol"; };
        links.Set_Prescaler = [this](const QString& r) { sent << r; };
        links.Set_Threshold = [this](int v) { sent << QString::number(v); };
        links.Running_Changed = [this](bool on) { running << on; };
        links.Enable_Main_Window = [this](bool on) { main_enabled << on; };
        form.Set_Links(links);
        // Short counts, 5 replies per stage and 3 to settle, keep the tick loops below small.
        form.Set_Counts({ 5, 3 });
        // Passes the speed, prescaler and threshold in force and whether thresholds are searched
        // too. It comes after Set_Links because preparing is when texts and fonts are fetched.
        form.Prepare(0, "1:3", 180, true);
    }
};

// Closing in the middle of a search must not leave the controller on a trial ratio. The form stays
// at work while hidden, sends the factory values as readings arrive, and locks its button until
// that is done.
TEST_F(Scaler_Window, ClosingDuringASearchRestoresTheFactorySetting)
{
    form.show();
    form.Start_Stop_Button()->click();
    EXPECT_TRUE(form.Running());
    for (int i = 0; i < 12; ++i)
        form.RPM_Scaler_Tick(1500);
    EXPECT_EQ(sent, QStringList({ "petrol", "1:1" }));
    test_support::Keep_Picture(form, QStringLiteral("form_rpm_scaler_running.png"));
    form.close();
    EXPECT_FALSE(form.Start_Stop_Button()->isEnabled()) << "the restore cannot be interrupted";
    // The bound of 20 turns a restore that never ends into a failed check instead of a hang.
    for (int i = 0; i < 20 && form.Running(); ++i)
        form.RPM_Scaler_Tick(1500);
    EXPECT_EQ(sent, QStringList({ "petrol", "1:1", "250", "1:5" }));
    EXPECT_FALSE(form.Running());
    EXPECT_EQ(running, QList<bool>({ true, false }));
    EXPECT_FALSE(form.Start_Stop_Button()->isChecked());
    EXPECT_TRUE(form.Start_Stop_Button()->isEnabled());
    // No text callback is set here, so the label shows the key itself.
    EXPECT_EQ(form.findChild<QLabel*>("Label_RPM_Comments")->text(), "Label_RPM_Comment_Set_Stopped");
}

// 720 rpm is accepted at once and stays the same at each probe, so the prescaler 1:3 given to
// Prepare is kept.
TEST_F(Scaler_Window, ASearchThatFindsKeepsTheSettingAndShowsIt)
{
    form.show();
    form.Start_Stop_Button()->click();
    int ticks = 0;
    while (form.Running() && ticks++ < 200)
        form.RPM_Scaler_Tick(720);
    EXPECT_EQ(sent, QStringList({ "petrol", "230", "270", "250" }));
    // The threshold is shown divided by 100, so 250 appears as 2.50.
    EXPECT_EQ(form.findChild<QLabel*>("Label_RPM_Sensitiv_Data")->text(), "2.50");
    EXPECT_EQ(form.findChild<QLabel*>("Label_RPM_Scaler_Data")->text(), "1:3");
    test_support::Keep_Picture(form, QStringLiteral("form_rpm_scaler_found.png"));
}

// The main window must be enabled again on each way out, and just once. hide() sends no close
// event, so releasing it from the close handler alone would leave the main window locked.
TEST_F(Scaler_Window, TheMainWindowWaitsWhileShownAndIsBackHoweverTheWindowCloses)
{
    const std::pair<const char*, std::function<void(TForm_RPM_Scaler&)>> ways[] = {
        { "close box", [](TForm_RPM_Scaler& f) { f.close(); } },
        { "Escape",
            [](TForm_RPM_Scaler& f) {
                QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
                // sendEvent delivers before it returns, so an event on the stack is fine here.
                QCoreApplication::sendEvent(&f, &escape);
            } },
        { "reject", [](TForm_RPM_Scaler& f) { f.reject(); } },
        { "hide", [](TForm_RPM_Scaler& f) { f.hide(); } },
    };
    for (const auto& [name, close_it] : ways) {
        SCOPED_TRACE(name);
        main_enabled.clear();
        sent.clear();
        form.show();
        EXPECT_EQ(main_enabled, QList<bool>({ false }));
        form.Start_Stop_Button()->click();
        for (int i = 0; i < 7; ++i)
            form.RPM_Scaler_Tick(1500);
        close_it(form);
        // The same form goes through all the ways, so a form still visible would spoil the passes
        // after it.
        ASSERT_FALSE(form.isVisible());
        EXPECT_EQ(main_enabled, QList<bool>({ false, true }));
        // The search stopped with the window: only the restore follows.
        for (int i = 0; i < 40 && form.Running(); ++i)
            form.RPM_Scaler_Tick(1500);
        EXPECT_FALSE(form.Running());
        EXPECT_EQ(sent.mid(sent.size() - 2), QStringList({ "250", "1:5" }));
    }
    // Closed without a search.
    main_enabled.clear();
    form.show();
    form.close();
    EXPECT_EQ(main_enabled, QList<bool>({ false, true }));
}

// Wraps each key as T(key), which proves that a text came through the callback and was not fixed
// in the form.
TEST_F(Scaler_Window, TextsAndFontsComeFromTheProgramWhenPrepared)
{
    QStringList fonts;
    RPM_Scaler_Window_Links links;
    links.Text = [](const QString& key) { return "T(" + key + ")"; };
    links.Apply_Font = [&](QWidget* w, unsigned parts) { fonts << w->objectName() + ":" + QString::number(parts); };
    form.Set_Links(links);
    // The last argument switches the threshold search off, which picks the comment key ending in
    // _S and disables the sensitivity panel.
    form.Prepare(700, "1:5", 250, false);
    EXPECT_EQ(form.windowTitle(), "T(Form_RPM_Scaler)");
    EXPECT_EQ(form.findChild<QLabel*>("Label_RPM_Scaler")->text(), "T(Label_RPM_Scaler)");
    EXPECT_EQ(form.findChild<QLabel*>("Label_RPM_Comments")->text(), "T(Label_RPM_Comment_Set_PreStart_S)");
    EXPECT_EQ(form.Start_Stop_Button()->text(), "T(Button_OSC_Start)");
    // Name and character set only: the data labels keep their designed sizes.
    EXPECT_EQ(fonts,
        QStringList({ "Form_RPM_Scaler:3", "Label_RPM_RPM_Data:3", "Label_RPM_Scaler_Data:3",
            "Label_RPM_Sensitiv_Data:3", "Label_RPM_Comments:3", "Label_RPM_Timer_Interval:3" }));
    EXPECT_FALSE(form.findChild<QWidget*>("Panel_RPM_Sensitiv")->isEnabled()) << "no threshold searched";
}

// The two colours exclude each other: with the skin on there must be white and no red, without it
// the reverse.
TEST_F(Scaler_Window, TheSpinnerIsWhiteOnBlackWithTheSkinElseRed)
{
    for (bool skin : { false, true }) {
        RPM_Scaler_Window_Links links;
        links.Skin_On = [skin] { return skin; };
        form.Set_Links(links);
        form.show();
        form.Start_Stop_Button()->click();
        // One reading is given before the frame is taken from the label.
        form.RPM_Scaler_Tick(700);
        const QImage frame = form.findChild<QLabel*>("Image_RPM_Scaler_Time")->pixmap().toImage();
        bool red = false, white = false;
        for (int y = 0; y < frame.height(); ++y)
            for (int x = 0; x < frame.width(); ++x) {
                // Looks for pure red or pure white, so blended edge pixels do not count.
                red |= frame.pixelColor(x, y) == QColor(Qt::red);
                white |= frame.pixelColor(x, y) == QColor(Qt::white);
            }
        EXPECT_EQ(red, !skin) << skin;
        EXPECT_EQ(white, skin) << skin;
        form.close();
        // The start button stays disabled until the restore has finished, and a click on a
        // disabled button does nothing, so the second pass needs this loop.
        for (int i = 0; i < 60 && form.Running(); ++i)
            form.RPM_Scaler_Tick(700);
    }
}

} // namespace
