#include "program/sibling_programs.h"
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTimer>
#include <gtest/gtest.h>

namespace
{

QString Unique(const char* name)
{
    return QStringLiteral("%1_%2").arg(QLatin1String(name)).arg(QCoreApplication::applicationPid());
}

} // namespace

TEST(Sibling_Programs, OnlyTheLastOneFoundIsClosedAndItsAnswerIsAwaited)
{
    int closed_a = 0;
    int closed_b = 0;
    Sibling_Listener a(Unique("TForm_Test_A"), [&](std::function<void()> reply) {
        ++closed_a;
        reply();
    });
    // B lets go of its port a little later and answers then.
    Sibling_Listener b(Unique("TForm_Test_B"), [&](std::function<void()> reply) {
        ++closed_b;
        QTimer::singleShot(150, reply);
    });
    ASSERT_TRUE(a.Listening());
    ASSERT_TRUE(b.Listening());
    QElapsedTimer time;
    time.start();
    const QString closed
        = Close_Last_Sibling({ Unique("TForm_Absent"), Unique("TForm_Test_A"), Unique("TForm_Test_B") }, 2000);
    EXPECT_EQ(closed, Unique("TForm_Test_B"));
    EXPECT_EQ(closed_a, 0);
    EXPECT_EQ(closed_b, 1);
    EXPECT_GE(time.elapsed(), 140);
    EXPECT_LT(time.elapsed(), 1900);
}

TEST(Sibling_Programs, NoneRunningAsksNobodyAndASilentOneIsWaitedForAtMostTheLimit)
{
    EXPECT_TRUE(Close_Last_Sibling({ Unique("TForm_Nobody") }, 2000).isEmpty());
    Sibling_Listener silent(Unique("TForm_Silent"), [](std::function<void()>) {});
    QElapsedTimer time;
    time.start();
    EXPECT_EQ(Close_Last_Sibling({ Unique("TForm_Silent") }, 300), Unique("TForm_Silent"));
    EXPECT_GE(time.elapsed(), 290);
    EXPECT_LT(time.elapsed(), 1500);
}

TEST(Sibling_Programs, ASocketLeftByACrashIsTakenOver)
{
    const QString name = Unique("TForm_Left");
    {
        Sibling_Listener first(name, [](std::function<void()> reply) { reply(); });
        ASSERT_TRUE(first.Listening());
    }
    Sibling_Listener second(name, [](std::function<void()> reply) { reply(); });
    EXPECT_TRUE(second.Listening());
}
