#pragma once
#include "platform/forms/vector_hud.h"
#include "platform/forms/vector_shapes.h"
#include <QColor>
#include <QPointer>
#include <vector>

// The frames the 3D windows draw around groups of controls: translucent panels behind a group, and thin rounded
// outlines around value labels. All outlines are shown, hidden and recoloured together; each table holds at most
// 50 frames, in creation order. The items belong to their windows' scenes; the tables only point at them.
class Frames_3D
{
public:
    static constexpr int Capacity = 50;

    // A panel behind `group` (same parent, place and size) at the opacity given, under the group's controls.
    // Returns its number (1..50), or 0 when the table is full.
    int Add_Panel_Frame(Vector_Item& group, qreal opacity);
    // An outline `margin` outside `label`, hidden until the outlines are shown. Returns its number, or 0.
    int Add_Callout_Frame(Vector_Item& label, qreal margin, qreal radius_x, qreal radius_y);
    void Show_Callout_Frames(bool visible);
    void Color_Callout_Frames(const QColor& colour);

    int Panel_Count() const { return int(Panels.size()); }
    int Callout_Count() const { return int(Callouts.size()); }
    // By number (1..count).
    Vector_Panel* Panel(int number) const { return Panels.at(size_t(number - 1)); }
    Vector_Callout* Callout(int number) const { return Callouts.at(size_t(number - 1)); }
    // The outline colour new frames take ("Color_Frame").
    QColor Frame_Colour { Qt::white };

private:
    // A window gone takes its frames with it.
    std::vector<QPointer<Vector_Panel>> Panels;
    std::vector<QPointer<Vector_Callout>> Callouts;
};
