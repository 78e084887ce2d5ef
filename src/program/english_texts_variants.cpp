// The English texts in which Sorvik and Zendar differ from ViretoGAS, their keys
// of their own, the keys that two parts of the program spell differently, and
// the keys callers look up beyond the main tables.  Texts are UTF-8.
#include "program/english_texts.h"

namespace
{

// clang-format off
const English_Entry Sorvik_Changed[] = {
    {"Label_CFG_PG_GAS_Accident", "Emergency engine start on gas"},
    {"PG_GAS_Accident_Hint", "Emergency engine start on gas. Turn off the ignition, press and hold the button on the remote \"G\", turn on ignition but not start. After 3 seconds a signal buzzer release the button and turn the starter"},
    {"PG_GAS_Accident_Curr_Hint", "Emergency engine start on gas counter"},
    {"PG_GAS_Accident_Curr_Clr_Hint", "Emergency engine start on gas reset counter"},
    {"PG_GAS_Accident_Count_Hint", "The maximum allowable number of emergency engine start on gas. At zero there are no limitations."},
    {"Inject_Num_Hint", "Injectors number"},
    {"PG_Preheating_Rem", "Injectors pre-heating (\"AUTOMAT\" mode  (True - ON, False - OFF))"},
    {"PG_Preheating_ms_Rem", "Injectors pre-heating \"AUTOMAT\" mode pulses of predetermined duration (ms)"},
    {"Button_Setup_Font", "Font"},
    {"Button_Setup_Font_Hint", "Font settings"},
    {"Error_Setting", "Setting"},
    {"GroupBox_CFG_BO_Gas", "Setting mode blow off gas"},
    {"Label_CFG_PG_Preheating_TempVap", "if vaporizer temper (°C)"},
    {"Start", "Start"},
    {"Stop", "Stop"},
    {"Dim_Degree_Short", "°C"},
};

// Sorvik's additional keys. Add_First puts them in after the main, hint and changed texts, so an
// entry here fills a gap and cannot reword a key answered before; a rewording belongs in
// Sorvik_Changed. Dim_Volt_Long stands both here and in Extra: this table goes in first, so for
// Sorvik a change to the entry in Extra has no effect. The MSG_ questions spell out what is
// cleared in the controller or written to it, and the user decides by them, so they must change
// together with the code that acts on the answer.
const English_Entry Sorvik_Own[] = {
    {"User_eMmail_Hint", "Owner data - eMail"},
    {"Label_ACB_Lambda", "Normal"},
    {"Language_FontSize_Rem", "Font size"},
    {"Language_FontStyle_Rem", "Font style"},
    {"Language_FontColor_Rem", "Font color"},
    {"MSG_3D_Open_Loader", "Open the loader"},
    {"MSG_MapRPM_Clear_All", "No cell is selected. Set the whole correction map to 1.00 and send it to the controller?"},
    {"MSG_Clear_MAP_Gas", "Clear the gas MAP points held in the controller?"},
    {"MSG_Clear_MAP_Petrol", "Clear the petrol MAP points held in the controller?"},
    {"Error_ComPort_Block", "Port is blocked. Recover for communication with ECU pull adapter from the PC, wait few seconds and re-connect the adapter."},
    {"Error_ComPort_UnBlock", "The port is gone (adapter unplugged). Connect the adapter to the PC and wait for a connection to the ECU."},
    {"Color", "Color"},
    {"Reply", "Reply"},
    {"Save", "Save"},
    {"Load", "Load"},
    {"Clear", "Clear"},
    {"Tools", "Tools"},
    {"Table", "Table"},
    {"Factor", "Factor"},
    {"Range", "Range"},
    {"Temp_Inside", "Temperature ECU"},
    {"Graph", "Diagram"},
    {"Errors", "Errors"},
    {"Password", "Password"},
    {"Dim_Volt_Long", "volt"},
    {"Dim_MKS_Short", "mks"},
    {"MSG_3D_Loaded_Not_Sent", "The car file is loaded into the program only: the controller keeps its own configuration until the loaded one is written. The next change of the correction map or save of the car data writes the whole loaded configuration, calibration map and injector factors with it. Write them to the controller now?"},
};

// Texts of the 3D windows, grouped by window. Under the rules of a window chain, which Add_Chain
// applies, a key that the main tables answer is skipped: if they hold TabSheet_Configuration,
// their text stands and the one here is not used. A key repeated in such a table would take its
// last text, not its first as in the main tables, because insert overwrites. Flags are not looked
// at there either, so marking an entry here would not hide it. Spaces inside a text, as in
// Label_GEN_Jets, are kept by the conversion to QString.
const English_Entry Sorvik_3D_Windows[] = {
    // Main window
    {"Form_CLB_3D", "Transitive characteristic (Diagram) and MAP"},
    {"Form_CLB_3D_KR", "Transitive characteristic (Diagram)"},
    {"Label_CLB_3D_Gas", "Gas"},
    {"Label_CLB_3D_Petrol", "Petrol"},
    {"Label_CLB_3D_Idling", "Idling"},
    {"Label_CLB_3D_Point", "Point"},
    {"Label_CLB_3D_PressVap", "Vaporizer pressure"},
    {"Label_CLB_3D_PressColl", "Manifold pressure"},
    {"Label_CLB_3D_Lambda", "Lambda"},
    {"Label_CLB_3D_Max_RPM", "Maximum R.P.M."},
    {"Label_CLB_3D_Min_Petrol", "Minimum petrol injection"},
    {"Label_CLB_3D_Map_Points", "MAP points"},
    {"Label_MAP_3D_Clear", "Clear MAP points"},
    {"Button_CLB_3D_To_Count", "Correct by the map"},
    {"Button_CLB_3D_Receive", "Receive"},
    {"Button_CLB_3D_Transmit", "Transmit"},
    {"Button_CLB_3D_Save", "Save"},
    {"Button_CLB_3D_Load", "Load"},
    {"Button_CLB_3D_Default", "Default"},
    {"Label_CLB_3D_History_Diagram", "History of the diagram"},
    {"Button_CLB_3D_History_Back", "Back"},
    {"Button_CLB_3D_History_Forward", "Forward"},
    {"Button_CLB_3D_Full_SCR", "Full screen"},
    // Indication
    {"Window_3D_Indic", "Indication"},
    {"Label_CLB_3D_RPM", "R.P.M."},
    {"Label_CLB_3D_Power", "Power"},
    {"Label_CLB_3D_PressDiff", "Differential pressure"},
    {"Label_CLB_3D_TempGas", "Gas temperature"},
    {"Label_CLB_3D_TempVap", "Vaporizer temperature"},
    {"Label_CLB_3D_TempInside", "ECU temperature"},
    {"Label_GEN_Jets", "Decrease /     jets     / Increase"},
    // Control window
    {"Window_3D_Tools", "Tools"},
    {"TabSheet_General", "General"},
    {"TabSheet_Configuration", "Configuration"},
    {"Button_3D_Tools_3DMap", "Correction map"},
    {"ADJ_Prompt_Run", "Adjustment is"},
    {"Button_3D_Tools_SearchPort", "Search port"},
    {"Label_3D_AC_Idle_Run", "Run a correction of the idle run points ?"},
    {"Label_3D_AC_Idle_NoData", "Insufficient data for correction of the idle run points"},
    {"Label_3D_AC_Idle_NoRun", "Not necassery to correction of the idle run points"},
    // Configuration window
    {"Window_3D_CFG", "Configuration"},
    {"Window_3D_CFG_Help", "Configuration help"},
    {"Label_3D_CFG_Help_Sel", "Select"},
    {"Label_3D_CFG_Help_Exit1", "Start or end editing"},
    {"Label_3D_CFG_Help_Exit2", "Close the window"},
    {"Label_3D_CFG_Help_Select", "Select a parameter"},
    {"Label_3D_CFG_Help_Edit", "Change the value"},
    {"Label_3D_CFG_Help_Tr", "Transmit to the ECU"},
    {"Label_3D_CFG_Help_Fact", "Factory value"},
    {"Label_3D_CFG_Help_NoSave", "To save the data in ECU necessary set idling RPM or switch to petrol"},
    {"Label_3D_CFG_Help_Save", "The data stored in the ECU"},
    {"Label_3D_CFG_Polarity_P", "Positive"},
    {"Label_3D_CFG_Polarity_N", "Negative"},
    {"Label_3D_CFG_Car_Find_Hint", "Enter data to search a database of configuration files"},
    {"Button_3D_Save_User_Data_Hint", "Save the car and owner data to the car file. A connected controller that keeps the car name gets it, and with it the whole configuration, the calibration map and the injector factors as this program holds them"},
    // Message window
    {"Window_3D_MSG", "Message"},
    {"MSG_New_Version", "The program allows you to control the ECU, starting with version"},
    {"MSG_New_Version_NoLoader", "or need to installing a new software to the ECU"},
    {"MSG_Fatal_Hex", "Found defective version. Necessary to update the firmware."},
    {"MSG_Fatal_Hex_UpDate", "Found defective version. Will be held firmware update."},
    // Correction map
    {"Window_3D_MapRPM", "The table of factors of correction for R.P.M and petrol milliseconds"},
    {"Label_3D_MapRPM_Cols", "Columns"},
    {"Label_3D_MapRPM_Rows", "Rows"},
    // Password page hints
    {"Label_3D_PSW_Password1_Hint", "Enet a password"},
    {"Label_3D_PSW_Password2_Hint", "Repeat the password"},
    {"Label_3D_PSW_Name_Hint", "Name of the installer"},
    {"Label_3D_PSW_Phone_Hint", "Phone of the installer"},
    {"Label_3D_PSW_Comments_Hint", "Comments"},
    {"Label_3D_PSW_Check_Hint", "Remember the password in your computer"},
    {"Label_3D_PSW_Btn_Clr_Hint", "Delete the password"},
    {"Label_3D_PSW_Btn_Set_Hint", "Establish the password"},
    {"Label_3D_PSW_Btn_Def_Hint", "Reset the password and set the factory settings"},
    {"Label_3D_PSW_Btn_Check_Hint", "Check the password"},
    // Hot-key help
    {"Label_3D_HLP_Inject_GroupBox", "Management of gas injectors"},
    {"Label_3D_HLP_Inject_One", "Gas injector on/off"},
    {"Label_3D_HLP_Inject_All", "All gas injectors on/off"},
    {"Label_3D_HLP_Diagram_GroupBox", "Diagram"},
    {"Label_3D_HLP_Diagram_Point_Sel", "Select a point"},
    {"Label_3D_HLP_Diagram_Point_Mov", "Move the selected point"},
    {"Label_3D_HLP_Diagram_Point_Esc", "Cancel the selection"},
    {"Label_3D_HLP_Diagram_Mouse_Left", "Select and move a point"},
    {"Label_3D_HLP_Diagram_Mouse_Right", "Fix a point"},
    {"Label_3D_HLP_Mouse_Right", "Open the settings of the value"},
    {"Label_3D_HLP_Minimize", "Minimize program"},
    {"Label_3D_HLP_Quit", "Exit the program"},
    // Automatic-calibration script
    {"Label_3D_ACB_Script", "Script"},
    {"Label_3D_ACB_Order", "Order"},
    {"Label_3D_ACB_Step", "Step"},
    {"Label_3D_ACB_Injector_Hint", "Order of the calibration injectors"},
    {"Label_3D_ACB_Step_Hint", "Step calibration"},
    {"Label_3D_ACB_Pause_Hint", "Pause before a measurement (sec)"},
    {"Label_3D_ACB_Stabil_Hint", "Time of stabilization (sec)"},
    {"Label_3D_ACB_Compar_Hint", "Range of comparison (%)"},
    {"Label_3D_ACB_Default_Hint", "Default autocalibration settings"},
    {"Label_3D_ACB_Load_Hint", "Load the autocalibration settings"},
    {"Label_3D_ACB_Save_Hint", "Save the autocalibration settings"},
    // Oscilloscope
    {"Oscilloscope", "Oscilloscope"},
    {"Button_3D_OSC_Auto_Scale", "Auto scale"},
    {"Label_3D_OSC_Diagram", "Diagram"},
    {"Label_3D_OSC_Diagram_Opacity", "Diagram opacity"},
    {"Label_3D_OSC_Diagram_Width", "Diagram width"},
    {"Label_3D_OSC_Grid_Opacity", "Grid opacity"},
    {"Label_3D_Save_Data", "Save data"},
    {"Label_3D_Write_Data", "Write data"},
    // Colours
    {"Label_3D_Color_Skin", "Skin"},
    {"Label_3D_Color_Font", "Font"},
    {"Label_3D_Color_General", "General colors"},
    {"Label_3D_Color_General_Hint", "Colors of the windows"},
    {"Label_3D_Color_Default", "Default"},
    {"CheckBox_3D_color_Date_OSC", "Oscilloscope colors"},
    {"CheckBox_3D_color_Date_OSC_Hint", "Use these colors on the oscilloscope"},
    {"Color_3D_LED_Petrol", "Remote control: petrol"},
    {"Color_3D_LED_Gas", "Remote control: gas"},
    {"Color_3D_LED_Level", "Remote control: low level of gas in the tank"},
    {"Color_3D_Port_Open", "The connection port is open"},
    {"Color_3D_Port_Close", "The connection port is closed"},
    {"Color_3D_Pressed_Button", "Halo button pressed"},
    {"Color_3D_Txt_Not_Default", "Type a text message: not default date"},
    {"Color_3D_Txt_Attention", "Type a text message: attention"},
    {"Color_3D_Txt_Information", "Type a text message: information"},
    {"Color_3D_Txt_Complete", "Type a text message: complete"},
    {"Color_3D_Txt_Recomm", "Type a text message: recommendation"},
    {"Color_3D_Txt_Error", "Type a text message: fail"},
    {"Color_3D_Diagram", "Diagram"},
    {"Color_3D_Diagram_ReCalc", "Recalculation of the diagram according to the map"},
    {"Color_3D_Diagram_Grid", "The grid diagram, oscilloscope"},
    {"Color_3D_Diagram_Marked", "The selected point on the diagram and its range of movement"},
    {"Color_3D_Diagram_Fixed", "The fixed point on the diagram"},
    {"Color_3D_Diagram_Gas", "Diagram point: \"Petrol-Gas\""},
    {"Color_3D_Diagram_Vacuum", "Diagram point: \"Petrol-Vacuum\""},
    {"Color_3D_Diagram_Idle", "Diagram point: \"Idle run\""},
    {"Color_3D_Diagram_Min_Pet", "Diagram point: \"The minimum gasoline injection\""},
    {"Color_3D_Diagram_Max_RPM", "Diagram point: \"RPM at which there is a \"sticking\" gas injectors\""},
    {"Color_3D_Map_Point_Gas", "MAP points of the gas"},
    {"Color_3D_Map_Point_Petrol", "MAP points of the petrol"},
    {"Color_3D_Map_Point_Line", "MAP pair of points"},
    {"Color_3D_TLS_Inj_Bar_Gas", "Progress bar of the duration of gas injectors"},
    {"Color_3D_TLS_Inj_Bar_Pet", "Progress bar of the duration of petrol injectors"},
    {"Color_3D_TLS_Inj_Bar_Preheat", "Progress bar of the preheating of gas injectors"},
    {"Color_3D_TLS_Inj_Ligh_Pet_Pet", "Highlighting the values of the petrol injectors on petrol"},
    {"Color_3D_TLS_Inj_Ligh_Pet_Gas", "Highlighting the values of the petrol injectors on gas"},
    {"Color_3D_TLS_Inj_Ligh_Gas", "Highlighting the values of the gas injectors"},
    {"Color_3D_OSC_Gas", "Oscilloscope: gas"},
    {"Color_3D_OSC_Petrol", "Oscilloscope: petrol"},
    {"Color_3D_OSC_RPM", "Oscilloscope: R.P.M."},
    {"Color_3D_OSC_Power", "Oscilloscope: Power"},
    {"Color_3D_OSC_Lambda", "Oscilloscope: Lambda"},
    {"Color_3D_OSC_TempVap", "Oscilloscope: vaporizer temperature"},
    {"Color_3D_OSC_TempGas", "Oscilloscope: temperature of the gas"},
    {"Color_3D_OSC_TempInside", "Oscilloscope: temperature inside the ECU"},
    {"Color_3D_OSC_PressVap", "Oscilloscope: vaporizer pressure"},
    {"Color_3D_OSC_PressColl", "Oscilloscope: gas pressure"},
    {"Color_3D_OSC_PressDiff", "Oscilloscope: differential pressure"},
    {"Color_3D_MapRPM_Gas", "Table of R.P.M.: Gas"},
    {"Color_3D_MapRPM_Pet", "Table of R.P.M.: Petrol"},
    {"Color_3D_MapRPM_Gas_Tail", "Table of R.P.M.: gas trace (\"tail\")"},
    {"Color_3D_MapRPM_Pet_Tail", "Table of R.P.M.: petrol trace (\"tail\")"},
    {"Color_3D_MapRPM_Cell_Corr", "Table of R.P.M.: indication of correction"},
    {"Color_3D_MapRPM_Select_Cell", "Table of R.P.M.: selected cell or group"},
    {"Color_Frame", "Frame color"},
    // Defaults
    {"Window_3D_Def", "Default"},
};

// Rewordings for Zendar; a shared key that is not listed keeps its shared text. Of the keys about
// the emergency start on gas, Sorvik rewords five and Zendar three, so Label_CFG_PG_GAS_Accident
// and PG_GAS_Accident_Curr_Hint are not changed here. The degree sign must reach the program as
// UTF-8, since QString::fromUtf8 reads these bytes: "°C" is the three bytes C2 B0 43 and becomes
// two characters. A file saved or compiled in another encoding would show a wrong character
// instead.
const English_Entry Zendar_Changed[] = {
    {"Label_GEN_Inject_Set", "Injection adjustment"},
    {"TabSheet_Configuration", "Configuration"},
    {"Label_CFG_GP_Pressure", "Differ. pressure (bar)"},
    {"Label_CFG_GP_TempVap", "Vaporizer temp. (°C)"},
    {"Label_CFG_ST_Set", "Assigned (hours)"},
    {"Label_CFG_ST_Mileage", "Mileage (km)"},
    {"Label_CFG_ST_Speed", "Speed (km/hour)"},
    {"PG_GAS_Accident_Hint", "Emergency start of the car with gas. Turn off the ignition, press and hold the button on the remote \"G\", turn on ignition but not start. After 3 seconds a signal buzzer release the button and turn the starter"},
    {"PG_GAS_Accident_Curr_Clr_Hint", "Emergency start of the car with gas reset counter"},
    {"PG_GAS_Accident_Count_Hint", "The maximum allowable number of emergency start of the car with gas. At zero there are no limitations."},
    {"GP_Pressure_Hint", "Switching Gas -> Petrol : if differential pressure (bar) is less"},
    {"Label_ACB_Script", "Order on injectors"},
    {"ACB_Prompt_Start", "For run autocalibration push button \"START\"."},
    {"Button_Setup_Font", "Font"},
    {"Button_Setup_Font_Hint", "Font settings"},
    {"Button_About_Diagram", "Installation diagram"},
    {"Dim_Degree_Short", "°C"},
};

// Zendar's additional keys, most of them messages of the automatic setup. Many steps have a set of
// keys with one stem: MSG_Tightness while the test runs, MSG_OK_Tightness when it succeeds and
// MSG_ERR_Tightness when it fails, with a further _Recom key for advice on some errors. Some texts
// quote a button, such as "START" in MSG_Start or "Continue" and "Cancel" in
// MSG_ERR_RPM_Scaler_Recom, so a new caption needs the same change here. MSG_OLD_Version is also
// in Extra, but this table goes in first and its entry decides for Zendar.
const English_Entry Zendar_Own[] = {
    {"MSG_Zendar_Default_Map", "Replace the calibration map with the default map and send it to the controller?"},
    {"MSG_Zendar_Check_Start", "The installation check ends by writing the factory configuration and the default map over the configuration and the map the controller holds. Start the check?"},
    {"Button_Gas_Fors_Hint", "gas injector (On/Off)"},
    {"Label_ACB_Lambda", "Normal"},
    {"Error_ComPort_Block", "Port is blocked. Recover for communication with ECU pull adapter from the PC, wait few seconds and re-connect the adapter. If the adapter comes back under another port name, choose that port in Settings with \"Setup port\"."},
    {"Error_ComPort_UnBlock", "Port is enabled. Connect the adapter to the PC and wait for a connection to the ECU."},
    {"Errors", "Errors"},
    {"Password", "Password"},
    {"Ignore", "Ignore"},
    {"Virtual_RPM", "Virtual R.P.M."},
    {"Idle_Run", "Idle run"},
    {"Power_Factor", "Power factor"},
    {"Form_ERR", "Errors"},
    {"MSG_OLD_Version", "This block can be set only by the program"},
    {"MSG_Start", "For start of automatic setting of the car set idle R.P.M. and click \"START\"."},
    {"MSG_Rep_Start", "Repeat adjustment."},
    {"MSG_Default", "Factory settings are being installed"},
    {"MSG_Petrol_Inject", "Petrol nozzles connection test is in progress."},
    {"MSG_Temp_Sensor", "Test of temperature sensors is in progress."},
    {"MSG_Press_Sensor", "Test of pressure sensors is in progress."},
    {"MSG_Press_Vap", "Test of reducer pressure is in progress, within limits"},
    {"MSG_Press_Coll", "Test of manifold pressure is in progress, within limits"},
    {"MSG_Press_Diff", "Test of differential pressure is in progress within limits"},
    {"MSG_Tightness", "Leakage test is in progress."},
    {"MSG_Injection", "Determination of petrol injection type is in progress."},
    {"MSG_Injection_Set", "Choose type of petrol injection manually."},
    {"MSG_Temp_Vap", "Reducer is heating till temperature"},
    {"MSG_RPM_Scaler", "Sensitivity threshold and prescaler of pulses of engine RPM  determination is in progress."},
    {"MSG_RPM_Scaler_Only", "Definition: prescaler of pulses of engine RPM is in progress."},
    {"MSG_AutoCalibr", "Autocalibration is in progress."},
    {"MSG_Engine_OFF", "Engine off."},
    {"MSG_Failed", "Auto setup interrupted."},
    {"MSG_Stopped", "Auto setup is stopped."},
    {"MSG_Completion", "Automatic car setup successfully completed."},
    {"MSG_Suspended", "Auto setting is suspended."},
    {"MSG_Continue", "Auto setting step is skipped. Auto setting to continue."},
    {"MSG_Engine_PressColl_OFF", "No vacuum and wrong setting parameters pulse RPM or the engine is off."},
    {"MSG_ERR_Default", "Configuration data is not transferred."},
    {"MSG_ERR_Petrol_Inject", "No impulses from the petrol nozzle"},
    {"MSG_ERR_TempVap", "Sensor of reducer temperature is defective."},
    {"MSG_ERR_TempGas", "Sensor of gas temperature is defective."},
    {"MSG_ERR_PressVap", "Sensor of reducer pressure is defective."},
    {"MSG_ERR_PressCol", "Sensor of manifold pressure is defective."},
    {"MSG_ERR_Press_Vap", "Pressure in reducer is not within the prescribed limits."},
    {"MSG_ERR_Press_Vap_Recom", "Verify pressure sensor and proper connection."},
    {"MSG_ERR_Press_Coll", "Pressure in manifold is not within the prescribed limits."},
    {"MSG_ERR_Press_Coll_Recom", "Verify pressure sensor and proper connection."},
    {"MSG_ERR_Press_Diff", "Differential pressure is not within the prescribed limits"},
    {"MSG_ERR_Press_Diff_Recom", "Verify pressure in reducer and manifold."},
    {"MSG_ERR_Tightness", "Leakage system is damaged."},
    {"MSG_ERR_RPM_Scaler", "Sensitivity threshold variant or divider is not found. Check connection and set idle run."},
    {"MSG_ERR_RPM_Scaler_Only", "Variant of divider is not found. Check connection and set idle run."},
    {"MSG_ERR_RPM_Scaler_Recom", "Complete settings manually, to continue Auto settings click \"Continue\", to stop - \"Cancel\"."},
    {"MSG_ERR_AutoCalibr", "Autocalibration is stopped."},
    {"MSG_ERR_Connect", "No connection with device."},
    {"MSG_OK_Default", "Factory settings have been set."},
    {"MSG_OK_Petrol_Inject", "All petrol nozzles are connected."},
    {"MSG_OK_Temp_Sensor", "Temperature sensors are functioning normally."},
    {"MSG_OK_Press_Sensor", "Pressure sensors are functioning normally."},
    {"MSG_OK_Press_Vap", "Pressure in the reducer is in allowable limits."},
    {"MSG_OK_Press_Coll", "Pressure in the manifold is in allowable limits."},
    {"MSG_OK_Press_Diff", "Differential pressure is in allowable limits."},
    {"MSG_OK_Tightness", "System leakage is providing."},
    {"MSG_OK_Injection", "Type of petrol injection is defined"},
    {"MSG_OK_Temp_Vap", "Required temperature of reducer has been reached"},
    {"MSG_OK_RPM_Scaler", "Sensitivity threshold  and  divider of pulses of engine RPM are defined"},
    {"MSG_OK_RPM_Scaler_Only", "Engine RPM pulses divider are defined"},
    {"MSG_OK_AutoCalibr", "Autocalibration is successfully completed."},
    {"Diagram_Hint", "Minimal control of the transitive characteristic. \"Double-click\" to open the advanced settings"},
    {"Image_Diagram_Hint", "Transitive characteristic"},
    {"D_Offset_Angl_Hint", "Switch ON - offset control,  switch OFF - offset angl control"},
    {"D_Offset_Hint", "Offset control or offset angl control"},
    {"D_Angl_Hint", "Angl control"},
    {"Config_Hint", "Minimal configuration.  \"Double-click\" to open the advanced settings"},
    {"ACB_Script_Mode_Hint", "Autocalibration script "},
    {"Btn_Start_Hint", "Start of automatic process of settings of the car"},
    {"Btn_About_Hint", "About us and technical support"},
    {"Btn_Scheme_Hint", "The Scheme of installation"},
    {"Btn_Setting_Hint", "Settings of the program"},
    {"Btn_Loader_Hint", "The Loader"},
    {"Btn_Injection_Hint", "Diagnostics of injection"},
    {"Btn_OSC_Hint", "The Oscilloscope"},
    {"Btn_Errors_Hint", "The ECU errors"},
    {"Btn_Password_Hint", "Program to set a password only works in display mode. Access to change the settings in the device is closed."},
    {"Btn_Pult_Petrol_Hint", "To switch in a mode \"PETROL\""},
    {"Btn_Pult_Gas_Hint", "To switch in a mode \"AUTOMAT\""},
    {"Btn_CLB_Default_Hint", "To set default parameters to the transitive characteristic"},
    {"Label_GEN_Inject_Set", "Injection adjustment\" | \"Manual injectors adjustment"},
    {"TabSheet_Configuration", "Configuration\" | \"Config"},
    {"Label_CFG_GP_Pressure", "Differ. pressure (bar)\" | \"If differential pressure (bar)"},
    {"Label_CFG_GP_TempVap", "Vaporizer temp. (°C)\" | \"If vaporizer temperature (°C)"},
    {"MSG_Zendar_Detect_Writes_Configuration", "The injection-type detection first writes the whole configuration shown in the configuration window (switch-over temperature, pressure and RPM, pre-heating and every other setting) over the controller's, then the detected injection type. Start the detection?"},
};

// A key spelt one way by the control or message that uses it and another way by
// the table: both spellings answer.
const English_Alias Aliases[] = {
    {"Image_CLB_Petrol_Gas_Factor", "Image_CLB_Petrol_GasFactor"},
    {"Error_Not_Show_Message", "MSG_Not_Show_Message"},
    {"PG_Preheating_MP_Hint", "PG_Preheating_TX_Hint"},
    {"No_port", "No_Port"},
};

// Last of the tables that make up the main texts, added for all programs, so an entry here answers
// where the earlier tables left the key open. The two entries marked Not_In_Zendar show the use of
// the flag: for Zendar, 2 & 2 is not zero and the entry is skipped; for Sorvik, 2 & 1 is 0 and it
// stays; for another program Left_Out returns false without looking at the flag. The Default_Part_
// texts are phrases in lower case without a full stop, fit to stand after the colon of
// Default_Question, and a new part should keep that form.
const English_Entry Extra[] = {
    {"Button_OSC_Test_Drive_Hint", "Test drive: acceleration time between two speeds"},
    {"Delay_Compens_Rem", "Delay compensation (ms)"},
    {"Priority_Rem", "Priority of the program"},
    {"Enrichment_Petrol_ON", "Petrol enrichment (True - ON, False - OFF)"},
    {"Dim_Volt_Long", "volt"},
    // The questions before a destructive action, and the refusal of an equalise that would fold the map.
    {"Default_Question", "Replace with the factory defaults:"},
    {"Default_Part_Configuration", "the configuration"},
    {"Default_Part_Map", "the calibration map"},
    {"Default_Part_RPM_Grid", "the RPM-dependence grid"},
    {"Default_Part_Factors", "the injector adjustment factors"},
    {"Default_Part_RPM_Map", "the RPM correction map"},
    {"Default_Sent_At_Once", "They are sent to the controller at once."},
    {"Close_Program_Question", "Close the program?"},
    // Texts of keys that the shared engines hand to every program, for the programs whose own tables lack them.
    {"ACB_Prompt_Test_Stoped", "Adjustment stopped.", Not_In_Zendar},
    {"ACB_Prompt_Test_Failed", "Adjustment failed.", Not_In_Zendar},
    {"Error_CFG_data_bad", "configuration data in this file are wrong"},
    {"Error_CFG_file_not_select", "Configuration file not selected"},
    {"MSG_OLD_Version", "This block can be set only by the program"},
    {"MSG_PSW_Default_Question", "Clear the controller's password and replace its configuration with the factory settings?"},
    // What keeps an identified controller's current data from coming.
    {"Link_Fault_No_Reply", "no reply"},
    {"Link_Fault_Bad_Sum", "bad sums"},
    {"Link_Fault_Late_Reply", "replies too late"},
    {"Controller_Updated", "Firmware updated"},
    {"Password_Check_Now_On", "Password checking is now on: every controller connected is checked for its password. Change it in Settings (\"Check the controller password\")."},
    {"CFG_3D_Not_Served", "The settings of this controller are not read or written here: Transmit and the steps send nothing to it."},
    {"Equalise_Refused", "Equalise not applied: it would put the map's petrol times out of order (each point must lie after the one before). The map and the controller are unchanged; move the points by hand."},
};

// clang-format on

} // namespace

// Read by Replace, whose insert overwrites, so these texts win over the main and hint tables. For
// Button_Setup_Font, whatever those tables said becomes "Font"; the own and extra tables and the
// window tables then find the key present and leave it alone. Replace does not need the key to
// exist, so a key new to Sorvik would simply be added. It does not ask Left_Out either: a key that
// the main table marks Not_In_Sorvik comes back for Sorvik once it is listed here.
std::span<const English_Entry> Sorvik_Changed_Texts()
{
    // The span is a pointer and a length into an array with static storage, so it stays valid for
    // the whole run after the return. The length is taken from the array itself, so a new entry
    // reaches the callers without a count to keep in step. The array must keep at least one entry,
    // since standard C++ has no arrays of size zero.
    return Sorvik_Changed;
}

// These texts become part of the main texts, which has an effect beyond the lookup itself:
// Add_Chain skips a key that the main texts hold. General keys such as "Save", "Password" or
// "Table" therefore hide an entry of the same name in the window tables. Before adding a short,
// general key, check whether a window table words it differently on purpose. Add_First also asks
// Left_Out, but the entries here carry no flag, so their Flags are 0 and none is left out.
std::span<const English_Entry> Sorvik_Own_Texts()
{
    return Sorvik_Own;
}

// Has the signature of English_Table, a pointer to a function without parameters, and must keep it
// to be usable in a window chain. The chain holds functions, not spans, and the catalogue calls
// them while it is being built. The place in a chain matters: where two window tables hold the
// same key, the later one overwrites the earlier one, so moving a table can change texts although
// no entry was edited.
std::span<const English_Entry> Sorvik_3D_Window_Texts()
{
    return Sorvik_3D_Windows;
}

// The catalogue stores these keys in upper case and asks them after the exact match has failed. A
// lookup of "dtb_model" becomes "DTB_MODEL" and gives "Model", as long as no other table holds the
// key as it was asked. Two keys that differ just in letter case would therefore collide here, and
// the first would stay. A key that Loader_English_Table already supplied keeps the loader's text.
// The array is static because the returned span points into it; as an ordinary local it would be
// gone after the return.
std::span<const English_Entry> Sorvik_Client_Database_Texts()
{
    // clang-format off
    static const English_Entry Texts[] = {
        {"DTB_Form", "Clients database"},
        {"DTB_Numer", "Number"},
        {"DTB_Model", "Model"},
        {"DTB_Engine", "Engine"},
        {"DTB_Jet", "Jets"},
        {"DTB_Save", "Save"},
        {"DTB_Mounting", "Mounting"},
        {"DTB_Name", "Name"},
        {"DTB_Phone", "Phone"},
        {"DTB_Address", "Address"},
        {"DTB_eMail", "e-Mail"},
        {"DTB_Comments", "Comments"},
        {"DTB_Details", "Details"},
    };
    // clang-format on
    return Texts;
}

// Applied in the Zendar branch of the catalogue, in the same way as the Sorvik rewordings in
// theirs. The two sets are independent even where they agree: Button_Setup_Font,
// Button_Setup_Font_Hint and Dim_Degree_Short have the same text in both, and a new wording for
// both programs has to be entered twice. A key found both here and in Zendar_Own answers with the
// text from here, since Add_First does not touch a key that is present.
std::span<const English_Entry> Zendar_Changed_Texts()
{
    return Zendar_Changed;
}

// The other programs do not read this table. A key that stands nowhere else, such as
// MSG_Zendar_Default_Map, gives them an empty text and no error, so code that runs in more than
// one program needs its keys in a table they all read, such as Extra. Some keys are in the own
// tables of both programs with different texts: Error_ComPort_Block tells the Zendar user also to
// choose another port name in Settings, which the Sorvik text does not mention.
std::span<const English_Entry> Zendar_Own_Texts()
{
    return Zendar_Own;
}

// Read for whichever program the catalogue is built for, after its own tables and before the first
// run of Add_Aliases. A text from here can thus serve as the source of an alias, and it keeps the
// window tables from answering the same key. Keys are compared letter by letter:
// ACB_Prompt_Test_Stoped must be spelt in the lookup exactly as it stands in the table. A key
// changed on one side still compiles and gives an empty text at run time.
std::span<const English_Entry> English_Extra_Table()
{
    return Extra;
}

// Add_Aliases reads this table twice, first over the main texts and then again after the window
// tables, because the key behind an alias may be known to a window table alone. A lookup of
// "No_port" gives the text of "No_Port" although the match is case-sensitive, since the text is
// stored under both names. An alias that has a text of its own keeps it, and one whose key is
// unknown adds nothing. No key in the table is itself an alias, so the order of the entries does
// not matter; an alias of an alias would have to come after the one it builds on.
std::span<const English_Alias> English_Alias_Table()
{
    // In an entry the alias comes first and the key that holds the text second. With the two
    // swapped the code would still compile, but the lookup of the alias would find nothing unless
    // it had a text of its own.
    return Aliases;
}
