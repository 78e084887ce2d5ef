/*
 * Carries out what a calibration run asks of its surroundings, using the program's link,
 * configuration and look. The engine is made at the first start and reused; replies, finished
 * transfers and a lost link are handed on to it from outside. In the other direction, its requests
 * become pending requests, and its injector forcing goes into the link's controls. The influence,
 * support and default map calls use the configuration unchecked, so one must be present before the
 * engine runs.
 */
#include "ui3d/forms/sorvik_run_host.h"
#include "calibration/autocal_configuration.h"
#include "calibration/calibration_car_file.h"
#include "config/configuration.h"
#include "config/settings.h"
#include "link/link_session.h"
#include "program/calibration_run_link.h"
#include "program/program_link.h"
#include "ui3d/forms/injector_panels_3d.h"
#include "ui3d/forms/sorvik_injectors_3d.h"
#include "ui3d/forms/sorvik_look_3d.h"
#include "ui3d/forms/sorvik_program.h"
#include "ui3d/forms/sorvik_tools_3d.h"
#include <algorithm>

Sorvik_Run_Host::Sorvik_Run_Host(Sorvik_Program& program)
    : Program(program)
{
}

Sorvik_Run_Host::~Sorvik_Run_Host() = default;

bool Sorvik_Run_Host::Connected() const
{
    return Program.Context.Link.Link_Connected;
}

int Sorvik_Run_Host::Rows() const
{
    const Configuration_Class* config = Program.Context.Configuration.get();
    // Without a configuration there are no rows. A count outside the range is cut to it, so a row
    // number below the result also fits arrays of Live_Cylinders entries.
    return config ? std::clamp(config->Inject_Num, 0, Live_Cylinders) : 0;
}

Autocal_Engine& Sorvik_Run_Host::Engine_For_Start()
{
    if (!Run) {
        Program_Context& context = Program.Context;
        // The base class is protected, so the conversion has to happen here inside the class;
        // make_unique could not do it from *this. The settings must exist by now, as they are
        // dereferenced.
        Autocal_Host& host = *this;
        Run = std::make_unique<Autocal_Engine>(host, *context.Settings, context.Calibration.Map,
            context.Calibration.Factors, Autocal_Options_For(Program_Variant::Sorvik));
    }
    return *Run;
}

void Sorvik_Run_Host::Set_Run_State(bool running)
{
    Link_Calibration_Run(Program.Context, running);
    if (Program.Injectors)
        Program.Injectors->Rows->Set_Run_Owns_Injectors(running);
    // Clearing all entries when the run ends releases each injector that Set_Injector_Buttons had
    // forced, so none stays forced after the run.
    if (!running && Program.Context.Link_Owner)
        Program.Context.Link_Owner->Controls().Gas_Force_Down = {};
}

QColor Sorvik_Run_Host::Error_Colour() const
{
    return QColor::fromRgba(Program.Look->Colours.Value("Color_3D_Txt_Error"));
}

QColor Sorvik_Run_Host::Font_Colour() const
{
    return QColor::fromRgba(Program.Look->Font_3D.Colour);
}

void Sorvik_Run_Host::Tick()
{
    if (Running())
        Run->ACB_Tick(Program.Context.Live);
}

void Sorvik_Run_Host::Transmission_Completed()
{
    // Completion is also passed on when the engine no longer counts as running but has a stop
    // request set. Transfers finished outside a run do not reach it.
    if (Run && (Run->Running() || Run->Stop_Request))
        Run->Transmission_Completed();
}

void Sorvik_Run_Host::Link_Lost()
{
    // This may be called repeatedly while the link is down; an engine that is not running is left
    // alone.
    if (Running())
        Run->Abandon();
}

QString Sorvik_Run_Host::Text(const QByteArray& key)
{
    return Program.Context.Lang_Text(QString::fromLatin1(key));
}

void Sorvik_Run_Host::Pending_Request(Request_Code code, Request_Cause cause)
{
    // Without a link the request is dropped, not kept for later.
    if (Connected() && Program.Tools_3D)
        Program.Tools_3D->Set_Pending_Request(code, cause);
}

void Sorvik_Run_Host::Set_Injector_Buttons(const std::array<bool, Live_Cylinders>& down)
{
    if (Program.Context.Link_Owner)
        Program.Context.Link_Owner->Controls().Gas_Force_Down = down;
}

void Sorvik_Run_Host::Factors_Transmit()
{
    Pending_Request(Request_Code::Transmit_Injector_Factors, Request_Cause::Run_Step);
}

bool Sorvik_Run_Host::Transmission_In_Progress() const
{
    // No link owner or no session counts as no transfer in progress.
    Link_Session* session = Program.Context.Link_Owner ? Program.Context.Link_Owner->Session() : nullptr;
    return session && session->Transfer().Transmitting;
}

ACB_Influence_Values Sorvik_Run_Host::Influences() const
{
    return ACB_Influences_Of(*Program.Context.Configuration);
}

void Sorvik_Run_Host::Set_Influences(const ACB_Influence_Values& values)
{
    ACB_Set_Influences(*Program.Context.Configuration, values);
}

void Sorvik_Run_Host::Store_Support_Values(const ACB_Support_Values& values)
{
    ACB_Store_Support_Values(*Program.Context.Configuration, values);
}

Default_Map_Conditions Sorvik_Run_Host::Default_Map() const
{
    return Default_Map_Conditions_Of(*Program.Context.Configuration, Program_Variant::Sorvik);
}

bool Sorvik_Run_Host::Idle_Pair_Capability() const
{
    return CLB_Idle_Pair_Capability(Program.Context.Link.Firmware_Version);
}
