/*
 * Picks arrow steps from fixed value bands and maps one yes/no injection choice onto three
 * configuration flags.
 */
#include "zendar/zendar_check_dialog_rules.h"
#include "config/configuration.h"

int RPM_Sensitiv_Increment(int value, int current)
{
    if (value >= 2 && value <= 10)
        return 2;
    if (value >= 12 && value <= 300)
        return 10;
    if (value >= 310 && value <= 2000)
        return 50;
    return current;
}

int RPM_Sensitiv_Increment_After(int position, bool up, int current)
{
    if (position == 10)
        return up ? 10 : 1;
    // At this band edge the direction decides: 300 leads to 350 going up and to 290 going down.
    if (position == 300)
        return up ? 50 : 10;
    return current;
}

void Apply_Injection_Choice(Configuration_Class& cfg, bool sequential)
{
    cfg.NoSequentInject = !sequential;
    cfg.MonoInject = false;
    cfg.Petrol_Pass_ON = !sequential;
}
