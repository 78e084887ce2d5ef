/*
 * Checks the skin look at three levels: the skin manager alone, the group captions alone, and the
 * started program with its greeting window. The program tests share a fixture that writes a sheet
 * into a temporary Skins folder, starts the program on the given settings text and then swaps the
 * window's event timer and the greeting's timer for manual ones. Time therefore moves only when a
 * test calls Advance, and the tests read the event queue, sheets, captions and visibility between
 * steps. Start has to come first, because it fills the pointers that the other helpers use.
 */
#include "calibration/forms/oscilloscope_page.h"
#include "config/settings.h"
#include "grab_checks.h"
#include "manual_event_timer.h"
#include "program/forms/form_ny.h"
#include "program/language_services.h"
#include "started_viretogas.h"
#include "ui2d/forms/about_page.h"
#include "ui2d/forms/form_viretogas.h"
#include "ui2d/forms/group_captions.h"
#include "ui2d/forms/settings_page.h"
#include "ui2d/forms/skin_manager.h"
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QLineEdit>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace
{
// The result is false when the file cannot be opened or fewer bytes were written than given. QFile
// makes no folders, so a test has to create the parent folder first. The file closes on return, so
// the text is there for the next reader.
bool Write_File(const QString& path, const QByteArray& text)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(text) == text.size();
}

// The text colour is pure green because the start test reads it back as 0x0000FF00. That number is
// the same whether red or blue is the lowest byte.
const QByteArray Night_Sheet = "QWidget { color: #00ff00; background: #000000; }";

using Manual_Timer = Manual_Event_Timer;
} // namespace

TEST(Skin_Manager, ListsTheBuiltInSkinAndTheSheetsOfTheFolder)
{
    QTemporaryDir folder;
    ASSERT_TRUE(Write_File(folder.filePath("Night.qss"), Night_Sheet));
    ASSERT_TRUE(Write_File(folder.filePath("Day.qss"), "QWidget { color: blue; }"));
    // The folder holds one file with another suffix, which must stay out of the list.
    ASSERT_TRUE(Write_File(folder.filePath("Old.skn"), "not a sheet"));
    Skin_Manager skins(folder.path());
    // Names come without the suffix and in alphabetical order, although Night was written before
    // Day. The built-in name leads and keeps its two spaces, which are part of the name that
    // callers compare.
    EXPECT_EQ(skins.Skin_Names(), QStringList({ " Air ", "Day", "Night" }));
    // An empty folder path still leaves the built-in skin to choose.
    EXPECT_EQ(Skin_Manager(QString()).Skin_Names(), QStringList({ " Air " }));
    EXPECT_FALSE(Skin_Manager::Default_Sheet().isEmpty());
}

TEST(Skin_Manager, ANameGivesItsFileOnlyAsAPlainNameInTheFolder)
{
    QTemporaryDir base;
    QDir(base.path()).mkpath("Skins/sub");
    ASSERT_TRUE(Write_File(base.filePath("Skins/Night.qss"), Night_Sheet));
    ASSERT_TRUE(Write_File(base.filePath("Skins/sub/Night.qss"), "QWidget { color: red; }"));
    // This sheet and the one in sub really exist, so a name that escaped the plain-name rule would
    // return red text instead of the fallback. With missing files the test would pass for the
    // wrong reason.
    ASSERT_TRUE(Write_File(base.filePath("Evil.qss"), "QWidget { color: red; }"));
    Skin_Manager skins(base.filePath("Skins"));
    EXPECT_EQ(skins.Sheet_Of("Night"), QString::fromUtf8(Night_Sheet));
    const QString fallback = Skin_Manager::Default_Sheet();
    // The cases are the built-in name, blank names, a step to the parent, a subfolder with either
    // slash, an absolute path, a drive prefix, a file that does not exist and a leading dot. Each
    // falls back to the default sheet instead of giving an empty one.
    for (const char* name : { " Air ", "", "  ", "../Evil", "..\\Evil", "sub/Night", "sub\\Night", "/tmp/Night",
             "C:Night", "Missing", ".hidden" }) {
        SCOPED_TRACE(name);
        EXPECT_EQ(skins.Sheet_Of(name), fallback);
    }
}

TEST(Skin_Manager, LaysTheSheetOnItsWindowsAndTakesItOffAgain)
{
    QTemporaryDir folder;
    ASSERT_TRUE(Write_File(folder.filePath("Night.qss"), Night_Sheet));
    Skin_Manager skins(folder.path());
    QWidget window;
    // Adding a window while the skin is inactive must leave its sheet empty; Set_Active lays the
    // sheet on later.
    skins.Add_Window(&window);
    EXPECT_TRUE(window.styleSheet().isEmpty());
    skins.Set_Active(true);
    EXPECT_EQ(window.styleSheet(), Skin_Manager::Default_Sheet());
    skins.Set_Skin_Name("Night");
    EXPECT_EQ(window.styleSheet(), QString::fromUtf8(Night_Sheet));
    QWidget later;
    // A window added while the skin is active gets the current sheet at once, without another call
    // to Set_Active or Set_Skin_Name.
    skins.Add_Window(&later);
    EXPECT_EQ(later.styleSheet(), QString::fromUtf8(Night_Sheet));
    skins.Set_Active(false);
    EXPECT_TRUE(window.styleSheet().isEmpty());
    EXPECT_TRUE(later.styleSheet().isEmpty());
    // The name is kept for the next switch on.
    skins.Set_Active(true);
    EXPECT_EQ(window.styleSheet(), QString::fromUtf8(Night_Sheet));
}

TEST(Group_Captions, TheListInBothLooks)
{
    Group_Caption_Source source;
    // The text function returns the key in angle brackets, so an expected value shows which key
    // was asked for. A caption without brackets, such as the firm name, did not come from the
    // language texts.
    source.Text = [](const QString& key) { return "<" + key + ">"; };
    source.Firm_Box_Name = "Gas Garage";
    source.Controller_Name = "\"VG-4\"";
    struct Case {
        int Position;
        QString Plain;
        QString Skinned;
    };
    // Positions count from 1 to 67, and 0 and 68 test that a position outside gives an empty
    // caption. Between the two looks only position 66 differs here: the address box shows the firm
    // name when skinned. Position 67 joins its text and the controller name with two spaces.
    const Case cases[] = {
        { 1, "<GroupBox_Loader>", "<GroupBox_Loader>" },
        { 3, "", "" }, // the wizard's car-data box
        { 11, "<RadioGroup_IN_RPM_Source>", "<RadioGroup_IN_RPM_Source>" },
        { 12, "<RadioGroup_IN_RPM_Source>", "<RadioGroup_IN_RPM_Source>" },
        { 35, "<Label_CFG_Influence>", "<Label_CFG_Influence>" },
        { 36, "<GroupBox_IN_Car>", "<GroupBox_IN_Car>" }, // the main window's car box keeps its caption
        { 43, "<GroupBox_CFG_Lambda>", "<GroupBox_CFG_Lambda>" },
        { 55, "<Label_GEN_Averaging>", "<Label_GEN_Averaging>" },
        { 66, "<GroupBox_About_ViretoAddress>", "Gas Garage" },
        { 67, "<GroupBox_About_Program>  \"VG-4\"", "<GroupBox_About_Program>  \"VG-4\"" },
        { 0, "", "" },
        { 68, "", "" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Position);
        source.Skin_On = false;
        EXPECT_EQ(Group_Caption(c.Position, source), c.Plain);
        source.Skin_On = true;
        EXPECT_EQ(Group_Caption(c.Position, source), c.Skinned);
    }
    // Position 43 has a second key: with Power_Lambda set it takes the power caption instead of
    // the lambda one.
    source.Power_Lambda = true;
    EXPECT_EQ(Group_Caption(43, source), "<GroupBox_CFG_Power>");
    // The array counts from 0, so index 10 is position 11 and index 65 is position 66. Positions
    // 11 and 12 name the same box, which is why both gave the same caption above.
    EXPECT_STREQ(Group_Caption_List[10].Box, Group_Caption_List[11].Box);
    EXPECT_STREQ(Group_Caption_List[65].Box, "GroupBox_About_ViretoAddress");
    EXPECT_STREQ(Group_Caption_List[66].Box, "GroupBox_About_Program");
}

TEST(Group_Captions, EachBoxTakesItsCaptionInItsOwnWindow)
{
    // The wizard may sit inside the main window and has boxes of the same name.
    QWidget main;
    auto* car_main = new QGroupBox("old", &main);
    car_main->setObjectName("GroupBox_IN_Car");
    // Qt::Window makes the wizard a window of its own although main is its parent. A plain child
    // search from main would also reach the wizard's boxes, so the captions have to be matched by
    // window.
    auto* wizard = new QWidget(&main, Qt::Window);
    auto* car_wizard = new QGroupBox("old", wizard);
    car_wizard->setObjectName("GroupBox_IN_Car");
    auto* rpm_source = new QGroupBox("old", wizard);
    rpm_source->setObjectName("RadioGroup_IN_RPM_Source");
    Group_Caption_Source source;
    source.Text = [](const QString& key) { return "<" + key + ">"; };
    auto* untranslated = new QGroupBox("Built-in", &main);
    untranslated->setObjectName("GroupBox_Skins");
    // An empty answer stands for a key the language lacks. The box must then keep its built-in
    // title instead of going blank.
    source.Text = [](const QString& key) { return key == "GroupBox_Skins" ? QString() : "<" + key + ">"; };
    // The null entry checks that a window that does not exist is skipped. The wizard comes before
    // main, so a search of main that ran into the wizard would overwrite the captions just set
    // there.
    Apply_Group_Captions({ nullptr, wizard, &main }, source);
    EXPECT_EQ(untranslated->title(), "Built-in");
    // The built-in caption also returns after another caption was shown.
    untranslated->setTitle("skinned");
    Apply_Group_Captions({ nullptr, wizard, &main }, source);
    EXPECT_EQ(untranslated->title(), "Built-in");
    EXPECT_EQ(car_main->title(), "<GroupBox_IN_Car>");
    // This title is blank because the list gives the wizard's car box an empty caption on purpose.
    // That differs from an empty translation, which leaves the built-in title.
    EXPECT_EQ(car_wizard->title(), "");
    EXPECT_EQ(rpm_source->title(), "<RadioGroup_IN_RPM_Source>");
}

class Skin_Look_Program : public ::testing::Test
{
protected:
    // The given settings follow the two firm lines, and each line must end in CRLF as those do.
    // The Skins folder and its sheet are written before the start so that the program can find
    // them. A test that needs another date sets Today before calling this.
    void Start(const QByteArray& settings)
    {
        QDir(Program.Base.path()).mkpath("Skins");
        ASSERT_TRUE(Program.Write("Skins/Night.qss", Night_Sheet));
        Program.Start_Program_Plain("Firm_Box_Name  Gas Garage {}\r\nFirm_Box_Show  True {}\r\n" + settings);
        ASSERT_TRUE(Program.Program);
        Window = Program.Program->Windows.Form_ViretoGAS;
        Greeting = Program.Program->Windows.Form_NY;
        // The window takes ownership of the timer, and Events is a borrowed pointer for driving
        // it. It stays valid as long as the window keeps this timer; NY is borrowed from the
        // greeting in the same way.
        auto timer = std::make_unique<Manual_Timer>([this] { Window->Events().Run_Queued_Event(); });
        Events = timer.get();
        Window->Use_Event_Timer(std::move(timer));
        auto ny_timer = std::make_unique<Manual_Timer>([this] { Greeting->Greeting_State().Timer_NYTimer(); });
        NY = ny_timer.get();
        Greeting->Use_Clock_And_Timer([this] { return Today; }, std::move(ny_timer));
        // The program is shown at start; its first show's request again, on the test's timer.
        ASSERT_TRUE(Window->isVisible());
        Window->Queue_Event(Delayed_Event_Queue::Skin_Start, 500);
    }
    // The setting is decoded with the program's code page, so the result can be compared with a
    // title on screen.
    QString Firm_Name() const
    {
        const Settings_Class& settings = *Program.Context.Settings;
        return settings.Program_Code_Page().Decode(settings.Firm_Box_Name);
    }
    // The box must exist in the window under this object name, since its title is read directly.
    QString Title(const char* box) const { return Window->findChild<QGroupBox*>(box)->title(); }
    void Advance(int ms)
    {
        // The window's events run first, so an event that arms the greeting does so before NY is
        // given the same step. Tests that look at the freshly armed timer therefore reach that
        // moment with a step of 1 ms.
        Events->Advance(ms);
        NY->Advance(ms);
    }

    Started_ViretoGAS Program;
    TForm_ViretoGAS* Window = nullptr;
    TForm_NY* Greeting = nullptr;
    Manual_Timer* Events = nullptr;
    Manual_Timer* NY = nullptr;
    QDate Today { 2026, 12, 24 };
};

TEST(Skin_Look, TheFirstShowSetsTheCaptionsAndQueuesTheSkinStart)
{
    Program_Context context { Program_Variant::ViretoGAS };
    TForm_ViretoGAS window(context);
    if (context.Settings)
        context.Settings->Skin_On = false;
    auto timer = std::make_unique<Manual_Timer>([&window] { window.Events().Run_Queued_Event(); });
    Manual_Timer& events = *timer;
    window.Use_Event_Timer(std::move(timer));
    auto* box = window.findChild<QGroupBox*>("GroupBox_About_Program");
    box->setTitle("unset");
    // Before the first show a refresh changes nothing, which the marker title proves. The first
    // show then sets the captions itself.
    window.Refresh_Group_Captions();
    EXPECT_EQ(box->title(), "unset");
    EXPECT_EQ(window.Events().Event_Count(), 0);

    window.show();
    EXPECT_EQ(box->title(), "Program  "); // no controller identified
    ASSERT_EQ(window.Events().Event_Count(), 1);
    EXPECT_EQ(window.Events().Event_Kind_At(1), 1);
    EXPECT_EQ(events.Interval, 500);
    window.hide();
    // Hiding and showing again must not queue a second skin start; the count stays at 1.
    window.show();
    EXPECT_EQ(window.Events().Event_Count(), 1);
}

TEST_F(Skin_Look_Program, WithTheSkinOnTheStartRunsKindsOneTwoAndFourWithTheirDelays)
{
    // Counted from the start request, kind 1 runs at 500 ms, kind 2 ends at 1000, kind 4 empties
    // the queue at 1200, the greeting appears at 1500 and closes at 4500, 3000 ms later.
    Start("Skin_On  True {}\r\nSkin_Data  Night {}\r\n");
    EXPECT_EQ(Window->Events().Event_Kind_At(1), 1);
    EXPECT_EQ(Events->Interval, 500);
    EXPECT_TRUE(Window->styleSheet().isEmpty());

    Advance(500); // kind 1 runs and queues kind 2, whose first stage lays the sheet on
    ASSERT_EQ(Window->Events().Event_Count(), 1);
    EXPECT_EQ(Window->Events().Event_Kind_At(1), 2);
    EXPECT_EQ(Events->Interval, 500);
    EXPECT_EQ(Window->styleSheet(), QString::fromUtf8(Night_Sheet));
    EXPECT_EQ(Title("GroupBox_About_ViretoAddress"), Firm_Name());
    EXPECT_EQ(Window->Panel_PortStatus->frameShadow(), QFrame::Raised);

    Advance(499);
    EXPECT_FALSE(NY->Active);
    Advance(1); // kind 2 ends: the greeting is armed, kind 4 queued
    ASSERT_EQ(Window->Events().Event_Count(), 1);
    EXPECT_EQ(Window->Events().Event_Kind_At(1), 4);
    EXPECT_EQ(Events->Interval, 200);
    EXPECT_TRUE(NY->Active);
    EXPECT_EQ(NY->Interval, 500);
    // The sheet's text colour, read from the speed label, is the skin's text colour.
    EXPECT_EQ(Program.Context.Language->Colors().Skin_Text_Color(), 0x0000FF00u);

    Advance(200);
    EXPECT_EQ(Window->Events().Event_Count(), 0);
    EXPECT_FALSE(Greeting->isVisible());
    Advance(300); // 500 ms after the look has settled
    EXPECT_TRUE(Greeting->isVisible());
    EXPECT_EQ(Greeting->size(), QSize(300, 390));
    EXPECT_TRUE(Greeting->windowFlags() & Qt::FramelessWindowHint);
    Advance(2999);
    EXPECT_TRUE(Greeting->isVisible());
    Advance(1);
    EXPECT_FALSE(Greeting->isVisible());
    EXPECT_TRUE(Greeting->Greeting_State().Shown_Once());
}

TEST_F(Skin_Look_Program, WithTheSkinOffTheStartChecksTheGreetingAfterHalfASecond)
{
    Start("Skin_On  False {}\r\n");
    EXPECT_TRUE(Window->styleSheet().isEmpty());
    EXPECT_NE(Title("GroupBox_About_ViretoAddress"), Firm_Name());
    Advance(499);
    EXPECT_FALSE(NY->Active);
    Advance(1);
    // Without a skin, kind 1 queues no further kinds and arms the greeting itself, so the queue is
    // already empty at 500 ms.
    EXPECT_EQ(Window->Events().Event_Count(), 0);
    EXPECT_TRUE(NY->Active);
    EXPECT_EQ(NY->Interval, 500);
}

TEST_F(Skin_Look_Program, OutsideTheHolidaysTheStartArmsNoGreeting)
{
    // The fixture's default of 24 December arms the greeting; four days earlier the same start
    // must not.
    Today = QDate(2026, 12, 20);
    Start("Skin_On  False {}\r\n");
    Advance(500);
    EXPECT_FALSE(NY->Active);
    EXPECT_FALSE(Greeting->isVisible());
}

TEST_F(Skin_Look_Program, TheSkinnedBoxSwitchesTheLookAndWaitsForTheSwitchToEnd)
{
    Start("Skin_On  False {}\r\n");
    // This runs the start event, so the delays measured below belong to the click alone.
    Advance(500);
    Settings_Page* page = Window->TabSheet_Settings;
    // The plain caption is kept now, since it has to return once the skin is switched off again.
    const QString plain_firm = Title("GroupBox_About_ViretoAddress");

    page->CheckBox_Skinned->click();
    EXPECT_FALSE(page->CheckBox_Skinned->isEnabled());
    EXPECT_FALSE(page->Label_Skinned->isEnabled());
    EXPECT_EQ(Window->styleSheet(), Skin_Manager::Default_Sheet()); // no skin name stored: the built-in one
    EXPECT_EQ(Title("GroupBox_About_ViretoAddress"), Firm_Name());
    Advance(499);
    EXPECT_FALSE(page->CheckBox_Skinned->isEnabled());
    Advance(1);
    EXPECT_TRUE(page->CheckBox_Skinned->isEnabled());
    Advance(200);

    page->CheckBox_Skinned->click();
    EXPECT_FALSE(Program.Context.Settings->Skin_On);
    EXPECT_TRUE(Window->styleSheet().isEmpty());
    Advance(500);
    EXPECT_EQ(Title("GroupBox_About_ViretoAddress"), plain_firm);
    EXPECT_EQ(Window->Panel_PortStatus->frameShadow(), QFrame::Sunken);
    EXPECT_TRUE(page->CheckBox_Skinned->isEnabled());
}

TEST_F(Skin_Look_Program, ASwitchWaitsBehindTheReturnToTheGeneralPage)
{
    Start("Skin_On  False {}\r\n");
    Advance(500);
    // The queue runs its events in turn. The page return takes 3000 ms and the switch's 500 ms
    // count after it, so the check box is enabled again at 3500 ms and not at 500.
    Window->Queue_Event(Delayed_Event_Queue::Back_To_General_Page, 3000);
    Window->TabSheet_Settings->CheckBox_Skinned->click();
    // The first stage does not wait.
    EXPECT_FALSE(Window->styleSheet().isEmpty());
    Advance(3000);
    EXPECT_FALSE(Window->TabSheet_Settings->CheckBox_Skinned->isEnabled());
    Advance(499);
    EXPECT_FALSE(Window->TabSheet_Settings->CheckBox_Skinned->isEnabled());
    Advance(1);
    EXPECT_TRUE(Window->TabSheet_Settings->CheckBox_Skinned->isEnabled());
}

TEST_F(Skin_Look_Program, TheSkinListOffersTheFolderAndChangesTheSheet)
{
    Start("Skin_On  True {}\r\n");
    Advance(1000);
    Settings_Page* page = Window->TabSheet_Settings;
    QStringList offered;
    for (int i = 0; i < page->ComboBox_Skins->count(); ++i)
        offered << page->ComboBox_Skins->itemText(i);
    EXPECT_TRUE(offered.contains(" Air "));
    EXPECT_TRUE(offered.contains("Night"));

    // Later start events may still be waiting here, so the test compares with this count instead
    // of a fixed number.
    const int queued = Window->Events().Event_Count();
    page->ComboBox_Skins->setCurrentText("Night");
    // The handler is called directly, so the result does not depend on which signal the combo box
    // sends for a change made by code.
    page->ComboBox_SkinsChange();
    EXPECT_EQ(Program.Context.Settings->Skin_Data, "Night");
    EXPECT_EQ(Window->styleSheet(), QString::fromUtf8(Night_Sheet));
    EXPECT_EQ(Window->Events().Event_Count(), queued + 1);
    // Choosing it again queues nothing.
    page->ComboBox_SkinsChange();
    EXPECT_EQ(Window->Events().Event_Count(), queued + 1);
}

TEST_F(Skin_Look_Program, ASkinNameWithAFolderPartGivesTheBuiltInSheet)
{
    // The file lies beside the Skins folder, exactly where ../Evil would lead, so a followed path
    // would show up as a red sheet.
    ASSERT_TRUE(Program.Write("Evil.qss", "QWidget { color: red; }"));
    Start("Skin_On  True {}\r\nSkin_Data  ../Evil {}\r\n");
    Advance(500);
    EXPECT_EQ(Window->styleSheet(), Skin_Manager::Default_Sheet());
}

// The skinned pages and the greeting drawn offscreen; with VIRETO_SCREENSHOT_DIR set the pictures are kept.
TEST_F(Skin_Look_Program, ScreenshotsOfTheSkinnedPagesAndTheGreeting)
{
    // Full screen is off so that the window can take the two sizes set below.
    Start("Skin_On  True {}\r\nFull_Screen  False {}\r\n");
    for (int step : { 500, 500, 200 })
        Advance(step);
    Window->showNormal();
    const QString keep = qEnvironmentVariable("VIRETO_SCREENSHOT_DIR");
    for (const QSize size : { QSize(1366, 768), QSize(1920, 1080) }) {
        Window->resize(size);
        for (int page : { 0, 6, 7 }) {
            Window->PageControl_ViretoGAS->setCurrentIndex(page);
            // Pending layout and paint events have to run before the grab, or the picture could
            // show the previous page or size.
            QApplication::processEvents();
            const QImage image = Window->grab().toImage();
            // A page that was drawn blank would have too few differing pixels to pass.
            EXPECT_GT(Differing_Pixels(image), 50) << page;
            if (!keep.isEmpty())
                image.save(QDir(keep).filePath(QStringLiteral("skinned_%1_%2.png").arg(size.width()).arg(page)));
        }
    }
    // With the 1200 ms above this makes 1500 ms, the time at which the greeting is due.
    Advance(300);
    ASSERT_TRUE(Greeting->isVisible());
    EXPECT_EQ(Greeting->Image1->pixmap().size(), QSize(300, 390));
    Greeting->adjustSize();
    const QImage greeting = Greeting->grab().toImage();
    EXPECT_EQ(greeting.size(), QSize(300, 390));
    EXPECT_GT(Differing_Pixels(greeting), 500);
    if (!keep.isEmpty())
        greeting.save(QDir(keep).filePath(QStringLiteral("greeting.png")));
}

// The selected recording's file box is drawn lime under the skin's sheet too, not only held in its palette.
TEST_F(Skin_Look_Program, TheSelectedFileBoxOfTheOscilloscopeIsDrawnLime)
{
    Start("Skin_On  True {}\r\nFull_Screen  False {}\r\n");
    for (int step : { 500, 500, 200 })
        Advance(step);
    ASSERT_FALSE(Window->styleSheet().isEmpty());
    Oscilloscope_Page* page = Window->TabSheet_Oscilloscope;
    Window->PageControl_ViretoGAS->setCurrentWidget(page);
    QApplication::processEvents();
    // The index counts from 0 while Select_Slot counts from 1, so slot 1 is box 0. The colour is
    // read from the middle of a grabbed picture, which shows what was painted with the sheet
    // applied and lies away from the frame.
    const auto centre = [page](int s) {
        QLineEdit* box = page->File_Name_Boxes[size_t(s)];
        const QImage image = box->grab().toImage();
        return QColor(image.pixel(image.width() / 2, image.height() / 2));
    };
    const QColor lime(0x00, 0xFF, 0x00);
    page->Select_Slot(1);
    EXPECT_EQ(centre(0), lime);
    EXPECT_NE(centre(1), lime);
    // Selecting the second slot must also take the lime off the first box.
    page->Select_Slot(2);
    EXPECT_NE(centre(0), lime);
    EXPECT_EQ(centre(1), lime);
}
