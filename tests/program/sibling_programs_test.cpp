/*
 * Real listeners in this process stand in for running programs, and Close_Last_Sibling asks them
 * over local sockets to close. Each listener gets a callback that must call reply once the program
 * has let go; the tests vary when and whether it does, and time the wait. The last test forks a
 * client that floods a listener, watches this process's memory meanwhile and then checks that an
 * ordinary close request still works.
 */
#include "program/sibling_programs.h"
#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QFile>
#include <QTimer>
#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

namespace
{

// The process id keeps two test runs on one machine off each other's sockets, while the same name
// asked for twice within a run gives the same string.
QString Unique(const char* name)
{
    return QStringLiteral("%1_%2").arg(QLatin1String(name)).arg(QCoreApplication::applicationPid());
}

// The program's resident memory in bytes.
qint64 Resident_Bytes()
{
    QFile statm(QStringLiteral("/proc/self/statm"));
    if (!statm.open(QIODevice::ReadOnly))
        return -1;
    const QList<QByteArray> fields = statm.readAll().simplified().split(' ');
    // The second field counts resident pages: 5000 pages of 4096 bytes give 20480000. A failure
    // gives -1, which the caller's check for a positive value catches.
    return fields.size() > 1 ? fields[1].toLongLong() * sysconf(_SC_PAGESIZE) : -1;
}

// A client of another process that pushes `size` bytes without a newline into the socket at `path`. It exits with
// 0 when the program drops it before all was sent, 1 when all went in, 2 when it cannot connect. Only system calls
// run in the child: the parent has threads.
pid_t Push_Without_Newline(const QByteArray& path, int size)
{
    // The buffer and the address are filled before the fork, so the child has nothing left to
    // prepare.
    static char chunk[4096];
    std::memset(chunk, 'x', sizeof chunk);
    sockaddr_un address {};
    address.sun_family = AF_UNIX;
    // At most one byte less than the field is copied; the zeroed structure then supplies the
    // terminator.
    std::memcpy(address.sun_path, path.constData(), std::min(size_t(path.size()), sizeof address.sun_path - 1));
    const pid_t child = fork();
    if (child != 0)
        return child;
    const int socket_fd = socket(AF_UNIX, SOCK_STREAM, 0);
    if (socket_fd < 0 || connect(socket_fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0)
        _exit(2);
    for (int sent = 0; sent < size;) {
        // Without MSG_NOSIGNAL a write to a closed connection would raise SIGPIPE and kill the
        // child before it could report 0.
        const ssize_t written = send(socket_fd, chunk, std::min(sizeof chunk, size_t(size - sent)), MSG_NOSIGNAL);
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0)
            _exit(0);
        sent += int(written);
    }
    // _exit skips the exit handlers and buffered output that the child inherited from the parent.
    _exit(1);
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
    // The answer comes after 150 ms, with 10 ms of slack here. Staying under 1900 shows that the
    // answer ended the wait, not the limit of 2000.
    EXPECT_GE(time.elapsed(), 140);
    EXPECT_LT(time.elapsed(), 1900);
}

TEST(Sibling_Programs, NoneRunningAsksNobodyAndASilentOneIsWaitedForAtMostTheLimit)
{
    EXPECT_TRUE(Close_Last_Sibling({ Unique("TForm_Nobody") }, 2000).isEmpty());
    // The callback drops reply, so the wait runs to its limit; the name is returned all the same.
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

TEST(Sibling_Programs, AClientThatSendsNoLineIsDroppedAndWhatItSentIsNotKept)
{
    const QString name = Unique("TForm_Flooded");
    int closed = 0;
    Sibling_Listener listener(name, [&](std::function<void()> reply) {
        ++closed;
        reply();
    });
    ASSERT_TRUE(listener.Listening());
    // A close request first, so that what answering a client costs once is spent before the measure.
    ASSERT_EQ(Close_Last_Sibling({ name }, 5000), name);
    ASSERT_EQ(closed, 1);

    const qint64 before = Resident_Bytes();
    ASSERT_GT(before, 0);
    const pid_t client = Push_Without_Newline(Sibling_Socket_Path(name).toLocal8Bit(), 1024 * 1024);
    ASSERT_GT(client, 0);
    int status = 0;
    pid_t ended = 0;
    const QDeadlineTimer deadline(30000);
    // The listener runs on this thread's event loop, so a blocking waitpid would keep it from
    // reading and dropping the client.
    while ((ended = waitpid(client, &status, WNOHANG)) == 0 && !deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    if (ended == 0) {
        // The child is killed and then reaped, so that it does not outlive the failed test.
        kill(client, SIGKILL);
        waitpid(client, &status, 0);
        FAIL() << "the client was never dropped";
    }
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << "1: all of the megabyte went in, 2: no connection";
    const qint64 grown = Resident_Bytes() - before;
    // The client offers 1 MiB, sixteen times this bound, so keeping all of it would show.
    EXPECT_LT(grown, 64 * 1024) << grown << " bytes";
    EXPECT_EQ(closed, 1);

    // The program still answers a close request.
    EXPECT_EQ(Close_Last_Sibling({ name }, 5000), name);
    EXPECT_EQ(closed, 2);
}
