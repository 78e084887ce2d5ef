// English texts of the windows that stand behind the main tables, one table a
// window, and the display names of the colour items.  Texts are UTF-8.
#include "program/english_texts.h"

namespace
{

// clang-format off
const English_Entry DTB_Table[] = {
    {"DTB_Form", "Clients database"},
    {"DTB_Comments", "Comments"},
    {"DTB_Numer", "Number"},
    {"DTB_Model", "Model"},
    {"DTB_Engine", "Engine"},
    {"DTB_Jet", "Jets"},
    {"DTB_Save", "Save"},
    {"DTB_Mounting", "Mounting"},
    {"DTB_Name", "Name"},
    {"DTB_Phone", "Phone"},
    {"DTB_Address", "Address"},
    {"DTB_eMail", "eMail"},
    {"DTB_Load", "Load"},
    {"DTB_Empty", "No client yet: the folder %1 holds no car file. A car's configuration saved with Save lists its client here."},
};

// The first string of an entry is its key and the second the English text shown for it.
// Button_Drive_Set and Button_Drive_Set_Hint describe one button: the short caption and the longer
// explanation of when to press it. Units such as sec and Km/h are written into the texts, so a
// value shown in another unit would need its label changed as well.
const English_Entry Drive_Table[] = {
    {"Form_Drive", "Test drive"},
    {"Label_Drive_Time", "Dispersal time (sec)"},
    {"Label_Drive_Speed", "Speed (Km/h)"},
    {"Label_Drive_RPM", "R.P.M."},
    {"Label_Drive_From", "From"},
    {"Label_Drive_To", "To"},
    {"Button_Drive_Set", "Set"},
    {"Button_Drive_Set_Hint", "For the coordination of R.P.M and speed press this button at achievement specified above speeds"},
};

// Four messages come in two forms: PreStart, Bad, Good and Stopped each have a second key ending
// in _S. The _S text leaves out the threshold of sensitivity: Good reports a threshold and a
// prescaler, Good_S a prescaler alone. Reword both forms together, and keep the threshold out of
// the _S one. The Scaler, Sensitiv and Check messages have a single form. Both PreStart texts
// quote the caption "Start", so they have to follow that button if it is renamed.
const English_Entry RPM_Scaler_Table[] = {
    {"Form_RPM_Scaler", "Threshold of sensitivity and prescaler"},
    {"Label_RPM_RPM", "R.P.M."},
    {"Label_RPM_Scaler", "Prescaler"},
    {"Label_RPM_Sensitiv", "Threshold of sensetivity (V)"},
    {"Label_RPM_Comment_Set_PreStart", "For start automatic definition of a threshold of sensitivity and a prescaler of R.P.M. press button \"Start\"."},
    {"Label_RPM_Comment_Set_PreStart_S", "For start automatic definition of R.P.M. press button \"Start\"."},
    {"Label_RPM_Comment_Set_Scaler", "Setting prescaler of R.P.M."},
    {"Label_RPM_Comment_Set_Sensitiv", "Setting threshold of sensetivity of R.P.M."},
    {"Label_RPM_Comment_Set_Check", "The checking R.P.M. of idling."},
    {"Label_RPM_Comment_Set_Bad", "The correct variant of a threshold of sensitivity and prescaler is not found. Execute installations manually."},
    {"Label_RPM_Comment_Set_Bad_S", "The correct variant of prescaler is not found. Execute installations manually."},
    {"Label_RPM_Comment_Set_Good", "Installation of a threshold of sensitivity and prescaler is successfully completed."},
    {"Label_RPM_Comment_Set_Good_S", "Installation of prescaler is successfully completed."},
    {"Label_RPM_Comment_Set_Stopped", "Installation of a threshold of sensitivity and prescaler is interrupted. Factory parameters are restored."},
    {"Label_RPM_Comment_Set_Stopped_S", "Installation of prescaler is interrupted. Factory parameters are restored."},
};

// Some texts are parts of a longer sentence. Label_Loader_Prompt ends in "only from version", and
// Loader_Error_Version_From and Loader_Error_Version_To each break off where a version belongs, so
// rewording one must leave the joined sentence readable. Label_Loader_msg_Help_6 quotes the
// caption of Button_Loader_Load, and the two have to change together. The warning to leave the
// program open and the adapter connected stands in three entries: Label_Loader_Prompt_off,
// Label_Loader_msg_UpDate_2 and Label_Loader_msg_Help_7. The Help texts run from 1 to 8 as
// successive instructions, so their numbering carries the order.
const English_Entry Loader_Table[] = {
    {"Form_Loader", "Loader"},
    {"Label_Connect_Loader", "Connect with loader"},
    {"Panel_Connect_Loader", "Connection, version"},
    {"Panel_Desconnect_Loader", "No connection"},
    {"GroupBox_Loader", "Loaded file information"},
    {"Label_Loader_File_Name", "Name"},
    {"Label_Loader_File_Data", "Date"},
    {"Label_Loader_File_Ver", "Version"},
    {"Label_Loader_Prompt", "The present ECU cannot change the program. Available only from version"},
    {"Label_Loader_Check_Version", "auto cheking version"},
    {"Loader_Save_CFG", "Configuration data is saved to a file"},
    {"Loader_File_Error", "Error in file"},
    {"Compatible_File_Error", "Not compatible system and HEX file"},
    {"Loader_Error_Version_From", "It is possible to download the program into ECU to beginning with versions"},
    {"Loader_Error_Version_To", "and up to"},
    {"Button_Loader_Browse", "Browse"},
    {"Button_Loader_Load", "Download firmware to the device"},
    {"Button_Loader_Exit", "Exit"},
    {"Label_Loader_Prompt_off", "Turn the ignition off and wait desconnect of the program. PROGRAM DOES NOT CLOSED ! NOT DISCONNECT ADAPTER !"},
    {"Label_Loader_Prompt_on", "Switch on the ignition and after the connection select the file"},
    {"Label_Loader_File_List", "Available files"},
    {"GroupBox_Loader_Filter", "File filter"},
    {"Label_Loader_Filter_Device", "Device"},
    {"Label_Loader_Filter_Cylinder", "Cylinders quantity"},
    {"Label_Loader_msg_Filtering", "Filtering software updates"},
    {"Label_Loader_msg_No_Files", "Available files for the selected device is not detected."},
    {"Label_Loader_msg_NotCompVer", "This firmware is ONLY for the version without the comparator"},
    {"Label_Loader_msg_UpDate_1", "The process of updating the software on your device."},
    {"Label_Loader_msg_UpDate_2", "PROGRAM DOES NOT CLOSE ! NOT DISCONNECT ADAPTER !"},
    {"Label_Loader_msg_Select", "Choose from the available file to download"},
    {"Label_Loader_msg_Completion", "Software update process has been completed successfully"},
    {"Label_Loader_msg_Help_1", "Make sure the adapter is connected and working properly."},
    {"Label_Loader_msg_Help_2", "Make sure that all the necessary drivers for the adapter installed."},
    {"Label_Loader_msg_Help_3", "Turn off the ignition (power from the controller must be removed)."},
    {"Label_Loader_msg_Help_4", "If the plus wire of the ignition is connected to the \"+\" of the petrol injectors, switch the ignition on and start the engine."},
    {"Label_Loader_msg_Help_5", "Select the desired file from the list of available files using a file filter (the device and the number of cylinders)."},
    {"Label_Loader_msg_Help_6", "Start the update with the button \"Download firmware to the device.\""},
    {"Label_Loader_msg_Help_7", "During the upgrade PROGRAM IS NOT CLOSED! NOT DISCONNECT ADAPTER! DO NOT USE OTHER PROGRAMS!"},
    {"Label_Loader_msg_Help_8", "More detailed information is presented as a video file on our FTP server."},
};

// The prefix of a key tells an action from its outcome: Button_PSW_Clr is the caption "Delete",
// while Label_PSW_Clr is the message "Password canceled". Button_PSW_Set and Label_PSW_Set differ
// in the same way, as do Button_PSW_Default and Label_PSW_Def. The two PSW_Refused texts explain
// why a typed character is turned down: one is for the slash, which separates the fields, the
// other for a character the controller cannot keep. If the separator changes, the slash text must
// change too.
const English_Entry PSW_Table[] = {
    {"Form_PSW", "Setting password and control"},
    {"Label_PSW_Prompt", "Remaining free symbols"},
    {"Label_PSW_Input", "Enter password"},
    {"Label_PSW_pass2", "Repeat password"},
    {"Label_PSW_Date", "Setting date"},
    {"Label_PSW_Name", "By setting"},
    {"Label_PSW_Phone", "Phone"},
    {"Label_PSW_Comm", "Comments"},
    {"Button_PSW_Clr", "Delete"},
    {"Button_PSW_Set", "Establish"},
    {"Label_PSW_Incorrect", "Invalid password, try once more"},
    {"Label_PSW_Recom1", "(without the right password the configuration of the device stays locked)"},
    {"Label_PSW_Recom2", "to gain access to configuration management"},
    {"Label_PSW_Save", "Remember the password in your computer"},
    {"Button_PSW_Check", "Check"},
    {"Button_PSW_Default", "Reset your password and set to factory settings"},
    {"Label_PSW_Warning", "The password is not installed or removed"},
    {"Button_PSW_Setting", "Setting"},
    {"Button_PSW_Cancel", "Cancel"},
    {"Label_PSW_Ok", "Correct password"},
    {"Label_PSW_Set", "Password establish"},
    {"Label_PSW_Clr", "Password canceled"},
    {"Label_PSW_Def", "Password canceled and set to factory settings"},
    {"PSW_Refused_Slash", "\"/\" separates the fields and cannot be typed here"},
    {"PSW_Refused_Character", "This character cannot be kept in the controller"},
};

// The three mode names, Translation, Emulation and Correction, appear as captions of their own and
// again inside the long hint that closes the table, so renaming a mode means editing both places.
// That hint also states a limit of 3 correction zones in plain words, which has to agree with the
// number of zones the window offers. Lambda_Settings_On and Lambda_Settings_Off hold the opposite
// captions for showing and hiding the settings.
const English_Entry Lambda_Table[] = {
    {"Form_Lambda", "Lambda sensor corrector"},
    {"Button_CFG_Lambda_Corrector", "Corrector. Mode"},
    {"Button_CFG_Lambda_Translation", "Translation"},
    {"Button_CFG_Lambda_Emulation", "Emulation"},
    {"Button_CFG_Lambda_Correction", "Correction"},
    {"Button_CFG_Lambda_Waiting", "(not transmitted)"},
    {"Label_Lambda_Input", "Input signal"},
    {"Label_Lambda_Output", "Output signal"},
    {"Label_Lambda_Period", "Period"},
    {"Lambda_Settings_On", "Show corrector settings"},
    {"Lambda_Settings_Off", "Hide corrector settings"},
    {"GroupBox_Lambda_Mode", "Corrector work mode"},
    {"GroupBox_Lambda_Work", "Work on"},
    {"Label_Lambda_Gas", "Gas"},
    {"Label_Lambda_Petrol", "Petrol"},
    {"GroupBox_Lambda_Set_Emulation", "Settings emulation mode"},
    {"Label_Lambda_Set_Emul_DutyCycle", "Duty Cycle"},
    {"GroupBox_Lambda_Set_Correction", "Settings correction mode"},
    {"Label_Lambda_Set_Corr_Range", "Range"},
    {"Label_Lambda_Set_Corr_Factor", "Factors"},
    {"Label_Lambda_Set_Corr_Same", "Same factors"},
    {"Label_Lambda_Set_Corr_Rich", "make to rich"},
    {"Label_Lambda_Set_Corr_Poor", "make to lean"},
    {"Label_Lambda_Set_Corr_Without", "without correction"},
    {"Liambda_Corr_Hint", "Setting modes corrector lambda sensor (Translation, Emulation, Correction with a choice of up to 3 zones with different parameters)"},
};

// Most event names at the top are complete texts, while keys ending in _Rem hold remarks on an
// event's condition. PressDiff_Low, PressDiff_High, TempVap_Low and TempGas_Low each have a _Rem
// of their own that stops at "less than" or "large than", with the limit left to follow it.
// Label_Sound_Lambda_Rem serves both the rich and the lean event. The words "Error : " are part of
// the six ERR texts. Button_Browse and Button_Default carry no window name in their keys, yet this
// is the table that defines them here.
const English_Entry Sound_Table[] = {
    {"Label_Sound_Welcome", "Welcome"},
    {"Label_Sound_Map_Points_Gas_New", "New MAP point \"Petrol/Gas\""},
    {"Label_Sound_Map_Points_Pet_New", "New MAP point \"Petrol/Petrol\""},
    {"Label_Sound_Map_Points_Gas_Corr", "Correction MAP point \"Petrol/Gas\""},
    {"Label_Sound_Map_Points_Pet_Corr", "Correction MAP point \"Petrol/Petrol\""},
    {"Label_Sound_Map_DIC", "DIC is made auto-correction"},
    {"Label_Sound_NotSave_CFG", "To save configuration set idle run"},
    {"Label_Sound_Save_CFG", "Data is stored"},
    {"Label_Sound_PressDiff_Low", "Low differential pressure"},
    {"Label_Sound_PressDiff_High", "High differential pressure"},
    {"Label_Sound_TempVap_Low", "Low temperature of vaporizer"},
    {"Label_Sound_TempGas_Low", "Low gas temperature"},
    {"Label_Sound_Mazda_Mode", "Go to the double injection (MAZDA effect)"},
    {"Label_Sound_Short_Pulse", "Short pulses of petrol (extra injection)"},
    {"Label_Sound_Lambda_Rich", "The values of the lambda sensor, a rich mixture"},
    {"Label_Sound_Lambda_Lean", "The values of the lambda sensor, a lean mixture"},
    {"Label_Sound_ERR_Leakage_Gas", "Error : Leakage gas"},
    {"Label_Sound_ERR_Link_Inject", "Error : Always open gas injectors (\"sticking\")"},
    {"Label_Sound_ERR_TempVap", "Error : Faulty temperature sensor of vaporizer"},
    {"Label_Sound_ERR_TempGas", "Error : Faulty gas temperature sensor"},
    {"Label_Sound_ERR_Press_Vap", "Error : Faulty pressure sensor of vaporizer"},
    {"Label_Sound_ERR_Press_Col", "Error : Faulty pressure sensor of manifold"},
    {"Label_Sound_Blow_Off_Gas", "Blow off the gas in the Cut-Off at high diff. pressures"},
    {"Label_Sound_PressDiff_Low_Rem", "If the differential pressure is less than"},
    {"Label_Sound_PressDiff_High_Rem", "If the differential pressure is large than"},
    {"Label_Sound_TempVap_Low_Rem", "If the temperature of vaporizer is less than"},
    {"Label_Sound_TempGas_Low_Rem", "If the gas temperature is less than"},
    {"Label_Sound_Lambda_Rem", "Time of stable values of the lambda sensor, the rich/lean gas mixture"},
    {"Form_Sound", "Sound setting"},
    {"Label_Sound_Sound", "Sound"},
    {"Label_Sound_Events", "Events"},
    {"Label_Sound_ON", "Sound on"},
    {"Button_Sound_Play", "Play"},
    {"Button_Sound_Stop", "Stop"},
    {"Button_Browse", "Browse"},
    {"Button_Default", "Default"},
    {"Button_INI_Sound", "Sound"},
    {"Label_NoSound", "no sound"},
};

// The keys spell FONT in capitals, unlike the name of the table, and have to be matched in that
// spelling wherever they are used.
const English_Entry Font_Table[] = {
    {"Form_FONT", "Font, Size, Style, Color"},
    {"Label_FONT_Text_Size", "Graphic text size"},
    {"Label_FONT_Data_Size", "Graphic data size"},
    {"Label_FONT_ICO_OffSet", "Frame indication display"},
    {"Label_FONT_Tools_Bar", "Graphic text size of the control panel"},
    {"Button_FONT_Setting", "Font setting"},
};

// The words before the colon sort the items into groups, such as General, Fuel, Port and Diagram.
// Each key ending in _BG has a partner ending in _TXT for the text colour, so add or remove them
// as a pair. The connection percentages cannot be worked out from the level number: levels 1 to 4
// go 90, 80, 70, 60, but level 5 is 30. Texts are not unique either: Color_Temperature and
// Color_TempVap read the same, so identify an item by its key, not by its display name.
const English_Entry Color_Table[] = {
    {"Color_RPM", "General: R.P.M."},
    {"Color_Voltage", "General: voltage"},
    {"Color_Power", "General: power"},
    {"Color_Lambda", "General: lambda"},
    {"Color_Pressure", "General: pressure"},
    {"Color_PressVap", "General: reducer pressure"},
    {"Color_PressColl", "General: manifuld"},
    {"Color_PressDiff", "General: differential pressure"},
    {"Color_Temperature", "General: reducer temperature"},
    {"Color_TempVap", "General: reducer temperature"},
    {"Color_TempGas", "General: gas temperature"},
    {"Color_TempInside", "General: inside temperature"},
    {"Color_Gas_Background", "Background: Gas"},
    {"Color_Gas_Text", "Text: Gas"},
    {"Color_Pet_Background", "Background: Petrol"},
    {"Color_Pet_Text", "Text: Petrol"},
    {"Color_Auto_Background", "Background: Automat"},
    {"Color_Auto_Text", "Text: Automat"},
    {"Color_Press_Background", "Background: Pressure"},
    {"Color_Press_Text", "Text: Pressure"},
    {"Color_Pet_Pet", "Fuel: \"Petrol/Petrol\" indication"},
    {"Color_Pet_Gas", "Fuel: \"Petrol/Gas\" indication"},
    {"Color_Gas_Gas", "Fuel: \"Gas\" indication"},
    {"Color_Pet_ProgressBar", "Fuel: \"Petrol\" progress bar"},
    {"Color_Gas_ProgressBar", "Fuel: \"Gas\" progress bar"},
    {"Color_Gas_PreHeating", "Fuel: preheating mode"},
    {"Color_Jet_Good", "Jets : good"},
    {"Color_Jet_Medium", "Jets : medium"},
    {"Color_Jet_Bad", "Jets : bad"},
    {"Color_Jet_Indicator", "Jets : indicator"},
    {"Color_Port_Transmit", "Port: indicator - transmit data"},
    {"Color_Port_Receive", "Port: indicator - receive data"},
    {"Color_Port_Open_BG", "Port: condition - open (Background)"},
    {"Color_Port_Open_TXT", "Port: condition - open (Text)"},
    {"Color_Port_Close_BG", "Port: condition - close (Background)"},
    {"Color_Port_Close_TXT", "Port: condition - close (Text)"},
    {"Color_Connect_BG", "Connection: stability level - connect (Background)"},
    {"Color_Connect_TXT", "Connection: stability level - connect (Text)"},
    {"Color_Connect_Level1_BG", "Connection: stability level - 90% (Background)"},
    {"Color_Connect_Level1_TXT", "Connection: stability level - 90% (Text)"},
    {"Color_Connect_Level2_BG", "Connection: stability level - 80% (Background)"},
    {"Color_Connect_Level2_TXT", "Connection: stability level - 80% (Text)"},
    {"Color_Connect_Level3_BG", "Connection: stability level - 70% (Background)"},
    {"Color_Connect_Level3_TXT", "Connection: stability level - 70% (Text)"},
    {"Color_Connect_Level4_BG", "Connection: stability level - 60% (Background)"},
    {"Color_Connect_Level4_TXT", "Connection: stability level - 60% (Text)"},
    {"Color_Connect_Level5_BG", "Connection: stability level - 30% (Background)"},
    {"Color_Connect_Level5_TXT", "Connection: stability level - 30% (Text)"},
    {"Color_DisConnect_BG", "Connection: stability level - disconnect (Background)"},
    {"Color_DisConnect_TXT", "Connection: stability level - disconnect (Text)"},
    {"Color_Gas_Buttons", "All gas buttons"},
    {"Color_StepByStep_Button", "Step by step button"},
    {"Color_MSG_NotDefault_CFG", "Message: non-factory config (Background)"},
    {"Color_MSG_WithoutDef_CFG", "Message: without factory config (Background)"},
    {"Color_MSG_Selected_CFG", "Message: selected config (Background)"},
    {"Color_MSG_Error_BG", "Message: error (Background)"},
    {"Color_MSG_Error_TXT", "Message: error (Text)"},
    {"Color_MSG_Complete_BG", "Message: complete (Background)"},
    {"Color_MSG_Complete_TXT", "Message: complete (Text)"},
    {"Color_MSG_Info_BG", "Message: information (Background)"},
    {"Color_MSG_Info_TXT", "Message: information (Text)"},
    {"Color_MSG_Transmit_BG", "Message: transmit data (Background)"},
    {"Color_MSG_Transmit_TXT", "Message: transmit data (Text)"},
    {"Color_MSG_Service_BG", "Message: service time (Background)"},
    {"Color_MSG_Service_TXT", "Message: service time (Text)"},
    {"Color_CLB_Background", "Diagram: background"},
    {"Color_CLB_Diagram_Line", "Diagram: general line"},
    {"Color_CLB_Diagram_Point", "Diagram: general point"},
    {"Color_CLB_Diagram_OutL", "Diagram: general points - outline"},
    {"Color_CLB_Diagram_Mark", "Diagram: general point - marked"},
    {"Color_CLB_Diagram_Fix", "Diagram: general point - fixed"},
    {"Color_CLB_Diagram_Idle", "Diagram: idle pints"},
    {"Color_CLB_Diagram_Gas", "Diagram: current - gas"},
    {"Color_CLB_Diagram_Press", "Diagram: current - pressure"},
    {"Color_CLB_Diagram_OutC", "Diagram: current - point outline"},
    {"Color_CLB_Diagram_Calc", "Diagram: recalc"},
    {"Color_CLB_Diagram_Grid", "Diagram: grid"},
    {"Color_CLB_Alternative", "Diagram: alternative"},
    {"Color_CLB_Diagram_LineA", "Diagram: alternative general lime"},
    {"Color_CLB_Diagram_PointA", "Diagram: alternative general point"},
    {"Color_CLB_Diagram_CalcA", "Diagram: alternative recalc"},
    {"Color_CLB_Factor_BG", "Diagram: alternative coordinates (Background)"},
    {"Color_CLB_Factor_TXT", "Diagram: alternative (Text)"},
    {"Color_CLB_Map_Point_Line", "Diagram: MAP - lines"},
    {"Color_CLB_Map_Point_Gas", "Diagram: MAP - gas points"},
    {"Color_CLB_Map_Point_Pet", "Diagram: MAP - petrol points"},
    {"Color_CLB_Min_Petrol_BG", "Diagram: minimum petrol injection (Background)"},
    {"Color_CLB_Min_Petrol_TXT", "Diagram: minimum petrol injection (Text)"},
    {"Color_CLB_Max_RPM_BG", "Diagram: maximum RPM (Background)"},
    {"Color_CLB_Max_RPM_TXT", "Diagram: maximum RPM (Text)"},
    {"Color_MapRPM_Factor", "Table of R.P.M.: factors"},
    {"Color_MapRPM_Gas_Tail", "Table of R.P.M.: gas trace (\"tail\")"},
    {"Color_MapRPM_Pet_Tail", "Table of R.P.M.: petrol trace (\"tail\""},
    {"Color_MapRPM_Cell_Corr", "Table of R.P.M.: indication of correction"},
    {"Color_MapRPM_Select_Cell", "Table of R.P.M.: selected cell or group"},
    {"Color_ACB_SCR_Name", "Autocalibration : script name"},
    {"Color_ACB_SCR_Type", "Autocalibration : script type"},
    {"Color_ACB_Process", "Autocalibration : implementation process"},
    {"Color_ADJ_Factors", "Adjuctment : Factors"},
    {"Color_ADJ_Marked", "Adjuctment : Marked"},
    {"Color_CFG_Level_Led_Gas", "Level Sensor: leds - gas"},
    {"Color_CFG_Level_Led_Pet", "Level Sensor: leds - petrol"},
    {"Color_CFG_Level_Reserve", "Level Sensor: leds - reserve"},
    {"Color_CFG_Level_Led_Off", "Level Sensor: leds - off"},
};

// clang-format on

} // namespace

// The DTB_Empty text of this table contains the placeholder %1 where the folder name belongs. A
// reworded text must keep it, otherwise the message can no longer say which folder was searched.
std::span<const English_Entry> DTB_English_Table()
{
    // The array converts to a span that takes its length from the array type, so a new entry is
    // included without a count to update. The array has static storage duration, so the span stays
    // valid after the return.
    return DTB_Table;
}

// The arrays sit in an unnamed namespace and cannot be named from another source file; functions
// like this one are the way to reach them. Their addresses are also what the chains below store.
std::span<const English_Entry> Drive_English_Table()
{
    return Drive_Table;
}

// The span has const elements, so a caller can read the texts but cannot replace one through it.
std::span<const English_Entry> RPM_Scaler_English_Table()
{
    return RPM_Scaler_Table;
}

// Listed in the ViretoGAS and Zendar chains, so a changed loader text shows up in both variants.
// The Sorvik chain does not include it.
std::span<const English_Entry> Loader_English_Table()
{
    return Loader_Table;
}

// This is the one table that stands in all three chains. Wording that suits a single variant does
// not belong in it.
std::span<const English_Entry> PSW_English_Table()
{
    return PSW_Table;
}

// Shared by ViretoGAS and Zendar, where it closes the Zendar chain.
std::span<const English_Entry> Lambda_English_Table()
{
    return Lambda_Table;
}

// Listed for ViretoGAS alone. A key that another variant needs, even a general one such as
// Button_Browse, has to come from a table in that variant's own chain.
std::span<const English_Entry> Sound_English_Table()
{
    return Sound_Table;
}

std::span<const English_Entry> Font_English_Table()
{
    return Font_Table;
}

// Closes the ViretoGAS chain and is absent from the other two, so the colour names reach no other
// variant through English_Window_Chain.
std::span<const English_Entry> Color_English_Table()
{
    return Color_Table;
}

// Returns the table functions of one variant, not the texts: a caller goes through the span, calls
// each function and gets that table's entries. The result holds 10 functions for ViretoGAS, 6 for
// Zendar and 2 for Sorvik. A new window needs its table, a function returning it and a place in
// the chain of each variant that has the window; without the last step its texts are not reached
// this way.
std::span<const English_Table> English_Window_Chain(Program_Variant variant)
{
    // Static storage is required, because the returned span only points at the array; an ordinary
    // local array would be gone once the function returns. The functions are stored uncalled,
    // which lets the chain be a compile-time constant.
    static constexpr English_Table ViretoGAS_Chain[]
        = { English_Hint_Table, DTB_English_Table, Drive_English_Table, RPM_Scaler_English_Table, Loader_English_Table,
              PSW_English_Table, Lambda_English_Table, Sound_English_Table, Font_English_Table, Color_English_Table };
    // Zendar holds the hint texts in its main table and has no sound, font or colour windows.
    static constexpr English_Table Zendar_Chain[] = { DTB_English_Table, Drive_English_Table, RPM_Scaler_English_Table,
        Loader_English_Table, PSW_English_Table, Lambda_English_Table };
    // Sorvik takes just the password table from this file and adds Sorvik_3D_Window_Texts, which
    // is declared elsewhere.
    static constexpr English_Table Sorvik_Chain[] = { PSW_English_Table, Sorvik_3D_Window_Texts };
    // The arrays have different lengths and thus different types; returning a span gives them one
    // common type. There is no default label, so a compiler that checks switches over enumerations
    // can point out a variant added later without a case here.
    switch (variant) {
    case Program_Variant::Sorvik:
        return Sorvik_Chain;
    case Program_Variant::Zendar:
        return Zendar_Chain;
    // Leaves the switch instead of returning, so that the function ends in a return statement and
    // has a result on every path.
    case Program_Variant::ViretoGAS:
        break;
    }
    // Reached for ViretoGAS and also for a value that matches no case, which therefore gets the
    // longest chain and not an empty one.
    return ViretoGAS_Chain;
}
