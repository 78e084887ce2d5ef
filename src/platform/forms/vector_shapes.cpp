/*
 * Paints the simple items of a vector window: filled shapes, lines, outlines, pictures and areas
 * drawn by a function. Setters store their value and call update(); the drawing waits for Paint,
 * which works in the item's own coordinates from (0, 0) to Size(). The filled shapes share
 * Prepare, which has to run before they draw because it sets both brush and pen.
 */
#include "platform/forms/vector_shapes.h"
#include <QPainter>
#include <QtMath>
#include <algorithm>
#include <cmath>

Vector_Filled_Shape::Vector_Filled_Shape(QGraphicsItem* parent, const QString& name)
    : Vector_Item(parent, name)
{
}

void Vector_Filled_Shape::Set_Fill(const QColor& fill)
{
    if (fill == Fill_)
        return;
    Fill_ = fill;
    update();
}

void Vector_Filled_Shape::Set_Stroke(const QColor& stroke, qreal thickness)
{
    if (stroke == Stroke_ && thickness == Thickness)
        return;
    Stroke_ = stroke;
    Thickness = thickness;
    update();
}

// A pen is centred on its path, so half of the thickness falls on each side: a thickness of 3
// returns 1.5, no outline returns 0.
qreal Vector_Filled_Shape::Prepare(QPainter& painter) const
{
    painter.setBrush(Fill_);
    if (Stroke_.alpha() == 0 || Thickness <= 0) {
        painter.setPen(Qt::NoPen);
        return 0;
    }
    painter.setPen(QPen(Stroke_, Thickness));
    return Thickness / 2;
}

Vector_Rectangle::Vector_Rectangle(QGraphicsItem* parent, const QString& name)
    : Vector_Filled_Shape(parent, name)
{
}

void Vector_Rectangle::Set_Corner_Radius(qreal radius)
{
    if (radius == Radius)
        return;
    Radius = radius;
    update();
}

void Vector_Rectangle::Paint(QPainter& painter)
{
    Prepare(painter);
    painter.drawRoundedRect(QRectF(QPointF(0, 0), Size()), Radius, Radius);
}

Vector_Circle::Vector_Circle(QGraphicsItem* parent, const QString& name)
    : Vector_Filled_Shape(parent, name)
{
}

void Vector_Circle::Paint(QPainter& painter)
{
    // With a 2 pixel outline in a 20 pixel box the ellipse runs from 1 to 19, so the outline ends
    // at the box edge.
    const qreal inset = Prepare(painter);
    painter.drawEllipse(QRectF(QPointF(0, 0), Size()).adjusted(inset, inset, -inset, -inset));
}

Vector_Line::Vector_Line(QGraphicsItem* parent, const QString& name, Type type)
    : Vector_Item(parent, name)
    , Type_(type)
{
    // The pivot lies half way along a side, so a new size moves it.
    connect(this, &Vector_Item::Resized, this, &Vector_Line::Place_Pivot);
}

void Vector_Line::Place_Pivot()
{
    // A turn keeps the start where it is.
    setTransformOriginPoint(Type_ == Type::Horizontal ? QPointF(0, Height() / 2) : QPointF(Width() / 2, 0));
}

void Vector_Line::Set_Stroke(const QColor& stroke, qreal thickness)
{
    if (stroke == Stroke_ && thickness == Thickness_)
        return;
    Stroke_ = stroke;
    Thickness_ = thickness;
    update();
}

// Lays the box unturned with the middle of its left edge on the start, then turns it about that
// point. From (10, 20) to (13, 24) with height 4, the box goes to (10, 18) with length 5 and turns
// by about 53.1 degrees, clockwise because y grows downwards.
void Vector_Line::Set_Ends(QPointF from, QPointF to)
{
    const QPointF d = to - from;
    const qreal height = std::max<qreal>(Height(), 1);
    Set_Bounds(from.x(), from.y() - height / 2, std::hypot(d.x(), d.y()), height);
    Set_Rotation(qRadiansToDegrees(std::atan2(d.y(), d.x())));
}

QPointF Vector_Line::Start() const
{
    // This has to stay the same point as the pivot in Place_Pivot, which a turn leaves in place.
    return mapToParent(Type_ == Type::Horizontal ? QPointF(0, Height() / 2) : QPointF(Width() / 2, 0));
}

void Vector_Line::Paint(QPainter& painter)
{
    if (Thickness_ <= 0 || Stroke_.alpha() == 0)
        return;
    // The default square cap would lengthen the line by half its thickness at each end.
    painter.setPen(QPen(Stroke_, Thickness_, Qt::SolidLine, Qt::FlatCap));
    if (Type_ == Type::Horizontal)
        painter.drawLine(QPointF(0, Height() / 2), QPointF(Width(), Height() / 2));
    else
        painter.drawLine(QPointF(Width() / 2, 0), QPointF(Width() / 2, Height()));
}

Vector_Callout::Vector_Callout(QGraphicsItem* parent, const QString& name)
    : Vector_Item(parent, name)
{
    Set_Hit_Test(false);
}

void Vector_Callout::Set_Stroke(const QColor& stroke, qreal thickness)
{
    if (stroke == Stroke_ && thickness == Thickness)
        return;
    Stroke_ = stroke;
    Thickness = thickness;
    update();
}

void Vector_Callout::Set_Corner_Radii(qreal x, qreal y)
{
    if (x == Radius_X && y == Radius_Y)
        return;
    Radius_X = x;
    Radius_Y = y;
    update();
}

void Vector_Callout::Paint(QPainter& painter)
{
    painter.setBrush(Qt::NoBrush);
    painter.setPen(QPen(Stroke_, Thickness));
    const qreal inset = Thickness / 2;
    const QRectF box = QRectF(QPointF(0, 0), Size()).adjusted(inset, inset, -inset, -inset);
    if (Radius_X > 0 || Radius_Y > 0)
        painter.drawRoundedRect(box, Radius_X, Radius_Y);
    else
        painter.drawRect(box);
}

Vector_Image::Vector_Image(QGraphicsItem* parent, const QString& name)
    : Vector_Item(parent, name)
{
}

void Vector_Image::Set_Image(const QImage& image)
{
    // A source still waiting would otherwise overwrite this image at the next read.
    Source_ = nullptr;
    Image_ = image;
    update();
}

void Vector_Image::Set_Image_Source(std::function<QImage()> source)
{
    // A source that has not run yet is replaced unused; the former image stays until the new one
    // runs.
    Source_ = std::move(source);
    update();
}

const QImage& Vector_Image::Image() const
{
    if (Source_) {
        // The source is taken out before it runs, so it runs once and later reads return the kept
        // image. If it reads Image() itself, it gets the former image instead of calling itself
        // again.
        const std::function<QImage()> source = std::move(Source_);
        Source_ = nullptr;
        Image_ = source();
    }
    return Image_;
}

void Vector_Image::Paint(QPainter& painter)
{
    const QImage& image = Image();
    if (!image.isNull())
        painter.drawImage(QRectF(QPointF(0, 0), Size()), image);
}

Vector_Drawing::Vector_Drawing(QGraphicsItem* parent, const QString& name)
    : Vector_Item(parent, name)
{
}

void Vector_Drawing::Set_Drawing(std::function<void(QPainter&)> drawing)
{
    Drawing = std::move(drawing);
    update();
}

void Vector_Drawing::Paint(QPainter& painter)
{
    if (!Drawing)
        return;
    // Intersecting narrows the clip the painter already has; replacing it could let the function
    // draw outside that clip.
    painter.setClipRect(QRectF(QPointF(0, 0), Size()), Qt::IntersectClip);
    Drawing(painter);
}
