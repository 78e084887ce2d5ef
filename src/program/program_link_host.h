#pragma once
#include "config/program_variant.h"
#include "config/request_code.h"
#include "link/capability_controls.h"
#include "link/current_data_reactions.h"
#include "link/link_script_host.h"
#include "link/link_timer.h"
#include "link/transmit_now.h"
#include <QString>
#include <functional>
#include <optional>

class CFG_Page_Editor;
class Program_Context;

// The program's answer to the request-sequence interpreter, the reply dispatcher and the current-data reactions:
// what was read goes into the configuration, the car files and the calibration data; identity and range checks;
// the firmware's capabilities; the pending requests and the immediate transmission. What only a program's windows
// can answer is pure virtual here, so a program whose windows forget one does not compile. Every call returns at
// once; questions and failures go to the message window.
class Program_Link_Host : public Link_Script_Host, public Current_Data_View, public Transmit_Now_Host
{
public:
    Program_Link_Host(Program_Context& context, Program_Variant variant);
    ~Program_Link_Host() override;
    Program_Link_Host(const Program_Link_Host&) = delete;
    Program_Link_Host& operator=(const Program_Link_Host&) = delete;

    // The set-up last applied (the transmit-now lock reads it).
    const Capability_Set_Up& Set_Up() const { return Last_Set_Up; }
    // Applies the set-up of a firmware version (0: the reduced one) to the windows and to the configuration.
    void Apply_Capabilities(int version, bool reduced);
    // The full set-up of a car file's firmware while no controller is connected: the controls follow it, but the
    // configuration, the map and the grid keep what was read from the file, so that a load and a save offline
    // write the file back unchanged.
    void Apply_File_Capabilities(int version);
    // At the start of a session, before any controller answers: the set-up of the start-up car file's firmware,
    // which keeps the file's values; without a file read at start-up the reduced set-up of no firmware.
    void Apply_Start_Up_Capabilities();
    // Starts sending the calibration map to the connected controller: slopes, save stamp, gauge, code 4 (17 when
    // the car name is to be written first).
    void CLB_Transmit();
    // The immediate transmission of changed parameters (also reachable through the context).
    Transmit_Now_Class& Transmit_Now() { return Transmit; }
    // The link found the live values no longer current (no current data for its loss time, the link down, a
    // controller identified anew): they are cleared with the averages taken from them, and the windows blank
    // their live fields.
    void Clear_Live_Data();
    // The conditions of a per-command list from the enabled states of the Configuration page's controls, by name.
    static Command_List_Conditions Page_Command_Conditions(const std::function<bool(const QString&)>& enabled);
    // Every live field of the program's windows shows blank, not a value of a reply that is no longer current;
    // no sample is taken for a trace or a recording.
    virtual void Show_Live_Data_Lost() = 0;
    // The temperature table went missing (`found` false) or came back. Missing: the message window says so once with
    // the file's name (ViretoGAS and Zendar kind 3, Sorvik kind 12), and ViretoGAS disables its vaporizer-temperature
    // editors and hides its temperature panels until the table returns.
    // A file that is there but no table (`refusal` says why, naming it) is said with that text instead.
    virtual void Show_Temperature_Table(bool found, const QString& file_name, const QString& refusal = {}) = 0;

    // Both seams
    QString Lang_Text(const QString& key) const override;
    bool Map_View_Down() const override = 0;

    // Link_Script_Host
    void Show_Message(int type, const QString& text_or_key) override;
    QString Request_Action_Name(uint8_t code) const override;
    void Identification_Arriving() override;
    void Identification_Decoded(const Identification_Outcome& outcome) override;
    void Version_Check(bool unsuitable) override;
    void Start_Firmware_Check() override;
    bool Configuration_Received(const Config_Block_Outcome& outcome) override;
    void Configuration_Corrected() override;
    void Calibration_Received(const CLB_Block_Values& values) override;
    void MAP_Points_Received(bool gas, const std::vector<int>& points) override;
    void Injector_Factors_Received(const Injector_Factor_Values& values) override;
    void Car_Name_Received(const QByteArray& name) override;
    void Service_Timer_Received() override = 0;
    // The windows load the taken car file and show it (or say what failed), and save the current one.
    void Load_Car_File() override = 0;
    void Save_Car_File() override = 0;
    // The car number was edited since the last load or save, the transmit-now setting is on and its file exists.
    bool Car_File_Save_Needs_Question() const override;
    // The windows ask whether to overwrite the file (or to choose another) once the reply handling is over, and
    // save on Yes or into the file chosen; nothing is written otherwise.
    void Ask_Car_File_Save() override = 0;
    // A controller connected while the configuration held changes that neither a controller nor a car file holds:
    // its configuration was read and kept aside, and the changes are shown again. Once the reply handling is over
    // the windows ask Transmit (never to another controller), Save, Discard or Cancel (never with another
    // controller); the changes stay until the fitter answers.
    struct Edits_Over_Read {
        QString Controller;
        bool Other_Controller = false;
    };
    virtual void Ask_About_Edits_Over_Read(const Edits_Over_Read& read) = 0;
    // A configuration read the fitter did not ask for (a connection's, a window's opening) is about to be made:
    // changes not yet sent or saved are put aside with the controller they were made on, so that the read asks
    // about them rather than replacing them. The fitter's Receive replaces them without this.
    void Hold_Edits_Over_Next_Read();
    // The link gave up a write of the configuration the controller never confirmed: what the fitter made of the
    // configuration is not the controller's, and the read back that follows asks about it as a connection's read
    // does (Transmit again, or take the controller's values) rather than replacing it.
    void Configuration_Write_Given_Up();
    bool Car_File_Set() const override;
    bool Car_Name_Differs_From_File() const override;
    void Take_Car_Name_From_File() override;
    bool Save_Load_Data() const override;
    // The next transmission sends the configuration alone, whatever Save_Load_Data says (the new-car wizard's
    // last step); it ends with that transmission.
    bool Configuration_Only = false;
    bool Transmit_Now_Running() const override;
    Command_List_Conditions Command_Conditions() const override = 0;
    bool Grid_In_Use() const override;
    QByteArray Grid_Send_Image() const override;
    void Grid_From_Image(int columns, int rows, const QByteArray& data) override;
    void Transmission_Ended() override;
    void Parameters_Written(const Block_List& codes) override;
    void Show_Transmit_Progress(int progress, int maximum) override = 0;
    void Show_Loader_Window() override;
    void Log_Dropped_Request(uint8_t code) override;

    // Transmit_Now_Host
    bool CFG_Changes_Enabled() const override = 0;
    bool Transmit_Now_Setting() const override;
    bool Link_Connected() const override;
    bool Main_Window_Enabled() const override = 0;
    void Stamp_Configuration() override;
    void Transmit_Now_Request(Request_Code code, Request_Cause cause) override;
    void Set_Pending_Request(Request_Code code, Request_Cause cause);
    void Enable_One_Param_Controls(int code, bool on, bool others) override = 0;
    void Enable_Param_Controls(int code, bool on) override = 0;
    void Enable_All_Param_Controls(bool on) override = 0;

    // Current_Data_View
    void Show_Work_Mode(const QString& key, int background_item, int text_item) override = 0;
    void Set_Level_LEDs(const Level_LEDs& lit) override = 0;
    void Show_Level_Mode(const QString& key, const QString& hint_key) override = 0;
    void Show_Error_Memo(const QStringList& keys) override = 0;
    void Enable_Injector_Buttons(bool on) override = 0;
    void Hide_Transmit_Gauge() override = 0;
    void Refresh_Page() override = 0;
    bool Simulator_On() const override;
    void Raise_Sound(int event) override;
    void Clear_Sound_Latches() override;
    void Current_Data_Sounds() override;
    bool Main_Window_Disabled() const override = 0;
    void Show_CPU_Frequency(int mhz, bool quartz_error) override = 0;
    void Enter_Inject_Set_Mode() override = 0;
    void Set_Forcing_Buttons(const std::array<bool, Live_Cylinders>& down, int count) override = 0;
    bool Any_Injector_Forced() override = 0;
    // Action 150: the detection's request program read the configuration back; the detection window shows the
    // type.
    void Start_Injection_Detection() override = 0;
    // Action 150 after the time-out: the message is shown; the window that waits for the result stops waiting.
    void Injection_Detection_Timed_Out() override = 0;
    bool Averaging_On() const override;
    int Averaging_Samples() const override;

protected:
    // The end of a transfer: a change of the petrol injection mode made in `editor` is now the controller's, and
    // the injector buttons follow it (none of them forces an injector of a mono-injection system).
    void Inject_Mode_Transmitted(CFG_Page_Editor& editor);
    // The windows enable the controls the set-up names and run the page routines its steps name; the
    // configuration is corrected after this.
    virtual void Show_Capabilities(const Capability_Set_Up& set_up) = 0;
    // The configuration was corrected for the set-up: the windows clear what it cleared and show it again.
    virtual void Show_Capability_Configuration(const Capability_Set_Up& set_up) = 0;
    // The RPM-dependence grid was read or its use changed: its editor shows it (in use) or lets it go.
    virtual void Show_RPM_Grid(bool in_use) = 0;
    // The identified controller's name, shown while connected.
    virtual void Show_Controller_Name(const QString& name) = 0;
    // The configuration was read from the controller or corrected: the windows show it again.
    virtual void Show_Configuration() = 0;
    // A map reply was stored (or the map's layout changed): the windows draw the map again.
    virtual void Show_Calibration_Map() { }
    // A MAP-point reply was stored: the curve is as it was, the windows draw the points again.
    virtual void Show_MAP_Points() { Show_Calibration_Map(); }

    Program_Context& Context;

private:
    // A controller other than the last one identified in this run: the fitter is told, and the current car file
    // is left. The same controller after the fitter's own load (the loader's completed load, taken here) is named
    // as updated instead.
    void Check_Controller_Identity();

    Program_Variant Variant;
    Capability_Set_Up Last_Set_Up;
    Qt_Link_Timer_Factory Timers;
    Transmit_Now_Class Transmit { Timers, *this };
    // The controller the changes held over a read were made on (empty name: none, offline).
    struct Held_Identity {
        QString Name;
        int Version = 0;
    };
    std::optional<Held_Identity> Held_Over_Read;
    // The name and firmware of the controller last identified; empty name: none yet.
    QString Last_Controller_Name;
    int Last_Firmware_Version = 0;
};
