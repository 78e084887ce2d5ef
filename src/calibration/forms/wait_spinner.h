#pragma once
#include <QColor>
#include <QImage>

// The radial waiting animation of the port search, message, RPM scaler and injection-detection windows.
struct Wait_Spinner_Params {
    int Inset = 0;
    int Spokes = 20;
    int Pen_Width = 4;
    int Width = 40;
    int Height = 40;
    QColor Spoke_Colour;
    QColor Current_Colour;
    QColor Background = Qt::transparent;
};

struct Wait_Spinner_Frame {
    QImage Image;
    int Next = 0; // the caller keeps it for the next frame
};

// Draws one frame: every spoke (n + 1 lines over the full circle, the first and last on the same angle), then
// the spoke after current again in the current-spoke colour.
Wait_Spinner_Frame Draw_Wait_Spinner(const Wait_Spinner_Params& params, int current);
