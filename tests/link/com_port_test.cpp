/*
 * Checks the serial port class against the kernel's own terminal code, with pseudo-terminal pairs
 * as the line and no hardware. A test usually opens the slave end through a Port_Fixture and plays
 * the far device on the master end, writing bytes, reading what was sent or hanging up. The port
 * and its owner share one error byte: the port sets it to 1 on failure, the owner alone clears it,
 * and while it is set transfers do nothing. Port events arrive through the Qt event loop, so tests
 * have to pump it with Wait_Until or Settle before they look at results. Permission errors are
 * simulated with a replaced opener function.
 */
#include "link/com_port.h"
#include "link/com_port_custom_baud.h"
#include "link/com_port_message_sink.h"
#include "pty_pair.h"
#include "test_support.h"

#include <QElapsedTimer>
#include <QThread>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <thread>

namespace
{

using test_support::Wait_Until;

// Collects the texts the port would show the user, so a test can count them and check that
// ordinary failures stay silent.
struct Fake_Sink : Com_Port_Message_Sink {
    void Show_Com_Port_Message(const QString& Text) override { Messages << Text; }
    QStringList Messages;
};

// A port under test with its own flag, its messages and a record of its events.
struct Port_Fixture {
    explicit Port_Fixture(const QString& name = {})
        : Port(Port_Error)
    {
        // The sink is in place before any test opens the port, so messages raised during the open
        // are caught as well.
        Port.SetMessageSink(&Sink);
        if (!name.isEmpty())
            Port.SetPort(name);
        QObject::connect(&Port, &TComPort::BeforeOpen, [this] { Events << "BeforeOpen"; });
        QObject::connect(&Port, &TComPort::AfterOpen, [this] { Events << "AfterOpen"; });
        QObject::connect(&Port, &TComPort::BeforeClose, [this] { Events << "BeforeClose"; });
        QObject::connect(&Port, &TComPort::AfterClose, [this] { Events << "AfterClose"; });
        // The count and Last_Rx_Count are updated before On_Rx runs, so a handler that closes the
        // port or reads it empty has already been recorded. The bytes stay in the port until a
        // handler or the test calls Receive.
        QObject::connect(&Port, &TComPort::RxChar, [this](int count) {
            ++Rx_Events;
            Last_Rx_Count = count;
            // Tests that want to leave the bytes unread set no handler, and calling an empty
            // std::function would throw.
            if (On_Rx)
                On_Rx(count);
        });
    }

    // The port is constructed on this very byte and sees later changes to it, so tests both read
    // it and write it to simulate a failure seen elsewhere. It and Sink are declared ahead of Port
    // because members are built in declaration order and destroyed in reverse.
    uint8_t Port_Error = 0;
    Fake_Sink Sink;
    TComPort Port;
    QStringList Events;
    int Rx_Events = 0;
    int Last_Rx_Count = 0;
    std::function<void(int)> On_Rx;
};

// Reads up to count bytes and returns just those that came: the buffer starts at full size and is
// cut to the number ReceiveBytes reports, so an empty result means nothing was read.
QByteArray Receive(TComPort& port, int count)
{
    QByteArray bytes(count, '\0');
    bytes.resize(port.ReceiveBytes(bytes.data(), count));
    return bytes;
}

// Returns the number of bytes the port accepted, which is 0 under a set flag and may be less than
// the size after a write time-out.
int Send(TComPort& port, const QByteArray& bytes)
{
    return port.SendBytes(bytes.constData(), int(bytes.size()));
}

// Lets queued events run for a while, to show that nothing else happens.
void Settle(int ms)
{
    // The loop keeps pumping events until the time is up, unlike a plain sleep, during which a
    // wrongly raised event would stay queued and go unnoticed.
    QElapsedTimer timer;
    timer.start();
    while (timer.elapsed() < ms)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
}

TEST(Com_Port, OpensATerminalRawAt96008N1WithDTRRTSClear)
{
    // Declared before the fixture, so the port is destroyed while both ends of the pair still
    // exist.
    Pty_Pair pty;
    ASSERT_TRUE(pty.Ok());
    Port_Fixture f(pty.Slave_Path);
    f.Port.OpenPort();
    ASSERT_TRUE(f.Port.Connected()) << f.Port.LastErrorText().toStdString();
    EXPECT_EQ(f.Port_Error, 0);
    EXPECT_EQ(f.Events, QStringList({ "BeforeOpen", "AfterOpen" }));

    // Read back from the terminal itself, not from the port's properties, so this shows what
    // really reached the driver.
    const termios tio = pty.Slave_Settings();
    EXPECT_EQ(cfgetospeed(&tio), speed_t(B9600));
    EXPECT_EQ(cfgetispeed(&tio), speed_t(B9600));
    EXPECT_EQ(tio.c_cflag & CSIZE, tcflag_t(CS8));
    EXPECT_FALSE(tio.c_cflag & (PARENB | CSTOPB | CRTSCTS | HUPCL));
    EXPECT_TRUE(tio.c_cflag & CLOCAL);
    EXPECT_TRUE(tio.c_cflag & CREAD);
    EXPECT_FALSE(tio.c_lflag & (ICANON | ECHO | ISIG | IEXTEN));
    EXPECT_FALSE(tio.c_iflag & (IXON | IXOFF | ICRNL | INLCR | ISTRIP));
    EXPECT_FALSE(tio.c_oflag & OPOST);
    // Pseudo-terminals have no modem lines: no failure, and none reported.
    EXPECT_EQ(f.Port.LineStates(), 0);
    EXPECT_EQ(f.Port_Error, 0);

    // A second open and a close of a closed port do nothing.
    f.Port.OpenPort();
    EXPECT_EQ(f.Events.size(), 2);
    f.Port.ClosePort();
    f.Port.ClosePort();
    EXPECT_EQ(f.Events, QStringList({ "BeforeOpen", "AfterOpen", "BeforeClose", "AfterClose" }));
    EXPECT_FALSE(f.Port.Connected());
    EXPECT_EQ(f.Port_Error, 0);
    EXPECT_TRUE(f.Sink.Messages.isEmpty());
}

TEST(Com_Port, MissingDeviceSetsTheFlagAndRaisesNoOpenEvent)
{
    // The first name does not exist; the second can be opened but is no terminal, so it fails at a
    // later step. Both must end the same way: closed, flag at 1, and no AfterOpen.
    for (const QString& name : { QStringLiteral("/dev/ttyNoSuchPort7"), QStringLiteral("/dev/null") }) {
        Port_Fixture f(name);
        f.Port.OpenPort();
        EXPECT_FALSE(f.Port.Connected()) << name.toStdString();
        EXPECT_EQ(f.Port_Error, 1) << name.toStdString();
        EXPECT_EQ(f.Events, QStringList({ "BeforeOpen" }));
        EXPECT_TRUE(f.Port.LastErrorText().contains(name)) << f.Port.LastErrorText().toStdString();
        // A missing port is no message for the user; the program watches the flag.
        EXPECT_TRUE(f.Sink.Messages.isEmpty());
        Settle(30);
        EXPECT_EQ(f.Rx_Events, 0);
    }
}

TEST(Com_Port, TransfersOnAClosedPortSetTheFlag)
{
    Port_Fixture f;
    char byte = 0x55;
    EXPECT_EQ(f.Port.SendBytes(&byte, 1), 0);
    EXPECT_EQ(f.Port_Error, 1);
    // Cleared before each further call, otherwise the 1 left by the previous one would hide a call
    // that fails to set it.
    f.Port_Error = 0;
    EXPECT_EQ(f.Port.ReceiveBytes(&byte, 1), 0);
    EXPECT_EQ(f.Port_Error, 1);
    f.Port_Error = 0;
    f.Port.PurgeQueues(true, true);
    EXPECT_EQ(f.Port_Error, 1);
}

TEST(Com_Port, WritesFramesAndReadsRepliesOnTheReceiveEvent)
{
    Pty_Pair pty;
    ASSERT_TRUE(pty.Ok());
    Port_Fixture f(pty.Slave_Path);
    f.Port.OpenPort();
    ASSERT_TRUE(f.Port.Connected());

    const QByteArray frame("\x35\x21\x21\x21\x98", 5);
    EXPECT_EQ(Send(f.Port, frame), 5);
    EXPECT_EQ(pty.Read(5), frame);

    // Bytes 0x0A, 0x0D, 0x11, 0x13 and 0xFF pass untouched: no line processing.
    const QByteArray reply("\x17\x0a\x0d\x11\x13\xff\x00\x7f", 8);
    QByteArray received;
    // The reply may arrive in several pieces with an event for each, so every call asks for just
    // the bytes still missing: 8 at first, then 5 if 3 have come.
    f.On_Rx = [&](int) { received += Receive(f.Port, int(reply.size() - received.size())); };
    ASSERT_TRUE(pty.Write(reply));
    ASSERT_TRUE(Wait_Until([&] { return received.size() >= reply.size(); }));
    EXPECT_EQ(received, reply);
    EXPECT_EQ(f.Port_Error, 0);
    Settle(50);
    EXPECT_EQ(f.Port.WaitingCount(), 0);
    // With nothing waiting, a read under the default time-outs returns at once
    // with nothing, and that is no failure.
    EXPECT_EQ(Receive(f.Port, 4), QByteArray());
    EXPECT_EQ(f.Port_Error, 0);
}

TEST(Com_Port, WithTheFlagSetNothingReachesTheDevice)
{
    Pty_Pair pty;
    ASSERT_TRUE(pty.Ok());
    Port_Fixture f(pty.Slave_Path);
    f.Port.OpenPort();
    ASSERT_TRUE(f.Port.Connected());
    ASSERT_TRUE(pty.Write("abc"));
    // The three bytes must be in the input queue before the flag is set. The same count of 3
    // afterwards then proves that neither the read nor the purge touched them.
    ASSERT_TRUE(Wait_Until([&] { return f.Port.WaitingCount() == 3; }));

    f.Port_Error = 1;
    QElapsedTimer timer;
    timer.start();
    EXPECT_EQ(Send(f.Port, "xyz"), 0);
    EXPECT_EQ(Receive(f.Port, 3), QByteArray());
    f.Port.PurgeQueues(true, true);
    // The calls must return at once and not sit out a time-out.
    EXPECT_LT(timer.elapsed(), test_support::Test_Time(50));
    EXPECT_EQ(pty.Read(1, 100), QByteArray());
    EXPECT_EQ(f.Port.WaitingCount(), 3);
    // Still set: only the program clears it.
    EXPECT_EQ(f.Port_Error, 1);
    f.Port_Error = 0;
    EXPECT_EQ(Receive(f.Port, 3), QByteArray("abc"));
}

// One sender pause against one read interval, and the number of bytes the first read of five must
// return.
struct Gap_Case {
    int Pause_Ms;
    int Read_Interval_Ms;
    int First_Read;
};

class Com_Port_Gap : public ::testing::TestWithParam<Gap_Case>
{
};

TEST_P(Com_Port_Gap, APauseLongerThanTheReadIntervalEndsTheRead)
{
    const Gap_Case c = GetParam();
    Pty_Pair pty;
    ASSERT_TRUE(pty.Ok());
    Port_Fixture f(pty.Slave_Path);
    TComTimeouts timeouts;
    timeouts.ReadInterval = c.Read_Interval_Ms;
    f.Port.SetTimeouts(timeouts);
    f.Port.OpenPort();
    ASSERT_TRUE(f.Port.Connected());

    QList<QByteArray> reads;
    f.On_Rx = [&](int) { reads << Receive(f.Port, 5); };
    // The far end writes from its own thread because the read runs inside the event handler on the
    // test's thread and may block there waiting for more bytes. With 400 against 100 ms the read
    // gives up after "abc" and a second one gets "de"; with 20 against 300 ms one read gets all
    // five.
    std::thread writer([&] {
        pty.Write("abc");
        std::this_thread::sleep_for(std::chrono::milliseconds(c.Pause_Ms));
        pty.Write("de");
    });
    const bool done = Wait_Until([&] {
        int total = 0;
        for (const auto& r : reads)
            total += int(r.size());
        return total >= 5;
    });
    // Joined before the assertions: a failed ASSERT returns from the test, and destroying a thread
    // that is still joinable ends the whole program.
    writer.join();
    ASSERT_TRUE(done);
    ASSERT_FALSE(reads.isEmpty());
    EXPECT_EQ(reads[0].size(), c.First_Read);
    EXPECT_EQ(reads.join(), QByteArray("abcde"));
    EXPECT_EQ(f.Port_Error, 0);
}

INSTANTIATE_TEST_SUITE_P(Cases, Com_Port_Gap,
    ::testing::Values(Gap_Case { 400, 100, 3 }, // short reply; the rest comes with the next event
        Gap_Case { 20, 300, 5 })); // a pause within the interval: one read

TEST(Com_Port, ChangingThePortNameWhileOpenClosesAndReopens)
{
    Pty_Pair a;
    Pty_Pair b;
    ASSERT_TRUE(a.Ok() && b.Ok());
    Port_Fixture f(a.Slave_Path);
    f.Port.SetPort(b.Slave_Path); // closed: the name only
    EXPECT_TRUE(f.Events.isEmpty());
    f.Port.SetPort(a.Slave_Path);
    f.Port.OpenPort();
    ASSERT_TRUE(f.Port.Connected());
    f.Events.clear();

    // The name already in use causes no close and reopen.
    f.Port.SetPort(a.Slave_Path);
    EXPECT_TRUE(f.Events.isEmpty());
    f.Port.SetPort(b.Slave_Path);
    EXPECT_EQ(f.Events, QStringList({ "BeforeClose", "AfterClose", "BeforeOpen", "AfterOpen" }));
    ASSERT_TRUE(f.Port.Connected());
    EXPECT_EQ(Send(f.Port, "B"), 1);
    EXPECT_EQ(b.Read(1), QByteArray("B"));
    // The old device must get nothing, so the byte was not sent before the switch took effect.
    EXPECT_EQ(a.Read(1, 50), QByteArray());
}

TEST(Com_Port, ASecondOpenerOfTheSameDeviceIsRefused)
{
    Pty_Pair pty;
    ASSERT_TRUE(pty.Ok());
    Port_Fixture first(pty.Slave_Path);
    Port_Fixture second(pty.Slave_Path);
    first.Port.OpenPort();
    ASSERT_TRUE(first.Port.Connected());
    second.Port.OpenPort();
    EXPECT_FALSE(second.Port.Connected());
    EXPECT_EQ(second.Port_Error, 1);
    EXPECT_EQ(second.Events, QStringList({ "BeforeOpen" }));
    EXPECT_EQ(first.Port_Error, 0);

    // Another process is refused too (the lock is not per process).
    const QByteArray path = pty.Slave_Path.toLocal8Bit();
    // The child tries the same open and reports through its exit code: 0 when refused with the
    // flag set, 1 when it got the port, 2 when refused without the flag.
    const pid_t child = fork();
    if (child == 0) {
        uint8_t flag = 0;
        TComPort other(flag);
        other.SetPort(QString::fromLocal8Bit(path));
        other.OpenPort();
        // _exit skips the exit handlers and stream buffers inherited from the parent, so the child
        // cannot print or finish the test run a second time.
        _exit(other.Connected() ? 1 : flag == 1 ? 0 : 2);
    }
    int status = -1;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;

    // Once the first closes, the port is free again.
    first.Port.ClosePort();
    // The refused open left this at 1, and the port does not clear it by itself.
    second.Port_Error = 0;
    second.Port.OpenPort();
    EXPECT_TRUE(second.Port.Connected());
}

TEST(Com_Port, ClosingTheFarEndSetsTheFlag)
{
    Pty_Pair pty;
    ASSERT_TRUE(pty.Ok());
    Port_Fixture f(pty.Slave_Path);
    f.Port.OpenPort();
    ASSERT_TRUE(f.Port.Connected());
    // Closing the master hangs up the slave. That wakes the port too, but it must show as a
    // failure and not as received data.
    pty.Close_Master();
    ASSERT_TRUE(Wait_Until([&] { return f.Port_Error == 1; }));
    EXPECT_TRUE(f.Port.LastErrorText().contains(pty.Slave_Path));
    Settle(50);
    EXPECT_EQ(f.Rx_Events, 0);
    // The program closes the vanished port; that is no failure of its own.
    f.Port.ClosePort();
    EXPECT_FALSE(f.Port.Connected());
}

TEST(Com_Port, SettingsApplyAtOnceOrOnceAtTheLastEndChange)
{
    Pty_Pair pty;
    ASSERT_TRUE(pty.Ok());
    Port_Fixture f(pty.Slave_Path);
    f.Port.OpenPort();
    ASSERT_TRUE(f.Port.Connected());

    // (Pseudo-terminals keep 8 data bits and no parity whatever they are asked
    // for, so those are not tried here.)
    f.Port.SetStopBits(sbTwoStopBits);
    EXPECT_TRUE(pty.Slave_Settings().c_cflag & CSTOPB) << f.Sink.Messages.join("|").toStdString();
    f.Port.SetStopBits(sbOneStopBit);

    // Changes nest: of two BeginChange calls the first EndChange applies nothing, so the line is
    // still at 9600 with one stop bit, and the second applies speed and stop bits together.
    f.Port.BeginChange();
    f.Port.BeginChange();
    f.Port.SetBaudRate(br19200);
    f.Port.SetStopBits(sbTwoStopBits);
    f.Port.EndChange();
    termios tio = pty.Slave_Settings();
    EXPECT_EQ(cfgetospeed(&tio), speed_t(B9600));
    EXPECT_FALSE(tio.c_cflag & CSTOPB);
    f.Port.EndChange();
    tio = pty.Slave_Settings();
    EXPECT_EQ(cfgetospeed(&tio), speed_t(B19200));
    EXPECT_TRUE(tio.c_cflag & CSTOPB);

    // A speed without a B-constant of its own.
    f.Port.SetBaudRate(br56000);
    // Both ends of a pseudo-terminal share one set of line settings, so the speed can be read from
    // the master.
    EXPECT_EQ(Get_Line_Speed(pty.Master), 56000u);
    f.Port.SetCustomBaudRate(250000);
    f.Port.SetBaudRate(brCustom);
    EXPECT_EQ(Get_Line_Speed(pty.Master), 250000u);
    EXPECT_EQ(f.Port_Error, 0);
    EXPECT_TRUE(f.Sink.Messages.isEmpty());

    // Handshakes.
    TComFlowControl flow;
    flow.SetFlowControl(fcSoftware);
    f.Port.SetFlowControl(flow);
    EXPECT_EQ(pty.Slave_Settings().c_iflag & (IXON | IXOFF), tcflag_t(IXON | IXOFF));
    // Changing the handshake has to remove the old one as well as set the new one.
    flow.SetFlowControl(fcHardware);
    f.Port.SetFlowControl(flow);
    tio = pty.Slave_Settings();
    EXPECT_TRUE(tio.c_cflag & CRTSCTS);
    EXPECT_FALSE(tio.c_iflag & (IXON | IXOFF));
}

TEST(Com_Port, LineSettingsWaitWhileTheFlagIsSet)
{
    Pty_Pair pty;
    ASSERT_TRUE(pty.Ok());
    Port_Fixture f(pty.Slave_Path);
    f.Port.OpenPort();
    ASSERT_TRUE(f.Port.Connected());
    f.Port_Error = 1;
    f.Port.SetBaudRate(br19200);
    termios tio = pty.Slave_Settings();
    EXPECT_EQ(cfgetospeed(&tio), speed_t(B9600));
    // The property takes the new value although the device keeps the old speed.
    EXPECT_EQ(f.Port.BaudRate(), br19200);
}

TEST(Com_Port, ARefusedLineSettingSetsTheFlagAndIsReported)
{
    // On an open port: the flag and a message, the port stays open.
    {
        Pty_Pair pty;
        ASSERT_TRUE(pty.Ok());
        Port_Fixture f(pty.Slave_Path);
        f.Port.OpenPort();
        ASSERT_TRUE(f.Port.Connected());
        pty.Close_Master(); // a hung-up terminal refuses every setting
        f.Port.SetBaudRate(br19200);
        EXPECT_EQ(f.Port_Error, 1);
        ASSERT_EQ(f.Sink.Messages.size(), 1);
        EXPECT_TRUE(f.Sink.Messages[0].startsWith("SetCommState function failed (error code: "))
            << f.Sink.Messages[0].toStdString();
        EXPECT_TRUE(f.Sink.Messages[0].contains(pty.Slave_Path));
        EXPECT_TRUE(f.Port.Connected());
    }
    // While opening: the port stays closed, no open event.
    {
        Pty_Pair pty;
        ASSERT_TRUE(pty.Ok());
        Port_Fixture f(pty.Slave_Path);
        // The port is still closed, so the unusable speed of 0 is merely stored here and refused
        // when OpenPort applies it.
        f.Port.SetCustomBaudRate(0);
        f.Port.SetBaudRate(brCustom);
        f.Port.OpenPort();
        EXPECT_FALSE(f.Port.Connected());
        EXPECT_EQ(f.Port_Error, 1);
        EXPECT_EQ(f.Events, QStringList({ "BeforeOpen" }));
        EXPECT_EQ(f.Sink.Messages.size(), 1);
        // The device was released: another port can have it.
        Port_Fixture g(pty.Slave_Path);
        g.Port.OpenPort();
        EXPECT_TRUE(g.Port.Connected());
    }
}

TEST(Com_Port, PermissionDeniedNamesTheDeviceAndTheDialoutGroupOnce)
{
    Port_Fixture f(QStringLiteral("/dev/ttyUSB3"));
    int opens = 0;
    // Stands in for the system's open call and fails as it would, with -1 and errno, so the result
    // does not depend on the machine's devices or the user's groups.
    f.Port.SetDeviceOpener([&](const QByteArray& path, int) {
        EXPECT_EQ(path, QByteArray("/dev/ttyUSB3"));
        ++opens;
        errno = EACCES;
        return -1;
    });
    f.Port.OpenPort();
    EXPECT_FALSE(f.Port.Connected());
    EXPECT_EQ(f.Port_Error, 1);
    ASSERT_EQ(f.Sink.Messages.size(), 1);
    EXPECT_TRUE(f.Sink.Messages[0].contains("/dev/ttyUSB3"));
    EXPECT_TRUE(f.Sink.Messages[0].contains("\"dialout\""));
    // The program retries the port; the user is told once.
    f.Port_Error = 0;
    f.Port.OpenPort();
    EXPECT_EQ(opens, 2);
    EXPECT_EQ(f.Sink.Messages.size(), 1);

    // The text comes through the language layer when one is set.
    Port_Fixture g(QStringLiteral("COM2"));
    // Returns the key in place of a translation, with %1 where the device name goes. COM2 becomes
    // /dev/ttyS1, as COM numbers count from 1 and ttyS numbers from 0.
    g.Port.SetTextLookup([](const QString& key, const QString&) { return key + " %1"; });
    g.Port.SetDeviceOpener([](const QByteArray&, int) {
        errno = EPERM;
        return -1;
    });
    g.Port.OpenPort();
    EXPECT_EQ(g.Sink.Messages, QStringList({ "Port_Permission_Denied /dev/ttyS1" }));
}

TEST(Com_Port, UnreadBytesRaiseTheEventAgainOnlyWhenMoreArrive)
{
    Pty_Pair pty;
    ASSERT_TRUE(pty.Ok());
    Port_Fixture f(pty.Slave_Path);
    f.Port.OpenPort();
    ASSERT_TRUE(f.Port.Connected());
    ASSERT_TRUE(pty.Write("ab"));
    ASSERT_TRUE(Wait_Until([&] { return f.Rx_Events == 1; }));
    // Two bytes stay unread all this time; an event repeated for data already announced would
    // raise the count above 1.
    Settle(150);
    EXPECT_EQ(f.Rx_Events, 1);
    ASSERT_TRUE(pty.Write("c"));
    ASSERT_TRUE(Wait_Until([&] { return f.Rx_Events == 2; }));
    // The count covers everything waiting, the two old bytes and the new one, not just what was
    // added.
    EXPECT_EQ(f.Last_Rx_Count, 3);
    // Read out: the next byte is an event of its own again.
    EXPECT_EQ(Receive(f.Port, 3), QByteArray("abc"));
    ASSERT_TRUE(pty.Write("d"));
    ASSERT_TRUE(Wait_Until([&] { return f.Rx_Events == 3; }));
    EXPECT_EQ(f.Last_Rx_Count, 1);
}

TEST(Com_Port, ReceiveEventsUnderASetFlagFollowTheProgramVariant)
{
    struct Case {
        bool Rx_While_Error;
        int Expected_Events;
    };
    for (const Case c : { Case { true, 1 }, Case { false, 0 } }) {
        Pty_Pair pty;
        ASSERT_TRUE(pty.Ok());
        Port_Fixture f(pty.Slave_Path);
        f.Port.SetPortErrorBehaviour({ c.Rx_While_Error, false });
        f.Port.OpenPort();
        ASSERT_TRUE(f.Port.Connected());
        // Set after the open, so that the open itself succeeds and the first setting alone decides
        // whether the event is raised.
        f.Port_Error = 1;
        ASSERT_TRUE(pty.Write("x"));
        Settle(150);
        EXPECT_EQ(f.Rx_Events, c.Expected_Events) << c.Rx_While_Error;
    }
}

TEST(Com_Port, AnOpenUnderASetFlagFollowsTheProgramVariant)
{
    for (const bool stops : { false, true }) {
        Pty_Pair pty;
        ASSERT_TRUE(pty.Ok());
        Port_Fixture f(pty.Slave_Path);
        f.Port.SetPortErrorBehaviour({ true, stops });
        // Set before the open this time: the second setting decides whether OpenPort gives up or
        // carries on.
        f.Port_Error = 1;
        f.Port.OpenPort();
        EXPECT_EQ(f.Port.Connected(), !stops);
        EXPECT_EQ(f.Events.contains("AfterOpen"), !stops);
        // Even opened under the flag, the terminal is raw (no echo of what arrives).
        if (!stops) {
            EXPECT_FALSE(pty.Slave_Settings().c_lflag & (ECHO | ICANON));
        }
    }
}

TEST(Com_Port, AHandlerMayCloseOrReopenThePort)
{
    Pty_Pair pty;
    ASSERT_TRUE(pty.Ok());
    Port_Fixture f(pty.Slave_Path);
    f.Port.OpenPort();
    ASSERT_TRUE(f.Port.Connected());
    // Closing and reopening inside the port's own event must leave it able to report the next
    // byte. The handlers are swapped from the test body and never from inside a running one.
    f.On_Rx = [&](int) {
        f.Port.ClosePort();
        f.Port.OpenPort();
    };
    ASSERT_TRUE(pty.Write("1"));
    ASSERT_TRUE(Wait_Until([&] { return f.Rx_Events == 1; }));
    f.On_Rx = [&](int) { Receive(f.Port, 8); };
    ASSERT_TRUE(pty.Write("2"));
    ASSERT_TRUE(Wait_Until([&] { return f.Rx_Events == 2; }));
    f.On_Rx = [&](int) { f.Port.ClosePort(); };
    ASSERT_TRUE(pty.Write("3"));
    ASSERT_TRUE(Wait_Until([&] { return f.Rx_Events == 3; }));
    Settle(50);
    EXPECT_FALSE(f.Port.Connected());
    EXPECT_EQ(f.Port_Error, 0) << f.Port.LastErrorText().toStdString();
}

TEST(Com_Port, QueueSizesAreStoredEven)
{
    Port_Fixture f;
    // An odd size is rounded down, 1025 to 1024, and an even one is kept.
    f.Port.SetBuffer({ 1025, 2048 });
    EXPECT_EQ(f.Port.Buffer().InputSize, 1024);
    EXPECT_EQ(f.Port.Buffer().OutputSize, 2048);
}

TEST(Com_Port, AWriteEndsOnItsTimeOutWhenNobodyReads)
{
    Pty_Pair pty;
    ASSERT_TRUE(pty.Ok());
    Port_Fixture f(pty.Slave_Path);
    f.Port.SetTimeouts({ -1, 0, 0, 0, 100 });
    f.Port.OpenPort();
    ASSERT_TRUE(f.Port.Connected());
    // One megabyte is far more than a pseudo-terminal buffers, so with nobody reading the write
    // must stall part way. It then ends after about the 100 ms set above, returns the count
    // written so far and leaves the flag at 0.
    const QByteArray big(1 << 20, 'x');
    QElapsedTimer timer;
    timer.start();
    const int written = Send(f.Port, big);
    EXPECT_GT(written, 0);
    EXPECT_LT(written, big.size());
    EXPECT_GE(timer.elapsed(), 90);
    EXPECT_LT(timer.elapsed(), test_support::Test_Time(2000));
    EXPECT_EQ(f.Port_Error, 0);
}

} // namespace
