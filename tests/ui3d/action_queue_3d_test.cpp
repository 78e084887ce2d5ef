#include "recording_event_timer.h"
#include "ui3d/action_queue_3d.h"
#include <gtest/gtest.h>
#include <vector>

namespace
{

using Fake_Timer = Recording_Event_Timer;

struct Queue_Fixture : ::testing::Test {
    // Fires the timer until it stops; returns the actions run, in order.
    void Run_All()
    {
        for (int guard = 0; Timer.Active && guard < 50; ++guard)
            Queue.CLB_3D_Run_Queued_Action();
    }
    Fake_Timer Timer;
    std::vector<uint8_t> Ran;
    bool Ready = true;
    Action_Queue_3D Queue { Timer, [this](uint8_t a) { Ran.push_back(a); }, [this] { return Ready; } };
};

} // namespace

TEST_F(Queue_Fixture, ActionsRunInOrderEachAfterItsOwnDelay)
{
    struct Case {
        std::vector<std::pair<uint8_t, int>> Requests;
        std::vector<uint8_t> Ran;
        std::vector<int> Intervals;
    };
    const Case cases[] = {
        // The show's request: one second.
        { { { 7, 1000 } }, { 7 }, { 1000 } },
        // Two while idle: the second 100 ms after the first ran.
        { { { 2, 100 }, { 3, 100 } }, { 2, 3 }, { 100, 100 } },
        // A request while action 0 waits keeps its turn and its own delay.
        { { { 0, 200 }, { 9, 100 } }, { 0, 9 }, { 200, 100 } },
        // Equal actions are not merged.
        { { { 4, 10 }, { 4, 10 } }, { 4, 4 }, { 10, 10 } },
    };
    for (const Case& c : cases) {
        Ran.clear();
        Timer.Intervals.clear();
        for (const auto& [action, delay] : c.Requests)
            Queue.CLB_3D_Queue_Action(action, delay);
        Run_All();
        EXPECT_EQ(Ran, c.Ran);
        EXPECT_EQ(Timer.Intervals, c.Intervals);
        EXPECT_EQ(Queue.Count(), 0);
    }
}

TEST_F(Queue_Fixture, AnEleventhRequestIsDroppedAndTheTenRun)
{
    for (uint8_t a = 0; a <= 10; ++a)
        Queue.CLB_3D_Queue_Action(a, 5);
    EXPECT_EQ(Queue.Count(), 10);
    Run_All();
    EXPECT_EQ(Ran, (std::vector<uint8_t> { 0, 1, 2, 3, 4, 5, 6, 7, 8, 9 }));
}

TEST_F(Queue_Fixture, NothingRunsBeforeTheMainWindowIsReady)
{
    Ready = false;
    Queue.CLB_3D_Queue_Action(7, 1000);
    Queue.CLB_3D_Run_Queued_Action();
    EXPECT_TRUE(Ran.empty());
    EXPECT_FALSE(Timer.Active);
    EXPECT_EQ(Queue.Count(), 1);
    // The next request starts the timer again; both run in the order asked.
    Ready = true;
    Queue.CLB_3D_Queue_Action(0, 200);
    EXPECT_EQ(Timer.Intervals.back(), 200);
    Run_All();
    EXPECT_EQ(Ran, (std::vector<uint8_t> { 7, 0 }));
}

TEST_F(Queue_Fixture, AnActionThatAsksForAnotherFindsRoomBehindTheRest)
{
    Action_Queue_3D* queue = &Queue;
    std::vector<uint8_t> ran;
    Action_Queue_3D chained { Timer,
        [&](uint8_t a) {
            ran.push_back(a);
            if (a == 0)
                queue->CLB_3D_Queue_Action(9, 20);
        },
        [] { return true; } };
    queue = &chained;
    chained.CLB_3D_Queue_Action(0, 200);
    chained.CLB_3D_Queue_Action(4, 10);
    for (int guard = 0; Timer.Active && guard < 10; ++guard)
        chained.CLB_3D_Run_Queued_Action();
    EXPECT_EQ(ran, (std::vector<uint8_t> { 0, 4, 9 }));
}
