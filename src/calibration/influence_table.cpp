/*
 * Keeps the influence factors of a configuration within the range their support values allow, and
 * carries out Clear, Default and Set-all on the configuration or the RPM grid. The limit functions
 * correct a factor in place and return the range left for it; the pressure ones first turn the
 * support into its code with Basic_Support_Code. The button functions choose by the options entry
 * what to change and return the parameter codes to send. Nothing is sent from here, so a caller
 * that drops the result leaves the controller with its old values.
 */
#include "calibration/influence_table.h"
#include "calibration/rpm_grid.h"
#include "link/firmware_version.h"
#include "link/influence_limits.h"
#include "link/wire_conversions.h"

#include <algorithm>
#include <cstdlib>

namespace
{

// The collector-pressure factors of both groups, in code order.
std::vector<const Influence_Entry*> CollPress_Factors()
{
    // Holds pointers to the table's own entries, not copies, so the table must outlive the use of
    // this list.
    std::vector<const Influence_Entry*> factors;
    // Entries of the two groups that are not factors are left out, so Set-all neither overwrites
    // their members nor reports their codes.
    for (const Influence_Entry& entry : Influence_Table())
        if (entry.Is_Factor
            && (entry.Group == Influence_Group::CollPress_S || entry.Group == Influence_Group::CollPress_B))
            factors.push_back(&entry);
    return factors;
}

// Appends to the list the caller already has. The entries are the ones CFG_Set_All_Infl_CollPress
// writes, which keeps the codes and the changed members in step.
void Add_CollPress_Codes(std::vector<int>& codes)
{
    for (const Influence_Entry* entry : CollPress_Factors())
        codes.push_back(entry->Code);
}

// Clear and Default both report this fixed list, whether or not a value really changed.
std::vector<int> Influence_Codes()
{
    return { Code_Inf_Diff_Press, Code_Inf_Coll_Press, Code_Inf_Temp_Gas, Code_Inf_Lambda, Code_Infl_DiffPress_S,
        Code_Infl_DiffPress_B, Code_Infl_TempGas_S, Code_Infl_TempGas_B, Code_Infl_Lambda };
}

} // namespace

Influence_Limit Limit_Basic_Pressure_Factor(int& factor, int support_code, bool negative)
{
    // Without a support no factor is possible; leaving here also keeps the code out of the
    // division below as a zero divisor.
    if (support_code <= 0) {
        factor = 0;
        return {};
    }
    // Stopping at 0 keeps a factor that is no multiple of 5 from changing sign: 3 becomes 0, not
    // -2.
    while (factor != 0 && std::abs(factor) * 32768.0 / (support_code * 100.0) > 255.0)
        factor = factor > 0 ? std::max(0, factor - 5) : std::min(0, factor + 5);
    Influence_Limit limit;
    // The product is formed in 64 bits so that a large code cannot overflow it. The division
    // rounds down, so the maximum itself still passes the 255 test; from code 123 on the maximum
    // is 95.
    limit.Max = std::min(int(int64_t(support_code) * 25500 / 32768), Basic_Influence_Factor_Max);
    limit.Min = negative ? -limit.Max : 0;
    // The loop looks at the magnitude alone, so this is where a negative factor becomes 0 when
    // negative values are not allowed.
    factor = std::clamp(factor, limit.Min, limit.Max);
    return limit;
}

int Basic_Support_Code(const Configuration_Class& cfg, int support_tenths, int firmware_version)
{
    // A zero support gives code 0 without being packed, which makes the limit rule set the factor
    // to 0.
    if (support_tenths == 0)
        return 0;
    return Pack_Pressure(10, support_tenths, cfg.Pressure_1_Bar, Pressure_Scale(firmware_version));
}

// Versions 200 and 201 are refused although 199 is accepted, so the two ranges cannot be merged
// into one comparison.
bool Negative_Coll_Press_Allowed(int v)
{
    return v >= 202 || (v >= 155 && v <= 199);
}

Influence_Limit CFG_Limit_Inf_Diff_Press(Configuration_Class& cfg, int v)
{
    return Limit_Basic_Pressure_Factor(cfg.Inf_Diff_Press, Basic_Support_Code(cfg, cfg.Sup_Diff_Press, v), false);
}

Influence_Limit CFG_Limit_Inf_Coll_Press(Configuration_Class& cfg, int v)
{
    return Limit_Basic_Pressure_Factor(
        cfg.Inf_Coll_Press, Basic_Support_Code(cfg, cfg.Sup_Coll_Press, v), Negative_Coll_Press_Allowed(v));
}

// Uses the same support as CFG_Limit_Inf_Coll_Press, so after a change of Sup_Coll_Press both
// limits have to run again.
Influence_Limit CFG_Limit_Inf_Coll_Press_Big(Configuration_Class& cfg, int v)
{
    return Limit_Basic_Pressure_Factor(cfg.Inf_Coll_Press_Big, Basic_Support_Code(cfg, cfg.Sup_Coll_Press, v), false);
}

// With Sup_Temp_Gas 10 a factor of 95 steps down to 60 (60 x 4096 / 1000 = 245.8) and the range
// becomes 0 .. 62.
Influence_Limit CFG_Limit_Inf_Temp_Gas(Configuration_Class& cfg)
{
    if (cfg.Sup_Temp_Gas <= 0) {
        cfg.Inf_Temp_Gas = 0;
        return {};
    }
    int& factor = cfg.Inf_Temp_Gas;
    // Only positive factors are stepped down; a negative one is raised to 0 by the clamp below.
    while (factor > 0 && factor * 4096.0 / (cfg.Sup_Temp_Gas * 100.0) > 255.0)
        factor = std::max(0, factor - 5);
    Influence_Limit limit;
    limit.Max = std::min(cfg.Sup_Temp_Gas * 25500 / 4096, Basic_Influence_Factor_Max);
    factor = std::clamp(factor, 0, limit.Max);
    return limit;
}

void CFG_Set_All_Infl_CollPress(Configuration_Class& cfg, int value)
{
    const int v = std::clamp(value, -Basic_Influence_Factor_Max, Basic_Influence_Factor_Max);
    for (const Influence_Entry* entry : CollPress_Factors())
        cfg.*entry->Member = v;
}

void CFG_Reset_Infl_CollPress(Configuration_Class& cfg)
{
    CFG_Set_All_Infl_CollPress(cfg, 20);
}

// Zero lies within every range the basic limit functions return, so those need not run afterwards.
// The extended collector-pressure factors are not touched; they belong to their own options entry.
void CFG_Clear_Influences(Configuration_Class& cfg)
{
    for (int Configuration_Class::*field : { &Configuration_Class::Inf_Diff_Press, &Configuration_Class::Inf_Coll_Press,
             &Configuration_Class::Inf_Coll_Press_Big, &Configuration_Class::Inf_Temp_Gas,
             &Configuration_Class::Inf_Lambda, &Configuration_Class::Infl_DiffPress_S,
             &Configuration_Class::Infl_DiffPress_B, &Configuration_Class::Infl_TempGas_S,
             &Configuration_Class::Infl_TempGas_B, &Configuration_Class::Infl_Lambda })
        cfg.*field = 0;
}

// The values are written without a look at the supports, and a limit function may still lower
// them: Inf_Diff_Press 30 with support code 30 ends at 20.
void CFG_Default_Influences(Configuration_Class& cfg, bool power_input)
{
    cfg.Infl_DiffPress_S = 50;
    cfg.Infl_DiffPress_B = 30;
    cfg.Infl_TempGas_S = 10;
    cfg.Infl_TempGas_B = 5;
    cfg.Infl_Lambda = power_input ? 50 : 0;
    cfg.Inf_Diff_Press = 30;
    cfg.Inf_Coll_Press = 20;
    cfg.Inf_Coll_Press_Big = 20;
    cfg.Inf_Temp_Gas = 10;
    cfg.Inf_Lambda = 0;
}

Influence_Button_Result Button_CFG_Infl_Clear(
    Configuration_Class& cfg, RPM_Grid_Class& grid, const Influence_Button_Context& context)
{
    Influence_Button_Result result;
    const int entry = context.Options_Entry;
    if (entry == Options_Entry_Basic_Influence || entry == Options_Entry_Influence_2) {
        CFG_Clear_Influences(cfg);
        result.Codes = Influence_Codes();
    } else if (entry == Options_Entry_Collector_Pressure) {
        // While the grid is in use it stands in for the factors, so only the one of the two that
        // is in effect is cleared.
        if (context.Grid_In_Use) {
            grid.RPM_Grid_Clear_Cells();
            result.Grid_Changed = true;
        } else {
            CFG_Set_All_Infl_CollPress(cfg, 0);
            Add_CollPress_Codes(result.Codes);
        }
    }
    // Independent of the options entry: one press can clear the influences and the grid together.
    // Clearing the grid a second time changes nothing.
    if (context.MiniCFG_Grid_Shown) {
        grid.RPM_Grid_Clear_Cells();
        result.Grid_Changed = true;
    }
    return result;
}

Influence_Button_Result Button_CFG_Infl_Default(
    Configuration_Class& cfg, RPM_Grid_Class& grid, const Influence_Button_Context& context)
{
    Influence_Button_Result result;
    const int entry = context.Options_Entry;
    if (entry == Options_Entry_Basic_Influence || entry == Options_Entry_Influence_2) {
        CFG_Default_Influences(cfg, context.Power_Input);
        // Must follow CFG_Default_Influences, which would otherwise put 10 and 5 back over these
        // two values.
        if (!cfg.LPG_on) {
            cfg.Infl_TempGas_S = 20;
            cfg.Infl_TempGas_B = 20;
        }
        result.Codes = Influence_Codes();
    } else if (entry == Options_Entry_Collector_Pressure) {
        if (context.Grid_In_Use) {
            grid.RPM_Grid_Default(context.Small_Grid);
            result.Grid_Changed = true;
        } else {
            // Without LPG the default of these factors is 0, the same as Clear gives.
            CFG_Set_All_Infl_CollPress(cfg, cfg.LPG_on ? 20 : 0);
            Add_CollPress_Codes(result.Codes);
        }
    }
    if (context.MiniCFG_Grid_Shown) {
        grid.RPM_Grid_Default(context.Small_Grid);
        result.Grid_Changed = true;
    }
    return result;
}

Influence_Button_Result Button_CFG_Infl_CollPress_Set(Configuration_Class& cfg, int value)
{
    Influence_Button_Result result;
    CFG_Set_All_Infl_CollPress(cfg, value);
    Add_CollPress_Codes(result.Codes);
    return result;
}

// Moving one limit can push both others: from 1000, 1200, 2000, setting R1 to 1900 moves R2 to
// 2000 and then R3 to 2100.
void CFG_RPM_CollPress_Set(Configuration_Class& cfg, int index, int value)
{
    int* r[] = { &cfg.RPM_CollPress_1, &cfg.RPM_CollPress_2, &cfg.RPM_CollPress_3 };
    // The bounds of neighbours lie 100 apart, as far as one push moves, so a pushed neighbour
    // always has room: R1 at 7800 gives 7900 and 8000.
    static constexpr int Min[] = { 700, 800, 900 };
    static constexpr int Max[] = { 7800, 7900, 8000 };
    const int k = std::clamp(index, 1, 3) - 1;
    *r[k] = std::clamp(value, Min[k], Max[k]);
    // Push the neighbours away, outward from the one that changed.
    for (int i = k; i < 2; ++i)
        if (*r[i + 1] <= *r[i])
            *r[i + 1] = std::min(*r[i] + 100, Max[i + 1]);
    for (int i = k; i > 0; --i)
        if (*r[i - 1] >= *r[i])
            *r[i - 1] = std::max(*r[i] - 100, Min[i - 1]);
}

Influence_Limit Limit_Basic_Influence_Factor(Configuration_Class& cfg, Basic_Influence factor, int firmware_version)
{
    switch (factor) {
    case Basic_Influence::Diff_Press:
        return CFG_Limit_Inf_Diff_Press(cfg, firmware_version);
    case Basic_Influence::Coll_Press:
        return CFG_Limit_Inf_Coll_Press(cfg, firmware_version);
    case Basic_Influence::Coll_Press_Big:
        return CFG_Limit_Inf_Coll_Press_Big(cfg, firmware_version);
    // Leaves for the return after the switch, so a value outside the enumerators also ends in the
    // temperature rule.
    case Basic_Influence::Temp_Gas:
        break;
    }
    return CFG_Limit_Inf_Temp_Gas(cfg);
}

std::optional<Influence_Limit> Limit_Influence_Group(
    Configuration_Class& cfg, Influence_Group group, int firmware_version)
{
    if (group == Influence_Group::Lambda)
        return CFG_Limit_Infl_Lambda(cfg, firmware_version);
    return CFG_Limit_Influence(cfg, group, firmware_version);
}
