#pragma once
#include "link/live_state.h"
#include <QByteArray>
#include <QSize>
#include <QString>
#include <array>
#include <functional>
#include <optional>

class Key_File;

// The eleven value kinds of the floating indicator windows: speed, injection times, temperatures, pressures,
// power input and lambda. Kinds are numbered 1 .. 11 as the settings keys and the General page know them.
constexpr int ICO_Kind_Count = 11;

// How a kind's unit line ends after the text of its first key.
enum class ICO_Unit_Tail {
    None, // the text of the unit key alone
    Degrees, // + ",  °C"
    Key, // + ",  " + the text of a second key
};

struct ICO_Kind_Row {
    int Kind;
    const char* Caption_Key; // the window's caption
    const char* Unit_Key;
    ICO_Unit_Tail Tail;
    const char* Tail_Key; // with ICO_Unit_Tail::Key
    int Colour_Item; // -1: the fixed colour below; else the colour item the window opens with
    unsigned Colour_RGB; // 0xRRGGBB, the fixed colour of digits and unit line
    int Recolour_Item; // the colour item a later colour application gives the two labels
    int OSC_Channel; // the oscilloscope value box shown while a recording plays; -1: always live
    int Mini_Group; // the mini-configuration group of a right press; 0 none (kind 1 alternates 19 / 20)
};

const std::array<ICO_Kind_Row, ICO_Kind_Count>& ICO_Kind_Table();
// The row of kind n; nullptr outside 1 .. 11.
const ICO_Kind_Row* ICO_Kind(int n);

// The unit line of a kind from the language texts of its keys.
QString ICO_Unit_Line(const ICO_Kind_Row& row, const std::function<QString(const QString&)>& text);
// The value text of a kind from the live state (decimal point always '.').
QString ICO_Live_Text(int n, const Live_State& live);
// The group a right press on the window of kind n opens; `open_group` is the group the mini configuration shows
// (or showed last). 0: nothing.
int ICO_Mini_Group(int n, int open_group);

// The seven settings keys of a window, each followed by the kind number.
inline constexpr std::array<const char*, 7> ICO_Key_Stems = { "Form_ICO_Flag_", "Form_ICO_Top_", "Form_ICO_Left_",
    "Form_ICO_Width_", "Form_ICO_Height_", "Form_ICO_Size_Dig_", "Form_ICO_Size_Dim_" };
QByteArray ICO_Key(const char* stem, int n);

// The smallest window the fitter can make, and the bounds of a fitted or restored font size.
constexpr int ICO_Min_Width = 150;
constexpr int ICO_Min_Height = 100;
constexpr int ICO_Min_Font = 4;
constexpr int ICO_Max_Font = 400;
constexpr int ICO_Digit_Font = 40; // the sizes a new window starts with
constexpr int ICO_Unit_Font = 10;

// What the settings file holds of one window; a key that is missing or not numeric stays empty.
struct ICO_Saved_Window {
    bool Open = false;
    std::optional<int> Top, Left, Width, Height, Digit_Size, Unit_Size;
};
ICO_Saved_Window ICO_Read_Keys(Key_File& file, int n);
// Writes the seven keys of an open window (without comments).
void ICO_Write_Keys(Key_File& file, int n, int top, int left, int width, int height, int digit_size, int unit_size);
// Removes the seven keys of kind n; true when one was there.
bool ICO_Delete_Keys(Key_File& file, int n);

// Fits a font size to a panel: the text's pixel size at a font size comes from `measure`. Portrait panels are
// fitted by width and then held within the height, landscape panels the other way round; the result is the size
// reached less `margin` points (5 for the digits, 3 for the unit line). Every size stays within 4 .. 400 points,
// so a tiny or huge panel ends the loops at a bound.
int ICO_Fit_Font_Size(int start_size, QSize panel, int margin, const std::function<QSize(int size)>& measure);
