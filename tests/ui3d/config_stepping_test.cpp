/*
 * Drives the stepping and setting functions of the 3D configuration pages directly on a
 * configuration, without a window. Each test fills an Editor with start values, calls a function
 * with an element id, then compares the fields and the list of changed codes. A field takes its
 * new value at once, while Changed gathers each code once, in the order of the first change. In
 * the result, Known says whether the id is handled and Written whether marks are waiting. State
 * builds up inside one Editor, so the order of calls within a test matters.
 */
#include "config/configuration.h"
#include "ui3d/config_window/config_helpers.h"
#include "ui3d/config_window/config_stepping.h"
#include <cmath>
#include <gtest/gtest.h>

namespace
{

// Owns what an edit works on. Step and Check build a new context from these members on each call,
// so a test may change Firmware, Limits or Blow_Off between two calls and the next one sees it.
// Changed is not emptied between calls; a test that needs a clean list takes a new Editor.
struct Editor {
    Configuration_Class Cfg;
    std::vector<uint8_t> Changed;
    Influence_Limits_3D Limits;
    Blow_Off_Period_Limits Blow_Off;
    int Firmware = 448;

    // Direction is +1 for the right arrow and -1 for the left one.
    Config_Edit_Result Step(uint8_t id, int direction)
    {
        Config_Edit_Context context { Cfg, Changed, Firmware, Limits, Blow_Off };
        return Step_3D_CFG_Config_Value(context, id, direction);
    }
    // The mouse path: the wanted state is handed in directly instead of being derived from a
    // direction.
    Config_Edit_Result Check(uint8_t id, bool state)
    {
        Config_Edit_Context context { Cfg, Changed, Firmware, Limits, Blow_Off };
        return Set_3D_CFG_Config_Check(context, id, state);
    }
};

using Codes = std::vector<uint8_t>;

} // namespace

TEST(Config_Stepping, NumericStepsHoldTheLimitsAndMarkOnlyAChange)
{
    // One row is one step from a known start. Field is a pointer to member, which lets a single
    // table cover settings kept in different members. It must name the member that Id edits, or
    // the check looks at a value the step did not touch. An empty Marked means that the value
    // stayed and no code was added.
    struct Case {
        uint8_t Id;
        int Configuration_Class::*Field;
        int Firmware;
        int Start;
        int Direction;
        int Expected;
        Codes Marked;
    };
    using C = Configuration_Class;
    // At a threshold the RPM step depends on the direction: from 10 the way up adds 10 but the way
    // down takes 1, and from 300 it is 50 up against 10 down. So 9 goes to 10 and back to 9, and
    // 300 to 350 and back to 300.
    const Case cases[] = {
        // Growing steps of the RPM sensitivity retrace each other.
        { 2, &C::RPM_Sensitiv, 448, 10, +1, 20, { 0x80 } },
        { 2, &C::RPM_Sensitiv, 448, 10, -1, 9, { 0x80 } },
        { 2, &C::RPM_Sensitiv, 448, 9, +1, 10, { 0x80 } },
        { 2, &C::RPM_Sensitiv, 448, 300, +1, 350, { 0x80 } },
        { 2, &C::RPM_Sensitiv, 448, 300, -1, 290, { 0x80 } },
        { 2, &C::RPM_Sensitiv, 448, 350, -1, 300, { 0x80 } },
        { 2, &C::RPM_Sensitiv, 448, 2000, +1, 2000, {} },
        { 2, &C::RPM_Sensitiv, 448, 1, -1, 1, {} },
        // Seven cylinders are skipped; the firmware sets the most.
        { 36, &C::Inject_Num, 820, 6, +1, 8, { 0x46 } },
        { 36, &C::Inject_Num, 820, 8, -1, 6, { 0x46 } },
        { 36, &C::Inject_Num, 650, 6, +1, 6, {} },
        { 36, &C::Inject_Num, 350, 4, +1, 4, {} },
        { 36, &C::Inject_Num, 350, 4, -1, 4, {} },
        { 36, &C::Inject_Num, 450, 5, +1, 6, { 0x46 } },
        // Plain rows: step, limits both inclusive, code.
        { 9, &C::PG_Temper, 448, 105, +1, 110, { 0x41 } },
        { 9, &C::PG_Temper, 448, 110, +1, 110, {} },
        { 9, &C::PG_Temper, 448, 5, -1, 5, {} },
        { 10, &C::PG_Pressure, 448, 2, -1, 2, {} },
        { 11, &C::PG_RPM, 448, 7950, +1, 8000, { 0x43 } },
        { 22, &C::GP_Pressure, 448, 7, +1, 8, { 0x44 } },
        { 47, &C::Inject_Corr_Factor, 448, 100, -1, 99, { 0xA3 } },
        { 57, &C::Petrol_Filter_Factor, 448, 0, +1, 1, { 0xA7 } },
        { 116, &C::Supp_Lambda, 448, 2045, +1, 2046, { 0x98 } },
        { 157, &C::Blow_Off_Gas_Pulse, 448, 319, +1, 320, { 0xAC } },
        { 161, &C::PG_Preheating_Temp, 448, 0, +1, 1, { 0xAD } },
    };
    for (const Case& c : cases) {
        // A new Editor for each row keeps the codes of earlier rows out of the list, which is
        // compared as a whole.
        Editor editor;
        // The firmware has to be in place before the step, because it sets the upper limit for id
        // 36: six cylinders go up to 8 with 820 but stay at 6 with 650.
        editor.Firmware = c.Firmware;
        editor.Cfg.*(c.Field) = c.Start;
        const Config_Edit_Result result = editor.Step(c.Id, c.Direction);
        EXPECT_TRUE(result.Known) << int(c.Id);
        EXPECT_EQ(editor.Cfg.*(c.Field), c.Expected) << int(c.Id) << " from " << c.Start;
        EXPECT_EQ(editor.Changed, c.Marked) << int(c.Id) << " from " << c.Start;
        // Only a marked change writes and restarts the timer.
        EXPECT_EQ(result.Written, !c.Marked.empty()) << int(c.Id) << " from " << c.Start;
    }
}

// Ids 46 and 47 share code 0xA3, and 137 and 138 share 0x87. Six steps that each change a value
// therefore leave three codes, and the later steps of a pair do not move their code to the end of
// the list.
TEST(Config_Stepping, SharedCodesAreMarkedOnceInFirstOrder)
{
    Editor editor;
    editor.Cfg.Inject_Corr_Count = 10;
    editor.Cfg.Inject_Corr_Factor = 10;
    editor.Cfg.PG_YW_Delay = 10;
    editor.Cfg.PG_YW_Impulse = 10;
    editor.Cfg.PG_Temper = 50;
    editor.Step(46, +1);
    editor.Step(137, +1);
    editor.Step(47, -1);
    editor.Step(138, +1);
    editor.Step(9, +1);
    editor.Step(46, +1);
    EXPECT_EQ(editor.Changed, (Codes { 0xA3, 0x87, 0x41 }));
    EXPECT_EQ(editor.Cfg.Inject_Corr_Count, 12);
    EXPECT_EQ(editor.Cfg.Inject_Corr_Factor, 9);
    EXPECT_EQ(editor.Cfg.PG_YW_Impulse, 11);
}

// Written speaks of the waiting list, not of the step just made. Id 25 stands at its upper limit
// of 50 and adds nothing, yet the 0x41 left by id 9 is still unsent, so the result is true.
TEST(Config_Stepping, AStepAtALimitStillReportsEarlierMarks)
{
    Editor editor;
    editor.Cfg.PG_Temper = 50;
    editor.Cfg.GP_Time = 50;
    editor.Step(9, +1);
    const Config_Edit_Result at_limit = editor.Step(25, +1);
    EXPECT_EQ(editor.Cfg.GP_Time, 50);
    EXPECT_EQ(editor.Changed, (Codes { 0x41 }));
    EXPECT_TRUE(at_limit.Written);
}

// An arrow sets a state instead of toggling it: +1 asks for on and -1 for off. A box that already
// has the wanted state is left alone and gives no mark.
TEST(Config_Stepping, CheckBoxesFollowTheArrowOrTheMouse)
{
    Editor editor;
    editor.Cfg.RPM_Virtual = true;
    // Right on a box that is already on changes nothing.
    EXPECT_FALSE(editor.Step(8, +1).Written);
    EXPECT_TRUE(editor.Changed.empty());
    EXPECT_TRUE(editor.Step(8, -1).Written);
    EXPECT_FALSE(editor.Cfg.RPM_Virtual);
    EXPECT_EQ(editor.Changed, (Codes { 0x9F }));
    // Another box under the same code, set with the mouse, adds no second mark.
    editor.Check(147, true);
    EXPECT_TRUE(editor.Cfg.Service_Time_Block);
    editor.Check(21, true);
    EXPECT_TRUE(editor.Cfg.GP_Buzzer);
    editor.Check(153, true);
    EXPECT_TRUE(editor.Cfg.Blow_Off_Valve_ON);
    // Box 8 brought 0x9F and box 147 shares it; 21 adds 0x54 and 153 adds 0xAA.
    EXPECT_EQ(editor.Changed, (Codes { 0x9F, 0x54, 0xAA }));
}

// Three radio buttons are stored in two flags: 51 clears both, 52 sets NoSequentInject and 53 sets
// MonoInject. Choosing one has to clear the flag of the other, so that both are not left set. The
// direction plays no part here, unlike with check boxes.
TEST(Config_Stepping, InjectionKindsGiveTheSameResultForEitherKey)
{
    struct Case {
        uint8_t Id;
        int Direction;
        bool No_Sequent_Before, Mono_Before;
        bool No_Sequent, Mono;
        bool Marked;
    };
    // In the row for 53 with -1, NoSequentInject is on before; the step turns it off, turns
    // MonoInject on and marks 0x52. Rows whose kind is already chosen keep both flags and mark
    // nothing.
    const Case cases[] = {
        { 51, -1, true, false, false, false, true },
        { 51, +1, false, true, false, false, true },
        { 51, +1, false, false, false, false, false },
        { 52, -1, false, true, true, false, true },
        { 52, +1, true, false, true, false, false },
        { 53, -1, true, false, false, true, true },
        { 53, +1, false, true, false, true, false },
    };
    for (const Case& c : cases) {
        Editor editor;
        editor.Cfg.NoSequentInject = c.No_Sequent_Before;
        editor.Cfg.MonoInject = c.Mono_Before;
        editor.Step(c.Id, c.Direction);
        EXPECT_EQ(editor.Cfg.NoSequentInject, c.No_Sequent) << int(c.Id);
        EXPECT_EQ(editor.Cfg.MonoInject, c.Mono) << int(c.Id);
        EXPECT_EQ(editor.Changed, c.Marked ? Codes { 0x52 } : Codes {}) << int(c.Id);
    }
}

// Checking a radio writes the value that belongs to that button, which can be false: switching 105
// on clears LPG_on.
TEST(Config_Stepping, RadioPairsWriteTheirFixedValues)
{
    Editor editor;
    editor.Cfg.LPG_on = true;
    editor.Check(105, true);
    EXPECT_FALSE(editor.Cfg.LPG_on);
    EXPECT_EQ(editor.Changed, (Codes { 0x5C }));
    editor.Check(117, true);
    EXPECT_TRUE(editor.Cfg.Check_Sensors);
    editor.Check(49, true);
    EXPECT_TRUE(editor.Cfg.Polarity_Pulse);
    EXPECT_EQ(editor.Changed, (Codes { 0x5C, 0x52 }));
    // A polarity radio switched off while other marks wait writes nothing that would go unsent.
    editor.Step(50, -1);
    EXPECT_TRUE(editor.Cfg.Polarity_Pulse);
}

// Duty and period are stored in units that depend on the firmware, so start values and
// expectations go through the conversion helpers. The loop runs the same steps for two firmware
// numbers.
TEST(Config_Stepping, DutyAndFrequencyStepInShownUnits)
{
    for (int firmware : { 350, 450 }) {
        Editor editor;
        editor.Firmware = firmware;
        // The period comes first because Percent_To_Duty needs it to turn 50 % into a stored duty.
        editor.Cfg.Inject_Period = Frequency_To_Period(20, firmware);
        editor.Cfg.Inject_Duty = Percent_To_Duty(50, editor.Cfg.Inject_Period, firmware);
        editor.Step(39, +1);
        EXPECT_EQ(Duty_To_Percent(editor.Cfg.Inject_Duty, editor.Cfg.Inject_Period, firmware), 51) << firmware;
        editor.Step(40, +1);
        EXPECT_EQ(Period_To_Frequency(editor.Cfg.Inject_Period, firmware), 21) << firmware;
        // The duty cycle stays while the frequency moves.
        EXPECT_EQ(Duty_To_Percent(editor.Cfg.Inject_Duty, editor.Cfg.Inject_Period, firmware), 51) << firmware;
        EXPECT_EQ(editor.Changed, (Codes { 0x49, 0x4A })) << firmware;

        // 100 Hz and 100 % are the ends.
        editor.Cfg.Inject_Period = Frequency_To_Period(100, firmware);
        editor.Step(40, +1);
        EXPECT_EQ(editor.Cfg.Inject_Period, Frequency_To_Period(100, firmware)) << firmware;
        // The duty is computed again for the 100 Hz period; the value left from the 21 Hz period
        // would not stand for 100 % here.
        editor.Cfg.Inject_Duty = Percent_To_Duty(100, editor.Cfg.Inject_Period, firmware);
        editor.Step(39, +1);
        EXPECT_EQ(editor.Cfg.Inject_Duty, Percent_To_Duty(100, editor.Cfg.Inject_Period, firmware)) << firmware;
    }
}

// One step moves the shown value by a tenth of a litre, which covers several stored counts. Going
// up stops at the first count of the next tenth: 1293 * 0.1864135 is 241.03, while 1292 gives
// 240.85 and still shows 24.0. Going down ends at the last count of the lower tenth, as 1287 gives
// 239.91.
TEST(Config_Stepping, FullCylinderStepsATenthOfALitreAndMarksNothing)
{
    // Truncates instead of rounding, since 1287 at 239.91 has to count as 239 tenths.
    const auto tenths = [](int value) { return static_cast<int>(std::trunc(value * 0.1864135)); };
    Editor editor;
    editor.Cfg.Level_Reference = 1288;
    ASSERT_EQ(tenths(1288), 240); // 24.0 litres
    editor.Step(95, +1);
    EXPECT_EQ(editor.Cfg.Level_Reference, 1293); // the first count showing 24.1
    editor.Step(95, -1);
    editor.Step(95, -1);
    EXPECT_EQ(editor.Cfg.Level_Reference, 1287); // the last count showing 23.9
    EXPECT_EQ(tenths(1287), 239);
    EXPECT_TRUE(editor.Changed.empty());
    // 6437 is the upper end and stays.
    editor.Cfg.Level_Reference = 6437;
    editor.Step(95, +1);
    EXPECT_EQ(editor.Cfg.Level_Reference, 6437);
    // A count of 3 gives 0.56 and already shows 0.0, so the step down ends at 0 and not below it.
    editor.Cfg.Level_Reference = 3;
    editor.Step(95, -1);
    EXPECT_EQ(editor.Cfg.Level_Reference, 0);
}

// The mileage is not stored; it is speed times hours. A speed step keeps the mileage and
// recomputes the hours: 25 * 104 is 2600 km, and 2600 / 26 gives 100 h. A mileage step of 100 km
// gives 2700 / 26, which is 103.8 and is cut to 103. The hours step then changes the stored hours
// directly.
TEST(Config_Stepping, ServiceTimeMileageAndSpeedStayConsistent)
{
    Editor editor;
    editor.Cfg.Service_Time_Speed = 25;
    editor.Cfg.Service_Time = 104; // 2600 km
    editor.Step(149, +1);
    EXPECT_EQ(editor.Cfg.Service_Time_Speed, 26);
    EXPECT_EQ(editor.Cfg.Service_Time, 100);
    editor.Step(148, +1); // 2700 km
    EXPECT_EQ(editor.Cfg.Service_Time, 103);
    editor.Step(139, -1);
    EXPECT_EQ(editor.Cfg.Service_Time, 102);
    EXPECT_TRUE(editor.Changed.empty());

    // A speed of 0 from a file never divides.
    editor.Cfg.Service_Time_Speed = 0;
    editor.Cfg.Service_Time = 40;
    EXPECT_TRUE(editor.Step(148, +1).Known);
    EXPECT_EQ(editor.Cfg.Service_Time, 40);
}

// No step of the service trio loses the hours or divides by 0. A speed of 0 (a file's or a controller's) gives a
// mileage of 0, which says nothing of the interval: a speed step keeps the hours and the mileage follows them.
TEST(Config_Stepping, NoStepOfTheServiceTrioLosesTheHours)
{
    struct Case {
        const char* Name;
        int Speed, Hours;
        uint8_t Id;
        int Direction;
        int Speed_After, Hours_After;
    };
    // With a speed of 0 a speed step in either direction lands on 5, and a mileage step changes
    // nothing. In the last row 25 * 104 is 2600 km; one step makes it 2700, and 2700 / 25 gives
    // 108 h.
    const Case cases[] = {
        { "speed up from 0", 0, 100, 149, +1, 5, 100 },
        { "speed down from 0", 0, 100, 149, -1, 5, 100 },
        { "mileage up at speed 0", 0, 100, 148, +1, 0, 100 },
        { "mileage down at speed 0", 0, 100, 148, -1, 0, 100 },
        { "hours up at speed 0", 0, 100, 139, +1, 0, 101 },
        { "hours down at speed 0", 0, 100, 139, -1, 0, 99 },
        // The worked example: 2600 km at 25 km/h, the speed stepped to 26: 100 h.
        { "speed up from 25 at 2600 km", 25, 104, 149, +1, 26, 100 },
        { "speed down to 25 at 2600 km", 26, 100, 149, -1, 25, 104 },
        { "mileage up at 25", 25, 104, 148, +1, 25, 108 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        Editor editor;
        editor.Cfg.Service_Time_Speed = c.Speed;
        editor.Cfg.Service_Time = c.Hours;
        // The id counts as known even in the rows where the step leaves both values alone.
        EXPECT_TRUE(editor.Step(c.Id, c.Direction).Known);
        EXPECT_EQ(editor.Cfg.Service_Time_Speed, c.Speed_After);
        EXPECT_EQ(editor.Cfg.Service_Time, c.Hours_After);
        EXPECT_TRUE(editor.Changed.empty());
    }
}

TEST(Config_Stepping, MovingLimitsOfInfluencesAndBlowOffPeriod)
{
    Editor editor;
    editor.Cfg.Blow_Off_Gas_Period = 1;
    editor.Step(158, +1);
    EXPECT_EQ(editor.Cfg.Blow_Off_Gas_Period, 2);
    // With 6 for both limits the period moves by 6 and does not go below 6: 12 goes up to 18, then
    // three steps down give 12, 6 and again 6.
    editor.Blow_Off = { 6, 6 };
    editor.Cfg.Blow_Off_Gas_Period = 12;
    editor.Step(158, +1);
    EXPECT_EQ(editor.Cfg.Blow_Off_Gas_Period, 18);
    editor.Step(158, -1);
    editor.Step(158, -1);
    editor.Step(158, -1);
    EXPECT_EQ(editor.Cfg.Blow_Off_Gas_Period, 6);

    // These ends come from Limits and not from a fixed table, so they have to be set before the
    // steps. A value on its end stays: -20 going down and 40 going up. Elsewhere the step is 5,
    // from 25 to 30 and from 40 to 35.
    editor.Limits.DiffPress_Min = -20;
    editor.Limits.DiffPress_Max = 30;
    editor.Cfg.Infl_DiffPress_S = -20;
    editor.Step(109, -1);
    EXPECT_EQ(editor.Cfg.Infl_DiffPress_S, -20);
    editor.Cfg.Infl_DiffPress_B = 25;
    editor.Step(110, +1);
    EXPECT_EQ(editor.Cfg.Infl_DiffPress_B, 30);
    editor.Limits.Lambda_Max = 40;
    editor.Cfg.Infl_Lambda = 40;
    editor.Step(115, +1);
    EXPECT_EQ(editor.Cfg.Infl_Lambda, 40);
    editor.Step(115, -1);
    EXPECT_EQ(editor.Cfg.Infl_Lambda, 35);
    EXPECT_EQ(editor.Changed, (Codes { 0xAC, 0x94, 0x99 }));
}

// A track takes its position as the new value, here 700, instead of a direction. An id that is not
// handled returns Known as false and leaves the list as it was.
TEST(Config_Stepping, LevelTracksTakeThePositionAndUnknownIdsDoNothing)
{
    Editor editor;
    // Built by hand because Editor wraps no track call; it works on the same configuration and
    // list as editor.Step below.
    Config_Edit_Context context { editor.Cfg, editor.Changed, 448, editor.Limits, editor.Blow_Off };
    EXPECT_TRUE(Set_3D_CFG_Config_Level_Track(context, 89, 700).Written);
    EXPECT_EQ(editor.Cfg.Level3, 700);
    EXPECT_EQ(editor.Changed, (Codes { 0x56 }));
    EXPECT_FALSE(Set_3D_CFG_Config_Level_Track(context, 92, 700).Known);
    EXPECT_FALSE(editor.Step(1, +1).Known);
    EXPECT_FALSE(editor.Step(133, +1).Known);
    EXPECT_EQ(editor.Changed, (Codes { 0x56 }));
}
