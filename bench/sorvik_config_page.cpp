// Sorvik's configuration window: building the fullest configuration page (the gas-level page, 37 records) with its
// items and its caption pass, as a press on its menu item does, and refreshing its values. Budget: one frame, 16 ms.
// The live readings of the open page after a current-data reply: within the 1 ms of a reply.
#include "config/configuration.h"
#include "link/live_state.h"
#include "ui3d/config_window/form_3d_cfg.h"
#include "ui3d/config_window/quiet_config_3d_services.h"
#include <benchmark/benchmark.h>

namespace
{

// A configuration whose values differ from the factory ones, so that frames show too.
struct Bench_Services : Quiet_Config_3D_Services {
    Configuration_Class Cfg;
    int Level_Mode = 8;
    Bench_Services()
    {
        CFG_Set_Sensor_Defaults(Cfg, Program_Variant::Sorvik);
        CFG_Set_Defaults(Cfg, { Program_Variant::Sorvik, true, false, false, 450 });
        Cfg.Level_Type = QStringLiteral("SOFTWARE");
        Cfg.Level_Reference = 1288;
        Cfg.Level1 = 700;
        Cfg.Level_Low = false;
    }
    int Firmware_Version() const override { return 450; }
    Value_Inputs Value_Sources() override
    {
        Value_Inputs in;
        in.Cfg = &Cfg;
        in.Firmware_Version = 450;
        in.Level_Mode = Level_Mode;
        return in;
    }
};

void BM_Config_Fullest_Page_Refresh(benchmark::State& state)
{
    Bench_Services services;
    TForm_3D_CFG window;
    window.Set_Services(&services);
    window.Open_3D_CFG_Window(true, true, 1);
    window.Select_Menu_Item(8);
    for (auto _ : state)
        window.Refresh_3D_CFG_Page();
    state.counters["records"] = window.Model().Table.Element_Count;
}
BENCHMARK(BM_Config_Fullest_Page_Refresh)->Unit(benchmark::kMillisecond);

// One committed change on the fullest page: the value, its mark, its dependent rule and the refresh.
void BM_Config_Commit_Fullest_Page(benchmark::State& state)
{
    Bench_Services services;
    TForm_3D_CFG window;
    window.Set_Services(&services);
    window.Open_3D_CFG_Window(true, true, 1);
    window.Select_Menu_Item(8);
    window.Select_3D_CFG_Element(window.Model().Table.Find_Element(68), 0);
    int direction = 1;
    for (auto _ : state) {
        window.Step_3D_CFG_Value(direction);
        direction = -direction;
    }
    state.counters["marked"] = static_cast<double>(window.Model().Changed_List.size());
}
BENCHMARK(BM_Config_Commit_Fullest_Page)->Unit(benchmark::kMillisecond);

// Per reply: the page's live readings; on the gas-level page also the level reading and its bar.
void BM_Config_Live_Values_Per_Reply(benchmark::State& state)
{
    Bench_Services services;
    TForm_3D_CFG window;
    window.Set_Services(&services);
    window.Open_3D_CFG_Window(true, true, 1);
    window.Select_Menu_Item(static_cast<int>(state.range(0)));
    Live_State live;
    live.Level_Counter = 100u << 21;
    int reply = 0;
    for (auto _ : state) {
        ++reply;
        live.Engine_Speed = 800 + reply % 3000;
        live.Vaporizer_Pressure = 100 + reply % 200;
        live.Manifold_Pressure = 30 + reply % 70;
        live.Level_Counter = static_cast<uint32_t>(reply % 1288) << 21;
        window.Live_Reply(live, 94);
    }
}
BENCHMARK(BM_Config_Live_Values_Per_Reply)->Arg(9)->Arg(8)->Unit(benchmark::kMicrosecond);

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
