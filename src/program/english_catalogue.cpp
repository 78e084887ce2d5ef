#include "program/english_catalogue.h"
#include "program/english_texts.h"

namespace
{

QString From_Utf8(const char* text)
{
    return QString::fromUtf8(text);
}

bool Left_Out(const English_Entry& entry, Program_Variant variant)
{
    if (variant == Program_Variant::Sorvik)
        return entry.Flags & Not_In_Sorvik;
    if (variant == Program_Variant::Zendar)
        return entry.Flags & Not_In_Zendar;
    return false;
}

// The first entry of a key answers within one table.
void Add_First(QHash<QString, QString>& texts, std::span<const English_Entry> table, Program_Variant variant)
{
    for (const English_Entry& entry : table) {
        if (Left_Out(entry, variant))
            continue;
        const QString key = From_Utf8(entry.Key);
        if (!texts.contains(key))
            texts.insert(key, From_Utf8(entry.Text));
    }
}

// A window table of the chain: it is asked only after the main tables, and
// within the chain a later table would overwrite an earlier one.
void Add_Chain(
    QHash<QString, QString>& texts, const QHash<QString, QString>& main, std::span<const English_Entry> table)
{
    for (const English_Entry& entry : table) {
        const QString key = From_Utf8(entry.Key);
        if (!main.contains(key))
            texts.insert(key, From_Utf8(entry.Text));
    }
}

void Replace(QHash<QString, QString>& texts, std::span<const English_Entry> table)
{
    for (const English_Entry& entry : table)
        texts.insert(From_Utf8(entry.Key), From_Utf8(entry.Text));
}

// An alias answers with the text of its key, unless it has a text of its own.
void Add_Aliases(QHash<QString, QString>& texts)
{
    for (const English_Alias& alias : English_Alias_Table()) {
        const QString key = From_Utf8(alias.Key);
        const QString name = From_Utf8(alias.Alias);
        if (texts.contains(key) && !texts.contains(name))
            texts.insert(name, texts.value(key));
    }
}

} // namespace

English_Catalogue::English_Catalogue(Program_Variant variant)
    : Program(variant)
{
    QHash<QString, QString> main;
    Add_First(main, English_Main_Table(), variant);
    if (variant == Program_Variant::Sorvik) {
        // Sorvik holds the hint texts in its main table.
        Add_First(main, English_Hint_Table(), variant);
        Replace(main, Sorvik_Changed_Texts());
        Add_First(main, Sorvik_Own_Texts(), variant);
    } else if (variant == Program_Variant::Zendar) {
        Add_First(main, English_Hint_Table(), variant);
        Replace(main, Zendar_Changed_Texts());
        Add_First(main, Zendar_Own_Texts(), variant);
    }
    Add_First(main, English_Extra_Table(), variant);
    Add_Aliases(main);

    Texts = main;
    for (const English_Table table : English_Window_Chain(variant))
        Add_Chain(Texts, main, table());
    // An alias of a key answered by a window table answers the same.
    Add_Aliases(Texts);
    if (variant == Program_Variant::Sorvik) {
        // The loader's table first, the client database's only for what it leaves; the 3D loader has no automatic
        // version check caption.
        for (const English_Entry& entry : Loader_English_Table())
            if (qstrcmp(entry.Key, "Label_Loader_Check_Version") != 0)
                Late_Texts_Upper.insert(QString::fromUtf8(entry.Key).toUpper(), QString::fromUtf8(entry.Text));
        for (const English_Entry& entry : Sorvik_Client_Database_Texts()) {
            const QString key = QString::fromUtf8(entry.Key).toUpper();
            if (!Late_Texts_Upper.contains(key))
                Late_Texts_Upper.insert(key, QString::fromUtf8(entry.Text));
        }
    }
}

QString English_Catalogue::Get_English_Text(const QString& key) const
{
    if (Program == Program_Variant::Sorvik)
        Current_Key_Upper = key.toUpper();
    const auto found = Texts.constFind(key);
    if (found != Texts.constEnd())
        return found.value();
    if (!Late_Texts_Upper.isEmpty())
        return Late_Texts_Upper.value(key.toUpper());
    return QString();
}

bool English_Catalogue::Contains(const QString& key) const
{
    return Texts.contains(key);
}

bool English_Catalogue::Is_Current_English_Key(const QString& key) const
{
    return key.toUpper() == Current_Key_Upper;
}
