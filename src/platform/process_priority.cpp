/*
 * Turns priority names into nice values, applies them and reads the result back.
 * Process_Priority::Set_Priority leaves the outcome of Set_Nice aside and answers through
 * Get_Priority, so after a refusal the caller still gets the name of what is in effect.
 */
#include "platform/process_priority.h"

#include <QDir>
#include <cerrno>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>

QStringList Priority_Names()
{
    return { QStringLiteral("RealTime"), QStringLiteral("High"), QStringLiteral("Normal"), QStringLiteral("Idle") };
}

std::optional<int> Priority_Nice_Of_Name(const QString& name)
{
    if (name == u"RealTime")
        return -15;
    if (name == u"High")
        return -10;
    if (name == u"Normal")
        return 0;
    if (name == u"Idle")
        return 19;
    return std::nullopt;
}

QString Priority_Name_Of_Nice(int nice)
{
    // The limits lie between the values that Priority_Nice_Of_Name gives, so -15, -10, 0 and 19
    // each come back as their own name, and a value set elsewhere falls into a class near it: -7
    // reads as "High".
    if (nice <= -13)
        return QStringLiteral("RealTime");
    if (nice <= -6)
        return QStringLiteral("High");
    if (nice <= 9)
        return QStringLiteral("Normal");
    return QStringLiteral("Idle");
}

bool Linux_Priority_System::Set_Nice(int nice)
{
    // Linux keeps the nice value per thread: set it on the calling thread first
    // (its result is the answer), then on the other threads of the process.
    if (setpriority(PRIO_PROCESS, 0, nice) != 0)
        return false;
    // The thread id, not the process id, since the caller need not be the main thread.
    const pid_t self = pid_t(syscall(SYS_gettid));
    const QStringList tasks = QDir(QStringLiteral("/proc/self/task")).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    for (const QString& task : tasks) {
        bool ok = false;
        const int id = task.toInt(&ok);
        // The result is not looked at: a thread may have ended since the folder was listed.
        if (ok && id != self)
            setpriority(PRIO_PROCESS, id_t(id), nice);
    }
    return true;
}

std::optional<int> Linux_Priority_System::Nice() const
{
    // -1 is also a valid nice value; only errno, cleared beforehand, tells it from a failure.
    errno = 0;
    const int nice = getpriority(PRIO_PROCESS, 0);
    if (nice == -1 && errno != 0)
        return std::nullopt;
    return nice;
}

QString Process_Priority::Get_Priority(const QString& current_name) const
{
    const std::optional<int> nice = System_.Nice();
    return nice ? Priority_Name_Of_Nice(*nice) : current_name;
}

QString Process_Priority::Set_Priority(const QString& name, const QString& current_name)
{
    if (const std::optional<int> nice = Priority_Nice_Of_Name(name))
        System_.Set_Nice(*nice);
    return Get_Priority(current_name);
}
