#include "platform/forms/vector_button.h"
#include "platform/forms/vector_controls.h"
#include "platform/forms/vector_hud.h"
#include "platform/forms/vector_shapes.h"
#include "platform/forms/vector_text_box.h"
#include "platform/forms/vector_window.h"
#include <QApplication>
#include <QListWidget>
#include <QPainter>
#include <QSignalSpy>
#include <QTest>
#include <QToolTip>
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <vector>

namespace
{

// A shown window whose layout starts at (10, 30) of the window; a margin of 5 around the HUD.
struct Vector_Controls : ::testing::Test {
    Vector_Controls() { Window.show(); }
    QWidget* Surface() { return Window.viewport(); }
    // A place given in the layout's coordinates, on the window's surface.
    static QPoint At(qreal x, qreal y) { return QPoint(int(10 + x), int(30 + y)); }

    Vector_Window Window { QStringLiteral("Test"), QSize(300, 200), QRectF(10, 30, 280, 160), QMargins(5, 5, 5, 5) };
};

} // namespace

TEST_F(Vector_Controls, TheHudSitsInsideItsMarginWhichTakesNoClicks)
{
    EXPECT_EQ(Window.HUD_Rect(), QRect(5, 5, 290, 190));
    EXPECT_EQ(Window.HUD().pos(), QPointF(5, 5));
    EXPECT_EQ(Window.HUD().Size(), QSizeF(290, 190));
    // The layout keeps its design place in the window.
    EXPECT_EQ(Window.Layout().mapToScene(QPointF(0, 0)), QPointF(10, 30));
    EXPECT_TRUE(Window.mask().contains(QPoint(5, 5)));
    EXPECT_FALSE(Window.mask().contains(QPoint(2, 100)));
    EXPECT_FALSE(Window.mask().contains(QPoint(296, 100)));
    // The margin stays the same when the window grows.
    Window.resize(400, 300);
    EXPECT_EQ(Window.HUD().Size(), QSizeF(390, 290));
    EXPECT_FALSE(Window.mask().contains(QPoint(396, 150)));
    // Nothing is drawn in the margin.
    const QImage image = Window.Render();
    EXPECT_EQ(qAlpha(image.pixel(2, 150)), 0);
    EXPECT_GT(qAlpha(image.pixel(50, 150)), 0);
}

TEST_F(Vector_Controls, AClickGoesThroughACalloutToTheButtonBelow)
{
    auto* button = new Vector_Button(&Window.Layout(), QStringLiteral("Button_Under"), QStringLiteral("Go"));
    button->Set_Bounds(10, 10, 80, 30);
    auto* callout = new Vector_Callout(&Window.Layout(), QStringLiteral("Callout_Over"));
    callout->Set_Bounds(0, 0, 200, 100);
    callout->Set_Stroke(Qt::black, 2);
    QSignalSpy clicks(button, &Vector_Item::Clicked);
    QSignalSpy callout_clicks(callout, &Vector_Item::Clicked);
    QTest::mouseClick(Surface(), Qt::LeftButton, {}, At(30, 25));
    EXPECT_EQ(clicks.count(), 1);
    EXPECT_EQ(callout_clicks.count(), 0);
    // A callout draws its outline only: the button shows through its middle.
    const QImage alone = Window.Render();
    callout->hide();
    EXPECT_EQ(Window.Render().pixel(At(30, 25)), alone.pixel(At(30, 25)));
}

TEST_F(Vector_Controls, ALineTurnsAboutItsStart)
{
    auto* line = new Vector_Line(&Window.Layout(), QStringLiteral("Line"));
    line->Set_Bounds(20, 19, 50, 2);
    EXPECT_EQ(line->Start(), QPointF(20, 20));
    line->Set_Rotation(90);
    // The start stays; the far end swings down.
    EXPECT_EQ(line->Start(), QPointF(20, 20));
    const QPointF end = line->mapToParent(QPointF(50, 1));
    EXPECT_NEAR(end.x(), 20, 1e-9);
    EXPECT_NEAR(end.y(), 70, 1e-9);

    struct Case {
        QPointF From, To;
    };
    const Case cases[] = {
        { { 10, 10 }, { 40, 50 } },
        { { 100, 80 }, { 40, 20 } },
        { { 5, 60 }, { 5, 10 } },
    };
    for (const Case& c : cases) {
        line->Set_Ends(c.From, c.To);
        const QPointF start = line->Start();
        const QPointF far_end = line->mapToParent(QPointF(line->Width(), line->Height() / 2));
        EXPECT_NEAR(start.x(), c.From.x(), 1e-9);
        EXPECT_NEAR(start.y(), c.From.y(), 1e-9);
        EXPECT_NEAR(far_end.x(), c.To.x(), 1e-9);
        EXPECT_NEAR(far_end.y(), c.To.y(), 1e-9);
    }
}

TEST_F(Vector_Controls, CheckBoxesToggleAndRadioButtonsOfAGroupTickOneAtATime)
{
    auto* box = new Vector_Check_Box(&Window.Layout(), QStringLiteral("CheckBox_Test"), QStringLiteral("Map"));
    box->Set_Bounds(0, 0, 100, 16);
    QSignalSpy changes(box, &Vector_Check_Box::Changed);
    QTest::mouseClick(Surface(), Qt::LeftButton, {}, At(60, 8)); // on the text, not the box
    EXPECT_TRUE(box->Is_Checked());
    QTest::mouseClick(Surface(), Qt::LeftButton, {}, At(5, 8));
    EXPECT_FALSE(box->Is_Checked());
    box->Set_Checked(false); // no change, no signal
    box->Set_Checked(true);
    ASSERT_EQ(changes.count(), 3);
    EXPECT_EQ(changes[2][0].toBool(), true);
    box->setEnabled(false);
    QTest::mouseClick(Surface(), Qt::LeftButton, {}, At(5, 8));
    EXPECT_TRUE(box->Is_Checked());

    std::array<Vector_Radio_Button*, 3> radios {};
    for (int i = 0; i < 3; ++i) {
        radios[size_t(i)] = new Vector_Radio_Button(&Window.Layout(), QStringLiteral("Radio_%1").arg(i));
        radios[size_t(i)]->Set_Bounds(0, 20 + 20 * i, 100, 16);
        radios[size_t(i)]->Group_Name = i < 2 ? QStringLiteral("Lambda") : QStringLiteral("Other");
    }
    radios[2]->Set_Checked(true);
    QTest::mouseClick(Surface(), Qt::LeftButton, {}, At(5, 28));
    QTest::mouseClick(Surface(), Qt::LeftButton, {}, At(5, 48));
    EXPECT_FALSE(radios[0]->Is_Checked());
    EXPECT_TRUE(radios[1]->Is_Checked());
    EXPECT_TRUE(radios[2]->Is_Checked()); // another group
    // A click on the ticked one leaves it ticked.
    QTest::mouseClick(Surface(), Qt::LeftButton, {}, At(5, 48));
    EXPECT_TRUE(radios[1]->Is_Checked());
}

TEST_F(Vector_Controls, AComboBoxOpensItsListAsATopLevelWindowAndTakesTheChoice)
{
    auto* combo = new Vector_Combo_Box(&Window.Layout(), QStringLiteral("ComboBox_Script"));
    combo->Set_Bounds(20, 10, 120, 20);
    QSignalSpy changes(combo, &Vector_Combo_Box::Changed);
    // Empty: nothing opens.
    QTest::mouseClick(Surface(), Qt::LeftButton, {}, At(60, 20));
    EXPECT_EQ(combo->Popup(), nullptr);

    combo->Items = { QStringLiteral("1-2-3-4"), QStringLiteral("1-3-4-2"), QStringLiteral("2-4-3-1") };
    QTest::mouseClick(Surface(), Qt::LeftButton, {}, At(60, 20));
    QListWidget* popup = combo->Popup();
    ASSERT_NE(popup, nullptr);
    EXPECT_TRUE(popup->isWindow());
    EXPECT_EQ(popup->count(), 3);
    EXPECT_EQ(popup->objectName(), QStringLiteral("ComboBox_Script_Popup"));
    // It opens below the box, as wide as the box.
    const QPoint box_bottom = Surface()->mapToGlobal(At(20, 30));
    EXPECT_EQ(popup->geometry().topLeft(), box_bottom);
    EXPECT_EQ(popup->width(), 120);
    emit popup->itemClicked(popup->item(1));
    EXPECT_EQ(combo->Popup(), nullptr);
    EXPECT_EQ(combo->Item_Index(), 1);
    EXPECT_EQ(combo->Text(), QStringLiteral("1-3-4-2"));
    ASSERT_EQ(changes.count(), 1);
    EXPECT_EQ(changes[0][0].toInt(), 1);
    // An index outside the list is ignored; -1 clears.
    combo->Set_Item_Index(3);
    EXPECT_EQ(combo->Item_Index(), 1);
    combo->Set_Item_Index(-1);
    EXPECT_EQ(combo->Text(), QString());
}

TEST_F(Vector_Controls, TrackAndProgressBarsKeepTheirValuesInRange)
{
    auto* track = new Vector_Track_Bar(&Window.Layout(), QStringLiteral("TrackBar_Opacity"));
    // 110 wide with a 10 wide thumb: 100 pixels of track for 0..100.
    track->Set_Bounds(0, 0, 110, 16);
    track->Frequency = 10;
    struct Case {
        qreal X, Value;
    };
    const Case cases[] = { { 5, 0 }, { 55, 50 }, { 59, 50 }, { 61, 60 }, { 105, 100 }, { -20, 0 }, { 300, 100 } };
    for (const Case& c : cases)
        EXPECT_DOUBLE_EQ(track->Value_At(c.X), c.Value) << c.X;
    QSignalSpy changes(track, &Vector_Track_Bar::Changed);
    QTest::mousePress(Surface(), Qt::LeftButton, {}, At(75, 8));
    EXPECT_DOUBLE_EQ(track->Value(), 70);
    QTest::mouseRelease(Surface(), Qt::LeftButton, {}, At(75, 8));
    track->Set_Value(250);
    EXPECT_DOUBLE_EQ(track->Value(), 100);
    EXPECT_EQ(changes.count(), 2);

    Vector_Progress_Bar bar;
    bar.Min = 0;
    bar.Max = 800;
    const std::pair<qreal, qreal> fractions[] = { { 0, 0 }, { 200, 0.25 }, { 800, 1 }, { 900, 1 }, { -5, 0 } };
    for (const auto& [value, fraction] : fractions) {
        bar.Set_Value(value);
        EXPECT_DOUBLE_EQ(bar.Fraction(), fraction) << value;
    }
    bar.Max = 0; // an empty range fills nothing
    EXPECT_DOUBLE_EQ(bar.Fraction(), 0);
    EXPECT_FALSE(bar.Hit_Test());
}

TEST_F(Vector_Controls, AGroupBoxFramesItsControlsWithoutTakingTheirClicks)
{
    auto* under = new Vector_Button(&Window.Layout(), QStringLiteral("Button_Under"), QStringLiteral("Under"));
    under->Set_Bounds(0, 0, 200, 120);
    auto* group = new Vector_Group_Box(&Window.Layout(), QStringLiteral("GroupBox_Lambda"), QStringLiteral("Lambda"));
    group->Set_Bounds(10, 10, 150, 90);
    auto* inside = new Vector_Radio_Button(group, QStringLiteral("Radio_Working"), QStringLiteral("Working"));
    inside->Set_Bounds(10, 20, 100, 16);
    QSignalSpy under_clicks(under, &Vector_Item::Clicked);
    // On the radio button inside the group: the button ticks.
    QTest::mouseClick(Surface(), Qt::LeftButton, {}, At(10 + 15, 10 + 28));
    EXPECT_TRUE(inside->Is_Checked());
    EXPECT_EQ(under_clicks.count(), 0);
    // On the group's empty middle: the click goes through.
    QTest::mouseClick(Surface(), Qt::LeftButton, {}, At(10 + 120, 10 + 70));
    EXPECT_EQ(under_clicks.count(), 1);

    // An image fills its box, stretched.
    QImage picture(2, 2, QImage::Format_ARGB32);
    picture.fill(QColor(255, 0, 0));
    auto* image = new Vector_Image(&Window.Layout(), QStringLiteral("Image_Logo"));
    image->Set_Bounds(220, 0, 40, 40);
    image->Set_Image(picture);
    const QImage shot = Window.Render();
    EXPECT_EQ(QColor(shot.pixel(At(220 + 2, 2))), QColor(255, 0, 0));
    EXPECT_EQ(QColor(shot.pixel(At(220 + 37, 37))), QColor(255, 0, 0));
}

// A picture given as a source is drawn once, when the item is painted or read, from the last source given: several
// replies before a paint cost one drawing. A plain image replaces a source not yet drawn.
TEST_F(Vector_Controls, ImageSourceDrawsOnceAtPaintTime)
{
    auto* image = new Vector_Image(&Window.Layout(), QStringLiteral("Image_Trace"));
    image->Set_Bounds(0, 0, 40, 40);
    int drawn = 0;
    const auto source = [&drawn](QColor colour) {
        return [&drawn, colour] {
            ++drawn;
            QImage picture(4, 4, QImage::Format_ARGB32);
            picture.fill(colour);
            return picture;
        };
    };
    image->Set_Image_Source(source(QColor(255, 0, 0)));
    image->Set_Image_Source(source(QColor(0, 0, 255)));
    EXPECT_EQ(drawn, 0);
    const QImage shot = Window.Render();
    EXPECT_EQ(QColor(shot.pixel(At(20, 20))), QColor(0, 0, 255));
    EXPECT_EQ(image->Image().pixelColor(1, 1), QColor(0, 0, 255));
    EXPECT_EQ(drawn, 1);

    image->Set_Image_Source(source(QColor(255, 0, 0)));
    QImage green(4, 4, QImage::Format_ARGB32);
    green.fill(QColor(0, 255, 0));
    image->Set_Image(green);
    EXPECT_EQ(image->Image().pixelColor(1, 1), QColor(0, 255, 0));
    EXPECT_EQ(drawn, 1);
}

// A drawing is made by its function at every paint, in the item's coordinates, and stays inside its box; a new
// function replaces the old one.
TEST_F(Vector_Controls, DrawingPaintsItsFunctionInsideItsBox)
{
    const QImage before = Window.Render();
    auto* drawing = new Vector_Drawing(&Window.Layout(), QStringLiteral("Image_Trace"));
    drawing->Set_Bounds(100, 60, 40, 20);
    int drawn = 0;
    const auto fill = [&drawn](QColor colour) {
        return [&drawn, colour](QPainter& p) {
            ++drawn;
            // Reaches well outside the box.
            p.fillRect(QRectF(-20, -20, 80, 60), colour);
        };
    };
    drawing->Set_Drawing(fill(QColor(255, 0, 0)));
    QImage shot = Window.Render();
    EXPECT_GE(drawn, 1);
    EXPECT_EQ(QColor(shot.pixel(At(100 + 1, 60 + 1))), QColor(255, 0, 0));
    EXPECT_EQ(QColor(shot.pixel(At(100 + 38, 60 + 18))), QColor(255, 0, 0));
    for (const QPoint outside :
        { QPoint(100 - 3, 60 + 10), QPoint(100 + 43, 60 + 10), QPoint(100 + 20, 60 - 3), QPoint(100 + 20, 60 + 23) })
        EXPECT_EQ(shot.pixel(At(outside.x(), outside.y())), before.pixel(At(outside.x(), outside.y())))
            << outside.x() << ',' << outside.y();
    drawing->Set_Drawing(fill(QColor(0, 0, 255)));
    shot = Window.Render();
    EXPECT_EQ(QColor(shot.pixel(At(100 + 20, 60 + 10))), QColor(0, 0, 255));
}

namespace
{

// How far a picture departs from the background over a rectangle: the sum of the channel differences.
long Ink(const QImage& shot, const QImage& background, const QRect& area)
{
    long sum = 0;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x) {
            const QRgb a = shot.pixel(x, y);
            const QRgb b = background.pixel(x, y);
            sum += std::abs(qRed(a) - qRed(b)) + std::abs(qGreen(a) - qGreen(b)) + std::abs(qBlue(a) - qBlue(b))
                + std::abs(qAlpha(a) - qAlpha(b));
        }
    return sum;
}

} // namespace

// A locked page must look locked: every input control, text and mark included, draws clearly fainter while
// disabled, stays readable, and takes back its exact look when enabled again.
TEST_F(Vector_Controls, DisabledInputControlsDrawFadedAndRecoverTheirLook)
{
    struct Case {
        const char* Name;
        std::function<Vector_Item*(Vector_Item*)> Make;
    };
    const QString text = QStringLiteral("WWWW 88");
    const std::vector<Case> cases {
        { "check box",
            [&](Vector_Item* parent) {
                auto* box = new Vector_Check_Box(parent, QStringLiteral("Check"), text);
                box->Set_Checked(true);
                return box;
            } },
        { "radio button",
            [&](Vector_Item* parent) {
                auto* radio = new Vector_Radio_Button(parent, QStringLiteral("Radio"), text);
                radio->Set_Checked(true);
                return radio;
            } },
        { "combo box",
            [&](Vector_Item* parent) {
                auto* combo = new Vector_Combo_Box(parent, QStringLiteral("Combo"));
                combo->Items = QStringList { text };
                combo->Set_Item_Index(0);
                return combo;
            } },
        { "track bar",
            [](Vector_Item* parent) {
                auto* track = new Vector_Track_Bar(parent, QStringLiteral("Track"));
                track->Set_Value(40);
                return track;
            } },
        { "text box",
            [&](Vector_Item* parent) {
                auto* box = new Vector_Text_Box(parent, QStringLiteral("Text"));
                box->Set_Text(text);
                return box;
            } },
        { "memo",
            [&](Vector_Item* parent) {
                auto* memo = new Vector_Memo(parent, QStringLiteral("Memo"));
                memo->Set_Text(text + QStringLiteral("\n") + text);
                return memo;
            } },
    };
    const QRect area(At(20, 20), QSize(120, 36));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        // Disabled through its parent, as the page lock and a closed window do it.
        auto* holder = new Vector_Layout(&Window.Layout(), QStringLiteral("Holder"));
        Vector_Item* control = c.Make(holder);
        control->Set_Bounds(20, 20, 120, 36);
        holder->hide();
        const QImage background = Window.Render();
        holder->show();
        const QImage enabled = Window.Render();
        holder->setEnabled(false);
        const QImage disabled = Window.Render();
        const long on = Ink(enabled, background, area);
        const long off = Ink(disabled, background, area);
        EXPECT_GT(on, 0);
        EXPECT_GT(off, 0);
        EXPECT_LT(off * 2, on) << "enabled " << on << " disabled " << off;
        holder->setEnabled(true);
        EXPECT_EQ(Window.Render(), enabled);
        delete holder;
    }
}

// The typed text of a box is an item of its own: it fades with the box, also when the box is built already
// disabled.
TEST_F(Vector_Controls, TheTextOfADisabledTextBoxFadesToo)
{
    auto* holder = new Vector_Layout(&Window.Layout(), QStringLiteral("Holder"));
    holder->setEnabled(false);
    auto* box = new Vector_Text_Box(holder, QStringLiteral("Text"));
    box->Set_Bounds(20, 20, 120, 24);
    const QRect area(At(20, 20), QSize(120, 24));
    const QImage empty_off = Window.Render();
    box->Set_Text(QStringLiteral("WWWW 88"));
    const QImage text_off = Window.Render();
    holder->setEnabled(true);
    const QImage text_on = Window.Render();
    box->Set_Text({});
    const QImage empty_on = Window.Render();
    const long on = Ink(text_on, empty_on, area);
    const long off = Ink(text_off, empty_off, area);
    EXPECT_GT(off, 0);
    EXPECT_LT(off * 2, on) << "enabled " << on << " disabled " << off;
}

namespace
{

// A panel of 60 x 40 units painted by the item at a scale and a place of the pixel grid.
QImage Panel_Painted(qreal scale, QPointF at)
{
    QImage image(160, 120, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.translate(at);
    painter.scale(scale, scale);
    Vector_Panel panel;
    panel.Set_Bounds(0, 0, 60, 40);
    panel.paint(&painter, nullptr, nullptr);
    return image;
}

// The panel's box, a translucent black body with a faint white outline and corners of 4 units, drawn to fill a
// rectangle of whole pixels.
QImage Box_Painted(const QRect& whole)
{
    QImage image(160, 120, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.translate(whole.topLeft());
    painter.scale(whole.width() / 60.0, whole.height() / 40.0);
    painter.setBrush(QColor(0, 0, 0, 60));
    painter.setPen(QPen(QColor(255, 255, 255, 70), 1));
    painter.drawRoundedRect(QRectF(0.5, 0.5, 59, 39), 4, 4);
    return image;
}

} // namespace

// A panel is copied from a picture of its box at whole pixels: at any scale and any place on the pixel grid it looks
// as its box drawn over its place with each edge rounded to the nearest pixel line. A picture made at one scale or
// size is not used for another.
TEST(Vector_Panel_Look, LooksLikeItsBoxOnItsPlaceRoundedToWholePixels)
{
    for (const qreal scale : { 1.0, 1.5, 0.75, 1.37 })
        for (const qreal offset : { 0.0, 0.25, 0.5, 0.8 }) {
            SCOPED_TRACE(testing::Message() << "scale " << scale << ", offset " << offset);
            const QPointF at(10 + offset, 12 + offset);
            const QRect whole(QPoint(qRound(at.x()), qRound(at.y())),
                QPoint(qRound(at.x() + 60 * scale) - 1, qRound(at.y() + 40 * scale) - 1));
            const QImage panel = Panel_Painted(scale, at);
            const QImage box = Box_Painted(whole);
            int worst = 0;
            for (int y = 0; y < panel.height(); ++y)
                for (int x = 0; x < panel.width(); ++x) {
                    const QRgb a = panel.pixel(x, y), b = box.pixel(x, y);
                    worst = std::max({ worst, std::abs(qRed(a) - qRed(b)), std::abs(qGreen(a) - qGreen(b)),
                        std::abs(qBlue(a) - qBlue(b)), std::abs(qAlpha(a) - qAlpha(b)) });
                }
            EXPECT_LE(worst, 1);
            // The body shows in the middle, the outline at the edges' middles, nothing beyond the pixel around the box.
            EXPECT_EQ(qAlpha(panel.pixel(whole.center())), 60);
            EXPECT_GT(qAlpha(panel.pixel(whole.left(), whole.center().y())), 60);
            EXPECT_GT(qAlpha(panel.pixel(whole.center().x(), whole.bottom())), 60);
            EXPECT_EQ(panel.pixel(whole.left() - 2, whole.center().y()), 0u);
            EXPECT_EQ(panel.pixel(whole.right() + 2, whole.center().y()), 0u);
        }
}

// Panels of one size at one scale share one picture.
TEST(Vector_Panel_Look, PanelsOfOneSizeShareOnePicture)
{
    QImage image(800, 200, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.scale(1.5, 1.5);
    const int made = Vector_Panel::Pictures_Made();
    std::vector<std::unique_ptr<Vector_Panel>> panels;
    for (int i = 0; i < 10; ++i) {
        panels.push_back(std::make_unique<Vector_Panel>());
        panels.back()->Set_Bounds(0, 0, 46, 22);
        painter.save();
        painter.translate(50 * i, 10);
        panels.back()->paint(&painter, nullptr, nullptr);
        painter.restore();
    }
    EXPECT_EQ(Vector_Panel::Pictures_Made() - made, 1);
    // Each is where it belongs: the fill shows in the middle of each.
    for (int i = 0; i < 10; ++i) {
        EXPECT_EQ(QColor::fromRgba(image.pixel(int(1.5 * (50 * i + 23)), int(1.5 * 21))).alpha(), 60) << i;
    }
}

namespace
{
struct Open_Button : Vector_Button {
    using Vector_Button::Paint;
    using Vector_Button::Vector_Button;
};
} // namespace

// A large font chosen for the windows: a caption that does not fit its button even on two lines is drawn smaller,
// whole inside the button, instead of being cut at its edges.
TEST(Vector_Button_Caption, ACaptionTooLargeForItsButtonStaysInside)
{
    for (const char* caption : { "Configuration", "Correction map", "Oscilloscope" }) {
        SCOPED_TRACE(caption);
        Open_Button button(nullptr, QStringLiteral("Button"), QString::fromLatin1(caption));
        button.Set_Bounds(0, 0, 78, 20);
        QFont font(QStringLiteral("DejaVu Serif"));
        font.setPixelSize(14);
        button.Set_Font(font);
        button.Set_Text_Colour(QColor(255, 0, 0));
        QImage picture(300, 100, QImage::Format_ARGB32);
        picture.fill(Qt::black);
        const QRect place(100, 40, 78, 20);
        {
            QPainter painter(&picture);
            painter.translate(place.topLeft());
            button.Paint(painter);
        }
        int inside = 0;
        for (int y = 0; y < picture.height(); ++y)
            for (int x = 0; x < picture.width(); ++x) {
                const QColor c = picture.pixelColor(x, y);
                if (c.red() < 128 || c.green() > 100 || c.blue() > 100)
                    continue;
                ASSERT_TRUE(place.contains(x, y)) << "caption ink at " << x << ", " << y;
                // A caption cut at the button's edges leaves ink on them.
                EXPECT_TRUE(x > place.left() && x < place.right() && y > place.top() && y < place.bottom())
                    << "caption cut at " << x << ", " << y;
                ++inside;
            }
        EXPECT_GT(inside, 20) << "the caption is drawn";
    }
}

// A hint over a 3D window is shown even while another window is the active one, on an opaque ground: the window's
// own transparent look must not reach the hint's window (it showed as an empty black strip).
TEST(Vector_Window_Hints, AHintIsShownReadableOverAnyWindow)
{
    Vector_Window window { QStringLiteral("Hinted"), QSize(300, 200), QRectF(10, 30, 280, 160), QMargins(5, 5, 5, 5) };
    window.show();
    EXPECT_TRUE(window.testAttribute(Qt::WA_AlwaysShowToolTips));
    QToolTip::showText(window.mapToGlobal(QPoint(40, 40)), QStringLiteral("Why it is disabled"), &window);
    QWidget* tip = nullptr;
    for (QWidget* widget : QApplication::topLevelWidgets())
        if (widget->objectName() == QLatin1String("qtooltip_label") && widget->isVisible())
            tip = widget;
    ASSERT_TRUE(tip);
    const QImage shot = tip->grab().toImage();
    const QColor ground = shot.pixelColor(shot.width() / 2, 1);
    EXPECT_EQ(ground.alpha(), 255);
    EXPECT_GT(ground.lightness(), 200) << ground.name().toStdString();
    QToolTip::hideText();
}
