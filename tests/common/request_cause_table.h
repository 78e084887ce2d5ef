#pragma once
#include "config/request_code.h"
#include "link/pending_requests.h"
#include "link/request_loop.h"
#include "program/calibration_run_link.h"
#include "program/program_context.h"
#include "program/program_link.h"
#include <functional>
#include <gtest/gtest.h>
#include <vector>

// One interface a window asks the link through, with a code it writes with.
struct Cause_Interface_Case {
    const char* Interface;
    Request_Code Write_Code;
    std::function<void(Request_Code code, Request_Cause cause)> Ask;
};

// Through each interface, a write asked for by an action that does not write (a reading, or nobody's) is dropped by
// the link's gate and counted, and the same write asked for by one of the fitter's actions waits, admitted with that
// very cause: no interface puts a cause of its own in place of the one its caller gave. A step of a run goes out
// while a run is on (an automatic calibration is started for it) and is dropped while none is.
inline void Expect_Each_Interface_Keeps_The_Cause(
    Program_Context& context, const std::vector<Cause_Interface_Case>& cases)
{
    ASSERT_NE(context.Link_Owner, nullptr);
    Pending_Requests& pending = context.Link_Owner->Loop().Pending();
    for (const Cause_Interface_Case& c : cases) {
        SCOPED_TRACE(c.Interface);
        const uint8_t code = uint8_t(c.Write_Code);
        ASSERT_TRUE(Request_Code_Writes(c.Write_Code, context.Variant)) << int(code);
        for (const Request_Cause wrong : { Request_Cause::Read, Request_Cause::None }) {
            pending.Clear();
            const int dropped = pending.Dropped_Writes();
            c.Ask(c.Write_Code, wrong);
            EXPECT_FALSE(pending.Waiting(code)) << "asked as " << Request_Cause_Name(wrong);
            EXPECT_EQ(pending.Dropped_Writes(), dropped + 1) << "asked as " << Request_Cause_Name(wrong);
        }
        for (const Request_Cause right : { Request_Cause::Transmit, Request_Cause::Value_Step, Request_Cause::Control,
                 Request_Cause::Confirmed_Question, Request_Cause::Run_Step, Request_Cause::Continuation }) {
            pending.Clear();
            const bool run = right == Request_Cause::Run_Step;
            if (run)
                Link_Calibration_Run(context, true);
            c.Ask(c.Write_Code, right);
            if (run)
                Link_Calibration_Run(context, false);
            EXPECT_TRUE(pending.Waiting(code)) << "asked as " << Request_Cause_Name(right);
            EXPECT_EQ(pending.Last_Admitted().Code, code) << "asked as " << Request_Cause_Name(right);
            EXPECT_EQ(pending.Last_Admitted().Cause, right) << "asked as " << Request_Cause_Name(right);
        }
        // No run is on: a step of one is refused as a write without the fitter's cause is.
        ASSERT_FALSE(context.Run.Run_On());
        pending.Clear();
        const int dropped = pending.Dropped_Writes();
        c.Ask(c.Write_Code, Request_Cause::Run_Step);
        EXPECT_FALSE(pending.Waiting(code)) << "a run's step with no run on";
        EXPECT_EQ(pending.Dropped_Writes(), dropped + 1) << "a run's step with no run on";
    }
    pending.Clear();
}
