/*
 * Builds the auto-calibration panel and its run into the main window and joins them to the
 * program. The panel's questions go through Panel_Services, which reads the link, configuration
 * and look afresh at each call. Its start and stop come back through Run to the Sorvik_ACB_Run,
 * which the program's reply hook then ticks. The services are made first, then the panel that
 * needs them, then the run that needs the panel.
 */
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

// The panel's answers from Sorvik: its link, configuration and look; its opening and its run lock the main window's
// map controls, the Control and the Indication window.
class Sorvik_ACB_3D::Panel_Services : public ACB_Panel_3D_Services
{
public:
    Panel_Services(Sorvik_Program& program, Sorvik_ACB_3D& acb)
        : Program(program)
        , Context(program.Context)
        , ACB(acb)
    {
    }
    bool Connected() const override { return Context.Link.Link_Connected; }
    bool Mono_Inject() const override { return Context.Configuration && Context.Configuration->MonoInject; }
    int Cylinders() const override { return Context.Configuration ? Context.Configuration->Inject_Num : 0; }
    QString Lang_Text(const QString& key) const override { return Context.Lang_Text(key); }
    bool English() const override { return Context.Settings->Language == "English"; }
    // fromRgba keeps the alpha of the stored value, which QColor's plain constructor from a QRgb
    // would drop.
    QColor Font_Colour() const override { return QColor::fromRgba(Program.Look->Font_3D.Colour); }
    QColor Error_Colour() const override { return QColor::fromRgba(Program.Look->Colours.Value("Color_3D_Txt_Error")); }
    QColor Frame_Colour() const override
    {
        return QColor::fromRgba(Program.Look->Colours.Value("Color_3D_Pressed_Button"));
    }
    void Font_Update(int id) override { Program.Look->Font_3D_Queue_Update(id); }
    QString Settings_File_Path() const override { return Context.Settings->Settings_File_Path(); }
    // Opening first brings the main window into the state the run needs; then either direction
    // sets the two buttons. The maximised view is left before its button is disabled, as that
    // button could not end it afterwards.
    void Opened(bool open) override
    {
        TForm_CLB_3D& main = *Program.Form_CLB_3D;
        auto* max = main.Find_As<Vector_Button>(QStringLiteral("HudButton_CLB_3D_Max"));
        if (open) {
            if (max && max->Is_Pressed())
                Program.Main_Views->Set_Max_View(false);
            // The run works on the map's nodes alone.
            if (auto* points = main.Find_As<Vector_Check_Box>(QStringLiteral("CheckBox_CLB_3D_Map_Points")))
                points->Set_Checked(false);
            // Offline the diagram's nodes become the map's values.
            if (!Program.Context.Link.Link_Connected && Program.Diagram) {
                // The values are taken over before the redraw, so that the diagram is drawn from
                // them.
                Program.Diagram->View->CLB_3D_Positions_To_Values();
                Program.Diagram->View->CLB_3D_Draw_Diagram();
            }
        }
        // Disabled while the panel is open, each says why.
        const QString hint = open ? Context.Lang_Text(QStringLiteral("Hint_3D_ACB_Panel_Open")) : QString();
        if (max) {
            max->setEnabled(!open);
            max->setToolTip(hint);
        }
        if (auto* adj = Program.Form_3D_Tools->Find_As<Vector_Button>(QStringLiteral("Button_3D_Tools_ADJ"))) {
            adj->setEnabled(!open);
            adj->setToolTip(hint);
        }
    }
    // The flag is the enabled state: false locks the other controls, true frees them. On the
    // reduced model true still leaves map_buttons false (true && !true), while the control-point
    // layout and both windows are enabled again.
    void Lock_Others(bool on) override
    {
        TForm_CLB_3D& main = *Program.Form_CLB_3D;
        // The reduced model keeps its map buttons disabled.
        const bool map_buttons = on && !Program.Context.Link.KR_Model;
        for (const char* name :
            { "Button_CLB_3D_Clear_MAP_Gas", "Button_CLB_3D_Clear_MAP_Petrol", "Button_CLB_3D_Count" })
            if (Vector_Item* item = main.Find(QString::fromLatin1(name)))
                item->setEnabled(map_buttons);
        if (Vector_Item* cluster = main.Find(QStringLiteral("Layout_CLB_3D_Control_Point")))
            cluster->setEnabled(on);
        Program.Form_3D_Tools->setEnabled(on);
        Program.Form_3D_Indic->setEnabled(on);
    }
    bool Run(bool start) override
    {
        // A stop is answered with true even when no run is on, as the run's Stop then simply
        // returns.
        if (!start) {
            ACB.Run_->Stop();
            return true;
        }
        // The run would force injectors and replace the map with what a controller that takes no command never
        // measured: the program's map stays.
        if (Program.Command_Refused_By_Class_35())
            return false;
        // Only the counts with an order can run: another count would force cylinders the car does not have.
        if (ACB_3D_Order_Key(Context.Configuration ? Context.Configuration->Inject_Num : 0).isEmpty())
            return false;
        return ACB.Run_->Start();
    }

private:
    Sorvik_Program& Program;
    Program_Context& Context;
    Sorvik_ACB_3D& ACB;
};

// Every check comes before the first change to the program, so a nullptr result leaves its hooks
// as they were.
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
    Program_Context* context = &program.Context;

    acb->Services_ = std::make_unique<Panel_Services>(program, *self);
    acb->Panel_ = std::make_unique<ACB_Panel_3D>(*osc, *button, *context->Settings, *acb->Services_);
    acb->Run_ = std::make_unique<Sorvik_ACB_Run>(program, *acb->Panel_);
    program.ACB_Panel_Open = [self] { return self->Is_Open(); };
    // The earlier hook is moved into the new one and runs first, so what was hooked before keeps
    // working. This lambda and ACB_Panel_Open hold a bare pointer: the object must live as long as
    // the program can call them.
    program.Tools_3D_Reply_Hook = [self, before = std::move(program.Tools_3D_Reply_Hook)] {
        if (before)
            before();
        self->Run_->Tick();
    };
    return acb;
}

// Defaulted here because unique_ptr needs the complete panel and run types to delete them. Run_ is
// declared after Panel_, so it is destroyed first, while the panel it refers to still exists.
Sorvik_ACB_3D::~Sorvik_ACB_3D() = default;

bool Sorvik_ACB_3D::Is_Open() const
{
    return Panel_->Is_Open();
}
