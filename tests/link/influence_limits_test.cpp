#include "link/firmware_version.h"
#include "link/influence_limits.h"
#include "link/wire_conversions.h"
#include <gtest/gtest.h>

TEST(Influence_Limits, SupportCodes)
{
    Configuration_Class cfg;
    cfg.Pressure_1_Bar = 1315;
    cfg.Supp_CollPress = 40;
    cfg.Supp_DiffPress = 100;
    cfg.Supp_TempGas = 40;
    cfg.Supp_Lambda = 1401;
    // The pressure codes: 40 x 0.2046 x 1315 / 100 = 107.6 gives 107 (scale 1.0 of 4.46), 100 x 0.2046 x 1315 x
    // 0.8479 / 100 = 228.1 gives 228 (4.47); both decode back to the support exactly.
    EXPECT_EQ(Influence_Support_Code(cfg, Influence_Group::CollPress_S, 446), 107);
    EXPECT_EQ(Influence_Support_Code(cfg, Influence_Group::DiffPress_B, 447), 228);
    EXPECT_EQ(Influence_Support_Code(cfg, Influence_Group::TempGas_S, 446), 40);
    EXPECT_EQ(Influence_Support_Code(cfg, Influence_Group::Lambda, 446), 700);
}

TEST(Influence_Limits, PowerFactorFromAFile)
{
    Configuration_Class cfg;
    cfg.Supp_Lambda = 100;
    cfg.Infl_Lambda = -400;
    EXPECT_FALSE(CFG_Limit_Infl_Lambda(cfg, 230).has_value()); // 230: no power input
    EXPECT_EQ(cfg.Infl_Lambda, -400);
    const auto limit = CFG_Limit_Infl_Lambda(cfg, 420);
    ASSERT_TRUE(limit.has_value());
    // c = 50: |f| x 32768 / 5000 <= 255 holds from 38 down; -400 steps up to -35.
    EXPECT_EQ(cfg.Infl_Lambda, -35);
    EXPECT_EQ(limit->Min, 0);
    EXPECT_EQ(limit->Max, 50 * 25500 / 32768);
}

TEST(Influence_Limits, CollectorGroupWithAZeroSensorFactor)
{
    Configuration_Class cfg;
    cfg.Pressure_1_Bar = 0; // no pressure code can be made
    cfg.Supp_CollPress = 40;
    cfg.Infl_CollPress_S1 = 45;
    const Influence_Limit limit = CFG_Limit_Infl_CollPress_S(cfg, 446);
    EXPECT_EQ(limit.Min, 0);
    EXPECT_EQ(limit.Max, 0);
    EXPECT_EQ(cfg.Infl_CollPress_S1, 45);
}

TEST(Influence_Limits, CodesOfTheBuilders)
{
    EXPECT_EQ(Influence_Group_Of_Code(0x8A, 446), Influence_Group::CollPress_S);
    EXPECT_EQ(Influence_Group_Of_Code(0x91, 446), Influence_Group::CollPress_B);
    EXPECT_EQ(Influence_Group_Of_Code(0x94, 446), Influence_Group::DiffPress_B);
    EXPECT_EQ(Influence_Group_Of_Code(0x96, 446), Influence_Group::TempGas_S);
    EXPECT_EQ(Influence_Group_Of_Code(0x99, 446), Influence_Group::Lambda);
    EXPECT_FALSE(Influence_Group_Of_Code(0x99, 230).has_value());
    EXPECT_FALSE(Influence_Group_Of_Code(0x95, 446).has_value());
}

// The factors a write would send limited are named with the value held and the value written, and the configuration
// itself keeps what it holds until the write: what the write then sends is what was named.
TEST(Influence_Limits, FactorsLimitedWhenWrittenAreNamedWithoutChangingTheConfiguration)
{
    Configuration_Class cfg;
    cfg.Pressure_1_Bar = 1315;
    cfg.Supp_CollPress = 40;
    cfg.Supp_DiffPress = 100;
    cfg.Supp_TempGas = 40;
    cfg.Infl_CollPress_S0 = 20;
    EXPECT_TRUE(Influence_Factors_Limited_When_Written(cfg, 450).empty());
    cfg.Infl_CollPress_S0 = -400;
    const std::vector<Limited_Influence_Factor> limited = Influence_Factors_Limited_When_Written(cfg, 450);
    ASSERT_EQ(limited.size(), 1u);
    EXPECT_STREQ(limited[0].Key, "Infl_CollPress_S0");
    EXPECT_EQ(limited[0].Code, 0x8A);
    EXPECT_EQ(limited[0].Held, -400);
    EXPECT_EQ(cfg.Infl_CollPress_S0, -400);
    CFG_Limit_Infl_CollPress_S(cfg, 450);
    EXPECT_EQ(limited[0].Written, cfg.Infl_CollPress_S0);
    EXPECT_NE(limited[0].Written, -400);
}
