/*
 * Passes the grid editor's page and window actions on to the main window, three of them as key
 * commands through Run_Key_Command.
 */
#include "ui2d/forms/rpm_grid_editor_services_2d.h"
#include "program/program_context.h"
#include "ui2d/forms/form_viretogas.h"
#include "ui2d/forms/viretogas_windows.h"

// The lambda looks up Form_MiniCFG at each call instead of once here, because window.Windows can
// be null; the base then gets nullptr.
RPM_Grid_Editor_Services_2D::RPM_Grid_Editor_Services_2D(TForm_ViretoGAS& window)
    : RPM_Grid_Editor_Program_Services(window.Context, Program_Variant::ViretoGAS, window,
        [&window]() -> const TForm_MiniCFG* { return window.Windows ? window.Windows->Form_MiniCFG : nullptr; })
    , Window(window)
    , Page(window)
{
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
