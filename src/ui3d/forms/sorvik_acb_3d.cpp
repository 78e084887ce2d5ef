#include "ui3d/forms/sorvik_acb_3d.h"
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

std::unique_ptr<Sorvik_ACB_3D> Sorvik_ACB_3D::Create(Sorvik_Program& program)
{
    if (!program.Form_CLB_3D || !program.Context.Settings)
        return nullptr;
    TForm_CLB_3D& w = *program.Form_CLB_3D;
    auto* osc = w.Find_As<Vector_Panel>(QStringLiteral("HudPanel_CLB_3D_OSC"));
    auto* button = w.Find_As<Vector_Button>(QStringLiteral("HudButton_3D_ACB"));
    if (!osc || !button)
        return nullptr;
    std::unique_ptr<Sorvik_ACB_3D> acb(new Sorvik_ACB_3D);
    Sorvik_ACB_3D* self = acb.get();
    Sorvik_Program* p = &program;
    Program_Context* context = &program.Context;

    ACB_Panel_3D_Services s;
    s.Connected = [context] { return context->Link.Link_Connected; };
    s.Mono_Inject = [context] { return context->Configuration && context->Configuration->MonoInject; };
    s.Cylinders = [context] { return context->Configuration ? context->Configuration->Inject_Num : 0; };
    s.Lang_Text = [context](const QString& key) { return context->Lang_Text(key); };
    s.English = [context] { return context->Settings->Language == "English"; };
    s.Font_Colour = [p] { return QColor::fromRgba(p->Look->Font_3D.Colour); };
    s.Error_Colour = [p] { return QColor::fromRgba(p->Look->Colours.Value("Color_3D_Txt_Error")); };
    s.Frame_Colour = [p] { return QColor::fromRgba(p->Look->Colours.Value("Color_3D_Pressed_Button")); };
    s.Font_Update = [p](int id) { p->Look->Font_3D_Queue_Update(id); };
    s.Settings_File_Path = [context] { return context->Settings->Settings_File_Path(); };
    s.Opened = [p](bool open) {
        TForm_CLB_3D& main = *p->Form_CLB_3D;
        auto* max = main.Find_As<Vector_Button>(QStringLiteral("HudButton_CLB_3D_Max"));
        if (open) {
            if (max && max->Is_Pressed())
                p->Main_Views->Set_Max_View(false);
            // The run works on the map's nodes alone.
            if (auto* points = main.Find_As<Vector_Check_Box>(QStringLiteral("CheckBox_CLB_3D_Map_Points")))
                points->Set_Checked(false);
            // Offline the diagram's nodes become the map's values.
            if (!p->Context.Link.Link_Connected && p->Diagram) {
                p->Diagram->View->CLB_3D_Positions_To_Values();
                p->Diagram->View->CLB_3D_Draw_Diagram();
            }
        }
        if (max)
            max->setEnabled(!open);
        if (auto* adj = p->Form_3D_Tools->Find_As<Vector_Button>(QStringLiteral("Button_3D_Tools_ADJ")))
            adj->setEnabled(!open);
    };
    s.Lock_Others = [p](bool on) {
        TForm_CLB_3D& main = *p->Form_CLB_3D;
        // The reduced model keeps its map buttons disabled.
        const bool map_buttons = on && !p->Context.Link.KR_Model;
        for (const char* name :
            { "Button_CLB_3D_Clear_MAP_Gas", "Button_CLB_3D_Clear_MAP_Petrol", "Button_CLB_3D_Count" })
            if (Vector_Item* item = main.Find(QString::fromLatin1(name)))
                item->setEnabled(map_buttons);
        if (Vector_Item* cluster = main.Find(QStringLiteral("Layout_CLB_3D_Control_Point")))
            cluster->setEnabled(on);
        p->Form_3D_Tools->setEnabled(on);
        p->Form_3D_Indic->setEnabled(on);
    };
    s.Run = [self, context](bool start) {
        if (!start) {
            self->Run_->Stop();
            return true;
        }
        // Only the counts with an order can run: another count would force cylinders the car does not have.
        if (ACB_3D_Order_Key(context->Configuration ? context->Configuration->Inject_Num : 0).isEmpty())
            return false;
        return self->Run_->Start();
    };
    acb->Panel_ = std::make_unique<ACB_Panel_3D>(*osc, *button, *context->Settings, std::move(s));
    acb->Run_ = std::make_unique<Sorvik_ACB_Run>(program, *acb->Panel_);
    program.ACB_Panel_Open = [self] { return self->Is_Open(); };
    program.Tools_3D_Reply_Hook = [self, before = std::move(program.Tools_3D_Reply_Hook)] {
        if (before)
            before();
        self->Run_->Tick();
    };
    return acb;
}

Sorvik_ACB_3D::~Sorvik_ACB_3D() = default;

bool Sorvik_ACB_3D::Is_Open() const
{
    return Panel_->Is_Open();
}
