/*
 * Draws two small live plots in panels of the CLB 3D window: the lambda voltage and an
 * oscilloscope of up to two chosen channels. The constructor builds the items and connects the
 * controls. Start then sizes the buffers and makes the first choice, after which Add_Samples takes
 * values from the shared live state. Controls and samples change the Lambda and Mini buffers
 * first, and then a Draw method turns those buffers into line lists for the drawing items. Because
 * the items hold their own copy of the lines, a changed buffer stays invisible until the next
 * draw.
 */
#include "ui3d/forms/live_traces_view_3d.h"
#include "platform/forms/vector_button.h"
#include "platform/forms/vector_controls.h"
#include "platform/forms/vector_label.h"
#include "platform/forms/vector_shapes.h"
#include "ui3d/forms/form_clb_3d.h"
#include <QLineF>
#include <QPainter>
#include <algorithm>
#include <cmath>
#include <vector>

namespace
{
Vector_Label* Small_Label(Vector_Item* parent, const char* name, QRectF box)
{
    auto* l = new Vector_Label(parent, QString::fromLatin1(name));
    l->Set_Bounds(box.x(), box.y(), box.width(), box.height());
    QFont font = l->Font();
    font.setPixelSize(10);
    l->Set_Font(font);
    l->Set_Alignment(Qt::AlignLeft | Qt::AlignVCenter);
    l->Set_Hit_Test(false);
    return l;
}

// One trace: a line of width 2 from each point to the next, one step apart.
struct Trace_Lines {
    // Separate segments have no joins between them; neighbours share an end point, and the square
    // caps of the pen cover the bend.
    std::vector<QLineF> Lines;
    QColor Colour;
};

// The horizontal position comes from the index alone: with a step of 2, point 3 lies at x = 6. The
// Y values are used as they are, so the buffer must already hold them in the item's coordinates.
// Fewer than two points give no lines.
Trace_Lines Lines_Of(const Trace_Buffer_3D& t, const QColor& colour)
{
    Trace_Lines trace { {}, colour };
    // The size is unsigned, so taking 1 from an empty trace would wrap to a huge number and the
    // reserve would throw. The loop below adds to the index instead of subtracting from the size
    // for the same reason.
    if (t.Y.size() > 1)
        trace.Lines.reserve(t.Y.size() - 1);
    for (size_t i = 0; i + 1 < t.Y.size(); ++i)
        trace.Lines.emplace_back(QPointF(double(i) * t.Step, t.Y[i]), QPointF(double(i + 1) * t.Step, t.Y[i + 1]));
    return trace;
}

// The traces are drawn by the window's repaint itself, from a copy of their lines, with hard edges: separate lines
// in one call cost a fraction of one joined line, of smoothed lines, or of a picture stretched over the item.
void Show_Traces(Vector_Drawing& item, std::vector<Trace_Lines> traces)
{
    item.Set_Drawing([traces = std::move(traces)](QPainter& p) {
        p.setRenderHint(QPainter::Antialiasing, false);
        const QTransform to_device = p.transform();
        // Types above TxScale hold rotation, shear or perspective; those views keep the painter's
        // own transform. Plain, moved and scaled views go on to the direct drawing below.
        if (to_device.type() > QTransform::TxScale) {
            for (const Trace_Lines& trace : traces) {
                p.setPen(QPen(trace.Colour, 2));
                p.drawLines(trace.Lines.data(), int(trace.Lines.size()));
            }
            return;
        }
        // Under a scaled view the painter outlines every wide segment as a path; placed on the window's pixels
        // and drawn at the scaled width, the same segments take its direct line drawing.
        const qreal width = 2 * std::sqrt(std::abs(to_device.determinant()));
        // The determinant of a scaling is the product of its two factors, so its root is their
        // mean: at 1.5 both ways the width is 2 * sqrt(2.25) = 3 pixels. The absolute value covers
        // a mirrored axis, whose negative determinant has no real root. This one vector serves
        // every trace, as clearing it keeps its memory.
        std::vector<QLineF> placed;
        // The reset transform and the pen must not leak into whatever is painted next with this
        // painter.
        p.save();
        p.resetTransform();
        for (const Trace_Lines& trace : traces) {
            placed.clear();
            placed.reserve(trace.Lines.size());
            for (const QLineF& line : trace.Lines)
                placed.push_back(to_device.map(line));
            p.setPen(QPen(trace.Colour, width, Qt::SolidLine, Qt::SquareCap));
            p.drawLines(placed.data(), int(placed.size()));
        }
        p.restore();
    });
}
}

Live_Traces_View_3D::Live_Traces_View_3D(TForm_CLB_3D& window, const Live_State& live)
    : Live(live)
{
    Vector_Item* lambda = window.Find(QStringLiteral("HudPanel_CLB_3D_OSC_Lambda"));
    Vector_Item* osc = window.Find(QStringLiteral("HudPanel_CLB_3D_OSC"));
    // Both panels are needed, or nothing is built or connected. Past this point both images are
    // created together, so a test of Image_Lambda covers the pair.
    if (!lambda || !osc)
        return;
    Label_Lambda = window.Find_As<Vector_Label>(QStringLiteral("Label_CLB_3D_Lambda"));
    // The traces leave a column on the right for their controls.
    constexpr qreal Column = 476;
    Image_Lambda = new Vector_Drawing(lambda, QStringLiteral("Image_CLB_3D_Lambda"));
    // The image spans x = 6 to 470, six short of the control column at 476, and leaves 18 free
    // above for the captions and 4 below.
    Image_Lambda->Set_Bounds(6, 18, Column - 12, lambda->Height() - 22);
    Image_Lambda->Set_Hit_Test(false);
    Image_Mini_OSC = new Vector_Drawing(osc, QStringLiteral("Image_CLB_3D_Mini_OSC"));
    Image_Mini_OSC->Set_Bounds(6, 18, Column - 12, osc->Height() - 22);
    Image_Mini_OSC->Set_Hit_Test(false);
    Legend_1 = new Vector_Rectangle(osc, QStringLiteral("Rectangle_CLB_3D_Mini_OSC"));
    Legend_1->Set_Bounds(8, 6, 10, 6);
    Label_Mini_1 = Small_Label(osc, "Label_CLB_3D_Mini_OSC", { 20, 2, 168, 14 });
    Legend_2 = new Vector_Rectangle(osc, QStringLiteral("Rectangle_CLB_3D_Mini_OSC2"));
    Legend_2->Set_Bounds(190, 6, 10, 6);
    Label_Mini_2 = Small_Label(osc, "Label_CLB_3D_Mini_OSC2", { 202, 2, 168, 14 });
    Label_Mini_Max = Small_Label(osc, "HudLabel_CLB_3D_Mini_OSC_Max", { 372, 2, 100, 14 });

    auto small_button = [](Vector_Item* parent, const char* name, const char* text, QRectF box) {
        auto* b = new Vector_Button(parent, QString::fromLatin1(name), QString::fromLatin1(text));
        b->Set_Bounds(box.x(), box.y(), box.width(), box.height());
        return b;
    };
    auto track = [](Vector_Item* parent, const char* name, QRectF box) {
        auto* t = new Vector_Track_Bar(parent, QString::fromLatin1(name));
        t->Set_Bounds(box.x(), box.y(), box.width(), box.height());
        t->Min = 10;
        t->Max = 500;
        t->Frequency = 10;
        // The value is set before Changed is connected, so building a track does not run the
        // handlers.
        t->Set_Value(150);
        return t;
    };
    Button_Lambda_Clr = small_button(lambda, "HudButton_CLB_3D_Lambda_Clr", "C", { Column + 24, 22, 22, 18 });
    Track_Lambda_Scale = track(lambda, "HudTrack_CLB_3D_Lambda_Scale", { Column + 50, 24, 72, 14 });
    Combo_Mini_OSC = new Vector_Combo_Box(osc, QStringLiteral("HudComboTextBox_CLB_3D_Mini_OSC"));
    Combo_Mini_OSC->Set_Bounds(Column, 3, 122, 18);
    Button_Mini_OSC_Set = small_button(osc, "HudButton_CLB_3D_Mini_OSC_Set", "S", { Column, 26, 22, 18 });
    Button_Mini_OSC_Clr = small_button(osc, "HudButton_CLB_3D_Mini_OSC_Clr", "C", { Column + 24, 26, 22, 18 });
    Track_Mini_OSC_Scale = track(osc, "HudTrack_CLB_3D_Mini_OSC_Scale", { Column + 50, 28, 72, 14 });

    // These handlers capture this, but their connections end with the control and not with the
    // view, so the view must live as long as its controls can signal.
    QObject::connect(Combo_Mini_OSC, &Vector_Combo_Box::Changed, Combo_Mini_OSC, [this](int index) {
        // A negative index means no selection, which the list refill sets itself; it must not be
        // taken for a choice.
        if (index >= 0)
            CLB_3D_Mini_OSC_Choose(index);
    });
    QObject::connect(Button_Mini_OSC_Set, &Vector_Item::Clicked, Button_Mini_OSC_Set, [this] { Mini_OSC_Set(); });
    QObject::connect(Button_Mini_OSC_Clr, &Vector_Item::Clicked, Button_Mini_OSC_Clr, [this] { Mini_OSC_Clear(); });
    QObject::connect(Button_Lambda_Clr, &Vector_Item::Clicked, Button_Lambda_Clr, [this] { Lambda_Clear(); });
    // A reset puts the capacity back on the track; only a value the user chose starts the trace afresh.
    QObject::connect(Track_Lambda_Scale, &Vector_Track_Bar::Changed, Track_Lambda_Scale, [this](qreal value) {
        // This also ends the loop with Show_Capacity, which writes to the same track: a signal
        // from there carries the capacity already in force. The fraction is dropped first, so
        // 150.7 counts as 150 and leaves the trace alone.
        if (int(value) == Lambda.Trace.Capacity)
            return;
        Lambda.Set_Capacity(int(value));
        Show_Capacity(Track_Lambda_Scale, Lambda.Trace.Capacity);
        Draw_Lambda();
    });
    QObject::connect(Track_Mini_OSC_Scale, &Vector_Track_Bar::Changed, Track_Mini_OSC_Scale, [this](qreal value) {
        if (int(value) == Mini.Trace1.Capacity)
            return;
        Mini.Set_Capacity(int(value));
        Show_Capacity(Track_Mini_OSC_Scale, Mini.Trace1.Capacity);
        Draw_Mini_OSC();
    });
}

// The track may be null, because some callers come here before testing whether the items were
// built.
void Live_Traces_View_3D::Show_Capacity(Vector_Track_Bar* track, int capacity)
{
    if (!track)
        return;
    track->Max = 200;
    track->Set_Value(capacity);
    track->update();
}

namespace
{
QString Kind_Name(int kind, const OSC_Words_3D& w)
{
    // The position in this table is the kind's number, so 0 is gas and 6 is the pressure
    // difference. The order must follow the numbering of kinds, and the table needs at least
    // OSC_Kinds_3D entries. Other numbers give an empty name.
    const QString* names[]
        = { &w.Gas, &w.Petrol, &w.TempGas, &w.TempVap, &w.PressVap, &w.PressColl, &w.PressDiff, &w.RPM, &w.Power };
    return kind >= 0 && kind < OSC_Kinds_3D ? *names[kind] : QString();
}
} // namespace

void Live_Traces_View_3D::CLB_3D_Mini_OSC_Fill_List()
{
    if (!Combo_Mini_OSC)
        return;
    const OSC_Words_3D w = Words();
    QStringList items;
    // A picked position goes on to Mini.Choose unchanged, so the items keep the order of
    // Mini.List.
    for (int kind : Mini.List)
        if (kind >= 0 && kind < OSC_Kinds_3D)
            items << Kind_Name(kind, w);
    // The popup closes before its items are replaced, and the old index is dropped because it
    // means nothing in the new list.
    Combo_Mini_OSC->Close_Popup();
    Combo_Mini_OSC->Items = items;
    Combo_Mini_OSC->Set_Item_Index(-1);
    Combo_Mini_OSC->update();
}

// The picked name has to be read first, since the refill further down replaces the items it comes
// from.
void Live_Traces_View_3D::CLB_3D_Mini_OSC_Choose(int position)
{
    // The box keeps the name picked last in its text while its list changes to the partners or back.
    if (Combo_Mini_OSC && position >= 0 && position < Combo_Mini_OSC->Items.size())
        Combo_Mini_OSC->Unlisted_Text = Combo_Mini_OSC->Items[position];
    Mini.Choose(position);
    Show_Capacity(Track_Mini_OSC_Scale, Mini.Trace1.Capacity);
    CLB_3D_Mini_OSC_Fill_List();
    if (Image_Mini_OSC)
        Draw_Mini_OSC();
}

// Drops the choice without redrawing: the old traces and legends stay until the next choice or
// oscilloscope sample.
void Live_Traces_View_3D::Mini_OSC_Set()
{
    Mini.Clear_Choice();
    if (Label_Mini_Max)
        Label_Mini_Max->Set_Text(QString());
    if (Combo_Mini_OSC)
        Combo_Mini_OSC->Unlisted_Text.clear();
    CLB_3D_Mini_OSC_Fill_List();
}

void Live_Traces_View_3D::Mini_OSC_Clear()
{
    Mini.Maximum = 0;
    Mini.Reset();
    Show_Capacity(Track_Mini_OSC_Scale, Mini.Trace1.Capacity);
    if (Image_Mini_OSC)
        Draw_Mini_OSC();
}

void Live_Traces_View_3D::Lambda_Clear()
{
    Lambda.Reset();
    Show_Capacity(Track_Lambda_Scale, Lambda.Trace.Capacity);
    if (Image_Lambda)
        Draw_Lambda();
}

void Live_Traces_View_3D::Set_KR_Model(bool kr)
{
    if (kr == Mini.KR_Model)
        return;
    Mini.KR_Model = kr;
    // The channels chosen stay while the new controller has them (gas and petrol, as chosen at the start, always);
    // a choice that names a channel it lacks starts again.
    const std::vector<int> offered = Mini_OSC_Full_List(kr);
    // A negative kind is an empty slot and counts as offered, so a single chosen channel can
    // survive the change too.
    const auto offers
        = [&offered](int kind) { return kind < 0 || std::find(offered.begin(), offered.end(), kind) != offered.end(); };
    if (!Mini.Partner_Pending && offers(Mini.First) && offers(Mini.Second)) {
        Mini.Fill_List();
        CLB_3D_Mini_OSC_Fill_List();
        return;
    }
    Mini_OSC_Set();
}

void Live_Traces_View_3D::Live_Data_Lost()
{
    if (!Image_Lambda)
        return;
    Lambda.Reset();
    // Without this draw the item would go on showing its copy of the old lines.
    Draw_Lambda();
    if (Label_Lambda)
        Label_Lambda->Set_Text(Lambda_Name());
    Mini.Maximum = 0;
    Mini.Reset();
    Draw_Mini_OSC();
    // The chosen channels stay named, without a value; their maximum was one of the values gone.
    const OSC_Words_3D words = Words();
    for (const auto& [kind, label] :
        { std::pair { Mini.First, Label_Mini_1 }, std::pair { Mini.Second, Label_Mini_2 } })
        label->Set_Text(kind >= 0 ? QLatin1Char(' ') + Kind_Name(kind, words) : QString());
    Label_Mini_Max->Set_Text(QString());
}

QString Live_Traces_View_3D::Lambda_Name() const
{
    return Text(QStringLiteral("Lambda")) + QStringLiteral(", ") + Text(QStringLiteral("Volt"));
}

void Live_Traces_View_3D::Start()
{
    if (!Image_Lambda)
        return;
    // The buffers need the image size before samples arrive, as their points are drawn in the
    // item's coordinates.
    Lambda.Set_Image(Image_Lambda->Width(), Image_Lambda->Height());
    Lambda.Set_Capacity(150);
    Mini.Set_Image(Image_Mini_OSC->Width(), Image_Mini_OSC->Height());
    Mini.Set_Capacity(150);
    Show_Capacity(Track_Lambda_Scale, Lambda.Trace.Capacity);
    Mini.Fill_List();
    // Two choices make the starting pair: the first takes the head of the full list, the second
    // the head of the list refilled by the first.
    CLB_3D_Mini_OSC_Choose(0);
    CLB_3D_Mini_OSC_Choose(0);
}

// The texts are fetched on each call and not kept, so a changed text shows at the next update.
OSC_Words_3D Live_Traces_View_3D::Words() const
{
    OSC_Words_3D w;
    w.Gas = Text(QStringLiteral("Gas"));
    w.Petrol = Text(QStringLiteral("Petrol"));
    w.TempGas = Text(QStringLiteral("TempGas"));
    w.TempVap = Text(QStringLiteral("TempVap"));
    w.PressVap = Text(QStringLiteral("PressVap"));
    w.PressColl = Text(QStringLiteral("PressColl"));
    w.PressDiff = Text(QStringLiteral("PressDiff"));
    w.RPM = Text(QStringLiteral("RPM"));
    w.Power = Text(QStringLiteral("Power"));
    w.Ms = Text(QStringLiteral("ms"));
    w.Degree = Text(QStringLiteral("Degree"));
    w.Bar = Text(QStringLiteral("bar"));
    w.Volt = Text(QStringLiteral("Volt"));
    w.RPM_Unit = Text(QStringLiteral("RPM_Unit"));
    return w;
}

void Live_Traces_View_3D::Add_Samples(bool mini)
{
    if (!Image_Lambda)
        return;
    Lambda.Add_Sample(Live.Lambda_Input);
    Draw_Lambda();
    if (Label_Lambda) {
        // The input counts hundredths of a volt: 87 is written as 0 and 87, and 105 as 1 and 05,
        // where the zero fill keeps the second decimal in place.
        const int l = Live.Lambda_Input;
        Label_Lambda->Set_Text(
            QStringLiteral("%1%2%3").arg(l / 100).arg(Decimal_Point()).arg(std::abs(l % 100), 2, 10, QLatin1Char('0'))
            + QStringLiteral("  ") + Lambda_Name());
    }

    if (!mini)
        return;
    // Plain names, not a structured binding: the lambda below captures them, which older clang refuses.
    const std::pair<int, int> ranges = Ranges();
    const int P = ranges.first, G = ranges.second;
    const OSC_Words_3D words = Words();
    const QChar point = Decimal_Point();
    // An empty slot contributes 0, a mere placeholder for Add_Sample.
    const int v1 = Mini.First >= 0 ? Mini_OSC_Value(Mini.First, Live, P, G) : 0;
    const int v2 = Mini.Second >= 0 ? Mini_OSC_Value(Mini.Second, Live, P, G) : 0;
    auto legend = [&](int kind, Vector_Label* label, Vector_Rectangle* rect, const QString& tail) {
        label->setVisible(kind >= 0);
        rect->setVisible(kind >= 0);
        if (kind < 0)
            return;
        // The colour is fetched at every sample, so the legend follows a newly picked one.
        rect->Set_Fill(Colour(Mini_OSC_Colour_Item(kind)));
        label->Set_Text(QLatin1Char(' ') + Mini_OSC_Value_Text(kind, Live, P, G, words, point)
            + Mini_OSC_Name_Text(kind, words) + tail);
    };
    legend(Mini.First, Label_Mini_1, Legend_1, QStringLiteral("  "));
    legend(Mini.Second, Label_Mini_2, Legend_2, QString());
    if (Mini.Add_Sample(v1, v2)) {
        // The larger value names the maximum and brings its own unit; a tie goes to the first
        // channel. With no second channel v2 is only the placeholder 0, so a first value of -5
        // must still win.
        const int top = v1 >= v2 || Mini.Second < 0 ? Mini.First : Mini.Second;
        Label_Mini_Max->Set_Text(QStringLiteral("Max = ") + Mini_OSC_Value_Text(top, Live, P, G, words, point));
    }
    Draw_Mini_OSC();
}

// Dereferences the image untested, so callers must know that the items were built; the same holds
// for Draw_Mini_OSC.
void Live_Traces_View_3D::Draw_Lambda()
{
    Show_Traces(*Image_Lambda, { Lines_Of(Lambda.Trace, Colour("Color_3D_OSC_Lambda")) });
}

// The second trace is painted last and lies over the first where they cross. With no channel
// chosen the empty list clears the plot.
void Live_Traces_View_3D::Draw_Mini_OSC()
{
    std::vector<Trace_Lines> traces;
    if (Mini.First >= 0)
        traces.push_back(Lines_Of(Mini.Trace1, Colour(Mini_OSC_Colour_Item(Mini.First))));
    if (Mini.Second >= 0)
        traces.push_back(Lines_Of(Mini.Trace2, Colour(Mini_OSC_Colour_Item(Mini.Second))));
    Show_Traces(*Image_Mini_OSC, std::move(traces));
}
