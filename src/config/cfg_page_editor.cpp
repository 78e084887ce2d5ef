#include "config/cfg_page_editor.h"
#include "config/config_members.h"
#include "config/non_default_marking.h"
#include <QStringList>

namespace
{

// One marked value: its member, the controls it colours, the control whose enabled state stands for its
// availability (its first control when none is named) and the box that must be ticked for it to count.
struct Mark_Row {
    const char* Key;
    const char* Controls;
    const char* Enabled_By = "";
    const char* Ticked_By = "";
};

const Mark_Row Mark_Rows[] = {
    { "PG_Temper", "Edit_CFG_PG_Temper" },
    { "PG_Pressure", "Edit_CFG_PG_Pressure" },
    { "PG_RPM", "Edit_CFG_PG_RPM" },
    { "PG_Time", "Edit_CFG_PG_Time" },
    { "PG_Delay", "Edit_CFG_PG_Delay" },
    { "PG_Preheating", "CheckBox_CFG_PG_Preheating" },
    { "PG_Preheating_ms", "Edit_CFG_PG_Preheating", "UpDown_CFG_PG_Preheating" },
    { "PG_Preheating_Temp", "Edit_CFG_PG_Preheating_Temp", "UpDown_CFG_PG_Preheating_Temp" },
    { "GP_Buzzer", "CheckBox_CFG_GP_Buzzer" },
    { "GP_Pressure", "Edit_CFG_GP_Pressure" },
    { "GP_TempVap", "Edit_CFG_GP_TempVap" },
    { "GP_Time", "Edit_CFG_GP_Time" },
    { "GP_RPM_Temp", "CheckBox_CFG_GP_RPM_Temp" },
    { "GP_RPM_Petrol", "Edit_CFG_GP_RPM_Petrol", "", "CheckBox_CFG_GP_RPM_Temp" },
    { "GP_RPM_Gas", "Edit_CFG_GP_RPM_Gas", "", "CheckBox_CFG_GP_RPM_Temp" },
    { "RPM_AutoFilter", "CheckBox_CFG_RPM_AutoFilter" },
    { "Save_Map", "CheckBox_CFG_Save_Map" },
    { "SaveMap_TempVap", "Edit_CFG_SaveMap_TempVap" },
    { "SaveMap_RPM_From", "Edit_CFG_SaveMap_RPM_From" },
    { "SaveMap_RPM_To", "Edit_CFG_SaveMap_RPM_To" },
    { "Auto_Corr_MAP", "CheckBox_CFG_Auto_Corr_Map" },
    { "RPM_Virtual", "CheckBox_CFG_RPM_Virtual" },
    { "Inject_Range", "Edit_CFG_Inject_Range" },
    { "Inject_Start", "Edit_CFG_Inject_Start", "UpDown_CFG_Inject_Start" },
    { "Inject_Duty", "Edit_CFG_Inject_PWM_DutyCycle", "UpDown_CFG_Inject_PWM_DutyCycle" },
    { "Inject_Period", "Edit_CFG_Inject_PWM_Freq", "UpDown_CFG_Inject_PWM_Freq" },
    { "Pressure_1_Bar", "Edit_CFG_Pressure_1_Bar" },
    { "Inject_Auto", "CheckBox_CFG_Inject_Auto" },
    { "Inject_AutoTempGas", "Edit_CFG_Inject_Auto" },
    { "Inject_SC", "CheckBox_CFG_Inject_SC" },
    { "Inject_PMC", "CheckBox_CFG_Inject_PMC" },
    { "Inject_Corr", "CheckBox_CFG_Inject_Corr" },
    { "Inject_Corr_Count", "Edit_CFG_Inject_Corr_Count", "", "CheckBox_CFG_Inject_Corr" },
    { "Inject_Corr_Factor", "Edit_CFG_Inject_Corr_Factor", "", "CheckBox_CFG_Inject_Corr" },
    { "Check_Sensors", "RadioButton_CFG_Check_Sensors1 RadioButton_CFG_Check_Sensors2" },
    { "Sensor_OFF", "CheckBox_CFG_Sensor_OFF" },
    { "Inf_Diff_Press", "Edit_CFG_Influence_DifferentPressure" },
    { "Inf_Coll_Press_Big", "Edit_CFG_Influence_CollectorPressure_Big" },
    { "Inf_Coll_Press", "Edit_CFG_Influence_CollectorPressure" },
    { "Inf_Temp_Gas", "Edit_CFG_Influence_TempGas" },
    { "Inf_Lambda", "Edit_CFG_Influence_Lambda" },
    { "RPM_CollPress_1", "Edit_CFG_RPM_CollPress_1R Edit_CFG_RPM_CollPress_2L" },
    { "RPM_CollPress_2", "Edit_CFG_RPM_CollPress_2R Edit_CFG_RPM_CollPress_3L" },
    { "RPM_CollPress_3", "Edit_CFG_RPM_CollPress_3R Edit_CFG_RPM_CollPress_4R" },
    { "Infl_CollPress_B0", "Edit_CFG_Infl_CollPress_B0" },
    { "Infl_CollPress_B1", "Edit_CFG_Infl_CollPress_B1" },
    { "Infl_CollPress_B2", "Edit_CFG_Infl_CollPress_B2" },
    { "Infl_CollPress_B3", "Edit_CFG_Infl_CollPress_B3" },
    { "Infl_CollPress_S0", "Edit_CFG_Infl_CollPress_S0" },
    { "Infl_CollPress_S1", "Edit_CFG_Infl_CollPress_S1" },
    { "Infl_CollPress_S2", "Edit_CFG_Infl_CollPress_S2" },
    { "Infl_CollPress_S3", "Edit_CFG_Infl_CollPress_S3" },
    { "Infl_DiffPress_B", "Edit_CFG_Infl_DiffPress_B" },
    { "Infl_DiffPress_S", "Edit_CFG_Infl_DiffPress_S" },
    { "Infl_TempGas_B", "Edit_CFG_Infl_TempGas_B" },
    { "Infl_TempGas_S", "Edit_CFG_Infl_TempGas_S" },
    // Compared with its own default (50 with the power input, else 0), so that Default leaves it unmarked.
    { "Infl_Lambda", "Edit_CFG_Infl_Lambda" },
    { "GP_Link", "CheckBox_CFG_GP_Link" },
    { "PG_GAS_Accident", "CheckBox_CFG_PG_GAS_Accident" },
    { "GAS_Accident_Count", "Edit_CFG_GAS_Accident_Count" },
    { "MAZDA_ON_Inject", "CheckBox_CFG_MAZDA_ON_Inject" },
    { "LANOS_ON_Inject", "CheckBox_CFG_LANOS_ON_Inject" },
    { "MAZDA_Factor_Inject", "Edit_CFG_MAZDA_Factor_Inject" },
    { "GP_RPM_Petrol_Idle_ON", "CheckBox_CFG_GP_RPM_Petrol_Idle" },
    { "GP_RPM_Petrol_Idle", "Edit_CFG_GP_RPM_Petrol_Idle", "", "CheckBox_CFG_GP_RPM_Petrol_Idle" },
    { "GP_Cut_Off_Mode_Time_ON", "CheckBox_CFG_GP_Cut_Off_Mode_Time" },
    { "GP_Cut_Off_Mode_Time", "Edit_CFG_GP_Cut_Off_Mode_Time", "", "CheckBox_CFG_GP_Cut_Off_Mode_Time" },
    { "Petrol_Filter_ON", "CheckBox_CFG_Petrol_Filter_ON" },
    { "Petrol_Filter_Factor", "Edit_CFG_Petrol_Filter_Factor", "", "CheckBox_CFG_Petrol_Filter_ON" },
    { "PG_GAS_Hot_Engine", "CheckBox_CFG_PG_GAS_Hot_Engine" },
    { "Enrichment_Petrol_ON", "CheckBox_CFG_Enrichment_Petrol" },
    { "Enrichment_Petrol_RPM", "Edit_CFG_Enrichment_Petrol_RPM", "", "CheckBox_CFG_Enrichment_Petrol" },
    { "Enrichment_Petrol_mls", "Edit_CFG_Enrichment_Petrol_mls", "", "CheckBox_CFG_Enrichment_Petrol" },
    { "Service_Time_Block", "CheckBox_CFG_ST_Block_Gas" },
    { "Blow_Off_Mode_ON", "CheckBox_CFG_BO_On", "CheckBox_CFG_BO_On", "CheckBox_CFG_BO_On" },
    { "Blow_Off_Full_Group_ON", "CheckBox_CFG_BO_Full_Group", "CheckBox_CFG_BO_On", "CheckBox_CFG_BO_On" },
    { "Blow_Off_Valve_ON", "CheckBox_CFG_BO_Valve_ON", "CheckBox_CFG_BO_On", "CheckBox_CFG_BO_On" },
    { "Blow_Off_Press_High", "Edit_CFG_BO_Press_High", "CheckBox_CFG_BO_On", "CheckBox_CFG_BO_On" },
    { "Blow_Off_Press_Low", "Edit_CFG_BO_Press_Low", "CheckBox_CFG_BO_On", "CheckBox_CFG_BO_On" },
    { "Blow_Off_Gas_Pulse", "Edit_CFG_BO_Gas_Pulse", "CheckBox_CFG_BO_On", "CheckBox_CFG_BO_On" },
    { "Blow_Off_Gas_Period", "Edit_CFG_BO_Gas_Period", "CheckBox_CFG_BO_On", "CheckBox_CFG_BO_On" },
};

} // namespace

std::vector<CFG_Control_Mark> CFG_Non_Default_Marks(
    const Configuration_Class& cfg, const Default_Conditions& conditions, const CFG_Control_States& states)
{
    std::vector<CFG_Control_Mark> marks;
    for (const Mark_Row& row : Mark_Rows) {
        const Member_Descriptor* d = Find_Member(QLatin1String(row.Key));
        if (!d)
            continue;
        const QStringList names = QString::fromLatin1(row.Controls).split(QLatin1Char(' '), Qt::SkipEmptyParts);
        const QString enabled_by = *row.Enabled_By ? QString::fromLatin1(row.Enabled_By) : names.front();
        bool available = states.Enabled(enabled_by);
        if (*row.Ticked_By)
            available = available && states.Checked(QLatin1String(row.Ticked_By));
        const bool differs = available && Differs_From_Factory(*d, conditions, cfg);
        for (const QString& name : names)
            marks.push_back({ name, differs });
    }
    // The high switch-back pressure counts while its label is enabled and its box ticked or not available.
    const QString high_box = QStringLiteral("CheckBox_CFG_GP_Pressure_High");
    const bool high_available = states.Enabled(QStringLiteral("Label_CFG_GP_Pressure_High"))
        && (states.Checked(high_box) || !states.Enabled(high_box));
    if (const Member_Descriptor* high = Find_Member(QStringLiteral("GP_Pressure_High")))
        marks.push_back({ QStringLiteral("Edit_CFG_GP_Pressure_High"),
            high_available && Differs_From_Factory(*high, conditions, cfg) });
    return marks;
}

void CFG_Drop_Unavailable_Options(Configuration_Class& cfg, const CFG_Control_States& states)
{
    const auto gone = [&states](const char* control) { return !states.Enabled(QLatin1String(control)); };
    if (gone("Label_CFG_PG_Preheating"))
        cfg.PG_Preheating = false;
    // Entries whose option buttons another member decides.
    if (gone("CheckBox_CFG_GP_RPM_Temp"))
        cfg.GP_RPM_Temp = false;
    if (gone("RadioButton_CFG_CNG"))
        cfg.LPG_on = true;
    if (gone("Label_CFG_Inject_Auto"))
        cfg.Inject_Auto = false;
    if (gone("Label_CFG_Auto_Corr_Map"))
        cfg.Auto_Corr_MAP = false;
    if (gone("Label_CFG_RPM_AutoFilter"))
        cfg.RPM_AutoFilter = false;
}
