#pragma once
#include "platform/forms/vector_controls.h"

// A value box that is its own slider: it shows the value as a number over a thin bar of how far it lies between
// the minimum and the maximum; pressing or dragging along it sets the value the pointer points at, the wheel steps
// it by one Frequency.
class Vector_Combo_Track_Bar : public Vector_Track_Bar
{
    Q_OBJECT
public:
    explicit Vector_Combo_Track_Bar(QGraphicsItem* parent = nullptr, const QString& name = {});
    // A new range; the value is clamped into it (Changed follows when it moves).
    void Set_Range(qreal min, qreal max);
    // Decimals of the shown number.
    int Decimals = 0;
    QString Text() const;

protected:
    void wheelEvent(QGraphicsSceneWheelEvent* event) override;
    void Paint(QPainter& painter) override;

private:
    QFont Font_;
};
