// Writes that the kernel takes only in part: a limit on the file size makes it take the first bytes and refuse the
// rest, as a file system that fills during the write does. Such a write sets no error of its own in QFile.
#include "platform/regular_file.h"
#include <QFile>
#include <QTemporaryDir>
#include <csignal>
#include <gtest/gtest.h>
#include <sys/resource.h>

namespace
{

// The process's file-size limit lowered while it lives; the signal the kernel sends for it is ignored meanwhile,
// so that the write returns short instead of ending the test.
class File_Size_Limit
{
public:
    explicit File_Size_Limit(rlim_t bytes)
    {
        Old_Handler = std::signal(SIGXFSZ, SIG_IGN);
        Have_Old = ::getrlimit(RLIMIT_FSIZE, &Old) == 0;
        rlimit limit = Old;
        limit.rlim_cur = bytes;
        Set = Have_Old && ::setrlimit(RLIMIT_FSIZE, &limit) == 0;
    }
    ~File_Size_Limit()
    {
        if (Set)
            ::setrlimit(RLIMIT_FSIZE, &Old);
        std::signal(SIGXFSZ, Old_Handler);
    }
    File_Size_Limit(const File_Size_Limit&) = delete;
    File_Size_Limit& operator=(const File_Size_Limit&) = delete;
    bool Set = false;

private:
    rlimit Old {};
    bool Have_Old = false;
    void (*Old_Handler)(int) = SIG_DFL;
};

QByteArray Read_All(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<unreadable>");
}

} // namespace

TEST(Regular_File, AWriteCutShortIsADiskFullAndKeepsTheOldFile)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("car.cfg"));
    const QByteArray old_text = "Old contents\n";
    ASSERT_EQ(Save_Regular_File(path, old_text).Saved, true);
    const QByteArray new_text(4000, 'x');
    Regular_File_Save saved;
    {
        File_Size_Limit limit(1000);
        ASSERT_TRUE(limit.Set);
        saved = Save_Regular_File(path, new_text);
    }
    EXPECT_FALSE(saved.Saved);
    EXPECT_TRUE(saved.Disk_Full);
    EXPECT_TRUE(saved.Error.contains(QStringLiteral("disk is full"))) << saved.Error.toStdString();
    EXPECT_TRUE(saved.Error.contains(path)) << saved.Error.toStdString();
    EXPECT_FALSE(saved.Error.contains(QStringLiteral("Unknown error"))) << saved.Error.toStdString();
    EXPECT_EQ(Read_All(path), old_text);
}

TEST(Regular_File, AnAppendCutShortIsADiskFullAndTakesItsPartBack)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("QG_TxRx.err"));
    const QByteArray old_text = "First record\n";
    QString error;
    {
        QFile file;
        ASSERT_TRUE(Open_Regular_File_For_Append(file, path, error)) << error.toStdString();
        ASSERT_TRUE(Append_Whole(file, path, old_text, error)) << error.toStdString();
        File_Size_Limit limit(1000);
        ASSERT_TRUE(limit.Set);
        EXPECT_FALSE(Append_Whole(file, path, QByteArray(4000, 'y'), error));
    }
    EXPECT_TRUE(error.contains(QStringLiteral("disk is full"))) << error.toStdString();
    EXPECT_FALSE(error.contains(QStringLiteral("Unknown error"))) << error.toStdString();
    EXPECT_EQ(Read_All(path), old_text);
}
