// Zendar's password lock over the emulator: the lock of the main window's panels, the window's writes and the
// remembered password of the next connection.
#include "controller_emulator/controller_emulator.h"
#include "password_block.h"
#include "password_controller.h"
#include "program/forms/form_psw.h"
#include "program/forms/message_window.h"
#include "question_answerer.h"
#include "screenshots.h"
#include "started_zendar.h"
#include "test_support.h"
#include "zendar/forms/form_set.h"
#include "zendar/forms/form_zendar.h"
#include "zendar/forms/zendar_button_panel.h"
#include "zendar/forms/zendar_check_panel.h"
#include "zendar/forms/zendar_diagram_panel.h"
#include "zendar/forms/zendar_program.h"
#include "zendar/forms/zendar_quick_setup_panel.h"
#include <QApplication>
#include <QCheckBox>
#include <QDate>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <gtest/gtest.h>

using emulator::Controller_Emulator;

namespace
{

class Zendar_Password : public ::testing::Test, protected Started_Zendar
{
protected:
    void TearDown() override { Program.reset(); }

    void Make_Controller(const QByteArray& block)
    {
        QString error;
        ASSERT_TRUE(Emulated.Make(Base.path(), block, {}, &error)) << error.toStdString();
    }
    void Start()
    {
        ASSERT_TRUE(Write(QStringLiteral("Zendar.ini"),
            "Port_Name                    " + Port_Name.toLocal8Bit() + " {}\nFull_Screen    False {}\n"));
        Context.Serial_Port_List
            = [this] { return QFile::exists(Port_Name) ? QStringList { Port_Name } : QStringList {}; };
        Emulated.Mark_Start();
        Start_Program();
        Window = Program->Windows.Form_Zendar;
        PSW = Program->Windows.Form_PSW;
    }
    // Connected, the block read and judged, and the monitoring loop polling.
    bool Connected_And_Checked() { return Emulated.Connected_And_Checked(Context.Link); }
    bool Block_Becomes(const QByteArray& expected) const { return Emulated.Block_Becomes(expected); }
    // The four panels the lock acts on, enabled exactly when open.
    std::vector<bool> Panels_Enabled() const
    {
        return { Window->Panel_Diagram->isEnabled(), Window->Panel_Config->isEnabled(),
            Window->Panel_Button->isEnabled(), Window->Panel_Start->isEnabled() };
    }

    Password_Controller Emulated;
    std::unique_ptr<Controller_Emulator>& Controller = Emulated.Controller;
    QString& Port_Name = Emulated.Port_Name;
    TForm_Zendar* Window = nullptr;
    TForm_PSW* PSW = nullptr;
    // The fitter answers "Yes" to every question.
    Question_Answerer Answers { QMessageBox::Yes };
};

const std::vector<bool> All_Open { true, true, true, true };
const std::vector<bool> All_Locked { false, false, false, false };

} // namespace

TEST_F(Zendar_Password, LockedControllerDisablesThePanelsUntilTheRightPasswordAndIsRememberedNextTime)
{
    Make_Controller(Password_Block("Secret", "05.01.2026/Ivan//555 12 34///Old customer"));
    Start();
    ASSERT_TRUE(Connected_And_Checked());
    ASSERT_TRUE(PSW->isVisible());
    EXPECT_EQ(PSW->Current_Panel(), PSW->Panel_PSW_Check);
    EXPECT_EQ(Panels_Enabled(), All_Locked);
    EXPECT_TRUE(PSW->Memo_PSW->toPlainText().contains("By setting : Ivan"));
    // Zendar's "do not show" text is the message key's.
    EXPECT_EQ(PSW->Label_PSW_Not_Show->text(), Context.Lang_Text(QStringLiteral("MSG_Not_Show_Message")));
    EXPECT_FALSE(PSW->Label_PSW_Not_Show->text().isEmpty());
    test_support::Keep_Picture(*Window, QStringLiteral("zendar_psw_locked.png"));
    test_support::Keep_Picture(*PSW, QStringLiteral("zendar_psw_asking.png"));

    // Closing the window while locked keeps the lock and nothing else changes.
    PSW->close();
    EXPECT_EQ(Panels_Enabled(), All_Locked);
    EXPECT_TRUE(Window->isVisible());

    PSW->Show_PSW(false);
    PSW->Edit_PSW_Input->setText(QStringLiteral("secret"));
    PSW->Button_PSW_CheckClick();
    EXPECT_EQ(Panels_Enabled(), All_Locked);
    ASSERT_TRUE(PSW->CheckBox_PSW_Save->isChecked());
    PSW->Edit_PSW_Input->setText(QStringLiteral("Secret"));
    PSW->Button_PSW_CheckClick();
    EXPECT_EQ(Panels_Enabled(), All_Open);
    // The caption names the installer after the version.
    EXPECT_TRUE(Window->windowTitle().endsWith(QString(15, ' ') + "By setting - Ivan"))
        << Window->windowTitle().toStdString();
    EXPECT_TRUE(Window->windowTitle().contains("2.11"));
    // The per-user store of the test's folder holds it, never in the clear.
    const QByteArray store = test_support::Read_File(Context.Password_Store_Path);
    EXPECT_TRUE(store.contains("{05.01.2026/Ivan//555 12 34///Old customer}"));
    EXPECT_FALSE(store.contains("Secret"));
    // The block was only read.
    EXPECT_EQ(Controller->Count_Received('8'), 0);

    Program.reset();
    Start();
    ASSERT_TRUE(Connected_And_Checked());
    EXPECT_FALSE(PSW->isVisible());
    EXPECT_EQ(Panels_Enabled(), All_Open);
}

// The lock belongs to the locked controller: once it is unplugged, Settings and the tools are the fitter's again.
TEST_F(Zendar_Password, TheLockEndsWithTheLockedController)
{
    Make_Controller(Password_Block("Secret", "05.01.2026/Ivan//555 12 34///Old customer"));
    Start();
    ASSERT_TRUE(Connected_And_Checked());
    ASSERT_TRUE(PSW->isVisible());
    EXPECT_EQ(Panels_Enabled(), All_Locked);
    PSW->close();
    Controller->Vanish();
    ASSERT_TRUE(test_support::Wait_Until([&] { return !Context.Link.Link_Connected; }, 20000));
    EXPECT_FALSE(Window->PSW_Locked());
    EXPECT_TRUE(Window->Panel_Button->isEnabled());
}

TEST_F(Zendar_Password, PasswordButtonSetsAndDeletesThroughTheControllerAndTheSettingsBoxFollows)
{
    Make_Controller(QByteArray(64, char(0xFF)));
    Start();
    ASSERT_TRUE(Connected_And_Checked());
    EXPECT_FALSE(PSW->isVisible());
    EXPECT_EQ(Panels_Enabled(), All_Open);
    Context.Settings->CheckPassword = false;
    Program->Windows.Form_SET->CheckBox_checkPassword->setChecked(false);

    Window->Panel_Button->Label_Btn_Password->click();
    ASSERT_TRUE(PSW->isVisible());
    EXPECT_EQ(PSW->Current_Panel(), PSW->Panel_PSW_Warning);
    EXPECT_FALSE(PSW->CheckBox_PSW_Not_Show->isVisibleTo(PSW));
    PSW->Button_PSW_SettingClick();
    PSW->Edit_PSW_pass1->setText(QStringLiteral("Pw1"));
    PSW->Edit_PSW_pass2->setText(QStringLiteral("Pw1"));
    PSW->Edit_PSW_Name->setText(QStringLiteral("Ann"));
    PSW->Edit_PSW_Phone->setText(QStringLiteral("555"));
    PSW->Memo_PSW_Comm->setPlainText(QStringLiteral("note"));
    PSW->Button_PSW_SetClick();
    EXPECT_EQ(Answers.Asked, QStringList { "Are you sure" });
    const QByteArray today = QDate::currentDate().toString(QStringLiteral("dd.MM.yyyy")).toLatin1();
    ASSERT_TRUE(Block_Becomes(Password_Block("Pw1", today + "/Ann//555///note")));
    EXPECT_TRUE(Context.Settings->CheckPassword);
    EXPECT_TRUE(Program->Windows.Form_SET->CheckBox_checkPassword->isChecked());
    // The fitter is told that the check is on now and where to change it.
    EXPECT_EQ(Program->Windows.Form_MSG->MSG_Text(), Context.Lang_Text(QStringLiteral("Password_Check_Now_On")));
    EXPECT_EQ(Panels_Enabled(), All_Open);

    // Delete: no password bytes, the date alone as information.
    ASSERT_TRUE(test_support::Wait_Until([&] { return !PSW->isVisible(); }, 5000));
    Window->Panel_Button->Label_Btn_Password->click();
    EXPECT_EQ(PSW->Current_Panel(), PSW->Panel_PSW_Set);
    PSW->Button_PSW_ClrClick();
    ASSERT_TRUE(Block_Becomes(Password_Block("", today)));
    EXPECT_EQ(Panels_Enabled(), All_Open);
}

// With the password check on, a controller without a password opens the large warning; its "do not show" box and
// label stay inside the window, in reach, whatever the warning's font, and ticking the box turns the check off.
TEST_F(Zendar_Password, TheWarningKeepsItsDoNotShowBoxInReach)
{
    Make_Controller(QByteArray(64, char(0xFF)));
    ASSERT_TRUE(Write(QStringLiteral("Zendar.ini"),
        "Port_Name                    " + Port_Name.toLocal8Bit()
            + " {}\nFull_Screen    False {}\nCheckPassword    True {}\n"));
    Context.Serial_Port_List = [this] { return QFile::exists(Port_Name) ? QStringList { Port_Name } : QStringList {}; };
    Emulated.Mark_Start();
    Start_Program();
    Window = Program->Windows.Form_Zendar;
    PSW = Program->Windows.Form_PSW;
    ASSERT_TRUE(Connected_And_Checked());
    ASSERT_TRUE(test_support::Wait_Until([&] { return PSW->isVisible(); }, 5000));
    EXPECT_EQ(PSW->Current_Panel(), PSW->Panel_PSW_Warning);
    QApplication::processEvents();
    for (QWidget* w :
        { static_cast<QWidget*>(PSW->CheckBox_PSW_Not_Show), static_cast<QWidget*>(PSW->Label_PSW_Not_Show),
            static_cast<QWidget*>(PSW->Button_PSW_Setting), static_cast<QWidget*>(PSW->Button_PSW_Cancel) }) {
        SCOPED_TRACE(w->objectName().toStdString());
        EXPECT_TRUE(w->isVisible());
        const QRect place(w->mapTo(PSW, QPoint(0, 0)), w->size());
        EXPECT_TRUE(PSW->rect().contains(place)) << place.x() << "," << place.y() << " " << place.width() << "x"
                                                 << place.height() << " in " << PSW->width() << "x" << PSW->height();
        EXPECT_GE(w->height(), w->sizeHint().height() / 2);
    }
    PSW->CheckBox_PSW_Not_Show->click();
    EXPECT_FALSE(Context.Settings->CheckPassword);
}
