// Save on the comments page writes the car name and, after it, the whole configuration, the map and the factors.
// What Sorvik has no editor for goes back as the controller holds it.
#include "config/configuration.h"
#include "controller_emulator/controller_emulator.h"
#include "emulator_frames.h"
#include "platform/forms/vector_button.h"
#include "started_sorvik.h"
#include "test_support.h"
#include "ui3d/config_window/form_3d_cfg.h"
#include <gtest/gtest.h>

using emulator::Controller_State;
using emulator::Protocol_Class;

namespace
{

struct Save_Case {
    const char* Name;
    int Firmware;
};

// The RPM-dependent manifold-pressure table: a speed, a support pressure and eight influence factors.
constexpr uint8_t First_Table_Code = 0x88;
constexpr uint8_t Last_Table_Code = 0x91;

// The identity stamp: every write of the car data stamps a new one.
bool Stamp_Code(int code)
{
    return code == 0x5F;
}

// The map points and the injector factors travel under these codes; they are compared as the map and the factors.
bool Map_Code(int code)
{
    return code >= 0x61 && code <= 0x7F;
}

// Pressures Sorvik edits in tenths of a bar: a wire code between two of them comes back as a neighbour.
bool Tenths_Pressure_Code(int code)
{
    return code == 0x42 || code == 0x44;
}

class Sorvik_Comments_Save_E2E : public ::testing::TestWithParam<Save_Case>, protected Started_Sorvik
{
protected:
    void TearDown() override { Program.reset(); }

    // Opens the configuration window on the first page that carries the Save button and presses it, without
    // running events in between (a refresh may rebuild the page's buttons).
    bool Press_Save()
    {
        TForm_3D_CFG& cfg = *Program->Form_3D_CFG;
        cfg.Open_3D_CFG_Window(true, false, 1);
        for (int position = 1; position <= cfg.Menu_Item_Count(); ++position) {
            cfg.Select_Menu_Item(position);
            auto* button = dynamic_cast<Vector_Button*>(
                cfg.Item_Of(Pool_Kind::Buttons, cfg.Model().Table.Find_Object(133, Object_Kind::Button)));
            if (button) {
                emit button->Clicked();
                return true;
            }
        }
        return false;
    }
};

} // namespace

TEST_P(Sorvik_Comments_Save_E2E, KeepsWhatTheControllerHoldsExceptTheCarNameAndStamp)
{
    Controller_State state
        = Controller_State::Defaults(QStringLiteral("Dunmar"), GetParam().Firmware, Protocol_Class::Scripted);
    state.Set_Param_Bytes(0x88, 29, 76);
    state.Set_Param_Bytes(0x89, 0, 91);
    for (int code = 0x8A; code <= Last_Table_Code; ++code)
        state.Set_Param_Bytes(uint8_t(code), 5, 0);
    ASSERT_TRUE(Plug(state)) << Plug_Error.toStdString();
    ASSERT_TRUE(Write(QStringLiteral("Sorvik.dat"), emulator::Temperature_Table()));
    ASSERT_TRUE(Name_Port());
    Start_Program();
    emulator::Controller_Emulator& controller = *Controller;
    ASSERT_TRUE(test_support::Wait_Until(
        [&] { return Context.Link.Link_Connected && controller.Count_Received('#') >= 3; }, 20000));
    ASSERT_TRUE(test_support::Wait_Until([&] { return Context.Configuration->GP_Pressure > 0; }, 20000));

    const Controller_State before = controller.State();
    const size_t start = controller.Received_Frames().size();
    Context.Configuration->Car_Name = QStringLiteral("WX 1234");
    ASSERT_TRUE(Press_Save());
    // The car name, then the configuration, and polling again.
    ASSERT_TRUE(test_support::Wait_Until([&] { return !Frames_Of_Command(controller, '2', start).empty(); }, 30000))
        << "commands " << controller.Received_Commands().toHex(' ').toStdString();
    const int polls = controller.Count_Received('#');
    ASSERT_TRUE(test_support::Wait_Until(
        [&] { return controller.Count_Received('#') >= polls + 6 && Context.Link.Pending_Request == 0; }, 30000));
    const std::vector<QByteArray> bulk = Frames_Of_Command(controller, '2', start);
    EXPECT_EQ(bulk.size(), 1u) << "commands " << controller.Received_Commands().toHex(' ').toStdString();
    ASSERT_FALSE(Frames_Of_Command(controller, '-', start).empty());

    const Controller_State& after = controller.State();
    EXPECT_EQ(after.Car_Name.left(7), QByteArray("WX 1234"));
    for (int code = First_Table_Code; code <= Last_Table_Code; ++code)
        EXPECT_EQ(after.Params[size_t(code)], before.Params[size_t(code)]) << "code " << std::hex << code;
    for (int code = 0; code < 256; ++code) {
        if (Stamp_Code(code) || Map_Code(code))
            continue;
        const auto& was = before.Params[size_t(code)];
        const auto& now = after.Params[size_t(code)];
        if (Tenths_Pressure_Code(code)) {
            EXPECT_LE(std::abs((now[0] << 8 | now[1]) - (was[0] << 8 | was[1])), 1) << "pressure " << std::hex << code;
            continue;
        }
        EXPECT_EQ(after.Params[size_t(code)], before.Params[size_t(code)])
            << "code " << std::hex << code << " was " << int(before.Params[size_t(code)][0]) << ","
            << int(before.Params[size_t(code)][1]) << " now " << int(after.Params[size_t(code)][0]) << ","
            << int(after.Params[size_t(code)][1]);
    }
    EXPECT_EQ(after.Injector_Factors, before.Injector_Factors);
    for (size_t n = 0; n < before.Map.size(); ++n) {
        EXPECT_EQ(after.Map[n].Gas, before.Map[n].Gas) << n;
        EXPECT_EQ(after.Map[n].Petrol, before.Map[n].Petrol) << n;
    }
}

INSTANTIATE_TEST_SUITE_P(Firmware, Sorvik_Comments_Save_E2E,
    ::testing::Values(Save_Case { "HighByteFirst", 300 }, Save_Case { "LowByteFirst", 448 }),
    [](const ::testing::TestParamInfo<Save_Case>& info) { return std::string(info.param.Name); });
