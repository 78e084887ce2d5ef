/*
 * Keeps a readable log of the exchange with the controller, as lines in Memo and as records
 * appended to a file. Log_RxTx_Event takes the frames from the link buffers, gathers pending,
 * timer and event lines, and passes them to Flush, which extends Memo, writes the record and calls
 * Changed. Apply_Tick watches the timers between events, and Save_Tick writes a record of the
 * frame fields alone. These paths share the Tx and Rx fields, so a record shows whatever frames
 * were set last.
 */
#include "link/exchange_log.h"
#include "link/link_state.h"
#include "platform/regular_file.h"
#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <algorithm>

namespace
{

const QString Line_End = QStringLiteral("\r\n");

QString True_False(bool on)
{
    return on ? QStringLiteral("True") : QStringLiteral("False");
}

} // namespace

Exchange_Log::Exchange_Log(Link_State& link, QString log_path)
    : Link(link)
    , Path(std::move(log_path))
{
}

// Only the low byte is shown, in two upper-case hex digits: 5 gives \" = 05 h\" and 0x1A3 gives \"
// = A3 h\".
QString Exchange_Log::Byte_Text(int value)
{
    return QStringLiteral(" = %1 h").arg(
        QString::number(value & 0xFF, 16).rightJustified(2, QLatin1Char('0')).toUpper());
}

QString Exchange_Log::Count_Text(int value)
{
    return QStringLiteral(" = %1 d").arg(value);
}

QString Exchange_Log::Field_Text(const uint8_t* bytes, int count)
{
    QString text;
    for (int i = 0; i < count; ++i)
        text += QStringLiteral(" %1").arg(bytes[i], 2, 16, QLatin1Char('0')).toUpper();
    return text;
}

// The up to 64 block bytes of an '8' or '9' frame are masked with asterisks, so their values reach
// neither Memo nor the file. A frame of 67 bytes shows its first two bytes, 64 masks and the last
// byte; one of 20 bytes shows two bytes and 18 masks.
QString Exchange_Log::Frame_Text(const uint8_t* bytes, int count)
{
    // The short '9' request (class, command, 64, 64, sum) carries no block.
    constexpr int Short_Frame = 5;
    // The length test comes first, so that bytes[1] is not read from an empty or one-byte frame.
    if (count <= Short_Frame || (bytes[1] != '8' && bytes[1] != '9'))
        return Field_Text(bytes, count);
    QString text = Field_Text(bytes, std::min(count, 2));
    const int block_end = std::min(count, 2 + 64);
    for (int i = 2; i < block_end; ++i)
        text += QStringLiteral(" **");
    if (count > block_end)
        text += Field_Text(bytes + block_end, count - block_end);
    return text;
}

// The length is the frame's byte count, not the text's. Each byte takes three characters, so 15
// characters keep the first five bytes.
QString Exchange_Log::Line_Field(const QString& field, int length)
{
    return length > 5 ? field.left(15) + QStringLiteral("...") : field;
}

QString Exchange_Log::Now() const
{
    if (Date_Time)
        return Date_Time();
    const QLocale locale;
    const QDateTime now = QDateTime::currentDateTime();
    return locale.toString(now.date(), QLocale::ShortFormat) + QStringLiteral(" ")
        + locale.toString(now.time(), QLocale::ShortFormat);
}

// The count is shown in hex like a data byte, so 67 bytes read \" 43\", while Tx_Count keeps the
// plain number that Line_Field needs.
void Exchange_Log::Set_Tx_Frame(const uint8_t* bytes, int count)
{
    count = std::clamp(count, 0, Frame_Buffer_Size);
    Tx_Count = count;
    const uint8_t length = uint8_t(count);
    Tx_Count_Field = Field_Text(&length, 1);
    Tx_Bytes_Field = Frame_Text(bytes, count);
}

void Exchange_Log::Set_Rx_Frame(const uint8_t* bytes, int count)
{
    count = std::clamp(count, 0, Frame_Buffer_Size);
    Rx_Count = count;
    const uint8_t length = uint8_t(count);
    Rx_Count_Field = Field_Text(&length, 1);
    Rx_Bytes_Field = Frame_Text(bytes, count);
}

QStringList Exchange_Log::Event_Lines(int kind, int sum, int last_byte, int count, int expected) const
{
    QStringList lines;
    const QString tx_line = QStringLiteral("Quantity : ") + Tx_Count_Field + QStringLiteral("; Data : ")
        + Line_Field(Tx_Bytes_Field, Tx_Count);
    switch (kind) {
    case 1:
        lines << QStringLiteral("First transmitt command dont exist")
              << QStringLiteral("Sending_Buf[1]") + Byte_Text(Link.Tx_Sent_Buffer[0]);
        break;
    case 2:
        // Only the first differing byte of the two is reported, numbered from 1. When both match,
        // the lines are still empty and the checksum is reported instead.
        for (int i = 0; i < 2; ++i) {
            if (Link.Rx_Buffer[size_t(i)] != Link.Tx_Sent_Buffer[size_t(i)]) {
                const QString n = QString::number(i + 1);
                lines << QStringLiteral("Not equally Rx & Tx buffers [%1]").arg(n)
                      << QStringLiteral("Rx buf [%1]").arg(n) + Byte_Text(Link.Rx_Buffer[size_t(i)])
                        + QStringLiteral(" <> Tx buf [%1]").arg(n) + Byte_Text(Link.Tx_Sent_Buffer[size_t(i)]);
                break;
            }
        }
        if (lines.isEmpty())
            lines << QStringLiteral("Not equally KS")
                  << QStringLiteral("Calc KS") + Byte_Text(sum) + QStringLiteral(" <> Receive KS")
                    + Byte_Text(last_byte);
        break;
    case 3:
        lines << QStringLiteral("The quantity of byte is not equal Rx & Tx")
              << QStringLiteral("Expected byte") + Count_Text(expected) + QStringLiteral(" <> Receive byte")
                + Count_Text(count);
        break;
    case 4:
        lines << QStringLiteral("Reply without request dropped") << tx_line;
        break;
    case 5:
        lines << QStringLiteral("Link idle with the port open: resumed") << tx_line;
        break;
    case 10:
        lines << QStringLiteral("Data are not transmission Tx") << tx_line;
        break;
    case 11:
        lines << QStringLiteral("Repeated data transmission Tx") << tx_line;
        break;
    default:
        break;
    }
    if (kind >= 1 && kind <= 3) {
        lines << QStringLiteral("Tx quantity : ") + Tx_Count_Field + QStringLiteral("; Data : ")
                + Line_Field(Tx_Bytes_Field, Tx_Count)
              << QStringLiteral("Rx quantity : ") + Rx_Count_Field + QStringLiteral("; Data : ")
                + Line_Field(Rx_Bytes_Field, Rx_Count);
    }
    return lines;
}

// A timer is reported when its state differs from the one last shown, or when none has been shown
// yet, as after Clear. Reporting also stores the state, so a second call without a change returns
// nothing.
QStringList Exchange_Log::Timer_Lines()
{
    QStringList lines;
    if (!Timer_States)
        return lines;
    const Exchange_Timer_States states = Timer_States();
    if (!Shown_Connect || *Shown_Connect != states.Connect) {
        lines << QStringLiteral("Changes of a condition of the CONNECT timer")
              << QStringLiteral("Connect Timer = ") + True_False(states.Connect);
        Shown_Connect = states.Connect;
    }
    if (!Shown_Sending || *Shown_Sending != states.Sending) {
        lines << QStringLiteral("Changes of a condition of the SENDING timer")
              << QStringLiteral("Sending Timer = ") + True_False(states.Sending) + QStringLiteral(";  Intrval = ")
                + QString::number(Shown_Interval);
        Shown_Sending = states.Sending;
    }
    Shown_Interval = states.Sending_Interval;
    return lines;
}

void Exchange_Log::Log_RxTx_Event(int kind, int sum, int last_byte, int count, int expected)
{
    // The flag is set before the callback runs, so an event raised from inside it does not open
    // the window again.
    if (!Window_Shown) {
        Window_Shown = true;
        if (Show_Window)
            Show_Window();
    }
    // With Save_Down false, the record written below starts with the time.
    Save_Down = false;
    Set_Tx_Frame(Link.Tx_Buffer.data(), std::clamp(Link.Tx_Length, 0, Frame_Buffer_Size));
    Set_Rx_Frame(Link.Rx_Buffer.data(), std::clamp(count, 0, Frame_Buffer_Size));
    if (kind == 0)
        Memo.clear();
    QStringList lines = Pending_Lines;
    Pending_Lines.clear();
    lines += Timer_Lines();
    lines += Event_Lines(kind, sum, last_byte, count, expected);
    Flush(kind, lines);
}

void Exchange_Log::Flush(int /*kind*/, QStringList lines)
{
    // The newest lines are kept: of 25 lines the first five are dropped, from Memo and file alike.
    constexpr int Line_Limit = 20;
    if (lines.size() > Line_Limit)
        lines = lines.mid(lines.size() - Line_Limit);
    if (!lines.isEmpty()) {
        Memo += lines;
        Memo += QString();
    }
    Append_Record(lines);
    if (Changed)
        Changed();
}

void Exchange_Log::Append_Record(const QStringList& lines)
{
    QFileInfo info(Path);
    const bool exists = info.exists();
    if (exists && info.size() > Size_Limit) {
        // Keep one older log beside the current one.
        const QString older = Path + QStringLiteral(".1");
        // QFile::rename does not overwrite an existing file, so the previous older log has to go
        // first. If renaming still fails, the current log is deleted, to keep it from growing
        // further.
        QFile::remove(older);
        if (!QFile::rename(Path, older))
            QFile::remove(Path);
    }
    // Tested after the size check above, so a log that was just moved aside counts as new and
    // begins with the time.
    const bool created = !QFileInfo::exists(Path);
    QString text;
    if (!Save_Down || created)
        text += Now() + Line_End;
    for (const QString& line : lines)
        if (!line.isEmpty())
            text += line + Line_End;
    if (!Tx_Bytes_Field.isEmpty())
        text += QStringLiteral("Tx = ") + Tx_Count_Field + QStringLiteral(" - ") + Tx_Bytes_Field + Line_End;
    if (!Rx_Bytes_Field.isEmpty())
        text += QStringLiteral("Rx = ") + Rx_Count_Field + QStringLiteral(" - ") + Rx_Bytes_Field + Line_End;
    text += Line_End;
    // Characters outside Latin-1 are lost in this conversion.
    const QByteArray bytes = text.toLatin1();
    // Only a regular file, and a record either whole or not at all: a full disk leaves no torn record behind.
    QFile file;
    QString error;
    if (Open_Regular_File_For_Append(file, Path, error) && Append_Whole(file, Path, bytes, error)) {
        Write_Error.clear();
        Error_Reported = false;
        return;
    }
    Write_Error = QStringLiteral("The log %1 cannot be written: %2").arg(Path, error);
    // A lasting failure is put into Memo once, not at each record; a successful write or Clear
    // arms the message again.
    if (!Error_Reported) {
        Error_Reported = true;
        Memo += Write_Error;
        Memo += QString();
    }
}

void Exchange_Log::Apply_Tick(const QString& main_tx_count, const QString& main_tx_bytes, const QString& main_rx_count,
    const QString& main_rx_bytes, bool copy_fields)
{
    if (!Pending_Lines.isEmpty()) {
        Memo += Pending_Lines;
        Memo += QString();
        Append_Record(Pending_Lines);
        Pending_Lines.clear();
    }
    if (copy_fields) {
        Tx_Count_Field = main_tx_count;
        Tx_Bytes_Field = main_tx_bytes;
        Rx_Count_Field = main_rx_count;
        Rx_Bytes_Field = main_rx_bytes;
    }
    const QStringList changes = Timer_Lines();
    if (!changes.isEmpty()) {
        // Timer_Lines has already marked these changes as shown, so they travel through
        // Pending_Lines, which Log_RxTx_Event puts first. Passing Rx_Count keeps the length of the
        // last received frame.
        Pending_Lines = changes;
        Log_RxTx_Event(10, 0, 0, Rx_Count, 0);
    }
}

void Exchange_Log::Save_Tick()
{
    // Without lines, the record holds just the frame fields that are not empty, and the time where
    // it is due.
    Append_Record({});
}

void Exchange_Log::Clear()
{
    Tx_Count_Field.clear();
    Tx_Bytes_Field.clear();
    Rx_Count_Field.clear();
    Rx_Bytes_Field.clear();
    Tx_Count = Rx_Count = 0;
    // With the shown states forgotten, the next Timer_Lines reports both timers afresh.
    Shown_Connect.reset();
    Shown_Sending.reset();
    Shown_Interval = 0;
    Memo.clear();
    Pending_Lines.clear();
    QFile::remove(Path);
    // The older part kept beside the log goes too: Clear leaves no record behind.
    QFile::remove(Path + QStringLiteral(".1"));
    // The next event calls Show_Window again.
    Window_Shown = false;
    Error_Reported = false;
    Write_Error.clear();
}
