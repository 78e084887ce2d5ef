#include "ui3d/indic_docking.h"
#include <gtest/gtest.h>

namespace
{

// A work area that does not start at the screen's origin (a panel on top), a main window in its middle.
Indic_Dock_Input Input(int control_dock)
{
    Indic_Dock_Input in;
    in.Work_Area = QRect(0, 30, 1366, 738);
    in.Main = QRect(364, 200, 638, 400);
    in.Height = 128;
    in.Control_Width = 205;
    in.Control_Dock = control_dock;
    in.Current = QRect(50, 60, 638, 100);
    return in;
}

} // namespace

TEST(Indic_Docking, EachPositionAndItsFallback)
{
    struct Case {
        int Dock;
        int Control;
        QRect Place;
        int Applied;
    };
    const Case cases[] = {
        { 1, 0, QRect(-12, 18, 1392, 128), 1 },
        { 2, 1, QRect(0 + 205 - 38, 18, 1366 - 205 + 52, 128), 2 },
        { 2, 5, QRect(-12, 18, 1366 - 205 + 52, 128), 2 },
        { 2, 8, QRect(-12, 18, 1392, 128), 1 }, // no Control window at an edge
        { 3, 4, QRect(364 - 205 + 26, 200 - 128 + 26, 638 + 205 - 26, 128), 3 },
        { 3, 8, QRect(364, 200 - 128 + 26, 638 + 205 - 26, 128), 3 },
        { 3, 1, QRect(364, 200 - 128 + 26, 638, 128), 4 }, // Control at a screen edge: above the main window
        { 4, 0, QRect(364, 98, 638, 128), 4 },
        // The bottom edge counts from the work area's top: 30 + 738 - 128 + 14.
        { 5, 0, QRect(-12, 654, 1392, 128), 5 },
        { 6, 5, QRect(-12, 654, 1366 - 205 + 52, 128), 6 },
        { 6, 0, QRect(-12, 654, 1392, 128), 5 },
        { 7, 8, QRect(364, 200 + 400 - 26, 638 + 205 - 26, 128), 7 },
        { 7, 0, QRect(364, 574, 638, 128), 8 }, // the first show without a Control window
        { 8, 0, QRect(364, 574, 638, 128), 8 },
        { 0, 0, QRect(50, 60, 638, 128), 0 }, // free: only the height
        { 9, 0, QRect(50, 60, 638, 128), 0 },
    };
    for (const Case& c : cases) {
        const Indic_Dock_Result r = Place_Indic_3D(c.Dock, Input(c.Control));
        EXPECT_EQ(r.Place, c.Place) << c.Dock << " with " << c.Control;
        EXPECT_EQ(r.Dock, c.Applied) << c.Dock << " with " << c.Control;
    }
}

TEST(Indic_Docking, SnapWhileDragging)
{
    struct Case {
        QPoint Top_Left;
        int Control;
        QRect Place;
        int Dock;
    };
    const Case cases[] = {
        // Within 10 pixels of the work area's top or bottom: full width.
        { { 200, 38 }, 0, QRect(-12, 18, 1390, 128), 1 },
        { { 200, 768 - 128 - 5 }, 0, QRect(-12, 768 - 128 + 12, 1390, 128), 5 },
        // The bottom edge within 48 pixels below the main window's top: above it, overlapping by 24.
        { { 500, 200 - 128 + 30 }, 0, QRect(364, 200 - 128 + 24, 638, 128), 4 },
        { { 500, 200 - 128 + 30 }, 4, QRect(364 - 205 + 24, 200 - 128 + 24, 638 + 205 - 24, 128), 3 },
        // The top edge within 48 pixels above the main window's bottom: below it.
        { { 500, 600 - 40 }, 0, QRect(364, 600 - 24, 638, 128), 8 },
        { { 500, 600 - 40 }, 8, QRect(364, 600 - 24, 638 + 205 - 24, 128), 7 },
        // Elsewhere: free, at its design width.
        { { 500, 300 }, 0, QRect(500, 300, 640, 128), 0 },
    };
    for (const Case& c : cases) {
        const Indic_Dock_Result r = Snap_Indic_3D(QRect(c.Top_Left, QSize(900, 128)), 640, Input(c.Control));
        EXPECT_EQ(r.Place, c.Place) << c.Top_Left.x() << "," << c.Top_Left.y();
        EXPECT_EQ(r.Dock, c.Dock) << c.Top_Left.x() << "," << c.Top_Left.y();
    }
}
