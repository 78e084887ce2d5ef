#pragma once
#include "program/delayed_event_queue.h"
#include <QDate>
#include <functional>

// The three programs greet at the turn of the year with different timings.
struct NY_Greeting_Variant {
    int First_Delay_ms; // from arming to showing
    int Last_January_Day; // the period runs from 21 December to this day of January
    bool On_Top; // the window stays above all others
};

inline constexpr NY_Greeting_Variant NY_ViretoGAS { 500, 14, false };
inline constexpr NY_Greeting_Variant NY_Sorvik { 1500, 5, true };
inline constexpr NY_Greeting_Variant NY_Zendar { 1000, 5, true };

inline constexpr int NY_Show_Time_ms = 3000;

bool In_NY_Period(const QDate& date, const NY_Greeting_Variant& variant);

// The greeting's timing without its window: armed once the look has settled,
// shown after the first delay, closed 3 s later, shown at most once per run.
class NY_Greeting
{
public:
    struct Window_Links {
        std::function<void()> Show;
        std::function<void()> Close;
    };

    NY_Greeting(
        const NY_Greeting_Variant& variant, Event_Timer& timer, std::function<QDate()> today, Window_Links window);

    void Start_NY_Greeting();
    // Timer_NY's tick.
    void Timer_NYTimer();

    bool Shown_Once() const { return Shown; }
    const NY_Greeting_Variant& Variant() const { return Kind; }

private:
    NY_Greeting_Variant Kind;
    Event_Timer& Timer_NY;
    std::function<QDate()> Today;
    Window_Links Window;
    bool Shown = false;
};
