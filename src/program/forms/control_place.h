#pragma once
#include <QPointer>
#include <QRect>
#include <QSize>
#include <QString>

class QLayout;
class QWidget;

// Where a control stood before another window borrowed it: its parent, the layout cell or slot that held it,
// its geometry, whether it was hidden and its hint. Restoring puts it back exactly there.
struct Control_Place {
    QPointer<QWidget> Control;
    QPointer<QWidget> Parent;
    QPointer<QLayout> Layout; // null when the parent places it by geometry
    bool Grid = false;
    int Index = -1; // slot of a box layout
    int Row = 0, Column = 0, Row_Span = 1, Column_Span = 1;
    int Stretch = 0;
    Qt::Alignment Alignment;
    QRect Geometry;
    QSize Minimum_Size; // the borrowing window may hold a control at a size of its own
    bool Hidden = false;
    QString Hint;
};

// Remembers the control's place (it has not moved yet).
Control_Place Take_Control_Place(QWidget* control);
// Puts the control back; a parent or layout gone meanwhile leaves it with its last parent, hidden.
void Restore_Control_Place(const Control_Place& place);
// The layout (perhaps nested) that holds the control, or null.
QLayout* Layout_Holding(QWidget* control);
