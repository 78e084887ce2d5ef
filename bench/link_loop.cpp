// The request loop against the controller emulator over a pseudo-terminal:
// our own time from a complete reply to the next frame written (beyond the
// reply delay), and the CPU the program takes while it polls.
#include "controller_emulator/controller_emulator.h"
#include "forwarding_link_port.h"
#include "link/link_protocols.h"
#include "link/link_settings.h"
#include "link/link_state.h"
#include "link/link_timer.h"
#include "link/link_view.h"
#include "link/request_loop.h"
#include "link/serial_link.h"
#include "quiet_link_view.h"
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QProcess>
#include <QTimer>
#include <algorithm>
#include <benchmark/benchmark.h>
#include <chrono>
#include <sys/resource.h>
#include <vector>

namespace
{

using Clock = std::chrono::steady_clock;

// The port with a stopwatch: when a whole reply has been read and when the
// next frame is written.
class Timed_Port : public Forwarding_Link_Port
{
public:
    explicit Timed_Port(Link_Port& port, Link_State& link)
        : Forwarding_Link_Port(port)
        , Link(link)
    {
    }
    int Write(const uint8_t* bytes, int count) override
    {
        // Only the first write after a timed reply yields a gap; later writes add nothing until
        // another reply sets the flag.
        if (Reply_Read) {
            Gaps.push_back(Clock::now() - Last_Reply);
            Reply_Read = false;
        }
        return Port.Write(bytes, count);
    }
    int Read(uint8_t* bytes, int count) override
    {
        const int n = Port.Read(bytes, count);
        // A reply is timed only when one read returns the whole expected length and its second
        // byte is '#', so '!' replies and partial reads leave the stopwatch alone.
        if (n == Link.Rx_Expected_Length && bytes[1] == '#') {
            Last_Reply = Clock::now();
            Reply_Read = true;
        }
        return n;
    }

    Link_State& Link;
    Clock::time_point Last_Reply;
    bool Reply_Read = false;
    std::vector<Clock::duration> Gaps;
};

// Keeps the polling going by itself: each dispatched reply leads to the next '#' request, so the
// link is started only once.
class Polling_Handler : public Chained_Protocol
{
public:
    Polling_Handler(Request_Loop& loop, Link_State& link, int reply_length)
        : Loop(loop)
        , Link(link)
        , Reply_Length(reply_length)
    {
    }
    void Dispatch_Chain_Reply() override
    {
        ++Replies;
        if (Link.Rx_Buffer[1] == '!' && !Link.Link_Connected)
            Loop.Show_Connected();
        Link.Tx_Length = 5;
        // Timed_Port::Read compares against this same field, so it has to hold the length of the
        // coming reply before that reply is read.
        Link.Rx_Expected_Length = Reply_Length;
        Loop.Send_Short_Request('#');
    }
    Request_Loop& Loop;
    Link_State& Link;
    // Read afresh at each reply, so it may still be changed after construction, as the CPU
    // benchmark does.
    int Reply_Length;
    int Replies = 0;
};

// The member order matters: Serial is built from Link, Settings, View and Timers, and Handler from
// Serial's loop. The wrapping lambda captures this, so the object must stay where it was built.
struct Program {
    Program(const QString& device, int reply_delay, int reply_length)
        : Settings(Settings_For(device, reply_delay))
        , Serial(Link, Settings, View, Timers, Program_Variant::ViretoGAS, {},
              [this](Link_Port& port) {
                  auto timed = std::make_unique<Timed_Port>(port, Link);
                  // The returned unique_ptr hands over ownership; Timed only observes the port, so
                  // that the benchmark can read its gaps.
                  Timed = timed.get();
                  return timed;
              })
        , Handler(Serial.Loop(), Link, reply_length)
    {
        Serial.Loop().Set_Chained_Protocol(&Handler);
    }
    // Runs while all members still exist; Handler, which the loop points to, would otherwise be
    // destroyed before Serial.
    ~Program() { Serial.Shut_Down(); }
    // Static because it is called from the initializer list, before the members are built.
    static Plain_Link_Settings Settings_For(const QString& device, int reply_delay)
    {
        Plain_Link_Settings settings;
        settings.Delay = reply_delay;
        settings.Port = device;
        return settings;
    }
    Link_State Link;
    Plain_Link_Settings Settings;
    Quiet_Link_View View;
    Qt_Link_Timer_Factory Timers;
    // Declared before Serial, so this null initializer cannot overwrite a pointer set during
    // Serial's construction.
    Timed_Port* Timed = nullptr;
    Serial_Link Serial;
    Polling_Handler Handler;
};

// Runs the event loop, sleeping while nothing happens.
void Run_Events_For(int ms)
{
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
}

// User plus system time of the whole process, all threads included; 1 s and 250000 us give 1.25.
// Only differences between two calls are used.
double Cpu_Seconds()
{
    rusage usage {};
    getrusage(RUSAGE_SELF, &usage);
    return double(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec)
        + double(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

// Reply delay 5 ms; the emulator in this process answers at once.
void BM_Reply_To_Next_Frame(benchmark::State& state)
{
    constexpr int Reply_Delay = 5;
    // Declared before the program, so the program shuts its port down before the emulator goes.
    emulator::Controller_Emulator controller(
        emulator::Controller_State::Defaults(QStringLiteral("Dunmar"), 448, emulator::Protocol_Class::Chained));
    if (!controller.Open()) {
        state.SkipWithError("no pseudo-terminal");
        return;
    }
    Program program(controller.Device_Path(), Reply_Delay, controller.State().Lengths().Current_Data + 3);
    program.Serial.Loop().Start_Link();
    // The iteration merely lets the loop poll for 3 s; the results are the counters, not the
    // benchmark's own time.
    for (auto _ : state)
        Run_Events_For(3000);
    auto& gaps = program.Timed->Gaps;
    // Also keeps the mean and the last element below from being taken of an empty list.
    if (gaps.size() < 10) {
        state.SkipWithError("the loop did not poll");
        return;
    }
    std::vector<double> beyond;
    // A gap of 5120 us becomes 120; a frame written before the 5 ms are over gives a negative
    // value.
    for (auto gap : gaps)
        beyond.push_back(std::chrono::duration<double, std::micro>(gap).count() - Reply_Delay * 1000.0);
    std::sort(beyond.begin(), beyond.end());
    double sum = 0;
    for (double b : beyond)
        sum += b;
    state.counters["exchanges"] = double(beyond.size());
    state.counters["beyond_delay_mean_us"] = sum / double(beyond.size());
    // The index stays inside the sorted list: 200 gaps give 198, and the minimum of 10 gives 9,
    // the same element as the maximum.
    state.counters["beyond_delay_p99_us"] = beyond[beyond.size() * 99 / 100];
    state.counters["beyond_delay_max_us"] = beyond.back();
}
BENCHMARK(BM_Reply_To_Next_Frame)->Iterations(1)->Unit(benchmark::kMillisecond);

// The emulator runs as a program of its own, so only the loop's CPU is counted;
// it answers at the pace of a 9600-baud line, as a controller does;
// reply delay 1 ms, the smallest the settings allow.
void BM_Cpu_While_Polling(benchmark::State& state)
{
    QProcess emulator_process;
    const QString program_path
        = QCoreApplication::applicationDirPath() + QStringLiteral("/../tools/controller_emulator/controller_emulator");
    emulator_process.start(
        program_path, { QStringLiteral("--class"), QStringLiteral("35"), QStringLiteral("--line-time") });
    // Waits for output as well as the start, because the first line printed is the device path
    // read below.
    if (!emulator_process.waitForStarted(5000) || !emulator_process.waitForReadyRead(5000)) {
        state.SkipWithError("emulator program not found next to the benchmarks");
        return;
    }
    // The inner block makes the program close its port before the emulator process is killed.
    const QString device = QString::fromLocal8Bit(emulator_process.readLine()).trimmed();
    {
        Program program(device, 1, 0);
        // The reply length of the emulator's defaults; read from the identification.
        emulator::Controller_Protocol reference(
            emulator::Controller_State::Defaults(QStringLiteral("Dunmar"), 448, emulator::Protocol_Class::Chained));
        // Replaces the 0 given at construction; it must be set before the link starts, since the
        // handler uses it from the first reply on.
        program.Handler.Reply_Length = reference.State().Lengths().Current_Data + 3;
        program.Serial.Loop().Start_Link();
        // One second of running first, so that start-up work is left out of the figures.
        Run_Events_For(1000);
        const double cpu_before = Cpu_Seconds();
        QElapsedTimer wall;
        wall.start();
        // Replies counts '!' replies too and has been running since the start, so only the
        // difference belongs to the measured time.
        const int replies_before = program.Handler.Replies;
        for (auto _ : state)
            Run_Events_For(5000);
        const double cpu = Cpu_Seconds() - cpu_before;
        const double seconds = double(wall.nsecsElapsed()) / 1e9;
        state.counters["replies_per_s"] = double(program.Handler.Replies - replies_before) / seconds;
        // For example, 0.05 s of processor time over 5 s of wall time is 1 percent.
        state.counters["cpu_percent_of_one_core"] = 100.0 * cpu / seconds;
    }
    emulator_process.kill();
    emulator_process.waitForFinished(2000);
}
BENCHMARK(BM_Cpu_While_Polling)->Iterations(1)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    // Must exist before the benchmarks run: their event loops, timers and applicationDirPath
    // depend on it.
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
