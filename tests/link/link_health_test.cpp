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
