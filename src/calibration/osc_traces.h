#pragma once
#include <QString>
#include <QVector>
#include <array>

// The oscilloscope's window-free part: the channel table, the geometry of the
// image, the time grid, the axis labels and the two trace sets of plain rows.

constexpr int OSC_Channel_Count = 8;
constexpr int OSC_Max_Samples = 1001; // sample indexes 0 .. 1000
constexpr int OSC_Division_Pixels = 15;
constexpr int OSC_Temperature_Offset = 550; // -55.0 degrees C at the bottom
constexpr int OSC_Grid_Positions = 7;

// Channel order of the page: the trace order and the check boxes.
enum OSC_Channel : int {
    OSC_RPM,
    OSC_Gas,
    OSC_Petrol,
    OSC_Temp_Vap,
    OSC_Temp_Gas,
    OSC_Press_Diff,
    OSC_Press_Coll,
    OSC_Lambda,
};

// Eight values in channel order, in the live state's units.
using OSC_Values = std::array<int, OSC_Channel_Count>;
using OSC_Flags = std::array<bool, OSC_Channel_Count>;

struct OSC_Channel_Row {
    const char* Name; // the suffix of the page's control names (CheckBox_OSC_<Name>, Edit_OSC_<Name>)
    const char* Setting; // the visibility setting
    int Colour_Item; // the trace colour item
    int Decimals; // of the value box: -1 integer, else value / 10^Decimals
};
const std::array<OSC_Channel_Row, OSC_Channel_Count>& OSC_Channel_Table();

// The text of a value box: speed as an integer, times, pressures and lambda / 100 with 2 decimals,
// temperatures / 10 with 1 decimal.
QString OSC_Value_Text(int channel, int value);

// The tops of the axes (the OSC_Max_* settings).
struct OSC_Scales {
    int Max_mls = 32;
    int Max_RPM = 8000;
    int Max_Deg = 1000;
    int Max_Bar = 200;
};

// Fixed from the image size: trace width W, N divisions of 15 pixels, trace height H = 15 N; the trace
// area lies at x 55 .. W + 55, y 20 .. H + 20 and the image is N x 15 + 33 high.
struct OSC_Geometry {
    int Width = 0;
    int Divisions = 0;
    int Height = 0;
    int Image_Width = 0;
    int Image_Height = 0;
    static OSC_Geometry From_Image(int width, int height);
};
constexpr int OSC_Trace_Left = 55;
constexpr int OSC_Trace_Top = 20;

// The time grid of a slider position 1..7 (outside positions take the nearest one): ten divisions across, the
// capacity counted as one sample per 100 ms. The samples really come at the reply rhythm of the link, so the
// division is labelled from the measured spacing (OSC_Division_Text).
struct OSC_Time_Grid {
    int Ms_Per_Division = 1000;
    int Capacity = 100; // the largest sample index shown
    double X_Step = 0;
    static OSC_Time_Grid Of(int position, int trace_width);
    // The nine inner vertical grid lines.
    static int Line_X(int trace_width, int i) { return int(trace_width / 10.0 * i); }
};

// The spacing of the live samples, measured over the last 32 of them; a gap of more than 2 s (the link paused)
// starts the measure afresh.
class OSC_Sample_Spacing
{
public:
    void Reset();
    void Add(qint64 now_ms);
    bool Known() const { return Count > 0; }
    double Mean_Ms() const { return Count > 0 ? double(Sum) / Count : 0.0; }

private:
    static constexpr int Span = 32;
    static constexpr qint64 Gap_Ms = 2000;
    std::array<qint64, Span> Intervals {};
    qint64 Last = -1;
    qint64 Sum = 0;
    int Count = 0;
    int Next = 0;
};

// The text of one time division: seconds from the measured spacing ("0.62 s"), or, without a measure (a
// recording, nothing live yet), the number of samples followed by `sample_word` (one) or `samples_word`.
QString OSC_Division_Text(const OSC_Time_Grid& grid, const OSC_Sample_Spacing& spacing, const QString& sample_word,
    const QString& samples_word);

// One row of the side axes, y in image coordinates; empty texts are not drawn.
struct OSC_Axis_Row {
    int Y = 0;
    QString Mls, RPM, Bar, Degree;
    bool Lean = false, Rich = false;
};
struct OSC_Axes {
    QVector<OSC_Axis_Row> Rows;
    double Lambda_Scale = 0; // 0 when one row spans 55 degrees C or more
};
OSC_Axes OSC_Axis_Rows(const OSC_Geometry& g, const OSC_Scales& s);

// The lambda factor of a sensor type (5 for "0 - 1 V", 1 for "0 - 5 V +", 3 for "0,8 - 1,6 V", else 0).
int OSC_Lambda_Factor(const QString& lambda_type);
// Plotted values: temperatures raised by 550, lambda normalised. Live, the "0,8 - 1,6 V" sensor plots
// (lambda - 80) x factor x 2 so its range fills 0..500; a recording plots lambda x factor for every type.
OSC_Values OSC_Plotted_Live(const OSC_Values& v, const QString& lambda_type);
OSC_Values OSC_Plotted_Playback(const OSC_Values& v, const QString& lambda_type);

struct OSC_Trace_Set {
    std::array<double, OSC_Channel_Count> Scale {};
    std::array<std::array<int, OSC_Max_Samples>, OSC_Channel_Count> Rows {};
};

// Both trace sets with their common x positions and sample count (-1 empty).
class OSC_Traces
{
public:
    // Empties both sets and takes new scales, geometry and grid.
    void Rebuild(const OSC_Geometry& g, const OSC_Scales& s, int grid_position, double lambda_scale);
    // The next live sample into set 1; scrolls left by one when the capacity is exceeded.
    void Add_Live(const OSC_Values& plotted);
    // Playback: the next index of both sets; the caller stores each loaded set's values.
    int Next_Index() { return ++Count; }
    void Store(int set, int index, const OSC_Values& plotted);
    void Set_X(int index) { X[index] = int(index * Grid.X_Step); }
    void Drop_Last() { --Count; }
    bool Full() const { return Count >= Grid.Capacity; }
    int Row(int set, int channel, double value) const;

    OSC_Geometry Geometry;
    OSC_Time_Grid Grid;
    int Count = -1;
    std::array<int, OSC_Max_Samples> X {};
    std::array<OSC_Trace_Set, 2> Set;
};
