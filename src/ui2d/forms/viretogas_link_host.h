/*
 * Binds the program's link host interface to one main window, which it holds by reference.
 * Protocol code calls the public overrides to report events or ask about the window, while the
 * protected ones are display steps open only to this class's own hierarchy. Two stored values
 * remember the last shown work mode and errors, so they can be read without asking the widgets.
 */
#pragma once
#include "program/program_link_host.h"

class TForm_ViretoGAS;

// The windows of ViretoGAS as the link's protocol handlers see them: the firmware's capabilities enable the
// named controls of the pages; the live reactions show on the main window and its pages.
class ViretoGAS_Link_Host : public Program_Link_Host
{
public:
    // The window is only referred to, so it must outlive the host. Its pages need not be built
    // yet, since the constructor touches none of them.
    ViretoGAS_Link_Host(Program_Context& context, TForm_ViretoGAS& window);

    bool Map_View_Down() const override;
    Command_List_Conditions Command_Conditions() const override;
    void Load_Car_File() override;
    void Save_Car_File() override;
    void Ask_Car_File_Save() override;
    // Returns before the question appears; the question is put from the event loop.
    void Ask_About_Edits_Over_Read(const Edits_Over_Read& read) override;
    void Show_Transmit_Progress(int progress, int maximum) override;
    void Transmission_Ended() override;
    void Parameters_Written(const Block_List& codes) override;
    void Injector_Factors_Received(const Injector_Factor_Values& values) override;
    void Engine_Started() override;
    void Engine_Stopped() override;
    bool ACB_Running() const override;

    bool CFG_Changes_Enabled() const override;
    bool Main_Window_Enabled() const override;
    void Enable_One_Param_Controls(int code, bool on, bool others) override;
    void Enable_Param_Controls(int code, bool on) override;
    void Enable_All_Param_Controls(bool on) override;

    void Show_Work_Mode(const QString& key, int background_item, int text_item) override;
    void Set_Automat_Blink(bool on) override;
    void Restart_Averaging() override;
    void Set_Level_LEDs(const Level_LEDs& lit) override;
    // An empty key or hint key blanks that part of the label.
    void Show_Level_Mode(const QString& key, const QString& hint_key) override;
    void Show_Error_Memo(const QStringList& keys) override;
    void Enable_Injector_Buttons(bool on) override;
    void Hide_Transmit_Gauge() override;
    void Refresh_Page() override;
    // Looks at the panel alone, while Main_Window_Enabled also asks the window.
    bool Main_Window_Disabled() const override;
    void Wizard_Engine(bool running) override;
    void Wizard_Saved() override;
    void Set_Injector_Buttons_Down(bool down) override;
    void Show_CPU_Frequency(int mhz, bool quartz_error) override;
    void Start_Injection_Detection() override;
    void Injection_Detection_Timed_Out() override;
    void Enter_Inject_Set_Mode() override;
    void Set_Forcing_Buttons(const std::array<bool, Live_Cylinders>& down, int count) override;
    bool Any_Injector_Forced() override;
    void Service_Timer_Received() override;
    void Drive_Update(int rpm) override;
    void Show_Live_Data_Lost() override;
    // The refusal matters only when the table was not found; left empty, the file name is reported
    // instead.
    void Show_Temperature_Table(bool found, const QString& file_name, const QString& refusal) override;

    // What the windows last showed of the live reactions (tests read it).
    const QString& Work_Mode_Key() const { return Work_Mode; }
    const QStringList& Error_Keys() const { return Errors; }

protected:
    void Show_Capabilities(const Capability_Set_Up& set_up) override;
    void Show_Capability_Configuration(const Capability_Set_Up& set_up) override;
    void Show_RPM_Grid(bool in_use) override;
    void Show_Controller_Name(const QString& name) override;
    void Show_Configuration() override;
    void Show_Calibration_Map() override;

private:
    TForm_ViretoGAS& Window;
    // Empty until a mode is shown, and again after the live data is lost.
    QString Work_Mode;
    // Replaced as a whole by Show_Error_Memo. Losing the live data does not clear it.
    QStringList Errors;
};
