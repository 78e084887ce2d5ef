#pragma once
#include <QByteArray>
#include <QDateTime>
#include <QString>

// The controller passwords this user's PC remembers: one key/value file in the
// user's config folder, mode 0600.  An entry's key is a slow salted hash of the
// case-folded password in hexadecimal (one salt for the whole file, kept in
// it), so a lookup costs one hash however many passwords are remembered and
// no password is kept in the clear; the value is the moment it was remembered
// ("yyyy.MM.dd hh:mm:ss"), the comment the controller's information text.
//
// An old plain-text passwords file (key = the password) is still searched, and
// its entries are taken over at the next Remember; it is deleted only once the
// store holding them has been written.
class Remembered_Passwords
{
public:
    static constexpr int Default_Iterations = 20'000;

    // `iterations` is used for a store created here; an existing one keeps its own.
    Remembered_Passwords(QString store_path, QString old_file_path, int iterations = Default_Iterations);

    // Letter case does not count.
    bool Knows(const QByteArray& password);
    // Replaces an entry of the same password or appends one.  False (and
    // Error set) when the store could not be written; the old file then stays.
    bool Remember(const QByteArray& password, const QByteArray& info, const QDateTime& now);

    // What failed last (a store that could not be read or written), for the fitter.
    QString Error;
    // A problem to report: handed out once (a store moved aside, a failed write).
    QString Take_Report();

    // The hexadecimal key of a password under a salt.
    static QByteArray Key_Of(const QByteArray& password, const QByteArray& salt, int iterations);

    const QString& Store_Path() const { return Path; }

private:
    struct Loaded;
    // Reads the store; a file that exists but cannot be used is moved aside.
    bool Load(Loaded& store);
    void Report(const QString& text);

    QString Path;
    QString Old_Path;
    int New_Iterations;
    QString Pending_Report;
    // Set when an unreadable store could not even be moved aside: it is never written over.
    bool Blocked = false;
};

// The path of the store in the user's config folder.
QString Default_Password_Store_Path();
