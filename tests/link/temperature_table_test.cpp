#include "link/temperature_table.h"
#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <functional>
#include <gtest/gtest.h>
#include <random>

namespace
{

struct Fake_Listener : Temperature_Table_Listener {
    int Missing = 0;
    int Found = 0;
    int Refused = 0;
    QStringList Reasons;
    std::vector<std::pair<int, int>> Kept;
    void Temperature_Table_Missing(const QString&) override { ++Missing; }
    void Temperature_Table_Refused(const QString& path, const QString& reason) override
    {
        Temperature_Table_Listener::Temperature_Table_Refused(path, reason);
        Reasons << reason;
    }
    void Temperature_Table_Found() override { ++Found; }
    void Temperature_Write_Refused(const QString&) override { ++Refused; }
    void Temperature_Kept_Back(int code, int degrees) override { Kept.push_back({ code, degrees }); }
};

QByteArray Table_Bytes(const std::vector<int>& entries)
{
    QByteArray bytes;
    for (int e : entries) {
        bytes.append(char(e & 0xFF));
        bytes.append(char((e >> 8) & 0xFF));
    }
    return bytes;
}

void Write_Bytes(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    ASSERT_EQ(file.write(bytes), bytes.size());
}

// A whole table of 1024 entries: the entries given first, the last one repeated to the end.
void Write_Table(const QString& path, std::vector<int> entries)
{
    ASSERT_FALSE(entries.empty());
    entries.resize(1024, entries.back());
    Write_Bytes(path, Table_Bytes(entries));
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

// A file that is not a table of 2,048 bytes whose entries run one way within the sensor's range is taken as a
// missing table: said once with the reason, no temperature converted, and each temperature parameter goes back as
// the controller's own code, named as kept back.
TEST_F(Table_Test, AFileThatIsNoTableIsTakenAsAMissingOne)
{
    std::mt19937 random(105015);
    QByteArray noise(2048, '\0');
    for (char& b : noise)
        b = char(random() & 0xFF);
    std::vector<int> good = Falling_Table();
    std::vector<int> spike = good;
    spike[500] = 3000;
    std::vector<int> wavy = good;
    std::swap(wavy[10], wavy[11]);
    const struct {
        const char* What;
        std::function<void(const QString&)> Make;
        const char* Says;
    } cases[] = {
        { "empty", [](const QString& p) { Write_Bytes(p, {}); }, "0 bytes" },
        { "1,024 bytes", [&](const QString& p) { Write_Bytes(p, Table_Bytes(good).left(1024)); }, "1024 bytes" },
        { "2,049 bytes", [&](const QString& p) { Write_Bytes(p, Table_Bytes(good) + '\x01'); }, "2049 bytes" },
        { "random 2,048 bytes", [&](const QString& p) { Write_Bytes(p, noise); }, "" },
        { "50 MB",
            [](const QString& p) {
                QFile f(p);
                ASSERT_TRUE(f.open(QIODevice::WriteOnly) && f.resize(50LL * 1024 * 1024));
            },
            "52428800 bytes" },
        { "all entries 0", [](const QString& p) { Write_Bytes(p, QByteArray(2048, '\0')); }, "all its entries" },
        { "an entry outside the range", [&](const QString& p) { Write_Bytes(p, Table_Bytes(spike)); }, "range" },
        { "two entries out of order", [&](const QString& p) { Write_Bytes(p, Table_Bytes(wavy)); }, "one way" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.What);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("Zendar.dat"));
        c.Make(path);
        Fake_Listener listener;
        Temperature_Table table(path, &listener);
        EXPECT_EQ(table.Convert_Temperature(0x100), std::nullopt);
        EXPECT_EQ(table.Unpack_Temperature(0x100), 0);
        EXPECT_EQ(table.Pack_Temperature(35), std::nullopt);
        EXPECT_FALSE(table.Table_Found());
        // Read from the controller, then written back: its own code, never a converted one.
        table.Unpack_Parameter(0x9C, 0x0236);
        EXPECT_EQ(table.Pack_Parameter(0x9C, 35), 0x0236);
        EXPECT_EQ(listener.Kept, (std::vector<std::pair<int, int>> { { 0x9C, 35 } }));
        EXPECT_EQ(listener.Refused, 0);
        // Said once, naming the file and why.
        EXPECT_EQ(listener.Missing, 1);
        ASSERT_EQ(listener.Reasons.size(), 1);
        EXPECT_TRUE(listener.Reasons[0].contains(path)) << listener.Reasons[0].toStdString();
        EXPECT_TRUE(listener.Reasons[0].contains(QLatin1String(c.Says))) << listener.Reasons[0].toStdString();
        // The table put in its place is taken at the next conversion.
        Write_Bytes(path, Table_Bytes(good));
        EXPECT_EQ(table.Convert_Temperature(0), 1500);
        EXPECT_EQ(listener.Found, 1);
    }
    // Tables that rise, fall, or hold a plateau at their ends are tables.
    std::vector<int> rising(good.rbegin(), good.rend());
    std::vector<int> flat_ends = good;
    std::fill(flat_ends.begin(), flat_ends.begin() + 20, 1500);
    std::fill(flat_ends.end() - 20, flat_ends.end(), -400);
    for (const std::vector<int>& entries : { good, rising, flat_ends }) {
        Write_Bytes(Path, Table_Bytes(entries));
        EXPECT_EQ(Table.Convert_Temperature(7), entries[7]);
    }
    EXPECT_EQ(Listener.Missing, 0);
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
    Write_Table(Path, { 250, 250, 250, 250, 250, 250, 250, 250, 250, 0 });
    Settle(Path, past);
    EXPECT_EQ(Table.Unpack_Temperature(7), 250);
    EXPECT_EQ(Table.Unpack_Temperature(8), 250);

    // The same size, the same modification time: only the file's own change time tells.
    Write_Table(Path, { -120, -120, -120, -120, -120, -120, -120, -120, -120, 0 });
    Settle(Path, past);
    EXPECT_EQ(Table.Unpack_Temperature(7), -120);
    EXPECT_EQ(Table.Pack_Temperature(-12), 8);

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
        Write_Table(Path, { value, value, value, value, -100 });
        ASSERT_EQ(Table.Unpack_Temperature(3), value);
    }
}
