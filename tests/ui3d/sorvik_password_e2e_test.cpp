// Sorvik's password lock over the emulator: the block read at connection locks the windows until the password is
// typed, a remembered password opens the next connection, and the reset writes an empty block.
#include "config/settings.h"
#include "controller_emulator/controller_emulator.h"
#include "password_block.h"
#include "password_controller.h"
#include "platform/forms/vector_button.h"
#include "platform/forms/vector_controls.h"
#include "platform/forms/vector_hud.h"
#include "platform/forms/vector_label.h"
#include "platform/forms/vector_text_box.h"
#include "screenshots.h"
#include "started_sorvik.h"
#include "test_support.h"
#include "ui3d/forms/form_3d_indic.h"
#include "ui3d/forms/form_3d_msg.h"
#include "ui3d/forms/form_3d_psw.h"
#include "ui3d/forms/form_3d_tools.h"
#include "ui3d/forms/form_clb_3d.h"
#include "ui3d/forms/sorvik_placement_3d.h"
#include <QFile>
#include <gtest/gtest.h>

using emulator::Controller_Emulator;

namespace
{

class Sorvik_Password_E2E : public ::testing::Test, protected Started_Sorvik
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
        ASSERT_TRUE(Write(
            QStringLiteral("Sorvik.ini"), "Port_Name  " + Port_Name.toLocal8Bit() + " {}\nSearch_Port False {}\n"));
        Context.Serial_Port_List
            = [this] { return QFile::exists(Port_Name) ? QStringList { Port_Name } : QStringList {}; };
        Emulated.Mark_Start();
        Start_Program();
        PSW = Program->Form_3D_PSW;
    }
    // Connected, the block read and judged, and the monitoring polls again.
    bool Connected_And_Checked() { return Emulated.Connected_And_Checked(Context.Link); }
    bool Windows_Enabled() const
    {
        return Program->Form_CLB_3D->Layout().isEnabled() && !Program->Form_3D_Tools->Controls_Locked()
            && Program->Form_3D_Indic->Layout().isEnabled();
    }
    bool Windows_Disabled() const
    {
        return !Program->Form_CLB_3D->Layout().isEnabled() && Program->Form_3D_Tools->Controls_Locked()
            && !Program->Form_3D_Indic->Layout().isEnabled();
    }
    int Writes_Received() const { return Emulated.Writes_Received(); }

    Password_Controller Emulated;
    std::unique_ptr<Controller_Emulator>& Controller = Emulated.Controller;
    QString& Port_Name = Emulated.Port_Name;
    TForm_3D_PSW* PSW = nullptr;
};

} // namespace

TEST_F(Sorvik_Password_E2E, ALockedControllerOpensOnlyForItsPasswordAndIsRememberedNextTime)
{
    Make_Controller(Password_Block("Secret", "05.01.2026/Ivan//555///Old customer"));
    Start();
    ASSERT_TRUE(Connected_And_Checked());
    ASSERT_TRUE(test_support::Wait_Until([&] { return PSW->isVisible(); }, 3000));
    EXPECT_TRUE(PSW->PSW_3D_Open);
    EXPECT_TRUE(Windows_Disabled());
    EXPECT_TRUE(PSW->Comments_Memo()->Text().contains("Ivan")) << PSW->Comments_Memo()->Text().toStdString();
    const int writes = Writes_Received();

    PSW->Password_Box()->Type_Text(QStringLiteral("secret"));
    emit PSW->Check_Button()->Clicked();
    EXPECT_TRUE(PSW->isVisible());
    EXPECT_TRUE(Windows_Disabled());
    // Closing without the password leaves the windows locked.
    PSW->close();
    EXPECT_TRUE(Windows_Disabled());
    PSW->Show_PSW_3D();
    // Looked at: the locked main window at both screen sizes, and the window asking.
    for (const QSize size : { QSize(1366, 768), QSize(1920, 1080) }) {
        Program->Placement->Size_Main(size);
        test_support::Keep_Picture(*Program->Form_CLB_3D, QStringLiteral("sorvik_psw_locked_%1.png").arg(size.width()));
    }
    PSW->Password_Box()->Type_Text(QStringLiteral("abc"));
    test_support::Keep_Picture(*PSW, QStringLiteral("sorvik_psw_window.png"));
    PSW->Show_PSW_3D();
    ASSERT_TRUE(PSW->Save_Box()->Is_Checked());
    PSW->Password_Box()->Type_Text(QStringLiteral("Secret"));
    emit PSW->Check_Button()->Clicked();
    EXPECT_FALSE(PSW->isVisible());
    EXPECT_TRUE(Windows_Enabled());
    EXPECT_EQ(Program->Last_Message_Kind, 5);
    // The store keeps no password in the clear; nothing was written into the controller.
    const QByteArray store = test_support::Read_File(Context.Password_Store_Path);
    EXPECT_FALSE(store.isEmpty());
    EXPECT_FALSE(store.contains("Secret"));
    EXPECT_EQ(Writes_Received(), writes);

    // The next connection opens by itself.
    Program.reset();
    Start();
    ASSERT_TRUE(Connected_And_Checked());
    ASSERT_TRUE(test_support::Wait_Until([&] { return Controller->Count_Received('#') >= 6; }, 5000));
    EXPECT_FALSE(PSW->isVisible());
    EXPECT_TRUE(Windows_Enabled());
}

TEST_F(Sorvik_Password_E2E, TheResetAfterYesWritesAnEmptyBlockAndTheFactorySetUpAndOpens)
{
    Make_Controller(Password_Block("Pw", "05.01.2026/Ann"));
    Start();
    ASSERT_TRUE(Connected_And_Checked());
    ASSERT_TRUE(test_support::Wait_Until([&] { return PSW->isVisible(); }, 3000));
    const int writes = Writes_Received();
    emit PSW->Clear_Button()->Clicked();
    TForm_3D_MSG& msg = *Program->Form_3D_MSG;
    ASSERT_EQ(msg.MSG_3D_Kind(), 6);
    // Nothing happens before the answer.
    EXPECT_TRUE(Windows_Disabled());
    EXPECT_EQ(Writes_Received(), writes);
    msg.Run_Display();
    msg.State().Press(MSG_3D_Button::Yes);
    EXPECT_FALSE(PSW->isVisible());
    EXPECT_TRUE(Windows_Enabled());
    ASSERT_TRUE(test_support::Wait_Until(
        [&] { return Controller->State().Password_Block == QByteArray(64, char(0xFF)); }, 20000));
    // The configuration blocks follow the block write.
    ASSERT_TRUE(test_support::Wait_Until([&] { return Writes_Received() >= writes + 3; }, 20000));
    // Read back at the next connection: open, nothing asked.
    Program.reset();
    Start();
    ASSERT_TRUE(Connected_And_Checked());
    EXPECT_FALSE(PSW->isVisible());
    EXPECT_TRUE(Windows_Enabled());
}
