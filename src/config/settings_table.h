#pragma once
#include "config/key_file.h"

#include <QByteArray>
#include <QList>
#include <cstdint>
#include <functional>
#include <span>
#include <utility>

// A settings table: one row per key of the settings file, binding the key to the member of its owner that holds
// it, with the default, the rule it is read by, its comment and whether the owner's writer writes it.  The shared
// settings object (Settings_Class) owns the keys all programs share; a program's own keys are a second table of
// the same type over the program's own struct.  Reading and writing both kinds go through the functions below.

// How a number is read.  Clamp: into Min..Max.  Reset_Outside: to the default when outside Min..Max, checked once
// the whole file is read.  At_Least_One: a value below 1 gives the default.  Font_Style and Font_Color read the
// text forms of a font's style set and a colour.
enum class Setting_Read { Plain, Clamp, Reset_Outside, At_Least_One, Font_Style, Font_Color };
// Whether the owner's writer writes the row: not at all (another module writes it, or nobody), always, only when
// its text is not empty, or after the keys the modules write.
enum class Setting_Write { None, Written, Unless_Empty, After_Module_Keys };
// How a program reads a text value: as found, or with its blanks trimmed and an empty value counted as missing.
enum class Setting_Text_Rule { As_Found, Trimmed_Not_Empty };

template <class Owner> struct Setting_Row {
    const char* Key;
    // One of these binds the member.
    QByteArray Owner::*Text = nullptr;
    bool Owner::*Flag = nullptr;
    int Owner::*Number = nullptr;
    uint32_t Owner::*Colour = nullptr;
    // False: the value the owner was created with (or one set elsewhere) stays when the defaults are set.
    bool Has_Default = true;
    int Default = 0;
    const char* Default_Text = "";
    Setting_Read Read = Setting_Read::Plain;
    int Min = 0;
    int Max = 0;
    Setting_Write Write = Setting_Write::None;
    // The comment's language key; nullptr: the key + "_Rem"; "": no comment.
    const char* Comment = nullptr;
    // The key follows the language: the language's name + Key.
    bool Per_Language = false;
    // Read only by an edition of another name.
    bool Edition_Only = false;
    // Held in milliseconds, stored in seconds.
    bool Seconds = false;
};

template <class Owner> using Settings_Table = std::span<const Setting_Row<Owner>>;

// The comment text of a comment key, for the file being written.
using Setting_Comment = std::function<QByteArray(const QByteArray& comment_key)>;

// --- Building rows ---

template <class O>
constexpr Setting_Row<O> Text_Setting(
    const char* key, QByteArray O::*field, const char* value, Setting_Write write = Setting_Write::None)
{
    Setting_Row<O> row { key };
    row.Text = field;
    row.Default_Text = value;
    row.Write = write;
    return row;
}

template <class O>
constexpr Setting_Row<O> Flag_Setting(
    const char* key, bool O::*field, bool value, Setting_Write write = Setting_Write::None)
{
    Setting_Row<O> row { key };
    row.Flag = field;
    row.Default = value;
    row.Write = write;
    return row;
}

template <class O>
constexpr Setting_Row<O> Number_Setting(
    const char* key, int O::*field, int value, Setting_Write write = Setting_Write::None)
{
    Setting_Row<O> row { key };
    row.Number = field;
    row.Default = value;
    row.Write = write;
    return row;
}

template <class O> constexpr Setting_Row<O> Colour_Setting(const char* key, uint32_t O::*field, int value)
{
    Setting_Row<O> row { key };
    row.Colour = field;
    row.Default = value;
    row.Read = Setting_Read::Font_Color;
    return row;
}

template <class O> constexpr Setting_Row<O> No_Default(Setting_Row<O> row)
{
    row.Has_Default = false;
    return row;
}

template <class O> constexpr Setting_Row<O> Read_As(Setting_Row<O> row, Setting_Read rule, int min = 0, int max = 0)
{
    row.Read = rule;
    row.Min = min;
    row.Max = max;
    return row;
}

template <class O> constexpr Setting_Row<O> Commented(Setting_Row<O> row, const char* comment_key)
{
    row.Comment = comment_key;
    return row;
}

template <class O> constexpr Setting_Row<O> Per_Language(Setting_Row<O> row)
{
    row.Per_Language = true;
    return row;
}

template <class O> constexpr Setting_Row<O> Edition_Only(Setting_Row<O> row)
{
    row.Edition_Only = true;
    row.Has_Default = false;
    return row;
}

template <class O> constexpr Setting_Row<O> In_Seconds(Setting_Row<O> row)
{
    row.Seconds = true;
    return row;
}

// --- The value kinds, read and written the same way for every table ---

struct Setting_Number_Rule {
    Setting_Read Read = Setting_Read::Plain;
    int Min = 0;
    int Max = 0;
    int Default = 0;
    bool Seconds = false;
};

// Each reads the key when the file holds a readable value and returns whether the field was set.
bool Setting_Read_Text(Key_File& file, const QByteArray& key, QByteArray& field, Setting_Text_Rule rule);
bool Setting_Read_Flag(Key_File& file, const QByteArray& key, bool& field);
bool Setting_Read_Number(Key_File& file, const QByteArray& key, int& field, const Setting_Number_Rule& rule);
bool Setting_Read_Colour(Key_File& file, const QByteArray& key, uint32_t& field);
QByteArray Setting_Flag_Text(bool flag);

// The key of a row: the per-language keys start with the language's name, blanks and "=" made "_" (a key ends at
// its first blank).
QByteArray Setting_Key(const char* key, bool per_language, const QByteArray& language);
// The comment key of a row written under `key`.
QByteArray Setting_Comment_Key(const char* comment, const QByteArray& key);

template <class O> Setting_Number_Rule Number_Rule_Of(const Setting_Row<O>& row)
{
    return { row.Read, row.Min, row.Max, row.Default, row.Seconds };
}

template <class O> QByteArray Setting_Row_Key(const Setting_Row<O>& row, const QByteArray& language = {})
{
    return Setting_Key(row.Key, row.Per_Language, language);
}

template <class O> void Setting_Set_Default(O& owner, const Setting_Row<O>& row)
{
    if (!row.Has_Default)
        return;
    if (row.Text)
        owner.*row.Text = row.Default_Text;
    else if (row.Flag)
        owner.*row.Flag = row.Default != 0;
    else if (row.Number)
        owner.*row.Number = row.Default;
    else if (row.Colour)
        owner.*row.Colour = uint32_t(row.Default);
}

template <class O>
bool Setting_Read_Row(
    Key_File& file, O& owner, const Setting_Row<O>& row, const QByteArray& key, Setting_Text_Rule text_rule)
{
    if (row.Text)
        return Setting_Read_Text(file, key, owner.*row.Text, text_rule);
    if (row.Flag)
        return Setting_Read_Flag(file, key, owner.*row.Flag);
    if (row.Colour)
        return Setting_Read_Colour(file, key, owner.*row.Colour);
    return Setting_Read_Number(file, key, owner.*row.Number, Number_Rule_Of(row));
}

// A value read with the Reset_Outside rule goes back to its default when it is outside its range.
template <class O> void Setting_Check_Range(O& owner, const Setting_Row<O>& row)
{
    if (row.Read != Setting_Read::Reset_Outside || !row.Number)
        return;
    int& value = owner.*row.Number;
    if (value < row.Min || value > row.Max)
        value = row.Default;
}

template <class O> QByteArray Setting_Value(const O& owner, const Setting_Row<O>& row)
{
    if (row.Text)
        return owner.*row.Text;
    if (row.Flag)
        return Setting_Flag_Text(owner.*row.Flag);
    if (row.Colour)
        return QByteArray::number(owner.*row.Colour);
    return QByteArray::number(row.Seconds ? owner.*row.Number / 1000 : owner.*row.Number);
}

template <class O> const Setting_Row<O>* Setting_Find(Settings_Table<O> table, const QByteArray& key)
{
    for (const Setting_Row<O>& row : table)
        if (key == row.Key)
            return &row;
    return nullptr;
}

// --- A whole table ---

// The keys of a table's rows, as the rows name them.
template <class O> QList<QByteArray> Settings_Table_Keys(Settings_Table<O> table)
{
    QList<QByteArray> keys;
    for (const Setting_Row<O>& row : table)
        keys << QByteArray(row.Key);
    return keys;
}

template <class O> void Settings_Table_Defaults(O& owner, Settings_Table<O> table)
{
    for (const Setting_Row<O>& row : table)
        Setting_Set_Default(owner, row);
}

// Reads every row the file holds (the per-language rows under `language`, the edition rows only for an edition of
// another name); a missing or unreadable value keeps the member.
template <class O>
void Settings_Table_Read(Key_File& file, O& owner, Settings_Table<O> table, Setting_Text_Rule text_rule,
    bool edition = false, const QByteArray& language = {})
{
    for (const Setting_Row<O>& row : table)
        if (!row.Edition_Only || edition)
            Setting_Read_Row(file, owner, row, Setting_Row_Key(row, language), text_rule);
    for (const Setting_Row<O>& row : table)
        Setting_Check_Range(owner, row);
}

// Writes one row with its comment.
template <class O>
void Setting_Write_Row(Key_File& file, const O& owner, const Setting_Row<O>& row, const Setting_Comment& comment,
    const QByteArray& language = {})
{
    const QByteArray key = Setting_Row_Key(row, language);
    file.Key_File_Write(
        key, Setting_Value(owner, row), comment ? comment(Setting_Comment_Key(row.Comment, key)) : QByteArray());
}
