// Zendar's diagnostic windows: a redraw of the oscilloscope window's chart with eight traces of 1001 samples,
// opening a recording of an hour there, and one current-data reply from the emulator with the map and injection
// windows open (decoding, diagnostic values, both windows drawn).
#include "connected_zendar.h"
#include "controller_emulator/controller_emulator.h"
#include "link/current_data_reactions.h"
#include "link/link_session.h"
#include "program/program_context.h"
#include "zendar/forms/form_clb.h"
#include "zendar/forms/form_inject.h"
#include "zendar/forms/form_osc.h"
#include "zendar/forms/form_zendar.h"
#include "zendar/forms/zendar_button_panel.h"
#include "zendar/forms/zendar_diagram_panel.h"
#include "zendar/forms/zendar_program.h"
#include <QCheckBox>
#include <QCoreApplication>
#include <QEventLoop>
#include <QFile>
#include <QPushButton>
#include <QSlider>
#include <QTemporaryDir>
#include <QTimer>
#include <benchmark/benchmark.h>
#include <cmath>

namespace
{

// Depends on k alone, so every run draws the same curves. Six channels are waves and two stay at
// 650 and 250. The slow waves repeat after about 94 samples (15 times 2 pi), the last after about
// 25. The first swings between 1000 and 4000, and k = 0 gives the middle values 2500, 800, 1000,
// 90, 45 and 50.
OSC_Values Sample(int k)
{
    const double s = std::sin(k / 15.0);
    return { int(2500 + 1500 * s), int(800 + 300 * s), int(1000 + 200 * s), 650, 250, int(90 + 40 * s),
        int(45 + 20 * s), int(50 + 45 * std::sin(k / 4.0)) };
}

// The window at a full-HD screen's size, every channel shown, the widest time grid.
void Prepare(TForm_OSC& window)
{
    window.Attach(nullptr, {}, {});
    window.resize(1900, 1000);
    window.show();
    // Lets the resize and the showing take effect before the channels and the grid are set.
    QCoreApplication::processEvents();
    for (QCheckBox* box : window.Page->Channel_Boxes)
        box->setChecked(true);
    window.Page->TrackBar_OSC_Step_Grid->setValue(7);
}

void BM_Zendar_OSC_Redraw_8_Traces_1001(benchmark::State& state)
{
    TForm_OSC window;
    Prepare(window);
    // Pressed before the samples are fed, so that they arrive while the window is recording.
    window.Page->Button_OSC_StartStop->click();
    for (int k = 0; k < 1001; ++k)
        window.OSC_Current_Data(Sample(k));
    // Guards the figure: a redraw of a view that is only partly filled would look too fast. After
    // SkipWithError the loop below does not run, so no return is needed.
    if (window.Page->Traces().Count != 1000)
        state.SkipWithError("the view is not full");
    for (auto _ : state)
        window.Page->OSC_Draw();
}
BENCHMARK(BM_Zendar_OSC_Redraw_8_Traces_1001)->Unit(benchmark::kMillisecond);

void BM_Zendar_OSC_Open_Recording_Of_An_Hour(benchmark::State& state)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("hour.osc"));
    {
        // The block closes the file before it is opened for reading, so all buffered bytes are on
        // the disk by then.
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly)) {
            state.SkipWithError("no file");
            return;
        }
        QByteArray block;
        // 36000 samples make an hour at ten a second.
        for (int k = 0; k < 36000; ++k)
            block += OSC_Encode_Sample(Sample(k));
        file.write(block);
    }
    TForm_OSC window;
    Prepare(window);
    // Both ways of asking for a file answer with the prepared path, so no dialog stops the run.
    // The lambdas hold the path by reference, which is valid because it is declared before the
    // window.
    window.Choose_Playback_File = [&](const QString&, const QString&) { return path; };
    Oscilloscope_Seams seams;
    seams.Ask_Open_Path = [&](const QString&, const QString&) { return path; };
    // Attached a second time, since Prepare() passed empty seams.
    window.Attach(nullptr, std::move(seams), {});
    for (auto _ : state) {
        // Clearing is part of the measured time; it makes every pass open the recording into an
        // emptied window.
        window.Page->Button_OSC_Clear->click();
        window.Page->From_File();
    }
    // Checked after the loop, on the result of the last pass: the slider must reach all 36000
    // samples and the view must be full, or the timing is marked as an error.
    if (window.Page->File_Sliders[0]->maximum() != 36000 || window.Page->Traces().Count != 1000)
        state.SkipWithError("the recording was not opened");
}
BENCHMARK(BM_Zendar_OSC_Open_Recording_Of_An_Hour)->Unit(benchmark::kMillisecond);

void BM_Zendar_Reply_With_Map_And_Injection_Windows_Open(benchmark::State& state)
{
    // The windows are opened through the main window's own double-click handler and button, as a
    // user would. After a second of events the callback returns whether both are really visible,
    // so a window that failed to open does not pass as ready.
    Bench_Zendar_Reply(state, {}, [](Zendar_Program& program) {
        program.Windows.Form_Zendar->Panel_Diagram->Label_DiagramDblClick();
        program.Windows.Form_Zendar->Panel_Button->Label_Btn_Injection->click();
        Run_Events_For(1000);
        return program.Windows.Form_CLB->isVisible() && program.Windows.Form_Inject->isVisible();
    });
}
BENCHMARK(BM_Zendar_Reply_With_Map_And_Injection_Windows_Open)->Unit(benchmark::kMicrosecond)->MinTime(2.0);

} // namespace
