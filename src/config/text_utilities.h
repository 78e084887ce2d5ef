#pragma once
#include <QString>
#include <cstdint>

// Controller values are integers in tenths, hundredths or thousandths of their
// unit; these functions are where that scaling meets text, and where user text
// becomes numbers.  Decimal points are typed as "," or "." alike and always
// shown as ".".

// --- From text -------------------------------------------------------------

// The text reduced to its digits, with a leading "-" kept, as an integer; an
// empty text gives 0.  A text without digits or out of the integer range gives
// 0 with *ok false.
int Edit_Digits_To_Int(const QString& text, bool* ok = nullptr);

// The text with "," or "." as decimal point (blanks around ignored) as a
// real; an empty text gives 0.  A text that is no number gives 0 with *ok false.
double Text_To_Float(const QString& text, bool* ok = nullptr);

// Reads the text with "." as decimal point; when that stops at a ",", the ","
// is taken as the decimal point and the text read again.  On failure the
// result is 0 and error_position the 1-based position of the character at
// which reading stopped (0 on success).
double Text_To_Float_With_Error(const QString& text, int& error_position);

// Fixed-point reading: the characters before the first "." or "," and at most
// `decimals` characters after it, missing decimals filled with "0" and further
// ones dropped (no rounding), as an integer: "12,5" with 2 decimals gives 1250,
// "1.234" gives 123.  When they form no integer the result is 0 and
// error_position the 1-based position in the text of the offending character.
int Text_To_Fixed_Int(const QString& text, int decimals, int& error_position);

// The integer part, truncated toward zero (clamped to the integer range; a
// value that is no number gives 0).
int Trunc_To_Int(double value);

// Font-style bits of the setting "Font_Style".
inline constexpr int Font_Style_Bold = 1;
inline constexpr int Font_Style_Italic = 2;
inline constexpr int Font_Style_Underline = 4;
inline constexpr int Font_Style_StrikeOut = 8;

// Blank-separated words "fsBold", "fsItalic", "fsUnderline", "fsStrikeOut"
// (any letter case) from the start, up to the first other word.
int Text_To_Font_Style(const QString& text);

// --- To text ---------------------------------------------------------------

// "True" or "False", as every settings and car file stores a flag.
QString Bool_To_Text(bool flag);

// "fsBold fsItalic fsUnderline fsStrikeOut " for the bits set, in this order,
// each word followed by one blank; empty for none.
QString Font_Style_To_Text(int style);

QString Comma_To_Point(const QString& text);

// a * b / 100 in integer arithmetic, truncated toward zero.
int Percent_Of(int a, uint8_t b);

// Controller values for display: the value scaled, rounded to a number of
// significant digits, then shown with a fixed number of decimals and ".".
QString Format_Inject_Time(int value); // thousandths of a ms: (value div 10) / 100, 2 decimals
QString Format_Inject_Time_ICO(int value); // the same, for the indicator window
QString Format_Lambda_Value(int value); // hundredths: value / 100, 3 digits, 2 decimals
QString Format_Lambda_Value_ICO(int value);
QString Format_Temperature_Value(int value); // tenths of a degree: value / 10, 1 decimal
QString Format_Pressure_Value(int value); // hundredths of a bar: value / 100, 4 digits, 2 decimals
QString Format_Power_Value(int value); // hundredths: value / 100, 2 decimals

// The real value in fixed notation with `decimals` decimals after rounding to
// `precision` significant digits; a value with more integer digits than that
// is shown in exponent notation ("1.23E+03").  The decimal point is ".".
QString Format_Fixed(double value, int precision, int decimals);

// --- Layout without a canvas -------------------------------------------------

// Breaks a hint at blanks into lines of about equal length: with L the
// length and H the hint length (below 1 taken as 30), L div H + 1 lines; each
// line ends at the first blank at or after L div (L div H + 1) characters.
QString Wrap_Hint_Text(const QString& text, int hint_length);

// Carriage returns dropped, line feeds turned into blanks.
QString Remove_Line_Breaks(const QString& text);

// A non-empty text padded with blanks to at least `length` characters: mode 0
// one blank on each side per step (centred), mode 1 on the left, any other
// mode on the right.  An empty text stays empty.
QString Pad_Text(const QString& text, int length, int mode);
