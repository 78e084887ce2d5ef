/*
 * Turns the configuration or the tools settings into what a page shows: texts, check states, track
 * positions, factory-value frames, out-of-range notes and range texts. `Make_3D_CFG_Values` walks
 * the element table, and small switch functions keyed by element id supply the values, where an
 * empty optional means nothing is written. The out-of-range note is added to a text already made,
 * so that order matters; the frames follow in a second walk. Results gather in `Page_Values` by
 * control key. Drawing the car number's caption can also clear the car's texts in the
 * configuration.
 */
#include "ui3d/config_window/config_values.h"
#include "config/configuration.h"
#include "config/non_default_marking.h"
#include "config/option_lists.h"
#include "link/firmware_version.h"
#include "ui3d/config_window/config_actions.h"
#include "ui3d/config_window/config_number_format.h"
#include "ui3d/config_window/config_stepping.h"
#include "ui3d/config_window/element_ids.h"
#include <QLocale>
#include <initializer_list>

namespace
{

using Id_Ranges = std::initializer_list<std::pair<int, int>>;

// Both ends of a range count, so a single id is written as a pair of equal numbers, such as { 4, 4
// }.
bool In(int id, Id_Ranges ranges)
{
    for (const auto& [first, last] : ranges)
        if (id >= first && id <= last)
            return true;
    return false;
}

QString F(double value, int precision, int decimals)
{
    return Format_3D_Fixed(value, precision, decimals);
}

QString Scaled(int value, int divisor, int precision, int decimals)
{
    return Format_3D_Scaled(value, divisor, precision, decimals);
}

QString I(long long value)
{
    return Format_3D_Int(value);
}

// The free type is recognised by its place as the last entry of the option list, not by its name.
// An entry appended after it would take over that role, and the timing labels 38 to 41 would then
// show "0" for the former last type.
bool Free_Injector_Type(const Configuration_Class& c)
{
    return c.Inject_Type == Injector_Type_List().last();
}

// The sensor type is stored as text, so this holds only while the configuration carries exactly
// the name in `Software_Level_Name`.
bool Software_Level(const Configuration_Class& c)
{
    return c.Level_Type == Software_Level_Name;
}

// Rule B: thresholds in volts, or for the software sensor the share of a full cylinder in litres.
QString Level_Threshold(const Configuration_Class& c, int level, int divisor, int level_mode)
{
    // A raw level of 1023 stands for 5 volts, so 512 shows as about 2.50. Dividing by 1023.0 keeps
    // the calculation in floating point.
    if (!Software_Level(c))
        return F(level * 5.0 / 1023.0, 3, 2);
    // `level` plays no part here: the litres come from the full-cylinder reference alone. The
    // factor is ten times the one used for `Element_Level_Etalon`, so the divisors 12, 15, 20, 30
    // and 60 give 5/6, 4/6, 3/6, 2/6 and 1/6 of the cylinder. A reference of 1000 is about 18.6
    // litres full, and divisor 20 gives about 9.32.
    if (level_mode == Level_Mode_Work || level_mode == Level_Mode_Pause)
        return F(c.Level_Reference * 0.1864135 / divisor, 3, 2);
    // An empty text is still a value for the caller's optional, so the label is blanked instead of
    // being left without an entry.
    return {};
}

// Gives the text of a value label, or nullopt when the element has none, which the caller takes as
// nothing to write. The members hold whole numbers in small units, and the divisor in each case
// must match the unit of its member. For the timing ids 38 to 41 the "0" is for display only; the
// stored numbers stay as they are.
std::optional<QString> Config_Value_Label(int id, const Configuration_Class& c, const Value_Inputs& in)
{
    const int v = in.Firmware_Version;
    // Rule A: the timing of the free injector type only.
    if (id >= 38 && id <= 41 && !Free_Injector_Type(c))
        return QStringLiteral("0");
    switch (id) {
    case Element_RPM_Sensitiv:
        // Stored in hundredths: 250 shows as 2.50. The other scaled cases work the same way with
        // their own divisor.
        return Scaled(c.RPM_Sensitiv, 100, 3, 2);
    case Element_RPM_Filter:
        return Scaled(c.RPM_Filter, 10, 3, 1);
    case Element_PG_Temper:
        return I(c.PG_Temper);
    case Element_PG_Pressure:
        return Scaled(c.PG_Pressure, 10, 2, 1);
    case Element_PG_RPM:
        return I(c.PG_RPM);
    case Element_PG_Time:
        return Scaled(c.PG_Time, 10, 2, 1);
    case Element_PG_Delay:
        return I(c.PG_Delay);
    case Element_PG_Preheating_ms:
        return I(c.PG_Preheating_ms);
    case Element_GAS_Accident_Count:
        return I(c.GAS_Accident_Count);
    case Element_GAS_Accident_Current:
        return I(in.Accident_Current);
    case Element_GP_Pressure:
        return Scaled(c.GP_Pressure, 10, 2, 1);
    case Element_GP_Pressure_High:
        return Scaled(c.GP_Pressure_High, 10, 2, 1);
    case Element_GP_TempVap:
        return I(c.GP_TempVap);
    case Element_GP_Time:
        return Scaled(c.GP_Time, 10, 2, 1);
    case Element_GP_RPM_Petrol:
        return I(c.GP_RPM_Petrol);
    case Element_GP_RPM_Gas:
        return I(c.GP_RPM_Gas);
    case Element_GP_RPM_Petrol_Idle:
        return I(c.GP_RPM_Petrol_Idle);
    case Element_GP_Cut_Off_Mode_Time:
        return I(c.GP_Cut_Off_Mode_Time);
    case Element_Inject_Num:
        return I(c.Inject_Num);
    case Element_Inject_Range:
        return I(c.Inject_Range);
    case Element_Inject_Start:
        return I(c.Inject_Start);
    case Element_Inject_Duty:
        // The percentage is worked out from the duty and the period together, so a new period can
        // change this text although the duty was not touched. The firmware version is passed along
        // because the raw units differ between versions.
        return I(Duty_To_Percent(c.Inject_Duty, c.Inject_Period, v));
    case Element_Inject_Period:
        return I(Period_To_Frequency(c.Inject_Period, v));
    case Element_Inject_Accelerator:
        return I(c.Inject_Accelerator);
    case Element_Inject_AutoTempGas:
        return I(c.Inject_AutoTempGas);
    case Element_Inject_Corr_Count:
        return I(c.Inject_Corr_Count);
    case Element_Inject_Corr_Factor:
        return Scaled(c.Inject_Corr_Factor, 100, 3, 2);
    case Element_Petrol_Filter:
        // Stored in thousandths but shown with one decimal, so 1200 shows as 1.2 and small
        // differences in the stored number are not visible.
        return Scaled(c.Petrol_Filter, 1000, 2, 1);
    case Element_Petrol_Filter_Factor:
        return Scaled(c.Petrol_Filter_Factor, 100, 3, 2);
    case Element_MAZDA_Factor_Inject:
        return Scaled(c.MAZDA_Factor_Inject, 100, 3, 2);
    case Element_SaveMap_TempVap:
        return I(c.SaveMap_TempVap);
    case Element_SaveMap_RPM_From:
        return I(c.SaveMap_RPM_From);
    case Element_SaveMap_RPM_To:
        return I(c.SaveMap_RPM_To);
    case Element_Level_Value_1:
        return Level_Threshold(c, c.Level1, 12, in.Level_Mode);
    case Element_Level_Value_2:
        return Level_Threshold(c, c.Level2, 15, in.Level_Mode);
    case Element_Level_Value_3:
        return Level_Threshold(c, c.Level3, 20, in.Level_Mode);
    case Element_Level_Value_4:
        return Level_Threshold(c, c.Level4, 30, in.Level_Mode);
    case Element_Level_Value_5:
        return Level_Threshold(c, c.Level5, 60, in.Level_Mode);
    case Element_Level_Etalon:
        // This is the full cylinder in litres. The level thresholds are shares of the same
        // product, so both factors have to change together.
        return F(c.Level_Reference * 0.01864135, 4, 1);
    case Element_Pressure_1_Bar:
        return Scaled(c.Pressure_1_Bar, 1000, 4, 3);
    case Element_Infl_DiffPress_S:
        return Scaled(c.Infl_DiffPress_S, 100, 3, 2);
    case Element_Infl_DiffPress_B:
        return Scaled(c.Infl_DiffPress_B, 100, 3, 2);
    case Element_Supp_DiffPress:
        return Scaled(c.Supp_DiffPress, 100, 3, 2);
    case Element_Infl_TempGas_S:
        return Scaled(c.Infl_TempGas_S, 100, 3, 2);
    case Element_Infl_TempGas_B:
        return Scaled(c.Infl_TempGas_B, 100, 3, 2);
    case Element_Supp_TempGas:
        return I(c.Supp_TempGas);
    case Element_Infl_Power:
        // The element is called power, but the member behind it is `Infl_Lambda`; the marker table
        // below pairs the two in the same way.
        return Scaled(c.Infl_Lambda, 100, 3, 2);
    case Element_Supp_Power:
        return Scaled(c.Supp_Lambda, 100, 4, 2);
    case Element_PG_YW_Delay:
        return Scaled(c.PG_YW_Delay, 10, 4, 1);
    case Element_PG_YW_Impulse:
        return Scaled(c.PG_YW_Impulse, 10, 4, 1);
    case Element_ST_Set:
        return I(c.Service_Time);
    case Element_Enrichment_Petrol_RPM:
        return I(c.Enrichment_Petrol_RPM);
    case Element_Enrichment_Petrol_mls:
        return Scaled(c.Enrichment_Petrol_mls, 10, 4, 1);
    case Element_ST_Mileage:
        // The cast comes before the multiplication so that the product is formed in 64 bits. A
        // speed of 100000 with a service time of 30000 gives 3000000000, which does not fit a
        // 32-bit int.
        return I(static_cast<long long>(c.Service_Time_Speed) * c.Service_Time);
    case Element_ST_Speed:
        return I(c.Service_Time_Speed);
    case Element_BO_Press_High:
        // Stored in tenths yet shown with two decimals, so 35 appears as 3.50 and the last digit
        // carries no information.
        return Scaled(c.Blow_Off_Press_High, 10, 3, 2);
    case Element_BO_Press_Low:
        return Scaled(c.Blow_Off_Press_Low, 10, 3, 2);
    case Element_BO_Gas_Pulse:
        return Scaled(c.Blow_Off_Gas_Pulse, 10, 3, 2);
    case Element_BO_Gas_Period:
        return I(c.Blow_Off_Gas_Period);
    case Element_PG_Preheating_Temp:
        return I(c.PG_Preheating_Temp);
    default:
        return std::nullopt;
    }
}

// The order's group n (1-based), empty when the order has fewer groups.
QString Order_Group(const QString& order, int n)
{
    // `value` returns an empty string for an index past the end, where indexing would be out of
    // bounds. With "1+2+3", group 2 is "2" and group 5 is empty. Trimming makes a group of blanks
    // empty as well, which in turn blanks the other columns of its step.
    return order.split(u'+').value(n - 1).trimmed();
}

// The tools counterpart of `Config_Value_Label`. Single elements are settled by the switch; the
// step table is worked out from the id afterwards, so an id matched above never reaches that
// arithmetic.
std::optional<QString> Tools_Value_Label(int id, const Tools_Values& t)
{
    switch (id) {
    case Tool_Reply_Delay:
        return I(t.Reply_Delay);
    case Tool_HLP_Inject_One:
        return QStringLiteral("\"Z\" (1) .. \"<\" (8)");
    case Tool_HLP_Inject_All:
        return QStringLiteral("\"A\"");
    case Tool_HLP_Diagram_Point_Sel:
        return QStringLiteral("\"0\" .. \"8\"");
    case Tool_HLP_Diagram_Point_Mov:
        return QStringLiteral("Arrow key");
    case Tool_HLP_Diagram_Point_Esc:
        return QStringLiteral("Esc");
    case Tool_HLP_Diagram_Mouse_Left:
    case Tool_HLP_Diagram_Mouse_Right:
    case Tool_HLP_Mouse_Right:
        return id == Tool_HLP_Diagram_Mouse_Left ? QStringLiteral("Mouse left button")
                                                 : QStringLiteral("Mouse right button");
    case Tool_HLP_Minimize:
        return QStringLiteral("F9 or Icon");
    case Tool_HLP_Quit:
        return QStringLiteral("F10 or Alt+F4");
    default:
        break;
    }
    // The step table takes five ids per step starting at 50, with the first four used as columns;
    // the remainder test drops the fifth. Id 62 is 12 past the start, which gives step 3 and
    // column 2. The last id, 78, is step 6 and column 3.
    if (id >= 50 && id <= 78 && (id - 50) % 5 <= 3) {
        const int step = (id - 50) / 5 + 1;
        const int column = (id - 50) % 5;
        const QString group = Order_Group(t.ACB_Order, step);
        // Steps count from 1 for the order's groups but from 0 in the arrays. `k` runs from 0 to
        // 5, so each of the three arrays needs at least six entries.
        const auto k = static_cast<size_t>(step - 1);
        switch (column) {
        case 0:
            return group;
        case 1:
            // A step without a group shows blanks rather than its stored time. The whole-number
            // division drops the remainder, so 5500 shows as 5.
            return group.isEmpty() ? QString() : I(t.ACB_Pause_Step[k] / 1000);
        case 2:
            return group.isEmpty() ? QString() : I(t.ACB_Stabil_Step[k] / 1000);
        default:
            // The guard above leaves 3 as the one column that can arrive here. Its value is shown
            // as stored, without the division by 1000 used for the two times.
            return group.isEmpty() ? QString() : I(t.ACB_Compar_Step[k]);
        }
    }
    return std::nullopt;
}

// Gives the state of a check box straight from its flag. `false` and nullopt differ for the
// caller: `false` records an unchecked box, nullopt records nothing.
std::optional<bool> Config_Check(int id, const Configuration_Class& c)
{
    switch (id) {
    case Element_RPM_AutoFilter:
        return c.RPM_AutoFilter;
    case Element_RPM_Virtual:
        return c.RPM_Virtual;
    case Element_PG_Preheating:
        return c.PG_Preheating;
    case Element_PG_GAS_Hot_Engine:
        return c.PG_GAS_Hot_Engine;
    case Element_PG_GAS_Accident:
        return c.PG_GAS_Accident;
    case Element_GP_Buzzer:
        return c.GP_Buzzer;
    case Element_GP_Link:
        return c.GP_Link;
    case Element_GP_RPM_Temp:
        return c.GP_RPM_Temp;
    case Element_GP_RPM_Petrol_Idle_ON:
        return c.GP_RPM_Petrol_Idle_ON;
    case Element_GP_Cut_Off_Mode_Time_ON:
        return c.GP_Cut_Off_Mode_Time_ON;
    case Element_Inject_PMC:
        return c.Inject_PMC;
    case Element_Inject_Auto:
        return c.Inject_Auto;
    case Element_Inject_Corr:
        return c.Inject_Corr;
    case Element_Polarity_P:
        // The two polarity boxes show one flag from opposite sides, so exactly one of them is
        // checked.
        return c.Polarity_Pulse;
    case Element_Polarity_N:
        return !c.Polarity_Pulse;
    case Element_Petrol_Pass_ON:
        return c.Petrol_Pass_ON;
    case Element_Petrol_Filter_ON:
        return c.Petrol_Filter_ON;
    case Element_MAZDA_ON_Inject:
        return c.MAZDA_ON_Inject;
    case Element_Save_Map:
        return c.Save_Map;
    case Element_Auto_Corr_Map:
        return c.Auto_Corr_MAP;
    case Element_Level_Low:
        return c.Level_Low;
    case Element_Level_Invert:
        return c.Level_Invert;
    case Element_Level_90:
        return c.Level_90;
    case Element_Liambda_Sensor:
        return c.Liambda_Sensor;
    case Element_Sensor_OFF:
        return c.Sensor_OFF;
    case Element_Enrichment_Petrol_ON:
        return c.Enrichment_Petrol_ON;
    case Element_ST_Block_Gas:
        return c.Service_Time_Block;
    case Element_Level_DIN1:
        return c.Level_DIN1;
    case Element_GP_Pressure_High_ON:
        return c.GP_Pressure_High_ON;
    case Element_BO_On:
        return c.Blow_Off_Mode_ON;
    case Element_BO_Valve:
        return c.Blow_Off_Valve_ON;
    case Element_BO_Full_Group:
        return c.Blow_Off_Full_Group_ON;
    case Element_LANOS_ON_Inject:
        return c.LANOS_ON_Inject;
    default:
        return std::nullopt;
    }
}

std::optional<bool> Tools_Check(int id, const Tools_Values& t)
{
    switch (id) {
    case Tool_Search_Port:
        return t.Search_Port;
    case Tool_Check_Password:
        return t.Check_Password;
    case Tool_LDR_Check_Version:
        return t.LDR_Check_Version;
    case Tool_Color_Date_OSC:
        return t.Color_Date_OSC;
    default:
        return std::nullopt;
    }
}

// Radio buttons 51 to 53 are only ever set checked; 104, 105, 117 and 118 take their state.
std::optional<bool> Config_Radio(int id, const Configuration_Class& c)
{
    const bool no_sequent = c.NoSequentInject;
    const bool mono = c.MonoInject;
    switch (id) {
    case Element_SequentInjection:
        // When the flags choose another mode this gives nullopt, not `false`, so the button gets
        // no entry in the page values. If both flags are set, none of the three buttons gets one.
        return !no_sequent && !mono ? std::optional<bool>(true) : std::nullopt;
    case Element_NoSequentInjection:
        return no_sequent && !mono ? std::optional<bool>(true) : std::nullopt;
    case Element_MonoInjection:
        return !no_sequent && mono ? std::optional<bool>(true) : std::nullopt;
    case Element_LPG:
        // The fuel buttons read one flag in opposite senses and therefore both get an entry each
        // time; the two sensor buttons below do the same with `Check_Sensors`.
        return c.LPG_on;
    case Element_CNG:
        return !c.LPG_on;
    case Element_Check_Sensor_Din:
        return c.Check_Sensors;
    case Element_Check_Sensor_Stat:
        return !c.Check_Sensors;
    default:
        return std::nullopt;
    }
}

std::optional<QString> Text_Box_Value(int id, const Configuration_Class& c)
{
    switch (id) {
    case Element_Car_Num:
        return c.Car_Name;
    case Element_Car_Model:
        return c.Car_Model;
    case Element_Car_Engine:
        return c.Car_Engine;
    case Element_Car_Jet:
        return c.Car_Jet;
    case Element_Date_Mounting:
        return c.Date_Mounting;
    case Element_User_Name:
        return c.User_Name;
    case Element_User_Phone:
        return c.User_Phone;
    case Element_User_Address:
        return c.User_Address;
    case Element_User_eMail:
        return c.User_eMail;
    case Element_Car_Comments:
        // The comments are the one text here that is converted before it is shown; the other boxes
        // take their member as stored.
        return Comments_To_Memo(c.Car_Comments);
    default:
        return std::nullopt;
    }
}

QString Yellow_Wire_Text(int mode, const Value_Inputs& in)
{
    const QString key = Yellow_Wire_Key(mode);
    // An empty key means the mode has no text of its own. The error text is shown then, and the
    // text lookup is not asked for an empty key.
    return key.isEmpty() ? Option_Error_Text : in.Text(key);
}

// The configuration is not const here because the car number's caption may clear the car's texts.
// Merely building a page can therefore change the configuration.
std::optional<QString> Caption_Value(int id, Configuration_Class& c, const Value_Inputs& in)
{
    switch (id) {
    case Element_Car_Num: {
        QString caption = in.Text(QStringLiteral("Label_Car_Num"));
        // A non-empty key names the text that is put in brackets after the caption. An empty key
        // means there is no save target, and the code goes on to decide whether the car's texts
        // have to go.
        const QString key = Check_3D_CFG_Save_Target(c.Car_Name, in.CFG_File_Name, in.CFG_File_Path);
        if (!key.isEmpty())
            return caption + QStringLiteral(" (") + in.Text(key) + QLatin1Char(')');
        // A number that cannot name a file has no save target, but it is still the car: its texts stay. A number
        // emptied to be typed again clears nothing before the box is left.
        if (!in.Car_Number_Typing)
            Clear_3D_Car_Texts_Without_Number(c);
        return caption;
    }
    case Element_Date_Save:
        return in.Text(QStringLiteral("Label_Date_Save")) + QLatin1Char(' ') + c.Date_Save;
    case Element_ST_Remains:
        // Dividing by 60.0 keeps the fraction, so a counter of 90 shows as 1.50.
        return in.Text(QStringLiteral("Label_CFG_ST_Remains")) + QStringLiteral("  ")
            + F(c.Service_Time_Cnt / 60.0, 8, 2);
    default:
        return std::nullopt;
    }
}

std::optional<QString> Tools_Text_Box(int id, const Tools_Values& t)
{
    switch (id) {
    case Tool_PSW_Input:
        return t.PSW_Password;
    case Tool_PSW_Pass2:
        return t.PSW_Repeated;
    case Tool_PSW_Name:
        return t.PSW_Name;
    case Tool_PSW_Phone:
        return t.PSW_Phone;
    case Tool_PSW_Comments:
        // The comments are stored with their line breaks encoded, so they are decoded for the box.
        // `PSW_Prompt_For` measures the stored form, not this one.
        return Decode_CFG_Line_Breaks(t.PSW_Comments);
    default:
        return std::nullopt;
    }
}

std::optional<QString> Tools_Caption(int id, const Tools_Values& t, const Value_Inputs& in)
{
    switch (id) {
    case Tool_Port_Name:
        return t.Port_Name;
    case Tool_PSW_Date:
        return in.Text(QStringLiteral("Label_PSW_Date")) + QLatin1Char(' ') + t.PSW_Date;
    case Tool_ACB_Script:
        return in.Text(QStringLiteral("Label_3D_ACB_Order")) + QStringLiteral(" : ") + t.ACB_Order;
    case Tool_About_Technic_Name:
        return t.Tech_Box_Name;
    case Tool_About_Firm_Address:
        return t.Firm_Address;
    case Tool_About_Firm_Phone:
        return t.Firm_Phone;
    case Tool_About_Firm_eMail:
        return t.Firm_eMail;
    case Tool_About_Firm_Site:
        return t.Firm_Site;
    default:
        return std::nullopt;
    }
}

// A pool index means something only within its pool, so the key holds both. Other code that fills
// `Page_Values` has to build its keys the same way, or it would write to another control's entry.
Control_Key Key_Of(const Object_Entry& object)
{
    return { Pool_Of(static_cast<Object_Kind>(object.Kind)), object.Pool_Index };
}

// The elements whose frame marks a value away from the factory value, with the member each shows.
struct Marked_Element {
    // `Id` is the element on the page and `Key` the name of the configuration member to compare,
    // which can differ, as with `Element_Infl_Power` and "Infl_Lambda".
    uint8_t Id;
    const char* Key;
};
// An element missing from this table gets no frame, however far its value is from the factory one;
// `Element_RPM_Sensitiv` and `Element_Inject_Num` are such cases. The keys are plain text looked
// up at run time, so the compiler does not notice when a member is renamed.
constexpr Marked_Element Marked_Elements[] = {
    { Element_RPM_AutoFilter, "RPM_AutoFilter" },
    { Element_RPM_Virtual, "RPM_Virtual" },
    { Element_PG_Temper, "PG_Temper" },
    { Element_PG_Pressure, "PG_Pressure" },
    { Element_PG_RPM, "PG_RPM" },
    { Element_PG_Time, "PG_Time" },
    { Element_PG_Delay, "PG_Delay" },
    { Element_PG_Preheating, "PG_Preheating" },
    { Element_PG_Preheating_ms, "PG_Preheating_ms" },
    { Element_PG_GAS_Hot_Engine, "PG_GAS_Hot_Engine" },
    { Element_PG_GAS_Accident, "PG_GAS_Accident" },
    { Element_GAS_Accident_Count, "GAS_Accident_Count" },
    { Element_GP_Buzzer, "GP_Buzzer" },
    { Element_GP_Pressure, "GP_Pressure" },
    { Element_GP_Pressure_High, "GP_Pressure_High" },
    { Element_GP_TempVap, "GP_TempVap" },
    { Element_GP_Time, "GP_Time" },
    { Element_GP_Link, "GP_Link" },
    { Element_GP_RPM_Temp, "GP_RPM_Temp" },
    { Element_GP_RPM_Petrol, "GP_RPM_Petrol" },
    { Element_GP_RPM_Gas, "GP_RPM_Gas" },
    { Element_GP_RPM_Petrol_Idle_ON, "GP_RPM_Petrol_Idle_ON" },
    { Element_GP_RPM_Petrol_Idle, "GP_RPM_Petrol_Idle" },
    { Element_GP_Cut_Off_Mode_Time_ON, "GP_Cut_Off_Mode_Time_ON" },
    { Element_GP_Cut_Off_Mode_Time, "GP_Cut_Off_Mode_Time" },
    { Element_Inject_Range, "Inject_Range" },
    { Element_Inject_Start, "Inject_Start" },
    { Element_Inject_Duty, "Inject_Duty" },
    { Element_Inject_Period, "Inject_Period" },
    { Element_Inject_Accelerator, "Inject_Accelerator" },
    { Element_Inject_PMC, "Inject_PMC" },
    { Element_Inject_Auto, "Inject_Auto" },
    { Element_Inject_AutoTempGas, "Inject_AutoTempGas" },
    { Element_Inject_Corr, "Inject_Corr" },
    { Element_Inject_Corr_Count, "Inject_Corr_Count" },
    { Element_Inject_Corr_Factor, "Inject_Corr_Factor" },
    { Element_Petrol_Pass_ON, "Petrol_Pass_ON" },
    { Element_Petrol_Filter_ON, "Petrol_Filter_ON" },
    { Element_Petrol_Filter, "Petrol_Filter" },
    { Element_Petrol_Filter_Factor, "Petrol_Filter_Factor" },
    { Element_MAZDA_ON_Inject, "MAZDA_ON_Inject" },
    { Element_MAZDA_Factor_Inject, "MAZDA_Factor_Inject" },
    { Element_Save_Map, "Save_Map" },
    { Element_Auto_Corr_Map, "Auto_Corr_MAP" },
    { Element_SaveMap_TempVap, "SaveMap_TempVap" },
    { Element_SaveMap_RPM_From, "SaveMap_RPM_From" },
    { Element_SaveMap_RPM_To, "SaveMap_RPM_To" },
    { Element_Level_Low, "Level_Low" },
    { Element_Pressure_1_Bar, "Pressure_1_Bar" },
    { Element_Liambda_Sensor, "Liambda_Sensor" },
    { Element_Infl_DiffPress_S, "Infl_DiffPress_S" },
    { Element_Infl_DiffPress_B, "Infl_DiffPress_B" },
    { Element_Infl_TempGas_S, "Infl_TempGas_S" },
    { Element_Infl_TempGas_B, "Infl_TempGas_B" },
    { Element_Infl_Power, "Infl_Lambda" },
    // Both radio buttons show one flag: the static one is marked exactly when the dynamic one is.
    { Element_Check_Sensor_Din, "Check_Sensors" },
    { Element_Check_Sensor_Stat, "Check_Sensors" },
    { Element_Sensor_OFF, "Sensor_OFF" },
    { Element_Enrichment_Petrol_ON, "Enrichment_Petrol_ON" },
    { Element_Enrichment_Petrol_RPM, "Enrichment_Petrol_RPM" },
    { Element_Enrichment_Petrol_mls, "Enrichment_Petrol_mls" },
    { Element_ST_Block_Gas, "Service_Time_Block" },
    { Element_ST_Speed, "Service_Time_Speed" },
    { Element_GP_Pressure_High_ON, "GP_Pressure_High_ON" },
    { Element_BO_On, "Blow_Off_Mode_ON" },
    { Element_BO_Valve, "Blow_Off_Valve_ON" },
    { Element_BO_Full_Group, "Blow_Off_Full_Group_ON" },
    { Element_BO_Press_High, "Blow_Off_Press_High" },
    { Element_BO_Press_Low, "Blow_Off_Press_Low" },
    { Element_BO_Gas_Pulse, "Blow_Off_Gas_Pulse" },
    { Element_BO_Gas_Period, "Blow_Off_Gas_Period" },
    { Element_LANOS_ON_Inject, "LANOS_ON_Inject" },
    { Element_PG_Preheating_Temp, "PG_Preheating_Temp" },
};

// Searches the table from the front and takes the first row with the id, so a second row for the
// same id would have no effect. A null result means the element has no frame rule.
const Member_Descriptor* Marked_Member(int id)
{
    for (const Marked_Element& element : Marked_Elements)
        if (element.Id == id)
            return Find_Member(QLatin1String(element.Key));
    return nullptr;
}

// The stored value against its factory value; nullopt for elements without a frame rule. The duty cycle and the
// frequency compare as shown (percent and hertz), so a raw value that shows as the factory value is not marked.
std::optional<std::pair<long long, long long>> Compared_Value(int id, const Configuration_Class& c, int v)
{
    const Member_Descriptor* d = Marked_Member(id);
    if (!d)
        return std::nullopt;
    const Default_Conditions conditions = Default_Conditions_For(v, false, Program_Variant::Sorvik);
    // The factory value is not a constant: it is worked out from the firmware version and the
    // configuration, so the same stored number may be marked with one firmware and not with
    // another.
    const int reference = Marking_Reference(*d, conditions, c);
    switch (id) {
    case Element_Inject_Duty: {
        // A raw duty says nothing without its period. The factory duty is therefore turned into
        // percent with the factory period, and the stored duty with the stored period. The result
        // of `Find_Member` is used without a test, so this name must remain a known member.
        const int period = Marking_Reference(*Find_Member(QStringLiteral("Inject_Period")), conditions, c);
        return std::pair<long long, long long>(
            Duty_To_Percent(c.Inject_Duty, c.Inject_Period, v), Duty_To_Percent(reference, period, v));
    }
    case Element_Inject_Period:
        return std::pair<long long, long long>(
            Period_To_Frequency(c.Inject_Period, v), Period_To_Frequency(reference, v));
    default:
        // Flags and numbers alike are compared as integers, which lets one rule serve check boxes,
        // radio buttons and value labels.
        return std::pair<long long, long long>(Member_Int(c, *d), reference);
    }
}

} // namespace

// Writes the level mode's caption and hint and the scale text. It needs the table only to find the
// labels, so it can be called alone when the mode changes, without building the other values
// again.
void Show_3D_Level_Mode(const Element_Table_3D& table, const Value_Inputs& in, Page_Values& values)
{
    if (const std::optional<Level_Mode_Keys> keys = Level_Mode_Texts(in.Level_Mode)) {
        // A mode may lack one of the two texts. The empty key then gives an empty string without a
        // lookup, which clears the label or hint.
        const auto text = [&](const QString& key) { return key.isEmpty() ? QString() : in.Text(key); };
        if (const uint8_t label = table.Find_Object(Element_Level_Mode, Object_Kind::Caption_Label)) {
            values.Texts[{ Pool_Kind::Labels, label }] = text(keys->Caption);
            values.Hints[{ Pool_Kind::Labels, label }] = text(keys->Hint);
        }
    }
    // The scale does not depend on the mode having texts, so it stands outside the block above.
    // `Find_Object` gives 0 when the page has no such label; without that test the text would be
    // filed under index 0.
    if (const uint8_t scale = table.Find_Object(Element_Level_Scale, Object_Kind::Caption_Label); scale && in.Cfg)
        values.Texts[{ Pool_Kind::Labels, scale }]
            = Level_Scale_Text(Software_Level(*in.Cfg), in.Level_Mode, in.Cfg->Level_Reference);
}

// Fills the entries for the objects of one element. Positions count from 1, and a position outside
// the table does nothing. An element can own several objects, such as a caption and a value, and
// each goes through the switch on its own.
void Show_3D_CFG_Element_Value(const Element_Table_3D& table, int position, const Value_Inputs& in, Page_Values& values)
{
    if (position < 1 || position > table.Element_Count)
        return;
    const Element_Record& record = table.Record(position);
    const int id = record.Element_Id;
    const bool tools = table.Mode == Window_Mode_3D::Tools;
    // Only the tools page can do without a configuration. This return is what allows the cases
    // below to use `*in.Cfg` without testing it again.
    if (!tools && !in.Cfg)
        return;
    for (int k = 0; k < record.Object_Count; ++k) {
        const Object_Entry& object = record.Objects[static_cast<size_t>(k)];
        const Control_Key key = Key_Of(object);
        const auto kind = static_cast<Object_Kind>(object.Kind);
        // Both start empty for each object, so a value found for one object cannot spill over to
        // the next.
        std::optional<QString> text;
        std::optional<bool> checked;
        switch (kind) {
        case Object_Kind::Value_Label:
            text = tools ? Tools_Value_Label(id, in.Tools) : Config_Value_Label(id, *in.Cfg, in);
            // The sensor type has no text of its own here: it is matched from the pressure value.
            // The combo belongs to another element, so it is looked up in the table and written
            // along with the label.
            if (!tools && id == Element_Pressure_1_Bar)
                if (const uint8_t map_type = table.Find_Object(Element_Map_Type, Object_Kind::Combo))
                    values.Texts[{ Pool_Kind::Combos, map_type }] = Match_3D_MAP_Sensor_Type(in.Cfg->Pressure_1_Bar);
            break;
        case Object_Kind::Caption_Label:
            // The level mode is the exception among the captions. It writes several labels and a
            // hint by itself, so `text` stays empty for it and nothing is written a second time
            // below.
            if (tools)
                text = Tools_Caption(id, in.Tools, in);
            else if (id == Element_Level_Mode)
                Show_3D_Level_Mode(table, in, values);
            else
                text = Caption_Value(id, *in.Cfg, in);
            break;
        case Object_Kind::Check:
            checked = tools ? Tools_Check(id, in.Tools) : Config_Check(id, *in.Cfg);
            break;
        case Object_Kind::Radio:
            if (!tools)
                checked = Config_Radio(id, *in.Cfg);
            break;
        case Object_Kind::Combo:
            // The language is the single tools combo filled here; the others get no entry.
            if (tools) {
                if (id == Tool_Language)
                    text = in.Tools.Language;
                break;
            }
            switch (id) {
            case Element_RPM_Prescaler:
                text = in.Cfg->RPM_Source;
                break;
            case Element_Inject_Type:
                text = in.Cfg->Inject_Type;
                break;
            case Element_Level_Type:
                text = in.Cfg->Level_Type;
                break;
            case Element_Liambda_Type:
                text = in.Cfg->Liambda_Type;
                break;
            case Element_PG_Yellow_Wire_Mode:
                text = Yellow_Wire_Text(in.Cfg->PG_Yellow_Wire, in);
                // The wire mode has a second effect: it decides whether its options are shown, and
                // that goes to the page as a flag of its own.
                values.YW_Options_Shown = Show_3D_YW_Options(in.Cfg->PG_Yellow_Wire);
                break;
            default:
                break;
            }
            break;
        case Object_Kind::Text_Box:
        case Object_Kind::Memo:
            text = tools ? Tools_Text_Box(id, in.Tools) : Text_Box_Value(id, *in.Cfg);
            break;
        case Object_Kind::Track:
            // The five track bars have consecutive ids, and the subtraction gives the index: id 89
            // is 2, which is `Level3`. The range test keeps the index within the array. The
            // position is the raw level, not the volts or litres on the label.
            if (!tools && id >= 87 && id <= 91) {
                const int levels[] = { in.Cfg->Level1, in.Cfg->Level2, in.Cfg->Level3, in.Cfg->Level4, in.Cfg->Level5 };
                values.Positions[key] = levels[id - 87];
            }
            break;
        default:
            break;
        }
        // The test is for a value being present, not for a text with content. An empty text is
        // written and blanks the control; a missing one leaves any earlier entry as it was.
        if (text)
            values.Texts[key] = *text;
        if (checked)
            values.Checked[key] = *checked;
    }
}

// Decides for one element whether its frames mark a value away from the factory one. It works from
// the stored settings and not from the texts, so it does not depend on the texts being made first.
void Show_3D_CFG_Default_Markers(
    const Element_Table_3D& table, int position, const Value_Inputs& in, Page_Values& values)
{
    if (position < 1 || position > table.Element_Count)
        return;
    const Element_Record& record = table.Record(position);
    std::optional<std::pair<long long, long long>> compared;
    if (table.Mode == Window_Mode_3D::Tools) {
        // The reply delay is the one tools element with a marker, and 60 is the value it is
        // measured against.
        if (record.Element_Id == Tool_Reply_Delay)
            compared = std::pair<long long, long long>(in.Tools.Reply_Delay, 60);
    } else if (in.Cfg) {
        compared = Compared_Value(record.Element_Id, *in.Cfg, in.Firmware_Version);
    }
    // Without a rule the frames get no entry at all, which is different from an entry that hides
    // them.
    if (!compared)
        return;
    // A disabled element shows no frame even when its value differs.
    const bool shown = record.Enabled == 1 && compared->first != compared->second;
    // A frame number of 0 means the object has none. The others are written in both cases, so a
    // frame shown earlier is hidden once the value returns to the factory one.
    for (int k = 0; k < record.Object_Count; ++k)
        if (const uint8_t frame = record.Objects[static_cast<size_t>(k)].Frame)
            values.Frames[frame] = shown;
}

// Marks a value that was read in outside the limits of the plain stepping rule. The stored number
// is left alone. Elements without such fixed limits are skipped, and so is the tools page.
void Show_3D_CFG_Out_Of_Range(const Element_Table_3D& table, int position, const Value_Inputs& in, Page_Values& values)
{
    if (position < 1 || position > table.Element_Count || table.Mode != Window_Mode_3D::Configuration || !in.Cfg)
        return;
    const Element_Record& record = table.Record(position);
    const std::optional<Plain_Limits_3D> limits = Plain_Limits_Of_3D(record.Element_Id);
    if (!limits)
        return;
    // `Field` points to a member, so one line reads whichever number the limits belong to. The
    // comparison uses stored units, not the scaled number on the label.
    const int held = in.Cfg->*limits->Field;
    // Both limits themselves count as inside. With limits of 20 and 150, a held 150 passes and 151
    // is marked; a disabled element is not marked at all.
    const bool outside = record.Enabled == 1 && (held < limits->Min || held > limits->Max);
    for (int k = 0; k < record.Object_Count; ++k) {
        const Object_Entry& object = record.Objects[static_cast<size_t>(k)];
        if (static_cast<Object_Kind>(object.Kind) != Object_Kind::Value_Label)
            continue;
        const Control_Key key = Key_Of(object);
        // The entry is written even when the value is inside, as an empty text, so that a note
        // from an earlier call does not stay. The numbers in the note are the stored ones: 250 may
        // stand there while the label shows 2.50.
        values.Outside[key] = outside ? QStringLiteral("The configuration holds %1, outside %2 - %3. It stays as read "
                                                       "until you change it: a step brings it within.")
                                            .arg(held)
                                            .arg(limits->Min)
                                            .arg(limits->Max)
                                      : QString();
        // The mark is appended to a text that must already be in the map, so this has to run after
        // `Show_3D_CFG_Element_Value`. Running it twice without making the text anew would append
        // the mark twice.
        if (outside)
            if (auto text = values.Texts.find(key); text != values.Texts.end())
                text->second += QStringLiteral(" !");
    }
}

// Builds all the values of a page from nothing, so entries of an earlier page cannot remain.
Page_Values Make_3D_CFG_Values(const Element_Table_3D& table, const Value_Inputs& in)
{
    Page_Values values;
    // Positions start at 1, matching the test in the called functions. For each element the text
    // comes first and the out-of-range mark second, because the mark is added to that text.
    for (int position = 1; position <= table.Element_Count; ++position) {
        Show_3D_CFG_Element_Value(table, position, in, values);
        Show_3D_CFG_Out_Of_Range(table, position, in, values);
    }
    for (int position = 1; position <= table.Element_Count; ++position)
        Show_3D_CFG_Default_Markers(table, position, in, values);
    return values;
}

// Gives the lowest blow-off period allowed for the cylinder count: the whole tenths of the gas
// pulse plus two per cylinder, rounded up to a multiple of the cylinders. With 4 cylinders and a
// pulse of 100 that is 10 + 8 = 18, raised to 20. With a pulse of 40 it is 4 + 8 = 12, which
// stays.
int Blow_Off_Period_Minimum(const Configuration_Class& cfg)
{
    const int cylinders = cfg.Inject_Num;
    // Without a cylinder count the remainder below would divide by zero, so the lowest useful
    // period is returned instead.
    if (cylinders <= 0)
        return 1;
    int minimum = cfg.Blow_Off_Gas_Pulse / 10 + 2 * cylinders;
    // The test for a remainder matters: without it a number that is already a multiple would be
    // raised by one full cylinder count.
    if (minimum % cylinders != 0)
        minimum += cylinders - minimum % cylinders;
    return minimum;
}

namespace
{

const QString Off = QStringLiteral("\"Off\"");
const QString On = QStringLiteral("\"On\"");

// The lowest, factory and highest value of one element as display texts. They hold no value within
// limits: stepping and the out-of-range mark use numbers from elsewhere, so a changed limit has to
// be changed in both places.
struct Range_Row {
    uint8_t Id;
    const char* Min;
    const char* Factory;
    const char* Max;
};
// Texts as written with a point; "O" and "N" stand for the quoted Off and On.
constexpr Range_Row Config_Ranges[] = {
    { 2, "0.01", "2.50", "20.00" },
    { 3, "O", "N", "N" },
    { 4, "0.10", "1.0", "10.00" },
    { 6, "1:1", "1:5", "1:6" },
    { 8, "O", "O", "N" },
    { 9, "5", "30", "110" },
    { 10, "0.2", "0.6", "1.6" },
    { 11, "600", "600", "8000" },
    { 12, "0.0", "2.0", "5.0" },
    { 13, "5", "5", "60" },
    { 14, "O", "N", "N" },
    { 15, "3", "10", "32" },
    { 16, "O", "O", "N" },
    { 17, "O", "N", "N" },
    { 18, "0", "0", "255" },
    { 19, "0", "", "255" },
    { 21, "O", "N", "N" },
    { 22, "0.1", "0.5", "1.5" },
    { 23, "1.5", "3.0", "4.4" },
    { 24, "0", "20", "110" },
    { 25, "0.5", "1.0", "5.0" },
    { 26, "O", "O", "N" },
    { 28, "O", "O", "N" },
    { 29, "3000", "5000", "6100" },
    { 30, "2000", "4500", "6000" },
    { 31, "O", "O", "N" },
    { 32, "500", "900", "1500" },
    { 33, "O", "O", "N" },
    { 34, "1", "20", "255" },
    { 36, "4", "", "" },
    { 37, "20", "32", "32" },
    { 38, "0", "5000", "32000" },
    { 39, "1", "", "100" },
    { 40, "2", "", "100" },
    { 41, "1", "10", "20" },
    { 42, "O", "O", "N" },
    { 43, "O", "N", "N" },
    { 44, "0", "30", "40" },
    { 45, "O", "O", "N" },
    { 46, "1", "5", "100" },
    { 47, "0.01", "1.00", "1.99" },
    { 49, "O", "O", "N" },
    { 50, "O", "N", "N" },
    { 51, "O", "N", "N" },
    { 52, "O", "O", "N" },
    { 53, "O", "O", "N" },
    { 54, "O", "O", "N" },
    { 55, "O", "N", "N" },
    { 56, "0.1", "1.2", "2.5" },
    { 57, "0.00", "0.50", "1.99" },
    { 58, "O", "O", "N" },
    { 59, "0.01", "1.00", "1.99" },
    { 61, "O", "N", "N" },
    { 62, "O", "O", "N" },
    { 63, "20", "50", "150" },
    { 65, "1100", "1500", "3900" },
    { 66, "1200", "3500", "4000" },
    { 68, "O", "N", "N" },
    { 69, "O", "", "N" },
    { 70, "O", "", "N" },
    { 95, "0", "", "120.0" },
    { 101, "0.500", "1.315", "3.000" },
    { 102, "O", "N", "N" },
    { 104, "O", "N", "N" },
    { 105, "O", "O", "N" },
    { 109, "", "0.50", "" },
    { 110, "", "0.30", "" },
    { 111, "0.01", "1.00", "2.50" },
    { 112, "", "0.10", "" },
    { 113, "", "0.05", "" },
    { 114, "1", "40", "155" },
    { 115, "0.00", "0.50", "" },
    { 116, "0.10", "14.00", "20.46" },
    { 117, "O", "N", "N" },
    { 118, "O", "O", "N" },
    { 119, "O", "O", "N" },
    { 136, "", "# 1", "" },
    { 137, "0.1", "10.0", "25.0" },
    { 138, "0.1", "10.0", "25.0" },
    { 139, "0", "0", "32000" },
    { 144, "O", "O", "N" },
    { 145, "2500", "3000", "8000" },
    { 146, "8.0", "15.0", "30.0" },
    { 147, "O", "O", "N" },
    { 148, "100", "", "100000" },
    { 149, "5", "25", "250" },
    { 150, "O", "O", "N" },
    { 151, "O", "N", "N" },
    { 152, "O", "O", "N" },
    { 153, "O", "O", "N" },
    { 154, "O", "O", "N" },
    { 155, "1.10", "3.50", "4.40" },
    { 156, "1.00", "2.00", "4.30" },
    { 157, "1.00", "10.00", "32.00" },
    { 158, "", "120", "255" },
    { 159, "O", "O", "N" },
    { 161, "0", "5", "110" },
};
// Tools ids are numbered apart from the configuration ids. Row 8 here and row 8 above belong to
// different elements, so the two tables cannot be merged.
constexpr Range_Row Tools_Ranges[] = {
    { 6, "O", "O", "N" },
    { 8, "1", "60", "255" },
    { 28, "O", "N", "N" },
    { 96, "O", "O", "N" },
};

// The letters are compared with the whole text, so a number or a ratio falls through to the
// separator step. With a comma locale "2.50" becomes "2,50", in line with how the user expects
// numbers.
QString Range_Text(const char* text)
{
    const QString t = QString::fromLatin1(text);
    if (t == QStringLiteral("O"))
        return Off;
    if (t == QStringLiteral("N"))
        return On;
    // Numbers are written with the locale's separator; "1:5" and "# 1" hold none.
    return QString(t).replace(u'.', QLocale().decimalPoint());
}

// Takes a limit in hundredths: 199 gives 1.99.
QString Limit_Text(int hundredths)
{
    return Format_3D_Scaled(hundredths, 100, 3, 2);
}

} // namespace

// Gives the three range texts for an element. The table supplies the fixed ones; the switch after
// it then overwrites those that depend on the firmware, the influence limits or the configuration.
// The order matters, since the table row replaces the whole struct.
Range_Texts Make_3D_CFG_Range(Window_Mode_3D mode, int id, const Value_Inputs& in)
{
    Range_Texts range;
    if (mode == Window_Mode_3D::Tools) {
        for (const Range_Row& row : Tools_Ranges)
            if (row.Id == id)
                return { Range_Text(row.Min), Range_Text(row.Factory), Range_Text(row.Max) };
        // These are the step table's ids again, counted from 51 so that the group column at 50 is
        // left out. Remainders 0, 1 and 2 are therefore columns 1, 2 and 3 of `Tools_Value_Label`.
        // Id 63 gives 12 and remainder 2, the comparison column.
        if (id >= 51 && id <= 78 && (id - 51) % 5 <= 2) {
            switch ((id - 51) % 5) {
            case 0:
            // The two time columns share their limits, given in the unit shown, after the division
            // by 1000, and not in the stored one.
            case 1:
                return { QStringLiteral("1"), QStringLiteral("5"), QStringLiteral("120") };
            default:
                return { QStringLiteral("10"), QStringLiteral("100"), QStringLiteral("1000") };
            }
        }
        return range;
    }
    // A mode other than these two gets three empty texts.
    if (mode != Window_Mode_3D::Configuration)
        return range;
    for (const Range_Row& row : Config_Ranges)
        if (row.Id == id) {
            range = { Range_Text(row.Min), Range_Text(row.Factory), Range_Text(row.Max) };
            break;
        }
    const int v = in.Firmware_Version;
    // Without limits from the window, the defaults of the struct apply, so the texts are filled in
    // either case.
    const Influence_Limits_3D limits = in.Limits ? *in.Limits : Influence_Limits_3D {};
    switch (id) {
    case Element_Inject_Num:
        range.Max = I(in.Max_Cylinders);
        break;
    case Element_Inject_Duty:
        // From firmware 400 on the raw duty and period have other units, so the factory pair
        // differs as well: 560 with 1120, or 280 with 140 before it. The pair and the version must
        // go together, as the conversion depends on the version.
        range.Factory = I(v >= 400 ? Duty_To_Percent(560, 1120, v) : Duty_To_Percent(280, 140, v));
        break;
    case Element_Inject_Period:
        range.Factory = F(Period_To_Frequency(v >= 400 ? 1120 : 140, v), 4, 2);
        break;
    case Element_Level_Invert:
        range.Factory = in.Cfg && in.Cfg->Level_Invert ? On : Off;
        break;
    case Element_Level_90:
        range.Factory = in.Cfg && in.Cfg->Level_90 ? On : Off;
        break;
    case Element_Infl_DiffPress_S:
    case Element_Infl_DiffPress_B:
        range.Min = Limit_Text(limits.DiffPress_Min);
        range.Max = Limit_Text(limits.DiffPress_Max);
        break;
    case Element_Infl_TempGas_S:
    case Element_Infl_TempGas_B:
        range.Min = Limit_Text(limits.TempGas_Min);
        range.Max = Limit_Text(limits.TempGas_Max);
        break;
    case Element_Infl_Power:
        // Only the highest value depends on the limits here; the lowest and the factory text stay
        // as the table gave them.
        range.Max = Limit_Text(limits.Lambda_Max);
        break;
    case Element_BO_Gas_Period:
        // This minimum moves with the cylinder count and the gas pulse, so the text has to be made
        // again after either changes. Without a configuration it is empty.
        range.Min = in.Cfg ? I(Blow_Off_Period_Minimum(*in.Cfg)) : QString();
        break;
    default:
        break;
    }
    return range;
}

// Tells whether an object offers help, by its kind and its element id. An id missing from the list
// of its kind gives none, so a new element has to be added here as well. The lists are separate
// for the configuration and the tools because the ids overlap.
bool Object_Gives_Help(Window_Mode_3D mode, Object_Kind kind, int id)
{
    const bool config = mode == Window_Mode_3D::Configuration;
    switch (kind) {
    // Captions and value labels share one list, so both labels of an element answer alike.
    case Object_Kind::Caption_Label:
    case Object_Kind::Value_Label:
        return config
            ? In(id,
                { { 1, 2 }, { 4, 4 }, { 6, 6 }, { 9, 13 }, { 15, 15 }, { 18, 19 }, { 22, 25 }, { 27, 27 }, { 29, 30 },
                    { 32, 32 }, { 34, 41 }, { 44, 44 }, { 46, 48 }, { 56, 57 }, { 59, 59 }, { 63, 67 }, { 79, 79 },
                    { 93, 95 }, { 98, 101 }, { 103, 103 }, { 106, 116 }, { 120, 128 }, { 131, 131 }, { 135, 140 },
                    { 145, 158 }, { 160, 161 } })
            : In(id, { { 5, 5 }, { 8, 8 }, { 12, 15 }, { 24, 27 }, { 31, 39 }, { 42, 42 }, { 44, 78 }, { 82, 87 } });
    case Object_Kind::Combo:
        return config ? In(id, { { 6, 6 }, { 35, 35 }, { 67, 67 }, { 98, 98 }, { 103, 103 }, { 136, 136 } })
                      : In(id, { { 9, 9 }, { 94, 94 } });
    case Object_Kind::Check:
        return config ? In(id,
                   { { 3, 3 }, { 8, 8 }, { 14, 14 }, { 16, 17 }, { 21, 21 }, { 26, 26 }, { 28, 28 }, { 31, 31 },
                       { 33, 33 }, { 42, 43 }, { 45, 45 }, { 49, 50 }, { 54, 55 }, { 58, 58 }, { 61, 62 }, { 68, 70 },
                       { 102, 102 }, { 119, 119 }, { 144, 144 }, { 147, 147 }, { 150, 154 }, { 159, 159 } })
                      : In(id, { { 6, 6 }, { 19, 19 }, { 28, 28 }, { 96, 96 } });
    case Object_Kind::Text_Box:
        return config ? In(id, { { 120, 123 }, { 125, 128 }, { 131, 131 }, { 160, 160 } }) : In(id, { { 12, 15 } });
    case Object_Kind::Radio:
        // Radio buttons and track bars have no list for the tools, so the answer there is no for
        // every id.
        return config && In(id, { { 51, 53 }, { 104, 105 }, { 117, 118 } });
    case Object_Kind::Track:
        return config && In(id, { { 87, 91 } });
    case Object_Kind::Button:
        return config ? In(id,
                   { { 5, 5 }, { 7, 7 }, { 19, 19 }, { 60, 60 }, { 96, 97 }, { 130, 130 }, { 132, 134 }, { 141, 143 } })
                      : In(id,
                          { { 3, 3 }, { 7, 7 }, { 10, 10 }, { 20, 21 }, { 29, 30 }, { 40, 41 }, { 79, 81 }, { 88, 88 },
                              { 90, 90 }, { 92, 92 }, { 95, 95 } });
    case Object_Kind::Memo:
        return config ? id == Element_Car_Comments : In(id, { { 2, 2 }, { 18, 18 } });
    default:
        return false;
    }
}

bool Text_Box_Takes_Focus(Window_Mode_3D mode, int id)
{
    // Nearly the text boxes that give help, but without 131: that box explains itself and yet does
    // not take the focus.
    if (mode == Window_Mode_3D::Configuration)
        return In(id, { { 120, 123 }, { 125, 128 }, { 160, 160 } });
    // The mode is tested again because a mode that is neither of the two must not use the tools
    // ids.
    return mode == Window_Mode_3D::Tools && In(id, { { 12, 15 } });
}

// Makes the prompt for a password-page field: its caption and the number of characters still free.
// Elements without such a limit give nullopt.
std::optional<QString> PSW_Prompt_For(
    int id, const QString& field_caption, const QString& prompt_word, const Tools_Values& t)
{
    qsizetype free = 0;
    switch (id) {
    case Tool_PSW_Input:
        // The two password fields have 8 characters each and are counted separately.
        free = 8 - t.PSW_Password.size();
        break;
    case Tool_PSW_Pass2:
        free = 8 - t.PSW_Repeated.size();
        break;
    case Tool_PSW_Name:
    case Tool_PSW_Phone:
    case Tool_PSW_Comments:
        // Name, phone and comments draw on one allowance of 46 characters, so typing in one lowers
        // the number shown for the other two. With 10, 12 and 4 characters used, 20 are left.
        free = 46 - t.PSW_Name.size() - t.PSW_Phone.size() - t.PSW_Comments.size();
        break;
    default:
        return std::nullopt;
    }
    // Texts longer than the allowance would give a negative number, which is shown as 0.
    return field_caption + QStringLiteral("\n\r") + prompt_word + QStringLiteral(" = ")
        + I(std::max<qsizetype>(free, 0));
}

// Pairs the page's live labels with their present readings, in the order of the table's list. It
// returns the pairs alone, so a reading can be refreshed without building the page values again.
std::vector<std::pair<uint8_t, QString>> Live_Value_Texts(const Element_Table_3D& table, const Live_Readings& live)
{
    std::vector<std::pair<uint8_t, QString>> texts;
    texts.reserve(table.Live_Value_List.size());
    for (const auto& [id, label] : table.Live_Value_List) {
        switch (id) {
        // Two elements show the same engine speed, each through its own label.
        case Element_RPM_Source:
        case Element_GP_RPM_Current:
            texts.emplace_back(label, I(live.Engine_Speed));
            break;
        case Element_PressureVap:
            texts.emplace_back(label, Scaled(live.Vaporizer_Pressure, 100, 3, 2));
            break;
        case Element_PressureCol:
            texts.emplace_back(label, Scaled(live.Manifold_Pressure, 100, 3, 2));
            break;
        // A listed element without a reading here is passed over, so the result can be shorter
        // than the list and must not be matched to it by index.
        default:
            break;
        }
    }
    return texts;
}

// Empties the car and owner texts once the car number is empty, so that the data of one car does
// not carry over to the next. With a number present it does nothing, which makes repeated calls
// harmless.
void Clear_3D_Car_Texts_Without_Number(Configuration_Class& c)
{
    // Only a number of length zero counts as missing; one made of blanks keeps the texts.
    if (!c.Car_Name.isEmpty())
        return;
    // The list holds addresses so that the configuration's own strings are cleared and not copies.
    // `Date_Save` is not among them and stays. A new text that belongs to the car has to be added
    // here.
    for (QString* text : { &c.Car_Model, &c.Car_Engine, &c.Car_Jet, &c.Date_Mounting, &c.User_Name, &c.User_Phone,
             &c.User_Address, &c.User_eMail, &c.Car_Comments })
        text->clear();
}
