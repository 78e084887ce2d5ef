#pragma once
#include "calibration/calibration_map.h"
#include <array>
#include <vector>

namespace test_support
{
// A map as a controller sends it: point 0 at 2400 us of petrol with its own gas time 2400 us (factor 1.00), point 1
// steeper (1.40).
inline void Controller_Map_Off_Origin(Calibration_Map_Class& map)
{
    const std::array<int, 9> petrol { 2400, 3000, 4000, 6000, 9000, 12000, 16000, 20000, 25000 };
    const std::array<int, 9> gas { 2400, 4209, 5600, 8100, 11500, 14700, 18900, 23000, 28000 };
    map.CLB_Set_Point_Layout(true);
    map.CLB_Petrol_Points = petrol;
    map.CLB_Gas_Points = gas;
    map.Calc_CLB_Slopes();
}

// The words a Transmit writes for the map's points: slope, gas time and petrol time with the idle bit.
inline std::vector<int> Map_Transmit_Words(const Calibration_Map_Class& map)
{
    Calibration_Map_Class copy = map;
    copy.Calc_CLB_Slopes();
    std::vector<int> words;
    for (int i = 0; i <= copy.CLB_Last_Point; ++i)
        words.insert(words.end(), { copy.Slope_Word(i), copy.Gas_Word(i), copy.Petrol_Word(i, true) });
    return words;
}
} // namespace test_support
