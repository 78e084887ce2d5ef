/*
 * Connects the RPM grid editor to the program around it: colours and single-item transmission are
 * forwarded to the page the grid sits on, engine values come from the shared context, and the grid
 * size follows the linked firmware version. Nothing is cached, so a change of page, link or live
 * data shows at the next call.
 */
#include "program/forms/rpm_grid_editor_program_services.h"
#include "config/forms/configuration_page_services.h"
#include "link/firmware_version.h"
#include "platform/forms/colour_qt.h"
#include "program/forms/form_minicfg.h"
#include "program/language_services.h"
#include "program/minicfg_groups.h"
#include "program/program_context.h"

RPM_Grid_Editor_Program_Services::RPM_Grid_Editor_Program_Services(
    Program_Context& context, Program_Variant variant, QWidget& window, std::function<const TForm_MiniCFG*()> mini)
    : Context(context)
    , Variant(variant)
    , Window(window)
    , MiniCFG(std::move(mini))
{
}

QColor RPM_Grid_Editor_Program_Services::Color_Item(int item)
{
    return Page_Services().Color_Item(item);
}

QColor RPM_Grid_Editor_Program_Services::Window_Color()
{
    return Page_Services().Window_Color();
}

QColor RPM_Grid_Editor_Program_Services::Font_Color()
{
    // Without a language object in the context there is no colour setting to read, so the base
    // class's colour is used.
    if (!Context.Language)
        return RPM_Grid_Editor_Services::Font_Color();
    return Colour_To_QColor(Context.Language->Colors().Get_Font_Color(), Window.palette());
}

void RPM_Grid_Editor_Program_Services::Transmit_Item_Now(int code)
{
    Page_Services().Transmit_Item_Now(code);
}

int RPM_Grid_Editor_Program_Services::Engine_Speed() const
{
    return Context.Live.Engine_Speed;
}

int RPM_Grid_Editor_Program_Services::Average_Petrol_Time() const
{
    return Context.Live.Average_Petrol_Time;
}

int RPM_Grid_Editor_Program_Services::Work_State() const
{
    return Context.Live.Work_State;
}

bool RPM_Grid_Editor_Program_Services::Small_Grid() const
{
    return RPM_Grid_Small(Context.Link.Firmware_Version, Variant);
}

bool RPM_Grid_Editor_Program_Services::MiniCFG_Grid_Shown() const
{
    // The window is asked for anew on each call; an empty function and a null window both count as
    // not shown.
    const TForm_MiniCFG* mini = MiniCFG ? MiniCFG() : nullptr;
    return mini && mini->MiniCFG_Shown && mini->MiniCFG_Group == MiniCFG_Group_RPM_Table;
}
