#pragma once
#include <QMargins>
#include <QRect>

// The transparent margin around the HUD of every 3D window. The dock places overlap docked windows by 26 pixels
// and reach 12 pixels past the work area's top and left (14 past its right and bottom), all of it in this margin.
inline constexpr QMargins HUD_Margins_3D { 12, 12, 14, 14 };

// Where the Indication window goes for a dock position (1..8), given the screen's work area, the main window,
// the Indication window's design height and the Control window's width and dock position. A position that needs
// the Control window beside it where it is not takes its fallback; the result says which position was applied.
// Position 0 (free) or one above 8 keeps the place and sets only the height.
struct Indic_Dock_Result {
    QRect Place;
    int Dock = 0;
};

struct Indic_Dock_Input {
    QRect Work_Area;
    QRect Main;
    int Height = 128; // the Indication window's design height
    int Control_Width = 205;
    int Control_Dock = 0; // 0: no Control window docked
    QRect Current; // the window's place now (kept for position 0)
};

Indic_Dock_Result Place_Indic_3D(int dock, const Indic_Dock_Input& in);

// The snap of a title-bar drag: the proposed place and the dock position it lands in (0: free, full design width).
Indic_Dock_Result Snap_Indic_3D(const QRect& proposed, int design_width, const Indic_Dock_Input& in);
