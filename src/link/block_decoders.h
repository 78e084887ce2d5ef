#pragma once
#include "link/link_codec.h"
#include <array>
#include <vector>

// What the caller does after a class-0x35 configuration block.
struct Config_Block_Outcome {
    bool Decoded = false;
    bool Range_Check = false; // firmware below 210: CFG_Check_Ranges
    bool Clear_Client_Data = false; // firmware below 220: the car and owner texts are cleared
    bool Identity_Check = false; // from 220: the car identity check of a full read
};
// The class-0x35 configuration block '$': the whole configuration in a fixed
// layout.  Fields beyond the bytes received keep their values.  Sorvik has no
// class-0x35 configuration and decodes nothing.
Config_Block_Outcome Decode_Config_Block(Link_Codec& c);

struct CLB_Point_Values {
    bool Present = false; // all six bytes of the point arrived
    double Slope = 1.0;
    int Gas = 0;
    int Petrol = 0;
};
struct CLB_Block_Values {
    std::array<CLB_Point_Values, 9> Points {};
    int Idle_Point = -1; // the point whose idle bit is set, -1 none
};
// The calibration block '%': points 0 .. last_point_index (5 or 8 by the map layout).
CLB_Block_Values Decode_CLB_Block(const Link_Codec& c, int last_point_index);

// A MAP table (replies to 0x27 .. 0x2A): one value per byte, at most 32.
inline constexpr int MAP_Points_Max = 32;
std::vector<int> Decode_MAP_Table(const Link_State& link);

struct Injector_Factor_Values {
    std::array<int, 8> Factor {}; // x 128
    std::array<bool, 8> Present {};
};
// The injector factors '+': cylinders 1..4 always, 5..8 by the cylinder count.
Injector_Factor_Values Decode_Injector_Factors(const Link_Codec& c);
