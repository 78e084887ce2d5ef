#pragma once
#include <QString>

// Numbers of the configuration window. A value is rounded to at most `precision` significant digits and at most
// `decimals` decimals (a half away from zero) and written with exactly `decimals` decimals; one with more integer
// digits than `precision` is written as its significant digits and a plain exponent ("1.02E03"). This differs
// from the 2D pages' formatter, which writes "E+03" and always a point.

// With the user's locale's decimal separator.
QString Format_3D_Fixed(double value, int precision, int decimals);
QString Format_3D_Fixed(double value, int precision, int decimals, const QString& separator);
// A stored integer divided by a power of ten, then formatted.
QString Format_3D_Scaled(int value, int divisor, int precision, int decimals);
QString Format_3D_Int(long long value);
