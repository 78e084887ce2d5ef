#include "link/pending_requests.h"
#include <gtest/gtest.h>

// The gate of the pending requests: a code whose exchange changes the controller is queued only with the fitter's
// cause; readings pass with any cause; dropped writes are counted and never reach the head.
TEST(Pending_Requests_Gate, AWriteWithoutTheFittersCauseIsDropped)
{
    struct Case {
        uint8_t Code;
        Request_Cause Cause;
        Program_Variant Variant;
        bool Queued;
        const char* What;
    };
    const Case cases[] = {
        { 2, Request_Cause::Transmit, Program_Variant::ViretoGAS, true, "configuration write on Transmit" },
        { 2, Request_Cause::None, Program_Variant::ViretoGAS, false, "configuration write without a cause" },
        { 2, Request_Cause::Read, Program_Variant::Sorvik, false, "configuration write passed off as a reading" },
        { 4, Request_Cause::Read, Program_Variant::Zendar, false, "map write passed off as a reading" },
        { 17, Request_Cause::Continuation, Program_Variant::Sorvik, true, "car name ahead of a transmission" },
        { 6, Request_Cause::None, Program_Variant::ViretoGAS, false, "gas forcing without a cause" },
        { 6, Request_Cause::Control, Program_Variant::ViretoGAS, true, "gas forcing by its button" },
        { 22, Request_Cause::Read, Program_Variant::Zendar, false, "loader switch unasked" },
        { 22, Request_Cause::Confirmed_Question, Program_Variant::Zendar, true, "loader switch on Yes" },
        { 22, Request_Cause::Control, Program_Variant::Sorvik, false, "loader switch on a click, unasked" },
        { 22, Request_Cause::Run_Step, Program_Variant::ViretoGAS, false, "loader switch as a run's step" },
        { 27, Request_Cause::Confirmed_Question, Program_Variant::ViretoGAS, true, "factory settings on Yes" },
        { 27, Request_Cause::Control, Program_Variant::Zendar, false, "factory settings on a click, unasked" },
        { 27, Request_Cause::Transmit, Program_Variant::Sorvik, false, "factory settings passed off as a Transmit" },
        { 24, Request_Cause::None, Program_Variant::Zendar, false, "injection detection writes the configuration" },
        { 12, Request_Cause::None, Program_Variant::ViretoGAS, false, "clear of the gas MAP points" },
        { 70, Request_Cause::None, Program_Variant::ViretoGAS, false, "one parameter" },
        { 70, Request_Cause::Value_Step, Program_Variant::ViretoGAS, true, "one parameter stepped" },
        { 241, Request_Cause::None, Program_Variant::Sorvik, false, "Sorvik's correction map" },
        { 3, Request_Cause::Read, Program_Variant::ViretoGAS, true, "configuration read" },
        { 3, Request_Cause::None, Program_Variant::ViretoGAS, true, "a reading needs no cause" },
        { 9, Request_Cause::Read, Program_Variant::ViretoGAS, true, "car-file load" },
        { 31, Request_Cause::Read, Program_Variant::Sorvik, true, "Sorvik's service-timer read" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.What);
        uint8_t head = 0;
        Pending_Requests pending(head, c.Variant);
        EXPECT_EQ(pending.Request(c.Code, c.Cause), c.Queued);
        EXPECT_EQ(head, c.Queued ? c.Code : 0);
        EXPECT_EQ(pending.Dropped_Writes(), c.Queued ? 0 : 1);
        EXPECT_EQ(pending.Head_Cause(), c.Queued ? c.Cause : Request_Cause::None);
        // Replace goes through the same gate.
        EXPECT_EQ(pending.Replace(c.Code, c.Cause), c.Queued);
    }
}

// Each queued code keeps its cause up to the head; a head set past the gate has none.
TEST(Pending_Requests_Gate, TheCauseTravelsWithItsCode)
{
    uint8_t head = 0;
    Pending_Requests pending(head, Program_Variant::ViretoGAS);
    ASSERT_TRUE(pending.Request(3, Request_Cause::Read));
    ASSERT_TRUE(pending.Request(2, Request_Cause::Transmit));
    ASSERT_TRUE(pending.Request(6, Request_Cause::Control));
    EXPECT_EQ(pending.Count(), 3);
    EXPECT_EQ(pending.Head_Cause(), Request_Cause::Read);
    head = 0;
    pending.Promote();
    EXPECT_EQ(head, 2);
    EXPECT_EQ(pending.Head_Cause(), Request_Cause::Transmit);
    head = 0;
    pending.Promote();
    EXPECT_EQ(head, 6);
    EXPECT_EQ(pending.Head_Cause(), Request_Cause::Control);
    head = 4; // set past the gate
    EXPECT_EQ(pending.Head_Cause(), Request_Cause::None);
    pending.Clear();
    EXPECT_EQ(head, 0);
    EXPECT_EQ(pending.Count(), 0);
}
