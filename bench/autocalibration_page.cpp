// The AutoCalibration page after one current-data reply while no run is going: the gas time, the engine speed and
// the lambda voltage shown and the lambda trend moved on, then what changed repainted as on the screen (the layout
// passes and the repaints the reply causes, into the window's backing store), at the page's size on a 1366 x 768
// and a 1920 x 1080 screen.
#include "autocalibration_page_fixture.h"
#include "link/live_state.h"
#include <QCoreApplication>
#include <benchmark/benchmark.h>

namespace
{

void BM_AutoCalibration_Reply_And_Paint(benchmark::State& state)
{
    Settings_Class settings = AutoCalibration_Page_Fixture::Make_Settings();
    Calibration_Data data;
    Configuration_Class config;
    config.Liambda_Sensor = true;
    auto services = std::make_unique<AutoCalibration_Page_Services_Fake>();
    services->Config = &config;
    AutoCalibration_Page page;
    page.Attach(settings, data, std::move(services));
    page.resize(int(state.range(0)), int(state.range(1)));
    page.ACB_Page_Init();
    page.show();
    QCoreApplication::processEvents();
    int k = 0;
    for (auto _ : state) {
        ++k;
        Live_State live;
        live.Valid = true;
        live.Engine_Speed = 800 + (k * 37) % 2500;
        live.Average_Gas_Time = 2500 + (k * 11) % 900;
        live.Average_Petrol_Time = 3000 + (k * 7) % 900;
        live.Lambda_Input = 10 + (k * 13) % 80;
        page.Current_Data(live);
        page.Display_Refresh(live);
        QCoreApplication::processEvents();
    }
}

} // namespace

BENCHMARK(BM_AutoCalibration_Reply_And_Paint)->Args({ 1340, 620 })->Args({ 1900, 930 })->Unit(benchmark::kMillisecond);
