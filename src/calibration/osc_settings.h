#pragma once
#include "calibration/osc_traces.h"

class Settings_Class;

// The oscilloscope's part of the program settings.
struct OSC_Settings {
    OSC_Scales Scales;
    OSC_Flags View { false, true, true, false, false, true, true, true }; // set 1, in channel order
    bool View_Grid = true;
    int Step_Grid = 4;
};
OSC_Settings OSC_Settings_Of(const Settings_Class& s);
void OSC_Store_Settings(Settings_Class& s, const OSC_Settings& values);
// Writes the fourteen keys OSC_Max_mls .. OSC_Step_Grid into the settings file being written, in their order,
// numbers as decimal text and flags as True/False, each with its "_Rem" comment.
void OSC_Save_Settings(Settings_Class& s);
