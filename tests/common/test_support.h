#pragma once
#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QFile>
#include <QString>
#include <functional>

// Helpers shared by the test programs.
namespace test_support {

// A whole file, or "<unreadable>" when it cannot be read.
inline QByteArray Read_File(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<unreadable>");
}

inline bool Write_File(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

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
