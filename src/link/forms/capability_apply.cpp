#include "link/forms/capability_apply.h"
#include <QWidget>

namespace
{

QWidget* Find(QWidget& root, const QString& name)
{
    if (root.objectName() == name)
        return &root;
    return root.findChild<QWidget*>(name);
}

} // namespace

QStringList Apply_Capability_Set_Up(QWidget& root, const Capability_Set_Up& set_up)
{
    QStringList missing;
    const auto note_missing = [&](const QString& name) {
        if (!missing.contains(name))
            missing.append(name);
    };
    for (const auto& [name, enabled] : set_up.Final_States()) {
        if (QWidget* w = Find(root, name))
            w->setEnabled(enabled);
        else
            note_missing(name);
    }
    for (const auto& [name, shown] : set_up.Final_Visibility()) {
        if (QWidget* w = Find(root, name))
            w->setVisible(shown);
        else
            note_missing(name);
    }
    return missing;
}
