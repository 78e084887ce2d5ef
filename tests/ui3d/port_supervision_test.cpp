#include "ui3d/port_supervision.h"
#include <QStringList>
#include <gtest/gtest.h>

namespace
{

// A port component in a box: listed or not, an open that fails while `Open_Fails`, and a log of what the
// supervision did.
struct Fake_Port : Port_Supervision_Host {
    bool Listed = true;
    bool Error = false;
    bool Open_Fails = false;
    bool Search_On = false;
    bool Window_Shown = false;
    bool Open = false;
    bool Button = true;
    Port_Supervision* Supervision = nullptr;
    QStringList Log;

    bool Saved_Port_Listed() override { return Listed; }
    bool Port_Error() override { return Error; }
    void Clear_Port_Error() override { Error = false; }
    void Port_Failure() override
    {
        Log << "failure";
        Open = false;
        // With searching on, the failure hands over to the search.
        if (Search_On && Supervision)
            Supervision->Stop();
    }
    void Open_Saved_Port() override
    {
        Log << "open";
        Error = Open_Fails;
        Open = !Open_Fails;
    }
    void Close_Saved_Port() override
    {
        Log << "close";
        Open = false;
    }
    void Stop_Sending() override { }
    void Show_Port_Blocked() override { Log << "Block"; }
    void Show_Saved_Port_Name() override { Log << "name"; }
    void Show_Message(int kind) override { Log << QStringLiteral("message %1").arg(kind); }
    void Close_Port_Message() override { Log << "close message"; }
    void Enable_Search_Button(bool on) override { Button = on; }
    bool Search_Port_On() override { return Search_On; }
    bool Port_Window_Shown() override { return Window_Shown; }
    void Start_Search() override { Log << "search"; }
};

struct Supervised {
    Port_Supervision S;
    Fake_Port Port;
    Supervised() { Port.Supervision = &S; }
    QStringList Ticks(int n)
    {
        Port.Log.clear();
        for (int i = 0; i < n; ++i)
            S.Tick(Port);
        return Port.Log;
    }
};

} // namespace

TEST(Port_Supervision, StartOpensTheListedPortAndStops)
{
    Supervised t;
    t.S.Start();
    EXPECT_EQ(t.Ticks(1), QStringList({ "open", "close message" }));
    EXPECT_TRUE(t.Port.Open);
    EXPECT_FALSE(t.S.Is_Running());
    EXPECT_TRUE(t.Ticks(5).isEmpty());
}

TEST(Port_Supervision, BlockedPortIsReportedOnceAndNotReopenedUntilUnplugged)
{
    Supervised t;
    t.Port.Open_Fails = true;
    t.S.Start();
    EXPECT_EQ(t.Ticks(1), QStringList({ "open", "Block", "message 19" }));
    EXPECT_FALSE(t.Port.Button);
    // Blocked: no new open, no second message.
    EXPECT_TRUE(t.Ticks(20).isEmpty());
    EXPECT_TRUE(t.S.Is_Running());
    // Unplugged: the flag clears and kind 20 names the port; without searching the watch goes on.
    t.Port.Listed = false;
    EXPECT_EQ(t.Ticks(1), QStringList({ "close", "name", "message 20" }));
    EXPECT_FALSE(t.Port.Error);
    EXPECT_TRUE(t.Port.Button);
    EXPECT_TRUE(t.Ticks(5).isEmpty());
    EXPECT_TRUE(t.S.Is_Running());
    // Plugged in again: the port opens and the message closes.
    t.Port.Listed = true;
    t.Port.Open_Fails = false;
    EXPECT_EQ(t.Ticks(1), QStringList({ "open", "close message" }));
    EXPECT_FALSE(t.S.Is_Running());
}

TEST(Port_Supervision, BlockedAgainAfterAReplugIsReportedAgain)
{
    Supervised t;
    t.Port.Open_Fails = true;
    t.S.Start();
    t.Ticks(1);
    t.Port.Listed = false;
    t.Ticks(1);
    t.Port.Listed = true;
    EXPECT_EQ(t.Ticks(1), QStringList({ "open", "Block", "message 19" }));
}

TEST(Port_Supervision, FailedWriteThenUnpluggedShowsKind20AndSearches)
{
    Supervised t;
    t.Port.Search_On = true;
    t.Port.Error = true;
    t.Port.Listed = false;
    t.S.Start_After_Error();
    EXPECT_EQ(t.Ticks(1), QStringList({ "close", "name", "message 20", "search" }));
    EXPECT_FALSE(t.S.Is_Running());
    EXPECT_FALSE(t.Port.Error);
}

TEST(Port_Supervision, SearchWindowAlreadyShownKeepsTheWatchInstead)
{
    Supervised t;
    t.Port.Search_On = true;
    t.Port.Window_Shown = true;
    t.Port.Listed = false;
    t.S.Start();
    EXPECT_EQ(t.Ticks(1), QStringList());
    EXPECT_TRUE(t.S.Is_Running());
}

TEST(Port_Supervision, FailedWriteOnAListedPort)
{
    // The port still fails: the first second reports it blocked on every tick and counts down.
    Supervised t;
    t.Port.Error = true;
    t.S.Start_After_Error();
    EXPECT_EQ(t.S.Countdown(), 10);
    EXPECT_EQ(t.Ticks(3), QStringList({ "failure", "Block", "failure", "Block", "failure", "Block" }));
    EXPECT_EQ(t.S.Countdown(), 7);
    // A second failed write while running does not restart the second.
    t.S.Start_After_Error();
    EXPECT_EQ(t.S.Countdown(), 7);

    // The flag cleared by the failure: the port reopens in the same tick.
    Supervised u;
    u.Port.Error = false;
    u.S.Start_After_Error();
    EXPECT_EQ(u.Ticks(1), QStringList({ "failure", "open", "close message" }));
    EXPECT_FALSE(u.S.Is_Running());

    // With searching on the failure hands over to the search at once.
    Supervised v;
    v.Port.Error = true;
    v.Port.Search_On = true;
    v.S.Start_After_Error();
    EXPECT_EQ(v.Ticks(2), QStringList({ "failure", "Block" }));
    EXPECT_FALSE(v.S.Is_Running());
}
