// The link under late, repeated, lost and spoiled replies: a reply is taken only for the request on the line, each
// step of a reading gets exactly its own reply, and every write ends, written or given up. The whole link of each
// program runs against the emulator's controller logic on a fake line and clock (faulty_line_bench.h).
#include "faulty_line_bench.h"
#include "test_support.h"
#include <QStringList>
#include <algorithm>
#include <cstdio>
#include <gtest/gtest.h>
#include <random>
#include <string>

using faulty_line::Fault;
using faulty_line::Fault_Kind;
using faulty_line::Program_Link;
using faulty_line::Taken_Reply;

namespace
{

struct Reading_Case {
    int Version;
    emulator::Protocol_Class Protocol;
    Program_Variant Variant;
};

std::string Case_Name(const Reading_Case& c)
{
    const char* program = c.Variant == Program_Variant::Sorvik ? "Sorvik"
        : c.Variant == Program_Variant::Zendar                 ? "Zendar"
                                                               : "ViretoGAS";
    return std::string(program) + "_" + (c.Protocol == emulator::Protocol_Class::Chained ? "35" : "17") + "_"
        + std::to_string(c.Version);
}

uint8_t Own_Class(const Reading_Case& c)
{
    return c.Protocol == emulator::Protocol_Class::Chained ? Class_Chained : Class_Scripted;
}

uint8_t Identification_Command(const Reading_Case& c)
{
    return c.Protocol == emulator::Protocol_Class::Chained ? '!' : '0';
}

// The replies taken from the last identification on, up to and including the first three polls in a row after
// the reading; empty while that has not come.
std::vector<Taken_Reply> Reading(const std::vector<Taken_Reply>& taken, uint8_t identification)
{
    size_t start = taken.size();
    for (size_t i = taken.size(); i-- > 0;)
        if (taken[i].Command == identification) {
            start = i;
            break;
        }
    int polls = 0;
    bool read = false;
    std::vector<Taken_Reply> kept;
    for (size_t i = start; i < taken.size(); ++i) {
        // A grid read whose chunk was lost starts again from its size: the read that was cut short is not part of
        // the reading.
        if (taken[i].Command == '/') {
            auto last = std::find_if(kept.rbegin(), kept.rend(), [](const Taken_Reply& r) { return r.Command == '/'; });
            if (last != kept.rend()
                && std::all_of(kept.rbegin(), last, [](const Taken_Reply& r) { return r.Command == '7'; }))
                kept.erase(std::prev(last.base()), kept.end());
        }
        kept.push_back(taken[i]);
        if (faulty_line::Monitoring_Map_Read(taken, i))
            continue;
        if (taken[i].Command != '#') {
            read = true;
            polls = 0;
            continue;
        }
        // Sorvik's reduced chain reads nothing after the identification: polling is its whole reading.
        if (++polls == 3 && (read || i >= start + 3))
            return kept;
    }
    return {};
}

bool Writing_Command(uint8_t command)
{
    static const QByteArray reading("!0#$%+,/79;('");
    return !reading.contains(char(command));
}

std::string Hex(const QByteArray& bytes)
{
    return bytes.toHex(' ').toUpper().toStdString();
}

// The fault-free reading of one case: what the program took, and the frames whose replies the table spoils.
struct Baseline {
    std::vector<Taken_Reply> Reading;
    int First_Frame = 0;
    int Last_Frame = 0;
    std::vector<QByteArray> Frames;
};

Baseline Read_Without_Faults(const Reading_Case& c)
{
    Program_Link program(c.Version, c.Protocol, c.Variant);
    program.Start();
    const uint8_t ident = Identification_Command(c);
    EXPECT_TRUE(program.Run_Until([&] { return !Reading(program.Recorder->Taken, ident).empty(); }, 30000));
    Baseline b;
    b.Reading = Reading(program.Recorder->Taken, ident);
    b.Frames = program.Controller.Received();
    // Every reply taken is the controller's own, byte for byte: what the program read is the controller's memory.
    std::vector<QByteArray> answered;
    for (const QByteArray& answer : program.Controller.Answers())
        if (!answer.isEmpty())
            answered.push_back(answer);
    EXPECT_GE(answered.size(), program.Recorder->Taken.size());
    for (size_t i = 0; i < program.Recorder->Taken.size() && i < answered.size(); ++i)
        EXPECT_EQ(Hex(program.Recorder->Taken[i].Bytes), Hex(answered[i])) << "reply " << i;
    // The frames of the reading: from the first probe the controller answers to its last request before polling.
    const std::vector<QByteArray>& answers = program.Controller.Answers();
    b.First_Frame = 0;
    while (b.First_Frame < int(b.Frames.size())
        && (uint8_t(b.Frames[size_t(b.First_Frame)][0]) != Own_Class(c) || answers[size_t(b.First_Frame)].isEmpty()))
        ++b.First_Frame;
    b.Last_Frame = b.First_Frame;
    for (int i = b.First_Frame; i < int(b.Frames.size()); ++i)
        if (b.Frames[size_t(i)][1] != '#')
            b.Last_Frame = i;
    return b;
}

// Runs the reading with one fault and checks it against the fault-free one.
void Expect_Same_Reading(const Reading_Case& c, const Baseline& b, int frame, Fault fault)
{
    Program_Link program(c.Version, c.Protocol, c.Variant);
    program.Controller.Spoil(frame, fault);
    const emulator::Controller_State before = program.Controller.Logic().State();
    program.Start();
    const uint8_t ident = Identification_Command(c);
    const bool read = program.Run_Until(
        [&] {
            return !Reading(program.Recorder->Taken, ident).empty()
                && int(program.Controller.Received().size()) > frame;
        },
        60000);
    const std::string where = Case_Name(c) + ", frame " + std::to_string(frame) + " (command 0x"
        + QByteArray(1, b.Frames[size_t(frame)][1]).toHex().toStdString() + "), " + faulty_line::Fault_Text(fault.Kind)
        + (fault.Kind == Fault_Kind::Late ? " by " + std::to_string(fault.Late_Ms) + " ms" : std::string());
    ASSERT_TRUE(read) << where << ": the reading did not end in polling; taken: "
                      << program.Taken_Commands().toHex(' ').toStdString();
    const std::vector<Taken_Reply> reading = Reading(program.Recorder->Taken, ident);
    ASSERT_EQ(reading.size(), b.Reading.size())
        << where << "; taken: " << program.Taken_Commands().toHex(' ').toStdString();
    for (size_t i = 0; i < reading.size(); ++i) {
        EXPECT_EQ(reading[i].Command, b.Reading[i].Command) << where << ", step " << i;
        EXPECT_EQ(Hex(reading[i].Bytes), Hex(b.Reading[i].Bytes)) << where << ", step " << i;
    }
    for (const QByteArray& f : program.Controller.Received())
        EXPECT_FALSE(Writing_Command(uint8_t(f[1]))) << where << ": a writing request " << Hex(f);
    EXPECT_EQ(program.Controller.Logic().State().Params, before.Params) << where;
}

class Link_Fault_Table : public testing::TestWithParam<Reading_Case>
{
};

} // namespace

// For every request of the connection reading: its reply late by 0.9 x the reply time-out up to the time-out +
// 300 ms in steps of 10 ms, lost once, sent twice, with a bad sum once, after garbage. The reading must take the
// same replies, in the same order, as without the fault.
TEST_P(Link_Fault_Table, EveryRequestOfTheReadingTakesExactlyItsOwnReply)
{
    const Reading_Case c = GetParam();
    const Baseline b = Read_Without_Faults(c);
    ASSERT_FALSE(b.Reading.empty());
    const int time_out = Link_Timing::For(c.Variant).Reply_Time_Out_Ms;
    std::vector<Fault> faults;
    for (int late = time_out * 9 / 10; late <= time_out + 300; late += 10)
        faults.push_back({ Fault_Kind::Late, late });
    for (Fault_Kind kind : { Fault_Kind::No_Reply, Fault_Kind::Duplicate, Fault_Kind::Bad_Sum, Fault_Kind::Garbage })
        faults.push_back({ kind, 0 });
    int cases = 0;
    for (int frame = b.First_Frame; frame <= b.Last_Frame; ++frame)
        for (const Fault& fault : faults) {
            Expect_Same_Reading(c, b, frame, fault);
            ++cases;
            if (HasFatalFailure())
                return;
        }
    std::printf("%s: %d requests x %zu faults = %d readings\n", Case_Name(c).c_str(), b.Last_Frame - b.First_Frame + 1,
        faults.size(), cases);
}

INSTANTIATE_TEST_SUITE_P(Programs, Link_Fault_Table,
    testing::Values(Reading_Case { 450, emulator::Protocol_Class::Scripted, Program_Variant::ViretoGAS },
        Reading_Case { 350, emulator::Protocol_Class::Scripted, Program_Variant::ViretoGAS },
        Reading_Case { 280, emulator::Protocol_Class::Chained, Program_Variant::ViretoGAS },
        Reading_Case { 450, emulator::Protocol_Class::Scripted, Program_Variant::Sorvik },
        Reading_Case { 350, emulator::Protocol_Class::Scripted, Program_Variant::Sorvik },
        Reading_Case { 280, emulator::Protocol_Class::Chained, Program_Variant::Sorvik },
        Reading_Case { 450, emulator::Protocol_Class::Scripted, Program_Variant::Zendar },
        Reading_Case { 350, emulator::Protocol_Class::Scripted, Program_Variant::Zendar },
        Reading_Case { 280, emulator::Protocol_Class::Chained, Program_Variant::Zendar }),
    [](const testing::TestParamInfo<Reading_Case>& info) { return Case_Name(info.param); });

// The gas MAP table's reply 620 to 660 ms late: the program sent 0x27 again, the late reply and the reply to the
// repeat came back to back while the petrol table's request waited for its reply delay. The second reply must not
// be taken as the petrol table: 0x28 goes out and its own reply fills the petrol table.
TEST(Link_Fault_Reading, ALateGasTableNeverStandsInForThePetrolTable)
{
    for (int late : { 620, 630, 640, 650, 660 }) {
        SCOPED_TRACE(late);
        Program_Link program(450, emulator::Protocol_Class::Scripted, Program_Variant::ViretoGAS);
        bool spoiled = false;
        program.Controller.Spoil_When(
            [&](int, const QByteArray& frame) {
                if (spoiled || uint8_t(frame[1]) != 0x27)
                    return false;
                spoiled = true;
                return true;
            },
            { Fault_Kind::Late, late });
        program.Start();
        ASSERT_TRUE(program.Run_Until([&] { return !Reading(program.Recorder->Taken, '0').empty(); }, 30000));
        ASSERT_TRUE(spoiled);
        const emulator::Controller_State& s = program.Controller.Logic().State();
        ASSERT_NE(s.Map_Gas, s.Map_Petrol) << "the tables must differ for the test to see a swap";
        EXPECT_TRUE(program.Taken_Commands().contains('\x28')) << "the petrol table was never read";
        int petrol_requests = 0;
        for (const QByteArray& frame : program.Controller.Received())
            petrol_requests += uint8_t(frame[1]) == 0x28;
        EXPECT_GE(petrol_requests, 1);
        // The petrol table shown is the controller's petrol table: the reply taken for 0x28 is the one the
        // controller gave to 0x28.
        for (const Taken_Reply& r : program.Recorder->Taken) {
            if (r.Command == 0x28) {
                EXPECT_EQ(uint8_t(r.Bytes[1]), 0x28);
            }
        }
        const std::vector<int> petrol = program.Host.MAP_Petrol;
        Program_Link clean(450, emulator::Protocol_Class::Scripted, Program_Variant::ViretoGAS);
        clean.Start();
        ASSERT_TRUE(clean.Run_Until([&] { return !Reading(clean.Recorder->Taken, '0').empty(); }, 30000));
        EXPECT_EQ(petrol, clean.Host.MAP_Petrol);
        EXPECT_EQ(program.Host.MAP_Gas, clean.Host.MAP_Gas);
        EXPECT_NE(clean.Host.MAP_Petrol, clean.Host.MAP_Gas);
    }
}

// A reply that comes while no request is on the line (the next request waits for its reply delay) is dropped and
// counted, and the request that waits still goes out after its delay.
TEST(Link_Fault_Reading, AReplyWithoutRequestIsDroppedAndCounted)
{
    Program_Link program(450, emulator::Protocol_Class::Scripted, Program_Variant::ViretoGAS);
    program.Start();
    ASSERT_TRUE(program.Run_Until([&] { return program.Polling(); }, 30000));
    ASSERT_FALSE(program.Loop->Request_On_Line());
    ASSERT_TRUE(program.F.Link.Request_Ready) << "the next poll waits for its reply delay";
    const size_t taken = program.Recorder->Taken.size();
    const size_t frames = program.Port.Written.size();
    const int stray = program.Loop->Stray_Reply_Count();
    // The last poll's reply once more: its echo matches the frame last sent.
    program.Port.Input.append(program.Controller.Answers().back());
    program.Loop->ComPortRxChar();
    EXPECT_EQ(program.Recorder->Taken.size(), taken) << "a reply without request was taken";
    EXPECT_EQ(program.Loop->Stray_Reply_Count(), stray + 1);
    ASSERT_FALSE(program.View.Events.empty());
    EXPECT_EQ(program.View.Events.back(), Exchange_Event::Stray_Reply);
    ASSERT_TRUE(program.Run_Until([&] { return program.Port.Written.size() > frames; }, 1000))
        << "the waiting request never went out";
    EXPECT_EQ(program.Port.Written.back().Bytes[1], '#');
}

// The link left idle with its port open (no request on the line; send timer, watchdog and check timer stopped, as a
// window that pauses the link from outside leaves it) resumes polling at the next event it handles, whichever that
// is, in each program: the breach is counted, logged once with the link's state, and polling comes back within the
// watchdog time.
TEST(Link_Liveness, AnIdleLinkWithItsPortOpenResumesPolling)
{
    struct Case {
        const char* Name;
        bool Stray_Reply; // the next event: a reply without request (else the link's own quality or data timers)
    };
    for (Program_Variant variant : { Program_Variant::Sorvik, Program_Variant::ViretoGAS, Program_Variant::Zendar }) {
        for (const Case c :
            { Case { "next event a timer of the link", false }, Case { "next event a stray reply", true } }) {
            SCOPED_TRACE(std::string(c.Name) + ", program " + std::to_string(int(variant)));
            Program_Link program(170, emulator::Protocol_Class::Scripted, variant, 60, QStringLiteral("DunmarKR"));
            program.Expect_Never_Idle = false;
            program.Start();
            ASSERT_TRUE(program.Run_Until([&] { return program.Polling(); }, 30000));
            ASSERT_FALSE(program.Loop->Request_On_Line());
            Request_Loop& loop = *program.Loop;
            loop.Sending_Timer().Stop();
            loop.Connect_Timer().Stop();
            loop.Check_Timer().Stop();
            const size_t taken = program.Recorder->Taken.size();
            const int64_t stalled_at = program.Clock.Now;
            if (c.Stray_Reply) {
                program.Port.Input.append(program.Controller.Answers().back());
                loop.ComPortRxChar();
            }
            const bool resumed = program.Run_Until(
                [&] { return program.Recorder->Taken.size() >= taken + 3 && program.Polling(3); }, 6000);
            EXPECT_TRUE(resumed) << "still idle " << program.Clock.Now - stalled_at << " ms later; send timer "
                                 << loop.Sending_Timer().Enabled() << ", watchdog " << loop.Connect_Timer().Enabled();
            EXPECT_EQ(loop.Liveness_Breaches(), 1);
            EXPECT_TRUE(loop.First_Liveness_Breach().contains(QStringLiteral("send timer off")))
                << loop.First_Liveness_Breach().toStdString();
            EXPECT_EQ(
                std::count(program.View.Events.begin(), program.View.Events.end(), Exchange_Event::Idle_Link_Resumed),
                1);
            EXPECT_TRUE(program.F.Link.Link_Connected) << "resumed by polling on, not by a new connection";
        }
    }
}

// A port that closed under the link without its close event (the link still takes it as open, the status still
// shows it open) moves nothing on either: the next event finds it, counts the breach and the port is opened again.
TEST(Link_Liveness, APortClosedWhileTheLinkTakesItAsOpenIsABreachAndIsOpenedAgain)
{
    for (Program_Variant variant : { Program_Variant::Sorvik, Program_Variant::ViretoGAS, Program_Variant::Zendar }) {
        SCOPED_TRACE(int(variant));
        Program_Link program(170, emulator::Protocol_Class::Scripted, variant, 60, QStringLiteral("DunmarKR"));
        program.Expect_Never_Idle = false;
        program.Start();
        ASSERT_TRUE(program.Run_Until([&] { return program.Polling(); }, 30000));
        const int opened = int(program.Port.Opened_Names.size());
        program.Port.Is_Connected = false;
        ASSERT_TRUE(program.F.Link.Port_Open);
        program.Run_Until([&] { return program.Loop->Liveness_Breaches() > 0; }, 2000);
        EXPECT_EQ(program.Loop->Liveness_Breaches(), 1);
        EXPECT_TRUE(program.Loop->First_Liveness_Breach().contains(QStringLiteral("but the port is closed")))
            << program.Loop->First_Liveness_Breach().toStdString();
        if (!Link_Timing::For(variant).Send_Needs_Port_Open) {
            // Zendar's own port watch opens it again: its link only stops taking it as open.
            EXPECT_FALSE(program.F.Link.Port_Open);
            continue;
        }
        const size_t taken = program.Recorder->Taken.size();
        EXPECT_TRUE(program.Run_Until(
            [&] {
                return int(program.Port.Opened_Names.size()) > opened && program.Recorder->Taken.size() > taken + 3;
            },
            30000))
            << "the port was not opened again";
    }
}

// The owner stopping the link's timers (the program's exit, before it closes the port) is no breach: nothing goes
// out after it, whatever still arrives.
TEST(Link_Liveness, TheOwnersStopIsNoBreach)
{
    Program_Link program(
        170, emulator::Protocol_Class::Scripted, Program_Variant::Sorvik, 60, QStringLiteral("DunmarKR"));
    program.Start();
    ASSERT_TRUE(program.Run_Until([&] { return program.Polling(); }, 30000));
    program.Loop->Stop_Link_Timers();
    const size_t frames = program.Port.Written.size();
    program.Port.Input.append(program.Controller.Answers().back());
    program.Loop->ComPortRxChar();
    program.Clock.Advance(10000);
    EXPECT_EQ(program.Port.Written.size(), frames);
    EXPECT_EQ(program.Loop->Liveness_Breaches(), 0);
}

// A grid chunk's reply sent twice whose copy is still unread when the next chunk request goes out (the program was
// busy: its receive event waits behind the send timer) is not taken for the next chunk: the reading takes the same
// replies as without the fault, in each program.
TEST(Link_Fault_Reading, AStrayReplyStillUnreadWhenTheNextRequestGoesOutIsNotTakenForIt)
{
    for (Program_Variant variant : { Program_Variant::ViretoGAS, Program_Variant::Sorvik, Program_Variant::Zendar }) {
        SCOPED_TRACE(int(variant));
        const Reading_Case c { 450, emulator::Protocol_Class::Scripted, variant };
        const Baseline b = Read_Without_Faults(c);
        Program_Link program(c.Version, c.Protocol, c.Variant);
        program.Start();
        // The first grid chunk taken, the next chunk request waiting for its reply delay.
        ASSERT_TRUE(program.Run_Until(
            [&] { return program.Taken_Commands().endsWith('7') && !program.Loop->Request_On_Line(); }, 30000));
        const QByteArray copy = program.Controller.Answers().back();
        const size_t frames = program.Port.Written.size();
        program.Port.Input.append(copy);
        // The send timer fires before the receive event is handled.
        for (int ms = 0; ms < 1000 && program.Port.Written.size() == frames; ++ms)
            program.Clock.Advance(1);
        ASSERT_GT(program.Port.Written.size(), frames);
        ASSERT_EQ(program.Port.Written.back().Bytes[1], '7');
        program.Loop->ComPortRxChar();
        ASSERT_TRUE(program.Run_Until([&] { return !Reading(program.Recorder->Taken, '0').empty(); }, 60000));
        const std::vector<Taken_Reply> reading = Reading(program.Recorder->Taken, '0');
        ASSERT_EQ(reading.size(), b.Reading.size()) << program.Taken_Commands().toHex(' ').toStdString();
        for (size_t i = 0; i < reading.size(); ++i)
            EXPECT_EQ(Hex(reading[i].Bytes), Hex(b.Reading[i].Bytes)) << "step " << i;
    }
}

// A block write the controller never answers while it answers the block's announcement: given up after the
// watchdog time from the block's first send, with the message of the block's frame naming what was not written;
// the controller's values are read back and polling resumes.
TEST(Link_Fault_Writing, AnUnansweredBlockWriteIsGivenUpAndReadBack)
{
    struct Case {
        Program_Variant Variant;
        uint8_t Pending;
        const char* Named; // in what the message names
    };
    const Case cases[] = {
        { Program_Variant::ViretoGAS, 2, "Lost_Write_Configuration" },
        { Program_Variant::ViretoGAS, 70, "Inject_Num" },
        { Program_Variant::Zendar, 70, "Inject_Num" },
        { Program_Variant::Zendar, 2, "Lost_Write_Configuration" },
        { Program_Variant::Sorvik, 2, "Lost_Write_Configuration" },
        { Program_Variant::ViretoGAS, 4, "Lost_Write_Calibration" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(int(c.Variant)) + " pending " + std::to_string(c.Pending));
        Program_Link program(450, emulator::Protocol_Class::Scripted, c.Variant);
        program.Start();
        ASSERT_TRUE(program.Run_Until([&] { return program.Polling(); }, 30000));
        const emulator::Controller_State before = program.Controller.Logic().State();
        program.Controller.Spoil_When(
            [](int, const QByteArray& frame) { return frame[1] >= '2' && frame[1] <= '4'; }, { Fault_Kind::No_Reply });
        const int cylinders = program.F.Config.Inject_Num;
        program.F.Config.Inject_Num = cylinders + 1;
        const int64_t start = program.Clock.Now;
        const size_t frames = program.Controller.Received().size();
        program.Loop->Set_Pending_Request(c.Pending, Request_Cause::Transmit);
        ASSERT_TRUE(program.Run_Until([&] { return !program.View.Given_Up.isEmpty(); }, 20000))
            << "the write is retried for ever";
        const int64_t given_up = program.Clock.Now - start;
        int blocks = 0;
        for (size_t i = frames; i < program.Controller.Received().size(); ++i)
            if (program.Controller.Received()[i][1] >= '2' && program.Controller.Received()[i][1] <= '4')
                ++blocks;
        EXPECT_GE(blocks, 2) << "the block is sent again before it is given up";
        EXPECT_LE(blocks, 9);
        EXPECT_LE(given_up, 5000 + 2000);
        EXPECT_TRUE(program.View.Messages.contains(QStringLiteral("Error_Data_Transmitt")));
        EXPECT_TRUE(program.View.Given_Up.back().contains(QLatin1String(c.Named)))
            << program.View.Given_Up.back().toStdString();
        // Read back, then polling: the shown value is the controller's again.
        ASSERT_TRUE(program.Run_Until([&] { return program.Polling(5); }, 20000))
            << program.Taken_Commands().toHex(' ').toStdString();
        EXPECT_EQ(program.F.Config.Inject_Num, cylinders) << "the shown value is not the controller's";
        EXPECT_EQ(program.Controller.Logic().State().Params, before.Params) << "the controller changed";
        EXPECT_FALSE(program.Session->Transfer().Transmitting);
        EXPECT_FALSE(program.Session->Script().Writing());
    }
}

// A class-0x35 parameter the controller never answers: the watchdog ends it with the parameter's message naming
// the value, the connection reads the controller again (the shown value is the controller's) and polls.
TEST(Link_Fault_Writing, AnUnansweredChainedParameterEndsWithItsMessage)
{
    Program_Link program(280, emulator::Protocol_Class::Chained, Program_Variant::ViretoGAS);
    program.Start();
    ASSERT_TRUE(program.Run_Until([&] { return program.Polling(); }, 30000));
    program.Controller.Spoil_When(
        [](int, const QByteArray& frame) { return frame[1] == 'E'; }, { Fault_Kind::No_Reply });
    program.Loop->Set_Pending_Request(69, Request_Cause::Value_Step);
    ASSERT_TRUE(program.Run_Until([&] { return !program.View.Messages.isEmpty(); }, 20000));
    EXPECT_EQ(program.View.Messages.back(), QStringLiteral("Error_CFG_Transmitt"));
    ASSERT_FALSE(program.View.Given_Up.isEmpty()) << "the value is not named";
    EXPECT_TRUE(program.View.Given_Up.back().contains(QLatin1String("GP_Time")))
        << program.View.Given_Up.back().toStdString();
    ASSERT_TRUE(program.Run_Until([&] { return program.Polling(5); }, 30000));
}

// A bulk list without a single value: nothing is announced and no frame without content goes out; the program
// goes on polling.
TEST(Link_Fault_Writing, NoFrameWithoutContentGoesOut)
{
    for (Program_Variant variant : { Program_Variant::Sorvik }) {
        Program_Link program(450, emulator::Protocol_Class::Scripted, variant);
        program.Start();
        ASSERT_TRUE(program.Run_Until([&] { return program.Polling(); }, 30000));
        const size_t frames = program.Port.Written.size();
        // Sorvik's configuration window marked nothing (its list was taken by an earlier save).
        program.Loop->Set_Pending_Request(240, Request_Cause::Value_Step);
        ASSERT_TRUE(program.Run_Until([&] { return program.Port.Written.size() > frames + 5; }, 20000));
        for (size_t i = frames; i < program.Port.Written.size(); ++i) {
            const QByteArray& f = program.Port.Written[i].Bytes;
            EXPECT_GE(f.size(), 5) << Hex(f);
            EXPECT_NE(f[1], '1') << "announced: " << Hex(f);
        }
        EXPECT_TRUE(program.Run_Until([&] { return program.Polling(5); }, 20000));
        EXPECT_FALSE(program.Session->Script().Writing());
    }
}

namespace
{

// A random fault for each frame from `first` on: most frames sound, the others late (up to the time-out + 400 ms),
// lost, sent twice, with a bad sum or after garbage.
void Spoil_At_Random(Program_Link& program, uint32_t seed, int first, double share)
{
    auto random = std::make_shared<std::mt19937>(seed);
    program.Controller.Spoil_When(
        [random, first, share](int index, const QByteArray&) {
            if (index < first)
                return false;
            return std::uniform_real_distribution<double>(0, 1)(*random) < share;
        },
        { Fault_Kind::None });
    // The kind of each spoiled frame is drawn as it comes.
    program.Controller.Set_Fault_Chooser([random] {
        const int kind = std::uniform_int_distribution<int>(0, 4)(*random);
        switch (kind) {
        case 0:
            return Fault { Fault_Kind::Late, std::uniform_int_distribution<int>(100, 900)(*random) };
        case 1:
            return Fault { Fault_Kind::No_Reply, 0 };
        case 2:
            return Fault { Fault_Kind::Duplicate, 0 };
        case 3:
            return Fault { Fault_Kind::Bad_Sum, 0 };
        default:
            return Fault { Fault_Kind::Garbage, 0 };
        }
    });
}

std::vector<uint32_t> Seeds()
{
    std::vector<uint32_t> seeds { 1, 2, 3, 5, 8, 13, 21, 34, 55, 89, 144, 233, 377, 610, 987, 1597, 2584, 4181, 6765,
        10946 };
    // A stress run asks for more new seeds (LINK_FAULT_STRESS=<count>).
    const int fresh = std::max(1, qEnvironmentVariableIntValue("LINK_FAULT_STRESS"));
    seeds.push_back(test_support::Run_Seed("LINK_FAULT_SEED", "link fault schedules"));
    std::random_device device;
    for (int n = 1; n < fresh; ++n)
        seeds.push_back(device());
    return seeds;
}

} // namespace

// Random fault schedules over a whole reading and a write, for each program and class: the reading takes the
// controller's replies in order (as without faults), polling is reached within a bound, and the write is either
// in the controller (and shown) or reported as not written, with the controller's value shown.
TEST(Link_Fault_Property, RandomFaultsNeverTakeAWrongReplyAndEveryWriteEnds)
{
    const Reading_Case cases[] = {
        { 450, emulator::Protocol_Class::Scripted, Program_Variant::ViretoGAS },
        { 350, emulator::Protocol_Class::Scripted, Program_Variant::Zendar },
        { 450, emulator::Protocol_Class::Scripted, Program_Variant::Sorvik },
        { 280, emulator::Protocol_Class::Chained, Program_Variant::ViretoGAS },
    };
    const std::vector<uint32_t> seeds = Seeds();
    std::printf("seeds:");
    for (uint32_t seed : seeds)
        std::printf(" %u", seed);
    std::printf(" (the last one new in this run)\n");
    for (const Reading_Case& c : cases) {
        const Baseline b = Read_Without_Faults(c);
        for (uint32_t seed : seeds) {
            const std::string where = Case_Name(c) + ", seed " + std::to_string(seed);
            SCOPED_TRACE(where);
            Program_Link program(c.Version, c.Protocol, c.Variant);
            Spoil_At_Random(program, seed, 0, 0.2);
            program.Start();
            const uint8_t ident = Identification_Command(c);
            ASSERT_TRUE(program.Run_Until([&] { return !Reading(program.Recorder->Taken, ident).empty(); }, 120000))
                << "no polling within 2 minutes; taken " << program.Taken_Commands().toHex(' ').toStdString();
            std::vector<Taken_Reply> reading = Reading(program.Recorder->Taken, ident);
            std::vector<Taken_Reply> expected = b.Reading;
            if (program.Host.Messages.contains(QStringLiteral("Error_Grid_Receiv"))) {
                // A grid whose chunks kept getting lost is given up, and said so: the rest of the reading holds.
                const auto grid = [](const Taken_Reply& r) { return r.Command == '/' || r.Command == '7'; };
                std::erase_if(reading, grid);
                std::erase_if(expected, grid);
            }
            ASSERT_EQ(reading.size(), expected.size())
                << "taken " << program.Taken_Commands().toHex(' ').toStdString() << "; messages "
                << program.View.Messages.join(u',').toStdString() << program.Host.Messages.join(u',').toStdString();
            for (size_t i = 0; i < reading.size(); ++i)
                ASSERT_EQ(Hex(reading[i].Bytes), Hex(expected[i].Bytes)) << "step " << i;

            // A write of one value (the cylinder count) under the same faults.
            const int cylinders = program.F.Config.Inject_Num;
            const int wanted = cylinders == 4 ? 6 : 4;
            program.F.Config.Inject_Num = wanted;
            const qsizetype given_up = program.View.Given_Up.size();
            program.Loop->Set_Pending_Request(70, Request_Cause::Value_Step);
            const auto settled = [&] {
                return program.Polling(5) && !program.Session->Script().Writing()
                    && !program.Session->Transfer().Transmitting;
            };
            ASSERT_TRUE(program.Run_Until(settled, 120000))
                << "the write did not end; taken " << program.Taken_Commands().toHex(' ').toStdString();
            // Let a read-back after a give-up come through.
            program.Run_Until([] { return false; }, 15000);
            const int held = program.Controller.Logic().State().Params['F'][1];
            // Reported is the give-up of this very write, by the value's name: any other message says nothing of it.
            const QStringList reports = program.View.Given_Up.mid(given_up);
            const bool reported = std::any_of(reports.begin(), reports.end(),
                [](const QString& what) { return what.contains(QLatin1String("Inject_Num")); });
            EXPECT_TRUE(held == wanted || reported)
                << "not written and not reported; given up: " << reports.join(u'|').toStdString() << "; messages "
                << program.View.Messages.join(u',').toStdString();
            if (held != wanted) {
                EXPECT_EQ(held, cylinders) << "the controller holds a value nobody wrote";
            }
            if (reported || held != wanted) {
                // Read back: the shown value is the controller's.
                EXPECT_EQ(program.F.Config.Inject_Num, held);
            }
            // The link never stood idle with its port open: a stall is a fault here, whatever healed it.
            EXPECT_EQ(program.Loop->Liveness_Breaches(), 0) << program.Loop->First_Liveness_Breach().toStdString();
        }
    }
}

// While the port is open the link always has a request on its way or a timer running: starts and reconnects of a
// reduced-model controller under random reply timing never leave it idle.
TEST(Link_Fault_Property, AnOpenPortAlwaysHasARequestOrATimer)
{
    for (uint32_t seed : Seeds()) {
        for (Program_Variant variant :
            { Program_Variant::Sorvik, Program_Variant::ViretoGAS, Program_Variant::Zendar }) {
            SCOPED_TRACE(std::to_string(seed) + " " + std::to_string(int(variant)));
            Program_Link program(170, emulator::Protocol_Class::Scripted, variant, 60, QStringLiteral("DunmarKR"));
            auto random = std::make_shared<std::mt19937>(seed);
            program.Controller.Spoil_When(
                [random](
                    int, const QByteArray&) { return std::uniform_real_distribution<double>(0, 1)(*random) < 0.3; },
                {});
            program.Controller.Set_Fault_Chooser([random] {
                const int kind = std::uniform_int_distribution<int>(0, 11)(*random);
                if (kind == 0)
                    return Fault { Fault_Kind::No_Reply, 0 };
                if (kind == 1)
                    return Fault { Fault_Kind::Duplicate, 0 };
                if (kind == 2)
                    return Fault { Fault_Kind::Bad_Sum, 0 };
                if (kind == 3)
                    return Fault { Fault_Kind::Garbage, 0 };
                return Fault { Fault_Kind::Late, std::uniform_int_distribution<int>(0, 700)(*random) };
            });
            std::string broken;
            program.After_Event = [&] {
                const bool idle = program.F.Link.Port_Open && !program.Loop->Sending_Timer().Enabled()
                    && !program.Loop->Connect_Timer().Enabled();
                if (idle && broken.empty())
                    broken = "idle at " + std::to_string(program.Clock.Now) + " ms; taken "
                        + program.Taken_Commands().right(30).toHex(' ').toStdString();
            };
            program.Start();
            for (int n = 0; n < 4 && broken.empty(); ++n) {
                program.Run_Until(
                    [&] { return !broken.empty(); }, std::uniform_int_distribution<int>(500, 8000)(*random));
                // The cable pulled and put back, or the program's port reopened.
                program.Loop->Reopen_Port(program.Settings.Port_Name());
            }
            program.Run_Until([&] { return !broken.empty(); }, 20000);
            EXPECT_TRUE(broken.empty()) << broken;
            EXPECT_EQ(program.Loop->Liveness_Breaches(), 0) << program.Loop->First_Liveness_Breach().toStdString();
            // A sound line again: the program polls.
            program.Controller.Spoil_None();
            EXPECT_TRUE(program.Run_Until([&] { return program.Polling(3); }, 30000))
                << "never polled again; taken " << program.Taken_Commands().right(40).toHex(' ').toStdString()
                << "; sent " << program.Port.Written.back().Bytes.toHex(' ').toStdString() << " at "
                << program.Port.Written.back().Time << " (now " << program.Clock.Now << ")";
        }
    }
}
