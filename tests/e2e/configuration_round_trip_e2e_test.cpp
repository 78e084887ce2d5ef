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
// What the controller keeps that a configuration write may touch.
struct Memory {
    std::array<std::array<uint8_t, 2>, 256> Params {};
    std::array<emulator::Map_Point, 9> Map {};
    std::array<uint8_t, 8> Injector_Factors {};
    QByteArray Car_Name;

    static Memory Of(const Controller_State& s) { return { s.Params, s.Map, s.Injector_Factors, s.Car_Name }; }
};

struct Round_Trip_Case {
    const char* Name;
    Protocol_Class Protocol;
    int Firmware;
    QByteArray Car_Name; // as the controller holds it, 0xFF after the end
};

// A written parameter that may differ from what was read: the identity stamp (a write stamps a new one).
bool Stamp_Code(int code)
{
    return code == 0x5F;
}

// The map points and the injector factors travel under these codes; they are compared as the map and the factors.
bool Map_Code(int code)
{
    return code >= 0x61 && code <= 0x7F;
}

// Class-0x35 influence factors whose second byte is computed from a support pressure.
bool Factor7_Pressure_Code(int code)
{
    return code == 0x4C || code == 0x4D || code == 0x5E;
}

// Pressures the configuration holds in tenths of a bar (hundredths for 0x89): a wire code between two of them
// comes back as the nearest one, never further than one tenth away.
int Pressure_Unit_Codes(int code, const Controller_State& s)
{
    const int one_bar_mv = s.Param_Word('Z') ? s.Param_Word('Z') : 1000;
    const int step = emulator::Pressure_Code(code == 0x89 ? 101 : 110, one_bar_mv, emulator::Pressure_Scaled(s))
        - emulator::Pressure_Code(100, one_bar_mv, emulator::Pressure_Scaled(s));
    switch (code) {
    case 0x42:
    case 0x44:
    case 0x5D:
    case 0x89:
        return std::max(1, step);
    default:
        return 0;
    }
}
} // namespace

class Configuration_Round_Trip : public ::testing::TestWithParam<Round_Trip_Case>, protected Started_ViretoGAS
{
protected:
    void TearDown() override { Program.reset(); }
};

// The fitter reads a controller and presses Transmit without changing anything: the controller's memory stays
// as it was. Every value the program decodes and packs again goes back with the bytes it came with.
TEST_P(Configuration_Round_Trip, ATransmitRightAfterTheReadChangesNothing)
{
    const Round_Trip_Case& c = GetParam();
    Controller_State state = Controller_State::Defaults(QStringLiteral("Dunmar"), c.Firmware, c.Protocol);
    if (!c.Car_Name.isEmpty())
        state.Car_Name = c.Car_Name;
    ASSERT_TRUE(Plug(state)) << Plug_Error.toStdString();
    emulator::Controller_Emulator& controller = *Controller;
    ASSERT_TRUE(Name_Port("Show_New_Car True {}\nCode_Page 1251 {}\n"));
    Start_Program();
    TForm_ViretoGAS* window = Program->Windows.Form_ViretoGAS;

    // Connected, everything read, polling.
    ASSERT_TRUE(test_support::Wait_Until(
        [&] { return Context.Link.Link_Connected && controller.Count_Received('#') >= 3; }, 20000));
    const Memory before = Memory::Of(controller.State());
    const int written_before = int(controller.Received_Frames().size());

    window->TabSheet_Configuration->Button_CFG_Transmitt->click();
    // The write runs and the polling comes back.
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
        20000));

    const Memory after = Memory::Of(controller.State());
    // The plate reads in the program's code page; unchanged, it is not written again.
    if (!c.Car_Name.isEmpty()) {
        EXPECT_EQ(Context.Configuration->Car_Name, QString::fromUtf8("\u0410\u0412123"));
        EXPECT_EQ(controller.Count_Received('-'), 0);
    }
    const Controller_State& s = controller.State();
    for (int code = 0; code < 256; ++code) {
        if (Stamp_Code(code) || Map_Code(code))
            continue;
        const auto& was = before.Params[size_t(code)];
        const auto& now = after.Params[size_t(code)];
        if (const int unit = Pressure_Unit_Codes(code, s)) {
            const int word_was = was[0] << 8 | was[1];
            const int word_now = now[0] << 8 | now[1];
            EXPECT_LE(std::abs(word_now - word_was), unit) << "pressure " << QByteArray::number(code, 16).toStdString()
                                                           << " was " << word_was << " now " << word_now;
            continue;
        }
        if (Factor7_Pressure_Code(code)) {
            // The factor byte exactly; the second byte follows the support pressure, held in tenths of a bar.
            EXPECT_EQ(now[0], was[0]) << "factor " << QByteArray::number(code, 16).toStdString();
            EXPECT_LE(std::abs(int(now[1]) - int(was[1])), 1)
                << "factor " << QByteArray::number(code, 16).toStdString();
            continue;
        }
        if (now != was)
            ADD_FAILURE() << "parameter " << QByteArray::number(code, 16).toStdString() << " was "
                          << int(before.Params[size_t(code)][0]) << "," << int(before.Params[size_t(code)][1])
                          << " now " << int(after.Params[size_t(code)][0]) << "," << int(after.Params[size_t(code)][1]);
    }
    for (size_t i = 0; i < after.Map.size(); ++i) {
        EXPECT_EQ(after.Map[i].Slope_x128, before.Map[i].Slope_x128) << "map point " << i;
        EXPECT_EQ(after.Map[i].Gas, before.Map[i].Gas) << "map point " << i;
        EXPECT_EQ(after.Map[i].Petrol, before.Map[i].Petrol) << "map point " << i;
    }
    EXPECT_EQ(after.Injector_Factors, before.Injector_Factors);
    EXPECT_EQ(after.Car_Name, before.Car_Name);
}

INSTANTIATE_TEST_SUITE_P(Controllers, Configuration_Round_Trip,
    ::testing::Values(Round_Trip_Case { "Scripted_450", Protocol_Class::Scripted, 450, {} },
        Round_Trip_Case { "Scripted_410", Protocol_Class::Scripted, 410, {} },
        Round_Trip_Case { "Scripted_350", Protocol_Class::Scripted, 350, {} },
        Round_Trip_Case { "Chained_230", Protocol_Class::Chained, 230, {} },
        Round_Trip_Case { "Chained_280", Protocol_Class::Chained, 280, {} },
        // "AB123" with a Cyrillic A and Ve, in code page 1251.
        Round_Trip_Case { "Scripted_450_Cyrillic_Plate", Protocol_Class::Scripted, 450,
            QByteArray("\xC0\xC2"
                       "123\xFF\xFF\xFF",
                8) }),
    [](const ::testing::TestParamInfo<Round_Trip_Case>& info) { return std::string(info.param.Name); });
