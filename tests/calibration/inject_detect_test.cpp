/*
 * Drives the detection state machine without a window, through a host that records each callback
 * as a word in a list. The tests follow one path: waiting for idle speed, detecting, counting
 * down, closed. Timer ticks carry the engine speed in, and the recorded words show what the
 * machine asked of its host and in which order. The reload request is a one-shot flag, taken once
 * the machine has closed.
 */
#include "calibration/inject_detect.h"

#include <QStringList>
#include <gtest/gtest.h>

namespace
{

struct Detect_Host : Inject_Detect_Host {
    QStringList Trace;
    void Detect_Start() override { Trace << "start"; }
    void Detect_Clear_Command() override { Trace << "clear"; }
    void Detect_Close_Window() override { Trace << "close"; }
};

using Phase = Inject_Detect_Class::Phase;
constexpr int Unlisted_Firmware = 100;

TEST(Inject_Detect, StartsOnlyAtIdleUnlessTheFirmwareDetectsAtOnce)
{
    // Idle is 600 to 950 with both ends included, so 599 and 951 wait. Firmware 155, 199 and 447
    // start at any speed, while their neighbours 154 and 446 still need idle.
    const struct {
        int Firmware;
        int Rpm;
        bool Starts;
    } cases[] = {
        { Unlisted_Firmware, 600, true },
        { Unlisted_Firmware, 950, true },
        { Unlisted_Firmware, 599, false },
        { Unlisted_Firmware, 951, false },
        { Unlisted_Firmware, 0, false },
        { 155, 0, true },
        { 199, 0, true },
        { 154, 0, false },
        { 447, 3000, true },
        { 446, 3000, false },
    };
    for (const auto& c : cases) {
        Detect_Host host;
        Inject_Detect_Class detect(host);
        detect.Activate(c.Firmware, c.Rpm);
        EXPECT_EQ(detect.Current_Phase(), c.Starts ? Phase::Detecting : Phase::Waiting) << c.Firmware << " " << c.Rpm;
        EXPECT_EQ(host.Trace, c.Starts ? QStringList { "start" } : QStringList {});
        EXPECT_EQ(detect.Timer_Running(), !c.Starts);
    }
}

TEST(Inject_Detect, WaitsUntilIdleThenCountsDownAndClosesOnTheFourthTick)
{
    Detect_Host host;
    Inject_Detect_Class detect(host);
    detect.Activate(Unlisted_Firmware, 0);
    detect.Timer_Tick(1200);
    detect.Timer_Tick(951);
    EXPECT_EQ(detect.Current_Phase(), Phase::Waiting);
    EXPECT_EQ(detect.Last_Rpm(), 951);
    detect.Timer_Tick(800);
    EXPECT_EQ(detect.Current_Phase(), Phase::Detecting);
    EXPECT_FALSE(detect.Timer_Running());

    // The marker runs through 1, 2, 3 and wraps, so the fourth step shows 2 again.
    for (int marker : { 2, 3, 1, 2 }) {
        detect.Animate();
        EXPECT_EQ(detect.Marker(), marker);
    }
    detect.Result();
    EXPECT_EQ(detect.Current_Phase(), Phase::Counting_Down);
    EXPECT_EQ(detect.Count_Down(), 3);
    // The count starts at 3 and three ticks leave the window open; the fourth closes it.
    for (int tick = 1; tick <= 3; ++tick) {
        detect.Timer_Tick(800);
        EXPECT_EQ(detect.Current_Phase(), Phase::Counting_Down) << tick;
    }
    EXPECT_EQ(detect.Timer_Interval(), 500);
    detect.Timer_Tick(800);
    EXPECT_EQ(detect.Current_Phase(), Phase::Closed);
    EXPECT_EQ(host.Trace, QStringList({ "start", "close" }));

    EXPECT_TRUE(detect.Take_Reload_Request());
    EXPECT_FALSE(detect.Take_Reload_Request()) << "code 3 is asked once";
}

TEST(Inject_Detect, ALostLinkClearsTheCommandOnlyWhileDetecting)
{
    Detect_Host host;
    Inject_Detect_Class detect(host);
    detect.Activate(Unlisted_Firmware, 0);
    // While waiting no command has been started, so there is nothing to clear and the trace stays
    // empty.
    detect.Link_Lost();
    EXPECT_TRUE(host.Trace.isEmpty());
    detect.Timer_Tick(700);
    detect.Link_Lost();
    EXPECT_EQ(host.Trace, QStringList({ "start", "clear" }));
    detect.Closed();
    EXPECT_TRUE(detect.Take_Reload_Request());
    // A result that arrives after the fitter closed the window does not reopen a count-down.
    detect.Result();
    EXPECT_EQ(detect.Current_Phase(), Phase::Closed);
}

} // namespace
