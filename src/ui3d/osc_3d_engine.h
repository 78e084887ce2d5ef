#pragma once
#include "calibration/osc_traces.h"
#include "link/live_state.h"
#include <QString>
#include <QVector>
#include <array>

// The Sorvik oscilloscope's traces: eight channels, each with two fixed sample sets (the live view or the
// first recording, and a second recording drawn over it), the scale tables with manual and automatic
// scaling, and the reading of recordings. The window draws what this holds.

inline constexpr int OSC_3D_Channels = 8;
inline constexpr int OSC_3D_Set_Samples = 501;
inline constexpr int OSC_3D_Lambda = 6; // index of the lambda channel

// Channel order of a recorded sample.
enum class OSC_3D_Channel_Id { RPM, Gas, Petrol, Temp_Vap, Temp_Gas, Press_Diff, Lambda, Press_Coll };
enum class OSC_3D_Group { Injection, RPM, Pressure, Temperature };
inline constexpr int OSC_3D_Groups = 4;

struct OSC_3D_Channel_Info {
    const char* Name; // suffix of the check box and value label
    const char* View_Key; // the settings key of "shown"
    bool Shown_By_Default;
    int Decimals; // of the value label: value / 10^Decimals
    int Group; // OSC_3D_Group, -1 for lambda (fixed maximum)
};
const OSC_3D_Channel_Info& OSC_3D_Channel(int channel);

// The scale steps of a group, in sample units.
const QVector<int>& OSC_3D_Scale_Table(OSC_3D_Group group);

using OSC_3D_Sample = std::array<qint16, OSC_3D_Channels>;
// The live values in channel order, each cut to 16 bits.
OSC_3D_Sample OSC_3D_Live_Sample(const Live_State& live);
// A sample from the 16 bytes of a recording, and to and from the shared recorder's value order.
OSC_3D_Sample OSC_3D_From_File(const char* bytes);
OSC_3D_Sample OSC_3D_From_Values(const OSC_Values& v);
OSC_Values OSC_3D_To_Values(const OSC_3D_Sample& s);
// A value label's text: the value scaled by the channel's decimals.
QString OSC_3D_Value_Text(int channel, int value);

struct OSC_3D_Trace_Channel {
    float Scale = 0; // pixels per unit
    int Maximum = 0; // the value at the top of the diagram
    std::array<bool, 2> Shown {};
    std::array<std::array<int, OSC_3D_Set_Samples>, 2> Samples {};
};

// The settings the traces use, clamped when set so no array is overrun and no scale divides by zero.
struct OSC_3D_Options {
    int Samples_Per_Trace = 100; // 10..500
    int Scale_Step = 10; // 5, 10 or 20
    int Grid_Opacity = 100; // 1..100
    int Line_Width = 1; // 1..10
    bool Auto_Scaled = false;
    void Clamp();
};

// The texts beside one grid line; the first line carries the units.
struct OSC_3D_Scale_Line {
    double Y = 0;
    QString Left_Above, Left_Below, Right_Above, Right_Below;
};

struct OSC_3D_File {
    QString Name;
    qint64 Position = 0; // the sample count after opening, the read index after reading
    qint64 Samples = 0;
};

class OSC_3D_Traces
{
public:
    OSC_3D_Traces() { Reset_Scales(); }

    std::array<OSC_3D_Trace_Channel, OSC_3D_Channels> Channels {};
    std::array<OSC_3D_Sample, 2> Current {};
    std::array<OSC_3D_File, 2> Files {};
    int Current_Set = 1; // 1 or 2
    int Sets_Drawn = 1;
    int Last = -1; // samples 0..Last are drawn
    double Pixels_Per_Sample = 0;
    double Cursor_X = 0;
    double Width = 0, Height = 0; // of the diagram image
    std::array<int, OSC_3D_Groups> Index {}; // counting from 1
    OSC_3D_Options Options;

    void Set_Options(const OSC_3D_Options& options);
    void Set_Image(double width, double height);
    // Empty traces, indexes to their start and the maxima from the tables.
    void Reset_Scales();
    void Set_Group_Maxima(OSC_3D_Group group);
    void Compute_Scales();
    // Adds the current sample of the current set (append) or re-evaluates the last one.
    void Append_Sample(bool append);
    void Capture_Live(const Live_State& live) { Current[Current_Set - 1] = OSC_3D_Live_Sample(live); }
    // A manual step by +1 or -1 within the table; switches auto scale off. False at a bound.
    bool Step_Scale(OSC_3D_Group group, int direction);
    void Switch_Auto_Scale(bool on);
    void Set_Grid_Step(int step);
    // Both sets' shown flags from the view settings.
    void Load_Channel_Choice(const std::array<bool, OSC_3D_Channels>& shown);

    // The sample index under the cursor, inside the arrays.
    int Cursor_Index() const;
    // The sample the value labels show: the one under the cursor, or the newest where the cursor lies right of
    // the traces' end; -1 while the traces are empty.
    int Shown_Index() const;
    // y of sample j of a channel in a set (1 or 2).
    double Sample_Y(int set, int channel, int j) const;
    // Units: milliseconds, RPM, bar, degrees, written on the top line.
    QVector<OSC_3D_Scale_Line> Scale_Lines(const std::array<QString, 4>& units) const;

    // Takes a recording for a set: false (traces untouched) when it cannot be opened.
    bool Open_File(int set, const QString& path, QString* error = nullptr);
    // Fills the set's traces from the sample at position on; at or past the end the trace is empty.
    void Read_File(int set, qint64 position);

private:
    void Raise_Maximum(int channel, int value);
};
