/*
 * Drives the Settings page of a started program by clicking its boxes, labels and buttons, then
 * compares the settings object, the widgets and the bytes of the settings file. Much of it turns
 * on when a change reaches the file: most controls change only memory until Save, while the
 * priority and a newly chosen file name are written at once. Other tests follow a setting into the
 * General, Calibration, Oscilloscope and AutoCalibration pages and the RPM window. The process
 * priority and the file dialog are replaced by fakes, so a test decides what the system grants and
 * which file is chosen.
 */
#include "calibration/forms/autocalibration_page.h"
#include "calibration/forms/calibration_page.h"
#include "calibration/forms/form_rpm.h"
#include "calibration/forms/general_page.h"
#include "calibration/forms/oscilloscope_page.h"
#include "config/settings.h"
#include "platform/forms/cfg_up_down.h"
#include "program/forms/message_window.h"
#include "settings_file_text.h"
#include "started_viretogas.h"
#include "test_support.h"
#include "ui2d/forms/form_viretogas.h"
#include "ui2d/forms/settings_page.h"
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QTest>
#include <gtest/gtest.h>

namespace
{
QByteArray Read(const QString& path)
{
    return Read_File_Bytes(path);
}

// The system's side of the priority: an ordinary user may raise the nice value but not lower it.
struct Fake_Priority : Priority_System {
    int Current = 0;
    bool Privileged = false;
    QList<int> Asked;
    bool Set_Nice(int nice) override
    {
        // The request is noted before it is judged, so Asked also holds the refused ones.
        Asked << nice;
        // From 0 an ordinary user gets 19 but not -10; a refusal leaves Current as it was.
        if (nice < Current && !Privileged)
            return false;
        Current = nice;
        return true;
    }
    std::optional<int> Nice() const override { return Current; }
};

// Start must run before Window, Page or Settings is used. They are borrowed from the program held
// in Program and are null until then. Text given to Start is settings lines for the program to
// start with.
class Settings_Page_Test : public ::testing::Test
{
protected:
    void Start(const QByteArray& extra = {})
    {
        // The fake is in place before the program starts, so a priority request made during the
        // start would be recorded as well.
        Program.Context.Priority = &Priority;
        Program.Start_Program_Plain(extra);
        Window = Program.Program->Windows.Form_ViretoGAS;
        Page = Window->TabSheet_Settings;
        Settings = Program.Context.Settings.get();
        // No dialog opens in a test. The arguments are joined into one string for comparison, and
        // Answer is returned as the chosen path; an empty Answer stands for a cancelled dialog.
        Window->Choose_File
            = [this](const QString& folder, const QString& name, const QString& filter, const QString&) {
                  Asked << folder + "|" + name + "|" + filter;
                  return Answer;
              };
    }
    QString Ini() const { return Program.Base.filePath("ViretoGAS.ini"); }
    void Click_Label(QLabel* label) { QTest::mouseClick(label, Qt::LeftButton); }

    Started_ViretoGAS Program;
    Fake_Priority Priority;
    TForm_ViretoGAS* Window = nullptr;
    Settings_Page* Page = nullptr;
    Settings_Class* Settings = nullptr;
    QStringList Asked;
    QString Answer;
};
} // namespace

TEST_F(Settings_Page_Test, FirstStartShowsTheDelayDefaultsAndTheUpDownsStepByFiveWithinOneTo999)
{
    // Start() is bypassed here, so the Window member stays null and the main window is taken from
    // the program.
    Program.Context.Priority = &Priority;
    Program.Start_Program(); // no settings file at all
    Page = Program.Program->Windows.Form_ViretoGAS->TabSheet_Settings;
    Settings = Program.Context.Settings.get();
    EXPECT_EQ(Page->Edit_Reply_Delay->text(), "60");
    EXPECT_EQ(Page->Edit_INI_Delay_Compensation->text(), "100");
    EXPECT_FALSE(Page->Edit_Reply_Delay->property("Marked").toBool());

    // Field is a pointer to member, so one loop can check either delay in the settings object.
    struct Case {
        CFG_Up_Down* Up_Down;
        int Settings_Class::*Field;
        int Start;
        bool Up;
        int Expected;
    };
    // A step is five, cut off at the ends of the range: 997 up would be 1002 and gives 999, 3 down
    // would be -2 and gives 1.
    const Case cases[] = {
        { Page->UpDown_Reply_Delay, &Settings_Class::Reply_Delay, 60, true, 65 },
        { Page->UpDown_Reply_Delay, &Settings_Class::Reply_Delay, 60, false, 55 },
        { Page->UpDown_Reply_Delay, &Settings_Class::Reply_Delay, 997, true, 999 },
        { Page->UpDown_Reply_Delay, &Settings_Class::Reply_Delay, 3, false, 1 },
        { Page->UpDown_INI_Delay_Compensation, &Settings_Class::Delay_Compensation, 100, true, 105 },
        { Page->UpDown_INI_Delay_Compensation, &Settings_Class::Delay_Compensation, 998, true, 999 },
        { Page->UpDown_INI_Delay_Compensation, &Settings_Class::Delay_Compensation, 4, false, 1 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Up_Down->objectName().toStdString() + " from " + std::to_string(c.Start));
        c.Up_Down->Set_Position(c.Start);
        c.Up_Down->Step(c.Up);
        EXPECT_EQ(Settings->*c.Field, c.Expected);
    }
    // The last reply delay row above ends at 1, so these checks depend on the order of the rows.
    EXPECT_EQ(Page->Edit_Reply_Delay->text(), "1");
    EXPECT_TRUE(Page->Edit_Reply_Delay->property("Marked").toBool()) << "a reply delay other than 60 is marked";
    EXPECT_FALSE(QFile::exists(Program.Base.filePath("ViretoGAS.ini"))) << "the delays are written only by Save";
}

TEST_F(Settings_Page_Test, TheFileAndPortFieldsAndTheLanguageListWearTheirColourItem)
{
    Start();
    // Color_MSG_WithoutDef_CFG: 0x0095FF95 in the Windows order 0x00BBGGRR.
    const QColor expected(0x95, 0xFF, 0x95);
    for (QWidget* w :
        { static_cast<QWidget*>(Page->Edit_CFG_File_Path), static_cast<QWidget*>(Page->Edit_CFG_File_Name),
            static_cast<QWidget*>(Page->Edit_Port_Name), static_cast<QWidget*>(Page->ComboBox_Language) })
        EXPECT_EQ(w->palette().color(QPalette::Base), expected) << w->objectName().toStdString();
    // The delay field is the counter-check that the colour is not simply given to all fields.
    EXPECT_NE(Page->Edit_Reply_Delay->palette().color(QPalette::Base), expected);
}

TEST_F(Settings_Page_Test, TheCompensationShowsOnlyInTheServiceMode)
{
    // The hash is made from the same text that the Secret_Key line carries; that match is what
    // turns the service mode on at the start.
    Program.Context.Access_Code_Hash = Access_Code::Make_Hash("salt", "Q7x!k2Lm9Z");
    Start("Secret_Key  Q7x!k2Lm9Z {}\r\n");
    ASSERT_TRUE(Settings->Service_Mode);
    EXPECT_FALSE(Page->Edit_INI_Delay_Compensation->isHidden());
    EXPECT_FALSE(Page->UpDown_INI_Delay_Compensation->isHidden());
    Settings->Service_Mode = false;
    // The flag was changed directly in the settings, so the page has to be told to show itself
    // again.
    Page->Settings_Show();
    EXPECT_TRUE(Page->Edit_INI_Delay_Compensation->isHidden());
    EXPECT_TRUE(Page->UpDown_INI_Delay_Compensation->isHidden());
}

TEST_F(Settings_Page_Test, EachBoxAndItsLabelChangeTheirSettingWithoutWritingTheFile)
{
    Start();
    // A row ties a box and its label to the setting both must change.
    struct Case {
        QCheckBox* Box;
        QLabel* Label;
        bool Settings_Class::*Flag;
    };
    const Case cases[] = {
        { Page->CheckBox_Show_Dialogs, Page->Label_Show_Dialogs, &Settings_Class::Show_Dialogs },
        { Page->CheckBox_Save_Dir, Page->Label_Save_Dir, &Settings_Class::Save_Dir },
        { Page->CheckBox_SaveLoadData, Page->Label_SaveLoadData, &Settings_Class::Save_Load_Data },
        { Page->CheckBox_Transmit_Now, Page->Label_Transmit_Now, &Settings_Class::Transmit_Now },
        { Page->CheckBox_Full_Screen, Page->Label_Full_Screen, &Settings_Class::Full_Screen },
        { Page->CheckBox_Select_Page, Page->Label_Select_Page, &Settings_Class::Select_Page },
        { Page->CheckBox_Save_by_Closed, Page->Label_Save_by_Closed, &Settings_Class::Save_by_Closed },
        { Page->CheckBox_Form_Style, Page->Label_Form_Style, &Settings_Class::Form_Style },
        { Page->CheckBox_Show_Hint, Page->Label_Show_Hint, &Settings_Class::Show_Hint },
        { Page->CheckBox_UpDate, Page->Label_UpDate, &Settings_Class::UpDate },
        { Page->CheckBox_CheckPassword, Page->Label_checkPassword, &Settings_Class::CheckPassword },
        { Page->CheckBox_New_Car, Page->Label_New_Car, &Settings_Class::Show_New_Car },
        { Page->CheckBox_Search_Port, Page->Label_Search_Port, &Settings_Class::Search_Port },
        { Page->CheckBox_GEN_Averaging, Page->Label_GEN_Averaging, &Settings_Class::GEN_Averaging },
        { Page->CheckBox_Colors, Page->Label_Colors, &Settings_Class::Colors_ON },
    };
    // The whole file is compared at the end, so a write of any key during the loop would show.
    const QByteArray before = Read(Ini());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Box->objectName().toStdString());
        // The firmware's capabilities may disable a box (the password check without a connection).
        c.Box->setEnabled(true);
        // A disabled widget gets no mouse clicks, so the label is enabled along with its box.
        c.Label->setEnabled(true);
        EXPECT_TRUE(c.Box->text().isEmpty()) << "the label carries the text";
        const bool was = Settings->*c.Flag;
        EXPECT_EQ(c.Box->isChecked(), was) << "the box shows the setting";
        // The box turns the setting round and the label turns it back, so each round leaves the
        // settings as it found them, whatever the starting value was.
        c.Box->click();
        EXPECT_EQ(Settings->*c.Flag, !was);
        Click_Label(c.Label);
        EXPECT_EQ(c.Box->isChecked(), was);
        EXPECT_EQ(Settings->*c.Flag, was) << "the label runs the box's handler";
    }
    EXPECT_EQ(Read(Ini()), before);
}

TEST_F(Settings_Page_Test, StayOnTopActsAtOnceAndTheLoaderFilterIsNotStored)
{
    Start();
    // The option is off after a plain start, so the first click sets the window flag and the
    // second takes it away.
    Click_Label(Page->Label_Form_Style);
    EXPECT_TRUE(Window->windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    Page->CheckBox_Form_Style->click();
    EXPECT_FALSE(Window->windowFlags().testFlag(Qt::WindowStaysOnTopHint));

    EXPECT_TRUE(Page->CheckBox_Loader_AutoFilter->isChecked());
    Click_Label(Page->Label_Loader_AutoFilter);
    EXPECT_FALSE(Program.Context.Loader_Auto_Filter);
    // Save runs after the filter was changed, so the missing key shows that Save leaves it out;
    // "<absent>" is what Value_Of gives for a key the file does not have.
    Page->Button_INI_Save->click();
    EXPECT_EQ(Value_Of(Read(Ini()), "Loader_Auto_Filter"), "<absent>");
}

TEST_F(Settings_Page_Test, SetAsksForThePriorityAndStoresWhatTheSystemGrantedAtOnce)
{
    Start("Reply_Delay  80 {}\r\n");
    EXPECT_EQ(Page->ComboBox_Priority->currentText(), "High") << "the stored text; nothing applied at start";
    EXPECT_TRUE(Priority.Asked.isEmpty());

    // An ordinary user cannot lower the nice value: "High" is refused and the granted class is named.
    Page->ComboBox_Priority->setCurrentText("High");
    // High asks for nice -10. Current is 0 and the fake is not privileged, so the request fails,
    // and the class in effect, Normal, goes to the list, the settings and the file.
    Page->Button_INI_Priority->click();
    EXPECT_EQ(Priority.Asked, QList<int> { -10 });
    EXPECT_EQ(Page->ComboBox_Priority->currentText(), "Normal");
    EXPECT_EQ(Settings->Priority, "Normal");
    EXPECT_EQ(Value_Of(Read(Ini()), "Priority"), "Normal");
    EXPECT_TRUE(Page->ComboBox_Priority->property("Marked").toBool());

    // The same request now succeeds. The mark on the list disappears because High is the default,
    // in the same way as a reply delay of 60 is unmarked.
    Priority.Privileged = true;
    Page->ComboBox_Priority->setCurrentText("High");
    Page->Button_INI_Priority->click();
    const QByteArray file = Read(Ini());
    EXPECT_EQ(Value_Of(file, "Priority"), "High");
    EXPECT_FALSE(Page->ComboBox_Priority->property("Marked").toBool());
    EXPECT_EQ(Value_Of(file, "Reply_Delay"), "80") << "the other keys stay as they were";
    EXPECT_EQ(Value_Of(file, "Save_by_Closed"), "False");

    // Idle is granted; a text that is no priority asks for nothing and shows the class in effect.
    Page->ComboBox_Priority->setCurrentText("Idle");
    Page->Button_INI_Priority->click();
    EXPECT_EQ(Priority.Current, 19);
    Page->ComboBox_Priority->setCurrentText("Turbo");
    Page->Button_INI_Priority->click();
    // The three requests are High twice and Idle once; "Turbo" added none.
    EXPECT_EQ(Priority.Asked.size(), 3);
    EXPECT_EQ(Page->ComboBox_Priority->currentText(), "Idle");
    EXPECT_EQ(Value_Of(Read(Ini()), "Priority"), "Idle");
}

TEST_F(Settings_Page_Test, ATypedPriorityThatIsNoNameShowsTheClassInEffect)
{
    Start();
    // The nice value is changed behind the page's back. The page has to ask the system for the
    // class, and 5 still counts as Normal.
    Priority.Current = 5;
    Page->ComboBox_Priority->setCurrentText("Fast");
    // Setting the text from code does not end an edit, so the signal a user would cause is emitted
    // by hand.
    emit Page->ComboBox_Priority->lineEdit()->editingFinished();
    EXPECT_EQ(Page->ComboBox_Priority->currentText(), "Normal");
    EXPECT_TRUE(Page->ComboBox_Priority->property("Marked").toBool());
    EXPECT_TRUE(Priority.Asked.isEmpty());
}

TEST_F(Settings_Page_Test, NewFileNameTakesTheFolderPartAndWritesBothKeysAtOnce)
{
    Start();
    // The folder is made beforehand, so the chosen path has an existing folder part.
    ASSERT_TRUE(QDir(Program.Base.path()).mkpath("Cars"));
    const QString chosen = Program.Base.filePath("Cars/Golf.cfg");
    Answer = chosen;
    Page->Button_File_Name->click();
    ASSERT_EQ(Asked.size(), 1);
    EXPECT_EQ(Asked[0], Program.Base.filePath("Config") + "|ViretoGAS.cfg|configuration files (*.cfg)");
    // The settings keep the path as bytes in the file system's encoding, while the field shows it
    // as text.
    EXPECT_EQ(Settings->CFG_File_Path, QFile::encodeName(Program.Base.filePath("Cars")));
    EXPECT_EQ(Settings->CFG_File_Name, "Golf.cfg");
    EXPECT_EQ(Page->Edit_CFG_File_Path->text(), Program.Base.filePath("Cars"));
    EXPECT_EQ(Page->Edit_CFG_File_Name->text(), "Golf.cfg");
    const QByteArray file = Read(Ini());
    EXPECT_EQ(Value_Of(file, "CFG_File_Path"), QFile::encodeName(Program.Base.filePath("Cars")));
    EXPECT_EQ(Value_Of(file, "CFG_File_Name"), "Golf.cfg");
    EXPECT_EQ(Value_Of(file, "Reply_Delay"), "<absent>") << "only the two keys are written";

    // A name without a folder part, and a cancelled dialog, change nothing.
    for (const QString& answer : { QString("Passat.cfg"), QString() }) {
        // After each answer both the setting and the whole file must be unchanged, so even
        // rewriting the keys with other values would be caught.
        Answer = answer;
        Page->Button_File_Name->click();
        EXPECT_EQ(Settings->CFG_File_Name, "Golf.cfg");
        EXPECT_EQ(Read(Ini()), file);
    }
}

TEST_F(Settings_Page_Test, DefaultFileNameIsStoredButNotWritten)
{
    Start();
    // Unlike a chosen file name, Default changes only memory and the page; the file has to stay
    // byte for byte the same.
    const QByteArray before = Read(Ini());
    Page->Button_File_Name_Default->click();
    EXPECT_EQ(Settings->CFG_File_Name, "Default");
    EXPECT_EQ(Page->Edit_CFG_File_Name->text(), "Default");
    EXPECT_FALSE(Page->Edit_CFG_File_Path->isEnabled());
    EXPECT_EQ(Read(Ini()), before);
}

TEST_F(Settings_Page_Test, ChoosingALanguageUnticksEnglishMenuAndAnUnknownNameStoresNothing)
{
    // The language file has to exist before the start, because the list is expected to offer it as
    // soon as the program runs.
    ASSERT_TRUE(QDir(Program.Base.path()).mkpath("Language"));
    ASSERT_TRUE(Program.Write("Language/Deutsch.lng", "Deutsch\r\nButton_INI_Save Speichern\r\n"));
    Start("English_Menu True {}\r\n");
    EXPECT_TRUE(Page->CheckBox_English_Menu->isChecked());
    ASSERT_GE(Page->ComboBox_Language->findText("Deutsch"), 0);
    ASSERT_GE(Page->ComboBox_Language->findText("English"), 0);

    Page->ComboBox_Language->setCurrentText("Deutsch");
    // Qt emits activated only for a choice made by the user, not for setCurrentText, so the test
    // emits it.
    emit Page->ComboBox_Language->activated(Page->ComboBox_Language->currentIndex());
    EXPECT_EQ(Settings->Language, "Deutsch");
    EXPECT_FALSE(Settings->English_Menu);
    EXPECT_FALSE(Page->CheckBox_English_Menu->isChecked());

    // English_Menu is ticked again first: an accepted language would untick it, so finding it
    // still ticked proves that the unknown name was refused.
    Page->CheckBox_English_Menu->click();
    Page->ComboBox_Language->setCurrentText("Klingon");
    emit Page->ComboBox_Language->lineEdit()->returnPressed();
    EXPECT_EQ(Settings->Language, "Deutsch");
    EXPECT_TRUE(Settings->English_Menu) << "a name not in the list stores nothing";
    EXPECT_EQ(Page->ComboBox_Language->currentText(), "Deutsch") << "the current language is shown again";
}

// A language chosen whose file cannot be read (binary) is said at once, naming the file; the texts are English.
TEST_F(Settings_Page_Test, ChoosingALanguageWhoseFileIsRefusedSaysSo)
{
    ASSERT_TRUE(QDir(Program.Base.path()).mkpath("Language"));
    // The length is given because the text contains a zero byte, at which a plain string
    // constructor would stop: 9 bytes for the first line, 16 up to the space and 4 more make 29.
    ASSERT_TRUE(Program.Write("Language/Deutsch.lng", QByteArray("Deutsch\r\nButton_INI_Save \0\x01\r\n", 29)));
    Start();
    TForm_MSG& msg = *Program.Program->Windows.Form_MSG;
    ASSERT_GE(Page->ComboBox_Language->findText("Deutsch"), 0);
    Page->ComboBox_Language->setCurrentText("Deutsch");
    emit Page->ComboBox_Language->activated(Page->ComboBox_Language->currentIndex());
    // The message may arrive only after further events, so the test waits for it for up to three
    // seconds.
    EXPECT_TRUE(test_support::Wait_Until(
        [&] { return msg.MSG_Text().contains(Program.Base.filePath("Language/Deutsch.lng")); }, 3000))
        << msg.MSG_Text().toStdString();
    EXPECT_TRUE(msg.MSG_Text().contains("English")) << msg.MSG_Text().toStdString();
}

TEST_F(Settings_Page_Test, SaveWritesTheSettingsButNotThePriorityAndDefaultWritesNothing)
{
    Start("Priority  Idle {}\r\n");
    Page->UpDown_Reply_Delay->Step(true);
    // The priority in memory now differs from the file's Idle, so a Save that wrote it would be
    // noticed.
    Settings->Priority = "RealTime";
    Page->Button_INI_Save->click();
    QByteArray file = Read(Ini());
    EXPECT_EQ(Value_Of(file, "Reply_Delay"), "65");
    EXPECT_EQ(Value_Of(file, "Priority"), "Idle") << "only Set writes the priority";
    EXPECT_EQ(Value_Of(file, "CFG_File_Name"), "ViretoGAS.cfg");

    // Default puts 60 back in memory and on the page but leaves 65 in the file, which the Load
    // below then brings back.
    Page->Button_INI_Default->click();
    EXPECT_EQ(Settings->Reply_Delay, 60);
    EXPECT_EQ(Page->Edit_Reply_Delay->text(), "60");
    EXPECT_EQ(Read(Ini()), file);

    Page->Button_INI_Load->click();
    EXPECT_EQ(Settings->Reply_Delay, 65);
    EXPECT_EQ(Page->Edit_Reply_Delay->text(), "65");
}

TEST_F(Settings_Page_Test, AveragingBoxLabelAndTheGeneralPagesButtonFollowEachOther)
{
    Start("GEN_Averaging  True {}\r\nGEN_Averaging_Num  20 {}\r\n");
    // The button on the General page and the box here stand for the same setting, and the test
    // goes through the ways of changing it in turn.
    QPushButton* a = Window->TabSheet_General->Button_GEN_Averaging_Petrol_Gas;
    EXPECT_TRUE(Page->CheckBox_GEN_Averaging->isChecked());
    EXPECT_TRUE(a->isChecked());

    Click_Label(Page->Label_GEN_Averaging);
    EXPECT_FALSE(Settings->GEN_Averaging);
    EXPECT_FALSE(a->isChecked()) << "the label sets the General page's button";
    EXPECT_FALSE(Page->Edit_GEN_Averaging->isEnabled());
    EXPECT_FALSE(Page->UpDown_GEN_Averaging->isEnabled());

    // The other direction: the button ticks the box, turns the setting on and enables the number
    // again.
    a->click();
    EXPECT_TRUE(Page->CheckBox_GEN_Averaging->isChecked());
    EXPECT_TRUE(Settings->GEN_Averaging);
    EXPECT_TRUE(Page->UpDown_GEN_Averaging->isEnabled());

    // The box alone leaves the button as it is.
    Page->CheckBox_GEN_Averaging->click();
    // The setting and the button now differ on purpose: clicking the box changes the setting
    // without touching the button, whereas the label changes both.
    EXPECT_FALSE(Settings->GEN_Averaging);
    EXPECT_TRUE(a->isChecked());

    // This number moves by one and ends at 100: a step up from 100 stays there, a step down gives
    // 99.
    Page->UpDown_GEN_Averaging->Set_Position(100);
    Page->UpDown_GEN_Averaging->Step(true);
    EXPECT_EQ(Settings->GEN_Averaging_Num, 100);
    EXPECT_EQ(Page->Edit_GEN_Averaging->text(), "100");
    Page->UpDown_GEN_Averaging->Step(false);
    EXPECT_EQ(Settings->GEN_Averaging_Num, 99);
}

TEST_F(Settings_Page_Test, APressOnAReadOnlyEditLeavesThePageShownWithTheFocus)
{
    Start();
    Window->show();
    Window->PageControl_ViretoGAS->setCurrentWidget(Page);
    // hasFocus is true only in the active window, so the window must be shown and activated before
    // the clicks.
    QApplication::setActiveWindow(Window);
    for (QLineEdit* edit : { Page->Edit_GEN_Averaging, Page->Edit_Reply_Delay, Page->Edit_CFG_File_Name }) {
        SCOPED_TRACE(edit->objectName().toStdString());
        QTest::mouseClick(edit, Qt::LeftButton);
        EXPECT_EQ(Window->PageControl_ViretoGAS->currentWidget(), Page);
        // The press must hand the focus to the page and not keep it in the field, and it must not
        // turn to another page.
        EXPECT_FALSE(edit->hasFocus());
        EXPECT_TRUE(Page->hasFocus());
    }
}

TEST_F(Settings_Page_Test, TheSkinAlreadyInUseQueuesNothingAndTheSkinnedBoxWaitsForItsSwitch)
{
    Start("Skin_Data   Air {}\r\n");
    Window->show();
    // Events may already be waiting after the start, so later counts are compared with this number
    // rather than with zero.
    const int queued = Window->Events().Event_Count();
    Page->ComboBox_Skins->setCurrentText("Air");
    // Setting a text the list already shows sends no change signal, so the handler is called
    // directly.
    Page->ComboBox_SkinsChange();
    EXPECT_EQ(Window->Events().Event_Count(), queued);

    Page->ComboBox_Skins->addItem("Night");
    Page->ComboBox_Skins->setCurrentText("Night");
    EXPECT_EQ(Settings->Skin_Data, "Night");
    ASSERT_EQ(Window->Events().Event_Count(), queued + 1);
    // Positions in the queue count from 1, so the newest entry stands at Event_Count().
    EXPECT_EQ(Window->Events().Event_Kind_At(queued + 1), 4);

    Page->CheckBox_Skinned->click();
    EXPECT_FALSE(Settings->Skin_On);
    EXPECT_FALSE(Page->CheckBox_Skinned->isEnabled());
    EXPECT_FALSE(Page->Label_Skinned->isEnabled());
    EXPECT_EQ(Window->Events().Event_Kind_At(Window->Events().Event_Count()), 2);
    // The box stays disabled from the click until Skin_Apply_End, so it cannot be clicked again
    // while the switch is waiting; the test ends the wait by hand.
    Window->Skin_Apply_End();
    EXPECT_TRUE(Page->CheckBox_Skinned->isEnabled());
}

TEST_F(Settings_Page_Test, TheStartPanelsBoxHoldsForTheNextStartWithoutSaveAtExit)
{
    // With Save_by_Closed off, closing the program does not save the settings as a whole, so the
    // True found at the end must come from the click on the panel's label.
    Program.Write("ViretoGAS.ini", "Show_New_Car  False {}\r\nSave_by_Closed  False {}\r\n");
    Program.Start_Program();
    TForm_ViretoGAS* window = Program.Program->Windows.Form_ViretoGAS;
    ASSERT_TRUE(window->New_Car_Panel_Shown());
    QTest::mouseClick(window->Label_IN_Panel, Qt::LeftButton);
    window->close();
    // The file is read only after the window is closed and the program has finished, which is what
    // the next start would find.
    Program.Program->Finish();
    EXPECT_EQ(Value_Of(Read(Ini()), "Show_New_Car"), "True");
}

TEST_F(Settings_Page_Test, TheDelaysDeriveTheStepsOfAPreparedRunAndOfAnOpenRpmWindowAgain)
{
    Start();
    AutoCalibration_Page* acb = Window->TabSheet_AutoCalibration;
    Window->PageControl_ViretoGAS->setCurrentWidget(acb);
    ASSERT_NE(acb->Engine(), nullptr);
    // The default poll period is 60 + 100 = 160 ms, and whole-number division makes 12 steps of
    // two seconds.
    EXPECT_EQ(acb->Engine()->Counts.Wait_2s, 2000 / 160);
    // The poll period is the reply delay + the compensation: 900 + 100 ms.
    Page->UpDown_Reply_Delay->Set_Position(895);
    // 895 steps up to 900, so the period is 1000 ms. Two seconds would be only 2 steps, which is
    // raised to the minimum of 3.
    Page->UpDown_Reply_Delay->Step(true);
    EXPECT_EQ(acb->Engine()->Counts.Wait_2s, 3) << "at least 3 steps";
    EXPECT_EQ(acb->Engine()->Counts.Wait_Half, 3);

    TForm_RPM* rpm = Program.Program->Windows.Form_RPM;
    rpm->RPM_Form_Init(1000, 250, 0, false, {}, QString());
    rpm->show();
    // The RPM window takes over the period in force when it is prepared: 10000 / 1000 gives 10
    // steps.
    EXPECT_EQ(rpm->Scan().Step_Counts().Ten_Second, 10);
    Page->UpDown_Reply_Delay->Set_Position(60);
    Page->UpDown_Reply_Delay->Step(true); // 65 + 100 ms
    // The open window is counted again with 165 ms: ten seconds become 60 steps and four seconds
    // 24.
    EXPECT_EQ(rpm->Scan().Step_Counts().Ten_Second, 10000 / 165);
    EXPECT_EQ(rpm->Scan().Step_Counts().Four_Second, 4000 / 165);
    rpm->close();
    Page->UpDown_Reply_Delay->Step(true); // 70 + 100 ms, the window closed
    // With 170 ms it would be 58 steps; the count stays at 60 because a closed window is not
    // updated.
    EXPECT_EQ(rpm->Scan().Step_Counts().Ten_Second, 10000 / 165);
}

TEST_F(Settings_Page_Test, SavingRightAfterLoadingChangesNothingInTheFile)
{
    Start("Reply_Delay  85 {}\r\nLanguage  English {}\r\nGEN_Averaging_Num  33 {}\r\nTransmit_Now  True {}\r\n");
    // The first Save gives the text to compare with, since the starting text holds only some of
    // the keys.
    Page->Button_INI_Save->click();
    const QByteArray saved = Read(Ini());
    ASSERT_EQ(Value_Of(saved, "Reply_Delay"), "85");
    ASSERT_EQ(Value_Of(saved, "GEN_Averaging_Num"), "33");
    Page->Button_INI_Load->click();
    EXPECT_EQ(Page->Edit_GEN_Averaging->text(), "33");
    EXPECT_TRUE(Page->CheckBox_Transmit_Now->isChecked());
    // The values have now gone from file to memory and back, so a setting lost or changed on the
    // way would alter the bytes.
    Page->Button_INI_Save->click();
    EXPECT_EQ(Read(Ini()), saved);
}

// The Oscilloscope page keeps its own copy of its settings: Default and Load must reach it, or its next change
// would write the old values back over the ones just loaded or reset.
TEST_F(Settings_Page_Test, DefaultAndLoadReachTheOscilloscopePage)
{
    Start("OSC_Max_RPM  4000 {}\r\nOSC_View_RPM  True {}\r\n");
    Oscilloscope_Page* osc = Window->TabSheet_Oscilloscope;
    // The start values differ from the defaults of 8000 and off, so both the reset and the later
    // Load are visible on the page.
    ASSERT_EQ(osc->UpDown_OSC_Scale_RPM->value(), 4000);
    ASSERT_TRUE(osc->Channel_Boxes[0]->isChecked());

    Page->Button_INI_Default->click();
    EXPECT_EQ(Settings->OSC_Max_RPM, 8000);
    EXPECT_EQ(osc->UpDown_OSC_Scale_RPM->value(), 8000);
    EXPECT_FALSE(osc->Channel_Boxes[0]->isChecked());
    // A change on the page after the reset keeps the reset values of the other settings.
    osc->CheckBox_OSC_View_Grid->click();
    EXPECT_EQ(Settings->OSC_Max_RPM, 8000);
    EXPECT_FALSE(Settings->OSC_View_RPM);

    // Default did not touch the file, so Load finds 4000 and the ticked channel there again.
    Page->Button_INI_Load->click();
    EXPECT_EQ(osc->UpDown_OSC_Scale_RPM->value(), 4000);
    EXPECT_TRUE(osc->Channel_Boxes[0]->isChecked());
}

TEST_F(Settings_Page_Test, TheCalibrationGridAndFactorViewRoundTripThroughTheSettingsFile)
{
    Start("CLB_View_Grid  False {}\r\nCLB_Diagram  True {}\r\n");
    Calibration_Page* clb = Window->TabSheet_Calibration;
    // The page shows what the file holds: no grid, the factor view.
    EXPECT_FALSE(clb->CheckBox_CLB_Grid->isChecked());
    // The box and the drawing are checked separately, because a ticked box alone does not prove
    // that the view follows it.
    EXPECT_FALSE(clb->Image_CLB->View.Grid_On);
    EXPECT_TRUE(clb->CheckBox_CLB_Diagram->isChecked());
    EXPECT_TRUE(clb->Editor().Map.Factor_View);

    // The fitter turns both round; Save writes them; the next start shows them.
    clb->CheckBox_CLB_Grid->click();
    clb->CheckBox_CLB_Diagram->click();
    EXPECT_TRUE(Settings->CLB_View_Grid);
    EXPECT_FALSE(Settings->CLB_Diagram);
    Page->Button_INI_Save->click();
    const QByteArray file = Read(Ini());
    EXPECT_EQ(Value_Of(file, "CLB_View_Grid"), "True");
    EXPECT_EQ(Value_Of(file, "CLB_Diagram"), "False");

    // The next start is a second program with its own folder, given the exact bytes the first one
    // saved.
    Started_ViretoGAS again;
    ASSERT_TRUE(again.Write("ViretoGAS.ini", file));
    again.Start_Program();
    // Pending events run first, so that the page has taken over the settings before it is read.
    QCoreApplication::processEvents();
    Calibration_Page* shown = again.Program->Windows.Form_ViretoGAS->TabSheet_Calibration;
    EXPECT_TRUE(shown->CheckBox_CLB_Grid->isChecked());
    EXPECT_TRUE(shown->Image_CLB->View.Grid_On);
    EXPECT_FALSE(shown->CheckBox_CLB_Diagram->isChecked());
    EXPECT_FALSE(shown->Editor().Map.Factor_View);
}

TEST_F(Settings_Page_Test, TheCarFileNameShownFollowsASaveFromTheConfigurationPage)
{
    Start();
    Window->PageControl_ViretoGAS->setCurrentWidget(Page);
    // A save elsewhere (the Configuration page's Save with "Remember the folder") changes the settings.
    Window->PageControl_ViretoGAS->setCurrentIndex(0);
    // The settings are changed directly and while another page is shown, so only the return to
    // this page can refresh its fields.
    Settings->CFG_File_Path = QFile::encodeName(Program.Base.filePath("Cars"));
    Settings->CFG_File_Name = "Golf.cfg";
    Window->PageControl_ViretoGAS->setCurrentWidget(Page);
    QCoreApplication::processEvents();
    EXPECT_EQ(Page->Edit_CFG_File_Path->text(), Program.Base.filePath("Cars"));
    EXPECT_EQ(Page->Edit_CFG_File_Name->text(), "Golf.cfg");
}
