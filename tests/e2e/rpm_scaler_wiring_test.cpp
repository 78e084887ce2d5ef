// The RPM scaler from the Configuration page's button to the controller: the emulator reads the engine speed
// through the prescaler and sensitivity the program sets, and the search finds the prescaler of the car's signal.
#include "calibration/forms/form_rpm.h"
#include "calibration/forms/form_rpm_scaler.h"
#include "config/car_file.h"
#include "config/configuration.h"
#include "config/forms/configuration_page.h"
#include "config/key_file.h"
#include "config/option_lists.h"
#include "link/wire_conversions.h"
#include "platform/forms/cfg_up_down.h"
#include "program/program_link.h"
#include "screenshots.h"
#include "ui2d/forms/form_viretogas.h"
#include "viretogas_live_replies.h"
#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QMessageBox>
#include <QPushButton>
#include <QSpinBox>
#include <QTimer>
#include <gtest/gtest.h>

namespace
{

// Runs the program against an emulated controller without a serial port, passing data by hand in
// both directions. A test starts a search from the window's buttons and then repeats rounds: Reply
// brings in live data, Refresh_Live_Displays lets the program act on it, and Deliver copies the
// configuration's prescaler and sensitivity into the controller's parameters. The order matters,
// because the next reply is read through what the last round delivered. The two sides share no
// settings, so a change in Context.Configuration stays unknown to the controller until Deliver
// runs.
class RPM_Scaler_Wiring : public ::testing::Test, protected ViretoGAS_Live_Replies
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(Start_For_Replies("Show_New_Car   True {}\n"));
        // No real connection is made, so the connected state and the firmware (448 is 4.48) are
        // set by hand.
        Context.Link.Link_Connected = true;
        Context.Link.Firmware_Version = 448;
        // The signal fits prescaler 1:3 while the configuration below starts at 1:5, so a search
        // has a wrong setting to correct.
        Controller.State().Rpm_Signal_Ratio = 3;
        Controller.State().Live.Rpm = 750;
        Context.Configuration->RPM_Source = "1:5";
        Context.Configuration->RPM_Sensitiv = 250;
        // Must follow the two settings above, so that both sides start equal, with 5 as the
        // controller's option index.
        Deliver();
    }
    TForm_ViretoGAS& Window() { return *Program->Windows.Form_ViretoGAS; }
    // What the link sends of the two settings reaches the controller in its parameter bytes.
    void Deliver()
    {
        // Dropping the first two characters leaves the index: "1:3" gives "3" and is stored as 3.
        const Configuration_Class& c = *Context.Configuration;
        // The option index: "1:1" is 1.
        Controller.State().Params['E'][1] = uint8_t(c.RPM_Source.mid(2).toInt());
        Controller.State().Set_Param_Word(0x80, uint16_t(Pack_RPM_Sensitiv(c.RPM_Sensitiv)));
    }
};

} // namespace

TEST_F(RPM_Scaler_Wiring, ASearchFindsThePrescalerOfTheCarsSignal)
{
    Window().TabSheet_Configuration->Control_As<QPushButton>("Button_CFG_RPM_Scaler")->click();
    TForm_RPM_Scaler& scaler = *Program->Windows.Form_RPM_Scaler;
    ASSERT_TRUE(scaler.isVisible());
    scaler.Start_Stop_Button()->click();
    ASSERT_TRUE(scaler.Running());
    EXPECT_TRUE(Context.Link_Owner->Controls().RPM_Scan_Running) << "request 0x80 carries bit 7 during the search";
    int replies = 0;
    // The limit of 2000 rounds turns a search that never ends into a failed check below instead of
    // a hang.
    for (; replies < 2000 && scaler.Running(); ++replies) {
        Reply();
        Window().Refresh_Live_Displays();
        Deliver();
    }
    EXPECT_FALSE(scaler.Running());
    EXPECT_TRUE(scaler.Scaler().Found());
    EXPECT_EQ(Context.Configuration->RPM_Source, "1:3");
    // The search ends on the same sensitivity it started from, so the changed prescaler above is
    // what proves that it found something.
    EXPECT_EQ(Context.Configuration->RPM_Sensitiv, 250);
    EXPECT_FALSE(Context.Link_Owner->Controls().RPM_Scan_Running);
    test_support::Keep_Picture(scaler, QStringLiteral("e2e_form_rpm_scaler.png"));
    // No reply is requested after the loop, so this speed was read during the search's last
    // rounds.
    EXPECT_NEAR(Context.Live.Engine_Speed, 750, 10);
}

TEST_F(RPM_Scaler_Wiring, TheMainWindowTakesNoInputWhileTheScalerIsShown)
{
    QWidget* main_panel = Window().Panel_ViretoGAS;
    ASSERT_TRUE(main_panel->isEnabled());
    Window().TabSheet_Configuration->Control_As<QPushButton>("Button_CFG_RPM_Scaler")->click();
    TForm_RPM_Scaler& scaler = *Program->Windows.Form_RPM_Scaler;
    ASSERT_TRUE(scaler.isVisible());
    EXPECT_FALSE(main_panel->isEnabled());
    // Leaving by reject here and by close further down must both enable the panel again.
    scaler.reject();
    EXPECT_TRUE(main_panel->isEnabled());
    // From the RPM window's Prescaler button: that window closes, the scaler shows, the main window waits.
    Window().TabSheet_Configuration->Control_As<QPushButton>("Button_CFG_RPM_set")->setChecked(true);
    TForm_RPM& rpm = *Program->Windows.Form_RPM;
    ASSERT_TRUE(rpm.isVisible());
    rpm.findChild<QPushButton*>("Button_RPM_Scaler")->click();
    EXPECT_FALSE(rpm.isVisible());
    EXPECT_TRUE(scaler.isVisible());
    EXPECT_FALSE(main_panel->isEnabled());
    scaler.close();
    EXPECT_TRUE(main_panel->isEnabled());
}

TEST_F(RPM_Scaler_Wiring, APageChangeShowsInTheOpenRPMWindow)
{
    Configuration_Page& page = *Window().TabSheet_Configuration;
    page.Control_As<QPushButton>("Button_CFG_RPM_set")->setChecked(true);
    TForm_RPM& form = *Program->Windows.Form_RPM;
    ASSERT_TRUE(form.isVisible());
    auto* page_sensitivity = page.Control_As<CFG_Up_Down>("UpDown_CFG_RPM_Sensitiv");
    ASSERT_TRUE(page_sensitivity);
    page_sensitivity->Step(true);
    // Without a real change the next comparison would also pass for a window that had never been
    // updated.
    ASSERT_NE(Context.Configuration->RPM_Sensitiv, 250);
    EXPECT_EQ(form.findChild<QSpinBox*>("UpDown_RPM_Sensitiv")->value(), Context.Configuration->RPM_Sensitiv);
    auto* page_auto_filter = page.Control_As<QCheckBox>("CheckBox_CFG_RPM_AutoFilter");
    // Inverting the present state guarantees a change, whichever way the box starts.
    page_auto_filter->setChecked(!page_auto_filter->isChecked());
    EXPECT_EQ(
        form.findChild<QCheckBox*>("CheckBox_RPM_AutoFilter")->isChecked(), Context.Configuration->RPM_AutoFilter);
    auto* page_source = page.Control_As<QComboBox>("ComboBox_CFG_RPM_Source");
    page_source->setCurrentText("1:2");
    // Qt emits textActivated only for a choice made by the user, not for setCurrentText, so the
    // test emits it itself.
    emit page_source->textActivated("1:2");
    ASSERT_EQ(Context.Configuration->RPM_Source, "1:2");
    EXPECT_EQ(form.findChild<QComboBox*>("ComboBox_RPM_Source")->currentText(), "1:2");
    test_support::Keep_Picture(form, QStringLiteral("e2e_form_rpm.png"));
}

TEST_F(RPM_Scaler_Wiring, ClosingTheWindowPutsTheFactorySettingBack)
{
    Controller.State().Rpm_Signal_Amplitude = 0; // no signal at any threshold
    Window().TabSheet_Configuration->Control_As<QPushButton>("Button_CFG_RPM_Scaler")->click();
    TForm_RPM_Scaler& scaler = *Program->Windows.Form_RPM_Scaler;
    scaler.Start_Stop_Button()->click();
    for (int i = 0; i < 80; ++i) {
        Reply();
        Window().Refresh_Live_Displays();
        Deliver();
    }
    // Shows that the search has left the starting value; otherwise finding "1:5" at the end would
    // prove nothing.
    EXPECT_NE(Context.Configuration->RPM_Source, "1:5");
    scaler.close();
    // The search may need more replies after the close before it stops, so the rounds go on, up to
    // 200.
    for (int i = 0; i < 200 && scaler.Running(); ++i) {
        Reply();
        Window().Refresh_Live_Displays();
        Deliver();
    }
    EXPECT_FALSE(scaler.Running());
    EXPECT_EQ(Context.Configuration->RPM_Source, "1:5");
    EXPECT_EQ(Context.Configuration->RPM_Sensitiv, 250);
    // The restored prescaler must reach the controller too, not just the configuration: "1:5"
    // arrives as 5.
    EXPECT_EQ(Controller.State().Params['E'][1], 5);
}

TEST_F(RPM_Scaler_Wiring, ClosingTheProgramDuringASearchAsksFirst)
{
    Window().TabSheet_Configuration->Control_As<QPushButton>("Button_CFG_RPM_Scaler")->click();
    TForm_RPM_Scaler& scaler = *Program->Windows.Form_RPM_Scaler;
    scaler.Start_Stop_Button()->click();
    ASSERT_TRUE(scaler.Running());
    // No comes first: the refused close must leave the search running, so that the second attempt
    // asks again and Yes can be tried.
    for (QMessageBox::StandardButton answer : { QMessageBox::No, QMessageBox::Yes }) {
        bool asked = false;
        // Queued before the close event is sent, because the message box blocks in its own event
        // loop; the timer fires inside that loop and presses the answer.
        QTimer::singleShot(0, [&] {
            for (QWidget* w : QApplication::topLevelWidgets())
                if (auto* box = qobject_cast<QMessageBox*>(w); box && box->isVisible()) {
                    asked = true;
                    box->button(answer)->click();
                }
        });
        // A QCloseEvent starts out accepted, so for No the check below passes only if the window
        // has ignored it.
        QCloseEvent close;
        QCoreApplication::sendEvent(&Window(), &close);
        EXPECT_TRUE(asked);
        EXPECT_EQ(close.isAccepted(), answer == QMessageBox::Yes);
    }
}

TEST_F(RPM_Scaler_Wiring, ACarFileSavedDuringAScanKeepsTheValuesTheScanRestores)
{
    // Fixed before the scan starts, so that the saved text can be compared with a known "False".
    Context.Configuration->RPM_AutoFilter = false;
    auto* set = Window().TabSheet_Configuration->Control_As<QPushButton>("Button_CFG_RPM_set");
    // Down opens the window (the capability set-up of a connected controller enables the button).
    set->setChecked(true);
    TForm_RPM& form = *Program->Windows.Form_RPM;
    ASSERT_TRUE(form.isVisible());
    form.Start_Stop_Button()->click();
    ASSERT_TRUE(form.Scan().Running());
    // These rounds leave out Deliver, so the controller keeps the settings from SetUp while the
    // scan moves the program's own values.
    for (int i = 0; i < 500 && Context.Configuration->RPM_Sensitiv < 100; ++i) {
        Reply();
        Window().Refresh_Live_Displays();
    }
    ASSERT_GE(Context.Configuration->RPM_Sensitiv, 100);
    ASSERT_TRUE(Context.Car_File_Hooks && Context.Car_File_Hooks->Kept_Values);
    // Writes the car file's keys into a fresh Key_File in memory and returns the two values as one
    // text, such as "250 False". A key that was not written shows as "<missing>" in the failure
    // message.
    const auto written = [this] {
        Key_File file;
        Context.Car_File->CFG_Write_Keys(file, [](const QString&) { return QByteArray(); });
        QByteArray sensitivity = "<missing>", auto_filter = "<missing>";
        if (file.Key_File_Find("RPM_Sensitiv"))
            sensitivity = file.Key_File_Value;
        if (file.Key_File_Find("RPM_AutoFilter"))
            auto_filter = file.Key_File_Value;
        return sensitivity + " " + auto_filter;
    };
    // Taken while the scan is under way: the file must hold the values from before it, not those
    // being tried.
    EXPECT_EQ(written(), "250 False");
    // The same button stops the scan, which may take further replies to finish.
    form.Start_Stop_Button()->click();
    for (int i = 0; i < 500 && form.Scan().Running(); ++i) {
        Reply();
        Window().Refresh_Live_Displays();
    }
    EXPECT_EQ(Context.Configuration->RPM_Sensitiv, 250);
    EXPECT_EQ(written(), "250 False");
}
