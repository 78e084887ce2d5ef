#include "ui2d/forms/viretogas_link_host.h"
#include "link/firmware_version.h"
#include "calibration/forms/calibration_page.h"
#include "calibration/forms/rpm_grid_editor.h"
#include "config/forms/configuration_page.h"
#include "config/config_members.h"
#include "config/forms/configuration_page.h"
#include "link/block_decoders.h"
#include "link/forms/capability_apply.h"
#include "link/forms/form_loader.h"
#include "link/link_warnings.h"
#include "link/request_loop.h"
#include "platform/forms/colour_qt.h"
#include "ui2d/forms/errors_page.h"
#include "ui2d/forms/form_viretogas.h"
#include "program/forms/message_window.h"
#include "ui2d/forms/program_windows.h"
#include "program/program_context.h"
#include "config/extended_parameters.h"
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>

ViretoGAS_Link_Host::ViretoGAS_Link_Host(Program_Context& context, TForm_ViretoGAS& window)
    : Context(context)
    , Window(window)
{
    Context.Transmit_Now = &Transmit;
}

ViretoGAS_Link_Host::~ViretoGAS_Link_Host()
{
    if (Context.Transmit_Now == &Transmit)
        Context.Transmit_Now = nullptr;
}

QString ViretoGAS_Link_Host::Lang_Text(const QString& key) const
{
    return Context.Lang_Text(key);
}

bool ViretoGAS_Link_Host::Map_View_Down() const
{
    return Window.TabSheet_Calibration->Button_CLB_Mapa->isChecked();
}

void ViretoGAS_Link_Host::Show_Message(int type, const QString& text_or_key)
{
    if (Context.Windows && Context.Windows->Form_MSG)
        Context.Windows->Form_MSG->Show_MSG_Window(uint8_t(type), text_or_key, 255);
}

void ViretoGAS_Link_Host::Apply_Capabilities(int version, bool reduced)
{
    Capability_Inputs inputs;
    inputs.Version = version;
    inputs.KR_Model = Context.Link.KR_Model;
    inputs.Variant = Program_Variant::ViretoGAS;
    inputs.Inject_Auto = Context.Configuration && Context.Configuration->Inject_Auto;
    inputs.Service_Mode = Context.Settings && Context.Settings->Service_Mode;
    inputs.Reduced = reduced;
    Last_Set_Up = Capability_Controls(inputs);
    if (const QStringList missing = Apply_Capability_Set_Up(Window, Last_Set_Up); !missing.isEmpty())
        qWarning("Capability set-up: no control named %s", qPrintable(missing.join(QStringLiteral(", "))));
    Apply_Capability_Routines();
    Context.Calibration.Grid.Capability_Applied(Last_Set_Up.RPM_Grid);
    if (Window.Grid_Editor) {
        if (Last_Set_Up.RPM_Grid)
            Window.Grid_Editor->RPM_Grid_Refresh();
        else
            Window.Grid_Editor->RPM_Grid_Free();
    }
    if (Context.Link_Owner)
        Context.Link_Owner->Controls().ST_Block_Gas_Enabled = Last_Set_Up.ST_Block_Gas_Enabled;
}

// The page routines the steps name, and the configuration values a firmware without the capability cannot hold.
void ViretoGAS_Link_Host::Apply_Capability_Routines()
{
    Configuration_Page& page = *Window.TabSheet_Configuration;
    for (const Capability_Step& step : Last_Set_Up.Steps)
        for (const QString& routine : step.Routines)
            page.CFG_Run_Enable_Routine(routine, step.On);
    page.CFG_Fill_Yellow_Wire_List(Last_Set_Up.Yellow_Wire_Modes);
    if (!Context.Configuration)
        return;
    Configuration_Class& cfg = *Context.Configuration;
    CFG_Apply_Capabilities(cfg, Last_Set_Up.Gas_Accident, !Last_Set_Up.Clear_Service_Time);
    if (Last_Set_Up.Clear_ST_Mileage) {
        cfg.Service_Time_Speed = 0;
        cfg.Service_Time_Block = false;
    }
    if (Last_Set_Up.Untick_Blow_Off) {
        cfg.GP_Pressure_High_ON = false;
        cfg.Blow_Off_Mode_ON = false;
        cfg.Blow_Off_Full_Group_ON = false;
    }
    if (Last_Set_Up.Clear_Gas_Accident_Current)
        if (auto* edit = page.Control_As<QLineEdit>(QStringLiteral("Edit_CFG_GAS_Accident_Current")))
            edit->clear();
    page.CFG_Show();
}

void ViretoGAS_Link_Host::Identification_Decoded(const Identification_Outcome& outcome)
{
    if (!outcome.Decoded)
        return;
    Apply_Capabilities(Context.Link.Firmware_Version, !outcome.Full_Setup);
    Window.Set_Controller_Name(Context.Link.Controller_Name);
}

void ViretoGAS_Link_Host::Version_Check(bool unsuitable)
{
    // Firmware this program does not suit: the window stays disabled until the version message is closed.
    Window.Panel_ViretoGAS->setEnabled(!unsuitable);
    if (unsuitable)
        Show_Message(10, QStringLiteral("Error_Version"));
}

bool ViretoGAS_Link_Host::Transmit_Now_Running() const
{
    return Transmit.Running();
}

bool ViretoGAS_Link_Host::CFG_Changes_Enabled() const
{
    return !Window.TabSheet_Configuration || Window.TabSheet_Configuration->CFG_Changes_Enabled;
}

bool ViretoGAS_Link_Host::Transmit_Now_Setting() const
{
    return Context.Settings && Context.Settings->Transmit_Now;
}

bool ViretoGAS_Link_Host::Link_Connected() const
{
    return Context.Link.Link_Connected;
}

bool ViretoGAS_Link_Host::Main_Window_Enabled() const
{
    return Window.isEnabled() && Window.Panel_ViretoGAS->isEnabled();
}

void ViretoGAS_Link_Host::Stamp_Configuration()
{
    if (Context.Car_File)
        Context.Car_File->CFG_Stamp_Save_Date_And_ID();
}

void ViretoGAS_Link_Host::Set_Pending_Request(uint8_t code)
{
    if (Context.Link_Owner)
        Context.Link_Owner->Loop().Set_Pending_Request(code);
    else
        Context.Link.Pending_Request = code;
}

void ViretoGAS_Link_Host::Enable_One_Param_Controls(int code, bool on, bool others)
{
    ::Enable_One_Param_Controls(Window, Last_Set_Up, code, on, others);
}

void ViretoGAS_Link_Host::Enable_Param_Controls(int code, bool on)
{
    ::Enable_Param_Controls(Window, Last_Set_Up, code, on);
}

void ViretoGAS_Link_Host::Enable_All_Param_Controls(bool on)
{
    ::Enable_All_Param_Controls(Window, Last_Set_Up, on);
}

bool ViretoGAS_Link_Host::Grid_In_Use() const
{
    // A grid read from a car file is never sent to firmware that has none.
    return Context.Calibration.Grid.RPM_Grid_In_Use
        && (!Context.Link.Link_Connected || Check_RPM_Grid_By_Version(Context.Link.Firmware_Version));
}

QByteArray ViretoGAS_Link_Host::Grid_Send_Image() const
{
    return Context.Calibration.Grid.RPM_Grid_Send_Image(Context.Link.Firmware_Version);
}

void ViretoGAS_Link_Host::Grid_From_Image(int columns, int rows, const QByteArray& data)
{
    if (Context.Calibration.Grid.RPM_Grid_From_Image(columns, rows, data, Context.Link.Firmware_Version)
        && Window.Grid_Editor)
        Window.Grid_Editor->RPM_Grid_Refresh();
}

void ViretoGAS_Link_Host::Start_Firmware_Check()
{
    if (Context.Link_Owner)
        Context.Link_Owner->Check_Firmware_Update();
}

bool ViretoGAS_Link_Host::Configuration_Received(const Config_Block_Outcome& outcome)
{
    bool changed = false;
    if (outcome.Range_Check && Context.Configuration) {
        Range_Check_Conditions conditions;
        conditions.Firmware_Version = Context.Link.Firmware_Version;
        changed = CFG_Check_Ranges(*Context.Configuration, conditions);
    }
    if (Context.Car_File) {
        if (outcome.Clear_Client_Data)
            Context.Car_File->CFG_Clear_Client_Data();
        Context.Car_File->Configuration_Received();
        if (outcome.Identity_Check && Context.Configuration
            && Context.Car_File->CFG_Identity_Differs(Context.Configuration->Car_ID))
            Show_Message(7, QStringLiteral("Error_ID"));
    }
    Window.Configuration_Shown();
    return changed;
}

void ViretoGAS_Link_Host::Configuration_Corrected()
{
    Window.Configuration_Shown();
}

void ViretoGAS_Link_Host::Calibration_Received(const CLB_Block_Values& values)
{
    Context.Calibration.Map.Store_CLB_Reply(values);
}

void ViretoGAS_Link_Host::MAP_Points_Received(bool gas, const std::vector<int>& points)
{
    Context.Calibration.Map.Store_MAP_Reply(gas, points);
}

void ViretoGAS_Link_Host::Injector_Factors_Received(const Injector_Factor_Values& values)
{
    Context.Calibration.Factors.Store_Factor_Reply(values);
}

void ViretoGAS_Link_Host::Car_Name_Received(const QByteArray& name)
{
    if (Context.Car_File)
        Context.Car_File->Car_File_From_Controller(name);
}

void ViretoGAS_Link_Host::Load_Car_File()
{
    // The page loads the taken file and shows it, or says what failed.
    Window.TabSheet_Configuration->CFG_Load_File();
}

void ViretoGAS_Link_Host::Save_Car_File()
{
    Window.TabSheet_Configuration->CFG_Save_File();
}

bool ViretoGAS_Link_Host::Car_File_Set() const
{
    return Context.Car_File && Context.Car_File->Car_File_Named;
}

bool ViretoGAS_Link_Host::Car_Name_Differs_From_File() const
{
    return Context.Car_File && Context.Configuration
        && Context.Car_File->Car_Number() != Context.Configuration->Car_Name;
}

void ViretoGAS_Link_Host::Take_Car_Name_From_File()
{
    if (Context.Car_File && Context.Configuration)
        Context.Configuration->Car_Name = Context.Car_File->Car_Number();
}

bool ViretoGAS_Link_Host::Save_Load_Data() const
{
    return Context.Settings && Context.Settings->Save_Load_Data;
}

void ViretoGAS_Link_Host::Transmission_Ended()
{
    Window.Gauge_Transmit->setVisible(false);
    Window.Button_Input->setVisible(true);
    if (Context.Link_Owner)
        Context.Link_Owner->Warnings().Restart_Cut_Off();
}

void ViretoGAS_Link_Host::Show_Transmit_Progress(int progress, int maximum)
{
    Window.Button_Input->setVisible(false);
    Window.Gauge_Transmit->setVisible(true);
    Window.Gauge_Transmit->setMaximum(std::max(1, maximum));
    Window.Gauge_Transmit->setValue(std::clamp(progress, 0, std::max(1, maximum)));
}

void ViretoGAS_Link_Host::Show_Loader_Window()
{
    if (Context.Link_Owner)
        Context.Link_Owner->Show_Loader();
}

void ViretoGAS_Link_Host::Log_Dropped_Request(uint8_t code)
{
    qInfo("Request %d has no exchange in this protocol and was dropped", int(code));
}

void ViretoGAS_Link_Host::Show_Work_Mode(const QString& key, int background_item, int text_item)
{
    Work_Mode = key;
    Window.Button_WorkMode->setText(Lang_Text(key));
    if (!Context.Language)
        return;
    const Color_Items& colours = Context.Language->Colors();
    QPalette palette = Window.Button_WorkMode->palette();
    palette.setColor(QPalette::Button, Colour_To_QColor(colours.Get_Color_Item(background_item), palette));
    palette.setColor(QPalette::ButtonText, Colour_To_QColor(colours.Get_Color_Item(text_item), palette));
    Window.Button_WorkMode->setPalette(palette);
}

void ViretoGAS_Link_Host::Set_Level_LEDs(const Level_LEDs& lit)
{
    Window.TabSheet_Configuration->CFG_Set_Level_LEDs(
        { lit.Red, lit.Green[0], lit.Green[1], lit.Green[2], lit.Green[3], lit.Green[4], lit.Yellow });
}

void ViretoGAS_Link_Host::Show_Level_Mode(const QString& key, const QString& hint_key)
{
    if (auto* label = Window.findChild<QLabel*>(QStringLiteral("Label_CFG_Level_Mode"))) {
        label->setText(key.isEmpty() ? QString() : Lang_Text(key));
        label->setToolTip(hint_key.isEmpty() ? QString() : Lang_Text(hint_key));
    }
    Window.TabSheet_Configuration->CFG_Show_Level_Sensor();
}

void ViretoGAS_Link_Host::Show_Error_Memo(const QStringList& keys)
{
    Errors = keys;
    QListWidget* memo = Window.TabSheet_Errors->Memo_ERR;
    memo->clear();
    for (const QString& key : keys)
        memo->addItem(Lang_Text(key));
}

void ViretoGAS_Link_Host::Enable_Injector_Buttons(bool on)
{
    Window.Enable_Injector_Buttons(on);
}

void ViretoGAS_Link_Host::Hide_Transmit_Gauge()
{
    Window.Gauge_Transmit->setVisible(false);
    Window.Button_Input->setVisible(true);
}

void ViretoGAS_Link_Host::Refresh_Page()
{
    if (Context.Configuration && Window.PageControl_ViretoGAS->currentWidget() == Window.TabSheet_Configuration)
        Window.TabSheet_Configuration->CFG_Show_Level_Live(Compute_Level_Display(Context.Live, *Context.Configuration));
    if (Window.Grid_Editor && Window.Grid_Editor->RPM_Grid_Shown())
        Window.Grid_Editor->RPM_Grid_Mark_Point();
    Window.Live_Data_Changed();
}

bool ViretoGAS_Link_Host::Simulator_On() const
{
    return Context.Link_Owner && Context.Link_Owner->Controls().Simulator_On;
}

bool ViretoGAS_Link_Host::Main_Window_Disabled() const
{
    return !Window.Panel_ViretoGAS->isEnabled();
}
