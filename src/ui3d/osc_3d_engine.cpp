/*
 * Keeps the samples of the 3D oscilloscope's sets and works out the scales, grid labels and cursor
 * index for drawing them. A sample, live or from a file, becomes an array of 16-bit words in
 * channel order; `Append_Sample` takes it from Current for the current set, stores it at Last and
 * raises the maxima. `Compute_Scales` turns the maxima into pixels per unit, which `Sample_Y`
 * applies to the raw samples. Last, the maxima and the scales are shared by the sets, and both set
 * numbers and scale indexes count from 1.
 */
#include "ui3d/osc_3d_engine.h"
#include "calibration/osc_file.h"
#include "ui3d/text_helpers_3d.h"
#include <QtEndian>
#include <algorithm>
#include <cmath>

namespace
{

// The row number is the channel number. `OSC_3D_Live_Sample` and the fixed indexes in
// `Scale_Lines` rely on this order. Lambda's group of -1 keeps it out of the stepped scales.
const std::array<OSC_3D_Channel_Info, OSC_3D_Channels> Channel_Table { {
    { "RPM", "OSC_View_RPM", false, 0, int(OSC_3D_Group::RPM) },
    { "Gas", "OSC_View_Gas", true, 2, int(OSC_3D_Group::Injection) },
    { "Petrol", "OSC_View_Petrol", true, 2, int(OSC_3D_Group::Injection) },
    { "TempVap", "OSC_View_DegVap", false, 1, int(OSC_3D_Group::Temperature) },
    { "TempGas", "OSC_View_DegGas", false, 1, int(OSC_3D_Group::Temperature) },
    { "PressDiff", "OSC_View_PressDiff", true, 2, int(OSC_3D_Group::Pressure) },
    { "Lambda", "OSC_View_Liamb", true, 2, -1 },
    { "PressColl", "OSC_View_PressColl", true, 2, int(OSC_3D_Group::Pressure) },
} };

// The index each group takes when auto scale is off: the largest step.
constexpr std::array<int, OSC_3D_Groups> Manual_Start { 6, 5, 4, 4 };
// Hundredths of a volt, so 5.00 V.
constexpr int Lambda_Maximum = 500;

int Group_Of(int channel)
{
    return Channel_Table[size_t(channel)].Group;
}

} // namespace

const OSC_3D_Channel_Info& OSC_3D_Channel(int channel)
{
    return Channel_Table[size_t(channel)];
}

// The steps are in the channels' raw units and must ascend, because `Append_Sample` walks up them
// until one is large enough.
const QVector<int>& OSC_3D_Scale_Table(OSC_3D_Group group)
{
    static const std::array<QVector<int>, OSC_3D_Groups> tables { {
        { 100, 200, 500, 1000, 2000, 5000 },
        { 500, 1000, 2000, 5000, 10000 },
        { 50, 100, 200, 500 },
        { 200, 500, 1000, 2000 },
    } };
    return tables[size_t(group)];
}

OSC_3D_Sample OSC_3D_Live_Sample(const Live_State& live)
{
    const std::array<int, OSC_3D_Channels> v { live.Engine_Speed, live.Average_Gas_Time_10, live.Average_Petrol_Time_10,
        live.Vaporizer_Temperature, live.Gas_Temperature, live.Pressure_Difference, live.Lambda_Input,
        live.Manifold_Pressure };
    OSC_3D_Sample s {};
    // Keeps the low 16 bits as a signed word, the form a file sample has: -1 stays -1, while 40000
    // becomes -25536.
    for (int c = 0; c < OSC_3D_Channels; ++c)
        s[size_t(c)] = qint16(quint16(v[size_t(c)] & 0xFFFF));
    return s;
}

// The caller must supply two bytes for each channel; the words are little-endian whatever the
// host's byte order.
OSC_3D_Sample OSC_3D_From_File(const char* bytes)
{
    OSC_3D_Sample s {};
    for (int c = 0; c < OSC_3D_Channels; ++c)
        s[size_t(c)] = qFromLittleEndian<qint16>(bytes + 2 * c);
    return s;
}

// The shared reader hands samples in its own channel order; its encoder gives back the file's word order.
OSC_3D_Sample OSC_3D_From_Values(const OSC_Values& v)
{
    return OSC_3D_From_File(OSC_Encode_Sample(v).constData());
}

// The reverse of `OSC_3D_From_Values`: the words are laid out as in the file and the shared
// decoder reorders them.
OSC_Values OSC_3D_To_Values(const OSC_3D_Sample& s)
{
    char bytes[OSC_Sample_Bytes];
    for (int c = 0; c < OSC_3D_Channels; ++c)
        qToLittleEndian<qint16>(s[size_t(c)], bytes + 2 * c);
    return OSC_Decode_Sample(bytes);
}

QString OSC_3D_Value_Text(int channel, int value)
{
    const int decimals = OSC_3D_Channel(channel).Decimals;
    if (decimals == 0)
        return QString::number(value);
    // With two decimals 1234 becomes "12.34".
    return QString::number(value / std::pow(10.0, decimals), 'f', decimals);
}

void OSC_3D_Options::Clamp()
{
    // The lower limit keeps the divisor Samples_Per_Trace - 1 above zero. The upper one keeps
    // Last, which may reach Samples_Per_Trace, below OSC_3D_Set_Samples.
    Samples_Per_Trace = std::clamp(Samples_Per_Trace, 10, OSC_3D_Set_Samples - 1);
    if (Scale_Step != 10 && Scale_Step != 20)
        Scale_Step = 5;
    Grid_Opacity = std::clamp(Grid_Opacity, 1, 100);
    Line_Width = std::clamp(Line_Width, 1, 10);
}

// Only stores the options; maxima and scales follow at the next `Reset_Scales` or other call that
// computes them.
void OSC_3D_Traces::Set_Options(const OSC_3D_Options& options)
{
    Options = options;
    Options.Clamp();
}

// Samples are kept as raw values, so a new size needs new scales only.
void OSC_3D_Traces::Set_Image(double width, double height)
{
    Width = std::max(0.0, width);
    Height = std::max(0.0, height);
    Compute_Scales();
}

void OSC_3D_Traces::Reset_Scales()
{
    // Empties the trace: the old samples stay in the arrays but no longer count.
    Last = -1;
    for (int g = 0; g < OSC_3D_Groups; ++g) {
        // Auto scale starts at the smallest step because `Append_Sample` only ever moves up.
        Index[size_t(g)] = Options.Auto_Scaled ? 1 : Manual_Start[size_t(g)];
        Set_Group_Maxima(OSC_3D_Group(g));
    }
    Channels[OSC_3D_Lambda].Maximum = Lambda_Maximum;
    Compute_Scales();
}

// Gives the channels of a group the same maximum, so their traces can be compared on one scale.
void OSC_3D_Traces::Set_Group_Maxima(OSC_3D_Group group)
{
    const int step = OSC_3D_Scale_Table(group)[Index[size_t(group)] - 1];
    for (int c = 0; c < OSC_3D_Channels; ++c)
        if (Group_Of(c) == int(group))
            Channels[size_t(c)].Maximum = step;
}

void OSC_3D_Traces::Compute_Scales()
{
    for (int c = 0; c < OSC_3D_Channels; ++c) {
        OSC_3D_Trace_Channel& ch = Channels[size_t(c)];
        // Guards the division against a maximum of 0. With Height 400, a maximum of 1000 gives 0.4
        // pixels per unit, and lambda at 500 gives 0.08.
        const double maximum = std::max(1, ch.Maximum);
        // Lambda is in volts x 100 against 0..5 V: a tenth of the others' scale.
        ch.Scale = float(c == OSC_3D_Lambda ? Height * 10 / 100 / maximum : Height / maximum);
    }
    Pixels_Per_Sample = Width / (Options.Samples_Per_Trace - 1);
}

void OSC_3D_Traces::Raise_Maximum(int channel, int value)
{
    OSC_3D_Trace_Channel& ch = Channels[size_t(channel)];
    if (value <= ch.Maximum)
        return;
    ch.Maximum = value;
    // Lambda has no group whose step change would bring new scales, so they are computed here.
    if (channel == OSC_3D_Lambda)
        Compute_Scales();
}

// With append false no sample is added: the newest one is stored again and the scales are checked
// against it, as `Switch_Auto_Scale` needs.
void OSC_3D_Traces::Append_Sample(bool append)
{
    const size_t set = size_t(Current_Set - 1);
    const int capacity = Options.Samples_Per_Trace;
    if (append) {
        ++Last;
        if (Last > capacity) {
            // The oldest sample drops out; the arrays hold capacity + 1 samples at most.
            const int keep = std::min(Last, OSC_3D_Set_Samples);
            // With capacity 100 and Last at 101, samples 1 to 100 move to 0 to 99 and the new one
            // goes to index 100. If the capacity was lowered meanwhile, the same copy keeps just
            // the newest 100. Copying forward is right for this overlap, as the target lies before
            // the source.
            for (OSC_3D_Trace_Channel& ch : Channels)
                std::copy(ch.Samples[set].begin() + (keep - capacity), ch.Samples[set].begin() + keep,
                    ch.Samples[set].begin());
            Last = capacity;
        }
    }
    // Reached when auto scale is switched on before the first sample.
    if (Last < 0)
        return;
    for (int c = 0; c < OSC_3D_Channels; ++c) {
        const int value = Current[set][size_t(c)];
        Channels[size_t(c)].Samples[set][size_t(Last)] = value;
        Raise_Maximum(c, value);
    }
    if (!Options.Auto_Scaled)
        return;
    bool changed = false;
    for (int c = 0; c < OSC_3D_Channels; ++c) {
        const int g = Group_Of(c);
        if (g < 0)
            continue;
        const QVector<int>& table = OSC_3D_Scale_Table(OSC_3D_Group(g));
        int& index = Index[size_t(g)];
        const int before = index;
        // With steps 500, 1000, 2000 and a maximum of 1200 the index goes from 1 to 3. It stops at
        // the last step even if the value is larger.
        while (table[index - 1] < Channels[size_t(c)].Maximum && index < table.size())
            ++index;
        if (index != before) {
            Set_Group_Maxima(OSC_3D_Group(g));
            changed = true;
        }
    }
    if (!changed)
        return;
    // A value beyond the largest step keeps its own maximum, so it stays on the diagram.
    for (int c = 0; c < OSC_3D_Channels; ++c)
        Raise_Maximum(c, Channels[size_t(c)].Samples[set][size_t(Last)]);
    Compute_Scales();
}

// A positive direction takes the next larger step. At either end of the table nothing changes,
// auto scale included; otherwise auto scale goes off, since it could move the step again at the
// next sample.
bool OSC_3D_Traces::Step_Scale(OSC_3D_Group group, int direction)
{
    int& index = Index[size_t(group)];
    const int next = index + (direction > 0 ? 1 : -1);
    if (next < 1 || next > OSC_3D_Scale_Table(group).size())
        return false;
    Options.Auto_Scaled = false;
    index = next;
    Set_Group_Maxima(group);
    Compute_Scales();
    return true;
}

void OSC_3D_Traces::Switch_Auto_Scale(bool on)
{
    Options.Auto_Scaled = on;
    if (!on)
        return;
    // The maxima must go back to the smallest step first, as `Append_Sample` can only raise them.
    // It then looks at the newest sample alone, not at the whole trace. Switching off, in
    // contrast, keeps the current steps.
    for (int g = 0; g < OSC_3D_Groups; ++g) {
        Index[size_t(g)] = 1;
        Set_Group_Maxima(OSC_3D_Group(g));
    }
    Channels[OSC_3D_Lambda].Maximum = Lambda_Maximum;
    Append_Sample(false);
    Compute_Scales();
}

void OSC_3D_Traces::Set_Grid_Step(int step)
{
    Options.Scale_Step = step;
    Options.Clamp();
    Compute_Scales();
}

void OSC_3D_Traces::Load_Channel_Choice(const std::array<bool, OSC_3D_Channels>& shown)
{
    // One choice serves both entries of a channel's Shown.
    for (int c = 0; c < OSC_3D_Channels; ++c)
        Channels[size_t(c)].Shown = { shown[size_t(c)], shown[size_t(c)] };
}

int OSC_3D_Traces::Cursor_Index() const
{
    if (Width <= 0)
        return 0;
    // With 100 samples on a width of 800, a cursor at 400 gives index 50. This may lie past the
    // newest sample; `Shown_Index` limits it to Last.
    const int i = int(std::trunc(Options.Samples_Per_Trace * Cursor_X / Width));
    return std::clamp(i, 0, OSC_3D_Set_Samples - 1);
}

int OSC_3D_Traces::Shown_Index() const
{
    return Last < 0 ? -1 : std::min(Cursor_Index(), Last);
}

// The set counts from 1 and j from 0. Zero lies one line width above the bottom edge, and neither
// index is checked.
double OSC_3D_Traces::Sample_Y(int set, int channel, int j) const
{
    const OSC_3D_Trace_Channel& ch = Channels[size_t(channel)];
    return Height - Options.Line_Width - ch.Samples[size_t(set - 1)][size_t(j)] * double(ch.Scale);
}

QVector<OSC_3D_Scale_Line> OSC_3D_Traces::Scale_Lines(const std::array<QString, 4>& units) const
{
    const int s = Options.Scale_Step;
    // One channel stands for each group: 1 for injection, 0 for RPM, 5 for pressure, 3 for
    // temperature. The divisors turn raw units into the shown ones.
    const double injection = Channels[1].Maximum / double(s) / 100;
    const double rpm = Channels[0].Maximum / double(s);
    const double pressure = Channels[5].Maximum / double(s) / 100;
    const double temperature = Channels[3].Maximum / double(s) / 10;
    QVector<OSC_3D_Scale_Line> lines;
    for (int k = 1; k <= s; ++k) {
        OSC_3D_Scale_Line line;
        line.Y = 0.5 + (k - 1) * Height / s;
        if (k == 1) {
            line.Left_Above = units[0];
            line.Left_Below = units[1];
            line.Right_Above = units[2];
            line.Right_Below = units[3];
        } else {
            // Lines run from the top down, so the values fall. With 5 steps, Height 400 and an RPM
            // maximum of 1000, the second line lies at 80.5 and reads 4 x 200 = 800. The top line
            // carries the units instead of values.
            const int n = s - k + 1;
            line.Left_Above = Fixed_Text_3D(n * injection, 1);
            line.Left_Below = QString::number(int(std::trunc(n * rpm)));
            line.Right_Above = Fixed_Text_3D(n * pressure, 2);
            line.Right_Below = Fixed_Text_3D(n * temperature, 0);
        }
        lines.append(line);
    }
    return lines;
}

bool OSC_3D_Traces::Open_File(int set, const QString& path, QString* error)
{
    OSC_Reader reader;
    if (!reader.Open(path)) {
        if (error)
            *error = reader.Error;
        return false;
    }
    // Reached only after a successful open, so a failure leaves the set's file and the trace as
    // they were. The position starts at the end of the file and no samples are loaded here;
    // `Read_File` does that.
    Current_Set = set;
    OSC_3D_File& file = Files[size_t(set - 1)];
    file.Name = path;
    file.Samples = reader.Samples();
    file.Position = file.Samples;
    Reset_Scales();
    return true;
}

void OSC_3D_Traces::Read_File(int set, qint64 position)
{
    Current_Set = set;
    OSC_3D_File& file = Files[size_t(set - 1)];
    file.Position = position;
    // Cleared before the checks, so a negative position or an unreadable file leaves an empty
    // trace. The maxima are kept, so moving through a file does not restart the scale.
    Last = -1;
    OSC_Reader reader;
    if (position < 0 || !reader.Open(file.Name))
        return;
    // The sample at the position fills the value labels; the following ones make the trace.
    const QVector<OSC_Values> samples = reader.Read(position, Options.Samples_Per_Trace + 2);
    OSC_3D_Sample& current = Current[size_t(set - 1)];
    // With 100 samples per trace up to 102 are read: the first is not appended and the other 101
    // bring Last to exactly 100, so none drops out. `Append_Sample` reads the sample through
    // Current, so it must be assigned before the call.
    for (int i = 0; i < samples.size(); ++i) {
        current = OSC_3D_From_Values(samples[i]);
        if (i > 0)
            Append_Sample(true);
    }
}
