/*
 * Checks what program and arguments the updater is started with and when the start is refused, and
 * how a downloaded loader copy takes the old loader's place. Each test builds its own installation
 * folder in a temporary directory with Write_File. Recording_Starter takes the place of a real
 * process start, and the loader tests read the folder back to see what the replacement left there.
 */
#include "platform/separate_programs.h"
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace
{
// Keeps the last call's program and arguments and reports success each time, so a false from
// Start_Updater cannot come from the starter.
struct Recording_Starter : Process_Starter {
    QString Program;
    QStringList Arguments;
    int Calls = 0;
    bool Start_Detached(const QString& program, const QStringList& arguments) override
    {
        ++Calls;
        Program = program;
        Arguments = arguments;
        return true;
    }
};

// Permissions are set after the file is written and closed, so a mode without the write bit does
// not get in the way. A failed ASSERT leaves only this helper; the calling test goes on.
void Write_File(const QString& path, const QByteArray& bytes, QFile::Permissions permissions)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
    file.close();
    ASSERT_TRUE(QFile::setPermissions(path, permissions));
}

QByteArray Read_File(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}
} // namespace

TEST(Updater, StartsFromTheInstallationFolderWithProgramAndProductName)
{
    QTemporaryDir install;
    Write_File(install.filePath("QUpDate"), "#!/bin/sh\n", QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    Recording_Starter starter;
    EXPECT_TRUE(Start_Updater(install.path(), "MyGas", "ViretoGAS", starter));
    EXPECT_EQ(starter.Program, QDir(install.path()).absoluteFilePath("QUpDate"));
    EXPECT_EQ(starter.Arguments, (QStringList { "MyGas", "ViretoGAS" }));
}

TEST(Updater, MissingOrNotExecutableUpdaterIsIgnored)
{
    QTemporaryDir install;
    Recording_Starter starter;
    EXPECT_FALSE(Start_Updater(install.path(), "ViretoGAS", "ViretoGAS", starter));
    // The file now exists but has no execute bit, a second ground for refusal; the zero call count
    // below covers both tries.
    Write_File(install.filePath("QUpDate"), "data", QFile::ReadOwner | QFile::WriteOwner);
    EXPECT_FALSE(Start_Updater(install.path(), "ViretoGAS", "ViretoGAS", starter));
    EXPECT_EQ(starter.Calls, 0);
}

TEST(Loader_Replacement, DownloadedCopyReplacesTheLoaderAndIsExecutable)
{
    QTemporaryDir install;
    Write_File(install.filePath("QLoader"), "old",
        QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::ReadGroup | QFile::ExeGroup);
    // The copy has no execute bit, so the owner's and group's bits checked at the end must come
    // from the replacement.
    Write_File(install.filePath("QLoader_tmp"), "new", QFile::ReadOwner | QFile::WriteOwner);
    EXPECT_EQ(Replace_Loader_Program(install.path()), Loader_Replace_Result::Replaced);
    EXPECT_EQ(Read_File(install.filePath("QLoader")), "new");
    EXPECT_FALSE(QFile::exists(install.filePath("QLoader_tmp")));
    const QFile::Permissions p = QFile::permissions(install.filePath("QLoader"));
    EXPECT_TRUE(p.testFlag(QFile::ExeOwner));
    EXPECT_TRUE(p.testFlag(QFile::ExeGroup));
}

TEST(Loader_Replacement, NoCopyLeavesTheLoader)
{
    QTemporaryDir install;
    Write_File(install.filePath("QLoader"), "old", QFile::ReadOwner | QFile::ExeOwner);
    EXPECT_EQ(Replace_Loader_Program(install.path()), Loader_Replace_Result::No_Copy);
    EXPECT_EQ(Read_File(install.filePath("QLoader")), "old");
}

TEST(Loader_Replacement, FailedRenameKeepsTheOldLoaderAndTheCopy)
{
    QTemporaryDir install;
    // A non-empty folder in the loader's place cannot be replaced by a file.
    ASSERT_TRUE(QDir(install.path()).mkpath("QLoader/inside"));
    Write_File(install.filePath("QLoader_tmp"), "new", QFile::ReadOwner | QFile::WriteOwner);
    QString error;
    EXPECT_EQ(Replace_Loader_Program(install.path(), &error), Loader_Replace_Result::Failed);
    EXPECT_FALSE(error.isEmpty());
    EXPECT_TRUE(QFileInfo(install.filePath("QLoader/inside")).isDir());
    EXPECT_EQ(Read_File(install.filePath("QLoader_tmp")), "new");
}
