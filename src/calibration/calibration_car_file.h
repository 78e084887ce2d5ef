#pragma once
#include "calibration/calibration_map.h"
#include "calibration/injector_factors.h"
#include "calibration/lambda_corrector.h"
#include "calibration/rpm_grid.h"
#include "calibration/rpm_grid_3d.h"
#include "config/car_file.h"
#include "config/program_variant.h"
#include "link/link_controls.h"

#include <array>
#include <functional>
#include <optional>
#include <utility>
#include <vector>

class Settings_Class;
class Settings_Language_Seam;
class ViretoMSG_Class;
struct Link_State;
struct Live_State;

// The calibration data a car file carries besides the configuration: the map
// with its MAP points, the injector factors and the lambda-corrector dialog.
// One per running program, owned with the other module state.
struct Calibration_Data {
    Calibration_Map_Class Map;
    Injector_Factors_Class Factors;
    Lambda_Corrector_Class Lambda;
    RPM_Grid_Class Grid;
    // Sorvik's map, held for the whole run.
    RPM_Grid_3D_Class Grid_3D;
};

// The default map's conditions of a configuration (Zendar's default map has no Inject_PMC correction).
Default_Map_Conditions Default_Map_Conditions_Of(const Configuration_Class& config, Program_Variant variant);

// What the windows do when a car file was read (the main window implements it; tests fake it).
class Car_File_View
{
public:
    virtual ~Car_File_View() = default;
    virtual Car_File_Page Active_Page() const { return Car_File_Page::Other; }
    // The firmware of a file's version text: enable the controls by its capabilities.
    virtual void Firmware_Applied(int /*version*/) { }
    virtual void Work_Hours_Visible(bool) { }
    virtual void Cylinders_Changed(int) { }
    // The configuration part was read: show it.
    virtual void Configuration_Shown() { }
    // The calibration part was read: draw the map.
    virtual void Map_Drawn() { }
    // The file's map did not fit (other layout, values out of range): the default map took its place.
    virtual void Default_Map_Used() { }
    virtual void Client_Data_Shown() { }
};

// The car file's hooks as the running program fills them: firmware facts from
// the link state, the calibration data, the language layer's comment texts and
// the status ring.
class Calibration_Car_File_Hooks : public Car_File_Hooks
{
public:
    Calibration_Car_File_Hooks(Calibration_Data& data, Configuration_Class& config, Settings_Class& settings,
        Link_State& link, Program_Variant variant);

    // The live state's stored error bytes go into the file; without it none are written.
    const Live_State* Live = nullptr;
    Settings_Language_Seam* Language = nullptr;
    ViretoMSG_Class* Ring = nullptr;
    Car_File_View* View = nullptr;
    std::function<QDateTime()> Clock;
    // Set by the windows while an adjustment runs: the values the file keeps instead of the trial ones.
    std::function<void(Configuration_Class&)> Kept_Values;
    // Sorvik: a car file's map was read (an open map window shows and sends it).
    std::function<void()> Grid_3D_Read;

    bool Controller_Connected() const override;
    bool Power_Input() const override;
    bool Lambda_Corrector_Available() const override;
    bool Keeps_Car_ID() const override;
    int Max_Cylinders() const override;
    Car_File_Page Active_Page() const override;
    QDateTime Now() const override;
    void Identity_Read(const Configuration_Class& config) override;
    void Cylinders_Read(int cylinders) override;
    void Read_Injector_Factors(Key_File& file) override;
    void Write_Injector_Factors(Key_File& file, const Language_Text& text) override;
    void Read_Grid(Key_File& file) override;
    void Write_Grid(Key_File& file) override;
    void Keep_Grid() override;
    void Restore_Grid() override;
    void Lambda_Corrector_To_Config() override;
    void Values_For_File(Configuration_Class& config) const override;
    void Write_Error_Keys(Key_File& file, const Language_Text& text) override;
    void Read_Calibration_Part(Key_File& file) override;
    void Write_Calibration_Part(Key_File& file, const Language_Text& text) override;
    void Configuration_Read() override;
    void Calibration_Read() override;
    void Show_Client_Data() override;
    void Load_Comment_Texts(bool english) override;
    QString Comment_Text(const QString& key) override;
    void Release_Comment_Texts() override;
    void Report_Status(const QString& text) override;
    QString Map_Notice() const override;

    // Offline: the last car file's map did not fit (another point count or out of the axes), the default map is
    // shown unchanged, and a save writes the file's own points back as they were read.
    bool File_Map_Kept() const;

    // Start-up of the calibration data without a current car file: factors 128, the nine-point layout and the
    // default map. A file read at start-up (Car_File_Class::CFG_Load_Current_File) set them as a Load does.
    void CLB_Start_Up(bool file_read);

private:
    // While no firmware is known the map's layout follows the file's own point count (6 or 9).
    void Map_Layout_Of_File(Key_File& file);

    Calibration_Data& Data;
    Configuration_Class& Config;
    Settings_Class& Settings;
    Link_State& Link;
    Program_Variant Variant;
    QByteArray Kept_Language;
    std::vector<std::pair<QByteArray, QByteArray>> File_Map;
    std::pair<std::array<int, CLB_Points_Max>, std::array<int, CLB_Points_Max>> File_Map_Shown;
    bool Texts_Loaded = false;
    std::optional<RPM_Grid_Class> Kept_Grid;
};

// The map and factors as the request builders and decoders of the link see them.
class Calibration_Data_Link : public Calibration_Link
{
public:
    explicit Calibration_Data_Link(Calibration_Data& data)
        : Data(data)
    {
    }
    int CLB_Last_Point_Index() const override { return Data.Map.CLB_Last_Point; }
    double CLB_Slope(int point) const override;
    int CLB_Gas(int point) const override { return Data.Map.Gas_Word(point); }
    int CLB_Petrol(int point) const override;
    int CLB_Idle_Point() const override { return Data.Map.CLB_Idle_Point > 0 ? Data.Map.CLB_Idle_Point : -1; }
    void Calc_CLB_Slopes() override { Data.Map.Calc_CLB_Slopes(); }
    int Injector_Factor(int cylinder) const override { return Data.Factors.Factor(cylinder); }
    int CLB_Trace_Length() const override { return int(Data.Map.CLB_Trace.size()); }
    void CLB_Trace_Store(int index, int gas_time) override;

private:
    Calibration_Data& Data;
};
