#pragma once
#include <QByteArray>
#include <QFile>
#include <QString>

// A file's bytes; empty when it cannot be read.
inline QByteArray Read_File_Bytes(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// The value of a key in the text of a settings file, without its comment; "<absent>" without the key.
inline QByteArray Value_Of(const QByteArray& file, const QByteArray& key)
{
    for (const QByteArray& line : file.split('\n')) {
        // Keys are stored in capitals; values keep their case.
        const QByteArray trimmed = line.trimmed();
        const QByteArray upper = trimmed.toUpper();
        const QByteArray wanted = key.toUpper();
        if (upper.startsWith(wanted + ' ') || upper == wanted) {
            QByteArray rest = trimmed.mid(key.size()).trimmed();
            const int brace = rest.indexOf('{');
            return (brace >= 0 ? rest.left(brace) : rest).trimmed();
        }
    }
    return "<absent>";
}
