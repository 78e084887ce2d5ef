#include "platform/forms/large_text_label.h"

#include <QApplication>
#include <QImage>
#include <QLabel>
#include <gtest/gtest.h>

namespace
{

// A value panel as the General page has it, plain or drawing its large text itself, in a font of `pixels`.
template <class Label> struct Value {
    Value(const QString& text, int pixels)
    {
        Shown.setFrameShape(QFrame::Panel);
        Shown.setFrameShadow(QFrame::Sunken);
        Shown.setAlignment(Qt::AlignCenter);
        QFont font = Shown.font();
        font.setPixelSize(pixels);
        font.setBold(true);
        Shown.setFont(font);
        QPalette palette = Shown.palette();
        palette.setColor(QPalette::WindowText, Qt::blue);
        Shown.setPalette(palette);
        Shown.setText(text);
        Shown.resize(pixels * 4, pixels * 2);
    }
    QImage Picture() { return Shown.grab().toImage().convertToFormat(QImage::Format_ARGB32); }
    Label Shown;
};

// The rectangle of the text's ink: its blue pixels.
QRect Ink(const QImage& image)
{
    QRect ink;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QColor c = image.pixelColor(x, y);
            if (c.blue() > 128 && c.red() < 100 && c.green() < 100)
                ink |= QRect(x, y, 1, 1);
        }
    return ink;
}

} // namespace

// A value in a font Qt draws as outlines: the same text in the same place as QLabel draws it, after every new
// value and colour.
TEST(Large_Text_Label, DrawsALargeValueWhereQLabelDoes)
{
    for (const char* text : { "1219", "805", "-0.45", "88.8" }) {
        SCOPED_TRACE(text);
        Value<Large_Text_Label> drawn(QLatin1String(text), 96);
        Value<QLabel> plain(QLatin1String(text), 96);
        const QRect a = Ink(drawn.Picture()), b = Ink(plain.Picture());
        ASSERT_FALSE(b.isEmpty());
        // Whole-pixel placing of each character moves an edge by a pixel at most.
        EXPECT_LE(std::abs(a.left() - b.left()), 2);
        EXPECT_LE(std::abs(a.right() - b.right()), 2);
        EXPECT_LE(std::abs(a.top() - b.top()), 2);
        EXPECT_LE(std::abs(a.bottom() - b.bottom()), 2);
    }
    // A new colour is drawn in it.
    Value<Large_Text_Label> drawn(QStringLiteral("77"), 96);
    drawn.Picture();
    QPalette palette = drawn.Shown.palette();
    palette.setColor(QPalette::WindowText, Qt::red);
    drawn.Shown.setPalette(palette);
    EXPECT_TRUE(Ink(drawn.Picture()).isEmpty());
}

// Text Qt keeps in its own glyph cache, or that is not one line of plain characters, is QLabel's to draw.
TEST(Large_Text_Label, LeavesOtherTextToQLabel)
{
    const std::pair<const char*, int> cases[]
        = { { "1219", 20 }, { "<b>12</b>", 96 }, { "12\n34", 96 }, { "&12", 96 } };
    for (const auto& [text, pixels] : cases) {
        SCOPED_TRACE(text);
        Value<Large_Text_Label> drawn(QLatin1String(text), pixels);
        Value<QLabel> plain(QLatin1String(text), pixels);
        EXPECT_EQ(drawn.Picture(), plain.Picture());
    }
}
