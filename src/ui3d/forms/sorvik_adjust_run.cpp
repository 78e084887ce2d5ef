/*
 * Joins the injector rows of the adjustment mode to the calibration run that tests them.
 * ADJ_3D_Run_Toggle starts or stops the run, and Current_Data feeds it a live sample and then
 * redraws the row under test from the run's sums. The overrides carry the run's reports back to
 * the window: prompts, progress, changed results and the end. The lock on the Control window is
 * set before Run->Start and taken off by Run_Ended, or at once when the start is refused.
 */
#include "ui3d/forms/sorvik_adjust_run.h"
#include "config/configuration.h"
#include "platform/forms/vector_button.h"
#include "platform/forms/vector_controls.h"
#include "ui3d/forms/form_3d_indic.h"
#include "ui3d/forms/form_3d_tools.h"
#include "ui3d/forms/injector_adjust_view_3d.h"
#include "ui3d/forms/sorvik_program.h"
#include "ui3d/injector_adjust_3d.h"
#include <algorithm>

namespace
{

// The Control window's buttons a run locks besides the factor rows.
constexpr const char* Locked_Buttons[] = { "Button_3D_Tools_GEN", "Button_3D_Tools_Save", "Button_3D_Tools_Load",
    "Button_3D_Tools_Default", "Button_3D_Tools_CFG", "Button_3D_Tools_3DMap", "Button_3D_Tools_OSC",
    "Button_3D_Tools_TLS", "HudButton_3D_Tools_Pult_P", "HudButton_3D_Tools_Pult_G" };

} // namespace

Sorvik_Adjust_Run::Sorvik_Adjust_Run(Sorvik_Program& program, Injector_Adjust_View_3D& view)
    : Sorvik_Run_Host(program)
    , View(view)
{
}

bool Sorvik_Adjust_Run::ADJ_3D_Run_Toggle(bool start)
{
    Program_Context& context = Program.Context;
    // A stop depends on the link and the button: connected with the button down asks the run to
    // stop, no link abandons it, and connected with the button already up leaves the closing run
    // alone. With nothing running the answer is false.
    if (!start) {
        if (!Running())
            return false;
        View.Set_Run_Pressed(false);
        if (Connected() && Run->Button_Down()) {
            Run->Stop();
        } else if (!Connected()) {
            Run->Abandon();
        }
        return true;
    }
    // A refused start puts the button back to the true state, so a press during a run leaves it
    // pressed and one without link, settings, configuration or rows comes up again.
    if (Running() || !View.Mode() || !Connected() || !context.Settings || !context.Configuration || Rows() < 1) {
        View.Set_Run_Pressed(Running());
        return false;
    }
    Program.Window_3D_Close_CFG_And_Map();
    // The row count has to be in the run before Start below.
    Engine_For_Start().Adjustment_Rows = Rows();
    View.Clear_Times();
    Set_Run_State(true);
    ADJ_3D_Enable_Controls(false);
    // The state and the lock were set ahead of this call, so a refusal has to undo both here.
    if (!Run->Start(true)) {
        Set_Run_State(false);
        ADJ_3D_Enable_Controls(true);
        View.Set_Run_Pressed(false);
        return false;
    }
    View.Set_Run_Pressed(true);
    return true;
}

void Sorvik_Adjust_Run::Current_Data()
{
    if (!Running())
        return;
    // The sample goes in first, so that the averages drawn next include it.
    Run->Add_Sample(Program.Context.Live);
    ADJ_3D_Show_Cylinder_Result();
}

void Sorvik_Adjust_Run::ADJ_3D_Show_Cylinder_Result()
{
    // While sampling is paused or once the button is up, the row keeps the times it showed last.
    if (!Running() || !Run->Button_Down() || Run->Sampling_Paused || !View.Mode())
        return;
    const QByteArray& group = Run->Active_Group;
    // The group's first character is the cylinder as a digit: '3' gives row 3. The empty test must
    // come first, as an empty array has no element 0.
    if (group.isEmpty() || group[0] < '1' || group[0] > '8')
        return;
    const int k = group[0] - '0';
    if (Run->Petrol_Phase) {
        // The count test guards the division. A sum of 12000 over 4 samples averages 3000 and is
        // shown as 300.
        if (Run->Petrol_Count > 0)
            View.Show_Times(k, int(Run->Petrol_Sum / Run->Petrol_Count / 10), 0);
        return;
    }
    if (Run->Gas_Count <= 0)
        return;
    // The gas phase fills the second time only. The percentage below needs the sums of both
    // phases, so the petrol sum must still stand here.
    View.Show_Times(k, 0, int(Run->Gas_Sum / Run->Gas_Count / 10));
    // Sorvik stores the smallest code that shows the rounded percentage again.
    const int percent = ADJ_3D_Compute_Inject_Factor(Run->Gas_Sum, Run->Gas_Count, Run->Petrol_Sum, Run->Petrol_Count);
    Program.Context.Calibration.Factors.Set_Factor(k, ADJ_3D_Measured_Code(percent));
    View.ADJ_3D_Show_Factors();
}

void Sorvik_Adjust_Run::Engine_Stopped()
{
    // A run whose button is already up is closing by itself and is not stopped twice.
    if (Running() && Run->Button_Down())
        ADJ_3D_Run_Toggle(false);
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
        adj->Set_Text_Colour(on ? Font_Colour() : Error_Colour());
        // Leaving the mode would take the rows from under the run.
        adj->setEnabled(on);
    }
    for (const char* name : Locked_Buttons)
        if (auto* b = tools->Find_As<Vector_Button>(QString::fromLatin1(name)))
            b->setEnabled(on);
    // This switches the mode's buttons together, so the run button is turned on again after it.
    View.Enable_Buttons(on);
    // "Stop" stays within reach.
    if (!on && View.Run_Button())
        View.Run_Button()->setEnabled(true);
    if (Program.Form_3D_Indic)
        Program.Form_3D_Indic->setEnabled(on);
}

void Sorvik_Adjust_Run::Show_Prompt(const QString& text, ACB_Prompt_Kind kind)
{
    // Kept before the early return, so the prompt is remembered even when the window cannot show
    // it yet.
    Prompt_Text = text;
    Prompt_Kind_ = kind;
    if (!Program.Form_3D_Tools || !Program.Main_Window_Ready_3D || text.isEmpty())
        return;
    Program.Form_3D_Tools->Tools_3D_Show_Status_Message(
        text, kind == ACB_Prompt_Kind::Error ? Error_Colour() : Font_Colour());
}

void Sorvik_Adjust_Run::Show_Process(int progress, int maximum)
{
    if (!Program.Form_3D_Tools)
        return;
    if (auto* bar = Program.Form_3D_Tools->Find_As<Vector_Progress_Bar>(QStringLiteral("ProgressBar_3D_Tools_ADJ"))) {
        bar->Min = 0;
        // A maximum of 0 still gives a range of 0 to 1, and a progress of 7 is then cut to 1.
        bar->Max = std::max(1, maximum);
        bar->Set_Value(std::clamp(progress, 0, std::max(1, maximum)));
    }
}

void Sorvik_Adjust_Run::Script_Error(const QString& text)
{
    Show_Prompt(text, ACB_Prompt_Kind::Error);
}

void Sorvik_Adjust_Run::Run_Ended()
{
    Set_Run_State(false);
    View.Set_Run_Pressed(false);
    View.ADJ_3D_Show_Factors();
    ADJ_3D_Enable_Controls(true);
    // The run's result stays on the status line.
    if (!Run->Result_Text.isEmpty())
        Show_Prompt(Run->Result_Text, Run->Result_Kind);
}

void Sorvik_Adjust_Run::Steps_Ended()
{
    // Steps that finish by themselves leave the button as a release does: up, and off until the
    // run ends.
    Start_Button_Released();
}

void Sorvik_Adjust_Run::Start_Button_Released()
{
    View.Set_Run_Pressed(false);
    // The closing program runs to its end before another start.
    if (View.Run_Button())
        View.Run_Button()->setEnabled(false);
}

void Sorvik_Adjust_Run::Adjustment_Changed()
{
    if (!View.Mode() || !Run)
        return;
    // Rows count from 1 and the arrays from 0, so row 1 takes element 0.
    for (int k = 1; k <= Rows(); ++k)
        View.Show_Times(k, Run->ADJ_Reference[size_t(k - 1)], Run->ADJ_Test[size_t(k - 1)]);
    View.ADJ_3D_Show_Factors();
}
