/*
 * Moves the oscilloscope's options between the program settings and an OSC_Settings value, and
 * writes their keys out. OSC_Store_Settings changes the settings object in memory without writing
 * a key; OSC_Save_Settings takes no OSC_Settings, so edited values have to be stored first.
 */
#include "calibration/osc_settings.h"
#include "config/settings.h"
#include "config/text_utilities.h"

namespace
{

// Indexed by channel, so the order must match OSC_Channel_Table: manifold pressure comes before
// lambda here, unlike in the recordings.
constexpr bool Settings_Class::*View_Fields[OSC_Channel_Count]
    = { &Settings_Class::OSC_View_RPM, &Settings_Class::OSC_View_Gas, &Settings_Class::OSC_View_Petrol,
          &Settings_Class::OSC_View_DegVap, &Settings_Class::OSC_View_DegGas, &Settings_Class::OSC_View_PressDiff,
          &Settings_Class::OSC_View_PressColl, &Settings_Class::OSC_View_Liamb };

} // namespace

OSC_Settings OSC_Settings_Of(const Settings_Class& s)
{
    OSC_Settings v;
    // Filled by position: the values must follow the member order of OSC_Scales.
    v.Scales = { s.OSC_Max_mls, s.OSC_Max_RPM, s.OSC_Max_Deg, s.OSC_Max_Bar };
    for (int c = 0; c < OSC_Channel_Count; ++c)
        v.View[c] = s.*View_Fields[c];
    v.View_Grid = s.OSC_View_Grid;
    v.Step_Grid = s.OSC_Step_Grid;
    return v;
}

void OSC_Store_Settings(Settings_Class& s, const OSC_Settings& v)
{
    s.OSC_Max_mls = v.Scales.Max_mls;
    s.OSC_Max_RPM = v.Scales.Max_RPM;
    s.OSC_Max_Deg = v.Scales.Max_Deg;
    s.OSC_Max_Bar = v.Scales.Max_Bar;
    for (int c = 0; c < OSC_Channel_Count; ++c)
        s.*View_Fields[c] = v.View[c];
    s.OSC_View_Grid = v.View_Grid;
    s.OSC_Step_Grid = v.Step_Grid;
}

void OSC_Save_Settings(Settings_Class& s)
{
    for (const char* key : { "OSC_Max_mls", "OSC_Max_RPM", "OSC_Max_Deg", "OSC_Max_Bar" })
        s.Settings_Write_Key(key);
    // The flag keys come from the channel table, so reordering that table also reorders the saved
    // keys.
    for (int c = 0; c < OSC_Channel_Count; ++c)
        s.Settings_Write_Key(OSC_Channel_Table()[c].Setting);
    s.Settings_Write_Key("OSC_View_Grid");
    s.Settings_Write_Key("OSC_Step_Grid");
}
