#include "ui3d/forms/sorvik_window_services.h"
#include "config/car_file.h"
#include "link/firmware_loader.h"
#include "link/link_quality.h"
#include "program/forms/unsent_edits_question.h"
#include "program/program_context.h"
#include "ui3d/config_window/form_3d_cfg.h"
#include "ui3d/forms/form_3d_tools.h"
#include "ui3d/forms/form_ldr.h"
#include "ui3d/forms/sorvik_injectors_3d.h"
#include "ui3d/forms/sorvik_look_3d.h"
#include "ui3d/forms/sorvik_placement_3d.h"
#include "ui3d/forms/sorvik_tools_3d.h"

bool Sorvik_Program::Main_Window_Services::Close_Allowed()
{
    return Program.Close_Keeping_Unsent_Edits(Program.Form_CLB_3D, QStringLiteral("the program"));
}

bool Sorvik_Program::Close_Keeping_Unsent_Edits(QWidget* parent, const QString& what)
{
    if (!Context.Car_File)
        return true;
    Unsent_Edits_Close ask = Unsent_Edits_Actions();
    ask.What = what;
    // A starting sibling has taken the port already.
    ask.Must_Close = Finished;
    return Close_With_Unsent_Edits(parent, *Context.Car_File, ask);
}

Unsent_Edits_Close Sorvik_Program::Unsent_Edits_Actions()
{
    Unsent_Edits_Close ask;
    // The configuration window writes a change at once while a controller answers: what waits never had one, so
    // no Transmit is offered; a save takes it.
    ask.Save = [this] {
        if (!Tools_3D)
            return;
        if (Context.Car_File->Car_File_Chosen()) {
            Tools_3D->Save_Asked = true;
            Tools_3D->Save_Car_File_Now();
        } else {
            Tools_3D->Save_Car_File_As();
        }
    };
    ask.Discarded = [this] {
        if (Form_3D_CFG && Form_3D_CFG->isVisible())
            Form_3D_CFG->Refresh_3D_CFG_Page();
        if (Injectors)
            Injectors->Follow_Configuration();
    };
    return ask;
}

bool Sorvik_Program::Main_Window_Services::Close_Refused() const
{
    return Program.Form_LDR && Program.Form_LDR->Sending();
}

void Sorvik_Program::Main_Window_Services::Close_Requested()
{
    Program.Exit_3D();
}

void Sorvik_Program::Main_Window_Services::Activated()
{
    Program.CLB_3D_Activate();
}

void Sorvik_Program::Main_Window_Services::Status_Tick()
{
    if (Program.Context.Status_Ring)
        Program.Context.Status_Ring->Show_Next_Status_Message();
    // The tick only moves the ring on: the line shows its next message, or the work hours once it is empty (a text
    // shown without being kept, such as "Data loaded", stays until this tick). In the adjustment mode the line is the
    // adjustment's prompt.
    if (!Program.In_Adjustment_Mode())
        Program.Tools_3D_Show_Status_Message({}, 0);
}

// A lost transfer is reported as message kind 13, in the error colour.
void Sorvik_Program::Main_Window_Services::Link_Message(const QString& key)
{
    Program.Show_Message(13, key, Program.Look->Colours.Value("Color_3D_Txt_Error"));
}

void Sorvik_Program::Main_Window_Services::Write_Given_Up(const QString& key, const QString& what)
{
    // What was not written and what to do, in the error colour.
    Program_Context& context = Program.Context;
    Program.Show_Message(13,
        Write_Given_Up_Text(key, what, [&context](const QString& k) { return context.Lang_Text(k); }),
        Program.Look->Colours.Value("Color_3D_Txt_Error"));
}

void Sorvik_Program::Main_Window_Services::Link_State_Changed()
{
    Program.Tools_3D_Show_Link_Status();
    Program.Port_3D_Supervise_After_Error();
}

void Sorvik_Program::Main_Window_Services::Protocol_Activity(bool sent)
{
    if (Program.Main_Window_Ready_3D)
        Program.Form_3D_Tools->Show_Lamp(sent);
}

void Sorvik_Program::Main_Window_Services::Link_Quality(int percent)
{
    if (Program.Form_3D_Tools) {
        if (percent < 0) {
            Program.Form_3D_Tools->Show_Link_Quality(
                QStringLiteral("0%"), QColor::fromRgba(Program.Look->Colours.Value("Color_3D_Port_Close")));
        } else {
            Program.Form_3D_Tools->Show_Link_Quality(
                QStringLiteral("%1%").arg(percent), Program.Colour_Of_Item(Quality_Colour_Item(percent)));
        }
    }
    TForm_LDR* loader = Program.Form_LDR;
    if (loader && loader->Loader() && loader->Loader()->Owns_Link())
        loader->Show_Link_Quality(percent);
}

void Sorvik_Program::Main_Window_Services::Status_Text(const QString& text, int colour_item)
{
    Program.Tools_3D_Show_Status_Message(text, colour_item);
}

// The user moved or sized the main window: the docked windows follow a little later.
void Sorvik_Program::Main_Window_Services::Position_Changed()
{
    if (Program.Placement && Program.Placement->Main_Moved_By_User() && Program.Form_CLB_3D->isActiveWindow())
        Program.Queue().CLB_3D_Queue_Action(Action_Queue_3D::Dock_Windows, 200);
}

void Sorvik_Program::Main_Window_Services::Minimise_Pressed()
{
    Program.Queue().CLB_3D_Queue_Action(Action_Queue_3D::Minimise, 100);
}

void Sorvik_Program::Main_Window_Services::Maximise_Pressed()
{
    Program.Queue().CLB_3D_Queue_Action(Action_Queue_3D::Full_Screen, 100);
}
