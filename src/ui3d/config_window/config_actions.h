#pragma once
#include "config/request_code.h"
#include "ui3d/config_window/config_stepping.h"
#include <QString>
#include <cstdint>
#include <optional>
#include <utility>
#include <vector>

class Client_Search_3D;

// What the buttons, typed texts and dependent rules of the configuration window ask of the program: the link's
// pending requests, the status ring, the car file and the other windows. The request is the program's to answer;
// every notification's default does nothing, so a test overrides only what it watches.
class Config_3D_Action_Services
{
public:
    virtual ~Config_3D_Action_Services() = default;
    // The one-byte request the link runs after its next valid reply, with the fitter's action behind it (Read for
    // a reading).
    virtual void Set_Pending_Request(Request_Code code, Request_Cause cause) = 0;
    // A bit of the controller command byte (bit 1: clear the current gas-accident count).
    virtual void Set_Special_Command_Bit(int /*bit*/) { }
    // The current gas-accident count the page shows (it comes with the current data).
    virtual void Set_Accident_Current(int /*count*/) { }
    // The status ring by language key; the colour is a colour item's name.
    virtual void Add_Status_Message(const QString& /*colour_item*/, const QString& /*key*/) { }
    virtual void Remove_Status_Message(const QString& /*key*/) { }
    // The client database window (its own window takes this over).
    virtual void Show_Client_Database() { }
    // A car number was typed: the car-number and new-car-number flags follow whether it is empty.
    virtual void Car_Number_Typed(bool /*non_empty*/) { }
    // Every committed change: today's date and a new configuration ID while a car file is named, else no ID.
    virtual void Stamp_Save_Date_And_ID() { }
    // The name of the current car file; the car-name write starts again at the first character.
    virtual void Set_CFG_File_Name(const QString& /*name*/) { }
    virtual void Reset_Car_Name_Write_Position() { }
    // The current car file written now with the configuration in memory; where it went or what failed is shown.
    virtual void Save_Car_File() { }
    // The injector type changed: the message, no diagram point, the diagram and the injector panels redrawn.
    virtual void Injector_Type_Applied() { }
    // The injection-time scale changed: the diagram redrawn and the calibration hint shown.
    virtual void Inject_PMC_Applied() { }
    // The cylinder count changed: automatic-calibration order, forcing buttons, injector panels.
    virtual void Apply_Cylinder_Count() { }
    // The injection kind the page shows: with mono injection the Control window forces only all injectors.
    virtual void Injection_Kind_Shown(bool /*mono*/) { }
    // The lambda type changed to a known scale: the lambda trace starts again.
    virtual void Reset_Lambda_Trace() { }
    // The automatic calibration runs (its button is down): the saved indicator keeps still.
    virtual bool ACB_Running() const { return false; }
    // The client search over the car files; null where there is none.
    virtual Client_Search_3D* Client_Search() { return nullptr; }
};

// Where no program answers (the dependent rules run on their own, a test): nothing is sent, the requests asked for
// are only recorded.
class Recorded_Config_3D_Action_Services : public Config_3D_Action_Services
{
public:
    void Set_Pending_Request(Request_Code code, Request_Cause cause) override
    {
        Asked_Requests.emplace_back(code, cause);
    }
    std::vector<std::pair<Request_Code, Request_Cause>> Asked_Requests;
};

// The status ring's colour item of the service block message.
inline const QString Service_Block_Colour_Item = QStringLiteral("Color_3D_Txt_Recomm");

// The service mileage text (speed x time) on firmware that has it, else empty.
QString Calc_ST_Mileage(const Configuration_Class& cfg, int firmware_version);
// Adds or removes the service block message; only with a service interval set and no time left.
void Show_ST_Block_Message(const Configuration_Class& cfg, int firmware_version, Config_3D_Action_Services& services);

// What a button does beyond its own fields.
struct Config_Action_Result {
    bool Known = false;
    bool Restart_Timer = false;
    // A language key for the help line: the reason the action did nothing.
    QString Help_Key;
    // The client search found nobody for the text (the car was emptied for a new client).
    bool Missed_Client = false;
};

struct Config_Action_Context {
    Configuration_Class& Cfg;
    std::vector<uint8_t>& Changed_List;
    int Firmware_Version = 0;
    int Page = 0;
    // The comments memo's text (page 16) and the search box's text.
    QString Memo_Text;
    QString Search_Text;
    Config_3D_Action_Services& Services;
};

// The button of a configuration-mode element.
Config_Action_Result Run_3D_CFG_Config_Action(Config_Action_Context& context, uint8_t id);

// Saving the car data is known to the firmware: 220 and above, or 155 to 199.
bool Version_Saves_Car_Data(int firmware_version);

// The memo shows line breaks as "\n"; the car file keeps each one as CR LF in characters 29 and 26.
QString Comments_From_Memo(const QString& memo_text);
QString Comments_To_Memo(const QString& stored);

// A combo box committed by its text (6, 35, 67, 98, 103): marks the code when the text differs and writes the
// field while the marked list is not empty.
Config_Edit_Result Set_3D_CFG_Config_Combo_Text(Config_Edit_Context& context, uint8_t id, const QString& text);

// The text boxes and memo of the car and owner pages, written at once; false for other ids. The car number keeps
// its first 8 characters.
bool Set_3D_CFG_Client_Text(Configuration_Class& cfg, uint8_t id, const QString& text);
// The car and owner texts and the comments (not the car number).
bool Client_Text_Element(uint8_t id);

// The yellow-wire box committed by position: the mode of that entry of the offered list; 0x9F is marked in any
// case, and -1 or a position off the list changes nothing else.
Config_Edit_Result Set_3D_CFG_Config_List_Index(
    Config_Edit_Context& context, uint8_t id, int index, const std::vector<int>& yellow_wire_modes);

struct Tools_Values;
// A typed text of the password page (12 password, 13 its repetition, 14 name, 15 phone, 18 comments): the
// passwords keep 8 characters; name, phone and comments share 46, and the field typed into takes what the other
// two leave. False when the text equals the field or the id is none of these.
bool Set_3D_PSW_Text(Tools_Values& fields, int id, const QString& text);
