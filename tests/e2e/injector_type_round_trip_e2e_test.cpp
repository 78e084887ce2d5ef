#include "config/configuration.h"
#include "config/forms/configuration_page.h"
#include "controller_emulator/controller_emulator.h"
#include "program/program_context.h"
#include "started_viretogas.h"
#include "test_support.h"
#include "ui2d/forms/form_viretogas.h"
#include <QFile>
#include <QPushButton>
#include <gtest/gtest.h>

using emulator::Controller_Emulator;
using emulator::Controller_State;
using emulator::Protocol_Class;

namespace
{

struct Timing {
    int Start;
    int Duty;
    int Period;
};

struct Injector_Case {
    const char* Name;
    Protocol_Class Protocol;
    int Firmware;
    int Type; // position in the injector-type list
    Timing Held; // what the controller holds
    Timing After; // what it holds after a read and a Transmit
};

class Injector_Type_Round_Trip : public ::testing::TestWithParam<Injector_Case>, protected Started_ViretoGAS
{
protected:
    void TearDown() override { Program.reset(); }
};

Timing Timing_Of(const Controller_State& s)
{
    return { s.Param_Word('H'), s.Param_Word('I'), s.Param_Word('J') };
}

} // namespace

// The injector type decides the timings the same way in both protocol classes: types 1 to 5 carry none, types 6 to
// 23 carry their table's (duty doubled and period times 8 from firmware 4.00), "ANOTHER" keeps the fitter's. A
// controller that holds what its type says is left exactly as it was by a read and a Transmit.
TEST_P(Injector_Type_Round_Trip, TheTypesTimingsGoBackAsTheTypeHasThem)
{
    const Injector_Case& c = GetParam();
    Controller_State state = Controller_State::Defaults(QStringLiteral("Dunmar"), c.Firmware, c.Protocol);
    state.Params['F'][0] = uint8_t(c.Type);
    state.Set_Param_Word('H', uint16_t(c.Held.Start));
    state.Set_Param_Word('I', uint16_t(c.Held.Duty));
    state.Set_Param_Word('J', uint16_t(c.Held.Period));
    ASSERT_TRUE(Plug(state)) << Plug_Error.toStdString();
    emulator::Controller_Emulator& controller = *Controller;
    ASSERT_TRUE(Name_Port("Show_New_Car True {}\n"));
    Start_Program();
    TForm_ViretoGAS* window = Program->Windows.Form_ViretoGAS;
    ASSERT_TRUE(test_support::Wait_Until(
        [&] { return Context.Link.Link_Connected && controller.Count_Received('#') >= 3; }, 20000));
    const auto before = controller.State().Params;
    const int written_before = int(controller.Received_Frames().size());

    window->TabSheet_Configuration->Button_CFG_Transmitt->click();
    ASSERT_TRUE(test_support::Wait_Until(
        [&] {
            const std::vector<QByteArray> frames = controller.Received_Frames();
            if (int(frames.size()) < written_before + 10)
                return false;
            int polls_at_end = 0;
            for (auto it = frames.rbegin(); it != frames.rend() && it->size() > 1 && it->at(1) == '#'; ++it)
                ++polls_at_end;
            return polls_at_end >= 3 && Context.Link.Pending_Request == 0;
        },
        30000));

    const Timing after = Timing_Of(controller.State());
    EXPECT_EQ(after.Start, c.After.Start);
    EXPECT_EQ(after.Duty, c.After.Duty);
    EXPECT_EQ(after.Period, c.After.Period);
    EXPECT_EQ(controller.State().Params['F'], before['F']);
    const Configuration_Class& cfg = *Context.Configuration;
    EXPECT_EQ(cfg.Inject_Start, c.After.Start);
    EXPECT_EQ(cfg.Inject_Duty, c.After.Duty);
    EXPECT_EQ(cfg.Inject_Period, c.After.Period);
}

INSTANTIATE_TEST_SUITE_P(Controllers, Injector_Type_Round_Trip,
    ::testing::Values(
        // Held as the type has them: nothing changes.
        Injector_Case { "Scripted_450_Type_1", Protocol_Class::Scripted, 450, 1, { 0, 0, 0 }, { 0, 0, 0 } },
        Injector_Case { "Chained_230_Type_1", Protocol_Class::Chained, 230, 1, { 0, 0, 0 }, { 0, 0, 0 } },
        Injector_Case {
            "Scripted_450_Type_6", Protocol_Class::Scripted, 450, 6, { 2000, 240, 800 }, { 2000, 240, 800 } },
        Injector_Case { "Chained_230_Type_6", Protocol_Class::Chained, 230, 6, { 2000, 120, 100 }, { 2000, 120, 100 } },
        Injector_Case {
            "Scripted_450_Type_24", Protocol_Class::Scripted, 450, 24, { 4500, 600, 1200 }, { 4500, 600, 1200 } },
        Injector_Case {
            "Chained_230_Type_24", Protocol_Class::Chained, 230, 24, { 4500, 300, 150 }, { 4500, 300, 150 } },
        // A type without timings that the controller holds timings for: both classes follow the type.
        Injector_Case {
            "Scripted_450_Type_1_With_Timings", Protocol_Class::Scripted, 450, 1, { 3000, 240, 800 }, { 0, 0, 0 } },
        Injector_Case {
            "Chained_230_Type_1_With_Timings", Protocol_Class::Chained, 230, 1, { 3000, 120, 100 }, { 0, 0, 0 } }),
    [](const ::testing::TestParamInfo<Injector_Case>& info) { return std::string(info.param.Name); });
