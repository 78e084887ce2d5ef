/*
 * Exercises Key_File, which keeps lines of the form "Key value {comment}" as parallel lists of
 * keys, values and comments. Text comes in through Parse, Load or Open, is changed by Write or
 * Delete, and goes out through Text or Save. Lookups return success and leave what they found in
 * members of the object, so a check on such a member has to follow its own call. A saved list is
 * no longer held, which is why the tests load the file again before reading it back. The later
 * tests make Save fail and check that the data on disk survives.
 */
#include "config/key_file.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <csignal>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

namespace
{

// The file is opened without the Text flag, so line ends arrive as the bytes on disk. One that
// cannot be opened gives the marker rather than an empty array, which lets a check tell a missing
// file from an empty one.
QByteArray Read_All(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<unreadable>");
}

bool Write_All(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    // WriteOnly empties an existing file first. The result is true when write() took the full
    // length; the file is closed when the local QFile goes out of scope.
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

// One input line with the three parts expected from it. A part that is absent is expected as a
// single blank, a part that is present but empty as "": "Key_Only" gives " " and " ", while "Key
// {}" gives "" and "".
struct Parse_Case {
    const char* line;
    const char* key;
    const char* value;
    const char* comment;
};

} // namespace

TEST(Key_File, ParsesLinesToKeyValueAndComment)
{
    // The key ends at the first blank or "=", whichever comes first, and one such character is
    // consumed: "Key=V" gives "V", but "Key =V" has already ended its key at the blank and keeps
    // "=V". A closing brace counts when it ends the trimmed line, so in "Key v {c} tail" the
    // comment is taken as unclosed and becomes "c} tai". In "Key v{x{y}" no brace follows a blank,
    // and the split falls on the first one.
    const Parse_Case cases[] = {
        { "Reply_Delay                  60 {Reply delay, ms}", "REPLY_DELAY", "60", "Reply delay, ms" },
        { "Key_Only", "KEY_ONLY", " ", " " },
        { "Key_Blanks      ", "KEY_BLANKS", " ", " " },
        { "Key=V", "KEY", "V", " " },
        { "Key =V", "KEY", "=V", " " },
        { "Key=A {c}", "KEY", "A", "c" },
        { "   Indented  value  text  ", "INDENTED", "value  text", " " },
        { "Key {}", "KEY", "", "" },
        { "Key                          {Empty value}", "KEY", "", "Empty value" },
        { "Key x {c}   ", "KEY", "x", "c" },
        // A value directly followed by "{" keeps its last character.
        { "Key value{comment}", "KEY", "value", "comment" },
        // A "{" inside a value survives: the split is at the last " {".
        { "Key a{b {c}", "KEY", "a{b", "c" },
        { "Key C:\\Cars {x} {Folder}", "KEY", "C:\\Cars {x}", "Folder" },
        { "Key v{x{y}", "KEY", "v", "x{y" },
        // Braces in pairs inside a comment stay in the comment.
        { "Hint_Length 10 {a {nested} b}", "HINT_LENGTH", "10", "a {nested} b" },
        { "Key C:\\Cars {x} {a {b} c}", "KEY", "C:\\Cars {x}", "a {b} c" },
        // Without a closing brace the first "{" still starts the comment: the value ends one character before it,
        // the comment stops one character short of the line's end.
        { "Key a {b", "KEY", "a", "" },
        { "Key abc {comment", "KEY", "abc", "commen" },
        { "Key abc{comment", "KEY", "ab", "commen" },
        { "Key a {b {c", "KEY", "a", "b {" },
        { "Key {", "KEY", "", "" },
        { "Key {ab", "KEY", "", "a" },
        { "Key v {c} tail", "KEY", "v", "c} tai" },
        { "Key }", "KEY", "}", " " },
        // Trimming removes control characters too; only ASCII letters are upper-cased.
        { "\tKey\x01 v \x02", "KEY", "v", " " },
        { "caf\xe9 \xe0\xff {\xc0}", "CAF\xe9", "\xe0\xff", "\xc0" },
        { "=5", "", "5", " " },
    };
    for (const Parse_Case& c : cases) {
        SCOPED_TRACE(c.line);
        // A new object for each case, so index 0 is the entry of this line and not one left from
        // the case before.
        Key_File file;
        file.Key_File_Parse(QByteArray(c.line));
        // Has to stop the test on a mismatch: the next lines index element 0, which an empty list
        // does not have.
        ASSERT_EQ(file.Key_File_Keys.size(), 1);
        EXPECT_EQ(file.Key_File_Keys[0], QByteArray(c.key));
        EXPECT_EQ(file.Key_File_Values[0], QByteArray(c.value));
        EXPECT_EQ(file.Key_File_Comments[0], QByteArray(c.comment));
    }
}

TEST(Key_File, SkipsBlankCommentAndSectionLines)
{
    // Leading blanks are passed over before the first character is judged, so indented comments
    // and sections are skipped too. A brace matters here because it is the first character; after
    // a key, as in "Key {", the line still makes an entry.
    for (const char* line : { "", "   ", "{ a comment line", "  {indented}", "[Section]", "   [Indented]" }) {
        Key_File file;
        file.Key_File_Parse(QByteArray(line));
        EXPECT_TRUE(file.Key_File_Keys.isEmpty()) << line;
    }
}

TEST(Key_File, EveryLineEndFormEndsALineAndKeysKeepTheirOwnValues)
{
    Key_File file;
    // Holds a lone CR, a lone LF, a CR LF, and a CR followed by CR LF. The last of these leaves an
    // empty line between C and D, which must add no entry, and "D 4" ends with the text instead of
    // a line end.
    file.Key_File_Parse("A 1\rKey_Only\nB 2\r\nC 3\r\r\nD 4");
    EXPECT_EQ(file.Key_File_Keys, (QList<QByteArray> { "A", "KEY_ONLY", "B", "C", "D" }));
    // KEY_ONLY has to put a blank into the value list. Without that placeholder "2" would move up
    // to index 1 and each later key would show its neighbour's value.
    EXPECT_EQ(file.Key_File_Values, (QList<QByteArray> { "1", " ", "2", "3", "4" }));
}

TEST(Key_File, GoldenLinesInBothVariants)
{
    const QByteArray k28(28, 'K');
    const QByteArray k29(29, 'L');
    // The change from M to N shows where the cut falls: 29 characters are M alone, 34 are thirty M
    // and four N.
    const QByteArray k35 = QByteArray(30, 'M') + "NNNNN";
    struct Golden {
        Key_File_Variant variant;
        QByteArray key;
        QByteArray expected;
    };
    // The key is cut to the field width, filled with blanks up to it, and followed by at least one
    // blank. With the Standard width of 29, a key of 28 gets one blank and the value starts at
    // offset 29; a key of 29 also gets one, which moves the value to offset 30. Sorvik follows the
    // same rule with 34: 28 + 6 and 29 + 5 both make 34, and a full key of 34 gets one more.
    const Golden cases[] = {
        { Key_File_Variant::Standard, k28, k28 + " " + "v {c}" },
        { Key_File_Variant::Standard, k29, k29 + " " + "v {c}" },
        { Key_File_Variant::Standard, k35, k35.left(29) + " " + "v {c}" },
        { Key_File_Variant::Standard, "Port_Name", "Port_Name" + QByteArray(20, ' ') + "v {c}" },
        { Key_File_Variant::Sorvik, k28, k28 + QByteArray(6, ' ') + "v {c}" },
        { Key_File_Variant::Sorvik, k29, k29 + QByteArray(5, ' ') + "v {c}" },
        { Key_File_Variant::Sorvik, k35, k35.left(34) + " " + "v {c}" },
    };
    for (const Golden& g : cases) {
        SCOPED_TRACE(g.key.constData());
        Key_File file(g.variant);
        // Parsing an empty text gives an empty list to write into without touching the disk.
        file.Key_File_Parse("");
        file.Key_File_Write(g.key, "v", "c");
        // The key appears with the spelling given to Write; upper-casing belongs to reading.
        EXPECT_EQ(file.Key_File_Text(), g.expected + "\r\n");
    }
}

TEST(Key_File, EmptyValueAndCommentAreWrittenAndReadBack)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("a.ini");
    Key_File file;
    // The file does not exist yet, so this returns false, but it still leaves an empty list that
    // can be written to and saved.
    file.Key_File_Open(path);
    file.Key_File_Write("Secret_Key", "", "");
    file.Key_File_Write("Empty_Value", "", "Comment");
    file.Key_File_Write("Empty_Comment", "7", "");
    ASSERT_TRUE(file.Key_File_Save(path));
    EXPECT_FALSE(file.Key_File_Held());
    // The blanks fill the key field to 29: 10 + 19, 11 + 18 and 13 + 16. An empty value adds
    // nothing after them, and the blank before the brace is written in each case.
    EXPECT_EQ(Read_All(path),
        "Secret_Key" + QByteArray(19, ' ') + " {}\r\n" + "Empty_Value" + QByteArray(18, ' ') + " {Comment}\r\n"
            + "Empty_Comment" + QByteArray(16, ' ') + "7 {}\r\n");

    ASSERT_TRUE(file.Key_File_Load(path));
    EXPECT_EQ(file.Key_File_Keys, (QList<QByteArray> { "SECRET_KEY", "EMPTY_VALUE", "EMPTY_COMMENT" }));
    // The braces in the file are what make these values read as "" and not as the blank that
    // stands for a missing value.
    EXPECT_EQ(file.Key_File_Values, (QList<QByteArray> { "", "", "7" }));
    EXPECT_EQ(file.Key_File_Comments, (QList<QByteArray> { "", "Comment", "" }));
}

TEST(Key_File, BracesOfACommentNeverReachTheValue)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("a.cfg");
    // Braces inside a comment are written as parentheses. Kept as they are, "7 {a {b}" would be
    // split at its last " {" and leave "7 {a" as the value, which is no number.
    const struct {
        const char* Comment;
        const char* Written;
    } cases[] = { { "a {b", "a (b" }, { "a}b", "a)b" }, { "{x} {y}", "(x) (y)" } };
    Key_File file;
    file.Key_File_Open(path);
    for (const auto& c : cases)
        file.Key_File_Write(QByteArray("K_") + QByteArray::number(int(&c - cases)), "7", c.Comment);
    ASSERT_TRUE(file.Key_File_Save(path));
    ASSERT_TRUE(file.Key_File_Load(path));
    for (const auto& c : cases) {
        // Rebuilds the key from the position in the array, K_0 to K_2. This needs the loop
        // variable to be a reference, since the address of a copy would lie outside the array.
        const QByteArray key = QByteArray("K_") + QByteArray::number(int(&c - cases));
        ASSERT_TRUE(file.Key_File_Read_Int(key)) << c.Comment;
        EXPECT_EQ(file.Key_File_Int, 7) << c.Comment;
        ASSERT_TRUE(file.Key_File_Find(key));
        EXPECT_EQ(file.Key_File_Comment, c.Written);
    }
}

// Whoever writes a value or a comment with line breaks in it, each entry stays on its one line: a carriage
// return is dropped and a line feed becomes a blank, in both variants, and no part of it is read back as an entry
// of its own. The car file's stored comment breaks (characters 29 and 26) are no line breaks and stay as they are.
TEST(Key_File, LineBreaksInsideAValueOrCommentNeverEndTheEntry)
{
    // Each LF becomes one blank and each CR vanishes, so "c\n\r\nd" has two blanks between its
    // letters. Braces are treated differently in the two parts: a value keeps them ("v} w"), a
    // comment gets parentheses ("p) q (r"). The literals around \x1A are split because a following
    // "b" would otherwise be read as another hex digit.
    const struct {
        const char* Value;
        const char* Comment;
        const char* Value_Read;
        const char* Comment_Read;
    } cases[] = {
        { "one\ntwo", "first\nsecond", "one two", "first second" },
        { "one\rtwo", "first\rsecond", "onetwo", "firstsecond" },
        { "one\r\ntwo", "first\r\nsecond", "one two", "first second" },
        { "a\n\nb", "c\n\r\nd", "a  b", "c  d" },
        { "x {y}\nz", "{line\none}", "x {y} z", "(line one)" },
        { "v}\r\nw", "p}\nq {r", "v} w", "p) q (r" },
        { "2024.01.02/Ann//555///line one\r\nline two", "c", "2024.01.02/Ann//555///line one line two", "c" },
        { "car\x1D\x1Anote",
            "a\x1D\x1A"
            "b",
            "car\x1D\x1Anote",
            "a\x1D\x1A"
            "b" },
    };
    for (const Key_File_Variant variant : { Key_File_Variant::Standard, Key_File_Variant::Sorvik }) {
        QTemporaryDir dir;
        const QString path = dir.filePath("a.cfg");
        Key_File file(variant);
        file.Key_File_Open(path);
        // First and Last enclose the cases, so an entry that spilled over its line would disturb
        // the count or a neighbour.
        file.Key_File_Write("First", "1", "before");
        for (const auto& c : cases)
            file.Key_File_Write(QByteArray("K_") + QByteArray::number(int(&c - cases)), c.Value, c.Comment);
        file.Key_File_Write("Last", "2", "after");
        ASSERT_TRUE(file.Key_File_Save(path));
        const QByteArray text = Read_All(path);
        // Eight cases and the two enclosing entries make ten line ends. The two counts after this
        // one then rule out a CR or LF standing alone.
        EXPECT_EQ(text.count("\r\n"), qsizetype(std::size(cases) + 2)) << text.toStdString();
        EXPECT_EQ(text.count('\n'), text.count("\r\n"));
        EXPECT_EQ(text.count('\r'), text.count("\r\n"));
        EXPECT_TRUE(text.contains("car\x1D\x1Anote {a\x1D\x1A"
                                  "b}\r\n"));
        ASSERT_TRUE(file.Key_File_Load(path));
        // A line break that got through would split its entry, and the second half would be read
        // as a key of its own and raise this count.
        ASSERT_EQ(file.Key_File_Keys.size(), qsizetype(std::size(cases) + 2)) << "no entry made up";
        for (const auto& c : cases) {
            SCOPED_TRACE(c.Value);
            ASSERT_TRUE(file.Key_File_Find(QByteArray("K_") + QByteArray::number(int(&c - cases))));
            EXPECT_EQ(file.Key_File_Value, c.Value_Read);
            EXPECT_EQ(file.Key_File_Comment, c.Comment_Read);
        }
        ASSERT_TRUE(file.Key_File_Read_Int("LAST"));
        EXPECT_EQ(file.Key_File_Int, 2);
    }
}

TEST(Key_File, WriteReplacesInPlaceAndAppendsNewKeys)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("a.ini");
    ASSERT_TRUE(Write_All(path, "PORT_NAME COM2 {old}\r\nREPLY_DELAY 60 {d}\r\n"));
    Key_File file;
    ASSERT_TRUE(file.Key_File_Open(path));
    // The key matches whatever its case, and its entry keeps its place while spelling, value and
    // comment are replaced. The untouched REPLY_DELAY entry is laid out anew as well, with 11 + 18
    // characters before its value.
    file.Key_File_Write("Port_Name", "/dev/ttyUSB0", "Port");
    file.Key_File_Write("New_Key", "1", "");
    ASSERT_TRUE(file.Key_File_Save(path));
    EXPECT_EQ(Read_All(path),
        "Port_Name" + QByteArray(20, ' ') + "/dev/ttyUSB0 {Port}\r\n" + "REPLY_DELAY" + QByteArray(18, ' ')
            + "60 {d}\r\n" + "New_Key" + QByteArray(22, ' ') + "1 {}\r\n");
}

TEST(Key_File, SetChangesOneKeyOfAFileAndCreatesAMissingOne)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("a.ini");
    Key_File file;
    // Set opens, changes and saves in a single call, and a missing file counts as an empty one.
    ASSERT_TRUE(file.Key_File_Set(path, "Page_Number", "3", "Page"));
    ASSERT_TRUE(file.Key_File_Set(path, "Language", "English", "Lang"));
    // Differs from the first key in case alone, so it has to replace "3" at index 0 instead of
    // adding a third entry.
    ASSERT_TRUE(file.Key_File_Set(path, "PAGE_NUMBER", "5", "Page"));
    ASSERT_TRUE(file.Key_File_Load(path));
    EXPECT_EQ(file.Key_File_Keys, (QList<QByteArray> { "PAGE_NUMBER", "LANGUAGE" }));
    EXPECT_EQ(file.Key_File_Values, (QList<QByteArray> { "5", "English" }));
    EXPECT_TRUE(file.Key_File_Has_Key(path, "language"));
    EXPECT_FALSE(file.Key_File_Has_Key(path, "Port_Name"));
    EXPECT_FALSE(file.Key_File_Has_Key(dir.filePath("missing.ini"), "Language"));
}

TEST(Key_File, LongKeyIsFoundOnlyUnderItsCutForm)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("a.ini");
    // The cut at 29 removes exactly the six B, so what is stored is a run of 29 A.
    const QByteArray k35 = QByteArray(29, 'A') + "BBBBBB";
    Key_File file;
    file.Key_File_Open(path);
    file.Key_File_Write(k35, "1", "");
    ASSERT_TRUE(file.Key_File_Save(path));
    ASSERT_TRUE(file.Key_File_Load(path));
    // Find does not shorten the name it is given. A caller with a key longer than the field has to
    // cut it first, or the entry it wrote itself will not be found after loading.
    EXPECT_FALSE(file.Key_File_Find(k35));
    EXPECT_TRUE(file.Key_File_Find(k35.left(29)));
    EXPECT_EQ(file.Key_File_Value, "1");
}

TEST(Key_File, EightBitBytesRoundTripUnchanged)
{
    QByteArray high;
    // The counter is an int because a signed char cannot reach 0xFF. The loop yields 128 bytes,
    // each value of the upper half once.
    for (int b = 0x80; b <= 0xFF; ++b)
        high.append(char(b));
    QTemporaryDir dir;
    const QString path = dir.filePath("a.ini");
    Key_File file;
    file.Key_File_Open(path);
    file.Key_File_Write("High", high, high);
    ASSERT_TRUE(file.Key_File_Save(path));
    EXPECT_TRUE(Read_All(path).contains(high + " {" + high + "}\r\n"));
    ASSERT_TRUE(file.Key_File_Load(path));
    ASSERT_TRUE(file.Key_File_Find("HIGH"));
    EXPECT_EQ(file.Key_File_Value, high);
    EXPECT_EQ(file.Key_File_Comment, high);
    // Saved again unchanged, the file is byte for byte the same.
    const QByteArray first = Read_All(path);
    // A loaded list can be saved directly, with no Open in between.
    ASSERT_TRUE(file.Key_File_Save(path));
    // The first 29 bytes are the key field and do differ: it was written as "High" and came back
    // from Load as "HIGH". The comparison therefore starts at the value.
    EXPECT_EQ(Read_All(path).mid(29), first.mid(29));
}

TEST(Key_File, ReadIntTable)
{
    struct Case {
        const char* value;
        bool ok;
        int number;
    };
    // Accepts an optional sign and decimal digits within the range of int, with leading blanks
    // allowed. One step beyond the range fails, and so does any other character. A failed
    // conversion is expected to leave 0, which on its own cannot be told from a stored "0"; the
    // return value decides. The smallest int is computed because 2147483648 itself does not fit an
    // int.
    const Case cases[] = {
        { "60", true, 60 },
        { "-15", true, -15 },
        { "+7", true, 7 },
        { "  42", true, 42 },
        { "0", true, 0 },
        { "2147483647", true, 2147483647 },
        { "-2147483648", true, int(-2147483647 - 1) },
        { "2147483648", false, 0 },
        { "99999999999999999999", false, 0 },
        { "12a", false, 0 },
        { "1.5", false, 0 },
        { "0x10", false, 0 },
        { "$10", false, 0 },
        { "-", false, 0 },
        { "", false, 0 },
        { " ", false, 0 },
        { "4 2", false, 0 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        Key_File file;
        file.Key_File_Parse("");
        file.Key_File_Write("N", c.value, "");
        EXPECT_EQ(file.Key_File_Read_Int("n"), c.ok);
        EXPECT_EQ(file.Key_File_Int, c.number);
    }
    Key_File file;
    file.Key_File_Parse("N 5");
    ASSERT_TRUE(file.Key_File_Read_Int("N"));
    // An absent key is a different failure from a bad number: the 5 read before stays, where a bad
    // number gives 0. Callers have to look at the result before using Key_File_Int.
    EXPECT_FALSE(file.Key_File_Read_Int("Absent"));
    EXPECT_EQ(file.Key_File_Int, 5) << "an absent key leaves the last result";
}

TEST(Key_File, ReadBoolTable)
{
    struct Case {
        const char* value;
        bool ok;
        bool flag;
    };
    const Case cases[] = {
        { "True", true, true },
        { "true", true, true },
        { "TRUE", true, true },
        { "False", true, false },
        { "fAlSe", true, false },
        { "yes", false, false },
        { "1", false, false },
        { "Truee", false, false },
        { "", false, false },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        // Runs each value with the flag preset both ways. With one preset, a failed read that set
        // the flag to that same state would go unnoticed.
        for (const bool before : { false, true }) {
            Key_File file;
            file.Key_File_Parse("");
            file.Key_File_Write("B", c.value, "");
            file.Key_File_Bool = before;
            EXPECT_EQ(file.Key_File_Read_Bool("b"), c.ok);
            EXPECT_EQ(file.Key_File_Bool, c.ok ? c.flag : before);
            // The lookup leaves the upper-cased value behind, "FALSE" for "fAlSe", even when the
            // text is no Boolean. Code that needs the original spelling must not take it from here
            // after Read_Bool.
            EXPECT_EQ(file.Key_File_Value, Key_Upper(c.value));
        }
    }
}

TEST(Key_File, FindValueDeleteAndCut)
{
    Key_File file;
    file.Key_File_Parse("Owner Ivanov Petr {x}\r\nCar Lada {y}\r\n");
    // Compares whole values without regard to case: "lada" matches "Lada" at index 1, while the
    // partial "Lad" matches nothing and sets the index to -1.
    EXPECT_TRUE(file.Key_File_Find_Value("lada"));
    EXPECT_EQ(file.Key_File_Index, 1);
    EXPECT_FALSE(file.Key_File_Find_Value("Lad"));
    EXPECT_EQ(file.Key_File_Index, -1);
    // Delete has to remove the same position from each of the parallel lists, or the remaining
    // entries would no longer line up.
    EXPECT_TRUE(file.Key_File_Delete("OWNER"));
    EXPECT_FALSE(file.Key_File_Delete("OWNER"));
    EXPECT_EQ(file.Key_File_Keys, (QList<QByteArray> { "CAR" }));
    EXPECT_EQ(file.Key_File_Comments.size(), 1);

    QTemporaryDir dir;
    const QString path = dir.filePath("c.cfg");
    ASSERT_TRUE(Write_All(path, "Owner Ivanov Petr {x}\r\nCar Lada {y}\r\nEmpty\r\n"));
    // Cuts values to three characters, "Ivanov Petr" to "Iva", and replaces the comments by the
    // blank placeholder. "LAD" now matches as a whole value, although "Lad" failed against the
    // full list above.
    ASSERT_TRUE(file.Key_File_Load_Cut(path, 3));
    EXPECT_EQ(file.Key_File_Values, (QList<QByteArray> { "Iva", "Lad", " " }));
    EXPECT_EQ(file.Key_File_Comments, (QList<QByteArray> { " ", " ", " " }));
    EXPECT_TRUE(file.Key_File_Find_Value("LAD"));
    EXPECT_FALSE(file.Key_File_Load_Cut(dir.filePath("missing.cfg"), 3));
}

TEST(Key_File, SorvikWriteWithEmptyValueChangesNothing)
{
    Key_File file(Key_File_Variant::Sorvik);
    file.Key_File_Parse("A 1 {c}");
    // In this variant an empty value makes Write do nothing: A keeps its value and B is not
    // appended. The Standard variant stores such entries.
    file.Key_File_Write("A", "", "new");
    file.Key_File_Write("B", "", "new");
    EXPECT_EQ(file.Key_File_Keys, (QList<QByteArray> { "A" }));
    EXPECT_EQ(file.Key_File_Values, (QList<QByteArray> { "1" }));
}

TEST(Key_File, MissingFileLoadsNothingAndOpenStartsEmpty)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("none.ini");
    Key_File file;
    EXPECT_FALSE(file.Key_File_Load(path));
    EXPECT_FALSE(file.Key_File_Held());
    // Open also returns false for a missing file, yet the list is then held and may be saved. The
    // result tells whether a file was read, Held whether there is something to save.
    EXPECT_FALSE(file.Key_File_Open(path));
    EXPECT_TRUE(file.Key_File_Held());
    ASSERT_TRUE(file.Key_File_Save(path));
    EXPECT_EQ(Read_All(path), QByteArray());
    ASSERT_TRUE(file.Key_File_Load(path));
    EXPECT_TRUE(file.Key_File_Keys.isEmpty());
}

TEST(Key_File, FailedSaveIsReportedAndTheOldFileStays)
{
    QTemporaryDir dir;
    // The parent of the target is a file: fails for every user, root included.
    const QString blocker = dir.filePath("blocker");
    ASSERT_TRUE(Write_All(blocker, "x"));
    Key_File file;
    file.Key_File_Open(blocker + "/a.ini");
    file.Key_File_Write("A", "1", "");
    EXPECT_FALSE(file.Key_File_Save(blocker + "/a.ini"));
    EXPECT_FALSE(file.Key_File_Error.isEmpty());
    EXPECT_EQ(Read_All(blocker), "x");

    // A target that exists but cannot be read is not held, so it cannot be wiped.
    const QString folder = dir.filePath("folder.ini");
    ASSERT_TRUE(QDir().mkpath(folder + "/inner"));
    // A folder of that name exists, so it is not treated like a missing file: starting with an
    // empty list here would let a later Save replace something that was never read.
    EXPECT_FALSE(file.Key_File_Open(folder));
    EXPECT_FALSE(file.Key_File_Held());
    EXPECT_FALSE(file.Key_File_Set(folder, "A", "1", ""));
    EXPECT_TRUE(QDir(folder + "/inner").exists());
}

TEST(Key_File, FailedSaveIntoAReadOnlyFolderKeepsTheOldFile)
{
    if (geteuid() == 0)
        GTEST_SKIP() << "root writes into read-only folders; the file-size-limit test covers root";
    QTemporaryDir dir;
    const QString path = dir.filePath("a.ini");
    ASSERT_TRUE(Write_All(path, "OLD 1 {}\r\n"));
    // Leaves the folder searchable, so the file can still be read, but nothing can be created or
    // renamed in it. The file's own permissions are untouched; the save has to fail because it
    // needs a new file in the folder.
    ASSERT_TRUE(QFile::setPermissions(dir.path(), QFile::ReadOwner | QFile::ExeOwner));
    Key_File file;
    ASSERT_TRUE(file.Key_File_Open(path));
    file.Key_File_Write("New", "2", "");
    const bool saved = file.Key_File_Save(path);
    // Write permission is given back before the checks on the save, since the temporary folder
    // cannot be emptied without it.
    QFile::setPermissions(dir.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    EXPECT_FALSE(saved);
    EXPECT_FALSE(file.Key_File_Error.isEmpty());
    EXPECT_EQ(Read_All(path), "OLD 1 {}\r\n");
}

TEST(Key_File, WriteCutShortKeepsTheOldFile)
{
    // A file-size limit makes the write fail half-way for every user, root included.
    QTemporaryDir dir;
    const QString path = dir.filePath("a.ini");
    ASSERT_TRUE(Write_All(path, "OLD 1 {}\r\n"));
    Key_File file;
    ASSERT_TRUE(file.Key_File_Open(path));
    // 64 KB of value is far beyond the 4096 bytes allowed below, so the limit is hit after part of
    // the data could be written.
    file.Key_File_Write("Big", QByteArray(64 * 1024, 'x'), "");

    rlimit old_limit {};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &old_limit), 0);
    // Lowers the soft limit and keeps the hard one, because an ordinary process may raise its soft
    // limit again but not its hard limit.
    rlimit small = old_limit;
    small.rlim_cur = 4096;
    // By default SIGXFSZ ends the process. Ignored, it lets the write return an error instead, so
    // this has to be in place before the limit is lowered.
    auto old_handler = std::signal(SIGXFSZ, SIG_IGN);
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    const bool saved = file.Key_File_Save(path);
    // The limit holds for the whole process, including the test's own output files, so it is
    // lifted before any result is reported.
    setrlimit(RLIMIT_FSIZE, &old_limit);
    std::signal(SIGXFSZ, old_handler);

    EXPECT_FALSE(saved);
    EXPECT_FALSE(file.Key_File_Error.isEmpty());
    EXPECT_EQ(Read_All(path), "OLD 1 {}\r\n");
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList { "a.ini" }) << "no temporary file is left";
}

TEST(Key_File, FileNameHelpers)
{
    EXPECT_EQ(File_Name_Without_Ext("Temp.cfg"), "Temp");
    EXPECT_EQ(File_Name_Without_Ext("a.b.osc"), "a.b");
    EXPECT_EQ(File_Name_Without_Ext("NoDot"), "NoDot");
    // Both strings start with a known text to show that a path without a separator leaves them
    // unchanged.
    QString folder = "keep", name = "keep";
    EXPECT_FALSE(Split_File_Path("plain.cfg", folder, name));
    EXPECT_EQ(folder, "keep");
    EXPECT_TRUE(Split_File_Path("C:\\Cars\\a.cfg", folder, name));
    EXPECT_EQ(folder, "C:\\Cars");
    EXPECT_EQ(name, "a.cfg");
    EXPECT_TRUE(Split_File_Path("/home/x/Config/b.cfg", folder, name));
    EXPECT_EQ(folder, "/home/x/Config");
    EXPECT_EQ(name, "b.cfg");
}

TEST(Key_File, AFifoIsNeitherReadNorWritten)
{
    // A plain open() of a FIFO without a writer would block for good.
    QTemporaryDir dir;
    const QString path = dir.filePath("a.ini");
    ASSERT_EQ(::mkfifo(QFile::encodeName(path).constData(), 0600), 0);
    Key_File file;
    EXPECT_FALSE(file.Key_File_Load(path));
    EXPECT_TRUE(file.Key_File_Error.contains(path)) << file.Key_File_Error.toStdString();
    EXPECT_FALSE(file.Key_File_Open(path));
    EXPECT_FALSE(file.Key_File_Held());
    // Gives the object a list to save, as the failed Open left none held; the refusal below then
    // comes from the target.
    file.Key_File_Parse("A 1 {}\r\n");
    EXPECT_FALSE(file.Key_File_Save(path));
    EXPECT_TRUE(file.Key_File_Error.contains(path));
    struct stat status {
    };
    ASSERT_EQ(::stat(QFile::encodeName(path).constData(), &status), 0);
    // A save that moved a new file over the path would have turned the FIFO into a regular file.
    EXPECT_TRUE(S_ISFIFO(status.st_mode));
}

TEST(Key_File, ALinkToAFileOutsideItsFolderIsNotWrittenThrough)
{
    QTemporaryDir dir;
    QTemporaryDir outside;
    const QString target = outside.filePath("victim");
    ASSERT_TRUE(Write_All(target, "kept"));
    const QString path = dir.filePath("a.ini");
    ASSERT_TRUE(QFile::link(target, path));
    Key_File file;
    file.Key_File_Parse("A 1 {}\r\n");
    EXPECT_FALSE(file.Key_File_Save(path));
    EXPECT_TRUE(file.Key_File_Error.contains(path)) << file.Key_File_Error.toStdString();
    EXPECT_EQ(Read_All(target), "kept");
    // The link itself must survive too, not just the file it points to.
    EXPECT_TRUE(QFileInfo(path).isSymLink());

    // A link that stays inside the folder is an ordinary way of naming a file there.
    ASSERT_TRUE(Write_All(dir.filePath("real.ini"), "B 2 {}\r\n"));
    ASSERT_TRUE(QFile::link(dir.filePath("real.ini"), dir.filePath("alias.ini")));
    file.Key_File_Parse("A 1 {}\r\n");
    EXPECT_TRUE(file.Key_File_Save(dir.filePath("alias.ini"))) << file.Key_File_Error.toStdString();
    // The new content has to arrive in the file behind the link, where "B 2" stood before.
    EXPECT_TRUE(Read_All(dir.filePath("real.ini")).startsWith("A "));
}
