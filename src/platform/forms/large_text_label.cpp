/*
 * Paints a short plain text in a large font from pictures kept per character and colour. Each
 * paint first asks Draws_Itself whether the text qualifies and otherwise hands over to QLabel. It
 * then walks the text twice through Glyph_Of: once to add up the width that alignment needs, once
 * to draw. The pictures depend on font, style and pixel ratio, which their key leaves out, so
 * changeEvent and paintEvent empty the store when one of these changes.
 */
#include "platform/forms/large_text_label.h"
#include <QEvent>
#include <QFontInfo>
#include <QFontMetricsF>
#include <QPainter>
#include <QStyle>
#include <QTextDocument>
#include <cmath>

namespace
{
// Qt's own limit for cached glyphs.
constexpr int Largest_Cached_Glyph = 64;
}

Large_Text_Label::Large_Text_Label(QWidget* parent)
    : QLabel(parent)
{
}

bool Large_Text_Label::Draws_Itself() const
{
    const QString shown = text();
    if (shown.isEmpty() || wordWrap() || !pixmap().isNull() || textFormat() == Qt::RichText
        || (textFormat() == Qt::AutoText && Qt::mightBeRichText(shown)))
        return false;
    for (const QChar c : shown) {
        // One line of characters that stand alone: no line breaks, mnemonics, surrogates or combining marks.
        if (c.isSurrogate() || c.category() == QChar::Mark_NonSpacing || c.category() == QChar::Mark_Enclosing
            || c == QLatin1Char('\n') || c == QLatin1Char('&') || c.direction() == QChar::DirR
            || c.direction() == QChar::DirAL)
            return false;
    }
    // QFontInfo gives the size of the font really used, also for one set in points. The limit
    // itself stays with QLabel: 64 pixels goes there, 65 is drawn here.
    return QFontInfo(font()).pixelSize() > Largest_Cached_Glyph;
}

// The reference points into the hash, and a later insert may move the entries, so use it before
// the next call.
const Large_Text_Label::Glyph& Large_Text_Label::Glyph_Of(QChar c, const QColor& colour)
{
    const auto key = qMakePair(c.unicode(), colour.rgba());
    auto found = Glyphs.find(key);
    if (found != Glyphs.end())
        return *found;
    const QFontMetricsF metrics(font());
    Glyph glyph;
    glyph.Advance = metrics.horizontalAdvance(c);
    // Only the ink, on whole pixels from the pen's place: a blank is nothing to draw.
    const QRectF ink = metrics.boundingRect(c);
    // A blank is stored with its advance and a null picture, so paintEvent moves the pen on and
    // draws nothing.
    if (ink.isEmpty())
        return *Glyphs.insert(key, glyph);
    // Ink from (1.3, -50.2) to (30.6, 0.4) aligns to 30 by 52 pixels at (1, -51), and with the
    // border becomes 34 by 56 at (-1, -53). The text is then drawn at (1, 53) inside the picture.
    const QRect box = ink.toAlignedRect().adjusted(-2, -2, 2, 2);
    glyph.Offset = box.topLeft();
    const qreal ratio = devicePixelRatioF();
    QPixmap picture(box.size() * ratio);
    picture.setDevicePixelRatio(ratio);
    picture.fill(Qt::transparent);
    {
        // The block ends the painter before the picture is copied into the glyph.
        QPainter painter(&picture);
        painter.setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing);
        painter.setFont(font());
        painter.setPen(colour);
        painter.drawText(-QPointF(box.topLeft()), QString(c));
    }
    glyph.Picture = picture;
    return *Glyphs.insert(key, glyph);
}

void Large_Text_Label::paintEvent(QPaintEvent* event)
{
    if (!Draws_Itself()) {
        QLabel::paintEvent(event);
        return;
    }
    if (devicePixelRatioF() != Glyphs_Ratio) {
        Glyphs.clear();
        Glyphs_Ratio = devicePixelRatioF();
    }
    QPainter painter(this);
    drawFrame(&painter);
    const QString shown = text();
    const QColor colour = palette().color(isEnabled() ? QPalette::Active : QPalette::Disabled, foregroundRole());
    qreal width = 0;
    // This pass also makes any missing picture, so the drawing pass below finds them all.
    for (const QChar c : shown)
        width += Glyph_Of(c, colour).Advance;
    const QFontMetricsF metrics(font());
    const int m = margin();
    const QRect box = contentsRect().adjusted(m, m, -m, -m);
    // Placed as QLabel places one line of text.
    const QRect place = QStyle::alignedRect(layoutDirection(), QStyle::visualAlignment(layoutDirection(), alignment()),
        QSize(int(std::ceil(width)), int(std::ceil(metrics.height()))), box);
    // Set after the frame is drawn, so only a text larger than the box is cut.
    painter.setClipRect(box);
    const qreal baseline = place.top() + metrics.ascent();
    qreal x = place.left();
    for (const QChar c : shown) {
        const Glyph& glyph = Glyph_Of(c, colour);
        if (!glyph.Picture.isNull())
            painter.drawPixmap(QPointF(x, baseline) + glyph.Offset, glyph.Picture);
        x += glyph.Advance;
    }
}

void Large_Text_Label::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::FontChange || event->type() == QEvent::StyleChange)
        Glyphs.clear();
    QLabel::changeEvent(event);
}
