#pragma once
#include <QString>
#include <QStringList>
#include <cstdint>
#include <optional>
#include <vector>

class Configuration_Class;
struct Live_State;

// Helpers of the configuration window's values: injector PWM units, influence limits, the MAP and level sensor
// types, the gas level, car-file targets and stored line breaks. No widgets.

// Duty and period in the controller's units: below firmware 400 the duty counts quarter steps and the period
// 1/2000 s, from 400 on the duty counts the period's units and the period 1/16000 s.
int Duty_To_Percent(int duty, int period, int firmware_version);
int Period_To_Frequency(int period, int firmware_version);
// The raw value whose shown percent (frequency) is the one asked for. Where none shows it exactly, the search
// stops once it has passed the wanted value or after a bounded number of steps, never below 1, and gives the raw
// value shown nearest to it.
int Percent_To_Duty(int percent, int period, int firmware_version);
int Frequency_To_Period(int frequency, int firmware_version);

// Position 1 .. count of the first entry equal to the text (exact), 0 when none is.
int Find_Text_In_List(const QStringList& list, const QString& text);

// The influence limits of the pages, kept from one support change to the next (+-95 at start).
struct Influence_Limits_3D {
    int DiffPress_Min = -95;
    int DiffPress_Max = 95;
    int TempGas_Min = -95;
    int TempGas_Max = 95;
    int Lambda_Max = 95;

    // Each returns the influence value (hundredths) moved toward 0 until the controller can hold it with the
    // current support, and sets its limits; a support of 0 gives the limits 0 and leaves the value.
    int Limit_DiffPress_Influence(const Configuration_Class& cfg, int value, int firmware_version);
    int Limit_TempGas_Influence(const Configuration_Class& cfg, int value, int firmware_version);
    int Limit_Lambda_Influence(const Configuration_Class& cfg, int value, int firmware_version);
};

// The MAP type name for a one-bar value: type 1 within 30 of its value, else type 3 (type 2 is never offered).
QString Match_3D_MAP_Sensor_Type(int pressure_1_bar);
// The one-bar value of the MAP type of that name; 0 for any other text.
int Get_MAP_Sensor_1_Bar(const QString& name);
// The names the MAP type box offers: types 1 and 3.
QStringList MAP_Sensor_Choices();

inline const QString Software_Level_Name = QStringLiteral("SOFTWARE");
inline constexpr int Level_Mode_Wait = 1;
inline constexpr int Level_Mode_Pause = 4;
inline constexpr int Level_Mode_Work = 8;
inline constexpr int Full_Cylinder_Default = 1288;
// Applies the level type of that name to the configuration (flags, thresholds, sensitivity 64); "SOFTWARE" also
// clears the full-cylinder value and puts the mode to Wait. A name of no type changes nothing (false).
bool Apply_3D_Level_Type(Configuration_Class& cfg, const QString& name, int& level_mode);

// The level of the last current-data reply. Known only when the reply carried the bytes it comes from.
struct Gas_Level_3D {
    bool Known = false;
    int Level = 0;
    // The software sensor's count (signed), or the 10-bit reading.
    long long Count = 0;
};
Gas_Level_3D Get_Gas_Level(const Live_State& live, int received, int firmware_version, bool software);
// The width of the level bar's filled part, within 0 .. width; 0 for a full value of 0 or below.
int Level_Bar_Width(long long value, long long full, int width);
// The language keys of the level-sensor mode's caption and hint; nullopt for a mode that changes nothing.
struct Level_Mode_Keys {
    QString Caption, Hint;
};
std::optional<Level_Mode_Keys> Level_Mode_Texts(int level_mode);
// The scale beside the thresholds: volts, litres at half and full, or empty.
QString Level_Scale_Text(bool software, int level_mode, int full_cylinder);

// A car number that can name a file of the car folder: a plain name, no leading dot, no control character.
bool Car_Number_Is_File_Name(const QString& car_number);
// Which file a save would write: "Error_ExistWrite", "Error_NewWrite", "Error_CurrentWrite", or empty for a car
// number that names no file (empty, or not a plain file name). The current file's name and the folder are the
// settings'.
QString Check_3D_CFG_Save_Target(const QString& car_number, const QString& current_file_name, const QString& folder);

// Car comments keep carriage returns as character 29 and line feeds as 26 on their one .cfg line.
QString Encode_CFG_Line_Breaks(const QString& text);
QString Decode_CFG_Line_Breaks(const QString& text);

// The language keys of the yellow-wire box's entries, one per offered mode (codes other than 1, 2, 4 add none).
QStringList Fill_3D_YW_Mode_List(const std::vector<int>& modes);
// Elements 137 and 138 are shown for mode 4 only.
inline bool Show_3D_YW_Options(int yellow_wire_mode)
{
    return yellow_wire_mode == 4;
}
