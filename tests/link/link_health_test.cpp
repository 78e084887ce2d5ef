// The status layer between the request loop and the windows: an identified controller that sends no valid current
// data shows as "connected, no data" with the fault, across the watchdog's re-identifications, and the percentage
// counts the current-data requests answered soundly.
#include "fake_link_timers.h"
#include "link/frame_sum.h"
#include "link/link_health.h"
#include "link/link_quality.h"
#include "link/link_state.h"
#include "loop_fakes.h"
#include <gtest/gtest.h>

namespace
{

constexpr uint8_t Class = 0x35;

struct Health_Bench {
    Fake_Timer_Clock Clock;
    Fake_Link_View View;
    Link_State Link;
    Link_Health_View Health { View, Clock };

    void Identify()
    {
        Health.Show_Disconnected_State();
        Health.Show_Port_Status(QStringLiteral("/dev/ttyUSB0"), Colour_Port_Open);
        Health.Show_Connected_State();
        Health.Show_Live_Data_State(Live_Data_State::Cleared);
    }
    void Send(uint8_t command)
    {
        const uint8_t frame[5] = { Class, command, command, command, 0 };
        Link.Tx_Sent_Buffer[0] = Class;
        Link.Tx_Sent_Buffer[1] = command;
        Health.Show_Tx_Frame(frame, 5);
    }
    // A reply of the request sent; `sound` false: its last byte is wrong. `next_expected`: the loop built the next
    // request, whose reply has that length, before the live displays were refreshed.
    void Reply(bool sound, int next_expected = 0)
    {
        const int length = 12;
        Link.Rx_Expected_Length = length;
        Link.Rx_Length = length;
        Link.Rx_Buffer[0] = Link.Tx_Sent_Buffer[0];
        Link.Rx_Buffer[1] = Link.Tx_Sent_Buffer[1];
        const uint8_t sum = Frame_Sum(Link.Rx_Buffer.data(), size_t(length - 1));
        Link.Rx_Buffer[size_t(length - 1)] = sound ? sum : uint8_t(sum + 1);
        Health.Show_Rx_Frame(Link.Rx_Buffer.data(), length);
        if (next_expected > 0)
            Link.Rx_Expected_Length = next_expected;
        Health.Reply_Judged(sound ? Reply_Verdict::Sound : Reply_Verdict::Wrong);
        Health.Refresh_Live_Displays();
        // The loop's own quality display after a sound reply: 100 % in its own colours.
        if (sound)
            Health.Show_Link_Quality(100, Quality_Colour_Item(100));
    }
    // One poll of the current data, `ms` long, ending as the fault makes it end.
    void Poll(Link_Fault fault, int ms = 500)
    {
        Send('#');
        switch (fault) {
        case Link_Fault::None:
            Reply(true);
            break;
        case Link_Fault::Bad_Sum:
            Reply(false);
            break;
        case Link_Fault::Late_Reply:
            Health.Show_Late_Reply();
            break;
        case Link_Fault::No_Reply:
            break;
        }
        Clock.Advance(ms);
    }
};

} // namespace

// Each fault for 15 s, the controller identifying itself again every 5 s (its identification answered soundly):
// the status says "connected, no data" with the fault, the percentage is 0 in the colours of its band, and the
// first sound current data ends it.
TEST(Link_Health, AControllerWithoutCurrentDataShowsNoDataAndItsFaultAcrossReIdentifications)
{
    for (const Link_Fault fault : { Link_Fault::No_Reply, Link_Fault::Bad_Sum, Link_Fault::Late_Reply }) {
        SCOPED_TRACE(Link_Fault_Key(fault));
        Health_Bench b;
        b.Identify();
        for (int ms = 0; ms < 15000; ms += 500) {
            if (ms > 0 && ms % 5000 == 0) {
                // The watchdog: identified again, its probe answered.
                b.Identify();
                b.Send('!');
                b.Reply(true);
            }
            b.Poll(fault);
        }
        EXPECT_TRUE(b.Health.No_Data());
        ASSERT_FALSE(b.View.No_Data_Faults.isEmpty());
        EXPECT_EQ(b.View.No_Data_Faults.back(), QString::fromLatin1(Link_Fault_Key(fault)));
        // Shown again after each re-identification cleared the status.
        EXPECT_GE(b.View.No_Data_Faults.size(), 3);
        ASSERT_FALSE(b.View.Quality.empty());
        EXPECT_EQ(b.View.Quality.back(), 0);
        EXPECT_EQ(b.View.Quality_Item, Quality_Colour_Item(0));
        EXPECT_EQ(b.Health.Percent(), 0);

        b.Poll(Link_Fault::None);
        EXPECT_FALSE(b.Health.No_Data());
        ASSERT_FALSE(b.View.Live_Data_States.empty());
        EXPECT_EQ(b.View.Live_Data_States.back(), Live_Data_State::Live);
    }
}

// Sound current data: never "no data", and the percentage is the share of requests answered soundly, in the colour
// of its own band (never the green of the top band below it).
TEST(Link_Health, ThePercentageCountsSoundCurrentDataReplies)
{
    Health_Bench b;
    b.Identify();
    for (int i = 0; i < 40; ++i)
        b.Poll(Link_Fault::None, 200);
    EXPECT_FALSE(b.Health.No_Data());
    EXPECT_TRUE(b.View.No_Data_Faults.isEmpty());
    EXPECT_EQ(b.View.Quality.back(), 100);
    EXPECT_EQ(b.View.Quality_Item, 36);
    // Every fourth reply with a bad sum: 7 or 8 of the last 10 sound, below the green band.
    for (int i = 0; i < 20; ++i)
        b.Poll(i % 4 == 0 ? Link_Fault::Bad_Sum : Link_Fault::None, 200);
    EXPECT_FALSE(b.Health.No_Data());
    EXPECT_LE(b.Health.Percent(), 80);
    EXPECT_EQ(b.View.Quality.back(), b.Health.Percent());
    EXPECT_NE(b.View.Quality_Item, 36);
    EXPECT_EQ(b.View.Quality_Item, Quality_Colour_Item(b.Health.Percent()));
}

// The scripted protocol's monitoring alternates the current data with the MAP points, whose reply is longer: the next
// request is built before the displays refresh. Sound current data still count, and a bad sum is still named.
TEST(Link_Health, CurrentDataAmongRequestsOfOtherLengthsCount)
{
    Health_Bench b;
    b.Identify();
    for (int i = 0; i < 30; ++i) {
        b.Send('#');
        b.Reply(true, 34);
        b.Clock.Advance(150);
        b.Send('(');
        b.Reply(true, 12);
        b.Clock.Advance(150);
    }
    EXPECT_FALSE(b.Health.No_Data());
    EXPECT_TRUE(b.View.No_Data_Faults.isEmpty());
    EXPECT_EQ(b.Health.Percent(), 100);
    EXPECT_EQ(b.View.Quality.back(), 100);
    for (int i = 0; i < 30; ++i) {
        b.Send('#');
        b.Reply(false, 34);
        b.Clock.Advance(200);
    }
    EXPECT_TRUE(b.Health.No_Data());
    EXPECT_EQ(b.Health.Fault(), Link_Fault::Bad_Sum);
    EXPECT_EQ(b.Health.Percent(), 0);
}

// A port closed and opened again is a new connection: what was known of the old one is gone.
TEST(Link_Health, AClosedPortStartsAfresh)
{
    Health_Bench b;
    b.Identify();
    for (int ms = 0; ms < 6000; ms += 500)
        b.Poll(Link_Fault::No_Reply);
    ASSERT_TRUE(b.Health.No_Data());
    b.Health.Show_Disconnected_State();
    b.Health.Show_Port_Status(QStringLiteral("/dev/ttyUSB0"), Colour_Port_Closed);
    b.Clock.Advance(1000);
    b.Identify();
    EXPECT_FALSE(b.Health.No_Data());
    b.Poll(Link_Fault::None);
    EXPECT_EQ(b.Health.Percent(), 100);
}

// Every state the status line tells, as the link layer's one state gives it to the programs: the state the view was
// last given, and the words and colours of the port, connection and percentage fields. Texts are the keys in
// brackets (the port warning's form names the port), so each row shows which text the program's language supplies.
TEST(Link_Health, TheStatusLineOfEachStateHasOneTextAndItsColour)
{
    using S = Link_Status::State;
    const QString port = QStringLiteral("/dev/ttyUSB0");
    const auto text = [](const QString& key) {
        return key == QLatin1String("Port_No_Controller") ? QStringLiteral("no controller on %1") : u'[' + key + u']';
    };
    enum class Run { Loader, Nobody_Answers, Not_Yet, Closed, Identified, Polls };
    const struct {
        const char* Name;
        Run How;
        Link_Fault Fault; // of every poll, for Run::Polls
        int Lost_Of_Ten; // polls of the last ten without a sound reply (Link_Fault::None only)
        S State;
        const char* Port_Text;
        int Port_Item;
        const char* Words;
        int Item;
        const char* Percent;
        int Percent_Item;
    } cases[] = {
        { "loader running", Run::Loader, Link_Fault::None, 0, S::Loader, "/dev/ttyUSB0", Colour_Port_Open,
            "[Label_Connect_Loader]", Colour_Port_Open, "", Colour_Port_Open },
        { "identified, no current data yet", Run::Identified, Link_Fault::None, 0, S::Live, "/dev/ttyUSB0",
            Colour_Port_Open, "", 36, "0%", 48 },
        { "nobody answered yet", Run::Not_Yet, Link_Fault::None, 0, S::Searching, "/dev/ttyUSB0", Colour_Port_Open,
            "[Panel_ConnectStatus_Not_Connect]", Colour_Disconnected, "0%", Colour_Disconnected },
        { "no controller answers", Run::Nobody_Answers, Link_Fault::None, 0, S::No_Controller,
            "no controller on /dev/ttyUSB0", Colour_Port_No_Controller, "[Panel_ConnectStatus_Not_Connect]",
            Colour_Disconnected, "0%", Colour_Disconnected },
        { "port closed", Run::Closed, Link_Fault::None, 0, S::Port_Closed, "/dev/ttyUSB0: not found",
            Colour_Port_Closed, "[Panel_ConnectStatus_Not_Connect]", Colour_Disconnected, "0%", Colour_Disconnected },
        { "no reply", Run::Polls, Link_Fault::No_Reply, 0, S::No_Data, "/dev/ttyUSB0", Colour_Port_Open,
            "[Panel_ConnectStatus_No_Data]: [Link_Fault_No_Reply]", Colour_No_Data, "0%", 48 },
        { "bad sums", Run::Polls, Link_Fault::Bad_Sum, 0, S::No_Data, "/dev/ttyUSB0", Colour_Port_Open,
            "[Panel_ConnectStatus_No_Data]: [Link_Fault_Bad_Sum]", Colour_No_Data, "0%", 48 },
        { "late replies", Run::Polls, Link_Fault::Late_Reply, 0, S::No_Data, "/dev/ttyUSB0", Colour_Port_Open,
            "[Panel_ConnectStatus_No_Data]: [Link_Fault_Late_Reply]", Colour_No_Data, "0%", 48 },
        { "current data", Run::Polls, Link_Fault::None, 0, S::Live, "/dev/ttyUSB0", Colour_Port_Open, "", 36, "100%",
            36 },
        // The share of current-data requests answered soundly, in its own band.
        { "three of ten lost", Run::Polls, Link_Fault::None, 3, S::Live, "/dev/ttyUSB0", Colour_Port_Open, "", 36,
            "70%", 42 },
        { "six of ten lost", Run::Polls, Link_Fault::None, 6, S::Live, "/dev/ttyUSB0", Colour_Port_Open, "", 36, "40%",
            46 },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        Health_Bench b;
        b.Health.Set_Text(text);
        int stopped = 0;
        b.Health.Set_Data_Stopped([&stopped] { ++stopped; });
        switch (c.How) {
        case Run::Loader:
            b.Health.Show_Port_Status(port, Colour_Port_Open);
            b.Health.Loader_Owns_Link(true);
            b.Health.Show_Disconnected_State();
            // The loader's label at once, and still once the port warning's time is over.
            ASSERT_FALSE(b.View.Statuses.empty());
            EXPECT_EQ(b.View.Statuses.back().Now, S::Loader);
            b.Clock.Advance(Link_Health_View::No_Controller_Ms + 500);
            break;
        case Run::Not_Yet:
            b.Health.Show_Port_Status(port, Colour_Port_Open);
            b.Health.Show_Disconnected_State();
            b.Clock.Advance(Link_Health_View::No_Controller_Ms - 500);
            break;
        case Run::Nobody_Answers:
            b.Health.Show_Port_Status(port, Colour_Port_Open);
            b.Health.Show_Disconnected_State();
            b.Clock.Advance(Link_Health_View::No_Controller_Ms + 500);
            break;
        case Run::Closed:
            b.Identify();
            b.Health.Show_Disconnected_State();
            b.Health.Show_Port_Status(port + QStringLiteral(": not found"), Colour_Port_Closed);
            break;
        case Run::Identified:
            b.Identify();
            b.Send('#');
            break;
        case Run::Polls:
            b.Identify();
            stopped = 0;
            for (int ms = 0; ms < 6000; ms += 500)
                b.Poll(c.Fault);
            for (int i = 0; i < 10; ++i)
                b.Poll(i < c.Lost_Of_Ten ? Link_Fault::No_Reply : c.Fault);
            break;
        }
        const Link_Status status = b.Health.Status();
        EXPECT_EQ(status.Now, c.State);
        // The view was told the state it shows now.
        ASSERT_FALSE(b.View.Statuses.empty());
        EXPECT_EQ(b.View.Statuses.back().Now, c.State);
        const Link_Status_Fields fields = Link_Status_Line(status, text);
        EXPECT_EQ(fields.Port.Text.toStdString(), c.Port_Text);
        EXPECT_EQ(fields.Port.Colour_Item, c.Port_Item);
        EXPECT_EQ(fields.Connection.Text.toStdString(), c.Words);
        EXPECT_EQ(fields.Connection.Colour_Item, c.Item);
        EXPECT_EQ(fields.Percent.Text.toStdString(), c.Percent);
        EXPECT_EQ(fields.Percent.Colour_Item, c.Percent_Item);
        // Whatever was being read stopped with the data: "receiving data" never stands beside these states.
        if (c.How == Run::Polls || c.How == Run::Nobody_Answers || c.How == Run::Loader) {
            EXPECT_EQ(stopped > 0, c.State != S::Live);
        }
        // The state's words and the connection field agree: "no data" is shown with the cause the words name.
        if (c.State == S::No_Data) {
            ASSERT_FALSE(b.View.No_Data_Faults.isEmpty());
            EXPECT_EQ(b.View.No_Data_Faults.back(), QString::fromLatin1(Link_Fault_Key(c.Fault)));
        }
        if (c.State == S::Live && !b.View.Quality.empty()) {
            EXPECT_EQ(QString::number(b.View.Quality.back()) + u'%', fields.Percent.Text);
        }
    }
}

// The percentage counts current-data replies only: none before the first one, none while no controller is
// identified (the loop's own figure is not passed on), and none of a controller that went away, whose reading is
// over. The loader's exchanges are its own and go to its window as they are.
TEST(Link_Health, NoPercentageWithoutAnIdentifiedControllersCurrentData)
{
    Health_Bench b;
    int stopped = 0;
    b.Health.Set_Data_Stopped([&stopped] { ++stopped; });
    const auto loop_says_100 = [&] {
        b.Health.Show_Link_Quality(100, Quality_Colour_Item(100));
        return std::pair(b.View.Quality.back(), b.View.Quality_Item);
    };
    b.Health.Show_Port_Status(QStringLiteral("/dev/ttyUSB0"), Colour_Port_Open);
    EXPECT_EQ(loop_says_100(), std::pair(0, Colour_Disconnected));
    b.Identify();
    EXPECT_EQ(b.Health.Percent(), 0);
    EXPECT_EQ(loop_says_100(), std::pair(0, Quality_Colour_Item(0)));
    b.Poll(Link_Fault::None);
    EXPECT_EQ(b.Health.Percent(), 100);
    EXPECT_EQ(loop_says_100(), std::pair(100, Quality_Colour_Item(100)));
    stopped = 0;
    b.Health.Show_Disconnected_State();
    EXPECT_EQ(stopped, 1);
    EXPECT_EQ(loop_says_100(), std::pair(0, Colour_Disconnected));
    EXPECT_EQ(Link_Status_Line(b.Health.Status(), {}).Percent.Text, QStringLiteral("0%"));
    b.Health.Loader_Owns_Link(true);
    EXPECT_EQ(loop_says_100(), std::pair(100, Quality_Colour_Item(100)));
    EXPECT_EQ(Link_Status_Line(b.Health.Status(), {}).Percent.Text, QString());
}

// The loader gives the link back and nobody answers: the port warning comes then, not while the loader worked; the
// loader's label goes as it gives the link back. The loader tells the view when it takes and gives back the link:
// while it owns it, nothing of the view wakes up to ask.
TEST(Link_Health, ThePortWarningWaitsForTheLoaderToGiveTheLinkBack)
{
    Health_Bench b;
    b.Health.Show_Port_Status(QStringLiteral("/dev/ttyUSB0"), Colour_Port_Open);
    b.Health.Loader_Owns_Link(true);
    EXPECT_EQ(b.View.Statuses.back().Now, Link_Status::State::Loader);
    b.Health.Show_Disconnected_State();
    const auto wake_ups = [&b] {
        int fires = 0;
        for (const Fake_Timer_Clock::Timer* timer : b.Clock.Timers)
            fires += timer->Fires;
        return fires;
    };
    const int before = wake_ups();
    const size_t told = b.View.Statuses.size();
    for (int i = 0; i < 5; ++i) {
        b.Clock.Advance(Link_Health_View::No_Controller_Ms);
        EXPECT_EQ(b.View.Statuses.back().Now, Link_Status::State::Loader);
    }
    EXPECT_EQ(wake_ups(), before);
    EXPECT_EQ(b.View.Statuses.size(), told);
    // Given back: the searching state at once, the port warning once nobody has answered for its time.
    b.Health.Loader_Owns_Link(false);
    EXPECT_EQ(b.View.Statuses.back().Now, Link_Status::State::Searching);
    b.Clock.Advance(Link_Health_View::No_Controller_Ms - 100);
    EXPECT_EQ(b.View.Statuses.back().Now, Link_Status::State::Searching);
    b.Clock.Advance(200);
    EXPECT_EQ(b.View.Statuses.back().Now, Link_Status::State::No_Controller);
    EXPECT_EQ(b.Health.Status().Now, Link_Status::State::No_Controller);
}

// The loader takes the link while the port warning stands: its label replaces the warning at once.
TEST(Link_Health, TheLoadersLabelReplacesThePortWarningAtOnce)
{
    Health_Bench b;
    b.Health.Show_Port_Status(QStringLiteral("/dev/ttyUSB0"), Colour_Port_Open);
    b.Health.Show_Disconnected_State();
    b.Clock.Advance(Link_Health_View::No_Controller_Ms + 100);
    ASSERT_EQ(b.View.Statuses.back().Now, Link_Status::State::No_Controller);
    b.Health.Loader_Owns_Link(true);
    EXPECT_EQ(b.View.Statuses.back().Now, Link_Status::State::Loader);
}
