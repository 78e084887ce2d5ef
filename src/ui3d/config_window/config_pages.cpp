#include "ui3d/config_window/config_pages.h"

namespace
{

constexpr int pct(int value, int percent)
{
    return value * percent / 100;
}

#define X(e) [](const Layout_Values& v) -> int { return (void)v, (e); }
#define R(id, w, h, vw, ends, flag)                                                                                    \
    {                                                                                                                  \
        id, X(w), X(h), X(vw), ends, flag                                                                              \
    }

const Layout_Row Page_1[] = {
    R(1, v.P, 31, 65, true, 0), // Element_RPM_Source
    R(2, v.P, 31, 65, true, 0), // Element_RPM_Sensitiv
    R(3, pct(v.P, 40), 31, 65, false, 0), // Element_RPM_AutoFilter
    R(4, pct(v.P, 60), 31, 65, true, 0), // Element_RPM_Filter
    R(8, pct(v.P, 60), 31, 65, false, 0), // Element_RPM_Virtual
    R(6, pct(v.P, 40), 31, 65, true, 0), // Element_RPM_Prescaler
};

const Layout_Row Page_2[] = {
    R(9, v.P, 31, 65, true, 0), // Element_PG_Temper
    R(10, v.P, 31, 65, true, 0), // Element_PG_Pressure
    R(11, v.P, 31, 65, true, 0), // Element_PG_RPM
    R(12, v.P, 31, 65, true, 0), // Element_PG_Time
    R(13, v.P, 31, 65, true, 0), // Element_PG_Delay
    R(14, pct(v.P, 8), 31, 65, false, 0), // Element_PG_Preheating
    R(15, pct(v.P, 50), 31, 65, false, 0), // Element_PG_Preheating_ms
    R(161, pct(v.P, 42), 31, 65, true, 0), // Element_PG_Preheating_Temp
    R(17, v.P, 31, 65, true, 0), // Element_PG_GAS_Accident
    R(19, pct(v.P, 55), 31, 65, false, 0), // Element_GAS_Accident_Current
    R(18, pct(v.P, 45), 31, 65, true, 0), // Element_GAS_Accident_Count
    R(16, v.P, 31, 65, true, 0), // Element_PG_GAS_Hot_Engine
    R(135, v.P, 15, 65, true, 0), // Element_PG_Yellow_Wire
    R(136, v.P, 31, v.P, true, 0), // Element_PG_Yellow_Wire_Mode
    R(137, pct(v.P, 50), 31, 65, false, 0), // Element_PG_YW_Delay
    R(138, pct(v.P, 50), 31, 65, true, 0), // Element_PG_YW_Impulse
};

const Layout_Row Page_3[] = {
    R(21, v.P, 31, 65, true, 0), // Element_GP_Buzzer
    R(22, v.P, 31, 65, true, 0), // Element_GP_Pressure
    R(151, pct(v.P, 8), 31, 65, false, 0), // Element_GP_Pressure_High_ON
    R(23, pct(v.P, 92), 31, 65, true, 0), // Element_GP_Pressure_High
    R(24, v.P, 31, 65, true, 0), // Element_GP_TempVap
    R(25, v.P, 31, 65, true, 0), // Element_GP_Time
    R(26, v.P, 31, 65, true, 0), // Element_GP_Link
};

const Layout_Row Page_4[] = {
    R(28, pct(v.P, 35), 31, 65, false, 0), // Element_GP_RPM_Temp
    R(27, pct(v.P, 65), 31, 65, true, 0), // Element_GP_RPM_Current
    R(29, v.P, 31, 65, true, 0), // Element_GP_RPM_Petrol
    R(30, v.P, 31, 65, true, 0), // Element_GP_RPM_Gas
    R(31, v.P - 65, 31, 65, false, 0), // Element_GP_RPM_Petrol_Idle_ON
    R(32, 65, 31, 65, true, 0), // Element_GP_RPM_Petrol_Idle
    R(33, v.P - 65, 31, 65, false, 0), // Element_GP_Cut_Off_Mode_Time_ON
    R(34, 65, 31, 65, true, 0), // Element_GP_Cut_Off_Mode_Time
    R(218, v.P, v.G + 155, 0, true, 0), // Group_BO_Gas
    R(152, v.P - 10, 31, 65, true, 0), // Element_BO_On
    R(155, v.P - 10, 31, 65, true, 0), // Element_BO_Press_High
    R(156, v.P - 10, 31, 65, true, 0), // Element_BO_Press_Low
    R(158, pct(v.P - 10, 50), 31, 60, false, 0), // Element_BO_Gas_Period
    R(157, pct(v.P - 10, 50), 31, 65, true, 0), // Element_BO_Gas_Pulse
    R(153, pct(v.P - 10, 65), 31, 65, false, 0), // Element_BO_Valve
    R(154, pct(v.P - 10, 35), 31, 60, true, 0), // Element_BO_Full_Group
    R(218, v.P, v.G + 155, 0, false, 0), // closes
};

const Layout_Row Page_5[] = {
    R(35, pct(v.P, 50), 31, v.A, false, 0), // Element_Inject_Type
    R(38, pct(v.P, 50), 31, 65, true, 0), // Element_Inject_Start
    R(36, pct(v.P, 50), 31, 65, false, 0), // Element_Inject_Num
    R(39, pct(v.P, 50), 31, 65, true, 0), // Element_Inject_Duty
    R(37, pct(v.P, 50), 31, 65, false, 0), // Element_Inject_Range
    R(40, pct(v.P, 50), 31, 65, true, 0), // Element_Inject_Period
    R(42, pct(v.P, 50), 31, 65, false, 0), // Element_Inject_PMC
    R(41, pct(v.P, 50), 31, 65, true, 0), // Element_Inject_Accelerator
    R(43, v.P - 65, 31, 65, false, 0), // Element_Inject_Auto
    R(44, 65, 31, 65, true, 0), // Element_Inject_AutoTempGas
    R(45, v.P, 31, 65, true, 0), // Element_Inject_Corr
    R(46, pct(v.P, 50), 31, 65, false, 0), // Element_Inject_Corr_Count
    R(47, pct(v.P, 50), 31, 65, true, 0), // Element_Inject_Corr_Factor
};

const Layout_Row Page_6[] = {
    R(51, pct(v.P, 50), 31, 65, false, 0), // Element_SequentInjection
    R(48, pct(v.P, 50), 31, 65, true, 0), // Element_Polarity_Pulse
    R(52, pct(v.P, 50), 31, 65, false, 0), // Element_NoSequentInjection
    R(49, pct(v.P, 50), 31, 65, true, 0), // Element_Polarity_P
    R(53, pct(v.P, 50), 31, 65, false, 0), // Element_MonoInjection
    R(50, pct(v.P, 50), 31, 65, true, 0), // Element_Polarity_N
    R(54, v.P, 31, 65, true, 0), // Element_Petrol_Pass_ON
    R(55, v.P - 65, 31, 65, false, 0), // Element_Petrol_Filter_ON
    R(56, 65, 31, 65, true, 0), // Element_Petrol_Filter
    R(57, v.P, 31, 65, true, 0), // Element_Petrol_Filter_Factor
    R(58, pct(v.P, 20), 31, 65, false, 0), // Element_MAZDA_ON_Inject
    R(159, pct(v.P, 20), 31, 65, false, 0), // Element_LANOS_ON_Inject
    R(59, pct(v.P, 60), 31, 65, true, 0), // Element_MAZDA_Factor_Inject
    R(144, v.P, 31, 65, true, 0), // Element_Enrichment_Petrol_ON
    R(145, v.P, 31, 65, true, 0), // Element_Enrichment_Petrol_RPM
    R(146, v.P, 31, 65, true, 0), // Element_Enrichment_Petrol_mls
};

const Layout_Row Page_7[] = {
    R(61, v.P, 31, 65, true, 0), // Element_Save_Map
    R(62, v.P, 31, 65, true, 0), // Element_Auto_Corr_Map
    R(63, v.P, 31, 65, true, 0), // Element_SaveMap_TempVap
    R(64, pct(v.P, 40), 31, 65, false, 0), // Element_SaveMap_RPM
    R(65, pct(v.P, 30), 31, 65, false, 0), // Element_SaveMap_RPM_From
    R(66, pct(v.P, 30), 31, 65, true, 0), // Element_SaveMap_RPM_To
};

const Layout_Row Page_8[] = {
    R(67, v.Q, 31, pct(v.Q, 65), false, 0), // Element_Level_Type
    R(72, v.F, 31, 0, false, 0), // Element_Lamp_Green5
    R(73, v.F, 31, 0, false, 0), // Element_Lamp_Green4
    R(74, v.F, 31, 0, false, 0), // Element_Lamp_Green3
    R(75, v.F, 31, 0, false, 0), // Element_Lamp_Green2
    R(76, v.F, 31, 0, true, 0), // Element_Lamp_Green1
    R(68, v.R, v.C, 0, false, 0), // Element_Level_Low
    R(71, 35, v.C, 0, false, 0), // Element_Level_Scale
    R(163, v.E, v.C, 0, false, 0), // Element_Level_Spacer
    R(91, 27, v.C, 0, false, 0), // Element_Level5
    R(163, v.E, v.C, 0, false, 0), // Element_Level_Spacer
    R(90, 27, v.C, 0, false, 0), // Element_Level4
    R(163, v.E, v.C, 0, false, 0), // Element_Level_Spacer
    R(89, 27, v.C, 0, false, 0), // Element_Level3
    R(163, v.E, v.C, 0, false, 0), // Element_Level_Spacer
    R(88, 27, v.C, 0, false, 0), // Element_Level2
    R(163, v.E, v.C, 0, false, 0), // Element_Level_Spacer
    R(87, 27, v.C, 0, false, 0), // Element_Level1
    R(163, v.E / 2, v.C, 0, true, 0), // Element_Level_Spacer
    R(79, v.R, 31, 0, false, 0), // Element_Level_Sensor_Current
    R(81, v.E / 2 + 35, 31, 0, false, 0), // Element_Level_Sensor_Value
    R(86, v.F, 31, 0, false, 0), // Element_Level_Value_5
    R(85, v.F, 31, 0, false, 0), // Element_Level_Value_4
    R(84, v.F, 31, 0, false, 0), // Element_Level_Value_3
    R(83, v.F, 31, 0, false, 0), // Element_Level_Value_2
    R(82, v.F, 31, 0, true, 0), // Element_Level_Value_1
    R(150, v.Q, 31, 0, false, 0), // Element_Level_DIN1
    R(77, v.F, 31, 0, false, 0), // Element_Lamp_Yellow
    R(92, 3 * v.F, 31, 0, false, 0), // Element_Program_Name
    R(78, v.F, 31, 0, true, 0), // Element_Lamp_Red
    R(69, v.Q, 31, 0, false, 0), // Element_Level_Invert
    R(70, 5 * v.F, 31, 0, true, 0), // Element_Level_90
    R(93, v.P, 31, 0, true, 0), // Element_Level_Mode
    R(95, v.P, 31, 65, true, 0), // Element_Level_Etalon
    R(94, pct(v.P, 50), 31, 65, false, 0), // Element_Level_Current
    R(96, pct(v.P, 25), 31, 0, false, 0), // Element_LevelSensor_Clr
    R(97, pct(v.P, 25), 31, 0, true, 0), // Element_LevelSensor_Set
};

const Layout_Row Page_9[] = {
    R(98, v.P, 31, pct(v.P, 70), true, 0), // Element_Map_Type
    R(99, v.P, 31, 65, true, 0), // Element_PressureVap
    R(100, v.P, 31, 65, true, 0), // Element_PressureCol
    R(101, v.P, 31, 65, true, 0), // Element_Pressure_1_Bar
};

const Layout_Row Page_10[] = {
    R(102, v.P, 31, 0, true, 0), // Element_Liambda_Sensor
    R(103, v.P, 31, pct(v.P, 70), true, 0), // Element_Liambda_Type
};

const Layout_Row Page_11[] = {
    R(104, v.P, 31, 0, true, 0), // Element_LPG
    R(105, v.P, 31, 0, true, 0), // Element_CNG
};

const Layout_Row Page_12[] = {
    R(106, pct(v.P, 30), 31, 0, false, 0), // Element_Infl_Smaller
    R(107, pct(v.P, 30), 31, 0, false, 0), // Element_Infl_Bigger
    R(108, pct(v.P, 40), 31, 0, true, 0), // Element_Support
    R(212, v.P, v.G + 31, 0, true, 0), // Group_Press_Diff
    R(109, v.N, 31, v.B, false, 0), // Element_Infl_DiffPress_S
    R(110, v.N, 31, v.B, false, 0), // Element_Infl_DiffPress_B
    R(111, pct(v.P - 10, 40), 31, 65, true, 0), // Element_Supp_DiffPress
    R(212, v.P, v.G + 31, 0, false, 0), // closes
    R(213, v.P, v.G + 31, 0, true, 0), // Group_Temp_Gas
    R(112, v.N, 31, v.B, false, 0), // Element_Infl_TempGas_S
    R(113, v.N, 31, v.B, false, 0), // Element_Infl_TempGas_B
    R(114, pct(v.P - 10, 40), 31, 65, true, 0), // Element_Supp_TempGas
    R(213, v.P, v.G + 31, 0, false, 0), // closes
    R(214, v.P, v.G + 31, 0, true, 0), // Group_Power
    R(115, pct(v.P - 10, 60), 31, pct(pct(v.P - 10, 60), 35), false, 0), // Element_Infl_Power
    R(116, pct(v.P - 10, 40), 31, 65, true, 0), // Element_Supp_Power
    R(214, v.P, v.G + 31, 0, false, 0), // closes
};

const Layout_Row Page_13[] = {
    R(117, v.P, 31, 0, true, 0), // Element_Check_Sensor_Din
    R(118, v.P, 31, 0, true, 0), // Element_Check_Sensor_Stat
    R(162, v.P, 31, 0, true, 0), // Element_Check_Sensor_Spare
    R(119, v.P, 31, 0, true, 0), // Element_Sensor_OFF
};

const Layout_Row Page_14[] = {
    R(120, pct(v.P, 63), 31, 80, false, 0), // Element_Car_Num
    R(121, pct(v.P, 37), 31, 80, true, 0), // Element_Car_Model
    R(122, v.P, 31, 80, true, 0), // Element_Car_Engine
    R(123, v.P, 31, 80, true, 0), // Element_Car_Jet
    R(215, v.P, v.G + 62, 0, true, 0), // Group_Date
    R(124, v.P - 10, 31, 80, true, 0), // Element_Date_Save
    R(125, v.P - 10, 31, 80, true, 0), // Element_Date_Mounting
    R(215, v.P, v.G + 62, 0, false, 0), // closes
    R(217, v.P, v.G + 93, 0, true, 0), // Group_Service_Time
    R(147, pct(v.P - 10, 58), 31, 65, false, 0), // Element_ST_Block_Gas
    R(148, pct(v.P - 10, 42), 31, 60, true, 0), // Element_ST_Mileage
    R(143, pct(v.P - 10, 23), 31, 65, false, 0), // Element_ST_Refresh
    R(140, pct(v.P - 10, 35), 31, 65, false, 0), // Element_ST_Remains
    R(149, pct(v.P - 10, 42), 31, 60, true, 0), // Element_ST_Speed
    R(141, pct(v.P - 10, 23), 31, 65, false, 0), // Element_ST_Clr
    R(142, pct(v.P - 10, 35), 31, 65, false, 0), // Element_ST_Set_Button
    R(139, pct(v.P - 10, 42), 31, 60, true, 0), // Element_ST_Set
    R(217, v.P, v.G + 93, 0, false, 0), // closes
    R(216, v.P, v.G + 31, 0, true, 0), // Group_Tools
    R(131, pct(v.P - 10, 42), 31, 80, false, 0), // Element_User_Find
    R(132, pct(v.P - 10, 17), 31, 0, false, 0), // Element_User_Find_Again
    R(134, pct(v.P - 10, 18), 31, 0, false, 0), // Element_User_View
    R(133, pct(v.P - 10, 23), 31, 0, true, 0), // Element_Save_User_Data
    R(216, v.P, v.G + 31, 0, false, 0), // closes
};

const Layout_Row Page_15[] = {
    R(126, v.P, 31, 195, true, 0), // Element_User_Name
    R(127, v.P, 31, 195, true, 0), // Element_User_Phone
    R(128, v.P, 31, 195, true, 0), // Element_User_Address
    R(160, v.P, 31, 195, true, 0), // Element_User_eMail
    R(216, v.P, v.G + 31, 0, true, 0), // Group_Tools
    R(131, pct(v.P - 10, 42), 31, 80, false, 0), // Element_User_Find
    R(132, pct(v.P - 10, 17), 31, 0, false, 0), // Element_User_Find_Again
    R(134, pct(v.P - 10, 18), 31, 0, false, 0), // Element_User_View
    R(133, pct(v.P - 10, 23), 31, 0, true, 0), // Element_Save_User_Data
    R(216, v.P, v.G + 31, 0, false, 0), // closes
};

const Layout_Row Page_16[] = {
    R(129, v.P, 124, 0, true, 0), // Element_Car_Comments
    R(130, v.P, 31, 0, true, 0), // Element_Clear_Comments
    R(216, v.P, v.G + 31, 0, true, 0), // Group_Tools
    R(134, pct(v.P - 10, 40), 31, 0, false, 0), // Element_User_View
    R(133, pct(v.P - 10, 60), 31, 130, true, 0), // Element_Save_User_Data
    R(216, v.P, v.G + 31, 0, false, 0), // closes
};

const Layout_Row Page_17[] = {
    R(200, v.P, v.G + 58, 65, true, 0), // Group_RPM_Source
    R(8, pct(v.P - 10, 60), 29, 0, false, 0), // Element_RPM_Virtual
    R(6, pct(v.P - 10, 40), 29, 65, true, 0), // Element_RPM_Prescaler
    R(3, pct(v.P - 10, 40), 29, 65, false, 0), // Element_RPM_AutoFilter
    R(2, pct(v.P - 10, 60), 29, 65, true, 0), // Element_RPM_Sensitiv
    R(200, v.P, v.G + 58, 65, false, 0), // closes
    R(201, v.P, v.G + 29, 65, true, 0), // Group_SwitchPG
    R(11, v.P - 10, 29, 65, true, 0), // Element_PG_RPM
    R(201, v.P, v.G + 29, 65, false, 0), // closes
    R(203, v.P, v.G + 29 * v.T, 65, true, Flag_T), // Group_SwitchGP_RPM
    R(28, pct(v.P - 10, 25), 29, 65, false, 28), // Element_GP_RPM_Temp
    R(29, pct(v.P - 10, 75), 29, 65, true, 28), // Element_GP_RPM_Petrol
    R(30, v.P - 10, 29, 65, true, 28), // Element_GP_RPM_Gas
    R(31, v.P - 65 - 10, 29, 65, false, 31), // Element_GP_RPM_Petrol_Idle_ON
    R(32, 65, 29, 65, true, 31), // Element_GP_RPM_Petrol_Idle
    R(203, v.P, v.G + 29 * v.T, 65, false, Flag_T), // closes
    R(206, v.P, v.G + 29, 65, true, 64), // Group_Save_Map
    R(64, pct(v.P - 10, 40), 29, 65, false, 64), // Element_SaveMap_RPM
    R(65, pct(v.P - 10, 30), 29, 65, false, 64), // Element_SaveMap_RPM_From
    R(66, pct(v.P - 10, 30), 29, 65, true, 64), // Element_SaveMap_RPM_To
    R(206, v.P, v.G + 29, 65, false, 64), // closes
};

const Layout_Row Page_18[] = {
    R(201, v.P, v.G + 31, 65, true, 0), // Group_SwitchPG
    R(9, v.P - 10, 31, 65, true, 0), // Element_PG_Temper
    R(201, v.P, v.G + 31, 65, false, 0), // closes
    R(202, v.P, v.G + 31, 65, true, 0), // Group_SwitchGP
    R(24, v.P - 10, 31, 65, true, 0), // Element_GP_TempVap
    R(202, v.P, v.G + 31, 65, false, 0), // closes
    R(206, v.P, v.G + 31, 65, true, 64), // Group_Save_Map
    R(63, v.P - 10, 31, 65, true, 64), // Element_SaveMap_TempVap
    R(206, v.P, v.G + 31, 65, false, 64), // closes
};

const Layout_Row Page_19[] = {
    R(201, v.P, v.G + 31, 65, true, 0), // Group_SwitchPG
    R(14, pct(v.P - 10, 8), 31, 65, false, 0), // Element_PG_Preheating
    R(15, pct(v.P - 10, 50), 31, 65, false, 0), // Element_PG_Preheating_ms
    R(161, pct(v.P - 10, 42), 31, 65, true, 0), // Element_PG_Preheating_Temp
    R(201, v.P, v.G + 31, 65, false, 0), // closes
    R(204, v.P, v.G + 31, 65, true, 0), // Group_Injection
    R(43, v.P - 65 - 10, 31, 65, false, 0), // Element_Inject_Auto
    R(44, 65, 31, 65, true, 0), // Element_Inject_AutoTempGas
    R(204, v.P, v.G + 31, 65, false, 0), // closes
    R(211, v.P, v.G + 62, 65, true, 0), // Group_Infl_Supp
    R(106, pct(v.P - 10, 30), 31, 0, false, 0), // Element_Infl_Smaller
    R(107, pct(v.P - 10, 30), 31, 0, false, 0), // Element_Infl_Bigger
    R(108, pct(v.P - 10, 40), 31, 0, true, 0), // Element_Support
    R(112, v.N, 31, v.B, false, 0), // Element_Infl_TempGas_S
    R(113, v.N, 31, v.B, false, 0), // Element_Infl_TempGas_B
    R(114, pct(v.P - 10, 40), 31, 65, true, 0), // Element_Supp_TempGas
    R(211, v.P, v.G + 62, 65, false, 0), // closes
};

const Layout_Row Page_20[] = {
    R(201, v.P, v.G + 31, 65, true, 0), // Group_SwitchPG
    R(10, v.P - 10, 31, 65, true, 0), // Element_PG_Pressure
    R(201, v.P, v.G + 31, 65, false, 0), // closes
    R(202, v.P, v.G + (v.Flag_23 ? 62 : 31), 65, true, 0), // Group_SwitchGP
    R(22, v.P - 10, 31, 65, true, 0), // Element_GP_Pressure
    R(23, v.P - 10, 31, 65, true, 23), // Element_GP_Pressure_High
    R(202, v.P, v.G + (v.Flag_23 ? 62 : 31), 65, false, 0), // closes
    R(211, v.P, v.G + 62, 65, true, 0), // Group_Infl_Supp
    R(106, pct(v.P - 10, 30), 31, 0, false, 0), // Element_Infl_Smaller
    R(107, pct(v.P - 10, 30), 31, 0, false, 0), // Element_Infl_Bigger
    R(108, pct(v.P - 10, 40), 31, 0, true, 0), // Element_Support
    R(109, v.N, 31, v.B, false, 0), // Element_Infl_DiffPress_S
    R(110, v.N, 31, v.B, false, 0), // Element_Infl_DiffPress_B
    R(111, pct(v.P - 10, 40), 31, 65, true, 0), // Element_Supp_DiffPress
    R(211, v.P, v.G + 62, 65, false, 0), // closes
};

const Layout_Row Page_21[] = {
    R(211, v.P, v.G + 62, 65, true, 0), // Group_Infl_Supp
    R(106, pct(v.P - 10, 30), 31, 0, false, 0), // Element_Infl_Smaller
    R(107, pct(v.P - 10, 30), 31, 0, false, 0), // Element_Infl_Bigger
    R(108, pct(v.P - 10, 40), 31, 0, true, 0), // Element_Support
    R(115, pct(v.P - 10, 60), 31, pct(pct(v.P - 10, 60), 35), false, 0), // Element_Infl_Power
    R(116, pct(v.P - 10, 40), 31, 65, true, 0), // Element_Supp_Power
    R(211, v.P, v.G + 62, 65, false, 0), // closes

};

const Page_Layout Layouts[] = {
    { 1, X(124), 100, Page_1 },
    { 2, X(356), 100, Page_2 },
    { 3, X(186), 100, Page_3 },
    { 4, X(v.G + 310), 100, Page_4 },
    { 5, X(217), 100, Page_5 },
    { 6, X(310), 100, Page_6 },
    { 7, X(124), 90, Page_7 },
    { 8, X(v.C + 217), 100, Page_8 },
    { 9, X(124), 90, Page_9 },
    { 10, X(62), 70, Page_10 },
    { 11, X(62), 70, Page_11 },
    { 12, X(3 * v.G + 124), 100, Page_12 },
    { 13, X(124), 80, Page_13 },
    { 14, X(3 * v.G + 279), 100, Page_14 },
    { 15, X(v.G + 155), 100, Page_15 },
    { 16, X(v.G + 186), 90, Page_16 },
    { 17, X((v.Flag_64 ? 3 * v.G + 116 : 2 * v.G + 87) + (v.T > 0 ? v.G + 29 * v.T : 0)), 100, Page_17 },
    { 18, X(v.Flag_64 ? 3 * v.G + 93 : 2 * (v.G + 31)), 90, Page_18 },
    { 19, X(3 * v.G + 124), 100, Page_19 },
    { 20, X(v.Flag_23 ? 3 * v.G + 155 : 3 * v.G + 124), 100, Page_20 },
    { 21, X(v.G + 62), 100, Page_21 },
};
#undef R
#undef X

} // namespace

Layout_Values Make_Layout_Values(int page_width, double panel_height, const Element_Table_3D& table)
{
    Layout_Values v;
    v.P = page_width;
    v.A = pct(pct(v.P, 50), 75);
    v.C = static_cast<int>(panel_height) * 27 / 100;
    v.D = pct(v.P, 58);
    v.E = 2 * ((v.D / 5 - 27) / 2);
    v.F = v.E + 27;
    v.Q = v.P - 5 * v.F;
    v.R = v.Q - 35 - v.E / 2;
    v.N = pct(v.P - 10, 30);
    v.B = pct(v.N, 22);
    v.Flag_23 = table.Available(23);
    v.Flag_28 = table.Available(28);
    v.Flag_31 = table.Available(31);
    v.Flag_64 = table.Available(64);
    v.T = (v.Flag_28 ? 2 : 0) + (v.Flag_31 ? 1 : 0);
    return v;
}

const Page_Layout* Configuration_Layout(int page)
{
    for (const Page_Layout& layout : Layouts)
        if (layout.Page == page)
            return &layout;
    return nullptr;
}

namespace
{

bool Row_Wanted(const Layout_Row& row, const Layout_Values& v)
{
    switch (row.Condition) {
    case 0:
        return true;
    case Flag_T:
        return v.T > 0;
    case 23:
        return v.Flag_23;
    case 28:
        return v.Flag_28;
    case 31:
        return v.Flag_31;
    case 64:
        return v.Flag_64;
    default:
        return true;
    }
}

void After_Build(int page, Element_Table_3D& table, const Page_Build_Input& input)
{
    switch (page) {
    case 8:
        // The DIN1 input exists on the firmware below 350 and from 400.
        if (input.Firmware_Version >= 350 && input.Firmware_Version < 400)
            if (Page_Control* check = table.Control_Of(Pool_Kind::Checks, table.Find_Object(150, Object_Kind::Check)))
                check->Hidden = true;
        break;
    case 13:
        if (const int index = table.Find_Element(162))
            if (Page_Control* panel = table.Control_Of(Pool_Kind::Panels, table.Record(index).Panel_Index))
                panel->Hidden = true;
        break;
    case 14:
    case 15:
        // The search text is typed, not stepped or walked to with the keys.
        if (const int index = table.Find_Element(131))
            table.Record(index).Editable = 0;
        break;
    default:
        break;
    }
}

} // namespace

bool Build_Configuration_Page(int page, Element_Table_3D& table, const Page_Build_Input& input)
{
    const Page_Layout* layout = Configuration_Layout(page);
    if (!layout)
        return false;
    const int page_width = (static_cast<int>(input.Panel_Width) - 6) * layout->Width_Percent / 100;
    // Page 8's track height is taken from the panel before the metrics.
    Layout_Values v = Make_Layout_Values(page_width, input.Panel_Height, table);
    table.Set_Page_Metrics(
        input.Panel_Width, input.Panel_Height, layout->Height(v), layout->Width_Percent, input.Fit_Mode);
    for (const Layout_Row& row : layout->Rows)
        if (Row_Wanted(row, v))
            table.Add_Element(row.Id, row.Ends_Row, row.Width(v), row.Height(v), row.Value_Width(v));
    After_Build(page, table, input);
    return true;
}
