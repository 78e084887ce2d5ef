/*
 * Compares the captions, tab titles and hints of the main window with the tables they are set from
 * and with the English catalogue, and then checks what changes them: another language, the
 * "English menu" box, the hint length, the controller's name and the switch for hints. The fixture
 * starts the program with the given settings and finds controls by object name. A language file,
 * where one is needed, is written before the start. Texts in it are "de:" and the key, so a glance
 * at a widget tells which language its text came from.
 */
#include "calibration/forms/calibration_chart.h"
#include "calibration/forms/calibration_page.h"
#include "calibration/forms/general_page.h"
#include "calibration/forms/oscilloscope_page.h"
#include "config/forms/cfg_client_panel.h"
#include "config/forms/configuration_page.h"
#include "config/text_utilities.h"
#include "program/english_catalogue.h"
#include "program/forms/message_window.h"
#include "program/language.h"
#include "program/language_services.h"
#include "question_answerer.h"
#include "screenshots.h"
#include "started_viretogas.h"
#include "test_support.h"
#include "ui2d/forms/form_viretogas.h"
#include "ui2d/forms/main_window_texts.h"
#include "ui2d/forms/settings_page.h"
#include "ui2d/forms/viretogas_link_host.h"
#include <QAbstractButton>
#include <QCoreApplication>
#include <QDir>
#include <QGroupBox>
#include <QHelpEvent>
#include <QLabel>
#include <QScreen>
#include <QTabWidget>
#include <gtest/gtest.h>

namespace
{
// What a control shows as its caption: text, title or the tab of its page.
QString Caption_Of(QWidget* w)
{
    // w must not be null: the casts accept a null pointer, but the climb through the parents does
    // not.
    if (auto* label = qobject_cast<QLabel*>(w))
        return label->text();
    if (auto* button = qobject_cast<QAbstractButton*>(w))
        return button->text();
    if (auto* group = qobject_cast<QGroupBox*>(w))
        return group->title();
    // Qt keeps a tab's page inside an inner stacked widget, so the tab widget is not its direct
    // parent and has to be looked for further up. For a widget that is not itself a page, indexOf
    // gives -1 and the caption comes out empty.
    for (QWidget* up = w->parentWidget(); up; up = up->parentWidget())
        if (auto* tabs = qobject_cast<QTabWidget*>(up))
            return tabs->tabText(tabs->indexOf(w));
    return QString();
}

QString Key_Of(const Text_Row& row)
{
    // A row without a key of its own uses the control's name as the key.
    return QLatin1String(row.Key ? row.Key : row.Control);
}

class Main_Window_Texts : public ::testing::Test
{
protected:
    // A language file has to be written before this call, and Window is null until it is made.
    void Start(const QByteArray& settings = {})
    {
        Program.Start_Program_Plain(settings);
        Window = Program.Program->Windows.Form_ViretoGAS;
    }
    // A language whose texts are "de:" and the key, for the keys given.
    void Write_Language(const QStringList& keys)
    {
        QByteArray text = "Deutsch\r\n";
        for (const QString& key : keys)
            text += key.toLatin1() + " de:" + key.toLatin1() + "\r\n";
        // A failed ASSERT leaves only this helper; the test that called it goes on.
        ASSERT_TRUE(QDir(Program.Base.path()).mkpath(QStringLiteral("Language")));
        ASSERT_TRUE(Program.Write(QStringLiteral("Language/Deutsch.lng"), text));
    }
    // Searches all the window's descendants by object name and gives null when there is none.
    QWidget* Control(const char* name) { return Window->findChild<QWidget*>(QLatin1String(name)); }
    Started_ViretoGAS Program;
    TForm_ViretoGAS* Window = nullptr;
    // The expected texts come from a catalogue of the test's own, not from the running program,
    // whose language may be another.
    const English_Catalogue English { Program_Variant::ViretoGAS };
};
} // namespace

TEST_F(Main_Window_Texts, EveryRowNamesAControlOfTheWindowAndAKeyWithAnEnglishText)
{
    Start();
    QStringList missing_controls;
    QStringList missing_keys;
    // Collects what is missing instead of stopping at the first, so one run names every wrong row.
    const auto check = [&](std::span<const Text_Row> rows) {
        for (const Text_Row& row : rows) {
            if (!Control(row.Control))
                missing_controls << QLatin1String(row.Control);
            if (English.Get_English_Text(Key_Of(row)).isEmpty())
                missing_keys << Key_Of(row);
        }
    };
    check(Caption_Rows());
    check(Page_Tab_Rows());
    check(Main_Hint_Rows());
    for (auto names : { Check_Box_Labels(), Extra_Hint_Controls(), Bar_Hint_Controls(), Help_Cursor_CFG_Labels(),
             Help_Cursor_Other_Labels() })
        for (const char* name : names)
            if (!Control(name))
                missing_controls << QLatin1String(name);
    // The table holds label names, while the text belongs to the check box. Adding 6 skips
    // "Label_", so Label_English_Menu leads to the key CheckBox_English_Menu.
    for (const char* label : Check_Box_Labels())
        if (English.Get_English_Text(QStringLiteral("CheckBox_") + QLatin1String(label + 6)).isEmpty())
            missing_keys << QLatin1String(label);
    // Joined to one string and compared with an empty one, a failure prints the names themselves.
    EXPECT_EQ(missing_controls.join(u' ').toStdString(), "");
    EXPECT_EQ(missing_keys.join(u' ').toStdString(), "");
}

TEST_F(Main_Window_Texts, UnderEnglishEveryCaptionAndHintIsItsTextWithItsPrefixAndMark)
{
    // This length and the 30 given to Wrap_Hint_Text below belong together; change both or
    // neither.
    Start("Hint_Length                  30 {}\r\n");
    for (const Text_Row& row : Caption_Rows()) {
        // QLatin1String makes an empty string of a null pointer, so a row with no prefix or suffix
        // needs no case of its own.
        const QString expected
            = QLatin1String(row.Prefix) + English.Get_English_Text(Key_Of(row)) + QLatin1String(row.Suffix);
        EXPECT_EQ(Caption_Of(Control(row.Control)), expected) << row.Control;
    }
    for (const Text_Row& row : Page_Tab_Rows())
        EXPECT_EQ(Caption_Of(Control(row.Control)), QLatin1String(row.Prefix) + English.Get_English_Text(Key_Of(row)))
            << row.Control;
    for (const Text_Row& row : Main_Hint_Rows()) {
        // The prefix is added before the wrapping, so its characters count towards the length of
        // the first line.
        const QString text = QLatin1String(row.Prefix) + English.Get_English_Text(Key_Of(row));
        EXPECT_EQ(Control(row.Control)->toolTip(), Wrap_Hint_Text(text, 30)) << row.Control;
    }
    for (const char* label : Check_Box_Labels())
        EXPECT_EQ(Caption_Of(Control(label)), English.Get_English_Text(QStringLiteral("CheckBox_") + (label + 6)))
            << label;
}

TEST_F(Main_Window_Texts, CaptionsFollowTheFormsOfThePart)
{
    Start();
    // Written out, not built from the tables, so that a wrong row shows.
    const struct {
        const char* Control;
        const char* Caption;
    } cases[] = {
        { "TabSheet_General", "F1 " },
        { "TabSheet_About", "F8 " },
        { "Label_About_F10", "F10 - " },
        { "Label_About_F1", "F1  - " },
        { "Label_About_Letter_A", "\"A\" or \"*\" - " },
        { "Label_About_Mouse_Right", "\"Mouse right button\" - " },
        { "Button_IN_New", "&" },
    };
    for (const auto& c : cases)
        EXPECT_TRUE(Caption_Of(Control(c.Control)).startsWith(QLatin1String(c.Caption)))
            << c.Control << ": " << Caption_Of(Control(c.Control)).toStdString();
    EXPECT_TRUE(Caption_Of(Control("Label_CFG_PG_Temper")).endsWith(" >"));
    EXPECT_TRUE(Caption_Of(Control("Label_CFG_GP_TempVap")).endsWith(" <"));
    // The high and the low label share one text and differ only in the mark behind it, so the key
    // here is not the control's name.
    EXPECT_EQ(Caption_Of(Control("Label_CFG_GP_Pressure_High")),
        English.Get_English_Text(QStringLiteral("Label_CFG_GP_Pressure")) + " >");
    EXPECT_EQ(Caption_Of(Control("Label_CFG_GP_RPM_Petrol_Idle")),
        English.Get_English_Text(QStringLiteral("Label_CFG_GP_RPM_Petrol")) + " <");
    // This caption has no text of its own: it is put together from two others with a comma between
    // them.
    EXPECT_EQ(Caption_Of(Control("Label_GEN_Averaging")),
        English.Get_English_Text(QStringLiteral("Label_GEN_PETROL")) + ", "
            + English.Get_English_Text(QStringLiteral("Label_GEN_GAS")));
    // The letter in its quotes, the spaces and the dash make six characters.
    EXPECT_EQ(Control("Button_Gas_Fors1")->toolTip().left(6), "\"Z\" - ");
}

TEST_F(Main_Window_Texts, EnglishMenuPutsTabsAndHintsInEnglishAndLeavesOtherCaptionsInTheLanguage)
{
    Write_Language({ "TabSheet_General", "Label_GEN_RPM", "Button_Gas_Fors1_Hint", "Button_CLB_Save_Hint",
        "Button_CFG_Transmitt_Hint" });
    // A hint length of 200 keeps the hints compared here on one line, so they can be checked
    // without wrapping the expected text too.
    Start("Language                     Deutsch {}\r\nEnglish_Menu                 True {}\r\n"
          "Hint_Length                  200 {}\r\n");
    const QString english_tab = "F1 " + English.Get_English_Text(QStringLiteral("TabSheet_General"));
    EXPECT_EQ(Caption_Of(Control("TabSheet_General")), english_tab);
    EXPECT_FALSE(Control("CheckBox_English_Menu")->isHidden()) << "offered while another language is chosen";
    EXPECT_FALSE(Control("Label_English_Menu")->isHidden());
    EXPECT_EQ(Caption_Of(Control("Label_GEN_RPM")), "de:Label_GEN_RPM");
    EXPECT_EQ(Control("Button_CLB_Save")->toolTip(),
        "\"S\" - " + English.Get_English_Text(QStringLiteral("Button_CLB_Save_Hint")));
    // Only the beginning is compared, because the controller's name can follow this hint's text.
    EXPECT_TRUE(Control("Button_CFG_Transmitt")
                    ->toolTip()
                    .startsWith("\"T\" - " + English.Get_English_Text(QStringLiteral("Button_CFG_Transmitt_Hint"))));
    const QString bar_english = "\"Z\" - " + English.Get_English_Text(QStringLiteral("Button_Gas_Fors1_Hint"));
    EXPECT_EQ(Control("Button_Gas_Fors1")->toolTip(), bar_english);

    // On the Configuration page the bar speaks the language, elsewhere English again.
    Window->PageControl_ViretoGAS->setCurrentWidget(Window->TabSheet_Configuration);
    EXPECT_EQ(Control("Button_Gas_Fors1")->toolTip(), "\"Z\" - de:Button_Gas_Fors1_Hint");
    Window->PageControl_ViretoGAS->setCurrentWidget(Window->TabSheet_General);
    EXPECT_EQ(Control("Button_Gas_Fors1")->toolTip(), bar_english);

    // Unticked: every text in the language; the language setting itself was never switched.
    Window->TabSheet_Settings->CheckBox_English_Menu->click();
    EXPECT_EQ(Caption_Of(Control("TabSheet_General")), "F1 de:TabSheet_General");
    EXPECT_EQ(Control("Button_Gas_Fors1")->toolTip(), "\"Z\" - de:Button_Gas_Fors1_Hint");
    EXPECT_EQ(Program.Context.Settings->Language, "Deutsch");
}

// Under English the "English menu" box would change nothing: it is not offered.
TEST_F(Main_Window_Texts, TheEnglishMenuBoxIsHiddenWhileTheLanguageIsEnglish)
{
    Start();
    // The start was given no language, so this is the default, and the two checks below rest on
    // it.
    ASSERT_EQ(Program.Context.Settings->Language, "English");
    EXPECT_TRUE(Control("CheckBox_English_Menu")->isHidden());
    EXPECT_TRUE(Control("Label_English_Menu")->isHidden());
}

// The oscilloscope's axis texts, the chart's captions and the messages about the map and files follow the box as
// the tabs do; every other text stays in the language.
TEST_F(Main_Window_Texts, EnglishMenuPutsTheDrawnTextsAndTheMapAndFileMessagesInEnglishToo)
{
    // These are the keys that have to follow the box. The list is written out here, so a key
    // dropped by the program shows up as a failure.
    const QStringList menu_keys { "Text_mls", "Text_RPM", "Text_Bar", "Text_Degree", "Text_Rich", "Text_Lean",
        "Image_CLB_Petrol_Gas_Factor", "Image_CLB_Petrol_Press", "Image_CLB_Petrol_Gas", "Image_CLB_Pair_Auto",
        "Image_CLB_Pair_GP", "Error_MAP_Ctrl", "Error_MAP_Ctrl_No_Pair", "Error_MAP_Ctrl_Transmit",
        "Error_MAP_Ctrl_No_Calc", "Error_OverWrite", "Error_File_not_found", "Error_Temperature", "Text_Save_In_File" };
    // Of the four keys added here the tab's follows the box like the other tabs. The remaining
    // three stay in the language whatever the box says, and so show that it does not switch
    // everything.
    Write_Language(menu_keys + QStringList { "TabSheet_General", "Label_GEN_RPM", "Label_CLB_Map", "Error_Version" });
    Start("Language                     Deutsch {}\r\nEnglish_Menu                 True {}\r\n");
    Settings_Class& settings = *Program.Context.Settings;
    Language_Layer& language = Program.Context.Language->Language();
    Calibration_Chart* chart = Window->TabSheet_Calibration->Image_CLB;
    Oscilloscope_Page* scope = Window->TabSheet_Oscilloscope;
    TForm_MSG* message = Program.Program->Windows.Form_MSG;
    // The scale as drawn under the language English: the same axes, the same texts.
    const auto scale_in = [&](const QByteArray& name) {
        // The language is changed in the settings alone, without the settings page, so that only
        // the redraw takes it up. Afterwards the old name is put back and the scale drawn once
        // more; without that second redraw the page would keep the English picture and spoil the
        // comparisons below.
        const QByteArray kept = settings.Language;
        settings.Language = name;
        scope->OSC_Redraw();
        const QImage image = scope->OSC_Image();
        settings.Language = kept;
        scope->OSC_Redraw();
        return image;
    };
    const QImage english_scale = scale_in("English");

    // One state of the box and the rule for the text expected under it. The lambdas below capture
    // nothing, so they fit a plain function pointer, and the catalogue is handed to them as an
    // argument.
    struct Shown {
        bool Menu_On;
        QString (*Expected)(const English_Catalogue&, const QString&);
    };
    const Shown cases[] = {
        { true, [](const English_Catalogue& e, const QString& key) { return e.Get_English_Text(key); } },
        { false, [](const English_Catalogue&, const QString& key) { return "de:" + key; } },
    };
    for (const Shown& shown : cases) {
        SCOPED_TRACE(shown.Menu_On ? "English menu on" : "English menu off");
        // The settings file starts the program with the box ticked, so the first round clicks
        // nothing and the second unticks it. The texts are thus checked both after a start and
        // after a click.
        if (settings.English_Menu != shown.Menu_On)
            Window->TabSheet_Settings->CheckBox_English_Menu->click();
        ASSERT_EQ(settings.English_Menu, shown.Menu_On);
        const auto expected = [&](const char* key) { return shown.Expected(English, QLatin1String(key)); };
        // Every listed key, wherever the program looks it up.
        for (const QString& key : menu_keys) {
            // The same key is asked for in two places, the program's language layer and the chart,
            // so that neither can decide differently from the other.
            EXPECT_EQ(language.Get_Lang_Text_Once(key), shown.Expected(English, key)) << key.toStdString();
            EXPECT_EQ(chart->Text(key), shown.Expected(English, key)) << key.toStdString();
        }
        EXPECT_EQ(Caption_Of(Control("TabSheet_General")), "F1 " + expected("TabSheet_General"));
        EXPECT_EQ(Caption_Of(Control("Label_GEN_RPM")), "de:Label_GEN_RPM");
        EXPECT_EQ(chart->Text(QStringLiteral("Label_CLB_Map")), "de:Label_CLB_Map");
        EXPECT_EQ(chart->accessibleName(), expected("Image_CLB_Petrol_Gas"));
        // The pictures are compared pixel by pixel. With the box on, the scale must be the very
        // one drawn under English; with it off, the "de:" texts must make it differ.
        if (shown.Menu_On)
            EXPECT_EQ(scope->OSC_Image(), english_scale);
        else
            EXPECT_NE(scope->OSC_Image(), english_scale);
        // The missing temperature table is told with its two listed texts; another message stays in the language.
        const auto shown_message = [message](const QString& text) {
            // The message may appear some time after the call, so it is waited for, up to 10
            // seconds. The label is checked for null before its text is read.
            return test_support::Wait_Until(
                [&] { return message->isVisible() && message->Text_Label() && message->Text_Label()->text() == text; },
                10000);
        };
        Program.Context.Show_Message(3, QStringLiteral("ViretoGAS.dat"));
        // With the box off this gives "ViretoGAS.dat de:Error_File_not_found
        // de:Error_Temperature".
        const QString temperature
            = "ViretoGAS.dat " + expected("Error_File_not_found") + u' ' + expected("Error_Temperature");
        EXPECT_TRUE(shown_message(temperature)) << message->Shown_Text().toStdString();
        // The first message is still open, so the wait has to see its text replaced by this one.
        Program.Context.Show_Message(7, QStringLiteral("Error_Version"));
        EXPECT_TRUE(shown_message("de:Error_Version")) << message->Shown_Text().toStdString();
        // The window has to be gone before the question below is asked and before the next round
        // waits for its own message.
        message->Close_MSG_Window();
        EXPECT_TRUE(test_support::Wait_Until([message] { return !message->isVisible(); }, 10000));
        {
            // The question before a car file is written over.
            Question_Answerer yes(QMessageBox::Yes);
            EXPECT_TRUE(Window->TabSheet_Configuration->Client().CFG_Ask_Save_File());
            // Exactly one question may come up. It is checked first, as Asked[0] is read next.
            ASSERT_EQ(yes.Asked.size(), 1);
            EXPECT_TRUE(yes.Asked[0].endsWith(u' ' + expected("Error_OverWrite"))) << yes.Asked[0].toStdString();
        }
        EXPECT_EQ(settings.Language, "Deutsch");
        // Pictures are kept only on request. Their names carry the page, the state of the box and
        // the screen's size, so on a screen of 1280 by 800 the ending is
        // "english_menu_on_1280x800.png" and the two rounds do not overwrite each other.
        if (test_support::Screenshots_Wanted()) {
            const QString menu = shown.Menu_On ? QStringLiteral("on") : QStringLiteral("off");
            const QSize screen = Window->screen()->size();
            const QString size = QStringLiteral("%1x%2").arg(screen.width()).arg(screen.height());
            for (QWidget* page :
                { static_cast<QWidget*>(scope), static_cast<QWidget*>(Window->TabSheet_Calibration) }) {
                Window->PageControl_ViretoGAS->setCurrentWidget(page);
                // Lets the page just chosen be laid out and painted before the picture is taken.
                QCoreApplication::processEvents();
                test_support::Keep_Picture(
                    *Window, QStringLiteral("viretogas_%1_english_menu_%2_%3.png").arg(page->objectName(), menu, size));
            }
            Window->PageControl_ViretoGAS->setCurrentWidget(Window->TabSheet_General);
        }
    }
}

TEST_F(Main_Window_Texts, HintsAreWrappedToTheHintLength)
{
    Start("Hint_Length                  10 {}\r\n");
    const QString text = English.Get_English_Text(QStringLiteral("Button_CLB_Default_Hint"));
    // The prefix adds 6 characters to the text. Together they must exceed the length of 10, or
    // there would be nothing to wrap.
    ASSERT_GT(text.size() + 6, 10);
    const QString hint = Control("Button_CLB_Default")->toolTip();
    EXPECT_TRUE(hint.contains(u'\n'));
    // Taking the line breaks out must give back the whole text, so wrapping may only insert breaks
    // and not drop or replace a character, not even a space.
    EXPECT_EQ(QString(hint).remove(u'\n'), "\"D\" - " + text);
}

TEST_F(Main_Window_Texts, AnIdentificationNamesTheControllerInTheTransferHints)
{
    Start();
    // The first using declaration puts Show_Controller_Name into the public part of this struct,
    // so the test can call it without a real link. The second takes over the base's constructor.
    struct Host : ViretoGAS_Link_Host {
        using ViretoGAS_Link_Host::Show_Controller_Name;
        using ViretoGAS_Link_Host::ViretoGAS_Link_Host;
    } host(Program.Context, *Window);
    // The second name shows that the first is replaced. endsWith would also pass if the names
    // piled up, but the exact comparison of the letter T line would not.
    for (const QString& name : { QStringLiteral("\"Halvex 4\""), QStringLiteral("\"Orvo 2\"") }) {
        Program.Context.Link.Controller_Name = name;
        host.Show_Controller_Name(name);
        EXPECT_TRUE(Control("Button_CFG_Transmitt")->toolTip().endsWith(" " + name));
        EXPECT_TRUE(Control("Button_CFG_Receiv")->toolTip().startsWith("\"R\" - "));
        EXPECT_TRUE(Control("Button_ACB_Test_Receiv")->toolTip().endsWith(" " + name));
        EXPECT_EQ(Caption_Of(Control("Label_About_Letter_T")),
            "\"T\" - " + English.Get_English_Text(QStringLiteral("Label_About_Letter_T")) + "  " + name);
    }
}

TEST_F(Main_Window_Texts, ShowHintsSwitchesFlagsAndHelpCursorsAndTheConfigurationPageShowsNone)
{
    Start();
    Settings_Page* settings = Window->TabSheet_Settings;
    ASSERT_TRUE(settings->CheckBox_Show_Hint->isChecked());
    QWidget* cfg_label = Control("Label_CFG_PG_Temper");
    QWidget* port_label = Control("Label_ACB_Pause");
    QWidget* bar = Control("Button_Gas_Fors1");
    QWidget* clb_save = Control("Button_CLB_Save");
    ASSERT_TRUE(cfg_label && port_label && bar && clb_save);
    // Writes the state as one string, such as "1111 10". The first four digits are the hint flags
    // of the configuration label, the injector button, the calibration Save and the oscilloscope's
    // start button. The last two tell whether the configuration label and Label_ACB_Pause have the
    // help cursor.
    const auto state = [&] {
        return QString("%1%2%3%4 %5%6")
            .arg(Hint_Flag(cfg_label))
            .arg(Hint_Flag(bar))
            .arg(Hint_Flag(clb_save))
            .arg(Hint_Flag(Control("Button_OSC_StartStop")))
            .arg(cfg_label->cursor().shape() == Qt::WhatsThisCursor)
            .arg(port_label->cursor().shape() == Qt::WhatsThisCursor);
    };
    EXPECT_EQ(state(), "1111 11");
    settings->CheckBox_Show_Hint->click();
    EXPECT_FALSE(Program.Context.Settings->Show_Hint);
    EXPECT_EQ(state(), "0000 00");
    settings->CheckBox_Show_Hint->click();
    EXPECT_EQ(state(), "1111 11");

    Window->PageControl_ViretoGAS->setCurrentWidget(Window->TabSheet_Configuration);
    // On the Configuration page its own label and the button bar lose their hints, and both help
    // cursors go. The buttons of the other pages keep their flags.
    EXPECT_EQ(state(), "0011 00");
    Window->PageControl_ViretoGAS->setCurrentWidget(Window->TabSheet_Calibration);
    // Leaving the page brings back the flags and the configuration label's cursor, but not the
    // cursor of Label_ACB_Pause. Ticking the box did restore that one above.
    EXPECT_EQ(state(), "1111 10");
}

TEST(Hint_Flag_Filter_Test, SwallowsTheToolTipOnlyWhileTheFlagIsOff)
{
    QWidget owner;
    // The label is declared after its owner and so is destroyed first, which takes it out of the
    // owner's children. In the other order the owner would try to delete an object on the stack.
    QLabel label(&owner);
    label.setToolTip(QStringLiteral("tip"));
    struct Counter : QObject {
        int Seen = 0;
        bool eventFilter(QObject*, QEvent* e) override
        {
            // The comparison adds 1 for a tool tip event and 0 for any other, such as those Qt
            // sends the label by itself.
            Seen += e->type() == QEvent::ToolTip;
            return false;
        }
    } counter;
    // The filter installed last runs first: the counter sees only what the hint filter lets through.
    label.installEventFilter(&counter);
    label.installEventFilter(Hint_Flag_Filter(&owner));
    const auto send = [&] {
        // The event is sent straight to the label, with no mouse and no waiting, and has been
        // handled when sendEvent returns. The counter can therefore be read at once.
        QHelpEvent event(QEvent::ToolTip, QPoint(1, 1), QPoint(1, 1));
        QCoreApplication::sendEvent(&label, &event);
    };
    send();
    EXPECT_EQ(counter.Seen, 1) << "a control without a flag shows its hint";
    Set_Hint_Flag(&label, false);
    send();
    // The count stays at 1: with the flag off the event is stopped before it reaches the counter.
    EXPECT_EQ(counter.Seen, 1);
    Set_Hint_Flag(&label, true);
    send();
    EXPECT_EQ(counter.Seen, 2);
    // The counter is declared after the label and so is destroyed before it; here it is taken off
    // while both still exist.
    label.removeEventFilter(&counter);
}
