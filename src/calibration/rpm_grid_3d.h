#pragma once
#include "calibration/rpm_grid.h"
#include "config/key_file.h"

#include <QByteArray>
#include <QChar>
#include <QString>
#include <array>
#include <cstdint>

// Sorvik's correction map: the same grid as the 2D program's (sizes, default axes, period words, image layout,
// car-file keys), held as one table with the axes in its first row and column, and with Sorvik's own rules: the
// factor byte that reads back as the factor, stepping by keys, the selection and change marks, and a longer trail
// of the working point. Cell [i][0] is the speed of column i (0: an empty column), [0][j] the petrol time of row j
// in tenths of a millisecond, [i][j] the factor in hundredths; [0][0] holds nothing.

inline constexpr int RPM_Grid_3D_Row_Max = 230; // 23.0 ms
inline constexpr int RPM_Grid_3D_Trail_Max = 50;
// Below this speed a column may only be empty (0).
inline constexpr int RPM_Grid_3D_Column_Min = 500;

// The smallest byte whose factor (byte / 1.28, truncated) reaches the factor: every factor 0.01 .. 1.99 reads
// back as itself; 255 and above stays 255.
int RPM_Grid_3D_Cell_Byte(int hundredths);
// A received byte / 1.28, truncated, in hundredths.
int RPM_Grid_3D_Cell_From_Byte(int byte);

// Texts with the given decimal separator: "3,5" and "1,15".
QString RPM_Grid_3D_Row_Text(int tenths, QChar separator);
QString RPM_Grid_3D_Cell_Text(int hundredths, QChar separator);

// Cell marks.
inline constexpr uint8_t Cell_Plain = 0;
inline constexpr uint8_t Cell_Selected = 1;
inline constexpr uint8_t Cell_Changed = 2;

struct RPM_Grid_3D_Point {
    int Col = 0;
    int Row = 0;
    bool operator==(const RPM_Grid_3D_Point&) const = default;
};

class RPM_Grid_3D_Class
{
public:
    static constexpr int Table_Cols = RPM_Grid_Cols_Max + 1;
    static constexpr int Table_Rows = RPM_Grid_Rows_Max + 1;

    // ---- the map held (0 x 0: none, before the controller or a file gave one)
    int Cols() const { return Cols_; }
    int Rows() const { return Rows_; }
    bool Held() const { return Cols_ > 0 && Rows_ > 0; }
    // 8 x 12 on fixed-size firmware, else 13 x 24.
    static RPM_Grid_3D_Point Default_Size(bool small_grid);
    // 0 outside the table.
    int Value(int i, int j) const;
    // Clamped to the kind of cell: speeds 0..8000, times 0..23.0 ms, factors 0.01..1.99.
    void Set_Value(int i, int j, int value);
    // A map of the size with the default axes (an odd row count keeps its times) and every factor 1.00; marks
    // cleared.
    void Set_Default_Map(int cols, int rows);
    void Clear_Map();

    // ---- marks of the shown cells
    uint8_t Mark(int i, int j) const;
    void Set_Mark(int i, int j, uint8_t mark);
    void Clear_Marks();
    // Every mark recomputed from the defaults (selections dropped): a header that is not its default axis entry
    // and a factor that is not 1.00 are marked changed. Row headers of an odd row count have no default.
    void Mark_Changed();
    bool Any_Selected() const;
    // Every cell between the two corners (inclusive, either order) marked selected.
    void Select_Rectangle(RPM_Grid_3D_Point a, RPM_Grid_3D_Point b);

    // ---- editing
    // Steps every selected cell by one unit (factors 0.01, speeds 100 rpm, times 0.1 ms), column by column, each
    // against its neighbours as they are by then: the axes stay increasing, a speed below 500 empties its column.
    // True when a value was stepped.
    bool Step_Selection(int delta);
    // With a selection the selected factors, else every factor, become 1.00; their marks are cleared.
    void Clear_Cells();
    // The range an edit of the cell may take (the cell's own unit); the corner has none.
    RPM_Grid_Range Cell_Range(int i, int j) const;

    // ---- controller image
    // Counts, then periods (FF FF for an empty column, high byte first below firmware 400), times and factors
    // column by column. Nothing without a map.
    QByteArray Send_Image(int firmware_version) const;
    // The data after the counts; refused (the map as it was) for a size outside the limits or short data.
    bool From_Image(int cols, int rows, const QByteArray& data, int firmware_version);

    // ---- car file
    // Nothing without a map.
    void Write_Keys(Key_File& file, QChar separator) const;
    // The file's size (only 2..13 x 2..24, and never on fixed-size firmware) or the default one, then every
    // readable key clamped into its range; a size other than the one held starts from the default map. A file
    // without any map key leaves the map as it is; false then.
    bool Read_Keys(Key_File& file, bool small_grid);

    // ---- working point
    // The last column slower than the engine (column 1 when none is) and the last row shorter than the petrol
    // time in microseconds (0 when none is).
    RPM_Grid_3D_Point Working_Cell(int rpm, int petrol_us) const;
    // Appends a cell that differs from the newest entry, the oldest going when the trail is full; true when added.
    bool Trail_Add(RPM_Grid_3D_Point point);
    // The fade step: drops the oldest entry while two or more are held; false (the fading stops) otherwise.
    bool Trail_Fade();
    void Trail_Clear() { Trail_Count_ = 0; }
    int Trail_Count() const { return Trail_Count_; }
    RPM_Grid_3D_Point Trail(int index) const; // 0 = oldest

private:
    static bool Inside(int i, int j) { return i >= 0 && i < Table_Cols && j >= 0 && j < Table_Rows; }
    void Step_Cell(int i, int j, int delta);

    int Cols_ = 0;
    int Rows_ = 0;
    std::array<std::array<uint16_t, Table_Rows>, Table_Cols> Table {};
    std::array<std::array<uint8_t, Table_Rows>, Table_Cols> Marks {};
    RPM_Grid_As_Read As_Read; // 0-based

    std::array<RPM_Grid_3D_Point, RPM_Grid_3D_Trail_Max> Trail_Points {};
    int Trail_Count_ = 0;
};
