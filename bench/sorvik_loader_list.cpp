// Sorvik's loader window filling its list from a HEX folder of 200 firmware files (half of them for another
// model): every file read and checked, each step shown in the window. The timer's own 100 ms steps are left out:
// the figure is the work the fitter waits for on top of them. Budget: 2 ms a file, so that no step lags.
#include "hex_file_builder.h"
#include "link/firmware_loader.h"
#include "link/firmware_session.h"
#include "link/link_timer.h"
#include "offline_sorvik.h"
#include "platform/forms/vector_list_box.h"
#include "program/program_link.h"
#include "ui3d/forms/form_ldr.h"
#include <QApplication>
#include <benchmark/benchmark.h>

namespace
{

void BM_Loader_List_Fill(benchmark::State& state)
{
    Offline_Sorvik sorvik;
    const int files = static_cast<int>(state.range(0));
    QDir(sorvik.Base.path()).mkpath(QStringLiteral("HEX"));
    for (int i = 0; i < files; ++i) {
        Hex_File_Builder file('E');
        const QByteArray model = i % 2 ? "Dunmar" : "Other";
        file.Program(2, 12, uint8_t(i)).Info(model, "2014.03.25", "4.49").Program(120, 40, uint8_t(i));
        if (!file.Write(sorvik.Base.filePath(QStringLiteral("HEX/f%1.hex").arg(i, 3, 10, QLatin1Char('0')))))
            state.SkipWithError("cannot write the firmware files");
    }
    Firmware_Loader& loader = sorvik.Context.Link_Owner->Firmware()->Loader();
    TForm_LDR* form = nullptr;
    for (QWidget* widget : QApplication::topLevelWidgets())
        if (auto* ldr = dynamic_cast<TForm_LDR*>(widget))
            form = ldr;
    if (!form) {
        state.SkipWithError("no loader window");
        return;
    }
    // No controller: the window opens with the filters, and choosing a device fills the list.
    loader.Button_HEX_LoaderClick();
    int listed = 0;
    for (auto _ : state) {
        loader.ComboBox_Loader_Filter_DeviceChange(0);
        while (loader.List_Timer().Enabled() && loader.List_Timer().Interval() != 500)
            loader.Timer_Loader_ListTimer();
        loader.Timer_Loader_ListTimer();
        listed = form->ListBox_LDR_File_List->Count();
    }
    state.counters["listed"] = listed;
}
BENCHMARK(BM_Loader_List_Fill)->Arg(200)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    QApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
