// Sorvik started again and again against a reduced-model controller with varying reply timing: every start
// connects, reads and keeps polling; the link is never left without a request on its way or a timer running.
#include "link/request_loop.h"
#include "program/program_link.h"
#include "started_sorvik.h"
#include "test_support.h"
#include <gtest/gtest.h>
#include <random>

namespace
{

struct Sorvik_Start : Started_Sorvik {
    void Run(int reply_delay_ms)
    {
        ASSERT_TRUE(Plug(QStringLiteral("DunmarKR"), 170, emulator::Protocol_Class::Scripted))
            << Plug_Error.toStdString();
        emulator::Controller_Emulator& controller = *Controller;
        controller.Set_Reply_Delay_Ms(reply_delay_ms);
        controller.Set_Line_Time(true);
        ASSERT_TRUE(Name_Port());
        Start_Program();
        ASSERT_TRUE(test_support::Wait_Until(
            [&] { return Context.Link.Link_Connected && controller.Count_Received('#') >= 30; }, 30000))
            << "polls: " << controller.Count_Received('#') << ", connected " << Context.Link.Link_Connected;
        // Polling goes on: more polls come, and the loop always has a timer running.
        const int polls = controller.Count_Received('#');
        Request_Loop& loop = Context.Link_Owner->Loop();
        bool idle = false;
        test_support::Wait_Until(
            [&] {
                idle = idle
                    || (Context.Link.Port_Open && !loop.Sending_Timer().Enabled() && !loop.Connect_Timer().Enabled());
                return controller.Count_Received('#') >= polls + 5;
            },
            15000);
        EXPECT_FALSE(idle) << "the link was left without a timer";
        EXPECT_GE(controller.Count_Received('#'), polls + 5) << "polling stopped";
    }
};

} // namespace

TEST(Sorvik_Start_Stall_E2E, EveryStartKeepsPolling)
{
    std::mt19937 random(std::random_device {}());
    for (int n = 0; n < 6; ++n) {
        const int delay = std::uniform_int_distribution<int>(0, 40)(random);
        SCOPED_TRACE("start " + std::to_string(n) + ", reply delay " + std::to_string(delay));
        Sorvik_Start start;
        start.Run(delay);
        if (HasFatalFailure())
            return;
    }
}
