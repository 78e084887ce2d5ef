#include "zendar/forms/zendar_link_host.h"
#include "config/configuration.h"
#include "program/program_context.h"
#include "zendar/forms/form_zendar.h"
#include "zendar/forms/zendar_check_host.h"
#include <QProgressBar>
#include <QPushButton>

namespace
{
// The parameter codes the main window edits.
constexpr int Main_Window_Codes[] = { 70, 83, 92, Zendar_Map_Arrows::Offset_Code, Zendar_Map_Arrows::Angle_Code, 159 };
} // namespace

Zendar_Link_Host::Zendar_Link_Host(Program_Context& context, TForm_Zendar& window)
    : Program_Link_Host(context, Program_Variant::Zendar)
    , Window(window)
{
}

void Zendar_Link_Host::Show_Transmit_Progress(int progress, int maximum)
{
    Window.Gauge_Transmit->setVisible(true);
    Window.Gauge_Transmit->setMaximum(std::max(1, maximum));
    Window.Gauge_Transmit->setValue(std::clamp(progress, 0, std::max(1, maximum)));
}

bool Zendar_Link_Host::CFG_Changes_Enabled() const
{
    return Window.Variable.Controls_Settled_Zendar;
}

bool Zendar_Link_Host::Main_Window_Enabled() const
{
    return Window.isEnabled() && Window.Panel_Zendar->isEnabled();
}

bool Zendar_Link_Host::Main_Window_Disabled() const
{
    return !Window.Panel_Zendar->isEnabled();
}

void Zendar_Link_Host::Enable_One_Param_Controls(int code, bool on, bool others)
{
    for (int c : Main_Window_Codes)
        Window.Zendar_Enable_Param_Control(c, c == code ? on : others);
}

void Zendar_Link_Host::Set_Pending_Request(uint8_t code)
{
    const bool map_code = code == Zendar_Map_Arrows::Offset_Code || code == Zendar_Map_Arrows::Angle_Code;
    if (map_code && Window.Variable.Map_Edit_Pending_Zendar) {
        Window.Zendar_Show_Map_Offset_Angle();
        CLB_Transmit();
        return;
    }
    Program_Link_Host::Set_Pending_Request(code);
}

void Zendar_Link_Host::Enable_Param_Controls(int code, bool on)
{
    Window.Zendar_Enable_Param_Control(code, on);
}

void Zendar_Link_Host::Enable_All_Param_Controls(bool on)
{
    for (int c : Main_Window_Codes)
        Window.Zendar_Enable_Param_Control(c, on);
}

void Zendar_Link_Host::Show_Work_Mode(const QString&, int, int)
{
    Window.Zendar_Show_Work_Mode();
}

void Zendar_Link_Host::Set_Level_LEDs(const Level_LEDs&)
{
    // Zendar's switch panel takes its level from the reading after every reply (the window's live data).
}

void Zendar_Link_Host::Enable_Injector_Buttons(bool on)
{
    Window.Zendar_Enable_Gas_Injector_Buttons(on && !Window.Variable.Unsupported_Firmware_Zendar);
}

void Zendar_Link_Host::Hide_Transmit_Gauge()
{
    Window.Gauge_Transmit->setVisible(false);
}

void Zendar_Link_Host::Set_Forcing_Buttons(const std::array<bool, Live_Cylinders>& down, int count)
{
    for (int i = 0; i < Live_Cylinders; ++i)
        Window.Button_Gas_Inject[size_t(i)]->setChecked(i < count && down[size_t(i)]);
}

bool Zendar_Link_Host::Any_Injector_Forced()
{
    return Window.Zendar_Any_Gas_Injector_On();
}

void Zendar_Link_Host::Show_Capability_Configuration(const Capability_Set_Up&)
{
    Window.Zendar_Show_Quick_Setup();
}

void Zendar_Link_Host::Show_Controller_Name(const QString& name)
{
    Window.Set_Controller_Name(name);
}

void Zendar_Link_Host::Show_Configuration()
{
    Window.Zendar_Show_Quick_Setup();
    Window.Zendar_Show_Link_State();
}

void Zendar_Link_Host::Calibration_Received(const CLB_Block_Values& values)
{
    Program_Link_Host::Calibration_Received(values);
    Window.Zendar_Show_Map_Offset_Angle();
}

Quick_Setup_Query Zendar_Link_Host::Quick_Setup() const
{
    const bool petrol_pass = Context.Configuration && Context.Configuration->Petrol_Pass_ON;
    return Zendar_Quick_Setup_Query(
        Context.Link.Firmware_Version > 0 ? &Set_Up() : nullptr, Context.Link.Firmware_Version, petrol_pass);
}

void Zendar_Link_Host::Start_Injection_Detection()
{
    if (Window.Check)
        Window.Check->Injection_Detected();
}

void Zendar_Link_Host::Log_Dropped_Request(uint8_t code)
{
    Program_Link_Host::Log_Dropped_Request(code);
    if (Window.Check)
        Window.Check->Request_Dropped(code);
}
