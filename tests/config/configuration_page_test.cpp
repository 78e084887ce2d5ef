#include "config/cfg_page_editor.h"
#include "config/cfg_page_rules.h"
#include "config/config_members.h"
#include "config/configuration.h"
#include "config/forms/configuration_page.h"
#include "config/injector_types.h"
#include "config/option_lists.h"
#include "configuration_page_fixture.h"
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QSlider>
#include <QTest>
#include <gtest/gtest.h>
#include <tuple>

namespace
{
using Page_Fixture = Configuration_Page_Fixture;
} // namespace

// ---- structure

// The controls the capability set-up names are checked against the started program (tests/ui2d).
TEST_F(Page_Fixture, HoldsTheOptionsEntriesAndFindsEveryControlByName)
{
    for (int n = 1; n <= 18; ++n)
        for (const QString& name : { QStringLiteral("Label_CFG_%1").arg(n), QStringLiteral("Image_CFG_%1_on").arg(n),
                 QStringLiteral("Image_CFG_%1_off").arg(n) })
            EXPECT_NE(Page.Control(name), nullptr) << name.toStdString();
    // Every control is found by its object name too.
    for (const QString& name : Page.Control_Names())
        EXPECT_EQ(Page.findChild<QWidget*>(name), Page.Control(name)) << name.toStdString();
}

TEST_F(Page_Fixture, OrdersShowTheirEntriesAndSelectTheFirst)
{
    struct Case {
        bool Extended;
        std::vector<int> Order;
    };
    const Case cases[] = {
        { false, { 4, 1, 2, 3, 7, 5, 6, 8, 9, 10, 11, 13, 12, 16, 18, 17 } },
        { true, { 4, 1, 2, 3, 7, 5, 6, 8, 9, 10, 11, 14, 15, 12, 16, 18, 17 } },
    };
    for (const Case& c : cases) {
        c.Extended ? Page.CFG_Options_List_Extended() : Page.CFG_Options_List_Basic();
        EXPECT_EQ(Page.Options_List().Order(), c.Order);
        EXPECT_EQ(Page.Options_List().Current(), 4);
        for (int n = 1; n <= 18; ++n) {
            const bool listed = std::find(c.Order.begin(), c.Order.end(), n) != c.Order.end();
            EXPECT_EQ(!Page.Control(QStringLiteral("Label_CFG_%1").arg(n))->isHidden(), listed) << n;
        }
        // Rows follow the order at 26 design units.
        const int last = c.Order.back();
        EXPECT_EQ(Page.Control(QStringLiteral("Label_CFG_%1").arg(last))->y(), 5 + 26 * (int(c.Order.size()) - 1));
        EXPECT_FALSE(W("GroupBox_CFG_RPM_Source")->isHidden());
        EXPECT_TRUE(W("GroupBox_CFG_SwitchPG")->isHidden());
    }
}

// Each entry's pictures are as wide as its row, also after the list widened for a longer text.
TEST_F(Page_Fixture, TheEntryPicturesFollowTheListsWidth)
{
    const auto expect_row_wide = [&](const char* when) {
        for (int n : Page.Options_List().Order())
            for (const char* state : { "on", "off" }) {
                const auto* image = qobject_cast<QLabel*>(
                    Page.Control(QStringLiteral("Image_CFG_%1_%2").arg(n).arg(QLatin1String(state))));
                ASSERT_TRUE(image);
                EXPECT_EQ(image->pixmap().width(), image->width()) << when << " " << n << " " << state;
            }
    };
    Page.CFG_Options_List_Extended();
    const int width = W("Image_CFG_4_on")->width();
    expect_row_wide("built");
    Services.Texts["CFG_Influence_Hint"] = "Influence of the sensors on the gas injection time";
    Page.Apply_Language();
    ASSERT_GT(W("Image_CFG_4_on")->width(), width);
    expect_row_wide("widened");
    Page.CFG_Options_List_Basic();
    expect_row_wide("basic");
}

TEST_F(Page_Fixture, UpAndDownStepThroughTheOrderAndStopAtTheEnds)
{
    Page.CFG_Options_List_Basic();
    Page.CFG_Option_Key('U');
    EXPECT_EQ(Page.Options_List().Current(), 4) << "Up on the first entry";
    Page.CFG_Option_Key('D');
    EXPECT_EQ(Page.Options_List().Current(), 1);
    EXPECT_FALSE(W("GroupBox_CFG_SwitchPG")->isHidden());
    EXPECT_TRUE(W("GroupBox_CFG_RPM_Source")->isHidden());
    EXPECT_FALSE(W("Image_CFG_1_on")->isHidden());
    EXPECT_TRUE(W("Image_CFG_1_off")->isHidden());
    EXPECT_FALSE(W("Image_CFG_4_off")->isHidden());
    Page.CFG_Select_Option(17);
    EXPECT_EQ(Page.Options_List().Position(), 16);
    Page.CFG_Option_Key('D');
    EXPECT_EQ(Page.Options_List().Current(), 17) << "Down on the last entry";
    Page.CFG_Option_Key('X');
    EXPECT_EQ(Page.Options_List().Current(), 17);
    // The client buttons come with the car and owner entries, the influence buttons with the influence entries.
    EXPECT_FALSE(W("Button_CFG_User_New")->isHidden());
    EXPECT_TRUE(W("Button_CFG_Infl_Clear")->isHidden());
    Page.CFG_Select_Option(13);
    EXPECT_FALSE(W("Button_CFG_Infl_Clear")->isHidden());
    EXPECT_TRUE(W("Button_CFG_User_New")->isHidden());
}

TEST_F(Page_Fixture, LanguageKeepsTheOrderTheControllerChose)
{
    Services.Texts["CFG_Influence_Hint"] = "Influence";
    Services.Texts["PG_Temper_Hint"] = "Vaporizer temperature hint";
    Page.CFG_Options_List_Basic();
    Page.Apply_Language();
    EXPECT_FALSE(Page.Options_List().Extended());
    EXPECT_EQ(W<QLabel>("Label_CFG_13")->text(), "Influence");
    Page.CFG_Options_List_Extended();
    Page.Apply_Language();
    EXPECT_EQ(W<QLabel>("Label_CFG_14")->text(), "Influence 1");
    // The list widens for a long text, which then shows whole.
    Services.Texts["CFG_Influence_Hint"] = "Influence of the sensors on the gas injection time";
    Page.Apply_Language();
    EXPECT_EQ(W<QLabel>("Label_CFG_15")->text(), "Influence of the sensors on the gas injection time 2");
    // A text too long even for the widest list loses its middle but keeps its beginning, its end and its number.
    const QString longer = "Influence of the sensors of pressure, temperature and lambda on the gas injection time";
    Services.Texts["CFG_Influence_Hint"] = longer;
    Page.Apply_Language();
    const QString shown = W<QLabel>("Label_CFG_15")->text();
    EXPECT_TRUE(shown.startsWith(QStringLiteral("Influence")) && shown.contains(QChar(0x2026))
        && shown.endsWith(QStringLiteral("time 2")))
        << shown.toStdString();
    EXPECT_EQ(W("Label_CFG_15")->toolTip(), longer + " 2");
    EXPECT_EQ(W("Label_CFG_PG_Temper")->toolTip(), "Vaporizer temperature hint");
}

TEST_F(Page_Fixture, HoverHighlightsTheRowLabelAndShowsItsHint)
{
    Services.Texts["PG_Temper_Hint"] = "Temper hint";
    Services.Texts["Button_CFG_Save_Hint"] = "Save hint";
    Page.Apply_Language();
    Page.CFG_Select_Option(1);
    QEvent enter(QEvent::Enter);
    QApplication::sendEvent(W("UpDown_CFG_PG_Temper"), &enter);
    EXPECT_EQ(Page.Label_CFG_Help->text(), "Temper hint");
    EXPECT_TRUE(W<QLabel>("Label_CFG_PG_Temper")->autoFillBackground());
    QApplication::sendEvent(W("Button_CFG_Save"), &enter);
    EXPECT_EQ(Page.Label_CFG_Help->text(), "\"S\" - Save hint");
    EXPECT_FALSE(W<QLabel>("Label_CFG_PG_Temper")->autoFillBackground());
}

// ---- fill and marking

TEST_F(Page_Fixture, FillShowsTheConfigurationAndSendsNothing)
{
    Connect();
    Cfg.PG_Pressure = 8;
    Cfg.PG_Temper = 35;
    Cfg.Pressure_1_Bar = 1345;
    Cfg.RPM_Source = "1:3";
    Cfg.Inject_Type = "KEIHIN";
    Cfg.MonoInject = true;
    Cfg.Polarity_Pulse = true;
    Cfg.Liambda_Type = "0,8 - 1,6 V";
    Cfg.Sup_Lambda = 150;
    Cfg.Car_Model = "Sedan";
    Cfg.Car_Comments = QString("one") + QChar(0x1D) + QChar(0x1A) + "two";
    Files.Name = "AB123.cfg";
    Page.Editor().CFG_Show();
    EXPECT_TRUE(Services.Sent.empty());
    EXPECT_TRUE(Services.Sent_Direct.empty());
    EXPECT_TRUE(Services.Pending.empty());
    EXPECT_TRUE(Page.Editor().CFG_Changes_Enabled);
    EXPECT_EQ(Text("Edit_CFG_PG_Pressure"), "0.8");
    EXPECT_EQ(U("UpDown_CFG_PG_Pressure")->Position(), 8);
    EXPECT_EQ(Text("Edit_CFG_PG_Temper"), "35");
    EXPECT_EQ(Text("Edit_CFG_Pressure_1_Bar"), "1.345");
    EXPECT_EQ(W<QComboBox>("ComboBox_CFG_Map_Type")->currentText(), "MAP 4 Bar");
    EXPECT_EQ(W<QComboBox>("ComboBox_CFG_RPM_Source")->currentText(), "1:3");
    EXPECT_EQ(W<QComboBox>("ComboBox_CFG_Inject_Type")->currentText(), "KEIHIN");
    EXPECT_TRUE(W<QRadioButton>("RadioButton_CFG_MonoInjection")->isChecked());
    EXPECT_TRUE(W<QCheckBox>("CheckBox_CFG_Polarity_Plius")->isChecked());
    EXPECT_FALSE(W<QCheckBox>("CheckBox_CFG_Polarity_Minus")->isChecked());
    EXPECT_EQ(Text("Edit_CFG_Support_Lambda"), "0.90"); // 150 / 300 + 0.4
    EXPECT_EQ(Text("Edit_Car_Num"), "AB123");
    EXPECT_EQ(Text("Edit_Car_Model"), "Sedan");
    EXPECT_EQ(W<QPlainTextEdit>("Memo_Car_Comments")->toPlainText(), "one\ntwo");
    // A table type locks its timing editors.
    EXPECT_FALSE(U("UpDown_CFG_Inject_Start")->isEnabled());
    EXPECT_EQ(Cfg.Inject_Duty, 160);
    EXPECT_EQ(Cfg.Inject_Period, 528);
}

TEST_F(Page_Fixture, LambdaSupportShowsVoltsWithTwoDecimals)
{
    struct Case {
        const char* Type;
        int Value;
        bool Power;
        const char* Edit;
        const char* Shown;
    };
    const Case cases[] = {
        { "0,8 - 1,6 V", 250, false, "Edit_CFG_Support_Lambda", "1.23" }, // 250 / 300 + 0.4
        { "0,8 - 1,6 V", 100, false, "Edit_CFG_Support_Lambda", "0.73" },
        { "0,8 - 1,6 V", 500, false, "Edit_CFG_Support_Lambda", "2.07" },
        { "0 - 5 V +", 250, false, "Edit_CFG_Support_Lambda", "2.50" },
        { "0 - 1 V", 225, false, "Edit_CFG_Support_Lambda", "0.45" },
        { "0,8 - 1,6 V", 250, false, "Edit_CFG_Supp_Lambda", "1.23" },
        { "0,8 - 1,6 V", 1400, true, "Edit_CFG_Supp_Lambda", "14.00" }, // the power input is in 1/100 V
    };
    Connect();
    for (const Case& c : cases) {
        Services.Power = c.Power;
        Cfg.Liambda_Type = c.Type;
        Cfg.Sup_Lambda = c.Value;
        Cfg.Supp_Lambda = c.Value;
        Page.Editor().CFG_Show();
        EXPECT_EQ(Text(c.Edit), c.Shown) << c.Type << " " << c.Value << " " << c.Edit;
    }
    // A step shows the same form as the fill.
    Services.Power = false;
    Cfg.Liambda_Type = "0,8 - 1,6 V";
    Cfg.Sup_Lambda = 245;
    Page.Editor().CFG_Show();
    Step("UpDown_CFG_Support_Lambda", true);
    EXPECT_EQ(Cfg.Sup_Lambda, 250);
    EXPECT_EQ(Text("Edit_CFG_Support_Lambda"), "1.23");
}

// In service mode the plain save-map period runs from 10 to 255 in steps of 10; the packed one from 1 to 15.
TEST_F(Page_Fixture, TheSaveMapPeriodEditorsRangeFollowsTheForm)
{
    Services.Service = true;
    for (const bool packed : { false, true }) {
        SCOPED_TRACE(packed);
        Services.Packed = packed;
        Cfg.Period_Save_Map = packed ? 242 : 100;
        Page.Editor().CFG_Show();
        CFG_Up_Down* period = U("UpDown_CFG_Period_Save_Map");
        EXPECT_EQ(period->minimum(), packed ? 1 : 10);
        EXPECT_EQ(period->maximum(), packed ? 15 : 255);
        if (!packed) {
            Set_And_Run("UpDown_CFG_Period_Save_Map", 10);
            Step("UpDown_CFG_Period_Save_Map", false);
            EXPECT_EQ(Cfg.Period_Save_Map, 10);
            EXPECT_EQ(Text("Edit_CFG_Period_Save_Map"), "10");
        }
    }
}

// The pictured switch panel carries the maker's name for the programs shipped under it, an edition's own name else.
TEST_F(Page_Fixture, ThePultNameIsTheMakersOrTheEditions)
{
    auto* label = W<QLabel>("Label_CFG_Pult_Name");
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->text(), "VIRETO");
    Page.Show_Pult_Name(QStringLiteral("GasPro"));
    EXPECT_EQ(label->text(), "GasPro");
    Page.Show_Pult_Name(QStringLiteral("Zendar"));
    EXPECT_EQ(label->text(), "VIRETO");
    Page.Show_Pult_Name(QStringLiteral("viretogas"));
    EXPECT_EQ(label->text(), "viretogas");
}

TEST_F(Page_Fixture, ValuesOffTheirDefaultsAreMarked)
{
    EXPECT_FALSE(Marked("Edit_CFG_PG_Temper"));
    Step("UpDown_CFG_PG_Temper", true);
    EXPECT_EQ(Cfg.PG_Temper, 35);
    EXPECT_TRUE(Marked("Edit_CFG_PG_Temper"));
    EXPECT_EQ(W<QLineEdit>("Edit_CFG_PG_Temper")->palette().color(QPalette::Base), Services.Color_Item(52));
    Step("UpDown_CFG_PG_Temper", false);
    EXPECT_FALSE(Marked("Edit_CFG_PG_Temper"));
    EXPECT_EQ(W<QLineEdit>("Edit_CFG_PG_Temper")->palette().color(QPalette::Base), Services.Window_Color());
    // A flag off its default marks its box; both sensor-check buttons are marked together.
    W<QRadioButton>("RadioButton_CFG_Check_Sensors2")->setChecked(true);
    EXPECT_FALSE(Cfg.Check_Sensors);
    EXPECT_TRUE(Marked("RadioButton_CFG_Check_Sensors1"));
    EXPECT_TRUE(Marked("RadioButton_CFG_Check_Sensors2"));
    // A value whose enabling box is not ticked is not marked.
    Cfg.GP_RPM_Gas = 3000;
    Page.CFG_Mark_Non_Defaults();
    EXPECT_FALSE(Marked("Edit_CFG_GP_RPM_Gas"));
    W<QCheckBox>("CheckBox_CFG_GP_RPM_Temp")->setChecked(true);
    EXPECT_TRUE(Marked("Edit_CFG_GP_RPM_Gas"));
    // After Default every editor shows its normal colour.
    Page.Button_CFG_DefaultClick();
    for (const QString& name : Page.Control_Names())
        EXPECT_FALSE(Page.Control(name)->property("CFG_Marked").toBool()) << name.toStdString();
}

TEST_F(Page_Fixture, MarkingFollowsTheGasTypeAndIsOffWithTheSkin)
{
    Cfg.LPG_on = false;
    Cfg.Infl_CollPress_S0 = 20;
    Cfg.Infl_CollPress_S1 = 0;
    Page.CFG_Mark_Non_Defaults();
    EXPECT_TRUE(Marked("Edit_CFG_Infl_CollPress_S0"));
    EXPECT_FALSE(Marked("Edit_CFG_Infl_CollPress_S1"));
    Services.Skin = true;
    Cfg.PG_Temper = 50;
    Page.CFG_Mark_Non_Defaults();
    EXPECT_FALSE(Marked("Edit_CFG_PG_Temper"));
}

// The marking rule names the page's controls as data: each of them is a control of the page.
TEST_F(Page_Fixture, EveryControlTheMarkingNamesIsOnThePage)
{
    const CFG_Control_States all { [](const QString&) { return true; }, [](const QString&) { return true; } };
    const std::vector<CFG_Control_Mark> marks = CFG_Non_Default_Marks(Cfg, Services.Defaults(), all);
    EXPECT_GT(marks.size(), 60u);
    for (const CFG_Control_Mark& mark : marks)
        EXPECT_NE(Page.Control(mark.Control), nullptr) << mark.Control.toStdString();
}

// ---- change handlers

TEST_F(Page_Fixture, TheScalerButtonNamesTheVirtualScalerAndItsHintFollowsTheFirmware)
{
    Services.Texts.insert(QStringLiteral("Button_CFG_RPM_Scaler"), QStringLiteral("Scaler"));
    Services.Texts.insert(QStringLiteral("Button_CFG_RPM_Scaler_V"), QStringLiteral("Scaler V"));
    Services.Texts.insert(QStringLiteral("RPM_Scaler_Hint"), QStringLiteral("hint"));
    Services.Texts.insert(QStringLiteral("RPM_Scaler_V_Hint"), QStringLiteral("hint V"));
    const struct {
        bool Virtual;
        bool Capable;
        const char* Caption;
        const char* Hint;
    } cases[] = {
        { false, true, "Scaler", "hint" },
        { true, true, "Scaler V", "hint" },
        { false, false, "Scaler V", "hint V" },
        { true, false, "Scaler V", "hint V" },
    };
    for (const auto& c : cases) {
        Services.Missing.clear();
        if (!c.Capable)
            Services.Missing << QStringLiteral("RPM_Sensitivity");
        W<QCheckBox>("CheckBox_CFG_RPM_Virtual")->setChecked(c.Virtual);
        Page.Editor().Member_Changed(QStringLiteral("CheckBox_CFG_RPM_Virtual"));
        ASSERT_EQ(Cfg.RPM_Virtual, c.Virtual);
        auto* scaler = W<QPushButton>("Button_CFG_RPM_Scaler");
        EXPECT_EQ(scaler->text(), QLatin1String(c.Caption)) << c.Virtual << c.Capable;
        EXPECT_EQ(scaler->toolTip(), QLatin1String(c.Hint)) << c.Virtual << c.Capable;
    }
}

// A controller that cannot hold a value (a class-0x35 one: no sensitivity, no filter) leaves its greyed editor
// empty: the number there would be the car file's or another controller's. Without a controller the car file's
// values show.
TEST_F(Page_Fixture, AValueTheControllerCannotHoldShowsNothing)
{
    Cfg.RPM_Sensitiv = 350;
    Cfg.RPM_Filter = 20;
    Page.Editor().CFG_Show();
    const QString sensitivity = Text("Edit_CFG_RPM_Sensitiv");
    const QString filter = Text("Edit_CFG_RPM_Filter");
    ASSERT_FALSE(sensitivity.isEmpty());
    ASSERT_FALSE(filter.isEmpty());
    const struct {
        int Firmware;
        QStringList Missing;
        bool Sensitivity_Shown;
        bool Filter_Shown;
    } cases[] = {
        { 0, { "RPM_Sensitivity", "RPM_Filter" }, true, true },
        { 448, {}, true, true },
        { 448, { "RPM_Sensitivity", "RPM_Filter" }, false, false },
        { 448, { "RPM_Filter" }, true, false },
        { 300, {}, true, true },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Missing.join(QLatin1Char(',')).toStdString() + " " + std::to_string(c.Firmware));
        Services.Firmware = c.Firmware;
        Services.Missing = c.Missing;
        Page.Editor().CFG_Show();
        EXPECT_EQ(Text("Edit_CFG_RPM_Sensitiv"), c.Sensitivity_Shown ? sensitivity : QString());
        EXPECT_EQ(Text("Edit_CFG_RPM_Filter"), c.Filter_Shown ? filter : QString());
    }
}

TEST_F(Page_Fixture, PushRules)
{
    struct Case {
        const char* Name;
        std::vector<std::pair<const char*, int>> Start; // up-down positions run through their members first
        const char* Editor;
        bool Up;
        const char* Key;
        int Value;
        const char* Other_Key;
        int Other_Value;
    };
    const Case cases[] = {
        { "GP pressure onto PG pushes PG up", { { "UpDown_CFG_PG_Pressure", 2 }, { "UpDown_CFG_GP_Pressure", 1 } },
            "UpDown_CFG_GP_Pressure", true, "GP_Pressure", 2, "PG_Pressure", 3 },
        { "PG pressure down pushes GP down", { { "UpDown_CFG_PG_Pressure", 6 }, { "UpDown_CFG_GP_Pressure", 5 } },
            "UpDown_CFG_PG_Pressure", false, "PG_Pressure", 5, "GP_Pressure", 4 },
        { "PG pressure at its minimum", { { "UpDown_CFG_GP_Pressure", 1 }, { "UpDown_CFG_PG_Pressure", 2 } },
            "UpDown_CFG_PG_Pressure", false, "PG_Pressure", 2, "GP_Pressure", 1 },
        { "vaporizer switch-back onto switch-over", { { "UpDown_CFG_PG_Temper", 30 }, { "UpDown_CFG_GP_TempVap", 20 } },
            "UpDown_CFG_GP_TempVap", true, "GP_TempVap", 25, "PG_Temper", 30 },
        { "vaporizer switch-back meets switch-over",
            { { "UpDown_CFG_PG_Temper", 30 }, { "UpDown_CFG_GP_TempVap", 25 } }, "UpDown_CFG_GP_TempVap", true,
            "GP_TempVap", 30, "PG_Temper", 35 },
        { "switch-over down onto switch-back", { { "UpDown_CFG_GP_TempVap", 25 }, { "UpDown_CFG_PG_Temper", 30 } },
            "UpDown_CFG_PG_Temper", false, "PG_Temper", 25, "GP_TempVap", 20 },
        { "switch-over at its maximum", { { "UpDown_CFG_PG_Temper", 110 }, { "UpDown_CFG_GP_TempVap", 105 } },
            "UpDown_CFG_GP_TempVap", true, "GP_TempVap", 110, "PG_Temper", 110 },
        { "petrol RPM down onto gas RPM", { { "UpDown_CFG_GP_RPM_Gas", 4500 }, { "UpDown_CFG_GP_RPM_Petrol", 4600 } },
            "UpDown_CFG_GP_RPM_Petrol", false, "GP_RPM_Petrol", 4500, "GP_RPM_Gas", 4400 },
        { "gas RPM up onto petrol RPM", { { "UpDown_CFG_GP_RPM_Petrol", 5000 }, { "UpDown_CFG_GP_RPM_Gas", 4900 } },
            "UpDown_CFG_GP_RPM_Gas", true, "GP_RPM_Gas", 5000, "GP_RPM_Petrol", 5100 },
        { "save-map from onto to", { { "UpDown_CFG_SaveMap_RPM_To", 2000 }, { "UpDown_CFG_SaveMap_RPM_From", 1900 } },
            "UpDown_CFG_SaveMap_RPM_From", true, "SaveMap_RPM_From", 2000, "SaveMap_RPM_To", 2100 },
        { "save-map to onto from", { { "UpDown_CFG_SaveMap_RPM_From", 1500 }, { "UpDown_CFG_SaveMap_RPM_To", 1600 } },
            "UpDown_CFG_SaveMap_RPM_To", false, "SaveMap_RPM_To", 1500, "SaveMap_RPM_From", 1400 },
    };
    for (const Case& c : cases) {
        Page.Button_CFG_DefaultClick();
        for (const auto& [name, position] : c.Start)
            Set_And_Run(name, position);
        Step(c.Editor, c.Up);
        const auto* d = Find_Member(c.Key);
        const auto* other = Find_Member(c.Other_Key);
        EXPECT_EQ(Member_Int(Cfg, *d), c.Value) << c.Name;
        EXPECT_EQ(Member_Int(Cfg, *other), c.Other_Value) << c.Name;
    }
}

TEST_F(Page_Fixture, ChangesSendTheirCodesOnlyWhileNotFilling)
{
    Connect();
    Step("UpDown_CFG_PG_Time", true);
    Step("UpDown_CFG_Inject_Range", false);
    W<QCheckBox>("CheckBox_CFG_GP_Buzzer")->setChecked(false);
    EXPECT_EQ(Services.Sent, (std::vector<int> { 82, 71, 84 }));
    EXPECT_EQ(Text("Edit_CFG_PG_Time"), "2.1");
    // The RPM source goes out whatever the transmit-now setting, and is not recoloured.
    auto* source = W<QComboBox>("ComboBox_CFG_RPM_Source");
    source->setCurrentText("1:2");
    emit source->textActivated("1:2");
    EXPECT_EQ(Cfg.RPM_Source, "1:2");
    EXPECT_EQ(Services.Sent_Direct, std::vector<int> { 69 });
    // Idle RPM above the switch-over RPM: the idle value steps below it and code 159 goes.
    W<QCheckBox>("CheckBox_CFG_GP_RPM_Petrol_Idle")->setChecked(true);
    Set_And_Run("UpDown_CFG_GP_RPM_Petrol_Idle", 1100);
    Services.Sent.clear();
    Set_And_Run("UpDown_CFG_PG_RPM", 1000);
    EXPECT_EQ(Cfg.GP_RPM_Petrol_Idle, 900);
    EXPECT_EQ(Services.Sent, std::vector<int> { 159 });
}

TEST_F(Page_Fixture, ArrowKeysInAValueEditStepItsUpDown)
{
    Connect();
    Page.CFG_Select_Option(1);
    QKeyEvent up(QEvent::KeyPress, Qt::Key_Up, Qt::NoModifier);
    QApplication::sendEvent(W("Edit_CFG_PG_Delay"), &up);
    EXPECT_EQ(Cfg.PG_Delay, 6);
    EXPECT_EQ(Text("Edit_CFG_PG_Delay"), "6");
    // At its maximum the value stays, and is applied again.
    Set_And_Run("UpDown_CFG_PG_Delay", 60);
    Services.Sent.clear();
    QApplication::sendEvent(W("Edit_CFG_PG_Delay"), &up);
    EXPECT_EQ(Cfg.PG_Delay, 60);
    EXPECT_EQ(Services.Sent, std::vector<int> { 92 });
}

TEST_F(Page_Fixture, CylinderCountSkipsSevenAndFollowsTheFirmware)
{
    struct Case {
        int Start;
        bool Up;
        bool Pass;
        int Result;
    };
    const Case cases[] = {
        { 6, true, false, 8 },
        { 8, false, false, 6 },
        { 4, true, false, 5 },
        { 4, true, true, 6 },
        { 6, true, true, 8 },
        { 8, false, true, 6 },
    };
    for (const Case& c : cases) {
        W<QRadioButton>("RadioButton_CFG_NoSequentInjection")->setChecked(true);
        W<QCheckBox>("CheckBox_CFG_Petrol_Pass_ON")->setChecked(c.Pass);
        Set_And_Run("UpDown_CFG_Inject_Num", c.Start);
        Step("UpDown_CFG_Inject_Num", c.Up);
        EXPECT_EQ(Cfg.Inject_Num, c.Result) << c.Start << (c.Up ? " up" : " down") << (c.Pass ? " pass" : "");
        EXPECT_EQ(Services.Cylinders_Applied.back(), c.Result);
    }
    for (const auto& [firmware, fixed] :
        { std::pair { 399, true }, { 150, true }, { 550, true }, { 400, false }, { 600, false }, { 0, false } }) {
        Services.Firmware = firmware;
        Cfg.Inject_Num = 8;
        Page.Editor().CFG_Show();
        EXPECT_EQ(Cfg.Inject_Num, fixed ? 4 : 8) << firmware;
        EXPECT_EQ(U("UpDown_CFG_Inject_Num")->isEnabled(), !fixed) << firmware;
    }
}

TEST_F(Page_Fixture, MonoInjectionUnticksItsOptionsEachWithItsOwnCode)
{
    // The two injection modes exclude each other and the map correction: MAZDA first, then the correction.
    for (const char* name : { "CheckBox_CFG_Save_Map", "CheckBox_CFG_Petrol_Filter_ON", "CheckBox_CFG_MAZDA_ON_Inject",
             "CheckBox_CFG_Auto_Corr_Map" })
        W<QCheckBox>(name)->setChecked(true);
    Connect();
    W<QRadioButton>("RadioButton_CFG_MonoInjection")->setChecked(true);
    EXPECT_TRUE(Cfg.MonoInject);
    EXPECT_FALSE(Cfg.NoSequentInject);
    EXPECT_TRUE(Page.Editor().CFG_Inject_Mode_Changed);
    for (bool* flag : { &Cfg.Save_Map, &Cfg.Auto_Corr_MAP, &Cfg.Petrol_Filter_ON, &Cfg.Petrol_Pass_ON,
             &Cfg.MAZDA_ON_Inject, &Cfg.LANOS_ON_Inject })
        EXPECT_FALSE(*flag);
    std::vector<int> sent = Services.Sent;
    std::sort(sent.begin(), sent.end());
    EXPECT_EQ(sent, (std::vector<int> { 82, 82, 92, 92, 159 }));
    EXPECT_FALSE(W("CheckBox_CFG_Save_Map")->isEnabled());
    EXPECT_FALSE(W("CheckBox_CFG_Petrol_Filter_ON")->isEnabled());
    // Back to sequential: the filter option is available and ticked again.
    W<QRadioButton>("RadioButton_CFG_SequentInjection")->setChecked(true);
    EXPECT_TRUE(W("CheckBox_CFG_Petrol_Filter_ON")->isEnabled());
    EXPECT_TRUE(Cfg.Petrol_Filter_ON);
    EXPECT_FALSE(W("CheckBox_CFG_Petrol_Pass_ON")->isEnabled());
}

TEST_F(Page_Fixture, OnePolarityBoxStaysTicked)
{
    Connect();
    auto* plus = W<QCheckBox>("CheckBox_CFG_Polarity_Plius");
    auto* minus = W<QCheckBox>("CheckBox_CFG_Polarity_Minus");
    plus->setChecked(true);
    EXPECT_TRUE(Cfg.Polarity_Pulse);
    EXPECT_FALSE(minus->isChecked());
    plus->setChecked(false);
    EXPECT_TRUE(plus->isChecked());
    EXPECT_TRUE(Cfg.Polarity_Pulse);
    QTest::mouseClick(W("Image_CFG_Polarity"), Qt::LeftButton);
    EXPECT_TRUE(minus->isChecked());
    EXPECT_FALSE(Cfg.Polarity_Pulse);
}

// A table type chosen while the whole page is disabled (automatic calibration running) leaves the automatic
// injector time's caption as available as its box: both come back with the page.
TEST_F(Page_Fixture, TheAutomaticTimeCaptionFollowsItsBoxWhileThePageIsDisabled)
{
    Connect();
    Page.setEnabled(false);
    Cfg.Inject_Type = QStringLiteral("VALTEK 3 Om");
    Page.Editor().CFG_Apply_Injector_Type();
    Page.setEnabled(true);
    EXPECT_TRUE(W("CheckBox_CFG_Inject_Auto")->isEnabled());
    EXPECT_TRUE(W("Label_CFG_Inject_Auto")->isEnabled());
}

TEST_F(Page_Fixture, InjectorTypeLocksOrFreesTheTiming)
{
    Connect();
    auto* type = W<QComboBox>("ComboBox_CFG_Inject_Type");
    auto choose = [&](const QString& text) {
        type->setCurrentText(text);
        emit type->textActivated(text);
    };
    choose("KEIHIN");
    ASSERT_EQ(Services.Messages.size(), 1u);
    EXPECT_EQ(Services.Messages[0].second, "Error_MSG_Run_ACB");
    choose("VALTEK 3 Om");
    EXPECT_EQ(Cfg.Inject_Start, 0);
    EXPECT_EQ(Cfg.Inject_Duty, 0);
    EXPECT_EQ(Cfg.Inject_Period, 0);
    EXPECT_FALSE(U("UpDown_CFG_Inject_PWM_Freq")->isEnabled());
    // While the page is filled from a file the change shows no message.
    Page.Editor().CFG_Changes_Enabled = false;
    choose("KEIHIN");
    EXPECT_EQ(Services.Messages.size(), 2u);
    choose("ANOTHER");
    EXPECT_TRUE(U("UpDown_CFG_Inject_PWM_Freq")->isEnabled());
    EXPECT_EQ(Cfg.Inject_Start, 5000);
    EXPECT_EQ(Cfg.Inject_Duty, 560);
    EXPECT_EQ(Cfg.Inject_Period, 1120);
    EXPECT_FALSE(Cfg.Inject_Auto);
    EXPECT_FALSE(W("CheckBox_CFG_Inject_Auto")->isEnabled());
    EXPECT_EQ(Text("Edit_CFG_Inject_PWM_Freq"), "14.29"); // 16000 / 1120 from firmware 4.00
    // The frequency changes the period and keeps the duty cycle.
    Step("UpDown_CFG_Inject_PWM_Freq", false);
    EXPECT_EQ(Cfg.Inject_Period, 1110);
    EXPECT_EQ(Cfg.Inject_Duty, 555); // 50 % of 1110
    EXPECT_EQ(std::count(Services.Sent.begin(), Services.Sent.end(), 70), 4);
    EXPECT_EQ(Services.Sent.back(), 73);
    // A text that is no type keeps the stored type.
    type->setEditable(true);
    choose("NO SUCH INJECTOR");
    EXPECT_EQ(Cfg.Inject_Type, "ANOTHER");
    EXPECT_EQ(type->currentText(), "ANOTHER");
}

TEST_F(Page_Fixture, MapTypeChoosesTheOneBarValue)
{
    auto* combo = W<QComboBox>("ComboBox_CFG_Map_Type");
    Set_And_Run("UpDown_CFG_Pressure_1_Bar", 2000);
    EXPECT_EQ(combo->currentText(), "ANOTHER");
    combo->setCurrentText("DO NOT USE");
    emit combo->textActivated("DO NOT USE");
    EXPECT_EQ(Cfg.Pressure_1_Bar, 2000);
    combo->setCurrentText("MAP 4 Bar");
    emit combo->textActivated("MAP 4 Bar");
    EXPECT_EQ(Cfg.Pressure_1_Bar, 1315);
    EXPECT_EQ(Text("Edit_CFG_Pressure_1_Bar"), "1.315");
    EXPECT_EQ(CFG_MAP_Type_Name(1345), "MAP 4 Bar");
    EXPECT_EQ(CFG_MAP_Type_Name(1346), "ANOTHER");
    EXPECT_EQ(CFG_MAP_Type_Name(1705), "DO NOT USE");
    EXPECT_EQ(CFG_MAP_Type_Name(1765), "DO NOT USE");
}

TEST_F(Page_Fixture, GasTypeSetsTheInfluencesOnlyWhileChangesAreOn)
{
    Connect();
    W<QRadioButton>("RadioButton_CFG_CNG")->setChecked(true);
    EXPECT_FALSE(Cfg.LPG_on);
    EXPECT_EQ(Cfg.Infl_CollPress_S2, 0);
    EXPECT_EQ(Cfg.Infl_TempGas_S, 20);
    EXPECT_EQ(Cfg.Infl_TempGas_B, 20);
    EXPECT_TRUE(W("CheckBox_CFG_CNG_Variator")->isEnabled());
    EXPECT_NE(std::find(Services.Sent.begin(), Services.Sent.end(), 92), Services.Sent.end());
    W<QRadioButton>("RadioButton_CFG_LPG")->setChecked(true);
    EXPECT_TRUE(Cfg.LPG_on);
    EXPECT_EQ(Cfg.Infl_CollPress_B3, 20);
    EXPECT_EQ(Cfg.Infl_TempGas_S, 10);
    EXPECT_EQ(Cfg.Infl_TempGas_B, 5);
    // While the page is filled the handler only recolours.
    Page.Editor().CFG_Changes_Enabled = false;
    W<QRadioButton>("RadioButton_CFG_CNG")->setChecked(true);
    EXPECT_TRUE(Cfg.LPG_on);
}

TEST_F(Page_Fixture, UnknownLevelTypeChangesNothing)
{
    const Configuration_Class before = Cfg;
    Page.Editor().CFG_Apply_Level_Type("NO SUCH SENSOR");
    EXPECT_EQ(Cfg.Level_Type, before.Level_Type);
    EXPECT_EQ(Cfg.Level1, before.Level1);
    EXPECT_EQ(W<QComboBox>("ComboBox_CFG_Level_Type")->currentText(), before.Level_Type);
    Page.Editor().CFG_Apply_Level_Type("SOFTWARE");
    EXPECT_EQ(Cfg.Level_Type, "SOFTWARE");
    EXPECT_FALSE(W("Panel_CFG_Gas_Level_Soft")->isHidden());
    EXPECT_TRUE(W("Panel_CFG_Gas_Level_Switch")->isHidden());
    EXPECT_FALSE(W("TrackBar_CFG_Level1")->isEnabled());
}

// ---- car data, Save, Load, Transmit

TEST_F(Page_Fixture, CarNumberNamesTheFileAndEnablesTheFields)
{
    auto* number = W<QLineEdit>("Edit_Car_Num");
    number->setText("");
    emit number->textEdited("");
    EXPECT_FALSE(W("Edit_Car_Model")->isEnabled());
    EXPECT_TRUE(Page.Label_Car_File->isHidden());
    number->setText("ABCDEFGHI");
    emit number->textEdited("ABCDEFGHI");
    EXPECT_EQ(number->text(), "ABCDEFGH");
    EXPECT_EQ(Files.Name, "ABCDEFGH.cfg");
    EXPECT_TRUE(W("Edit_Car_Model")->isEnabled());
    auto* model = W<QLineEdit>("Edit_Car_Model");
    model->setText("Wagon");
    emit model->textEdited("Wagon");
    EXPECT_EQ(Cfg.Car_Model, "Wagon");
}

TEST_F(Page_Fixture, CarFileLabelHasThreeStates)
{
    Services.Texts["Error_NewWrite"] = "File : new";
    auto* number = W<QLineEdit>("Edit_Car_Num");
    number->setText("AB123");
    emit number->textEdited("AB123");
    EXPECT_FALSE(Page.Label_Car_File->isHidden());
    EXPECT_EQ(Page.Label_Car_File->text(), "File : new");
    EXPECT_EQ(Page.Label_Car_File->palette().color(QPalette::WindowText), QColor(Qt::blue));
    Files.Existing.insert("AB123.cfg");
    Page.Client().CFG_Show_Car_File_State();
    EXPECT_EQ(Page.Label_Car_File->text(), "Error_ExistWrite");
    EXPECT_EQ(Page.Label_Car_File->palette().color(QPalette::WindowText), QColor(Qt::red));
    Files.Controller = "ab123";
    Page.Client().CFG_Show_Car_File_State();
    EXPECT_EQ(Page.Label_Car_File->text(), "Error_CurrentWrite");
    EXPECT_EQ(Page.Label_Car_File->palette().color(QPalette::WindowText), QColor(0, 0x80, 0));
}

TEST_F(Page_Fixture, SaveWhileConnectedWaitsForTheLink)
{
    Files.Name = "AB123.cfg";
    Services.Dialog_Answer = "/cars/XY777.cfg";
    Connect();
    Page.Client().Button_CFG_SaveClick();
    EXPECT_EQ(Services.Dialog_Name, "AB123.cfg");
    EXPECT_EQ(Files.Name, "XY777.cfg");
    EXPECT_EQ(Text("Edit_Car_Num"), "XY777");
    EXPECT_EQ(Services.Pending, std::vector<int> { 10 });
    EXPECT_EQ(Files.Saves, 0);
    // The link runs pending code 10 after its next reply.
    Page.Client().CFG_Save_File();
    EXPECT_EQ(Files.Saves, 1);
}

TEST_F(Page_Fixture, SaveAndLoadWithoutALink)
{
    Files.Name = "AB123.cfg";
    Services.Dialog_Answer = "/cars/AB123.cfg";
    Page.Client().Button_CFG_SaveClick();
    EXPECT_EQ(Files.Saves, 1);
    EXPECT_TRUE(Services.Pending.empty());
    // A cancelled dialog writes nothing, also with a car file chosen.
    Services.Dialog_Answer.clear();
    Page.Client().Button_CFG_SaveClick();
    Page.Client().Button_CFG_LoadClick();
    EXPECT_EQ(Files.Saves, 1);
    EXPECT_EQ(Files.Loads, 0);
    // Without dialogs the current file is used; with none chosen the fitter is told.
    Services.Dialogs = false;
    Page.Client().Button_CFG_LoadClick();
    EXPECT_EQ(Files.Loads, 1);
    EXPECT_EQ(Files.Load_Path, "/cars/AB123.cfg");
    Files.Name = "Default";
    Page.Client().Button_CFG_SaveClick();
    Page.Client().Button_CFG_LoadClick();
    EXPECT_EQ(Files.Saves, 1);
    EXPECT_EQ(Files.Loads, 1);
    ASSERT_EQ(Services.Messages.size(), 2u);
    EXPECT_EQ(Services.Messages[0], (std::pair<int, QString> { 7, "Error_CFG_file_not_select" }));
}

TEST_F(Page_Fixture, LoadWhileConnectedWaitsForTheLinkThenShows)
{
    Files.Name = "AB123.cfg";
    Services.Dialog_Answer = "/cars/History/AB123/2024.03/07_14.05.cfg";
    Connect();
    Page.Client().Button_CFG_LoadClick();
    EXPECT_EQ(Files.Load_Path, "/cars/History/AB123/2024.03/07_14.05.cfg");
    EXPECT_EQ(Services.Pending, std::vector<int> { 9 });
    EXPECT_EQ(Files.Loads, 0);
    Cfg.PG_Temper = 45;
    Page.Client().CFG_Load_File();
    EXPECT_EQ(Files.Loads, 1);
    EXPECT_EQ(Text("Edit_CFG_PG_Temper"), "45");
}

TEST_F(Page_Fixture, TransmitStampsAndWritesTheCarName)
{
    Page.Button_CFG_TransmittClick();
    EXPECT_TRUE(Services.Pending.empty()) << "nothing without a controller";
    Connect();
    Files.Name = "AB123.cfg";
    Page.Button_CFG_TransmittClick();
    EXPECT_EQ(Services.Pending, std::vector<int> { 2 });
    EXPECT_TRUE(Services.Name_Leads.empty());
    EXPECT_EQ(Files.Stamps, 1);
    Services.Pending.clear();
    // Writing the name writes the configuration with it: one request, not the configuration twice. (When a name is
    // due is the car file's rule, tested with it.)
    Services.Name_Due = true;
    Page.Button_CFG_TransmittClick();
    EXPECT_EQ(Services.Pending, (std::vector<int> { 17 }));
    EXPECT_EQ(Services.Name_Leads, std::vector<int> { 2 }) << "the name's write goes on with the configuration";
    Services.Pending.clear();
    Page.Button_CFG_ReceivClick();
    EXPECT_EQ(Services.Pending, std::vector<int> { 3 });
}

TEST_F(Page_Fixture, ANameTypedWithoutExtensionBecomesACarFile)
{
    Files.Name = "AB123.cfg";
    const struct {
        const char* Answer;
        const char* Name;
    } cases[]
        = { { "/cars/XY777", "XY777.cfg" }, { "/cars/XY777.cfg", "XY777.cfg" }, { "/cars/notes.txt", "notes.txt" } };
    for (const auto& c : cases) {
        Services.Dialog_Answer = c.Answer;
        Page.Client().Button_CFG_SaveClick();
        EXPECT_EQ(Files.Name, c.Name) << c.Answer;
        EXPECT_EQ(Files.Folder, "/cars");
    }
}

TEST_F(Page_Fixture, AFileChosenInTheLoadDialogBecomesTheCurrentFile)
{
    Files.Name = "AB123.cfg";
    Services.Dialog_Answer = "/other/KR555.cfg";
    Page.Client().Button_CFG_LoadClick();
    EXPECT_EQ(Files.Load_Path, "/other/KR555.cfg");
    // Set as the current file, which stores it in the settings file while Save_Dir is on.
    EXPECT_EQ(Files.Current_Set, 1);
    EXPECT_EQ(Files.Loads, 1);
}

TEST_F(Page_Fixture, OverwriteQuestion)
{
    Files.Name = "AB123.cfg";
    Services.Texts["Error_OverWrite"] = "exists. Overwrite?";
    struct Case {
        bool Yes;
        const char* Dialog;
        bool Result;
        const char* Name;
        bool Dialog_Opened;
    };
    const Case cases[] = {
        { true, "/cars/ZZ.cfg", true, "AB123.cfg", false }, // Yes keeps the file, no dialog
        { false, "", false, "AB123.cfg", true }, // No, then the dialog cancelled
        { false, "/cars/NEW1", true, "NEW1.cfg", true }, // No, then a file typed without extension
    };
    for (const Case& c : cases) {
        Files.Name = "AB123.cfg";
        Services.Questions.clear();
        Services.Dialog_Name.clear();
        Services.Answer_Yes = c.Yes;
        Services.Dialog_Answer = c.Dialog;
        EXPECT_EQ(Page.Client().CFG_Ask_Save_File(), c.Result) << c.Dialog;
        ASSERT_EQ(Services.Questions.size(), 1);
        EXPECT_EQ(Services.Questions[0], "/cars/AB123.cfg exists. Overwrite?");
        EXPECT_EQ(Files.Name, c.Name);
        EXPECT_EQ(Services.Dialog_Name == "AB123.cfg", c.Dialog_Opened);
    }
    // The chosen file is the car number.
    EXPECT_EQ(Text("Edit_Car_Num"), "NEW1");
    EXPECT_EQ(Files.Saves, 0) << "the question itself writes nothing";
}

TEST_F(Page_Fixture, DefaultResetsTheIdentityOnlyWithoutAController)
{
    Page.Button_CFG_DefaultClick();
    EXPECT_EQ(Services.Identity_Defaults, 1);
    EXPECT_EQ(Services.Lambda_Defaults, 1);
    Connect();
    Page.Button_CFG_DefaultClick();
    EXPECT_EQ(Services.Identity_Defaults, 1);
    EXPECT_EQ(Services.Lambda_Defaults, 2);
}

TEST_F(Page_Fixture, SensitivityStepsGrowWithTheValue)
{
    // Steps of 1 between 5 and 10, of 10 up to 300 and of 50 above.
    auto* u = U("UpDown_CFG_RPM_Sensitiv");
    u->Set_Increment(1);
    Set_And_Run("UpDown_CFG_RPM_Sensitiv", 9);
    std::vector<int> seen;
    for (int i = 0; i < 4; ++i) {
        u->Step(true);
        seen.push_back(Cfg.RPM_Sensitiv);
    }
    EXPECT_EQ(seen, (std::vector<int> { 10, 20, 30, 40 }));
    Set_And_Run("UpDown_CFG_RPM_Sensitiv", 290);
    u->Step(true);
    u->Step(true);
    EXPECT_EQ(Cfg.RPM_Sensitiv, 350);
    u->Step(false);
    EXPECT_EQ(Cfg.RPM_Sensitiv, 300);
    u->Step(false);
    EXPECT_EQ(Cfg.RPM_Sensitiv, 290);
    EXPECT_EQ(Text("Edit_CFG_RPM_Sensitiv"), "2.9");
}

TEST_F(Page_Fixture, LinkedOptions)
{
    Connect();
    // Automatic map correction brings map saving with it.
    W<QCheckBox>("CheckBox_CFG_Save_Map")->setChecked(false);
    W<QCheckBox>("CheckBox_CFG_Auto_Corr_Map")->setChecked(true);
    EXPECT_TRUE(Cfg.Save_Map);
    // Sensors off lock the editors that read them.
    W<QCheckBox>("CheckBox_CFG_Sensor_OFF")->setChecked(true);
    EXPECT_FALSE(W("UpDown_CFG_PG_Temper")->isEnabled());
    EXPECT_FALSE(W("UpDown_CFG_PG_Pressure")->isEnabled());
    W<QCheckBox>("CheckBox_CFG_Sensor_OFF")->setChecked(false);
    EXPECT_TRUE(W("UpDown_CFG_PG_Temper")->isEnabled());
    // The variator takes the switch-over delay to 0, without it 2.0 s.
    W<QRadioButton>("RadioButton_CFG_CNG")->setChecked(true);
    W<QCheckBox>("CheckBox_CFG_CNG_Variator")->setChecked(true);
    EXPECT_EQ(Cfg.PG_Time, 0);
    EXPECT_EQ(Text("Edit_CFG_PG_Time"), "0");
    W<QCheckBox>("CheckBox_CFG_CNG_Variator")->setChecked(false);
    EXPECT_EQ(Cfg.PG_Time, 20);
    // The temporary switching box unlocks its RPM editors.
    W<QCheckBox>("CheckBox_CFG_GP_RPM_Temp")->setChecked(true);
    EXPECT_TRUE(W("UpDown_CFG_GP_RPM_Gas")->isEnabled());
    EXPECT_EQ(Services.Sent.back(), 92);
}

// ---- extended parameters

TEST_F(Page_Fixture, MazdaAndLanosExcludeEachOtherAndTheMapCorrection)
{
    W<QCheckBox>("CheckBox_CFG_Auto_Corr_Map")->setChecked(true);
    W<QCheckBox>("CheckBox_CFG_LANOS_ON_Inject")->setChecked(true);
    EXPECT_FALSE(Cfg.Auto_Corr_MAP);
    W<QCheckBox>("CheckBox_CFG_Auto_Corr_Map")->setChecked(true);
    Connect();
    W<QCheckBox>("CheckBox_CFG_MAZDA_ON_Inject")->setChecked(true);
    EXPECT_TRUE(Cfg.MAZDA_ON_Inject);
    EXPECT_FALSE(Cfg.LANOS_ON_Inject);
    EXPECT_FALSE(Cfg.Auto_Corr_MAP);
    EXPECT_FALSE(W("CheckBox_CFG_Auto_Corr_Map")->isEnabled());
    for (const char* name :
        { "Label_CFG_MAZDA_Factor_Inject", "Edit_CFG_MAZDA_Factor_Inject", "UpDown_CFG_MAZDA_Factor_Inject" })
        EXPECT_TRUE(W(name)->isEnabled()) << name;
    std::vector<int> sent = Services.Sent;
    std::sort(sent.begin(), sent.end());
    EXPECT_EQ(sent, (std::vector<int> { 84, 92, 159 })); // LANOS off, correction off, MAZDA on
    // Off again: the correction comes back, the shared factor goes.
    W<QCheckBox>("CheckBox_CFG_MAZDA_ON_Inject")->setChecked(false);
    EXPECT_TRUE(W("CheckBox_CFG_Auto_Corr_Map")->isEnabled());
    EXPECT_FALSE(W("UpDown_CFG_MAZDA_Factor_Inject")->isEnabled());
}

TEST_F(Page_Fixture, IdleSpeedPushesTheSwitchOverSpeed)
{
    Set_And_Run("UpDown_CFG_PG_RPM", 1000);
    W<QCheckBox>("CheckBox_CFG_GP_RPM_Petrol_Idle")->setChecked(true);
    Set_And_Run("UpDown_CFG_GP_RPM_Petrol_Idle", 900);
    Connect();
    Set_And_Run("UpDown_CFG_GP_RPM_Petrol_Idle", 1100);
    EXPECT_EQ(U("UpDown_CFG_PG_RPM")->Position(), 1200);
    EXPECT_EQ(Cfg.PG_RPM, 1200);
    EXPECT_EQ(Cfg.GP_RPM_Petrol_Idle, 1100);
    EXPECT_EQ(Text("Edit_CFG_PG_RPM"), "1200");
    EXPECT_EQ(Services.Sent, std::vector<int> { 159 });
    // Without the idle option the idle speed pushes nothing and the switch-over code goes.
    W<QCheckBox>("CheckBox_CFG_GP_RPM_Petrol_Idle")->setChecked(false);
    EXPECT_FALSE(W("UpDown_CFG_GP_RPM_Petrol_Idle")->isEnabled());
    Services.Sent.clear();
    Set_And_Run("UpDown_CFG_GP_RPM_Petrol_Idle", 1400);
    EXPECT_EQ(Cfg.PG_RPM, 1200);
    EXPECT_EQ(Services.Sent, std::vector<int> { 67 });
}

TEST_F(Page_Fixture, CodesSentOnlyWhileTheirControlIsEnabled)
{
    struct Case {
        const char* Gate;
        const char* Editor;
        const char* Key;
        int Code;
    };
    const Case cases[] = {
        { "CheckBox_CFG_MAZDA_ON_Inject", "UpDown_CFG_MAZDA_Factor_Inject", "MAZDA_Factor_Inject", 164 },
        { "CheckBox_CFG_MAZDA_ON_Inject", "UpDown_CFG_GAS_Accident_Count", "GAS_Accident_Count", 164 },
        { "CheckBox_CFG_GP_Cut_Off_Mode_Time", "UpDown_CFG_GP_Cut_Off_Mode_Time", "GP_Cut_Off_Mode_Time", 167 },
        { "CheckBox_CFG_Petrol_Filter_ON", "UpDown_CFG_Petrol_Filter_Factor", "Petrol_Filter_Factor", 167 },
    };
    Connect();
    for (const Case& c : cases) {
        for (bool enabled : { true, false }) {
            W(c.Gate)->setEnabled(enabled);
            Services.Sent.clear();
            Set_And_Run(c.Editor, 60);
            EXPECT_EQ(Member_Int(Cfg, *Find_Member(c.Key)), 60) << c.Editor;
            EXPECT_EQ(Services.Sent, enabled ? std::vector<int> { c.Code } : std::vector<int> {}) << c.Editor;
        }
        W(c.Gate)->setEnabled(true);
    }
}

TEST_F(Page_Fixture, ArrowKeyAtTheTopOfTheCorrectionFactorSendsItAgain)
{
    W<QCheckBox>("CheckBox_CFG_Inject_Corr")->setChecked(true);
    Set_And_Run("UpDown_CFG_Inject_Corr_Factor", 199);
    Connect();
    QKeyEvent up(QEvent::KeyPress, Qt::Key_Up, Qt::NoModifier);
    QApplication::sendEvent(W("Edit_CFG_Inject_Corr_Factor"), &up);
    EXPECT_EQ(Cfg.Inject_Corr_Factor, 199);
    EXPECT_EQ(Services.Sent, std::vector<int> { 163 });
}

TEST_F(Page_Fixture, BlowOffPressuresAndPeriod)
{
    W<QCheckBox>("CheckBox_CFG_BO_On")->setChecked(true);
    Set_And_Run("UpDown_CFG_BO_Press_Low", 20);
    Set_And_Run("UpDown_CFG_BO_Press_High", 21);
    Connect();
    Step("UpDown_CFG_BO_Press_High", false);
    EXPECT_EQ(Cfg.Blow_Off_Press_High, 20);
    EXPECT_EQ(Cfg.Blow_Off_Press_Low, 19);
    EXPECT_EQ(Text("Edit_CFG_BO_Press_Low"), "1.9");
    EXPECT_EQ(Services.Sent, std::vector<int> { 170 });
    // Impulse 10.0 ms with four cylinders: the period starts at 10 + 8, rounded up to 20, and steps by 4.
    Cfg.Inject_Num = 4;
    Cfg.Blow_Off_Gas_Period = 12;
    Page.Editor().CFG_Show();
    EXPECT_EQ(Text("Edit_CFG_BO_Gas_Period"), "12"); // the fill shows what is stored
    Services.Sent.clear();
    Set_And_Run("UpDown_CFG_BO_Gas_Pulse", 100);
    EXPECT_EQ(Cfg.Blow_Off_Gas_Period, 20);
    EXPECT_EQ(Text("Edit_CFG_BO_Gas_Period"), "20");
    EXPECT_EQ(U("UpDown_CFG_BO_Gas_Period")->Increment(), 4);
    EXPECT_EQ(Services.Sent, std::vector<int> { 170 });
}

// A stored speed of 0 (a file's or a controller's) gives a mileage of 0, which says nothing of the interval: a speed
// step keeps the hours and the mileage follows them; from a real speed the hours follow the mileage again.
TEST_F(Page_Fixture, ASpeedStepFromZeroKeepsTheServiceHours)
{
    Page.CFG_Select_Option(16);
    Cfg.Service_Time = 100;
    Cfg.Service_Time_Speed = 0;
    Page.Editor().CFG_Show();
    Step("UpDown_CFG_ST_Speed", true);
    const int speed = U("UpDown_CFG_ST_Speed")->Position();
    ASSERT_GE(speed, 5);
    EXPECT_EQ(Cfg.Service_Time_Speed, speed);
    EXPECT_EQ(Cfg.Service_Time, 100);
    EXPECT_EQ(Text("Edit_CFG_ST_Set"), "100");
    EXPECT_EQ(U("UpDown_CFG_ST_Mileage")->Position(), 100 * speed);
    EXPECT_EQ(Text("Edit_CFG_ST_Mileage"), QString::number(100 * speed));
    Step("UpDown_CFG_ST_Speed", true);
    EXPECT_EQ(Cfg.Service_Time, 100 * speed / (speed + 1));
}

TEST_F(Page_Fixture, ServiceTimer)
{
    Page.CFG_Select_Option(16);
    Set_And_Run("UpDown_CFG_ST_Speed", 25);
    Set_And_Run("UpDown_CFG_ST_Mileage", 10000);
    EXPECT_EQ(Cfg.Service_Time, 400);
    EXPECT_EQ(Cfg.Service_Time_Speed, 25);
    EXPECT_EQ(Text("Edit_CFG_ST_Set"), "400");
    // The interval in hours gives the mileage back.
    Set_And_Run("UpDown_CFG_ST_Set", 200);
    EXPECT_EQ(U("UpDown_CFG_ST_Mileage")->Position(), 5000);

    Connect();
    Page.Editor().Button_CFG_ST_SetClick();
    EXPECT_EQ(Cfg.Service_Time_Cnt, 200 * 60);
    EXPECT_EQ(Services.Pending, std::vector<int> { 29 });
    EXPECT_EQ(Services.Ring_Removed, (QStringList { "ST_Message_Din_Indic", "ST_Message_Block_Indic" }));
    W<QCheckBox>("CheckBox_CFG_ST_Block_Gas")->setChecked(true);
    Page.Editor().Button_CFG_ST_ClrClick();
    EXPECT_EQ(Cfg.Service_Time, 0);
    EXPECT_EQ(Cfg.Service_Time_Cnt, 0);
    EXPECT_FALSE(Cfg.Service_Time_Block);
    EXPECT_FALSE(W<QCheckBox>("CheckBox_CFG_ST_Block_Gas")->isChecked());
    Page.Editor().Button_CFG_ST_RefreshClick();
    EXPECT_EQ(Services.Pending, (std::vector<int> { 29, 29, 30 }));
    EXPECT_TRUE(Services.Sent.empty()); // the timer goes by its own requests

    // Time used up with the block option: the block message joins the ring.
    Cfg.Service_Time = 100;
    Cfg.Service_Time_Cnt = 0;
    W<QCheckBox>("CheckBox_CFG_ST_Block_Gas")->setChecked(true);
    ASSERT_FALSE(Services.Ring.empty());
    EXPECT_EQ(Services.Ring.back(), (std::pair<int, QString> { 63, "ST_Message_Block_Indic" }));
}

TEST_F(Page_Fixture, GasAccidentCounter)
{
    W<QCheckBox>("CheckBox_CFG_PG_GAS_Accident")->setChecked(false);
    EXPECT_FALSE(W("UpDown_CFG_GAS_Accident_Count")->isEnabled());
    W<QCheckBox>("CheckBox_CFG_PG_GAS_Accident")->setChecked(true);
    EXPECT_TRUE(W("UpDown_CFG_GAS_Accident_Count")->isEnabled());
    W("Label_CFG_GAS_Accident_Current")->setEnabled(false); // a controller without the counter
    W<QCheckBox>("CheckBox_CFG_PG_GAS_Accident")->setChecked(false);
    W<QCheckBox>("CheckBox_CFG_PG_GAS_Accident")->setChecked(true);
    EXPECT_FALSE(W("UpDown_CFG_GAS_Accident_Count")->isEnabled());

    // Its Clear asks the controller only while one is connected.
    W<QLineEdit>("Edit_CFG_GAS_Accident_Current")->setText("3");
    Page.Editor().Button_CFG_GAS_Accident_CurrentClick();
    EXPECT_TRUE(Services.Pending.empty());
    EXPECT_EQ(Text("Edit_CFG_GAS_Accident_Current"), "3");
    Connect();
    Page.Editor().Button_CFG_GAS_Accident_CurrentClick();
    EXPECT_EQ(Text("Edit_CFG_GAS_Accident_Current"), "0");
    EXPECT_EQ(Services.Special_Bits, std::vector<int> { 1 });
    EXPECT_EQ(Services.Pending, std::vector<int> { 28 });
}

TEST_F(Page_Fixture, YellowWireFunctions)
{
    auto* combo = W<QComboBox>("ComboBox_CFG_PG_Yellow_Wire");
    Connect();
    const struct {
        int Mode;
        bool Petrol_Valve;
        bool Timing_Shown;
    } cases[] = { { 2, true, false }, { 4, false, true }, { 1, false, false } };
    for (const auto& c : cases) {
        Services.Sent.clear();
        combo->setCurrentIndex(combo->findData(c.Mode));
        emit combo->textActivated(combo->currentText());
        EXPECT_EQ(Cfg.PG_Yellow_Wire, c.Mode);
        EXPECT_EQ(Cfg.PG_Petrol_Valve, c.Petrol_Valve) << c.Mode;
        EXPECT_EQ(!W("UpDown_CFG_PG_YW_Delay")->isHidden(), c.Timing_Shown) << c.Mode;
        EXPECT_EQ(Services.Sent, std::vector<int> { 159 });
    }
    // On screen, the group grows and shrinks with the timing rows where it stands: the choice box stays under the
    // mouse, and the rows shown lie inside the group.
    Page.show();
    Page.CFG_Select_Option(1);
    QWidget* group = W("GroupBox_CFG_SwitchPG");
    ASSERT_TRUE(group->isVisible());
    const QPoint corner = group->pos();
    const QPoint box = combo->mapTo(&Page, QPoint());
    for (const int mode : { 4, 2, 4 }) {
        combo->setCurrentIndex(combo->findData(mode));
        emit combo->textActivated(combo->currentText());
        EXPECT_EQ(group->pos(), corner) << mode;
        EXPECT_EQ(combo->mapTo(&Page, QPoint()), box) << mode;
        QWidget* delay = W("Edit_CFG_PG_YW_Delay");
        if (mode == 4) {
            ASSERT_TRUE(delay->isVisible());
            EXPECT_TRUE(group->rect().contains(QRect(delay->mapTo(group, QPoint()), delay->size()))) << mode;
            EXPECT_GE(delay->height(), delay->minimumSizeHint().height()) << mode;
        }
    }
    // A function the list does not know is shown as an error, not as another function.
    Cfg.PG_Yellow_Wire = 3;
    Page.Editor().CFG_Show();
    EXPECT_EQ(combo->currentIndex(), -1);
}

TEST_F(Page_Fixture, FillWithoutThePetrolFilterCapabilityTurnsTheOptionsOffOnlyForAController)
{
    // A controller without the options holds them off; offline a car file's values stay. The boxes show
    // what the configuration holds in both cases.
    for (const bool connected : { true, false }) {
        SCOPED_TRACE(connected);
        Services.Is_Connected = connected;
        Cfg.Petrol_Filter_ON = true;
        Cfg.Petrol_Pass_ON = true;
        W("Label_CFG_Petrol_Filter_ON")->setEnabled(false);
        W("Label_CFG_Petrol_Pass_ON")->setEnabled(false);
        Page.Editor().CFG_Show();
        EXPECT_EQ(Cfg.Petrol_Filter_ON, !connected);
        EXPECT_EQ(Cfg.Petrol_Pass_ON, !connected);
        EXPECT_EQ(W<QCheckBox>("CheckBox_CFG_Petrol_Filter_ON")->isChecked(), !connected);
        EXPECT_EQ(W<QCheckBox>("CheckBox_CFG_Petrol_Pass_ON")->isChecked(), !connected);
        EXPECT_TRUE(Services.Sent.empty());
    }
}

// ---- influence and support table

TEST_F(Page_Fixture, SupportChangesLimitTheirFactors)
{
    Services.Limit = 40;
    Connect();
    struct Case {
        const char* Support;
        int Support_Value;
        std::vector<const char*> Factors; // up-downs that take the range
        int Code;
    };
    const Case cases[] = {
        { "UpDown_CFG_Support_DifferentPressure", 12, { "UpDown_CFG_Influence_DifferentPressure" }, 75 },
        { "UpDown_CFG_Support_CollectorPressure", 6,
            { "UpDown_CFG_Influence_CollectorPressure", "UpDown_CFG_Influence_CollectorPressure_Big" }, 75 },
        { "UpDown_CFG_Supp_CollPress", 50,
            { "UpDown_CFG_Infl_CollPress_S0", "UpDown_CFG_Infl_CollPress_S3", "UpDown_CFG_Infl_CollPress_B2" }, 137 },
        { "UpDown_CFG_Supp_DiffPress", 90, { "UpDown_CFG_Infl_DiffPress_S", "UpDown_CFG_Infl_DiffPress_B" }, 146 },
        { "UpDown_CFG_Supp_TempGas", 30, { "UpDown_CFG_Infl_TempGas_S", "UpDown_CFG_Infl_TempGas_B" }, 149 },
    };
    for (const Case& c : cases) {
        for (const char* factor : c.Factors) {
            U(factor)->setRange(-95, 100);
            U(factor)->Set_Position(50);
            Page.Editor().Member_Changed(QLatin1String(factor));
        }
        Services.Sent.clear();
        Set_And_Run(c.Support, c.Support_Value);
        for (const char* factor : c.Factors) {
            EXPECT_EQ(U(factor)->maximum(), 40) << factor;
            EXPECT_EQ(U(factor)->Position(), 40) << factor; // 0.50 stepped down to fit
            const CFG_Up_Down* up_down = U(factor);
            const QString edit = QStringLiteral("Edit_") + up_down->objectName().mid(7);
            EXPECT_EQ(W<QLineEdit>(edit.toLatin1().constData())->text(), "0.4") << factor;
        }
        EXPECT_EQ(Services.Sent, std::vector<int> { c.Code }) << c.Support; // the limit itself sends nothing
    }
    // A factor's own change runs its group's limiter; the lambda factor keeps its minimum 0.
    Services.Power = true;
    Cfg.Supp_Lambda = 300;
    Page.Editor().CFG_Show();
    const QString lambda_shown = Text("Edit_CFG_Supp_Lambda");
    Set_And_Run("UpDown_CFG_Supp_Lambda", 300);
    EXPECT_EQ(Text("Edit_CFG_Supp_Lambda"), lambda_shown); // through the lambda scale, as the fill shows it
    EXPECT_NE(lambda_shown, "300");
    EXPECT_EQ(U("UpDown_CFG_Infl_Lambda")->minimum(), 0);
    EXPECT_EQ(U("UpDown_CFG_Infl_Lambda")->maximum(), 40);
}

TEST_F(Page_Fixture, FillAppliesThePressureLimits)
{
    Services.Limit = 30;
    Cfg.Inf_Diff_Press = 50;
    Cfg.Infl_CollPress_S1 = -60;
    Cfg.Infl_TempGas_S = 50;
    Services.Limits_Asked.clear();
    Page.Editor().CFG_Show();
    // The editors take the limits; the factors in memory stay as read (the link limits what it sends).
    EXPECT_EQ(Cfg.Inf_Diff_Press, 50);
    EXPECT_EQ(Cfg.Infl_CollPress_S1, -60);
    EXPECT_EQ(U("UpDown_CFG_Infl_CollPress_S1")->minimum(), -30);
    EXPECT_EQ(U("UpDown_CFG_Infl_CollPress_S1")->Position(), -30);
    // The gas-temperature and lambda limiters are not part of the fill.
    EXPECT_EQ(Cfg.Infl_TempGas_S, 50);
    EXPECT_FALSE(Services.Limits_Asked.contains(QStringLiteral("group %1").arg(int(Influence_Group::TempGas_S))));
    EXPECT_TRUE(Services.Sent.empty());
}

TEST_F(Page_Fixture, InfluenceButtonsActForTheShownEntry)
{
    Connect();
    Page.CFG_Select_Option(15);
    Cfg.Infl_DiffPress_S = 50;
    Page.Editor().CFG_Show();
    W<QPushButton>("Button_CFG_Infl_Clear")->click();
    ASSERT_EQ(Services.Buttons.size(), 1u);
    EXPECT_EQ(Services.Buttons[0], (std::tuple<int, int, int> { int(Influence_Button::Clear), 15, 0 }));
    EXPECT_EQ(Text("Edit_CFG_Infl_DiffPress_S"), "0"); // the page shows what the button changed
    EXPECT_EQ(Services.Sent, std::vector<int> { 147 });
    Page.CFG_Select_Option(14);
    W<QPushButton>("Button_CFG_Infl_Default")->click();
    EXPECT_EQ(Services.Buttons.back(), (std::tuple<int, int, int> { int(Influence_Button::Default), 14, 0 }));
    // "Set all" takes the common factor's value.
    U("UpDown_CFG_Infl_CollPress")->Set_Position(-35);
    Page.Button_CFG_Infl_CollPress_SetClick();
    EXPECT_EQ(Services.Buttons.back(), (std::tuple<int, int, int> { int(Influence_Button::Set_All), 14, -35 }));
}

TEST_F(Page_Fixture, RpmRangesStayStrictlyIncreasing)
{
    Set_And_Run("UpDown_CFG_RPM_CollPress_3", 1300);
    Set_And_Run("UpDown_CFG_RPM_CollPress_2", 1200);
    Set_And_Run("UpDown_CFG_RPM_CollPress_1", 1100);
    Connect();
    Step("UpDown_CFG_RPM_CollPress_1", true);
    EXPECT_EQ(Cfg.RPM_CollPress_1, 1200);
    EXPECT_EQ(Cfg.RPM_CollPress_2, 1300);
    EXPECT_EQ(Cfg.RPM_CollPress_3, 1400);
    EXPECT_EQ(Text("Edit_CFG_RPM_CollPress_2L"), "1200");
    EXPECT_EQ(Text("Edit_CFG_RPM_CollPress_3L"), "1300");
    EXPECT_EQ(Text("Edit_CFG_RPM_CollPress_4R"), "1400");
    EXPECT_EQ(Services.Sent, std::vector<int> { 134 });
    // Downward the same: R3 onto R2 moves R2 and then R1 down.
    Step("UpDown_CFG_RPM_CollPress_3", false);
    EXPECT_EQ(Cfg.RPM_CollPress_3, 1300);
    EXPECT_EQ(Cfg.RPM_CollPress_2, 1200);
    EXPECT_EQ(Cfg.RPM_CollPress_1, 1100);
}

TEST_F(Page_Fixture, CapabilitySetUpRoutinesAndYellowWireFunctions)
{
    W<QCheckBox>("CheckBox_CFG_GP_RPM_Temp")->setChecked(true);
    Page.Editor().CFG_Run_Enable_Routine("CFG_Enable_GP_RPM_Switch", false);
    EXPECT_FALSE(W<QCheckBox>("CheckBox_CFG_GP_RPM_Temp")->isChecked());
    EXPECT_FALSE(W("GroupBox_CFG_SwitchGP_RPM")->isEnabled());
    EXPECT_FALSE(W("UpDown_CFG_GP_RPM_Gas")->isEnabled());
    Page.Editor().CFG_Run_Enable_Routine("CFG_Enable_Blow_Off", false);
    EXPECT_FALSE(W("UpDown_CFG_BO_Press_High")->isEnabled());
    Page.Editor().CFG_Run_Enable_Routine("No_Such_Routine", false); // nothing happens

    // A controller without the service timer offers no clearing of the petrol sensor.
    Page.CFG_Fill_Yellow_Wire_List({ 1, 2 });
    auto* combo = W<QComboBox>("ComboBox_CFG_PG_Yellow_Wire");
    EXPECT_EQ(combo->count(), 2);
    EXPECT_EQ(combo->findData(4), -1);
}

TEST_F(Page_Fixture, HoverOverTheServiceMileageLightsBothLabels)
{
    Page.CFG_Select_Option(16);
    QEvent enter(QEvent::Enter);
    QApplication::sendEvent(W("UpDown_CFG_ST_Mileage"), &enter);
    EXPECT_TRUE(W("Label_CFG_ST_Mileage")->autoFillBackground());
    EXPECT_TRUE(W("Label_CFG_ST_Speed")->autoFillBackground());
}

// The page is told which program shows it: the ratios offered and the defaults of its Default button are that
// program's, with the firmware's save-map period form and the identity kept while a controller answers.
TEST(Configuration_Page_Program, TheRatiosAndTheDefaultsAreThoseOfTheProgramShowingThePage)
{
    struct Case {
        Program_Variant Program;
        int Ratios;
        bool Lpg_After_Default; // a CNG car after Default
    };
    for (const Case& c : { Case { Program_Variant::ViretoGAS, 7, true }, Case { Program_Variant::Zendar, 6, false } }) {
        Configuration_Class cfg;
        CFG_Set_Sensor_Defaults(cfg, c.Program);
        CFG_Set_Defaults(cfg, Default_Conditions(c.Program));
        Page_Services_Fake services;
        services.Program = c.Program;
        services.Says_Yes = true; // Yes to the Default question
        Configuration_Page page(c.Program);
        EXPECT_EQ(page.Program(), c.Program);
        page.Attach(cfg, services);
        auto* ratios = page.Control_As<QComboBox>(QStringLiteral("ComboBox_CFG_RPM_Source"));
        ASSERT_NE(ratios, nullptr);
        ASSERT_EQ(ratios->count(), c.Ratios);
        EXPECT_EQ(ratios->itemText(c.Ratios - 1), QStringLiteral("1:%1").arg(c.Ratios));

        // A connected controller whose firmware keeps period and count in one byte, on a CNG car.
        services.Is_Connected = true;
        services.Firmware = 430;
        services.Packed = true;
        cfg.LPG_on = false;
        cfg.Program_Version = QStringLiteral("4.30");
        cfg.Work_Gas = 600;
        cfg.Period_Save_Map = 100;
        page.Editor().CFG_Show();
        page.Button_CFG_DefaultClick();
        EXPECT_EQ(cfg.LPG_on, c.Lpg_After_Default) << int(c.Program);
        EXPECT_EQ(cfg.Period_Save_Map, 242) << int(c.Program);
        EXPECT_EQ(cfg.Program_Version, QStringLiteral("4.30"));
        EXPECT_EQ(cfg.Work_Gas, 600);
    }
}
