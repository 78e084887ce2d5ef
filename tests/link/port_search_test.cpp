/*
 * Runs the port search inside a request loop against a fake port, fake views and a clock that the
 * tests move by hand. Starting the search builds a list of ports; the clock then drives probes of
 * each in turn, a pause when the list is exhausted, and a fresh listing. Two names are kept apart:
 * Settings.Port is the stored port, while Port_Name() gives the one in use, which differs while
 * another is tried. Probes come 500 ms apart after a short lead-in, so the time advanced decides
 * which port is being tried.
 */
#include "loop_fakes.h"
#include <gtest/gtest.h>
#include <map>

namespace
{

// Counts the calls and keeps the latest arguments, so a test can tell a window shown once from one
// shown at each tick.
class Fake_Search_View : public Port_Search_View
{
public:
    void Show_Search_Window() override { ++Shown; }
    void Close_Search_Window() override { ++Closed; }
    void Show_Listed_Ports(const QStringList& names) override { Listed = names; }
    void Show_Trying_Ports(int length) override { Trying_Length = length; }
    void Show_Waiting_For_Ports() override { ++Waiting; }
    void Show_Ports_Found() override { ++Found; }
    void Show_Current_Port(int number, const QString& name) override
    {
        Number = number;
        Name = name;
    }
    void Show_Wait_Frame() override { ++Wait_Frames; }
    void Show_Pass_Ended(int ports) override { Passes.push_back(ports); }
    std::vector<int> Passes;
    int Shown = 0;
    int Closed = 0;
    QStringList Listed;
    int Trying_Length = 0;
    int Waiting = 0;
    int Found = 0;
    int Number = 0;
    QString Name;
    int Wait_Frames = 0;
};

// A bench with the search switched on. The ports, the stored name and the flag are set before the
// loop is made, and the search view is handed over afterwards because it belongs to that new loop.
struct Search_Bench : Loop_Bench {
    explicit Search_Bench(
        const QStringList& ports, const QString& stored, const Link_Timing& timing = Link_Timing::ViretoGAS())
        : Loop_Bench(timing)
    {
        Port.Ports = ports;
        Settings.Port = stored;
        Settings.Search = true;
        Loop = std::make_unique<Request_Loop>(Link, Port, Settings, View, Clock, Program_Variant::ViretoGAS, timing);
        Loop->Set_Port_Search_View(&Search_View);
    }
    Port_Search& Search() { return Loop->Port_Search_Logic(); }
    // Probes written per port, in the order of the ports.
    std::vector<std::pair<QString, int>> Probes_Per_Port() const
    {
        // Only frames written one after another are merged, so a port tried again later in the
        // list gets an entry of its own.
        std::vector<std::pair<QString, int>> result;
        for (const auto& frame : Port.Written) {
            if (result.empty() || result.back().first != frame.Port)
                result.push_back({ frame.Port, 0 });
            ++result.back().second;
        }
        return result;
    }
    Fake_Search_View Search_View;
};

} // namespace

// The stored port goes first and again between the others, but not after the last: S0, S1, S2 with
// S1 stored gives S1, S0, S1, S2, while S0, S1 gives just S1, S0. A stored port that is not listed
// is left out.
TEST(Port_Search, StoredPortGoesFirstAndBetweenTheOthers)
{
    struct Case {
        QStringList ports;
        QString stored;
        QStringList order;
    };
    const Case cases[] = {
        { { "/dev/ttyS0" }, "/dev/ttyS0", { "/dev/ttyS0" } },
        { { "/dev/ttyS0", "/dev/ttyS1", "/dev/ttyS2" }, "/dev/ttyS1",
            { "/dev/ttyS1", "/dev/ttyS0", "/dev/ttyS1", "/dev/ttyS2" } },
        { { "/dev/ttyS0", "/dev/ttyS1" }, "/dev/ttyS1", { "/dev/ttyS1", "/dev/ttyS0" } },
        { { "/dev/ttyS0", "/dev/ttyS1" }, "/dev/ttyUSB3", { "/dev/ttyS0", "/dev/ttyS1" } },
    };
    for (const Case& c : cases) {
        Search_Bench bench(c.ports, c.stored);
        bench.Search().Start_Port_Search();
        EXPECT_EQ(bench.Search().Port_List(), c.order);
        EXPECT_EQ(bench.Search_View.Listed, c.ports);
        // The length includes the repeats, so the second case gives 4 for three listed ports.
        EXPECT_EQ(bench.Search_View.Trying_Length, c.order.size());
        EXPECT_EQ(bench.Search_View.Shown, 1);
        EXPECT_EQ(bench.Settings.Port_Name(), c.order.first());
        EXPECT_EQ(bench.Settings.Stored_Port_Name(), c.stored) << "only a controller found changes the setting";
        EXPECT_TRUE(bench.Link.Port_Open);
    }
}

TEST(Port_Search, EachPortGetsTwoProbesOneInEachClassTheFirstOne)
{
    Search_Bench bench({ "/dev/ttyS0", "/dev/ttyS1", "/dev/ttyS2" }, "/dev/ttyS9");
    bench.Loop->Start_Link();
    // Time for five probes: one on the first port at 60 ms, two on the second at 560 and 1060, and
    // two on the third.
    bench.Clock.Advance(60 + 500 * 4);
    const auto probes = bench.Probes_Per_Port();
    ASSERT_GE(probes.size(), 3u);
    EXPECT_EQ(probes[0], std::make_pair(QString("/dev/ttyS0"), 1));
    EXPECT_EQ(probes[1], std::make_pair(QString("/dev/ttyS1"), 2));
    EXPECT_EQ(probes[2].first, QString("/dev/ttyS2"));
    // The two probes of a port differ in class.
    const auto& written = bench.Port.Written;
    EXPECT_NE(written[1].Bytes[0], written[2].Bytes[0]);
    EXPECT_EQ(written[2].Time - written[1].Time, 500);
}

TEST(Port_Search, LaterVariantsTryEachPortFourTimes)
{
    Search_Bench bench({ "/dev/ttyS0", "/dev/ttyS1" }, "/dev/ttyS9", Link_Timing::Sorvik());
    bench.Loop->Start_Link();
    // The first port again gets one probe fewer: 3 and 4 make seven, and the eighth step finds the
    // list exhausted.
    bench.Clock.Advance(100 + 500 * 7);
    const auto probes = bench.Probes_Per_Port();
    ASSERT_GE(probes.size(), 2u);
    EXPECT_EQ(probes[0].second, 3);
    EXPECT_EQ(probes[1].second, 4);
}

TEST(Port_Search, ExhaustedListStartsOverWithANewlyPluggedPortFirst)
{
    Search_Bench bench({ "/dev/ttyS0", "/dev/ttyS1" }, "/dev/ttyS9");
    bench.Loop->Start_Link();
    // Two ports, 1 + 2 probes, then the list is exhausted.
    bench.Clock.Advance(60 + 500 * 2);
    // Position counts from 0, so 1 is the second and last port; the next step exhausts the list
    // and starts a pause of 1000 ms.
    EXPECT_EQ(bench.Search().Position(), 1);
    bench.Clock.Advance(500);
    EXPECT_EQ(bench.Search_View.Number, 0);
    EXPECT_EQ(bench.Search().Timer_Interval(), 1000);
    // Plugged in during the pause, because the ports are listed anew when it ends. The new port
    // takes the place a stored one would have: first, and again between the others.
    bench.Port.Ports.append("/dev/ttyUSB0");
    bench.Clock.Advance(1000);
    EXPECT_EQ(bench.Search().Port_List(), (QStringList { "/dev/ttyUSB0", "/dev/ttyS0", "/dev/ttyUSB0", "/dev/ttyS1" }));
    EXPECT_EQ(bench.Port.Opened_Names.back(), "/dev/ttyUSB0");
    EXPECT_EQ(bench.Settings.Port_Name(), "/dev/ttyUSB0");
    EXPECT_EQ(bench.Settings.Port, "/dev/ttyS9");
}

TEST(Port_Search, WaitsForAPortAndStartsOnceOneIsListed)
{
    Search_Bench bench({}, "/dev/ttyS0");
    bench.Loop->Start_Link();
    EXPECT_EQ(bench.Search_View.Waiting, 1);
    EXPECT_EQ(bench.View.No_Port_Shown, 1);
    EXPECT_EQ(bench.Search().Timer_Interval(), 100);
    bench.Clock.Advance(1000);
    EXPECT_EQ(bench.Search_View.Wait_Frames, 10);
    EXPECT_EQ(bench.Search_View.Waiting, 1) << "the waiting panel is shown once";
    bench.Port.Ports = { "/dev/ttyS0" };
    bench.Clock.Advance(100);
    EXPECT_EQ(bench.Search_View.Found, 1);
    // A port just listed is not opened on the same tick, but within the next 1000 ms.
    EXPECT_FALSE(bench.Link.Port_Open);
    bench.Clock.Advance(1000);
    EXPECT_TRUE(bench.Link.Port_Open);
    EXPECT_EQ(bench.Port.Opened_Names, QStringList { "/dev/ttyS0" });
}

TEST(Port_Search, APortThatFailsToOpenPausesTheSearch)
{
    Search_Bench bench({ "/dev/ttyS0", "/dev/ttyS1" }, "/dev/ttyS9");
    bench.Port.Refused = { "/dev/ttyS0" };
    bench.Search().Start_Port_Search();
    EXPECT_FALSE(bench.Link.Port_Open);
    // The search does not go straight on to the second port: it waits 1000 ms, and the running
    // timer is what brings it back.
    EXPECT_EQ(bench.Search().Timer_Interval(), 1000);
    EXPECT_TRUE(bench.Search().Timer_Running());
}

TEST(Port_Search, EndsWhenAControllerIdentifiesItself)
{
    Search_Bench bench({ "/dev/ttyS0" }, "/dev/ttyS0");
    bench.Loop->Start_Link();
    EXPECT_TRUE(bench.Search().Running());
    // Stands in for a controller's identification, so the test needs no answer frame.
    bench.Loop->Show_Connected();
    EXPECT_FALSE(bench.Search().Running());
    EXPECT_EQ(bench.Search_View.Closed, 1);
    EXPECT_FALSE(bench.Search().Timer_Running());
}

TEST(Port_Search, ASearchThatFindsNothingKeepsTheStoredPort)
{
    struct Case {
        const char* what;
        QStringList ports;
        QStringList refused;
        int run_ms;
    };
    // The run times stop between tries: 60 + 500 * 3 is just past the three probes that two ports
    // get, and 500 lies inside the 1000 ms pause after a refused port.
    const Case cases[] = {
        { "no answer on any port", { "/dev/ttyS0", "/dev/ttyS1" }, {}, 60 + 500 * 3 },
        { "no port listed", {}, {}, 1000 },
        { "the port tried does not open", { "/dev/ttyS0" }, { "/dev/ttyS0" }, 500 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Search_Bench bench(c.ports, "/dev/ttyUSB4");
        bench.Port.Refused = c.refused;
        bench.View.Port_Name_Shown = "/dev/ttyUSB4";
        bench.Loop->Start_Link();
        bench.Clock.Advance(c.run_ms);
        EXPECT_FALSE(bench.Link.Link_Connected);
        EXPECT_EQ(bench.Settings.Port, "/dev/ttyUSB4");
        EXPECT_EQ(bench.Settings.Port_Name(), "/dev/ttyUSB4") << "between passes the link names the stored port";
        EXPECT_EQ(bench.View.Port_Name_Shown, "/dev/ttyUSB4");
    }
}

TEST(Port_Search, AControllerFoundOnATriedPortMakesItTheStoredPort)
{
    Search_Bench bench({ "/dev/ttyS0", "/dev/ttyS1" }, "/dev/ttyUSB4");
    bench.Loop->Start_Link();
    bench.Clock.Advance(60 + 500 * 1); // the second port is being tried
    ASSERT_EQ(bench.Port.Name, "/dev/ttyS1");
    bench.Loop->Show_Connected();
    EXPECT_EQ(bench.Settings.Port, "/dev/ttyS1");
    EXPECT_EQ(bench.View.Port_Name_Shown, "/dev/ttyS1");
    EXPECT_FALSE(bench.Search().Running());
}

TEST(Port_Search, APortChosenByTheFitterEndsTheSearchAndIsOpened)
{
    Search_Bench bench({ "/dev/ttyS0", "/dev/pts/7" }, "/dev/ttyS0");
    bench.Loop->Start_Link();
    ASSERT_TRUE(bench.Search().Running());
    bench.Search().Use_Port("/dev/pts/7");
    EXPECT_FALSE(bench.Search().Running());
    EXPECT_EQ(bench.Search_View.Closed, 1);
    EXPECT_FALSE(bench.Search().Timer_Running());
    EXPECT_EQ(bench.Settings.Port, "/dev/pts/7");
    EXPECT_EQ(bench.Settings.Port_Name(), "/dev/pts/7");
    EXPECT_EQ(bench.View.Port_Name_Shown, "/dev/pts/7");
    EXPECT_EQ(bench.Port.Opened_Names.back(), "/dev/pts/7");
    EXPECT_EQ(bench.View.Port_Status, "/dev/pts/7");
    // The connection program probes on the chosen port, and only there.
    const size_t before = bench.Port.Written.size();
    bench.Clock.Advance(60 + 500 * 4);
    // Without this the loop below would pass with no probe sent at all.
    ASSERT_GT(bench.Port.Written.size(), before);
    for (size_t i = before; i < bench.Port.Written.size(); ++i)
        EXPECT_EQ(bench.Port.Written[i].Port, "/dev/pts/7");
}

TEST(Port_Search, APortChosenThatIsNotListedClosesTheOldOneAndOpensOnceListed)
{
    Search_Bench bench({ "/dev/ttyS0" }, "/dev/ttyS0");
    // With the search off the link opens the stored port itself, so this covers a choice made
    // outside a search.
    bench.Settings.Search = false;
    bench.Loop->Start_Link();
    ASSERT_TRUE(bench.Link.Port_Open);
    bench.Search().Use_Port("/dev/ttyUSB2");
    // The old port is closed although the new one cannot be opened yet, and the new name is stored
    // at once.
    EXPECT_FALSE(bench.Port.Is_Connected);
    EXPECT_FALSE(bench.Link.Port_Open);
    EXPECT_EQ(bench.Settings.Port, "/dev/ttyUSB2");
    const size_t before = bench.Port.Written.size();
    bench.Clock.Advance(2000);
    EXPECT_EQ(bench.Port.Written.size(), before) << "nothing goes to the old port";
    bench.Port.Ports.append("/dev/ttyUSB2");
    // The ports are looked at again within this time, and the choice is opened without another
    // call.
    bench.Clock.Advance(1000);
    EXPECT_TRUE(bench.Link.Port_Open);
    EXPECT_EQ(bench.Port.Opened_Names.back(), "/dev/ttyUSB2");
}

TEST(Port_Search, EachPassWithoutAControllerEndsWithTheNumberOfPortsTried)
{
    const struct {
        const char* What;
        QStringList Ports;
        int Run_Ms;
        int Tried;
    } cases[] = {
        { "two ports, no answer", { "/dev/ttyS0", "/dev/ttyS1" }, 60 + 500 * 3 + 1000 + 60 + 500 * 3, 2 },
        { "no port listed", {}, 1000, 0 },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.What);
        Search_Bench bench(c.Ports, "/dev/ttyUSB4");
        bench.Loop->Start_Link();
        // The first case runs 4120 ms: a pass of 1560, the pause of 1000 and a second pass of
        // 1560, hence the two entries expected below.
        bench.Clock.Advance(c.Run_Ms);
        ASSERT_FALSE(bench.Search_View.Passes.empty());
        for (int tried : bench.Search_View.Passes)
            EXPECT_EQ(tried, c.Tried);
        if (!c.Ports.isEmpty()) {
            EXPECT_EQ(bench.Search_View.Passes.size(), 2u) << "one line per pass, the second pass too";
        }
    }
}

TEST(Port_Search, ClosingTheWindowStopsTheSearchAndGoesBackToTheStoredPort)
{
    Search_Bench bench({ "/dev/ttyS0", "/dev/ttyS1", "/dev/ttyS2" }, "/dev/ttyS1");
    bench.Loop->Start_Link();
    // The list is S1, S0, S1, S2, and at 1060 ms the search is still on S0, so closing the window
    // has to change the port.
    bench.Clock.Advance(60 + 500 * 2); // the stored port first, then the next one
    ASSERT_TRUE(bench.Search().Running());
    ASSERT_NE(bench.Port.Name, "/dev/ttyS1");
    bench.Search().Search_Window_Closed();
    EXPECT_FALSE(bench.Search().Running());
    EXPECT_FALSE(bench.Search().Timer_Running());
    EXPECT_EQ(bench.Settings.Port_Name(), "/dev/ttyS1");
    EXPECT_EQ(bench.Port.Opened_Names.back(), "/dev/ttyS1");
    EXPECT_EQ(bench.View.Port_Name_Shown, "/dev/ttyS1");
    // No port is tried any more, and no pass ends.
    const qsizetype opened = bench.Port.Opened_Names.size();
    const size_t passes = bench.Search_View.Passes.size();
    // Long enough for another pass and its pause, had the timer been left running.
    bench.Clock.Advance(10000);
    EXPECT_EQ(bench.Port.Opened_Names.size(), opened);
    EXPECT_EQ(bench.Search_View.Passes.size(), passes);
    EXPECT_EQ(bench.Settings.Port, "/dev/ttyS1");
}

// A search closed while the stored port is tried leaves the link on the stored port and nothing of the search
// behind: a port stored afterwards (the fitter's choice) is the one kept when a controller answers.
TEST(Port_Search, ClosingTheWindowWhileTheStoredPortIsTriedLeavesNoTriedPortBehind)
{
    Search_Bench bench({ "COM1", "/dev/pts/7" }, "COM1");
    bench.Loop->Start_Link();
    ASSERT_TRUE(bench.Search().Running());
    ASSERT_EQ(bench.Port.Name, "COM1") << "the stored port is tried first";
    bench.Search().Search_Window_Closed();
    // A name left in Trying would go on hiding Settings.Port, and the connection below would store
    // it over the fitter's choice.
    EXPECT_EQ(bench.Settings.Trying, QString());
    EXPECT_EQ(bench.Settings.Port_Name(), "COM1");

    // Written straight into the settings, not through Use_Port, so that call cannot be what clears
    // a tried name.
    bench.Settings.Port = QStringLiteral("/dev/pts/7");
    EXPECT_EQ(bench.Settings.Port_Name(), "/dev/pts/7");
    bench.Loop->Show_Connected();
    EXPECT_EQ(bench.Settings.Port, "/dev/pts/7");
}
