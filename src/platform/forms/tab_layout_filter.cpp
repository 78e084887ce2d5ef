/*
 * Swallows a tab widget's LayoutRequest events while a snapshot of what its placement depends on
 * equals the one taken after the last request let through. eventFilter compares Current() with
 * Placed and sends a needed request on itself, so that the new snapshot is taken once the widget
 * has handled it.
 */
#include "platform/forms/tab_layout_filter.h"
#include <QCoreApplication>
#include <QEvent>
#include <QStackedWidget>
#include <QStyle>
#include <QTabBar>
#include <QTabWidget>

Tab_Layout_Filter::Tab_Layout_Filter(QTabWidget* tabs)
    : QObject(tabs)
    , Tabs(tabs)
{
    tabs->installEventFilter(this);
}

Tab_Layout_Filter::Placement Tab_Layout_Filter::Current() const
{
    auto corner = [](const QWidget* w) {
        return w ? Corner { w, w->isVisibleTo(w->parentWidget()), w->sizeHint(), w->geometry() } : Corner {};
    };
    const QTabBar* bar = Tabs->tabBar();
    const auto* pages = Tabs->findChild<QStackedWidget*>(QString(), Qt::FindDirectChildrenOnly);
    return Placement { Tabs->size(), Tabs->count(), int(Tabs->tabPosition()), int(Tabs->tabShape()),
        Tabs->documentMode(), Tabs->style(), bar->isVisibleTo(Tabs), bar->sizeHint(), bar->minimumSizeHint(),
        bar->geometry(), pages ? pages->geometry() : QRect(), corner(Tabs->cornerWidget(Qt::TopLeftCorner)),
        corner(Tabs->cornerWidget(Qt::TopRightCorner)) };
}

bool Tab_Layout_Filter::eventFilter(QObject* watched, QEvent* event)
{
    if (watched != Tabs || event->type() != QEvent::LayoutRequest || Passing || !Tabs->isVisible())
        return false;
    if (Placed && *Placed == Current()) {
        // The same placement again: only the size news go on.
        Tabs->updateGeometry();
        return true;
    }
    // sendEvent comes back into this filter, and Passing lets that inner call fall through to the
    // tab widget instead of recursing.
    Passing = true;
    QCoreApplication::sendEvent(Tabs, event);
    Passing = false;
    Placed = Current();
    return true;
}
