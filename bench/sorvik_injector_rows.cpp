// The Control window's injector rows: the row update of one reply for eight cylinders with both panels on the
// time axis ("V"), on the rows of the running program (offscreen, not connected).
#include "config/configuration.h"
#include "offline_sorvik.h"
#include "ui3d/forms/injector_panels_3d.h"
#include "ui3d/forms/sorvik_injectors_3d.h"
#include <benchmark/benchmark.h>

namespace
{

struct Program_Fixture : Offline_Sorvik {
    Program_Fixture() { Context.Configuration->Inject_Num = 8; }
};

void BM_Injector_Rows_Update_Of_One_Reply_8_Cylinders_V(benchmark::State& state)
{
    Program_Fixture f;
    Injector_Panels_3D& rows = *f.Program->Injectors->Rows;
    rows.Inject_3D_Build_Panels(8);
    rows.Inject_3D_Toggle_Petrol_View();
    rows.Inject_3D_Toggle_Gas_View();
    Live_State& live = f.Context.Live;
    live.Work_State = Work_State_Gas;
    int n = 0;
    for (auto _ : state) {
        for (int i = 0; i < 8; ++i) {
            const auto k = size_t(i);
            live.Petrol_Time[k] = 3000 + (n * 37 + i * 11) % 4000;
            live.Gas_Time[k] = 3500 + (n * 41 + i * 13) % 4000;
            live.Shown_Petrol_Time[k] = live.Petrol_Time[k];
            live.Shown_Gas_Time[k] = live.Gas_Time[k];
            live.Injection_Start[k] = i == 0 ? 20000 : uint32_t(i * 2500 + n % 100);
        }
        ++n;
        // What a reply runs for the rows: bars, labels, lights, "*" from the buttons, the error line and lamps.
        f.Program->Injectors->Live();
    }
}
BENCHMARK(BM_Injector_Rows_Update_Of_One_Reply_8_Cylinders_V)->Unit(benchmark::kMicrosecond);

} // namespace
