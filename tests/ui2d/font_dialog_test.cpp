#include "config/settings.h"
#include "program/program_start_up.h"
#include "started_viretogas.h"
#include "ui2d/forms/form_font.h"
#include "ui2d/forms/form_viretogas.h"
#include "ui2d/forms/settings_page.h"
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QTabWidget>
#include <gtest/gtest.h>

namespace
{
// Dialog is null until Start has run, and nothing else sets it. A test that restarts through
// Program.Start_Program must therefore fetch the dialog, and its chooser, again before using them.
class Font_Dialog : public ::testing::Test
{
protected:
    void Start(const QByteArray& settings = {})
    {
        Program.Start_Program_Plain(settings);
        Dialog = Program.Program->Windows.Form_Font;
        // Answers at once in place of a modal chooser: it records the font it was opened with and
        // returns Next_Font, where an empty optional stands for a cancel. Next_Font must be set
        // before the button is clicked.
        Dialog->Choose_Font = [this](const QFont& shown) {
            Shown_Font = shown;
            return Next_Font;
        };
    }
    Settings_Class& Settings() { return *Program.Context.Settings; }
    // The value written for a key in the settings file ("" when the key is absent); keys ignore case.
    QString Written(const QString& key)
    {
        // Opened anew at each call, so the result is what stands on disk now and not what the
        // settings hold in memory.
        QFile file(Program.Base.filePath(QStringLiteral("ViretoGAS.ini")));
        if (!file.open(QIODevice::ReadOnly))
            return QString();
        for (const QByteArray& line : file.readAll().split('\n')) {
            const QString text = QString::fromLatin1(line).trimmed();
            // The first word is the key, the rest up to the brace is the value: "Font_Size      14
            // {}" gives "14". Blanks inside a value stay, as in "DejaVu Sans". The first matching
            // line wins.
            if (text.section(u' ', 0, 0).compare(key, Qt::CaseInsensitive) == 0)
                return text.section(u' ', 1).section(u'{', 0, 0).trimmed();
        }
        return QString();
    }

    Started_ViretoGAS Program;
    TForm_Font* Dialog = nullptr;
    std::optional<QFont> Next_Font;
    QFont Shown_Font;
};
} // namespace

TEST_F(Font_Dialog, TheSettingsPageOpensItAndAChosenFontIsWrittenAtOnceAndShown)
{
    Start();
    Settings_Page* page = Program.Program->Windows.Form_ViretoGAS->TabSheet_Settings;
    ASSERT_TRUE(page->Button_Setup_Font->isEnabled());
    page->Button_Setup_Font->click();
    EXPECT_TRUE(Dialog->isVisible());

    QFont chosen(QStringLiteral("DejaVu Sans"), 13);
    chosen.setItalic(true);
    chosen.setUnderline(true);
    Next_Font = chosen;
    Dialog->Button_FONT_Setting->click();
    EXPECT_EQ(Written("English_N"), "DejaVu Sans");
    EXPECT_EQ(Written("Font_Size"), "13");
    EXPECT_EQ(Written("Font_Style"), "fsItalic fsUnderline");
    // The style is a sum of bits: italic 2 and underline 4 make 6; bold would add 1.
    EXPECT_EQ(Settings().Font_Style, 6);
    const QFont shown = Program.Program->Windows.Form_ViretoGAS->PageControl_ViretoGAS->font();
    EXPECT_EQ(shown.pointSize(), 13);
    EXPECT_TRUE(shown.italic());
    EXPECT_FALSE(shown.bold());

    // The chooser starts from what is configured; a cancel changes and writes nothing.
    Next_Font.reset();
    Dialog->Button_FONT_Setting->click();
    EXPECT_EQ(Shown_Font.pointSize(), 13);
    EXPECT_TRUE(Shown_Font.italic());
    EXPECT_EQ(Settings().Font_Size, 13);
}

TEST_F(Font_Dialog, TheIndicatorFrameStopsAtZeroAndTwenty)
{
    Start("ICO_Disp_OffSet              1 {}\r\n");
    int layouts = 0;
    Dialog->ICO_Layout_All = [&layouts] { ++layouts; };
    for (int i = 0; i < 3; ++i)
        Dialog->Button_FONT_ICO_OffSet_M->click();
    EXPECT_EQ(Settings().ICO_Disp_OffSet, 0);
    EXPECT_EQ(Dialog->Label_FONT_ICO_OffSet_Data->text(), "0");
    for (int i = 0; i < 25; ++i)
        Dialog->Button_FONT_ICO_OffSet_P->click();
    EXPECT_EQ(Settings().ICO_Disp_OffSet, 20);
    // Every press asks for a layout, also one that changes nothing at a limit: 3 minus and 25 plus
    // presses make 28, though the offset moved only from 1 to 0 and then to 20.
    EXPECT_EQ(layouts, 28);
}

TEST_F(Font_Dialog, PlusThreeTimesThenDefaultGivesTheDesignValuesAndWritesThem)
{
    // Size and style start away from their defaults, so the 10 and fsBold expected below must come
    // from the Default button.
    Start("Font_Size                    14 {}\r\nFont_Style                   fsItalic {}\r\n");
    int net_step = 0;
    Dialog->Graph_Text_Size_Changed = [&net_step](int step) { net_step += step; };
    for (int i = 0; i < 3; ++i)
        Dialog->Button_FONT_Text_Size_P->click();
    EXPECT_EQ(Settings().Graph_Text_Size, 3);
    EXPECT_EQ(Dialog->Label_FONT_Text_Size_Data->text(), "3");
    // The hook is given the change and not the new size: three presses add up to 3, where sizes
    // would give 1 + 2 + 3 = 6.
    EXPECT_EQ(net_step, 3);
    Dialog->Button_FONT_Default->click();
    EXPECT_EQ(net_step, 0) << "the captions are back at their design sizes";
    EXPECT_EQ(Settings().Graph_Text_Size, 0);
    EXPECT_EQ(Written("Graph_Text_Size"), "0");
    EXPECT_EQ(Written("Font_Size"), "10");
    EXPECT_EQ(Written("Font_Style"), "fsBold");
    EXPECT_EQ(Written("English_N"), "Tahoma");
    EXPECT_EQ(Written("ICO_Disp_OffSet"), "4");
    EXPECT_EQ(Written("Tools_Bar"), "False");
}

TEST(Font_Keys, ALanguageNameWithABlankOrEqualsFormsItsKeyWithUnderscores)
{
    const struct {
        const char* Language;
        char Kind;
        const char* Key;
    } cases[] = {
        { "English", 'N', "English_N" },
        { "Lietuviu kalba", 'N', "Lietuviu_kalba_N" },
        { "A=B", 'C', "A_B_C" },
    };
    for (const auto& c : cases)
        EXPECT_EQ(TForm_Font::Font_Key(c.Language, c.Kind), QByteArray(c.Key)) << c.Language;
}

TEST_F(Font_Dialog, ASizeBelowOnePointGivesOnePointAndTheStoredSizeIsKept)
{
    // Qt refuses a point size of zero or less, so the font shown needs a lower bound of its own;
    // the setting keeps -3.
    Start("Font_Size                    -3 {}\r\n");
    EXPECT_EQ(Program.Program->Windows.Form_ViretoGAS->PageControl_ViretoGAS->font().pointSize(), 1);
    EXPECT_EQ(Settings().Font_Size, -3);
}

TEST_F(Font_Dialog, TheFontOfALanguageWithABlankInItsNameIsReadBack)
{
    // The language file has to be in place before the start, which is when the Language key is
    // taken up.
    ASSERT_TRUE(QDir(Program.Base.path()).mkpath(QStringLiteral("Language")));
    ASSERT_TRUE(Program.Write(QStringLiteral("Language/Lingua franca.lng"), "Lingua\r\n"));
    Start("Language                     Lingua franca {}\r\n");
    ASSERT_EQ(Settings().Language, "Lingua franca");
    Next_Font = QFont(QStringLiteral("DejaVu Serif"), 11);
    Dialog->Button_FONT_Setting->click();
    EXPECT_EQ(Written("Lingua_franca_N"), "DejaVu Serif");
    // Spoils the name in memory, so that the match below can come only from reading the key back.
    Settings().Language_Font_Name = "Other";
    EXPECT_TRUE(Settings().Settings_Read_Language_Font());
    EXPECT_EQ(Settings().Language_Font_Name, "DejaVu Serif");
}

TEST_F(Font_Dialog, EveryFontKeyIsSavedWithTheSettingsAndReadBackAfterARestart)
{
    Start();
    Settings_Page* page = Program.Program->Windows.Form_ViretoGAS->TabSheet_Settings;
    // Each value differs from the default checked at the end of this test (offset 0 against 4, for
    // example), so a key that was not saved would show after the restart.
    Settings().Tools_Bar = true;
    Settings().Font_Size = 14;
    Settings().Font_Style = 2 | 4; // italic, underlined
    Settings().Font_Color = 0x000000FF;
    Settings().Graph_Text_Size = 3;
    Settings().Graph_Data_Size = -2;
    Settings().ICO_Disp_OffSet = 0;
    page->Button_INI_Save->click();
    EXPECT_EQ(Written("Font_Size"), "14");
    EXPECT_EQ(Written("ICO_Disp_OffSet"), "0");
    Program.Program.reset();
    // Not the fixture's Start, which would pass an empty settings text instead of going on with
    // the saved file.
    Program.Start_Program();
    EXPECT_TRUE(Settings().Tools_Bar);
    EXPECT_EQ(Settings().Font_Size, 14);
    EXPECT_EQ(Settings().Font_Style, 6);
    EXPECT_EQ(Settings().Font_Color, 0x000000FFu);
    EXPECT_EQ(Settings().Graph_Text_Size, 3);
    EXPECT_EQ(Settings().Graph_Data_Size, -2);
    EXPECT_EQ(Settings().ICO_Disp_OffSet, 0);

    // The exit write with "Save settings on closing" keeps a change as well.
    Settings().ICO_Disp_OffSet = 7;
    Settings().Save_by_Closed = true;
    // Ending the program runs the exit write; no Save button is pressed for the 7.
    Program.Program.reset();
    Program.Start_Program();
    EXPECT_EQ(Settings().ICO_Disp_OffSet, 7);

    // The page's Default then Save leaves the font keys at their defaults.
    page = Program.Program->Windows.Form_ViretoGAS->TabSheet_Settings;
    // The page was fetched again because the earlier pointer belonged to a program that has since
    // ended.
    page->Button_INI_Default->click();
    page->Button_INI_Save->click();
    Program.Program.reset();
    Program.Start_Program();
    EXPECT_FALSE(Settings().Tools_Bar);
    EXPECT_EQ(Settings().Font_Size, 10);
    EXPECT_EQ(Settings().Font_Style, 1);
    EXPECT_EQ(Settings().Font_Color, 0u);
    EXPECT_EQ(Settings().Graph_Text_Size, 0);
    EXPECT_EQ(Settings().Graph_Data_Size, 0);
    EXPECT_EQ(Settings().ICO_Disp_OffSet, 4);
}

TEST_F(Font_Dialog, TheStartedProgramLeavesNoSettingsGroupWithoutItsHook)
{
    Start();
    EXPECT_EQ(Settings_Hooks_Missing(Settings().Hooks), QStringList {});
    // Each empty hook is named.
    const QStringList empty = Settings_Hooks_Missing(Settings_Hooks {});
    // Default hooks are all empty, so this shows that the check does find missing ones; the count
    // has to follow when a hook is added or removed.
    EXPECT_EQ(empty.size(), 13);
    for (const char* name : { "Save_Font_Keys", "Load_Sound_Keys", "Save_Indicator_Keys", "Save_Color_Keys" })
        EXPECT_TRUE(empty.contains(QLatin1String(name))) << name;
}
