#include "calibration/forms/trend_images.h"
#include <QPaintEvent>
#include <QPainter>
#include <QVarLengthArray>

namespace
{
// The trend's line on a painter whose origin is the trend's top-left corner.
void Paint_Lambda_Line(QPainter& painter, const Lambda_Trend& trend, const QColor& line)
{
    if (trend.Count() < 0)
        return;
    painter.setPen(QPen(line, 2, Qt::SolidLine));
    QPoint previous(0, trend.Row(0));
    if (trend.Count() == 0) {
        painter.drawPoint(previous);
        return;
    }
    // The segments in one call: the painter sets up its pen once, not once a segment, at every reply.
    QVarLengthArray<QLine, 256> segments;
    segments.reserve(trend.Count());
    for (int k = 1; k <= trend.Count(); ++k) {
        const QPoint next(trend.X(k), trend.Row(k));
        segments.append(QLine(previous, next));
        previous = next;
    }
    painter.drawLines(segments.constData(), int(segments.size()));
}
} // namespace

QImage Draw_Lambda_Trend(const Lambda_Trend& trend, const QColor& line, const QColor& background)
{
    QImage image(std::max(trend.Width(), 1), std::max(trend.Height(), 1), QImage::Format_ARGB32_Premultiplied);
    image.fill(background);
    QPainter painter(&image);
    Paint_Lambda_Line(painter, trend, line);
    return image;
}

Lambda_Trend_Image::Lambda_Trend_Image(const QString& name, int points, QWidget* parent)
    : QLabel(parent)
    , Trend(points)
{
    setObjectName(name);
    setFrameShape(QFrame::Box);
    setMinimumSize(120, 60);
}

void Lambda_Trend_Image::Reset(int lambda_factor)
{
    Trend.Reset(contentsRect().width(), contentsRect().height(), lambda_factor);
    Draw();
}

void Lambda_Trend_Image::resizeEvent(QResizeEvent* event)
{
    QLabel::resizeEvent(event);
    Follow_Size();
}

void Lambda_Trend_Image::showEvent(QShowEvent* event)
{
    QLabel::showEvent(event);
    Follow_Size();
}

void Lambda_Trend_Image::Follow_Size()
{
    const QSize size = contentsRect().size();
    if (size.width() == Trend.Width() && size.height() == Trend.Height())
        return;
    Trend.Resize(size.width(), size.height());
    Draw();
}

void Lambda_Trend_Image::Draw()
{
    // Only the picture changes: no new pixmap, no layout pass, nothing at all while the page is hidden.
    update(contentsRect());
}

QImage Lambda_Trend_Image::Picture() const
{
    return Draw_Lambda_Trend(Trend, Line_Colour, Background);
}

void Lambda_Trend_Image::paintEvent(QPaintEvent* event)
{
    const QRect area = contentsRect();
    // Without a style sheet (whose rules may draw into the inside), a text or a picture the label draws only its
    // frame, which lies outside the inside: a new point repaints the inside alone, and the frame, clipped away, would
    // cost a tenth of the line at every reply.
    if (!area.contains(event->region().boundingRect()) || testAttribute(Qt::WA_StyleSheet) || !text().isEmpty()
        || !pixmap().isNull())
        QLabel::paintEvent(event);
    if (area.isEmpty())
        return;
    QPainter painter(this);
    painter.setClipRect(area);
    if (Background.alpha() != 0)
        painter.fillRect(area, Background);
    painter.translate(area.topLeft());
    Paint_Lambda_Line(painter, Trend, Line_Colour);
}

QImage Draw_Injector_Size_Bar(const Injector_Size_Zones& z, int height, int time, const Injector_Bar_Colours& colours)
{
    QImage image(std::max(z.Width, 1), std::max(height, 1), QImage::Format_ARGB32_Premultiplied);
    image.fill(colours.Bad);
    if (!z.Valid)
        return image;
    QPainter painter(&image);
    auto zone = [&](int from, int to, const QColor& colour) {
        painter.fillRect(QRect(QPoint(from, 0), QPoint(to - 1, height - 1)), colour);
    };
    zone(z.Medium_Low_From, z.Medium_Low_To, colours.Medium);
    zone(z.Medium_High_From, z.Medium_High_To, colours.Medium);
    zone(z.Good_From, z.Good_To, colours.Good);
    if (time > 0) {
        int left = 0, right = 0;
        z.Marker(time, left, right);
        zone(left, right, colours.Indicator);
    }
    return image;
}
