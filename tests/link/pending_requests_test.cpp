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
        EXPECT_EQ(pending.Last_Admitted().Code, c.Queued ? c.Code : 0);
        EXPECT_EQ(pending.Last_Admitted().Cause, c.Queued ? c.Cause : Request_Cause::None);
        // Replace goes through the same gate.
        EXPECT_EQ(pending.Replace(c.Code, c.Cause), c.Queued);
    }
}

// The gate keeps a record of what it let through last, with its cause; a dropped request leaves it as it was. The
// queue holds the codes in order.
TEST(Pending_Requests_Gate, TheGateRecordsWhatItAdmitted)
{
    uint8_t head = 0;
    Pending_Requests pending(head, Program_Variant::ViretoGAS);
    ASSERT_TRUE(pending.Request(3, Request_Cause::Read));
    ASSERT_TRUE(pending.Request(2, Request_Cause::Transmit));
    EXPECT_EQ(pending.Last_Admitted().Code, 2);
    EXPECT_EQ(pending.Last_Admitted().Cause, Request_Cause::Transmit);
    EXPECT_FALSE(pending.Request(6, Request_Cause::Read));
    EXPECT_EQ(pending.Last_Admitted().Code, 2);
    EXPECT_EQ(pending.Last_Admitted().Cause, Request_Cause::Transmit);
    ASSERT_TRUE(pending.Request(6, Request_Cause::Control));
    EXPECT_EQ(pending.Last_Admitted().Cause, Request_Cause::Control);
    EXPECT_EQ(pending.Count(), 3);
    EXPECT_EQ(head, 3);
    head = 0;
    pending.Promote();
    EXPECT_EQ(head, 2);
    head = 0;
    pending.Promote();
    EXPECT_EQ(head, 6);
    pending.Clear();
    EXPECT_EQ(head, 0);
    EXPECT_EQ(pending.Count(), 0);
}

// A step of a run passes only while a run the fitter started is on; without a run it is dropped and counted like a
// write without the fitter's cause, whatever the code. Other causes do not depend on a run.
TEST(Pending_Requests_Gate, ARunsStepPassesOnlyWhileARunIsOn)
{
    struct Case {
        uint8_t Code;
        Request_Cause Cause;
        bool Run_On;
        bool Queued;
        const char* What;
    };
    const Case cases[] = {
        { 7, Request_Cause::Run_Step, true, true, "petrol as a calibration's step" },
        { 7, Request_Cause::Run_Step, false, false, "petrol as the step of no run" },
        { 20, Request_Cause::Run_Step, false, false, "RPM sensitivity as the step of no run" },
        { 24, Request_Cause::Run_Step, true, true, "injection detection while it runs" },
        { 3, Request_Cause::Run_Step, false, false, "even a reading, claimed as a run's step with none on" },
        { 3, Request_Cause::Run_Step, true, true, "a reading as a run's step" },
        { 7, Request_Cause::Control, false, true, "petrol by its button, no run needed" },
        { 22, Request_Cause::Run_Step, true, false, "the loader switch needs a Yes even in a run" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.What);
        uint8_t head = 0;
        bool run_on = c.Run_On;
        Pending_Requests pending(head, Program_Variant::Zendar);
        pending.Set_Run_Query([&run_on] { return run_on; });
        EXPECT_EQ(pending.Request(c.Code, c.Cause), c.Queued);
        EXPECT_EQ(head, c.Queued ? c.Code : 0);
        EXPECT_EQ(pending.Dropped_Writes(), c.Queued ? 0 : 1);
        // The run is asked at each request: one that ended no longer lets its steps through.
        run_on = false;
        pending.Clear();
        EXPECT_EQ(pending.Request(c.Code, c.Cause), c.Cause != Request_Cause::Run_Step && c.Queued);
    }
    // Without anyone to say whether a run is on, none is.
    uint8_t head = 0;
    Pending_Requests pending(head, Program_Variant::ViretoGAS);
    EXPECT_FALSE(pending.Request(6, Request_Cause::Run_Step));
    EXPECT_EQ(head, 0);
}
