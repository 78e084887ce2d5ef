/*
 * Runs the greeting on one timer used twice: the first tick shows the window and starts the timer
 * again, the second closes the window and leaves the timer stopped.
 */
#include "program/ny_greeting.h"

bool In_NY_Period(const QDate& date, const NY_Greeting_Variant& variant)
{
    // Both ends count: with a last January day of 5, 21 December and 5 January are inside, 6
    // January is not.
    return (date.month() == 12 && date.day() >= 21) || (date.month() == 1 && date.day() <= variant.Last_January_Day);
}

NY_Greeting::NY_Greeting(
    const NY_Greeting_Variant& variant, Event_Timer& timer, std::function<QDate()> today, Window_Links window)
    : Kind(variant)
    , Timer_NY(timer)
    , Today(std::move(today))
    , Window(std::move(window))
{
}

void NY_Greeting::Start_NY_Greeting()
{
    // A second arming while the first one waits must not restart the wait.
    if (Shown || Timer_NY.Is_Active())
        return;
    const QDate today = Today ? Today() : QDate::currentDate();
    if (In_NY_Period(today, Kind))
        Timer_NY.Start(Kind.First_Delay_ms);
}

void NY_Greeting::Timer_NYTimer()
{
    Timer_NY.Stop();
    if (Shown) {
        if (Window.Close)
            Window.Close();
        return;
    }
    Shown = true;
    Timer_NY.Start(NY_Show_Time_ms);
    if (Window.Show)
        Window.Show();
}
