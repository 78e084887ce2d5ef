/*
 * Compares the chart's drawing, which reuses what it drew before, with a chart built from nothing,
 * pixel by pixel. The fixture ties one map, its editor and the chart together; a test changes
 * their state, calls Redraw and then reads Bitmap. The first test runs a list of changes that
 * build on each other, and the second moves the live point in a shown window while an event filter
 * gathers the repainted regions.
 */
#include "calibration/forms/calibration_chart.h"
#include "test_support.h"

#include <QApplication>
#include <QPaintEvent>
#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace
{

struct Chart_Fixture {
    Chart_Fixture()
    {
        Map.CLB_Set_Default_Map({});
        Editor.Set_Firmware(450);
        // Both callbacks look up Colour_Changes and Prefix when they are called, so a test can
        // alter these later without assigning the callbacks again.
        Chart.Colour_Item = [this](int item) { return Colours(item); };
        Chart.Text = [this](const QString& key) { return Prefix + key; };
        Chart.resize(940, 560);
        Chart.View.Live_Petrol = 4000;
        Chart.View.Live_Gas = 5000;
        // Gives the chart an earlier drawing, so the first change is already tested against kept
        // content.
        Chart.Redraw();
    }

    // The chart as a chart made now, with nothing drawn before, shows it.
    QImage Drawn_Afresh()
    {
        // Shares the editor, and through it the map, with the tested chart; only the state held by
        // the chart itself has to be copied.
        Calibration_Chart fresh(Editor);
        fresh.Colour_Item = Chart.Colour_Item;
        fresh.Text = Chart.Text;
        fresh.Bin_Pressure = Chart.Bin_Pressure;
        fresh.setFont(Chart.font());
        fresh.View = Chart.View;
        // These values are carried over because the fresh chart has not been through the earlier
        // live points: after 12000 and then 2500 us of petrol it would know only 2500.
        fresh.Max_Gas_Seen = Chart.Max_Gas_Seen;
        fresh.Max_Petrol_Seen = Chart.Max_Petrol_Seen;
        fresh.Min_Petrol_Seen = Chart.Min_Petrol_Seen;
        fresh.Max_RPM_Text = Chart.Max_RPM_Text;
        fresh.resize(Chart.size());
        fresh.Redraw();
        QImage drawn = fresh.Bitmap().copy();
        // Kept in the fixture because the fresh chart is gone once the image is returned.
        Fresh_Pairs = fresh.Pair_Count;
        return drawn;
    }

    uint32_t Colours(int item) const
    {
        const auto changed = Colour_Changes.find(item);
        // Without an entry the colour follows from the item number: 66 % 7 + 1 = 4 gives
        // 0x004080C0. Items 65 and 72 both get 0x00306090 until a test changes one.
        return changed != Colour_Changes.end() ? changed->second : 0x00102030u * uint32_t(item % 7 + 1);
    }

    // Map, Editor and Chart must stay in this order, as each is built from a reference to the one
    // before.
    Calibration_Map_Class Map;
    Calibration_Map_Editor Editor { Map };
    Calibration_Chart Chart { Editor };
    std::map<int, uint32_t> Colour_Changes;
    QString Prefix;
    int Fresh_Pairs = -1;
};

// Collects the places the chart is asked to repaint.
class Paint_Regions : public QObject
{
public:
    explicit Paint_Regions(QWidget& widget) { widget.installEventFilter(this); }
    // The union of the regions since the last reset, since one redraw may arrive as several paint
    // events.
    QRegion Painted;
    int Paints = 0;

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Paint) {
            Painted += static_cast<QPaintEvent*>(event)->region();
            ++Paints;
        }
        // False passes the event on, so the chart still paints itself.
        return false;
    }
};

} // namespace

// The chart keeps what did not change from one drawing to the next; after every kind of change it shows exactly
// what a chart drawn from nothing shows.
TEST(Calibration_Chart, EveryChangeShowsAsAFreshDrawingShowsIt)
{
    Chart_Fixture f;
    // The order matters, because nothing is reset between entries: the trace marks need the trace
    // switched on earlier, and the MAP entries need the MAP view.
    const std::pair<const char*, std::function<void()>> changes[] = {
        { "live point", [&] { f.Chart.View.Live_Petrol = 9000, f.Chart.View.Live_Gas = 11000; } },
        { "trace on",
            [&] {
                f.Chart.View.Trace_On = true;
                // Sets every third entry from 300 to 897, with values from 3600 to 10764.
                for (std::size_t i = 300; i < 900; i += 3)
                    f.Map.CLB_Trace[i] = int(i * 12);
            } },
        { "trace grows", [&] { f.Map.CLB_Trace[1200] = 15000; } },
        { "trace marks", [&] { f.Chart.View.Live_Petrol = 12000, f.Chart.View.Live_Gas = 16000; } },
        { "lower petrol mark", [&] { f.Chart.View.Live_Petrol = 2500, f.Chart.View.Live_Gas = 3000; } },
        { "selected point", [&] { f.Map.Selected_Point = 3; } },
        { "gas point moved", [&] { f.Map.CLB_Gas_Points[4] += 1500; } },
        { "petrol point moved", [&] { f.Map.CLB_Petrol_Points[5] += 700; } },
        { "corrected map", [&] { f.Editor.Corrected_Map = f.Map.CLB_Gas_Points, f.Editor.Corrected_Map[2] += 900; } },
        { "break point", [&] { f.Editor.CLB_Break_Point = 6; } },
        { "idle marking", [&] { f.Map.CLB_Idle_Point = 2, f.Editor.Idle_Marking = true; } },
        { "grid off", [&] { f.Chart.View.Grid_On = false; } },
        { "colour of the map line", [&] { f.Colour_Changes[66] = 0x00FF8800; } },
        { "colour of the plot", [&] { f.Colour_Changes[65] = 0x00E0E0E0; } },
        { "colour of the live point", [&] { f.Colour_Changes[72] = 0x000000C0; } },
        { "language", [&] { f.Prefix = QStringLiteral("Other "); } },
        { "font",
            [&] {
                QFont italic = f.Chart.font();
                italic.setItalic(true);
                f.Chart.setFont(italic);
            } },
        { "marks cleared", [&] { f.Chart.Clear_Trace_Marks(); } },
        { "factor view",
            [&] {
                f.Map.Factor_View = true;
                f.Editor.Compute_Factors();
            } },
        { "factor moved", [&] { f.Editor.Factors[3] += 800; } },
        { "gas view again", [&] { f.Map.Factor_View = false; } },
        { "MAP view",
            [&] {
                f.Chart.View.Map_View = true;
                for (int bin = 0; bin < CLB_MAP_Max; ++bin) {
                    // Every third bin has no gas value, bin 6 among them, which leaves room for
                    // the later step where its point arrives.
                    f.Map.CLB_MAP_Gas[std::size_t(bin)] = bin % 3 == 0 ? 0 : 300 + bin * 50;
                    f.Map.CLB_MAP_Petrol[std::size_t(bin)] = 250 + bin * 55;
                }
            } },
        { "MAP point arrives", [&] { f.Map.CLB_MAP_Gas[6] = 1400; } },
        { "MAP pairs in service mode", [&] { f.Chart.View.MAP_Pairs = true, f.Chart.View.Service_Mode = true; } },
        { "gas layer below", [&] { f.Chart.View.Gas_Layer_On_Top = false; } },
        { "bin pressures", [&] { f.Chart.Bin_Pressure = [](int bin) { return 20 + bin * 5; }; } },
        { "MAP live point", [&] { f.Chart.View.Live_Pressure = 120; } },
        { "smaller", [&] { f.Chart.resize(700, 420); } },
        { "larger", [&] { f.Chart.resize(1400, 860); } },
    };
    for (const auto& [name, change] : changes) {
        SCOPED_TRACE(name);
        const QImage before = f.Chart.Bitmap().copy();
        change();
        f.Chart.Redraw();
        const QImage expected = f.Drawn_Afresh();
        const QImage& shown = f.Chart.Bitmap();
        // A change that shows nothing would let a stale drawing pass the next check, so each entry
        // must alter the picture.
        EXPECT_NE(shown, before);
        EXPECT_EQ(shown, expected);
        EXPECT_EQ(f.Chart.Pair_Count, f.Fresh_Pairs);
    }
}

// A reply that moves only the live point asks for the places it left and reached, not for the whole chart, and
// every pixel that changed lies in them; a change of the map asks for the whole chart.
TEST(Calibration_Chart, ALiveReplyRepaintsOnlyWhereTheLivePointAndTheMarksWere)
{
    Chart_Fixture f;
    f.Chart.View.Trace_On = true;
    f.Chart.show();
    // A hidden widget gets no paint events, so the waits below would time out.
    ASSERT_TRUE(test_support::Wait_Until([&] { return f.Chart.isVisible(); }, 2000));
    Paint_Regions regions(f.Chart);
    // Lets a first paint go by before the steps start measuring.
    f.Chart.Redraw();
    ASSERT_TRUE(test_support::Wait_Until([&] { return regions.Paints > 0; }, 2000));
    const QRegion whole(f.Chart.rect());

    struct Step {
        int Petrol, Gas;
        bool Map_Change;
    };
    // The live point rises, rises again, falls back and then drops below its starting petrol time
    // of 4000 us. The last step follows a map change, to show that small repaints resume after a
    // full one.
    const Step steps[] = { { 11000, 14000, false }, { 13000, 17000, false }, { 6000, 7000, false },
        { 2000, 2500, false }, { 15000, 15000, true }, { 18000, 21000, false } };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.Petrol);
        const QImage before = f.Chart.Bitmap().copy();
        // Cleared before Redraw, so that only this step's paint events count.
        regions.Painted = {};
        regions.Paints = 0;
        f.Chart.View.Live_Petrol = step.Petrol;
        f.Chart.View.Live_Gas = step.Gas;
        if (step.Map_Change)
            f.Map.CLB_Gas_Points[2] += 500;
        f.Chart.Redraw();
        ASSERT_TRUE(test_support::Wait_Until([&] { return regions.Paints > 0; }, 2000));
        const QImage& after = f.Chart.Bitmap();
        int changed = 0;
        for (int y = 0; y < after.height(); ++y)
            for (int x = 0; x < after.width(); ++x)
                if (after.pixel(x, y) != before.pixel(x, y)) {
                    ++changed;
                    // Image pixels are compared with widget coordinates, so the two must match one
                    // to one.
                    ASSERT_TRUE(regions.Painted.contains(QPoint(x, y))) << x << "," << y;
                }
        EXPECT_GT(changed, 0);
        if (step.Map_Change) {
            EXPECT_EQ(regions.Painted, whole);
        } else {
            qint64 area = 0;
            // The rectangles of a QRegion do not overlap, so their sum counts each pixel once. At
            // 940 x 560 the limit is 65800 pixels.
            for (const QRect& r : regions.Painted)
                area += qint64(r.width()) * r.height();
            EXPECT_LT(area, qint64(f.Chart.width()) * f.Chart.height() / 8);
        }
    }
}
