/*
 * Limits a dragged object to its area and lays out the main window's panels, as plain arithmetic
 * that touches no widget.
 */
#include "ui3d/view_geometry_3d.h"
#include <algorithm>

QPointF Diagram_3D_Clamp_Object(QPointF proposed, QSizeF object, const QRectF& area)
{
    // The maximum is applied last so that the left edge wins for an oversized object; std::clamp
    // would not allow crossed limits.
    const qreal x = std::max(area.left(), std::min(proposed.x(), area.right() - object.width()));
    const qreal y = std::max(area.top(), std::min(proposed.y(), area.bottom() - object.height()));
    return { x, y };
}

Main_Panels_3D CLB_3D_Main_Panels(bool maximised)
{
    constexpr qreal Width = 604;
    constexpr qreal Gap = 4;
    constexpr qreal Diagram_Height = 300;
    constexpr qreal Buttons_Height = 28;
    constexpr qreal Error_Top = 491;
    Main_Panels_3D p;
    if (!maximised) {
        p.Diagram = QRectF(0, 0, Width, Diagram_Height);
        p.View_Buttons = QRectF(0, Diagram_Height + Gap, Width, Buttons_Height);
        return p;
    }
    // Worked out upwards from the error line: the buttons start at 491 - 4 - 28 = 459, which
    // leaves the diagram a height of 455.
    p.View_Buttons = QRectF(0, Error_Top - Gap - Buttons_Height, Width, Buttons_Height);
    p.Diagram = QRectF(0, 0, Width, p.View_Buttons.top() - Gap);
    p.Traces_Visible = false;
    return p;
}
