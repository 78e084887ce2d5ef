/*
 * Stores a reply cut to the buffer: 300 bytes keep 256, negative counts none.
 */
#include "link/link_state.h"
#include <algorithm>
#include <cstring>

void Link_State::Set_Reply(const uint8_t* bytes, int count)
{
    Rx_Length = std::clamp(count, 0, Frame_Buffer_Size);
    if (Rx_Length > 0)
        std::memcpy(Rx_Buffer.data(), bytes, size_t(Rx_Length));
}
