#pragma once
#include "config/configuration.h"
#include <cstdint>
#include <span>

// The parameter codes of the influence and support values (the request code
// that carries a value and the code a change of it sends), and one table of the
// extended influence and support members that the limiters, the request
// builders, the decoders and the pages share.

// Basic table (class-0x35 forms).
inline constexpr int Code_Sup_Diff_Coll_Press = 0x4B; // both pressure supports (the accelerator in other forms)
inline constexpr int Code_Inf_Diff_Press = 0x4C;
inline constexpr int Code_Inf_Coll_Press = 0x4D;
inline constexpr int Code_Inf_Temp_Gas = 0x4E;
inline constexpr int Code_Sup_Temp_Gas = 0x4F; // with the save-map period (other forms: the lambda type)
inline constexpr int Code_Sup_Lambda = 0x50;
inline constexpr int Code_Inf_Lambda = 0x51;
inline constexpr int Code_Sup_Coll_Press = 0x5D;
inline constexpr int Code_Inf_Coll_Press_Big = 0x5E;

// Extended table.
inline constexpr int Code_Supp_CollPress = 0x89;
inline constexpr int Code_Infl_CollPress_S0 = 0x8A;
inline constexpr int Code_Infl_CollPress_S1 = 0x8B;
inline constexpr int Code_Infl_CollPress_S2 = 0x8C;
inline constexpr int Code_Infl_CollPress_S3 = 0x8D;
inline constexpr int Code_Infl_CollPress_B0 = 0x8E;
inline constexpr int Code_Infl_CollPress_B1 = 0x8F;
inline constexpr int Code_Infl_CollPress_B2 = 0x90;
inline constexpr int Code_Infl_CollPress_B3 = 0x91;
inline constexpr int Code_Supp_DiffPress = 0x92;
inline constexpr int Code_Infl_DiffPress_S = 0x93;
inline constexpr int Code_Infl_DiffPress_B = 0x94;
inline constexpr int Code_Supp_TempGas = 0x95;
inline constexpr int Code_Infl_TempGas_S = 0x96;
inline constexpr int Code_Infl_TempGas_B = 0x97;
inline constexpr int Code_Supp_Lambda = 0x98;
inline constexpr int Code_Infl_Lambda = 0x99;

// The basic influence factors with a limit rule of their own.
enum class Basic_Influence { Diff_Press, Coll_Press, Coll_Press_Big, Temp_Gas };

// The factor groups whose limiter runs together (one support each).
enum class Influence_Group {
    CollPress_S,
    CollPress_B,
    DiffPress_S,
    DiffPress_B,
    TempGas_S,
    TempGas_B,
    Lambda,
};

struct Influence_Entry {
    int Code = 0;
    const char* Key = "";
    int Configuration_Class::*Member = nullptr;
    // A factor names its group and the support it is computed from; a support has neither.
    bool Is_Factor = false;
    Influence_Group Group = Influence_Group::CollPress_S;
    int Configuration_Class::*Support = nullptr;
};

// The extended influence and support members in code order (a group's factors in stepping order).
std::span<const Influence_Entry> Influence_Table();
// The entry of a code of the extended table; nullptr for other codes.
const Influence_Entry* Find_Influence_Entry(int code);
