// Sorvik: time from process start to the main and Indication windows shown (a child process builds the program
// as the executable does and reports after the first turn of the event loop), and the Indication window's
// refresh of the nine values after one reply.
#include "child_start_timing.h"
#include "controller_emulator/controller_emulator.h"
#include "program/program_context.h"
#include "ui3d/forms/form_3d_indic.h"
#include "ui3d/forms/form_3d_tools.h"
#include "ui3d/forms/form_clb_3d.h"
#include "ui3d/forms/sorvik_program.h"
#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTimer>
#include <benchmark/benchmark.h>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <sys/resource.h>

namespace
{

const char* Child_Flag = "--sorvik-startup-child";

int Run_Child(int argc, char** argv)
{
    QApplication application(argc, argv);
    Program_Context context { Program_Variant::Sorvik };
    Sorvik_Program program(context, { QString::fromLocal8Bit(argv[0]) });
    program.Start();
    QTimer::singleShot(0, [&] {
        const bool shown = program.Form_CLB_3D->isVisible() && program.Form_3D_Indic->isVisible();
        std::printf("%s\n", shown ? "shown" : "hidden");
        std::fflush(stdout);
        QCoreApplication::quit();
    });
    const int code = QApplication::exec();
    program.Finish();
    return code;
}

QString Self_Path;

void BM_Sorvik_Start_To_Windows_Shown(benchmark::State& state)
{
    Time_Child_Starts(state, Self_Path, Child_Flag, "the windows were not shown");
}
BENCHMARK(BM_Sorvik_Start_To_Windows_Shown)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);

// The refresh of one reply: the nine labels written and the window drawn once.
void BM_Indication_Refresh_And_Draw(benchmark::State& state)
{
    TForm_3D_Indic indic;
    indic.show();
    Live_State live;
    int n = 0;
    for (auto _ : state) {
        live.Engine_Speed = 800 + n % 2000;
        live.Average_Gas_Time = 4000 + n % 500;
        live.Power_Input = 1300 + n % 100;
        ++n;
        indic.Show_Indic_3D_Values(live);
        benchmark::DoNotOptimize(indic.Render());
    }
}
BENCHMARK(BM_Indication_Refresh_And_Draw)->Unit(benchmark::kMicrosecond);

double Process_CPU_Seconds()
{
    rusage usage {};
    getrusage(RUSAGE_SELF, &usage);
    return double(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec)
        + double(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

// CPU of one core while the program polls a connected controller for 5 s. The emulator answers in the same
// process, so the figure is an upper bound of the program's own share.
void BM_Sorvik_Polling_CPU(benchmark::State& state)
{
    for (auto _ : state) {
        QTemporaryDir base;
        const QString old = QDir::currentPath();
        QDir::setCurrent(base.path());
        emulator::Controller_Emulator controller(
            emulator::Controller_State::Defaults(QStringLiteral("Dunmar"), 448, emulator::Protocol_Class::Chained));
        if (!controller.Open()) {
            state.SkipWithError("the emulator did not open");
            break;
        }
        const QString port = base.filePath(QStringLiteral("ttyUSB0"));
        QFile::link(controller.Device_Path(), port);
        QFile settings(base.filePath(QStringLiteral("Sorvik.ini")));
        settings.open(QIODevice::WriteOnly);
        settings.write("Port_Name " + port.toLocal8Bit() + " {}\r\n");
        settings.close();
        Program_Context context { Program_Variant::Sorvik };
        context.Serial_Port_List = [port] { return QStringList { port }; };
        context.Install_Folder = base.path();
        auto program
            = std::make_unique<Sorvik_Program>(context, QStringList { base.filePath(QStringLiteral("Sorvik")) });
        program->Start();
        QElapsedTimer wait;
        wait.start();
        while (!context.Link.Link_Connected && wait.elapsed() < 20000)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        if (!context.Link.Link_Connected) {
            state.SkipWithError("no connection");
            break;
        }
        const double cpu_before = Process_CPU_Seconds();
        QElapsedTimer run;
        run.start();
        // A real event loop: it sleeps between events as the program's own does.
        QEventLoop loop;
        QTimer::singleShot(5000, &loop, &QEventLoop::quit);
        loop.exec();
        const double cpu = Process_CPU_Seconds() - cpu_before;
        state.counters["cpu_percent"] = 100.0 * cpu / (double(run.elapsed()) / 1000.0);
        state.counters["replies"] = double(controller.Count_Received('#'));
        // The figure counts the Control window's labels and lamp: it is shown with the others.
        state.counters["control_shown"] = program->Form_3D_Tools->isVisible() ? 1 : 0;
        program.reset();
        QDir::setCurrent(old);
    }
}
BENCHMARK(BM_Sorvik_Polling_CPU)->Iterations(1)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    if (argc > 1 && std::strcmp(argv[1], Child_Flag) == 0)
        return Run_Child(argc, argv);
    QApplication application(argc, argv);
    Self_Path = QCoreApplication::applicationFilePath();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
