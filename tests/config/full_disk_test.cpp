/*
 * Mounts a small tmpfs over a folder, writes the old file, fills the remaining space and only then
 * runs the save under test. That order is essential, because the old file needs its room before
 * the filler takes the rest. The saves covered are a key file, a car file, a history copy and the
 * settings at exit. Each has to report failure and leave the earlier bytes in place; where the
 * mount is not possible, the test is skipped.
 */
#include "car_file_fakes.h"
#include "config/config_history.h"
#include "config/key_file.h"
#include "config/settings.h"
#include "small_tmpfs.h"
#include "test_support.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

// Saves on a file system that is really full: the old file stays byte for byte and
// the failure is reported as a full disk.  Files under 16 KB matter most, since a
// buffered write meets the full disk only when the file is already being replaced.

namespace
{

using test_support::Read_File;
using test_support::Write_File;

QStringList Entries(const QString& folder)
{
    // Hidden and System are included so that a stray temporary file with a leading dot is listed
    // too; sorting by name allows comparison with a fixed list.
    return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
}

// A macro rather than a function, because GTEST_SKIP returns from the function it stands in and
// would otherwise not end the test.
#define SKIP_WITHOUT_TMPFS(disk)                                                                                       \
    if (!(disk).Is_Mounted())                                                                                          \
    GTEST_SKIP() << "cannot mount a small tmpfs here"

} // namespace

TEST(Full_Disk, KeyFileSaveBelowAndAboveTheBufferKeepsTheOldFile)
{
    for (const int value_size : { 100, 8 * 1024, 15 * 1024, 40 * 1024 }) {
        SCOPED_TRACE(value_size);
        QTemporaryDir dir;
        // Declared after dir and therefore destroyed first, before the folder it is mounted on is
        // removed.
        Small_Tmpfs disk(dir.path(), 64);
        SKIP_WITHOUT_TMPFS(disk);
        const QString path = dir.filePath("car.cfg");
        const QByteArray old = "PG_RPM                       700 {old}\r\n";
        ASSERT_TRUE(Write_File(path, old));
        ASSERT_TRUE(disk.Fill());

        Key_File file;
        ASSERT_TRUE(file.Key_File_Open(path));
        file.Key_File_Write("Big", QByteArray(value_size, 'x'), "");
        EXPECT_FALSE(file.Key_File_Save(path));
        EXPECT_TRUE(file.Key_File_Disk_Full) << file.Key_File_Error.toStdString();
        EXPECT_TRUE(file.Key_File_Error.contains(path));
        EXPECT_EQ(Read_File(path), old);
        EXPECT_EQ(Entries(dir.path()), (QStringList { "car.cfg", "filler" })) << "no temporary file is left";
    }
}

TEST(Full_Disk, CarFileSaveSaysTheDiskIsFullAndKeepsTheFileAndItsHistory)
{
    Car_File_Fixture f;
    Small_Tmpfs disk(f.Cars(), 64);
    SKIP_WITHOUT_TMPFS(disk);
    const QByteArray old = "PG_RPM                       700 {old}\r\n";
    f.Write(f.Path(QStringLiteral("AB123.cfg")), old);
    ASSERT_TRUE(disk.Fill());

    const Car_File_Result result = f.Car_File.CFG_Save_File();
    EXPECT_FALSE(result.Ok());
    EXPECT_EQ(result.Message_Key, QStringLiteral("Error_Disk_is_full"));
    // The message shows the sentence and this detail under it: the detail names the file without saying again
    // that the disk is full.
    EXPECT_TRUE(result.Detail.contains(f.Path(QStringLiteral("AB123.cfg")))) << result.Detail.toStdString();
    EXPECT_FALSE(result.Detail.contains(QStringLiteral("disk is full"), Qt::CaseInsensitive))
        << result.Detail.toStdString();
    EXPECT_FALSE(result.Detail.contains(QStringLiteral("No space left"), Qt::CaseInsensitive))
        << result.Detail.toStdString();
    EXPECT_EQ(f.Read(f.Path(QStringLiteral("AB123.cfg"))), old);
    // The listing also shows that neither a new folder nor a temporary file was left beside the
    // car file.
    EXPECT_EQ(Entries(f.Cars()), (QStringList { "AB123.cfg", "filler" }));
}

TEST(Full_Disk, HistoryCopyFailsWithoutLeavingACutCopy)
{
    QTemporaryDir dir;
    Small_Tmpfs disk(dir.path(), 64);
    SKIP_WITHOUT_TMPFS(disk);
    ASSERT_TRUE(Write_File(dir.filePath("AB123.cfg"), QByteArray(6000, 'k')));
    // A fixed time makes the path of the copy known in advance, so an earlier copy can be placed
    // exactly where the new one would go.
    const QDateTime when(QDate(2024, 3, 7), QTime(14, 5));
    const QString copy_path = CFG_History_Copy_Path(dir.path(), "AB123.cfg", when);
    ASSERT_TRUE(QDir().mkpath(QFileInfo(copy_path).path()));
    ASSERT_TRUE(Write_File(copy_path, "earlier copy"));
    ASSERT_TRUE(disk.Fill());

    const History_Copy_Result copy = CFG_History_Copy(dir.path(), "AB123.cfg", when);
    EXPECT_FALSE(copy.Copied);
    EXPECT_TRUE(copy.Error.contains(copy_path)) << copy.Error.toStdString();
    EXPECT_EQ(Read_File(copy_path), "earlier copy");
}

TEST(Full_Disk, SettingsWrittenAtExitKeepTheOldFile)
{
    QTemporaryDir dir;
    Small_Tmpfs disk(dir.path(), 64);
    SKIP_WITHOUT_TMPFS(disk);
    Settings_Environment environment;
    environment.Program_Folder = dir.path();
    Settings_Class settings(environment);
    const QString path = settings.Settings_File_Path();
    const QByteArray old = "Port_Name                    COM3 {port}\r\nPage_Number                  2 {page}\r\n";
    ASSERT_TRUE(Write_File(path, old));
    settings.Settings_Create();
    // Proves that the settings were loaded from this path before the disk is filled.
    ASSERT_EQ(settings.Port_Name, "COM3");
    ASSERT_TRUE(disk.Fill());

    settings.Save_by_Closed = true;
    // Page 5 differs from the stored 2, so a write that got through would change the file and fail
    // the byte comparison.
    settings.Page_Number = 5;
    EXPECT_FALSE(settings.Settings_Exit_Write());
    EXPECT_FALSE(settings.Settings_Error.isEmpty());
    EXPECT_EQ(Read_File(path), old);
}
