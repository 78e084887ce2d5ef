#include "calibration/osc_file.h"

#include <QBuffer>
#include <cstdint>
#include <cstdlib>

// The recording reader on arbitrary bytes (recordings come from other workshops): the first two bytes choose a
// time grid and a position, the rest is the file. Reading must not crash, must count only whole samples, must
// give back the bytes of every sample it read, and a view must never hold more than its capacity.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 2)
        return 0;
    const int grid = 1 + data[0] % OSC_Grid_Positions;
    const QByteArray bytes(reinterpret_cast<const char*>(data + 2), qsizetype(size - 2));
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    OSC_Reader reader;
    reader.Attach(&buffer);
    const qint64 samples = reader.Samples();
    if (samples != bytes.size() / OSC_Sample_Bytes)
        std::abort();
    const qint64 position = samples ? data[1] % (samples + 1) : 0;

    const QVector<OSC_Values> read = reader.Read(position, 50);
    if (read.size() != std::min<qint64>(50, samples - position))
        std::abort();
    for (qsizetype k = 0; k < read.size(); ++k)
        if (OSC_Encode_Sample(read[k]) != bytes.mid((position + k) * OSC_Sample_Bytes, OSC_Sample_Bytes))
            std::abort();

    OSC_Traces traces;
    traces.Rebuild(OSC_Geometry::From_Image(1000, 400), {}, grid, 0.5);
    OSC_Load_Playback(traces, { { { &reader, position }, { &reader, 0 } } }, 1, QStringLiteral("0,8 - 1,6 V"));
    if (traces.Count > traces.Grid.Capacity || traces.Count < -1 || traces.Count >= samples)
        std::abort();
    return 0;
}
