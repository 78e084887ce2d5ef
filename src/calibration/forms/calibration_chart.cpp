/*
 * Draws the calibration map into an off-screen bitmap, shows it in the widget and turns mouse
 * input into calls on the map editor. Redraw takes in the new state, updates the trace marks and
 * marks a drawing as pending; the drawing itself happens on the next paint, bitmap read or pointer
 * report. Three layers are stacked, plot, map and live, and the first two are cached under keys
 * made of the values they show. The editor owns the axis scaling and the selection, so it has to
 * know the plot size before keys are compared or anything is drawn. Mouse handlers convert widget
 * positions to map times, pass them on and redraw when the result calls for it.
 */
#include "calibration/forms/calibration_chart.h"
#include "platform/forms/colour_qt.h"

#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>

#include <algorithm>

namespace
{

constexpr int Pressure_Range = 200; // hundredths of a bar

// The chart's colour items at their default ON colours, for a chart without a program.
uint32_t Default_Item(int item)
{
    // Values are 0x00BBGGRR with blue in the high byte, so 0x000000FF is red and 0x00FF0000 is
    // blue. An item without a case comes back as 0, which is black.
    switch (item) {
    case 65:
        return 0x00C0DCC0;
    case 66:
        return 0x008000FF;
    case 67:
        return 0x000000FF;
    case 68:
        return 0x00000000;
    case 69:
        return 0x00FF0000;
    case 70:
        return 0x00000000;
    case 71:
        return 0x00008080;
    case 72:
        return 0x00008000;
    case 73:
        return 0x00808000;
    case 75:
        return 0x00FF00FF;
    case 76:
        return 0x00000000;
    case 78:
        return 0x00FF00FF;
    case 79:
        return 0x0003DFF8;
    case 80:
        return 0x000000FF;
    case 83:
        return 0x00FF0000;
    case 84:
        return 0x0000FF00;
    case 85:
        return 0x0000FFFF;
    case 87:
        return 0x00008080;
    case 89:
        return 0x00FF0000;
    default:
        return 0;
    }
}

} // namespace

// Keeps a reference to the editor, which must therefore outlive the chart. The three callbacks get
// working defaults, so the chart can draw before a program replaces them: captions show their own
// keys, and bin 0 stands at pressure 6, bin 1 at 12.
Calibration_Chart::Calibration_Chart(Calibration_Map_Editor& editor, QWidget* parent)
    : QWidget(parent)
    , Editor(editor)
    , Colour_Item(Default_Item)
    , Text([](const QString& key) { return key; })
    , Bin_Pressure([](int bin) { return (bin + 1) * 6; })
    , Timer_KnikPoint(new QTimer(this))
{
    setObjectName(QStringLiteral("Image_CLB"));
    // Without tracking, Qt sends move events only while a button is held, and the hover report,
    // cursor shape and selection would not follow a free pointer.
    setMouseTracking(true);
    setMinimumSize(240, 160);
    // The drawing covers every pixel of the control: nothing beneath it is painted first.
    setAttribute(Qt::WA_OpaquePaintEvent);
    Timer_KnikPoint->setObjectName(QStringLiteral("Timer_KnikPoint"));
    Timer_KnikPoint->setInterval(200);
    Timer_KnikPoint->setSingleShot(true);
    connect(Timer_KnikPoint, &QTimer::timeout, this, [this] { Editor.Timer_KnikPointTimer(); });
    Image = QImage(size(), QImage::Format_RGB32);
}

QColor Calibration_Chart::Colour(int item) const
{
    return Colour_To_QColor(Colour_Item(item));
}

void Calibration_Chart::resizeEvent(QResizeEvent*)
{
    Redraw();
}

void Calibration_Chart::paintEvent(QPaintEvent* event)
{
    Draw_If_Pending();
    QPainter painter(this);
    // The sizes differ when Redraw kept the old bitmap because the widget was empty; the whole
    // bitmap is then stretched over the control.
    if (Image.size() != size()) {
        painter.drawImage(rect(), Image);
        return;
    }
    // Copies just the exposed rectangles, which keeps a repaint cheap when Redraw asked only for
    // the live regions.
    for (const QRect& r : event->region())
        painter.drawImage(r.topLeft(), Image, r);
}

QPoint Calibration_Chart::Pixel_Of(int petrol, int gas) const
{
    return { Editor.Image_X_Of_Petrol(petrol), Editor.Image_Y_Of_Gas(gas) };
}

// Pressure 0 lies on the bottom edge and 200 on the top one. With a plot height of 400, pressure
// 50 gives 400 - 50 * 400 / 200 = 300. Multiplying before the integer division keeps the
// precision.
int Calibration_Chart::Y_Of_Pressure(int pressure) const
{
    return Editor.Plot_Height - pressure * Editor.Plot_Height / Pressure_Range;
}

void Calibration_Chart::Redraw()
{
    // An empty widget size keeps the previous bitmap, so the painters never have to open on a null
    // image.
    if (Image.size() != size() && !size().isEmpty())
        Image = QImage(size(), QImage::Format_RGB32);
    // Leaves 60 pixels across and 40 down for captions and figures: a 240 by 160 bitmap passes 180
    // by 120. This comes before the key comparison below because the plot size is part of the key.
    Editor.Set_Plot_Size(Image.width() - 60, Image.height() - 40);
    if (Editor.Map.Factor_View)
        Editor.Factor_Axis_While_Drawing();
    // Runs before the visibility test, so extremes that pass while the chart is hidden are still
    // recorded.
    Track_Trace_Marks();
    Drawing_Pending = true;
    if (!isVisible())
        return;
    // A changed key means the plot or map layer will be rebuilt, so the whole widget is repainted.
    // Otherwise the old live region must be included with the new one, or the previous ring and
    // marks would stay on screen.
    if (Plot_Key() != Plot_Drawn || Map_Key() != Map_Drawn)
        update();
    else
        update(Live_Drawn + Live_Region());
}

void Calibration_Chart::Track_Trace_Marks()
{
    if (!View.Trace_On || View.Map_View)
        return;
    // A new maximum needs petrol strictly above 10000, so 10000 itself does not count. The test
    // for zero gas protects the division below.
    if (View.Live_Gas > Max_Gas_Seen && View.Live_Gas != 0 && View.Live_Petrol > 10000) {
        Max_Gas_Seen = View.Live_Gas;
        Max_Petrol_Seen = View.Live_Petrol;
        long long k = 30000000;
        // Non_Sequential is tested first and therefore wins over Sequential, which is true by
        // default. In the sequential case a gas time of 10000 gives 120000000 / 10000 = 12000 in
        // the text.
        if (View.Non_Sequential)
            k = View.Petrol_Pass ? 60000000 : 300000000;
        else if (View.Sequential)
            k = 120000000;
        Max_RPM_Text = QStringLiteral("Max R.P.M. = ") + QString::number(k / View.Live_Gas);
    }
    // Zero in Min_Petrol_Seen means nothing has been recorded yet, so the first nonzero time is
    // taken as it is; after 8000, a reply of 6500 lowers it to 6500. Live zeros are skipped, as
    // they would otherwise erase the mark.
    if (View.Live_Petrol != 0 && (Min_Petrol_Seen == 0 || View.Live_Petrol < Min_Petrol_Seen))
        Min_Petrol_Seen = View.Live_Petrol;
}

// Brings the bitmap up to date from the bottom layer upwards, and returns at once when no Redraw
// has happened since the last drawing.
void Calibration_Chart::Draw_If_Pending()
{
    if (!Drawing_Pending)
        return;
    Drawing_Pending = false;
    Layer_Key plot = Plot_Key();
    if (plot != Plot_Drawn || Plot_Layer.size() != Image.size()) {
        Plot_Layer = QImage(Image.size(), QImage::Format_RGB32);
        QPainter p(&Plot_Layer);
        Draw_Plot(p);
        Plot_Drawn = std::move(plot);
        // The map layer contains a copy of the plot, so a new plot makes it stale. Map_Key is
        // never empty, so the cleared key is certain to differ below.
        Map_Drawn.clear();
    }
    Layer_Key map = Map_Key();
    QPainter p(&Image);
    p.setCompositionMode(QPainter::CompositionMode_Source);
    if (map != Map_Drawn || Map_Layer.size() != Image.size()) {
        Map_Layer = Plot_Layer.copy();
        QPainter m(&Map_Layer);
        Draw_Map(m);
        // Draw_Map has just counted the pairs; the count is kept with the layer because later
        // drawings may reuse the layer without counting again.
        Map_Pair_Count = Pair_Count;
        Map_Drawn = std::move(map);
        p.drawImage(0, 0, Map_Layer);
    } else {
        // Only the live layer moved: the map comes back where it was.
        for (const QRect& r : Live_Drawn)
            p.drawImage(r.topLeft(), Map_Layer, r);
    }
    Pair_Count = Map_Pair_Count;
    p.setCompositionMode(QPainter::CompositionMode_SourceOver);
    // Stored before drawing and from the same state Draw_Live uses, so the next pass knows exactly
    // which places to restore from the map layer.
    Live_Drawn = Live_Region();
    Draw_Live(p);
}

// The reference is to the chart's own bitmap, whose content changes with later drawings; copy it
// to keep a snapshot.
const QImage& Calibration_Chart::Bitmap()
{
    Draw_If_Pending();
    return Image;
}

namespace
{

// The length goes in front so that neighbouring texts cannot run together: "ab" then "c" gives a
// different key from "a" then "bc".
void Add(std::vector<int>& key, const QString& text)
{
    key.push_back(int(text.size()));
    for (QChar c : text)
        key.push_back(c.unicode());
}

template <typename Values> void Add_All(std::vector<int>& key, const Values& values)
{
    key.push_back(int(values.size()));
    key.insert(key.end(), values.begin(), values.end());
}

} // namespace

// Must hold everything Draw_Plot reads. A value used there but left out here would change without
// the layer being redrawn. All captions are included whichever view is active, which costs at most
// a needless redraw.
Calibration_Chart::Layer_Key Calibration_Chart::Plot_Key() const
{
    const Calibration_Map_Class& map = Editor.Map;
    Layer_Key key { Image.width(), Image.height(), Editor.Options.Plot_Left, Editor.Options.Plot_Top, Editor.Plot_Width,
        Editor.Plot_Height, map.CLB_Petrol_Range, map.CLB_Gas_Range, Editor.Factor_Step, View.Map_View, map.Factor_View,
        View.Grid_On };
    for (int item : { 65, 68, 72, 73, 76, 79 })
        key.push_back(int(Colour_Item(item)));
    for (const char* text : { "Label_CLB_Map", "Label_CLB_Vacuum", "Label_CLB_Diagram", "Label_CLB_Factor",
             "Label_CLB_Gas_Point", "Label_CLB_Petrol_Point" })
        Add(key, Text(QLatin1String(text)));
    Add(key, font().key());
    return key;
}

// Must hold everything Draw_Map reads beyond the plot key. Plot size, ranges and the view flags
// are absent because a change in them alters Plot_Key, and that forces the map layer to be rebuilt
// too.
Calibration_Chart::Layer_Key Calibration_Chart::Map_Key() const
{
    const Calibration_Map_Class& map = Editor.Map;
    Layer_Key key { map.CLB_Last_Point, map.Selected_Point, Editor.Factor_Selected, Editor.Free_Gas_Order,
        View.Trace_On, Editor.CLB_Break_Point, Editor.Idle_Marking, View.MAP_Pairs, View.Gas_Layer_On_Top,
        View.Service_Mode, View.Auto_Correction, map.CLB_MAP_Count };
    Add_All(key, map.CLB_Petrol_Points);
    Add_All(key, map.CLB_Gas_Points);
    Add_All(key, Editor.Factors);
    Add_All(key, Editor.Corrected_Map);
    // The trace counts only while it is shown, so new trace dots do not rebuild the layer when the
    // trace is off.
    if (View.Trace_On)
        Add_All(key, map.CLB_Trace);
    // Stores the answers of Pickable rather than what they depend on, since the ring colours
    // follow the answers.
    for (int i = 0; i < CLB_Points_Max; ++i)
        key.push_back(Editor.Pickable(i));
    if (View.Map_View) {
        Add_All(key, map.CLB_MAP_Gas);
        Add_All(key, map.CLB_MAP_Petrol);
        for (int bin = 0; bin < map.CLB_MAP_Count; ++bin)
            key.push_back(Bin_Pressure(bin));
        Add(key, Text(QStringLiteral("Image_CLB_Pair_Auto")));
        Add(key, Text(QStringLiteral("Image_CLB_Pair_GP")));
        // Draw_Map writes its texts with the painter's initial font, the application default, and
        // not with the widget's font.
        Add(key, QFont().key());
    }
    for (int item : { 66, 67, 68, 69, 70, 71, 75, 78, 79, 80, 83, 84, 85 })
        key.push_back(int(Colour_Item(item)));
    return key;
}

// Map_View takes precedence over Factor_View here, as it does in the choice of axis colour in
// Draw_Plot.
Calibration_Chart::Title_Parts Calibration_Chart::Title() const
{
    QString first;
    QString axis;
    if (View.Map_View) {
        first = Text(QStringLiteral("Label_CLB_Map"));
        axis = Text(QStringLiteral("Label_CLB_Vacuum"));
    } else if (Editor.Map.Factor_View) {
        first = Text(QStringLiteral("Label_CLB_Diagram"));
        axis = Text(QStringLiteral("Label_CLB_Factor"));
    } else {
        first = Text(QStringLiteral("Label_CLB_Diagram"));
        axis = Text(QStringLiteral("Label_CLB_Gas_Point"));
    }
    return { first + QLatin1Char(' ') + Text(QStringLiteral("Label_CLB_Petrol_Point")) + QStringLiteral(" - "), axis };
}

void Calibration_Chart::Draw_Plot(QPainter& p)
{
    const Calibration_Map_Class& map = Editor.Map;
    p.fillRect(Plot_Layer.rect(), Colour(65));
    QFont title = font();
    title.setBold(true);
    title.setPointSize(10);
    p.setFont(title);
    const QColor axis_colour = View.Map_View ? Colour(73) : map.Factor_View ? Colour(79) : Colour(72);
    const auto [head, axis] = Title();
    const QFontMetrics metrics(title);
    const int total = metrics.horizontalAdvance(head + axis);
    // Centres both title parts as one text: a 400 pixel bitmap and a 300 pixel title start at 50,
    // and the axis name follows where the head ends.
    const int x0 = (Plot_Layer.width() - total) / 2;
    p.setPen(Qt::black);
    p.drawText(x0, metrics.ascent() + 2, head);
    p.setPen(axis_colour);
    p.drawText(x0 + metrics.horizontalAdvance(head), metrics.ascent() + 2, axis);

    QFont small = font();
    small.setPointSize(7);
    p.setFont(small);
    p.setPen(Qt::black);
    const QFontMetrics sm(small);
    const int bottom = Editor.Options.Plot_Top + Editor.Plot_Height;
    for (int petrol = 0; petrol <= map.CLB_Petrol_Range; petrol += 5000) {
        const QString label = QString::number(petrol / 1000);
        // The painter has not been moved yet, so the figures use the Image_ functions in bitmap
        // pixels. After the translate below, positions count from the plot's corner and the plain
        // X_Of and Y_Of functions apply.
        const int x = Editor.Image_X_Of_Petrol(petrol);
        p.drawText(x - sm.horizontalAdvance(label) / 2, bottom + sm.ascent() + 3, label);
    }
    const bool factor = map.Factor_View;
    const int step = factor ? Editor.Factor_Step : 5000;
    // The step test stops the loop from running forever when Factor_Step is zero or negative.
    for (int value = 0; step > 0 && value <= map.CLB_Gas_Range; value += step) {
        QString label;
        // The pressure figures share the gas axis positions: with a range of 25000, value 5000
        // reads 5000 * 200 / 25000 / 100 = 0.40. In the factor view 10000 stands for 1.00.
        if (View.Map_View)
            label = QString::number(value * Pressure_Range / double(map.CLB_Gas_Range) / 100.0, 'f', 2);
        else if (factor)
            label = QString::number(value / 10000.0, 'f', 2);
        else
            label = QString::number(value / 1000);
        const int y = Editor.Image_Y_Of_Gas(value) + sm.ascent() / 2 - 1;
        p.drawText(Editor.Options.Plot_Left - 3 - sm.horizontalAdvance(label), y, label);
        p.drawText(Editor.Options.Plot_Left + Editor.Plot_Width + 3, y, label);
    }

    const int W = Editor.Plot_Width;
    const int H = Editor.Plot_Height;
    p.translate(Editor.Options.Plot_Left, Editor.Options.Plot_Top);
    // One pixel more than W and H, because drawRect puts the right and bottom frame lines at W and
    // H themselves.
    p.setClipRect(QRect(0, 0, W + 1, H + 1));
    p.fillRect(QRect(0, 0, W, H), Colour(65));
    p.setPen(Colour(68));
    p.drawRect(QRect(0, 0, W, H));
    if (View.Grid_On) {
        p.setPen(QPen(Colour(76), 1, Qt::DotLine));
        // Starts one step in and stops short of the range, so the dotted lines do not run over the
        // frame.
        for (int petrol = 1000; petrol < map.CLB_Petrol_Range; petrol += 1000)
            p.drawLine(Editor.X_Of_Petrol(petrol), 0, Editor.X_Of_Petrol(petrol), H);
        for (int value = step; step > 0 && value < map.CLB_Gas_Range; value += step)
            p.drawLine(0, Editor.Y_Of_Gas(value), W, Editor.Y_Of_Gas(value));
    }
}

// Paints from back to front: selection band, trace, corrected map, map lines, points and finally
// the MAP points. The painter must stand on a copy of the plot layer, since nothing here clears
// the background.
void Calibration_Chart::Draw_Map(QPainter& p)
{
    const Calibration_Map_Class& map = Editor.Map;
    const int W = Editor.Plot_Width;
    const int H = Editor.Plot_Height;
    const int L = map.CLB_Last_Point;
    const bool factor = map.Factor_View;
    p.translate(Editor.Options.Plot_Left, Editor.Options.Plot_Top);
    p.setClipRect(QRect(0, 0, W + 1, H + 1));

    const auto value_of
        = [&](int i) { return factor ? Editor.Factors[std::size_t(i)] : map.CLB_Gas_Points[std::size_t(i)]; };
    const auto at = [&](int petrol, int value) { return QPoint(Editor.X_Of_Petrol(petrol), Editor.Y_Of_Gas(value)); };

    // The selected point's band.
    const int s = factor ? Editor.Factor_Selected : map.Selected_Point;
    if (s >= 0 && s <= L && !View.Map_View) {
        p.setPen(Colour(69));
        QRect band;
        // The end points have a neighbour on one side only, so their band runs to the plot's edge
        // and over its full height.
        if (s == 0)
            band = QRect(QPoint(0, 0), at(map.CLB_Petrol_Points[1], 0));
        else if (s == L)
            band = QRect(at(map.CLB_Petrol_Points[std::size_t(L - 1)], map.CLB_Gas_Range), QPoint(W, H));
        else {
            // An inner point's band spans its neighbours: with petrol times 4000, 6000 and 8000,
            // selecting the middle one frames 4000 to 8000. Its height is limited by the
            // neighbours' values unless Free_Gas_Order lifts that limit.
            const int low = Editor.Free_Gas_Order ? 0 : value_of(s - 1);
            const int high = Editor.Free_Gas_Order ? map.CLB_Gas_Range : value_of(s + 1);
            band = QRect(at(map.CLB_Petrol_Points[std::size_t(s - 1)], high),
                at(map.CLB_Petrol_Points[std::size_t(s + 1)], low));
        }
        // Neighbouring values need not rise from left to right, so the corners may come out
        // swapped.
        p.drawRect(band.normalized());
    }

    if (View.Trace_On) {
        p.setPen(QColor(0, 160, 0));
        // One call for the whole trace: it is drawn after every reply.
        QList<QPoint> dots;
        dots.reserve(qsizetype(map.CLB_Trace.size()));
        // Slot i belongs to petrol time (i + 1) * 10, so slot 499 is plotted at 5000. A zero slot
        // is empty and gets no dot.
        for (std::size_t i = 0; i < map.CLB_Trace.size(); ++i)
            if (map.CLB_Trace[i] != 0)
                dots.append(at(int(i + 1) * 10, map.CLB_Trace[i]));
        p.drawPoints(dots.constData(), int(dots.size()));
    }

    if (Editor.Corrected_Present()) {
        p.setPen(QPen(Colour(factor ? 80 : 75), 2));
        for (int i = 1; i <= L; ++i)
            p.drawLine(at(map.CLB_Petrol_Points[std::size_t(i - 1)], Editor.Corrected_Map[std::size_t(i - 1)]),
                at(map.CLB_Petrol_Points[std::size_t(i)], Editor.Corrected_Map[std::size_t(i)]));
    }

    // The map lines and points stay without antialiasing: the hover test reads their exact colours.
    p.setPen(QPen(Colour(factor ? 78 : 66), 2));
    for (int i = 1; i <= L; ++i)
        p.drawLine(at(map.CLB_Petrol_Points[std::size_t(i - 1)], value_of(i - 1)),
            at(map.CLB_Petrol_Points[std::size_t(i)], value_of(i)));
    for (int i = 0; i <= L; ++i) {
        const QPoint c = at(map.CLB_Petrol_Points[std::size_t(i)], value_of(i));
        // Later tests override earlier ones: a point that cannot be picked during idle marking
        // beats the selected point, which beats the break point. A break point of 0 gets no
        // special ring.
        int ring_item = 68;
        if (i == Editor.CLB_Break_Point && i > 0)
            ring_item = 70;
        if (i == s)
            ring_item = 69;
        if (Editor.Idle_Marking && !Editor.Pickable(i))
            ring_item = 71;
        p.setPen(QPen(Colour(ring_item), ring_item == 68 ? 1 : 2));
        p.setBrush(Colour(factor ? 79 : 67));
        const int r = factor ? 5 : 4;
        p.drawEllipse(c, r, r);
    }
    p.setBrush(Qt::NoBrush);

    // Reset in every view, so outside the MAP view the count is 0.
    Pair_Count = 0;
    if (View.Map_View) {
        const auto bin_point = [&](int value, int bin) {
            // MAP layer values are in tens of the petrol axis unit: 450 is drawn at 4500.
            return QPoint(Editor.X_Of_Petrol(value * 10), Y_Of_Pressure(Bin_Pressure(bin)));
        };
        const auto draw_layer = [&](const std::array<int, CLB_MAP_Max>& layer, int item) {
            QPoint last;
            bool have_last = false;
            for (int bin = 0; bin < map.CLB_MAP_Count; ++bin) {
                const int value = layer[std::size_t(bin)];
                // An empty bin is skipped without breaking the chain, so the joining line runs
                // from the last filled bin to the next filled one.
                if (value == 0)
                    continue;
                const QPoint c = bin_point(value, bin);
                if (View.MAP_Pairs && have_last) {
                    p.setPen(Colour(item));
                    p.drawLine(last, c);
                }
                p.setPen(QPen(bin == 0 ? Colour(83) : Colour(item), 2));
                p.drawEllipse(c, 5, 5);
                last = c;
                have_last = true;
            }
        };
        // The layer drawn last covers the other where their rings overlap.
        if (View.Gas_Layer_On_Top) {
            draw_layer(map.CLB_MAP_Petrol, 85);
            draw_layer(map.CLB_MAP_Gas, 84);
        } else {
            draw_layer(map.CLB_MAP_Gas, 84);
            draw_layer(map.CLB_MAP_Petrol, 85);
        }
        if (View.MAP_Pairs) {
            for (int bin = 0; bin < map.CLB_MAP_Count; ++bin) {
                const int g = map.CLB_MAP_Gas[std::size_t(bin)];
                const int q = map.CLB_MAP_Petrol[std::size_t(bin)];
                if (g == 0 || q == 0)
                    continue;
                // Both parts must hold: with the third map point at 5000, g = 650 and q = 540
                // qualify, as 6500 > 5000 and 110 > 100. A difference of exactly 100 does not. Bin
                // 0 takes the marking colour but is left out of the count.
                const bool far = g * 10 > map.CLB_Petrol_Points[2] && std::abs(g - q) > 100;
                if (far && bin > 0)
                    ++Pair_Count;
                p.setPen(far ? Colour(83) : QColor(Qt::black));
                p.drawLine(bin_point(g, bin), bin_point(q, bin));
            }
            if (View.Service_Mode) {
                p.setPen(Qt::black);
                int y = 12;
                if (View.Auto_Correction) {
                    p.drawText(4, y, Text(QStringLiteral("Image_CLB_Pair_Auto")));
                    y += 14;
                }
                // With automatic correction on, the count line appears only when there are pairs
                // to report, at y 26 below the first text; with it off, it appears at y 12 even
                // for zero.
                if (Pair_Count > 0 || !View.Auto_Correction)
                    p.drawText(4, y,
                        Text(QStringLiteral("Image_CLB_Pair_GP")) + QStringLiteral(" : ")
                            + QString::number(Pair_Count));
            }
        }
    }
}

// Repeats the geometry of Draw_Live and must be changed together with it: a pixel drawn outside
// this region would not be restored or repainted when the live point moves on.
QRegion Calibration_Chart::Live_Region() const
{
    const int W = Editor.Plot_Width;
    const int H = Editor.Plot_Height;
    const auto at = [&](int petrol, int value) { return QPoint(Editor.X_Of_Petrol(petrol), Editor.Y_Of_Gas(value)); };
    QPoint live;
    if (View.Map_View)
        live = QPoint(Editor.X_Of_Petrol(View.Live_Petrol), Y_Of_Pressure(View.Live_Pressure));
    else
        live = at(View.Live_Petrol, Editor.Map.Factor_View ? View.Live_Factor : View.Live_Gas);
    // The ring's radius, half its pen and a pixel of antialiasing.
    QRegion r(QRect(live - QPoint(10, 10), QSize(21, 21)));
    if (View.Trace_On && !View.Map_View) {
        // Measures with the default font on the bitmap, the same one the painter in Draw_Live
        // starts with; other metrics would give text boxes of the wrong size.
        const QFontMetrics metrics(QFont(), &Image);
        const auto text_rect = [&](int x, int y, const QString& text) {
            return metrics.boundingRect(text).translated(x, y).adjusted(-3, -3, 3, 3);
        };
        if (Max_Gas_Seen > 0) {
            const QPoint top = at(Max_Petrol_Seen, Max_Gas_Seen);
            r += QRect(top.x() - 1, top.y() - 1, 3, H - top.y() + 3);
            const int text_width = metrics.horizontalAdvance(Max_RPM_Text);
            r += text_rect(std::min(top.x() + 4, W - text_width - 4), std::max(12, top.y() - 6), Max_RPM_Text);
        }
        if (Min_Petrol_Seen > 0) {
            const int x = Editor.X_Of_Petrol(Min_Petrol_Seen);
            r += QRect(x - 1, -1, 3, H + 3);
            r += text_rect(x + 3, H - 4, Min_Text());
        }
    }
    // Cut to the plot's clip area first, while coordinates still count from its corner, and only
    // then moved to bitmap pixels.
    return r.intersected(QRect(0, 0, W + 1, H + 1))
        .translated(Editor.Options.Plot_Left, Editor.Options.Plot_Top)
        .intersected(Image.rect());
}

// Shared by Live_Region and Draw_Live so that the measured and drawn texts agree. A time of 6540
// reads "6.5 ms".
QString Calibration_Chart::Min_Text() const
{
    return QStringLiteral("Min petrol = ") + QString::number(Min_Petrol_Seen / 1000.0, 'f', 1) + QStringLiteral(" ms");
}

// Draws straight onto the finished map, so the places of the previous live layer must have been
// restored beforehand.
void Calibration_Chart::Draw_Live(QPainter& p)
{
    const int W = Editor.Plot_Width;
    const int H = Editor.Plot_Height;
    const bool factor = Editor.Map.Factor_View;
    p.translate(Editor.Options.Plot_Left, Editor.Options.Plot_Top);
    p.setClipRect(QRect(0, 0, W + 1, H + 1));
    const auto at = [&](int petrol, int value) { return QPoint(Editor.X_Of_Petrol(petrol), Editor.Y_Of_Gas(value)); };
    // The live point.
    QPoint live;
    if (View.Map_View)
        live = QPoint(Editor.X_Of_Petrol(View.Live_Petrol), Y_Of_Pressure(View.Live_Pressure));
    else
        live = at(View.Live_Petrol, factor ? View.Live_Factor : View.Live_Gas);
    p.setRenderHint(QPainter::Antialiasing, true);
    p.setPen(QPen(Qt::white, 2));
    p.drawEllipse(live, 7, 7);
    p.setPen(Qt::NoPen);
    p.setBrush(Colour(View.Map_View ? 73 : 72));
    p.drawEllipse(live, 3, 3);
    p.setBrush(Qt::NoBrush);
    // The mark lines are drawn without smoothing and so stay within the three pixel strips that
    // Live_Region reserves for them.
    p.setRenderHint(QPainter::Antialiasing, false);

    if (View.Trace_On && !View.Map_View) {
        if (Max_Gas_Seen > 0) {
            p.setPen(Colour(89));
            const QPoint top = at(Max_Petrol_Seen, Max_Gas_Seen);
            p.drawLine(top, QPoint(top.x(), H));
            const int text_width = p.fontMetrics().horizontalAdvance(Max_RPM_Text);
            // Keeps the text inside the plot: with W = 300, a text 100 wide and the mark at x =
            // 250, it starts at min(254, 196) = 196. The baseline never rises above 12.
            p.drawText(std::min(top.x() + 4, W - text_width - 4), std::max(12, top.y() - 6), Max_RPM_Text);
        }
        if (Min_Petrol_Seen > 0) {
            p.setPen(Colour(87));
            const int x = Editor.X_Of_Petrol(Min_Petrol_Seen);
            p.drawLine(x, 0, x, H);
            p.drawText(x + 3, H - 4, Min_Text());
        }
    }
}

// Only forgets the values; the marks stay in the bitmap until a Redraw. That Redraw also records
// the current live point again if it qualifies.
void Calibration_Chart::Clear_Trace_Marks()
{
    Max_Gas_Seen = 0;
    Max_Petrol_Seen = 0;
    Min_Petrol_Seen = 0;
    Max_RPM_Text.clear();
}

std::pair<int, int> Calibration_Chart::Times_Of(QPointF position) const
{
    // The bitmap may be shown scaled: map the widget position to the bitmap first.
    const double sx = width() > 0 ? double(Image.width()) / width() : 1.0;
    const double sy = height() > 0 ? double(Image.height()) / height() : 1.0;
    // With a bitmap 480 wide shown in a 240 wide control, sx is 2, so widget x 100 is read at
    // bitmap x 200.
    return { Editor.Petrol_Of_Image_X(int(position.x() * sx)), Editor.Gas_Of_Image_Y(int(position.y() * sy)) };
}

void Calibration_Chart::Report_Position(QPointF position)
{
    const auto [petrol, value] = Times_Of(position);
    // The hover test reads pixels, so a pending drawing has to be finished first or it would judge
    // an outdated picture.
    Draw_If_Pending();
    const QPoint pixel(int(position.x() * Image.width() / std::max(1, width())),
        int(position.y() * Image.height() / std::max(1, height())));
    bool on_map = false;
    // Qt keeps sending moves to the widget while a button is held, even with the pointer outside,
    // so the pixel may lie off the bitmap.
    if (Image.rect().contains(pixel)) {
        const uint32_t colour = Colour_From_QColor(Image.pixelColor(pixel));
        on_map = colour == 0x008000FF || colour == 0x000000FF;
    }
    emit Position_Changed(petrol, value, on_map);
}

void Calibration_Chart::mousePressEvent(QMouseEvent* event)
{
    if (View.Map_View)
        return;
    Editor.Mouse_Down(event->button() == Qt::LeftButton);
    // The editor only raises a flag; the real timer belongs to the chart and is started here, to
    // fire once after 200 ms unless the button is released sooner.
    if (Editor.Timer_KnikPoint_Running)
        Timer_KnikPoint->start();
    Redraw();
}

void Calibration_Chart::mouseMoveEvent(QMouseEvent* event)
{
    // Reported in every view, also in the MAP view, where editing is turned off just below.
    Report_Position(event->position());
    if (View.Map_View)
        return;
    const int before = Editor.Map.Factor_View ? Editor.Factor_Selected : Editor.Map.Selected_Point;
    const auto [petrol, value] = Times_Of(event->position());
    Editor.Mouse_Move(petrol, value);
    static const Qt::CursorShape shapes[]
        = { Qt::ArrowCursor, Qt::SizeVerCursor, Qt::SizeAllCursor, Qt::SplitVCursor, Qt::SplitHCursor };
    // The table is indexed by the editor's cursor value, so its order must match that enumeration.
    setCursor(shapes[int(Editor.Cursor)]);
    const int after = Editor.Map.Factor_View ? Editor.Factor_Selected : Editor.Map.Selected_Point;
    setToolTip(after >= 0 ? QString::number(after) + QStringLiteral(" point") : QString());
    // A plain hover that leaves the selection alone costs no drawing; during a drag the map may
    // change while the selection stays the same.
    if (after != before || Editor.Dragging)
        Redraw();
    if (after != before)
        emit Selection_Changed();
}

void Calibration_Chart::mouseReleaseEvent(QMouseEvent* event)
{
    if (View.Map_View)
        return;
    // Read before the stop, since a stopped timer is never active. Mouse_Up can thus tell a
    // release within the 200 ms from a later one.
    Editor.Timer_KnikPoint_Running = Timer_KnikPoint->isActive();
    Timer_KnikPoint->stop();
    const auto [petrol, value] = Times_Of(event->position());
    Editor.Mouse_Up(petrol, value);
    // The state is taken over before the signals go out, so a listener that reads the bitmap gets
    // the map as it stands after the edit.
    Redraw();
    emit Selection_Changed();
    emit Mouse_Released();
}
