#pragma once
#include "config/program_variant.h"
#include <cstddef>
#include <cstdint>
#include <span>

// Built-in English texts: constant tables compiled into the program, texts in
// UTF-8.  Keys are matched exactly and case-sensitively.

// Marks of the main and hint tables: which programs leave a key out.
enum English_Entry_Flags : uint8_t {
    Not_In_Sorvik = 1,
    Not_In_Zendar = 2,
};

struct English_Entry {
    const char* Key;
    const char* Text;
    uint8_t Flags = 0;
};

// The main table in its fixed order (a key may repeat; its first entry answers)
// and the hint table that answers next.
std::span<const English_Entry> English_Main_Table();
std::span<const English_Entry> English_Hint_Table();

// Keys that two parts of the program spell differently: a lookup of the alias
// answers with the text of the key it stands for.
struct English_Alias {
    const char* Alias;
    const char* Key;
};
std::span<const English_Alias> English_Alias_Table();

// Texts that callers look up although the main tables never held them.
std::span<const English_Entry> English_Extra_Table();

// The window tables behind the main tables, in the order they are consulted.
std::span<const English_Entry> DTB_English_Table();
std::span<const English_Entry> Drive_English_Table();
std::span<const English_Entry> RPM_Scaler_English_Table();
std::span<const English_Entry> Loader_English_Table();
std::span<const English_Entry> PSW_English_Table();
std::span<const English_Entry> Lambda_English_Table();
std::span<const English_Entry> Sound_English_Table();
std::span<const English_Entry> Font_English_Table();
// The display names of the 104 colour items (in item order).
std::span<const English_Entry> Color_English_Table();

// Variants: texts that a program words differently, and keys of its own.
std::span<const English_Entry> Sorvik_Changed_Texts();
std::span<const English_Entry> Sorvik_Own_Texts();
// Sorvik's 3D windows beyond the password window, whose texts it shares through its chain.
std::span<const English_Entry> Sorvik_3D_Window_Texts();
// Sorvik's client-database window: asked last, ignoring letter case.
std::span<const English_Entry> Sorvik_Client_Database_Texts();
std::span<const English_Entry> Zendar_Changed_Texts();
std::span<const English_Entry> Zendar_Own_Texts();

// The window tables of a program behind its main tables, in the order they are consulted.
using English_Table = std::span<const English_Entry> (*)();
std::span<const English_Table> English_Window_Chain(Program_Variant variant);
