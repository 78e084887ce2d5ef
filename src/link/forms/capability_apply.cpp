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

void Enable_Param_Controls(QWidget& root, const Capability_Set_Up& set_up, int code, bool on)
{
    const std::map<QString, bool> states = set_up.Final_States();
    for (const QString& name : Param_Control_Names(code)) {
        const auto it = states.find(name);
        if (it != states.end() && !it->second)
            continue;
        if (QWidget* w = Find(root, name))
            w->setEnabled(on);
    }
}

void Enable_All_Param_Controls(QWidget& root, const Capability_Set_Up& set_up, bool on)
{
    for (int code = 65; code <= 173; ++code)
        Enable_Param_Controls(root, set_up, code, on);
}

void Enable_One_Param_Controls(QWidget& root, const Capability_Set_Up& set_up, int code, bool on, bool others)
{
    for (int c = 65; c <= 173; ++c)
        if (c != code)
            Enable_Param_Controls(root, set_up, c, others);
    Enable_Param_Controls(root, set_up, code, on);
}
