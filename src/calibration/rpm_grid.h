#pragma once
#include "config/key_file.h"

#include <QByteArray>
#include <QString>
#include <array>
#include <optional>

// The RPM-dependence correction grid: factors over engine speed (columns) and
// petrol injection time (rows) by which the controller corrects the gas time.
// Values are held as integers in their units: column speeds in rpm (0 = an
// empty column), row times in tenths of a millisecond, cells in hundredths
// (100 = no correction).  The grid holds at most 13 columns and 24 rows, and
// nothing from a car file or the controller can make it larger.

inline constexpr int RPM_Grid_Cols_Min = 2;
inline constexpr int RPM_Grid_Cols_Max = 13;
inline constexpr int RPM_Grid_Rows_Min = 2;
inline constexpr int RPM_Grid_Rows_Max = 24;
inline constexpr int RPM_Grid_Image_Max
    = 2 + 2 * RPM_Grid_Cols_Max + RPM_Grid_Rows_Max + RPM_Grid_Cols_Max * RPM_Grid_Rows_Max; // 364
// The size on small-grid firmware (fixed).
inline constexpr int RPM_Grid_Small_Cols = 8;
inline constexpr int RPM_Grid_Small_Rows = 12;
// Limits of the editors and of what a file may hold.
inline constexpr int RPM_Grid_Cell_Min = 1; // 0.01
inline constexpr int RPM_Grid_Cell_Max = 199; // 1.99
inline constexpr int RPM_Grid_Cell_Default = 100;
// The slowest column whose period (30 000 000 / rpm) still fits 16 bits.
inline constexpr int RPM_Grid_Column_Min_RPM = 458;
inline constexpr int RPM_Grid_Column_Max_RPM = 8000;
inline constexpr int RPM_Grid_Row_Max = 255; // one byte of tenths
// The operating point's trail.
inline constexpr int RPM_Grid_Trail_Max = 15;

bool RPM_Grid_Size_Valid(int cols, int rows);

// The default axes of a count (empty for a count without one: odd row counts).
std::optional<std::array<int, RPM_Grid_Cols_Max>> RPM_Grid_Default_Columns(int cols);
std::optional<std::array<int, RPM_Grid_Rows_Max>> RPM_Grid_Default_Rows(int rows);

// Texts as the grid shows them and the car file stores them.
QString RPM_Grid_Column_Text(int rpm); // "1500"
QString RPM_Grid_Row_Text(int tenths); // "3.5"
QString RPM_Grid_Cell_Text(int hundredths); // "1.25"; the cleared cell "1,00"

// Reads an edit's text as a number with '.' or ',' and `decimals` decimals
// (further digits dropped, missing ones 0); nothing for a text that is no
// number or longer than 6 characters.
std::optional<int> RPM_Grid_Parse_Edit(const QString& text, int decimals);

// The 16-bit period of a column as sent: FFFF for an empty column; a speed too
// slow for 16 bits saturates at FFFE (FFFF would read back as an empty column).
int RPM_Grid_Column_Period(int rpm);

// A column's period as the image carries it: two bytes, high first below firmware 400, low first from 400 on.
void RPM_Grid_Append_Period(QByteArray& image, int rpm, int firmware_version);
void RPM_Grid_Append_Word(QByteArray& image, int period, int firmware_version);

// The column periods and cell bytes as the controller last gave them (0-based
// column and row).  Two periods or two cell bytes can show the same value, so a
// value is sent back as its received word while it still shows what that word
// reads as: a write right after a read changes no byte in the controller.
class RPM_Grid_As_Read
{
public:
    void Clear();
    void Keep_Column(int i, int word);
    void Keep_Cell(int i, int j, int byte);
    // The period to send for a column showing `rpm`.
    int Column_Word(int i, int rpm) const;
    // The byte to send for a cell showing `hundredths`, read with `from_byte`;
    // `to_byte` for a value the received byte does not read as.
    int Cell_Byte(int i, int j, int hundredths, int (*from_byte)(int), int (*to_byte)(int)) const;

private:
    std::array<int, RPM_Grid_Cols_Max> Words = Nothing_Columns();
    std::array<std::array<int, RPM_Grid_Rows_Max>, RPM_Grid_Cols_Max> Bytes = Nothing_Cells();
    static std::array<int, RPM_Grid_Cols_Max> Nothing_Columns();
    static std::array<std::array<int, RPM_Grid_Rows_Max>, RPM_Grid_Cols_Max> Nothing_Cells();
};

// A car-file value read through its digits with the given decimals; nothing when it is absent or no number.
std::optional<int> RPM_Grid_File_Number(Key_File& file, const QByteArray& key, int decimals);

// The smallest byte that reads back as the factor (factor x 128, rounded up to
// the next byte whose reading shows it), 255 above 255: every factor 0.01 ..
// 1.99 written reads back as itself.
int RPM_Grid_Cell_Byte(int hundredths);
// A received cell byte / 1.28, rounded half to even, in hundredths.
int RPM_Grid_Cell_From_Byte(int byte);

// An edit's allowed range, in the unit of the edited value.
struct RPM_Grid_Range {
    int Lower = 0;
    int Upper = 0;
};

struct RPM_Grid_Rect {
    int Left = 0, Top = 0, Right = 0, Bottom = 0; // cells, 0-based, inclusive
};

struct RPM_Grid_Point {
    int Col = 0; // 1-based, 0 = none
    int Row = 0;
    bool operator==(const RPM_Grid_Point&) const = default;
};

class RPM_Grid_Class
{
public:
    RPM_Grid_Class();

    // ---- size and contents
    int Cols() const { return RPM_Grid_Cols; }
    int Rows() const { return RPM_Grid_Rows; }
    // 0-based; outside the built size 0.
    int Column(int i) const;
    int Row(int j) const;
    int Cell(int i, int j) const;
    bool Set_Column(int i, int rpm); // clamped to 0..8000; false outside the size
    bool Set_Row(int j, int tenths); // clamped to 0..255
    bool Set_Cell(int i, int j, int hundredths); // clamped to 0.01..1.99
    bool Cell_Is_Default(int i, int j) const { return Cell(i, j) == RPM_Grid_Cell_Default; }

    // The size of the firmware: 8 x 12 on small-grid firmware, else 13 x 24.
    void RPM_Grid_Default_Size(bool small_grid);
    // Takes a size (refused outside 2..13 x 2..24); the axes and cells stay as they are.
    bool RPM_Grid_Build(int cols, int rows);
    // The default axes of the size (odd row counts keep their times) and every cell cleared.
    void RPM_Grid_Rebuild();
    // The size up-downs: a new size with default axes and cleared cells.
    bool RPM_Grid_Resize(int cols, int rows);
    void RPM_Grid_Default(bool small_grid);
    void RPM_Grid_Clear_Cells();

    // ---- controller image
    int RPM_Grid_Data_Length() const; // 2 x cols + rows + cols x rows
    // Columns, rows, then the data; column periods low byte first from firmware 400.
    QByteArray RPM_Grid_Send_Image(int firmware_version) const;
    // A received image (without the two counts): refused, leaving the grid as
    // it was, when the counts are outside 2..13 x 2..24 or the data is short.
    bool RPM_Grid_From_Image(int cols, int rows, const QByteArray& data, int firmware_version);

    // ---- car file (keys without comments)
    // Nothing without a size.
    void RPM_Grid_Write_Keys(Key_File& file) const;
    // Default size, the file's size unless on small-grid firmware (a size outside
    // the limits is refused), default axes and cells, then every well-formed
    // header and cell key; a text that is no number keeps its default, a number
    // out of range is clamped.  The file marks the grid in use only while no
    // controller is connected (then the firmware decides).
    void RPM_Grid_Read_Keys(Key_File& file, bool small_grid, bool controller_connected);

    // ---- capability set-up
    void Capability_Applied(bool has_grid);

    // ---- editing (1-based header index as the header buttons number them)
    RPM_Grid_Range Column_Edit_Range(int index) const;
    RPM_Grid_Range Row_Edit_Range(int index) const;
    static RPM_Grid_Range Cell_Edit_Range() { return { RPM_Grid_Cell_Min, RPM_Grid_Cell_Max }; }
    // Apply the edit's text, clamped to the range (a text that is no number
    // becomes the lower bound).  The results are the values taken, for the edit.
    int Apply_Column_Edit(int index, const QString& text);
    int Apply_Row_Edit(int index, const QString& text);
    int Apply_Cell_Edit(const RPM_Grid_Rect& rect, const QString& text);

    // ---- operating point
    // The cell of a speed and an average petrol time (microseconds): the last
    // column whose speed is below the rpm and the last row whose time is below
    // the petrol time; none (0) when even the first lies above.
    RPM_Grid_Point Operating_Point(int rpm, int petrol_us) const;
    // Marks the point and adds it to the trail (at most 15; a repeat of the last is not added).
    void RPM_Grid_Mark(const RPM_Grid_Point& point);
    void RPM_Grid_Trail_Add(const RPM_Grid_Point& point);
    // The fade step: the first set entry of 1..14 is cleared and returned (nothing when none).
    std::optional<RPM_Grid_Point> RPM_Grid_Trail_Fade();
    void RPM_Grid_Trail_Clear();
    RPM_Grid_Point Mark() const { return Mark_Point; }
    int Trail_Count() const { return Trail_Count_; }
    // 1-based trail entries, 1..Trail_Count().
    RPM_Grid_Point Trail(int index) const;

    // The firmware has the grid, or a car file was read without a controller.
    bool RPM_Grid_In_Use = false;

private:
    int RPM_Grid_Cols = RPM_Grid_Cols_Max;
    int RPM_Grid_Rows = RPM_Grid_Rows_Max;
    std::array<int, RPM_Grid_Cols_Max> Columns {};
    std::array<int, RPM_Grid_Rows_Max> Row_Times {};
    std::array<std::array<int, RPM_Grid_Rows_Max>, RPM_Grid_Cols_Max> Cells {};
    RPM_Grid_As_Read As_Read;
    RPM_Grid_Point Mark_Point { 1, 1 };
    std::array<RPM_Grid_Point, RPM_Grid_Trail_Max> Trail_Points {};
    int Trail_Count_ = 1;
};
