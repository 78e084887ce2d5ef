/*
 * Checks the correction map in its four uses: the byte image exchanged with the controller,
 * editing in steps, the keys of car files and the cell for the live values. Index 0 is the header
 * in both directions: Value(i, 0) is a column's speed, Value(0, j) a row's time in tenths of a
 * millisecond, and other cells from 1 on are factors in hundredths. From_Image and Read_Keys fill
 * a map, Send_Image and Write_Keys put it out again, so many tests feed one into the other.
 * Stepping works on marked cells, which means that marks come before the step.
 */
#include "calibration/calibration_car_file.h"
#include "calibration/rpm_grid_3d.h"
#include "config/settings.h"
#include "link/link_state.h"
#include <QLocale>

#include "every_byte_grid.h"
#include <gtest/gtest.h>
#include <vector>

namespace
{

// Taking ints and casting them one by one allows values above 127, which a list of char would
// reject as narrowing where char is signed.
QByteArray Bytes(std::initializer_list<int> values)
{
    QByteArray b;
    for (int v : values)
        b.append(char(v));
    return b;
}

QByteArray Value_Of(Key_File& file, const QByteArray& key)
{
    return file.Key_File_Find(key) ? file.Key_File_Value : QByteArray("<missing>");
}

// Reads the speeds from header row 0, starting at 1 because the corner (0, 0) belongs to neither
// axis.
std::vector<int> Columns_Of(const RPM_Grid_3D_Class& map)
{
    std::vector<int> v;
    for (int i = 1; i <= map.Cols(); ++i)
        v.push_back(map.Value(i, 0));
    return v;
}

std::vector<int> Rows_Of(const RPM_Grid_3D_Class& map)
{
    std::vector<int> v;
    for (int j = 1; j <= map.Rows(); ++j)
        v.push_back(map.Value(0, j));
    return v;
}

// A map with its axes set by hand, every factor 1.00.
RPM_Grid_3D_Class Map_With(std::vector<int> columns, std::vector<int> rows)
{
    RPM_Grid_3D_Class map;
    // The default map comes first because it sets the size and the factors; only then do the
    // headers exist to be overwritten. They go in as given, even when they are equal or out of
    // order, which some tests rely on.
    map.Set_Default_Map(int(columns.size()), int(rows.size()));
    for (size_t i = 0; i < columns.size(); ++i)
        map.Set_Value(int(i + 1), 0, columns[i]);
    for (size_t j = 0; j < rows.size(); ++j)
        map.Set_Value(0, int(j + 1), rows[j]);
    return map;
}

// Clears earlier marks so that just this one cell steps. The caller's map is changed, and the new
// value is returned.
int Step_One(RPM_Grid_3D_Class& map, int i, int j, int delta)
{
    map.Clear_Marks();
    map.Set_Mark(i, j, Cell_Selected);
    map.Step_Selection(delta);
    return map.Value(i, j);
}

Key_File Parsed(const QByteArray& text)
{
    Key_File file;
    file.Key_File_Parse(text);
    return file;
}

} // namespace

// ---------------------------------------------------------------- codec

TEST(RPM_Grid_3D_Codec, FactorBytesFollowTheExamples)
{
    struct Case {
        int Factor;
        int Byte;
    };
    // A factor is scaled by 128/100 and rounded up: 115 gives 147.2 and is sent as 148, 1 gives
    // 1.28 and is sent as 2.
    for (const Case c : { Case { 100, 128 }, Case { 199, 255 }, Case { 1, 2 }, Case { 115, 148 }, Case { 50, 64 } })
        EXPECT_EQ(RPM_Grid_3D_Cell_Byte(c.Factor), c.Byte) << c.Factor;
    // The way back scales by 100/128 and cuts off the fraction: 255 gives 199.2 and reads as 199,
    // 1 gives 0.78 and reads as 0.
    struct Back {
        int Byte;
        int Factor;
    };
    // Received bytes are truncated, never rounded: 127 is 0.99, not 1.00.
    for (const Back c : { Back { 128, 100 }, Back { 255, 199 }, Back { 127, 99 }, Back { 0, 0 }, Back { 1, 0 } })
        EXPECT_EQ(RPM_Grid_3D_Cell_From_Byte(c.Byte), c.Factor) << c.Byte;
}

TEST(RPM_Grid_3D_Codec, EveryFactorRoundTripsThroughTheSmallestByteThatReadsBackAsIt)
{
    for (int f = RPM_Grid_Cell_Min; f <= RPM_Grid_Cell_Max; ++f) {
        const int b = RPM_Grid_3D_Cell_Byte(f);
        EXPECT_EQ(RPM_Grid_3D_Cell_From_Byte(b), f) << f;
        // One byte less must read as a smaller factor, which proves that the byte is the smallest
        // that fits. For 115, byte 148 reads as 115 and 147 as 114. Byte 0 has no predecessor.
        if (b > 0) {
            EXPECT_LT(RPM_Grid_3D_Cell_From_Byte(b - 1), f) << f;
        }
    }
}

TEST(RPM_Grid_3D_Codec, AWriteRightAfterAReadSendsBackEveryByteItRead)
{
    // Bytes 0 and 1 both read as 0.00, 4 and 5 as 0.03; word 0 reads as an empty column, words below 3750 as
    // 8000 rpm, 15001 as 1999 rpm: none of them would come back if built from the value shown.
    for (const int firmware : { 260, 448 }) {
        // Thirteen columns by twenty rows make 260 cells, enough to hold all 256 byte values. The
        // two firmware numbers lie on either side of 400, so both byte orders of the words are
        // covered.
        const QByteArray data = Every_Byte_Grid_Data(
            { 0x0000, 1000, 15001, 30000, 0xFFFF, 3749, 20011, 7777, 12345, 65000, 4000, 4001, 3750 }, firmware >= 400,
            11);
        RPM_Grid_3D_Class map;
        ASSERT_TRUE(map.From_Image(13, 20, data, firmware));
        // From_Image takes the counts as arguments, whereas Send_Image puts them in front as two
        // bytes, so they are added to the expected data. Hex text makes a difference readable.
        EXPECT_EQ(map.Send_Image(firmware).toHex(' '), (Bytes({ 13, 20 }) + data).toHex(' ')) << firmware;
    }
    // A stepped factor is sent by its new value, a factor stepped back as read again.
    RPM_Grid_3D_Class map;
    // Two periods, 30000 and 15000, then two row times, then the factors column by column. The
    // first factor byte is 5, which reads as 3.
    ASSERT_TRUE(map.From_Image(2, 2, Bytes({ 0x75, 0x30, 0x3A, 0x98, 10, 20, 5, 1, 2, 128 }), 260));
    ASSERT_EQ(map.Value(1, 1), 3);
    map.Set_Value(1, 1, 4);
    // Index 8 is the first factor: two counts, four period bytes and two row times come before it.
    // Factor 4 gives 5.12 and is sent as 6.
    EXPECT_EQ(uint8_t(map.Send_Image(260)[8]), 6);
    map.Set_Value(1, 1, 3);
    // Worked out from the value alone, 3 would be sent as 4. The answer 5 shows that the map still
    // has the byte it received and uses it when the value matches again.
    EXPECT_EQ(uint8_t(map.Send_Image(260)[8]), 5);
}

TEST(RPM_Grid_3D_Codec, ImagePutsCountsPeriodsTimesAndFactorsInTheFirmwaresByteOrder)
{
    // A speed of 0 marks an empty column, sent as FF FF. The factors follow column by column, so
    // cell (1, 2) comes before cell (2, 1) in the image.
    RPM_Grid_3D_Class map = Map_With({ 0, 1000 }, { 30, 230 });
    map.Set_Value(2, 1, 199);
    map.Set_Value(1, 2, 1);
    // Below firmware 400 the period's high byte goes first: 1000 rpm is 30000 = 75 30.
    EXPECT_EQ(map.Send_Image(260), Bytes({ 2, 2, 0xFF, 0xFF, 0x75, 0x30, 30, 230, 128, 2, 255, 128 }));
    EXPECT_EQ(map.Send_Image(448), Bytes({ 2, 2, 0xFF, 0xFF, 0x30, 0x75, 30, 230, 128, 2, 255, 128 }));
    // A map that was never given a size has no image at all, not even two zero counts.
    RPM_Grid_3D_Class none;
    EXPECT_TRUE(none.Send_Image(448).isEmpty());
    // The 13 x 24 image is 364 bytes with its counts.
    RPM_Grid_3D_Class large;
    large.Set_Default_Map(13, 24);
    // Two counts, 13 words of two bytes, 24 times and 312 factors add up to 364.
    EXPECT_EQ(large.Send_Image(448).size(), 364);
}

TEST(RPM_Grid_3D_Codec, ReceivedWordsReadAsSpeedsAndBytesAsFactors)
{
    RPM_Grid_3D_Class map;
    // Columns: empty (FF FF), 1000 rpm, a word below 3750 (8000), word 0 (empty); rows 0.5 and 1.0 ms.
    const QByteArray data
        = Bytes({ 0xFF, 0xFF, 0x30, 0x75, 0x10, 0x00, 0x00, 0x00, 5, 10, 128, 255, 1, 2, 3, 4, 5, 6 });
    ASSERT_TRUE(map.From_Image(4, 2, data, 448));
    // The speed is 30000000 divided by the word. At 3750 that is exactly 8000, the highest speed,
    // so smaller words such as 16 are held there; word 0 is treated as empty and is not divided
    // by.
    EXPECT_EQ(Columns_Of(map), (std::vector<int> { 0, 1000, 8000, 0 }));
    EXPECT_EQ(Rows_Of(map), (std::vector<int> { 5, 10 }));
    EXPECT_EQ(map.Value(1, 1), 100);
    EXPECT_EQ(map.Value(1, 2), 199);
    // The same word read high byte first on old firmware.
    ASSERT_TRUE(map.From_Image(4, 2, data, 260));
    // Read high byte first, 30 75 is 12405, which gives 2418 rpm after integer division.
    EXPECT_EQ(map.Value(2, 0), 30000000 / 0x3075);
    // A short image or a size the map cannot hold changes nothing.
    EXPECT_FALSE(map.From_Image(4, 2, data.left(17), 448));
    // The 500 bytes are more than a 14 by 2 map needs, so it is the column count and not the
    // length that is refused. The image before it needs 18 bytes and gets 17.
    EXPECT_FALSE(map.From_Image(14, 2, QByteArray(500, '\0'), 448));
    EXPECT_EQ(map.Cols(), 4);
    // Odd row counts from the controller keep their time axis.
    ASSERT_TRUE(map.From_Image(2, 3, Bytes({ 0xFF, 0xFF, 0xFF, 0xFF, 7, 8, 9, 128, 128, 128, 128, 128, 128 }), 448));
    EXPECT_EQ(Rows_Of(map), (std::vector<int> { 7, 8, 9 }));
}

// ---------------------------------------------------------------- editing

TEST(RPM_Grid_3D_Editing, StepsKeepValuesInsideTheirLimits)
{
    struct Case {
        const char* What;
        std::vector<int> Columns;
        std::vector<int> Rows;
        int I, J, Start, Delta, Expected;
    };
    const std::vector<int> axis { 0, 1000, 2000, 3000 };
    const std::vector<int> times { 0, 10, 20, 230 };
    // Speeds step by 100 and keep that distance from their neighbours: 1000 beside 1100 stays.
    // Between 0 and 500 there is no speed, so a step crosses the gap at once. An empty right
    // neighbour counts as 0 and pulls the column to its left down to 0. Times step by one tenth
    // and stay one tenth apart, factors stay within 1 to 199.
    const Case cases[] = {
        { "1.99 up", axis, times, 2, 2, 199, 1, 199 },
        { "0.01 down", axis, times, 2, 2, 1, -1, 1 },
        { "1.15 up", axis, times, 2, 2, 115, 1, 116 },
        { "column 1 at 500 down", { 500, 1500, 2000 }, times, 1, 0, 500, -1, 0 },
        { "column 1 at 0 up", { 0, 1500, 2000 }, times, 1, 0, 0, 1, 500 },
        { "middle column below 500", { 0, 500, 1500 }, times, 2, 0, 500, -1, 0 },
        { "empty middle column up", { 0, 0, 1500 }, times, 2, 0, 0, 1, 500 },
        { "column left of an empty one", { 0, 1000, 0, 3000 }, times, 2, 0, 1000, 1, 0 },
        { "column just below its right neighbour", { 0, 1000, 1100, 3000 }, times, 2, 0, 1000, 1, 1000 },
        { "column just above its left neighbour", { 0, 1000, 1100, 3000 }, times, 3, 0, 1100, -1, 1100 },
        { "last column stops at 8000", { 0, 1000, 8000 }, times, 3, 0, 8000, 1, 8000 },
        { "last column goes up", { 0, 1000, 7900 }, times, 3, 0, 7900, 1, 8000 },
        { "row 1 stops at 0.0", axis, times, 0, 1, 0, -1, 0 },
        { "last row stops at 23.0", axis, times, 0, 4, 230, 1, 230 },
        { "row stays below the next", axis, { 0, 10, 11, 230 }, 0, 2, 10, 1, 10 },
        { "row stays above the one before", axis, { 0, 10, 11, 230 }, 0, 3, 11, -1, 11 },
        { "row steps", axis, times, 0, 2, 10, 1, 11 },
    };
    for (const Case& c : cases) {
        // A new map for each case keeps a step from reaching the next one.
        RPM_Grid_3D_Class map = Map_With(c.Columns, c.Rows);
        map.Set_Value(c.I, c.J, c.Start);
        EXPECT_EQ(Step_One(map, c.I, c.J, c.Delta), c.Expected) << c.What;
    }
}

TEST(RPM_Grid_3D_Editing, ASelectionStepsColumnByColumnAgainstNeighboursAlreadyStepped)
{
    // Columns 2 and 3 at 1000 and 1100 stepped up together: column 2 meets column 3's old value first and stays
    // at 1000, then column 3 moves to 1200.
    RPM_Grid_3D_Class map = Map_With({ 0, 1000, 1100, 3000 }, { 0, 10 });
    map.Select_Rectangle({ 2, 0 }, { 3, 0 });
    // The second rectangle adds to the first; if it replaced it, the two speeds would not move
    // below.
    map.Select_Rectangle({ 1, 1 }, { 4, 2 });
    EXPECT_TRUE(map.Step_Selection(1));
    // The order shows in the result: stepping from the right would free the space first and give
    // 1100 and 1200.
    EXPECT_EQ(Columns_Of(map), (std::vector<int> { 0, 1000, 1200, 3000 }));
    for (int i = 1; i <= 4; ++i)
        for (int j = 1; j <= 2; ++j)
            EXPECT_EQ(map.Value(i, j), 101);
    // The corner holds nothing to step; without a selection nothing moves.
    map.Clear_Marks();
    map.Set_Mark(0, 0, Cell_Selected);
    EXPECT_FALSE(map.Step_Selection(1));
}

TEST(RPM_Grid_3D_Editing, AnAxisCrowdedFromOutsideStaysInsideItsRange)
{
    // A controller or file may give equal times; a step must not wrap below 0.
    RPM_Grid_3D_Class map = Map_With({ 0, 1000 }, { 0, 0 });
    // The upper limit here is the next row less one, 0 - 1 = -1, which must be held at 0.
    EXPECT_EQ(Step_One(map, 0, 1, 1), 0);
    // The lower limit is the row before plus one, so a step down from 0 ends at 1: the row is
    // moved up into its range.
    EXPECT_EQ(Step_One(map, 0, 2, -1), 1);
}

TEST(RPM_Grid_3D_Editing, MarksShowWhatDiffersFromTheDefaultMap)
{
    RPM_Grid_3D_Class map;
    map.Set_Default_Map(13, 24);
    map.Set_Value(3, 0, 1100);
    map.Set_Value(0, 5, 41);
    map.Set_Value(2, 2, 101);
    map.Set_Mark(4, 4, Cell_Selected);
    // Works out the marks anew by comparing with the default map of the same size, which is also
    // why the selection is lost.
    map.Mark_Changed();
    EXPECT_EQ(map.Mark(3, 0), Cell_Changed);
    EXPECT_EQ(map.Mark(2, 0), Cell_Plain);
    EXPECT_EQ(map.Mark(0, 5), Cell_Changed);
    EXPECT_EQ(map.Mark(0, 4), Cell_Plain);
    EXPECT_EQ(map.Mark(2, 2), Cell_Changed);
    EXPECT_EQ(map.Mark(4, 4), Cell_Plain); // the selection is dropped
    EXPECT_EQ(map.Mark(0, 0), Cell_Plain);
    // An odd row count has no default time axis: its row headers are never marked.
    RPM_Grid_3D_Class odd;
    // The factors are all 128, thus 1.00 as in the default map; only the headers could be marked.
    ASSERT_TRUE(odd.From_Image(2, 3, Bytes({ 0xFF, 0xFF, 0xFF, 0xFF, 7, 8, 9, 128, 128, 128, 128, 128, 128 }), 448));
    odd.Mark_Changed();
    for (int j = 1; j <= 3; ++j)
        EXPECT_EQ(odd.Mark(0, j), Cell_Plain);
    // Two empty columns differ from the 2-column default axis (500, 1500).
    EXPECT_EQ(odd.Mark(1, 0), Cell_Changed);
}

TEST(RPM_Grid_3D_Editing, ClearResetsTheSelectedFactorsOrAllOfThem)
{
    RPM_Grid_3D_Class map = Map_With({ 0, 1000, 2000 }, { 0, 10, 20 });
    for (int i = 1; i <= 3; ++i)
        for (int j = 1; j <= 3; ++j)
            map.Set_Value(i, j, 150);
    map.Set_Value(2, 0, 1200);
    // The rectangle covers the headers of columns 2 and 3 and their rows 1 and 2. Row 3 and column
    // 1 lie outside and must keep 150.
    map.Select_Rectangle({ 2, 0 }, { 3, 2 });
    map.Clear_Cells();
    EXPECT_EQ(map.Value(2, 1), 100);
    EXPECT_EQ(map.Value(3, 2), 100);
    EXPECT_EQ(map.Value(1, 1), 150);
    EXPECT_EQ(map.Value(2, 3), 150);
    EXPECT_EQ(map.Value(2, 0), 1200); // headers keep their values
    // Clearing uses up the selection. The next call therefore finds none and resets all factors.
    EXPECT_FALSE(map.Any_Selected());
    map.Clear_Cells();
    for (int i = 1; i <= 3; ++i)
        for (int j = 1; j <= 3; ++j)
            EXPECT_EQ(map.Value(i, j), 100);
}

TEST(RPM_Grid_3D_Editing, RangesFollowTheNeighbours)
{
    RPM_Grid_3D_Class map = Map_With({ 0, 500, 1500, 3000 }, { 0, 10, 30 });
    struct Case {
        int I, J, Lower, Upper;
    };
    // A column may go to within 100 of its neighbours: column 3 between 500 and 3000 has 600 to
    // 2900. Column 1 would end at 400, below the lowest speed of 500, so only 0 is left for it.
    // Rows keep one tenth of distance: row 2 between 0 and 30 has 1 to 29.
    for (const Case c :
        { Case { 1, 0, 0, 0 }, Case { 2, 0, 500, 1400 }, Case { 3, 0, 600, 2900 }, Case { 4, 0, 1600, 8000 },
            Case { 0, 1, 0, 9 }, Case { 0, 2, 1, 29 }, Case { 0, 3, 11, 230 }, Case { 2, 2, 1, 199 } }) {
        const RPM_Grid_Range r = map.Cell_Range(c.I, c.J);
        EXPECT_EQ(r.Lower, c.Lower) << c.I << "," << c.J;
        EXPECT_EQ(r.Upper, c.Upper) << c.I << "," << c.J;
    }
}

// ---------------------------------------------------------------- car file

TEST(RPM_Grid_3D_File, ARoundTripKeepsTheMapAndWritesTheSystemsSeparator)
{
    RPM_Grid_3D_Class map;
    map.Set_Default_Map(9, 10);
    map.Set_Value(9, 0, 5200);
    map.Set_Value(0, 10, 205);
    map.Set_Value(9, 10, 137);
    map.Set_Value(1, 1, 115);
    Key_File file;
    map.Write_Keys(file, QLatin1Char(','));
    // Two counts, nine speeds, ten times and 90 factors. The ten times follow the counts directly,
    // so the first column starts at index 12.
    EXPECT_EQ(file.Key_File_Keys.size(), 2 + 9 + 10 + 90);
    EXPECT_EQ(file.Key_File_Keys.mid(0, 3), (QList<QByteArray> { "Cols_Number", "Rows_Number", "Rows_1" }));
    // Column by column: the column's speed, then its factors.
    EXPECT_EQ(file.Key_File_Keys.mid(12, 3), (QList<QByteArray> { "Cols_1", "Cell_0_0", "Cell_0_1" }));
    // Header keys count from 1 but cell keys from 0: Cell_8_9 holds the factor of column 9, row
    // 10. Speeds are whole numbers and carry no separator.
    EXPECT_EQ(Value_Of(file, "Cols_9"), "5200");
    EXPECT_EQ(Value_Of(file, "Rows_10"), "20,5");
    EXPECT_EQ(Value_Of(file, "Cell_8_9"), "1,37");
    EXPECT_EQ(Value_Of(file, "Cell_0_0"), "1,15");
    EXPECT_EQ(Value_Of(file, "Cell_0_1"), "1,00");
    for (const QByteArray& comment : file.Key_File_Comments)
        EXPECT_TRUE(comment.isEmpty());

    Key_File loaded = Parsed(file.Key_File_Text());
    RPM_Grid_3D_Class back;
    ASSERT_TRUE(back.Read_Keys(loaded, false));
    // Comparing the two images covers size, both axes and the factors in one step.
    EXPECT_EQ(back.Send_Image(448), map.Send_Image(448));
    // A point as separator reads the same, through the digits: 1.15 stays 115.
    Key_File dotted = Parsed("Cols_Number 2\nRows_Number 2\nCell_0_0 1.15\nCell_1_1 0.29\nRows_2 2.3\n");
    ASSERT_TRUE(back.Read_Keys(dotted, false));
    // Multiplied by 100 as floating point and cut off, 1.15 would become 114 and 0.29 would become
    // 28.
    EXPECT_EQ(back.Value(1, 1), 115);
    EXPECT_EQ(back.Value(2, 2), 29);
    EXPECT_EQ(back.Value(0, 2), 23);
}

TEST(RPM_Grid_3D_File, AHostileFileLoadsAsASafeMap)
{
    struct Case {
        QByteArray Text;
        int Cols, Rows;
    };
    // Each count is judged by itself: a bad one falls back to 13 columns or 24 rows, while a good
    // one beside it is kept, as in the case with "x" and 7. One column is too few, two rows are
    // allowed.
    const Case cases[] = {
        { "Cols_Number 50\nRows_Number -1\n", 13, 24 },
        { "Cols_Number 300\nRows_Number 300\n", 13, 24 },
        { "Cols_Number x\nRows_Number 7\n", 13, 7 },
        { "Cols_Number 1\nRows_Number 25\n", 13, 24 },
        { "Cols_Number 13\nRows_Number 2\n", 13, 2 },
    };
    for (const Case& c : cases) {
        // The same bad values follow each pair of counts. Numbers beyond a limit are held at it:
        // 99999 becomes 8000, 99.9 ms becomes 230 and factor 7 becomes 199. Cell_50_50 lies
        // outside the map and must have no effect.
        Key_File file = Parsed(c.Text
            + "Cols_1 -500\nCols_2 99999\nRows_1 -3\nRows_2 99.9\nCell_0_0 7\nCell_0_1 0\nCell_1_0 -1\nCell_50_50 2\n");
        RPM_Grid_3D_Class map;
        ASSERT_TRUE(map.Read_Keys(file, false)) << c.Text.constData();
        EXPECT_EQ(map.Cols(), c.Cols) << c.Text.constData();
        EXPECT_EQ(map.Rows(), c.Rows) << c.Text.constData();
        EXPECT_EQ(map.Value(1, 0), 0);
        EXPECT_EQ(map.Value(2, 0), 8000);
        EXPECT_EQ(map.Value(0, 1), 0);
        EXPECT_EQ(map.Value(0, 2), 230);
        EXPECT_EQ(map.Value(1, 1), 199);
        EXPECT_EQ(map.Value(1, 2), 1);
        EXPECT_EQ(map.Value(2, 1), 1);
        // The image size is computed from the counts in use, so it would reveal counts taken from
        // the file unchecked. For 13 by 2 it is 2 + 26 + 2 + 26 = 56.
        EXPECT_EQ(map.Send_Image(448).size(), 2 + 2 * c.Cols + c.Rows + c.Cols * c.Rows);
    }
}

TEST(RPM_Grid_3D_File, FixedSizeFirmwareIgnoresTheFilesCountsAndNoMapWritesNoKeys)
{
    Key_File file = Parsed("Cols_Number 13\nRows_Number 24\nCell_0_0 1.5\n");
    RPM_Grid_3D_Class map;
    // With true as the second argument the size is 8 by 12 whatever the file says, yet its cells
    // are still read: "1.5" with one decimal becomes 150.
    ASSERT_TRUE(map.Read_Keys(file, true));
    EXPECT_EQ(map.Cols(), 8);
    EXPECT_EQ(map.Rows(), 12);
    EXPECT_EQ(map.Value(1, 1), 150);

    RPM_Grid_3D_Class none;
    Key_File out;
    none.Write_Keys(out, QLatin1Char('.'));
    EXPECT_TRUE(out.Key_File_Keys.isEmpty());
    // A file without map keys leaves the map held as it was.
    Key_File other = Parsed("Inject_Num 4\n");
    // The false return tells the caller that the file had no map; the 8 by 12 map read before must
    // survive.
    EXPECT_FALSE(map.Read_Keys(other, false));
    EXPECT_EQ(map.Cols(), 8);
    EXPECT_EQ(map.Value(1, 1), 150);
}

TEST(RPM_Grid_3D_File, SorviksCarFilesCarryItsOwnMapAndTellTheWindow)
{
    Configuration_Class config;
    Settings_Environment environment;
    // A folder that does not exist keeps settings files of the machine out of the test.
    environment.Program_Folder = QStringLiteral("/nonexistent");
    Settings_Class settings { environment };
    Link_State link;
    Calibration_Data data;
    Calibration_Car_File_Hooks hooks(data, config, settings, link, Program_Variant::Sorvik);
    int told = 0;
    // Stands in for the window and counts how often it is told that a map was read.
    hooks.Grid_3D_Read = [&told] { ++told; };

    // Nothing held: no map keys.
    Key_File empty;
    hooks.Write_Grid(empty);
    EXPECT_TRUE(empty.Key_File_Keys.isEmpty());

    data.Grid_3D.Set_Default_Map(13, 24);
    data.Grid_3D.Set_Value(13, 24, 180);
    Key_File file;
    hooks.Write_Grid(file);
    // The expected text takes its separator from the current locale, so the test passes on systems
    // with a comma as well as with a point.
    const QByteArray separator = QLocale().decimalPoint().toLatin1();
    EXPECT_EQ(Value_Of(file, "Cell_12_23"), "1" + separator + "80");
    // The 2D grid stays out of Sorvik's files.
    EXPECT_EQ(file.Key_File_Keys.size(), 2 + 13 + 24 + 13 * 24);

    // A copy is kept because the map is changed next; without that change, reading the file would
    // have nothing to restore and the check would prove nothing.
    RPM_Grid_3D_Class before = data.Grid_3D;
    data.Grid_3D.Set_Value(13, 24, 100);
    Key_File loaded = Parsed(file.Key_File_Text());
    hooks.Read_Grid(loaded);
    EXPECT_EQ(data.Grid_3D.Value(13, 24), 180);
    EXPECT_EQ(data.Grid_3D.Send_Image(448), before.Send_Image(448));
    EXPECT_EQ(told, 1);
    // A file without a map tells nothing.
    Key_File other = Parsed("Inject_Num 4\n");
    hooks.Read_Grid(other);
    EXPECT_EQ(told, 1);
}

// ---------------------------------------------------------------- working point

TEST(RPM_Grid_3D_Working_Point, TheCellIsTheLastColumnAndRowBelowTheLiveValues)
{
    RPM_Grid_3D_Class map = Map_With({ 0, 1000, 2000 }, { 10, 20, 30 });
    struct Case {
        int Rpm, Petrol_Us, Col, Row;
    };
    // Rows are in tenths of a millisecond and the live time in microseconds, so row value 20 means
    // 2000. Only values strictly below count: at 2000 rpm and 3000 microseconds the third column
    // and row are not reached yet. The column is at least 1, but the row is 0 when the time lies
    // below the first row.
    for (const Case c : { Case { 1500, 2500, 2, 2 }, Case { 2001, 3001, 3, 3 }, Case { 0, 500, 1, 0 },
             Case { 2000, 3000, 2, 2 }, Case { 1, 1001, 1, 1 } }) {
        const RPM_Grid_3D_Point p = map.Working_Cell(c.Rpm, c.Petrol_Us);
        EXPECT_EQ(p.Col, c.Col) << c.Rpm << " " << c.Petrol_Us;
        EXPECT_EQ(p.Row, c.Row) << c.Rpm << " " << c.Petrol_Us;
    }
}

TEST(RPM_Grid_3D_Working_Point, TheTrailHoldsFiftyCellsAndFadesToOne)
{
    RPM_Grid_3D_Class map;
    EXPECT_TRUE(map.Trail_Add({ 1, 1 }));
    EXPECT_FALSE(map.Trail_Add({ 1, 1 })); // a repeat of the newest is not added
    // The column alternates between 1 and 2, so no cell repeats the one before and all 60 are
    // added. The last, k = 59, gives column 1 + 1 and row 2 + 2.
    for (int k = 0; k < 60; ++k)
        map.Trail_Add({ 1 + k % 2, 2 + k % 3 });
    EXPECT_EQ(map.Trail_Count(), RPM_Grid_3D_Trail_Max);
    // The oldest went: the newest is the last added.
    EXPECT_EQ(map.Trail(RPM_Grid_3D_Trail_Max - 1), (RPM_Grid_3D_Point { 2, 4 }));
    int fades = 0;
    // Each fade drops the oldest cell and returns false once a single one is left: from 50 cells
    // that makes 49 fades, and the newest remains.
    while (map.Trail_Fade())
        ++fades;
    EXPECT_EQ(fades, RPM_Grid_3D_Trail_Max - 1);
    EXPECT_EQ(map.Trail_Count(), 1);
    EXPECT_EQ(map.Trail(0), (RPM_Grid_3D_Point { 2, 4 }));
}

// ---------------------------------------------------------------- between the programs

// The correction map's factors in car files carry either separator: ViretoGAS and Zendar write "1,00" for a cell at
// its default and a point elsewhere, Sorvik the separator of the user's locale. Under a comma locale each program's
// file reads back, in every program, as the values written.
TEST(RPM_Grid_Files, EveryProgramReadsTheMapOfEveryOtherUnderACommaLocale)
{
    // The default locale belongs to the whole process, so it is remembered here and put back at
    // the end for the tests that follow.
    const QLocale before;
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    Configuration_Class config;
    Settings_Environment environment;
    environment.Program_Folder = QStringLiteral("/nonexistent");
    Settings_Class settings { environment };
    Link_State link;
    link.Firmware_Version = 450;
    struct Program {
        Program_Variant Variant;
        Calibration_Data Data;
    };
    Program programs[]
        = { { Program_Variant::ViretoGAS, {} }, { Program_Variant::Zendar, {} }, { Program_Variant::Sorvik, {} } };
    // Column c (1-based), row r: speed, time in tenths of a millisecond and factor in hundredths.
    const auto factor = [](int c, int r) { return c == r ? 100 : 50 + 7 * c + 3 * r; };
    // Fills each program's map with the same values. Off the diagonal the factors all differ and
    // none is 100, so a swap of column and row shows: (1, 2) gives 63, (2, 1) gives 67. Grid_3D
    // counts cells from 1 with headers at 0; Grid counts from 0 and keeps its rows apart, so
    // Set_Row(2) is the same row as Value(0, 3).
    for (Program& p : programs) {
        if (p.Variant == Program_Variant::Sorvik) {
            p.Data.Grid_3D.Set_Default_Map(5, 6);
            for (int c = 1; c <= 5; ++c)
                for (int r = 1; r <= 6; ++r)
                    p.Data.Grid_3D.Set_Value(c, r, factor(c, r));
            p.Data.Grid_3D.Set_Value(0, 3, 25);
            continue;
        }
        ASSERT_TRUE(p.Data.Grid.RPM_Grid_Resize(5, 6));
        p.Data.Grid.RPM_Grid_In_Use = true;
        for (int c = 1; c <= 5; ++c)
            for (int r = 1; r <= 6; ++r)
                p.Data.Grid.Set_Cell(c - 1, r - 1, factor(c, r));
        p.Data.Grid.Set_Row(2, 25);
    }
    // Each program's file is read by all three, its own writer included, which gives nine pairs.
    for (Program& writer : programs) {
        Calibration_Car_File_Hooks out(writer.Data, config, settings, link, writer.Variant);
        Key_File file;
        out.Write_Grid(file);
        const QByteArray text = file.Key_File_Text();
        // Without a comma in the text the reading of commas would go untested.
        ASSERT_TRUE(text.contains(',')) << text.toStdString();
        for (const Program& reader : programs) {
            SCOPED_TRACE(std::to_string(int(writer.Variant)) + " read by " + std::to_string(int(reader.Variant)));
            // Fresh data for each reader, so that values left by an earlier one cannot hide a
            // failed read.
            Calibration_Data data;
            Calibration_Car_File_Hooks in(data, config, settings, link, reader.Variant);
            Key_File loaded = Parsed(text);
            in.Read_Grid(loaded);
            for (int c = 1; c <= 5; ++c)
                for (int r = 1; r <= 6; ++r) {
                    const int read = reader.Variant == Program_Variant::Sorvik ? data.Grid_3D.Value(c, r)
                                                                               : data.Grid.Cell(c - 1, r - 1);
                    EXPECT_EQ(read, factor(c, r)) << c << " " << r;
                }
            EXPECT_EQ(reader.Variant == Program_Variant::Sorvik ? data.Grid_3D.Value(0, 3) : data.Grid.Row(2), 25);
        }
    }
    QLocale::setDefault(before);
}
