/*
 * Marking compares a member's stored value with a reference chosen in three steps: a gas-type rule
 * first, then injector timing, then the table default.
 */
#include "config/non_default_marking.h"
#include "config/injector_types.h"

int Marking_Reference(const Member_Descriptor& d, const Default_Conditions& conditions, const Configuration_Class& cfg)
{
    switch (d.Rule) {
    case Default_Rule::Zendar_CollPress:
        return cfg.LPG_on ? d.Default : 0;
    case Default_Rule::Zendar_TempGas:
        return cfg.LPG_on ? d.Default : 20;
    default:
        break;
    }
    // The firmware version's timing replaces the table default for these three fields alone; any
    // other member with this source drops through to Member_Default below.
    if (d.Source == Default_Source::Timing) {
        const Injector_Timing timing = Injector_Another_Defaults(conditions.Firmware_Version);
        if (d.Int_Field == &Configuration_Class::Inject_Start)
            return timing.Start;
        if (d.Int_Field == &Configuration_Class::Inject_Duty)
            return timing.Duty;
        if (d.Int_Field == &Configuration_Class::Inject_Period)
            return timing.Period;
    }
    return Member_Default(d, conditions, cfg);
}

bool Differs_From_Factory(
    const Member_Descriptor& d, const Default_Conditions& conditions, const Configuration_Class& cfg)
{
    return Member_Int(cfg, d) != Marking_Reference(d, conditions, cfg);
}
