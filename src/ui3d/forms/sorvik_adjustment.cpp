/*
 * Adds the adjustment mode to the injector rows and carries the injector factors to and from a
 * file. Create_Adjustment makes the mode's view with its callbacks and then the run that works on
 * it; until that has succeeded Adjust is null and the mode's methods do nothing. Toggle_Adjustment
 * switches the rows over, and Adjust_Live rebuilds them when the configured cylinder count
 * changes. The factors sit in the shared calibration data, so saving and loading work without the
 * view.
 */
#include "config/configuration.h"
#include "config/key_file.h"
#include "config/settings.h"
#include "platform/forms/vector_button.h"
#include "platform/forms/vector_hud.h"
#include "platform/forms/vector_shapes.h"
#include "ui3d/forms/form_3d_tools.h"
#include "ui3d/forms/form_clb_3d.h"
#include "ui3d/forms/injector_adjust_view_3d.h"
#include "ui3d/forms/injector_panels_3d.h"
#include "ui3d/forms/sorvik_adjust_run.h"
#include "ui3d/forms/sorvik_injectors_3d.h"
#include "ui3d/forms/sorvik_look_3d.h"
#include "ui3d/forms/sorvik_program.h"
#include "ui3d/forms/sorvik_tools_3d.h"

void Sorvik_Injectors_3D::Create_Adjustment(Vector_Panel& petrol, Vector_Panel& gas)
{
    TForm_3D_Tools& tools = *Program.Form_3D_Tools;
    auto* adj_button = tools.Find_As<Vector_Button>(QStringLiteral("Button_3D_Tools_ADJ"));
    auto* adj_panel = tools.Find_As<Vector_Panel>(QStringLiteral("HudPanel_3D_Tools_ADJ"));
    if (!adj_button || !adj_panel)
        return;

    Program_Context& context = Program.Context;
    Sorvik_Look_3D& look = *Program.Look;
    Injector_Adjust_3D_Services s;
    // The callbacks hold references to the program's context and look and to this object, so these
    // must outlive the view that gets them.
    s.Connected = [&context] { return context.Link.Link_Connected; };
    s.Set_Pending_Request
        = [this](Request_Code request, Request_Cause cause) { Program.Tools_3D->Set_Pending_Request(request, cause); };
    s.Colour = [&look](const char* key) { return look.Colour(key); };
    s.Lang_Text = [&context](const QString& key) { return context.Lang_Text(key); };
    s.Font_Update = [&look](int id) { look.Font_3D_Queue_Update(id); };
    // Adjust_Run is made after the view, so it is looked up at the press; the view must not call
    // this while it is being constructed.
    s.Run = [this](bool start) { Adjust_Run->ADJ_3D_Run_Toggle(start); };
    s.Refused = [this] { return Program.Command_Refused_By_Class_35(); };
    Adjust = std::make_unique<Injector_Adjust_View_3D>(*Rows, petrol, gas, context.Calibration.Factors, s);
    // The run keeps a reference to the view, so the view comes first and has to live as long as
    // the run.
    Adjust_Run = std::make_unique<Sorvik_Adjust_Run>(Program, *Adjust);

    // The pressed adjustment button carries a frame while the mode is on.
    Adjust_Button = adj_button;
    Adjust_Frame = new Vector_Callout(adj_panel, QStringLiteral("Callout_3D_Tools_ADJ"));
    Adjust_Frame->Set_Bounds(adj_button->x(), adj_button->y(), adj_button->Width(), adj_button->Height());
    Adjust_Frame->Set_Stroke(look.Colour("Color_3D_Pressed_Button"), 2);
    // The frame covers the whole button; without this it could take the clicks meant for the
    // button.
    Adjust_Frame->Set_Hit_Test(false);
    Adjust_Frame->setVisible(false);
}

bool Sorvik_Injectors_3D::Adjusting() const
{
    return Adjust && Adjust->Mode();
}

void Sorvik_Injectors_3D::Toggle_Adjustment()
{
    if (!Adjust)
        return;
    // The button has changed by the time this runs, so its pressed state is the mode wanted.
    const bool on = Adjust_Button->Is_Pressed();
    // A run holds the rows: the mode stays on until it ends.
    if (!on && Adjust_Run->Running()) {
        Adjust_Button->Set_Pressed(true);
        return;
    }
    if (on) {
        // The equalise hint and the averaging blink belong to the value rows.
        Timer_AC.stop();
        Timer_AVR_Blink.stop();
        Show_Equalise(false);
    }
    const Program_Context& context = Program.Context;
    // The count is held between 0 and Live_Cylinders, and a missing configuration gives no rows.
    const int cylinders = context.Configuration ? std::clamp(context.Configuration->Inject_Num, 0, Live_Cylinders) : 0;
    Adjust->ADJ_3D_Toggle_Mode(on, cylinders);
    Adjust_Frame->setVisible(on);
    if (Vector_Button* acb = Program.Form_CLB_3D->Find_As<Vector_Button>(QStringLiteral("HudButton_3D_ACB")))
        acb->setEnabled(!on);
}

void Sorvik_Injectors_3D::Save_Inject_Factors(Key_File& file)
{
    const Program_Context& context = Program.Context;
    const int cylinders = context.Configuration ? context.Configuration->Inject_Num : 0;
    Settings_Class* settings = context.Settings.get();
    // Without settings the keys get empty comments and the factors are still handed to the file.
    context.Calibration.Factors.ADJ_Save_Inject_Factors(file, cylinders, [settings](const QString& key) {
        return settings ? settings->Settings_Comment(key.toLatin1()) : QByteArray();
    });
}

void Sorvik_Injectors_3D::Load_Inject_Factors(Key_File& file)
{
    // The factors are read first, so the rows redrawn below show the loaded values.
    Program.Context.Calibration.Factors.ADJ_Load_Inject_Factors(file);
    if (Adjust)
        Adjust->ADJ_3D_Show_Factors();
}

void Sorvik_Injectors_3D::Adjust_Live()
{
    if (!Adjust)
        return;
    const Program_Context& context = Program.Context;
    const int cylinders = context.Configuration ? std::clamp(context.Configuration->Inject_Num, 0, Live_Cylinders) : 0;
    // Switching on again with the new count rebuilds the rows; the comparison avoids doing so on
    // each call. The mode is passed as on without a test, so callers must know that it is on.
    if (cylinders != Rows->Rows_Built())
        Adjust->ADJ_3D_Toggle_Mode(true, cylinders);
}
