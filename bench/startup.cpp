// Time from process start to the ViretoGAS main window shown.  The benchmark
// starts itself as a child process that builds the program exactly as the
// executable does (application object, program block, post-start step, show)
// and writes one line when the main window's show has been processed; the
// parent measures from just before the process is started to that line.  A
// fresh temporary base folder each time: no settings file, the defaults.
#include "child_start_timing.h"
#include "program/program_context.h"
#include "ui2d/forms/form_viretogas.h"
#include "ui2d/forms/viretogas_program.h"
#include <QApplication>
#include <QCoreApplication>
#include <QProcess>
#include <QTemporaryDir>
#include <QTimer>
#include <benchmark/benchmark.h>
#include <chrono>
#include <cstdio>
#include <cstring>

namespace
{

const char* Child_Flag = "--startup-child";

int Run_Child(int argc, char** argv)
{
    QApplication application(argc, argv);
    Program_Context context { Program_Variant::ViretoGAS };
    ViretoGAS_Program program(context, { QString::fromLocal8Bit(argv[0]) });
    program.Start();
    // The first turn of the event loop after the show: the window has been laid out and shown.
    QTimer::singleShot(0, [&] {
        std::printf("%s\n", program.Windows.Form_ViretoGAS->isVisible() ? "shown" : "hidden");
        std::fflush(stdout);
        QCoreApplication::quit();
    });
    const int code = QApplication::exec();
    program.Finish();
    return code;
}

QString Self_Path;

void BM_Start_To_Main_Window_Shown(benchmark::State& state)
{
    Time_Child_Starts(state, Self_Path, Child_Flag, "the main window was not shown");
}
BENCHMARK(BM_Start_To_Main_Window_Shown)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);

} // namespace

int main(int argc, char** argv)
{
    if (argc > 1 && std::strcmp(argv[1], Child_Flag) == 0)
        return Run_Child(argc, argv);
    QCoreApplication application(argc, argv);
    Self_Path = QCoreApplication::applicationFilePath();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
