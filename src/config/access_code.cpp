/*
 * Splits a configured text into iteration count, salt and digest once, in the constructor, and
 * later derives a digest from typed text to compare with it. The constructor stores its fields
 * after the last test, so a malformed text leaves the digest empty and Check answers None without
 * deriving anything. Check tries the whole text first and then the text without a known suffix,
 * which selects the access level.
 */
#include "config/access_code.h"

#include <QCryptographicHash>
#include <QList>
#include <QPasswordDigestor>

#ifndef VIRETO_ACCESS_CODE_HASH
#define VIRETO_ACCESS_CODE_HASH ""
#endif

namespace
{

constexpr char Scheme[] = "pbkdf2-sha256";
// More would only make the start slow; fewer is refused as too easy to guess offline.
constexpr int Most_Iterations = 10'000'000;

QByteArray Derive(const QByteArray& salt, const QByteArray& code, int iterations)
{
    return QPasswordDigestor::deriveKeyPbkdf2(QCryptographicHash::Sha256, code, salt, iterations, 32);
}

// Collects the differing bits of all bytes instead of stopping at the first difference, so the
// duration does not tell how many leading bytes agree.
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
    // "pbkdf2-sha256:<iterations>:<salt>:<hex>"; the salt may hold ":" itself.
    const QByteArray text = salted_hash.trimmed();
    const QByteArray prefix = QByteArray(Scheme) + ':';
    if (!text.startsWith(prefix))
        return;
    const QByteArray rest = text.mid(prefix.size());
    // For "100000:a:b:" followed by the digits, the first colon is at 6 and the last at 10, so the
    // salt is the three characters "a:b".
    const qsizetype first = rest.indexOf(':');
    const qsizetype last = rest.lastIndexOf(':');
    if (first < 0 || last <= first)
        return;
    bool number = false;
    const int iterations = rest.left(first).toInt(&number);
    if (!number || iterations < Least_Iterations || iterations > Most_Iterations)
        return;
    const QByteArray hex = rest.mid(last + 1);
    // QByteArray::fromHex skips invalid characters, so they are refused beforehand to be sure of
    // 32 bytes.
    if (hex.size() != 64 || !Is_Hex(hex))
        return;
    Iterations = iterations;
    Salt = rest.mid(first + 1, last - first - 1);
    Digest = QByteArray::fromHex(hex);
}

QByteArray Access_Code::Installed_Hash()
{
    return QByteArray(VIRETO_ACCESS_CODE_HASH);
}

QByteArray Access_Code::Make_Hash(const QByteArray& salt, const QByteArray& code, int iterations)
{
    return QByteArray(Scheme) + ':' + QByteArray::number(iterations) + ':' + salt + ':'
        + Derive(salt, code, iterations).toHex();
}

bool Access_Code::Matches(const QByteArray& code) const
{
    // The empty test covers a typed suffix with no code in front of it.
    return !code.isEmpty() && Equal_Constant_Time(Derive(Salt, code, Iterations), Digest);
}

Access_Level Access_Code::Check(const QByteArray& text) const
{
    if (!Configured() || text.isEmpty())
        return Access_Level::None;
    // Only digests are compared, in constant time; the code itself is never held.
    static const QByteArray errors_show = "_Errors_Show";
    static const QByteArray errors = "_Errors";
    // Each derivation is slow on purpose: at most two per text.
    if (Matches(text))
        return Access_Level::Service;
    if (text.endsWith(errors_show) && Matches(text.chopped(errors_show.size())))
        return Access_Level::Errors_Show;
    if (text.endsWith(errors) && Matches(text.chopped(errors.size())))
        return Access_Level::Errors;
    return Access_Level::None;
}
