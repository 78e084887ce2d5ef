/*
 * Turns three lists of name and number rows into three enums whose values fit in one byte. A list
 * is a macro that takes another macro as its argument and applies it to each row, so the same rows
 * can be expanded again for another purpose without being typed twice. The two helper macros that
 * shape the enumerators are dropped after use, while the list macros stay defined for any file
 * that includes this one. A bare number does not tell which element list it belongs to, because
 * both start at 1; the window mode has to travel with it.
 */
#pragma once
#include <cstdint>

// The named elements of the configuration window. An element id is a number per window mode (configuration
// elements 1 to 163, tools elements 1 to 96) and group frames are opened by call ids 200 to 226 in both modes. The
// numbers are fixed: page layouts, the availability flags and the changed list rely on them. Each list gives the
// name, the number (and for group frames the frame number) once; the enums and the catalogue's names come from it.

#define CONFIG_ELEMENTS_3D(X)                                                                                          \
    X(Element_RPM_Source, 1)                                                                                           \
    X(Element_RPM_Sensitiv, 2)                                                                                         \
    X(Element_RPM_AutoFilter, 3)                                                                                       \
    X(Element_RPM_Filter, 4)                                                                                           \
    X(Element_RPM_Set, 5)                                                                                              \
    X(Element_RPM_Prescaler, 6)                                                                                        \
    X(Element_RPM_Scaler, 7)                                                                                           \
    X(Element_RPM_Virtual, 8)                                                                                          \
    X(Element_PG_Temper, 9)                                                                                            \
    X(Element_PG_Pressure, 10)                                                                                         \
    X(Element_PG_RPM, 11)                                                                                              \
    X(Element_PG_Time, 12)                                                                                             \
    X(Element_PG_Delay, 13)                                                                                            \
    X(Element_PG_Preheating, 14)                                                                                       \
    X(Element_PG_Preheating_ms, 15)                                                                                    \
    X(Element_PG_GAS_Hot_Engine, 16)                                                                                   \
    X(Element_PG_GAS_Accident, 17)                                                                                     \
    X(Element_GAS_Accident_Count, 18)                                                                                  \
    X(Element_GAS_Accident_Current, 19)                                                                                \
    X(Element_GP_Buzzer, 21)                                                                                           \
    X(Element_GP_Pressure, 22)                                                                                         \
    X(Element_GP_Pressure_High, 23)                                                                                    \
    X(Element_GP_TempVap, 24)                                                                                          \
    X(Element_GP_Time, 25)                                                                                             \
    X(Element_GP_Link, 26)                                                                                             \
    X(Element_GP_RPM_Current, 27)                                                                                      \
    X(Element_GP_RPM_Temp, 28)                                                                                         \
    X(Element_GP_RPM_Petrol, 29)                                                                                       \
    X(Element_GP_RPM_Gas, 30)                                                                                          \
    X(Element_GP_RPM_Petrol_Idle_ON, 31)                                                                               \
    X(Element_GP_RPM_Petrol_Idle, 32)                                                                                  \
    X(Element_GP_Cut_Off_Mode_Time_ON, 33)                                                                             \
    X(Element_GP_Cut_Off_Mode_Time, 34)                                                                                \
    X(Element_Inject_Type, 35)                                                                                         \
    X(Element_Inject_Num, 36)                                                                                          \
    X(Element_Inject_Range, 37)                                                                                        \
    X(Element_Inject_Start, 38)                                                                                        \
    X(Element_Inject_Duty, 39)                                                                                         \
    X(Element_Inject_Period, 40)                                                                                       \
    X(Element_Inject_Accelerator, 41)                                                                                  \
    X(Element_Inject_PMC, 42)                                                                                          \
    X(Element_Inject_Auto, 43)                                                                                         \
    X(Element_Inject_AutoTempGas, 44)                                                                                  \
    X(Element_Inject_Corr, 45)                                                                                         \
    X(Element_Inject_Corr_Count, 46)                                                                                   \
    X(Element_Inject_Corr_Factor, 47)                                                                                  \
    X(Element_Polarity_Pulse, 48)                                                                                      \
    X(Element_Polarity_P, 49)                                                                                          \
    X(Element_Polarity_N, 50)                                                                                          \
    X(Element_SequentInjection, 51)                                                                                    \
    X(Element_NoSequentInjection, 52)                                                                                  \
    X(Element_MonoInjection, 53)                                                                                       \
    X(Element_Petrol_Pass_ON, 54)                                                                                      \
    X(Element_Petrol_Filter_ON, 55)                                                                                    \
    X(Element_Petrol_Filter, 56)                                                                                       \
    X(Element_Petrol_Filter_Factor, 57)                                                                                \
    X(Element_MAZDA_ON_Inject, 58)                                                                                     \
    X(Element_MAZDA_Factor_Inject, 59)                                                                                 \
    X(Element_Inject_Detect, 60)                                                                                       \
    X(Element_Save_Map, 61)                                                                                            \
    X(Element_Auto_Corr_Map, 62)                                                                                       \
    X(Element_SaveMap_TempVap, 63)                                                                                     \
    X(Element_SaveMap_RPM, 64)                                                                                         \
    X(Element_SaveMap_RPM_From, 65)                                                                                    \
    X(Element_SaveMap_RPM_To, 66)                                                                                      \
    X(Element_Level_Type, 67)                                                                                          \
    X(Element_Level_Low, 68)                                                                                           \
    X(Element_Level_Invert, 69)                                                                                        \
    X(Element_Level_90, 70)                                                                                            \
    X(Element_Level_Scale, 71)                                                                                         \
    X(Element_Lamp_Green5, 72)                                                                                         \
    X(Element_Lamp_Green4, 73)                                                                                         \
    X(Element_Lamp_Green3, 74)                                                                                         \
    X(Element_Lamp_Green2, 75)                                                                                         \
    X(Element_Lamp_Green1, 76)                                                                                         \
    X(Element_Lamp_Yellow, 77)                                                                                         \
    X(Element_Lamp_Red, 78)                                                                                            \
    X(Element_Level_Sensor_Current, 79)                                                                                \
    X(Element_Level_Picture, 80)                                                                                       \
    X(Element_Level_Sensor_Value, 81)                                                                                  \
    X(Element_Level_Value_1, 82)                                                                                       \
    X(Element_Level_Value_2, 83)                                                                                       \
    X(Element_Level_Value_3, 84)                                                                                       \
    X(Element_Level_Value_4, 85)                                                                                       \
    X(Element_Level_Value_5, 86)                                                                                       \
    X(Element_Level1, 87)                                                                                              \
    X(Element_Level2, 88)                                                                                              \
    X(Element_Level3, 89)                                                                                              \
    X(Element_Level4, 90)                                                                                              \
    X(Element_Level5, 91)                                                                                              \
    X(Element_Program_Name, 92)                                                                                        \
    X(Element_Level_Mode, 93)                                                                                          \
    X(Element_Level_Current, 94)                                                                                       \
    X(Element_Level_Etalon, 95)                                                                                        \
    X(Element_LevelSensor_Clr, 96)                                                                                     \
    X(Element_LevelSensor_Set, 97)                                                                                     \
    X(Element_Map_Type, 98)                                                                                            \
    X(Element_PressureVap, 99)                                                                                         \
    X(Element_PressureCol, 100)                                                                                        \
    X(Element_Pressure_1_Bar, 101)                                                                                     \
    X(Element_Liambda_Sensor, 102)                                                                                     \
    X(Element_Liambda_Type, 103)                                                                                       \
    X(Element_LPG, 104)                                                                                                \
    X(Element_CNG, 105)                                                                                                \
    X(Element_Infl_Smaller, 106)                                                                                       \
    X(Element_Infl_Bigger, 107)                                                                                        \
    X(Element_Support, 108)                                                                                            \
    X(Element_Infl_DiffPress_S, 109)                                                                                   \
    X(Element_Infl_DiffPress_B, 110)                                                                                   \
    X(Element_Supp_DiffPress, 111)                                                                                     \
    X(Element_Infl_TempGas_S, 112)                                                                                     \
    X(Element_Infl_TempGas_B, 113)                                                                                     \
    X(Element_Supp_TempGas, 114)                                                                                       \
    X(Element_Infl_Power, 115)                                                                                         \
    X(Element_Supp_Power, 116)                                                                                         \
    X(Element_Check_Sensor_Din, 117)                                                                                   \
    X(Element_Check_Sensor_Stat, 118)                                                                                  \
    X(Element_Sensor_OFF, 119)                                                                                         \
    X(Element_Car_Num, 120)                                                                                            \
    X(Element_Car_Model, 121)                                                                                          \
    X(Element_Car_Engine, 122)                                                                                         \
    X(Element_Car_Jet, 123)                                                                                            \
    X(Element_Date_Save, 124)                                                                                          \
    X(Element_Date_Mounting, 125)                                                                                      \
    X(Element_User_Name, 126)                                                                                          \
    X(Element_User_Phone, 127)                                                                                         \
    X(Element_User_Address, 128)                                                                                       \
    X(Element_Car_Comments, 129)                                                                                       \
    X(Element_Clear_Comments, 130)                                                                                     \
    X(Element_User_Find, 131)                                                                                          \
    X(Element_User_Find_Again, 132)                                                                                    \
    X(Element_Save_User_Data, 133)                                                                                     \
    X(Element_User_View, 134)                                                                                          \
    X(Element_PG_Yellow_Wire, 135)                                                                                     \
    X(Element_PG_Yellow_Wire_Mode, 136)                                                                                \
    X(Element_PG_YW_Delay, 137)                                                                                        \
    X(Element_PG_YW_Impulse, 138)                                                                                      \
    X(Element_ST_Set, 139)                                                                                             \
    X(Element_ST_Remains, 140)                                                                                         \
    X(Element_ST_Clr, 141)                                                                                             \
    X(Element_ST_Set_Button, 142)                                                                                      \
    X(Element_ST_Refresh, 143)                                                                                         \
    X(Element_Enrichment_Petrol_ON, 144)                                                                               \
    X(Element_Enrichment_Petrol_RPM, 145)                                                                              \
    X(Element_Enrichment_Petrol_mls, 146)                                                                              \
    X(Element_ST_Block_Gas, 147)                                                                                       \
    X(Element_ST_Mileage, 148)                                                                                         \
    X(Element_ST_Speed, 149)                                                                                           \
    X(Element_Level_DIN1, 150)                                                                                         \
    X(Element_GP_Pressure_High_ON, 151)                                                                                \
    X(Element_BO_On, 152)                                                                                              \
    X(Element_BO_Valve, 153)                                                                                           \
    X(Element_BO_Full_Group, 154)                                                                                      \
    X(Element_BO_Press_High, 155)                                                                                      \
    X(Element_BO_Press_Low, 156)                                                                                       \
    X(Element_BO_Gas_Pulse, 157)                                                                                       \
    X(Element_BO_Gas_Period, 158)                                                                                      \
    X(Element_LANOS_ON_Inject, 159)                                                                                    \
    X(Element_User_eMail, 160)                                                                                         \
    X(Element_PG_Preheating_Temp, 161)                                                                                 \
    X(Element_Check_Sensor_Spare, 162)                                                                                 \
    X(Element_Level_Spacer, 163)

// The numbers run from 1 to 96 without a gap and overlap the configuration list, so 5 is
// Tool_Port_Name here and Element_RPM_Set there. The rows from Tool_ACB_Step_1 to
// Tool_ACB_Compar_6 form a regular grid of six steps with five columns, numbered step by step: id
// = 49 + 5 * (step - 1) + column, with column counted from 0. Pause of step 4 is thus 49 + 15 + 2
// = 66, and the last cell is 49 + 25 + 4 = 78. A row inserted inside this block would break that
// arithmetic, so new elements belong after 96.
#define TOOLS_ELEMENTS_3D(X)                                                                                           \
    X(Tool_Errors_Current, 1)                                                                                          \
    X(Tool_Errors_List, 2)                                                                                             \
    X(Tool_Errors_Clear, 3)                                                                                            \
    X(Tool_Port_Name_Caption, 4)                                                                                       \
    X(Tool_Port_Name, 5)                                                                                               \
    X(Tool_Search_Port, 6)                                                                                             \
    X(Tool_Setup_Port, 7)                                                                                              \
    X(Tool_Reply_Delay, 8)                                                                                             \
    X(Tool_Language, 9)                                                                                                \
    X(Tool_Setup_Font, 10)                                                                                             \
    X(Tool_PSW_Prompt, 11)                                                                                             \
    X(Tool_PSW_Input, 12)                                                                                              \
    X(Tool_PSW_Pass2, 13)                                                                                              \
    X(Tool_PSW_Name, 14)                                                                                               \
    X(Tool_PSW_Phone, 15)                                                                                              \
    X(Tool_PSW_Date, 16)                                                                                               \
    X(Tool_PSW_Comm, 17)                                                                                               \
    X(Tool_PSW_Comments, 18)                                                                                           \
    X(Tool_Check_Password, 19)                                                                                         \
    X(Tool_PSW_Clear, 20)                                                                                              \
    X(Tool_PSW_Set, 21)                                                                                                \
    X(Tool_LDR_Browse_File, 22)                                                                                        \
    X(Tool_LDR_Progress, 23)                                                                                           \
    X(Tool_LDR_File_Path, 24)                                                                                          \
    X(Tool_LDR_File_Name, 25)                                                                                          \
    X(Tool_LDR_File_Data, 26)                                                                                          \
    X(Tool_LDR_File_Ver, 27)                                                                                           \
    X(Tool_LDR_Check_Version, 28)                                                                                      \
    X(Tool_LDR_Browse, 29)                                                                                             \
    X(Tool_LDR_Load, 30)                                                                                               \
    X(Tool_HLP_Inject_One, 31)                                                                                         \
    X(Tool_HLP_Inject_All, 32)                                                                                         \
    X(Tool_HLP_Diagram_Point_Sel, 33)                                                                                  \
    X(Tool_HLP_Diagram_Point_Mov, 34)                                                                                  \
    X(Tool_HLP_Diagram_Point_Esc, 35)                                                                                  \
    X(Tool_HLP_Diagram_Mouse_Left, 36)                                                                                 \
    X(Tool_HLP_Diagram_Mouse_Right, 37)                                                                                \
    X(Tool_HLP_Mouse_Right, 38)                                                                                        \
    X(Tool_HLP_Minimize, 39)                                                                                           \
    X(Tool_Help_PDF, 40)                                                                                               \
    X(Tool_Help_JPG, 41)                                                                                               \
    X(Tool_HLP_Quit, 42)                                                                                               \
    X(Tool_ACB_Script, 43)                                                                                             \
    X(Tool_ACB_Head_Step, 44)                                                                                          \
    X(Tool_ACB_Head_Injector, 45)                                                                                      \
    X(Tool_ACB_Head_Pause, 46)                                                                                         \
    X(Tool_ACB_Head_Stabil, 47)                                                                                        \
    X(Tool_ACB_Head_Compar, 48)                                                                                        \
    X(Tool_ACB_Step_1, 49)                                                                                             \
    X(Tool_ACB_Order_1, 50)                                                                                            \
    X(Tool_ACB_Pause_1, 51)                                                                                            \
    X(Tool_ACB_Stabil_1, 52)                                                                                           \
    X(Tool_ACB_Compar_1, 53)                                                                                           \
    X(Tool_ACB_Step_2, 54)                                                                                             \
    X(Tool_ACB_Order_2, 55)                                                                                            \
    X(Tool_ACB_Pause_2, 56)                                                                                            \
    X(Tool_ACB_Stabil_2, 57)                                                                                           \
    X(Tool_ACB_Compar_2, 58)                                                                                           \
    X(Tool_ACB_Step_3, 59)                                                                                             \
    X(Tool_ACB_Order_3, 60)                                                                                            \
    X(Tool_ACB_Pause_3, 61)                                                                                            \
    X(Tool_ACB_Stabil_3, 62)                                                                                           \
    X(Tool_ACB_Compar_3, 63)                                                                                           \
    X(Tool_ACB_Step_4, 64)                                                                                             \
    X(Tool_ACB_Order_4, 65)                                                                                            \
    X(Tool_ACB_Pause_4, 66)                                                                                            \
    X(Tool_ACB_Stabil_4, 67)                                                                                           \
    X(Tool_ACB_Compar_4, 68)                                                                                           \
    X(Tool_ACB_Step_5, 69)                                                                                             \
    X(Tool_ACB_Order_5, 70)                                                                                            \
    X(Tool_ACB_Pause_5, 71)                                                                                            \
    X(Tool_ACB_Stabil_5, 72)                                                                                           \
    X(Tool_ACB_Compar_5, 73)                                                                                           \
    X(Tool_ACB_Step_6, 74)                                                                                             \
    X(Tool_ACB_Order_6, 75)                                                                                            \
    X(Tool_ACB_Pause_6, 76)                                                                                            \
    X(Tool_ACB_Stabil_6, 77)                                                                                           \
    X(Tool_ACB_Compar_6, 78)                                                                                           \
    X(Tool_ACB_Default, 79)                                                                                            \
    X(Tool_ACB_Load, 80)                                                                                               \
    X(Tool_ACB_Save, 81)                                                                                               \
    X(Tool_About_Technic, 82)                                                                                          \
    X(Tool_About_Technic_Name, 83)                                                                                     \
    X(Tool_About_Firm_Address, 84)                                                                                     \
    X(Tool_About_Firm_Phone, 85)                                                                                       \
    X(Tool_About_Firm_eMail, 86)                                                                                       \
    X(Tool_About_Firm_Site, 87)                                                                                        \
    X(Tool_Color_Skin, 88)                                                                                             \
    X(Tool_Color_Skin_Lamp, 89)                                                                                        \
    X(Tool_Color_Font, 90)                                                                                             \
    X(Tool_Color_Font_Lamp, 91)                                                                                        \
    X(Tool_Color_General, 92)                                                                                          \
    X(Tool_Color_General_Lamp, 93)                                                                                     \
    X(Tool_Color_Item, 94)                                                                                             \
    X(Tool_Color_Default, 95)                                                                                          \
    X(Tool_Color_Date_OSC, 96)

// Columns are the name, the call id and the frame number. Call ids run from 200 to 226 without a
// gap, above both element ranges, so one byte can hold either an element id or a group call and
// the value alone tells which. The frame number can't be computed from the call id: up to 211 it
// is the call id minus 199 (211 gives 12), but then 212 gives 20, 213 gives 19 and 219 gives 39.
// Look it up in this list instead. Frame numbers also coincide with element ids, so the two must
// not be mixed.
#define GROUP_CALLS_3D(X)                                                                                              \
    X(Group_RPM_Source, 200, 1)                                                                                        \
    X(Group_SwitchPG, 201, 2)                                                                                          \
    X(Group_SwitchGP, 202, 3)                                                                                          \
    X(Group_SwitchGP_RPM, 203, 4)                                                                                      \
    X(Group_Injection, 204, 5)                                                                                         \
    X(Group_Petrol_Inject_Type, 205, 6)                                                                                \
    X(Group_Save_Map, 206, 7)                                                                                          \
    X(Group_Gas_Level_Set, 207, 8)                                                                                     \
    X(Group_PressureSensor, 208, 9)                                                                                    \
    X(Group_Liambda_Sensor, 209, 10)                                                                                   \
    X(Group_GasType, 210, 11)                                                                                          \
    X(Group_Infl_Supp, 211, 12)                                                                                        \
    X(Group_Press_Diff, 212, 20)                                                                                       \
    X(Group_Temp_Gas, 213, 19)                                                                                         \
    X(Group_Power, 214, 21)                                                                                            \
    X(Group_Date, 215, 22)                                                                                             \
    X(Group_Tools, 216, 23)                                                                                            \
    X(Group_Service_Time, 217, 24)                                                                                     \
    X(Group_BO_Gas, 218, 25)                                                                                           \
    X(Group_Setup_Ports, 219, 39)                                                                                      \
    X(Group_Reply, 220, 40)                                                                                            \
    X(Group_Loader, 221, 42)                                                                                           \
    X(Group_HLP_Inject, 222, 44)                                                                                       \
    X(Group_HLP_Diagram, 223, 45)                                                                                      \
    X(Group_About_Technic, 224, 48)                                                                                    \
    X(Group_About_Firm, 225, 49)                                                                                       \
    X(Group_Color_General, 226, 50)

// Shapes one element row into one enumerator: X(Element_RPM_Set, 5) becomes Element_RPM_Set = 5,
// with the comma included. The comma left after the last row is legal in an enum, which is why the
// lists need no special final row. The number is written out for each name instead of counting up
// from the previous one, so moving a row doesn't change its value, and the missing 20 in the
// configuration list doesn't shift the names after it. The helper is undefined below the enums, so
// its name doesn't leak into including files.
#define ELEMENT_ID_3D(name, id) name = id,
// Group rows have three columns, so they need a helper of their own; a row with the wrong number
// of columns fails to compile. Only the call id becomes the enumerator's value:
// X(Group_Press_Diff, 212, 20) becomes Group_Press_Diff = 212, and the 20 is discarded. The enum
// therefore carries no frame number. Code that needs one has to expand GROUP_CALLS_3D with a macro
// that keeps the third column, for instance as a switch case from call id to frame number.
#define GROUP_CALL_3D(name, call_id, frame_number) name = call_id,
// Values run from 1 to 163, but 20 has no row, so there are 162 names and a table indexed directly
// by id needs 164 slots, counting slot 0. Names with a common prefix don't fill one range: the
// Element_GP_ names take 21 to 34 and resume at 151, so a range test on ids would miss some. The
// enum is unscoped: its names land in the surrounding scope and convert to integers without a
// cast, while the way back needs one. Such a cast also accepts 0 or 20, which no enumerator names.
// A repeated number compiles silently; a repeated name does not.
enum Config_Element_3D : uint8_t { CONFIG_ELEMENTS_3D(ELEMENT_ID_3D) };
// Kept as a type apart from the configuration elements because the numbers are reused, yet both
// convert to plain integers, so passing an id of the wrong mode to a function that takes a byte
// compiles without an error. Check the mode before comparing a stored byte with these names. One
// switch over a raw byte can't carry labels from both element enums where the values meet:
// Element_RPM_Set and Tool_Port_Name are both 5 and would be duplicate cases. All three enums
// share one scope, so a name must be unique across the three lists, not just within its own.
enum Tools_Element_3D : uint8_t { TOOLS_ELEMENTS_3D(ELEMENT_ID_3D) };
// One enum serves both window modes, so unlike an element id a group call means the same frame
// whatever the mode. The byte type sets the ceiling: after 226 there is room for 27 + 2 = 29 more
// values, up to 255, and a larger number in the list is rejected at compile time. At the lower end
// the configuration elements may grow from 163 to 199 at most before an id would meet
// Group_RPM_Source at 200 and the two kinds could no longer be told apart by value. The compiler
// doesn't report such an overlap, since the enums are separate types.
enum Group_Call_3D : uint8_t { GROUP_CALLS_3D(GROUP_CALL_3D) };
#undef ELEMENT_ID_3D
#undef GROUP_CALL_3D
