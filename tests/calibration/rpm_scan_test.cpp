/*
 * Checks the RPM scan without any window, in two layers. The first tests call free functions with
 * fixed numbers: the mapping between sensitivity in hundredths of a volt and chart columns, the
 * tick counts, and the choice of a steady stretch. The later ones drive a scan object against a
 * fake host that notes what is sent, in order, with the value held at that moment. Time is a count
 * of Tick calls and samples come in through Record, so a run needs neither a timer nor an engine.
 */
#include "calibration/rpm_scan.h"

#include <QStringList>
#include <gtest/gtest.h>

namespace
{

struct Bin_Case {
    int Hundredths;
    int Column;
};

TEST(RPM_Scan_Columns, LevelsAndBinsAreExactHundredths)
{
    const std::pair<int, int> levels[] = { { 1, 1 }, { 10, 10 }, { 11, 20 }, { 12, 30 }, { 39, 300 }, { 40, 350 },
        { 73, 2000 }, { 83, 2500 }, { 0, 0 }, { 84, 0 } };
    for (auto [column, hundredths] : levels)
        EXPECT_EQ(RPM_Column_Hundredths(column), hundredths) << column;

    // A level midway between two columns goes to the lower one: 15 lies between 10 and 20 and
    // gives column 10, while 16 gives 11. In the coarse part 325 still gives 39 and 326 gives 40.
    const Bin_Case bins[]
        = { { 1, 1 }, { 10, 10 }, { 11, 10 }, { 15, 10 }, { 16, 11 }, { 25, 11 }, { 33, 12 }, { 296, 39 }, { 325, 39 },
              { 326, 40 }, { 375, 40 }, { 376, 41 }, { 1976, 73 }, { 2025, 73 }, { 2476, 83 }, { 2500, 83 } };
    for (const auto& c : bins)
        EXPECT_EQ(RPM_Sensitivity_Bin(c.Hundredths, 5), c.Column) << c.Hundredths;
    // The second argument comes back for a level outside 1 to 2500, so the caller picks its own
    // out-of-range answer.
    EXPECT_EQ(RPM_Sensitivity_Bin(0, 5), 5);
    EXPECT_EQ(RPM_Sensitivity_Bin(2501, 7), 7);
}

TEST(RPM_Scan_Columns, EditorStepsVisitExactlyThe73Levels)
{
    // At a border the step depends on the direction: from 300 it is 50 up but 10 down, and from 10
    // it is 10 up but 1 down.
    EXPECT_EQ(9 + RPM_Sensitivity_Step_Up(9), 10);
    EXPECT_EQ(10 + RPM_Sensitivity_Step_Up(10), 20);
    EXPECT_EQ(290 + RPM_Sensitivity_Step_Up(290), 300);
    EXPECT_EQ(300 + RPM_Sensitivity_Step_Up(300), 350);
    EXPECT_EQ(350 - RPM_Sensitivity_Step_Down(350), 300);
    EXPECT_EQ(300 - RPM_Sensitivity_Step_Down(300), 290);
    EXPECT_EQ(10 - RPM_Sensitivity_Step_Down(10), 9);

    int level = 1;
    for (int column = 1; column <= RPM_Scan_Columns; ++column) {
        EXPECT_EQ(level, RPM_Column_Hundredths(column)) << column;
        level += RPM_Sensitivity_Step_Up(level);
    }
}

TEST(RPM_Scan_Columns, StepCountsFromThePollPeriod)
{
    // Whole ticks, rounded down: 4000 / 160 = 25, 10000 / 160 = 62 and 960 / 160 = 6.
    const auto c = RPM_Compute_Step_Counts(160, 960);
    EXPECT_EQ(c.Four_Second, 25);
    EXPECT_EQ(c.Ten_Second, 62);
    EXPECT_EQ(c.Change, 6);
    EXPECT_EQ(c.Change_Time, 960);
    EXPECT_EQ(c.Gauge_Max, 631);

    // With a slow poll the plain quotients would be very small, and larger counts take their
    // place: 4000 / 1000 = 4 becomes 5, and 960 / 1000 = 0 becomes 3.
    const auto slow = RPM_Compute_Step_Counts(1000, 960);
    EXPECT_EQ(slow.Four_Second, 5);
    EXPECT_EQ(slow.Ten_Second, 10);
    EXPECT_EQ(slow.Change, 3);
    // The third argument replaces the 4000 ms of the shorter wait: 5000 / 160 = 31.
    EXPECT_EQ(RPM_Compute_Step_Counts(160, 4000, 5000).Four_Second, 31);
}

TEST(RPM_Scan_Stretch, LongestStretchAndItsCursor)
{
    RPM_Chart_Values values {};
    values[1] = 1000;
    values[2] = 1020;
    values[3] = 1030;
    values[4] = 2000;
    // Columns 1 to 3 differ by at most 30 and form one stretch; the jump to 2000 ends it. The
    // cursor goes to the middle column, and the prompt gives the ends in volts.
    const auto r = RPM_Auto_Select(values, 1, RPM_Scan_Columns, 5, RPM_Stretch_Rule::Longest);
    ASSERT_TRUE(r.Found);
    EXPECT_EQ(r.First, 1);
    EXPECT_EQ(r.Last, 3);
    EXPECT_EQ(r.Cursor, 2);
    EXPECT_EQ(r.Prompt, "Num 1  [Min 0.01 P 3 Max 0.03]");
}

TEST(RPM_Scan_Stretch, RulesPickDifferentStretches)
{
    RPM_Chart_Values values {};
    // A short very flat stretch at 10..11, a longer rough one at 20..24, a zero between.
    values[10] = 800;
    values[11] = 801;
    for (int i = 20; i <= 24; ++i)
        values[i] = 900 + (i % 2) * 30;
    const auto longest = RPM_Auto_Select(values, 1, 73, 5, RPM_Stretch_Rule::Longest);
    EXPECT_EQ(longest.First, 20);
    EXPECT_EQ(longest.Last, 24);
    EXPECT_EQ(longest.Cursor, 22);
    EXPECT_TRUE(longest.Prompt.startsWith("Num 2 ")) << longest.Prompt.toStdString();

    // Num is the place of the chosen stretch in column order, so this one is 1 where the longer
    // one was 2. Columns 10 and 11 stand for 10 and 20 hundredths, hence 0.1 and 0.2 in the
    // prompt.
    const auto flattest = RPM_Auto_Select(values, 1, 73, 5, RPM_Stretch_Rule::Smallest_Difference);
    EXPECT_EQ(flattest.First, 10);
    EXPECT_EQ(flattest.Last, 11);
    EXPECT_EQ(flattest.Prompt, "Num 1  [Min 0.1 Diff 1 Max 0.2]");

    const auto none = RPM_Auto_Select(RPM_Chart_Values {}, 1, 73, 5, RPM_Stretch_Rule::Longest);
    EXPECT_FALSE(none.Found);
    EXPECT_EQ(none.Cursor, 0);
}

// Records what the scan asks of the program, as the link would carry it.
struct Trace_Host : RPM_Scan_Host {
    QStringList Trace;
    int Sensitivity = 0;
    bool Auto_Filter = false;
    void Scan_Send_Item(int item) override
    {
        // The value is read from the host's own fields at the time of the request, so an entry
        // also proves that the scan had set the value before it sent the item.
        Trace << QString("item %1 (%2)").arg(item).arg(item == 92 ? Auto_Filter : Sensitivity);
    }
    void Scan_Set_Pending(Request_Code code, Request_Cause cause) override
    {
        EXPECT_EQ(cause, Request_Cause::Run_Step);
        Trace << QString("pending %1 (%2)").arg(int(code)).arg(Sensitivity);
    }
    void Scan_Set_Sensitivity(int v) override { Sensitivity = v; }
    void Scan_Set_Auto_Filter(bool on) override { Auto_Filter = on; }
    void Scan_Enable_Controls(bool enabled) override { Trace << (enabled ? "controls on" : "controls off"); }
};

class RPM_Scan_Run : public ::testing::Test
{
protected:
    Trace_Host host;
    // Built from host, so host has to stay declared before it.
    RPM_Scan_Class scan { host };

    void SetUp() override
    {
        // The counts go in before Start. The 250 and false handed to Start are the values that the
        // end of a scan has to bring back.
        scan.Set_Step_Counts(RPM_Compute_Step_Counts(160, 960));
        host.Sensitivity = 250;
        host.Auto_Filter = false;
        scan.Start(250, false);
    }
    int Run_To_End(bool connected = true)
    {
        int ticks = 0;
        // The bound turns a scan that does not end into a failed comparison instead of a hanging
        // test.
        while (scan.Running() && ticks < 10000) {
            // The sample is given before the tick, which may move on to the next level, so RPM and
            // level belong together.
            scan.Record(700 + host.Sensitivity, host.Sensitivity);
            scan.Tick(connected);
            ++ticks;
        }
        return ticks;
    }
};

TEST_F(RPM_Scan_Run, AWholeScanSendsEveryLevelThenRestores)
{
    EXPECT_EQ(host.Sensitivity, 1);
    const int ticks = Run_To_End();
    QStringList expected { "item 92 (1)", "pending 7 (1)", "controls off" };
    int level = 1;
    for (int column = 1; column <= RPM_Scan_Columns; ++column) {
        expected << QString("pending 20 (%1)").arg(level);
        level += RPM_Sensitivity_Step_Up(level);
    }
    expected << "item 128 (250)"
             << "item 92 (0)"
             << "controls on";
    EXPECT_EQ(host.Trace, expected);
    EXPECT_EQ(host.Sensitivity, 250);
    EXPECT_FALSE(host.Auto_Filter);
    // One tick for each step of the gauge, whose maximum is 631 for these step counts, and one
    // more that ends the run.
    EXPECT_EQ(ticks, 631 + 1);
    EXPECT_EQ(scan.Remaining(), 0);
    // Every column holds the RPM seen at its own level.
    for (int column = 1; column <= RPM_Scan_Columns; ++column)
        EXPECT_EQ(scan.Values()[column], 700 + RPM_Column_Hundredths(column)) << column;
}

TEST_F(RPM_Scan_Run, AStopAtHalfAVoltRestoresAfterTheWaits)
{
    while (host.Sensitivity != 50)
        scan.Tick(true);
    scan.Stop();
    // Dropping the trace up to the stop leaves just what the restore sends.
    host.Trace.clear();
    const int ticks = Run_To_End();
    EXPECT_EQ(host.Trace, QStringList({ "item 128 (250)", "item 92 (0)", "controls on" }));
    EXPECT_TRUE(scan.Stopped_By_Fitter());
    // After a stop the gauge covers the two waits alone, 25 + 62 = 87 ticks.
    EXPECT_EQ(scan.Gauge_Max(), 25 + 62);
    // The rest of the change count-down, then ten-second and four-second waits.
    EXPECT_LE(ticks, 6 + 62 + 25);
    EXPECT_GE(ticks, 1 + 62 + 25);
    EXPECT_EQ(scan.Values()[RPM_Sensitivity_Bin(100, 0)], 0) << "nothing recorded above the stop";
}

TEST_F(RPM_Scan_Run, AClosedWindowStepsOnWithoutRecordingAndRestores)
{
    // Nothing is recorded on the way to state 4, so the chart is still empty at the close, and the
    // samples that Run_To_End feeds in afterwards must be ignored.
    while (scan.State() != 4)
        scan.Tick(true);
    scan.Window_Closed();
    Run_To_End();
    EXPECT_EQ(host.Trace.count("pending 20 (2000)"), 1);
    EXPECT_EQ(host.Trace.mid(host.Trace.size() - 3), QStringList({ "item 128 (250)", "item 92 (0)", "controls on" }));
    EXPECT_EQ(scan.Values(), RPM_Chart_Values {});
}

TEST_F(RPM_Scan_Run, ALostLinkFreezesTheScanUntilRepliesComeBack)
{
    while (host.Sensitivity != 20)
        scan.Tick(true);
    // State, count-down, gauge and trace are all compared, since a tick without a link must not
    // use up waiting time either.
    const int state = scan.State(), count = scan.Count_Down(), progress = scan.Gauge_Progress();
    const auto trace = host.Trace;
    for (int i = 0; i < 500; ++i)
        scan.Tick(false);
    EXPECT_EQ(scan.State(), state);
    EXPECT_EQ(scan.Count_Down(), count);
    EXPECT_EQ(scan.Gauge_Progress(), progress);
    EXPECT_EQ(host.Trace, trace);

    scan.Stop();
    Run_To_End();
    EXPECT_EQ(host.Trace.mid(host.Trace.size() - 3), QStringList({ "item 128 (250)", "item 92 (0)", "controls on" }));
}

TEST_F(RPM_Scan_Run, ValuesAreKeptOnlyForTheScannedColumns)
{
    while (scan.State() != 4)
        scan.Tick(true);
    // 2500 is column 83, a valid level but past the 73 scanned ones, so its sample is dropped. 33
    // is nearest to 30 and lands in column 12, which becomes the current one.
    scan.Record(900, 2500);
    scan.Record(901, 2000);
    scan.Record(902, 33);
    EXPECT_EQ(scan.Values()[73], 901);
    EXPECT_EQ(scan.Values()[12], 902);
    EXPECT_EQ(scan.Current_Column(), 12);
    EXPECT_EQ(scan.Saved_Sensitivity(), 250);
}

} // namespace
