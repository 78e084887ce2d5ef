#pragma once
#include "config/extended_keys.h"
#include "config/key_file.h"
#include "link/block_decoders.h"

#include <array>
#include <vector>

// The calibration map: a broken line through 9 (or 6) points, each a pair of
// petrol and gas injection time in microseconds, and the MAP points that the
// controller collects per manifold-pressure bin. One object for the whole run.

inline constexpr int CLB_Points_Max = 9;
inline constexpr int CLB_MAP_Max = 32;

// The nine-point layout of a firmware (any other firmware, and none, has six points).
bool CLB_Nine_Point_Layout(int firmware_version);
// Firmware classes of the map editor: gas times of neighbours need not rise; idle marking holds the idle point
// and the one before it (and the idle bit is sent); the MAP points come in pairs.
bool CLB_Free_Gas_Order(int firmware_version);
bool CLB_Idle_Pair_Capability(int firmware_version);
bool CLB_MAP_Pairs_Capability(int firmware_version);

// What the default map depends on.
struct Default_Map_Conditions {
    int Injector_Type = 1; // 1-based position in the injector-type list
    bool LPG = true; // LPG_on; CNG continues points 6..8 from point 5
    bool Inject_PMC = false; // subtracts 1000 us from every gas time
};

class Calibration_Map_Class
{
public:
    Calibration_Map_Class();

    // Sets the last point, the axes, the default petrol points and the trace of a layout; the points stay.
    void CLB_Set_Point_Layout(bool nine);
    // The default map of the layout for the injector type and gas kind.
    void CLB_Set_Default_Map(const Default_Map_Conditions& conditions);
    // Slope of each segment (point 0: 1.0), computed before the map is sent.
    void Calc_CLB_Slopes();
    // The factor view (setting CLB_Diagram) narrows the gas axis to 25000 us.
    void Set_Factor_View(bool on);

    // Car-file keys: the map only when the file's point count matches the
    // layout (else the layout of the other count and the default map), the
    // MAP points only without a connected controller. Out-of-range values
    // are refused: the map is then the default map. True when the file held a map that was not taken.
    bool CLB_Load_Map(Key_File& file, bool connected, const Default_Map_Conditions& conditions);
    // Writes the points of the layout (removing those of the other layout) and the MAP bins that are not empty.
    void CLB_Save_Map(Key_File& file, const Language_Text& text);

    // The map reply '%' decoded by the link.
    void Store_CLB_Reply(const CLB_Block_Values& values);
    // A MAP reply: the gas or the petrol layer, at most CLB_MAP_Count values.
    void Store_MAP_Reply(bool gas_layer, const std::vector<int>& values);
    // The identification gives the controller's number of MAP points (1..32).
    void Set_MAP_Count(int count);
    // The 10-bit sensor reading of MAP bin i (0-based): (i + 1) x (count / 2).
    int MAP_Bin_Reading(int index) const;

    // Word sent for a point (codes 'a'..'~'): slope x 128, gas time, petrol
    // time with bit 15 marking the idle point when the firmware has the
    // idle-point pair capability.
    int Slope_Word(int point) const;
    int Gas_Word(int point) const;
    int Petrol_Word(int point, bool idle_pair_capability) const;

    // Whether the points keep the map's rules: point 0 at petrol 0, petrol
    // rising, every gas time inside the gas axis.
    bool Map_Valid() const;

    std::array<int, CLB_Points_Max> CLB_Petrol_Points {};
    std::array<int, CLB_Points_Max> CLB_Gas_Points {};
    std::array<int, CLB_Points_Max> Gas_Backup {};
    std::array<double, CLB_Points_Max> CLB_Slopes {};
    int CLB_Last_Point = 8;
    int CLB_Petrol_Range = 25000;
    int CLB_Gas_Range = 32000;
    std::array<int, CLB_Points_Max> Default_Petrol_Points {}; // ms
    bool Last_Point_On_Border = true;
    int CLB_Idle_Point = 0; // 1..8, 0 none
    int Selected_Point = -1;
    bool Factor_View = false;
    std::vector<int> CLB_Trace; // one cell per 10 us of petrol time
    int CLB_MAP_Count = CLB_MAP_Max;
    std::array<int, CLB_MAP_Max> CLB_MAP_Gas {};
    std::array<int, CLB_MAP_Max> CLB_MAP_Petrol {};
    std::array<int, CLB_MAP_Max> CLB_MAP_Gas_Shown {};
    std::array<int, CLB_MAP_Max> CLB_MAP_Petrol_Shown {};

private:
    void Set_Border_Flag();
};
