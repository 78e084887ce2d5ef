#pragma once
#include "config/program_variant.h"
#include "config/request_code.h"
#include <cstdint>
#include <deque>
#include <functional>
#include <utility>

// Whether the exchange of a pending code changes the controller (the code table's rule, by the link state's byte).
inline bool Pending_Code_Writes(uint8_t code, Program_Variant variant)
{
    return Request_Code_Writes(Request_Code(code), variant);
}

// The exchanges the windows ask for.  The code that runs next is the link
// state's `Pending_Request` (the handlers read and clear it there); codes asked
// for while one waits queue behind it in order, so none is lost, and a code
// already waiting is not queued twice.
//
// This is the gate of every request: each comes with its cause, and a code that
// writes without the fitter's cause, or a step of a run while no run is on, is
// dropped and logged, never queued. The cause is the gate's alone: what passes
// is queued as its code.
class Pending_Requests
{
public:
    // The program whose code table applies (a few codes differ by program).
    Pending_Requests(uint8_t& head, Program_Variant variant)
        : Head(head)
        , Variant(variant)
    {
    }

    // Whether a run the fitter started is on (automatic calibration, RPM scan or scaler, injection detection,
    // installation check); without it none is.
    void Set_Run_Query(std::function<bool()> run_on) { Run_On = std::move(run_on); }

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

    // What the gate let through last, with the cause it came with, for the log and the tests.
    struct Admitted_Request {
        uint8_t Code = 0;
        Request_Cause Cause = Request_Cause::None;
    };
    Admitted_Request Last_Admitted() const { return Last; }
    // Requests the gate dropped since the start, for the log and the tests.
    int Dropped_Writes() const { return Dropped; }

private:
    bool Admit(uint8_t code, Request_Cause cause);

    uint8_t& Head;
    std::deque<uint8_t> Queue;
    const Program_Variant Variant;
    std::function<bool()> Run_On;
    Admitted_Request Last;
    int Dropped = 0;
};
