#pragma once
#include "config/program_variant.h"
#include <QHash>
#include <QString>

// The built-in English texts of one program: the main table answers first, then
// the window tables behind it.  A key that nobody knows gives an empty text.
class English_Catalogue
{
public:
    explicit English_Catalogue(Program_Variant variant);

    // The English text of the key (exact, case-sensitive match), or "" when no
    // table knows it.
    QString Get_English_Text(const QString& key) const;

    // True when some table of this program holds the key.
    bool Contains(const QString& key) const;

    // In Sorvik the lookup remembers the upper-cased key it was last asked for;
    // the tables of the loader and client-database windows match through it.
    bool Is_Current_English_Key(const QString& key) const;

    Program_Variant Variant() const { return Program; }

private:
    Program_Variant Program;
    QHash<QString, QString> Texts;
    // Sorvik: tables asked only while the answer is still empty, ignoring case.
    QHash<QString, QString> Late_Texts_Upper;
    mutable QString Current_Key_Upper;
};
