// Sorvik's calibration diagram: the live work of one reply (live marks, records, MAP points, traces, the zone bar's
// marker and the Indication window's values, as the reply hook runs them) and a full rebuild of the diagram's
// objects. The main window is shown offscreen and the program is not connected.
#include "offline_sorvik.h"
#include "program/program_context.h"
#include "ui3d/forms/diagram_view_3d.h"
#include "ui3d/forms/form_clb_3d.h"
#include "ui3d/forms/sorvik_diagram_3d.h"
#include "ui3d/forms/sorvik_program.h"
#include <benchmark/benchmark.h>

namespace
{

struct Program_Fixture : Offline_Sorvik {
    Program_Fixture()
    {
        // A full set of MAP points and both records on: the heaviest drawing.
        auto& map = Context.Calibration.Map;
        for (int k = 0; k < CLB_MAP_Max; ++k) {
            map.CLB_MAP_Gas[size_t(k)] = 200 + 30 * k;
            map.CLB_MAP_Petrol[size_t(k)] = 180 + 28 * k;
        }
        Program->Diagram->View->Set_Max_RPM_View(true);
        Program->Diagram->View->Set_Min_Petrol_View(true);
    }
};

void BM_Diagram_Live_Work_Of_One_Reply(benchmark::State& state)
{
    Program_Fixture f;
    f.Program->Control_Zone_Bar = [](int, int) {};
    Live_State& live = f.Context.Live;
    int n = 0;
    for (auto _ : state) {
        live.Average_Petrol_Time = 3000 + (n * 37) % 15000;
        live.Average_Gas_Time = 3500 + (n * 41) % 17000;
        live.Manifold_Pressure = 20 + n % 80;
        live.Lambda_Input = n % 90;
        live.Engine_Speed = 800 + n % 3000;
        ++n;
        // What a current-data reply runs: the live views (traces, zone-bar marker, diagram drawing) and the
        // Indication refresh.
        live.Valid = true;
        f.Program->Refresh_Live();
        f.Program->Diagram->View->CLB_3D_Draw_Diagram();
    }
}
BENCHMARK(BM_Diagram_Live_Work_Of_One_Reply)->Unit(benchmark::kMicrosecond);

void BM_Diagram_Full_Rebuild(benchmark::State& state)
{
    Program_Fixture f;
    Diagram_View_3D& d = *f.Program->Diagram->View;
    for (auto _ : state) {
        d.CLB_3D_Free_Diagram_Objects();
        d.CLB_3D_Create_Diagram_Objects();
        d.CLB_3D_Positions_To_Values();
    }
}
BENCHMARK(BM_Diagram_Full_Rebuild)->Unit(benchmark::kMicrosecond);

} // namespace
