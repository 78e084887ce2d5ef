#include "test_support.h"
#include "ui3d/tools_averaging.h"
#include <array>
#include <gtest/gtest.h>
#include <random>
#include <vector>

TEST(Tools_3D_Averaging, DifferenceOfThePetrolTimesOnGasAndOnPetrol)
{
    // Four cylinders at 2.50 ms on petrol; on gas 2.52 ms: 4 x 2 = 8 hundredths of a millisecond.
    const std::array<int, 8> on_petrol { 250, 250, 250, 250, 999, 999, 999, 999 };
    const std::array<int, 8> on_gas { 252, 252, 252, 252, 0, 0, 0, 0 };
    EXPECT_EQ(Tools_3D_Average_Difference(on_gas, on_petrol, 4), 8);
    // Only the configured cylinders count.
    EXPECT_EQ(Tools_3D_Average_Difference(on_gas, on_petrol, 5), 1008 - 1999);
    EXPECT_EQ(Tools_3D_Average_Difference(on_petrol, on_gas, 4), -8);
    // Either sum at 1 ms or less: nothing to compare.
    const std::array<int, 8> low { 25, 25, 25, 25, 0, 0, 0, 0 };
    EXPECT_EQ(Tools_3D_Average_Difference(low, on_petrol, 4), 0);
    EXPECT_EQ(Tools_3D_Average_Difference(on_gas, low, 4), 0);
    const std::array<int, 8> exactly_one { 25, 25, 25, 25, 0, 0, 0, 0 };
    const std::array<int, 8> just_above { 26, 25, 25, 25, 0, 0, 0, 0 };
    EXPECT_EQ(Tools_3D_Average_Difference(just_above, exactly_one, 4), 0);
}

TEST(Tools_3D_Averaging, HintNeedsSixAndRoomInTheMap)
{
    // Petrol axis of the map.
    const std::vector<int> map { 100, 200, 300, 400, 500 };
    struct Case {
        int Difference;
        int Point;
        bool Offered;
    };
    const Case cases[] = {
        { 5, 2, false },
        { -5, 2, false },
        { 6, 2, true },
        { -6, 2, true },
        // The point before stays above the first point: 200 - 99 = 101, 200 - 100 = 100.
        { -99, 2, true },
        { -100, 2, false },
        // The current point stays below the next one, as "=" needs: 300 + 99 = 399, 300 + 100 = 400; a shift that
        // stays inside the map but passes the next point (300 + 199 = 499) is not offered, "=" would refuse it.
        { 99, 2, true },
        { 100, 2, false },
        { 199, 2, false },
        { 200, 2, false },
        // At the last point only the point before has a neighbour to keep clear of: 400 - 6 > 300.
        { -6, 4, true },
        // The point before stays below the last too.
        { 299, 3, false },
        // The current point stays above zero (point 1: 200 - 200 = 0; the point before is checked first).
        { -200, 1, false },
        // No point before the first; no point after the last.
        { 6, 0, false },
        { 6, 5, false },
    };
    for (const Case& c : cases)
        EXPECT_EQ(Tools_3D_Equalise_Offered(c.Difference, map, c.Point), c.Offered)
            << c.Difference << " at " << c.Point;
}

TEST(Tools_3D_Averaging, ReadyOnlyWhenEveryConfiguredCylinderIsFull)
{
    std::array<Injection_Averaging::Sample_Buffer, 8> buffers {};
    for (int i = 0; i < 4; ++i)
        buffers[size_t(i)].Count = 20;
    EXPECT_TRUE(Tools_3D_Buffers_Ready(buffers, 4, 20));
    EXPECT_FALSE(Tools_3D_Buffers_Ready(buffers, 5, 20));
    buffers[3].Count = 19;
    EXPECT_FALSE(Tools_3D_Buffers_Ready(buffers, 4, 20));
    EXPECT_FALSE(Tools_3D_Buffers_Ready(buffers, 0, 20));
}

TEST(Tools_3D_Averaging, EqualiseMovesTheCurrentPointAndTheOneBefore)
{
    std::vector<int> map { 100, 200, 300, 400, 500 };
    ASSERT_TRUE(Tools_3D_Apply_Equalise(8, map, 2));
    EXPECT_EQ(map, std::vector<int>({ 100, 208, 308, 400, 500 }));
    EXPECT_FALSE(Tools_3D_Apply_Equalise(8, map, 0));
    EXPECT_EQ(map, std::vector<int>({ 100, 208, 308, 400, 500 }));
}

// An equalise that would put the petrol times out of order is refused and moves nothing: the current point may
// not reach the next one, the point before it may not reach the one before, and neither may fall to 0 or below.
TEST(Tools_3D_Averaging, EqualiseThatWouldFoldTheMapMovesNothing)
{
    struct Case {
        int D;
        int C;
        bool Applied;
    };
    const std::vector<int> map { 100, 200, 300, 400, 500 };
    const Case cases[] = {
        { 99, 2, true }, // 299 and 399 stay under 400
        { 100, 2, false }, // 400 would equal the next point
        { 570, 2, false }, // far past the next point: the folded curve of the report
        { -99, 2, true }, // 101 and 201 stay over 100
        { -100, 2, false }, // 100 would equal the point before
        { -99, 1, true }, // 1 and 101: the first point may move but stays above 0
        { -100, 1, false }, // the first point would reach 0
        { 300, 4, true }, // the last point has no next one
        { -200, 4, false }, // the point before the last would fall to the one before it
    };
    for (const Case& c : cases) {
        std::vector<int> points = map;
        EXPECT_EQ(Tools_3D_Apply_Equalise(c.D, points, c.C), c.Applied) << c.D << " at " << c.C;
        if (!c.Applied) {
            EXPECT_EQ(points, map) << c.D << " at " << c.C;
        }
    }
}

// Each reply fills the side of its mode, cut to 10 us; a reset empties the other fuel's side, so the difference is
// 0 until that side is measured again.
TEST(Tools_3D_Averaging, RowAveragesFollowTheRepliesOfEachMode)
{
    Tools_3D_Row_Averages rows;
    const std::array<int, Live_Cylinders> on_petrol { 3009, 3000, 3000, 3000, 9000, 9000, 0, 0 };
    const std::array<int, Live_Cylinders> on_gas { 3100, 3109, 3100, 3100, 9000, 9000, 0, 0 };
    rows.Take_Reply(false, on_petrol, 4);
    EXPECT_EQ(rows.On_Petrol, (std::array<int, Live_Cylinders> { 300, 300, 300, 300, 0, 0, 0, 0 }));
    EXPECT_EQ(rows.Difference(4), 0); // nothing on gas yet
    rows.Take_Reply(true, on_gas, 4);
    EXPECT_EQ(rows.On_Gas, (std::array<int, Live_Cylinders> { 310, 310, 310, 310, 0, 0, 0, 0 }));
    EXPECT_EQ(rows.On_Petrol[0], 300); // the petrol side stays
    EXPECT_EQ(rows.Difference(4), 40);

    rows.Reset(true); // in gas mode the petrol side goes
    EXPECT_EQ(rows.Difference(4), 0);
    EXPECT_EQ(rows.On_Gas[0], 310);
    rows.Take_Reply(false, on_petrol, 4);
    rows.Reset(false); // in petrol mode the gas side goes
    EXPECT_EQ(rows.On_Gas, (std::array<int, Live_Cylinders> {}));
    EXPECT_EQ(rows.On_Petrol[0], 300);
}

// Whatever the map, the point and the difference, a hint offered is a move "=" makes, and the map stays rising.
TEST(Tools_3D_Averaging, EveryOfferedEqualiseIsMade)
{
    const unsigned seed = test_support::Run_Seed("EQUALISE_SEED", "equalise hints");
    SCOPED_TRACE(seed);
    std::mt19937 random(seed);
    int offered = 0;
    for (int round = 0; round < 20000; ++round) {
        std::vector<int> map(size_t(std::uniform_int_distribution<int>(2, 9)(random)));
        int value = 0;
        for (int& point : map)
            point = value += std::uniform_int_distribution<int>(1, 400)(random);
        const int c = std::uniform_int_distribution<int>(-1, int(map.size()))(random);
        const int d = std::uniform_int_distribution<int>(-600, 600)(random);
        if (!Tools_3D_Equalise_Offered(d, map, c))
            continue;
        ++offered;
        std::vector<int> moved = map;
        ASSERT_TRUE(Tools_3D_Apply_Equalise(d, moved, c)) << d << " at " << c;
        EXPECT_GT(moved[0], 0);
        for (size_t i = 1; i < moved.size(); ++i)
            EXPECT_GT(moved[i], moved[i - 1]) << d << " at " << c;
    }
    EXPECT_GT(offered, 100);
}
