#include "link/temperature_table.h"
#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace
{

struct Fake_Listener : Temperature_Table_Listener {
    int Missing = 0;
    int Found = 0;
    int Refused = 0;
    void Temperature_Table_Missing(const QString&) override { ++Missing; }
    void Temperature_Table_Found() override { ++Found; }
    void Temperature_Write_Refused(const QString&) override { ++Refused; }
};

void Write_Table(const QString& path, const std::vector<int>& entries)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    QByteArray bytes;
    for (int e : entries) {
        bytes.append(char(e & 0xFF));
        bytes.append(char((e >> 8) & 0xFF));
    }
    file.write(bytes);
}

std::vector<int> Falling_Table()
{
    std::vector<int> entries;
    for (int i = 0; i < 1024; ++i)
        entries.push_back(1500 - i * 1900 / 1023);
    return entries;
}

struct Table_Test : ::testing::Test {
    QTemporaryDir Dir;
    QString Path = Dir.filePath(QStringLiteral("ViretoGAS.dat"));
    Fake_Listener Listener;
    Temperature_Table Table { Path, &Listener };
};

} // namespace

TEST_F(Table_Test, FallingTable)
{
    const std::vector<int> entries = Falling_Table();
    Write_Table(Path, entries);
    EXPECT_EQ(Table.Unpack_Temperature(0), 1500);
    EXPECT_EQ(Table.Unpack_Temperature(1023), -400);
    EXPECT_EQ(Table.Unpack_Temperature(0x400 | 5), entries[5]); // only the low 10 bits count
    // 20 degrees packs to the entry nearest 200 (the later one on a tie).
    int expected = 0;
    for (int i = 0; i < 1024; ++i)
        if (std::abs(entries[i] - 200) <= std::abs(entries[expected] - 200))
            expected = i;
    EXPECT_EQ(Table.Pack_Temperature(20), expected);
    EXPECT_EQ(Table.Pack_Temperature(200), 0);
    EXPECT_EQ(Table.Pack_Temperature(-100), 1023);
    EXPECT_EQ(Listener.Missing, 0);
    EXPECT_EQ(Listener.Found, 0);
}

TEST_F(Table_Test, TiesMoveOnToTheLaterEntry)
{
    Write_Table(Path, { 500, 300, 100, 100, -100 });
    EXPECT_EQ(Table.Pack_Temperature(10), 3);
    Write_Table(Path, { 300, 150, 50, -50, -150 });
    EXPECT_EQ(Table.Pack_Temperature(0), 3);
    Write_Table(Path, { -20, -10, 0, 10, 20 });
    EXPECT_EQ(Table.Unpack_Temperature(3), 10);
}

TEST_F(Table_Test, ShortTable)
{
    Write_Table(Path, { 800, 700, 600 });
    EXPECT_EQ(Table.Unpack_Temperature(2), 600);
    EXPECT_EQ(Table.Unpack_Temperature(3), 0);
    EXPECT_EQ(Table.Unpack_Temperature(1023), 0);
    EXPECT_EQ(Table.Pack_Temperature(0), 2);
    // An odd byte at the end is no entry.
    QFile file(Path);
    ASSERT_TRUE(file.open(QIODevice::Append));
    file.write("\x01");
    file.close();
    EXPECT_EQ(Table.Unpack_Temperature(3), 0);
    Write_Table(Path, {});
    EXPECT_EQ(Table.Pack_Temperature(20), 0);
}

TEST_F(Table_Test, MissingFileIsReportedOnceAndWorksAgainWhenItReturns)
{
    EXPECT_EQ(Table.Unpack_Temperature(10), 0);
    EXPECT_EQ(Table.Unpack_Temperature(10), 0);
    EXPECT_FALSE(Table.Pack_Temperature(20).has_value());
    EXPECT_EQ(Listener.Missing, 1);
    EXPECT_FALSE(Table.Table_Found());

    Write_Table(Path, { 100, 200, 300 });
    EXPECT_EQ(Table.Unpack_Temperature(1), 200);
    EXPECT_EQ(Listener.Found, 1);
    EXPECT_TRUE(Table.Table_Found());
    EXPECT_EQ(Table.Unpack_Temperature(2), 300);
    EXPECT_EQ(Listener.Found, 1);

    QFile::remove(Path);
    EXPECT_EQ(Table.Unpack_Temperature(1), 0);
    EXPECT_EQ(Listener.Missing, 2);
}

TEST_F(Table_Test, WithoutTheTableAParameterKeepsItsControllerCode)
{
    Write_Table(Path, { 100, 200, 300 });
    EXPECT_EQ(Table.Unpack_Parameter(0x41, 0x0002), 300);
    EXPECT_EQ(Table.Pack_Parameter(0x41, 10), 0);
    QFile::remove(Path);
    EXPECT_EQ(Table.Unpack_Parameter(0x41, 0x0102), 0);
    // The code as the controller sent it goes back unchanged, never leftover bytes.
    EXPECT_EQ(Table.Pack_Parameter(0x41, 50), 0x0102);
    EXPECT_EQ(Listener.Refused, 0);
    // No code known for this parameter: the write is refused and the user told.
    EXPECT_FALSE(Table.Pack_Parameter(0x9C, 50).has_value());
    EXPECT_EQ(Listener.Refused, 1);
    EXPECT_EQ(Listener.Missing, 1);
}

namespace
{
// Gives a file a modification time long past, as a table copied with its times has; returns once the file
// system's clock shows a later change time than the file's, so that the next write has another one.
void Settle(const QString& path, const QDateTime& when)
{
    {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::ReadWrite));
        ASSERT_TRUE(file.setFileTime(when, QFileDevice::FileModificationTime));
    }
    const QDateTime changed = QFileInfo(path).metadataChangeTime();
    const QString probe = path + QStringLiteral(".clock");
    for (int i = 0; i < 1000; ++i) {
        QFile file(probe);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.close();
        if (QFileInfo(probe).metadataChangeTime() > changed)
            break;
    }
    QFile::remove(probe);
}
} // namespace

TEST_F(Table_Test, AnOldTableChangedInPlaceOrReplacedIsTakenAtTheNextConversion)
{
    const QDateTime past = QDateTime::currentDateTime().addSecs(-3600);
    Write_Table(Path, std::vector<int>(1024, 250));
    Settle(Path, past);
    EXPECT_EQ(Table.Unpack_Temperature(7), 250);
    EXPECT_EQ(Table.Unpack_Temperature(8), 250);

    // The same size, the same modification time: only the file's own change time tells.
    Write_Table(Path, std::vector<int>(1024, -120));
    Settle(Path, past);
    EXPECT_EQ(Table.Unpack_Temperature(7), -120);
    EXPECT_EQ(Table.Pack_Temperature(-12), 1023);

    // Another file put in its place.
    const QString other = Dir.filePath(QStringLiteral("other.dat"));
    Write_Table(other, Falling_Table());
    Settle(other, past);
    ASSERT_TRUE(QFile::remove(Path));
    ASSERT_TRUE(QFile::rename(other, Path));
    EXPECT_EQ(Table.Unpack_Temperature(0), 1500);

    // Removed: no value, said once.
    ASSERT_TRUE(QFile::remove(Path));
    EXPECT_EQ(Table.Unpack_Temperature(0), 0);
    EXPECT_EQ(Table.Pack_Temperature(20), std::nullopt);
    EXPECT_EQ(Listener.Missing, 1);
}

TEST_F(Table_Test, ATableRewrittenAtOnceIsNeverTakenFromItsEarlierReading)
{
    // Two writes within the file system clock's step can leave every time stamp alike.
    for (int value = 1; value <= 20; ++value) {
        Write_Table(Path, std::vector<int>(1024, value));
        ASSERT_EQ(Table.Unpack_Temperature(3), value);
    }
}
