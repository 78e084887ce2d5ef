#pragma once
#include <QByteArray>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <functional>
#include <optional>

struct Link_State;

// The link timers' states as the error window shows them.
struct Exchange_Timer_States {
    bool Connect = false;
    bool Sending = false;
    int Sending_Interval = 0;
};

// The exchange log of the errors mode: every irregular exchange becomes a few
// lines with the frames involved, shown in the error window's memo and
// appended to the text file QG_TxRx.err of the base folder.  The log is kept
// below a size limit (the older half moves to QG_TxRx.err.1); a file that
// cannot be written is reported once, and the exchange goes on.
//
// The main window forwards the request loop's Log_Exchange and its transmit
// and receive displays here; the error window shows what this keeps.
class Exchange_Log
{
public:
    Exchange_Log(Link_State& link, QString log_path);

    // Seams: the link timers' states, the date and time of a record.
    void Set_Timer_States(std::function<Exchange_Timer_States()> states) { Timer_States = std::move(states); }
    void Set_Date_Time(std::function<QString()> now) { Date_Time = std::move(now); }
    // Called after every change the window should show; `Show_Window` when an
    // event comes while the window is not shown.
    std::function<void()> Changed;
    std::function<void()> Show_Window;

    // The entry of the loop: kind 0 (window opened by the start argument), 1
    // unhandled class, 2 wrong echo or sum, 3 wrong length, 10 time-out or a
    // timer's change, 11 sent again, 12 end of a watchdog.
    void Log_RxTx_Event(int kind, int sum, int last_byte, int count, int expected);

    // The main window's transmit and receive fields (" XX" per byte).
    void Set_Tx_Frame(const uint8_t* bytes, int count);
    void Set_Rx_Frame(const uint8_t* bytes, int count);

    // Timer_QgErr_Apply: writes collected lines, copies the fields, checks the timers.
    void Apply_Tick(const QString& main_tx_count, const QString& main_tx_bytes, const QString& main_rx_count,
        const QString& main_rx_bytes, bool copy_fields);
    // Timer_QgErr_Save: one record of the fields.
    void Save_Tick();
    // Button_QgErr_Save down or up: while down, records carry no date line.
    void Set_Save_Down(bool down) { Save_Down = down; }
    // Button_QgErr_ClearClick: fields, memo and the log file go.
    void Clear();
    // The window was closed: the next event shows it again.
    void Window_Closed() { Window_Shown = false; }
    bool Is_Window_Shown() const { return Window_Shown; }

    // Byte " = XX h", count " = n d", field text of bytes, field text cut for the lines.
    static QString Byte_Text(int value);
    static QString Count_Text(int value);
    static QString Field_Text(const uint8_t* bytes, int count);
    // The field text of a whole frame: the password block of a '8' or '9' frame shows as "**" bytes, so that
    // neither the error window nor the log file ever holds a controller's password.
    static QString Frame_Text(const uint8_t* bytes, int count);
    static QString Line_Field(const QString& field, int length);

    // What the window shows.
    QStringList Memo;
    QString Tx_Count_Field, Tx_Bytes_Field, Rx_Count_Field, Rx_Bytes_Field;
    std::optional<bool> Shown_Connect, Shown_Sending;
    int Shown_Interval = 0;
    QString Log_Path() const { return Path; }
    // The write failure shown once in the memo; empty while the log writes.
    QString Write_Error;
    qint64 Size_Limit = 1024 * 1024;

private:
    QStringList Event_Lines(int kind, int sum, int last_byte, int count, int expected) const;
    QStringList Timer_Lines();
    void Flush(int kind, QStringList lines);
    void Append_Record(const QStringList& lines);
    QString Now() const;

    Link_State& Link;
    QString Path;
    std::function<Exchange_Timer_States()> Timer_States;
    std::function<QString()> Date_Time;
    QStringList Pending_Lines;
    int Tx_Count = 0;
    int Rx_Count = 0;
    bool Save_Down = false;
    bool Window_Shown = false;
    bool Error_Reported = false;
};
