#pragma once
#include <QString>
#include <array>

// Colour items of the level lamps.
inline constexpr int Colour_Level_Green = 100;
inline constexpr int Colour_Level_Yellow = 101;
inline constexpr int Colour_Level_Red = 102;
inline constexpr int Colour_Level_Dark = 103;

// The Configuration page's level display of one current-data reply: the link computes it from the live state,
// the page shows it.
struct Level_Display {
    QString Level_Current; // Edit_CFG_Level_Current (software sensor), else empty
    QString Level_Volts; // Edit_CFG_Level0
    int Value = 0; // the marker's value
    int Marker_Maximum = 0;
    bool Show_Marker = false; // Image_CFG_Level_Sensor_Current
    bool Paint_LEDs = false; // software sensor in level mode 8: the items below
    int Yellow_Item = Colour_Level_Dark;
    std::array<int, 5> Green_Items {}; // Image_CFG_Green1 .. 5
    int Red_Item = Colour_Level_Dark;
};
