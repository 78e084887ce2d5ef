#pragma once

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

// Colour item (background; text is the next item) of a percentage's band.
int Quality_Colour_Item(int percent);
