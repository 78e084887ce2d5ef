/*
 * Runs the program's serial link and request loop against emulated controllers and checks
 * connecting, polling, late replies, a busy port, replugging and the port search. Program_Side
 * joins the link with plain settings, Qt timers, a recording view and a handler in place of the
 * real protocols. The reply to a '!' probe makes the handler lock the class and show the
 * connection; each reply then sends the next '#' poll, so the polling drives itself. Port, reply
 * length and any search window are set before Start_Link. Results are read from the controller's
 * log, the view and the link state.
 */
#include "controller_emulator/controller_emulator.h"
#include "link/forms/form_port.h"
#include "link/link_protocols.h"
#include "link/link_settings.h"
#include "link/link_state.h"
#include "link/link_timer.h"
#include "link/link_view.h"
#include "link/request_loop.h"
#include "link/serial_link.h"
#include "test_support.h"
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLabel>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <memory>

using emulator::Controller_Emulator;
using emulator::Controller_State;
using emulator::Protocol_Class;

namespace
{

// Counts the connection calls instead of holding a state, so a reconnection can be told from a
// connection that never broke. Port text, port colour and quality keep the last value given.
class Counting_View : public Link_View
{
public:
    void Show_Connected_State() override { ++Connected; }
    void Show_Disconnected_State() override { ++Disconnected; }
    void Show_Port_Status(const QString& text, int item) override
    {
        Port_Text = text;
        Port_Item = item;
    }
    void Show_Protocol_Activity(int) override { }
    void Show_Link_Quality(int percent, int) override { Quality = percent; }
    void Stop_Link_Quality_Display() override { }
    void Show_Link_Message(const QString& key) override { Messages.append(key); }
    void Show_Write_Given_Up(const QString& key, const QString&) override { Messages.append(key); }
    void Show_Transfer_Failed() override { }
    void Refresh_Live_Displays() override { ++Refreshes; }
    void Show_Live_Data_State(Live_Data_State) override { }
    void Close_Main_Window() override { }
    int Connected = 0;
    int Disconnected = 0;
    QString Port_Text;
    int Port_Item = 0;
    int Quality = 0;
    QStringList Messages;
    int Refreshes = 0;
};

// Stands in for the interpreter and the dispatcher: a probe reply identifies,
// then the current data is polled.
class Polling_Handler : public Scripted_Protocol, public Chained_Protocol
{
public:
    // Keeps references only, so the loop and the link have to outlive the handler.
    Polling_Handler(Request_Loop& loop, Link_State& link)
        : Loop(loop)
        , Link(link)
    {
    }
    void Run_Link_Script() override { Reply(); }
    // There is no script here, so there is no position to step back to.
    void Step_Back_And_Run(int) override { }
    void Start_Connect_Script() override { Loop.Send_Probe(); }
    // Both protocol classes end in the same Reply(), so the loop is tested alike whichever class
    // it locks onto.
    void Dispatch_Chain_Reply() override { Reply(); }

    void Reply()
    {
        // Runs before the next poll is sent. The time-out test relies on it: at this moment the
        // controller's log should still end with the reply being taken.
        if (On_Reply)
            On_Reply();
        ++Replies;
        // Byte 0 of a frame is the protocol class, byte 1 the command. A probe reply counts only
        // while not connected, so Show_Connected runs once for each connection.
        if (Link.Rx_Buffer[1] == '!' && !Link.Link_Connected) {
            Locked_Class = Link.Rx_Buffer[0];
            Loop.Show_Connected();
        }
        // Both lengths are set before the send, because they describe the request about to go out
        // and the reply to wait for.
        Link.Tx_Length = 5;
        Link.Rx_Expected_Length = Current_Data_Reply;
        Loop.Send_Short_Request('#');
    }
    Request_Loop& Loop;
    Link_State& Link;
    // 3 is a frame without any data. Tests replace it by the controller's real length before the
    // link starts.
    int Current_Data_Reply = 3;
    uint8_t Locked_Class = 0;
    int Replies = 0;
    std::function<void()> On_Reply;
};

// A failed open is reported by EXPECT, because gtest's ASSERT needs a function returning void. The
// controller is returned even then, so callers never get null.
std::unique_ptr<Controller_Emulator> Make_Controller(Protocol_Class protocol)
{
    auto controller
        = std::make_unique<Controller_Emulator>(Controller_State::Defaults(QStringLiteral("Dunmar"), 448, protocol));
    QString error;
    EXPECT_TRUE(controller->Open(&error)) << error.toStdString();
    return controller;
}

// The program's side: the serial-port component, the loop, a polling handler.
struct Program_Side {
    // The function tells the link which ports the system lists at the moment; tests on a fixed
    // port pass an empty one.
    explicit Program_Side(std::function<QStringList()> list)
        : Serial(Link, Settings, View, Timers, Program_Variant::ViretoGAS, std::move(list))
        , Handler(Loop(), Link)
    {
        Loop().Set_Scripted_Protocol(&Handler);
        Loop().Set_Chained_Protocol(&Handler);
    }
    // Runs before any member is destroyed. Handler goes first after that, while the loop still has
    // its pointer, so the link has to be stopped by then.
    ~Program_Side() { Serial.Shut_Down(); }
    Request_Loop& Loop() { return Serial.Loop(); }
    // The order of the members matters: Serial is built on the four above it, and Handler takes
    // the loop out of Serial.
    Link_State Link;
    Plain_Link_Settings Settings;
    Counting_View View;
    Qt_Link_Timer_Factory Timers;
    Serial_Link Serial;
    Polling_Handler Handler;
};

// The data length comes from the controller's own state; the 3 bytes more are the frame around the
// data.
int Current_Data_Reply_Length(Controller_Emulator& controller)
{
    return controller.State().Lengths().Current_Data + 3;
}

} // namespace

TEST(Link_Loop_E2E, LocksOntoTheClassThatAnswersAndPollsWithOneRequestOutstanding)
{
    for (Protocol_Class protocol : { Protocol_Class::Chained, Protocol_Class::Scripted }) {
        SCOPED_TRACE(int(protocol));
        auto controller = Make_Controller(protocol);
        Program_Side program({});
        program.Handler.Current_Data_Reply = Current_Data_Reply_Length(*controller);
        program.Settings.Port = controller->Device_Path();
        program.Loop().Start_Link();
        ASSERT_TRUE(program.Link.Port_Open);
        ASSERT_TRUE(test_support::Wait_Until([&] { return controller->Count_Received('#') >= 10; }, 8000));
        EXPECT_EQ(program.Handler.Locked_Class, uint8_t(protocol));
        EXPECT_EQ(program.View.Connected, 1);
        EXPECT_EQ(program.View.Quality, 100);
        // Every frame after the probe is answered before the next goes out.
        int outstanding = 0;
        // Received is seen from the controller: true for a frame of the program, false for a
        // reply. The log '#', reply, '#' passes; '#', '#' finds outstanding at 1 and fails.
        for (const auto& record : controller->Records()) {
            if (record.Received && record.Bytes.size() > 1 && record.Bytes[1] == '#') {
                EXPECT_EQ(outstanding, 0);
                ++outstanding;
            } else if (!record.Received) {
                outstanding = 0;
            }
        }
        // Probes may carry either class while the program is still looking, so a '!' frame is
        // compared with itself and always passes. All other frames have to carry the class that
        // answered.
        for (const QByteArray& frame : controller->Received_Frames())
            EXPECT_EQ(uint8_t(frame[0]), frame[1] == '!' ? uint8_t(frame[0]) : uint8_t(protocol));
    }
}

TEST(Link_Loop_E2E, AReplyAtTheTimeOutIsNeverTakenForTheAnswerToALaterFrame)
{
    auto controller = Make_Controller(Protocol_Class::Chained);
    Program_Side program({});
    program.Handler.Current_Data_Reply = Current_Data_Reply_Length(*controller);
    program.Settings.Port = controller->Device_Path();
    program.Loop().Start_Link();
    ASSERT_TRUE(test_support::Wait_Until([&] { return controller->Count_Received('#') >= 3; }, 8000));

    // From now on the controller answers at the reply time-out.  Each reply the program
    // takes must answer the last frame the controller received: in the controller's log
    // it follows exactly one received frame.  A stale reply follows two (the frame and
    // the same frame sent again).
    int stale = 0;
    int taken = 0;
    program.Handler.On_Reply = [&] {
        const auto& records = controller->Records();
        // A reply already on its way when the log was cleared can arrive before anything is
        // recorded; it is not judged.
        if (records.empty())
            return;
        ++taken;
        if (records.back().Received) {
            ++stale; // the controller already holds a newer frame than the one answered
            return;
        }
        int received = 0;
        bool bounded = false;
        // Starts behind the reply itself and goes back to the reply before it, counting the frames
        // between. Reply, frame, reply gives 1; reply, frame, frame, reply gives 2 and is stale.
        // If the log begins before an earlier reply is found, bounded stays false and the count is
        // not used, as the clearing may have cut it short.
        for (auto it = records.rbegin() + 1; it != records.rend() && !bounded; ++it) {
            bounded = !it->Received;
            received += it->Received ? 1 : 0;
        }
        if (bounded && received != 1)
            ++stale;
    };
    controller->Clear_Records();
    // Taken from the loop's own timing, so the delay stays right on the limit if the time-out is
    // changed.
    controller->Set_Reply_Delay_Ms(program.Loop().Timing().Reply_Time_Out_Ms);
    // The condition is never true, so this is simply 3.5 s of running; the result is ignored on
    // purpose.
    test_support::Wait_Until([] { return false; }, 3500);
    EXPECT_EQ(stale, 0) << "of " << taken << " replies taken";
    // Without this, a program that had stopped polling would also pass with no stale replies.
    EXPECT_GE(controller->Count_Received('#'), 3) << "the program kept polling";
}

TEST(Link_Loop_E2E, ASecondInstanceShowsThePortBusyAndConnectsWithinTwoSecondsAfterTheFirstCloses)
{
    auto controller = Make_Controller(Protocol_Class::Chained);
    const int reply = Current_Data_Reply_Length(*controller);
    // Held by pointer so that the test can close this instance while the second one lives on.
    auto first = std::make_unique<Program_Side>([&] { return QStringList { controller->Device_Path() }; });
    first->Handler.Current_Data_Reply = reply;
    first->Settings.Port = controller->Device_Path();
    first->Loop().Start_Link();
    ASSERT_TRUE(first->Link.Port_Open);
    ASSERT_TRUE(test_support::Wait_Until([&] { return first->Link.Link_Connected; }, 8000));

    Program_Side second([&] { return QStringList { controller->Device_Path() }; });
    second.Handler.Current_Data_Reply = reply;
    second.Settings.Port = controller->Device_Path();
    second.Loop().Start_Link();
    // Checked without waiting: the refusal is already known when Start_Link returns.
    EXPECT_FALSE(second.Link.Port_Open);
    EXPECT_EQ(second.View.Port_Item, Colour_Port_Closed);
    EXPECT_TRUE(second.View.Port_Text.contains("in use")) << second.View.Port_Text.toStdString();
    test_support::Wait_Until([] { return false; }, 1500); // still busy: tried again, still refused
    EXPECT_FALSE(second.Link.Port_Open);

    // The destructor shuts the link down and frees the port, so the clock below starts from a port
    // that is already free.
    first.reset();
    QElapsedTimer since_close;
    since_close.start();
    // Waits longer than the 2 s allowed, so a reconnection that is only slow fails with its
    // measured time.
    ASSERT_TRUE(test_support::Wait_Until([&] { return second.Link.Link_Connected; }, 4000));
    EXPECT_LT(since_close.elapsed(), 2000);
    EXPECT_EQ(second.View.Port_Text, controller->Device_Path());
}

TEST(Link_Loop_E2E, ReopensThePortAfterTheAdapterWasUnpluggedAndPluggedBack)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    // The port is a link in a temporary folder, so the same name can later lead to another device.
    const QString port_name = folder.filePath(QStringLiteral("ttyUSB0"));
    auto controller = Make_Controller(Protocol_Class::Chained);
    ASSERT_TRUE(QFile::link(controller->Device_Path(), port_name));
    // The system lists the adapter while its device exists.
    Program_Side program([&] { return QFile::exists(port_name) ? QStringList { port_name } : QStringList {}; });
    program.Handler.Current_Data_Reply = Current_Data_Reply_Length(*controller);
    program.Settings.Port = port_name;
    program.Loop().Start_Link();
    ASSERT_TRUE(test_support::Wait_Until([&] { return controller->Count_Received('#') >= 3; }, 8000));

    // Unplugged: the device goes away.
    QFile::remove(port_name);
    controller->Vanish();
    ASSERT_TRUE(test_support::Wait_Until([&] { return !program.Link.Link_Connected; }, 8000));
    ASSERT_TRUE(test_support::Wait_Until([&] { return !program.Link.Port_Open; }, 8000));
    EXPECT_EQ(program.View.Port_Item, Colour_Port_Closed);

    // Plugged back: a new device under the same name.
    auto again = Make_Controller(Protocol_Class::Chained);
    ASSERT_TRUE(QFile::link(again->Device_Path(), port_name));
    ASSERT_TRUE(test_support::Wait_Until([&] { return program.Link.Link_Connected; }, 8000));
    ASSERT_TRUE(test_support::Wait_Until([&] { return again->Count_Received('#') >= 3; }, 8000));
    // The second count also shows that Link_Connected was cleared in between, as the handler shows
    // a connection only then.
    EXPECT_EQ(program.View.Connected, 2);
}

TEST(Link_Loop_E2E, PortSearchFindsTheControllerOnTheThirdPort)
{
    // Two silent devices and a controller.
    auto silent_1 = Make_Controller(Protocol_Class::Chained);
    auto silent_2 = Make_Controller(Protocol_Class::Chained);
    // The silent controllers still log what they receive, which lets the probes be counted below.
    silent_1->Add_Fault({ emulator::Fault::No_Reply });
    silent_2->Add_Fault({ emulator::Fault::No_Reply });
    auto controller = Make_Controller(Protocol_Class::Chained);
    const QStringList ports { silent_1->Device_Path(), silent_2->Device_Path(), controller->Device_Path() };
    Program_Side program([&] { return ports; });
    program.Handler.Current_Data_Reply = Current_Data_Reply_Length(*controller);
    program.Settings.Search = true;
    // This port is not in the list, so the controller's path found here at the end can only come
    // from the search.
    program.Settings.Port = QStringLiteral("/dev/ttyS9");
    TForm_Port window;
    // The window and the loop are tied together in both directions before the start, since the
    // window has to be visible as soon as Start_Link returns.
    window.Set_Search(&program.Loop().Port_Search_Logic());
    program.Loop().Set_Port_Search_View(&window);
    program.Loop().Start_Link();
    EXPECT_TRUE(window.isVisible());
    EXPECT_EQ(window.Panel_Port_Quantity->text(), "3");
    ASSERT_TRUE(test_support::Wait_Until([&] { return program.Link.Link_Connected; }, 10000));
    EXPECT_EQ(program.Settings.Port, controller->Device_Path());
    // The exact counts, one probe on the first port and two on the second, hold the search to its
    // sequence; a change in the probing shows here.
    EXPECT_EQ(silent_1->Count_Received('!'), 1);
    EXPECT_EQ(silent_2->Count_Received('!'), 2);
    EXPECT_FALSE(window.isVisible()) << "the search ends with the connection";
    EXPECT_FALSE(program.Loop().Port_Search_Logic().Running());
}
