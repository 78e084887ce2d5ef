/*
 * Checks the table of decorative frames against a small layout with one group and one label.
 * Adding a frame returns its number, counted from 1, and the tests use that number to fetch the
 * frame and compare its place, stacking, colour and visibility with the item it was made for.
 * Panel frames are visible at once, while callouts wait for Show_Callout_Frames.
 */
#include "platform/forms/vector_hud.h"
#include "platform/forms/vector_label.h"
#include "platform/forms/vector_shapes.h"
#include "ui3d/forms/frames_3d.h"
#include <gtest/gtest.h>

namespace
{
// A window's layout holding one group and one value label.
struct Frames_Fixture : ::testing::Test {
    Frames_Fixture()
    {
        Group.Set_Bounds(10, 20, 200, 60);
        Label.Set_Bounds(40, 30, 80, 18);
    }
    // Declared first so that it is destroyed last: Qt deletes an item's children with it, and
    // Group and Label are members that must be gone by then.
    Vector_Panel Layout;
    Vector_Panel Group { &Layout, QStringLiteral("group") };
    Vector_Label Label { &Layout, QStringLiteral("label") };
    Frames_3D Frames;
};
} // namespace

TEST_F(Frames_Fixture, APanelFrameLiesUnderItsGroupAndACalloutFrameAroundItsLabelHiddenUntilShown)
{
    ASSERT_EQ(Frames.Add_Panel_Frame(Group, 0.6), 1);
    Vector_Panel* panel = Frames.Panel(1);
    EXPECT_EQ(panel->parentItem(), &Layout);
    EXPECT_EQ(QRectF(panel->pos(), panel->Size()), QRectF(10, 20, 200, 60));
    EXPECT_DOUBLE_EQ(panel->opacity(), 0.6);
    EXPECT_TRUE(panel->isVisible());
    EXPECT_LT(panel->zValue(), Group.zValue());

    Frames.Frame_Colour = QColor(0xFF123456);
    ASSERT_EQ(Frames.Add_Callout_Frame(Label, 1, 3, 3), 1);
    Vector_Callout* callout = Frames.Callout(1);
    EXPECT_EQ(callout->parentItem(), &Layout);
    // A margin of 1 moves the corner from 40,30 to 39,29 and adds 2 to each side: 80 x 18 becomes
    // 82 x 20.
    EXPECT_EQ(QRectF(callout->pos(), callout->Size()), QRectF(39, 29, 82, 20));
    EXPECT_DOUBLE_EQ(callout->Stroke_Thickness(), 1);
    EXPECT_EQ(callout->Stroke(), QColor(0xFF123456));
    EXPECT_FALSE(callout->isVisible());
    EXPECT_LT(callout->zValue(), Label.zValue());
    Frames.Show_Callout_Frames(true);
    EXPECT_TRUE(callout->isVisible());
    Frames.Show_Callout_Frames(false);
    EXPECT_FALSE(callout->isVisible());
}

TEST_F(Frames_Fixture, EachTableStopsAtFiftyAndTheFiftyFirstRequestChangesNothing)
{
    for (int i = 1; i <= Frames_3D::Capacity; ++i) {
        EXPECT_EQ(Frames.Add_Panel_Frame(Group, 1), i);
        EXPECT_EQ(Frames.Add_Callout_Frame(Label, 1, 3, 3), i);
    }
    // Counted with both tables full, so an item created for a refused request would show up as an
    // extra child.
    const int children = int(Layout.childItems().size());
    // Zero means refused; it cannot be mistaken for a frame, as numbers start at 1.
    EXPECT_EQ(Frames.Add_Panel_Frame(Group, 1), 0);
    EXPECT_EQ(Frames.Add_Callout_Frame(Label, 1, 3, 3), 0);
    EXPECT_EQ(Frames.Panel_Count(), 50);
    EXPECT_EQ(Frames.Callout_Count(), 50);
    EXPECT_EQ(int(Layout.childItems().size()), children);
}

TEST_F(Frames_Fixture, RecolouringTurnsEveryOutlineAndLeavesThePanelFramesAsTheyWere)
{
    Frames.Add_Panel_Frame(Group, 0.4);
    Frames.Add_Callout_Frame(Label, 1, 3, 3);
    // A margin other than the first frame's 1, so a recolouring that reset the thickness would be
    // noticed.
    Frames.Add_Callout_Frame(Group, 2, 3, 3);
    Frames.Color_Callout_Frames(QColor::fromRgba(0xFFFF0000));
    EXPECT_EQ(Frames.Callout(1)->Stroke(), QColor(Qt::red));
    EXPECT_EQ(Frames.Callout(2)->Stroke(), QColor(Qt::red));
    // The thickness is the margin each was made with.
    EXPECT_DOUBLE_EQ(Frames.Callout(2)->Stroke_Thickness(), 2);
    EXPECT_DOUBLE_EQ(Frames.Panel(1)->opacity(), 0.4);
    EXPECT_TRUE(Frames.Panel(1)->isVisible());
    EXPECT_FALSE(Frames.Callout(1)->isVisible());
    // A frame made afterwards takes the new colour too.
    Frames.Add_Callout_Frame(Label, 1, 3, 3);
    EXPECT_EQ(Frames.Callout(3)->Stroke(), QColor(Qt::red));
}
