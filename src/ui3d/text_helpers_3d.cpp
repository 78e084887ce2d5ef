/*
 * Converts numbers, colours and font styles to text and back, keeping no state between calls. A
 * colour text goes from ARGB_Text_To_Color through Hex_Byte_Value to Hex_Digit_Value, and none of
 * these reports bad input: a wrong or absent digit counts as 0. Reading a float is different,
 * since its optional flag tells a failure from a real 0. Formatted numbers pass through
 * Locale_Point_3D last, which puts in the locale's separator.
 */
#include "ui3d/text_helpers_3d.h"
#include "config/text_utilities.h"
#include "platform/colour_number.h"
#include <QLocale>
#include <algorithm>
#include <cmath>
#include <limits>

int Hex_Digit_Value(QChar c)
{
    if (c >= u'0' && c <= u'9')
        return c.unicode() - u'0';
    if (c >= u'A' && c <= u'F')
        return c.unicode() - u'A' + 10;
    return 0;
}

QString Upper_Case_ASCII(const QString& text)
{
    QString upper = text;
    for (QChar& c : upper)
        if (c >= u'a' && c <= u'z')
            c = QChar(c.unicode() - u'a' + u'A');
    return upper;
}

int Hex_Byte_Value(const QString& text)
{
    // Hex_Digit_Value takes lower case as 0, so without this step "ff" would give 0 and not 255.
    const QString upper = Upper_Case_ASCII(text.left(2));
    const int high = upper.size() > 0 ? Hex_Digit_Value(upper[0]) : 0;
    // A single character is the high digit: "7" gives 112.
    const int low = upper.size() > 1 ? Hex_Digit_Value(upper[1]) : 0;
    return 16 * high + low;
}

QString Bool_To_Text_3D(bool flag)
{
    return Bool_To_Text(flag);
}

double Text_To_Float_3D(const QString& text, bool* failed)
{
    bool ok = true;
    const double value = Text_To_Float(text, &ok);
    if (failed)
        *failed = !ok;
    return ok ? value : 0.0;
}

int32_t Trunc_Float_3D(double value)
{
    if (value == 0.0 || !std::isfinite(value))
        return 0;
    // The 15 significant digits decide; what lies before the point is the integer part.
    const double rounded = QString::number(value, 'g', 15).toDouble();
    const double whole = std::trunc(rounded);
    // The limits are compared as doubles before the cast, because casting an out-of-range double
    // to int32_t is undefined.
    if (whole >= double(std::numeric_limits<int32_t>::max()))
        return std::numeric_limits<int32_t>::max();
    if (whole <= double(std::numeric_limits<int32_t>::min()))
        return std::numeric_limits<int32_t>::min();
    return int32_t(whole);
}

int Percent_Of_3D(int a, uint8_t b)
{
    return Percent_Of(a, b);
}

int Font_Styles_To_Index(int styles)
{
    // The whole value is matched, not its bits: 5, bold with underline, gives index 0.
    switch (styles) {
    case 1:
        return 1;
    case 2:
        return 2;
    case 3:
        return 3;
    default:
        return 0;
    }
}

int Index_To_Font_Styles(int index)
{
    return index >= 1 && index <= 3 ? index : 0;
}

QString Font_Style_Index_To_Name(int index)
{
    switch (index) {
    case 1:
        return QStringLiteral("vgFontBold");
    case 2:
        return QStringLiteral("vgFontItalic");
    case 3:
        return QStringLiteral("vgFontBoldItalic");
    default:
        return QStringLiteral("vgFontRegular");
    }
}

int Font_Style_Name_To_Index(const QString& name)
{
    if (name == QLatin1String("vgFontBold"))
        return 1;
    if (name == QLatin1String("vgFontItalic"))
        return 2;
    if (name == QLatin1String("vgFontBoldItalic"))
        return 3;
    return 0;
}

QString Color_To_ARGB_Text(uint32_t colour)
{
    // Red moves from the lowest byte to the third: 0x000080FF becomes 0xFFFF8000.
    return ARGB_To_Text(0xFF000000u | uint32_t(Colour_Red(colour)) << 16 | uint32_t(Colour_Green(colour)) << 8
        | uint32_t(Colour_Blue(colour)));
}

uint32_t ARGB_Text_To_Color(const QString& text)
{
    // "#" and the alpha digits fill positions 0 to 2. A text that ends early yields empty pairs,
    // which read as 0.
    return Colour_Of_RGB(
        Hex_Byte_Value(text.mid(3, 2)), Hex_Byte_Value(text.mid(5, 2)), Hex_Byte_Value(text.mid(7, 2)));
}

QString Pad_Text_3D(const QString& text, int width, int mode)
{
    return Pad_Text(text, width, mode);
}

QString Fixed_Text_3D(double value, int decimals)
{
    // QString::number writes a point in any locale, which is what Locale_Point_3D replaces.
    return Locale_Point_3D(QString::number(value, 'f', std::max(0, decimals)));
}

QString Locale_Point_3D(QString text)
{
    const QString point = QLocale().decimalPoint();
    if (point != QLatin1String("."))
        text.replace(QLatin1Char('.'), point);
    return text;
}
