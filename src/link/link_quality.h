#pragma once
#include <array>

// The link-quality percentage falls from 100 at a valid reply to 0 at about the
// moment the reply time-out would run out.  This is its step: the percentage
// taken off at every tick and the tick interval.
struct Quality_Step {
    int Decrement = 0;
    int Interval_Ms = 0;
};

// Step for reply delay R and send-timer interval S (the reply time-out once the
// request has gone out).  The step search takes the first n whose tick
// (S - R - 600 div n) x n div 100 reaches 60 ms.  When none can (S not above R,
// a reply delay of 500 ms or more), the fall is spread over the time the
// time-out still leaves, in ticks of 60 ms, so the search always ends.
Quality_Step Compute_Quality_Step(int reply_delay, int send_interval);

// The share of sound replies among the last complete ones: a run of wrong sums or echoes keeps the quality below
// 100 % at the replies that do come right, so the faults show in the band colours.
class Reply_Fault_Share
{
public:
    static constexpr int Window = 10;
    void Add(bool sound);
    // 100 while no reply is counted.
    int Percent() const;

private:
    std::array<bool, Window> Sound {};
    int Next = 0;
    int Count = 0;
};

// Colour item (background; text is the next item) of a percentage's band.
int Quality_Colour_Item(int percent);
