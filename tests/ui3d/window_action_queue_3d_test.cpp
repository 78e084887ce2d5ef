#include "recording_event_timer.h"
#include "ui3d/window_action_queue_3d.h"
#include <gtest/gtest.h>
#include <utility>
#include <vector>

namespace
{

struct Window_Queue : ::testing::Test {
    // Fires the timer until it stops.
    void Run_All()
    {
        for (int guard = 0; Timer.Active && guard < 20; ++guard)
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

TEST_F(Window_Queue, ActionsRunOnceEachInOrderAfterTheirOwnDelays)
{
    struct Case {
        const char* What;
        std::vector<std::pair<uint8_t, int>> Requests;
        std::vector<uint8_t> Ran;
        std::vector<int> Intervals;
    };
    const Case cases[] = {
        // The window's show: fonts, then the link, each 100 ms after the one before.
        { "show", { { 4, 100 }, { 1, 100 } }, { 4, 1 }, { 100, 100 } },
        { "own delays", { { 3, 100 }, { 5, 20 }, { 6, 3000 } }, { 3, 5, 6 }, { 100, 20, 3000 } },
        // Asked again while it waits: its first place and delay stay.
        { "duplicate", { { 6, 3000 }, { 4, 100 }, { 6, 10 } }, { 6, 4 }, { 3000, 100 } },
        // Outside 1..6 an entry takes its place and time but runs nothing.
        { "unknown actions", { { 0, 50 }, { 7, 60 }, { 2, 70 } }, { 2 }, { 50, 60, 70 } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.What);
        Ran.clear();
        Timer.Intervals.clear();
        for (const auto& [action, delay] : c.Requests)
            Queue.Queue_Action(action, delay);
        Run_All();
        EXPECT_EQ(Ran, c.Ran);
        EXPECT_EQ(Timer.Intervals, c.Intervals);
        EXPECT_EQ(Queue.Count(), 0);
        EXPECT_FALSE(Timer.Active);
    }
}

TEST_F(Window_Queue, ASeventhActionIsDroppedAndTheSixRun)
{
    const uint8_t asked[] = { 1, 2, 3, 4, 5, 6 };
    for (uint8_t a : asked)
        Queue.Queue_Action(a, 10 * a);
    ASSERT_EQ(Queue.Count(), 6);
    // Seventh distinct entry (an action number outside the table still counts as an entry).
    Queue.Queue_Action(0, 5);
    EXPECT_EQ(Queue.Count(), 6);
    for (int position = 1; position <= 6; ++position) {
        EXPECT_EQ(Queue.Action_At(position), asked[position - 1]);
        EXPECT_EQ(Queue.Delay_At(position), 10 * asked[position - 1]);
    }
    EXPECT_EQ(Queue.Action_At(7), 0);
    EXPECT_EQ(Timer.Intervals, std::vector<int>({ 10 }));
    Run_All();
    EXPECT_EQ(Ran, std::vector<uint8_t>({ 1, 2, 3, 4, 5, 6 }));
    EXPECT_EQ(Timer.Intervals, std::vector<int>({ 10, 20, 30, 40, 50, 60 }));
}

TEST_F(Window_Queue, ResetForgetsWhatWaitsAndAnActionMayQueueAgainWhileItRuns)
{
    Queue.Queue_Action(4, 100);
    Queue.Queue_Action(1, 100);
    Queue.Reset();
    EXPECT_EQ(Queue.Count(), 0);
    EXPECT_FALSE(Timer.Active);
    Queue.Run_Queued_Action(); // a late tick runs nothing
    EXPECT_TRUE(Ran.empty());

    // A step that asks for itself again (a retry) is queued anew, after what already waits.
    int retries = 0;
    On_Run = [&](uint8_t a) {
        if (a == 5 && retries++ < 1)
            Queue.Queue_Action(5, 200);
    };
    Queue.Queue_Action(5, 100);
    Queue.Queue_Action(3, 50);
    Run_All();
    EXPECT_EQ(Ran, std::vector<uint8_t>({ 5, 3, 5 }));
}

TEST_F(Window_Queue, AResetFromARunningActionKeepsOnlyWhatItQueuesAfter)
{
    // The window closes while an action runs: nothing queued before runs.
    On_Run = [this](uint8_t) { Queue.Reset(); };
    Queue.Queue_Action(3, 100);
    Queue.Queue_Action(5, 100);
    Run_All();
    EXPECT_EQ(Ran, std::vector<uint8_t>({ 3 }));
    EXPECT_EQ(Queue.Count(), 0);

    // The automatic open shows the window, whose show resets the queue and asks for fonts and the link: both run.
    Ran.clear();
    On_Run = [this](uint8_t a) {
        if (a == 6) {
            Queue.Reset();
            Queue.Queue_Action(4, 100);
            Queue.Queue_Action(1, 100);
        }
    };
    Queue.Queue_Action(6, 3000);
    Queue.Queue_Action(2, 10);
    Run_All();
    EXPECT_EQ(Ran, std::vector<uint8_t>({ 6, 4, 1 }));
}
