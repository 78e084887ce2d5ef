// The new-car wizard in the running program, its link faked by the link state the windows read: steps, the
// requests they leave for the link, the car file each step writes and the twins on the Configuration page.
#include "calibration/forms/autocalibration_page.h"
#include "config/car_file.h"
#include "config/forms/configuration_page.h"
#include "config/key_file.h"
#include "link/request_loop.h"
#include "platform/forms/cfg_up_down.h"
#include "platform/forms/colour_qt.h"
#include "program/language_services.h"
#include "program/program_link.h"
#include "question_answerer.h"
#include "started_viretogas.h"
#include "ui2d/forms/form_qg_input.h"
#include "ui2d/forms/form_viretogas.h"
#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStackedWidget>
#include <QTabWidget>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

namespace
{

// Each test follows one pattern: SetUp starts the program, Controller fakes what the link would
// report, clicks and keys drive the wizard, and the results are read from the widgets, the shared
// Context and the files on disk. Take_Request stands in for the link by emptying the request queue
// between steps. The three accessors return references into the started program, so the tests work
// on its own windows, not on copies.
class New_Car_Wizard : public ::testing::Test, protected Started_ViretoGAS
{
protected:
    void SetUp() override { Start_Program_Plain(); }
    TForm_ViretoGAS& Window() { return *Program->Windows.Form_ViretoGAS; }
    TForm_QG_Input& Wizard() { return *Program->Windows.Form_QG_Input; }
    Configuration_Page& Page() { return *Window().TabSheet_Configuration; }
    // Writes the link state straight into Context. Call it before opening the wizard, which picks
    // its first step from this state: a connected, running engine starts at step 2, and neither of
    // them at step 1. The default firmware of 230 lies above the limit of 200 that the polarity
    // test checks.
    void Controller(bool connected, bool engine, int firmware = 230)
    {
        Context.Link.Link_Connected = connected;
        Context.Live.Engine_Running = engine;
        Context.Link.Firmware_Version = firmware;
        Context.Live.Work_State = 1;
    }
    // The request the link would run next; the queue is emptied for the next step.
    int Take_Request()
    {
        // The code is read before anything is cleared. The loop's queue and Pending_Request are
        // separate, so both are reset; a step that asks for nothing then reads as 0 and not as the
        // request of the step before.
        const int code = Context.Link.Pending_Request;
        Context.Link_Owner->Loop().Pending().Clear();
        Context.Link.Pending_Request = 0;
        return code;
    }
    // Real key presses are used because QLineEdit sends textEdited only for a user's edits, not
    // for setText. Selecting everything first makes the first key replace the old number. An empty
    // text sends no keys and so leaves the field as it was.
    void Type_Car_Number(const QString& text)
    {
        Wizard().Edit_Car_Num->setFocus();
        Wizard().Edit_Car_Num->selectAll();
        QTest::keyClicks(Wizard().Edit_Car_Num, text);
    }
    // Takes the number without its extension: "AB123" gives AB123.cfg in the current car folder.
    // Tests use the same path to prepare a file beforehand and to read back what the wizard wrote.
    QString Car_File_Path(const QString& number)
    {
        return QDir(Context.Car_File->Car_Folder()).filePath(number + QStringLiteral(".cfg"));
    }
};

} // namespace

TEST_F(New_Car_Wizard, AConnectedRunningEngineStartsAtStepTwoWithTheModeRequest)
{
    Controller(true, true);
    Window().Button_Input->click();
    EXPECT_TRUE(Wizard().isVisible());
    EXPECT_EQ(Wizard().Logic.Input_Step, 2);
    EXPECT_EQ(Wizard().Steps->currentWidget()->objectName(), QStringLiteral("Panel_IN_Car"));
    EXPECT_EQ(Take_Request(), 7);
    EXPECT_FALSE(Window().Panel_ViretoGAS->isEnabled());
    EXPECT_TRUE(Wizard().Button_IN_Next->isEnabled());
    EXPECT_FALSE(Wizard().Button_IN_Back->isEnabled());
}

TEST_F(New_Car_Wizard, StepOneWaitsForTheRunningEngine)
{
    Controller(false, false);
    // Opened here by Button_IN_New, where the other tests use Button_Input.
    Window().Button_IN_New->click();
    EXPECT_EQ(Wizard().Logic.Input_Step, 1);
    EXPECT_FALSE(Wizard().Button_IN_Next->isEnabled());
    // Called directly in place of a report from the link. The test itself leaves Engine_Running
    // false, so the argument is what switches Next on and off.
    Wizard().Wizard_Engine(true);
    EXPECT_TRUE(Wizard().Button_IN_Next->isEnabled());
    EXPECT_EQ(Wizard().Label_EngineStatus->text(), QStringLiteral("Engine on"));
    Wizard().Wizard_Engine(false);
    EXPECT_FALSE(Wizard().Button_IN_Next->isEnabled());
    // The port search's failures while waiting for a controller leave the wizard open.
    Window().Show_Disconnected_State();
    EXPECT_TRUE(Wizard().isVisible());
}

TEST_F(New_Car_Wizard, ARunToTheLastStepTransmitsOnceAndWritesEachStepIntoTheCarFile)
{
    Controller(true, true);
    // The car file exists and carries the controller's car name: no overwrite question.
    Context.Configuration->Car_Name = QStringLiteral("AB123");
    {
        // The inner block closes the file, and so flushes it, before the wizard looks at it. The
        // one key written is not among those the wizard's steps are checked for, so finding it at
        // the end shows that the file was added to and not replaced.
        QFile file(Car_File_Path(QStringLiteral("AB123")));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("Reply_Delay                  60 {kept}\r\n");
    }
    Window().Button_Input->click();
    // Empties the request left by opening, so that the loop below sees just what each Next leaves.
    Take_Request();
    Type_Car_Number(QStringLiteral("AB123"));
    EXPECT_TRUE(Wizard().Logic.Car_File_Set);
    EXPECT_EQ(Context.Car_File->Car_File_Name(), QStringLiteral("AB123.cfg"));
    // The field is enabled once a car number is accepted, so the number has to be typed first.
    auto* model = Wizard().findChild<QLineEdit*>(QStringLiteral("Edit_Car_Model"));
    ASSERT_TRUE(model->isEnabled());
    QTest::keyClicks(model, QStringLiteral("Astra"));
    EXPECT_EQ(Context.Configuration->Car_Model, QStringLiteral("Astra")) << "stored through the page's twin";

    // Each matching code adds 1 and any other adds 0. The queue is emptied after every click, so
    // one transmission cannot be counted at two steps. The loop relies on each Next moving on,
    // which is why the file was prepared to raise no question.
    int transmits = 0;
    while (Wizard().Logic.Input_Step < Input_Step_Last) {
        Wizard().Button_IN_Next->click();
        const int code = Take_Request();
        // The plain transmission (2) or the one led by the car name (17).
        transmits += code == 2 || code == 17;
    }
    EXPECT_EQ(transmits, 1);
    EXPECT_TRUE(Wizard().Timer_Wait_Save->isActive());
    EXPECT_FALSE(Wizard().Button_IN_Start_ACB->isEnabled());
    EXPECT_FALSE(Wizard().Button_IN_Back->isEnabled());
    EXPECT_FALSE(Wizard().Button_IN_Cancel->isEnabled());

    // A fresh Key_File reads the file from disk, so the checks cover what was written and not what
    // the program holds in memory. Key_File_Value belongs to the key found last, so each
    // comparison needs its own Key_File_Find before it.
    Key_File file;
    ASSERT_TRUE(file.Key_File_Load(Car_File_Path(QStringLiteral("AB123"))));
    ASSERT_TRUE(file.Key_File_Find("Car_Model"));
    EXPECT_EQ(file.Key_File_Value, "Astra");
    ASSERT_TRUE(file.Key_File_Find("PG_Temper"));
    // The test never typed this value, so it is compared with the configuration and not with a
    // fixed number. Flags are stored as the words True and False.
    EXPECT_EQ(file.Key_File_Value, QByteArray::number(Context.Configuration->PG_Temper));
    ASSERT_TRUE(file.Key_File_Find("LPG_on"));
    EXPECT_EQ(file.Key_File_Value, Context.Configuration->LPG_on ? "True" : "False");
    ASSERT_TRUE(file.Key_File_Find("Pressure_1_Bar"));
    EXPECT_EQ(file.Key_File_Value, QByteArray::number(Context.Configuration->Pressure_1_Bar));
    EXPECT_TRUE(file.Key_File_Find("Reply_Delay")) << "the file's other keys stay";

    // The controller's confirmation enables the run.
    Wizard().Wizard_Saved();
    EXPECT_FALSE(Wizard().Timer_Wait_Save->isActive());
    EXPECT_TRUE(Wizard().Button_IN_Start_ACB->isEnabled());
    EXPECT_TRUE(Wizard().Button_IN_Back->isEnabled());
    EXPECT_TRUE(Wizard().Button_IN_Cancel->isEnabled());
}

TEST_F(New_Car_Wizard, WithoutConfirmationBackAndCancelReturnAfterTheWait)
{
    Controller(true, true);
    Window().Button_Input->click();
    // No car number is typed in this test, and Next still leads to the last step.
    while (Wizard().Logic.Input_Step < Input_Step_Last)
        Wizard().Button_IN_Next->click();
    ASSERT_EQ(Wizard().Timer_Wait_Save->interval(), 10000);
    // The timer's run-out, without waiting for it.
    Wizard().Timer_Wait_Save->stop();
    // The timer is stopped first so that it cannot also fire by itself. Only Back and Cancel
    // return after the wait; the autocalibration button stays disabled because no confirmation
    // came.
    Wizard().Timer_Wait_SaveTimer();
    EXPECT_TRUE(Wizard().Button_IN_Back->isEnabled());
    EXPECT_TRUE(Wizard().Button_IN_Cancel->isEnabled());
    EXPECT_FALSE(Wizard().Button_IN_Start_ACB->isEnabled());
}

TEST_F(New_Car_Wizard, CancelReadsTheConfigurationBackAndGivesTheMainWindowBack)
{
    // The request does not simply change once with rising firmware: 199 gives 18, 200 gives 3 and
    // 220 gives 18 again. A change to the version check has to keep all three, and the firmware
    // number is printed when one fails.
    for (const auto& [firmware, code] : { std::pair { 199, 18 }, std::pair { 200, 3 }, std::pair { 220, 18 } }) {
        Controller(true, true, firmware);
        Window().Button_Input->click();
        // Takes the opening request away, so that the code read after Cancel is Cancel's own.
        Take_Request();
        Type_Car_Number(QStringLiteral("X1"));
        Wizard().Button_IN_Cancel->click();
        EXPECT_EQ(Take_Request(), code) << firmware;
        EXPECT_FALSE(Wizard().isVisible());
        EXPECT_TRUE(Window().Panel_ViretoGAS->isEnabled());
        // Typing X1 had named a car file; with none named before the wizard opened, Cancel has to
        // leave none named.
        EXPECT_FALSE(Context.Car_File->Car_File_Named);
    }
    // Closed by the window manager: the same as Cancel.
    Controller(true, true, 230);
    Window().Button_Input->click();
    Take_Request();
    Wizard().close();
    EXPECT_EQ(Take_Request(), 18);
    EXPECT_TRUE(Window().Panel_ViretoGAS->isEnabled());
}

TEST_F(New_Car_Wizard, AnIdentificationWhileOpenLeavesTheMainWindowDisabled)
{
    Controller(true, true);
    Window().Button_Input->click();
    // This call would normally enable the main window. While the wizard is open it must not, or
    // the user could work in both at once; Cancel then enables the panel.
    Context.Enable_Main_Window(true);
    EXPECT_FALSE(Window().Panel_ViretoGAS->isEnabled());
    Wizard().Button_IN_Cancel->click();
    EXPECT_TRUE(Window().Panel_ViretoGAS->isEnabled());
}

TEST_F(New_Car_Wizard, CarNumbersAreCutAndRefused)
{
    Controller(true, true);
    Window().Button_Input->click();
    // Ten letters are typed and eight stay. The file name is made from the shortened number, so
    // the field and the file agree.
    Type_Car_Number(QStringLiteral("ABCDEFGHIJ"));
    EXPECT_EQ(Wizard().Edit_Car_Num->text(), QStringLiteral("ABCDEFGH"));
    EXPECT_EQ(Context.Car_File->Car_File_Name(), QStringLiteral("ABCDEFGH.cfg"));
    // A slash in the number would turn part of the file name into a folder. The checks demand only
    // that no slash gets through, not what remains of the text.
    Type_Car_Number(QStringLiteral("A/B"));
    EXPECT_FALSE(Wizard().Edit_Car_Num->text().contains(QLatin1Char('/')));
    EXPECT_FALSE(Context.Car_File->Car_File_Name().contains(QLatin1Char('/')));
    // An empty number disables every car and owner field.
    Wizard().Edit_Car_Num->clear();
    QTest::keyClick(Wizard().Edit_Car_Num, Qt::Key_Backspace);
    // clear() does not send textEdited, and Backspace in a field that is already empty edits
    // nothing. The signal a user's deletion would send is therefore emitted by hand.
    emit Wizard().Edit_Car_Num->textEdited(QString());
    for (const char* name :
        { "Edit_Car_Model", "Edit_User_Address", "Edit_User_eMail", "Label_Date_Mounting", "Edit_Date_Mounting_set" })
        EXPECT_FALSE(Wizard().findChild<QWidget*>(QLatin1String(name))->isEnabled()) << name;
    EXPECT_FALSE(Wizard().Memo_Car_Comments->isEnabled());
}

TEST_F(New_Car_Wizard, TheSwitchOverTemperaturesPushEachOtherThroughThePage)
{
    Controller(true, true);
    Window().Button_Input->click();
    Page().Control_As<CFG_Up_Down>(QStringLiteral("UpDown_CFG_PG_Temper"))->setEnabled(true);
    Page().Control_As<CFG_Up_Down>(QStringLiteral("UpDown_CFG_GP_TempVap"))->setEnabled(true);
    Context.Configuration->PG_Temper = 30;
    Context.Configuration->GP_TempVap = 25;
    // The order counts: the values are set first, CFG_Show brings them onto the page, and
    // Show_Input_Values then brings the wizard into line.
    Page().Editor().CFG_Show();
    Wizard().Show_Input_Values();
    auto* pg = Wizard().findChild<CFG_Up_Down*>(QStringLiteral("UpDown_CFG_PG_Temper"));
    ASSERT_NE(pg, nullptr);
    // One step down takes 30 to 25, which is the vaporizer's value, so that one is pushed down to
    // 20. The petrol-to-gas temperature has to stay above the other.
    pg->Step(false);
    EXPECT_EQ(Context.Configuration->PG_Temper, 25);
    EXPECT_EQ(Context.Configuration->GP_TempVap, 20);
    // The pushed value must show in both places, the page's control and the wizard's own field,
    // although neither was touched directly.
    EXPECT_EQ(Page().Control_As<CFG_Up_Down>(QStringLiteral("UpDown_CFG_GP_TempVap"))->Position(), 20);
    EXPECT_EQ(Wizard().findChild<QLineEdit*>(QStringLiteral("Edit_CFG_GP_TempVap"))->text(), QStringLiteral("20"));
    // Off its default of 30 the petrol-to-gas temperature is marked; the vaporizer's 20 is its default.
    const QColor mark = Colour_To_QColor(Context.Language->Colors().Get_Color_Item(52));
    EXPECT_EQ(
        Wizard().findChild<QLineEdit*>(QStringLiteral("Edit_CFG_PG_Temper"))->palette().color(QPalette::Base), mark);
    EXPECT_NE(
        Wizard().findChild<QLineEdit*>(QStringLiteral("Edit_CFG_GP_TempVap"))->palette().color(QPalette::Base), mark);
    auto* vap = Wizard().findChild<CFG_Up_Down*>(QStringLiteral("UpDown_CFG_GP_TempVap"));
    // The same rule from the other side: 20 steps up to 25, meets the petrol-to-gas temperature
    // there and pushes it to 30.
    vap->Step(true);
    EXPECT_EQ(Context.Configuration->GP_TempVap, 25) << "onto the other's value: that one moves up";
    EXPECT_EQ(Context.Configuration->PG_Temper, 30);
}

TEST_F(New_Car_Wizard, RunAutocalibrationOpensThePageAndStartsTheRunUnlessMono)
{
    for (const bool mono : { false, true }) {
        int runs = 0;
        // A counter takes the place of the real run. It is set anew on each pass, so it counts
        // that pass alone.
        Program->Wizard_Links.Run_Autocalibration = [&runs] { ++runs; };
        Controller(true, true);
        Context.Configuration->MonoInject = mono;
        Window().Button_Input->click();
        while (Wizard().Logic.Input_Step < Input_Step_Last)
            Wizard().Button_IN_Next->click();
        // The confirmation has to come before the click, since the start button is disabled until
        // then and a disabled button ignores clicks.
        Wizard().Wizard_Saved();
        Wizard().Button_IN_Start_ACB->click();
        EXPECT_EQ(Window().PageControl_ViretoGAS->currentWidget(), Window().TabSheet_AutoCalibration);
        // With mono injection the page still opens and the wizard still closes, but no run is
        // started.
        EXPECT_EQ(runs, mono ? 0 : 1) << mono;
        EXPECT_FALSE(Wizard().isVisible());
        EXPECT_TRUE(Window().Panel_ViretoGAS->isEnabled());
    }
}

TEST_F(New_Car_Wizard, PolarityFollowsBoxesAndPictureAndTheFirmware)
{
    Controller(true, true, 230);
    Window().Button_Input->click();
    for (const char* name : { "CheckBox_CFG_Polarity_Plius", "CheckBox_CFG_Polarity_Minus" })
        Page().Control(QLatin1String(name))->setEnabled(true);
    Context.Configuration->Polarity_Pulse = false;
    Page().Editor().CFG_Show();
    Wizard().Show_Input_Values();
    auto* plus = Wizard().findChild<QCheckBox*>(QStringLiteral("CheckBox_CFG_Polarity_Plius"));
    auto* minus = Wizard().findChild<QCheckBox*>(QStringLiteral("CheckBox_CFG_Polarity_Minus"));
    ASSERT_TRUE(plus->isEnabled());
    // Polarity_Pulse starts false, which is minus. Ticking plus makes it true and has to untick
    // minus in the wizard and on the page alike, so exactly one box is ticked.
    plus->click();
    EXPECT_TRUE(Context.Configuration->Polarity_Pulse);
    EXPECT_TRUE(Page().Control_As<QCheckBox>(QStringLiteral("CheckBox_CFG_Polarity_Plius"))->isChecked());
    EXPECT_FALSE(Page().Control_As<QCheckBox>(QStringLiteral("CheckBox_CFG_Polarity_Minus"))->isChecked());
    EXPECT_FALSE(minus->isChecked());
    // Unticking the ticked box leaves it ticked.
    plus->click();
    EXPECT_TRUE(plus->isChecked());
    EXPECT_TRUE(Context.Configuration->Polarity_Pulse);
    // A press on the picture ticks the other polarity.
    QTest::mouseClick(Wizard().Image_IN_Polarity, Qt::LeftButton, {}, QPoint(5, 5));
    EXPECT_FALSE(Context.Configuration->Polarity_Pulse);
    EXPECT_TRUE(minus->isChecked());

    // Below firmware 200 only the minus polarity and sequential or mono injection.
    Context.Link.Firmware_Version = 199;
    // The firmware changes while the wizard is open, so the enabled states have to be worked out
    // again. 199 is the last version below the limit.
    Wizard().Sync_Input_Enabled();
    EXPECT_FALSE(plus->isEnabled());
    EXPECT_FALSE(Wizard().findChild<QWidget*>(QStringLiteral("RadioButton_CFG_NoSequentInjection"))->isEnabled());
    EXPECT_FALSE(Wizard().Image_IN_Polarity->isEnabled());
}

TEST_F(New_Car_Wizard, UpDownAndEnterWalkTheCarFields)
{
    Controller(true, true);
    Window().Button_Input->click();
    Wizard().show();
    Wizard().activateWindow();
    Type_Car_Number(QStringLiteral("AB1"));
    // Asks the wizard for its focus widget and not the application, so the answer does not depend
    // on the desktop making the window active. With no focus widget it gives an empty name, which
    // fails the comparison instead of crashing.
    const auto focused = [this] { return Wizard().focusWidget() ? Wizard().focusWidget()->objectName() : QString(); };
    QTest::keyClick(Wizard().Edit_Car_Num, Qt::Key_Down);
    EXPECT_EQ(focused(), QStringLiteral("Edit_Car_Model"));
    // The first Up returns from the model to the car number, and the second goes past the first
    // field to the last one.
    QTest::keyClick(Wizard().focusWidget(), Qt::Key_Up);
    QTest::keyClick(Wizard().focusWidget(), Qt::Key_Up);
    EXPECT_EQ(focused(), QStringLiteral("Edit_Date_Mounting_set")) << "the order is a circle";
    QTest::keyClick(Wizard().focusWidget(), Qt::Key_Return);
    EXPECT_EQ(focused(), QStringLiteral("Edit_Car_Num"));
    EXPECT_TRUE(Wizard().isVisible()) << "Enter closes nothing";
}

namespace
{

// Cancels every file dialog that opens while it lives.
class File_Dialog_Canceller
{
public:
    // A modal file dialog holds up the click that opened it, so the test cannot close it from the
    // next line. The timer still fires inside the dialog's own event loop and closes it from
    // there. Create the object before the click.
    File_Dialog_Canceller()
    {
        QObject::connect(&Timer, &QTimer::timeout, [this] {
            // The cast passes over other modal windows, such as a message box. The visibility
            // check keeps a dialog that is not yet shown, or already closed, from being counted.
            if (auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
                dialog && dialog->isVisible()) {
                ++Cancelled;
                dialog->reject();
            }
        });
        Timer.start(10);
    }
    int Cancelled = 0;

private:
    // As a member the timer ends with the object, so its handler cannot run on a destroyed
    // canceller.
    QTimer Timer;
};

} // namespace

// No to overwriting an existing car file, and no other file chosen: the file keeps what it holds and the wizard stays
// at the car's data. Next asks again; Yes then lets the step into the file.
TEST_F(New_Car_Wizard, NoToTheOverwriteWithNoOtherFileKeepsTheFileAndTheStep)
{
    Controller(true, true);
    // The controller's car name differs from the XY789 typed below, so the existing file belongs
    // to another car and the overwrite question is due.
    Context.Configuration->Car_Name = QStringLiteral("AB123");
    const QString path = Car_File_Path(QStringLiteral("XY789"));
    const QByteArray kept = "Reply_Delay                  60 {kept}\r\n";
    {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(kept);
    }
    Window().Button_Input->click();
    Take_Request();
    Type_Car_Number(QStringLiteral("XY789"));
    ASSERT_EQ(Wizard().Logic.Input_Step, 2);
    // Typing the number only notes that the question is due; it is asked when Next is pressed.
    ASSERT_TRUE(Wizard().Logic.Car_File_Ask_Overwrite);
    QTest::keyClicks(Wizard().findChild<QLineEdit*>(QStringLiteral("Edit_Car_Model")), QStringLiteral("Astra"));

    {
        // Both helpers must exist before the click, which returns only after the question and the
        // file dialog that follows it are closed. Each is expected exactly once.
        Question_Answerer no(QMessageBox::No);
        File_Dialog_Canceller cancel;
        Wizard().Button_IN_Next->click();
        EXPECT_EQ(no.Asked.size(), 1);
        EXPECT_EQ(cancel.Cancelled, 1);
    }
    EXPECT_EQ(Wizard().Logic.Input_Step, 2);
    // A step that was refused must leave nothing for the link to run.
    EXPECT_EQ(Take_Request(), 0);
    {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        EXPECT_EQ(file.readAll(), kept);
    }

    {
        // The earlier No did not use up the question, so this Next has to ask it again.
        Question_Answerer yes(QMessageBox::Yes);
        Wizard().Button_IN_Next->click();
        EXPECT_EQ(yes.Asked.size(), 1);
    }
    EXPECT_EQ(Wizard().Logic.Input_Step, 3);
    Key_File file;
    ASSERT_TRUE(file.Key_File_Load(path));
    ASSERT_TRUE(file.Key_File_Find("Car_Model"));
    EXPECT_EQ(file.Key_File_Value, "Astra");
    EXPECT_TRUE(file.Key_File_Find("Reply_Delay")) << "the file's other keys stay";
}

// Cancel gives back the car number and the current car file that were set when the wizard opened: the loaded car
// is not forgotten, and no file named only ".cfg" is left for the next save.
TEST_F(New_Car_Wizard, CancelRestoresTheCarNumberAndTheCurrentFile)
{
    for (bool connected : { false, true }) {
        SCOPED_TRACE(connected ? "connected" : "offline");
        Controller(connected, true);
        // Sets the state Cancel must return to: AB123.cfg as the current file, and its number
        // shown on the page.
        Context.Car_File->CFG_Set_Current_File(Context.Car_File->Car_Folder(), QStringLiteral("AB123.cfg"));
        Page().Client().CFG_Show_Client_Data();
        Window().Button_Input->click();
        Take_Request();
        Type_Car_Number(QStringLiteral("X1"));
        // The settings follow the typed number at once, before any Next, so Cancel has a real
        // change to undo.
        ASSERT_EQ(Context.Settings->CFG_File_Name, QByteArray("X1.cfg"));
        Wizard().Button_IN_Cancel->click();
        Take_Request();
        // The old car has to return in three places: the stored settings, the car file's number
        // and the field on the Configuration page.
        EXPECT_EQ(Context.Settings->CFG_File_Name, QByteArray("AB123.cfg"));
        EXPECT_EQ(Context.Car_File->Car_Number(), QStringLiteral("AB123"));
        EXPECT_EQ(Page().Control_As<QLineEdit>(QStringLiteral("Edit_Car_Num"))->text(), QStringLiteral("AB123"));
    }
}
