/*
 * Checks how an injector type turns into timing values, idle time limits and map factors, and how
 * PWM duty and period are converted for display. Firmware 400 is the dividing line: from there on
 * duty is stored doubled and period eightfold, so the timing tests run with a version on either
 * side. The cases give types by number, while the configuration holds the name that Option_Name
 * finds in the injector list.
 */
#include "config/configuration.h"
#include "config/injector_types.h"
#include "config/option_lists.h"
#include <gtest/gtest.h>

namespace
{

struct Timing_Case {
    int Type;
    int Start, Start_2, Duty, Period; // units below firmware 400
};

// The makes' timing as published by their makers.
const Timing_Case Timing_Cases[] = {
    { 1, 0, 0, 0, 0 },
    { 2, 0, 0, 0, 0 },
    { 3, 0, 0, 0, 0 },
    { 4, 0, 0, 0, 0 },
    { 5, 0, 0, 0, 0 },
    { 6, 2000, 4000, 120, 100 },
    { 7, 3000, 4000, 168, 140 },
    { 8, 4000, 6000, 168, 140 },
    { 9, 2500, 3500, 80, 66 },
    { 10, 4000, 5000, 168, 140 },
    { 11, 3500, 5000, 280, 140 },
    { 12, 3000, 4000, 120, 100 },
    { 13, 3000, 5000, 120, 100 },
    { 14, 3000, 4000, 120, 100 },
    { 15, 4000, 6000, 168, 140 },
    { 16, 2800, 4000, 80, 66 },
    { 17, 3000, 4000, 168, 140 },
    { 18, 3000, 3500, 168, 140 },
    { 19, 2500, 3000, 120, 100 },
    { 20, 3000, 4000, 120, 100 },
    { 21, 3000, 4000, 168, 140 },
    { 22, 2500, 3000, 120, 100 },
    { 23, 2500, 3000, 120, 100 },
};

} // namespace

TEST(Injector_Types, TimingOfEveryTypeBelowAndFrom400)
{
    for (const auto& c : Timing_Cases) {
        for (int firmware : { 399, 420 }) {
            Configuration_Class cfg;
            cfg.Inject_Type = Option_Name(c.Type, Injector_Type_List());
            // 777 occurs in no row, so a field the call failed to write would show up, above all
            // for types 1 to 5, whose expected values are 0.
            cfg.Inject_Start = cfg.Inject_Duty = cfg.Inject_Period = cfg.Inject_Start_2 = 777;
            CFG_Apply_Injector_Type_Timing(cfg, firmware);
            // Type 6 has duty 120 and period 100 below 400, and 240 and 800 from there on; both
            // pairs mean 30 percent at a frequency of 20.00.
            const int duty = firmware >= 400 ? c.Duty * 2 : c.Duty;
            const int period = firmware >= 400 ? c.Period * 8 : c.Period;
            EXPECT_EQ(cfg.Inject_Start, c.Start) << c.Type << " " << firmware;
            EXPECT_EQ(cfg.Inject_Start_2, c.Start_2) << c.Type << " " << firmware;
            EXPECT_EQ(cfg.Inject_Duty, duty) << c.Type << " " << firmware;
            EXPECT_EQ(cfg.Inject_Period, period) << c.Type << " " << firmware;
        }
    }
}

TEST(Injector_Types, AnotherKeepsUserValuesUntilDefault)
{
    for (int firmware : { 399, 420 }) {
        Configuration_Class cfg;
        cfg.Inject_Type = QStringLiteral("KEIHIN");
        CFG_Apply_Injector_Type_Timing(cfg, firmware);
        const int duty = cfg.Inject_Duty;
        cfg.Inject_Type = QStringLiteral("ANOTHER");
        CFG_Apply_Injector_Type_Timing(cfg, firmware);
        // Switching to ANOTHER keeps the start of the type chosen before;
        // CFG_Default_Inject_Timing is what replaces it. Duty is compared with a saved value
        // because it depends on the firmware.
        EXPECT_EQ(cfg.Inject_Start, 2500);
        EXPECT_EQ(cfg.Inject_Duty, duty);
        cfg.Inject_Accelerator = 0;
        CFG_Default_Inject_Timing(cfg, firmware);
        EXPECT_EQ(cfg.Inject_Start, 5000);
        EXPECT_EQ(cfg.Inject_Start_2, 5000);
        EXPECT_EQ(cfg.Inject_Duty, firmware >= 400 ? 560 : 280);
        EXPECT_EQ(cfg.Inject_Period, firmware >= 400 ? 1120 : 140);
        EXPECT_EQ(cfg.Inject_Accelerator, 10);
    }
}

TEST(Injector_Types, IdleRangeAndMapFactors)
{
    struct Idle_Case {
        int Type, Min, Max;
    };
    for (const auto& c : std::initializer_list<Idle_Case> { { 1, 4500, 5500 }, { 7, 3500, 5000 }, { 23, 4000, 5500 },
             { 10, 4000, 5000 }, { 9, 3000, 4500 }, { 19, 3500, 4500 }, { 21, 5000, 6000 }, { 22, 4000, 6000 },
             { 24, -1, -2 }, { 0, -1, -2 }, { 25, -1, -2 } }) {
        // A minimum above the maximum is no real range, so types 0, 24 and 25 show that the call
        // leaves both arguments untouched.
        int minimum = -1, maximum = -2;
        Injector_Idle_Time_Range(c.Type, minimum, maximum);
        EXPECT_EQ(minimum, c.Min) << c.Type;
        EXPECT_EQ(maximum, c.Max) << c.Type;
    }
    for (auto [type, factor] :
        { std::pair { 1, 2.0 }, { 24, 2.0 }, { 0, 2.0 }, { 6, 1.0 }, { 22, 1.0 }, { 10, 1.5 }, { 23, 1.5 } }) {
        double base = 0, f = 0;
        Injector_Map_Factors(type, base, f);
        EXPECT_DOUBLE_EQ(base, 23.0);
        EXPECT_DOUBLE_EQ(f, factor) << type;
    }
}

TEST(Injector_Types, PWMDisplay)
{
    // The frequency is 2000 / period below 400 and 16000 / period from there on, so 528 gives
    // 30.30; a period of 0 yields "0" instead of a division.
    EXPECT_EQ(Format_PWM_Freq(0, 300), QStringLiteral("0"));
    EXPECT_EQ(Format_PWM_Freq(100, 300), QStringLiteral("20.00"));
    EXPECT_EQ(Format_PWM_Freq(528, 420), QStringLiteral("30.30"));
    // Below 400 duty counts in quarters of a period unit, 120 / (4 x 100) = 30 percent; later in
    // whole units, 160 / 528 = 30 percent.
    EXPECT_EQ(Get_PWM_Duty_Percent(120, 100, 300), 30);
    EXPECT_EQ(Get_PWM_Duty_Percent(280, 140, 300), 50);
    EXPECT_EQ(Get_PWM_Duty_Percent(160, 528, 420), 30);
    EXPECT_EQ(Get_PWM_Duty_Percent(160, 0, 420), 0);
    EXPECT_EQ(PWM_Duty_From_Percent(30, 100, 300), 120);
    EXPECT_EQ(PWM_Duty_From_Percent(50, 1120, 420), 560);
}
