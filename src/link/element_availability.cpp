/*
 * Decides whether a group of configuration elements can be used with a given controller, and finds
 * the group that belongs to an element name. Group_Available first settles the groups that have a
 * rule of their own on version, full set-up or reduced model. The rest go through Capability_Of to
 * a firmware capability, which Set_Up_Has_Capability judges for the version, set-up and variant.
 * Nothing is remembered between calls, so a caller asks again when its inputs change.
 */
#include "link/element_availability.h"
#include "link/firmware_version.h"
#include <utility>

namespace
{

std::optional<Capability> Capability_Of(Element_Group group)
{
    switch (group) {
    case Element_Group::RPM_Sensitivity:
        return Capability::RPM_Sensitivity;
    case Element_Group::Petrol_Filter:
        return Capability::Petrol_Filter;
    case Element_Group::Power_Input:
        return Capability::Power_Input;
    case Element_Group::Preheating:
        return Capability::Preheating;
    case Element_Group::Vaporizer_Switch_Back:
        return Capability::Vaporizer_Switch_Back;
    case Element_Group::Automatic_Injection:
        return Capability::Automatic_Injection;
    case Element_Group::Automatic_Injection_Value:
        return Capability::Automatic_Injection_Value;
    case Element_Group::Automatic_Map_Correction:
        return Capability::Automatic_Map_Correction;
    case Element_Group::Injection_Detection:
        return Capability::Injection_Detection;
    case Element_Group::Gas_Injector_Link:
        return Capability::Gas_Injector_Link;
    case Element_Group::Injector_Short_Circuit:
        return Capability::Injector_Short_Circuit;
    case Element_Group::Injection_Correction:
        return Capability::Injection_Correction;
    // Both groups rest on one capability; Group_Available adds the stricter version limit for
    // Injector_PMC before it gets here.
    case Element_Group::Gas_Accident:
    case Element_Group::Injector_PMC:
        return Capability::Gas_Accident;
    case Element_Group::MAZDA_Injection:
        return Capability::MAZDA_Injection;
    case Element_Group::High_Pressure_Switch_Back:
        return Capability::High_Pressure_Switch_Back;
    case Element_Group::Service_Time:
        return Capability::Service_Time;
    case Element_Group::ST_Mileage:
        return Capability::ST_Mileage;
    case Element_Group::Blow_Off:
        return Capability::Blow_Off;
    case Element_Group::LANOS_Inject:
        return Capability::LANOS_Inject;
    case Element_Group::Preheating_Temp:
        return Capability::Preheating_Temp;
    // These three have no capability: Group_Available answers them itself. They are listed so that
    // the switch names each group.
    case Element_Group::RPM_Filter:
    case Element_Group::Save_Map_RPM:
    case Element_Group::Enrichment:
        break;
    }
    return std::nullopt;
}

} // namespace

bool Group_Available(Element_Group group, const Availability_Inputs& in)
{
    const int v = in.Version;
    switch (group) {
    case Element_Group::RPM_Filter:
        return in.Full_Set_Up && RPM_Filter_Group_Enabled(v);
    case Element_Group::Save_Map_RPM:
        return in.Full_Set_Up;
    case Element_Group::Enrichment:
        return Yellow_Wire_Restricted(v, in.KR_Model);
    // The reduced model is refused outright; other controllers still have to pass the capability
    // test below.
    case Element_Group::Automatic_Injection:
        if (in.KR_Model)
            return false;
        break;
    // Version 400 is still refused and 401 goes on to the Gas_Accident capability. Version 0, no
    // controller identified, is refused here too.
    case Element_Group::Injector_PMC:
        if (v <= 400)
            return false;
        break;
    default:
        break;
    }
    // A group without a capability counts as unavailable, so a new group stays disabled until it
    // is mapped or given its own case.
    const std::optional<Capability> capability = Capability_Of(group);
    return capability && Set_Up_Has_Capability(*capability, v, in.Full_Set_Up, in.Variant);
}

std::optional<Element_Group> Group_Of_Name(const QString& name)
{
    // Two names may share a group, as Petrol_Filter and Petrol_Pass do. Names are compared whole
    // and case-sensitively, so Preheating cannot catch Preheating_Temp, whatever the order.
    static const std::pair<const char*, Element_Group> names[] = {
        { "RPM_Sensitivity", Element_Group::RPM_Sensitivity },
        { "RPM_Filter", Element_Group::RPM_Filter },
        { "Inject_Auto", Element_Group::Automatic_Injection },
        { "Petrol_Filter", Element_Group::Petrol_Filter },
        { "Petrol_Pass", Element_Group::Petrol_Filter },
        { "Auto_Corr_Map", Element_Group::Automatic_Map_Correction },
        { "MAZDA_Inject", Element_Group::MAZDA_Injection },
        { "GP_Pressure_High", Element_Group::High_Pressure_Switch_Back },
        { "LANOS_Inject", Element_Group::LANOS_Inject },
        { "Preheating_Temp", Element_Group::Preheating_Temp },
        { "Preheating", Element_Group::Preheating },
        { "Blow_Off", Element_Group::Blow_Off },
    };
    for (const auto& [key, group] : names)
        if (name == QLatin1String(key))
            return group;
    return std::nullopt;
}
