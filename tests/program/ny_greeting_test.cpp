/*
 * Drives NY_Greeting with a hand-operated timer, a settable date and two counters in place of its
 * window, so the whole course runs without waiting. A test starts the greeting, looks at what it
 * asked of the timer and then calls Tick to let the delay run out. The first run-out shows the
 * greeting and starts a second interval, the second one closes it.
 */
#include "program/ny_greeting.h"
#include <gtest/gtest.h>

namespace
{
// Starts keeps the intervals in order, since Interval holds just the last one and could not tell a
// restart with the same delay from a single start.
struct Fake_NY_Timer : Event_Timer {
    void Start(int interval_ms) override
    {
        Interval = interval_ms;
        Active = true;
        Starts.push_back(interval_ms);
    }
    void Stop() override { Active = false; }
    bool Is_Active() const override { return Active; }
    int Interval = 0;
    bool Active = false;
    std::vector<int> Starts;
};

struct Greeting_Fixture {
    explicit Greeting_Fixture(const NY_Greeting_Variant& variant, QDate date)
        : Today(date)
        , Greeting(variant, Timer, [this] { return Today; }, { [this] { ++Shows; }, [this] { ++Closes; } })
    {
    }
    // Timer_NY's interval has run out.
    void Tick()
    {
        ASSERT_TRUE(Timer.Active);
        // Cleared before the handler runs: a timer that is active afterwards was then started by
        // the handler, as the 3000 ms one is after showing.
        Timer.Active = false;
        Greeting.Timer_NYTimer();
    }
    QDate Today;
    Fake_NY_Timer Timer;
    int Shows = 0;
    int Closes = 0;
    // Declared last, because its constructor takes Timer and its callbacks use Today, Shows and
    // Closes; it is also destroyed first.
    NY_Greeting Greeting;
};

struct Date_Case {
    const char* Program;
    NY_Greeting_Variant Variant;
    int Month;
    int Day;
    bool Greets;
};
} // namespace

TEST(NY_Greeting, ThePeriodOfEachProgram)
{
    // The period spans the turn of the year, so 31 December and 1 January both greet; it ends
    // after 14 January for ViretoGAS and after 5 January for the other two.
    const Date_Case cases[] = {
        { "ViretoGAS", NY_ViretoGAS, 12, 20, false },
        { "ViretoGAS", NY_ViretoGAS, 12, 21, true },
        { "ViretoGAS", NY_ViretoGAS, 12, 31, true },
        { "ViretoGAS", NY_ViretoGAS, 1, 1, true },
        { "ViretoGAS", NY_ViretoGAS, 1, 14, true },
        { "ViretoGAS", NY_ViretoGAS, 1, 15, false },
        { "ViretoGAS", NY_ViretoGAS, 2, 10, false },
        { "ViretoGAS", NY_ViretoGAS, 11, 25, false },
        { "Sorvik", NY_Sorvik, 12, 20, false },
        { "Sorvik", NY_Sorvik, 12, 21, true },
        { "Sorvik", NY_Sorvik, 1, 5, true },
        { "Sorvik", NY_Sorvik, 1, 6, false },
        { "Zendar", NY_Zendar, 12, 21, true },
        { "Zendar", NY_Zendar, 1, 5, true },
        { "Zendar", NY_Zendar, 1, 6, false },
    };
    for (const Date_Case& c : cases) {
        SCOPED_TRACE(std::string(c.Program) + " " + std::to_string(c.Day) + "." + std::to_string(c.Month));
        Greeting_Fixture f(c.Variant, QDate(2026, c.Month, c.Day));
        f.Greeting.Start_NY_Greeting();
        EXPECT_EQ(f.Timer.Active, c.Greets);
        if (c.Greets) {
            EXPECT_EQ(f.Timer.Interval, c.Variant.First_Delay_ms);
            f.Tick();
            EXPECT_EQ(f.Shows, 1);
        }
    }
}

TEST(NY_Greeting, TheDelaysAndTheWindowOfEachProgram)
{
    EXPECT_EQ(NY_ViretoGAS.First_Delay_ms, 500);
    EXPECT_EQ(NY_Sorvik.First_Delay_ms, 1500);
    EXPECT_EQ(NY_Zendar.First_Delay_ms, 1000);
    EXPECT_FALSE(NY_ViretoGAS.On_Top);
    EXPECT_TRUE(NY_Sorvik.On_Top);
    EXPECT_TRUE(NY_Zendar.On_Top);
}

TEST(NY_Greeting, ShownAfterTheDelayClosedThreeSecondsLaterAndOncePerRun)
{
    Greeting_Fixture f(NY_ViretoGAS, QDate(2026, 12, 24));
    f.Greeting.Start_NY_Greeting();
    f.Greeting.Start_NY_Greeting(); // a second request while it waits
    EXPECT_EQ(f.Timer.Starts, std::vector<int>({ 500 }));
    EXPECT_EQ(f.Shows, 0);
    f.Tick();
    EXPECT_EQ(f.Shows, 1);
    EXPECT_TRUE(f.Greeting.Shown_Once());
    EXPECT_EQ(f.Timer.Interval, 3000);
    EXPECT_EQ(f.Closes, 0);
    f.Tick();
    EXPECT_EQ(f.Closes, 1);
    EXPECT_FALSE(f.Timer.Active);

    // Later requests in the same run do nothing.
    f.Greeting.Start_NY_Greeting();
    EXPECT_FALSE(f.Timer.Active);
    EXPECT_EQ(f.Shows, 1);
}
