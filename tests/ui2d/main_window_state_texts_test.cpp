/*
 * Checks that the texts which depend on the program's state are redone when the language changes:
 * the level mode label and its hint, the connection panel, the script list and the prompt. Each
 * test first writes a small language file into the base folder, then starts the program and
 * chooses languages through the settings page's combo box. What the widgets show is compared
 * afterwards, so the state has to be set before the choice that is meant to take it up.
 */
#include "calibration/forms/autocalibration_page.h"
#include "config/settings.h"
#include "started_viretogas.h"
#include "ui2d/forms/form_viretogas.h"
#include "ui2d/forms/settings_page.h"
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <gtest/gtest.h>

namespace
{
// A language whose texts are "de:" and the key.
QByteArray Language_File(const QStringList& keys)
{
    // The first line is the language's name. After it comes one row per key: the key, a space and
    // the text, ended by CR LF, such as "Mode_Level_Wait de:Mode_Level_Wait".
    QByteArray text = "Deutsch\r\n";
    for (const QString& key : keys)
        text += key.toLatin1() + " de:" + key.toLatin1() + "\r\n";
    return text;
}

void Choose_Language(TForm_ViretoGAS* window, const QString& language)
{
    Settings_Page* page = window->TabSheet_Settings;
    page->ComboBox_Language->setCurrentText(language);
    // Qt emits activated only for a choice made by the user, so after setCurrentText the signal
    // has to be sent by hand.
    emit page->ComboBox_Language->activated(page->ComboBox_Language->currentIndex());
}
} // namespace

TEST(Main_Window_State_Texts, TheLevelModeAndTheConnectionPanelFollowALanguageChange)
{
    Started_ViretoGAS program;
    ASSERT_TRUE(QDir(program.Base.path()).mkpath(QStringLiteral("Language")));
    ASSERT_TRUE(program.Write(QStringLiteral("Language/Deutsch.lng"),
        Language_File({ "Mode_Level_Wait", "Level_Mode_Wait_Hint", "Mode_Level_Work", "Level_Mode_Work_Hint",
            "Panel_ConnectStatus_Not_Connect" })));
    program.Start_Program_Plain();
    TForm_ViretoGAS* window = program.Program->Windows.Form_ViretoGAS;
    auto* level = window->findChild<QLabel*>(QStringLiteral("Label_CFG_Level_Mode"));
    ASSERT_TRUE(level);

    // The order of the rows matters: mode 3 expects the texts that mode 8 left in the row before
    // it.
    const struct {
        int Mode;
        const char* Caption;
        const char* Hint;
    } cases[] = {
        { 1, "de:Mode_Level_Wait", "de:Level_Mode_Wait_Hint" },
        { 0, "", "" },
        { 8, "de:Mode_Level_Work", "de:Level_Mode_Work_Hint" },
        // A mode the controller should not report leaves both as they were.
        { 3, "de:Mode_Level_Work", "de:Level_Mode_Work_Hint" },
    };
    const char* languages[] = { "Deutsch", "English" };
    int turn = 0;
    for (const auto& c : cases) {
        program.Context.Live.Level_Sensor_Mode = c.Mode;
        // Turns 0 and 2 choose Deutsch twice running, turns 1 and 3 pass through English, so the
        // texts are checked both when the language is chosen again and when it really changes.
        Choose_Language(window, QLatin1String(languages[turn++ % 2]));
        Choose_Language(window, QStringLiteral("Deutsch"));
        EXPECT_EQ(level->text(), QLatin1String(c.Caption)) << c.Mode;
        EXPECT_EQ(level->toolTip(), QLatin1String(c.Hint)) << c.Mode;
    }
    EXPECT_EQ(window->Label_ConnectStatus->text(), "de:Panel_ConnectStatus_Not_Connect");
    EXPECT_EQ(window->Label_ConnectStatus_PerCent->text(), "0%");
    Choose_Language(window, QStringLiteral("English"));
    EXPECT_EQ(window->Label_ConnectStatus->text(), "Not connected");
}

TEST(Main_Window_State_Texts, TheScriptListAndThePromptFollowTheLanguageAndTheListTheEnglishMenu)
{
    Started_ViretoGAS program;
    ASSERT_TRUE(QDir(program.Base.path()).mkpath(QStringLiteral("Language")));
    ASSERT_TRUE(program.Write(QStringLiteral("Language/Deutsch.lng"),
        Language_File({ "ACB_SCR_Fast_calibration", "ACB_Prompt_Connect", "ACB_Prompt_Test_Connect" })));
    program.Start_Program_Plain();
    TForm_ViretoGAS* window = program.Program->Windows.Form_ViretoGAS;
    AutoCalibration_Page* acb = window->TabSheet_AutoCalibration;
    ASSERT_GE(acb->ComboBox_ACB_Script->findText(QStringLiteral("Fast calibration")), 0);
    // The entries' texts differ between the languages, so the index is what tells that the same
    // script is still chosen.
    const int chosen = acb->ComboBox_ACB_Script->currentIndex();

    Choose_Language(window, QStringLiteral("Deutsch"));
    EXPECT_GE(acb->ComboBox_ACB_Script->findText(QStringLiteral("de:ACB_SCR_Fast_calibration")), 0);
    // findText gives -1 for a missing entry: the English one must be replaced, not joined by a
    // second.
    EXPECT_LT(acb->ComboBox_ACB_Script->findText(QStringLiteral("Fast calibration")), 0);
    EXPECT_EQ(acb->ComboBox_ACB_Script->currentIndex(), chosen) << "the chosen script stays";
    EXPECT_EQ(acb->Label_ACB_Prompt->text(), "de:ACB_Prompt_Connect");

    // The English menu: the list in English, the prompt stays in the language.
    window->TabSheet_Settings->CheckBox_English_Menu->click();
    ASSERT_TRUE(program.Context.Settings->English_Menu);
    EXPECT_GE(acb->ComboBox_ACB_Script->findText(QStringLiteral("Fast calibration")), 0);
    EXPECT_EQ(acb->ComboBox_ACB_Script->currentIndex(), chosen);
    EXPECT_EQ(acb->Label_ACB_Prompt->text(), "de:ACB_Prompt_Connect");

    // On the adjustment tab the prompt is the test's (without a controller: to connect one).
    window->TabSheet_Settings->CheckBox_English_Menu->click();
    acb->PageControl_ACB->setCurrentIndex(1);
    Choose_Language(window, QStringLiteral("English"));
    Choose_Language(window, QStringLiteral("Deutsch"));
    EXPECT_EQ(acb->Label_ACB_Prompt->text(), "de:ACB_Prompt_Test_Connect");
}
