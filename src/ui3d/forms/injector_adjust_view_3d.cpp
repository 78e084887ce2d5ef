/*
 * Lays a factor editor over the injector rows that Injector_Panels_3D builds. Switching the mode
 * rebuilds those rows, after which this code hides what it does not need and adds its own buttons
 * to the same two panels. Button presses go to the factor editor, which calls back through its
 * services to redraw the factors and to request their transmission. The added items are tracked in
 * one list, so that leaving the mode can delete them, while the hidden row items come back through
 * the rebuild.
 */
#include "ui3d/forms/injector_adjust_view_3d.h"
#include "platform/forms/vector_button.h"
#include "platform/forms/vector_hud.h"
#include "platform/forms/vector_label.h"
#include "platform/forms/vector_shapes.h"
#include "ui3d/forms/injector_panels_3d.h"
#include "ui3d/injector_rows_3d.h"
#include "ui3d/text_helpers_3d.h"
#include <QCursor>

namespace
{

QFont Bold_Font(int pixels)
{
    QFont font;
    font.setPixelSize(pixels);
    font.setBold(true);
    return font;
}

template <class T> T* Child_Named(Vector_Panel& panel, const QString& name)
{
    // Only direct children are searched. Plain graphics items give a null object here and are
    // passed over, and the result is null when no child has both the type and the name.
    for (QGraphicsItem* item : panel.childItems())
        if (auto* object = qobject_cast<T*>(item->toGraphicsObject()); object && object->objectName() == name)
            return object;
    return nullptr;
}

} // namespace

Injector_Adjust_View_3D::Injector_Adjust_View_3D(Injector_Panels_3D& rows, Vector_Panel& petrol, Vector_Panel& gas,
    Injector_Factors_Class& factors, Injector_Adjust_3D_Services services)
    : Rows(rows)
    , Petrol(petrol)
    , Gas(gas)
    , Factors(factors)
    , S(std::move(services))
{
    ADJ_3D_Factor_Editor::Services e;
    e.Connected = [this] { return S.Connected && S.Connected(); };
    e.Send = [this] {
        // The connection is tested at the moment of sending, as it may have gone since the factor
        // was changed.
        if (S.Connected && S.Connected())
            S.Set_Pending_Request(Request_Code::Transmit_Injector_Factors, Request_Cause::Value_Step);
    };
    e.Enable_Buttons = [this](bool on) { Enable_Buttons(on); };
    // The cylinder number is ignored: one changed factor rewrites the labels of all rows.
    e.Show_Factor = [this](int) { ADJ_3D_Show_Factors(); };
    Editor_ = std::make_unique<ADJ_3D_Factor_Editor>(Factors, Transmit_Timer, std::move(e));
    connect(&Transmit_Timer.Timer(), &QTimer::timeout, this, [this] { Editor_->Transmit_Tick(); });
}

Injector_Adjust_View_3D::~Injector_Adjust_View_3D()
{
    Free();
}

void Injector_Adjust_View_3D::ADJ_3D_Toggle_Mode(bool on, int cylinders)
{
    // The order matters. The old buttons go and the editor is cancelled before the rows are
    // rebuilt. The mode flag is set before Build, because the label methods that Build calls do
    // nothing outside the mode. With the mode off, the rebuilt rows are already the normal display
    // and nothing more is added.
    Free();
    Editor_->Cancel();
    ADJ_Mode_3D = on;
    Rows.Adjustment_Mode = on;
    Rows.Inject_3D_Build_Panels(cylinders);
    const bool connected = S.Connected && S.Connected();
    Rows.Inject_3D_Enable_Buttons(connected);
    if (!on)
        return;
    Build();
    Enable_Buttons(true);
    if (Run)
        Run->setEnabled(connected && S.Run);
    // Without a connection the labels keep showing the factors already stored in the program.
    if (connected)
        S.Set_Pending_Request(Request_Code::Read_Injector_Factors, Request_Cause::Read);
}

void Injector_Adjust_View_3D::Build()
{
    // Everything made through this helper is recorded for Free.
    const auto make = [this](auto* object) {
        Built.push_back(object);
        return object;
    };
    const Inject_3D_Rows& g = Rows.Geometry();
    // "-", "+" and "C" share the bar area of each gas row.
    const double area = Inject_3D_Bar_Area(Gas.Width());
    // Three equal buttons and the two gaps between them fill the area: an area of 128 with a gap
    // of 4 would give (128 - 8) / 3 = 40 each.
    const double width = (area - 2 * Inject_3D_Gap) / 3;
    for (int i = 0; i < Rows.Rows_Built(); ++i) {
        const Injector_Panels_3D::Row& row = Rows.Row_At(i);
        const double top = g.Row_Top[size_t(i)];
        const int cylinder = i + 1;
        // The bars and lights belong to Rows, so they are hidden and not deleted. The rebuild on
        // leaving the mode makes them anew.
        row.Gas_Bar->setVisible(false);
        row.Gas_Light->setVisible(false);
        row.Petrol_Light_1->setVisible(false);
        row.Petrol_Light_2->setVisible(false);
        row.Petrol_Bar->setVisible(false);
        const auto button = [&](const char* name, const char* text, int column, int step) {
            auto* b = make(new Vector_Button(
                &Gas, QString::fromLatin1(name) + QString::number(cylinder), QString::fromLatin1(text)));
            b->Set_Bounds(Inject_3D_Bar_Left + column * (width + Inject_3D_Gap), top, width, Inject_3D_Object_Height);
            b->Set_Scale(1, g.Row_Scale);
            b->Set_Font(Bold_Font(10));
            b->setCursor(Qt::PointingHandCursor);
            // Only the two stepping buttons repeat; "C" is the button with step 0.
            b->Repeat = step != 0;
            // The cylinder and step are captured by value, since both locals are gone by the time
            // of a click.
            connect(b, &Vector_Item::Clicked, this,
                [this, cylinder, step] { Editor_->ADJ_3D_Step_Factor(cylinder, step); });
            return b;
        };
        Factor_Row f;
        f.Minus = button("HudButton_ADJ_Minus_", "-", 0, -1);
        f.Plus = button("HudButton_ADJ_Plus_", "+", 1, +1);
        f.One = button("HudButton_ADJ_Clear_", "C", 2, 0);
        Factor_Rows_.push_back(f);
    }
    // The headers: the run button over the petrol "D", "Clear" over the gas "D", the gas caption "Factor".
    const auto header
        = [&](Vector_Panel& panel, Vector_Button* over, const char* name, const QString& text, double x, double w) {
              auto* b = make(new Vector_Button(&panel, QString::fromLatin1(name), text));
              b->Set_Bounds(x, 4, w, Inject_3D_Header_Button_Height);
              b->Set_Scale(1, g.Header_Scale);
              b->Set_Font(Bold_Font(11));
              b->setCursor(Qt::PointingHandCursor);
              if (over)
                  over->setVisible(false);
              return b;
          };
    // The button starts at column 2 and ends one column width, less the gap, beyond the left edge
    // of the bars.
    const double wide = Inject_3D_Bar_Left - Inject_3D_Column_2 - Inject_3D_Gap + Inject_3D_Column_Width;
    Run = header(Petrol, Rows.Petrol_View_Button(), "HudButton_ADJ_Run", S.Lang_Text(QStringLiteral("Start")),
        Inject_3D_Column_2, wide);
    Run->Stays_Pressed = true;
    // The pressed run button carries a frame while a run is on.
    Run_Frame = make(new Vector_Callout(&Petrol, QStringLiteral("Callout_ADJ_Run")));
    Run_Frame->Set_Bounds(Run->x(), Run->y(), Run->Width(), Run->Height());
    Run_Frame->Set_Scale(1, g.Header_Scale);
    // White stands in when no colour service is given.
    Run_Frame->Set_Stroke(S.Colour ? S.Colour("Color_3D_Pressed_Button") : QColor(Qt::white), 2);
    Run_Frame->Set_Corner_Radii(4, 4);
    // The frame has the same bounds as the run button and is made after it, so it stays out of hit
    // testing to leave the clicks to the button.
    Run_Frame->Set_Hit_Test(false);
    Run_Frame->setVisible(false);
    if (Rows.Equalise_Button())
        Rows.Equalise_Button()->setVisible(false);
    connect(Run, &Vector_Item::Clicked, this, [this] {
        if (S.Run)
            S.Run(Run->Is_Pressed());
    });
    Clear = header(Gas, Rows.Gas_View_Button(), "HudButton_ADJ_Clear", S.Lang_Text(QStringLiteral("Clear")),
        Inject_3D_Column_2, wide);
    if (Rows.All_Button())
        Rows.All_Button()->setVisible(false);
    connect(Clear, &Vector_Item::Clicked, this, [this] { Editor_->ADJ_3D_Clear_Factors(); });
    // This label belongs to Rows too; its fuel caption returns with the next rebuild.
    if (auto* caption = Child_Named<Vector_Label>(Gas, QStringLiteral("HudLabel_Gas_Header")))
        caption->Set_Text(S.Lang_Text(QStringLiteral("Factor")));
    Clear_Times();
    ADJ_3D_Show_Factors();
    if (S.Font_Update)
        S.Font_Update(2);
}

void Injector_Adjust_View_3D::Free()
{
    // An item that its panel has already destroyed reads as null here, and deleting null does
    // nothing. The plain pointers are cleared as well, because the other methods test them to see
    // whether the buttons exist.
    for (const QPointer<QGraphicsObject>& object : Built)
        delete object.data();
    Built.clear();
    Factor_Rows_.clear();
    Run = nullptr;
    Run_Frame = nullptr;
    Clear = nullptr;
}

void Injector_Adjust_View_3D::ADJ_3D_Show_Factors()
{
    // Outside the mode the same labels show gas times.
    if (!ADJ_Mode_3D)
        return;
    for (int i = 0; i < Rows.Rows_Built(); ++i)
        Rows.Row_At(i).Gas_Label->Set_Text(ADJ_3D_Factor_Text(Factors.Factor(i + 1)));
}

void Injector_Adjust_View_3D::Enable_Buttons(bool on)
{
    for (const Factor_Row& f : Factor_Rows_)
        for (Vector_Button* b : { f.Minus, f.Plus, f.One })
            b->setEnabled(on);
    if (Clear)
        Clear->setEnabled(on);
    // The run button needs more than the others: a run service and a live connection.
    if (Run)
        Run->setEnabled(on && S.Run && S.Connected && S.Connected());
}

void Injector_Adjust_View_3D::Show_Times(int cylinder, int reference, int test)
{
    if (cylinder < 1 || cylinder > Rows.Rows_Built())
        return;
    const Injector_Panels_3D::Row& row = Rows.Row_At(cylinder - 1);
    // A time of zero or less leaves its label as it was, so the two times can arrive in separate
    // calls. A value of 250 becomes 2.5, shown with two decimals.
    if (reference > 0)
        row.Petrol_Label_1->Set_Text(Fixed_Text_3D(reference / 100.0, 2));
    if (test > 0)
        row.Petrol_Label_2->Set_Text(Fixed_Text_3D(test / 100.0, 2));
}

void Injector_Adjust_View_3D::Clear_Times()
{
    if (!ADJ_Mode_3D)
        return;
    for (int i = 0; i < Rows.Rows_Built(); ++i) {
        Rows.Row_At(i).Petrol_Label_1->Set_Text(QStringLiteral("0,00"));
        Rows.Row_At(i).Petrol_Label_2->Set_Text(QStringLiteral("0,00"));
    }
}

void Injector_Adjust_View_3D::Set_Run_Pressed(bool pressed)
{
    if (!Run)
        return;
    Run->Set_Pressed(pressed);
    if (Run_Frame)
        Run_Frame->setVisible(pressed);
    // The text names what the next press will do.
    Run->Set_Text(S.Lang_Text(pressed ? QStringLiteral("Stop") : QStringLiteral("Start")));
}
