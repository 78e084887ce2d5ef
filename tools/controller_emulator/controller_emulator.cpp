#include "controller_emulator/controller_emulator.h"

#include <QRegularExpression>
#include <QSocketNotifier>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <termios.h>
#include <unistd.h>

namespace emulator
{

namespace
{

constexpr int Hangup_Retry_Ms = 20;
constexpr int Frame_Gap_Ms = 100; // bytes of one frame come together; a longer pause ends it

// Milliseconds a reply of this many bytes takes on a 9600-baud line: start, 8 data and stop bit per byte.
int Line_Ms(qsizetype bytes)
{
    return int((bytes * 10 * 1000 + 9599) / 9600);
}

} // namespace

Controller_Emulator::Controller_Emulator(Controller_State state, QObject* parent)
    : QObject(parent)
    , Protocol(std::move(state))
{
    Clock.start();
    Hangup_Timer.setSingleShot(true);
    Hangup_Timer.setInterval(Hangup_Retry_Ms);
    connect(&Hangup_Timer, &QTimer::timeout, this, [this] {
        if (Notifier)
            Notifier->setEnabled(true);
    });
    Send_Timer.setSingleShot(true);
    Send_Timer.setTimerType(Qt::PreciseTimer);
    connect(&Send_Timer, &QTimer::timeout, this, &Controller_Emulator::Send_Queued);
    Gap_Timer.setSingleShot(true);
    Gap_Timer.setInterval(Frame_Gap_Ms);
    connect(&Gap_Timer, &QTimer::timeout, this, &Controller_Emulator::Drop_Partial);
}

Controller_Emulator::~Controller_Emulator()
{
    delete Notifier;
    Notifier = nullptr;
    if (Master >= 0)
        ::close(Master);
    if (Reserved_Slave >= 0)
        ::close(Reserved_Slave);
}

bool Controller_Emulator::Open(QString* error)
{
    const auto fail = [&](const char* what) {
        if (error)
            *error = QStringLiteral("%1: %2").arg(QLatin1String(what), QString::fromLocal8Bit(std::strerror(errno)));
        if (Master >= 0)
            ::close(Master);
        Master = -1;
        return false;
    };
    if (Master >= 0)
        return true;
    Master = ::posix_openpt(O_RDWR | O_NOCTTY | O_NONBLOCK);
    if (Master < 0)
        return fail("posix_openpt");
    if (::grantpt(Master) != 0)
        return fail("grantpt");
    if (::unlockpt(Master) != 0)
        return fail("unlockpt");
    char name[128] = {};
    if (::ptsname_r(Master, name, sizeof name) != 0)
        return fail("ptsname");
    Path = QString::fromLocal8Bit(name);

    // Raw from the start, so nothing is echoed back should the other side not set its mode.
    const int slave = ::open(name, O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (slave >= 0) {
        termios tio {};
        if (::tcgetattr(slave, &tio) == 0) {
            ::cfmakeraw(&tio);
            ::cfsetispeed(&tio, B9600);
            ::cfsetospeed(&tio, B9600);
            ::tcsetattr(slave, TCSANOW, &tio);
        }
    }
    // The number of a terminal opened before goes only now, so the new terminal has another.
    if (Reserved_Slave >= 0)
        ::close(Reserved_Slave);
    Reserved_Slave = slave;

    Notifier = new QSocketNotifier(Master, QSocketNotifier::Read);
    connect(Notifier, &QSocketNotifier::activated, this, &Controller_Emulator::Read_Ready);
    return true;
}

void Controller_Emulator::Vanish()
{
    if (Master < 0)
        return;
    // Vanishing may happen inside the notifier's own signal: let it go later.
    Notifier->setEnabled(false);
    Notifier->deleteLater();
    Notifier = nullptr;
    ::close(Master);
    Master = -1;
    Hangup_Timer.stop();
    Gap_Timer.stop();
    // Replies on their way are lost with the device.
    Send_Timer.stop();
    Queue.clear();
    In.clear();
    emit Vanished();
}

void Controller_Emulator::Read_Ready()
{
    if (Master < 0)
        return;
    char buffer[512];
    bool got = false;
    for (;;) {
        const ssize_t n = ::read(Master, buffer, sizeof buffer);
        if (n > 0) {
            In.append(buffer, int(n));
            got = true;
            continue;
        }
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK))
            break;
        // EIO or end of file: no program has the terminal open.  Look again later.
        if (Notifier)
            Notifier->setEnabled(false);
        Hangup_Timer.start();
        break;
    }
    if (got)
        Process_Buffer();
}

void Controller_Emulator::Process_Buffer()
{
    while (Master >= 0) {
        const int need = Protocol.Expected_Frame_Length();
        if (In.size() < need)
            break;
        const QByteArray frame = In.left(need);
        In.remove(0, need);
        Drop_Replies_Due_Before(Now_Us() / 1000);
        Cut_Replies_On_Line();
        const bool valid = Frame_Sum_Ok(frame);
        Log.push_back({ Now_Us(), true, frame, valid });
        if (!valid) {
            Protocol.Reset_Framing();
            continue;
        }
        // The frame used up any announced length, also when a fault swallows it.
        Protocol.Reset_Framing();
        emit Frame_Received(frame);
        Handle_Frame(frame);
    }
    if (!In.isEmpty() && Master >= 0)
        Gap_Timer.start();
    else
        Gap_Timer.stop();
}

void Controller_Emulator::Cut_Replies_On_Line()
{
    if (!Line_Time)
        return;
    // A reply whose bytes were on their way when the program sent a frame: the program saw its first bytes before
    // it sent (and dropped them, no request being on the line); only the rest comes after, as no valid frame.
    const qint64 now_ms = Now_Us() / 1000;
    for (Queued_Reply& reply : Queue) {
        const qint64 start = reply.At_Ms - Line_Ms(reply.Bytes.size());
        if (start >= now_ms || reply.At_Ms <= now_ms || reply.Bytes.size() < 2)
            continue;
        const qsizetype arrived = std::clamp<qsizetype>((now_ms - start) * 960 / 1000, 1, reply.Bytes.size() - 1);
        reply.Bytes = reply.Bytes.mid(arrived);
        reply.Valid = false;
    }
}

void Controller_Emulator::Drop_Replies_Due_Before(qint64 now_ms)
{
    // A queued reply whose time has come before the program's frame is read was on the program's side before the
    // program sent that frame; only a busy event loop (the emulator shares the test's) kept it back. Sent now, it
    // would arrive after the frame and pose as its reply, which no line does: it is logged as sent and dropped.
    while (!Queue.empty() && Queue.front().At_Ms <= now_ms) {
        Log.push_back({ Now_Us(), false, Queue.front().Bytes, Queue.front().Valid });
        Queue.pop_front();
    }
    if (Queue.empty())
        Send_Timer.stop();
}

void Controller_Emulator::Drop_Partial()
{
    if (In.isEmpty())
        return;
    Log.push_back({ Now_Us(), true, In, false });
    In.clear();
    Protocol.Reset_Framing();
}

Fault_Rule* Controller_Emulator::Matching_Fault(uint8_t command)
{
    for (Fault_Rule& rule : Faults)
        if (rule.Count != 0 && (rule.Command < 0 || rule.Command == command)) {
            if (rule.Every > 1 && ++rule.Seen % rule.Every != 0)
                continue;
            return &rule;
        }
    return nullptr;
}

void Controller_Emulator::Handle_Frame(const QByteArray& frame)
{
    Fault_Rule* rule = Matching_Fault(uint8_t(frame[1]));
    const auto consume = [&] {
        if (rule && rule->Count > 0)
            --rule->Count;
    };
    if (rule) {
        switch (rule->Kind) {
        case Fault::No_Reply:
            consume();
            return;
        case Fault::Second_Try:
            if (frame != Last_Ignored) {
                Last_Ignored = frame;
                return;
            }
            Last_Ignored.clear();
            consume();
            rule = nullptr;
            break;
        case Fault::Vanish:
            consume();
            Vanish();
            return;
        case Fault::Reboot_Into_Loader:
            consume();
            State().In_Loader = true;
            Protocol.Reset_Framing();
            return;
        default:
            break;
        }
    }

    const auto reply = Protocol.Handle_Frame(frame, Now_Us() / 1000);
    if (!reply)
        return;
    QByteArray out = *reply;
    int delay = Reply_Delay_Ms;
    if (Line_Time)
        delay += Line_Ms(out.size());
    bool valid = true;
    if (rule) {
        consume();
        valid = false;
        switch (rule->Kind) {
        case Fault::Late_Reply:
            delay += rule->Delay_Ms;
            valid = true;
            break;
        case Fault::Bad_Sum:
            out[out.size() - 1] = char(uint8_t(out.back()) ^ 0x5A);
            break;
        case Fault::Wrong_Echo:
            out[1] = char(uint8_t(out[1]) + 1);
            out = Make_Frame(uint8_t(out[0]), uint8_t(out[1]), out.mid(2, out.size() - 3));
            break;
        case Fault::Garbage: {
            QByteArray garbage;
            for (int i = 0; i < std::max(1, rule->Size); ++i)
                garbage.append(char(i % 2 ? 0x55 : 0xAA));
            Send_Later(garbage, false, delay);
            valid = true;
            break;
        }
        case Fault::Short_Reply:
            out.chop(std::clamp(rule->Size, 1, int(out.size()) - 1));
            break;
        case Fault::Duplicate:
            valid = true; // the copy follows below
            break;
        default:
            break;
        }
    }
    Send_Later(out, valid, delay);
    if (rule && rule->Kind == Fault::Duplicate)
        Send_Later(out, true, Line_Time ? Line_Ms(out.size()) : 0);
}

void Controller_Emulator::Send_Later(const QByteArray& bytes, bool valid, int delay_ms)
{
    // In order: never before a reply queued earlier.
    const qint64 now_ms = Now_Us() / 1000;
    qint64 at = now_ms + std::max(delay_ms, 0);
    if (!Queue.empty())
        at = std::max(at, Queue.back().At_Ms);
    if (Line_Time) {
        // Two replies never arrive at once: the bytes of one follow those of the one before it on the line.
        at = std::max(at, Line_Free_At_Ms + Line_Ms(bytes.size()));
        Line_Free_At_Ms = at;
    }
    if (Queue.empty() && at <= now_ms) {
        Send(bytes, valid);
        return;
    }
    Queue.push_back({ at, bytes, valid });
    if (!Send_Timer.isActive())
        Send_Timer.start(int(std::max<qint64>(0, Queue.front().At_Ms - now_ms)));
}

void Controller_Emulator::Send_Queued()
{
    // A frame the program wrote while the loop was busy is read first: what fell due before it stays unsent.
    Read_Ready();
    const qint64 now_ms = Now_Us() / 1000;
    while (!Queue.empty() && Queue.front().At_Ms <= now_ms) {
        const Queued_Reply reply = Queue.front();
        Queue.pop_front();
        Send(reply.Bytes, reply.Valid);
    }
    if (!Queue.empty())
        Send_Timer.start(int(std::max<qint64>(0, Queue.front().At_Ms - now_ms)));
}

void Controller_Emulator::Send(const QByteArray& bytes, bool valid)
{
    if (Master < 0)
        return;
    Log.push_back({ Now_Us(), false, bytes, valid });
    qsizetype done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::write(Master, bytes.constData() + done, std::size_t(bytes.size() - done));
        if (n > 0) {
            done += n;
            continue;
        }
        if (n < 0 && errno == EINTR)
            continue;
        break; // a full or closed terminal loses the rest, as a line would
    }
    emit Bytes_Sent(bytes);
}

std::vector<QByteArray> Controller_Emulator::Received_Frames() const
{
    std::vector<QByteArray> frames;
    for (const Frame_Record& r : Log)
        if (r.Received && r.Valid)
            frames.push_back(r.Bytes);
    return frames;
}

QByteArray Controller_Emulator::Received_Commands() const
{
    QByteArray commands;
    for (const Frame_Record& r : Log)
        if (r.Received && r.Valid)
            commands.append(r.Bytes[1]);
    return commands;
}

int Controller_Emulator::Count_Received(uint8_t command) const
{
    return int(Received_Commands().count(char(command)));
}

const char* Fault_Name(Fault fault)
{
    switch (fault) {
    case Fault::No_Reply:
        return "no-reply";
    case Fault::Second_Try:
        return "second-try";
    case Fault::Late_Reply:
        return "late";
    case Fault::Bad_Sum:
        return "bad-sum";
    case Fault::Wrong_Echo:
        return "wrong-echo";
    case Fault::Garbage:
        return "garbage";
    case Fault::Short_Reply:
        return "short";
    case Fault::Vanish:
        return "vanish";
    case Fault::Reboot_Into_Loader:
        return "loader";
    case Fault::Duplicate:
        return "duplicate";
    }
    return "";
}

bool Parse_Fault_Rule(const QString& text, Fault_Rule* rule, QString* error)
{
    static const QRegularExpression pattern(
        QStringLiteral("^([a-z-]+)(?::(\\d+))?(?:@(0x[0-9A-Fa-f]{1,2}|.))?(?:\\+(\\d+))?$"));
    const auto match = pattern.match(text.trimmed());
    const auto fail = [&](const QString& why) {
        if (error)
            *error = why;
        return false;
    };
    if (!match.hasMatch())
        return fail(QStringLiteral("Fault \"%1\" is not kind[:count][@command][+number]").arg(text));
    Fault_Rule r;
    bool known = false;
    for (Fault f : { Fault::No_Reply, Fault::Second_Try, Fault::Late_Reply, Fault::Bad_Sum, Fault::Wrong_Echo,
             Fault::Garbage, Fault::Short_Reply, Fault::Vanish, Fault::Reboot_Into_Loader, Fault::Duplicate })
        if (match.captured(1) == QLatin1String(Fault_Name(f))) {
            r.Kind = f;
            known = true;
        }
    if (!known)
        return fail(QStringLiteral("Unknown fault \"%1\"").arg(match.captured(1)));
    if (!match.captured(2).isEmpty())
        r.Count = match.captured(2).toInt();
    const QString command = match.captured(3);
    if (command.size() == 1)
        r.Command = command[0].unicode() & 0xFF;
    else if (!command.isEmpty())
        r.Command = command.mid(2).toInt(nullptr, 16);
    if (!match.captured(4).isEmpty()) {
        const int number = match.captured(4).toInt();
        (r.Kind == Fault::Late_Reply ? r.Delay_Ms : r.Size) = number;
    }
    *rule = r;
    return true;
}

} // namespace emulator
