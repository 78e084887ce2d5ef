#include "link/page_capabilities.h"
#include "link/firmware_version.h"
#include <utility>

std::optional<bool> Page_Capability(const QString& name, int version, bool full_set_up, Program_Variant variant)
{
    static const std::pair<const char*, Capability> names[] = {
        { "RPM_Sensitivity", Capability::RPM_Sensitivity },
        { "Inject_Auto", Capability::Automatic_Injection },
        { "Petrol_Filter", Capability::Petrol_Filter },
        { "Petrol_Pass", Capability::Petrol_Filter },
        { "Auto_Corr_Map", Capability::Automatic_Map_Correction },
        { "MAZDA_Inject", Capability::MAZDA_Injection },
        { "GP_Pressure_High", Capability::High_Pressure_Switch_Back },
        { "LANOS_Inject", Capability::LANOS_Inject },
        { "Preheating_Temp", Capability::Preheating_Temp },
        { "Preheating", Capability::Preheating },
        { "Blow_Off", Capability::Blow_Off },
    };
    for (const auto& [key, capability] : names)
        if (name == QLatin1String(key))
            return Set_Up_Has_Capability(capability, version, full_set_up, variant);
    return std::nullopt;
}
