/*
 * Converts oscilloscope samples to and from their 16-byte file form, appends them to a recording
 * in blocks and reads them back by sample index. OSC_Writer gathers encoded samples in Buffer, and
 * Add hands over to Flush once a block is full. OSC_Reader works through Device, which points
 * either at a file it owns or at a device the caller keeps. OSC_Load_Playback draws on up to two
 * readers to fill the traces, which must have been rebuilt first because their grid decides how
 * many samples are read.
 */
#include "calibration/osc_file.h"
#include "platform/regular_file.h"
#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QtEndian>
#include <utility>

namespace
{

// Channel of each file word: the file keeps lambda before the manifold pressure.
constexpr int File_Word_Channel[OSC_Channel_Count]
    = { OSC_RPM, OSC_Gas, OSC_Petrol, OSC_Temp_Vap, OSC_Temp_Gas, OSC_Press_Diff, OSC_Lambda, OSC_Press_Coll };

bool Foreign(const QString& text)
{
    static const QRegularExpression drive(QStringLiteral("^[A-Za-z]:"));
    return text.contains(QLatin1Char('\\')) || drive.match(text).hasMatch();
}

} // namespace

// Values are cut to 16 bits: -1 is stored as FF FF and the signed decode returns -1, but a value
// outside -32768..32767 does not survive the round trip.
QByteArray OSC_Encode_Sample(const OSC_Values& v)
{
    QByteArray bytes(OSC_Sample_Bytes, Qt::Uninitialized);
    for (int w = 0; w < OSC_Channel_Count; ++w)
        qToLittleEndian<quint16>(quint16(v[File_Word_Channel[w]] & 0xFFFF), bytes.data() + 2 * w);
    return bytes;
}

OSC_Values OSC_Decode_Sample(const char* bytes)
{
    OSC_Values v {};
    for (int w = 0; w < OSC_Channel_Count; ++w)
        v[File_Word_Channel[w]] = qFromLittleEndian<qint16>(bytes + 2 * w);
    return v;
}

// Takes off the last four characters whatever they are; a shorter name becomes empty.
QString OSC_Shown_Name(const QString& file_name)
{
    return file_name.chopped(std::min<qsizetype>(4, file_name.size()));
}

QString OSC_Stored_Path(const QString& folder, const QString& name, const QString& program_osc_folder)
{
    if (Foreign(folder) || Foreign(name)) {
        // C:\cars\a.osc gives a.osc here. A name such as C:a.osc has no backslash and comes
        // through whole, so its drive prefix is cut off next.
        QString file = name.section(QLatin1Char('\\'), -1);
        if (file.size() >= 2 && file[1] == QLatin1Char(':'))
            file = file.mid(2);
        return QDir(program_osc_folder).filePath(file);
    }
    return QDir(folder).filePath(name);
}

OSC_Writer::Result OSC_Writer::Add(const OSC_Values& v)
{
    Buffer += OSC_Encode_Sample(v);
    if (Buffered() < OSC_Block_Samples)
        return Result::Nothing;
    return Flush();
}

OSC_Writer::Result OSC_Writer::Flush()
{
    Error.clear();
    if (Buffer.isEmpty())
        return Result::Nothing;
    // What was collected is given up whatever the outcome: a block that cannot be written is reported once,
    // and a second Flush (the stopped recording's own) finds nothing left to write.
    const QByteArray block = std::exchange(Buffer, QByteArray());
    QFile file;
    if (!Open_Regular_File_For_Append(file, Path, Error))
        return Result::Failed;
    // The limit is tested before the append, so a file just below it still takes one whole block.
    // Once it is reached, the block already taken out of Buffer is dropped.
    if (File_Size(file) / 2 >= OSC_Full_File_Words)
        return Result::Full;
    // The file is extended at its end; a short write is undone so the file keeps whole samples.
    if (!Append_Whole(file, Path, block, Error))
        return Result::Failed;
    return Result::Written;
}

bool OSC_Reader::Open(const QString& path)
{
    // Closing first means a failed open leaves the reader closed instead of still showing the
    // previous recording.
    Close();
    // Only a regular file: a FIFO chosen as a recording would hold open() and, with it, the whole program.
    auto file = std::make_unique<QFile>();
    if (!Open_Regular_File(*file, path, Error))
        return false;
    Owned = std::move(file);
    Device = Owned.get();
    return true;
}

// The device is not owned: it must outlive its use here, until Close, Open or another Attach lets
// go of it.
void OSC_Reader::Attach(QIODevice* device)
{
    Close();
    Device = device;
}

void OSC_Reader::Close()
{
    Device = nullptr;
    Owned.reset();
}

qint64 OSC_Reader::Samples() const
{
    return Device ? Device->size() / OSC_Sample_Bytes : 0;
}

QVector<OSC_Values> OSC_Reader::Read(qint64 first, int count)
{
    QVector<OSC_Values> samples;
    // Comparing first in samples also keeps the multiplication for seek from overflowing. A first
    // equal to the sample count passes and gives an empty result.
    if (!Device || first < 0 || count <= 0 || first > Device->size() / OSC_Sample_Bytes)
        return samples;
    if (!Device->seek(first * OSC_Sample_Bytes))
        return samples;
    const QByteArray bytes = Device->read(qint64(count) * OSC_Sample_Bytes);
    samples.reserve(bytes.size() / OSC_Sample_Bytes);
    // A partial sample at the end is left out: 24 bytes read give one sample.
    for (qsizetype at = 0; at + OSC_Sample_Bytes <= bytes.size(); at += OSC_Sample_Bytes)
        samples.append(OSC_Decode_Sample(bytes.constData() + at));
    return samples;
}

OSC_Playback_Result OSC_Load_Playback(OSC_Traces& traces, const std::array<OSC_Playback_Slot, 2>& recordings,
    int selected_slot, const QString& lambda_type)
{
    OSC_Playback_Result result;
    if (!recordings[0].Reader && !recordings[1].Reader)
        return result;
    std::array<QVector<OSC_Values>, 2> read;
    for (int s = 0; s < 2; ++s) {
        if (!recordings[s].Reader)
            continue;
        // selected_slot counts from 1. With a capacity of 100 the view takes 101 points, and the
        // selected recording is read for 102 because its first sample goes to the value boxes.
        const bool selected = s + 1 == selected_slot;
        read[s] = recordings[s].Reader->Read(recordings[s].Position, traces.Grid.Capacity + 1 + (selected ? 1 : 0));
        if (selected && !read[s].isEmpty()) {
            result.Has_Shown_Sample = true;
            result.Shown = read[s].takeFirst();
        }
    }
    while (!traces.Full()) {
        const int index = traces.Next_Index();
        bool ran_out = false;
        for (int s = 0; s < 2; ++s) {
            if (!recordings[s].Reader)
                continue;
            if (index < read[s].size())
                traces.Store(s, index, OSC_Plotted_Playback(read[s][index], lambda_type));
            else
                ran_out = true;
        }
        // The recording that ends first stops the traces for both, so a row the other one has just
        // stored at this index gets no x.
        if (ran_out) {
            traces.Drop_Last();
            break;
        }
        traces.Set_X(index);
    }
    return result;
}
