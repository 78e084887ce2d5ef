/*
 * Checks how bytes sent by the controller become text that can be shown or stored: model names,
 * general texts and the car name. The car name is decoded through Reply_Reader, whose bounds are
 * tested last. A reply here is two leading bytes, the data and one closing byte that must never be
 * read as data.
 */
#include "link/controller_texts.h"
#include <gtest/gtest.h>
#include <vector>

TEST(Controller_Texts, ModelDisplayNameIgnoresBlanksAndCase)
{
    // A bare "Dunmar" counts as the 4, while a known make with an unknown number gives the same
    // "Unknow" as an empty text.
    const std::vector<std::pair<const char*, const char*>> cases {
        { "Dunmar 6        ", "Dunmar 6" },
        { "dUNMAR6", "Dunmar 6" },
        { "Dunmar", "Dunmar 4" },
        { " dunmar  k r ", "Dunmar KR" },
        { "HalvexTZ", "Halvex TZ" },
        { "Halvex 9", "Unknow" },
        { "", "Unknow" },
    };
    for (const auto& [text, shown] : cases)
        EXPECT_EQ(Model_Display_Name(QString::fromLatin1(text)), QString::fromLatin1(shown)) << text;
}

TEST(Controller_Texts, TextsCannotBreakAKeyFile)
{
    EXPECT_EQ(Controller_Text(QByteArray("4.48")), QStringLiteral("4.48"));
    // Braces, carriage return and line feed each turn into one question mark, so seven bytes stay
    // seven characters.
    EXPECT_EQ(Controller_Text(QByteArray("20{1}\r\n", 7)), QStringLiteral("20?1???"));
    // The length has to be given, since the text would otherwise end at the zero byte.
    EXPECT_EQ(Controller_Text(QByteArray("\xFF\x00x", 3)), QStringLiteral("??x"));
}

TEST(Controller_Texts, CarNameEndsAtZeroOrFF)
{
    struct Case {
        std::vector<uint8_t> Data;
        QByteArray Name;
        bool File;
    };
    // Is_File_Name does not alter the decoded bytes: "../x" comes back whole and is only marked as
    // unfit for a file name.
    const std::vector<Case> cases {
        { { 'A', 'B', 'C', 0, 'x', 'x', 'x', 'x' }, "ABC", true },
        { { '1', '2', '3', '4', '5', '6', '7', '8' }, "12345678", true },
        { { 0xFF, 'B', 'C', 0, 0, 0, 0, 0 }, "", false },
        { { '.', '.', 0xFF, 0, 0, 0, 0, 0 }, "..", false },
        { { '.', '.', '/', 'x', 0, 0, 0, 0 }, "../x", false },
        { { 'a', '\\', 'b', 0xFF, 0, 0, 0, 0 }, "a\\b", false },
        { { 'C', ':', 0, 0, 0, 0, 0, 0 }, "C:", false },
        { { 'a', 0x07, 0, 0, 0, 0, 0, 0 }, "a\x07", false },
    };
    for (const Case& c : cases) {
        std::vector<uint8_t> reply { 0x17, 0x2C };
        reply.insert(reply.end(), c.Data.begin(), c.Data.end());
        reply.push_back(0);
        const Controller_Car_Name name = Decode_Car_Name(Reply_Reader(reply.data(), int(reply.size())));
        EXPECT_EQ(name.Bytes, c.Name);
        EXPECT_EQ(name.Is_File_Name, c.File) << c.Name.constData();
    }
}

TEST(Controller_Texts, ShortCarNameReplyReadsOnlyWhatArrived)
{
    // The closing 0x55 is also the letter U, so reading one byte too far would give "ABU". With a
    // length of 2 no data is left.
    const uint8_t reply[] = { 0x17, 0x2C, 'A', 'B', 0x55 };
    EXPECT_EQ(Decode_Car_Name(Reply_Reader(reply, 5)).Bytes, QByteArray("AB"));
    EXPECT_EQ(Decode_Car_Name(Reply_Reader(reply, 2)).Bytes, QByteArray());
}

TEST(Reply_Reader, ReadsOnlyDataBytesThatArrived)
{
    const uint8_t reply[] = { 0x35, 0x23, 0x12, 0x34, 0x99 };
    Reply_Reader r(reply, 5);
    // Of the five bytes the last is the sum, so data ends before index 4. Byte(4) therefore gives
    // 0 although 0x99 stands there.
    EXPECT_EQ(r.Data_End(), 4);
    EXPECT_TRUE(r.Has(2, 2));
    EXPECT_FALSE(r.Has(3, 2)); // the sum is not data
    EXPECT_EQ(r.Word(2, false), 0x1234);
    EXPECT_EQ(r.Word(2, true), 0x3412);
    EXPECT_EQ(r.Byte(4), 0);
    EXPECT_EQ(r.Byte(-1), 0);
    EXPECT_EQ(Reply_Reader(reply, 0).Data_End(), 0);
}
