// The client database window: the scan of a car folder of 2000 files and the fill of its table (20000 cells), as
// one show runs them inside a timer tick. The user interface waits for it behind the wait indicator.
#include "config/settings.h"
#include "platform/forms/vector_list_box.h"
#include "ui3d/forms/form_3d_dtb.h"
#include <QFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace
{

// The window over a car folder, reading it as the program's scan does.
struct Database_Window {
    explicit Database_Window(const QString& folder)
        : Settings(Environment(folder))
    {
        Settings.Code_Page = "1252";
        DTB_3D_Links links;
        links.Scan = [this, folder](Client_Database_3D& table) { table.Scan(folder, Settings); };
        Window.Attach(std::move(links));
    }
    static Settings_Environment Environment(const QString& folder)
    {
        Settings_Environment environment;
        environment.Program_Folder = folder;
        return environment;
    }
    Settings_Class Settings;
    TForm_3D_DTB Window;
};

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
    Database_Window database(dir.path());
    TForm_3D_DTB& window = database.Window;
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
    Database_Window database(dir.path());
    TForm_3D_DTB& window = database.Window;
    window.DTB_Scan_Files();
    int column = 7;
    for (auto _ : state) {
        window.DTB_Sort_By_Column(column);
        column = column == 7 ? 1 : 7;
    }
}
BENCHMARK(BM_Database_Sort)->Unit(benchmark::kMillisecond);

} // namespace
