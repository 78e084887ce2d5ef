/*
 * Works out, from a firmware version and a few options, which named window controls are enabled or
 * shown, together with the flags other modules read. The set-up is built as an ordered list of
 * steps; a later step may name a control again and override an earlier one, so the order carries
 * meaning. Two replay methods reduce that list to one final state per name. The lookup from
 * parameter code to editor names does not use the set-up. No window is touched here, so a control
 * is known just by its name string.
 */
#include "link/capability_controls.h"
#include "config/influence_codes.h"
#include "link/element_availability.h"
#include "link/firmware_version.h"

namespace
{

// Appends one step and changes nothing else in the set-up. The same step name may be added several
// times with different flags, so a name does not identify a single entry.
void Add(Capability_Set_Up& s, const char* step, bool on, QStringList controls, QStringList routines = {},
    QStringList shown = {})
{
    s.Steps.push_back({ QString::fromLatin1(step), on, std::move(controls), std::move(routines), std::move(shown) });
}

QStringList Service_Group()
{
    // Two steps use this list, the service-time step and the yellow-wire restriction. They must
    // cover the same controls, or the restriction would leave part of the group in the state set
    // before it.
    return { "CheckBox_CFG_PG_GAS_Hot_Engine", "Label_CFG_PG_GAS_Hot_Engine", "GroupBox_CFG_Service_Time",
        "Label_CFG_ST_Set", "Edit_CFG_ST_Set", "UpDown_CFG_ST_Set", "Label_CFG_ST_Remains", "Button_CFG_ST_Clr",
        "Button_CFG_ST_Set", "Button_CFG_ST_Refresh" };
}

} // namespace

// Replays the steps in order, so the last one that names a control wins. Example:
// Label_CFG_PG_Yellow_Wire is enabled by Enable_Service_Time and, on a restricted controller,
// disabled again by the restriction, so it ends as false. A control that no step names has no
// entry, which is different from an entry of false.
std::map<QString, bool> Capability_Set_Up::Final_States() const
{
    std::map<QString, bool> states;
    for (const Capability_Step& step : Steps)
        for (const QString& name : step.Controls)
            states[name] = step.On;
    return states;
}

// Applies the same last-wins rule to Shown_When_On, so being visible and being enabled are
// independent: CheckBox_CFG_Level_DIN1 may be enabled by the mileage step and still be hidden by
// the restriction step.
std::map<QString, bool> Capability_Set_Up::Final_Visibility() const
{
    std::map<QString, bool> shown;
    for (const Capability_Step& step : Steps)
        for (const QString& name : step.Shown_When_On)
            shown[name] = step.On;
    return shown;
}

Capability_Set_Up Capability_Controls(const Capability_Inputs& in)
{
    Capability_Set_Up s;
    const int v = in.Version;
    // Version 0 and the Reduced input both give the reduced set-up. With Reduced the version is
    // still kept, because the Reduced_Has_ tests below and the group rules use it.
    s.Full = v != 0 && !in.Reduced;
    // The test of Full comes first, so in the reduced set-up every flag taken through this helper
    // is false whatever the version.
    const auto has = [&](Capability c) { return s.Full && Has_Capability(c, v, in.Variant); };
    // What the configuration views may use: the same rule as every program's other configuration views.
    Availability_Inputs availability(in.Variant);
    availability.Version = v;
    availability.Full_Set_Up = s.Full;
    availability.KR_Model = in.KR_Model;
    const auto group = [&](Element_Group g) { return Group_Available(g, availability); };
    // Mode 1 is offered in every set-up; modes 2 and 4 are appended further down when their groups
    // are available, which keeps the list in ascending order.
    s.Yellow_Wire_Modes = { 1 };

    // Groups the full set-up always enables and the reduced one by version.
    Add(s, "Enable_NoSequent_Group", s.Full || Reduced_Has_NoSequent_Group(v),
        { "Label_CFG_NoSequentInjection", "RadioButton_CFG_NoSequentInjection", "CheckBox_CFG_Polarity_Plius",
            "Image_CFG_Plius", "Image_CFG_Polarity" });
    Add(s, "Enable_PG_Delay_Group", s.Full || Reduced_Has_Delay_Group(v),
        { "Label_CFG_PG_Delay", "Edit_CFG_PG_Delay", "UpDown_CFG_PG_Delay", "Label_CFG_InflCollPress_Big",
            "Edit_CFG_Influence_CollectorPressure_Big", "UpDown_CFG_Influence_CollectorPressure_Big" },
        {}, { "Label_CFG_InflCollPress_Small" });
    // The influence controls are listed as shown controls in service mode alone. Outside it the
    // list is empty, so this step neither shows nor hides them.
    Add(s, "Enable_SaveMap_RPM_Group", group(Element_Group::Save_Map_RPM),
        { "Label_CFG_SaveMap_RPM", "Label_CFG_SaveMap_RPM_From", "Edit_CFG_SaveMap_RPM_From",
            "UpDown_CFG_SaveMap_RPM_From", "Label_CFG_SaveMap_RPM_To", "Edit_CFG_SaveMap_RPM_To",
            "UpDown_CFG_SaveMap_RPM_To" },
        { "CFG_Enable_GP_RPM_Switch" },
        in.Service_Mode ? QStringList { "Label_CFG_Influence_Control", "Edit_CFG_Infl_CollPress",
            "UpDown_CFG_Infl_CollPress", "Button_CFG_Infl_CollPress_Set" }
                        : QStringList {});
    Add(s, "Enable_PG_Preheating_Check", s.Full || Reduced_Has_Preheating(v),
        { "CheckBox_CFG_PG_Preheating", "Label_CFG_PG_Preheating" });

    Add(s, "Enable_RPM_Filter_Group", group(Element_Group::RPM_Filter),
        { "Label_CFG_RPM_Filter", "Edit_CFG_RPM_Filter", "UpDown_CFG_RPM_Filter", "Label_CFG_RPM_AutoFilter",
            "CheckBox_CFG_RPM_AutoFilter" });
    // Held in a variable because it decides two things: the editors of this step and, further
    // down, which caption key the RPM scaler button gets.
    const bool sensitivity = group(Element_Group::RPM_Sensitivity);
    Add(s, "Enable_RPM_Sensitiv_Group", sensitivity,
        { "Label_CFG_RPM_Sensitiv", "Edit_CFG_RPM_Sensitiv", "UpDown_CFG_RPM_Sensitiv", "Button_CFG_RPM_set" });
    s.Software_Level_Sensor = has(Capability::Software_Level_Sensor);
    // Names no controls of its own: the flag is handed to the two page routines, which decide
    // about the petrol filter controls.
    Add(s, "Enable_Petrol_Filter_By_Version", group(Element_Group::Petrol_Filter), {},
        { "CFG_Enable_Petrol_Filter", "CFG_Enable_Petrol_Pass" });
    s.Power_Input = group(Element_Group::Power_Input);
    // The point count follows the power input flag and nothing else, so the two cannot disagree.
    s.Map_Points = s.Power_Input ? 9 : 6;
    Add(s, "Enable_Power_Input", s.Power_Input,
        { "Label_CFG_CNG", "RadioButton_CFG_CNG", "Button_GEN_Injection_Diagram", "CheckBox_CFG_CNG_Variator",
            "Label_CFG_CNG_Variator", "CheckBox_CFG_Petrol_Filter_ON" });
    Add(s, "Enable_Preheating_By_Version", group(Element_Group::Preheating),
        { "Edit_CFG_PG_Preheating", "UpDown_CFG_PG_Preheating" });
    Add(s, "Enable_GP_TempVap_By_Version", group(Element_Group::Vaporizer_Switch_Back),
        { "Label_CFG_GP_TempVap", "Edit_CFG_GP_TempVap", "UpDown_CFG_GP_TempVap" });
    Add(s, "Enable_Inject_Set_Button", has(Capability::Injector_Set), { "Button_GEN_Inject_Set" });
    const bool automatic = group(Element_Group::Automatic_Injection);
    Add(s, "Enable_Inject_Auto", automatic, { "CheckBox_CFG_Inject_Auto", "Label_CFG_Inject_Auto" });
    // The value editor needs both the group and the ticked option, while the check box above
    // depends on the group alone. Otherwise the option could not be ticked to open its own editor.
    Add(s, "Enable_Inject_Auto_Value", group(Element_Group::Automatic_Injection_Value) && in.Inject_Auto,
        { "Edit_CFG_Inject_Auto", "UpDown_CFG_Inject_Auto" });
    s.Automatic_Calibration_Flag = has(Capability::Automatic_Calibration_Flag);
    Add(s, "Enable_Auto_Corr_Map_By_Version", group(Element_Group::Automatic_Map_Correction),
        { "Label_CFG_Auto_Corr_Map", "CheckBox_CFG_Auto_Corr_Map" });
    s.Idle_Point_Marking = has(Capability::Idle_Point_Marking);
    Add(s, "Enable_Inject_Detect_Button", group(Element_Group::Injection_Detection), { "Button_Inject_Detect" });
    s.Gas_Injector_Link = group(Element_Group::Gas_Injector_Link);
    Add(s, "Enable_GP_Link", s.Gas_Injector_Link,
        { "CheckBox_CFG_GP_Link", "Label_CFG_GP_Link", "CheckBox_CFG_RPM_Virtual", "Label_CFG_RPM_Virtual" });
    s.RPM_Scaler_Caption_Key
        = sensitivity ? QStringLiteral("Button_CFG_RPM_Scaler") : QStringLiteral("Button_CFG_RPM_Scaler_V");
    s.RPM_Grid = has(Capability::RPM_Grid);
    // The grid test comes first, so the small-grid rule is not consulted for a firmware without a
    // grid.
    s.RPM_Grid_Small = s.RPM_Grid && RPM_Grid_Small(v, in.Variant);
    // With no controls, routines or shown names this step just records the flag; it adds nothing
    // to the final states.
    Add(s, "Enable_RPM_Grid", s.RPM_Grid, {});
    s.Password_Check = group(Element_Group::Injector_Short_Circuit);
    Add(s, "Enable_Inject_SC", s.Password_Check,
        { "Label_checkPassword", "CheckBox_CheckPassword", "Button_CFG_User_Password", "CheckBox_CFG_Inject_SC",
            "Label_CFG_Inject_SC" });
    s.Injection_Correction = group(Element_Group::Injection_Correction);
    Add(s, "Enable_Inject_Corr", s.Injection_Correction,
        { "CheckBox_CFG_Inject_Corr", "Label_CFG_Inject_Corr", "Label_CFG_Inject_Corr_Count",
            "Edit_CFG_Inject_Corr_Count", "UpDown_CFG_Inject_Corr_Count", "Label_CFG_Inject_Corr_Factor",
            "Edit_CFG_Inject_Corr_Factor", "UpDown_CFG_Inject_Corr_Factor" });
    // The lambda corrector follows the correction, but not for 800 to 900.
    Add(s, "Enable_Inject_Corr", s.Injection_Correction && Lambda_Corrector_Capable(v), { "Button_CFG_Lambda" });
    s.Gas_Accident = group(Element_Group::Gas_Accident);
    // Without the gas-accident group the scale stays at the neutral 1.0, and the version's own
    // scale is not asked for.
    s.Pressure_Scale = s.Gas_Accident ? Pressure_Scale(v) : 1.0;
    Add(s, "Enable_Gas_Accident", s.Gas_Accident, { "CheckBox_CFG_PG_GAS_Accident", "Label_CFG_PG_GAS_Accident" });
    // Shares the step name with the line above but has its own condition, so the two sets of
    // controls can end in different states.
    Add(s, "Enable_Gas_Accident", group(Element_Group::Injector_PMC),
        { "CheckBox_CFG_Inject_PMC", "Label_CFG_Inject_PMC" });
    if (s.Gas_Accident)
        s.Yellow_Wire_Modes.push_back(2);
    const bool mazda = group(Element_Group::MAZDA_Injection);
    Add(s, "Enable_MAZDA_Inject_By_Version", mazda,
        { "CheckBox_CFG_MAZDA_ON_Inject", "Label_CFG_MAZDA_ON_Inject", "Label_CFG_GAS_Accident_Current",
            "Edit_CFG_GAS_Accident_Current", "Button_CFG_GAS_Accident_Current", "Label_CFG_GAS_Accident_Count",
            "Edit_CFG_GAS_Accident_Count", "UpDown_CFG_GAS_Accident_Count" });
    s.Clear_Gas_Accident_Current = !mazda;
    Add(s, "Enable_GP_Pressure_High_By_Version", group(Element_Group::High_Pressure_Switch_Back),
        { "Label_CFG_GP_Pressure_High", "Edit_CFG_GP_Pressure_High", "UpDown_CFG_GP_Pressure_High",
            "CheckBox_CFG_GP_RPM_Petrol_Idle", "Label_CFG_GP_RPM_Petrol_Idle", "Edit_CFG_GP_RPM_Petrol_Idle",
            "UpDown_CFG_GP_RPM_Petrol_Idle", "CheckBox_CFG_GP_Cut_Off_Mode_Time", "Label_CFG_GP_Cut_Off_Mode_Time",
            "Edit_CFG_GP_Cut_Off_Mode_Time", "UpDown_CFG_GP_Cut_Off_Mode_Time", "Label_CFG_Petrol_Filter_Factor",
            "Edit_CFG_Petrol_Filter_Factor", "UpDown_CFG_Petrol_Filter_Factor" });

    // The service and later capabilities decide by their own tests in both set-ups.
    const bool service = group(Element_Group::Service_Time);
    // Enabled unconditionally here, even when the service group is not available. The restriction
    // step further down is what disables the selector, so it has to come later.
    Add(s, "Enable_Service_Time", true, { "Label_CFG_PG_Yellow_Wire", "ComboBox_CFG_PG_Yellow_Wire" });
    Add(s, "Enable_Service_Time", service, Service_Group());
    // With the earlier additions the possible mode lists are 1; 1, 2; 1, 4; and 1, 2, 4.
    if (service)
        s.Yellow_Wire_Modes.push_back(4);
    s.Clear_Service_Time = !service;
    const bool mileage = group(Element_Group::ST_Mileage);
    Add(s, "Enable_ST_Mileage", mileage, { "CheckBox_CFG_Level_DIN1" }, { "CFG_Enable_Service_Timer" });
    s.ST_Block_Gas_Enabled = mileage;
    s.Clear_ST_Mileage = !mileage;
    const bool blow_off = group(Element_Group::Blow_Off);
    // CheckBox_CFG_GP_Pressure_High belongs to this step, not to the high-pressure step above that
    // enables the pressure editor, so the box follows the blow-off group.
    Add(s, "Enable_Blow_Off_By_Version", blow_off,
        { "CheckBox_CFG_GP_Pressure_High", "CheckBox_CFG_BO_On", "Label_CFG_BO_On" }, { "CFG_Enable_Blow_Off" });
    s.Untick_Blow_Off = !blow_off;
    Add(s, "Enable_LANOS_Inject_By_Version", group(Element_Group::LANOS_Inject),
        { "CheckBox_CFG_LANOS_ON_Inject", "Label_CFG_LANOS_ON_Inject" });
    Add(s, "Enable_Preheating_Temp", group(Element_Group::Preheating_Temp),
        { "Edit_CFG_PG_Preheating_Temp", "UpDown_CFG_PG_Preheating_Temp" });

    s.Yellow_Wire_Restricted = Yellow_Wire_Restricted(v, in.KR_Model);
    // These steps override what was set earlier: the virtual RPM controls from Enable_GP_Link and
    // the yellow-wire selector from Enable_Service_Time. Moving them ahead of those steps would
    // undo the restriction.
    if (s.Yellow_Wire_Restricted) {
        Add(s, "Apply_Yellow_Wire_Restriction", false,
            { "CheckBox_CFG_RPM_Virtual", "Label_CFG_RPM_Virtual", "Label_CFG_PG_Yellow_Wire",
                "ComboBox_CFG_PG_Yellow_Wire" });
        // Enables the service group even where the service step has just disabled it, because the
        // later entry wins.
        Add(s, "Apply_Yellow_Wire_Restriction", true, Service_Group());
        s.Clear_Yellow_Wire_Text = true;
    }
    // Added whether or not the controller is restricted, despite the shared step name; its flag
    // comes from the enrichment group.
    Add(s, "Apply_Yellow_Wire_Restriction", group(Element_Group::Enrichment),
        { "CheckBox_CFG_Enrichment_Petrol", "Label_CFG_Enrichment_Petrol" }, { "CFG_Enable_Enrichment_Petrol" });
    // Affects visibility alone. The step is added in both cases, so a set-up for an unrestricted
    // controller shows the box again after an earlier one hid it.
    Add(s, "Apply_Yellow_Wire_Restriction", !s.Yellow_Wire_Restricted, {}, {}, { "CheckBox_CFG_Level_DIN1" });

    // Enabled in the reduced set-up too, so the pages can be opened even with version 0.
    Add(s, "Set_Up", true, { "PageControl_ViretoGAS", "Button_Input" });
    s.Lambda_Group_Caption_Key
        = s.Power_Input ? QStringLiteral("GroupBox_CFG_Power") : QStringLiteral("GroupBox_CFG_Lambda");
    return s;
}

// The switch covers the codes with fixed editors; the others are looked up in the influence table.
// One code can return several names, since the editors that belong to the same parameter have to
// be locked together.
QStringList Param_Control_Names(int code)
{
    switch (code) {
    case 65:
        return { "UpDown_CFG_PG_Temper" };
    case 66:
        return { "UpDown_CFG_PG_Pressure" };
    case 67:
        return { "UpDown_CFG_PG_RPM" };
    case 68:
        return { "UpDown_CFG_GP_Pressure" };
    case 69:
        return { "UpDown_CFG_GP_Time", "ComboBox_CFG_RPM_Source" };
    case 70:
        return { "ComboBox_CFG_Inject_Type", "UpDown_CFG_Inject_Num" };
    case 71:
        return { "UpDown_CFG_Inject_Range" };
    case 72:
        return { "UpDown_CFG_Inject_Start" };
    case 73:
        return { "UpDown_CFG_Inject_PWM_DutyCycle", "UpDown_CFG_Inject_PWM_Freq" };
    case 75:
        return { "UpDown_CFG_Support_DifferentPressure", "UpDown_CFG_Support_CollectorPressure" };
    case 76:
        return { "UpDown_CFG_Influence_DifferentPressure" };
    case 77:
        // Both the ordinary and the Big editor belong to this code, so both are returned whichever
        // of them the set-up leaves enabled.
        return { "UpDown_CFG_Influence_CollectorPressure", "UpDown_CFG_Influence_CollectorPressure_Big" };
    case 78:
        return { "UpDown_CFG_Influence_TempGas" };
    case 79:
        return { "UpDown_CFG_Support_Lambda", "UpDown_CFG_Support_TempGas", "UpDown_CFG_Period_Save_Map",
            "ComboBox_CFG_Liambda_Type" };
    case 81:
        return { "UpDown_CFG_Influence_Lambda" };
    case 82:
        return { "UpDown_CFG_PG_Time" };
    case 84:
        return { "CheckBox_CFG_Level_Invert", "CheckBox_CFG_Level_90", "CheckBox_CFG_GP_Buzzer",
            "CheckBox_CFG_Level_Low", "TrackBar_CFG_Level1" };
    case 85:
    case 86:
    case 87:
    case 88:
        // The number in the name is the code less 83: code 85 gives TrackBar_CFG_Level2 and code
        // 88 gives TrackBar_CFG_Level5. Level1 is returned with code 84 instead.
        return { QStringLiteral("TrackBar_CFG_Level%1").arg(code - 83) };
    case 89:
        return { "UpDown_CFG_Petrol_Filter", "Edit_CFG_Petrol_Filter" };
    case 90:
        return { "UpDown_CFG_Pressure_1_Bar" };
    case 91:
        return { "UpDown_CFG_SaveMap_TempVap" };
    case 92:
        // Edit_CFG_GP_RPM_Petrol is listed here, while the up-down of the same name belongs to
        // code 130, so the pair is split between two codes.
        return { "UpDown_CFG_PG_Delay", "Edit_CFG_GP_RPM_Petrol", "CheckBox_CFG_GP_RPM_Temp",
            "CheckBox_CFG_Auto_Corr_Map" };
    case 128:
        return { "UpDown_CFG_RPM_Sensitiv", "Edit_CFG_RPM_Sensitiv" };
    case 129:
        return { "UpDown_CFG_RPM_Filter", "Edit_CFG_RPM_Filter" };
    case 130:
        return { "UpDown_CFG_GP_RPM_Petrol", "UpDown_CFG_GP_RPM_Gas" };
    case 132:
        return { "UpDown_CFG_SaveMap_RPM_From", "UpDown_CFG_SaveMap_RPM_To" };
    case 134:
        return { "UpDown_CFG_RPM_CollPress_1", "UpDown_CFG_RPM_CollPress_2", "UpDown_CFG_RPM_CollPress_3" };
    case 154:
        return { "Button_CFG_LevelSensor_Clr", "Button_CFG_LevelSensor_Set" };
    case 155:
        return { "UpDown_CFG_PG_Preheating" };
    case 156:
        return { "UpDown_CFG_GP_TempVap" };
    case 158:
        return { "UpDown_CFG_Inject_Auto" };
    case 170:
        return { "UpDown_CFG_BO_Press_High" };
    case 171:
        return { "UpDown_CFG_BO_Press_Low" };
    case 172:
        return { "UpDown_CFG_BO_Gas_Period", "UpDown_CFG_BO_Gas_Pulse" };
    case 173:
        return { "UpDown_CFG_PG_Preheating_Temp" };
    default:
        break;
    }
    // Each value of the extended influence table has an up-down of its own.
    if (const Influence_Entry* entry = Find_Influence_Entry(code))
        return { QStringLiteral("UpDown_CFG_") + QString::fromLatin1(entry->Key) };
    // A code found in neither place gives an empty list, so there is no editor to lock.
    return {};
}
