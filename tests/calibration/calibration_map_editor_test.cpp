#include "calibration/calibration_car_file.h"
#include "calibration/calibration_map_editor.h"
#include "map_transmit_words.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{

using Points = std::vector<int>;

const Points Default_Gas { 2000, 3840, 5680, 7520, 10280, 13040, 16720, 20400, 25000 };
const Points Default_Petrol { 0, 2000, 4000, 6000, 9000, 12000, 16000, 20000, 25000 };

// A nine-point default map on a 500 x 320 plotting area: a pick reaches 300 us of
// petrol and 600 us of gas.
struct Editor_Fixture {
    explicit Editor_Fixture(int firmware = 300, Map_Editor_Options options = {})
        : Editor(Map, options)
    {
        Map.CLB_Set_Default_Map({ 1, true, false });
        Editor.Set_Firmware(firmware);
        Editor.Set_Plot_Size(500, 320);
    }

    Points Gas() const
    {
        return Points(Map.CLB_Gas_Points.begin(), Map.CLB_Gas_Points.begin() + Map.CLB_Last_Point + 1);
    }
    Points Petrol() const
    {
        return Points(Map.CLB_Petrol_Points.begin(), Map.CLB_Petrol_Points.begin() + Map.CLB_Last_Point + 1);
    }
    int P(int i) const { return Map.CLB_Petrol_Points[std::size_t(i)]; }
    int G(int i) const { return Map.CLB_Gas_Points[std::size_t(i)]; }

    // Hover over the point, press the left button, move to the target and release there.
    void Drag(int point, int petrol, int gas)
    {
        Editor.Mouse_Move(P(point), G(point));
        ASSERT_EQ(Map.Selected_Point, point);
        Editor.Mouse_Down(true);
        Editor.Mouse_Move(petrol, gas);
        Editor.Mouse_Up(petrol, gas);
    }

    // A right press on the point; short ones are released before the timer ticks.
    void Right_Press(int point, bool short_press)
    {
        Editor.Mouse_Move(P(point), G(point));
        Editor.Mouse_Down(false);
        if (!short_press)
            Editor.Timer_KnikPointTimer();
        Editor.Mouse_Up(P(point), G(point));
    }

    Calibration_Map_Class Map;
    Calibration_Map_Editor Editor;
};

Points With(Points points, std::initializer_list<std::pair<int, int>> changes)
{
    for (const auto& [index, value] : changes)
        points[std::size_t(index)] = value;
    return points;
}

} // namespace

TEST(Calibration_Map_Editor, FirmwareClasses)
{
    struct Case {
        int Version;
        bool Free, Idle_Pair, MAP_Pairs;
    };
    const Case cases[] = { { 100, false, false, false }, { 155, true, true, true }, { 199, true, true, true },
        { 200, false, false, false }, { 204, false, false, false }, { 205, true, false, false },
        { 248, true, false, true }, { 253, true, true, true }, { 428, true, false, true }, { 430, true, true, true },
        { 900, true, false, false } };
    for (const Case& c : cases) {
        EXPECT_EQ(CLB_Free_Gas_Order(c.Version), c.Free) << c.Version;
        EXPECT_EQ(CLB_Idle_Pair_Capability(c.Version), c.Idle_Pair) << c.Version;
        EXPECT_EQ(CLB_MAP_Pairs_Capability(c.Version), c.MAP_Pairs) << c.Version;
    }
}

TEST(Calibration_Map_Editor, PixelConversions)
{
    Editor_Fixture f;
    EXPECT_EQ(f.Editor.X_Of_Petrol(25000), 500);
    EXPECT_EQ(f.Editor.X_Of_Petrol(1249), 24); // trunc(1249 x 500 / 25000)
    EXPECT_EQ(f.Editor.Y_Of_Gas(0), 320);
    EXPECT_EQ(f.Editor.Y_Of_Gas(32000), 0);
    EXPECT_EQ(f.Editor.Petrol_Of_X(101), 5050);
    EXPECT_EQ(f.Editor.Gas_Of_Y(319), 100);
}

// One drag per row: firmware, point, target -> expected map (and the side of the last point).
TEST(Calibration_Map_Editor, Drags)
{
    struct Case {
        const char* Name;
        int Firmware;
        int Point;
        int Petrol, Gas;
        Points Expected_Petrol;
        Points Expected_Gas;
        bool On_Border;
    };
    const Points corner_gas { 2000, 4400, 6800, 9200, 12800, 16400, 21200, 26000, 32000 };
    const Case cases[] = {
        { "petrol 1201 quantises to 1250", 300, 1, 1201, 3840, With(Default_Petrol, { { 1, 1250 } }),
            With(Default_Gas, { { 1, 3850 } }), true },
        { "petrol 1300 stays", 300, 1, 1300, 3800, With(Default_Petrol, { { 1, 1300 } }),
            With(Default_Gas, { { 1, 3800 } }), true },
        { "up to the neighbour's petrol is refused", 300, 3, 9000, 7500, Default_Petrol, Default_Gas, true },
        { "just below the neighbour is taken", 300, 3, 8950, 7500, With(Default_Petrol, { { 3, 8950 } }),
            With(Default_Gas, { { 3, 7500 } }), true },
        { "free gas order passes the neighbour's gas", 300, 3, 6000, 11000, Default_Petrol,
            With(Default_Gas, { { 3, 11000 } }), true },
        { "firmware 200..204 keeps the gas order", 202, 3, 6000, 11000, Default_Petrol, Default_Gas, true },
        { "firmware below 155 keeps the gas order", 100, 3, 6000, 5000, Default_Petrol, Default_Gas, true },
        { "firmware below 155 between the neighbours", 100, 3, 6000, 8000, Default_Petrol,
            With(Default_Gas, { { 3, 8000 } }), true },
        { "last point down the right border rescales 1..8", 300, 8, 25000, 28000, Default_Petrol,
            { 2000, 4080, 6160, 8240, 11360, 14480, 18640, 22800, 28000 }, true },
        // At the corner itself the release counts it on the right border.
        { "last point reaching the top turns the corner", 300, 8, 25000, 32000, Default_Petrol, corner_gas, true },
        { "point 0 lifts the whole line", 300, 0, 0, 3000, Default_Petrol,
            { 3000, 4840, 6680, 8520, 11280, 14040, 17720, 21400, 26000 }, true },
        { "point 0 lifting the last point to the range turns the corner", 300, 0, 0, 9500, Default_Petrol, corner_gas,
            false },
        { "a middle point reaching the range is undone", 300, 7, 20000, 32000, Default_Petrol, Default_Gas, true },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        Editor_Fixture f(c.Firmware);
        f.Drag(c.Point, c.Petrol, c.Gas);
        EXPECT_EQ(f.Petrol(), c.Expected_Petrol);
        EXPECT_EQ(f.Gas(), c.Expected_Gas);
        EXPECT_EQ(f.Map.Last_Point_On_Border, c.On_Border);
        EXPECT_EQ(f.Map.Selected_Point, -1); // the release ends the selection
        EXPECT_EQ(f.Map.Gas_Backup, f.Map.CLB_Gas_Points);
    }
}

TEST(Calibration_Map_Editor, LastPointOnTheTopBorder)
{
    Editor_Fixture f;
    const Points corner_gas { 2000, 4400, 6800, 9200, 12800, 16400, 21200, 26000, 32000 };
    // Up to the top, then left along it: the petrol times of 1..8 shrink toward the target.
    f.Editor.Mouse_Move(25000, 25000);
    f.Editor.Mouse_Down(true);
    f.Editor.Mouse_Move(25000, 32000);
    EXPECT_FALSE(f.Map.Last_Point_On_Border);
    EXPECT_EQ(f.Editor.Cursor, Map_Cursor::Horizontal_Split);
    f.Editor.Mouse_Move(20000, 32000);
    f.Editor.Mouse_Up(20000, 32000);
    EXPECT_EQ(f.Petrol(), (Points { 0, 1600, 3200, 4800, 7200, 9600, 12800, 16000, 20000 }));
    EXPECT_EQ(f.Gas(), corner_gas);
    EXPECT_FALSE(f.Map.Last_Point_On_Border);

    // Left of 10000 us the top border refuses.
    f.Drag(8, 9000, 32000);
    EXPECT_EQ(f.P(8), 20000);

    // Pushed beyond the corner it runs down the right border by the overshoot.
    f.Drag(8, 26000, 32000);
    EXPECT_TRUE(f.Map.Last_Point_On_Border);
    EXPECT_EQ(f.Petrol(), Default_Petrol);
    EXPECT_EQ(f.Gas(), (Points { 2000, 4320, 6640, 8960, 12440, 15920, 20560, 25200, 31000 }));
}

TEST(Calibration_Map_Editor, HingeByAShortRightPress)
{
    Editor_Fixture f;
    f.Right_Press(4, false);
    EXPECT_EQ(f.Editor.CLB_Break_Point, 0) << "a long press marks nothing";

    f.Right_Press(4, true);
    EXPECT_EQ(f.Editor.CLB_Break_Point, 4);
    EXPECT_TRUE(f.Editor.Hinge_Mode);
    EXPECT_EQ(f.Map.Selected_Point, -1);

    f.Right_Press(8, true);
    EXPECT_EQ(f.Editor.CLB_Break_Point, 4) << "only middle points are hinges";

    // The hinge holds the points up to it.
    f.Drag(8, 25000, 28000);
    EXPECT_EQ(f.Gas(), (Points { 2000, 3840, 5680, 7520, 10280, 13603, 18033, 22463, 28000 }));

    // In hinge mode a left press opens the timer too: moves wait, and a short click on the hinge cancels it.
    f.Editor.Mouse_Move(f.P(4), f.G(4));
    f.Editor.Mouse_Down(true);
    EXPECT_TRUE(f.Editor.Timer_KnikPoint_Running);
    f.Editor.Mouse_Move(f.P(4) + 500, f.G(4));
    EXPECT_EQ(f.P(4), 9000);
    f.Editor.Mouse_Up(f.P(4), f.G(4));
    EXPECT_EQ(f.Editor.CLB_Break_Point, 0);
    EXPECT_FALSE(f.Editor.Hinge_Mode);
}

TEST(Calibration_Map_Editor, PointZeroWithAHinge)
{
    Editor_Fixture f;
    f.Right_Press(3, true);
    ASSERT_EQ(f.Editor.CLB_Break_Point, 3);
    f.Editor.Timer_KnikPointTimer();
    // Points 0..2 are rescaled toward the hinge; the rest stays.
    f.Editor.Mouse_Move(0, 2000);
    f.Editor.Mouse_Down(true);
    f.Editor.Timer_KnikPointTimer();
    f.Editor.Mouse_Move(0, 3000);
    f.Editor.Mouse_Up(0, 3000);
    // r = (7520 - 3000) / (7520 - 2000); gas_1 = 7520 - round(r x 3680) = 4507, gas_2 = 7520 - round(r x 1840) = 6013.
    EXPECT_EQ(f.Gas(), With(Default_Gas, { { 0, 3000 }, { 1, 4507 }, { 2, 6013 } }));
}

TEST(Calibration_Map_Editor, Keys)
{
    Editor_Fixture f;
    f.Editor.Key_Arrow(Map_Arrow::Up);
    EXPECT_EQ(f.Gas(), Default_Gas) << "arrows need a point selected by key";

    f.Editor.Key_Digit(9, false);
    EXPECT_EQ(f.Map.Selected_Point, -1);

    f.Editor.Key_Digit(3, false);
    EXPECT_EQ(f.Map.Selected_Point, 3);
    EXPECT_TRUE(f.Editor.Key_Selection);
    f.Editor.Key_Arrow(Map_Arrow::Up); // 7570 quantises to 7550
    f.Editor.Key_Arrow(Map_Arrow::Right);
    f.Editor.Key_Arrow(Map_Arrow::Right);
    EXPECT_EQ(f.G(3), 7550);
    EXPECT_EQ(f.P(3), 6100);
    f.Editor.Mouse_Move(0, 0);
    EXPECT_EQ(f.P(3), 6100) << "the mouse leaves a key selection alone";

    f.Editor.Key_Digit(3, false);
    EXPECT_EQ(f.Map.Selected_Point, -1);
    EXPECT_FALSE(f.Editor.Key_Selection);

    // The last point follows its border: up the right border, then along the top.
    f.Editor.Key_Digit(8, true);
    for (int i = 0; i < 140; ++i)
        f.Editor.Key_Arrow(Map_Arrow::Left);
    EXPECT_EQ(f.G(8), 32000);
    EXPECT_FALSE(f.Map.Last_Point_On_Border);
    f.Editor.Key_Arrow(Map_Arrow::Up);
    EXPECT_EQ(f.P(8), 24950);
    f.Editor.Key_Arrow(Map_Arrow::Right);
    f.Editor.Key_Arrow(Map_Arrow::Right);
    EXPECT_EQ(f.P(8), 25000);
    EXPECT_TRUE(f.Map.Last_Point_On_Border);

    f.Editor.Key_Release();
    EXPECT_EQ(f.Map.Selected_Point, -1);
    f.Editor.Key_Arrow(Map_Arrow::Down);
    EXPECT_EQ(f.P(8), 25000);
}

TEST(Calibration_Map_Editor, HingeByKeys)
{
    Editor_Fixture f;
    f.Editor.Key_Arm_Left_Click();
    EXPECT_FALSE(f.Editor.Left_Click_Armed) << "O needs a marked point";

    f.Editor.Key_Hold_P(true);
    f.Editor.Key_Digit(5, true);
    f.Editor.Key_Hold_P(false);
    EXPECT_EQ(f.Editor.CLB_Break_Point, 5);
    EXPECT_EQ(f.Map.Selected_Point, -1);

    f.Editor.Key_Arm_Left_Click();
    EXPECT_TRUE(f.Editor.Left_Click_Armed);
    f.Editor.Key_Digit(5, true);
    EXPECT_EQ(f.Editor.CLB_Break_Point, 0);
    EXPECT_FALSE(f.Editor.Left_Click_Armed);

    // Esc drops an armed O.
    f.Editor.Key_Hold_P(true);
    f.Editor.Key_Digit(2, true);
    f.Editor.Key_Hold_P(false);
    f.Editor.Key_Arm_Left_Click();
    f.Editor.Key_Release();
    f.Editor.Key_Digit(2, true);
    EXPECT_EQ(f.Editor.CLB_Break_Point, 2);
    EXPECT_EQ(f.Map.Selected_Point, 2);
}

TEST(Calibration_Map_Editor, IdleMarkingHoldsPoints)
{
    struct Case {
        int Firmware;
        int Idle_Set; // 0: as marking chooses
        int Expected_Idle;
        std::vector<bool> Pickable; // points 0..4
    };
    const Case cases[] = {
        { 300, 0, 2, { true, false, false, true, true } },
        { 220, 0, 1, { true, false, true, true, true } },
        { 300, 4, 4, { true, true, true, false, false } },
        { 220, 4, 4, { true, true, true, true, false } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Firmware * 10 + c.Idle_Set);
        Editor_Fixture f(c.Firmware);
        f.Map.CLB_Idle_Point = c.Idle_Set;
        f.Editor.Set_Idle_Marking(true);
        EXPECT_EQ(f.Map.CLB_Idle_Point, c.Expected_Idle);
        for (int i = 0; i < 5; ++i) {
            f.Editor.Mouse_Move(f.P(i), f.G(i));
            EXPECT_EQ(f.Map.Selected_Point == i, bool(c.Pickable[std::size_t(i)])) << "mouse " << i;
            f.Editor.Key_Release();
            f.Editor.Key_Digit(i, true);
            EXPECT_EQ(f.Map.Selected_Point == i, bool(c.Pickable[std::size_t(i)])) << "key " << i;
            f.Editor.Key_Release();
        }
    }

    // Idle marking is the anchor of the last point: the idle point and the ones below stay.
    Editor_Fixture f;
    f.Map.CLB_Idle_Point = 4;
    f.Editor.Set_Idle_Marking(true);
    f.Drag(8, 25000, 28000);
    EXPECT_EQ(f.Gas(), (Points { 2000, 3840, 5680, 7520, 10280, 13603, 18033, 22463, 28000 }));
}

TEST(Calibration_Map_Editor, FactorViewRoundTrip)
{
    Editor_Fixture f;
    f.Editor.CLB_Switch_Diagram(true);
    EXPECT_EQ(f.Map.CLB_Gas_Range, 25000);
    EXPECT_EQ(f.Editor.Factors[1], 19200); // 3840 x 10000 / 2000
    EXPECT_EQ(f.Editor.Factors[0], 19200); // point 0 takes point 1's factor
    EXPECT_EQ(f.Editor.Factors[4], 11422); // 10280 x 10000 / 9000, truncated
    EXPECT_EQ(f.Editor.Factors[8], 10000); // 1.00
    EXPECT_EQ(f.Editor.Factor_Step, 2000);
    f.Editor.CLB_Switch_Diagram(false);
    EXPECT_EQ(f.Map.CLB_Gas_Range, 32000);
    EXPECT_EQ(f.Gas(), Default_Gas) << "an untouched factor keeps its exact gas time";

    // Switching off caps every gas time at 32000 us.
    f.Editor.CLB_Switch_Diagram(true);
    f.Editor.Factors[8] = 14000;
    f.Editor.Factors[7] = 15000;
    f.Editor.CLB_Switch_Diagram(false);
    EXPECT_EQ(f.G(8), 32000);
    EXPECT_EQ(f.Editor.Factors[8], 12800);
    EXPECT_EQ(f.G(7), 30000);
    EXPECT_EQ(f.G(0), 2000) << "point 0 has no factor of its own";
}

TEST(Calibration_Map_Editor, FactorAxis)
{
    Editor_Fixture f;
    f.Editor.CLB_Switch_Diagram(true);
    f.Editor.Factors.fill(5000);
    f.Editor.Factor_Axis_After_Edit();
    EXPECT_EQ(f.Map.CLB_Gas_Range, 25000) << "never below 2.50";
    f.Editor.Factors[3] = 30000;
    f.Editor.Factor_Axis_After_Edit();
    EXPECT_EQ(f.Map.CLB_Gas_Range, 31000);
    EXPECT_EQ(f.Editor.Factor_Step, 2480);
    EXPECT_TRUE(f.Editor.Factor_Axis_While_Drawing());
    EXPECT_EQ(f.Map.CLB_Gas_Range, 32000);
    EXPECT_FALSE(f.Editor.Factor_Axis_While_Drawing());
}

TEST(Calibration_Map_Editor, FactorKeysAndDrag)
{
    Editor_Fixture f;
    f.Editor.CLB_Switch_Diagram(true);
    // Digits of the main row drive the factor editor, those of the pad the point editor.
    f.Editor.Key_Digit(3, false);
    EXPECT_EQ(f.Editor.Factor_Selected, 3);
    EXPECT_EQ(f.Map.Selected_Point, -1);
    f.Editor.Key_Arrow(Map_Arrow::Up);
    EXPECT_EQ(f.Editor.Factors[3], 12533 + 100); // 7520 x 10000 / 6000 = 12533
    EXPECT_EQ(f.G(3), 7579); // 6000 x 12633 / 10000, truncated
    f.Editor.Key_Digit(3, false);
    EXPECT_EQ(f.Editor.Factor_Selected, -1);
    f.Editor.Key_Digit(3, true);
    EXPECT_EQ(f.Map.Selected_Point, 3);
    f.Editor.Key_Release();

    // Point 0 moves every factor by the same amount when nothing is held.
    const auto before = f.Editor.Factors;
    f.Editor.Mouse_Move(0, before[0]);
    ASSERT_EQ(f.Editor.Factor_Selected, 0);
    f.Editor.Mouse_Down(true);
    f.Editor.Mouse_Move(0, before[0] - 1000);
    f.Editor.Mouse_Up(0, before[0] - 1000);
    for (int i = 0; i <= 8; ++i)
        EXPECT_EQ(f.Editor.Factors[std::size_t(i)], before[std::size_t(i)] - 1000) << i;
    EXPECT_EQ(f.G(8), 22500);
}

namespace
{

struct Fake_Questions : Map_Control_Questions {
    void Warning(const QString& key) override { Warnings.push_back(key); }
    bool Ask(const QString& key) override
    {
        Asked.push_back(key);
        return Answers.empty() ? false : Answers.takeFirst();
    }
    QStringList Warnings;
    QStringList Asked;
    QList<bool> Answers;
};

// MAP bins in units of 10 us: {gas layer, petrol layer}.
void Set_Bins(Calibration_Map_Class& map, std::initializer_list<std::pair<int, int>> bins)
{
    map.CLB_MAP_Gas.fill(0);
    map.CLB_MAP_Petrol.fill(0);
    int i = 0;
    for (const auto& [gas, petrol] : bins) {
        map.CLB_MAP_Gas[std::size_t(i)] = gas;
        map.CLB_MAP_Petrol[std::size_t(i)] = petrol;
        ++i;
    }
}

} // namespace

TEST(Calibration_Map_Editor, MapControlCollects)
{
    struct Case {
        const char* Name;
        std::vector<std::pair<int, int>> Bins;
        QString Warning;
        Points Sums;
        Points Counts;
    };
    const Case cases[] = {
        { "no bin with both layers", { { 500, 0 }, { 0, 600 } }, "Error_MAP_Ctrl_No_Pair", {}, {} },
        { "pairs within 1 ms", { { 500, 550 }, { 900, 1000 } }, "Error_MAP_Ctrl_No_Calc", {}, {} },
        // P = 4200 lies in 4000..6000; G = 5400 inside it: counted for points 2 and 3.
        { "a pair inside its segment", { { 540, 420 } }, "", { 0, 0, 1200, 1200, 0, 0, 0, 0, 0 },
            { 0, 0, 1, 1, 0, 0, 0, 0, 0 } },
        // G = 7200 beyond the segment end 6000 becomes 6000; 1800 still deviates.
        { "corrected toward the segment end", { { 720, 420 } }, "", { 0, 0, 1800, 1800, 0, 0, 0, 0, 0 },
            { 0, 0, 1, 1, 0, 0, 0, 0, 0 } },
        // P = 5000, G = 6800 -> 6000: only 1000 left, not counted; a deviation without a count is "no pair".
        { "corrected below the threshold", { { 680, 500 } }, "Error_MAP_Ctrl_No_Pair", {}, {} },
        // Below the segment: P = 10500 in 9000..12000, G = 8000 -> 9000.
        { "corrected toward the segment start", { { 800, 1050 } }, "", { 0, 0, 0, 0, -1500, -1500, 0, 0, 0 },
            { 0, 0, 0, 0, 1, 1, 0, 0, 0 } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        Editor_Fixture f;
        f.Map.CLB_MAP_Gas.fill(0);
        f.Map.CLB_MAP_Petrol.fill(0);
        for (std::size_t i = 0; i < c.Bins.size(); ++i) {
            f.Map.CLB_MAP_Gas[i] = c.Bins[i].first;
            f.Map.CLB_MAP_Petrol[i] = c.Bins[i].second;
        }
        EXPECT_EQ(f.Editor.Collect_Corrections(), c.Warning);
        if (c.Warning.isEmpty()) {
            EXPECT_EQ(Points(f.Editor.Correction_Sums.begin(), f.Editor.Correction_Sums.end()), c.Sums);
            EXPECT_EQ(Points(f.Editor.Correction_Counts.begin(), f.Editor.Correction_Counts.end()), c.Counts);
        }
    }
}

TEST(Calibration_Map_Editor, MapControlMethods)
{
    // Method 1 alone: averages added to the points that collected them.
    {
        Editor_Fixture f;
        Set_Bins(f.Map, { { 540, 420 }, { 560, 440 } }); // both +1200 on points 2 and 3
        f.Editor.Collect_Corrections();
        f.Editor.Corrected_Map = f.Map.CLB_Gas_Points;
        f.Editor.Method_1(false, 25);
        EXPECT_EQ(Points(f.Editor.Corrected_Map.begin(), f.Editor.Corrected_Map.end()),
            With(Default_Gas, { { 2, 6880 }, { 3, 8720 } }));
    }
    // With idle marking the idle point and the points below it are never changed.
    {
        Editor_Fixture f;
        f.Map.CLB_Idle_Point = 3;
        f.Editor.Set_Idle_Marking(true);
        Set_Bins(f.Map, { { 540, 420 }, { 1500, 1300 } });
        f.Editor.Collect_Corrections();
        f.Editor.Corrected_Map = f.Map.CLB_Gas_Points;
        f.Editor.Method_1(true, 25);
        for (int i = 0; i <= 3; ++i)
            EXPECT_EQ(f.Editor.Corrected_Map[std::size_t(i)], Default_Gas[std::size_t(i)]) << i;
    }
    // The tail keeps the last point between 12000 us and the injection range.
    struct Tail_Case {
        const char* Name;
        bool Low_Map;
        std::pair<int, int> Bin;
        int Inject_Range_Ms;
        int Expected_Last;
    };
    const Tail_Case tails[] = {
        // Points 5, 6 gain 2000 us; the projected tail stays low and is bent up to the floor.
        { "raised to the floor", true, { 1500, 1300 }, 25, 12000 },
        // G = 10000 -> 12000 for P = 14000: points 5, 6 lose 2000 us.
        { "lowered map raised to the floor", true, { 1000, 1400 }, 25, 12000 },
        // Point 7 reaches the 20 ms limit and the tail is held on it.
        { "held on the limit", false, { 1990, 1800 }, 20, 20000 },
    };
    for (const Tail_Case& t : tails) {
        SCOPED_TRACE(t.Name);
        Editor_Fixture f;
        if (t.Low_Map)
            f.Map.CLB_Gas_Points = { 1000, 1500, 2000, 2500, 3000, 3500, 4000, 4500, 5000 };
        Set_Bins(f.Map, { t.Bin });
        ASSERT_EQ(f.Editor.Collect_Corrections(), QString());
        f.Editor.Corrected_Map = f.Map.CLB_Gas_Points;
        f.Editor.Method_1(true, t.Inject_Range_Ms);
        EXPECT_EQ(f.Editor.Corrected_Map[8], t.Expected_Last);
    }
    // Method 2 scales in proportion; zero counts leave the proposal as it was.
    {
        Editor_Fixture f;
        Set_Bins(f.Map, { { 540, 420 } });
        f.Editor.Collect_Corrections();
        f.Editor.Corrected_Map = f.Map.CLB_Gas_Points;
        f.Editor.Method_2();
        // a = 2400 / 2 = 1200, b = 25000: gas_i = 2000 + trunc((gas_i - 2000) x 26200 / 25000 + 0.5)
        EXPECT_EQ(f.Editor.Corrected_Map[8], 2000 + 24104);
        EXPECT_EQ(f.Editor.Corrected_Map[1], 2000 + 1928);
        f.Editor.Correction_Counts.fill(0);
        const auto before = f.Editor.Corrected_Map;
        f.Editor.Method_2();
        EXPECT_EQ(f.Editor.Corrected_Map, before);
    }
}

TEST(Calibration_Map_Editor, MapControlQuestions)
{
    Editor_Fixture f;
    Fake_Questions q;
    Set_Bins(f.Map, {});
    EXPECT_FALSE(f.Editor.CLB_Map_Control(q, true, true, 25));
    EXPECT_EQ(q.Warnings, QStringList { "Error_MAP_Ctrl_No_Pair" });

    Set_Bins(f.Map, { { 540, 420 } });
    q.Answers = { true, false };
    EXPECT_FALSE(f.Editor.CLB_Map_Control(q, true, false, 25));
    EXPECT_EQ(q.Asked, (QStringList { "Error_MAP_Ctrl", "Error_MAP_Ctrl_Transmit" }));
    EXPECT_EQ(f.Gas(), Default_Gas) << "declined: the map stays";
    EXPECT_FALSE(f.Editor.Corrected_Present());

    q.Answers = { true, true };
    EXPECT_TRUE(f.Editor.CLB_Map_Control(q, true, false, 25));
    EXPECT_EQ(f.Gas(), With(Default_Gas, { { 2, 6880 }, { 3, 8720 } }));
    EXPECT_FALSE(f.Editor.Corrected_Present());
}

// The programs' charts: ViretoGAS's plotting area at (30, 20) with a 6-pixel pick, Zendar's at (24, 20) with a
// 3-pixel pick. Point 3 (6000 us, 7520 us) lies at plot pixel (120, 245) of the 500 x 320 area.
TEST(Calibration_Map_Editor, ProgramOptionsPlaceAndPick)
{
    struct Case {
        const char* Program;
        Map_Editor_Options Options;
        int Dx, Dy;
        int Picked;
    };
    const Case cases[] = {
        { "ViretoGAS", {}, 0, 0, 3 },
        { "ViretoGAS", {}, 6, -6, 3 },
        { "ViretoGAS", {}, 7, 0, -1 },
        { "ViretoGAS", {}, 0, 7, -1 },
        { "Zendar", Zendar_Map_Editor_Options, 0, 0, 3 },
        { "Zendar", Zendar_Map_Editor_Options, -3, -3, 3 },
        { "Zendar", Zendar_Map_Editor_Options, 4, 0, -1 },
        { "Zendar", Zendar_Map_Editor_Options, 0, -4, -1 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.Program << " " << c.Dx << "," << c.Dy);
        Editor_Fixture f(300, c.Options);
        const int left = c.Options.Plot_Left;
        EXPECT_EQ(left, std::string(c.Program) == "Zendar" ? 24 : 30);
        EXPECT_EQ(f.Editor.Image_X_Of_Petrol(6000), left + 120);
        EXPECT_EQ(f.Editor.Image_Y_Of_Gas(7520), 20 + 245);
        const int x = left + 120 + c.Dx;
        const int y = 20 + 245 + c.Dy;
        f.Editor.Mouse_Move(f.Editor.Petrol_Of_Image_X(x), f.Editor.Gas_Of_Image_Y(y));
        EXPECT_EQ(f.Map.Selected_Point, c.Picked);
    }
    // The same image column means another petrol time in each program: x - 24 against x - 30.
    Editor_Fixture viretogas;
    Editor_Fixture zendar(300, Zendar_Map_Editor_Options);
    EXPECT_EQ(zendar.Editor.Petrol_Of_Image_X(144), 6000);
    EXPECT_EQ(viretogas.Editor.Petrol_Of_Image_X(144), 5700);
    EXPECT_EQ(zendar.Editor.Gas_Of_Image_Y(20), 32000);
}

// Sorvik's node moves: the 50 us grid, the axes, the neighbours (petrol always, gas without free order), only the
// last node reaching the gas range; nothing else moves.
TEST(Calibration_Map_Editor, SorvikMoveNode)
{
    struct Case {
        int Firmware;
        int Node;
        int Petrol, Gas;
        bool Changed;
        int Petrol_After, Gas_After;
    };
    const Case cases[] = {
        { 300, 3, 6201, 8001, true, 6250, 8050 },
        { 300, 3, 6010, 7520, true, 6050, 7550 }, // both coordinates onto the grid
        { 300, 3, 6300, 7400, true, 6300, 7400 },
        { 300, 0, 0, 2000, false, 0, 2000 },
        { 300, 3, 3000, 7500, true, 4050, 7500 }, // not past the node before
        { 300, 3, 9500, 7500, true, 8950, 7500 }, // nor the node after
        { 300, 3, 6000, 40000, true, 6000, 31950 }, // below the gas range: free order
        { 202, 3, 6000, 12000, true, 6000, 10230 }, // gas between the neighbours
        { 202, 3, 6000, 1000, true, 6000, 5730 },
        { 300, 0, 1500, 2550, true, 0, 2550 }, // node 0 stays at petrol 0
        { 300, 0, 0, -700, true, 0, 0 },
        { 300, 8, 30000, 33000, true, 25000, 32000 }, // the last node may reach the gas range
        { 300, 8, 18000, 25000, true, 20050, 25000 },
        { 300, -1, 6201, 8001, false, 0, 0 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.Firmware << " node " << c.Node << " to " << c.Petrol << "," << c.Gas);
        Editor_Fixture f(c.Firmware);
        f.Map.Selected_Point = c.Node;
        EXPECT_EQ(f.Editor.CLB_Move_Node(c.Petrol, c.Gas), c.Changed);
        Points petrol = Default_Petrol;
        Points gas = Default_Gas;
        if (c.Node >= 0) {
            petrol[std::size_t(c.Node)] = c.Petrol_After;
            gas[std::size_t(c.Node)] = c.Gas_After;
        }
        EXPECT_EQ(f.Petrol(), petrol);
        EXPECT_EQ(f.Gas(), gas);
    }
    Editor_Fixture f;
    f.Map.Selected_Point = 8;
    f.Editor.CLB_Move_Node(18000, 25000);
    EXPECT_FALSE(f.Map.Last_Point_On_Border);
    f.Editor.CLB_Move_Node(26000, 25000);
    EXPECT_TRUE(f.Map.Last_Point_On_Border);
}

// The arrow steps grow while the repeat timer runs (50, 100, 150 ... at most 1000 us) and start again at 50 once
// it expired; without the step permission nothing moves.
TEST(Calibration_Map_Editor, SorvikStepNodeWithItsRepeatCounter)
{
    Editor_Fixture f;
    f.Map.CLB_Gas_Points[4] = 10300; // on the grid
    f.Map.Selected_Point = 4;
    EXPECT_FALSE(f.Editor.CLB_Step_Node(Map_Arrow::Right));
    EXPECT_EQ(f.P(4), 9000);
    f.Editor.Step_Permission = true;
    std::vector<int> petrol;
    for (int i = 0; i < 3; ++i) {
        f.Editor.CLB_Step_Node(Map_Arrow::Right);
        petrol.push_back(f.P(4));
    }
    EXPECT_EQ(petrol, (std::vector<int> { 9050, 9150, 9300 }));
    f.Editor.Step_Timer_Expired();
    f.Editor.CLB_Step_Node(Map_Arrow::Left);
    EXPECT_EQ(f.P(4), 9250);
    f.Editor.Step_Timer_Expired();
    f.Editor.CLB_Step_Node(Map_Arrow::Up);
    EXPECT_EQ(f.G(4), 10300 + 50);
    std::vector<int> gas;
    for (int i = 0; i < 21; ++i) {
        f.Editor.CLB_Step_Node(i % 2 == 0 ? Map_Arrow::Down : Map_Arrow::Up);
        gas.push_back(f.G(4));
    }
    EXPECT_EQ(f.Editor.Step_Repeat, 20);
    // Steps of 2 .. 20 times 50 us, then 20 times again: the last three alternate by 1000 us.
    EXPECT_EQ(gas[17] - gas[16], 950);
    EXPECT_EQ(gas[17] - gas[18], 1000);
    EXPECT_EQ(gas[19] - gas[18], 1000);
    EXPECT_EQ(gas[19] - gas[20], 1000);
    EXPECT_EQ(gas[0], 10350 - 100);
}

// Sorvik's slopes: |gas difference| / petrol difference; a segment of equal petrol times gets slope 0 and the
// factor 1.875.
TEST(Calibration_Map_Editor, SorvikSlopes)
{
    Editor_Fixture f;
    f.Map.CLB_Petrol_Points[2] = 2000; // as point 1: a vertical segment
    f.Map.CLB_Slopes.fill(7.0);
    f.Editor.CLB_Compute_Slopes();
    EXPECT_DOUBLE_EQ(f.Map.CLB_Slopes[0], 1.0);
    EXPECT_DOUBLE_EQ(f.Map.CLB_Slopes[1], 1840.0 / 2000.0);
    EXPECT_DOUBLE_EQ(f.Map.CLB_Slopes[2], 0.0);
    EXPECT_DOUBLE_EQ(f.Editor.Slope_Factors[2], 1.875);
    EXPECT_DOUBLE_EQ(f.Map.CLB_Slopes[3], (7520.0 - 5680.0) / 4000.0);
    EXPECT_DOUBLE_EQ(f.Editor.Slope_Factors[3], 1.0);
    EXPECT_DOUBLE_EQ(f.Map.CLB_Slopes[8], 4600.0 / 5000.0);
}

// Sorvik's corrected curve: the averaged corrections from the node after the idle node on, then the curve above
// the last corrected node (at least the first from 12000 us) continues with the mean slope, or bends onto the
// injection range. Corrections +300 us averaged at nodes 2 and 3; mean slope of segments 1..6 = 5.57 / 6.
TEST(Calibration_Map_Editor, SorvikCorrectedCurve)
{
    struct Case {
        int Inject_Range_Ms;
        Points Curve;
    };
    const Case cases[] = {
        // 13040 + trunc(0.92833 x 13000) = 25108 fits: the tail goes on segment by segment.
        { 30, { 2000, 3840, 5980, 7820, 10280, 13040, 16753, 20466, 25107 } },
        // 25108 is above 20000: the tail bends onto it, slope 6960 / 13000.
        { 20, { 2000, 3840, 5980, 7820, 10280, 13040, 15181, 17323, 20000 } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Inject_Range_Ms);
        Editor_Fixture f;
        f.Editor.Correction_Sums[2] = 600;
        f.Editor.Correction_Counts[2] = 2;
        f.Editor.Correction_Sums[3] = 900;
        f.Editor.Correction_Counts[3] = 3;
        f.Editor.CLB_Corrected_Curve(c.Inject_Range_Ms);
        EXPECT_EQ(Points(f.Editor.Corrected_Map.begin(), f.Editor.Corrected_Map.begin() + 9), c.Curve);
        EXPECT_EQ(f.Gas(), Default_Gas) << "the map itself waits for the second yes";
    }
}

TEST(Calibration_Map, SlopeWordOfASteepSegmentIsLimited)
{
    Calibration_Map_Class map;
    map.CLB_Set_Default_Map({ 1, true, false });
    map.CLB_Petrol_Points[1] = 1;
    map.CLB_Gas_Points[1] = 30000;
    map.Calc_CLB_Slopes();
    EXPECT_EQ(map.Slope_Word(1), 65535);
    EXPECT_EQ(map.Slope_Word(0), 128);
    // The request builder's own word: trunc(slope x 128) of what the link is given.
    Calibration_Data data;
    data.Map = map;
    Calibration_Data_Link link(data);
    EXPECT_EQ(int(link.CLB_Slope(1) * 128), 65535);
    EXPECT_EQ(int(link.CLB_Slope(0) * 128), 128);
}

using test_support::Controller_Map_Off_Origin;
using test_support::Map_Transmit_Words;

// Looking at the map through its factors changes nothing: leaving the view rebuilds only the points the fitter
// moved there, and point 0, which shows point 1's factor, keeps its own gas time.
TEST(Calibration_Map_Editor, FactorViewLeavesUntouchedPoints)
{
    Editor_Fixture f;
    Controller_Map_Off_Origin(f.Map);
    const Points gas = f.Gas();
    const std::vector<int> words = Map_Transmit_Words(f.Map);

    f.Editor.CLB_Switch_Diagram(true);
    EXPECT_EQ(f.Editor.Factors[0], f.Editor.Factors[1]) << "point 0 shows point 1's factor";
    EXPECT_EQ(f.Editor.Factors[1], 14030);
    f.Editor.CLB_Switch_Diagram(false);
    EXPECT_EQ(f.Gas(), gas);
    EXPECT_EQ(Map_Transmit_Words(f.Map), words) << "a Transmit after the view writes what was read";

    // Twice more, with a redraw's axis change in between: still the same map.
    for (int round = 0; round < 2; ++round) {
        f.Editor.CLB_Switch_Diagram(true);
        f.Editor.Factor_Axis_While_Drawing();
        f.Editor.CLB_Switch_Diagram(false);
    }
    EXPECT_EQ(f.Gas(), gas);
    EXPECT_EQ(Map_Transmit_Words(f.Map), words);
}

TEST(Calibration_Map_Editor, FactorViewEditRebuildsOnlyTheEditedPoint)
{
    Editor_Fixture f;
    Controller_Map_Off_Origin(f.Map);
    const Points gas = f.Gas();
    f.Editor.CLB_Switch_Diagram(true);
    f.Editor.Key_Digit(3, false);
    f.Editor.Key_Arrow(Map_Arrow::Up); // factor of point 3 from 13500 to 13600
    f.Editor.Key_Release();
    EXPECT_EQ(f.Gas(), With(gas, { { 3, 8160 } })) << "6000 x 13600 / 10000";
    f.Editor.CLB_Switch_Diagram(false);
    EXPECT_EQ(f.Gas(), With(gas, { { 3, 8160 } })) << "leaving the view changes nothing more";
    EXPECT_EQ(f.G(0), 2400);
}

TEST(Calibration_Map_Editor, FactorViewPointZeroMovesFromItsOwnFactor)
{
    Editor_Fixture f;
    Controller_Map_Off_Origin(f.Map);
    f.Editor.CLB_Switch_Diagram(true);
    const auto before = f.Editor.Factors;
    // Point 0 dragged 0.10 down moves every factor by the same amount; point 0 goes from its own 1.00 to 0.90.
    f.Editor.Mouse_Move(2400, before[0]);
    ASSERT_EQ(f.Editor.Factor_Selected, 0);
    f.Editor.Mouse_Down(true);
    f.Editor.Mouse_Move(2400, before[0] - 1000);
    f.Editor.Mouse_Up(2400, before[0] - 1000);
    EXPECT_EQ(f.G(0), 2160) << "2400 x 9000 / 10000";
    EXPECT_EQ(f.G(1), 3909) << "3000 x 13030 / 10000";
    const Points moved = f.Gas();
    f.Editor.CLB_Switch_Diagram(false);
    EXPECT_EQ(f.Gas(), moved);
}
