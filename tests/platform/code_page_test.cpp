/*
 * Tests the conversion between Windows code page bytes and QString, and the ways a page number is
 * chosen: from a charset, a setting's text or a locale. A lookup that finds nothing says so with 0
 * or nullopt, while a Code_Page built from an unusable number takes 1252. For_Charset falls back
 * to the number of the object it is called on, and From_Setting to the locale.
 */
#include "platform/code_page.h"
#include <gtest/gtest.h>

TEST(Code_Page, HighBytesRoundTripUnchanged)
{
    QByteArray all;
    // An int counter, because a char could not pass 0xFF and the loop would not end.
    for (int b = 0x80; b <= 0xFF; ++b)
        all += char(b);
    // Some of these bytes have no letter, such as 0x81 in 1252. They still have to become one
    // character each and come back as the same byte.
    for (const int number : { 1250, 1251, 1252 }) {
        const Code_Page page(number);
        ASSERT_EQ(page.Number(), number);
        const QString text = page.Decode(all);
        EXPECT_EQ(text.size(), all.size()) << number;
        EXPECT_FALSE(text.contains(QChar::ReplacementCharacter)) << number;
        EXPECT_EQ(page.Encode(text), all) << number;
    }
}

TEST(Code_Page, DecodesTheRightLetters)
{
    struct Case {
        int Number;
        QByteArray Bytes;
        QString Text;
    };
    const Case cases[] = {
        { 1250, "\xB9\xE6\xF3\xB3", QString::fromUtf8("ąćół") },
        { 1251, "\xC6\xE8\xE7\xED\xFC", QString::fromUtf8("Жизнь") },
        { 1252, "\x80\xE9\xDF", QString::fromUtf8("€éß") },
        { 1253, "\xC1\xE2", QString::fromUtf8("Αβ") },
        { 1254, "\xF0\xFE", QString::fromUtf8("ğş") },
    };
    for (const Case& c : cases) {
        const Code_Page page(c.Number);
        EXPECT_EQ(page.Decode(c.Bytes), c.Text) << c.Number;
        EXPECT_EQ(page.Encode(c.Text), c.Bytes) << c.Number;
    }
}

TEST(Code_Page, UnmappableCharactersBecomeQuestionMarks)
{
    // The emoji is two UTF-16 units in a QString but must give one question mark; the euro sign
    // has its own byte, 0x80, in 1252.
    EXPECT_EQ(Code_Page(1252).Encode(QString::fromUtf8("aЖ€😀b")), QByteArray("a?\x80?b"));
    EXPECT_EQ(Code_Page(1251).Encode(QString::fromUtf8("Жé")), QByteArray("\xC6?"));
}

TEST(Code_Page, CharsetToCodePage)
{
    const std::pair<int, int> table[] = {
        { 0, 1252 },
        { 1, 0 },
        { 2, 0 },
        { 77, 0 },
        { 128, 932 },
        { 129, 949 },
        { 134, 936 },
        { 136, 950 },
        { 161, 1253 },
        { 162, 1254 },
        { 163, 1258 },
        { 177, 1255 },
        { 178, 1256 },
        { 186, 1257 },
        { 204, 1251 },
        { 222, 874 },
        { 238, 1250 },
        { 255, 0 },
        { -1, 0 },
        { 1000, 0 },
    };
    for (const auto& [charset, page] : table) {
        EXPECT_EQ(Code_Page_Of_Charset(charset), page) << charset;
        // 0 means that the charset has no page, so there is nothing to look up.
        if (page != 0) {
            EXPECT_TRUE(Code_Page_Is_Known(page)) << page;
        }
    }
}

TEST(Code_Page, ForCharsetFallsBackToTheProgramsCodePage)
{
    const Code_Page program(1250);
    EXPECT_EQ(program.For_Charset(204).Number(), 1251);
    EXPECT_EQ(program.For_Charset(0).Number(), 1252);
    EXPECT_EQ(program.For_Charset(1).Number(), 1250);
    // Whether 1361 converts is asked here and not assumed, so the test holds either way.
    EXPECT_EQ(program.For_Charset(130).Number(), Code_Page_Is_Known(1361) ? 1361 : 1250);
    EXPECT_EQ(program.For_Charset(999).Number(), 1250);
}

TEST(Code_Page, SettingTextAndLocale)
{
    EXPECT_EQ(Code_Page_From_Text("1251"), 1251);
    EXPECT_EQ(Code_Page_From_Text(" Windows-1250 "), 1250);
    EXPECT_EQ(Code_Page_From_Text("CP1253"), 1253);
    EXPECT_EQ(Code_Page_From_Text("874"), 874);
    EXPECT_EQ(Code_Page_From_Text(""), std::nullopt);
    EXPECT_EQ(Code_Page_From_Text("utf-8"), std::nullopt);
    EXPECT_EQ(Code_Page_From_Text("-1251"), std::nullopt);
    EXPECT_EQ(Code_Page_From_Text("99999"), std::nullopt);
    // Too large for a 32-bit int; it must be refused, not cut down to some other number.
    EXPECT_EQ(Code_Page_From_Text("12510000000"), std::nullopt);

    // Language alone does not decide: sr_RS gives 1251 but sr_Latn_RS 1250, and zh_CN and zh_TW
    // differ by territory.
    const std::pair<const char*, int> locales[] = {
        { "en_US", 1252 },
        { "de_DE", 1252 },
        { "pl_PL", 1250 },
        { "cs_CZ", 1250 },
        { "ru_RU", 1251 },
        { "uk_UA", 1251 },
        { "bg_BG", 1251 },
        { "sr_RS", 1251 },
        { "sr_Latn_RS", 1250 },
        { "el_GR", 1253 },
        { "tr_TR", 1254 },
        { "he_IL", 1255 },
        { "ar_EG", 1256 },
        { "lt_LT", 1257 },
        { "vi_VN", 1258 },
        { "th_TH", 874 },
        { "ja_JP", 932 },
        { "ko_KR", 949 },
        { "zh_CN", 936 },
        { "zh_TW", 950 },
        { "C", 1252 },
    };
    for (const auto& [name, page] : locales)
        EXPECT_EQ(Code_Page_Of_Locale(QLocale(QString::fromLatin1(name))), page) << name;

    // A readable setting wins over the locale, 1253 against the 1251 of ru_RU.
    EXPECT_EQ(Code_Page::From_Setting("1253", QLocale("ru_RU")).Number(), 1253);
    EXPECT_EQ(Code_Page::From_Setting("", QLocale("ru_RU")).Number(), 1251);
    EXPECT_EQ(Code_Page::From_Setting("nonsense", QLocale("pl_PL")).Number(), 1250);
    EXPECT_EQ(Code_Page(12345).Number(), 1252);
    EXPECT_EQ(Code_Page(1251).Name(), QByteArray("windows-1251"));
}

TEST(Code_Page, TheAnswerWhetherACodePageConvertsStaysTheSameWhenAskedAgain)
{
    // The second round would show an answer that the first call had altered, for unknown numbers
    // as well as known ones.
    for (int round = 0; round < 2; ++round) {
        EXPECT_TRUE(Code_Page_Is_Known(1250)) << round;
        EXPECT_TRUE(Code_Page_Is_Known(1251)) << round;
        EXPECT_FALSE(Code_Page_Is_Known(4242)) << round;
        EXPECT_FALSE(Code_Page_Is_Known(0)) << round;
        EXPECT_EQ(Code_Page(4242).Number(), 1252) << round;
    }
}
