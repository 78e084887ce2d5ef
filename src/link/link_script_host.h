#pragma once
#include "link/block_decoders.h"
#include "link/block_lists.h"
#include "link/identification.h"
#include <QByteArray>
#include <QString>
#include <cstdint>
#include <vector>

// What the request-sequence interpreter and the reply dispatcher need of the
// windows and of the other areas (car files, calibration map, grid, loader).
// The main window implements it; tests fake it.  Every call returns at once:
// questions and messages go to the message window's queue.  The defaults do
// nothing, so a program without a window can still run the link.
class Link_Script_Host
{
public:
    virtual ~Link_Script_Host() = default;

    // Every answer below that has no body is one each program gives: a program that forgets one does not compile.
    // The notifications and the answers only some programs give keep a body and are grouped at the end.

    // ---- texts and messages
    // The language text of a key (the status ring holds translated texts).
    virtual QString Lang_Text(const QString& key) const = 0;
    // The message window with a text as it stands (type 4) or a language key (type 7 ...), in red.
    virtual void Show_Message(int type, const QString& text_or_key) = 0;

    // ---- identification
    // An identification reply came and is decoded next: nothing of the controller that sent it is in memory yet.
    virtual void Identification_Arriving() { }
    // A class-0x17 or class-0x35 identification was decoded: the set-ups of the
    // firmware (capability enabling, KR switch, About page, transfer hints).
    virtual void Identification_Decoded(const Identification_Outcome& outcome) = 0;
    // The check byte of a class-0x17 identification: above 40 the main window is
    // disabled and the version message (type 10) is shown; otherwise it is enabled.
    virtual void Version_Check(bool unsuitable) = 0;
    // The controller is connected and not locked by its password: start the
    // firmware check (it does not wait for anything).
    virtual void Start_Firmware_Check() = 0;

    // ---- what was read
    // The configuration block was decoded into the configuration (pages shown,
    // identity check of the car file, range check below firmware 210 for class
    // 0x35).  True when the range check changed a value: the chain then writes
    // the configuration back at the next current-data reply.
    virtual bool Configuration_Received(const Config_Block_Outcome& outcome) = 0;
    // The corrected configuration is about to be written: show it on the page.
    virtual void Configuration_Corrected() = 0;
    virtual void Calibration_Received(const CLB_Block_Values& values) = 0;
    virtual void MAP_Points_Received(bool gas, const std::vector<int>& points) = 0;
    virtual void Injector_Factors_Received(const Injector_Factor_Values& values) = 0;
    // The car name the controller keeps (up to 8 bytes, without padding).
    virtual void Car_Name_Received(const QByteArray& name) = 0;
    // The service timer was read into the configuration: the page shows its values.
    virtual void Service_Timer_Received() = 0;

    // ---- car file
    virtual void Load_Car_File() = 0; // pending code 9
    virtual void Save_Car_File() = 0; // pending code 10, and after a write
    // The save after a write would overwrite a car file whose number the fitter edited: instead of saving, the
    // link goes on and the windows ask first. On Yes or another file chosen the chained protocol's next
    // current-data request writes the car name (Transfer_State::Car_File_Save_Answered) and saves; the scripted
    // protocol's windows save at once (its name goes out with the next Transmit). Nothing is written otherwise.
    virtual bool Car_File_Save_Needs_Question() const = 0;
    virtual void Ask_Car_File_Save() = 0;
    // A car file is named (the save after a transfer applies).
    virtual bool Car_File_Set() const = 0;
    // Class 0x35 before the save after a write: the car file's name (without
    // extension) differs from the car name the controller keeps.
    virtual bool Car_Name_Differs_From_File() const = 0;
    // Takes the car file's name as the configuration's car name and shows the car-file state.
    virtual void Take_Car_Name_From_File() = 0;

    // ---- conditions the windows decide
    virtual bool Map_View_Down() const = 0; // Button_CLB_Mapa
    virtual bool Save_Load_Data() const = 0; // setting Save_Load_Data
    // Timer_Transmit_Now runs: a value change is about to set a pending code.
    virtual bool Transmit_Now_Running() const = 0;
    // The Configuration page's states that decide a per-command list.
    virtual Command_List_Conditions Command_Conditions() const = 0;

    // ---- RPM-dependence grid (configuration area)
    virtual bool Grid_In_Use() const = 0;
    // The sending image: columns, rows, then the data bytes.
    virtual QByteArray Grid_Send_Image() const = 0;
    virtual void Grid_From_Image(int columns, int rows, const QByteArray& data) = 0;

    // ---- transfers
    // The window side of the end of a write: Panel_ErrorStatus visible again,
    // injector buttons after an injection-kind change, automatic calibration
    // continues, Timer_Cut_Off restarted.
    virtual void Transmission_Ended() = 0;
    // Gauge_Transmit shows the chained write's progress (0 hides nothing).
    virtual void Show_Transmit_Progress(int progress, int maximum) = 0;
    virtual void Show_Loader_Window() = 0; // action 65
    virtual void Start_Injection_Detection() = 0; // action 150
    // Action 150 after the controller did not report the end of the detection in time (the message is shown;
    // the command bit is already cleared).
    virtual void Injection_Detection_Timed_Out() = 0;
    // Class 0x35 has no exchange for this code: it was dropped (errors-mode log).
    virtual void Log_Dropped_Request(uint8_t code) = 0;

    // ---- notifications
    // Keep the MAP points just received for the map control.
    virtual void Keep_MAP_Points(bool /*gas*/) { }
    // A chained write is complete and a map write waits behind it: start it.
    virtual void Start_Queued_Map_Write() { }
    // The fitter's action behind a pending code, in words, for a message about its request; empty when unnamed.
    virtual QString Request_Action_Name(uint8_t /*code*/) const { return {}; }
    // A write ended and the controller took every frame of it: these configuration codes now hold the values
    // that were packed for them.
    virtual void Parameters_Written(const Block_List& /*codes*/) { }

    // ---- Sorvik's own steps (the other programs never set their pending codes)
    // Pending code 240: the codes the 3D configuration window marked for writing.
    virtual Block_List Marked_Parameter_List() const { return {}; }
    struct Restore_Choice {
        bool Configuration = false;
        bool Diagram = false;
        bool Adjustment = false;
        bool RPM_Map = false;
    };
    // Pending code 29 in Sorvik: the restore-defaults dialog's boxes as they are now.
    virtual Restore_Choice Restore_Defaults_Choice() const { return {}; }
};
