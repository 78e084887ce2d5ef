#pragma once
#include <QPointer>
#include <Qt>
#include <functional>
#include <memory>
#include <vector>

class QObject;
class QWidget;

// The one place of a program that decides whether a command key (an injector key, a page's letter, F10 ...)
// acts. Every window of the program hands its keys here before acting on them; none decides on its own.
//
// A command key acts only
// - without Ctrl, Alt or Meta: Ctrl+A, Ctrl+C, Ctrl+V, Ctrl+X and Ctrl+Z keep their editing meaning;
// - while no modal dialog or pop-up is open (a dialog owns the keys from the moment it opens);
// - with the focus in one of the program's own windows, and there not on a field (editable or not), a list or a
//   combo box: those keep their keys;
// - and, for an injector key, while no run owns the injectors.
//
// A button's underlined letter (Alt with the letter) puts the focus on the button and presses nothing: Space or
// Enter then presses it. Alt with "M" would otherwise step the work mode, with "T" transmit: a key with Alt writes
// nothing. The rule holds for the whole program from the moment its gate is made.
class Key_Gate
{
public:
    Key_Gate();
    ~Key_Gate();
    Key_Gate(const Key_Gate&) = delete;
    Key_Gate& operator=(const Key_Gate&) = delete;

    // A window of the program whose focus lets command keys act; forgotten when it is destroyed.
    void Add_Own_Window(QWidget* window);
    // A page where letters are typed takes no command key (set by a program that has one).
    std::function<bool()> Typing_Page;
    // A run (an adjustment, an automatic calibration, a check) owns the injectors.
    std::function<bool()> Injectors_Owned;

    // `receiver` is the widget the key was delivered to; the focus decides where there is one.
    bool Command_Key(const QWidget* receiver, Qt::KeyboardModifiers modifiers) const;
    bool Injector_Key(const QWidget* receiver, Qt::KeyboardModifiers modifiers) const;
    bool Injectors_Free() const { return !(Injectors_Owned && Injectors_Owned()); }

    static bool Editing_Modifiers(Qt::KeyboardModifiers modifiers);
    // A field (editable or not), a list or a combo box, also drawn in a vector window: its keys are its own.
    static bool Keeps_Its_Keys(const QWidget* focus);

private:
    bool Own_Window(const QWidget* window) const;
    std::vector<QPointer<QWidget>> Own_Windows;
    std::unique_ptr<QObject> Accelerators;
};
