/*
 * Checks how requests are laid out in the link's transmit buffer: class byte, command, data and a
 * closing one-byte sum. Each test sets the class in the last-sent buffer, lets a builder fill the
 * transmit buffer, then reads back the bytes and both lengths. Bulk frames are packed through a
 * callback that builds one command at a time in that same link.
 */
#include "link/request_frame.h"
#include <gtest/gtest.h>
#include <vector>

namespace
{

std::vector<uint8_t> Frame(const Link_State& link)
{
    return { link.Tx_Buffer.begin(), link.Tx_Buffer.begin() + link.Tx_Length };
}

Link_State Link_In_Class(uint8_t frame_class)
{
    Link_State link;
    link.Tx_Sent_Buffer[0] = frame_class;
    return link;
}

} // namespace

TEST(Request_Frame, ShortRequestTakesTheClassOfTheLastFrameSent)
{
    // The sum is that of the four bytes before it, modulo 256: 0x17 + 3 * 0x23 = 0x80.
    Link_State link = Link_In_Class(0x17);
    Build_Short_Request(link, 0x23, 39);
    EXPECT_EQ(Frame(link), (std::vector<uint8_t> { 0x17, 0x23, 0x23, 0x23, 0x80 }));
    EXPECT_EQ(link.Rx_Expected_Length, 39);

    link.Tx_Sent_Buffer[0] = 0x35;
    Build_Short_Request(link, 0x26, 3);
    EXPECT_EQ(Frame(link), (std::vector<uint8_t> { 0x35, 0x26, 0x26, 0x26, 0xA7 }));
}

TEST(Request_Frame, LengthsStayInsideTheBuffers)
{
    Link_State link = Link_In_Class(0x17);
    Begin_Request(link, 0x32, 400, 300);
    EXPECT_EQ(link.Tx_Length, 255);
    EXPECT_EQ(link.Rx_Expected_Length, 255);
    // The reply is three bytes longer than its data, 36 + 3 = 39, held between 3 and 255; a
    // negative count gives the same as none.
    EXPECT_EQ(Block_Reply_Length(36), 39);
    EXPECT_EQ(Block_Reply_Length(255), 255);
    EXPECT_EQ(Block_Reply_Length(-4), 3);
}

TEST(Request_Frame, ScriptedCommandTable)
{
    // Most values sit at the edges of gaps: 0x4B is in and 0x4C is out, 0x4E is out and 0x4F is
    // in.
    for (int code : { 0x41, 0x4B, 0x4F, 0x50, 0x52, 0x5C, 0x5F, 0x61, 0x72, 0x73, 0x75, 0x76, 0x7E, 0x7F, 0x80, 0xAD })
        EXPECT_TRUE(Scripted_Table_Has(uint8_t(code))) << std::hex << code;
    for (int code : { 0x40, 0x4C, 0x4D, 0x4E, 0x51, 0x5D, 0x5E, 0x60, 0xAE, 0x23 })
        EXPECT_FALSE(Scripted_Table_Has(uint8_t(code))) << std::hex << code;
}

TEST(Request_Frame, ConfigurationSentMarkCodes)
{
    for (int code : { 0x41, 0x5F, 0x80, 0xAD, 0x3A, 0x61 })
        EXPECT_TRUE(Marks_Configuration_Sent(uint8_t(code))) << std::hex << code;
    // Being in the command table is not enough to mark: 0x73 and 0x7F are in it.
    for (int code : { 0x62, 0x73, 0x7F, 0x23, 0x3B, 0xAE })
        EXPECT_FALSE(Marks_Configuration_Sent(uint8_t(code))) << std::hex << code;
}

TEST(Request_Frame, BulkFrameSkipsCodesWithoutBuilderAndCountsWhatItPacked)
{
    Link_State link = Link_In_Class(0x17);
    const std::vector<uint8_t> codes { 0x41, 0x4C, 0x42 };
    const int count = Pack_Bulk_List(link, 0x32, codes, [&](uint8_t code) {
        if (code == 0x4C)
            return false;
        // Of this five-byte frame only the middle three bytes reach the bulk frame; its class and
        // sum are dropped.
        Begin_Request(link, code, 5, 3);
        Put_Parameters(link, code + 1, code + 2);
        Finish_Request(link);
        return true;
    });
    EXPECT_EQ(count, 2);
    EXPECT_EQ(link.Tx_Length, 9);
    EXPECT_EQ(link.Rx_Expected_Length, 3);
    const std::vector<uint8_t> expected { 0x17, 0x32, 0x41, 0x42, 0x43, 0x42, 0x43, 0x44 };
    std::vector<uint8_t> frame = Frame(link);
    ASSERT_EQ(frame.size(), 9u);
    EXPECT_EQ(std::vector<uint8_t>(frame.begin(), frame.end() - 1), expected);
    uint8_t sum = 0;
    for (uint8_t b : expected)
        sum = uint8_t(sum + b);
    EXPECT_EQ(frame.back(), sum);
}

TEST(Request_Frame, LongBulkListStopsBeforeTheFrameOverflows)
{
    Link_State link = Link_In_Class(0x17);
    const std::vector<uint8_t> codes(120, 0x48);
    const int count = Pack_Bulk_List(link, 0x32, codes, [&](uint8_t code) {
        Begin_Request(link, code, 5, 3);
        Put_Word(link, 0x1234);
        Finish_Request(link);
        return true;
    });
    // 84 records take 2 + 3 * 84 + 1 = 255 bytes; one more would need 258.
    EXPECT_EQ(count, 84);
    EXPECT_EQ(link.Tx_Length, 3 * 84 + 3);
    EXPECT_EQ(link.Tx_Buffer[2 + 3 * 83], 0x48);
    EXPECT_EQ(link.Tx_Buffer[3 + 3 * 83], 0x12);
    EXPECT_EQ(link.Tx_Buffer[4 + 3 * 83], 0x34);
}
