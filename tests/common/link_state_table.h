#pragma once
#include "controller_emulator/controller_emulator.h"
#include "link/link_health.h"
#include "link_liveness.h"
#include "screenshots.h"
#include "test_support.h"
#include <QColor>
#include <QElapsedTimer>
#include <QString>
#include <QStringList>
#include <QTest>
#include <functional>
#include <gtest/gtest.h>

// The faults that keep an identified controller's current data away while everything else it answers comes right:
// its current data unanswered, answered with a wrong sum, or answered after the reply time-out (a slow controller on
// a 9600-baud line: the short identification reply still comes in time, the long current-data reply does not).
struct Link_State_Case {
    const char* Name;
    Link_Fault Fault;
};

inline std::vector<Link_State_Case> Link_State_Cases()
{
    return {
        { "current data unanswered", Link_Fault::No_Reply },
        { "current data with wrong sums", Link_Fault::Bad_Sum },
        { "current data too late", Link_Fault::Late_Reply },
    };
}

inline void Apply_Link_State_Fault(emulator::Controller_Emulator& controller, Link_Fault fault)
{
    switch (fault) {
    case Link_Fault::No_Reply:
        controller.Add_Fault({ emulator::Fault::No_Reply, -1, '#' });
        break;
    case Link_Fault::Bad_Sum:
        controller.Add_Fault({ emulator::Fault::Bad_Sum, -1, '#' });
        break;
    case Link_Fault::Late_Reply:
        controller.Set_Reply_Delay_Ms(420);
        controller.Set_Line_Time(true);
        break;
    case Link_Fault::None:
        break;
    }
}

// What the table reads off a running program's status.
struct Link_State_Reading {
    QString Status;
    QString Percent;
    // The colour the status is shown in is the warning colour, not the connected one.
    bool Warning_Colour = false;
};

// The program once the watchdog has seen the fault for a while: the status reads "connected, no data" with the
// fault, in the warning colour, and the percentage has fallen into its lowest band. The wait ends as soon as the
// program shows all of it (a re-identification may come first); it is bounded by three watchdog rounds and a few
// seconds more.
inline void Expect_No_Data_Status(
    const std::function<Link_State_Reading()>& read, const QString& no_data_text, const QString& fault_text)
{
    const auto lowest_band = [](const Link_State_Reading& shown) {
        bool number = false;
        const int percent = QString(shown.Percent).remove(QLatin1Char('%')).trimmed().toInt(&number);
        return number && percent <= 30;
    };
    Link_State_Reading shown;
    const bool seen = test_support::Wait_Until(
        [&] {
            shown = read();
            return shown.Status.contains(no_data_text) && shown.Status.contains(fault_text) && shown.Warning_Colour
                && lowest_band(shown);
        },
        23000);
    EXPECT_TRUE(seen) << "status \"" << shown.Status.toStdString() << "\", " << shown.Percent.toStdString();
    EXPECT_TRUE(shown.Warning_Colour) << shown.Status.toStdString();
}

// One program's side of the table: how it starts connected, what its status reads, and whether the status has
// left the warning again.
struct Link_State_Program {
    // A fresh program connected to a fresh chained-protocol controller, polling; returns the controller.
    std::function<emulator::Controller_Emulator*()> Start;
    std::function<Link_State_Reading()> Read;
    std::function<bool()> Recovered;
    // What else must hold while the fault lasts (none when empty).
    std::function<void()> In_Fault;
    std::function<void()> Stop;
    // The program's request loop (checked never to have been idle with its port open).
    std::function<const Request_Loop*()> Loop;
};

// Every fault of the table over the program: the status names it in the warning colour, and once the data
// come back the status leaves the warning and no longer says "connected, no data".
// The texts come from the running program's language (`text` of a key).
inline void Run_Link_State_Table(const Link_State_Program& program, const std::function<QString(const QString&)>& text)
{
    for (const Link_State_Case& c : Link_State_Cases()) {
        SCOPED_TRACE(c.Name);
        emulator::Controller_Emulator* controller = program.Start();
        ASSERT_TRUE(controller);
        const QString no_data_text = text(QStringLiteral("Panel_ConnectStatus_No_Data"));
        Apply_Link_State_Fault(*controller, c.Fault);
        Expect_No_Data_Status(program.Read, no_data_text, text(QString::fromLatin1(Link_Fault_Key(c.Fault))));
        if (program.In_Fault)
            program.In_Fault();

        controller->Clear_Faults();
        controller->Set_Reply_Delay_Ms(0);
        controller->Set_Line_Time(false);
        EXPECT_TRUE(test_support::Wait_Until(program.Recovered, 20000)) << program.Read().Status.toStdString();
        EXPECT_FALSE(program.Read().Status.contains(no_data_text));
        if (const Request_Loop* loop = program.Loop ? program.Loop() : nullptr)
            Expect_Link_Never_Idle(*loop);
        else
            ADD_FAILURE() << "no request loop to check";
        program.Stop();
    }
}

// The first seconds of a link whose current data never come right, the fault on from the first frame: the
// controller's current data unanswered, with wrong sums, with a wrong echo, or the controller gone at its first
// current-data request. Sampled every half second.
struct First_Seconds_Reading {
    // The connection field and the percentage as shown.
    QString Connection;
    QString Percent;
    // The percentage is drawn in the colour of the top band (a link that answers).
    bool Percent_Green = false;
    // The link is gone (nothing identified, or the port closed).
    bool Link_Gone = false;
    // The status messages the program holds.
    QStringList Messages;
    // What shows a value nobody has given (a needle on a dial without a value), named.
    QStringList Without_Value;
};

struct First_Seconds_Program {
    // A fresh program on a fresh chained-protocol controller that has `fault` from its first frame; returns the
    // controller once the program's port is open.
    std::function<emulator::Controller_Emulator*(const emulator::Fault_Rule& fault)> Start;
    std::function<First_Seconds_Reading()> Read;
    std::function<void()> Stop;
    std::function<QString(const QString&)> Text;
};

inline void Run_First_Seconds_Table(const First_Seconds_Program& program, int seconds = 7)
{
    for (const char* spec : { "no-reply@#", "bad-sum@#", "wrong-echo@#", "vanish:1@#" }) {
        SCOPED_TRACE(spec);
        emulator::Fault_Rule fault;
        QString error;
        ASSERT_TRUE(emulator::Parse_Fault_Rule(QString::fromLatin1(spec), &fault, &error)) << error.toStdString();
        emulator::Controller_Emulator* controller = program.Start(fault);
        ASSERT_TRUE(controller);
        const QString receiving = program.Text(QStringLiteral("Error_Receiv_Data_On"));
        QElapsedTimer clock;
        clock.start();
        int samples = 0;
        while (clock.elapsed() < seconds * 1000) {
            const First_Seconds_Reading r = program.Read();
            ++samples;
            const QString at = QStringLiteral("at %1 ms: connection \"%2\", percent \"%3\"")
                                   .arg(clock.elapsed())
                                   .arg(r.Connection, r.Percent);
            // No current-data reply comes right: no percentage above 0, and nothing in the green of a good link.
            const int percent = QString(r.Percent).remove(QLatin1Char('%')).trimmed().toInt();
            EXPECT_EQ(percent, 0) << at.toStdString();
            EXPECT_FALSE(r.Percent_Green) << at.toStdString();
            if (r.Link_Gone) {
                EXPECT_FALSE(r.Messages.contains(receiving)) << at.toStdString();
            }
            EXPECT_TRUE(r.Without_Value.isEmpty())
                << at.toStdString() << ": " << r.Without_Value.join(QStringLiteral(", ")).toStdString();
            QTest::qWait(500);
        }
        EXPECT_GE(samples, seconds);
        test_support::Keep_Screen(spec);
        program.Stop();
    }
}
