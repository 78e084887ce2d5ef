/*
 * Holds the constant table that ties each extended parameter code to its text key and its
 * Configuration_Class member. Factors also carry their group and the support they are computed
 * from. The table can be walked whole as a span or searched by code, and both ways give access to
 * the same entries.
 */
#include "config/influence_codes.h"

namespace
{

using C = Configuration_Class;
using G = Influence_Group;

// The group here is only a filler, equal to the real group of some factors, so Is_Factor must be
// checked before Group or Support is used.
constexpr Influence_Entry Support(int code, const char* key, int C::*member)
{
    return { code, key, member, false, G::CollPress_S, nullptr };
}

constexpr Influence_Entry Factor(int code, const char* key, int C::*member, G group, int C::*support)
{
    return { code, key, member, true, group, support };
}

// Entries stand in ascending code order, 0x89 to 0x99, and callers walking the span rely on that
// order. Both CollPress groups share one support.
constexpr Influence_Entry Table[] = {
    Support(Code_Supp_CollPress, "Supp_CollPress", &C::Supp_CollPress),
    Factor(Code_Infl_CollPress_S0, "Infl_CollPress_S0", &C::Infl_CollPress_S0, G::CollPress_S, &C::Supp_CollPress),
    Factor(Code_Infl_CollPress_S1, "Infl_CollPress_S1", &C::Infl_CollPress_S1, G::CollPress_S, &C::Supp_CollPress),
    Factor(Code_Infl_CollPress_S2, "Infl_CollPress_S2", &C::Infl_CollPress_S2, G::CollPress_S, &C::Supp_CollPress),
    Factor(Code_Infl_CollPress_S3, "Infl_CollPress_S3", &C::Infl_CollPress_S3, G::CollPress_S, &C::Supp_CollPress),
    Factor(Code_Infl_CollPress_B0, "Infl_CollPress_B0", &C::Infl_CollPress_B0, G::CollPress_B, &C::Supp_CollPress),
    Factor(Code_Infl_CollPress_B1, "Infl_CollPress_B1", &C::Infl_CollPress_B1, G::CollPress_B, &C::Supp_CollPress),
    Factor(Code_Infl_CollPress_B2, "Infl_CollPress_B2", &C::Infl_CollPress_B2, G::CollPress_B, &C::Supp_CollPress),
    Factor(Code_Infl_CollPress_B3, "Infl_CollPress_B3", &C::Infl_CollPress_B3, G::CollPress_B, &C::Supp_CollPress),
    Support(Code_Supp_DiffPress, "Supp_DiffPress", &C::Supp_DiffPress),
    Factor(Code_Infl_DiffPress_S, "Infl_DiffPress_S", &C::Infl_DiffPress_S, G::DiffPress_S, &C::Supp_DiffPress),
    Factor(Code_Infl_DiffPress_B, "Infl_DiffPress_B", &C::Infl_DiffPress_B, G::DiffPress_B, &C::Supp_DiffPress),
    Support(Code_Supp_TempGas, "Supp_TempGas", &C::Supp_TempGas),
    Factor(Code_Infl_TempGas_S, "Infl_TempGas_S", &C::Infl_TempGas_S, G::TempGas_S, &C::Supp_TempGas),
    Factor(Code_Infl_TempGas_B, "Infl_TempGas_B", &C::Infl_TempGas_B, G::TempGas_B, &C::Supp_TempGas),
    Support(Code_Supp_Lambda, "Supp_Lambda", &C::Supp_Lambda),
    Factor(Code_Infl_Lambda, "Infl_Lambda", &C::Infl_Lambda, G::Lambda, &C::Supp_Lambda),
};

} // namespace

// The span refers to static storage, so it stays valid for the whole run.
std::span<const Influence_Entry> Influence_Table()
{
    return Table;
}

const Influence_Entry* Find_Influence_Entry(int code)
{
    // Bound by reference because the address of the table's own element is returned. Code 0x8E
    // gives the Infl_CollPress_B0 entry, while 0x4C from the basic table gives nullptr.
    for (const Influence_Entry& entry : Table)
        if (entry.Code == code)
            return &entry;
    return nullptr;
}
