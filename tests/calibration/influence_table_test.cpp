/*
 * Checks the rules that keep influence factors and speed limits within what the controller can
 * take, and the buttons that fill or clear them. The limit functions do two things in one call:
 * they return the permitted range and lower the factor in place, so a test must set the factor
 * again before each new check. The buttons write either to the configuration or to the RPM grid,
 * depending on the context, and their result tells the caller which of the two changed. Many
 * checks therefore also look at a value that must have stayed as it was.
 */
#include "calibration/influence_table.h"
#include "calibration/rpm_grid.h"
#include "link/wire_conversions.h"

#include <gtest/gtest.h>

TEST(Influence_Table, PressureRuleLowersByFiveAndSetsTheRange)
{
    struct Case {
        int Code;
        int Factor;
        bool Negative;
        int Want_Factor;
        int Want_Min;
        int Want_Max;
    };
    // The scaled factor, factor x 32768 / (code x 100), must not exceed 255. For code 100 the
    // range ends at 255 x 10000 / 32768 = 77.8, cut to 77, but the factor moves in steps of five
    // and so stops at 75. For code 40 the same sum gives 31.1, so the end is 31 and the factor 30.
    const Case cases[] = {
        { 100, 80, false, 75, 0, 77 }, // 80 x 32768 / 10000 = 262 > 255; 75 gives 245.76
        { 100, -80, true, -75, -77, 77 }, { 100, -80, false, 0, 0, 77 }, // older firmware: no negative factor
        { 1000, 100, false, 95, 0, 95 }, // fits the support, not the 7-bit factor: capped
        { 1000, -100, true, -95, -95, 95 }, { 40, 50, false, 30, 0, 31 }, // 35 x 32768 / 4000 = 286.7; 30 gives 245.76
        { 0, 50, true, 0, 0, 0 }, // no code: no influence
    };
    for (const Case& c : cases) {
        // The function changes the factor it is given, so it works on a copy and the row keeps its
        // starting value for the failure message.
        int factor = c.Factor;
        const Influence_Limit limit = Limit_Basic_Pressure_Factor(factor, c.Code, c.Negative);
        EXPECT_EQ(factor, c.Want_Factor) << c.Code << " " << c.Factor;
        EXPECT_EQ(limit.Min, c.Want_Min) << c.Code << " " << c.Factor;
        EXPECT_EQ(limit.Max, c.Want_Max) << c.Code << " " << c.Factor;
    }
}

TEST(Influence_Table, ConfigurationRulesUseTheSupportCodeAndTheFirmware)
{
    Configuration_Class cfg;
    cfg.Pressure_1_Bar = 1000;
    cfg.Sup_Coll_Press = 10;
    cfg.Inf_Coll_Press = -60;
    cfg.Inf_Coll_Press_Big = 60;
    const int code = Basic_Support_Code(cfg, 10, 201);
    EXPECT_EQ(code, 204); // 10 x 10 x 0.2046 x 1000 / 100 = 204.6; 204 decodes to 100, / 10 = 10
    // 2.01 keeps the smaller-support factor at 0 or above; 2.02 allows it negative.
    Influence_Limit limit = CFG_Limit_Inf_Coll_Press(cfg, 201);
    EXPECT_EQ(limit.Min, 0);
    EXPECT_EQ(cfg.Inf_Coll_Press, 0);
    // The call above has already raised the factor to 0. Without setting it again the check for
    // 2.02 would start from 0 and prove nothing.
    cfg.Inf_Coll_Press = -60;
    limit = CFG_Limit_Inf_Coll_Press(cfg, 202);
    EXPECT_EQ(limit.Min, -limit.Max);
    EXPECT_LE(limit.Max, Basic_Influence_Factor_Max);
    // With negative values allowed the factor is brought closer to zero but keeps its sign.
    EXPECT_LT(cfg.Inf_Coll_Press, 0);
    // Not a plain minimum version: 170 allows negative values, 200 and 201 do not, and 202 does
    // again.
    EXPECT_TRUE(Negative_Coll_Press_Allowed(170));
    EXPECT_FALSE(Negative_Coll_Press_Allowed(200));
    limit = CFG_Limit_Inf_Coll_Press_Big(cfg, 202);
    // The factor for the larger support stays at 0 or above even for 202, where the other one may
    // be negative.
    EXPECT_EQ(limit.Min, 0);
    EXPECT_LE(cfg.Inf_Coll_Press_Big, limit.Max);
    // A zero support: the factor has no room.
    cfg.Sup_Diff_Press = 0;
    cfg.Inf_Diff_Press = 30;
    EXPECT_EQ(CFG_Limit_Inf_Diff_Press(cfg, 450).Max, 0);
    EXPECT_EQ(cfg.Inf_Diff_Press, 0);
}

TEST(Influence_Table, TemperatureRule)
{
    Configuration_Class cfg;
    cfg.Sup_Temp_Gas = 10;
    cfg.Inf_Temp_Gas = 65;
    EXPECT_EQ(CFG_Limit_Inf_Temp_Gas(cfg).Max, 62);
    // 65 is above the limit of 62, and one step of five brings it to 60. The stored factor can
    // thus lie below the end of the range.
    EXPECT_EQ(cfg.Inf_Temp_Gas, 60);
    cfg.Sup_Temp_Gas = 150;
    cfg.Inf_Temp_Gas = 100;
    EXPECT_EQ(CFG_Limit_Inf_Temp_Gas(cfg).Max, Basic_Influence_Factor_Max);
    // With a support of 150 the general maximum sets the limit, so 100 drops one step to 95.
    EXPECT_EQ(cfg.Inf_Temp_Gas, 95);
    cfg.Sup_Temp_Gas = 0;
    EXPECT_EQ(CFG_Limit_Inf_Temp_Gas(cfg).Max, 0);
    EXPECT_EQ(cfg.Inf_Temp_Gas, 0);
}

TEST(Influence_Table, ClearAndDefaultActByOptionsEntry)
{
    // Both entries must act on the same factors, so the same checks run for each with fresh
    // objects.
    for (int entry : { Options_Entry_Basic_Influence, Options_Entry_Influence_2 }) {
        Configuration_Class cfg;
        RPM_Grid_Class grid;
        grid.Set_Cell(0, 0, 150);
        cfg.LPG_on = true;
        // A marker value: these two entries must leave the collector factors alone, both on
        // default and on clear. The grid cell of 150 above serves the same purpose.
        cfg.Infl_CollPress_S0 = 40;
        Influence_Button_Context context;
        context.Options_Entry = entry;
        Influence_Button_Result result = Button_CFG_Infl_Default(cfg, grid, context);
        EXPECT_EQ(cfg.Infl_TempGas_S, 10);
        EXPECT_EQ(cfg.Infl_TempGas_B, 5);
        EXPECT_EQ(cfg.Infl_Lambda, 0);
        EXPECT_EQ(cfg.Inf_Diff_Press, 30);
        EXPECT_EQ(cfg.Infl_DiffPress_S, 50);
        EXPECT_EQ(cfg.Infl_CollPress_S0, 40); // not this entry's
        EXPECT_FALSE(result.Grid_Changed);
        EXPECT_FALSE(result.Codes.empty());

        // The fuel selects the set of defaults: the gas temperature factors go from 10 and 5 for
        // LPG to 20 and 20.
        cfg.LPG_on = false;
        context.Power_Input = true;
        Button_CFG_Infl_Default(cfg, grid, context);
        EXPECT_EQ(cfg.Infl_TempGas_S, 20); // CNG
        EXPECT_EQ(cfg.Infl_TempGas_B, 20);
        EXPECT_EQ(cfg.Infl_Lambda, 50);

        result = Button_CFG_Infl_Clear(cfg, grid, context);
        EXPECT_EQ(cfg.Inf_Coll_Press_Big, 0);
        EXPECT_EQ(cfg.Infl_TempGas_S, 0);
        EXPECT_EQ(cfg.Infl_Lambda, 0);
        EXPECT_EQ(cfg.Infl_CollPress_S0, 40);
        EXPECT_EQ(grid.Cell(0, 0), 150);
    }

    // Entry 14 without the grid: the eight collector factors.
    Configuration_Class cfg;
    RPM_Grid_Class grid;
    Influence_Button_Context context;
    context.Options_Entry = Options_Entry_Collector_Pressure;
    cfg.LPG_on = true;
    Button_CFG_Infl_Default(cfg, grid, context);
    EXPECT_EQ(cfg.Infl_CollPress_S0, 20);
    EXPECT_EQ(cfg.Infl_CollPress_B3, 20);
    Influence_Button_Result result = Button_CFG_Infl_Clear(cfg, grid, context);
    EXPECT_EQ(cfg.Infl_CollPress_B1, 0);
    // One code for each of the eight factors that were written.
    EXPECT_EQ(result.Codes.size(), 8u);
    cfg.LPG_on = false;
    // The clear above left zeros, and the CNG default is 0 as well. Filling in 35 first makes sure
    // that the button really writes.
    CFG_Set_All_Infl_CollPress(cfg, 35);
    Button_CFG_Infl_Default(cfg, grid, context);
    EXPECT_EQ(cfg.Infl_CollPress_S2, 0); // CNG

    // With the grid in use the grid takes the buttons.
    context.Grid_In_Use = true;
    // Set to 35 again to show that a clear aimed at the grid does not touch the factors.
    CFG_Set_All_Infl_CollPress(cfg, 35);
    grid.RPM_Grid_Resize(5, 6);
    grid.Set_Cell(1, 1, 150);
    result = Button_CFG_Infl_Clear(cfg, grid, context);
    EXPECT_TRUE(result.Grid_Changed);
    EXPECT_TRUE(result.Codes.empty());
    // A cleared cell holds 100, not 0, unlike a cleared factor.
    EXPECT_EQ(grid.Cell(1, 1), 100);
    EXPECT_EQ(cfg.Infl_CollPress_S2, 35);
    context.Small_Grid = true;
    Button_CFG_Infl_Default(cfg, grid, context);
    EXPECT_EQ(grid.Cols(), 8);
    EXPECT_EQ(grid.Rows(), 12);

    // The mini window's grid setting: the grid as well, whatever the entry.
    context = {};
    context.MiniCFG_Grid_Shown = true;
    grid.Set_Cell(0, 0, 150);
    result = Button_CFG_Infl_Clear(cfg, grid, context);
    EXPECT_TRUE(result.Grid_Changed);
    EXPECT_EQ(grid.Cell(0, 0), 100);
}

TEST(Influence_Table, SetAllTakesTheServiceValueWithin95)
{
    Configuration_Class cfg;
    Button_CFG_Infl_CollPress_Set(cfg, -45);
    EXPECT_EQ(cfg.Infl_CollPress_S0, -45);
    EXPECT_EQ(cfg.Infl_CollPress_B3, -45);
    // Values outside the range are clamped, not refused: 300 becomes 95.
    Button_CFG_Infl_CollPress_Set(cfg, 300);
    EXPECT_EQ(cfg.Infl_CollPress_S1, 95);
}

TEST(Influence_Table, RPMRangesStayStrictlyIncreasing)
{
    Configuration_Class cfg;
    cfg.RPM_CollPress_1 = 1100;
    cfg.RPM_CollPress_2 = 1200;
    cfg.RPM_CollPress_3 = 1300;
    // The value just set stays and its neighbours give way by 100, only where the order would
    // break. 1200 meets the second limit of 1200, which moves to 1300 and in turn pushes the third
    // from 1300 to 1400.
    CFG_RPM_CollPress_Set(cfg, 1, 1200);
    EXPECT_EQ(cfg.RPM_CollPress_2, 1300);
    EXPECT_EQ(cfg.RPM_CollPress_3, 1400);
    CFG_RPM_CollPress_Set(cfg, 3, 1300);
    EXPECT_EQ(cfg.RPM_CollPress_2, 1200);
    EXPECT_EQ(cfg.RPM_CollPress_1, 1100);
    // Each step starts from the limits the last one left, here 1100, 1200 and 1300. The first is
    // pushed down to 1000, while the third already lies above 1100 and stays.
    CFG_RPM_CollPress_Set(cfg, 2, 1100);
    EXPECT_EQ(cfg.RPM_CollPress_1, 1000);
    EXPECT_EQ(cfg.RPM_CollPress_3, 1300);
    // The clamp leaves room for the two limits above, 7900 and 8000. In the same way 900 for the
    // third leaves room for 800 and 700 below.
    CFG_RPM_CollPress_Set(cfg, 1, 9000); // clamped to 7800
    EXPECT_EQ(cfg.RPM_CollPress_1, 7800);
    EXPECT_EQ(cfg.RPM_CollPress_2, 7900);
    EXPECT_EQ(cfg.RPM_CollPress_3, 8000);
    CFG_RPM_CollPress_Set(cfg, 3, 0); // clamped to 900
    EXPECT_EQ(cfg.RPM_CollPress_3, 900);
    EXPECT_EQ(cfg.RPM_CollPress_2, 800);
    EXPECT_EQ(cfg.RPM_CollPress_1, 700);
}
