/*
 * Registers one font callback for the program's dialogs, so that the configured control font is
 * put on them when they are shown.
 */
#include "calibration/forms/form_min_max.h"
#include "calibration/forms/form_qg_drive.h"
#include "calibration/forms/form_sim.h"
#include "calibration/forms/form_sound.h"
#include "config/forms/form_dtb.h"
#include "config/forms/form_history.h"
#include "config/settings.h"
#include "link/forms/form_loader.h"
#include "link/forms/form_port.h"
#include "link/forms/form_qg_error.h"
#include "program/forms/form_minicfg.h"
#include "program/forms/form_ny.h"
#include "program/forms/form_psw.h"
#include "program/forms/message_window.h"
#include "program/program_context.h"
#include "ui2d/forms/form_color.h"
#include "ui2d/forms/main_window_fonts.h"
#include "ui2d/forms/viretogas_windows.h"

void Install_Dialog_Fonts(Program_Context& context, ViretoGAS_Windows& windows)
{
    // Captures the context by reference, so the context must live as long as the callback can run.
    // Settings are read inside the callback, so a font changed later is picked up then; without
    // settings the window keeps its font.
    const auto apply = [&context](QWidget* window) {
        if (context.Settings)
            Apply_Font_To_Control(window, Configured_Control_Font(*context.Settings), Font_Part_All);
    };
    // The list type is spelled out because the windows have different classes and no common
    // pointer type would be deduced.
    for (QWidget* window : std::initializer_list<QWidget*> { windows.Form_Sim, windows.Form_DTB, windows.Form_Loader,
             windows.Form_QG_Error, windows.Form_QG_Drive, windows.Form_History, windows.Form_Port, windows.Form_PSW,
             windows.Form_Min_Max, windows.Form_Sound, windows.Form_MiniCFG, windows.Form_MSG, windows.Form_NY,
             windows.Form_Color })
        Apply_Font_When_Shown(window, apply);
}
