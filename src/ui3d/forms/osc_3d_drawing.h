#pragma once
#include "ui3d/osc_3d_engine.h"
#include <QColor>
#include <QFont>
#include <QImage>
#include <array>

// Pictures of the Sorvik oscilloscope: the diagram (grid, cursor, traces) and the two scale strips beside it.

struct OSC_3D_Look {
    std::array<QColor, OSC_3D_Channels> Channel;
    QColor Grid = QColor(0xFF, 0xFF, 0xFF);
    QColor Text = QColor(0xDF, 0xE5, 0x60);
    QFont Font;
};

// A new picture of the traces' image size: set 1 solid, set 2 dotted when two sets are drawn.
QImage OSC_3D_Draw_Diagram(const OSC_3D_Traces& traces, const OSC_3D_Look& look);
// Scale texts smaller than this are not drawn smaller: lines are left without numbers instead.
constexpr int OSC_3D_Smallest_Scale_Font = 7;
// The largest pixel size up to `largest` at which two scale texts fit one grid division of `division` pixels.
int OSC_3D_Scale_Font_Size(double division, int largest);
// The height the scale strips reach above the diagram, for the top line's upper unit text.
constexpr double OSC_3D_Scale_Top_Room = 12;
// The left (milliseconds above, RPM below) and right (bar above, degrees below) scale strips.
std::array<QImage, 2> OSC_3D_Draw_Scales(
    const OSC_3D_Traces& traces, QSize side, const std::array<QString, 4>& units, const OSC_3D_Look& look);
