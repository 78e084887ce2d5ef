#pragma once
#include "config/request_code.h"
#include <QColor>
#include <QLatin1String>
#include <QWidget>
#include <cstdint>

class Program_Context;
class QFrame;
class QEvent;
class QLabel;
struct Zendar_Variable;

// What the main window's panels build their controls and send their edits with, and how the main window brings
// up another window.
namespace Zendar_Panel_Parts
{

template <class T> T* Named(QWidget* parent, const char* name)
{
    auto* widget = new T(parent);
    widget->setObjectName(QLatin1String(name));
    return widget;
}

// A sunken, centred value box of a minimum width.
QLabel* Status_Label(QWidget* parent, const char* name, int width);
// A panel's own frame: named, with the styled frame every panel of the window has.
void Frame_Panel(QFrame* panel, const char* name);
// The panel's background and text; an invalid background gives the panel the default colours back.
void Colour_Panel(QWidget* panel, const QColor& background, const QColor& text);
// A request for the link loop's next exchange (switch panel, injector forcing, reading a window's data), with the
// fitter's action behind it (Read for a reading).
void Set_Pending_Request(Program_Context& context, Request_Code code, Request_Cause cause);
// An edit of the main window goes to the controller by the transmit-now rule: only while the editors are settled
// and the controller is connected.
void Transmit_Item(Program_Context& context, const Zendar_Variable& variable, uint8_t code);
// A caption that opens a window by a double press looks like a link; the filter gets its presses.
void Link_Caption(QLabel* caption, QObject* filter);
// An event of such a caption: a double press is the opening (true: taken), a left press shows the hint at once.
bool Link_Caption_Event(QLabel* caption, QEvent* event, const QString& hint);
// Shown, raised and active (nothing for no window).
void Show_Raised(QWidget* window);

} // namespace Zendar_Panel_Parts
