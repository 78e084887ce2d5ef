/*
 * Fills a configuration with default values and derives the fields that depend on its lambda and
 * level-sensor types. Plain defaults come from the member table through Apply_Defaults, one
 * Default_Source at a time. The lambda scale and level thresholds are copies of type data, so they
 * are derived again after a type is set here.
 */
#include "config/configuration.h"
#include "config/config_members.h"
#include "config/injector_types.h"
#include "config/option_lists.h"
#include "config/program_profile.h"

namespace
{

bool Is_Error_Text(const QString& text)
{
    return text.compare(Option_Error_Text, Qt::CaseInsensitive) == 0;
}

} // namespace

void CFG_Set_Defaults(Configuration_Class& cfg, const Default_Conditions& conditions)
{
    // Only an error text is replaced; a real choice of injector, level sensor or lambda type
    // survives the Default button.
    if (Is_Error_Text(cfg.Inject_Type))
        cfg.Inject_Type = Injector_Type_List().first();
    if (Is_Error_Text(cfg.Level_Type))
        cfg.Level_Type = Level_Sensor_Table()[0].Name;
    if (Is_Error_Text(cfg.Liambda_Type)) {
        cfg.Liambda_Type = Lambda_Type_List().first();
        cfg.Liambda_Sensor = true;
        CFG_Apply_Lambda_Type(cfg);
    }

    // Sorvik's defaults leave the identity alone.
    if (!conditions.Connected && Program_Profile::Of(conditions.Variant).Defaults_Reset_Identity) {
        // With a controller connected these fields describe that controller, so they are reset
        // only without one.
        cfg.Program_Name = QStringLiteral("Dunmar");
        cfg.Program_Version.clear();
        cfg.Program_Date.clear();
        cfg.Work_Gas = 0;
        cfg.Work_Petrol = 0;
    }

    Apply_Defaults(cfg, Default_Source::Base, conditions);
    CFG_Default_Inject_Timing(cfg, conditions.Firmware_Version);
    Apply_Defaults(cfg, Default_Source::Extended, conditions);
}

void CFG_Set_Sensor_Defaults(Configuration_Class& cfg, Program_Variant variant)
{
    Apply_Defaults(cfg, Default_Source::Sensor, Default_Conditions(variant));
    // Both calls read the type names set by the line above, so they must follow it.
    CFG_Apply_Lambda_Type(cfg);
    CFG_Apply_Level_Type(cfg, Level_Type_Index(cfg.Level_Type));
}

bool CFG_Apply_Lambda_Type(Configuration_Class& cfg)
{
    const int scale = Lambda_Scale_Of(cfg.Liambda_Type);
    // A change from scale 2 to 0 is stored but returns false; from 0 to 2 returns true.
    const bool changed = scale != cfg.Lambda_Scale && scale != 0;
    cfg.Lambda_Scale = scale;
    return changed;
}

void CFG_Apply_Level_Type(Configuration_Class& cfg, int n)
{
    // An index outside the table leaves the configuration untouched; n = 1 reads row 0.
    if (n < 1 || n > Level_Sensor_Count)
        return;
    const auto& type = Level_Sensor_Table()[n - 1];
    cfg.Level_Type = type.Name;
    cfg.Level_Invert = type.Invert;
    cfg.Level_90 = type.Ohm_90;
    cfg.Level1 = type.Levels[0];
    cfg.Level2 = type.Levels[1];
    cfg.Level3 = type.Levels[2];
    cfg.Level4 = type.Levels[3];
    cfg.Level5 = type.Levels[4];
}

double Lambda_Support_Display(int value, const QString& lambda_type, bool power_input)
{
    if (power_input)
        return value / 100.0;
    const int scale = Lambda_Scale_Of(lambda_type);
    // An unknown type would otherwise divide by zero.
    if (scale == 0)
        return value / 100.0;
    double volts = value / (scale * 100.0);
    // The offset is tied to the third list entry, so reordering Lambda_Type_List would move it to
    // another type.
    if (lambda_type == Lambda_Type_List()[2])
        volts += 0.4;
    return volts;
}
