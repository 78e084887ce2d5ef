// One redraw of the Calibration chart as after every current-data reply: the nine-point map, a full trace
// (a gas time in every petrol cell), the trace marks and the live point, at the sizes of the page on a
// 1366 x 768 and a 1920 x 1080 screen. The MAP view variant draws all 32 bins of both layers with their pairs.
#include "calibration/forms/calibration_chart.h"
#include <benchmark/benchmark.h>

namespace
{

void Redraw(benchmark::State& state, bool map_view)
{
    Calibration_Map_Class map;
    map.CLB_Set_Default_Map({});
    for (std::size_t i = 0; i < map.CLB_Trace.size(); ++i)
        map.CLB_Trace[i] = int(2000 + i * 9);
    for (int bin = 0; bin < CLB_MAP_Max; ++bin) {
        map.CLB_MAP_Gas[std::size_t(bin)] = 100 + bin * 60;
        map.CLB_MAP_Petrol[std::size_t(bin)] = 80 + bin * 62;
    }
    Calibration_Map_Editor editor(map);
    editor.Set_Firmware(450);
    Calibration_Chart chart(editor);
    chart.resize(int(state.range(0)), int(state.range(1)));
    chart.View.Trace_On = !map_view;
    chart.View.Map_View = map_view;
    chart.View.MAP_Pairs = true;
    int live = 0;
    for (auto _ : state) {
        chart.View.Live_Petrol = 5000 + (live % 200) * 100;
        chart.View.Live_Gas = 6000 + (live % 200) * 110;
        ++live;
        chart.Redraw();
        benchmark::DoNotOptimize(chart.Bitmap().constBits());
    }
}

void BM_Chart_Redraw_Full_Trace(benchmark::State& state)
{
    Redraw(state, false);
}

void BM_Chart_Redraw_MAP_View(benchmark::State& state)
{
    Redraw(state, true);
}

} // namespace

BENCHMARK(BM_Chart_Redraw_Full_Trace)->Args({ 940, 560 })->Args({ 1400, 860 })->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Chart_Redraw_MAP_View)->Args({ 940, 560 })->Args({ 1400, 860 })->Unit(benchmark::kMillisecond);
