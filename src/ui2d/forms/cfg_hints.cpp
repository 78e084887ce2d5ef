/*
 * Puts tooltips on the controls of the Configuration page by matching control names to language
 * keys. A fixed table holds the hints that stay the same, and a short list is made afresh for
 * those that depend on the controller. Apply_CFG_Hints is the entry point: it reads the
 * controller's state from the program context, indexes the page's controls and sends both sets of
 * rows through Apply_Hint_Rows, which looks up the texts and sets them. Nothing here follows later
 * changes by itself, so a new language or controller shows in the hints only after another call.
 */
#include "ui2d/forms/cfg_hints.h"
#include "config/forms/configuration_page.h"
#include "config/text_utilities.h"
#include "link/firmware_version.h"
#include "platform/forms/control_index.h"
#include "program/program_context.h"
#include "ui2d/forms/form_viretogas.h"
#include "ui2d/forms/viretogas_windows.h"
#include <QWidget>

namespace
{
// Shorter rows for the table below: the page's hints are never wrapped.
struct Row {
    // The name by which Control_Index finds the widget. A name that finds nothing is passed over
    // in silence, so renaming a control on the page without changing its row here loses the hint
    // with no message.
    const char* Control;
    // The language key of the hint, read as Latin-1 by Apply_Hint_Rows, so it has to stay within
    // those characters. Several controls may share a key: Label_CFG_PG_Temper and
    // UpDown_CFG_PG_Temper both show PG_Temper_Hint, and a changed text reaches both.
    const char* Key;
};

// Rows are independent of one another, so their order matters only if a control is named twice:
// the later row would then win, because setToolTip replaces the earlier text. A group of controls
// can point to one text, as TrackBar_CFG_Level1 to 5 and Edit_CFG_Level1 to 5 do with Level_Hint.
// A control whose hint depends on the controller, such as UpDown_CFG_Infl_Lambda, belongs in
// CFG_State_Hint_Rows instead; that list is applied after this one and would overwrite a text
// given here.
constexpr Row CFG_Rows[] = {
    { "Panel_CFG_Options_List", "Options_List_Hint" },
    { "Label_CFG_PG_Temper", "PG_Temper_Hint" },
    { "UpDown_CFG_PG_Temper", "PG_Temper_Hint" },
    { "Label_CFG_PG_Pressure", "PG_Pressure_Hint" },
    { "UpDown_CFG_PG_Pressure", "PG_Pressure_Hint" },
    { "Label_CFG_PG_RPM", "PG_RPM_Hint" },
    { "UpDown_CFG_PG_RPM", "PG_RPM_Hint" },
    { "Label_CFG_PG_Time", "PG_Time_Hint" },
    { "UpDown_CFG_PG_Time", "PG_Time_Hint" },
    { "Label_CFG_PG_Delay", "PG_Delay_Hint" },
    { "UpDown_CFG_PG_Delay", "PG_Delay_Hint" },
    { "CheckBox_CFG_PG_GAS_Accident", "PG_GAS_Accident_Hint" },
    { "Label_CFG_PG_GAS_Accident", "PG_GAS_Accident_Hint" },
    { "Label_CFG_GAS_Accident_Current", "PG_GAS_Accident_Curr_Hint" },
    { "Button_CFG_GAS_Accident_Current", "PG_GAS_Accident_Curr_Clr_Hint" },
    { "Label_CFG_GAS_Accident_Count", "PG_GAS_Accident_Count_Hint" },
    { "CheckBox_CFG_PG_GAS_Hot_Engine", "PG_GAS_Hot_Engine_Hint" },
    { "Label_CFG_PG_GAS_Hot_Engine", "PG_GAS_Hot_Engine_Hint" },
    { "Label_CFG_PG_Yellow_Wire", "PG_Yellow_Wire_Hint" },
    { "Label_CFG_GP_Buzzer", "GP_Buzzer_Hint" },
    { "CheckBox_CFG_GP_Buzzer", "GP_Buzzer_Hint" },
    { "Label_CFG_GP_Pressure", "GP_Pressure_Hint" },
    { "UpDown_CFG_GP_Pressure", "GP_Pressure_Hint" },
    { "Label_CFG_GP_Pressure_High", "GP_Pressure_High_Hint" },
    { "Label_CFG_GP_TempVap", "GP_TempVap_Hint" },
    { "UpDown_CFG_GP_TempVap", "GP_TempVap_Hint" },
    { "Label_CFG_GP_Link", "GP_Link_Hint" },
    { "CheckBox_CFG_GP_Link", "GP_Link_Hint" },
    { "Label_CFG_GP_Time", "GP_Time_Hint" },
    { "UpDown_CFG_GP_Time", "GP_Time_Hint" },
    { "CheckBox_CFG_GP_RPM_Temp", "GP_RPM_Temp_Hint" },
    { "UpDown_CFG_GP_RPM_Petrol", "GP_RPM_Petrol_Hint" },
    { "Label_CFG_GP_RPM_Gas", "GP_RPM_Gas_Hint" },
    { "UpDown_CFG_GP_RPM_Gas", "GP_RPM_Gas_Hint" },
    { "Label_CFG_GP_RPM_Petrol_Idle", "GP_RPM_Petrol_Idle_Hint" },
    { "Label_CFG_GP_Cut_Off_Mode_Time", "GP_Cut_Off_Mode_Time_Hint" },
    { "Label_CFG_RPM_Source", "RPM_Source_Hint" },
    { "Label_CFG_RPM_Sensitiv", "RPM_Sensitiv_Hint" },
    { "UpDown_CFG_RPM_Sensitiv", "RPM_Sensitiv_Hint" },
    { "Label_CFG_RPM_Filter", "RPM_Filter_Hint" },
    { "UpDown_CFG_RPM_Filter", "RPM_Filter_Hint" },
    { "Label_CFG_RPM_AutoFilter", "RPM_AutoFilter_Hint" },
    { "CheckBox_CFG_RPM_AutoFilter", "RPM_AutoFilter_Hint" },
    { "CheckBox_CFG_RPM_Virtual", "RPM_Virtual_Hint" },
    { "Label_CFG_RPM_Virtual", "RPM_Virtual_Hint" },
    { "Label_CFG_RPM_Prescaler", "RPM_Prescaler_Hint" },
    { "ComboBox_CFG_RPM_Source", "RPM_Prescaler_Hint" },
    { "Button_CFG_RPM_set", "RPM_set_Hint" },
    { "Label_CFG_Polarity_Pulse", "Polarity_Pulse_Hint" },
    { "Image_CFG_Plius", "Polarity_Pulse_Hint" },
    { "Image_CFG_Minus", "Polarity_Pulse_Hint" },
    { "CheckBox_CFG_Polarity_Plius", "Polarity_Pulse_Hint" },
    { "CheckBox_CFG_Polarity_Minus", "Polarity_Pulse_Hint" },
    { "Image_CFG_Polarity", "Polarity_Pulse_Hint" },
    { "Label_CFG_SequentInjection", "SequentInjection_Hint" },
    { "RadioButton_CFG_SequentInjection", "SequentInjection_Hint" },
    { "Label_CFG_NoSequentInjection", "NoSequentInjection_Hint" },
    { "RadioButton_CFG_NoSequentInjection", "NoSequentInjection_Hint" },
    { "Label_CFG_MonoInjection", "MonoInjection_Hint" },
    { "RadioButton_CFG_MonoInjection", "MonoInjection_Hint" },
    { "CheckBox_CFG_Petrol_Pass_ON", "Petrol_Pass_Hint" },
    { "Label_CFG_Petrol_Pass_ON", "Petrol_Pass_Hint" },
    { "CheckBox_CFG_Petrol_Filter_ON", "Petrol_Filter_Hint" },
    { "Label_CFG_Petrol_Filter_ON", "Petrol_Filter_Hint" },
    { "UpDown_CFG_Petrol_Filter", "Petrol_Filter_Hint" },
    { "Label_CFG_Petrol_Filter_Factor", "Petrol_Filter_Factor_Hint" },
    { "Button_Inject_Detect", "Button_Inject_Detect_Hint" },
    { "Label_CFG_MAZDA_ON_Inject", "MAZDA_ON_Injection_Hint" },
    { "Label_CFG_MAZDA_Factor_Inject", "MAZDA_Factor_Injection_Hint" },
    { "Label_CFG_LANOS_ON_Inject", "LANOS_ON_Injection_Hint" },
    { "Label_CFG_Enrichment_Petrol", "Enrichment_Petrol_Hint" },
    { "Label_CFG_Enrichment_Petrol_RPM", "Enrichment_Petrol_RPM_Hint" },
    { "Label_CFG_Enrichment_Petrol_mls", "Enrichment_Petrol_mls_Hint" },
    { "CheckBox_CFG_Save_Map", "Save_Map_Hint" },
    { "Label_CFG_Save_Map", "Save_Map_Hint" },
    { "UpDown_CFG_Period_Save_Map", "Period_Save_Map_Hint" },
    { "CheckBox_CFG_Auto_Corr_Map", "Auto_Corr_Map_Hint" },
    { "Label_CFG_Auto_Corr_Map", "Auto_Corr_Map_Hint" },
    { "Label_CFG_SaveMap_TempVap", "SaveMap_TempVap_Hint" },
    { "UpDown_CFG_SaveMap_TempVap", "SaveMap_TempVap_Hint" },
    { "Label_CFG_SaveMap_RPM", "SaveMap_RPM_Hint" },
    { "Label_CFG_SaveMap_RPM_From", "SaveMap_RPM_From_Hint" },
    { "Label_CFG_SaveMap_RPM_To", "SaveMap_RPM_To_Hint" },
    { "ComboBox_CFG_Inject_Type", "Inject_Type_Hint" },
    { "Label_CFG_Inject_Type", "Inject_Type_Hint" },
    { "Label_CFG_Inject_Number", "Inject_Num_Hint" },
    { "UpDown_CFG_Inject_Num", "Inject_Num_Hint" },
    { "Label_CFG_Inject_Range", "Inject_Range_Hint" },
    { "UpDown_CFG_Inject_Range", "Inject_Range_Hint" },
    { "Label_CFG_Inject_Start", "Inject_Start_Hint" },
    { "UpDown_CFG_Inject_Start", "Inject_Start_Hint" },
    { "Label_CFG_Inject_PWM", "Inject_PWM_Hint" },
    { "Label_CFG_Inject_PWM_DutyCycle", "Inject_Duty_Hint" },
    { "UpDown_CFG_Inject_PWM_DutyCycle", "Inject_Duty_Hint" },
    { "Label_CFG_Inject_PWM_Freq", "Inject_Period_Hint" },
    { "UpDown_CFG_Inject_PWM_Freq", "Inject_Period_Hint" },
    { "CheckBox_CFG_Inject_Auto", "Inject_Auto_Hint" },
    { "Label_CFG_Inject_Auto", "Inject_Auto_Hint" },
    { "UpDown_CFG_Inject_Auto", "Inject_Auto_Hint" },
    { "CheckBox_CFG_Inject_Corr", "Inject_Corr_Hint" },
    { "Label_CFG_Inject_Corr", "Inject_Corr_Hint" },
    { "UpDown_CFG_Inject_Corr_Count", "Inject_Corr_Count_Hint" },
    { "Label_CFG_Inject_Corr_Count", "Inject_Corr_Count_Hint" },
    { "UpDown_CFG_Inject_Corr_Factor", "Inject_Corr_Factor_Hint" },
    { "Label_CFG_Inject_Corr_Factor", "Inject_Corr_Factor_Hint" },
    { "CheckBox_CFG_Inject_PMC", "Inject_PMC_Hint" },
    { "Label_CFG_Inject_PMC", "Inject_PMC_Hint" },
    { "Label_CFG_Inject_PWM_Accelerator", "Inject_PMC_Accelerator_Hint" },
    { "Edit_CFG_Inject_PWM_Accelerator", "Inject_PMC_Accelerator_Hint" },
    { "UpDown_CFG_Inject_PWM_Accelerator", "Inject_PMC_Accelerator_Hint" },
    { "CheckBox_CFG_Inject_SC", "Inject_SC_Hint" },
    { "Label_CFG_Inject_SC", "Inject_SC_Hint" },
    { "ComboBox_CFG_Level_Type", "Level_Type_Hint" },
    { "Label_CFG_Level_Invert", "Level_Invert_Hint" },
    { "CheckBox_CFG_Level_Invert", "Level_Invert_Hint" },
    { "LabelCFG_Level_90", "Level_90_Hint" },
    { "CheckBox_CFG_Level_90", "Level_90_Hint" },
    { "Label_CFG_Level_Sensor_Current", "Level_Sensor_Current_Hint" },
    { "Label_CFG_Level_Low", "Level_Low_Hint" },
    { "CheckBox_CFG_Level_Low", "Level_Low_Hint" },
    { "TrackBar_CFG_Level1", "Level_Hint" },
    { "TrackBar_CFG_Level2", "Level_Hint" },
    { "TrackBar_CFG_Level3", "Level_Hint" },
    { "TrackBar_CFG_Level4", "Level_Hint" },
    { "TrackBar_CFG_Level5", "Level_Hint" },
    { "Edit_CFG_Level1", "Level_Hint" },
    { "Edit_CFG_Level2", "Level_Hint" },
    { "Edit_CFG_Level3", "Level_Hint" },
    { "Edit_CFG_Level4", "Level_Hint" },
    { "Edit_CFG_Level5", "Level_Hint" },
    { "Label_CFG_Level_Current", "Level_Current_Hint" },
    { "Edit_CFG_Level_Current", "Level_Current_Hint" },
    { "Label_CFG_Level_Etalon", "Level_Etalon_Hint" },
    { "Edit_CFG_Level_Etalon", "Level_Etalon_Hint" },
    { "UpDown_CFG_Level_Etalon", "Level_Etalon_Hint" },
    { "Button_CFG_LevelSensor_Clr", "Button_CFG_LevelSensor_Clr_Hint" },
    { "Button_CFG_LevelSensor_Set", "Button_CFG_LevelSensor_Set_Hint" },
    { "CheckBox_CFG_Level_DIN1", "GL_DIN1_Hint" },
    { "ComboBox_CFG_Map_Type", "Map_Type_Hint" },
    { "Label_CFG_Map_Type", "Map_Type_Hint" },
    { "Label_CFG_PressureVap", "PressureVap_Hint" },
    { "Label_CFG_PressureCol", "PressureCol_Hint" },
    { "Label_CFG_Pressure_1_Bar", "Pressure_1_Bar_Hint" },
    { "UpDown_CFG_Pressure_1_Bar", "Pressure_1_Bar_Hint" },
    { "Label_CFG_Liambda_Sensor", "Liambda_Sensor_Hint" },
    { "CheckBox_CFG_Liambda_Sensor", "Liambda_Sensor_Hint" },
    { "Label_CFG_Liambda_Type", "Liambda_Type_Hint" },
    { "ComboBox_CFG_Liambda_Type", "Liambda_Type_Hint" },
    { "Button_CFG_Lambda", "Liambda_Corr_Hint" },
    { "Label_CFG_LPG", "LPG_Hint" },
    { "Label_CFG_CNG", "CNG_Hint" },
    { "CheckBox_CFG_CNG_Variator", "CNG_Variator_Hint" },
    { "Label_CFG_CNG_Variator", "CNG_Variator_Hint" },
    { "RadioGroup_CFG_Check_Sensors1", "Check_Sensors1_Hint" },
    { "RadioButton_CFG_Check_Sensors1", "Check_Sensors1_Hint" },
    { "RadioGroup_CFG_Check_Sensors2", "Check_Sensors2_Hint" },
    { "RadioButton_CFG_Check_Sensors2", "Check_Sensors2_Hint" },
    { "Label_CFG_Sensor_OFF", "Sensor_OFF_Hint" },
    { "CheckBox_CFG_Sensor_OFF", "Sensor_OFF_Hint" },
    { "Label_CFG_Influence", "Influence_Hint" },
    { "Label_CFG_Infl_Smaller", "Infl_Smaller_Hint" },
    { "Label_CFG_Infl_Smaller2", "Infl_Smaller_Hint" },
    { "Label_CFG_Infl_Bigger", "Infl_Bigger_Hint" },
    { "Label_CFG_Infl_Bigger2", "Infl_Bigger_Hint" },
    { "Label_CFG_Infl_RPM", "Infl_CollRPM_Hint" },
    { "UpDown_CFG_RPM_CollPress_1", "Infl_CollRPM_Hint" },
    { "UpDown_CFG_RPM_CollPress_2", "Infl_CollRPM_Hint" },
    { "UpDown_CFG_RPM_CollPress_3", "Infl_CollRPM_Hint" },
    { "Label_CFG_Support", "Supp_CollPress_Hint" },
    { "UpDown_CFG_Supp_CollPress", "Supp_CollPress_Hint" },
    { "UpDown_CFG_Infl_CollPress_S0", "Infl_CollPress_S_Hint" },
    { "UpDown_CFG_Infl_CollPress_S1", "Infl_CollPress_S_Hint" },
    { "UpDown_CFG_Infl_CollPress_S2", "Infl_CollPress_S_Hint" },
    { "UpDown_CFG_Infl_CollPress_S3", "Infl_CollPress_S_Hint" },
    { "UpDown_CFG_Infl_CollPress_B0", "Infl_CollPress_B_Hint" },
    { "UpDown_CFG_Infl_CollPress_B1", "Infl_CollPress_B_Hint" },
    { "UpDown_CFG_Infl_CollPress_B2", "Infl_CollPress_B_Hint" },
    { "UpDown_CFG_Infl_CollPress_B3", "Infl_CollPress_B_Hint" },
    { "Label_CFG_Support2", "Support_Hint" },
    { "Label_CFG_Infl_Support", "Support_Hint" },
    { "Label_CFG_Supp_DiffPress_Dim", "Supp_DiffPress_Hint" },
    { "UpDown_CFG_Supp_DiffPress", "Supp_DiffPress_Hint" },
    { "UpDown_CFG_Infl_DiffPress_B", "Infl_DiffPress_B_Hint" },
    { "UpDown_CFG_Infl_DiffPress_S", "Infl_DiffPress_S_Hint" },
    { "Label_CFG_Supp_TempGas_Dim", "Supp_TempGas_Hint" },
    { "UpDown_CFG_Supp_TempGas", "Supp_TempGas_Hint" },
    { "UpDown_CFG_Infl_TempGas_B", "Infl_TempGas_B_Hint" },
    { "UpDown_CFG_Infl_TempGas_S", "Infl_TempGas_S_Hint" },
    { "Button_CFG_Infl_Clear", "Infl_Clear_Hint" },
    { "Button_CFG_Infl_Default", "Infl_Default_Hint" },
    { "Label_CFG_Influence_DifferentPressure", "Inf_Diff_Press_Hint" },
    { "UpDown_CFG_Influence_DifferentPressure", "Inf_Diff_Press_Hint" },
    { "Label_CFG_Influence_CollectorPressure", "Inf_Coll_Press_Hint" },
    { "Label_CFG_InflCollPress_Big", "Inf_Coll_Press_Big_Hint" },
    { "UpDown_CFG_Influence_CollectorPressure_Big", "Inf_Coll_Press_Big_Hint" },
    { "Label_CFG_InflCollPress_Small", "Inf_Coll_Press_Small_Hint" },
    { "UpDown_CFG_Influence_CollectorPressure", "Inf_Coll_Press_Small_Hint" },
    { "Label_CFG_Influence_TempGas", "Inf_Temp_Gas_Hint" },
    { "UpDown_CFG_Influence_TempGas", "Inf_Temp_Gas_Hint" },
    { "Label_CFG_Influence_Lambda", "Inf_Lambda_Hint" },
    { "UpDown_CFG_Influence_Lambda", "Inf_Lambda_Hint" },
    { "Label_CFG_Support_DifferentPressure_Dim", "Sup_Diff_Press_Hint" },
    { "UpDown_CFG_Support_DifferentPressure", "Sup_Diff_Press_Hint" },
    { "Label_CFG_Support_CollectorPressure_Dim", "Sup_Coll_Press_Hint" },
    { "UpDown_CFG_Support_CollectorPressure", "Sup_Coll_Press_Hint" },
    { "Label_CFG_Support_TempGas_Dim", "Sup_Temp_Gas_Hint" },
    { "UpDown_CFG_Support_TempGas", "Sup_Temp_Gas_Hint" },
    { "Label_CFG_Support_Lambda_Dim", "Sup_Lambda_Hint" },
    { "UpDown_CFG_Support_Lambda", "Sup_Lambda_Hint" },
    { "Label_Car_Num", "Car_Num_Hint" },
    { "Label_Car_Model", "Car_Model_Hint" },
    { "Label_Car_Engine", "Car_Engine_Hint" },
    { "Label_Car_Jet", "Car_Jet_Hint" },
    { "Label_Date_Save", "Date_Save_Hint" },
    { "Label_Date_Mounting", "Date_Mounting_Hint" },
    { "Label_User_Name", "User_Name_Hint" },
    { "Label_User_Phone", "User_Phone_Hint" },
    { "Label_User_Address", "User_Address_Hint" },
    { "Label_User_eMail", "User_eMail_Hint" },
    { "GroupBox_IN_Comments", "Car_Comments_Hint" },
    { "Memo_Car_Comments", "Car_Comments_Hint" },
    { "Button_CFG_Clear_Comments", "Clear_Comments_Hint" },
    { "Button_CFG_User_View", "User_View_Hint" },
    { "Button_CFG_User_New", "User_New_Hint" },
    { "Button_CFG_User_Find_Again", "User_Find_Again_Hint" },
    { "Button_CFG_User_Password", "User_Password_Hint" },
    { "Button_CFG_User_Find", "User_Find_Hint" },
    { "Edit_CFG_User_Find", "User_Find_Hint" },
    { "Label_CFG_ST_Set", "ST_Hour_Hint" },
    { "Edit_CFG_ST_Set", "ST_Hour_Hint" },
    { "UpDown_CFG_ST_Set", "ST_Hour_Hint" },
    { "Label_CFG_ST_Remains", "ST_Remains_Hint" },
    { "Button_CFG_ST_Clr", "ST_Clr_Hint" },
    { "Button_CFG_ST_Set", "ST_Set_Hint" },
    { "Button_CFG_ST_Refresh", "ST_Refresh_Hint" },
    { "Label_CFG_ST_Block_Gas", "ST_Block_Hint" },
    { "Label_CFG_ST_Mileage", "ST_Calc_Hint" },
    { "Label_CFG_BO_On", "CFG_BO_On_Hint" },
    { "Label_CFG_BO_Valve", "CFG_BO_Valve_Hint" },
    { "Label_CFG_BO_Press_High", "CFG_BO_Press_High_Hint" },
    { "Label_CFG_BO_Press_Low", "CFG_BO_Press_Low_Hint" },
    { "Label_CFG_BO_Full_Group", "CFG_BO_Full_Group_Hint" },
    { "Label_CFG_BO_Gas_Period", "CFG_BO_Gas_Period_Hint" },
    { "Label_CFG_BO_Gas_Pulse", "CFG_BO_Gas_Pulse_Hint" },
};

// Widens the two-field rows of the table to the Hint_Row type that Apply_Hint_Rows takes. Adding
// the last value here spares more than two hundred rows from repeating it.
std::vector<Hint_Row> Make_Rows()
{
    std::vector<Hint_Row> rows;
    // The number of rows is known beforehand, so a single allocation is enough and the loop does
    // not have to move rows as the vector grows.
    rows.reserve(std::size(CFG_Rows));
    // The third value is false for each row, so the text reaches the tooltip just as the lookup
    // returns it and the hint length plays no part.
    for (const Row& row : CFG_Rows)
        rows.push_back({ row.Control, row.Key, false });
    return rows;
}
} // namespace

std::span<const Hint_Row> CFG_Hint_Rows()
{
    // Built at the first call and kept until the program ends, which is what lets the function
    // return a span: a view into an ordinary local vector would dangle. The language guarantees
    // that it is initialised once, even if two threads arrive together.
    static const std::vector<Hint_Row> rows = Make_Rows();
    return rows;
}

// Names the same four controls in either state, so applying the list again after a change replaces
// the old hints and leaves none behind. With KR_Model true and CNG_Capable false, the rows carry
// PG_Preheating_KR_Hint, Supp_Lambda_Hint twice and Infl_Lambda_Hint. The rows are returned by
// value because they differ from state to state.
std::vector<Hint_Row> CFG_State_Hint_Rows(const CFG_Hint_State& state)
{
    // Chosen once for the label and its up-down control, so the two cannot show different hints.
    // The row for UpDown_CFG_Infl_Lambda tests the same flag and has to change together with them:
    // all three speak of power or all three of lambda.
    const char* const support = state.CNG_Capable ? "Supp_Power_Hint" : "Supp_Lambda_Hint";
    return {
        { "Label_CFG_PG_Preheating", state.KR_Model ? "PG_Preheating_KR_Hint" : "PG_Preheating_TX_Hint", false },
        { "Label_CFG_Supp_Lambda_Dim", support, false },
        { "UpDown_CFG_Supp_Lambda", support, false },
        { "UpDown_CFG_Infl_Lambda", state.CNG_Capable ? "Infl_Power_Hint" : "Infl_Lambda_Hint", false },
    };
}

// Sets the tooltips of the controls that the rows name and leaves other widgets as they are. The
// english flag is only handed on to the lookup, and hint_length counts only for rows with Wrapped
// set. The rows are read during the call and no reference to them is kept, so a caller may pass a
// temporary vector. The index must describe widgets that still exist, since the pointers it gives
// are used directly.
void Apply_Hint_Rows(const Control_Index& controls, std::span<const Hint_Row> rows, const Text_Lookup& lookup,
    bool english, int hint_length)
{
    // A null result means that the index has no control of that name. The row is then skipped and
    // the rest still apply, so a list may name controls that the page at hand does not contain.
    for (const Hint_Row& row : rows)
        if (QWidget* w = controls.First(row.Control)) {
            // Looked up only once the control has been found. An empty text is set like any other
            // and leaves the control without a tooltip, so a hint from an earlier call does not
            // linger.
            const QString text = lookup(QLatin1String(row.Key), english);
            // Wrapping works on the looked-up text, not on the key, so the line breaks fit the
            // words that are shown.
            w->setToolTip(row.Wrapped ? Wrap_Hint_Text(text, hint_length) : text);
        }
}

// Reduces the program context to the two facts that the variable hints depend on.
// CFG_State_Hint_Rows therefore needs no context and can be given either state directly.
CFG_Hint_State CFG_Hint_State_Of(const Program_Context& context)
{
    CFG_Hint_State state;
    // Taken as it stands whether or not the link is up, unlike the flag below.
    state.KR_Model = context.Link.KR_Model;
    // The firmware version counts only while the link is up; otherwise the flag is false and the
    // lambda hints are used. A capable controller gives Supp_Power_Hint while connected, and the
    // first call after it is disconnected goes back to Supp_Lambda_Hint.
    state.CNG_Capable = context.Link.Link_Connected && CNG_Capable(context.Link.Firmware_Version);
    return state;
}

// May be called as often as needed, since each call overwrites the tooltips of the one before. The
// main window and its Configuration page must already exist, because the index is built from the
// page; the language and the settings may still be absent.
void Apply_CFG_Hints(Program_Context& context, ViretoGAS_Windows& windows)
{
    QWidget* page = windows.Form_ViretoGAS->TabSheet_Configuration;
    // The second argument is ignored: the text comes in whatever language the context holds now.
    // The lambda refers to the context without owning it, which is enough because it is used only
    // within this call.
    const Text_Lookup lookup = [&context](const QString& key, bool) {
        // Without a language object the key itself becomes the tooltip, so the label for PG_Temper
        // would show the words PG_Temper_Hint.
        return context.Language ? context.Language->Language().Get_Lang_Text(key) : key;
    };
    // 30 is used when there are no settings. The value would matter only to a row with Wrapped
    // set, and both lists applied below carry false there.
    const int length = context.Settings ? context.Settings->Hint_Length : 30;
    // Both calls below share this index, so the page's controls are gathered once for the two
    // lists.
    const Control_Index controls(*page);
    Apply_Hint_Rows(controls, CFG_Hint_Rows(), lookup, false, length);
    // The vector is a temporary that lives until the end of this statement, so the span made from
    // it stays valid for the whole call. Its four controls have no row in the fixed table, so
    // neither call undoes the work of the other.
    Apply_Hint_Rows(controls, CFG_State_Hint_Rows(CFG_Hint_State_Of(context)), lookup, false, length);
}
