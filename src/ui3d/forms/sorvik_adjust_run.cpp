#include "ui3d/forms/sorvik_adjust_run.h"
#include "calibration/autocal_configuration.h"
#include "calibration/calibration_car_file.h"
#include "config/configuration.h"
#include "config/settings.h"
#include "link/link_session.h"
#include "platform/forms/vector_button.h"
#include "platform/forms/vector_controls.h"
#include "program/calibration_run_link.h"
#include "program/program_link.h"
#include "ui3d/forms/form_3d_indic.h"
#include "ui3d/forms/form_3d_tools.h"
#include "ui3d/forms/injector_adjust_view_3d.h"
#include "ui3d/forms/sorvik_program.h"
#include "ui3d/forms/sorvik_tools_3d.h"
#include "ui3d/injector_adjust_3d.h"
#include <algorithm>

namespace
{

// The Control window's buttons a run locks besides the factor rows.
constexpr const char* Locked_Buttons[] = { "Button_3D_Tools_GEN", "Button_3D_Tools_Save", "Button_3D_Tools_Load",
    "Button_3D_Tools_Default", "Button_3D_Tools_CFG", "Button_3D_Tools_3DMap", "Button_3D_Tools_OSC",
    "Button_3D_Tools_TLS", "HudButton_3D_Tools_Pult_P", "HudButton_3D_Tools_Pult_G" };

} // namespace

Sorvik_Adjust_Run::Sorvik_Adjust_Run(Sorvik_Program& program)
    : Program(program)
{
}

Sorvik_Adjust_Run::~Sorvik_Adjust_Run() = default;

bool Sorvik_Adjust_Run::Connected() const
{
    return Program.Context.Link.Link_Connected;
}

int Sorvik_Adjust_Run::Rows() const
{
    const Configuration_Class* config = Program.Context.Configuration.get();
    return config ? std::clamp(config->Inject_Num, 0, Live_Cylinders) : 0;
}

void Sorvik_Adjust_Run::Set_Run_State(bool running)
{
    Program.Context.Run.ACB_Run = running;
    Link_Calibration_Run(Program.Context, running);
}

bool Sorvik_Adjust_Run::ADJ_3D_Run_Toggle(bool start)
{
    Program_Context& context = Program.Context;
    Injector_Adjust_View_3D* view = Program.Adjust_3D.get();
    if (!start) {
        if (!Running())
            return false;
        if (view)
            view->Set_Run_Pressed(false);
        if (Connected() && Run->Button_Down()) {
            Run->Stop();
        } else if (!Connected()) {
            Run->Abandon();
        }
        return true;
    }
    if (Running() || !view || !view->Mode() || !Connected() || !context.Settings || !context.Configuration
        || Rows() < 1) {
        if (view)
            view->Set_Run_Pressed(Running());
        return false;
    }
    if (!Run) {
        Autocal_Host& host = *this;
        Run = std::make_unique<Autocal_Engine>(host, *context.Settings, context.Calibration.Map,
            context.Calibration.Factors, Autocal_Options_For(Program_Variant::Sorvik));
    }
    Program.Window_3D_Close_CFG_And_Map();
    Run->Adjustment_Rows = Rows();
    view->Clear_Times();
    Set_Run_State(true);
    ADJ_3D_Enable_Controls(false);
    if (!Run->Start(true)) {
        Set_Run_State(false);
        ADJ_3D_Enable_Controls(true);
        view->Set_Run_Pressed(false);
        return false;
    }
    view->Set_Run_Pressed(true);
    return true;
}

void Sorvik_Adjust_Run::Current_Data()
{
    if (!Running())
        return;
    Run->Add_Sample(Program.Context.Live);
    ADJ_3D_Show_Cylinder_Result();
}

void Sorvik_Adjust_Run::ADJ_3D_Show_Cylinder_Result()
{
    Injector_Adjust_View_3D* view = Program.Adjust_3D.get();
    if (!Running() || !Run->Button_Down() || Run->Sampling_Paused || !view || !view->Mode())
        return;
    const QByteArray& group = Run->Active_Group;
    if (group.isEmpty() || group[0] < '1' || group[0] > '8')
        return;
    const int k = group[0] - '0';
    if (Run->Petrol_Phase) {
        if (Run->Petrol_Count > 0)
            view->Show_Times(k, int(Run->Petrol_Sum / Run->Petrol_Count / 10), 0);
        return;
    }
    if (Run->Gas_Count <= 0)
        return;
    view->Show_Times(k, 0, int(Run->Gas_Sum / Run->Gas_Count / 10));
    // Sorvik stores the smallest code that shows the rounded percentage again.
    const int percent = ADJ_3D_Compute_Inject_Factor(Run->Gas_Sum, Run->Gas_Count, Run->Petrol_Sum, Run->Petrol_Count);
    Program.Context.Calibration.Factors.Set_Factor(k, ADJ_3D_Measured_Code(percent));
    view->ADJ_3D_Show_Factors();
}

void Sorvik_Adjust_Run::Tick()
{
    if (Running())
        Run->ACB_Tick(Program.Context.Live);
}

void Sorvik_Adjust_Run::Transmission_Completed()
{
    if (Run && (Run->Running() || Run->Stop_Request))
        Run->Transmission_Completed();
}

void Sorvik_Adjust_Run::Engine_Stopped()
{
    if (Running() && Run->Button_Down())
        ADJ_3D_Run_Toggle(false);
}

void Sorvik_Adjust_Run::Link_Lost()
{
    if (Running())
        Run->Abandon();
}

void Sorvik_Adjust_Run::ADJ_3D_Enable_Controls(bool on)
{
    TForm_3D_Tools* tools = Program.Form_3D_Tools;
    if (!tools)
        return;
    if (auto* bar = tools->Find_As<Vector_Progress_Bar>(QStringLiteral("ProgressBar_3D_Tools_ADJ")))
        bar->setVisible(!on);
    if (auto* adj = tools->Find_As<Vector_Button>(QStringLiteral("Button_3D_Tools_ADJ"))) {
        adj->Set_Text(Text(on ? "TabSheet_ACB_Adjustment" : "ADJ_Prompt_Run"));
        adj->Set_Text_Colour(on ? QColor::fromRgba(Program.Font_3D.Colour)
                                : QColor::fromRgba(Program.Colours.Value("Color_3D_Txt_Error")));
        // Leaving the mode would take the rows from under the run.
        adj->setEnabled(on);
    }
    for (const char* name : Locked_Buttons)
        if (auto* b = tools->Find_As<Vector_Button>(QString::fromLatin1(name)))
            b->setEnabled(on);
    if (Injector_Adjust_View_3D* view = Program.Adjust_3D.get()) {
        view->Enable_Buttons(on);
        // "Stop" stays within reach.
        if (!on && view->Run_Button())
            view->Run_Button()->setEnabled(true);
    }
    if (Program.Form_3D_Indic)
        Program.Form_3D_Indic->setEnabled(on);
}

QString Sorvik_Adjust_Run::Text(const QByteArray& key)
{
    return Program.Context.Lang_Text(QString::fromLatin1(key));
}

void Sorvik_Adjust_Run::Show_Prompt(const QString& text, ACB_Prompt_Kind kind)
{
    Prompt_Text = text;
    Prompt_Kind_ = kind;
    if (!Program.Form_3D_Tools || !Program.Main_Window_Ready_3D || text.isEmpty())
        return;
    const QColor colour = kind == ACB_Prompt_Kind::Error ? QColor::fromRgba(Program.Colours.Value("Color_3D_Txt_Error"))
                                                         : QColor::fromRgba(Program.Font_3D.Colour);
    Program.Form_3D_Tools->Tools_3D_Show_Status_Message(text, colour);
}

void Sorvik_Adjust_Run::Show_Process(int progress, int maximum)
{
    if (!Program.Form_3D_Tools)
        return;
    if (auto* bar = Program.Form_3D_Tools->Find_As<Vector_Progress_Bar>(QStringLiteral("ProgressBar_3D_Tools_ADJ"))) {
        bar->Min = 0;
        bar->Max = std::max(1, maximum);
        bar->Set_Value(std::clamp(progress, 0, std::max(1, maximum)));
    }
}

void Sorvik_Adjust_Run::Pending_Request(int code)
{
    if (Connected() && Program.Tools_3D)
        Program.Tools_3D->Set_Pending_Request(code);
}

void Sorvik_Adjust_Run::Set_Injector_Buttons(const std::array<bool, Live_Cylinders>& down)
{
    if (Program.Context.Link_Owner)
        Program.Context.Link_Owner->Controls().Gas_Force_Down = down;
}

void Sorvik_Adjust_Run::Factors_Transmit()
{
    Pending_Request(15);
}

bool Sorvik_Adjust_Run::Transmission_In_Progress() const
{
    Link_Session* session = Program.Context.Link_Owner ? Program.Context.Link_Owner->Session() : nullptr;
    return session && session->Transfer().Transmitting;
}

ACB_Influence_Values Sorvik_Adjust_Run::Influences() const
{
    return ACB_Influences_Of(*Program.Context.Configuration);
}

void Sorvik_Adjust_Run::Set_Influences(const ACB_Influence_Values& values)
{
    ACB_Set_Influences(*Program.Context.Configuration, values);
}

void Sorvik_Adjust_Run::Store_Support_Values(const ACB_Support_Values& values)
{
    ACB_Store_Support_Values(*Program.Context.Configuration, values);
}

void Sorvik_Adjust_Run::Script_Error(const QString& text)
{
    Show_Prompt(text, ACB_Prompt_Kind::Error);
}

void Sorvik_Adjust_Run::Run_Ended()
{
    Set_Run_State(false);
    if (Program.Context.Link_Owner)
        Program.Context.Link_Owner->Controls().Gas_Force_Down = {};
    if (Injector_Adjust_View_3D* view = Program.Adjust_3D.get()) {
        view->Set_Run_Pressed(false);
        view->ADJ_3D_Show_Factors();
    }
    ADJ_3D_Enable_Controls(true);
    // The run's result stays on the status line.
    if (!Run->Result_Text.isEmpty())
        Show_Prompt(Run->Result_Text, Run->Result_Kind);
}

void Sorvik_Adjust_Run::Steps_Ended()
{
    Start_Button_Released();
}

void Sorvik_Adjust_Run::Start_Button_Released()
{
    if (Injector_Adjust_View_3D* view = Program.Adjust_3D.get()) {
        view->Set_Run_Pressed(false);
        // The closing program runs to its end before another start.
        if (view->Run_Button())
            view->Run_Button()->setEnabled(false);
    }
}

void Sorvik_Adjust_Run::Adjustment_Changed()
{
    Injector_Adjust_View_3D* view = Program.Adjust_3D.get();
    if (!view || !view->Mode() || !Run)
        return;
    for (int k = 1; k <= Rows(); ++k)
        view->Show_Times(k, Run->ADJ_Reference[size_t(k - 1)], Run->ADJ_Test[size_t(k - 1)]);
    view->ADJ_3D_Show_Factors();
}

Default_Map_Conditions Sorvik_Adjust_Run::Default_Map() const
{
    return Default_Map_Conditions_Of(*Program.Context.Configuration, Program_Variant::Sorvik);
}

bool Sorvik_Adjust_Run::Idle_Pair_Capability() const
{
    return CLB_Idle_Pair_Capability(Program.Context.Link.Firmware_Version);
}
