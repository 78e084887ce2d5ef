/*
 * Draws a track bar's value as a box thumb in a rounded trough; value and range come from the base
 * class.
 */
#include "platform/forms/vector_scroll_bar.h"
#include <QPainter>

Vector_Scroll_Bar::Vector_Scroll_Bar(QGraphicsItem* parent, const QString& name)
    : Vector_Track_Bar(parent, name)
{
}

void Vector_Scroll_Bar::Paint(QPainter& painter)
{
    constexpr qreal Thumb = 10;
    const qreal w = Width(), h = Height();
    painter.setPen(QPen(QColor(255, 255, 255, isEnabled() ? 120 : 50), 1));
    painter.setBrush(QColor(0, 0, 0, 90));
    painter.drawRoundedRect(QRectF(0.5, 0.5, w - 1, h - 1), 2, 2);
    const qreal span = Max - Min;
    const qreal at = span > 0 ? (Value() - Min) / span : 0;
    // The left edge travels over the width less the thumb: 110 wide and half way gives 50.
    const qreal x = at * std::max<qreal>(0, w - Thumb);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(255, 255, 255, isEnabled() ? 170 : 50));
    painter.drawRoundedRect(QRectF(x + 1, 2, Thumb - 2, h - 4), 2, 2);
}
