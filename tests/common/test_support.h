#pragma once
#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QFile>
#include <QString>
#include <QtGlobal>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <random>

// Helpers shared by the test programs.
namespace test_support
{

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

// A bounded wait of a test in milliseconds, stretched by the factor in VIRETO_TEST_TIME_SCALE (default 1, never
// below 1) so that a slow machine, a sanitizer build under load, gets more time without each test naming its own
// margin. A wait only grows, so a time that must have passed still has.
inline int Test_Time(int ms)
{
    static const double scale = [] {
        bool ok = false;
        const double factor = qEnvironmentVariable("VIRETO_TEST_TIME_SCALE").toDouble(&ok);
        return ok && factor >= 1.0 && factor <= 100.0 ? factor : 1.0;
    }();
    return int(ms * scale);
}

// Runs the event loop until the condition holds or the (scaled) time is up; no fixed sleeps.
inline bool Wait_Until(const std::function<bool()>& condition, int timeout_ms = 3000)
{
    QDeadlineTimer deadline(Test_Time(timeout_ms));
    while (!condition()) {
        if (deadline.hasExpired())
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    }
    return true;
}

// The seed of a generated test's new case: the one `variable` names (to repeat a failure), else the one of the
// whole run in VIRETO_TEST_SEED (test.sh draws it once, so the rerun of a failed test tries the same cases), else a
// fresh one. Printed either way, with how to repeat it.
inline uint32_t Run_Seed(const char* variable, const char* what)
{
    bool ok = false;
    uint32_t seed = qEnvironmentVariable(variable).toUInt(&ok);
    if (!ok)
        seed = qEnvironmentVariable("VIRETO_TEST_SEED").toUInt(&ok);
    if (!ok)
        seed = std::random_device {}();
    std::printf("%s: seed %u (%s=%u repeats it)\n", what, seed, variable, seed);
    return seed;
}

} // namespace test_support
