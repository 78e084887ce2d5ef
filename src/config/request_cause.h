#pragma once
#include <cstdint>

// Why the program asks the link for an exchange. Every exchange that changes the controller carries the fitter's
// action that caused it; the link's pending-request gate drops (and logs) a write that comes without one.
enum class Request_Cause : uint8_t {
    None, // nobody asked for it
    Read, // a reading, or an exchange that changes nothing in the controller
    Transmit, // the fitter's Transmit (the whole configuration, map or factors) or Save that writes with it
    Value_Step, // the fitter stepped or typed one value
    Control, // a button whose action is this write: forcing, work mode, clear, set, the loader switch
    Confirmed_Question, // Yes to a question that named what is written
    Run_Step, // a step of a run the fitter started: automatic calibration, adjustment, check, detection, scaler
    Continuation, // the next part of a sequence the fitter started (the car name ahead of a transmission)
};

// True for the causes a write may carry.
constexpr bool Is_Write_Cause(Request_Cause cause)
{
    return cause != Request_Cause::None && cause != Request_Cause::Read;
}

constexpr const char* Request_Cause_Name(Request_Cause cause)
{
    switch (cause) {
    case Request_Cause::None:
        return "none";
    case Request_Cause::Read:
        return "read";
    case Request_Cause::Transmit:
        return "transmit";
    case Request_Cause::Value_Step:
        return "value step";
    case Request_Cause::Control:
        return "control";
    case Request_Cause::Confirmed_Question:
        return "confirmed question";
    case Request_Cause::Run_Step:
        return "run step";
    case Request_Cause::Continuation:
        return "continuation";
    }
    return "?";
}
