/*
 * Checks the diagram's arithmetic and its small state objects without a window: times turned into
 * places and back, grid and labels, the speed and petrol records, node selection, curve history,
 * the count of deviating map points and the phases of sending. Layout and map counting depend on
 * their arguments alone and are tested with tables of cases. The records, selection, history and
 * phases keep state between calls, so the order of calls in those tests is part of what they
 * check.
 */
#include "ui3d/diagram_3d.h"
#include <gtest/gtest.h>

namespace
{
const Diagram_Size_3D Size { 535, 280, 25000, 32000 };
}

TEST(Diagram_3D_Layout, NodesGoWhereTheFormulasPutThemAndComeBackAsTheSameTimes)
{
    struct Case {
        int Nodes;
        // The six-node case fills six of the nine places and leaves the rest 0, so the loop below
        // must stop at Nodes.
        std::array<int, 9> Petrol, Gas;
    };
    const Case cases[] = {
        { 9, { 0, 1500, 2500, 4000, 6000, 8500, 12000, 17000, 25000 },
            { 1800, 2650, 3700, 5350, 7800, 10950, 15400, 21750, 31950 } },
        { 6, { 0, 2000, 5000, 9000, 15000, 20000 }, { 2500, 3300, 6750, 11800, 19700, 26250 } },
    };
    for (const Case& c : cases) {
        const auto curve = CLB_3D_Layout_Curve(Size, c.Petrol.data(), c.Gas.data(), c.Nodes);
        ASSERT_TRUE(curve);
        ASSERT_EQ(int(curve->X.size()), c.Nodes);
        ASSERT_EQ(int(curve->Segments.size()), c.Nodes - 1);
        for (int i = 0; i < c.Nodes; ++i) {
            // x grows with petrol time, while y shrinks with gas time because it runs downwards.
            // Petrol 5000 lands at 5000 * 535 / 25000 = 107, gas 8000 at 280 - 70 = 210.
            EXPECT_DOUBLE_EQ(curve->X[size_t(i)], c.Petrol[size_t(i)] * 535.0 / 25000);
            EXPECT_DOUBLE_EQ(curve->Y[size_t(i)], 280 - c.Gas[size_t(i)] * 280.0 / 32000);
            // Floating point lands a hair below the integer; the read-back must not lose a microsecond to it.
            EXPECT_EQ(Diagram_Petrol_Of_X(Size, curve->X[size_t(i)]), c.Petrol[size_t(i)]) << c.Nodes << " " << i;
            EXPECT_EQ(Diagram_Gas_Of_Y(Size, curve->Y[size_t(i)]), c.Gas[size_t(i)]) << c.Nodes << " " << i;
        }
    }
    // Between two microseconds the value is truncated, not rounded.
    EXPECT_EQ(Diagram_Petrol_Of_X(Size, 100.6), 4700); // 4700.93
    EXPECT_EQ(Diagram_Gas_Of_Y(Size, 100.3), 20537); // 20537.14
}

TEST(Diagram_3D_Layout, SegmentLengthAndAngle)
{
    struct Case {
        double X1, Y1, Length, Angle;
    };
    // The slope alone gives an angle between -90 and 90, so leftward segments need half a turn
    // more: for -10, -10 the slope gives 45 and the result is 225.
    const Case cases[] = {
        { 10, 10, std::sqrt(200.0), 45 },
        { 10, -10, std::sqrt(200.0), -45 },
        { 30, 0, 30, 0 },
        { 0, 10, 10, 270 }, // straight down: dx 0 turns by half a turn
        { 0, -10, 10, 90 },
        { -10, 0, 10, 180 },
        { -10, -10, std::sqrt(200.0), 225 },
    };
    for (const Case& c : cases) {
        const Diagram_Segment_3D s = Diagram_Segment_Between(0, 0, c.X1, c.Y1);
        EXPECT_DOUBLE_EQ(s.Length, c.Length) << c.X1 << "," << c.Y1;
        EXPECT_NEAR(s.Angle, c.Angle, 1e-9) << c.X1 << "," << c.Y1;
    }
}

TEST(Diagram_3D_Layout, NothingIsLaidOutWithAZeroSize)
{
    const std::array<int, 6> p { 0, 2000, 5000, 9000, 15000, 20000 };
    const std::array<int, 6> g { 2500, 3300, 6750, 11800, 19700, 26250 };
    // Each size has one zero field, and no curve may come back for it. The petrol read-back gives
    // 0 as well, even where the height is the zero one and the petrol formula has no use for it.
    for (Diagram_Size_3D s : { Diagram_Size_3D { 0, 280, 25000, 32000 }, Diagram_Size_3D { 535, 0, 25000, 32000 },
             Diagram_Size_3D { 535, 280, 0, 32000 }, Diagram_Size_3D { 535, 280, 25000, 0 } }) {
        EXPECT_FALSE(CLB_3D_Layout_Curve(s, p.data(), g.data(), 6));
        EXPECT_EQ(Diagram_Petrol_Of_X(s, 100), 0);
    }
}

TEST(Diagram_3D_Layout, LiveMarks)
{
    EXPECT_DOUBLE_EQ(Diagram_Live_X(Size, 30000), 535); // beyond the axis: on the right edge
    EXPECT_DOUBLE_EQ(Diagram_Live_X(Size, 25000), 535);
    EXPECT_DOUBLE_EQ(Diagram_Live_X(Size, 5000), 107);
    EXPECT_DOUBLE_EQ(Diagram_Gas_Mark_Y(Size, 8000), 210);
    EXPECT_DOUBLE_EQ(Diagram_Vacuum_Mark_Y(Size, 96), 140); // half of 1.92 bar
}

TEST(Diagram_3D_Scales, CountsAndPlaces)
{
    struct Case {
        int P, Labels, Lines;
    };
    // Labels stand on whole 5 ms steps, while the lines add one at the right edge if the axis ends
    // between steps. 22000 has labels at 0, 5, 10, 15 and 20 ms, and a sixth line at 22 ms.
    const Case cases[] = { { 25000, 6, 6 }, { 20000, 5, 5 }, { 22000, 5, 6 }, { 32000, 7, 8 } };
    for (const Case& c : cases) {
        EXPECT_EQ(Diagram_Bottom_Label_Count(c.P), c.Labels) << c.P;
        EXPECT_EQ(Diagram_Vertical_Line_Count(c.P), c.Lines) << c.P;
        // The last grid line stands on the right edge whether or not the axis ends on a 5 ms step.
        EXPECT_DOUBLE_EQ(Diagram_Vertical_Line_X(535, c.P, c.Lines - 1), 535) << c.P;
    }
    EXPECT_DOUBLE_EQ(Diagram_Vertical_Line_X(535, 22000, 4), 535.0 / 22 * 20);
    EXPECT_DOUBLE_EQ(Diagram_Bottom_Label_X(535, 25000, 1), 97);
    EXPECT_DOUBLE_EQ(Diagram_Bottom_Label_X(535, 25000, 0), -10);
    EXPECT_DOUBLE_EQ(Diagram_Side_Label_Y(280, 1), 228.25);
    EXPECT_DOUBLE_EQ(Diagram_Horizontal_Line_Y(280, 0), 280);
    EXPECT_DOUBLE_EQ(Diagram_Horizontal_Line_Y(280, 6), 17.5);
    EXPECT_DOUBLE_EQ(Diagram_Horizontal_Line_Y(280, 7), 0);
    EXPECT_EQ(Diagram_Right_Label_Text(1, QLatin1Char('.')), QStringLiteral("0.30"));
    EXPECT_EQ(Diagram_Right_Label_Text(4, QLatin1Char(',')), QStringLiteral("1,20"));
    EXPECT_EQ(Diagram_Right_Label_Text(6, QLatin1Char('.')), QStringLiteral("1.80"));
}

TEST(Diagram_3D_Records, RPMConstantByInjectionKind)
{
    EXPECT_EQ(Diagram_RPM_Constant(true, true, false), 60000000);
    EXPECT_EQ(Diagram_RPM_Constant(true, false, false), 300000000);
    EXPECT_EQ(Diagram_RPM_Constant(true, false, true), 300000000); // non-sequential wins over mono
    EXPECT_EQ(Diagram_RPM_Constant(false, false, true), 30000000);
    EXPECT_EQ(Diagram_RPM_Constant(false, true, false), 120000000);
}

TEST(Diagram_3D_Records, MaximumRPMRecordsOnlyAbove10000UsOfPetrol)
{
    Max_RPM_Record_3D r;
    // 10000 us of live petrol time never records, however high the gas time.
    EXPECT_EQ(r.Update(10000, 20000, 12000, 10000, 120000000), Mark_Change_3D::None);
    EXPECT_TRUE(r.RPM_Text.isEmpty());
    // The third value is the divisor, so a zero has to be turned away before the speed is worked
    // out.
    EXPECT_EQ(r.Update(10500, 20000, 0, 10500, 120000000), Mark_Change_3D::None); // no live gas
    EXPECT_EQ(r.Update(10500, 20000, 12000, 10001, 120000000), Mark_Change_3D::Rebuild);
    EXPECT_EQ(r.RPM_Text, QStringLiteral("10000"));
    EXPECT_EQ(r.Max_Gas, 20000);
    EXPECT_EQ(r.Petrol, 10500);
    // Lower gas keeps the record, and an unchanged mark is not built again.
    EXPECT_EQ(r.Update(11000, 19000, 13000, 11000, 120000000), Mark_Change_3D::None);
    EXPECT_EQ(r.Update(12000, 22000, 14000, 12000, 60000000), Mark_Change_3D::Rebuild);
    EXPECT_EQ(r.RPM_Text, QStringLiteral("4285")); // 60000000 / 14000 = 4285.7, truncated
    r.Reset();
    EXPECT_TRUE(r.RPM_Text.isEmpty());
    EXPECT_EQ(r.Max_Gas, 0);
}

TEST(Diagram_3D_Records, MinimumPetrolTakesGasOnlyInGasMode)
{
    Min_Petrol_Record_3D r;
    // Min starts at 32000, so a first time below that becomes the record. The third argument is
    // the live petrol time, and 0 there leaves the start value alone.
    EXPECT_EQ(r.Update(3000, 4000, 0, true), Mark_Change_3D::None); // no live petrol: nothing
    EXPECT_EQ(r.Min, 32000);
    EXPECT_EQ(r.Update(3000, 4000, 3000, false), Mark_Change_3D::Rebuild);
    EXPECT_EQ(r.Gas, 1);
    // 3500 does not beat the record of 3000, so the 1 stored outside gas mode is not replaced yet.
    EXPECT_EQ(r.Update(3500, 4000, 3500, true), Mark_Change_3D::None);
    EXPECT_EQ(r.Update(2500, 3800, 2500, true), Mark_Change_3D::Rebuild);
    EXPECT_EQ(r.Min, 2500);
    EXPECT_EQ(r.Gas, 3800);
    r.Reset();
    EXPECT_EQ(r.Min, 32000);
    EXPECT_EQ(r.Update(4000, 5000, 4000, true), Mark_Change_3D::Rebuild);
}

TEST(Diagram_3D_Selection, LeftButtonAndTheIdleNode)
{
    struct Case {
        bool Ticked, Pair;
        int Idle, Node;
        bool Selectable;
    };
    // With Idle_Ticked on, the node at Idle_Index is held and cannot be selected with the left
    // button. Index 2 with the pair holds 2 and 1, and leaves 3 free.
    const Case cases[] = {
        { true, false, 2, 2, false }, { false, false, 2, 2, true }, { true, false, 2, 1, true },
        { true, true, 2, 1, false }, // the pair holds the node before it too
        { true, true, 2, 3, true }, { true, false, 0, 0, false }, // index 0 means node 0
    };
    for (const Case& c : cases) {
        Diagram_Selection_3D s;
        s.Idle_Ticked = c.Ticked;
        s.Idle_Pair = c.Pair;
        s.Idle_Index = c.Idle;
        s.Select_Node(c.Node, 0);
        // Selected has to start at a value that is no node. Were it 0, the last case would look
        // like a successful selection of node 0.
        EXPECT_EQ(s.Selected == c.Node, c.Selectable) << c.Ticked << c.Pair << c.Idle << c.Node;
        EXPECT_EQ(s.Selection_Mode, c.Selectable);
    }
    Diagram_Selection_3D s;
    s.Idle_Ticked = true;
    s.Idle_Pair = true;
    s.Idle_Index = 3;
    EXPECT_EQ(s.Idle_Nodes(), (std::vector<int> { 3, 2 }));
    s.Idle_Ticked = false;
    EXPECT_TRUE(s.Idle_Nodes().empty());
}

TEST(Diagram_3D_Selection, RightButtonFixesAndReleasesButNeverTheEnds)
{
    Diagram_Selection_3D s;
    s.Nodes = 6;
    s.Digit(2);
    // The second argument is the button, 1 for the right one. Fixing a node also drops the
    // selection made by the digit.
    EXPECT_TRUE(s.Select_Node(3, 1));
    EXPECT_EQ(s.Fixed, 3);
    EXPECT_TRUE(s.Fixed_Flag);
    EXPECT_TRUE(s.Frame_Flag);
    EXPECT_EQ(s.Selected, -1);
    EXPECT_TRUE(s.Select_Node(3, 1)); // again: released
    // 0 can stand for no fixed node, because node 0 is an end of the curve and cannot be fixed.
    EXPECT_EQ(s.Fixed, 0);
    EXPECT_FALSE(s.Fixed_Flag);
    EXPECT_FALSE(s.Select_Node(0, 1));
    EXPECT_FALSE(s.Select_Node(5, 1));
    EXPECT_FALSE(s.Fixed_Flag);
    s.Select_Node(4, 1);
    s.Release(1);
    EXPECT_FALSE(s.Fixed_Flag);
    EXPECT_FALSE(s.Frame_Flag);
}

TEST(Diagram_3D_Selection, ArrowsOnlyAfterADigitAndDiagonalsNotAtTheEnds)
{
    Diagram_Selection_3D s;
    // A digit selects its node and permits the arrows. Diagonal moves also need a node between two
    // others, so 0 and 8, the ends of nine nodes, are refused them.
    s.Digit(4);
    EXPECT_TRUE(s.Arrows_Allowed());
    EXPECT_TRUE(s.Diagonals_Allowed());
    s.Pointer_Select(4); // the pointer withdraws the permission
    EXPECT_EQ(s.Selected, 4);
    EXPECT_FALSE(s.Moved);
    EXPECT_FALSE(s.Arrows_Allowed());
    s.Digit(0);
    EXPECT_TRUE(s.Arrows_Allowed());
    EXPECT_FALSE(s.Diagonals_Allowed());
    s.Digit(8);
    EXPECT_FALSE(s.Diagonals_Allowed());
    s.Release(0);
    EXPECT_EQ(s.Selected, -1);
    EXPECT_FALSE(s.Arrows_Allowed());
}

TEST(Diagram_3D_History, TwentyEntriesRotationAndButtons)
{
    Diagram_History_3D h;
    // Gives each curve its own numbers, so a read-back shows where it came from: base 20000 puts
    // 20000 + 100 + 8 = 20108 in g[8].
    auto curve = [](int base) {
        std::array<int, 9> p {}, g {};
        for (int i = 0; i < 9; ++i) {
            p[size_t(i)] = base + i;
            g[size_t(i)] = base + 100 + i;
        }
        return std::pair { p, g };
    };
    const auto [p1, g1] = curve(1000);
    h.Save(p1, g1);
    EXPECT_FALSE(h.Back_Enabled());
    EXPECT_FALSE(h.Forward_Enabled());
    EXPECT_FALSE(h.Back());
    for (int k = 2; k <= 21; ++k) {
        const auto [p, g] = curve(1000 * k);
        h.Save(p, g);
    }
    // The 21st push dropped the first curve.
    ASSERT_EQ(h.Count(), 20);
    EXPECT_EQ(h.Position, 20);
    EXPECT_EQ(h.Entries.front()[0], 2000);
    EXPECT_EQ(h.Entries.back()[0], 21000);
    EXPECT_TRUE(h.Back_Enabled());
    EXPECT_FALSE(h.Forward_Enabled());

    std::array<int, 9> p {}, g {};
    // The current curve is the last entry. Back moves it to the front, so the one before it
    // becomes last, and Position goes from 20 to 19. Forward turns the list the other way and
    // stops once Position equals the count, since the rotation itself has no end.
    ASSERT_TRUE(h.Back());
    EXPECT_EQ(h.Position, 19);
    h.Last(p, g);
    EXPECT_EQ(p[0], 20000);
    EXPECT_EQ(g[8], 20108);
    EXPECT_EQ(h.Entries.front()[0], 21000); // the last moved to the front
    ASSERT_TRUE(h.Back());
    h.Last(p, g);
    EXPECT_EQ(p[0], 19000);
    ASSERT_TRUE(h.Forward());
    ASSERT_TRUE(h.Forward());
    EXPECT_EQ(h.Position, 20);
    h.Last(p, g);
    EXPECT_EQ(p[0], 21000);
    EXPECT_FALSE(h.Forward());
}

TEST(Diagram_3D_History, SixNodeCurveCarriesNinePairs)
{
    Diagram_History_3D h;
    // Six nodes leave three pairs unused, yet they must be saved and returned too; the odd tail
    // values would show a loss.
    const std::array<int, 9> p { 0, 2000, 5000, 9000, 15000, 20000, 777, 888, 999 };
    const std::array<int, 9> g { 2500, 3300, 6750, 11800, 19700, 26250, 1, 2, 3 };
    h.Save(p, g);
    std::array<int, 9> rp {}, rg {};
    h.Last(rp, rg);
    EXPECT_EQ(rp, p);
    EXPECT_EQ(rg, g);
}

TEST(Diagram_3D_Map_Count, Table)
{
    // Petrol times of the nodes. A point falls into the band between two neighbours, and its
    // deviation is added to both.
    const std::array<int, 9> nodes { 0, 2000, 4000, 6000, 8000, 10000, 14000, 18000, 25000 };
    struct Case {
        const char* Name;
        std::vector<int> Gas, Petrol; // units of 10 us
        const char* Message;
        int Used;
        std::array<int, 9> Sums, Counts;
    };
    // Gas 390 and petrol 250 are 3900 and 2500 us. Both lie between nodes 1 and 2, so 3900 - 2500
    // = 1400 goes to each. Gas outside the band is replaced by the nearer node: for petrol 6500
    // and gas 12000 that is 8000, giving 1500. A deviation must exceed 1000 to be used.
    const Case cases[] = {
        { "no pair", { 300, 0 }, { 0, 500 }, "Error_MAP_Ctrl_No_Pair", 0, {}, {} },
        { "exactly 1000 apart is no deviation", { 300 }, { 400 }, "Error_MAP_Ctrl_No_Calc", 0, {}, {} },
        // 5000 against 3000: the band's lower node (4000) is only 1000 away, so the point is not used.
        { "deviation but no usable point", { 300 }, { 500 }, "Error_MAP_Ctrl_No_Pair", 0, {}, {} },
        { "gas inside the band", { 390 }, { 250 }, "Error_MAP_Ctrl", 1, { 0, 1400, 1400 }, { 0, 1, 1 } },
        { "gas above the band takes the upper node", { 1200 }, { 650 }, "Error_MAP_Ctrl", 1, { 0, 0, 0, 1500, 1500 },
            { 0, 0, 0, 1, 1 } },
        { "beyond the last node", { 2000 }, { 3000 }, "Error_MAP_Ctrl", 1, { 0, 0, 0, 0, 0, 0, 0, -10000, -10000 },
            { 0, 0, 0, 0, 0, 0, 0, 1, 1 } },
        { "two points summed", { 390, 350 }, { 250, 220 }, "Error_MAP_Ctrl", 2, { 0, 2700, 2700 }, { 0, 2, 2 } },
    };
    for (const Case& c : cases) {
        // Points in the same band add up: 1400 and 3500 - 2200 = 1300 make 2700 with a count of 2.
        // Petrol beyond the last node uses the last band.
        const auto r = CLB_3D_Map_Control_Count(nodes.data(), 9, c.Gas.data(), c.Petrol.data(), int(c.Gas.size()));
        EXPECT_EQ(r.Message, QString::fromLatin1(c.Message)) << c.Name;
        EXPECT_EQ(r.Ask, c.Used > 0) << c.Name;
        EXPECT_EQ(r.Used, c.Used) << c.Name;
        EXPECT_EQ(r.Sums, c.Sums) << c.Name;
        EXPECT_EQ(r.Counts, c.Counts) << c.Name;
    }
}

TEST(Diagram_3D_Map_Count, NeverReadsBeforeTheFirstNode)
{
    // A first node above the point's petrol time would make j = 0; node j - 1 must not be touched (the sanitizer
    // catches a read of index -1).
    const std::array<int, 6> nodes { 6000, 7000, 9000, 12000, 16000, 20000 };
    const int gas[] = { 450 }, petrol[] = { 200 };
    const auto r = CLB_3D_Map_Control_Count(nodes.data(), 6, gas, petrol, 1);
    EXPECT_TRUE(r.Deviation);
    // j is held at 1: band 6000..7000, gas 4500 is below it, T = 6000, 4000 away from 2000.
    EXPECT_EQ(r.Counts[0], 1);
    EXPECT_EQ(r.Counts[1], 1);
    EXPECT_EQ(r.Sums[0], 4000);
}

TEST(Diagram_3D_Transmit, PhasesOnAFakeClock)
{
    Transmit_Phases_3D t;
    EXPECT_FALSE(t.Restart(false, true, 0)); // offline nothing is sent
    EXPECT_FALSE(t.Restart(true, false, 0)); // no node selected
    EXPECT_EQ(t.Current(), Transmit_Phases_3D::Phase::Stopped);
    ASSERT_TRUE(t.Restart(true, true, 0));
    EXPECT_EQ(t.Advance(999), Transmit_Phases_3D::Fired::Nothing);
    // The wait starts again at 500, so sending is due at 1500 and no longer at 1000.
    ASSERT_TRUE(t.Restart(true, true, 500)); // a change in the first second waits a full second again
    EXPECT_EQ(t.Advance(1499), Transmit_Phases_3D::Fired::Nothing);
    // Sending opens a second phase of 2000 ms in which input is locked, so the unlocking is due at
    // 1500 + 2000 = 3500.
    EXPECT_EQ(t.Advance(1500), Transmit_Phases_3D::Fired::Send);
    EXPECT_TRUE(t.Input_Locked());
    EXPECT_EQ(t.Interval_Ms(), 2000);
    EXPECT_EQ(t.Advance(3499), Transmit_Phases_3D::Fired::Nothing);
    EXPECT_EQ(t.Advance(3500), Transmit_Phases_3D::Fired::Unlock);
    EXPECT_FALSE(t.Input_Locked());
    EXPECT_EQ(t.Current(), Transmit_Phases_3D::Phase::Stopped);
    EXPECT_EQ(t.Advance(100000), Transmit_Phases_3D::Fired::Nothing);
}

TEST(Diagram_3D_Transmit, AKeyChangeDuringTheLockIsStillSent)
{
    Transmit_Phases_3D t;
    t.Restart(true, true, 0);
    ASSERT_EQ(t.Advance(1000), Transmit_Phases_3D::Fired::Send);
    // The lock begun at 1000 would last until 3000. The restart replaces it with a new wait of one
    // second, so the change goes out at 1500 + 1000 = 2500.
    ASSERT_TRUE(t.Restart(true, true, 1500));
    EXPECT_EQ(t.Advance(2500), Transmit_Phases_3D::Fired::Send);
}
