#include "platform/forms/vector_label.h"
#include "platform/forms/vector_hud.h"
#include <QFontMetricsF>
#include <QPainter>
#include <algorithm>
#include <cmath>
#include <limits>

Vector_Label::Vector_Label(QGraphicsItem* parent, const QString& name, const QString& text)
    : Vector_Item(parent, name)
    , Text_(text)
{
    Font_.setPixelSize(11);
    Set_Hit_Test(false);
}

void Vector_Label::Set_Text(const QString& text)
{
    if (text == Text_)
        return;
    Text_ = text;
    Lay_Out_Again();
}

void Vector_Label::Set_Font(const QFont& font)
{
    if (font == Font_)
        return;
    Font_ = font;
    Lay_Out_Again();
}

void Vector_Label::Set_Colour(const QColor& colour)
{
    if (colour == Colour_)
        return;
    Colour_ = colour;
    update();
}

void Vector_Label::Set_Alignment(Qt::Alignment alignment)
{
    if (alignment == Alignment)
        return;
    Alignment = alignment;
    Lay_Out_Again();
}

void Vector_Label::Set_Word_Wrap(bool on)
{
    if (on == Wrap)
        return;
    Wrap = on;
    Lay_Out_Again();
}

namespace
{
// A text broken into lines as a label lays it out in its box; returns the height of all lines.
qreal Break_Into_Lines(QTextLayout& layout, qreal line_width, qreal box_height)
{
    const QFontMetricsF metrics(layout.font());
    const qreal leading = metrics.leading();
    qreal height = -leading;
    layout.beginLayout();
    for (;;) {
        QTextLine line = layout.createLine();
        if (!line.isValid())
            break;
        line.setLineWidth(line_width);
        height += leading;
        // Lines start on whole pixels.
        height = std::ceil(height);
        line.setPosition(QPointF(0, height));
        height += line.ascent() + line.descent();
        // Lines below the box are not drawn.
        if (height >= box_height)
            break;
    }
    layout.endLayout();
    return height;
}

QTextOption Wrap_Option(Qt::LayoutDirection direction, bool break_words)
{
    QTextOption option;
    option.setTextDirection(direction);
    option.setAlignment(Qt::AlignLeft);
    if (break_words)
        option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    return option;
}
} // namespace

qreal Vector_Label::Wrapped_Height(qreal width) const
{
    if (Text_.isEmpty())
        return QFontMetricsF(Font_).height();
    // Asked again at every change of the window's texts: the same text at the same width is not broken again.
    if (Wrapped && Wrapped->first == width)
        return Wrapped->second;
    QString text = Text_;
    text.replace(QLatin1Char('\n'), QChar::LineSeparator);
    QTextLayout layout(text, Font_);
    layout.setTextOption(Wrap_Option(Qt::LeftToRight, Break_Words));
    const qreal height = Break_Into_Lines(layout, std::max<qreal>(0, width), std::numeric_limits<qreal>::max());
    Wrapped = std::make_pair(width, height);
    return height;
}

void Vector_Label::Lay_Out_Again()
{
    Laid_Out_Valid = false;
    Laid_Out_Ink.reset();
    Wrapped.reset();
    update();
}

void Vector_Label::Set_Break_Long_Words(bool on)
{
    if (on == Break_Words)
        return;
    Break_Words = on;
    Lay_Out_Again();
}

void Vector_Label::Paint(QPainter& painter)
{
    painter.setFont(Font_);
    const QColor colour = Readable_On_HUD(this, Colour_);
    painter.setPen(isEnabled() ? colour : QColor(colour.red(), colour.green(), colour.blue(), colour.alpha() / 2));
    const QSizeF box = Size();
    if (Wrap || Text_.contains(QLatin1Char('\n'))) {
        Paint_Lines(painter);
        return;
    }
    if (!Laid_Out_Valid) {
        Laid_Out.setTextFormat(Qt::PlainText);
        Laid_Out.setText(Text_);
        // The painter takes the translation out of its transform before it compares it with the one the text was
        // laid out for: prepared with a translation, the text would be laid out again at every draw.
        const QTransform t = painter.transform();
        Laid_Out.prepare(QTransform(t.m11(), t.m12(), t.m13(), t.m21(), t.m22(), t.m23(), 0, 0, t.m33()), Font_);
        Laid_Out_Valid = true;
        Laid_Out_Ink.reset();
    }
    const QSizeF text = Laid_Out.size();
    QPointF at;
    if (Alignment & Qt::AlignHCenter)
        at.setX((box.width() - text.width()) / 2);
    else if (Alignment & Qt::AlignRight)
        at.setX(box.width() - text.width());
    if (Alignment & Qt::AlignVCenter)
        at.setY((box.height() - text.height()) / 2);
    else if (Alignment & Qt::AlignBottom)
        at.setY(box.height() - text.height());
    // The text stays inside its box.
    const bool clip = text.width() > box.width() || text.height() > box.height();
    // A repaint of a neighbour's place that only touches the box leaves the text as it is.
    if (!Wholly_Repainted(painter, QRectF(QPointF(0, 0), box))) {
        if (!Laid_Out_Ink)
            Laid_Out_Ink = Ink_Of(Text_, QFontMetricsF(Font_).ascent(), text.width(), text.height());
        QRectF ink = Laid_Out_Ink->translated(at);
        if (clip)
            ink &= QRectF(QPointF(0, 0), box);
        if (Outside_Repaint(painter, ink))
            return;
    }
    if (clip) {
        painter.save();
        painter.setClipRect(QRectF(QPointF(0, 0), box), Qt::IntersectClip);
    }
    painter.drawStaticText(at, Laid_Out);
    if (clip)
        painter.restore();
}

QRectF Vector_Label::Ink_Of(const QString& text, qreal ascent, qreal width, qreal line_height) const
{
    const QRectF glyphs = QFontMetricsF(Font_).boundingRect(text).translated(0, ascent);
    return glyphs | QRectF(0, 0, width, line_height);
}

void Vector_Label::Lay_Out_Lines(const QPainter& painter)
{
    const QPaintDevice* device = painter.device();
    const qreal dpi_x = device ? device->logicalDpiX() : 0, dpi_y = device ? device->logicalDpiY() : 0;
    const QSizeF box = Size();
    if (Laid_Out_Valid && Laid_Out_Lines && Laid_Out_Lines->Dpi_X == dpi_x && Laid_Out_Lines->Dpi_Y == dpi_y
        && Laid_Out_Lines->Box == box)
        return;
    // As the painter takes a text for a rectangle: a line feed breaks the line, a carriage return or a tab is a
    // blank; without word wrap a line is as long as its text.
    QString text = Text_;
    for (QChar& c : text) {
        if (c == QLatin1Char('\n'))
            c = QChar::LineSeparator;
        else if (c == QLatin1Char('\r') || c == QLatin1Char('\t'))
            c = QLatin1Char(' ');
    }
    auto lines = std::make_unique<Lines>();
    lines->Dpi_X = dpi_x;
    lines->Dpi_Y = dpi_y;
    lines->Box = box;
    const QFont font = painter.font();
    lines->Layout.setText(text);
    lines->Layout.setFont(font);
    lines->Layout.setTextOption(Wrap_Option(painter.layoutDirection(), Break_Words));
    lines->Layout.setCacheEnabled(true);
    if (text.isEmpty()) {
        lines->Height = QFontMetricsF(font).height();
    } else {
        const qreal line_width = Wrap ? std::max<qreal>(0, box.width()) : qreal(0x01000000);
        lines->Height = Break_Into_Lines(lines->Layout, line_width, box.height());
        for (int i = 0; i < lines->Layout.lineCount(); ++i)
            lines->Width = std::max(lines->Width, lines->Layout.lineAt(i).naturalTextWidth());
    }
    Laid_Out_Lines = std::move(lines);
    Laid_Out_Valid = true;
}

void Vector_Label::Paint_Lines(QPainter& painter)
{
    Lay_Out_Lines(painter);
    const Lines& lines = *Laid_Out_Lines;
    if (Text_.isEmpty())
        return;
    const QRectF box(QPointF(0, 0), Size());
    qreal y = 0;
    if (Alignment & Qt::AlignBottom)
        y = box.height() - lines.Height;
    else if (Alignment & Qt::AlignVCenter)
        y = (box.height() - lines.Height) / 2;
    qreal x = 0;
    if (Alignment & Qt::AlignRight)
        x = box.width() - lines.Width;
    else if (Alignment & Qt::AlignHCenter)
        x = (box.width() - lines.Width) / 2;
    // The text stays inside its box.
    const bool clip = !box.contains(QRectF(x, y, lines.Width, lines.Height));
    if (clip) {
        painter.save();
        painter.setClipRect(box, Qt::IntersectClip);
    }
    // Each line is placed in the box on its own; a line whose ink lies outside what is repainted is left as it is.
    std::vector<QRectF>& ink = Laid_Out_Lines->Ink;
    const bool whole = Wholly_Repainted(painter, box);
    const QString& text = lines.Layout.text();
    for (int i = 0; i < lines.Layout.lineCount(); ++i) {
        const QTextLine line = lines.Layout.lineAt(i);
        const qreal advance = line.horizontalAdvance();
        qreal line_x = 0;
        if (Alignment & Qt::AlignRight)
            line_x = box.width() - advance;
        else if (Alignment & Qt::AlignHCenter)
            line_x = (box.width() - advance) / 2;
        if (!whole) {
            if (ink.size() <= size_t(i))
                ink.push_back(Ink_Of(text.mid(line.textStart(), line.textLength()), line.ascent(),
                    line.naturalTextWidth(), line.height()));
            QRectF place = ink[size_t(i)].translated(line_x + line.x(), y + line.y());
            if (clip)
                place &= box;
            if (Outside_Repaint(painter, place))
                continue;
        }
        line.draw(&painter, QPointF(line_x, y));
    }
    if (clip)
        painter.restore();
}
