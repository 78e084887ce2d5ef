#pragma once
#include "config/request_cause.h"
#include "link/pending_requests.h"
#include "link/request_loop.h"
#include "program/program_context.h"
#include "program/program_link.h"
#include <functional>
#include <gtest/gtest.h>
#include <vector>

// One interface a window asks the link through, with a code it writes with.
struct Cause_Interface_Case {
    const char* Interface;
    uint8_t Write_Code;
    std::function<void(uint8_t code, Request_Cause cause)> Ask;
};

// Through each interface, a write asked for by an action that does not write (a reading, or nobody's) is dropped by
// the link's gate and counted, and the same write asked for by one of the fitter's actions waits with that very
// cause: no interface puts a cause of its own in place of the one its caller gave.
inline void Expect_Each_Interface_Keeps_The_Cause(
    Program_Context& context, const std::vector<Cause_Interface_Case>& cases)
{
    ASSERT_NE(context.Link_Owner, nullptr);
    Pending_Requests& pending = context.Link_Owner->Loop().Pending();
    for (const Cause_Interface_Case& c : cases) {
        SCOPED_TRACE(c.Interface);
        ASSERT_TRUE(Pending_Code_Writes(c.Write_Code, context.Variant)) << int(c.Write_Code);
        for (const Request_Cause wrong : { Request_Cause::Read, Request_Cause::None }) {
            pending.Clear();
            const int dropped = pending.Dropped_Writes();
            c.Ask(c.Write_Code, wrong);
            EXPECT_FALSE(pending.Waiting(c.Write_Code)) << "asked as " << Request_Cause_Name(wrong);
            EXPECT_EQ(pending.Dropped_Writes(), dropped + 1) << "asked as " << Request_Cause_Name(wrong);
        }
        for (const Request_Cause right : { Request_Cause::Transmit, Request_Cause::Value_Step, Request_Cause::Control,
                 Request_Cause::Confirmed_Question, Request_Cause::Run_Step, Request_Cause::Continuation }) {
            pending.Clear();
            c.Ask(c.Write_Code, right);
            EXPECT_TRUE(pending.Waiting(c.Write_Code)) << "asked as " << Request_Cause_Name(right);
            EXPECT_EQ(pending.Head_Cause(), right) << "asked as " << Request_Cause_Name(right);
        }
    }
    pending.Clear();
}
