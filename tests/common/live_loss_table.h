#pragma once
#include "controller_emulator/controller_emulator.h"
#include "link/request_loop.h"
#include "program/program_context.h"
#include "test_support.h"
#include <QFile>
#include <QString>
#include <QStringList>
#include <functional>
#include <gtest/gtest.h>
#include <memory>

// The ways a program can stop getting current data: the controller stops answering, it is unplugged, or the port
// path leads to another controller that says nothing. Once the program has noticed (its own loss time), none of its
// live fields may still show a value of the replies before.
enum class Live_Loss { No_Reply, Vanish, Silent_Controller };

struct Live_Loss_Case {
    const char* Name;
    Live_Loss Kind;
    int Rpm; // shown before the loss; 30 000 000 / Rpm is whole, so the program shows it exactly
};

inline std::vector<Live_Loss_Case> Live_Loss_Cases()
{
    return {
        { "the controller stops answering", Live_Loss::No_Reply, 2400 },
        { "the controller vanishes", Live_Loss::Vanish, 1500 },
        { "a silent controller at the same port path", Live_Loss::Silent_Controller, 3000 },
    };
}

// What the table needs of a running program.
struct Live_Loss_Program {
    emulator::Controller_Emulator* Controller = nullptr;
    // The path the program opens as its port; the test points it at a controller.
    QString Port_Link;
    std::function<bool()> Connected;
    // The program's live values are no longer current (its link said so).
    std::function<bool()> Live_Cleared;
    // The texts of the program's live fields, the speed's first.
    std::function<QStringList()> Live_Texts;
};

inline bool Point_Port_At(const QString& port_link, const emulator::Controller_Emulator& controller)
{
    QFile::remove(port_link);
    return QFile::link(controller.Device_Path(), port_link);
}

// The table's view of a running program: connected and its live values current as its context says.
inline Live_Loss_Program Live_Loss_Of(
    Program_Context& context, emulator::Controller_Emulator& controller, const QString& port_link)
{
    Live_Loss_Program p;
    p.Controller = &controller;
    p.Port_Link = port_link;
    p.Connected = [&context] { return context.Link.Link_Connected; };
    p.Live_Cleared = [&context] { return context.Link_Owner->Loop().Live_Data() != Live_Data_State::Live; };
    return p;
}

inline QString Live_Texts_Shown(const QStringList& texts)
{
    return texts.join(QStringLiteral(" | "));
}

// Runs every case on a connected program: the speed shows, the loss comes, every live field is blank; then the first
// controller answers again and the speed shows anew.
inline void Run_Live_Loss_Table(Live_Loss_Program& p)
{
    emulator::Controller_Emulator& controller = *p.Controller;
    controller.State().Live_Frozen = true;
    for (const Live_Loss_Case& c : Live_Loss_Cases()) {
        SCOPED_TRACE(c.Name);
        controller.State().Live.Rpm = c.Rpm;
        const QString rpm = QString::number(c.Rpm);
        ASSERT_TRUE(test_support::Wait_Until(
            [&] { return p.Connected() && !p.Live_Cleared() && p.Live_Texts().value(0) == rpm; }, 30000))
            << Live_Texts_Shown(p.Live_Texts()).toStdString();

        std::unique_ptr<emulator::Controller_Emulator> silent;
        switch (c.Kind) {
        case Live_Loss::No_Reply:
            controller.Add_Fault({ emulator::Fault::No_Reply });
            break;
        case Live_Loss::Vanish:
            controller.Vanish();
            break;
        case Live_Loss::Silent_Controller: {
            controller.Vanish();
            silent = std::make_unique<emulator::Controller_Emulator>(controller.State());
            silent->Add_Fault({ emulator::Fault::No_Reply });
            QString error;
            ASSERT_TRUE(silent->Open(&error)) << error.toStdString();
            ASSERT_TRUE(Point_Port_At(p.Port_Link, *silent));
            break;
        }
        }
        ASSERT_TRUE(test_support::Wait_Until(p.Live_Cleared, 20000)) << "the loss is noticed";
        const QStringList texts = p.Live_Texts();
        for (const QString& text : texts)
            EXPECT_TRUE(text.isEmpty()) << "a live field still shows " << text.toStdString() << " in "
                                        << Live_Texts_Shown(texts).toStdString();
        if (c.Kind == Live_Loss::Silent_Controller) {
            // The silent controller gets probes and stays unanswered: still nothing is shown.
            const int probes = silent->Count_Received('!');
            EXPECT_TRUE(test_support::Wait_Until([&] { return silent->Count_Received('!') >= probes + 2; }, 20000));
            EXPECT_FALSE(p.Connected());
            for (const QString& text : p.Live_Texts())
                EXPECT_TRUE(text.isEmpty()) << text.toStdString();
        }

        // The first controller answers again.
        controller.Clear_Faults();
        silent.reset();
        if (c.Kind != Live_Loss::No_Reply) {
            QString error;
            ASSERT_TRUE(controller.Open(&error)) << error.toStdString();
            ASSERT_TRUE(Point_Port_At(p.Port_Link, controller));
        }
    }
    ASSERT_TRUE(test_support::Wait_Until([&] { return p.Connected() && !p.Live_Cleared(); }, 30000));
}
