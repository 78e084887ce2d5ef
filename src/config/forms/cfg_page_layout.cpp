#include "config/forms/cfg_page_layout.h"

namespace
{
std::vector<CFG_Group_Layout> Build()
{
    return {
        { "GroupBox_CFG_SwitchPG",
            {
                "Label_CFG_PG_Temper Edit_CFG_PG_Temper UpDown_CFG_PG_Temper",
                "Label_CFG_PG_Pressure Edit_CFG_PG_Pressure UpDown_CFG_PG_Pressure",
                "Label_CFG_PG_RPM Edit_CFG_PG_RPM UpDown_CFG_PG_RPM",
                "Label_CFG_PG_Time Edit_CFG_PG_Time UpDown_CFG_PG_Time",
                "Label_CFG_PG_Delay Edit_CFG_PG_Delay UpDown_CFG_PG_Delay",
                "CheckBox_CFG_PG_Preheating Label_CFG_PG_Preheating Edit_CFG_PG_Preheating UpDown_CFG_PG_Preheating",
                "Label_CFG_PG_Preheating_Temp Edit_CFG_PG_Preheating_Temp UpDown_CFG_PG_Preheating_Temp",
                "CheckBox_CFG_PG_GAS_Hot_Engine Label_CFG_PG_GAS_Hot_Engine",
                "CheckBox_CFG_PG_GAS_Accident Label_CFG_PG_GAS_Accident",
                "Label_CFG_GAS_Accident_Count Edit_CFG_GAS_Accident_Count UpDown_CFG_GAS_Accident_Count",
                "Label_CFG_GAS_Accident_Current Edit_CFG_GAS_Accident_Current Button_CFG_GAS_Accident_Current",
                "Label_CFG_PG_Yellow_Wire ComboBox_CFG_PG_Yellow_Wire",
                "Label_CFG_PG_YW_Delay Edit_CFG_PG_YW_Delay UpDown_CFG_PG_YW_Delay",
                "Label_CFG_PG_YW_Impulse Edit_CFG_PG_YW_Impulse UpDown_CFG_PG_YW_Impulse",
            } },
        { "GroupBox_CFG_SwitchGP",
            {
                "CheckBox_CFG_GP_Buzzer Label_CFG_GP_Buzzer",
                "Label_CFG_GP_Pressure Edit_CFG_GP_Pressure UpDown_CFG_GP_Pressure",
                "CheckBox_CFG_GP_Pressure_High Label_CFG_GP_Pressure_High Edit_CFG_GP_Pressure_High "
                "UpDown_CFG_GP_Pressure_High",
                "Label_CFG_GP_TempVap Edit_CFG_GP_TempVap UpDown_CFG_GP_TempVap",
                "Label_CFG_GP_Time Edit_CFG_GP_Time UpDown_CFG_GP_Time",
                "CheckBox_CFG_GP_Link Label_CFG_GP_Link",
                "CheckBox_CFG_GP_RPM_Petrol_Idle Label_CFG_GP_RPM_Petrol_Idle Edit_CFG_GP_RPM_Petrol_Idle "
                "UpDown_CFG_GP_RPM_Petrol_Idle",
                "CheckBox_CFG_GP_Cut_Off_Mode_Time Label_CFG_GP_Cut_Off_Mode_Time Edit_CFG_GP_Cut_Off_Mode_Time "
                "UpDown_CFG_GP_Cut_Off_Mode_Time",
                "GroupBox_CFG_Blow_Off",
                "CheckBox_CFG_BO_On Label_CFG_BO_On",
                "CheckBox_CFG_BO_Valve_ON Label_CFG_BO_Valve",
                "CheckBox_CFG_BO_Full_Group Label_CFG_BO_Full_Group",
                "Label_CFG_BO_Press_High Edit_CFG_BO_Press_High UpDown_CFG_BO_Press_High",
                "Label_CFG_BO_Press_Low Edit_CFG_BO_Press_Low UpDown_CFG_BO_Press_Low",
                "Label_CFG_BO_Gas_Pulse Edit_CFG_BO_Gas_Pulse UpDown_CFG_BO_Gas_Pulse",
                "Label_CFG_BO_Gas_Period Edit_CFG_BO_Gas_Period UpDown_CFG_BO_Gas_Period",
                "end",
            } },
        { "GroupBox_CFG_SwitchGP_RPM",
            {
                "CheckBox_CFG_GP_RPM_Temp Label_CFG_GP_RPM_Petrol Edit_CFG_GP_RPM_Petrol UpDown_CFG_GP_RPM_Petrol",
                "Label_CFG_GP_RPM_Gas Edit_CFG_GP_RPM_Gas UpDown_CFG_GP_RPM_Gas",
                "Label_CFG_GP_RPM_Current Edit_CFG_GP_RPM_Current",
            } },
        { "GroupBox_CFG_RPM_Source",
            {
                "Label_CFG_RPM_Source Edit_CFG_RPM_Source",
                "Label_CFG_RPM_Prescaler ComboBox_CFG_RPM_Source",
                "Label_CFG_RPM_Sensitiv Edit_CFG_RPM_Sensitiv UpDown_CFG_RPM_Sensitiv",
                "CheckBox_CFG_RPM_AutoFilter Label_CFG_RPM_AutoFilter",
                "Label_CFG_RPM_Filter Edit_CFG_RPM_Filter UpDown_CFG_RPM_Filter",
                "CheckBox_CFG_RPM_Virtual Label_CFG_RPM_Virtual",
                "Button_CFG_RPM_set Button_CFG_RPM_Scaler",
            } },
        { "GroupBox_CFG_Petrol_Inject_Type",
            {
                "Panel_CFG_Polarity",
                "* Label_CFG_Polarity_Pulse CheckBox_CFG_Polarity_Plius Image_CFG_Plius CheckBox_CFG_Polarity_Minus "
                "Image_CFG_Minus Image_CFG_Polarity",
                "end",
                "RadioButton_CFG_SequentInjection Label_CFG_SequentInjection",
                "RadioButton_CFG_NoSequentInjection Label_CFG_NoSequentInjection",
                "RadioButton_CFG_MonoInjection Label_CFG_MonoInjection",
                "Button_Inject_Detect",
                "CheckBox_CFG_Petrol_Filter_ON Label_CFG_Petrol_Filter_ON Edit_CFG_Petrol_Filter "
                "UpDown_CFG_Petrol_Filter",
                "Label_CFG_Petrol_Filter_Factor Edit_CFG_Petrol_Filter_Factor UpDown_CFG_Petrol_Filter_Factor",
                "CheckBox_CFG_Petrol_Pass_ON Label_CFG_Petrol_Pass_ON",
                "CheckBox_CFG_MAZDA_ON_Inject Label_CFG_MAZDA_ON_Inject",
                "Label_CFG_MAZDA_Factor_Inject Edit_CFG_MAZDA_Factor_Inject UpDown_CFG_MAZDA_Factor_Inject",
                "CheckBox_CFG_LANOS_ON_Inject Label_CFG_LANOS_ON_Inject",
                "CheckBox_CFG_Enrichment_Petrol Label_CFG_Enrichment_Petrol",
                "Label_CFG_Enrichment_Petrol_RPM Edit_CFG_Enrichment_Petrol_RPM UpDown_CFG_Enrichment_Petrol_RPM",
                "Label_CFG_Enrichment_Petrol_mls Edit_CFG_Enrichment_Petrol_mls UpDown_CFG_Enrichment_Petrol_mls",
            } },
        { "GroupBox_CFG_Save_Map",
            {
                "CheckBox_CFG_Save_Map Label_CFG_Save_Map",
                "CheckBox_CFG_Auto_Corr_Map Label_CFG_Auto_Corr_Map",
                "Label_CFG_SaveMap_TempVap Edit_CFG_SaveMap_TempVap UpDown_CFG_SaveMap_TempVap",
                "Label_CFG_SaveMap_RPM",
                "Label_CFG_SaveMap_RPM_From Edit_CFG_SaveMap_RPM_From UpDown_CFG_SaveMap_RPM_From",
                "Label_CFG_SaveMap_RPM_To Edit_CFG_SaveMap_RPM_To UpDown_CFG_SaveMap_RPM_To",
                "Label_CFG_Period_Save_Map Edit_CFG_Period_Save_Map UpDown_CFG_Period_Save_Map",
                "Label_CFG_Num_Save_Map Edit_CFG_Num_Save_Map UpDown_CFG_Num_Save_Map",
            } },
        { "GroupBox_CFG_Injection",
            {
                "Label_CFG_Inject_Type ComboBox_CFG_Inject_Type",
                "Label_CFG_Inject_Number Edit_CFG_Inject_Num UpDown_CFG_Inject_Num",
                "Label_CFG_Inject_Range Edit_CFG_Inject_Range UpDown_CFG_Inject_Range",
                "Label_CFG_Inject_Start Edit_CFG_Inject_Start UpDown_CFG_Inject_Start",
                "Label_CFG_Inject_PWM",
                "Label_CFG_Inject_PWM_DutyCycle Edit_CFG_Inject_PWM_DutyCycle UpDown_CFG_Inject_PWM_DutyCycle",
                "Label_CFG_Inject_PWM_Freq Edit_CFG_Inject_PWM_Freq UpDown_CFG_Inject_PWM_Freq",
                "Label_CFG_Inject_PWM_Accelerator Edit_CFG_Inject_PWM_Accelerator UpDown_CFG_Inject_PWM_Accelerator",
                "CheckBox_CFG_Inject_Auto Label_CFG_Inject_Auto Edit_CFG_Inject_Auto UpDown_CFG_Inject_Auto",
                "CheckBox_CFG_Inject_PMC Label_CFG_Inject_PMC",
                "CheckBox_CFG_Inject_SC Label_CFG_Inject_SC",
                "CheckBox_CFG_Inject_Corr Label_CFG_Inject_Corr",
                "Label_CFG_Inject_Corr_Count Edit_CFG_Inject_Corr_Count UpDown_CFG_Inject_Corr_Count",
                "Label_CFG_Inject_Corr_Factor Edit_CFG_Inject_Corr_Factor UpDown_CFG_Inject_Corr_Factor",
                "Button_CFG_Lambda",
            } },
        { "GroupBox_CFG_Gas_Level_Set",
            {
                "Label_CFG_Level_Type ComboBox_CFG_Level_Type",
                "Panel_CFG_Gas_Level_Set",
                "* Image_CFG_Red Image_CFG_Green5 Image_CFG_Green4 Image_CFG_Green3 Image_CFG_Green2 "
                "Image_CFG_Green1 Image_CFG_Yellow",
                "* Image_CFG_Level_Sensor_Current TrackBar_CFG_Level5 TrackBar_CFG_Level4 TrackBar_CFG_Level3 "
                "TrackBar_CFG_Level2 TrackBar_CFG_Level1 Label_CFG_Level_10",
                "* Edit_CFG_Level0 Edit_CFG_Level5 Edit_CFG_Level4 Edit_CFG_Level3 Edit_CFG_Level2 Edit_CFG_Level1 "
                "Label_CFG_Level_5",
                "* Label_CFG_Level_Sensor_Current Label_CFG_Level_Sensor_Current_Fon Label_CFG_Level_0",
                "CheckBox_CFG_Level_Low Label_CFG_Level_Low",
                "end",
                "Panel_CFG_Gas_Level_Switch",
                "CheckBox_CFG_Level_Invert Label_CFG_Level_Invert",
                "CheckBox_CFG_Level_90 LabelCFG_Level_90",
                "end",
                "Panel_CFG_Gas_Level_Soft",
                "Label_CFG_Level_Mode",
                "Label_CFG_Level_Current Edit_CFG_Level_Current",
                "Label_CFG_Level_Etalon Edit_CFG_Level_Etalon UpDown_CFG_Level_Etalon",
                "Button_CFG_LevelSensor_Clr Button_CFG_LevelSensor_Set",
                "end",
                "CheckBox_CFG_Level_DIN1 Label_CFG_Level_DIN1",
            } },
        { "GroupBox_CFG_PressureSensor",
            {
                "Label_CFG_Map_Type ComboBox_CFG_Map_Type",
                "Label_CFG_PressureVap Edit_CFG_PressureVap",
                "Label_CFG_PressureCol Edit_CFG_PressureCol",
                "Label_CFG_Pressure_1_Bar Edit_CFG_Pressure_1_Bar UpDown_CFG_Pressure_1_Bar",
            } },
        { "GroupBox_CFG_Liambda_Sensor",
            {
                "CheckBox_CFG_Liambda_Sensor Label_CFG_Liambda_Sensor",
                "Label_CFG_Liambda_Type ComboBox_CFG_Liambda_Type",
            } },
        { "GroupBox_CFG_GasType",
            {
                "RadioButton_CFG_LPG Label_CFG_LPG",
                "RadioButton_CFG_CNG Label_CFG_CNG",
                "CheckBox_CFG_CNG_Variator Label_CFG_CNG_Variator",
            } },
        { "RadioGroup_CFG_Check_Sensors",
            {
                "RadioButton_CFG_Check_Sensors1 RadioGroup_CFG_Check_Sensors1",
                "RadioButton_CFG_Check_Sensors2 RadioGroup_CFG_Check_Sensors2",
                "CheckBox_CFG_Sensor_OFF Label_CFG_Sensor_OFF",
            } },
        { "GroupBox_CFG_Influence",
            {
                "Label_CFG_Influence Label_CFG_Infl_Support",
                "Label_CFG_Influence_DifferentPressure Edit_CFG_Influence_DifferentPressure "
                "UpDown_CFG_Influence_DifferentPressure Edit_CFG_Support_DifferentPressure "
                "UpDown_CFG_Support_DifferentPressure Label_CFG_Support_DifferentPressure_Dim",
                "Label_CFG_Influence_CollectorPressure",
                "Label_CFG_InflCollPress_Small Edit_CFG_Influence_CollectorPressure "
                "UpDown_CFG_Influence_CollectorPressure Edit_CFG_Support_CollectorPressure "
                "UpDown_CFG_Support_CollectorPressure Label_CFG_Support_CollectorPressure_Dim",
                "Label_CFG_InflCollPress_Big Edit_CFG_Influence_CollectorPressure_Big "
                "UpDown_CFG_Influence_CollectorPressure_Big",
                "Label_CFG_Influence_TempGas Edit_CFG_Influence_TempGas UpDown_CFG_Influence_TempGas "
                "Edit_CFG_Support_TempGas UpDown_CFG_Support_TempGas Label_CFG_Support_TempGas_Dim",
                "Label_CFG_Influence_Lambda Edit_CFG_Influence_Lambda UpDown_CFG_Influence_Lambda "
                "Edit_CFG_Support_Lambda UpDown_CFG_Support_Lambda Label_CFG_Support_Lambda_Dim",
            } },
        { "GroupBox_CFG_CollPress",
            {
                "Label_CFG_Infl_RPM Edit_CFG_RPM_CollPress_1R UpDown_CFG_RPM_CollPress_1 Edit_CFG_RPM_CollPress_2L "
                "Label_CFG_RPM_CollPress_1p Edit_CFG_RPM_CollPress_2R UpDown_CFG_RPM_CollPress_2 "
                "Edit_CFG_RPM_CollPress_3L Label_CFG_RPM_CollPress_2p Edit_CFG_RPM_CollPress_3R "
                "UpDown_CFG_RPM_CollPress_3 Edit_CFG_RPM_CollPress_4R",
                "GroupBox_CFG_CollPress_RPM_S",
                "Label_CFG_Infl_Smaller Edit_CFG_Infl_CollPress_S0 UpDown_CFG_Infl_CollPress_S0 "
                "Edit_CFG_Infl_CollPress_S1 UpDown_CFG_Infl_CollPress_S1 Edit_CFG_Infl_CollPress_S2 "
                "UpDown_CFG_Infl_CollPress_S2 Edit_CFG_Infl_CollPress_S3 UpDown_CFG_Infl_CollPress_S3",
                "end",
                "GroupBox_CFG_CollPress_RPM_B",
                "Label_CFG_Infl_Bigger Edit_CFG_Infl_CollPress_B0 UpDown_CFG_Infl_CollPress_B0 "
                "Edit_CFG_Infl_CollPress_B1 UpDown_CFG_Infl_CollPress_B1 Edit_CFG_Infl_CollPress_B2 "
                "UpDown_CFG_Infl_CollPress_B2 Edit_CFG_Infl_CollPress_B3 UpDown_CFG_Infl_CollPress_B3",
                "end",
                "Label_CFG_Support Edit_CFG_Supp_CollPress UpDown_CFG_Supp_CollPress Label_CFG_Supp_CollPress_Dim",
                "Label_CFG_Influence_Control Edit_CFG_Infl_CollPress UpDown_CFG_Infl_CollPress "
                "Button_CFG_Infl_CollPress_Set",
            } },
        { "GroupBox_CFG_Infl_Supp2",
            {
                "Label_CFG_Infl_Smaller2 Label_CFG_Infl_Bigger2 Label_CFG_Support2",
                "GroupBox_CFG_DiffPress",
                "Edit_CFG_Infl_DiffPress_S UpDown_CFG_Infl_DiffPress_S Edit_CFG_Infl_DiffPress_B "
                "UpDown_CFG_Infl_DiffPress_B Edit_CFG_Supp_DiffPress UpDown_CFG_Supp_DiffPress "
                "Label_CFG_Supp_DiffPress_Dim",
                "end",
                "GroupBox_CFG_TempGas",
                "Edit_CFG_Infl_TempGas_S UpDown_CFG_Infl_TempGas_S Edit_CFG_Infl_TempGas_B UpDown_CFG_Infl_TempGas_B "
                "Edit_CFG_Supp_TempGas UpDown_CFG_Supp_TempGas Label_CFG_Supp_TempGas_Dim",
                "end",
                "GroupBox_CFG_Lambda",
                "Edit_CFG_Infl_Lambda UpDown_CFG_Infl_Lambda Edit_CFG_Supp_Lambda UpDown_CFG_Supp_Lambda "
                "Label_CFG_Supp_Lambda_Dim",
                "end",
            } },
        { "GroupBox_IN_Car",
            {
                "Label_Car_Num Edit_Car_Num",
                "Label_Car_Model Edit_Car_Model",
                "Label_Car_Engine Edit_Car_Engine",
                "Label_Car_Jet Edit_Car_Jet",
                "GroupBox_IN_Car_Date",
                "Label_Date_Save Label_Date_Save_set",
                "Label_Date_Mounting Edit_Date_Mounting_set",
                "end",
                "GroupBox_CFG_Service_Time",
                "CheckBox_CFG_ST_Block_Gas Label_CFG_ST_Block_Gas",
                "Label_CFG_ST_Remains",
                "Label_CFG_ST_Set Edit_CFG_ST_Set UpDown_CFG_ST_Set",
                "Label_CFG_ST_Speed Edit_CFG_ST_Speed UpDown_CFG_ST_Speed",
                "Label_CFG_ST_Mileage Edit_CFG_ST_Mileage UpDown_CFG_ST_Mileage",
                "Button_CFG_ST_Set Button_CFG_ST_Clr Button_CFG_ST_Refresh",
                "end",
            } },
        { "GroupBox_IN_Comments",
            {
                "Memo_Car_Comments",
                "Button_CFG_Clear_Comments",
            } },
        { "GroupBox_IN_User",
            {
                "Label_User_Name Edit_User_Name",
                "Label_User_Phone Edit_User_Phone",
                "Label_User_Address Edit_User_Address",
                "Label_User_eMail Edit_User_eMail",
                "Button_CFG_User_Password",
            } },
    };
}
} // namespace

const std::vector<CFG_Group_Layout>& CFG_Group_Layouts()
{
    static const std::vector<CFG_Group_Layout> layouts = Build();
    return layouts;
}

const std::vector<const char*>& CFG_Influence_Buttons()
{
    static const std::vector<const char*> names { "Button_CFG_Infl_Clear", "Button_CFG_Infl_Default" };
    return names;
}

const std::vector<const char*>& CFG_Client_Buttons()
{
    static const std::vector<const char*> names { "Button_CFG_User_Find", "Button_CFG_User_Find_Again",
        "Button_CFG_User_New", "Button_CFG_User_View", "Edit_CFG_User_Find" };
    return names;
}
