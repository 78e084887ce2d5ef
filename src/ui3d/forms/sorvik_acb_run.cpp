/*
 * Hosts a calibration run for the panel: start and stop requests go down to the engine, and the
 * run's prompts, progress and end come back to the panel. Map changes are passed to the diagram,
 * and transmissions go to the link.
 */
#include "ui3d/forms/sorvik_acb_run.h"
#include "config/settings.h"
#include "platform/forms/vector_controls.h"
#include "platform/forms/vector_hud.h"
#include "ui3d/forms/acb_panel_3d.h"
#include "ui3d/forms/form_clb_3d.h"
#include "ui3d/forms/sorvik_diagram_3d.h"
#include "ui3d/forms/sorvik_link_host.h"
#include "ui3d/forms/sorvik_program.h"

Sorvik_ACB_Run::Sorvik_ACB_Run(Sorvik_Program& program, ACB_Panel_3D& panel)
    : Sorvik_Run_Host(program)
    , Panel(panel)
{
}

bool Sorvik_ACB_Run::Start()
{
    Program_Context& context = Program.Context;
    // These checks come before the windows are closed, so a start refused here changes nothing.
    if (Running() || !Connected() || !context.Settings || !context.Configuration || Rows() < 1)
        return false;
    Program.Window_3D_Close_CFG_And_Map();
    Autocal_Engine& engine = Engine_For_Start();
    // The run state is set before the engine starts and taken back if it refuses, so a failed
    // start leaves no run marked as on.
    Set_Run_State(true);
    if (!engine.Start(false)) {
        Set_Run_State(false);
        return false;
    }
    return true;
}

void Sorvik_ACB_Run::Stop()
{
    if (!Running())
        return;
    // With a link, a repeated stop does nothing once the run's button is up.
    if (!Connected())
        Run->Abandon();
    else if (Run->Button_Down())
        Run->Stop();
}

void Sorvik_ACB_Run::Current_Data()
{
    if (Running())
        Run->Add_Sample(Program.Context.Live);
}

void Sorvik_ACB_Run::Engine_Stopped()
{
    // The stop goes through the panel instead of straight to the run, so the panel takes part in
    // it.
    if (Running() && Run->Button_Down())
        Panel.ACB_3D_Run_Toggle(false);
}

void Sorvik_ACB_Run::Show_Prompt(const QString& text, ACB_Prompt_Kind kind)
{
    Prompt_Text = text;
    Prompt_Kind_ = kind;
    Panel.Show_Prompt(text, kind == ACB_Prompt_Kind::Error);
}

void Sorvik_ACB_Run::Show_Process(int progress, int maximum)
{
    Panel.Show_Process(progress, maximum);
}

void Sorvik_ACB_Run::Map_Transmit()
{
    if (Connected() && Program.Host())
        Program.Host()->CLB_Transmit();
}

void Sorvik_ACB_Run::Config_Transmit()
{
    Pending_Request(Request_Code::Transmit_Configuration, Request_Cause::Run_Step);
}

void Sorvik_ACB_Run::Script_Error(const QString& text)
{
    Show_Prompt(text, ACB_Prompt_Kind::Error);
}

void Sorvik_ACB_Run::Run_Ended()
{
    Set_Run_State(false);
    Panel.Run_Ended();
    // The result is shown after the panel's own ending, which makes it the last prompt set here;
    // an empty one sets none.
    if (!Run->Result_Text.isEmpty())
        Show_Prompt(Run->Result_Text, Run->Result_Kind);
    if (Program.Diagram)
        Program.Diagram->Map_Received();
}

void Sorvik_ACB_Run::Steps_Ended()
{
    Panel.Run_Button_Released();
}

void Sorvik_ACB_Run::Start_Button_Released()
{
    Panel.Run_Button_Released();
}

void Sorvik_ACB_Run::Set_Idling_Checked(bool checked)
{
    if (Program.Form_CLB_3D)
        if (auto* idle = Program.Form_CLB_3D->Find_As<Vector_Check_Box>(QStringLiteral("CheckBox_CLB_3D_Idle")))
            idle->Set_Checked(checked);
}

void Sorvik_ACB_Run::Map_Changed()
{
    // A corrected map takes the same path into the diagram as a received one.
    if (Program.Diagram)
        Program.Diagram->Map_Received();
}
