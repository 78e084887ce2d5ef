/*
 * Drives the round title bar buttons in a real window: their parts and positions, the two looks of
 * the maximise button, the lighting under the pointer, and the action run by a press. The fixture
 * owns a window with one maximise button and counts its presses. Mouse events are sent to the
 * viewport, using the button's HUD position as pixel coordinates. The other kinds are built in a
 * window of their own.
 */
#include "platform/forms/vector_shapes.h"
#include "platform/forms/vector_window.h"
#include "ui3d/forms/title_buttons_3d.h"
#include <QTest>
#include <gtest/gtest.h>

namespace
{

struct Title_Buttons_3D : ::testing::Test {
    Title_Buttons_3D()
    {
        Button.Place(QPointF(200, 10));
        Window.show();
    }
    QWidget* Surface() { return Window.viewport(); }

    // The order of these members matters: the button is built on the window's HUD and its action
    // uses Presses, so both must exist before it and outlive it. Members are destroyed in reverse
    // order, which removes the button first.
    Vector_Window Window { QStringLiteral("Test"), QSize(300, 200), QRectF(10, 30, 280, 160) };
    int Presses = 0;
    Title_Button_3D Button { Window.HUD(), QStringLiteral("Circle_Test_Max"), Title_Button_3D::Kind::Maximise,
        [this] { ++Presses; } };
};

} // namespace

TEST_F(Title_Buttons_3D, TheMaximiseButtonShowsOneOfItsTwoLooks)
{
    Vector_Circle* circle = Button.Circle();
    EXPECT_EQ(circle->Size(), QSizeF(17, 17));
    EXPECT_DOUBLE_EQ(circle->opacity(), 0.6);
    EXPECT_EQ(Button.Line()->pos(), QPointF(3, 3));
    EXPECT_EQ(Button.Rectangle(0)->Size(), QSizeF(11, 12));
    EXPECT_EQ(Button.Rectangle(1)->pos(), QPointF(6, 3));
    EXPECT_EQ(Button.Rectangle(2)->pos(), QPointF(3, 6));
    for (int i = 0; i < 3; ++i)
        EXPECT_FALSE(Button.Rectangle(i)->Hit_Test());

    struct Case {
        bool Maximised;
        bool Line, Rect_1, Rect_2, Rect_3;
    };
    // The third row repeats the first to show that the way back from the restore look also hides
    // and shows the right parts.
    const Case cases[] = {
        { false, true, true, false, false },
        { true, false, false, true, true },
        { false, true, true, false, false },
    };
    for (const Case& c : cases) {
        Button.Set_Look(c.Maximised);
        EXPECT_EQ(Button.Line()->isVisible(), c.Line) << c.Maximised;
        EXPECT_EQ(Button.Rectangle(0)->isVisible(), c.Rect_1) << c.Maximised;
        EXPECT_EQ(Button.Rectangle(1)->isVisible(), c.Rect_2) << c.Maximised;
        EXPECT_EQ(Button.Rectangle(2)->isVisible(), c.Rect_3) << c.Maximised;
        EXPECT_EQ(Button.Shows_Restore(), c.Maximised);
    }
}

TEST_F(Title_Buttons_3D, ThePointerLightsTheCircleAlsoOverItsLineAndAPressRunsTheAction)
{
    Button.Set_Look(false);
    // The circle lies at (200, 10) of the HUD; its line runs at y 4 across x 3..14.
    QTest::mouseMove(Surface(), QPoint(100, 100));
    // This point is left of the line, on the bare circle. The next lies on the line, where the
    // circle must stay lit although another item is under the pointer.
    QTest::mouseMove(Surface(), QPoint(200 + 2, 10 + 9));
    EXPECT_DOUBLE_EQ(Button.Circle()->opacity(), 1.0);
    QTest::mouseMove(Surface(), QPoint(200 + 8, 10 + 4));
    EXPECT_DOUBLE_EQ(Button.Circle()->opacity(), 1.0);
    QTest::mouseMove(Surface(), QPoint(200 + 8, 10 + 9));
    EXPECT_DOUBLE_EQ(Button.Circle()->opacity(), 1.0);
    // Leaving the button has to bring back the resting opacity of 0.6.
    QTest::mouseMove(Surface(), QPoint(150, 100));
    EXPECT_DOUBLE_EQ(Button.Circle()->opacity(), 0.6);

    // A press on the line counts as a press on the button; the right button does nothing.
    QTest::mousePress(Surface(), Qt::LeftButton, {}, QPoint(200 + 8, 10 + 4));
    QTest::mouseRelease(Surface(), Qt::LeftButton, {}, QPoint(200 + 8, 10 + 4));
    QTest::mousePress(Surface(), Qt::RightButton, {}, QPoint(200 + 8, 10 + 9));
    QTest::mouseRelease(Surface(), Qt::RightButton, {}, QPoint(200 + 8, 10 + 9));
    // Two presses were sent, and only the one with the left button counts.
    EXPECT_EQ(Presses, 1);
}

TEST(Title_Buttons_3D_Kinds, MinimiseAndPlusCarryTheirBars)
{
    Vector_Window window { QStringLiteral("Test"), QSize(300, 200), QRectF(10, 30, 280, 160) };
    Title_Button_3D minimise { window.HUD(), QStringLiteral("Min"), Title_Button_3D::Kind::Minimise, {} };
    EXPECT_EQ(minimise.Line()->pos(), QPointF(3, 11));
    EXPECT_EQ(minimise.Line()->Size(), QSizeF(11, 2));
    EXPECT_TRUE(minimise.Line()->isVisible());
    // This kind has no rectangles and returns null for them, so check the pointer before using it
    // on a button of unknown kind.
    EXPECT_EQ(minimise.Rectangle(0), nullptr);
    EXPECT_FALSE(minimise.Shows_Restore());
    {
        // The inner scope ends the button's life while the window still exists, so the lookups
        // after it show what the destructor removed.
        Title_Button_3D plus { window.HUD(), QStringLiteral("Plus"), Title_Button_3D::Kind::Plus, {} };
        EXPECT_EQ(plus.Line()->Size(), QSizeF(13, 3));
        EXPECT_EQ(plus.Line()->pos(), QPointF(2, 7));
        EXPECT_EQ(plus.Second_Line()->Size(), QSizeF(3, 13));
        // The bars mirror each other and cross at one centre: 2 + 13 / 2 and 7 + 3 / 2 are both
        // 8.5, the middle of a circle 17 wide. A change to one size or position needs the matching
        // change in the other bar.
        EXPECT_EQ(plus.Second_Line()->pos(), QPointF(7, 2));
        EXPECT_EQ(plus.Second_Line()->Line_Type(), Vector_Line::Type::Vertical);
        EXPECT_NE(window.Find(QStringLiteral("Plus")), nullptr);
    }
    // Removed with all its parts.
    EXPECT_EQ(window.Find(QStringLiteral("Plus")), nullptr);
    // Parts are registered under names of their own, so finding the button gone does not prove
    // that its second bar is gone too.
    EXPECT_EQ(window.Find(QStringLiteral("Plus_Line2")), nullptr);
}
