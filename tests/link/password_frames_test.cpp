// The password block never shows in the exchange log: '8' and '9' frames have their 64 block bytes masked.
#include "link/exchange_log.h"
#include "link/link_state.h"
#include <gtest/gtest.h>
#include <vector>

namespace
{
std::vector<uint8_t> Frame(uint8_t command, int size)
{
    std::vector<uint8_t> frame(size_t(size), uint8_t('S'));
    frame[0] = 0x17;
    frame[1] = command;
    frame.back() = 0xA5;
    return frame;
}
QString Masked(int blocks)
{
    QString text;
    for (int i = 0; i < blocks; ++i)
        text += QStringLiteral(" **");
    return text;
}
} // namespace

TEST(Password_Frames, BlockBytesAreMaskedInTheLogFields)
{
    struct Case {
        const char* Name;
        std::vector<uint8_t> Bytes;
        QString Text;
    };
    const Case cases[] = {
        { "write '8', 67 bytes", Frame('8', 67), " 17 38" + Masked(64) + " A5" },
        { "reply '9', 67 bytes", Frame('9', 67), " 17 39" + Masked(64) + " A5" },
        // A reply cut short still shows no block byte.
        { "reply '9', 20 bytes", Frame('9', 20), " 17 39" + Masked(18) },
        // The request '9' carries its two parameters 64 and 64 only.
        { "request '9'", { 0x17, '9', 64, 64, 0xF8 }, " 17 39 40 40 F8" },
        { "another command", Frame('#', 8), " 17 23 53 53 53 53 53 A5" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        EXPECT_EQ(Exchange_Log::Frame_Text(c.Bytes.data(), int(c.Bytes.size())), c.Text);
    }

    Link_State link;
    Exchange_Log log(link, QString());
    const std::vector<uint8_t> write = Frame('8', 67);
    log.Set_Tx_Frame(write.data(), int(write.size()));
    log.Set_Rx_Frame(write.data(), int(write.size()));
    EXPECT_FALSE(log.Tx_Bytes_Field.contains(QStringLiteral("53")));
    EXPECT_FALSE(log.Rx_Bytes_Field.contains(QStringLiteral("53")));
}
