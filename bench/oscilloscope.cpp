// The Oscilloscope page: a redraw of eight traces of 1001 samples (the largest view), and opening a recording
// of an hour (36000 samples of 100 ms) and of a day, which reads the file's size and the samples shown only.
#include "calibration/forms/oscilloscope_page.h"
#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <cmath>

namespace
{

OSC_Values Sample(int k)
{
    const double s = std::sin(k / 15.0);
    return { int(2500 + 1500 * s), int(800 + 300 * s), int(1000 + 200 * s), 650, 250, int(90 + 40 * s),
        int(45 + 20 * s), int(50 + 45 * std::sin(k / 4.0)) };
}

void Prepare(Oscilloscope_Page& page)
{
    page.resize(1900, 960);
    page.show();
    QCoreApplication::processEvents();
    for (QCheckBox* box : page.Channel_Boxes)
        box->setChecked(true);
    page.TrackBar_OSC_Step_Grid->setValue(7);
}

void Redraw_1001(benchmark::State& state)
{
    Oscilloscope_Page page;
    Prepare(page);
    page.Button_OSC_StartStop->click();
    for (int k = 0; k < 1001; ++k)
        page.OSC_Current_Data(Sample(k));
    if (page.Traces().Count != 1000)
        state.SkipWithError("the view is not full");
    for (auto _ : state)
        page.OSC_Draw();
}
BENCHMARK(Redraw_1001)->Unit(benchmark::kMillisecond);

void Open_Recording(benchmark::State& state)
{
    const int hours = int(state.range(0));
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("drive.osc"));
    {
        QFile file(path);
        file.open(QIODevice::WriteOnly);
        QByteArray block;
        for (int k = 0; k < 36000; ++k)
            block += OSC_Encode_Sample(Sample(k));
        for (int h = 0; h < hours; ++h)
            file.write(block);
    }
    Oscilloscope_Page page;
    Prepare(page);
    Oscilloscope_Seams seams;
    seams.Ask_Open_Path = [&](const QString&, const QString&) { return path; };
    // Without settings the page keeps its own; the seams alone are given.
    page.OSC_Attach_Seams(std::move(seams));
    for (auto _ : state) {
        page.Button_OSC_Clear->click();
        page.From_File();
    }
    if (page.File_Sliders[0]->maximum() != 36000 * hours || page.Traces().Count != 1000)
        state.SkipWithError("the recording was not opened");
}
BENCHMARK(Open_Recording)->Arg(1)->Arg(24)->Unit(benchmark::kMillisecond);

} // namespace
