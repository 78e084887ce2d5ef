/*
 * Turns a table of text rows into the widgets of the configuration page and then gives access to
 * them by name. The prefix of a name picks the widget class, and its position in the row picks the
 * grid cell. The constructor builds the frames, the options list, the groups and the bottom rows
 * in that order, because later steps look up widgets that earlier ones put into Controls. The
 * option groups lie in no layout: Place_Group sizes and moves them by hand inside the options
 * area. The accessors at the end do nothing, or return a neutral value, for a name they cannot
 * use.
 */
#include "config/forms/cfg_page_layout.h"
#include "config/cfg_editor_rows.h"
#include "config/cfg_page_rules.h"
#include "config/config_members.h"
#include "config/option_lists.h"
#include "platform/forms/cfg_up_down.h"
#include "platform/forms/control_font.h"
#include "platform/forms/named_controls.h"
#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QSlider>
#include <QStyle>
#include <QVBoxLayout>
#include <algorithm>

namespace
{
// The table is a small language read by Build_Groups. A row is a list of control names separated
// by spaces, one grid row each. A row holding one GroupBox_ or Panel_ name opens a frame inside
// the group, and "end" goes back to the group's own rows. A leading "*" makes the row a plain
// sequence of cells without the usual column rules.
std::vector<CFG_Group_Layout> Build()
{
    // A long row is written as several adjacent literals that the compiler joins, so each part but
    // the last must end with a space. Without it two names would melt into one, and neither
    // control could be found later.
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
                "Label_CFG_Pult_Name",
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

// The table is built on the first call and kept until the program ends, so references and the text
// pointers in it stay valid.
const std::vector<CFG_Group_Layout>& CFG_Group_Layouts()
{
    static const std::vector<CFG_Group_Layout> layouts = Build();
    return layouts;
}

// The order is the order from left to right in which Build_Bottom places them.
const std::vector<const char*>& CFG_Influence_Buttons()
{
    static const std::vector<const char*> names { "Button_CFG_Infl_Clear", "Button_CFG_Infl_Default" };
    return names;
}

// The last entry is an edit, not a button, so code that walks this list must not cast blindly to
// QPushButton. Build_Bottom makes all of them hidden.
const std::vector<const char*>& CFG_Client_Buttons()
{
    static const std::vector<const char*> names { "Button_CFG_User_Find", "Button_CFG_User_Find_Again",
        "Button_CFG_User_New", "Button_CFG_User_View", "Edit_CFG_User_Find" };
    return names;
}

// ------------------------------------------------------------------------------------------------------------
// Building the page

namespace
{
// The picture column and the label column of the options list (design units).
constexpr int List_Design_Width = 233;
// Also the minimum height of the options area, so that the two panels beside each other never ask
// for different heights.
constexpr int List_Design_Height = 450;
// The space between the rows of a group, and how much more a short group may take on a large area.
constexpr int Group_Row_Spacing = 3;
// In pixels, added to the plain spacing: 3 + 13 gives the 16 pixels of a normal area. Place_Group
// multiplies it by the area's scale, so at 1.4 it is 18 and the rows stand up to 21 pixels apart.
constexpr int Group_Row_Spread = 13;
// The options area of a maximised window on a 1366 x 768 screen: the size the groups are designed for. A larger area
// widens a group and spreads its rows with it, up to 1.4 times (a 1920 x 1080 screen).
constexpr QSize Group_Design_Area(880, 590);
// Reached at an area of 1232 x 826 (880 and 590 times 1.4). Both sides have to grow, since
// Place_Group takes the smaller of the two ratios.
constexpr double Group_Max_Scale = 1.4;

// Looks the text up in the translation context "Configuration_Page"; without a translation the
// given text itself comes back.
QString Page_Text(const char* text)
{
    return QCoreApplication::translate("Configuration_Page", text);
}

// Forwards to the public static rule, so that this file's helpers and outside callers cannot
// disagree about what a label is.
bool Is_Label_Name(const QString& name)
{
    return CFG_Page_Layout::Is_Label_Name(name);
}

bool Is_Value_Edit(const QString& name)
{
    return CFG_Page_Layout::Is_Value_Edit(name);
}

// The order of the tests matters. Labels are tested first because RadioGroup_CFG_Check_Sensors1
// and 2 are captions although they begin like a group box. The widget belongs to the given parent;
// the caller still has to Register it and put it into a layout. value_edit_row says that the row
// is a short one with room for a wider value box.
QWidget* Make_Control(const QString& name, QWidget* parent, bool value_edit_row)
{
    QWidget* w = nullptr;
    if (Is_Label_Name(name)) {
        auto* label = new QLabel(Caption_From_Name(name), parent);
        label->setWordWrap(false);
        w = label;
    } else if (name.startsWith(QLatin1String("Edit_"))) {
        auto* edit = new QLineEdit(parent);
        if (Is_Value_Edit(name)) {
            edit->setReadOnly(true);
            // Rows of up to four names get 70 pixels, longer table rows 56, so that several value
            // boxes fit side by side. The caller decides this from the number of names in the row.
            edit->setFixedWidth(value_edit_row ? 70 : 56);
            // The width at the design font; a larger font widens the box (Place_Group).
            edit->setProperty("Design_Width", edit->width());
            edit->setAlignment(Qt::AlignRight);
        } else {
            // Free text, such as a car model or a phone number, may grow with its column, so it
            // gets a lower bound instead of a fixed width and stays editable.
            edit->setMinimumWidth(200);
        }
        w = edit;
    } else if (name.startsWith(QLatin1String("UpDown_"))) {
        w = new CFG_Up_Down(parent);
    } else if (name.startsWith(QLatin1String("CheckBox_"))) {
        w = new QCheckBox(parent);
    } else if (name.startsWith(QLatin1String("RadioButton_"))) {
        w = new QRadioButton(parent);
    } else if (name.startsWith(QLatin1String("ComboBox_"))) {
        auto* combo = new QComboBox(parent);
        combo->setMinimumWidth(160);
        w = combo;
    } else if (name.startsWith(QLatin1String("Button_"))) {
        w = new QPushButton(Caption_From_Name(name), parent);
    } else if (name.startsWith(QLatin1String("TrackBar_"))) {
        auto* slider = new QSlider(Qt::Vertical, parent);
        // The slider holds its value inside this range, so a position outside it given to
        // Set_Position ends at 0 or 1023.
        slider->setRange(0, 1023);
        slider->setFixedHeight(110);
        w = slider;
    } else if (name.startsWith(QLatin1String("Memo_"))) {
        auto* memo = new QPlainTextEdit(parent);
        memo->setMinimumSize(380, 160);
        w = memo;
    } else if (name.startsWith(QLatin1String("Image_"))) {
        auto* image = new QLabel(parent);
        image->setFixedSize(18, 18);
        w = image;
    } else if (name.startsWith(QLatin1String("GroupBox_")) || name.startsWith(QLatin1String("RadioGroup_"))) {
        w = new QGroupBox(Caption_From_Name(name), parent);
    } else {
        // Meant for the Panel_ names, but an unknown prefix ends here too. A mistyped name
        // therefore gives an empty frame, and a later lookup with the intended class finds
        // nothing.
        auto* frame = new QFrame(parent);
        w = frame;
    }
    // Has to happen before Register, which takes its key from the object name.
    w->setObjectName(name);
    return w;
}
} // namespace

// The test is for "Label" without an underscore because the table also holds LabelCFG_Level_90.
// The two RadioGroup_ names are the captions beside the radio buttons of
// RadioGroup_CFG_Check_Sensors, whose own name has no digit at the end and stays a group box.
bool CFG_Page_Layout::Is_Label_Name(const QString& name)
{
    return name.startsWith(QLatin1String("Label")) || name == QLatin1String("RadioGroup_CFG_Check_Sensors1")
        || name == QLatin1String("RadioGroup_CFG_Check_Sensors2");
}

// Car and owner edits take the fitter's text.
bool CFG_Page_Layout::Is_Value_Edit(const QString& name)
{
    // A value edit is read-only, right-aligned and of fixed width, and its text is meant to come
    // from code. The search edit and Edit_CFG_Depend share the prefix but are typed into or sized
    // differently, so they are left out here.
    return name.startsWith(QLatin1String("Edit_CFG_")) && name != QLatin1String("Edit_CFG_User_Find")
        && name != QLatin1String("Edit_CFG_Depend");
}

// Build_Frames must come first, as it makes the page's layout and the panels the others use as
// parents. Build_Bottom must follow Build_Groups, because it looks up the password button made
// there. The labels are collected last, when the controls are registered; the name is tested as
// well as the class, since the Image_ controls are QLabels too and carry no caption.
CFG_Page_Layout::CFG_Page_Layout(QWidget& page)
    : Page(page)
{
    Build_Frames();
    Build_Options_List();
    Build_Groups();
    Build_Bottom();
    for (QWidget* w : std::as_const(Controls))
        if (auto* label = qobject_cast<QLabel*>(w); label && Is_Label_Name(label->objectName()))
            Page_Labels.push_back(label);
}

// The outer column starts with two rows: the list with the options area, then the help line.
// Build_Bottom later inserts a row between them and appends the button row. Only the first row has
// a stretch factor, so spare height goes to the options.
void CFG_Page_Layout::Build_Frames()
{
    auto* outer = new QVBoxLayout(&Page);
    outer->setContentsMargins(4, 4, 4, 4);
    auto* top = new QHBoxLayout;
    outer->addLayout(top, 1);

    Panel_CFG_Options_List = Named<QFrame>(&Page, QStringLiteral("Panel_CFG_Options_List"));
    Panel_CFG_Options_List->setFrameShape(QFrame::StyledPanel);
    // A starting width; Fit_Options_List_Width sets it again once the entries have their texts.
    Panel_CFG_Options_List->setFixedWidth(List_Design_Width);
    Panel_CFG_Options_List->setMinimumHeight(List_Design_Height);
    top->addWidget(Panel_CFG_Options_List);

    Panel_CFG_Options = Named<QFrame>(&Page, QStringLiteral("Panel_CFG_Options"));
    Panel_CFG_Options->setFrameShape(QFrame::StyledPanel);
    Panel_CFG_Options->setMinimumSize(560, List_Design_Height);
    top->addWidget(Panel_CFG_Options, 1);
    Register(Panel_CFG_Options_List);
    Register(Panel_CFG_Options);

    Panel_CFG_Options_Help = Named<QFrame>(&Page, QStringLiteral("Panel_CFG_Options_Help"));
    Panel_CFG_Options_Help->setFrameShape(QFrame::StyledPanel);
    auto* help = new QHBoxLayout(Panel_CFG_Options_Help);
    help->setContentsMargins(2, 2, 2, 2);
    Label_CFG_Help = Named<QLabel>(Panel_CFG_Options_Help, QStringLiteral("Label_CFG_Help"), QStringLiteral(" "));
    Label_CFG_Help->setAlignment(Qt::AlignCenter);
    Label_CFG_Help->setWordWrap(true);
    // The height is fixed so that a help text of one line or of two leaves the options area, and
    // the groups centred in it, where they are.
    Label_CFG_Help->setFixedHeight(40);
    help->addWidget(Label_CFG_Help);
    outer->addWidget(Panel_CFG_Options_Help);
    Register(Panel_CFG_Options_Help);
    Register(Label_CFG_Help);
}

// Stores a plain pointer under the object name; the widget stays owned by its Qt parent. The name
// must be set and the pointer must not be null.
void CFG_Page_Layout::Register(QWidget* w)
{
    Controls.insert(w->objectName(), w);
}

// Gives each option entry two pictures and a text: for number 3 they are Image_CFG_3_off,
// Image_CFG_3_on and Label_CFG_3. They get no layout and start hidden, so they still have to be
// placed and shown. The label is made after the pictures because a younger sibling lies on top in
// Qt; the other way round the picture would cover the text.
void CFG_Page_Layout::Build_Options_List()
{
    for (const auto& entry : CFG_Option_Entries()) {
        const QString n = QString::number(entry.Number);
        for (const char* state : { "off", "on" }) {
            auto* image = new QLabel(Panel_CFG_Options_List);
            image->setObjectName(QStringLiteral("Image_CFG_%1_%2").arg(n, QLatin1String(state)));
            image->setCursor(Qt::PointingHandCursor);
            image->hide();
            Register(image);
        }
        auto* label = new QLabel(Caption_From_Name(QLatin1String(entry.Group)), Panel_CFG_Options_List);
        label->setObjectName(QStringLiteral("Label_CFG_") + n);
        label->setCursor(Qt::PointingHandCursor);
        label->setAlignment(Qt::AlignVCenter | Qt::AlignLeft);
        label->hide();
        Register(label);
    }
    // Comes after the loop because it finds the pictures' labels through Controls.
    Draw_Options_Pictures();
}

// The entry pictures are drawn by the page: a panel with a round mark, plain while off, lit while on.
void CFG_Page_Layout::Draw_Options_Pictures(int width)
{
    // The pictures depend on their width alone: a list built again at the same width keeps them.
    width = std::max(width, 40);
    // The early return also skips handing the pictures to the labels, so the entry labels must
    // exist before the first call at a given width. Widths below 40 count as 40: asking for 10 and
    // then for 30 draws once.
    if (width == Options_Picture_Width)
        return;
    Options_Picture_Width = width;
    // Every entry shows the same two pictures: each is drawn once and shared.
    QPixmap pictures[2];
    // The flag doubles as the index: pictures[0] is the off state and pictures[1] the on state.
    for (bool on : { false, true }) {
        // As wide as the row: only the height is scaled, so the mark stays round.
        QPixmap& pixmap = pictures[on];
        pixmap = QPixmap(width, 23);
        pixmap.fill(Qt::transparent);
        QPainter p(&pixmap);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(QPen(on ? QColor(0x20, 0x60, 0xB0) : QColor(0xA0, 0xA0, 0xA0), 1));
        p.setBrush(on ? QColor(0xC8, 0xE0, 0xFF) : QColor(0xF4, 0xF4, 0xF4));
        // A line one pixel wide is centred on its coordinate, so starting at 0.5 lets it cover
        // whole pixels. In a picture 23 high the frame runs from 0.5 to 22.5 and its lower edge is
        // not cut off.
        p.drawRoundedRect(QRectF(0.5, 0.5, pixmap.width() - 1, 22), 4, 4);
        p.setBrush(on ? QColor(0x20, 0x80, 0xE0) : QColor(0xC0, 0xC0, 0xC0));
        p.setPen(Qt::NoPen);
        // 13 pixels across with 5 above and 5 below it, which centres the mark in the height of
        // 23. It ends at x = 37, left of the row text, which starts at 72.
        p.drawEllipse(QRectF(24, 5, 13, 13));
    }
    for (const auto& entry : CFG_Option_Entries()) {
        for (bool on : { false, true }) {
            auto* image = Control_As<QLabel>(
                QStringLiteral("Image_CFG_%1_%2").arg(entry.Number).arg(QLatin1String(on ? "on" : "off")));
            if (!image)
                continue;
            image->setPixmap(pictures[on]);
            image->setScaledContents(true);
        }
    }
}

// Walks the rows of a group with four variables. target and target_grid are where controls go now,
// row_index is the next row there, and outer_row is the next free row of the group itself. In
// GroupBox_IN_Car the first four rows take 0 to 3; the date frame takes row 4 and its contents
// count from 0 again; "end" returns to row 5, where the service-time frame opens.
void CFG_Page_Layout::Build_Groups()
{
    for (const auto& layout : CFG_Group_Layouts()) {
        const QString group_name = QLatin1String(layout.Group);
        // The name in the table has to begin with GroupBox_ or RadioGroup_. With another prefix
        // the cast gives null, and Register reads the object name through that pointer.
        auto* group = qobject_cast<QGroupBox*>(Make_Control(group_name, Panel_CFG_Options, false));
        Register(group);
        auto* grid = new QGridLayout(group);
        grid->setHorizontalSpacing(6);
        grid->setVerticalSpacing(Group_Row_Spacing);
        QWidget* target = group;
        QGridLayout* target_grid = grid;
        int row_index = 0;
        int outer_row = 0;
        for (const char* row_text : layout.Rows) {
            // Doubled spaces do no harm, as empty parts are dropped, but a row needs at least one
            // name because front() is read next.
            QStringList names = QString::fromLatin1(row_text).split(QLatin1Char(' '), Qt::SkipEmptyParts);
            const bool sequential = names.front() == QLatin1String("*");
            if (sequential)
                names.removeFirst();
            // Nothing is placed for "end"; it only points back to the group and continues at the
            // row kept in outer_row.
            if (names.size() == 1 && names[0] == QLatin1String("end")) {
                target = group;
                target_grid = grid;
                row_index = outer_row;
                continue;
            }
            // The frame's parent is the group whatever target is, so frames do not nest. A new
            // frame may follow without "end", but further rows of the group itself need it.
            if (names.size() == 1
                && (names[0].startsWith(QLatin1String("GroupBox_")) || names[0].startsWith(QLatin1String("Panel_")))) {
                QWidget* frame = Make_Control(names[0], group, false);
                Register(frame);
                // A column span of -1 reaches to the last column, so the frame is as wide as the
                // group's rows however many columns these use.
                grid->addWidget(frame, outer_row++, 0, 1, -1);
                target = frame;
                target_grid = new QGridLayout(frame);
                // A panel shows no border, so it gets no left margin and its controls start at the
                // left edge of the group's rows; a framed box keeps 6 pixels.
                target_grid->setContentsMargins(names[0].startsWith(QLatin1String("Panel_")) ? 0 : 6, 4, 6, 4);
                target_grid->setHorizontalSpacing(6);
                target_grid->setVerticalSpacing(3);
                // The longest row inside a frame has nine controls, in columns 0 to 8. Column 12
                // stays empty and can take the spare width.
                target_grid->setColumnStretch(12, 1); // contents packed to the left
                row_index = 0;
                continue;
            }
            // Four is the length of the fullest ordinary row: check box, label, edit and up-down.
            // Anything longer is a table whose cells simply follow each other from column 0.
            const bool value_row = names.size() <= 4;
            const bool table_row = sequential || names.size() > 4;
            int column = 0;
            // Column 0 is kept for check boxes and radio buttons. "CheckBox Label Edit UpDown"
            // fills columns 0 to 3 and "Label Edit UpDown" fills 1 to 3, so labels, edits and
            // up-downs line up from row to row.
            if (!table_row && !names[0].startsWith(QLatin1String("CheckBox_"))
                && !names[0].startsWith(QLatin1String("RadioButton_")))
                column = 1;
            QString row_label;
            // The first label of the row speaks for the entire row. In "CheckBox_CFG_PG_Preheating
            // Label_CFG_PG_Preheating Edit_... UpDown_..." all four names lead to that label, the
            // label to itself as well.
            for (const QString& name : names)
                if (Is_Label_Name(name)) {
                    row_label = name;
                    break;
                }
            for (const QString& name : names) {
                QWidget* w = Make_Control(name, target, value_row);
                Register(w);
                // Buttons are left out, so Row_Label_Of returns null for them even when they share
                // a row with a label, as Button_CFG_GAS_Accident_Current does.
                if (!row_label.isEmpty() && !name.startsWith(QLatin1String("Button_")))
                    Hover_Labels.insert(name, row_label);
                // Wider cells keep a long control from stretching a shared column. A combo box
                // after its label takes columns 2 to 4, and a heading that stands alone runs over
                // columns 1 to 3. Table rows keep one cell per control, or their columns would
                // shift.
                int span = 1;
                if (!table_row && name.startsWith(QLatin1String("ComboBox_")))
                    span = 3;
                if (!table_row && names.size() == 1 && Is_Label_Name(name))
                    span = 3;
                if (!table_row && name.startsWith(QLatin1String("Memo_")))
                    span = 4;
                // A value edit keeps to its up-down whatever the width of its column.
                const bool paired = !table_row && name.startsWith(QLatin1String("Edit_")) && Is_Value_Edit(name);
                target_grid->addWidget(w, row_index, column, 1, span, paired ? Qt::AlignRight : Qt::Alignment());
                column += span;
            }
            ++row_index;
            // Rows inside a frame must not move the group's own counter; otherwise "end" would
            // continue too far down and leave gaps.
            if (target == group)
                outer_row = row_index;
        }
        // The label column takes the spare width when Place_Group widens the group, which pushes
        // the editors to the right edge together.
        grid->setColumnStretch(1, 1);
        // The groups overlap, since all are placed in the same area, so they start hidden.
        group->hide();
    }
    // Pictures of the injector types appear in place of the timing editors; the level panels share one place.
    {
        // The picture of an injector type takes the place of the timing editors.
        QWidget* start = Control(QStringLiteral("Label_CFG_Inject_Start"));
        // Looks up the group made in the loop above; its layout is known to be the grid created
        // there, which makes the static cast valid.
        auto* group = Control(QStringLiteral("GroupBox_CFG_Injection"));
        auto* grid = static_cast<QGridLayout*>(group->layout());
        int row = 0, column = 0, rows = 0, columns = 0;
        // The row is read from the layout instead of being written as a number, so rows added
        // above it in the table do not break it. With the present table it is row 3.
        grid->getItemPosition(grid->indexOf(start), &row, &column, &rows, &columns);
        auto* image = new QLabel(group);
        image->setObjectName(QStringLiteral("Image_CFG_Inject_Type"));
        image->setAlignment(Qt::AlignCenter);
        image->setMaximumSize(320, 150);
        image->setScaledContents(false);
        image->hide();
        // The picture goes into cells that already hold the editors, which a grid allows. It
        // covers six rows, 3 to 8, so it and the controls below it should not be shown together;
        // it starts hidden.
        grid->addWidget(image, row, 0, 6, -1);
        Register(image);
    }
    // Replaces the 18 x 18 that Make_Control gives to every picture.
    if (auto* image = Control_As<QLabel>(QStringLiteral("Image_CFG_Polarity")))
        image->setFixedSize(110, 50);
    for (const char* name : { "Image_CFG_Plius", "Image_CFG_Minus" })
        if (auto* image = Control_As<QLabel>(QLatin1String(name)))
            image->setFixedSize(15, 15);
    // Both calls move widgets that the loop has placed and find them by name, so they have to
    // follow it.
    Build_Level_Group();
    Align_Influence_Headers();
    // Texts the layout needs before the language texts are applied: units, range marks and table headers.
    for (const QString& name : Controls.keys()) {
        auto* label = Control_As<QLabel>(name);
        if (!label || !name.endsWith(QLatin1String("_Dim")))
            continue;
        // The unit follows from the name: Label_CFG_Supp_TempGas_Dim gets degrees,
        // Label_CFG_Supp_Lambda_Dim gets V, and Label_CFG_Supp_DiffPress_Dim, which contains
        // neither word, gets bar.
        label->setText(name.contains(QLatin1String("Temp")) ? QStringLiteral("\u00B0C")
                : name.contains(QLatin1String("Lambda"))    ? QStringLiteral("V")
                                                            : QStringLiteral("bar"));
    }
    // The lookups here are used without a null test, so each of these names must stay in the
    // table.
    for (const auto& [name, text] :
        { std::pair { "Label_CFG_RPM_CollPress_1p", ".." }, std::pair { "Label_CFG_RPM_CollPress_2p", ".." },
            std::pair { "Label_CFG_Infl_Support", "Support" }, std::pair { "Label_CFG_Support2", "Support" },
            std::pair { "Label_CFG_Influence", "Influence" }, std::pair { "Label_CFG_Level_0", "0" } })
        Control_As<QLabel>(QLatin1String(name))->setText(QLatin1String(text));
    // The input row's header is a background of the switch-panel copy, without a text of its own.
    Control_As<QLabel>(QStringLiteral("Label_CFG_Level_Sensor_Current_Fon"))->setText(QString());
    // These controls are hidden rather than dropped from the table, because code still reaches
    // them by name: two of the up-downs get their ranges further down.
    for (const char* name :
        { "Label_CFG_Period_Save_Map", "Edit_CFG_Period_Save_Map", "UpDown_CFG_Period_Save_Map",
            "Label_CFG_Num_Save_Map", "Edit_CFG_Num_Save_Map", "UpDown_CFG_Num_Save_Map", "Label_CFG_Influence_Control",
            "Edit_CFG_Infl_CollPress", "UpDown_CFG_Infl_CollPress", "Button_CFG_Infl_CollPress_Set" })
        Control(QLatin1String(name))->hide();
    // Timing editors start locked; the injector type unlocks them for "ANOTHER".
    for (const char* name : { "Label_CFG_Inject_Start", "Edit_CFG_Inject_Start", "UpDown_CFG_Inject_Start",
             "Label_CFG_Inject_PWM_DutyCycle", "Edit_CFG_Inject_PWM_DutyCycle", "UpDown_CFG_Inject_PWM_DutyCycle",
             "Label_CFG_Inject_PWM_Freq", "Edit_CFG_Inject_PWM_Freq", "UpDown_CFG_Inject_PWM_Freq",
             "Label_CFG_Inject_PWM_Accelerator", "Edit_CFG_Inject_PWM_Accelerator",
             "UpDown_CFG_Inject_PWM_Accelerator" })
        Set_Enabled(QLatin1String(name), false);

    // The RPM-dependence grid takes the collector-pressure group's place while it is in use; its editor fills
    // this frame and shows or hides it (Services->RPM_Grid_Show).
    auto* depend = Make_Control(QStringLiteral("Panel_CFG_Depend"), Panel_CFG_Options, false);
    Register(depend);
    // This layout manages the frame of the grid alone. The groups are children of the same panel
    // but are not added to it, so it neither moves nor resizes them; Place_Group does that.
    auto* depend_layout = new QVBoxLayout(Panel_CFG_Options);
    depend_layout->setContentsMargins(0, 0, 0, 0);
    depend_layout->addWidget(depend);
    depend->hide();

    // Value ranges of the up-downs from the member table.
    for (const auto& row : CFG_Editor_Rows()) {
        auto* up_down = Control_As<CFG_Up_Down>(QLatin1String(row.Editor));
        const Member_Descriptor* d = Find_Member(QLatin1String(row.Key));
        // Skipped are rows whose editor is not an up-down, whose key has no member, or whose
        // member has no range. Such an up-down keeps its default limits unless the table below
        // names it.
        if (!up_down || !d || !d->Has_Range())
            continue;
        up_down->setRange(d->Min, d->Max);
        up_down->Set_Increment(d->Step);
    }
    // Editors whose range is their own, not the member's.
    struct Own_Range {
        const char* Editor;
        int Min, Max, Step;
    };
    // Applied after the member table, so an up-down that occurs in both ends with the values given
    // here. They are starting values: Set_Range, Set_Minimum and Set_Increment can change them
    // while the page is in use.
    const Own_Range own[] = {
        { "UpDown_CFG_PG_Delay", 5, 60, 1 },
        { "UpDown_CFG_Inject_PWM_DutyCycle", 1, 100, 1 },
        { "UpDown_CFG_Inject_PWM_Freq", 1, 32000, 1 },
        { "UpDown_CFG_Inject_PWM_Accelerator", 0, 255, 1 },
        { "UpDown_CFG_Inject_Num", 4, 8, 1 },
        { "UpDown_CFG_Num_Save_Map", 1, 15, 1 },
        { "UpDown_CFG_Level_Etalon", 0, 1200, 1 },
        { "UpDown_CFG_Infl_CollPress", -95, 95, 5 },
        { "UpDown_CFG_ST_Mileage", 0, 32000, 100 },
    };
    for (const auto& r : own)
        if (auto* up_down = Control_As<CFG_Up_Down>(QLatin1String(r.Editor))) {
            up_down->setRange(r.Min, r.Max);
            up_down->Set_Increment(r.Step);
        }
}

// Adds two rows: the extra buttons, which start hidden, and the main buttons with the car-file
// label. The main ones are made with Named instead of Make_Control, so their captions are
// translatable texts and not derived from the control's name.
void CFG_Page_Layout::Build_Bottom()
{
    auto* extra = new QHBoxLayout;
    for (const char* name : CFG_Influence_Buttons()) {
        QWidget* w = Make_Control(QLatin1String(name), &Page, false);
        Register(w);
        w->hide();
        extra->addWidget(w);
    }
    for (const char* name : CFG_Client_Buttons()) {
        QWidget* w = Make_Control(QLatin1String(name), &Page, false);
        Register(w);
        w->hide();
        // The search button keeps its pressed state, so Checked can tell whether it is down; the
        // other buttons of the row are plain ones.
        if (auto* button = qobject_cast<QPushButton*>(w); button && QLatin1String(name) == "Button_CFG_User_Find")
            button->setCheckable(true);
        extra->addWidget(w);
    }
    extra->addStretch();
    // Index 1 is between the options row and the help line that Build_Frames added. The cast
    // relies on that method having given the page a QVBoxLayout.
    static_cast<QVBoxLayout*>(Page.layout())->insertLayout(1, extra);

    auto* buttons = new QHBoxLayout;
    Button_CFG_Receiv = Named<QPushButton>(&Page, QStringLiteral("Button_CFG_Receiv"), Page_Text("Receive"));
    Button_CFG_Transmitt = Named<QPushButton>(&Page, QStringLiteral("Button_CFG_Transmitt"), Page_Text("Transmit"));
    Button_CFG_Save = Named<QPushButton>(&Page, QStringLiteral("Button_CFG_Save"), Page_Text("Save"));
    Button_CFG_Load = Named<QPushButton>(&Page, QStringLiteral("Button_CFG_Load"), Page_Text("Load"));
    Button_CFG_Default = Named<QPushButton>(&Page, QStringLiteral("Button_CFG_Default"), Page_Text("Default"));
    Label_Car_File = Named<QLabel>(&Page, QStringLiteral("Label_Car_File"), QStringLiteral(" "));
    Label_Car_File->hide();
    for (QPushButton* b :
        { Button_CFG_Receiv, Button_CFG_Transmitt, Button_CFG_Save, Button_CFG_Load, Button_CFG_Default }) {
        Register(b);
        buttons->addWidget(b);
    }
    buttons->addSpacing(16);
    buttons->addWidget(Label_Car_File);
    buttons->addStretch();
    Register(Label_Car_File);
    static_cast<QVBoxLayout*>(Page.layout())->addLayout(buttons);
    // Not a new button: it was made from the rows of GroupBox_IN_User, and here its pointer is
    // kept for quick use.
    Button_CFG_User_Password = Control_As<QPushButton>(QStringLiteral("Button_CFG_User_Password"));
}

// The column headers of the second influence table stand over the columns of the boxes below them (an edit and
// its up-down each), not over the columns of the group.
void CFG_Page_Layout::Align_Influence_Headers()
{
    // The three headers move from the group's grid into a small grid of their own that repeats the
    // columns of the first box. If the group or the box has no grid, the headers stay where
    // Build_Groups put them.
    QWidget* first_box = Control(QStringLiteral("GroupBox_CFG_DiffPress"));
    QWidget* group = Control(QStringLiteral("GroupBox_CFG_Infl_Supp2"));
    auto* grid = qobject_cast<QGridLayout*>(group ? group->layout() : nullptr);
    auto* box_grid = qobject_cast<QGridLayout*>(first_box ? first_box->layout() : nullptr);
    if (!grid || !box_grid)
        return;
    QWidget* first = Control(QStringLiteral("Label_CFG_Infl_Smaller2"));
    int row = 0, column = 0, rows = 0, columns = 0;
    grid->getItemPosition(grid->indexOf(first), &row, &column, &rows, &columns);
    auto* header = new QWidget(group);
    auto* header_grid = new QGridLayout(header);
    const int frame = first_box->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, first_box);
    // The box's contents start after its frame line and its left margin, so the headers are
    // indented by both. With a margin of 6 and a frame of 1 they start at 7.
    header_grid->setContentsMargins(box_grid->contentsMargins().left() + frame, 0, 0, 0);
    header_grid->setHorizontalSpacing(box_grid->horizontalSpacing());
    header_grid->setVerticalSpacing(0);
    int at = 0;
    for (const char* name : { "Label_CFG_Infl_Smaller2", "Label_CFG_Infl_Bigger2", "Label_CFG_Support2" }) {
        QWidget* label = Control(QLatin1String(name));
        // A widget belongs to one layout at a time, so it leaves the old grid first. Adding it to
        // the new one also makes the header widget its parent; lookups by name go on working
        // because Controls holds the same pointer.
        grid->removeWidget(label);
        header_grid->addWidget(label, 0, at, 1, 2);
        // Flat copies of an edit and its up-down give the columns the widths of the boxes' columns.
        auto* edit = new QLineEdit(header);
        edit->setFixedWidth(Control(QStringLiteral("Edit_CFG_Infl_DiffPress_S"))->minimumWidth());
        // Place_Group reads this property and repeats the named edit's width whenever it adapts
        // the boxes to the font. Without it the headers would drift away from their columns with a
        // larger font.
        edit->setProperty("Width_Like", QStringLiteral("Edit_CFG_Infl_DiffPress_S"));
        // The copies are flattened and not hidden, because a layout gives no room to hidden
        // widgets and the columns would collapse.
        edit->setFixedHeight(0);
        auto* up_down = new CFG_Up_Down(header);
        up_down->setFixedHeight(0);
        header_grid->addWidget(edit, 1, at);
        header_grid->addWidget(up_down, 1, at + 1);
        at += 2;
    }
    // at is 6 here, after three pairs of columns. The empty column takes the rest of the width, so
    // the pairs keep the sizes of their copies.
    header_grid->setColumnStretch(at, 1);
    grid->addWidget(header, row, 0, 1, -1);
}

// Places the group of each option entry, shown or hidden. An entry without a group is passed over,
// as Place_Group returns at once on null.
void CFG_Page_Layout::Centre_Groups()
{
    for (const auto& entry : CFG_Option_Entries())
        Place_Group(Control(QLatin1String(entry.Group)));
}

// A group is centred in the options area. On a large area it takes a good part of it, so that it does not sit as
// a small panel in an empty field: its controls grow with the area (its texts with the window), it takes three quarters
// of the width (at most 960 pixels, times the growth) and, for a short group, rows moved apart (at most 16 pixels
// between them) until it fills about two thirds of the height; never less than it needs.
void CFG_Page_Layout::Place_Group(QWidget* group, bool keep_place)
{
    if (!group)
        return;
    const QRect area = Panel_CFG_Options->rect();
    // The group's texts take the window's font, which grows with the window; its room grows with the area.
    const double scale = std::clamp(
        std::min(double(area.width()) / Group_Design_Area.width(), double(area.height()) / Group_Design_Area.height()),
        1.0, Group_Max_Scale);
    // Value boxes hold five digits in the group's font, never narrower than designed; the headers' flat copies follow
    // the box they stand for.
    const QList<QLineEdit*> edits = group->findChildren<QLineEdit*>();
    // Has to run before the group is measured, since the width of the boxes is part of the size it
    // needs. The first pass sets the real boxes and the second copies their widths, so the order
    // of the two loops matters as well.
    for (QLineEdit* edit : edits)
        if (const int design = edit->property("Design_Width").toInt(); design > 0)
            edit->setFixedWidth(std::max(design, edit->fontMetrics().horizontalAdvance(QStringLiteral("00000")) + 14));
    for (QLineEdit* edit : edits)
        if (const QString like = edit->property("Width_Like").toString(); !like.isEmpty())
            if (const QWidget* box = Control(like))
                edit->setFixedWidth(box->minimumWidth());
    auto* grid = qobject_cast<QGridLayout*>(group->layout());
    // In place, the rows keep their spacing, so that those above a shown or hidden row stay still, as long as the
    // group still fits below its top.
    bool spaced = false;
    if (keep_place && grid) {
        group->adjustSize();
        // bottom() is the last pixel inside the area, hence the + 1. In an area 590 high, a group
        // at y = 200 that needs 380 ends at 580 and keeps its spacing; one that needs 400 would
        // end at 600, so its spacing is worked out again.
        spaced = group->y() + group->sizeHint().expandedTo(group->minimumSizeHint()).height() <= area.bottom() + 1;
    }
    // Back to the tight spacing before measuring. Otherwise the gaps from an earlier call would
    // count as needed height, and a group could not become compact again in a smaller area.
    if (grid && !spaced)
        grid->setVerticalSpacing(Group_Row_Spacing);
    group->adjustSize();
    QSize size = group->sizeHint().expandedTo(group->minimumSizeHint());
    if (grid && !spaced && grid->rowCount() > 1) {
        // Shares the missing height among the gaps, one fewer than the rows; the test for more
        // than one row also prevents a division by zero. In an area 590 high the target is 393: a
        // group of five rows needing 350 gets 43 / 4 = 10 more per gap, while one needing 200
        // would get 48 and is held at 13. A tall group gives a negative number and stays tight.
        const int spare = (area.height() * 2 / 3 - size.height()) / (grid->rowCount() - 1);
        if (spare > 0) {
            grid->setVerticalSpacing(Group_Row_Spacing + std::min(spare, int(Group_Row_Spread * scale)));
            group->adjustSize();
            size = group->sizeHint().expandedTo(group->minimumSizeHint());
        }
    }
    const int wide = std::min(std::max(area.width() * 3 / 4, 0), int(960 * scale));
    // The needed width wins over the wished one. An area 880 wide asks for 660; one 1400 wide but
    // only 590 high has scale 1 and stops at 960 instead of 1050. The 16 pixels keep a widened
    // group off the edges.
    size.setWidth(std::max(size.width(), std::min(wide, area.width() - 16)));
    const QPoint where = group->pos();
    group->resize(size);
    // Centred by default: 660 in 880 gives x = 110. A group larger than the area gets a negative
    // offset and overhangs equally on both sides.
    QPoint place(area.left() + (area.width() - size.width()) / 2, area.top() + (area.height() - size.height()) / 2);
    // In place, the old position is moved only as far as needed to bring the group inside: 400
    // high at y = 250 in an area of 590 goes up to 190. The inner max keeps the upper bound from
    // falling below the lower one, which std::clamp does not allow; a group too large for the area
    // then starts at its top left corner.
    if (keep_place)
        place = QPoint(std::clamp(where.x(), area.left(), std::max(area.left(), area.right() + 1 - size.width())),
            std::clamp(where.y(), area.top(), std::max(area.top(), area.bottom() + 1 - size.height())));
    group->move(place);
}

// The list is as wide as its longest entry needs (within bounds), so that no entry is cut.
void CFG_Page_Layout::Fit_Options_List_Width()
{
    // Uses the panel's full font, before the shrinking done by Set_Entry_Text. The texts come from
    // the properties, not from the labels, which may show a shortened form, so Set_Entry_Text has
    // to have stored them first.
    const QFontMetrics metrics(Panel_CFG_Options_List->font());
    int longest = 0;
    for (const auto& entry : CFG_Option_Entries()) {
        if (auto* label = Control_As<QLabel>(QStringLiteral("Label_CFG_%1").arg(entry.Number)))
            longest = std::max(longest,
                metrics.horizontalAdvance(
                    label->property("Entry_Text").toString() + label->property("Entry_Suffix").toString()));
    }
    // The row text starts 72 pixels in; a little room after it. The bound grows with the window's texts.
    const int widest = 2 * List_Design_Width * Window_Text_Scale_Tenths(Panel_CFG_Options_List) / 10;
    // A longest text of 200 gives 72 + 200 + 16 = 288; one of 100 gives 188 and is raised to 233.
    // With a text scale of 10 tenths the upper bound is 466. The scale must be at least 5, or the
    // bounds would cross.
    Panel_CFG_Options_List->setFixedWidth(std::clamp(72 + longest + 16, List_Design_Width, widest));
}

// An entry's text in its row: the font shrinks a little for a long text, and what still does not fit ends in
// an ellipsis, the whole text shown when the mouse rests on it.
void CFG_Page_Layout::Set_Entry_Text(QLabel* label, const QString& text)
{
    // The suffix is only read here and kept apart from the text, so that shortening never touches
    // it.
    const QString suffix = label->property("Entry_Suffix").toString();
    const QString whole = text + suffix;
    // Starts from the panel's font each time, not from the label's, so a short text gets its full
    // size back after a long one had shrunk it.
    QFont font = Panel_CFG_Options_List->font();
    // Depends on the label's present width, so the label must have its geometry before this runs,
    // and the call has to be repeated when the list changes its width.
    int width = qMax(20, label->width() - 2);
    // The text ends inside its row's frame, which may end before the label does.
    const QString number = label->objectName().mid(QStringLiteral("Label_CFG_").size());
    // Picture and label are children of the same panel, so their coordinates can be subtracted. A
    // frame ending at 228 with the label at 72 leaves 228 - 72 - 4 = 152. A picture of width 1 or
    // less has no real size yet and is ignored.
    if (const QWidget* frame = Control(QStringLiteral("Image_CFG_%1_off").arg(number)); frame && frame->width() > 1)
        width = qMax(20, qMin(width, frame->geometry().right() - label->x() - 4));
    // Shrinks by half a point at a time: from 9 points it may try 8.5, 8 and 7.5 and then stops. A
    // font set in pixels reports a point size of -1, so it is left as it is and the text is
    // shortened instead.
    while (QFontMetrics(font).horizontalAdvance(whole) > width && font.pointSizeF() > 7.5)
        font.setPointSizeF(font.pointSizeF() - 0.5);
    const QFontMetrics metrics(font);
    label->setFont(font);
    label->setProperty("Entry_Text", text);
    // The number of an extended influence entry stays readable, and so do the ends that tell two entries of the
    // same beginning apart ("... from petrol to gas", "... from gas to petrol"): the middle gives way.
    label->setText(metrics.horizontalAdvance(whole) <= width
            ? whole
            : metrics.elidedText(text, Qt::ElideMiddle, width - metrics.horizontalAdvance(suffix)) + suffix);
    label->setToolTip(whole);
}

// Uses the map filled by Build_Groups: UpDown_CFG_PG_Time leads to Label_CFG_PG_Time. Returns null
// for a widget outside the group rows, for a button and for a row without a label. The widget
// itself must not be null.
QLabel* CFG_Page_Layout::Row_Label_Of(QWidget* w) const
{
    const QString label = Hover_Labels.value(w->objectName());
    return label.isEmpty() ? nullptr : Control_As<QLabel>(label);
}

void CFG_Page_Layout::Build_Level_Group()
{
    if (auto* image = Control_As<QLabel>(QStringLiteral("Image_CFG_Level_Sensor_Current"))) {
        // As high as the track bars, so that a level drawn in the picture stands at the same
        // height as an equal threshold beside it.
        image->setFixedSize(24, 110);
        // Shown only while a controller works on gas.
        image->hide();
    }
    // The marker is drawn with 0 at the top; the thresholds run the same way beside it.
    for (int n = 1; n <= 5; ++n)
        if (auto* bar = Control_As<QSlider>(QStringLiteral("TrackBar_CFG_Level%1").arg(n))) {
            // Puts the minimum at the top. The second call turns the keys and the wheel round as
            // well, so that "down" still moves the handle down although the value rises.
            bar->setInvertedAppearance(true);
            bar->setInvertedControls(true);
        }
    // The scale beside the bars: 0 at the top, the middle and the end of the scale at the bottom.
    auto* grid = qobject_cast<QGridLayout*>(Control(QStringLiteral("Panel_CFG_Gas_Level_Set"))->layout());
    QWidget* end = Control(QStringLiteral("Label_CFG_Level_10"));
    if (grid && end && grid->indexOf(end) >= 0) {
        int row = 0, column = 0, rows = 0, columns = 0;
        // The position is read before the loop, because the loop takes this label out of the grid
        // too. With the present table it is row 2, column 6, just right of the bars.
        grid->getItemPosition(grid->indexOf(end), &row, &column, &rows, &columns);
        for (const auto& [name, alignment] :
            { std::pair { "Label_CFG_Level_0", Qt::AlignTop }, std::pair { "Label_CFG_Level_5", Qt::AlignVCenter },
                std::pair { "Label_CFG_Level_10", Qt::AlignBottom } }) {
            QWidget* label = Control(QLatin1String(name));
            grid->removeWidget(label);
            // All three labels share the one cell, kept apart by their alignment. As the cell is
            // as high as the bars, they mark the top, the middle and the bottom of the scale.
            grid->addWidget(label, row, column, alignment | Qt::AlignLeft);
        }
    }
    Control(QStringLiteral("Panel_CFG_Gas_Level_Soft"))->hide();
}

// The two panels and the texts of the scale differ in size: the group takes the size of what it shows.
void CFG_Page_Layout::Fit_Level_Group()
{
    // The group's layout keeps the panels' sizes from before the change until told.
    for (const char* name : { "Panel_CFG_Gas_Level_Set", "Panel_CFG_Gas_Level_Switch", "Panel_CFG_Gas_Level_Soft" })
        Control(QLatin1String(name))->updateGeometry();
    // A visible group keeps its place, so the control in use does not jump; a hidden one is
    // centred afresh.
    QWidget* group = Control(QStringLiteral("GroupBox_CFG_Gas_Level_Set"));
    // The fitter changed the sensor type in the shown group: it grows or shrinks where it stands.
    Place_Group(group, group->isVisible());
}

// ------------------------------------------------------------------------------------------------------------
// The controls as the editor rules reach them

// The control's own enabled state: the page as a whole may be disabled while no controller is connected.
bool CFG_Page_Layout::Enabled(const QString& name) const
{
    // Qt sets WA_ForceDisabled on a widget that was itself disabled, not on one that is grey
    // because of its parent. isEnabled() would return false for everything while the page is off.
    // The parents below the page are checked too, so a control in a disabled frame counts as
    // disabled.
    for (const QWidget* w = Control(name); w && w != &Page; w = w->parentWidget())
        if (w->testAttribute(Qt::WA_ForceDisabled))
            return false;
    return Control(name) != nullptr;
}

void CFG_Page_Layout::Set_Enabled(const QString& name, bool on)
{
    if (QWidget* w = Control(name))
        w->setEnabled(on);
}

void CFG_Page_Layout::Set_Visible(const QString& name, bool on)
{
    QWidget* w = Control(name);
    // isHidden() is the widget's own flag, whereas isVisible() is also false while a parent is
    // hidden. Returning when nothing changes spares the group a needless new placement.
    if (!w || w->isHidden() != on)
        return;
    w->setVisible(on);
    // A row shown or hidden in the group on screen (the fitter's choice brought it): the group takes its new size
    // where it stands, so that the control under the mouse does not move away.
    for (QWidget* parent = w->parentWidget(); parent && parent != &Page; parent = parent->parentWidget())
        for (const auto& entry : CFG_Option_Entries())
            if (parent->objectName() == QLatin1String(entry.Group)) {
                // A group that is not on screen gets no new size here, so it has to be placed
                // before it is shown. The walk starts at the parent, so showing or hiding a whole
                // group does not place it either.
                if (parent->isVisible())
                    Place_Group(parent, true);
                return;
            }
}

// QAbstractButton covers check boxes, radio buttons and checkable push buttons. A name that is
// none of these counts as not checked.
bool CFG_Page_Layout::Checked(const QString& name) const
{
    auto* box = Control_As<QAbstractButton>(name);
    return box && box->isChecked();
}

// A change sends the button's signals, so connected rules run; Show_Checked is the quiet form. Qt
// ignores the unchecking of the chosen radio button among its siblings: another one has to be
// checked instead.
void CFG_Page_Layout::Set_Checked(const QString& name, bool on)
{
    if (auto* box = Control_As<QAbstractButton>(name))
        box->setChecked(on);
}

void CFG_Page_Layout::Show_Checked(const QString& name, bool on)
{
    if (auto* box = Control_As<QAbstractButton>(name)) {
        // Silences this button alone. A sibling radio button that goes off because of it still
        // sends its own signal.
        const QSignalBlocker block(box);
        box->setChecked(on);
    }
}

// 0 is also the answer for a name that is neither an up-down nor a track bar, so it cannot be told
// from a real position 0.
int CFG_Page_Layout::Position(const QString& name) const
{
    if (auto* up_down = Control_As<CFG_Up_Down>(name))
        return up_down->Position();
    if (auto* bar = Control_As<QSlider>(name))
        return bar->value();
    return 0;
}

// An up-down takes the position quietly; a track bar tells its rule, which waits while the page is filled.
void CFG_Page_Layout::Set_Position(const QString& name, int position)
{
    if (auto* up_down = Control_As<CFG_Up_Down>(name))
        up_down->Set_Position(position);
    else if (auto* bar = Control_As<QSlider>(name))
        bar->setValue(position);
}

// Falls back to 1, while Maximum and Minimum fall back to 0, so an unknown name looks like a range
// with a single value.
int CFG_Page_Layout::Increment(const QString& name) const
{
    auto* up_down = Control_As<CFG_Up_Down>(name);
    return up_down ? up_down->Increment() : 1;
}

void CFG_Page_Layout::Set_Increment(const QString& name, int increment)
{
    if (auto* up_down = Control_As<CFG_Up_Down>(name))
        up_down->Set_Increment(increment);
}

int CFG_Page_Layout::Maximum(const QString& name) const
{
    auto* up_down = Control_As<CFG_Up_Down>(name);
    return up_down ? up_down->maximum() : 0;
}

int CFG_Page_Layout::Minimum(const QString& name) const
{
    auto* up_down = Control_As<CFG_Up_Down>(name);
    return up_down ? up_down->minimum() : 0;
}

// Replaces the limits given in Build_Groups. Track bars are not reached by it and keep 0 to 1023.
void CFG_Page_Layout::Set_Range(const QString& name, int minimum, int maximum)
{
    if (auto* up_down = Control_As<CFG_Up_Down>(name))
        up_down->setRange(minimum, maximum);
}

void CFG_Page_Layout::Set_Minimum(const QString& name, int minimum)
{
    if (auto* up_down = Control_As<CFG_Up_Down>(name))
        up_down->setMinimum(minimum);
}

bool CFG_Page_Layout::Typed(const QString& name) const
{
    auto* up_down = Control_As<CFG_Up_Down>(name);
    return up_down && up_down->Typed();
}

// Serves edits, labels and buttons; combo boxes have Combo_Text, and for them this gives an empty
// string.
QString CFG_Page_Layout::Text(const QString& name) const
{
    if (auto* edit = Control_As<QLineEdit>(name))
        return edit->text();
    if (auto* label = Control_As<QLabel>(name))
        return label->text();
    if (auto* button = Control_As<QAbstractButton>(name))
        return button->text();
    return {};
}

// Works on read-only value edits too, since read-only stops typing and not code. The Image_
// controls are labels as well, and setting a text on one removes its picture.
void CFG_Page_Layout::Set_Text(const QString& name, const QString& text)
{
    if (auto* edit = Control_As<QLineEdit>(name))
        edit->setText(text);
    else if (auto* label = Control_As<QLabel>(name))
        label->setText(text);
    else if (auto* button = Control_As<QAbstractButton>(name))
        button->setText(text);
}

void CFG_Page_Layout::Set_Hint(const QString& name, const QString& text)
{
    if (QWidget* w = Control(name))
        w->setToolTip(text);
}

QString CFG_Page_Layout::Combo_Text(const QString& name) const
{
    auto* combo = Control_As<QComboBox>(name);
    return combo ? combo->currentText() : QString();
}

// A text that is not among the items of a combo box that cannot be edited leaves the selection as
// it was, unlike Show_Combo_Value, which clears it.
void CFG_Page_Layout::Show_Combo_Text(const QString& name, const QString& text)
{
    if (auto* combo = Control_As<QComboBox>(name)) {
        const QSignalBlocker block(combo);
        combo->setCurrentText(text);
    }
}

// -1 stands both for nothing selected and for a name that is not a combo box.
int CFG_Page_Layout::Combo_Index(const QString& name) const
{
    auto* combo = Control_As<QComboBox>(name);
    return combo ? combo->currentIndex() : -1;
}

// In the order of the items, so a place in the result is also the combo index. An item without a
// number as its data gives 0.
std::vector<int> CFG_Page_Layout::Combo_Values(const QString& name) const
{
    std::vector<int> values;
    if (auto* combo = Control_As<QComboBox>(name))
        for (int i = 0; i < combo->count(); ++i)
            values.push_back(combo->itemData(i).toInt());
    return values;
}

void CFG_Page_Layout::Show_Combo_Value(const QString& name, int value)
{
    auto* combo = Control_As<QComboBox>(name);
    if (!combo)
        return;
    // Filling the box must not look like a choice by the fitter, so its signals stay blocked until
    // the method returns.
    const QSignalBlocker block(combo);
    const int index = combo->findData(value);
    if (index >= 0) {
        combo->setCurrentIndex(index);
    } else {
        // A value without an item is shown as "Error" and not as some other valid choice. The
        // placeholder appears while nothing is selected, so it may stay set: the next known value
        // selects an item and hides it.
        combo->setCurrentIndex(-1);
        combo->setPlaceholderText(QStringLiteral("Error"));
    }
}
