#pragma once

// The injector-size bar of the General page: at idle, where the average gas injection time lies against the
// recommended idle range [min, max] (microseconds) of the chosen injector type.
struct Injector_Size_Zones {
    bool Valid = false; // a type without a recommended range has no zones
    int Width = 0;
    int Base = 0;
    double Scale = 0.0; // pixels per microsecond
    int Medium_Low_From = 0, Medium_Low_To = 0;
    int Good_From = 0, Good_To = 0;
    int Medium_High_From = 0, Medium_High_To = 0;

    int Pixel(int microseconds) const { return int((microseconds - Base) * Scale); }
    // Left and right edge of the 6-pixel marker for the time; kept on the bar when the time lies beyond it.
    void Marker(int time, int& left, int& right) const;
};

Injector_Size_Zones GEN_Jets_Prepare(int range_min, int range_max, int bar_width);

// The bar is hidden from this engine speed on.
inline constexpr int GEN_Jets_Hide_RPM = 1200;
