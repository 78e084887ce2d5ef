/*
 * Keeps the grid as one table with the axes in row 0 and column 0, and moves it between the
 * controller image, the key file and the editing calls. Cols_ and Rows_ say how much of the
 * fixed-size table is in use, and both are 0 while no map is held. Edits and file values go
 * through Set_Value, which clamps them, while images and defaults are written to the table
 * directly. From_Image also leaves the raw words and bytes in As_Read for Send_Image to consult,
 * and replacing or dropping the map clears them. Marks and the trail of working points are
 * separate state beside the values.
 */
#include "calibration/rpm_grid_3d.h"
#include "link/firmware_version.h"
#include "link/wire_conversions.h"

#include <algorithm>
#include <optional>

namespace
{

QByteArray Number_Bytes(int value)
{
    return QByteArray::number(value);
}

QByteArray Column_Key(int i)
{
    return "Cols_" + Number_Bytes(i);
}

QByteArray Row_Key(int j)
{
    return "Rows_" + Number_Bytes(j);
}

QByteArray Cell_Key(int i, int j)
{
    // Factor keys count from 0 although the table counts from 1: the factor at [1][1] is
    // "Cell_0_0", while its headers are "Cols_1" and "Rows_1".
    return "Cell_" + Number_Bytes(i - 1) + "_" + Number_Bytes(j - 1);
}

} // namespace

int RPM_Grid_3D_Cell_Byte(int hundredths)
{
    const int f = std::max(0, hundredths);
    // The division truncates, so b can be one too small. For 115 it gives 147, which reads back as
    // 114, and the loop moves on to 148, which reads back as 115.
    int b = f * 128 / 100;
    // Leaving here keeps b at 254 or less before the loop. The reverse conversion masks to 8 bits,
    // so a b of 256 would read back as 0.
    if (b >= 255)
        return 255;
    while (RPM_Grid_3D_Cell_From_Byte(b) < f)
        ++b;
    return std::min(b, 255);
}

int RPM_Grid_3D_Cell_From_Byte(int byte)
{
    // The mask turns a byte that arrived as a negative char into 0..255. The highest result is
    // 199, from byte 255.
    return (byte & 0xFF) * 100 / 128;
}

QString RPM_Grid_3D_Row_Text(int tenths, QChar separator)
{
    // Needs a value of 0 or more, since the remainder of a negative one would bring its own minus
    // sign.
    return QString::number(tenths / 10) + separator + QString::number(tenths % 10);
}

QString RPM_Grid_3D_Cell_Text(int hundredths, QChar separator)
{
    // The fraction is padded to two digits: 105 becomes "1,05", where an unpadded "1,5" would read
    // as 150.
    return QString::number(hundredths / 100) + separator
        + QStringLiteral("%1").arg(hundredths % 100, 2, 10, QChar('0'));
}

// ---------------------------------------------------------------- the map

RPM_Grid_3D_Point RPM_Grid_3D_Class::Default_Size(bool small_grid)
{
    return small_grid ? RPM_Grid_3D_Point { RPM_Grid_Small_Cols, RPM_Grid_Small_Rows }
                      : RPM_Grid_3D_Point { RPM_Grid_Cols_Max, RPM_Grid_Rows_Max };
}

int RPM_Grid_3D_Class::Value(int i, int j) const
{
    // Checked against the whole table, not against the held size, so a cell beyond Cols_ or Rows_
    // returns whatever was last stored there.
    return Inside(i, j) ? Table[size_t(i)][size_t(j)] : 0;
}

void RPM_Grid_3D_Class::Set_Value(int i, int j, int value)
{
    // The corner belongs to neither axis and is never written.
    if (!Inside(i, j) || (i == 0 && j == 0))
        return;
    if (j == 0)
        value = std::clamp(value, 0, RPM_Grid_Column_Max_RPM);
    else if (i == 0)
        value = std::clamp(value, 0, RPM_Grid_3D_Row_Max);
    else
        value = std::clamp(value, RPM_Grid_Cell_Min, RPM_Grid_Cell_Max);
    // The clamp above has removed negative values before this unsigned cast. Neighbouring axis
    // entries are not compared here; Step_Cell and Cell_Range do that.
    Table[size_t(i)][size_t(j)] = uint16_t(value);
}

void RPM_Grid_3D_Class::Set_Default_Map(int cols, int rows)
{
    if (!RPM_Grid_Size_Valid(cols, rows))
        return;
    Cols_ = cols;
    Rows_ = rows;
    // Used without a test, so a size that passes the check above must have a default column axis.
    // The row axis below is tested, because a valid row count may have none.
    const auto columns = RPM_Grid_Default_Columns(cols);
    for (int i = 1; i <= cols; ++i)
        Table[size_t(i)][0] = uint16_t((*columns)[size_t(i - 1)]);
    if (const auto times = RPM_Grid_Default_Rows(rows))
        for (int j = 1; j <= rows; ++j)
            Table[0][size_t(j)] = uint16_t((*times)[size_t(j - 1)]);
    for (int i = 1; i <= cols; ++i)
        for (int j = 1; j <= rows; ++j)
            Table[size_t(i)][size_t(j)] = RPM_Grid_Cell_Default;
    Clear_Marks();
    // The raw values kept from an earlier image belong to the map just replaced and must not reach
    // a later Send_Image.
    As_Read.Clear();
}

void RPM_Grid_3D_Class::Clear_Map()
{
    // Only the size goes to 0. The table keeps its numbers, but Held is false from here on, so
    // neither an image nor keys are produced.
    Cols_ = 0;
    Rows_ = 0;
    Clear_Marks();
    As_Read.Clear();
}

// ---------------------------------------------------------------- marks

uint8_t RPM_Grid_3D_Class::Mark(int i, int j) const
{
    return Inside(i, j) ? Marks[size_t(i)][size_t(j)] : Cell_Plain;
}

void RPM_Grid_3D_Class::Set_Mark(int i, int j, uint8_t mark)
{
    if (Inside(i, j))
        Marks[size_t(i)][size_t(j)] = mark;
}

void RPM_Grid_3D_Class::Clear_Marks()
{
    // Covers the whole array, so a later, larger map does not bring up marks from an earlier one.
    for (auto& column : Marks)
        column.fill(Cell_Plain);
}

void RPM_Grid_3D_Class::Mark_Changed()
{
    // Starting from no marks lets a cell that was edited back to its default lose its change mark.
    Clear_Marks();
    const auto columns = RPM_Grid_Default_Columns(Cols_);
    const auto times = RPM_Grid_Default_Rows(Rows_);
    for (int i = 1; i <= Cols_; ++i)
        if (columns && Value(i, 0) != (*columns)[size_t(i - 1)])
            Marks[size_t(i)][0] = Cell_Changed;
    for (int j = 1; j <= Rows_; ++j)
        if (times && Value(0, j) != (*times)[size_t(j - 1)])
            Marks[0][size_t(j)] = Cell_Changed;
    for (int i = 1; i <= Cols_; ++i)
        for (int j = 1; j <= Rows_; ++j)
            if (Value(i, j) != RPM_Grid_Cell_Default)
                Marks[size_t(i)][size_t(j)] = Cell_Changed;
}

bool RPM_Grid_3D_Class::Any_Selected() const
{
    for (int i = 0; i <= Cols_; ++i)
        for (int j = 0; j <= Rows_; ++j)
            if (Mark(i, j) == Cell_Selected)
                return true;
    return false;
}

void RPM_Grid_3D_Class::Select_Rectangle(RPM_Grid_3D_Point a, RPM_Grid_3D_Point b)
{
    // Both corners are clamped, so a rectangle lying wholly outside still selects the border:
    // columns 20 to 25 on a 13-column map select column 13. Cells selected before stay selected.
    const int left = std::clamp(std::min(a.Col, b.Col), 0, Cols_);
    const int right = std::clamp(std::max(a.Col, b.Col), 0, Cols_);
    const int top = std::clamp(std::min(a.Row, b.Row), 0, Rows_);
    const int bottom = std::clamp(std::max(a.Row, b.Row), 0, Rows_);
    for (int i = left; i <= right; ++i)
        for (int j = top; j <= bottom; ++j)
            Marks[size_t(i)][size_t(j)] = Cell_Selected;
}

// ---------------------------------------------------------------- editing

bool RPM_Grid_3D_Class::Step_Selection(int delta)
{
    bool stepped = false;
    // The ascending order matters for neighbours stepped together. With speeds 1000 and 1100 and a
    // step up, the first is held at 1000 by the second, which then moves to 1200.
    for (int i = 0; i <= Cols_; ++i)
        for (int j = 0; j <= Rows_; ++j)
            if (Mark(i, j) == Cell_Selected && !(i == 0 && j == 0)) {
                Step_Cell(i, j, delta);
                // Set for a cell that was tried, even when its neighbours left the value as it
                // was.
                stepped = true;
            }
    return stepped;
}

void RPM_Grid_3D_Class::Step_Cell(int i, int j, int delta)
{
    if (i > 0 && j > 0) {
        Set_Value(i, j, Value(i, j) + delta);
        return;
    }
    if (j == 0) {
        int v = Value(i, 0) + 100 * delta;
        // 0 stands both for no left neighbour and for an empty one; the two are treated alike.
        const int left = i > 1 ? Value(i - 1, 0) : 0;
        if (left != 0 && left >= v)
            v = left + 100;
        else if (left == 0 && v < RPM_Grid_3D_Column_Min)
            // After an empty column (or as the first) a step up fills the column at 500, a step down empties it.
            v = delta > 0 ? RPM_Grid_3D_Column_Min : 0;
        if (i < Cols_) {
            // The right neighbour is applied last and so wins over the left one. If it is 500, a
            // step up from empty gives 500, then 400, then 0. An empty right neighbour gives -100
            // and also ends at 0, so a column can be filled only after the one to its right.
            const int right = Value(i + 1, 0);
            if (right <= v)
                v = right - 100;
            if (v < RPM_Grid_3D_Column_Min)
                v = 0;
        } else if (v > RPM_Grid_Column_Max_RPM) {
            v = RPM_Grid_Column_Max_RPM;
        }
        Set_Value(i, 0, v);
        return;
    }
    // Times need a gap of only one tenth. With 35 above and 37 below, a value of 36 stays at 36
    // for a step either way.
    int v = Value(0, j) + delta;
    if (j > 1) {
        const int above = Value(0, j - 1);
        if (above >= v)
            v = above + 1;
    } else if (v < 0) {
        v = 0;
    }
    if (j < Rows_) {
        const int below = Value(0, j + 1);
        if (below <= v)
            v = below - 1;
    } else if (v > RPM_Grid_3D_Row_Max) {
        v = RPM_Grid_3D_Row_Max;
    }
    // A crowded axis from outside can push the value past the ends; it stays inside 0..23.0 ms.
    Set_Value(0, j, v);
}

void RPM_Grid_3D_Class::Clear_Cells()
{
    // Selected headers count too: with only headers selected no factor is reset, and the selection
    // is merely dropped.
    const bool selected = Any_Selected();
    for (int i = 1; i <= Cols_; ++i)
        for (int j = 1; j <= Rows_; ++j)
            if (!selected || Mark(i, j) == Cell_Selected) {
                Table[size_t(i)][size_t(j)] = RPM_Grid_Cell_Default;
                Marks[size_t(i)][size_t(j)] = Cell_Plain;
            }
    // The loop above reaches factors only, so selected headers lose their mark here. Replacing
    // just that mark leaves the change marks of other cells in place.
    if (selected)
        for (auto& column : Marks)
            std::replace(column.begin(), column.end(), uint8_t(Cell_Selected), uint8_t(Cell_Plain));
}

RPM_Grid_Range RPM_Grid_3D_Class::Cell_Range(int i, int j) const
{
    if (i > 0 && j > 0)
        return { RPM_Grid_Cell_Min, RPM_Grid_Cell_Max };
    if (j == 0 && i > 0) {
        RPM_Grid_Range range;
        // A left neighbour of 1000 gives 1100. An empty one would give 100, which is raised to
        // 500.
        range.Lower = i == 1 ? 0 : std::max(Value(i - 1, 0) + 100, RPM_Grid_3D_Column_Min);
        if (i == Cols_)
            range.Upper = RPM_Grid_Column_Max_RPM;
        else if (i == 1)
            range.Upper = Value(2, 0) == RPM_Grid_3D_Column_Min ? 0 : Value(2, 0) - 100;
        else
            range.Upper = Value(i + 1, 0) - 100;
        return range;
    }
    if (i == 0 && j > 0)
        return { j == 1 ? 0 : Value(0, j - 1) + 1, j == Rows_ ? RPM_Grid_3D_Row_Max : Value(0, j + 1) - 1 };
    return {};
}

// ---------------------------------------------------------------- image

QByteArray RPM_Grid_3D_Class::Send_Image(int firmware_version) const
{
    if (!Held())
        return {};
    QByteArray image;
    // For 13 x 24 this is 2 + 26 + 24 + 312 = 364 bytes.
    image.reserve(2 + 2 * Cols_ + Rows_ + Cols_ * Rows_);
    image.append(char(Cols_));
    image.append(char(Rows_));
    // As_Read counts from 0, hence the i - 1 here and in the factor loop.
    for (int i = 1; i <= Cols_; ++i)
        RPM_Grid_Append_Word(image, As_Read.Column_Word(i - 1, Value(i, 0)), firmware_version);
    for (int j = 1; j <= Rows_; ++j)
        image.append(char(Value(0, j)));
    for (int i = 1; i <= Cols_; ++i)
        for (int j = 1; j <= Rows_; ++j)
            image.append(
                char(As_Read.Cell_Byte(i - 1, j - 1, Value(i, j), RPM_Grid_3D_Cell_From_Byte, RPM_Grid_3D_Cell_Byte)));
    return image;
}

bool RPM_Grid_3D_Class::From_Image(int cols, int rows, const QByteArray& data, int firmware_version)
{
    // Tested before the first write, so a refused image changes nothing. 13 x 24 needs 362 bytes;
    // further bytes are ignored.
    if (!RPM_Grid_Size_Valid(cols, rows) || data.size() < 2 * cols + rows + cols * rows)
        return false;
    Cols_ = cols;
    Rows_ = rows;
    // Read as unsigned, otherwise bytes from 0x80 up would turn negative where char is signed.
    const auto* bytes = reinterpret_cast<const uint8_t*>(data.constData());
    As_Read.Clear();
    for (int i = 1; i <= cols; ++i) {
        const int word = Reply_Word(bytes + 2 * (i - 1), firmware_version);
        Table[size_t(i)][0] = uint16_t(Unpack_RPM(word));
        As_Read.Keep_Column(i - 1, word);
    }
    // Stored without the clamps of Set_Value, so a time above 230 stays as the controller sent it;
    // likewise a factor byte of 0 is held as 0.
    for (int j = 1; j <= rows; ++j)
        Table[0][size_t(j)] = bytes[2 * cols + j - 1];
    const int cells = 2 * cols + rows;
    for (int i = 1; i <= cols; ++i)
        for (int j = 1; j <= rows; ++j) {
            // Factors lie column by column after both axes. In a 13 x 24 image cell [2][3] is at
            // 50 + 1 * 24 + 2 = 76.
            const int byte = bytes[cells + (i - 1) * rows + (j - 1)];
            Table[size_t(i)][size_t(j)] = uint16_t(RPM_Grid_3D_Cell_From_Byte(byte));
            As_Read.Keep_Cell(i - 1, j - 1, byte);
        }
    Clear_Marks();
    return true;
}

// ---------------------------------------------------------------- car file

void RPM_Grid_3D_Class::Write_Keys(Key_File& file, QChar separator) const
{
    if (!Held())
        return;
    file.Key_File_Write("Cols_Number", Number_Bytes(Cols_), {});
    file.Key_File_Write("Rows_Number", Number_Bytes(Rows_), {});
    // Column 0 comes first and writes the row times, then each column writes its speed followed by
    // its factors. The corner matches no branch.
    for (int i = 0; i <= Cols_; ++i)
        for (int j = 0; j <= Rows_; ++j) {
            if (i == 0 && j > 0)
                file.Key_File_Write(Row_Key(j), RPM_Grid_3D_Row_Text(Value(0, j), separator).toLatin1(), {});
            else if (i > 0 && j == 0)
                file.Key_File_Write(Column_Key(i), Number_Bytes(Value(i, 0)), {});
            else if (i > 0)
                file.Key_File_Write(Cell_Key(i, j), RPM_Grid_3D_Cell_Text(Value(i, j), separator).toLatin1(), {});
        }
}

bool RPM_Grid_3D_Class::Read_Keys(Key_File& file, bool small_grid)
{
    // Only the counts and the first key of each kind are probed, so a file that holds nothing but
    // later cells counts as having no map.
    const bool any = file.Key_File_Find("Cols_Number") || file.Key_File_Find("Rows_Number")
        || file.Key_File_Find(Column_Key(1)) || file.Key_File_Find(Row_Key(1)) || file.Key_File_Find(Cell_Key(1, 1));
    if (!any)
        return false;
    RPM_Grid_3D_Point size = Default_Size(small_grid);
    if (!small_grid) {
        // Outside input: a count the map cannot hold counts as absent.
        const auto cols = RPM_Grid_File_Number(file, "Cols_Number", 0);
        const auto rows = RPM_Grid_File_Number(file, "Rows_Number", 0);
        // Each count is judged alone: a bad column count falls back to the default while a good
        // row count is still used.
        if (cols && *cols >= RPM_Grid_Cols_Min && *cols <= RPM_Grid_Cols_Max)
            size.Col = *cols;
        if (rows && *rows >= RPM_Grid_Rows_Min && *rows <= RPM_Grid_Rows_Max)
            size.Row = *rows;
    }
    // When the size already matches, the present map stays as the base, and a key absent from the
    // file leaves its current value.
    if (size.Col != Cols_ || size.Row != Rows_)
        Set_Default_Map(size.Col, size.Row);
    // The last argument follows the table's unit: 0 for whole speeds, 1 for tenths, 2 for
    // hundredths.
    for (int i = 1; i <= Cols_; ++i)
        if (const auto rpm = RPM_Grid_File_Number(file, Column_Key(i), 0))
            Set_Value(i, 0, *rpm);
    for (int j = 1; j <= Rows_; ++j)
        if (const auto tenths = RPM_Grid_File_Number(file, Row_Key(j), 1))
            Set_Value(0, j, *tenths);
    for (int i = 1; i <= Cols_; ++i)
        for (int j = 1; j <= Rows_; ++j)
            if (const auto factor = RPM_Grid_File_Number(file, Cell_Key(i, j), 2))
                Set_Value(i, j, *factor);
    Clear_Marks();
    return true;
}

// ---------------------------------------------------------------- working point

RPM_Grid_3D_Point RPM_Grid_3D_Class::Working_Cell(int rpm, int petrol_us) const
{
    RPM_Grid_3D_Point point { 1, 0 };
    // Searched from the right, so the first hit is the highest match. A speed equal to the header
    // belongs to the column before, and an empty column, being 0, matches a running engine.
    for (int i = Cols_; i >= 1; --i)
        if (Value(i, 0) < rpm) {
            point.Col = i;
            break;
        }
    // Tenths of a millisecond times 100 are microseconds: a header of 35 is passed at 3501, not at
    // 3500.
    for (int j = Rows_; j >= 1; --j)
        if (Value(0, j) * 100 < petrol_us) {
            point.Row = j;
            break;
        }
    return point;
}

bool RPM_Grid_3D_Class::Trail_Add(RPM_Grid_3D_Point point)
{
    if (Trail_Count_ > 0 && Trail_Points[size_t(Trail_Count_ - 1)] == point)
        return false;
    if (Trail_Count_ == RPM_Grid_3D_Trail_Max) {
        // A full trail moves down by one place, which overwrites the oldest entry at index 0 and
        // frees the last place.
        std::move(Trail_Points.begin() + 1, Trail_Points.end(), Trail_Points.begin());
        --Trail_Count_;
    }
    Trail_Points[size_t(Trail_Count_++)] = point;
    return true;
}

bool RPM_Grid_3D_Class::Trail_Fade()
{
    // The newest point always stays, so fading alone never empties the trail.
    if (Trail_Count_ < 2)
        return false;
    std::move(Trail_Points.begin() + 1, Trail_Points.begin() + Trail_Count_, Trail_Points.begin());
    --Trail_Count_;
    return true;
}

RPM_Grid_3D_Point RPM_Grid_3D_Class::Trail(int index) const
{
    // An index outside the trail gives the point 0, 0.
    return index >= 0 && index < Trail_Count_ ? Trail_Points[size_t(index)] : RPM_Grid_3D_Point {};
}
