/*
 * Runs the link's timers on QTimer and its clock on steady_clock, which system time changes do not
 * move.
 */
#include "link/link_timer.h"
#include <QTimer>
#include <chrono>

namespace
{

class Qt_Link_Timer : public Link_Timer
{
public:
    Qt_Link_Timer(int interval_ms, std::function<void()> on_tick)
    {
        Timer.setTimerType(Qt::PreciseTimer);
        Timer.setInterval(interval_ms);
        // The connection ends with Timer, so no tick arrives once this object is destroyed.
        QObject::connect(&Timer, &QTimer::timeout, [tick = std::move(on_tick)] { tick(); });
    }
    void Start() override
    {
        // QTimer::start would begin a running countdown again, so an active timer is left alone.
        if (!Timer.isActive())
            Timer.start();
    }
    void Stop() override { Timer.stop(); }
    bool Enabled() const override { return Timer.isActive(); }
    void Set_Interval(int ms) override
    {
        // QTimer restarts a running countdown even for an equal interval, so an unchanged value is
        // skipped.
        if (ms != Timer.interval())
            Timer.setInterval(ms);
    }
    int Interval() const override { return Timer.interval(); }

private:
    QTimer Timer;
};

} // namespace

int64_t Qt_Link_Timer_Factory::Now_Ms() const
{
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

std::unique_ptr<Link_Timer> Qt_Link_Timer_Factory::Make_Timer(int interval_ms, std::function<void()> on_tick)
{
    return std::make_unique<Qt_Link_Timer>(interval_ms, std::move(on_tick));
}
