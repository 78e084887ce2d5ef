/*
 * Checks the conversion between colour texts, numbers and QColor, the scale of a resizable layout,
 * and a shown window driven by simulated mouse and key events. The window tests share a fixture
 * that gives the window a recording placement, so a drag or a resize can be read back as a
 * rectangle without moving a real window. Events go to the window's viewport, and the results are
 * read from signals, callbacks, the placement and the rendered image. Positions on the surface are
 * the layout's origin (10, 30) plus the item's place in the layout plus a point inside the item.
 */
#include "platform/colour_number.h"
#include "platform/forms/colour_qt.h"
#include "platform/forms/vector_button.h"
#include "platform/forms/vector_label.h"
#include "platform/forms/vector_shapes.h"
#include "platform/forms/vector_window.h"
#include "test_support.h"
#include <QSignalSpy>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

TEST(Vector_Colour, ARGBTexts)
{
    struct Case {
        const char* Text;
        std::optional<uint32_t> Argb;
    };
    // A valid text is a # and exactly eight hex digits in either case, with blanks around it
    // allowed. "#+F102030" has the right length but a sign in place of a digit, which a check of
    // the length followed by a lenient number parser would let through.
    const Case cases[] = {
        { "#FF102030", 0xFF102030u },
        { "#00000000", 0x00000000u },
        { "#e0a0b0c0", 0xE0A0B0C0u },
        { " #80FFFFFF ", 0x80FFFFFFu },
        { "FF102030", std::nullopt },
        { "#FF1020", std::nullopt },
        { "#FF10203040", std::nullopt },
        { "#FF10203G", std::nullopt },
        { "#+F102030", std::nullopt },
        { "", std::nullopt },
        { "$FF102030", std::nullopt },
    };
    for (const Case& c : cases)
        EXPECT_EQ(ARGB_From_Text(QString::fromLatin1(c.Text)), c.Argb) << c.Text;
    // Digits are written in upper case and padded with zeros to eight, so a small number keeps its
    // leading zeros.
    EXPECT_EQ(ARGB_To_Text(0xE0a0b0c0u), QStringLiteral("#E0A0B0C0"));
    EXPECT_EQ(ARGB_To_Text(0x0000000Fu), QStringLiteral("#0000000F"));
    // Alpha stays the alpha on the screen, red stays red.
    const QColor colour = ARGB_To_QColor(0x80FF0010u);
    EXPECT_EQ(colour.alpha(), 0x80);
    EXPECT_EQ(colour.red(), 0xFF);
    EXPECT_EQ(colour.blue(), 0x10);
    EXPECT_EQ(ARGB_From_QColor(colour), 0x80FF0010u);
}

TEST(Vector_Layer, LayoutScaleKeepsTheMargins)
{
    struct Case {
        QSizeF Window;
        QPointF Scale;
    };
    // A 638 x 128 window with a 614 x 95 layout: 24 and 33 of margin.
    const Case cases[] = {
        { { 638, 128 }, { 1.0, 1.0 } },
        { { 1252, 223 }, { 2.0, 2.0 } },
        { { 331, 128 }, { 0.5, 1.0 } },
        { { 24, 33 }, { 0.05, 0.05 } },
        { { 0, 0 }, { 0.05, 0.05 } },
    };
    for (const Case& c : cases) {
        // The margins are taken off before dividing: (1252 - 24) / 614 = 2 across and (223 - 33) /
        // 95 = 2 down. A window no larger than its margins would give zero or less, and the scale
        // stops at 0.05 instead.
        const QPointF scale = Vector_Layout_Scale({ 638, 128 }, { 614, 95 }, c.Window);
        EXPECT_DOUBLE_EQ(scale.x(), c.Scale.x()) << c.Window.width();
        EXPECT_DOUBLE_EQ(scale.y(), c.Scale.y()) << c.Window.height();
    }
    // A layout of no size is never divided by.
    EXPECT_EQ(Vector_Layout_Scale({ 100, 100 }, { 0, 0 }, { 50, 50 }), QPointF(1, 1));
}

namespace
{

// Records what the window asks of its place; the widget follows so that pointer positions stay true.
class Fake_Placement : public Vector_Window_Placement
{
public:
    explicit Fake_Placement(QWidget& widget, QRect start)
        : Widget(widget)
        , Place(start)
    {
    }
    QRect Geometry() const override { return Place; }
    void Set_Geometry(const QRect& geometry) override
    {
        // Place is stored before the widget is resized, so code that runs during the resize
        // already reads the new geometry. The widget takes only the size; the position lives in
        // Place alone. Moves counts each call, whether it moves or resizes.
        Place = geometry;
        ++Moves;
        Widget.resize(geometry.size());
    }
    bool Stay_On_Top() const override { return On_Top; }
    void Set_Stay_On_Top(bool on) override { On_Top = on; }

    // A plain reference: the widget must outlive the placement.
    QWidget& Widget;
    QRect Place;
    bool On_Top = true;
    int Moves = 0;
};

struct Vector_Window_Fixture : ::testing::Test {
    Vector_Window_Fixture()
    {
        auto placement = std::make_unique<Fake_Placement>(Window, QRect(100, 100, 300, 200));
        // The plain pointer is taken before the move, which leaves the unique_ptr empty. The
        // window owns the placement, so the pointer is good only while the window keeps it.
        Placement = placement.get();
        Window.Set_Placement(std::move(placement));
        Window.HUD().Set_Size_Grip(true);
        Window.show();
    }
    QWidget* Surface() { return Window.viewport(); }

    // The layout of 280 by 160 in a window of 300 by 200 leaves margins of 20 across and 40 down,
    // which the resize test relies on.
    Vector_Window Window { QStringLiteral("Test"), QSize(300, 200), QRectF(10, 30, 280, 160) };
    Fake_Placement* Placement = nullptr;
};

} // namespace

TEST_F(Vector_Window_Fixture, ClicksFallThroughAnItemWithoutHitTest)
{
    auto* button = new Vector_Button(&Window.Layout(), QStringLiteral("Button_Under"), QStringLiteral("Go"));
    button->Set_Bounds(10, 10, 80, 30);
    // Added after the button under the same parent, the rectangle is stacked above it, and at 200
    // by 100 it covers the button completely.
    auto* callout = new Vector_Rectangle(&Window.Layout(), QStringLiteral("Callout"));
    callout->Set_Bounds(0, 0, 200, 100);
    callout->Set_Hit_Test(false);
    QSignalSpy clicks(button, &Vector_Item::Clicked);
    // Layout (10, 30) + button (10, 10) + inside.
    QTest::mouseClick(Surface(), Qt::LeftButton, {}, QPoint(40, 55));
    EXPECT_EQ(clicks.count(), 1);

    // The same rectangle with its hit test on takes the click itself.
    callout->Set_Hit_Test(true);
    QSignalSpy callout_clicks(callout, &Vector_Item::Clicked);
    QTest::mouseClick(Surface(), Qt::LeftButton, {}, QPoint(40, 55));
    // The button's count stays at 1 from the first click, so the second one did not reach both
    // items.
    EXPECT_EQ(clicks.count(), 1);
    EXPECT_EQ(callout_clicks.count(), 1);
}

TEST_F(Vector_Window_Fixture, MouseEventsArriveInItemCoordinates)
{
    auto* item = new Vector_Rectangle(&Window.Layout(), QStringLiteral("Turned"));
    item->Set_Bounds(100, 50, 40, 20);
    item->Set_Scale(2, 2);
    item->Set_Rotation(90);
    QSignalSpy downs(item, &Vector_Item::Mouse_Down);
    // Turned by 90 degrees about (100, 50) of the layout and doubled: item (5, 3) lies at layout (100 - 6, 50 + 10).
    QTest::mousePress(Surface(), Qt::RightButton, {}, QPoint(10 + 94, 30 + 60));
    ASSERT_EQ(downs.count(), 1);
    EXPECT_EQ(downs[0][0].value<Qt::MouseButton>(), Qt::RightButton);
    const QPointF at = downs[0][1].toPointF();
    // The pointer is placed on whole pixels, so a small tolerance is left for the way back through
    // rotation and scale.
    EXPECT_NEAR(at.x(), 5.0, 0.3);
    EXPECT_NEAR(at.y(), 3.0, 0.3);
    QTest::mouseRelease(Surface(), Qt::RightButton, {}, QPoint(10 + 94, 30 + 60));
    // The window finds it by name.
    EXPECT_EQ(Window.Find(QStringLiteral("Turned")), item);
    EXPECT_EQ(Window.Find(QStringLiteral("Nothing")), nullptr);
}

TEST_F(Vector_Window_Fixture, TitleDragMovesThroughTheSnap)
{
    std::vector<QRect> proposed;
    // The window asks with the place it would take and uses the rectangle it gets back, which may
    // differ in size too.
    Window.Snap = [&](const QRect& place) {
        proposed.push_back(place);
        // Snaps to the left edge within 20 pixels and widens the window there.
        return place.left() < 20 ? QRect(0, place.top(), 400, place.height()) : place;
    };
    int drags_ended = 0;
    Window.Drag_Ended = [&] { ++drags_ended; };
    QTest::mousePress(Surface(), Qt::LeftButton, {}, QPoint(60, 10));
    QTest::mouseMove(Surface(), QPoint(60 + 50, 10 + 20));
    // An assertion that stops the test, since proposed[0] is read next.
    ASSERT_EQ(proposed.size(), 1u);
    EXPECT_EQ(proposed[0].topLeft(), QPoint(150, 120));
    EXPECT_EQ(Placement->Place, QRect(150, 120, 300, 200));
    // Far to the left: the snap puts it at the edge.
    QTest::mouseMove(Surface(), QPoint(60 - 90, 10));
    // The distance counts from the press, not from the last move: the window stood at x = 100, so
    // 100 - 90 = 10. That is under 20, so the snap returns x = 0 and a width of 400.
    EXPECT_EQ(proposed.back().topLeft(), QPoint(10, 100));
    EXPECT_EQ(Placement->Place, QRect(0, 100, 400, 200));
    QTest::mouseRelease(Surface(), Qt::LeftButton, {}, QPoint(60 - 90, 10));
    EXPECT_EQ(drags_ended, 1);

    // A press below the title bar moves nothing.
    const int moves = Placement->Moves;
    QTest::mousePress(Surface(), Qt::LeftButton, {}, QPoint(60, 120));
    QTest::mouseMove(Surface(), QPoint(90, 150));
    QTest::mouseRelease(Surface(), Qt::LeftButton, {}, QPoint(90, 150));
    EXPECT_EQ(Placement->Moves, moves);
}

TEST_F(Vector_Window_Fixture, GripResizesAndTheLayoutFollows)
{
    // The press lies 5 pixels inside the bottom right corner of the 300 by 200 window, on the size
    // grip that the fixture switches on.
    QTest::mousePress(Surface(), Qt::LeftButton, {}, QPoint(295, 195));
    QTest::mouseMove(Surface(), QPoint(295 + 280, 195 + 160));
    QTest::mouseRelease(Surface(), Qt::LeftButton, {}, QPoint(295 + 280, 195 + 160));
    EXPECT_EQ(Placement->Place, QRect(100, 100, 580, 360));
    EXPECT_EQ(Window.size(), QSize(580, 360));
    // With the margins of 20 and 40 kept, the scale is (580 - 20) / 280 = 2 across and (360 - 40)
    // / 160 = 2 down.
    EXPECT_DOUBLE_EQ(Window.Layout().Scale_X(), 2.0);
    EXPECT_DOUBLE_EQ(Window.Layout().Scale_Y(), 2.0);
    EXPECT_EQ(Window.HUD().Size(), QSizeF(580, 360));
}

TEST_F(Vector_Window_Fixture, ButtonsStayPressedAndExclusive)
{
    auto make = [&](const char* name, qreal x) {
        auto* b = new Vector_Button(&Window.Layout(), QString::fromLatin1(name), QString::fromLatin1(name));
        b->Set_Bounds(x, 0, 40, 20);
        b->Stays_Pressed = true;
        return b;
    };
    Vector_Button* alone = make("Alone", 0);
    Vector_Button* a = make("A", 50);
    Vector_Button* b = make("B", 100);
    a->Group_Name = b->Group_Name = QStringLiteral("View");
    // Aims at the middle of a 40 by 20 button: 20 in from its left edge, and 30 + 10 = 40 down the
    // surface.
    auto click = [&](qreal x) { QTest::mouseClick(Surface(), Qt::LeftButton, {}, QPoint(10 + int(x) + 20, 40)); };

    click(0);
    EXPECT_TRUE(alone->Is_Pressed());
    click(0);
    EXPECT_FALSE(alone->Is_Pressed());
    click(50);
    EXPECT_TRUE(a->Is_Pressed());
    click(100);
    EXPECT_FALSE(a->Is_Pressed());
    EXPECT_TRUE(b->Is_Pressed());
    // A pressed button of a group stays pressed when clicked again.
    click(100);
    EXPECT_TRUE(b->Is_Pressed());
    // A press released outside the button is no click.
    QSignalSpy clicks(a, &Vector_Item::Clicked);
    QTest::mousePress(Surface(), Qt::LeftButton, {}, QPoint(10 + 70, 40));
    // y = 120 on the surface is 90 in the layout, far below the button's 20.
    QTest::mouseRelease(Surface(), Qt::LeftButton, {}, QPoint(10 + 70, 120));
    EXPECT_EQ(clicks.count(), 0);
    EXPECT_FALSE(a->Is_Pressed());
}

TEST_F(Vector_Window_Fixture, RepeatClicksWhileHeld)
{
    auto* button = new Vector_Button(&Window.Layout(), QStringLiteral("Up"), QStringLiteral("+"));
    button->Set_Bounds(0, 0, 40, 20);
    button->Repeat = true;
    button->Repeat_Delay = 30;
    button->Repeat_Interval = 10;
    QSignalSpy clicks(button, &Vector_Item::Clicked);
    QTest::mousePress(Surface(), Qt::LeftButton, {}, QPoint(20, 40));
    // The first click comes with the press itself, before any repeat.
    EXPECT_EQ(clicks.count(), 1);
    // Repeats go on while the test polls, so only a lower limit can be checked. The long timeout
    // matters only on a slow machine.
    QTRY_VERIFY_WITH_TIMEOUT(clicks.count() >= 4, 2000);
    QTest::mouseRelease(Surface(), Qt::LeftButton, {}, QPoint(20, 40));
    // Read after the release, because more repeats may have arrived since the check above.
    const int after_release = clicks.count();
    // A timer started now that runs three repeat intervals fires after any repeat still due would have.
    bool later = false;
    QTimer::singleShot(button->Repeat_Interval * 3, Qt::PreciseTimer, [&] { later = true; });
    ASSERT_TRUE(test_support::Wait_Until([&] { return later; }, 2000));
    EXPECT_EQ(clicks.count(), after_release);
}

TEST_F(Vector_Window_Fixture, KeyPreviewSeesKeysFirstAndOpacityMultiplies)
{
    std::vector<int> keys;
    Window.Key_Preview = [&](int key, Qt::KeyboardModifiers) {
        keys.push_back(key);
        return key == Qt::Key_Escape;
    };
    QTest::keyClick(&Window, Qt::Key_Escape);
    QTest::keyClick(&Window, Qt::Key_F2);
    // Each key arrives once and in order, whether the preview returned true, as for Escape, or
    // false, as for F2.
    EXPECT_EQ(keys, (std::vector<int> { Qt::Key_Escape, Qt::Key_F2 }));

    auto* panel = new Vector_Panel(&Window.Layout(), QStringLiteral("Panel"));
    auto* label = new Vector_Label(panel, QStringLiteral("Label"), QStringLiteral("x"));
    panel->setOpacity(0.5);
    label->setOpacity(0.5);
    // An item's opacity is multiplied by those of its parents, 0.5 * 0.5 = 0.25, which also
    // requires the layout above the panel to be fully opaque.
    EXPECT_DOUBLE_EQ(label->effectiveOpacity(), 0.25);
}

TEST_F(Vector_Window_Fixture, CloseButtonAndFillDraw)
{
    Window.HUD().Set_Close_Button(true);
    QSignalSpy closes(&Window.HUD(), &Vector_HUD_Window::Close_Clicked);
    // The button is hit 14 pixels in from the right edge, at the height where the drag test grabs
    // the title bar.
    QTest::mouseClick(Surface(), Qt::LeftButton, {}, QPoint(300 - 14, 10));
    EXPECT_EQ(closes.count(), 1);
    // A click on the close button moves nothing.
    EXPECT_EQ(Placement->Moves, 0);

    Vector_Fill fill;
    // The colour is fully opaque, so the pixel read at the centre is the fill itself, not a blend
    // with what lies behind it.
    fill.Colour = ARGB_To_QColor(0xFF204060u);
    Window.HUD().Set_Fill(fill);
    const QImage image = Window.Render();
    const QColor centre = image.pixelColor(150, 120);
    EXPECT_EQ(centre.red(), 0x20);
    EXPECT_EQ(centre.green(), 0x40);
    EXPECT_EQ(centre.blue(), 0x60);
    // The rounded corner leaves the window's corner clear.
    EXPECT_EQ(image.pixelColor(0, 0).alpha(), 0);
}
