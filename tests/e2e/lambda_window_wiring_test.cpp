// The corrector button of the Configuration page and its dialog in the started program: caption, hint, the
// dialog filled from the configuration's words, and the mode named again when the dialog closes.
#include "calibration/calibration_car_file.h"
#include "calibration/forms/autocalibration_page.h"
#include "calibration/forms/calibration_page.h"
#include "calibration/forms/form_lambda.h"
#include "calibration/forms/general_page.h"
#include "calibration/forms/trend_images.h"
#include "config/forms/configuration_page.h"
#include "link/block_decoders.h"
#include "screenshots.h"
#include "started_viretogas.h"
#include "ui2d/forms/form_viretogas.h"
#include "ui2d/forms/viretogas_link_host.h"
#include "ui2d/forms/viretogas_rpm_windows.h"
#include <QComboBox>
#include <QCoreApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <array>
#include <gtest/gtest.h>

namespace
{

// Starts the whole program without plugging in a controller; tests write the firmware version and
// the configuration's words straight into Context. The ini file is written before the start. A
// fatal failure in SetUp makes gtest skip the test body, so the tests use Button without a null
// check.
class Lambda_Window_Wiring : public ::testing::Test, protected Started_ViretoGAS
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(Write(QStringLiteral("ViretoGAS.ini"), "Show_New_Car   True {}\r\n"));
        Start_Program();
        Button = Program->Windows.Form_ViretoGAS->TabSheet_Configuration->Control_As<QPushButton>(
            QStringLiteral("Button_CFG_Lambda"));
        ASSERT_TRUE(Button);
    }
    QPushButton* Button = nullptr;
};

// The fitter picks a lambda type on the page.
void Choose(QComboBox* box, const char* text)
{
    // Qt emits textActivated only for a user's choice, not for setCurrentText, so it is emitted by
    // hand; without it the page would not take the choice. A text missing from a list that cannot
    // be edited leaves the old entry, and the signal then carries that one.
    box->setCurrentText(QString::fromLatin1(text));
    emit box->textActivated(box->currentText());
}

} // namespace

TEST_F(Lambda_Window_Wiring, TheButtonNamesTheModeAndOpensTheDialogOnTheWords)
{
    // simplified() turns line breaks and runs of blanks into single spaces, so the check does not
    // depend on how the caption is wrapped.
    EXPECT_EQ(Button->text().simplified(), "Corrector. Mode : Translation");
    EXPECT_TRUE(Button->toolTip().startsWith("Setting modes corrector lambda sensor"))
        << Button->toolTip().toStdString();
    // The mode is held in Lambda_Corr_U: 0x5000 is emulation, 0 translation. The words are set
    // before the click because the dialog fills itself from them when it opens.
    Context.Configuration->Lambda_Corr_U = 0x5000;
    Context.Configuration->Lambda_Corr_H = 165;
    Context.Configuration->Lambda_Corr_L = 335;
    // The capability set-up of a firmware with the corrector enables the button.
    Button->setEnabled(true);
    Button->click();
    TForm_Lambda& form = *Program->Windows.Form_Lambda;
    ASSERT_TRUE(form.isVisible());
    EXPECT_EQ(form.windowTitle(), "Lambda sensor corrector");
    EXPECT_TRUE(form.findChild<QRadioButton*>("RadioButton_Lambda_Emulation")->isChecked());
    EXPECT_FALSE(form.findChild<QLineEdit*>("Edit_Liambda_Corr_U")->isVisible()) << "not in the service mode";
    // Lets the waiting layout and paint events run before the picture is taken.
    QCoreApplication::processEvents();
    test_support::Keep_Picture(form, QStringLiteral("e2e_form_lambda.png"));
    form.close();
    EXPECT_EQ(Button->text().simplified(), "Corrector. Mode : Emulation");
    // Filling the dialog and closing it must not write a changed value back, for example one
    // rounded on its way through an edit's text.
    EXPECT_EQ(Context.Configuration->Lambda_Corr_H, 165) << "shown and closed without an edit";
}

TEST_F(Lambda_Window_Wiring, TheButtonFollowsTheFirmwareAndTheLambdaType)
{
    Configuration_Page& page = *Program->Windows.Form_ViretoGAS->TabSheet_Configuration;
    auto* type = page.Control_As<QComboBox>(QStringLiteral("ComboBox_CFG_Liambda_Type"));
    ASSERT_TRUE(type);
    // The first three rows keep firmware 450 and change the type, the last two keep "0 - 1 V" and
    // change the firmware, so each false has a single cause.
    const struct {
        int Firmware;
        const char* Type;
        bool Enabled;
    } cases[] = {
        { 450, "0 - 1 V", true }, { 450, "0 - 5 V +", false }, { 450, "0,8 - 1,6 V", false },
        { 850, "0 - 1 V", false }, // the corrector is not in these firmware
        { 300, "0 - 1 V", false }, // no injection correction at all
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.Firmware) + " " + c.Type);
        // The version is a plain field and assigning it notifies nobody, hence the call of
        // Apply_Lambda_Corrector_Button once both the firmware and the type are in place.
        Context.Link.Firmware_Version = c.Firmware;
        Choose(type, c.Type);
        // Stops the test if the text was not in the list; the row would otherwise be judged with
        // the previous row's type.
        ASSERT_EQ(Context.Configuration->Liambda_Type, QString::fromLatin1(c.Type));
        Apply_Lambda_Corrector_Button(Context, Program->Windows);
        EXPECT_EQ(Button->isEnabled(), c.Enabled);
        // The car file keeps the corrector words only while the button would be enabled.
        EXPECT_EQ(Context.Car_File_Hooks->Lambda_Corrector_Available(), c.Enabled);
    }
}

TEST_F(Lambda_Window_Wiring, AnOpenDialogKeepsToTranslationWhileTheTypeDoesNotSuit)
{
    Configuration_Page& page = *Program->Windows.Form_ViretoGAS->TabSheet_Configuration;
    auto* type = page.Control_As<QComboBox>(QStringLiteral("ComboBox_CFG_Liambda_Type"));
    Context.Link.Firmware_Version = 450;
    Choose(type, "0 - 1 V");
    // Needed before the click below: Qt's click() does nothing on a disabled button.
    Apply_Lambda_Corrector_Button(Context, Program->Windows);
    Context.Configuration->Lambda_Corr_U = 0x5000;
    Context.Configuration->Lambda_Corr_H = 165;
    Context.Configuration->Lambda_Corr_L = 335;
    Button->click();
    TForm_Lambda& form = *Program->Windows.Form_Lambda;
    // Emulation has to be chosen at this point, otherwise the change to translation further down
    // would prove nothing.
    ASSERT_TRUE(form.findChild<QRadioButton*>("RadioButton_Lambda_Emulation")->isChecked());

    // The dialog is still open and nothing else is called: the choice of the type alone has to
    // reach the button, the dialog and the configuration.
    Choose(type, "0 - 5 V +");
    EXPECT_FALSE(Button->isEnabled());
    EXPECT_TRUE(form.findChild<QRadioButton*>("RadioButton_Lambda_Translation")->isChecked());
    EXPECT_FALSE(form.findChild<QRadioButton*>("RadioButton_Lambda_Emulation")->isEnabled());
    EXPECT_FALSE(form.findChild<QRadioButton*>("RadioButton_Lambda_Correction")->isEnabled());
    // The word itself goes from 0x5000 to 0, so the configuration agrees with what the dialog
    // shows.
    EXPECT_EQ(Context.Configuration->Lambda_Corr_U, 0) << "translation";

    // On the way back only the enabling is checked, not that the earlier emulation is chosen
    // again.
    Choose(type, "0 - 1 V");
    EXPECT_TRUE(Button->isEnabled());
    EXPECT_TRUE(form.findChild<QRadioButton*>("RadioButton_Lambda_Emulation")->isEnabled());
    form.close();
}

TEST_F(Lambda_Window_Wiring, AChoiceIsKeptHoweverTheDialogClosesAndTheButtonSaysItWaitsForATransmit)
{
    Configuration_Page& page = *Program->Windows.Form_ViretoGAS->TabSheet_Configuration;
    Context.Link.Firmware_Version = 450;
    Choose(page.Control_As<QComboBox>(QStringLiteral("ComboBox_CFG_Liambda_Type")), "0 - 1 V");
    Apply_Lambda_Corrector_Button(Context, Program->Windows);
    ASSERT_TRUE(Button->isEnabled());
    // The controller's configuration was read: translation.
    Context.Configuration->Lambda_Corr_U = 0;
    // All three words are zeroed before Configuration_Received, which takes the words present at
    // that moment as those the controller holds. "(not transmitted)" is judged against them.
    Context.Configuration->Lambda_Corr_H = 0;
    Context.Configuration->Lambda_Corr_L = 0;
    Program->Host()->Configuration_Received(Config_Block_Outcome {});
    EXPECT_EQ(Button->text().simplified(), "Corrector. Mode : Translation");

    TForm_Lambda& form = *Program->Windows.Form_Lambda;
    // The rows run in order on one dialog and build on each other. The first two differ from the
    // translation that was read, so the caption says they wait; the third returns to it, and
    // nothing is left to transmit. Correction gives 0xC000 | 0x1000 = 0xD000.
    const struct {
        const char* Mode;
        bool Escape; // closed by Escape, else by its close box
        int Word_U;
        const char* Caption;
    } cases[] = {
        { "RadioButton_Lambda_Emulation", true, 0x5000, "Corrector. Mode : Emulation (not transmitted)" },
        { "RadioButton_Lambda_Correction", false, 0xC000 | 0x1000, "Corrector. Mode : Correction (not transmitted)" },
        { "RadioButton_Lambda_Translation", true, 0, "Corrector. Mode : Translation" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Mode);
        Button->click();
        ASSERT_TRUE(form.isVisible());
        form.findChild<QRadioButton*>(QLatin1String(c.Mode))->click();
        // Escape and close() are different ways out of a Qt window, and the choice has to survive
        // both.
        if (c.Escape)
            QTest::keyClick(&form, Qt::Key_Escape);
        else
            form.close();
        // The caption is compared only after the dialog has gone, since closing it is what names
        // the mode again.
        ASSERT_FALSE(form.isVisible());
        EXPECT_EQ(Context.Configuration->Lambda_Corr_U, c.Word_U);
        EXPECT_EQ(Button->text().simplified(), QLatin1String(c.Caption));
    }
    // Read back after the controller took the emulation: nothing waits.
    Button->click();
    form.findChild<QRadioButton*>("RadioButton_Lambda_Emulation")->click();
    form.close();
    // The mark has to be there first; only then does its absence at the end show that
    // Configuration_Received cleared it. The words are not touched in between, so the mode stays
    // emulation.
    ASSERT_TRUE(Button->text().contains("(not transmitted)"));
    Program->Host()->Configuration_Received(Config_Block_Outcome {});
    EXPECT_EQ(Button->text().simplified(), "Corrector. Mode : Emulation");
}

// A new lambda sensor type empties the three lambda trends and scales them for its range: a 0-1 V trace does not
// stay drawn at full height after "0 - 5 V +". The same type shown again (a read, a load) keeps them.
TEST_F(Lambda_Window_Wiring, ANewLambdaTypeStartsTheThreeTrendsAgainOnItsScale)
{
    TForm_ViretoGAS& window = *Program->Windows.Form_ViretoGAS;
    Configuration_Page& page = *window.TabSheet_Configuration;
    auto* type = page.Control_As<QComboBox>(QStringLiteral("ComboBox_CFG_Liambda_Type"));
    ASSERT_TRUE(type);
    Choose(type, "0 - 1 V");
    // One trend from each of three pages; a change of type has to reach all of them, including
    // those on pages not in front.
    const std::array<Lambda_Trend_Image*, 3> trends { window.TabSheet_General->Image_GEN_Lambda,
        window.TabSheet_Calibration->Image_CLB_Lambda, window.TabSheet_AutoCalibration->Image_ACB_Lambda };
    // Adds 0.90 V ten times to each trend, after which Count() is 9. Points left over from an
    // earlier fill would push the count above that.
    const auto fill = [&] {
        for (Lambda_Trend_Image* trend : trends)
            for (int k = 0; k < 10; ++k)
                trend->Add(90);
    };
    fill();
    std::array<int, 3> rows_one_volt {};
    // The row is kept for each trend separately, so images of different heights are compared only
    // with themselves.
    for (size_t i = 0; i < trends.size(); ++i) {
        ASSERT_EQ(trends[i]->Data().Count(), 9);
        rows_one_volt[i] = trends[i]->Data().Row(0);
    }

    // Shows the configuration again with the type unchanged, as after a read or a load.
    page.Editor().CFG_Show();
    for (Lambda_Trend_Image* trend : trends)
        EXPECT_EQ(trend->Data().Count(), 9) << trend->objectName().toStdString() << ": the same type kept them";

    Choose(type, "0 - 5 V +");
    ASSERT_EQ(Context.Configuration->Liambda_Type, QStringLiteral("0 - 5 V +"));
    fill();
    // Rows count downwards from the top of the image. 0.90 V is 90 % of a 0-1 V range but only 18
    // % of a 0-5 V one, so the same value has to land on a larger row number.
    for (size_t i = 0; i < trends.size(); ++i) {
        SCOPED_TRACE(trends[i]->objectName().toStdString());
        EXPECT_EQ(trends[i]->Data().Count(), 9) << "emptied, then the new points only";
        // 0.90 V is near the top of a 0-1 V sensor's range and low in a 0-5 V one's.
        EXPECT_GT(trends[i]->Data().Row(0), rows_one_volt[i]);
    }
}
