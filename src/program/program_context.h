#pragma once
#include "calibration/calibration_car_file.h"
#include "config/access_code.h"
#include "config/car_file.h"
#include "config/configuration.h"
#include "config/program_profile.h"
#include "config/request_code.h"
#include "config/settings.h"
#include "link/link_control.h"
#include "link/link_state.h"
#include "link/live_state.h"
#include "link/status_ring.h"
#include "platform/process_priority.h"
#include "platform/random_source.h"
#include "platform/separate_programs.h"
#include "program/language_services.h"
#include "program/program_link.h"
#include "program/program_paths.h"
#include <QString>
#include <functional>
#include <memory>

// What the shared program base asks of the running program's windows. Each program implements it once its
// windows exist; until then, and in tests that build no windows, the context has none and the calls do nothing.
class Program_Windows_Services
{
public:
    virtual ~Program_Windows_Services() = default;
    // Queues one message for the message window: kind, text or language key, colour.
    virtual void Show_Message(int kind, const QString& text_or_key, uint32_t colour) = 0;
    // The main window takes input or not (firmware this program does not suit, the loader owning the link).
    virtual void Enable_Main_Window(bool enabled) = 0;
    // A Yes/No question over the program's active window, No the default; true only for the fitter's Yes.
    virtual bool Ask_Yes_No(const QString& question) = 0;
};

// What runs on the link besides the plain exchange; the main window clears it when it is created.
struct Run_State {
    bool Identification_Running = false;
    bool ACB_Run = false;
    bool RPM_Measure_Run = false;
    bool RPM_Scaler_Run = false;
    bool Loader_Owns_Link = false;
    bool Detection_Run = false; // the injection-type detection
    // Zendar's installation check runs (asked of the check itself while it exists).
    std::function<bool()> Check_Running;
    // 1 petrol, 2 automatic, 3 gas.
    int Work_State = 2;

    // A run the fitter started is on (automatic calibration, RPM scan or scaler, injection detection,
    // installation check): the link's gate admits the steps of a run only then.
    bool Run_On() const
    {
        return ACB_Run || RPM_Measure_Run || RPM_Scaler_Run || Detection_Run || (Check_Running && Check_Running());
    }
};

// Sound events at start-up; the sound module attaches itself here.
class Document_Opener
{
public:
    virtual ~Document_Opener() = default;
    // Opens a document with the desktop's viewer; never through a shell.
    virtual bool Open_Document(const QString& path) = 0;
};

class Transmit_Now_Class;

class Key_File;

class Sound_Events
{
public:
    virtual ~Sound_Events() = default;
    virtual bool Sound_ON() const = 0;
    virtual void Play_Event(int event) = 0;
    // Start-up: the welcome sound plays at once.
    virtual void Play_Welcome() { }
    // The event may sound again at its next raise.
    virtual void Rearm_Event(int /*event*/) { }
    // After every current-data reply: the threshold and lambda sounds.
    virtual void Current_Data() { }
    // A controller link was established or lost.
    virtual void Link_Changed(bool /*connected*/) { }
    // The settings: defaults before the file is read, its keys, and the thresholds once the configuration exists.
    virtual void Set_Defaults() { }
    virtual void Load_Keys(Key_File& /*file*/) { }
    virtual void Save_Keys(Key_File& /*file*/) { }
    virtual void Configuration_Created() { }
};

// One per running program: owns the settings, the configuration, the status ring, the link state and the
// language layer, and reaches the program's windows through the services they implement. Everything that needs them
// gets this object (or the part it needs) by reference; nothing of it is global, so a test builds a fresh one.
class Program_Context
{
public:
    // Which program runs is known from the first moment: the car file, the defaults and the link go by it.
    explicit Program_Context(Program_Variant variant);
    ~Program_Context();
    Program_Context(const Program_Context&) = delete;
    Program_Context& operator=(const Program_Context&) = delete;

    QString First_Argument;
    // The executable as started; its file name is the program name.
    QString Executable_Path;
    // The folder the executable lies in (the separate updater and loader are there).
    QString Install_Folder;
    Program_Paths Paths;
    Link_State Link;
    // The controller's live values as the current-data replies leave them.
    Live_State Live;
    // Created by the main window's create handler, in this order, and kept until exit.
    // The language layer and the colour items; the settings object reads through them.
    std::unique_ptr<Language_Services> Language;
    std::unique_ptr<Settings_Class> Settings;
    std::unique_ptr<Configuration_Class> Configuration;
    std::unique_ptr<ViretoMSG_Class> Status_Ring;
    // The calibration data that travels with car files (map, MAP points, injector factors, lambda corrector),
    // and the car files themselves over the settings and the configuration.
    Calibration_Data Calibration;
    std::unique_ptr<Calibration_Car_File_Hooks> Car_File_Hooks;
    std::unique_ptr<Car_File_Class> Car_File;
    Mt_Random_Source Random;
    // The file of the remembered controller passwords; empty: the one in the user's config folder.
    QString Password_Store_Path;
    // The installation's salted hash of the service access code.
    QByteArray Access_Code_Hash = Access_Code::Installed_Hash();
    Run_State Run;

    // Seams that later parts of the program fill; the defaults do nothing.
    Link_Control* Link_Control_Ptr() const { return Link_Ctrl; }
    void Attach_Link_Control(Link_Control* link) { Link_Ctrl = link ? link : &Idle_Link; }
    // False while the program runs on the idle link (nothing attached yet).
    bool Link_Control_Attached() const { return Link_Ctrl != &Idle_Link; }
    // The controller link, kept by the program's shell from once the main window exists until its teardown.
    Program_Link* Link_Owner = nullptr;
    // Replaces the system's serial-port list when set (tests list their pseudo-terminals).
    std::function<QStringList()> Serial_Port_List;
    Process_Starter* Starter = nullptr;
    Sound_Events* Sound = nullptr;
    Document_Opener* Opener = nullptr; // null: the desktop's default viewer
    // The process priority the Settings page asks for (a test's fake); null: the system's.
    Priority_System* Priority = nullptr;
    Priority_System& Priority_Seam() { return Priority ? *Priority : System_Priority; }
    // The immediate transmission of changed parameters, kept by the windows' link host while it exists.
    Transmit_Now_Class* Transmit_Now = nullptr;
    // The firmware loader filters its files by the identified controller only while this is on (not stored).
    bool Loader_Auto_Filter = true;

    // The running program's windows; null until the program block has created them.
    Program_Windows_Services* Windows = nullptr;
    // Which of the three programs runs, and what differs in it as data.
    const Program_Variant Variant;
    const Program_Profile& Profile;

    // A message for the message window; nothing while the program has no windows.
    void Show_Message(int kind, const QString& text_or_key, uint32_t colour = 255)
    {
        if (Windows)
            Windows->Show_Message(kind, text_or_key, colour);
    }
    void Enable_Main_Window(bool enabled)
    {
        if (Windows)
            Windows->Enable_Main_Window(enabled);
    }
    // A car file was written: the status line names it until its next message.
    void Tell_Car_File_Saved(const QString& path);
    // Without windows nobody can say Yes.
    bool Ask_Yes_No(const QString& question) { return Windows && Windows->Ask_Yes_No(question); }

    // The program's one entry for the exchanges its windows and runs ask for: the code with the fitter's action
    // behind it (Read for a reading). It goes to the queue of the link the program's shell keeps, whose gate drops
    // and logs a write without a write cause. Without a link (a window built on its own, as the tests do) there is
    // no queue to run it: the code is left as the link state's pending request, through the same gate. False when
    // it was dropped or is no code.
    bool Request_Exchange(Request_Code code, Request_Cause cause);
    // A write of the configuration or the map with its car name: where one is due (the car number on a controller
    // that keeps a car name and holds another), the name's write is asked in the transmission's place and goes on
    // with it, one request. True when the name goes first.
    bool Request_Transmission(Request_Code transmission, Request_Cause cause);

    // The language text of a key (the key itself until the language services exist).
    QString Lang_Text(const QString& key) const
    {
        return Language ? Language->Language().Get_Lang_Text_Once(key) : key;
    }

    // Creates the car file once the settings, the configuration and the status ring exist, reads the
    // configuration keys and client data of the current car file, and sets the calibration data from it (the
    // default map without one). The windows attach their view to Car_File_Hooks->View.
    void Create_Car_File();

private:
    Idle_Link_Control Idle_Link;
    Link_Control* Link_Ctrl = &Idle_Link;
    Qt_Process_Starter Default_Starter;
    Linux_Priority_System System_Priority;
};
