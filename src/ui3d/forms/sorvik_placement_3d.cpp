#include "ui3d/forms/sorvik_placement_3d.h"
#include "ui3d/forms/form_3d_indic.h"
#include "ui3d/forms/form_3d_tools.h"
#include "ui3d/forms/form_clb_3d.h"
#include "ui3d/forms/title_buttons_3d.h"
#include "ui3d/forms/window_3d_look.h"
#include <QScreen>
#include <algorithm>

Sorvik_Placement_3D::Sorvik_Placement_3D(TForm_CLB_3D& main, TForm_3D_Indic& indic, TForm_3D_Tools& tools)
    : Main(main)
    , Indic(indic)
    , Tools(tools)
{
}

QRect Sorvik_Placement_3D::Screen_Area() const
{
    if (Screen_Work_Area)
        return Screen_Work_Area();
    const QScreen* screen = Main.screen();
    return screen ? screen->availableGeometry() : QRect(0, 0, 1366, 768);
}

QRect Sorvik_Placement_3D::Work_Area() const
{
    return Screen_Area().marginsRemoved(HUD_Margins_3D);
}

QRect Sorvik_Placement_3D::Fit_Main(QRect place) const
{
    // No larger than the room the docked windows leave, so that they stay beside it on the screen.
    const QSize free = Window_3D_Full_Screen_Place(Work_Area(), Positions.Tools_Pos,
        TForm_3D_Tools::Design_Client.width(), Positions.Indic_Pos, TForm_3D_Indic::Design_Client.height())
                           .size();
    const QRect screen = Screen_Area();
    place.setWidth(std::min(place.width(), free.width()));
    place.setHeight(std::min(place.height(), free.height()));
    place.moveLeft(std::clamp(place.left(), screen.left(), screen.right() + 1 - place.width()));
    place.moveTop(std::clamp(place.top(), screen.top(), screen.bottom() + 1 - place.height()));
    return place;
}

Indic_Dock_Input Sorvik_Placement_3D::Dock_Input() const
{
    Indic_Dock_Input in;
    in.Work_Area = Work_Area();
    in.Main = Main.Placement().Geometry();
    in.Height = TForm_3D_Indic::Design_Client.height();
    in.Control_Dock = Tools_Dock;
    in.Current = Indic.Placement().Geometry();
    return in;
}

Tools_Dock_Input Sorvik_Placement_3D::Tools_Input() const
{
    Tools_Dock_Input in;
    in.Work_Area = Work_Area();
    in.Main = Main.Placement().Geometry();
    in.Width = TForm_3D_Tools::Design_Client.width();
    in.Design_Height = TForm_3D_Tools::Design_Client.height();
    in.Indic_Height = TForm_3D_Indic::Design_Client.height();
    in.Indic_Dock = Indic_Dock;
    return in;
}

void Sorvik_Placement_3D::Place_At_Start()
{
    Size_Main(Main.Placement().Geometry().size());
    Tools_Dock = 4;
    Place_Tools();
    Tools_Dock = Positions.Tools_Pos;
    Place_Tools();
    Place_Indic();
    Place_Tools();
    // Full screen leaves room for the docked windows only once their places are known.
    if (Full_Screen) {
        Size_Main(Main.Placement().Geometry().size());
        Dock_Windows();
    }
}

void Sorvik_Placement_3D::Place_Tools()
{
    Tools_Dock_Result placed = ::Place_Tools_3D(Tools_Dock, Tools_Input(), Tools.Placement().Geometry());
    // Beside a main window that fills the screen (full screen) the place would lie off the screen: the window
    // stays on it, over the main window's edge, so that its buttons can still be reached.
    const QRect work = Work_Area();
    QRect& place = placed.Place;
    if (Full_Screen) {
        place.moveLeft(
            std::clamp(place.left(), work.left() - 12, std::max(work.left() - 12, work.right() + 15 - place.width())));
        place.moveTop(
            std::clamp(place.top(), work.top() - 12, std::max(work.top() - 12, work.bottom() + 15 - place.height())));
    }
    // A position that fell back is kept as its fallback.
    if (placed.Dock != Tools_Dock) {
        Tools_Dock = placed.Dock;
        Positions.Tools_Pos = placed.Dock;
    }
    Tools.Placement().Set_Geometry(placed.Place);
}

void Sorvik_Placement_3D::Place_Indic()
{
    const Indic_Dock_Result placed = ::Place_Indic_3D(Indic_Dock, Dock_Input());
    Indic_Dock = placed.Dock;
    // Beside a full-screen main window the window would reach past the screen: it keeps to the screen (its
    // transparent margin may lie beyond), so that every value stays in sight.
    QRect place = placed.Place;
    if (Full_Screen && Main.screen()) {
        const QRect room = Work_Area().adjusted(-12, -12, 14, 14);
        place.setWidth(std::min(place.width(), room.width()));
        place.setHeight(std::min(place.height(), room.height()));
        place.moveLeft(std::clamp(place.left(), room.left(), room.right() + 1 - place.width()));
        place.moveTop(std::clamp(place.top(), room.top(), room.bottom() + 1 - place.height()));
    }
    Indic.Placement().Set_Geometry(place);
}

void Sorvik_Placement_3D::Dock_Windows()
{
    Place_Tools();
    Place_Indic();
}

void Sorvik_Placement_3D::Toggle_Full_Screen()
{
    Full_Screen = !Full_Screen;
    Size_Main(TForm_CLB_3D::Design_Client);
    Dock_Windows();
}

void Sorvik_Placement_3D::Size_Main(QSize size)
{
    QRect place = Main.Placement().Geometry();
    if (Full_Screen)
        place = Full_Screen_Place();
    else
        place.setSize(size);
    Sizing_Main = true;
    Main.Placement().Set_Geometry(place);
    Sizing_Main = false;
    Main.Maximise_Button().Set_Look(Full_Screen);
}

QRect Sorvik_Placement_3D::Full_Screen_Place() const
{
    return Window_3D_Full_Screen_Place(Work_Area(), Tools_Dock, 205, Indic_Dock == 0 ? Positions.Indic_Pos : Indic_Dock,
        TForm_3D_Indic::Design_Client.height());
}

bool Sorvik_Placement_3D::Main_Moved_By_User()
{
    if (Sizing_Main)
        return false;
    if (Full_Screen) {
        const QSize free = Full_Screen_Place().size();
        const QSize now = Main.Placement().Geometry().size();
        if (now.width() < free.width() || now.height() < free.height()) {
            Full_Screen = false;
            Main.Maximise_Button().Set_Look(false);
        }
    }
    return true;
}

QRect Sorvik_Placement_3D::Snap_Indic(const QRect& proposed)
{
    const int width = TForm_3D_Indic::Design_Client.width();
    Indic_Dock_Result snapped = Snap_Indic_3D(proposed, width, Dock_Input());
    // The Control window makes room: beside an Indication window at a screen edge it gives up that height, and
    // away from the edges it takes the whole height at a screen edge or the main window's beside it.
    int tools = Tools_Dock;
    if (snapped.Dock == 1 || snapped.Dock == 5) {
        if (tools == 1 || tools == 5)
            ++tools;
    } else if (tools == 2 || tools == 6) {
        --tools;
    } else if (tools == 3 || tools == 7) {
        ++tools;
    }
    if (tools != Tools_Dock) {
        Tools_Dock = tools;
        Positions.Tools_Pos = tools;
        snapped = Snap_Indic_3D(proposed, width, Dock_Input());
    }
    Indic_Dock = snapped.Dock;
    if (tools != 0)
        Place_Tools();
    if (snapped.Dock == 0)
        return snapped.Place;
    Positions.Indic_Pos = snapped.Dock;
    // Docked, it takes the dock's own place, which meets the Control window's edge exactly (the snap's overlap
    // is 2 pixels larger).
    return ::Place_Indic_3D(snapped.Dock, Dock_Input()).Place;
}

QRect Sorvik_Placement_3D::Snap_Tools(const QRect& proposed)
{
    const std::optional<Tools_Snap_Result> snapped = Snap_Tools_3D(proposed, Tools_Input());
    if (!snapped)
        return proposed;
    Tools_Dock = snapped->Dock;
    Positions.Tools_Pos = snapped->Dock;
    if (snapped->Indic_Dock) {
        Indic_Dock = *snapped->Indic_Dock;
        Positions.Indic_Pos = Indic_Dock;
    }
    // The Indication window makes room, or takes its width back.
    Place_Indic();
    return snapped->Place;
}
