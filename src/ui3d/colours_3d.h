#pragma once
#include "config/key_file.h"
#include <QString>
#include <array>
#include <cstdint>
#include <functional>

// The user's colours of the 3D windows: 49 named items, each name also its settings key and the language key of
// its display name.
inline constexpr int Colors_3D_Count = 49;

struct Colors_3D_Item {
    const char* Key;
    uint32_t Default; // ARGB
    const char* English_Name;
};

const std::array<Colors_3D_Item, Colors_3D_Count>& Colors_3D_Items();
// The position of an item by its key, or -1.
int Colors_3D_Index(const char* key);

// The font colour of the 3D windows in the factory look.
inline constexpr uint32_t Colors_3D_Factory_Font = 0xFFDFE560;

struct Colors_3D {
    std::array<uint32_t, Colors_3D_Count> Values {};
    // The Indication window colours its values like the oscilloscope's channels.
    bool Date_OSC_S = false;

    Colors_3D() { Colors_3D_Set_Defaults(); }
    void Colors_3D_Set_Defaults();
    // Defaults first, then every item found in the loaded file; a key that is missing or not an ARGB text keeps
    // its default.
    void Colors_3D_Load(Key_File& file);
    // The switch and the 49 items in table order, all of them, without comments (the HUD fill is written with
    // the window places).
    void Colors_3D_Save(Key_File& file) const;
    uint32_t Value(const char* key) const;
};

// The display names of the 49 items: the language texts of their keys.
std::array<QString, Colors_3D_Count> Colors_3D_Load_Names(const std::function<QString(const QString&)>& lang_text);

// The colour item of each Indication value, in the order of the value table (speed, power, inside temperature,
// differential pressure, collector pressure, vaporizer and gas temperature, gas and petrol time).
const std::array<int, 9>& Colors_3D_Indic_Items();
// The colour of Indication value n: its oscilloscope channel's with the switch on, else the font colour.
uint32_t Colors_3D_Indic_Colour(const Colors_3D& colours, size_t value, uint32_t font_colour);
