/*
 * Limits the influence factors of a configuration to what can be transmitted. A group's support is
 * turned into a code, which together with the group's shift decides the range and corrects the
 * factors in place. The Lambda group takes part only when the firmware has the power input.
 */
#include "link/influence_limits.h"
#include "link/firmware_version.h"
#include "link/wire_conversions.h"

int Influence_Support_Code(const Configuration_Class& cfg, Influence_Group group, int v)
{
    const int support = Influence_Group_Support(cfg, group);
    switch (group) {
    case Influence_Group::CollPress_S:
    case Influence_Group::CollPress_B:
    case Influence_Group::DiffPress_S:
    case Influence_Group::DiffPress_B:
        return Pack_Pressure(1, support, cfg.Pressure_1_Bar, Pressure_Scale(v));
    case Influence_Group::Lambda:
        // Integer division: a support of 7 gives code 3.
        return support / 2;
    case Influence_Group::TempGas_S:
    case Influence_Group::TempGas_B:
        return support;
    }
    return 0;
}

// Changes the factors inside `cfg`; callers that must keep the original pass a copy.
Influence_Limit CFG_Limit_Influence(Configuration_Class& cfg, Influence_Group group, int v)
{
    const int code = Influence_Support_Code(cfg, group, v);
    return Limit_Influence_Factors(
        Influence_Group_Factors(cfg, group), code, Influence_Group_Shift(group), group != Influence_Group::Lambda);
}

std::optional<Influence_Limit> CFG_Limit_Infl_Lambda(Configuration_Class& cfg, int v)
{
    if (!Firmware_Has(Capability::Power_Input, v))
        return std::nullopt;
    return CFG_Limit_Influence(cfg, Influence_Group::Lambda, v);
}

std::optional<Influence_Group> Influence_Group_Of_Code(int code, int v)
{
    const Influence_Entry* entry = Find_Influence_Entry(code);
    if (!entry || !entry->Is_Factor)
        return std::nullopt;
    // Without the power input the code counts as unknown, matching CFG_Limit_Infl_Lambda, which
    // then does nothing.
    if (entry->Group == Influence_Group::Lambda && !Firmware_Has(Capability::Power_Input, v))
        return std::nullopt;
    return entry->Group;
}

std::vector<Limited_Influence_Factor> Influence_Factors_Limited_When_Written(
    const Configuration_Class& cfg, int firmware_version)
{
    // The limiters run on this copy, and the comparison with the untouched `cfg` shows what they
    // changed. A factor held as 90 and limited to 80 is listed with both numbers.
    Configuration_Class limited = cfg;
    for (const Influence_Group group :
        { Influence_Group::CollPress_S, Influence_Group::CollPress_B, Influence_Group::DiffPress_S,
            Influence_Group::DiffPress_B, Influence_Group::TempGas_S, Influence_Group::TempGas_B })
        CFG_Limit_Influence(limited, group, firmware_version);
    CFG_Limit_Infl_Lambda(limited, firmware_version);
    std::vector<Limited_Influence_Factor> changed;
    for (const Influence_Entry& entry : Influence_Table())
        if (entry.Is_Factor && cfg.*entry.Member != limited.*entry.Member)
            changed.push_back({ entry.Code, entry.Key, cfg.*entry.Member, limited.*entry.Member });
    return changed;
}
