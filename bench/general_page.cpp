// The General page after one current-data reply: the live values, the four injector rows and the lambda trend
// updated, then the page painted as the screen would show it, at the page's size on a 1366 x 768 and a
// 1920 x 1080 screen.
#include "calibration/forms/general_page.h"
#include <QCoreApplication>
#include <QImage>
#include <QPainter>
#include <benchmark/benchmark.h>

namespace
{

void BM_General_Reply_And_Paint(benchmark::State& state)
{
    General_Page page;
    page.resize(int(state.range(0)), int(state.range(1)));
    page.GEN_Create_Injector_Panels(4);
    page.show();
    QCoreApplication::processEvents();
    QImage screen(page.size(), QImage::Format_ARGB32_Premultiplied);
    std::vector<General_Page::Injector_Values> rows(4);
    int k = 0;
    for (auto _ : state) {
        ++k;
        General_Page::Live_Values v;
        v.RPM = 800 + (k * 37) % 2500;
        v.Pressure_Vap = 120 + k % 30;
        v.Pressure_Coll = 30 + k % 50;
        v.Pressure_Diff = v.Pressure_Vap - v.Pressure_Coll;
        v.Temp_Vap = 650 + k % 20;
        v.Temp_Gas = 300 + k % 15;
        v.Temp_Inside = 400;
        v.Power = 1380 + k % 10;
        v.Lambda = 10 + (k * 13) % 80;
        v.Lambda_Sensor = true;
        page.GEN_Show_Live_Values(v);
        for (std::size_t c = 0; c < rows.size(); ++c)
            rows[c] = { true, false, 3000 + int(c) * 20 + (k * 7) % 300, 2500 + int(c) * 20 + (k * 5) % 300 };
        page.GEN_Show_Injector_Values(rows, true);
        page.Lambda_Plot_GEN_Add(v.Lambda);
        page.Lambda_Plot_GEN_Draw();
        QPainter painter(&screen);
        page.render(&painter);
    }
}

} // namespace

BENCHMARK(BM_General_Reply_And_Paint)->Args({ 1340, 620 })->Args({ 1900, 930 })->Unit(benchmark::kMillisecond);
