#include "config/access_code.h"

#include <QCryptographicHash>

#ifndef VIRETO_ACCESS_CODE_HASH
#define VIRETO_ACCESS_CODE_HASH ""
#endif

namespace
{

QByteArray Sha256(const QByteArray& salt, const QByteArray& code)
{
    QCryptographicHash hash(QCryptographicHash::Sha256);
    hash.addData(salt);
    hash.addData(code);
    return hash.result();
}

bool Equal_Constant_Time(const QByteArray& a, const QByteArray& b)
{
    if (a.size() != b.size())
        return false;
    unsigned char difference = 0;
    for (qsizetype i = 0; i < a.size(); ++i)
        difference |= static_cast<unsigned char>(a[i] ^ b[i]);
    return difference == 0;
}

bool Is_Hex(const QByteArray& text)
{
    for (const char c : text)
        if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F')))
            return false;
    return true;
}

} // namespace

Access_Code::Access_Code(const QByteArray& salted_hash)
{
    const QByteArray text = salted_hash.trimmed();
    const qsizetype colon = text.lastIndexOf(':');
    if (colon < 0)
        return;
    const QByteArray hex = text.mid(colon + 1);
    if (hex.size() != 64 || !Is_Hex(hex))
        return;
    Salt = text.left(colon);
    Digest = QByteArray::fromHex(hex);
}

QByteArray Access_Code::Installed_Hash()
{
    return QByteArray(VIRETO_ACCESS_CODE_HASH);
}

QByteArray Access_Code::Make_Hash(const QByteArray& salt, const QByteArray& code)
{
    return salt + ':' + Sha256(salt, code).toHex();
}

bool Access_Code::Matches(const QByteArray& code) const
{
    return !code.isEmpty() && Equal_Constant_Time(Sha256(Salt, code), Digest);
}

Access_Level Access_Code::Check(const QByteArray& text) const
{
    if (!Configured() || text.isEmpty())
        return Access_Level::None;
    // Only digests are compared, in constant time; the code itself is never held.
    static const QByteArray errors_show = "_Errors_Show";
    static const QByteArray errors = "_Errors";
    const bool service = Matches(text);
    const bool with_errors_show = text.endsWith(errors_show) && Matches(text.chopped(errors_show.size()));
    const bool with_errors = text.endsWith(errors) && Matches(text.chopped(errors.size()));
    if (service)
        return Access_Level::Service;
    if (with_errors_show)
        return Access_Level::Errors_Show;
    if (with_errors)
        return Access_Level::Errors;
    return Access_Level::None;
}
