/*
 * Joins the request loop, codec, health view and warnings of the serial link to the program's
 * context, and passes the port commands of the windows on to the loop. Setting up takes two
 * stages: the constructor builds the link from settings, a configuration and a status ring that
 * must already exist, and Start_Session then adds what needs the windows' host, namely the
 * protocol session, the firmware services and the temperature notices. Most callbacks look into
 * the context when they run, so a sound module attached later is found without new wiring. The
 * destructor detaches the protocols from the loop before it destroys the session objects.
 */
#include "program/program_link.h"
#include "config/configuration.h"
#include "config/settings.h"
#include "link/firmware_session.h"
#include "link/link_session.h"
#include "link/link_warnings.h"
#include "link/request_loop.h"
#include "link/status_ring.h"
#include "platform/paths.h"
#include "program/program_context.h"
#include "program/program_link_host.h"
#include <QStringList>
#include <utility>

int Settings_Link_Settings::Reply_Delay() const
{
    return Settings.Reply_Delay;
}

// A port under trial outranks the stored one, so a search can move through ports without touching
// the settings. With "ttyUSB1" on trial and "ttyUSB0" stored this gives "ttyUSB1", and "ttyUSB0"
// again once the trial name is empty.
QString Settings_Link_Settings::Port_Name() const
{
    return Trying_Port.isEmpty() ? Stored_Port_Name() : Trying_Port;
}

void Settings_Link_Settings::Set_Port_Name(const QString& name)
{
    Trying_Port = name;
}

QString Settings_Link_Settings::Stored_Port_Name() const
{
    return Settings.Port();
}

void Settings_Link_Settings::Store_Port_Name(const QString& name)
{
    Settings.Set_Port(name);
    // Ends the trial: from here Port_Name falls back to the name just stored.
    Trying_Port.clear();
    // The port the fitter chose, or on which a controller answered, is kept at once: a program that ends without
    // its exit write (or with "Save settings on closing" off) does not come back on the old port.
    const QByteArray& port = Settings.Port_Name;
    // An empty name skips the write, so the key in the file keeps its former value. A failed write
    // is logged and the new port still holds for this run.
    if (!port.isEmpty() && !Settings.Settings_Set_Key("Port_Name", port))
        qWarning("The port %s could not be written into the settings file", port.constData());
}

bool Settings_Link_Settings::Search_Port() const
{
    return Settings.Search_Port;
}

// The members are initialised in the order the header declares them, not in the order of this
// list. The codec takes the temperature table, the controls and the calibration link, and Loop_
// points into Link_, so each of these has to stay declared before its user.
Program_Link::Program_Link(
    Program_Context& context, Link_View& view, Program_Variant variant, std::function<QStringList()> list)
    : Context(context)
    , Settings(*context.Settings)
    , Health_(view, Timers)
    , Temperatures(context.Paths.Base_Folder + QLatin1Char('/') + context.Paths.Temperature_Table_Name)
    , Calibration_Link_(context.Calibration)
    , Codec_(context.Link, context.Live, *context.Configuration, Temperatures, Controls_, variant, &Calibration_Link_)
    , Link_(context.Link, Settings, Health_, Timers, variant, std::move(list))
{
    Codec_.Text_Code_Page = context.Settings->Program_Code_Page();
    Health_.Set_Text([&context](const QString& key) { return context.Lang_Text(key); });
    // Runs when the loop forgets the firmware. Version 0 stands for no known firmware, as in
    // Apply_Capabilities of the windows' host.
    Loop_->Set_Firmware_Clear([this] {
        Codec_.Set_Version(0);
        // Without a controller the MAP tables have their full length again, until the next one gives its own.
        Context.Link.MAP_Block_Length = CLB_MAP_Max;
        // The map keeps a count of its own beside the link state's length; both are reset together
        // so that they agree.
        Context.Calibration.Map.Set_MAP_Count(CLB_MAP_Max);
    });
    Loop_->Set_Language([&context](const QString& key) { return context.Lang_Text(key); });
    // Gives null while no configuration exists; the pointer is fetched anew at each call.
    Loop_->Set_Written_Values([&context]() -> const Configuration_Class* { return context.Configuration.get(); });
    // Asked at the time of a request, so a run that has ended meanwhile no longer counts.
    Loop_->Pending().Set_Run_Query([&context] { return context.Run.Run_On(); });

    Link_Warnings::Hooks hooks;
    hooks.Text = [&context](const QString& key) { return context.Lang_Text(key); };
    hooks.Petrol_Filter_ON = [&context] { return context.Configuration && context.Configuration->Petrol_Filter_ON; };
    hooks.Petrol_Filter = [&context] { return context.Configuration ? context.Configuration->Petrol_Filter : 0; };
    hooks.Sound_ON = [&context] { return context.Sound && context.Sound->Sound_ON(); };
    hooks.Play_Sound = [&context](int event) {
        if (context.Sound)
            context.Sound->Play_Event(event);
    };
    hooks.Rearm_Sound = [&context](int event) {
        if (context.Sound)
            context.Sound->Rearm_Event(event);
    };
    Warnings_ = std::make_unique<Link_Warnings>(*Context.Status_Ring, Timers, std::move(hooks), variant);
    // The hook reaches Warnings_ through this object, which is why the destructor takes it off
    // again.
    Health_.Set_Data_Stopped([this] {
        if (Warnings_)
            Warnings_->Receive_Stopped();
    });
}

// The order matters. The live-data hook goes first because it calls the windows' host, which must
// not be reached while the link shuts down. The loop then lets go of its protocol handlers before
// the session and the firmware session are destroyed, so it keeps no pointer to a dead object.
Program_Link::~Program_Link()
{
    Loop_->Set_Live_Data_Hook({});
    Link_.Shut_Down();
    Loop_->Set_Scripted_Protocol(nullptr);
    Loop_->Set_Chained_Protocol(nullptr);
    Loop_->Set_Loader_Protocol(nullptr);
    Session_.reset();
    Firmware_.reset();
    Health_.Set_Data_Stopped({});
    Health_.Set_Configuration_Write_Given_Up({});
}

void Program_Link::Temperature_Notices::Temperature_Table_Missing(const QString& path)
{
    if (Host)
        Host->Show_Temperature_Table(false, Path_File_Name(path));
}

void Program_Link::Temperature_Notices::Temperature_Table_Refused(const QString& path, const QString& reason)
{
    if (Host)
        Host->Show_Temperature_Table(false, Path_File_Name(path), reason);
}

// Collects until the next report. A code kept back twice is named once, with the later degrees.
void Program_Link::Temperature_Notices::Temperature_Kept_Back(int code, int degrees)
{
    Kept_Back[code] = degrees;
}

void Program_Link::Temperature_Notices::Report_Kept_Back()
{
    if (Kept_Back.empty())
        return;
    QStringList named;
    // The exchange empties the collection before the status ring is checked, so without a ring
    // these notices are dropped, not held for a later report. The names come out in ascending
    // order of request code.
    for (const auto& [code, degrees] : std::exchange(Kept_Back, {}))
        named << QStringLiteral("%1 %2 °C").arg(Temperature_Parameter_Name(code)).arg(degrees);
    if (!Context.Status_Ring)
        return;
    // One line at a time: the latest write's.
    if (!Kept_Back_Line.isEmpty())
        Context.Status_Ring->Remove_Status_Message(Kept_Back_Line);
    // The text is remembered because the next report removes the old line by it. Both arguments go
    // into one arg call, so a percent sign in the file name is not taken for a place marker.
    Kept_Back_Line
        = QStringLiteral("Not written, for want of the temperature table %1: %2. The controller keeps "
                         "its own values; put the table back and send again.")
              .arg(Path_File_Name(Context.Paths.Base_Folder + QLatin1Char('/') + Context.Paths.Temperature_Table_Name),
                  named.join(QStringLiteral(", ")));
    Context.Status_Ring->Add_Status_Message(Status_Colour_Warning, Kept_Back_Line);
}

void Program_Link::Temperature_Notices::Temperature_Table_Found()
{
    if (Host)
        Host->Show_Temperature_Table(true, {});
}

// Goes straight to the status ring and so needs no host, unlike the missing and refused notices.
void Program_Link::Temperature_Notices::Temperature_Write_Refused(const QString& path)
{
    if (Context.Status_Ring)
        Context.Status_Ring->Add_Status_Message(Status_Colour_Warning,
            QStringLiteral("A temperature was not written: the temperature table %1 is missing, so the controller "
                           "keeps its own value. Put the table back and send again.")
                .arg(path));
}

// The host is captured by reference in several hooks and has to outlive this link, or at least its
// destructor.
void Program_Link::Start_Session(Program_Link_Host& host)
{
    Temperature_Notices_.Host = &host;
    Temperatures.Set_Listener(&Temperature_Notices_);
    // A configuration the controller did not confirm is the fitter's, asked about at the read back.
    Health_.Set_Configuration_Write_Given_Up([&host] { host.Configuration_Write_Given_Up(); });
    Program_Context& context = Context;
    Firmware_Session::Services firmware;
    // A reference into the bundle: what is filled in here goes along when the bundle is moved into
    // the firmware session at the end, so it all has to be set before that.
    Loader_Services& services = firmware.Loader;
    services.Text = [&context](const QString& key) { return context.Lang_Text(key); };
    services.Show_Message
        = [&context](int type, const QString& text, uint32_t colour) { context.Show_Message(type, text, colour); };
    services.Enable_Main_Window = [&context](bool enabled) { context.Enable_Main_Window(enabled); };
    services.Link_Owned = [this](bool owns) { Health_.Loader_Owns_Link(owns); };
    services.Main_Window_Style = [](bool) {};
    services.Ask_Yes_No = [&context](const QString& question) { return context.Ask_Yes_No(question); };
    services.Request_Exchange
        = [&context](Request_Code code, Request_Cause cause) { return context.Request_Exchange(code, cause); };
    // The backup before a firmware load. It succeeds only if the file was written and its history
    // copy exists too; a file saved without the copy still returns false, with the path in the
    // error text.
    services.Save_Temp_File = [&context](QString* error) {
        const Car_File_Result result = context.Car_File->CFG_Save_Temp_File();
        if (!result.Ok()) {
            if (error)
                *error = result.Detail;
            return false;
        }
        // Without its history copy the backup is not complete: the firmware must not go out.
        if (!result.History_Copied && error)
            *error = QStringLiteral("%1 has no copy in the configuration history").arg(result.Path);
        return result.History_Copied;
    };
    services.Base_Folder = Context.Paths.Base_Folder;
    services.Auto_Filter = [&context] { return context.Loader_Auto_Filter; };
    for (size_t i = 0; i < services.Display_Names.size(); ++i)
        services.Display_Names[i]
            = Context.Settings->Program_Code_Page().Decode(Context.Settings->Environment().Model_Display_Names[i]);
    services.Cylinder_Count = [&context] { return context.Configuration->Inject_Num; };
    services.Random = [&context] { return uint32_t(context.Random.Next(0, 0x7FFF)); };
    firmware.Check.Base_Folder = services.Base_Folder;
    firmware.Check.Text = services.Text;
    firmware.Check.Show_Message = services.Show_Message;
    // Sorvik uses message kinds of its own; the other programs keep the defaults of these
    // structures.
    if (Context.Variant == Program_Variant::Sorvik) {
        firmware.Check.Kinds = { 17, 13, 16 };
        services.Error_Kind = 13;
        services.Load_Started_Kind = 22;
    }
    firmware.Error_Log_Path = Context.Paths.Base_Folder + QStringLiteral("/QG_TxRx.err");

    Session_ = std::make_unique<Link_Session>(Codec_, *Loop_, host, host, *Context.Status_Ring, Timers);
    Loop_->Set_Live_Data_Hook([&host](Live_Data_State) { host.Clear_Live_Data(); });
    Session_->Reactions().Set_Warnings(Warnings_.get());
    // The services are moved from here on; neither the bundle nor the reference into it may be
    // read after this.
    Firmware_ = std::make_unique<Firmware_Session>(Context.Link, *Loop_, Timers, std::move(firmware));
    Firmware_->Set_Errors_Mode(Context.Settings && Context.Settings->Errors_Mode);
}

void Program_Link::Car_Name_Leads_Into(int transmission_kind)
{
    if (Session_)
        Session_->Transfer().Name_Leads_Kind = transmission_kind;
}

// True hands the save over to the session, so the caller must not save as well. Sorvik, a lost
// link or another protocol class gives false and leaves the flag untouched.
bool Program_Link::Car_File_Save_Answered()
{
    if (!Session_ || !Context.Link.Link_Connected || Context.Link.Protocol_Class() != 0x35
        || Context.Variant == Program_Variant::Sorvik)
        return false;
    Session_->Transfer().Car_File_Save_Answered = true;
    return true;
}

void Program_Link::Check_Firmware_Update()
{
    if (Firmware_)
        Firmware_->Check().Check_HEX_Update();
}

void Program_Link::Show_Loader()
{
    if (Firmware_)
        Firmware_->Loader().Show();
}

bool Program_Link::Port_In_Registry(const QString& port_name)
{
    return Link_.Port().Listed(port_name);
}

void Program_Link::Start_Port_Search()
{
    Loop_->Port_Search_Logic().Start_Port_Search();
}

void Program_Link::Open_Port(const QString& port_name)
{
    Loop_->Reopen_Port(port_name);
}

void Program_Link::Open_Saved_Port()
{
    Loop_->Open_Configured_Port();
}

void Program_Link::Use_Port(const QString& port_name)
{
    Loop_->Port_Search_Logic().Use_Port(port_name);
}

void Program_Link::Start_Probe()
{
    Loop_->Start_Connect_Script();
}

void Program_Link::Stop_Link_Timers()
{
    Loop_->Stop_Link_Timers();
}

void Program_Link::Close_Port()
{
    Loop_->Close_Port();
}

// Answered from the shared link state, as is Connected; the port component itself is not asked.
bool Program_Link::Port_Is_Open() const
{
    return Context.Link.Port_Open;
}

bool Program_Link::Connected() const
{
    return Context.Link.Link_Connected;
}
