#include "ui3d/forms/sorvik_link_host.h"
#include "config/configuration.h"
#include "config/settings.h"
#include "link/firmware_version.h"
#include "program/forms/unsent_edits_question.h"
#include "program/program_context.h"
#include "ui3d/config_window/config_dependencies.h"
#include "ui3d/config_window/form_3d_cfg.h"
#include "ui3d/forms/form_clb_3d.h"
#include "ui3d/forms/injector_adjust_view_3d.h"
#include "ui3d/forms/injector_panels_3d.h"
#include "ui3d/forms/sorvik_acb_3d.h"
#include "ui3d/forms/sorvik_acb_run.h"
#include "ui3d/forms/sorvik_adjust_run.h"
#include "ui3d/forms/sorvik_diagram_3d.h"
#include "ui3d/forms/sorvik_injectors_3d.h"
#include "ui3d/forms/sorvik_program.h"
#include "ui3d/forms/sorvik_tools_3d.h"
#include <QPointer>
#include <QTimer>
#include <algorithm>

namespace
{
// The injector rows and their adjustment run, once the Control window has them.
Injector_Panels_3D* Rows_Of(const Sorvik_Program& program)
{
    return program.Injectors ? program.Injectors->Rows.get() : nullptr;
}

Sorvik_Adjust_Run* Adjust_Run_Of(const Sorvik_Program& program)
{
    return program.Injectors ? program.Injectors->Adjust_Run.get() : nullptr;
}
} // namespace

Sorvik_Link_Host::Sorvik_Link_Host(Program_Context& context, Sorvik_Program& program)
    : Program_Link_Host(context, Program_Variant::Sorvik)
    , Program(program)
{
}

bool Sorvik_Link_Host::Map_View_Down() const
{
    return false;
}

void Sorvik_Link_Host::Show_Message(int, const QString& text_or_key)
{
    // Kind 13 shows the text it is given; a key becomes its text on the way.
    Context.Show_Message(13, text_or_key);
}

void Sorvik_Link_Host::Load_Car_File()
{
    if (Program.Tools_3D)
        Program.Tools_3D->Load_Car_File_Now();
}

void Sorvik_Link_Host::Save_Car_File()
{
    if (Program.Tools_3D)
        Program.Tools_3D->Save_Car_File_Now();
}

void Sorvik_Link_Host::Ask_Car_File_Save() { }

void Sorvik_Link_Host::Ask_About_Edits_Over_Read(const Edits_Over_Read& read)
{
    // Asked after the reply handling has returned, over the main window; the changes stay meanwhile.
    QPointer<QWidget> over = Program.Form_CLB_3D;
    QTimer::singleShot(0, over, [this, over, read] {
        if (!over || !Context.Car_File)
            return;
        Unsent_Edits_Close actions = Program.Unsent_Edits_Actions();
        if (Context.Link.Link_Connected)
            actions.Transmit = [this] {
                // The whole configuration shown, as the fitter answered Transmit: led by the car name where the
                // controller does not hold the car number yet, as every transmission of the configuration is.
                Context.Car_File->Configuration_Transmission_Started();
                Stamp_Configuration();
                Context.Request_Transmission(Request_Code::Transmit_Configuration, Request_Cause::Transmit);
            };
        ::Ask_About_Edits_Over_Read(over, *Context.Car_File, actions, read.Controller, read.Other_Controller);
    });
}

void Sorvik_Link_Host::Show_Transmit_Progress(int, int) { }

void Sorvik_Link_Host::Service_Timer_Received() { }

bool Sorvik_Link_Host::CFG_Changes_Enabled() const
{
    return true;
}

bool Sorvik_Link_Host::Main_Window_Enabled() const
{
    return Program.Form_CLB_3D && Program.Form_CLB_3D->isEnabled();
}

void Sorvik_Link_Host::Enable_One_Param_Controls(int, bool, bool) { }

void Sorvik_Link_Host::Enable_Param_Controls(int, bool) { }

void Sorvik_Link_Host::Enable_All_Param_Controls(bool) { }

void Sorvik_Link_Host::Show_Work_Mode(const QString& key, int, int)
{
    Work_Mode = key;
    Program.CLB_3D_Apply_Work_Mode();
}

bool Sorvik_Link_Host::Averaging_On() const
{
    return Context.Settings && Context.Settings->GEN_Averaging;
}

void Sorvik_Link_Host::Set_Level_LEDs(const Level_LEDs&) { }

void Sorvik_Link_Host::Show_Level_Mode(const QString&, const QString&) { }

void Sorvik_Link_Host::Show_Error_Memo(const QStringList&) { }

void Sorvik_Link_Host::Enable_Injector_Buttons(bool on)
{
    if (Injector_Panels_3D* rows = Rows_Of(Program))
        rows->Inject_3D_Enable_Buttons(on);
}

void Sorvik_Link_Host::Hide_Transmit_Gauge() { }

void Sorvik_Link_Host::Refresh_Page()
{
    if (Sorvik_Adjust_Run* run = Adjust_Run_Of(Program))
        run->Current_Data();
    if (Program.ACB)
        Program.ACB->Run().Current_Data();
    Program.Refresh_Live();
}

void Sorvik_Link_Host::Show_Temperature_Table(bool found, const QString& file_name, const QString& refusal)
{
    if (!found && refusal.isEmpty())
        Context.Show_Message(12, file_name);
    else if (!found)
        Context.Show_Message(13, refusal);
}

void Sorvik_Link_Host::Show_Live_Data_Lost()
{
    Program.Show_Live_Data_Lost_3D();
}

void Sorvik_Link_Host::Engine_Stopped()
{
    if (Sorvik_Adjust_Run* run = Adjust_Run_Of(Program))
        run->Engine_Stopped();
    if (Program.ACB)
        Program.ACB->Run().Engine_Stopped();
}

void Sorvik_Link_Host::Transmission_Ended()
{
    Program_Link_Host::Transmission_Ended();
    if (Sorvik_Adjust_Run* run = Adjust_Run_Of(Program))
        run->Transmission_Completed();
    if (Program.ACB)
        Program.ACB->Run().Transmission_Completed();
}

// A written configuration carries the cylinder count: the controller now holds the program's, and the Control
// window's note on differing counts follows.
void Sorvik_Link_Host::Parameters_Written(const Block_List& codes)
{
    Program_Link_Host::Parameters_Written(codes);
    if (Program.Injectors && Program.Context.Configuration
        && std::find(codes.begin(), codes.end(), uint8_t(0x46)) != codes.end()) {
        Program.Injectors->Controller_Cylinders = Program.Context.Configuration->Inject_Num;
        Program.Injectors->Follow_Configuration();
    }
}

bool Sorvik_Link_Host::ACB_Running() const
{
    const Sorvik_Adjust_Run* run = Adjust_Run_Of(Program);
    return (run && run->Running()) || (Program.ACB && Program.ACB->Run().Running());
}

bool Sorvik_Link_Host::Main_Window_Disabled() const
{
    return !Main_Window_Enabled();
}

void Sorvik_Link_Host::Set_Injector_Buttons_Down(bool down)
{
    if (Injector_Panels_3D* rows = Rows_Of(Program))
        rows->Inject_3D_Set_All(down);
}

void Sorvik_Link_Host::Show_CPU_Frequency(int, bool) { }

void Sorvik_Link_Host::Enter_Inject_Set_Mode() { }

void Sorvik_Link_Host::Set_Forcing_Buttons(const std::array<bool, Live_Cylinders>&, int) { }

bool Sorvik_Link_Host::Any_Injector_Forced()
{
    return false;
}

Block_List Sorvik_Link_Host::Marked_Parameter_List() const
{
    // Exactly the marked codes go out: the bulk frame's announced length counts them alone.
    return Program.Form_3D_CFG ? Program.Form_3D_CFG->Model().Take_Changed_List() : Block_List {};
}

QByteArray Sorvik_Link_Host::Grid_Send_Image() const
{
    RPM_Grid_3D_Class& map = Context.Calibration.Grid_3D;
    // Nothing held yet (no controller map, no file): the default map of the firmware's size goes.
    if (!map.Held()) {
        const RPM_Grid_3D_Point size
            = RPM_Grid_3D_Class::Default_Size(RPM_Grid_Small(Context.Link.Firmware_Version, Program_Variant::Sorvik));
        map.Set_Default_Map(size.Col, size.Row);
    }
    return map.Send_Image(Context.Link.Firmware_Version);
}

void Sorvik_Link_Host::Grid_From_Image(int columns, int rows, const QByteArray& data)
{
    if (Context.Calibration.Grid_3D.From_Image(columns, rows, data, Context.Link.Firmware_Version))
        Program.Map_3D_Received();
}

void Sorvik_Link_Host::Show_Capabilities(const Capability_Set_Up&)
{
    // Sorvik's controls are the configuration window's elements: the set-up decides which can be used.
    Program.Apply_3D_CFG_Element_Availability();
}

void Sorvik_Link_Host::Show_Capability_Configuration(const Capability_Set_Up&) { }

void Sorvik_Link_Host::Show_RPM_Grid(bool) { }

void Sorvik_Link_Host::Show_Controller_Name(const QString& name)
{
    Name = name;
    if (Program.Form_CLB_3D)
        Program.Form_CLB_3D->Set_Controller_Name(name);
}

// The configuration read from the controller replaces what was marked and not yet handed over: those marks would
// only send the controller its own values back.
bool Sorvik_Link_Host::Configuration_Received(const Config_Block_Outcome& outcome)
{
    if (Program.Form_3D_CFG) {
        Program.Form_3D_CFG->Model().Changed_List.clear();
        // The blow-off period steps by the cylinder count read with it, not by 1 until the first blow-off edit.
        if (Program.Context.Configuration && Version_Has_Blow_Off(Program.Context.Link.Firmware_Version))
            Limit_3D_BO_Gas_Period(*Program.Context.Configuration, Program.Form_3D_CFG->Blow_Off_Limits);
    }
    // The count as the controller holds it, before any range check of ours.
    if (Program.Injectors && Program.Context.Configuration)
        Program.Injectors->Controller_Cylinders = Program.Context.Configuration->Inject_Num;
    return Program_Link_Host::Configuration_Received(outcome);
}

void Sorvik_Link_Host::Show_Configuration()
{
    // The Control window's forcing buttons follow the injection kind read, whether or not the window is open.
    Injector_Panels_3D* rows = Rows_Of(Program);
    if (rows && Program.Context.Configuration)
        rows->Inject_3D_Set_Mono_Injection(
            Program.Context.Configuration->MonoInject && !Program.Context.Configuration->NoSequentInject);
    if (Program.Form_3D_CFG && Program.Form_3D_CFG->Model().Page_Shown())
        Program.Form_3D_CFG->Refresh_3D_CFG_Page();
    if (Program.Injectors)
        Program.Injectors->Follow_Configuration();
}

void Sorvik_Link_Host::Show_Calibration_Map()
{
    if (Program.Diagram)
        Program.Diagram->Map_Received();
}

void Sorvik_Link_Host::Show_MAP_Points()
{
    if (Program.Diagram)
        Program.Diagram->MAP_Points_Received();
}

void Sorvik_Link_Host::Calibration_Received(const CLB_Block_Values& values)
{
    Program_Link_Host::Calibration_Received(values);
    if (Program.Diagram)
        Program.Diagram->Curve_Received();
}

void Sorvik_Link_Host::Injector_Factors_Received(const Injector_Factor_Values& values)
{
    Program_Link_Host::Injector_Factors_Received(values);
    if (Program.Injectors && Program.Injectors->Adjust)
        Program.Injectors->Adjust->ADJ_3D_Show_Factors();
}

void Sorvik_Link_Host::Identification_Decoded(const Identification_Outcome& outcome)
{
    // Another controller may answer now: its count is known once its configuration is read.
    if (outcome.Decoded && Program.Injectors)
        Program.Injectors->Controller_Cylinders.reset();
    Program_Link_Host::Identification_Decoded(outcome);
    if (outcome.Decoded)
        Program.KR_3D_Apply_Model();
    // Sorvik reads no map of a class-0x35 controller: the curve of one read before is not this one's.
    if (outcome.Decoded && Program.Diagram && Context.Link.Protocol_Class() == 0x35)
        Program.Diagram->Map_Not_Read();
}
