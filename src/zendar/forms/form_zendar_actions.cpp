// The main window's actions that open other windows: the button column, the wiring picture, the double presses,
// the mouse table and the wheel.
#include "calibration/forms/form_ico.h"
#include "calibration/forms/indicator_windows.h"
#include "config/configuration.h"
#include "link/firmware_loader.h"
#include "link/firmware_session.h"
#include "link/forms/form_loader.h"
#include "link/request_loop.h"
#include "program/forms/form_minicfg.h"
#include "program/forms/form_psw.h"
#include "program/program_context.h"
#include "program/program_link.h"
#include "zendar/forms/form_about.h"
#include "zendar/forms/form_cfg.h"
#include "zendar/forms/form_clb.h"
#include "zendar/forms/form_err.h"
#include "zendar/forms/form_set.h"
#include "zendar/forms/form_zendar.h"
#include "zendar/forms/zendar_widgets.h"
#include "zendar/forms/zendar_windows.h"
#include "zendar/zendar_mouse_table.h"
#include "zendar/zendar_scheme.h"
#include <QDesktopServices>
#include <QDialog>
#include <QFileDialog>
#include <QLabel>
#include <QMouseEvent>
#include <QProgressBar>
#include <QPushButton>
#include <QUrl>
#include <QWheelEvent>

namespace
{
void Show_Raised(QWidget* window)
{
    if (!window)
        return;
    window->show();
    window->raise();
    window->activateWindow();
}

constexpr uint8_t Request_Read_Configuration = 3;
constexpr uint8_t Request_Read_Map = 5;
} // namespace

void TForm_Zendar::Zendar_Show_Main_Caption()
{
    setWindowTitle(Caption_Installer ? Title + Caption_Installer() : Title);
}

void TForm_Zendar::Zendar_Show_Scheme()
{
    const QString folder = Context.Paths.Language_Folder;
    const QString program = Context.Configuration ? Context.Configuration->Program_Name : QString();
    QString file
        = Zendar_Scheme_File(folder, program, Context.Settings->Program_Code_Page().Decode(Context.Settings->Language));
    if (file.isEmpty()) {
        if (Choose_Scheme_File)
            file = Choose_Scheme_File(folder);
        else
            file = QFileDialog::getOpenFileName(
                this, QString(), folder, QStringLiteral("Scheme (Diagram) files (*.jpg);;All files (*)"));
    }
    if (file.isEmpty())
        return;
    if (Context.Opener)
        Context.Opener->Open_Document(file);
    else
        QDesktopServices::openUrl(QUrl::fromLocalFile(file));
}

void TForm_Zendar::Label_ConfigDblClick()
{
    if (!Context.Link.Link_Connected || Variable.Check_Script_Running || Variable.Unsupported_Firmware_Zendar)
        return;
    Variable.CFG_Window_Open = true;
    if (Windows)
        Show_Raised(Windows->Form_CFG);
    Set_Pending_Request(Request_Read_Configuration);
}

void TForm_Zendar::Label_DiagramDblClick()
{
    if (!Context.Link.Link_Connected || Variable.Check_Script_Running || Variable.Unsupported_Firmware_Zendar)
        return;
    Variable.CLB_Window_Open = true;
    Set_Pending_Request(Request_Read_Map);
    if (Windows)
        Show_Raised(Windows->Form_CLB);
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
    Windows->Form_MiniCFG->Show_MiniCFG(group);
}

void TForm_Zendar::Label_Btn_AboutClick()
{
    if (Windows)
        Show_Raised(Windows->Form_About);
}

void TForm_Zendar::Label_Btn_SettingClick()
{
    if (Windows)
        Show_Raised(Windows->Form_SET);
}

void TForm_Zendar::Label_Btn_LoaderClick()
{
    if (isMaximized() || isFullScreen())
        showNormal();
    Firmware_Session* session = Context.Link_Owner ? Context.Link_Owner->Firmware() : nullptr;
    if (Context.Link.Link_Connected && session) {
        session->Loader().Open_Loader();
        return;
    }
    // Without a controller the loader offers every file. It takes the port as it shows its window: a window shown
    // alone would wait for a loader nobody talks to.
    Context.Link.Firmware_Version = 0;
    if (session)
        session->Loader().Show();
    else if (Windows)
        Show_Raised(Windows->Form_Loader);
}

void TForm_Zendar::Label_Btn_ErrorsClick()
{
    if (Windows)
        Show_Raised(Windows->Form_ERR);
}

void TForm_Zendar::Label_Btn_PasswordClick()
{
    if (Windows && Windows->Form_PSW)
        Windows->Form_PSW->Show_PSW(false);
}

void TForm_Zendar::Apply_PSW_Lock(bool access)
{
    for (QWidget* panel : { Panel_Diagram, Panel_Config, Panel_Button, Panel_Start })
        panel->setEnabled(access);
    Zendar_Show_Main_Caption();
}

void TForm_Zendar::Watch_Mouse_Table()
{
    for (QWidget* control : findChildren<QWidget*>())
        if (Zendar_Indicator_Kind(control->objectName()) > 0
            || Zendar_MiniCFG_Group(control->objectName(), { 0, true, 1 }) > 0
            || Zendar_MiniCFG_Group(control->objectName(), { 0, true, 2 }) > 0)
            control->installEventFilter(this);
    // The two captions open their windows by a double press: they look like links, and a single press says so.
    for (QLabel* caption : { Label_Config, Label_Diagram }) {
        caption->installEventFilter(this);
        caption->setCursor(Qt::PointingHandCursor);
        QFont font = caption->font();
        font.setUnderline(true);
        caption->setFont(font);
    }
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
