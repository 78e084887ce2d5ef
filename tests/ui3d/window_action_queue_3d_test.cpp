#include "recording_event_timer.h"
#include "ui3d/window_action_queue_3d.h"
#include <gtest/gtest.h>
#include <vector>

namespace
{

struct Window_Queue : ::testing::Test {
    void Run_All()
    {
        for (int guard = 0; Timer.Active && guard < 50; ++guard)
            Queue.Run_Queued_Action();
    }
    Recording_Event_Timer Timer;
    std::vector<uint8_t> Ran;
    std::function<void(uint8_t)> On_Run;
    Window_Action_Queue_3D Queue { Timer, [this](uint8_t a) {
                                      Ran.push_back(a);
                                      if (On_Run)
                                          On_Run(a);
                                  } };
};

} // namespace

TEST_F(Window_Queue, EachActionRunsOnceInOrderAfterTheDelayBeforeIt)
{
    struct Case {
        std::vector<std::pair<uint8_t, int>> Requests;
        std::vector<uint8_t> Ran;
        std::vector<int> Intervals;
    };
    const Case cases[] = {
        // The show: fonts, then the wait indicator, 100 ms apart.
        { { { 4, 100 }, { 1, 100 } }, { 4, 1 }, { 100, 100 } },
        // An action already waiting is not queued twice, whatever its delay.
        { { { 6, 100 }, { 6, 3000 } }, { 6 }, { 100 } },
        // A seventh different action is dropped (action 7 and 0 run nothing but take a place).
        { { { 1, 10 }, { 2, 20 }, { 3, 30 }, { 4, 40 }, { 5, 50 }, { 7, 60 }, { 6, 70 } }, { 1, 2, 3, 4, 5 },
            { 10, 20, 30, 40, 50, 60 } },
    };
    for (const Case& c : cases) {
        Queue.Reset();
        Ran.clear();
        Timer.Intervals.clear();
        for (const auto& [action, delay] : c.Requests)
            Queue.Queue_Action(action, delay);
        Run_All();
        EXPECT_EQ(Ran, c.Ran);
        EXPECT_EQ(Timer.Intervals, c.Intervals);
        EXPECT_EQ(Queue.Count(), 0);
    }
}

TEST_F(Window_Queue, AnActionMayQueueTheNextButNotItselfWhileItRuns)
{
    On_Run = [this](uint8_t a) {
        // The wait indicator's step asks for the scan, and asks for itself again in vain.
        if (a == 1) {
            Queue.Queue_Action(6, 100);
            Queue.Queue_Action(1, 5);
        }
    };
    Queue.Queue_Action(1, 100);
    Run_All();
    EXPECT_EQ(Ran, (std::vector<uint8_t> { 1, 6 }));
    EXPECT_EQ(Timer.Intervals.back(), 100);
}

TEST_F(Window_Queue, ResetEmptiesTheQueueAndStopsTheTimerAlsoFromARunningAction)
{
    Queue.Queue_Action(4, 100);
    Queue.Queue_Action(1, 100);
    Queue.Reset();
    EXPECT_FALSE(Timer.Active);
    EXPECT_EQ(Queue.Count(), 0);
    // The window closes while an action runs: nothing after it runs.
    On_Run = [this](uint8_t) { Queue.Reset(); };
    Queue.Queue_Action(3, 100);
    Queue.Queue_Action(5, 100);
    Run_All();
    EXPECT_EQ(Ran, (std::vector<uint8_t> { 3 }));
    EXPECT_EQ(Queue.Count(), 0);
}
