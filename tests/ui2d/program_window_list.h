/*
 * Gathers the windows of a ViretoGAS_Windows block into one list and finds a widget by object name
 * in such a list. The list borrows its pointers and owns nothing, so it is good only while the
 * windows live. The lookup dereferences each entry, so it relies on the null slots having been
 * erased.
 */
#pragma once
#include "calibration/forms/form_ico.h"
#include "calibration/forms/form_inject_detect.h"
#include "calibration/forms/form_lambda.h"
#include "calibration/forms/form_min_max.h"
#include "calibration/forms/form_qg_drive.h"
#include "calibration/forms/form_rpm.h"
#include "calibration/forms/form_rpm_scaler.h"
#include "calibration/forms/form_sim.h"
#include "calibration/forms/form_sound.h"
#include "config/forms/form_dtb.h"
#include "config/forms/form_history.h"
#include "link/forms/form_loader.h"
#include "link/forms/form_port.h"
#include "link/forms/form_qg_error.h"
#include "program/forms/form_minicfg.h"
#include "program/forms/form_ny.h"
#include "program/forms/form_psw.h"
#include "program/forms/message_window.h"
#include "ui2d/forms/form_color.h"
#include "ui2d/forms/form_font.h"
#include "ui2d/forms/form_qg_input.h"
#include "ui2d/forms/form_viretogas.h"
#include "ui2d/forms/viretogas_windows.h"
#include <QWidget>
#include <vector>

// Every window the program block holds (empty slots left out).
inline std::vector<QWidget*> Program_Window_List(const ViretoGAS_Windows& w)
{
    // The main window stands first, so a name used in several windows is found there before the
    // others.
    std::vector<QWidget*> all { w.Form_ViretoGAS, w.Form_Sim, w.Form_QG_Input, w.Form_DTB, w.Form_Loader, w.Form_RPM,
        w.Form_QG_Error, w.Form_QG_Drive, w.Form_RPM_Scaler, w.Form_Inject_Detect, w.Form_History, w.Form_Port,
        w.Form_PSW, w.Form_Lambda, w.Form_Min_Max, w.Form_Sound, w.Form_ICO, w.Form_MiniCFG, w.Form_MSG, w.Form_Font,
        w.Form_NY, w.Form_Color };
    std::erase(all, nullptr);
    return all;
}

// The widget of that object name among the windows and their children; nullptr when none has it.
inline QWidget* Find_In_Windows(const std::vector<QWidget*>& windows, const QString& name)
{
    // The window's own name is tested separately because findChild looks only at descendants; the
    // first match in list order wins.
    for (QWidget* window : windows) {
        if (window->objectName() == name)
            return window;
        if (auto* found = window->findChild<QWidget*>(name))
            return found;
    }
    return nullptr;
}
