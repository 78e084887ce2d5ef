#pragma once
#include <QRect>
#include <optional>

// Where the Control window goes for a dock position, and how a title-bar drag snaps it. Positions: 0 free, 1 at
// the left screen edge, 2 there beside an Indication window docked at a screen edge, 3 left of the main window
// and over the height of an Indication window docked at it, 4 left of the main window at its height, 5 to 8 the
// same on the right. All places count from the work area's origin.
struct Tools_Dock_Input {
    QRect Work_Area;
    QRect Main;
    int Width = 205; // the Control window's design width
    int Design_Height = 567;
    int Indic_Height = 128;
    int Indic_Dock = 0;
};

struct Tools_Dock_Result {
    QRect Place;
    int Dock = 0;
};

// A position whose Indication window is not where it needs it takes its fallback (2 to 1, 3 to 4, 6 to 5, 7 to
// 8); the result says which position was applied. Position 0 or one above 8 keeps `current`.
Tools_Dock_Result Place_Tools_3D(int dock, const Tools_Dock_Input& in, const QRect& current);

struct Tools_Snap_Result {
    QRect Place;
    int Dock = 0;
    // The Indication window makes room: its new dock position, left and width (its top and height stay).
    std::optional<int> Indic_Dock;
    int Indic_Left = 0;
    int Indic_Width = 0;
};

// The snap of a drag to `proposed`; nothing (the place stays as proposed) when a coordinate or the size is 0.
std::optional<Tools_Snap_Result> Snap_Tools_3D(const QRect& proposed, const Tools_Dock_Input& in);

// The vertical scale of the Control window's layout for a window height: the margins keep their design size.
double Tools_3D_Layout_Scale(int window_height, int design_height, int design_layout_height);
