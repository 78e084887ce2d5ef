#pragma once
#include <QByteArray>
#include <QFileDevice>
#include <QString>
#include <optional>

class QFile;

// Reading and writing of the files the programs keep (settings, car files, their
// History copies, language files, tables).  Only regular files are opened: a FIFO
// or a device under one of those names would block an open() for good.

struct Regular_File_Save {
    bool Saved = false;
    // The write failed because the file system is full.
    bool Disk_Full = false;
    // What failed, naming the file, for the fitter's message.
    QString Error;
};

// Replaces `path` with `bytes`.  Every byte is written unbuffered and checked
// before the old file is replaced, so a full disk leaves the old file exactly as
// it was.  A path that is not a regular file, or whose real place (links
// followed) lies outside `base_folder`, is refused; an empty base is the folder
// the path names.  The file (a replaced one too) gets `permissions` when they are given.
Regular_File_Save Save_Regular_File(const QString& path, const QByteArray& bytes, const QString& base_folder = {},
    QFileDevice::Permissions permissions = {});

// Opens a regular file for reading without blocking on what is not one.  False
// with `error` naming the file otherwise.
bool Open_Regular_File(QFile& file, const QString& path, QString& error);
// Reads a regular file whole; a file over `max_bytes` is refused unread (0: no limit).
bool Read_Regular_File(const QString& path, QByteArray& bytes, QString& error, qint64 max_bytes = 0);
// Opens (creating it when missing) a regular file to add to its end, unbuffered so that every
// write is checked at once.  A FIFO, a device or a link in its place is refused.
bool Open_Regular_File_For_Append(QFile& file, const QString& path, QString& error);
// Adds `bytes` at the end of an open file in one piece: a write that fails part-way is cut back,
// so the file never keeps a torn block.
bool Append_Whole(QFile& file, const QString& path, const QByteArray& bytes, QString& error);
// True when `path` is a regular file (links followed).
bool Is_Regular_File(const QString& path);

// What tells one state of a file from another without reading it: a file replaced, rewritten or touched gets
// another stamp. Equal stamps of a path mean its contents were not changed through the file system since.
struct File_Stamp {
    qint64 Device = 0;
    qint64 Inode = 0;
    qint64 Size = 0;
    qint64 Modified_Ns = 0;
    qint64 Changed_Ns = 0;
    bool operator==(const File_Stamp&) const = default;
};
// The stamp of the regular file at `path` (links followed); nullopt when there is none.
std::optional<File_Stamp> Regular_File_Stamp(const QString& path);
