#pragma once
#include "config/program_variant.h"
#include <QString>
#include <QStringList>
#include <array>

// Option lists that configuration fields refer to by text, and the sensor tables.
// An option list is held as its texts; positions are 1-based as on the wire.

inline const QString Option_Error_Text = QStringLiteral("Error");

// "1:1" .. "1:7" in ViretoGAS, "1:1" .. "1:6" in Sorvik and Zendar.
QStringList RPM_Source_List(Program_Variant variant);
// "0 - 1 V", "0 - 5 V +", "0,8 - 1,6 V".
const QStringList& Lambda_Type_List();
// The 24 gas-injector types; the last is "ANOTHER".
const QStringList& Injector_Type_List();

// 1-based position of a text in a list, compared exactly; 0 when absent.
int Option_Index(const QString& text, const QStringList& list);
// Entry n (1-based), "Error" when out of range.
QString Option_Name(int n, const QStringList& list);
// The text when it is an option of the list, else the fallback.
QString Option_Or_Default(const QString& text, const QStringList& list, const QString& fallback);

// Lambda scale of a lambda type: 5, 1, 3; 0 for any other text.
int Lambda_Scale_Of(const QString& lambda_type);

struct Level_Sensor_Box_Class {
    QString Name;
    bool Invert = false;
    bool Ohm_90 = false;
    std::array<int, 5> Levels {};
};

struct MAP_Sensor_Box_Class {
    QString Name;
    int Pressure_1_Bar = 0;
};

inline constexpr int Level_Sensor_Count = 8;
inline constexpr int Software_Level_Sensor_Index = 5; // 1-based position of "SOFTWARE"

// The eight level-sensor types, in table order.
const std::array<Level_Sensor_Box_Class, Level_Sensor_Count>& Level_Sensor_Table();
// The level-type list the page offers: every type, "SOFTWARE" only while enabled.
QStringList Level_Type_List(bool software_sensor_enabled);
int Level_Type_Index(const QString& name);
QString Level_Type_Name(int n);
QString Level_Type_Or_Current(const QString& name, const QString& current);

const std::array<MAP_Sensor_Box_Class, 3>& MAP_Sensor_Table();

// Yellow-wire functions.
inline constexpr std::array<int, 3> All_Yellow_Wire_Modes { 1, 2, 4 };
// Language key of a yellow-wire mode and of its help text; empty for an unknown mode.
QString Yellow_Wire_Key(int mode);
QString Yellow_Wire_Hint_Key(int mode);
