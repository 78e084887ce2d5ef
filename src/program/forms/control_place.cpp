/*
 * Records where a widget sits so that another window can borrow it and later give it back.
 * Take_Control_Place has to run before the move, since it reads the parent, geometry and layout
 * position of that moment; Restore_Control_Place undoes the move from this record. Both search for
 * the layout, because a widget knows its parent but not which nested layout holds it.
 */
#include "program/forms/control_place.h"
#include <QBoxLayout>
#include <QGridLayout>
#include <QWidget>

namespace
{

QLayout* Find_In(QLayout* layout, QWidget* control)
{
    if (!layout)
        return nullptr;
    if (layout->indexOf(control) >= 0)
        return layout;
    // Items that are widgets or spacers return a null layout, which the check at the top of the
    // recursive call absorbs.
    for (int i = 0; i < layout->count(); ++i)
        if (QLayout* inner = Find_In(layout->itemAt(i)->layout(), control))
            return inner;
    return nullptr;
}

} // namespace

QLayout* Layout_Holding(QWidget* control)
{
    QWidget* parent = control ? control->parentWidget() : nullptr;
    return parent ? Find_In(parent->layout(), control) : nullptr;
}

Control_Place Take_Control_Place(QWidget* control)
{
    Control_Place place;
    place.Control = control;
    if (!control)
        return place;
    place.Parent = control->parentWidget();
    place.Geometry = control->geometry();
    place.Minimum_Size = control->minimumSize();
    place.Hidden = control->isHidden();
    place.Hint = control->toolTip();
    QLayout* layout = Layout_Holding(control);
    place.Layout = layout;
    if (!layout)
        return place;
    const int index = layout->indexOf(control);
    place.Index = index;
    place.Alignment = layout->itemAt(index)->alignment();
    if (auto* grid = qobject_cast<QGridLayout*>(layout)) {
        place.Grid = true;
        grid->getItemPosition(index, &place.Row, &place.Column, &place.Row_Span, &place.Column_Span);
    } else if (auto* box = qobject_cast<QBoxLayout*>(layout)) {
        place.Stretch = box->stretch(index);
    }
    return place;
}

void Restore_Control_Place(const Control_Place& place)
{
    QWidget* control = place.Control;
    if (!control)
        return;
    if (!place.Parent) {
        control->hide();
        return;
    }
    control->setMinimumSize(place.Minimum_Size);
    if (control->parentWidget() != place.Parent)
        control->setParent(place.Parent);
    if (QLayout* layout = place.Layout) {
        // Leaving a layout of the borrowing window first, in case the parent was the same.
        if (QLayout* current = Layout_Holding(control); current && current != layout)
            current->removeWidget(control);
        // A control still in its layout is not added twice. The box index is capped at the current
        // count: recorded index 5 in a box now holding 3 items inserts at 3, the end.
        if (layout->indexOf(control) < 0) {
            if (auto* grid = qobject_cast<QGridLayout*>(layout); grid && place.Grid)
                grid->addWidget(control, place.Row, place.Column, place.Row_Span, place.Column_Span, place.Alignment);
            else if (auto* box = qobject_cast<QBoxLayout*>(layout))
                box->insertWidget(std::min(place.Index, box->count()), control, place.Stretch, place.Alignment);
            else
                layout->addWidget(control);
        }
    } else {
        control->setGeometry(place.Geometry);
    }
    control->setToolTip(place.Hint);
    // Comes last because setParent hides a widget, so the recorded visibility must be applied
    // after it.
    control->setHidden(place.Hidden);
}
