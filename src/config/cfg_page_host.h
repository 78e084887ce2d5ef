#pragma once
#include "config/configuration.h"
#include "config/extended_parameters.h"
#include "config/request_code.h"
#include <QString>
#include <optional>
#include <vector>

// The buttons of the influence table.
enum class Influence_Button { Clear, Default, Set_All };

// What the Configuration page's editor rules need of the running program, without a window: the link and the
// firmware, the language texts, the transmission of a changed parameter and the other pages that follow a change.
// Every answer and every request the page relies on is pure: a program that forgets one does not compile; so are
// the changes other windows must follow. Only the notifications at the end, which tell other pages what changed,
// do nothing unless a program wants them.
class CFG_Page_Host
{
public:
    virtual ~CFG_Page_Host() = default;

    // The language text of a key; "" when there is none.
    virtual QString Text(const QString& key) = 0;

    // ---- the link and the running program
    virtual bool Connected() const = 0;
    virtual int Firmware_Version() const = 0;
    virtual bool KR_Model() const = 0;
    // The settings' service mode (the save-map period editors).
    virtual bool Service_Mode() const = 0;
    // The lambda input is read as a power input.
    virtual bool Power_Input() const = 0;
    // What the Default button and the non-default marking go by: the running program, the connected firmware
    // (the packed save-map period, the power input) and whether a controller answers.
    virtual Default_Conditions Defaults() const = 0;
    // A firmware capability the page's enabling asks about ("Petrol_Filter", "Petrol_Pass", "Auto_Corr_Map",
    // "MAZDA_Inject", "LANOS_Inject", "GP_Pressure_High", "Preheating_Temp", "RPM_Sensitivity", "RPM_Filter",
    // "Inject_Auto").
    virtual bool Capability(const QString& name) const = 0;
    // The main window has been shown once.
    virtual bool Main_Window_Shown() const = 0;
    // Immediate transmission of a changed parameter's code (the transmit-now rules).
    virtual void Transmit_Item_Now(int code) = 0;
    virtual void Transmit_Item_Now_Direct(int code) = 0;
    // The one-byte request the link runs after its next valid reply, with the fitter's action behind it (Read for
    // a reading): the link's gate drops a write whose action is not one that writes.
    virtual void Set_Pending_Request(Request_Code code, Request_Cause cause) = 0;

    // ---- the live state of the current data (the level display)
    virtual int Level_Input() const = 0; // 10-bit input value
    virtual int Work_State() const = 0; // 1 petrol, 2 automatic, 4 gas
    virtual int Level_Mode() const = 0; // software sensor: 1 wait, 2 etalon, 4 pause, 8 work
    // The next current-data reply shows the level mode again, as if it had changed.
    virtual void Refresh_Level_Mode() = 0;

    // The message window: a kind, a language key or text, a colour (0x0000FF red).
    virtual void Show_Message(int kind, const QString& key, unsigned colour) = 0;

    // ---- extended parameters and the influence table
    // The limit rule of a basic influence factor (it needs the controller's pressure code of the support): keeps
    // the factor within the one-byte factor and gives its editor's range; nothing where no rule applies.
    virtual std::optional<Influence_Limit> Limit_Basic_Influence(Configuration_Class& cfg, Basic_Influence f) = 0;
    // The same for a group of the extended table (the lambda/power factor only with the power input).
    virtual std::optional<Influence_Limit> Limit_Influence(Configuration_Class& cfg, Influence_Group group) = 0;
    // Clear, Default or Set all (with its value) for an entry of the options list: changes the configuration
    // and, on the collector-pressure entry while it is in use, the RPM grid; the parameter codes to send.
    virtual std::vector<int> Influence_Button_Pressed(
        Configuration_Class& cfg, Influence_Button button, int options_entry, int value)
        = 0;
    // The status-message ring: a language text added in a colour item, or removed.
    virtual void Add_Status_Message(int colour_item, const QString& key) = 0;
    virtual void Remove_Status_Message(const QString& key) = 0;
    // A bit of the link's special-command byte (bit 1: clear the gas-accident counter).
    virtual void Set_Special_Command_Bit(int bit) = 0;

    // ---- what other windows must follow: every program answers, if only that it has no such window
    // The petrol injection mode was chosen or shown: the automatic calibration's cover panel with mono.
    virtual void Inject_Mode_Applied(bool mono) = 0;
    // Petrol pass changed: the averaging box is usable only without it, and petrol pass unticks it and releases
    // the averaging button.
    virtual void Petrol_Pass_Applied(bool pass) = 0;

    // ---- notifications: other pages and windows follow a change (optional)
    // A new cylinder count: automatic-calibration order, injector buttons, General-page panels.
    virtual void Cylinder_Count_Applied(int /*count*/, bool /*mono*/) { }
    // The injector type was applied: calibration chart, lambda plots' range, injector-size bar.
    virtual void Injector_Type_Applied() { }
    // The lambda sensor box: the lambda displays of the other pages.
    virtual void Lambda_Sensor_Applied(bool /*on*/) { }
    // The lambda type was applied (chosen, received or loaded): the corrector follows it.
    virtual void Lambda_Type_Applied() { }
    // The gas type: the sound thresholds of the differential pressure.
    virtual void Gas_Type_Applied(bool /*lpg*/) { }
    // The variator: the AutoCalibration page's script buttons.
    virtual void Variator_Applied(bool /*variator*/) { }
    // The RPM settings window follows the RPM editors while it is open.
    virtual void RPM_Editors_Changed() { }
    // About page identity (version, date, operating times).
    virtual void Show_Identity() { }
    // The whole configuration was shown, or a switch-over temperature changed: texts and values that follow them.
    virtual void Switch_Over_Temperatures_Shown() { }
};
