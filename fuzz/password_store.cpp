#include "config/password_store.h"
#include "fuzz_folder.h"

#include <QFileInfo>
#include <cstdint>
#include <cstdlib>

// The remembered-password store and the old plain passwords file are files of the user's PC that anything may
// have written. The input is the store, then (after a "\n--\n" line) the old file, then the password to remember.
// Nothing may crash; a store that cannot be used is moved aside, never written over; after a Remember that
// succeeded the password is known in any letter case and the store is private to its owner.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QList<QByteArray> parts = Fuzz_Parts(data, size);
    static const QString store_path = Fuzz_Path(QStringLiteral("config/passwords.txt"));
    static const QString old_path = Fuzz_Path(QStringLiteral("Passwords.txt"));
    for (const QString& path : { store_path, store_path + QStringLiteral(".unreadable"), old_path })
        QFile::remove(path);
    if (!parts.value(0).isEmpty() && !Fuzz_Write(store_path, parts.value(0)))
        std::abort();
    if (parts.size() > 1 && !Fuzz_Write(old_path, parts.value(1)))
        std::abort();
    // A printable password of the length the password window takes; letter case does not count.
    QByteArray password = parts.value(2).left(8);
    for (char& c : password)
        c = char('!' + uchar(c) % 94);

    Remembered_Passwords store(store_path, old_path, 3);
    store.Knows("ANY");
    if (password.isEmpty())
        return 0;
    store.Knows(password);
    if (!store.Remember(password, "fuzz", QDateTime(QDate(2026, 1, 2), QTime(3, 4, 5))))
        return 0;
    Remembered_Passwords again(store_path, old_path, 3);
    if (!again.Knows(password) || !again.Knows(password.toLower()) || !again.Knows(password.toUpper()))
        std::abort();
    if (QFileInfo(store_path).permissions() & (QFile::ReadGroup | QFile::ReadOther | QFile::WriteOther))
        std::abort();
    return 0;
}
