/*
 * Supplies the program's texts in the chosen language from a .lng file, with built-in English as
 * the fallback. Loading splits the file into keys and texts as raw bytes, settles the code page
 * and only then decodes the texts into two parallel lists, indexed by key. Open_Language and
 * Close_Language bracket a series of lookups, while the _Once methods load and release around a
 * single text. With English set, lookups bypass the file, and the menu methods can give English
 * while another language is set.
 */
#include "program/language.h"
#include "platform/code_page.h"
#include "platform/paths.h"
#include "platform/regular_file.h"
#include "program/ui_settings_access.h"
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <algorithm>

namespace
{

// Compared case-sensitively with the language setting; a match means the built-in texts.
const QString English_Name = QStringLiteral("English");
// Has to be upper case, because the parser converts keys to upper case before they are compared
// with it.
const QByteArray Code_Page_Key = QByteArrayLiteral("SINGLE_BYTE_CHARACTER");

bool Is_Blank(char c)
{
    // The cast matters: where char is signed, bytes from 128 up are negative and would count as
    // blank, so accented letters would be stripped from the ends of texts.
    return uint8_t(c) <= 32;
}

QByteArray Strip(const QByteArray& bytes)
{
    qsizetype begin = 0;
    qsizetype end = bytes.size();
    while (begin < end && Is_Blank(bytes[begin]))
        ++begin;
    while (end > begin && Is_Blank(bytes[end - 1]))
        --end;
    return bytes.mid(begin, end - begin);
}

// Changes only a to z and leaves bytes above 127 alone, so keys can be converted before the code
// page is known.
QByteArray Upper_Ascii(QByteArray bytes)
{
    for (char& c : bytes)
        if (c >= 'a' && c <= 'z')
            c = char(c - 'a' + 'A');
    return bytes;
}

// Lines end with CR LF, LF or CR.
QList<QByteArray> Split_Lines(const QByteArray& data)
{
    QList<QByteArray> lines;
    qsizetype start = 0;
    for (qsizetype i = 0; i < data.size(); ++i) {
        if (data[i] == '\n' || data[i] == '\r') {
            lines.append(data.mid(start, i - start));
            // CR LF counts as one line end; without this step an extra empty line would follow
            // each such line.
            if (data[i] == '\r' && i + 1 < data.size() && data[i + 1] == '\n')
                ++i;
            start = i + 1;
        }
    }
    // Keeps a last line that has no line end; a file that does end with one gets no extra empty
    // line.
    if (start < data.size())
        lines.append(data.mid(start));
    return lines;
}

struct Raw_Entry {
    QByteArray Key;
    QByteArray Text;
};

// Every line but the first: leading control characters and blanks dropped,
// empty lines and comments ("{") skipped; the key runs up to the first blank or
// TAB, the text is the rest, both stripped at their ends.
QList<Raw_Entry> Parse_Language_File(const QByteArray& data)
{
    QList<Raw_Entry> entries;
    const QList<QByteArray> lines = Split_Lines(data);
    for (qsizetype n = 1; n < lines.size(); ++n) {
        const QByteArray& line = lines[n];
        qsizetype first = 0;
        while (first < line.size() && Is_Blank(line[first]))
            ++first;
        if (first == line.size() || line[first] == '{')
            continue;
        // For "Key Some text" the scan stops at index 3, giving the key "KEY" and the text "Some
        // text" after stripping. A line with a key alone runs to its last character, which then
        // belongs to the key, and the text stays empty.
        qsizetype stop = first;
        while (stop < line.size() - 1 && line[stop] != ' ' && line[stop] != '\t')
            ++stop;
        Raw_Entry entry;
        entry.Key = Strip(Upper_Ascii(line.mid(first, stop - first + 1)));
        if (stop < line.size() - 1)
            entry.Text = Strip(line.mid(stop));
        entries.append(entry);
    }
    return entries;
}

// ViretoGAS's drawn and asked texts that follow "English menu" like the page tabs do, wherever they are looked up:
// the oscilloscope's axis texts, the calibration chart's captions and the messages about the map and files.
bool Follows_English_Menu(const QString& key)
{
    static const QStringList keys { QStringLiteral("Text_mls"), QStringLiteral("Text_RPM"), QStringLiteral("Text_Bar"),
        QStringLiteral("Text_Degree"), QStringLiteral("Text_Rich"), QStringLiteral("Text_Lean"),
        QStringLiteral("Image_CLB_Petrol_Gas_Factor"), QStringLiteral("Image_CLB_Petrol_Press"),
        QStringLiteral("Image_CLB_Petrol_Gas"), QStringLiteral("Image_CLB_Pair_Auto"),
        QStringLiteral("Image_CLB_Pair_GP"), QStringLiteral("Error_MAP_Ctrl"), QStringLiteral("Error_MAP_Ctrl_No_Pair"),
        QStringLiteral("Error_MAP_Ctrl_Transmit"), QStringLiteral("Error_MAP_Ctrl_No_Calc"),
        QStringLiteral("Error_OverWrite"), QStringLiteral("Error_File_not_found"), QStringLiteral("Error_Temperature"),
        QStringLiteral("Text_Save_In_File") };
    return keys.contains(key, Qt::CaseInsensitive);
}

} // namespace

Language_Layer::Language_Layer(Program_Variant variant, const QString& language_folder, Ui_Settings_Access& settings)
    : Program(variant)
    , Folder(language_folder)
    , Settings(settings)
    , English(variant)
{
}

// An empty result means there is no file for the language; the callers take that quietly and do
// not report an error.
QString Language_Layer::Language_File_Path(const QString& language) const
{
    // Only a plain file name names a file of the language folder; anything else
    // (a folder part, "..") is taken for a language without a file.
    if (!Is_Plain_File_Name(language))
        return QString();
    return Find_File_No_Case(Folder, language + QStringLiteral(".lng")).value_or(QString());
}

QStringList Language_Layer::List_Languages()
{
    QStringList names { English_Name };
    QDir dir(Folder);
    if (dir.exists()) {
        const QStringList files = dir.entryList(QDir::Files | QDir::Hidden, QDir::Name);
        for (const QString& file : files) {
            // English occupies the first slot, so the files share the remaining ones in name order
            // and those beyond are left out.
            if (names.size() >= Language_Name_Slots)
                break;
            if (!file.endsWith(QStringLiteral(".lng"), Qt::CaseInsensitive))
                continue;
            const qsizetype dot = file.indexOf(u'.');
            names.append(dot < 0 ? file : file.left(dot));
        }
    }
    // The settings get the list padded with empty names up to the full number of slots, while the
    // caller gets only the real names.
    QStringList name_slots = names;
    while (name_slots.size() < Language_Name_Slots)
        name_slots.append(QString());
    Settings.Set_Language_Names(name_slots);
    return names;
}

bool Read_Language_File(const QString& path, QByteArray& text, QString& error)
{
    if (!Read_Regular_File(path, text, error, Language_File_Size_Limit))
        return false;
    // UTF-16 stores each plain letter with a zero byte, so this stops such a file before the
    // bytewise parser sees it. The text is cleared so that a failed read hands nothing over.
    if (text.contains('\0')) {
        error = QStringLiteral(
            "%1 is not a language file (it holds NUL bytes: binary data or UTF-16 text) and was not read")
                    .arg(path);
        text.clear();
        return false;
    }
    return true;
}

// Reads the file again only to learn the reason, leaving the loaded texts alone. A language
// without a file gives an empty string just as a readable one does.
QString Language_Layer::Language_File_Error() const
{
    if (Settings.Language() == English_Name)
        return {};
    const QString path = Language_File_Path(Settings.Language());
    QByteArray text;
    QString error;
    if (path.isEmpty() || Read_Language_File(path, text, error))
        return {};
    return error;
}

void Language_Layer::Load_Language_File()
{
    // Everything is cleared before the early returns below, so a failed load leaves empty lists
    // and lookups fall back to English, not to the previous language's texts.
    Lang_Keys.clear();
    Lang_Texts.clear();
    First_Index.clear();
    Loaded = true;
    Decoded_Code_Page = 0;

    const QString path = Language_File_Path(Settings.Language());
    if (path.isEmpty())
        return;
    QByteArray text;
    QString error;
    if (!Read_Language_File(path, text, error))
        return; // an unreadable file counts as a missing one: English texts (the start says why)
    const QList<Raw_Entry> entries = Parse_Language_File(text);

    // The file's own code page when it names one we know, else the code page of
    // the language's font character set, else the program's.
    int code_page = 0;
    // Only the first entry with this key counts. If its value is not a number or not a known code
    // page, the result stays 0 and the character set is tried next.
    for (const Raw_Entry& entry : entries) {
        if (entry.Key == Code_Page_Key) {
            bool ok = false;
            const int number = entry.Text.toInt(&ok);
            if (ok && Code_Page_Is_Known(number))
                code_page = number;
            break;
        }
    }
    if (code_page == 0) {
        const int from_charset = Code_Page_Of_Charset(Settings.Language_Charset());
        if (Code_Page_Is_Known(from_charset))
            code_page = from_charset;
    }
    const Code_Page decoder(code_page != 0 ? code_page : Settings.Program_Code_Page());
    Decoded_Code_Page = decoder.Number();

    for (const Raw_Entry& entry : entries) {
        // Latin-1 maps each byte to one character, and Lookup converts its key the same way; only
        // the texts depend on the code page.
        const QString key = QString::fromLatin1(entry.Key);
        // The first occurrence of a key is the one used.
        if (!First_Index.contains(key))
            First_Index.insert(key, int(Lang_Keys.size()));
        // Repeated keys are appended too, which keeps both lists in step with the stored
        // positions: keys A, B, A give three entries, with A indexed at 0 and B at 1.
        Lang_Keys.append(key);
        Lang_Texts.append(decoder.Decode(entry.Text));
    }
}

void Language_Layer::Release_Language()
{
    Lang_Keys.clear();
    Lang_Texts.clear();
    First_Index.clear();
    Loaded = false;
    Decoded_Code_Page = 0;
}

void Language_Layer::Open_Language()
{
    if (Settings.Language() != English_Name)
        Load_Language_File();
}

void Language_Layer::Close_Language()
{
    if (Settings.Language() != English_Name)
        Release_Language();
}

QString Language_Layer::Lookup(const QString& key) const
{
    if (Settings.Language() == English_Name)
        return English.Get_English_Text(key);
    if (Program == Program_Variant::ViretoGAS && Settings.English_Menu() && Follows_English_Menu(key))
        return English.Get_English_Text(key);
    // The same conversion as in the parser, so a key is found however its ASCII letters are cased.
    const QString upper = QString::fromLatin1(Upper_Ascii(key.toLatin1()));
    const auto found = First_Index.constFind(upper);
    // A key that is present with a blank text counts as found and the blank is returned; only an
    // absent key falls through to English.
    if (found != First_Index.constEnd())
        return Lang_Texts[found.value()];
    return English.Get_English_Text(key);
}

QString Language_Layer::Get_Lang_Text(const QString& key) const
{
    QString text = Lookup(key);
    if (Program == Program_Variant::Sorvik && text.isEmpty()) {
        // Sorvik shows English for a blank text, and the key when nobody knows it.
        text = English.Get_English_Text(key);
        if (text.isEmpty())
            text = key;
    }
    return text;
}

QString Language_Layer::Get_Lang_Text_Once(const QString& key)
{
    // English comes from the program's own texts: no file is looked for.
    if (Settings.Language() != English_Name)
        Load_Language_File();
    const QString text = Get_Lang_Text(key);
    // The release is unconditional: texts loaded earlier by Open_Language are gone as well, and
    // later lookups give English until a file is loaded again.
    Release_Language();
    return text;
}

QString Language_Layer::Get_Menu_Text(const QString& key) const
{
    if (Settings.English_Menu())
        return English.Get_English_Text(key);
    return Get_Lang_Text(key);
}

QString Language_Layer::Get_Menu_Text_Once(const QString& key)
{
    if (Settings.English_Menu())
        return English.Get_English_Text(key);
    return Get_Lang_Text_Once(key);
}

// No value means that the English menu is off, which a caller can tell apart from an English text
// that is itself empty.
std::optional<QString> Language_Layer::English_Menu_Caption(const QString& key)
{
    if (!Settings.English_Menu())
        return std::nullopt;
    return English.Get_English_Text(key);
}

void Language_Layer::Read_Language_Code_Page()
{
    // This default stays for English, for a missing or unreadable file, and for a file whose code
    // page entry is absent or not a number.
    Code_Page_Number = 1250;
    if (Settings.Language() == English_Name)
        return;
    const QString path = Language_File_Path(Settings.Language());
    if (path.isEmpty())
        return;
    QByteArray text;
    QString error;
    if (!Read_Language_File(path, text, error))
        return;
    for (const Raw_Entry& entry : Parse_Language_File(text)) {
        if (entry.Key == Code_Page_Key) {
            bool ok = false;
            const int number = entry.Text.toInt(&ok);
            // Unlike the load, this accepts a number without asking whether the code page is
            // known. The mask keeps the low 16 bits: 1251 stays 1251, and 66787 (65536 + 1251)
            // also becomes 1251.
            if (ok)
                Code_Page_Number = number & 0xFFFF;
            return;
        }
    }
}
