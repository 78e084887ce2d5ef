// What other windows of ViretoGAS do when the Configuration page changes the cylinder count, the petrol injection
// mode or petrol pass: the automatic calibration's order and cover panel, the injector-forcing buttons of the bottom
// bar and the averaging controls. The running program on the offscreen platform, without a controller.
#include "calibration/forms/autocalibration_page.h"
#include "calibration/forms/general_page.h"
#include "config/cfg_page_editor.h"
#include "config/forms/configuration_page.h"
#include "config/settings.h"
#include "link/status_ring.h"
#include "platform/forms/cfg_up_down.h"
#include "program/program_link_host.h"
#include "started_viretogas.h"
#include "ui2d/forms/form_viretogas.h"
#include "ui2d/forms/settings_page.h"
#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <gtest/gtest.h>

namespace
{

class Configuration_Followers : public ::testing::Test, protected Started_ViretoGAS
{
protected:
    void Start(const QByteArray& settings = {})
    {
        Start_Program_Plain(settings);
        ASSERT_TRUE(Program);
        Cfg().Inject_Num = 4;
        Cfg().MonoInject = false;
        Cfg().NoSequentInject = false;
        Editor().CFG_Show();
    }
    TForm_ViretoGAS& Window() { return *Program->Windows.Form_ViretoGAS; }
    Configuration_Page& Page() { return *Window().TabSheet_Configuration; }
    CFG_Page_Editor& Editor() { return Page().Editor(); }
    AutoCalibration_Page& ACB() { return *Window().TabSheet_AutoCalibration; }
    Configuration_Class& Cfg() { return *Context.Configuration; }
    Settings_Class& Settings() { return *Context.Settings; }
    // The fitter steps the cylinder count to the given value.
    void Count_To(int count)
    {
        auto* up_down = Page().Control_As<CFG_Up_Down>(QStringLiteral("UpDown_CFG_Inject_Num"));
        ASSERT_NE(up_down, nullptr);
        up_down->Set_Position(count);
        Editor().Member_Changed(QStringLiteral("UpDown_CFG_Inject_Num"));
        ASSERT_EQ(Cfg().Inject_Num, count);
    }
    // "1".."8" for an enabled forcing button, "-" for a disabled one, then "*" or "-" for the all-injectors button.
    QString Enabled_Buttons()
    {
        QString shown;
        for (QPushButton* b : Window().Button_Gas_Fors)
            shown += b->isEnabled() ? b->text() : QStringLiteral("-");
        return shown + (Window().Button_Gas_Fors_All->isEnabled() ? "*" : "-");
    }
};

} // namespace

// The order the fitter keeps in the settings file for a count is the one the count change brings, not the default:
// with the script "ANOTHER" on the calibration tab, and on the adjustment tab whatever the script.
TEST_F(Configuration_Followers, ACountChangeTakesTheStoredScriptOrderOfTheNewCount)
{
    Start("ACB_SCR_Type                 ANOTHER {}\r\nACB_Script_6                 \"16+25+34\" {}\r\n");
    EXPECT_EQ(Settings().ACB_Script, QByteArray("1+2+3+4"));
    Count_To(6);
    EXPECT_EQ(Settings().ACB_Cylinders, 6);
    EXPECT_EQ(Settings().ACB_Script, QByteArray("16+25+34"));
    EXPECT_EQ(ACB().Label_ACB_SCR->text(), "16+25+34");
    // No order kept for 8: the default of 8.
    Count_To(8);
    EXPECT_EQ(Settings().ACB_Script, QByteArray("15+26+37+48"));
    Count_To(6);
    EXPECT_EQ(Settings().ACB_Script, QByteArray("16+25+34"));
}

TEST_F(Configuration_Followers, OnTheAdjustmentTabTheStoredOrderOrTheVariatorsSequenceStays)
{
    Start("ACB_Script_6                 \"16+25+34\" {}\r\n");
    ACB().PageControl_ACB->setCurrentIndex(1);
    Count_To(6);
    EXPECT_EQ(Settings().ACB_Cylinders, 6);
    EXPECT_EQ(Settings().ACB_Script, QByteArray("16+25+34"));
    EXPECT_EQ(ACB().Label_ACB_SCR->text(), "16+25+34");
    Count_To(8);
    EXPECT_EQ(Settings().ACB_Script, QByteArray("15+26+37+48"));
    // With a CNG variator the cylinders go one by one.
    Cfg().CNG_Variator = true;
    Count_To(6);
    EXPECT_EQ(Settings().ACB_Script, QByteArray("123456"));
    EXPECT_EQ(ACB().Label_ACB_SCR->text(), "123456");
}

// Buttons 5 to 8 after a count change: by the count, mono injection and bit 6 (gas pressure normal) of the last
// status byte; a button the rule does not decide keeps its state. Buttons 1 to 4 and "*" follow mono alone.
TEST_F(Configuration_Followers, ForcingButtonsFollowTheCountMonoAndTheGasPressureBit)
{
    Start();
    Context.Link.Link_Connected = true;
    const struct {
        bool Pressure;
        int Count;
        bool Mono;
        const char* From_Off;
        const char* From_On;
    } cases[] = {
        { true, 5, false, "12345---*", "12345---*" },
        { true, 6, false, "123456--*", "123456--*" },
        { true, 8, false, "12345678*", "12345678*" },
        { true, 5, true, "---------", "---------" },
        { true, 6, true, "---------", "---------" },
        { true, 8, true, "---------", "---------" },
        { false, 5, false, "1234----*", "12345---*" },
        { false, 6, false, "1234----*", "123456--*" },
        { false, 8, false, "1234----*", "12345678*" },
        { false, 5, true, "---------", "---------" },
        { false, 6, true, "---------", "---------" },
        { false, 8, true, "---------", "---------" },
    };
    for (const auto& c : cases) {
        for (const bool before : { false, true }) {
            SCOPED_TRACE(testing::Message() << "pressure " << c.Pressure << " count " << c.Count << " mono " << c.Mono
                                            << " buttons " << (before ? "on" : "off") << " before");
            for (QPushButton* b : Window().Button_Gas_Fors)
                b->setEnabled(before);
            Window().Button_Gas_Fors_All->setEnabled(before);
            Context.Status_Ring->Last_Status = c.Pressure ? 0xC0 : 0x80;
            Cfg().MonoInject = c.Mono;
            Cfg().Inject_Num = c.Count;
            Editor().CFG_Apply_Cylinder_Count();
            EXPECT_EQ(Enabled_Buttons(), before ? c.From_On : c.From_Off);
        }
    }
    // Fewer than 5 cylinders: 5 to 8 off whatever the pressure.
    Context.Status_Ring->Last_Status = 0xC0;
    Cfg().MonoInject = false;
    Count_To(4);
    EXPECT_EQ(Enabled_Buttons(), "1234----*");
    // Without a link only the buttons the count removes change.
    Context.Link.Link_Connected = false;
    for (QPushButton* b : Window().Button_Gas_Fors)
        b->setEnabled(false);
    Window().Button_Gas_Fors_All->setEnabled(false);
    Count_To(8);
    EXPECT_EQ(Enabled_Buttons(), "---------");
}

// The cover of the automatic calibration comes with the choice of mono injection, not at the next page fill.
TEST_F(Configuration_Followers, TheCalibrationCoverShowsAtTheMonoChoice)
{
    Start();
    EXPECT_FALSE(ACB().Panel_ACB->isVisibleTo(&ACB()));
    auto* mono = Page().Control_As<QRadioButton>(QStringLiteral("RadioButton_CFG_MonoInjection"));
    auto* sequent = Page().Control_As<QRadioButton>(QStringLiteral("RadioButton_CFG_SequentInjection"));
    ASSERT_TRUE(mono && sequent);
    mono->setChecked(true);
    ASSERT_TRUE(Cfg().MonoInject);
    EXPECT_TRUE(ACB().Panel_ACB->isVisibleTo(&ACB()));
    EXPECT_EQ(ACB().Panel_ACB->geometry(), ACB().rect());
    sequent->setChecked(true);
    ASSERT_FALSE(Cfg().MonoInject);
    EXPECT_FALSE(ACB().Panel_ACB->isVisibleTo(&ACB()));
}

// Petrol pass and averaging exclude each other: petrol pass unticks the averaging box (the setting follows) and
// releases the General page's "A"; the box is usable again once petrol pass is off.
TEST_F(Configuration_Followers, PetrolPassUnticksAndLocksTheAveraging)
{
    Start();
    Settings_Page& settings = *Window().TabSheet_Settings;
    QPushButton* button = Window().TabSheet_General->Button_GEN_Averaging_Petrol_Gas;
    settings.CheckBox_GEN_Averaging->setChecked(true);
    settings.CheckBox_GEN_AveragingClick();
    ASSERT_TRUE(settings.CheckBox_GEN_Averaging->isEnabled());
    ASSERT_TRUE(Settings().GEN_Averaging);
    button->setChecked(true);

    auto* pass = Page().Control_As<QCheckBox>(QStringLiteral("CheckBox_CFG_Petrol_Pass_ON"));
    ASSERT_NE(pass, nullptr);
    pass->setEnabled(true);
    pass->click();
    ASSERT_TRUE(Cfg().Petrol_Pass_ON);
    EXPECT_FALSE(settings.CheckBox_GEN_Averaging->isEnabled());
    EXPECT_FALSE(settings.CheckBox_GEN_Averaging->isChecked());
    EXPECT_FALSE(Settings().GEN_Averaging);
    EXPECT_FALSE(button->isChecked());
    EXPECT_FALSE(settings.Edit_GEN_Averaging->isEnabled());

    pass->click();
    ASSERT_FALSE(Cfg().Petrol_Pass_ON);
    EXPECT_TRUE(settings.CheckBox_GEN_Averaging->isEnabled());
    EXPECT_FALSE(settings.CheckBox_GEN_Averaging->isChecked());
    EXPECT_FALSE(Settings().GEN_Averaging);
}

// What the last replies showed goes with the link: the mode box, the lambda trend, the injector-size bar; and the
// automatic calibration asks for a controller rather than for a Start that cannot be pressed.
TEST_F(Configuration_Followers, NothingOfTheLastRepliesOutlivesTheLink)
{
    Start();
    Context.Link.Link_Connected = true;
    General_Page& general = *Window().TabSheet_General;
    Window().Label_WorkMode->setText(QStringLiteral("GAS"));
    for (int lambda : { 100, 200, 300 })
        general.Lambda_Plot_GEN_Add(lambda);
    ASSERT_GT(general.Image_GEN_Lambda->Data().Count(), 0);
    general.Panel_GEN_Jets->setVisible(true);
    ACB().ACB_Show_Start_Prompt();
    ASSERT_EQ(ACB().Label_ACB_Prompt->text(), Context.Lang_Text(QStringLiteral("ACB_Prompt_Start")));

    Context.Link.Link_Connected = false;
    Window().Link_Host->Clear_Live_Data();
    Window().Show_Disconnected_State();
    EXPECT_EQ(Window().Label_WorkMode->text().trimmed(), "");
    EXPECT_LE(general.Image_GEN_Lambda->Data().Count(), 0); // no point kept
    EXPECT_FALSE(general.Panel_GEN_Jets->isVisibleTo(&general));
    EXPECT_EQ(ACB().Label_ACB_Prompt->text(), Context.Lang_Text(QStringLiteral("ACB_Prompt_Connect")));
    // Showing the page or choosing its script later keeps asking for the controller.
    ACB().ACB_Select_Tab();
    EXPECT_FALSE(ACB().Button_ACB_StartStop->isEnabled());
    EXPECT_EQ(ACB().Label_ACB_Prompt->text(), Context.Lang_Text(QStringLiteral("ACB_Prompt_Connect")));
    ACB().PageControl_ACB->setCurrentIndex(1);
    EXPECT_EQ(ACB().Label_ACB_Prompt->text(), Context.Lang_Text(QStringLiteral("ACB_Prompt_Test_Connect")));
}
