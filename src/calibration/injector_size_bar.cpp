/*
 * Maps injection times to pixels on the injector-size bar and places its zones and marker.
 */
#include "calibration/injector_size_bar.h"

Injector_Size_Zones GEN_Jets_Prepare(int range_min, int range_max, int bar_width)
{
    Injector_Size_Zones z;
    z.Width = bar_width;
    const int m = (range_min + range_max) / 2;
    // The bar reaches 20 % of the middle value beyond the range on both sides: 4000 .. 6000 gives
    // 3000 .. 7000.
    z.Base = range_min - m * 20 / 100;
    const int span = m * 20 / 100 + range_max - z.Base;
    if (range_min <= 0 || range_max < range_min || span <= 0 || bar_width <= 0)
        return z;
    z.Valid = true;
    // Needed before the first Pixel call, which uses it; 400 pixels over that span put the good
    // zone at 100 .. 300.
    z.Scale = double(bar_width) / span;
    z.Medium_Low_From = z.Pixel(range_min - m * 10 / 100);
    z.Medium_Low_To = z.Pixel(range_min);
    z.Good_From = z.Pixel(range_min);
    z.Good_To = z.Pixel(range_max);
    z.Medium_High_From = z.Pixel(range_max);
    z.Medium_High_To = z.Pixel(m * 10 / 100 + range_max);
    return z;
}

void Injector_Size_Zones::Marker(int time, int& left, int& right) const
{
    const int p = Pixel(time);
    if (p < 0) {
        left = 1;
        right = 6;
    } else if (p > Width) {
        left = Width - 6;
        right = Width;
    } else {
        left = p - 3;
        right = p + 3;
    }
}
