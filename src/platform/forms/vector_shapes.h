#pragma once
#include "platform/forms/vector_item.h"
#include <QColor>

// A filled rectangle with an optional outline and rounded corners.
class Vector_Rectangle : public Vector_Item
{
    Q_OBJECT
public:
    explicit Vector_Rectangle(QGraphicsItem* parent = nullptr, const QString& name = {});
    void Set_Fill(const QColor& fill);
    QColor Fill() const { return Fill_; }
    void Set_Stroke(const QColor& stroke, qreal thickness = 1.0);
    void Set_Corner_Radius(qreal radius);

protected:
    void Paint(QPainter& painter) override;

private:
    QColor Fill_ { Qt::white };
    QColor Stroke_ { Qt::transparent };
    qreal Thickness = 1.0;
    qreal Radius = 0.0;
};
