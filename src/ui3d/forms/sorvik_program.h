#pragma once
#include "platform/forms/key_gate.h"
#include "platform/forms/vector_animation.h"
#include "program/delayed_event_queue.h"
#include "program/forms/unsent_edits_question.h"
#include "program/program_context.h"
#include "ui3d/action_queue_3d.h"
#include "ui3d/colours_3d.h"
#include "ui3d/fonts_3d.h"
#include "ui3d/forms/frames_3d.h"
#include "ui3d/indic_docking.h"
#include "ui3d/port_supervision.h"
#include "ui3d/sorvik_positions.h"
#include "ui3d/sorvik_settings.h"
#include "ui3d/tools_averaging.h"
#include <QStringList>
#include <QTimer>
#include <memory>
#include <optional>
#include <vector>

class Key_File;
class TForm_CLB_3D;
class TForm_3D_Indic;
class TForm_NY;
class TForm_3D_CFG;
class Config_3D_Services;
class TForm_3D_Tools;
class TForm_3D_MSG;
class TForm_3D_Port;
class TForm_3D_MapRPM;
class TForm_3D_PSW;
class TForm_3D_DTB;
class TForm_3D_Def;
class TForm_LDR;
class TForm_Wait;
class Program_Shell;
class Sorvik_Link_Host;
class Sorvik_Tools_3D;
class Sorvik_Main_Views_3D;
struct Zone_Bar_3D;
class Sorvik_ACB_3D;
class Sorvik_Diagram_3D;
class Sorvik_Injectors_3D;
class Sorvik_Look_3D;
class Sorvik_Scope_3D;
class Window_3D;
class TForm_3D_OSC;
class Vector_Window;
class Sorvik_Placement_3D;

// The program block of Sorvik: the main window first (its create step runs the shared start-up), then the other
// windows, the controller link with Sorvik's host, and at the first show the Indication window beside the main
// window and, a second later, the port. It owns the 3D program's state.
class Sorvik_Program : public Program_Windows_Services
{
public:
    // arguments as QCoreApplication::arguments(): the executable first.
    Sorvik_Program(Program_Context& context, const QStringList& arguments);
    ~Sorvik_Program() override;
    Sorvik_Program(const Sorvik_Program&) = delete;
    Sorvik_Program& operator=(const Sorvik_Program&) = delete;

    // The main window's first show: the windows appear and the port follows one second later.
    void Start();
    // The main window's exit step: the windows' places are saved, the link stops and the port closes; runs once.
    void Exit_3D();
    // The exit step, then the shell's teardown: what lives in or looks at the windows goes first, then the windows,
    // the link and its host (also done by the destructor).
    void Finish();
    // From now on a starting sibling may ask this program to close: the exit step runs (the port closes), the
    // asker is answered, then the main window closes.
    void Listen_For_Siblings();

    Program_Context& Context;
    // Every window of the program in the order created, the main window first.
    std::vector<QWidget*> Windows_3D;
    TForm_CLB_3D* Form_CLB_3D = nullptr;
    TForm_3D_Indic* Form_3D_Indic = nullptr;
    // The new-year greeting, armed when the windows first appear.
    TForm_NY* Form_NY = nullptr;
    // The configuration window; the Control window's Config and Tools buttons and the readings open it.
    TForm_3D_CFG* Form_3D_CFG = nullptr;
    TForm_3D_Tools* Form_3D_Tools = nullptr;
    TForm_3D_MSG* Form_3D_MSG = nullptr;
    TForm_3D_Port* Form_3D_Port = nullptr;
    // The correction-map window, opened by the Control window's map button.
    TForm_3D_MapRPM* Form_3D_MapRPM = nullptr;
    // Its wiring to the link, the car files and the main window's places.
    void Connect_Map_3D();
    // The password window and the controller's password lock with this user's remembered passwords.
    TForm_3D_PSW* Form_3D_PSW = nullptr;
    void Connect_Password_3D();
    // The loader window on the link's firmware loader (sorvik_loader_3d.cpp); set once it is wired.
    void Connect_Loader_3D();
    TForm_LDR* Form_LDR = nullptr;
    // The restore-defaults dialog, once it is wired to the link.
    TForm_3D_Def* Form_3D_Def = nullptr;
    // Configuration, calibration map and correction map back to their defaults, and shown.
    void PSW_3D_Reset_To_Factory();
    // The message window's password answers: the password cleared (or the controller's factory settings), or the
    // configuration window's typed password written.
    void PSW_3D_Clear_Password(bool factory_settings);
    void PSW_3D_Set_Password();
    // The configuration window's password page shows the block as it now stands (nothing while locked).
    void Load_Password_Page(bool access);
    Config_3D_Services* Config_Services_3D() const { return Config_Services.get(); }
    // The connected controller's password has not been given.
    bool PSW_3D_Locked() const;
    // The client database and the wait indicator shown over it while it reads the car folder.
    TForm_3D_DTB* Form_3D_DTB = nullptr;
    TForm_Wait* Form_Wait = nullptr;
    void Connect_DTB_3D();
    // The keys of the main, Control, Indication and configuration windows (sorvik_program_keys.cpp).
    void Connect_Keys_3D();
    void Show_DTB_3D();
    bool DTB_Frames_Added = false;
    // The Indication window's caption, naming the installer while the password check is on.
    void Show_Indic_3D_Caption();
    bool Indic_3D_Name_Allowed = false;
    // The map was received from the controller.
    void Map_3D_Received();
    // What the Control and message windows reach (and the seams of the windows built later).
    std::unique_ptr<Sorvik_Tools_3D> Tools_3D;
    // The fitter closed the message that this controller cannot be served: the next reply ends the program.
    bool Exit_On_Next_Reply_3D = false;
    // The Control window's port, controller and link labels from the link's state.
    void Tools_3D_Show_Link_Status();
    // The 3D look's colour of a status line's colour item.
    QColor Colour_Of_Item(int item) const;
    // The status line: the ring's text, or the work hours when the ring is empty.
    void Tools_3D_Show_Status_Message(const QString& ring_text, int colour_item);
    // The main window's layout, the Control and the Indication window together; never while the main window is
    // disabled. Locked, they are drawn disabled and take no click, but the windows stay open to F10 and their
    // close, and the Control window's loader button stays when `keep_loader` (the way on from firmware this
    // program cannot serve).
    void Window_3D_Enable_Main(bool on, bool keep_loader = false);
    bool Windows_Locked_3D = false;
    // Shows a window of the later steps by its class name (it exists empty until then).
    void Show_Later_Window(const QString& class_name);
    // Closes the configuration and map windows; with `keep_offline_pages` the configuration window stays on a
    // page that works without a controller.
    void Window_3D_Close_CFG_And_Map(bool keep_offline_pages = false);
    // The fitter closes the program or the configuration window (`what`): changes of the configuration that
    // neither the controller nor a car file holds are saved, given up or kept (false: the close does not happen).
    bool Close_Keeping_Unsent_Edits(QWidget* parent, const QString& what);
    // Save (the current car file, or one the fitter names) and what a discard shows again, for the questions about
    // unsent changes.
    Unsent_Edits_Close Unsent_Edits_Actions();
    // The link status last shown was connected: only its loss closes the windows of the controller's values.
    bool Link_Shown_Connected_3D = false;
    // The controller (name, firmware version and date) last told that this program cannot serve its firmware.
    QString Firmware_Notice_Told;
    // After a failed write: the port is watched every 100 ms until it works again (kinds 19 and 20).
    Port_Supervision Supervision;
    QTimer Timer_Error_ComPort;
    std::unique_ptr<Port_Supervision_Host> Supervision_Host;
    void Connect_Port_Supervision();
    // The link went down with the port's error flag set.
    void Port_3D_Supervise_After_Error();
    // Set at the first show; the deferred actions wait for it.
    bool Main_Window_Ready_3D = false;
    // Where the main, the Indication and the Control window stand, and the main window's full screen.
    std::unique_ptr<Sorvik_Placement_3D> Placement;
    // Sorvik's own keys; the keys it shares with the other programs are the shared settings object's.
    Sorvik_Settings Settings_3D;
    // The colours, the font and the frames of the 3D windows.
    std::unique_ptr<Sorvik_Look_3D> Look;
    // One-shot: the main window's next activation only clears it (showing another 3D window activates the main
    // window again without anything to refresh).
    bool Skip_Next_Activate_3D = false;
    // The main window's activation: the texts in the current language.
    void CLB_3D_Activate();
    void Connect_Right_Press_Pages();
    // Activating the Control or Indication window closes a configuration window whose page is not built.
    void Close_Unbuilt_CFG_Window();
    void CLB_3D_Apply_Texts();
    void CLB_3D_Load_Positions();
    // False when the settings file could not be written (the reason is logged and kept in Positions_Save_Error;
    // the old file stays).
    bool CLB_3D_Save_Positions();
    QString Positions_Save_Error;
    Action_Queue_3D& Queue() { return *Queue_; }
    Sorvik_Link_Host* Host() { return Link_Host; }

    // The last message shown (kind and text), while the message window does not exist yet.
    int Last_Message_Kind = 0;
    QString Last_Message_Text;
    // Runs after every block the link receives: the oscilloscope's sampling and the automatic runs hang here.
    std::function<void()> Tools_3D_Reply_Hook;
    // The oscilloscope window and the floating indicators opened from the Indication window's values.
    std::unique_ptr<Sorvik_Scope_3D> Scope;

    // The calibration diagram and the live traces of the main window, built at the first show.
    std::unique_ptr<Sorvik_Diagram_3D> Diagram;
    // A class-0x35 controller's map: Sorvik neither sends nor asks for it; the fitter is told so (true).
    // True (the fitter told why, in the text of `why_key`) when the connected controller takes no map from here.
    bool Map_Refused_By_Class_35(const QString& why_key);
    // Sorvik reads a class-0x35 controller's identification and live data only: a command to it (an injector
    // forced, petrol or gas, an adjustment or calibration run, factors) is never sent. The reason a control that
    // gives one cannot act, for its hint ("" while the connected controller takes commands or none is connected).
    QString Commands_Not_Served() const;
    // True (the fitter told why) when the connected controller takes no command from here: nothing is changed.
    bool Command_Refused_By_Class_35();
    // After every current-data reply: the Control window's injector views and zone bar, the traces, the diagram's
    // live marks.
    void CLB_3D_Update_Live_Views();
    // The Control window's zone bar (engine speed, live gas time); that window fills it.
    std::function<void(int rpm, int gas_time)> Control_Zone_Bar;
    // The view buttons, the maximise button and the drags over the diagram, from the first show on.
    std::unique_ptr<Sorvik_Main_Views_3D> Main_Views;
    // A work-state change: the averaging starts again outside the adjustment mode, and the switch panel's lamps
    // show the new state.
    void CLB_3D_Apply_Work_Mode();
    std::function<bool()> In_Adjustment_Mode = [] { return false; };
    // The Control window's parts of it (averaging restart with its blink, the switch panel's lamps).
    std::function<void(bool gas_mode)> Tools_Restart_Averaging;
    std::function<void(int work_state)> Tools_Show_Lamps;
    // The Control window's injector bars and lights after each reply (outside the adjustment mode).
    std::function<void()> Tools_Update_Injector_Views;
    // The auto-calibration panel stops the mini oscilloscope while it is open.
    std::function<bool()> ACB_Panel_Open = [] { return false; };
    // The Indication window's copy of the zone bar: hidden, only sized like the Control window's.
    void Indic_Zone_Bar_Size(const Zone_Bar_3D& bar);

    // The Control window's injector rows with the switch panel and the adjustment mode, built at the first show.
    std::unique_ptr<Sorvik_Injectors_3D> Injectors;
    // The main window's auto-calibration panel and its run.
    std::unique_ptr<Sorvik_ACB_3D> ACB;
    // After every identification: the reduced model's missing readings hidden, its functions disabled; another
    // controller brings them back (sorvik_kr_model.cpp).
    void KR_3D_Apply_Model();
    // The configuration window's elements follow what the identified controller has (its firmware, the reduced
    // model); an open page shows it at once.
    void Apply_3D_CFG_Element_Availability();
    // Decides for every 3D window whether a key acts as a command (its own windows, the configuration window's
    // text pages, the runs that own the injectors).
    Key_Gate Keys;
    // The shared hot keys of the 3D windows (sorvik_program_keys.cpp), as the gate hands them over; true when the key
    // was taken.
    bool Window_3D_Hotkey(int key);
    // A 3D window's keys through the gate: the shared hot keys first, then the window's own command keys.
    void Add_Window_3D_Keys(QWidget* window, Key_Gate::Key_Table own = {});
    void Window_3D_Close_All();
    bool CLB_3D_Is_CFG_Text_Page() const;
    // The main window's error line from the live error bytes (blank without current data).
    void CLB_3D_Show_Errors();

    // Program_Windows_Services
    void Show_Message(int kind, const QString& text_or_key, uint32_t colour) override;
    void Enable_Main_Window(bool enabled) override;
    bool Ask_Yes_No(const QString& question) override;

    // Every decoded current-data reply: the live views, the row averages, the traces and the recording.
    void Refresh_Live();
    // The live values were cleared: the Indication window, the injector rows and the error line are blank, the
    // row averages start again; no trace takes a sample.
    void Show_Live_Data_Lost_3D();

private:
    class Main_Window_Services;
    class Password_Window_Services;
    class Map_Window_Services;
    void Run_Action(uint8_t action);
    // The rows, the switch panel and the adjustment, wired to the Control window, the hot keys and the link.
    void Create_Injectors_3D();
    // Action 7: the port named in the settings opens (or the search or the probe starts).
    void CLB_3D_After_Show();
    // The Control and message windows' wiring to the main window, the link and the docking.
    void Connect_Tools_3D();

    // The windows, the link and its host, the passwords and the sibling listener; gone after Finish.
    std::unique_ptr<Program_Shell> Shell;
    // A window of the later steps, in the main window's look.
    template <class Window, class... Args> Window* Create_Later_Window(Args&... args);
    QTimer_Event_Timer Action_Timer;
    std::unique_ptr<Action_Queue_3D> Queue_;
    Sorvik_Link_Host* Link_Host = nullptr;
    std::unique_ptr<Config_3D_Services> Config_Services;
    // What the main, the password and the correction-map window ask of the program (sorvik_window_services.h).
    std::unique_ptr<Main_Window_Services> Main_Services;
    std::unique_ptr<Password_Window_Services> PSW_Services;
    std::unique_ptr<Map_Window_Services> Map_Services;
    bool Finished = false;
};

// main() of Sorvik: the application, the context and the program block; returns the exit code.
int Run_Sorvik(int argc, char** argv);
