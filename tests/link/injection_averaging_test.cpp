/*
 * Exercises the moving average of injection times and the idle correction that builds on it. Times
 * go into one sample buffer per cylinder and fuel through Average_Current_Data, and
 * Check_Idle_Correction is called after each round of them. Once petrol and gas runs are filled,
 * their difference decides whether the map may be corrected. Applying the correction moves two map
 * points and empties the buffers, so the difference has to be read before it.
 */
#include "link/injection_averaging.h"
#include <gtest/gtest.h>
#include <vector>

TEST(Injection_Averaging, AverageLagsOneReplyBehindTheNewestValue)
{
    Injection_Averaging averaging;
    averaging.Set_Samples(3);
    Injection_Averaging::Sample_Buffer buffer;
    std::vector<int> shown;
    // The buffer answers with the raw value until it holds 3 samples. The 0 is shown but not
    // stored, so 130 meets 100, 110, 120 and shows their mean, 110; only then does it replace 100,
    // and 140 shows (110 + 120 + 130) / 3 = 120.
    for (int value : { 100, 0, 110, 120, 130, 140 })
        shown.push_back(averaging.Average_Sample(buffer, value));
    EXPECT_EQ(shown, (std::vector<int> { 100, 0, 110, 120, 110, 120 }));
}

TEST(Injection_Averaging, SampleCountIsKeptWithinTheBuffers)
{
    Injection_Averaging averaging;
    averaging.Set_Samples(250);
    EXPECT_EQ(averaging.Samples(), 100);
    averaging.Set_Samples(0);
    EXPECT_EQ(averaging.Samples(), 1);
    averaging.Set_Samples(-5);
    EXPECT_EQ(averaging.Samples(), 1);
    Injection_Averaging::Sample_Buffer buffer;
    averaging.Set_Samples(100);
    // 300 values go round the 100 places several times, so a write past the end would show here.
    for (int i = 0; i < 300; ++i)
        averaging.Average_Sample(buffer, 1000);
    // A full buffer answers a 0 with its mean, whereas a buffer still filling shows the 0 itself.
    EXPECT_EQ(averaging.Average_Sample(buffer, 0), 1000);
}

TEST(Injection_Averaging, GasTimesAreAveragedOnlyInGasMode)
{
    Injection_Averaging averaging;
    averaging.Set_Samples(2);
    std::array<int, Live_Cylinders> petrol { 3000, 3100, 3200, 3300 };
    std::array<int, Live_Cylinders> gas { 4000, 4100, 4200, 4300 };
    averaging.Average_Current_Data(true, true, 4, petrol, gas);
    averaging.Average_Current_Data(true, true, 4, petrol, gas);
    EXPECT_EQ(averaging.Gas[0].Count, 2);
    // Far from the stored 4000, so a raw value can't be mistaken for the average.
    gas[0] = 9000;
    averaging.Average_Current_Data(true, false, 4, petrol, gas);
    EXPECT_EQ(averaging.Shown_Gas[0], 9000) << "raw outside gas mode";
    // Leaving gas mode empties the gas buffers, while the petrol samples stay.
    EXPECT_EQ(averaging.Gas[0].Count, 0);
    EXPECT_EQ(averaging.Petrol[0].Count, 2);
    EXPECT_EQ(averaging.Petrol[4].Count, 0) << "only existing cylinders";
    averaging.Average_Current_Data(false, true, 4, petrol, gas);
    EXPECT_EQ(averaging.Shown_Petrol, petrol);
    EXPECT_EQ(averaging.Shown_Gas, gas);
}

namespace
{

// Fills both modes' averages of 4 cylinders with the given times.
Injection_Averaging Complete_Idle_Run(int petrol_us, int gas_us)
{
    Injection_Averaging averaging;
    averaging.Set_Samples(2);
    std::array<int, Live_Cylinders> petrol {};
    std::array<int, Live_Cylinders> gas {};
    for (int i = 0; i < 4; ++i) {
        petrol[size_t(i)] = petrol_us;
        gas[size_t(i)] = gas_us;
    }
    const int map[] = { 1000, 2000, 3000, 4000, 5000, 6000 };
    for (bool gas_mode : { false, true }) {
        // One round more than the 2 samples: the first average appears only when a value meets a
        // full buffer.
        for (int i = 0; i < 3; ++i) {
            averaging.Average_Current_Data(true, gas_mode, 4, petrol, gas);
            averaging.Check_Idle_Correction(4, gas_mode, false, map, 2);
        }
    }
    return averaging;
}

} // namespace

TEST(Injection_Averaging, IdleCorrectionNeedsADifferenceAboveFiveAndStaysInsideTheMap)
{
    struct Case {
        int petrol_us;
        int gas_us;
        int idle_point;
        std::vector<int> map;
        // No value means there is nothing to decide yet, such as too small a difference; false
        // means a correction is due but can't be made.
        std::optional<bool> enabled;
    };
    // Tenths round per cylinder before the sum: 15 us apart is 1.5, taken as 2, and 4 x 2 = 8. At
    // 2980 the sum is -8, and its size counts, not its sign.
    const std::vector<int> map { 1000, 2000, 3000, 4000, 5000, 6000 };
    const Case cases[] = {
        // 4 x 12.5 = 50 units of 10 us apart at most: e = 4 x (gas - petrol) / 10.
        { 3000, 3012, 2, map, std::nullopt }, // e = 4 x 1.2 rounded per label: 4 x 1 = 4
        { 3000, 3013, 2, map, std::nullopt }, // e = 4: not above 5
        { 3000, 3015, 2, map, true }, // e = 8
        { 3000, 3015, 2, { 1000, 2000, 3000, 3005, 3005, 3006 }, false }, // the idle point would pass the last
        { 3000, 2980, 1, { 1000, 1002, 3000, 4000, 5000, 6000 }, false }, // the point before would fall below the first
        { 3000, 3015, 0, map, false }, // no point before the idle point
    };
    for (const Case& c : cases) {
        // A new run for each case, so no state is carried over from the check before.
        Injection_Averaging averaging = Complete_Idle_Run(c.petrol_us, c.gas_us);
        EXPECT_EQ(averaging.Check_Idle_Correction(4, true, false, c.map, c.idle_point), c.enabled)
            << c.petrol_us << " " << c.gas_us << " idle " << c.idle_point;
    }
    Injection_Averaging blinking = Complete_Idle_Run(3000, 3015);
    EXPECT_EQ(blinking.Check_Idle_Correction(4, true, true, map, 2), std::nullopt);
    // Without cylinders the answer is false even though the third argument is true, which gave no
    // value for 4 cylinders.
    EXPECT_EQ(blinking.Check_Idle_Correction(0, true, true, map, 2), false);
}

TEST(Injection_Averaging, CorrectionMovesTheIdlePointAndThePointBefore)
{
    Injection_Averaging averaging = Complete_Idle_Run(3000, 3015);
    std::vector<int> map { 1000, 2000, 3000, 4000, 5000, 6000 };
    // The map expected below rests on this 8: 2000 and 3000 both rise by it, and the other points
    // stay.
    ASSERT_EQ(averaging.Idle_Difference(4), 8);
    EXPECT_TRUE(averaging.Apply_Idle_Run_Correction(4, true, map, 2));
    EXPECT_EQ(map, (std::vector<int> { 1000, 2008, 3008, 4000, 5000, 6000 }));
    EXPECT_FALSE(averaging.Petrol_Complete);
    EXPECT_FALSE(averaging.Gas_Complete);
    EXPECT_EQ(averaging.Petrol[0].Count, 0);
    EXPECT_EQ(averaging.Gas[0].Count, 0);
    // A refused correction must leave the map exactly as it was, with no point half moved.
    std::vector<int> unchanged = map;
    EXPECT_FALSE(averaging.Apply_Idle_Run_Correction(4, true, map, 0));
    EXPECT_EQ(map, unchanged);
}
