#pragma once
#include "test_support.h"
#include <QByteArray>
#include <QCryptographicHash>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <functional>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

// Files a fitter's PC may hold in place of a program's own: cut short, tens of MB, binary, written in another code
// page, a FIFO or a link to one, a link to a file elsewhere, a folder. The programs must finish at once, say what
// failed and leave every file as it was.
namespace hostile_files
{

inline bool Make_Fifo(const QString& path)
{
    return ::mkfifo(QFile::encodeName(path).constData(), 0600) == 0;
}

inline bool Is_Fifo(const QString& path)
{
    struct stat st {
    };
    return ::lstat(QFile::encodeName(path).constData(), &st) == 0 && S_ISFIFO(st.st_mode);
}

// A file of `size` bytes that starts with `head` and costs no disk beyond it: the rest is a hole.
inline bool Make_Sparse(const QString& path, const QByteArray& head, qint64 size)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(head) == head.size() && file.resize(size);
}

// What a folder holds, entry by entry (links not followed): kind, size, time of change and a digest of the first
// 64 KiB. Two equal snapshots: nothing in the folder was written, replaced, removed or added.
inline QMap<QString, QByteArray> Snapshot(const QString& folder)
{
    QMap<QString, QByteArray> entries;
    const QDir dir(folder);
    for (const QString& name : dir.entryList(QDir::AllEntries | QDir::System | QDir::Hidden | QDir::NoDotAndDotDot)) {
        const QString path = dir.filePath(name);
        struct stat st {
        };
        if (::lstat(QFile::encodeName(path).constData(), &st) != 0)
            continue;
        QByteArray line = QByteArray::number(st.st_mode) + ' ' + QByteArray::number(qint64(st.st_size)) + ' '
            + QByteArray::number(qint64(st.st_mtim.tv_sec)) + '.' + QByteArray::number(qint64(st.st_mtim.tv_nsec));
        if (S_ISREG(st.st_mode)) {
            QFile file(path);
            if (file.open(QIODevice::ReadOnly))
                line += ' ' + QCryptographicHash::hash(file.read(64 * 1024), QCryptographicHash::Sha1).toHex();
        } else if (S_ISLNK(st.st_mode)) {
            line += ' ' + QFile::encodeName(QFileInfo(path).symLinkTarget());
        }
        entries.insert(name, line);
    }
    return entries;
}

// Empties `folder` but for the entries named in `keep`.
inline void Clear_Folder(const QString& folder, const QStringList& keep = {})
{
    const QDir dir(folder);
    for (const QString& name : dir.entryList(QDir::AllEntries | QDir::System | QDir::Hidden | QDir::NoDotAndDotDot)) {
        if (keep.contains(name))
            continue;
        const QFileInfo info(dir.filePath(name));
        if (info.isDir() && !info.isSymLink())
            QDir(info.filePath()).removeRecursively();
        else
            QFile::remove(info.filePath());
    }
}

struct Hostile_File {
    const char* Name;
    // Puts the hostile file at the path.
    std::function<bool(const QString& path)> Make;
    // Not to be read at all: the program must refuse it and say so.
    bool Refused = false;
};

// Every kind of hostile file in place of a file of the kind of `good` (a well-formed one). `outside` names a file
// in another folder that the link case points to; it is written here with `good`.
inline std::vector<Hostile_File> Hostile_Kinds(const QByteArray& good, const QString& outside)
{
    return {
        { "cut short",
            [good](const QString& path) { return test_support::Write_File(path, good.left(good.size() / 2 + 1)); } },
        { "of 40 MB", [good](const QString& path) { return Make_Sparse(path, good, 40 * 1024 * 1024); }, true },
        { "binary",
            [](const QString& path) {
                QByteArray bytes;
                for (int i = 0; i < 4096; ++i)
                    bytes += char((i * 151 + 7) & 0xFF);
                return test_support::Write_File(path, bytes);
            } },
        { "in another code page",
            [good](const QString& path) {
                // Every letter moved into the upper half, as a file written in UTF-16 or a Cyrillic page looks.
                QByteArray bytes = good;
                for (char& c : bytes)
                    if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'))
                        c = char(uchar(c) | 0x80);
                return test_support::Write_File(path, "\xff\xfe" + bytes);
            } },
        { "a FIFO", [](const QString& path) { return Make_Fifo(path); }, true },
        { "a link to a file elsewhere",
            [good, outside](const QString& path) {
                return test_support::Write_File(outside, good) && QFile::link(outside, path);
            } },
        { "a link to nothing",
            [outside](const QString& path) { return QFile::link(outside + QStringLiteral(".gone"), path); }, true },
        { "a link to a FIFO",
            [outside](const QString& path) { return Make_Fifo(outside) && QFile::link(outside, path); }, true },
        { "a folder", [](const QString& path) { return QDir().mkdir(path); }, true },
    };
}

// The kind in which no key of a car file can be found (binary bytes): a program refuses it as a car file with
// "configuration data in this file do not exist", naming the file.
inline bool Holds_No_Car_File_Key(const Hostile_File& kind)
{
    return QByteArray(kind.Name) == "binary";
}

// Puts every hostile kind in turn at `path` in place of a file like `good` and lets the program `open` it: each
// opening finishes within 10 s and leaves the folder of `path`, and the folder a link leads to, as they were;
// `check` then asserts what the program said and kept for that kind.
inline void Check_Each_Kind(const QString& path, const QByteArray& good,
    const std::function<void(const Hostile_File& kind)>& open,
    const std::function<void(const Hostile_File& kind)>& check)
{
    const QTemporaryDir elsewhere;
    const QString folder = QFileInfo(path).absolutePath();
    const auto remove = [&path] {
        const QFileInfo info(path);
        if (info.isDir() && !info.isSymLink())
            QDir(path).removeRecursively();
        else
            QFile::remove(path);
    };
    for (const Hostile_File& kind : Hostile_Kinds(good, elsewhere.filePath(QStringLiteral("outside")))) {
        SCOPED_TRACE(kind.Name);
        remove();
        Clear_Folder(elsewhere.path());
        ASSERT_TRUE(kind.Make(path));
        const auto here = Snapshot(folder);
        const auto there = Snapshot(elsewhere.path());
        QElapsedTimer timer;
        timer.start();
        open(kind);
        EXPECT_LT(timer.elapsed(), 10000);
        EXPECT_EQ(Snapshot(folder), here);
        EXPECT_EQ(Snapshot(elsewhere.path()), there);
        check(kind);
    }
    remove();
}

// The one kind that is no hostile file's content: a link to a well-formed file elsewhere, which reads as that file.
inline bool Is_Link_To_Intact(const Hostile_File& kind)
{
    return QByteArray(kind.Name) == "a link to a file elsewhere";
}

// The kind of tens of MB: refused by readers that take a whole file in, read in part by those that read a window
// of it (a recording).
inline bool Is_Oversized(const Hostile_File& kind)
{
    return QByteArray(kind.Name) == "of 40 MB";
}

// What a program's start-up reads from its folder: its settings file (`Settings`, e.g. "Sorvik.ini"), its
// temperature table (`Table`) and the language file that `Language_Line` (a settings line choosing "Polski")
// chooses. `Text_Key` is one of the program's text keys; `Outside_Line` a settings line for the file a link
// leads to.
struct Program_Files {
    QString Settings;
    QString Table;
    QByteArray Language_Line;
    QByteArray Text_Key;
    QByteArray Outside_Line;
};

// Starts and ends a program once for every hostile settings, language or table file: each run must show the main
// window, finish within 10 s and leave the hostile file (and any file a link leads to) as it was. `base` is the
// program's folder, `start` starts it and tells whether its main window shows, `finish` ends it.
inline void Check_Start_And_Exit(const QString& base, const Program_Files& files, const std::function<bool()>& start,
    const std::function<void()>& finish)
{
    const QDir dir(base);
    const auto path = [&](const QString& name) { return dir.filePath(name); };
    const auto write
        = [&](const QString& name, const QByteArray& text) { return test_support::Write_File(path(name), text); };
    const QTemporaryDir elsewhere;
    const QString outside = elsewhere.filePath(QStringLiteral("outside.ini"));
    const QString language = QStringLiteral("Language/Polski.lng");
    const auto language_folder
        = [&] { return write(files.Settings, files.Language_Line) && dir.mkpath(QStringLiteral("Language")); };
    struct Case {
        const char* Name;
        std::function<bool()> Make;
        std::function<bool()> Kept;
    };
    const Case cases[] = {
        { "settings file a FIFO", [&] { return Make_Fifo(path(files.Settings)); },
            [&] { return Is_Fifo(path(files.Settings)); } },
        { "settings file a link to a file elsewhere",
            [&] {
                return test_support::Write_File(outside, files.Outside_Line)
                    && QFile::link(outside, path(files.Settings));
            },
            [&] {
                return test_support::Read_File(outside) == files.Outside_Line
                    && QFileInfo(path(files.Settings)).isSymLink();
            } },
        { "settings file of 20 MB",
            [&] { return write(files.Settings, "Port_Name " + QByteArray(20 * 1024 * 1024, 'x') + " {}\r\n"); },
            [&] { return QFileInfo(path(files.Settings)).size() > 20 * 1024 * 1024; } },
        { "settings file binary", [&] { return write(files.Settings, QByteArray("\x00\xff\x01{{}}\r\n\x7f", 10)); },
            [] { return true; } },
        { "language file a FIFO", [&] { return language_folder() && Make_Fifo(path(language)); },
            [&] { return Is_Fifo(path(language)); } },
        { "language file of 20 MB",
            [&] { return language_folder() && write(language, "Polski\r\n" + QByteArray(20 * 1024 * 1024, 'k')); },
            [] { return true; } },
        { "language file in a code page nobody knows",
            [&] {
                return language_folder()
                    && write(
                        language, "Polski\r\nSINGLE_BYTE_CHARACTER 99999\r\n" + files.Text_Key + " \xff\xfe\x80\r\n");
            },
            [] { return true; } },
        { "language file a link to a FIFO",
            [&] {
                const QString fifo = elsewhere.filePath(QStringLiteral("Polski.lng"));
                QFile::remove(fifo);
                return language_folder() && Make_Fifo(fifo) && QFile::link(fifo, path(language));
            },
            [&] { return Is_Fifo(elsewhere.filePath(QStringLiteral("Polski.lng"))); } },
        { "language file a folder", [&] { return language_folder() && dir.mkpath(language); },
            [&] { return QFileInfo(path(language)).isDir(); } },
        { "temperature table a FIFO", [&] { return Make_Fifo(path(files.Table)); },
            [&] { return Is_Fifo(path(files.Table)); } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        finish();
        Clear_Folder(base, { QStringLiteral("user_config") });
        ASSERT_TRUE(c.Make());
        QElapsedTimer timer;
        timer.start();
        EXPECT_TRUE(start());
        finish();
        EXPECT_LT(timer.elapsed(), 10000);
        EXPECT_TRUE(c.Kept());
    }
}

} // namespace hostile_files
