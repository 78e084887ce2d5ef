#pragma once
#include "program/program_link_host.h"
#include "zendar/zendar_quick_setup.h"

class TForm_Zendar;
class Configuration_Page;
struct KR_Switch;

// The windows of Zendar as the link's protocol handlers see them: the main window's quick setup and displays, the
// configuration window's page (capabilities, editors, car files) and the errors window.
class Zendar_Link_Host : public Program_Link_Host
{
public:
    Zendar_Link_Host(Program_Context& context, TForm_Zendar& window);

    // The map window's MAP view: the link reads the MAP points while it is down.
    bool Map_View_Down() const override;
    // The configuration window's page; before the window is first built, the states the firmware's set-up gave.
    Command_List_Conditions Command_Conditions() const override;
    void Select_MAP_Top_Layer(int layer) override;
    void Load_Car_File() override;
    void Save_Car_File() override;
    void Ask_Car_File_Save() override;
    void Ask_About_Edits_Over_Read(const Edits_Over_Read& read) override;
    void Show_Transmit_Progress(int progress, int maximum) override;

    // Not while the window fills its editors from the configuration.
    bool CFG_Changes_Enabled() const override;
    bool Main_Window_Enabled() const override;
    void Enable_One_Param_Controls(int code, bool on, bool others) override;
    void Enable_Param_Controls(int code, bool on) override;
    void Enable_All_Param_Controls(bool on) override;
    // The offset and angle arrows' codes send the whole map once the wait is over.
    void Transmit_Now_Request(Request_Code code, Request_Cause cause) override;

    void Show_Work_Mode(const QString& key, int background_item, int text_item) override;
    void Set_Level_LEDs(const Level_LEDs& lit) override;
    void Show_Level_Mode(const QString&, const QString&) override { }
    void Show_Error_Memo(const QStringList& keys) override;
    void Enable_Injector_Buttons(bool on) override;
    void Hide_Transmit_Gauge() override;
    // The main window's dials and trend, the indicator windows and the open diagnostic windows take every
    // decoded current-data reply, and nothing else.
    void Refresh_Page() override;
    void Show_Live_Data_Lost() override;
    void Show_Temperature_Table(bool found, const QString& file_name, const QString& refusal) override;
    bool Main_Window_Disabled() const override;
    void Show_CPU_Frequency(int, bool) override { }
    // The detection window of Zendar comes with its diagnostic dialogs; the installation check takes the type.
    void Start_Injection_Detection() override;
    void Injection_Detection_Timed_Out() override;
    // A detection the protocol cannot ask for leaves the installation check to the fitter's choice.
    void Log_Dropped_Request(uint8_t code) override;
    void Enter_Inject_Set_Mode() override { }
    void Set_Forcing_Buttons(const std::array<bool, Live_Cylinders>& down, int count) override;
    bool Any_Injector_Forced() override;
    void Service_Timer_Received() override { }
    // The test-drive window measures on the speeds of the current data.
    void Drive_Update(int rpm) override;

    void Calibration_Received(const CLB_Block_Values& values) override;
    // The installation check's calibration run waits for the end of its writes.
    void Transmission_Ended() override;
    // The run writes the map and the configuration itself: their "not saved" warning waits for its end.
    bool ACB_Running() const override;

    const QStringList& Error_Keys() const { return Errors; }
    // The quick-setup box's question to the configuration window, answered from the capability rules of the
    // identified firmware until that window exists.
    Quick_Setup_Query Quick_Setup() const;
    // The configuration window's preheating texts after its captions, after the whole configuration is shown and
    // after a switch-over temperature changed.
    void Show_Preheating_Texts();

protected:
    void Show_Capabilities(const Capability_Set_Up& set_up) override;
    void Show_Capability_Configuration(const Capability_Set_Up&) override;
    void Show_RPM_Grid(bool in_use) override;
    void Show_Controller_Name(const QString& name) override;
    void Show_Calibration_Map() override;
    void Show_Configuration() override;

private:
    // The configuration window's page, once the window exists.
    Configuration_Page* CFG_Page() const;
    KR_Switch Reduced_Model_Switch() const;
    TForm_Zendar& Window;
    QStringList Errors;
    bool Starting_Map_Send = false;
};
