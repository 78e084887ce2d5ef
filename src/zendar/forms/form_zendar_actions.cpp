// The main window's actions that open other windows: the mouse table, the wheel and the password lock.
#include "calibration/forms/form_ico.h"
#include "calibration/forms/indicator_windows.h"
#include "program/forms/form_minicfg.h"
#include "program/program_context.h"
#include "zendar/forms/form_cfg.h"
#include "zendar/forms/form_zendar.h"
#include "zendar/forms/zendar_button_panel.h"
#include "zendar/forms/zendar_check_panel.h"
#include "zendar/forms/zendar_diagram_panel.h"
#include "zendar/forms/zendar_injector_panel.h"
#include "zendar/forms/zendar_panel_parts.h"
#include "zendar/forms/zendar_quick_setup_panel.h"
#include "zendar/forms/zendar_windows.h"
#include "zendar/zendar_mouse_table.h"
#include <QWheelEvent>

using Zendar_Panel_Parts::Show_Raised;

void TForm_Zendar::Zendar_Show_Main_Caption()
{
    setWindowTitle(Title + Program->Caption_Installer());
}

void TForm_Zendar::Show_Indicator(int kind)
{
    if (kind <= 0 || !Windows || !Windows->Indicators)
        return;
    Windows->Indicators->ICO_Show(kind);
    if (TForm_ICO* window = Windows->Indicators->Window(kind)) {
        window->Set_Draw_On_Panels(true);
        Show_Raised(window);
    }
}

void TForm_Zendar::Show_MiniCFG(int group, bool wheel)
{
    if (group <= 0 || !Windows || !Windows->Form_MiniCFG)
        return;
    MiniCFG_Group = group;
    MiniCFG_Wheel = wheel;
    // The mini configuration borrows the configuration window's controls: their captions are the language's
    // even when that window was never opened.
    if (Windows->Form_CFG && !Windows->Form_CFG->isVisible())
        Windows->Form_CFG->FormActivate();
    Windows->Form_MiniCFG->Show_MiniCFG(group);
}

void TForm_Zendar::Apply_PSW_Lock(bool access)
{
    PSW_Locked_ = !access;
    for (QWidget* panel : std::initializer_list<QWidget*> { Panel_Diagram, Panel_Config, Panel_Button, Panel_Start })
        panel->setEnabled(access);
    Panel_Injectors->Apply_Injector_Buttons();
    Zendar_Show_Main_Caption();
}

void TForm_Zendar::Watch_Mouse_Table()
{
    for (QWidget* control : findChildren<QWidget*>())
        if (Zendar_Indicator_Kind(control->objectName()) > 0
            || Zendar_MiniCFG_Group(control->objectName(), { 0, true, 1 }) > 0
            || Zendar_MiniCFG_Group(control->objectName(), { 0, true, 2 }) > 0)
            control->installEventFilter(this);
}

void TForm_Zendar::wheelEvent(QWheelEvent* event)
{
    // Either direction opens the first group of the options list, marked as opened by the wheel.
    if (event->angleDelta().y() != 0) {
        Show_MiniCFG(Zendar_Wheel_Group, true);
        event->accept();
        return;
    }
    QMainWindow::wheelEvent(event);
}
