/*
 * Pins down a grid of factors over engine speed (columns) and time (rows): its default axes, the
 * byte image exchanged with a controller, the car file keys and the fitter's edits. Values are
 * whole numbers: speeds in rpm, times in tenths of a millisecond, factors in hundredths, so 150
 * means 1.50. An image holds two size bytes, two bytes per column period, one byte per row time
 * and one per cell, column after column. Firmware 350 takes the periods high byte first, 450 low
 * byte first. Reading an image back takes the sizes as arguments, so the tests strip the first two
 * bytes.
 */
#include "calibration/calibration_car_file.h"
#include "calibration/rpm_grid.h"
#include "config/settings.h"
#include "link/link_state.h"

#include "every_byte_grid.h"
#include <gtest/gtest.h>
#include <vector>

namespace
{

// Copies the whole axis out, so that one comparison covers its length as well as its values.
std::vector<int> Columns_Of(const RPM_Grid_Class& grid)
{
    std::vector<int> v;
    for (int i = 0; i < grid.Cols(); ++i)
        v.push_back(grid.Column(i));
    return v;
}

std::vector<int> Rows_Of(const RPM_Grid_Class& grid)
{
    std::vector<int> v;
    for (int j = 0; j < grid.Rows(); ++j)
        v.push_back(grid.Row(j));
    return v;
}

// Takes ints so that bytes above 127 can be written as 0xEA or 255. The cast to char keeps the bit
// pattern; to get the number back, go through uint8_t as the image tests do.
QByteArray Bytes(std::initializer_list<int> values)
{
    QByteArray b;
    for (int v : values)
        b.append(char(v));
    return b;
}

// Key_File_Find tells whether the key exists and leaves its text in Key_File_Value, so the value
// is read only after a hit. The "<missing>" text keeps an absent key apart from one whose value is
// empty.
QByteArray Value_Of(Key_File& file, const QByteArray& key)
{
    return file.Key_File_Find(key) ? file.Key_File_Value : QByteArray("<missing>");
}

} // namespace

// An axis belongs to its count and is not simply a longer one cut short: 8 columns step from 3000
// to 4000, 9 columns from 3500 to 5000. A new count therefore needs its own axis.
TEST(RPM_Grid, DefaultAxesByCount)
{
    struct Case {
        int Count;
        std::vector<int> Axis;
    };
    const Case columns[] = {
        { 2, { 500, 1500 } },
        { 7, { 0, 500, 1000, 1500, 2000, 2500, 4000 } },
        { 8, { 0, 500, 1000, 1500, 2000, 2500, 3000, 4000 } },
        { 9, { 0, 500, 1000, 1500, 2000, 2500, 3000, 3500, 5000 } },
        { 11, { 0, 500, 1000, 1500, 2000, 2500, 3000, 3500, 4000, 4500, 5500 } },
        { 13, { 0, 500, 1000, 1500, 2000, 2500, 3000, 3500, 4000, 4500, 5000, 5500, 6000 } },
    };
    for (const Case& c : columns) {
        RPM_Grid_Class grid;
        // The other dimension stays at its full size, so a failure here can only concern the
        // columns.
        ASSERT_TRUE(grid.RPM_Grid_Resize(c.Count, 24));
        EXPECT_EQ(Columns_Of(grid), c.Axis) << c.Count << " columns";
    }
    // Times are tenths of a millisecond: { 30, 50 } stands for 3.0 ms and 5.0 ms.
    const Case rows[] = {
        { 2, { 30, 50 } },
        { 8, { 10, 20, 30, 50, 70, 90, 120, 150 } },
        { 14, { 0, 10, 20, 30, 40, 50, 60, 70, 80, 90, 100, 140, 180, 220 } },
        { 20, { 0, 10, 20, 30, 40, 50, 60, 70, 80, 90, 100, 110, 120, 130, 140, 160, 180, 200, 220, 240 } },
    };
    for (const Case& c : rows) {
        RPM_Grid_Class grid;
        ASSERT_TRUE(grid.RPM_Grid_Resize(13, c.Count));
        EXPECT_EQ(Rows_Of(grid), c.Axis) << c.Count << " rows";
    }
    // A grid that was never resized is 13 x 24, with its last time at 23.0 ms.
    RPM_Grid_Class grid;
    EXPECT_EQ(grid.Row(23), 230);
    EXPECT_EQ(grid.Cols(), 13);
    EXPECT_EQ(grid.Rows(), 24);
    // An odd count has no time axis: the rows keep their times.
    grid.Set_Row(2, 25);
    ASSERT_TRUE(grid.RPM_Grid_Resize(13, 23));
    EXPECT_EQ(grid.Row(2), 25);
    EXPECT_EQ(grid.Row(22), 220);
    EXPECT_FALSE(RPM_Grid_Default_Rows(23));
}

// An accepted size is a fresh start: cell (3, 3) exists before and after, yet its 150 goes back to
// 100, and the edited headers return to their defaults. A refused size returns false and leaves
// the last accepted one, 13 x 22, in place.
TEST(RPM_Grid, ResizeResetsAxesAndCellsAndRefusesBadSizes)
{
    RPM_Grid_Class grid;
    grid.Set_Cell(3, 3, 150);
    grid.Set_Column(1, 700);
    grid.Set_Row(4, 45);
    ASSERT_TRUE(grid.RPM_Grid_Resize(13, 22));
    EXPECT_EQ(grid.Cell(3, 3), 100);
    EXPECT_EQ(grid.Column(1), 500);
    EXPECT_EQ(grid.Row(4), 40);
    EXPECT_EQ(grid.Row(21), 210);
    // The pairs lie just outside the limits of 2 to 13 columns and 2 to 24 rows, with zero and
    // negative counts added.
    for (auto [c, r] : { std::pair { 1, 24 }, { 14, 24 }, { 13, 1 }, { 13, 25 }, { 0, 0 }, { -1, 5 } }) {
        EXPECT_FALSE(grid.RPM_Grid_Resize(c, r)) << c << "x" << r;
        EXPECT_EQ(grid.Cols(), 13);
        EXPECT_EQ(grid.Rows(), 22);
    }
    // Outside the size nothing is read or written.
    EXPECT_FALSE(grid.Set_Cell(0, 22, 150));
    EXPECT_EQ(grid.Cell(0, 22), 0);
    EXPECT_EQ(grid.Cell(13, 0), 0);
}

// The small grid has 8 columns and 12 rows, which makes 2 + 16 + 12 + 96 = 126 bytes.
TEST(RPM_Grid, SmallImageAtFirmware350HighByteFirst)
{
    RPM_Grid_Class grid;
    grid.RPM_Grid_Default(true);
    ASSERT_EQ(grid.Cols(), 8);
    ASSERT_EQ(grid.Rows(), 12);
    // The first cell, the last cell and one between them are changed, so a wrong cell order or
    // offset shows up in the image.
    grid.Set_Cell(0, 0, 199);
    grid.Set_Cell(7, 11, 1);
    grid.Set_Cell(2, 5, 125);
    const QByteArray image = grid.RPM_Grid_Send_Image(350);
    ASSERT_EQ(image.size(), 126);
    QByteArray expected = Bytes({ 8, 12 });
    // 0 (empty), 500 .. 3000, 4000 rpm as periods 30 000 000 / rpm, high byte first.
    expected
        += Bytes({ 0xFF, 0xFF, 0xEA, 0x60, 0x75, 0x30, 0x4E, 0x20, 0x3A, 0x98, 0x2E, 0xE0, 0x27, 0x10, 0x1D, 0x4C });
    expected += Bytes({ 0, 10, 20, 30, 40, 50, 70, 90, 120, 150, 180, 220 });
    // An untouched cell holds 100, and 1.00 x 128 = 128.
    QByteArray cells(96, char(128));
    // A factor is sent as the byte that reads back as it: 1.99 x 128 = 254.72, but 254 / 1.28 = 1.98, so 255
    // (1.992); 0.01 x 128 = 1.28 gives 1 (0.78, rounded 0.01).
    cells[0] = char(255);
    // A cell's place is column x rows + row, so (7, 11) is 7 x 12 + 11 = 95, the last of the 96
    // bytes. Multiplying by the column count instead would mix up the table.
    cells[7 * 12 + 11] = char(1);
    cells[2 * 12 + 5] = char(160);
    expected += cells;
    // Comparing as hex text makes a failure readable byte by byte.
    EXPECT_EQ(image.toHex(' '), expected.toHex(' '));
}

// Builds the largest image, 2 + 26 + 24 + 312 = 364 bytes, checks its parts at their offsets and
// then reads it into a second grid.
TEST(RPM_Grid, FullImageAtFirmware450LowByteFirstAndBack)
{
    RPM_Grid_Class grid;
    grid.Set_Column(12, 6000);
    grid.Set_Cell(12, 23, 199);
    grid.Set_Cell(0, 0, 100);
    const QByteArray image = grid.RPM_Grid_Send_Image(450);
    ASSERT_EQ(image.size(), RPM_Grid_Image_Max);
    EXPECT_EQ(image.left(2), Bytes({ 13, 24 }));
    EXPECT_EQ(image.mid(2, 4), Bytes({ 0xFF, 0xFF, 0x60, 0xEA })); // 0, then 500 low byte first
    // Twelve columns of two bytes each come before this one, after the two size bytes.
    EXPECT_EQ(image.mid(2 + 24, 2), Bytes({ 0x88, 0x13 })); // 6000 rpm: 5000 = 0x1388
    EXPECT_EQ(image.mid(28, 24),
        Bytes({ 0, 10, 20, 30, 40, 50, 60, 70, 80, 90, 100, 110, 120, 130, 140, 150, 160, 170, 180, 190, 200, 210, 220,
            230 }));
    // The cells start at 2 + 26 + 24 = 52, and the last of the 312 is at 52 + 311 = 363.
    EXPECT_EQ(uint8_t(image[52]), 128);
    EXPECT_EQ(uint8_t(image[363]), 255);

    // Read back by a fresh grid: 0 stays 0, 1.99 and 1.00 come back as themselves.
    RPM_Grid_Class back;
    // The receiving grid starts at another size, so the read has to set the size itself.
    back.RPM_Grid_Resize(4, 4);
    ASSERT_TRUE(back.RPM_Grid_From_Image(13, 24, image.mid(2), 450));
    EXPECT_EQ(back.Cols(), 13);
    EXPECT_EQ(back.Rows(), 24);
    EXPECT_EQ(Columns_Of(back), Columns_Of(grid));
    EXPECT_EQ(Rows_Of(back), Rows_Of(grid));
    EXPECT_EQ(back.Cell(12, 23), 199);
    EXPECT_EQ(back.Cell(0, 0), 100);
    EXPECT_EQ(RPM_Grid_Cell_Text(back.Cell(12, 23)), "1.99");
    // The same image read in the wrong byte order gives other speeds: the order matters.
    RPM_Grid_Class swapped;
    // The read succeeds all the same: 60 EA, meant as 60000, is taken as 0x60EA = 24810, about
    // 1209 rpm instead of 500. Nothing in the data reveals the order, so the firmware version
    // passed in has to be the sender's.
    ASSERT_TRUE(swapped.RPM_Grid_From_Image(13, 24, image.mid(2), 350));
    EXPECT_NE(swapped.Column(1), 500);
}

TEST(RPM_Grid, CellBytesRoundHalfToEven)
{
    // byte / 1.28: 16 -> 12.5 -> 12, 48 -> 37.5 -> 38, 255 -> 199.2 -> 199.
    const std::pair<int, int> cases[] = { { 0, 0 }, { 16, 12 }, { 48, 38 }, { 128, 100 }, { 254, 198 }, { 255, 199 } };
    for (auto [byte, hundredths] : cases)
        EXPECT_EQ(RPM_Grid_Cell_From_Byte(byte), hundredths) << byte;
    // Writing must undo reading. For 1.95 the product is 249.6 and 249 is enough, since 249 / 1.28
    // = 194.5 rounds to 195; for 1.99 the whole part 254 would read as 1.98, so the next byte is
    // taken.
    EXPECT_EQ(RPM_Grid_Cell_Byte(199), 255);
    EXPECT_EQ(RPM_Grid_Cell_Byte(250), 255); // above 255 is capped
    EXPECT_EQ(RPM_Grid_Cell_Byte(100), 128);
    EXPECT_EQ(RPM_Grid_Cell_Byte(195), 249); // 249 and 250 both read as 1.95
    // Every factor the editor takes is written as a byte that reads back as itself.
    for (int f = RPM_Grid_Cell_Min; f <= RPM_Grid_Cell_Max; ++f)
        EXPECT_EQ(RPM_Grid_Cell_From_Byte(RPM_Grid_Cell_Byte(f)), f) << f;
}

// The shown values are coarser than the received bytes, so the grid has to keep what it read and
// send that for whatever was not changed. Rebuilding the image from the shown values would alter a
// controller's table by a mere read and write.
TEST(RPM_Grid, AWriteRightAfterAReadSendsBackEveryByteItRead)
{
    // Every cell byte (bytes 2 and 3 both read as 0.02, 249 and 250 as 1.95), and
    // periods that read as speeds which give another period back: 0 (empty, sent as FF FF when built), 1000
    // (below 3750: 8000 rpm, 3750 when built), 15001 (1999 rpm, 15007 when built).
    for (const int firmware : { 350, 450 }) {
        // 13 x 20 gives 260 cells, enough room for all 256 byte values.
        const QByteArray data = Every_Byte_Grid_Data(
            { 0x0000, 0xFFFF, 1000, 15001, 30000, 0xFFFE, 3749, 3751, 20011, 7777, 12345, 65000, 4000 },
            firmware >= 400, 12);
        RPM_Grid_Class grid;
        ASSERT_TRUE(grid.RPM_Grid_From_Image(13, 20, data, firmware));
        EXPECT_EQ(grid.RPM_Grid_Send_Image(firmware).toHex(' '), (Bytes({ 13, 20 }) + data).toHex(' ')) << firmware;
    }
    // A cell the fitter changed is sent by its new value; the others keep their bytes.
    RPM_Grid_Class grid;
    // The data decodes as periods 30000 and 15000 (1000 and 2000 rpm), times 1.0 and 2.0 ms, then
    // cells 3 and 250 for the first column and 2 and 128 for the second.
    QByteArray data = Bytes({ 0x75, 0x30, 0x3A, 0x98, 10, 20, 3, 250, 2, 128 });
    ASSERT_TRUE(grid.RPM_Grid_From_Image(2, 2, data, 350));
    ASSERT_EQ(grid.Cell(0, 1), 195);
    grid.Set_Cell(0, 1, 150);
    grid.Set_Column(1, 3000);
    // Only the two edits differ: 3000 rpm is period 10000 = 0x2710, and 1.50 x 128 = 192. Cells 3
    // and 2 both show 0.02 and still go out as different bytes, which no calculation from the
    // shown factor could give.
    EXPECT_EQ(grid.RPM_Grid_Send_Image(350), Bytes({ 2, 2, 0x75, 0x30, 0x27, 0x10, 10, 20, 3, 192, 2, 128 }));
    // Set back to what it showed, the cell is sent as read again.
    grid.Set_Cell(0, 1, 195);
    // Byte 9 is cell (0, 1): two size bytes, four of periods, two of times, then one cell before
    // it. Built from 1.95 it would be 249.
    EXPECT_EQ(uint8_t(grid.RPM_Grid_Send_Image(350)[9]), 250);
    // A new size starts from the built values.
    grid.RPM_Grid_Resize(2, 2);
    EXPECT_EQ(grid.RPM_Grid_Send_Image(350), Bytes({ 2, 2, 0xEA, 0x60, 0x4E, 0x20, 30, 50, 128, 128, 128, 128 }));
}

// 0xFFFF marks an empty column, so a speed too slow for 16 bits must stop one below it. 30 000 000
// / 458 = 65502 still fits; 457 would need 65645 and becomes 0xFFFE.
TEST(RPM_Grid, SlowColumnSaturatesWithoutBecomingEmpty)
{
    EXPECT_EQ(RPM_Grid_Column_Period(0), 0xFFFF);
    EXPECT_EQ(RPM_Grid_Column_Period(458), 65502);
    EXPECT_EQ(RPM_Grid_Column_Period(457), 0xFFFE);
    EXPECT_EQ(RPM_Grid_Column_Period(100), 0xFFFE);
    RPM_Grid_Class grid;
    grid.Set_Column(1, 100);
    RPM_Grid_Class back;
    ASSERT_TRUE(back.RPM_Grid_From_Image(13, 24, grid.RPM_Grid_Send_Image(450).mid(2), 450));
    EXPECT_EQ(back.Column(0), 0);
    // The 100 rpm do not survive the trip: 0xFFFE is 65534, and 30 000 000 / 65534 = 457.8 is cut
    // to 457. What matters is that the column does not come back as 0.
    EXPECT_EQ(back.Column(1), 457);
}

// A refused read must leave the grid untouched, size and cells alike, because the caller goes on
// using it.
TEST(RPM_Grid, HostileReceivedSizesAndShortDataAreRefused)
{
    // With 4096 bytes the data is long enough for the largest grid, so those refusals come from
    // the size alone.
    const QByteArray big(4096, char(0x55));
    const std::pair<int, int> sizes[]
        = { { 1, 24 }, { 14, 24 }, { 13, 25 }, { 2, 1 }, { 0, 0 }, { 255, 255 }, { -3, 4 } };
    for (auto [cols, rows] : sizes) {
        RPM_Grid_Class grid;
        grid.Set_Cell(1, 1, 150);
        EXPECT_FALSE(grid.RPM_Grid_From_Image(cols, rows, big, 450)) << cols << "x" << rows;
        EXPECT_EQ(grid.Cols(), 13);
        EXPECT_EQ(grid.Cell(1, 1), 150);
    }
    RPM_Grid_Class grid;
    // 13 x 24 needs 26 + 24 + 312 = 362 bytes without the size bytes, so 361 is one short. For 2 x
    // 2 it is 4 + 2 + 4 = 10.
    EXPECT_FALSE(grid.RPM_Grid_From_Image(13, 24, QByteArray(361, char(1)), 450));
    EXPECT_TRUE(grid.RPM_Grid_From_Image(13, 24, QByteArray(362, char(1)), 450));
    EXPECT_TRUE(grid.RPM_Grid_From_Image(2, 2, QByteArray(10, char(1)), 450));
    EXPECT_EQ(grid.RPM_Grid_Data_Length(), 10);
}

// Header keys count from 1 and cell keys from 0, so Cols_9 is column index 8 and sits beside
// Cell_8_9. The two numberings have to stay as they are for saved files to load.
TEST(RPM_Grid, CarFileKeysRoundTrip)
{
    RPM_Grid_Class grid;
    ASSERT_TRUE(grid.RPM_Grid_Resize(9, 10));
    grid.Set_Column(8, 5200);
    grid.Set_Row(9, 205);
    grid.Set_Cell(8, 9, 137);
    Key_File file;
    grid.RPM_Grid_Write_Keys(file);
    EXPECT_EQ(file.Key_File_Keys.size(), 2 + 9 + 10 + 90);
    EXPECT_EQ(file.Key_File_Keys.first(), "Cols_Number");
    EXPECT_EQ(file.Key_File_Keys.last(), "Cell_8_9");
    // Two size keys, 9 column keys and 10 row keys come first, which puts the first cell at index
    // 21.
    EXPECT_EQ(file.Key_File_Keys[21], "Cell_0_0");
    EXPECT_EQ(file.Key_File_Keys[22], "Cell_0_1"); // columns outer
    EXPECT_EQ(Value_Of(file, "Cols_9"), "5200");
    EXPECT_EQ(Value_Of(file, "Rows_10"), "20.5");
    EXPECT_EQ(Value_Of(file, "Cell_8_9"), "1.37");
    // An untouched 1.00 is written with a comma and 1.37 with a point, so one file contains both
    // and the reader has to take either.
    EXPECT_EQ(Value_Of(file, "Cell_0_0"), "1,00");
    for (const QByteArray& comment : file.Key_File_Comments)
        EXPECT_TRUE(comment.isEmpty());

    // Through the text of a file, as a save and a load see it.
    Key_File loaded;
    loaded.Key_File_Parse(file.Key_File_Text());
    RPM_Grid_Class back;
    // The first flag limits the grid to the small 8 x 12 size, the second says that a controller
    // is connected.
    back.RPM_Grid_Read_Keys(loaded, false, false);
    EXPECT_EQ(back.Cols(), 9);
    EXPECT_EQ(back.Rows(), 10);
    EXPECT_EQ(Columns_Of(back), Columns_Of(grid));
    EXPECT_EQ(Rows_Of(back), Rows_Of(grid));
    EXPECT_EQ(back.Cell(8, 9), 137);
    EXPECT_EQ(back.RPM_Grid_Send_Image(450), grid.RPM_Grid_Send_Image(450));
}

// Two kinds of bad value are treated differently: a number out of range is pulled to the nearest
// limit, while text that is no number leaves the default. For the sizes, "x" by 12 therefore ends
// as 13 x 12, since the default 13 makes a valid pair, but 99 by 24 is refused whole.
TEST(RPM_Grid, CarFileValuesFromOtherWorkshopsAreChecked)
{
    struct Case {
        const char* Cols;
        const char* Rows;
        int Want_Cols;
        int Want_Rows;
    };
    // Sizes the grid cannot hold are refused as a pair: the default size stands.
    const Case sizes[] = {
        { "99", "24", 13, 24 },
        { "13", "200", 13, 24 },
        { "1", "2", 13, 24 },
        { "-5", "12", 13, 24 },
        { "x", "12", 13, 12 },
        { "6", "8", 6, 8 },
    };
    for (const Case& c : sizes) {
        Key_File file;
        file.Key_File_Write("Cols_Number", c.Cols, {});
        file.Key_File_Write("Rows_Number", c.Rows, {});
        RPM_Grid_Class grid;
        grid.RPM_Grid_Read_Keys(file, false, false);
        EXPECT_EQ(grid.Cols(), c.Want_Cols) << c.Cols << "x" << c.Rows;
        EXPECT_EQ(grid.Rows(), c.Want_Rows) << c.Cols << "x" << c.Rows;
        // Whatever the file asked for, the image must match the size the grid ended up with.
        EXPECT_EQ(grid.RPM_Grid_Send_Image(450).size(), 2 + grid.RPM_Grid_Data_Length());
    }

    Key_File file;
    file.Key_File_Write("Cols_2", "abc", {}); // no number: default 500
    file.Key_File_Write("Cols_3", "99999", {}); // clamped
    file.Key_File_Write("Rows_2", "1,5", {}); // comma taken
    file.Key_File_Write("Rows_3", "300", {}); // clamped to a byte of tenths
    file.Key_File_Write("Rows_4", "", {});
    file.Key_File_Write("Cell_0_0", "5.00", {});
    file.Key_File_Write("Cell_0_1", "-3", {});
    file.Key_File_Write("Cell_0_2", "1.2.3", {});
    file.Key_File_Write("Cell_0_3", "0,75", {});
    file.Key_File_Write("Cell_13_0", "1.50", {}); // outside the size: ignored
    // The file has no size keys, so the default 13 x 24 applies, and that is why Cell_13_0 falls
    // outside.
    RPM_Grid_Class grid;
    grid.RPM_Grid_Read_Keys(file, false, false);
    EXPECT_EQ(grid.Column(1), 500);
    EXPECT_EQ(grid.Column(2), RPM_Grid_Column_Max_RPM);
    EXPECT_EQ(grid.Row(1), 15);
    EXPECT_EQ(grid.Row(2), RPM_Grid_Row_Max);
    EXPECT_EQ(grid.Row(3), 30);
    EXPECT_EQ(grid.Cell(0, 0), 199);
    EXPECT_EQ(grid.Cell(0, 1), 1);
    EXPECT_EQ(grid.Cell(0, 2), 100);
    EXPECT_EQ(grid.Cell(0, 3), 75);
}

// The small-grid flag outranks the 13 x 24 stored in the file. The headers and cells that fit are
// still taken from the file, and those beyond 8 columns or 12 rows are dropped.
TEST(RPM_Grid, SmallGridFirmwareKeeps8By12)
{
    RPM_Grid_Class big;
    Key_File file;
    big.RPM_Grid_Write_Keys(file);
    file.Key_File_Write("Cell_9_0", "1.50", {});
    // This key was already written with the full grid; the second write has to win for 125 to be
    // read below.
    file.Key_File_Write("Cell_7_11", "1.25", {});
    RPM_Grid_Class grid;
    grid.RPM_Grid_Read_Keys(file, true, false);
    EXPECT_EQ(grid.Cols(), 8);
    EXPECT_EQ(grid.Rows(), 12);
    EXPECT_EQ(grid.Cell(7, 11), 125);
    EXPECT_EQ(grid.Column(7), 3500); // the file's Cols_8 of its 13-column axis
    EXPECT_EQ(grid.RPM_Grid_Send_Image(350).size(), 126);
}

// Without a controller, loading a file is what puts the grid in use, even if it has no keys. With
// one connected, the state set through Capability_Applied is left as it was.
TEST(RPM_Grid, FileMarksInUseOnlyWithoutAController)
{
    Key_File file;
    RPM_Grid_Class offline;
    offline.RPM_Grid_Read_Keys(file, false, false);
    EXPECT_TRUE(offline.RPM_Grid_In_Use);
    RPM_Grid_Class connected;
    connected.RPM_Grid_Read_Keys(file, false, true);
    EXPECT_FALSE(connected.RPM_Grid_In_Use);
    connected.Capability_Applied(true);
    connected.RPM_Grid_Read_Keys(file, false, true);
    EXPECT_TRUE(connected.RPM_Grid_In_Use);
}

// Runs the same rules through the hooks, which take the small-grid and connected flags from the
// link state rather than from arguments.
TEST(RPM_Grid, CarFileHooksWriteOnlyWhileInUseAndReadByFirmware)
{
    Configuration_Class config;
    Settings_Environment environment;
    environment.Program_Folder = QStringLiteral("/nonexistent");
    Settings_Class settings { environment };
    Link_State link;
    Calibration_Data data;
    Calibration_Car_File_Hooks hooks(data, config, settings, link, Program_Variant::ViretoGAS);

    Key_File empty;
    // The grid is not in use yet, so saving must not add a single key.
    hooks.Write_Grid(empty);
    EXPECT_TRUE(empty.Key_File_Keys.isEmpty());

    data.Grid.RPM_Grid_In_Use = true;
    data.Grid.Set_Cell(12, 23, 180);
    Key_File file;
    hooks.Write_Grid(file);
    EXPECT_EQ(Value_Of(file, "Cell_12_23"), "1.80");

    // A connected small-grid controller: its size and its own in-use state stand.
    link.Link_Connected = true;
    link.Firmware_Version = 350;
    data.Grid.Capability_Applied(false);
    // Reading at 8 x 12 loses cell (12, 23) from the grid, though the file still has it.
    hooks.Read_Grid(file);
    EXPECT_EQ(data.Grid.Cols(), 8);
    EXPECT_FALSE(data.Grid.RPM_Grid_In_Use);

    link.Link_Connected = false;
    link.Firmware_Version = 450;
    // Offline, the same file brings back the full size and the 1.80, and puts the grid in use.
    hooks.Read_Grid(file);
    EXPECT_EQ(data.Grid.Cols(), 13);
    EXPECT_EQ(data.Grid.Cell(12, 23), 180);
    EXPECT_TRUE(data.Grid.RPM_Grid_In_Use);
}

// The number is scaled by ten to the power of Decimals and then cut, not rounded: 3.57 with one
// decimal gives 35. Limits are not applied here; 2,345 gives 234 although a cell ends at 199. Text
// that cannot be used gives no value, so callers can tell it from a zero.
TEST(RPM_Grid, ParseEditTexts)
{
    const struct {
        const char* Text;
        int Decimals;
        std::optional<int> Value;
    } cases[] = {
        { "2,345", 2, 234 },
        { "1.5", 2, 150 },
        { "1", 2, 100 },
        { "3.57", 1, 35 },
        { "1500", 0, 1500 },
        { "15.9", 0, 15 },
        { "abc", 2, std::nullopt },
        { "", 2, std::nullopt },
        { "1234567", 0, std::nullopt },
    };
    for (const auto& c : cases)
        EXPECT_EQ(RPM_Grid_Parse_Edit(c.Text, c.Decimals), c.Value) << c.Text;
}

// The selection reads left column, top row, right column, bottom row, counted from 0 with both
// ends included. The return value is what was stored after clamping, here 234 cut to 199.
TEST(RPM_Grid, CellEditClampsAndFillsTheSelection)
{
    RPM_Grid_Class grid;
    EXPECT_EQ(grid.Apply_Cell_Edit({ 2, 3, 4, 5 }, "2,345"), 199);
    for (int i = 0; i < 13; ++i)
        for (int j = 0; j < 24; ++j) {
            const bool selected = i >= 2 && i <= 4 && j >= 3 && j <= 5;
            EXPECT_EQ(grid.Cell(i, j), selected ? 199 : 100) << i << "," << j;
        }
    EXPECT_EQ(RPM_Grid_Cell_Text(grid.Cell(3, 4)), "1.99");
    // No number: the lower bound. A rectangle reaching outside is cut to the grid.
    EXPECT_EQ(grid.Apply_Cell_Edit({ 12, 23, 40, 99 }, "x"), 1);
    EXPECT_EQ(grid.Cell(12, 23), 1);
    EXPECT_EQ(grid.Apply_Cell_Edit({ 0, 0, 0, 0 }, "0.5"), 50);
    EXPECT_EQ(grid.Cell(0, 0), 50);
}

// Edits number the headers from 1 while Column() and Row() count from 0, so Row_Edit(5) changes
// Row(4). A speed must stay 100 rpm away from its neighbours and a time 0.1 ms, which keeps the
// axes rising.
TEST(RPM_Grid, HeaderEditRanges)
{
    RPM_Grid_Class grid;
    // First of 13 columns: 0 up to the second header - 100; the last up to 6000.
    EXPECT_EQ(grid.Column_Edit_Range(1).Lower, 0);
    EXPECT_EQ(grid.Column_Edit_Range(1).Upper, 400);
    EXPECT_EQ(grid.Column_Edit_Range(13).Lower, 5600);
    EXPECT_EQ(grid.Column_Edit_Range(13).Upper, 6000);
    // Behind an empty first column the lower bound is the slowest speed that fits 16 bits.
    EXPECT_EQ(grid.Column_Edit_Range(2).Lower, RPM_Grid_Column_Min_RPM);
    EXPECT_EQ(grid.Column_Edit_Range(2).Upper, 900);
    // The limit is applied after rounding down to a full hundred; the other way round, 458 would
    // become 400 and no longer fit the period.
    EXPECT_EQ(grid.Apply_Column_Edit(2, "150"), 458);
    // 777 is rounded down to 700, which lies inside 458 to 900.
    EXPECT_EQ(grid.Apply_Column_Edit(2, "777"), 700);
    EXPECT_EQ(grid.Apply_Column_Edit(13, "7000"), 6000);
    EXPECT_EQ(grid.Apply_Column_Edit(1, "zz"), 0);

    // Rows: steps of 0.1 ms; the last of 24 up to 23.0 ms.
    EXPECT_EQ(grid.Row_Edit_Range(1).Lower, 0);
    EXPECT_EQ(grid.Row_Edit_Range(1).Upper, 9);
    EXPECT_EQ(grid.Row_Edit_Range(5).Lower, 31);
    EXPECT_EQ(grid.Row_Edit_Range(5).Upper, 49);
    EXPECT_EQ(grid.Row_Edit_Range(24).Upper, 230);
    EXPECT_EQ(grid.Apply_Row_Edit(5, "4,25"), 42);
    EXPECT_EQ(grid.Row(4), 42);
    // Crowded neighbours: the lower bound wins rather than an inverted range.
    grid.Set_Row(3, 60);
    EXPECT_EQ(grid.Apply_Row_Edit(5, "1"), 61);
}

// The point counts the headers that the reading exceeds, with the time given in microseconds: 2600
// rpm passes six headers from 0 to 2500, and 3500 passes four from 0 to 3.0 ms. A reading equal to
// a header does not count, so 0 and 0 give { 0, 0 }.
TEST(RPM_Grid, OperatingPointAndTrail)
{
    RPM_Grid_Class grid;
    EXPECT_EQ(grid.Operating_Point(2600, 3500), (RPM_Grid_Point { 6, 4 })); // above 2500 rpm and 3.0 ms
    EXPECT_EQ(grid.Operating_Point(0, 0), (RPM_Grid_Point { 0, 0 }));
    EXPECT_EQ(grid.Operating_Point(9000, 99000), (RPM_Grid_Point { 13, 24 }));

    EXPECT_EQ(grid.Trail_Count(), 1);
    grid.RPM_Grid_Mark({ 2, 2 });
    grid.RPM_Grid_Mark({ 2, 2 }); // a repeat is not added
    EXPECT_EQ(grid.Trail_Count(), 2);
    // The first round gives { 2, 2 } again and is skipped as a repeat; the 19 that follow are more
    // than the trail holds, so the oldest drop out.
    for (int k = 1; k <= 20; ++k)
        grid.RPM_Grid_Mark({ k % 13 + 1, k % 24 + 1 });
    EXPECT_EQ(grid.Trail_Count(), RPM_Grid_Trail_Max);
    // Index 15 is the newest mark, from round 20, and each lower index is one round older, down to
    // round 6 at index 1.
    EXPECT_EQ(grid.Trail(15), (RPM_Grid_Point { 20 % 13 + 1, 21 }));
    EXPECT_EQ(grid.Trail(1), (RPM_Grid_Point { 6 % 13 + 1, 7 })); // the oldest kept
    EXPECT_EQ(grid.Mark(), (RPM_Grid_Point { 8, 21 }));

    // The fade clears the oldest set entry of 1..14, one per step, never the newest.
    for (int k = 1; k <= 14; ++k)
        EXPECT_TRUE(grid.RPM_Grid_Trail_Fade());
    EXPECT_FALSE(grid.RPM_Grid_Trail_Fade());
    EXPECT_EQ(grid.Trail(15), (RPM_Grid_Point { 8, 21 }));
    // A new capability state also clears the trail, including the newest mark that the fade
    // leaves.
    grid.Capability_Applied(true);
    EXPECT_EQ(grid.Trail_Count(), 1);
}
