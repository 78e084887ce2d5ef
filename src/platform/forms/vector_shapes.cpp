#include "platform/forms/vector_shapes.h"
#include <QPainter>

Vector_Rectangle::Vector_Rectangle(QGraphicsItem* parent, const QString& name)
    : Vector_Item(parent, name)
{
}

void Vector_Rectangle::Set_Fill(const QColor& fill)
{
    Fill_ = fill;
    update();
}

void Vector_Rectangle::Set_Stroke(const QColor& stroke, qreal thickness)
{
    Stroke_ = stroke;
    Thickness = thickness;
    update();
}

void Vector_Rectangle::Set_Corner_Radius(qreal radius)
{
    Radius = radius;
    update();
}

void Vector_Rectangle::Paint(QPainter& painter)
{
    painter.setBrush(Fill_);
    painter.setPen(Stroke_.alpha() == 0 ? QPen(Qt::NoPen) : QPen(Stroke_, Thickness));
    painter.drawRoundedRect(QRectF(QPointF(0, 0), Size()), Radius, Radius);
}
