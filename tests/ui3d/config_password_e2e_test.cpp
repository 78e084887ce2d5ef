// The password page of Sorvik's configuration window against the emulated controller: what the fitter types goes
// into the controller's 64-byte block only after the Yes of the question, and only while the controller is open.
#include "config/configuration.h"
#include "config/settings.h"
#include "controller_emulator/controller_emulator.h"
#include "link/link_session.h"
#include "link/password_lock.h"
#include "platform/forms/vector_button.h"
#include "platform/forms/vector_text_box.h"
#include "program/program_link.h"
#include "started_sorvik.h"
#include "test_support.h"
#include "ui3d/config_window/form_3d_cfg.h"
#include "ui3d/config_window/sorvik_config_services.h"
#include "ui3d/forms/form_3d_msg.h"
#include "ui3d/forms/sorvik_tools_3d.h"
#include <QDate>
#include <QFile>
#include <functional>
#include <gtest/gtest.h>

using emulator::Controller_Emulator;
using emulator::Controller_State;
using emulator::Protocol_Class;

namespace
{

// The 64 bytes as the controller keeps them: the password padded with 0xFF to 8, the information, 0xFF to 64.
QByteArray Block_Bytes(const QByteArray& password, const QByteArray& info)
{
    const QByteArray bytes = password + QByteArray(8 - password.size(), char(0xFF)) + info;
    return bytes + QByteArray(64 - bytes.size(), char(0xFF));
}

QByteArray Today()
{
    return QDate::currentDate().toString(QStringLiteral("dd.MM.yyyy")).toLatin1();
}

class Config_Password_E2E : public ::testing::Test, protected Started_Sorvik
{
protected:
    void TearDown() override { Program.reset(); }
    void Make_Controller(
        const QByteArray& block, int version = 448, const std::function<void(Controller_State&)>& adjust = {})
    {
        Controller_State state
            = Controller_State::Defaults(QStringLiteral("Dunmar"), version, Protocol_Class::Scripted);
        state.Password_Block = block;
        if (adjust)
            adjust(state);
        ASSERT_TRUE(Plug(state)) << Plug_Error.toStdString();
    }
    // Started (again), connected, the block read and judged.
    void Connect()
    {
        ASSERT_TRUE(Name_Port());
        const int reads = Controller->Count_Received('9');
        const int polls = Controller->Count_Received('#');
        Start_Program();
        ASSERT_TRUE(test_support::Wait_Until(
            [&] {
                return Context.Link.Link_Connected && Controller->Count_Received('9') > reads
                    && Controller->Count_Received('#') >= polls + 3;
            },
            20000));
    }
    Password_Lock& Lock() { return Context.Link_Owner->Session()->Lock(); }
    Sorvik_Config_Services& Services() { return static_cast<Sorvik_Config_Services&>(*Program->Config_Services_3D()); }
    TForm_3D_CFG& Window() { return *Program->Form_3D_CFG; }
    template <class T> T* Item(uint8_t id, Object_Kind kind)
    {
        return dynamic_cast<T*>(Window().Item_Of(Pool_Of(kind), Window().Model().Table.Find_Object(id, kind)));
    }
    void Open_Page()
    {
        Window().Open_3D_CFG_Window(true, false, 2);
        Window().Open_3D_CFG_Page_Now(41);
    }
    void Type(uint8_t id, const QString& text)
    {
        const Object_Kind kind = id == 18 ? Object_Kind::Memo : Object_Kind::Text_Box;
        auto* box = Item<Vector_Text_Box>(id, kind);
        ASSERT_NE(box, nullptr) << int(id);
        box->Type_Text(text);
    }
    // Presses the page's button and answers its question with `answer`; false when no question came.
    bool Press_And_Answer(uint8_t button, int kind, MSG_3D_Button answer)
    {
        auto* b = Item<Vector_Button>(button, Object_Kind::Button);
        if (!b)
            return false;
        emit b->Clicked();
        TForm_3D_MSG& msg = *Program->Form_3D_MSG;
        if (msg.MSG_3D_Kind() != kind)
            return false;
        msg.State().Press(answer);
        return true;
    }
    // The reply to the last request the controller took has been read by the program: it sent the next poll.
    bool Reply_Taken()
    {
        const int polls = Controller->Count_Received('#');
        return test_support::Wait_Until([&] { return Controller->Count_Received('#') > polls; }, 10000);
    }
    bool Block_Becomes(const QByteArray& expected)
    {
        return test_support::Wait_Until([&] { return Controller->State().Password_Block == expected; }, 20000);
    }
    // Block writes and factory resets the controller received.
    int Writes() const { return Controller->Count_Received('8'); }
};

} // namespace

TEST_F(Config_Password_E2E, SetWritesTheTypedBlockAReadBackShowsItAndSetAgainWritesTheSameBytes)
{
    Make_Controller(Block_Bytes({}, {}));
    Connect();
    if (HasFatalFailure())
        return;
    const auto params_before = Controller->State().Params;
    Open_Page();
    Type(12, QStringLiteral("Pw1"));
    Type(13, QStringLiteral("Pw1"));
    Type(14, QStringLiteral("Ann"));
    Type(15, QStringLiteral("555"));
    Type(18, QStringLiteral("line one\nline two"));
    if (HasFatalFailure())
        return;
    // A No leaves the controller alone.
    const int writes = Writes();
    ASSERT_TRUE(Press_And_Answer(21, 8, MSG_3D_Button::No));
    EXPECT_TRUE(Lock().PSW_Password.isEmpty());
    ASSERT_TRUE(Press_And_Answer(21, 8, MSG_3D_Button::Yes));
    // The block as the controller keeps it: the password padded to 8, today's date, "/" name, "//" phone and
    // "///" the comment with its line break as CR LF.
    const QByteArray set = Block_Bytes("Pw1", Today() + "/Ann//555///line one\r\nline two");
    ASSERT_TRUE(Block_Becomes(set));
    // The program remembers the password on the write's reply.
    ASSERT_TRUE(Reply_Taken());
    EXPECT_EQ(Writes(), writes + 1);
    EXPECT_TRUE(Context.Settings->CheckPassword);
    // Only the block was written: no configuration value moved.
    EXPECT_EQ(Controller->State().Params, params_before);

    // Read back at the next start: the remembered password opens the controller and the page shows the block.
    Program.reset();
    Connect();
    if (HasFatalFailure())
        return;
    ASSERT_TRUE(Lock().PSW_Access);
    EXPECT_EQ(Lock().PSW_Password, "Pw1");
    Open_Page();
    EXPECT_EQ(Item<Vector_Text_Box>(12, Object_Kind::Text_Box)->Text(), QStringLiteral("Pw1"));
    EXPECT_EQ(Item<Vector_Text_Box>(13, Object_Kind::Text_Box)->Text(), QStringLiteral("Pw1"));
    EXPECT_EQ(Item<Vector_Text_Box>(14, Object_Kind::Text_Box)->Text(), QStringLiteral("Ann"));
    EXPECT_EQ(Item<Vector_Text_Box>(15, Object_Kind::Text_Box)->Text(), QStringLiteral("555"));
    EXPECT_EQ(Item<Vector_Memo>(18, Object_Kind::Memo)->Text(), QStringLiteral("line one\nline two"));
    // A write right after the read changes nothing in the controller, the date included.
    const int again = Writes();
    ASSERT_TRUE(Press_And_Answer(21, 8, MSG_3D_Button::Yes));
    ASSERT_TRUE(test_support::Wait_Until([&] { return Writes() > again; }, 20000));
    EXPECT_EQ(Controller->State().Password_Block, set);
}

TEST_F(Config_Password_E2E, ClearLeavesTodaysDateAloneAndKeepsTheConfiguration)
{
    Make_Controller(Block_Bytes("Old", "05.01.2026/Ivan//777///note"));
    Connect();
    if (HasFatalFailure())
        return;
    // The controller is locked until the right password; then the page may clear it.
    ASSERT_FALSE(Lock().PSW_Access);
    ASSERT_TRUE(Lock().Check_Typed("Old", false));
    const auto params_before = Controller->State().Params;
    Open_Page();
    EXPECT_EQ(Item<Vector_Text_Box>(14, Object_Kind::Text_Box)->Text(), QStringLiteral("Ivan"));
    ASSERT_TRUE(Press_And_Answer(20, 7, MSG_3D_Button::Yes));
    ASSERT_TRUE(Block_Becomes(Block_Bytes({}, Today())));
    ASSERT_TRUE(Reply_Taken());
    EXPECT_EQ(Controller->State().Params, params_before);
    EXPECT_TRUE(Lock().PSW_Password.isEmpty());
    EXPECT_TRUE(Services().Password_Typed.Name.isEmpty());
}

TEST_F(Config_Password_E2E, ALockedControllerIsNeitherShownNorWritten)
{
    const QByteArray block = Block_Bytes("Old", "05.01.2026/Ivan");
    Make_Controller(block);
    Connect();
    if (HasFatalFailure())
        return;
    ASSERT_FALSE(Lock().PSW_Access);
    // The page does not give the locked controller's password away.
    EXPECT_TRUE(Services().Password_Typed.Password.isEmpty());
    EXPECT_TRUE(Services().Password_Typed.Name.isEmpty());
    // Answers the page could only have asked before the lock closed still write nothing.
    const int writes = Writes();
    Services().Password_Typed.Password = Services().Password_Typed.Repeated = QStringLiteral("New");
    Program->Tools_3D->Set_Password();
    Program->Tools_3D->Clear_Password(false);
    const int polls = Controller->Count_Received('#');
    ASSERT_TRUE(test_support::Wait_Until([&] { return Controller->Count_Received('#') >= polls + 3; }, 20000));
    EXPECT_EQ(Writes(), writes);
    EXPECT_EQ(Controller->State().Password_Block, block);
    EXPECT_EQ(Lock().PSW_Password, "Old");
}

// The blow-off period's step and minimum follow what was read, before any blow-off edit.
TEST_F(Config_Password_E2E, TheBlowOffPeriodLimitsFollowTheConfigurationRead)
{
    Make_Controller(Block_Bytes({}, {}), 456, [](Controller_State& state) {
        state.Params[0x46][1] = 4; // four cylinders
        // A pulse of 210 and a period below the minimum it gives.
        state.Params[0xAC] = { 105, 2 };
    });
    Connect();
    if (HasFatalFailure())
        return;
    const Configuration_Class& cfg = *Context.Configuration;
    ASSERT_EQ(cfg.Inject_Num, 4);
    ASSERT_EQ(cfg.Blow_Off_Gas_Pulse, 210);
    // 210 / 10 + 2 x 4 = 29, raised to the next multiple of 4; the period is held there.
    EXPECT_EQ(Window().Blow_Off_Limits.Step, 4);
    EXPECT_EQ(Window().Blow_Off_Limits.Minimum, 32);
    EXPECT_EQ(cfg.Blow_Off_Gas_Period, 32);
}
