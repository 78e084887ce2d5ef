#pragma once
#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QList>
#include <QString>
#include <QTemporaryDir>
#include <cstddef>
#include <cstdint>

// A folder of this fuzz process, for targets whose parser reads a file by its path.
inline const QTemporaryDir& Fuzz_Folder()
{
    static const QTemporaryDir folder;
    return folder;
}

inline QString Fuzz_Path(const QString& name)
{
    return Fuzz_Folder().filePath(name);
}

inline bool Fuzz_Write(const QString& path, const QByteArray& bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(bytes) == bytes.size();
}

// The input cut into parts at a separator line ("\n--\n"), so one input can fill several files.
inline QList<QByteArray> Fuzz_Parts(const uint8_t* data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    QList<QByteArray> parts;
    qsizetype start = 0;
    for (qsizetype at; (at = bytes.indexOf("\n--\n", start)) >= 0; start = at + 4)
        parts << bytes.mid(start, at - start);
    parts << bytes.mid(start);
    return parts;
}
