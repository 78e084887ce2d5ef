// The floating indicator windows after one current-data reply: every window of the eleven kinds open, each value
// changed and what changed repainted as on the screen (the layout passes and repaints the reply causes, into the
// windows' backing stores), with the values as labels (ViretoGAS) and drawn on panels (Zendar).
#include "calibration/forms/indicator_windows.h"
#include "calibration/indicator_kinds.h"
#include <QCoreApplication>
#include <QWidget>
#include <benchmark/benchmark.h>

namespace
{

void BM_Indicator_Windows_Reply_And_Paint(benchmark::State& state)
{
    const bool on_panels = state.range(0) != 0;
    QWidget main_window;
    int k = 0;
    ICO_Seams seams;
    seams.Text = [](const QString& key) { return key; };
    seams.Colour_Item = [](int item) { return QColor::fromHsv(item * 23 % 360, 200, 200); };
    seams.Offset = [] { return 0; };
    seams.Value_Of
        = [&k](int kind) { return ICO_Seams::Value { QString::number((k * (kind + 3)) % 9000 / 100.0, 'f', 2) }; };
    seams.Place_On_Screen = [](const QRect& frame) { return frame; };
    ICO_Windows_Manager windows(&main_window, seams);
    for (int n = 1; n <= ICO_Kind_Count; ++n) {
        windows.ICO_Show(n);
        windows.Window(n)->Set_Draw_On_Panels(on_panels);
    }
    QCoreApplication::processEvents();
    for (auto _ : state) {
        ++k;
        windows.ICO_Update_Values();
        QCoreApplication::processEvents();
    }
}

} // namespace

// 0: the values as labels; 1: drawn on panels.
BENCHMARK(BM_Indicator_Windows_Reply_And_Paint)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
