/*
 * Lets link code run without windows: display calls have empty bodies, and questions get fixed
 * answers describing an enabled main window that accepts configuration changes. The class keeps no
 * state, so no answer follows from an earlier call.
 */
#pragma once
#include "program/program_link_host.h"

// Windows that answer the link host's questions the plain way and show nothing: a test overrides what it watches.
class Quiet_Link_Host : public Program_Link_Host
{
public:
    using Program_Link_Host::Program_Link_Host;
    bool Map_View_Down() const override { return false; }
    // Value-initialised, so each condition has its type's default.
    Command_List_Conditions Command_Conditions() const override { return {}; }
    void Load_Car_File() override { }
    void Save_Car_File() override { }
    // Returns nothing, so a run that depends on the user's choice must override it.
    void Ask_Car_File_Save() override { }
    void Ask_About_Edits_Over_Read(const Edits_Over_Read&) override { }
    void Show_Transmit_Progress(int, int) override { }
    bool CFG_Changes_Enabled() const override { return true; }
    bool Main_Window_Enabled() const override { return true; }
    void Enable_One_Param_Controls(int, bool, bool) override { }
    void Enable_Param_Controls(int, bool) override { }
    void Enable_All_Param_Controls(bool) override { }
    void Show_Work_Mode(const QString&, int, int) override { }
    void Set_Level_LEDs(const Level_LEDs&) override { }
    void Show_Level_Mode(const QString&, const QString&) override { }
    void Show_Error_Memo(const QStringList&) override { }
    void Enable_Injector_Buttons(bool) override { }
    void Hide_Transmit_Gauge() override { }
    void Refresh_Page() override { }
    // Asked separately from Main_Window_Enabled; a test that overrides one should keep the other
    // consistent.
    bool Main_Window_Disabled() const override { return false; }
    void Show_CPU_Frequency(int, bool) override { }
    void Enter_Inject_Set_Mode() override { }
    void Set_Forcing_Buttons(const std::array<bool, Live_Cylinders>&, int) override { }
    // Stays false even after Set_Forcing_Buttons was given forced injectors.
    bool Any_Injector_Forced() override { return false; }
    void Service_Timer_Received() override { }
    void Show_Live_Data_Lost() override { }
    void Show_Temperature_Table(bool, const QString&, const QString&) override { }

protected:
    // Protected here, so a test reaches these through a derived class or the base's own calls.
    void Show_Capabilities(const Capability_Set_Up&) override { }
    void Show_Capability_Configuration(const Capability_Set_Up&) override { }
    void Show_RPM_Grid(bool) override { }
    void Show_Controller_Name(const QString&) override { }
    void Show_Configuration() override { }
    void Start_Injection_Detection() override { }
    void Injection_Detection_Timed_Out() override { }
};
