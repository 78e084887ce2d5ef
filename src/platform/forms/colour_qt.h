#pragma once
#include "platform/colour_number.h"
#include <QColor>
#include <QPalette>

class QWidget;

// Windows colour numbers on the screen.  The system colours come from the
// palette of the user's desktop style; clNone is transparent and clDefault
// an invalid colour (the control keeps its own).
QColor Colour_To_QColor(uint32_t number, const QPalette& palette = QPalette());

// The plain colour number (0x00BBGGRR) of a colour; transparency is dropped.
uint32_t Colour_From_QColor(const QColor& colour);

// A vector window's colour (0xAARRGGBB) on the screen, alpha kept.
inline QColor ARGB_To_QColor(uint32_t argb)
{
    return QColor::fromRgba(argb);
}
inline uint32_t ARGB_From_QColor(const QColor& colour)
{
    return colour.rgba();
}

// An edit box's background (its palette's Base) that a window's style sheet does not overrule: the style sheet
// style hands the widget a palette of its own rules, so the colour also goes into the box's own sheet.
void Set_Box_Base(QWidget* box, const QColor& colour);
