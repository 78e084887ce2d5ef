#pragma once
#include "manual_event_timer.h"
#include "program/forms/form_ny.h"
#include "screenshots.h"
#include <QApplication>
#include <QDate>
#include <QLabel>
#include <QScreen>
#include <gtest/gtest.h>
#include <memory>

// The new-year greeting of a started program (Sorvik or Zendar), on a date and a clock the test chooses: the
// greeting's window takes them after the windows are created and before the program's first show arms it.
// `Greeting_Of` and `Main_Of` name the program's greeting window and main window.
template <class Started, class Greeting_Of, class Main_Of>
void Check_Started_NY_Greeting(const NY_Greeting_Variant& variant, Greeting_Of greeting_of, Main_Of main_of)
{
    struct Date_Case {
        QDate Today;
        bool Greets;
    };
    const int last = variant.Last_January_Day;
    const Date_Case cases[] = {
        { QDate(2026, 12, 20), false },
        { QDate(2026, 12, 21), true },
        { QDate(2027, 1, last), true },
        { QDate(2027, 1, last + 1), false },
    };
    for (const Date_Case& date : cases) {
        SCOPED_TRACE(date.Today.toString(Qt::ISODate).toStdString());
        Started program;
        using Program_Type = typename decltype(program.Program)::element_type;
        TForm_NY* greeting = nullptr;
        Manual_Event_Timer* clock_kept = nullptr;
        program.Start_Program([&](Program_Type& started) {
            greeting = greeting_of(started);
            auto timer
                = std::make_unique<Manual_Event_Timer>([greeting] { greeting->Greeting_State().Timer_NYTimer(); });
            clock_kept = timer.get();
            greeting->Use_Clock_And_Timer([today = date.Today] { return today; }, std::move(timer));
        });
        ASSERT_TRUE(greeting && clock_kept);
        Manual_Event_Timer& clock = *clock_kept;
        // The windows take their places before the greeting's time comes.
        QCoreApplication::processEvents();
        QWidget* main = main_of(*program.Program);
        ASSERT_TRUE(main->isVisible());

        // One greeting window, built with its picture: never an empty dialog under the name.
        int named = 0;
        for (QWidget* window : QApplication::topLevelWidgets())
            if (window->objectName() == QLatin1String("Form_NY")) {
                ++named;
                EXPECT_EQ(window, greeting);
            }
        EXPECT_EQ(named, 1);
        EXPECT_TRUE(greeting->windowFlags() & Qt::FramelessWindowHint);
        EXPECT_TRUE(greeting->windowFlags() & Qt::WindowStaysOnTopHint);

        if (!date.Greets) {
            EXPECT_FALSE(clock.Active) << "armed outside the period";
            clock.Advance(10000);
            EXPECT_FALSE(greeting->isVisible());
            EXPECT_FALSE(greeting->Greeting_State().Shown_Once());
            continue;
        }
        ASSERT_TRUE(clock.Active) << "not armed by the first show";
        EXPECT_EQ(clock.Interval, variant.First_Delay_ms);
        clock.Advance(variant.First_Delay_ms - 1);
        EXPECT_FALSE(greeting->isVisible());
        clock.Advance(1);
        ASSERT_TRUE(greeting->isVisible());
        EXPECT_EQ(greeting->size(), QSize(300, 390));
        EXPECT_FALSE(greeting->Image1->pixmap().isNull());
        // The offscreen platform activates every window it shows; on a display the greeting takes no keys.
        if (QGuiApplication::platformName() != QLatin1String("offscreen")) {
            QWidget* active = QApplication::activeWindow();
            QCoreApplication::processEvents();
            EXPECT_NE(QApplication::activeWindow(), greeting) << "the greeting took the keys";
            EXPECT_EQ(QApplication::activeWindow(), active);
        }
        const QPoint off = greeting->frameGeometry().center() - main->frameGeometry().center();
        EXPECT_LE(off.manhattanLength(), 2) << "not centred over the main window";
        if (test_support::Screenshots_Wanted()) {
            QCoreApplication::processEvents();
            QScreen* screen = main->screen();
            const QSize size = screen->size();
            test_support::Keep_Picture(screen->grabWindow(0),
                QStringLiteral("%1_greeting_%2x%3.png").arg(program.Name).arg(size.width()).arg(size.height()));
        }
        // It closes by itself 3 s later, and a second arming in the run shows nothing.
        clock.Advance(2999);
        EXPECT_TRUE(greeting->isVisible());
        clock.Advance(1);
        EXPECT_FALSE(greeting->isVisible());
        EXPECT_TRUE(greeting->Greeting_State().Shown_Once());
        greeting->Start_NY_Greeting();
        EXPECT_FALSE(clock.Active);
    }
}
