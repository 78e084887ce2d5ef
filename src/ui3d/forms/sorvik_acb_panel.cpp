/*
 * Creates the auto-calibration panel and its run as members of the program and fills the panel's
 * services with lambdas that capture the program. Each lambda reads the program's state when it is
 * called, so a configuration or link that changes later needs no new panel. Opening the panel
 * prepares the main window, its button starts or stops the run, and the reply hook ticks the run.
 */
#include "config/configuration.h"
#include "config/settings.h"
#include "platform/forms/vector_button.h"
#include "platform/forms/vector_controls.h"
#include "platform/forms/vector_hud.h"
#include "ui3d/acb_settings_3d.h"
#include "ui3d/forms/acb_panel_3d.h"
#include "ui3d/forms/diagram_view_3d.h"
#include "ui3d/forms/form_3d_indic.h"
#include "ui3d/forms/form_3d_tools.h"
#include "ui3d/forms/form_clb_3d.h"
#include "ui3d/forms/sorvik_acb_run.h"
#include "ui3d/forms/sorvik_diagram_3d.h"
#include "ui3d/forms/sorvik_look_3d.h"
#include "ui3d/forms/sorvik_main_views_3d.h"
#include "ui3d/forms/sorvik_program.h"

void Sorvik_Program::Create_ACB_Panel_3D()
{
    // A second call does nothing once the panel exists; otherwise the reply hook would be chained
    // again and tick the run twice for one reply.
    if (ACB_Panel || !Form_CLB_3D || !Context.Settings)
        return;
    TForm_CLB_3D& w = *Form_CLB_3D;
    auto* osc = w.Find_As<Vector_Panel>(QStringLiteral("HudPanel_CLB_3D_OSC"));
    auto* button = w.Find_As<Vector_Button>(QStringLiteral("HudButton_3D_ACB"));
    if (!osc || !button)
        return;
    // A missing configuration counts as 0 cylinders, so the panel can ask at any time.
    const auto cylinders = [this] { return Context.Configuration ? Context.Configuration->Inject_Num : 0; };

    ACB_Panel_3D_Services s;
    s.Connected = [this] { return Context.Link.Link_Connected; };
    s.Mono_Inject = [this] { return Context.Configuration && Context.Configuration->MonoInject; };
    s.Cylinders = cylinders;
    s.Lang_Text = [this](const QString& key) { return Context.Lang_Text(key); };
    s.English = [this] { return Context.Settings->Language == "English"; };
    s.Font_Colour = [this] { return QColor::fromRgba(Look->Font_3D.Colour); };
    s.Error_Colour = [this] { return QColor::fromRgba(Look->Colours.Value("Color_3D_Txt_Error")); };
    s.Frame_Colour = [this] { return QColor::fromRgba(Look->Colours.Value("Color_3D_Pressed_Button")); };
    s.Font_Update = [this](int id) { Look->Font_3D_Queue_Update(id); };
    s.Settings_File_Path = [this] { return Context.Settings->Settings_File_Path(); };
    s.Opened = [this](bool open) {
        TForm_CLB_3D& main = *Form_CLB_3D;
        auto* max = main.Find_As<Vector_Button>(QStringLiteral("HudButton_CLB_3D_Max"));
        if (open) {
            // The maximised view has to end here, before its button is disabled below for as long
            // as the panel is open.
            if (max && max->Is_Pressed())
                Main_Views->Set_Max_View(false);
            // The run works on the map's nodes alone.
            if (auto* points = main.Find_As<Vector_Check_Box>(QStringLiteral("CheckBox_CLB_3D_Map_Points")))
                points->Set_Checked(false);
            // Offline the diagram's nodes become the map's values.
            if (!Context.Link.Link_Connected && Diagram) {
                Diagram->View->CLB_3D_Positions_To_Values();
                Diagram->View->CLB_3D_Draw_Diagram();
            }
        }
        if (max)
            max->setEnabled(!open);
        if (auto* adj = Form_3D_Tools->Find_As<Vector_Button>(QStringLiteral("Button_3D_Tools_ADJ")))
            adj->setEnabled(!open);
    };
    // True enables and false locks. With the reduced model the three map buttons stay disabled
    // even for true, while the rest is freed.
    s.Lock_Others = [this](bool on) {
        TForm_CLB_3D& main = *Form_CLB_3D;
        // The reduced model keeps its map buttons disabled.
        const bool map_buttons = on && !Context.Link.KR_Model;
        for (const char* name :
            { "Button_CLB_3D_Clear_MAP_Gas", "Button_CLB_3D_Clear_MAP_Petrol", "Button_CLB_3D_Count" })
            if (Vector_Item* item = main.Find(QString::fromLatin1(name)))
                item->setEnabled(map_buttons);
        if (Vector_Item* cluster = main.Find(QStringLiteral("Layout_CLB_3D_Control_Point")))
            cluster->setEnabled(on);
        Form_3D_Tools->setEnabled(on);
        Form_3D_Indic->setEnabled(on);
    };
    s.Run = [this](bool start) {
        // Stopping skips the cylinder check, so a run can be ended whatever the configuration has
        // become since its start.
        if (!start) {
            ACB_Run_3D->Stop();
            return true;
        }
        // Only the counts with an order can run: another count would force cylinders the car does not have.
        if (ACB_3D_Order_Key(Context.Configuration ? Context.Configuration->Inject_Num : 0).isEmpty())
            return false;
        return ACB_Run_3D->Start();
    };
    // The services are moved into the panel before the run exists; s.Run finds ACB_Run_3D through
    // the program only when called, so it must not be called before the next line.
    ACB_Panel = std::make_unique<ACB_Panel_3D>(*osc, *button, *Context.Settings, std::move(s));
    ACB_Run_3D = std::make_unique<Sorvik_ACB_Run>(*this, *ACB_Panel);
    ACB_Panel_Open = [this] { return ACB_Panel && ACB_Panel->Is_Open(); };
    // The previous hook is kept inside the new one and is called first, so the run's tick comes
    // after the earlier work on the same reply.
    Tools_3D_Reply_Hook = [this, before = std::move(Tools_3D_Reply_Hook)] {
        if (before)
            before();
        ACB_Run_3D->Tick();
    };
}
