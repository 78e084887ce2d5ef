#include "platform/forms/vector_item.h"
#include <QGraphicsSceneMouseEvent>
#include <QPainter>
#include <QRegion>
#include <QTransform>
#include <QWidget>

namespace
{
// The window repainting now (one at a time, on the GUI thread), and the widget the item being drawn draws for.
const QWidget* Repaint_Viewport = nullptr;
const QRegion* Repaint_Region = nullptr;
const QWidget* Drawing_For = nullptr;
} // namespace

void Vector_Item::Set_Repaint_Region(const QWidget* viewport, const QRegion* region)
{
    Repaint_Viewport = viewport;
    Repaint_Region = region;
}

namespace
{
// The device pixels drawing in `rect` may change. Two pixels more on every side: what the painter draws for a
// rectangle reaches at most into the next pixel, and the glyphs of a text scaled by the window are placed on the
// device within one pixel of their metrics.
QRect Device_Rect(const QPainter& painter, const QRectF& rect)
{
    return painter.transform().mapRect(rect).toAlignedRect().adjusted(-2, -2, 2, 2);
}
} // namespace

namespace
{
// The item draws straight onto the viewport its window repaints (not into a picture of its own).
bool Drawing_Into_Repaint(const QPainter& painter)
{
    return Drawing_For && Drawing_For == Repaint_Viewport && Repaint_Region && painter.device() == Repaint_Viewport;
}
} // namespace

bool Vector_Item::Outside_Repaint(const QPainter& painter, const QRectF& rect) const
{
    if (!Drawing_Into_Repaint(painter))
        return false;
    return !Repaint_Region->intersects(Device_Rect(painter, rect));
}

bool Vector_Item::Wholly_Repainted(const QPainter& painter, const QRectF& rect) const
{
    if (!Drawing_Into_Repaint(painter))
        return true;
    const QRect device = Device_Rect(painter, rect);
    // Mostly one rectangle of the region holds it all. (QRegion::contains() of a rectangle tells an overlap only.)
    for (const QRect& r : *Repaint_Region)
        if (r.contains(device))
            return true;
    return Repaint_Region->rectCount() > 1 && QRegion(device).subtracted(*Repaint_Region).isEmpty();
}

Vector_Item::Vector_Item(QGraphicsItem* parent, const QString& name)
    : QGraphicsObject(parent)
{
    setObjectName(name);
    setAcceptHoverEvents(true);
    setAcceptedMouseButtons(Qt::LeftButton | Qt::RightButton | Qt::MiddleButton);
}

void Vector_Item::Set_Size(QSizeF size)
{
    size = size.expandedTo(QSizeF(0, 0));
    if (size == Size_)
        return;
    prepareGeometryChange();
    Size_ = size;
    update();
    emit Resized();
}

void Vector_Item::Set_Bounds(qreal x, qreal y, qreal width, qreal height)
{
    setPos(x, y);
    Set_Size(QSizeF(width, height));
}

void Vector_Item::Set_Scale(qreal x, qreal y)
{
    if (x == Scale_X_ && y == Scale_Y_)
        return;
    Scale_X_ = x;
    Scale_Y_ = y;
    Apply_Scale();
}

void Vector_Item::Apply_Scale()
{
    setTransform(QTransform::fromScale(Scale_X_, Scale_Y_));
}

void Vector_Item::Set_Rotation(qreal degrees)
{
    // The scene repaints the item's place on every turn, even one to the same angle.
    if (degrees != rotation())
        setRotation(degrees);
}

void Vector_Item::Set_Hit_Test(bool on)
{
    if (on == Hit_Test_)
        return;
    prepareGeometryChange();
    Hit_Test_ = on;
    setAcceptedMouseButtons(on ? Qt::LeftButton | Qt::RightButton | Qt::MiddleButton : Qt::NoButton);
    setAcceptHoverEvents(on);
}

Vector_Item* Vector_Item::Find(const QString& name)
{
    if (objectName() == name)
        return this;
    for (QGraphicsItem* child : childItems()) {
        if (auto* item = dynamic_cast<Vector_Item*>(child)) {
            if (Vector_Item* found = item->Find(name))
                return found;
        }
    }
    return nullptr;
}

QRectF Vector_Item::boundingRect() const
{
    // A pen of one unit draws half outside the outline.
    return QRectF(QPointF(0, 0), Size_).adjusted(-1, -1, 1, 1);
}

QPainterPath Vector_Item::shape() const
{
    QPainterPath path;
    if (Hit_Test_)
        path.addRect(QRectF(QPointF(0, 0), Size_));
    return path;
}

bool Vector_Item::contains(const QPointF& point) const
{
    return Hit_Test_ && QRectF(QPointF(0, 0), Size_).contains(point);
}

void Vector_Item::paint(QPainter* painter, const QStyleOptionGraphicsItem*, QWidget* widget)
{
    if (In_Background_Layer && widget)
        return;
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing, true);
    if (!isEnabled() && Fades_When_Disabled())
        painter->setOpacity(painter->opacity() * Disabled_Opacity);
    Drawing_For = widget;
    Paint(*painter);
    Drawing_For = nullptr;
    painter->restore();
}

void Vector_Item::Paint(QPainter&) { }

QVariant Vector_Item::itemChange(GraphicsItemChange change, const QVariant& value)
{
    // The explicit wish is kept by Qt: the group's enabling brings the control back.
    if (change == ItemEnabledChange && value.toBool() && parentItem() && !parentItem()->isEnabled())
        return false;
    return QGraphicsObject::itemChange(change, value);
}

void Vector_Item::mousePressEvent(QGraphicsSceneMouseEvent* event)
{
    event->accept();
    emit Mouse_Down(event->button(), event->pos());
}

void Vector_Item::mouseMoveEvent(QGraphicsSceneMouseEvent* event)
{
    emit Mouse_Move(event->buttons(), event->pos());
}

void Vector_Item::mouseReleaseEvent(QGraphicsSceneMouseEvent* event)
{
    emit Mouse_Up(event->button(), event->pos());
    if (event->button() == Qt::LeftButton && contains(event->pos()))
        emit Clicked();
}

void Vector_Item::hoverEnterEvent(QGraphicsSceneHoverEvent*)
{
    Hovered = true;
    update();
    emit Mouse_Enter();
}

void Vector_Item::hoverLeaveEvent(QGraphicsSceneHoverEvent*)
{
    Hovered = false;
    update();
    emit Mouse_Leave();
}

Vector_Layout::Vector_Layout(QGraphicsItem* parent, const QString& name)
    : Vector_Item(parent, name)
{
    Set_Hit_Test(false);
}
