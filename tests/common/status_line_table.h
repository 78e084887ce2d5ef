#pragma once
#include "controller_emulator/controller_emulator.h"
#include "link/firmware_loader.h"
#include "link/firmware_session.h"
#include "link/link_health.h"
#include "link/link_view.h"
#include "link/status_ring.h"
#include "link_state_table.h"
#include "program/program_context.h"
#include "program/program_link.h"
#include "screenshots.h"
#include "test_support.h"
#include "window_fit.h"
#include <QColor>
#include <QCoreApplication>
#include <QString>
#include <QTest>
#include <functional>
#include <gtest/gtest.h>

// The status line of a started program in the states a fitter meets: the loader owning the link, a port where
// nobody has answered yet, a port where nobody answers, and an identified controller whose current data stay away
// (unanswered, with wrong sums, too late). Each row is read off the real windows and compared with the link's one
// state (Link_Status_Line in the program's language): the texts and the colours of the program's own form, and no
// field that says the opposite of another.

// What a program's status line shows: each field's text and the colour that tells its state (the background in
// the 2D programs, the text colour in Sorvik's vector labels).
struct Status_Line_Reading {
    QString Port;
    QColor Port_Colour;
    QString Connection;
    QColor Connection_Colour;
    QString Percent;
    // The texts of the status messages the program holds (the ring the strip turns through).
    QStringList Messages;
    // What the fitter cannot read whole where the status line is shown: a text wider than its field, or cut short
    // (the window's fit rule).
    QStringList Cut;
};

struct Status_Line_Program {
    // A fresh program on a fresh chained-protocol controller; `silent`: the controller answers nothing. Returns the
    // controller once the program's port is open (and, unless silent, the controller polled).
    std::function<emulator::Controller_Emulator*(bool silent)> Start;
    // Hands the link to the firmware loader as the fitter does (ignition off, the loader window opened); true once
    // the loader answers.
    std::function<bool(emulator::Controller_Emulator&)> Open_Loader;
    std::function<Status_Line_Reading()> Read;
    // The program's colour of a status line's colour item, as Read reports it.
    std::function<QColor(int colour_item)> Colour;
    // The connection field's text as the program forms it from the link's words (a 2D program names the
    // controller beside "connected, no data").
    std::function<bool(const QString& shown, const QString& words)> Connection_Says
        = [](const QString& shown, const QString& words) { return shown.contains(words); };
    std::function<void()> Stop;
    std::function<QString(const QString&)> Text;
    // The port the program was started on, as its settings name it.
    std::function<QString()> Port;
    // What of the status line the fitter cannot read whole, judged once a row's state is shown (the bar at each
    // size of window the program is used in); none when the reading's own list says it.
    std::function<QStringList()> Fit;
    // Applies the program's colour scheme again, as the fitter's colour settings do: the line keeps the colours of
    // its state.
    std::function<void()> Recolour;
};

namespace status_line_table
{

inline std::string Describe(const Status_Line_Reading& r)
{
    return QStringLiteral("port \"%1\" %2, connection \"%3\" %4, percent \"%5\", messages [%6], cut [%7]")
        .arg(r.Port, r.Port_Colour.name(), r.Connection, r.Connection_Colour.name(), r.Percent,
            r.Messages.join(QStringLiteral(" | ")), r.Cut.join(QStringLiteral(" | ")))
        .toStdString();
}

// The row's state as the link layer words it, and the program's reading agrees in texts and colours.
inline bool Shows(const Status_Line_Program& program, const Link_Status& state, const Status_Line_Reading& shown)
{
    const Link_Status_Fields fields = Link_Status_Line(state, program.Text);
    const bool port_text
        = state.Now == Link_Status::State::No_Controller ? shown.Port == fields.Port.Text : shown.Port.size() > 0;
    return port_text && shown.Port_Colour == program.Colour(fields.Port.Colour_Item)
        && program.Connection_Says(shown.Connection, fields.Connection.Text)
        && shown.Connection_Colour == program.Colour(fields.Connection.Colour_Item);
}

// Nothing on the line says the opposite of the state: no port warning beside a controller or the loader, no
// "receiving data" without data, no "connected, no data" without a controller.
inline void Expect_No_Contradiction(
    const Status_Line_Program& program, const Link_Status& state, const Status_Line_Reading& shown)
{
    using S = Link_Status::State;
    const QString warning = Link_Status_Line({ S::No_Controller, program.Port() }, program.Text).Port.Text;
    const QString warning_head = warning.left(warning.indexOf(program.Port())).trimmed();
    const QString all = shown.Port + u'\n' + shown.Connection;
    if (state.Now != S::No_Controller && !warning_head.isEmpty()) {
        EXPECT_FALSE(all.contains(warning_head)) << Describe(shown);
    }
    if (state.Now != S::No_Data) {
        EXPECT_FALSE(all.contains(program.Text(QStringLiteral("Panel_ConnectStatus_No_Data")))) << Describe(shown);
    }
    if (state.Now != S::Live) {
        EXPECT_FALSE(shown.Messages.contains(program.Text(QStringLiteral("Error_Receiv_Data_On")))) << Describe(shown);
    }
}

// Waits for the row's state on the program's status line (at most `ms`), then checks it.
inline void Expect_Row(const Status_Line_Program& program, const Link_Status& state, int ms)
{
    Status_Line_Reading shown;
    const bool seen = test_support::Wait_Until(
        [&] {
            shown = program.Read();
            return Shows(program, state, shown);
        },
        ms);
    const Link_Status_Fields fields = Link_Status_Line(state, program.Text);
    EXPECT_TRUE(seen) << "expected port \"" << fields.Port.Text.toStdString() << "\" "
                      << program.Colour(fields.Port.Colour_Item).name().toStdString() << ", connection \""
                      << fields.Connection.Text.toStdString() << "\" "
                      << program.Colour(fields.Connection.Colour_Item).name().toStdString() << "; shown "
                      << Describe(shown);
    if (program.Fit)
        shown.Cut << program.Fit();
    EXPECT_TRUE(shown.Cut.isEmpty()) << Describe(shown);
    Expect_No_Contradiction(program, state, shown);
    if (seen && program.Recolour) {
        program.Recolour();
        const Status_Line_Reading recoloured = program.Read();
        EXPECT_TRUE(Shows(program, state, recoloured)) << "after the colour scheme: " << Describe(recoloured);
    }
}

} // namespace status_line_table

// The part of a program's row set-up that is the same in every program: a fresh chained-protocol controller
// plugged (`plug`: the emulator with the program's settings, null when it failed), the program started (`start`)
// and waited for, the loader opened over a controller rebooted into its loader, the program's texts, its stop.
inline void Status_Line_Over_Emulator(Status_Line_Program& program, Program_Context& context,
    std::function<emulator::Controller_Emulator*()> plug, std::function<void()> start, std::function<void()> stop)
{
    program.Start = [&context, plug, start, stop](bool silent) -> emulator::Controller_Emulator* {
        stop();
        emulator::Controller_Emulator* controller = plug();
        if (!controller)
            return nullptr;
        if (silent)
            controller->Add_Fault({ emulator::Fault::No_Reply, -1, -1 });
        start();
        if (!test_support::Wait_Until(
                [&] {
                    return silent ? context.Link.Port_Open
                                  : context.Link.Link_Connected && controller->Count_Received('#') >= 3;
                },
                20000))
            return nullptr;
        return controller;
    };
    program.Open_Loader = [&context](emulator::Controller_Emulator& controller) {
        Firmware_Loader& loader = context.Link_Owner->Firmware()->Loader();
        controller.Reboot_Into_Loader();
        loader.Open_Loader();
        return test_support::Wait_Until([&] { return loader.Loader_Connected_Mark(); }, 10000);
    };
    program.Stop = stop;
    program.Text = [&context](const QString& key) { return context.Lang_Text(key); };
}

// What of a status bar is cut at each of the window sizes (`window` resized to each, laid out, and back).
inline QStringList Status_Bar_Cut(QWidget& window, QWidget& bar, std::initializer_list<QSize> sizes)
{
    QStringList cut;
    const QSize was = window.size();
    const auto lay_out = [&window](QSize size) {
        window.resize(size);
        // (Under a window manager the window takes its new size once the manager has framed it.)
        test_support::Wait_Until([&] { return window.size() == size; }, 1000);
        for (int pass = 0; pass < 4; ++pass)
            QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    };
    // The window's pictures, numbered in the order of the rows, when pictures are wanted.
    static int judged = 0;
    ++judged;
    for (const QSize size : sizes) {
        lay_out(size);
        test_support::Keep_Picture(window,
            QStringLiteral("%1_status_bar_%2_%3x%4.png")
                .arg(QLatin1String(::testing::UnitTest::GetInstance()->current_test_info()->test_suite_name()))
                .arg(judged)
                .arg(size.width())
                .arg(size.height()));
        for (const QString& finding : Window_Fit_Findings(bar))
            cut << QStringLiteral("at %1x%2: %3").arg(window.width()).arg(window.height()).arg(finding);
    }
    lay_out(was);
    return cut;
}

// The texts of the status messages the program holds.
inline QStringList Status_Line_Messages(const Program_Context& context)
{
    QStringList texts;
    if (context.Status_Ring)
        for (const auto& slot : context.Status_Ring->Ring())
            texts << slot.Text;
    return texts;
}

// Every row of the table over one program.
inline void Run_Status_Line_Table(const Status_Line_Program& program)
{
    using S = Link_Status::State;
    using status_line_table::Expect_Row;
    {
        SCOPED_TRACE("loader running");
        emulator::Controller_Emulator* controller = program.Start(false);
        ASSERT_TRUE(controller);
        ASSERT_TRUE(program.Open_Loader(*controller));
        Expect_Row(program, { S::Loader, {} }, 2000);
        // The loader answers: no "0%" of the program's own beside the loader's progress.
        EXPECT_NE(program.Read().Percent, QStringLiteral("0%"));
        // Still the loader's label once an open port without a controller would have been named.
        QTest::qWait(Link_Health_View::No_Controller_Ms + 500);
        Expect_Row(program, { S::Loader, {} }, 0);
        EXPECT_NE(program.Read().Percent, QStringLiteral("0%"));
        test_support::Keep_Screen("loader");
        program.Stop();
    }
    {
        emulator::Controller_Emulator* controller = program.Start(true);
        ASSERT_TRUE(controller);
        {
            SCOPED_TRACE("no data yet");
            Expect_Row(program, { S::Searching, {} }, 0);
            test_support::Keep_Screen("no data yet");
        }
        {
            SCOPED_TRACE("nobody answers");
            Expect_Row(program, { S::No_Controller, program.Port() }, Link_Health_View::No_Controller_Ms + 3000);
            test_support::Keep_Screen("nobody answers");
        }
        program.Stop();
    }
    for (const Link_State_Case& c : Link_State_Cases()) {
        SCOPED_TRACE(c.Name);
        emulator::Controller_Emulator* controller = program.Start(false);
        ASSERT_TRUE(controller);
        Apply_Link_State_Fault(*controller, c.Fault);
        Link_Status state { S::No_Data, {} };
        state.Fault = c.Fault;
        Expect_Row(program, state, Link_Health_View::Loss_Ms + 10000);
        test_support::Keep_Screen(c.Name);
        program.Stop();
    }
}
