/*
 * Carries one edited field of a 3D configuration through to the fields that depend on it.
 * Apply_3D_CFG_Dependencies expects the new value to be in context.Cfg already, switches on the
 * element id, corrects the dependent fields in place and adds their codes to context.Changed_List.
 * Pairs of values that must not meet are described by the Bound constants and handled by
 * Keep_Apart, while work beyond the configuration goes through the context's services.
 * Limit_3D_BO_Gas_Period can also be called on its own.
 */
#include "ui3d/config_window/config_dependencies.h"
#include "config/configuration.h"
#include "config/injector_types.h"
#include "config/option_lists.h"
#include "link/firmware_version.h"
#include "ui3d/config_window/element_ids.h"
#include <algorithm>

namespace
{

using C = Configuration_Class;

// Codes stay in the order of their first mark, and a repeated one is dropped, so callers may mark
// a code that a helper has already added.
void Mark(std::vector<uint8_t>& list, uint8_t code)
{
    if (std::find(list.begin(), list.end(), code) == list.end())
        list.push_back(code);
}

// One side of a bound pair: its field, step and limits, its element and code.
struct Bound {
    // A pointer to member, so one Keep_Apart can serve every pair on whichever configuration the
    // context holds.
    int C::*Field;
    int Step;
    int Min;
    int Max;
    uint8_t Id;
    uint8_t Code;
};

// The changed bound has met the other one: the other moves away by its step. When the other cannot move past its
// own limit, the changed bound stops one step short instead, so both stay in range and apart.
void Keep_Apart(Config_Dependency_Context& context, const Bound& changed, const Bound& other, int away)
{
    C& c = context.Cfg;
    int& mine = c.*(changed.Field);
    int& theirs = c.*(other.Field);
    // Acts on equality alone, so it relies on the two values having been on their proper sides
    // before the edit and on the edit moving in steps.
    if (mine != theirs)
        return;
    // The sign in away tells on which side the other bound lies: -1 pushes it down, +1 pushes it
    // up. With PG_Pressure lowered to 8 and GP_Pressure at 8, GP_Pressure goes to 7.
    const int moved = theirs + away * other.Step;
    if (moved < other.Min || moved > other.Max) {
        // Example: GP_TempVap raised to 110 meets PG_Temper at 110. PG_Temper would need 115,
        // above its maximum of 110, so GP_TempVap falls back to 105.
        mine -= away * changed.Step;
        return;
    }
    theirs = moved;
    // PG_Temper has been moved here as the partner of GP_TempVap, so its own case in the switch
    // does not run and the preheating temperature has to follow at this point.
    if (other.Id == Element_PG_Temper && !context.Available(Element_PG_Preheating_Temp) && context.KR_Model)
        c.PG_Preheating_Temp = c.PG_Temper;
    // The field has changed either way; an element that is not available merely gets no code in
    // the list.
    if (context.Available(other.Id))
        Mark(context.Changed_List, other.Code);
}

// The Id must equal the matching Element_ constant, because Keep_Apart compares it with
// Element_PG_Temper and passes it to Available.
const Bound PG_Temper_Bound { &C::PG_Temper, 5, 5, 110, 9, 0x41 };
const Bound GP_TempVap_Bound { &C::GP_TempVap, 5, 0, 110, 24, 0x9C };
// The ranges of this pair are shifted by one step, 2 to 16 against 1 to 15, so a partner met
// within range has room to move. Keep that offset when changing a limit.
const Bound PG_Pressure_Bound { &C::PG_Pressure, 1, 2, 16, 10, 0x42 };
const Bound GP_Pressure_Bound { &C::GP_Pressure, 1, 1, 15, 22, 0x44 };
const Bound PG_RPM_Bound { &C::PG_RPM, 100, 600, 8000, 11, 0x43 };
const Bound Idle_Bound { &C::GP_RPM_Petrol_Idle, 100, 500, 1500, 32, 0xA6 };
const Bound RPM_Petrol_Bound { &C::GP_RPM_Petrol, 100, 3000, 6100, 29, 0x82 };
const Bound RPM_Gas_Bound { &C::GP_RPM_Gas, 100, 2000, 6000, 30, 0x83 };
const Bound Map_From_Bound { &C::SaveMap_RPM_From, 100, 1100, 3900, 65, 0x84 };
const Bound Map_To_Bound { &C::SaveMap_RPM_To, 100, 1200, 4000, 66, 0x85 };
const Bound BO_High_Bound { &C::Blow_Off_Press_High, 1, 11, 44, 155, 0xAA };
const Bound BO_Low_Bound { &C::Blow_Off_Press_Low, 1, 10, 43, 156, 0xAB };

void Injection_Options_Off(C& c)
{
    c.Petrol_Filter_ON = false;
    c.MAZDA_ON_Inject = false;
    c.Save_Map = false;
    c.Auto_Corr_MAP = false;
    c.LANOS_ON_Inject = false;
}

// The chosen injector type's timing; a name of no type leaves the five fields cleared.
void Injector_Type_Changed(Config_Dependency_Context& context)
{
    C& c = context.Cfg;
    std::vector<uint8_t>& list = context.Changed_List;
    const int position = Find_Text_In_List(Injector_Type_List(), c.Inject_Type);
    // Cleared before the lookup result is used, so the timing of the previous type cannot survive
    // under a name that is not in the list.
    c.Inject_Start = 0;
    c.Inject_Start_2 = 0;
    c.Inject_Duty = 0;
    c.Inject_Period = 0;
    c.Inject_Accelerator = 0;
    if (position > 0)
        CFG_Default_Inject_Timing(c, context.Firmware_Version);
    Mark(list, 0x48);
    if (context.Available(Element_Inject_Auto))
        Mark(list, 0x9D);
    Mark(list, 0x49);
    Mark(list, 0x4A);
    if (context.Available(Element_Inject_Accelerator))
        Mark(list, 0x4B);
    // Only the Injector_Type_Another entry switches the automatic setting off.
    c.Inject_Auto = position != Injector_Type_Another;
    Mark(list, 0x5C);
}

} // namespace

// Derives the smallest gas period from the pulse and Inject_Num, rounded up to a multiple of
// Inject_Num. With Inject_Num 4 and a pulse of 50, 5 + 8 = 13 becomes 16, and a period of 12 is
// raised to 16.
void Limit_3D_BO_Gas_Period(Configuration_Class& cfg, Blow_Off_Period_Limits& limits)
{
    // Inject_Num is the divisor below, so zero or less must leave here with default limits.
    if (cfg.Inject_Num <= 0) {
        limits = {};
    } else {
        limits.Step = cfg.Inject_Num;
        int minimum = cfg.Blow_Off_Gas_Pulse / 10 + 2 * cfg.Inject_Num;
        if (minimum % cfg.Inject_Num != 0)
            minimum += cfg.Inject_Num - minimum % cfg.Inject_Num;
        limits.Minimum = minimum;
    }
    // The period is only ever raised; one above the minimum stays as it is.
    if (limits.Minimum >= cfg.Blow_Off_Gas_Period)
        cfg.Blow_Off_Gas_Period = limits.Minimum;
}

void Apply_3D_CFG_Dependencies(Config_Dependency_Context& context, uint8_t id)
{
    C& c = context.Cfg;
    std::vector<uint8_t>& list = context.Changed_List;
    const int fw = context.Firmware_Version;
    // Stands in when the context has no services, so the cases can call them without a null check.
    Recorded_Config_3D_Action_Services none;
    Config_3D_Action_Services& services = context.Services ? *context.Services : none;
    // Runs for every id, including those without dependencies.
    services.Stamp_Save_Date_And_ID();
    switch (id) {
    case Element_RPM_Virtual:
        c.RPM_AutoFilter = !c.RPM_Virtual;
        if (context.Available(Element_RPM_AutoFilter))
            Mark(list, 0x5C);
        break;
    case Element_PG_Temper:
        Keep_Apart(context, PG_Temper_Bound, GP_TempVap_Bound, -1);
        if (!context.Available(Element_PG_Preheating_Temp) && context.KR_Model)
            c.PG_Preheating_Temp = c.PG_Temper;
        break;
    case Element_PG_Pressure:
        Keep_Apart(context, PG_Pressure_Bound, GP_Pressure_Bound, -1);
        break;
    case Element_PG_RPM:
        // The idle speed is pushed only while its switch is available and on; an edit of the idle
        // speed itself pushes PG_RPM unconditionally.
        if (context.Available(Element_GP_RPM_Petrol_Idle_ON) && c.GP_RPM_Petrol_Idle_ON)
            Keep_Apart(context, PG_RPM_Bound, Idle_Bound, -1);
        break;
    case Element_GP_Pressure:
        Keep_Apart(context, GP_Pressure_Bound, PG_Pressure_Bound, +1);
        break;
    case Element_GP_TempVap:
        Keep_Apart(context, GP_TempVap_Bound, PG_Temper_Bound, +1);
        break;
    case Element_GP_RPM_Petrol:
        Keep_Apart(context, RPM_Petrol_Bound, RPM_Gas_Bound, -1);
        break;
    case Element_GP_RPM_Gas:
        Keep_Apart(context, RPM_Gas_Bound, RPM_Petrol_Bound, +1);
        break;
    case Element_GP_RPM_Petrol_Idle:
        Keep_Apart(context, Idle_Bound, PG_RPM_Bound, +1);
        break;
    case Element_Inject_Type:
        Injector_Type_Changed(context);
        services.Injector_Type_Applied();
        break;
    case Element_Inject_Num:
        services.Apply_Cylinder_Count();
        if (Version_Has_Blow_Off(fw)) {
            Limit_3D_BO_Gas_Period(c, context.Blow_Off);
            Mark(list, 0xAC);
        }
        break;
    case Element_Inject_Start:
        c.Inject_Start_2 = c.Inject_Start;
        Mark(list, 0x9D);
        break;
    case Element_Inject_Period:
        Mark(list, 0x49);
        break;
    case Element_Inject_PMC:
        services.Inject_PMC_Applied();
        break;
    case Element_SequentInjection:
        c.Petrol_Pass_ON = false;
        c.Petrol_Filter_ON = true;
        Mark(list, 0x5C);
        Mark(list, 0x9F);
        break;
    case Element_NoSequentInjection:
    case Element_MonoInjection:
        // Both modes share the same resets and codes; only Element_NoSequentInjection leaves
        // Petrol_Pass_ON set.
        c.Petrol_Pass_ON = id == Element_NoSequentInjection;
        Injection_Options_Off(c);
        for (uint8_t code : { 0x52, 0x5C, 0x9F, 0x54 })
            Mark(list, code);
        break;
    case Element_MAZDA_ON_Inject:
        // MAZDA_ON_Inject and LANOS_ON_Inject exclude each other, so the case of each clears the
        // other.
        c.LANOS_ON_Inject = false;
        Mark(list, 0x54);
        break;
    case Element_Auto_Corr_Map:
        c.Save_Map = true;
        Mark(list, 0x52);
        break;
    case Element_SaveMap_RPM_From:
        Keep_Apart(context, Map_From_Bound, Map_To_Bound, +1);
        break;
    case Element_SaveMap_RPM_To:
        Keep_Apart(context, Map_To_Bound, Map_From_Bound, -1);
        break;
    case Element_Level_Type:
        Apply_3D_Level_Type(c, c.Level_Type, context.Level_Mode);
        if (c.Level_Type == Software_Level_Name) {
            c.Level_Reference = 0;
            Mark(list, 0x9A);
        }
        for (uint8_t code : { 0x54, 0x55, 0x56, 0x57, 0x58 })
            Mark(list, code);
        break;
    case Element_Liambda_Type: {
        // The scale of the first three lambda types; another text keeps the one there is.
        static constexpr int Scales[] = { 5, 1, 3 };
        const int position = Find_Text_In_List(Lambda_Type_List(), c.Liambda_Type);
        // Positions count from 1, so the second type takes Scales[1], which is 1.
        if (position >= 1 && position <= 3)
            c.Lambda_Scale = Scales[position - 1];
        if (c.Lambda_Scale != 0)
            services.Reset_Lambda_Trace();
        break;
    }
    case Element_LPG:
    case Element_CNG:
        c.Infl_TempGas_S = id == Element_LPG ? 10 : 20;
        c.Infl_TempGas_B = id == Element_LPG ? 5 : 20;
        Mark(list, 0x96);
        Mark(list, 0x97);
        break;
    case Element_Supp_DiffPress:
        c.Infl_DiffPress_S = context.Limits.Limit_DiffPress_Influence(c, c.Infl_DiffPress_S, fw);
        Mark(list, 0x93);
        c.Infl_DiffPress_B = context.Limits.Limit_DiffPress_Influence(c, c.Infl_DiffPress_B, fw);
        Mark(list, 0x94);
        break;
    case Element_Supp_TempGas:
        c.Infl_TempGas_S = context.Limits.Limit_TempGas_Influence(c, c.Infl_TempGas_S, fw);
        Mark(list, 0x96);
        c.Infl_TempGas_B = context.Limits.Limit_TempGas_Influence(c, c.Infl_TempGas_B, fw);
        Mark(list, 0x97);
        break;
    case Element_Supp_Power:
        c.Infl_Lambda = context.Limits.Limit_Lambda_Influence(c, c.Infl_Lambda, fw);
        Mark(list, 0x99);
        break;
    case Element_PG_Yellow_Wire_Mode:
        if (Version_Has_Service_Time(fw)) {
            Mark(list, 0x86);
            Mark(list, 0x87);
        }
        break;
    case Element_ST_Block_Gas:
        Show_ST_Block_Message(c, fw, services);
        break;
    case Element_GP_Pressure_High_ON:
        Mark(list, 0xA5);
        break;
    case Element_BO_Full_Group:
    case Element_BO_Gas_Pulse:
    case Element_BO_Gas_Period:
        // Unlike the Inject_Num case, a count of zero leaves the limits in the context untouched.
        if (c.Inject_Num > 0)
            Limit_3D_BO_Gas_Period(c, context.Blow_Off);
        Mark(list, 0xAC);
        break;
    case Element_BO_Press_High:
        Keep_Apart(context, BO_High_Bound, BO_Low_Bound, -1);
        // Marked even when Keep_Apart moved nothing; if it did move the low bound, Mark drops the
        // duplicate.
        Mark(list, 0xAB);
        break;
    case Element_BO_Press_Low:
        Keep_Apart(context, BO_Low_Bound, BO_High_Bound, +1);
        Mark(list, 0xAA);
        break;
    case Element_LANOS_ON_Inject:
        c.MAZDA_ON_Inject = false;
        Mark(list, 0x9F);
        break;
    default:
        break;
    }
}
