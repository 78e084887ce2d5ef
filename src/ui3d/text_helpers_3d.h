#pragma once
#include <QString>
#include <cstdint>

// Texts to numbers and back for the 3D windows. Where the shared text helpers already hold the rule, these call
// them, so the two programs read a number the same way.

// '0'..'9' and 'A'..'F'; any other character (lower case included) is 0.
int Hex_Digit_Value(QChar c);
QString Upper_Case_ASCII(const QString& text);
// The first two characters, upper-cased, as a byte; missing characters count as 0.
int Hex_Byte_Value(const QString& text);
QString Bool_To_Text_3D(bool flag);
// "," and "." both read as the decimal point in any locale; an empty text is 0. A text that is no number (the
// separators twice, "1.000,5") gives 0 and sets *failed, so a caller can keep the old value and say so.
double Text_To_Float_3D(const QString& text, bool* failed = nullptr);
// The integer part toward zero, taken from the value's 15-digit text so that 2.9999999999999996 counts as 3;
// clamped to the 32-bit range.
int32_t Trunc_Float_3D(double value);
// A number in fixed notation with the locale's decimal separator, as every number the 3D windows show; a text
// already made with "." (an exact decimal division) takes the locale's separator the same way.
QString Fixed_Text_3D(double value, int decimals);
QString Locale_Point_3D(QString text);
int Percent_Of_3D(int a, uint8_t b);

// Font styles: bits bold 1, italic 2, underline 4, strike-out 8; index 0 regular, 1 bold, 2 italic, 3 both.
int Font_Styles_To_Index(int styles);
int Index_To_Font_Styles(int index);
QString Font_Style_Index_To_Name(int index);
int Font_Style_Name_To_Index(const QString& name);

// A plain colour (0x00BBGGRR; system colours are resolved by the caller) as an opaque "#FFRRGGBB", and back: the
// alpha digits are ignored and the colour is opaque.
QString Color_To_ARGB_Text(uint32_t colour);
uint32_t ARGB_Text_To_Color(const QString& text);

QString Pad_Text_3D(const QString& text, int width, int mode);
