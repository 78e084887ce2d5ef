/*
 * Computes where the Indication window goes, without touching any window. Place_Indic_3D turns a
 * dock number into a rectangle, and Snap_Indic_3D picks the number from a proposed position. Docks
 * 1 and 2 lie at the top of the work area, 5 and 6 at its bottom, 3 and 4 above the main window, 7
 * and 8 below it; 2, 3, 6 and 7 also allow for the Control window. The result carries the dock
 * really used, with 0 for a free window.
 */
#include "ui3d/indic_docking.h"

namespace
{

// The HUD windows' transparent margins: docked windows overlap by 26 pixels, screen edges hide 12.
constexpr int Margin = 12;
constexpr int Overlap = 26;

bool Control_At_Screen_Edge(int c)
{
    return c == 1 || c == 5;
}

bool Control_Beside_Main(int c)
{
    return c == 4 || c == 8;
}

} // namespace

Indic_Dock_Result Place_Indic_3D(int dock, const Indic_Dock_Input& in)
{
    const QRect& wa = in.Work_Area;
    const QRect& m = in.Main;
    const int h = in.Height;
    const int w = in.Control_Width;
    const int c = in.Control_Dock;
    // The bottom edge counts from the work area's own top, so a panel above the screen's top moves it along.
    const int bottom_top = wa.top() + wa.height() - h + 14;
    const int above_main = m.top() - h + Overlap;
    const int below_main = m.top() + m.height() - Overlap;
    // With the Control window at the left edge, this one starts after it: -12 for the margin and
    // -26 for the overlap give -38.
    const int edge_left = c == 1 ? wa.left() + w - 38 : wa.left() - Margin;
    // With a main window at 300, 800 wide, and a Control window of 200 in dock 4, the left is 126
    // and the width 974, so both end at 1100.
    const int beside_left = c == 4 ? m.left() - w + Overlap : m.left();
    // A dock that needs the Control window elsewhere falls back to its plain neighbour (2 to 1, 3
    // to 4, 6 to 5, 7 to 8), which returns on the second pass.
    for (int guard = 0; guard < 3; ++guard) {
        switch (dock) {
        case 1:
            return { QRect(wa.left() - Margin, wa.top() - Margin, wa.width() + 26, h), 1 };
        case 2:
            if (!Control_At_Screen_Edge(c)) {
                dock = 1;
                continue;
            }
            return { QRect(edge_left, wa.top() - Margin, wa.width() - w + 52, h), 2 };
        case 3:
            if (!Control_Beside_Main(c)) {
                dock = 4;
                continue;
            }
            return { QRect(beside_left, above_main, m.width() + w - Overlap, h), 3 };
        case 4:
            return { QRect(m.left(), above_main, m.width(), h), 4 };
        case 5:
            return { QRect(wa.left() - Margin, bottom_top, wa.width() + 26, h), 5 };
        case 6:
            if (!Control_At_Screen_Edge(c)) {
                dock = 5;
                continue;
            }
            return { QRect(edge_left, bottom_top, wa.width() - w + 52, h), 6 };
        case 7:
            if (!Control_Beside_Main(c)) {
                dock = 8;
                continue;
            }
            return { QRect(beside_left, below_main, m.width() + w - Overlap, h), 7 };
        case 8:
            return { QRect(m.left(), below_main, m.width(), h), 8 };
        default:
            break;
        }
        break;
    }
    // Dock 0 or an unknown number keeps the current place and width and takes only the height.
    return { QRect(in.Current.topLeft(), QSize(in.Current.width(), h)), 0 };
}

Indic_Dock_Result Snap_Indic_3D(const QRect& proposed, int design_width, const Indic_Dock_Input& in)
{
    const QRect& wa = in.Work_Area;
    const QRect& m = in.Main;
    const int h = in.Height;
    const int y = proposed.top();
    const int w = in.Control_Width;
    const int c = in.Control_Dock;
    // The screen edges are tested before the main window, so they win where both are near.
    if (y <= wa.top() + 10)
        return { QRect(wa.left() - Margin, wa.top() - Margin, wa.width() + 24, h), 1 };
    if (y + h >= wa.top() + wa.height() - 10)
        return { QRect(wa.left() - Margin, wa.top() + wa.height() - h + Margin, wa.width() + 24, h), 5 };
    // Next to the main window: fitted to its width (with a Control window beside it, to both).
    const int fitted_left = c == 4 ? m.left() - w + 24 : m.left();
    const int fitted_width = Control_Beside_Main(c) ? m.width() + w - 24 : m.width();
    // Only the vertical position counts. With the main window's top at 300 and a height of 100, a
    // top from 200 to 248 snaps to 224.
    if (y + h >= m.top() && y + h <= m.top() + 48)
        return { QRect(fitted_left, m.top() - h + 24, fitted_width, h), Control_Beside_Main(c) ? 3 : 4 };
    if (y >= m.top() + m.height() - 48 && y <= m.top() + m.height())
        return { QRect(fitted_left, m.top() + m.height() - 24, fitted_width, h), Control_Beside_Main(c) ? 7 : 8 };
    // A window pulled free gets its design width back in place of the docked one.
    return { QRect(proposed.left(), y, design_width, h), 0 };
}
