#include "link/link_timing.h"
#include "link/request_loop.h"
#include <gtest/gtest.h>

// The lost-transfer messages of Zendar's link, by the class and command of the frame that got no reply.
TEST(Zendar_Link, LostTransferMessagesFollowTheTable)
{
    const bool zendar = Link_Timing::Zendar().Chained_Percent_Is_Configuration;
    ASSERT_TRUE(zendar);
    const struct {
        uint8_t Class;
        uint8_t Command;
        const char* Key;
    } cases[] = {
        { 0x17, 0x22, "Error_CFG_Transmitt" },
        { 0x17, '$', "Error_CFG_Receiv" },
        { 0x17, '%', "Error_CFG_Receiv" },
        { 0x17, '+', "Error_CFG_Receiv" },
        { 0x17, ',', "Error_CFG_Receiv" },
        { 0x17, '1', "Error_Data_Transmitt" },
        { 0x17, '4', "Error_Data_Transmitt" },
        { 0x17, '5', "" },
        { 0x17, '!', "" },
        { 0x35, 0x22, "Error_CFG_Transmitt" },
        { 0x35, 'A', "Error_CFG_Transmitt" },
        { 0x35, '_', "Error_CFG_Transmitt" },
        { 0x35, '$', "Error_CFG_Receiv" },
        { 0x35, '%', "Error_CFG_Receiv" }, // Zendar's own: a calibration read in the other programs
        { 0x35, '+', "Error_CFG_Receiv" },
        { 0x35, 'a', "Error_CLB_Transmitt" },
        { 0x35, 'b', "Error_CLB_Transmitt" },
        { 0x35, 0x7F, "Error_CLB_Transmitt" },
        { 0x35, '#', "" }, // polling never reports a loss
        { 0x35, '!', "" },
        { 0xF1, 0x81, "" },
        { 0x00, 0x22, "" },
    };
    for (const auto& c : cases)
        EXPECT_EQ(Request_Loop::Watchdog_Message(c.Class, c.Command, zendar), QLatin1String(c.Key))
            << int(c.Class) << " " << int(c.Command);
    // The other programs keep their calibration-read message.
    EXPECT_FALSE(Link_Timing::ViretoGAS().Chained_Percent_Is_Configuration);
    EXPECT_EQ(Request_Loop::Watchdog_Message(0x35, '%', false), "Error_CLB_Receiv");
}
