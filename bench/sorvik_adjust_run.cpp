// The injector adjustment run: what one current-data reply costs while the run is active (the samples, the row's
// times and factor, the step program's tick and the progress), on the rows of the running program for eight
// cylinders (offscreen; the link counts as connected, the requests stay pending).
#include "ui3d/forms/sorvik_adjust_run.h"
#include "config/configuration.h"
#include "offline_sorvik.h"
#include "platform/forms/vector_button.h"
#include "ui3d/forms/form_3d_tools.h"
#include "ui3d/forms/sorvik_injectors_3d.h"
#include "ui3d/forms/sorvik_link_host.h"
#include "ui3d/forms/sorvik_tools_3d.h"
#include <benchmark/benchmark.h>

namespace
{

struct Program_Fixture : Offline_Sorvik {
    Program_Fixture()
    {
        Context.Configuration->Inject_Num = 8;
        Context.Link.Link_Connected = true;
        auto* button = Program->Form_3D_Tools->Find_As<Vector_Button>(QStringLiteral("Button_3D_Tools_ADJ"));
        button->Set_Pressed(true);
        Program->Tools_3D->Toggle_Adjustment();
    }
    bool Start() { return Program->Injectors->Adjust_Run->ADJ_3D_Run_Toggle(true); }
};

void BM_Adjustment_Run_One_Reply_8_Cylinders(benchmark::State& state)
{
    Program_Fixture f;
    if (!f.Start()) {
        state.SkipWithError("the run did not start");
        return;
    }
    Sorvik_Adjust_Run& run = *f.Program->Injectors->Adjust_Run;
    Live_State& live = f.Context.Live;
    int n = 0;
    for (auto _ : state) {
        // The run ends after its last cylinder: the next one starts outside the measurement.
        if (!run.Running()) {
            state.PauseTiming();
            f.Start();
            state.ResumeTiming();
        }
        for (int i = 0; i < 8; ++i)
            live.Petrol_Time[size_t(i)] = 3500 + (n * 37 + i * 11) % 100;
        live.Average_Petrol_Time = 3500 + (n * 37) % 100;
        ++n;
        f.Program->Host()->Refresh_Page();
        run.Tick();
    }
}
BENCHMARK(BM_Adjustment_Run_One_Reply_8_Cylinders)->Unit(benchmark::kMicrosecond);

} // namespace
