// A vector label keeps its text laid out between paints; what it draws is what a painter draws for the text in
// the label's box.
#include "platform/forms/vector_label.h"
#include <QFontMetricsF>
#include <QGraphicsScene>
#include <QImage>
#include <QPainter>
#include <functional>
#include <gtest/gtest.h>

namespace
{

// Both images have this fixed size in pixels, so at scale 1.5 they show only about 106 by 60 units
// of the scene. A box that reaches x = 150 then runs off the right edge, in both images alike.
constexpr QSize Canvas(160, 90);

// The fill is needed because a new QImage holds undefined pixels, and two such images could differ
// where nothing was drawn.
QImage Blank()
{
    QImage image(Canvas, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::black);
    return image;
}

// The label as the scene draws it, scaled as the windows scale their items.
QImage Drawn(QGraphicsScene& scene, qreal scale)
{
    QImage image = Blank();
    QPainter painter(&image);
    painter.scale(scale, scale);
    // Source and target are the same rectangle, so render() adds no scaling of its own and the
    // painter's scale is the only one. At 1.5 the rectangle is 160 / 1.5 by 90 / 1.5 units, which
    // fills the image exactly.
    scene.render(
        &painter, QRectF(QPointF(0, 0), QSizeF(Canvas) / scale), QRectF(QPointF(0, 0), QSizeF(Canvas) / scale));
    return image;
}

// The same text, drawn by the painter into the label's box.
QImage Expected(const Vector_Label& label, const QRectF& box, int flags, qreal scale)
{
    QImage image = Blank();
    QPainter painter(&image);
    painter.scale(scale, scale);
    // Font and colour are read back from the label, so a change to them needs no bookkeeping in
    // the test. Box and flags come from the caller, who must keep them in step with the label.
    painter.setFont(label.Font());
    painter.setPen(label.Colour());
    painter.drawText(box, flags, label.Text());
    return image;
}

} // namespace

TEST(Vector_Label, DrawsItsTextAsThePainterDoesAfterEveryChange)
{
    QGraphicsScene scene(QRectF(QPointF(0, 0), QSizeF(Canvas)));
    auto* label = new Vector_Label(nullptr, QStringLiteral("Label_Value"), QStringLiteral("12.5"));
    // The scene owns the label from here on and deletes it, so the test must not.
    scene.addItem(label);
    QRectF box(10, 10, 80, 24);
    label->Set_Bounds(box.x(), box.y(), box.width(), box.height());
    // The label is given no alignment before the first case, so "as made" also checks that its
    // default is left and vertically centred.
    int flags = Qt::AlignLeft | Qt::AlignVCenter;
    // The changes add up: each one starts from the label as the cases before it left it, so their
    // order matters. "another colour", for example, is drawn in the bold 17 pixel font at the
    // bottom right. A change that moves the box or alters the layout must also update box or
    // flags, which the lambdas capture by reference.
    const std::pair<const char*, std::function<void()>> changes[] = {
        { "as made", [] {} },
        { "a new value", [&] { label->Set_Text(QStringLiteral("1234.56")); } },
        { "centred",
            [&] {
                label->Set_Alignment(Qt::AlignCenter);
                flags = Qt::AlignCenter;
            } },
        { "right and bottom",
            [&] {
                label->Set_Alignment(Qt::AlignRight | Qt::AlignBottom);
                flags = Qt::AlignRight | Qt::AlignBottom;
            } },
        { "a larger font",
            [&] {
                QFont font = label->Font();
                font.setPixelSize(17);
                font.setBold(true);
                label->Set_Font(font);
            } },
        { "another colour", [&] { label->Set_Colour(QColor(255, 200, 0)); } },
        { "a wider box",
            [&] {
                box = QRectF(20, 30, 130, 40);
                label->Set_Bounds(box.x(), box.y(), box.width(), box.height());
            } },
        { "wrapped and centred",
            [&] {
                label->Set_Text(QStringLiteral("Gas temperature high"));
                label->Set_Word_Wrap(true);
                label->Set_Alignment(Qt::AlignHCenter | Qt::AlignVCenter);
                box = QRectF(10, 10, 70, 60);
                label->Set_Bounds(box.x(), box.y(), box.width(), box.height());
                // The label keeps wrapping apart from its alignment, while the painter takes both
                // in one value, so the wrap flag is added by hand here.
                flags = Qt::AlignHCenter | Qt::AlignVCenter | Qt::TextWordWrap;
            } },
        { "two lines of their own",
            [&] {
                label->Set_Word_Wrap(false);
                label->Set_Text(QStringLiteral("ms\nrpm"));
                flags = Qt::AlignHCenter | Qt::AlignVCenter;
            } },
        { "an ampersand and tags stay text", [&] { label->Set_Text(QStringLiteral("<b>A&B</b>")); } },
        { "wider than its box, clipped", [&] { label->Set_Text(QStringLiteral("1234567890.123456")); } },
        { "a box too small",
            [&] {
                // Only the size of box changes; its corner stays at (10, 10). The font is still 17
                // pixels, taller than the 6 units of the box.
                label->Set_Bounds(box.x(), box.y(), 20, 6), box.setSize({ 20, 6 });
            } },
        { "empty", [&] { label->Set_Text(QString()); } },
        { "wrapped again, in a narrower box",
            [&] {
                label->Set_Text(QStringLiteral("Gas temperature high"));
                label->Set_Word_Wrap(true);
                label->Set_Alignment(Qt::AlignHCenter | Qt::AlignVCenter);
                flags = Qt::AlignHCenter | Qt::AlignVCenter | Qt::TextWordWrap;
                // The box changes last, after the text and the wrapping. Line breaks worked out
                // for the earlier 20 by 6 box would not match the painter's at a width of 40.
                box = QRectF(10, 10, 40, 60);
                label->Set_Bounds(box.x(), box.y(), box.width(), box.height());
            } },
        { "wrapped, right and bottom, in a smaller font",
            [&] {
                QFont font = label->Font();
                font.setPixelSize(9);
                label->Set_Font(font);
                label->Set_Alignment(Qt::AlignRight | Qt::AlignBottom);
                flags = Qt::AlignRight | Qt::AlignBottom | Qt::TextWordWrap;
            } },
        { "wrapped with more lines than the box holds",
            [&] {
                label->Set_Text(QStringLiteral("one two three four five six seven eight nine ten"));
                box = QRectF(10, 10, 40, 24);
                label->Set_Bounds(box.x(), box.y(), box.width(), box.height());
            } },
        { "lines of their own, left and top, one with a tab",
            [&] {
                label->Set_Word_Wrap(false);
                // The flags leave out Qt::TextExpandTabs, so the painter does not advance to a tab
                // stop and the label must not either.
                label->Set_Text(QStringLiteral("12.5\tms\nidle"));
                label->Set_Alignment(Qt::AlignLeft | Qt::AlignTop);
                flags = Qt::AlignLeft | Qt::AlignTop;
                box = QRectF(10, 10, 90, 40);
                label->Set_Bounds(box.x(), box.y(), box.width(), box.height());
            } },
    };
    for (const auto& [what, change] : changes) {
        SCOPED_TRACE(what);
        change();
        // The same label is drawn at both scales in turn, so a layout made for 1.0 has to be right
        // at 1.5 as well, and the next change goes back to 1.0.
        for (qreal scale : { 1.0, 1.5 }) {
            SCOPED_TRACE(scale);
            const QImage expected = Expected(*label, box, flags, scale);
            // The images must match pixel for pixel, with no tolerance.
            EXPECT_EQ(Drawn(scene, scale), expected);
            // Drawn again unchanged, from the laid-out text.
            EXPECT_EQ(Drawn(scene, scale), expected);
        }
    }
}

namespace
{
// Pixels of an image that are not black.
int Ink(const QImage& image, const QRect& inside = {})
{
    // Pixels with a grey value of 40 or less count as black, which leaves out the faintest edges
    // of smoothed glyphs. The default rectangle is null and stands for the whole image.
    int count = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (qGray(image.pixel(x, y)) > 40 && (inside.isNull() || inside.contains(x, y)))
                ++count;
    return count;
}
} // namespace

// A device path with a part longer than its label's line is broken inside that part when the label breaks long
// words: every glyph is drawn inside the box, over as many lines as the label says it needs; broken only where the
// text allows it, the part is cut by the box.
TEST(Vector_Label, ALongWordBrokenIntoLinesIsDrawnWholeInsideItsBox)
{
    // The only blank is the one before "Open", so wrapping at blanks leaves the path in one piece.
    const QString text = QStringLiteral("/dev/usb_FTDI_FT232R_UART_A5028 Open");
    QGraphicsScene scene(QRectF(QPointF(0, 0), QSizeF(Canvas)));
    auto* label = new Vector_Label(nullptr, QStringLiteral("HudLabel_Port"), text);
    scene.addItem(label);
    label->Set_Word_Wrap(true);
    const QRect box(10, 4, 60, 84);
    label->Set_Bounds(box.x(), box.y(), box.width(), box.height());
    // The whole text on one line, drawn where nothing cuts it.
    QImage whole(QSize(600, 60), QImage::Format_ARGB32_Premultiplied);
    whole.fill(Qt::black);
    {
        QPainter painter(&whole);
        painter.setFont(label->Font());
        painter.setPen(label->Colour());
        // This overload takes the start of the baseline, not a box, so it neither wraps nor clips
        // the text.
        painter.drawText(QPointF(2, 40), text);
    }
    const int glyphs = Ink(whole);
    // With hardly any ink, as when no font can be loaded, the proportions checked below would
    // prove nothing, so the test stops here.
    ASSERT_GT(glyphs, 100);

    const int at_blanks = Ink(Drawn(scene, 1));

    // At least a fifth of the ink must be missing: of 500 pixels, fewer than 400 may remain.
    EXPECT_LT(at_blanks, glyphs * 8 / 10) << "a path longer than the box is cut where it only breaks at blanks";

    label->Set_Break_Long_Words(true);
    const QImage broken = Drawn(scene, 1);

    // A tenth either way is allowed, since smoothing can change when glyphs land on other
    // fractions of a pixel.
    EXPECT_NEAR(Ink(broken), glyphs, glyphs / 10);
    EXPECT_EQ(Ink(broken, box), Ink(broken));
    // Three lines or more, and the height the label asks for holds them.
    const qreal line = QFontMetricsF(label->Font()).height();
    // The one unit taken off absorbs rounding in the font's height.
    EXPECT_GE(label->Wrapped_Height(box.width()), 3 * line - 1);
    // A first_row of -1 means that no ink has been found yet, so only the first inked row sets it,
    // while last_row moves on with each later one.
    int first_row = -1, last_row = 0;
    for (int y = 0; y < broken.height(); ++y)
        for (int x = 0; x < broken.width(); ++x)
            if (qGray(broken.pixel(x, y)) > 40) {
                first_row = first_row < 0 ? y : first_row;
                last_row = y;
            }
    // Two lines of text cannot span more than two line heights, so a larger span proves a third
    // line.
    EXPECT_GT(last_row - first_row, 2 * line);
    EXPECT_LE(last_row - first_row, label->Wrapped_Height(box.width()));
}
