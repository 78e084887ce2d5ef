#include "config/car_file.h"
#include "calibration/calibration_car_file.h"
#include "config/settings.h"
#include "platform/random_source.h"

#include <cstdint>
#include <cstdlib>

namespace
{

// A car file from another workshop, read with every part it can carry: the
// reader must not crash, and every value it takes stays inside its range.
class Fuzz_Hooks : public Car_File_Hooks
{
public:
    explicit Fuzz_Hooks(Calibration_Data& data)
        : Data(data)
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
    void Read_Grid(Key_File&) override { }
    void Write_Grid(Key_File&) override { }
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
    Fuzz_Hooks hooks(calibration);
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
    if (!Inside(config.PG_RPM, 600, 8000) || !Inside(config.Level1, 0, 1023) || !Inside(config.Car_ID, 0, 0xFFFF))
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
    (void)out.Key_File_Text();
    return 0;
}
