#include "ui3d/forms/diagram_view_3d.h"
#include "platform/forms/vector_button.h"
#include "platform/forms/vector_hud.h"
#include "platform/forms/vector_label.h"
#include "platform/forms/vector_shapes.h"
#include "ui3d/text_helpers_3d.h"
#include <QCursor>
#include <QFontMetricsF>
#include <cmath>
#include <limits>
#include <numbers>

namespace
{
constexpr double Node_Size = 14;
constexpr double MAP_Point_Size = 10;

template <class Item> void Free_All(std::vector<Item*>& items)
{
    for (Item* item : items)
        delete item;
    items.clear();
}

QString Two_Decimals(double value, QChar point)
{
    return QString::number(value, 'f', 2).replace(QLatin1Char('.'), point);
}
}

Diagram_View_3D::Diagram_View_3D(
    Vector_Item& diagram, Calibration_Map_Class& map, const Live_State& live, Diagram_Services_3D& services)
    : Map(map)
    , Editor(map)
    , Diagram(diagram)
    , Live(live)
    , Services(services)
{
    Clock.start();
    Now_Ms = [this] { return Clock.elapsed(); };
    Timer_CLB_3D_Transmit.setSingleShot(true);
    connect(&Timer_CLB_3D_Transmit, &QTimer::timeout, this, &Diagram_View_3D::Transmit_Timer_Fired);
    Timer_CLB_3D_Btn.setSingleShot(true);
    Timer_CLB_3D_Btn.setInterval(300);
    connect(&Timer_CLB_3D_Btn, &QTimer::timeout, this, [this] { Editor.Step_Timer_Expired(); });
}

Diagram_View_3D::~Diagram_View_3D()
{
    CLB_3D_Free_Diagram_Objects();
}

Diagram_Size_3D Diagram_View_3D::Size() const
{
    return { Diagram.Width(), Diagram.Height(), Map.CLB_Petrol_Range, Map.CLB_Gas_Range };
}

void Diagram_View_3D::CLB_3D_Create_Diagram_Objects()
{
    if (Built)
        return;
    Built = true;
    // The area under the curve takes the pointer where no node is.
    Area = new Vector_Rectangle(&Diagram, QStringLiteral("Rectangle_CLB_3D_Diagram_Area"));
    Area->Set_Bounds(0, 0, Diagram.Width(), Diagram.Height());
    Area->Set_Fill(Qt::transparent);
    Area->setAcceptHoverEvents(true);
    connect(Area, &Vector_Item::Mouse_Down, this, &Diagram_View_3D::Area_Down);
    connect(Area, &Vector_Item::Mouse_Move, this, &Diagram_View_3D::Area_Move);
    connect(Area, &Vector_Item::Mouse_Up, this, &Diagram_View_3D::Area_Up);
    Build_Scales();
    Build_Nodes();
    Gas_Mark = new Vector_Circle(&Diagram, QStringLiteral("Circle_CLB_3D_Gas"));
    Vacuum_Mark = new Vector_Circle(&Diagram, QStringLiteral("Circle_CLB_3D_Vacuum"));
    for (Vector_Circle* mark : { Gas_Mark, Vacuum_Mark }) {
        mark->Set_Size({ Node_Size, Node_Size });
        mark->Set_Hit_Test(false);
    }
    Services.Group_Built(7);
}

void Diagram_View_3D::Build_Scales()
{
    const double w = Diagram.Width();
    const double h = Diagram.Height();
    const int P = std::max(Map.CLB_Petrol_Range, 1000);
    Scales_Built_For = { w, h, P, Map.CLB_Gas_Range };
    Scales_Built_For_KR = Services.KR_Model();
    QFont font;
    font.setPixelSize(10);
    auto label = [&](const QString& text, QRectF box, Qt::Alignment alignment) {
        auto* l = new Vector_Label(&Diagram, QStringLiteral("Label_CLB_3D_Scale"));
        l->Set_Bounds(box.x(), box.y(), box.width(), box.height());
        l->Set_Font(font);
        l->Set_Alignment(alignment | Qt::AlignVCenter);
        l->Set_Text(text);
        l->Set_Hit_Test(false);
        Scale_Items.push_back(l);
    };
    for (int k = 1; k <= 6; ++k) {
        label(QString::number(5 * k), { -34, Diagram_Side_Label_Y(h, k), 30, 16 }, Qt::AlignRight);
        if (!Services.KR_Model())
            label(Diagram_Right_Label_Text(k, Services.Decimal_Point()), { w + 4, Diagram_Side_Label_Y(h, k), 30, 16 },
                Qt::AlignLeft);
    }
    for (int j = 0; j < Diagram_Bottom_Label_Count(P); ++j)
        label(QString::number(5 * j), { Diagram_Bottom_Label_X(w, P, j), h, 30, 12 }, Qt::AlignLeft);
    const QColor grid = Colour("Color_3D_Diagram_Grid");
    for (int j = 0; j <= 7; ++j) {
        auto* line = new Vector_Line(&Diagram, QStringLiteral("Line_CLB_3D_Grid_H"));
        line->Set_Ends({ 0, Diagram_Horizontal_Line_Y(h, j) }, { w, Diagram_Horizontal_Line_Y(h, j) });
        line->Set_Stroke(grid, 1);
        line->Set_Hit_Test(false);
        Scale_Items.push_back(line);
    }
    for (int j = 0; j < Diagram_Vertical_Line_Count(P); ++j) {
        auto* line = new Vector_Line(&Diagram, QStringLiteral("Line_CLB_3D_Grid_V"), Vector_Line::Type::Vertical);
        const double x = Diagram_Vertical_Line_X(w, P, j);
        line->Set_Bounds(x - 0.5, 0, 1, h);
        line->Set_Stroke(grid, 1);
        line->Set_Hit_Test(false);
        Scale_Items.push_back(line);
    }
    // Built again later, the scales still lie under the curve and the marks.
    for (Vector_Item* item : Scale_Items)
        item->setZValue(-1);
}

void Diagram_View_3D::KR_Model_Changed()
{
    if (!Built || Scales_Built_For_KR == Services.KR_Model())
        return;
    Free_All(Scale_Items);
    Build_Scales();
    Services.Group_Built(7);
}

void Diagram_View_3D::Build_Nodes()
{
    ++Curve_Builds;
    Built_Nodes = Nodes();
    for (int i = 0; i + 1 < Built_Nodes; ++i) {
        auto* s = new Vector_Line(&Diagram, QStringLiteral("Line_CLB_3D_Segment"));
        s->Set_Stroke(Colour("Color_3D_Diagram"), 2);
        s->Set_Hit_Test(false);
        Segments.push_back(s);
    }
    for (int i = 0; i < Built_Nodes; ++i) {
        auto* c = new Vector_Circle(&Diagram, QStringLiteral("Circle_CLB_3D_Node_%1").arg(i + 1));
        c->Tag = i + 1;
        c->Set_Size({ Node_Size, Node_Size });
        c->setAcceptHoverEvents(true);
        connect(c, &Vector_Item::Mouse_Down, this, [this, i](Qt::MouseButton b, QPointF p) { Node_Down(i, b, p); });
        connect(c, &Vector_Item::Mouse_Move, this, [this, i](Qt::MouseButtons b, QPointF p) { Node_Move(i, b, p); });
        connect(c, &Vector_Item::Mouse_Up, this, [this, i](Qt::MouseButton b, QPointF p) { Node_Up(i, b, p); });
        connect(c, &Vector_Item::Mouse_Enter, this, [this, i] {
            if (!Dragging && !Phases.Input_Locked()) {
                Selection.Pointer_Select(i);
                Map.Selected_Point = Selection.Selected;
                Editor.Step_Permission = false;
            }
        });
        Node_Circles.push_back(c);
    }
}

void Diagram_View_3D::CLB_3D_Free_Diagram_Objects()
{
    if (!Built)
        return;
    Built = false;
    Gas_Mark = Vacuum_Mark = nullptr;
    Free_All(Node_Circles);
    Free_All(Segments);
    Free_All(Scale_Items);
    Free_MAP_Points();
    Free_Max_RPM_Mark();
    Free_Min_Petrol_Mark();
    CLB_3D_Close_Message_Panel();
    CLB_3D_Close_History_Popup();
    Free_Corrected_Curve();
    Hide_Neighbour_Frame();
    // The marks and the area go last: their children went above.
    const auto children = Diagram.childItems();
    for (QGraphicsItem* child : children) {
        auto* item = dynamic_cast<Vector_Item*>(child);
        if (item
            && (item->objectName() == QLatin1String("Circle_CLB_3D_Gas")
                || item->objectName() == QLatin1String("Circle_CLB_3D_Vacuum")))
            delete item;
    }
    delete Area;
    Area = nullptr;
}

void Diagram_View_3D::Map_Changed()
{
    Hidden = false;
    // A refused send puts back the map read or loaded, not a curve from before it.
    Petrol_Before_Change = Map.CLB_Petrol_Points;
    Gas_Before_Change = Map.CLB_Gas_Points;
    Show_Map();
}

void Diagram_View_3D::Show_Map()
{
    if (!Built)
        return;
    if (Built_Nodes != Nodes()) {
        // A map of the other layout: the node group is built again.
        Hide_Neighbour_Frame();
        Free_All(Node_Circles);
        Free_All(Segments);
        Free_Corrected_Curve();
        Build_Nodes();
    }
    CLB_3D_Redraw_Diagram();
}

void Diagram_View_3D::Hide_Curve()
{
    if (Hidden)
        return;
    CLB_3D_Release_Node(0);
    Hidden = true;
    Show_Map();
}

void Diagram_View_3D::Create_Corrected_Curve()
{
    if (!Corrected_Circles.empty())
        return;
    ++Curve_Builds;
    for (int i = 0; i + 1 < Built_Nodes; ++i) {
        auto* s = new Vector_Line(&Diagram, QStringLiteral("Line_CLB_3D_ReCalc"));
        s->Set_Stroke(Colour("Color_3D_Diagram_ReCalc"), 2);
        s->Set_Hit_Test(false);
        Corrected_Segments.push_back(s);
    }
    for (int i = 0; i < Built_Nodes; ++i) {
        auto* c = new Vector_Circle(&Diagram, QStringLiteral("Circle_CLB_3D_ReCalc_%1").arg(i + 1));
        c->Tag = i + 1;
        c->Set_Size({ Node_Size, Node_Size });
        c->Set_Fill(Colour("Color_3D_Diagram_ReCalc"));
        c->Set_Hit_Test(false);
        Corrected_Circles.push_back(c);
    }
}

void Diagram_View_3D::Free_Corrected_Curve()
{
    Free_All(Corrected_Circles);
    Free_All(Corrected_Segments);
}

void Diagram_View_3D::CLB_3D_Layout_Diagram_Curve()
{
    if (!Built || !Services.Ready())
        return;
    const Diagram_Size_3D size = Size();
    const int n = std::min(Built_Nodes, Nodes());
    const auto curve = CLB_3D_Layout_Curve(size, Map.CLB_Petrol_Points.data(), Map.CLB_Gas_Points.data(), n);
    if (!curve)
        return; // the last layout stays
    // The axes follow the ranges the nodes are placed by: a controller or file of another petrol range (or a
    // resized diagram) gets its scale again, so that a node reads on the axis what the header says.
    const Diagram_Size_3D& built = Scales_Built_For;
    if (built.W != size.W || built.H != size.H || built.P != std::max(size.P, 1000) || built.G != size.G) {
        Free_All(Scale_Items);
        Build_Scales();
    }
    if (Area)
        Area->Set_Bounds(0, 0, size.W, size.H);
    const bool corrected = std::any_of(Corrected.begin(), Corrected.begin() + n, [](int c) { return c != 0; });
    if (corrected)
        Create_Corrected_Curve();
    else
        Free_Corrected_Curve();
    for (int i = 0; i < n; ++i)
        Node_Circles[size_t(i)]->Set_Position(
            { curve->X[size_t(i)] - Node_Size / 2, curve->Y[size_t(i)] - Node_Size / 2 });
    for (int i = 0; i + 1 < n; ++i) {
        const Diagram_Segment_3D& s = curve->Segments[size_t(i)];
        Segments[size_t(i)]->Set_Ends({ s.X, s.Y },
            { s.X + s.Length * std::cos(s.Angle * std::numbers::pi / 180),
                s.Y + s.Length * std::sin(s.Angle * std::numbers::pi / 180) });
    }
    if (corrected && int(Corrected_Circles.size()) >= n) {
        std::vector<double> y(static_cast<size_t>(n));
        for (int i = 0; i < n; ++i) {
            y[size_t(i)] = size.H - Corrected[size_t(i)] * size.H / size.G;
            Corrected_Circles[size_t(i)]->Set_Position(
                { curve->X[size_t(i)] - Node_Size / 2, y[size_t(i)] - Node_Size / 2 });
        }
        for (int i = 0; i + 1 < n; ++i)
            Corrected_Segments[size_t(i)]->Set_Ends(
                { curve->X[size_t(i)], y[size_t(i)] }, { curve->X[size_t(i + 1)], y[size_t(i + 1)] });
    }
}

void Diagram_View_3D::CLB_3D_Positions_To_Values()
{
    if (!Built)
        return;
    const Diagram_Size_3D size = Size();
    if (!size.Usable())
        return;
    const int n = std::min(Built_Nodes, Nodes());
    for (int i = 0; i < n; ++i) {
        const QPointF centre = Node_Circles[size_t(i)]->pos() + QPointF(Node_Size / 2, Node_Size / 2);
        Map.CLB_Petrol_Points[size_t(i)] = Diagram_Petrol_Of_X(size, centre.x());
        Map.CLB_Gas_Points[size_t(i)] = Diagram_Gas_Of_Y(size, centre.y());
    }
    CLB_3D_Redraw_Diagram();
}

void Diagram_View_3D::CLB_3D_Redraw_Diagram()
{
    CLB_3D_Layout_Diagram_Curve();
    // The MAP points lie above the curve: a curve built anew since they were takes them down and up again. Else
    // they stay and only move, as each read of the map repeats what they show.
    if (Curve_Builds != MAP_Points_Over)
        Free_MAP_Points();
    CLB_3D_Draw_Diagram();
}

void Diagram_View_3D::Free_MAP_Points()
{
    MAP_Points_Over = Curve_Builds;
    Free_All(MAP_Gas_Points);
    Free_All(MAP_Petrol_Points);
    Free_All(MAP_Gas_Lines);
    Free_All(MAP_Petrol_Lines);
    Free_All(MAP_Pair_Lines);
}

void Diagram_View_3D::CLB_3D_Draw_Diagram()
{
    if (!Built || !Services.Ready())
        return;
    const Diagram_Size_3D size = Size();
    if (!size.Usable())
        return;
    const int n = std::min(Built_Nodes, Nodes());
    Selection.Nodes = n;
    Selection.Idle_Ticked = Idle_Ticked;
    Selection.Idle_Index = Map.CLB_Idle_Point;
    Selection.Idle_Pair = Idle_Pair;
    for (int i = 0; i < n; ++i)
        Node_Circles[size_t(i)]->Set_Fill(
            Colour(Selection.Fixed_Flag && Selection.Fixed == i ? "Color_3D_Diagram_Fixed" : "Color_3D_Diagram"));
    const bool framed = Selection.Selected > 0 && Selection.Selected < n - 1;
    if (Selection.Selected >= 0 && Selection.Selected < n)
        Node_Circles[size_t(Selection.Selected)]->Set_Fill(Colour("Color_3D_Diagram_Marked"));
    if (framed)
        Show_Neighbour_Frame();
    else
        Hide_Neighbour_Frame();
    for (int i : Selection.Idle_Nodes())
        if (i >= 0 && i < n)
            Node_Circles[size_t(i)]->Set_Fill(Colour("Color_3D_Diagram_Idle"));
    if (View_MAP)
        Draw_MAP_Points();
    else
        Free_MAP_Points();

    const double x = Diagram_Live_X(size, Live.Average_Petrol_Time);
    // The marks stand for the last reply: without current data there is none to mark.
    Vacuum_Mark->setVisible(View_MAP && Live.Valid);
    Gas_Mark->setVisible(!View_MAP && Live.Valid);
    Vacuum_Mark->Set_Fill(Colour("Color_3D_Diagram_Vacuum"));
    Gas_Mark->Set_Fill(Colour("Color_3D_Diagram_Gas"));
    Vacuum_Mark->Set_Position(
        { x - Node_Size / 2, Diagram_Vacuum_Mark_Y(size, Live.Manifold_Pressure) - Node_Size / 2 });
    Gas_Mark->Set_Position({ x - Node_Size / 2, Diagram_Gas_Mark_Y(size, Live.Average_Gas_Time) - Node_Size / 2 });
    Draw_Records(x);
    Show_Node_Info();
}

void Diagram_View_3D::Draw_MAP_Points()
{
    const Diagram_Size_3D size = Size();
    const int M = std::clamp(Map.CLB_MAP_Count, 0, CLB_MAP_Max);
    const bool lines = Services.MAP_Lines();
    auto y_of = [&](int k) { return size.H - Services.MAP_Point_Pressure(k) * size.H / Diagram_Pressure_Range; };
    auto x_of = [&](int value) { return size.W / size.P * 10 * value; };
    // Rebuilt only when the counts change; otherwise the points only move.
    int pairs = 0, gas = 0, petrol = 0;
    for (int k = 0; k < M; ++k) {
        pairs += Map.CLB_MAP_Gas[size_t(k)] != 0 && Map.CLB_MAP_Petrol[size_t(k)] != 0;
        gas += Map.CLB_MAP_Gas[size_t(k)] != 0;
        petrol += Map.CLB_MAP_Petrol[size_t(k)] != 0;
    }
    if (!lines || pairs != int(MAP_Pair_Lines.size()))
        Free_All(MAP_Pair_Lines);
    if (lines && MAP_Pair_Lines.empty())
        for (int i = 0; i < pairs; ++i) {
            auto* r = new Vector_Rectangle(&Diagram, QStringLiteral("Rectangle_CLB_3D_MAP_Pair"));
            r->Set_Hit_Test(false);
            MAP_Pair_Lines.push_back(r);
        }
    int p = 0;
    for (int k = 0; k < M && lines; ++k) {
        const int g = Map.CLB_MAP_Gas[size_t(k)], pe = Map.CLB_MAP_Petrol[size_t(k)];
        if (g == 0 || pe == 0)
            continue;
        // A bar of 2 pixels in its fill colour: black while both times lie within 1000 us.
        Vector_Rectangle* r = MAP_Pair_Lines[size_t(p++)];
        const double x0 = std::min(x_of(g), x_of(pe)), x1 = std::max(x_of(g), x_of(pe));
        r->Set_Bounds(x0, y_of(k) - 1 - 1, x1 - x0, 2);
        r->Set_Fill(std::abs(10 * g - 10 * pe) <= 1000 ? QColor(Qt::black) : Colour("Color_3D_Map_Point_Gas"));
        r->Set_Stroke(Qt::transparent, 0);
    }
    auto points = [&](const std::array<int, CLB_MAP_Max>& values, int count, std::vector<Vector_Circle*>& circles,
                      std::vector<Vector_Line*>& joins, const char* colour, const char* name) {
        if (count != int(circles.size()) || int(joins.size()) != (lines ? std::max(count - 1, 0) : 0)) {
            Free_All(circles);
            Free_All(joins);
            for (int i = 0; i < count; ++i) {
                auto* c = new Vector_Circle(&Diagram, QString::fromLatin1(name));
                c->Set_Size({ MAP_Point_Size, MAP_Point_Size });
                c->Set_Hit_Test(false);
                circles.push_back(c);
            }
            for (int i = 0; lines && i + 1 < count; ++i) {
                auto* l = new Vector_Line(&Diagram, QString::fromLatin1(name));
                l->Set_Hit_Test(false);
                joins.push_back(l);
            }
        }
        int i = 0;
        QPointF previous;
        for (int k = 0; k < M; ++k) {
            if (values[size_t(k)] == 0)
                continue;
            const QPointF centre(x_of(values[size_t(k)]), y_of(k));
            circles[size_t(i)]->Set_Position(centre - QPointF(MAP_Point_Size / 2, MAP_Point_Size / 2));
            circles[size_t(i)]->Set_Fill(Colour(colour));
            if (i > 0 && size_t(i - 1) < joins.size()) {
                joins[size_t(i - 1)]->Set_Ends(previous, centre);
                joins[size_t(i - 1)]->Set_Stroke(Colour(colour), 2);
            }
            previous = centre;
            ++i;
        }
    };
    points(Map.CLB_MAP_Gas, gas, MAP_Gas_Points, MAP_Gas_Lines, "Color_3D_Map_Point_Gas", "Circle_CLB_3D_MAP_Gas");
    points(Map.CLB_MAP_Petrol, petrol, MAP_Petrol_Points, MAP_Petrol_Lines, "Color_3D_Map_Point_Petrol",
        "Circle_CLB_3D_MAP_Petrol");
}

Vector_Item* Diagram_View_3D::Build_Mark(const char* name, const char* colour, double x, double top_y,
    const QString& text, bool right_aligned, bool label_at_bottom, std::function<void()> reset)
{
    const Diagram_Size_3D size = Size();
    auto* mark = new Vector_Layout(&Diagram, QString::fromLatin1(name));
    mark->Set_Bounds(0, 0, size.W, size.H);
    mark->Set_Hit_Test(false);
    const QColor c = Colour(colour);
    auto* line = new Vector_Line(mark, QString(), Vector_Line::Type::Vertical);
    line->Set_Bounds(x - 1, top_y, 2, std::max(0.0, size.H - top_y));
    line->Set_Stroke(c, 2);
    line->Set_Hit_Test(false);
    auto* circle = new Vector_Circle(mark);
    circle->Set_Bounds(x - MAP_Point_Size / 2, top_y - MAP_Point_Size / 2, MAP_Point_Size, MAP_Point_Size);
    circle->Set_Fill(c);
    circle->Set_Hit_Test(false);
    auto* label = new Vector_Label(mark);
    QFont font = label->Font();
    font.setPixelSize(10);
    label->Set_Font(font);
    label->Set_Colour(c);
    label->Set_Text(text);
    label->Set_Hit_Test(false);
    // The minimum-petrol label is as wide as its text; the maximum-RPM label has a fixed box and wraps.
    const double label_w = label_at_bottom ? QFontMetricsF(font).horizontalAdvance(text) + 4 : 120;
    const double label_h = label_at_bottom ? 15 : 60;
    const double label_y = label_at_bottom ? size.H - label_h : top_y - label_h / 2;
    label->Set_Bounds(right_aligned ? x - label_w - 4 : x + 4, label_y, label_w, label_h);
    label->Set_Alignment((right_aligned ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter);
    label->Set_Word_Wrap(!label_at_bottom);
    auto* button = new Vector_Button(mark, QString::fromLatin1(name) + QStringLiteral("_Clr"), QStringLiteral("C"));
    if (label_at_bottom)
        button->Set_Bounds(x - 24, label_y, 20, 16);
    else
        button->Set_Bounds(x - MAP_Point_Size / 2 - 20, top_y - MAP_Point_Size / 2 - 16, 20, 16);
    connect(button, &Vector_Item::Clicked, this, [reset = std::move(reset)] { QTimer::singleShot(0, reset); });
    return mark;
}

void Diagram_View_3D::Free_Min_Petrol_Mark()
{
    delete Min_Petrol_Mark;
    Min_Petrol_Mark = nullptr;
    Min_Petrol.Shown = -32000;
}

void Diagram_View_3D::Free_Max_RPM_Mark()
{
    delete Max_RPM_Mark;
    Max_RPM_Mark = nullptr;
    Max_RPM.Shown = -32000;
}

void Diagram_View_3D::Draw_Records(double live_x)
{
    const Diagram_Size_3D size = Size();
    const int petrol = Diagram_Petrol_Of_X(size, live_x);
    const int gas = Diagram_Gas_Of_Y(size, Diagram_Gas_Mark_Y(size, Live.Average_Gas_Time));
    const QChar point = Services.Decimal_Point();
    if (View_Max_RPM) {
        const Mark_Change_3D change
            = Max_RPM.Update(petrol, gas, Live.Average_Gas_Time, Live.Average_Petrol_Time, Services.RPM_Constant());
        if (change != Mark_Change_3D::None) {
            delete Max_RPM_Mark;
            Max_RPM_Mark = nullptr;
            if (change == Mark_Change_3D::Rebuild) {
                const QString text = Max_RPM.RPM_Text + QLatin1Char(' ') + Services.Text(QStringLiteral("RPM_Unit"))
                    + QStringLiteral(", \n\r") + Services.Text(QStringLiteral("Max_RPM"));
                Max_RPM_Mark = Build_Mark("Mark_CLB_3D_Max_RPM", "Color_3D_Diagram_Max_RPM",
                    size.W / size.P * Max_RPM.Petrol, size.H - size.H / size.G * Max_RPM.Max_Gas, text,
                    Live.Average_Petrol_Time > 20000, false, [this] { Set_Max_RPM_View(View_Max_RPM); });
                Services.Group_Built(6);
            }
        }
    }
    if (View_Min_Petrol) {
        if (Min_Petrol.Update(petrol, gas, Live.Average_Petrol_Time, Live.Work_State == Work_State_Gas)
            == Mark_Change_3D::Rebuild) {
            delete Min_Petrol_Mark;
            const QString text = Two_Decimals(Min_Petrol.Min / 1000.0, point) + QLatin1Char(' ')
                + Services.Text(QStringLiteral("ms")) + QStringLiteral(", ")
                + Services.Text(QStringLiteral("Min_Petrol")) + QStringLiteral("  ");
            Min_Petrol_Mark = Build_Mark("Mark_CLB_3D_Min_Petrol", "Color_3D_Diagram_Min_Pet",
                size.W / size.P * Min_Petrol.Min, size.H - size.H / size.G * Min_Petrol.Gas, text, false, true,
                [this] { Set_Min_Petrol_View(View_Min_Petrol); });
            Services.Group_Built(5);
        }
    }
}

void Diagram_View_3D::Set_Min_Petrol_View(bool on)
{
    View_Min_Petrol = on;
    Min_Petrol.Reset();
    Redraw_When_Offline();
    Defer(Remove_Min_Petrol, 100);
}

void Diagram_View_3D::Set_Max_RPM_View(bool on)
{
    View_Max_RPM = on;
    Max_RPM.Reset();
    Redraw_When_Offline();
    Defer(Remove_Max_RPM, 100);
}

void Diagram_View_3D::Defer(int action, int delay_ms)
{
    Services.Queue_Action(action, delay_ms);
}

void Diagram_View_3D::Run_Deferred(int action)
{
    switch (action) {
    case Close_Message:
        CLB_3D_Close_Message_Panel();
        break;
    case Remove_Min_Petrol:
        // The next drawing builds the mark again from the record (a reset record builds none).
        Free_Min_Petrol_Mark();
        Redraw_When_Offline();
        break;
    case Remove_Max_RPM:
        Free_Max_RPM_Mark();
        Redraw_When_Offline();
        break;
    default:
        break;
    }
}

void Diagram_View_3D::Colour_Chosen(int item)
{
    if (!Services.Ready())
        return;
    if (item >= 13 && item <= 17) {
        // Scales, grid, segments and nodes take their colours when they are built.
        CLB_3D_Free_Diagram_Objects();
        CLB_3D_Create_Diagram_Objects();
        CLB_3D_Redraw_Diagram();
        return;
    }
    const bool connected = Services.Connected();
    if (item == 21 && connected)
        Defer(Remove_Min_Petrol, 100);
    else if (item == 22 && connected)
        Defer(Remove_Max_RPM, 100);
    else if (!connected && (item == 18 || item == 19 || item == 21 || item == 22 || (item >= 23 && item <= 25)))
        CLB_3D_Redraw_Diagram();
}

void Diagram_View_3D::Refresh_Colours()
{
    if (!Services.Ready())
        return;
    CLB_3D_Free_Diagram_Objects();
    CLB_3D_Create_Diagram_Objects();
    if (Services.Connected()) {
        Defer(Remove_Min_Petrol, 100);
        Defer(Remove_Max_RPM, 100);
    } else {
        CLB_3D_Redraw_Diagram();
    }
}

void Diagram_View_3D::Show_Neighbour_Frame()
{
    const int s = Selection.Selected;
    const Diagram_Size_3D size = Size();
    const double x0 = Node_Circles[size_t(s - 1)]->pos().x() + Node_Size / 2;
    const double x1 = Node_Circles[size_t(s + 1)]->pos().x() + Node_Size / 2;
    const QColor c = Colour("Color_3D_Diagram_Marked");
    // Two sides and then the top and the bottom; a frame already shown only moves.
    if (Frame_Lines.empty()) {
        for (int i = 0; i < 4; ++i) {
            auto* l = new Vector_Line(&Diagram, QStringLiteral("Line_CLB_3D_Frame"),
                i < 2 ? Vector_Line::Type::Vertical : Vector_Line::Type::Horizontal);
            l->Set_Hit_Test(false);
            Frame_Lines.push_back(l);
        }
    }
    int i = 0;
    for (double x : { x0, x1 }) {
        Vector_Line* l = Frame_Lines[size_t(i++)];
        l->Set_Bounds(x - 0.5, 0, 1, size.H);
        l->Set_Stroke(c, 1);
    }
    for (double y : { 0.5, size.H - 0.5 }) {
        Vector_Line* l = Frame_Lines[size_t(i++)];
        l->Set_Ends({ x0, y }, { x1, y });
        l->Set_Stroke(c, 1);
    }
}

void Diagram_View_3D::Hide_Neighbour_Frame()
{
    Free_All(Frame_Lines);
}

void Diagram_View_3D::Show_Node_Info()
{
    const int s = Selection.Selected;
    if (s < 0 || s >= Nodes())
        return;
    const QChar point = Services.Decimal_Point();
    const QString ms = Services.Text(QStringLiteral("ms"));
    Position_Line = Services.Text(QStringLiteral("Point")) + QStringLiteral(" = ") + QString::number(s)
        + QStringLiteral(" -> ") + Services.Text(QStringLiteral("Gas")) + QStringLiteral(", ") + ms
        + QStringLiteral(" = ") + Two_Decimals(Map.CLB_Gas_Points[size_t(s)] / 1000.0, point) + QStringLiteral(";  ")
        + Services.Text(QStringLiteral("Petrol")) + QStringLiteral(", ") + ms + QStringLiteral(" = ")
        + Two_Decimals(Map.CLB_Petrol_Points[size_t(s)] / 1000.0, point) + QLatin1Char(';');
    Services.Show_Position(Position_Line);
}

void Diagram_View_3D::Show_Pointer_Info(double y, double x)
{
    const Diagram_Size_3D size = Size();
    if (!size.Usable())
        return;
    const QChar point = Services.Decimal_Point();
    const QString ms = Services.Text(QStringLiteral("ms"));
    Position_Line = Services.Text(QStringLiteral("Gas")) + QStringLiteral(", ") + ms + QStringLiteral(" = ")
        + Two_Decimals(size.G / size.H * (size.H - y) / 1000, point) + QStringLiteral(";  ")
        + Services.Text(QStringLiteral("Petrol")) + QStringLiteral(", ") + ms + QStringLiteral(" = ")
        + Two_Decimals(x * size.P / size.W / 1000, point) + QLatin1Char(';');
    if (!Services.KR_Model())
        Position_Line += QStringLiteral("  ") + Services.Text(QStringLiteral("PressColl")) + QStringLiteral(", ")
            + Services.Text(QStringLiteral("bar")) + QStringLiteral(" = ")
            + Two_Decimals(Diagram_Pressure_Range / size.H * (size.H - y) / 100, point) + QStringLiteral("; ");
    Services.Show_Position(Position_Line);
}

void Diagram_View_3D::Redraw_When_Offline()
{
    if (!Services.Connected())
        CLB_3D_Redraw_Diagram();
}

void Diagram_View_3D::CLB_3D_Select_Node(int node, int button)
{
    Selection.Select_Node(node, button);
    Map.Selected_Point = Selection.Selected;
    Editor.Origin_Petrol = node >= 0 && node < Nodes() ? Map.CLB_Petrol_Points[size_t(node)] : 0;
    Editor.Origin_Gas = node >= 0 && node < Nodes() ? Map.CLB_Gas_Points[size_t(node)] : 0;
    Show_Node_Info();
}

void Diagram_View_3D::CLB_3D_Release_Node(int button)
{
    if (button == 0)
        Hide_Neighbour_Frame();
    Selection.Release(button);
    Map.Selected_Point = Selection.Selected;
    Editor.Step_Permission = false;
}

void Diagram_View_3D::CLB_3D_Move_Selected(double dy, double dx)
{
    const int s = Selection.Selected;
    const Diagram_Size_3D size = Size();
    if (s < 0 || s >= Nodes() || !size.Usable())
        return;
    Map.Selected_Point = s;
    const int petrol = Map.CLB_Petrol_Points[size_t(s)] + int(std::lround(size.P * dx / size.W));
    const int gas = Map.CLB_Gas_Points[size_t(s)] - int(std::lround(size.G * dy / size.H));
    Keep_Curve_Before_Change();
    if (Editor.CLB_Move_Node(petrol, gas)) {
        CLB_3D_Layout_Diagram_Curve();
        CLB_3D_Restart_Transmit_Timer();
    }
}

void Diagram_View_3D::Node_Down(int node, Qt::MouseButton button, QPointF position)
{
    if (Phases.Input_Locked() || button != Qt::LeftButton)
        return;
    Selection.Pointer_Select(node);
    Map.Selected_Point = Selection.Selected;
    Editor.Step_Permission = false;
    Dragging = Selection.Selected == node;
    Grab = position;
    Selection.Moved = false;
    Redraw_When_Offline();
}

void Diagram_View_3D::Node_Move(int node, Qt::MouseButtons buttons, QPointF position)
{
    if (!Dragging || Phases.Input_Locked() || !(buttons & Qt::LeftButton) || node != Selection.Selected)
        return;
    Selection.Moved = true;
    CLB_3D_Move_Selected(position.y() - Grab.y(), position.x() - Grab.x());
    CLB_3D_Positions_To_Values();
}

void Diagram_View_3D::Node_Up(int node, Qt::MouseButton button, QPointF position)
{
    Q_UNUSED(node);
    Q_UNUSED(position);
    if (button != Qt::LeftButton || !Dragging)
        return;
    Hide_Neighbour_Frame();
    Dragging = false;
    if (Selection.Moved) {
        CLB_3D_Restart_Transmit_Timer();
        Selection.Release(0);
        Map.Selected_Point = -1;
    }
    CLB_3D_Positions_To_Values();
}

void Diagram_View_3D::Area_Down(Qt::MouseButton button, QPointF position)
{
    if (Phases.Input_Locked())
        return;
    if (button == Qt::RightButton) {
        CLB_3D_Open_History_Popup(position.x(), position.y());
        return;
    }
    CLB_3D_Release_Node(button == Qt::LeftButton ? 0 : 1);
    Redraw_When_Offline();
}

void Diagram_View_3D::Area_Move(Qt::MouseButtons buttons, QPointF position)
{
    if (Phases.Input_Locked())
        return;
    CLB_3D_Close_History_Popup();
    Show_Pointer_Info(position.y(), position.x());
    if (Dragging && (buttons & Qt::LeftButton)) {
        const int s = Selection.Selected;
        if (s >= 0 && s < int(Node_Circles.size())) {
            const QPointF centre = Node_Circles[size_t(s)]->pos() + QPointF(Node_Size / 2, Node_Size / 2);
            Selection.Moved = true;
            CLB_3D_Move_Selected(position.y() - Grab.y() + Node_Size / 2 - centre.y(),
                position.x() - Grab.x() + Node_Size / 2 - centre.x());
            CLB_3D_Positions_To_Values();
        }
        return;
    }
    if (Dragging) {
        Node_Up(Selection.Selected, Qt::LeftButton, position);
        return;
    }
    if (buttons == Qt::NoButton && Selection.Selected >= 0 && !Selection.Step_Permission) {
        CLB_3D_Release_Node(0);
        Redraw_When_Offline();
    }
}

void Diagram_View_3D::Area_Up(Qt::MouseButton button, QPointF position)
{
    if (button == Qt::LeftButton && Dragging)
        Node_Up(Selection.Selected, button, position);
}

bool Diagram_View_3D::Key(int key)
{
    if (key >= Qt::Key_0 && key <= Qt::Key_8) {
        const int node = key - Qt::Key_0;
        if (node >= Nodes())
            return true;
        Selection.Digit(node);
        Map.Selected_Point = Selection.Selected;
        Editor.Step_Permission = Selection.Step_Permission;
        Redraw_When_Offline();
        CLB_3D_Draw_Diagram();
        return true;
    }
    if (key == Qt::Key_Escape) {
        CLB_3D_Release_Node(0);
        CLB_3D_Draw_Diagram();
        return true;
    }
    const std::pair<int, Map_Arrow> arrows[] = { { Qt::Key_Left, Map_Arrow::Left }, { Qt::Key_Right, Map_Arrow::Right },
        { Qt::Key_Up, Map_Arrow::Up }, { Qt::Key_Down, Map_Arrow::Down } };
    for (const auto& [k, arrow] : arrows)
        if (key == k) {
            if (!Selection.Arrows_Allowed() || Phases.Input_Locked())
                return true;
            Map.Selected_Point = Selection.Selected;
            Editor.Step_Permission = true;
            Keep_Curve_Before_Change();
            if (Editor.CLB_Step_Node(arrow)) {
                Timer_CLB_3D_Btn.start();
                CLB_3D_Restart_Transmit_Timer();
                CLB_3D_Redraw_Diagram();
            }
            return true;
        }
    return false;
}

void Diagram_View_3D::Button_Step(Map_Arrow first, int second)
{
    if (Selection.Selected < 0 || Phases.Input_Locked())
        return;
    if (second >= 0 && !Selection.Diagonals_Allowed())
        return;
    Map.Selected_Point = Selection.Selected;
    Editor.Step_Permission = true;
    Keep_Curve_Before_Change();
    bool changed = Editor.CLB_Step_Node(first);
    if (second >= 0)
        changed = Editor.CLB_Step_Node(Map_Arrow(second)) || changed;
    Timer_CLB_3D_Btn.start();
    if (changed) {
        CLB_3D_Restart_Transmit_Timer();
        CLB_3D_Redraw_Diagram();
    }
}

void Diagram_View_3D::CLB_3D_Restart_Transmit_Timer()
{
    if (Phases.Restart(Services.Connected(), Selection.Selected >= 0, Now_Ms()))
        Timer_CLB_3D_Transmit.start(1000);
}

void Diagram_View_3D::Transmit_Timer_Fired()
{
    switch (Phases.Fire_Due()) {
    case Transmit_Phases_3D::Fired::Send:
        Timer_CLB_3D_Transmit.start(2000);
        if (Services.Connected()) {
            if (Services.Map_Write_Refused()) {
                Put_Curve_Back();
                break;
            }
            Services.Transmit();
            Editor.CLB_Compute_Slopes();
            CLB_3D_Save_Diagram_History();
        }
        break;
    case Transmit_Phases_3D::Fired::Unlock:
    case Transmit_Phases_3D::Fired::Nothing:
        break;
    }
}

void Diagram_View_3D::Keep_Curve_Before_Change()
{
    if (Phases.Current() == Transmit_Phases_3D::Phase::Waiting)
        return;
    Petrol_Before_Change = Map.CLB_Petrol_Points;
    Gas_Before_Change = Map.CLB_Gas_Points;
}

void Diagram_View_3D::Put_Curve_Back()
{
    Map.CLB_Petrol_Points = Petrol_Before_Change;
    Map.CLB_Gas_Points = Gas_Before_Change;
    Editor.CLB_Compute_Slopes();
    CLB_3D_Release_Node(0);
    CLB_3D_Redraw_Diagram();
}

void Diagram_View_3D::Clear_MAP(Request_Code code)
{
    if (!Services.Map_Write_Refused())
        Services.Set_Pending(code, Request_Cause::Control);
}

void Diagram_View_3D::CLB_3D_Save_Diagram_History()
{
    History.Save(Map.CLB_Petrol_Points, Map.CLB_Gas_Points);
}

void Diagram_View_3D::Apply_History_Entry()
{
    History.Last(Map.CLB_Petrol_Points, Map.CLB_Gas_Points);
    Services.Transmit();
    Editor.CLB_Compute_Slopes();
    CLB_3D_Close_History_Popup();
    CLB_3D_Redraw_Diagram();
}

void Diagram_View_3D::CLB_3D_History_Back()
{
    if (Services.Connected() && !Services.Map_Write_Refused() && History.Back())
        Apply_History_Entry();
}

void Diagram_View_3D::CLB_3D_History_Forward()
{
    if (Services.Connected() && !Services.Map_Write_Refused() && History.Forward())
        Apply_History_Entry();
}

void Diagram_View_3D::CLB_3D_Open_History_Popup(double x, double y)
{
    if (Popup)
        return;
    Popup = new Vector_Panel(&Diagram, QStringLiteral("HudPanel_CLB_3D_History"));
    Popup->Set_Bounds(x - 51.5, y - 34, 103, 75);
    auto* label = new Vector_Label(Popup, QStringLiteral("Label_CLB_3D_History_Diagram"));
    label->Set_Bounds(4, 4, 95, 15);
    label->Set_Text(Services.Text(QStringLiteral("Label_CLB_3D_History_Diagram")));
    // The pop-up has a fixed size: a long caption gets a smaller font rather than losing its ends.
    QFont font = label->Font();
    font.setPixelSize(10);
    while (font.pixelSize() > 7 && QFontMetricsF(font).horizontalAdvance(label->Text()) > 93)
        font.setPixelSize(font.pixelSize() - 1);
    label->Set_Font(font);
    font.setPixelSize(10);
    label->Set_Alignment(Qt::AlignCenter);
    auto* back = new Vector_Button(Popup, QStringLiteral("Button_CLB_3D_History_Back"),
        Services.Text(QStringLiteral("Button_CLB_3D_History_Back")));
    back->Set_Bounds(4, 23, 95, 22);
    back->setEnabled(History.Back_Enabled());
    auto* forward = new Vector_Button(Popup, QStringLiteral("Button_CLB_3D_History_Forward"),
        Services.Text(QStringLiteral("Button_CLB_3D_History_Forward")));
    forward->Set_Bounds(4, 49, 95, 22);
    forward->setEnabled(History.Forward_Enabled());
    for (Vector_Button* b : { back, forward }) {
        b->setCursor(Qt::PointingHandCursor);
        b->Set_Font(font);
    }
    // The step closes the pop-up that holds the button: after the click has finished.
    connect(back, &Vector_Item::Clicked, this,
        [this] { QTimer::singleShot(0, this, &Diagram_View_3D::CLB_3D_History_Back); });
    connect(forward, &Vector_Item::Clicked, this,
        [this] { QTimer::singleShot(0, this, &Diagram_View_3D::CLB_3D_History_Forward); });
    Services.Group_Built(14);
}

void Diagram_View_3D::CLB_3D_Close_History_Popup()
{
    if (!Popup)
        return;
    Popup->deleteLater();
    Popup->setVisible(false);
    Popup = nullptr;
}

void Diagram_View_3D::CLB_3D_Map_Control_Count()
{
    if (Services.KR_Model() || Message)
        return;
    Message_Step = 0;
    Editor.Correction_Sums.fill(0);
    Editor.Correction_Counts.fill(0);
    const int M = std::clamp(Map.CLB_MAP_Count, 0, CLB_MAP_Max);
    const MAP_Count_Result_3D r = ::CLB_3D_Map_Control_Count(
        Map.CLB_Petrol_Points.data(), Nodes(), Map.CLB_MAP_Gas.data(), Map.CLB_MAP_Petrol.data(), M);
    std::copy(r.Sums.begin(), r.Sums.end(), Editor.Correction_Sums.begin());
    std::copy(r.Counts.begin(), r.Counts.end(), Editor.Correction_Counts.begin());
    Open_Message_Panel(r.Ask, r.Message);
}

void Diagram_View_3D::Message_Yes()
{
    if (!Message)
        return;
    if (Message_Key == QLatin1String("OK")) {
        Defer(Close_Message, 100);
        return;
    }
    if (Message_Step == 0) {
        Editor.Idle_Marking = Idle_Ticked;
        Editor.CLB_Corrected_Curve(Map.CLB_Gas_Range / 1000);
        std::copy(Editor.Corrected_Map.begin(), Editor.Corrected_Map.end(), Corrected.begin());
        Message_Step = 1;
        CLB_3D_Redraw_Diagram();
        if (auto* l = Message->Find_As<Vector_Label>(QStringLiteral("Label_CLB_3D_Message")))
            l->Set_Text(Services.Text(QStringLiteral("Error_MAP_Ctrl_Transmit")));
        return;
    }
    if (Message_Step == 1) {
        if (Services.Connected() && Services.Map_Write_Refused()) {
            Message_No();
            return;
        }
        for (int i = 0; i < Nodes(); ++i)
            Map.CLB_Gas_Points[size_t(i)] = Corrected[size_t(i)];
        Corrected.fill(0);
        Message_Step = 2;
        CLB_3D_Redraw_Diagram();
        Services.Set_Pending(Request_Code::Send_Corrected_Map, Request_Cause::Confirmed_Question);
        Defer(Close_Message, 100);
    }
}

void Diagram_View_3D::Message_No()
{
    if (Message_Step == 1) {
        Corrected.fill(0);
        CLB_3D_Redraw_Diagram();
    }
    CLB_3D_Close_Message_Panel();
}

void Diagram_View_3D::Open_Message_Panel(bool with_no, const QString& key)
{
    if (Message)
        return;
    Vector_Item* parent = Message_Parent ? Message_Parent : &Diagram;
    const QRectF area = Message_Parent ? Message_Area : QRectF(0, 0, Diagram.Width(), Diagram.Height());
    const double w = parent->Width() * 0.6, h = parent->Height() * 0.2;
    Message = new Vector_Panel(parent, QStringLiteral("HudPanel_CLB_3D_Message"));
    Message->Set_Bounds(area.center().x() - w / 2, area.bottom() - (Message_Parent ? 0 : h), w, h);
    // The inner panel is a third of the outer height and stands a third of its own height from the top.
    const double iw = w * 0.8, ih = h / 3, it = ih / 3;
    auto* inner = new Vector_Panel(Message, QStringLiteral("Panel_CLB_3D_Message"));
    inner->Set_Bounds((w - iw) / 2, it, iw, ih);
    auto* label = new Vector_Label(inner, QStringLiteral("Label_CLB_3D_Message"));
    label->Set_Bounds(0, 0, iw, ih);
    label->Set_Word_Wrap(true);
    label->Set_Alignment(Qt::AlignCenter);
    label->Set_Text(Services.Text(key));
    Message_Key = with_no ? key : QStringLiteral("OK");
    const double bw = (iw - it) / 2;
    const double by = 2 * it + ih;
    auto* first = new Vector_Button(Message, QStringLiteral("Button_CLB_3D_Message_1"),
        with_no ? Services.Text(QStringLiteral("Error_Yes")) : QStringLiteral("OK"));
    first->Set_Bounds(with_no ? (w - iw) / 2 : (w - bw) / 2, by, bw, ih);
    connect(first, &Vector_Item::Clicked, this, [this] { QTimer::singleShot(0, this, &Diagram_View_3D::Message_Yes); });
    if (with_no) {
        auto* second = new Vector_Button(
            Message, QStringLiteral("Button_CLB_3D_Message_2"), Services.Text(QStringLiteral("Error_No")));
        second->Set_Bounds((w - iw) / 2 + bw + it, by, bw, ih);
        connect(
            second, &Vector_Item::Clicked, this, [this] { QTimer::singleShot(0, this, &Diagram_View_3D::Message_No); });
    }
    Services.Group_Built(8);
}

void Diagram_View_3D::CLB_3D_Close_Message_Panel()
{
    if (!Message)
        return;
    Message->setVisible(false);
    Message->deleteLater();
    Message = nullptr;
}
