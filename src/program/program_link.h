#pragma once
#include "calibration/calibration_car_file.h"
#include "config/program_variant.h"
#include "link/firmware_session.h"
#include "link/link_codec.h"
#include "link/link_control.h"
#include "link/link_controls.h"
#include "link/link_health.h"
#include "link/link_settings.h"
#include "link/link_timer.h"
#include "link/serial_link.h"
#include "link/temperature_table.h"
#include <QStringList>
#include <functional>
#include <map>
#include <memory>

class Current_Data_View;
class Link_Script_Host;
class Link_Session;
class Link_View;
class Link_Warnings;
class Program_Context;
class Program_Link_Host;
class Request_Loop;
class Settings_Class;

// The link settings read from (and the chosen port written to) the program's settings object.
class Settings_Link_Settings : public Link_Settings
{
public:
    explicit Settings_Link_Settings(Settings_Class& settings)
        : Settings(settings)
    {
    }
    int Reply_Delay() const override;
    QString Port_Name() const override;
    void Set_Port_Name(const QString& name) override;
    QString Stored_Port_Name() const override;
    void Store_Port_Name(const QString& name) override;
    bool Search_Port() const override;

private:
    Settings_Class& Settings;
    // The port a running search tries; never written to the settings file.
    QString Trying_Port;
};

// The controller link of a running program: the serial-port component, the request loop on it and the link
// warnings, with the timers of the user-interface thread. It is what the main window asks of the link at start,
// on the port buttons and at exit.
class Program_Link : public Link_Control
{
public:
    // `list` replaces the system's serial-port list when given (tests list their pseudo-terminals).
    Program_Link(
        Program_Context& context, Link_View& view, Program_Variant variant, std::function<QStringList()> list = {});
    ~Program_Link() override;
    Program_Link(const Program_Link&) = delete;
    Program_Link& operator=(const Program_Link&) = delete;

    // The protocol handlers on the loop, with the program's windows as their host, and the firmware session
    // (loader, update check, exchange log) over the context. Until this runs, replies are not handled.
    void Start_Session(Program_Link_Host& host);

    Request_Loop& Loop() { return *Loop_; }
    Link_Session* Session() { return Session_.get(); }
    Firmware_Session* Firmware() { return Firmware_.get(); }
    Link_Controls& Controls() { return Controls_; }
    Link_Codec& Codec() { return Codec_; }
    // The car-name write asked next goes on with this transmission (2 configuration, 4 map) when it ends.
    void Car_Name_Leads_Into(int transmission_kind);
    // After a write: the temperatures that went out as the controller's own codes, for want of the temperature
    // table, are named on the status line.
    void Report_Kept_Back_Temperatures() { Temperature_Notices_.Report_Kept_Back(); }
    // The fitter answered the overwrite question before the save after a write (Yes, or another file chosen). A
    // connected class-0x35 controller's chain writes the car name and saves at its next current-data request: true.
    // False otherwise: the caller saves (a scripted controller takes its name with the next Transmit).
    bool Car_File_Save_Answered();
    // The connected controller is not locked: look for a firmware update in the HEX folder.
    void Check_Firmware_Update();
    // Action 65: the request program switched the controller into its loader; the loader window takes over.
    void Show_Loader();
    Link_Warnings& Warnings() { return *Warnings_; }
    TComPort& Com_Port() { return Link_.Com_Port(); }

    // Link_Control
    bool Port_In_Registry(const QString& port_name) override;
    void Start_Port_Search() override;
    void Open_Port(const QString& port_name) override;
    void Open_Saved_Port() override;
    void Use_Port(const QString& port_name) override;
    void Start_Probe() override;
    void Stop_Link_Timers() override;
    void Close_Port() override;
    bool Port_Is_Open() const override;
    bool Connected() const override;

private:
    Program_Context& Context;
    Settings_Link_Settings Settings;
    Qt_Link_Timer_Factory Timers;
    // Between the loop and the windows: the status as the fitter reads it.
    Link_Health_View Health_;
    Link_Controls Controls_;
    Temperature_Table Temperatures;
    // What the temperature table tells the fitter, through the session's host.
    class Temperature_Notices : public Temperature_Table_Listener
    {
    public:
        explicit Temperature_Notices(Program_Context& context)
            : Context(context)
        {
        }
        void Temperature_Table_Missing(const QString& path) override;
        void Temperature_Table_Refused(const QString& path, const QString& reason) override;
        void Temperature_Table_Found() override;
        void Temperature_Write_Refused(const QString& path) override;
        void Temperature_Kept_Back(int code, int degrees) override;
        // One status line naming each temperature the writes since the last report kept back (none: nothing).
        void Report_Kept_Back();
        Program_Link_Host* Host = nullptr;

    private:
        Program_Context& Context;
        // Request code -> the program's degrees, of the temperatures kept back since the last report.
        std::map<int, int> Kept_Back;
        QString Kept_Back_Line;
    };
    Temperature_Notices Temperature_Notices_ { Context };
    Calibration_Data_Link Calibration_Link_;
    Link_Codec Codec_;
    Serial_Link Link_;
    Request_Loop* const Loop_ = &Link_.Loop();
    std::unique_ptr<Link_Warnings> Warnings_;
    // Destroyed before the loop they hang on.
    std::unique_ptr<Firmware_Session> Firmware_;
    std::unique_ptr<Link_Session> Session_;
};
