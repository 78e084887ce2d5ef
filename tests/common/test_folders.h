#pragma once
#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtGlobal>
#include <gtest/gtest.h>
#include <memory>

namespace test_support
{

// The user's runtime and config folders replaced by fresh ones of the test's own while it lives: the programs keep
// their sibling sockets and remembered passwords there, so two tests running at once never close each other's
// program, and a password one run remembered never unlocks another's controller. Programs a test starts inherit
// them.
class Private_Folders
{
public:
    Private_Folders()
        : Old_Runtime(qgetenv("XDG_RUNTIME_DIR"))
        , Old_Config(qgetenv("XDG_CONFIG_HOME"))
        , Had_Runtime(qEnvironmentVariableIsSet("XDG_RUNTIME_DIR"))
        , Had_Config(qEnvironmentVariableIsSet("XDG_CONFIG_HOME"))
    {
        // The temporary folder is made with mode 0700, as a runtime folder must be.
        const QDir root(Root.path());
        root.mkpath(QStringLiteral("config"));
        qputenv("XDG_RUNTIME_DIR", QFile::encodeName(Root.path()));
        qputenv("XDG_CONFIG_HOME", QFile::encodeName(root.filePath(QStringLiteral("config"))));
    }
    ~Private_Folders()
    {
        Restore("XDG_RUNTIME_DIR", Had_Runtime, Old_Runtime);
        Restore("XDG_CONFIG_HOME", Had_Config, Old_Config);
    }
    Private_Folders(const Private_Folders&) = delete;
    Private_Folders& operator=(const Private_Folders&) = delete;

    QString Runtime() const { return Root.path(); }
    QString Config() const { return QDir(Root.path()).filePath(QStringLiteral("config")); }

private:
    static void Restore(const char* name, bool had, const QByteArray& value)
    {
        if (had)
            qputenv(name, value);
        else
            qunsetenv(name);
    }

    QTemporaryDir Root { QDir::tempPath() + QStringLiteral("/vireto-test-XXXXXX") };
    QByteArray Old_Runtime;
    QByteArray Old_Config;
    bool Had_Runtime;
    bool Had_Config;
};

// Fresh private folders for every test of a program, also when one program runs many tests.
class Private_Folders_Per_Test : public ::testing::EmptyTestEventListener
{
    void OnTestStart(const ::testing::TestInfo&) override { Folders = std::make_unique<Private_Folders>(); }
    void OnTestEnd(const ::testing::TestInfo&) override { Folders.reset(); }

    std::unique_ptr<Private_Folders> Folders;
};

} // namespace test_support
