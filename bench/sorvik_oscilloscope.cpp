// Sorvik's oscilloscope: a drawing of 8 channels of 2 sets of 500 samples at a large window's diagram size, and
// one scroll step through a recording of an hour (36000 samples of 100 ms): read from the position and draw.
#include "ui3d/forms/osc_3d_drawing.h"
#include <QFile>
#include <QTemporaryDir>
#include <QtEndian>
#include <benchmark/benchmark.h>
#include <cmath>

namespace
{

// Channel values follow from k alone, so each run draws the same curves. The first six sines
// repeat about every 94 samples (2 pi x 15), the last one about every 25; the first channel swings
// between 1000 and 4000, well inside qint16.
OSC_3D_Sample Sample(int k)
{
    const double s = std::sin(k / 15.0);
    return { qint16(2500 + 1500 * s), qint16(800 + 300 * s), qint16(1000 + 200 * s), 650, 250, qint16(90 + 40 * s),
        qint16(45 + 20 * s), qint16(50 + 45 * std::sin(k / 4.0)) };
}

OSC_3D_Look Look()
{
    // Hues lie 40 degrees apart, so eight channels end at 280, below the 360 where fromHsv stops
    // giving a valid colour.
    OSC_3D_Look look;
    for (int c = 0; c < OSC_3D_Channels; ++c)
        look.Channel[size_t(c)] = QColor::fromHsv(c * 40, 255, 255);
    return look;
}

OSC_3D_Traces Full_Traces()
{
    OSC_3D_Traces t;
    OSC_3D_Options o;
    o.Samples_Per_Trace = 500;
    t.Set_Options(o);
    t.Reset_Scales();
    t.Set_Image(1300, 560);
    t.Load_Channel_Choice({ true, true, true, true, true, true, true, true });
    t.Sets_Drawn = 2;
    for (int set = 1; set <= 2; ++set) {
        t.Current_Set = set;
        t.Last = -1;
        for (int k = 0; k < 501; ++k) {
            // Append_Sample takes only a flag, so the sample has to be in Current, at the
            // one-based set number less one, before the call. The shift of 7 per set starts set 1
            // at Sample(7) and set 2 at Sample(14), which keeps their curves from coinciding.
            t.Current[size_t(set - 1)] = Sample(k + set * 7);
            t.Append_Sample(true);
        }
    }
    return t;
}

void BM_Draw_8_Channels_2_Sets(benchmark::State& state)
{
    const OSC_3D_Traces t = Full_Traces();
    const OSC_3D_Look look = Look();
    for (auto _ : state)
        benchmark::DoNotOptimize(OSC_3D_Draw_Diagram(t, look));
}
BENCHMARK(BM_Draw_8_Channels_2_Sets)->Unit(benchmark::kMillisecond);

void BM_Scroll_Step_Hour_Recording(benchmark::State& state)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("hour.osc"));
    {
        // The file lives only in this block: its destructor flushes and closes it before Open_File
        // reads the path.
        QFile f(path);
        f.open(QIODevice::WriteOnly);
        // A sample takes 16 bytes, eight little-endian 16-bit values; channel 3 of sample 2 starts
        // at byte 38. The loops fill every byte, so the buffer can start uninitialized.
        QByteArray bytes(36000 * 16, Qt::Uninitialized);
        for (int k = 0; k < 36000; ++k) {
            const OSC_3D_Sample s = Sample(k);
            for (int w = 0; w < 8; ++w)
                qToLittleEndian<qint16>(s[size_t(w)], bytes.data() + k * 16 + w * 2);
        }
        f.write(bytes);
    }
    OSC_3D_Traces t;
    OSC_3D_Options o;
    o.Samples_Per_Trace = 500;
    t.Set_Options(o);
    t.Set_Image(1300, 560);
    t.Load_Channel_Choice({ true, true, true, true, true, true, true, true });
    if (!t.Open_File(1, path))
        state.SkipWithError("the recording did not open");
    const OSC_3D_Look look = Look();
    // Starts mid-recording and moves on one sample per pass, so no pass repeats the position
    // before it; the first read is at 18001.
    qint64 position = 18000;
    for (auto _ : state) {
        t.Read_File(1, ++position);
        benchmark::DoNotOptimize(OSC_3D_Draw_Diagram(t, look));
    }
}
BENCHMARK(BM_Scroll_Step_Hour_Recording)->Unit(benchmark::kMillisecond);

} // namespace
