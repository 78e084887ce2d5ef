/*
 * Picks a program's constant row of differences by its variant; callers share the row by
 * reference, which stays valid because the rows are function-local statics.
 */
#include "config/program_profile.h"

const Program_Profile& Program_Profile::Of(Program_Variant variant)
{
    static const Program_Profile ViretoGAS { Program_Variant::ViretoGAS, 7, true, true, true, 300 };
    static const Program_Profile Sorvik { Program_Variant::Sorvik, 6, false, false, true, 500 };
    static const Program_Profile Zendar { Program_Variant::Zendar, 6, false, true, false, 500 };
    switch (variant) {
    case Program_Variant::Sorvik:
        return Sorvik;
    case Program_Variant::Zendar:
        return Zendar;
    case Program_Variant::ViretoGAS:
        break;
    }
    // Also reached by a value outside the enum.
    return ViretoGAS;
}
