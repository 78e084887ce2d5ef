/*
 * Checks where the 3D tools window lands, in fixed pixel geometry: docked at a numbered position,
 * snapped after a drag, and scaled to its height. Input supplies one screen and one main window,
 * and the tests vary the dock position or left edge and the Indication window's dock number.
 * Place_Tools_3D returns a rectangle with the position really applied. Snap_Tools_3D returns an
 * optional that may also carry a new dock, left and width for the Indication window. Overlaps run
 * through the expected sums: 12 pixels past the left and top, 14 past the right and bottom, 26
 * between neighbours.
 */
#include "ui3d/tools_docking.h"
#include <gtest/gtest.h>

namespace
{

// A work area below a 30-pixel panel, the main window in its middle.
Tools_Dock_Input Input(int indic_dock, QRect work = QRect(0, 30, 1366, 738))
{
    Tools_Dock_Input in;
    in.Work_Area = work;
    in.Main = QRect(400, 100, 638, 569);
    in.Width = 205;
    // Snapping gives a window that stays free this height, while Place_Tools_3D at position 0
    // keeps the height it is handed, 300 in the first test.
    in.Design_Height = 567;
    in.Indic_Height = 128;
    in.Indic_Dock = indic_dock;
    return in;
}

} // namespace

// A position that relies on the Indication window falls back to its plain neighbour when that
// window is docked elsewhere: 2 becomes 1, 3 becomes 4, 6 becomes 5 and 7 becomes 8. Moving the
// top below the Indication window leaves the bottom edge where it was: 120 + 662 = 782, the same
// as 18 + 764.
TEST(Tools_Docking, EachPositionAndItsFallback)
{
    struct Case {
        int Dock;
        int Indic;
        QRect Place;
        int Applied;
    };
    const Case cases[] = {
        { 1, 0, QRect(-12, 18, 205, 738 + 26), 1 },
        // Beside an Indication window at the top edge: below it, by the margins' overlap.
        { 2, 1, QRect(-12, 30 + 128 - 38, 205, 738 - 128 + 52), 2 },
        { 2, 5, QRect(-12, 18, 205, 738 - 128 + 52), 2 },
        { 2, 7, QRect(-12, 18, 205, 764), 1 },
        { 3, 4, QRect(400 - 205 + 26, 100 - 128 + 26, 205, 569 + 128 - 26), 3 },
        { 3, 8, QRect(221, 100, 205, 671), 3 },
        { 3, 1, QRect(221, 100, 205, 569), 4 },
        { 4, 0, QRect(221, 100, 205, 569), 4 },
        { 5, 0, QRect(1366 - 205 + 14, 18, 205, 764), 5 },
        { 6, 1, QRect(1175, 120, 205, 662), 6 },
        { 6, 8, QRect(1175, 18, 205, 764), 5 },
        { 7, 8, QRect(400 + 638 - 26, 100, 205, 671), 7 },
        { 7, 0, QRect(1012, 100, 205, 569), 8 },
        { 8, 4, QRect(1012, 100, 205, 569), 8 },
    };
    for (const Case& c : cases) {
        const Tools_Dock_Result r = Place_Tools_3D(c.Dock, Input(c.Indic), QRect(5, 6, 7, 300));
        EXPECT_EQ(r.Place, c.Place) << "dock " << c.Dock << " indication " << c.Indic;
        EXPECT_EQ(r.Dock, c.Applied) << "dock " << c.Dock << " indication " << c.Indic;
    }
    // Free keeps the place, at the design width.
    EXPECT_EQ(Place_Tools_3D(0, Input(0), QRect(5, 6, 7, 300)).Place, QRect(5, 6, 205, 300));
}

TEST(Tools_Docking, PlacesCountFromTheWorkAreaOrigin)
{
    // With the work area starting at x 60 and y 0, the left edge is 60 - 12 = 48 and the height
    // 768 + 26 = 794. A place counted from screen zero would pass with the default left of 0 but
    // not here.
    const Tools_Dock_Input in = Input(0, QRect(60, 0, 1306, 768));
    EXPECT_EQ(Place_Tools_3D(1, in, {}).Place, QRect(48, -12, 205, 794));
    EXPECT_EQ(Place_Tools_3D(5, in, {}).Place, QRect(60 + 1306 - 205 + 14, -12, 205, 794));
}

// Both ends of each range still snap, and one pixel beyond either end does not. The Indication
// dock then chooses the height: 569 beside the main window alone, 671 when the Indication window
// at 4 or 8 is spanned too, with the top raised to -2 for 4.
TEST(Tools_Docking, SnapBesideTheMainWindowWithinItsThresholds)
{
    struct Case {
        int Left;
        int Indic;
        int Dock; // -1: stays free
        QRect Place;
    };
    const Case cases[] = {
        // Right edge from the main window's left edge to 52 inside it.
        { 400 - 205, 0, 4, QRect(221, 100, 205, 569) },
        { 452 - 205, 0, 4, QRect(221, 100, 205, 569) },
        { 453 - 205, 0, -1, {} },
        { 399 - 205, 0, -1, {} },
        { 400 - 205, 8, 3, QRect(221, 100, 205, 671) },
        { 400 - 205, 4, 3, QRect(221, -2, 205, 671) },
        // Left edge from 52 inside the main window's right edge to that edge.
        { 1038 - 52, 0, 8, QRect(1012, 100, 205, 569) },
        { 1038, 0, 8, QRect(1012, 100, 205, 569) },
        { 1039, 0, -1, {} },
        { 985, 0, -1, {} },
        { 1000, 4, 7, QRect(1012, -2, 205, 671) },
    };
    for (const Case& c : cases) {
        const auto r = Snap_Tools_3D(QRect(c.Left, 300, 205, 400), Input(c.Indic));
        ASSERT_TRUE(r) << c.Left;
        if (c.Dock < 0) {
            // Staying free still yields a result: Dock 0, the same corner, and the height changed
            // from 400 to 567.
            EXPECT_EQ(r->Dock, 0) << c.Left;
            EXPECT_EQ(r->Place, QRect(c.Left, 300, 205, 567)) << c.Left;
        } else {
            EXPECT_EQ(r->Dock, c.Dock) << c.Left;
            EXPECT_EQ(r->Place, c.Place) << c.Left;
        }
    }
}

// An edge catches the window 10 pixels away but not 11: 1151 + 205 = 1356 is 10 short of 1366. The
// tools window takes the full height, so an Indication window along the top or bottom gives way, 1
// to 2 and 5 to 6.
TEST(Tools_Docking, SnapToScreenEdgesMovesTheIndicationWindowAside)
{
    struct Case {
        int Left;
        int Indic;
        int Dock;
        int Left_After;
        int Indic_Dock; // 0: unchanged
        int Indic_Left;
    };
    const Case cases[] = {
        { 10, 0, 1, -12, 0, 0 },
        { 10, 5, 1, -12, 6, 205 - 38 },
        { 10, 1, 1, -12, 2, 167 },
        { 1366 - 10 - 205, 0, 5, 1175, 0, 0 },
        { 1151, 1, 5, 1175, 2, -12 },
        { 1151, 8, 5, 1175, 0, 0 },
    };
    for (const Case& c : cases) {
        const auto r = Snap_Tools_3D(QRect(c.Left, 300, 205, 400), Input(c.Indic));
        ASSERT_TRUE(r);
        EXPECT_EQ(r->Dock, c.Dock) << c.Left;
        EXPECT_EQ(r->Place, QRect(c.Left_After, 18, 205, 764)) << c.Left;
        if (c.Indic_Dock == 0) {
            EXPECT_FALSE(r->Indic_Dock) << c.Left;
        } else {
            ASSERT_TRUE(r->Indic_Dock);
            EXPECT_EQ(*r->Indic_Dock, c.Indic_Dock);
            EXPECT_EQ(r->Indic_Left, c.Indic_Left);
            // The width is 1213 at either edge and only the left differs: 167 + 1213 = 1380
            // reaches 14 past the screen, and -12 + 1213 = 1201 ends 26 past the tools window's
            // left edge at 1175.
            EXPECT_EQ(r->Indic_Width, 1366 - 205 + 52);
        }
    }
    // One pixel further in, the window is free.
    EXPECT_EQ(Snap_Tools_3D(QRect(11, 300, 205, 400), Input(0))->Dock, 0);
    EXPECT_EQ(Snap_Tools_3D(QRect(1150, 300, 205, 400), Input(0))->Dock, 0);
    // The edge counts from the work area's origin.
    EXPECT_EQ(Snap_Tools_3D(QRect(70, 300, 205, 400), Input(0, QRect(60, 0, 1306, 768)))->Place.left(), 48);
}

// A left of 600 is outside every snap range, so the narrowed Indication window is widened again:
// to 1366 + 26 = 1392 across the screen, or to the main window's own left and width.
TEST(Tools_Docking, FreeDragGivesTheIndicationWindowItsWidthBack)
{
    const auto from_edge = Snap_Tools_3D(QRect(600, 300, 205, 400), Input(2));
    ASSERT_TRUE(from_edge && from_edge->Indic_Dock);
    EXPECT_EQ(*from_edge->Indic_Dock, 1);
    EXPECT_EQ(from_edge->Indic_Left, -12);
    EXPECT_EQ(from_edge->Indic_Width, 1392);
    const auto from_main = Snap_Tools_3D(QRect(600, 300, 205, 400), Input(7));
    ASSERT_TRUE(from_main && from_main->Indic_Dock);
    EXPECT_EQ(*from_main->Indic_Dock, 8);
    EXPECT_EQ(from_main->Indic_Left, 400);
    EXPECT_EQ(from_main->Indic_Width, 638);
}

// The empty optional differs from a free window's result with Dock 0, so a caller has to test it
// before reading.
TEST(Tools_Docking, ZeroCoordinateOrSizeIsNotSnapped)
{
    EXPECT_FALSE(Snap_Tools_3D(QRect(0, 300, 205, 400), Input(0)));
    EXPECT_FALSE(Snap_Tools_3D(QRect(10, 0, 205, 400), Input(0)));
    EXPECT_FALSE(Snap_Tools_3D(QRect(10, 300, 0, 400), Input(0)));
}

TEST(Tools_Docking, LayoutStretchesWithTheHeightKeepingTheMargins)
{
    // The 45 pixels of margin do not stretch: 567 - 45 = 522 gives exactly 1, and 764 gives 719 /
    // 522, about 1.38.
    EXPECT_DOUBLE_EQ(Tools_3D_Layout_Scale(567, 567, 522), 1.0);
    EXPECT_DOUBLE_EQ(Tools_3D_Layout_Scale(764, 567, 522), (764.0 - 45) / 522);
}
