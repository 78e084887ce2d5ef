#pragma once
#include "config/program_variant.h"

// What differs between the three programs as data, in one place: each program's profile is built once, and the
// running program's is held by its context from the start. A shared function that behaves differently per program
// takes the program (and so its profile) as a required argument; none falls back to one program's rules.
struct Program_Profile {
    Program_Variant Variant;
    // The RPM signal ratios offered: "1:1" to "1:n".
    int RPM_Ratio_Count;
    // A configuration received from firmware below 2.10 is range-checked (and sent back when corrected).
    bool Range_Check_On_Receive;
    // The defaults without a controller reset the controller's identity (name, version, date, operating times).
    bool Defaults_Reset_Identity;
    // Car files carry the injector accelerator.
    bool Car_File_Inject_Accelerator;
    // The serial line's read interval time-out.
    int Read_Interval_Ms;

    static const Program_Profile& Of(Program_Variant variant);
};
