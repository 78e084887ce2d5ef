#include "config/configuration.h"
#include "config/key_file.h"
#include "config/settings.h"
#include "platform/forms/vector_button.h"
#include "platform/forms/vector_hud.h"
#include "platform/forms/vector_shapes.h"
#include "program/program_link.h"
#include "ui3d/forms/form_3d_tools.h"
#include "ui3d/forms/form_clb_3d.h"
#include "ui3d/forms/injector_adjust_view_3d.h"
#include "ui3d/forms/injector_panels_3d.h"
#include "ui3d/forms/sorvik_adjust_run.h"
#include "ui3d/forms/sorvik_program.h"
#include "ui3d/forms/sorvik_tools_3d.h"

void Sorvik_Program::Create_Adjustment_3D()
{
    if (Adjust_3D || !Injectors_3D)
        return;
    auto* petrol = Form_3D_Tools->Find_As<Vector_Panel>(QStringLiteral("HudPanel_Pet_Inject"));
    auto* gas = Form_3D_Tools->Find_As<Vector_Panel>(QStringLiteral("HudPanel_Gas_Inject"));
    auto* adj_button = Form_3D_Tools->Find_As<Vector_Button>(QStringLiteral("Button_3D_Tools_ADJ"));
    auto* adj_panel = Form_3D_Tools->Find_As<Vector_Panel>(QStringLiteral("HudPanel_3D_Tools_ADJ"));
    if (!petrol || !gas || !adj_button || !adj_panel)
        return;

    Injector_Adjust_3D_Services s;
    s.Connected = [this] { return Context.Link.Link_Connected; };
    s.Set_Pending_Request = [this](int request) { Tools_3D->Set_Pending_Request(request); };
    s.Colour = [this](const char* key) { return QColor::fromRgba(Colours.Value(key)); };
    s.Lang_Text = [this](const QString& key) { return Context.Lang_Text(key); };
    s.Font_Update = [this](int id) { Font_3D_Queue_Update(id); };
    s.Run = [this](bool start) { Adjust_Run_3D->ADJ_3D_Run_Toggle(start); };
    Adjust_Run_3D = std::make_unique<Sorvik_Adjust_Run>(*this);
    // The run steps after every reply; whatever else hangs on the hook keeps running.
    Tools_3D_Reply_Hook = [this, before = std::move(Tools_3D_Reply_Hook)] {
        if (before)
            before();
        Adjust_Run_3D->Tick();
    };
    Adjust_3D = std::make_unique<Injector_Adjust_View_3D>(*Injectors_3D, *petrol, *gas, Context.Calibration.Factors, s);

    // The pressed adjustment button carries a frame while the mode is on.
    auto* frame = new Vector_Callout(adj_panel, QStringLiteral("Callout_3D_Tools_ADJ"));
    frame->Set_Bounds(adj_button->x(), adj_button->y(), adj_button->Width(), adj_button->Height());
    frame->Set_Stroke(QColor::fromRgba(Colours.Value("Color_3D_Pressed_Button")), 2);
    frame->Set_Hit_Test(false);
    frame->setVisible(false);

    In_Adjustment_Mode = [this] { return Adjust_3D && Adjust_3D->Mode(); };
    Tools_3D->Adjustment = [this, adj_button, frame] {
        const bool on = adj_button->Is_Pressed();
        // A run holds the rows: the mode stays on until it ends.
        if (!on && Adjust_Run_3D->Running()) {
            adj_button->Set_Pressed(true);
            return;
        }
        if (on) {
            // The equalise hint and the averaging blink belong to the value rows.
            Timer_AC.stop();
            Timer_AVR_Blink.stop();
            Tools_3D_Show_Equalise(false);
        }
        const int cylinders
            = Context.Configuration ? std::clamp(Context.Configuration->Inject_Num, 0, Live_Cylinders) : 0;
        Adjust_3D->ADJ_3D_Toggle_Mode(on, cylinders);
        frame->setVisible(on);
        if (Vector_Button* acb = Form_CLB_3D->Find_As<Vector_Button>(QStringLiteral("HudButton_3D_ACB")))
            acb->setEnabled(!on);
    };
    Create_ACB_Panel_3D();
}

void Sorvik_Program::ADJ_3D_Save_Inject_Factors(Key_File& file)
{
    const int cylinders = Context.Configuration ? Context.Configuration->Inject_Num : 0;
    Settings_Class* settings = Context.Settings.get();
    Context.Calibration.Factors.ADJ_Save_Inject_Factors(file, cylinders, [settings](const QString& key) {
        return settings ? settings->Settings_Comment(key.toLatin1()) : QByteArray();
    });
}

void Sorvik_Program::ADJ_3D_Load_Inject_Factors(Key_File& file)
{
    Context.Calibration.Factors.ADJ_Load_Inject_Factors(file);
    if (Adjust_3D)
        Adjust_3D->ADJ_3D_Show_Factors();
}

void Sorvik_Program::Adjust_3D_Live()
{
    if (!Adjust_3D || !Injectors_3D)
        return;
    const int cylinders = Context.Configuration ? std::clamp(Context.Configuration->Inject_Num, 0, Live_Cylinders) : 0;
    if (cylinders != Injectors_3D->Rows_Built())
        Adjust_3D->ADJ_3D_Toggle_Mode(true, cylinders);
}
