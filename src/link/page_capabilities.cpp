/*
 * Finds the element group of a capability name and puts the controller's data to the shared
 * availability rule; an unknown name yields nullopt, not false.
 */
#include "link/page_capabilities.h"
#include "link/element_availability.h"

std::optional<bool> Page_Capability(
    const QString& name, int version, bool full_set_up, bool kr_model, Program_Variant variant)
{
    const std::optional<Element_Group> group = Group_Of_Name(name);
    if (!group)
        return std::nullopt;
    Availability_Inputs inputs(variant);
    inputs.Version = version;
    inputs.Full_Set_Up = full_set_up;
    inputs.KR_Model = kr_model;
    return Group_Available(*group, inputs);
}
