#pragma once
#include "config/program_variant.h"
#include <cstdint>
#include <vector>

// Which parameter codes a bulk transfer covers, in order: the order of the
// values in a bulk reply and of the triples in a bulk write.

using Block_List = std::vector<uint8_t>;
inline constexpr int Block_List_Capacity = 100;

// The full configuration transfer for a firmware version (empty for 1-154 and
// from 900).
Block_List Build_Block_List(int version, Program_Variant variant);

// States of the Configuration page that decide a per-command list.
struct Command_List_Conditions {
    bool GP_TempVap_Enabled = false; // Label_CFG_GP_TempVap
    bool Inject_Auto_Enabled = false; // Label_CFG_Inject_Auto
    bool GP_RPM_Petrol_Idle_Enabled = false; // CheckBox_CFG_GP_RPM_Petrol_Idle
};
// The list of one pending parameter code (65..173): the code, the codes that
// must follow it, and 0x5F last. Empty for any other code.
Block_List Build_Command_List(int code, int version, const Command_List_Conditions& conditions);

// The calibration map: three codes per point, 6 or 9 points, then 0x5F.
Block_List Build_Map_List(bool nine_points);
// The injector factors by cylinder count, then 0x5F.
Block_List Build_Injector_List(int inject_num);

// Length of the bulk frame or reply of a list: 3 x count + 3.
int Bulk_Length(const Block_List& list);
inline constexpr int Car_Name_Bulk_Length = 11;
