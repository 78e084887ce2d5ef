// Sorvik's configuration window: building the fullest configuration page (the gas-level page, 37 records) with its
// items and its caption pass, as a press on its menu item does. Budget: one frame, 16 ms.
#include "ui3d/config_window/form_3d_cfg.h"
#include <QApplication>
#include <benchmark/benchmark.h>

namespace
{

void BM_Config_Fullest_Page_Build(benchmark::State& state)
{
    TForm_3D_CFG window;
    window.Open_3D_CFG_Window(true, true, 1);
    const int other = 1;
    int records = 0;
    for (auto _ : state) {
        window.Select_Menu_Item(8);
        records = window.Model().Table.Element_Count;
        state.PauseTiming();
        // Away and back, so every round builds page 8 from nothing.
        window.Select_Menu_Item(other);
        state.ResumeTiming();
    }
    state.counters["records"] = records;
}
BENCHMARK(BM_Config_Fullest_Page_Build)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    QApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
