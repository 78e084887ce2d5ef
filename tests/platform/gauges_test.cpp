#include "platform/forms/gauges.h"

#include <QApplication>
#include <QImage>
#include <QLineEdit>
#include <QPaintEvent>
#include <QPainter>
#include <QPalette>
#include <QProgressBar>
#include <QTest>
#include <QWidget>
#include <gtest/gtest.h>

namespace
{

struct Paint_Counter : QObject {
    int Count = 0;
    bool eventFilter(QObject*, QEvent* event) override
    {
        Count += event->type() == QEvent::Paint;
        return false;
    }
};

// An injector gauge as the General page builds it: 0 .. 25,000 us over 200 pixels, on a shown window.
struct Shown_Gauge {
    Shown_Gauge()
    {
        Window.resize(300, 60);
        Gauge = new QProgressBar(&Window);
        Gauge->setTextVisible(false);
        Gauge->setRange(0, 25000);
        Gauge->setGeometry(10, 10, 200, 18);
        Gauge->setValue(10000);
        Window.show();
        QApplication::processEvents();
        Gauge->installEventFilter(&Paints);
    }
    QWidget Window;
    QProgressBar* Gauge;
    Paint_Counter Paints;
};

} // namespace

// Every new value is drawn, with the window's next repaint and not in a paint of its own: a step smaller than a
// chunk's width (QProgressBar alone never redraws for it) as well as a large one (which it redraws at once).
TEST(Gauge_Value, EveryNewValueIsDrawnWithTheNextRepaint)
{
    for (const int value : { 10500, 10001, 24000, 0, 25000 }) {
        Shown_Gauge g;
        Show_Gauge_Value(*g.Gauge, value);
        EXPECT_EQ(g.Gauge->value(), value);
        EXPECT_EQ(g.Paints.Count, 0) << value << ": painted inside the call";
        QApplication::processEvents();
        EXPECT_EQ(g.Paints.Count, 1) << value;
        EXPECT_TRUE(g.Gauge->updatesEnabled());
    }
}

TEST(Gauge_Value, TheSameValueAsksForNoRepaint)
{
    Shown_Gauge g;
    Show_Gauge_Value(*g.Gauge, 10000);
    QApplication::processEvents();
    EXPECT_EQ(g.Paints.Count, 0);
}

// While the window holds its updates the gauge takes the value and is drawn when they come back; it is not left
// with its own updates off.
TEST(Gauge_Value, HeldUpdatesBringTheGaugeBackWhenTheyEnd)
{
    Shown_Gauge g;
    g.Window.setUpdatesEnabled(false);
    Show_Gauge_Value(*g.Gauge, 10500);
    QApplication::processEvents();
    EXPECT_EQ(g.Gauge->value(), 10500);
    EXPECT_EQ(g.Paints.Count, 0);
    g.Window.setUpdatesEnabled(true);
    QApplication::processEvents();
    EXPECT_TRUE(g.Gauge->updatesEnabled());
    EXPECT_GE(g.Paints.Count, 1);
    const int before = g.Paints.Count;
    Show_Gauge_Value(*g.Gauge, 10700);
    QApplication::processEvents();
    EXPECT_EQ(g.Paints.Count, before + 1);
}

TEST(Flat_Gauge, FillsInProportionToTheValue)
{
    struct Case {
        int Minimum, Maximum, Value, Bar;
    };
    // 202 pixels wide: 200 inside the frame.
    const Case cases[] = { { 0, 25000, 0, 0 }, { 0, 25000, 12500, 100 }, { 0, 25000, 25000, 200 }, { 0, 25000, 124, 0 },
        { 0, 25000, 125, 1 }, { 100, 300, 200, 100 }, { 0, 0, 0, 0 } };
    for (const Case& c : cases) {
        Flat_Gauge gauge;
        gauge.resize(202, 18);
        gauge.setRange(c.Minimum, c.Maximum);
        gauge.setValue(c.Value);
        EXPECT_EQ(gauge.Bar_Width(), c.Bar) << c.Minimum << ".." << c.Maximum << " at " << c.Value;
    }
    Flat_Gauge reset;
    reset.resize(202, 18);
    reset.setRange(0, 100);
    reset.setValue(50);
    reset.reset();
    EXPECT_EQ(reset.Bar_Width(), 0);
}

// The bar in the highlight colour up to its width, the base colour after it, a frame around both.
TEST(Flat_Gauge, DrawsTheBarInItsColours)
{
    Flat_Gauge gauge;
    gauge.resize(202, 18);
    gauge.setRange(0, 1000);
    gauge.setValue(250);
    QPalette palette = gauge.palette();
    palette.setColor(QPalette::Highlight, QColor(0, 128, 0));
    palette.setColor(QPalette::Base, Qt::white);
    palette.setColor(QPalette::Mid, QColor(100, 100, 100));
    gauge.setPalette(palette);
    const QImage image = gauge.grab().toImage();
    EXPECT_EQ(image.pixelColor(1, 9), QColor(0, 128, 0));
    EXPECT_EQ(image.pixelColor(50, 9), QColor(0, 128, 0));
    EXPECT_EQ(image.pixelColor(51, 9), QColor(Qt::white));
    EXPECT_EQ(image.pixelColor(200, 16), QColor(Qt::white));
    for (const QPoint frame : { QPoint(0, 9), QPoint(201, 9), QPoint(100, 0), QPoint(100, 17) })
        EXPECT_EQ(image.pixelColor(frame), QColor(100, 100, 100)) << frame.x() << "," << frame.y();
}

// The frame is four fills instead of a pen's outline: the picture must be the outline's, pixel for pixel, for any
// size, value and colours (a translucent frame colour shows a corner drawn twice).
TEST(Flat_Gauge, FramesAsAPenOutlineDoes)
{
    const QSize sizes[] = { { 202, 18 }, { 300, 51 }, { 3, 3 }, { 2, 9 }, { 9, 2 }, { 1, 1 }, { 4, 40 } };
    const QColor frames[] = { QColor(100, 100, 100), QColor(0, 0, 255, 90) };
    for (const QSize size : sizes)
        for (const QColor& frame : frames)
            for (const int value : { 0, 333, 1000 }) {
                Flat_Gauge gauge;
                gauge.resize(size);
                gauge.setRange(0, 1000);
                gauge.setValue(value);
                QPalette palette = gauge.palette();
                palette.setColor(QPalette::Highlight, QColor(0, 128, 0, 200));
                palette.setColor(QPalette::Base, Qt::white);
                palette.setColor(QPalette::Mid, frame);
                gauge.setPalette(palette);
                QImage shown(size, QImage::Format_ARGB32_Premultiplied);
                shown.fill(QColor(30, 60, 90));
                gauge.render(&shown, QPoint(), QRegion(), QWidget::RenderFlags());
                QImage outline(size, QImage::Format_ARGB32_Premultiplied);
                outline.fill(QColor(30, 60, 90));
                {
                    QPainter p(&outline);
                    const QRect inner = QRect(QPoint(), size).adjusted(1, 1, -1, -1);
                    p.fillRect(inner, Qt::white);
                    p.fillRect(
                        QRect(inner.left(), inner.top(), gauge.Bar_Width(), inner.height()), QColor(0, 128, 0, 200));
                    p.setPen(frame);
                    p.drawRect(QRect(QPoint(), size).adjusted(0, 0, -1, -1));
                }
                EXPECT_EQ(shown, outline) << size.width() << "x" << size.height() << " value " << value << " frame "
                                          << qPrintable(frame.name(QColor::HexArgb));
            }
}

TEST(Gauge_Value, ProgressIsHeldWithinItsMaximumOfAtLeastOne)
{
    struct Case {
        int Progress, Maximum, Shown_Maximum, Shown_Value;
    };
    const Case cases[] = { { 5, 10, 10, 5 }, { 15, 10, 10, 10 }, { -3, 10, 10, 0 }, { 0, 0, 1, 0 }, { 2, -4, 1, 1 } };
    for (const Case& c : cases) {
        Shown_Gauge g;
        Show_Gauge_Progress(*g.Gauge, c.Progress, c.Maximum);
        EXPECT_EQ(g.Gauge->maximum(), c.Shown_Maximum) << c.Progress << " of " << c.Maximum;
        EXPECT_EQ(g.Gauge->value(), c.Shown_Value) << c.Progress << " of " << c.Maximum;
    }
}

namespace
{
struct Paint_Regions : QObject {
    QRegion Painted;
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Paint)
            Painted += static_cast<QPaintEvent*>(event)->region();
        return false;
    }
};
} // namespace

// A value box's new text repaints only the box's inside, and the picture after that repaint is the box's whole
// picture with the new text: plain, with a sheet's wide border and padding, and aligned to the right.
TEST(Box_Text, ANewTextRepaintsTheInsideAloneToTheSamePicture)
{
    const QString sheets[] = { QString(),
        QStringLiteral("QLineEdit { border: 3px solid rgb(20, 90, 160); "
                       "border-radius: 4px; padding: 2px; background: #fffbe0; }") };
    for (const QString& sheet : sheets)
        for (const Qt::Alignment alignment : { Qt::AlignLeft, Qt::AlignRight }) {
            QWidget window;
            auto* box = new QLineEdit(&window);
            box->setReadOnly(true);
            box->setFocusPolicy(Qt::NoFocus);
            box->setAlignment(alignment | Qt::AlignVCenter);
            box->setStyleSheet(sheet);
            box->setGeometry(10, 10, 60, 24);
            window.resize(100, 50);
            window.show();
            ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
            Show_Box_Text(*box, QStringLiteral("123.4"));
            QApplication::processEvents();
            Paint_Regions regions;
            box->installEventFilter(&regions);
            const auto picture = [&] {
                QImage image(box->size(), QImage::Format_ARGB32_Premultiplied);
                image.fill(Qt::black);
                box->render(&image, QPoint(), QRegion(), QWidget::DrawWindowBackground);
                return image;
            };
            for (const QString& text : { QStringLiteral("7.1"), QStringLiteral("-88.25"), QString(),
                     QStringLiteral("123456789012"), QStringLiteral("0") }) {
                QImage shown = picture();
                regions.Painted = QRegion();
                Show_Box_Text(*box, text);
                QApplication::processEvents();
                ASSERT_EQ(box->text(), text);
                ASSERT_FALSE(regions.Painted.isEmpty()) << qPrintable(text);
                EXPECT_FALSE(regions.Painted.contains(QPoint(0, 0))) << "the frame is not drawn again";
                const QRect part = regions.Painted.boundingRect();
                box->removeEventFilter(&regions);
                box->render(&shown, part.topLeft(), QRegion(part), QWidget::DrawWindowBackground);
                box->installEventFilter(&regions);
                EXPECT_EQ(shown, picture()) << qPrintable(sheet) << " " << int(alignment) << " " << qPrintable(text);
            }
            regions.Painted = QRegion();
            Show_Box_Text(*box, box->text());
            QApplication::processEvents();
            EXPECT_TRUE(regions.Painted.isEmpty()) << "the same text again paints nothing";
        }
}
