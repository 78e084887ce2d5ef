#pragma once
#include "link/capability_controls.h"
#include "link/current_data_reactions.h"
#include "link/link_script_host.h"
#include "link/link_timer.h"
#include "link/transmit_now.h"

class Program_Context;
class TForm_ViretoGAS;

// The windows of ViretoGAS as the request-sequence interpreter, the reply dispatcher and the current-data
// reactions see them: what was read goes into the configuration, the car files and the calibration data; the
// firmware's capabilities enable the named controls; the live reactions show on the main window and its pages.
// Every call returns at once; questions and failures go to the message window.
class ViretoGAS_Link_Host : public Link_Script_Host, public Current_Data_View, public Transmit_Now_Host
{
public:
    ViretoGAS_Link_Host(Program_Context& context, TForm_ViretoGAS& window);
    ~ViretoGAS_Link_Host() override;

    // The set-up last applied (the transmit-now lock reads it).
    const Capability_Set_Up& Set_Up() const { return Last_Set_Up; }
    // Applies the set-up of a firmware version (0: the reduced one) to the windows.
    void Apply_Capabilities(int version, bool reduced);

    // Both seams
    QString Lang_Text(const QString& key) const override;
    bool Map_View_Down() const override;

    // Link_Script_Host
    void Show_Message(int type, const QString& text_or_key) override;
    void Identification_Decoded(const Identification_Outcome& outcome) override;
    void Version_Check(bool unsuitable) override;
    void Start_Firmware_Check() override;
    bool Configuration_Received(const Config_Block_Outcome& outcome) override;
    void Configuration_Corrected() override;
    void Calibration_Received(const CLB_Block_Values& values) override;
    void MAP_Points_Received(bool gas, const std::vector<int>& points) override;
    void Injector_Factors_Received(const Injector_Factor_Values& values) override;
    void Car_Name_Received(const QByteArray& name) override;
    void Load_Car_File() override;
    void Save_Car_File() override;
    bool Car_File_Set() const override;
    bool Car_Name_Differs_From_File() const override;
    void Take_Car_Name_From_File() override;
    bool Save_Load_Data() const override;
    bool Transmit_Now_Running() const override;
    bool Grid_In_Use() const override;
    QByteArray Grid_Send_Image() const override;
    void Grid_From_Image(int columns, int rows, const QByteArray& data) override;
    void Transmission_Ended() override;
    void Show_Transmit_Progress(int progress, int maximum) override;
    void Show_Loader_Window() override;
    void Log_Dropped_Request(uint8_t code) override;

    // Transmit_Now_Host: the page, the settings, the link and the parameter editors of the main window
    bool CFG_Changes_Enabled() const override;
    bool Transmit_Now_Setting() const override;
    bool Link_Connected() const override;
    bool Main_Window_Enabled() const override;
    void Stamp_Configuration() override;
    void Set_Pending_Request(uint8_t code) override;
    void Enable_One_Param_Controls(int code, bool on, bool others) override;
    void Enable_Param_Controls(int code, bool on) override;
    void Enable_All_Param_Controls(bool on) override;
    // The immediate transmission of changed parameters (also reachable through the context).
    Transmit_Now_Class& Transmit_Now() { return Transmit; }

    // Current_Data_View
    void Show_Work_Mode(const QString& key, int background_item, int text_item) override;
    void Set_Level_LEDs(const Level_LEDs& lit) override;
    void Show_Level_Mode(const QString& key, const QString& hint_key) override;
    void Show_Error_Memo(const QStringList& keys) override;
    void Enable_Injector_Buttons(bool on) override;
    void Hide_Transmit_Gauge() override;
    void Refresh_Page() override;
    bool Simulator_On() const override;
    bool Main_Window_Disabled() const override;

    // What the windows last showed of the live reactions (tests read it).
    const QString& Work_Mode_Key() const { return Work_Mode; }
    const QStringList& Error_Keys() const { return Errors; }

private:
    void Apply_Capability_Routines();

    Program_Context& Context;
    TForm_ViretoGAS& Window;
    Capability_Set_Up Last_Set_Up;
    QString Work_Mode;
    QStringList Errors;
    Qt_Link_Timer_Factory Timers;
    Transmit_Now_Class Transmit { Timers, *this };
};
