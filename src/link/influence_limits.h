#pragma once
#include "config/configuration.h"
#include "config/extended_parameters.h"
#include <optional>
#include <vector>

// The influence limiters of the extended set, with the support codes the
// controller computes from the supports. Each keeps the factors of its group
// transmittable and returns the range their editors get.

// Support code of a group: the pressure code of the support (divisor 1) for the
// collector- and differential-pressure groups, the support / 2 for the
// lambda/power factor, the support itself for the gas temperature.
int Influence_Support_Code(const Configuration_Class& cfg, Influence_Group group, int firmware_version);

Influence_Limit CFG_Limit_Influence(Configuration_Class& cfg, Influence_Group group, int firmware_version);

inline Influence_Limit CFG_Limit_Infl_CollPress_S(Configuration_Class& cfg, int v)
{
    return CFG_Limit_Influence(cfg, Influence_Group::CollPress_S, v);
}
inline Influence_Limit CFG_Limit_Infl_CollPress_B(Configuration_Class& cfg, int v)
{
    return CFG_Limit_Influence(cfg, Influence_Group::CollPress_B, v);
}
inline Influence_Limit CFG_Limit_Infl_DiffPress_S(Configuration_Class& cfg, int v)
{
    return CFG_Limit_Influence(cfg, Influence_Group::DiffPress_S, v);
}
inline Influence_Limit CFG_Limit_Infl_DiffPress_B(Configuration_Class& cfg, int v)
{
    return CFG_Limit_Influence(cfg, Influence_Group::DiffPress_B, v);
}
inline Influence_Limit CFG_Limit_Infl_TempGas_S(Configuration_Class& cfg, int v)
{
    return CFG_Limit_Influence(cfg, Influence_Group::TempGas_S, v);
}
inline Influence_Limit CFG_Limit_Infl_TempGas_B(Configuration_Class& cfg, int v)
{
    return CFG_Limit_Influence(cfg, Influence_Group::TempGas_B, v);
}
// Runs only while the power-input capability holds (nullopt otherwise).
std::optional<Influence_Limit> CFG_Limit_Infl_Lambda(Configuration_Class& cfg, int firmware_version);

// The request code of an influence factor (0x8A..0x91, 0x93, 0x94, 0x96, 0x97,
// 0x99) and the group whose limiter runs before it is encoded; nullopt for
// other codes and for 0x99 without the power input.
std::optional<Influence_Group> Influence_Group_Of_Code(int code, int firmware_version);

// An influence factor the controller cannot hold as the configuration has it: the limiter that runs before it is
// encoded writes another value.
struct Limited_Influence_Factor {
    int Code = 0;
    const char* Key = "";
    int Held = 0;
    int Written = 0;
};
// The factors a transmission would write limited, in code order; the configuration itself is left as it is.
std::vector<Limited_Influence_Factor> Influence_Factors_Limited_When_Written(
    const Configuration_Class& cfg, int firmware_version);
