/*
 * Writes numbers as decimal text by rounding on a list of decimal digits. The other double and
 * scaled forms end in the four-argument Format_3D_Fixed, which splits the value into fifteen
 * digits and an exponent, rounds with carry, and then chooses plain or exponent notation from the
 * rounded result.
 */
#include "ui3d/config_window/config_number_format.h"
#include <QLocale>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

QString Format_3D_Fixed(double value, int precision, int decimals, const QString& separator)
{
    // Fifteen is the number of digits produced below, so a higher precision would have none to
    // show. A value that is not finite is written as zero.
    precision = std::clamp(precision, 1, 15);
    decimals = std::clamp(decimals, 0, 15);
    if (!std::isfinite(value))
        value = 0;
    const auto zero = [&] {
        return decimals > 0 ? QStringLiteral("0") + separator + QString(decimals, u'0') : QStringLiteral("0");
    };
    if (value == 0)
        return zero();
    // Fifteen significant digits hold every value the window shows exactly as a decimal, so the half is rounded
    // on the decimal digits and not on the binary neighbour (1.005 goes to 1.01).
    char buffer[40];
    // The sign is left out here and added at the end, which makes the rounding go away from zero
    // for negative values too.
    std::snprintf(buffer, sizeof buffer, "%.14e", std::fabs(value));
    const char* e = std::strchr(buffer, 'e');
    const int exponent = std::atoi(e + 1);
    // g[0] is a spare place for a carry; g[i] stands at 10^(exponent + 1 - i).
    std::vector<int> g { 0 };
    // Taking only digit characters skips the decimal point, whichever character the C locale uses
    // for it.
    for (const char* c = buffer; c < e; ++c)
        if (*c >= '0' && *c <= '9')
            g.push_back(*c - '0');
    // The last kept digit: within the significant digits and not below the last decimal.
    const int last = std::min(precision, exponent + decimals + 1);
    // The value is then below half of the last decimal: 0.0004 with two decimals gives -1. For
    // 0.006 the result is 0, and the spare place takes the carry, giving 0.01.
    if (last < 0)
        return zero();
    // A run of nines becomes zeros and the digit before it grows: 9.96 at precision 3 with one
    // decimal turns 0,9,9 into 1,0,0, written as 10.0.
    if (last + 1 < static_cast<int>(g.size()) && g[static_cast<size_t>(last + 1)] >= 5) {
        int i = last;
        for (; i >= 0 && g[static_cast<size_t>(i)] == 9; --i)
            g[static_cast<size_t>(i)] = 0;
        if (i >= 0)
            ++g[static_cast<size_t>(i)];
    }
    g.resize(static_cast<size_t>(last + 1));
    const auto first = std::find_if(g.begin(), g.end(), [](int digit) { return digit != 0; });
    // Everything was rounded away, so zero is written without a minus sign.
    if (first == g.end())
        return zero();
    // The power of ten of the first digit after rounding, so a carry into the spare place raises
    // it by one.
    const int top = exponent + 1 - static_cast<int>(first - g.begin());
    const std::vector<int> digits(first, g.end());
    const auto digit_at = [&](int place) {
        const int index = top - place;
        return index >= 0 && index < static_cast<int>(digits.size()) ? digits[static_cast<size_t>(index)] : 0;
    };
    QString text = value < 0 ? QStringLiteral("-") : QString();
    // 1024 at precision 3 with two decimals keeps the digits 1, 0, 2 and becomes 1.02E03. The
    // exponent is padded to the number of decimals, and trailing zeros are dropped, so 1000
    // becomes 1E03.
    if (top + 1 > precision) {
        size_t kept = digits.size();
        while (kept > 1 && digits[kept - 1] == 0)
            --kept;
        text += QChar(u'0' + digits[0]);
        if (kept > 1) {
            text += separator;
            for (size_t i = 1; i < kept; ++i)
                text += QChar(u'0' + digits[i]);
        }
        text += u'E';
        if (top < 0)
            text += u'-';
        text += QStringLiteral("%1").arg(std::abs(top), decimals, 10, QLatin1Char('0'));
        return text;
    }
    // Below 1 the next loop writes nothing, so the zero before the separator is added here.
    if (top < 0)
        text += u'0';
    for (int place = top; place >= 0; --place)
        text += QChar(u'0' + digit_at(place));
    if (decimals > 0) {
        text += separator;
        for (int place = -1; place >= -decimals; --place)
            text += QChar(u'0' + digit_at(place));
    }
    return text;
}

QString Format_3D_Fixed(double value, int precision, int decimals)
{
    return Format_3D_Fixed(value, precision, decimals, QLocale().decimalPoint());
}

QString Format_3D_Scaled(int value, int divisor, int precision, int decimals)
{
    // Divides as double to keep the fraction; a divisor of 0 gives zero.
    return Format_3D_Fixed(divisor ? static_cast<double>(value) / divisor : 0.0, precision, decimals);
}

QString Format_3D_Int(long long value)
{
    return QString::number(value);
}
