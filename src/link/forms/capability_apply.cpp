/*
 * Puts the enabled and visible states of a capability set-up on the widgets under a root, and
 * switches the editors of single parameters on or off afterwards. Both jobs read Final_States(),
 * so the set-up keeps the last word: an editor it disabled is passed over by the later switching.
 * Names are resolved through a finder, either one search per name or an index built once per call.
 */
#include "link/forms/capability_apply.h"
#include "platform/forms/control_index.h"
#include <QWidget>

namespace
{

// The root by its own name, else the first control below it of that name.
QWidget* Find_Control(QWidget& root, const QString& name)
{
    return root.objectName() == name ? &root : root.findChild<QWidget*>(name);
}

// The same answers for many names, from one walk over the root's controls.
class Root_And_Controls
{
public:
    explicit Root_And_Controls(QWidget& root)
        : root_(root)
        , controls_(root)
    {
    }
    QWidget* operator()(const QString& name) const
    {
        return root_.objectName() == name ? &root_ : controls_.First(name);
    }

private:
    // Only a reference is kept, so the object must not outlive the root; the callers here keep it
    // local to one call.
    QWidget& root_;
    Control_Index controls_;
};

} // namespace

QStringList Apply_Capability_Set_Up(QWidget& root, const Capability_Set_Up& set_up)
{
    QStringList missing;
    const auto note_missing = [&](const QString& name) {
        // A name can occur among both the enabled and the visible states but is reported once.
        if (!missing.contains(name))
            missing.append(name);
    };
    const Root_And_Controls controls(root);
    for (const auto& [name, enabled] : set_up.Final_States()) {
        if (QWidget* w = controls(name))
            w->setEnabled(enabled);
        else
            note_missing(name);
    }
    for (const auto& [name, shown] : set_up.Final_Visibility()) {
        if (QWidget* w = controls(name))
            w->setVisible(shown);
        else
            note_missing(name);
    }
    return missing;
}

namespace
{

template <typename Finder>
void Enable_Param_Controls(const Finder& find, const std::map<QString, bool>& states, int code, bool on)
{
    for (const QString& name : Param_Control_Names(code)) {
        const auto it = states.find(name);
        // A control the set-up disabled is skipped for either value of on. A name the set-up does
        // not mention is switched freely.
        if (it != states.end() && !it->second)
            continue;
        if (QWidget* w = find(name))
            w->setEnabled(on);
    }
}

} // namespace

// One item's few controls are looked up one by one; the whole list below from one walk.
void Enable_Param_Controls(QWidget& root, const Capability_Set_Up& set_up, int code, bool on)
{
    Enable_Param_Controls(
        [&root](const QString& name) { return Find_Control(root, name); }, set_up.Final_States(), code, on);
}

void Enable_All_Param_Controls(QWidget& root, const Capability_Set_Up& set_up, bool on)
{
    // The index and the states are built once here and reused for all codes from 65 to 173.
    const Root_And_Controls controls(root);
    const std::map<QString, bool> states = set_up.Final_States();
    for (int code = 65; code <= 173; ++code)
        Enable_Param_Controls(controls, states, code, on);
}

void Enable_One_Param_Controls(QWidget& root, const Capability_Set_Up& set_up, int code, bool on, bool others)
{
    const Root_And_Controls controls(root);
    const std::map<QString, bool> states = set_up.Final_States();
    for (int c = 65; c <= 173; ++c)
        if (c != code)
            Enable_Param_Controls(controls, states, c, others);
    // The chosen code comes last, so a control it shares with another code ends up with on, not
    // others.
    Enable_Param_Controls(controls, states, code, on);
}
