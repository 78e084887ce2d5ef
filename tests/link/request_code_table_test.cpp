#include "config/request_code.h"
#include "link/pending_requests.h"
#include "link/script_programs.h"
#include <gtest/gtest.h>

namespace
{

constexpr Program_Variant All_Programs[]
    = { Program_Variant::ViretoGAS, Program_Variant::Sorvik, Program_Variant::Zendar };

constexpr Request_Cause All_Causes[] = { Request_Cause::None, Request_Cause::Read, Request_Cause::Transmit,
    Request_Cause::Value_Step, Request_Cause::Control, Request_Cause::Confirmed_Question, Request_Cause::Run_Step,
    Request_Cause::Continuation };

// What the fitter may expect of a code: it reads (or does nothing), it writes, or it writes only on a Yes.
enum class Expected { Reads, Writes, Question };

struct Code_Case {
    int Code;
    Expected ViretoGAS, Sorvik, Zendar;
    const char* What;
};

constexpr Expected R = Expected::Reads, W = Expected::Writes, Q = Expected::Question;

// Written from the exchanges themselves, not from the table under test.
const Code_Case Code_Cases[] = {
    { 1, W, W, W, "work-mode step" },
    { 2, W, W, W, "configuration write" },
    { 3, R, R, R, "configuration read" },
    { 4, W, W, W, "map write" },
    { 5, R, R, R, "map read" },
    { 6, W, W, W, "gas forcing" },
    { 7, W, W, W, "petrol" },
    { 8, W, W, W, "automatic" },
    { 9, R, R, R, "car file loaded into the program" },
    { 10, R, R, R, "car file saved from the program" },
    { 11, R, R, R, "MAP table read" },
    { 12, W, W, W, "gas MAP table cleared" },
    { 13, W, W, W, "petrol MAP table cleared" },
    { 14, W, W, W, "error memory cleared" },
    { 15, W, W, W, "injector factors written" },
    { 16, R, R, R, "injector factors read" },
    { 17, W, W, W, "car name" },
    { 18, W, W, W, "RPM settings" },
    { 19, R, R, R, "no exchange" },
    { 20, W, W, W, "RPM sensitivity" },
    { 22, Q, Q, Q, "switch into the loader" },
    { 23, W, W, W, "corrected map" },
    { 24, W, W, W, "injection-type detection" },
    { 25, W, R, W, "RPM grid (none in Sorvik)" },
    { 26, W, W, W, "password" },
    { 27, Q, Q, Q, "factory settings" },
    { 28, W, W, W, "special command" },
    { 29, W, W, W, "service timer written; Sorvik: defaults restored" },
    { 30, R, W, R, "service timer read; Sorvik: written" },
    { 31, R, R, R, "Sorvik: service timer read" },
    { 65, W, W, W, "first parameter" },
    { 94, W, W, W, "last parameter of the chained protocol" },
    { 173, W, W, W, "last parameter" },
    { 174, R, R, R, "no exchange" },
    { 240, R, W, R, "Sorvik: marked parameters" },
    { 241, R, W, R, "Sorvik: correction map" },
};

bool Expected_Admitted(Expected expected, Request_Cause cause)
{
    switch (expected) {
    case Expected::Reads:
        return true;
    case Expected::Writes:
        return cause != Request_Cause::None && cause != Request_Cause::Read;
    case Expected::Question:
        return cause == Request_Cause::Confirmed_Question;
    }
    return false;
}

} // namespace

// Each code's row (reads or writes, needs a question or not) is what the link's gate admits, for every cause.
TEST(Request_Code_Table, EachRowIsWhatTheGateAdmits)
{
    for (const Code_Case& c : Code_Cases) {
        for (const Program_Variant variant : All_Programs) {
            const Expected expected = variant == Program_Variant::ViretoGAS ? c.ViretoGAS
                : variant == Program_Variant::Sorvik                        ? c.Sorvik
                                                                            : c.Zendar;
            const Request_Code code = Request_Code(uint8_t(c.Code));
            SCOPED_TRACE(::testing::Message() << c.What << " (" << c.Code << ", program " << int(variant) << ")");
            const Request_Code_Row row = Request_Code_Info(code, variant);
            EXPECT_EQ(Request_Code_Writes(code, variant), expected != Expected::Reads);
            EXPECT_EQ(row.Needs_Question, expected == Expected::Question);
            for (const Request_Cause cause : All_Causes) {
                uint8_t head = 0;
                Pending_Requests pending(head, variant);
                // A step of a run is asked while a run is on.
                pending.Set_Run_Query([] { return true; });
                const bool admitted = Expected_Admitted(expected, cause);
                EXPECT_EQ(pending.Request(uint8_t(c.Code), cause), admitted) << Request_Cause_Name(cause);
                EXPECT_EQ(head, admitted ? c.Code : 0) << Request_Cause_Name(cause);
                EXPECT_EQ(pending.Dropped_Writes(), admitted ? 0 : 1) << Request_Cause_Name(cause);
            }
            // With no run on, no code passes as a run's step.
            uint8_t head = 0;
            Pending_Requests pending(head, variant);
            EXPECT_FALSE(pending.Request(uint8_t(c.Code), Request_Cause::Run_Step));
            EXPECT_EQ(head, 0);
        }
    }
}

// The scripted protocol's programs and the table agree for every code: a code stores data exactly where its
// program writes up to an end of transfer, and has a row exactly where the interpreter has something to run.
TEST(Request_Code_Table, TheScriptProgramsAgreeWithTheTable)
{
    for (const Program_Variant variant : All_Programs) {
        for (int c = 1; c <= 255; ++c) {
            SCOPED_TRACE(::testing::Message() << c << ", program " << int(variant));
            const Request_Code code = Request_Code(uint8_t(c));
            const Pending_Action action = Pending_Program(c, variant);
            const Request_Effect effect = Request_Code_Info(code, variant).Effect;
            EXPECT_EQ(action.Writes, effect == Request_Effect::Stores);
            EXPECT_EQ(action.Kind == Pending_Kind::None, effect == Request_Effect::None);
        }
    }
}
