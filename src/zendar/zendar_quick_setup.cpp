/*
 * Derives the quick-setup limits, the pressure windows and the gas-type values of a configuration,
 * with no state kept between calls.
 */
#include "zendar/zendar_quick_setup.h"
#include "config/cfg_page_rules.h"
#include "config/configuration.h"
#include "link/capability_controls.h"
#include "link/firmware_version.h"

Quick_Setup_Query Zendar_Quick_Setup_Query(const Capability_Set_Up* set_up, int firmware_version, bool petrol_pass)
{
    Quick_Setup_Query query;
    if (!set_up)
        return query;
    query.Inject_Num_Max = CFG_Cylinders_Fixed(firmware_version) ? 4 : Max_Cylinders(firmware_version);
    query.Inject_Num_Step = petrol_pass ? 2 : 1;
    const std::map<QString, bool> states = set_up->Final_States();
    const auto label = states.find(QStringLiteral("Label_CFG_RPM_Virtual"));
    // A label without a final state counts as enabled; only an entry of false turns the option
    // off.
    query.Virtual_RPM_Enabled = label == states.end() || label->second;
    return query;
}

Check_Pressure_Windows Set_Check_Pressure_Windows(bool lpg)
{
    // LPG uses the member defaults, centred on 1.40 and 1.00 bar; otherwise the centres are 2.25
    // and 1.85 bar, each give or take 0.35.
    if (lpg)
        return {};
    return { 225, 35, 185, 35 };
}

void CFG_Apply_Gas_Type(Configuration_Class& cfg)
{
    const int collector = cfg.LPG_on ? 20 : 0;
    for (int* influence : { &cfg.Inf_Coll_Press, &cfg.Infl_CollPress_S0, &cfg.Infl_CollPress_S1, &cfg.Infl_CollPress_S2,
             &cfg.Infl_CollPress_S3, &cfg.Infl_CollPress_B0, &cfg.Infl_CollPress_B1, &cfg.Infl_CollPress_B2,
             &cfg.Infl_CollPress_B3 })
        *influence = collector;
    cfg.Infl_TempGas_S = cfg.LPG_on ? 10 : 20;
    cfg.Infl_TempGas_B = cfg.LPG_on ? 5 : 20;
    cfg.CNG_Variator = false;
}
