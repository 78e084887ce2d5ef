/*
 * Starts the whole program in a temporary folder and checks what its user meets at start and at
 * exit: settings, language, fonts, the port, and messages about files that were refused or not
 * saved. A test first puts its settings and language files into the folder, because the program
 * reads them as it starts, then works on the windows and compares the settings file's bytes after
 * Zendar_Exit. Restart stands for the next run and sees what the last one left on disk. The
 * sibling tests replace the runtime folder first, so that the sockets they use are their own.
 */
#include "config/forms/form_dtb.h"
#include "config/settings.h"
#include "config/text_utilities.h"
#include "controller_emulator/controller_emulator.h"
#include "program/forms/message_window.h"
#include "program/language.h"
#include "program/sibling_programs.h"
#include "refused_settings.h"
#include "small_tmpfs.h"
#include "started_zendar.h"
#include "test_support.h"
#include "zendar/forms/form_set.h"
#include "zendar/forms/form_zendar.h"
#include "zendar/forms/zendar_check_dialogs.h"
#include "zendar/forms/zendar_check_host.h"
#include "zendar/forms/zendar_check_panel.h"
#include "zendar/forms/zendar_program.h"
#include "zendar/forms/zendar_status_bar.h"
#include "zendar/forms/zendar_switch_panel.h"
#include "zendar/forms/zendar_widgets.h"
#include "zendar/zendar_settings.h"
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <unistd.h>

namespace
{

// An empty array stands both for an empty file and for one that cannot be opened, so a caller that
// needs the file must check for that itself.
QByteArray Read_All(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Zendar started in a fresh folder without a port to open.
class Zendar_Without_Port : public ::testing::Test, protected Started_Zendar
{
protected:
    // The port list is replaced before the program starts, so a device on the test machine is not
    // offered to it. Tests that need a port set their own list and call Start_Program directly,
    // since Start would put the empty list back.
    void Start()
    {
        Context.Serial_Port_List = [] { return QStringList {}; };
        Start_Program();
        Window = Program->Windows.Form_Zendar;
    }
    // The running program is destroyed before the next one is built, and Start then fetches Window
    // anew, because the old pointer belonged to the old program. It also serves as a first start,
    // when there is no program to end yet.
    void Restart()
    {
        Program.reset();
        Start();
    }
    QString Ini() const { return Base.filePath(QStringLiteral("Zendar.ini")); }
    TForm_Zendar* Window = nullptr;
};

} // namespace

TEST_F(Zendar_Without_Port, ExitWritesItsKeyListInOrderAndAReadBackWritesTheSameFile)
{
    Start();
    // Under its own name the switch panel shows the maker's word.
    EXPECT_EQ(Window->Panel_Control->Label_Pult_Vireto->text(), QString::fromLatin1(Zendar_Maker_Pult_Name));
    Settings_Class& s = *Context.Settings;
    EXPECT_EQ(s.ACB_SCR_Type, "Fast calibration");
    EXPECT_EQ(s.Program_Name[0], "Dunmar 4");
    EXPECT_EQ(s.Program_Name[7], "Halvex TZ");
    // Shared settings and Zendar's own values live in two objects but go into one file, so both
    // kinds are changed here.
    s.Reply_Delay = 75;
    s.Search_Port = false;
    s.Hint_Length = 40;
    s.GEN_Averaging_Num = 12;
    s.OSC_Max_RPM = 6000;
    Zendar_Own_Settings& own = Window->Variable.Settings_Own;
    own.Wheel_Compensation = 5;
    own.Inject_Gas_Line = true;
    Window->Zendar_Exit();

    QByteArray golden = Read_All(test_support::Fixture_Path(QStringLiteral("zendar_exit_golden.ini")));
    // A fixture that cannot be read gives an empty array, and the test stops here instead of
    // comparing with nothing.
    ASSERT_FALSE(golden.isEmpty());
    const QList<QByteArray> expected = golden.split('\n');
    const QByteArray first = Read_All(Ini());
    const QList<QByteArray> written = first.split('\n');
    for (int i = 0; i < std::min(written.size(), expected.size()); ++i)
        EXPECT_EQ(written[i], expected[i]) << "line " << i + 1;
    EXPECT_EQ(written.size(), expected.size());

    // Read back: the values return, and the next exit writes the same file again.
    Restart();
    EXPECT_EQ(Context.Settings->Reply_Delay, 75);
    EXPECT_EQ(Context.Settings->Hint_Length, 40);
    EXPECT_EQ(Context.Settings->OSC_Max_RPM, 6000);
    EXPECT_EQ(Window->Variable.Settings_Own.Wheel_Compensation, 5);
    EXPECT_TRUE(Window->Variable.Settings_Own.Inject_Gas_Line);
    // The petrol line was not touched, so false here shows that the two inject keys are not mixed
    // up.
    EXPECT_FALSE(Window->Variable.Settings_Own.Inject_Petrol_Line);
    Window->Zendar_Exit();
    EXPECT_EQ(Read_All(Ini()), first);
}

TEST_F(Zendar_Without_Port, AnEditionOfAnotherNameTakesItsPanelNameAndModelNamesFromItsFile)
{
    // The same bytes go into both files, so a different result comes from the name the settings
    // run under and not from the contents.
    const QByteArray file = "Name_Pult                    GasMaster {}\r\n"
                            "Program_Name_2               Six Pack {}\r\n"
                            "ACB_SCR_Type                 Slow calibration {}\r\n"
                            "Wheel_Compensation           7 {}\r\n";
    ASSERT_TRUE(Write(QStringLiteral("GasMaster.ini"), file));
    ASSERT_TRUE(Write(QStringLiteral("Zendar.ini"), file));
    {
        // Program name and product name are equal here, which is the case of Zendar under its own
        // name. The edition further down keeps the product name, changes the program name and so
        // reads GasMaster.ini.
        Settings_Environment own;
        own.Program_Folder = Base.path();
        own.Program_Name = own.Product_Name = QStringLiteral("Zendar");
        own.Program_Defaults = Zendar_Shared_Defaults();
        Settings_Class settings(own);
        settings.Settings_Create();
        Zendar_Own_Settings values;
        Zendar_Settings_Create(settings, values, Zendar_Constant::Model_Display_Names);
        // Under its own name the file cannot rename the panel or the models.
        EXPECT_EQ(values.Name_Pult, Zendar_Maker_Pult_Name);
        // The keys count from 1 and the array from 0, so Program_Name_2 belongs to index 1. "Six
        // Pack" is passed over here, while the calibration type and the wheel compensation are
        // taken from the same file.
        EXPECT_EQ(settings.Program_Name[1], "Dunmar 6");
        EXPECT_EQ(settings.ACB_SCR_Type, "Slow calibration");
        EXPECT_EQ(values.Wheel_Compensation, 7);
    }
    Settings_Environment edition;
    edition.Program_Folder = Base.path();
    edition.Program_Name = QStringLiteral("GasMaster");
    edition.Product_Name = QStringLiteral("Zendar");
    edition.Program_Defaults = Zendar_Shared_Defaults();
    Settings_Class settings(edition);
    settings.Settings_Create();
    Zendar_Own_Settings values;
    Zendar_Settings_Create(settings, values, Zendar_Constant::Model_Display_Names);
    EXPECT_EQ(values.Name_Pult, "GasMaster");
    // The file has no key for the first model, so index 0 keeps its built-in name while index 1
    // takes the file's.
    EXPECT_EQ(settings.Program_Name[0], "Dunmar 4");
    EXPECT_EQ(settings.Program_Name[1], "Six Pack");
    // Without the key an edition's panel stays empty.
    ASSERT_TRUE(Write(QStringLiteral("GasMaster.ini"), "Port_Name                    COM3 {}\r\n"));
    Settings_Class plain(edition);
    plain.Settings_Create();
    // The values still hold "GasMaster" from the read before, so the empty name below shows that
    // the field is overwritten even when the key is absent.
    Zendar_Settings_Create(plain, values, Zendar_Constant::Model_Display_Names);
    EXPECT_TRUE(values.Name_Pult.isEmpty());
    EXPECT_EQ(plain.ACB_SCR_Type, "Fast calibration");
}

namespace
{
// The siblings' sockets in a runtime folder of the test's own, so no running program of the family is asked.
class Private_Runtime_Folder
{
public:
    // The old value is saved in the initialiser list before the body replaces it. The environment
    // belongs to the whole process, so this object must exist before a listener is opened or a
    // sibling is asked.
    Private_Runtime_Folder()
        : Old(qgetenv("XDG_RUNTIME_DIR"))
    {
        qputenv("XDG_RUNTIME_DIR", Folder.path().toLocal8Bit());
    }
    // The body runs before the members are destroyed, so the variable is put back before the
    // temporary folder is removed. A variable that was unset and one that was empty both read as
    // empty here, and both end up unset.
    ~Private_Runtime_Folder()
    {
        if (Old.isEmpty())
            qunsetenv("XDG_RUNTIME_DIR");
        else
            qputenv("XDG_RUNTIME_DIR", Old);
    }
    Private_Runtime_Folder(const Private_Runtime_Folder&) = delete;
    Private_Runtime_Folder& operator=(const Private_Runtime_Folder&) = delete;

private:
    QTemporaryDir Folder;
    QByteArray Old;
};
} // namespace

TEST(Zendar_Sibling_Close, OnlyTheLastRunningInZendarsOrderIsAskedAndAwaited)
{
    Private_Runtime_Folder runtime;
    // With nobody listening the result is an empty name, which is how a caller learns that no
    // sibling was asked.
    EXPECT_TRUE(Zendar_Program::Close_Running_Sibling(500).isEmpty());
    QStringList asked;
    // Each listener notes its name before it replies, so the list shows who was really asked,
    // independently of the name the call returns. The list is captured by reference and therefore
    // has to be declared before the listeners, so that it outlives them.
    auto listener = [&asked](const char* name) {
        return std::make_unique<Sibling_Listener>(QLatin1String(name), [&asked, name](std::function<void()> reply) {
            asked.append(QLatin1String(name));
            reply();
        });
    };
    auto vireto = listener("TForm_ViretoGAS");
    EXPECT_EQ(Zendar_Program::Close_Running_Sibling(), "TForm_ViretoGAS");
    EXPECT_EQ(asked, QStringList { "TForm_ViretoGAS" });
    asked.clear();
    // Sorvik's window comes last in the order, the old 2D program first.
    auto sorvik = listener("TForm_CLB_3D");
    auto old = listener("TForm_Dunmar");
    auto zendar = listener("TForm_Zendar");
    EXPECT_EQ(Zendar_Program::Close_Running_Sibling(), "TForm_CLB_3D");
    EXPECT_EQ(asked, QStringList { "TForm_CLB_3D" });
    asked.clear();
    // Dropping the listener takes Sorvik out of the running. Three remain, and Zendar is asked
    // ahead of the old program and of Vireto.
    sorvik.reset();
    EXPECT_EQ(Zendar_Program::Close_Running_Sibling(), "TForm_Zendar");
    EXPECT_EQ(asked, QStringList { "TForm_Zendar" });
}

TEST_F(Zendar_Without_Port, ARunningZendarAskedToCloseLetsGoOfItsPortWritesItsSettingsAndCloses)
{
    Private_Runtime_Folder runtime;
    emulator::Controller_Emulator controller(
        emulator::Controller_State::Defaults(QStringLiteral("Dunmar"), 448, emulator::Protocol_Class::Chained));
    QString error;
    ASSERT_TRUE(controller.Open(&error)) << error.toStdString();
    const QString port = controller.Device_Path();
    ASSERT_TRUE(Write(QStringLiteral("Zendar.ini"), "Port_Name                    " + port.toLocal8Bit() + " {}\r\n"));
    // This list is kept by calling Start_Program and not Start, which would replace it with the
    // empty one.
    Context.Serial_Port_List = [port] { return QStringList { port }; };
    Start_Program();
    Window = Program->Windows.Form_Zendar;
    Program->Listen_For_Siblings();
    // The link must be up before the request to close, otherwise the closed port checked below
    // would prove nothing.
    ASSERT_TRUE(test_support::Wait_Until([&] { return Context.Link.Link_Connected; }, 10000));
    // The file is removed while the program runs, so finding it again later shows that the closing
    // program wrote it.
    ASSERT_TRUE(QFile::remove(Ini()));
    // A second Zendar starting asks this one.
    EXPECT_EQ(Zendar_Program::Close_Running_Sibling(), "TForm_Zendar");
    EXPECT_FALSE(Context.Link.Port_Open);
    EXPECT_TRUE(QFile::exists(Ini()));
    EXPECT_FALSE(Window->isVisible());
}

TEST_F(Zendar_Without_Port, EnglishMenuShowsHintsAndCaptionsInEnglishAndKeepsTheChosenLanguage)
{
    ASSERT_TRUE(QDir(Base.path()).mkpath(QStringLiteral("Language")));
    ASSERT_TRUE(Write(QStringLiteral("Language/Testish.lng"),
        "Testish language\r\nDTB_Form Kundenliste\r\nDiagram Diagramm\r\nDiagram_Hint Diagramm-Hinweis\r\n"));
    ASSERT_TRUE(Write(QStringLiteral("Zendar.ini"),
        "Language                     Testish {}\r\nEnglish_Menu                 True {}\r\n"
        "Testish_N                    DejaVu Serif {}\r\nFull_Screen                  False {}\r\n"));
    Start();
    const Settings_Class& settings = *Context.Settings;
    ASSERT_EQ(settings.Language, "Testish");
    Language_Layer& layer = Context.Language->Language();
    // Hints are wrapped to the set length before they are shown, so the expected texts go through
    // the same wrapping.
    auto wrapped = [&](const QString& text) { return Wrap_Hint_Text(text, settings.Hint_Length); };
    // Captions stay in the chosen language; hints and window captions are English.
    auto* diagram = Window->findChild<QLabel*>(QStringLiteral("Label_Diagram"));
    EXPECT_EQ(diagram->text(), "Diagramm");
    EXPECT_EQ(diagram->toolTip(), wrapped(layer.Get_English_Text(QStringLiteral("Diagram_Hint"))));
    EXPECT_EQ(Program->Windows.Form_DTB->windowTitle(), layer.Get_English_Text(QStringLiteral("DTB_Form")));
    QDialog about;
    Window->Zendar_Set_Caption_English_Menu(&about, QStringLiteral("DTB_Form"));
    EXPECT_EQ(about.windowTitle(), layer.Get_English_Text(QStringLiteral("DTB_Form")));
    EXPECT_EQ(settings.Language, "Testish");

    // Off: everything in the chosen language, and a window caption is left alone.
    Context.Settings->English_Menu = false;
    // After the flag has changed, this call sets the hints and captions of the windows already
    // built once more.
    Window->Zendar_Apply_Menu_Language();
    EXPECT_EQ(diagram->toolTip(), wrapped(QStringLiteral("Diagramm-Hinweis")));
    EXPECT_EQ(Program->Windows.Form_DTB->windowTitle(), "Kundenliste");
    about.setWindowTitle(QStringLiteral("kept"));
    Window->Zendar_Set_Caption_English_Menu(&about, QStringLiteral("DTB_Form"));
    EXPECT_EQ(about.windowTitle(), "kept");
    EXPECT_EQ(settings.Language, "Testish");
}

// The check's two dialogs take the chosen language's texts and font; their captions follow the English-menu rule.
TEST_F(Zendar_Without_Port, CheckDialogsTakeTheLanguageFontAndTheEnglishMenuCaption)
{
    ASSERT_TRUE(QDir(Base.path()).mkpath(QStringLiteral("Language")));
    ASSERT_TRUE(Write(QStringLiteral("Language/Testish.lng"),
        "Testish language\r\nForm_RPM_Set Drehzahlteiler\r\nForm_Injection_Set Einspritzart\r\n"
        "Scaler Teiler\r\nContinue Weiter\r\n"));
    // The key made of the language's name and "_N" names the font that the dialogs are expected to
    // take.
    ASSERT_TRUE(Write(QStringLiteral("Zendar.ini"),
        "Language                     Testish {}\r\nEnglish_Menu                 True {}\r\n"
        "Testish_N                    DejaVu Serif {}\r\nFull_Screen                  False {}\r\n"));
    Start();
    Language_Layer& layer = Context.Language->Language();
    Zendar_Check_Window_Host& check = *Window->Check;
    check.Open_RPM_Dialog();
    TForm_RPM_set& rpm = *check.RPM_Dialog;
    EXPECT_EQ(rpm.windowTitle(), layer.Get_English_Text(QStringLiteral("Form_RPM_Set")));
    EXPECT_EQ(rpm.Label_RPM_Prescaler->text(), "Teiler");
    EXPECT_EQ(rpm.Button_RPM_Continue->text(), "Weiter");
    EXPECT_EQ(rpm.font().family(), "DejaVu Serif");
    EXPECT_EQ(rpm.Label_RPM_Msg->font().family(), "DejaVu Serif");
    rpm.hide();
    check.Open_Injection_Dialog();
    TForm_Injection_Set& injection = *check.Injection_Dialog;
    EXPECT_EQ(injection.windowTitle(), layer.Get_English_Text(QStringLiteral("Form_Injection_Set")));
    EXPECT_EQ(injection.Button_Continue->text(), "Weiter");
    EXPECT_EQ(injection.Label_Msg->font().family(), "DejaVu Serif");
    injection.hide();

    // Without the English menu the caption is the language's.
    Context.Settings->English_Menu = false;
    // The reference taken at the first opening is still used after this one, so the dialog must
    // remain the same object and only get its caption anew.
    check.Open_RPM_Dialog();
    EXPECT_EQ(rpm.windowTitle(), "Drehzahlteiler");
    rpm.hide();
    Window->setEnabled(true);
}

// The settings window's demonstration box (hidden from the fitter) is what restarts a check at its end.
TEST_F(Zendar_Without_Port, DemonstrationFollowsTheSettingsWindowsHiddenBox)
{
    Start();
    QCheckBox* box = Program->Windows.Form_SET->CheckBox_Demonstration;
    // A child of a hidden window is never visible, so the window is shown first; only then does
    // the next check say something about the box itself.
    Program->Windows.Form_SET->show();
    EXPECT_FALSE(box->isVisible());
    Zendar_Check_Window_Host& check = *Window->Check;
    EXPECT_FALSE(check.Demonstration());
    box->setChecked(true);
    EXPECT_TRUE(check.Demonstration());
    // A check's end (the stop program) starts the restart timer only while the box is ticked.
    check.Script.Run_Fixed({ 100 });
    EXPECT_TRUE(check.Timer_Demo.isActive());
    // The timer is stopped by hand, so an active timer after the second run could only have been
    // started by that run.
    check.Timer_Demo.stop();
    box->setChecked(false);
    check.Script.Run_Fixed({ 100 });
    EXPECT_FALSE(check.Timer_Demo.isActive());
    Program->Windows.Form_SET->hide();
}

TEST_F(Zendar_Without_Port, TheLanguageFontChangesOnlyTheFamily)
{
    Start();
    auto* rpm = Window->findChild<QLabel*>(QStringLiteral("Label_RPM"));
    const QFont rpm_before = rpm->font();
    const QFont start_before = Window->Panel_Start->Label_Btn_Start->font();
    // The two labels must differ in size from the start, or a font change that gave both the same
    // size could go unnoticed.
    ASSERT_GT(start_before.pointSize(), rpm_before.pointSize());
    Context.Settings->Language_Font_Name = "DejaVu Serif";
    Window->Zendar_Apply_Font_Windows();
    for (QWidget* control : std::initializer_list<QWidget*> { Window, rpm, Window->Panel_Start->Label_Btn_Start,
             Window->Panel_Zendar, Window->Panel_Status_Bar->Panel_ModeStatus })
        EXPECT_EQ(control->font().family(), "DejaVu Serif") << control->objectName().toStdString();
    EXPECT_EQ(rpm->font().pointSize(), rpm_before.pointSize());
    EXPECT_EQ(rpm->font().bold(), rpm_before.bold());
    EXPECT_EQ(Window->Panel_Start->Label_Btn_Start->font().pointSize(), start_before.pointSize());
    EXPECT_TRUE(Window->Panel_Zendar->font().bold());
    // The size, style and colour flags of the shared windows' call change nothing.
    QLabel label;
    QFont small = label.font();
    small.setPointSize(7);
    small.setItalic(true);
    label.setFont(small);
    // The first flag decides whether the font's name is taken. The four after it are set as well,
    // yet the 7 points and the italics stay; in the last call the first flag is false and "Other"
    // is not applied.
    Window->Zendar_Apply_Font_To_Control(&label, true, true, true, true, true);
    EXPECT_EQ(label.font().family(), "DejaVu Serif");
    EXPECT_EQ(label.font().pointSize(), 7);
    EXPECT_TRUE(label.font().italic());
    Context.Settings->Language_Font_Name = "Other";
    Window->Zendar_Apply_Font_To_Control(&label, false, true);
    EXPECT_EQ(label.font().family(), "DejaVu Serif"); // without the name flag
}

// The port named in the settings is not there at start (an adapter plugged in later), or another program holds
// it: Zendar tries it again until it opens, and connects.
TEST_F(Zendar_Without_Port, APortMissingOrBusyAtStartIsOpenedOnceItIsFree)
{
    for (const bool busy : { false, true }) {
        SCOPED_TRACE(busy ? "busy" : "missing");
        emulator::Controller_Emulator controller(
            emulator::Controller_State::Defaults(QStringLiteral("Dunmar"), 448, emulator::Protocol_Class::Chained));
        QString error;
        ASSERT_TRUE(controller.Open(&error)) << error.toStdString();
        const QString port = Base.filePath(busy ? QStringLiteral("ttyBusy") : QStringLiteral("ttyUSB0"));
        QFile::remove(port);
        if (busy) {
            ASSERT_TRUE(QFile::link(controller.Device_Path(), port));
        }
        // Another program's lock on the device.
        const int holder = busy ? ::open(QFile::encodeName(port).constData(), O_RDWR | O_NOCTTY | O_NONBLOCK) : -1;
        if (busy) {
            ASSERT_EQ(::flock(holder, LOCK_EX | LOCK_NB), 0);
        }
        ASSERT_TRUE(
            Write(QStringLiteral("Zendar.ini"), "Port_Name                    " + port.toLocal8Bit() + " {}\r\n"));
        // The list is worked out at each call, so the missing port turns up as soon as its link
        // exists, while the busy one is listed from the start.
        Context.Serial_Port_List = [port] { return QFile::exists(port) ? QStringList { port } : QStringList {}; };
        Program.reset();
        Start_Program();
        // The condition is false at every look, so the full 1500 passes and the program has had
        // time to try the port.
        test_support::Wait_Until([] { return false; }, 1500);
        EXPECT_FALSE(Context.Link.Port_Open);
        // Closing the only descriptor of that opening releases the lock. In neither case is the
        // program told, so it has to find the port by trying again.
        if (busy) {
            ::close(holder);
        } else {
            ASSERT_TRUE(QFile::link(controller.Device_Path(), port));
        }
        EXPECT_TRUE(test_support::Wait_Until([&] { return Context.Link.Link_Connected; }, 10000));
        // The program is a member of the fixture and the controller is local to this round, so the
        // program is ended first, while its device still exists.
        Program.reset();
    }
}

TEST_F(Zendar_Without_Port, SettingsThatCouldNotBeWrittenAtExitAreToldInWordsAtTheNextStart)
{
    // The small disk is mounted over the folder before the settings file is written, so that the
    // file lies on it. Mounting may not be permitted, and then the test is skipped.
    Small_Tmpfs disk(Base.path(), 64);
    if (!disk.Is_Mounted())
        GTEST_SKIP() << "cannot mount a small tmpfs here";
    const QByteArray old = "Port_Name                    COM3 {}\r\nReply_Delay                  75 {}\r\n";
    ASSERT_TRUE(Write(QStringLiteral("Zendar.ini"), old));
    Start();
    // The disk is filled only after the start, so the settings have been read normally and it is
    // the write at exit that finds no room.
    ASSERT_TRUE(disk.Fill());
    // 80 differs from the 75 on disk, so unchanged bytes after the exit mean that the old file was
    // really kept.
    Context.Settings->Reply_Delay = 80;
    Window->Zendar_Exit();
    EXPECT_EQ(Read_All(Ini()), old) << "the old settings stay whole";

    QFile::remove(Base.filePath(QStringLiteral("filler"))); // the fitter frees some space
    Restart();
    TForm_MSG& message = *Program->Windows.Form_MSG;
    // The label can still be null before a message is shown, so the pointer is tested before its
    // text. The same wait is used wherever a message at the start is expected.
    ASSERT_TRUE(test_support::Wait_Until(
        [&] { return message.Text_Label() && !message.Text_Label()->text().isEmpty(); }, 3000));
    EXPECT_TRUE(message.Text_Label()->text().contains(QStringLiteral("settings were not saved")))
        << message.Text_Label()->text().toStdString();
    EXPECT_TRUE(message.Text_Label()->text().contains(Ini()));
}

// A language file that is binary is said at the start, naming it, and the texts are English; a settings file in
// UTF-16 is said too and stays as it was through the exit.
// A settings file of random bytes, or a car file put in its place, is said at the start, naming it, and stays as
// it was through the exit and a second run.
TEST_F(Zendar_Without_Port, ASettingsFileOfOtherContentsIsToldAtStartAndNeverWrittenOver)
{
    for (const Refused_Settings_File& refused : Refused_Settings_Files()) {
        SCOPED_TRACE(refused.Name);
        ASSERT_TRUE(Write(QStringLiteral("Zendar.ini"), refused.Bytes));
        // The second run starts from what the first exit left, so it must refuse the file and say
        // so again.
        for (int run = 0; run < 2; ++run) {
            Restart();
            TForm_MSG& message = *Program->Windows.Form_MSG;
            ASSERT_TRUE(test_support::Wait_Until(
                [&] { return message.Text_Label() && !message.Text_Label()->text().isEmpty(); }, 3000));
            EXPECT_TRUE(message.Text_Label()->text().contains(QLatin1String(refused.Says)))
                << message.Text_Label()->text().toStdString();
            EXPECT_TRUE(message.Text_Label()->text().contains(Ini()));
            Window->Zendar_Exit();
            EXPECT_EQ(Read_All(Ini()), refused.Bytes);
        }
    }
}

TEST_F(Zendar_Without_Port, FilesRefusedAtStartAreToldAtOnceNamingThem)
{
    // The length is given because these two bytes are a byte order mark and not text. They
    // announce UTF-16 with the low byte first, so the loop puts a zero byte after each character:
    // 'R' becomes 52 00.
    QByteArray utf16("\xFF\xFE", 2);
    for (const char c : QByteArray("Reply_Delay                  75 {}\r\n"))
        utf16 += QByteArray(1, c) + QByteArray(1, '\0');
    ASSERT_TRUE(Write(QStringLiteral("Zendar.ini"), utf16));
    Start();
    TForm_MSG& message = *Program->Windows.Form_MSG;
    ASSERT_TRUE(test_support::Wait_Until(
        [&] { return message.Text_Label() && !message.Text_Label()->text().isEmpty(); }, 3000));
    EXPECT_TRUE(message.Text_Label()->text().contains(QStringLiteral("UTF-16")))
        << message.Text_Label()->text().toStdString();
    EXPECT_TRUE(message.Text_Label()->text().contains(Ini()));
    Window->Zendar_Exit();
    EXPECT_EQ(Read_All(Ini()), utf16);

    ASSERT_TRUE(Write(QStringLiteral("Zendar.ini"), "Language                     Russian {}\r\n"));
    ASSERT_TRUE(QDir(Base.path()).mkpath(QStringLiteral("Language")));
    // The length is needed because of the zero byte inside: 12 characters up to the equals sign,
    // the zero and the byte 1 make 14. Without it the array would end after 12 and hold plain text
    // only.
    ASSERT_TRUE(Write(QStringLiteral("Language/Russian.lng"), QByteArray("Form_Zendar=\0\x01", 14)));
    Restart();
    // The message window is fetched again, since the one used above went with the program that
    // Restart ended.
    TForm_MSG& again = *Program->Windows.Form_MSG;
    ASSERT_TRUE(
        test_support::Wait_Until([&] { return again.Text_Label() && !again.Text_Label()->text().isEmpty(); }, 3000));
    EXPECT_TRUE(again.Text_Label()->text().contains(Base.filePath(QStringLiteral("Language/Russian.lng"))))
        << again.Text_Label()->text().toStdString();
    EXPECT_TRUE(again.Text_Label()->text().contains(QStringLiteral("English")));

    // Chosen again in the settings window, the language's refused file is said again.
    again.Close_MSG_Window();
    // The old message must be gone before the language is chosen again, or the wait at the end
    // could find the old text and pass at once.
    ASSERT_TRUE(test_support::Wait_Until([&] { return again.MSG_Text().isEmpty(); }, 3000));
    auto* language = Program->Windows.Form_SET->findChild<QComboBox*>(QStringLiteral("ComboBox_Language"));
    ASSERT_TRUE(language);
    // English is chosen first, so that going back to Russian is a real change. Setting the text
    // from code does not emit activated, which Qt keeps for a user's choice, so it is emitted by
    // hand to reach what is connected to it.
    for (const char* name : { "English", "Russian" }) {
        language->setCurrentText(QString::fromLatin1(name));
        emit language->activated(language->currentIndex());
    }
    EXPECT_TRUE(test_support::Wait_Until(
        [&] { return again.MSG_Text().contains(Base.filePath(QStringLiteral("Language/Russian.lng"))); }, 3000))
        << again.MSG_Text().toStdString();
}
