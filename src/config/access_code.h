#pragma once
#include <QByteArray>

// The access code of the hidden service and errors modes.  The code itself is
// never stored: the installation configures a salted SHA-256 hash of it,
// "salt:hex" with hex = SHA-256(salt + code), and a text is checked against
// that hash in constant time.  Without a (well-formed) hash the hidden modes
// stay off.
enum class Access_Level {
    None,
    Service, // the code: service and errors modes
    Errors, // the code + "_Errors": errors mode
    Errors_Show, // the code + "_Errors_Show": errors mode, error window opened at start
};

class Access_Code
{
public:
    explicit Access_Code(const QByteArray& salted_hash = {});

    // The hash given to the build (CMake cache variable VIRETO_ACCESS_CODE_HASH).
    static QByteArray Installed_Hash();
    // The "salt:hex" form for a code, for setting up an installation.
    static QByteArray Make_Hash(const QByteArray& salt, const QByteArray& code);

    bool Configured() const { return !Digest.isEmpty(); }
    Access_Level Check(const QByteArray& text) const;

private:
    bool Matches(const QByteArray& code) const;

    QByteArray Salt;
    QByteArray Digest; // 32 bytes, empty when none configured
};
