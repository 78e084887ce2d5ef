#include "program/program_link_host.h"
#include "config/cfg_page_editor.h"
#include "config/config_members.h"
#include "config/extended_parameters.h"
#include "link/block_decoders.h"
#include "link/firmware_loader.h"
#include "link/firmware_session.h"
#include "link/firmware_version.h"
#include "link/link_session.h"
#include "link/link_warnings.h"
#include "link/request_loop.h"
#include "program/program_context.h"
#include "program/program_link.h"
#include <QFileInfo>
#include <optional>

Program_Link_Host::Program_Link_Host(Program_Context& context, Program_Variant variant)
    : Context(context)
    , Variant(variant)
{
    Context.Transmit_Now = &Transmit;
}

Program_Link_Host::~Program_Link_Host()
{
    if (Context.Transmit_Now == &Transmit)
        Context.Transmit_Now = nullptr;
}

QString Program_Link_Host::Lang_Text(const QString& key) const
{
    return Context.Lang_Text(key);
}

void Program_Link_Host::Show_Message(int type, const QString& text_or_key)
{
    Context.Show_Message(type, text_or_key);
}

QString Program_Link_Host::Request_Action_Name(uint8_t code) const
{
    // The MAP-table buttons: the controller empties the table and the program reads it back.
    if (code == 12 || code == 13)
        return Lang_Text(QLatin1String(Variant == Program_Variant::Sorvik ? "Label_MAP_3D_Clear" : "Label_MAP_Clear"))
            + QStringLiteral(" -> ") + Lang_Text(QLatin1String(code == 12 ? "Gas" : "Petrol"));
    return {};
}

void Program_Link_Host::Apply_Capabilities(int version, bool reduced)
{
    // What the capabilities switch off or clear (in the configuration and in every window's editors) is the
    // program's doing, never an edit of the fitter's.
    const Car_File_Class::Program_Change program_change(Context.Car_File.get());
    Capability_Inputs inputs(Variant);
    inputs.Version = version;
    inputs.KR_Model = Context.Link.KR_Model;
    inputs.Inject_Auto = Context.Configuration && Context.Configuration->Inject_Auto;
    inputs.Service_Mode = Context.Settings && Context.Settings->Service_Mode;
    inputs.Reduced = reduced;
    Last_Set_Up = Capability_Controls(inputs);
    Context.Link.Full_Set_Up = Last_Set_Up.Full;
    Show_Capabilities(Last_Set_Up);
    // The values a firmware without the capability cannot hold.
    if (Context.Configuration) {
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
        Show_Capability_Configuration(Last_Set_Up);
    }
    // The map has the points the firmware reads and writes: 9 with the power input, else 6. Without any firmware
    // known the map keeps the layout it has (a car file's own), so a Load and Save offline loses no point.
    if (version != 0) {
        Calibration_Map_Class& map = Context.Calibration.Map;
        const int last_point = map.CLB_Last_Point;
        const int petrol_range = map.CLB_Petrol_Range;
        map.CLB_Set_Point_Layout(Last_Set_Up.Power_Input);
        // The curve on screen is the map in memory: another count of points or another petrol axis is drawn now,
        // not at the next edit, which would otherwise move the axis and half the nodes at once.
        if (map.CLB_Last_Point != last_point || map.CLB_Petrol_Range != petrol_range)
            Show_Calibration_Map();
    }
    Context.Calibration.Grid.Capability_Applied(Last_Set_Up.RPM_Grid);
    Show_RPM_Grid(Last_Set_Up.RPM_Grid);
    if (Context.Link_Owner)
        Context.Link_Owner->Controls().ST_Block_Gas_Enabled = Last_Set_Up.ST_Block_Gas_Enabled;
}

void Program_Link_Host::Apply_File_Capabilities(int version)
{
    std::optional<Configuration_Class> kept_configuration;
    if (Context.Configuration)
        kept_configuration = *Context.Configuration;
    const Calibration_Map_Class kept_map = Context.Calibration.Map;
    const bool kept_grid_in_use = Context.Calibration.Grid.RPM_Grid_In_Use;
    Apply_Capabilities(version, false);
    if (kept_configuration)
        *Context.Configuration = *kept_configuration;
    Context.Calibration.Map = kept_map;
    Context.Calibration.Grid.RPM_Grid_In_Use = kept_grid_in_use;
    Show_RPM_Grid(kept_grid_in_use);
    Show_Configuration();
}

void Program_Link_Host::Apply_Start_Up_Capabilities()
{
    if (Context.Car_File && Context.Car_File->Current_File_Read)
        Apply_File_Capabilities(Context.Link.Firmware_Version);
    else
        Apply_Capabilities(0, false);
}

void Program_Link_Host::Identification_Arriving()
{
    // Changes not sent nor saved belong to the controller they were made on: what a save would write now is kept
    // before another controller's identity, map or grid can come in.
    if (!Context.Car_File)
        return;
    // A link that went down forgot the firmware; what memory holds is still the last controller's (unless a file
    // read since named another firmware): the file is written as that controller's, as while it answered.
    Link_State& link = Context.Link;
    const bool connected = link.Link_Connected;
    const int version = link.Firmware_Version;
    if (!connected && version == 0 && Last_Firmware_Version != 0) {
        link.Firmware_Version = Last_Firmware_Version;
        link.Link_Connected = true;
    }
    Context.Car_File->Keep_Snapshot_Before_Identification();
    link.Firmware_Version = version;
    link.Link_Connected = connected;
}

void Program_Link_Host::Identification_Decoded(const Identification_Outcome& outcome)
{
    if (!outcome.Decoded)
        return;
    // The configuration is read next; the controller the changes were made on is the last one (none: offline).
    Hold_Edits_Over_Next_Read();
    Apply_Capabilities(Context.Link.Firmware_Version, !outcome.Full_Setup);
    Show_Controller_Name(Context.Link.Controller_Name);
    Check_Controller_Identity();
    // The controller's own number of MAP points: its bins are drawn at its pressures, and none beyond it is kept.
    Context.Calibration.Map.Set_MAP_Count(Context.Link.MAP_Block_Length);
}

void Program_Link_Host::Hold_Edits_Over_Next_Read()
{
    if (Context.Car_File && Context.Car_File->Not_In_Controller() && !Held_Over_Read) {
        Context.Car_File->Hold_Unsent_Edits_Over_Read();
        Held_Over_Read = Held_Identity { Last_Controller_Name, Last_Firmware_Version };
    }
}

void Program_Link_Host::Configuration_Write_Given_Up()
{
    if (!Context.Car_File)
        return;
    Context.Car_File->Write_Not_Confirmed();
    Hold_Edits_Over_Next_Read();
}

namespace
{

QString Controller_Identity_Text(const QString& name, int version)
{
    return QStringLiteral("%1 %2.%3").arg(name).arg(version / 100).arg(version % 100, 2, 10, QLatin1Char('0'));
}

} // namespace

void Program_Link_Host::Check_Controller_Identity()
{
    const QString name = Context.Link.Controller_Name;
    const int version = Context.Link.Firmware_Version;
    if (name.isEmpty())
        return;
    const bool other
        = !Last_Controller_Name.isEmpty() && (name != Last_Controller_Name || version != Last_Firmware_Version);
    // The load made last is taken by this identification, whatever it finds.
    std::optional<Firmware_Loader::Completed_Load> load;
    if (Context.Link_Owner && Context.Link_Owner->Firmware())
        load = Context.Link_Owner->Firmware()->Loader().Take_Completed_Load();
    const bool updated = other && load && load->Controller_Name == name && load->New_Version == version;
    const QString before = Controller_Identity_Text(Last_Controller_Name, Last_Firmware_Version);
    const int version_before = load && load->Old_Version > 0 ? load->Old_Version : Last_Firmware_Version;
    Last_Controller_Name = name;
    Last_Firmware_Version = version;
    if (!other)
        return;
    // Sorvik's message kind 13 and the 2D kind 4 show the text as it stands.
    const int text_kind = Variant == Program_Variant::Sorvik ? 13 : 4;
    if (updated) {
        // The controller just updated is the same one: its car file stays, and the fitter reads what changed.
        const auto dotted
            = [](int v) { return QStringLiteral("%1.%2").arg(v / 100).arg(v % 100, 2, 10, QLatin1Char('0')); };
        Context.Show_Message(text_kind,
            Lang_Text(QStringLiteral("Controller_Updated")) + QLatin1Char(' ') + dotted(version_before)
                + QStringLiteral(" -> ") + dotted(version),
            0x008000);
        return;
    }
    if (Context.Car_File)
        Context.Car_File->CFG_Leave_Current_File();
    Show_Configuration();
    Show_Message(text_kind,
        Lang_Text(QStringLiteral("Error_Other_Controller")) + QLatin1Char('\n') + before + QStringLiteral(" -> ")
            + Controller_Identity_Text(name, version));
}

void Program_Link_Host::Clear_Live_Data()
{
    Context.Live = Live_State {};
    if (Context.Link_Owner && Context.Link_Owner->Session()) {
        Current_Data_Reactions& reactions = Context.Link_Owner->Session()->Reactions();
        reactions.Clear_Averages();
        // The next reply lists the errors it reports, none included.
        reactions.Request_Memo_Rebuild();
    }
    Show_Error_Memo({});
    Show_Live_Data_Lost();
}

void Program_Link_Host::Version_Check(bool unsuitable)
{
    // Firmware this program does not suit: the window stays disabled until the version message is closed.
    Context.Enable_Main_Window(!unsuitable);
    if (unsuitable)
        Show_Message(10, QStringLiteral("Error_Version"));
}

Command_List_Conditions Program_Link_Host::Page_Command_Conditions(const std::function<bool(const QString&)>& enabled)
{
    Command_List_Conditions conditions;
    conditions.GP_TempVap_Enabled = enabled(QStringLiteral("Label_CFG_GP_TempVap"));
    conditions.Inject_Auto_Enabled = enabled(QStringLiteral("Label_CFG_Inject_Auto"));
    conditions.GP_RPM_Petrol_Idle_Enabled = enabled(QStringLiteral("CheckBox_CFG_GP_RPM_Petrol_Idle"));
    return conditions;
}

bool Program_Link_Host::Transmit_Now_Running() const
{
    return Transmit.Running();
}

bool Program_Link_Host::Transmit_Now_Setting() const
{
    return Context.Settings && Context.Settings->Transmit_Now;
}

bool Program_Link_Host::Link_Connected() const
{
    return Context.Link.Link_Connected;
}

void Program_Link_Host::CLB_Transmit()
{
    if (!Link_Connected())
        return;
    Context.Calibration.Map.Calc_CLB_Slopes();
    Stamp_Configuration();
    // A controller that keeps a car name gets the car number first; the name's program then goes on with the map
    // (one more request per character on the gauge).
    const bool name_first = Context.Request_Transmission(Request_Code::Transmit_Map, Request_Cause::Transmit);
    // The scripted protocol shows its own progress.
    if (Context.Link.Protocol_Class() != 0x17)
        Show_Transmit_Progress(0, name_first ? 24 + 8 : 24);
}

void Program_Link_Host::Stamp_Configuration()
{
    if (Context.Car_File)
        Context.Car_File->CFG_Stamp_Save_Date_And_ID();
}

void Program_Link_Host::Transmit_Now_Request(Request_Code code, Request_Cause cause)
{
    Set_Pending_Request(code, cause);
}

void Program_Link_Host::Set_Pending_Request(Request_Code code, Request_Cause cause)
{
    Context.Request_Exchange(code, cause);
}

bool Program_Link_Host::Grid_In_Use() const
{
    // A grid read from a car file is never sent to firmware that has none.
    return Context.Calibration.Grid.RPM_Grid_In_Use
        && (!Context.Link.Link_Connected || Check_RPM_Grid_By_Version(Context.Link.Firmware_Version));
}

QByteArray Program_Link_Host::Grid_Send_Image() const
{
    return Context.Calibration.Grid.RPM_Grid_Send_Image(Context.Link.Firmware_Version);
}

void Program_Link_Host::Grid_From_Image(int columns, int rows, const QByteArray& data)
{
    if (Context.Calibration.Grid.RPM_Grid_From_Image(columns, rows, data, Context.Link.Firmware_Version))
        Show_RPM_Grid(true);
}

void Program_Link_Host::Start_Firmware_Check()
{
    if (Context.Link_Owner)
        Context.Link_Owner->Check_Firmware_Update();
}

bool Program_Link_Host::Configuration_Received(const Config_Block_Outcome& outcome)
{
    bool changed = false;
    if (outcome.Range_Check && Context.Configuration) {
        Range_Check_Conditions conditions(Variant);
        conditions.Firmware_Version = Context.Link.Firmware_Version;
        changed = CFG_Check_Ranges(*Context.Configuration, conditions);
    }
    if (Context.Car_File) {
        // A controller below firmware 220 keeps no car of its own: its configuration brings no car and owner texts.
        // While a car number names the car file they belong to, they stay that car's (a save writes them back).
        if (outcome.Clear_Client_Data && Context.Car_File->Car_Number().isEmpty())
            Context.Car_File->CFG_Clear_Client_Data();
        Context.Car_File->Configuration_Received();
        // The stamp the controller holds against the one of the current car file.
        if (outcome.Identity_Check && Context.Car_File->CFG_Identity_Differs(Context.Link.Controller_Car_ID))
            Show_Message(7, QStringLiteral("Error_ID"));
    }
    if (Context.Configuration)
        Context.Calibration.Lambda.Controller_Read(*Context.Configuration);
    Show_Configuration();
    if (Context.Car_File && Context.Car_File->Read_Waits_For_Answer()) {
        const Held_Identity held = Held_Over_Read.value_or(Held_Identity {});
        Held_Over_Read.reset();
        Edits_Over_Read read;
        read.Controller = Controller_Identity_Text(Context.Link.Controller_Name, Context.Link.Firmware_Version);
        const QString read_name = Context.Car_File->Read_Car_Name();
        const QString held_name = Context.Car_File->Held_Car_Name();
        // Another model, firmware or car name than the changes were made for: they never reach this controller.
        read.Other_Controller
            = (!held.Name.isEmpty()
                  && (held.Name != Context.Link.Controller_Name || held.Version != Context.Link.Firmware_Version))
            || (!held_name.isEmpty() && !read_name.isEmpty() && held_name != read_name);
        Ask_About_Edits_Over_Read(read);
    } else {
        Held_Over_Read.reset();
    }
    return changed;
}

void Program_Link_Host::Configuration_Corrected()
{
    Show_Configuration();
}

void Program_Link_Host::Calibration_Received(const CLB_Block_Values& values)
{
    Context.Calibration.Map.Store_CLB_Reply(values);
    Show_Calibration_Map();
}

void Program_Link_Host::MAP_Points_Received(bool gas, const std::vector<int>& points)
{
    Context.Calibration.Map.Store_MAP_Reply(gas, points);
    Show_MAP_Points();
}

void Program_Link_Host::Injector_Factors_Received(const Injector_Factor_Values& values)
{
    Context.Calibration.Factors.Store_Factor_Reply(values);
}

void Program_Link_Host::Car_Name_Received(const QByteArray& name)
{
    if (Context.Car_File)
        Context.Car_File->Car_File_From_Controller(name);
}

bool Program_Link_Host::Car_File_Save_Needs_Question() const
{
    return Context.Car_File && Context.Settings && Context.Car_File->Car_Name_Changed && Context.Settings->Transmit_Now
        && Context.Car_File->Car_File_Chosen() && QFileInfo(Context.Car_File->Current_File_Path()).isFile();
}

bool Program_Link_Host::Car_File_Set() const
{
    return Context.Car_File && Context.Car_File->Car_File_Named;
}

bool Program_Link_Host::Car_Name_Differs_From_File() const
{
    return Context.Car_File && Context.Configuration
        && Context.Car_File->Car_Number() != Context.Configuration->Car_Name;
}

void Program_Link_Host::Take_Car_Name_From_File()
{
    if (Context.Car_File && Context.Configuration)
        Context.Configuration->Car_Name = Context.Car_File->Car_Number();
}

bool Program_Link_Host::Save_Load_Data() const
{
    return !Configuration_Only && Context.Settings && Context.Settings->Save_Load_Data;
}

void Program_Link_Host::Transmission_Ended()
{
    Configuration_Only = false;
    if (Context.Car_File)
        Context.Car_File->Transmission_Ended();
    if (Context.Link_Owner)
        Context.Link_Owner->Report_Kept_Back_Temperatures();
    Hide_Transmit_Gauge();
    if (Context.Link_Owner)
        Context.Link_Owner->Warnings().Restart_Cut_Off();
}

void Program_Link_Host::Inject_Mode_Transmitted(CFG_Page_Editor& editor)
{
    if (!editor.CFG_Inject_Mode_Changed)
        return;
    editor.CFG_Inject_Mode_Changed = false;
    Enable_Injector_Buttons(!(Context.Configuration && Context.Configuration->MonoInject));
}

void Program_Link_Host::Parameters_Written(const Block_List& codes)
{
    if (Context.Link_Owner)
        Context.Link_Owner->Report_Kept_Back_Temperatures();
    if (Context.Configuration)
        Context.Calibration.Lambda.Controller_Took(codes, *Context.Configuration);
}

void Program_Link_Host::Show_Loader_Window()
{
    if (Context.Link_Owner)
        Context.Link_Owner->Show_Loader();
}

void Program_Link_Host::Log_Dropped_Request(uint8_t code)
{
    qInfo("Request %d has no exchange in this protocol and was dropped", int(code));
}

void Program_Link_Host::Raise_Sound(int event)
{
    if (Context.Sound && Context.Sound->Sound_ON())
        Context.Sound->Play_Event(event);
}

void Program_Link_Host::Clear_Sound_Latches()
{
    if (Context.Sound)
        for (int event = 16; event <= 21; ++event)
            Context.Sound->Rearm_Event(event);
}

void Program_Link_Host::Current_Data_Sounds()
{
    if (Context.Sound && Context.Sound->Sound_ON())
        Context.Sound->Current_Data();
}

bool Program_Link_Host::Simulator_On() const
{
    return Context.Link_Owner && Context.Link_Owner->Controls().Simulator_On;
}

bool Program_Link_Host::Averaging_On() const
{
    // Only ViretoGAS averages the injection times.
    return Variant == Program_Variant::ViretoGAS && Context.Settings && Context.Settings->GEN_Averaging;
}

int Program_Link_Host::Averaging_Samples() const
{
    return Context.Settings ? Context.Settings->GEN_Averaging_Num : 20;
}
