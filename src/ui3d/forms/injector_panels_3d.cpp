/*
 * Builds and drives the injector rows on the petrol and gas panels: one button per cylinder, time
 * labels, fuel lights and bars, with header buttons above them. Live data flows in through
 * Inject_3D_Update_Bars, which only redraws. Presses flow the other way: a click or key changes
 * the look of a button and queues an action, and Inject_3D_Apply_Buttons later reads the pressed
 * buttons, applies the forcing rules and passes the result on. The pressed look of the buttons is
 * thus the source from which the Buttons state is refreshed. Rows and headers are built and freed
 * together, so a non-empty Rows means that the header pointers are set.
 */
#include "ui3d/forms/injector_panels_3d.h"
#include "platform/forms/vector_button.h"
#include "platform/forms/vector_hud.h"
#include "platform/forms/vector_label.h"
#include "platform/forms/vector_shapes.h"
#include "ui3d/action_queue_3d.h"
#include "ui3d/text_helpers_3d.h"
#include <QCursor>
#include <algorithm>

namespace
{

QFont Bold_Font(int pixels, bool bold)
{
    QFont font;
    font.setPixelSize(pixels);
    font.setBold(bold);
    return font;
}

} // namespace

Injector_Panels_3D::Injector_Panels_3D(Vector_Panel& petrol, Vector_Panel& gas, Injector_Panels_3D_Services& services)
    : Petrol(petrol)
    , Gas(gas)
    , Services(services)
{
    Big_Timer.setSingleShot(true);
    Big_Timer.setInterval(3000);
    connect(&Big_Timer, &QTimer::timeout, this, [this] { Inject_3D_Remove_Big_Button(); });
    // Moving over the gas panel offers the big button for all injectors.
    connect(&Gas, &Vector_Item::Mouse_Enter, this, [this] { Inject_3D_Show_Big_Button(); });
    // Both signals are needed: when the big button has timed out with the pointer still on the
    // panel, the next move brings it back without a new entry.
    connect(&Gas, &Vector_Item::Mouse_Move, this, [this](Qt::MouseButtons, QPointF) { Inject_3D_Show_Big_Button(); });
}

Injector_Panels_3D::~Injector_Panels_3D()
{
    Inject_3D_Free_Panels();
}

void Injector_Panels_3D::Inject_3D_Free_Panels()
{
    // The big button is not in Built, so it has to be removed on its own.
    Inject_3D_Remove_Big_Button();
    // The pointers are weak, so items already deleted with their panel are skipped. The members
    // that point at the same items are then reset, since the other methods use empty Rows or null
    // headers as the sign that nothing is built.
    for (const QPointer<QGraphicsObject>& object : Built)
        delete object.data();
    Built.clear();
    Rows.clear();
    All = nullptr;
    All_Frame_ = nullptr;
    Equalise = nullptr;
    Equalise_Frame_ = nullptr;
    Petrol_D = nullptr;
    Petrol_D_Frame = nullptr;
    Gas_D = nullptr;
    Gas_D_Frame = nullptr;
    Petrol_Header = nullptr;
    Gas_Header = nullptr;
    Rows_Geometry = {};
    Buttons = {};
}

void Injector_Panels_3D::Inject_3D_Build_Panels(int cylinders)
{
    // A rebuild starts from nothing, which also drops the pressed state of the previous buttons.
    Inject_3D_Free_Panels();
    Rows_Geometry = Inject_3D_Row_Geometry(Petrol.Height(), cylinders);
    // From here on the geometry's count is used rather than the argument, so the rows, their
    // positions and the button state agree.
    Buttons.Cylinders = Rows_Geometry.Count;
    const auto make = [this](auto* object) {
        Built.push_back(object);
        return object;
    };
    const auto rectangle = [&](Vector_Panel& panel, const QString& name, double x, double top, const char* colour) {
        auto* r = make(new Vector_Rectangle(&panel, name));
        r->Set_Bounds(x, top, Inject_3D_Column_Width, Inject_3D_Object_Height);
        r->Set_Scale(1, Rows_Geometry.Row_Scale);
        r->Set_Fill(Services.Colour(colour));
        r->Set_Hit_Test(false);
        return r;
    };
    const auto label = [&](Vector_Panel& panel, const QString& name, double x, double top) {
        auto* l = make(new Vector_Label(&panel, name));
        l->Set_Bounds(x, top, Inject_3D_Column_Width, Inject_3D_Object_Height);
        l->Set_Scale(1, Rows_Geometry.Row_Scale);
        l->Set_Alignment(Qt::AlignCenter);
        l->Set_Font(Bold_Font(10, true));
        l->Set_Text(Fixed_Text_3D(0, 2));
        l->Set_Hit_Test(false);
        return l;
    };
    // A bar starts with width 0 and gets its length from the first live update.
    const auto bar = [&](Vector_Panel& panel, const QString& name, double top, const char* colour) {
        auto* r = make(new Vector_Rectangle(&panel, name));
        r->Set_Bounds(Inject_3D_Bar_Left, top, 0, Inject_3D_Object_Height);
        r->Set_Scale(1, Rows_Geometry.Row_Scale);
        r->Set_Fill(Services.Colour(colour));
        r->Set_Hit_Test(false);
        return r;
    };
    for (int i = 0; i < Rows_Geometry.Count; ++i) {
        const double top = Rows_Geometry.Row_Top[size_t(i)];
        const QString n = QString::number(i + 1);
        Row row;
        row.Cylinder = make(new Vector_Button(&Gas, QStringLiteral("HudButton_Inject_") + n, n));
        row.Cylinder->Set_Bounds(Inject_3D_Column_1, top, Inject_3D_Column_Width, Inject_3D_Object_Height);
        row.Cylinder->Set_Scale(1, Rows_Geometry.Row_Scale);
        row.Cylinder->Stays_Pressed = true;
        row.Cylinder->setCursor(Qt::PointingHandCursor);
        row.Cylinder->Set_Font(Bold_Font(10, true));
        row.Frame = make(new Vector_Callout(&Gas, QStringLiteral("Callout_Inject_") + n));
        row.Frame->Set_Bounds(Inject_3D_Column_1, top, Inject_3D_Column_Width, Inject_3D_Object_Height);
        row.Frame->Set_Scale(1, Rows_Geometry.Row_Scale);
        row.Frame->Set_Stroke(Services.Colour("Color_3D_Pressed_Button"), 2);
        row.Frame->setVisible(false);
        row.Gas_Light = rectangle(
            Gas, QStringLiteral("Rectangle_Gas_Light_") + n, Inject_3D_Column_2, top, "Color_3D_TLS_Inj_Ligh_Gas");
        row.Gas_Label = label(Gas, QStringLiteral("HudLabel_Gas_Inject_") + n, Inject_3D_Column_2, top);
        row.Gas_Bar = bar(Gas, QStringLiteral("Rectangle_Gas_Bar_") + n, top, "Color_3D_TLS_Inj_Bar_Gas");
        row.Petrol_Light_1 = rectangle(Petrol, QStringLiteral("Rectangle_Pet_Light_1_") + n, Inject_3D_Column_1, top,
            "Color_3D_TLS_Inj_Ligh_Pet_Pet");
        row.Petrol_Label_1 = label(Petrol, QStringLiteral("HudLabel_Pet_Inject_1_") + n, Inject_3D_Column_1, top);
        row.Petrol_Light_2 = rectangle(Petrol, QStringLiteral("Rectangle_Pet_Light_2_") + n, Inject_3D_Column_2, top,
            "Color_3D_TLS_Inj_Ligh_Pet_Gas");
        row.Petrol_Label_2 = label(Petrol, QStringLiteral("HudLabel_Pet_Inject_2_") + n, Inject_3D_Column_2, top);
        row.Petrol_Bar = bar(Petrol, QStringLiteral("Rectangle_Pet_Bar_") + n, top, "Color_3D_TLS_Inj_Bar_Pet");
        // Labels are made without hit testing; only the petrol ones turn it on again, because a
        // left press on them opens an indicator.
        for (auto [petrol_label, kind] :
            { std::pair { row.Petrol_Label_1, 10 }, std::pair { row.Petrol_Label_2, 11 } }) {
            petrol_label->Set_Hit_Test(true);
            // The capture is written as kind = kind because a structured binding cannot be
            // captured directly before C++20.
            connect(petrol_label, &Vector_Item::Mouse_Down, this, [this, kind = kind](Qt::MouseButton button, QPointF) {
                if (button == Qt::LeftButton)
                    Services.Open_Indicator(kind);
            });
        }
        // The row starts out as in petrol mode, with only the first petrol light on, until live
        // data says otherwise.
        row.Gas_Light->setVisible(false);
        row.Petrol_Light_2->setVisible(false);
        // The click forces nothing by itself. It notes that a single cylinder was chosen last,
        // which the forcing rules can read from Buttons, and queues the action. While the
        // injectors are owned elsewhere the click is dropped.
        connect(row.Cylinder, &Vector_Item::Clicked, this, [this] {
            if (Injectors_Owned())
                return;
            Buttons.Single_Selected = true;
            Services.Queue_Action(Action_Queue_3D::Take_Injector_Buttons, 10);
        });
        Rows.push_back(row);
    }
    Build_Headers();
    Services.Font_Update(2);
}

void Injector_Panels_3D::Recolour()
{
    // The colours are looked up again by key, so existing items change without a rebuild. A gas
    // bar in its preheat colour gets the normal one here and returns to preheat with the next live
    // update.
    const auto fill = [this](Vector_Rectangle* r, const char* key) {
        if (r)
            r->Set_Fill(Services.Colour(key));
    };
    for (const Row& row : Rows) {
        fill(row.Gas_Light, "Color_3D_TLS_Inj_Ligh_Gas");
        fill(row.Gas_Bar, "Color_3D_TLS_Inj_Bar_Gas");
        fill(row.Petrol_Light_1, "Color_3D_TLS_Inj_Ligh_Pet_Pet");
        fill(row.Petrol_Light_2, "Color_3D_TLS_Inj_Ligh_Pet_Gas");
        fill(row.Petrol_Bar, "Color_3D_TLS_Inj_Bar_Pet");
        if (row.Frame)
            row.Frame->Set_Stroke(Services.Colour("Color_3D_Pressed_Button"), 2);
    }
}

// Runs at the end of Inject_3D_Build_Panels, because it needs the header scale from the row
// geometry. Each frame is made after its button with the same bounds and stays hidden until the
// state it marks is on.
void Injector_Panels_3D::Build_Headers()
{
    const double scale = Rows_Geometry.Header_Scale;
    const double bar_area = Inject_3D_Bar_Area(Petrol.Width());
    const auto header_button = [&](Vector_Panel& panel, const char* name, const char* text, double x, int pixels) {
        auto* b = new Vector_Button(&panel, QString::fromLatin1(name), QString::fromLatin1(text));
        Built.push_back(b);
        b->Set_Bounds(x, 4, Inject_3D_Column_Width, Inject_3D_Header_Button_Height);
        b->Set_Scale(1, scale);
        b->Set_Font(Bold_Font(pixels, true));
        b->setCursor(Qt::PointingHandCursor);
        return b;
    };
    const auto frame = [&](Vector_Panel& panel, const char* name, double x, const char* colour) {
        auto* f = new Vector_Callout(&panel, QString::fromLatin1(name));
        Built.push_back(f);
        f->Set_Bounds(x, 4, Inject_3D_Column_Width, Inject_3D_Header_Button_Height);
        f->Set_Scale(1, scale);
        f->Set_Stroke(Services.Colour(colour), 2);
        f->setVisible(false);
        return f;
    };
    const auto header_label = [&](Vector_Panel& panel, const char* name, const QString& text) {
        auto* l = new Vector_Label(&panel, QString::fromLatin1(name));
        Built.push_back(l);
        l->Set_Bounds(Inject_3D_Bar_Left, 4, bar_area, Inject_3D_Header_Button_Height);
        l->Set_Scale(1, scale);
        l->Set_Alignment(Qt::AlignRight | Qt::AlignVCenter);
        QFont font = Bold_Font(11, false);
        font.setUnderline(true);
        l->Set_Font(font);
        l->Set_Text(text);
        l->Set_Hit_Test(false);
        return l;
    };
    const QString ms = Services.Lang_Text(QStringLiteral("Dim_MS_Short"));

    Equalise = header_button(Petrol, "Button_3D_Tools_Equalise", "=", Inject_3D_Column_1, 16);
    // Stays disabled until Show_Equalise turns it on, so a rebuild also switches it off.
    Equalise->setEnabled(false);
    Equalise_Frame_ = frame(Petrol, "Callout_3D_Tools_Equalise", Inject_3D_Column_1, "Color_3D_Txt_Complete");
    connect(Equalise, &Vector_Item::Clicked, this, [this] { Services.Equalise(); });
    Petrol_D = header_button(Petrol, "HudButton_Pet_View", "D", Inject_3D_Column_2, 16);
    Petrol_D_Frame = frame(Petrol, "Callout_Pet_View", Inject_3D_Column_2, "Color_3D_Pressed_Button");
    // The view is not switched in the click itself; the press only queues the action.
    connect(Petrol_D, &Vector_Item::Clicked, this,
        [this] { Services.Queue_Action(Action_Queue_3D::Petrol_Values_Column, 100); });
    Petrol_Header = header_label(Petrol, "HudLabel_Pet_Header",
        Services.Lang_Text(QStringLiteral("Label_CLB_3D_Petrol")) + QStringLiteral(", ") + ms);

    All = header_button(Gas, "HudButton_Inject_All", "*", Inject_3D_Column_1, 16);
    All->Stays_Pressed = true;
    All_Frame_ = frame(Gas, "Callout_Inject_All", Inject_3D_Column_1, "Color_3D_Pressed_Button");
    // The counterpart of a cylinder's click: clearing Single_Selected records that all injectors
    // were chosen last.
    connect(All, &Vector_Item::Clicked, this, [this] {
        if (Injectors_Owned())
            return;
        Buttons.Single_Selected = false;
        Services.Queue_Action(Action_Queue_3D::Take_Injector_Buttons, 10);
    });
    Gas_D = header_button(Gas, "HudButton_Gas_View", "D", Inject_3D_Column_2, 16);
    Gas_D->Stays_Pressed = true;
    Gas_D_Frame = frame(Gas, "Callout_Gas_View", Inject_3D_Column_2, "Color_3D_Pressed_Button");
    // The button keeps its pressed look after a click, so a press that is not accepted has to be
    // set back to the real view state.
    connect(Gas_D, &Vector_Item::Clicked, this, [this] {
        // The gas bars' time axis follows the gas pulses, which exist only in gas mode. Elsewhere the press
        // changes nothing but its own look.
        if (Work_State == Work_State_Gas)
            Services.Queue_Action(Action_Queue_3D::Gas_Values_Column, 100);
        else
            Gas_D->Set_Pressed(Gas_View);
    });
    Gas_Header = header_label(
        Gas, "HudLabel_Gas_Header", Services.Lang_Text(QStringLiteral("Label_CLB_3D_Gas")) + QStringLiteral(", ") + ms);
}

void Injector_Panels_3D::Place_Bar(Vector_Rectangle* bar, double left, double width, double row_top) const
{
    // The position is set on every call, but the size only when the width differs, which spares
    // the bar needless resizing while the values stand still.
    bar->setPos(Inject_3D_Bar_Left + left, row_top);
    if (bar->Width() != width)
        bar->Set_Size(QSizeF(width, Inject_3D_Object_Height));
}

void Injector_Panels_3D::Inject_3D_Update_Bars(const Live_State& live, bool preheat, bool blinking)
{
    if (Rows.empty())
        return;
    // Kept for the handlers that run between updates: the gas view button and the text of the big
    // button depend on it.
    Work_State = live.Work_State;
    const double bar_area = Inject_3D_Bar_Area(Petrol.Width());
    // Pulses and axis are worked out only when at least one panel shows the time axis. Both panels
    // share the one axis, so their bars are drawn to the same scale.
    const bool time_axis = Petrol_View || Gas_View;
    Inject_3D_Pulses pulses;
    Inject_3D_Time_Axis axis;
    if (time_axis) {
        pulses = Inject_3D_Pulses_From(live, Rows_Geometry.Count);
        axis = Inject_3D_Make_Time_Axis(pulses, bar_area);
    }
    const bool gas_mode = live.Work_State == Work_State_Gas;
    const QColor gas_colour = Services.Colour(preheat ? "Color_3D_TLS_Inj_Bar_Preheat" : "Color_3D_TLS_Inj_Bar_Gas");
    for (size_t k = 0; k < Rows.size(); ++k) {
        Row& row = Rows[k];
        const double top = Rows_Geometry.Row_Top[k];
        // The fill is touched only when the colour changes, as when preheat begins or ends.
        if (row.Gas_Bar->Fill() != gas_colour)
            row.Gas_Bar->Set_Fill(gas_colour);
        // Without a time axis this is computed from default values and not used, since only the
        // axis branch below reads it.
        const Inject_3D_Bar on_axis = Inject_3D_Axis_Bar(pulses, axis, int(k));
        const auto size_bar = [&](Vector_Rectangle* bar, bool view, int time) {
            if (view) {
                // On the time axis a bar is hidden when no valid axis can be made. As a value bar
                // it is always visible and starts at the left edge.
                bar->setVisible(axis.Valid);
                Place_Bar(bar, on_axis.Left, on_axis.Width, top);
            } else {
                bar->setVisible(true);
                Place_Bar(bar, 0, Inject_3D_Value_Bar_Width(time, bar_area), top);
            }
        };
        // The bars follow the plain times, while the labels below take the separate Shown_ values.
        size_bar(row.Gas_Bar, Gas_View, live.Gas_Time[k]);
        size_bar(row.Petrol_Bar, Petrol_View, live.Petrol_Time[k]);
        // Cleared values are no times: the rows show none.
        row.Gas_Label->Set_Text(live.Valid ? Inject_3D_Time_Text(live.Shown_Gas_Time[k]) : QString());
        const QString petrol_average = live.Valid ? Inject_3D_Time_Text(live.Shown_Petrol_Time[k]) : QString();
        // The petrol time goes to the second petrol column in gas mode and to the first in petrol
        // mode. The column not being written keeps its last text, so the two fuels can be compared
        // after a change.
        if (gas_mode) {
            row.Petrol_Light_1->setVisible(false);
            // While the lights blink they are not switched on here, as that would undo the dark
            // phase on every update. Lights of the other mode are still switched off.
            if (!blinking) {
                row.Gas_Light->setVisible(true);
                row.Petrol_Light_2->setVisible(true);
            }
            row.Petrol_Label_2->Set_Text(petrol_average);
        } else {
            row.Gas_Light->setVisible(false);
            row.Petrol_Light_2->setVisible(false);
            if (!blinking)
                row.Petrol_Light_1->setVisible(true);
            row.Petrol_Label_1->Set_Text(petrol_average);
        }
        // Nor does the other fuel's column keep an average of them, nor a light say which fuel injects.
        if (!live.Valid) {
            (gas_mode ? row.Petrol_Label_1 : row.Petrol_Label_2)->Set_Text(QString());
            // This comes after the mode branches because it has to override the lights they may
            // just have switched on.
            for (Vector_Rectangle* light : { row.Gas_Light, row.Petrol_Light_1, row.Petrol_Light_2 })
                light->setVisible(false);
        }
    }
}

// Copies the pressed look of the buttons into Buttons. It has to run before anything decides on
// that state, as clicks and keys change only the buttons and Single_Selected.
void Injector_Panels_3D::Take_Buttons()
{
    for (size_t k = 0; k < Rows.size(); ++k)
        Buttons.Down[k] = Rows[k].Cylinder->Is_Pressed();
    Buttons.All = All && All->Is_Pressed();
}

void Injector_Panels_3D::Inject_3D_Apply_Buttons()
{
    if (Rows.empty())
        return;
    // The steps depend on their order: read the buttons, let the rules adjust the state, show the
    // adjusted state, hand it on, and only then ask for a request.
    Take_Buttons();
    const bool connected = Services.Connected();
    // The leading :: picks the free function with the rules; without it the name would mean this
    // method.
    const Inject_3D_Apply_Result r = ::Inject_3D_Apply_Buttons(Buttons, connected, Gas_View);
    for (size_t k = 0; k < Rows.size(); ++k) {
        // The state is written back after the rules have run, so a press they turned down is
        // released on screen as well.
        Rows[k].Cylinder->Set_Pressed(Buttons.Down[k]);
        Rows[k].Frame->setVisible(Buttons.Down[k]);
    }
    All->Set_Pressed(Buttons.All);
    All_Frame_->setVisible(Buttons.All);
    // The force request reads the buttons when it is built.
    Services.Forced_Injectors(Buttons.Down);
    if (r.Pending != Request_Code::None)
        Services.Set_Pending_Request(r.Pending, Request_Cause::Control);
    // The view is changed through the queue, just as a press of the gas "D" button would do it.
    if (r.Back_To_Value_Bars)
        Services.Queue_Action(Action_Queue_3D::Gas_Values_Column, 100);
    // The big button has served its purpose; the next move over the gas panel offers a fresh one.
    Inject_3D_Remove_Big_Button();
}

// More than a question: it also makes the "*" button and its frame follow the answer, so "*" looks
// pressed as soon as one cylinder is.
bool Injector_Panels_3D::Inject_3D_Any_On()
{
    if (Rows.empty())
        return false;
    Take_Buttons();
    const bool any = Buttons.Any_On();
    All->Set_Pressed(any);
    All_Frame_->setVisible(any);
    return any;
}

// Sets the look of every button and passes on the new state, but sets no request. A caller that
// wants the controller to act has to see to that.
void Injector_Panels_3D::Inject_3D_Set_All(bool down)
{
    if (Rows.empty())
        return;
    All->Set_Pressed(down);
    All_Frame_->setVisible(down);
    for (Row& row : Rows) {
        row.Cylinder->Set_Pressed(down);
        row.Frame->setVisible(down);
    }
    Take_Buttons();
    Services.Forced_Injectors(Buttons.Down);
}

void Injector_Panels_3D::Inject_3D_Enable_Buttons(bool on)
{
    // The wish is stored apart from the outcome. If buttons are switched on while a run owns the
    // injectors, they stay disabled, and Set_Run_Owns_Injectors can enable them later by applying
    // the stored wish again.
    Buttons_On = on;
    const bool usable = on && !Injectors_Owned();
    if (All)
        All->setEnabled(usable);
    if (Big)
        Big->setEnabled(usable);
    for (Row& row : Rows) {
        // Mono injection locks the single cylinders only; "*" and the big button stay usable
        // because they force all injectors.
        row.Cylinder->setEnabled(usable && !Mono);
        // A button that cannot force is not left pressed.
        if (Mono && row.Cylinder->Is_Pressed())
            row.Cylinder->Set_Pressed(false);
    }
}

void Injector_Panels_3D::Set_Run_Owns_Injectors(bool owned)
{
    Run_Owned = owned;
    Inject_3D_Enable_Buttons(Buttons_On);
}

void Injector_Panels_3D::Inject_3D_Set_Mono_Injection(bool mono)
{
    if (mono == Mono)
        return;
    Mono = mono;
    // Has to be read before Inject_3D_Enable_Buttons, which releases the pressed cylinders in mono
    // mode and would make the answer false every time.
    const bool any_pressed
        = std::any_of(Rows.begin(), Rows.end(), [](const Row& r) { return r.Cylinder->Is_Pressed(); });
    Inject_3D_Enable_Buttons(Buttons_On);
    // Releasing the buttons changes only their look, so the action is queued to have the new state
    // taken over. Leaving mono mode presses nothing and needs no action.
    if (mono && any_pressed)
        Services.Queue_Action(Action_Queue_3D::Take_Injector_Buttons, 10);
}

// The time axis can leave bars shifted or hidden. This puts them back at the left edge and makes
// them visible; their width is corrected by the next live update.
void Injector_Panels_3D::Reset_Bars(bool petrol)
{
    for (size_t k = 0; k < Rows.size(); ++k) {
        Vector_Rectangle* bar = petrol ? Rows[k].Petrol_Bar : Rows[k].Gas_Bar;
        bar->setPos(Inject_3D_Bar_Left, Rows_Geometry.Row_Top[k]);
        bar->setVisible(true);
    }
}

void Injector_Panels_3D::Inject_3D_Toggle_Petrol_View()
{
    if (!Petrol_D)
        return;
    Reset_Bars(true);
    // The bars take their new form with the next live update. Until then only the button text ("V"
    // while the time axis is on, "D" otherwise) and the frame show the change.
    Petrol_View = !Petrol_View;
    Petrol_D->Set_Text(Petrol_View ? QStringLiteral("V") : QStringLiteral("D"));
    Petrol_D_Frame->setVisible(Petrol_View);
}

void Injector_Panels_3D::Inject_3D_Toggle_Gas_View()
{
    if (!Gas_D)
        return;
    Reset_Bars(false);
    Gas_View = !Gas_View;
    Gas_D->Set_Text(Gas_View ? QStringLiteral("V") : QStringLiteral("D"));
    // The switch comes from the queue and not from the click, so the pressed look is set to match
    // the view whatever caused the change.
    Gas_D->Set_Pressed(Gas_View);
    Gas_D_Frame->setVisible(Gas_View);
}

void Injector_Panels_3D::Inject_3D_Show_Big_Button()
{
    // An existing button is left alone and its timer is not restarted, so it goes three seconds
    // after it appeared even if the pointer keeps moving. In adjustment mode its place is taken by
    // the factor buttons.
    if (Big || Rows.empty() || Adjustment_Mode)
        return;
    const Inject_3D_Rect place = Inject_3D_Big_Button_Place(Rows_Geometry, Gas.Width());
    // The text names the fuel not in use now: petrol in gas mode, gas otherwise.
    const bool gas_mode = Work_State == Work_State_Gas;
    Big = new Vector_Button(&Gas, QStringLiteral("HudButton_Big_Gas"),
        Services.Lang_Text(gas_mode ? QStringLiteral("Label_CLB_3D_Petrol") : QStringLiteral("Label_CLB_3D_Gas")));
    Big->Set_Bounds(place.X, place.Y, place.Width, place.Height);
    Big->Set_Font(Bold_Font(20, true));
    Big->setCursor(Qt::PointingHandCursor);
    // It takes over the enabled state of "*", since it acts in that button's place.
    Big->setEnabled(All && All->isEnabled());
    connect(Big, &Vector_Item::Clicked, this, [this] {
        if (!All)
            return;
        // The click toggles "*" and then takes the same path as a click on "*" itself.
        All->Set_Pressed(!All->Is_Pressed());
        Buttons.Single_Selected = false;
        Services.Queue_Action(Action_Queue_3D::Take_Injector_Buttons, 10);
    });
    Big_Timer.start();
    Services.Font_Update(15);
}

void Injector_Panels_3D::Inject_3D_Remove_Big_Button()
{
    Big_Timer.stop();
    if (!Big)
        return;
    // The button may be the one whose click led here: it goes once its event is over.
    Big->hide();
    Big->deleteLater();
    // Cleared at once although the object lives on until the event loop deletes it, so that a new
    // big button can be made in the meantime.
    Big = nullptr;
}

// The keyboard's way to the same buttons: 0 toggles "*", 1 up to the number of rows toggles that
// cylinder, and other numbers are ignored. The button has to be toggled here by hand, as there is
// no click to do it, before the same action is queued.
void Injector_Panels_3D::Toggle_Injector(int n)
{
    if (Rows.empty() || Injectors_Owned())
        return;
    if (n == 0) {
        All->Set_Pressed(!All->Is_Pressed());
        Buttons.Single_Selected = false;
    } else if (n >= 1 && n <= int(Rows.size())) {
        Vector_Button* b = Rows[size_t(n - 1)].Cylinder;
        // With mono injection only all injectors are forced: a cylinder's key presses nothing.
        if (Mono)
            return;
        b->Set_Pressed(!b->Is_Pressed());
        Buttons.Single_Selected = true;
    } else {
        return;
    }
    Services.Queue_Action(Action_Queue_3D::Take_Injector_Buttons, 10);
}

// Use and highlight go together: the frame is visible exactly when the button can be pressed. A
// rebuild resets both to off, so the caller has to turn them on again afterwards.
void Injector_Panels_3D::Show_Equalise(bool on)
{
    if (!Equalise)
        return;
    Equalise->setEnabled(on);
    Equalise_Frame_->setVisible(on);
}
