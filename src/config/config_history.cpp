/*
 * Keeps dated copies of car files below a history folder and leads a chosen copy back to the car
 * file it belongs to. CFG_History_Copy_Path turns a file name and a time into a path. The three
 * writers settle on a name from it and then share Write_Copy, which refuses links leading outside,
 * creates the month folder and saves. Around a save the order matters:
 * CFG_History_Read_Before_Save has to run while the old file is still on disk, and
 * CFG_History_Keep takes its result once the save is done. Failures come back as text in Error.
 */
#include "config/config_history.h"
#include "config/key_file.h"
#include "platform/paths.h"
#include "platform/regular_file.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

namespace
{

// Both separators count on any platform, so a folder typed with backslashes is split the same way
// on Linux.
bool Is_Separator(QChar c)
{
    return c == u'/' || c == u'\\';
}

// Only the shape is tested: "2024.13" passes, "2024.3" does not.
bool Is_Month_Folder(const QString& name)
{
    static const QRegularExpression month(QStringLiteral("^[0-9]{4}\\.[0-9]{2}$"));
    return month.match(name).hasMatch();
}

// Splits off the last `levels` levels of a folder (trailing separators are
// ignored); the prefix keeps its own text ("/" for the root, "." when the folder
// is relative and nothing is left). False when the folder has fewer levels.
bool Split_Last_Levels(const QString& folder, int levels, QString& prefix, QStringList& last)
{
    last.clear();
    qsizetype end = folder.size();
    // With three levels, "/cars/History/AB/2024.03/" yields 2024.03, AB and History from the
    // right; prepending leaves History at last[0], and end stops at 6, just after "/cars/".
    for (int i = 0; i < levels; ++i) {
        while (end > 0 && Is_Separator(folder[end - 1]))
            --end;
        qsizetype start = end;
        while (start > 0 && !Is_Separator(folder[start - 1]))
            --start;
        // Nothing is left to take, so the folder is too short. prefix is untouched here and last
        // may be partly filled; use neither after false.
        if (start == end)
            return false;
        last.prepend(folder.mid(start, end - start));
        end = start;
    }
    // Has to be read before the trimming below: "/History/AB/2024.03" leaves only "/", which is
    // trimmed to nothing, and this flag then tells the root from a relative folder.
    const bool rooted = end > 0;
    while (end > 0 && Is_Separator(folder[end - 1]))
        --end;
    if (end > 0)
        prefix = folder.left(end);
    else
        prefix = rooted ? folder.left(1) : QStringLiteral(".");
    return true;
}

// True when the deepest existing level of `path` lies inside `base`, links followed.
bool Existing_Part_Inside(const QString& path, const QString& base)
{
    const QString real_base = QFileInfo(base).canonicalFilePath();
    QString part = QFileInfo(path).absoluteFilePath();
    // exists() follows links and reports a dangling one as absent. Stopping at such a link leaves
    // its canonical path empty, so the test fails instead of climbing past the link to a harmless
    // parent.
    while (!QFileInfo::exists(part) && !QFileInfo(part).isSymLink()) {
        const QString up = QFileInfo(part).path();
        if (up == part)
            return false;
        part = up;
    }
    const QString real = QFileInfo(part).canonicalFilePath();
    // The added slash keeps "/cars2" from counting as inside "/cars". A base that does not exist
    // has an empty canonical path and holds nothing.
    return !real_base.isEmpty() && (real == real_base || real.startsWith(real_base + QLatin1Char('/')));
}

} // namespace

QString CFG_History_Copy_Path(const QString& folder, const QString& file_name, const QDateTime& when)
{
    if (!Is_Plain_File_Name(file_name))
        return {};
    const QString client = File_Name_Without_Ext(file_name);
    if (!Is_Plain_File_Name(client))
        return {};
    // In Qt's format MM is the month and mm the minute. 5 March 2024, 14:07 gives the folder
    // "2024.03" and the file "05_14.07.cfg".
    const QString month = when.toString(QStringLiteral("yyyy.MM"));
    const QString copy = when.toString(QStringLiteral("dd_HH.mm")) + QStringLiteral(".cfg");
    return Path_Join(Path_Join(Path_Join(Path_Join(folder, QLatin1String(History_Folder_Name)), client), month), copy);
}

namespace
{

// Writes a copy below the history root of `folder`; result.Copy_Path names it.
void Write_Copy(
    History_Copy_Result& result, const QString& folder, const QByteArray& content, QFileDevice::Permissions permissions)
{
    const QString copy_folder = QFileInfo(result.Copy_Path).path();
    // A History level that links elsewhere would receive the owner's data outside the car-file folder.
    if (!Existing_Part_Inside(copy_folder, folder)) {
        result.Error = QStringLiteral("%1 was not written: its folder links to a place outside %2")
                           .arg(result.Copy_Path, folder);
        return;
    }
    if (!QDir().mkpath(copy_folder)) {
        result.Error = QStringLiteral("Cannot create the folder %1").arg(copy_folder);
        return;
    }
    // The copy holds the owner's name and address: it is no more readable than the car file.
    const Regular_File_Save saved = Save_Regular_File(result.Copy_Path, content, folder, permissions);
    if (!saved.Saved) {
        result.Error = saved.Error;
        return;
    }
    result.Copied = true;
}

// The newest copy of a car file's history (by the time it was written), empty when it has none.
QString Newest_History_Copy(const QString& folder, const QString& client)
{
    const QDir client_dir(Path_Join(Path_Join(folder, QLatin1String(History_Folder_Name)), client));
    QFileInfo newest;
    for (const QString& month : client_dir.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        if (!Is_Month_Folder(month))
            continue;
        const QDir month_dir(client_dir.filePath(month));
        for (const QFileInfo& copy : month_dir.entryInfoList({ QStringLiteral("*.cfg") }, QDir::Files)) {
            // An empty path means nothing has been taken yet. Equal times go to the greater path,
            // so the result does not depend on the listing order.
            if (newest.filePath().isEmpty() || copy.lastModified() > newest.lastModified()
                || (copy.lastModified() == newest.lastModified() && copy.filePath() > newest.filePath()))
                newest = copy;
        }
    }
    return newest.filePath();
}

} // namespace

History_Copy_Result CFG_History_Copy(const QString& folder, const QString& file_name, const QDateTime& when)
{
    History_Copy_Result result;
    result.Copy_Path = CFG_History_Copy_Path(folder, file_name, when);
    if (result.Copy_Path.isEmpty()) {
        result.Error = QStringLiteral("%1 is not a plain file name").arg(file_name);
        return result;
    }
    const QString source_path = Path_Join(folder, file_name);
    QByteArray content;
    if (!Read_Regular_File(source_path, content, result.Error))
        return result;
    Write_Copy(result, folder, content, QFileInfo(source_path).permissions());
    return result;
}

History_Kept_File CFG_History_Read_Before_Save(const QString& folder, const QString& file_name)
{
    History_Kept_File kept;
    const QString source_path = Path_Join(folder, file_name);
    const QFileInfo source(source_path);
    // The path is built only to test the file name; its time is irrelevant. A first save, with no
    // file on disk, ends here without an error.
    if (!source.isFile() || CFG_History_Copy_Path(folder, file_name, QDateTime::currentDateTime()).isEmpty())
        return kept;
    // After a failed read Needed stays false, so CFG_History_Keep does nothing and Error is the
    // only sign of the failure.
    if (!Read_Regular_File(source_path, kept.Content, kept.Error))
        return kept;
    const QString newest = Newest_History_Copy(folder, File_Name_Without_Ext(file_name));
    QByteArray newest_content;
    QString ignored;
    // A newest copy that cannot be read counts as different: the content is then kept once more
    // rather than dropped.
    if (!newest.isEmpty() && Read_Regular_File(newest, newest_content, ignored) && newest_content == kept.Content)
        return kept;
    kept.Needed = true;
    kept.Modified = source.lastModified();
    kept.Permissions = source.permissions();
    return kept;
}

History_Copy_Result CFG_History_Keep(
    const QString& folder, const QString& file_name, const History_Kept_File& kept, const QDateTime& when)
{
    History_Copy_Result result;
    if (!kept.Needed)
        return result;
    const QString save_copy = CFG_History_Copy_Path(folder, file_name, when);
    QString path = CFG_History_Copy_Path(folder, file_name, kept.Modified);
    // A file modified at 14:07:10 and saved again at 14:07:40 gets the name of the save's own
    // copy, so it moves on to "05_14.07_kept1.cfg". The link test catches dangling links, which
    // exists() misses.
    for (int n = 1; path == save_copy || QFileInfo::exists(path) || QFileInfo(path).isSymLink(); ++n) {
        if (n > 99) {
            result.Error = QStringLiteral("No free name in the history for the earlier %1").arg(file_name);
            return result;
        }
        path = CFG_History_Copy_Path(folder, file_name, kept.Modified);
        // Four characters are ".cfg". The path is rebuilt on each turn, so the suffixes do not
        // pile up.
        path.insert(path.size() - 4, QStringLiteral("_kept%1").arg(n));
    }
    result.Copy_Path = path;
    Write_Copy(result, folder, kept.Content, kept.Permissions);
    return result;
}

History_Copy_Result CFG_History_Write_Copy(const QString& folder, const QString& file_name, const QByteArray& content,
    const QDateTime& when, const QString& tag)
{
    History_Copy_Result result;
    const QString minute = CFG_History_Copy_Path(folder, file_name, when);
    // The tag becomes part of the file name, so it has to pass the same test as the name itself.
    if (minute.isEmpty() || !Is_Plain_File_Name(tag + QStringLiteral(".cfg"))) {
        result.Error = QStringLiteral("%1 is not a plain file name").arg(file_name);
        return result;
    }
    QString path = minute;
    path.insert(path.size() - 4, QLatin1Char('_') + tag);
    // With the tag "x" the names tried are _x, then _x2 up to _x99.
    for (int n = 2; QFileInfo::exists(path) || QFileInfo(path).isSymLink(); ++n) {
        if (n > 99) {
            result.Error = QStringLiteral("No free name in the history for a copy of %1").arg(file_name);
            return result;
        }
        path = minute;
        path.insert(path.size() - 4, QStringLiteral("_%1%2").arg(tag).arg(n));
    }
    result.Copy_Path = path;
    // As readable as the car file: the owner's data are in it.
    Write_Copy(result, folder, content, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    return result;
}

bool Is_History_Copy_Folder(const QString& folder)
{
    QString prefix;
    QStringList last;
    if (!Split_Last_Levels(folder, 3, prefix, last))
        return false;
    return last[0] == QLatin1String(History_Folder_Name) && Is_Plain_File_Name(last[1]) && Is_Month_Folder(last[2]);
}

Taken_File_Path CFG_Take_File_Path(const QString& folder, const QString& file_name)
{
    Taken_File_Path taken;
    taken.Folder = folder;
    taken.File_Name = file_name;
    taken.Load_Path = Path_Join(folder, file_name);
    QString prefix;
    QStringList last;
    // Load_Path is already set from the chosen folder and stays so; only the target of later saves
    // moves, from "/cars/History/AB/2024.03" to "/cars" and "AB.cfg".
    if (Is_History_Copy_Folder(folder) && Split_Last_Levels(folder, 3, prefix, last)) {
        taken.Folder = prefix;
        taken.File_Name = last[1] + QStringLiteral(".cfg");
    }
    return taken;
}
