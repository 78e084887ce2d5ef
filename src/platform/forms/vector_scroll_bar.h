#pragma once
#include "platform/forms/vector_controls.h"

// A horizontal scroll bar: a trough with a box thumb, stepping by one. A press on the trough sets the value the
// pointer points at, as a track bar does.
class Vector_Scroll_Bar : public Vector_Track_Bar
{
public:
    explicit Vector_Scroll_Bar(QGraphicsItem* parent = nullptr, const QString& name = {});

protected:
    void Paint(QPainter& painter) override;
};
