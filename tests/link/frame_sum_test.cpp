/*
 * Checks the byte sum modulo 256: 0x14B wraps to 0x4B, no bytes give 0.
 */
#include "link/frame_sum.h"
#include <gtest/gtest.h>

TEST(Frame_Sum, WrapsAroundInEightBits)
{
    const uint8_t bytes[] = { 0x17, 0x24, 0xF0, 0x20 };
    EXPECT_EQ(Frame_Sum(bytes, 4), uint8_t(0x17 + 0x24 + 0xF0 + 0x20));
    EXPECT_EQ(Frame_Sum(bytes, 0), 0);
}
