/*
 * Raises the kept messages again whenever the focus moves to another top-level widget of the
 * program. Keep_In_Front adds to the list, and the application's focusWindowChanged signal drives
 * Active_Window_Changed, which walks it. Messages are raised there but not activated, so the walk
 * itself asks for no change of focus.
 */
#include "platform/forms/window_order.h"
#include <QApplication>
#include <QWidget>
#include <QWindow>

void Bring_Window_Forward(QWidget& window)
{
    if (window.isMinimized())
        window.showNormal();
    else if (!window.isVisible())
        window.show();
    window.raise();
    window.activateWindow();
}

Window_Order::Window_Order()
{
    // The application object must exist before a Window_Order is built, as it is the sender here.
    connect(qApp, &QGuiApplication::focusWindowChanged, this, &Window_Order::Active_Window_Changed);
}

void Window_Order::Keep_In_Front(QWidget& message, std::function<bool(const QWidget& window)> yields_to)
{
    Messages.push_back({ &message, std::move(yields_to) });
}

void Window_Order::Active_Window_Changed(QWindow* window)
{
    // Null means that no window of this program has the focus, as after a switch to another
    // program.
    if (!window)
        return;
    QWidget* active = nullptr;
    for (QWidget* top : QApplication::topLevelWidgets())
        if (top->windowHandle() == window)
            active = top;
    // A question the fitter is answering keeps the front.
    if (!active || active->isModal() || QApplication::activeModalWidget())
        return;
    for (const Kept& kept : Messages) {
        QWidget* message = kept.Message.data();
        // The QPointer turns null when a message is deleted, so its entry can stay in the list.
        if (!message || !message->isVisible() || message == active || message->isAncestorOf(active))
            continue;
        if (kept.Yields_To && kept.Yields_To(*active))
            continue;
        message->raise();
    }
}
