#pragma once
#include <QHash>
#include <QList>
#include <QString>
#include <QStringView>

class QObject;
class QWidget;

// The named widgets below a root, found in one walk instead of one walk per name. First() answers as
// root.findChild<QWidget*>(name) does (the same widget where two share a name; an empty name finds none);
// Starting_With() gives the widgets
// whose name starts with a prefix, in the order of root.findChildren<QWidget*>(). Passes that set texts, fonts,
// hints or states on many controls by name build one for the pass: it holds while no widget below the root is
// created, deleted or renamed.
class Control_Index
{
public:
    explicit Control_Index(const QObject& root);

    QWidget* First(const QString& name) const { return first_.value(name); }
    QWidget* First(const char* name) const { return First(QLatin1String(name)); }
    QList<QWidget*> Starting_With(const QString& prefix) const;
    const QList<QWidget*>& All() const { return all_; }

private:
    void Index_Level(const QObject& parent);

    QHash<QString, QWidget*> first_;
    QList<QWidget*> all_;
};
