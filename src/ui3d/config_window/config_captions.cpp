/*
 * Builds the display texts of one window page: a caption and a hint for the controls, captions for
 * the group frames, and the page title. Static tables, one per window mode, control kind and
 * purpose, map an element id to a language key, a fixed literal or a marker that the text is put
 * together in code. Make_3D_CFG_Texts walks the page's element records, lets a Caption_Pass look
 * up every object in the tables its kind selects, and stores the results by control. The pass
 * keeps no state of its own and reads values such as the level mode or service time from the
 * inputs, so the texts are those of the moment of the call. A text that isn't defined is left out
 * of the result, which differs from a text that is present but empty.
 */
#include "ui3d/config_window/config_captions.h"
#include "ui3d/config_window/element_ids.h"
#include <span>

namespace
{

// Key texts go through the language lookup, Fixed ones are shown as written whatever the language,
// and Composed ones have no text in the table: Composed_Caption or Composed_Hint builds them from
// the id. A new Composed row therefore also needs a case in one of those two, or the control gets
// no text.
enum class Text_Source : uint8_t { Key, Fixed, Composed };
// One row of a caption or hint table. Caption and Hint of Caption_Pass test Source first, because
// Text may be read only when the row isn't Composed.
struct Text_Entry {
    // The element id, counted separately for the two window modes: id 3 is a filter check box in
    // one and the clear button in the other. Within a table an id should stand once, since Find_In
    // stops at the first match.
    uint8_t Id;
    // A language key or a literal, depending on Source, and null in the Composed rows.
    const char* Text;
    Text_Source Source;
};

// Captions for objects of kind Caption_Label in configuration mode. The Composed rows are mostly
// those whose text ends in a comparison sign, a unit or a current value. Row 71 is Composed too,
// yet Composed_Caption gives it nothing, so no caption is stored for it.
const Text_Entry Configuration_Label_Captions[] = { { 1, "Label_CFG_RPM_Source", Text_Source::Key },
    { 2, "Label_CFG_RPM_Sensitiv", Text_Source::Key }, { 4, "Label_CFG_RPM_Filter", Text_Source::Key },
    { 6, "Label_CFG_RPM_Prescaler", Text_Source::Key }, { 9, nullptr, Text_Source::Composed },
    { 10, nullptr, Text_Source::Composed }, { 11, nullptr, Text_Source::Composed },
    { 12, "Label_CFG_PG_Time", Text_Source::Key }, { 13, "Label_CFG_PG_Delay", Text_Source::Key },
    { 15, "Label_CFG_PG_Preheating", Text_Source::Key }, { 18, "Label_CFG_GAS_Accident_Count", Text_Source::Key },
    { 19, "Label_CFG_GAS_Accident_Current", Text_Source::Key }, { 22, nullptr, Text_Source::Composed },
    { 23, nullptr, Text_Source::Composed }, { 24, nullptr, Text_Source::Composed },
    { 25, "Label_CFG_GP_Time", Text_Source::Key }, { 27, "Label_CFG_GP_RPM_Current", Text_Source::Key },
    { 29, nullptr, Text_Source::Composed }, { 30, nullptr, Text_Source::Composed },
    { 35, "Label_CFG_Inject_Type", Text_Source::Key }, { 36, "Label_CFG_Inject_Number", Text_Source::Key },
    { 37, "Label_CFG_Inject_Range", Text_Source::Key }, { 38, "Label_CFG_Inject_Start", Text_Source::Key },
    { 39, "Label_CFG_Inject_PWM_DutyCycle", Text_Source::Key }, { 40, "Label_CFG_Inject_PWM_Freq", Text_Source::Key },
    { 41, "Label_CFG_Inject_PWM_Accelerator", Text_Source::Key },
    { 46, "Label_CFG_Inject_Corr_Count", Text_Source::Key }, { 47, "Label_CFG_Inject_Corr_Factor", Text_Source::Key },
    { 48, "Label_CFG_Polarity_Pulse", Text_Source::Key }, { 57, "Label_CFG_Petrol_Filter_Factor", Text_Source::Key },
    { 59, "Label_CFG_MAZDA_Factor_Inject", Text_Source::Key }, { 63, "Label_CFG_SaveMap_TempVap", Text_Source::Key },
    { 64, "Label_CFG_SaveMap_RPM", Text_Source::Key }, { 65, "Label_CFG_SaveMap_RPM_From", Text_Source::Key },
    { 66, "Label_CFG_SaveMap_RPM_To", Text_Source::Key }, { 67, "Label_CFG_Level_Sensor_type", Text_Source::Key },
    { 71, nullptr, Text_Source::Composed }, { 79, nullptr, Text_Source::Composed },
    { 92, nullptr, Text_Source::Composed }, { 93, nullptr, Text_Source::Composed },
    { 94, "Label_CFG_Level_Current", Text_Source::Key }, { 95, "Label_CFG_Level_Etalon", Text_Source::Key },
    { 98, "Label_CFG_Map_Type", Text_Source::Key }, { 99, "Label_CFG_PressureVap", Text_Source::Key },
    { 100, "Label_CFG_PressureCol", Text_Source::Key }, { 101, "Label_CFG_Pressure_1_Bar", Text_Source::Key },
    { 103, "Label_CFG_Liambda_Type", Text_Source::Key }, { 106, "Label_CFG_Infl_Smaller", Text_Source::Key },
    { 107, "Label_CFG_Infl_Bigger", Text_Source::Key }, { 108, "Label_CFG_Support", Text_Source::Key },
    { 111, "Dim_Bar_Long", Text_Source::Key }, { 114, "Dim_Degree_Short", Text_Source::Key },
    { 116, "Dim_Volt_Long", Text_Source::Key }, { 120, "Label_Car_Num", Text_Source::Key },
    { 121, "Label_Car_Model", Text_Source::Key }, { 122, "Label_Car_Engine", Text_Source::Key },
    { 123, "Label_Car_Jet", Text_Source::Key }, { 124, "Label_Date_Save", Text_Source::Key },
    { 125, "Label_Date_Mounting", Text_Source::Key }, { 126, "Label_User_Name", Text_Source::Key },
    { 127, "Label_User_Phone", Text_Source::Key }, { 128, "Label_User_Address", Text_Source::Key },
    { 131, "Button_CFG_User_Find", Text_Source::Key }, { 135, "Label_CFG_PG_Yellow_Wire", Text_Source::Key },
    { 137, "Label_CFG_PG_YW_Delay", Text_Source::Key }, { 138, "Label_CFG_PG_YW_Impulse", Text_Source::Key },
    { 139, "Label_CFG_ST_Set", Text_Source::Key }, { 140, nullptr, Text_Source::Composed },
    { 145, nullptr, Text_Source::Composed }, { 146, nullptr, Text_Source::Composed },
    { 148, "Label_CFG_ST_Mileage", Text_Source::Key }, { 149, "Label_CFG_ST_Speed", Text_Source::Key },
    { 155, nullptr, Text_Source::Composed }, { 156, nullptr, Text_Source::Composed },
    { 157, nullptr, Text_Source::Composed }, { 158, nullptr, Text_Source::Composed },
    { 160, "Label_User_eMail", Text_Source::Key }, { 161, nullptr, Text_Source::Composed } };
// An id may also stand in a table of another kind, so the kind has to be known before the id means
// anything. Row 31 is Composed because it borrows the petrol RPM label's key and adds its own
// sign. The Fixed rows are names that read the same in every language.
const Text_Entry Configuration_Check_Captions[] = { { 3, "Label_CFG_RPM_AutoFilter", Text_Source::Key },
    { 8, "Label_CFG_RPM_Virtual", Text_Source::Key }, { 16, "Label_CFG_PG_GAS_Hot_Engine", Text_Source::Key },
    { 17, "Label_CFG_PG_GAS_Accident", Text_Source::Key }, { 21, "CheckBox_CFG_GP_Buzzer", Text_Source::Key },
    { 26, "Label_CFG_GP_Link", Text_Source::Key }, { 28, "CheckBox_CFG_GP_RPM_Temp", Text_Source::Key },
    { 31, nullptr, Text_Source::Composed }, { 33, "Label_CFG_GP_Cut_Off_Mode_Time", Text_Source::Key },
    { 42, "Label_CFG_Inject_PMC", Text_Source::Key }, { 43, "Label_CFG_Inject_Auto", Text_Source::Key },
    { 45, "Label_CFG_Inject_Corr", Text_Source::Key }, { 49, "Label_3D_CFG_Polarity_P", Text_Source::Key },
    { 50, "Label_3D_CFG_Polarity_N", Text_Source::Key }, { 54, "Label_CFG_Petrol_Pass_ON", Text_Source::Key },
    { 55, "Label_CFG_Petrol_Filter_ON", Text_Source::Key }, { 58, "Mazda", Text_Source::Fixed },
    { 61, "CheckBox_CFG_Save_Map", Text_Source::Key }, { 62, "Label_CFG_Auto_Corr_Map", Text_Source::Key },
    { 68, "CheckBox_CFG_Level_Low", Text_Source::Key }, { 69, "CheckBox_CFG_Level_Invert", Text_Source::Key },
    { 70, "CheckBox_CFG_Level_90", Text_Source::Key }, { 102, "CheckBox_CFG_Liambda_Sensor", Text_Source::Key },
    { 119, "CheckBox_CFG_Sensor_OFF", Text_Source::Key }, { 144, "Label_CFG_Enrichment_Petrol", Text_Source::Key },
    { 147, "Label_CFG_ST_Block_Gas", Text_Source::Key }, { 150, "DIN1", Text_Source::Fixed },
    { 151, "", Text_Source::Fixed }, { 152, "Label_CFG_BO_On", Text_Source::Key },
    { 153, "Label_CFG_BO_Valve", Text_Source::Key }, { 154, "Label_CFG_BO_Full_Group", Text_Source::Key },
    { 159, "Lanos", Text_Source::Fixed } };
// Track bars have no such table, and Tables_Of uses this one in configuration mode only. The two
// gas types are abbreviations and skip the language lookup.
const Text_Entry Configuration_Radio_Captions[] = { { 51, "Label_CFG_SequentInjection", Text_Source::Key },
    { 52, "Label_CFG_NoSequentInjection", Text_Source::Key }, { 53, "Label_CFG_MonoInjection", Text_Source::Key },
    { 104, "LPG", Text_Source::Fixed }, { 105, "CNG", Text_Source::Fixed },
    { 117, "RadioGroup_CFG_Check_Sensor_Din", Text_Source::Key },
    { 118, "RadioGroup_CFG_Check_Sensor_Stat", Text_Source::Key } };
// Id 19 is here and in the label table with different keys: the element has a label and a button,
// and the kind of the object decides which text it gets.
const Text_Entry Configuration_Button_Captions[] = { { 5, "Button_CFG_RPM_set", Text_Source::Key },
    { 7, nullptr, Text_Source::Composed }, { 19, "Button_CFG_GAS_Accident_Current", Text_Source::Key },
    { 60, "Button_Inject_Detect", Text_Source::Key }, { 96, "Button_CFG_LevelSensor_Clr", Text_Source::Key },
    { 97, "Button_CFG_LevelSensor_Set", Text_Source::Key }, { 130, "Button_CFG_Clear_Comments", Text_Source::Key },
    { 132, "Button_CFG_User_Find_Again", Text_Source::Key }, { 133, "Save", Text_Source::Key },
    { 134, "Button_CFG_User_View", Text_Source::Key }, { 141, "Button_CFG_ST_Clr", Text_Source::Key },
    { 142, "Button_CFG_ST_Set", Text_Source::Key }, { 143, "Button_CFG_ST_Refresh", Text_Source::Key } };
// The Fixed digits at 49, 54, 59, 64, 69 and 74 number the six rows of the calibration grid. Their
// spacing of five is the grid's column count, which Composed_Hint relies on when it works out row
// and column from the id.
const Text_Entry Tools_Label_Captions[] = { { 1, "Label_ERR_Current", Text_Source::Key },
    { 4, "Label_Port_Name", Text_Source::Key }, { 8, "GroupBox_Reply_Delay", Text_Source::Key },
    { 11, nullptr, Text_Source::Composed }, { 12, "Label_PSW_Input", Text_Source::Key },
    { 13, "Label_PSW_pass2", Text_Source::Key }, { 14, "Label_PSW_Name", Text_Source::Key },
    { 15, "Label_PSW_Phone", Text_Source::Key }, { 16, "Label_PSW_Date", Text_Source::Key },
    { 17, "Label_PSW_Comm", Text_Source::Key }, { 22, "Label_3D_LDR_Browse_File", Text_Source::Key },
    { 25, "Label_Loader_File_Name", Text_Source::Key }, { 26, "Label_Loader_File_Data", Text_Source::Key },
    { 27, "Label_Loader_File_Ver", Text_Source::Key }, { 31, "Label_3D_HLP_Inject_One", Text_Source::Key },
    { 32, "Label_3D_HLP_Inject_All", Text_Source::Key }, { 33, "Label_3D_HLP_Diagram_Point_Sel", Text_Source::Key },
    { 34, "Label_3D_HLP_Diagram_Point_Mov", Text_Source::Key },
    { 35, "Label_3D_HLP_Diagram_Point_Esc", Text_Source::Key },
    { 36, "Label_3D_HLP_Diagram_Mouse_Left", Text_Source::Key },
    { 37, "Label_3D_HLP_Diagram_Mouse_Right", Text_Source::Key }, { 38, "Label_3D_HLP_Mouse_Right", Text_Source::Key },
    { 39, "Label_3D_HLP_Minimize", Text_Source::Key }, { 42, "Label_3D_HLP_Quit", Text_Source::Key },
    { 43, nullptr, Text_Source::Composed }, { 44, "Label_3D_ACB_Step", Text_Source::Key },
    { 45, "Injector", Text_Source::Key }, { 46, nullptr, Text_Source::Composed },
    { 47, nullptr, Text_Source::Composed }, { 48, nullptr, Text_Source::Composed }, { 49, "1", Text_Source::Fixed },
    { 54, "2", Text_Source::Fixed }, { 59, "3", Text_Source::Fixed }, { 64, "4", Text_Source::Fixed },
    { 69, "5", Text_Source::Fixed }, { 74, "6", Text_Source::Fixed }, { 82, "Label_Abou_Technic", Text_Source::Key } };
// Ids here belong to the tools numbering and have nothing to do with the same numbers in the
// configuration tables.
const Text_Entry Tools_Check_Captions[] = { { 6, "Label_Search_Port", Text_Source::Key },
    { 19, "CheckBox_checkPassword", Text_Source::Key }, { 28, "Label_Loader_Check_Version", Text_Source::Key },
    { 96, "CheckBox_3D_color_Date_OSC", Text_Source::Key } };
// Rows 40 and 41 are Composed because a file type is added to a translated word, and row 92
// because the button is captioned with the colour currently chosen.
const Text_Entry Tools_Button_Captions[] = { { 3, "Clear", Text_Source::Key },
    { 7, "Button_Setup_Port", Text_Source::Key }, { 10, "Button_Setup_Font", Text_Source::Key },
    { 20, "Button_PSW_Clr", Text_Source::Key }, { 21, "Button_PSW_Set", Text_Source::Key },
    { 29, "Button_Loader_Browse", Text_Source::Key }, { 30, "Button_Loader_Load", Text_Source::Key },
    { 40, nullptr, Text_Source::Composed }, { 41, nullptr, Text_Source::Composed }, { 79, "Default", Text_Source::Key },
    { 80, "Load", Text_Source::Key }, { 81, "Save", Text_Source::Key }, { 88, "Label_3D_Color_Skin", Text_Source::Key },
    { 90, "Label_3D_Color_Font", Text_Source::Key }, { 92, nullptr, Text_Source::Composed },
    { 95, "Label_3D_Color_Default", Text_Source::Key } };
// Serves both caption labels and value labels, which is why it has rows without a caption row,
// such as 32 and 109. Where a label and its value have separate ids, both rows should name the
// same key if they are to show the same hint, as 31 and 32 or 33 and 34 do across the check and
// label tables.
const Text_Entry Configuration_Label_Hints[] = { { 1, "RPM_Source_Hint", Text_Source::Key },
    { 2, "RPM_Sensitiv_Hint", Text_Source::Key }, { 4, "RPM_Filter_Hint", Text_Source::Key },
    { 6, "RPM_Prescaler_Hint", Text_Source::Key }, { 9, "PG_Temper_Hint", Text_Source::Key },
    { 10, "PG_Pressure_Hint", Text_Source::Key }, { 11, "PG_RPM_Hint", Text_Source::Key },
    { 12, "PG_Time_Hint", Text_Source::Key }, { 13, "PG_Delay_Hint", Text_Source::Key },
    { 15, nullptr, Text_Source::Composed }, { 18, "PG_GAS_Accident_Count_Hint", Text_Source::Key },
    { 19, "PG_GAS_Accident_Curr_Hint", Text_Source::Key }, { 22, "GP_Pressure_Hint", Text_Source::Key },
    { 23, "GP_Pressure_High_Hint", Text_Source::Key }, { 24, "GP_TempVap_Hint", Text_Source::Key },
    { 25, "GP_Time_Hint", Text_Source::Key }, { 27, "RPM_Source_Hint", Text_Source::Key },
    { 29, "GP_RPM_Petrol_Hint", Text_Source::Key }, { 30, "GP_RPM_Gas_Hint", Text_Source::Key },
    { 32, "GP_RPM_Petrol_Idle_Hint", Text_Source::Key }, { 34, "GP_Cut_Off_Mode_Time_Hint", Text_Source::Key },
    { 35, "Inject_Type_Hint", Text_Source::Key }, { 36, "Inject_Num_Hint", Text_Source::Key },
    { 37, "Inject_Range_Hint", Text_Source::Key }, { 38, "Inject_Start_Hint", Text_Source::Key },
    { 39, "Inject_Duty_Hint", Text_Source::Key }, { 40, "Inject_Period_Hint", Text_Source::Key },
    { 41, "Inject_PMC_Accelerator_Hint", Text_Source::Key }, { 44, "Inject_Auto_Hint", Text_Source::Key },
    { 46, "Inject_Corr_Count_Hint", Text_Source::Key }, { 47, "Inject_Corr_Factor_Hint", Text_Source::Key },
    { 48, "Polarity_Pulse_Hint", Text_Source::Key }, { 56, "Petrol_Filter_Hint", Text_Source::Key },
    { 57, "Petrol_Filter_Factor_Hint", Text_Source::Key }, { 59, "MAZDA_Factor_Injection_Hint", Text_Source::Key },
    { 63, "SaveMap_TempVap_Hint", Text_Source::Key }, { 64, "SaveMap_RPM_Hint", Text_Source::Key },
    { 65, "SaveMap_RPM_From_Hint", Text_Source::Key }, { 66, "SaveMap_RPM_To_Hint", Text_Source::Key },
    { 67, "Level_Type_Hint", Text_Source::Key }, { 79, "Level_Sensor_Current_Hint", Text_Source::Key },
    { 81, "Level_Sensor_Current_Hint", Text_Source::Key }, { 93, nullptr, Text_Source::Composed },
    { 94, "Level_Current_Hint", Text_Source::Key }, { 95, "Level_Etalon_Hint", Text_Source::Key },
    { 98, "Map_Type_Hint", Text_Source::Key }, { 99, "PressureVap_Hint", Text_Source::Key },
    { 100, "PressureCol_Hint", Text_Source::Key }, { 101, "Pressure_1_Bar_Hint", Text_Source::Key },
    { 103, "Liambda_Type_Hint", Text_Source::Key }, { 106, "Infl_Smaller_Hint", Text_Source::Key },
    { 107, "Infl_Bigger_Hint", Text_Source::Key }, { 108, "Support_Hint", Text_Source::Key },
    { 109, "Infl_DiffPress_S_Hint", Text_Source::Key }, { 110, "Infl_DiffPress_B_Hint", Text_Source::Key },
    { 111, "Supp_DiffPress_Hint", Text_Source::Key }, { 112, "Infl_TempGas_S_Hint", Text_Source::Key },
    { 113, "Infl_TempGas_B_Hint", Text_Source::Key }, { 114, "Supp_TempGas_Hint", Text_Source::Key },
    { 115, "Infl_Power_Hint", Text_Source::Key }, { 116, "Supp_Power_Hint", Text_Source::Key },
    { 120, "Car_Num_Hint", Text_Source::Key }, { 121, "Car_Model_Hint", Text_Source::Key },
    { 122, "Car_Engine_Hint", Text_Source::Key }, { 123, "Car_Jet_Hint", Text_Source::Key },
    { 124, "Date_Save_Hint", Text_Source::Key }, { 125, "Date_Mounting_Hint", Text_Source::Key },
    { 126, "User_Name_Hint", Text_Source::Key }, { 127, "User_Phone_Hint", Text_Source::Key },
    { 128, "User_Address_Hint", Text_Source::Key }, { 131, "Label_3D_CFG_Car_Find_Hint", Text_Source::Key },
    { 135, "PG_Yellow_Wire_Hint", Text_Source::Key }, { 136, nullptr, Text_Source::Composed },
    { 137, "PG_YW_Delay_Hint", Text_Source::Key }, { 138, "PG_YW_Impulse_Hint", Text_Source::Key },
    { 139, "ST_Hour_Hint", Text_Source::Key }, { 140, "ST_Remains_Hint", Text_Source::Key },
    { 145, "Enrichment_Petrol_RPM_Hint", Text_Source::Key }, { 146, "Enrichment_Petrol_mls_Hint", Text_Source::Key },
    { 148, "ST_Calc_Hint", Text_Source::Key }, { 149, "ST_Calc_Hint", Text_Source::Key },
    { 155, "CFG_BO_Press_High_Hint", Text_Source::Key }, { 156, "CFG_BO_Press_Low_Hint", Text_Source::Key },
    { 157, "CFG_BO_Gas_Pulse_Hint", Text_Source::Key }, { 158, "CFG_BO_Gas_Period_Hint", Text_Source::Key },
    { 160, "User_eMail_Hint", Text_Source::Key }, { 161, nullptr, Text_Source::Composed } };
// The source of a hint is independent of the source of the caption: 31 has a Composed caption but
// a plain key here, and 58 has a Fixed caption but a translated hint. Rows 49 and 50, the two
// polarities, share one key.
const Text_Entry Configuration_Check_Hints[] = { { 3, "RPM_AutoFilter_Hint", Text_Source::Key },
    { 8, "RPM_Virtual_Hint", Text_Source::Key }, { 14, nullptr, Text_Source::Composed },
    { 16, "PG_GAS_Hot_Engine_Hint", Text_Source::Key }, { 17, "PG_GAS_Accident_Hint", Text_Source::Key },
    { 21, "GP_Buzzer_Hint", Text_Source::Key }, { 26, "GP_Link_Hint", Text_Source::Key },
    { 28, "GP_RPM_Temp_Hint", Text_Source::Key }, { 31, "GP_RPM_Petrol_Idle_Hint", Text_Source::Key },
    { 33, "GP_Cut_Off_Mode_Time_Hint", Text_Source::Key }, { 42, "Inject_PMC_Hint", Text_Source::Key },
    { 43, "Inject_Auto_Hint", Text_Source::Key }, { 45, "Inject_Corr_Hint", Text_Source::Key },
    { 49, "Polarity_Pulse_Hint", Text_Source::Key }, { 50, "Polarity_Pulse_Hint", Text_Source::Key },
    { 54, "Petrol_Pass_Hint", Text_Source::Key }, { 55, "Petrol_Filter_Hint", Text_Source::Key },
    { 58, "MAZDA_ON_Injection_Hint", Text_Source::Key }, { 61, "Save_Map_Hint", Text_Source::Key },
    { 62, "Auto_Corr_Map_Hint", Text_Source::Key }, { 68, "Level_Low_Hint", Text_Source::Key },
    { 69, "Level_Invert_Hint", Text_Source::Key }, { 70, "Level_90_Hint", Text_Source::Key },
    { 102, "Liambda_Sensor_Hint", Text_Source::Key }, { 119, "Sensor_OFF_Hint", Text_Source::Key },
    { 144, "Enrichment_Petrol_Hint", Text_Source::Key }, { 147, "ST_Block_Hint", Text_Source::Key },
    { 150, "GL_DIN1_Hint", Text_Source::Key }, { 151, "GP_Pressure_High_Hint", Text_Source::Key },
    { 152, "CFG_BO_On_Hint", Text_Source::Key }, { 153, "CFG_BO_Valve_Hint", Text_Source::Key },
    { 154, "CFG_BO_Full_Group_Hint", Text_Source::Key }, { 159, "LANOS_ON_Injection_Hint", Text_Source::Key } };
// Rows 6, 35, 67, 98 and 103 repeat the keys of the label table, so the box and its label explain
// the same thing; change both together. Row 136 is Composed in both, but the combo's version is
// longer, see Composed_Hint.
const Text_Entry Configuration_Combo_Hints[]
    = { { 6, "RPM_Prescaler_Hint", Text_Source::Key }, { 35, "Inject_Type_Hint", Text_Source::Key },
          { 67, "Level_Type_Hint", Text_Source::Key }, { 98, "Map_Type_Hint", Text_Source::Key },
          { 103, "Liambda_Type_Hint", Text_Source::Key }, { 136, nullptr, Text_Source::Composed } };
// The same ids and keys as in the label hints, so pointing at the label or at its box gives one
// explanation. A key changed here has to be changed there as well.
const Text_Entry Configuration_Text_Box_Hints[] = { { 120, "Car_Num_Hint", Text_Source::Key },
    { 121, "Car_Model_Hint", Text_Source::Key }, { 122, "Car_Engine_Hint", Text_Source::Key },
    { 123, "Car_Jet_Hint", Text_Source::Key }, { 124, "Date_Save_Hint", Text_Source::Key },
    { 125, "Date_Mounting_Hint", Text_Source::Key }, { 126, "User_Name_Hint", Text_Source::Key },
    { 127, "User_Phone_Hint", Text_Source::Key }, { 128, "User_Address_Hint", Text_Source::Key },
    { 131, "Label_3D_CFG_Car_Find_Hint", Text_Source::Key }, { 160, "User_eMail_Hint", Text_Source::Key } };
// Covers the same seven ids as the radio captions; an id missing here would leave its button
// captioned but without a hint.
const Text_Entry Configuration_Radio_Hints[] = { { 51, "SequentInjection_Hint", Text_Source::Key },
    { 52, "NoSequentInjection_Hint", Text_Source::Key }, { 53, "MonoInjection_Hint", Text_Source::Key },
    { 104, "LPG_Hint", Text_Source::Key }, { 105, "CNG_Hint", Text_Source::Key },
    { 117, "Check_Sensors1_Hint", Text_Source::Key }, { 118, "Check_Sensors2_Hint", Text_Source::Key } };
// Five bars, one shared key: the hint doesn't tell the levels apart.
const Text_Entry Configuration_Track_Hints[] = { { 87, "Level_Hint", Text_Source::Key },
    { 88, "Level_Hint", Text_Source::Key }, { 89, "Level_Hint", Text_Source::Key },
    { 90, "Level_Hint", Text_Source::Key }, { 91, "Level_Hint", Text_Source::Key } };
// Row 19 explains the clearing of the count, while row 19 of the label hints explains the count
// itself. Row 7 is Composed because its text depends on whether the sensitivity setting is
// supported.
const Text_Entry Configuration_Button_Hints[] = { { 5, "RPM_set_Hint", Text_Source::Key },
    { 7, nullptr, Text_Source::Composed }, { 19, "PG_GAS_Accident_Curr_Clr_Hint", Text_Source::Key },
    { 60, "Button_Inject_Detect_Hint", Text_Source::Key }, { 96, "Button_CFG_LevelSensor_Clr_Hint", Text_Source::Key },
    { 97, "Button_CFG_LevelSensor_Set_Hint", Text_Source::Key }, { 130, "Clear_Comments_Hint", Text_Source::Key },
    { 132, "User_Find_Again_Hint", Text_Source::Key }, { 133, "Button_3D_Save_User_Data_Hint", Text_Source::Key },
    { 134, "User_View_Hint", Text_Source::Key }, { 141, "ST_Clr_Hint", Text_Source::Key },
    { 142, "ST_Set_Hint", Text_Source::Key }, { 143, "ST_Refresh_Hint", Text_Source::Key } };
// A table of one row, kept as an array so that Tables_Of can treat the memo like the other kinds.
const Text_Entry Configuration_Memo_Hints[] = { { 129, "Car_Comments_Hint", Text_Source::Key } };
// Like its configuration counterpart, this serves caption and value labels. The Composed rows fall
// into three groups that Composed_Hint handles in turn: the shortcut help (31 to 39 and 42), the
// calibration grid (49 to 78) and the contact details (83 to 87). Rows 25 to 27 and 82 reuse their
// caption keys as hints.
const Text_Entry Tools_Label_Hints[] = { { 5, "Port_Name_Hint", Text_Source::Key },
    { 8, "Reply_Delay_Hint", Text_Source::Key }, { 12, "Label_3D_PSW_Password1_Hint", Text_Source::Key },
    { 13, "Label_3D_PSW_Password2_Hint", Text_Source::Key }, { 14, "Label_3D_PSW_Name_Hint", Text_Source::Key },
    { 15, "Label_3D_PSW_Phone_Hint", Text_Source::Key }, { 24, "Label_3D_LDR_File_Path", Text_Source::Key },
    { 25, "Label_Loader_File_Name", Text_Source::Key }, { 26, "Label_Loader_File_Data", Text_Source::Key },
    { 27, "Label_Loader_File_Ver", Text_Source::Key }, { 31, nullptr, Text_Source::Composed },
    { 32, nullptr, Text_Source::Composed }, { 33, nullptr, Text_Source::Composed },
    { 34, nullptr, Text_Source::Composed }, { 35, nullptr, Text_Source::Composed },
    { 36, nullptr, Text_Source::Composed }, { 37, nullptr, Text_Source::Composed },
    { 38, nullptr, Text_Source::Composed }, { 39, nullptr, Text_Source::Composed },
    { 42, nullptr, Text_Source::Composed }, { 44, "Label_3D_ACB_Step_Hint", Text_Source::Key },
    { 45, "Label_3D_ACB_Injector_Hint", Text_Source::Key }, { 46, "Label_3D_ACB_Pause_Hint", Text_Source::Key },
    { 47, "Label_3D_ACB_Stabil_Hint", Text_Source::Key }, { 48, "Label_3D_ACB_Compar_Hint", Text_Source::Key },
    { 49, nullptr, Text_Source::Composed }, { 50, nullptr, Text_Source::Composed },
    { 51, nullptr, Text_Source::Composed }, { 52, nullptr, Text_Source::Composed },
    { 53, nullptr, Text_Source::Composed }, { 54, nullptr, Text_Source::Composed },
    { 55, nullptr, Text_Source::Composed }, { 56, nullptr, Text_Source::Composed },
    { 57, nullptr, Text_Source::Composed }, { 58, nullptr, Text_Source::Composed },
    { 59, nullptr, Text_Source::Composed }, { 60, nullptr, Text_Source::Composed },
    { 61, nullptr, Text_Source::Composed }, { 62, nullptr, Text_Source::Composed },
    { 63, nullptr, Text_Source::Composed }, { 64, nullptr, Text_Source::Composed },
    { 65, nullptr, Text_Source::Composed }, { 66, nullptr, Text_Source::Composed },
    { 67, nullptr, Text_Source::Composed }, { 68, nullptr, Text_Source::Composed },
    { 69, nullptr, Text_Source::Composed }, { 70, nullptr, Text_Source::Composed },
    { 71, nullptr, Text_Source::Composed }, { 72, nullptr, Text_Source::Composed },
    { 73, nullptr, Text_Source::Composed }, { 74, nullptr, Text_Source::Composed },
    { 75, nullptr, Text_Source::Composed }, { 76, nullptr, Text_Source::Composed },
    { 77, nullptr, Text_Source::Composed }, { 78, nullptr, Text_Source::Composed },
    { 82, "Label_Abou_Technic", Text_Source::Key }, { 83, nullptr, Text_Source::Composed },
    { 84, nullptr, Text_Source::Composed }, { 85, nullptr, Text_Source::Composed },
    { 86, nullptr, Text_Source::Composed }, { 87, nullptr, Text_Source::Composed } };
// Ids without a row here simply have no hint; combo boxes get no caption from these tables in
// either mode.
const Text_Entry Tools_Combo_Hints[]
    = { { 9, "Language_Hint", Text_Source::Key }, { 94, "Label_3D_Color_General_Hint", Text_Source::Key } };
// Row 28 uses the key of its caption, so caption and hint read alike; the other three have hint
// keys of their own.
const Text_Entry Tools_Check_Hints[] = { { 6, "Search_Port_Hint", Text_Source::Key },
    { 19, "Label_3D_PSW_Check_Hint", Text_Source::Key }, { 28, "Label_Loader_Check_Version", Text_Source::Key },
    { 96, "CheckBox_3D_color_Date_OSC_Hint", Text_Source::Key } };
// Repeats the keys of labels 12 to 15, so box and label agree.
const Text_Entry Tools_Text_Box_Hints[] = { { 12, "Label_3D_PSW_Password1_Hint", Text_Source::Key },
    { 13, "Label_3D_PSW_Password2_Hint", Text_Source::Key }, { 14, "Label_3D_PSW_Name_Hint", Text_Source::Key },
    { 15, "Label_3D_PSW_Phone_Hint", Text_Source::Key } };
// Row 92 is a plain key although its caption is Composed: the caption shows the chosen colour's
// name, and the hint has to say what is being chosen. Rows 88, 90 and 95 reuse their caption keys.
const Text_Entry Tools_Button_Hints[]
    = { { 3, "Button_ERR_Clear_Hint", Text_Source::Key }, { 7, "Button_Setup_Port_Hint", Text_Source::Key },
          { 10, "Button_Setup_Font_Hint", Text_Source::Key }, { 20, "Label_3D_PSW_Btn_Clr_Hint", Text_Source::Key },
          { 21, "Label_3D_PSW_Btn_Set_Hint", Text_Source::Key }, { 29, "Button_Loader_Browse", Text_Source::Key },
          { 30, "Button_Loader_Load", Text_Source::Key }, { 40, nullptr, Text_Source::Composed },
          { 41, nullptr, Text_Source::Composed }, { 79, "Label_3D_ACB_Default_Hint", Text_Source::Key },
          { 80, "Label_3D_ACB_Load_Hint", Text_Source::Key }, { 81, "Label_3D_ACB_Save_Hint", Text_Source::Key },
          { 88, "Label_3D_Color_Skin", Text_Source::Key }, { 90, "Label_3D_Color_Font", Text_Source::Key },
          { 92, "Label_3D_Color_General", Text_Source::Key }, { 95, "Label_3D_Color_Default", Text_Source::Key } };
// Row 18 is the comments memo of the password page; row 2 takes the caption key of label 1, as the
// memo has no caption itself.
const Text_Entry Tools_Memo_Hints[]
    = { { 2, "Label_ERR_Current", Text_Source::Key }, { 18, "Label_3D_PSW_Comments_Hint", Text_Source::Key } };

// The language key for one group frame. Make_3D_CFG_Texts finds it by frame number, Title by
// position.
struct Frame_Caption {
    uint8_t Frame;
    const char* Key;
};
// The first sixteen rows must stay frames 1 to 16 in that order and without a gap, because Title
// reads row page - 1 directly. After them the numbers jump, from 16 to 19 and from 25 to 39, so
// later frames can only be found by searching. Add new rows behind the sixteenth.
constexpr Frame_Caption Frame_Captions[] = {
    { 1, "GroupBox_CFG_RPM_Source" },
    { 2, "GroupBox_CFG_SwitchPG" },
    { 3, "GroupBox_CFG_SwitchGP" },
    { 4, "GroupBox_CFG_SwitchGP_RPM" },
    { 5, "GroupBox_CFG_Injection" },
    { 6, "GroupBox_CFG_Petrol_Inject_Type" },
    { 7, "GroupBox_CFG_Save_Map" },
    { 8, "GroupBox_CFG_Gas_Level_Set" },
    { 9, "GroupBox_CFG_PressureSensor" },
    { 10, "GroupBox_CFG_Liambda_Sensor" },
    { 11, "GroupBox_CFG_GasType" },
    { 12, "GroupBox_CFG_Infl_Supp" },
    { 13, "RadioGroup_CFG_Check_Sensors" },
    { 14, "GroupBox_IN_Car" },
    { 15, "GroupBox_IN_User" },
    { 16, "GroupBox_IN_Comments" },
    { 19, "Temp_Gas" },
    { 20, "Press_Diff" },
    { 21, "Power" },
    { 22, "Date" },
    { 23, "Tools" },
    { 24, "GroupBox_CFG_Service_Time" },
    { 25, "GroupBox_CFG_BO_Gas" },
    { 39, "GroupBox_Setup_Ports" },
    { 40, "Reply" },
    { 42, "GroupBox_Loader" },
    { 44, "Label_3D_HLP_Inject_GroupBox" },
    { 45, "Label_3D_HLP_Diagram_GroupBox" },
    { 48, "GroupBox_About_Technic" },
    { 49, "" },
    { 50, "Label_3D_Color_General" },
};

// The two tables for one mode and kind. The spans only point at the arrays above, which live as
// long as the program, so copying this struct or letting it go leaves pointers to rows valid. An
// empty span means that no id of that kind has such a text.
struct Kind_Tables {
    std::span<const Text_Entry> Captions;
    std::span<const Text_Entry> Hints;
};

// Picks the tables by mode first, then by kind; any mode other than Configuration gets the tools
// tables. For a check box in configuration mode, for example, it returns the check captions and
// check hints, and an id is then looked for only there.
Kind_Tables Tables_Of(Window_Mode_3D mode, Object_Kind kind)
{
    const bool cfg = mode == Window_Mode_3D::Configuration;
    switch (kind) {
    case Object_Kind::Caption_Label:
        return cfg ? Kind_Tables { Configuration_Label_Captions, Configuration_Label_Hints }
                   : Kind_Tables { Tools_Label_Captions, Tools_Label_Hints };
    // Captions stay empty for value labels, so this pass never stores a caption for them. Their
    // hints come from the label table, which holds the value ids as well.
    case Object_Kind::Value_Label:
        return cfg ? Kind_Tables { {}, Configuration_Label_Hints } : Kind_Tables { {}, Tools_Label_Hints };
    case Object_Kind::Combo:
        return cfg ? Kind_Tables { {}, Configuration_Combo_Hints } : Kind_Tables { {}, Tools_Combo_Hints };
    case Object_Kind::Check:
        return cfg ? Kind_Tables { Configuration_Check_Captions, Configuration_Check_Hints }
                   : Kind_Tables { Tools_Check_Captions, Tools_Check_Hints };
    case Object_Kind::Text_Box:
        return cfg ? Kind_Tables { {}, Configuration_Text_Box_Hints } : Kind_Tables { {}, Tools_Text_Box_Hints };
    case Object_Kind::Radio:
        // Radio buttons and track bars are captioned in configuration mode only.
        return cfg ? Kind_Tables { Configuration_Radio_Captions, Configuration_Radio_Hints } : Kind_Tables {};
    case Object_Kind::Track:
        return cfg ? Kind_Tables { {}, Configuration_Track_Hints } : Kind_Tables {};
    case Object_Kind::Button:
        return cfg ? Kind_Tables { Configuration_Button_Captions, Configuration_Button_Hints }
                   : Kind_Tables { Tools_Button_Captions, Tools_Button_Hints };
    case Object_Kind::Memo:
        return cfg ? Kind_Tables { {}, Configuration_Memo_Hints } : Kind_Tables { {}, Tools_Memo_Hints };
    // Kinds without texts get two empty spans, so the lookup fails quietly and the control is left
    // out of the result.
    default:
        return {};
    }
}

// Linear search, enough for tables of this size and needing no sorted order. Returns a pointer
// into the static table, or null when the id has no row; callers must test it before use.
const Text_Entry* Find_In(std::span<const Text_Entry> table, uint8_t id)
{
    for (const Text_Entry& entry : table)
        if (entry.Id == id)
            return &entry;
    return nullptr;
}

// The lookups of one call of Make_3D_CFG_Texts. All methods are const; the only thing they write
// is the Page_Texts handed to Caption, for texts that belong to no single control.
class Caption_Pass
{
public:
    // Keeps a reference to the inputs, not a copy, so they must outlive the pass. Passing a
    // temporary here would leave the reference dangling after the statement.
    explicit Caption_Pass(const Caption_Inputs& in)
        : In(in)
    {
    }

    // The single way to a translated text. Keys are plain ASCII, so Latin-1 decoding is enough; a
    // null key must not be passed, which is why Composed rows and column 0 of the grid are kept
    // away from it.
    QString T(const char* key) const { return In.Text(QString::fromLatin1(key)); }

    // For Key and Fixed rows only; the callers send Composed rows elsewhere first. It returns an
    // optional to match the other text builders but always holds a value.
    std::optional<QString> Plain(const Text_Entry& entry) const
    {
        // Fixed texts are decoded as UTF-8, so a literal with letters outside ASCII would come out
        // right, unlike a key.
        if (entry.Source == Text_Source::Fixed)
            return QString::fromUtf8(entry.Text);
        return T(entry.Text);
    }

    // The modes are 1, 2 and 4; 0, 3 or any other number gives an empty string. That is still a
    // value, so the hint is stored as empty rather than left out.
    QString Yellow_Wire_Mode_Hint() const
    {
        switch (In.PG_Yellow_Wire) {
        case 1:
            return T("YW_Petrol_Valve_OFF_Hint");
        case 2:
            return T("YW_Dublication_Gas_Valve_Hint");
        case 4:
            return T("YW_Clear_Petrol_Sensor_Hint");
        default:
            return {};
        }
    }

    // One hint for the three preheating elements, chosen by the same KR_Model flag that picks the
    // caption of the preheating temperature; the two must keep following one flag, or caption and
    // hint would speak of different settings.
    QString Preheating_Hint() const { return T(In.KR_Model ? "PG_Preheating_KR_Hint" : "PG_Preheating_TX_Hint"); }

    // Builds the caption for a row marked Composed. Button and check ids are tested together with
    // their kind before the plain switch over ids, which then handles the labels. Returns nullopt
    // when there is nothing to show, and may also fill in a page-wide text in out.
    std::optional<QString> Composed_Caption(Window_Mode_3D mode, Object_Kind kind, uint8_t id, Page_Texts& out) const
    {
        if (mode == Window_Mode_3D::Configuration) {
            if (kind == Object_Kind::Button && id == Element_RPM_Scaler)
                return T(In.RPM_Sensitiv_Supported ? "Button_CFG_RPM_Scaler" : "Button_CFG_RPM_Scaler_V");
            // Uses the same key as the Element_GP_RPM_Petrol label below; only the sign differs,
            // "<" here and ">" there, so the two limits can be told apart.
            if (kind == Object_Kind::Check && id == Element_GP_RPM_Petrol_Idle_ON)
                return T("Label_CFG_GP_RPM_Petrol") + QStringLiteral(" <");
            // The sign added to a limit shows which side of the value it applies to, and stays out
            // of the translations so that one key can serve two limits. Element_GP_Pressure and
            // Element_GP_Pressure_High share a key in this way, with "<" and ">".
            switch (id) {
            case Element_PG_Temper:
                return T("Label_CFG_PG_Temper") + QStringLiteral(" >");
            case Element_PG_Pressure:
                return T("Label_CFG_PG_Pressure") + QStringLiteral(" >");
            case Element_PG_RPM:
                return T("Label_CFG_PG_RPM") + QStringLiteral(" >");
            case Element_GP_Pressure:
                return T("Label_CFG_GP_Pressure") + QStringLiteral(" <");
            case Element_GP_Pressure_High:
                return T("Label_CFG_GP_Pressure") + QStringLiteral(" >");
            case Element_GP_TempVap:
                return T("Label_CFG_GP_TempVap") + QStringLiteral(" <");
            case Element_GP_RPM_Petrol:
                return T("Label_CFG_GP_RPM_Petrol") + QStringLiteral(" >");
            case Element_GP_RPM_Gas:
                return T("Label_CFG_GP_RPM_Gas") + QStringLiteral(" <");
            case Element_Enrichment_Petrol_RPM:
                return T("Label_CFG_Enrichment_Petrol_RPM") + QStringLiteral(" >");
            case Element_Enrichment_Petrol_mls:
                return T("Label_CFG_Enrichment_Petrol_mls") + QStringLiteral(" >");
            // The unit is a translated text of its own, set in brackets before the sign: name, "
            // (", unit, ") >". The low limit below is built alike with "<", and the pulse and
            // period take milliseconds and no sign.
            case Element_BO_Press_High:
                return T("Label_CFG_BO_Press_High") + QStringLiteral(" (") + T("Dim_Bar_Long") + QStringLiteral(") >");
            case Element_BO_Press_Low:
                return T("Label_CFG_BO_Press_Low") + QStringLiteral(" (") + T("Dim_Bar_Long") + QStringLiteral(") <");
            case Element_BO_Gas_Pulse:
                return T("Label_CFG_BO_Gas_Pulse") + QStringLiteral(" (") + T("Dim_MS_Short") + QStringLiteral(")");
            case Element_BO_Gas_Period:
                return T("Label_CFG_BO_Gas_Period") + QStringLiteral(" (") + T("Dim_MS_Short") + QStringLiteral(")");
            case Element_PG_Preheating_Temp:
                return T(In.KR_Model ? "Label_CFG_PG_Preheating_TempVap" : "Label_CFG_PG_Preheating_TempGas")
                    + QStringLiteral(" <");
            // The number is part of the caption, after two spaces: a Service_Time of 12 gives the
            // label text followed by "  12". When the time changes, the texts have to be made
            // again for the label to follow.
            case Element_ST_Remains:
                return T("Label_CFG_ST_Remains") + QStringLiteral("  ") + QString::number(In.Service_Time);
            // The sensor is recognised by its exact type text, capitals included. For that type
            // nullopt leaves the caption out of the result instead of storing an empty one.
            case Element_Level_Sensor_Current:
                // The software sensor has no voltage to show.
                if (In.Level_Type_Text == QLatin1String("SOFTWARE"))
                    return std::nullopt;
                return T("Label_CFG_Level_Sensor_Current");
            // Two program names are shown under one common name, and any other is shown unchanged.
            // The comparison is exact and respects case, so Exe_Name has to come without a path or
            // file extension to match.
            case Element_Program_Name:
                if (In.Exe_Name == QLatin1String("ViretoGAS") || In.Exe_Name == QLatin1String("Zendar"))
                    return QStringLiteral("VIRETO");
                return In.Exe_Name;
            case Element_Level_Mode:
                // The modes are single bits: 1, 2, 4 and 8. Mode 0 stores an empty caption, while
                // a value such as 3 returns nullopt and stores none. Composed_Hint switches over
                // the same values, so a new mode needs a case in both.
                switch (In.Level_Mode) {
                case 0:
                    return QString();
                case 1:
                    return T("Mode_Level_Wait");
                case 2:
                    return T("Mode_Level_Etalon");
                case 4:
                    return T("Mode_Level_Pause");
                case 8:
                    return T("Mode_Level_Work");
                default:
                    return std::nullopt;
                }
            default:
                // 71: the level scale, drawn with the values.
                return std::nullopt;
            }
        }
        // Tools mode from here on. This block returns in every case, so a button id can't reach
        // the label switch below.
        if (kind == Object_Kind::Button) {
            switch (id) {
            case Tool_Help_PDF:
                return T("Button_About_Help") + QStringLiteral(" PDF");
            case Tool_Help_JPG:
                return T("Button_About_Diagram") + QStringLiteral(" JPG");
            case Tool_Color_General:
                return In.Chosen_Colour_Name;
            default:
                return std::nullopt;
            }
        }
        // The password prompt and the calibration script label each bring a second text, written
        // to out beside the returned caption. Those two fields are therefore set only when their
        // element is on the page; otherwise they keep what a new Page_Texts holds.
        switch (id) {
        case Tool_PSW_Prompt:
            out.PSW_Prompt_Text = T("Label_PSW_Prompt");
            return T("Form_PSW");
        case Tool_ACB_Script:
            out.ACB_Order_Text = T("Label_3D_ACB_Order");
            return T("Label_3D_ACB_Script");
        // The grid headings carry their unit after a comma, seconds for pause and stabilisation
        // and the "Dim_MKS_Short" unit for the comparison range, as the cells below hold bare
        // numbers.
        case Tool_ACB_Head_Pause:
            return T("Label_ACB_Pause") + QStringLiteral(", ") + T("Dim_Sec_Long");
        case Tool_ACB_Head_Stabil:
            return T("Label_ACB_StabilizationTime") + QStringLiteral(", ") + T("Dim_Sec_Long");
        case Tool_ACB_Head_Compar:
            return T("Label_ACB_CompareRange") + QStringLiteral(", ") + T("Dim_MKS_Short");
        default:
            return std::nullopt;
        }
    }

    // Builds the hint for a row marked Composed. In configuration mode the id decides, except for
    // the yellow-wire mode, where the kind matters as well. In tools mode it tries buttons,
    // shortcut help, the calibration grid and contact details in that order, and returns nullopt
    // if none fits.
    std::optional<QString> Composed_Hint(Window_Mode_3D mode, Object_Kind kind, uint8_t id) const
    {
        if (mode == Window_Mode_3D::Configuration) {
            switch (id) {
            case Element_PG_Preheating:
            case Element_PG_Preheating_ms:
            case Element_PG_Preheating_Temp:
                return Preheating_Hint();
            case Element_Level_Mode:
                // Same mode values as in the caption: 0 gives an empty hint, an unlisted value
                // none at all.
                switch (In.Level_Mode) {
                case 0:
                    return QString();
                case 1:
                    return T("Level_Mode_Wait_Hint");
                case 2:
                    return T("Level_Mode_Etalon_Hint");
                case 4:
                    return T("Level_Mode_Pause_Hint");
                case 8:
                    return T("Level_Mode_Work_Hint");
                default:
                    return std::nullopt;
                }
            // The combo box gets the general explanation, ". " and then the text for the current
            // mode; the label gets the mode's text alone. With mode 2 the combo's hint thus ends
            // with the gas valve text that makes up the whole of the label's hint.
            case Element_PG_Yellow_Wire_Mode:
                if (kind == Object_Kind::Combo)
                    return T("PG_Yellow_Wire_Hint") + QStringLiteral(". ") + Yellow_Wire_Mode_Hint();
                return Yellow_Wire_Mode_Hint();
            case Element_RPM_Scaler:
                return T(In.RPM_Sensitiv_Supported ? "RPM_Scaler_Hint" : "RPM_Scaler_V_Hint");
            default:
                return std::nullopt;
            }
        }
        const QString lf_cr = QStringLiteral("\n\r");
        // The two help buttons have the same text as hint and as caption; a change to one belongs
        // in Composed_Caption too. Leaving here for any other button keeps button ids apart from
        // the label ids tested below.
        if (kind == Object_Kind::Button) {
            if (id == Tool_Help_PDF)
                return T("Button_About_Help") + QStringLiteral(" PDF");
            if (id == Tool_Help_JPG)
                return T("Button_About_Diagram") + QStringLiteral(" JPG");
            return std::nullopt;
        }
        // In the raw string the quotation marks are part of the text, while the outer brackets
        // only delimit it. The eight keys pair with injectors 1 to 8; the list isn't translated
        // and must be kept in step by hand with the keys the program accepts.
        if (id == Tool_HLP_Inject_One)
            return T("Label_3D_HLP_Inject_GroupBox") + lf_cr
                + QStringLiteral(R"("Z" - 1, "X" - 2, "C" - 3, "V" - 4, "B" - 5, "N" - 6, "M" - 7, "<" - 8)");
        if (id == Tool_HLP_Inject_All)
            return T("Label_3D_HLP_Inject_GroupBox") + lf_cr + QStringLiteral(R"("A" - )")
                + T("Label_3D_HLP_Inject_All");
        // One shortcut line: an untranslated key name followed by the translated explanation.
        struct Fixed_And_Key {
            uint8_t Id;
            // Set for the lines that get the diagram group's heading and a line break in front.
            bool Diagram;
            // Ends in " - ", quotation marks included, so the translated text can be joined on
            // directly.
            const char* Fixed;
            const char* Key;
        };
        // The ids are written as numbers and have to match the Composed rows 33 to 39 and 42 of
        // Tools_Label_Hints. Id 36, for example, gives the diagram heading, a break, "Mouse left
        // button" in quotes, a dash and its explanation; id 42 has Diagram false and starts
        // straight with the keys.
        static constexpr Fixed_And_Key Help_Lines[] = {
            { 33, true, R"("0", "1", "2", "3", "4", "5", "6", "7", "8" - )", "Label_3D_HLP_Diagram_Point_Sel" },
            { 34, true, R"("Arrow key" - )", "Label_3D_HLP_Diagram_Point_Mov" },
            { 35, true, R"("Esc" - )", "Label_3D_HLP_Diagram_Point_Esc" },
            { 36, true, R"("Mouse left button" - )", "Label_3D_HLP_Diagram_Mouse_Left" },
            { 37, true, R"("Mouse right button" - )", "Label_3D_HLP_Diagram_Mouse_Right" },
            { 38, false, R"("Mouse right button" - )", "Label_3D_HLP_Mouse_Right" },
            { 39, false, R"("F9" - or "Icon minimize" - )", "Label_3D_HLP_Minimize" },
            { 42, false, R"("F10" or "Alt+F4" - )", "Label_3D_HLP_Quit" },
        };
        for (const Fixed_And_Key& line : Help_Lines)
            if (line.Id == id)
                return (line.Diagram ? T("Label_3D_HLP_Diagram_GroupBox") + lf_cr : QString())
                    + QString::fromLatin1(line.Fixed) + T(line.Key);
        // The calibration grid: 30 ids in six rows of five. Id 49 is row 1, column 0, and id 78 is
        // (78 - 49) / 5 + 1 = 6, column 29 % 5 = 4. Changing the number of columns means changing
        // the divisor here, the key list and the ids in both label tables.
        if (id >= 49 && id <= 78) {
            const int row = (id - 49) / 5 + 1;
            const int column = (id - 49) % 5;
            // Starts with the row number and the step text. Id 63 gives row 14 / 5 + 1 = 3 and
            // column 4, so its hint is "3 ", the step text, ". " and the comparison text.
            QString hint = QString::number(row) + QLatin1Char(' ') + T("Label_3D_ACB_Step_Hint");
            // Indexed by column. Column 0 is the step number itself, already covered by the
            // beginning of the hint, so its entry is null and the test below must keep it from
            // being looked up.
            static constexpr const char* Column_Keys[] = { nullptr, "Label_3D_ACB_Injector_Hint",
                "Label_3D_ACB_Pause_Hint", "Label_3D_ACB_Stabil_Hint", "Label_3D_ACB_Compar_Hint" };
            if (column > 0)
                hint += QStringLiteral(". ") + T(Column_Keys[column]);
            return hint;
        }
        // Contact details come straight from the inputs and aren't passed through the language
        // lookup.
        switch (id) {
        case Tool_About_Technic_Name:
            return In.Tech_Box_Name;
        case Tool_About_Firm_Address:
            return In.Firm_Address;
        case Tool_About_Firm_Phone:
            return In.Firm_Phone;
        case Tool_About_Firm_eMail:
            return In.Firm_eMail;
        case Tool_About_Firm_Site:
            return In.Firm_Site;
        default:
            return std::nullopt;
        }
    }

    // Finds the row for this mode, kind and id, then either builds the text or reads it from the
    // row. nullopt means that no caption should be stored; an empty string is a real result and is
    // stored. out is only passed on to Composed_Caption for its page-wide texts.
    std::optional<QString> Caption(Window_Mode_3D mode, Object_Kind kind, uint8_t id, Page_Texts& out) const
    {
        const Text_Entry* entry = Find_In(Tables_Of(mode, kind).Captions, id);
        if (!entry)
            return std::nullopt;
        if (entry->Source == Text_Source::Composed)
            return Composed_Caption(mode, kind, id, out);
        return Plain(*entry);
    }

    // Works as Caption does but on the hint table, and needs no out, since no hint brings a second
    // text. An id can have a hint without a caption or the reverse, so the two lookups don't
    // depend on each other.
    std::optional<QString> Hint(Window_Mode_3D mode, Object_Kind kind, uint8_t id) const
    {
        const Text_Entry* entry = Find_In(Tables_Of(mode, kind).Hints, id);
        if (!entry)
            return std::nullopt;
        if (entry->Source == Text_Source::Composed)
            return Composed_Hint(mode, kind, id);
        return Plain(*entry);
    }

    // Titles depend on the page number alone, not on the elements or the mode. Pages 1 to 21
    // belong to the configuration window and are prefixed with its name; the others have a title
    // of their own, and several titles serve two page numbers. An unknown page gives nullopt.
    std::optional<QString> Title(int page) const
    {
        const auto configuration = [this](const char* key) {
            // Fetched in every pass, so a page opened by id has the window's name in front too.
            return T("Window_3D_CFG") + QStringLiteral(" - ") + T(key);
        };
        // Uses the position in the table, not the frame number: page 5 reads row 4, which is frame
        // 5. It must not be stretched beyond 16, because row 16 is already frame 19; pages 17 to
        // 21 are therefore spelled out below.
        if (page >= 1 && page <= 16)
            return configuration(Frame_Captions[page - 1].Key);
        switch (page) {
        case 17:
            return configuration("RPM");
        case 18:
            return configuration("Temp_Vap");
        case 19:
            return configuration("Temp_Gas");
        case 20:
            return configuration("Press_Diff");
        case 21:
            return configuration("Power");
        case 30:
        case 39:
            return T("GroupBox_Setup_Ports");
        case 31:
            return T("GroupBox_Language");
        case 32:
        case 41:
            return T("Password");
        case 33:
            return T("Help");
        case 34:
        case 46: {
            // The own order's name in the language when it has one there, else the name itself (never the key).
            QString own = T("ACB_SCR_ANOTHER");
            // Covers both ways a lookup can come back without a translation, an empty text or the
            // key itself.
            if (own.isEmpty() || own == QLatin1String("ACB_SCR_ANOTHER"))
                own = QStringLiteral("ANOTHER");
            // The title reads: calibration, ". ", script mode, " - ", then the order's name, which
            // is "ANOTHER" when the language has none.
            return T("TabSheet_ACB_AutoCalibration") + QStringLiteral(". ") + T("Label_ACB_Script_Mode")
                + QStringLiteral(" - ") + own;
        }
        case 35:
        case 51:
            return T("Color");
        case 36:
        case 47:
            return T("About");
        case 38:
            return T("TabSheet_Errors");
        case 43:
        case 133:
            return T("Loader");
        default:
            return std::nullopt;
        }
    }

    // Refers to the caller's inputs, which have to stay alive and unchanged in place while the
    // pass is used.
    const Caption_Inputs& In;
};

} // namespace

// Searches by frame number, so gaps and the order of rows don't matter here, unlike in Title. An
// unlisted number such as 17 gives an empty string, which the caller takes as no caption. The
// row's number is widened to int for the comparison, so 257 isn't mistaken for 1.
QString Group_Frame_Key(int frame_number)
{
    for (const Frame_Caption& frame : Frame_Captions)
        if (frame.Frame == frame_number)
            return QString::fromLatin1(frame.Key);
    return {};
}

// Walks the records of a page's element table and collects the texts by control; page is used for
// the title only, while the mode comes from the table. The result is returned, not applied to any
// control, and a control without an entry is one these tables define no text for.
Page_Texts Make_3D_CFG_Texts(const Element_Table_3D& table, int page, const Caption_Inputs& in)
{
    Page_Texts out;
    const Caption_Pass pass(in);
    const Window_Mode_3D mode = table.Mode;
    // Records are numbered from 1, so the loop includes Element_Count and must not start at 0.
    for (int i = 1; i <= table.Element_Count; ++i) {
        const Element_Record& record = table.Record(i);
        // A record without objects is a group frame: it has a panel but no controls, so its
        // caption is stored under the group-box pool with the panel's index, and it gets no hint.
        if (record.Object_Count == 0) {
            // Frame 49 is tested before the key table because its caption is a name from the
            // inputs, not a translated text.
            if (record.Element_Id == 49)
                out.Captions[{ Pool_Kind::Group_Boxes, record.Panel_Index }] = in.Firm_Box_Name;
            else if (const QString key = Group_Frame_Key(record.Element_Id); !key.isEmpty())
                out.Captions[{ Pool_Kind::Group_Boxes, record.Panel_Index }] = in.Text(key);
            continue;
        }
        // An element can be made of several controls that share its id, such as a label and a
        // button; each is looked up by its own kind and can get a different text.
        for (int k = 0; k < record.Object_Count; ++k) {
            const Object_Entry& object = record.Objects[static_cast<size_t>(k)];
            const auto kind = static_cast<Object_Kind>(object.Kind);
            // The kind's pool and the index in that pool identify the control. Should two records
            // name the same control, the later one overwrites the earlier texts.
            const Control_Key control { Pool_Of(kind), object.Pool_Index };
            // Only an engaged result is stored: assigning through the map regardless would create
            // empty entries and blur the difference between an empty text and none.
            if (std::optional<QString> caption = pass.Caption(mode, kind, record.Element_Id, out))
                out.Captions[control] = *caption;
            if (std::optional<QString> hint = pass.Hint(mode, kind, record.Element_Id))
                out.Hints[control] = *hint;
        }
    }
    // Stays without a value for a page number Title doesn't know.
    out.Title = pass.Title(page);
    return out;
}
