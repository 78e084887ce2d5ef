#include "platform/forms/control_index.h"
#include <QWidget>

Control_Index::Control_Index(const QObject& root)
    : all_(root.findChildren<QWidget*>())
{
    first_.reserve(all_.size());
    Index_Level(root);
}

// findChild looks at all children of a level before it goes down into the first of them; the first widget a name
// meets in that order is the one it returns.
void Control_Index::Index_Level(const QObject& parent)
{
    const QObjectList& children = parent.children();
    for (QObject* child : children) {
        if (!child->isWidgetType())
            continue;
        const QString name = child->objectName();
        if (!name.isEmpty() && !first_.contains(name))
            first_.insert(name, static_cast<QWidget*>(child));
    }
    for (QObject* child : children)
        Index_Level(*child);
}

QList<QWidget*> Control_Index::Starting_With(const QString& prefix) const
{
    QList<QWidget*> found;
    for (QWidget* w : all_)
        if (w->objectName().startsWith(prefix))
            found.append(w);
    return found;
}
