#include "ui2d/forms/rpm_grid_editor_services_2d.h"
#include "link/firmware_version.h"
#include "platform/forms/colour_qt.h"
#include "program/forms/form_minicfg.h"
#include "program/program_context.h"
#include "ui2d/forms/form_viretogas.h"
#include "ui2d/forms/viretogas_windows.h"

QColor RPM_Grid_Editor_Services_2D::Font_Color()
{
    if (!Window.Context.Language)
        return RPM_Grid_Editor_Services::Font_Color();
    return Colour_To_QColor(Window.Context.Language->Colors().Get_Font_Color(), Window.palette());
}

int RPM_Grid_Editor_Services_2D::Engine_Speed() const
{
    return Window.Context.Live.Engine_Speed;
}

int RPM_Grid_Editor_Services_2D::Average_Petrol_Time() const
{
    return Window.Context.Live.Average_Petrol_Time;
}

int RPM_Grid_Editor_Services_2D::Work_State() const
{
    return Window.Context.Live.Work_State;
}

bool RPM_Grid_Editor_Services_2D::Small_Grid() const
{
    return RPM_Grid_Small(Window.Context.Link.Firmware_Version, Program_Variant::ViretoGAS);
}

// While the mini configuration window holds the grid, the page's option changes leave it shown there.
bool RPM_Grid_Editor_Services_2D::MiniCFG_Grid_Shown() const
{
    const TForm_MiniCFG* mini = Window.Windows ? Window.Windows->Form_MiniCFG : nullptr;
    return mini && mini->MiniCFG_Shown && mini->MiniCFG_Group == MiniCFG_Group_RPM_Table;
}

void RPM_Grid_Editor_Services_2D::Select_Page(int page)
{
    Window.Run_Key_Command({ Key_Command::Show_Page, page });
}

void RPM_Grid_Editor_Services_2D::Exit_Steps()
{
    Window.Run_Key_Command({ Key_Command::Shut_Down_Steps, 0 });
}

void RPM_Grid_Editor_Services_2D::Toggle_Maximized()
{
    Window.Run_Key_Command({ Key_Command::Toggle_Maximised, 0 });
}

void RPM_Grid_Editor_Services_2D::Remember_Page()
{
    Window.Remember_Page();
}
