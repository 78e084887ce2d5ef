// The password window's rules: budget, counter, field order, entry checks and the information display.
#include "config/password_rules.h"
#include <gtest/gtest.h>

// The fields share 46 bytes. A field that is not empty costs its length plus 1 for the name, 2 for
// the phone and 3 for the comments; an empty one costs nothing. For 10, 5 and 8 that is 46 - 11 -
// 7 - 11 = 17. Lengths that exceed the budget, such as 41 + 12 = 53, give 0 and not a negative
// number.
TEST(Password_Rules, InformationBudget)
{
    struct Case {
        int Name, Phone, Comments, Free;
    };
    const Case cases[] = {
        { 0, 0, 0, 46 },
        { 10, 0, 0, 35 },
        { 0, 10, 0, 34 },
        { 0, 0, 10, 33 },
        { 10, 5, 8, 17 },
        // Used fully: 20 + 1, 10 + 2, 10 + 3.
        { 20, 10, 10, 0 },
        { 1, 0, 1, 40 },
        { 40, 10, 0, 0 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.Name << " " << c.Phone << " " << c.Comments);
        EXPECT_EQ(PSW_Info_Free(c.Name, c.Phone, c.Comments), c.Free);
    }
}

TEST(Password_Rules, CounterAndMaximumOfAFocusedField)
{
    struct Case {
        int Free, Length, Counter, Max;
        bool Read_Only;
    };
    // The counter is what can still be typed, and the maximum is the present length plus the
    // counter: 10 + 35 = 45. An empty field gives up one byte, so 2 free bytes leave 1 and both 1
    // and 0 leave none. A field is read-only when its maximum is 0; a full one with text is not,
    // so its text can still be shortened.
    const Case cases[] = {
        { 46, 0, 45, 45, false }, // an empty field pays its separator first
        { 35, 10, 35, 45, false },
        { 0, 10, 0, 10, false }, // full: the field keeps what it holds
        { 0, 0, 0, 0, true },
        { 1, 0, 0, 0, true }, // one byte left is the separator alone
        { 2, 0, 1, 1, false },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.Free << " " << c.Length);
        const PSW_Field_Limit limit = PSW_Focus_Limit(c.Free, c.Length);
        EXPECT_EQ(limit.Counter, c.Counter);
        EXPECT_EQ(limit.Max_Length, c.Max);
        EXPECT_EQ(limit.Read_Only(), c.Read_Only);
    }
}

TEST(Password_Rules, FieldOrderOfEnterDownAndUp)
{
    using F = PSW_Field;
    struct Case {
        F From;
        bool Forward, Match;
        F To;
    };
    // Match matters when going forward from Password_2: two equal entries lead on to the name,
    // unequal ones back to the first password. Going back from Password_1 or from Comments stays
    // where it is.
    const Case cases[] = {
        { F::Password_1, true, false, F::Password_2 },
        { F::Password_2, true, true, F::Name },
        { F::Password_2, true, false, F::Password_1 },
        { F::Name, true, false, F::Phone },
        { F::Phone, true, false, F::Comments },
        { F::Password_1, false, true, F::Password_1 },
        { F::Password_2, false, true, F::Password_1 },
        { F::Name, false, true, F::Password_2 },
        { F::Phone, false, true, F::Name },
        { F::Comments, false, true, F::Comments },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << int(c.From) << " " << c.Forward << " " << c.Match);
        EXPECT_EQ(PSW_Next_Field(c.From, c.Forward, c.Match), c.To);
    }
}

TEST(Password_Rules, EntriesTheBlockCannotHoldAreRefused)
{
    using E = PSW_Entry_Fault;
    struct Case {
        int Page;
        const char16_t* Text;
        bool Password;
        E Fault;
    };
    // The outcome depends on the code page as well as the character: U+0416 is refused in 1252 and
    // accepted in 1251, U+00E9 the other way round. The password flag lifts the ban on "/" and
    // nothing else here, since a character that becomes 0xFF is refused with and without it.
    const Case cases[] = {
        { 1252, u"Anna Ivanova", false, E::None },
        { 1252, u"A/B", false, E::Slash },
        { 1252, u"A/B", true, E::None }, // the password is not split at "/"
        { 1252, u"caf\u00e9", false, E::None },
        { 1252, u"\u00ff", true, E::Padding_Byte }, // 0xFF in 1252
        { 1252, u"\u0416", false, E::Not_In_Code_Page },
        { 1251, u"\u0416\u0435\u043d\u0435", false, E::None },
        { 1251, u"\u044f", false, E::Padding_Byte }, // 0xFF in 1251
        { 1251, u"\u00e9", false, E::Not_In_Code_Page },
        { 1252, u"line one\nline two", false, E::None },
    };
    for (const Case& c : cases) {
        const QString text = QString::fromUtf16(c.Text);
        SCOPED_TRACE(testing::Message() << c.Page << " " << text.toStdString());
        EXPECT_EQ(PSW_Check_Entry(text, Code_Page(c.Page), c.Password), c.Fault);
    }
}

TEST(Password_Rules, DateCommentsAndPrompt)
{
    // Always 10 characters, whatever the locale's short date.
    EXPECT_EQ(PSW_Setting_Date(QDate(2026, 1, 5)), "05.01.2026");
    EXPECT_EQ(PSW_Setting_Date(QDate(2026, 12, 31)).size(), 10);
    // Trimmed, line breaks as CR LF, counted in the code page's bytes.
    EXPECT_EQ(PSW_Comments_Bytes(QStringLiteral("  one\ntwo \n"), Code_Page(1252)), "one\r\ntwo");
    // One byte in 1251, where UTF-8 would take two; lengths for the budget have to be taken after
    // this conversion.
    EXPECT_EQ(PSW_Comments_Bytes(QString::fromUtf16(u"\u0416"), Code_Page(1251)), "\xC6");
    EXPECT_EQ(PSW_Prompt(QStringLiteral("Phone"), QStringLiteral("Remaining free symbols")),
        "Phone.\nRemaining free symbols : ");
}

namespace
{
// Fills in the captions and leaves the values empty. A test sets the values it needs, and rows
// without one are not shown.
PSW_Info_Texts English_Captions()
{
    PSW_Info_Texts t;
    t.Name_Caption = QStringLiteral("By setting");
    t.Phone_Caption = QStringLiteral("Phone");
    t.Date_Caption = QStringLiteral("Setting date");
    t.Comments_Caption = QStringLiteral("Comments");
    return t;
}
QString Blanks(int n)
{
    return QString(n, QLatin1Char(' '));
}
} // namespace

TEST(Password_Rules, InformationDisplayAt45Columns)
{
    PSW_Info_Texts t = English_Captions();
    t.Name = QStringLiteral("Ivan Petrov");
    t.Phone = QStringLiteral("+7 900 123");
    t.Date = QStringLiteral("05.01.2026");
    t.Comments = QStringLiteral("Short");
    // W 12 ("Setting date"), V 11: the values begin at column 12 + (42 - 23) div 2 + 3 = 24.
    const QStringList lines = Show_PSW_Info_Lines(t);
    // Captions are aligned to the right, ending at column 9 + 12 = 21: "Phone" gets 16 blanks and
    // "By setting" 11. Blanks after the value fill each line to 45.
    const QStringList expected = {
        Blanks(11) + "By setting : Ivan Petrov" + Blanks(10),
        Blanks(16) + "Phone : +7 900 123" + Blanks(11),
        Blanks(9) + "Setting date : 05.01.2026" + Blanks(11),
        Blanks(13) + "Comments : Short" + Blanks(16),
    };
    EXPECT_EQ(lines, expected);
    for (const QString& line : lines)
        EXPECT_EQ(line.size(), 45);

    // Only a date: one line.
    PSW_Info_Texts date_only = English_Captions();
    date_only.Date = QStringLiteral("05.01.2026");
    // With one row the widths are 12 and 10, so (42 - 22) div 2 = 10 blanks go in front and 10
    // remain behind.
    EXPECT_EQ(Show_PSW_Info_Lines(date_only), QStringList { Blanks(10) + "Setting date : 05.01.2026" + Blanks(10) });

    // No captions: nothing.
    PSW_Info_Texts none;
    none.Name = QStringLiteral("Ivan");
    EXPECT_TRUE(Show_PSW_Info_Lines(none).isEmpty());
}

TEST(Password_Rules, LongCommentsGoLineByLineAndCentred)
{
    PSW_Info_Texts t = English_Captions();
    t.Name = QStringLiteral("Ivan Petrov");
    t.Date = QStringLiteral("05.01.2026");
    // C = 24: a first line of 25 characters does not fit behind the caption.
    t.Comments = QStringLiteral("abcdefghijklmnopqrstuvwxy\nend");
    const QStringList lines = Show_PSW_Info_Lines(t);
    ASSERT_EQ(lines.size(), 5);
    // Behind the caption there is room for 45 - 24 = 21 characters. The caption line is therefore
    // filled with blanks, and the first comment line follows by itself without padding. The next
    // one is centred: (45 - 3) div 2 = 21 blanks on each side of "end".
    EXPECT_EQ(lines[2], Blanks(13) + "Comments : " + Blanks(21));
    EXPECT_EQ(lines[3], "abcdefghijklmnopqrstuvwxy");
    EXPECT_EQ(lines[4], Blanks(21) + "end" + Blanks(21));

    // A first line that fits stays behind the caption; the next ones are centred.
    t.Comments = QStringLiteral("first\nsecond line of the comments, long");
    const QStringList fitting = Show_PSW_Info_Lines(t);
    // One line fewer than before, because "first" shares the caption's line. The second has 33
    // characters and gets 6 blanks on both sides.
    ASSERT_EQ(fitting.size(), 4);
    EXPECT_EQ(fitting[2], Blanks(13) + "Comments : first" + Blanks(16));
    EXPECT_EQ(fitting[3], Blanks(6) + "second line of the comments, long" + Blanks(6));

    // Captions and values too wide for one column: caption, " : " and value as they are.
    PSW_Info_Texts wide = English_Captions();
    // This name has 34 characters; with its caption of 10 and the separator of 3 the row needs 47
    // columns. The short comments row then loses its alignment as well.
    wide.Name = QStringLiteral("Ivan Petrovich Sidorov-Vasilyev Jr");
    wide.Comments = QStringLiteral("x");
    EXPECT_EQ(
        Show_PSW_Info_Lines(wide), (QStringList { "By setting : Ivan Petrovich Sidorov-Vasilyev Jr", "Comments : x" }));
}
