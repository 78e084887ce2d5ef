/*
 * Fills the main window with its texts: captions, tab titles, hints and help cursors. Constant
 * tables pair control names with text keys, and one lookup function turns a key into text in the
 * chosen language or in English. Apply_Main_Texts writes the captions and then hands over to
 * Menu_Language, which writes the tabs again and the hints in the menu's language. Whether a hint
 * may appear is kept apart from its text, as a flag property on each control that an event filter
 * reads. Install_Hint_Flags must run before Apply_Show_Hint_Setting and Page_Change_Hints, because
 * it attaches that filter and resets the flags.
 */
#include "ui2d/forms/main_window_texts.h"
#include "calibration/forms/autocalibration_page.h"
#include "config/configuration.h"
#include "config/forms/configuration_page.h"
#include "config/forms/form_dtb.h"
#include "config/text_utilities.h"
#include "link/firmware_version.h"
#include "link/link_session.h"
#include "link/live_state.h"
#include "platform/forms/control_index.h"
#include "program/program_context.h"
#include "ui2d/forms/cfg_hints.h"
#include "ui2d/forms/form_viretogas.h"
#include "ui2d/forms/viretogas_windows.h"
#include <QAbstractButton>
#include <QEvent>
#include <QFileInfo>
#include <QGroupBox>
#include <QLabel>
#include <QTabWidget>
#include <algorithm>
#include <cstring>

namespace
{
// Dynamic property holding a control's hint flag. A control without the property counts as allowed
// to show its hint, both in Hint_Filter and in Hint_Flag.
const char* const Hint_Flag_Property = "Show_Hint_Flag";

// A null key means that the control's own name is the key. These rows are applied through the tab
// branch of Set_Caption, since a page has no caption of its own.
constexpr Text_Row Page_Tabs[] = {
    { "TabSheet_General", nullptr, "F1 " },
    { "TabSheet_Configuration", nullptr, "F2 " },
    { "TabSheet_Calibration", nullptr, "F3 " },
    { "TabSheet_Oscilloscope", nullptr, "F4 " },
    { "TabSheet_AutoCalibration", nullptr, "F5 " },
    { "TabSheet_Errors", nullptr, "F6 " },
    { "TabSheet_Settings", nullptr, "F7 " },
    { "TabSheet_About", nullptr, "F8 " },
    { "TabSheet_ACB_AutoCalibr", "TabSheet_ACB_AutoCalibration" },
    { "TabSheet_ACB_Adjustment", nullptr },
};

// Captions whose key is not the control's own name, or that carry a prefix or a direction mark.
constexpr Text_Row Captions[] = {
    // Start panel and bottom bar.
    { "Button_IN_New", "Button_StepbyStep", "&" },
    { "Label_IN_Panel", "CheckBox_New_Car" },
    { "Button_Input", "Button_StepbyStep" },
    // General.
    { "Label_GEN_PressVap", "Label_GEN_PressureVap" },
    { "Label_GEN_PressColl", "Label_GEN_PressureCollector" },
    { "Label_GEN_PressDiff", "Label_GEN_PressureDifferent" },
    { "Label_GEN_Lambda", "Label_GEN_Liambda" },
    { "Button_GEN_Inject_Set", "Label_GEN_Inject_Set" },
    { "Label_GEN_Temp_KR", "Label_GEN_Temp" },
    { "Label_GEN_TempVap_KR", "Label_GEN_TempVap" },
    // Configuration: thresholds say in which direction they switch.
    { "Label_CFG_PG_Temper", nullptr, "", " >" },
    { "Label_CFG_PG_Pressure", nullptr, "", " >" },
    { "Label_CFG_PG_RPM", nullptr, "", " >" },
    { "Label_CFG_GP_Pressure_High", "Label_CFG_GP_Pressure", "", " >" },
    { "Label_CFG_GP_RPM_Petrol", nullptr, "", " >" },
    { "Label_CFG_Enrichment_Petrol_RPM", nullptr, "", " >" },
    { "Label_CFG_Enrichment_Petrol_mls", nullptr, "", " >" },
    { "Label_CFG_GP_Pressure", nullptr, "", " <" },
    { "Label_CFG_GP_TempVap", nullptr, "", " <" },
    { "Label_CFG_GP_RPM_Gas", nullptr, "", " <" },
    { "Label_CFG_GP_RPM_Petrol_Idle", "Label_CFG_GP_RPM_Petrol", "", " <" },
    { "Label_CFG_Inject_Auto", nullptr, "", " <" },
    { "Label_CFG_Influence_DifferentPressure", "Label_CFG_Influence_Diff_Press" },
    { "Label_CFG_Influence_CollectorPressure", "Label_CFG_Influence_Coll_Press" },
    { "Label_CFG_Infl_Support", "Label_CFG_Support" },
    { "Label_CFG_Support2", "Label_CFG_Support" },
    { "Label_CFG_Support", "Label_CFG_Supp_CollPress" },
    { "Label_CFG_Support_DifferentPressure_Dim", "Label_CFG_Support_Pressure_Dim" },
    { "Label_CFG_Support_CollectorPressure_Dim", "Label_CFG_Support_Pressure_Dim" },
    { "Label_CFG_Infl_Bigger2", "Label_CFG_Infl_Bigger" },
    { "Label_CFG_Infl_Smaller2", "Label_CFG_Infl_Smaller" },
    { "Button_CFG_Infl_CollPress_Set", "Button_CFG_Infl_Set" },
    { "RadioGroup_CFG_Check_Sensors1", "RadioGroup_CFG_Check_Sensor_Din" },
    { "RadioGroup_CFG_Check_Sensors2", "RadioGroup_CFG_Check_Sensor_Stat" },
    { "LabelCFG_Level_90", "CheckBox_CFG_Level_90" },
    // Calibration.
    { "Label_CLB_PressDiff", "Label_CLB_PressureDifferent" },
    { "Label_CLB_PressColl", "Label_CLB_PressureCollector" },
    { "Label_CLB_Lambda", "Label_CLB_Liambda" },
    { "Button_CLB_Mapa", "Button_CLB_Map" },
    { "Label_CLB_TempVap", "Label_GEN_TempVap" },
    // Oscilloscope.
    { "Button_OSC_StartStop", "Button_OSC_Start" },
    // AutoCalibration.
    { "Panel_ACB", "ACB_TabSheet_Panel" },
    { "Button_ACB_SCR_Add_plius", "Button_ACB_SCR_Add_Plius" },
    { "Button_ACB_StartStop", "Button_ACB_Start" },
    { "Label_ACB_Stabil_Time", "Label_ACB_StabilizationTime" },
    { "Label_ACB_Compar_Range", "Label_ACB_CompareRange" },
    // Settings.
    { "Button_File_Name_Default", "Button_INI_Default" },
    { "Label_UpDate", "CheckBox_Update" },
    { "Button_Colors", "Settings" },
    { "Label_Colors", "Turn_On_Off" },
    // About: the hot keys in front of their texts.
    { "Label_About_F1", nullptr, "F1  - " },
    { "Label_About_F2", nullptr, "F2  - " },
    { "Label_About_F3", nullptr, "F3  - " },
    { "Label_About_F4", nullptr, "F4  - " },
    { "Label_About_F5", nullptr, "F5  - " },
    { "Label_About_F6", nullptr, "F6  - " },
    { "Label_About_F7", nullptr, "F7  - " },
    { "Label_About_F8", nullptr, "F8  - " },
    { "Label_About_F10", nullptr, "F10 - " },
    { "Label_About_Letter_H", nullptr, "\"H\" - " },
    { "Label_About_Letter_I", nullptr, "\"I\" - " },
    { "Label_About_Letter_F", nullptr, "\"F\" - " },
    { "Label_About_Letter_M", nullptr, "\"M\" - " },
    { "Label_About_Letter_S", nullptr, "\"S\" - " },
    { "Label_About_Letter_L", nullptr, "\"L\" - " },
    { "Label_About_Letter_D", nullptr, "\"D\" - " },
    { "Label_About_Letter_Z", nullptr, "\"Z\" - " },
    { "Label_About_Letter_X", nullptr, "\"X\" - " },
    { "Label_About_Letter_C", nullptr, "\"C\" - " },
    { "Label_About_Letter_V", nullptr, "\"V\" - " },
    { "Label_About_Letter_B", nullptr, "\"B\" - " },
    { "Label_About_Letter_N", nullptr, "\"N\" - " },
    { "Label_About_Letter_A", nullptr, "\"A\" or \"*\" - " },
    { "Label_About_Letter_012345", nullptr, "\"0\" ... \"8\" - " },
    { "Label_About_Letter_P_1234", nullptr, "\"P\" + \"point\" - " },
    { "Label_About_Letter_O_1234", nullptr, "\"O\" + \"point\" - " },
    { "Label_About_Letter_Esc", nullptr, "\"Esc\" - " },
    { "Label_About_Arrow_Key", nullptr, "\"Arrow key\" - " },
    { "Label_About_Mouse_Left", nullptr, "\"Mouse left button\" - " },
    { "Label_About_Mouse_Right", nullptr, "\"Mouse right button\" - " },
};

// A label or button whose name starts with one of these uses that name as its text key, so it
// needs no table row unless its key differs or it carries a prefix or suffix.
constexpr const char* Own_Prefixes[]
    = { "Label_GEN_", "Label_CFG_", "Button_CFG_", "Label_Car_", "Label_Date_", "Label_User_", "Label_CLB_",
          "Button_CLB_", "Label_MAP_", "Button_MAP_", "Button_OSC_", "Label_ACB_", "Button_ACB_", "Label_ERR_" };

// Names that match a prefix above but must not be filled from their own key.
// Label_CFG_PG_Preheating_Temp, for one, gets a key chosen by the controller model in
// Apply_Main_Texts.
constexpr const char* Own_Exceptions[]
    = { "Label_CFG_Help", "Label_CFG_Grid_RPM_Cols", "Label_CFG_Grid_RPM_Rows", "Label_CFG_RPM_CollPress_1p",
          "Label_CFG_RPM_CollPress_2p", "Label_CFG_MAZDA_ON_Inject", "Label_CFG_LANOS_ON_Inject", "Label_CFG_Level_0",
          "Label_CFG_Level_5", "Label_CFG_Level_10", "Label_CFG_Pult_Name", "Label_CFG_Level_Sensor_Current_Fon",
          "Label_CFG_LPG", "Label_CFG_CNG", "Label_CFG_Num_Save_Map", "Label_CFG_Level_DIN1", "Label_CLB_Point_Num",
          "Label_OSC_Record", "Label_ACB_SCR", "Label_ACB_Process", "Label_ACB_SCR_Type", "Label_ACB_SCR_Order",
          "Button_ACB_SCR_Step1", "Button_ACB_SCR_Step2", "Button_ACB_SCR_Step3", "Button_ACB_SCR_Step4",
          "Button_ACB_SCR_Step5", "Button_ACB_SCR_Step6", "Label_ERR_CPU_Freq_MHz", "Label_Date_Save_set",
          "Label_CFG_Level_Mode", "Label_ACB_Prompt", "Button_CFG_RPM_Scaler", "Label_CFG_PG_Preheating_Temp" };

// Labels standing beside a check box, whose text is stored under the check box's name.
// Apply_Main_Texts swaps the start of the name, so each entry has to begin with "Label_".
constexpr const char* Box_Labels[] = { "Label_CFG_GP_Buzzer", "Label_CFG_Sensor_OFF", "Label_CFG_Save_Map",
    "Label_CFG_Liambda_Sensor", "Label_CFG_Level_Invert", "Label_CFG_Level_Low", "Label_CLB_Diagram", "Label_OSC_RPM",
    "Label_OSC_Gas", "Label_OSC_Petrol", "Label_OSC_TempVap", "Label_OSC_TempGas", "Label_OSC_Differential",
    "Label_OSC_Collector", "Label_OSC_Liambda", "Label_Show_Dialogs", "Label_Save_Dir", "Label_SaveLoadData",
    "Label_Full_Screen", "Label_Select_Page", "Label_Save_by_Closed", "Label_Form_Style", "Label_Transmit_Now",
    "Label_Show_Hint", "Label_checkPassword", "Label_New_Car", "Label_Sim" };

// A label and its check box or editor have a row each with the same key, so the hint appears over
// either of them. The table also decides which controls get the hint filter and follow the
// Show_Hint setting, so a new row here is enough for all three.
constexpr Text_Row Main_Hints[] = {
    { "Button_IN_New", "Button_StepbyStep_Hint" },
    { "Button_Input", "Button_StepbyStep_Hint" },
    { "Label_IN_Panel", "Show_New_Car_Hint" },
    { "Label_New_Car", "Show_New_Car_Hint" },
    { "CheckBox_New_Car", "Show_New_Car_Hint" },
    { "CheckBox_Show_New_Car", "Show_New_Car_Hint" },
    { "Button_Gas_Fors1", "Button_Gas_Fors1_Hint", "\"Z\" - " },
    { "Button_Gas_Fors2", "Button_Gas_Fors2_Hint", "\"X\" - " },
    { "Button_Gas_Fors3", "Button_Gas_Fors3_Hint", "\"C\" - " },
    { "Button_Gas_Fors4", "Button_Gas_Fors4_Hint", "\"V\" - " },
    { "Button_Gas_Fors5", "Button_Gas_Fors5_Hint", "\"B\" - " },
    { "Button_Gas_Fors6", "Button_Gas_Fors6_Hint", "\"N\" - " },
    { "Button_Gas_Fors_All", "Button_Gas_Fors_All_Hint", "\"A\" or \"*\" - " },
    { "Button_WorkMode", "Button_WorkMode_Hint", "\"M\" - " },
    { "Button_Select_ComPort", "Button_Select_ComPort_Hint" },
    { "Label_GEN_Averaging", "GEN_Averaging_Hint" },
    { "CheckBox_GEN_Averaging", "GEN_Averaging_Hint" },
    { "Button_CLB_Mapa", "Button_CLB_Map_Hint" },
    { "Button_CLB_Save", "Button_CLB_Save_Hint", "\"S\" - " },
    { "Button_CLB_Load", "Button_CLB_Load_Hint", "\"L\" - " },
    { "Button_CLB_Default", "Button_CLB_Default_Hint", "\"D\" - " },
    { "Button_MAP_Clear_Petrol", "Button_MAP_Clear_Petrol_Hint" },
    { "Button_MAP_Clear_Gas", "Button_MAP_Clear_Gas_Hint" },
    { "Button_OSC_FromFile", "Button_OSC_FromFile_Hint" },
    { "Button_OSC_Record", "Button_OSC_Record_Hint" },
    { "Button_OSC_Test_Drive", "Button_OSC_Test_Drive_Hint" },
    { "Button_OSC_Clear", "Button_OSC_Clear_Hint" },
    { "Button_ACB_StartStop", "Button_ACB_StartStop_Hint", "\"S\" - " },
    { "Button_ACB_Test_Clear", "Button_ACB_Test_Clear_Hint" },
    { "Button_ERR_Clear", "Button_ERR_Clear_Hint" },
    { "Button_Setup_Font", "Button_Setup_Font_Hint" },
    { "Button_Setup_Port", "Button_Setup_Port_Hint" },
    { "Button_File_Name_Default", "Button_File_Name_Default_Hint" },
    { "Button_File_Name", "Button_File_Name_Hint" },
    { "Button_INI_Save", "Button_INI_Save_Hint", "\"S\" - " },
    { "Button_INI_Load", "Button_INI_Load_Hint", "\"L\" - " },
    { "Button_INI_Default", "Button_INI_Default_Hint", "\"D\" - " },
    { "Button_About_Diagram", "Button_About_Diagram_Hint", "\"I\" - " },
    { "Button_About_Help", "Button_About_Help_Hint", "\"H\" - " },
    { "Button_About_History", "Button_About_History_Hint" },
    { "Button_ACB_Save", "Button_ACB_SaveSettings_Hint" },
    { "UpDown_OSC_Scale_mls", "OSC_Max_Mls_Hint" },
    { "UpDown_OSC_Scale_RPM", "OSC_Max_RPM_Hint" },
    { "UpDown_OSC_Scale_Bar", "OSC_Max_Bar_Hint" },
    { "UpDown_OSC_Scale_Degree", "OSC_Max_Deg_Hint" },
    { "Label_OSC_Differential", "OSC_View_PressDiff_Hint" },
    { "CheckBox_OSC_Differential", "OSC_View_PressDiff_Hint" },
    { "Label_OSC_Collector", "OSC_View_PressColl_Hint" },
    { "CheckBox_OSC_Collector", "OSC_View_PressColl_Hint" },
    { "Label_OSC_Liambda", "OSC_View_Liamb_Hint" },
    { "CheckBox_OSC_Liambda", "OSC_View_Liamb_Hint" },
    { "Label_OSC_Gas", "OSC_View_Gas_Hint" },
    { "CheckBox_OSC_Gas", "OSC_View_Gas_Hint" },
    { "Label_OSC_Petrol", "OSC_View_Petrol_Hint" },
    { "CheckBox_OSC_Petrol", "OSC_View_Petrol_Hint" },
    { "Label_OSC_TempGas", "OSC_View_DegGas_Hint" },
    { "CheckBox_OSC_TempGas", "OSC_View_DegGas_Hint" },
    { "Label_OSC_TempVap", "OSC_View_DegVap_Hint" },
    { "CheckBox_OSC_TempVap", "OSC_View_DegVap_Hint" },
    { "Label_OSC_RPM", "OSC_View_RPM_Hint" },
    { "CheckBox_OSC_RPM", "OSC_View_RPM_Hint" },
    { "CheckBox_OSC_View_Grid", "OSC_View_Grid_Hint" },
    { "TrackBar_OSC_Step_Grid", "OSC_Step_Grid_Hint" },
    { "Label_ACB_Pause", "ACB_Pause_Hint" },
    { "UpDown_ACB_Pause", "ACB_Pause_Hint" },
    { "Label_ACB_Stabil_Time", "ACB_Stabil_Time_Hint" },
    { "UpDown_ACB_Stabil_Time", "ACB_Stabil_Time_Hint" },
    { "Label_ACB_Compar_Range", "ACB_Compar_Range_Hint" },
    { "UpDown_ACB_Compar_Range", "ACB_Compar_Range_Hint" },
    { "CheckBox_ACB_Animate", "ACB_Animate_Hint" },
    { "CheckBox_ACB_Default_CLB", "ACB_Default_CLB_Hint" },
    { "Label_Show_Dialogs", "Show_Dialogs_Hint" },
    { "CheckBox_Show_Dialogs", "Show_Dialogs_Hint" },
    { "Label_Save_Dir", "Save_Dir_Hint" },
    { "CheckBox_Save_Dir", "Save_Dir_Hint" },
    { "Label_SaveLoadData", "Save_Load_Data_Hint" },
    { "CheckBox_SaveLoadData", "Save_Load_Data_Hint" },
    { "Label_Transmit_Now", "Transmit_Now_Hint" },
    { "CheckBox_Transmit_Now", "Transmit_Now_Hint" },
    { "Label_English_Menu", "English_Menu_Hint" },
    { "CheckBox_English_Menu", "English_Menu_Hint" },
    { "Label_Search_Port", "Search_Port_Hint" },
    { "CheckBox_Search_Port", "Search_Port_Hint" },
    { "Label_Select_Page", "Select_Page_Hint" },
    { "CheckBox_Select_Page", "Select_Page_Hint" },
    { "Label_Save_by_Closed", "Save_By_Closed_Hint" },
    { "CheckBox_Save_by_Closed", "Save_By_Closed_Hint" },
    { "Label_Full_Screen", "Full_Screen_Hint" },
    { "CheckBox_Full_Screen", "Full_Screen_Hint" },
    { "Label_Form_Style", "Form_Style_Hint" },
    { "CheckBox_Form_Style", "Form_Style_Hint" },
    { "Label_Show_Hint", "Show_Hint_Hint" },
    { "CheckBox_Show_Hint", "Show_Hint_Hint" },
    { "Label_UpDate", "UpDate_Hint" },
    { "CheckBox_UpDate", "UpDate_Hint" },
    { "Label_checkPassword", "checkPassword_Hint" },
    { "CheckBox_CheckPassword", "checkPassword_Hint" },
    { "Label_Sim", "Run_Simulator_Hint" },
    { "CheckBox_Sim", "Run_Simulator_Hint" },
    { "Edit_Port_Name", "Port_Name_Hint" },
    { "ComboBox_Language", "Language_Hint" },
    { "UpDown_Reply_Delay", "Reply_Delay_Hint" },
};

// Controls that take part in the hint flag without a row in Main_Hints. Several of them have hints
// with a program or controller name in them, which a fixed row cannot express.
constexpr const char* Extra_Hints[] = { "Button_IN_No_New", "Button_CLB_Transmitt", "Button_CLB_Receiv",
    "Button_ACB_Test_Receiv", "Button_ACB_Test_Transmitt", "Button_OSC_StartStop", "Label_OSC_Step_Grid" };

// These also have rows in Main_Hints, which supply their texts. They are listed again because
// their flag and language depend on the page shown, so the general loops have to tell them apart.
constexpr const char* Bar_Controls[] = { "Button_Input", "Button_Gas_Fors_All", "Button_Gas_Fors1", "Button_Gas_Fors2",
    "Button_Gas_Fors3", "Button_Gas_Fors4", "Button_Gas_Fors5", "Button_Gas_Fors6", "Button_WorkMode" };

// Labels that get the help cursor while hints are on and the Configuration page is not the current
// one. On that page they go back to the arrow.
constexpr const char* CFG_Cursor_Labels[] = { "Label_CFG_PG_Temper", "Label_CFG_PG_Pressure", "Label_CFG_PG_RPM",
    "Label_CFG_PG_Time", "Label_CFG_PG_Delay", "Label_CFG_GP_Pressure", "Label_CFG_GP_TempVap", "Label_CFG_GP_Time",
    "Label_CFG_GP_RPM_Gas", "Label_CFG_RPM_Source", "Label_CFG_RPM_Sensitiv", "Label_CFG_RPM_Filter",
    "Label_CFG_RPM_Prescaler", "Label_CFG_Polarity_Pulse", "Label_CFG_SaveMap_TempVap", "Label_CFG_SaveMap_RPM",
    "Label_CFG_SaveMap_RPM_From", "Label_CFG_SaveMap_RPM_To", "Label_CFG_Inject_Type", "Label_CFG_Inject_Number",
    "Label_CFG_Inject_Range", "Label_CFG_Inject_Start", "Label_CFG_Inject_PWM", "Label_CFG_Inject_PWM_DutyCycle",
    "Label_CFG_Inject_PWM_Freq", "Label_CFG_Inject_Corr_Count", "Label_CFG_Inject_Corr_Factor", "Label_CFG_Level_Mode",
    "Label_CFG_Level_Current", "Label_CFG_Level_Etalon", "Label_CFG_Map_Type", "Label_CFG_PressureVap",
    "Label_CFG_PressureCol", "Label_CFG_Pressure_1_Bar", "Label_CFG_Liambda_Type", "Label_CFG_Influence",
    "Label_CFG_Infl_Smaller", "Label_CFG_Infl_Bigger", "Label_CFG_Infl_RPM", "Label_CFG_Support", "Label_CFG_Support2",
    "Label_CFG_Infl_Smaller2", "Label_CFG_Infl_Bigger2", "Label_CFG_Supp_DiffPress_Dim", "Label_CFG_Supp_TempGas_Dim",
    "Label_CFG_Supp_Lambda_Dim", "Label_CFG_Infl_Support", "Label_CFG_Influence_DifferentPressure",
    "Label_CFG_Influence_CollectorPressure", "Label_CFG_InflCollPress_Big", "Label_CFG_InflCollPress_Small",
    "Label_CFG_Influence_TempGas", "Label_CFG_Influence_Lambda", "Label_CFG_Support_DifferentPressure_Dim",
    "Label_CFG_Support_CollectorPressure_Dim", "Label_CFG_Support_TempGas_Dim", "Label_CFG_Support_Lambda_Dim",
    "Label_Car_Num", "Label_Car_Model", "Label_Car_Engine", "Label_Car_Jet", "Label_Date_Save", "Label_Date_Mounting",
    "Label_User_Name", "Label_User_Phone", "Label_User_Address", "Label_User_eMail" };

// The oscilloscope's scale labels and the Settings page's path, name and port labels are not built: their editors
// stand alone.
constexpr const char* Other_Cursor_Labels[] = { "Label_ACB_Pause", "Label_ACB_Stabil_Time", "Label_ACB_Compar_Range" };

// Install_Hint_Flags starts the controls it visits with the flag off, except those named here.
constexpr const char* Design_Hints[] = { "Image_CFG_Polarity", "Image_CFG_Plius", "Image_CFG_Minus",
    "UpDown_CFG_Infl_DiffPress_S", "UpDown_CFG_Influence_DifferentPressure", "Button_MAP_Clear_Petrol",
    "Button_MAP_Clear_Gas", "Button_TRC_Clear" };

// Configuration controls that keep their hint flag when the page switches hints.
constexpr const char* CFG_Kept_Flags[] = { "Button_CFG_Lambda", "CheckBox_CFG_GP_Link", "Label_CFG_GP_Link",
    "CheckBox_CFG_RPM_Virtual", "Label_CFG_RPM_Virtual", "Label_CFG_Enrichment_Petrol",
    "Label_CFG_Enrichment_Petrol_RPM", "Label_CFG_Enrichment_Petrol_mls", "Label_CFG_LANOS_ON_Inject" };

// Suppresses tooltips by flag instead of clearing their text, so switching hints on again needs no
// new lookup. One object serves many controls, as it keeps no state of its own.
class Hint_Filter : public QObject
{
public:
    using QObject::QObject;
    // Returning true consumes the event before the widget sees it, so no tooltip opens. Events
    // other than ToolTip pass through untouched.
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::ToolTip) {
            const QVariant flag = watched->property(Hint_Flag_Property);
            // Only a flag that exists and is false blocks the hint; an absent property lets it
            // through.
            if (flag.isValid() && !flag.toBool())
                return true;
        }
        return false;
    }
};

// Exact, case-sensitive comparison over a short list. A '*' has no special meaning here, unlike in
// the font tables.
bool Contains(std::span<const char* const> names, const QString& name)
{
    for (const char* n : names)
        if (name == QLatin1String(n))
            return true;
    return false;
}

// Callers must allow for a null result: they either test it or pass it to Set_Caption or
// Set_Hint_Flag, which both accept null.
QWidget* Find(const Control_Index& controls, const char* name)
{
    return controls.First(name);
}

// Builds prefix, looked-up text and suffix in that order. The row for Label_CFG_GP_Pressure_High
// looks up Label_CFG_GP_Pressure and adds " >", while the row for TabSheet_General has no key,
// looks up its own name and puts "F1 " in front.
QString Row_Text(const Text_Row& row, const Text_Lookup& lookup, bool english)
{
    const QString key = QLatin1String(row.Key ? row.Key : row.Control);
    return QLatin1String(row.Prefix) + lookup(key, english) + QLatin1String(row.Suffix);
}

// The returned function holds a reference to the context, so it must not outlive it. The language
// pointer is read at each call, not when the function is made.
Text_Lookup Lookup_Of(Program_Context& context)
{
    return [&context](const QString& key, bool english) {
        // Without a language the key itself is the text, so controls filled from the tables show
        // their keys and not blanks.
        if (!context.Language)
            return key;
        Language_Layer& layer = context.Language->Language();
        return english ? layer.Get_English_Text(key) : layer.Get_Lang_Text(key);
    };
}

// The width handed to Wrap_Hint_Text; 30 applies when there are no settings.
int Hint_Length_Of(const Program_Context& context)
{
    return context.Settings ? context.Settings->Hint_Length : 30;
}

// Without settings the menu follows the chosen language.
bool English_Menu_On(const Program_Context& context)
{
    return context.Settings && context.Settings->English_Menu;
}

// Runs the texts inside one load/release bracket of the language file.
template <typename F> void In_Language(Program_Context& context, F&& apply)
{
    // Without a language there is nothing to open, yet the texts are still applied, with the keys
    // standing in. Brackets can nest: Menu_Language calls Transfer_Hints inside its own, and that
    // opens another.
    if (context.Language)
        context.Language->Language().Open_Language();
    apply();
    if (context.Language)
        context.Language->Language().Close_Language();
}

// Goes through Set_Caption, which finds the tab that belongs to each page. Apply_Main_Texts
// reaches this twice, first with the chosen language and then through Menu_Language, whose result
// stays.
void Apply_Tabs(const Control_Index& controls, const Text_Lookup& lookup, bool english)
{
    for (const Text_Row& row : Page_Tabs)
        Set_Caption(Find(controls, row.Control), Row_Text(row, lookup, english));
}

// Replaces the hint texts only. Whether they are shown is still up to each control's flag, so this
// can run while hints are off.
void Apply_Hint_Rows(const Control_Index& controls, const Text_Lookup& lookup, bool english, int hint_length)
{
    for (const Text_Row& row : Main_Hints)
        if (QWidget* w = Find(controls, row.Control))
            w->setToolTip(Wrap_Hint_Text(Row_Text(row, lookup, english), hint_length));
}

// Writes the hints from the table and then the one that names the running program. The bar's hints
// are among the rows, so Bar_Hints_English_Menu has to run after this to correct their language.
void Apply_Main_Hints(Program_Context& context, const Control_Index& controls, bool english)
{
    const Text_Lookup lookup = Lookup_Of(context);
    Apply_Hint_Rows(controls, lookup, english, Hint_Length_Of(context));
    // completeBaseName cuts only the last suffix: "name.two.exe" gives "name.two".
    const QString exe = QFileInfo(context.Executable_Path).completeBaseName();
    if (QWidget* w = Find(controls, "Button_IN_No_New"))
        w->setToolTip(Wrap_Hint_Text(
            lookup(QStringLiteral("Button_ViretoGAS_Hint"), english) + QStringLiteral(" \"") + exe + u'"',
            Hint_Length_Of(context)));
}

// Names without a control in the window are passed over.
void Set_Cursor(std::span<const char* const> names, const Control_Index& controls, Qt::CursorShape shape)
{
    for (const char* name : names)
        if (QWidget* w = Find(controls, name))
            w->setCursor(shape);
}

// The Configuration page's controls whose hint the page switches.
QList<QWidget*> CFG_Hint_Controls(QWidget* page)
{
    // The list is built afresh at each call from the tooltips present at that moment. Hint texts
    // therefore have to be set before the flags are switched: a control whose tooltip is still
    // empty is left out and keeps its old flag.
    QList<QWidget*> controls;
    for (QWidget* w : page->findChildren<QWidget*>()) {
        const QString name = w->objectName();
        // Unnamed children are skipped, as in Install_Hint_Flags, which gives them no filter.
        if (name.isEmpty() || Contains(CFG_Kept_Flags, name))
            continue;
        // The options list panel is taken even while its own tooltip is empty.
        if (!w->toolTip().isEmpty() || name == QLatin1String("Panel_CFG_Options_List"))
            controls << w;
    }
    return controls;
}

// Switches the controls whose hints depend on the page: the bottom bar and the Configuration
// page's own controls. Page_Change_Hints calls it with false on that page and with the Show_Hint
// setting elsewhere.
void Set_Show_Hint_Controls(ViretoGAS_Windows& windows, const Control_Index& controls, bool on)
{
    TForm_ViretoGAS* main = windows.Form_ViretoGAS;
    for (const char* name : Bar_Controls)
        Set_Hint_Flag(Find(controls, name), on);
    for (QWidget* w : CFG_Hint_Controls(main->TabSheet_Configuration))
        Set_Hint_Flag(w, on);
}

// Separate from the other labels because Apply_Show_Hint_Setting has to put only these back to the
// arrow when the Configuration page is the current one.
void Set_Help_Cursor_CFG_Labels(const Control_Index& controls, Qt::CursorShape shape)
{
    Set_Cursor(CFG_Cursor_Labels, controls, shape);
}

void Set_Help_Cursor_Labels(const Control_Index& controls, Qt::CursorShape shape)
{
    Set_Help_Cursor_CFG_Labels(controls, shape);
    Set_Cursor(Other_Cursor_Labels, controls, shape);
}

// Reads the page control at the time of the call, so a page-change handler gets the right answer
// only after the current page has changed.
bool On_Configuration_Page(ViretoGAS_Windows& windows)
{
    TForm_ViretoGAS* main = windows.Form_ViretoGAS;
    return main->PageControl_ViretoGAS->currentWidget() == main->TabSheet_Configuration;
}

// Declared ahead because Apply_Main_Texts calls Menu_Language, which is defined further down. They
// take a ready Control_Index so that a caller can build the index once and share it between
// several steps.
void Menu_Language(Program_Context& context, ViretoGAS_Windows& windows, const Control_Index& controls);
void Transfer_Hints(Program_Context& context, const Control_Index& controls, const QString& name);
void Bar_Hints_English_Menu(Program_Context& context, ViretoGAS_Windows& windows, const Control_Index& controls);
} // namespace

// Copies PG_Temper into PG_Preheating_Temp for a KR model whose firmware has no such value, then
// redraws the editor. With PG_Temper at 40 and PG_Preheating_Temp at 30, the second becomes 40.
// Note that this changes the configuration itself, although it is reached from a change of texts.
void Zendar_KR_Show_Preheating(Program_Context& context, ViretoGAS_Windows& windows)
{
    Configuration_Class* cfg = context.Configuration.get();
    // Other models, or a context with no configuration, are left alone.
    if (!context.Link.KR_Model || !cfg)
        return;
    // Without a preheating temperature of its own the KR model preheats up to the switch-over temperature.
    if (Version_Has_Preheating_Temp(context.Link.Firmware_Version, Program_Variant::ViretoGAS)
        || cfg->PG_Preheating_Temp == cfg->PG_Temper)
        return;
    // Stored before CFG_Show, so that the editor is refreshed from the new value. Once the two are
    // equal, later calls return early and cause no redraw.
    cfg->PG_Preheating_Temp = cfg->PG_Temper;
    windows.Form_ViretoGAS->TabSheet_Configuration->Editor().CFG_Show();
}

// This and the accessors below give views of constant tables that last as long as the program, so
// callers may keep the spans.
std::span<const Text_Row> Caption_Rows()
{
    return Captions;
}
std::span<const Text_Row> Page_Tab_Rows()
{
    return Page_Tabs;
}
std::span<const Text_Row> Main_Hint_Rows()
{
    return Main_Hints;
}
std::span<const char* const> Own_Name_Prefixes()
{
    return Own_Prefixes;
}
std::span<const char* const> Own_Name_Exceptions()
{
    return Own_Exceptions;
}
std::span<const char* const> Check_Box_Labels()
{
    return Box_Labels;
}
std::span<const char* const> Extra_Hint_Controls()
{
    return Extra_Hints;
}
std::span<const char* const> Bar_Hint_Controls()
{
    return Bar_Controls;
}
std::span<const char* const> Help_Cursor_CFG_Labels()
{
    return CFG_Cursor_Labels;
}
std::span<const char* const> Help_Cursor_Other_Labels()
{
    return Other_Cursor_Labels;
}
std::span<const char* const> Design_Hint_Controls()
{
    return Design_Hints;
}

// Puts the text where the control's type keeps its caption and reports whether it found a place.
// In buttons, group boxes and tabs an '&' in the text marks the shortcut letter, which is why some
// rows have it as a prefix.
bool Set_Caption(QWidget* control, const QString& text)
{
    // Accepting null lets callers pass the result of Find directly, so a name without a control is
    // skipped.
    if (!control)
        return false;
    if (auto* label = qobject_cast<QLabel*>(control)) {
        label->setText(text);
        return true;
    }
    // The base class covers push buttons, check boxes and radio buttons alike.
    if (auto* button = qobject_cast<QAbstractButton*>(control)) {
        button->setText(text);
        return true;
    }
    if (auto* group = qobject_cast<QGroupBox*>(control)) {
        group->setTitle(text);
        return true;
    }
    // A page: its caption is the tab of the page control that holds it.
    for (QWidget* up = control->parentWidget(); up; up = up->parentWidget())
        if (auto* tabs = qobject_cast<QTabWidget*>(up)) {
            // The page's direct parent is the tab widget's internal stack, so the loop has to
            // climb. The nearest tab widget decides: a control that merely sits somewhere on a
            // page gives -1, and the function returns false instead of renaming that page's tab.
            const int index = tabs->indexOf(control);
            if (index < 0)
                return false;
            tabs->setTabText(index, text);
            return true;
        }
    return false;
}

// Sets the property only. It has an effect on controls that Install_Hint_Flags has given the
// filter; on others the tooltip appears regardless.
void Set_Hint_Flag(QWidget* control, bool on)
{
    if (control)
        control->setProperty(Hint_Flag_Property, on);
}

// The control must not be null. A control never flagged reports true, matching what the filter
// does with it.
bool Hint_Flag(const QWidget* control)
{
    const QVariant flag = control->property(Hint_Flag_Property);
    return !flag.isValid() || flag.toBool();
}

// The filter becomes a child of the owner and is deleted with it, so the caller does not delete
// it.
QObject* Hint_Flag_Filter(QObject* owner)
{
    return new Hint_Filter(owner);
}

// Writes the window's texts from the general to the particular, so that a later step replaces what
// an earlier one set. Label_CFG_PG_Temper first gets its plain text by its prefix, then the same
// text with " >" from Captions. Keep that order when adding steps.
void Apply_Main_Texts(Program_Context& context, ViretoGAS_Windows& windows)
{
    TForm_ViretoGAS* main = windows.Form_ViretoGAS;
    // One index serves the whole pass, including Menu_Language at the end.
    const Control_Index controls(*main);
    const Text_Lookup lookup = Lookup_Of(context);
    // Null without a language. The loop by own names then changes nothing, while the table rows
    // below still put their keys on the controls.
    const English_Catalogue* catalogue = context.Language ? &context.Language->Language().Catalogue() : nullptr;
    In_Language(context, [&] {
        // Controls that take the text of their own name; a name the catalogue does not know is not a caption.
        for (QWidget* w : controls.All()) {
            // The name must be non-empty, absent from the exceptions and begin with a listed
            // prefix before the catalogue is asked for it.
            const QString name = w->objectName();
            if (name.isEmpty() || Contains(Own_Exceptions, name)
                || !std::any_of(std::begin(Own_Prefixes), std::end(Own_Prefixes),
                    [&name](const char* prefix) { return name.startsWith(QLatin1String(prefix)); }))
                continue;
            // The test uses the English catalogue, so a name missing there keeps its present
            // caption even if the chosen language has a text for it.
            if (!catalogue || catalogue->Get_English_Text(name).isEmpty())
                continue;
            // A label showing a picture is left alone, because setting text on a QLabel would
            // discard its pixmap.
            if (qobject_cast<QLabel*>(w) || qobject_cast<QAbstractButton*>(w))
                if (!(qobject_cast<QLabel*>(w) && !static_cast<QLabel*>(w)->pixmap().isNull()))
                    Set_Caption(w, lookup(name, false));
        }
        // Drops the six characters of "Label_" and puts "CheckBox_" in front: Label_Sim takes the
        // text of CheckBox_Sim.
        for (const char* label : Box_Labels)
            Set_Caption(Find(controls, label),
                lookup(QStringLiteral("CheckBox_") + QLatin1String(label).mid(int(strlen("Label_"))), false));
        // Has to follow the loop by own names, which may already have given these controls their
        // plain text without prefix or suffix.
        for (const Text_Row& row : Captions)
            Set_Caption(Find(controls, row.Control), Row_Text(row, lookup, false));
        // Written in the chosen language here; Menu_Language writes the tabs once more in English
        // if the menu is set to English.
        Apply_Tabs(controls, lookup, false);

        // The button carries the program's file name without its last suffix, and the '&' makes
        // the first letter its shortcut.
        Set_Caption(Find(controls, "Button_IN_No_New"),
            QStringLiteral("&") + QFileInfo(context.Executable_Path).completeBaseName());
        // Without settings there is no port to name, so the label keeps its text.
        if (context.Settings)
            Set_Caption(Find(controls, "Label_PortStatus"), context.Settings->Port());
        // The work mode as shown; any other state keeps its text.
        switch (context.Live.Shown_Work_State) {
        case Work_State_Petrol:
            Set_Caption(main->Label_WorkMode, lookup(QStringLiteral("Panel_WorkMode_Petrol"), false));
            break;
        case Work_State_Automatic:
            Set_Caption(main->Label_WorkMode, lookup(QStringLiteral("Panel_WorkMode_Automat"), false));
            break;
        case Work_State_Gas:
            Set_Caption(main->Label_WorkMode, lookup(QStringLiteral("Panel_WorkMode_Gas"), false));
            break;
        default:
            break;
        }
        // Joins two texts with a comma, which a single table row cannot do.
        Set_Caption(Find(controls, "Label_GEN_Averaging"),
            lookup(QStringLiteral("Label_GEN_PETROL"), false) + QStringLiteral(", ")
                + lookup(QStringLiteral("Label_GEN_GAS"), false));
        // The key depends on the connected model, so the texts have to be applied again when
        // KR_Model changes for this label to follow.
        Set_Caption(Find(controls, "Label_CFG_PG_Preheating_Temp"),
            lookup(context.Link.KR_Model ? QStringLiteral("Label_CFG_PG_Preheating_TempVap")
                                         : QStringLiteral("Label_CFG_PG_Preheating_TempGas"),
                false));
        Apply_CFG_Hints(context, windows);
        Zendar_KR_Show_Preheating(context, windows);
        // The connection panel in the language while no controller is connected; a connected one shows its name,
        // which no language changes.
        if (!context.Link.Link_Connected) {
            // The caption and the percentage are reset together, so that no old progress figure
            // stays beside the not-connected text.
            Set_Caption(main->Label_ConnectStatus, lookup(QStringLiteral("Panel_ConnectStatus_Not_Connect"), false));
            Set_Caption(main->Label_ConnectStatus_PerCent, QStringLiteral("0%"));
        }
        main->TabSheet_AutoCalibration->ACB_Show_Start_Prompt();
    });
    // The level mode's caption and hint as the last reply reported it, in the new language.
    if (context.Link_Owner && context.Link_Owner->Session())
        context.Link_Owner->Session()->Reactions().Show_Level_Mode();
    // Comes last because it overwrites the tabs written above with the menu's language. It is also
    // the step that sets the hints from Main_Hints, which nothing earlier in this function writes.
    Menu_Language(context, windows, controls);
}

// For a change of the menu language alone: tabs and hints are redone while the other captions stay
// as they are. The temporary index lives until the call returns.
void Apply_Menu_Language(Program_Context& context, ViretoGAS_Windows& windows)
{
    Menu_Language(context, windows, Control_Index(*windows.Form_ViretoGAS));
}

namespace
{

// Applies what follows the English_Menu setting. With the setting off it writes the same parts in
// the chosen language, so one call serves for turning the option either way.
void Menu_Language(Program_Context& context, ViretoGAS_Windows& windows, const Control_Index& controls)
{
    const bool english = English_Menu_On(context);
    const Text_Lookup lookup = Lookup_Of(context);
    In_Language(context, [&] {
        Apply_Tabs(controls, lookup, english);
        // The database window keeps its own title while the texts have none for it.
        if (QWidget* dtb = windows.Form_DTB; dtb && !lookup(QStringLiteral("Form_DTB"), true).isEmpty())
            dtb->setWindowTitle(lookup(QStringLiteral("Form_DTB"), english));
        Apply_Main_Hints(context, controls, english);
        // Uses the controller name held in the context; Apply_Transfer_Hints is the way to pass
        // another one.
        Transfer_Hints(context, controls, context.Link.Controller_Name);
        windows.Form_ViretoGAS->TabSheet_AutoCalibration->ACB_Fill_Script_List(english);
    });
    // Must follow Apply_Main_Hints, which has just written the bar's hints in the menu's language.
    // With the English menu on and the Configuration page shown, this puts them back into the
    // chosen language.
    Bar_Hints_English_Menu(context, windows, controls);
}

// Ends the transmit and receive hints with the controller's name, so it has to run again whenever
// that name changes. With name "X" the hint of Button_CFG_Transmitt reads "T" in quotes, a dash,
// the looked-up text, a space and X.
void Transfer_Hints(Program_Context& context, const Control_Index& controls, const QString& name)
{
    const bool english = English_Menu_On(context);
    const Text_Lookup lookup = Lookup_Of(context);
    In_Language(context, [&] {
        // Sets the text as it is, without the wrapping that the hints from Main_Hints get.
        const auto hint = [&](const char* control, const QString& text) {
            if (QWidget* w = Find(controls, control))
                w->setToolTip(text);
        };
        const auto text = [&](const char* key) { return lookup(QLatin1String(key), english); };
        hint("Button_CFG_Transmitt", QStringLiteral("\"T\" - ") + text("Button_CFG_Transmitt_Hint") + u' ' + name);
        hint("Button_CFG_Receiv", QStringLiteral("\"R\" - ") + text("Button_CFG_Receiv_Hint") + u' ' + name);
        hint("Button_CLB_Transmitt", QStringLiteral("\"T\" - ") + text("Button_CLB_Transmitt_Hint") + u' ' + name);
        hint("Button_CLB_Receiv", QStringLiteral("\"R\" - ") + text("Button_CLB_Receiv_Hint") + u' ' + name);
        hint("Button_ACB_Test_Receiv", text("Button_ACB_Test_Receiv_Hint") + u' ' + name);
        hint("Button_ACB_Test_Transmitt", text("Button_ACB_Test_Transmitt_Hint") + u' ' + name);
        // The About lines for T and R are missing from Captions because they end with the
        // controller's name. They follow the menu's language, unlike the letters listed there.
        Set_Caption(Find(controls, "Label_About_Letter_T"),
            QStringLiteral("\"T\" - ") + text("Label_About_Letter_T") + QStringLiteral("  ") + name);
        Set_Caption(Find(controls, "Label_About_Letter_R"),
            QStringLiteral("\"R\" - ") + text("Label_About_Letter_R") + QStringLiteral("  ") + name);
    });
}

// Rewrites just the bar's hints, whose language depends on the current page while the English menu
// is on.
void Bar_Hints_English_Menu(Program_Context& context, ViretoGAS_Windows& windows, const Control_Index& controls)
{
    // With the option off, Apply_Main_Hints has already written these hints in the chosen
    // language, and a change of page does not alter that.
    if (!English_Menu_On(context))
        return;
    // On the Configuration page the bar's hints go to the help line, which speaks the chosen language.
    const bool english = !On_Configuration_Page(windows);
    // Picks the bar's rows out of Main_Hints, so their keys and hot-key prefixes are kept in one
    // place.
    const Text_Lookup lookup = Lookup_Of(context);
    In_Language(context, [&] {
        for (const Text_Row& row : Main_Hints)
            if (Contains(Bar_Controls, QLatin1String(row.Control)))
                if (QWidget* w = Find(controls, row.Control))
                    w->setToolTip(Wrap_Hint_Text(Row_Text(row, lookup, english), Hint_Length_Of(context)));
    });
}

} // namespace

// Takes the name as a parameter, so the caller can show one that differs from the context's
// Controller_Name.
void Apply_Transfer_Hints(Program_Context& context, TForm_ViretoGAS* main, const QString& name)
{
    Transfer_Hints(context, Control_Index(*main), name);
}

// Builds its own index for callers that have none. It does nothing visible unless the English menu
// is on.
void Apply_Bar_Hints_English_Menu(Program_Context& context, ViretoGAS_Windows& windows)
{
    Bar_Hints_English_Menu(context, windows, Control_Index(*windows.Form_ViretoGAS));
}

// Gives the hint controls their filter and a starting flag. Each call creates another filter on
// the main window and resets the flags, so it belongs at the start, before the Show_Hint setting
// is applied.
void Install_Hint_Flags(ViretoGAS_Windows& windows)
{
    TForm_ViretoGAS* main = windows.Form_ViretoGAS;
    const Control_Index controls(*main);
    // A single filter object, owned by the main window, serves all the controls visited below.
    QObject* filter = Hint_Flag_Filter(main);
    const auto install = [&](QWidget* w) {
        if (!w)
            return;
        // The window's design shows no hints but on a few controls, until the option is applied.
        Set_Hint_Flag(w, Contains(Design_Hints, w->objectName()));
        w->installEventFilter(filter);
    };
    // A control reached by more than one of these loops still runs the filter once per event,
    // because Qt moves a filter that is already installed instead of adding it again.
    for (const Text_Row& row : Main_Hints)
        install(Find(controls, row.Control));
    for (const char* name : Extra_Hints)
        install(Find(controls, name));
    // Takes the named children that exist now. Controls added to the page later get no filter, and
    // their flags then have no effect.
    for (QWidget* w : main->TabSheet_Configuration->findChildren<QWidget*>())
        if (!w->objectName().isEmpty())
            install(w);
}

// Brings flags and cursors in line with the Show_Hint setting for the page that is current. Hints
// count as on when there are no settings.
void Apply_Show_Hint_Setting(Program_Context& context, ViretoGAS_Windows& windows)
{
    const bool on = !context.Settings || context.Settings->Show_Hint;
    const Control_Index controls(*windows.Form_ViretoGAS);
    // The bar's controls are left out here because their flag also depends on the page;
    // Set_Show_Hint_Controls handles them below.
    for (const Text_Row& row : Main_Hints)
        if (!Contains(Bar_Controls, QLatin1String(row.Control)))
            Set_Hint_Flag(Find(controls, row.Control), on);
    for (const char* name : Extra_Hints)
        Set_Hint_Flag(Find(controls, name), on);
    // The Configuration page explains its items on its own help line while it is shown.
    Set_Show_Hint_Controls(windows, controls, on && !On_Configuration_Page(windows));
    // Sets both groups of labels first; the next step then takes the help cursor off the
    // Configuration labels alone if their page is shown.
    Set_Help_Cursor_Labels(controls, on ? Qt::WhatsThisCursor : Qt::ArrowCursor);
    if (On_Configuration_Page(windows))
        Set_Help_Cursor_CFG_Labels(controls, Qt::ArrowCursor);
}

// To be called after the page control has switched, since the steps below ask it for the current
// page. It handles what depends on the page and leaves the flags of the other hint controls as
// Apply_Show_Hint_Setting set them.
void Page_Change_Hints(Program_Context& context, ViretoGAS_Windows& windows)
{
    const Control_Index controls(*windows.Form_ViretoGAS);
    // The bar's hint language differs between the Configuration page and the others while the
    // English menu is on, so it is renewed at each change of page.
    Bar_Hints_English_Menu(context, windows, controls);
    const bool on = !context.Settings || context.Settings->Show_Hint;
    if (On_Configuration_Page(windows)) {
        Set_Help_Cursor_Labels(controls, Qt::ArrowCursor);
        // Off whatever the setting says, because this page explains its items on its help line.
        Set_Show_Hint_Controls(windows, controls, false);
    } else {
        Set_Help_Cursor_CFG_Labels(controls, on ? Qt::WhatsThisCursor : Qt::ArrowCursor);
        // Leaving the Configuration page gives these controls the state of the setting again, so
        // hints switched off there stay off.
        Set_Show_Hint_Controls(windows, controls, on);
    }
}
