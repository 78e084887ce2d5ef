#pragma once
#include "controller_emulator/controller_emulator.h"
#include "emulator_frames.h"
#include "monkey_run.h"
#include "test_support.h"
#include <QApplication>
#include <QKeySequence>
#include <QTest>
#include <functional>
#include <gtest/gtest.h>
#include <string>
#include <vector>

// The keys of the programs' windows as one table over the emulator: a key typed in a window, with the focus somewhere
// in it (or a dialog open beside it) and with or without Ctrl, Alt or Meta, and what it did, read from the
// controller's log and the window shown. Every program runs the same rows' checks; it only says how to set a row's
// window and focus up and how its window shows a forced injector and a page.

// What a key did.
enum class Key_Did {
    // The controller heard nothing of it, and the page and the injectors stayed.
    Nothing,
    // Another page shown, nothing heard.
    Page_Shown,
    // An injector shown forced, and the mode request with it on the wire.
    Injector_Forced,
    // One mode request (the work mode stepped).
    Mode_Stepped,
    // A write other than the mode request (a Transmit) reached the controller.
    Transmitted,
};

struct Key_Row {
    // The window the key is typed in and where the focus is, by the program's names.
    const char* Window;
    const char* Focus;
    Qt::KeyboardModifiers Modifiers;
    Qt::Key Key;
    Key_Did Expected;
    int Page_After = -1;
};

struct Key_Table_Program {
    emulator::Controller_Emulator* Controller = nullptr;
    // Sets the row's window and focus up (the records are cleared after it); the widget the key is typed into.
    std::function<QWidget*(const Key_Row&)> Arrange;
    // An injector button is shown forced.
    std::function<bool()> Forced;
    // The page shown (the same number for a window without pages).
    std::function<int()> Page = [] { return 0; };
    // What the controller heard that a key must not cause: a program whose link only polls between the fitter's
    // actions counts every command but the poll; one that reads on its own counts the writes.
    std::function<QByteArray()> Heard;
    // After the row: the dialogs it opened closed, the injectors released.
    std::function<void()> Tidy;
};

// Every command the controller received since its records were cleared, polls ('#') left out.
inline QByteArray Key_Table_Commands_But_Polls(const emulator::Controller_Emulator& controller)
{
    QByteArray commands = controller.Received_Commands();
    commands.removeIf([](char c) { return c == '#'; });
    return commands;
}

// The commands of the write frames the controller received since its records were cleared.
inline QByteArray Key_Table_Writes(const emulator::Controller_Emulator& controller)
{
    QByteArray writes;
    for (const QByteArray& frame : controller.Received_Frames())
        if (Monkey_Is_Write_Frame(frame))
            writes += frame[1];
    return writes;
}

// Two more polls: whatever a key had asked for would have gone out by then.
inline void Key_Table_Wait_For_Polls(const emulator::Controller_Emulator& controller, int more = 2)
{
    const int polls = controller.Count_Received('#');
    ASSERT_TRUE(test_support::Wait_Until([&] { return controller.Count_Received('#') >= polls + more; }, 20000));
}

inline void Run_Key_Table(Key_Table_Program& program, const std::vector<Key_Row>& rows)
{
    emulator::Controller_Emulator& controller = *program.Controller;
    for (const Key_Row& row : rows) {
        SCOPED_TRACE(std::string(row.Window) + ", focus " + row.Focus + ": "
            + QKeySequence(int(row.Key) | int(row.Modifiers)).toString().toStdString());
        QWidget* target = program.Arrange(row);
        ASSERT_NE(target, nullptr);
        const int page = program.Page();
        const bool forced_before = program.Forced();
        controller.Clear_Records();
        QTest::keyClick(target, row.Key, row.Modifiers);
        ASSERT_NO_FATAL_FAILURE(Key_Table_Wait_For_Polls(controller));
        const QByteArray heard = program.Heard();
        switch (row.Expected) {
        case Key_Did::Nothing:
            EXPECT_EQ(heard.toHex(' '), "");
            EXPECT_EQ(program.Page(), page);
            EXPECT_EQ(program.Forced(), forced_before);
            break;
        case Key_Did::Page_Shown:
            EXPECT_EQ(heard.toHex(' '), "");
            EXPECT_EQ(program.Page(), row.Page_After);
            break;
        case Key_Did::Injector_Forced:
            EXPECT_TRUE(program.Forced());
            EXPECT_FALSE(Mode_Requests(controller).empty());
            break;
        case Key_Did::Mode_Stepped:
            EXPECT_EQ(Mode_Requests(controller).size(), 1u);
            break;
        case Key_Did::Transmitted:
            EXPECT_TRUE(test_support::Wait_Until(
                [&] {
                    const QByteArray writes = Key_Table_Writes(controller);
                    return writes.size() > writes.count('"');
                },
                20000))
                << Key_Table_Commands_But_Polls(controller).toHex(' ').toStdString();
            break;
        }
        program.Tidy();
        ASSERT_NO_FATAL_FAILURE(Key_Table_Wait_For_Polls(controller));
    }
}
