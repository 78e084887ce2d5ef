#pragma once
#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QString>
#include <functional>

// Helpers shared by the test programs.
namespace test_support {

inline QString Fixture_Path(const QString& name)
{
    return QStringLiteral(VIRETO_FIXTURES_DIR "/") + name;
}

// Runs the event loop until the condition holds or the time is up; no fixed sleeps.
inline bool Wait_Until(const std::function<bool()>& condition, int timeout_ms = 3000)
{
    QDeadlineTimer deadline(timeout_ms);
    while (!condition()) {
        if (deadline.hasExpired())
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    }
    return true;
}

} // namespace test_support
