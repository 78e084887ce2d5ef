/*
 * Checks when a changed parameter's code is requested and when the editors are blocked and freed,
 * on a clock that moves only when a test advances it. The recording host answers from plain flags
 * and logs the calls it receives, so a test sets flags, reports a change, advances the clock and
 * reads the logs. Two spans follow each other: 700 ms without a further change before the code
 * goes out, then a hold of 1000 ms before all editors come back. A new change restarts the first
 * span but leaves a running hold alone.
 */
#include "fake_link_timers.h"
#include "link/transmit_now.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace
{

// A page whose editors and link are plain flags; every call is logged with the clock.
struct Recording_Host : Transmit_Now_Host {
    explicit Recording_Host(const Fake_Timer_Clock& clock)
        : Clock(clock)
    {
    }
    bool CFG_Changes_Enabled() const override { return Changes_Enabled; }
    bool Transmit_Now_Setting() const override { return Setting; }
    bool Link_Connected() const override { return Connected; }
    bool Main_Window_Enabled() const override { return Window_Enabled; }
    bool MiniCFG_Shown() const override { return Mini; }
    void Stamp_Configuration() override { ++Stamps; }
    // Copies the editor's value at the moment of the request, so Value_Sent shows what would be
    // read then and not what was there when the change was reported. The three lists grow together
    // and share an index until a test clears one of them alone.
    void Transmit_Now_Request(Request_Code code, Request_Cause cause) override
    {
        Causes.push_back(cause);
        Pending.push_back({ Clock.Now, uint8_t(code) });
        Value_Sent.push_back(Value);
    }
    void Enable_One_Param_Controls(int code, bool on, bool others) override
    {
        Log.push_back("one " + std::to_string(code) + (on ? " on" : " off") + (others ? " others on" : " others off"));
    }
    void Enable_Param_Controls(int code, bool on) override
    {
        Log.push_back("set " + std::to_string(code) + (on ? " on" : " off"));
    }
    // This entry carries the time because the tests check the end of the hold by it.
    void Enable_All_Param_Controls(bool on) override
    {
        Log.push_back(std::string("all ") + (on ? "on" : "off") + " at " + std::to_string(Clock.Now));
    }

    const Fake_Timer_Clock& Clock;
    bool Changes_Enabled = true;
    bool Setting = true;
    bool Connected = true;
    bool Window_Enabled = true;
    bool Mini = false;
    int Stamps = 0;
    int Value = 0; // the value the editor holds when the code goes out
    std::vector<std::pair<int64_t, uint8_t>> Pending;
    std::vector<Request_Cause> Causes;
    std::vector<int> Value_Sent;
    std::vector<std::string> Log;
};

// Members are built in the order they are declared, so Clock has to stand before Host and both
// before Transmit.
struct Transmit_Fixture : ::testing::Test {
    Fake_Timer_Clock Clock;
    Recording_Host Host { Clock };
    Transmit_Now_Class Transmit { Clock, Host };
};

} // namespace

TEST_F(Transmit_Fixture, TenChanges300MsApartSendOneCode700MsAfterTheLast)
{
    for (int step = 1; step <= 10; ++step) {
        Host.Value = step;
        Transmit.Transmit_Item_Now(66);
        EXPECT_TRUE(Transmit.Running());
        // No step after the tenth change, so the clock still stands at that change: 9 * 300 =
        // 2700, and the request is due at 3400. Without the restart the first change alone would
        // have sent at 700.
        if (step < 10)
            Clock.Advance(300);
    }
    const int64_t last = Clock.Now;
    EXPECT_EQ(Host.Stamps, 10);
    Clock.Advance(699);
    EXPECT_TRUE(Host.Pending.empty());
    Clock.Advance(1);
    ASSERT_EQ(Host.Pending.size(), 1u);
    EXPECT_EQ(Host.Pending[0].first, last + 700);
    EXPECT_EQ(Host.Pending[0].second, 66);
    EXPECT_EQ(Host.Causes[0], Request_Cause::Value_Step);
    EXPECT_EQ(Host.Value_Sent[0], 10);
    EXPECT_FALSE(Transmit.Running());
    EXPECT_TRUE(Transmit.Holding());
    // Long enough for the hold to end and for a leftover wait from one of the nine earlier changes
    // to show up as a second request.
    Clock.Advance(5000);
    EXPECT_EQ(Host.Pending.size(), 1u);
    EXPECT_FALSE(Transmit.Holding());
}

TEST_F(Transmit_Fixture, OtherEditorsWaitAndComeBack1000MsAfterTheCodeWasSet)
{
    Transmit.Transmit_Item_Now(Transmit_Code_RPM_Grid);
    Clock.Advance(700);
    // Stops 1 ms before the hold ends, at 1699, so the log must still lack the entry that frees
    // the editors.
    Clock.Advance(999);
    const std::vector<std::string> before = { "one 25 on others off", "set 25 off" };
    EXPECT_EQ(Host.Log, before);
    Clock.Advance(1);
    ASSERT_EQ(Host.Log.size(), 3u);
    EXPECT_EQ(Host.Log[2], "all on at 1700");
}

TEST_F(Transmit_Fixture, NothingHappensUnlessEveryConditionHolds)
{
    struct Case {
        const char* Name;
        bool Recording_Host::*Flag;
    };
    const Case cases[] = {
        { "page being filled", &Recording_Host::Changes_Enabled },
        { "setting off", &Recording_Host::Setting },
        { "no controller", &Recording_Host::Connected },
        { "main window disabled", &Recording_Host::Window_Enabled },
    };
    for (const Case& c : cases) {
        // A fresh clock, host and object for each case, with one flag cleared and the others left
        // true, so each condition is shown to block by itself.
        Fake_Timer_Clock clock;
        Recording_Host host { clock };
        Transmit_Now_Class transmit { clock, host };
        host.*c.Flag = false;
        transmit.Transmit_Item_Now(70);
        clock.Advance(3000);
        EXPECT_TRUE(host.Pending.empty()) << c.Name;
        EXPECT_TRUE(host.Log.empty()) << c.Name;
        EXPECT_EQ(host.Stamps, 0) << c.Name;
        EXPECT_FALSE(transmit.Running()) << c.Name;
    }
}

TEST_F(Transmit_Fixture, DirectSendsWithoutTheSettingOrTheWindowAndWithoutAStamp)
{
    Host.Setting = false;
    Host.Window_Enabled = false;
    Transmit.Transmit_Item_Now_Direct(81);
    Clock.Advance(700);
    ASSERT_EQ(Host.Pending.size(), 1u);
    EXPECT_EQ(Host.Pending[0].second, 81);
    EXPECT_EQ(Host.Stamps, 0);

    // Still not while the page is filled or without a controller.
    Host.Pending.clear();
    // The first flag is restored before the next one is cleared, so each call meets one obstacle
    // only; the single advance below covers both calls.
    Host.Changes_Enabled = false;
    Transmit.Transmit_Item_Now_Direct(81);
    Host.Changes_Enabled = true;
    Host.Connected = false;
    Transmit.Transmit_Item_Now_Direct(81);
    Clock.Advance(3000);
    EXPECT_TRUE(Host.Pending.empty());
}

TEST_F(Transmit_Fixture, MiniConfigurationWindowSendsWithTheSettingOffAndNoStamp)
{
    Host.Setting = false;
    Host.Mini = true;
    Transmit.Transmit_Item_Now(90);
    Clock.Advance(700);
    ASSERT_EQ(Host.Pending.size(), 1u);
    EXPECT_EQ(Host.Pending[0].second, 90);
    EXPECT_EQ(Host.Stamps, 0);
}

TEST_F(Transmit_Fixture, ANewChangeWhileHoldingWaitsAnewAndTheRunningHoldFreesTheEditors)
{
    Transmit.Transmit_Item_Now(66);
    Clock.Advance(700); // 66 pending at 700, hold until 1700
    Clock.Advance(500);
    Transmit.Transmit_Item_Now(72); // at 1200: a new wait until 1900
    EXPECT_TRUE(Transmit.Running());
    EXPECT_TRUE(Transmit.Holding());
    Clock.Advance(500); // 1700: the first hold ends first
    // The change at 1200 neither prolongs the first hold nor is dropped when it ends: the editors
    // are freed while 72 still waits.
    EXPECT_EQ(Host.Log.back(), "all on at 1700");
    EXPECT_TRUE(Transmit.Running());
    Clock.Advance(200); // 1900: 72 pending, a fresh hold until 2900
    ASSERT_EQ(Host.Pending.size(), 2u);
    EXPECT_EQ(Host.Pending[1], (std::pair<int64_t, uint8_t> { 1900, 72 }));
    Clock.Advance(999);
    EXPECT_TRUE(Transmit.Holding());
    Clock.Advance(1);
    EXPECT_EQ(Host.Log.back(), "all on at 2900");
}
