/*
 * Holds the default values, range corrections, option lists and car-file keys of the configuration
 * to fixed expectations for ViretoGAS, Sorvik and Zendar. One table of ViretoGAS defaults is the
 * common base, and the default tests for the other two programs state just their differences from
 * it. Numbers and flags are reached by name through the member descriptors, so these tests
 * exercise that lookup as well. The range tests start from a fully defaulted configuration, spoil
 * one or a few members, and look at both the reported result and the value left behind.
 */
#include "config/config_members.h"
#include "config/configuration.h"
#include "config/injector_types.h"
#include "config/option_lists.h"
#include "config/program_profile.h"
#include <QMap>
#include <gtest/gtest.h>
#include <optional>

namespace
{

using Expected = std::vector<std::pair<const char*, int>>;

// The defaults as the fitter knows them, field by field.
const Expected Vireto_Defaults = {
    { "PG_Temper", 30 },
    { "PG_Pressure", 6 },
    { "PG_RPM", 600 },
    { "PG_Time", 20 },
    { "PG_Delay", 5 },
    { "PG_Preheating", 1 },
    { "GP_Buzzer", 1 },
    { "GP_Pressure", 5 },
    { "GP_Time", 10 },
    { "Inf_Diff_Press", 30 },
    { "Sup_Diff_Press", 10 },
    { "Inf_Coll_Press_Big", 20 },
    { "Inf_Coll_Press", 20 },
    { "Sup_Coll_Press", 4 },
    { "Inf_Temp_Gas", 10 },
    { "Sup_Temp_Gas", 40 },
    { "Inf_Lambda", 0 },
    { "Sup_Lambda", 250 },
    { "Check_Sensors", 1 },
    { "Sensor_OFF", 0 },
    { "Save_Map", 1 },
    { "Period_Save_Map", 100 },
    { "SaveMap_TempVap", 50 },
    { "Polarity_Pulse", 0 },
    { "MonoInject", 0 },
    { "NoSequentInject", 0 },
    { "Inject_Range", 32 },
    { "Pressure_1_Bar", 1315 },
    { "Inject_Accelerator", 10 },
    { "Inject_Start", 0 },
    { "Inject_Duty", 0 },
    { "Inject_Period", 0 },
    { "RPM_Sensitiv", 250 },
    { "RPM_Filter", 10 },
    { "RPM_AutoFilter", 1 },
    { "GP_RPM_Temp", 0 },
    { "GP_RPM_Petrol", 5000 },
    { "GP_RPM_Gas", 4500 },
    { "SaveMap_RPM_From", 1500 },
    { "SaveMap_RPM_To", 3500 },
    { "RPM_CollPress_1", 800 },
    { "RPM_CollPress_2", 1200 },
    { "RPM_CollPress_3", 3000 },
    { "Supp_CollPress", 40 },
    { "Infl_CollPress_B0", 20 },
    { "Infl_CollPress_B1", 20 },
    { "Infl_CollPress_B2", 20 },
    { "Infl_CollPress_B3", 20 },
    { "Infl_CollPress_S0", 20 },
    { "Infl_CollPress_S1", 20 },
    { "Infl_CollPress_S2", 20 },
    { "Infl_CollPress_S3", 20 },
    { "Supp_DiffPress", 100 },
    { "Infl_DiffPress_B", 30 },
    { "Infl_DiffPress_S", 50 },
    { "Supp_TempGas", 40 },
    { "Infl_TempGas_B", 5 },
    { "Infl_TempGas_S", 10 },
    { "Supp_Lambda", 250 },
    { "Infl_Lambda", 0 },
    { "LPG_on", 1 },
    { "Petrol_Filter", 1200 },
    { "Petrol_Filter_ON", 1 },
    { "Petrol_Pass_ON", 0 },
    { "Petrol_Filter_Factor", 50 },
    { "PG_Preheating_ms", 10 },
    { "PG_Preheating_Temp", 5 },
    { "GP_TempVap", 20 },
    { "Inject_Auto", 1 },
    { "Inject_AutoTempGas", 30 },
    { "Auto_Corr_MAP", 0 },
    { "GP_Link", 0 },
    { "RPM_Virtual", 0 },
    { "Inject_PMC", 0 },
    { "Inject_SC", 0 },
    { "Inject_Corr", 0 },
    { "Inject_Corr_Count", 5 },
    { "Inject_Corr_Factor", 100 },
    { "PG_Petrol_Valve", 0 },
    { "PG_GAS_Accident", 1 },
    { "GAS_Accident_Count", 0 },
    { "MAZDA_ON_Inject", 0 },
    { "MAZDA_Factor_Inject", 100 },
    { "LANOS_ON_Inject", 0 },
    { "GP_Pressure_High_ON", 1 },
    { "GP_Pressure_High", 30 },
    { "GP_RPM_Petrol_Idle_ON", 0 },
    { "GP_RPM_Petrol_Idle", 1100 },
    { "GP_Cut_Off_Mode_Time_ON", 0 },
    { "GP_Cut_Off_Mode_Time", 20 },
    { "PG_GAS_Hot_Engine", 0 },
    { "Enrichment_Petrol_ON", 0 },
    { "Enrichment_Petrol_RPM", 3000 },
    { "Enrichment_Petrol_mls", 150 },
    { "Service_Time_Speed", 20 },
    { "Service_Time_Block", 0 },
    { "PG_Yellow_Wire", 1 },
    { "PG_YW_Delay", 100 },
    { "PG_YW_Impulse", 100 },
    { "Blow_Off_Mode_ON", 0 },
    { "Blow_Off_Valve_ON", 0 },
    { "Blow_Off_Full_Group_ON", 0 },
    { "Blow_Off_Press_High", 35 },
    { "Blow_Off_Press_Low", 20 },
    { "Blow_Off_Gas_Pulse", 100 },
    { "Blow_Off_Gas_Period", 120 },
    // start-up defaults of the option fields
    { "Inject_Num", 6 },
    { "Liambda_Sensor", 1 },
    { "Lambda_Scale", 5 },
    { "Level_Sensitiv", 64 },
    { "Level_Low", 1 },
    { "Level_Reference", 1288 },
    { "Level_Invert", 0 },
    { "Level_90", 0 },
    { "Level1", 100 },
    { "Level5", 100 },
};

// Takes the table by value, so the shared base stays as it is, and overwrites entries whose key
// text matches. QLatin1String compares the characters, where the bare const char* values would
// compare addresses. A key that the base does not hold is passed over silently, so a change must
// name a key already listed there.
Expected With_Changes(Expected base, const Expected& changes)
{
    for (const auto& [key, value] : changes)
        for (auto& entry : base)
            if (QLatin1String(entry.first) == QLatin1String(key))
                entry.second = value;
    return base;
}

// Members that no default routine sets keep what they held.
void Fill_Untouched(Configuration_Class& cfg)
{
    // The two service values differ from each other, so that a swap between them would show in
    // Expect_Untouched as well as a reset.
    cfg.Service_Time = 77;
    cfg.Service_Time_Cnt = 66;
    cfg.Level_DIN1 = true;
    cfg.Car_Model = QStringLiteral("Lada");
    cfg.Car_ID = 1234;
}

// Valid only for a configuration that went through Fill_Untouched before its defaults were set.
// The values in the two helpers belong together and must change together.
void Expect_Untouched(const Configuration_Class& cfg)
{
    EXPECT_EQ(cfg.Service_Time, 77);
    EXPECT_EQ(cfg.Service_Time_Cnt, 66);
    EXPECT_TRUE(cfg.Level_DIN1);
    EXPECT_EQ(cfg.Car_Model, QStringLiteral("Lada"));
    EXPECT_EQ(cfg.Car_ID, 1234);
}

// Compares through Member_Int, which gives flags as 0 or 1, so one table serves numbers and
// switches alike. ASSERT_NE needs a function returning void and leaves just this helper: after an
// unknown key the remaining entries are not compared, while the calling test runs on, already
// marked as failed.
void Expect_Values(const Configuration_Class& cfg, const Expected& expected)
{
    for (const auto& [key, value] : expected) {
        const Member_Descriptor* d = Find_Member(QString::fromLatin1(key));
        ASSERT_NE(d, nullptr) << key;
        EXPECT_EQ(Member_Int(cfg, *d), value) << key;
    }
}

// Gives the tests a complete configuration: the untouched members are marked first, so that either
// default routine would be caught changing them, then the sensor defaults and the general defaults
// follow.
Configuration_Class Created(Program_Variant variant, std::optional<Default_Conditions> given = {})
{
    Configuration_Class cfg;
    Fill_Untouched(cfg);
    CFG_Set_Sensor_Defaults(cfg, variant);
    Default_Conditions conditions = given.value_or(Default_Conditions(variant));
    // The variant argument wins over the one inside the given conditions, so both default routines
    // work for the same program.
    conditions.Variant = variant;
    CFG_Set_Defaults(cfg, conditions);
    return cfg;
}

// The callers pass 205, which lies above 204 and so brings PG_Delay into the check too. The other
// conditions stay as the constructor sets them.
Range_Check_Conditions At_Firmware(int version)
{
    Range_Check_Conditions conditions(Program_Variant::ViretoGAS);
    conditions.Firmware_Version = version;
    return conditions;
}

Default_Conditions For(Program_Variant variant)
{
    return Default_Conditions(variant);
}

} // namespace

// The table holds ints alone, so the text members are compared one by one after it. Created does
// not set these five texts itself, so they must come from the configuration or its default
// routines.
TEST(Configuration_Defaults, ViretoGAS)
{
    const Configuration_Class cfg = Created(Program_Variant::ViretoGAS);
    Expect_Values(cfg, Vireto_Defaults);
    Expect_Untouched(cfg);
    EXPECT_EQ(cfg.RPM_Source, QStringLiteral("1:5"));
    EXPECT_EQ(cfg.Inject_Type, QStringLiteral("VALTEK 3 Om"));
    EXPECT_EQ(cfg.Liambda_Type, QStringLiteral("0 - 1 V"));
    EXPECT_EQ(cfg.Level_Type, QStringLiteral("RESERVE"));
    EXPECT_EQ(cfg.Program_Name, QStringLiteral("Dunmar"));
}

TEST(Configuration_Defaults, Sorvik)
{
    Configuration_Class cfg;
    // The name and the gas counter get values of their own before the defaults run; otherwise a
    // reset could not be told from a value left alone.
    cfg.Program_Name = QStringLiteral("Halvex 4");
    cfg.Work_Gas = 90;
    Fill_Untouched(cfg);
    // With the sensor defaults taken for ViretoGAS, the shared table can serve as the base, and
    // just two entries differ: 900 instead of 1100 for the petrol idle RPM, and 25 instead of 20
    // for the service speed.
    CFG_Set_Sensor_Defaults(cfg, Program_Variant::ViretoGAS);
    CFG_Set_Defaults(cfg, For(Program_Variant::Sorvik));
    Expect_Values(cfg, With_Changes(Vireto_Defaults, { { "GP_RPM_Petrol_Idle", 900 }, { "Service_Time_Speed", 25 } }));
    Expect_Untouched(cfg);
    // Sorvik's defaults leave the identity alone.
    EXPECT_EQ(cfg.Program_Name, QStringLiteral("Halvex 4"));
    EXPECT_EQ(cfg.Work_Gas, 90);
}

// The fuel choice is an input to Zendar's defaults, so LPG_on is set before they run. With LPG the
// result is the ViretoGAS table unchanged, and a CNG_Variator that was on is switched off.
TEST(Configuration_Defaults, ZendarWithLPG)
{
    Configuration_Class cfg;
    cfg.LPG_on = true;
    cfg.CNG_Variator = true;
    Fill_Untouched(cfg);
    CFG_Set_Sensor_Defaults(cfg, Program_Variant::ViretoGAS);
    CFG_Set_Defaults(cfg, For(Program_Variant::Zendar));
    Expect_Values(cfg, Vireto_Defaults);
    EXPECT_FALSE(cfg.CNG_Variator);
    Expect_Untouched(cfg);
}

// LPG_on stays off through the defaults, while MonoInject goes back to 0 as the unchanged table
// entry demands. For this combination the eight collector pressure influences become 0 instead of
// 20, and both gas temperature influences become 20 instead of 5 and 10.
TEST(Configuration_Defaults, ZendarWithCNGAndMonoInjection)
{
    Configuration_Class cfg;
    cfg.LPG_on = false;
    cfg.MonoInject = true;
    CFG_Set_Sensor_Defaults(cfg, Program_Variant::ViretoGAS);
    CFG_Set_Defaults(cfg, For(Program_Variant::Zendar));
    Expect_Values(cfg,
        With_Changes(Vireto_Defaults,
            { { "LPG_on", 0 }, { "Infl_CollPress_B0", 0 }, { "Infl_CollPress_B1", 0 }, { "Infl_CollPress_B2", 0 },
                { "Infl_CollPress_B3", 0 }, { "Infl_CollPress_S0", 0 }, { "Infl_CollPress_S1", 0 },
                { "Infl_CollPress_S2", 0 }, { "Infl_CollPress_S3", 0 }, { "Infl_TempGas_B", 20 },
                { "Infl_TempGas_S", 20 } }));
}

// The packed period defaults to 242, which is 0xF2, so both of its nibbles are filled; the plain
// default is 100. With the power input the Supp_Lambda and Infl_Lambda members take 1400 and 50
// instead of 250 and 0.
TEST(Configuration_Defaults, CapabilitiesChangePeriodAndLambdaPair)
{
    Default_Conditions conditions(Program_Variant::ViretoGAS);
    conditions.Power_Input = true;
    conditions.Period_Packed = true;
    const Configuration_Class cfg = Created(Program_Variant::ViretoGAS, conditions);
    EXPECT_EQ(cfg.Period_Save_Map, 242);
    EXPECT_EQ(cfg.Supp_Lambda, 1400);
    EXPECT_EQ(cfg.Infl_Lambda, 50);
    // The basic lambda pair keeps its own defaults.
    EXPECT_EQ(cfg.Sup_Lambda, 250);
    EXPECT_EQ(cfg.Inf_Lambda, 0);
}

// Runs the defaults twice over the same filled identity. The first call, with Connected set, must
// leave it alone, so the second call still finds values to clear and proves that the reset depends
// on that flag.
TEST(Configuration_Defaults, IdentityIsResetOnlyWithoutAController)
{
    Configuration_Class cfg = Created(Program_Variant::ViretoGAS);
    cfg.Program_Name = QStringLiteral("Halvex 6");
    cfg.Program_Version = QStringLiteral("4.48");
    cfg.Program_Date = QStringLiteral("2013");
    cfg.Work_Gas = 10;
    cfg.Work_Petrol = 20;
    Default_Conditions connected(Program_Variant::ViretoGAS);
    connected.Connected = true;
    CFG_Set_Defaults(cfg, connected);
    EXPECT_EQ(cfg.Program_Name, QStringLiteral("Halvex 6"));
    EXPECT_EQ(cfg.Work_Petrol, 20);
    CFG_Set_Defaults(cfg, Default_Conditions(Program_Variant::ViretoGAS));
    EXPECT_EQ(cfg.Program_Name, QStringLiteral("Dunmar"));
    EXPECT_TRUE(cfg.Program_Version.isEmpty());
    EXPECT_TRUE(cfg.Program_Date.isEmpty());
    EXPECT_EQ(cfg.Work_Gas, 0);
    EXPECT_EQ(cfg.Work_Petrol, 0);
}

// Spells the error option in three letter cases, since each must be recognised. The sensor flag
// and the scale are spoilt along with the lambda type and must return with it: true and 5 for "0 -
// 1 V".
TEST(Configuration_Defaults, ErrorOptionsAreReplacedAndChosenOnesStay)
{
    Configuration_Class cfg = Created(Program_Variant::ViretoGAS);
    cfg.Inject_Type = QStringLiteral("error");
    cfg.Level_Type = QStringLiteral("ERROR");
    cfg.Liambda_Type = QStringLiteral("Error");
    cfg.Liambda_Sensor = false;
    cfg.Lambda_Scale = 0;
    CFG_Set_Defaults(cfg, Default_Conditions(Program_Variant::ViretoGAS));
    EXPECT_EQ(cfg.Inject_Type, QStringLiteral("VALTEK 3 Om"));
    EXPECT_EQ(cfg.Level_Type, QStringLiteral("RESERVE"));
    EXPECT_EQ(cfg.Liambda_Type, QStringLiteral("0 - 1 V"));
    EXPECT_TRUE(cfg.Liambda_Sensor);
    EXPECT_EQ(cfg.Lambda_Scale, 5);

    // Now the options are real choices and must survive the same call, including 4 injectors where
    // the default is 6. The timing is not kept but derived: KEIHIN gives a start of 2500 and a
    // period of 66, where the default type gives 0 for both.
    cfg.Inject_Type = QStringLiteral("KEIHIN");
    cfg.Inject_Num = 4;
    cfg.Liambda_Type = QStringLiteral("0 - 5 V +");
    CFG_Set_Defaults(cfg, Default_Conditions(Program_Variant::ViretoGAS));
    EXPECT_EQ(cfg.Inject_Type, QStringLiteral("KEIHIN"));
    EXPECT_EQ(cfg.Inject_Num, 4);
    EXPECT_EQ(cfg.Liambda_Type, QStringLiteral("0 - 5 V +"));
    // The timing follows the kept type.
    EXPECT_EQ(cfg.Inject_Start, 2500);
    EXPECT_EQ(cfg.Inject_Period, 66);
}

// The list sizes are fixed here because they vary by program and by flag: ViretoGAS has one RPM
// source more than the other two, and the longer level list has one entry more than the shorter.
TEST(Option_Lists, Lookups)
{
    EXPECT_EQ(RPM_Source_List(Program_Variant::ViretoGAS).size(), 7);
    EXPECT_EQ(RPM_Source_List(Program_Variant::Sorvik).size(), 6);
    EXPECT_EQ(RPM_Source_List(Program_Variant::Zendar).last(), QStringLiteral("1:6"));
    EXPECT_EQ(Injector_Type_List().size(), 24);
    EXPECT_EQ(Option_Index(QStringLiteral("1:5"), RPM_Source_List(Program_Variant::ViretoGAS)), 5);
    EXPECT_EQ(Option_Index(QStringLiteral("valtek 3 om"), Injector_Type_List()), 0);
    // Option_Name counts from 1: number 24 still names an entry in the injector list of 24, while
    // 0 gives "Error". A number past the end, such as 4 for the lambda types, gives "Error" too.
    EXPECT_EQ(Option_Name(0, Lambda_Type_List()), QStringLiteral("Error"));
    EXPECT_EQ(Option_Name(4, Lambda_Type_List()), QStringLiteral("Error"));
    EXPECT_EQ(Option_Name(24, Injector_Type_List()), QStringLiteral("ANOTHER"));
    // A text that the list does not hold yields the caller's fallback, here "x"; the level variant
    // below works alike and keeps the current "HANA" when offered "NONE".
    EXPECT_EQ(Option_Or_Default(QStringLiteral("1:9"), Lambda_Type_List(), QStringLiteral("x")), QStringLiteral("x"));
    EXPECT_EQ(Level_Type_Name(9), QStringLiteral("Error"));
    EXPECT_EQ(Level_Type_Index(QStringLiteral("AEB 806 TZ KR")), 8);
    EXPECT_EQ(Level_Type_Or_Current(QStringLiteral("NONE"), QStringLiteral("HANA")), QStringLiteral("HANA"));
    EXPECT_EQ(Level_Type_List(false).size(), 7);
    // "SOFTWARE" is the entry that depends on the flag. It stands at position 4, counted from 0,
    // inside the list and not at its end, so the entries behind it sit one place later in the
    // longer list.
    EXPECT_FALSE(Level_Type_List(false).contains(QStringLiteral("SOFTWARE")));
    EXPECT_EQ(Level_Type_List(true).size(), 8);
    EXPECT_EQ(Level_Type_List(true).indexOf(QStringLiteral("SOFTWARE")), 4);
    EXPECT_EQ(MAP_Sensor_Table()[1].Pressure_1_Bar, 1735);
}

TEST(Configuration_Lambda, ScaleAndSupportDisplay)
{
    Configuration_Class cfg;
    // The cases share one configuration and depend on their order. The first sets scale 1 and
    // reports a change; the second repeats the type and must report none. The unknown type reports
    // none either, although it takes the scale from 1 to 0.
    for (auto [type, scale, changed] : { std::tuple { "0 - 5 V +", 1, true }, std::tuple { "0 - 5 V +", 1, false },
             std::tuple { "unknown", 0, false }, std::tuple { "0,8 - 1,6 V", 3, true } }) {
        cfg.Liambda_Type = QString::fromLatin1(type);
        EXPECT_EQ(CFG_Apply_Lambda_Type(cfg), changed) << type;
        EXPECT_EQ(cfg.Lambda_Scale, scale) << type;
    }
    // The stored number is divided by 100 times the scale of the type: 250 / 100 = 2.5 at scale 1,
    // and 250 / 500 = 0.5 at scale 5. The "0,8 - 1,6 V" type has scale 3 and adds an offset of
    // 0.4. With the power flag the scale plays no part: 1400 / 100 = 14.
    EXPECT_DOUBLE_EQ(Lambda_Support_Display(250, QStringLiteral("0 - 5 V +"), false), 2.5);
    EXPECT_DOUBLE_EQ(Lambda_Support_Display(250, QStringLiteral("0,8 - 1,6 V"), false), 250.0 / 300 + 0.4);
    EXPECT_DOUBLE_EQ(Lambda_Support_Display(250, QStringLiteral("0 - 1 V"), false), 0.5);
    EXPECT_DOUBLE_EQ(Lambda_Support_Display(1400, QStringLiteral("0 - 1 V"), true), 14.0);
    // An unknown lambda type never divides by its scale of 0.
    EXPECT_DOUBLE_EQ(Lambda_Support_Display(250, QStringLiteral("Error"), false), 2.5);
}

// One row of the range test: Value is put into the member named by Key, and Expected is what the
// member must hold after the check. Corrected stands for both the return value and the
// CFG_Corrected flag, which must agree.
struct Range_Case {
    const char* Key;
    int Value;
    int Firmware;
    bool Packed;
    int Expected;
    bool Corrected;
};

// A value out of range is replaced by the member's default and not by the nearest limit: a
// PG_Temper of 200 becomes 30, although 110 would still be allowed.
TEST(CFG_Check_Ranges, ValuesOutsideTheirEditorRange)
{
    // The firmware decides whether some members are checked: an Inf_Coll_Press_Big of 150 is
    // corrected at 199 but kept at 150. In the packed rows 0x20 lacks the low nibble and 0x05 the
    // high one, so both fall back to 242.
    const Range_Case cases[] = {
        { "PG_Temper", 200, 205, false, 30, true },
        { "PG_Temper", 110, 205, false, 110, false },
        { "PG_Pressure", 1, 205, false, 6, true },
        { "PG_RPM", 9000, 205, false, 600, true },
        { "PG_Time", -1, 205, false, 20, true },
        { "PG_Delay", 0, 200, false, 0, false }, // checked only above 204 or on KR firmware
        { "PG_Delay", 0, 205, false, 5, true },
        { "PG_Delay", 61, 160, false, 5, true },
        { "GP_Pressure", 16, 205, false, 5, true },
        { "GP_Time", 4, 205, false, 10, true },
        { "Inf_Diff_Press", 105, 205, false, 30, true },
        { "Sup_Diff_Press", 0, 205, false, 10, true },
        { "Inf_Coll_Press_Big", 150, 199, false, 20, true },
        { "Inf_Coll_Press_Big", 150, 150, false, 150, false },
        { "Inf_Coll_Press", -100, 205, false, 20, true },
        { "Sup_Coll_Press", 26, 205, false, 4, true },
        { "Inf_Temp_Gas", 101, 205, false, 10, true },
        { "Sup_Temp_Gas", 9, 205, false, 40, true },
        { "Inf_Lambda", 51, 205, false, 0, true },
        { "Sup_Lambda", 505, 205, false, 250, true },
        { "SaveMap_TempVap", 151, 205, false, 50, true },
        { "Inject_Range", 33, 205, false, 32, true },
        { "Petrol_Filter", 50, 205, false, 1200, true },
        { "Pressure_1_Bar", 499, 205, false, 1315, true },
        // The plain save-map period is valid from 10 to 255, as its editor; the packed form needs both nibbles.
        { "Period_Save_Map", 100, 205, false, 100, false },
        { "Period_Save_Map", 255, 205, false, 255, false },
        { "Period_Save_Map", 10, 205, false, 10, false },
        { "Period_Save_Map", 9, 205, false, 100, true },
        { "Period_Save_Map", 1, 205, false, 100, true },
        { "Period_Save_Map", 0, 205, false, 100, true },
        { "Period_Save_Map", 256, 205, false, 100, true },
        { "Period_Save_Map", 242, 160, true, 242, false },
        { "Period_Save_Map", 0x20, 160, true, 242, true },
        { "Period_Save_Map", 0x05, 160, true, 242, true },
    };
    for (const auto& c : cases) {
        // A new configuration for each row keeps an earlier correction, or an earlier bad value,
        // from deciding the result of this one.
        Configuration_Class cfg = Created(Program_Variant::ViretoGAS);
        if (c.Packed)
            cfg.Period_Save_Map = 242;
        const Member_Descriptor* d = Find_Member(QString::fromLatin1(c.Key));
        ASSERT_NE(d, nullptr);
        // The value must arrive in the member unclamped, or the check would have nothing to
        // correct.
        Set_Member_Int(cfg, *d, c.Value);
        Range_Check_Conditions conditions(Program_Variant::ViretoGAS);
        conditions.Firmware_Version = c.Firmware;
        conditions.Period_Packed = c.Packed;
        EXPECT_EQ(CFG_Check_Ranges(cfg, conditions), c.Corrected) << c.Key << " " << c.Value;
        EXPECT_EQ(cfg.CFG_Corrected, c.Corrected);
        EXPECT_EQ(Member_Int(cfg, *d), c.Expected) << c.Key << " " << c.Value;
    }
}

TEST(CFG_Check_Ranges, UsesTheEditorRangeOfTheMoment)
{
    Configuration_Class cfg = Created(Program_Variant::ViretoGAS);
    cfg.Inf_Diff_Press = 80;
    Range_Check_Conditions conditions(Program_Variant::ViretoGAS);
    conditions.Firmware_Version = 205;
    // Supplies a range for a single field, recognised by its member pointer, and an empty result
    // for the others. The 80 exceeds the maximum of 77 given here, so the member goes back to its
    // default of 30, not to 77.
    conditions.Current_Range = [](const Member_Descriptor& d) -> std::optional<Editor_Range> {
        if (d.Int_Field == &Configuration_Class::Inf_Diff_Press)
            return Editor_Range { 0, 77 };
        return std::nullopt;
    };
    EXPECT_TRUE(CFG_Check_Ranges(cfg, conditions));
    EXPECT_EQ(cfg.Inf_Diff_Press, 30);
}

TEST(CFG_Check_Ranges, ErrorOptionsAndFixedInjectorTiming)
{
    Configuration_Class cfg = Created(Program_Variant::ViretoGAS);
    // Plain defaults must pass without a correction; only then do the results below prove that the
    // spoilt members caused them.
    EXPECT_FALSE(CFG_Check_Ranges(cfg, At_Firmware(205)));

    cfg.RPM_Source = QStringLiteral("Error");
    // Replacing the level type also restores the values that belong to it: Level1 goes from 5 to
    // 100 and the inversion is switched off.
    cfg.Level_Type = QStringLiteral("Error");
    cfg.Level1 = 5;
    cfg.Level_Invert = true;
    EXPECT_TRUE(CFG_Check_Ranges(cfg, At_Firmware(205)));
    EXPECT_EQ(cfg.RPM_Source, QStringLiteral("1:5"));
    EXPECT_EQ(cfg.Level_Type, QStringLiteral("RESERVE"));
    EXPECT_EQ(cfg.Level1, 100);
    EXPECT_FALSE(cfg.Level_Invert);

    // Starts afresh so that only the injector timing is wrong. For "VALTEK 1 Om" the duty must be
    // 120, so 150 is corrected although it is a plausible number.
    cfg = Created(Program_Variant::ViretoGAS);
    cfg.Inject_Type = QStringLiteral("VALTEK 1 Om");
    cfg.Inject_Start = 2000;
    cfg.Inject_Duty = 150;
    cfg.Inject_Period = 100;
    EXPECT_TRUE(CFG_Check_Ranges(cfg, At_Firmware(205)));
    EXPECT_EQ(cfg.Inject_Duty, 120);

    // Changing the type changes the timing that is expected, so the three values are set anew. The
    // exact set 3000, 168 and 140 passes, and a period of 141, off by one, is already brought back
    // to 140.
    cfg.Inject_Type = QStringLiteral("PLANIjet");
    cfg.Inject_Start = 3000;
    cfg.Inject_Duty = 168;
    cfg.Inject_Period = 140;
    EXPECT_FALSE(CFG_Check_Ranges(cfg, At_Firmware(205)));
    cfg.Inject_Period = 141;
    EXPECT_TRUE(CFG_Check_Ranges(cfg, At_Firmware(205)));
    EXPECT_EQ(cfg.Inject_Period, 140);
}

// Clamping goes to the nearest limit, unlike CFG_Check_Ranges, which restores the default: 500
// becomes 110 and -3 becomes 5. The name lookup is case-sensitive, so a key in small letters finds
// nothing.
TEST(Member_Table, ClampAndDescriptors)
{
    const Member_Descriptor* temper = Find_Member(QStringLiteral("PG_Temper"));
    ASSERT_NE(temper, nullptr);
    EXPECT_EQ(Clamp_To_Range(*temper, 500), 110);
    EXPECT_EQ(Clamp_To_Range(*temper, -3), 5);
    EXPECT_EQ(Clamp_To_Range(*temper, 40), 40);
    // No editor range: the value stays.
    EXPECT_EQ(Clamp_To_Range(*Find_Member(QStringLiteral("Service_Time_Cnt")), 123456), 123456);
    EXPECT_EQ(Find_Member(QStringLiteral("pg_temper")), nullptr);
    // Every key names one member.
    QMap<QString, int> seen;
    // QMap inserts 0 for a new key, so the first visit compares 0 and leaves 1 behind; a second
    // descriptor with the same key would then read 1 and fail.
    for (const auto& d : Member_Table())
        EXPECT_EQ(seen[d.Key_Text()]++, 0) << d.Key;
}

TEST(Member_Table, CarFileKeysNameMembers)
{
    const QStringList vireto = Car_File_Base_Keys(Program_Variant::ViretoGAS);
    EXPECT_EQ(vireto.size(), 56);
    EXPECT_TRUE(vireto.contains(QStringLiteral("Inject_Accelerator")));
    EXPECT_FALSE(Car_File_Base_Keys(Program_Variant::Zendar).contains(QStringLiteral("Inject_Accelerator")));
    // The key lists are plain text, so a key renamed in the member table alone would no longer be
    // found; this loop shows which one.
    for (const QString& key : vireto + Car_File_Client_Keys())
        EXPECT_NE(Find_Member(key), nullptr) << key.toStdString();
    EXPECT_EQ(Car_File_Comment_Suffix(QStringLiteral("PG_Preheating")), QStringLiteral(" < 5"));
    EXPECT_TRUE(Car_File_Comment_Suffix(QStringLiteral("PG_Temper")).isEmpty());
}

// Each program's profile holds its differences once; the lists and rules built on it follow.
TEST(Program_Profile, EachProgramsDifferencesAndWhatFollowsThem)
{
    struct Case {
        Program_Variant Program;
        int Ratios;
        bool Range_Check;
        bool Identity_Reset;
        bool Accelerator_In_Files;
    };
    for (const Case& c : { Case { Program_Variant::ViretoGAS, 7, true, true, true },
             Case { Program_Variant::Sorvik, 6, false, false, true },
             Case { Program_Variant::Zendar, 6, false, true, false } }) {
        // The ratio count and the accelerator key are compared in the lists as well as in the
        // expectations, so a profile and the lists that follow from it cannot drift apart.
        const Program_Profile& p = Program_Profile::Of(c.Program);
        EXPECT_EQ(p.Variant, c.Program);
        EXPECT_EQ(p.RPM_Ratio_Count, c.Ratios);
        EXPECT_EQ(RPM_Source_List(c.Program).size(), c.Ratios);
        EXPECT_EQ(p.Range_Check_On_Receive, c.Range_Check);
        EXPECT_EQ(Car_File_Base_Keys(c.Program).contains(QStringLiteral("Inject_Accelerator")), c.Accelerator_In_Files);
        // The identity rule is seen through its effect: a version is set, the defaults run with no
        // controller connected, and the text must be empty for ViretoGAS and Zendar but still
        // there for Sorvik.
        Configuration_Class cfg;
        cfg.Program_Version = QStringLiteral("4.48");
        CFG_Set_Defaults(cfg, Default_Conditions(c.Program));
        EXPECT_EQ(cfg.Program_Version.isEmpty(), c.Identity_Reset) << int(c.Program);
    }
}
