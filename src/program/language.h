#pragma once
#include "config/program_variant.h"
#include "program/english_catalogue.h"
#include <QByteArray>
#include <QHash>
#include <QString>
#include <QStringList>
#include <optional>

class Ui_Settings_Access;

// The language layer: language files in the "Language" folder (a key and a
// text per line, single-byte text in the language's code page), the list of
// languages, and the lookups that fall back to the built-in English texts.
//
// A routine that shows texts brackets its lookups with Load_Language_File ...
// Release_Language; the "_Once" lookups open their own bracket.  Nothing is
// cached between brackets, so a change of language or file shows at the next one.
// Language files are a few hundred kilobytes; a larger one is not read (its texts stay English), since every
// message and window reads the selected file again.
inline constexpr qint64 Language_File_Size_Limit = 2 * 1024 * 1024;

// Reads a language file whole: false, with the reason naming the file, for one that is not a plain file, is too
// large or is binary (a NUL byte, which no language file's text holds).
bool Read_Language_File(const QString& path, QByteArray& text, QString& error);

class Language_Layer
{
public:
    static constexpr int Language_Name_Slots = 20;

    Language_Layer(Program_Variant variant, const QString& language_folder, Ui_Settings_Access& settings);

    Program_Variant Variant() const { return Program; }
    const QString& Language_Folder() const { return Folder; }
    const English_Catalogue& Catalogue() const { return English; }

    // "English" in slot 1, then the names of the language files (the text
    // before the first "."), at most 20 slots; handed to the settings too.
    QStringList List_Languages();

    void Load_Language_File();
    void Release_Language();
    // The same bracket, but free of cost while the language is "English".
    void Open_Language();
    void Close_Language();
    bool Language_Loaded() const { return Loaded; }

    QString Get_Lang_Text(const QString& key) const;
    QString Get_Lang_Text_Once(const QString& key);
    QString Get_Menu_Text(const QString& key) const;
    QString Get_Menu_Text_Once(const QString& key);
    QString Get_English_Text(const QString& key) const { return English.Get_English_Text(key); }
    // The caption of a window under the English-menu rule: the English text of
    // the key while "English menu" is on, nothing otherwise.
    std::optional<QString> English_Menu_Caption(const QString& key);

    // Sorvik: the code page named by the language file ("Single_Byte_Character",
    // 1250 when absent or not a number); 0 until first read in a run.
    void Read_Language_Code_Page();
    int Language_Code_Page() const { return Code_Page_Number; }

    // The code page the loaded file was decoded with (0 while nothing is loaded).
    int Loaded_Code_Page() const { return Decoded_Code_Page; }

    // The file of a language, or "" when the name cannot be a language file
    // (not a plain file name) or no such file exists.
    QString Language_File_Path(const QString& language) const;
    // Why the chosen language's file cannot be read ("" when it can, or the language has none).
    QString Language_File_Error() const;

private:
    QString Lookup(const QString& key) const;

    Program_Variant Program;
    QString Folder;
    Ui_Settings_Access& Settings;
    English_Catalogue English;

    QStringList Lang_Keys;
    QStringList Lang_Texts;
    QHash<QString, int> First_Index;
    bool Loaded = false;
    int Decoded_Code_Page = 0;
    int Code_Page_Number = 0;
};
