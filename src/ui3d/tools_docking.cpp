/*
 * Calculates where the Control window goes and moves no window itself. Place_Tools_3D turns a dock
 * position into a rectangle; Snap_Tools_3D turns a dragged rectangle into a position and also says
 * how the Indication window has to change. Both work from the same Tools_Dock_Input, so its
 * Indic_Dock must be current when either is called.
 */
#include "ui3d/tools_docking.h"

namespace
{

// Docked HUD windows overlap by their two transparent margins; screen edges hide 12 of them.
constexpr int Overlap = 26;

bool Indic_At_Screen_Edge(int d)
{
    return d == 1 || d == 5;
}

bool Indic_At_Main(int d)
{
    return d == 4 || d == 8;
}

int Edge_Top(const Tools_Dock_Input& in)
{
    // At dock 5 the Indication window lies at the bottom, so this one starts at the top. Otherwise
    // it starts under the Indication window: -12 + height - 26 gives the height - 38 here.
    return in.Indic_Dock == 5 ? in.Work_Area.top() - 12 : in.Work_Area.top() + in.Indic_Height - 38;
}

int Beside_Main_Top(const Tools_Dock_Input& in)
{
    // At dock 4 the Indication window stands above the main window, so the start rises by its
    // height less the overlap, 128 - 26 = 102 by default.
    return in.Indic_Dock == 4 ? in.Main.top() - in.Indic_Height + Overlap : in.Main.top();
}

} // namespace

Tools_Dock_Result Place_Tools_3D(int dock, const Tools_Dock_Input& in, const QRect& current)
{
    const QRect& wa = in.Work_Area;
    const QRect& m = in.Main;
    const int w = in.Width;
    const int h = in.Indic_Height;
    // QRect::right() is one less than left() + width(), so the edge is worked out from the width.
    const int right_edge = wa.left() + wa.width() - w + 14;
    const int left_of_main = m.left() - w + Overlap;
    const int right_of_main = m.left() + m.width() - Overlap;
    if ((dock == 2 || dock == 6) && !Indic_At_Screen_Edge(in.Indic_Dock))
        --dock;
    if ((dock == 3 || dock == 7) && !Indic_At_Main(in.Indic_Dock))
        ++dock;
    switch (dock) {
    case 1:
        return { QRect(wa.left() - 12, wa.top() - 12, w, wa.height() + 26), 1 };
    case 2:
        return { QRect(wa.left() - 12, Edge_Top(in), w, wa.height() - h + 52), 2 };
    case 3:
        return { QRect(left_of_main, Beside_Main_Top(in), w, m.height() + h - Overlap), 3 };
    case 4:
        return { QRect(left_of_main, m.top(), w, m.height()), 4 };
    case 5:
        return { QRect(right_edge, wa.top() - 12, w, wa.height() + 26), 5 };
    case 6:
        return { QRect(right_edge, Edge_Top(in), w, wa.height() - h + 52), 6 };
    case 7:
        return { QRect(right_of_main, Beside_Main_Top(in), w, m.height() + h - Overlap), 7 };
    case 8:
        return { QRect(right_of_main, m.top(), w, m.height()), 8 };
    default:
        // Only the width is forced to the design value; position, height and dock number pass
        // through.
        return { QRect(current.topLeft(), QSize(w, current.height())), dock };
    }
}

std::optional<Tools_Snap_Result> Snap_Tools_3D(const QRect& proposed, const Tools_Dock_Input& in)
{
    if (proposed.left() == 0 || proposed.top() == 0 || proposed.width() == 0 || proposed.height() == 0)
        return std::nullopt;
    const QRect& wa = in.Work_Area;
    const QRect& m = in.Main;
    const int w = in.Width;
    const int h = in.Indic_Height;
    const int x = proposed.left();
    Tools_Snap_Result r;
    int d = in.Indic_Dock;
    // Free means more than 10 pixels from both screen edges: with a work area from 0 to 1920 and a
    // width of 205, x from 11 to 1704.
    if (x - wa.left() > 10 && x + w < wa.left() + wa.width() - 10) {
        r.Place = QRect(x, proposed.top(), w, in.Design_Height);
        r.Dock = 0;
        // Nothing stands beside the Indication window any more: it takes its full width again.
        if (d == 2 || d == 6) {
            d = d - 1;
            r.Indic_Dock = d;
            r.Indic_Left = wa.left() - 12;
            r.Indic_Width = wa.width() + 26;
        } else if (d == 3 || d == 7) {
            d = d + 1;
            r.Indic_Dock = d;
            r.Indic_Left = m.left();
            r.Indic_Width = m.width();
        }
        bool beside = false;
        bool left_side = false;
        // The right side may reach up to 52 pixels into the main window. With the main window at
        // 400 and a width of 205, x from 195 to 247 snaps to 221.
        if (x + w >= m.left() && x + w <= m.left() + 52) {
            r.Place.moveLeft(m.left() - w + Overlap);
            beside = true;
            left_side = true;
        }
        // Tested last, so the right side wins when a narrow main window matches both ranges.
        if (x >= m.left() + m.width() - 52 && x <= m.left() + m.width()) {
            r.Place.moveLeft(m.left() + m.width() - Overlap);
            beside = true;
            left_side = false;
        }
        if (beside) {
            // d already holds the dock after the release above, so a former 3 or 7 counts here as
            // 4 or 8.
            if (Indic_At_Main(d)) {
                r.Place.setTop(d == 4 ? m.top() - h + Overlap : m.top());
                r.Place.setHeight(m.height() + h - Overlap);
                r.Dock = left_side ? 3 : 7;
            } else {
                r.Place.setTop(m.top());
                r.Place.setHeight(m.height());
                r.Dock = left_side ? 4 : 8;
            }
        }
        return r;
    }
    // At least one screen edge is near at this point; the left one wins if both are.
    const bool right = x - wa.left() > 10;
    r.Place = QRect(right ? wa.left() + wa.width() - w + 14 : wa.left() - 12, wa.top() - 12, w, wa.height() + 26);
    r.Dock = right ? 5 : 1;
    // The Indication window gives up the strip taken here, less the overlap: on a 1920 wide work
    // area it becomes 1920 - 205 + 52 = 1767 wide.
    if (Indic_At_Screen_Edge(d)) {
        r.Indic_Dock = d + 1;
        r.Indic_Left = right ? wa.left() - 12 : wa.left() + w - 38;
        r.Indic_Width = wa.width() - w + 52;
    }
    return r;
}

double Tools_3D_Layout_Scale(int window_height, int design_height, int design_layout_height)
{
    if (design_layout_height <= 0)
        return 1.0;
    // With a design height of 567 and a layout height of 500, the margins take 67, so a window 817
    // high gives 750 / 500 = 1.5.
    return double(window_height - (design_height - design_layout_height)) / design_layout_height;
}
