/*
 * Checks the two timers behind the configuration page, one for the transfer of changes and one for
 * the save indicator, without waiting for real time. Hand_Timer records each start and does not
 * fire; a test calls Transmit_Tick or Save_Tick itself where a real timer would. Both timers feed
 * one indicator, so its text, colour and visibility depend on which of them is running.
 */
#include "ui3d/config_window/config_timers.h"
#include <gtest/gtest.h>
#include <vector>

namespace
{

// A timer whose ticks the test gives by hand.
struct Hand_Timer : Event_Timer {
    // Each interval is kept in order, so a test can tell a restart from a timer left running and
    // see which phase was armed.
    std::vector<int> Starts;
    bool Active = false;
    void Start(int interval_ms) override
    {
        Starts.push_back(interval_ms);
        Active = true;
    }
    void Stop() override { Active = false; }
    bool Is_Active() const override { return Active; }
};

// Transmit and Save stand before Timers because members are built in the order of declaration and
// Timers is built from both. The two hooks write into one list, which also proves the order of
// lock and unlock.
struct Timers_Fixture : testing::Test {
    Hand_Timer Transmit;
    Hand_Timer Save;
    Config_Timers Timers { Transmit, Save };
    std::vector<const char*> Page_Lock;
    Timers_Fixture()
    {
        Timers.Lock_Page = [this] { Page_Lock.push_back("lock"); };
        Timers.Unlock_Page = [this] { Page_Lock.push_back("unlock"); };
    }
};

} // namespace

using Config_Timers_Test = Timers_Fixture;

TEST_F(Config_Timers_Test, OneSecondAfterTheLastChangeThePageLocksAndTwoSecondsLaterUnlocks)
{
    Timers.Restart(false, true, 5);
    Timers.Restart(false, true, 5); // a second change restarts the second
    EXPECT_EQ(Transmit.Starts, (std::vector<int> { 1000, 1000 }));
    EXPECT_TRUE(Timers.Transmit_Running());
    // The same tick function serves both phases: the first tick locks the page and arms 2000 ms,
    // the second stops the timer and unlocks.
    Timers.Transmit_Tick();
    EXPECT_EQ(Transmit.Starts.back(), 2000);
    EXPECT_EQ(Page_Lock, (std::vector<const char*> { "lock" }));
    EXPECT_TRUE(Timers.Indicator_Visible());
    EXPECT_EQ(Timers.Text(), Config_Timers::Indicator_Text::Transmitting);
    EXPECT_EQ(Timers.Colour(), Config_Timers::Indicator_Colour::Information);
    Timers.Transmit_Tick();
    EXPECT_FALSE(Timers.Transmit_Running());
    EXPECT_EQ(Page_Lock, (std::vector<const char*> { "lock", "unlock" }));
    EXPECT_FALSE(Timers.Indicator_Visible());
    // A change after the unlock starts over at one second.
    Timers.Restart(false, true, 5);
    EXPECT_EQ(Transmit.Starts.back(), 1000);
}

TEST_F(Config_Timers_Test, NothingIsArmedWhileBuildingOfflineOrOnTheErrorAndPortPages)
{
    struct Case {
        bool Building, Connected;
        int Page;
    };
    // Each row breaks one condition: building, not connected, or one of the pages 38 and 39. New
    // timers per row keep Starts empty at the beginning.
    for (const Case c :
        { Case { true, true, 5 }, Case { false, false, 5 }, Case { false, true, 38 }, Case { false, true, 39 } }) {
        Hand_Timer transmit;
        Hand_Timer save;
        Config_Timers timers(transmit, save);
        timers.Restart(c.Building, c.Connected, c.Page);
        EXPECT_FALSE(timers.Transmit_Running()) << c.Page;
        EXPECT_TRUE(transmit.Starts.empty());
    }
}

TEST_F(Config_Timers_Test, UnsavedDataBlinksAndASavedReplyShowsSavedForOneSecond)
{
    Timers.Show_Save_State(true);
    // State 0 is the blinking one for unsaved data and state 1 the steady one after a save.
    EXPECT_EQ(Timers.Save_Indicator_State(), 0);
    EXPECT_EQ(Timers.Colour(), Config_Timers::Indicator_Colour::Attention);
    EXPECT_EQ(Timers.Text(), Config_Timers::Indicator_Text::Not_Saved);
    std::vector<bool> seen;
    for (int i = 0; i < 4; ++i) {
        Timers.Save_Tick();
        seen.push_back(Timers.Indicator_Visible());
    }
    EXPECT_EQ(seen, (std::vector<bool> { true, false, true, false }));
    // The transmit indicator stays away while the save indicator runs.
    Timers.Restart(false, true, 5);
    // The transfer tick still runs, but its text must not replace the warning about unsaved data.
    Timers.Transmit_Tick();
    EXPECT_EQ(Timers.Text(), Config_Timers::Indicator_Text::Not_Saved);

    Timers.Show_Save_State(false);
    EXPECT_EQ(Timers.Save_Indicator_State(), 1);
    EXPECT_TRUE(Timers.Indicator_Visible());
    EXPECT_EQ(Timers.Text(), Config_Timers::Indicator_Text::Saved);
    // In state 1 a single tick hides the indicator and stops the timer, while in state 0 ticks go
    // on toggling it.
    Timers.Save_Tick();
    EXPECT_FALSE(Timers.Indicator_Visible());
    EXPECT_FALSE(Save.Is_Active());
}
