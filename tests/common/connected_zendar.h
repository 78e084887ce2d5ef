#pragma once
#include "controller_emulator/controller_emulator.h"
#include "link/current_data_reactions.h"
#include "link/link_session.h"
#include "program/program_link.h"
#include "started_zendar.h"
#include "zendar/forms/form_zendar.h"
#include <QCoreApplication>
#include <QEventLoop>
#include <QTimer>
#include <benchmark/benchmark.h>
#include <functional>

// Runs the event loop for a while (the benchmarks let the link poll).
inline void Run_Events_For(int ms)
{
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
}

// Zendar connected to the emulator: the settings name its device as the port.
struct Connected_Zendar : Started_Zendar {
    explicit Connected_Zendar(const QString& device)
    {
        Port_Name = Base.filePath(QStringLiteral("ttyUSB0"));
        QFile::link(device, Port_Name);
        Write(QStringLiteral("Zendar.ini"),
            "Port_Name                    " + Port_Name.toLocal8Bit() + " {}\nFull_Screen    False {}\n");
        Context.Serial_Port_List = [this] { return QStringList { Port_Name }; };
        Start_Program();
    }
    bool Wait_Connected()
    {
        for (int i = 0; i < 100 && !Context.Link.Link_Connected; ++i)
            Run_Events_For(100);
        return Context.Link.Link_Connected;
    }
    QString Port_Name;
};

// One current-data reply handled again and again: a Dunmar of firmware 4.48 on the emulator (`prepare` sets its
// state), Zendar connected, `open` showing windows, the link then stopped so that the last reply stays in the
// receive buffer; each iteration runs `each` (when given), decodes the reply, refreshes the windows and lets them
// paint. `open` returns false when the windows did not open.
inline void Bench_Zendar_Reply(benchmark::State& state, const std::function<void(emulator::Controller_State&)>& prepare,
    const std::function<bool(Zendar_Program&)>& open, const std::function<void(Current_Data_Reactions&)>& each = {})
{
    emulator::Controller_Emulator controller(
        emulator::Controller_State::Defaults(QStringLiteral("Dunmar"), 448, emulator::Protocol_Class::Chained));
    if (prepare)
        prepare(controller.State());
    if (!controller.Open()) {
        state.SkipWithError("no pseudo-terminal");
        return;
    }
    Connected_Zendar zendar(controller.Device_Path());
    if (!zendar.Wait_Connected()) {
        state.SkipWithError("not connected");
        return;
    }
    Run_Events_For(1000);
    if (open && !open(*zendar.Program)) {
        state.SkipWithError("the windows are not open");
        return;
    }
    zendar.Context.Link_Control_Ptr()->Stop_Link_Timers();
    Run_Events_For(200);
    TForm_Zendar& window = *zendar.Program->Windows.Form_Zendar;
    Current_Data_Reactions& reactions = zendar.Context.Link_Owner->Session()->Reactions();
    for (auto _ : state) {
        if (each)
            each(reactions);
        reactions.Process_Current_Data();
        window.Refresh_Live_Displays();
        QCoreApplication::processEvents();
    }
}
