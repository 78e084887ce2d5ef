// The serial link as the programs and the end-to-end tests assemble it, over a pseudo-terminal: the component is
// set up for the program, the loop writes through it and hears its events, and tearing it down open and running
// leaves nothing behind that fires.
#include "forwarding_link_port.h"
#include "link/link_protocols.h"
#include "link/link_settings.h"
#include "link/link_state.h"
#include "link/link_timer.h"
#include "link/request_loop.h"
#include "link/serial_link.h"
#include "loop_fakes.h"
#include "pty_pair.h"
#include "test_support.h"
#include <gtest/gtest.h>
#include <memory>
#include <termios.h>

namespace
{

class Recording_Chained : public Chained_Protocol
{
public:
    void Dispatch_Chain_Reply() override { ++Replies; }
    void Link_Down() override { ++Downs; }
    int Replies = 0;
    int Downs = 0;
};

// A port between the loop and the component that keeps what the loop wrote.
class Recording_Port : public Forwarding_Link_Port
{
public:
    using Forwarding_Link_Port::Forwarding_Link_Port;
    int Write(const uint8_t* bytes, int count) override
    {
        Written.append(reinterpret_cast<const char*>(bytes), count);
        return Port.Write(bytes, count);
    }
    QByteArray Written;
};

// The owner's side: settings, view and timers outlive the link; the handler hangs on its loop.
struct Serial_Bench {
    explicit Serial_Bench(Program_Variant variant = Program_Variant::ViretoGAS, Serial_Link::Port_Wrapper wrap = {})
    {
        Settings.Delay = 5;
        Settings.Port = Pty.Slave_Path;
        Link = std::make_unique<Serial_Link>(
            State, Settings, View, Timers, variant, [this] { return QStringList { Pty.Slave_Path }; }, std::move(wrap));
        Handler = std::make_unique<Recording_Chained>();
        Link->Loop().Set_Chained_Protocol(Handler.get());
    }
    Pty_Pair Pty;
    Link_State State;
    Plain_Link_Settings Settings;
    Fake_Link_View View;
    Qt_Link_Timer_Factory Timers;
    std::unique_ptr<Serial_Link> Link;
    std::unique_ptr<Recording_Chained> Handler;
};

QByteArray Probe(uint8_t frame_class)
{
    // Class, '!' three times, and the 8-bit sum of the four.
    const char frame[] = { char(frame_class), '!', '!', '!', char(uint8_t(frame_class + 3 * 0x21)) };
    return QByteArray(frame, sizeof frame);
}

} // namespace

TEST(Serial_Link, SetsTheLineAndTheLoopUpForTheProgram)
{
    struct Case {
        Program_Variant Variant;
        int Read_Interval;
        bool Rx_While_Error;
        bool Open_Stops;
        int Probe_Tries;
    };
    for (const Case c : { Case { Program_Variant::ViretoGAS, 300, true, false, 2 },
             Case { Program_Variant::Sorvik, 500, false, true, 4 },
             Case { Program_Variant::Zendar, 500, false, false, 4 } }) {
        SCOPED_TRACE(int(c.Variant));
        Serial_Bench bench(c.Variant);
        ASSERT_TRUE(bench.Pty.Ok());
        TComPort& com = bench.Link->Com_Port();
        EXPECT_EQ(com.BaudRate(), br9600);
        EXPECT_EQ(com.Timeouts().ReadInterval, c.Read_Interval);
        EXPECT_EQ(com.PortErrorBehaviour().Rx_Events_While_Port_Error, c.Rx_While_Error);
        EXPECT_EQ(com.PortErrorBehaviour().Open_Stops_On_Port_Error, c.Open_Stops);
        EXPECT_EQ(bench.Link->Loop().Timing().Probe_Tries_Per_Port, c.Probe_Tries);
        EXPECT_TRUE(bench.Link->Port().Listed(bench.Pty.Slave_Path)) << "the list given replaces the system's";
        EXPECT_FALSE(bench.Link->Port().Listed(QStringLiteral("/dev/ttyS0")));
    }
}

TEST(Serial_Link, OpensThePortProbesAndHandsTheReplyToTheHandler)
{
    Serial_Bench bench;
    ASSERT_TRUE(bench.Pty.Ok());
    bench.Link->Loop().Start_Link();
    ASSERT_TRUE(bench.State.Port_Open);
    EXPECT_TRUE(bench.Link->Com_Port().Connected());
    EXPECT_EQ(bench.View.Port_Status_Item, Colour_Port_Open);
    const termios line = bench.Pty.Slave_Settings();
    EXPECT_EQ(cfgetospeed(&line), speed_t(B9600));
    EXPECT_EQ(line.c_cflag & CSIZE, tcflag_t(CS8));
    EXPECT_EQ(line.c_cflag & (PARENB | CSTOPB), tcflag_t(0));

    // The probe built at the open is rebuilt before it goes out: class 0x17 first, then 0x35.
    QByteArray wire;
    ASSERT_TRUE(test_support::Wait_Until(
        [&] {
            wire += bench.Pty.Read(10, 1);
            return wire.size() >= 10;
        },
        3000));
    EXPECT_EQ(wire.left(10), Probe(0x17) + Probe(0x35));

    // The chained probe is answered (identification, 43 bytes): the component's receive event reaches the loop.
    QByteArray reply;
    reply.append(char(0x35));
    reply.append('!');
    reply.append(QByteArray(40, 'x'));
    uint8_t sum = 0;
    for (char b : reply)
        sum = uint8_t(sum + uint8_t(b));
    reply.append(char(sum));
    ASSERT_TRUE(bench.Pty.Write(reply));
    EXPECT_TRUE(test_support::Wait_Until([&] { return bench.Handler->Replies == 1; }, 3000));
}

TEST(Serial_Link, LoopWritesThroughTheWrapperGiven)
{
    Recording_Port* recording = nullptr;
    Serial_Bench bench(Program_Variant::ViretoGAS, [&recording](Link_Port& port) {
        auto wrapper = std::make_unique<Recording_Port>(port);
        recording = wrapper.get();
        return wrapper;
    });
    ASSERT_TRUE(bench.Pty.Ok());
    ASSERT_NE(recording, nullptr);
    bench.Link->Loop().Start_Link();
    ASSERT_TRUE(test_support::Wait_Until([&] { return recording->Written.size() >= 5; }, 3000));
    EXPECT_EQ(recording->Written.left(5), Probe(0x17));
    EXPECT_EQ(bench.Pty.Read(5), Probe(0x17));
}

TEST(Serial_Link, ShutDownClosesThePortWhileTheHandlerSeesTheLinkGoDown)
{
    Serial_Bench bench;
    ASSERT_TRUE(bench.Pty.Ok());
    bench.Link->Loop().Start_Link();
    ASSERT_TRUE(bench.State.Port_Open);
    const int downs = bench.Handler->Downs;
    bench.Link->Shut_Down();
    EXPECT_FALSE(bench.Link->Com_Port().Connected());
    EXPECT_FALSE(bench.State.Port_Open);
    EXPECT_EQ(bench.View.Port_Status_Item, Colour_Port_Closed);
    EXPECT_EQ(bench.Handler->Downs, downs + 1);
}

// Under the address sanitizer: the handler is gone before the link, the port is open and every timer runs; the
// close still reports to the loop, which must not reach the handler, and no timer fires afterwards.
TEST(Serial_Link, DestroyedOpenAndRunningAfterItsHandlerLeavesNothingBehind)
{
    Serial_Bench bench;
    ASSERT_TRUE(bench.Pty.Ok());
    bench.Link->Loop().Start_Link();
    ASSERT_TRUE(bench.State.Port_Open);
    bench.Link->Loop().Show_Connected(); // the watchdog and the check timer run too
    ASSERT_TRUE(test_support::Wait_Until([&] { return bench.Pty.Read(5, 1).size() == 5; }, 3000));
    ASSERT_TRUE(bench.Link->Loop().Sending_Timer().Enabled());
    ASSERT_TRUE(bench.Link->Loop().Connect_Timer().Enabled());

    bench.Link->Loop().Set_Firmware_Clear([] { FAIL() << "the firmware clear outlived its owner"; });
    bench.Handler.reset();
    const int disconnected = bench.View.Disconnected_Shown;
    bench.Link.reset();
    EXPECT_EQ(bench.View.Disconnected_Shown, disconnected + 1) << "the close reached the loop before it went";
    EXPECT_EQ(bench.View.Port_Status_Item, Colour_Port_Closed);

    bench.Pty.Write(Probe(0x35));
    test_support::Wait_Until([] { return false; }, 700);
    EXPECT_TRUE(bench.Pty.Read(5, 50).isEmpty()) << "nothing writes after the link is gone";
}
