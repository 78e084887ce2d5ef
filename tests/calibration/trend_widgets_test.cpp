/*
 * Tests the lambda trend, both as plain data and as a widget, the injector size bar and the wait
 * spinner. The data tests feed readings through Reset and Add, then compare rows and columns with
 * hand-worked values. The drawing tests sample single pixels of the finished images. The widget
 * tests put the trend in a real page layout, let Qt process its events, and compare the picture it
 * keeps with what the widget paints on screen.
 */
#include "calibration/forms/trend_images.h"
#include "calibration/forms/wait_spinner.h"
#include "calibration/injector_size_bar.h"
#include "calibration/lambda_trend.h"
#include <QApplication>
#include <QPainter>
#include <QVBoxLayout>
#include <gtest/gtest.h>

TEST(Lambda_Trend, KeepsTheLastPointsAndDropsTheOldest)
{
    // The argument is the number of points kept. Count() is the index of the newest point, not a
    // total: -1 when empty and 99 once 100 points are held.
    Lambda_Trend trend(100);
    trend.Reset(200, 104, 5); // scale (104 - 4) / (500 div 5) = 1 pixel per 0.01 V
    EXPECT_EQ(trend.Count(), -1);
    for (int i = 0; i < 100; ++i)
        trend.Add(i);
    EXPECT_EQ(trend.Count(), 99);
    // Rows count from the top, so a reading lands at height - value * scale - 2. Reading 0 gives
    // row 102 and reading 100 gives row 2, which leaves the two pixels at each end that the 4 in
    // the scale allows for.
    EXPECT_EQ(trend.Row(0), 104 - 0 - 2);
    trend.Add(100); // the 101st reading
    EXPECT_EQ(trend.Count(), 99);
    EXPECT_EQ(trend.Row(0), 104 - 1 - 2);
    EXPECT_EQ(trend.Row(99), 104 - 100 - 2);
    EXPECT_EQ(trend.X(0), 0);
    EXPECT_EQ(trend.X(99), 200);
}

TEST(Lambda_Trend, ResetEmptiesAndBadFactorCountsAsOne)
{
    // The factor divides the 500 of full scale, so a zero must never reach that division. Values
    // out of range, here 0 and 11, fall back to 1.
    EXPECT_EQ(Lambda_Trend::Valid_Lambda_Factor(0), 1);
    EXPECT_EQ(Lambda_Trend::Valid_Lambda_Factor(11), 1);
    EXPECT_EQ(Lambda_Trend::Valid_Lambda_Factor(3), 3);
    Lambda_Trend trend(400);
    trend.Reset(400, 504, 0); // factor 1: 500 per full height
    trend.Add(250);
    EXPECT_EQ(trend.Row(0), 504 - 250 - 2);
    trend.Reset(400, 504, 1);
    EXPECT_EQ(trend.Count(), -1);
}

TEST(Lambda_Trend, ReadingBeyondTheScaleStaysInsideTheImage)
{
    Lambda_Trend trend(100);
    trend.Reset(100, 54, 5);
    // The scale is (54 - 4) / 100 = 0.5 pixel per unit. 5000 would land far above the image and is
    // held at row 0; -50 would give 54 + 25 - 2 = 77 and is held at 53, the last row.
    trend.Add(5000);
    trend.Add(-50);
    EXPECT_EQ(trend.Row(0), 0);
    EXPECT_EQ(trend.Row(1), 53);
}

TEST(Lambda_Trend, DrawingStaysInItsFrame)
{
    Lambda_Trend_Image image(QStringLiteral("Image_GEN_Lambda"), 100);
    image.resize(202, 62);
    image.Reset(5);
    // More readings than the 100 places, swinging between zero and full scale at factor 5, so the
    // line crosses nearly the whole height at each step.
    for (int i = 0; i < 150; ++i)
        image.Add(i % 2 ? 100 : 0);
    image.Draw();
    EXPECT_EQ(image.Picture().size(), image.contentsRect().size());
    const QImage grab = image.grab().toImage();
    int inside = 0;
    for (int y = 0; y < grab.height(); ++y)
        for (int x = 0; x < grab.width(); ++x)
            if (grab.pixelColor(x, y) == image.Line_Colour)
                ++inside;
    EXPECT_GT(inside, 100);
    // The frame's own pixels are not painted over.
    EXPECT_NE(grab.pixelColor(0, 0), image.Line_Colour);
}

TEST(Injector_Size_Bar, ZonesFromTheRecommendedRange)
{
    // range 2000..3000 us: m 2500, base 2000 - 500 = 1500, span 500 + 3000 - 1500 = 2000, 0.1 px/us on 200 px
    const Injector_Size_Zones z = GEN_Jets_Prepare(2000, 3000, 200);
    ASSERT_TRUE(z.Valid);
    EXPECT_EQ(z.Base, 1500);
    // The medium zones start and end halfway between the good zone and the bar's ends: 25 is half
    // of 50, and 175 lies midway between 150 and 200.
    EXPECT_EQ(z.Medium_Low_From, 25);
    EXPECT_EQ(z.Medium_Low_To, 50);
    EXPECT_EQ(z.Good_From, 50);
    EXPECT_EQ(z.Good_To, 150);
    EXPECT_EQ(z.Medium_High_From, 150);
    EXPECT_EQ(z.Medium_High_To, 175);
    int left = 0, right = 0;
    // (2500 - 1500) * 0.1 puts the centre at 100, and the marker reaches three pixels to each
    // side. A size off the scale keeps a visible marker at the nearer end.
    z.Marker(2500, left, right);
    EXPECT_EQ(left, 97);
    EXPECT_EQ(right, 103);
    z.Marker(100, left, right); // far below: at the left end
    EXPECT_EQ(left, 1);
    EXPECT_EQ(right, 6);
    z.Marker(90000, left, right); // far above: at the right end
    EXPECT_EQ(left, 194);
    EXPECT_EQ(right, 200);
}

TEST(Injector_Size_Bar, TypeWithoutRangeHasNoZones)
{
    EXPECT_FALSE(GEN_Jets_Prepare(0, 0, 200).Valid);
    EXPECT_FALSE(GEN_Jets_Prepare(3000, 2000, 200).Valid);
}

TEST(Injector_Size_Bar, DrawingShowsZonesAndMarker)
{
    const Injector_Size_Zones z = GEN_Jets_Prepare(2000, 3000, 200);
    Injector_Bar_Colours colours;
    // The marker covers columns 97 to 103, so column 100 shows the indicator over the good zone.
    // The other sampled columns lie well away from the zone limits 25, 50, 150 and 175.
    const QImage bar = Draw_Injector_Size_Bar(z, 10, 2500, colours);
    EXPECT_EQ(bar.pixelColor(5, 5), colours.Bad);
    EXPECT_EQ(bar.pixelColor(30, 5), colours.Medium);
    EXPECT_EQ(bar.pixelColor(70, 5), colours.Good);
    EXPECT_EQ(bar.pixelColor(100, 5), colours.Indicator);
    EXPECT_EQ(bar.pixelColor(160, 5), colours.Medium);
    EXPECT_EQ(bar.pixelColor(190, 5), colours.Bad);
}

TEST(Wait_Spinner, NextSpokeWrapsAndCurrentSpokeIsHighlighted)
{
    Wait_Spinner_Params p;
    p.Spokes = 20;
    p.Pen_Width = 4;
    p.Width = p.Height = 41;
    p.Spoke_Colour = QColor(0xA6, 0xCA, 0xF0);
    p.Current_Colour = QColor(0, 0, 0xFF);
    // The index runs from 0 to 20 inclusive, one more value than Spokes; from 20 upwards the next
    // one is 0.
    EXPECT_EQ(Draw_Wait_Spinner(p, 19).Next, 20);
    EXPECT_EQ(Draw_Wait_Spinner(p, 20).Next, 0);
    EXPECT_EQ(Draw_Wait_Spinner(p, 25).Next, 0);
    // Spoke 0 points straight down (theta 360 degrees); after spoke 20 (current) it is the highlighted one.
    const Wait_Spinner_Frame frame = Draw_Wait_Spinner(p, 20);
    // The centre of a 41 pixel image is 20, so this pixel lies 16 below it. Green tells the two
    // colours apart, 0 against 0xCA, while their blues are nearly equal; the limit leaves room for
    // blended edges.
    const QColor down = frame.Image.pixelColor(20, 36);
    EXPECT_EQ(down.blue(), 0xFF);
    EXPECT_LT(down.green(), 0x40);
    // Spoke 5 (theta 270 degrees) points left, drawn in the spoke colour.
    const QColor left = frame.Image.pixelColor(6, 20);
    EXPECT_GT(left.green(), 0x80);
    EXPECT_EQ(frame.Image.pixelColor(0, 0).alpha(), 0);
}

namespace
{
// The rightmost column of the picture where the line has a pixel; -1 without one.
int Drawn_Right_Edge(const Lambda_Trend_Image& image)
{
    // Works only because the picture is transparent wherever there is no line. Columns are scanned
    // from the right, so the first hit is the answer.
    const QImage picture = image.Picture();
    for (int x = picture.width() - 1; x >= 0; --x)
        for (int y = 0; y < picture.height(); ++y)
            if (qAlpha(picture.pixel(x, y)) != 0)
                return x;
    return -1;
}
} // namespace

TEST(Lambda_Trend_Image, TheTrendSpansTheWidgetAtEverySize)
{
    // As on the pages: the trend is reset before the layout has sized the image, then shown.
    QWidget page;
    auto* layout = new QVBoxLayout(&page);
    auto* image = new Lambda_Trend_Image(QStringLiteral("Image_GEN_Lambda"), 100);
    // The layout makes the page the parent of the image, so the page deletes it.
    layout->addWidget(image);
    image->Reset(5);
    for (int i = 0; i < 100; ++i)
        image->Add(i % 2 ? 80 : 20);
    image->Draw();
    for (const QSize size : { QSize(420, 160), QSize(1500, 300), QSize(300, 120) }) {
        SCOPED_TRACE(size.width());
        page.resize(size);
        page.show();
        // The layout gives the image its new size while events are processed; measuring earlier
        // could read the old one.
        QApplication::processEvents();
        const int width = image->contentsRect().width();
        ASSERT_GT(width, 200);
        EXPECT_EQ(image->Picture().width(), width);
        EXPECT_EQ(image->Picture().height(), image->contentsRect().height());
        // The last column is width - 1, so the line may end at most two columns short of it.
        EXPECT_GE(Drawn_Right_Edge(*image), width - 3) << "the newest point sits at the right edge";
        EXPECT_EQ(image->Data().Count(), 99) << "a new size keeps the points";
    }
}

namespace
{
// Counts the layout requests that reach the watched widget. Returning false lets each event go on
// to the widget, so watching does not change the layout.
class Layout_Request_Counter : public QObject
{
public:
    int Count = 0;
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::LayoutRequest)
            ++Count;
        return false;
    }
};
} // namespace

TEST(Lambda_Trend_Image, ShowsItsPictureInsideTheFrameAndAddsNoLayoutPass)
{
    QWidget page;
    auto* layout = new QVBoxLayout(&page);
    auto* image = new Lambda_Trend_Image(QStringLiteral("Image_GEN_Lambda"), 100);
    layout->addWidget(image);
    page.resize(400, 150);
    page.show();
    QApplication::processEvents();
    image->Reset(5);
    Layout_Request_Counter counter;
    // Installed after the page has been shown and settled, so the layout passes of opening it are
    // not counted.
    page.installEventFilter(&counter);
    for (int i = 0; i < 100; ++i) {
        image->Add(i % 3 ? 90 : 10);
        image->Draw();
        // Layout requests are posted, not sent at once; without this they would stay queued and
        // the zero below would prove nothing.
        QApplication::processEvents();
    }
    EXPECT_EQ(counter.Count, 0) << "a new point only repaints the trend";
    // Every pixel inside the frame is the line where the picture has it, and not where it has none.
    const QImage picture = image->Picture();
    const QRect area = image->contentsRect();
    const QImage grab = image->grab().toImage();
    int line_pixels = 0;
    for (int y = 0; y < area.height(); ++y)
        for (int x = 0; x < area.width(); ++x) {
            const bool drawn = picture.pixelColor(x, y) == image->Line_Colour;
            line_pixels += drawn ? 1 : 0;
            ASSERT_EQ(grab.pixelColor(area.left() + x, area.top() + y) == image->Line_Colour, drawn) << x << "," << y;
        }
    // With an empty picture and no line on screen, every comparison above would pass, so a minimum
    // of line pixels is required.
    EXPECT_GT(line_pixels, 200);
}

// A new point repaints the trend's inside alone; that repaint leaves the picture a whole repaint gives, also when a
// style sheet fills the inside and draws a border of its own.
TEST(Lambda_Trend_Image, ARepaintOfTheInsideAloneGivesTheWholePicture)
{
    for (const QString& sheet :
        { QString(), QStringLiteral("QLabel { background: #ffeecc; border: 3px solid rgb(200, 30, 30); }"),
            QStringLiteral("QLabel { background: #ffeecc; }") }) {
        QWidget page;
        auto* layout = new QVBoxLayout(&page);
        auto* image = new Lambda_Trend_Image(QStringLiteral("Image_GEN_Lambda"), 100);
        image->setStyleSheet(sheet);
        layout->addWidget(image);
        page.resize(400, 150);
        page.show();
        QApplication::processEvents();
        image->Reset(5);
        for (int i = 0; i < 60; ++i)
            image->Add(i % 4 ? 70 : 20);
        image->Draw();
        // Fills `part` with dark grey, then lets the widget paint that part over it. The image
        // comes in by value, so `whole` stays untouched for the comparison.
        const auto picture = [&](const QRegion& part, QImage image_so_far) {
            QPainter beneath(&image_so_far);
            for (const QRect& r : part)
                beneath.fillRect(r, QColor(40, 40, 40));
            // The painter must end first, because render opens its own on the same image and a
            // paint device takes only one at a time.
            beneath.end();
            // The offset is the region's own top left corner, so each pixel lands at its widget
            // position; with the default offset the inside would shift by the frame's width.
            image->render(&image_so_far, part.boundingRect().topLeft(), part);
            return image_so_far;
        };
        QImage blank(image->size(), QImage::Format_ARGB32_Premultiplied);
        blank.fill(QColor(40, 40, 40));
        const QImage whole = picture(QRegion(image->rect()), blank);
        // The inside is wiped to grey before it is repainted, so anything that repaint leaves out
        // shows up as a difference.
        EXPECT_EQ(picture(QRegion(image->contentsRect()), whole), whole) << qPrintable(sheet);
        // Equality alone would also hold if neither repaint covered the grey, so the centre must
        // have been painted over.
        EXPECT_NE(whole.pixelColor(image->contentsRect().center()), QColor(40, 40, 40)) << qPrintable(sheet);
    }
}
