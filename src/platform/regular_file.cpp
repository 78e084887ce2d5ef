/*
 * Reads, appends to and replaces files, refusing what is not a regular file, such as a FIFO, a
 * device or a folder. The two open functions take a descriptor first, check its type with fstat
 * and only then hand it to the QFile. Append_Whole adds to such an open file and takes back a
 * part-written tail. Save_Regular_File checks the path and the place its links lead to, then
 * writes a temporary file that replaces the target in commit().
 */
#include "platform/regular_file.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace
{

// Where a write to `path` would land, links followed; empty when that cannot be known.
QString Real_Place(const QString& path)
{
    const QFileInfo info(path);
    if (info.exists())
        return info.canonicalFilePath();
    if (info.isSymLink())
        return {}; // a link to nowhere: the write would create its target
    // canonicalFilePath is empty for something that does not exist, so for a new file the folder
    // is resolved and the name put behind it.
    const QString folder = QFileInfo(info.absolutePath()).canonicalFilePath();
    return folder.isEmpty() ? QString() : folder + QLatin1Char('/') + info.fileName();
}

bool Inside(const QString& place, const QString& folder)
{
    if (folder.isEmpty() || place.isEmpty())
        return false;
    // The closing slash keeps out a neighbour with the same beginning: "/data/cars2/x" is not
    // inside "/data/cars". The comparison is of text alone, so both sides must already be
    // canonical.
    const QString prefix = folder.endsWith(QLatin1Char('/')) ? folder : folder + QLatin1Char('/');
    return place.startsWith(prefix);
}

} // namespace

bool Is_Regular_File(const QString& path)
{
    struct stat status {
    };
    // stat follows links, so a link to a regular file counts as one.
    return ::stat(QFile::encodeName(path).constData(), &status) == 0 && S_ISREG(status.st_mode);
}

std::optional<File_Stamp> Regular_File_Stamp(const QString& path)
{
    struct stat status {
    };
    if (::stat(QFile::encodeName(path).constData(), &status) != 0 || !S_ISREG(status.st_mode))
        return std::nullopt;
    // Seconds and nanoseconds become one number, so two changes within the same second can still
    // differ: 5 s and 20 ns give 5000000020.
    constexpr qint64 ns = 1000000000;
    return File_Stamp { qint64(status.st_dev), qint64(status.st_ino), qint64(status.st_size),
        qint64(status.st_mtim.tv_sec) * ns + status.st_mtim.tv_nsec,
        qint64(status.st_ctim.tv_sec) * ns + status.st_ctim.tv_nsec };
}

bool Open_Regular_File(QFile& file, const QString& path, QString& error)
{
    // Non-blocking, so that a FIFO without a writer cannot hold the open; the type is then
    // checked on the open descriptor, which no rename can swap.
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        error = QStringLiteral("Cannot read %1: %2").arg(path, QString::fromLocal8Bit(std::strerror(errno)));
        return false;
    }
    struct stat status {
    };
    if (::fstat(fd, &status) != 0 || !S_ISREG(status.st_mode)) {
        ::close(fd);
        error = QStringLiteral("%1 is not a regular file and was skipped").arg(path);
        return false;
    }
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    // AutoCloseHandle passes the descriptor to the QFile, so a caller has only the QFile to close.
    if (!file.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        error = QStringLiteral("Cannot read %1: %2").arg(path, file.errorString());
        return false;
    }
    return true;
}

bool Read_Regular_File(const QString& path, QByteArray& bytes, QString& error, qint64 max_bytes)
{
    QFile file;
    if (!Open_Regular_File(file, path, error))
        return false;
    // A limit of 0 or less means none, and a file of exactly the limit passes. The size is asked
    // before reading, so that an oversized file is not loaded first.
    if (max_bytes > 0 && file.size() > max_bytes) {
        error = QStringLiteral("%1 is larger than %2 KB and was not read").arg(path).arg(max_bytes / 1024);
        return false;
    }
    bytes = file.readAll();
    // readAll returns what it got even when it fails part-way, so only error() tells; bytes may
    // then hold a part of the file.
    if (file.error() != QFileDevice::NoError) {
        error = QStringLiteral("Cannot read %1: %2").arg(path, file.errorString());
        return false;
    }
    return true;
}

bool Open_Regular_File_For_Append(QFile& file, const QString& path, QString& error)
{
    // O_NOFOLLOW makes a link as the last piece of the path fail with ELOOP; links among the
    // folders before it are still followed. Without O_TRUNC the content stays, and without
    // O_APPEND the position starts at 0, so Append_Whole seeks to the end itself.
    const int fd
        = ::open(QFile::encodeName(path).constData(), O_RDWR | O_CREAT | O_NONBLOCK | O_NOFOLLOW | O_CLOEXEC, 0666);
    if (fd < 0) {
        error = errno == ELOOP
            ? QStringLiteral("%1 is a link and was not written").arg(path)
            : QStringLiteral("Cannot write %1: %2").arg(path, QString::fromLocal8Bit(std::strerror(errno)));
        return false;
    }
    struct stat status {
    };
    if (::fstat(fd, &status) != 0 || !S_ISREG(status.st_mode)) {
        ::close(fd);
        error = QStringLiteral("%1 is not a regular file and was not written").arg(path);
        return false;
    }
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    // Unbuffered, so that a full disk shows in the count write() returns and not at some later
    // flush.
    if (!file.open(fd, QIODevice::ReadWrite | QIODevice::Unbuffered, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        error = QStringLiteral("Cannot write %1: %2").arg(path, file.errorString());
        return false;
    }
    return true;
}

bool Append_Whole(QFile& file, const QString& path, const QByteArray& bytes, QString& error)
{
    // The size before the write is the mark to go back to: if a file of 100 bytes takes only 30 of
    // 50 new ones, it is cut to 100 again.
    const qint64 end = file.size();
    const qint64 count = file.seek(end) ? file.write(bytes) : -1;
    if (count == bytes.size() && file.flush() && file.error() == QFileDevice::NoError)
        return true;
    // A short count sets no error, so errorString() would have no reason to give. The message is
    // built before resize(), which can change the file's error state.
    const bool short_write = count >= 0 && count < bytes.size() && file.error() == QFileDevice::NoError;
    error = QStringLiteral("Cannot write %1: %2")
                .arg(path, short_write ? QStringLiteral("disk is full") : file.errorString());
    // The part that went in is taken back; a file that cannot even be cut keeps the size it had.
    if (!file.resize(end) || file.size() != end)
        error += QStringLiteral("; its end could not be restored");
    return false;
}

Regular_File_Save Save_Regular_File(
    const QString& path, const QByteArray& bytes, const QString& base_folder, QFileDevice::Permissions permissions)
{
    Regular_File_Save result;
    const QFileInfo info(path);
    // exists() follows links, so a link to nowhere passes here; Real_Place then gives an empty
    // place for it and Inside refuses that.
    if (info.exists() && !Is_Regular_File(path)) {
        result.Error = QStringLiteral("%1 is not a regular file and was not written").arg(path);
        return result;
    }
    // Without a base folder the file's own folder is the limit: a link to a neighbour there is
    // accepted, one leading elsewhere is not. A folder that does not exist resolves to an empty
    // base, so the save is refused; no folder is created here.
    const QString base = QFileInfo(base_folder.isEmpty() ? info.absolutePath() : base_folder).canonicalFilePath();
    if (!Inside(Real_Place(path), base)) {
        result.Error = QStringLiteral("%1 was not written: it links to a place outside %2")
                           .arg(path, QDir::toNativeSeparators(base.isEmpty() ? base_folder : base));
        return result;
    }
    QSaveFile file(path);
    // With the fallback off, open() fails where no temporary file can be made, instead of writing
    // straight over the target, where a failure half-way would cost the old content.
    file.setDirectWriteFallback(false);
    // Unbuffered: a buffered QSaveFile meets a full disk only inside commit() and may still replace the file.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered)) {
        result.Error = QStringLiteral("Cannot write %1: %2").arg(path, file.errorString());
        result.Disk_Full = file.error() == QFileDevice::ResourceError;
        return result;
    }
    // Set before any byte is written, on a replaced file too: a private file is never readable by others, not
    // even for a moment.
    if (permissions != QFileDevice::Permissions() && !file.setPermissions(permissions)) {
        result.Error = QStringLiteral("Cannot write %1: its permissions cannot be set").arg(path);
        file.cancelWriting();
        return result;
    }
    const qint64 count = file.write(bytes);
    // The order matters: flush() runs only after a full count, and error() is read last to catch
    // what either step left behind.
    const bool written = count == bytes.size() && file.flush() && file.error() == QFileDevice::NoError;
    if (!written) {
        // A write that stops short without a reason is the file system running out of room part-way.
        const bool short_write = count >= 0 && count < bytes.size() && file.error() == QFileDevice::NoError;
        result.Disk_Full = short_write || file.error() == QFileDevice::ResourceError;
        result.Error = QStringLiteral("Cannot write %1: %2")
                           .arg(path, short_write ? QStringLiteral("disk is full") : file.errorString());
        // Drops the temporary file, so the target keeps its old content.
        file.cancelWriting();
        return result;
    }
    // Only here does the new content take the target's name; a failure up to this point leaves the
    // old file as it was.
    if (!file.commit()) {
        result.Disk_Full = file.error() == QFileDevice::ResourceError;
        result.Error = QStringLiteral("Cannot write %1: %2").arg(path, file.errorString());
        return result;
    }
    result.Saved = true;
    return result;
}
