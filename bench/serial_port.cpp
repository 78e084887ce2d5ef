// The serial-port component over a pseudo-terminal: how long a byte written at
// the far end takes to become a receive event on the user-interface thread, and
// how much processor time an open, idle port costs.
#include "link/com_port.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTimer>
#include <benchmark/benchmark.h>
#include <chrono>
#include <fcntl.h>
#include <sys/resource.h>
#include <termios.h>
#include <unistd.h>

namespace
{

struct Pty {
    Pty()
    {
        Master = posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
        if (Master >= 0 && grantpt(Master) == 0 && unlockpt(Master) == 0)
            Slave = QString::fromLocal8Bit(ptsname(Master));
    }
    ~Pty()
    {
        if (Master >= 0)
            ::close(Master);
    }
    int Master = -1;
    QString Slave;
};

double Cpu_Seconds()
{
    rusage usage {};
    getrusage(RUSAGE_SELF, &usage);
    return double(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec)
        + double(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

// Far-end write of a 43-byte reply to the receive event, which reads it.
void BM_Write_To_Receive_Event(benchmark::State& state)
{
    Pty pty;
    uint8_t port_error = 0;
    TComPort port(port_error);
    port.SetPort(pty.Slave);
    port.OpenPort();
    if (!port.Connected()) {
        state.SkipWithError("the pseudo-terminal did not open");
        return;
    }
    const int size = int(state.range(0));
    const QByteArray reply(size, '\x35');
    QByteArray buffer(size, '\0');
    int received = 0;
    QObject::connect(
        &port, &TComPort::RxChar, [&](int) { received += port.ReceiveBytes(buffer.data(), size - received); });
    for (auto _ : state) {
        received = 0;
        const auto start = std::chrono::steady_clock::now();
        if (::write(pty.Master, reply.constData(), size_t(size)) != size) {
            state.SkipWithError("write failed");
            break;
        }
        while (received < size && port_error == 0)
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
        state.SetIterationTime(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    }
    if (port_error)
        state.SkipWithError("port error");
}
BENCHMARK(BM_Write_To_Receive_Event)->Arg(1)->Arg(43)->UseManualTime()->Unit(benchmark::kMicrosecond);

// Processor time of the event loop while the port is open and nothing arrives,
// in percent of one core.
void BM_Idle_Cpu(benchmark::State& state)
{
    Pty pty;
    uint8_t port_error = 0;
    TComPort port(port_error);
    port.SetPort(pty.Slave);
    port.OpenPort();
    if (!port.Connected()) {
        state.SkipWithError("the pseudo-terminal did not open");
        return;
    }
    const int idle_ms = int(state.range(0));
    double percent = 0;
    for (auto _ : state) {
        const double cpu_before = Cpu_Seconds();
        QElapsedTimer wall;
        wall.start();
        QEventLoop loop;
        QTimer::singleShot(idle_ms, &loop, &QEventLoop::quit);
        loop.exec();
        percent = 100.0 * (Cpu_Seconds() - cpu_before) / (double(wall.nsecsElapsed()) / 1e9);
    }
    state.counters["cpu_percent"] = percent;
}
BENCHMARK(BM_Idle_Cpu)->Arg(3000)->Iterations(1)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
