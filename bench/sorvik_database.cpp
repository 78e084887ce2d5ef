// The client database window: the scan of a car folder of 2000 files and the fill of its table (20000 cells), as
// one show runs them inside a timer tick. The user interface waits for it behind the wait indicator.
#include "config/settings.h"
#include "platform/forms/vector_list_box.h"
#include "ui3d/forms/form_3d_dtb.h"
#include <QApplication>
#include <QFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace
{

void BM_Database_Scan_And_Fill(benchmark::State& state)
{
    QTemporaryDir dir;
    const int files = static_cast<int>(state.range(0));
    for (int i = 0; i < files; ++i) {
        QFile file(dir.filePath(QStringLiteral("CAR%1.cfg").arg(i, 4, 10, QLatin1Char('0'))));
        if (!file.open(QIODevice::WriteOnly))
            state.SkipWithError("cannot write the car files");
        // A car file of a usual size: the client part and some sixty configuration lines.
        QByteArray text = "Car_Model                         Opel Astra {}\r\n"
                          "Car_Engine                        1.6 {}\r\n"
                          "User_Name                         Kowalski "
            + QByteArray::number(i % 97) + " {}\r\nUser_Phone                        0601 {}\r\n"
            + "Car_Comments                      serviced {}\r\n";
        for (int k = 0; k < 60; ++k)
            text += "Parameter_" + QByteArray::number(k).leftJustified(24, ' ') + "      " + QByteArray::number(k)
                + " {comment of the parameter}\r\n";
        file.write(text);
    }
    Settings_Environment environment;
    environment.Program_Folder = dir.path();
    Settings_Class settings(environment);
    settings.Code_Page = "1252";
    TForm_3D_DTB window;
    DTB_3D_Links links;
    links.Scan = [&](Client_Database_3D& table) { table.Scan(dir.path(), settings); };
    window.Attach(std::move(links));
    for (auto _ : state) {
        window.DTB_Scan_Files();
        benchmark::DoNotOptimize(window.List()->Count());
    }
    if (window.List()->Count() != files * TForm_3D_DTB::Columns)
        state.SkipWithError("not every file listed");
    state.counters["files"] = files;
}
BENCHMARK(BM_Database_Scan_And_Fill)->Arg(2000)->Unit(benchmark::kMillisecond);

// A header press over the same table: the sort of 2000 rows and the refill.
void BM_Database_Sort(benchmark::State& state)
{
    QTemporaryDir dir;
    for (int i = 0; i < 2000; ++i) {
        QFile file(dir.filePath(QStringLiteral("CAR%1.cfg").arg(i, 4, 10, QLatin1Char('0'))));
        if (file.open(QIODevice::WriteOnly))
            file.write("User_Name Client " + QByteArray::number((i * 7919) % 2000) + " {}\r\n");
    }
    Settings_Environment environment;
    environment.Program_Folder = dir.path();
    Settings_Class settings(environment);
    settings.Code_Page = "1252";
    TForm_3D_DTB window;
    DTB_3D_Links links;
    links.Scan = [&](Client_Database_3D& table) { table.Scan(dir.path(), settings); };
    window.Attach(std::move(links));
    window.DTB_Scan_Files();
    int column = 7;
    for (auto _ : state) {
        window.DTB_Sort_By_Column(column);
        column = column == 7 ? 1 : 7;
    }
}
BENCHMARK(BM_Database_Sort)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    QApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
