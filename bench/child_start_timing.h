#pragma once
#include <QProcess>
#include <QString>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <chrono>

// The start-up benchmarks start this benchmark program again as a child in a fresh base folder; the child prints
// "shown" once its windows are up. Each iteration's time is from the start of the child to that line.
inline void Time_Child_Starts(
    benchmark::State& state, const QString& self_path, const char* child_flag, const char* not_shown_message)
{
    for (auto _ : state) {
        QTemporaryDir base;
        QProcess child;
        child.setWorkingDirectory(base.path());
        child.setProgram(self_path);
        child.setArguments({ QString::fromLatin1(child_flag) });
        const auto start = std::chrono::steady_clock::now();
        child.start();
        bool shown = false;
        while (child.waitForReadyRead(10000)) {
            if (child.canReadLine()) {
                shown = child.readLine().trimmed() == "shown";
                break;
            }
        }
        const auto end = std::chrono::steady_clock::now();
        child.waitForFinished(10000);
        if (!shown) {
            state.SkipWithError(not_shown_message);
            break;
        }
        state.SetIterationTime(std::chrono::duration<double>(end - start).count());
    }
}
