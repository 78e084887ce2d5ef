/*
 * Checks the trace engine on its own, without a window. The helpers build a set of traces with
 * chosen options, then either write a sample into Current and append it, or write a recording to a
 * temporary folder and read it back through Open_File and Read_File. Sets are numbered from 1
 * while the arrays that hold them start at 0, and Last is the index of the newest sample, -1 when
 * there is none. The expected numbers pin down how many samples are kept, how the scale steps are
 * chosen, and the 16-byte layout of a recorded sample.
 */
#include "calibration/osc_file.h"
#include "ui3d/osc_3d_engine.h"
#include <QFile>
#include <QTemporaryDir>
#include <QtEndian>
#include <gtest/gtest.h>

namespace
{

// The defaults give 100 samples per trace on a 500 x 200 image, so samples lie 500 / 99 pixels
// apart and a channel with Maximum 5000 has Scale 200 / 5000.
OSC_3D_Traces Traces(int samples = 100, bool auto_scaled = false, double w = 500, double h = 200)
{
    OSC_3D_Traces t;
    OSC_3D_Options o;
    o.Samples_Per_Trace = samples;
    o.Auto_Scaled = auto_scaled;
    t.Set_Options(o);
    t.Reset_Scales();
    t.Set_Image(w, h);
    return t;
}

void Append(OSC_3D_Traces& t, std::initializer_list<std::pair<int, int>> channel_values)
{
    // Channels the caller does not name become 0; without this they would keep the values of the
    // sample before and could raise a scale again.
    t.Current[size_t(t.Current_Set - 1)] = {};
    for (auto [c, v] : channel_values)
        t.Current[size_t(t.Current_Set - 1)][size_t(c)] = qint16(v);
    t.Append_Sample(true);
}

// Sample i, word w holds i x 10 + w, so any swap of samples or words shows.
QByteArray Recording(int samples, int extra_bytes = 0)
{
    // A sample is 8 words of 2 bytes, so 100 samples give 1600 bytes. The values fit a signed
    // 16-bit word up to sample 3276.
    QByteArray bytes;
    for (int i = 0; i < samples; ++i)
        for (int w = 0; w < 8; ++w) {
            char word[2];
            // The byte order is fixed here, so the recording has the same bytes on a host of
            // either endianness.
            qToLittleEndian<qint16>(qint16(i * 10 + w), word);
            bytes.append(word, 2);
        }
    // With fewer than 16 extra bytes the file ends in a partial sample. Read by mistake, its
    // filler would show as 0x7F7F = 32639 and not pass for a 0.
    return bytes + QByteArray(extra_bytes, '\x7F');
}

// The name is fixed, so a second call with the same folder replaces the first recording. The file
// is closed, and so flushed, when f goes out of scope, before the caller can use the path.
QString Write(const QTemporaryDir& dir, const QByteArray& bytes)
{
    const QString path = dir.filePath("rec.osc");
    QFile f(path);
    EXPECT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
    return path;
}

} // namespace

TEST(OSC_3D_Traces, HoldsOneMoreThanTheSamplesPerTraceThenDropsTheOldest)
{
    // The values 1000 to 1100 tell which sample lies at which index after the shift.
    OSC_3D_Traces t = Traces(100);
    for (int i = 0; i < 101; ++i)
        Append(t, { { 0, 1000 + i } });
    EXPECT_EQ(t.Last, 100); // 101 samples held, the first still there
    EXPECT_EQ(t.Channels[0].Samples[0][0], 1000);
    EXPECT_EQ(t.Channels[0].Samples[0][100], 1100);
    Append(t, { { 0, 1101 } }); // the 102nd drops the first
    EXPECT_EQ(t.Last, 100);
    EXPECT_EQ(t.Channels[0].Samples[0][0], 1001);
    EXPECT_EQ(t.Channels[0].Samples[0][100], 1101);
    EXPECT_EQ(t.Channels[0].Samples[1][0], 0) << "the other set is untouched";
}

TEST(OSC_3D_Traces, FewerSamplesPerTraceAfterALongTraceStayInsideTheArrays)
{
    // Of samples 0 to 599, the newest 501 remain: 99 to 599, with 599 at index 500.
    OSC_3D_Traces t = Traces(500);
    for (int i = 0; i < 600; ++i)
        Append(t, { { 2, i } });
    EXPECT_EQ(t.Last, 500);
    EXPECT_EQ(t.Channels[2].Samples[0][500], 599);
    OSC_3D_Options o = t.Options;
    // Going from 500 to 10 samples per trace must drop many old samples at the next append, not
    // just one. The newest stay: 600 at index 10 and 599 at index 9.
    o.Samples_Per_Trace = 10;
    t.Set_Options(o);
    Append(t, { { 2, 600 } });
    EXPECT_EQ(t.Last, 10);
    EXPECT_EQ(t.Channels[2].Samples[0][10], 600);
    EXPECT_EQ(t.Channels[2].Samples[0][9], 599);
}

TEST(OSC_3D_Traces, ResetGivesTheLargestStepsWithoutAutoScaleAndTheSmallestWithIt)
{
    struct Case {
        bool Auto;
        std::array<int, 8> Maxima;
    };
    // Channels 1 and 2, 3 and 4, and 5 and 7 have equal maxima because they share a group. Channel
    // 6 starts at 500 either way.
    for (const Case& c : { Case { false, { 10000, 5000, 5000, 2000, 2000, 500, 500, 500 } },
             Case { true, { 500, 100, 100, 200, 200, 50, 500, 50 } } }) {
        const OSC_3D_Traces t = Traces(100, c.Auto);
        for (int ch = 0; ch < 8; ++ch)
            EXPECT_EQ(t.Channels[size_t(ch)].Maximum, c.Maxima[size_t(ch)]) << "auto " << c.Auto << " channel " << ch;
        EXPECT_EQ(t.Last, -1);
    }
}

TEST(OSC_3D_Traces, AutoScaleStepsUpToTheFirstStepHoldingTheValue)
{
    OSC_3D_Traces t = Traces(100, true, 500, 200);
    // 2500 passes over the smaller steps to 5000. Channel 5 gets no value, yet its maximum becomes
    // 100, because channel 7's 60 exceeds the step of 50 and both follow the pressure group.
    Append(t, { { 0, 2500 }, { 1, 150 }, { 7, 60 } });
    EXPECT_EQ(t.Index[size_t(OSC_3D_Group::RPM)], 4);
    EXPECT_EQ(t.Channels[0].Maximum, 5000);
    EXPECT_EQ(t.Channels[1].Maximum, 200);
    EXPECT_EQ(t.Channels[2].Maximum, 200) << "both injection channels share the group";
    EXPECT_EQ(t.Channels[5].Maximum, 100);
    EXPECT_EQ(t.Channels[7].Maximum, 100);
    EXPECT_FLOAT_EQ(t.Channels[0].Scale, 200.0f / 5000);
    const auto lines = t.Scale_Lines({ "ms", "rpm", "bar", "C" });
    ASSERT_EQ(lines.size(), 10);
    EXPECT_EQ(lines[0].Left_Above, "ms");
    EXPECT_EQ(lines[0].Right_Below, "C");
    // Ten divisions of 200 pixels are 20 pixels each, and each line is set half a pixel lower.
    EXPECT_DOUBLE_EQ(lines[1].Y, 20.5);
    EXPECT_EQ(lines[1].Left_Below, "4500"); // 9 x 5000 / 10
    EXPECT_EQ(lines[1].Left_Above, "1.8"); // 9 x 200 / 10 / 100 ms
    EXPECT_EQ(lines[1].Right_Above, "0.90"); // 9 x 100 / 10 / 100 bar
    EXPECT_EQ(lines[1].Right_Below, "18"); // 9 x 200 / 10 / 10 degrees
    EXPECT_EQ(lines[9].Left_Below, "500");

    t.Switch_Auto_Scale(false);
    // With auto scale on, 100 would fit the first step of 500.
    Append(t, { { 0, 100 } });
    EXPECT_EQ(t.Channels[0].Maximum, 5000) << "switching auto scale off keeps the scales";
    EXPECT_EQ(t.Index[size_t(OSC_3D_Group::RPM)], 4);
}

TEST(OSC_3D_Traces, AValueAboveTheLargestStepOrTheManualScaleRaisesTheMaximum)
{
    OSC_3D_Traces automatic = Traces(100, true);
    // 12000 is beyond the last step, 10000. The index stays on that step and the value itself
    // becomes the maximum.
    Append(automatic, { { 0, 12000 } });
    EXPECT_EQ(automatic.Index[size_t(OSC_3D_Group::RPM)], 5);
    EXPECT_EQ(automatic.Channels[0].Maximum, 12000) << "the trace stays on the diagram";

    OSC_3D_Traces manual = Traces(100, false);
    // Without auto scale the maximum is raised for the channel that exceeded it, not for its
    // group: channel 2 keeps 5000 and the step index does not move.
    Append(manual, { { 1, 6000 } });
    EXPECT_EQ(manual.Channels[1].Maximum, 6000);
    EXPECT_EQ(manual.Channels[2].Maximum, 5000);
    EXPECT_EQ(manual.Index[size_t(OSC_3D_Group::Injection)], 6);
}

TEST(OSC_3D_Traces, SwitchingAutoScaleOnRescalesTheLastSample)
{
    OSC_3D_Traces t = Traces(100, false);
    Append(t, { { 5, 180 } });
    // The switch works on the sample still held in Current: 180 needs the third pressure step,
    // 200, while an engine speed of 0 falls back to the first step.
    t.Switch_Auto_Scale(true);
    EXPECT_EQ(t.Index[size_t(OSC_3D_Group::Pressure)], 3);
    EXPECT_EQ(t.Channels[5].Maximum, 200);
    EXPECT_EQ(t.Index[size_t(OSC_3D_Group::RPM)], 1);
    EXPECT_EQ(t.Last, 0) << "no sample added";
}

TEST(OSC_3D_Traces, ManualStepsStayInTheTableAndSwitchAutoScaleOff)
{
    // With auto scale the reset leaves each group on its first step, so a step down has nowhere to
    // go.
    OSC_3D_Traces t = Traces(100, true);
    EXPECT_FALSE(t.Step_Scale(OSC_3D_Group::Temperature, -1));
    EXPECT_TRUE(t.Options.Auto_Scaled) << "a step refused at the bound changes nothing";
    EXPECT_TRUE(t.Step_Scale(OSC_3D_Group::Temperature, +1));
    EXPECT_FALSE(t.Options.Auto_Scaled);
    EXPECT_EQ(t.Channels[3].Maximum, 500);
    EXPECT_EQ(t.Channels[4].Maximum, 500);
    EXPECT_FLOAT_EQ(t.Channels[3].Scale, 200.0f / 500);
    // More steps than the table has: the refused ones change nothing, and the index ends on the
    // last step, 4.
    for (int i = 0; i < 10; ++i)
        t.Step_Scale(OSC_3D_Group::Temperature, +1);
    EXPECT_EQ(t.Index[size_t(OSC_3D_Group::Temperature)], 4);
    EXPECT_EQ(t.Channels[3].Maximum, 2000);
}

TEST(OSC_3D_Traces, TraceHeightsFollowTheScales)
{
    OSC_3D_Traces t = Traces(100, false, 500, 200);
    // 5000 against the reset maximum of 10000 is half the height, 100 pixels. Sample_Y takes the
    // set counted from 1, the channel and the sample index.
    Append(t, { { 6, 500 }, { 0, 5000 } });
    // Lambda 500 against its maximum 500 sits a tenth of the height above the bottom (less the line width).
    // The scales are single floats.
    EXPECT_NEAR(t.Sample_Y(1, OSC_3D_Lambda, 0), 200 - 1 - 20, 1e-4);
    EXPECT_NEAR(t.Sample_Y(1, 0, 0), 200 - 1 - 100, 1e-4);
    EXPECT_DOUBLE_EQ(t.Pixels_Per_Sample, 500.0 / 99);
    // 1000 raises the Lambda maximum from 500 to 1000, so the new sample again lies at a tenth of
    // the height.
    Append(t, { { 6, 1000 } });
    EXPECT_EQ(t.Channels[OSC_3D_Lambda].Maximum, 1000);
    EXPECT_NEAR(t.Sample_Y(1, OSC_3D_Lambda, 1), 200 - 1 - 20, 1e-4);
}

TEST(OSC_3D_Traces, OptionsFromTheSettingsAreClamped)
{
    struct Case {
        OSC_3D_Options In, Out;
    };
    // The sample count is held to 10..500 and the grid step must be 5, 10 or 20; another value,
    // such as 7 or 0, becomes 5.
    for (const Case& c : {
             Case { { 0, 10, 0, 0, false }, { 10, 10, 1, 1, false } },
             Case { { 1000, 20, 500, 50, true }, { 500, 20, 100, 10, true } },
             Case { { 100, 7, 50, 3, false }, { 100, 5, 50, 3, false } },
             Case { { 100, 0, 50, 3, false }, { 100, 5, 50, 3, false } },
         }) {
        OSC_3D_Traces t;
        t.Set_Options(c.In);
        EXPECT_EQ(t.Options.Samples_Per_Trace, c.Out.Samples_Per_Trace);
        EXPECT_EQ(t.Options.Scale_Step, c.Out.Scale_Step);
        EXPECT_EQ(t.Options.Grid_Opacity, c.Out.Grid_Opacity);
        EXPECT_EQ(t.Options.Line_Width, c.Out.Line_Width);
        t.Set_Image(300, 100);
        // The spacing divides by the sample count less one, so a count of 1 would give infinity if
        // it got past the clamp.
        EXPECT_TRUE(std::isfinite(t.Pixels_Per_Sample));
    }
}

TEST(OSC_3D_Traces, CursorIndexStaysInsideTheArrays)
{
    OSC_3D_Traces t = Traces(100, false, 500, 200);
    // The index is x times 100 / 500, cut to a whole number: 249 gives 49.8 and so 49. 9000 would
    // give 1800 and is held at 500, the last index of the arrays, although these traces are set to
    // 100 samples.
    for (auto [x, i] : { std::pair { 0.0, 0 }, { 249.0, 49 }, { 500.0, 100 }, { -20.0, 0 }, { 9000.0, 500 } }) {
        t.Cursor_X = x;
        EXPECT_EQ(t.Cursor_Index(), i) << x;
    }
}

TEST(OSC_3D_Traces, LiveSampleTakesTheChannelOrderCutToSixteenBits)
{
    Live_State live;
    // 70000 - 65536 = 4464, which is the first value expected below.
    live.Engine_Speed = 70000; // 0x11170 -> 0x1170
    live.Average_Gas_Time_10 = 321;
    live.Average_Petrol_Time_10 = 654;
    live.Vaporizer_Temperature = 755;
    live.Gas_Temperature = -45;
    live.Pressure_Difference = 120;
    live.Lambda_Input = 87;
    live.Manifold_Pressure = 95;
    const OSC_3D_Sample s = OSC_3D_Live_Sample(live);
    EXPECT_EQ(s, (OSC_3D_Sample { 4464, 321, 654, 755, -45, 120, 87, 95 }));
}

TEST(OSC_3D_Traces, ValueLabelsUseTheChannelDecimals)
{
    // Engine speed has no decimals, temperatures have one, and the other channels listed have two,
    // so the same digits read differently per channel.
    for (auto [c, v, text] : { std::tuple { 0, 2500, "2500" }, { 1, 345, "3.45" }, { 3, 755, "75.5" },
             { 4, -45, "-4.5" }, { 6, 87, "0.87" }, { 7, 95, "0.95" } })
        EXPECT_EQ(OSC_3D_Value_Text(c, v), text) << c;
}

TEST(OSC_3D_Recording, SamplesForTheSharedWriterKeepTheFileWordOrder)
{
    QTemporaryDir dir;
    // The negative word checks the sign: -654 is 0xFD72 and is stored as 72 fd, low byte first.
    const OSC_3D_Sample s { 2500, 321, -654, 755, 450, 120, 87, 95 };
    OSC_Writer writer;
    writer.Set_Path(dir.filePath("w.osc"));
    writer.Add(OSC_3D_To_Values(s));
    ASSERT_EQ(writer.Flush(), OSC_Writer::Result::Written);
    QFile f(writer.File_Path());
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray bytes = f.readAll();
    ASSERT_EQ(bytes.size(), 16);
    EXPECT_EQ(bytes.toHex(),
        "c409"
        "4101"
        "72fd"
        "f302"
        "c201"
        "7800"
        "5700"
        "5f00");
    EXPECT_EQ(OSC_3D_From_File(bytes.constData()), s);
}

TEST(OSC_3D_Recording, OpeningCountsWholeSamples)
{
    // 1607 bytes hold 100 whole samples and 15 bytes hold none, yet opening still succeeds with a
    // count of 0.
    for (auto [bytes, samples] :
        { std::pair { Recording(100), 100 }, { Recording(100, 7), 100 }, { Recording(0, 15), 0 } }) {
        QTemporaryDir dir;
        OSC_3D_Traces t = Traces();
        // Last is 0 after this, so the -1 below comes from the opening.
        Append(t, { { 0, 1 } });
        ASSERT_TRUE(t.Open_File(2, Write(dir, bytes)));
        EXPECT_EQ(t.Files[1].Samples, samples);
        // The position starts at the end of the recording, so nothing is shown until a position is
        // read.
        EXPECT_EQ(t.Files[1].Position, samples);
        EXPECT_EQ(t.Current_Set, 2);
        EXPECT_EQ(t.Last, -1) << "opening resets the traces";
    }
}

TEST(OSC_3D_Recording, AFileThatCannotBeOpenedLeavesTheTraces)
{
    OSC_3D_Traces t = Traces();
    Append(t, { { 0, 1 } });
    QString error;
    EXPECT_FALSE(t.Open_File(2, "/nonexistent/folder/x.osc", &error));
    EXPECT_FALSE(error.isEmpty());
    EXPECT_EQ(t.Last, 0);
    EXPECT_EQ(t.Current_Set, 1);
    EXPECT_TRUE(t.Files[1].Name.isEmpty());
}

TEST(OSC_3D_Recording, ReadingFillsTheSetFromThePosition)
{
    QTemporaryDir dir;
    OSC_3D_Traces t = Traces(10);
    // Ten samples per trace, so a full read keeps 11; the 7 extra bytes must never count as a
    // sample.
    ASSERT_TRUE(t.Open_File(1, Write(dir, Recording(100, 7))));
    t.Read_File(1, 20);
    EXPECT_EQ(t.Last, 10); // samples 21..31 after the one at the position
    EXPECT_EQ(t.Channels[0].Samples[0][0], 210);
    EXPECT_EQ(t.Channels[7].Samples[0][10], 317);
    EXPECT_EQ(t.Channels[6].Samples[0][10], 316) << "lambda is word 7 of the file";
    EXPECT_EQ(t.Current[0], (OSC_3D_Sample { 310, 311, 312, 313, 314, 315, 316, 317 })) << "the last sample read";

    struct Case {
        qint64 Position;
        int Last;
    };
    // From 88, samples 89 to 99 are 11 and fill the trace; from 95 there are four, so Last is 3;
    // from 99 none follow. A position past the end is kept as given.
    for (const Case& c :
        { Case { 88, 10 }, Case { 89, 9 }, Case { 95, 3 }, Case { 99, -1 }, Case { 100, -1 }, Case { 5000, -1 } }) {
        t.Read_File(1, c.Position);
        EXPECT_EQ(t.Last, c.Last) << c.Position;
        EXPECT_EQ(t.Files[0].Position, c.Position);
    }
    // The first read leaves sample 31 in Current, so the 990 can come from the second read alone.
    t.Read_File(1, 20);
    t.Read_File(1, 99);
    EXPECT_EQ(t.Current[0][0], 990) << "the last whole sample is read, the partial one is not";
    EXPECT_EQ(t.Last, -1);
}

TEST(OSC_3D_Recording, TheSecondSetKeepsTheFirst)
{
    QTemporaryDir dir;
    OSC_3D_Traces t = Traces(10);
    // One file serves both sets; their different positions, 0 and 30, tell the sets apart.
    const QString path = Write(dir, Recording(50));
    ASSERT_TRUE(t.Open_File(1, path));
    t.Read_File(1, 0);
    ASSERT_TRUE(t.Open_File(2, path));
    t.Read_File(2, 30);
    EXPECT_EQ(t.Channels[0].Samples[0][0], 10);
    EXPECT_EQ(t.Channels[0].Samples[1][0], 310);
    EXPECT_EQ(t.Current[0][0], 110);
    EXPECT_EQ(t.Current[1][0], 410);
    EXPECT_EQ(t.Current_Set, 2);
}
