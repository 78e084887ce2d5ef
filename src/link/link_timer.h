#pragma once
#include <cstdint>
#include <functional>
#include <memory>

// A repeating timer with the semantics the link's rules are written for: it
// fires every interval until stopped; starting a running timer changes nothing,
// and only a new interval restarts the countdown of a running timer (so a timer
// re-armed with the same interval keeps its time).  A fresh countdown is Stop
// then Start.  The link takes its timers from a factory, so tests drive them
// with a clock of their own.
class Link_Timer
{
public:
    virtual ~Link_Timer() = default;
    // Starts a stopped timer; a running one keeps its countdown.
    virtual void Start() = 0;
    virtual void Stop() = 0;
    virtual bool Enabled() const = 0;
    virtual void Set_Interval(int ms) = 0;
    virtual int Interval() const = 0;
};

class Link_Timer_Factory
{
public:
    virtual ~Link_Timer_Factory() = default;
    // A stopped timer with the given interval that calls `on_tick` on every expiry.
    virtual std::unique_ptr<Link_Timer> Make_Timer(int interval_ms, std::function<void()> on_tick) = 0;
    // Milliseconds on the clock the timers run by (monotonic; only differences count).
    virtual int64_t Now_Ms() const = 0;
};

// QTimer on the thread that makes it, precise to the millisecond (the reply delay
// is short and the next request must follow it closely).
class Qt_Link_Timer_Factory : public Link_Timer_Factory
{
public:
    std::unique_ptr<Link_Timer> Make_Timer(int interval_ms, std::function<void()> on_tick) override;
    int64_t Now_Ms() const override;
};
