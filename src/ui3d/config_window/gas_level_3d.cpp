#include "ui3d/config_window/gas_level_3d.h"

int64_t Get_Gas_Level(const Live_State& live, bool software_sensor)
{
    if (!software_sensor)
        return live.Level_Input & 0x3FF;
    // The counter is signed on the wire.
    const auto count = int64_t(int32_t(live.Level_Counter));
    return count / (int64_t(1) << 21);
}
