/*
 * Joins, splits and searches paths in which either slash may part the pieces, whatever the
 * platform. All of it is plain text work except Find_File_No_Case, which reads the folder and
 * turns away names that Is_Plain_File_Name refuses.
 */
#include "platform/paths.h"

#include <QDir>
#include <QRegularExpression>

namespace
{
bool Is_Separator(QChar c)
{
    return c == u'/' || c == u'\\';
}
} // namespace

QString Path_Join(const QString& folder, const QString& name)
{
    if (folder.isEmpty())
        return name;
    if (name.isEmpty())
        return folder;
    QString joined = folder;
    // The size test keeps a root from being emptied: "/" and "etc" give "/etc".
    while (joined.size() > 1 && Is_Separator(joined.back()))
        joined.chop(1);
    if (!Is_Separator(joined.back()))
        joined += u'/';
    // Leading separators of the name go too, so "a/" and "/b" give "a/b" and an absolute name
    // still lands below the folder.
    qsizetype start = 0;
    while (start < name.size() && Is_Separator(name[start]))
        ++start;
    return joined + name.mid(start);
}

QStringList Path_Split(const QString& path)
{
    static const QRegularExpression separators(QStringLiteral("[/\\\\]"));
    return path.split(separators, Qt::SkipEmptyParts);
}

QString Path_With_Slashes(const QString& path)
{
    QString result = path;
    result.replace(u'\\', u'/');
    return result;
}

QString Path_File_Name(const QString& path)
{
    qsizetype i = path.size();
    // Stops just behind the last separator, or at 0 when there is none, which returns the whole
    // path.
    while (i > 0 && !Is_Separator(path[i - 1]))
        --i;
    return path.mid(i);
}

bool Is_Plain_File_Name(const QString& name)
{
    if (name.isEmpty() || name == u"." || name == u"..")
        return false;
    for (const QChar c : name)
        if (Is_Separator(c) || c.isNull())
            return false;
    return true;
}

std::optional<QString> Find_File_No_Case(const QString& folder, const QString& name)
{
    if (!Is_Plain_File_Name(name))
        return std::nullopt;
    const QDir dir(folder.isEmpty() ? QStringLiteral(".") : folder);
    if (dir.exists(name))
        return Path_Join(folder, name);
    // Sorted by name, so that the pick between "A.cfg" and "a.cfg" for "A.CFG" does not hang on
    // the order the file system lists them in.
    QStringList entries
        = dir.entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
    for (const QString& entry : entries)
        if (entry.compare(name, Qt::CaseInsensitive) == 0)
            return Path_Join(folder, entry);
    return std::nullopt;
}
