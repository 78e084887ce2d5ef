/*
 * Drives one serial terminal through termios, ioctl and poll, and turns arriving bytes into Qt
 * signals. An open runs from the device descriptor through raw mode and the line settings to the
 * receive watch, and a close undoes this in reverse. Setters store a value and send it to the
 * device when the port is open and no change group is pending. Transfers loop over non-blocking
 * read and write, with poll supplying the waits and the time-outs. Failures meet in one shared
 * error flag, which most operations check before touching the device. Receive events pass between
 * a socket notifier and a timer, depending on whether the handler emptied the queue.
 */
#include "link/com_port.h"

#include "link/com_port_custom_baud.h"
#include "link/com_port_message_sink.h"
#include "platform/serial_port_list.h"

#include <QFile>
#include <QSignalBlocker>
#include <QSocketNotifier>
#include <QTimer>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <sys/file.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

namespace
{

using Clock = std::chrono::steady_clock;

// While bytes are left unread after a receive event, the queue is looked at
// this often for new ones (instead of a notifier that would fire without end).
constexpr int Linger_Interval_Ms = 10;

// B0 doubles as the answer "no constant for this rate": 9600 gives B9600, while 256000 gives B0
// and sends ApplyLineSettings to the custom-speed call. B0 itself must not reach the device as a
// speed, since termios takes it as a request to hang up.
speed_t Standard_Speed(uint32_t rate)
{
    switch (rate) {
    case 110:
        return B110;
    case 300:
        return B300;
    case 600:
        return B600;
    case 1200:
        return B1200;
    case 2400:
        return B2400;
    case 4800:
        return B4800;
    case 9600:
        return B9600;
    case 19200:
        return B19200;
    case 38400:
        return B38400;
    case 57600:
        return B57600;
    case 115200:
        return B115200;
    case 230400:
        return B230400;
    default:
        return B0;
    }
}

// Pseudo-terminals and some adapters have no modem lines; that is no failure.
bool No_Modem_Lines(int error)
{
    return error == ENOTTY || error == EINVAL;
}

// Milliseconds left until a deadline, at least 0; -1 for "no deadline".
int Ms_Left(const Clock::time_point* deadline)
{
    if (!deadline)
        return -1;
    // The cast drops fractions, so with 0.4 ms left the result is 0 and the deadline counts as
    // reached.
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(*deadline - Clock::now()).count();
    if (left <= 0)
        return 0;
    // poll takes an int, so a longer wait is capped; the transfer loops work out the rest on their
    // next round.
    return left > 0x7FFFFFFF ? 0x7FFFFFFF : int(left);
}

// A negative value means "no limit", as it does for poll, so it must not win as the smaller
// number: -1 and 20 give 20, 50 and 20 give 20, and -1 with -1 stays -1.
int Earliest(int a, int b)
{
    if (a < 0)
        return b;
    if (b < 0)
        return a;
    return a < b ? a : b;
}

} // namespace

// The flag is held by reference, so it has to stay alive for as long as any method but the
// destructor may run.
TComPort::TComPort(uint8_t& Port_Error, QObject* parent)
    : QObject(parent)
    , Port_Error_(Port_Error)
    , Linger_Timer(new QTimer(this))
{
    Linger_Timer->setInterval(Linger_Interval_Ms);
    connect(Linger_Timer, &QTimer::timeout, this, &TComPort::On_Linger_Tick);
}

TComPort::~TComPort()
{
    // The owner may be half torn down and the flag's owner gone already: close
    // without events and without touching the flag.
    const QSignalBlocker blocker(this);
    Stop_Watching();
    if (Handle >= 0)
        tcflush(Handle, TCIOFLUSH);
    ReleaseHandle();
}

void TComPort::SetTextLookup(Text_Lookup Lookup)
{
    Text_Lookup_ = std::move(Lookup);
}

void TComPort::SetDeviceOpener(Device_Opener Opener)
{
    Device_Opener_ = std::move(Opener);
}

// Without a lookup the English text is used, so messages work before any translation is set.
QString TComPort::Text(const QString& Key, const QString& English) const
{
    return Text_Lookup_ ? Text_Lookup_(Key, English) : English;
}

QString TComPort::DevicePath() const
{
    return Serial_Device_Path(Port_);
}

// ---------------------------------------------------------------- open, close

void TComPort::OpenPort()
{
    // BeforeOpen comes before the device path is worked out in OpenHandle, so its handler can
    // still change the port name or settings.
    if (Connected_)
        return;
    emit BeforeOpen();
    if (Connected_) // the handler opened it
        return;
    if (!OpenHandle())
        return;
    // OpenHandle succeeded here and does not set the flag on success, so a set flag dates from
    // before this open or comes from another port sharing it. The device is let go again and
    // AfterOpen is not raised.
    if (Behaviour_.Open_Stops_On_Port_Error && Port_Error_) {
        ReleaseHandle();
        return;
    }
    // Must be set before the settings are applied: Settings_May_Apply refuses a port that is not
    // connected, and the open would then go on without its speed and framing.
    Connected_ = true;
    ++Open_Generation;
    if (!ApplyPortSettings()) {
        ReleaseHandle();
        Connected_ = false;
        return;
    }
    // The watch starts last, so no receive event can come from a port whose settings failed.
    if (Events_ & Com_Event_Bit(evRxChar))
        Start_Watching();
    emit AfterOpen();
}

void TComPort::ClosePort()
{
    // The BeforeClose handler still finds the port open and may use it. AfterClose comes once the
    // state is fully closed, so its handler may open the port again.
    if (!Connected_)
        return;
    emit BeforeClose();
    if (!Connected_) // the handler closed it
        return;
    // The notifier refers to the descriptor, so it has to go before the descriptor is closed and
    // its number can be reused.
    Stop_Watching();
    // Drop what is still queued both ways, so the close never waits for a
    // blocked transmitter to drain.
    if (tcflush(Handle, TCIOFLUSH) != 0)
        Set_Port_Error("purge", errno);
    ReleaseHandle();
    Connected_ = false;
    // Tells a Dispatch_Received further up the call stack that the port it started with is gone,
    // even if a handler has opened it again.
    ++Open_Generation;
    emit AfterClose();
}

void TComPort::SetConnected(bool Value)
{
    if (Value)
        OpenPort();
    else
        ClosePort();
}

void TComPort::SetPort(const QString& Name)
{
    if (Name == Port_)
        return;
    Port_ = Name;
    if (Connected_) {
        ClosePort();
        OpenPort();
    }
}

bool TComPort::OpenHandle()
{
    // Handle is assigned after every step has passed; until then the descriptor is local and each
    // failure closes it, so a failed open leaves the object closed.
    const QString device = DevicePath();
    const QByteArray path = QFile::encodeName(device);
    // O_NOCTTY keeps the device from becoming the controlling terminal, O_NONBLOCK avoids waiting
    // for a carrier and makes an empty read return EAGAIN, and O_CLOEXEC keeps started programs
    // from inheriting the port.
    const int flags = O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC;
    const int fd = Device_Opener_ ? Device_Opener_(path, flags) : ::open(path.constData(), flags);
    if (fd < 0) {
        const int error = errno;
        Set_Port_Error("open", error);
        // The hint is shown once per device, so a program that retries the open does not repeat
        // it. Another refused device or a successful open in between lets it appear again.
        if ((error == EACCES || error == EPERM) && Permission_Reported_For != device) {
            Permission_Reported_For = device;
            if (Message_Sink)
                Message_Sink->Show_Com_Port_Message(Text(QStringLiteral("Port_Permission_Denied"),
                    QStringLiteral("No permission to open the serial port %1. Add your user to the \"dialout\" "
                                   "group (sudo usermod -a -G dialout $USER), log out and log in again."))
                                                        .arg(device));
        }
        return false;
    }
    // The error number arrives by value, read from errno before close can overwrite it.
    auto fail = [&](const char* what, int error) {
        ::close(fd);
        Set_Port_Error(what, error);
        return false;
    };
    // A path may name a plain file or another kind of device, on which the terminal calls below
    // have no meaning.
    if (!isatty(fd))
        return fail("open (not a terminal)", ENOTTY);
    // The lock refuses a second opener in this process or another; TIOCEXCL
    // also keeps out programs that do not lock (root is not kept out by it).
    if (flock(fd, LOCK_EX | LOCK_NB) != 0)
        return fail("lock (the port is in use)", errno == EWOULDBLOCK ? EBUSY : errno);
    if (ioctl(fd, TIOCEXCL) != 0)
        return fail("exclusive open", errno);
    // A terminal keeps the settings of its last user (echo, line editing...).
    // Make it raw before anything can pass, whatever the line settings do later.
    struct termios tio {
    };
    if (tcgetattr(fd, &tio) != 0)
        return fail("tcgetattr", errno);
    cfmakeraw(&tio);
    // cfmakeraw already turns IXON off but leaves these input flags as the last user set them.
    tio.c_iflag &= ~(IXOFF | IXANY | INPCK);
    // CLOCAL ignores the carrier line, so a device that does not raise it can still be used; CREAD
    // turns the receiver on.
    tio.c_cflag |= CLOCAL | CREAD;
    // Without HUPCL the last close does not drop the modem lines.
    tio.c_cflag &= ~(CRTSCTS | HUPCL);
    tio.c_cc[VMIN] = 1; // with O_NONBLOCK: EAGAIN when empty, 0 only once hung up
    tio.c_cc[VTIME] = 0;
    if (tcsetattr(fd, TCSANOW, &tio) != 0)
        return fail("tcsetattr", errno);
    Handle = fd;
    Last_Error_Text.clear();
    Permission_Reported_For.clear();
    return true;
}

void TComPort::ReleaseHandle()
{
    if (Handle < 0)
        return;
    // Exclusive mode belongs to the terminal, not to this descriptor, so it is lifted while the
    // descriptor is still valid. The close then gives up the flock.
    ioctl(Handle, TIOCNXCL);
    ::close(Handle);
    Handle = -1;
}

// ---------------------------------------------------------------- settings

bool TComPort::Settings_May_Apply() const
{
    // A pending BeginChange holds settings back even during an open: the port then runs raw at the
    // speed it had until the last EndChange.
    return Connected_ && Handle >= 0 && Update_Count == 0;
}

bool TComPort::ApplyPortSettings()
{
    return ApplyQueueSizes() && ApplyLineSettings() && ApplyTimeoutSettings();
}

bool TComPort::ApplyQueueSizes()
{
    // The kernel sizes a terminal's queues itself; the sizes are kept only.
    return true;
}

bool TComPort::ApplyTimeoutSettings()
{
    // The time-outs are applied by ReceiveBytes and SendBytes themselves.
    return true;
}

bool TComPort::ApplyLineSettings()
{
    // Nothing to do counts as success. An open that goes on with the flag set therefore succeeds
    // with just the raw mode from OpenHandle.
    if (!Settings_May_Apply() || Port_Error_)
        return true;
    const QString failed = QStringLiteral("SetCommState function failed");
    struct termios tio {
    };
    if (tcgetattr(Handle, &tio) != 0) {
        Report_Config_Failure(failed, errno);
        return false;
    }
    cfmakeraw(&tio);
    // Clears every bit decided below, so that a setting turned off since the last call does not
    // linger in the flags read from the device.
    tio.c_iflag &= ~(IXON | IXOFF | IXANY | INPCK | IGNPAR | PARMRK);
    tio.c_cflag &= ~(CSIZE | PARENB | PARODD | CMSPAR | CSTOPB | CRTSCTS | HUPCL);
    tio.c_cflag |= CLOCAL | CREAD;
    tio.c_cc[VMIN] = 1; // with O_NONBLOCK: EAGAIN when empty, 0 only once hung up
    tio.c_cc[VTIME] = 0;

    const uint32_t rate = BaudRate_ == brCustom ? CustomBaudRate_ : Baud_Rate_Value(BaudRate_);
    const speed_t speed = Standard_Speed(rate);
    // A speed without a B-constant is set through termios2 below; B38400 stands in.
    cfsetispeed(&tio, speed != B0 ? speed : B38400);
    cfsetospeed(&tio, speed != B0 ? speed : B38400);

    // The enum value is the index, so the table has to follow the order of TDataBits; the clamp
    // keeps the index inside the array.
    static constexpr tcflag_t sizes[] = { CS5, CS6, CS7, CS8 };
    tio.c_cflag |= sizes[DataBits_ <= dbEight ? DataBits_ : dbEight];
    // CMSPAR makes the parity bit constant: 1 together with PARODD (mark), 0 without it (space).
    switch (Parity_.Bits) {
    case prNone:
        break;
    case prOdd:
        tio.c_cflag |= PARENB | PARODD;
        break;
    case prEven:
        tio.c_cflag |= PARENB;
        break;
    case prMark:
        tio.c_cflag |= PARENB | CMSPAR | PARODD;
        break;
    case prSpace:
        tio.c_cflag |= PARENB | CMSPAR;
        break;
    }
    // Without PARMRK a byte with a parity or framing error reads as 0.
    if (Parity_.Check && Parity_.Bits != prNone)
        tio.c_iflag |= INPCK;
    // One and a half stop bits exist only with five data bits; Linux treats
    // CSTOPB as 1.5 there, as the serial chips do.
    if (StopBits_ != sbOneStopBit)
        tio.c_cflag |= CSTOPB;
    // CRTSCTS covers both directions in one flag, so asking for either CTS output control or the
    // RTS handshake turns on both.
    if (FlowControl_.OutCTSFlow || FlowControl_.ControlRTS == rtsHandshake)
        tio.c_cflag |= CRTSCTS;
    if (FlowControl_.XonXoffOut)
        tio.c_iflag |= IXON;
    if (FlowControl_.XonXoffIn)
        tio.c_iflag |= IXOFF;
    tio.c_cc[VSTART] = cc_t(FlowControl_.XonChar);
    tio.c_cc[VSTOP] = cc_t(FlowControl_.XoffChar);

    if (tcsetattr(Handle, TCSANOW, &tio) != 0) {
        Report_Config_Failure(failed, errno);
        return false;
    }
    if (speed == B0) {
        if (const int error = Set_Custom_Line_Speed(Handle, rate)) {
            Report_Config_Failure(failed, error);
            return false;
        }
    }

    // DTR is raised for every mode but dtrDisable. RTS is raised for enable and handshake, and
    // lowered for the other modes.
    int set_lines = 0;
    int clear_lines = 0;
    (FlowControl_.ControlDTR == dtrDisable ? clear_lines : set_lines) |= TIOCM_DTR;
    if (FlowControl_.ControlRTS == rtsEnable || FlowControl_.ControlRTS == rtsHandshake)
        set_lines |= TIOCM_RTS;
    else
        clear_lines |= TIOCM_RTS;
    // Each request changes just the lines in its mask, and an empty mask is skipped. With DTR on
    // and RTS off, the first pass drops RTS and the second raises DTR.
    for (const auto& [request, lines] : { std::pair { TIOCMBIC, clear_lines }, std::pair { TIOCMBIS, set_lines } }) {
        if (lines == 0)
            continue;
        if (ioctl(Handle, request, &lines) != 0 && !No_Modem_Lines(errno)) {
            Report_Config_Failure(failed, errno);
            return false;
        }
    }
    return true;
}

// An out-of-range value is ignored without an error. The new value stays stored even if the device
// refuses it; that failure shows in the port-error flag and the message, not here. The other line
// setters work the same way.
void TComPort::SetBaudRate(TBaudRate Value)
{
    if (Value > br256000 || Value == BaudRate_)
        return;
    BaudRate_ = Value;
    ApplyLineSettings();
}

void TComPort::SetCustomBaudRate(uint32_t Value)
{
    if (Value == CustomBaudRate_)
        return;
    CustomBaudRate_ = Value;
    // The custom rate has no effect on the line while a listed rate is chosen; it is kept until
    // brCustom is selected.
    if (BaudRate_ == brCustom)
        ApplyLineSettings();
}

void TComPort::SetDataBits(TDataBits Value)
{
    if (Value > dbEight || Value == DataBits_)
        return;
    DataBits_ = Value;
    ApplyLineSettings();
}

void TComPort::SetStopBits(TStopBits Value)
{
    if (Value > sbTwoStopBits || Value == StopBits_)
        return;
    StopBits_ = Value;
    ApplyLineSettings();
}

void TComPort::SetParity(const TComParity& Value)
{
    if (Value == Parity_ || Value.Bits > prSpace)
        return;
    Parity_ = Value;
    ApplyLineSettings();
}

void TComPort::SetFlowControl(const TComFlowControl& Value)
{
    if (Value == FlowControl_ || Value.ControlDTR > dtrHandshake || Value.ControlRTS > rtsToggle)
        return;
    FlowControl_ = Value;
    ApplyLineSettings();
}

void TComPort::SetTimeouts(const TComTimeouts& Value)
{
    if (Value == Timeouts_)
        return;
    Timeouts_ = Value;
    ApplyTimeoutSettings();
}

void TComPort::SetBuffer(const TComBuffer& Value)
{
    // Rounding comes before the comparison, so 1025 against a stored 1024 counts as no change.
    TComBuffer even = Value;
    even.InputSize -= even.InputSize % 2;
    even.OutputSize -= even.OutputSize % 2;
    if (even == Buffer_)
        return;
    Buffer_ = even;
    ApplyQueueSizes();
}

void TComPort::SetDiscardNull(bool Value)
{
    if (Value == DiscardNull_)
        return;
    DiscardNull_ = Value;
    ApplyLineSettings();
}

void TComPort::SetEventChar(char Value)
{
    if (Value == EventChar_)
        return;
    EventChar_ = Value;
    ApplyLineSettings();
}

// Bits outside All_Com_Events are dropped. On a closed port the set is just stored, and OpenPort
// decides from it whether to watch.
void TComPort::SetEvents(TComEvents Value)
{
    Value &= All_Com_Events;
    if (Value == Events_)
        return;
    Events_ = Value;
    if (!Connected_)
        return;
    const bool watching = Read_Notifier != nullptr;
    const bool wanted = Events_ & Com_Event_Bit(evRxChar);
    if (wanted && !watching)
        Start_Watching();
    else if (!wanted && watching)
        Stop_Watching();
}

void TComPort::BeginChange()
{
    ++Update_Count;
}

void TComPort::EndChange()
{
    // Groups nest: of two BeginChange calls, the second EndChange applies the settings. An
    // unmatched EndChange is ignored, so the count cannot go below zero, and on a closed port the
    // final one sends nothing.
    if (Update_Count == 0)
        return;
    if (--Update_Count == 0)
        ApplyPortSettings();
}

// ---------------------------------------------------------------- failures

void TComPort::Set_Port_Error(const char* What, int Error)
{
    Port_Error_ = 1;
    Last_Error_Text = QStringLiteral("%1: %2 failed: %3")
                          .arg(DevicePath(), QString::fromLatin1(What), QString::fromLocal8Bit(strerror(Error)));
}

void TComPort::Report_Config_Failure(const QString& English, int Error)
{
    // The flag is set before the sink is called, so whatever the sink triggers already sees the
    // port as failed.
    Set_Port_Error("configuration", Error);
    if (!Message_Sink)
        return;
    Message_Sink->Show_Com_Port_Message(
        QStringLiteral("%1 (error code: %2) %3").arg(Text(English, English)).arg(Error).arg(DevicePath()));
}

// ---------------------------------------------------------------- transfers

int TComPort::SendBytes(const void* Buffer, int Count)
{
    if (Port_Error_)
        return 0;
    if (!Connected_ || Handle < 0) {
        Set_Port_Error("write (port closed)", EBADF);
        return 0;
    }
    if (!Buffer || Count <= 0)
        return 0;
    const auto* bytes = static_cast<const uint8_t*>(Buffer);
    // The limit grows with the length: a multiplier of 10 and a constant of 100 give 180 ms for 8
    // bytes. A total of 0 means no deadline, and the call may then wait without end for room in
    // the queue.
    const int64_t total_ms
        = int64_t(uint32_t(Timeouts_.WriteTotalMultiplier)) * Count + int64_t(uint32_t(Timeouts_.WriteTotalConstant));
    Clock::time_point deadline_at = Clock::now() + std::chrono::milliseconds(total_ms);
    const Clock::time_point* deadline = total_ms > 0 ? &deadline_at : nullptr;

    int written = 0;
    // Written bytes are those the kernel queue accepted, not those already sent on the line. A
    // time-out returns the part count without setting the flag, while a device error returns 0
    // even if some bytes went out.
    while (written < Count) {
        const ssize_t n = ::write(Handle, bytes + written, size_t(Count - written));
        if (n > 0) {
            written += int(n);
            continue;
        }
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0 && errno != EAGAIN) {
            Set_Port_Error("write", errno);
            return 0;
        }
        // A poll that runs out leads to one more write attempt before the expired deadline ends
        // the loop.
        const int wait_ms = Ms_Left(deadline);
        if (wait_ms == 0)
            break; // write time-out: the bytes moved so far count
        pollfd pfd { Handle, POLLOUT, 0 };
        const int ready = ::poll(&pfd, 1, wait_ms);
        if (ready < 0 && errno != EINTR) {
            Set_Port_Error("write wait", errno);
            return 0;
        }
        if (ready > 0 && (pfd.revents & (POLLHUP | POLLERR | POLLNVAL))) {
            Set_Port_Error("write (device removed)", EIO);
            return 0;
        }
    }
    return Port_Error_ ? 0 : written;
}

int TComPort::ReceiveBytes(void* Buffer, int Count)
{
    if (Port_Error_)
        return 0;
    if (!Connected_ || Handle < 0) {
        Set_Port_Error("read (port closed)", EBADF);
        return 0;
    }
    if (!Buffer || Count <= 0)
        return 0;
    auto* bytes = static_cast<uint8_t*>(Buffer);
    const TComTimeouts& t = Timeouts_;

    // ReadInterval -1 with no totals: what has arrived, at once.  With a total
    // multiplier of -1 too: at once when anything has arrived, else wait up to
    // the total constant for the first byte.
    const bool at_once = t.ReadInterval == -1 && t.ReadTotalMultiplier == 0 && t.ReadTotalConstant == 0;
    const bool first_byte_wait = t.ReadInterval == -1 && t.ReadTotalMultiplier == -1 && t.ReadTotalConstant > 0;
    // -1 means no limit on the gap between bytes, which leaves the total deadline, if there is
    // one, to end the read.
    const int interval_ms = (!first_byte_wait && t.ReadInterval > 0) ? t.ReadInterval : -1;
    // With a multiplier of 2 and a constant of 50, reading 10 bytes may take 70 ms in all.
    // Negative parts count as 0, so a -1 multiplier outside the first-byte mode adds nothing.
    const int64_t total_ms = first_byte_wait
        ? t.ReadTotalConstant
        : int64_t(uint32_t(std::max(t.ReadTotalMultiplier, 0))) * Count + uint32_t(std::max(t.ReadTotalConstant, 0));
    Clock::time_point total_at = Clock::now() + std::chrono::milliseconds(total_ms);
    const Clock::time_point* total_deadline = (!at_once && total_ms > 0) ? &total_at : nullptr;
    Clock::time_point gap_at {};

    int got = 0;
    while (got < Count) {
        const ssize_t n = ::read(Handle, bytes + got, size_t(Count - got));
        if (n > 0) {
            got += int(n);
            // One successful read ends this mode, with however many bytes it delivered, even if
            // fewer than Count.
            if (first_byte_wait)
                break;
            // Every piece restarts the gap. With no interval this time already lies in the past,
            // but it is then not looked at below.
            gap_at = Clock::now() + std::chrono::milliseconds(interval_ms);
            continue;
        }
        if (n == 0) {
            // A terminal in raw non-blocking mode reads 0 only once it is hung up.
            Set_Port_Error("read (device removed)", EIO);
            return 0;
        }
        if (errno == EINTR)
            continue;
        if (errno != EAGAIN) {
            Set_Port_Error("read", errno);
            return 0;
        }
        if (at_once)
            break;
        int wait_ms = Ms_Left(total_deadline);
        // The gap counts from the first byte on. With 3 bytes in, 50 ms of the total left and a 20
        // ms interval just started, the wait is 20 ms; if the line stays silent, the read returns
        // 3.
        if (got > 0 && interval_ms > 0)
            wait_ms = Earliest(wait_ms, Ms_Left(&gap_at));
        if (wait_ms == 0)
            break; // read time-out: the bytes so far are the result
        pollfd pfd { Handle, POLLIN, 0 };
        const int ready = ::poll(&pfd, 1, wait_ms);
        if (ready < 0 && errno != EINTR) {
            Set_Port_Error("read wait", errno);
            return 0;
        }
        // While POLLIN is also set there may be bytes queued before the hang-up, so the loop goes
        // on reading and lets read report the end.
        if (ready > 0 && !(pfd.revents & POLLIN) && (pfd.revents & (POLLHUP | POLLERR | POLLNVAL))) {
            Set_Port_Error("read (device removed)", EIO);
            return 0;
        }
    }
    if (got > 0)
        Rx_Queue_Consumed();
    return Port_Error_ ? 0 : got;
}

void TComPort::PurgeQueues(bool Input, bool Output)
{
    if (Port_Error_ || (!Input && !Output))
        return;
    if (!Connected_ || Handle < 0) {
        Set_Port_Error("purge (port closed)", EBADF);
        return;
    }
    const int queue = Input && Output ? TCIOFLUSH : Input ? TCIFLUSH : TCOFLUSH;
    if (tcflush(Handle, queue) != 0)
        Set_Port_Error("purge", errno);
    else if (Input)
        Rx_Queue_Consumed();
}

int TComPort::WaitingCount()
{
    // Unlike the transfers, this asks the device even while the port-error flag is set. A result
    // of 0 can mean an empty queue or a failure, which the flag tells apart if it was clear
    // before.
    if (!Connected_ || Handle < 0) {
        Set_Port_Error("queue count (port closed)", EBADF);
        return 0;
    }
    int count = 0;
    if (ioctl(Handle, FIONREAD, &count) != 0) {
        Set_Port_Error("queue count", errno);
        return 0;
    }
    return count;
}

int TComPort::LineStates()
{
    if (!Connected_ || Handle < 0) {
        Set_Port_Error("line states (port closed)", EBADF);
        return 0;
    }
    int lines = 0;
    if (ioctl(Handle, TIOCMGET, &lines) != 0) {
        if (!No_Modem_Lines(errno))
            Set_Port_Error("line states", errno);
        return 0;
    }
    return ((lines & TIOCM_CTS) ? lsCTS : 0) | ((lines & TIOCM_DSR) ? lsDSR : 0) | ((lines & TIOCM_RI) ? lsRing : 0)
        | ((lines & TIOCM_CD) ? lsRLSD : 0);
}

void TComPort::EnumComPorts(QStringList& Ports)
{
    bool ok = true;
    Ports = Enum_Serial_Ports(Port_, {}, &ok);
    if (!ok && Message_Sink)
        Message_Sink->Show_Com_Port_Message(Text(QStringLiteral("Registry error"), QStringLiteral("Registry error")));
}

// ---------------------------------------------------------------- receive events

void TComPort::Start_Watching()
{
    // Removes any earlier notifier first, so two cannot report the same descriptor.
    Stop_Watching();
    if (Handle < 0)
        return;
    Read_Notifier = new QSocketNotifier(Handle, QSocketNotifier::Read, this);
    connect(Read_Notifier, &QSocketNotifier::activated, this, &TComPort::On_Readable);
}

void TComPort::Stop_Watching()
{
    Linger_Timer->stop();
    if (!Read_Notifier)
        return;
    // Deletion waits for the event loop, so the notifier is switched off now; it must not fire for
    // a descriptor about to be closed.
    Read_Notifier->setEnabled(false);
    // It may be the one whose signal is being delivered right now.
    Read_Notifier->deleteLater();
    Read_Notifier = nullptr;
}

// A zero time-out makes this a look without waiting. Hang-up and error bits are reported by poll
// without being asked for.
bool TComPort::Device_Hung_Up()
{
    pollfd pfd { Handle, POLLIN, 0 };
    return ::poll(&pfd, 1, 0) > 0 && (pfd.revents & (POLLHUP | POLLERR | POLLNVAL));
}

void TComPort::Rx_Queue_Consumed()
{
    // Bytes taken out of the queue outside a receive event: what arrives from
    // now on counts as new.
    if (In_Dispatch || !Linger_Timer->isActive())
        return;
    int count = 0;
    if (ioctl(Handle, FIONREAD, &count) != 0)
        return;
    if (count == 0 && Read_Notifier) {
        Linger_Timer->stop();
        Read_Notifier->setEnabled(true);
    } else {
        // With 8 bytes seen and 5 read, the mark drops to 3. Left at 8, two new bytes before the
        // next tick would make 5 and pass for old ones.
        Linger_Count = count;
    }
}

void TComPort::On_Readable()
{
    if (!Read_Notifier || In_Dispatch)
        return;
    // Stays off while the handler runs, since unread bytes would fire it again from any nested
    // event loop; After_Dispatch turns it back on once the queue is empty.
    Read_Notifier->setEnabled(false);
    Dispatch_Received();
}

void TComPort::On_Linger_Tick()
{
    if (!Connected_ || In_Dispatch) {
        Linger_Timer->stop();
        return;
    }
    int count = 0;
    if (ioctl(Handle, FIONREAD, &count) != 0) {
        Set_Port_Error("queue count", errno);
        Stop_Watching();
        return;
    }
    // The notifier is off while the timer runs, so a removed device would go unnoticed without
    // this check.
    if (Device_Hung_Up()) {
        Set_Port_Error("device removed", ENODEV);
        Stop_Watching();
        return;
    }
    // More bytes than the mark means new ones. An empty queue goes the same way: no event is
    // raised for 0 bytes, and After_Dispatch returns to the notifier.
    if (count == 0 || count > Linger_Count) {
        Linger_Timer->stop();
        Dispatch_Received();
    } else {
        // The queue may have shrunk, and the lower count becomes the mark for what arrives next.
        Linger_Count = count;
    }
}

void TComPort::Dispatch_Received()
{
    int count = 0;
    if (ioctl(Handle, FIONREAD, &count) != 0) {
        Set_Port_Error("queue count", errno);
        Stop_Watching();
        return;
    }
    // When the event is held back because of the flag, the bytes stay queued and After_Dispatch
    // hands them to the timer.
    if (count > 0 && (!Port_Error_ || Behaviour_.Rx_Events_While_Port_Error)) {
        // Connected_ alone cannot show a close followed by a reopen inside the handler, but the
        // changed number does. The object itself has to outlive the signal, since its members are
        // used right after.
        const uint64_t generation = Open_Generation;
        In_Dispatch = true;
        emit RxChar(count);
        In_Dispatch = false;
        // The handler closed the port, or closed and reopened it (then the new
        // open watches on its own).
        if (generation != Open_Generation || !Connected_ || !Read_Notifier)
            return;
    }
    After_Dispatch();
}

void TComPort::After_Dispatch()
{
    int count = 0;
    if (ioctl(Handle, FIONREAD, &count) != 0) {
        Set_Port_Error("queue count", errno);
        Stop_Watching();
        return;
    }
    // Checked before the queue count is used, so a lost device ends the watch even with bytes left
    // unread; those can raise no further event.
    if (Device_Hung_Up()) {
        // The device is gone: a pulled adapter, or the far end of a pseudo-terminal closed.
        Set_Port_Error("device removed", ENODEV);
        Stop_Watching();
        return;
    }
    if (count == 0) {
        Read_Notifier->setEnabled(true);
        return;
    }
    // The count just taken is the mark, so bytes the handler chose to leave do not raise the event
    // again by themselves.
    Linger_Count = count;
    Linger_Timer->start();
}
