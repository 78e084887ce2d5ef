// The controller's password lock over the emulator: the block read at connection, the locked pages, the
// password window's writes and the remembered passwords of the next connection.
#include "config/forms/configuration_page.h"
#include "controller_emulator/car_file.h"
#include "controller_emulator/controller_emulator.h"
#include "link/exchange_log.h"
#include "link/firmware_session.h"
#include "link/request_loop.h"
#include "password_block.h"
#include "password_controller.h"
#include "program/forms/form_psw.h"
#include "question_answerer.h"
#include "screenshots.h"
#include "started_viretogas.h"
#include "test_support.h"
#include "ui2d/forms/form_viretogas.h"
#include "ui2d/forms/settings_page.h"
#include <QCheckBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

using emulator::Controller_Emulator;

namespace
{

QByteArray Today()
{
    return QDate::currentDate().toString(QStringLiteral("dd.MM.yyyy")).toLatin1();
}

class Password_Lock_E2E : public ::testing::Test, protected Started_ViretoGAS
{
protected:
    void TearDown() override { Program.reset(); }

    // A scripted controller whose firmware offers the password check, holding `block`.
    void Make_Controller(const QByteArray& block, const QString& car_file = {})
    {
        Program.reset();
        QString error;
        ASSERT_TRUE(Emulated.Make(Base.path(), block, car_file, &error)) << error.toStdString();
    }
    void Start(const QByteArray& more_settings = {})
    {
        ASSERT_TRUE(Write(QStringLiteral("ViretoGAS.ini"),
            "Port_Name                    " + Port_Name.toLocal8Bit()
                + " {}\r\nShow_New_Car                 True {}\r\n" + more_settings));
        Context.Serial_Port_List
            = [this] { return QFile::exists(Port_Name) ? QStringList { Port_Name } : QStringList {}; };
        Emulated.Mark_Start();
        Start_Program();
        Window = Program->Windows.Form_ViretoGAS;
        PSW = Program->Windows.Form_PSW;
    }
    bool Connected_And_Checked() { return Emulated.Connected_And_Checked(Context.Link); }
    bool Block_Becomes(const QByteArray& expected) const { return Emulated.Block_Becomes(expected); }
    int Writes_Received() const { return Emulated.Writes_Received(); }

    Password_Controller Emulated;
    std::unique_ptr<Controller_Emulator>& Controller = Emulated.Controller;
    QString& Port_Name = Emulated.Port_Name;
    TForm_ViretoGAS* Window = nullptr;
    TForm_PSW* PSW = nullptr;
    // The fitter answers "Yes" to every question.
    Question_Answerer Answers { QMessageBox::Yes };
};

} // namespace

TEST_F(Password_Lock_E2E, LockedControllerKeepsItsPagesUntilTheRightPasswordAndIsRememberedForTheNextConnection)
{
    Make_Controller(Password_Block("Secret", "05.01.2026/Ivan//555 12 34///Old customer"));
    Start();
    ASSERT_TRUE(Connected_And_Checked());
    ASSERT_TRUE(PSW->isVisible());
    EXPECT_EQ(PSW->Current_Panel(), PSW->Panel_PSW_Check);
    const QString info = PSW->Memo_PSW->toPlainText();
    EXPECT_TRUE(info.contains("By setting : Ivan")) << info.toStdString();
    EXPECT_TRUE(info.contains("Phone : 555 12 34"));
    EXPECT_TRUE(info.contains("Setting date : 05.01.2026"));
    EXPECT_TRUE(info.contains("Comments : Old customer"));
    EXPECT_FALSE(Window->PageControl_ViretoGAS->isEnabled());
    EXPECT_FALSE(Window->Button_Input->isEnabled());
    EXPECT_TRUE(Window->windowTitle().endsWith(QString(15, ' ') + "By setting - Ivan"))
        << Window->windowTitle().toStdString();
    // Looked at: the locked main window and the window asking.
    test_support::Keep_Picture(*Window, QStringLiteral("psw_main_locked.png"));
    test_support::Keep_Picture(*PSW, QStringLiteral("psw_main_asking.png"));

    // The page keys do nothing and nothing is written.
    const int writes = Writes_Received();
    Window->PageControl_ViretoGAS->setCurrentIndex(0);
    QTest::keyClick(Window, Qt::Key_F2);
    EXPECT_EQ(Window->PageControl_ViretoGAS->currentIndex(), 0);
    Window->PageControl_ViretoGAS->setCurrentIndex(1);
    QTest::keyClick(Window, Qt::Key_T);
    QTest::keyClick(Window, Qt::Key_D);
    EXPECT_NE(Window->Last_Key_Action().Command, Key_Command::Page_Transmit);
    EXPECT_NE(Window->Last_Key_Action().Command, Key_Command::Page_Default);
    const int polls = Controller->Count_Received('#');
    ASSERT_TRUE(test_support::Wait_Until([&] { return Controller->Count_Received('#') >= polls + 3; }, 8000));
    EXPECT_EQ(Writes_Received(), writes);

    // A wrong password repeats the red prompt; the right one opens the pages.
    PSW->Edit_PSW_Input->setText(QStringLiteral("secret"));
    PSW->Button_PSW_CheckClick();
    EXPECT_FALSE(Window->PageControl_ViretoGAS->isEnabled());
    EXPECT_EQ(PSW->Label_PSW_Input->palette().color(QPalette::WindowText), QColor(Qt::red));
    ASSERT_TRUE(PSW->CheckBox_PSW_Save->isChecked());
    PSW->Edit_PSW_Input->setText(QStringLiteral("Secret"));
    PSW->Button_PSW_CheckClick();
    EXPECT_TRUE(Window->PageControl_ViretoGAS->isEnabled());
    EXPECT_TRUE(Window->Button_Input->isEnabled());
    // The store holds no password in the clear.
    const QByteArray store = test_support::Read_File(Context.Password_Store_Path);
    EXPECT_FALSE(store.contains("Secret"));
    EXPECT_FALSE(store.contains("SECRET"));
    EXPECT_TRUE(store.contains("{05.01.2026/Ivan//555 12 34///Old customer}"));
    EXPECT_EQ(Writes_Received(), writes);

    // The next connection to it opens by itself.
    Program.reset();
    Start();
    ASSERT_TRUE(Connected_And_Checked());
    EXPECT_FALSE(PSW->isVisible());
    EXPECT_TRUE(Window->PageControl_ViretoGAS->isEnabled());
    EXPECT_EQ(PSW->Edit_PSW_pass1->text(), QString());
    PSW->Show_PSW(false);
    EXPECT_EQ(PSW->Current_Panel(), PSW->Panel_PSW_Set);
    EXPECT_EQ(PSW->Edit_PSW_pass1->text(), "Secret");
    EXPECT_EQ(PSW->Edit_PSW_Name->text(), "Ivan");
}

TEST_F(Password_Lock_E2E, SetAndDeletePutTheirBlocksIntoTheControllerAndReadBackUnchanged)
{
    Make_Controller(QByteArray(64, char(0xFF)));
    Start();
    ASSERT_TRUE(Connected_And_Checked());
    EXPECT_FALSE(PSW->isVisible());
    EXPECT_TRUE(Window->PageControl_ViretoGAS->isEnabled());
    ASSERT_TRUE(Window->TabSheet_Configuration->Button_CFG_User_Password->isEnabled());
    Window->TabSheet_Configuration->Button_CFG_User_Password->click();
    ASSERT_TRUE(PSW->isVisible());
    EXPECT_EQ(PSW->Current_Panel(), PSW->Panel_PSW_Warning);
    EXPECT_FALSE(PSW->CheckBox_PSW_Not_Show->isVisibleTo(PSW));
    PSW->Button_PSW_SettingClick();
    PSW->Edit_PSW_pass1->setText(QStringLiteral("Pw1"));
    PSW->Edit_PSW_pass2->setText(QStringLiteral("Pw1"));
    PSW->Edit_PSW_Name->setText(QStringLiteral("Ann"));
    PSW->Edit_PSW_Phone->setText(QStringLiteral("555"));
    PSW->Memo_PSW_Comm->setPlainText(QStringLiteral("line one\nline two"));
    PSW->Button_PSW_SetClick();
    EXPECT_EQ(Answers.Asked, QStringList { "Are you sure" });
    const QByteArray set = Password_Block("Pw1", Today() + "/Ann//555///line one\r\nline two");
    ASSERT_TRUE(Block_Becomes(set));
    // The password is remembered once the controller has answered the write.
    ASSERT_TRUE(test_support::Wait_Until([&] { return QFile::exists(Context.Password_Store_Path); }, 20000));
    EXPECT_TRUE(Context.Settings->CheckPassword);
    EXPECT_TRUE(Window->TabSheet_Settings->CheckBox_CheckPassword->isChecked());
    EXPECT_TRUE(Window->windowTitle().endsWith("By setting - Ann"));

    // Read back at the next connection: the program remembered it and shows what it wrote; a Set without a
    // change writes the very same block.
    Program.reset();
    Start();
    ASSERT_TRUE(Connected_And_Checked());
    EXPECT_FALSE(PSW->isVisible());
    EXPECT_TRUE(Window->PageControl_ViretoGAS->isEnabled());
    Window->TabSheet_Configuration->Button_CFG_User_Password->click();
    EXPECT_EQ(PSW->Current_Panel(), PSW->Panel_PSW_Set);
    EXPECT_EQ(PSW->Memo_PSW_Comm->toPlainText(), "line one\nline two");
    const int block_writes = Controller->Count_Received('8');
    PSW->Button_PSW_SetClick();
    ASSERT_TRUE(test_support::Wait_Until([&] { return Controller->Count_Received('8') > block_writes; }, 20000));
    EXPECT_EQ(Controller->State().Password_Block, set);

    // Delete: no password, the information rebuilt as today's date alone.
    PSW->Show_PSW(false);
    PSW->Button_PSW_ClrClick();
    ASSERT_TRUE(Block_Becomes(Password_Block({}, Today())));
    EXPECT_FALSE(Window->windowTitle().contains("By setting"));
}

TEST_F(Password_Lock_E2E, DefaultResetsTheLockedControllerAndClearsItsPassword)
{
    Make_Controller(Password_Block("Other", "01.02.2020/Bob"), test_support::Fixture_Path("emulator_car.cfg"));
    Start();
    ASSERT_TRUE(Connected_And_Checked());
    ASSERT_EQ(PSW->Current_Panel(), PSW->Panel_PSW_Check);
    // The controller's own configuration is read after the block: 6 cylinders, switch at 1000 RPM.
    ASSERT_TRUE(test_support::Wait_Until(
        [&] { return Context.Configuration->Inject_Num == 6 && Context.Configuration->PG_RPM == 1000; }, 20000));

    const auto switch_rpm_word = Controller->State().Params['C'];
    PSW->Button_PSW_DefaultClick();
    // The question names what the factory settings replace.
    EXPECT_EQ(Answers.Asked, QStringList { Context.Lang_Text(QStringLiteral("MSG_PSW_Default_Question")) });
    EXPECT_TRUE(Window->PageControl_ViretoGAS->isEnabled());
    const int cylinders = Context.Configuration->Inject_Num;
    const int switch_rpm = Context.Configuration->PG_RPM;
    const int switch_pressure = Context.Configuration->PG_Pressure;
    EXPECT_NE(std::make_pair(cylinders, switch_rpm), std::make_pair(6, 1000));
    ASSERT_TRUE(Block_Becomes(Password_Block({}, Today())));
    // The configuration goes out after the block: wait for it to arrive before the program is closed.
    ASSERT_TRUE(test_support::Wait_Until(
        [&] { return Controller->State().Params['C'] != switch_rpm_word && Context.Link.Pending_Request == 0; },
        20000));

    // What the controller holds now, read back by a new connection: the defaults, and no lock.
    Program.reset();
    Start();
    ASSERT_TRUE(Connected_And_Checked());
    EXPECT_FALSE(PSW->isVisible());
    EXPECT_TRUE(Window->PageControl_ViretoGAS->isEnabled());
    EXPECT_EQ(Context.Configuration->Inject_Num, cylinders);
    EXPECT_EQ(Context.Configuration->PG_RPM, switch_rpm);
    EXPECT_EQ(Context.Configuration->PG_Pressure, switch_pressure);
}

TEST_F(Password_Lock_E2E, CheckPasswordOffersTheWarningAndDoNotShowSwitchesItOff)
{
    Make_Controller(QByteArray(64, char(0xFF)));
    Start("CheckPassword                True {}\r\n");
    ASSERT_TRUE(Window->TabSheet_Settings->CheckBox_CheckPassword->isChecked());
    ASSERT_TRUE(Connected_And_Checked());
    ASSERT_TRUE(PSW->isVisible());
    EXPECT_EQ(PSW->Current_Panel(), PSW->Panel_PSW_Warning);
    EXPECT_TRUE(PSW->CheckBox_PSW_Not_Show->isVisibleTo(PSW));
    EXPECT_TRUE(Window->PageControl_ViretoGAS->isEnabled());
    PSW->CheckBox_PSW_Not_Show->click();
    EXPECT_FALSE(Context.Settings->CheckPassword);
    EXPECT_FALSE(Window->TabSheet_Settings->CheckBox_CheckPassword->isChecked());
    // The Settings page's label toggles its box, which keeps the setting.
    Window->PageControl_ViretoGAS->setCurrentWidget(Window->TabSheet_Settings);
    test_support::Keep_Picture(*Window, QStringLiteral("psw_settings_page.png"));
    QTest::mouseClick(Window->TabSheet_Settings->Label_checkPassword, Qt::LeftButton);
    EXPECT_TRUE(Context.Settings->CheckPassword);
    EXPECT_TRUE(Window->TabSheet_Settings->CheckBox_CheckPassword->isChecked());
}

TEST_F(Password_Lock_E2E, TheExchangeLogHoldsNoBlockBytes)
{
    Make_Controller(Password_Block("Secret", "05.01.2026/Ivan"));
    // The first block read comes back with a wrong sum: the errors mode logs that exchange.
    emulator::Fault_Rule rule;
    QString error;
    ASSERT_TRUE(emulator::Parse_Fault_Rule(QStringLiteral("bad-sum:1@9"), &rule, &error)) << error.toStdString();
    Controller->Add_Fault(rule);
    Start();
    Firmware_Session& firmware = *Context.Link_Owner->Firmware();
    firmware.Set_Errors_Mode(true);
    ASSERT_TRUE(Connected_And_Checked());
    ASSERT_TRUE(Window->PageControl_ViretoGAS->isEnabled() == false);
    const Exchange_Log& log = firmware.Log();
    // "Secret" as the log would write its bytes, and any three of them.
    const QString secret = Exchange_Log::Field_Text(reinterpret_cast<const uint8_t*>("Secret"), 6);
    const QString text = log.Memo.join('\n') + log.Rx_Bytes_Field + log.Tx_Bytes_Field
        + QString::fromLatin1(test_support::Read_File(log.Log_Path()));
    EXPECT_FALSE(text.contains(secret.left(9))) << text.toStdString();
    EXPECT_FALSE(text.contains(Exchange_Log::Field_Text(reinterpret_cast<const uint8_t*>("Ivan"), 4)));
    // The reply was logged, with its block masked.
    EXPECT_TRUE(text.contains(" 17 39 ** ** **")) << text.toStdString();
}
