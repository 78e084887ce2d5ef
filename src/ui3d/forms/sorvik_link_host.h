#pragma once
#include "program/program_link_host.h"

class Sorvik_Program;

// Sorvik's windows as the link's protocol handlers see them. The windows that take capabilities, the car-file
// questions and the injector controls come with the Control and configuration windows; until then these calls
// keep what they were told, so the link runs and the live values reach the Indication window.
class Sorvik_Link_Host : public Program_Link_Host
{
public:
    Sorvik_Link_Host(Program_Context& context, Sorvik_Program& program);

    bool Map_View_Down() const override;
    // The link's messages in Sorvik's message window: a text, or a language key's text, with an OK button (its
    // kinds by number are other messages there).
    void Show_Message(int type, const QString& text_or_key) override;
    // Sorvik writes single parameters through the codes its configuration window marks, never a per-command list.
    Command_List_Conditions Command_Conditions() const override { return {}; }
    // Sorvik averages the injection times too: the rows show the averages and the equalise compares them.
    bool Averaging_On() const override;
    void Load_Car_File() override;
    void Save_Car_File() override;
    void Ask_Car_File_Save() override;
    void Ask_About_Edits_Over_Read(const Edits_Over_Read& read) override;
    void Show_Transmit_Progress(int progress, int maximum) override;
    void Service_Timer_Received() override;

    bool CFG_Changes_Enabled() const override;
    bool Main_Window_Enabled() const override;
    void Enable_One_Param_Controls(int code, bool on, bool others) override;
    void Enable_Param_Controls(int code, bool on) override;
    void Enable_All_Param_Controls(bool on) override;

    void Show_Work_Mode(const QString& key, int background_item, int text_item) override;
    void Set_Level_LEDs(const Level_LEDs& lit) override;
    void Show_Level_Mode(const QString& key, const QString& hint_key) override;
    void Show_Error_Memo(const QStringList& keys) override;
    void Enable_Injector_Buttons(bool on) override;
    void Hide_Transmit_Gauge() override;
    // The live views, the averages, the traces and the recording, and the adjustment and calibration runs take
    // every current-data reply, and nothing else.
    void Refresh_Page() override;
    void Show_Live_Data_Lost() override;
    void Show_Temperature_Table(bool found, const QString& file_name, const QString& refusal) override;
    void Engine_Stopped() override;
    void Transmission_Ended() override;
    void Parameters_Written(const Block_List& codes) override;
    bool ACB_Running() const override;
    bool Main_Window_Disabled() const override;
    void Set_Injector_Buttons_Down(bool down) override;
    void Show_CPU_Frequency(int mhz, bool quartz_error) override;
    // Sorvik's request programs run no injection-type detection (it has no detection window).
    void Start_Injection_Detection() override { }
    void Injection_Detection_Timed_Out() override { }
    void Enter_Inject_Set_Mode() override;
    void Set_Forcing_Buttons(const std::array<bool, Live_Cylinders>& down, int count) override;
    bool Any_Injector_Forced() override;
    // The codes the configuration window marked; its list empties as the bulk write starts.
    Block_List Marked_Parameter_List() const override;
    // The restore-defaults dialog's boxes as they were at its Set click.
    Restore_Choice Restore_Defaults_Choice() const override { return Restore_Snapshot; }
    Restore_Choice Restore_Snapshot;
    // The correction map goes to and comes from Sorvik's own map (its byte rule and window).
    QByteArray Grid_Send_Image() const override;
    void Grid_From_Image(int columns, int rows, const QByteArray& data) override;

    const QString& Work_Mode_Key() const { return Work_Mode; }
    const QString& Controller_Name() const { return Name; }

protected:
    void Show_Capabilities(const Capability_Set_Up& set_up) override;
    void Show_Capability_Configuration(const Capability_Set_Up& set_up) override;
    void Show_RPM_Grid(bool in_use) override;
    void Show_Controller_Name(const QString& name) override;
    void Show_Configuration() override;
    bool Configuration_Received(const Config_Block_Outcome& outcome) override;
    void Show_Calibration_Map() override;
    void Show_MAP_Points() override;

public:
    void Calibration_Received(const CLB_Block_Values& values) override;
    // The factor rows show what the controller answered.
    void Injector_Factors_Received(const Injector_Factor_Values& values) override;
    // The windows follow the identified model.
    void Identification_Decoded(const Identification_Outcome& outcome) override;

private:
    Sorvik_Program& Program;
    QString Work_Mode;
    QString Name;
};
