#pragma once
#include "program/forms/message_window.h"
#include "program/program_context.h"
#include "test_support.h"
#include <QTest>
#include <QWindow>
#include <gtest/gtest.h>
#include <string>

// The roads by which a fitter ends a message of the program's message window.
enum class Message_Close_Road { None, Escape, Close_Box };

// The road's name in a test's name.
inline std::string Message_Close_Road_Name(Message_Close_Road road)
{
    return road == Message_Close_Road::None  ? "No_Message_Before"
        : road == Message_Close_Road::Escape ? "Escape"
                                             : "Close_Box";
}

// A note shown through the program and ended by the road given, as the fitter ends it; the window is gone after.
inline void Close_A_Message(Program_Context& context, TForm_MSG& window, Message_Close_Road road)
{
    if (road == Message_Close_Road::None)
        return;
    context.Show_Message(4, QStringLiteral("A note read before the failure"), 0);
    ASSERT_TRUE(test_support::Wait_Until([&] { return window.isVisible(); }, 5000));
    switch (road) {
    case Message_Close_Road::Escape:
        QTest::keyClick(&window, Qt::Key_Escape);
        break;
    case Message_Close_Road::Close_Box:
        // As the window manager's close asks it: through the platform window.
        ASSERT_NE(window.windowHandle(), nullptr);
        window.windowHandle()->close();
        break;
    case Message_Close_Road::None:
        break;
    }
    ASSERT_TRUE(test_support::Wait_Until([&] { return !window.isVisible(); }, 5000));
}
