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
#include <QKeyEvent>
#include <QLineEdit>
#include <QMessageBox>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QShortcutEvent>
#include <QTextEdit>
#include <algorithm>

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

constexpr const char* Holds_Keys_Property = "keyGateHoldsKeys";

} // namespace

// Watches every event of the program for the gate: keys, a button's underlined letter and clicks.
class Key_Gate::Filter : public QObject
{
public:
    explicit Filter(Key_Gate& gate)
        : Gate(gate)
    {
    }

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        switch (event->type()) {
        case QEvent::Shortcut:
            return Accelerator(watched, static_cast<QShortcutEvent*>(event));
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonDblClick:
            Click(watched, static_cast<QMouseEvent*>(event));
            return false;
        case QEvent::KeyRelease:
            return Modified_Press_On_Button(watched, static_cast<QKeyEvent*>(event));
        case QEvent::KeyPress: {
            const auto* key = static_cast<QKeyEvent*>(event);
            if (Modified_Press_On_Button(watched, key))
                return true;
            if (key->key() == Qt::Key_Tab || key->key() == Qt::Key_Backtab)
                Gate.Letters_Held = false;
            if (Enter_On_Button(watched, key))
                return true;
            return Gate.Key_Press(watched, *key);
        }
        default:
            return false;
        }
    }

private:
    // Alt with a button's underlined letter presses it, as its click does; a letter two shown buttons share only
    // moves the focus between them (the desktop's rule).
    static bool Accelerator(QObject* watched, const QShortcutEvent* shortcut)
    {
        auto* button = qobject_cast<QAbstractButton*>(watched);
        if (!button || shortcut->isAmbiguous())
            return false;
        const QKeySequence key = shortcut->key();
        if (key.isEmpty() || !(key[0].keyboardModifiers() & Qt::AltModifier))
            return false;
        if (button->isEnabled() && button->isVisible()) {
            if (button->focusPolicy() & Qt::TabFocus)
                button->setFocus(Qt::ShortcutFocusReason);
            button->click();
        }
        return true;
    }

    // Space and Enter press a button without Ctrl, Alt or Meta only (a dialog's button takes Enter with any of
    // them as its press on its own).
    static bool Modified_Press_On_Button(QObject* watched, const QKeyEvent* key)
    {
        return (key->key() == Qt::Key_Space || key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter)
            && Editing_Modifiers(key->modifiers()) && qobject_cast<QAbstractButton*>(watched);
    }

    // Enter on the button with the focus presses it.
    static bool Enter_On_Button(QObject* watched, const QKeyEvent* key)
    {
        if ((key->key() != Qt::Key_Return && key->key() != Qt::Key_Enter) || Editing_Modifiers(key->modifiers())
            || key->isAutoRepeat())
            return false;
        auto* button = qobject_cast<QPushButton*>(watched);
        if (!button || button != QApplication::focusWidget() || !button->isEnabled() || !button->isVisible())
            return false;
        button->click();
        return true;
    }

    // A press reaches the control under the mouse first, then its parents (as copies of the same time and place):
    // only the first delivery tells what was clicked.
    void Click(QObject* watched, const QMouseEvent* press)
    {
        auto* widget = qobject_cast<QWidget*>(watched);
        if (!widget)
            return;
        if (Last_Press_Time == press->timestamp() && Last_Press_Place == press->globalPosition()
            && Last_Press_Type == press->type())
            return;
        Last_Press_Time = press->timestamp();
        Last_Press_Place = press->globalPosition();
        Last_Press_Type = press->type();
        Gate.Letters_Held = !widget->isEnabled();
    }

    Key_Gate& Gate;
    quint64 Last_Press_Time = 0;
    QPointF Last_Press_Place { -1e9, -1e9 };
    QEvent::Type Last_Press_Type = QEvent::None;
};

Key_Gate::Key_Gate()
{
    if (QCoreApplication* application = QCoreApplication::instance()) {
        Key_Filter = std::make_unique<Filter>(*this);
        application->installEventFilter(Key_Filter.get());
    }
}

Key_Gate::~Key_Gate() = default;

void Key_Gate::Add_Window(QWidget* window, Key_Table table)
{
    if (!window)
        return;
    for (Window_Entry& entry : Windows)
        if (entry.Window == window) {
            entry.Table = std::move(table);
            return;
        }
    Windows.push_back({ window, std::move(table) });
}

void Key_Gate::Hold_Keys_While_Shown(QWidget* window)
{
    if (window)
        window->setProperty(Holds_Keys_Property, true);
}

const Key_Gate::Window_Entry* Key_Gate::Entry(const QWidget* window) const
{
    for (const Window_Entry& entry : Windows)
        if (entry.Window && entry.Window.data() == window)
            return &entry;
    return nullptr;
}

bool Key_Gate::Key_Press(QObject* watched, const QKeyEvent& key)
{
    auto* widget = qobject_cast<QWidget*>(watched);
    if (!widget)
        return false;
    const Window_Entry* entry = Entry(widget->window());
    if (!entry || !entry->Table)
        return false;
    switch (Key_Reach(widget, key.modifiers())) {
    case Reach::None:
        return false;
    case Reach::Function_Keys:
        if (!Function_Key(key.key()))
            return false;
        break;
    case Reach::All:
        break;
    }
    // The table may close its window (F10): it runs from a copy.
    const Key_Table table = entry->Table;
    return table(key);
}

bool Key_Gate::Dialog_Open()
{
    if (QApplication::activeModalWidget() || QApplication::activePopupWidget())
        return true;
    const QWidgetList windows = QApplication::topLevelWidgets();
    return std::any_of(windows.begin(), windows.end(), [](const QWidget* w) {
        return w->isVisible() && (w->property(Holds_Keys_Property).toBool() || qobject_cast<const QMessageBox*>(w));
    });
}

bool Key_Gate::Function_Key(int key)
{
    return key >= Qt::Key_F1 && key <= Qt::Key_F35;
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

Key_Gate::Reach Key_Gate::Key_Reach(const QWidget* receiver, Qt::KeyboardModifiers modifiers) const
{
    if (Editing_Modifiers(modifiers) || Dialog_Open())
        return Reach::None;
    // Keys go to the focus; one sent to a window without it (a test's) is taken where it went.
    const QWidget* focus = QApplication::focusWidget();
    if (!focus)
        focus = receiver;
    if (!focus || !Entry(focus->window()))
        return Reach::None;
    if (Typing_Page && Typing_Page())
        return Reach::None;
    if (Letters_Held || Keeps_Its_Keys(focus))
        return Reach::Function_Keys;
    return Reach::All;
}

bool Key_Gate::Command_Key(const QWidget* receiver, Qt::KeyboardModifiers modifiers) const
{
    return Key_Reach(receiver, modifiers) == Reach::All;
}

bool Key_Gate::Injector_Key(const QWidget* receiver, Qt::KeyboardModifiers modifiers) const
{
    return Command_Key(receiver, modifiers) && Injectors_Free();
}
