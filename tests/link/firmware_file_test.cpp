/*
 * Checks reading of firmware files and the rules that decide which file suits a controller, with
 * GoogleTest and without a device. The file tests build an image in memory, let Verify_HEX_Bytes
 * split it into records, and compare status, record offsets and information texts. The rule tests
 * start from plain version numbers, then feed verified images into Is_HEX_File_Compatible, so a
 * compatibility case depends on the parser as well. The rules build on each other: known-bad
 * versions, update candidates and version families come first, and the compatibility and update
 * tests combine them.
 */
#include "hex_file_builder.h"
#include "link/firmware_file.h"
#include "link/firmware_rules.h"
#include <QTemporaryDir>
#include <gtest/gtest.h>

// A header byte gives both type and length. A top nibble of F means a short record whose low
// nibble is the length. Otherwise bit 7 marks a scrambled record. If bits 5 and 6 are both set,
// the length comes from the letter or from the previous record; if not, it is the low seven bits
// plus 2.
TEST(Firmware_File, HeaderDecoding)
{
    struct Case {
        char Letter;
        uint8_t Header;
        int Previous_Raw;
        uint8_t Type;
        int Length;
    };
    // Worked rows: 0x05 gives 5 + 2 = 7 bytes, and 0x9F is scrambled with 0x1F + 2 = 33. With 0x60
    // set, 'T' has 98 scrambled or 34 plain bytes, while 'E' and 'S' have 66 scrambled. 'M' gives
    // 34 although the previous raw length is 40, so it does not use it; 'D' with a previous 10
    // gives 12.
    const Case cases[] = {
        { 'E', 0xF3, 0, HEX_Type_Short, 3 }, // 5 bytes in all
        { 'T', 0xFF, 0, HEX_Type_Short, 15 },
        { 'T', 0xF0, 0, HEX_Type_Short, 0 },
        { 'T', 0xE0, 0, HEX_Type_Scrambled, 98 },
        { 'T', 0x60, 0, HEX_Type_Plain, 34 },
        { 'E', 0xE0, 0, HEX_Type_Scrambled, 66 },
        { 'S', 0xEF, 0, HEX_Type_Scrambled, 66 },
        { 'M', 0x7A, 40, HEX_Type_Plain, 34 },
        { 'D', 0x60, 10, HEX_Type_Plain, 12 }, // other letters repeat the previous raw length
        { 'D', 0xE5, 7, HEX_Type_Scrambled, 9 },
        { 'D', 0x60, 0, HEX_Type_Plain, 2 },
        { 'E', 0x05, 0, HEX_Type_Plain, 7 },
        { 'E', 0x85, 0, HEX_Type_Scrambled, 7 },
        { 'E', 0x9F, 0, HEX_Type_Scrambled, 33 }, // bit 5 alone
        { 'E', 0x5F, 0, HEX_Type_Plain, 97 }, // bit 6 alone
        { 'E', 0x00, 0, HEX_Type_Plain, 2 },
    };
    for (const Case& c : cases) {
        const HEX_Record_Header h = Decode_HEX_Record_Header(c.Letter, c.Header, c.Previous_Raw);
        // The header is cast to int because a uint8_t would be streamed as a character, which
        // makes a failure message unreadable.
        EXPECT_EQ(h.Type, c.Type) << c.Letter << " " << int(c.Header);
        EXPECT_EQ(h.Data_Length, c.Length) << c.Letter << " " << int(c.Header);
    }
    // The raw length a following record of another letter builds on.
    EXPECT_EQ(Decode_HEX_Record_Header('D', 0xF3, 0).Raw_Length, 3);
    // The raw length leaves out the added 2: 0x15 is 21, and a 'D' record with 0x60 after it would
    // get 21 + 2 = 23 data bytes, just as 10 gives 12 in the table.
    EXPECT_EQ(Decode_HEX_Record_Header('D', 0x15, 0).Raw_Length, 0x15);
}

TEST(Firmware_File, IntactFileWithInformation)
{
    Hex_File_Builder b('E');
    // The model name has a trailing blank on purpose: the check below expects it trimmed to
    // "Dunmar".
    b.Program(2, 12).Info("Dunmar ", "2014.03.25", "4.55").Program(3).Short("\x01\x02\x03");
    const HEX_File_Check check = Verify_HEX_Bytes(b.Bytes);
    ASSERT_TRUE(check.Intact()) << check.Reason().toStdString();
    EXPECT_TRUE(check.Info.Has_Info);
    EXPECT_EQ(check.Info.Device_Letter, 'E');
    EXPECT_EQ(check.Info.Model_Name, QStringLiteral("Dunmar"));
    EXPECT_EQ(check.Info.Date, QStringLiteral("2014.03.25"));
    EXPECT_EQ(check.Info.Version_Text, QStringLiteral("4.55"));
    // The version number is the text without its point, "4.55" giving 455; the rules work on this
    // form.
    EXPECT_EQ(check.Info.Version, 455);
    EXPECT_FALSE(check.Has_Scrambled);
    // The sizes must agree before the loop, which indexes both lists with the same i.
    ASSERT_EQ(check.Records.size(), b.Record_Offsets.size());
    for (size_t i = 0; i < b.Record_Offsets.size(); ++i)
        EXPECT_EQ(check.Records[i].Offset, b.Record_Offsets[i]);
    EXPECT_EQ(check.Records.back().Type, HEX_Type_Short);
    // Size() counts the whole record: header byte, 3 data bytes and check byte.
    EXPECT_EQ(check.Records.back().Size(), 5);
}

TEST(Firmware_File, LastInformationRecordWinsAndLetterTUsesItsMarker)
{
    Hex_File_Builder t('T');
    // Two information records with a program record between them: the second must replace the name
    // and version of the first, and not merely be skipped as a repeat.
    t.Info("HalvexTZ", "2015.01.02", "8.40").Program(1).Info("HalvexTX", "2015.02.03", "8.41");
    HEX_File_Check check = Verify_HEX_Bytes(t.Bytes);
    ASSERT_TRUE(check.Intact());
    EXPECT_EQ(check.Info.Model_Name, QStringLiteral("HalvexTX"));
    EXPECT_EQ(check.Info.Version, 841);

    // A record with the other letter's marker is program data, not information.
    Hex_File_Builder e('E');
    QByteArray data(34, 'x');
    data[0] = 0;
    data[1] = char(0xFF);
    e.Plain(0x60, data);
    check = Verify_HEX_Bytes(e.Bytes);
    ASSERT_TRUE(check.Intact());
    EXPECT_FALSE(check.Info.Has_Info);
}

TEST(Firmware_File, DamagedAndTruncatedFilesFailWithAReason)
{
    // The image ends in a 5-byte short record, which is why the offsets below are size - 5. A
    // change to what Firmware_Image appends last would break them.
    const QByteArray good = Firmware_Image('E', "Dunmar", "4.55");
    ASSERT_TRUE(Verify_HEX_Bytes(good).Intact());

    QByteArray last_damaged = good;
    last_damaged[last_damaged.size() - 1] = char(last_damaged.back() + 1);
    HEX_File_Check check = Verify_HEX_Bytes(last_damaged);
    EXPECT_EQ(check.Status, HEX_File_Status::Bad_Check);
    // The failed offset is where the damaged record starts, not the position of the wrong byte,
    // which is the last one in the file.
    EXPECT_EQ(check.Failed_Offset, good.size() - 5);
    EXPECT_FALSE(check.Reason().isEmpty());

    QByteArray data_damaged = good;
    // Index 0 is the letter and 1 the first header, so index 3 is the second data byte of the
    // first record. Flipping one bit there must upset that record's check.
    data_damaged[3] = char(data_damaged[3] ^ 0x10);
    EXPECT_EQ(Verify_HEX_Bytes(data_damaged).Status, HEX_File_Status::Bad_Check);

    // Cuts of 1 to 4 bytes leave at least the record's header, so its missing bytes can be
    // noticed. A cut of 5 would end the file on a record boundary, with nothing left to show the
    // loss.
    for (int cut = 1; cut < 5; ++cut) { // cut inside the last record
        check = Verify_HEX_Bytes(good.left(good.size() - cut));
        EXPECT_EQ(check.Status, HEX_File_Status::Truncated) << cut;
        EXPECT_EQ(check.Failed_Offset, good.size() - 5) << cut;
    }
    EXPECT_EQ(Verify_HEX_Bytes(QByteArray()).Status, HEX_File_Status::Empty);
    // A letter alone differs from an empty file: there is a device letter but no record after it.
    EXPECT_EQ(Verify_HEX_Bytes(QByteArray("E")).Status, HEX_File_Status::No_Records);
    // A lone header byte that claims more than there is.
    EXPECT_EQ(Verify_HEX_Bytes(QByteArray("E\x7F", 2)).Status, HEX_File_Status::Truncated);
}

TEST(Firmware_File, ScrambledRecordsAreCheckedForStructureOnly)
{
    Hex_File_Builder b('T');
    b.Info("HalvexTZ", "2015.01.02", "8.40")
        .Scrambled_With(0xE0, 0x5A, QByteArray(98, '\x33'))
        .Scrambled(0x11, "abcdefg");
    HEX_File_Check check = Verify_HEX_Bytes(b.Bytes);
    ASSERT_TRUE(check.Intact()) << check.Reason().toStdString();
    EXPECT_TRUE(check.Has_Scrambled);
    // Records[0] is the information record, so this is the first scrambled one: 98 data bytes plus
    // header and check byte.
    EXPECT_EQ(check.Records[1].Size(), 100);

    // Scrambled records still have a length to keep, so one missing byte at the end is found.
    check = Verify_HEX_Bytes(b.Bytes.left(b.Bytes.size() - 1));
    EXPECT_EQ(check.Status, HEX_File_Status::Truncated);
}

TEST(Firmware_File, OddInformationTextsGiveNoVersion)
{
    // A text in the wrong form, "455" without its point included, leaves the file intact and only
    // sets the version to 0.
    for (const char* text : { "4-5x", "x.55", "455", "" }) {
        Hex_File_Builder b('E');
        b.Info("Dunmar", "2014.03.25", text);
        const HEX_File_Check check = Verify_HEX_Bytes(b.Bytes);
        ASSERT_TRUE(check.Intact());
        EXPECT_EQ(check.Info.Version, 0) << text;
    }
    // Bytes outside the printable range do not reach the texts.
    Hex_File_Builder b('E');
    // The braces become '?' as well as the control byte, so the accepted range ends below '{'. The
    // \x01 escape stops at 'm' because that is no hex digit; a letter from a to f there would be
    // taken into the escape.
    b.Info(QByteArray("Dun\x01mar{x}"), "2014.03.25", "4.55");
    EXPECT_EQ(Verify_HEX_Bytes(b.Bytes).Info.Model_Name, QStringLiteral("Dun?mar?x?"));
}

TEST(Firmware_File, FilesOnDisk)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("a.hex"));
    ASSERT_TRUE(Hex_File_Builder('E').Info("Dunmar", "2014.03.25", "4.55").Write(path));
    QByteArray bytes;
    const HEX_File_Check check = Verify_HEX_File(path, &bytes);
    EXPECT_TRUE(check.Intact());
    // 37 is the letter, then one information record of header, 34 data bytes and check byte.
    EXPECT_EQ(bytes.size(), 37);
    EXPECT_EQ(Verify_HEX_File(dir.filePath(QStringLiteral("none.hex"))).Status, HEX_File_Status::Missing);

    QFile big(dir.filePath(QStringLiteral("big.hex")));
    ASSERT_TRUE(big.open(QIODevice::WriteOnly));
    // Resizing gives the file its length without writing contents; one byte above the limit is the
    // smallest size that must be refused.
    big.resize(HEX_File_Size_Limit + 1);
    big.close();
    EXPECT_EQ(Verify_HEX_File(big.fileName()).Status, HEX_File_Status::Too_Large);
}

// ---- compatibility ---------------------------------------------------------

namespace
{

// Builds an image and verifies it at once, because the compatibility rule takes the whole check
// result, status included, and not just letter, model and version.
HEX_File_Check File_Of(char letter, const char* model, const char* version)
{
    return Verify_HEX_Bytes(Firmware_Image(letter, model, version));
}

} // namespace

TEST(Firmware_Rules, VersionLists)
{
    for (int v : { 452, 552, 652, 852 })
        EXPECT_TRUE(Is_Known_Bad_Version(v)) << v;
    for (int v : { 52, 451, 453, 752 })
        EXPECT_FALSE(Is_Known_Bad_Version(v)) << v;
    // The accepted versions sit at the edges of the candidate ranges, and the refused ones mostly
    // just outside: 406 passes and 407 does not, 443 passes and 444 does not.
    for (int v : { 155, 157, 301, 309, 350, 357, 400, 406, 410, 443, 500, 543, 600, 643, 800, 806, 810, 843 })
        EXPECT_TRUE(Is_Update_Candidate(v)) << v;
    for (int v : { 154, 158, 300, 310, 349, 358, 407, 409, 444, 507, 644, 807, 844 })
        EXPECT_FALSE(Is_Update_Candidate(v)) << v;

    // Each entry is a version and the lowest and highest version of its family. The hundreds 4, 5,
    // 6 and 8 are split at x10, so 405 belongs to 400-409 but 420 to 410-499.
    const std::pair<int, std::pair<int, int>> families[] = { { 155, { 155, 199 } }, { 199, { 155, 199 } },
        { 230, { 230, 299 } }, { 310, { 310, 349 } }, { 350, { 350, 399 } }, { 405, { 400, 409 } },
        { 420, { 410, 499 } }, { 505, { 500, 509 } }, { 599, { 510, 599 } }, { 600, { 600, 609 } },
        { 699, { 610, 699 } }, { 800, { 800, 809 } }, { 899, { 810, 899 } } };
    for (const auto& [v, range] : families) {
        EXPECT_EQ(Family_Range(v).Low, range.first) << v;
        EXPECT_EQ(Family_Range(v).High, range.second) << v;
    }
    // Versions in the gaps get an empty range. 305 is one of them although it lies between the
    // update candidates 301 and 309, a case the update decision relies on.
    for (int v : { 0, 154, 200, 229, 305, 700, 799, 900 })
        EXPECT_TRUE(Family_Range(v).Empty()) << v;
}

TEST(Firmware_Rules, CylinderRule)
{
    struct Case {
        int Cylinders, Version;
        bool Ok;
    };
    // Four cylinders pass in every family tried but not in gaps such as 200, 305 or 750. Five pass
    // with 450, six need 650 or 850, and eight pass with 810 alone here; 3 and 7 are refused.
    const Case cases[] = { { 4, 155, true }, { 4, 200, false }, { 4, 230, true }, { 4, 305, false }, { 4, 450, true },
        { 4, 699, true }, { 4, 750, false }, { 4, 850, true }, { 5, 450, true }, { 6, 550, false }, { 6, 650, true },
        { 6, 850, true }, { 5, 250, false }, { 8, 450, false }, { 8, 650, false }, { 8, 810, true }, { 3, 450, false },
        { 7, 850, false } };
    for (const Case& c : cases)
        EXPECT_EQ(Cylinder_Rule(c.Cylinders, c.Version), c.Ok) << c.Cylinders << " " << c.Version;
}

TEST(Firmware_Rules, CompatibilityWithTheConnectedController)
{
    // Firmware 420 makes the family 410-499, so 4.10 is just inside and 4.09 just outside. The
    // controller name carries its quotation marks and is the display name "Dunmar 4", to which the
    // file's model "Dunmar" must be translated before they are compared.
    HEX_Compat_Context context;
    context.Firmware_Version = 420;
    context.Controller_Name = QStringLiteral("\"Dunmar 4\"");
    context.Loader_Letter = 'E';
    struct Case {
        HEX_File_Check File;
        bool Ok;
        const char* What;
    };
    const Case cases[] = {
        { File_Of('E', "Dunmar", "4.30"), true, "same family, model and letter" },
        { File_Of('E', "DUN MAR", "4.10"), true, "model compared without blanks and case" },
        { File_Of('E', "Dunmar", "4.09"), false, "other family" },
        { File_Of('E', "Dunmar", "5.30"), false, "other family" },
        { File_Of('E', "Dunmar6", "4.30"), false, "other model" },
        { File_Of('L', "Dunmar", "4.30"), false, "other letter" },
        { File_Of('E', "Dunmar", "4.52"), false, "known-bad version" },
    };
    for (const Case& c : cases)
        EXPECT_EQ(Is_HEX_File_Compatible(c.File, context), c.Ok) << c.What;

    // The same image as the first case that passes, one byte short: matching texts do not help a
    // file that is not intact.
    QByteArray damaged = Firmware_Image('E', "Dunmar", "4.30");
    damaged.chop(1);
    EXPECT_FALSE(Is_HEX_File_Compatible(Verify_HEX_Bytes(damaged), context));

    // Display names of the settings' model table take the place of the built-in ones.
    context.Display_Names[0] = QStringLiteral("Own 4");
    // Both sides must change together, since entry 0 now translates the model "Dunmar" to "Own 4"
    // and the old controller name would no longer match.
    context.Controller_Name = QStringLiteral("\"Own 4\"");
    EXPECT_TRUE(Is_HEX_File_Compatible(File_Of('E', "Dunmar", "4.30"), context));
    // The expected fallback for a model in no table is spelled exactly like this.
    EXPECT_EQ(HEX_Model_Display_Name(QStringLiteral("nothing"), context.Display_Names), QStringLiteral("Unknow"));
}

TEST(Firmware_Rules, CompatibilityInFilterMode)
{
    // Firmware version and controller name stay unset: in this mode the chosen device and cylinder
    // count take their place.
    HEX_Compat_Context context;
    context.Loader_Letter = 'T';
    context.Filter.Filter_Mode = true;
    struct Case {
        QString Device;
        int Cylinders;
        HEX_File_Check File;
        bool Ok;
        const char* What;
    };
    // An empty device accepts every model. A digit in the device name overrides the cylinder
    // filter: "Halvex 8" with 4 set is judged as 8, so 4.50 fails and 8.50 passes. "Halvex TZ" has
    // no digit, so the filter's own 8 stays and refuses 4.50.
    const Case cases[] = {
        { {}, 4, File_Of('T', "HalvexTZ", "4.50"), true, "all models, 4 cylinders" },
        { {}, 8, File_Of('T', "HalvexTZ", "4.50"), false, "cylinder rule" },
        { {}, 8, File_Of('T', "HalvexTZ", "8.50"), true, "cylinder rule" },
        { {}, 4, File_Of('T', "HalvexTZ", "8.52"), false, "known-bad version" },
        { {}, 4, File_Of('E', "HalvexTZ", "4.50"), false, "other letter" },
        { QStringLiteral("Halvex TZ"), 8, File_Of('T', "HalvexTZ", "4.50"), false, "cylinder filter kept" },
        { QStringLiteral("Halvex TZ"), 4, File_Of('T', "HalvexTZ", "4.50"), true, "device filter" },
        { QStringLiteral("Halvex 8"), 4, File_Of('T', "Halvex8", "4.50"), false, "name sets 8 cylinders" },
        { QStringLiteral("Halvex 8"), 4, File_Of('T', "Halvex8", "8.50"), true, "name sets 8 cylinders" },
        { QStringLiteral("Halvex 6"), 4, File_Of('T', "Halvex8", "8.50"), false, "other model" },
        { QStringLiteral("Halvex 6"), 4, File_Of('T', "Halvex6", "5.50"), false, "name sets 6 cylinders" },
    };
    for (const Case& c : cases) {
        context.Filter.Device = c.Device;
        context.Filter.Cylinders = c.Cylinders;
        EXPECT_EQ(Is_HEX_File_Compatible(c.File, context), c.Ok) << c.What;
    }
    // Letters other than 'T' ignore the cylinder filter.
    context.Loader_Letter = 'E';
    // The context still holds the last case's device, which would refuse "Dunmar" by model.
    context.Filter.Device.clear();
    context.Filter.Cylinders = 8;
    EXPECT_TRUE(Is_HEX_File_Compatible(File_Of('E', "Dunmar", "2.40"), context));
    context.Filter.Device = QStringLiteral("Dunmar 4");
    EXPECT_TRUE(Is_HEX_File_Compatible(File_Of('E', "Dunmar", "2.40"), context));
    EXPECT_FALSE(Is_HEX_File_Compatible(File_Of('E', "Dunmar6", "2.40"), context));
}

TEST(Firmware_Rules, ListLineColumns)
{
    HEX_File_Info info;
    info.Date = QStringLiteral("2014.03.25");
    info.Version_Text = QStringLiteral("4.55");
    // The shown name is the second argument; the model name in info is left empty. The runs of
    // blanks in the expected text are the column padding, so they must be kept exactly.
    const QString line = HEX_List_Line(QStringLiteral("dunmar 455.hex"), QStringLiteral("Dunmar 4"), info, {});
    EXPECT_EQ(line,
        QStringLiteral("dunmar 455.hex               Name : Dunmar 4           Data : 2014.03.25   Version : 4.55"));
}

TEST(Firmware_Rules, UpdateDecision)
{
    struct Case {
        int Firmware;
        std::vector<int> Files;
        HEX_Update_Notice Notice;
        int Offered;
    };
    // Files count only if they are in the firmware's family and not known bad. From 430, 440, 452
    // and 510, firmware 420 drops 452 as bad and 510 as outside 410-499, and gets 440, the highest
    // left. A good firmware needs a newer file, so 410 offers nothing, while a bad one also takes
    // an older file.
    const Case cases[] = {
        { 452, { 450, 455 }, HEX_Update_Notice::Urgent_Update, 455 },
        { 452, { 452 }, HEX_Update_Notice::Fatal_No_File, 0 }, { 452, {}, HEX_Update_Notice::Fatal_No_File, 0 },
        { 452, { 448 }, HEX_Update_Notice::Urgent_Update, 448 }, // an older good one beats a bad one
        { 420, { 430 }, HEX_Update_Notice::New_Version, 430 },
        { 420, { 430, 440, 452, 510 }, HEX_Update_Notice::New_Version, 440 },
        { 420, { 510 }, HEX_Update_Notice::None, 0 }, { 420, { 410 }, HEX_Update_Notice::None, 0 },
        { 305, { 306, 309 }, HEX_Update_Notice::None, 0 }, // a candidate in no family
        { 448, { 460 }, HEX_Update_Notice::None, 0 }, // not a candidate
    };
    for (const Case& c : cases) {
        const HEX_Update_Decision d = Decide_HEX_Update(c.Firmware, c.Files);
        EXPECT_EQ(d.Notice, c.Notice) << c.Firmware;
        EXPECT_EQ(d.Offered_Version, c.Offered) << c.Firmware;
        // 452 is the one known-bad firmware in the table; a row with another, such as 552, needs
        // this comparison extended.
        EXPECT_EQ(d.Bad_Version, c.Firmware == 452) << c.Firmware;
    }
}
