#include "link/link_quality.h"
#include <gtest/gtest.h>

TEST(Link_Quality, StepSearchEndsForEveryReplyDelay)
{
    struct Case {
        int reply_delay;
        int decrement;
        int interval;
    };
    // 60: the regular 15 every 60 ms.  480: one step of 61 ms takes it to 0.
    // 500 and 999: the time-out is not longer than the delay, so the fall is
    // spread over the 480 ms the time-out leaves after the first tick.
    for (const Case c : { Case { 60, 15, 60 }, Case { 480, 100, 61 }, Case { 500, 13, 60 }, Case { 999, 13, 60 } }) {
        const Quality_Step step = Compute_Quality_Step(c.reply_delay, 500);
        EXPECT_EQ(step.Decrement, c.decrement) << c.reply_delay;
        EXPECT_EQ(step.Interval_Ms, c.interval) << c.reply_delay;
    }
    for (int delay = 1; delay <= 999; ++delay) {
        const Quality_Step step = Compute_Quality_Step(delay, 500);
        ASSERT_GT(step.Decrement, 0) << delay;
        ASSERT_GE(step.Interval_Ms, 60) << delay;
        // From 100 % to 0 no later than the reply time-out (plus one tick).
        const int ticks = (100 + step.Decrement - 1) / step.Decrement;
        EXPECT_LE(delay + 20 + ticks * step.Interval_Ms, delay + 500 + step.Interval_Ms) << delay;
    }
}

TEST(Link_Quality, ColourBands)
{
    const std::pair<int, int> cases[] = { { 100, 36 }, { 91, 36 }, { 90, 38 }, { 81, 38 }, { 80, 40 }, { 71, 40 },
        { 70, 42 }, { 61, 42 }, { 60, 44 }, { 51, 44 }, { 50, 46 }, { 31, 46 }, { 30, 48 }, { 0, 48 } };
    for (const auto& [percent, item] : cases)
        EXPECT_EQ(Quality_Colour_Item(percent), item) << percent;
}

// The share of sound replies among the last ten complete ones.
TEST(Link_Quality, FaultShareOfTheLastTenReplies)
{
    const struct {
        const char* Replies; // s sound, f faulty, oldest first
        int Percent;
    } cases[] = {
        { "", 100 },
        { "ssssssssss", 100 },
        { "f", 0 },
        { "sf", 50 },
        { "ssf", 66 },
        { "sssssssssf", 90 },
        { "ffffffffffssssssssss", 100 }, // the faults have left the window
        { "fssssssssssf", 90 },
        { "ffffffffffffffffffff", 0 },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Replies);
        Reply_Fault_Share share;
        for (const char* r = c.Replies; *r; ++r)
            share.Add(*r == 's');
        EXPECT_EQ(share.Percent(), c.Percent);
    }
}
