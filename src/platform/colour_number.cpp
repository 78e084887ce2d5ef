/*
 * Converts colours between numbers and the text that files hold, in both directions. Reading tries
 * the name table first, then picks the hexadecimal or decimal parser by prefix, and returns the
 * number together with the form it was found in. Writing switches on that form, so a value read as
 * a decimal goes back as a decimal. The "#" texts take a separate path that shares only the
 * hexadecimal parser and keeps no form.
 */
#include "platform/colour_number.h"

namespace
{

struct Named_Colour {
    uint32_t Number;
    const char16_t* Name;
};

// The names the files use, in the order of the Windows form designer's list.
constexpr Named_Colour Named_Colours[] = {
    { clBlack, u"clBlack" },
    { clMaroon, u"clMaroon" },
    { clGreen, u"clGreen" },
    { clOlive, u"clOlive" },
    { clNavy, u"clNavy" },
    { clPurple, u"clPurple" },
    { clTeal, u"clTeal" },
    { clGray, u"clGray" },
    { clSilver, u"clSilver" },
    { clRed, u"clRed" },
    { clLime, u"clLime" },
    { clYellow, u"clYellow" },
    { clBlue, u"clBlue" },
    { clFuchsia, u"clFuchsia" },
    { clAqua, u"clAqua" },
    { clWhite, u"clWhite" },
    { clMoneyGreen, u"clMoneyGreen" },
    { clSkyBlue, u"clSkyBlue" },
    { clCream, u"clCream" },
    { clMedGray, u"clMedGray" },
    { clActiveBorder, u"clActiveBorder" },
    { clActiveCaption, u"clActiveCaption" },
    { clAppWorkSpace, u"clAppWorkSpace" },
    { clBackground, u"clBackground" },
    { clBtnFace, u"clBtnFace" },
    { clBtnHighlight, u"clBtnHighlight" },
    { clBtnShadow, u"clBtnShadow" },
    { clBtnText, u"clBtnText" },
    { clCaptionText, u"clCaptionText" },
    { clDefault, u"clDefault" },
    { clGradientActiveCaption, u"clGradientActiveCaption" },
    { clGradientInactiveCaption, u"clGradientInactiveCaption" },
    { clGrayText, u"clGrayText" },
    { clHighlight, u"clHighlight" },
    { clHighlightText, u"clHighlightText" },
    { clHotLight, u"clHotLight" },
    { clInactiveBorder, u"clInactiveBorder" },
    { clInactiveCaption, u"clInactiveCaption" },
    { clInactiveCaptionText, u"clInactiveCaptionText" },
    { clInfoBk, u"clInfoBk" },
    { clInfoText, u"clInfoText" },
    { clMenu, u"clMenu" },
    { clMenuBar, u"clMenuBar" },
    { clMenuHighlight, u"clMenuHighlight" },
    { clMenuText, u"clMenuText" },
    { clNone, u"clNone" },
    { clScrollBar, u"clScrollBar" },
    { cl3DDkShadow, u"cl3DDkShadow" },
    { cl3DLight, u"cl3DLight" },
    { clWindow, u"clWindow" },
    { clWindowFrame, u"clWindowFrame" },
    { clWindowText, u"clWindowText" },
};

// Gives 0 to 15 for an ASCII hexadecimal digit of either case, and -1 for any other character,
// which makes Parse_Hex reject the whole text.
int Hex_Digit(QChar c)
{
    if (c >= u'0' && c <= u'9')
        return c.unicode() - u'0';
    if (c >= u'a' && c <= u'f')
        return c.unicode() - u'a' + 10;
    if (c >= u'A' && c <= u'F')
        return c.unicode() - u'A' + 10;
    return -1;
}

// Takes the digits without their prefix. The limit is on the value, not on the digit count, so
// extra leading zeros pass.
std::optional<uint32_t> Parse_Hex(QStringView digits)
{
    if (digits.isEmpty())
        return std::nullopt;
    uint64_t value = 0;
    for (const QChar c : digits) {
        const int digit = Hex_Digit(c);
        if (digit < 0)
            return std::nullopt;
        value = value * 16 + uint64_t(digit);
        // Tested after each digit, so the 64-bit sum cannot overflow however long the text is.
        if (value > 0xFFFFFFFFu)
            return std::nullopt;
    }
    return uint32_t(value);
}

// Accepts -2147483648 to 4294967295, so a 32-bit number is read in its signed or its unsigned
// form.
std::optional<uint32_t> Parse_Decimal(QStringView text)
{
    bool negative = false;
    if (!text.isEmpty() && (text[0] == u'-' || text[0] == u'+')) {
        negative = text[0] == u'-';
        text = text.mid(1);
    }
    // Catches a sign with no digits after it as well as empty text.
    if (text.isEmpty())
        return std::nullopt;
    int64_t value = 0;
    for (const QChar c : text) {
        if (c < u'0' || c > u'9')
            return std::nullopt;
        value = value * 10 + (c.unicode() - u'0');
        if (value > 0xFFFFFFFFll)
            return std::nullopt;
    }
    if (negative) {
        if (value > 0x80000000ll)
            return std::nullopt;
        value = -value;
    }
    // The conversion wraps modulo 2^32: -16777211 becomes 0xFF000005, which is clWindow.
    return uint32_t(value);
}

} // namespace

std::optional<uint32_t> Colour_Of_Name(QStringView name)
{
    for (const Named_Colour& colour : Named_Colours)
        if (name.compare(QStringView(colour.Name), Qt::CaseInsensitive) == 0)
            return colour.Number;
    return std::nullopt;
}

QString Colour_Name_Of(uint32_t number)
{
    for (const Named_Colour& colour : Named_Colours)
        if (colour.Number == number)
            return QString::fromUtf16(colour.Name);
    return {};
}

std::optional<Colour_Value> Colour_From_Text(const QString& text)
{
    const QStringView value = QStringView(text).trimmed();
    // A name gives the table's number, so "CLRED" is read as clRed and later written in the
    // table's spelling.
    if (const std::optional<uint32_t> named = Colour_Of_Name(value))
        return Colour_Value { *named, Colour_Text_Form::Name };
    std::optional<uint32_t> number;
    Colour_Text_Form form = Colour_Text_Form::Decimal;
    if (value.startsWith(u'$')) {
        number = Parse_Hex(value.mid(1));
        form = Colour_Text_Form::Hex;
    } else if (value.startsWith(u"0x", Qt::CaseInsensitive)) {
        // Both prefixes give the same form, so "0xff" is written back as "$000000FF".
        number = Parse_Hex(value.mid(2));
        form = Colour_Text_Form::Hex;
    } else {
        number = Parse_Decimal(value);
    }
    if (!number)
        return std::nullopt;
    return Colour_Value { *number, form };
}

QString Colour_To_Text(const Colour_Value& value)
{
    switch (value.Form) {
    case Colour_Text_Form::Decimal:
        // The signed cast makes numbers from 0x80000000 up negative: clWindow is written as
        // -16777211, which Parse_Decimal turns back into the same number.
        return QString::number(int32_t(value.Number));
    case Colour_Text_Form::Name: {
        const QString name = Colour_Name_Of(value.Number);
        if (!name.isEmpty())
            return name;
        // A number without a name leaves the switch for the hexadecimal form below: 0x123456 gives
        // "$00123456".
        break;
    }
    case Colour_Text_Form::Hex:
        break;
    }
    return u'$' + QStringLiteral("%1").arg(value.Number, 8, 16, QLatin1Char('0')).toUpper();
}

std::optional<uint32_t> ARGB_From_Text(QStringView text)
{
    const QStringView trimmed = text.trimmed();
    // The length is tested first, so front() is not called on an empty text. Nine characters means
    // all eight digits must be there, alpha included.
    if (trimmed.size() != 9 || trimmed.front() != u'#')
        return std::nullopt;
    return Parse_Hex(trimmed.mid(1));
}

QString ARGB_To_Text(uint32_t argb)
{
    return QStringLiteral("#%1").arg(argb, 8, 16, QLatin1Char('0')).toUpper();
}
