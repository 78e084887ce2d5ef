#pragma once
#include <QPointer>
#include <Qt>
#include <functional>
#include <memory>
#include <vector>

class QKeyEvent;
class QObject;
class QWidget;

// The one place of a program that decides whether a command key (an injector key, a page's letter, F10 ...)
// acts. The gate watches every key of the program: a key that reaches a window with a table of keys is asked about
// once here and then handed to that table; none decides on its own.
//
// A command key acts only
// - without Ctrl, Alt or Meta: Ctrl+A, Ctrl+C, Ctrl+V, Ctrl+X and Ctrl+Z keep their editing meaning;
// - while no dialog or question of the program is open, modal or not (a dialog owns the keys from the moment it
//   opens; one that is not modal says so by Hold_Keys_While_Shown);
// - with the focus in one of the program's own windows, and there not on a field (editable or not), a list or a
//   combo box: those keep their letters; nor after a click on a control that takes no input (a greyed field, a
//   disabled button), until the focus moves on by Tab or a click: the fitter is typing "into" it;
// - and, for an injector key, while no run owns the injectors.
// The function keys (F1 ...) act from any focus of the window; only a dialog and the modifiers stop them.
//
// A button's underlined letter with Alt presses the button on the window shown, as its click does (in a question
// box it answers); Enter or Space (without Ctrl, Alt or Meta) presses the button with the focus. The rules hold for the
// whole program from the moment its gate is made.
class Key_Gate
{
public:
    // A window's table of keys: true when the key was one of its commands (then it goes no further).
    using Key_Table = std::function<bool(const QKeyEvent& key)>;

    Key_Gate();
    ~Key_Gate();
    Key_Gate(const Key_Gate&) = delete;
    Key_Gate& operator=(const Key_Gate&) = delete;

    // A window of the program whose focus lets command keys act, with its table of keys: the gate hands it every key
    // that may act there (a window has one table; a later one replaces it). Forgotten when it is destroyed.
    void Add_Window(QWidget* window, Key_Table table);
    // A window that is no modal dialog but asks the fitter something (the password window): while it is shown no
    // command key acts in any window.
    static void Hold_Keys_While_Shown(QWidget* window);
    // A page where letters are typed takes no command key, not even a function key (set by a program that has one).
    std::function<bool()> Typing_Page;
    // A run (an adjustment, an automatic calibration, a check) owns the injectors.
    std::function<bool()> Injectors_Owned;

    // Whether a command key would act now (the gate asks it itself before it hands a key to a table). `receiver` is
    // the widget the key was delivered to; the focus decides where there is one.
    bool Command_Key(const QWidget* receiver, Qt::KeyboardModifiers modifiers) const;
    bool Injector_Key(const QWidget* receiver, Qt::KeyboardModifiers modifiers) const;
    bool Injectors_Free() const { return !(Injectors_Owned && Injectors_Owned()); }

    // How far command keys reach at the moment: none, the function keys only, or every command key.
    enum class Reach { None, Function_Keys, All };
    Reach Key_Reach(const QWidget* receiver, Qt::KeyboardModifiers modifiers) const;

    static bool Editing_Modifiers(Qt::KeyboardModifiers modifiers);
    static bool Function_Key(int key);
    // A field (editable or not), a list or a combo box, also drawn in a vector window: its keys are its own.
    static bool Keeps_Its_Keys(const QWidget* focus);
    // A dialog or question of the program is open: a modal window, a pop-up, or a window that holds the keys.
    static bool Dialog_Open();

private:
    class Filter;
    friend class Filter;
    struct Window_Entry {
        QPointer<QWidget> Window;
        Key_Table Table;
    };
    const Window_Entry* Entry(const QWidget* window) const;
    bool Key_Press(QObject* watched, const QKeyEvent& key);
    std::vector<Window_Entry> Windows;
    // A click on a control that takes no input took the letters from the command keys.
    bool Letters_Held = false;
    std::unique_ptr<Filter> Key_Filter;
};
