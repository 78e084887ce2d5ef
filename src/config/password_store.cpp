#include "config/password_store.h"
#include "config/key_file.h"
#include "platform/regular_file.h"
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPasswordDigestor>
#include <QRandomGenerator>
#include <QStandardPaths>

namespace
{

const QByteArray Salt_Key = "SALT";
const QByteArray Iterations_Key = "ITERATIONS";
// The key column of the format holds 28 characters: 14 bytes of the derived key.
constexpr int Key_Bytes = 14;
constexpr int Salt_Bytes = 16;
constexpr int Least_Iterations = 1;
// Each lookup costs one hash of this many rounds, on the user-interface thread: a store asking for more is
// treated as damaged rather than freezing the window.
constexpr int Most_Iterations = 50'000;
// Entries of the old plain file hashed into the store at one Remember; the rest wait for the next ones, so a
// long old file cannot hold the window either.
constexpr int Old_Entries_Per_Remember = 25;
constexpr QFileDevice::Permissions Owner_Only = QFileDevice::ReadOwner | QFileDevice::WriteOwner;

bool Is_Hex(const QByteArray& text)
{
    for (const char c : text)
        if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F')))
            return false;
    return !text.isEmpty();
}

QByteArray Random_Salt()
{
    QByteArray salt(Salt_Bytes, '\0');
    for (char& c : salt)
        c = char(QRandomGenerator::system()->bounded(256));
    return salt;
}

} // namespace

struct Remembered_Passwords::Loaded {
    Loaded() { }
    Key_File File;
    QByteArray Salt;
    int Iterations = 0;
    bool Existed = false;
};

Remembered_Passwords::Remembered_Passwords(QString store_path, QString old_file_path, int iterations)
    : Path(std::move(store_path))
    , Old_Path(std::move(old_file_path))
    , New_Iterations(std::clamp(iterations, Least_Iterations, Most_Iterations))
{
}

QByteArray Remembered_Passwords::Key_Of(const QByteArray& password, const QByteArray& salt, int iterations)
{
    // The old file's reader upper-cases keys the same way, so its entries hash alike.
    return QPasswordDigestor::deriveKeyPbkdf2(
        QCryptographicHash::Sha256, Key_Upper(password), salt, iterations, Key_Bytes)
        .toHex()
        .toUpper();
}

void Remembered_Passwords::Report(const QString& text)
{
    Error = text;
    Pending_Report = text;
}

QString Remembered_Passwords::Take_Report()
{
    return std::exchange(Pending_Report, QString());
}

bool Remembered_Passwords::Load(Loaded& store)
{
    store = Loaded();
    if (Blocked)
        return false;
    if (!QFileInfo::exists(Path)) {
        store.File.Key_File_Open(Path);
        store.Salt = Random_Salt();
        store.Iterations = New_Iterations;
        return true;
    }
    store.Existed = true;
    bool usable = store.File.Key_File_Load(Path);
    if (usable) {
        usable = store.File.Key_File_Find(Salt_Key) && Is_Hex(store.File.Key_File_Value);
        store.Salt = QByteArray::fromHex(store.File.Key_File_Value);
        bool number = false;
        store.Iterations = store.File.Key_File_Find(Iterations_Key) ? store.File.Key_File_Value.toInt(&number) : 0;
        usable = usable && number && store.Iterations >= Least_Iterations && store.Iterations <= Most_Iterations;
    }
    if (usable)
        return true;

    // Never written over: the fitter may still get its passwords back from it.
    const QString reason
        = store.File.Key_File_Error.isEmpty() ? QStringLiteral("it is damaged") : store.File.Key_File_Error;
    QString aside = Path + QStringLiteral(".unreadable");
    for (int n = 2; QFileInfo::exists(aside); ++n)
        aside = Path + QStringLiteral(".unreadable-%1").arg(n);
    if (QFile::rename(Path, aside)) {
        Report(QStringLiteral("The remembered controller passwords in %1 could not be read (%2). The file was "
                              "kept as %3 and a new one is started: type the controllers' passwords once more.")
                   .arg(Path, reason, aside));
        store = Loaded();
        store.File.Key_File_Open(Path);
        store.Salt = Random_Salt();
        store.Iterations = New_Iterations;
        return true;
    }
    Blocked = true;
    Report(QStringLiteral("The remembered controller passwords in %1 could not be read (%2) nor moved aside; no "
                          "password is remembered until the file is mended or removed.")
               .arg(Path, reason));
    store = Loaded();
    return false;
}

bool Remembered_Passwords::Knows(const QByteArray& password)
{
    if (password.isEmpty())
        return false;
    Loaded store;
    if (Load(store) && store.Existed && store.File.Key_File_Find(Key_Of(password, store.Salt, store.Iterations)))
        return true;
    Key_File old;
    return !Old_Path.isEmpty() && old.Key_File_Load(Old_Path) && old.Key_File_Find(Key_Trim(password));
}

bool Remembered_Passwords::Remember(const QByteArray& password, const QByteArray& info, const QDateTime& now)
{
    Error.clear();
    if (password.isEmpty())
        return true;
    Loaded store;
    if (!Load(store)) {
        if (Error.isEmpty())
            Error = QStringLiteral("The remembered controller passwords in %1 cannot be used.").arg(Path);
        return false;
    }
    Key_File& file = store.File;
    file.Key_File_Write(Salt_Key, store.Salt.toHex().toUpper(), "salt of the keys");
    file.Key_File_Write(Iterations_Key, QByteArray::number(store.Iterations), "rounds of the key hash");

    // Entries of the old plain file come along, a few at each Remember; those already in the store win.
    Key_File old;
    const bool old_read = !Old_Path.isEmpty() && old.Key_File_Open(Old_Path);
    int taken = 0;
    while (old_read && taken < Old_Entries_Per_Remember && !old.Key_File_Keys.isEmpty()) {
        const QByteArray key = Key_Of(old.Key_File_Keys.first(), store.Salt, store.Iterations);
        if (!file.Key_File_Find(key))
            file.Key_File_Write(key, old.Key_File_Values.first(), old.Key_File_Comments.first());
        old.Key_File_Keys.removeFirst();
        old.Key_File_Values.removeFirst();
        old.Key_File_Comments.removeFirst();
        ++taken;
    }

    file.Key_File_Write(Key_Of(password, store.Salt, store.Iterations),
        now.toString(QStringLiteral("yyyy.MM.dd hh:mm:ss")).toLatin1(), info);

    QDir().mkpath(QFileInfo(Path).absolutePath());
    if (!file.Key_File_Save(Path, {}, Owner_Only)) {
        Report(QStringLiteral("The controller password could not be remembered: %1").arg(file.Key_File_Error));
        return false;
    }
    // A store written before by another tool may be readable by others.
    QFile::setPermissions(Path, Owner_Only);
    if (!old_read)
        return true;
    // Only once the store holds them do the entries leave the old file.
    const bool all_taken = old.Key_File_Keys.isEmpty();
    const bool old_done = all_taken ? QFile::remove(Old_Path) : old.Key_File_Save(Old_Path);
    if (!old_done)
        Report(QStringLiteral("The old passwords file %1 was taken over but could not be %2; delete it, it holds "
                              "passwords in the clear.")
                   .arg(Old_Path, all_taken ? QStringLiteral("deleted") : QStringLiteral("updated")));
    return true;
}

QString Default_Password_Store_Path()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation)
        + QStringLiteral("/ViretoGAS/controller_passwords.txt");
}
