#pragma once
#include "program/delayed_event_queue.h"
#include <functional>

// A timer on a clock the test moves by hand; when its interval has run out it ticks once.
class Manual_Event_Timer : public Event_Timer
{
public:
    explicit Manual_Event_Timer(std::function<void()> tick)
        : Tick(std::move(tick))
    {
    }
    void Start(int interval_ms) override
    {
        Interval = interval_ms;
        Started = Now;
        Active = true;
    }
    void Stop() override { Active = false; }
    bool Is_Active() const override { return Active; }
    void Advance(int ms)
    {
        Now += ms;
        if (Active && Now - Started >= Interval) {
            Active = false;
            Tick();
        }
    }

    std::function<void()> Tick;
    int Now = 0;
    int Started = 0;
    int Interval = 0;
    bool Active = false;
};
