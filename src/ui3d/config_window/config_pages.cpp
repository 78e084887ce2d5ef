/*
 * Describes the configuration pages as tables of rows and places their elements in an
 * Element_Table_3D. Build_Configuration_Page finds the page's layout, turns the panel size and the
 * table's available elements into one Layout_Values, and uses that same object for the page
 * height, the row conditions and the row sizes. Rows hold functions rather than numbers, so a page
 * is measured afresh at each build. A page's height is written apart from its rows, so the two
 * have to be changed together. After_Build comes last because it adjusts elements the rows have
 * already created.
 */
#include "ui3d/config_window/config_pages.h"
#include "ui3d/config_window/element_ids.h"

namespace
{

// Integer division drops the fraction, so shares that add up to 100 percent can fall a pixel or so
// short of the whole. For a width of 378, 40 percent gives 151 and 60 percent gives 226, together
// 377; they never exceed the whole.
constexpr int pct(int value, int percent)
{
    return value * percent / 100;
}

// Wraps an expression in a lambda without captures, which converts to the plain function pointer
// Size_Expression. The expression may therefore use nothing but v and constants. The cast to void
// keeps v used when the expression is a bare number such as 31.
#define X(e) [](const Layout_Values& v) -> int { return (void)v, (e); }
// The arguments follow the field order of Layout_Row: id, width, height, value width, whether the
// row ends here, condition. Commas inside pct(...) are protected by its parentheses, so such a
// call still counts as one argument.
#define R(id, w, h, vw, ends, flag)                                                                                    \
    {                                                                                                                  \
        id, X(w), X(h), X(vw), ends, flag                                                                              \
    }

// A line on the page runs up to the next entry whose fifth argument is true, so these six entries
// make four lines: 4 * 31 = 124, the height given in Layouts.
const Layout_Row Page_1[] = {
    R(Element_RPM_Source, v.P, 31, 65, true, 0),
    R(Element_RPM_Sensitiv, v.P, 31, 65, true, 0),
    R(Element_RPM_AutoFilter, pct(v.P, 40), 31, 65, false, 0),
    R(Element_RPM_Filter, pct(v.P, 60), 31, 65, true, 0),
    R(Element_RPM_Virtual, pct(v.P, 60), 31, 65, false, 0),
    R(Element_RPM_Prescaler, pct(v.P, 40), 31, 65, true, 0),
};

// Eleven lines of 31 and the yellow wire line of 15 give 11 * 31 + 15 = 356. The preheating line
// splits the width 8 + 50 + 42 = 100 percent, so changing one share means changing its neighbours.
const Layout_Row Page_2[] = {
    R(Element_PG_Temper, v.P, 31, 65, true, 0),
    R(Element_PG_Pressure, v.P, 31, 65, true, 0),
    R(Element_PG_RPM, v.P, 31, 65, true, 0),
    R(Element_PG_Time, v.P, 31, 65, true, 0),
    R(Element_PG_Delay, v.P, 31, 65, true, 0),
    R(Element_PG_Preheating, pct(v.P, 8), 31, 65, false, 0),
    R(Element_PG_Preheating_ms, pct(v.P, 50), 31, 65, false, 0),
    R(Element_PG_Preheating_Temp, pct(v.P, 42), 31, 65, true, 0),
    R(Element_PG_GAS_Accident, v.P, 31, 65, true, 0),
    R(Element_GAS_Accident_Current, pct(v.P, 55), 31, 65, false, 0),
    R(Element_GAS_Accident_Count, pct(v.P, 45), 31, 65, true, 0),
    R(Element_PG_GAS_Hot_Engine, v.P, 31, 65, true, 0),
    R(Element_PG_Yellow_Wire, v.P, 15, 65, true, 0),
    R(Element_PG_Yellow_Wire_Mode, v.P, 31, v.P, true, 0),
    R(Element_PG_YW_Delay, pct(v.P, 50), 31, 65, false, 0),
    R(Element_PG_YW_Impulse, pct(v.P, 50), 31, 65, true, 0),
};

// Six lines of 31 give the 186 in Layouts. The switch for the high pressure takes 8 percent and
// its value the other 92 on the same line.
const Layout_Row Page_3[] = {
    R(Element_GP_Buzzer, v.P, 31, 65, true, 0),
    R(Element_GP_Pressure, v.P, 31, 65, true, 0),
    R(Element_GP_Pressure_High_ON, pct(v.P, 8), 31, 65, false, 0),
    R(Element_GP_Pressure_High, pct(v.P, 92), 31, 65, true, 0),
    R(Element_GP_TempVap, v.P, 31, 65, true, 0),
    R(Element_GP_Time, v.P, 31, 65, true, 0),
    R(Element_GP_Link, v.P, 31, 65, true, 0),
};

// A group is entered twice with the same id and size, once to open it and once to close it, and
// the entries between belong inside it. Those inner lines share v.P - 10 instead of the full
// width. Five lines of 31 stand above the frame and five inside it, so the page needs 155 + (v.G +
// 155) = v.G + 310, or 336 with v.G at 26.
const Layout_Row Page_4[] = {
    R(Element_GP_RPM_Temp, pct(v.P, 35), 31, 65, false, 0), R(Element_GP_RPM_Current, pct(v.P, 65), 31, 65, true, 0),
    R(Element_GP_RPM_Petrol, v.P, 31, 65, true, 0), R(Element_GP_RPM_Gas, v.P, 31, 65, true, 0),
    R(Element_GP_RPM_Petrol_Idle_ON, v.P - 65, 31, 65, false, 0), R(Element_GP_RPM_Petrol_Idle, 65, 31, 65, true, 0),
    R(Element_GP_Cut_Off_Mode_Time_ON, v.P - 65, 31, 65, false, 0),
    R(Element_GP_Cut_Off_Mode_Time, 65, 31, 65, true, 0), R(Group_BO_Gas, v.P, v.G + 155, 0, true, 0),
    R(Element_BO_On, v.P - 10, 31, 65, true, 0), R(Element_BO_Press_High, v.P - 10, 31, 65, true, 0),
    R(Element_BO_Press_Low, v.P - 10, 31, 65, true, 0), R(Element_BO_Gas_Period, pct(v.P - 10, 50), 31, 60, false, 0),
    R(Element_BO_Gas_Pulse, pct(v.P - 10, 50), 31, 65, true, 0),
    R(Element_BO_Valve, pct(v.P - 10, 65), 31, 65, false, 0),
    R(Element_BO_Full_Group, pct(v.P - 10, 35), 31, 60, true, 0),
    R(Group_BO_Gas, v.P, v.G + 155, 0, false, 0), // closes
};

// Seven lines of 31 make 217. Where a line pairs v.P - 65 with a fixed 65, the second element
// keeps its size at any page width and the first takes what is left, with no rounding loss.
const Layout_Row Page_5[] = {
    R(Element_Inject_Type, pct(v.P, 50), 31, v.A, false, 0),
    R(Element_Inject_Start, pct(v.P, 50), 31, 65, true, 0),
    R(Element_Inject_Num, pct(v.P, 50), 31, 65, false, 0),
    R(Element_Inject_Duty, pct(v.P, 50), 31, 65, true, 0),
    R(Element_Inject_Range, pct(v.P, 50), 31, 65, false, 0),
    R(Element_Inject_Period, pct(v.P, 50), 31, 65, true, 0),
    R(Element_Inject_PMC, pct(v.P, 50), 31, 65, false, 0),
    R(Element_Inject_Accelerator, pct(v.P, 50), 31, 65, true, 0),
    R(Element_Inject_Auto, v.P - 65, 31, 65, false, 0),
    R(Element_Inject_AutoTempGas, 65, 31, 65, true, 0),
    R(Element_Inject_Corr, v.P, 31, 65, true, 0),
    R(Element_Inject_Corr_Count, pct(v.P, 50), 31, 65, false, 0),
    R(Element_Inject_Corr_Factor, pct(v.P, 50), 31, 65, true, 0),
};

// Ten lines of 31 make 310. The first three lines set the three injection radios on the left
// against the polarity entries on the right, so each pair must stay adjacent with the line end on
// the second one.
const Layout_Row Page_6[] = {
    R(Element_SequentInjection, pct(v.P, 50), 31, 65, false, 0),
    R(Element_Polarity_Pulse, pct(v.P, 50), 31, 65, true, 0),
    R(Element_NoSequentInjection, pct(v.P, 50), 31, 65, false, 0),
    R(Element_Polarity_P, pct(v.P, 50), 31, 65, true, 0),
    R(Element_MonoInjection, pct(v.P, 50), 31, 65, false, 0),
    R(Element_Polarity_N, pct(v.P, 50), 31, 65, true, 0),
    R(Element_Petrol_Pass_ON, v.P, 31, 65, true, 0),
    R(Element_Petrol_Filter_ON, v.P - 65, 31, 65, false, 0),
    R(Element_Petrol_Filter, 65, 31, 65, true, 0),
    R(Element_Petrol_Filter_Factor, v.P, 31, 65, true, 0),
    R(Element_MAZDA_ON_Inject, pct(v.P, 20), 31, 65, false, 0),
    R(Element_LANOS_ON_Inject, pct(v.P, 20), 31, 65, false, 0),
    R(Element_MAZDA_Factor_Inject, pct(v.P, 60), 31, 65, true, 0),
    R(Element_Enrichment_Petrol_ON, v.P, 31, 65, true, 0),
    R(Element_Enrichment_Petrol_RPM, v.P, 31, 65, true, 0),
    R(Element_Enrichment_Petrol_mls, v.P, 31, 65, true, 0),
};

// Four lines of 31 make 124; the last one is split 40 + 30 + 30 between the switch and the two
// ends of its range.
const Layout_Row Page_7[] = {
    R(Element_Save_Map, v.P, 31, 65, true, 0),
    R(Element_Auto_Corr_Map, v.P, 31, 65, true, 0),
    R(Element_SaveMap_TempVap, v.P, 31, 65, true, 0),
    R(Element_SaveMap_RPM, pct(v.P, 40), 31, 65, false, 0),
    R(Element_SaveMap_RPM_From, pct(v.P, 30), 31, 65, false, 0),
    R(Element_SaveMap_RPM_To, pct(v.P, 30), 31, 65, true, 0),
};

// Each of the first five lines adds up to exactly v.P, which keeps lamps, tracks and readings in
// the same five columns of width v.F. In the track line the five gaps of v.E, the five tracks of
// 27 and the last half gap follow v.R + 35. At a page width of 378 that is 120 + 35 + 80 + 135 + 8
// = 378. The half gap centres each track under its lamp. Seven lines of 31 and the track line of
// v.C give the height v.C + 217.
const Layout_Row Page_8[] = {
    R(Element_Level_Type, v.Q, 31, pct(v.Q, 65), false, 0),
    R(Element_Lamp_Green5, v.F, 31, 0, false, 0),
    R(Element_Lamp_Green4, v.F, 31, 0, false, 0),
    R(Element_Lamp_Green3, v.F, 31, 0, false, 0),
    R(Element_Lamp_Green2, v.F, 31, 0, false, 0),
    R(Element_Lamp_Green1, v.F, 31, 0, true, 0),
    R(Element_Level_Low, v.R, v.C, 0, false, 0),
    R(Element_Level_Scale, 35, v.C, 0, false, 0),
    R(Element_Level_Spacer, v.E, v.C, 0, false, 0),
    R(Element_Level5, 27, v.C, 0, false, 0),
    R(Element_Level_Spacer, v.E, v.C, 0, false, 0),
    R(Element_Level4, 27, v.C, 0, false, 0),
    R(Element_Level_Spacer, v.E, v.C, 0, false, 0),
    R(Element_Level3, 27, v.C, 0, false, 0),
    R(Element_Level_Spacer, v.E, v.C, 0, false, 0),
    R(Element_Level2, 27, v.C, 0, false, 0),
    R(Element_Level_Spacer, v.E, v.C, 0, false, 0),
    R(Element_Level1, 27, v.C, 0, false, 0),
    R(Element_Level_Spacer, v.E / 2, v.C, 0, true, 0),
    R(Element_Level_Sensor_Current, v.R, 31, 0, false, 0),
    R(Element_Level_Sensor_Value, v.E / 2 + 35, 31, 0, false, 0),
    R(Element_Level_Value_5, v.F, 31, 0, false, 0),
    R(Element_Level_Value_4, v.F, 31, 0, false, 0),
    R(Element_Level_Value_3, v.F, 31, 0, false, 0),
    R(Element_Level_Value_2, v.F, 31, 0, false, 0),
    R(Element_Level_Value_1, v.F, 31, 0, true, 0),
    R(Element_Level_DIN1, v.Q, 31, 0, false, 0),
    R(Element_Lamp_Yellow, v.F, 31, 0, false, 0),
    R(Element_Program_Name, 3 * v.F, 31, 0, false, 0),
    R(Element_Lamp_Red, v.F, 31, 0, true, 0),
    R(Element_Level_Invert, v.Q, 31, 0, false, 0),
    R(Element_Level_90, 5 * v.F, 31, 0, true, 0),
    R(Element_Level_Mode, v.P, 31, 0, true, 0),
    R(Element_Level_Etalon, v.P, 31, 65, true, 0),
    R(Element_Level_Current, pct(v.P, 50), 31, 65, false, 0),
    R(Element_LevelSensor_Clr, pct(v.P, 25), 31, 0, false, 0),
    R(Element_LevelSensor_Set, pct(v.P, 25), 31, 0, true, 0),
};

// Four lines of 31 give 124. The map type gives 70 percent of its width to the value field, where
// the other three use 65 pixels.
const Layout_Row Page_9[] = {
    R(Element_Map_Type, v.P, 31, pct(v.P, 70), true, 0),
    R(Element_PressureVap, v.P, 31, 65, true, 0),
    R(Element_PressureCol, v.P, 31, 65, true, 0),
    R(Element_Pressure_1_Bar, v.P, 31, 65, true, 0),
};

// Two lines of 31 give 62.
const Layout_Row Page_10[] = {
    R(Element_Liambda_Sensor, v.P, 31, 0, true, 0),
    R(Element_Liambda_Type, v.P, 31, pct(v.P, 70), true, 0),
};

// The two fuel radios take a full line each, 62 in all, and have no value field, hence the value
// width of 0.
const Layout_Row Page_11[] = {
    R(Element_LPG, v.P, 31, 0, true, 0),
    R(Element_CNG, v.P, 31, 0, true, 0),
};

// One heading line of 31 stands above three frames of v.G + 31, which gives 3 * v.G + 124, or 202.
// The columns of 30, 30 and 40 percent are repeated inside the frames, but there they are taken
// from v.P - 10.
const Layout_Row Page_12[] = {
    R(Element_Infl_Smaller, pct(v.P, 30), 31, 0, false, 0), R(Element_Infl_Bigger, pct(v.P, 30), 31, 0, false, 0),
    R(Element_Support, pct(v.P, 40), 31, 0, true, 0), R(Group_Press_Diff, v.P, v.G + 31, 0, true, 0),
    R(Element_Infl_DiffPress_S, v.N, 31, v.B, false, 0), R(Element_Infl_DiffPress_B, v.N, 31, v.B, false, 0),
    R(Element_Supp_DiffPress, pct(v.P - 10, 40), 31, 65, true, 0),
    R(Group_Press_Diff, v.P, v.G + 31, 0, false, 0), // closes
    R(Group_Temp_Gas, v.P, v.G + 31, 0, true, 0), R(Element_Infl_TempGas_S, v.N, 31, v.B, false, 0),
    R(Element_Infl_TempGas_B, v.N, 31, v.B, false, 0), R(Element_Supp_TempGas, pct(v.P - 10, 40), 31, 65, true, 0),
    R(Group_Temp_Gas, v.P, v.G + 31, 0, false, 0), // closes
    R(Group_Power, v.P, v.G + 31, 0, true, 0),
    R(Element_Infl_Power, pct(v.P - 10, 60), 31, pct(pct(v.P - 10, 60), 35), false, 0),
    R(Element_Supp_Power, pct(v.P - 10, 40), 31, 65, true, 0), R(Group_Power, v.P, v.G + 31, 0, false, 0), // closes
};

// Four full lines of 31 make 124. After_Build hides the panel of the spare entry, yet its line
// stays counted in the height.
const Layout_Row Page_13[] = {
    R(Element_Check_Sensor_Din, v.P, 31, 0, true, 0),
    R(Element_Check_Sensor_Stat, v.P, 31, 0, true, 0),
    R(Element_Check_Sensor_Spare, v.P, 31, 0, true, 0),
    R(Element_Sensor_OFF, v.P, 31, 0, true, 0),
};

// Three plain lines, then frames of two, three and one lines, give 93 + 62 + 93 + 31 = 279 plus
// three times v.G. In the service frame 23 + 35 = 58, so the third column starts at the same place
// on all three lines, apart from a pixel of rounding.
const Layout_Row Page_14[] = {
    R(Element_Car_Num, pct(v.P, 63), 31, 80, false, 0), R(Element_Car_Model, pct(v.P, 37), 31, 80, true, 0),
    R(Element_Car_Engine, v.P, 31, 80, true, 0), R(Element_Car_Jet, v.P, 31, 80, true, 0),
    R(Group_Date, v.P, v.G + 62, 0, true, 0), R(Element_Date_Save, v.P - 10, 31, 80, true, 0),
    R(Element_Date_Mounting, v.P - 10, 31, 80, true, 0), R(Group_Date, v.P, v.G + 62, 0, false, 0), // closes
    R(Group_Service_Time, v.P, v.G + 93, 0, true, 0), R(Element_ST_Block_Gas, pct(v.P - 10, 58), 31, 65, false, 0),
    R(Element_ST_Mileage, pct(v.P - 10, 42), 31, 60, true, 0),
    R(Element_ST_Refresh, pct(v.P - 10, 23), 31, 65, false, 0),
    R(Element_ST_Remains, pct(v.P - 10, 35), 31, 65, false, 0), R(Element_ST_Speed, pct(v.P - 10, 42), 31, 60, true, 0),
    R(Element_ST_Clr, pct(v.P - 10, 23), 31, 65, false, 0),
    R(Element_ST_Set_Button, pct(v.P - 10, 35), 31, 65, false, 0),
    R(Element_ST_Set, pct(v.P - 10, 42), 31, 60, true, 0), R(Group_Service_Time, v.P, v.G + 93, 0, false, 0), // closes
    R(Group_Tools, v.P, v.G + 31, 0, true, 0), R(Element_User_Find, pct(v.P - 10, 42), 31, 80, false, 0),
    R(Element_User_Find_Again, pct(v.P - 10, 17), 31, 0, false, 0),
    R(Element_User_View, pct(v.P - 10, 18), 31, 0, false, 0),
    R(Element_Save_User_Data, pct(v.P - 10, 23), 31, 0, true, 0), R(Group_Tools, v.P, v.G + 31, 0, false, 0), // closes
};

// Four lines of 31 and the tools frame give v.G + 155, or 181. The tools frame repeats the one on
// page 14, including Element_User_Find, which is why After_Build treats both pages alike.
const Layout_Row Page_15[] = {
    R(Element_User_Name, v.P, 31, 195, true, 0), R(Element_User_Phone, v.P, 31, 195, true, 0),
    R(Element_User_Address, v.P, 31, 195, true, 0), R(Element_User_eMail, v.P, 31, 195, true, 0),
    R(Group_Tools, v.P, v.G + 31, 0, true, 0), R(Element_User_Find, pct(v.P - 10, 42), 31, 80, false, 0),
    R(Element_User_Find_Again, pct(v.P - 10, 17), 31, 0, false, 0),
    R(Element_User_View, pct(v.P - 10, 18), 31, 0, false, 0),
    R(Element_Save_User_Data, pct(v.P - 10, 23), 31, 0, true, 0), R(Group_Tools, v.P, v.G + 31, 0, false, 0), // closes
};

// The comment box is as tall as four ordinary lines, 124. With the clear button's 31 and a frame
// of v.G + 31 the page comes to v.G + 186.
const Layout_Row Page_16[] = {
    R(Element_Car_Comments, v.P, 124, 0, true, 0), R(Element_Clear_Comments, v.P, 31, 0, true, 0),
    R(Group_Tools, v.P, v.G + 31, 0, true, 0), R(Element_User_View, pct(v.P - 10, 40), 31, 0, false, 0),
    R(Element_Save_User_Data, pct(v.P - 10, 60), 31, 130, true, 0),
    R(Group_Tools, v.P, v.G + 31, 0, false, 0), // closes
};

const Layout_Row Page_17[] = {
    R(Group_RPM_Source, v.P, v.G + 58, 65, true, 0), R(Element_RPM_Virtual, pct(v.P - 10, 60), 29, 0, false, 0),
    R(Element_RPM_Prescaler, pct(v.P - 10, 40), 29, 65, true, 0),
    R(Element_RPM_AutoFilter, pct(v.P - 10, 40), 29, 65, false, 0),
    R(Element_RPM_Sensitiv, pct(v.P - 10, 60), 29, 65, true, 0),
    R(Group_RPM_Source, v.P, v.G + 58, 65, false, 0), // closes
    R(Group_SwitchPG, v.P, v.G + 29, 65, true, 0), R(Element_PG_RPM, v.P - 10, 29, 65, true, 0),
    R(Group_SwitchPG, v.P, v.G + 29, 65, false, 0), // closes
    R(Group_SwitchGP_RPM, v.P, v.G + 29 * v.T, 65, true, Flag_T),
    R(Element_GP_RPM_Temp, pct(v.P - 10, 25), 29, 65, false, Element_GP_RPM_Temp),
    R(Element_GP_RPM_Petrol, pct(v.P - 10, 75), 29, 65, true, Element_GP_RPM_Temp),
    R(Element_GP_RPM_Gas, v.P - 10, 29, 65, true, Element_GP_RPM_Temp),
    R(Element_GP_RPM_Petrol_Idle_ON, v.P - 65 - 10, 29, 65, false, Element_GP_RPM_Petrol_Idle_ON),
    R(Element_GP_RPM_Petrol_Idle, 65, 29, 65, true, Element_GP_RPM_Petrol_Idle_ON),
    R(Group_SwitchGP_RPM, v.P, v.G + 29 * v.T, 65, false, Flag_T), // closes
    R(Group_Save_Map, v.P, v.G + 29, 65, true, Element_SaveMap_RPM),
    R(Element_SaveMap_RPM, pct(v.P - 10, 40), 29, 65, false, Element_SaveMap_RPM),
    R(Element_SaveMap_RPM_From, pct(v.P - 10, 30), 29, 65, false, Element_SaveMap_RPM),
    R(Element_SaveMap_RPM_To, pct(v.P - 10, 30), 29, 65, true, Element_SaveMap_RPM),
    R(Group_Save_Map, v.P, v.G + 29, 65, false, Element_SaveMap_RPM), // closes
};

// The last frame and its content share one condition, Element_SaveMap_RPM, although the element
// shown is Element_SaveMap_TempVap. With it the page has three frames, 171 in all; without it two,
// 114.
const Layout_Row Page_18[] = {
    R(Group_SwitchPG, v.P, v.G + 31, 65, true, 0), R(Element_PG_Temper, v.P - 10, 31, 65, true, 0),
    R(Group_SwitchPG, v.P, v.G + 31, 65, false, 0), // closes
    R(Group_SwitchGP, v.P, v.G + 31, 65, true, 0), R(Element_GP_TempVap, v.P - 10, 31, 65, true, 0),
    R(Group_SwitchGP, v.P, v.G + 31, 65, false, 0), // closes
    R(Group_Save_Map, v.P, v.G + 31, 65, true, Element_SaveMap_RPM),
    R(Element_SaveMap_TempVap, v.P - 10, 31, 65, true, Element_SaveMap_RPM),
    R(Group_Save_Map, v.P, v.G + 31, 65, false, Element_SaveMap_RPM), // closes
};

// Frames of one, one and two lines give 3 * v.G + 124, or 202. Inside a frame the remaining width
// is v.P - 65 - 10, so that together with the fixed 65 the line fills v.P - 10.
const Layout_Row Page_19[] = {
    R(Group_SwitchPG, v.P, v.G + 31, 65, true, 0), R(Element_PG_Preheating, pct(v.P - 10, 8), 31, 65, false, 0),
    R(Element_PG_Preheating_ms, pct(v.P - 10, 50), 31, 65, false, 0),
    R(Element_PG_Preheating_Temp, pct(v.P - 10, 42), 31, 65, true, 0),
    R(Group_SwitchPG, v.P, v.G + 31, 65, false, 0), // closes
    R(Group_Injection, v.P, v.G + 31, 65, true, 0), R(Element_Inject_Auto, v.P - 65 - 10, 31, 65, false, 0),
    R(Element_Inject_AutoTempGas, 65, 31, 65, true, 0), R(Group_Injection, v.P, v.G + 31, 65, false, 0), // closes
    R(Group_Infl_Supp, v.P, v.G + 62, 65, true, 0), R(Element_Infl_Smaller, pct(v.P - 10, 30), 31, 0, false, 0),
    R(Element_Infl_Bigger, pct(v.P - 10, 30), 31, 0, false, 0), R(Element_Support, pct(v.P - 10, 40), 31, 0, true, 0),
    R(Element_Infl_TempGas_S, v.N, 31, v.B, false, 0), R(Element_Infl_TempGas_B, v.N, 31, v.B, false, 0),
    R(Element_Supp_TempGas, pct(v.P - 10, 40), 31, 65, true, 0),
    R(Group_Infl_Supp, v.P, v.G + 62, 65, false, 0), // closes
};

// The second frame grows from one line to two when v.Flag_23 is set, and the same flag lets the
// Element_GP_Pressure_High row through Row_Wanted. The page's height in Layouts tests it too: 233
// with the second line, 202 without.
const Layout_Row Page_20[] = {
    R(Group_SwitchPG, v.P, v.G + 31, 65, true, 0), R(Element_PG_Pressure, v.P - 10, 31, 65, true, 0),
    R(Group_SwitchPG, v.P, v.G + 31, 65, false, 0), // closes
    R(Group_SwitchGP, v.P, v.G + (v.Flag_23 ? 62 : 31), 65, true, 0), R(Element_GP_Pressure, v.P - 10, 31, 65, true, 0),
    R(Element_GP_Pressure_High, v.P - 10, 31, 65, true, Element_GP_Pressure_High),
    R(Group_SwitchGP, v.P, v.G + (v.Flag_23 ? 62 : 31), 65, false, 0), // closes
    R(Group_Infl_Supp, v.P, v.G + 62, 65, true, 0), R(Element_Infl_Smaller, pct(v.P - 10, 30), 31, 0, false, 0),
    R(Element_Infl_Bigger, pct(v.P - 10, 30), 31, 0, false, 0), R(Element_Support, pct(v.P - 10, 40), 31, 0, true, 0),
    R(Element_Infl_DiffPress_S, v.N, 31, v.B, false, 0), R(Element_Infl_DiffPress_B, v.N, 31, v.B, false, 0),
    R(Element_Supp_DiffPress, pct(v.P - 10, 40), 31, 65, true, 0),
    R(Group_Infl_Supp, v.P, v.G + 62, 65, false, 0), // closes
};

// One frame holding two lines gives v.G + 62, or 88. The value field of the power element is 35
// percent of the element's own width, hence the nested pct.
const Layout_Row Page_21[] = {
    R(Group_Infl_Supp, v.P, v.G + 62, 65, true, 0), R(Element_Infl_Smaller, pct(v.P - 10, 30), 31, 0, false, 0),
    R(Element_Infl_Bigger, pct(v.P - 10, 30), 31, 0, false, 0), R(Element_Support, pct(v.P - 10, 40), 31, 0, true, 0),
    R(Element_Infl_Power, pct(v.P - 10, 60), 31, pct(pct(v.P - 10, 60), 35), false, 0),
    R(Element_Supp_Power, pct(v.P - 10, 40), 31, 65, true, 0),
    R(Group_Infl_Supp, v.P, v.G + 62, 65, false, 0), // closes

};

// Each height is the sum of the page's line heights and frames, worked out by hand. Nothing
// compares it with the rows, so adding a line of 31 to a page means adding 31 here. Conditional
// rows need the same test in the height, as pages 17, 18 and 20 show. The spans point at the
// arrays above, which exist for the whole run.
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

// The order matters, since later sizes are built from earlier ones: D, E, F, Q and R form one
// chain, and so do N and B. G keeps its default of 26.
Layout_Values Make_Layout_Values(int page_width, double panel_height, const Element_Table_3D& table)
{
    Layout_Values v;
    v.P = page_width;
    // Takes 75 percent of half the page: 378 gives 189, then 141.
    v.A = pct(pct(v.P, 50), 75);
    // The panel height loses its fraction before the percentage is taken: 359 gives 9693 / 100 =
    // 96.
    v.C = static_cast<int>(panel_height) * 27 / 100;
    v.D = pct(v.P, 58);
    // Halving and doubling makes E even, so that v.E / 2 is exact where the grid uses half gaps.
    // For P = 378, D is 219, a fifth of it is 43, and (43 - 27) / 2 = 8 gives E = 16.
    v.E = 2 * ((v.D / 5 - 27) / 2);
    v.F = v.E + 27;
    // Q is what the five columns leave over, so rounding in D ends up in the first column and the
    // line still fills P: 378 - 5 * 43 = 163.
    v.Q = v.P - 5 * v.F;
    // Leaves room for the 35 wide scale and half a gap, so R + 35 + E / 2 is Q again: 120 + 35 + 8
    // = 163.
    v.R = v.Q - 35 - v.E / 2;
    // Uses the inner width of a frame: (378 - 10) * 30 / 100 = 110, of which B takes 22 percent,
    // 24.
    v.N = pct(v.P - 10, 30);
    v.B = pct(v.N, 22);
    // The flags are read once, before any row is added, so the page height and the choice of rows
    // rest on the same answers.
    v.Flag_23 = table.Available(Element_GP_Pressure_High);
    v.Flag_28 = table.Available(Element_GP_RPM_Temp);
    v.Flag_31 = table.Available(Element_GP_RPM_Petrol_Idle_ON);
    v.Flag_64 = table.Available(Element_SaveMap_RPM);
    // Element_GP_RPM_Temp brings two lines on page 17 (its own, shared with the petrol limit, and
    // the gas limit), Element_GP_RPM_Petrol_Idle_ON one. T is thus 0, 1, 2 or 3.
    v.T = (v.Flag_28 ? 2 : 0) + (v.Flag_31 ? 1 : 0);
    return v;
}

// Searches by page number, not by index, so the order of Layouts does not matter. The result
// points into a constant table and must not be freed.
const Page_Layout* Configuration_Layout(int page)
{
    for (const Page_Layout& layout : Layouts)
        if (layout.Page == page)
            return &layout;
    return nullptr;
}

namespace
{

// A condition names the element whose availability decides, which need not be the row's own
// element. A new condition value needs a case here and a flag in Layout_Values.
bool Row_Wanted(const Layout_Row& row, const Layout_Values& v)
{
    switch (row.Condition) {
    case 0:
        return true;
    // True exactly when at least one of Flag_28 and Flag_31 is set, so the frame appears with
    // either part of its content.
    case Flag_T:
        return v.T > 0;
    case Element_GP_Pressure_High:
        return v.Flag_23;
    case Element_GP_RPM_Temp:
        return v.Flag_28;
    case Element_GP_RPM_Petrol_Idle_ON:
        return v.Flag_31;
    case Element_SaveMap_RPM:
        return v.Flag_64;
    // A condition without a case shows the row instead of dropping it.
    default:
        return true;
    }
}

// Has to run after the rows were added, since it looks their elements up. A lookup that yields 0
// or a null control skips the step.
void After_Build(int page, Element_Table_3D& table, const Page_Build_Input& input)
{
    switch (page) {
    // An unknown firmware version of 0 falls below 350, so the input stays visible.
    case 8:
        // The DIN1 input exists on the firmware below 350 and from 400.
        if (input.Firmware_Version >= 350 && input.Firmware_Version < 400)
            if (Page_Control* check
                = table.Control_Of(Pool_Kind::Checks, table.Find_Object(Element_Level_DIN1, Object_Kind::Check)))
                check->Hidden = true;
        break;
    case 13:
        if (const int index = table.Find_Element(Element_Check_Sensor_Spare))
            if (Page_Control* panel = table.Control_Of(Pool_Kind::Panels, table.Record(index).Panel_Index))
                panel->Hidden = true;
        break;
    // With Editable at 0, Is_3D_CFG_Element_Selectable rejects the search field and
    // Move_3D_CFG_Target passes over it. Find_3D_CFG_Element_By_Tag tests the Enabled byte alone,
    // so the field can still be found by its tag.
    case 14:
    case 15:
        // The search text is typed, not stepped or walked to with the keys.
        if (const int index = table.Find_Element(Element_User_Find))
            table.Record(index).Editable = 0;
        break;
    default:
        break;
    }
}

} // namespace

bool Build_Configuration_Page(int page, Element_Table_3D& table, const Page_Build_Input& input)
{
    // The lookup comes before any change to the table, so an unknown page leaves it as it was.
    const Page_Layout* layout = Configuration_Layout(page);
    if (!layout)
        return false;
    // The 6 pixels come off before the percentage is taken: a panel of 384 gives 378 at 100
    // percent and 340 at 90.
    const int page_width = (static_cast<int>(input.Panel_Width) - 6) * layout->Width_Percent / 100;
    // Page 8's track height is taken from the panel before the metrics.
    Layout_Values v = Make_Layout_Values(page_width, input.Panel_Height, table);
    // The metrics are set before the first Add_Element, using the same v that the rows are
    // measured with.
    table.Set_Page_Metrics(
        input.Panel_Width, input.Panel_Height, layout->Height(v), layout->Width_Percent, input.Fit_Mode);
    for (const Layout_Row& row : layout->Rows)
        if (Row_Wanted(row, v))
            table.Add_Element(row.Id, row.Ends_Row, row.Width(v), row.Height(v), row.Value_Width(v));
    // The conditions were settled above; what follows changes elements in place and adds none.
    After_Build(page, table, input);
    return true;
}
