/*
 * Wires the main window's view buttons and draggable controls, and resizes the diagram when it is
 * maximised; two further routines pass the work state to the Control window's callbacks and size a
 * hidden zone bar in the Indication window. The constructor looks items up by name in the finished
 * main window, so that window and the program's placement must exist before it runs. A drag goes
 * from press through move to release: the press sets a shared flag and the release writes the
 * place into the placement's positions. A missing item mostly just drops its own feature.
 */
#include "ui3d/forms/sorvik_main_views_3d.h"
#include "platform/forms/vector_button.h"
#include "platform/forms/vector_item.h"
#include "platform/forms/vector_shapes.h"
#include "ui3d/forms/diagram_view_3d.h"
#include "ui3d/forms/form_3d_indic.h"
#include "ui3d/forms/form_3d_tools.h"
#include "ui3d/forms/form_clb_3d.h"
#include "ui3d/forms/sorvik_diagram_3d.h"
#include "ui3d/forms/sorvik_placement_3d.h"
#include "ui3d/forms/sorvik_program.h"
#include "ui3d/forms/view_turns_3d.h"
#include "ui3d/forms/window_3d_look.h"
#include "ui3d/mini_traces_3d.h"
#include "ui3d/view_geometry_3d.h"

namespace
{
// Left to right, in the same order as the rectangles in Indic_Zone_Bar_Size: the two lists are
// paired by index, so a change of order here must be made there too.
const char* const Zone_Names[] = { "Rectangle_JET_Red_L", "Rectangle_JET_Yellow_L", "Rectangle_JET_Green",
    "Rectangle_JET_Yellow_R", "Rectangle_JET_Red_R" };

// setPos works in the parent's coordinates, so the diagram's rectangle is mapped into those of the
// object's parent before anything is compared or clamped.
QRectF Diagram_Area_In(const Vector_Item& object, const Vector_Item& area)
{
    return area.mapRectToItem(object.parentItem(), QRectF(QPointF(), area.Size()));
}

// The place kept from the last run, on the diagram (the object's parent may lie under the diagram).
void Place_On_Diagram(Vector_Item& object, const Vector_Item& area, std::optional<int> x, std::optional<int> y)
{
    // Half a place counts as none: the object then stays where the window's layout put it.
    if (!x || !y)
        return;
    const QRectF diagram = Diagram_Area_In(object, area);
    // The kept place counts from the diagram's top left corner: with that corner at (10, 60), a
    // kept (30, 40) gives (40, 100). The clamp pulls in a place that no longer fits the diagram.
    object.setPos(Diagram_3D_Clamp_Object(diagram.topLeft() + QPointF(*x, *y), object.Size(), diagram));
}

// Presses on `handle` that `starts` accepts drag `object` by the pointer's movement, held inside the diagram;
// `dragging` tells the program, and the place on the diagram is kept in `x` and `y` when the button goes up.
void Drag_Over_Diagram(Vector_Item& handle, Vector_Item& object, Vector_Item& area, bool& dragging,
    std::optional<int>& x, std::optional<int>& y, std::function<bool(Qt::MouseButton)> starts)
{
    struct Drag {
        QPointF Start_Pointer;
        QPointF Start_Place;
    };
    // The three handlers share one start record, which lives as long as their connections. The
    // flag and the two coordinates are held by reference instead, so their owners must outlive the
    // handle's mouse signals.
    auto drag = std::make_shared<Drag>();
    Vector_Item* h = &handle;
    Vector_Item* o = &object;
    Vector_Item* a = &area;
    QObject::connect(h, &Vector_Item::Mouse_Down, h,
        [h, o, drag, &dragging, starts = std::move(starts)](Qt::MouseButton pressed, QPointF at) {
            if (!starts(pressed))
                return;
            dragging = true;
            // Measured in the object's parent, because the handle moves along with the object and
            // its own coordinates would shift under the pointer.
            drag->Start_Pointer = h->mapToItem(o->parentItem(), at);
            drag->Start_Place = o->pos();
        });
    QObject::connect(h, &Vector_Item::Mouse_Move, h, [h, o, a, drag, &dragging](Qt::MouseButtons, QPointF at) {
        if (!dragging)
            return;
        // The movement counts from the press, not from the last move: pressed at 130 with the
        // object at 100, a pointer at 150 puts it at 120. An object held at the edge therefore
        // meets the pointer again when it comes back.
        const QPointF moved = h->mapToItem(o->parentItem(), at) - drag->Start_Pointer;
        o->setPos(Diagram_3D_Clamp_Object(drag->Start_Place + moved, o->Size(), Diagram_Area_In(*o, *a)));
    });
    QObject::connect(h, &Vector_Item::Mouse_Up, h, [o, a, &dragging, &x, &y](Qt::MouseButton, QPointF) {
        if (!dragging)
            return;
        dragging = false;
        // Stored relative to the diagram, as Place_On_Diagram reads it back; the fraction is cut
        // off, so 57.8 is kept as 57.
        const QPointF on_diagram = o->pos() - Diagram_Area_In(*o, *a).topLeft();
        x = int(on_diagram.x());
        y = int(on_diagram.y());
    });
}
}

Sorvik_Main_Views_3D::Sorvik_Main_Views_3D(Sorvik_Program& program)
    : Program(program)
{
    TForm_CLB_3D& w = *Program.Form_CLB_3D;
    Turns = std::make_unique<View_Turns_3D>(w.HUD(), Animator, Program.Context.Random);
    // Both windows are looked up at each change, since either may not exist when the turns are set
    // up.
    Turns->Look_Changed = [this] {
        if (Program.Form_3D_Tools)
            Window_3D_Copy_Look(Program.Form_CLB_3D->HUD(), Program.Form_3D_Tools->HUD());
        if (Program.Form_3D_Indic)
            Window_3D_Copy_Look(Program.Form_CLB_3D->HUD(), Program.Form_3D_Indic->HUD());
    };
    auto button = [&w](const char* name) { return w.Find_As<Vector_Button>(QString::fromLatin1(name)); };
    const std::pair<const char*, void (View_Turns_3D::*)()> views[]
        = { { "HudButton_Left", &View_Turns_3D::Turn_Left }, { "HudButton_Center", &View_Turns_3D::Center },
              { "HudButton_Right", &View_Turns_3D::Turn_Right }, { "HudButton_Flip", &View_Turns_3D::Flip } };
    // The member pointer is copied into the lambda because the loop's binding ends with each pass.
    for (const auto& [name, turn] : views)
        if (Vector_Button* b = button(name))
            QObject::connect(b, &Vector_Item::Clicked, b, [this, act = turn] { (Turns.get()->*act)(); });

    if (Vector_Button* max = button("HudButton_CLB_3D_Max")) {
        max->Stays_Pressed = true;
        QObject::connect(max, &Vector_Item::Clicked, max, [this, max] { Set_Max_View(max->Is_Pressed()); });
    }

    Vector_Item* area = w.Find(QStringLiteral("Layout_CLB_3D_Diagram"));
    if (!area)
        return;
    // The point-move cluster moves with the right button, or with any button while no node is chosen (a left
    // press then steps nothing); the auto-calibration button with the right button only.
    if (Vector_Item* cluster = w.Find(QStringLiteral("Layout_CLB_3D_Control_Point"))) {
        // Each button of the cluster is a handle for the whole cluster, and they share one flag
        // and one kept place.
        for (QGraphicsItem* child : cluster->childItems())
            if (auto* b = dynamic_cast<Vector_Button*>(child))
                Drag_Over_Diagram(*b, *cluster, *area, Cluster_Dragging, Program.Placement->Positions.Ctrl_X,
                    Program.Placement->Positions.Ctrl_Y, [this](Qt::MouseButton pressed) {
                        // Decided at each press, so the current node choice counts; without a
                        // diagram only the right button drags.
                        return pressed == Qt::RightButton
                            || (Program.Diagram && Program.Diagram->View->Selection.Selected < 0);
                    });
        Place_On_Diagram(*cluster, *area, Program.Placement->Positions.Ctrl_X, Program.Placement->Positions.Ctrl_Y);
    }
    if (Vector_Button* acb = button("HudButton_3D_ACB")) {
        Drag_Over_Diagram(*acb, *acb, *area, ACB_Dragging, Program.Placement->Positions.ACB_X,
            Program.Placement->Positions.ACB_Y, [](Qt::MouseButton pressed) { return pressed == Qt::RightButton; });
        Place_On_Diagram(*acb, *area, Program.Placement->Positions.ACB_X, Program.Placement->Positions.ACB_Y);
    }
}

Sorvik_Main_Views_3D::~Sorvik_Main_Views_3D() = default;

// Can be called with the state already shown: the growth is then 0 and nothing drifts.
void Sorvik_Main_Views_3D::Set_Max_View(bool on)
{
    TForm_CLB_3D& w = *Program.Form_CLB_3D;
    Program.Settings_3D.CLB_View_Full_SCR = on;
    if (auto* max = w.Find_As<Vector_Button>(QStringLiteral("HudButton_CLB_3D_Max"))) {
        max->Set_Pressed(on);
        // Turning about the middle keeps the button in its place.
        max->setTransformOriginPoint(max->Width() / 2, max->Height() / 2);
        max->Set_Rotation(on ? 180 : 0);
    }
    Vector_Item* panel = w.Find(QStringLiteral("HudPanel_CLB_3D_Diagram"));
    Vector_Item* area = w.Find(QStringLiteral("Layout_CLB_3D_Diagram"));
    if (!panel || !area)
        return;
    const Main_Panels_3D p = CLB_3D_Main_Panels(on);
    // Taken before the panel is resized, as the difference from its present height: from 400 to
    // 550 it is 150, and on the way back -150. The items below move by this same amount.
    const qreal grown = p.Diagram.height() - panel->Height();
    panel->Set_Bounds(p.Diagram.x(), p.Diagram.y(), p.Diagram.width(), p.Diagram.height());
    area->Set_Size(QSizeF(area->Width(), area->Height() + grown));
    // What hangs at the diagram's bottom keeps its place there.
    if (Vector_Item* petrol = w.Find(QStringLiteral("Label_CLB_3D_Petrol")))
        petrol->setPos(petrol->pos() + QPointF(0, grown));
    // Comes after the diagram area's resize, so that the clamp uses the new height.
    if (Vector_Item* cluster = w.Find(QStringLiteral("Layout_CLB_3D_Control_Point")))
        cluster->setPos(Diagram_3D_Clamp_Object(
            cluster->pos() + QPointF(0, grown), cluster->Size(), QRectF(area->pos(), area->Size())));
    if (Vector_Item* buttons = w.Find(QStringLiteral("HudPanel_CLB_3D_Color")))
        buttons->Set_Bounds(p.View_Buttons.x(), p.View_Buttons.y(), p.View_Buttons.width(), p.View_Buttons.height());
    for (const char* name : { "HudPanel_CLB_3D_OSC_Lambda", "HudPanel_CLB_3D_OSC" })
        if (Vector_Item* traces = w.Find(QString::fromLatin1(name)))
            traces->setVisible(p.Traces_Visible);
    Diagram_View_3D* diagram = Program.Diagram ? Program.Diagram->View.get() : nullptr;
    if (!diagram)
        return;
    // Needs the panel's new bounds, mapped to the window's layout.
    diagram->Message_Area = panel->mapRectToItem(&w.Layout(), QRectF(QPointF(), panel->Size()));
    // The old objects are freed before new ones are created, and the redraw and the values follow
    // on the new set.
    diagram->CLB_3D_Free_Diagram_Objects();
    diagram->CLB_3D_Create_Diagram_Objects();
    diagram->CLB_3D_Redraw_Diagram();
    diagram->CLB_3D_Positions_To_Values();
}

void Sorvik_Program::CLB_3D_Apply_Work_Mode()
{
    if (!Main_Window_Ready_3D)
        return;
    const int state = Context.Live.Work_State;
    // An adjustment keeps its averaging through a change of work state; the lamps below follow the
    // state in either case.
    if (!In_Adjustment_Mode() && Tools_Restart_Averaging)
        Tools_Restart_Averaging(state == Work_State_Gas);
    if (Tools_Show_Lamps)
        Tools_Show_Lamps(state);
}

void Sorvik_Program::Indic_Zone_Bar_Size(const Zone_Bar_3D& bar)
{
    if (!Form_3D_Indic)
        return;
    auto* image = Form_3D_Indic->Find_As<Vector_Image>(QStringLiteral("Image_GEN_Jets"));
    // Built at the first call and found by name afterwards, so later calls only resize it.
    if (!image) {
        // Never shown: the Indication window keeps the bar only at its size.
        image = new Vector_Image(&Form_3D_Indic->Layout(), QStringLiteral("Image_GEN_Jets"));
        image->setVisible(false);
        image->Set_Hit_Test(false);
        for (const char* name : Zone_Names)
            new Vector_Rectangle(image, QString::fromLatin1(name));
        new Vector_Rectangle(image, QStringLiteral("Rectangle_JET_Current"));
    }
    constexpr qreal Height = 10;
    image->Set_Bounds(0, 0, bar.Bar_Width, Height);
    const Zone_Bar_3D::Rect rects[] = { bar.Red_L, bar.Yellow_L, bar.Green, bar.Yellow_R, bar.Red_R };
    for (size_t i = 0; i < std::size(rects); ++i)
        if (Vector_Item* r = image->Find(QString::fromLatin1(Zone_Names[i])))
            r->Set_Bounds(rects[i].Left, 0, rects[i].Width, Height);
    // Only the marker's size is set here; it is put at the left end each time.
    if (Vector_Item* marker = image->Find(QStringLiteral("Rectangle_JET_Current")))
        marker->Set_Bounds(0, 0, Zone_Bar_3D::Marker_Width, Height);
}
