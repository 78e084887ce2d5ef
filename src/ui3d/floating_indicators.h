#pragma once
#include "config/key_file.h"
#include <QRect>
#include <QString>
#include <array>
#include <cstdint>
#include <functional>
#include <optional>

// The floating single-value indicators: eleven kinds, each open at most once, with their captions, units,
// colours and settings keys, and the values they show.

inline constexpr int IND_3D_Kinds = 11;

struct IND_3D_Kind {
    const char* Data_Label; // the Indication window's label the value is taken from
    const char* Name_Key;
    const char* Second_Name_Key; // empty: the caption is the name alone, else "name / second"
    const char* Unit_Key;
    const char* Colour_Item; // while the oscilloscope colours are on
};
// Kind 1..11.
const IND_3D_Kind& IND_3D_Kind_Of(int kind);
QString IND_3D_Caption(int kind, const std::function<QString(const QString&)>& text);

// What the open indicators show: kinds 1..9 their Indication value, kind 10 the petrol time while the car does
// not run on gas, kind 11 while it does; the other of the two keeps its last value.
struct IND_3D_Values {
    std::array<bool, IND_3D_Kinds + 1> Open {}; // by kind, 0 unused
    std::array<QString, IND_3D_Kinds + 1> Text {};
    // indication: the texts of the Indication values by kind 1..9 (index 0 unused).
    void Update(const std::array<QString, 10>& indication, int work_state);
};

// "Form_3D_IND_Flag_n", "_Left_n", "_Top_n", "_Width_n", "_Height_n", "_Color_n".
std::array<QByteArray, 6> IND_3D_Keys(int kind);
void IND_3D_Save(Key_File& file, int kind, const QRect& place, uint32_t argb);
// All six keys of the kind at once, so a closed indicator does not come back.
void IND_3D_Delete(Key_File& file, int kind);

struct IND_3D_Saved {
    bool Open = false;
    std::array<std::optional<int>, 4> Bounds;
    std::optional<uint32_t> Colour;
};
IND_3D_Saved IND_3D_Load(Key_File& file, int kind);
// "#AARRGGBB" (or "#RRGGBB", opaque); nothing for any other text.
std::optional<uint32_t> IND_3D_Parse_Colour(const QByteArray& text);
QByteArray IND_3D_Colour_Text(uint32_t argb);

// The smallest indicator window.
inline constexpr int IND_3D_Min_Width = 120;
inline constexpr int IND_3D_Min_Height = 100;
