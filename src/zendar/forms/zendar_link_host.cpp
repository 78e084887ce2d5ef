/*
 * Puts the link's events and questions through to Zendar's main window, its panels and the windows
 * opened from it. The main window's panels are used directly, but the other windows may not exist,
 * so they are reached through null checks, with CFG_Page doing this for the configuration page.
 * Several overrides run the Program_Link_Host version first and then tell the window or the
 * running check. Readings and configuration are taken from the shared Context; the host itself
 * keeps little more than the last error keys and a flag that guards the map send.
 */
#include "zendar/forms/zendar_link_host.h"
#include "calibration/forms/form_inject_detect.h"
#include "calibration/forms/form_qg_drive.h"
#include "calibration/forms/indicator_windows.h"
#include "calibration/forms/oscilloscope_page.h"
#include "calibration/forms/rpm_grid_editor.h"
#include "config/configuration.h"
#include "config/forms/configuration_page.h"
#include "link/forms/capability_apply.h"
#include "platform/forms/gauges.h"
#include "program/forms/car_file_save_question.h"
#include "program/forms/reduced_model_switch.h"
#include "program/forms/unsent_edits_question.h"
#include "program/program_context.h"
#include "zendar/forms/form_cfg.h"
#include "zendar/forms/form_clb.h"
#include "zendar/forms/form_err.h"
#include "zendar/forms/form_osc.h"
#include "zendar/forms/form_zendar.h"
#include "zendar/forms/zendar_check_host.h"
#include "zendar/forms/zendar_diagram_panel.h"
#include "zendar/forms/zendar_gauges_panel.h"
#include "zendar/forms/zendar_injector_panel.h"
#include "zendar/forms/zendar_status_bar.h"
#include "zendar/forms/zendar_windows.h"
#include <QLineEdit>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QTimer>

namespace
{
// The parameter codes the main window edits.
constexpr int Main_Window_Codes[] = { 70, 83, 92, Zendar_Map_Arrows::Offset_Code, Zendar_Map_Arrows::Angle_Code, 159 };
} // namespace

// The window is held by reference, so it must outlive any use of it through this host.
Zendar_Link_Host::Zendar_Link_Host(Program_Context& context, TForm_Zendar& window)
    : Program_Link_Host(context, Program_Variant::Zendar)
    , Window(window)
{
}

// Makes the gauge visible on every call, so progress needs no separate start; Hide_Transmit_Gauge
// takes it away again.
void Zendar_Link_Host::Show_Transmit_Progress(int progress, int maximum)
{
    Window.Panel_Status_Bar->Gauge_Transmit->setVisible(true);
    Show_Gauge_Progress(*Window.Panel_Status_Bar->Gauge_Transmit, progress, maximum);
}

// Null while the window set or the configuration window does not exist. Ask again for each use
// instead of keeping the pointer.
Configuration_Page* Zendar_Link_Host::CFG_Page() const
{
    return Window.Windows && Window.Windows->Form_CFG ? Window.Windows->Form_CFG->Page : nullptr;
}

// Without a configuration page the main window's settled flag decides alone; with one, its editor
// must allow changes too.
bool Zendar_Link_Host::CFG_Changes_Enabled() const
{
    const Configuration_Page* page = CFG_Page();
    return Window.Variable.Controls_Settled_Zendar && (!page || page->Editor().CFG_Changes_Enabled);
}

void Zendar_Link_Host::Load_Car_File()
{
    if (Configuration_Page* page = CFG_Page())
        page->Client().CFG_Load_File();
}

void Zendar_Link_Host::Save_Car_File()
{
    if (Configuration_Page* page = CFG_Page())
        page->Client().CFG_Save_File();
}

void Zendar_Link_Host::Ask_Car_File_Save()
{
    Ask_Car_File_Save_Later(Context, CFG_Page());
}

void Zendar_Link_Host::Ask_About_Edits_Over_Read(const Edits_Over_Read& read)
{
    // Asked after the reply handling has returned, over the main window: the configuration window may be closed
    // (an unplug closes it) while the changes wait in the configuration.
    QPointer<TForm_Zendar> window = &Window;
    // The read is copied into the call, as the reference will be gone by then. With the window as
    // context object, Qt drops the call if the window is destroyed first.
    QTimer::singleShot(0, &Window, [this, window, read] {
        if (!window || !Context.Car_File)
            return;
        Configuration_Page* page = CFG_Page();
        if (!page)
            return;
        // The connection is looked up when the question is asked, not when the read arrived, so an
        // unplug in between is taken into account.
        const Unsent_Edits_Close actions = Unsent_Edits_Close_Of(*page, Context.Link.Link_Connected, {});
        ::Ask_About_Edits_Over_Read(window, *Context.Car_File, actions, read.Controller, read.Other_Controller);
    });
}

void Zendar_Link_Host::Show_Error_Memo(const QStringList& keys)
{
    // Stored before the window check, so the keys are kept even when there is no error window to
    // show them.
    Errors = keys;
    if (Window.Windows && Window.Windows->Form_ERR)
        Window.Windows->Form_ERR->Show_Error_Keys(keys);
}

void Zendar_Link_Host::Show_Capabilities(const Capability_Set_Up& set_up)
{
    Configuration_Page* page = CFG_Page();
    // Without the page nothing below runs, so the gauges do not change their layout either.
    if (!page)
        return;
    // The reduced model first: its missing readings leave the gauges and the configuration window; the set-up
    // then decides on what the firmware offers.
    Window.Constant.KR_Model_Zendar = Context.Link.KR_Model;
    // Applying the model needs a configuration to work on; the gauge layout below follows the
    // model with or without one.
    if (Context.Configuration)
        Zendar_KR_Apply_Model(
            Reduced_Model_Switch(), Context.Link.KR_Model, Context.Link.Firmware_Version, *Context.Configuration);
    Window.Panel_Display->Show_Reduced_Model(Context.Link.KR_Model);
    // The set-up also names controls of the other programs' windows; only the page's are Zendar's, so the list of
    // the names not found here says nothing.
    static_cast<void>(Apply_Capability_Set_Up(*page, set_up));
    // Runs after the set-up has been applied to the page's controls, and keeps the order of the
    // steps and of the routines within each step.
    for (const Capability_Step& step : set_up.Steps)
        for (const QString& routine : step.Routines)
            page->Editor().CFG_Run_Enable_Routine(routine, step.On);
    page->CFG_Fill_Yellow_Wire_List(set_up.Yellow_Wire_Modes);
    // On the reduced model the fitter may switch preheating only within its range, whatever the set-up enabled.
    if (Context.Link.KR_Model)
        Zendar_KR_Enable_Preheating(Reduced_Model_Switch(), Context.Link.Firmware_Version);
}

// Built anew for each call, so its window pointers match the windows that exist at that moment. A
// window that does not exist is passed as null.
KR_Switch Zendar_Link_Host::Reduced_Model_Switch() const
{
    KR_Switch kr({}, Program_Variant::Zendar);
    kr.Windows.Main = &Window;
    if (Window.Windows) {
        kr.Windows.Configuration = Window.Windows->Form_CFG ? Window.Windows->Form_CFG->Page : nullptr;
        kr.Windows.Calibration = Window.Windows->Form_CLB;
        kr.Windows.Oscilloscope = Window.Windows->Form_OSC;
    }
    // The text function captures the context and not this host, so it depends only on the
    // context's lifetime.
    Program_Context& context = Context;
    kr.Text = [&context](const QString& key) { return context.Lang_Text(key); };
    return kr;
}

void Zendar_Link_Host::Show_Preheating_Texts()
{
    if (Context.Configuration)
        Zendar_Show_Preheating_Texts(
            Reduced_Model_Switch(), Context.Link.KR_Model, Context.Link.Firmware_Version, *Context.Configuration);
}

// Asks both the window and its inner panel, whereas Main_Window_Disabled below looks at the panel
// alone.
bool Zendar_Link_Host::Main_Window_Enabled() const
{
    return Window.isEnabled() && Window.Panel_Zendar->isEnabled();
}

bool Zendar_Link_Host::Main_Window_Disabled() const
{
    return !Window.Panel_Zendar->isEnabled();
}

// Sets one code to on and the rest to others: with code 83, on true and others false, 83 is
// enabled and the other main-window codes are disabled. A code that the main window does not edit
// sets all of its controls to others.
void Zendar_Link_Host::Enable_One_Param_Controls(int code, bool on, bool others)
{
    for (int c : Main_Window_Codes)
        Window.Zendar_Enable_Param_Control(c, c == code ? on : others);
    // The leading :: picks the free function that works on the page; this method's own name would
    // otherwise hide it.
    if (Configuration_Page* page = CFG_Page())
        ::Enable_One_Param_Controls(*page, Set_Up(), code, on, others);
}

// While map edits are pending, a request for the map's offset, angle or default code becomes a
// send of the whole map, and the code and cause passed in go no further. Other requests go to the
// base unchanged.
void Zendar_Link_Host::Transmit_Now_Request(Request_Code code, Request_Cause cause)
{
    const int item = int(code);
    const bool map_code = item == Zendar_Map_Arrows::Offset_Code || item == Zendar_Map_Arrows::Angle_Code
        || item == Zendar_Diagram_Panel::Map_Default_Code;
    // The map send itself asks for code 4: that one goes out as it is.
    if (map_code && Window.Variable.Map_Edit_Pending_Zendar && !Starting_Map_Send) {
        Window.Panel_Diagram->Show_Map_Offset_Angle();
        // CLB_Transmit comes back into this method with a map code. The flag lets that nested call
        // through to the base; without it the request would be diverted again and again. It covers
        // only requests made before CLB_Transmit returns.
        Starting_Map_Send = true;
        CLB_Transmit();
        Starting_Map_Send = false;
        return;
    }
    Program_Link_Host::Transmit_Now_Request(code, cause);
}

void Zendar_Link_Host::Enable_Param_Controls(int code, bool on)
{
    Window.Zendar_Enable_Param_Control(code, on);
    if (Configuration_Page* page = CFG_Page())
        ::Enable_Param_Controls(*page, Set_Up(), code, on);
}

// Covers the main window's codes first and then the page, if there is one, so both show the same
// state.
void Zendar_Link_Host::Enable_All_Param_Controls(bool on)
{
    for (int c : Main_Window_Codes)
        Window.Zendar_Enable_Param_Control(c, on);
    if (Configuration_Page* page = CFG_Page())
        ::Enable_All_Param_Controls(*page, Set_Up(), on);
}

// The arguments are not used: the window is only told to show its work mode again.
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
    // Unsupported firmware overrides the link's wish. The panel stores the result and still keeps
    // the buttons disabled while Injectors_Owned reports true.
    Window.Panel_Injectors->Zendar_Enable_Gas_Injector_Buttons(on && !Window.Variable.Unsupported_Firmware_Zendar);
}

void Zendar_Link_Host::Hide_Transmit_Gauge()
{
    Window.Panel_Status_Bar->Gauge_Transmit->setVisible(false);
}

// Sets every button, not only the configured ones: with a count of 4, buttons 5 and up are
// released whatever down holds. A changed button emits toggled, which updates the link's list of
// forced injectors, but not clicked, so no new request is made.
void Zendar_Link_Host::Set_Forcing_Buttons(const std::array<bool, Live_Cylinders>& down, int count)
{
    for (int i = 0; i < Live_Cylinders; ++i)
        Window.Panel_Injectors->Button_Gas_Inject[size_t(i)]->setChecked(i < count && down[size_t(i)]);
}

// More than a query: the panel also sets the all-injectors button to match the answer.
bool Zendar_Link_Host::Any_Injector_Forced()
{
    return Window.Panel_Injectors->Zendar_Any_Gas_Injector_On();
}

void Zendar_Link_Host::Show_Capability_Configuration(const Capability_Set_Up& set_up)
{
    if (Configuration_Page* page = CFG_Page()) {
        if (set_up.Clear_Gas_Accident_Current)
            if (auto* edit = page->Control_As<QLineEdit>(QStringLiteral("Edit_CFG_GAS_Accident_Current")))
                edit->clear();
        page->Editor().CFG_Show();
    }
    // Outside the page check on purpose of order: the quick setup belongs to the main window and
    // is refreshed with or without a page.
    Window.Zendar_Show_Quick_Setup();
}

void Zendar_Link_Host::Show_Controller_Name(const QString& name)
{
    Window.Set_Controller_Name(name);
}

// The grid is refreshed or freed before the current option is selected again, so the page is
// redrawn with the grid already in its new state. Without a grid editor nothing happens.
void Zendar_Link_Host::Show_RPM_Grid(bool in_use)
{
    TForm_CFG* window = Window.Windows ? Window.Windows->Form_CFG : nullptr;
    if (!window || !window->Grid_Editor)
        return;
    if (in_use)
        window->Grid_Editor->RPM_Grid_Refresh();
    else
        window->Grid_Editor->RPM_Grid_Free();
    // The open window on the dependence entry shows the grid, or the collector-pressure group without it.
    if (window->isVisible())
        window->Page->CFG_Select_Option(window->Page->Options_List().Current());
}

void Zendar_Link_Host::Show_Configuration()
{
    // The editors show the configuration in memory, not what they held before it was read.
    if (Configuration_Page* page = CFG_Page())
        page->Editor().CFG_Show();
    // The grid editor is checked separately, since the configuration window can exist without one.
    if (Window.Windows && Window.Windows->Form_CFG && Window.Windows->Form_CFG->Grid_Editor)
        Window.Windows->Form_CFG->Grid_Editor->RPM_Grid_Refresh();
    Window.Zendar_Show_Quick_Setup();
    Window.Zendar_Show_Link_State();
}

// With a page, the conditions come from the present states of its controls; without one, from the
// final states that the capability set-up works out.
Command_List_Conditions Zendar_Link_Host::Command_Conditions() const
{
    if (const Configuration_Page* page = CFG_Page())
        return Page_Command_Conditions(page->Editor().Control_States().Enabled);
    const std::map<QString, bool> states = Set_Up().Final_States();
    return Page_Command_Conditions([&states](const QString& name) {
        // A control that the set-up does not name counts as disabled.
        const auto it = states.find(name);
        return it != states.end() && it->second;
    });
}

// The open flag is needed besides the pointers, because the calibration window object can exist
// while it is not open.
bool Zendar_Link_Host::Map_View_Down() const
{
    return Window.Variable.CLB_Window_Open && Window.Windows && Window.Windows->Form_CLB
        && Window.Windows->Form_CLB->CLB_Map_View;
}

void Zendar_Link_Host::Select_MAP_Top_Layer(int layer)
{
    // Layer 1 puts the top layer on; any other number turns it off.
    if (Window.Windows && Window.Windows->Form_CLB)
        Window.Windows->Form_CLB->Set_Top_Layer(layer == 1);
}

// Runs the refresh for new readings. The trend takes its sample here and not in
// Zendar_Show_Live_Data, which Show_Live_Data_Lost also calls: lost data must not add a point to
// the curve.
void Zendar_Link_Host::Refresh_Page()
{
    Window.Zendar_Show_Live_Data();
    Window.Panel_Display->Take_Live_Sample(Context.Live.Lambda_Input);
    if (Window.Windows && Window.Windows->Indicators)
        Window.Windows->Indicators->ICO_Update_Values();
    Window.Main_Program().Current_Data_Windows();
}

// Silent when the table was found. Otherwise an empty refusal gives message 3 with the file name,
// and a refusal text gives message 4 with that text.
void Zendar_Link_Host::Show_Temperature_Table(bool found, const QString& file_name, const QString& refusal)
{
    if (!found && refusal.isEmpty())
        Context.Show_Message(3, file_name);
    else if (!found)
        Context.Show_Message(4, refusal);
}

// Redraws the same displays as a refresh but adds no trend sample, and blanks the oscilloscope
// page's live values.
void Zendar_Link_Host::Show_Live_Data_Lost()
{
    Window.Zendar_Show_Live_Data();
    if (Window.Windows && Window.Windows->Indicators)
        Window.Windows->Indicators->ICO_Update_Values();
    if (Window.Windows && Window.Windows->Form_OSC)
        Window.Windows->Form_OSC->Page->OSC_Blank_Live_Values();
}

void Zendar_Link_Host::Show_Calibration_Map()
{
    Window.Main_Program().Map_Windows();
}

void Zendar_Link_Host::Calibration_Received(const CLB_Block_Values& values)
{
    // The base handles the received values first; the diagram panel shows offset and angle only
    // after that.
    Program_Link_Host::Calibration_Received(values);
    Window.Panel_Diagram->Show_Map_Offset_Angle();
}

Quick_Setup_Query Zendar_Link_Host::Quick_Setup() const
{
    // Without a configuration the petrol pass counts as off. The set-up is passed only once the
    // firmware version is above 0, otherwise null.
    const bool petrol_pass = Context.Configuration && Context.Configuration->Petrol_Pass_ON;
    return Zendar_Quick_Setup_Query(
        Context.Link.Firmware_Version > 0 ? &Set_Up() : nullptr, Context.Link.Firmware_Version, petrol_pass);
}

void Zendar_Link_Host::Start_Injection_Detection()
{
    // A running check has first claim on the result; the detection window is then left alone, even
    // if it is visible.
    if (Window.Check && Window.Check->Inject_Detect_Running()) {
        Window.Check->Injection_Detected();
        return;
    }
    // Outside the check the detection window shows the type the controller now holds.
    if (!Window.Windows || !Window.Windows->Form_Inject_Detect || !Window.Windows->Form_Inject_Detect->isVisible()
        || !Context.Configuration)
        return;
    using Injection = TForm_Inject_Detect::Injection;
    const Configuration_Class& c = *Context.Configuration;
    // MonoInject is tested first, so it wins if both flags are set; sequential is the result only
    // when neither is.
    Window.Windows->Form_Inject_Detect->Inject_Detect_Result(c.MonoInject ? Injection::Mono
            : c.NoSequentInject                                           ? Injection::No_Sequent
                                                                          : Injection::Sequent);
}

void Zendar_Link_Host::Injection_Detection_Timed_Out()
{
    if (Window.Check)
        Window.Check->Injection_Detection_Timed_Out();
}

void Zendar_Link_Host::Log_Dropped_Request(uint8_t code)
{
    // The base logs the request before the check hears of it; Transmission_Ended below keeps the
    // same order.
    Program_Link_Host::Log_Dropped_Request(code);
    if (Window.Check)
        Window.Check->Request_Dropped(code);
}

void Zendar_Link_Host::Transmission_Ended()
{
    Program_Link_Host::Transmission_Ended();
    // The page's injection mode is dealt with before the check is told, so the check's next step
    // comes after it.
    if (Configuration_Page* page = CFG_Page())
        Inject_Mode_Transmitted(page->Editor());
    if (Window.Check)
        Window.Check->Transmission_Ended();
}

bool Zendar_Link_Host::ACB_Running() const
{
    // Without a check object the answer is false, not an error.
    return Window.Check && Window.Check->Auto_Calibration_Running();
}

void Zendar_Link_Host::Drive_Update(int rpm)
{
    if (Window.Windows && Window.Windows->Form_QG_Drive)
        Window.Windows->Form_QG_Drive->Drive_Update(rpm);
}
