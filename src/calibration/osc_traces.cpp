/*
 * Turns raw oscilloscope samples into pixel rows and works out the axes, time grid and texts
 * around them. OSC_Geometry and OSC_Time_Grid fix the plot size and the number of points, and
 * OSC_Traces::Rebuild takes them over and empties the traces. Samples then go through
 * OSC_Plotted_Live or OSC_Plotted_Playback, which shift temperatures and scale lambda, before
 * Store turns them into rows. Rebuild must therefore come before any sample is added, and again
 * when size, scales or grid position change.
 */
#include "calibration/osc_traces.h"
#include "config/option_lists.h"
#include <algorithm>

// Rows are looked up by channel number, so their order is fixed. The last column is the number of
// decimals, with -1 for a value shown as it is.
const std::array<OSC_Channel_Row, OSC_Channel_Count>& OSC_Channel_Table()
{
    // Colour items: Color_RPM, Color_Gas_Gas, Color_Pet_Pet, Color_TempVap, Color_TempGas,
    // Color_PressDiff, Color_PressColl, Color_Lambda.
    static const std::array<OSC_Channel_Row, OSC_Channel_Count> table { {
        { "RPM", "OSC_View_RPM", 0, -1 },
        { "Gas", "OSC_View_Gas", 22, 2 },
        { "Petrol", "OSC_View_Petrol", 20, 2 },
        { "TempVap", "OSC_View_DegVap", 9, 1 },
        { "TempGas", "OSC_View_DegGas", 10, 1 },
        { "Differential", "OSC_View_PressDiff", 7, 2 },
        { "Collector", "OSC_View_PressColl", 6, 2 },
        { "Liambda", "OSC_View_Liamb", 3, 2 },
    } };
    return table;
}

QString OSC_Value_Text(int channel, int value)
{
    const int decimals = OSC_Channel_Table()[channel].Decimals;
    if (decimals < 0)
        return QString::number(value);
    // With one decimal 853 reads 85.3; with two, 1234 reads 12.34.
    return QString::number(value / (decimals == 1 ? 10.0 : 100.0), 'f', decimals);
}

OSC_Geometry OSC_Geometry::From_Image(int width, int height)
{
    OSC_Geometry g;
    g.Width = std::max(width - 125, 10);
    // The height is cut to whole divisions and the image size is then computed back from the plot,
    // so it can differ from the size passed in: a width of 100 gives a plot of 10 and an image of
    // 135.
    g.Divisions = std::max((height - 33) / OSC_Division_Pixels, 1);
    g.Height = g.Divisions * OSC_Division_Pixels;
    g.Image_Width = g.Width + 125;
    g.Image_Height = g.Height + 33;
    return g;
}

OSC_Time_Grid OSC_Time_Grid::Of(int position, int trace_width)
{
    static constexpr int ms[OSC_Grid_Positions] = { 100, 200, 500, 1000, 2000, 5000, 10000 };
    OSC_Time_Grid grid;
    grid.Ms_Per_Division = ms[std::clamp(position, 1, OSC_Grid_Positions) - 1];
    // At position 4 a division is 1000 ms, so Capacity is 100; on a trace 800 wide X_Step is 8,
    // and 100 steps span the full width. Capacity counts steps, so the view holds one point more.
    grid.Capacity = grid.Ms_Per_Division / 10;
    grid.X_Step = trace_width * 10.0 / grid.Ms_Per_Division;
    return grid;
}

void OSC_Sample_Spacing::Reset()
{
    *this = OSC_Sample_Spacing();
}

void OSC_Sample_Spacing::Add(qint64 now_ms)
{
    const qint64 interval = now_ms - Last;
    const bool first = Last < 0;
    Last = now_ms;
    // The first sample has no predecessor, and a clock that went back gives no usable interval; in
    // both cases just the new time is kept.
    if (first || interval < 0)
        return;
    // A long pause is not sample spacing: the average starts afresh, and Last is set again because
    // Reset wiped it.
    if (interval > Gap_Ms) {
        Reset();
        Last = now_ms;
        return;
    }
    // Intervals is a ring. Once it holds Span entries, Next points at the oldest, whose share
    // leaves Sum before it is overwritten.
    if (Count == Span)
        Sum -= Intervals[size_t(Next)];
    else
        ++Count;
    Intervals[size_t(Next)] = interval;
    Sum += interval;
    Next = (Next + 1) % Span;
}

QString OSC_Division_Text(const OSC_Time_Grid& grid, const OSC_Sample_Spacing& spacing, const QString& sample_word,
    const QString& samples_word)
{
    // A tenth of the capacity falls on one division: 100 gives 10 samples, which at a mean of 250
    // ms reads "2.50 s". Until the spacing is known, the sample count is shown instead.
    const int samples = std::max(1, grid.Capacity / 10);
    if (!spacing.Known())
        return QString::number(samples) + QLatin1Char(' ') + (samples == 1 ? sample_word : samples_word);
    const double seconds = samples * spacing.Mean_Ms() / 1000.0;
    return QString::number(seconds, 'f', seconds < 10 ? 2 : 1) + QStringLiteral(" s");
}

OSC_Axes OSC_Axis_Rows(const OSC_Geometry& g, const OSC_Scales& s)
{
    OSC_Axes axes;
    const int n = g.Divisions;
    const auto degrees = [&](int i) { return i * double(s.Max_Deg + OSC_Temperature_Offset) / (n * 10.0); };
    for (int i = 0; i <= n; ++i) {
        OSC_Axis_Row row;
        row.Y = g.Height + OSC_Trace_Top - OSC_Division_Pixels * i;
        row.Mls = QString::number(i * double(s.Max_mls) / n, 'f', 0);
        row.RPM = QString::number(i * double(s.Max_RPM) / n, 'f', 0);
        row.Bar = QString::number(i * double(s.Max_Bar) / (n * 100.0), 'f', 1);
        // Rows below 55 degrees carry the lambda marks instead of a temperature. If each row adds
        // 20, row 0 is Lean, row 2 at 40 is Rich because row 3 reaches 60, and row 3 is labelled
        // 5. The Rich height then stands for 500 lambda units. If row 1 already reaches 55, no row
        // is Rich and Lambda_Scale keeps its initial value.
        const double t = degrees(i);
        if (t >= 55)
            row.Degree = QString::number(t - 55, 'f', 0);
        else if (i == 0)
            row.Lean = true;
        else if (degrees(i + 1) >= 55) {
            row.Rich = true;
            axes.Lambda_Scale = (OSC_Division_Pixels * i) / 500.0;
        }
        axes.Rows.append(row);
    }
    return axes;
}

int OSC_Lambda_Factor(const QString& lambda_type)
{
    return Lambda_Scale_Of(lambda_type);
}

namespace
{

bool Offset_Lambda_Type(const QString& lambda_type)
{
    // The type is recognised by its place in the list, so reordering the list changes which type
    // gets the offset; the size check guards the index.
    return Lambda_Type_List().size() > 2 && lambda_type == Lambda_Type_List()[2];
}

OSC_Values Raised_Temperatures(OSC_Values v)
{
    v[OSC_Temp_Vap] += OSC_Temperature_Offset;
    v[OSC_Temp_Gas] += OSC_Temperature_Offset;
    return v;
}

} // namespace

OSC_Values OSC_Plotted_Live(const OSC_Values& v, const QString& lambda_type)
{
    OSC_Values p = Raised_Temperatures(v);
    const int factor = OSC_Lambda_Factor(lambda_type);
    // For the offset type 80 is the zero point and the span is doubled: a reading of 130 plots as
    // 100 times the factor.
    p[OSC_Lambda] = Offset_Lambda_Type(lambda_type) ? (v[OSC_Lambda] - 80) * factor * 2 : v[OSC_Lambda] * factor;
    return p;
}

OSC_Values OSC_Plotted_Playback(const OSC_Values& v, const QString& lambda_type)
{
    OSC_Values p = Raised_Temperatures(v);
    p[OSC_Lambda] = v[OSC_Lambda] * OSC_Lambda_Factor(lambda_type);
    return p;
}

void OSC_Traces::Rebuild(const OSC_Geometry& g, const OSC_Scales& s, int grid_position, double lambda_scale)
{
    Geometry = g;
    Grid = OSC_Time_Grid::Of(grid_position, g.Width);
    Count = -1;
    X.fill(0);
    const double h = g.Height;
    // Pixels per raw unit, in channel order. Max_mls is in whole ms while the times are in
    // hundredths, hence the 100: a height of 400 and a maximum of 20 give 0.2, so 1000 rises 200
    // pixels. Temperatures are divided by the same raised range their plotted values use. The
    // maxima must not be zero.
    const std::array<double, OSC_Channel_Count> scale {
        h / s.Max_RPM,
        h / (s.Max_mls * 100.0),
        h / (s.Max_mls * 100.0),
        h / (s.Max_Deg + OSC_Temperature_Offset),
        h / (s.Max_Deg + OSC_Temperature_Offset),
        h / s.Max_Bar,
        h / s.Max_Bar,
        lambda_scale,
    };
    for (OSC_Trace_Set& set : Set) {
        set.Scale = scale;
        for (auto& rows : set.Rows)
            rows.fill(0);
    }
}

int OSC_Traces::Row(int set, int channel, double value) const
{
    // Rows count downwards, so zero sits at Geometry.Height; a value above its scale gives a
    // negative row, as nothing is clipped here.
    return Geometry.Height - int(value * Set[set].Scale[channel]);
}

// Expects values already prepared for plotting and leaves Count and X alone; the caller sets
// those.
void OSC_Traces::Store(int set, int index, const OSC_Values& plotted)
{
    for (int c = 0; c < OSC_Channel_Count; ++c)
        Set[set].Rows[c][index] = Row(set, c, plotted[c]);
}

void OSC_Traces::Add_Live(const OSC_Values& plotted)
{
    ++Count;
    if (Count > Grid.Capacity) {
        // Scroll: every sample one place left, x measured from the new first sample.
        const int shift = X[1];
        for (int k = 0; k < Grid.Capacity; ++k)
            X[k] = X[k + 1] - shift;
        for (auto& rows : Set[0].Rows)
            std::copy(rows.begin() + 1, rows.begin() + Grid.Capacity + 1, rows.begin());
        // The newest sample takes the last slot, so Count must be back at Capacity before Store
        // and Set_X use it.
        Count = Grid.Capacity;
    }
    Store(0, Count, plotted);
    Set_X(Count);
}
