/*
 * Covers the lambda dialog in two layers. The first tests call the rule functions on a bare
 * setting: ordering of the limits, signs, work-on boxes and the size of the preview. The window
 * tests then attach the form to a corrector and a configuration, operate the widgets by object
 * name and read the three words. An edit travels from the widget through the rules into the
 * setting and is packed at once, while merely showing the dialog leaves the words alone.
 */
#include "calibration/forms/form_lambda.h"
#include "calibration/lambda_dialog_rules.h"
#include "screenshots.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <gtest/gtest.h>

namespace
{

TEST(Lambda_Dialog_Rules, ZoneLimitsStayOrdered)
{
    // The limit that was just edited keeps its value and the other one gives way. From the same
    // pair 63 and 6, editing the first raises the second to 7, while editing the second lowers the
    // first to 50. A pair that already fits, such as 49 and 5, is left as it is.
    const struct {
        int Limit_1, Limit_2;
        bool First_Changed;
        int Want_1, Want_2;
    } cases[] = {
        { 63, 6, true, 63, 7 },
        { 40, 8, true, 40, 8 },
        { 50, 5, true, 50, 6 },
        { 49, 5, true, 49, 5 },
        { 63, 6, false, 50, 6 },
        { 40, 4, false, 30, 4 },
        { 40, 5, false, 40, 5 },
    };
    for (const auto& c : cases) {
        Lambda_Corrector_Setting s;
        s.Limit_1 = c.Limit_1;
        s.Limit_2 = c.Limit_2;
        c.First_Changed ? Lambda_Limit_1_Changed(s) : Lambda_Limit_2_Changed(s);
        EXPECT_EQ(s.Limit_1, c.Want_1) << c.Limit_1 << " " << c.Limit_2;
        EXPECT_EQ(s.Limit_2, c.Want_2) << c.Limit_1 << " " << c.Limit_2;
    }
}

TEST(Lambda_Dialog_Rules, SignsMaxAndSameFactors)
{
    Lambda_Corrector_Setting s;
    s.Zone_Values = { 64, -96, 224 };
    // The sign call takes the zone number from 1 and a direction: the size is kept for 1 and -1,
    // and 0 clears the value.
    Lambda_Set_Sign(s, 2, 1);
    EXPECT_EQ(s.Zone_Values, (std::array<int, 3> { 64, 96, 224 }));
    Lambda_Set_Sign(s, 3, -1);
    EXPECT_EQ(s.Zone_Values[2], -224);
    Lambda_Set_Sign(s, 1, 0);
    EXPECT_EQ(s.Zone_Values[0], 0);
    Lambda_Set_Max(s, 3);
    EXPECT_EQ(s.Zone_Values[2], -16000);
    // Zone 1 was cleared above, and a zero has no sign to keep, so the maximum comes out positive.
    Lambda_Set_Max(s, 1);
    EXPECT_EQ(s.Zone_Values[0], 16000);

    s.Zone_Values = { -32, 96, 0 };
    Lambda_Set_Same_Factors(s, true);
    EXPECT_EQ(s.Zone_Values, (std::array<int, 3> { -32, -32, -32 }));
    Lambda_Set_Sign(s, 3, 1); // acts on zone 1, then copies it
    EXPECT_EQ(s.Zone_Values, (std::array<int, 3> { 32, 32, 32 }));
    s.Mode = Lambda_Corrector_Setting::Button::Correction;
    EXPECT_EQ(Lambda_Pack_Words(s).U, 0x8000 | 0x1000 | 0x0800 | 0x0200 | 1);

    // The step of the spin box depends on the size of the value and not on its sign: 32 at 96, but
    // 96 at -100.
    EXPECT_EQ(Lambda_Zone_Step(96), 32);
    EXPECT_EQ(Lambda_Zone_Step(-100), 96);
}

TEST(Lambda_Dialog_Rules, TheLastWorkOnBoxStays)
{
    Lambda_Corrector_Setting s;
    s.Gas = true;
    s.Petrol = false;
    // The two flags are the wanted gas and petrol states. Both off is refused and the setting
    // stays as it was, so at least one box remains ticked.
    Lambda_Set_Work(s, false, false);
    EXPECT_TRUE(s.Gas);
    Lambda_Set_Work(s, true, true);
    Lambda_Set_Work(s, false, true);
    EXPECT_FALSE(s.Gas);
    Lambda_Set_Work(s, false, false);
    EXPECT_TRUE(s.Petrol);
}

TEST(Lambda_Dialog_Rules, PreviewPeriodCount)
{
    // The high part is the period width times the duty, rounded down: 9 x 50 / 100 gives 4 and 9 x
    // 95 / 100 gives 8. The duty does not change the number of periods. At period 4000 five
    // periods of 72 add up to 360, more than the 300 available.
    const struct {
        int Width, Period, Duty, Periods, Period_Width, High;
    } cases[] = {
        { 300, 500, 50, 33, 9, 4 },
        { 300, 10, 5, 15, 20, 1 },
        { 300, 4000, 50, 5, 72, 36 },
        { 300, 500, 95, 33, 9, 8 },
    };
    for (const auto& c : cases) {
        const Lambda_Preview p = Lambda_Preview_Periods(c.Width, c.Period, c.Duty);
        EXPECT_EQ(p.Periods, c.Periods) << c.Period << " " << c.Duty;
        EXPECT_EQ(p.Width, c.Period_Width) << c.Period << " " << c.Duty;
        EXPECT_EQ(p.High, c.High) << c.Period << " " << c.Duty;
    }
}

// The form holds pointers to the other two members. It is declared last, so it is destroyed first
// and the pointers stay valid for its whole life.
struct Lambda_Window : ::testing::Test {
    Configuration_Class config;
    Lambda_Corrector_Class corrector;
    TForm_Lambda form;
    void SetUp() override { form.Attach(&corrector, &config); }
};

TEST_F(Lambda_Window, ShownAndSavedWithoutEditsKeepsTheWords)
{
    // Three zones with a sign the dialog's own state would not give back.
    config.Lambda_Corr_U = 0xD000 | 0x2000 | 0x0200 | 2;
    config.Lambda_Corr_H = (41 << 10) | 3;
    config.Lambda_Corr_L = (9 << 10) | 0x0155;
    // The copy is taken before the dialog is shown, so that a change made by showing, closing or
    // saving would be noticed.
    const Lambda_Words before { config.Lambda_Corr_U, config.Lambda_Corr_H, config.Lambda_Corr_L };
    form.show();
    EXPECT_TRUE(form.findChild<QRadioButton*>("RadioButton_Lambda_Correction")->isChecked());
    EXPECT_EQ(form.findChild<QSpinBox*>("UpDown_Lambda_Range_ms_1")->value(), 64);
    EXPECT_EQ(form.findChild<QSpinBox*>("UpDown_Lambda_Range_ms_2")->value(), -96);
    EXPECT_TRUE(form.findChild<QCheckBox*>("CheckBox_Lambda_Petrol")->isChecked());
    test_support::Keep_Picture(form, QStringLiteral("form_lambda_zones.png"));
    form.close();
    corrector.Lambda_Controls_To_Config(config);
    EXPECT_EQ((Lambda_Words { config.Lambda_Corr_U, config.Lambda_Corr_H, config.Lambda_Corr_L }), before);
    EXPECT_FALSE(corrector.Edited);
}

TEST_F(Lambda_Window, TheEmulationAndSignalPicturesAreThereWhenTheDialogOpens)
{
    config.Lambda_Corr_U = 0x5000;
    config.Lambda_Corr_H = 165;
    config.Lambda_Corr_L = 335;
    form.show();
    ASSERT_TRUE(form.findChild<QRadioButton*>("RadioButton_Lambda_Emulation")->isChecked());
    // The two halves 165 and 335 add up to a period of 500, for which the rules give 33 periods at
    // a width of 300. This 33 is not the duty, although that is 33 percent as well.
    EXPECT_EQ(form.Preview_Periods(), 33);
    for (const char* name : { "Image_Lambda_Emul", "Image_Lambda_Input", "Image_Lambda_Output" }) {
        const QLabel* image = form.findChild<QLabel*>(name);
        ASSERT_TRUE(image) << name;
        // A pixmap of the label's full size shows that the picture was drawn for the final layout,
        // without an edit to trigger it.
        EXPECT_EQ(image->pixmap().size(), image->size()) << name;
    }
}

TEST_F(Lambda_Window, EditsArePackedIntoTheWordsAtOnce)
{
    form.show();
    form.findChild<QRadioButton*>("RadioButton_Lambda_Emulation")->click();
    form.findChild<QSpinBox*>("UpDown_Lambda_DutyCycle")->setValue(33);
    EXPECT_EQ(config.Lambda_Corr_U, 0x5000);
    EXPECT_EQ(config.Lambda_Corr_H, 165);
    EXPECT_EQ(config.Lambda_Corr_L, 335);
    EXPECT_EQ(form.Preview_Periods(), 33);
    test_support::Keep_Picture(form, QStringLiteral("form_lambda_emulation.png"));

    // Clearing the only ticked box ticks it again.
    form.findChild<QCheckBox*>("CheckBox_Lambda_Gas")->click();
    EXPECT_TRUE(form.findChild<QCheckBox*>("CheckBox_Lambda_Gas")->isChecked());
    EXPECT_EQ(config.Lambda_Corr_U, 0x5000);

    form.findChild<QRadioButton*>("RadioButton_Lambda_Correction")->click();
    form.findChild<QSpinBox*>("UpDown_Lambda_Range_1")->setValue(63);
    // Limit 2 was already 8, above the 7 that a first limit of 63 requires, so it does not move.
    // Setting it to 6 then pulls the first limit down to 50.
    EXPECT_EQ(form.findChild<QSpinBox*>("UpDown_Lambda_Range_2")->value(), 8);
    form.findChild<QSpinBox*>("UpDown_Lambda_Range_2")->setValue(6);
    EXPECT_EQ(form.findChild<QSpinBox*>("UpDown_Lambda_Range_1")->value(), 50);
    form.findChild<QSpinBox*>("UpDown_Lambda_Range_ms_2")->setValue(224);
    // The sign buttons and MAX act on the selected zone, so zone 2 has to be selected before they
    // are clicked.
    form.Select_Zone(2);
    form.findChild<QRadioButton*>("RadioButton_Lambda_Make_Poor")->click();
    // The 224 has become -224, stored as 7 steps of 32 without the plus bit. MAX keeps the minus,
    // and 16000 / 32 gives the 500 checked below.
    EXPECT_EQ(config.Lambda_Corr_H, (50 << 10) | 7);
    form.findChild<QPushButton*>("Button_Lambda_MAX")->click();
    EXPECT_EQ(form.findChild<QSpinBox*>("UpDown_Lambda_Range_ms_2")->value(), -16000);
    EXPECT_EQ(config.Lambda_Corr_H, (50 << 10) | 500);

    form.findChild<QCheckBox*>("CheckBox_Factor_ALL")->click();
    // With one factor for all zones the limits and the other two zones are not stored, so both
    // words drop to zero and the mode bits change from 0xC000 to 0x8000.
    EXPECT_EQ(config.Lambda_Corr_H, 0);
    EXPECT_EQ(config.Lambda_Corr_L, 0);
    EXPECT_EQ(config.Lambda_Corr_U & 0xC000, 0x8000);
    test_support::Keep_Picture(form, QStringLiteral("form_lambda_same.png"));
}

TEST_F(Lambda_Window, TheServiceSeesTheWordsInHexadecimalAndSPacksTheDialog)
{
    config.Lambda_Corr_U = 0xD000 | 0x2000 | 0x0200 | 2;
    config.Lambda_Corr_H = (41 << 10) | 3;
    config.Lambda_Corr_L = (9 << 10) | 0x0155;
    // Reads the three service fields in the order U, H, L, so that one comparison covers them all.
    const auto shown = [this] {
        QStringList words;
        for (const char* name : { "Edit_Liambda_Corr_U", "Edit_Liambda_Corr_H", "Edit_Liambda_Corr_L" })
            words << form.findChild<QLineEdit*>(name)->text();
        return words;
    };
    auto* pack = form.findChild<QPushButton*>("Button_Preview_Calc_CFG");
    form.show();
    EXPECT_FALSE(pack->isVisible()) << "only for the hidden service mode";
    form.Set_Service_Mode(true);
    EXPECT_TRUE(pack->isVisible());
    // 0xD000 | 0x2000 | 0x0200 | 2 is F202, 41 << 10 | 3 is A403, and 9 << 10 | 0x155 is 2555.
    EXPECT_EQ(shown(), QStringList({ "F202", "A403", "2555" }));
    // Packing right after the words were read changes nothing.
    pack->click();
    EXPECT_EQ(config.Lambda_Corr_U, 0xF202);
    EXPECT_EQ(config.Lambda_Corr_H, 0xA403);
    EXPECT_EQ(config.Lambda_Corr_L, 0x2555);
    EXPECT_EQ(shown(), QStringList({ "F202", "A403", "2555" }));
    // The words changed behind the dialog: "S" puts what the dialog shows back into them.
    config.Lambda_Corr_U = 0x5000;
    config.Lambda_Corr_H = config.Lambda_Corr_L = 250;
    pack->click();
    EXPECT_EQ(config.Lambda_Corr_U, 0xF202);
    EXPECT_EQ(config.Lambda_Corr_L, 0x2555);
    // An edit shows its packed words at once.
    form.findChild<QRadioButton*>("RadioButton_Lambda_Emulation")->click();
    form.findChild<QSpinBox*>("UpDown_Lambda_DutyCycle")->setValue(33);
    // The petrol box is still ticked from the loaded words, which makes the first word 7000 where
    // gas alone gives 5000. 165 and 335 are shown as 00A5 and 014F, padded to four digits.
    EXPECT_EQ(shown(), QStringList({ "7000", "00A5", "014F" }));
    test_support::Keep_Picture(form, QStringLiteral("form_lambda_service.png"));
}

TEST_F(Lambda_Window, TextsAndFontsOnActivation)
{
    QStringList fonts;
    form.Set_Text([](const QString& key) { return "T(" + key + ")"; });
    form.Set_Font([&](QWidget* w, unsigned parts) { fonts << w->objectName() + ":" + QString::number(parts); });
    form.show();
    EXPECT_EQ(form.windowTitle(), "T(Form_Lambda)");
    EXPECT_EQ(fonts, QStringList({ "Form_Lambda:3" })) << "name and character set";
    // Labels and group boxes have their own text accessors; the radio buttons, check boxes and
    // push buttons asked for below share QAbstractButton.
    const auto text = [this](const char* name) {
        QWidget* w = form.findChild<QWidget*>(name);
        if (auto* label = qobject_cast<QLabel*>(w))
            return label->text();
        if (auto* group = qobject_cast<QGroupBox*>(w))
            return group->title();
        return qobject_cast<QAbstractButton*>(w)->text();
    };
    EXPECT_EQ(text("Label_Lambda_Input_Period"), "T(Label_Lambda_Period) (T(Dim_Sec_Long))");
    EXPECT_EQ(text("Label_Lambda_Set_Emul_Period"), "T(Label_Lambda_Period) (T(Dim_MS_Short))");
    EXPECT_EQ(text("Label_Lambda_Set_Emul_DutyCycle"), "T(Label_Lambda_Set_Emul_DutyCycle) (%)");
    EXPECT_EQ(text("Label_Lambda_Set_Corr_Range"), "T(Label_CFG_Inject_Range)");
    EXPECT_EQ(text("RadioButton_Lambda_Make_Rich"), "\"+\" - T(Label_Lambda_Set_Corr_Rich)");
    EXPECT_EQ(text("RadioButton_Lambda_Make_Poor"), "\"-\" - T(Label_Lambda_Set_Corr_Poor)");
    EXPECT_EQ(text("RadioButton_Lambda_Make_Without"), "\"0\" - T(Label_Lambda_Set_Corr_Without)");
    EXPECT_EQ(text("GroupBox_Lambda_Set_Correction"), "T(GroupBox_Lambda_Set_Correction)");
    EXPECT_EQ(text("CheckBox_Factor_ALL"), "T(Label_Lambda_Set_Corr_Same)");
    EXPECT_EQ(text("Button_Lambda_Correct_CFG"), "T(Lambda_Settings_Off)");
    // The caption switches with each state of the button, so one click has to change the key from
    // off to on.
    form.findChild<QPushButton*>("Button_Lambda_Correct_CFG")->click();
    EXPECT_EQ(text("Button_Lambda_Correct_CFG"), "T(Lambda_Settings_On)");
}

} // namespace
