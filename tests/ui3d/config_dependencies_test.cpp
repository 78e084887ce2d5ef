/*
 * Checks which other settings move when one configuration element is stepped, and which parameter
 * codes are marked as changed. Committer plays the window's part: it steps a value with
 * Step_3D_CFG_Config_Value and, if that changed something, runs Apply_3D_CFG_Dependencies for the
 * same element. Both calls work on the same configuration, code list and limits, so the tests read
 * the outcome from the Committer's fields. The expected code lists also fix the order of marking.
 */
#include "config/configuration.h"
#include "ui3d/config_window/config_dependencies.h"
#include <gtest/gtest.h>

namespace
{

using Codes = std::vector<uint8_t>;
using C = Configuration_Class;

// A configuration stepped by one element, followed by its dependent rule, as the window commits it.
struct Committer {
    Configuration_Class Cfg;
    // Codes marked so far, in order. The list is not emptied between steps, so a test with several
    // steps sees the marks of all of them.
    Codes Changed;
    Influence_Limits_3D Limits;
    Blow_Off_Period_Limits Blow_Off;
    int Firmware = 448;
    bool KR = false;
    // Tells whether the controller has an element. Answering false keeps that element's code out
    // of Changed, though its value may still move.
    std::function<bool(int)> Available = [](int) { return true; };

    // The rule runs only after a step that changed something. A step that is refused or repeats
    // the present choice therefore leaves the dependent settings as they are.
    void Step(uint8_t id, int direction)
    {
        Config_Edit_Context edit { Cfg, Changed, Firmware, Limits, Blow_Off };
        const Config_Edit_Result result = Step_3D_CFG_Config_Value(edit, id, direction);
        Config_Dependency_Context rule { Cfg, Changed, Firmware, Limits, Blow_Off, Available, KR };
        if (result.Changed)
            Apply_3D_CFG_Dependencies(rule, id);
    }
};

} // namespace

TEST(Config_Dependencies, PairBoundsStayApart)
{
    // Member pointers let one loop test different pairs of bounds: one field is stepped, the other
    // is the bound it must not meet.
    struct Case {
        uint8_t Id;
        int Direction;
        int C::*Changed_Field;
        int Changed_Start;
        int C::*Other_Field;
        int Other_Start;
        int Changed_After;
        int Other_After;
        Codes Marked;
    };
    // First row: element 10 steps PG_Pressure from 5 down to 4, where it meets GP_Pressure, so
    // that one is pushed on to 3. The stepped code 0x42 is marked first, then the pushed 0x44.
    // Temperatures move by 5 and engine speeds by 100 in the same way.
    const Case cases[] = {
        { 10, -1, &C::PG_Pressure, 5, &C::GP_Pressure, 4, 4, 3, { 0x42, 0x44 } },
        { 22, +1, &C::GP_Pressure, 4, &C::PG_Pressure, 5, 5, 6, { 0x44, 0x42 } },
        { 24, +1, &C::GP_TempVap, 40, &C::PG_Temper, 45, 45, 50, { 0x9C, 0x41 } },
        { 9, -1, &C::PG_Temper, 50, &C::GP_TempVap, 45, 45, 40, { 0x41, 0x9C } },
        { 29, -1, &C::GP_RPM_Petrol, 3100, &C::GP_RPM_Gas, 3000, 3000, 2900, { 0x82, 0x83 } },
        { 30, +1, &C::GP_RPM_Gas, 3000, &C::GP_RPM_Petrol, 3100, 3100, 3200, { 0x83, 0x82 } },
        { 65, +1, &C::SaveMap_RPM_From, 2000, &C::SaveMap_RPM_To, 2100, 2100, 2200, { 0x84, 0x85 } },
        { 66, -1, &C::SaveMap_RPM_To, 2100, &C::SaveMap_RPM_From, 2000, 2000, 1900, { 0x85, 0x84 } },
        { 156, +1, &C::Blow_Off_Press_Low, 20, &C::Blow_Off_Press_High, 21, 21, 22, { 0xAB, 0xAA } },
        { 155, -1, &C::Blow_Off_Press_High, 21, &C::Blow_Off_Press_Low, 20, 20, 19, { 0xAA, 0xAB } },
        // Not yet met: the other bound stays.
        { 24, +1, &C::GP_TempVap, 30, &C::PG_Temper, 45, 35, 45, { 0x9C } },
        // The other bound is at its limit: the changed one stops a step short.
        { 24, +1, &C::GP_TempVap, 105, &C::PG_Temper, 110, 105, 110, { 0x9C } },
        { 22, +1, &C::GP_Pressure, 15, &C::PG_Pressure, 16, 15, 16, {} },
        { 30, +1, &C::GP_RPM_Gas, 6000, &C::GP_RPM_Petrol, 6100, 6000, 6100, {} },
    };
    for (const Case& c : cases) {
        // A new Committer for each row keeps marks and limits of one case out of the next.
        Committer committer;
        committer.Cfg.*(c.Changed_Field) = c.Changed_Start;
        committer.Cfg.*(c.Other_Field) = c.Other_Start;
        committer.Step(c.Id, c.Direction);
        EXPECT_EQ(committer.Cfg.*(c.Changed_Field), c.Changed_After) << int(c.Id) << " from " << c.Changed_Start;
        EXPECT_EQ(committer.Cfg.*(c.Other_Field), c.Other_After) << int(c.Id) << " from " << c.Changed_Start;
        EXPECT_EQ(committer.Changed, c.Marked) << int(c.Id) << " from " << c.Changed_Start;
    }
}

TEST(Config_Dependencies, TemperatureRulesOnTheReducedModel)
{
    Committer committer;
    committer.KR = true;
    // Element 161 is reported as lacking, yet PG_Preheating_Temp below must still move.
    committer.Available = [](int id) { return id != 161; };
    committer.Cfg.GP_TempVap = 40;
    committer.Cfg.PG_Temper = 45;
    // GP_TempVap goes from 40 to 45 and meets PG_Temper, which is pushed to 50; with KR set,
    // PG_Preheating_Temp has to end at 50 too.
    committer.Step(24, +1);
    EXPECT_EQ(committer.Cfg.PG_Temper, 50);
    EXPECT_EQ(committer.Cfg.PG_Preheating_Temp, 50);

    // An element the controller lacks still moves but is not marked.
    Committer without;
    without.Available = [](int id) { return id != 22; };
    without.Cfg.PG_Pressure = 5;
    without.Cfg.GP_Pressure = 4;
    without.Step(10, -1);
    EXPECT_EQ(without.Cfg.GP_Pressure, 3);
    EXPECT_EQ(without.Changed, (Codes { 0x42 }));
}

TEST(Config_Dependencies, InjectionKindsSwitchOffTheirOptions)
{
    Committer mono;
    // All six options start switched on, so each one found off afterwards was cleared by the rule.
    mono.Cfg.Petrol_Pass_ON = mono.Cfg.Petrol_Filter_ON = mono.Cfg.MAZDA_ON_Inject = true;
    mono.Cfg.Save_Map = mono.Cfg.Auto_Corr_MAP = mono.Cfg.LANOS_ON_Inject = true;
    mono.Step(53, +1);
    EXPECT_TRUE(mono.Cfg.MonoInject);
    EXPECT_FALSE(mono.Cfg.Petrol_Pass_ON || mono.Cfg.Petrol_Filter_ON || mono.Cfg.MAZDA_ON_Inject || mono.Cfg.Save_Map
        || mono.Cfg.Auto_Corr_MAP || mono.Cfg.LANOS_ON_Inject);
    // Seven switches change but four codes are listed, each once.
    EXPECT_EQ(mono.Changed, (Codes { 0x52, 0x5C, 0x9F, 0x54 }));

    Committer none;
    none.Cfg.MonoInject = true;
    // The direction does not matter for this choice: a step of -1 selects it just as +1 would
    // select its neighbours.
    none.Step(52, -1);
    EXPECT_TRUE(none.Cfg.NoSequentInject);
    EXPECT_TRUE(none.Cfg.Petrol_Pass_ON);

    Committer sequent;
    sequent.Cfg.NoSequentInject = true;
    sequent.Cfg.Petrol_Pass_ON = true;
    // Going back to sequential injection turns Petrol_Pass_ON off and Petrol_Filter_ON on, the
    // reverse of what a plain clearing of options would give.
    sequent.Step(51, +1);
    EXPECT_FALSE(sequent.Cfg.Petrol_Pass_ON);
    EXPECT_TRUE(sequent.Cfg.Petrol_Filter_ON);
    EXPECT_EQ(sequent.Changed, (Codes { 0x52, 0x5C, 0x9F }));

    // Already sequential: no change, so the options the fitter set stay.
    Committer unchanged;
    unchanged.Cfg.Petrol_Pass_ON = true;
    unchanged.Step(51, +1);
    EXPECT_TRUE(unchanged.Cfg.Petrol_Pass_ON);
    EXPECT_TRUE(unchanged.Changed.empty());
}

TEST(Config_Dependencies, SwitchesThatExcludeEachOther)
{
    Committer committer;
    committer.Cfg.MAZDA_ON_Inject = true;
    committer.Step(159, +1);
    EXPECT_TRUE(committer.Cfg.LANOS_ON_Inject);
    EXPECT_FALSE(committer.Cfg.MAZDA_ON_Inject);
    committer.Step(58, +1);
    EXPECT_FALSE(committer.Cfg.LANOS_ON_Inject);
    // Two steps have switched the pair back and forth, but a code already in the list is not added
    // again.
    EXPECT_EQ(committer.Changed, (Codes { 0x54, 0x9F }));

    // Element 8 works the other way round from the field: +1 leaves the automatic filter off and
    // -1 turns it on.
    committer.Cfg.RPM_AutoFilter = false;
    committer.Step(8, +1);
    EXPECT_FALSE(committer.Cfg.RPM_AutoFilter);
    committer.Step(8, -1);
    EXPECT_TRUE(committer.Cfg.RPM_AutoFilter);

    committer.Step(62, +1);
    EXPECT_TRUE(committer.Cfg.Save_Map);
}

TEST(Config_Dependencies, GasKindSetsTheTemperatureInfluences)
{
    Committer committer;
    committer.Cfg.LPG_on = false;
    committer.Step(104, +1);
    EXPECT_TRUE(committer.Cfg.LPG_on);
    EXPECT_EQ(committer.Cfg.Infl_TempGas_S, 10);
    EXPECT_EQ(committer.Cfg.Infl_TempGas_B, 5);
    // The kind's own code comes first, followed by those of the two influences it sets.
    EXPECT_EQ(committer.Changed, (Codes { 0x5C, 0x96, 0x97 }));
    committer.Step(105, +1);
    EXPECT_EQ(committer.Cfg.Infl_TempGas_S, 20);
    EXPECT_EQ(committer.Cfg.Infl_TempGas_B, 20);
}

TEST(Config_Dependencies, BlowOffPeriodFollowsCylindersAndPulse)
{
    struct Case {
        int Cylinders, Pulse, Period;
        int Step, Minimum, Period_After;
    };
    // The second row has the same minimum of 24, but its period of 30 is already above it and
    // stays. For 4 cylinders and pulse 80 the same sum fits: 8 + 8 = 16, already a multiple of 4,
    // so the period is lifted from 10 to 16. With no cylinders, step and minimum both fall back to
    // 1.
    const Case cases[] = {
        { 6, 100, 20, 6, 24, 24 }, // 10 + 12 = 22, raised to the next multiple
        { 6, 100, 30, 6, 24, 30 },
        { 4, 80, 10, 4, 16, 16 },
        { 0, 100, 3, 1, 1, 3 },
    };
    for (const Case& c : cases) {
        Configuration_Class cfg;
        cfg.Inject_Num = c.Cylinders;
        cfg.Blow_Off_Gas_Pulse = c.Pulse;
        cfg.Blow_Off_Gas_Period = c.Period;
        // Starts at 9, a value no row expects, so a limit left unwritten shows up.
        Blow_Off_Period_Limits limits { 9, 9 };
        Limit_3D_BO_Gas_Period(cfg, limits);
        EXPECT_EQ(limits.Step, c.Step) << c.Cylinders;
        EXPECT_EQ(limits.Minimum, c.Minimum) << c.Cylinders;
        EXPECT_EQ(cfg.Blow_Off_Gas_Period, c.Period_After) << c.Cylinders;
    }

    // A pulse step moves the minimum, then the period steps by the cylinder count.
    Committer committer;
    committer.Cfg.Inject_Num = 6;
    committer.Cfg.Blow_Off_Gas_Pulse = 98;
    committer.Cfg.Blow_Off_Gas_Period = 20;
    committer.Step(157, +1);
    EXPECT_EQ(committer.Cfg.Blow_Off_Gas_Period, 24);
    committer.Step(158, +1);
    EXPECT_EQ(committer.Cfg.Blow_Off_Gas_Period, 30);
    // From 30 the first step down reaches 24; the second is held there by the minimum.
    committer.Step(158, -1);
    committer.Step(158, -1);
    EXPECT_EQ(committer.Cfg.Blow_Off_Gas_Period, 24);
    // Pulse and period steps together leave a single code in the list.
    EXPECT_EQ(committer.Changed, (Codes { 0xAC }));
}

TEST(Config_Dependencies, SupportChangesHoldTheInfluences)
{
    Committer committer;
    // The influences start near both ends of their range, so that the limits belonging to the new
    // support value can take hold.
    committer.Cfg.Supp_DiffPress = 40;
    committer.Cfg.Infl_DiffPress_S = 95;
    committer.Cfg.Infl_DiffPress_B = -95;
    committer.Step(111, -1);
    Influence_Limits_3D expected;
    // A copy taken after the step: it carries the new support value, and the direct call below
    // cannot alter the configuration under test.
    Configuration_Class reference = committer.Cfg;
    EXPECT_EQ(committer.Cfg.Infl_DiffPress_S, expected.Limit_DiffPress_Influence(reference, 95, 448));
    EXPECT_EQ(committer.Limits.DiffPress_Max, expected.DiffPress_Max);
    EXPECT_EQ(committer.Changed, (Codes { 0x92, 0x93, 0x94 }));

    committer.Cfg.Inject_Start = 1200;
    // Uses the same Committer, so the earlier three codes are still listed and only the last one
    // is compared.
    committer.Step(38, +1);
    EXPECT_EQ(committer.Cfg.Inject_Start_2, 1300);
    EXPECT_EQ(committer.Changed.back(), 0x9D);
}
