/*
 * Computes font size and row positions for the per-cylinder injector panels.
 */
#include "calibration/injector_panels.h"
#include <algorithm>

Injector_Panel_Layout GEN_Injector_Panel_Layout(int cylinders, int panel_width, int panel_height, int client_height)
{
    Injector_Panel_Layout layout;
    const int n = std::max(1, cylinders);
    switch (cylinders) {
    case 5:
        layout.Font_Size = 18;
        break;
    case 6:
        layout.Font_Size = 16;
        break;
    case 8:
        layout.Font_Size = 14;
        break;
    default:
        layout.Font_Size = 20;
        break;
    }
    if (client_height > 0)
        layout.Font_Size = layout.Font_Size * 2 * client_height / 853;
    layout.Side_Width = panel_width * 25 / 100;
    const int free_height = std::max(0, panel_height - (3 * n + 7));
    // For 4 cylinders and a height of 200, 181 pixels are free: rows of 45, the first at 5, the
    // fourth at 149 and ending at 194.
    layout.Row_Height = free_height / n;
    layout.First_Top = (free_height % n + 10) / 2;
    return layout;
}
