/*
 * Adds decorative frames beside existing controls and keeps weak pointers to them, so that the
 * outlines can be switched and recoloured together. A frame shares its control's parent, which
 * lets it use the control's own coordinates, and it is numbered by its place in the table.
 */
#include "ui3d/forms/frames_3d.h"
#include "platform/forms/vector_hud.h"
#include "platform/forms/vector_shapes.h"

namespace
{
// First in the parent's drawing order: under the controls it frames.
void Put_Behind_Siblings(QGraphicsItem& item)
{
    // Siblings left at the default z of 0 are drawn after it.
    item.setZValue(-1);
}
} // namespace

int Frames_3D::Add_Panel_Frame(Vector_Item& group, qreal opacity)
{
    if (Panel_Count() >= Capacity)
        return 0;
    auto* panel = new Vector_Panel(group.parentItem());
    panel->Set_Bounds(group.x(), group.y(), group.Width(), group.Height());
    panel->setOpacity(opacity);
    Put_Behind_Siblings(*panel);
    Panels.push_back(panel);
    return Panel_Count();
}

int Frames_3D::Add_Callout_Frame(Vector_Item& label, qreal margin, qreal radius_x, qreal radius_y)
{
    if (Callout_Count() >= Capacity)
        return 0;
    auto* callout = new Vector_Callout(label.parentItem());
    // A label at (10, 20) of 40 x 12 with margin 2 gets an outline at (8, 18) of 44 x 16.
    callout->Set_Bounds(
        label.x() - margin, label.y() - margin, label.Width() + 2 * margin, label.Height() + 2 * margin);
    callout->Set_Corner_Radii(radius_x, radius_y);
    callout->Set_Stroke(Frame_Colour, margin);
    callout->setVisible(false);
    Put_Behind_Siblings(*callout);
    Callouts.push_back(callout);
    return Callout_Count();
}

void Frames_3D::Show_Callout_Frames(bool visible)
{
    // Entries whose item is gone stay in the table as null, so the numbers of the others do not
    // shift.
    for (const QPointer<Vector_Callout>& callout : Callouts)
        if (callout)
            callout->setVisible(visible);
}

void Frames_3D::Color_Callout_Frames(const QColor& colour)
{
    Frame_Colour = colour;
    for (const QPointer<Vector_Callout>& callout : Callouts)
        if (callout)
            callout->Set_Stroke(colour, callout->Stroke_Thickness());
}
