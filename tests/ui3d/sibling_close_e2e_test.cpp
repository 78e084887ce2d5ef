#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLocalSocket>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>
#include <gtest/gtest.h>
#include <memory>

namespace
{

bool Wait_For(const std::function<bool()>& done, int ms)
{
    QElapsedTimer timer;
    timer.start();
    while (!done()) {
        if (timer.elapsed() > ms)
            return false;
        QThread::msleep(20);
    }
    return true;
}

// A program of the family started as its own process, in its own base folder, with a runtime folder that only
// this test's processes share (so no program of the user's session is asked to close).
struct Child {
    Child(const QString& executable, const QString& runtime)
    {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime);
        environment.insert(QStringLiteral("ASAN_OPTIONS"), QStringLiteral("detect_leaks=0"));
        Process.setProcessEnvironment(environment);
        Process.setWorkingDirectory(Base.path());
        Process.setProgram(executable);
        Process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        Process.setStandardOutputFile(QProcess::nullDevice());
        Process.start();
    }
    ~Child()
    {
        if (Process.state() != QProcess::NotRunning) {
            Process.terminate();
            if (!Process.waitForFinished(5000))
                Process.kill();
            Process.waitForFinished(5000);
        }
    }
    QTemporaryDir Base;
    QProcess Process;
};

} // namespace

TEST(Sibling_Close_E2E, ASecondSorvikClosesTheRunningProgramOfTheFamilyAndStaysItself)
{
    struct Case {
        const char* Executable;
        const char* Socket;
    };
    const Case cases[] = {
        { SORVIK_EXECUTABLE, "TForm_CLB_3D" },
        { VIRETOGAS_EXECUTABLE, "TForm_ViretoGAS" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Executable);
        QTemporaryDir runtime;
        const QString first_socket = runtime.filePath(QString::fromLatin1(c.Socket));
        const QString sorvik_socket = runtime.filePath(QStringLiteral("TForm_CLB_3D"));
        Child first(QString::fromLatin1(c.Executable), runtime.path());
        ASSERT_TRUE(first.Process.waitForStarted(10000));
        ASSERT_TRUE(Wait_For([&] { return QFile::exists(first_socket); }, 30000)) << "the first one never listened";

        Child second(QString::fromLatin1(SORVIK_EXECUTABLE), runtime.path());
        ASSERT_TRUE(second.Process.waitForStarted(10000));
        // The first one ends on its own, normally, and has written its settings on the way out.
        ASSERT_TRUE(first.Process.waitForFinished(30000)) << "the first one was not closed";
        EXPECT_EQ(first.Process.exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(first.Process.exitCode(), 0);
        EXPECT_TRUE(QDir(first.Base.path()).entryList({ QStringLiteral("*.ini") }).size() == 1);
        // The second one runs on and takes the name of its kind over.
        ASSERT_TRUE(Wait_For([&] { return QFile::exists(sorvik_socket); }, 30000));
        EXPECT_EQ(second.Process.state(), QProcess::Running);
        // It still answers when asked to close later, as a program of the family does, and then ends normally.
        QLocalSocket ask;
        ask.connectToServer(sorvik_socket);
        ASSERT_TRUE(ask.waitForConnected(10000)) << "the second one no longer listens";
        ask.write("close\n");
        ASSERT_TRUE(ask.waitForBytesWritten(10000));
        QByteArray reply;
        while (!reply.contains("closed\n") && ask.waitForReadyRead(30000))
            reply += ask.readAll();
        EXPECT_EQ(reply, "closed\n");
        ASSERT_TRUE(second.Process.waitForFinished(30000)) << "the second one was not closed";
        EXPECT_EQ(second.Process.exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(second.Process.exitCode(), 0);
    }
}
