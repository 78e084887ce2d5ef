#include "config/unsaved_settings_note.h"

#include "platform/regular_file.h"

#include <QFile>
#include <QFileInfo>

namespace
{

QString Note_Path(const QString& settings_path)
{
    return settings_path + QStringLiteral(".unsaved");
}

} // namespace

void Leave_Unsaved_Settings_Note(const QString& settings_path, const QString& error)
{
    const QString path = Note_Path(settings_path);
    if (QFileInfo::exists(path) && !Is_Regular_File(path))
        return;
    // Not through a temporary file: creating the name needs no free block, its text may not fit.
    QFile note(path);
    if (note.open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Unbuffered))
        note.write(error.toUtf8());
}

std::optional<QString> Take_Unsaved_Settings_Note(const QString& settings_path)
{
    const QString path = Note_Path(settings_path);
    if (!QFileInfo::exists(path))
        return std::nullopt;
    QByteArray text;
    QString error;
    // The note is a line of ours; a larger file in its place is still a note, its text unread.
    if (!Read_Regular_File(path, text, error, 64 * 1024)) {
        if (!Is_Regular_File(path))
            return std::nullopt;
        text.clear();
    }
    QFile::remove(path);
    return QString::fromUtf8(text).trimmed();
}

QString Unsaved_Settings_Message(const QString& settings_path, const QString& note)
{
    const QString reason = note.isEmpty() ? QStringLiteral("the disk is probably full") : note;
    return QStringLiteral("The settings were not saved when the program was last closed (%1). %2 still holds the "
                          "settings from before that session: check them, and free disk space before closing.")
        .arg(reason, settings_path);
}
