/*
 * Runs a table of firmware versions, many at the edges of the served ranges, through
 * Firmware_3D_Check and compares both fields of each answer.
 */
#include "ui3d/firmware_notice_3d.h"
#include <gtest/gtest.h>

// Sorvik serves the firmware that keeps the RPM map: 155..199, 254..399, 407..409, 444..499, 507..509,
// 544..599, 607..609, 644..799 and 844..899; others get kind 1 below 2.30 and kind 2 from there.
TEST(Firmware_3D_Check, UsableRangesAndTheKindOfTheOthers)
{
    // Kind is 0 in every usable row. The kind of a refused version turns on 230 alone: 229 gives 1
    // and 230 gives 2, though both lie in the same gap, 200 to 253.
    const struct {
        int Version;
        bool Usable;
        int Kind;
    } cases[] = { { 0, false, 1 }, { 154, false, 1 }, { 155, true, 0 }, { 199, true, 0 }, { 200, false, 1 },
        { 229, false, 1 }, { 230, false, 2 }, { 253, false, 2 }, { 254, true, 0 }, { 399, true, 0 }, { 406, false, 2 },
        { 407, true, 0 }, { 409, true, 0 }, { 410, false, 2 }, { 443, false, 2 }, { 444, true, 0 }, { 499, true, 0 },
        { 506, false, 2 }, { 507, true, 0 }, { 543, false, 2 }, { 544, true, 0 }, { 606, false, 2 }, { 609, true, 0 },
        { 643, false, 2 }, { 644, true, 0 }, { 799, true, 0 }, { 843, false, 2 }, { 844, true, 0 }, { 899, true, 0 },
        { 900, false, 2 } };
    for (const auto& c : cases) {
        const Firmware_3D_Notice notice = Firmware_3D_Check(c.Version);
        // EXPECT lets the remaining rows run after a mismatch; the streamed version tells which
        // row failed.
        EXPECT_EQ(notice.Usable, c.Usable) << c.Version;
        EXPECT_EQ(notice.Message_Kind, c.Kind) << c.Version;
    }
}
