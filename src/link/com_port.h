#pragma once
#include "link/com_port_types.h"

#include <QObject>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <functional>
#include <memory>

class Com_Port_Message_Sink;
class QSocketNotifier;
class QTimer;

// The serial-port component: one serial device opened exclusively (a second
// opener, in this process or another, is refused), non-blocking, raw, with the
// configured speed and framing; blocking reads and writes of a number of bytes
// bounded by the time-outs; a receive event on the thread that owns the object.
//
// Every failure of an operation on the device sets the port-error flag, a byte
// the program owns and shares between its ports.  The component only ever sets
// it; while it is set, reads, writes and purges return at once without touching
// the device and line settings are not sent to it.  The program clears it when it
// closes and reopens the port.  No exception leaves the component.
class TComPort : public QObject
{
    Q_OBJECT
public:
    // How the receive event and the open treat a set port-error flag.  The first
    // program raises the receive event whenever bytes wait and opens regardless;
    // the later ones raise no receive event while the flag is set, and an open
    // that finds the flag set once the device is open gives up.
    struct Port_Error_Behaviour {
        bool Rx_Events_While_Port_Error = true;
        bool Open_Stops_On_Port_Error = false;
    };

    // Looks up a text of the user interface by key; gets the English text too.
    using Text_Lookup = std::function<QString(const QString& Key, const QString& English)>;
    // Opens a device (flags as for open(2)); returns the descriptor or -1 with errno.
    using Device_Opener = std::function<int(const QByteArray& Path, int Flags)>;

    explicit TComPort(uint8_t& Port_Error, QObject* parent = nullptr);
    ~TComPort() override;

    // Where user messages go; none means they are dropped.
    void SetMessageSink(Com_Port_Message_Sink* Sink) { Message_Sink = Sink; }
    void SetTextLookup(Text_Lookup Lookup);
    void SetPortErrorBehaviour(Port_Error_Behaviour Behaviour) { Behaviour_ = Behaviour; }
    Port_Error_Behaviour PortErrorBehaviour() const { return Behaviour_; }
    // Replaces open(2), so tests can reproduce failures the test user cannot provoke.
    void SetDeviceOpener(Device_Opener Opener);

    uint8_t& Port_Error() const { return Port_Error_; }

    // Opening and closing.
    void OpenPort();
    void ClosePort();
    bool Connected() const { return Connected_; }
    void SetConnected(bool Value);

    // The port name: a device path or "COMn".  Changing it on an open port
    // closes the port and opens the new one.
    QString Port() const { return Port_; }
    void SetPort(const QString& Name);
    // The device the port name opens.
    QString DevicePath() const;

    // Settings.  Each change is applied to an open port at once, unless a
    // BeginChange is pending: then the last EndChange applies all of them once.
    TBaudRate BaudRate() const { return BaudRate_; }
    void SetBaudRate(TBaudRate Value);
    uint32_t CustomBaudRate() const { return CustomBaudRate_; }
    void SetCustomBaudRate(uint32_t Value);
    TDataBits DataBits() const { return DataBits_; }
    void SetDataBits(TDataBits Value);
    TStopBits StopBits() const { return StopBits_; }
    void SetStopBits(TStopBits Value);
    const TComParity& Parity() const { return Parity_; }
    void SetParity(const TComParity& Value);
    const TComFlowControl& FlowControl() const { return FlowControl_; }
    void SetFlowControl(const TComFlowControl& Value);
    const TComTimeouts& Timeouts() const { return Timeouts_; }
    void SetTimeouts(const TComTimeouts& Value);
    // Queue sizes; an odd size is stored one lower.  Linux sizes its queues
    // itself, so they are kept only for the program to read back.
    const TComBuffer& Buffer() const { return Buffer_; }
    void SetBuffer(const TComBuffer& Value);
    bool DiscardNull() const { return DiscardNull_; }
    void SetDiscardNull(bool Value);
    char EventChar() const { return EventChar_; }
    void SetEventChar(char Value);
    // Only evRxChar raises anything here; with it absent no receive event is raised.
    TComEvents Events() const { return Events_; }
    void SetEvents(TComEvents Value);

    void BeginChange();
    void EndChange();

    // Transfers.  Both return the bytes moved, 0 at once while the flag is set
    // (and 0 when it was set during the call).  A read returns when Count bytes
    // have arrived or on the read time-outs; a write ends on the write time-out.
    // With a read interval and no total read time-out, a read waits for its first
    // byte without limit: call it from the receive event, when bytes wait.
    int SendBytes(const void* Buffer, int Count);
    int ReceiveBytes(void* Buffer, int Count);
    // Discards the received and/or the unsent bytes; nothing while the flag is set.
    void PurgeQueues(bool Input, bool Output);
    // Bytes waiting to be read.
    int WaitingCount();
    // CTS, DSR, ring and RLSD as TComLineState bits; 0 for a device without them.
    int LineStates();

    // The listed ports (this port's name among them when it names a terminal).
    void EnumComPorts(QStringList& Ports);

    // What went wrong last (device and system error), for diagnostics.
    QString LastErrorText() const { return Last_Error_Text; }

signals:
    void BeforeOpen();
    void AfterOpen();
    void BeforeClose();
    void AfterClose();
    // Bytes are waiting: Count of them.
    void RxChar(int Count);

private:
    bool OpenHandle();
    void ReleaseHandle();
    bool ApplyPortSettings();
    bool ApplyQueueSizes();
    bool ApplyLineSettings();
    bool ApplyTimeoutSettings();
    bool Settings_May_Apply() const;

    void Set_Port_Error(const char* What, int Error);
    void Report_Config_Failure(const QString& English, int Error);
    QString Text(const QString& Key, const QString& English) const;

    void Start_Watching();
    void Stop_Watching();
    void On_Readable();
    void On_Linger_Tick();
    void Rx_Queue_Consumed();
    bool Device_Hung_Up();
    void Dispatch_Received();
    void After_Dispatch();

    uint8_t& Port_Error_;
    Port_Error_Behaviour Behaviour_;
    Com_Port_Message_Sink* Message_Sink = nullptr;
    Text_Lookup Text_Lookup_;
    Device_Opener Device_Opener_;

    int Handle = -1;
    bool Connected_ = false;
    int Update_Count = 0;
    // Bumped on every close, so a receive handler that closed or reopened the
    // port is noticed by the dispatch that called it.
    uint64_t Open_Generation = 0;

    QString Port_ = QStringLiteral("COM1");
    TBaudRate BaudRate_ = br9600;
    uint32_t CustomBaudRate_ = 9600;
    TDataBits DataBits_ = dbEight;
    TStopBits StopBits_ = sbOneStopBit;
    TComParity Parity_;
    TComFlowControl FlowControl_;
    TComTimeouts Timeouts_;
    TComBuffer Buffer_;
    bool DiscardNull_ = false;
    char EventChar_ = 0;
    TComEvents Events_ = All_Com_Events;

    // Receive watch: the notifier while the receive queue was empty after the last
    // dispatch, else a slow timer that raises the event again only when more bytes
    // arrive (a level-triggered notifier would spin on bytes left unread).
    QSocketNotifier* Read_Notifier = nullptr;
    QTimer* Linger_Timer = nullptr;
    int Linger_Count = 0;
    bool In_Dispatch = false;

    QString Last_Error_Text;
    QString Permission_Reported_For;
};
