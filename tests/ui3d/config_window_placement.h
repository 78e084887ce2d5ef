/*
 * Stands in for a window's placement by storing the geometry and stay-on-top flag it is given, and
 * passes each new size on to Window when that is set.
 */
#pragma once
#include "platform/forms/vector_window.h"
#include <QRect>
#include <QWidget>

// The configuration window's placement as the offscreen platform cannot give it.
struct Recorded_Placement : Vector_Window_Placement {
    QRect Place;
    bool On_Top = false;
    QWidget* Window = nullptr;
    QRect Geometry() const override { return Place; }
    void Set_Geometry(const QRect& geometry) override
    {
        Place = geometry;
        if (Window)
            Window->resize(geometry.size());
    }
    bool Stay_On_Top() const override { return On_Top; }
    void Set_Stay_On_Top(bool on) override { On_Top = on; }
};
