/*
 * Describes the configuration's members in one table and lets generic code read, write, default
 * and check them through it. An entry ties a key to a pointer to a Configuration_Class field, with
 * its group, default, range and rules; the accessors follow whichever pointer is set.
 * Apply_Defaults fills the members of one source at a time, and CFG_Check_Ranges puts defaults in
 * place of bad values, both asking Member_Default for values that depend on the program variant or
 * other conditions. The key lists for the car file stand apart from the table and have to be kept
 * in step with it by hand.
 */
#include "config/config_members.h"
#include "config/influence_codes.h"
#include "config/injector_types.h"
#include "config/option_lists.h"
#include "config/program_profile.h"

namespace
{

using C = Configuration_Class;
using G = Member_Group;
using S = Default_Source;

// The braces in the table fill these in order, so { 5, 60 } leaves Step and Divisor at 1. Min and
// Max are in the units of the stored integer: the checks here compare them with the raw value and
// do not apply Divisor.
struct Range {
    int Min = 0;
    int Max = 0;
    int Step = 1;
    int Divisor = 1;
};

// Sets Int_Field and no other field pointer. Member_Int, Set_Member_Int and Member_Text choose
// their path by which pointer is set, so an entry should carry exactly one.
Member_Descriptor Int(const char* key, int C::*field, G group, S source, int def, Range range, int code)
{
    Member_Descriptor d;
    d.Key = key;
    d.Kind = Member_Kind::Integer;
    d.Group = group;
    d.Int_Field = field;
    d.Source = source;
    d.Default = def;
    d.Min = range.Min;
    d.Max = range.Max;
    d.Step = range.Step;
    d.Divisor = range.Divisor;
    d.Code = code;
    return d;
}

// The default is held as 0 or 1 so that Member_Default can return an int for flags and integers
// alike; Set_Member_Int turns it back into a bool. A flag gets no range.
Member_Descriptor Flag(const char* key, bool C::*field, G group, S source, bool def, int code)
{
    Member_Descriptor d;
    d.Key = key;
    d.Kind = Member_Kind::Flag;
    d.Group = group;
    d.Flag_Field = field;
    d.Source = source;
    d.Default = def ? 1 : 0;
    d.Code = code;
    return d;
}

// The default is a position in the member's option list, not a text, because the list can depend
// on the variant; Member_Default_Text looks the name up when it is needed. Options share
// Text_Field with plain texts, so only Kind tells the two apart.
Member_Descriptor Option(const char* key, QString C::*field, S source, int def_position, int code)
{
    Member_Descriptor d;
    d.Key = key;
    d.Kind = Member_Kind::Option;
    d.Group = G::Base;
    d.Text_Field = field;
    d.Source = source;
    d.Default = def_position;
    d.Code = code;
    return d;
}

// Takes neither source nor default: Apply_Defaults passes over members of this kind, and their
// text stays as it is.
Member_Descriptor Text(const char* key, QString C::*field, G group)
{
    Member_Descriptor d;
    d.Key = key;
    d.Kind = Member_Kind::Text;
    d.Group = group;
    d.Text_Field = field;
    return d;
}

// The three overloads are chosen by the type of the rule and return a changed copy, so they can be
// nested: Period_Save_Map gets a default rule from the inner call and a check rule from the outer
// one.
Member_Descriptor With(Member_Descriptor d, Default_Rule rule)
{
    d.Rule = rule;
    return d;
}

// Give a checked member a real range. CFG_Check_Ranges compares with Min and Max without asking
// whether a range was set, so { 0, 0 } would accept nothing but 0 unless the caller supplies a
// current range.
Member_Descriptor With(Member_Descriptor d, Check_Rule check)
{
    d.Check = check;
    return d;
}

// Read by Member_Comment_Key alone among the functions here; it has no effect on the value, its
// default or its check.
Member_Descriptor With(Member_Descriptor d, Comment_Rule comment)
{
    d.Comment = comment;
    return d;
}

// For members without limits of their own: Min and Max are both 0.
constexpr Range None {};
constexpr Check_Rule Checked = Check_Rule::Always;

// The order of the entries is the order in which Find_Member searches and in which defaults and
// checks are applied. The keys are string literals, so the pointers kept in the descriptors stay
// valid for the whole run.
std::vector<Member_Descriptor> Build_Table()
{
    using R = Default_Rule;
    const auto Key_Text = Comment_Rule::Key_Text;
    const auto Empty = Comment_Rule::Empty;
    // PG_Pressure reads as default 6, range 2 to 16 in steps of 1, divisor 10 and code 66; being
    // checked, a stored 17 is replaced by 6. An entry with S::None is skipped by Apply_Defaults
    // whatever default it names: Car_ID is not set to 0xFFFF there. Where a With carries a default
    // rule, the number in the entry is only the value for the ordinary case.
    return {
        Text("Program_Name", &C::Program_Name, G::Identity),
        Text("Program_Version", &C::Program_Version, G::Identity),
        Text("Program_Date", &C::Program_Date, G::Identity),
        Int("Work_Gas", &C::Work_Gas, G::Identity, S::None, 0, None, 0),
        Int("Work_Petrol", &C::Work_Petrol, G::Identity, S::None, 0, None, 0),

        With(Int("PG_Temper", &C::PG_Temper, G::Base, S::Base, 30, { 5, 110, 5 }, 65), Checked),
        With(Int("PG_Pressure", &C::PG_Pressure, G::Base, S::Base, 6, { 2, 16, 1, 10 }, 66), Checked),
        With(Int("PG_RPM", &C::PG_RPM, G::Base, S::Base, 600, { 600, 8000, 100 }, 67), Checked),
        With(Int("PG_Time", &C::PG_Time, G::Base, S::Base, 20, { 0, 50, 1, 10 }, 82), Checked),
        With(Int("PG_Delay", &C::PG_Delay, G::Base, S::Base, 5, { 5, 60 }, 92), Check_Rule::Firmware_Above_204_Or_KR),
        Flag("PG_Preheating", &C::PG_Preheating, G::Base, S::Base, true, 82),
        Int("PG_Preheating_ms", &C::PG_Preheating_ms, G::Extended, S::Extended, 10, { 3, 32 }, 155),
        Int("PG_Preheating_Temp", &C::PG_Preheating_Temp, G::Extended, S::Extended, 5, { 0, 110 }, 173),
        Flag("PG_Petrol_Valve", &C::PG_Petrol_Valve, G::Extended, S::Extended, false, 159),
        Flag("PG_GAS_Accident", &C::PG_GAS_Accident, G::Extended, S::Extended, true, 159),
        Int("GAS_Accident_Count", &C::GAS_Accident_Count, G::Extended, S::Extended, 0, { 0, 255 }, 164),
        Flag("PG_GAS_Hot_Engine", &C::PG_GAS_Hot_Engine, G::Extended, S::Extended, false, 159),
        Int("PG_Yellow_Wire", &C::PG_Yellow_Wire, G::Extended, S::Extended, 1, None, 159),
        Int("PG_YW_Delay", &C::PG_YW_Delay, G::Extended, S::Extended, 100, { 1, 250, 1, 10 }, 135),
        Int("PG_YW_Impulse", &C::PG_YW_Impulse, G::Extended, S::Extended, 100, { 1, 250, 1, 10 }, 135),

        Flag("GP_Buzzer", &C::GP_Buzzer, G::Base, S::Base, true, 84),
        Int("GP_TempVap", &C::GP_TempVap, G::Extended, S::Extended, 20, { 0, 110, 5 }, 156),
        With(Int("GP_Pressure", &C::GP_Pressure, G::Base, S::Base, 5, { 1, 15, 1, 10 }, 66), Checked),
        Int("GP_Pressure_High", &C::GP_Pressure_High, G::Extended, S::Extended, 30, { 15, 44, 1, 10 }, 165),
        Flag("GP_Link", &C::GP_Link, G::Extended, S::Extended, false, 159),
        With(Int("GP_Time", &C::GP_Time, G::Base, S::Base, 10, { 5, 50, 1, 10 }, 69), Checked),
        Flag("GP_RPM_Temp", &C::GP_RPM_Temp, G::Base, S::Extended, false, 92),
        Int("GP_RPM_Petrol", &C::GP_RPM_Petrol, G::Base, S::Extended, 5000, { 3000, 7000, 100 }, 130),
        Int("GP_RPM_Gas", &C::GP_RPM_Gas, G::Base, S::Extended, 4500, { 2000, 6000, 100 }, 130),
        Flag("GP_RPM_Petrol_Idle_ON", &C::GP_RPM_Petrol_Idle_ON, G::Extended, S::Extended, false, 159),
        With(Int("GP_RPM_Petrol_Idle", &C::GP_RPM_Petrol_Idle, G::Extended, S::Extended, 1100, { 500, 1500, 100 }, 159),
            R::Sorvik_Idle_RPM),
        Flag("GP_Cut_Off_Mode_Time_ON", &C::GP_Cut_Off_Mode_Time_ON, G::Extended, S::Extended, false, 159),
        Int("GP_Cut_Off_Mode_Time", &C::GP_Cut_Off_Mode_Time, G::Extended, S::Extended, 20, { 1, 255 }, 167),

        With(Int("Inf_Diff_Press", &C::Inf_Diff_Press, G::Base, S::Base, 30, { 0, 100, 5, 100 }, Code_Inf_Diff_Press),
            Checked),
        With(
            Int("Sup_Diff_Press", &C::Sup_Diff_Press, G::Base, S::Base, 10, { 1, 25, 1, 10 }, Code_Sup_Diff_Coll_Press),
            Checked),
        With(Int("Inf_Coll_Press_Big", &C::Inf_Coll_Press_Big, G::Base, S::Base, 20, { 0, 100, 5, 100 },
                 Code_Inf_Coll_Press),
            Check_Rule::Firmware_Above_204_Or_KR),
        With(Int("Inf_Coll_Press", &C::Inf_Coll_Press, G::Base, S::Base, 20, { -95, 100, 5, 100 }, Code_Inf_Coll_Press),
            Checked),
        With(Int("Sup_Coll_Press", &C::Sup_Coll_Press, G::Base, S::Base, 4, { 1, 25, 1, 10 }, Code_Sup_Diff_Coll_Press),
            Checked),
        With(Int("Inf_Temp_Gas", &C::Inf_Temp_Gas, G::Base, S::Base, 10, { 0, 100, 5, 100 }, Code_Inf_Temp_Gas),
            Checked),
        With(Int("Sup_Temp_Gas", &C::Sup_Temp_Gas, G::Base, S::Base, 40, { 10, 150 }, Code_Sup_Temp_Gas), Checked),
        With(Int("Inf_Lambda", &C::Inf_Lambda, G::Base, S::Base, 0, { 0, 50, 1, 100 }, Code_Inf_Lambda), Checked),
        With(Int("Sup_Lambda", &C::Sup_Lambda, G::Base, S::Base, 250, { 10, 500, 5, 100 }, Code_Sup_Lambda), Checked),

        Option("RPM_Source", &C::RPM_Source, S::Base, 5, 69),
        Int("RPM_Sensitiv", &C::RPM_Sensitiv, G::Extended, S::Extended, 250, { 5, 2000, 1, 100 }, 128),
        Int("RPM_Filter", &C::RPM_Filter, G::Extended, S::Extended, 10, { 1, 100, 1, 10 }, 129),
        Flag("RPM_AutoFilter", &C::RPM_AutoFilter, G::Extended, S::Extended, true, 92),
        Flag("RPM_Virtual", &C::RPM_Virtual, G::Extended, S::Extended, false, 159),
        Flag("Check_Sensors", &C::Check_Sensors, G::Base, S::Base, true, 82),
        Flag("Sensor_OFF", &C::Sensor_OFF, G::Base, S::Base, false, 82),
        Flag("Save_Map", &C::Save_Map, G::Base, S::Base, true, 82),
        Flag("Auto_Corr_MAP", &C::Auto_Corr_MAP, G::Extended, S::Extended, false, 92),
        With(With(Int("Period_Save_Map", &C::Period_Save_Map, G::Base, S::Base, 100, { 1, 255 }, 79),
                 R::Period_Save_Map),
            Checked),
        With(Int("SaveMap_TempVap", &C::SaveMap_TempVap, G::Base, S::Base, 50, { 20, 150 }, 91), Checked),
        Int("SaveMap_RPM_From", &C::SaveMap_RPM_From, G::Extended, S::Extended, 1500, { 1100, 3900, 100 }, 132),
        Int("SaveMap_RPM_To", &C::SaveMap_RPM_To, G::Extended, S::Extended, 3500, { 1100, 4000, 100 }, 132),

        Flag("Polarity_Pulse", &C::Polarity_Pulse, G::Base, S::Base, false, 82),
        Flag("MonoInject", &C::MonoInject, G::Base, S::Base, false, 82),
        Flag("NoSequentInject", &C::NoSequentInject, G::Base, S::Base, false, 82),
        With(Int("Petrol_Filter", &C::Petrol_Filter, G::Extended, S::Extended, 1200, { 100, 2500, 100, 1000 }, 89),
            Checked),
        With(Flag("Petrol_Filter_ON", &C::Petrol_Filter_ON, G::Extended, S::Extended, true, 92),
            R::Zendar_Petrol_Filter),
        Flag("Petrol_Pass_ON", &C::Petrol_Pass_ON, G::Extended, S::Extended, false, 92),
        Int("Petrol_Filter_Factor", &C::Petrol_Filter_Factor, G::Extended, S::Extended, 50, { 0, 199, 1, 100 }, 167),
        With(Flag("Enrichment_Petrol_ON", &C::Enrichment_Petrol_ON, G::Extended, S::Extended, false, 159), Key_Text),
        With(Int("Enrichment_Petrol_RPM", &C::Enrichment_Petrol_RPM, G::Extended, S::Extended, 3000,
                 { 2500, 8000, 100 }, 168),
            Key_Text),
        With(Int("Enrichment_Petrol_mls", &C::Enrichment_Petrol_mls, G::Extended, S::Extended, 150, { 80, 300, 1, 10 },
                 169),
            Key_Text),

        Option("Inject_Type", &C::Inject_Type, S::Sensor, 1, 70),
        Int("Inject_Num", &C::Inject_Num, G::Base, S::Sensor, 6, { 4, 8 }, 70),
        With(Int("Inject_Range", &C::Inject_Range, G::Base, S::Base, 32, { 20, 32 }, 71), Checked),
        Int("Inject_Start", &C::Inject_Start, G::Base, S::Timing, 5000, { 0, 32767, 100 }, 72),
        Int("Inject_Start_2", &C::Inject_Start_2, G::Internal, S::Timing, 5000, None, 157),
        Int("Inject_Duty", &C::Inject_Duty, G::Base, S::Timing, 280, None, 73),
        Int("Inject_Period", &C::Inject_Period, G::Base, S::Timing, 140, { 0, 32000 }, 73),
        Flag("Inject_PMC", &C::Inject_PMC, G::Extended, S::Extended, false, 159),
        Flag("Inject_SC", &C::Inject_SC, G::Extended, S::Extended, false, 159),
        Int("Inject_Accelerator", &C::Inject_Accelerator, G::Base, S::Timing, 10, None, 0),
        Flag("Inject_Auto", &C::Inject_Auto, G::Extended, S::Extended, true, 92),
        Int("Inject_AutoTempGas", &C::Inject_AutoTempGas, G::Extended, S::Extended, 30, { 0, 40 }, 158),
        Flag("Inject_Corr", &C::Inject_Corr, G::Extended, S::Extended, false, 159),
        Int("Inject_Corr_Count", &C::Inject_Corr_Count, G::Extended, S::Extended, 5, { 1, 100 }, 163),
        Int("Inject_Corr_Factor", &C::Inject_Corr_Factor, G::Extended, S::Extended, 100, { 1, 199, 1, 100 }, 163),
        Flag("MAZDA_ON_Inject", &C::MAZDA_ON_Inject, G::Extended, S::Extended, false, 159),
        Int("MAZDA_Factor_Inject", &C::MAZDA_Factor_Inject, G::Extended, S::Extended, 100, { 1, 199, 1, 100 }, 164),
        Flag("LANOS_ON_Inject", &C::LANOS_ON_Inject, G::Extended, S::Extended, false, 84),

        With(Int("Pressure_1_Bar", &C::Pressure_1_Bar, G::Base, S::Base, 1315, { 500, 3000, 5, 1000 }, 90), Checked),
        Option("Liambda_Type", &C::Liambda_Type, S::Sensor, 1, 80),
        Flag("Liambda_Sensor", &C::Liambda_Sensor, G::Base, S::Sensor, true, 82),
        Int("Lambda_Scale", &C::Lambda_Scale, G::Internal, S::None, 5, None, 0),
        Int("Lambda_Corr_U", &C::Lambda_Corr_U, G::Base, S::None, 0, None, 160),
        Int("Lambda_Corr_H", &C::Lambda_Corr_H, G::Base, S::None, 0, None, 161),
        Int("Lambda_Corr_L", &C::Lambda_Corr_L, G::Base, S::None, 0, None, 162),

        Option("Level_Type", &C::Level_Type, S::Sensor, 1, 83),
        Flag("Level_Invert", &C::Level_Invert, G::Base, S::None, false, 84),
        Int("Level_Sensitiv", &C::Level_Sensitiv, G::Base, S::Sensor, 64, None, 83),
        Flag("Level_90", &C::Level_90, G::Base, S::None, false, 84),
        Flag("Level_Low", &C::Level_Low, G::Base, S::Sensor, true, 84),
        Int("Level1", &C::Level1, G::Base, S::None, 100, { 0, 1023 }, 84),
        Int("Level2", &C::Level2, G::Base, S::None, 100, { 0, 1023 }, 85),
        Int("Level3", &C::Level3, G::Base, S::None, 100, { 0, 1023 }, 86),
        Int("Level4", &C::Level4, G::Base, S::None, 100, { 0, 1023 }, 87),
        Int("Level5", &C::Level5, G::Base, S::None, 100, { 0, 1023 }, 88),
        With(Flag("LPG_on", &C::LPG_on, G::Extended, S::Extended, true, 92), R::Not_In_Zendar),
        With(Flag("CNG_Variator", &C::CNG_Variator, G::Extended, S::Extended, false, 92), R::Zendar_Only),
        Flag("Level_DIN1", &C::Level_DIN1, G::Base, S::None, false, 159),
        Int("Level_Reference", &C::Level_Reference, G::Internal, S::Sensor, 1288, None, 154),

        With(Flag("GP_Pressure_High_ON", &C::GP_Pressure_High_ON, G::Extended, S::Extended, true, 159), Empty),
        With(Flag("Blow_Off_Valve_ON", &C::Blow_Off_Valve_ON, G::Extended, S::Extended, false, 170), Empty),
        With(Flag("Blow_Off_Mode_ON", &C::Blow_Off_Mode_ON, G::Extended, S::Extended, false, 170), Empty),
        With(Flag("Blow_Off_Full_Group_ON", &C::Blow_Off_Full_Group_ON, G::Extended, S::Extended, false, 170), Empty),
        With(Int("Blow_Off_Press_High", &C::Blow_Off_Press_High, G::Extended, S::Extended, 35, { 11, 44, 1, 10 }, 170),
            Empty),
        With(Int("Blow_Off_Press_Low", &C::Blow_Off_Press_Low, G::Extended, S::Extended, 20, { 10, 43, 1, 10 }, 170),
            Empty),
        With(Int("Blow_Off_Gas_Pulse", &C::Blow_Off_Gas_Pulse, G::Extended, S::Extended, 100, { 10, 320, 2, 10 }, 170),
            Empty),
        With(
            Int("Blow_Off_Gas_Period", &C::Blow_Off_Gas_Period, G::Extended, S::Extended, 120, { 1, 255 }, 170), Empty),

        Int("RPM_CollPress_1", &C::RPM_CollPress_1, G::Extended, S::Extended, 800, { 700, 7800, 100 }, 134),
        Int("RPM_CollPress_2", &C::RPM_CollPress_2, G::Extended, S::Extended, 1200, { 800, 7900, 100 }, 134),
        Int("RPM_CollPress_3", &C::RPM_CollPress_3, G::Extended, S::Extended, 3000, { 900, 8000, 100 }, 134),
        Int("Supp_CollPress", &C::Supp_CollPress, G::Extended, S::Extended, 40, { 1, 250, 1, 100 },
            Code_Supp_CollPress),
        With(Int("Infl_CollPress_B0", &C::Infl_CollPress_B0, G::Extended, S::Extended, 20, { -95, 95, 5, 100 },
                 Code_Infl_CollPress_B0),
            R::Zendar_CollPress),
        With(Int("Infl_CollPress_B1", &C::Infl_CollPress_B1, G::Extended, S::Extended, 20, { -95, 95, 5, 100 },
                 Code_Infl_CollPress_B1),
            R::Zendar_CollPress),
        With(Int("Infl_CollPress_B2", &C::Infl_CollPress_B2, G::Extended, S::Extended, 20, { -95, 95, 5, 100 },
                 Code_Infl_CollPress_B2),
            R::Zendar_CollPress),
        With(Int("Infl_CollPress_B3", &C::Infl_CollPress_B3, G::Extended, S::Extended, 20, { -95, 95, 5, 100 },
                 Code_Infl_CollPress_B3),
            R::Zendar_CollPress),
        With(Int("Infl_CollPress_S0", &C::Infl_CollPress_S0, G::Extended, S::Extended, 20, { -95, 95, 5, 100 },
                 Code_Infl_CollPress_S0),
            R::Zendar_CollPress),
        With(Int("Infl_CollPress_S1", &C::Infl_CollPress_S1, G::Extended, S::Extended, 20, { -95, 95, 5, 100 },
                 Code_Infl_CollPress_S1),
            R::Zendar_CollPress),
        With(Int("Infl_CollPress_S2", &C::Infl_CollPress_S2, G::Extended, S::Extended, 20, { -95, 95, 5, 100 },
                 Code_Infl_CollPress_S2),
            R::Zendar_CollPress),
        With(Int("Infl_CollPress_S3", &C::Infl_CollPress_S3, G::Extended, S::Extended, 20, { -95, 95, 5, 100 },
                 Code_Infl_CollPress_S3),
            R::Zendar_CollPress),
        Int("Supp_DiffPress", &C::Supp_DiffPress, G::Extended, S::Extended, 100, { 1, 250, 1, 100 },
            Code_Supp_DiffPress),
        Int("Infl_DiffPress_B", &C::Infl_DiffPress_B, G::Extended, S::Extended, 30, { -95, 95, 5, 100 },
            Code_Infl_DiffPress_B),
        Int("Infl_DiffPress_S", &C::Infl_DiffPress_S, G::Extended, S::Extended, 50, { -95, 95, 5, 100 },
            Code_Infl_DiffPress_S),
        Int("Supp_TempGas", &C::Supp_TempGas, G::Extended, S::Extended, 40, { 1, 155 }, Code_Supp_TempGas),
        With(Int("Infl_TempGas_B", &C::Infl_TempGas_B, G::Extended, S::Extended, 5, { -95, 95, 5, 100 },
                 Code_Infl_TempGas_B),
            R::Zendar_TempGas),
        With(Int("Infl_TempGas_S", &C::Infl_TempGas_S, G::Extended, S::Extended, 10, { -95, 95, 5, 100 },
                 Code_Infl_TempGas_S),
            R::Zendar_TempGas),
        With(Int("Supp_Lambda", &C::Supp_Lambda, G::Extended, S::Extended, 250, { 10, 2046, 5 }, Code_Supp_Lambda),
            R::Power_Support),
        With(Int("Infl_Lambda", &C::Infl_Lambda, G::Extended, S::Extended, 0, { 0, 95, 5, 100 }, Code_Infl_Lambda),
            R::Power_Influence),

        Int("Car_ID", &C::Car_ID, G::Client, S::None, 0xFFFF, None, 95),
        Text("Car_Name", &C::Car_Name, G::Internal),
        Text("Car_Model", &C::Car_Model, G::Client),
        Text("Car_Engine", &C::Car_Engine, G::Client),
        Text("Car_Jet", &C::Car_Jet, G::Client),
        Text("Date_Mounting", &C::Date_Mounting, G::Client),
        Text("User_Name", &C::User_Name, G::Client),
        Text("User_Phone", &C::User_Phone, G::Client),
        Text("User_Address", &C::User_Address, G::Client),
        Text("User_eMail", &C::User_eMail, G::Client),
        Text("Car_Comments", &C::Car_Comments, G::Client),
        Text("Date_Save", &C::Date_Save, G::Client),

        Int("Service_Time", &C::Service_Time, G::Extended, S::None, 0, { 0, 32000 }, 0),
        Int("Service_Time_Cnt", &C::Service_Time_Cnt, G::Extended, S::None, 0, None, 0),
        With(Int("Service_Time_Speed", &C::Service_Time_Speed, G::Extended, S::Extended, 20, { 5, 200 }, 0),
            R::Sorvik_Service_Speed),
        Flag("Service_Time_Block", &C::Service_Time_Block, G::Extended, S::Extended, false, 0),
    };
}

// Both ends belong to the range: 155 and 199 count, 154 and 200 do not.
bool Is_KR_Range(int version)
{
    return version >= 155 && version <= 199;
}

} // namespace

// Built on the first call and constant from then on, so references and pointers into it stay valid
// until the program ends. The initialisation of a local static is thread-safe in C++.
const std::vector<Member_Descriptor>& Member_Table()
{
    static const std::vector<Member_Descriptor> table = Build_Table();
    return table;
}

// The search is linear and case-sensitive. An unknown key gives null, which the caller has to test
// before use; if a key were entered twice, the first entry would win.
const Member_Descriptor* Find_Member(const QString& key)
{
    for (const auto& d : Member_Table())
        if (key == QLatin1String(d.Key))
            return &d;
    return nullptr;
}

// Three forms are possible: the key text itself, nothing at all, or the key text with "_Rem" after
// it. The Enrichment_Petrol members use the first and the Blow_Off members the second.
QString Member_Comment_Key(const Member_Descriptor& d)
{
    switch (d.Comment) {
    case Comment_Rule::Key_Text:
        return d.Key_Text();
    case Comment_Rule::Empty:
        return {};
    default:
        return d.Key_Text() + QStringLiteral("_Rem");
    }
}

// A text or option member gives 0, which cannot be told from a stored 0; look at Kind first where
// the difference matters.
int Member_Int(const Configuration_Class& cfg, const Member_Descriptor& d)
{
    if (d.Int_Field)
        return cfg.*d.Int_Field;
    if (d.Flag_Field)
        return (cfg.*d.Flag_Field) ? 1 : 0;
    return 0;
}

// Any value but 0 switches a flag on, so a 2 written to a flag reads back as 1. Integers are
// stored unchecked; Clamp_To_Range is a separate step for the caller. Text and option members are
// left alone without a sign.
void Set_Member_Int(Configuration_Class& cfg, const Member_Descriptor& d, int value)
{
    if (d.Int_Field)
        cfg.*d.Int_Field = value;
    else if (d.Flag_Field)
        cfg.*d.Flag_Field = value != 0;
}

// Works for all kinds: an integer becomes its decimal digits, without the divisor applied, and a
// flag becomes "1" or "0".
QString Member_Text(const Configuration_Class& cfg, const Member_Descriptor& d)
{
    if (d.Text_Field)
        return cfg.*d.Text_Field;
    return QString::number(Member_Int(cfg, d));
}

// Not the mirror of Member_Text: digits meant for an integer or a flag are not parsed, and the
// member keeps its value. Numbers go through Set_Member_Int.
void Set_Member_Text(Configuration_Class& cfg, const Member_Descriptor& d, const QString& text)
{
    if (d.Text_Field)
        cfg.*d.Text_Field = text;
}

// The list is found by the field pointer, not by the key. A new option member needs a branch here,
// or its default position will be looked up in an empty list. Only the RPM source list varies with
// the variant.
QStringList Member_Options(const Member_Descriptor& d, Program_Variant variant)
{
    if (d.Text_Field == &C::RPM_Source)
        return RPM_Source_List(variant);
    if (d.Text_Field == &C::Inject_Type)
        return Injector_Type_List();
    if (d.Text_Field == &C::Liambda_Type)
        return Lambda_Type_List();
    if (d.Text_Field == &C::Level_Type)
        return Level_Type_List(true);
    return {};
}

// Decides whether a member gets a default at all, while Member_Default decides which one. For
// Zendar, LPG_on is left as it is and CNG_Variator is set; for the other variants it is the
// reverse.
bool Sets_Default(const Member_Descriptor& d, Program_Variant variant)
{
    if (d.Source == Default_Source::None)
        return false;
    if (d.Rule == Default_Rule::Not_In_Zendar)
        return variant != Program_Variant::Zendar;
    if (d.Rule == Default_Rule::Zendar_Only)
        return variant == Program_Variant::Zendar;
    return true;
}

// cfg is read only for LPG_on, in the two Zendar rules, so the caller chooses which state of the
// configuration counts: Apply_Defaults passes the one from before its changes, CFG_Check_Ranges
// the one it is working on.
int Member_Default(const Member_Descriptor& d, const Default_Conditions& conditions, const Configuration_Class& cfg)
{
    const bool zendar = conditions.Variant == Program_Variant::Zendar;
    switch (d.Rule) {
    case Default_Rule::Period_Save_Map:
        // 242 is 0xF2, which Period_Save_Map_Valid splits into period 2 and count 15. The plain
        // default of 100 is 0x64 and would pass the packed test too, but as period 4 and count 6.
        return conditions.Period_Packed ? 242 : d.Default;
    case Default_Rule::Power_Support:
        return conditions.Power_Input ? 1400 : d.Default;
    case Default_Rule::Power_Influence:
        return conditions.Power_Input ? 50 : d.Default;
    case Default_Rule::Zendar_CollPress:
        // The condition groups as (zendar && !LPG_on), so the entry's own number serves both the
        // other variants and Zendar with LPG_on set: Infl_CollPress_B0 is 20 there and 0
        // otherwise.
        return zendar && !cfg.LPG_on ? 0 : d.Default;
    case Default_Rule::Zendar_TempGas:
        return zendar && !cfg.LPG_on ? 20 : d.Default;
    case Default_Rule::Sorvik_Idle_RPM:
        return conditions.Variant == Program_Variant::Sorvik ? 900 : d.Default;
    case Default_Rule::Sorvik_Service_Speed:
        return conditions.Variant == Program_Variant::Sorvik ? 25 : d.Default;
    // Not_In_Zendar, Zendar_Only and Zendar_Petrol_Filter also end here: they govern whether a
    // default is set, not its value.
    default:
        return d.Default;
    }
}

// Meant for option members. For other kinds Member_Options gives an empty list, and Default is not
// a position.
QString Member_Default_Text(const Member_Descriptor& d, Program_Variant variant)
{
    return Option_Name(d.Default, Member_Options(d, variant));
}

// One call covers one source, and the order of calls can matter. MonoInject and NoSequentInject
// belong to Base and Petrol_Filter_ON to Extended: if Base is applied first, both are already
// false when Extended runs, and Zendar's petrol filter is switched on whatever they were before.
void Apply_Defaults(Configuration_Class& cfg, Default_Source source, const Default_Conditions& conditions)
{
    // Zendar's conditional defaults read MonoInject, NoSequentInject and LPG_on,
    // so they are taken from the configuration as it stood before.
    const Configuration_Class before = cfg;
    for (const auto& d : Member_Table()) {
        // A skipped member keeps its present value; it is not reset to 0 or to an empty text.
        if (d.Source != source || !Sets_Default(d, conditions.Variant))
            continue;
        // Zendar sets the petrol filter on only with sequential injection; otherwise it stays.
        if (d.Rule == Default_Rule::Zendar_Petrol_Filter && conditions.Variant == Program_Variant::Zendar
            && (before.MonoInject || before.NoSequentInject))
            continue;
        // Options take the name at their default position, while integers and flags take a number.
        // Text members match neither branch and stay as they are, even if an entry were given a
        // source.
        if (d.Kind == Member_Kind::Option)
            Set_Member_Text(cfg, d, Member_Default_Text(d, conditions.Variant));
        else if (d.Kind != Member_Kind::Text)
            Set_Member_Int(cfg, d, Member_Default(d, conditions, before));
    }
}

// Pulls a value to the nearest limit, unlike CFG_Check_Ranges, which falls back to the default: a
// PG_Temper of 200 becomes 110 here and 30 there. Step is not applied, so 32 stays 32 although the
// step is 5.
int Clamp_To_Range(const Member_Descriptor& d, int value)
{
    if (!d.Has_Range() || d.Kind != Member_Kind::Integer)
        return value;
    return std::clamp(value, d.Min, d.Max);
}

// The stored value has two readings. Plain, it is one number from 10 to 255, narrower than the
// table's 1 to 255. Packed, the low four bits hold the period and the next four the count, and
// neither may be 0: 0x11 (17) is the smallest valid value, while 0x10 and 0x0F fail.
bool Period_Save_Map_Valid(int value, bool packed)
{
    // The plain period's editor starts at 10.
    if (!packed)
        return value >= 10 && value <= 255;
    const int period = value & 0x0F;
    const int count = (value >> 4) & 0x0F;
    // The masks drop the higher bits, so the limits on the whole value are needed too: 273 (0x111)
    // would otherwise pass as period 1 and count 1.
    return value >= 0 && value <= 255 && period >= 1 && count >= 1;
}

// Repairs the configuration in place and returns whether anything was changed. Numbers come first,
// then options that hold the error text, and the injector timing last.
bool CFG_Check_Ranges(Configuration_Class& cfg, const Range_Check_Conditions& conditions)
{
    // Cleared first, so that the flag speaks of this call alone and not of an earlier check.
    cfg.CFG_Corrected = false;
    const int version = conditions.Firmware_Version;
    // 155 to 199 and everything from 205 up qualify; 200 to 204 do not.
    const bool big_support = version > 204 || Is_KR_Range(version);
    Default_Conditions defaults(conditions.Variant);
    defaults.Period_Packed = conditions.Period_Packed;
    defaults.Firmware_Version = version;

    for (const auto& d : Member_Table()) {
        if (d.Check == Check_Rule::Never)
            continue;
        // On other firmware PG_Delay and Inf_Coll_Press_Big are left as they stand, even when out
        // of range, and do not set the corrected flag.
        if (d.Check == Check_Rule::Firmware_Above_204_Or_KR && !big_support)
            continue;
        const int value = Member_Int(cfg, d);
        bool valid;
        // Goes by its own rule because a packed value is two numbers in one byte, which a single
        // pair of limits cannot test. A current range from the caller is not asked for here
        // either.
        if (d.Int_Field == &C::Period_Save_Map) {
            valid = Period_Save_Map_Valid(value, conditions.Period_Packed);
        } else {
            // The table's limits hold unless the caller supplies Current_Range and it returns a
            // range for this member; an empty answer falls back to the table. Only the limits are
            // tested, not the step.
            Editor_Range range { d.Min, d.Max };
            if (conditions.Current_Range)
                if (auto current = conditions.Current_Range(d))
                    range = *current;
            valid = value >= range.Min && value <= range.Max;
        }
        if (!valid) {
            // Reads cfg as corrected so far, not a copy from before the loop, so a default that
            // depends on another member sees that member's present value.
            Set_Member_Int(cfg, d, Member_Default(d, defaults, cfg));
            cfg.CFG_Corrected = true;
        }
    }

    // Replaces a field only when it holds the error text, in any letter case; another name that is
    // missing from the list is left alone. The result tells the caller whether follow-up work is
    // due. The positions passed below repeat the defaults in the table, so change both together.
    auto Fix_Option = [&](QString& field, const QStringList& list, int position) {
        if (field.compare(Option_Error_Text, Qt::CaseInsensitive) == 0) {
            field = Option_Name(position, list);
            cfg.CFG_Corrected = true;
            return true;
        }
        return false;
    };
    Fix_Option(cfg.RPM_Source, RPM_Source_List(conditions.Variant), 5);
    Fix_Option(cfg.Inject_Type, Injector_Type_List(), 1);
    // The settings that go with the type are applied only after a replacement. Doing it every time
    // would put a valid configuration's own values at risk. The level type below is handled the
    // same way.
    if (Fix_Option(cfg.Liambda_Type, Lambda_Type_List(), 1))
        CFG_Apply_Lambda_Type(cfg);
    if (Fix_Option(cfg.Level_Type, Level_Type_List(true), 1))
        CFG_Apply_Level_Type(cfg, 1);

    // Comes last so that it works on the injector type and the numbers as the repairs above left
    // them.
    if (Enforce_Injector_Timing(cfg))
        cfg.CFG_Corrected = true;
    return cfg.CFG_Corrected;
}

// Written out by hand because no group matches it: it takes the Identity members as well and
// leaves out some Base ones, such as Lambda_Corr_U. A new table entry does not appear in this list
// until its key is added here.
QStringList Car_File_Base_Keys(Program_Variant variant)
{
    QStringList keys { "Program_Name", "Program_Version", "Program_Date", "Work_Gas", "Work_Petrol", "PG_Temper",
        "PG_Pressure", "PG_RPM", "PG_Time", "PG_Delay", "PG_Preheating", "GP_Buzzer", "GP_Pressure", "GP_Time",
        "GP_RPM_Temp", "GP_RPM_Petrol", "GP_RPM_Gas", "Inf_Diff_Press", "Sup_Diff_Press", "Inf_Coll_Press_Big",
        "Inf_Coll_Press", "Sup_Coll_Press", "Inf_Temp_Gas", "Sup_Temp_Gas", "Inf_Lambda", "Sup_Lambda", "RPM_Source",
        "Check_Sensors", "Sensor_OFF", "Save_Map", "Period_Save_Map", "SaveMap_TempVap", "Polarity_Pulse", "MonoInject",
        "NoSequentInject", "Inject_Type", "Inject_Num", "Inject_Range", "Inject_Start", "Inject_Duty", "Inject_Period",
        "Inject_Accelerator", "Pressure_1_Bar", "Liambda_Type", "Liambda_Sensor", "Level_Type", "Level_Invert",
        "Level_Sensitiv", "Level_90", "Level_Low", "Level1", "Level2", "Level3", "Level4", "Level5", "Level_DIN1" };
    // Each key stands in the list once, so removing the first match is enough, and the order of
    // the rest is kept.
    if (!Program_Profile::Of(variant).Car_File_Inject_Accelerator)
        keys.removeOne(QStringLiteral("Inject_Accelerator"));
    return keys;
}

// These are the members of the table's Client group, in the same order. Car_Name is Internal there
// and so is absent here.
QStringList Car_File_Client_Keys()
{
    return { "Car_ID", "Car_Model", "Car_Engine", "Car_Jet", "Date_Mounting", "User_Name", "User_Phone", "User_Address",
        "User_eMail", "Car_Comments", "Date_Save" };
}

// The suffix begins with a space so that it can be joined straight onto a text; other keys get an
// empty string, which can be appended without a test.
QString Car_File_Comment_Suffix(const QString& key)
{
    return key == QLatin1String("PG_Preheating") ? QStringLiteral(" < 5") : QString();
}
