#pragma once
#include <QByteArray>
#include <QByteArrayView>
#include <QLocale>
#include <QString>
#include <QStringView>
#include <optional>

// 8-bit text of the program: files and the wire carry bytes in a Windows code
// page; the user interface works in QString.  The conversion goes through
// Qt's converters (ICU) under the Windows code-page names, never through
// tables of our own.

// "windows-" + number, the name the converters know a Windows code page by.
QByteArray Code_Page_Name(int code_page);

// True when the converters here can decode and encode the code page.
bool Code_Page_Is_Known(int code_page);

// The Windows ANSI code page that goes with a locale's language (and script),
// 1252 for languages written in Western Latin and for any we do not know.
int Code_Page_Of_Locale(const QLocale& locale);

// The Windows code page of a font character set number (ANSI_CHARSET 0 gives
// 1252, RUSSIAN_CHARSET 204 gives 1251 ...).  0 for the character sets that
// name no code page of their own (DEFAULT 1, SYMBOL 2, MAC 77, OEM 255) and
// for unknown numbers: the caller then uses the program's code page.
int Code_Page_Of_Charset(int charset);

// A code-page setting as written by a user: "1251", "cp1251", "windows-1251"
// (any letter case, blanks around ignored).  Empty when the text names no code
// page that the converters know.
std::optional<int> Code_Page_From_Text(const QString& text);

// The program's code page: an 8-bit text converter for one Windows code page.
class Code_Page
{
public:
    // 1252 when the number is not a code page the converters know.
    explicit Code_Page(int code_page = 1252);

    // From the setting's text, else derived from the locale.
    static Code_Page From_Setting(const QString& setting, const QLocale& locale = QLocale::system());

    // The code page of a font character set, this one for the character sets
    // without a code page of their own (DEFAULT_CHARSET ...) or unknown here.
    Code_Page For_Charset(int charset) const;

    int Number() const { return Number_; }
    QByteArray Name() const { return Code_Page_Name(Number_); }

    // Bytes undefined in the code page become U+FFFD.
    QString Decode(QByteArrayView bytes) const;
    // Characters the code page cannot hold become "?", as on Windows.
    QByteArray Encode(QStringView text) const;

private:
    int Number_;
};
