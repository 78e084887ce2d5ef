#pragma once
#include <cstddef>
#include <cstdint>

// The 8-bit sum that ends every frame on the wire: the low byte of the sum of
// all bytes before it.  Shared with the controller emulator, which otherwise
// builds its frames on its own.
inline uint8_t Frame_Sum(const uint8_t* bytes, std::size_t count)
{
    uint8_t sum = 0;
    for (std::size_t i = 0; i < count; ++i)
        sum = uint8_t(sum + bytes[i]);
    return sum;
}
