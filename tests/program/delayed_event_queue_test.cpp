/*
 * Checks a queue that runs delayed events one at a time on a single timer. The timer is a fake and
 * the handler only logs, so the tests play each tick themselves by calling Run_Queued_Event.
 * Queueing starts the timer only when it is idle; running the head removes it and starts the timer
 * with the next event's own delay.
 */
#include "program/delayed_event_queue.h"
#include <QStringList>
#include <gtest/gtest.h>

namespace
{

// Starts counts the calls, which tells a timer left alone from one started again with the same
// interval.
struct Fake_Timer : Event_Timer {
    int Interval = -1;
    bool Active = false;
    int Starts = 0;
    void Start(int interval_ms) override
    {
        Interval = interval_ms;
        Active = true;
        ++Starts;
    }
    void Stop() override { Active = false; }
    bool Is_Active() const override { return Active; }
};

struct Recording_Handler : Delayed_Event_Handler {
    QStringList Log;
    std::function<void()> On_Apply_End;
    void Skin_Start_Begin() override { Log << "1a"; }
    void Skin_Start_End() override { Log << "1b"; }
    void Skin_Apply_Begin() override { Log << "2a"; }
    void Skin_Apply_End() override
    {
        Log << "2b";
        if (On_Apply_End)
            On_Apply_End();
    }
    void Select_General_Page() override { Log << "3"; }
    void Apply_Colors_Main_Window() override { Log << "4"; }
};

struct Queue_Fixture : testing::Test {
    Fake_Timer Timer;
    Recording_Handler Handler;
    // Declared last because members are built in order and the queue is handed the other two.
    Delayed_Event_Queue Queue { Handler, Timer };
};

TEST_F(Queue_Fixture, EventsRunInOrderEachAfterItsOwnDelay)
{
    Queue.Queue_Event(3, 3000);
    EXPECT_EQ(Timer.Interval, 3000);
    Queue.Queue_Event(2, 500); // first stage at once, second after kind 3
    EXPECT_EQ(Handler.Log, QStringList { "2a" });
    EXPECT_EQ(Timer.Interval, 3000); // a running timer is left alone
    Queue.Run_Queued_Event();
    EXPECT_EQ(Handler.Log, (QStringList { "2a", "3" }));
    EXPECT_TRUE(Timer.Active);
    EXPECT_EQ(Timer.Interval, 500);
    Queue.Run_Queued_Event();
    EXPECT_EQ(Handler.Log, (QStringList { "2a", "3", "2b" }));
    EXPECT_FALSE(Timer.Active);
    EXPECT_EQ(Queue.Event_Count(), 0);
}

TEST_F(Queue_Fixture, AKindAlreadyQueuedIsIgnored)
{
    Queue.Queue_Event(4, 200);
    Queue.Queue_Event(4, 200);
    EXPECT_EQ(Queue.Event_Count(), 1);
    EXPECT_EQ(Timer.Starts, 1);
    Queue.Run_Queued_Event();
    Queue.Run_Queued_Event(); // a stray tick on an empty queue does nothing
    EXPECT_EQ(Handler.Log, QStringList { "4" });
}

TEST_F(Queue_Fixture, SecondStageQueuesBehindTheHeadAndIgnoresItsOwnKind)
{
    // The head leaves the queue only after its second stage returns. Kind 2 is therefore refused
    // as a duplicate, while kind 4 lines up behind it and then moves to position 1.
    Handler.On_Apply_End = [this] {
        Queue.Queue_Event(2, 500); // its own kind: the head is still queued
        Queue.Queue_Event(4, 200);
    };
    Queue.Queue_Event(2, 500);
    Queue.Run_Queued_Event();
    EXPECT_EQ(Queue.Event_Count(), 1);
    EXPECT_EQ(Queue.Event_Kind_At(1), 4);
    EXPECT_EQ(Timer.Interval, 200);
    Queue.Run_Queued_Event();
    EXPECT_EQ(Handler.Log, (QStringList { "2a", "2b", "4" }));
}

TEST_F(Queue_Fixture, TenEventsAtMost)
{
    // Kinds 11 and 12 are dropped because the queue is full. Positions count from 1, and one past
    // the end answers 0.
    for (int kind = 1; kind <= 12; ++kind)
        Queue.Queue_Event(uint8_t(kind), 100);
    EXPECT_EQ(Queue.Event_Count(), 10);
    EXPECT_EQ(Queue.Event_Kind_At(10), 10);
    EXPECT_EQ(Queue.Event_Kind_At(11), 0);
}

} // namespace
