// What one current-data reply costs each Sorvik window that shows live values: the program's reply work (every
// live view refreshed, as the reply hook runs it) and the repaint of what changed in that window, as a translucent
// window on an X display repaints it. The program is not connected; the values change from reply to reply as an
// engine's do. Budget: 1 ms a reply for any window shown. The argument switches the window's background layer off
// (0) or on (1, as the program runs). The CPU time is the whole process's: Qt's raster engine hands large fills and
// stretched pictures to threads of its own.
#include "offline_sorvik.h"
#include "reply_paint.h"
#include "ui3d/forms/diagram_view_3d.h"
#include "ui3d/forms/form_3d_indic.h"
#include "ui3d/forms/form_3d_map.h"
#include "ui3d/forms/form_3d_tools.h"
#include "ui3d/forms/form_clb_3d.h"
#include "ui3d/forms/sorvik_diagram_3d.h"
#include <QApplication>
#include <QThread>
#include <benchmark/benchmark.h>
#include <ctime>

namespace
{

void Next_Reply(Live_State& live, int n)
{
    live.Valid = true;
    live.Work_State = Work_State_Gas;
    live.Engine_Speed = 800 + (n * 37) % 3000;
    live.Average_Petrol_Time = 3000 + (n * 53) % 9000;
    live.Average_Gas_Time = live.Average_Petrol_Time + 400 + n % 7;
    live.Manifold_Pressure = 30 + n % 60;
    live.Lambda_Input = (n * 13) % 90;
    live.Power_Input = 1300 + n % 100;
    for (size_t i = 0; i < live.Petrol_Time.size(); ++i)
        live.Petrol_Time[i] = 2900 + (n * 31 + int(i) * 7) % 400;
}

Vector_Window* Window_Named(const char* class_name)
{
    for (QWidget* widget : QApplication::topLevelWidgets())
        if (widget->inherits(class_name))
            return qobject_cast<Vector_Window*>(widget);
    return nullptr;
}

// The reply hook's work and the repaint of the named window; the counter is the area repainted per reply.
void Reply_And_Paint(benchmark::State& state, const char* class_name, const std::function<void(Offline_Sorvik&)>& open)
{
    Offline_Sorvik f;
    if (open)
        open(f);
    Vector_Window* window = Window_Named(class_name);
    if (!window || !window->isVisible()) {
        state.SkipWithError("the window is not shown");
        return;
    }
    window->Set_Background_Layer(state.range(0) != 0);
    Reply_Paint paint(*window);
    int n = 0;
    qint64 area = 0;
    for (auto _ : state) {
        Next_Reply(f.Context.Live, n++);
        f.Program->Refresh_Live();
        // Connected, the diagram is drawn with the live views.
        f.Program->Diagram->View->CLB_3D_Draw_Diagram();
        area += paint.Paint();
    }
    state.counters["pixels"] = benchmark::Counter(double(area), benchmark::Counter::kAvgIterations);
}

void BM_Reply_Main_Window(benchmark::State& state)
{
    Reply_And_Paint(state, "TForm_CLB_3D", {});
}
BENCHMARK(BM_Reply_Main_Window)->Arg(0)->Arg(1)->MeasureProcessCPUTime()->Unit(benchmark::kMicrosecond);

void BM_Reply_Indication_Window(benchmark::State& state)
{
    Reply_And_Paint(state, "TForm_3D_Indic", {});
}
BENCHMARK(BM_Reply_Indication_Window)->Arg(0)->Arg(1)->MeasureProcessCPUTime()->Unit(benchmark::kMicrosecond);

void BM_Reply_Control_Window(benchmark::State& state)
{
    Reply_And_Paint(state, "TForm_3D_Tools", [](Offline_Sorvik& f) { f.Program->Form_3D_Tools->show(); });
}
BENCHMARK(BM_Reply_Control_Window)->Arg(0)->Arg(1)->MeasureProcessCPUTime()->Unit(benchmark::kMicrosecond);

// The request/reply lamp changes at every request and every reply: each change is a whole repaint pass of the
// Control window through the window system's back buffer (here the offscreen one), as the program does it. The
// argument is the idle time before each change in ms: 0 is change after change; at the 9600-baud pace the program
// idles 20 to 80 ms between wake-ups, and the same pass then costs several times the CPU time (caches and the
// processor's state gone cold), which is why the share at that pace follows the number of wake-ups more than the
// drawing. The time is the main thread's CPU time for the change and its repaint.
void BM_Lamp_Change_Control_Window(benchmark::State& state)
{
    Offline_Sorvik f;
    TForm_3D_Tools& tools = *f.Program->Form_3D_Tools;
    tools.show();
    tools.Lamp()->setVisible(true);
    QCoreApplication::processEvents();
    const auto idle = unsigned(state.range(0));
    bool sent = false;
    for (auto _ : state) {
        if (idle > 0)
            QThread::msleep(idle);
        timespec start {}, end {};
        clock_gettime(CLOCK_THREAD_CPUTIME_ID, &start);
        sent = !sent;
        tools.Show_Lamp(sent);
        // The scene's pass, then the window's.
        QCoreApplication::sendPostedEvents();
        QCoreApplication::sendPostedEvents();
        clock_gettime(CLOCK_THREAD_CPUTIME_ID, &end);
        state.SetIterationTime(double(end.tv_sec - start.tv_sec) + double(end.tv_nsec - start.tv_nsec) / 1e9);
    }
}
BENCHMARK(BM_Lamp_Change_Control_Window)
    ->Arg(0)
    ->Arg(5)
    ->Arg(50)
    ->UseManualTime()
    ->Iterations(100)
    ->Unit(benchmark::kMicrosecond);

void BM_Reply_Map_Window(benchmark::State& state)
{
    Reply_And_Paint(state, "TForm_3D_MapRPM", [](Offline_Sorvik& f) { f.Program->Form_3D_MapRPM->Open_MapRPM_3D(); });
}
BENCHMARK(BM_Reply_Map_Window)->Arg(0)->Arg(1)->MeasureProcessCPUTime()->Unit(benchmark::kMicrosecond);

void BM_Reply_Oscilloscope_Window(benchmark::State& state)
{
    Reply_And_Paint(
        state, "TForm_3D_OSC", [](Offline_Sorvik& f) { f.Program->Show_Later_Window(QStringLiteral("TForm_3D_OSC")); });
}
BENCHMARK(BM_Reply_Oscilloscope_Window)->Arg(0)->Arg(1)->MeasureProcessCPUTime()->Unit(benchmark::kMicrosecond);

} // namespace
