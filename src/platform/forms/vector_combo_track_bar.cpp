/*
 * Paints a value as a number over a thin bar and steps it with the wheel; pressing and dragging
 * come from Vector_Track_Bar, whose Set_Value also clamps and signals the changes made here.
 */
#include "platform/forms/vector_combo_track_bar.h"
#include <QGraphicsSceneWheelEvent>
#include <QPainter>

Vector_Combo_Track_Bar::Vector_Combo_Track_Bar(QGraphicsItem* parent, const QString& name)
    : Vector_Track_Bar(parent, name)
{
    Font_.setPixelSize(11);
}

void Vector_Combo_Track_Bar::Set_Range(qreal min, qreal max)
{
    Min = min;
    Max = max;
    // Setting the value to itself clamps it: 80 becomes 50 after Set_Range(0, 50). A value that
    // stays still needs the update below, since its share of the range is another.
    Set_Value(Value());
    update();
}

QString Vector_Combo_Track_Bar::Text() const
{
    return QString::number(Value(), 'f', Decimals);
}

void Vector_Combo_Track_Bar::wheelEvent(QGraphicsSceneWheelEvent* event)
{
    if (!isEnabled())
        return;
    const qreal step = Frequency > 0 ? Frequency : 1;
    // Only the direction of the turn counts: one event is one step.
    Set_Value(Value() + (event->delta() > 0 ? step : -step));
    event->accept();
}

void Vector_Combo_Track_Bar::Paint(QPainter& painter)
{
    const QRectF box(0.5, 0.5, Width() - 1, Height() - 1);
    painter.setPen(QPen(QColor(255, 255, 255, 140), 1));
    painter.setBrush(QColor(0, 0, 0, 90));
    painter.drawRoundedRect(box, 3, 3);
    const qreal span = Max - Min;
    const qreal at = span > 0 ? (Value() - Min) / span : 0;
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(255, 255, 255, isEnabled() ? 110 : 40));
    painter.drawRect(QRectF(2, Height() - 4, std::max<qreal>(0, (Width() - 4) * at), 2));
    painter.setFont(Font_);
    painter.setPen(isEnabled() ? QColor(Qt::white) : QColor(255, 255, 255, 100));
    painter.drawText(box.adjusted(0, 0, 0, -3), Qt::AlignCenter, Text());
}
