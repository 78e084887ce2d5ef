#pragma once
#include <QPointF>
#include <QRectF>
#include <QSizeF>

// Where an object dragged over the diagram may go: its top-left corner kept so that the whole object stays inside
// the area (an object larger than the area sits at the area's left or top edge).
QPointF Diagram_3D_Clamp_Object(QPointF proposed, QSizeF object, const QRectF& area);

// The main window's panels with the diagram maximised or not, in the window layout's coordinates. The design has
// the diagram on top, the view buttons under it, then the lambda and oscilloscope panels and the error line;
// maximised, the diagram reaches down to the view buttons, which sit right above the error line.
struct Main_Panels_3D {
    QRectF Diagram;
    QRectF View_Buttons;
    bool Traces_Visible = true;
};
Main_Panels_3D CLB_3D_Main_Panels(bool maximised);
