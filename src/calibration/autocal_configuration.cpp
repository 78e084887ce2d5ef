/*
 * Copies the influence fields of a configuration into an array and back, and stores measured
 * support values in it. Both copy directions walk one list of member pointers, so a value returns
 * to the field it came from. Support values pass through the limits of the member table first.
 */
#include "calibration/autocal_configuration.h"
#include "config/config_members.h"
#include "config/configuration.h"

#include <algorithm>

namespace
{

// The position in this list is the index in ACB_Influence_Values. The array type accepts fewer
// entries than ACB_Influence_Count and would leave null member pointers at the end, so the list
// has to grow with the count.
std::array<int Configuration_Class::*, ACB_Influence_Count> Influence_Fields()
{
    using C = Configuration_Class;
    return { &C::Inf_Diff_Press, &C::Inf_Coll_Press, &C::Inf_Coll_Press_Big, &C::Inf_Temp_Gas, &C::Inf_Lambda,
        &C::Infl_CollPress_B0, &C::Infl_CollPress_B1, &C::Infl_CollPress_B2, &C::Infl_CollPress_B3,
        &C::Infl_CollPress_S0, &C::Infl_CollPress_S1, &C::Infl_CollPress_S2, &C::Infl_CollPress_S3,
        &C::Infl_DiffPress_B, &C::Infl_DiffPress_S, &C::Infl_TempGas_B, &C::Infl_TempGas_S, &C::Infl_Lambda };
}

int Clamp_To_Member(const char* key, int value)
{
    // A key that is not found, or one whose Max is not above its Min, sets no limits and the value
    // passes unchanged. With limits of 0 and 200, a value of 250 becomes 200.
    if (const Member_Descriptor* member = Find_Member(QString::fromLatin1(key)); member && member->Max > member->Min)
        return std::clamp(value, member->Min, member->Max);
    return value;
}

} // namespace

ACB_Influence_Values ACB_Influences_Of(const Configuration_Class& config)
{
    ACB_Influence_Values values {};
    const auto fields = Influence_Fields();
    for (std::size_t i = 0; i < fields.size(); ++i)
        values[i] = config.*fields[i];
    return values;
}

void ACB_Set_Influences(Configuration_Class& config, const ACB_Influence_Values& values)
{
    const auto fields = Influence_Fields();
    for (std::size_t i = 0; i < fields.size(); ++i)
        config.*fields[i] = values[i];
}

void ACB_Store_Support_Values(Configuration_Class& config, const ACB_Support_Values& values)
{
    config.Sup_Diff_Press = Clamp_To_Member("Sup_Diff_Press", values.Sup_Diff_Press);
    config.Sup_Coll_Press = Clamp_To_Member("Sup_Coll_Press", values.Sup_Coll_Press);
    config.Sup_Temp_Gas = Clamp_To_Member("Sup_Temp_Gas", values.Sup_Temp_Gas);
    config.Supp_DiffPress = Clamp_To_Member("Supp_DiffPress", values.Extended_Pressure_Difference);
    config.Supp_CollPress = Clamp_To_Member("Supp_CollPress", values.Extended_Manifold_Pressure);
    config.Supp_TempGas = Clamp_To_Member("Supp_TempGas", values.Extended_Gas_Temperature);
    config.Supp_Lambda = Clamp_To_Member("Supp_Lambda", values.Extended_Lambda_Input);
}
