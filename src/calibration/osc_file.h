#pragma once
#include "calibration/osc_traces.h"
#include <QByteArray>
#include <QIODevice>
#include <QString>
#include <QVector>
#include <functional>
#include <memory>

// Oscilloscope recordings (*.osc): no header, a sequence of samples of eight signed 16-bit little-endian
// words in file order (speed, gas time, petrol time, vaporizer and gas temperature, pressure difference,
// lambda, manifold pressure). Other programs read and write the same files.

constexpr int OSC_Sample_Bytes = 16;
constexpr int OSC_Block_Samples = 100;
constexpr qint64 OSC_Full_File_Words = 0x7FFFFFF0; // a file this long takes no more blocks

// One sample in the file's word order, low 16 bits of each value.
QByteArray OSC_Encode_Sample(const OSC_Values& v);
// 16 bytes back to channel order, sign-extended.
OSC_Values OSC_Decode_Sample(const char* bytes);

// "name.osc" -> "name", as the name boxes show it.
QString OSC_Shown_Name(const QString& file_name);

// The recording named by the stored folder and name. Folders and names written by another system (with '\'
// or a drive letter) are taken by their file name in the program's Oscilloscope folder.
QString OSC_Stored_Path(const QString& folder, const QString& name, const QString& program_osc_folder);

// Collects samples and appends them to the recording in whole blocks; Flush writes a short block (the live
// view stopped, Record released, the program ends), so the last seconds are kept. A block that cannot be
// written is dropped with the failure reported, and the file is left as it was before that block.
class OSC_Writer
{
public:
    enum class Result { Nothing, Written, Full, Failed };

    void Set_Path(const QString& path) { Path = path; }
    const QString& File_Path() const { return Path; }
    // Drops what was collected (Record pressed again).
    void Clear() { Buffer.clear(); }
    int Buffered() const { return int(Buffer.size() / OSC_Sample_Bytes); }
    // Adds a sample; writes the block when it holds 100 samples.
    Result Add(const OSC_Values& v);
    // Writes whatever is collected.
    Result Flush();
    // What failed, for the message.
    QString Error;
    // The size of the open file; tests give a size near the limit.
    std::function<qint64(const QIODevice&)> File_Size = [](const QIODevice& f) { return f.size(); };

private:
    QString Path;
    QByteArray Buffer;
};

// Reads the samples a view shows from a device positioned anywhere: the file is never read whole.
class OSC_Reader
{
public:
    // Opens the file for reading; false (with Error) when it cannot be opened.
    bool Open(const QString& path);
    // Reads from an open device the caller keeps (the fuzz target uses a buffer).
    void Attach(QIODevice* device);
    void Close();
    bool Is_Open() const { return Device != nullptr; }
    // Whole samples in the file; a trailing partial sample does not count.
    qint64 Samples() const;
    // Up to count samples from sample `first`; fewer at the end of the file (or when it went away).
    QVector<OSC_Values> Read(qint64 first, int count);
    QString Error;

private:
    std::unique_ptr<QIODevice> Owned;
    QIODevice* Device = nullptr;
};

// What a view shows of one or two recordings from their slider positions: the first sample of the
// selected recording for the value boxes, then the traces from the following sample until the view is full
// or a recording runs out.
struct OSC_Playback_Slot {
    OSC_Reader* Reader = nullptr; // null when the slot is not loaded
    qint64 Position = 0;
};
struct OSC_Playback_Result {
    bool Has_Shown_Sample = false;
    OSC_Values Shown {}; // raw values of the selected recording's first sample
};
OSC_Playback_Result OSC_Load_Playback(OSC_Traces& traces, const std::array<OSC_Playback_Slot, 2>& recordings,
    int selected_slot, const QString& lambda_type);
