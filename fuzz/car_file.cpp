#include "config/car_file.h"
#include "calibration/calibration_car_file.h"
#include "config/config_members.h"
#include "config/settings.h"
#include "platform/random_source.h"

#include <cstdint>
#include <cstdlib>

namespace
{

// A car file from another workshop, read with every part it can carry: the
// reader must not crash, every value it takes stays inside its range, and the
// correction grids read back from what is written as they were read.
class Fuzz_Hooks : public Car_File_Hooks
{
public:
    Fuzz_Hooks(Calibration_Data& data, bool small_grid)
        : Data(data)
        , Small_Grid(small_grid)
    {
    }
    bool Controller_Connected() const override { return false; }
    bool Power_Input() const override { return false; }
    bool Lambda_Corrector_Available() const override { return true; }
    bool Keeps_Car_ID() const override { return true; }
    int Max_Cylinders() const override { return 8; }
    Car_File_Page Active_Page() const override { return Car_File_Page::Other; }
    QDateTime Now() const override { return QDateTime(QDate(2024, 3, 7), QTime(14, 5, 30)); }
    void Identity_Read(const Configuration_Class&) override { }
    void Read_Injector_Factors(Key_File& file) override { Data.Factors.ADJ_Load_Inject_Factors(file); }
    void Write_Injector_Factors(Key_File&, const Language_Text&) override { }
    // Both grids take the same keys: the 2D program's grid and Sorvik's map read the one file.
    void Read_Grid(Key_File& file) override
    {
        Data.Grid.RPM_Grid_Read_Keys(file, Small_Grid, false);
        Data.Grid_3D.Read_Keys(file, Small_Grid);
    }
    void Write_Grid(Key_File& file) override { Data.Grid.RPM_Grid_Write_Keys(file); }
    void Keep_Grid() override { }
    void Restore_Grid() override { }
    void Lambda_Corrector_To_Config() override { }
    void Values_For_File(Configuration_Class&) const override { }
    void Write_Error_Keys(Key_File&, const Language_Text&) override { }
    void Read_Calibration_Part(Key_File& file) override { Data.Map.CLB_Load_Map(file, false, {}); }
    void Write_Calibration_Part(Key_File&, const Language_Text&) override { }
    QString Comment_Text(const QString&) override { return {}; }
    void Report_Status(const QString&) override { }
    QString Map_Notice() const override { return {}; }

private:
    Calibration_Data& Data;
    const bool Small_Grid;
};

class Fixed_Random : public Random_Source
{
public:
    int Next(int low, int) override { return low; }
};

bool Inside(int value, int low, int high)
{
    return value >= low && value <= high;
}

bool Size_Inside(int cols, int rows, bool small_grid)
{
    if (small_grid)
        return cols == RPM_Grid_Small_Cols && rows == RPM_Grid_Small_Rows;
    return Inside(cols, RPM_Grid_Cols_Min, RPM_Grid_Cols_Max) && Inside(rows, RPM_Grid_Rows_Min, RPM_Grid_Rows_Max);
}

// A key file as it would be read back from the disk.
Key_File Reread(const Key_File& written)
{
    Key_File file;
    file.Key_File_Parse(written.Key_File_Text());
    return file;
}

void Check_Grid(const RPM_Grid_Class& grid, const QByteArray& written, bool small_grid)
{
    if (!Size_Inside(grid.Cols(), grid.Rows(), small_grid))
        std::abort();
    for (int i = 0; i < grid.Cols(); ++i)
        if (!Inside(grid.Column(i), 0, RPM_Grid_Column_Max_RPM))
            std::abort();
    for (int j = 0; j < grid.Rows(); ++j)
        if (!Inside(grid.Row(j), 0, RPM_Grid_Row_Max))
            std::abort();
    for (int i = 0; i < grid.Cols(); ++i)
        for (int j = 0; j < grid.Rows(); ++j)
            if (!Inside(grid.Cell(i, j), RPM_Grid_Cell_Min, RPM_Grid_Cell_Max))
                std::abort();
    Key_File file;
    file.Key_File_Parse(written);
    RPM_Grid_Class again;
    again.RPM_Grid_Read_Keys(file, small_grid, false);
    if (again.Cols() != grid.Cols() || again.Rows() != grid.Rows())
        std::abort();
    for (int i = 0; i < grid.Cols(); ++i)
        for (int j = 0; j < grid.Rows(); ++j)
            if (again.Column(i) != grid.Column(i) || again.Row(j) != grid.Row(j) || again.Cell(i, j) != grid.Cell(i, j))
                std::abort();
}

void Check_Grid_3D(const RPM_Grid_3D_Class& map, bool small_grid, QChar separator)
{
    if (!map.Held())
        return;
    if (!Size_Inside(map.Cols(), map.Rows(), small_grid))
        std::abort();
    for (int i = 0; i <= map.Cols(); ++i)
        for (int j = 0; j <= map.Rows(); ++j) {
            const int value = map.Value(i, j);
            const bool inside = i == 0 && j == 0 ? value == 0
                : j == 0                         ? Inside(value, 0, RPM_Grid_Column_Max_RPM)
                : i == 0                         ? Inside(value, 0, RPM_Grid_3D_Row_Max)
                                                 : Inside(value, RPM_Grid_Cell_Min, RPM_Grid_Cell_Max);
            if (!inside)
                std::abort();
        }
    Key_File written;
    written.Key_File_Parse(QByteArray());
    map.Write_Keys(written, separator);
    Key_File file = Reread(written);
    RPM_Grid_3D_Class again;
    if (!again.Read_Keys(file, small_grid) || again.Cols() != map.Cols() || again.Rows() != map.Rows())
        std::abort();
    for (int i = 0; i <= map.Cols(); ++i)
        for (int j = 0; j <= map.Rows(); ++j)
            if (again.Value(i, j) != map.Value(i, j))
                std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    Settings_Environment environment;
    Settings_Class settings(environment);
    settings.Code_Page = "1252";
    Configuration_Class config;
    CFG_Set_Sensor_Defaults(config, Program_Variant::ViretoGAS);
    CFG_Set_Defaults(config, Default_Conditions(Program_Variant::ViretoGAS));
    Calibration_Data calibration;
    // The odd inputs are read as on firmware with the fixed small grid.
    const bool small_grid = size % 2 == 1;
    Fuzz_Hooks hooks(calibration, small_grid);
    Fixed_Random random;
    Car_File_Class car_file(config, settings, hooks, random, Program_Variant::ViretoGAS);

    Key_File file;
    file.Key_File_Parse(bytes);
    hooks.Read_Injector_Factors(file);
    car_file.CFG_Read_Keys(file);
    car_file.CFG_Read_Client_Keys(file);
    hooks.Read_Calibration_Part(file);

    if (config.Inject_Num != 4 && config.Inject_Num != 5 && config.Inject_Num != 6 && config.Inject_Num != 8)
        std::abort();
    // A number a controller could hold is kept as the file has it (its editor shows it marked); only what no
    // controller word holds is brought into range.
    for (const Member_Descriptor& d : Member_Table())
        if (d.Kind == Member_Kind::Integer && d.Int_Field && !Inside(config.*d.Int_Field, -0x8000, 0xFFFF))
            std::abort();
    if (!Inside(config.Level1, 0, 1023) || !Inside(config.Car_ID, 0, 0xFFFF))
        std::abort();
    for (int word : { config.Lambda_Corr_U, config.Lambda_Corr_H, config.Lambda_Corr_L, config.Inject_Duty })
        if (!Inside(word, 0, 0xFFFF))
            std::abort();
    if (!calibration.Map.Map_Valid())
        std::abort();
    for (int factor : calibration.Factors.ADJ_Inject_Factors)
        if (!Inside(factor, 0, 255))
            std::abort();
    for (int bin : calibration.Map.CLB_MAP_Gas)
        if (!Inside(bin, 0, 3264))
            std::abort();

    // What was read writes out again.
    Key_File out;
    out.Key_File_Parse(QByteArray());
    car_file.CFG_Write_Keys(out, [](const QString&) { return QByteArray(); });
    calibration.Map.Calc_CLB_Slopes();
    calibration.Map.CLB_Save_Map(out, [](const QString&) { return QByteArray(); });
    // Sorvik's map is held only when the file carries a grid key; without one both grids are the defaults, and
    // reading a whole grid three times more would slow every input down for nothing the input chose.
    if (calibration.Grid_3D.Held()) {
        Check_Grid(calibration.Grid, out.Key_File_Text(), small_grid);
        Check_Grid_3D(calibration.Grid_3D, small_grid, small_grid ? QLatin1Char(',') : QLatin1Char('.'));
    }
    return 0;
}
