#include "config/configuration.h"
#include "controller_emulator/controller_emulator.h"
#include "emulator_frames.h"
#include "platform/forms/vector_label.h"
#include "started_sorvik.h"
#include "test_support.h"
#include "ui3d/config_window/form_3d_cfg.h"
#include <QFile>
#include <gtest/gtest.h>

using emulator::Controller_Emulator;
using emulator::Controller_State;
using emulator::Protocol_Class;

namespace
{

class Config_Commit_E2E : public ::testing::Test, protected Started_Sorvik
{
protected:
    void TearDown() override { Program.reset(); }
    void Connect(Protocol_Class protocol = Protocol_Class::Scripted)
    {
        ASSERT_TRUE(Plug(Controller_State::Defaults(QStringLiteral("Dunmar"), 448, protocol)))
            << Plug_Error.toStdString();
        // The program's temperature table matching the emulator's sensor: without it every temperature reads 0.
        ASSERT_TRUE(Write(QStringLiteral("Sorvik.dat"), emulator::Temperature_Table()));
        ASSERT_TRUE(Name_Port());
        Start_Program();
        ASSERT_TRUE(test_support::Wait_Until(
            [&] { return Context.Link.Link_Connected && Controller->Count_Received('#') >= 3; }, 20000));
        // The configuration has been read once its pressures are there (a chained-protocol controller's never is).
        if (protocol == Protocol_Class::Scripted) {
            ASSERT_TRUE(test_support::Wait_Until([&] { return Context.Configuration->GP_Pressure > 0; }, 20000));
        }
    }
    // Selects the element on its page and presses an arrow key on it.
    void Press(int menu_item, uint8_t id, int key)
    {
        TForm_3D_CFG& window = *Program->Form_3D_CFG;
        window.Select_Menu_Item(menu_item);
        const int position = window.Model().Table.Find_Element(id);
        ASSERT_GT(position, 0) << int(id);
        window.Select_3D_CFG_Element(position, 0);
        ASSERT_EQ(window.Selection_Position(), position);
        window.Key_Down(key);
    }
    std::vector<QByteArray> Received(uint8_t command, size_t from) const
    {
        return Frames_Of_Command(*Controller, command, from);
    }
};

} // namespace

TEST_F(Config_Commit_E2E, StepsGoOutAsOneBulkWriteASecondAfterTheLastChange)
{
    Connect();
    if (HasFatalFailure())
        return;
    Configuration_Class& cfg = *Context.Configuration;
    const auto params_before = Controller->State().Params;
    const int temper = cfg.PG_Temper;
    const int pressure = cfg.GP_Pressure;
    const int factor = cfg.Inject_Corr_Factor;
    // The emulator's default switch-over temperature, read through the table.
    ASSERT_EQ(temper, 30);
    ASSERT_GT(pressure, 1);
    ASSERT_LT(factor, 199);
    const size_t start = Controller->Received_Frames().size();

    TForm_3D_CFG& window = *Program->Form_3D_CFG;
    window.Open_3D_CFG_Window(true, false, 1);
    Press(2, 9, Qt::Key_Right);
    // Down, away from the switch-over pressure, so no dependent bound joins the write.
    Press(3, 22, Qt::Key_Left);
    // The correction factor can be changed only while the correction is on (a disabled element never changes).
    cfg.Inject_Corr = true;
    Press(5, 47, Qt::Key_Right);
    // Five degrees up, held at the lowest 5; the factor at least 1.
    EXPECT_EQ(cfg.PG_Temper, 35);
    EXPECT_EQ(cfg.GP_Pressure, pressure - 1);
    EXPECT_EQ(cfg.Inject_Corr_Factor, std::max(factor + 1, 1));
    EXPECT_EQ(window.Model().Changed_List, (std::vector<uint8_t> { 0x41, 0x44, 0xA3 }));
    EXPECT_TRUE(window.Timers().Transmit_Running());
    EXPECT_TRUE(Received('2', start).empty());

    ASSERT_TRUE(test_support::Wait_Until([&] { return !Received('2', start).empty(); }, 10000));
    ASSERT_TRUE(test_support::Wait_Until([&] { return !window.Page_Locked(); }, 10000));
    const int polls = Controller->Count_Received('#');
    ASSERT_TRUE(test_support::Wait_Until([&] { return Controller->Count_Received('#') >= polls + 3; }, 20000));

    const std::vector<QByteArray> bulk = Received('2', start);
    ASSERT_EQ(bulk.size(), 1u);
    const QByteArray& frame = bulk.front();
    ASSERT_EQ(frame.size(), 3 * 3 + 3);
    const uint8_t codes[] = { 0x41, 0x44, 0xA3 };
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(uint8_t(frame[2 + 3 * i]), codes[i]) << i;
    ASSERT_EQ(Received('1', start).size(), 1u);
    EXPECT_TRUE(Received('1', start).front().contains(char(frame.size())));
    EXPECT_TRUE(window.Model().Changed_List.empty());

    // Nothing but the stepped parameters moved in the controller; the temperature word is the sensor's code of 35 C.
    const auto& params = Controller->State().Params;
    for (int code = 0; code < 256; ++code) {
        const bool stepped = code == 0x41 || code == 0x44 || code == 0xA3;
        EXPECT_EQ(params[size_t(code)] != params_before[size_t(code)], stepped) << "code " << code;
    }
    // Each value of the frame is what the controller now holds.
    for (int i = 0; i < 3; ++i) {
        const auto& held = params[size_t(codes[i])];
        const uint8_t first = uint8_t(frame[3 + 3 * i]);
        const uint8_t second = uint8_t(frame[4 + 3 * i]);
        EXPECT_TRUE((held[0] == first && held[1] == second) || (held[0] == second && held[1] == first))
            << "code " << int(codes[i]);
    }
}

// A chained-protocol controller, whose settings Sorvik neither reads nor writes: the configuration pages take no
// step, say why on their help line, and nothing is written to the controller.
TEST_F(Config_Commit_E2E, AChainedControllersSettingsAreLockedAndTheWindowSaysWhy)
{
    Connect(Protocol_Class::Chained);
    if (HasFatalFailure())
        return;
    Configuration_Class& cfg = *Context.Configuration;
    const int temper = cfg.PG_Temper;
    const auto params_before = Controller->State().Params;
    TForm_3D_CFG& window = *Program->Form_3D_CFG;
    window.Open_3D_CFG_Window(true, false, 1);
    Press(2, 9, Qt::Key_Right);
    Press(2, 9, Qt::Key_Right);
    EXPECT_EQ(cfg.PG_Temper, temper);
    EXPECT_EQ(window.Help_Label().Text(), Context.Lang_Text(QStringLiteral("CFG_3D_Not_Served")));
    // The link goes on polling; no write reaches the controller.
    const int polls = Controller->Count_Received('#');
    ASSERT_TRUE(test_support::Wait_Until([&] { return Controller->Count_Received('#') >= polls + 15; }, 20000));
    EXPECT_EQ(Controller->State().Params, params_before);
    for (const QByteArray& frame : Controller->Received_Frames())
        EXPECT_TRUE(frame.at(1) == '!' || frame.at(1) == '#') << frame.toHex().toStdString();
}

TEST_F(Config_Commit_E2E, AChangeJustBeforeClosingIsStillSent)
{
    Connect();
    if (HasFatalFailure())
        return;
    Configuration_Class& cfg = *Context.Configuration;
    const int temper = cfg.PG_Temper;
    ASSERT_LT(temper, 110);
    const size_t start = Controller->Received_Frames().size();
    TForm_3D_CFG& window = *Program->Form_3D_CFG;
    window.Open_3D_CFG_Window(true, false, 1);
    Press(2, 9, Qt::Key_Right);
    ASSERT_EQ(cfg.PG_Temper, std::max(temper + 5, 5));
    window.close();
    ASSERT_TRUE(test_support::Wait_Until([&] { return !Received('2', start).empty(); }, 10000));
    const QByteArray frame = Received('2', start).front();
    ASSERT_EQ(frame.size(), 3 + 3);
    EXPECT_EQ(uint8_t(frame[2]), 0x41);
    EXPECT_TRUE(window.Model().Changed_List.empty());
}

// The controller falls silent while the change waits for its transfer: the link gives up and closes the window,
// comes back and reads the configuration again; the page shows what the controller holds, with nothing marked.
TEST_F(Config_Commit_E2E, ASilentControllerMidTransferLeavesThePageWithTheConfigurationReadAgain)
{
    Connect();
    if (HasFatalFailure())
        return;
    Configuration_Class& cfg = *Context.Configuration;
    ASSERT_EQ(cfg.PG_Temper, 30);
    TForm_3D_CFG& window = *Program->Form_3D_CFG;
    window.Open_3D_CFG_Window(true, false, 1);
    Press(2, 9, Qt::Key_Right);
    ASSERT_EQ(cfg.PG_Temper, 35);
    emulator::Fault_Rule silent;
    silent.Kind = emulator::Fault::No_Reply;
    Controller->Add_Fault(silent);
    ASSERT_TRUE(test_support::Wait_Until([&] { return !Context.Link.Link_Connected; }, 60000));
    Controller->Clear_Faults();
    const size_t back = Controller->Received_Frames().size();
    ASSERT_TRUE(test_support::Wait_Until([&] { return Context.Link.Link_Connected; }, 60000));
    ASSERT_TRUE(test_support::Wait_Until([&] { return cfg.PG_Temper == 30; }, 30000));
    // The lost link closed the window (its page unlocked); opened again it shows what the controller holds.
    EXPECT_FALSE(window.isVisible());
    EXPECT_FALSE(window.Page_Locked());
    // The controller never took the change; nothing waits to be sent again.
    EXPECT_TRUE(Received('2', back).empty());
    EXPECT_TRUE(window.Model().Changed_List.empty());
    window.Open_3D_CFG_Window(true, false, 1);
    window.Select_Menu_Item(2);
    const auto* label = dynamic_cast<Vector_Label*>(
        window.Item_Of(Pool_Kind::Labels, window.Model().Table.Find_Object(9, Object_Kind::Value_Label)));
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->Text(), QStringLiteral("30"));
}
