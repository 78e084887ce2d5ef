#include "controller_emulator/controller_emulator.h"
#include "emulator_frames.h"
#include "link/block_lists.h"
#include "link/request_loop.h"
#include "program/program_link.h"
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

class Config_Transmit_E2E : public ::testing::Test, protected Started_Sorvik
{
protected:
    void TearDown() override { Program.reset(); }
    std::vector<QByteArray> Received(uint8_t command, size_t from) const
    {
        return Frames_Of_Command(*Controller, command, from);
    }
};

} // namespace

TEST_F(Config_Transmit_E2E, MarkedCodesGoOutInOneAnnouncedBulkFrame)
{
    ASSERT_TRUE(Plug(Controller_State::Defaults(QStringLiteral("Dunmar"), 448, Protocol_Class::Scripted)))
        << Plug_Error.toStdString();
    ASSERT_TRUE(Name_Port());
    Start_Program();
    ASSERT_TRUE(test_support::Wait_Until(
        [&] { return Context.Link.Link_Connected && Controller->Count_Received('#') >= 3; }, 20000));

    // Three parameters of the controller's own transfer list, one of them marked twice. The pressures are held in
    // tenths of a bar, coarser than their wire steps, so a write-back may move them a step: they are left out.
    const Block_List all = Build_Block_List(448, Program_Variant::Sorvik);
    std::vector<uint8_t> codes;
    for (uint8_t code : all)
        if (code != 0x42 && code != 0x44 && code != 0x5F && codes.size() < 3 && (codes.empty() || code != codes.back()))
            codes.push_back(code);
    ASSERT_EQ(codes.size(), 3u);
    const auto params_before = Controller->State().Params;
    const size_t start = Controller->Received_Frames().size();
    Config_Window_Model& model = Program->Form_3D_CFG->Model();
    for (uint8_t code : { codes[0], codes[1], codes[0], codes[2] })
        model.Add_Changed_Parameter(code);
    Context.Link_Owner->Loop().Set_Pending_Request(240, Request_Cause::Value_Step);
    ASSERT_TRUE(test_support::Wait_Until([&] { return !Received('2', start).empty(); }, 20000));
    // The monitoring runs on after it.
    const int polls = Controller->Count_Received('#');
    ASSERT_TRUE(test_support::Wait_Until([&] { return Controller->Count_Received('#') >= polls + 3; }, 20000));

    const std::vector<QByteArray> bulk = Received('2', start);
    ASSERT_EQ(bulk.size(), 1u);
    // Two header bytes, a code and its two value bytes per parameter, the sum.
    const QByteArray& frame = bulk.front();
    ASSERT_EQ(frame.size(), 3 * 3 + 3);
    for (size_t i = 0; i < codes.size(); ++i)
        EXPECT_EQ(uint8_t(frame[int(2 + 3 * i)]), codes[i]) << i;
    const std::vector<QByteArray> announcements = Received('1', start);
    ASSERT_EQ(announcements.size(), 1u);
    EXPECT_TRUE(announcements.front().contains(char(frame.size())));
    EXPECT_TRUE(model.Changed_List.empty());
    // Values read from the controller and written back unchanged leave it as it was.
    for (int code = 0; code < 256; ++code)
        EXPECT_EQ(Controller->State().Params[size_t(code)], params_before[size_t(code)]) << "code " << code;
}
