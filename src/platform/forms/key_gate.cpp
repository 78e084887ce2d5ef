#include "platform/forms/key_gate.h"
#include "platform/forms/vector_controls.h"
#include "platform/forms/vector_list_box.h"
#include "platform/forms/vector_text_box.h"
#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QGraphicsScene>
#include <QGraphicsTextItem>
#include <QGraphicsView>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QShortcutEvent>
#include <QTextEdit>

namespace
{

// The item with the focus in a vector window's scene, or one of its parents, is a field, a list or a combo box.
bool Scene_Item_Keeps_Keys(const QGraphicsItem* item)
{
    for (; item; item = item->parentItem()) {
        if (dynamic_cast<const QGraphicsTextItem*>(item) || dynamic_cast<const Vector_Text_Box*>(item)
            || dynamic_cast<const Vector_List_Box*>(item) || dynamic_cast<const Vector_Combo_Box*>(item))
            return true;
    }
    return false;
}

// Turns a button's Alt accelerator into a move of the focus onto the button.
class Accelerator_Focus : public QObject
{
public:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() != QEvent::Shortcut)
            return false;
        auto* button = qobject_cast<QAbstractButton*>(watched);
        if (!button)
            return false;
        const QKeySequence key = static_cast<QShortcutEvent*>(event)->key();
        if (key.isEmpty() || !(key[0].keyboardModifiers() & Qt::AltModifier))
            return false;
        if (button->focusPolicy() & Qt::TabFocus)
            button->setFocus(Qt::ShortcutFocusReason);
        return true;
    }
};

} // namespace

Key_Gate::Key_Gate()
{
    if (QCoreApplication* application = QCoreApplication::instance()) {
        Accelerators = std::make_unique<Accelerator_Focus>();
        application->installEventFilter(Accelerators.get());
    }
}

Key_Gate::~Key_Gate() = default;

void Key_Gate::Add_Own_Window(QWidget* window)
{
    if (window && !Own_Window(window))
        Own_Windows.emplace_back(window);
}

bool Key_Gate::Own_Window(const QWidget* window) const
{
    for (const QPointer<QWidget>& own : Own_Windows)
        if (own && own.data() == window)
            return true;
    return false;
}

bool Key_Gate::Editing_Modifiers(Qt::KeyboardModifiers modifiers)
{
    return modifiers & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier);
}

bool Key_Gate::Keeps_Its_Keys(const QWidget* focus)
{
    if (!focus)
        return false;
    if (qobject_cast<const QLineEdit*>(focus) || qobject_cast<const QAbstractSpinBox*>(focus)
        || qobject_cast<const QComboBox*>(focus) || qobject_cast<const QTextEdit*>(focus)
        || qobject_cast<const QPlainTextEdit*>(focus))
        return true;
    // A list, a table or a tree (a text memo's viewport is its own widget, and counts with it).
    if (qobject_cast<const QAbstractItemView*>(focus))
        return true;
    if (const QWidget* parent = focus->parentWidget();
        parent && (qobject_cast<const QAbstractItemView*>(parent) || qobject_cast<const QTextEdit*>(parent)))
        return true;
    if (const auto* view = qobject_cast<const QGraphicsView*>(focus)) {
        const QGraphicsScene* scene = view->scene();
        return scene && Scene_Item_Keeps_Keys(scene->focusItem());
    }
    return false;
}

bool Key_Gate::Command_Key(const QWidget* receiver, Qt::KeyboardModifiers modifiers) const
{
    if (Editing_Modifiers(modifiers))
        return false;
    if (QApplication::activeModalWidget() || QApplication::activePopupWidget())
        return false;
    // Keys go to the focus; one sent to a window without it (a test's) is taken where it went.
    const QWidget* focus = QApplication::focusWidget();
    if (!focus)
        focus = receiver;
    if (!focus || !Own_Window(focus->window()) || Keeps_Its_Keys(focus))
        return false;
    return !(Typing_Page && Typing_Page());
}

bool Key_Gate::Injector_Key(const QWidget* receiver, Qt::KeyboardModifiers modifiers) const
{
    return Command_Key(receiver, modifiers) && Injectors_Free();
}
