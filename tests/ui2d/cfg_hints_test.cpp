/*
 * Checks the hints (tool tips) of the configuration page against the table that assigns a text key
 * to each control. The fixture starts the program with chosen settings, then compares what a
 * control shows with the English catalogue's text for the same key, so the expected strings are
 * not copied into the tests. Hints that depend on the controller are tested by changing the link
 * state in the program context and applying the main texts again. The last test uses the same path
 * to check a configuration value that the text application rewrites.
 */
#include "calibration/forms/general_page.h"
#include "config/configuration.h"
#include "config/forms/configuration_page.h"
#include "link/firmware_version.h"
#include "program/english_catalogue.h"
#include "started_viretogas.h"
#include "ui2d/forms/cfg_hints.h"
#include "ui2d/forms/form_viretogas.h"
#include "ui2d/forms/main_window_texts.h"
#include "ui2d/forms/settings_page.h"
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QTabWidget>
#include <gtest/gtest.h>

namespace
{
class CFG_Hints : public ::testing::Test
{
protected:
    // The settings are the text of the settings file, as lines of key, value and braces. It must
    // run before any other helper, because Window is null until then.
    void Start(const QByteArray& settings = {})
    {
        Program.Start_Program_Plain(settings);
        Window = Program.Program->Windows.Form_ViretoGAS;
    }
    QWidget* Control(const char* name)
    {
        // The search is limited to the configuration page, so a control of the same name on
        // another page cannot satisfy a test.
        return Window->TabSheet_Configuration->findChild<QWidget*>(QLatin1String(name));
    }
    QString Hint(const char* name)
    {
        QWidget* w = Control(name);
        // A missing control is reported by name and yields an empty hint, so a loop over many rows
        // goes on to the next one instead of crashing.
        EXPECT_TRUE(w) << name;
        return w ? w->toolTip() : QString();
    }
    QString Text(const char* key) { return English.Get_English_Text(QLatin1String(key)); }
    void Reapply_Texts() { Apply_Main_Texts(Program.Context, Program.Program->Windows); }

    Started_ViretoGAS Program;
    TForm_ViretoGAS* Window = nullptr;
    // This catalogue is separate from the language the program has loaded, so it supplies the
    // English text even in the test that runs in German.
    const English_Catalogue English { Program_Variant::ViretoGAS };
};

int A_CNG_Version()
{
    // The lowest capable number is searched for rather than written down, so the test follows the
    // rule in CNG_Capable. The result is -1 when no number below 100000 qualifies, and the caller
    // asserts against that.
    for (int v = 0; v < 100000; ++v)
        if (CNG_Capable(v))
            return v;
    return -1;
}
} // namespace

TEST_F(CFG_Hints, EveryRowNamesAControlOfThePageAndAKeyWithAnEnglishText)
{
    Start();
    QStringList missing;
    std::vector<Hint_Row> rows(CFG_Hint_Rows().begin(), CFG_Hint_Rows().end());
    // The state rows depend on two flags, so the four combinations are added to the fixed rows. A
    // key used only for a KR model with a CNG controller is checked as well.
    for (bool kr : { false, true })
        for (bool cng : { false, true })
            for (const Hint_Row& row : CFG_State_Hint_Rows({ kr, cng }))
                rows.push_back(row);
    for (const Hint_Row& row : rows) {
        if (!Control(row.Control))
            missing << QLatin1String(row.Control);
        if (Text(row.Key).isEmpty())
            missing << QLatin1String(row.Key);
        EXPECT_FALSE(row.Wrapped) << row.Control << ": the page's hints stay on one line";
    }
    // Comparing the joined names with an empty text makes a failure list the missing controls and
    // keys together, not just the first one.
    EXPECT_EQ(missing.join(u' ').toStdString(), "");
}

TEST_F(CFG_Hints, UnderEnglishEachControlShowsItsKeysTextOnOneLineWithoutPrefix)
{
    // A short hint length: a wrapped hint would show a line feed.
    Start("Hint_Length                  5 {}\r\n");
    for (const Hint_Row& row : CFG_Hint_Rows())
        EXPECT_EQ(Hint(row.Control), Text(row.Key)) << row.Control;
    // Written out from the page's list, where the key does not follow the control's name.
    const struct {
        const char* Control;
        const char* Key;
    } cases[] = {
        { "Label_CFG_Support", "Supp_CollPress_Hint" },
        { "Label_CFG_Support2", "Support_Hint" },
        { "Label_CFG_Infl_Support", "Support_Hint" },
        { "TrackBar_CFG_Level3", "Level_Hint" },
        { "Edit_CFG_Level5", "Level_Hint" },
        { "ComboBox_CFG_RPM_Source", "RPM_Prescaler_Hint" },
        { "UpDown_CFG_Inject_Num", "Inject_Num_Hint" },
        { "LabelCFG_Level_90", "Level_90_Hint" },
        { "Label_CFG_ST_Mileage", "ST_Calc_Hint" },
        { "Memo_Car_Comments", "Car_Comments_Hint" },
        { "UpDown_CFG_Infl_CollPress_B2", "Infl_CollPress_B_Hint" },
        { "Label_CFG_PG_Preheating", "PG_Preheating_TX_Hint" },
        { "Label_CFG_Supp_Lambda_Dim", "Supp_Lambda_Hint" },
        { "UpDown_CFG_Infl_Lambda", "Infl_Lambda_Hint" },
    };
    for (const auto& c : cases)
        EXPECT_EQ(Hint(c.Control), Text(c.Key)) << c.Control;
    EXPECT_FALSE(Hint("Label_CFG_PG_Preheating").contains(u'\n'));
}

TEST_F(CFG_Hints, TheKRModelAndACNGControllerChangeTheirHintsAtTheNextTextApplication)
{
    Start();
    const int cng = A_CNG_Version();
    // Without a capable version the link would hold -1 and the following checks would fail for the
    // wrong reason, so the test stops here.
    ASSERT_GE(cng, 0);
    Program.Context.Link.KR_Model = true;
    Program.Context.Link.Link_Connected = true;
    Program.Context.Link.Firmware_Version = cng;
    // Changing the link fields does not touch the tool tips by itself; applying the texts picks
    // the rows for the new state.
    Reapply_Texts();
    EXPECT_EQ(Hint("Label_CFG_PG_Preheating"), Text("PG_Preheating_KR_Hint"));
    EXPECT_EQ(Hint("Label_CFG_Supp_Lambda_Dim"), Text("Supp_Power_Hint"));
    EXPECT_EQ(Hint("UpDown_CFG_Supp_Lambda"), Text("Supp_Power_Hint"));
    EXPECT_EQ(Hint("UpDown_CFG_Infl_Lambda"), Text("Infl_Power_Hint"));

    // A capable firmware counts only while it is connected.
    Program.Context.Link.KR_Model = false;
    // Firmware_Version keeps the capable number here, so the return to the lambda hints comes from
    // the lost connection alone.
    Program.Context.Link.Link_Connected = false;
    Reapply_Texts();
    EXPECT_EQ(Hint("Label_CFG_PG_Preheating"), Text("PG_Preheating_TX_Hint"));
    EXPECT_EQ(Hint("UpDown_CFG_Infl_Lambda"), Text("Infl_Lambda_Hint"));
}

TEST_F(CFG_Hints, ThePageSpeaksTheLanguageEvenUnderTheEnglishMenu)
{
    ASSERT_TRUE(QDir(Program.Base.path()).mkpath(QStringLiteral("Language")));
    // The language file has to exist before the start, which reads the language named in the
    // settings. It leaves out Support_Hint on purpose, so the fallback can be seen.
    ASSERT_TRUE(Program.Write(QStringLiteral("Language/Deutsch.lng"),
        "Deutsch\r\nSupp_CollPress_Hint de:Supp\r\nLevel_Hint de:Level\r\nButton_CLB_Save_Hint de:Save\r\n"));
    Start("Language                     Deutsch {}\r\nEnglish_Menu                 True {}\r\n");
    EXPECT_EQ(Hint("Label_CFG_Support"), "de:Supp");
    EXPECT_EQ(Hint("TrackBar_CFG_Level1"), "de:Level");
    // A key the language lacks falls back to English.
    EXPECT_EQ(Hint("Label_CFG_Support2"), Text("Support_Hint"));
    // The wrapped hints of the other pages are English under the option.
    EXPECT_EQ(Window->findChild<QWidget*>(QStringLiteral("Button_CLB_Save"))->toolTip().remove(u'\n'),
        "\"S\" - " + Text("Button_CLB_Save_Hint"));

    Window->TabSheet_Settings->CheckBox_English_Menu->click();
    EXPECT_EQ(Hint("Label_CFG_Support"), "de:Supp");
}

TEST_F(CFG_Hints, EveryHintedControlOfThePageFollowsTheShowHintsSwitchAndThePage)
{
    Start();
    // Controls that keep the flags of the window's design when the page switches hints.
    const QStringList kept = { "Button_CFG_Lambda", "CheckBox_CFG_GP_Link", "Label_CFG_GP_Link",
        "CheckBox_CFG_RPM_Virtual", "Label_CFG_RPM_Virtual", "Label_CFG_Enrichment_Petrol",
        "Label_CFG_Enrichment_Petrol_RPM", "Label_CFG_Enrichment_Petrol_mls", "Label_CFG_LANOS_ON_Inject" };
    // Builds one character for each row not in the kept list, 1 for hints on and 0 for off, in
    // table order. Each call reads the controls afresh, so a mismatch shows which positions did
    // not follow the switch.
    const auto flags = [&] {
        QString shown;
        for (const Hint_Row& row : CFG_Hint_Rows())
            if (!kept.contains(QLatin1String(row.Control)))
                shown += Hint_Flag(Control(row.Control)) ? u'1' : u'0';
        return shown;
    };
    const QString all_on(flags().size(), u'1');
    const QString all_off(flags().size(), u'0');
    EXPECT_EQ(flags(), all_on);
    Window->PageControl_ViretoGAS->setCurrentWidget(Window->TabSheet_Configuration);
    EXPECT_EQ(flags(), all_off);
    Window->PageControl_ViretoGAS->setCurrentWidget(Window->TabSheet_General);
    EXPECT_EQ(flags(), all_on);
    // The General page is still in front, where the hints were on a moment ago, so the change to
    // off can only come from the switch.
    Window->TabSheet_Settings->CheckBox_Show_Hint->click();
    EXPECT_EQ(flags(), all_off);
}

TEST_F(CFG_Hints, TheKRModelPreheatsToTheSwitchOverTemperatureWhereTheFirmwareHasNoPreheatingTemperature)
{
    // The boundaries are tested from both sides: 159 and 199 have their own temperature, while 158
    // and 200 do not.
    Start();
    // The firmware ranges that have their own preheating temperature.
    EXPECT_TRUE(Version_Has_Preheating_Temp(159, Program_Variant::ViretoGAS)
        && Version_Has_Preheating_Temp(199, Program_Variant::ViretoGAS)
        && Version_Has_Preheating_Temp(359, Program_Variant::ViretoGAS)
        && Version_Has_Preheating_Temp(399, Program_Variant::ViretoGAS));
    EXPECT_FALSE(Version_Has_Preheating_Temp(158, Program_Variant::ViretoGAS)
        || Version_Has_Preheating_Temp(200, Program_Variant::ViretoGAS)
        || Version_Has_Preheating_Temp(400, Program_Variant::ViretoGAS));
    const struct {
        bool KR;
        int Firmware;
        int Expected;
    } cases[] = {
        { true, 158, 47 },
        { true, 400, 47 },
        { true, 170, 12 },
        { true, 359, 12 },
        { false, 158, 12 },
    };
    Configuration_Class& cfg = *Program.Context.Configuration;
    // Both temperatures are set anew in each round, because applying the texts may overwrite the
    // preheating one. With KR and firmware 158 the 12 becomes 47; with KR and 170, which lies
    // between 159 and 199, it stays 12; without KR it stays 12 even at 158.
    for (const auto& c : cases) {
        cfg.PG_Temper = 47;
        cfg.PG_Preheating_Temp = 12;
        Program.Context.Link.KR_Model = c.KR;
        Program.Context.Link.Firmware_Version = c.Firmware;
        Reapply_Texts();
        EXPECT_EQ(cfg.PG_Preheating_Temp, c.Expected) << c.KR << " " << c.Firmware;
        EXPECT_EQ(cfg.PG_Temper, 47);
        if (c.Expected == 47) {
            auto* edit = qobject_cast<QLineEdit*>(Control("Edit_CFG_PG_Preheating_Temp"));
            ASSERT_TRUE(edit);
            EXPECT_EQ(edit->text(), "47") << c.Firmware;
            EXPECT_EQ(qobject_cast<QLabel*>(Control("Label_CFG_PG_Preheating_Temp"))->text(),
                Text("Label_CFG_PG_Preheating_TempVap"));
        }
    }
}
