// Sorvik started again and again against a reduced-model controller with varying reply timing: every start
// connects, reads and keeps polling; the link is never left without a request on its way or a timer running.
#include "link/request_loop.h"
#include "link_liveness.h"
#include "program/program_link.h"
#include "started_sorvik.h"
#include "test_support.h"
#include <QAbstractButton>
#include <QApplication>
#include <QFile>
#include <QMessageBox>
#include <QTimer>
#include <algorithm>
#include <cstdio>
#include <gtest/gtest.h>
#include <random>
#include <string>
#include <vector>

namespace
{

struct Sorvik_Start : Started_Sorvik {
    void Run(int reply_delay_ms)
    {
        ASSERT_TRUE(Plug(QStringLiteral("DunmarKR"), 170, emulator::Protocol_Class::Scripted))
            << Plug_Error.toStdString();
        emulator::Controller_Emulator& controller = *Controller;
        controller.Set_Reply_Delay_Ms(reply_delay_ms);
        controller.Set_Line_Time(true);
        ASSERT_TRUE(Name_Port());
        Start_Program();
        ASSERT_TRUE(test_support::Wait_Until(
            [&] { return Context.Link.Link_Connected && controller.Count_Received('#') >= 30; }, 30000))
            << "polls: " << controller.Count_Received('#') << ", connected " << Context.Link.Link_Connected;
        // Polling goes on: more polls come, and the loop always has a timer running.
        const int polls = controller.Count_Received('#');
        Request_Loop& loop = Context.Link_Owner->Loop();
        bool idle = false;
        test_support::Wait_Until(
            [&] {
                idle = idle
                    || (Context.Link.Port_Open && !loop.Sending_Timer().Enabled() && !loop.Connect_Timer().Enabled());
                return controller.Count_Received('#') >= polls + 5;
            },
            15000);
        EXPECT_FALSE(idle) << "the link was left without a timer";
        EXPECT_GE(controller.Count_Received('#'), polls + 5) << "polling stopped";
        Expect_Link_Never_Idle(loop);
    }
};

} // namespace

TEST(Sorvik_Start_Stall_E2E, EveryStartKeepsPolling)
{
    const unsigned seed = test_support::Run_Seed("START_DELAY_SEED", "start reply delays");
    SCOPED_TRACE(testing::Message() << "seed " << seed);
    std::mt19937 random(seed);
    for (int n = 0; n < 6; ++n) {
        const int delay = std::uniform_int_distribution<int>(0, 40)(random);
        SCOPED_TRACE("start " + std::to_string(n) + ", reply delay " + std::to_string(delay));
        Sorvik_Start start;
        start.Run(delay);
        if (HasFatalFailure())
            return;
    }
}

namespace
{

// One seeded start: the reply timing, the played line, a few faults on the reading or the polls (the first probe
// class left unanswered among them), the port search on or off, and once polling the controller pulled and put back.
struct Seeded_Start : Started_Sorvik {
    // The question's timer goes before the program.
    QObject Asking;
    void Run(uint32_t seed)
    {
        std::mt19937 random(seed);
        const auto pick
            = [&random](int low, int high) { return std::uniform_int_distribution<int>(low, high)(random); };
        ASSERT_TRUE(Plug(QStringLiteral("DunmarKR"), 170, emulator::Protocol_Class::Scripted))
            << Plug_Error.toStdString();
        emulator::Controller_Emulator& controller = *Controller;
        const int delay = pick(0, 40);
        const bool line_time = pick(0, 1) == 1;
        controller.Set_Reply_Delay_Ms(delay);
        controller.Set_Line_Time(line_time);
        static const emulator::Fault kinds[] = { emulator::Fault::No_Reply, emulator::Fault::Late_Reply,
            emulator::Fault::Duplicate, emulator::Fault::Bad_Sum, emulator::Fault::Garbage,
            emulator::Fault::Short_Reply, emulator::Fault::Second_Try, emulator::Fault::Wrong_Echo };
        static const int commands[] = { -1, '!', '0', '#', '$', '%', '+', ',', '/', '7', '9', ';', '(', 0x27, 0x28 };
        std::string faults;
        for (int n = pick(0, 3); n > 0; --n) {
            emulator::Fault_Rule rule;
            rule.Kind = kinds[pick(0, int(std::size(kinds)) - 1)];
            rule.Count = pick(1, 4);
            rule.Command = commands[pick(0, int(std::size(commands)) - 1)];
            rule.Delay_Ms = pick(450, 800);
            rule.Size = pick(1, 3);
            rule.Every = pick(1, 3);
            controller.Add_Fault(rule);
            faults += " " + std::to_string(int(rule.Kind)) + "x" + std::to_string(rule.Count) + "@"
                + std::to_string(rule.Command);
        }
        const bool search = pick(0, 3) == 0;
        const bool reconnect = pick(0, 1) == 1;
        // A question box (its own event loop) open while the link connects and reads, for a while.
        const bool ask = pick(0, 2) == 0;
        const int ask_at = pick(0, 3000);
        const int ask_for = pick(500, 4000);
        const std::string what = "reply delay " + std::to_string(delay) + (line_time ? " ms, line time" : " ms")
            + ", faults" + faults + (search ? ", port search" : "") + (reconnect ? ", reconnect" : "")
            + (ask ? ", question at " + std::to_string(ask_at) + " ms for " + std::to_string(ask_for) + " ms" : "");
        std::printf("seed %u: %s\n", seed, what.c_str());
        SCOPED_TRACE(what);
        ASSERT_TRUE(Name_Port(search ? "Search_Port                  True {}\n" : ""));
        Start_Program();
        Request_Loop& loop = Context.Link_Owner->Loop();
        if (ask)
            QTimer::singleShot(ask_at, &Asking, [this, ask_for] {
                QTimer::singleShot(ask_for, [] {
                    if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget()))
                        box->button(QMessageBox::No)->click();
                });
                Program->Ask_Yes_No(QStringLiteral("A question while the link connects"));
            });
        const auto polling = [&](int polls) {
            return test_support::Wait_Until(
                [&] { return Context.Link.Link_Connected && controller.Count_Received('#') >= polls; }, 45000);
        };
        ASSERT_TRUE(polling(10)) << "polls: " << controller.Count_Received('#');
        if (reconnect) {
            controller.Vanish();
            ASSERT_TRUE(test_support::Wait_Until([&] { return !Context.Link.Link_Connected; }, 20000));
            QString error;
            ASSERT_TRUE(controller.Open(&error)) << error.toStdString();
            QFile::remove(Port_Name);
            ASSERT_TRUE(QFile::link(controller.Device_Path(), Port_Name));
            ASSERT_TRUE(polling(controller.Count_Received('#') + 5)) << "no polls after the reconnect";
        }
        const int polls = controller.Count_Received('#');
        EXPECT_TRUE(polling(polls + 25)) << "polling stopped after " << controller.Count_Received('#') << " polls";
        Expect_Link_Never_Idle(loop);
    }
};

std::vector<uint32_t> Start_Seeds()
{
    std::vector<uint32_t> seeds { 1, 2, 3, 4, 5, 6, 7, 8 };
    // A stress run asks for more new seeds (SORVIK_START_STRESS=<count>).
    const int fresh = std::max(1, qEnvironmentVariableIntValue("SORVIK_START_STRESS"));
    seeds.push_back(test_support::Run_Seed("START_SEED", "start schedules"));
    std::random_device device;
    for (int n = 1; n < fresh; ++n)
        seeds.push_back(device());
    std::printf("seeds: ");
    for (uint32_t seed : seeds)
        std::printf("%u ", seed);
    std::printf("(the last one new in this run)\n");
    return seeds;
}

} // namespace

// Sorvik started again and again with seeded reply timing, faults, port search and a reconnect: it always comes to
// poll and polls on, and its link is never found idle with the port open.
TEST(Sorvik_Start_Stall_E2E, SeededStartsAndReconnectsKeepTheLinkAlive)
{
    for (uint32_t seed : Start_Seeds()) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        Seeded_Start start;
        start.Run(seed);
    }
}
