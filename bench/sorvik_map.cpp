// Sorvik's correction-map window: building the 13 x 24 grid of cells (the program's largest set of objects) and
// the working-point refresh of one current-data reply (the frames and the two labels), each with the window drawn
// once in the second case.
#include "quiet_map_services.h"
#include "ui3d/forms/form_3d_map.h"
#include <QCoreApplication>
#include <benchmark/benchmark.h>

namespace
{

// A size change that builds every cell again: 13 x 24 and back to 13 x 22, so each pass builds once. Between two
// builds the events the build posted run, as the program's event loop runs them before the next change (the scene
// polishes and indexes the new cells, the window is drawn): without them every cell would still wait for its polish
// and taking such a cell off the scene looks for it through all the others, which a running program never does.
// The first benchmark counts the build alone, the second the build with those events.
void Map_Build(benchmark::State& state, bool with_events)
{
    RPM_Grid_3D_Class map;
    Quiet_Map_Services services;
    TForm_3D_MapRPM window(map, services);
    window.Open_MapRPM_3D();
    QCoreApplication::processEvents();
    bool large = true;
    for (auto _ : state) {
        large = !large;
        map.Set_Default_Map(13, large ? 24 : 22);
        window.Apply_MapRPM_3D_Mode();
        if (!with_events)
            state.PauseTiming();
        QCoreApplication::processEvents();
        if (!with_events)
            state.ResumeTiming();
    }
    state.counters["builds"] = window.Grid_Builds();
    window.close();
}

void BM_Map_Build_13x24(benchmark::State& state)
{
    Map_Build(state, false);
}
BENCHMARK(BM_Map_Build_13x24)->Unit(benchmark::kMicrosecond);

void BM_Map_Build_13x24_And_Events(benchmark::State& state)
{
    Map_Build(state, true);
}
BENCHMARK(BM_Map_Build_13x24_And_Events)->Unit(benchmark::kMicrosecond);

// One reply: the working cell found, the trail grown, the marks and the two labels redrawn.
void BM_Map_Working_Point_Refresh(benchmark::State& state)
{
    RPM_Grid_3D_Class map;
    Quiet_Map_Services services;
    TForm_3D_MapRPM window(map, services);
    window.Open_MapRPM_3D();
    Live_State live;
    live.Work_State = Work_State_Gas;
    int n = 0;
    for (auto _ : state) {
        live.Engine_Speed = 800 + (n * 37) % 5000;
        live.Average_Petrol_Time = 1500 + (n * 53) % 15000;
        live.Average_Gas_Time = live.Average_Petrol_Time + 400;
        ++n;
        window.Show_MapRPM_3D_Working_Point(live);
    }
    window.close();
}
BENCHMARK(BM_Map_Working_Point_Refresh)->Unit(benchmark::kMicrosecond);

// The same refresh with the window drawn once afterwards.
void BM_Map_Working_Point_Refresh_And_Draw(benchmark::State& state)
{
    RPM_Grid_3D_Class map;
    Quiet_Map_Services services;
    TForm_3D_MapRPM window(map, services);
    window.Open_MapRPM_3D();
    Live_State live;
    int n = 0;
    for (auto _ : state) {
        live.Engine_Speed = 800 + (n * 37) % 5000;
        live.Average_Petrol_Time = 1500 + (n * 53) % 15000;
        ++n;
        window.Show_MapRPM_3D_Working_Point(live);
        benchmark::DoNotOptimize(window.Render());
    }
    window.close();
}
BENCHMARK(BM_Map_Working_Point_Refresh_And_Draw)->Unit(benchmark::kMicrosecond);

} // namespace
