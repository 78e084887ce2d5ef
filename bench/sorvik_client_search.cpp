// The client search of Sorvik's car and owner pages: one keystroke over a folder of 1000 car files, the hit in the
// last file so that every file is compared. Budget: 50 ms, so that typing never lags. The page reads the folder
// when it opens, so the first keystroke only compares.
#include "car_file_fakes.h"
#include "config/car_file.h"
#include "config/configuration.h"
#include "config/settings.h"
#include "platform/random_source.h"
#include "ui3d/config_window/client_search_3d.h"
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <optional>

namespace
{

void BM_Client_Search_Keystroke(benchmark::State& state)
{
    QTemporaryDir dir;
    const int files = static_cast<int>(state.range(0));
    for (int i = 0; i < files; ++i) {
        QFile file(dir.filePath(QStringLiteral("CAR%1.cfg").arg(i, 4, 10, QLatin1Char('0'))));
        if (!file.open(QIODevice::WriteOnly))
            state.SkipWithError("cannot write the car files");
        const QByteArray owner = i == files - 1 ? "Zielinski" : "Kowalski";
        // A car file of a usual size: the client part and some sixty configuration lines.
        QByteArray text = "Car_Model                         Opel Astra {}\r\n"
                          "User_Name                         "
            + owner + " {}\r\nUser_Phone                        0601 {}\r\n";
        for (int k = 0; k < 60; ++k)
            text += "Parameter_" + QByteArray::number(k).leftJustified(24, ' ') + "      " + QByteArray::number(k)
                + " {comment of the parameter}\r\n";
        file.write(text);
    }
    Configuration_Class config;
    Settings_Environment environment;
    environment.Program_Folder = dir.path();
    Settings_Class settings(environment);
    settings.Code_Page = "1252";
    settings.Save_Dir = false;
    settings.CFG_File_Path = QFile::encodeName(dir.path());
    Fake_Car_File_Hooks hooks;
    Fixed_Random random;
    Car_File_Class car_files(config, settings, hooks, random, Program_Variant::Sorvik);
    // Arg 1 = 0: a keystroke on a search that never read the folder, every file read (also the cost of the page
    // opening, which reads the folder); 1: the next keystrokes, files unchanged since; 2: the first keystroke after
    // the car or owner page opened.
    const bool warm = state.range(1) == 1;
    const bool primed = state.range(1) == 2;
    Client_Search_3D search(car_files, config, settings);
    if (warm)
        search.Find(QStringLiteral("z"), Client_Search_3D::Owner_Page);
    for (auto _ : state) {
        state.PauseTiming();
        std::optional<Client_Search_3D> fresh;
        if (!warm) {
            fresh.emplace(car_files, config, settings);
            if (primed)
                fresh->Prime();
        }
        Client_Search_3D& s = warm ? search : *fresh;
        state.ResumeTiming();
        const bool hit = s.Find(QStringLiteral("zi"), Client_Search_3D::Owner_Page);
        benchmark::DoNotOptimize(hit);
    }
}
BENCHMARK(BM_Client_Search_Keystroke)
    ->Args({ 1000, 0 })
    ->Args({ 1000, 1 })
    ->Args({ 1000, 2 })
    ->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
