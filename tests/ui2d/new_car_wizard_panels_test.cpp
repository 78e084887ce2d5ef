// The new-car wizard's panels in the running program: captions and hints from the language, the polarity signs,
// the keys and presses that move between fields and steps, the comments and factors of the car files it writes
// and loads, and the start panel's own small window.
#include "config/forms/configuration_page.h"
#include "config/key_file.h"
#include "config/text_utilities.h"
#include "link/request_loop.h"
#include "platform/forms/cfg_up_down.h"
#include "platform/forms/colour_qt.h"
#include "program/english_catalogue.h"
#include "program/language_services.h"
#include "program/program_link.h"
#include "started_viretogas.h"
#include "test_support.h"
#include "ui2d/forms/form_qg_input.h"
#include "ui2d/forms/form_viretogas.h"
#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QKeySequence>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QStackedWidget>
#include <QTest>
#include <gtest/gtest.h>

namespace
{

// The catalogue is built on the first call and shared by all later ones. Expected texts are taken
// from it, so a reworded English text does not break the tests.
QString English(const char* key)
{
    static const English_Catalogue catalogue(Program_Variant::ViretoGAS);
    return catalogue.Get_English_Text(QLatin1String(key));
}

// There is no SetUp here: each test starts the program itself, because some must first write a
// language or settings file for the start to read.
class New_Car_Wizard_Panels : public ::testing::Test, protected Started_ViretoGAS
{
protected:
    TForm_ViretoGAS& Window() { return *Program->Windows.Form_ViretoGAS; }
    TForm_QG_Input& Wizard() { return *Program->Windows.Form_QG_Input; }
    Configuration_Page& Page() { return *Window().TabSheet_Configuration; }
    // Searches the wizard only, as the Configuration page has controls with the same names. A
    // missing control is recorded as a failure and null is returned, since a fatal assertion is
    // not possible in a function that returns a value.
    template <class T = QWidget> T* In_Wizard(const char* name)
    {
        T* w = Wizard().findChild<T*>(QLatin1String(name));
        EXPECT_NE(w, nullptr) << name;
        return w;
    }
    // A second language whose file names a few texts; the rest fall back to English.
    void Start_In_Testish(const QByteArray& extra_settings = {})
    {
        QDir(Base.path()).mkpath(QStringLiteral("Language"));
        // The first line names the language, and each further line is a key, a space and its text.
        // The file must exist before the program starts with Testish as its language.
        Write(QStringLiteral("Language/Testish.lng"),
            "Testish\r\n"
            "Form_QG_Input Neuwagen-Assistent\r\n"
            "Label_Car_Model Modell\r\n"
            "Label_CFG_PG_Temper Verdampfertemperatur\r\n"
            "Button_IN_Next Weiter\r\n"
            "GroupBox_IN_Car Auto\r\n"
            "GroupBox_IN_Switch_Gas Umschalten auf Gas\r\n"
            "RPM_Source_Rem Drehzahlquelle\r\n");
        Start_Program_Plain("Language                     Testish {}\r\n" + extra_settings);
    }
    // Writes the link and engine state straight into the context, so no controller is needed. Call
    // it before opening the wizard, which picks its first step from this state.
    void Controller(bool connected, bool engine, int firmware = 230)
    {
        Context.Link.Link_Connected = connected;
        Context.Live.Engine_Running = engine;
        Context.Link.Firmware_Version = firmware;
        Context.Live.Work_State = 1;
    }
    // With a connected controller and a running engine the wizard opens at step 2, so smaller
    // steps cannot be asked for. Next must stay enabled on the way, as the loop ends only when the
    // step is reached.
    void Open_At(int step)
    {
        Controller(true, true);
        Window().Button_Input->click();
        while (Wizard().Logic.Input_Step < step)
            Wizard().Button_IN_Next->click();
        ASSERT_EQ(Wizard().Logic.Input_Step, step);
        Wizard().activateWindow();
    }
    // Asks the wizard for its own focus widget, which Qt remembers even while another window is
    // active. Empty when nothing in the wizard has had the focus.
    QString Focused() { return Wizard().focusWidget() ? Wizard().focusWidget()->objectName() : QString(); }
};

QRgb Pixel(const QLabel* label, int x, int y)
{
    return label->pixmap().toImage().pixel(x, y);
}

} // namespace

// Compares texts that the Testish file has with texts it lacks, and checks the signs that the
// wizard adds around them.
TEST_F(New_Car_Wizard_Panels, CaptionsComeFromTheLanguageWithEnglishWhereItHasNone)
{
    Start_In_Testish();
    Controller(true, true);
    Window().Button_Input->click();
    EXPECT_EQ(In_Wizard<QLabel>("Label_Car_Model")->text(), QStringLiteral("Modell"));
    // The switch-over labels point at their direction.
    EXPECT_EQ(In_Wizard<QLabel>("Label_CFG_PG_Temper")->text(), QStringLiteral("Verdampfertemperatur >"));
    // The file has no entry for this label, so the English text is used, and the sign is still
    // added to it.
    EXPECT_EQ(
        In_Wizard<QLabel>("Label_CFG_GP_TempVap")->text(), English("Label_CFG_GP_TempVap") + QStringLiteral(" <"));
    // The file holds only the word Weiter; the wizard adds the shortcut mark and the arrow.
    EXPECT_EQ(Wizard().Button_IN_Next->text(), QStringLiteral("&Weiter >"));
    EXPECT_EQ(Wizard().Button_IN_Back->text(), QStringLiteral("< &") + English("Button_IN_Back"));
    EXPECT_EQ(In_Wizard<QGroupBox>("GroupBox_IN_Switch_Gas")->title(), QStringLiteral("Umschalten auf Gas"));
    // The file does give a text for this box, Auto, so an empty title shows that the wizard leaves
    // it out on purpose.
    EXPECT_TRUE(In_Wizard<QGroupBox>("GroupBox_IN_Car")->title().isEmpty()) << "the car-data box has no caption";
    // Boxes and radio buttons carry their caption label's text.
    EXPECT_EQ(
        In_Wizard<QRadioButton>("RadioButton_CFG_SequentInjection")->text(), English("Label_CFG_SequentInjection"));
    EXPECT_EQ(In_Wizard<QCheckBox>("CheckBox_IN_Petrol_Pass_ON")->text(), English("Label_IN_Petrol_Pass_ON"));
    EXPECT_EQ(In_Wizard<QLabel>("Label_Date_Mounting")->text(), English("Label_Date_Mounting"));
    // The catalogue key is spelled differently from the control's name, so this label cannot be
    // looked up by its own name.
    EXPECT_EQ(In_Wizard<QLabel>("Label_IN_About_Technic")->text(), English("Label_Abou_Technic"));
    // The caption, then the step the fitter is at (the wizard opened on a running engine: step 2).
    EXPECT_EQ(Wizard().windowTitle(), QStringLiteral("Neuwagen-Assistent - Step 2 of 13"));
    // Reopened, nothing is decorated twice.
    Wizard().Button_IN_Cancel->click();
    Window().Button_Input->click();
    // The second opening has to start from the plain text again; adding to the label's current
    // text would give two signs after it.
    EXPECT_EQ(In_Wizard<QLabel>("Label_CFG_PG_Temper")->text(), QStringLiteral("Verdampfertemperatur >"));
    EXPECT_EQ(Wizard().Button_IN_Next->text(), QStringLiteral("&Weiter >"));
    EXPECT_EQ(Wizard().windowTitle(), QStringLiteral("Neuwagen-Assistent - Step 2 of 13"));
}

// The file translates the window caption as well, but with English_Menu on the English one must
// win. The labels inside keep their translation.
TEST_F(New_Car_Wizard_Panels, TheWindowCaptionFollowsEnglishMenu)
{
    Start_In_Testish("English_Menu                 True {}\r\n");
    Controller(true, true);
    Window().Button_Input->click();
    EXPECT_EQ(Wizard().windowTitle(), English("Form_QG_Input") + " - Step 2 of 13");
    EXPECT_EQ(In_Wizard<QLabel>("Label_Car_Model")->text(), QStringLiteral("Modell")) << "only the caption";
}

TEST_F(New_Car_Wizard_Panels, HintsAndHelpCursorsFollowTheHintSetting)
{
    Start_Program_Plain();
    // One control, the catalogue key of its hint and whether it also gets the question-mark
    // cursor. In the table below the buttons and up-downs keep the arrow.
    struct Case {
        const char* Control;
        const char* Key;
        bool Help_Cursor;
    };
    const Case cases[] = {
        { "RadioGroup_IN_RPM_Source", "RPM_Source_Hint", true },
        { "Button_CFG_RPM_Scaler", "RPM_Scaler_Hint", false },
        { "Image_IN_Plius", "Polarity_Pulse_Hint", true },
        { "CheckBox_CFG_Polarity_Minus", "Polarity_Pulse_Hint", true },
        { "Image_IN_Polarity", "Polarity_Pulse_Hint", true },
        { "RadioButton_CFG_SequentInjection", "SequentInjection_Hint", true },
        { "RadioButton_CFG_MonoInjection", "NoSequentInjection_Hint", true },
        { "UpDown_IN_Petrol_Filter", "Petrol_Filter_Hint", false },
        { "Button_Inject_Detect", "Button_Inject_Detect_Hint", false },
        { "Label_CFG_PG_Temper", "PG_Temper_Hint", true },
        { "UpDown_CFG_PG_Temper", "PG_Temper_Hint", false },
        { "UpDown_CFG_PG_Delay", "PG_Delay_Hint", false },
        { "UpDown_CFG_PG_Preheating", "PG_Preheating_MP_Hint", false },
        { "Label_CFG_GP_Time", "GP_Time_Hint", true },
    };
    // A short limit, so that the hints are really wrapped. The expected text goes through the same
    // function with the same 20.
    Context.Settings->Hint_Length = 20;
    // On comes first, so the second opening must also clear the hints and cursors that the first
    // one set.
    for (const bool on : { true, false }) {
        Context.Settings->Show_Hint = on;
        Controller(true, true);
        Window().Button_Input->click();
        for (const Case& c : cases) {
            QWidget* w = In_Wizard(c.Control);
            ASSERT_NE(w, nullptr);
            // Compares with an empty string when hints are off, so a leftover from the round
            // before is caught.
            EXPECT_EQ(w->toolTip(), on ? Wrap_Hint_Text(English(c.Key), 20) : QString()) << c.Control << on;
            EXPECT_EQ(w->cursor().shape(), on && c.Help_Cursor ? Qt::WhatsThisCursor : Qt::ArrowCursor)
                << c.Control << on;
        }
        Wizard().Button_IN_Cancel->click();
    }
    // The reduced controller's preheating has a hint of its own.
    Context.Settings->Show_Hint = true;
    // The loop ended with hints off, so they are switched on again first. The preheating hint is
    // chosen at the opening, which therefore has to follow this line.
    Context.Link.KR_Model = true;
    Window().Button_Input->click();
    EXPECT_EQ(In_Wizard("UpDown_CFG_PG_Preheating")->toolTip(), Wrap_Hint_Text(English("PG_Preheating_KR_Hint"), 20));
}

// Checks the drawn signs by single pixels, then presses them and follows the value through the
// configuration, the wizard's box and the page's box of the same name.
TEST_F(New_Car_Wizard_Panels, SignPicturesAreDrawnAndTheirPressesTickTheirBox)
{
    Start_Program_Plain();
    for (const char* name : { "CheckBox_CFG_Polarity_Plius", "CheckBox_CFG_Polarity_Minus" })
        Page().Control(QLatin1String(name))->setEnabled(true);
    Open_At(8);
    QLabel* plus_sign = Wizard().Image_IN_Plius;
    QLabel* minus_sign = Wizard().Image_IN_Minus;
    // The pixel positions below assume this size; with another one they would miss the bars.
    ASSERT_EQ(plus_sign->size(), QSize(14, 14));
    const QRgb black = qRgb(0, 0, 0);
    const QRgb face = Wizard().palette().color(QPalette::Button).rgb();
    // Plus: both bars through (7, 7); minus: the horizontal bar only.
    EXPECT_EQ(Pixel(plus_sign, 7, 2), black);
    EXPECT_EQ(Pixel(plus_sign, 2, 7), black);
    // The point (2, 2) lies on neither bar, so it must show the button colour behind the sign.
    EXPECT_EQ(Pixel(plus_sign, 2, 2), face);
    EXPECT_EQ(Pixel(minus_sign, 2, 7), black);
    // The same point is black in the plus sign: the vertical bar is what tells the two pictures
    // apart.
    EXPECT_EQ(Pixel(minus_sign, 7, 2), face);

    // Starts from plus, so that the press on the minus sign has something to change. The value is
    // written directly, so the page and the wizard are then both told to show it.
    Context.Configuration->Polarity_Pulse = true;
    Page().Editor().CFG_Show();
    Wizard().Show_Input_Values();
    QTest::mouseClick(minus_sign, Qt::LeftButton, {}, QPoint(7, 7));
    EXPECT_FALSE(Context.Configuration->Polarity_Pulse);
    EXPECT_TRUE(In_Wizard<QCheckBox>("CheckBox_CFG_Polarity_Minus")->isChecked());
    // The press in the wizard must also reach the page's own box, not only the copy of it in the
    // wizard.
    EXPECT_TRUE(Page().Control_As<QCheckBox>(QStringLiteral("CheckBox_CFG_Polarity_Minus"))->isChecked());
    QTest::mouseClick(plus_sign, Qt::LeftButton, {}, QPoint(7, 7));
    EXPECT_TRUE(Context.Configuration->Polarity_Pulse);
    EXPECT_FALSE(In_Wizard<QCheckBox>("CheckBox_CFG_Polarity_Minus")->isChecked());

    // Without the plus polarity in the firmware the plus sign is grey and its press does nothing.
    Context.Link.Firmware_Version = 199;
    // Starts from minus: if the press on the grey plus sign still worked, the value would become
    // true and the last check would fail.
    Context.Configuration->Polarity_Pulse = false;
    Page().Editor().CFG_Show();
    Wizard().Show_Input_Values();
    EXPECT_EQ(Pixel(plus_sign, 7, 2), QColor(Qt::gray).rgb());
    // Only the plus sign depends on the firmware, so the minus sign stays black.
    EXPECT_EQ(Pixel(minus_sign, 2, 7), black);
    QTest::mouseClick(plus_sign, Qt::LeftButton, {}, QPoint(7, 7));
    EXPECT_FALSE(Context.Configuration->Polarity_Pulse);
}

TEST_F(New_Car_Wizard_Panels, APressOnAValueEditGivesTheKeysToItsStepPanel)
{
    Start_Program_Plain();
    // Twin is the page's control that decides whether the wizard's edit is enabled. To_Panel says
    // whether a press on the edit hands the focus to the step's panel; Edit_CFG_GP_Time keeps it.
    struct Case {
        int Step;
        const char* Edit;
        const char* Twin;
        bool To_Panel;
    };
    const Case cases[] = {
        { 5, "Edit_CFG_RPM_Filter", "UpDown_CFG_RPM_Filter", true },
        { 9, "Edit_CFG_PG_Temper", "UpDown_CFG_PG_Temper", true },
        { 9, "Edit_CFG_PG_Time", "UpDown_CFG_PG_Time", true },
        { 10, "Edit_CFG_GP_Pressure", "UpDown_CFG_GP_Pressure", true },
        { 10, "Edit_CFG_GP_TempVap", "UpDown_CFG_GP_TempVap", true },
        { 10, "Edit_CFG_GP_Time", "UpDown_CFG_GP_Time", false },
    };
    for (const Case& c : cases) {
        Page().Control(QLatin1String(c.Twin))->setEnabled(true);
        Open_At(c.Step);
        // The page's control was enabled by hand, so the wizard is told to take over that state
        // before the edit is pressed.
        Wizard().Sync_Input_Enabled();
        auto* edit = In_Wizard<QLineEdit>(c.Edit);
        ASSERT_TRUE(edit->isEnabled()) << c.Edit;
        // Puts the focus somewhere else first, so that the result can only come from the press.
        Wizard().Button_IN_Cancel->setFocus();
        QTest::mouseClick(edit, Qt::LeftButton, {}, QPoint(5, 5));
        const QString panel = Wizard().Steps->currentWidget()->objectName();
        EXPECT_EQ(Focused(), c.To_Panel ? panel : QString::fromLatin1(c.Edit)) << c.Edit;
        // Closes the wizard, so that the next case's Open_At begins again at step 2 and can reach
        // its own step.
        Wizard().Button_IN_Cancel->click();
    }
    // From the RPM step's panel Down goes to the source list, at its chosen entry.
    Open_At(5);
    Wizard().Steps->currentWidget()->setFocus();
    QTest::keyClick(Wizard().Steps->currentWidget(), Qt::Key_Down);
    ASSERT_NE(Wizard().focusWidget(), nullptr);
    EXPECT_EQ(Wizard().focusWidget()->parentWidget()->objectName(), QStringLiteral("RadioGroup_IN_RPM_Source"));
    // The focus must land on the checked entry, which need not be the first in the list.
    EXPECT_TRUE(qobject_cast<QRadioButton*>(Wizard().focusWidget())->isChecked());
}

// Stepping by key must store the field's text just as a click on Next or Back does, in both
// directions.
TEST_F(New_Car_Wizard_Panels, LeftAndRightStepTheWizardFromATextFieldKeepingWhatWasTyped)
{
    Start_Program_Plain();
    Open_At(2);
    auto* number = Wizard().Edit_Car_Num;
    number->setFocus();
    QTest::keyClicks(number, QStringLiteral("AB1"));
    // Back is off on the first step the wizard opened at: Left stays a cursor key there.
    QTest::keyClick(number, Qt::Key_Left);
    EXPECT_EQ(Wizard().Logic.Input_Step, 2);
    // Three characters were typed, so the cursor stood at 3, and Left moved it to 2 without
    // leaving the step.
    EXPECT_EQ(number->cursorPosition(), 2);
    auto* model = In_Wizard<QLineEdit>("Edit_Car_Model");
    model->setFocus();
    QTest::keyClicks(model, QStringLiteral("Astra"));
    QTest::keyClick(model, Qt::Key_Right);
    EXPECT_EQ(Wizard().Logic.Input_Step, 3);
    // The typed text must be in the configuration as soon as the step has changed.
    EXPECT_EQ(Context.Configuration->Car_Model, QStringLiteral("Astra"));
    auto* owner = In_Wizard<QLineEdit>("Edit_User_Name");
    owner->setFocus();
    QTest::keyClicks(owner, QStringLiteral("Bob"));
    // The cursor stands behind Bob, not at the start of the field, and Left still goes back one
    // step.
    QTest::keyClick(owner, Qt::Key_Left);
    EXPECT_EQ(Wizard().Logic.Input_Step, 2);
    EXPECT_EQ(Context.Configuration->User_Name, QStringLiteral("Bob"));
    EXPECT_EQ(model->text(), QStringLiteral("Astra"));
    // The comments take Right as well.
    QTest::keyClick(model, Qt::Key_Right);
    // The comments are a multi-line field, a different kind of widget from the line edits, so its
    // Right key is checked separately.
    Wizard().Memo_Car_Comments->setFocus();
    QTest::keyClick(Wizard().Memo_Car_Comments, Qt::Key_Right);
    EXPECT_EQ(Wizard().Logic.Input_Step, 4);
}

TEST_F(New_Car_Wizard_Panels, TheStepCommentsFollowEnglishMenu)
{
    for (const bool english_menu : { false, true }) {
        // Each round needs a fresh start with other settings, so it has a program of its own. The
        // one inherited by the fixture is not started in this test.
        Started_ViretoGAS program;
        QDir(program.Base.path()).mkpath(QStringLiteral("Language"));
        program.Write(QStringLiteral("Language/Testish.lng"), "Testish\r\nRPM_Source_Rem Drehzahlquelle\r\n");
        program.Start_Program_Plain(QByteArrayLiteral("Language                     Testish {}\r\n")
            + (english_menu ? "English_Menu                 True {}\r\n" : ""));
        const QString path = QDir(program.Context.Car_File->Car_Folder()).filePath(QStringLiteral("CAR7.cfg"));
        {
            // The braces close the file at their end, so its contents are on disk before the
            // wizard touches it.
            QFile existing(path);
            ASSERT_TRUE(existing.open(QIODevice::WriteOnly));
            existing.write("Reply_Delay                  60 {kept}\r\n");
        }
        TForm_QG_Input& wizard = *program.Program->Windows.Form_QG_Input;
        // Sets on this local program what Controller would set only on the fixture's own context.
        program.Context.Link.Link_Connected = true;
        program.Context.Live.Engine_Running = true;
        program.Context.Link.Firmware_Version = 230;
        program.Context.Configuration->Car_Name = QStringLiteral("CAR7");
        program.Program->Windows.Form_ViretoGAS->Button_Input->click();
        wizard.Edit_Car_Num->setFocus();
        QTest::keyClicks(wizard.Edit_Car_Num, QStringLiteral("CAR7"));
        // Typing the number must have tied the wizard to CAR7.cfg; otherwise the steps below would
        // not write to the file that is read at the end.
        ASSERT_TRUE(wizard.Logic.Car_File_Set);
        // Runs on until step 5, the RPM step, has been left: the loop ends at step 6, and by then
        // the RPM source entry is in the file.
        while (wizard.Logic.Input_Step <= 5)
            wizard.Button_IN_Next->click();
        Key_File file;
        ASSERT_TRUE(file.Key_File_Load(path));
        // The search also selects the entry whose comment Key_File_Comment holds, so it has to
        // come before the comparison.
        ASSERT_TRUE(file.Key_File_Find("RPM_Source"));
        EXPECT_EQ(QString::fromLatin1(file.Key_File_Comment),
            english_menu ? English("RPM_Source_Rem") : QStringLiteral("Drehzahlquelle"))
            << english_menu;
    }
}

// Loading must carry the file's injector factors into the calibration as well as its settings into
// the configuration and the wizard's fields.
TEST_F(New_Car_Wizard_Panels, ALoadedConfigurationFileBringsItsInjectorFactors)
{
    Start_Program_Plain();
    Write(QStringLiteral("Config/PREP.cfg"),
        "ACB_Inject_Factor1           140 {}\r\nACB_Inject_Factor2           90 {}\r\nPG_Temper                    45 "
        "{}\r\n");
    // Replaces the question for a file name with a fixed path, so the test does not wait for a
    // dialog.
    Program->Wizard_Links.Choose_CFG_File = [this] { return Base.filePath(QStringLiteral("Config/PREP.cfg")); };
    Open_At(4);
    // Empties the queue and the current request, so that the request seen after the load can only
    // have come from the load.
    Context.Link_Owner->Loop().Pending().Clear();
    Context.Link.Pending_Request = 0;
    Wizard().Button_IN_CFG_Load->click();
    EXPECT_EQ(Context.Calibration.Factors.Factor(1), 140);
    EXPECT_EQ(Context.Calibration.Factors.Factor(2), 90);
    EXPECT_EQ(Context.Configuration->PG_Temper, 45);
    EXPECT_EQ(In_Wizard<QLineEdit>("Edit_CFG_PG_Temper")->text(), QStringLiteral("45"));
    EXPECT_EQ(Context.Link.Pending_Request, 'E');
    // Loading fills the fields but must not move the fitter to another step.
    EXPECT_EQ(Wizard().Logic.Input_Step, 4);
}

TEST_F(New_Car_Wizard_Panels, TheStartPanelHasASmallWindowUntilItGoes)
{
    // Written before the start, because the program reads its settings there.
    Write(QStringLiteral("ViretoGAS.ini"),
        "Show_New_Car                 False {}\r\nSave_by_Closed               False {}\r\n");
    Start_Program();
    // Lets the events left over from the start run before the window's size and flags are read.
    QCoreApplication::processEvents();
    ASSERT_TRUE(Window().New_Car_Panel_Shown());
    EXPECT_EQ(Window().size(), QSize(800, 200));
    EXPECT_FALSE(Window().windowFlags() & Qt::WindowMaximizeButtonHint);
    EXPECT_TRUE(Window().windowFlags() & Qt::WindowMinimizeButtonHint);
    EXPECT_TRUE(Window().Button_IN_New->isVisible());
    // Dismissing the start panel has to undo the small size and the missing maximise button
    // together.
    Window().Button_IN_No_New->click();
    EXPECT_FALSE(Window().New_Car_Panel_Shown());
    // Maximised as the settings give it: the screen's free area also where no window manager maximises, as far as
    // the pages' own minimum allows.
    ASSERT_TRUE(Context.Settings->Full_Screen);
    // expandedTo takes the larger value for each side: a free area of 800 by 800 and a minimum of
    // 1024 by 600 give 1024 by 800.
    EXPECT_EQ(Window().size(), Window().screen()->availableGeometry().size().expandedTo(Window().minimumSize()));
    EXPECT_TRUE(Window().windowFlags() & Qt::WindowMaximizeButtonHint);
    // Qt hides a window when its flags are changed, so it has to be shown again after the maximise
    // button returns.
    EXPECT_TRUE(Window().isVisible());
    EXPECT_TRUE(Window().Panel_ViretoGAS->isEnabled());
}

TEST_F(New_Car_Wizard_Panels, TheWizardTakesTheProgramsFont)
{
    Start_Program_Plain();
    // These settings are changed after the start, so the wizard must read the font when it opens.
    Context.Settings->Language_Font_Name = "Courier";
    Context.Settings->Font_Size = 14;
    Context.Settings->Font_Style = 2; // italic
    // Red sits in the lowest byte. Read as an ordinary RRGGBB value the same number would be blue,
    // so the conversion matters here.
    Context.Settings->Font_Color = 0x000000FF; // red, as the settings file holds colours
    Controller(true, true);
    Window().Button_Input->click();
    const QFont panel = Wizard().Panel_QG_Input->font();
    EXPECT_EQ(panel.family(), QStringLiteral("Courier"));
    EXPECT_EQ(panel.pointSize(), 14);
    EXPECT_TRUE(panel.italic());
    EXPECT_EQ(In_Wizard<QLabel>("Label_Car_Model")->font().pointSize(), 14) << "the fields inherit it";
    EXPECT_EQ(In_Wizard<QLabel>("Label_IN_ACB_Wait")->palette().color(QPalette::WindowText), QColor(Qt::red));
    EXPECT_TRUE(In_Wizard<QLabel>("Label_IN_ACB_Wait")->font().italic());
    // The state labels keep their own colours over the font's.
    EXPECT_EQ(Wizard().Label_EngineStatus->palette().color(QPalette::WindowText), QColor(0, 0, 255));
}

namespace
{

// Counts the layout requests a window receives: a window that answers one with another never goes idle.
class Layout_Requests : public QObject
{
public:
    int Count = 0;
    // Returns false so that the window still receives every event; swallowing the requests would
    // change the very behaviour being counted.
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::LayoutRequest)
            ++Count;
        return false;
    }
};

// Lets the event loop run until nothing is left to do; a window that keeps posting work shows up as a count that
// grows with every round.
void Let_Idle()
{
    // The number of rounds is fixed, so a window that keeps posting work makes a count grow
    // instead of hanging the test.
    for (int round = 0; round < 50; ++round) {
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents();
    }
}

} // namespace

TEST_F(New_Car_Wizard_Panels, OpeningAndClosingTheWizardLeavesTheProgramIdle)
{
    Start_Program_Plain();
    Controller(true, true);
    Layout_Requests requests;
    Wizard().installEventFilter(&requests);
    // The size handler may already have run during the start, so only the difference from here on
    // counts.
    const int before = Wizard().Size_Handler_Runs();
    Window().Button_Input->click();
    ASSERT_TRUE(Wizard().isVisible());
    Let_Idle();
    // The first wait takes up the requests that opening causes. From this count on, a further 50
    // rounds must add none.
    const int open_requests = requests.Count;
    Let_Idle();
    EXPECT_EQ(requests.Count, open_requests) << "an open wizard with nothing changing asks for no layout";
    Wizard().Button_IN_Cancel->click();
    ASSERT_FALSE(Wizard().isVisible());
    Let_Idle();
    // A few runs are normal for one opening and closing; the limit catches a handler that sets
    // itself off again.
    EXPECT_LE(Wizard().Size_Handler_Runs() - before, 3);
    EXPECT_LE(requests.Count, 10);
    // Offline it is the same.
    Controller(false, false);
    Window().Button_Input->click();
    Let_Idle();
    Wizard().close();
    Let_Idle();
    // Still counted from the first baseline, so 6 is the limit for both openings together. This
    // time the window is closed by close() instead of Cancel.
    EXPECT_LE(Wizard().Size_Handler_Runs() - before, 6);
    Wizard().removeEventFilter(&requests);
}

TEST_F(New_Car_Wizard_Panels, NextAndBackDoNotMoveTheWindowOrItsButtons)
{
    Start_Program_Plain();
    Open_At(2);
    // The layout must have settled before the reference positions are taken, or the first step
    // would seem to move them.
    Let_Idle();
    const QSize size = Wizard().size();
    // Screen coordinates of the button's corner change both when the window moves and when the
    // button shifts inside it.
    const QPoint next = Wizard().Button_IN_Next->mapToGlobal(QPoint(0, 0));
    const QPoint back = Wizard().Button_IN_Back->mapToGlobal(QPoint(0, 0));
    const auto same_place = [&](const char* after) {
        Let_Idle();
        EXPECT_EQ(Wizard().size(), size) << after << " at step " << Wizard().Logic.Input_Step;
        EXPECT_EQ(Wizard().Button_IN_Next->mapToGlobal(QPoint(0, 0)), next) << after;
        EXPECT_EQ(Wizard().Button_IN_Back->mapToGlobal(QPoint(0, 0)), back) << after;
    };
    // Stops at 12 of the 13 steps, because entering the last one sends the whole configuration.
    while (Wizard().Logic.Next_Enabled && Wizard().Logic.Input_Step < 12) {
        Wizard().Button_IN_Next->click();
        same_place("Next");
    }
    // Guards against a loop that ended early because Next was disabled, which would leave most
    // steps unchecked.
    EXPECT_GE(Wizard().Logic.Input_Step, 10);
    // Step 2 is where the wizard opened, so this walks back over the same steps.
    while (Wizard().Logic.Back_Enabled && Wizard().Logic.Input_Step > 2) {
        Wizard().Button_IN_Back->click();
        same_place("Back");
    }
    Wizard().close();
}

// The wizard's connection label wears the colour items of the main window's connection label: 36/37 connected,
// 48/49 not connected (fixed colours would ignore a colour scheme the fitter chose).
TEST_F(New_Car_Wizard_Panels, TheConnectionLabelWearsTheConnectionColourItems)
{
    Start_Program_Plain("Colors_ON                    False {}\r\n");
    // Reads the colour from the program's own table at the time of the check, so the test holds
    // for whatever colours are set there.
    const auto item = [this](int n) { return Colour_To_QColor(Context.Language->Colors().Get_Color_Item(n)); };
    for (const bool connected : { false, true }) {
        SCOPED_TRACE(connected);
        Controller(connected, true);
        Window().Button_Input->click();
        QLabel* label = In_Wizard<QLabel>("Label_ConnectStatus");
        ASSERT_NE(label, nullptr);
        // The lower number of each pair is the background and the next one the text: 36 and 37
        // when connected, 48 and 49 when not.
        EXPECT_EQ(label->palette().color(QPalette::Window), item(connected ? 36 : 48));
        EXPECT_EQ(label->palette().color(QPalette::WindowText), item(connected ? 37 : 49));
        Wizard().Button_IN_Cancel->click();
    }
}

// The wizard's keys (L and Right next, Y and Left back, G load, J cancel) act without Ctrl, Alt or Meta only:
// Ctrl+Right and Ctrl+L once walked it from the car number to its last step, which sends the whole configuration.
// Enter on a focused Next presses it, as its click does.
TEST_F(New_Car_Wizard_Panels, TheWizardsKeysActWithoutCtrlAltOrMetaAndEnterPressesNext)
{
    Start_Program_Plain();
    // Step 3 leaves room in both directions; at step 2 Back is disabled and a wrongly accepted Y
    // or Left could go unnoticed.
    Open_At(3);
    struct Key_Case {
        Qt::Key Key;
        Qt::KeyboardModifiers Modifiers;
        // The cases share one open wizard, so this is the step after all cases so far and their
        // order matters. The first eight stay at 3; then L gives 4, Y 3, Right 4 and Left 3.
        int Step_After;
    };
    const Key_Case cases[] = {
        { Qt::Key_L, Qt::ControlModifier, 3 },
        { Qt::Key_L, Qt::AltModifier, 3 },
        { Qt::Key_L, Qt::MetaModifier, 3 },
        { Qt::Key_Right, Qt::ControlModifier, 3 },
        { Qt::Key_Right, Qt::AltModifier, 3 },
        { Qt::Key_Y, Qt::ControlModifier, 3 },
        { Qt::Key_Left, Qt::MetaModifier, 3 },
        { Qt::Key_J, Qt::ControlModifier, 3 },
        { Qt::Key_L, Qt::NoModifier, 4 },
        { Qt::Key_Y, Qt::NoModifier, 3 },
        { Qt::Key_Right, Qt::NoModifier, 4 },
        { Qt::Key_Left, Qt::NoModifier, 3 },
    };
    for (const Key_Case& c : cases) {
        SCOPED_TRACE(QKeySequence(int(c.Key) | int(c.Modifiers)).toString().toStdString());
        Wizard().setFocus();
        QWidget* focus = Wizard().focusWidget() ? Wizard().focusWidget() : &Wizard();
        // In a text field a letter is typed and the arrows have rules of their own, so the focus
        // is moved to a button before the key is sent.
        if (qobject_cast<QLineEdit*>(focus) || focus == Wizard().Memo_Car_Comments) {
            Wizard().Button_IN_Cancel->setFocus();
            focus = Wizard().Button_IN_Cancel;
        }
        QTest::keyClick(focus, c.Key, c.Modifiers);
        EXPECT_EQ(Wizard().Logic.Input_Step, c.Step_After);
        // The step alone would not show that Ctrl+J had cancelled the wizard; its visibility does.
        EXPECT_TRUE(Wizard().isVisible());
    }
    Wizard().Button_IN_Next->setFocus();
    // Focus can arrive with a delay, so the test waits until the application as a whole reports
    // Next as focused before it sends Enter.
    ASSERT_TRUE(test_support::Wait_Until([&] { return QApplication::focusWidget() == Wizard().Button_IN_Next; }));
    QTest::keyClick(Wizard().Button_IN_Next, Qt::Key_Return);
    // From 3 to 4: Enter must act once, not once as a wizard key and again as the button's press.
    EXPECT_EQ(Wizard().Logic.Input_Step, 4);
}
