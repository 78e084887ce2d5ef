/*
 * Turns typed text into numbers and style bits, and numbers back into display text. Scan_Real is
 * the form check ahead of both real readers: they use QLocale's conversion only once it has
 * accepted the whole text, and Finite then refuses infinities. The Format functions for single
 * quantities just scale their integer and pass a precision and a decimal count to Format_Fixed,
 * which does the rounding and zero filling. Nothing is kept between calls, and a failed reading
 * gives 0 plus a flag or position.
 */
#include "config/text_utilities.h"

#include <QLocale>
#include <cmath>
#include <limits>

namespace
{

bool Is_Digit(QChar c)
{
    return c >= u'0' && c <= u'9';
}

// Reads a real as Pascal's Val does: blanks first, a sign, digits with at
// most one ".", an exponent.  Returns the 0-based index at which reading
// stopped, or -1 when the whole text is a number.
qsizetype Scan_Real(QStringView text)
{
    qsizetype i = 0;
    const qsizetype n = text.size();
    while (i < n && text[i] == u' ')
        ++i;
    if (i < n && (text[i] == u'+' || text[i] == u'-'))
        ++i;
    bool digits = false;
    while (i < n && Is_Digit(text[i])) {
        ++i;
        digits = true;
    }
    if (i < n && text[i] == u'.') {
        ++i;
        while (i < n && Is_Digit(text[i])) {
            ++i;
            digits = true;
        }
    }
    if (!digits)
        return i;
    if (i < n && (text[i] == u'e' || text[i] == u'E')) {
        ++i;
        if (i < n && (text[i] == u'+' || text[i] == u'-'))
            ++i;
        // An exponent needs at least one digit. "1e" returns 2, the size of the text, so callers
        // must expect an index one past the last character.
        if (i >= n || !Is_Digit(text[i]))
            return i;
        while (i < n && Is_Digit(text[i]))
            ++i;
    }
    return i < n ? i : -1;
}

// Catches what the form check cannot: "1e999" is well formed for Scan_Real but has no finite
// double.
std::optional<double> Finite(double value)
{
    if (!std::isfinite(value))
        return std::nullopt;
    return value;
}

} // namespace

// Characters that are not digits are skipped wherever they stand, so "1 234 rpm" gives 1234 and
// "-1.5" gives -15.
int Edit_Digits_To_Int(const QString& text, bool* ok)
{
    if (ok)
        *ok = true;
    if (text.isEmpty())
        return 0;
    const bool negative = text.startsWith(u'-');
    int64_t value = 0;
    bool any = false;
    for (const QChar c : text) {
        if (!Is_Digit(c))
            continue;
        any = true;
        value = value * 10 + (c.unicode() - u'0');
        // The bound is one above the int maximum so that the digits of "-2147483648" get through;
        // without the sign, the test after the loop refuses them. Leaving early also keeps the
        // 64-bit value from overflowing on a long row of digits.
        if (value > int64_t(std::numeric_limits<int>::max()) + 1) {
            any = false;
            break;
        }
    }
    if (negative)
        value = -value;
    if (!any || value > std::numeric_limits<int>::max() || value < std::numeric_limits<int>::min()) {
        if (ok)
            *ok = false;
        return 0;
    }
    return int(value);
}

double Text_To_Float(const QString& text, bool* ok)
{
    if (ok)
        *ok = true;
    QString number = text.trimmed();
    if (number.isEmpty())
        return 0;
    // Commas are never thousands separators: "1,234.5" becomes "1.234.5", and Scan_Real refuses it
    // at the second point.
    number.replace(u',', u'.');
    bool converted = Scan_Real(number) < 0;
    double value = 0;
    if (converted) {
        const std::optional<double> finite = Finite(QLocale::c().toDouble(number, &converted));
        converted = converted && finite.has_value();
        value = finite.value_or(0);
    }
    if (!converted) {
        if (ok)
            *ok = false;
        return 0;
    }
    return value;
}

double Text_To_Float_With_Error(const QString& text, int& error_position)
{
    QString number = text;
    qsizetype stop = Scan_Real(number);
    // The swap is one character for one, so positions still match the caller's text. "3,x" stops
    // at index 1, becomes "3.x", stops at index 2 and reports position 3.
    if (stop >= 0 && stop < number.size() && number[stop] == u',') {
        number[stop] = u'.';
        stop = Scan_Real(number);
    }
    if (stop < 0) {
        bool ok = false;
        const std::optional<double> value = Finite(QLocale::c().toDouble(number.trimmed(), &ok));
        if (ok && value) {
            error_position = 0;
            return *value;
        }
        stop = number.size();
    }
    error_position = int(stop) + 1;
    return 0;
}

int Text_To_Fixed_Int(const QString& text, int decimals, int& error_position)
{
    decimals = std::max(decimals, 0);
    // The characters taken, each with its 1-based position in the text (0 for
    // the zeros that fill missing decimals).
    QString digits;
    std::vector<int> positions;
    qsizetype i = 0;
    for (; i < text.size() && text[i] != u'.' && text[i] != u','; ++i) {
        digits += text[i];
        positions.push_back(int(i) + 1);
    }
    int taken = 0;
    // The first ++i steps over the separator; without one, i is already past the end and no
    // decimals are taken. "12,5" with 2 decimals ends up as digits "1250" with positions 1, 2, 4,
    // 0.
    for (++i; i < text.size() && taken < decimals; ++i, ++taken) {
        digits += text[i];
        positions.push_back(int(i) + 1);
    }
    for (; taken < decimals; ++taken) {
        digits += u'0';
        positions.push_back(0);
    }

    // Turns an index into digits back into a position in the caller's text. An index past the end
    // and a filled-in zero have no place there, so both report one past the last character.
    const auto fail = [&](qsizetype at) {
        error_position = at < qsizetype(positions.size()) ? positions[at] : int(text.size()) + 1;
        if (error_position == 0)
            error_position = int(text.size()) + 1;
        return 0;
    };
    qsizetype k = 0;
    while (k < digits.size() && digits[k] == u' ')
        ++k;
    bool negative = false;
    if (k < digits.size() && (digits[k] == u'+' || digits[k] == u'-')) {
        negative = digits[k] == u'-';
        ++k;
    }
    if (k >= digits.size())
        return fail(k);
    int64_t value = 0;
    for (; k < digits.size(); ++k) {
        if (!Is_Digit(digits[k]))
            return fail(k);
        value = value * 10 + (digits[k].unicode() - u'0');
        if (value > int64_t(std::numeric_limits<int>::max()) + (negative ? 1 : 0))
            return fail(k);
    }
    error_position = 0;
    return int(negative ? -value : value);
}

// NaN and the limits are handled first because converting a double outside the int range is
// undefined behaviour.
int Trunc_To_Int(double value)
{
    if (std::isnan(value))
        return 0;
    if (value >= double(std::numeric_limits<int>::max()))
        return std::numeric_limits<int>::max();
    if (value <= double(std::numeric_limits<int>::min()))
        return std::numeric_limits<int>::min();
    return int(std::trunc(value));
}

namespace
{
struct Style_Word {
    int Bit;
    const char* Word;
};
constexpr Style_Word Style_Words[] = {
    { Font_Style_Bold, "fsBold" },
    { Font_Style_Italic, "fsItalic" },
    { Font_Style_Underline, "fsUnderline" },
    { Font_Style_StrikeOut, "fsStrikeOut" },
};
} // namespace

int Text_To_Font_Style(const QString& text)
{
    int style = 0;
    for (const QString& word : text.split(u' ', Qt::SkipEmptyParts)) {
        int bit = 0;
        for (const Style_Word& known : Style_Words)
            if (word.compare(QLatin1StringView(known.Word), Qt::CaseInsensitive) == 0)
                bit = known.Bit;
        // An unknown word ends the reading but keeps the bits found so far: "fsBold x fsItalic"
        // gives 1.
        if (bit == 0)
            break;
        style |= bit;
    }
    return style;
}

QString Bool_To_Text(bool flag)
{
    return flag ? QStringLiteral("True") : QStringLiteral("False");
}

QString Font_Style_To_Text(int style)
{
    QString text;
    for (const Style_Word& known : Style_Words)
        if (style & known.Bit)
            text += QLatin1StringView(known.Word) + u' ';
    return text;
}

QString Comma_To_Point(const QString& text)
{
    QString result = text;
    result.replace(u',', u'.');
    return result;
}

// The product is formed in 64 bits so that it cannot overflow before the division. b may be above
// 100; -7 and 50 give -3.
int Percent_Of(int a, uint8_t b)
{
    return int(int64_t(a) * b / 100);
}

QString Format_Fixed(double value, int precision, int decimals)
{
    precision = std::clamp(precision, 1, 17);
    decimals = std::clamp(decimals, 0, 17);
    if (!std::isfinite(value))
        return QStringLiteral("0");
    // Significant digits as the exponent form rounds them.
    const QString scientific = QString::number(value, 'e', precision - 1);
    // The exponent is taken after rounding, which can add an integer digit: 9.996 at precision 3
    // prints as "1.00e+01", so the exponent is 1, not 0.
    const int exponent = scientific.mid(scientific.indexOf(u'e') + 1).toInt();
    if (value != 0 && exponent + 1 > precision) {
        QString mantissa = scientific.left(scientific.indexOf(u'e'));
        return mantissa + (exponent < 0 ? QStringLiteral("E-") : QStringLiteral("E+"))
            + QStringLiteral("%1").arg(std::abs(exponent), 2, 10, QLatin1Char('0'));
    }
    // The decimals that the significant digits still cover; zeros fill the rest. 12.34 with
    // precision 3 and 2 decimals has exponent 1, keeps one decimal and shows "12.30".
    const int kept = std::clamp(precision - (exponent + 1), 0, decimals);
    QString text = QString::number(value, 'f', kept);
    if (decimals > 0) {
        if (kept == 0)
            text += u'.';
        text += QString(decimals - kept, u'0');
    }
    // No "-0.00": a value that rounds to zero is shown as zero.
    if (text.startsWith(u'-') && text.count(u'0') == text.size() - 1 - (decimals > 0 ? 1 : 0))
        text.remove(0, 1);
    return Comma_To_Point(text);
}

QString Format_Inject_Time(int value)
{
    // The integer division drops the last digit without rounding: 12349 becomes 1234 and shows
    // "12.34".
    return Format_Fixed(double(value / 10) / 100, 5, 2);
}

QString Format_Inject_Time_ICO(int value)
{
    return Format_Inject_Time(value);
}

QString Format_Lambda_Value(int value)
{
    return Format_Fixed(double(value) / 100, 3, 2);
}

QString Format_Lambda_Value_ICO(int value)
{
    return Format_Lambda_Value(value);
}

QString Format_Temperature_Value(int value)
{
    return Format_Fixed(double(value) / 10, 5, 1);
}

QString Format_Pressure_Value(int value)
{
    return Format_Fixed(double(value) / 100, 4, 2);
}

QString Format_Power_Value(int value)
{
    return Format_Fixed(double(value) / 100, 5, 2);
}

QString Wrap_Hint_Text(const QString& text, int hint_length)
{
    if (hint_length < 1)
        hint_length = 30;
    const qsizetype length = text.size();
    // The inner sum is the planned number of lines and at least 1, so an empty text divides
    // cleanly. 70 characters at hint length 30 plan 3 lines with a target of 23.
    const qsizetype target = length / (length / hint_length + 1);
    QString result;
    QString rest = text;
    while (rest.size() > target) {
        // The first blank at or after the target length (1-based), else the
        // rest is the last line.
        const qsizetype blank = rest.indexOf(u' ', std::max<qsizetype>(target - 1, 0));
        if (blank < 0)
            break;
        result += rest.left(blank + 1) + u'\n';
        rest.remove(0, blank + 1);
    }
    return result + rest;
}

QString Remove_Line_Breaks(const QString& text)
{
    QString result = text;
    result.remove(u'\r');
    result.replace(u'\n', u' ');
    return result;
}

QString Pad_Text(const QString& text, int length, int mode)
{
    if (text.isEmpty() || text.size() >= length)
        return text;
    const qsizetype missing = length - text.size();
    switch (mode) {
    case 0: {
        // Rounded up so that both sides get the same number of blanks: "ab" padded to 5 lacks 3,
        // gets 2 on each side and ends up 6 long.
        const qsizetype steps = (missing + 1) / 2;
        return QString(steps, u' ') + text + QString(steps, u' ');
    }
    case 1:
        return QString(missing, u' ') + text;
    default:
        return text + QString(missing, u' ');
    }
}
