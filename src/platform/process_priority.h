#pragma once
#include <QString>
#include <QStringList>
#include <optional>

// Process priority by the names of the Settings page.  The names map to nice
// values; "RealTime" is only the lowest nice value we ask for, never real-time
// scheduling, which could starve the desktop.  What the system grants is read
// back: an ordinary user may raise the nice value but not lower it again.

// "RealTime", "High", "Normal", "Idle", in the order of the priority list.
QStringList Priority_Names();

// The nice value asked for by a name (RealTime -15, High -10, Normal 0,
// Idle 19); empty for any other name.
std::optional<int> Priority_Nice_Of_Name(const QString& name);

// The name of the class a nice value belongs to: up to -13 "RealTime", up
// to -6 "High", up to 9 "Normal", above "Idle".
QString Priority_Name_Of_Nice(int nice);

// The operating system's side, a seam for tests.
class Priority_System
{
public:
    virtual ~Priority_System() = default;
    // Asks for a nice value for the whole process; false when refused.
    virtual bool Set_Nice(int nice) = 0;
    // The nice value in effect; empty when it cannot be read.
    virtual std::optional<int> Nice() const = 0;
};

// setpriority/getpriority on every thread of this process.
class Linux_Priority_System final : public Priority_System
{
public:
    bool Set_Nice(int nice) override;
    std::optional<int> Nice() const override;
};

class Process_Priority
{
public:
    explicit Process_Priority(Priority_System& system)
        : System_(system)
    {
    }

    // The name of the priority in effect; the current name when the value
    // cannot be read.
    QString Get_Priority(const QString& current_name) const;

    // Asks for the priority of a name (another name changes nothing) and
    // returns the name of what the system granted, to be stored.
    QString Set_Priority(const QString& name, const QString& current_name);

private:
    Priority_System& System_;
};
