#pragma once
#include "config/program_variant.h"
#include "config/request_cause.h"
#include <cstdint>
#include <deque>
#include <utility>

// Whether the exchange of a pending code changes the controller: the configuration, map, factor, password and
// service-timer writes, the clears, the work mode and forcing, the special command and the switch into the loader.
bool Pending_Code_Writes(uint8_t code, Program_Variant variant);

// The codes whose exchange stops the controller's work or puts all it holds back to the factory's: the switch into
// the loader and the factory settings. They go out only on the fitter's Yes to a question that named them.
bool Pending_Code_Needs_Question(uint8_t code);

// The gate's rule: a reading passes with any cause, a write only with an action of the fitter behind it, and a code
// that needs a question only with Yes to one. Anything else is logged and refused.
bool Pending_Request_Admitted(uint8_t code, Request_Cause cause, Program_Variant variant);

// The exchanges the windows ask for.  The code that runs next is the link
// state's `Pending_Request` (the handlers read and clear it there); codes asked
// for while one waits queue behind it in order, so none is lost, and a code
// already waiting is not queued twice.
//
// This is the gate of every request: each carries its cause, and a code that
// writes without the fitter's cause is dropped and logged, never queued.
class Pending_Requests
{
public:
    explicit Pending_Requests(uint8_t& head)
        : Head(head)
    {
    }

    // The program whose code table applies (a few codes differ by program).
    void Set_Variant(Program_Variant variant) { Variant = variant; }

    // Asks for an exchange (0 does nothing); false when the gate dropped it.
    bool Request(uint8_t code, Request_Cause cause);
    // Asks for an exchange that cancels whatever waits (where a later request
    // is meant to replace an earlier one).
    bool Replace(uint8_t code, Request_Cause cause);
    // Drops every waiting code (the link went down).
    void Clear();
    // When the head was taken, the next waiting code becomes the head.
    void Promote();
    bool Waiting(uint8_t code) const;
    int Count() const { return int(Queue.size()) + (Head != 0 ? 1 : 0); }
    // The cause the head was asked with (None when the head was set past the gate).
    Request_Cause Head_Cause() const { return Head != 0 && Head == Caused_Head ? Cause_Of_Head : Request_Cause::None; }
    // Writes the gate dropped since the start, for the log and the tests.
    int Dropped_Writes() const { return Dropped; }

private:
    bool Admit(uint8_t code, Request_Cause cause);
    void Set_Head(uint8_t code, Request_Cause cause);

    uint8_t& Head;
    std::deque<std::pair<uint8_t, Request_Cause>> Queue;
    Program_Variant Variant = Program_Variant::ViretoGAS;
    uint8_t Caused_Head = 0;
    Request_Cause Cause_Of_Head = Request_Cause::None;
    int Dropped = 0;
};
