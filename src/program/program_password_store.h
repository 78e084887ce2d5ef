#pragma once
#include "config/password_store.h"
#include "link/password_lock.h"
#include <QDateTime>
#include <functional>

// The lock's view of the remembered passwords: the per-user store with the old plain passwords file of the
// base folder.  A problem with the store (moved aside, not written) is reported once through `Report`.
class Program_Password_Store : public Password_Store
{
public:
    Program_Password_Store(QString store_path, QString old_file_path, std::function<void(const QString&)> report,
        int iterations = Remembered_Passwords::Default_Iterations)
        : Store(std::move(store_path), std::move(old_file_path), iterations)
        , Report(std::move(report))
    {
    }

    bool Knows(const QByteArray& password) const override
    {
        const bool known = Store.Knows(password);
        Pass_Report();
        return known;
    }
    void Remember(const QByteArray& password, const QByteArray& info) override
    {
        Store.Remember(password, info, Now ? Now() : QDateTime::currentDateTime());
        Pass_Report();
    }

    Remembered_Passwords& Remembered() { return Store; }
    // The moment an entry is remembered (tests fix it).
    std::function<QDateTime()> Now;

private:
    void Pass_Report() const
    {
        const QString text = Store.Take_Report();
        if (!text.isEmpty() && Report)
            Report(text);
    }

    // Looking up may move an unreadable store aside; the lock sees a lookup as a question only.
    mutable Remembered_Passwords Store;
    std::function<void(const QString&)> Report;
};
