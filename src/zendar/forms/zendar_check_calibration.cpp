/*
 * Hosts the shared calibration engine for the installation check and translates between it and
 * Zendar's window, link and configuration. Start applies a built-in script and creates the engine
 * on first use; from then on Step feeds it live data, and the engine calls back through the host
 * methods to show prompts, queue requests and write the map, configuration or factors. The
 * engine's end arrives in Run_Ended, which passes the outcome to the check through Finished.
 * Stopped and Stop_Text carry the check's reason for a stop until Run_Ended reads them, so both
 * are set before the engine is told to stop.
 */
#include "zendar/forms/zendar_check_calibration.h"
#include "calibration/autocal_configuration.h"
#include "calibration/autocal_scripts.h"
#include "calibration/calibration_car_file.h"
#include "config/configuration.h"
#include "config/forms/configuration_page.h"
#include "config/injector_types.h"
#include "config/settings.h"
#include "link/link_session.h"
#include "link/request_loop.h"
#include "platform/forms/gauges.h"
#include "program/calibration_run_link.h"
#include "program/program_context.h"
#include "program/program_link.h"
#include "zendar/forms/form_cfg.h"
#include "zendar/forms/form_zendar.h"
#include "zendar/forms/zendar_check_panel.h"
#include "zendar/forms/zendar_diagram_panel.h"
#include "zendar/forms/zendar_link_host.h"
#include "zendar/forms/zendar_windows.h"
#include "zendar/zendar_check_script.h"
#include <QProgressBar>

namespace
{

// Null until the configuration window exists, so callers have to test the result.
Configuration_Page* CFG_Page(TForm_Zendar& window)
{
    return window.Windows && window.Windows->Form_CFG ? window.Windows->Form_CFG->Page : nullptr;
}

// Turns microseconds into milliseconds with two decimals: 4567 becomes "4.57". The decimal sign is
// a point in every locale.
QString Ms_Text(int us)
{
    return QString::number(us / 1000.0, 'f', 2);
}

} // namespace

Zendar_Check_Calibration::Zendar_Check_Calibration(
    TForm_Zendar& window, Program_Context& context, Check_Script_Host& check, Finished_Call finished)
    : Window(window)
    , Context(context)
    , Check(check)
    , Finished(std::move(finished))
{
}

Zendar_Check_Calibration::~Zendar_Check_Calibration() = default;

void Zendar_Check_Calibration::Transmit_Configuration(TForm_Zendar& window, Program_Context& context)
{
    // Without a connection nothing is queued for later; the caller has to ask again once the link
    // is up.
    if (!context.Link.Link_Connected)
        return;
    // The configuration window's write names the car in the controller as well.
    if (Configuration_Page* page = CFG_Page(window)) {
        page->CFG_Transmit();
        return;
    }
    // Without the configuration window the plain request is queued instead, provided there is a
    // link owner to carry it.
    if (context.Link_Owner)
        context.Request_Exchange(Request_Code::Transmit_Configuration, Request_Cause::Run_Step);
}

bool Zendar_Check_Calibration::Start()
{
    if (Running() || !Context.Settings || !Context.Configuration)
        return false;
    Settings_Class& settings = *Context.Settings;
    const Autocal_Options options = Autocal_Options_For(Program_Variant::Zendar);
    // The engine is created at the first start and reused afterwards, so the settings, map and
    // factors it receives here are not handed over again.
    if (!Run) {
        Autocal_Host& host = *this;
        Run = std::make_unique<Autocal_Engine>(
            host, settings, Context.Calibration.Map, Context.Calibration.Factors, options);
    }
    // Zendar keeps only the script's name: its steps and order are the built-in ones for the car's cylinders.
    const std::vector<ACB_SCR_Class> scripts = ACB_SCR_Create_Table(options);
    // The second script of the table is the fallback when the stored name matches none, so the
    // table must hold at least two. The loop does not break, so among equal names the last one
    // wins.
    const ACB_SCR_Class* chosen = &scripts[1];
    for (const ACB_SCR_Class& script : scripts)
        if (script.Name == settings.ACB_SCR_Type)
            chosen = &script;
    const int cylinders = Context.Configuration->Inject_Num;
    // Fails when the script cannot be applied to this cylinder count; the run state and the gauge
    // have not been touched by then.
    if (!ACB_SCR_Apply(*chosen, cylinders, settings))
        return false;
    // A leftover stop would silence this run's prompts and make its end count as a failure.
    Stopped = false;
    Stop_Text.clear();
    // Taken before the engine shows its first prompt. Show_Prompt puts each prompt below this
    // text; a caption read later could already contain a prompt, and they would pile up.
    Step_Message = Check.Message_Caption();
    if (!Run->Can_Start(false))
        return false;
    // The run is on before its first step asks the link for petrol.
    Run_State(true);
    return Run->Start(false);
}

void Zendar_Check_Calibration::Run_State(bool running)
{
    Link_Calibration_Run(Context, running);
    Window.Panel_Start->Gauge_ACB_Process->setVisible(running);
}

void Zendar_Check_Calibration::Stop(const QString& text)
{
    if (!Running())
        return;
    // Set before the engine hears of the stop, so that prompts of its stop program cannot replace
    // the check's message.
    Stopped = true;
    Stop_Text = text;
    // Once the engine's button is up, a further call changes only the text that the end will
    // report.
    if (Run->Button_Down())
        Run->Stop();
}

// Unlike Stop, this tells the engine whatever the state of its button, so it also works after a
// Stop that never finished.
void Zendar_Check_Calibration::Abandon(const QString& text)
{
    if (!Running())
        return;
    Stopped = true;
    Stop_Text = text;
    Run->Abandon();
}

void Zendar_Check_Calibration::Step()
{
    if (!Running())
        return;
    // The sample goes in first, so the tick already decides with the data of this reply.
    Run->Add_Sample(Context.Live);
    Run->ACB_Tick(Context.Live);
}

void Zendar_Check_Calibration::Transmission_Completed()
{
    // The host forwards the end of transmissions whether or not a calibration was ever started, so
    // the engine may not exist yet.
    if (Run)
        Run->Transmission_Completed();
}

bool Zendar_Check_Calibration::Connected() const
{
    return Context.Link.Link_Connected;
}

QString Zendar_Check_Calibration::Text(const QByteArray& key)
{
    return Context.Lang_Text(QString::fromLatin1(key));
}

void Zendar_Check_Calibration::Show_Prompt(const QString& text, ACB_Prompt_Kind)
{
    if (Stopped)
        return; // the check's stop message stays
    // An empty prompt puts the step's message back alone; otherwise the prompt stands on the line
    // below it.
    Check.Set_Message_Caption(text.isEmpty() ? Step_Message : Step_Message + QLatin1Char('\n') + text);
}

void Zendar_Check_Calibration::Show_Process(int progress, int maximum)
{
    Show_Gauge_Progress(*Window.Panel_Start->Gauge_ACB_Process, progress, maximum);
}

void Zendar_Check_Calibration::Pending_Request(Request_Code code, Request_Cause cause)
{
    if (Connected())
        Check.Set_Pending_Request(code, cause);
}

void Zendar_Check_Calibration::Set_Injector_Buttons(const std::array<bool, Live_Cylinders>& down)
{
    if (Window.Link_Host)
        Window.Link_Host->Set_Forcing_Buttons(down, Context.Configuration->Inject_Num);
}

void Zendar_Check_Calibration::Map_Transmit()
{
    if (Connected() && Window.Link_Host)
        Window.Link_Host->CLB_Transmit();
}

void Zendar_Check_Calibration::Config_Transmit()
{
    Transmit_Configuration(Window, Context);
}

void Zendar_Check_Calibration::Factors_Transmit()
{
    if (Connected())
        Check.Set_Pending_Request(Request_Code::Transmit_Injector_Factors,
            Request_Cause::Run_Step); // the factors the check's calibration measured
}

bool Zendar_Check_Calibration::Transmission_In_Progress() const
{
    // No link owner or no session counts as nothing being sent.
    Link_Session* session = Context.Link_Owner ? Context.Link_Owner->Session() : nullptr;
    return session && session->Transfer().Transmitting;
}

ACB_Influence_Values Zendar_Check_Calibration::Influences() const
{
    return ACB_Influences_Of(*Context.Configuration);
}

void Zendar_Check_Calibration::Show_Configuration()
{
    Window.Zendar_Show_Quick_Setup();
    if (Configuration_Page* page = CFG_Page(Window))
        page->Editor().CFG_Show();
}

// Changes the program's configuration and redraws it; sending it to the controller is the separate
// Config_Transmit.
void Zendar_Check_Calibration::Set_Influences(const ACB_Influence_Values& values)
{
    ACB_Set_Influences(*Context.Configuration, values);
    Show_Configuration();
}

void Zendar_Check_Calibration::Store_Support_Values(const ACB_Support_Values& values)
{
    ACB_Store_Support_Values(*Context.Configuration, values);
    Show_Configuration();
}

void Zendar_Check_Calibration::Script_Error(const QString& text)
{
    Check.Show_Script_Error(text);
}

void Zendar_Check_Calibration::Run_Ended()
{
    // Back to petrol as the run's last step.
    Pending_Request(Request_Code::Petrol, Request_Cause::Run_Step);
    Run_State(false);
    // A stop by the check is a failure even if the engine itself ended without an error.
    const bool success = !Stopped && Run->Result_Kind != ACB_Prompt_Kind::Error;
    QString error;
    if (!success)
        error = Stopped ? Stop_Text : Run->Result_Text;
    // Covers a failure that brought no text of its own, so the check still has a reason to show.
    if (error.isEmpty() && !success)
        error = Text("MSG_ERR_AutoCalibr");
    // Cleared before the callback, so the stop does not carry over into what the check does next;
    // its text is already copied into error.
    Stopped = false;
    if (Finished)
        Finished(success, error);
}

void Zendar_Check_Calibration::Map_Changed()
{
    Window.Panel_Diagram->Show_Map_Offset_Angle();
}

// Box 1 takes petrol and box 2 gas; only the values change, while captions and colours stay.
void Zendar_Check_Calibration::Show_Samples(int petrol_average, int gas_average)
{
    Check.Set_Data_Value_Text(1, Ms_Text(petrol_average));
    Check.Set_Data_Value_Text(2, Ms_Text(gas_average));
}

Default_Map_Conditions Zendar_Check_Calibration::Default_Map() const
{
    return Default_Map_Conditions_Of(*Context.Configuration, Program_Variant::Zendar);
}

bool Zendar_Check_Calibration::Idle_Pair_Capability() const
{
    return CLB_Idle_Pair_Capability(Context.Link.Firmware_Version);
}

std::pair<int, int> Zendar_Check_Calibration::Recommended_Idle_Gas() const
{
    // These two limits go into the lookup, so they are the answer for an injector type that does
    // not change them.
    int minimum = 4000;
    int maximum = 5500;
    Injector_Idle_Time_Range(Default_Map().Injector_Type, minimum, maximum);
    return { minimum, maximum };
}
