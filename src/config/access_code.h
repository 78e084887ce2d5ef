#pragma once
#include <QByteArray>

// The access code of the hidden service and errors modes.  The code itself is
// never stored: the installation configures a slow salted hash of it,
// "pbkdf2-sha256:<iterations>:<salt>:<hex>" with hex = PBKDF2-HMAC-SHA256 of the
// code over the salt, 32 bytes, at least Least_Iterations rounds, and a text is
// checked against that hash in constant time.  Without a (well-formed) hash
// the hidden modes stay off.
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
    static constexpr int Least_Iterations = 100'000;
    // The hash form for a code, for setting up an installation.
    static QByteArray Make_Hash(const QByteArray& salt, const QByteArray& code, int iterations = Least_Iterations);

    bool Configured() const { return !Digest.isEmpty(); }
    Access_Level Check(const QByteArray& text) const;

private:
    bool Matches(const QByteArray& code) const;

    int Iterations = 0;
    QByteArray Salt;
    QByteArray Digest; // 32 bytes, empty when none configured
};
