#pragma once
#include "controller_emulator/controller_protocol.h"
#include "controller_emulator/controller_state.h"

#include <QByteArray>
#include <QElapsedTimer>
#include <QObject>
#include <QString>
#include <QTimer>
#include <deque>
#include <vector>

class QSocketNotifier;

// A controller on a pseudo-terminal.  It owns the master side; the program
// under test opens Device_Path() as its serial port.  Frames are read through a
// QSocketNotifier, so the emulator runs in the event loop of the test (or of the
// command-line program) on the same thread.
namespace emulator
{

enum class Fault {
    No_Reply, // the frame is lost: no reply, no change
    Second_Try, // a frame is answered only when it comes again unchanged
    Late_Reply, // the reply leaves after Delay_Ms
    Bad_Sum, // the reply's last byte is wrong
    Wrong_Echo, // the reply's command byte differs from the request's
    Garbage, // Size garbage bytes go out before the reply
    Short_Reply, // the reply lacks its last Size bytes
    Vanish, // the device disappears (pseudo-terminal closed) instead of replying
    Reboot_Into_Loader, // the controller restarts into its resident loader instead of replying
    Duplicate, // the reply goes out twice, back to back
};

struct Fault_Rule {
    Fault Kind = Fault::No_Reply;
    int Count = -1; // frames it applies to; -1 = every frame
    int Command = -1; // only frames with this command byte; -1 = any
    int Delay_Ms = 700; // Late_Reply
    int Size = 1; // Garbage: bytes sent; Short_Reply: bytes dropped
    int Every = 1; // only every Every-th matching frame (7: the 7th, 14th ...)
    int Seen = 0; // matching frames so far
};

struct Frame_Record {
    qint64 Time_Us = 0; // since the emulator was created
    bool Received = true; // false: sent by the emulator
    QByteArray Bytes;
    bool Valid = true; // received: complete with a right sum; sent: as the protocol built it
};

class Controller_Emulator : public QObject
{
    Q_OBJECT
public:
    explicit Controller_Emulator(Controller_State state, QObject* parent = nullptr);
    ~Controller_Emulator() override;

    // Creates the pseudo-terminal pair; false with a message when the system refuses.
    bool Open(QString* error = nullptr);
    QString Device_Path() const { return Path; }
    bool Is_Open() const { return Master >= 0; }
    // Closes the master: the device disappears, as an unplugged adapter.  Open()
    // afterwards plugs it in again (the system usually gives the same path back).
    void Vanish();

    Controller_State& State() { return Protocol.State(); }
    Controller_Protocol& Protocol_Logic() { return Protocol; }

    void Add_Fault(const Fault_Rule& rule) { Faults.push_back(rule); }
    void Clear_Faults() { Faults.clear(); }
    void Set_Reply_Delay_Ms(int ms) { Reply_Delay_Ms = ms; }
    // Each reply also waits the time its bytes take on a 9600-baud line (43 bytes: 45 ms).
    void Set_Line_Time(bool on) { Line_Time = on; }
    void Reboot_Into_Loader() { State().In_Loader = true; }
    // The controller restarts with the program just loaded: it then reports the version of that program.
    void Leave_Loader() { State().Leave_Loader(); }

    const std::vector<Frame_Record>& Records() const { return Log; }
    void Clear_Records() { Log.clear(); }
    // Complete received frames with a right sum, in order.
    std::vector<QByteArray> Received_Frames() const;
    // Their command bytes, one per frame.
    QByteArray Received_Commands() const;
    int Count_Received(uint8_t command) const;

signals:
    void Frame_Received(const QByteArray& frame);
    void Bytes_Sent(const QByteArray& bytes);
    void Vanished();

private:
    void Read_Ready();
    void Process_Buffer();
    void Handle_Frame(const QByteArray& frame);
    void Cut_Replies_On_Line();
    void Drop_Replies_Due_Before(qint64 now_ms);
    void Drop_Partial();
    void Send(const QByteArray& bytes, bool valid);
    void Send_Later(const QByteArray& bytes, bool valid, int delay_ms);
    void Send_Queued();
    Fault_Rule* Matching_Fault(uint8_t command);
    qint64 Now_Us() const { return Clock.nsecsElapsed() / 1000; }

    Controller_Protocol Protocol;
    int Master = -1;
    // A terminal side the emulator keeps open for its whole life, so that the terminal's number is not given to a
    // new terminal while the emulator lives, also after it vanished: a program that still tries the old path must
    // find nothing there, never another emulator's controller (tests run side by side on one machine).
    int Reserved_Slave = -1;
    QString Path;
    QSocketNotifier* Notifier = nullptr;
    QTimer Hangup_Timer; // no terminal side open: look again later instead of spinning
    QTimer Gap_Timer; // a frame left incomplete is dropped
    QByteArray In;
    std::vector<Fault_Rule> Faults;
    QByteArray Last_Ignored;
    int Reply_Delay_Ms = 0;
    bool Line_Time = false;
    // A controller answers its frames in order: a reply held back holds back the replies after it. The replies
    // waiting to leave, each with its time on Clock, in the order they leave.
    struct Queued_Reply {
        qint64 At_Ms = 0;
        QByteArray Bytes;
        bool Valid = true;
    };
    std::deque<Queued_Reply> Queue;
    // With the line time played: when the last reply given to the line has arrived; the next one arrives no
    // sooner than its own time on the line after that.
    qint64 Line_Free_At_Ms = 0;
    QTimer Send_Timer;
    QElapsedTimer Clock;
    std::vector<Frame_Record> Log;
};

const char* Fault_Name(Fault fault);
// "late:3@#+900": kind, then optional ":count", "@command" (a character or 0xNN) and "+ms"/"+size".
bool Parse_Fault_Rule(const QString& text, Fault_Rule* rule, QString* error);

} // namespace emulator
