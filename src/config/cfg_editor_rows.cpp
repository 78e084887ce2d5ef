/*
 * Builds one fixed table that ties each editor control, by its name, to a configuration key, a
 * control kind and the rule that goes with it, then hands out the whole table or a single row.
 * Small helpers create a row and pass it by value through wrappers that each fill in one extra
 * aspect, so a table entry reads from the inside out. The table is built on first use, shared by
 * every caller and read-only afterwards. Lookups go by control name, because several controls
 * share one key.
 */
#include "config/cfg_editor_rows.h"
#include "config/extended_parameters.h"
#include <cstring>

namespace
{
using K = CFG_Editor_Kind;
using R = CFG_Rule;

// Starts a row for an up-down control. The name in shown is passed separately because it can't be
// derived from editor: UpDown_CFG_RPM_CollPress_1 goes with Edit_CFG_RPM_CollPress_1R. A rule left
// out becomes R::None, which Limited later treats as free to replace.
CFG_Editor_Row Up(const char* editor, const char* key, const char* shown, R rule = R::None)
{
    // Values are matched to the row's members by position, so this list depends on the member
    // order in the header. Members past the fifth keep their defaults until a wrapper changes
    // them.
    return { editor, key, K::Up_Down, shown, rule };
}
// Starts a row for a check box. It takes no shown argument, so the second optional value is the
// rule, one position earlier than in Up.
CFG_Editor_Row Box(const char* editor, const char* key, R rule = R::None)
{
    // The empty string holds the fourth position so that rule still lands in the fifth.
    return { editor, key, K::Check, "", rule };
}
// Takes a copy of the row and returns it changed, as the other wrappers do. Wrappers can therefore
// be nested around a temporary row, and No_Colour(Code(...)) gives the same row as
// Code(No_Colour(...)) because they write different members.
CFG_Editor_Row No_Colour(CFG_Editor_Row row)
{
    row.Recolour = false;
    return row;
}
// Replaces the row's default code with an explicit one. Zero is a value in its own right here: the
// service timer rows pass 0, while rows without this wrapper keep whatever default the header
// gives.
CFG_Editor_Row Code(CFG_Editor_Row row, int code)
{
    row.Code = code;
    return row;
}
// Records the name of another control that the row's sending is tied to. For example,
// Petrol_Filter_Factor names CheckBox_CFG_Petrol_Filter_ON. The name is plain text that the
// compiler doesn't check, so renaming a control means changing it here as well as in its own row.
CFG_Editor_Row Sent_While(CFG_Editor_Row row, const char* control)
{
    row.Send_While = control;
    return row;
}
// Puts a row into one or two influence groups. A support value shared by two groups names both:
// Supp_CollPress gets CollPress_S as its first and CollPress_B as its second, while
// Infl_CollPress_S0 gets just CollPress_S and leaves the second at -1.
CFG_Editor_Row Limited(CFG_Editor_Row row, Influence_Group group, int second = -1)
{
    // A rule chosen in Up wins over the general limit rule. Supp_Lambda comes in with
    // R::Lambda_Support and keeps it, yet still receives its group below, whereas Infl_Lambda
    // comes in with R::None and becomes R::Influence_Limit. Code that reads the groups therefore
    // can't rely on Rule being Influence_Limit.
    if (row.Rule == R::None)
        row.Rule = R::Influence_Limit;
    // Stored as a plain int, like the second group, where -1 must fit as the mark for no group.
    row.Limit_Group = int(group);
    // Written even when the caller gave no second group, so -1 replaces any earlier value.
    row.Limit_Group_2 = second;
    return row;
}
using G = Influence_Group;
// Links a row to a partner control with a direction of 1 or -1. It changes just this row, so a
// two-way link needs an entry on both sides with opposite signs: SaveMap_RPM_From names
// SaveMap_RPM_To with 1, and SaveMap_RPM_To names SaveMap_RPM_From with -1. When adding or
// removing such a pair, edit both rows together.
CFG_Editor_Row Push(CFG_Editor_Row row, const char* other, int direction)
{
    row.Push = other;
    row.Push_Direction = direction;
    return row;
}

// Creates the complete table and returns it by value. It is meant to be reached through
// CFG_Editor_Rows, since each direct call would make a separate vector whose rows have different
// addresses.
std::vector<CFG_Editor_Row> Build()
{
    // Keys may repeat, but control names must not, or the lookup would reach just the first row.
    // The LPG and CNG radio buttons both use LPG_on and differ in kind, Radio_On against
    // Radio_Off. ST_Speed and ST_Mileage share both key and rule, so only the control name tells
    // them apart. Entries written as bare brace lists bypass the helpers and fill later members by
    // position too, so adding or moving a member in the header means checking each of them.
    return {
        // Switch-over petrol to gas
        Push(Up("UpDown_CFG_PG_Temper", "PG_Temper", "Edit_CFG_PG_Temper"), "UpDown_CFG_GP_TempVap", -1),
        Up("UpDown_CFG_PG_Pressure", "PG_Pressure", "Edit_CFG_PG_Pressure", R::PG_Pressure),
        Up("UpDown_CFG_PG_RPM", "PG_RPM", "Edit_CFG_PG_RPM", R::PG_RPM),
        Up("UpDown_CFG_PG_Time", "PG_Time", "Edit_CFG_PG_Time"),
        Up("UpDown_CFG_PG_Delay", "PG_Delay", "Edit_CFG_PG_Delay"),
        Code(Box("CheckBox_CFG_PG_Preheating", "PG_Preheating", R::PG_Preheating), 82),
        Up("UpDown_CFG_PG_Preheating", "PG_Preheating_ms", "Edit_CFG_PG_Preheating"),
        Up("UpDown_CFG_PG_Preheating_Temp", "PG_Preheating_Temp", "Edit_CFG_PG_Preheating_Temp"),
        Box("CheckBox_CFG_PG_GAS_Hot_Engine", "PG_GAS_Hot_Engine"),
        Box("CheckBox_CFG_PG_GAS_Accident", "PG_GAS_Accident", R::GAS_Accident),
        Sent_While(Up("UpDown_CFG_GAS_Accident_Count", "GAS_Accident_Count", "Edit_CFG_GAS_Accident_Count"),
            "CheckBox_CFG_MAZDA_ON_Inject"),
        No_Colour(Up("UpDown_CFG_PG_YW_Delay", "PG_YW_Delay", "Edit_CFG_PG_YW_Delay")),
        No_Colour(Up("UpDown_CFG_PG_YW_Impulse", "PG_YW_Impulse", "Edit_CFG_PG_YW_Impulse")),
        // Switch-over gas to petrol
        Box("CheckBox_CFG_GP_Buzzer", "GP_Buzzer"),
        Up("UpDown_CFG_GP_Pressure", "GP_Pressure", "Edit_CFG_GP_Pressure", R::GP_Pressure),
        Box("CheckBox_CFG_GP_Pressure_High", "GP_Pressure_High_ON", R::GP_Pressure_High_ON),
        Up("UpDown_CFG_GP_Pressure_High", "GP_Pressure_High", "Edit_CFG_GP_Pressure_High"),
        Push(Up("UpDown_CFG_GP_TempVap", "GP_TempVap", "Edit_CFG_GP_TempVap"), "UpDown_CFG_PG_Temper", 1),
        Up("UpDown_CFG_GP_Time", "GP_Time", "Edit_CFG_GP_Time"),
        Box("CheckBox_CFG_GP_Link", "GP_Link"),
        Box("CheckBox_CFG_GP_RPM_Petrol_Idle", "GP_RPM_Petrol_Idle_ON", R::GP_RPM_Petrol_Idle_ON),
        Up("UpDown_CFG_GP_RPM_Petrol_Idle", "GP_RPM_Petrol_Idle", "Edit_CFG_GP_RPM_Petrol_Idle", R::Idle_RPM),
        Box("CheckBox_CFG_GP_Cut_Off_Mode_Time", "GP_Cut_Off_Mode_Time_ON", R::GP_Cut_Off_ON),
        Sent_While(Up("UpDown_CFG_GP_Cut_Off_Mode_Time", "GP_Cut_Off_Mode_Time", "Edit_CFG_GP_Cut_Off_Mode_Time"),
            "CheckBox_CFG_GP_Cut_Off_Mode_Time"),
        Box("CheckBox_CFG_BO_On", "Blow_Off_Mode_ON", R::Blow_Off_ON),
        Box("CheckBox_CFG_BO_Valve_ON", "Blow_Off_Valve_ON", R::Blow_Off_Period),
        Box("CheckBox_CFG_BO_Full_Group", "Blow_Off_Full_Group_ON", R::Blow_Off_Period),
        Push(Up("UpDown_CFG_BO_Press_High", "Blow_Off_Press_High", "Edit_CFG_BO_Press_High"), "UpDown_CFG_BO_Press_Low",
            -1),
        Push(Up("UpDown_CFG_BO_Press_Low", "Blow_Off_Press_Low", "Edit_CFG_BO_Press_Low"), "UpDown_CFG_BO_Press_High",
            1),
        Up("UpDown_CFG_BO_Gas_Pulse", "Blow_Off_Gas_Pulse", "Edit_CFG_BO_Gas_Pulse", R::Blow_Off_Period),
        Up("UpDown_CFG_BO_Gas_Period", "Blow_Off_Gas_Period", "Edit_CFG_BO_Gas_Period", R::Blow_Off_Period),
        // Temporary switching by RPM
        Box("CheckBox_CFG_GP_RPM_Temp", "GP_RPM_Temp", R::GP_RPM_Temp),
        Push(Up("UpDown_CFG_GP_RPM_Petrol", "GP_RPM_Petrol", "Edit_CFG_GP_RPM_Petrol"), "UpDown_CFG_GP_RPM_Gas", -1),
        Push(Up("UpDown_CFG_GP_RPM_Gas", "GP_RPM_Gas", "Edit_CFG_GP_RPM_Gas"), "UpDown_CFG_GP_RPM_Petrol", 1),
        // RPM
        { "ComboBox_CFG_RPM_Source", "RPM_Source", K::Combo, "", R::RPM_Source, "", 0, -1, false, true },
        No_Colour(Up("UpDown_CFG_RPM_Sensitiv", "RPM_Sensitiv", "Edit_CFG_RPM_Sensitiv", R::RPM_Sensitiv)),
        No_Colour(Up("UpDown_CFG_RPM_Filter", "RPM_Filter", "Edit_CFG_RPM_Filter")),
        Box("CheckBox_CFG_RPM_AutoFilter", "RPM_AutoFilter", R::RPM_AutoFilter),
        Box("CheckBox_CFG_RPM_Virtual", "RPM_Virtual", R::RPM_Virtual),
        // Save map
        Box("CheckBox_CFG_Save_Map", "Save_Map"),
        Box("CheckBox_CFG_Auto_Corr_Map", "Auto_Corr_MAP", R::Auto_Corr_Map),
        Up("UpDown_CFG_SaveMap_TempVap", "SaveMap_TempVap", "Edit_CFG_SaveMap_TempVap"),
        Push(Up("UpDown_CFG_SaveMap_RPM_From", "SaveMap_RPM_From", "Edit_CFG_SaveMap_RPM_From"),
            "UpDown_CFG_SaveMap_RPM_To", 1),
        Push(Up("UpDown_CFG_SaveMap_RPM_To", "SaveMap_RPM_To", "Edit_CFG_SaveMap_RPM_To"),
            "UpDown_CFG_SaveMap_RPM_From", -1),
        No_Colour(Up("UpDown_CFG_Period_Save_Map", "Period_Save_Map", "", R::Period_Save_Map)),
        No_Colour(Code(Up("UpDown_CFG_Num_Save_Map", "Period_Save_Map", "", R::Num_Save_Map), 0)),
        // Pressure sensor
        { "ComboBox_CFG_Map_Type", "Pressure_1_Bar", K::Combo, "", R::Map_Type, "", 0, 0, false },
        Up("UpDown_CFG_Pressure_1_Bar", "Pressure_1_Bar", "Edit_CFG_Pressure_1_Bar", R::Pressure_1_Bar),
        // Lambda
        { "ComboBox_CFG_Liambda_Type", "Liambda_Type", K::Combo, "", R::Liambda_Type },
        No_Colour(Box("CheckBox_CFG_Liambda_Sensor", "Liambda_Sensor", R::Liambda_Sensor)),
        // Gas type and sensor check
        { "RadioButton_CFG_LPG", "LPG_on", K::Radio_On, "", R::Gas_Type },
        { "RadioButton_CFG_CNG", "LPG_on", K::Radio_Off, "", R::Gas_Type },
        No_Colour(Box("CheckBox_CFG_CNG_Variator", "CNG_Variator", R::Variator)),
        { "RadioButton_CFG_Check_Sensors1", "Check_Sensors", K::Radio_On },
        { "RadioButton_CFG_Check_Sensors2", "Check_Sensors", K::Radio_Off },
        Box("CheckBox_CFG_Sensor_OFF", "Sensor_OFF", R::Sensor_OFF),
        // Petrol injection
        No_Colour(Up("UpDown_CFG_Petrol_Filter", "Petrol_Filter", "Edit_CFG_Petrol_Filter")),
        Box("CheckBox_CFG_Petrol_Filter_ON", "Petrol_Filter_ON", R::Petrol_Filter_ON),
        No_Colour(Box("CheckBox_CFG_Petrol_Pass_ON", "Petrol_Pass_ON", R::Petrol_Pass_ON)),
        Sent_While(Up("UpDown_CFG_Petrol_Filter_Factor", "Petrol_Filter_Factor", "Edit_CFG_Petrol_Filter_Factor"),
            "CheckBox_CFG_Petrol_Filter_ON"),
        Box("CheckBox_CFG_MAZDA_ON_Inject", "MAZDA_ON_Inject", R::Inject_Mode),
        Sent_While(Up("UpDown_CFG_MAZDA_Factor_Inject", "MAZDA_Factor_Inject", "Edit_CFG_MAZDA_Factor_Inject"),
            "CheckBox_CFG_MAZDA_ON_Inject"),
        Box("CheckBox_CFG_LANOS_ON_Inject", "LANOS_ON_Inject", R::Inject_Mode),
        Box("CheckBox_CFG_Enrichment_Petrol", "Enrichment_Petrol_ON", R::Enrichment_Petrol),
        Up("UpDown_CFG_Enrichment_Petrol_RPM", "Enrichment_Petrol_RPM", "Edit_CFG_Enrichment_Petrol_RPM"),
        Up("UpDown_CFG_Enrichment_Petrol_mls", "Enrichment_Petrol_mls", "Edit_CFG_Enrichment_Petrol_mls"),
        // Gas injection
        { "ComboBox_CFG_Inject_Type", "Inject_Type", K::Combo, "", R::Inject_Type },
        No_Colour(Up("UpDown_CFG_Inject_Num", "Inject_Num", "Edit_CFG_Inject_Num", R::Inject_Num)),
        Up("UpDown_CFG_Inject_Range", "Inject_Range", "Edit_CFG_Inject_Range"),
        Up("UpDown_CFG_Inject_Start", "Inject_Start", "Edit_CFG_Inject_Start", R::Inject_Start),
        Up("UpDown_CFG_Inject_PWM_DutyCycle", "Inject_Duty", "", R::PWM_Duty),
        Up("UpDown_CFG_Inject_PWM_Freq", "Inject_Period", "", R::PWM_Freq),
        No_Colour(
            Code(Up("UpDown_CFG_Inject_PWM_Accelerator", "Inject_Accelerator", "Edit_CFG_Inject_PWM_Accelerator"), 0)),
        Box("CheckBox_CFG_Inject_Auto", "Inject_Auto", R::Inject_Auto),
        Up("UpDown_CFG_Inject_Auto", "Inject_AutoTempGas", "Edit_CFG_Inject_Auto"),
        Box("CheckBox_CFG_Inject_PMC", "Inject_PMC", R::Inject_PMC),
        Box("CheckBox_CFG_Inject_SC", "Inject_SC"),
        Box("CheckBox_CFG_Inject_Corr", "Inject_Corr", R::Inject_Corr),
        Up("UpDown_CFG_Inject_Corr_Count", "Inject_Corr_Count", "Edit_CFG_Inject_Corr_Count"),
        Up("UpDown_CFG_Inject_Corr_Factor", "Inject_Corr_Factor", "Edit_CFG_Inject_Corr_Factor"),
        // Level sensor
        { "ComboBox_CFG_Level_Type", "Level_Type", K::Combo, "", R::Level_Type, "", 0, -1, false },
        { "TrackBar_CFG_Level1", "Level1", K::Track_Bar, "Edit_CFG_Level1", R::Level_Threshold, "", 0, -1, false },
        { "TrackBar_CFG_Level2", "Level2", K::Track_Bar, "Edit_CFG_Level2", R::Level_Threshold, "", 0, -1, false },
        { "TrackBar_CFG_Level3", "Level3", K::Track_Bar, "Edit_CFG_Level3", R::Level_Threshold, "", 0, -1, false },
        { "TrackBar_CFG_Level4", "Level4", K::Track_Bar, "Edit_CFG_Level4", R::Level_Threshold, "", 0, -1, false },
        { "TrackBar_CFG_Level5", "Level5", K::Track_Bar, "Edit_CFG_Level5", R::Level_Threshold, "", 0, -1, false },
        No_Colour(Code(Box("CheckBox_CFG_Level_Invert", "Level_Invert", R::Level_Invert), 84)),
        No_Colour(Code(Box("CheckBox_CFG_Level_Low", "Level_Low"), 84)),
        No_Colour(Code(Box("CheckBox_CFG_Level_90", "Level_90"), 84)),
        No_Colour(Code(Box("CheckBox_CFG_Level_DIN1", "Level_DIN1"), 0)),
        // Influence and support, basic table
        Up("UpDown_CFG_Influence_DifferentPressure", "Inf_Diff_Press", "Edit_CFG_Influence_DifferentPressure"),
        Up("UpDown_CFG_Support_DifferentPressure", "Sup_Diff_Press", "Edit_CFG_Support_DifferentPressure",
            R::Support_Diff_Press),
        Up("UpDown_CFG_Influence_CollectorPressure", "Inf_Coll_Press", "Edit_CFG_Influence_CollectorPressure"),
        Up("UpDown_CFG_Influence_CollectorPressure_Big", "Inf_Coll_Press_Big",
            "Edit_CFG_Influence_CollectorPressure_Big"),
        Up("UpDown_CFG_Support_CollectorPressure", "Sup_Coll_Press", "Edit_CFG_Support_CollectorPressure",
            R::Support_Coll_Press),
        Up("UpDown_CFG_Influence_TempGas", "Inf_Temp_Gas", "Edit_CFG_Influence_TempGas"),
        No_Colour(Up("UpDown_CFG_Support_TempGas", "Sup_Temp_Gas", "Edit_CFG_Support_TempGas", R::Support_Temp_Gas)),
        Up("UpDown_CFG_Influence_Lambda", "Inf_Lambda", "Edit_CFG_Influence_Lambda"),
        Up("UpDown_CFG_Support_Lambda", "Sup_Lambda", "Edit_CFG_Support_Lambda", R::Lambda_Support),
        // Influence and support, extended table
        Up("UpDown_CFG_RPM_CollPress_1", "RPM_CollPress_1", "Edit_CFG_RPM_CollPress_1R", R::RPM_CollPress),
        Up("UpDown_CFG_RPM_CollPress_2", "RPM_CollPress_2", "Edit_CFG_RPM_CollPress_2R", R::RPM_CollPress),
        Up("UpDown_CFG_RPM_CollPress_3", "RPM_CollPress_3", "Edit_CFG_RPM_CollPress_3R", R::RPM_CollPress),
        Limited(Up("UpDown_CFG_Supp_CollPress", "Supp_CollPress", "Edit_CFG_Supp_CollPress"), G::CollPress_S,
            int(G::CollPress_B)),
        Limited(Up("UpDown_CFG_Infl_CollPress_S0", "Infl_CollPress_S0", "Edit_CFG_Infl_CollPress_S0"), G::CollPress_S),
        Limited(Up("UpDown_CFG_Infl_CollPress_S1", "Infl_CollPress_S1", "Edit_CFG_Infl_CollPress_S1"), G::CollPress_S),
        Limited(Up("UpDown_CFG_Infl_CollPress_S2", "Infl_CollPress_S2", "Edit_CFG_Infl_CollPress_S2"), G::CollPress_S),
        Limited(Up("UpDown_CFG_Infl_CollPress_S3", "Infl_CollPress_S3", "Edit_CFG_Infl_CollPress_S3"), G::CollPress_S),
        Limited(Up("UpDown_CFG_Infl_CollPress_B0", "Infl_CollPress_B0", "Edit_CFG_Infl_CollPress_B0"), G::CollPress_B),
        Limited(Up("UpDown_CFG_Infl_CollPress_B1", "Infl_CollPress_B1", "Edit_CFG_Infl_CollPress_B1"), G::CollPress_B),
        Limited(Up("UpDown_CFG_Infl_CollPress_B2", "Infl_CollPress_B2", "Edit_CFG_Infl_CollPress_B2"), G::CollPress_B),
        Limited(Up("UpDown_CFG_Infl_CollPress_B3", "Infl_CollPress_B3", "Edit_CFG_Infl_CollPress_B3"), G::CollPress_B),
        Limited(Up("UpDown_CFG_Supp_DiffPress", "Supp_DiffPress", "Edit_CFG_Supp_DiffPress"), G::DiffPress_S,
            int(G::DiffPress_B)),
        Limited(Up("UpDown_CFG_Infl_DiffPress_S", "Infl_DiffPress_S", "Edit_CFG_Infl_DiffPress_S"), G::DiffPress_S),
        Limited(Up("UpDown_CFG_Infl_DiffPress_B", "Infl_DiffPress_B", "Edit_CFG_Infl_DiffPress_B"), G::DiffPress_B),
        Limited(
            Up("UpDown_CFG_Supp_TempGas", "Supp_TempGas", "Edit_CFG_Supp_TempGas"), G::TempGas_S, int(G::TempGas_B)),
        // The gas-temperature limits follow only their support.
        Up("UpDown_CFG_Infl_TempGas_S", "Infl_TempGas_S", "Edit_CFG_Infl_TempGas_S"),
        Up("UpDown_CFG_Infl_TempGas_B", "Infl_TempGas_B", "Edit_CFG_Infl_TempGas_B"),
        Limited(Up("UpDown_CFG_Supp_Lambda", "Supp_Lambda", "Edit_CFG_Supp_Lambda", R::Lambda_Support), G::Lambda),
        Limited(Up("UpDown_CFG_Infl_Lambda", "Infl_Lambda", "Edit_CFG_Infl_Lambda"), G::Lambda),
        // Service timer
        No_Colour(Code(Box("CheckBox_CFG_ST_Block_Gas", "Service_Time_Block", R::Service_Block), 0)),
        No_Colour(Code(Up("UpDown_CFG_ST_Set", "Service_Time", "Edit_CFG_ST_Set", R::Service_Time), 0)),
        No_Colour(Code(Up("UpDown_CFG_ST_Speed", "Service_Time_Speed", "Edit_CFG_ST_Speed", R::Service_Speed), 0)),
        No_Colour(Code(Up("UpDown_CFG_ST_Mileage", "Service_Time_Speed", "Edit_CFG_ST_Mileage", R::Service_Speed), 0)),
        // Yellow wire
        { "ComboBox_CFG_PG_Yellow_Wire", "PG_Yellow_Wire", K::Combo, "", R::Yellow_Wire, "", 0, 159, false },
    };
}
} // namespace

// Gives access to the shared table in the order written in Build. The reference is const and
// nothing changes the vector later, so references and pointers to its rows stay valid until static
// objects are destroyed at program exit.
const std::vector<CFG_Editor_Row>& CFG_Editor_Rows()
{
    // Being local and static, the table is built once, on the first call, and C++ makes that step
    // safe when several threads arrive together. It also means code running during the start-up of
    // other static objects gets a finished table.
    static const std::vector<CFG_Editor_Row> rows = Build();
    return rows;
}

// Finds the row for a control name and returns a pointer into the shared table, which the caller
// must not delete. The argument must be a valid, null-terminated string because it goes straight
// to strcmp.
const CFG_Editor_Row* CFG_Editor_Row_Of(const char* editor)
{
    // A linear scan that compares text rather than pointers, since equal names may be stored at
    // different addresses. The match is exact and case-sensitive, and the first hit ends the
    // search. Iterating by reference matters: the address of a copied row would dangle after the
    // return.
    for (const auto& row : CFG_Editor_Rows())
        if (std::strcmp(row.Editor, editor) == 0)
            return &row;
    // A control without a row is a normal outcome, so callers must test for null before using the
    // result.
    return nullptr;
}
