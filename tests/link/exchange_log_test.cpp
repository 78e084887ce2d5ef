/*
 * Checks the exchange log, which turns link events into text records in a file and lines in a
 * memo. Log_Bench supplies a link state with one sent request, a fixed clock, timer states and a
 * counter of window openings; a test raises events by number and compares the file, the memo or
 * the counter. The bench raises one event itself and wipes its traces, so its users begin with an
 * open window, known timer states and no file.
 */
#include "link/exchange_log.h"
#include "link/link_state.h"
#include "small_tmpfs.h"
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <sys/stat.h>

// gtest finds this by argument-dependent lookup in the namespace of QString, so it has to stay
// outside the unnamed namespace; with it a failed comparison prints readable text.
inline void PrintTo(const QString& text, std::ostream* out)
{
    *out << '"' << text.toStdString() << '"';
}

namespace
{

struct Log_Bench {
    Log_Bench()
        : Log(Link, Dir.filePath(QStringLiteral("QG_TxRx.err")))
    {
        Log.Set_Date_Time([] { return QStringLiteral("14.12.2026 18:00"); });
        Log.Set_Timer_States([this] { return States; });
        Log.Show_Window = [this] { ++Shown; };
        // A request F1 81 81 81 F4 went out and is in the buffers.
        const uint8_t tx[] = { 0x35, 0x24, 0x24, 0x24, 0xA1 };
        std::copy(std::begin(tx), std::end(tx), Link.Tx_Buffer.begin());
        std::copy(std::begin(tx), std::end(tx), Link.Tx_Sent_Buffer.begin());
        Link.Tx_Length = 5;
        States = { true, true, 500 };
        Log.Log_RxTx_Event(0, 0, 0, 0, 0); // the window opened: timer lines shown once
        // Removes what the opening event left, so records can be compared whole. Shown stays at 1,
        // and the log remembers the timer states it has already reported.
        QFile::remove(Log.Log_Path());
        Log.Memo.clear();
    }
    void Receive(std::initializer_list<int> bytes)
    {
        int i = 0;
        for (int b : bytes)
            Link.Rx_Buffer[size_t(i++)] = uint8_t(b);
    }
    QString File_Text() const
    {
        // Read without text mode and one character per byte, so line ends are compared as stored;
        // a missing file gives an empty string.
        QFile file(Log.Log_Path());
        return file.open(QIODevice::ReadOnly) ? QString::fromLatin1(file.readAll()) : QString();
    }
    // Log is built from Link and Dir, so both have to be declared before it.
    QTemporaryDir Dir;
    Link_State Link;
    Exchange_Log Log;
    Exchange_Timer_States States;
    int Shown = 0;
};

} // namespace

TEST(Exchange_Log, GoldenRecordsOfEachEventKind)
{
    struct Case {
        int Kind, Sum, Last, Count, Expected;
        std::initializer_list<int> Rx;
        const char* Record;
    };
    // Kind 2 reports the first difference in the order class, command, checksum, so its three rows
    // each get one more field right. Kind 3 sets the expected count against the received one, 65
    // against 2.
    const Case cases[] = {
        { 1, 0x5A, 0x5A, 3, 3, { 0x35, 0x24, 0x5A },
            "14.12.2026 18:00\r\nFirst transmitt command dont exist\r\nSending_Buf[1] = 35 h\r\n"
            "Tx quantity :  05; Data :  35 24 24 24 A1\r\nRx quantity :  03; Data :  35 24 5A\r\n"
            "Tx =  05 -  35 24 24 24 A1\r\nRx =  03 -  35 24 5A\r\n\r\n" },
        { 2, 0x5B, 0x5A, 3, 3, { 0x17, 0x25, 0x5A }, // wrong class and command: the first mismatch wins
            "14.12.2026 18:00\r\nNot equally Rx & Tx buffers [1]\r\nRx buf [1] = 17 h <> Tx buf [1] = 35 h\r\n"
            "Tx quantity :  05; Data :  35 24 24 24 A1\r\nRx quantity :  03; Data :  17 25 5A\r\n"
            "Tx =  05 -  35 24 24 24 A1\r\nRx =  03 -  17 25 5A\r\n\r\n" },
        { 2, 0x5A, 0x5B, 3, 3, { 0x35, 0x25, 0x5B },
            "14.12.2026 18:00\r\nNot equally Rx & Tx buffers [2]\r\nRx buf [2] = 25 h <> Tx buf [2] = 24 h\r\n"
            "Tx quantity :  05; Data :  35 24 24 24 A1\r\nRx quantity :  03; Data :  35 25 5B\r\n"
            "Tx =  05 -  35 24 24 24 A1\r\nRx =  03 -  35 25 5B\r\n\r\n" },
        { 2, 0x59, 0x0F, 3, 3, { 0x35, 0x24, 0x0F },
            "14.12.2026 18:00\r\nNot equally KS\r\nCalc KS = 59 h <> Receive KS = 0F h\r\n"
            "Tx quantity :  05; Data :  35 24 24 24 A1\r\nRx quantity :  03; Data :  35 24 0F\r\n"
            "Tx =  05 -  35 24 24 24 A1\r\nRx =  03 -  35 24 0F\r\n\r\n" },
        { 3, 0, 0x24, 2, 65, { 0x35, 0x24 },
            "14.12.2026 18:00\r\nThe quantity of byte is not equal Rx & Tx\r\nExpected byte = 65 d <> Receive byte = 2 "
            "d\r\n"
            "Tx quantity :  05; Data :  35 24 24 24 A1\r\nRx quantity :  02; Data :  35 24\r\n"
            "Tx =  05 -  35 24 24 24 A1\r\nRx =  02 -  35 24\r\n\r\n" },
        { 10, 0, 0, 0, 65, {},
            "14.12.2026 18:00\r\nData are not transmission Tx\r\nQuantity :  05; Data :  35 24 24 24 A1\r\n"
            "Tx =  05 -  35 24 24 24 A1\r\n\r\n" },
        { 11, 0, 0, 0, 65, {},
            "14.12.2026 18:00\r\nRepeated data transmission Tx\r\nQuantity :  05; Data :  35 24 24 24 A1\r\n"
            "Tx =  05 -  35 24 24 24 A1\r\n\r\n" },
        { 12, 0, 0, 0, 65, {}, "14.12.2026 18:00\r\nTx =  05 -  35 24 24 24 A1\r\n\r\n" },
    };
    for (const Case& c : cases) {
        Log_Bench b;
        b.Receive(c.Rx);
        b.Log.Log_RxTx_Event(c.Kind, c.Sum, c.Last, c.Count, c.Expected);
        EXPECT_EQ(b.File_Text().toStdString(), std::string(c.Record)) << c.Kind;
        EXPECT_EQ(b.Shown, 1);
        // Kind 12 has no message lines in its record. The bench emptied Memo, and back() may not
        // be called on an empty list.
        if (c.Kind != 12) {
            EXPECT_EQ(b.Log.Memo.back(), QString()); // each event's lines end with an empty line
        }
    }
}

TEST(Exchange_Log, LongFramesAreCutInTheLinesButNotInTheFields)
{
    Log_Bench b;
    b.Link.Tx_Length = 6;
    // A sixth byte is enough to show the cut: the message line stops after five, while the Tx
    // field keeps 77.
    b.Link.Tx_Buffer[5] = 0x77;
    b.Log.Log_RxTx_Event(10, 0, 0, 0, 3);
    EXPECT_TRUE(b.File_Text().contains(QStringLiteral("Quantity :  06; Data :  35 24 24 24 A1...\r\n")));
    EXPECT_TRUE(b.File_Text().contains(QStringLiteral("Tx =  06 -  35 24 24 24 A1 77\r\n")));
}

TEST(Exchange_Log, TimerChangesAreLoggedWithTheIntervalShownBefore)
{
    Log_Bench b;
    b.States = { false, true, 60 };
    b.Log.Log_RxTx_Event(12, 0, 0, 0, 3);
    EXPECT_TRUE(b.File_Text().contains(
        QStringLiteral("Changes of a condition of the CONNECT timer\r\nConnect Timer = False\r\n")));
    // The event before has already reported the connect timer, so the sending timer alone is news;
    // comparing the whole file shows that no CONNECT line is repeated.
    b.States = { false, false, 60 };
    QFile::remove(b.Log.Log_Path());
    // Outside an event a change raises one of kind 10.
    b.Log.Apply_Tick({}, {}, {}, {}, false);
    EXPECT_EQ(b.File_Text(),
        QStringLiteral("14.12.2026 18:00\r\nChanges of a condition of the SENDING timer\r\n"
                       "Sending Timer = False;  Intrval = 60\r\nData are not transmission Tx\r\n"
                       "Quantity :  05; Data :  35 24 24 24 A1\r\nTx =  05 -  35 24 24 24 A1\r\n\r\n"));
}

TEST(Exchange_Log, SaveDownRecordsCarryNoDateButANewFileHasIt)
{
    Log_Bench b;
    b.Log.Set_Save_Down(true);
    // The first tick creates the file and so writes the date; the second appends its record
    // without one.
    b.Log.Save_Tick();
    b.Log.Save_Tick();
    EXPECT_EQ(b.File_Text(),
        QStringLiteral("14.12.2026 18:00\r\nTx =  05 -  35 24 24 24 A1\r\n\r\nTx =  05 -  35 24 24 24 A1\r\n\r\n"));
}

TEST(Exchange_Log, ClearDeletesTheLogAndTheNextEventShowsTheWindow)
{
    Log_Bench b;
    b.Log.Log_RxTx_Event(11, 0, 0, 0, 3);
    ASSERT_TRUE(QFile::exists(b.Log.Log_Path()));
    // The older part of a log that grew past its limit goes as well.
    QFile older(b.Log.Log_Path() + QStringLiteral(".1"));
    ASSERT_TRUE(older.open(QIODevice::WriteOnly));
    older.close();
    b.Log.Clear();
    EXPECT_FALSE(QFile::exists(b.Log.Log_Path()));
    EXPECT_FALSE(QFile::exists(b.Log.Log_Path() + QStringLiteral(".1")));
    EXPECT_TRUE(b.Log.Memo.isEmpty());
    EXPECT_FALSE(b.Log.Is_Window_Shown());
    b.Log.Log_RxTx_Event(11, 0, 0, 0, 3);
    // One opening came from the bench and one from the event after Clear; the event before Clear
    // found the window open and added none.
    EXPECT_EQ(b.Shown, 2);
}

TEST(Exchange_Log, RotatesAtTheSizeLimit)
{
    Log_Bench b;
    b.Log.Size_Limit = 400;
    for (int i = 0; i < 20; ++i)
        b.Log.Log_RxTx_Event(11, 0, 0, 0, 3);
    // A record here is 119 bytes, so 20 of them make 2380 and must rotate. The limit may be passed
    // by the record that reaches it, and 200 leaves room for one.
    EXPECT_LE(QFileInfo(b.Log.Log_Path()).size(), 400 + 200);
    EXPECT_TRUE(QFile::exists(b.Log.Log_Path() + QStringLiteral(".1")));
}

TEST(Exchange_Log, AnUnwritableLogIsReportedOnce)
{
    Link_State link;
    Exchange_Log log(link, QStringLiteral("/nonexistent-folder/QG_TxRx.err"));
    // The folder does not exist, so each event fails to write. The memo reports the failure once
    // but still gets the lines of all three events.
    for (int i = 0; i < 3; ++i)
        log.Log_RxTx_Event(11, 0, 0, 0, 3);
    EXPECT_FALSE(log.Write_Error.isEmpty());
    EXPECT_EQ(log.Memo.filter(QStringLiteral("cannot be written")).size(), 1);
    EXPECT_EQ(log.Memo.filter(QStringLiteral("Repeated data transmission Tx")).size(), 3);
}

TEST(Exchange_Log, AFullDiskLeavesNoTornRecordAndALinkOrFifoIsNotWritten)
{
    Log_Bench b;
    Small_Tmpfs disk(b.Dir.path(), 64);
    if (!disk.Is_Mounted())
        GTEST_SKIP() << "cannot mount a small tmpfs here";
    // A log that fills its page but for a few bytes: the next record only partly fits.
    const QByteArray old = QByteArray(4096 - 20, 'o');
    {
        QFile file(b.Log.Log_Path());
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(old);
    }
    // With the rest of the disk taken, only the 20 bytes left in the log's page can be written. A
    // record of 119 bytes would break off just after its date line, so the file has to equal old
    // again afterwards.
    ASSERT_TRUE(disk.Fill());
    b.Log.Log_RxTx_Event(11, 0, 0, 0, 3);
    EXPECT_TRUE(b.Log.Write_Error.contains(b.Log.Log_Path())) << b.Log.Write_Error.toStdString();
    EXPECT_EQ(b.File_Text().toLatin1(), old);
    EXPECT_EQ(b.Log.Memo.filter(QStringLiteral("cannot be written")).size(), 1);

    // Space again: records are whole again.
    QFile::remove(b.Dir.filePath(QStringLiteral("filler")));
    b.Log.Log_RxTx_Event(11, 0, 0, 0, 3);
    // The next successful write clears the error; the record that failed is not written later,
    // hence the count of 1 below.
    EXPECT_TRUE(b.Log.Write_Error.isEmpty());
    const QString text = b.File_Text();
    EXPECT_TRUE(text.startsWith(QString::fromLatin1(old))) << "the old log is kept";
    EXPECT_TRUE(text.mid(old.size()).startsWith(QStringLiteral("14.12.2026 18:00")))
        << text.mid(old.size(), 80).toStdString();
    EXPECT_EQ(text.count(QStringLiteral("Repeated data transmission Tx")), 1) << "only the record that was written";
}

TEST(Exchange_Log, ALinkOrFifoInPlaceOfTheLogIsNotWritten)
{
    for (const bool fifo : { false, true }) {
        Log_Bench b;
        const QString other = b.Dir.filePath(QStringLiteral("other.cfg"));
        {
            QFile file(other);
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
            file.write("kept");
        }
        if (fifo) {
            // Opening a fifo for writing normally blocks until a reader appears, so the event
            // below has to return as well as leave an error.
            ASSERT_EQ(::mkfifo(QFile::encodeName(b.Log.Log_Path()).constData(), 0600), 0);
        } else {
            // If the link were followed, the record would end up in other.cfg, whose content is
            // compared at the end.
            ASSERT_TRUE(QFile::link(other, b.Log.Log_Path()));
        }
        b.Log.Log_RxTx_Event(11, 0, 0, 0, 3);
        EXPECT_FALSE(b.Log.Write_Error.isEmpty());
        QFile file(other);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        EXPECT_EQ(file.readAll(), "kept");
    }
}
