/*
 * Holds the RPM correction grid and converts it between three forms: integers in memory, the
 * controller's byte image and the car file's text keys. A size is settled first, then the default
 * axes and cells for it, and only then the values read from an image or a file. Sending goes back
 * through the words and bytes kept at the last read, so values still showing the same number
 * return unchanged. Edits are bounded by the neighbouring headers, and the operating point leaves
 * a short trail of visited cells that fades step by step.
 */
#include "calibration/rpm_grid.h"
#include "config/text_utilities.h"
#include "link/firmware_version.h"
#include "link/wire_conversions.h"

#include <algorithm>

namespace
{

// Unlike std::clamp, which requires ordered bounds, this accepts lower > upper. With neighbours at
// 1000 and 1100 rpm the column between them gets 1100 .. 1000, and the result is 1100.
int Clamp_Into(int value, int lower, int upper)
{
    // The lower bound wins when crowded neighbours leave no room.
    return std::max(lower, std::min(value, upper));
}

QByteArray Number_Bytes(int value)
{
    return QByteArray::number(value);
}

} // namespace

std::optional<int> RPM_Grid_File_Number(Key_File& file, const QByteArray& key, int decimals)
{
    // Key_File_Value holds the text of the key just found, so it is read straight after a
    // successful find.
    if (!file.Key_File_Find(key))
        return std::nullopt;
    const QString text = QString::fromLatin1(Key_Trim(file.Key_File_Value));
    if (text.isEmpty() || text.size() > 12)
        return std::nullopt;
    // The error is tested separately because 0 is a valid value, as in the first column or row.
    int error = 0;
    const int value = Text_To_Fixed_Int(text, decimals, error);
    if (error != 0)
        return std::nullopt;
    return value;
}

void RPM_Grid_Append_Period(QByteArray& image, int rpm, int firmware_version)
{
    RPM_Grid_Append_Word(image, RPM_Grid_Column_Period(rpm), firmware_version);
}

void RPM_Grid_Append_Word(QByteArray& image, int period, int firmware_version)
{
    // For 1000 rpm the period is 30000 = 7530 hex: sent as 75 30 with the high byte first, as 30
    // 75 with the low byte first.
    const char high = char(period >> 8);
    const char low = char(period & 0xFF);
    const bool low_first = Reply_Little_Endian(firmware_version);
    image.append(low_first ? low : high);
    image.append(low_first ? high : low);
}

std::array<int, RPM_Grid_Cols_Max> RPM_Grid_As_Read::Nothing_Columns()
{
    std::array<int, RPM_Grid_Cols_Max> words {};
    // -1 marks "nothing received"; 0 would not do, since it can be a real word or byte. The masks
    // in the Keep methods guarantee that a kept value is never negative.
    words.fill(-1);
    return words;
}

std::array<std::array<int, RPM_Grid_Rows_Max>, RPM_Grid_Cols_Max> RPM_Grid_As_Read::Nothing_Cells()
{
    std::array<std::array<int, RPM_Grid_Rows_Max>, RPM_Grid_Cols_Max> bytes {};
    for (auto& column : bytes)
        column.fill(-1);
    return bytes;
}

void RPM_Grid_As_Read::Clear()
{
    Words = Nothing_Columns();
    Bytes = Nothing_Cells();
}

void RPM_Grid_As_Read::Keep_Column(int i, int word)
{
    if (i >= 0 && i < RPM_Grid_Cols_Max)
        Words[std::size_t(i)] = word & 0xFFFF;
}

void RPM_Grid_As_Read::Keep_Cell(int i, int j, int byte)
{
    if (i >= 0 && i < RPM_Grid_Cols_Max && j >= 0 && j < RPM_Grid_Rows_Max)
        Bytes[std::size_t(i)][std::size_t(j)] = byte & 0xFF;
}

// Changing a column and then changing it back finds the received word again, because the
// comparison is with the shown speed and no edit flag is kept.
int RPM_Grid_As_Read::Column_Word(int i, int rpm) const
{
    if (i >= 0 && i < RPM_Grid_Cols_Max) {
        const int word = Words[std::size_t(i)];
        if (word >= 0 && Unpack_RPM(word) == rpm)
            return word;
    }
    // An empty column shows 0 after the word FFFF was received, and this path turns 0 into FFFF
    // again.
    return RPM_Grid_Column_Period(rpm);
}

// Example: bytes 2 and 3 both read as 0.02. If 3 was received and the cell still shows 2
// hundredths, 3 is sent, whereas encoding afresh would give 2.
int RPM_Grid_As_Read::Cell_Byte(int i, int j, int hundredths, int (*from_byte)(int), int (*to_byte)(int)) const
{
    if (i >= 0 && i < RPM_Grid_Cols_Max && j >= 0 && j < RPM_Grid_Rows_Max) {
        const int byte = Bytes[std::size_t(i)][std::size_t(j)];
        if (byte >= 0 && from_byte(byte) == hundredths)
            return byte;
    }
    return to_byte(hundredths);
}

bool RPM_Grid_Size_Valid(int cols, int rows)
{
    return cols >= RPM_Grid_Cols_Min && cols <= RPM_Grid_Cols_Max && rows >= RPM_Grid_Rows_Min
        && rows <= RPM_Grid_Rows_Max;
}

// Slots beyond `cols` stay 0. For 9 columns the loop gives 0 .. 3500 in steps of 500, and the
// table adds 5000 as the ninth speed.
std::optional<std::array<int, RPM_Grid_Cols_Max>> RPM_Grid_Default_Columns(int cols)
{
    if (cols < RPM_Grid_Cols_Min || cols > RPM_Grid_Cols_Max)
        return std::nullopt;
    std::array<int, RPM_Grid_Cols_Max> axis {};
    // Fixed short axes; from 8 columns on: 0, 500 steps, and a last speed.
    switch (cols) {
    case 2:
        axis = { 500, 1500 };
        return axis;
    case 3:
        axis = { 0, 1500, 3000 };
        return axis;
    case 4:
        axis = { 0, 1000, 2500, 4000 };
        return axis;
    case 5:
        axis = { 0, 1000, 2000, 3000, 4000 };
        return axis;
    case 6:
        axis = { 0, 500, 1000, 1500, 3000, 4000 };
        return axis;
    case 7:
        axis = { 0, 500, 1000, 1500, 2000, 2500, 4000 };
        return axis;
    default:
        break;
    }
    // Indexed by cols - 8, so it needs one entry for each count up to RPM_Grid_Cols_Max; the
    // switch has already returned for 2 .. 7.
    static constexpr int Last[] = { 4000, 5000, 5500, 5500, 6000, 6000 }; // 8 .. 13 columns
    for (int i = 0; i < cols - 1; ++i)
        axis[std::size_t(i)] = 500 * i;
    axis[std::size_t(cols - 1)] = Last[cols - 8];
    return axis;
}

std::optional<std::array<int, RPM_Grid_Rows_Max>> RPM_Grid_Default_Rows(int rows)
{
    // Odd counts are valid grid sizes but have no default axis, so callers must handle the empty
    // result.
    if (rows < RPM_Grid_Rows_Min || rows > RPM_Grid_Rows_Max || rows % 2 != 0)
        return std::nullopt;
    std::array<int, RPM_Grid_Rows_Max> axis {};
    const auto set
        = [&axis](std::initializer_list<int> values) { std::copy(values.begin(), values.end(), axis.begin()); };
    // 0, 10, 20 ... up to `last_step`, then the tail.
    const auto steps = [&axis](int last_step, std::initializer_list<int> tail) {
        // The writes are not bounds-checked, so steps plus tail must add up to the row count: for
        // 14 rows, 0 .. 100 gives 11 values and the tail 3.
        int k = 0;
        for (int v = 0; v <= last_step; v += 10)
            axis[std::size_t(k++)] = v;
        for (int v : tail)
            axis[std::size_t(k++)] = v;
    };
    switch (rows) {
    case 2:
        set({ 30, 50 });
        break;
    case 4:
        set({ 30, 50, 70, 100 });
        break;
    case 6:
        set({ 20, 30, 50, 70, 100, 150 });
        break;
    case 8:
        set({ 10, 20, 30, 50, 70, 90, 120, 150 });
        break;
    case 10:
        set({ 0, 10, 20, 30, 40, 50, 70, 100, 150, 200 });
        break;
    case 12:
        set({ 0, 10, 20, 30, 40, 50, 70, 90, 120, 150, 180, 220 });
        break;
    case 14:
        steps(100, { 140, 180, 220 });
        break;
    case 16:
        steps(100, { 120, 140, 160, 180, 200 });
        break;
    case 18:
        steps(140, { 160, 180, 200 });
        break;
    case 20:
        steps(140, { 160, 180, 200, 220, 240 });
        break;
    case 22:
        steps(210, {});
        break;
    default: // 24
        steps(230, {});
        break;
    }
    return axis;
}

QString RPM_Grid_Column_Text(int rpm)
{
    return QString::number(rpm);
}

QString RPM_Grid_Row_Text(int tenths)
{
    return QString::number(tenths / 10.0, 'f', 1);
}

QString RPM_Grid_Cell_Text(int hundredths)
{
    // Only the cleared value is written with a comma; 125 gives "1.25" with a point, whatever the
    // system locale. Whatever reads these texts has to take both separators.
    if (hundredths == RPM_Grid_Cell_Default)
        return QStringLiteral("1,00");
    return QString::number(hundredths / 100.0, 'f', 2);
}

std::optional<int> RPM_Grid_Parse_Edit(const QString& text, int decimals)
{
    if (text.isEmpty() || text.size() > 6)
        return std::nullopt;
    int error = 0;
    const int value = Text_To_Fixed_Int(text, decimals, error);
    if (error != 0)
        return std::nullopt;
    return value;
}

int RPM_Grid_Column_Period(int rpm)
{
    // Also keeps zero and negative speeds away from Pack_RPM, whose period is a division by the
    // speed.
    if (rpm <= 0)
        return 0xFFFF;
    return std::min(Pack_RPM(rpm), 0xFFFE);
}

// The division rounds down, so the first guess can read back one hundredth too low, and the loop
// steps on until it does not. For 3: 384 / 100 = 3, which reads as 2, so 4 is taken. For 199: 254
// reads as 198, so 255 is taken.
int RPM_Grid_Cell_Byte(int hundredths)
{
    const int f = std::max(0, hundredths);
    int b = std::min(f * 128 / 100, 255);
    while (b < 255 && RPM_Grid_Cell_From_Byte(b) < f)
        ++b;
    return b;
}

// Integer arithmetic keeps the tie exact. Byte 16 gives 400 / 32 = 12 remainder 16 and stays at
// the even 12; byte 48 gives 37 remainder 16 and goes up to 38.
int RPM_Grid_Cell_From_Byte(int byte)
{
    // byte / 1.28 = byte x 25 / 32, halves to even.
    const int n = (byte & 0xFF) * 25;
    int q = n / 32;
    const int r = n % 32;
    if (r > 16 || (r == 16 && q % 2 != 0))
        ++q;
    return q;
}

// ---------------------------------------------------------------- the grid

RPM_Grid_Class::RPM_Grid_Class()
{
    RPM_Grid_Rebuild();
}

int RPM_Grid_Class::Column(int i) const
{
    return i >= 0 && i < RPM_Grid_Cols ? Columns[std::size_t(i)] : 0;
}

int RPM_Grid_Class::Row(int j) const
{
    return j >= 0 && j < RPM_Grid_Rows ? Row_Times[std::size_t(j)] : 0;
}

int RPM_Grid_Class::Cell(int i, int j) const
{
    if (i < 0 || i >= RPM_Grid_Cols || j < 0 || j >= RPM_Grid_Rows)
        return 0;
    return Cells[std::size_t(i)][std::size_t(j)];
}

// Checks against the built size, not the array size, so the size has to be set before values are
// filled in. The received word stays in As_Read and simply stops matching once the speed differs.
bool RPM_Grid_Class::Set_Column(int i, int rpm)
{
    if (i < 0 || i >= RPM_Grid_Cols)
        return false;
    Columns[std::size_t(i)] = std::clamp(rpm, 0, RPM_Grid_Column_Max_RPM);
    return true;
}

bool RPM_Grid_Class::Set_Row(int j, int tenths)
{
    if (j < 0 || j >= RPM_Grid_Rows)
        return false;
    Row_Times[std::size_t(j)] = std::clamp(tenths, 0, RPM_Grid_Row_Max);
    return true;
}

bool RPM_Grid_Class::Set_Cell(int i, int j, int hundredths)
{
    if (i < 0 || i >= RPM_Grid_Cols || j < 0 || j >= RPM_Grid_Rows)
        return false;
    Cells[std::size_t(i)][std::size_t(j)] = std::clamp(hundredths, RPM_Grid_Cell_Min, RPM_Grid_Cell_Max);
    return true;
}

void RPM_Grid_Class::RPM_Grid_Default_Size(bool small_grid)
{
    RPM_Grid_Cols = small_grid ? RPM_Grid_Small_Cols : RPM_Grid_Cols_Max;
    RPM_Grid_Rows = small_grid ? RPM_Grid_Small_Rows : RPM_Grid_Rows_Max;
}

// Both counts are taken or neither is. Since this and the default size are the only ways to set
// them, the size stays within 2..13 x 2..24, which the clamps and array accesses elsewhere rely
// on.
bool RPM_Grid_Class::RPM_Grid_Build(int cols, int rows)
{
    if (!RPM_Grid_Size_Valid(cols, rows))
        return false;
    RPM_Grid_Cols = cols;
    RPM_Grid_Rows = rows;
    return true;
}

// Wipes all cells, so it must run after the size is set and before any values are loaded. With an
// odd row count the optional is empty and the previous row times remain.
void RPM_Grid_Class::RPM_Grid_Rebuild()
{
    if (const auto axis = RPM_Grid_Default_Columns(RPM_Grid_Cols))
        Columns = *axis;
    if (const auto axis = RPM_Grid_Default_Rows(RPM_Grid_Rows))
        Row_Times = *axis;
    RPM_Grid_Clear_Cells();
    // Received bytes belong to the former contents; without this, a default value could go out as
    // an old byte that happens to read the same.
    As_Read.Clear();
}

bool RPM_Grid_Class::RPM_Grid_Resize(int cols, int rows)
{
    if (!RPM_Grid_Build(cols, rows))
        return false;
    RPM_Grid_Rebuild();
    return true;
}

void RPM_Grid_Class::RPM_Grid_Default(bool small_grid)
{
    RPM_Grid_Default_Size(small_grid);
    RPM_Grid_Rebuild();
}

void RPM_Grid_Class::RPM_Grid_Clear_Cells()
{
    for (auto& column : Cells)
        column.fill(RPM_Grid_Cell_Default);
}

// ---------------------------------------------------------------- image

int RPM_Grid_Class::RPM_Grid_Data_Length() const
{
    return 2 * RPM_Grid_Cols + RPM_Grid_Rows + RPM_Grid_Cols * RPM_Grid_Rows;
}

// Cells follow column by column, the order RPM_Grid_From_Image expects. The full 13 x 24 grid
// gives 2 + 26 + 24 + 312 = 364 bytes.
QByteArray RPM_Grid_Class::RPM_Grid_Send_Image(int firmware_version) const
{
    QByteArray image;
    image.reserve(2 + RPM_Grid_Data_Length());
    image.append(char(RPM_Grid_Cols));
    image.append(char(RPM_Grid_Rows));
    for (int i = 0; i < RPM_Grid_Cols; ++i)
        RPM_Grid_Append_Word(image, As_Read.Column_Word(i, Columns[std::size_t(i)]), firmware_version);
    for (int j = 0; j < RPM_Grid_Rows; ++j)
        image.append(char(Row_Times[std::size_t(j)] & 0xFF));
    for (int i = 0; i < RPM_Grid_Cols; ++i)
        for (int j = 0; j < RPM_Grid_Rows; ++j)
            image.append(char(As_Read.Cell_Byte(
                i, j, Cells[std::size_t(i)][std::size_t(j)], RPM_Grid_Cell_From_Byte, RPM_Grid_Cell_Byte)));
    return image;
}

bool RPM_Grid_Class::RPM_Grid_From_Image(int cols, int rows, const QByteArray& data, int firmware_version)
{
    // Everything is checked before the first change, which is what leaves the grid intact on
    // refusal. Data beyond the needed length is ignored.
    if (!RPM_Grid_Size_Valid(cols, rows) || data.size() < 2 * cols + rows + cols * rows)
        return false;
    RPM_Grid_Build(cols, rows);
    // A smaller image does not overwrite every kept entry, so those of the former size are dropped
    // first.
    As_Read.Clear();
    const auto byte = [&data](int at) { return int(uint8_t(data[at])); };
    for (int i = 0; i < cols; ++i) {
        const int word = Reply_Word(reinterpret_cast<const uint8_t*>(data.constData()) + 2 * i, firmware_version);
        // FFFF is the empty-column mark and not a period, so it becomes 0 instead of being
        // converted.
        Columns[std::size_t(i)] = word == 0xFFFF ? 0 : Unpack_RPM(word);
        As_Read.Keep_Column(i, word);
    }
    for (int j = 0; j < rows; ++j)
        Row_Times[std::size_t(j)] = byte(2 * cols + j);
    const int cells = 2 * cols + rows;
    for (int i = 0; i < cols; ++i)
        for (int j = 0; j < rows; ++j) {
            // Stored directly, without the clamp of Set_Cell: byte 0 shows as 0, below the editing
            // minimum of 1, and is still sent back as 0.
            Cells[std::size_t(i)][std::size_t(j)] = RPM_Grid_Cell_From_Byte(byte(cells + i * rows + j));
            As_Read.Keep_Cell(i, j, byte(cells + i * rows + j));
        }
    return true;
}

// ---------------------------------------------------------------- car file

void RPM_Grid_Class::RPM_Grid_Write_Keys(Key_File& file) const
{
    if (RPM_Grid_Cols == 0 || RPM_Grid_Rows == 0)
        return;
    file.Key_File_Write("Cols_Number", Number_Bytes(RPM_Grid_Cols), {});
    file.Key_File_Write("Rows_Number", Number_Bytes(RPM_Grid_Rows), {});
    // Header keys count from 1 and cell keys from 0: Cols_1 heads the column whose cells are
    // Cell_0_0, Cell_0_1 and so on. RPM_Grid_Read_Keys uses the same numbering.
    for (int i = 0; i < RPM_Grid_Cols; ++i)
        file.Key_File_Write(
            "Cols_" + Number_Bytes(i + 1), RPM_Grid_Column_Text(Columns[std::size_t(i)]).toLatin1(), {});
    for (int j = 0; j < RPM_Grid_Rows; ++j)
        file.Key_File_Write("Rows_" + Number_Bytes(j + 1), RPM_Grid_Row_Text(Row_Times[std::size_t(j)]).toLatin1(), {});
    for (int i = 0; i < RPM_Grid_Cols; ++i)
        for (int j = 0; j < RPM_Grid_Rows; ++j)
            file.Key_File_Write("Cell_" + Number_Bytes(i) + "_" + Number_Bytes(j),
                RPM_Grid_Cell_Text(Cells[std::size_t(i)][std::size_t(j)]).toLatin1(), {});
}

void RPM_Grid_Class::RPM_Grid_Read_Keys(Key_File& file, bool small_grid, bool controller_connected)
{
    RPM_Grid_Default_Size(small_grid);
    if (!small_grid) {
        // Starting from the defaults lets a file name just one count: Cols_Number 9 alone gives 9
        // x 24. If either count is out of limits both are dropped, so 9 x 30 leaves 13 x 24.
        int cols = RPM_Grid_Cols;
        int rows = RPM_Grid_Rows;
        if (file.Key_File_Read_Int("Cols_Number"))
            cols = file.Key_File_Int;
        if (file.Key_File_Read_Int("Rows_Number"))
            rows = file.Key_File_Int;
        // A size the grid cannot hold is not taken: the default stands.
        RPM_Grid_Build(cols, rows);
    }
    if (!controller_connected)
        RPM_Grid_In_Use = true;
    // Must come after the size, which selects the default axes, and before the keys, whose values
    // it would erase. It also drops the received bytes, so file values are encoded afresh.
    RPM_Grid_Rebuild();
    // On a small grid only the keys within 8 x 12 are looked up; further ones in the file are
    // ignored.
    for (int i = 0; i < RPM_Grid_Cols; ++i)
        if (const auto rpm = RPM_Grid_File_Number(file, "Cols_" + Number_Bytes(i + 1), 0))
            Set_Column(i, *rpm);
    for (int j = 0; j < RPM_Grid_Rows; ++j)
        if (const auto tenths = RPM_Grid_File_Number(file, "Rows_" + Number_Bytes(j + 1), 1))
            Set_Row(j, *tenths);
    for (int i = 0; i < RPM_Grid_Cols; ++i)
        for (int j = 0; j < RPM_Grid_Rows; ++j)
            if (const auto cell = RPM_Grid_File_Number(file, "Cell_" + Number_Bytes(i) + "_" + Number_Bytes(j), 2))
                Set_Cell(i, j, *cell);
}

// The trail is emptied along with the change, while the marked point, the axes and the cells stay.
void RPM_Grid_Class::Capability_Applied(bool has_grid)
{
    RPM_Grid_In_Use = has_grid;
    RPM_Grid_Trail_Clear();
}

// ---------------------------------------------------------------- editing

RPM_Grid_Range RPM_Grid_Class::Column_Edit_Range(int index) const
{
    // An index outside the grid acts on the nearest column instead of failing; the size is at
    // least 2, so the clamp bounds are in order.
    const int i = std::clamp(index, 1, RPM_Grid_Cols) - 1;
    const auto axis = RPM_Grid_Default_Columns(RPM_Grid_Cols);
    RPM_Grid_Range range;
    // The outer columns are bounded by the default axis, the inner ones by neighbours 100 rpm
    // away. On the default 13 columns, index 2 lies between 0 and 1000 and gets 458 .. 900.
    if (i == 0)
        range.Lower = axis ? (*axis)[0] : 0;
    else
        range.Lower = std::max(Columns[std::size_t(i - 1)] + 100, RPM_Grid_Column_Min_RPM);
    if (i == RPM_Grid_Cols - 1) {
        range.Upper = axis ? (*axis)[std::size_t(i)] : RPM_Grid_Column_Max_RPM;
    } else {
        const int next = Columns[std::size_t(i + 1)];
        // Keeps the upper bound from reaching zero or below when the next column is 100 rpm or
        // less, as an empty one is.
        range.Upper = next - 100 < 1 ? next : next - 100;
    }
    return range;
}

// Works like the column range with a gap of one tenth: between rows at 0 and 20 the range is 1 ..
// 19. Odd row counts have no default axis, so their outer bounds are 0 and 255.
RPM_Grid_Range RPM_Grid_Class::Row_Edit_Range(int index) const
{
    const int j = std::clamp(index, 1, RPM_Grid_Rows) - 1;
    const auto axis = RPM_Grid_Default_Rows(RPM_Grid_Rows);
    RPM_Grid_Range range;
    if (j == 0)
        range.Lower = axis ? (*axis)[0] : 0;
    else
        range.Lower = Row_Times[std::size_t(j - 1)] + 1;
    if (j == RPM_Grid_Rows - 1) {
        range.Upper = axis ? (*axis)[std::size_t(j)] : RPM_Grid_Row_Max;
    } else {
        const int next = Row_Times[std::size_t(j + 1)];
        range.Upper = next - 1 <= 0 ? next : next - 1;
    }
    return range;
}

// In a range of 458 .. 900, "780" becomes 700, while "470" stays 470 because 400 would be below
// the bound. Text that is no number counts as 0 and is raised to 458.
int RPM_Grid_Class::Apply_Column_Edit(int index, const QString& text)
{
    const RPM_Grid_Range range = Column_Edit_Range(index);
    int value = Clamp_Into(RPM_Grid_Parse_Edit(text, 0).value_or(0), range.Lower, range.Upper);
    // Whole hundreds, unless that falls below the lower bound (458 rpm has none).
    if (value / 100 * 100 >= range.Lower)
        value = value / 100 * 100;
    Set_Column(std::clamp(index, 1, RPM_Grid_Cols) - 1, value);
    return value;
}

int RPM_Grid_Class::Apply_Row_Edit(int index, const QString& text)
{
    const RPM_Grid_Range range = Row_Edit_Range(index);
    const int value = Clamp_Into(RPM_Grid_Parse_Edit(text, 1).value_or(0), range.Lower, range.Upper);
    Set_Row(std::clamp(index, 1, RPM_Grid_Rows) - 1, value);
    return value;
}

int RPM_Grid_Class::Apply_Cell_Edit(const RPM_Grid_Rect& rect, const QString& text)
{
    const RPM_Grid_Range range = Cell_Edit_Range();
    const int value = Clamp_Into(RPM_Grid_Parse_Edit(text, 2).value_or(0), range.Lower, range.Upper);
    // The rectangle may have been drawn in either direction, so its corners are sorted and then
    // cut to the grid. One lying wholly outside gives an empty loop, and the value is still
    // returned.
    const int left = std::max(0, std::min(rect.Left, rect.Right));
    const int right = std::min(RPM_Grid_Cols - 1, std::max(rect.Left, rect.Right));
    const int top = std::max(0, std::min(rect.Top, rect.Bottom));
    const int bottom = std::min(RPM_Grid_Rows - 1, std::max(rect.Top, rect.Bottom));
    for (int i = left; i <= right; ++i)
        for (int j = top; j <= bottom; ++j)
            Set_Cell(i, j, value);
    return value;
}

// ---------------------------------------------------------------- operating point

RPM_Grid_Point RPM_Grid_Class::Operating_Point(int rpm, int petrol_us) const
{
    RPM_Grid_Point point;
    for (int i = RPM_Grid_Cols; i >= 1; --i)
        if (Columns[std::size_t(i - 1)] < rpm) {
            point.Col = i;
            break;
        }
    // Row times are tenths of a millisecond; times 100 makes them microseconds.
    for (int j = RPM_Grid_Rows; j >= 1; --j)
        if (Row_Times[std::size_t(j - 1)] * 100 < petrol_us) {
            point.Row = j;
            break;
        }
    return point;
}

void RPM_Grid_Class::RPM_Grid_Mark(const RPM_Grid_Point& point)
{
    Mark_Point = point;
    RPM_Grid_Trail_Add(point);
}

// The count starts at 1 with an empty entry, so the first real point lands in entry 2, and a point
// of none is not added to a fresh trail. When full, everything moves down one place and the oldest
// entry drops out.
void RPM_Grid_Class::RPM_Grid_Trail_Add(const RPM_Grid_Point& point)
{
    if (Trail_Count_ >= 1 && Trail_Points[std::size_t(Trail_Count_ - 1)] == point)
        return;
    if (Trail_Count_ < RPM_Grid_Trail_Max)
        ++Trail_Count_;
    else
        std::move(Trail_Points.begin() + 1, Trail_Points.end(), Trail_Points.begin());
    Trail_Points[std::size_t(Trail_Count_ - 1)] = point;
}

// Clears one entry per call, the oldest still set, and returns it so that the caller knows which
// cell faded. The count does not shrink: cleared entries remain as empty points. Points lacking a
// column or row are passed over, and the last slot is never faded here.
std::optional<RPM_Grid_Point> RPM_Grid_Class::RPM_Grid_Trail_Fade()
{
    for (int k = 0; k < RPM_Grid_Trail_Max - 1; ++k) {
        RPM_Grid_Point& entry = Trail_Points[std::size_t(k)];
        if (entry.Col != 0 && entry.Row != 0) {
            const RPM_Grid_Point faded = entry;
            entry = {};
            return faded;
        }
    }
    return std::nullopt;
}

void RPM_Grid_Class::RPM_Grid_Trail_Clear()
{
    Trail_Points.fill({});
    // One empty entry, not zero, matching the initial state.
    Trail_Count_ = 1;
}

// Entries within the count can be empty too, so a returned 0, 0 does not mean that the end was
// reached.
RPM_Grid_Point RPM_Grid_Class::Trail(int index) const
{
    if (index < 1 || index > Trail_Count_)
        return {};
    return Trail_Points[std::size_t(index - 1)];
}
