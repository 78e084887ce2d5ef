/*
 * Runs the whole program with its main window in a temporary base folder and checks it from
 * outside: creation order, paths and title, keys, injector buttons, opening the port, shutting
 * down and the updater. The fixture hands the program a link, a process starter, a document opener
 * and a file chooser that only record what they are asked. A test prepares files and fakes, calls
 * Start(), presses keys or buttons, and then reads the widgets or the records. Whatever is to
 * influence the start has to be in place before Start().
 */
#include "calibration/forms/autocalibration_page.h"
#include "calibration/forms/calibration_page.h"
#include "calibration/forms/general_page.h"
#include "config/forms/configuration_page.h"
#include "program_window_list.h"
#include "question_answerer.h"
#include "test_support.h"
#include "ui2d/forms/about_page.h"
#include "ui2d/forms/form_viretogas.h"
#include "ui2d/forms/settings_page.h"
#include "ui2d/forms/skin_manager.h"
#include "ui2d/forms/viretogas_program.h"
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QIcon>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

namespace
{
// Takes the place of the link to the controller and writes down each order in the sequence it
// comes. The questions (Port_In_Registry, Port_Is_Open, Connected) are not recorded, so a test can
// compare the whole list of Calls with the actions it expects. Connected() answers false whatever
// was opened.
struct Fake_Link : Link_Control {
    QStringList Listed;
    QStringList Calls;
    bool Open = false;
    bool Port_In_Registry(const QString& port) override { return Listed.contains(port); }
    void Start_Port_Search() override { Calls << "search"; }
    void Open_Port(const QString& port) override
    {
        Calls << "open " + port;
        // The try is recorded before its outcome is known, so a refused port shows as "open COM1"
        // in Calls while Open is false.
        Open = !Refuse_Open;
    }
    bool Refuse_Open = false;
    void Open_Saved_Port() override
    {
        // Refuse_Open is not looked at here: the saved port opens even after Open_Port was
        // refused.
        Calls << "open saved";
        Open = true;
    }
    void Use_Port(const QString& port) override { Calls << "use " + port; }
    void Start_Probe() override { Calls << "probe"; }
    void Stop_Link_Timers() override { Calls << "stop timers"; }
    void Close_Port() override
    {
        Calls << "close";
        Open = false;
    }
    bool Port_Is_Open() const override { return Open; }
    bool Connected() const override { return false; }
};

// Starts nothing and reports success. The program and its arguments are joined by spaces into one
// string, so a test can compare a whole command line at once.
struct Recording_Starter : Process_Starter {
    QStringList Started;
    bool Start_Detached(const QString& program, const QStringList& arguments) override
    {
        Started << program + " " + arguments.join(' ');
        return true;
    }
};

// Keeps the path and reports success, so no viewer comes up during a test.
struct Fake_Opener : Document_Opener {
    QStringList Opened;
    bool Open_Document(const QString& path) override
    {
        Opened << path;
        return true;
    }
};

// A program started in a fresh base folder, as a fitter starts it.
class Started_Program : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The current folder belongs to the whole process. It is saved before the ASSERT because
        // TearDown runs even after a failed SetUp and would otherwise go back to an empty path.
        Old_Current = QDir::currentPath();
        ASSERT_TRUE(QDir(Base.path()).mkpath("install"));
        QDir::setCurrent(Base.path());
    }
    void TearDown() override
    {
        // The program goes first, while the fakes and the folder it was given still exist. Window
        // must not be used after this.
        Program.reset();
        // This icon belongs to the application, not to one window, so one set during a test would
        // be seen by the windows of the next.
        QApplication::setWindowIcon(QIcon());
        // Base removes its folder when the fixture is destroyed, which comes after this, so the
        // process has already left the folder by then.
        QDir::setCurrent(Old_Current);
    }
    // Writes the settings file, puts the fakes into the context and only then builds and starts
    // the program, because the link and the updater are already used during the start. The default
    // settings keep the new-car panel closed; with Show_New_Car False it opens and disables the
    // main panel. A test that passes its own settings replaces the default text and has to repeat
    // that row.
    void Start(const QString& executable_name = "ViretoGAS", const QString& argument = {},
        const QByteArray& settings = "Show_New_Car                 True {}\n")
    {
        QFile ini(Base.filePath(Program_Name_Of(executable_name) + ".ini"));
        // A settings file already in the folder is left as it is. A new one is named after the
        // executable, so "GasPro" gets GasPro.ini.
        if (!ini.exists() && ini.open(QIODevice::WriteOnly))
            ini.write(settings);
        ini.close();
        Context.Starter = &Starter;
        Context.Install_Folder = Base.filePath("install");
        Context.Attach_Link_Control(&Link);
        Context.Opener = &Opener;
        // As on a real command line, the first entry is the path of the executable; the program's
        // name and the installation's place can be read from it.
        QStringList arguments { Base.filePath("install/" + executable_name) };
        if (!argument.isEmpty())
            arguments << argument;
        Program = std::make_unique<ViretoGAS_Program>(Context, arguments);
        Program->Start();
        Window = Program->Windows.Form_ViretoGAS;
        // No file dialog waits for a fitter: the chooser records what it was asked and answers nothing.
        Window->Choose_File = [this](const QString& folder, const QString&, const QString&, const QString&) {
            Chooser_Folders << folder;
            return QString();
        };
    }

    QTemporaryDir Base;
    QString Old_Current;
    Fake_Link Link;
    Fake_Opener Opener;
    Recording_Starter Starter;
    QStringList Chooser_Folders;
    // Members are destroyed in reverse order, so Program, declared below, goes before the context,
    // the fakes and the folder.
    Program_Context Context { Program_Variant::ViretoGAS };
    std::unique_ptr<ViretoGAS_Program> Program;
    // Not owned here: set by Start(), it lives as long as Program.
    TForm_ViretoGAS* Window = nullptr;
};
} // namespace

TEST_F(Started_Program, CreatesTheMainWindowFirstThenTheDialogsInOrder)
{
    // A widget's constructor sends it the Create event: the order of those events is the order of creation.
    struct Creation_Recorder : QObject {
        std::vector<QObject*> Created;
        bool eventFilter(QObject* watched, QEvent* event) override
        {
            // The addresses are kept only to be compared and are never followed, as a widget
            // recorded here may be gone by the end. Returning false lets the event go on to its
            // receiver.
            if (event->type() == QEvent::Create)
                Created.push_back(watched);
            return false;
        }
    } recorder;
    // A filter on the application object sees the events of every widget, whatever its parent. It
    // is on only during the start, so nothing created later gets into the record.
    QApplication::instance()->installEventFilter(&recorder);
    Start();
    QApplication::instance()->removeEventFilter(&recorder);

    // A window's place is the last Create event at its address (an earlier one was a widget freed meanwhile).
    std::vector<std::pair<size_t, QString>> created;
    for (QWidget* window : Program_Window_List(Program->Windows)) {
        const auto last = std::find(recorder.Created.rbegin(), recorder.Created.rend(), window);
        ASSERT_NE(last, recorder.Created.rend()) << window->objectName().toStdString();
        // The distance from the reverse iterator to rend() is the place counted from 1 at the
        // front: in a record of 5 events, a window last seen at index 3 gets 4.
        created.emplace_back(size_t(recorder.Created.rend() - last), window->objectName());
    }
    // Pairs are sorted by their first member, the place. No two windows share one, since each has
    // its own address and so its own last event.
    std::sort(created.begin(), created.end());
    QStringList order;
    for (const auto& [place, name] : created)
        order << name;
    EXPECT_EQ(order,
        (QStringList { "Form_ViretoGAS", "Form_Sim", "Form_QG_Input", "Form_DTB", "Form_Loader", "Form_RPM",
            "Form_QG_Error", "Form_QG_Drive", "Form_RPM_Scaler", "Form_Inject_Detect", "Form_History", "Form_Port",
            "Form_PSW", "Form_Lambda", "Form_Min_Max", "Form_Sound", "Form_ICO", "Form_MiniCFG", "Form_MSG",
            "Form_Font", "Form_NY", "Form_Color" }));
    EXPECT_TRUE(Window->isVisible());
    EXPECT_EQ(Context.Windows, &Program->Windows);
}

TEST_F(Started_Program, DerivesPathsAndTitleFromBaseFolderAndProgramName)
{
    Start();
    // A temporary folder may be reached through a symbolic link. The program keeps the resolved
    // path, so the expected one is resolved as well.
    EXPECT_EQ(Context.Paths.Base_Folder, QDir(Base.path()).canonicalPath());
    EXPECT_EQ(Context.Paths.Program_Name, "ViretoGAS");
    EXPECT_EQ(Context.Paths.Settings_File_Path(), QDir(Base.path()).canonicalPath() + "/ViretoGAS.ini");
    EXPECT_EQ(Window->windowTitle(), "ViretoGAS  Version 3.11 + sound + skins  Date 2014.05.06");
}

TEST_F(Started_Program, ExecutableOfAnotherNameGetsItsOwnSettingsFileTitleAndIcon)
{
    // A copy of this very program under another name, with an icon of that name in the base folder.
    ASSERT_TRUE(QFile::copy(QCoreApplication::applicationFilePath(), Base.filePath("install/GasPro")));
    QImage icon(16, 16, QImage::Format_ARGB32);
    icon.fill(Qt::red);
    ASSERT_TRUE(icon.save(Base.filePath("GasPro.ico"), "ICO"));
    Start("GasPro");
    EXPECT_EQ(Context.Paths.Settings_File_Name, "GasPro.ini");
    EXPECT_EQ(Context.Paths.Temperature_Table_Name, "GasPro.dat");
    EXPECT_EQ(Window->windowTitle(), "GasPro  Version 3.11 + sound + skins  Date 2014.05.06");
    EXPECT_FALSE(Window->windowIcon().isNull());
    // The icon is filled with one colour, so a pixel from its middle is enough to tell it from the
    // built-in one.
    EXPECT_EQ(Window->windowIcon().pixmap(16).toImage().pixelColor(8, 8), QColor(Qt::red));
}

TEST_F(Started_Program, ProductNameInAnotherCaseKeepsTheBuiltInIcon)
{
    QImage icon(16, 16, QImage::Format_ARGB32);
    icon.fill(Qt::red);
    ASSERT_TRUE(icon.save(Base.filePath("viretogas.ico"), "ICO"));
    Start("viretogas");
    // The settings file follows the spelling of the executable, while the icon file of that same
    // spelling is passed over: the name differs from the product's in case only.
    EXPECT_EQ(Context.Paths.Settings_File_Name, "viretogas.ini");
    EXPECT_NE(Window->windowIcon().pixmap(16).toImage().pixelColor(8, 8), QColor(Qt::red));
}

TEST_F(Started_Program, FunctionKeysSwitchPagesAndRememberThem)
{
    Start();
    // The codes of the function keys follow one another, so F1 + 7 is F8, for page index 7.
    // Counting down makes each press after the first ask for a page other than the one now shown.
    for (int page = 7; page >= 0; --page) {
        QTest::keyClick(Window, Qt::Key(Qt::Key_F1 + page));
        EXPECT_EQ(Window->PageControl_ViretoGAS->currentIndex(), page);
        EXPECT_EQ(Window->Remembered_Page(), page);
    }
}

TEST_F(Started_Program, PageKeysPressThePageButtonsOfThePageShown)
{
    Start();
    // Default asks before it replaces the configuration: yes.
    Question_Answerer yes(QMessageBox::Yes);
    // The spies count the clicked signals, so a key is seen to press the real button and not
    // merely to have the same effect.
    QSignalSpy cfg_default(Window->TabSheet_Configuration->Button_CFG_Default, &QPushButton::clicked);
    QSignalSpy ini_save(Window->TabSheet_Settings->Button_INI_Save, &QPushButton::clicked);
    QSignalSpy clb_load(Window->TabSheet_Calibration->Button_CLB_Load, &QPushButton::clicked);
    QSignalSpy diagram(Window->TabSheet_About->Button_About_Diagram, &QPushButton::clicked);
    QTest::keyClick(Window, Qt::Key_F2);
    QTest::keyClick(Window, Qt::Key_D);
    QTest::keyClick(Window, Qt::Key_F7);
    QTest::keyClick(Window, Qt::Key_S);
    QTest::keyClick(Window, Qt::Key_D, Qt::ShiftModifier); // Shift is not looked at
    QTest::keyClick(Window, Qt::Key_F3);
    // The Calibration page's Load opens the car-file dialog: cancel it.
    QTimer::singleShot(0, [] {
        if (QWidget* dialog = QApplication::activeModalWidget())
            dialog->close();
    });
    QTest::keyClick(Window, Qt::Key_L);
    // The Calibration page is still shown here, so this key reaches the About page's button from
    // another page.
    QTest::keyClick(Window, Qt::Key_I);
    // D was pressed twice, but the second time on the F7 page, so the Configuration page's button
    // counts only one click.
    EXPECT_EQ(cfg_default.count(), 1);
    EXPECT_EQ(ini_save.count(), 1);
    EXPECT_EQ(clb_load.count(), 1);
    EXPECT_EQ(diagram.count(), 1);
    // No wiring picture in the language folder: the message says so, and there is nothing to choose from.
    EXPECT_TRUE(Chooser_Folders.isEmpty());
}

// While an automatic calibration or adjustment run owns the injectors their buttons look disabled and neither a
// click nor a key forces one; when it ends they are as the link last asked (even if it asked meanwhile).
TEST_F(Started_Program, ARunOwnsTheInjectorButtons)
{
    Start();
    Window->Set_Cylinders(4);
    Window->Enable_Link_Buttons(true);
    // Without this the checks for a disabled button further down would prove nothing.
    ASSERT_TRUE(Window->Button_Gas_Fors[2]->isEnabled());
    Window->Set_Injectors_Owned(true);
    // The first half asks whether the hook is set at all before the second half calls it.
    EXPECT_TRUE(Window->Keys.Injectors_Owned && Window->Keys.Injectors_Owned());
    for (QPushButton* button : Window->Button_Gas_Fors)
        EXPECT_FALSE(button->isEnabled()) << button->objectName().toStdString();
    EXPECT_FALSE(Window->Button_Gas_Fors_All->isEnabled());
    // The link asks again while the run goes on (the engine started): the run keeps them.
    Window->Enable_Injector_Buttons(true);
    EXPECT_FALSE(Window->Button_Gas_Fors[2]->isEnabled());
    // C belongs to button 3, A to the all-injectors button, and the click goes to button 1. The
    // three checks below look at just these buttons.
    QTest::keyClick(Window, Qt::Key_C);
    QTest::keyClick(Window, Qt::Key_A);
    QTest::mouseClick(Window->Button_Gas_Fors[0], Qt::LeftButton);
    EXPECT_FALSE(Window->Button_Gas_Fors[2]->isChecked());
    EXPECT_FALSE(Window->Button_Gas_Fors[0]->isChecked());
    EXPECT_FALSE(Window->Button_Gas_Fors_All->isChecked());
    Window->Set_Injectors_Owned(false);
    EXPECT_TRUE(Window->Button_Gas_Fors[2]->isEnabled());
    EXPECT_TRUE(Window->Button_Gas_Fors_All->isEnabled());
}

TEST_F(Started_Program, InjectorKeysActOnlyOnEnabledButtons)
{
    Start();
    // Not connected: the link buttons and the injector buttons are disabled.
    QTest::keyClick(Window, Qt::Key_Z);
    EXPECT_FALSE(Window->Button_Gas_Fors[0]->isChecked());
    Window->Set_Cylinders(4);
    Window->Enable_Link_Buttons(true);
    EXPECT_TRUE(Window->Button_Gas_Fors[3]->isEnabled());
    EXPECT_FALSE(Window->Button_Gas_Fors[4]->isEnabled());
    // Z presses button 1, and the all-injectors button becomes checked with it. B then meets a
    // disabled button and changes nothing.
    QTest::keyClick(Window, Qt::Key_Z);
    QTest::keyClick(Window, Qt::Key_B); // button 5 is outside 4 cylinders
    EXPECT_TRUE(Window->Button_Gas_Fors_All->isChecked()) << "the all-injectors button follows button 1";
    // Without a connection "*" only toggles itself.
    QTest::keyClick(Window, Qt::Key_Asterisk, Qt::KeypadModifier);
    // The star has cleared the all-injectors button that Z had set, while button 1 keeps its
    // state.
    EXPECT_TRUE(Window->Button_Gas_Fors[0]->isChecked());
    EXPECT_FALSE(Window->Button_Gas_Fors[4]->isChecked());
    EXPECT_FALSE(Window->Button_Gas_Fors_All->isChecked());
}

// Exactly the buttons of the car's injectors are offered, for every cylinder count.
TEST_F(Started_Program, InjectorButtonsBeyondTheCylinderCountAreDisabled)
{
    Start();
    // All counts are tried in one window and they rise, so each round after the first has to
    // enable buttons that the round before left disabled. With 5 cylinders the indexes 0 to 4 are
    // on and 5 to 7 off.
    for (const int cylinders : { 3, 4, 5, 6, 8 }) {
        SCOPED_TRACE(cylinders);
        Window->Set_Cylinders(cylinders);
        Window->Enable_Link_Buttons(true);
        for (int i = 0; i < 8; ++i)
            EXPECT_EQ(Window->Button_Gas_Fors[size_t(i)]->isEnabled(), i < cylinders) << "button " << i + 1;
        EXPECT_TRUE(Window->Button_Gas_Fors_All->isEnabled());
    }
}

TEST_F(Started_Program, NoKeyCommandWhileACarOrOwnerEditHasTheFocus)
{
    Start();
    QTest::keyClick(Window, Qt::Key_F2);
    // A plain line edit is enough: its object name and its place on the Configuration page are all
    // it has in common with a real owner field. The page owns it and deletes it.
    auto* edit = new QLineEdit(Window->TabSheet_Configuration);
    edit->setObjectName("Edit_User_Name");
    edit->show();
    Window->activateWindow();
    edit->setFocus();
    // The window system grants focus only through the event loop, so the test waits for it. A key
    // sent earlier could be handled as if no edit had the focus.
    ASSERT_TRUE(test_support::Wait_Until([&] { return QApplication::focusWidget() == edit; }));
    QSignalSpy cfg_default(Window->TabSheet_Configuration->Button_CFG_Default, &QPushButton::clicked);
    QTest::keyClick(edit, Qt::Key_D);
    EXPECT_EQ(cfg_default.count(), 0);
    // The letter has to arrive as text, not merely fail to press the button. Without Shift it is a
    // small one.
    EXPECT_EQ(edit->text(), "d");
    EXPECT_EQ(Window->PageControl_ViretoGAS->currentIndex(), 1);
    // A page key reaches from any focus.
    QTest::keyClick(edit, Qt::Key_F5);
    EXPECT_EQ(Window->PageControl_ViretoGAS->currentIndex(), 4);
}

// A car field that cannot be edited before the car number looks disabled, so nobody types into it expecting the
// letters to land there; it takes no focus and no letters.
TEST_F(Started_Program, CarFieldsWithoutACarNumberLookDisabled)
{
    Start();
    QTest::keyClick(Window, Qt::Key_F2);
    Window->show();
    auto* model = Window->TabSheet_Configuration->Control_As<QLineEdit>(QStringLiteral("Edit_Car_Model"));
    ASSERT_NE(model, nullptr);
    // The built-in skin on, and the field switched off as the page does without a car number.
    Window->Skins().Set_Active(true);
    model->setEnabled(false);
    model->setText(QStringLiteral("Astra"));
    // The picture is taken before the focus is tried, so a focus frame cannot change its colours.
    const QImage disabled = model->grab().toImage();
    model->setFocus();
    EXPECT_FALSE(model->hasFocus());
    model->setEnabled(true);
    const QImage enabled = model->grab().toImage();
    // The darkest pixel is the text's: dark blue when the field takes typing, grey when it cannot.
    const auto darkest = [](const QImage& image) {
        // Starts at the greatest lightness, so any darker pixel lowers it. Pixels that are not
        // fully opaque are left out: a transparent one reads as black, lightness 0, and would be
        // taken for text.
        int least = 255;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                if (qAlpha(image.pixel(x, y)) == 255)
                    least = std::min(least, QColor(image.pixel(x, y)).lightness());
        return least;
    };
    // The same text is drawn both times, so 100 only has to separate the dark text colour from the
    // grey one.
    EXPECT_LT(darkest(enabled), 100);
    EXPECT_GT(darkest(disabled), 100);
}

TEST_F(Started_Program, HelpKeyOpensThePageDocument)
{
    Start();
    QTest::keyClick(Window, Qt::Key_F5);
    Window->TabSheet_AutoCalibration->PageControl_ACB->setCurrentIndex(1);
    QTest::keyClick(Window, Qt::Key_H);
    ASSERT_EQ(Opener.Opened.size(), 1);
    // The name is made of the page key and the tab counted from 1: page F5 with tab index 1 gives
    // F5-2.
    EXPECT_EQ(Opener.Opened[0], Context.Paths.Help_Folder + "/F5-2_Eng.pdf");
}

TEST_F(Started_Program, AdjustmentPageForEightCylindersDisablesTheStart)
{
    Start();
    // Start is offered only with a controller to drive.
    Context.Link.Link_Connected = true;
    Window->Set_Cylinders(8);
    QTest::keyClick(Window, Qt::Key_F5);
    Window->TabSheet_AutoCalibration->PageControl_ACB->setCurrentIndex(1);
    EXPECT_FALSE(Window->TabSheet_AutoCalibration->Button_ACB_StartStop->isEnabled());
    EXPECT_FALSE(Window->TabSheet_AutoCalibration->Panel_ACB_Options->isEnabled());
    // Both tabs share the one Start button, so going back shows that eight cylinders block the
    // adjustment only, not the calibration.
    Window->TabSheet_AutoCalibration->PageControl_ACB->setCurrentIndex(0);
    EXPECT_TRUE(Window->TabSheet_AutoCalibration->Button_ACB_StartStop->isEnabled());
}

TEST_F(Started_Program, F10RunsTheShutDownStepsAndKeepsTheWindow)
{
    Link.Listed << "COM1";
    Start();
    Link.Open = true;
    // The calls made during the start are dropped, so the list below holds the shut-down steps
    // alone: the timers stop before the port is closed.
    Link.Calls.clear();
    QTest::keyClick(Window, Qt::Key_F10);
    EXPECT_EQ(Link.Calls, (QStringList { "stop timers", "close" }));
    EXPECT_TRUE(Window->isVisible());
}

TEST_F(Started_Program, ExitReplacesTheLoaderByItsDownloadedCopy)
{
    Start();
    // The copy is put there after the start, so the exchange checked below has to come from the
    // closing and Finish().
    QFile tmp(Base.filePath("install/QLoader_tmp"));
    ASSERT_TRUE(tmp.open(QIODevice::WriteOnly));
    tmp.write("new loader");
    tmp.close();
    Window->close();
    Program->Finish();
    EXPECT_TRUE(QFile::exists(Base.filePath("install/QLoader")));
    EXPECT_FALSE(QFile::exists(Base.filePath("install/QLoader_tmp")));
}

TEST_F(Started_Program, PostStartOpensTheListedPortElseProbes)
{
    Link.Listed << "COM1";
    Start();
    // The settings name no port, so COM1 is the one the program takes by itself. As it is listed,
    // no probe and no search follow.
    EXPECT_EQ(Link.Calls, QStringList { "open COM1" });
}

TEST_F(Started_Program, PostStartKeepsTryingAListedPortThatIsBusy)
{
    Link.Listed << "COM1";
    Link.Refuse_Open = true;
    Start();
    // The refused port does not lead to a probe: the listed port is asked for again through the
    // saved-port call, which succeeds in the fake.
    EXPECT_EQ(Link.Calls, (QStringList { "open COM1", "open saved" }));
}

TEST_F(Started_Program, PostStartProbesWhileThePortIsNotListed)
{
    Start();
    EXPECT_EQ(Link.Calls, QStringList { "probe" });
}

TEST_F(Started_Program, PostStartSearchesThePortWhenTheSettingSaysSo)
{
    Link.Listed << "COM1";
    // The port is listed on purpose, to show that the search comes before opening it.
    Start("ViretoGAS", {}, "Show_New_Car                 True {}\nSearch_Port                  True {}\n");
    EXPECT_EQ(Link.Calls, QStringList { "search" });
}

TEST_F(Started_Program, UpdaterStartsFromTheInstallationFolderWhenUpdateIsOn)
{
    // An empty file will do, since the starter only records the call. It gets the execute right
    // further down, as a real program has.
    QFile updater(Base.filePath("install/QUpDate"));
    ASSERT_TRUE(updater.open(QIODevice::WriteOnly));
    updater.close();
    updater.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    Start("GasPro");
    ASSERT_EQ(Starter.Started.size(), 1);
    // The updater is told two names: first the one the program runs under, then the product's own.
    EXPECT_EQ(Starter.Started[0], QDir(Base.filePath("install")).absoluteFilePath("QUpDate") + " GasPro ViretoGAS");
}

TEST_F(Started_Program, UpdaterNotStartedWhenUpdateIsOff)
{
    // The updater is present and executable as in the test above, so its absence cannot be why
    // nothing is started.
    QFile updater(Base.filePath("install/QUpDate"));
    ASSERT_TRUE(updater.open(QIODevice::WriteOnly));
    updater.close();
    updater.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    Start("ViretoGAS", {}, "Show_New_Car                 True {}\nUpDate                       False {}\n");
    EXPECT_TRUE(Starter.Started.isEmpty());
}

TEST_F(Started_Program, NewCarPanelOpensWhileNoMoreShowIsUnticked)
{
    Start("ViretoGAS", {}, "Show_New_Car                 False {}\n");
    EXPECT_TRUE(Window->New_Car_Panel_Shown());
    // The main panel is locked as long as the new-car panel is open, and closing that panel has to
    // release it again.
    EXPECT_FALSE(Window->Panel_ViretoGAS->isEnabled());
    QTest::keyClick(Window, Qt::Key_T); // T acts as "Continue"
    EXPECT_FALSE(Window->New_Car_Panel_Shown());
    EXPECT_TRUE(Window->Panel_ViretoGAS->isEnabled());
}

TEST_F(Started_Program, TheProtocolLampShowsOnlyItsColour)
{
    Start();
    EXPECT_TRUE(Window->Label_ProtokolStatus->text().isEmpty());
}
