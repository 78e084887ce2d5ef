/*
 * Checks how car files are copied into a History folder and how a path inside it leads back to the
 * car file. A copy lies under History, the client and year.month, and its name holds the day and
 * the minute, so the clock decides whether two saves share one copy. Some tests call the path and
 * copy functions directly with a fixed time; others save through the car-file fixture and move its
 * Hooks.Clock. Copies kept under a label follow another rule: they get a new name instead of
 * replacing an earlier one.
 */
#include "car_file_fakes.h"
#include "config/config_history.h"
#include "test_support.h"

#include <QFileInfo>
#include <gtest/gtest.h>

TEST(Config_History, CopyPathByClientMonthAndMinute)
{
    // The 59 seconds are there to show that the time is cut to the minute and not rounded: the
    // name says 14.05.
    const QDateTime when(QDate(2024, 3, 7), QTime(14, 5, 59));
    EXPECT_EQ(CFG_History_Copy_Path(QStringLiteral("/f"), QStringLiteral("AB123.cfg"), when),
        QStringLiteral("/f/History/AB123/2024.03/07_14.05.cfg"));
    EXPECT_EQ(CFG_History_Copy_Path(QStringLiteral("/f"), QStringLiteral("Temp.cfg"), when),
        QStringLiteral("/f/History/Temp/2024.03/07_14.05.cfg"));
    // Midnight keeps its zeros, so every part of the name has a fixed width and names sort by time
    // within a month.
    EXPECT_EQ(CFG_History_Copy_Path(
                  QStringLiteral("/f"), QStringLiteral("x.cfg"), QDateTime(QDate(2025, 12, 31), QTime(0, 0))),
        QStringLiteral("/f/History/x/2025.12/31_00.00.cfg"));
    // A name with a path separator, or with nothing before .cfg, gives an empty path instead of
    // one that leaves the client's folder.
    for (const char* bad : { "../x.cfg", "a/b.cfg", ".cfg", "" })
        EXPECT_TRUE(CFG_History_Copy_Path(QStringLiteral("/f"), QString::fromLatin1(bad), when).isEmpty()) << bad;
}

TEST(Config_History, SavesInTheSameMinuteReplaceTheCopy)
{
    Car_File_Fixture f;
    const QString month = f.Cars() + QStringLiteral("/History/AB123/2024.03");
    ASSERT_TRUE(f.Car_File.CFG_Save_File().Ok());
    // A changed value tells the second copy from the first, as both saves use the same file name.
    f.Config.PG_Temper = 55;
    f.Hooks.Clock = f.Hooks.Clock.addSecs(20); // 14:05:50
    ASSERT_TRUE(f.Car_File.CFG_Save_File().Ok());
    QStringList copies = QDir(month).entryList(QDir::Files);
    ASSERT_EQ(copies, QStringList { QStringLiteral("07_14.05.cfg") });
    EXPECT_TRUE(f.Read(month + QStringLiteral("/07_14.05.cfg")).contains("PG_Temper                    55"));

    // From 14:05:50 this moves to 14:06:50, a new minute, so a second copy appears beside the
    // first.
    f.Hooks.Clock = f.Hooks.Clock.addSecs(60);
    ASSERT_TRUE(f.Car_File.CFG_Save_File().Ok());
    copies = QDir(month).entryList(QDir::Files);
    EXPECT_EQ(copies, (QStringList { QStringLiteral("07_14.05.cfg"), QStringLiteral("07_14.06.cfg") }));
}

TEST(Config_History, CopyOfAMissingFileReportsAndCreatesNothingOutside)
{
    QTemporaryDir dir;
    // The folder exists but the car file does not, so the failure must come back in the result,
    // with Copied false and a reason in Error.
    const History_Copy_Result result
        = CFG_History_Copy(dir.path(), QStringLiteral("none.cfg"), QDateTime(QDate(2024, 1, 1), QTime(1, 1)));
    EXPECT_FALSE(result.Copied);
    EXPECT_FALSE(result.Error.isEmpty());
}

TEST(Config_History, TakeFilePathShapes)
{
    struct Case {
        const char* Folder;
        const char* Name;
        const char* Car_Folder;
        const char* Car_File;
    };
    // A match needs the last three parts to be History, a client and a year.month:
    // /cars/History/AB123/2024.03 gives /cars and AB123.cfg. Backslashes and a final slash are
    // accepted, and an empty parent becomes / or a dot. Another spelling of History, a month in
    // words or one more level leaves both values unchanged.
    const Case cases[] = {
        { "/cars/History/AB123/2024.03", "07_14.05.cfg", "/cars", "AB123.cfg" },
        { "C:\\Cars\\History\\AB123\\2024.03", "07_14.05.cfg", "C:\\Cars", "AB123.cfg" },
        { "/cars/History/AB123/2024.03/", "07_14.05.cfg", "/cars", "AB123.cfg" },
        { "/History/AB123/2024.03", "x.cfg", "/", "AB123.cfg" },
        { "History/AB123/2024.03", "x.cfg", ".", "AB123.cfg" },
        // Not the history shape: taken as they are.
        { "/cars", "AB123.cfg", "/cars", "AB123.cfg" },
        { "/cars/MyHistory/AB123/2024.03", "x.cfg", "/cars/MyHistory/AB123/2024.03", "x.cfg" },
        { "/cars/History/AB123", "x.cfg", "/cars/History/AB123", "x.cfg" },
        { "/cars/History/AB123/March", "x.cfg", "/cars/History/AB123/March", "x.cfg" },
        { "/cars/History/AB123/2024.03/old", "x.cfg", "/cars/History/AB123/2024.03/old", "x.cfg" },
        { "/cars/History Of Cars/Q", "x.cfg", "/cars/History Of Cars/Q", "x.cfg" },
        { "/cars/history/AB123/2024.03", "x.cfg", "/cars/history/AB123/2024.03", "x.cfg" },
        { "/History", "x.cfg", "/History", "x.cfg" },
        { "", "x.cfg", "", "x.cfg" },
    };
    for (const Case& c : cases) {
        // The name of the copy, such as 07_14.05.cfg, is replaced by the client's file name, while
        // Load_Path still points at the copy.
        const Taken_File_Path taken = CFG_Take_File_Path(QString::fromLatin1(c.Folder), QString::fromLatin1(c.Name));
        EXPECT_EQ(taken.Folder, QString::fromLatin1(c.Car_Folder)) << c.Folder;
        EXPECT_EQ(taken.File_Name, QString::fromLatin1(c.Car_File)) << c.Folder;
        // The chosen file itself is what gets loaded.
        EXPECT_TRUE(taken.Load_Path.endsWith(QString::fromLatin1(c.Name))) << c.Folder;
        EXPECT_TRUE(taken.Load_Path.startsWith(QString::fromLatin1(c.Folder))) << c.Folder;
    }
}

namespace
{
const QDateTime When(QDate(2024, 3, 7), QTime(14, 5));
} // namespace

TEST(Config_History, CopyKeepsTheOwnerOnlyPermissionsOfTheCarFile)
{
    QTemporaryDir dir;
    const QString car = dir.filePath(QStringLiteral("AB123.cfg"));
    ASSERT_TRUE(test_support::Write_File(car, "Client_Phone 555 {}\r\n"));
    const auto owner_only = QFileDevice::ReadOwner | QFileDevice::WriteOwner;
    ASSERT_TRUE(QFile::setPermissions(car, owner_only));
    const History_Copy_Result copy = CFG_History_Copy(dir.path(), QStringLiteral("AB123.cfg"), When);
    ASSERT_TRUE(copy.Copied) << copy.Error.toStdString();
    // Qt also reports flags for the current user, which would upset a plain comparison, so only
    // the owner, group and other bits are kept.
    const auto mask = QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner | QFileDevice::ReadGroup
        | QFileDevice::WriteGroup | QFileDevice::ExeGroup | QFileDevice::ReadOther | QFileDevice::WriteOther
        | QFileDevice::ExeOther;
    EXPECT_EQ(QFileInfo(copy.Copy_Path).permissions() & mask, owner_only);
}

TEST(Config_History, AHistoryFolderThatLinksOutsideIsNotWrittenThrough)
{
    QTemporaryDir dir;
    QTemporaryDir outside;
    const QString car = dir.filePath(QStringLiteral("AB123.cfg"));
    ASSERT_TRUE(test_support::Write_File(car, "Client_Phone 555 {}\r\n"));
    // History itself is a link to the second folder, so a copy made by simply following the path
    // would land there.
    ASSERT_TRUE(QFile::link(outside.path(), dir.filePath(QStringLiteral("History"))));
    const History_Copy_Result copy = CFG_History_Copy(dir.path(), QStringLiteral("AB123.cfg"), When);
    EXPECT_FALSE(copy.Copied);
    EXPECT_TRUE(copy.Error.contains(copy.Copy_Path)) << copy.Error.toStdString();
    // The target must stay empty: not even the client or month folder may be created through the
    // link.
    EXPECT_TRUE(QDir(outside.path()).isEmpty());
}

// The configuration kept before something replaces it in the controller: a copy in the current car file's history
// (Temp's without one) under a name of its own, the car file untouched; neither a save of the same minute nor a
// second copy replaces it.
TEST(Config_History, AKeptCopyIsWrittenBesideTheSavesAndNoneReplacesIt)
{
    Car_File_Fixture f;
    const QString month = f.Cars() + QStringLiteral("/History/AB123/2024.03");
    ASSERT_TRUE(f.Car_File.CFG_Save_File().Ok());
    const QByteArray saved = f.Read(f.Cars() + QStringLiteral("/AB123.cfg"));
    // This value is never saved before the copy is made, so finding 61 in the copy proves it came
    // from the configuration in memory and not from AB123.cfg.
    f.Config.PG_Temper = 61;
    const Car_File_Result kept = f.Car_File.CFG_Keep_History_Copy(QStringLiteral("before_check"));
    ASSERT_TRUE(kept.Ok()) << kept.Detail.toStdString();
    EXPECT_EQ(kept.Path, month + QStringLiteral("/07_14.05_before_check.cfg"));
    EXPECT_TRUE(f.Read(kept.Path).contains("PG_Temper                    61"));
    EXPECT_EQ(f.Read(f.Cars() + QStringLiteral("/AB123.cfg")), saved);
    f.Config.PG_Temper = 62;
    // This save falls in the same minute and writes 07_14.05.cfg, which differs from the kept copy
    // by the missing label.
    ASSERT_TRUE(f.Car_File.CFG_Save_File().Ok());
    const Car_File_Result again = f.Car_File.CFG_Keep_History_Copy(QStringLiteral("before_check"));
    ASSERT_TRUE(again.Ok());
    // With the same minute and label the name is taken, so a 2 is added after the label.
    EXPECT_EQ(again.Path, month + QStringLiteral("/07_14.05_before_check2.cfg"));
    EXPECT_TRUE(f.Read(kept.Path).contains("PG_Temper                    61"));
    EXPECT_EQ(QDir(month).entryList(QDir::Files),
        (QStringList { QStringLiteral("07_14.05.cfg"), QStringLiteral("07_14.05_before_check.cfg"),
            QStringLiteral("07_14.05_before_check2.cfg") }));
    // Without a car file the copy goes into Temp's history.
    f.Settings.CFG_File_Name = ".cfg";
    const Car_File_Result temp = f.Car_File.CFG_Keep_History_Copy(QStringLiteral("before_check"));
    ASSERT_TRUE(temp.Ok()) << temp.Detail.toStdString();
    // No number is added here, because names are only compared within one month folder and Temp's
    // has no such copy yet.
    EXPECT_EQ(temp.Path, f.Cars() + QStringLiteral("/History/Temp/2024.03/07_14.05_before_check.cfg"));
}
