/*
 * Covers the oscilloscope without its window: geometry and time grid, scaling of values into pixel
 * rows, the recording file and its playback. Live samples go through a scaling step into the
 * traces, and the same samples can be buffered by the writer and appended to a file in blocks. A
 * reader later hands them back for the overlay of two recordings. Rows count downwards from the
 * top of the trace area, and the count of a trace set is the index of its last point, not the
 * number of points.
 */
#include "calibration/osc_file.h"
#include "calibration/osc_traces.h"

#include "small_tmpfs.h"
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

namespace
{

// A geometry of 10 divisions (H = 150) and a trace width of 500.
OSC_Geometry Small_Geometry()
{
    // 625 - 125 leaves a trace width of 500, and (183 - 33) div 15 gives 10 divisions of 15 rows.
    return OSC_Geometry::From_Image(625, 183);
}

QByteArray Read_All(const QString& path)
{
    QFile f(path);
    // The marker text keeps a file that cannot be opened apart from an empty one.
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

void Write_File(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    // A failed ASSERT leaves only this helper, and the test that called it runs on.
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(bytes);
}

// Sample k of a test recording: distinct values in every channel.
OSC_Values Sample(int k)
{
    return { 800 + k, 300 + k, 400 + k, 200 - k, -100 + k, 50 + k, 20 + k, 90 + k };
}

QByteArray Recording(int samples)
{
    QByteArray bytes;
    for (int k = 0; k < samples; ++k)
        bytes += OSC_Encode_Sample(Sample(k));
    return bytes;
}

} // namespace

TEST(OSC_Geometry, ImageSizeGivesWholeDivisions)
{
    const OSC_Geometry g = OSC_Geometry::From_Image(1000, 400);
    EXPECT_EQ(g.Width, 875);
    EXPECT_EQ(g.Divisions, 24); // (400 - 33) div 15
    EXPECT_EQ(g.Height, 360);
    EXPECT_EQ(g.Image_Height, 393);
}

TEST(OSC_Time_Grid, CapacityAndStepPerPosition)
{
    struct Case {
        int position, ms, capacity;
    };
    // The capacity is the division time over 10 in each row. At position 1, ten divisions of 100
    // ms hold 10 steps, which is one sample every 100 ms.
    const Case cases[] = { { 1, 100, 10 }, { 2, 200, 20 }, { 3, 500, 50 }, { 4, 1000, 100 }, { 5, 2000, 200 },
        { 6, 5000, 500 }, { 7, 10000, 1000 } };
    for (const Case& c : cases) {
        const OSC_Time_Grid grid = OSC_Time_Grid::Of(c.position, 500);
        EXPECT_EQ(grid.Ms_Per_Division, c.ms) << c.position;
        EXPECT_EQ(grid.Capacity, c.capacity) << c.position;
        // The last sample of a full view lies at the right edge.
        EXPECT_EQ(int(grid.Capacity * grid.X_Step), 500) << c.position;
    }
    // A grid line lies at a tenth of the width per step: 875 x 3 / 10 is 262.5, cut to 262.
    EXPECT_EQ(OSC_Time_Grid::Line_X(875, 3), 262);
}

TEST(OSC_Traces, LiveViewScrollsWhenFull)
{
    OSC_Traces t;
    t.Rebuild(Small_Geometry(), {}, 1, 0.3);
    const double rpm_scale = 150.0 / 8000;
    // Capacity 10 means ten steps and so eleven points, index 0 to 10; this loop just fills the
    // view.
    for (int k = 0; k <= 10; ++k)
        t.Add_Live({ 400 * k, 0, 0, 0, 0, 0, 0, 0 });
    EXPECT_EQ(t.Count, 10);
    EXPECT_EQ(t.X[10], 500);
    EXPECT_EQ(t.Set[0].Rows[OSC_RPM][0], 150);

    t.Add_Live({ 400 * 11, 0, 0, 0, 0, 0, 0, 0 });
    t.Add_Live({ 400 * 12, 0, 0, 0, 0, 0, 0, 0 });
    EXPECT_EQ(t.Count, 10);
    EXPECT_EQ(t.X[0], 0);
    EXPECT_EQ(t.X[10], 500);
    // Two samples were pushed out, so point k now holds sample k + 2. Point 0 is 800 rpm: 800 x
    // 150 / 8000 is 15 rows up, at row 135.
    for (int k = 0; k <= 10; ++k)
        EXPECT_EQ(t.Set[0].Rows[OSC_RPM][k], 150 - int(400 * (k + 2) * rpm_scale)) << k;
}

TEST(OSC_Traces, AxisTopMapsToTopRowAndBottomToLastRow)
{
    OSC_Traces t;
    const OSC_Scales s { 20, 6000, 1000, 250 };
    t.Rebuild(Small_Geometry(), s, 4, 0.3);
    // Each value equals the top of its axis. The times are in hundredths of a millisecond, so 2000
    // meets the axis top of 20. Lambda has no such axis and is left out of the loop.
    t.Add_Live(OSC_Plotted_Live({ 6000, 2000, 2000, 1000, 1000, 250, 250, 0 }, QStringLiteral("0 - 5 V +")));
    for (int c = OSC_RPM; c <= OSC_Press_Coll; ++c)
        EXPECT_EQ(t.Set[0].Rows[c][0], 0) << c;
    // -55.0 degrees C lies on the bottom line; a value above the top lies above the trace area.
    t.Add_Live(OSC_Plotted_Live({ 7000, 0, 0, -550, -550, 0, 0, 0 }, QStringLiteral("0 - 5 V +")));
    EXPECT_EQ(t.Set[0].Rows[OSC_Temp_Vap][1], 150);
    EXPECT_EQ(t.Set[0].Rows[OSC_Temp_Gas][1], 150);
    // 7000 on an axis ending at 6000 is 175 rows up from 150, at row -25. Values are not clamped
    // to the trace area.
    EXPECT_LT(t.Set[0].Rows[OSC_RPM][1], 0);
}

TEST(OSC_Traces, LambdaNormalisedPerSensorType)
{
    struct Case {
        const char* type;
        int lambda, live, playback;
    };
    const Case cases[] = {
        { "0 - 1 V", 100, 500, 500 },
        { "0 - 5 V +", 500, 500, 500 },
        { "0,8 - 1,6 V", 160, 480, 480 }, // live (160 - 80) x 3 x 2
        { "0,8 - 1,6 V", 80, 0, 240 },
        { "unknown", 100, 0, 0 },
    };
    for (const Case& c : cases) {
        const OSC_Values v { 0, 0, 0, 0, 0, 0, 0, c.lambda };
        EXPECT_EQ(OSC_Plotted_Live(v, QString::fromUtf8(c.type))[OSC_Lambda], c.live) << c.type << c.lambda;
        EXPECT_EQ(OSC_Plotted_Playback(v, QString::fromUtf8(c.type))[OSC_Lambda], c.playback) << c.type;
        // Temperatures are shifted by 550 tenths of a degree, so that -55.0 becomes 0 at the
        // bottom line.
        EXPECT_EQ(OSC_Plotted_Playback(v, QString::fromUtf8(c.type))[OSC_Temp_Vap], 550);
    }
}

TEST(OSC_Axes, LabelsLeanRichAndLambdaScale)
{
    // 10 rows of 155 / 10 degrees: t = 15.5 i; row 3 (46.5) is the last below 55, row 4 shows 7.
    const OSC_Axes axes = OSC_Axis_Rows(Small_Geometry(), { 32, 8000, 1000, 200 });
    ASSERT_EQ(axes.Rows.size(), 11);
    EXPECT_TRUE(axes.Rows[0].Lean);
    EXPECT_EQ(axes.Rows[0].Y, 170);
    EXPECT_EQ(axes.Rows[10].Y, 20);
    EXPECT_TRUE(axes.Rows[3].Rich);
    // Row 3 lies 3 x 15 = 45 pixels up, and a normalised lambda of 500 has to reach it.
    EXPECT_DOUBLE_EQ(axes.Lambda_Scale, 45 / 500.0);
    EXPECT_EQ(axes.Rows[4].Degree, QStringLiteral("7"));
    EXPECT_EQ(axes.Rows[10].Degree, QStringLiteral("100"));
    EXPECT_EQ(axes.Rows[10].Mls, QStringLiteral("32"));
    EXPECT_EQ(axes.Rows[10].RPM, QStringLiteral("8000"));
    EXPECT_EQ(axes.Rows[10].Bar, QStringLiteral("2.0"));
    for (int i : { 1, 2 })
        EXPECT_TRUE(axes.Rows[i].Degree.isEmpty() && !axes.Rows[i].Rich && !axes.Rows[i].Lean) << i;

    // One row spans 55 degrees or more: no Rich row, and the lambda trace lies on the bottom line.
    const OSC_Axes wide = OSC_Axis_Rows(OSC_Geometry::From_Image(625, 78), { 32, 8000, 1540, 200 });
    ASSERT_EQ(wide.Rows.size(), 4);
    EXPECT_TRUE(wide.Rows[0].Lean);
    EXPECT_EQ(wide.Rows[1].Degree, QStringLiteral("15"));
    EXPECT_DOUBLE_EQ(wide.Lambda_Scale, 0);
    for (const OSC_Axis_Row& row : wide.Rows)
        EXPECT_FALSE(row.Rich);
}

TEST(OSC_File, SampleWordsLittleEndianInFileOrder)
{
    // Speed, gas, petrol, vaporizer, gas temperature, difference, lambda, manifold; lambda is channel 8.
    const OSC_Values v { 0x1234, 250, -1, -550, 0x7FFF, 0x10005, 77, 101 };
    EXPECT_EQ(OSC_Encode_Sample(v).toHex(), QByteArray("3412fa00ffffdafdff7f050065004d00"));
    const OSC_Values back = OSC_Decode_Sample(OSC_Encode_Sample(v).constData());
    EXPECT_EQ(back, (OSC_Values { 0x1234, 250, -1, -550, 0x7FFF, 5, 77, 101 }));
}

TEST(OSC_File, WriterWritesWholeBlocksAndTheRestAtStop)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("car.osc"));
    OSC_Writer w;
    w.Set_Path(path);
    for (int k = 0; k < 99; ++k)
        EXPECT_EQ(w.Add(Sample(k)), OSC_Writer::Result::Nothing);
    // The file is not created until the first block of 100 samples is complete.
    EXPECT_FALSE(QFile::exists(path));
    EXPECT_EQ(w.Add(Sample(99)), OSC_Writer::Result::Written);
    for (int k = 100; k < 200; ++k)
        w.Add(Sample(k));
    EXPECT_EQ(Read_All(path), Recording(200));
    // A sample is eight 16-bit words, or 16 bytes, so 200 samples make 3200 bytes with no header.
    EXPECT_EQ(Read_All(path).size(), 3200);

    // The short block of a stopped view is written, and appended to by the next recording.
    for (int k = 200; k < 230; ++k)
        w.Add(Sample(k));
    EXPECT_EQ(w.Flush(), OSC_Writer::Result::Written);
    EXPECT_EQ(w.Flush(), OSC_Writer::Result::Nothing);
    EXPECT_EQ(Read_All(path), Recording(230));
}

TEST(OSC_File, FullFileTakesNoMoreBlocks)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("full.osc"));
    Write_File(path, Recording(3));
    OSC_Writer w;
    w.Set_Path(path);
    // The size check is replaced, so the limit can be tested without a file that large. The limit
    // counts 16-bit words, hence the factor 2.
    w.File_Size = [](const QIODevice&) { return 2 * OSC_Full_File_Words; };
    w.Add(Sample(5));
    EXPECT_EQ(w.Flush(), OSC_Writer::Result::Full);
    EXPECT_EQ(Read_All(path), Recording(3));

    // One word below the limit the whole block is still written, although it ends past the limit.
    // The result is samples 0 to 3, so sample 5 from the refused block was dropped.
    w.File_Size = [](const QIODevice&) { return 2 * OSC_Full_File_Words - 2; };
    w.Add(Sample(3));
    EXPECT_EQ(w.Flush(), OSC_Writer::Result::Written);
    EXPECT_EQ(Read_All(path), Recording(4));
}

TEST(OSC_File, AFailedWriteIsReportedOnceAndTouchesNoOtherFile)
{
    QTemporaryDir dir;
    const QString other = dir.filePath(QStringLiteral("other.cfg"));
    Write_File(other, "PG_RPM 700\r\n");
    const QString link = dir.filePath(QStringLiteral("link.osc"));
    ASSERT_TRUE(QFile::link(other, link));
    const QString fifo = dir.filePath(QStringLiteral("fifo.osc"));
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    const QString locked = dir.filePath(QStringLiteral("locked.osc"));
    Write_File(locked, Recording(2));
    QFile::setPermissions(locked, QFile::ReadOwner);
    // A folder in place of the file, a device, a FIFO (it would take the bytes only while someone reads),
    // a link to another file, and a read-only file (root writes into it anyway).
    QStringList targets { dir.path(), QStringLiteral("/dev/full"), fifo, link };
    // Root ignores the permission bits, and the write to the read-only file would succeed.
    if (geteuid() != 0)
        targets << locked;
    for (const QString& target : targets) {
        SCOPED_TRACE(target.toStdString());
        OSC_Writer w;
        w.Set_Path(target);
        for (int k = 0; k < 99; ++k)
            w.Add(Sample(k));
        EXPECT_EQ(w.Add(Sample(99)), OSC_Writer::Result::Failed);
        EXPECT_FALSE(w.Error.isEmpty());
        // The block is given up, so the flush of the stopped recording has nothing to report again.
        EXPECT_EQ(w.Buffered(), 0);
        EXPECT_EQ(w.Flush(), OSC_Writer::Result::Nothing);
        EXPECT_TRUE(w.Error.isEmpty());
    }
    EXPECT_EQ(Read_All(other), "PG_RPM 700\r\n");
    EXPECT_EQ(Read_All(locked), Recording(2));
}

TEST(OSC_File, AFullDiskLeavesNoTornBlock)
{
    QTemporaryDir dir;
    Small_Tmpfs disk(dir.path(), 64);
    if (!disk.Is_Mounted())
        GTEST_SKIP() << "cannot mount a small tmpfs here";
    const QString path = dir.filePath(QStringLiteral("car.osc"));
    // 250 samples fill most of one page: the next block needs a page the disk does not have, and part of it
    // still fits in the page the file already holds.
    Write_File(path, Recording(250));
    ASSERT_TRUE(disk.Fill());
    OSC_Writer w;
    w.Set_Path(path);
    for (int k = 0; k < 99; ++k)
        w.Add(Sample(k));
    EXPECT_EQ(w.Add(Sample(99)), OSC_Writer::Result::Failed);
    EXPECT_TRUE(w.Error.contains(path)) << w.Error.toStdString();
    EXPECT_EQ(Read_All(path), Recording(250));
    EXPECT_EQ(w.Flush(), OSC_Writer::Result::Nothing);
}

TEST(OSC_File, OnlyARegularFileIsOpenedForPlayback)
{
    QTemporaryDir dir;
    const QString fifo = dir.filePath(QStringLiteral("fifo.osc"));
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    // A blocking open of a FIFO without a writer would never come back.
    for (const QString& path : { fifo, dir.path(), QStringLiteral("/dev/zero") }) {
        OSC_Reader r;
        EXPECT_FALSE(r.Open(path)) << path.toStdString();
        EXPECT_TRUE(r.Error.contains(path)) << r.Error.toStdString();
        EXPECT_FALSE(r.Is_Open());
    }
}

TEST(OSC_File, ReaderIgnoresTrailingPartialSample)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("part.osc"));
    // 5 x 16 + 3 bytes: the three odd bytes at the end do not make a sample.
    Write_File(path, Recording(5) + QByteArray("\x01\x02\x03", 3));
    OSC_Reader r;
    ASSERT_TRUE(r.Open(path));
    EXPECT_EQ(r.Samples(), 5);
    // Ten are asked for from index 3, but only samples 3 and 4 exist, so the read is cut short.
    // Starting at 5, the end, gives an empty list.
    const QVector<OSC_Values> tail = r.Read(3, 10);
    ASSERT_EQ(tail.size(), 2);
    EXPECT_EQ(tail[1], Sample(4));
    EXPECT_TRUE(r.Read(5, 10).isEmpty());
    EXPECT_FALSE(r.Open(dir.filePath(QStringLiteral("none.osc"))));
    EXPECT_FALSE(r.Error.isEmpty());
}

TEST(OSC_Playback, PositionsAtTheEndOfABlock)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("block.osc"));
    Write_File(path, Recording(100));
    OSC_Reader r;
    ASSERT_TRUE(r.Open(path));
    EXPECT_EQ(r.Samples(), 100); // the slider maximum

    struct Case {
        qint64 position;
        bool shown;
        int count;
    };
    for (const Case c :
        { Case { 0, true, 98 }, Case { 50, true, 48 }, Case { 99, true, -1 }, Case { 100, false, -1 } }) {
        OSC_Traces t;
        t.Rebuild(Small_Geometry(), {}, 5, 0.3); // capacity 200
        const OSC_Playback_Result res = OSC_Load_Playback(t, { { { &r, c.position }, { nullptr, 0 } } }, 1, {});
        EXPECT_EQ(res.Has_Shown_Sample, c.shown) << c.position;
        EXPECT_EQ(t.Count, c.count) << c.position;
        if (c.shown) {
            EXPECT_EQ(res.Shown, Sample(int(c.position)));
        }
    }
    // The traces begin with the sample after the one in the value boxes.
    OSC_Traces t;
    t.Rebuild(Small_Geometry(), {}, 1, 0.3);
    OSC_Load_Playback(t, { { { &r, 10 }, { nullptr, 0 } } }, 1, {});
    EXPECT_EQ(t.Count, 10);
    // Position 10 is in the boxes, so point 0 is sample 11: 800 + 11 rpm, and 200 - 11 = 189 for
    // the vaporizer before the 550 shift.
    EXPECT_EQ(t.Set[0].Rows[OSC_RPM][0], t.Row(0, OSC_RPM, 811));
    EXPECT_EQ(t.Set[0].Rows[OSC_Temp_Vap][0], t.Row(0, OSC_Temp_Vap, 189 + 550));
}

TEST(OSC_Playback, ShorterRecordingEndsTheOverlay)
{
    QTemporaryDir dir;
    Write_File(dir.filePath(QStringLiteral("a.osc")), Recording(50));
    Write_File(dir.filePath(QStringLiteral("b.osc")), Recording(20));
    OSC_Reader a, b;
    ASSERT_TRUE(a.Open(dir.filePath(QStringLiteral("a.osc"))));
    ASSERT_TRUE(b.Open(dir.filePath(QStringLiteral("b.osc"))));
    OSC_Traces t;
    t.Rebuild(Small_Geometry(), {}, 3, 0.3); // capacity 50
    // Slot 1 selected: its first sample goes to the boxes; slot 2 draws from its position 5 (15 samples).
    OSC_Load_Playback(t, { { { &a, 0 }, { &b, 5 } } }, 1, {});
    // The first recording could supply 49 points and the second 15, samples 5 to 19. The overlay
    // stops with the shorter one, at index 14.
    EXPECT_EQ(t.Count, 14);
    EXPECT_EQ(t.Set[1].Rows[OSC_Gas][0], t.Row(1, OSC_Gas, 305));
    EXPECT_EQ(t.Set[0].Rows[OSC_Gas][0], t.Row(0, OSC_Gas, 301));
}

TEST(OSC_Paths, ForeignFoldersAndNamesGoToTheProgramFolder)
{
    struct Case {
        const char *folder, *name, *path;
    };
    // A folder or name with a Windows drive sends the file to the program folder, and only the
    // bare file name is kept. This also holds for "D:c.osc", which has no backslash to split at.
    const Case cases[] = {
        { "/home/w/rec", "a.osc", "/home/w/rec/a.osc" },
        { "C:\\Program\\Oscilloscope", "a.osc", "/prog/Oscilloscope/a.osc" },
        { "/home/w/rec", "D:\\old\\b.osc", "/prog/Oscilloscope/b.osc" },
        { "/home/w/rec", "D:c.osc", "/prog/Oscilloscope/c.osc" },
    };
    for (const Case& c : cases)
        EXPECT_EQ(OSC_Stored_Path(
                      QString::fromUtf8(c.folder), QString::fromUtf8(c.name), QStringLiteral("/prog/Oscilloscope")),
            QString::fromUtf8(c.path))
            << c.folder << " " << c.name;
    EXPECT_EQ(OSC_Shown_Name(QStringLiteral("car.osc")), QStringLiteral("car"));
}
