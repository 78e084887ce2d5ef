/*
 * Chooses a Windows code page from a setting, a locale or a font's charset number, and converts
 * text to and from it. Numbers from these sources are checked by Code_Page_Is_Known, which asks Qt
 * for a converter and remembers the answer. A setting that names no usable page gives way to the
 * locale, and a number without a converter gives way to 1252 in the constructor. Decode and Encode
 * then work with the page chosen.
 */
#include "platform/code_page.h"

#include <QStringDecoder>
#include <QStringEncoder>
#include <mutex>
#include <unordered_map>

QByteArray Code_Page_Name(int code_page)
{
    return "windows-" + QByteArray::number(code_page);
}

bool Code_Page_Is_Known(int code_page)
{
    // This also makes the 0 that Code_Page_Of_Charset returns for "no page" count as unknown.
    if (code_page <= 0)
        return false;
    // Which code pages the platform converts does not change while the program runs; asking it is slow.
    static std::mutex lock;
    static std::unordered_map<int, bool> known;
    // The lock is held through the probe as well, so two threads asking for the same new page do
    // not both run it.
    const std::lock_guard<std::mutex> guard(lock);
    if (const auto found = known.find(code_page); found != known.end())
        return found->second;
    const QByteArray name = Code_Page_Name(code_page);
    // Both directions must be available, since a page is used for reading and for writing. A
    // negative answer is remembered too.
    const bool converts = QStringDecoder(name.constData()).isValid() && QStringEncoder(name.constData()).isValid();
    known.emplace(code_page, converts);
    return converts;
}

int Code_Page_Of_Locale(const QLocale& locale)
{
    switch (locale.language()) {
    case QLocale::Polish:
    case QLocale::Czech:
    case QLocale::Slovak:
    case QLocale::Hungarian:
    case QLocale::Slovenian:
    case QLocale::Croatian:
    case QLocale::Romanian:
    case QLocale::Albanian:
    case QLocale::Bosnian:
        // These languages count as Latin unless the locale names Cyrillic script, so Bosnian in
        // Cyrillic gets 1251.
        return locale.script() == QLocale::CyrillicScript ? 1251 : 1250;
    case QLocale::Serbian:
        // The default is the other way round here: Serbian gets 1251 unless Latin script is named.
        return locale.script() == QLocale::LatinScript ? 1250 : 1251;
    case QLocale::Russian:
    case QLocale::Ukrainian:
    case QLocale::Belarusian:
    case QLocale::Bulgarian:
    case QLocale::Macedonian:
    case QLocale::Kazakh:
    case QLocale::Kyrgyz:
    case QLocale::Tatar:
    case QLocale::Mongolian:
    case QLocale::Tajik:
        return 1251;
    case QLocale::Uzbek:
    case QLocale::Azerbaijani:
        return locale.script() == QLocale::CyrillicScript ? 1251 : 1254;
    case QLocale::Greek:
        return 1253;
    case QLocale::Turkish:
        return 1254;
    case QLocale::Hebrew:
    case QLocale::Yiddish:
        return 1255;
    case QLocale::Arabic:
    case QLocale::Persian:
    case QLocale::Urdu:
        return 1256;
    case QLocale::Lithuanian:
    case QLocale::Latvian:
    case QLocale::Estonian:
        return 1257;
    case QLocale::Vietnamese:
        return 1258;
    case QLocale::Thai:
        return 874;
    case QLocale::Japanese:
        return 932;
    case QLocale::Korean:
        return 949;
    case QLocale::Chinese:
        // The script decides first, and the territory counts only when no script is given.
        // Simplified script in Hong Kong therefore gets 936, while Hong Kong without a script gets
        // 950.
        return locale.script() == QLocale::TraditionalChineseScript
                || (locale.script() == QLocale::AnyScript
                    && (locale.territory() == QLocale::Taiwan || locale.territory() == QLocale::HongKong
                        || locale.territory() == QLocale::Macao))
            ? 950
            : 936;
    default:
        return 1252;
    }
}

int Code_Page_Of_Charset(int charset)
{
    switch (charset) {
    case 0: // ANSI_CHARSET
        return 1252;
    case 128: // SHIFTJIS_CHARSET
        return 932;
    case 129: // HANGEUL_CHARSET
        return 949;
    case 130: // JOHAB_CHARSET
        return 1361;
    case 134: // GB2312_CHARSET
        return 936;
    case 136: // CHINESEBIG5_CHARSET
        return 950;
    case 161: // GREEK_CHARSET
        return 1253;
    case 162: // TURKISH_CHARSET
        return 1254;
    case 163: // VIETNAMESE_CHARSET
        return 1258;
    case 177: // HEBREW_CHARSET
        return 1255;
    case 178: // ARABIC_CHARSET
        return 1256;
    case 186: // BALTIC_CHARSET
        return 1257;
    case 204: // RUSSIAN_CHARSET
        return 1251;
    case 222: // THAI_CHARSET
        return 874;
    case 238: // EASTEUROPE_CHARSET
        return 1250;
    default: // DEFAULT_CHARSET, SYMBOL_CHARSET, MAC_CHARSET, OEM_CHARSET and unknown numbers
        // 0 is no code page but the sign that the charset does not settle one; For_Charset then
        // keeps its own page.
        return 0;
    }
}

// Accepts a bare number or one with a single prefix, whatever the case and outer spaces: "1251", "
// CP1251 " and "Windows-1251" all give 1251. After "windows-cp1251" loses its first prefix, the
// letters left over make it fail.
std::optional<int> Code_Page_From_Text(const QString& text)
{
    QString digits = text.trimmed().toLower();
    for (const QLatin1StringView prefix : { QLatin1StringView("windows-"), QLatin1StringView("cp") }) {
        if (digits.startsWith(prefix)) {
            digits.remove(0, prefix.size());
            break;
        }
    }
    // Five digits at most keep the number within an int, so toInt cannot overflow.
    if (digits.isEmpty() || digits.size() > 5)
        return std::nullopt;
    for (const QChar c : digits)
        if (c < u'0' || c > u'9')
            return std::nullopt;
    const int number = digits.toInt();
    if (!Code_Page_Is_Known(number))
        return std::nullopt;
    return number;
}

Code_Page::Code_Page(int code_page)
    : Number_(Code_Page_Is_Known(code_page) ? code_page : 1252)
{
}

Code_Page Code_Page::From_Setting(const QString& setting, const QLocale& locale)
{
    // An empty setting yields no number and so leaves the choice to the locale.
    if (const std::optional<int> number = Code_Page_From_Text(setting))
        return Code_Page(*number);
    return Code_Page(Code_Page_Of_Locale(locale));
}

Code_Page Code_Page::For_Charset(int charset) const
{
    const int number = Code_Page_Of_Charset(charset);
    return Code_Page(Code_Page_Is_Known(number) ? number : Number_);
}

QString Code_Page::Decode(QByteArrayView bytes) const
{
    // A new decoder for each call carries nothing over, so a multi-byte character must not be
    // split between two calls.
    QStringDecoder decoder(Name().constData());
    return decoder.decode(bytes);
}

QByteArray Code_Page::Encode(QStringView text) const
{
    const QByteArray name = Name();
    QStringEncoder encoder(name.constData());
    // Qt converts only when the result is turned into a QByteArray, so the type must be spelled
    // out: with auto, hasError would be asked before any conversion had run.
    QByteArray bytes = encoder.encode(text);
    if (!encoder.hasError())
        return bytes;
    // The converter marks what it cannot map with a control character; Windows
    // writes "?", which survives trimming in the key/value files.  Rare, so
    // encode again character by character.
    bytes.clear();
    for (qsizetype i = 0; i < text.size();) {
        // A surrogate pair is passed on whole, so a character outside the page becomes one "?" and
        // not two.
        const qsizetype length = (text[i].isHighSurrogate() && i + 1 < text.size()) ? 2 : 1;
        // Each piece gets its own encoder so that the error of one character does not mark those
        // after it: "aЖb" in 1252 becomes "a?b".
        QStringEncoder one(name.constData());
        const QByteArray piece = one.encode(text.mid(i, length));
        bytes += one.hasError() ? QByteArray("?") : piece;
        i += length;
    }
    return bytes;
}
