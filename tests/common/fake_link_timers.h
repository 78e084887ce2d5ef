#pragma once
#include "link/link_timer.h"
#include <algorithm>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

// Link timers on a clock the test moves: Advance() fires every timer that falls
// due, in order of time, as often as its interval allows.
class Fake_Timer_Clock : public Link_Timer_Factory
{
public:
    class Timer : public Link_Timer
    {
    public:
        Timer(Fake_Timer_Clock& clock, int interval, std::function<void()> tick)
            : Clock(clock)
            , Interval_Ms(interval)
            , Tick(std::move(tick))
        {
        }
        ~Timer() override { std::erase(Clock.Timers, this); }
        void Start() override
        {
            if (Running)
                return;
            Running = true;
            Due = Clock.Now + std::max(1, Interval_Ms);
        }
        void Stop() override { Running = false; }
        bool Enabled() const override { return Running; }
        void Set_Interval(int ms) override
        {
            if (ms == Interval_Ms)
                return;
            Interval_Ms = ms;
            if (Running)
                Due = Clock.Now + std::max(1, Interval_Ms);
        }
        int Interval() const override { return Interval_Ms; }

        Fake_Timer_Clock& Clock;
        int Interval_Ms;
        std::function<void()> Tick;
        bool Running = false;
        int64_t Due = 0;
        // How many times it fired: each is a wake-up of the program.
        int Fires = 0;
    };

    std::unique_ptr<Link_Timer> Make_Timer(int interval_ms, std::function<void()> on_tick) override
    {
        auto timer = std::make_unique<Timer>(*this, interval_ms, std::move(on_tick));
        Timers.push_back(timer.get());
        return timer;
    }

    int64_t Now_Ms() const override { return Now; }

    // Moves the clock on by `ms`, firing the timers that fall due on the way.
    void Advance(int64_t ms)
    {
        const int64_t end = Now + ms;
        for (;;) {
            Timer* next = nullptr;
            for (Timer* timer : Timers)
                if (timer->Running && timer->Due <= end && (!next || timer->Due < next->Due))
                    next = timer;
            if (!next)
                break;
            Now = next->Due;
            next->Due = Now + std::max(1, next->Interval_Ms);
            ++next->Fires;
            next->Tick();
        }
        Now = end;
    }

    int64_t Now = 0;
    std::vector<Timer*> Timers;
};
