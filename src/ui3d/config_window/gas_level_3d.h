#pragma once
#include "link/live_state.h"
#include <cstdint>

// The gas-level reading of the current data as the switch page and the switch panel use it: the 10-bit sensor
// input, or for the software sensor its consumption counter in units of 2^21 counts (cut toward 0).
int64_t Get_Gas_Level(const Live_State& live, bool software_sensor);
