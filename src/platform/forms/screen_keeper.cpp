#include "platform/forms/screen_keeper.h"
#include <QCoreApplication>
#include <QDialog>
#include <QEvent>
#include <QLayout>
#include <QPointer>
#include <QScreen>
#include <QTimer>
#include <QWindow>
#include <algorithm>

QRect Screen_Kept_Geometry(QRect client, QSize least, QRect area, const QMargins& frame_margins)
{
    if (area.isEmpty())
        return client;
    const QSize room(area.width() - frame_margins.left() - frame_margins.right(),
        area.height() - frame_margins.top() - frame_margins.bottom());
    client.setWidth(std::min(std::max(client.width(), least.width()), room.width()));
    client.setHeight(std::min(std::max(client.height(), least.height()), room.height()));
    const int left = std::clamp(client.left() - frame_margins.left(), area.left(),
        std::max(area.left(), area.right() + 1 - client.width() - frame_margins.left() - frame_margins.right()));
    const int top = std::clamp(client.top() - frame_margins.top(), area.top(),
        std::max(area.top(), area.bottom() + 1 - client.height() - frame_margins.top() - frame_margins.bottom()));
    client.moveTopLeft(QPoint(left + frame_margins.left(), top + frame_margins.top()));
    return client;
}

Screen_Keeper::Screen_Keeper()
{
    if (QCoreApplication* application = QCoreApplication::instance())
        application->installEventFilter(this);
}

Screen_Keeper::~Screen_Keeper() = default;

void Screen_Keeper::Keep_Whole(QWidget& window)
{
    const QScreen* screen = window.screen();
    if (!screen || !window.isVisible() || window.isMaximized() || window.isFullScreen())
        return;
    QSize least;
    if (const QLayout* layout = window.layout()) {
        least = layout->totalMinimumSize();
        // A word-wrapped text needs more height at the width the window has than its least size says.
        if (layout->hasHeightForWidth())
            least.setHeight(std::max(least.height(), layout->totalHeightForWidth(window.width())));
    }
    least = least.expandedTo(window.minimumSize());
    const QRect client = window.geometry();
    const QRect frame = window.frameGeometry();
    const QMargins margins(client.left() - frame.left(), client.top() - frame.top(), frame.right() - client.right(),
        frame.bottom() - client.bottom());
    const QRect kept = Screen_Kept_Geometry(client, least, screen->availableGeometry(), margins);
    if (kept.size() != client.size())
        window.resize(kept.size());
    if (kept.topLeft() != client.topLeft())
        window.move(kept.topLeft() - QPoint(margins.left(), margins.top()));
}

bool Screen_Keeper::eventFilter(QObject* watched, QEvent* event)
{
    // Shown, and again when it moves or changes size. On a desktop with a window manager the frame (its title bar
    // and borders) is not known at the show: the manager frames the window and places it, and only then maps it,
    // which the window learns as its first exposure. Its frame is looked at again then.
    const QEvent::Type type = event->type();
    QDialog* dialog = nullptr;
    if (type == QEvent::Show || type == QEvent::Move || type == QEvent::Resize)
        dialog = qobject_cast<QDialog*>(watched);
    else if (auto* window = qobject_cast<QWindow*>(watched); type == QEvent::Expose && window && window->isExposed())
        dialog = qobject_cast<QDialog*>(QWidget::find(window->winId()));
    if (dialog && dialog->isWindow() && dialog->isVisible()) {
        // After the dialog's own placement in its show handlers.
        QTimer::singleShot(0, dialog, [dialog = QPointer<QDialog>(dialog)] {
            if (dialog)
                Keep_Whole(*dialog);
        });
    }
    return false;
}
