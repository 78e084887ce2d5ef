/*
 * Helpers that style panel labels and frames, make a caption look and act like a link, raise a
 * window and pass requests on to the link. They keep no state of their own. The two sending
 * helpers test the context first and drop the request without a word when their condition fails. A
 * link caption needs both of its halves: Link_Caption installs the filter, and that filter has to
 * hand the events to Link_Caption_Event.
 */
#include "zendar/forms/zendar_panel_parts.h"
#include "link/request_loop.h"
#include "link/transmit_now.h"
#include "program/program_context.h"
#include "program/program_link.h"
#include "zendar/zendar_state.h"
#include <QFrame>
#include <QLabel>
#include <QMouseEvent>
#include <QToolTip>

namespace Zendar_Panel_Parts
{

QLabel* Status_Label(QWidget* parent, const char* name, int width)
{
    auto* label = Named<QLabel>(parent, name);
    label->setFrameShape(QFrame::Panel);
    label->setFrameShadow(QFrame::Sunken);
    // Makes the label fill itself with its palette's Window colour; without it a background colour
    // given later would not show.
    label->setAutoFillBackground(true);
    label->setAlignment(Qt::AlignCenter);
    label->setMinimumWidth(width);
    return label;
}

void Frame_Panel(QFrame* panel, const char* name)
{
    panel->setObjectName(QLatin1String(name));
    panel->setFrameShape(QFrame::StyledPanel);
}

void Colour_Panel(QWidget* panel, const QColor& background, const QColor& text)
{
    QPalette palette = panel->palette();
    if (background.isValid()) {
        palette.setColor(QPalette::Window, background);
        palette.setColor(QPalette::WindowText, text);
    } else {
        // A default palette drops the panel's own colours, so it inherits them again; the text
        // argument is ignored in this case.
        palette = QPalette();
    }
    panel->setPalette(palette);
    panel->setAutoFillBackground(true);
}

void Set_Pending_Request(Program_Context& context, Request_Code code, Request_Cause cause)
{
    if (context.Link_Owner)
        context.Request_Exchange(code, cause);
}

void Transmit_Item(Program_Context& context, const Zendar_Variable& variable, uint8_t code)
{
    if (context.Transmit_Now && variable.Controls_Settled_Zendar && context.Link.Link_Connected)
        context.Transmit_Now->Transmit_Item_Now_Direct(code);
}

void Link_Caption(QLabel* caption, QObject* filter)
{
    caption->installEventFilter(filter);
    caption->setCursor(Qt::PointingHandCursor);
    QFont font = caption->font();
    font.setUnderline(true);
    caption->setFont(font);
}

bool Link_Caption_Event(QLabel* caption, QEvent* event, const QString& hint)
{
    // Qt sends the first press before the double click, so the hint has already been shown when
    // this returns true.
    if (event->type() == QEvent::MouseButtonDblClick)
        return true;
    if (event->type() == QEvent::MouseButtonPress) {
        const auto* press = static_cast<QMouseEvent*>(event);
        if (press->button() == Qt::LeftButton)
            QToolTip::showText(press->globalPosition().toPoint(), hint, caption);
    }
    return false;
}

void Show_Raised(QWidget* window)
{
    if (!window)
        return;
    window->show();
    window->raise();
    window->activateWindow();
}

} // namespace Zendar_Panel_Parts
