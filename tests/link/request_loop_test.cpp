#include "link/link_quality.h"
#include "loop_fakes.h"
#include <algorithm>
#include <functional>
#include <gtest/gtest.h>

namespace
{

// A chained-protocol controller handler as simple as it gets: the probe reply
// connects, then the current data '#' is polled; a pending code is taken and
// answered with a request of that code.
class Polling_Chained : public Chained_Protocol
{
public:
    Polling_Chained(Request_Loop& loop, Link_State& link)
        : Loop(loop)
        , Link(link)
    {
    }
    void Dispatch_Chain_Reply() override
    {
        Replies.push_back(Link.Rx_Buffer[1]);
        if (Connects && Link.Rx_Buffer[1] == '!' && !Link.Link_Connected)
            Loop.Show_Connected();
        uint8_t code = '#';
        if (Link.Pending_Request != 0) {
            Taken.push_back(Link.Pending_Request);
            code = 0x60 + Link.Pending_Request;
            Link.Pending_Request = 0;
        }
        Link.Tx_Length = 5;
        Link.Rx_Expected_Length = 5;
        Loop.Send_Short_Request(code);
    }
    void Link_Down() override { ++Downs; }

    Request_Loop& Loop;
    Link_State& Link;
    std::vector<uint8_t> Replies;
    std::vector<uint8_t> Taken;
    int Downs = 0;
    // False: the identification is read but the connection's reading goes on (the link is not shown connected).
    bool Connects = true;
};

class Recording_Scripted : public Scripted_Protocol
{
public:
    explicit Recording_Scripted(Request_Loop& loop)
        : Loop(loop)
    {
    }
    void Run_Link_Script() override { ++Runs; }
    void Step_Back_And_Run(int elements) override { Step_Backs.push_back(elements); }
    void Start_Connect_Script() override
    {
        ++Connect_Scripts;
        Loop.Send_Probe();
    }
    Request_Loop& Loop;
    int Runs = 0;
    int Connect_Scripts = 0;
    std::vector<int> Step_Backs;
};

QByteArray Identification_Reply()
{
    QByteArray reply;
    reply.append(char(0x35));
    reply.append('!');
    reply.append(QByteArray(40, 'x'));
    const auto* bytes = reinterpret_cast<const uint8_t*>(reply.constData());
    reply.append(char(Frame_Sum(bytes, size_t(reply.size()))));
    return reply;
}

// Brings the bench to a connected chained controller polling '#'.
void Connect_Chained(Loop_Bench& bench)
{
    bench.Loop->Start_Link();
    // Probes alternate 0x17, 0x35: wait for the 0x35 one and answer it.
    for (int i = 0; i < 4 && (bench.Port.Written.empty() || uint8_t(bench.Last_Written()[0]) != 0x35); ++i)
        bench.Clock.Advance(500);
    ASSERT_EQ(uint8_t(bench.Last_Written()[0]), 0x35);
    bench.Clock.Advance(10);
    bench.Reply(Identification_Reply());
    ASSERT_TRUE(bench.Link.Link_Connected);
}

// Connected and polling: the poll's reply comes one reply delay after the connection, with the record of the
// quality shown cleared before it.
void Reply_To_The_Poll(Loop_Bench& bench, int reply_delay = 60)
{
    Connect_Chained(bench);
    bench.Clock.Advance(reply_delay);
    bench.Port.On_Write = nullptr;
    bench.View.Quality.clear();
    bench.Reply(Frame({ 0x35, '#', 1, 2 }));
}

} // namespace

TEST(Request_Loop, ProbesAlternateClassesEvery500ms)
{
    Loop_Bench bench;
    bench.Loop->Start_Link();
    EXPECT_TRUE(bench.Link.Port_Open);
    EXPECT_EQ(bench.View.Port_Status_Item, Colour_Port_Open);
    EXPECT_TRUE(bench.Port.Written.empty()) << "the probe waits for the reply delay";
    bench.Clock.Advance(2100);
    ASSERT_EQ(bench.Port.Written.size(), 5u);
    for (size_t i = 0; i < bench.Port.Written.size(); ++i) {
        const auto& frame = bench.Port.Written[i];
        EXPECT_EQ(frame.Time, 60 + 500 * int64_t(i));
        EXPECT_EQ(uint8_t(frame.Bytes[0]), i % 2 == 0 ? 0x17 : 0x35) << i;
        EXPECT_EQ(frame.Bytes.mid(1), Frame({ frame.Bytes[0], 0x21, 0x21, 0x21 }).mid(1));
    }
    EXPECT_EQ(bench.Link.Rx_Expected_Length, 4) << "the last probe went out in class 0x17";
}

TEST(Request_Loop, ProbeClassFollowsTheLastFrame)
{
    struct Case {
        uint8_t previous;
        uint8_t next;
        int expected;
        uint8_t sum; // of class, 0x21, 0x21, 0x21
    };
    for (const Case c : { Case { 0x17, 0x35, 43, 0x98 }, Case { 0x35, 0x17, 4, 0x7A }, Case { 0xF1, 0x35, 43, 0x98 },
             Case { 0x00, 0x35, 43, 0x98 } }) {
        Loop_Bench bench;
        bench.Link.Tx_Buffer[0] = c.previous;
        bench.Loop->Send_Probe();
        EXPECT_EQ(bench.Link.Rx_Expected_Length, c.expected);
        ASSERT_EQ(bench.Link.Tx_Length, 5);
        EXPECT_EQ(std::vector<uint8_t>(bench.Link.Tx_Buffer.begin(), bench.Link.Tx_Buffer.begin() + 5),
            (std::vector<uint8_t> { c.next, 0x21, 0x21, 0x21, c.sum }));
    }
}

TEST(Request_Loop, LocksOntoTheClassThatAnswersAndKeepsOneRequestOutstanding)
{
    Loop_Bench bench;
    Polling_Chained chained(*bench.Loop, bench.Link);
    bench.Loop->Set_Chained_Protocol(&chained);
    Connect_Chained(bench);
    EXPECT_EQ(bench.View.Connected_Shown, 1);
    const size_t written = bench.Port.Written.size();
    // Every '#' is answered 15 ms after it went out; the next follows 60 ms later.
    bench.Port.On_Write = [&](const QByteArray& frame) {
        EXPECT_EQ(uint8_t(frame[0]), 0x35);
        EXPECT_EQ(bench.Port.Input.size(), 0);
    };
    for (int i = 0; i < 10; ++i) {
        bench.Clock.Advance(60);
        ASSERT_EQ(bench.Port.Written.size(), written + size_t(i) + 1);
        EXPECT_EQ(bench.Last_Written(), Frame({ 0x35, '#', '#', '#' }));
        bench.Clock.Advance(15);
        bench.Reply(Frame({ 0x35, '#', 1, 2 }));
    }
    for (size_t i = written + 1; i < bench.Port.Written.size(); ++i)
        EXPECT_EQ(bench.Port.Written[i].Time - bench.Port.Written[i - 1].Time, 75);
    EXPECT_EQ(bench.View.Quality.back(), 100);
    EXPECT_EQ(bench.View.Quality_Item, 36);
    EXPECT_TRUE(bench.View.Messages.isEmpty());
}

TEST(Request_Loop, FaultyRepliesAreDroppedAndTheFrameGoesOutAgainAfterTheTimeOutAndAQuietLine)
{
    const QByteArray good = Frame({ 0x35, '#', 1, 2 });
    struct Case {
        const char* what;
        QByteArray reply;
    };
    QByteArray bad_sum = good;
    bad_sum[4] = char(bad_sum[4] + 1);
    const Case cases[] = {
        { "wrong class", Frame({ 0x17, '#', 1, 2 }) },
        { "wrong command", Frame({ 0x35, '$', 1, 2 }) },
        { "bad sum", bad_sum },
        { "short", good.left(3) },
        { "long", Frame({ 0x35, '#', 1, 2, 3 }) },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Loop_Bench bench;
        Polling_Chained chained(*bench.Loop, bench.Link);
        bench.Loop->Set_Chained_Protocol(&chained);
        Connect_Chained(bench);
        bench.Clock.Advance(60);
        ASSERT_EQ(bench.Last_Written(), Frame({ 0x35, '#', '#', '#' }));
        const size_t written = bench.Port.Written.size();
        const size_t replies = chained.Replies.size();
        bench.Clock.Advance(20);
        bench.Reply(c.reply);
        EXPECT_EQ(chained.Replies.size(), replies) << "not dispatched";
        EXPECT_EQ(bench.View.Refreshes > 0, true);
        // 500 ms of time-out, then 100 ms in which the line must stay quiet.
        bench.Clock.Advance(599);
        EXPECT_EQ(bench.Port.Written.size(), written);
        bench.Clock.Advance(1);
        ASSERT_EQ(bench.Port.Written.size(), written + 1);
        EXPECT_EQ(bench.Last_Written(), Frame({ 0x35, '#', '#', '#' }));
        // The good reply to the repeated frame is taken.
        bench.Port.Input.clear();
        bench.Reply(good);
        EXPECT_EQ(chained.Replies.size(), replies + 1);
    }
}

TEST(Request_Loop, AReplyJustAfterItsTimeOutIsNeverTakenForTheNextAnswer)
{
    // Polling '#' (one chunk after another): the controller answers the first request
    // 510 ms late.  That reply must not pass for the answer to the frame sent again, and
    // the answer to the frame sent again must be the one taken.
    Loop_Bench bench;
    Polling_Chained chained(*bench.Loop, bench.Link);
    bench.Loop->Set_Chained_Protocol(&chained);
    Connect_Chained(bench);
    bench.Clock.Advance(60);
    ASSERT_EQ(bench.Last_Written(), Frame({ 0x35, '#', '#', '#' }));
    const int64_t sent = bench.Port.Written.back().Time;
    const size_t written = bench.Port.Written.size();
    const size_t replies = chained.Replies.size();
    bench.Clock.Advance(510);
    EXPECT_EQ(bench.Port.Written.size(), written) << "nothing goes out while a late reply may still come";
    bench.Reply(Frame({ 0x35, '#', 0xAA, 0xAA })); // the late one
    EXPECT_EQ(chained.Replies.size(), replies) << "the late reply is dropped";
    // The line is quiet for 100 ms after the late bytes: then the frame goes again.
    bench.Clock.Advance(99);
    EXPECT_EQ(bench.Port.Written.size(), written);
    bench.Clock.Advance(1);
    ASSERT_EQ(bench.Port.Written.size(), written + 1);
    EXPECT_EQ(bench.Last_Written(), Frame({ 0x35, '#', '#', '#' }));
    EXPECT_EQ(bench.Port.Written.back().Time, sent + 610);
    bench.Clock.Advance(20);
    bench.Reply(Frame({ 0x35, '#', 0xBB, 0xBB }));
    ASSERT_EQ(chained.Replies.size(), replies + 1);
    EXPECT_EQ(uint8_t(bench.Link.Rx_Buffer[2]), 0xBB) << "the answer to the frame sent again";
    // And the link goes on in step: the next request goes after the reply delay.
    bench.Clock.Advance(60);
    EXPECT_EQ(bench.Port.Written.size(), written + 2);
}

TEST(Request_Loop, ScriptedTimeOutsStepTheInterpreterBackOnlyForBulkFrames)
{
    struct Case {
        uint8_t command;
        int step_back; // 0: the same frame goes out again
    };
    for (const Case c :
        { Case { '1', 1 }, Case { '2', 2 }, Case { '3', 2 }, Case { '4', 2 }, Case { '#', 0 }, Case { 0x22, 0 } }) {
        SCOPED_TRACE(c.command);
        Loop_Bench bench;
        Recording_Scripted scripted(*bench.Loop);
        bench.Loop->Set_Scripted_Protocol(&scripted);
        bench.Loop->Start_Link();
        bench.Link.Tx_Buffer = { 0x17, c.command, 7, 7 };
        bench.Link.Tx_Length = 5;
        bench.Link.Rx_Expected_Length = 3;
        bench.Link.Request_Ready = false;
        bench.Loop->Send_Packet();
        bench.Clock.Advance(60);
        const size_t written = bench.Port.Written.size();
        bench.Clock.Advance(599);
        EXPECT_TRUE(scripted.Step_Backs.empty());
        EXPECT_EQ(bench.Port.Written.size(), written);
        bench.Clock.Advance(1);
        if (c.step_back) {
            EXPECT_EQ(scripted.Step_Backs, std::vector<int> { c.step_back });
            EXPECT_EQ(bench.Port.Written.size(), written);
        } else {
            EXPECT_TRUE(scripted.Step_Backs.empty());
            ASSERT_EQ(bench.Port.Written.size(), written + 1);
            EXPECT_EQ(bench.Last_Written(), Frame({ 0x17, c.command, 7, 7 }));
        }
    }
}

TEST(Request_Loop, ValidReplyOfAnUnhandledClassIsNotDispatched)
{
    Loop_Bench bench;
    Polling_Chained chained(*bench.Loop, bench.Link);
    bench.Loop->Set_Chained_Protocol(&chained);
    bench.Loop->Start_Link();
    bench.Link.Tx_Buffer = { 0x42, '#', '#', '#' };
    bench.Link.Tx_Length = 5;
    bench.Link.Rx_Expected_Length = 4;
    bench.Loop->Send_Packet();
    bench.Clock.Advance(60);
    bench.Reply(Frame({ 0x42, '#', 0 }));
    EXPECT_TRUE(chained.Replies.empty());
    EXPECT_TRUE(bench.View.Quality.empty()) << "the link quality is not reset";
    EXPECT_EQ(bench.View.Events.back(), Exchange_Event::Unhandled_Class);
}

TEST(Request_Loop, WatchdogShowsTheMessageOfTheFailedTransfer)
{
    struct Case {
        uint8_t frame_class;
        uint8_t command;
        const char* key; // "" = no message
    };
    const Case cases[] = {
        { 0x17, 0x22, "Error_CFG_Transmitt" },
        { 0x17, 0x24, "Error_CFG_Receiv" },
        { 0x17, 0x2C, "Error_CFG_Receiv" },
        { 0x17, 0x31, "Error_Data_Transmitt" },
        { 0x17, 0x34, "Error_Data_Transmitt" },
        { 0x17, 0x23, "" },
        { 0x35, 0x22, "Error_CFG_Transmitt" },
        { 0x35, 0x41, "Error_CFG_Transmitt" },
        { 0x35, 0x5F, "Error_CFG_Transmitt" },
        { 0x35, 0x24, "Error_CFG_Receiv" },
        { 0x35, 0x2B, "Error_CFG_Receiv" },
        { 0x35, 0x25, "Error_CLB_Receiv" },
        { 0x35, 0x61, "Error_CLB_Transmitt" },
        { 0x35, 0x7F, "Error_CLB_Transmitt" },
        { 0x35, 0x60, "" },
        { 0x35, 0x23, "" },
        { 0xF1, 0x22, "" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << std::hex << int(c.frame_class) << " " << int(c.command));
        Loop_Bench bench;
        bench.Loop->Start_Link();
        bench.Loop->Show_Connected();
        bench.Link.Tx_Buffer = { c.frame_class, c.command, 1, 1 };
        bench.Link.Tx_Length = 5;
        bench.Link.Rx_Expected_Length = 3;
        bench.Loop->Send_Packet();
        bench.Clock.Advance(4999);
        EXPECT_TRUE(bench.Link.Link_Connected);
        EXPECT_EQ(bench.View.Transfer_Failed, 0);
        bench.Clock.Advance(1);
        EXPECT_FALSE(bench.Link.Link_Connected);
        EXPECT_EQ(bench.View.Transfer_Failed, 1);
        EXPECT_EQ(bench.View.Messages, QString(c.key).isEmpty() ? QStringList() : QStringList { c.key });
        EXPECT_EQ(bench.Link.Tx_Buffer[1], 0x21) << "probing again";
    }
}

TEST(Request_Loop, WatchdogReportsEveryLossOnceAndAgainAfterAReconnect)
{
    Loop_Bench bench;
    Polling_Chained chained(*bench.Loop, bench.Link);
    bench.Loop->Set_Chained_Protocol(&chained);
    Connect_Chained(bench);
    bench.Link.Pending_Request = 0x05; // read the calibration map: the dispatcher sends 0x65 ...
    bench.Loop->Pending().Request(0x05, Request_Cause::Read);
    bench.Clock.Advance(60);
    bench.Reply(Frame({ 0x35, '#', 1, 2 }));
    // ... which never gets a reply: 0x65 is a map write, whose loss has a message.
    ASSERT_EQ(chained.Taken, std::vector<uint8_t> { 0x05 });
    bench.Clock.Advance(5000);
    EXPECT_EQ(bench.View.Messages, QStringList { "Error_CLB_Transmitt" });
    EXPECT_EQ(bench.View.Transfer_Failed, 1);
    EXPECT_FALSE(bench.Link.Link_Connected);
    // Probing without an answer: the watchdog keeps restarting the probe, silently.
    bench.Clock.Advance(20000);
    EXPECT_EQ(bench.View.Messages.size(), 1);
    EXPECT_EQ(bench.View.Transfer_Failed, 2) << "the probe's loss is reported once, without a message";
    // The controller answers again; a later loss shows its message again.
    for (int i = 0; i < 3 && uint8_t(bench.Last_Written()[0]) != 0x35; ++i)
        bench.Clock.Advance(500);
    bench.Clock.Advance(10);
    bench.Reply(Identification_Reply());
    ASSERT_TRUE(bench.Link.Link_Connected);
    EXPECT_FALSE(bench.Loop->Watchdog_Latch());
    bench.Loop->Pending().Request(0x05, Request_Cause::Read);
    bench.Clock.Advance(60);
    bench.Reply(Frame({ 0x35, '#', 1, 2 }));
    bench.Clock.Advance(5000);
    EXPECT_EQ(bench.View.Messages, (QStringList { "Error_CLB_Transmitt", "Error_CLB_Transmitt" }));
}

TEST(Request_Loop, PendingCodesRunInOrderOneAtATimeAndDuplicatesCollapse)
{
    Loop_Bench bench;
    Polling_Chained chained(*bench.Loop, bench.Link);
    bench.Loop->Set_Chained_Protocol(&chained);
    Connect_Chained(bench);
    bench.Loop->Set_Pending_Request(3, Request_Cause::Read);
    bench.Loop->Set_Pending_Request(5, Request_Cause::Read);
    bench.Loop->Set_Pending_Request(3, Request_Cause::Read);
    bench.Loop->Set_Pending_Request(5, Request_Cause::Read);
    EXPECT_EQ(bench.Link.Pending_Request, 3);
    EXPECT_EQ(bench.Loop->Pending().Count(), 2);
    for (int i = 0; i < 4; ++i) {
        bench.Clock.Advance(60);
        bench.Reply(Frame({ 0x35, bench.Last_Written()[1], 0, 0 }));
    }
    EXPECT_EQ(chained.Taken, (std::vector<uint8_t> { 3, 5 }));
    // A replacing request cancels what waits.
    bench.Loop->Set_Pending_Request(3, Request_Cause::Read);
    bench.Loop->Set_Pending_Request(5, Request_Cause::Read);
    bench.Loop->Pending().Replace(7, Request_Cause::Control);
    bench.Clock.Advance(60);
    bench.Reply(Frame({ 0x35, bench.Last_Written()[1], 0, 0 }));
    bench.Clock.Advance(60);
    bench.Reply(Frame({ 0x35, bench.Last_Written()[1], 0, 0 }));
    EXPECT_EQ(chained.Taken, (std::vector<uint8_t> { 3, 5, 7 }));
    // The link going down drops every waiting code.
    bench.Loop->Set_Pending_Request(3, Request_Cause::Read);
    bench.Loop->Set_Pending_Request(5, Request_Cause::Read);
    bench.Loop->Show_Disconnected();
    EXPECT_EQ(bench.Link.Pending_Request, 0);
    EXPECT_EQ(bench.Loop->Pending().Count(), 0);
}

TEST(Request_Loop, CheckTimerRestartsAStoppedSendTimerAndWatchdogWhileConnected)
{
    Loop_Bench bench;
    bench.Loop->Start_Link();
    bench.Loop->Show_Connected();
    bench.Loop->Sending_Timer().Stop();
    bench.Loop->Connect_Timer().Stop();
    bench.Clock.Advance(500);
    EXPECT_TRUE(bench.Loop->Sending_Timer().Enabled());
    EXPECT_TRUE(bench.Loop->Connect_Timer().Enabled());
}

TEST(Request_Loop, LinkQualityFallsBy15Every60msAfterAReply)
{
    Loop_Bench bench;
    Polling_Chained chained(*bench.Loop, bench.Link);
    bench.Loop->Set_Chained_Protocol(&chained);
    Reply_To_The_Poll(bench);
    EXPECT_EQ(bench.View.Quality, std::vector<int> { 100 });
    bench.Clock.Advance(80); // the step is known once the request has gone out
    EXPECT_EQ(bench.Loop->Quality_Decrement(), 15);
    bench.Clock.Advance(60);
    EXPECT_EQ(bench.Loop->Quality_Timer().Interval(), 60);
    bench.Clock.Advance(60 * 6);
    EXPECT_EQ(bench.View.Quality, (std::vector<int> { 100, 85, 70, 55, 40, 25, 10, 0 }));
    EXPECT_EQ(bench.View.Quality_Item, 48);
    EXPECT_FALSE(bench.Loop->Quality_Timer().Enabled());
}

// After a valid reply the quality shows 100 %; the first tick, the reply delay R and 20 ms later, takes the step
// from the send timer, which holds the 500 ms reply time-out once the request has gone out: from then on it falls
// by n every v' ms (n and v' from the step rule). The fall is checked at every millisecond, and the quality timer
// wakes the program only for a fall, not for the first tick, whose step is taken when the request goes out.
TEST(Request_Loop, TheQualityFallsAtTheTimesOfTheFirstTickRuleWithOneWakeUpAFall)
{
    struct Case {
        int reply_delay, decrement, interval; // the step for S = 500, worked out by hand from the rule
    };
    // R = 60: X(1) = -160, X(2) = 140, v = 2, ..., X(15) = 400, v = 60 -> n = 15, v' = 60 (the rule's own example).
    // R = 30: X(14) = 470 - 42 = 428, v = 59; X(15) = 430, v = 64 -> n = 15; 64 x 100 div 15 = 426 < 430 and
    // 65 x 100 div 15 = 433 -> v' = 65. R = 200: the step as the rule gives it, past the reply time-out.
    for (const Case c : { Case { 60, 15, 60 }, Case { 30, 15, 65 }, Case { 200, 0, 0 } }) {
        SCOPED_TRACE(c.reply_delay);
        const Quality_Step step = Compute_Quality_Step(c.reply_delay, 500);
        if (c.decrement > 0) {
            EXPECT_EQ(step.Decrement, c.decrement);
            EXPECT_EQ(step.Interval_Ms, c.interval);
        }
        Loop_Bench bench(Link_Timing::ViretoGAS(), c.reply_delay);
        Polling_Chained chained(*bench.Loop, bench.Link);
        bench.Loop->Set_Chained_Protocol(&chained);
        Reply_To_The_Poll(bench, c.reply_delay);
        const int64_t reply = bench.Clock.Now;
        ASSERT_EQ(bench.View.Quality, std::vector<int> { 100 });
        auto& timer = static_cast<Fake_Timer_Clock::Timer&>(bench.Loop->Quality_Timer());
        const int fires = timer.Fires;
        std::vector<std::pair<int64_t, int>> shown;
        for (int ms = 0; ms < 1000 && bench.Loop->Quality_Timer().Enabled(); ++ms) {
            const size_t before = bench.View.Quality.size();
            bench.Clock.Advance(1);
            if (bench.View.Quality.size() != before)
                shown.emplace_back(bench.Clock.Now - reply, bench.View.Quality.back());
        }
        std::vector<std::pair<int64_t, int>> expected;
        int quality = 100;
        for (int k = 1; quality > 0; ++k) {
            quality = std::max(0, quality - step.Decrement);
            expected.emplace_back(c.reply_delay + 20 + int64_t(k) * step.Interval_Ms, quality);
        }
        EXPECT_EQ(shown, expected);
        EXPECT_EQ(timer.Fires - fires, int(expected.size())) << "a wake-up of the quality timer showed nothing";
    }
}

// A new request built after the request went out and before the first tick sets the send timer back to the reply
// delay: the first tick comes as the rule has it and takes the step from that interval.
TEST(Request_Loop, ARequestBuiltBeforeTheFirstTickGivesTheStepOfTheRule)
{
    Loop_Bench bench;
    Polling_Chained chained(*bench.Loop, bench.Link);
    bench.Loop->Set_Chained_Protocol(&chained);
    Reply_To_The_Poll(bench);
    bench.Clock.Advance(70); // the request went out at 60
    ASSERT_EQ(bench.Loop->Sending_Timer().Interval(), 500);
    bench.Loop->Send_Packet();
    ASSERT_EQ(bench.Loop->Sending_Timer().Interval(), 60);
    bench.Clock.Advance(10); // the first tick, at 80
    const Quality_Step step = Compute_Quality_Step(60, 60);
    EXPECT_EQ(bench.Loop->Quality_Decrement(), step.Decrement);
    EXPECT_EQ(bench.Loop->Quality_Timer().Interval(), step.Interval_Ms);
}

TEST(Request_Loop, FirmwareVersionStaysWhileConnectedAndGoesWithTheLink)
{
    Loop_Bench bench;
    int clears = 0;
    bench.Loop->Set_Firmware_Clear([&] { ++clears; });
    Polling_Chained chained(*bench.Loop, bench.Link);
    bench.Loop->Set_Chained_Protocol(&chained);
    Connect_Chained(bench);
    bench.Clock.Advance(60);
    bench.Reply(Frame({ 0x35, '#', 1, 2 }));
    clears = 0;
    // One lost reply: the quality falls to 0 but the controller stays identified.
    bench.Clock.Advance(700);
    EXPECT_EQ(bench.Loop->Link_Quality(), 0);
    EXPECT_EQ(clears, 0);
    EXPECT_TRUE(bench.Link.Link_Connected);
    // The watchdog declares the link lost.
    bench.Clock.Advance(5000);
    EXPECT_FALSE(bench.Link.Link_Connected);
    EXPECT_GE(clears, 1);
}

// The connection reads the identified controller further before it shows the link connected; a reply late in that
// reading lets the quality fall to 0 but keeps the version, by which the polls that follow are read.
TEST(Request_Loop, ALateReplyWhileTheConnectionReadsKeepsTheIdentifiedVersion)
{
    Loop_Bench bench;
    int clears = 0;
    bench.Loop->Set_Firmware_Clear([&] { ++clears; });
    Polling_Chained chained(*bench.Loop, bench.Link);
    chained.Connects = false;
    bench.Loop->Set_Chained_Protocol(&chained);
    bench.Loop->Start_Link();
    for (int i = 0; i < 4 && (bench.Port.Written.empty() || uint8_t(bench.Last_Written()[0]) != 0x35); ++i)
        bench.Clock.Advance(500);
    ASSERT_EQ(uint8_t(bench.Last_Written()[0]), 0x35);
    bench.Clock.Advance(10);
    clears = 0;
    bench.Reply(Identification_Reply());
    ASSERT_EQ(chained.Replies.size(), 1u);
    ASSERT_FALSE(bench.Link.Link_Connected);
    bench.Clock.Advance(700);
    EXPECT_EQ(bench.Loop->Link_Quality(), 0);
    EXPECT_EQ(clears, 0);
}

TEST(Request_Loop, QualityAtZeroDropsTheLoaderConnection)
{
    class Owning_Loader : public Loader_Protocol
    {
    public:
        void Dispatch_Loader_Reply() override { }
        void Loader_Time_Out() override { ++Time_Outs; }
        bool Owns_Link() const override { return true; }
        void Handle_Loader_Disconnect() override { ++Disconnects; }
        int Time_Outs = 0;
        int Disconnects = 0;
    } loader;
    Loop_Bench bench;
    int clears = 0;
    bench.Loop->Set_Firmware_Clear([&] { ++clears; });
    bench.Loop->Set_Loader_Protocol(&loader);
    bench.Loop->Start_Link();
    bench.Link.Tx_Buffer = { 0xF1, 0x81, 0x81, 0x81 };
    bench.Link.Tx_Length = 5;
    bench.Link.Rx_Expected_Length = 3;
    bench.Loop->Send_Packet();
    bench.Clock.Advance(60);
    clears = 0;
    bench.Reply(Frame({ 0xF1, 0x81 }));
    bench.Clock.Advance(600);
    EXPECT_EQ(loader.Disconnects, 1);
    EXPECT_EQ(clears, 1);
    EXPECT_EQ(loader.Time_Outs, 1) << "the loader's own resend rules run on its time-out";
}

TEST(Request_Loop, ReopensAPortThatVanishedAndCameBack)
{
    Loop_Bench bench;
    Polling_Chained chained(*bench.Loop, bench.Link);
    bench.Loop->Set_Chained_Protocol(&chained);
    Connect_Chained(bench);
    bench.Port.Unplug();
    bench.Clock.Advance(60); // the write fails
    EXPECT_FALSE(bench.Link.Port_Open);
    EXPECT_FALSE(bench.Link.Link_Connected);
    EXPECT_EQ(bench.View.Port_Status_Item, Colour_Port_Closed);
    const int opens = bench.Port.Opens;
    bench.Clock.Advance(3000);
    EXPECT_EQ(bench.Port.Opens, opens) << "nothing is opened while the system does not list the port";
    bench.Port.Plug_Back(QStringLiteral("/dev/ttyUSB0"));
    bench.Port.Written.clear();
    bench.Clock.Advance(1000);
    EXPECT_TRUE(bench.Link.Port_Open);
    EXPECT_EQ(bench.Port.Error, 0);
    for (int i = 0; i < 3 && (bench.Port.Written.empty() || uint8_t(bench.Last_Written()[0]) != 0x35); ++i)
        bench.Clock.Advance(500);
    bench.Clock.Advance(10);
    bench.Reply(Identification_Reply());
    EXPECT_TRUE(bench.Link.Link_Connected);
}

TEST(Request_Loop, OpensTheConfiguredPortWithinASecondAfterItIsListedWithoutListingAtEverySendTick)
{
    Loop_Bench bench;
    bench.Port.Ports.clear();
    bench.Loop->Start_Link();
    EXPECT_FALSE(bench.Link.Port_Open);
    const int lists = bench.Port.Lists;
    bench.Clock.Advance(3000);
    EXPECT_EQ(bench.Port.Opens, 0);
    EXPECT_EQ(bench.View.Port_Status_Item, Colour_Port_Closed);
    EXPECT_TRUE(bench.View.Port_Status.contains("not found")) << bench.View.Port_Status.toStdString();
    // Probes tick every 500 ms meanwhile; the port list is read once a second.
    EXPECT_LE(bench.Port.Lists - lists, 3);
    bench.Port.Ports = { QStringLiteral("/dev/ttyUSB0") };
    bench.Clock.Advance(1000);
    EXPECT_TRUE(bench.Link.Port_Open);
}

TEST(Request_Loop, ABusyPortIsShownWithItsReasonAndTriedAgainEverySecond)
{
    Loop_Bench bench;
    bench.Port.Refused = { QStringLiteral("/dev/ttyUSB0") }; // another program holds it
    bench.Loop->Start_Link();
    EXPECT_FALSE(bench.Link.Port_Open);
    EXPECT_EQ(bench.View.Port_Status_Item, Colour_Port_Closed);
    EXPECT_TRUE(bench.View.Port_Status.contains("busy")) << bench.View.Port_Status.toStdString();
    const int opens = bench.Port.Opens;
    bench.Clock.Advance(3000);
    EXPECT_EQ(bench.Port.Opens, opens + 3);
    bench.Port.Refused.clear(); // the other program let it go
    bench.Clock.Advance(1000);
    EXPECT_TRUE(bench.Link.Port_Open);
    EXPECT_EQ(bench.View.Port_Status, QStringLiteral("/dev/ttyUSB0"));
    const int opened = bench.Port.Opens;
    bench.Clock.Advance(3000);
    EXPECT_EQ(bench.Port.Opens, opened) << "an open port is left alone";
}

TEST(Request_Loop, CloseAfterReplyClosesTheMainWindowAtTheNextReply)
{
    Loop_Bench bench;
    Polling_Chained chained(*bench.Loop, bench.Link);
    bench.Loop->Set_Chained_Protocol(&chained);
    Connect_Chained(bench);
    EXPECT_EQ(bench.View.Close_Requests, 0);
    bench.Loop->Set_Close_After_Reply(true);
    bench.Clock.Advance(60);
    bench.Reply(Frame({ 0x35, '#', 1, 2 }));
    EXPECT_EQ(bench.View.Close_Requests, 1);
}

TEST(Request_Loop, CloseAfterReplyClosesTheMainWindowWhenTheLinkIsLostInstead)
{
    // The version error waits for one more reply; a silent controller must not leave the window disabled.
    Loop_Bench bench;
    Polling_Chained chained(*bench.Loop, bench.Link);
    bench.Loop->Set_Chained_Protocol(&chained);
    Connect_Chained(bench);
    bench.Clock.Advance(4000);
    EXPECT_EQ(bench.View.Close_Requests, 0) << "no reply yet, but the link still stands";
    bench.Loop->Set_Close_After_Reply(true);
    bench.Clock.Advance(6000);
    EXPECT_FALSE(bench.Link.Link_Connected);
    EXPECT_GE(bench.View.Close_Requests, 1);
}

TEST(Request_Loop, NoCloseWhenTheLinkIsLostWithoutAWaitingClose)
{
    Loop_Bench bench;
    Polling_Chained chained(*bench.Loop, bench.Link);
    bench.Loop->Set_Chained_Protocol(&chained);
    Connect_Chained(bench);
    bench.Clock.Advance(10000);
    EXPECT_FALSE(bench.Link.Link_Connected);
    EXPECT_EQ(bench.View.Close_Requests, 0);
}

TEST(Request_Loop, ZendarWritesWithoutThePortOpenFlagAndIgnoresEventsOnPortError)
{
    Loop_Bench bench(Link_Timing::Zendar());
    Polling_Chained chained(*bench.Loop, bench.Link);
    bench.Loop->Set_Chained_Protocol(&chained);
    bench.Port.Set_Port_Name(bench.Settings.Port);
    bench.Port.Is_Connected = true; // opened by the program's own port watch
    bench.Loop->Send_Probe();
    bench.Clock.Advance(60);
    EXPECT_EQ(bench.Port.Written.size(), 1u);
    bench.Link.Port_Open = true;
    bench.Port.Error = 1;
    bench.Port.Input = Frame({ 0x35, 0x21, 1 });
    bench.Loop->ComPortRxChar();
    EXPECT_TRUE(chained.Replies.empty());
    EXPECT_EQ(bench.Port.Input.size(), 4) << "nothing was read";
}

TEST(Request_Loop, SorvikIgnoresReceiveEventsWhileThePortErrorFlagIsSetAndSendsOnlyToAnOpenPort)
{
    struct Case {
        const char* Program;
        Link_Timing Timing;
        bool Ignores;
    };
    const Case cases[] = {
        { "Sorvik", Link_Timing::Sorvik(), true },
        { "Zendar", Link_Timing::Zendar(), true },
        { "ViretoGAS", Link_Timing::ViretoGAS(), false },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Program);
        Loop_Bench bench(c.Timing);
        Polling_Chained chained(*bench.Loop, bench.Link);
        bench.Loop->Set_Chained_Protocol(&chained);
        int hooks = 0;
        bench.Loop->Set_Reply_Hook([&hooks] { ++hooks; });
        Connect_Chained(bench);
        bench.Clock.Advance(60);
        const QByteArray poll = Frame({ 0x35, '#', '#', '#' });
        ASSERT_EQ(bench.Last_Written(), poll);
        hooks = 0;
        bench.Port.Error = 1;
        bench.Port.Input = Frame({ 0x35, '#', 1, 2 });
        bench.Loop->ComPortRxChar();
        EXPECT_TRUE(chained.Replies.size() == 1) << "the reply was not dispatched";
        // Ignored: the link stays as it was (the port supervision deals with the error); else the read fails and
        // the port is taken as lost.
        EXPECT_EQ(bench.Link.Port_Open, c.Ignores);
        EXPECT_EQ(bench.Link.Link_Connected, c.Ignores);
        EXPECT_EQ(hooks, 0) << "a block cut short by a port error runs no hook";
    }

    // A frame built while the port-open flag is clear is not written, even to a handle that is still connected;
    // the port is looked for again instead.
    Loop_Bench bench(Link_Timing::Sorvik());
    bench.Port.Set_Port_Name(bench.Settings.Port);
    bench.Port.Is_Connected = true;
    bench.Loop->Send_Probe();
    bench.Clock.Advance(200);
    EXPECT_TRUE(bench.Port.Written.empty());
}

TEST(Request_Loop, TheReplyHookFollowsEveryReceivedBlockValidOrNot)
{
    Loop_Bench bench(Link_Timing::Sorvik());
    Polling_Chained chained(*bench.Loop, bench.Link);
    bench.Loop->Set_Chained_Protocol(&chained);
    std::vector<size_t> dispatched_at_hook;
    bench.Loop->Set_Reply_Hook([&] { dispatched_at_hook.push_back(chained.Replies.size()); });
    Connect_Chained(bench);
    // The identification reply: the hook runs after its dispatch.
    ASSERT_EQ(dispatched_at_hook, std::vector<size_t>({ 1 }));
    bench.Clock.Advance(60);
    bench.Reply(Frame({ 0x35, '#', 1, 2 }));
    EXPECT_EQ(dispatched_at_hook.back(), 2u);
    bench.Clock.Advance(60);
    QByteArray bad_sum = Frame({ 0x35, '#', 1, 2 });
    bad_sum[4] = char(bad_sum[4] + 1);
    bench.Reply(bad_sum);
    bench.Clock.Advance(700);
    bench.Port.Input.clear();
    bench.Reply(Frame({ 0x35, '#', 1, 2 }).left(2));
    // Three blocks: valid, wrong sum, cut short; only the first was dispatched.
    EXPECT_EQ(dispatched_at_hook, std::vector<size_t>({ 1, 2, 2, 2 }));
}

namespace
{

// The chained handler that also decodes the current data, as the session's reactions do; `Decodes` off stands for
// replies that are handled but carry no current data.
class Decoding_Chained : public Polling_Chained
{
public:
    using Polling_Chained::Polling_Chained;
    void Dispatch_Chain_Reply() override
    {
        if (Decodes && Link.Rx_Buffer[1] == '#')
            Loop.Current_Data_Decoded();
        Polling_Chained::Dispatch_Chain_Reply();
    }
    bool Decodes = true;
};

// Answers every frame the loop writes for `ms`, 20 ms after it went out; `sound` says which replies (counted from
// 0) carry a right sum.
void Answer_Frames(Loop_Bench& bench, int ms, const std::function<bool(int)>& sound = {})
{
    int count = 0;
    size_t answered = bench.Port.Written.size();
    for (int t = 0; t < ms; t += 10) {
        bench.Clock.Advance(10);
        if (bench.Port.Written.size() == answered)
            continue;
        answered = bench.Port.Written.size();
        bench.Clock.Advance(10);
        t += 10;
        const QByteArray& sent = bench.Last_Written();
        QByteArray reply = Frame({ uint8_t(sent[0]), uint8_t(sent[1]), 1, 2 });
        if (sound && !sound(count++))
            reply[reply.size() - 1] = char(reply[reply.size() - 1] + 1);
        bench.Reply(reply);
    }
}

// A chained controller connected on a bench, its current data decoded; the clearings of the live values recorded.
struct Decoding_Bench {
    Decoding_Bench()
    {
        Bench.Loop->Set_Chained_Protocol(&Chained);
        Bench.Loop->Set_Live_Data_Hook([this](Live_Data_State state) { Cleared.push_back(state); });
        Connect_Chained(Bench);
    }
    Loop_Bench Bench;
    Decoding_Chained Chained { *Bench.Loop, Bench.Link };
    std::vector<Live_Data_State> Cleared;
};

} // namespace

// The live values are current for the watchdog time after each decoded current-data reply. Replies of other kinds
// keep the link but not the values: after that time the values are cleared and the state says "no data" while the
// controller stays connected; the next current data makes them live again.
TEST(Request_Loop, LiveValuesGoOutOfDateWithoutCurrentDataWhileOtherRepliesCome)
{
    Decoding_Bench f;
    Loop_Bench& bench = f.Bench;
    Decoding_Chained& chained = f.Chained;
    std::vector<Live_Data_State>& cleared = f.Cleared;
    // The identification cleared what an earlier controller left.
    ASSERT_FALSE(bench.View.Live_Data_States.empty());
    EXPECT_EQ(bench.View.Live_Data_States.back(), Live_Data_State::Cleared);
    ASSERT_FALSE(cleared.empty());
    EXPECT_EQ(cleared.back(), Live_Data_State::Cleared);
    Answer_Frames(bench, 1000);
    EXPECT_EQ(bench.Loop->Live_Data(), Live_Data_State::Live);
    EXPECT_EQ(bench.View.Live_Data_States.back(), Live_Data_State::Live);

    chained.Decodes = false;
    cleared.clear();
    const size_t shown = bench.View.Live_Data_States.size();
    Answer_Frames(bench, 4800);
    EXPECT_EQ(bench.View.Live_Data_States.size(), shown) << "within the loss time nothing changes";
    EXPECT_TRUE(cleared.empty());
    Answer_Frames(bench, 300);
    EXPECT_TRUE(bench.Link.Link_Connected) << "the replies keep the link";
    EXPECT_EQ(bench.Loop->Live_Data(), Live_Data_State::No_Data);
    EXPECT_EQ(bench.View.Live_Data_States.back(), Live_Data_State::No_Data);
    EXPECT_EQ(cleared, std::vector<Live_Data_State> { Live_Data_State::No_Data });
    // Said once, not at every reply after.
    Answer_Frames(bench, 2000);
    EXPECT_EQ(cleared.size(), 1u);

    chained.Decodes = true;
    Answer_Frames(bench, 300);
    EXPECT_EQ(bench.Loop->Live_Data(), Live_Data_State::Live);
    EXPECT_EQ(bench.View.Live_Data_States.back(), Live_Data_State::Live);
}

// The link going down clears the values at once and waits for no current data.
TEST(Request_Loop, LiveValuesAreClearedWhenThePortCloses)
{
    Decoding_Bench f;
    Loop_Bench& bench = f.Bench;
    std::vector<Live_Data_State>& cleared = f.Cleared;
    Answer_Frames(bench, 500);
    ASSERT_EQ(bench.Loop->Live_Data(), Live_Data_State::Live);
    cleared.clear();
    bench.Loop->Close_Port();
    EXPECT_FALSE(bench.Link.Link_Connected);
    EXPECT_EQ(bench.Loop->Live_Data(), Live_Data_State::Cleared);
    EXPECT_EQ(bench.View.Live_Data_States.back(), Live_Data_State::Cleared);
    ASSERT_FALSE(cleared.empty());
    EXPECT_EQ(cleared.back(), Live_Data_State::Cleared);
    EXPECT_FALSE(bench.Loop->Live_Data_Timer().Enabled());
}

// Wrong sums show in the quality: the reply that comes right after one does not bring back a green 100 %, but the
// share of sound replies among the last ten, in the colours of its band.
TEST(Request_Loop, WrongSumsShowTheirShareInTheQuality)
{
    Decoding_Bench f;
    Loop_Bench& bench = f.Bench;
    Answer_Frames(bench, 1000);
    // One reply with a wrong sum; the frame goes again after its time-out.
    Answer_Frames(bench, 300, [](int) { return false; });
    bench.View.Quality.clear();
    Answer_Frames(bench, 700);
    ASSERT_FALSE(bench.View.Quality.empty());
    const int highest = *std::max_element(bench.View.Quality.begin(), bench.View.Quality.end());
    EXPECT_EQ(highest, 90) << "nine sound replies of the last ten";
    EXPECT_NE(Quality_Colour_Item(highest), Colour_Connected);
    EXPECT_TRUE(bench.Link.Link_Connected);
}

// Nothing but wrong sums: the quality falls to 0 and stays in the colours of that band; it is not given back the
// connection's (green) colours while the controller counts as connected.
TEST(Request_Loop, QualityAtZeroKeepsItsBandWhileConnected)
{
    Decoding_Bench f;
    Loop_Bench& bench = f.Bench;
    Answer_Frames(bench, 500);
    const int stopped = bench.View.Quality_Stopped;
    Answer_Frames(bench, 1500, [](int) { return false; });
    ASSERT_TRUE(bench.Link.Link_Connected);
    EXPECT_EQ(bench.Loop->Link_Quality(), 0);
    EXPECT_EQ(bench.View.Quality.back(), 0);
    EXPECT_EQ(bench.View.Quality_Item, 48);
    EXPECT_EQ(bench.View.Quality_Stopped, stopped);
}
