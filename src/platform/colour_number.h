#pragma once
#include <QString>
#include <QStringView>
#include <cstdint>
#include <optional>

// Windows colour numbers as the files store them: 0x00BBGGRR for a plain
// colour, 0xFF0000nn for system colour nn (the window, button-face ... colour
// of the desktop), and the two marks clNone and clDefault.  Files write them
// as a name ("clRed"), as "$" with eight hexadecimal digits or as a signed
// decimal number; a value keeps the form it was read in.

inline constexpr uint32_t clSystemColor = 0xFF000000;

inline constexpr uint32_t clBlack = 0x000000;
inline constexpr uint32_t clMaroon = 0x000080;
inline constexpr uint32_t clGreen = 0x008000;
inline constexpr uint32_t clOlive = 0x008080;
inline constexpr uint32_t clNavy = 0x800000;
inline constexpr uint32_t clPurple = 0x800080;
inline constexpr uint32_t clTeal = 0x808000;
inline constexpr uint32_t clGray = 0x808080;
inline constexpr uint32_t clSilver = 0xC0C0C0;
inline constexpr uint32_t clRed = 0x0000FF;
inline constexpr uint32_t clLime = 0x00FF00;
inline constexpr uint32_t clYellow = 0x00FFFF;
inline constexpr uint32_t clBlue = 0xFF0000;
inline constexpr uint32_t clFuchsia = 0xFF00FF;
inline constexpr uint32_t clAqua = 0xFFFF00;
inline constexpr uint32_t clWhite = 0xFFFFFF;
inline constexpr uint32_t clMoneyGreen = 0xC0DCC0;
inline constexpr uint32_t clSkyBlue = 0xF0CAA6;
inline constexpr uint32_t clCream = 0xF0FBFF;
inline constexpr uint32_t clMedGray = 0xA4A0A0;
inline constexpr uint32_t clNone = 0x1FFFFFFF;
inline constexpr uint32_t clDefault = 0x20000000;

inline constexpr uint32_t clScrollBar = clSystemColor | 0;
inline constexpr uint32_t clBackground = clSystemColor | 1;
inline constexpr uint32_t clActiveCaption = clSystemColor | 2;
inline constexpr uint32_t clInactiveCaption = clSystemColor | 3;
inline constexpr uint32_t clMenu = clSystemColor | 4;
inline constexpr uint32_t clWindow = clSystemColor | 5;
inline constexpr uint32_t clWindowFrame = clSystemColor | 6;
inline constexpr uint32_t clMenuText = clSystemColor | 7;
inline constexpr uint32_t clWindowText = clSystemColor | 8;
inline constexpr uint32_t clCaptionText = clSystemColor | 9;
inline constexpr uint32_t clActiveBorder = clSystemColor | 10;
inline constexpr uint32_t clInactiveBorder = clSystemColor | 11;
inline constexpr uint32_t clAppWorkSpace = clSystemColor | 12;
inline constexpr uint32_t clHighlight = clSystemColor | 13;
inline constexpr uint32_t clHighlightText = clSystemColor | 14;
inline constexpr uint32_t clBtnFace = clSystemColor | 15;
inline constexpr uint32_t clBtnShadow = clSystemColor | 16;
inline constexpr uint32_t clGrayText = clSystemColor | 17;
inline constexpr uint32_t clBtnText = clSystemColor | 18;
inline constexpr uint32_t clInactiveCaptionText = clSystemColor | 19;
inline constexpr uint32_t clBtnHighlight = clSystemColor | 20;
inline constexpr uint32_t cl3DDkShadow = clSystemColor | 21;
inline constexpr uint32_t cl3DLight = clSystemColor | 22;
inline constexpr uint32_t clInfoText = clSystemColor | 23;
inline constexpr uint32_t clInfoBk = clSystemColor | 24;
inline constexpr uint32_t clHotLight = clSystemColor | 26;
inline constexpr uint32_t clGradientActiveCaption = clSystemColor | 27;
inline constexpr uint32_t clGradientInactiveCaption = clSystemColor | 28;
inline constexpr uint32_t clMenuHighlight = clSystemColor | 29;
inline constexpr uint32_t clMenuBar = clSystemColor | 30;

// The text form a colour was read in, and is written back in.
enum class Colour_Text_Form { Name, Hex, Decimal };

struct Colour_Value {
    uint32_t Number = clBlack;
    Colour_Text_Form Form = Colour_Text_Form::Name;
    friend bool operator==(const Colour_Value&, const Colour_Value&) = default;
};

// The number of a "cl" name, compared without regard to case; empty when
// the name is unknown.
std::optional<uint32_t> Colour_Of_Name(QStringView name);

// The "cl" name of a colour number; empty when it has none.
QString Colour_Name_Of(uint32_t number);

// Reads a colour as the files write it: a "cl" name, "$" or "0x" followed by
// up to eight hexadecimal digits, or a decimal number (negative numbers are
// the system colours' signed form).  Blanks around are ignored; anything
// else, or a number outside 32 bits, gives nothing.
std::optional<Colour_Value> Colour_From_Text(const QString& text);

// Writes a colour in its form: a name (or "$" and eight digits when the
// number has no name), "$" and eight upper-case digits, or a signed decimal.
QString Colour_To_Text(const Colour_Value& value);

// The usual way a colour is written: its name, else "$" and eight digits.
inline QString Colour_To_Text(uint32_t number)
{
    return Colour_To_Text(Colour_Value { number, Colour_Text_Form::Name });
}

// True for 0xFF0000nn, a system colour; its index is the low byte.
inline bool Is_System_Colour(uint32_t number)
{
    return (number & 0xFF000000u) == clSystemColor;
}

// The red, green and blue parts of a plain colour number.
inline int Colour_Red(uint32_t number)
{
    return int(number & 0xFF);
}
inline int Colour_Green(uint32_t number)
{
    return int((number >> 8) & 0xFF);
}
inline int Colour_Blue(uint32_t number)
{
    return int((number >> 16) & 0xFF);
}
inline constexpr uint32_t Colour_Of_RGB(int red, int green, int blue)
{
    return uint32_t(red & 0xFF) | uint32_t(green & 0xFF) << 8 | uint32_t(blue & 0xFF) << 16;
}

// The vector windows write a colour as "#" and eight hexadecimal digits: alpha, red, green, blue (0xAARRGGBB).
// Anything else (another length, a missing "#", a stray character) is no colour.
std::optional<uint32_t> ARGB_From_Text(QStringView text);
// "#AARRGGBB" in capitals, the form the settings file holds.
QString ARGB_To_Text(uint32_t argb);
