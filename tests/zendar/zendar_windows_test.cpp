#include "calibration/forms/form_ico.h"
#include "calibration/forms/form_rpm.h"
#include "calibration/forms/indicator_windows.h"
#include "calibration/forms/oscilloscope_page.h"
#include "calibration/osc_traces.h"
#include "config/configuration.h"
#include "config/forms/configuration_page.h"
#include "config/forms/form_history.h"
#include "config/settings.h"
#include "link/link_control.h"
#include "program/forms/form_minicfg.h"
#include "program/language.h"
#include "program/language_services.h"
#include "program/program_context.h"
#include "screenshots.h"
#include "started_ny_greeting.h"
#include "started_zendar.h"
#include "test_support.h"
#include "window_fit.h"
#include "zendar/forms/form_about.h"
#include "zendar/forms/form_cfg.h"
#include "zendar/forms/form_clb.h"
#include "zendar/forms/form_err.h"
#include "zendar/forms/form_inject.h"
#include "zendar/forms/form_osc.h"
#include "zendar/forms/form_set.h"
#include "zendar/forms/form_zendar.h"
#include "zendar/forms/zendar_button_panel.h"
#include "zendar/forms/zendar_check_panel.h"
#include "zendar/forms/zendar_injector_panel.h"
#include "zendar/forms/zendar_program.h"
#include "zendar/forms/zendar_quick_setup_panel.h"
#include "zendar/zendar_display_rules.h"
#include "zendar/zendar_mouse_table.h"
#include "zendar/zendar_scheme.h"
#include <QAbstractScrollArea>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

namespace
{

bool Touch(const QString& path)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    return test_support::Write_File(path, "jpg");
}

// Zendar started in a fresh folder without a port to open.
class Zendar_Window_Set : public ::testing::Test, protected Started_Zendar
{
protected:
    void Start()
    {
        Context.Serial_Port_List = [] { return QStringList {}; };
        Start_Program();
        Window = Program->Windows.Form_Zendar;
        Set = Program->Windows.Form_SET;
    }
    void TearDown() override { Program.reset(); }
    QString Ini() const { return Base.filePath(QStringLiteral("Zendar.ini")); }
    TForm_Zendar* Window = nullptr;
    TForm_SET* Set = nullptr;
};

// The link as the settings window's port button sees it.
class Recording_Link : public Idle_Link_Control
{
public:
    QStringList Listed;
    QStringList Calls;
    bool Open = true;
    bool Port_In_Registry(const QString& name) override { return Listed.contains(name); }
    void Open_Port(const QString& name) override
    {
        Calls << QStringLiteral("open ") + name;
        Open = true;
    }
    void Close_Port() override
    {
        Calls << QStringLiteral("close");
        Open = false;
    }
    bool Port_Is_Open() const override { return Open; }
    void Use_Port(const QString& name) override { Calls << QStringLiteral("use ") + name; }
};

class Recording_Opener : public Document_Opener
{
public:
    QStringList Opened;
    bool Open_Document(const QString& path) override
    {
        Opened << path;
        return true;
    }
};

} // namespace

// The wiring picture comes only from the language folder: a name from the controller that leads elsewhere finds
// nothing, letter case does not matter, and the English picture stands in for a missing language.
TEST(Zendar_Scheme, FindsThePictureInTheLanguageFolderOnly)
{
    QTemporaryDir base;
    const QString language = base.filePath(QStringLiteral("Language"));
    ASSERT_TRUE(Touch(language + QStringLiteral("/Halvex4_Rus.jpg")));
    ASSERT_TRUE(Touch(language + QStringLiteral("/DUNMAR_ENG.JPG")));
    ASSERT_TRUE(Touch(base.filePath(QStringLiteral("x_Eng.jpg")))); // beside the folder, not in it
    ASSERT_TRUE(Touch(language + QStringLiteral("/a/b_Eng.jpg"))); // below it
    struct Case {
        const char* Program;
        const char* Language;
        const char* Found; // file name in the folder; "" none
    };
    const Case cases[] = {
        { "Halvex4", "Russian", "Halvex4_Rus.jpg" }, { "HALVEX4", "russian", "Halvex4_Rus.jpg" },
        { "Dunmar", "Deutsch", "DUNMAR_ENG.JPG" }, // no German picture: the English one
        { "Dunmar", "English", "DUNMAR_ENG.JPG" }, { "Halvex4", "English", "" }, { "../x", "English", "" },
        { "a/b", "English", "" }, { "a\\b", "English", "" }, { "", "English", "" },
        { "Dunmar", "../..", "DUNMAR_ENG.JPG" }, // a strange language name is only skipped
    };
    for (const Case& c : cases) {
        const QString found = Zendar_Scheme_File(language, QLatin1String(c.Program), QLatin1String(c.Language));
        const QString expected = *c.Found ? language + QLatin1Char('/') + QLatin1String(c.Found) : QString();
        EXPECT_EQ(found, expected) << c.Program << " " << c.Language;
    }
}

TEST(Zendar_Mouse_Table, LeftOpensTheValuesIndicatorRightTheMiniConfigurationGroup)
{
    struct Case {
        const char* Control;
        int Kind;
        int Group; // in petrol mode, nothing open
    };
    const Case cases[] = {
        { "Label_RPM", 1, 19 },
        { "Image_RPM", 1, 19 },
        { "Label_Petrol", 2, 5 },
        { "Panel_Petrol_Time3", 2, 5 },
        { "Panel_Gas_Time8", 3, 27 },
        { "Panel_Gas_Time9", 0, 0 },
        { "Label_TempVap_Dig", 4, 23 },
        { "Image_TempGas", 5, 22 },
        { "Label_PressVap", 7, 0 },
        { "Label_PressColl_Dig", 8, 26 },
        { "Image_PressDiff", 9, 21 },
        { "Label_Power", 10, 24 },
        { "Label_lambda_Dig", 11, 10 },
        { "Panel_PortStatus", 0, 25 },
        { "Panel_ConnectStatus_PerCent", 0, 25 },
        { "Button_Gas_Inject_All", 0, 7 },
        { "Panel_ModeStatus", 0, 5 },
        { "Label_Config", 0, 0 },
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Zendar_Indicator_Kind(QLatin1String(c.Control)), c.Kind) << c.Control;
        EXPECT_EQ(Zendar_MiniCFG_Group(QLatin1String(c.Control), { 0, false, 1 }), c.Group) << c.Control;
    }
    // The mode panel opens the group of the work state; the RPM gauge steps on while its group shows.
    EXPECT_EQ(Zendar_MiniCFG_Group(QStringLiteral("Panel_ModeStatus"), { 0, false, 2 }), 1);
    EXPECT_EQ(Zendar_MiniCFG_Group(QStringLiteral("Panel_ModeStatus"), { 0, false, 4 }), 27);
    EXPECT_EQ(Zendar_MiniCFG_Group(QStringLiteral("Panel_ModeStatus"), { 0, false, 0 }), 0);
    EXPECT_EQ(Zendar_MiniCFG_Group(QStringLiteral("Label_RPM"), { 19, false, 1 }), 20);
    EXPECT_EQ(Zendar_MiniCFG_Group(QStringLiteral("Label_RPM"), { 20, true, 1 }), 28);
    EXPECT_EQ(Zendar_MiniCFG_Group(QStringLiteral("Label_RPM"), { 20, false, 1 }), 19);
    EXPECT_EQ(Zendar_MiniCFG_Group(QStringLiteral("Label_RPM"), { 28, true, 1 }), 19);
}

// The controller's password lock disables the diagram, quick-setup, button and check panels with every control on
// them, and nothing else of the window; lifting it gives each control back the state it had.
TEST_F(Zendar_Window_Set, ThePasswordLockReachesTheControlsOfItsFourPanelsOnly)
{
    Start();
    struct Control_Case {
        const char* Name;
        bool Locked;
    };
    const Control_Case cases[] = {
        { "Label_MSG", true },
        { "Label_Diagram", true },
        { "Image_Diagram", true },
        { "Label_Config", true },
        { "ComboBox_ACB_Script", true },
        { "Label_Btn_About", true },
        { "Label_Btn_Scheme", true },
        { "Label_Btn_Password", true },
        { "Label_RPM_Dig", false },
        { "Image_Lambda", false },
        { "Label_Btn_Pult_Petrol", false },
        { "Panel_Pult", false },
        { "Panel_Gas_Time1", false },
        { "Button_Gas_Inject_All", false },
        { "Image_GEN_Jets", false },
        { "Button_Select_ComPort", false },
        { "Panel_ConnectStatus", false },
    };
    std::vector<bool> before;
    for (const Control_Case& c : cases) {
        const QWidget* control = Window->findChild<QWidget*>(QLatin1String(c.Name));
        ASSERT_NE(control, nullptr) << c.Name;
        before.push_back(control->isEnabled());
        if (c.Locked) {
            ASSERT_TRUE(control->isEnabled()) << c.Name << " is enabled without the lock, so the lock shows";
        }
    }
    Window->Apply_PSW_Lock(false);
    for (size_t i = 0; i < std::size(cases); ++i)
        EXPECT_EQ(Window->findChild<QWidget*>(QLatin1String(cases[i].Name))->isEnabled(), before[i] && !cases[i].Locked)
            << cases[i].Name;
    Window->Apply_PSW_Lock(true);
    for (size_t i = 0; i < std::size(cases); ++i)
        EXPECT_EQ(Window->findChild<QWidget*>(QLatin1String(cases[i].Name))->isEnabled(), bool(before[i]))
            << cases[i].Name;
}

TEST_F(Zendar_Window_Set, PressesOnTheWindowOpenTheIndicatorTheMiniConfigurationAndThePicture)
{
    Start();
    QTest::mouseClick(Window->findChild<QLabel*>(QStringLiteral("Label_TempGas_Dig")), Qt::LeftButton);
    ICO_Windows_Manager* indicators = Program->Windows.Indicators;
    ASSERT_NE(indicators->Window(5), nullptr);
    EXPECT_TRUE(indicators->Window(5)->isVisible());
    EXPECT_TRUE(indicators->Window(5)->Draw_On_Panels());
    // A second value opens a window of its own beside the first; a second press on the first opens no copy.
    QTest::mouseClick(Window->findChild<QLabel*>(QStringLiteral("Label_RPM_Dig")), Qt::LeftButton);
    QTest::mouseClick(Window->findChild<QLabel*>(QStringLiteral("Label_TempGas")), Qt::LeftButton);
    EXPECT_EQ(indicators->Open_Count(), 2);
    ASSERT_NE(indicators->Window(1), nullptr);
    EXPECT_EQ(indicators->Window(1)->Kind(), 1);
    TForm_MiniCFG* mini = Program->Windows.Form_MiniCFG;
    Configuration_Page* page = Program->Windows.Form_CFG->Page;
    QWidget* pressure = page->Control(QStringLiteral("Edit_CFG_PG_Pressure"));
    ASSERT_NE(pressure, nullptr);
    QTest::mouseClick(Window->findChild<QWidget*>(QStringLiteral("Image_PressDiff")), Qt::RightButton);
    EXPECT_TRUE(mini->isVisible());
    EXPECT_EQ(Window->MiniCFG_Group, 21);
    EXPECT_EQ(mini->MiniCFG_Group, 21);
    EXPECT_FALSE(Window->MiniCFG_Wheel);
    // The very control of the configuration page is borrowed, and given back on close.
    EXPECT_TRUE(mini->isAncestorOf(pressure));
    test_support::Keep_Picture(*mini, QStringLiteral("zendar_minicfg_21.png"));
    mini->close();
    EXPECT_FALSE(mini->isAncestorOf(pressure));
    EXPECT_TRUE(page->isAncestorOf(pressure));

    QWheelEvent wheel(QPointF(50, 50), Window->mapToGlobal(QPointF(50, 50)), QPoint(), QPoint(0, -120), Qt::NoButton,
        Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(Window, &wheel);
    EXPECT_EQ(Window->MiniCFG_Group, Zendar_Wheel_Group);
    EXPECT_TRUE(Window->MiniCFG_Wheel);
    EXPECT_TRUE(mini->isVisible());
    EXPECT_EQ(mini->MiniCFG_Group, 4);
    EXPECT_TRUE(mini->isAncestorOf(page->Control(QStringLiteral("GroupBox_CFG_RPM_Source"))));
    mini->close();
}

// Key I and the Scheme button: the picture of the controller's program in the chosen language, else the file
// dialog in the language folder; a cancelled dialog opens nothing. Letter keys typed into a combo stay there.
TEST_F(Zendar_Window_Set, TheSchemeOpensThePictureOrAsksAndLettersInAComboAreNotKeys)
{
    Start();
    Recording_Opener opener;
    Context.Opener = &opener;
    QStringList asked;
    QString answer;
    Window->Panel_Button->Choose_Scheme_File = [&](const QString& folder) {
        asked << folder;
        return answer;
    };
    Context.Configuration->Program_Name = QStringLiteral("Dunmar");
    const QString folder = Context.Paths.Language_Folder;
    ASSERT_TRUE(Touch(folder + QStringLiteral("/dunmar_eng.jpg")));

    Window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(Window));
    Window->Panel_Zendar->setFocus();
    QTest::keyClick(Window, Qt::Key_I);
    EXPECT_EQ(opener.Opened, QStringList { folder + QStringLiteral("/dunmar_eng.jpg") });
    EXPECT_TRUE(asked.isEmpty());

    // Typed into the level-type box, I is the box's.
    Window->Panel_Config->ComboBox_Level_Type->setEnabled(true);
    Window->Panel_Config->ComboBox_Level_Type->setFocus();
    ASSERT_EQ(QApplication::focusWidget(), Window->Panel_Config->ComboBox_Level_Type);
    QTest::keyClick(Window->Panel_Config->ComboBox_Level_Type, Qt::Key_I);
    EXPECT_EQ(opener.Opened.size(), 1);

    // No picture for this controller: the dialog, cancelled, then answered.
    Context.Configuration->Program_Name = QStringLiteral("../Dunmar");
    Window->Panel_Button->Label_Btn_Scheme->setEnabled(true);
    Window->Panel_Button->Label_Btn_Scheme->click();
    EXPECT_EQ(asked, QStringList { folder });
    EXPECT_EQ(opener.Opened.size(), 1);
    answer = Base.filePath(QStringLiteral("chosen.jpg"));
    Window->Panel_Button->Label_Btn_Scheme->click();
    EXPECT_EQ(opener.Opened.last(), answer);
    Context.Opener = nullptr;
}

// Save writes the key list the exit writes, from what the window's controls set.
TEST_F(Zendar_Window_Set, SaveWritesTheWindowsValuesAsTheGoldenFile)
{
    Start();
    Settings_Class& s = *Context.Settings;
    Set->Edit_Reply_Delay->setValue(75);
    Set->CheckBox_Search_Port->setChecked(false);
    Set->Edit_Wheel_Compensation->setValue(5);
    s.Hint_Length = 40;
    s.GEN_Averaging_Num = 12;
    s.OSC_Max_RPM = 6000;
    Window->Variable.Settings_Own.Inject_Gas_Line = true;
    ASSERT_FALSE(QFile::exists(Ini()));
    EXPECT_FALSE(Set->Button_INI_Load->isEnabled());
    Set->Button_INI_Save->click();
    EXPECT_TRUE(Set->Button_INI_Load->isEnabled());

    const QList<QByteArray> expected
        = test_support::Read_File(test_support::Fixture_Path(QStringLiteral("zendar_exit_golden.ini"))).split('\n');
    const QList<QByteArray> written = test_support::Read_File(Ini()).split('\n');
    for (int i = 0; i < std::min(written.size(), expected.size()); ++i)
        EXPECT_EQ(written[i], expected[i]) << "line " << i + 1;
    EXPECT_EQ(written.size(), expected.size());
}

TEST_F(Zendar_Window_Set, DefaultChangesNoFileAndLoadBringsTheFileBack)
{
    ASSERT_TRUE(Write(QStringLiteral("Zendar.ini"),
        "Port_Name  /dev/ttyUSB3 {}\nReply_Delay  120 {}\nFull_Screen  False {}\nShow_Hint  False {}\n"
        "Wheel_Compensation  7 {}\nCheckPassword  True {}\nACB_SCR_Type  Slow calibration {}\n"));
    Start();
    const QByteArray file = test_support::Read_File(Ini());
    Settings_Class& s = *Context.Settings;
    EXPECT_EQ(Set->Edit_Reply_Delay->value(), 120);
    EXPECT_EQ(Set->Edit_Wheel_Compensation->value(), 7);
    EXPECT_FALSE(Set->CheckBox_Show_Hint->isChecked());
    EXPECT_EQ(Set->Edit_Port_Name->text(), "/dev/ttyUSB3");

    Set->Button_INI_Default->click();
    EXPECT_EQ(test_support::Read_File(Ini()), file);
    EXPECT_EQ(s.Reply_Delay, 60);
    EXPECT_EQ(Set->Edit_Reply_Delay->value(), 60);
    EXPECT_EQ(Window->Variable.Settings_Own.Wheel_Compensation, 3);
    EXPECT_TRUE(s.Show_Hint);
    EXPECT_TRUE(Set->CheckBox_Show_Hint->isChecked());
    EXPECT_TRUE(s.Full_Screen);
    EXPECT_EQ(s.ACB_SCR_Type, "Fast calibration");
    // The port and the password check are the fitter's.
    EXPECT_EQ(s.Port_Name, "/dev/ttyUSB3");
    EXPECT_TRUE(s.CheckPassword);

    Set->Button_INI_Load->click();
    EXPECT_EQ(s.Reply_Delay, 120);
    EXPECT_EQ(Set->Edit_Reply_Delay->value(), 120);
    EXPECT_EQ(Window->Variable.Settings_Own.Wheel_Compensation, 7);
    EXPECT_FALSE(s.Show_Hint);
    EXPECT_FALSE(s.Full_Screen);
    EXPECT_EQ(s.ACB_SCR_Type, "Slow calibration");
    EXPECT_EQ(test_support::Read_File(Ini()), file);
}

TEST_F(Zendar_Window_Set, TheReplyDelayIsPinkAwayFromSixty)
{
    Start();
    const auto colour = [&] { return Set->Edit_Reply_Delay->palette().color(QPalette::Base); };
    ASSERT_EQ(Set->Edit_Reply_Delay->value(), 60);
    EXPECT_EQ(colour(), QColor(Qt::white));
    Set->Edit_Reply_Delay->stepUp();
    EXPECT_EQ(Context.Settings->Reply_Delay, 65);
    EXPECT_EQ(colour(), QColor(255, 175, 176));
    Set->Edit_Reply_Delay->stepDown();
    EXPECT_EQ(Context.Settings->Reply_Delay, 60);
    EXPECT_EQ(colour(), QColor(Qt::white));
}

// The English-menu box shows only for another language; a typed name that is not offered changes nothing; the
// texts and font of the windows follow the language.
TEST_F(Zendar_Window_Set, TheLanguageChoiceShowsTheEnglishMenuBoxAndTheWindowsFollow)
{
    ASSERT_TRUE(QDir(Base.path()).mkpath(QStringLiteral("Language")));
    ASSERT_TRUE(Write(QStringLiteral("Language/Testish.lng"),
        "Testish language\r\nForm_SET Einstellungen\r\nDiagram Diagramm\r\nButton_ERR_Clear Loeschen\r\n"));
    ASSERT_TRUE(Write(QStringLiteral("Zendar.ini"), "Testish_N  DejaVu Serif {}\r\n"));
    Start();
    Set->show();
    EXPECT_FALSE(Set->CheckBox_English_Menu->isVisible());
    EXPECT_FALSE(Set->Label_English_Menu->isVisible());
    ASSERT_GE(Set->ComboBox_Language->findText(QStringLiteral("Testish")), 0);

    Set->ComboBox_Language->setCurrentText(QStringLiteral("Testish"));
    Set->ComboBox_LanguageChange();
    EXPECT_EQ(Context.Settings->Language, "Testish");
    EXPECT_TRUE(Set->CheckBox_English_Menu->isVisible());
    EXPECT_TRUE(Set->Label_English_Menu->isVisible());
    EXPECT_EQ(Set->windowTitle(), "Einstellungen");
    EXPECT_EQ(Window->findChild<QLabel*>(QStringLiteral("Label_Diagram"))->text(), "Diagramm");
    EXPECT_EQ(Context.Settings->Language_Font_Name, "DejaVu Serif");
    EXPECT_EQ(Window->Panel_Start->Label_Btn_Start->font().family(), "DejaVu Serif");
    Program->Windows.Form_ERR->show();
    EXPECT_EQ(Program->Windows.Form_ERR->Button_ERR_Clear->text(), "Loeschen");
    Program->Windows.Form_ERR->hide();

    Set->ComboBox_Language->setCurrentText(QStringLiteral("Klingon"));
    Set->ComboBox_LanguageChange();
    EXPECT_EQ(Context.Settings->Language, "Testish");
    EXPECT_EQ(Set->ComboBox_Language->currentText(), "Testish");

    Set->ComboBox_Language->setCurrentText(QStringLiteral("English"));
    Set->ComboBox_LanguageChange();
    EXPECT_EQ(Context.Settings->Language, "English");
    EXPECT_FALSE(Set->CheckBox_English_Menu->isVisible());
    EXPECT_FALSE(Set->Label_English_Menu->isVisible());
    EXPECT_EQ(Window->findChild<QLabel*>(QStringLiteral("Label_Diagram"))->text(),
        Context.Language->Language().Get_English_Text(QStringLiteral("Diagram")));
}

// The calibration map's title in the MAP view is the view's name, "Petrol point", " - " and the vacuum axis's name.
// Zendar's own texts hold neither the view's nor the axis's name, so in English the title is "Petrol point - " and
// nothing more; a language file that holds them fills both. The map view keeps its "Petrol point - Gas point".
TEST_F(Zendar_Window_Set, TheMapViewsTitleTakesTheVacuumAxisFromTheLanguageFileOnly)
{
    ASSERT_TRUE(QDir(Base.path()).mkpath(QStringLiteral("Language")));
    ASSERT_TRUE(Write(QStringLiteral("Language/Testish.lng"),
        "Testish language\r\nLabel_CLB_Map MAP-Ansicht\r\nLabel_CLB_Vacuum Unterdruck\r\n"
        "Label_CLB_Petrol_Point Benzinpunkt\r\n"));
    Start();
    TForm_CLB* clb = Program->Windows.Form_CLB;
    clb->show();
    const auto title = [clb] {
        const auto [head, axis] = clb->Image_CLB->Title();
        return (head + axis).toStdString();
    };
    EXPECT_EQ(title(), " Petrol point - Gas point");
    clb->Button_CLB_Mapa->click();
    ASSERT_TRUE(clb->Image_CLB->View.Map_View);
    EXPECT_EQ(title(), " Petrol point - ");

    Set->show();
    Set->ComboBox_Language->setCurrentText(QStringLiteral("Testish"));
    Set->ComboBox_LanguageChange();
    ASSERT_EQ(Context.Settings->Language, "Testish");
    EXPECT_EQ(title(), "MAP-Ansicht Benzinpunkt - Unterdruck");
    clb->Button_CLB_Mapa->click();
    EXPECT_EQ(title(), " Benzinpunkt - Gas point");
    clb->close();
}

TEST_F(Zendar_Window_Set, StayOnTopActsOnTheSettingsWindowOnlyAndLabelsToggleTheirBoxes)
{
    Start();
    const Qt::WindowFlags main_flags = Window->windowFlags();
    const Qt::WindowFlags err_flags = Program->Windows.Form_ERR->windowFlags();
    Set->show();
    Set->CheckBox_Form_Style->setChecked(true);
    EXPECT_TRUE(Context.Settings->Form_Style);
    EXPECT_TRUE(Set->windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    EXPECT_TRUE(Set->isVisible());
    Set->CheckBox_Form_Style->setChecked(false);
    EXPECT_FALSE(Set->windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    EXPECT_EQ(Window->windowFlags(), main_flags);
    EXPECT_EQ(Program->Windows.Form_ERR->windowFlags(), err_flags);

    struct Pair {
        QLabel* Label;
        QCheckBox* Box;
        const bool* Key;
    };
    const Settings_Class& s = *Context.Settings;
    const Pair pairs[] = {
        { Set->Label_Search_Port, Set->CheckBox_Search_Port, &s.Search_Port },
        { Set->Label_Full_Screen, Set->CheckBox_Full_Screen, &s.Full_Screen },
        { Set->Label_UpDate, Set->CheckBox_UpDate, &s.UpDate },
        { Set->Label_checkPassword, Set->CheckBox_checkPassword, &s.CheckPassword },
        { Set->Label_Show_Hint, Set->CheckBox_Show_Hint, &s.Show_Hint },
    };
    for (const Pair& p : pairs) {
        const bool before = *p.Key;
        QTest::mouseClick(p.Label, Qt::LeftButton);
        EXPECT_EQ(p.Box->isChecked(), !before) << p.Label->objectName().toStdString();
        EXPECT_EQ(*p.Key, !before) << p.Label->objectName().toStdString();
    }
    // Hints off: the main window's and this window's hints go, the port box keeps its own.
    ASSERT_FALSE(s.Show_Hint);
    EXPECT_TRUE(Set->CheckBox_UpDate->toolTip().isEmpty());
    EXPECT_TRUE(Window->Panel_Injectors->Button_Gas_Inject_All->toolTip().isEmpty());
    EXPECT_FALSE(Set->Edit_Port_Name->toolTip().isEmpty());
    // The loader's filter is on from the start and shows so.
    EXPECT_TRUE(Set->CheckBox_Loader_AutoFilter->isChecked());
    EXPECT_TRUE(Set->Loader_AutoFilter);
    EXPECT_TRUE(Context.Loader_Auto_Filter);
    QTest::mouseClick(Set->Label_Loader_AutoFilter, Qt::LeftButton);
    EXPECT_FALSE(Set->Loader_AutoFilter);
    EXPECT_FALSE(Context.Loader_Auto_Filter);
}

// The port chosen goes to the link as the chosen port (stored, a running search ended, reopened when listed) and is
// shown; a cancelled dialog changes nothing.
TEST_F(Zendar_Window_Set, ThePortDialogHandsTheChosenPortToTheLink)
{
    Start();
    Recording_Link link;
    link.Listed = { QStringLiteral("/dev/ttyUSB1") };
    auto services = std::make_unique<Quiet_Settings_Window_Services>();
    Quiet_Settings_Window_Services& dialogs = *services;
    dialogs.Port_Link = &link;
    std::optional<QString>& answer = dialogs.Port_Answer;
    Set->Set_Services(std::move(services));

    Set->Button_Setup_Port->click();
    EXPECT_TRUE(link.Calls.isEmpty());
    EXPECT_EQ(Context.Settings->Port_Name, "COM1");

    for (const QString& port : { QStringLiteral("/dev/ttyUSB1"), QStringLiteral("/dev/ttyUSB7") }) {
        link.Calls.clear();
        answer = port;
        Set->Button_Setup_Port->click();
        EXPECT_EQ(link.Calls, QStringList { QStringLiteral("use ") + port });
        EXPECT_EQ(Set->Edit_Port_Name->text(), port);
    }
}

// The RPM window measures in steps of the poll period (reply delay + delay compensation): while it is open, a
// change of either in the settings window changes its step at once.
TEST_F(Zendar_Window_Set, AnOpenRPMWindowStepsByTheNewPollPeriod)
{
    Start();
    auto* set_button = Program->Windows.Form_CFG->Page->Control_As<QPushButton>(QStringLiteral("Button_CFG_RPM_set"));
    ASSERT_NE(set_button, nullptr);
    set_button->setEnabled(true);
    set_button->click();
    TForm_RPM* rpm = Program->Windows.Form_RPM;
    ASSERT_TRUE(rpm->isVisible());
    auto* timer = rpm->findChild<QSpinBox*>(QStringLiteral("UpDown_RPM_Timer"));
    ASSERT_NE(timer, nullptr);
    Set->Edit_Reply_Delay->setValue(60);
    Set->Edit_INI_Delay_Compensation->setValue(100);
    EXPECT_EQ(timer->singleStep(), 160);
    Set->Edit_Reply_Delay->setValue(85);
    EXPECT_EQ(timer->singleStep(), 185);
    Set->Edit_INI_Delay_Compensation->setValue(40);
    EXPECT_EQ(timer->singleStep(), 125);
    // A closed window takes the period at its next opening.
    set_button->click();
    ASSERT_FALSE(rpm->isVisible());
    Set->Edit_Reply_Delay->setValue(200);
    set_button->click();
    EXPECT_EQ(timer->singleStep(), 240);
}

// Both groups, one of them, or none: the red name and version alone.
TEST_F(Zendar_Window_Set, TheAboutWindowShowsItsGroupsOrTheRedNameAndVersion)
{
    Start();
    Settings_Class& s = *Context.Settings;
    s.Tech_Box_Name = "help@example.invalid";
    s.Firm_Box_Name = "Dealer";
    s.Firm_Address = "1 Street";
    s.Firm_Phone = "000";
    s.Firm_eMail = "dealer@example.invalid";
    s.Firm_Site = "example.invalid";
    TForm_About* about = Program->Windows.Form_About;
    struct Case {
        const char* Name;
        bool Tech, Firm;
    };
    const Case cases[]
        = { { "both", true, true }, { "support", true, false }, { "dealer", false, true }, { "none", false, false } };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        s.Tech_Box_Show = c.Tech;
        s.Firm_Box_Show = c.Firm;
        about->show();
        QApplication::processEvents();
        test_support::Keep_Picture(*about, QStringLiteral("zendar_about_%1.png").arg(QLatin1String(c.Name)));
        EXPECT_EQ(about->GroupBox_About_Technic->isVisible(), c.Tech);
        EXPECT_EQ(about->GroupBox_About_ViretoAddress->isVisible(), c.Firm);
        EXPECT_EQ(about->Label_About_ProgramName->isVisible(), !c.Tech && !c.Firm);
        const QRect button = about->Button_About_History->geometry();
        if (c.Tech && c.Firm) {
            EXPECT_EQ(about->Label_About_Technic_Email->text(), "help@example.invalid");
            EXPECT_EQ(about->GroupBox_About_ViretoAddress->title(), "Dealer");
            EXPECT_EQ(about->Label_About_Site->text(), "example.invalid");
            EXPECT_GT(button.top(), about->GroupBox_About_ViretoAddress->geometry().bottom());
        } else if (c.Tech || c.Firm) {
            QGroupBox* shown = c.Firm ? about->GroupBox_About_ViretoAddress : about->GroupBox_About_Technic;
            const QRect group = shown->geometry();
            EXPECT_EQ(group.topLeft(), QPoint(10, 10));
            EXPECT_EQ(button.top(), group.bottom() + 1 + 10);
            EXPECT_EQ(about->Panel_About->width(), group.width() + 20);
            EXPECT_EQ(about->Panel_About->height(), group.height() + button.height() + 30);
        } else {
            EXPECT_EQ(about->Label_About_ProgramName->text(), "Zendar\nVersion 2.11");
            EXPECT_EQ(about->Label_About_ProgramName->palette().color(QPalette::WindowText), QColor(Qt::red));
            EXPECT_EQ(about->Label_About_ProgramName->font().pointSize(), 18);
            EXPECT_EQ(button.topLeft(), QPoint(304, 243));
        }
        // Whatever shows lies inside the window.
        for (QWidget* w : std::initializer_list<QWidget*> {
                 about->GroupBox_About_Technic, about->GroupBox_About_ViretoAddress, about->Button_About_History })
            if (w->isVisible()) {
                EXPECT_TRUE(about->Panel_About->rect().contains(w->geometry())) << w->objectName().toStdString();
            }
        about->hide();
    }
    // History opens the change history.
    ASSERT_TRUE(Write(QStringLiteral("History.ver"), "2.11 first\n"));
    about->show();
    about->Button_About_History->click();
    EXPECT_TRUE(Program->Windows.Form_History->isVisible());
    // About stays on top of the other windows; the history opened from it comes above it, not behind.
    EXPECT_TRUE(about->windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    EXPECT_TRUE(Program->Windows.Form_History->windowFlags().testFlag(Qt::WindowStaysOnTopHint));
}

// The injection view keeps eight rows; those beyond the cylinder count are greyed as unused, and come back with it.
TEST_F(Zendar_Window_Set, TheInjectionViewGreysTheRowsBeyondTheCylinderCount)
{
    Start();
    TForm_Inject* inject = Program->Windows.Form_Inject;
    inject->show();
    for (const int count : { 4, 6, 8, 5 }) {
        Context.Configuration->Inject_Num = count;
        inject->Inject_Diag_Update();
        for (size_t i = 0; i < 8; ++i) {
            const bool used = int(i) < count;
            for (QWidget* w : std::initializer_list<QWidget*> { inject->Label_Inject_Gas[i],
                     inject->Label_Inject_Petrol[i], inject->Edit_Inject_Gas_ON[i], inject->Edit_Inject_Petrol_ON[i] })
                EXPECT_EQ(w->isEnabled(), used) << count << " " << w->objectName().toStdString();
        }
    }
}

// Without a controller Clear asks nothing of the link; the list is rebuilt only by replies while the window is open.
TEST_F(Zendar_Window_Set, TheErrorsWindowWithoutAControllerOnlyWaitsForReplies)
{
    Start();
    TForm_ERR* err = Program->Windows.Form_ERR;
    err->Show_Error_Keys({ QStringLiteral("Memo_ERR_OK") });
    EXPECT_EQ(err->Memo_ERR->count(), 0); // closed: nothing shown
    err->show();
    EXPECT_TRUE(err->ERR_Window_Open);
    EXPECT_TRUE(err->ERR_Refresh_Requested);
    EXPECT_EQ(err->Memo_ERR->count(), 0);
    const uint8_t pending = Context.Link.Pending_Request;
    err->Button_ERR_Clear->click();
    EXPECT_EQ(Context.Link.Pending_Request, pending);
    EXPECT_TRUE(err->ERR_Refresh_Requested);
    err->Show_Error_Keys({ QStringLiteral("Memo_ERR_TempVap_Current_1"), QStringLiteral("Memo_ERR_Short_Circuit") });
    ASSERT_EQ(err->Memo_ERR->count(), 2);
    EXPECT_EQ(err->Memo_ERR->item(0)->text(), Context.Lang_Text(QStringLiteral("Memo_ERR_TempVap_Current_1")));
    EXPECT_FALSE(err->ERR_Refresh_Requested);
    err->close();
    EXPECT_FALSE(err->ERR_Window_Open);
}

// The script box offers Zendar's five scripts in the chosen language and keeps the one chosen for the next run.
TEST_F(Zendar_Window_Set, TheScriptBoxStoresTheChosenScript)
{
    ASSERT_TRUE(QDir(Base.path()).mkpath(QStringLiteral("Language")));
    ASSERT_TRUE(
        Write(QStringLiteral("Language/Testish.lng"), "Testish language\r\nACB_SCR_Progressive Stufenweise\r\n"));
    ASSERT_TRUE(Write(QStringLiteral("Zendar.ini"), "ACB_SCR_Type  High R.P.M. calibration {}\r\n"));
    Start();
    QComboBox* box = Window->Panel_Config->ComboBox_ACB_Script;
    ASSERT_EQ(box->count(), 5);
    EXPECT_EQ(box->itemText(0), "Progressive");
    EXPECT_EQ(box->itemText(2), "Fast calibration with bad lambda");
    EXPECT_EQ(box->currentText(), "High R.P.M. calibration");
    box->setCurrentIndex(2);
    emit box->activated(2);
    EXPECT_EQ(Context.Settings->ACB_SCR_Type, "Fast calibration with bad lambda");

    Set->ComboBox_Language->setCurrentText(QStringLiteral("Testish"));
    Set->ComboBox_LanguageChange();
    EXPECT_EQ(box->itemText(0), "Stufenweise");
    EXPECT_EQ(box->itemText(2), "Fast calibration with bad lambda");
    EXPECT_EQ(box->currentIndex(), 2);
}

TEST(Zendar_Mini_Wheel, StepsThroughTheOptionsListWrappingAndPassingTheGridEntry)
{
    // The extended list's order of the groups.
    const std::vector<int> order { 4, 1, 2, 3, 7, 5, 6, 8, 9, 10, 11, 14, 15, 12, 16, 18, 17 };
    struct Case {
        int Group;
        bool Up;
        bool Grid;
        int Next;
    };
    const Case cases[] = {
        { 4, true, false, 1 }, { 4, false, false, 17 }, // wraps at the start
        { 17, true, false, 4 }, // wraps at the end
        { 11, true, false, 14 }, { 11, true, true, 15 }, // the grid entry is passed over
        { 15, false, true, 11 }, { 99, true, false, 1 }, // a group not in the list steps from the first entry
    };
    for (const Case& c : cases)
        EXPECT_EQ(Zendar_Wheel_Next_Group(order, c.Group, c.Up, c.Grid), c.Next) << c.Group << " " << c.Up;
    EXPECT_EQ(Zendar_Wheel_Next_Group({}, 7, true, false), 7);
}

TEST_F(Zendar_Window_Set, MiniWindowWheelStepsOnlyAfterTheMainWindowsWheelAndAfterTheSetNotches)
{
    Start();
    Program->Variable.Settings_Own.Wheel_Compensation = 2;
    TForm_MiniCFG* mini = Program->Windows.Form_MiniCFG;
    const std::vector<int>& order = Program->Windows.Form_CFG->Page->Options_List().Order();
    ASSERT_GE(order.size(), 3u);
    ASSERT_EQ(order.front(), Zendar_Wheel_Group);
    const auto wheel_on = [](QWidget* target, int delta) {
        QWheelEvent wheel(QPointF(20, 20), target->mapToGlobal(QPointF(20, 20)), QPoint(), QPoint(0, delta),
            Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(target, &wheel);
    };
    // Opened by a right press: the mini window's wheel does nothing.
    QTest::mouseClick(Window->findChild<QWidget*>(QStringLiteral("Image_PressDiff")), Qt::RightButton);
    ASSERT_EQ(mini->MiniCFG_Group, 21);
    for (int i = 0; i < 4; ++i)
        wheel_on(mini, 120);
    EXPECT_EQ(mini->MiniCFG_Group, 21);
    mini->close();

    wheel_on(Window, -120);
    ASSERT_TRUE(mini->isVisible());
    ASSERT_EQ(mini->MiniCFG_Group, order[0]);
    wheel_on(mini, 120);
    EXPECT_EQ(mini->MiniCFG_Group, order[0]); // one notch of two
    wheel_on(mini, 120);
    EXPECT_EQ(mini->MiniCFG_Group, order[1]);
    EXPECT_TRUE(mini->isVisible());
    wheel_on(mini, 120);
    wheel_on(mini, 120);
    EXPECT_EQ(mini->MiniCFG_Group, order[2]);
    wheel_on(mini, -120);
    wheel_on(mini, -120);
    EXPECT_EQ(mini->MiniCFG_Group, order[1]);
    // Closing stops it; the tick box says what it does.
    EXPECT_FALSE(mini->CheckBox_MiniCFG->text().isEmpty());
    mini->close();
    Window->Show_MiniCFG(7, false);
    wheel_on(mini, 120);
    wheel_on(mini, 120);
    EXPECT_EQ(mini->MiniCFG_Group, 7);
    mini->close();
}

TEST_F(Zendar_Window_Set, MiniWindowPortGroupBorrowsTheSettingsWindowsPortBox)
{
    Start();
    TForm_MiniCFG* mini = Program->Windows.Form_MiniCFG;
    QWidget* ports = Program->Windows.Form_SET->findChild<QWidget*>(QStringLiteral("GroupBox_Setup_Ports"));
    ASSERT_NE(ports, nullptr);
    Window->Show_MiniCFG(MiniCFG_Group_Ports, false);
    ASSERT_TRUE(mini->isVisible());
    EXPECT_TRUE(mini->isAncestorOf(ports));
    mini->close();
    EXPECT_TRUE(Program->Windows.Form_SET->isAncestorOf(ports));
}

TEST(Zendar_Greeting, TheNewYearGreetingShowsInItsPeriodAfterTheMainWindowAndClosesItself)
{
    Check_Started_NY_Greeting<Started_Zendar>(
        NY_Zendar, [](Zendar_Program& p) { return p.Windows.Form_NY; },
        [](Zendar_Program& p) { return p.Windows.Form_Zendar; });
}

// The oscilloscope, the calibration map, the injection view and the settings window on the smallest and on a large
// screen, placed as the program places them: each fits the screen's work area, no control is cut by what holds it,
// and the oscilloscope's Start, Record and From file show without scrolling its channel column.
TEST_F(Zendar_Window_Set, ToolWindowsShowWholeOnTheSmallAndTheLargeScreen)
{
    Start();
    const Zendar_Windows& w = Program->Windows;
    for (const QRect area : { QRect(0, 0, 1366, 768), QRect(0, 0, 1920, 1080) }) {
        for (QWidget* window : std::initializer_list<QWidget*> { w.Form_OSC, w.Form_CLB, w.Form_Inject, w.Form_SET }) {
            SCOPED_TRACE(QStringLiteral("%1 at %2x%3")
                             .arg(window->objectName())
                             .arg(area.width())
                             .arg(area.height())
                             .toStdString());
            window->show();
            QCoreApplication::processEvents();
            Tool_Window_Place_Input in;
            in.Area = area;
            in.Client = window->size();
            in.Wanted = window->sizeHint();
            in.Frame = window->frameGeometry().size() - window->size();
            in.Position = window->pos();
            in.Over = Window->frameGeometry();
            in.First = true;
            const QRect place = Tool_Window_Place(in);
            window->resize(place.size());
            window->move(place.topLeft());
            const auto findings = [&] { return Window_Fit_Findings(*window, area).join(QLatin1Char('\n')); };
            test_support::Wait_Until([&] { return findings().isEmpty(); }, 3000);
            EXPECT_EQ(findings().toStdString(), "");
            if (window == w.Form_OSC) {
                auto* column = window->findChild<QAbstractScrollArea*>(QStringLiteral("ScrollBox_OSC_Channels"));
                ASSERT_NE(column, nullptr);
                const QRect seen = column->viewport()->rect();
                for (const char* name : { "Button_OSC_StartStop", "Button_OSC_Record", "Button_OSC_FromFile",
                         "Button_OSC_Clear", "Edit_OSC_Collector" }) {
                    auto* control = window->findChild<QWidget*>(QLatin1String(name));
                    ASSERT_NE(control, nullptr) << name;
                    const QRect at(control->mapTo(column->viewport(), QPoint()), control->size());
                    EXPECT_TRUE(seen.contains(at))
                        << name << " at " << at.y() << ".." << at.bottom() << " in " << seen.height();
                }
                // The side axes of the chart at the window's size: a label on every row, 6 pixels above its tick and
                // 12 high, so rows 15 apart never overlap, all inside the chart; each the row's value without
                // decimals (pressure with one), rising from 0 to the axis top.
                const Oscilloscope_Page& page = *w.Form_OSC->Page;
                const QImage chart = w.Form_OSC->Page->OSC_Image();
                const OSC_Geometry g = OSC_Geometry::From_Image(chart.width(), chart.height());
                ASSERT_EQ(g.Image_Height, chart.height());
                const OSC_Scales scales = page.Settings_Values().Scales;
                const OSC_Axes axes = OSC_Axis_Rows(g, scales);
                ASSERT_EQ(axes.Rows.size(), g.Divisions + 1);
                double last_mls = -1;
                for (int i = 0; i <= g.Divisions; ++i) {
                    SCOPED_TRACE(i);
                    const OSC_Axis_Row& row = axes.Rows[i];
                    EXPECT_EQ(row.Y, g.Height + OSC_Trace_Top - 15 * i);
                    EXPECT_GE(row.Y - 6, 0);
                    EXPECT_LE(row.Y - 6 + 12, chart.height());
                    if (i > 0) {
                        EXPECT_GE(axes.Rows[i - 1].Y - row.Y, 12);
                    }
                    bool number = false;
                    const double mls = row.Mls.toDouble(&number);
                    ASSERT_TRUE(number) << row.Mls.toStdString();
                    EXPECT_LE(std::abs(mls - i * double(scales.Max_mls) / g.Divisions), 0.5);
                    EXPECT_GE(mls, last_mls);
                    last_mls = mls;
                    EXPECT_LE(std::abs(row.RPM.toDouble() - i * double(scales.Max_RPM) / g.Divisions), 0.5);
                    EXPECT_LE(std::abs(row.Bar.toDouble() - i * scales.Max_Bar / (g.Divisions * 100.0)), 0.05);
                }
                EXPECT_EQ(axes.Rows.front().Mls, QStringLiteral("0"));
                EXPECT_EQ(axes.Rows.back().Mls, QString::number(scales.Max_mls));
                EXPECT_EQ(axes.Rows.back().RPM, QString::number(scales.Max_RPM));
            }
            window->hide();
            QCoreApplication::processEvents();
        }
    }
}
