#pragma once
#include <array>
#include <cstdint>

// The reduced controller model: no manifold or differential pressure, no gas or inside temperature, and nothing
// built on them. What the 3D windows hide or disable for it.

// The identification's rule: firmware 155..199 is the reduced model.
bool KR_3D_Model_Of(int firmware_version);
// Firmware 156..199: the reduced model whose configuration elements 14 and 15 can be used (155 cannot).
bool KR_3D_Is_Model(int firmware_version);

// The configuration elements the reduced model has no use for.
inline constexpr std::array<uint8_t, 23> KR_3D_Hidden_Elements
    = { 10, 14, 15, 22, 23, 43, 44, 61, 62, 63, 64, 65, 66, 98, 99, 100, 101, 109, 110, 111, 112, 113, 114 };

// The element-enable entries after an identification: the 23 entries follow the model, then 14 and 15 follow
// KR_3D_Is_Model. Indexed by element id (index 0 unused).
template <std::size_t N> void KR_3D_Set_Elements(std::array<uint8_t, N>& available, int firmware_version)
{
    const bool kr = KR_3D_Model_Of(firmware_version);
    for (uint8_t id : KR_3D_Hidden_Elements)
        if (id < N)
            available[id] = kr ? 0 : 1;
    const bool with_14_15 = KR_3D_Is_Model(firmware_version);
    for (uint8_t id : { uint8_t(14), uint8_t(15) })
        if (id < N)
            available[id] = with_14_15 ? 1 : 0;
}
