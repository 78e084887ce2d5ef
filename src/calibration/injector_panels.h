#pragma once

// Rows of the General page's per-cylinder injector panels: one row per cylinder, evenly spaced in the panel.
struct Injector_Panel_Layout {
    int Font_Size = 20;
    int Side_Width = 0; // w: a quarter of the petrol panel's width
    int Row_Height = 0; // f
    int First_Top = 0; // t0
    int Row_Top(int cylinder) const { return First_Top + (Row_Height + 3) * (cylinder - 1); }
};

// The font size by cylinder count (4: 20, 5: 18, 6: 16, 8: 14, any other 20), scaled by 2 x client height / 853
// in the large window mode (client_height above 0); the rows from the panel's height: f = (height - (3 x n + 7))
// div n, t0 = (the remainder + 10) div 2. A count below 1 is taken as 1.
Injector_Panel_Layout GEN_Injector_Panel_Layout(
    int cylinders, int panel_width, int panel_height, int client_height = 0);
