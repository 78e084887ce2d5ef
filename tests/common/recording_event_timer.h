#pragma once
#include "program/delayed_event_queue.h"
#include <vector>

// A timer as a record of its starts; a test fires it by hand.
class Recording_Event_Timer : public Event_Timer
{
public:
    void Start(int interval_ms) override
    {
        Active = true;
        Intervals.push_back(interval_ms);
    }
    void Stop() override { Active = false; }
    bool Is_Active() const override { return Active; }
    bool Active = false;
    std::vector<int> Intervals;
};
