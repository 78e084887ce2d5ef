// Zendar against the controller emulator: start-up to the shown main window, one current-data reply through
// decoding and the window's refresh, and the CPU and memory the program takes over a minute of polling.
#include "child_start_timing.h"
#include "connected_zendar.h"
#include "controller_emulator/controller_emulator.h"
#include "link/current_data_reactions.h"
#include "link/link_session.h"
#include "program/program_context.h"
#include "zendar/forms/form_cfg.h"
#include "zendar/forms/form_err.h"
#include "zendar/forms/form_set.h"
#include "zendar/forms/form_zendar.h"
#include "zendar/forms/zendar_program.h"
#include <QApplication>
#include <QComboBox>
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

// The benchmark executable doubles as the program whose start is timed: main compares its first
// argument with this word, and the start-up benchmark hands the word to the timing helper together
// with Self_Path.
const char* Child_Flag = "--startup-child";
// Empty until main fills it in, which has to happen before the benchmarks run.
QString Self_Path;

// Ends with one word on standard output, "shown" or "hidden", taken from the real visibility of
// the main window.
int Run_Child(int argc, char** argv)
{
    QApplication application(argc, argv);
    Program_Context context { Program_Variant::Zendar };
    // Declared after the application and the context, so it is destroyed before both.
    Zendar_Program program(context, { QString::fromLocal8Bit(argv[0]) });
    program.Start();
    // The zero timer can fire only once exec() runs, so the window is judged from inside the event
    // loop and not straight after Start().
    QTimer::singleShot(0, [&] {
        std::printf("%s\n", program.Windows.Form_Zendar->isVisible() ? "shown" : "hidden");
        // Output into a pipe is buffered in blocks; without the flush the word would leave only at
        // exit, and the work of Finish() would delay it.
        std::fflush(stdout);
        QCoreApplication::quit();
    });
    const int code = QApplication::exec();
    program.Finish();
    return code;
}

// User and system time of this process with all its threads, counted from its start, so only the
// difference of two calls is of use. Seconds and microseconds are added separately: 2.3 s user and
// 1.9 s system give 3 + 1.2 = 4.2.
double Cpu_Seconds()
{
    rusage usage {};
    getrusage(RUSAGE_SELF, &usage);
    return double(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec)
        + double(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

// The highest value since the process began, in kilobytes on Linux. It never falls, so benchmarks
// run earlier in the same process count in it too.
long Max_Rss_Kb()
{
    rusage usage {};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

void BM_Zendar_Start_To_Main_Window_Shown(benchmark::State& state)
{
    Time_Child_Starts(state, Self_Path, Child_Flag, "the main window was not shown");
}
// Manual time means the result is what the helper reports for each start, not the time the loop
// took. The count is fixed at ten because every iteration is a whole program start.
BENCHMARK(BM_Zendar_Start_To_Main_Window_Shown)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);

void BM_Zendar_Current_Data_Reply(benchmark::State& state)
{
    // Empty callbacks leave the emulated controller and the windows as they are, which makes this
    // the base for the variant with more windows open.
    Bench_Zendar_Reply(state, {}, {});
}
BENCHMARK(BM_Zendar_Current_Data_Reply)->Unit(benchmark::kMicrosecond)->MinTime(2.0);

// The same reply with the configuration and errors windows open, the error list rebuilt at every reply.
void BM_Zendar_Current_Data_Reply_CFG_And_ERR_Open(benchmark::State& state)
{
    // The callbacks, in order, change the controller's state, open the two windows, and ask for
    // the error list again. The second runs events for a second, so the first drawing of the
    // windows is over before it returns true.
    Bench_Zendar_Reply(
        state, [](emulator::Controller_State& controller) { controller.Live.Error_Byte_1 = 0x01; },
        [](Zendar_Program& program) {
            program.Windows.Form_CFG->show();
            program.Windows.Form_ERR->show();
            Run_Events_For(1000);
            return true;
        },
        [](Current_Data_Reactions& reactions) { reactions.Request_Memo_Rebuild(); });
}
BENCHMARK(BM_Zendar_Current_Data_Reply_CFG_And_ERR_Open)->Unit(benchmark::kMicrosecond)->MinTime(2.0);

// A language change from the settings window: texts and font of every window, the configuration window open.
void BM_Zendar_Language_Change(benchmark::State& state)
{
    Started_Zendar zendar;
    QDir(zendar.Base.path()).mkpath(QStringLiteral("Language"));
    // Both files are written before Start_Program(), so they are in the folder when the program
    // starts.
    zendar.Write(QStringLiteral("Language/Testish.lng"),
        "Testish language\r\nForm_SET Einstellungen\r\nDiagram Diagramm\r\nButton_ERR_Clear Loeschen\r\n");
    zendar.Write(QStringLiteral("Zendar.ini"), "Testish_N  DejaVu Serif {}\r\nFull_Screen  False {}\r\n");
    // An empty port list keeps the serial ports of the machine out of the measurement.
    zendar.Context.Serial_Port_List = [] { return QStringList {}; };
    zendar.Start_Program();
    Zendar_Windows& windows = zendar.Program->Windows;
    windows.Form_CFG->show();
    windows.Form_SET->show();
    Run_Events_For(200);
    TForm_SET& set = *windows.Form_SET;
    bool testish = false;
    for (auto _ : state) {
        // Flipped before use, so the first pass goes to Testish and every later one to the other
        // language; choosing the same language twice would not measure a change.
        testish = !testish;
        set.ComboBox_Language->setCurrentText(testish ? QStringLiteral("Testish") : QStringLiteral("English"));
        // The handler is called directly, so the change does not depend on a signal from the combo
        // box. Processing events afterwards brings the repaints it queued into the measured time.
        set.ComboBox_LanguageChange();
        QCoreApplication::processEvents();
    }
}
BENCHMARK(BM_Zendar_Language_Change)->Unit(benchmark::kMillisecond)->MinTime(2.0);

// The emulator runs as a program of its own at the pace of a 9600-baud line, so only Zendar's CPU is counted.
void BM_Zendar_Cpu_And_Memory_While_Polling(benchmark::State& state)
{
    QProcess emulator_process;
    emulator_process.start(
        QCoreApplication::applicationDirPath() + QStringLiteral("/../tools/controller_emulator/controller_emulator"),
        { QStringLiteral("--class"), QStringLiteral("35"), QStringLiteral("--line-time") });
    // Being started is not enough: the first line the emulator prints names the device to connect
    // to, so its output is awaited as well. On the early returns the QProcess destructor ends the
    // emulator.
    if (!emulator_process.waitForStarted(5000) || !emulator_process.waitForReadyRead(5000)) {
        state.SkipWithError("emulator program not found next to the benchmarks");
        return;
    }
    const QString device = QString::fromLocal8Bit(emulator_process.readLine()).trimmed();
    {
        // The inner block destroys Zendar before the emulator is killed, so the device still has
        // its other end while the program closes.
        Connected_Zendar zendar(device);
        if (!zendar.Wait_Connected()) {
            state.SkipWithError("not connected");
            return;
        }
        // A second of settling keeps the work of connecting out of the CPU figure.
        Run_Events_For(1000);
        const double cpu_before = Cpu_Seconds();
        QElapsedTimer wall;
        wall.start();
        // One iteration with the argument 60 runs events for 60 * 1000 ms.
        for (auto _ : state)
            Run_Events_For(int(state.range(0)) * 1000);
        const double seconds = double(wall.nsecsElapsed()) / 1e9;
        // 1.5 CPU seconds over 60 seconds of wall time give 2.5; several busy threads could take
        // it above 100.
        state.counters["cpu_percent_of_one_core"] = 100.0 * (Cpu_Seconds() - cpu_before) / seconds;
        state.counters["max_rss_mb"] = double(Max_Rss_Kb()) / 1024.0;
        // Read at the end of the run: a 0 tells that the link was lost and the CPU figure is not
        // one of steady polling.
        state.counters["still_connected"] = zendar.Context.Link.Link_Connected ? 1 : 0;
    }
    emulator_process.kill();
    emulator_process.waitForFinished(2000);
}
BENCHMARK(BM_Zendar_Cpu_And_Memory_While_Polling)->Arg(60)->Iterations(1)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    // Decided before any QApplication is made, since a process may hold only one and Run_Child
    // makes its own.
    if (argc > 1 && std::strcmp(argv[1], Child_Flag) == 0)
        return Run_Child(argc, argv);
    QApplication application(argc, argv);
    // Qt knows the path only once the application object exists.
    Self_Path = QCoreApplication::applicationFilePath();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
