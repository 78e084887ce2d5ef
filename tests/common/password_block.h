#pragma once
#include <QByteArray>

// The 64 bytes of a password block as the controller keeps them: the password padded with 0xFF to 8, the
// information, 0xFF to 64.
inline QByteArray Password_Block(const QByteArray& password, const QByteArray& info)
{
    QByteArray bytes = password + QByteArray(8 - password.size(), char(0xFF)) + info;
    return bytes + QByteArray(64 - bytes.size(), char(0xFF));
}
