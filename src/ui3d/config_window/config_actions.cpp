/*
 * Carries out the configuration window's buttons and edits on the configuration object. Buttons go
 * through one switch that changes fields, queues controller requests through the services and
 * reports back what the window has to do. Edits of controller parameters also record a code in the
 * shared list of changes, and that list, not the single edit, decides whether a combo box value
 * counts as written. Client texts and password texts are only stored in their fields, without a
 * change code.
 */
#include "ui3d/config_window/config_actions.h"
#include "config/car_file.h"
#include "config/configuration.h"
#include "config/extended_parameters.h"
#include "link/firmware_version.h"
#include "ui3d/config_window/client_search_3d.h"
#include "ui3d/config_window/config_values.h"
#include "ui3d/config_window/element_ids.h"
#include <algorithm>

namespace
{

const QString Service_Din_Key = QStringLiteral("ST_Message_Din_Indic");

// Adds a code once only, so repeated edits of one parameter leave a single entry, and the codes
// keep the order of their first change.
void Mark(std::vector<uint8_t>& list, uint8_t code)
{
    if (std::find(list.begin(), list.end(), code) == list.end())
        list.push_back(code);
}

// The service timer was written: its reminders no longer hold.
void Service_Timer_Written(Config_3D_Action_Services& services)
{
    services.Set_Pending_Request(Request_Code::Write_Service_Timer_3D, Request_Cause::Control);
    services.Remove_Status_Message(Service_Din_Key);
    services.Remove_Status_Message(QString::fromLatin1(Service_Block_Message_Key));
}

} // namespace

QString Calc_ST_Mileage(const Configuration_Class& cfg, int firmware_version)
{
    if (!Version_Has_ST_Mileage(firmware_version))
        return {};
    // The cast makes the product long long before it is formed, so large values do not overflow
    // int. A speed of 50 and a time of 10000 give "500000".
    return QString::number(static_cast<long long>(cfg.Service_Time_Speed) * cfg.Service_Time);
}

void Show_ST_Block_Message(const Configuration_Class& cfg, int firmware_version, Config_3D_Action_Services& services)
{
    const QString key = QString::fromLatin1(Service_Block_Message_Key);
    switch (CFG_Service_Timer_Message(cfg, Version_Has_ST_Mileage(firmware_version))) {
    case Service_Message_Action::Add:
        services.Add_Status_Message(Service_Block_Colour_Item, key);
        break;
    case Service_Message_Action::Remove:
        services.Remove_Status_Message(key);
        break;
    case Service_Message_Action::None:
        break;
    }
}

bool Version_Saves_Car_Data(int v)
{
    // Two separate ranges: 155 to 199, and 220 upwards. Version 210 lies in the gap and gives
    // false.
    return v >= 220 || (v >= 155 && v <= 199);
}

QString Comments_From_Memo(const QString& memo_text)
{
    QString text = memo_text;
    // Each kind of line end is first brought to a single LF and only then widened to CR LF. Thus
    // "a\r\nb\rc" becomes "a\nb\nc" and then "a\r\nb\r\nc". Widening first would double the CR of
    // pairs already there.
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    text.replace(QLatin1Char('\n'), QStringLiteral("\r\n"));
    return Encode_CFG_Line_Breaks(text);
}

QString Comments_To_Memo(const QString& stored)
{
    // The way back from Comments_From_Memo: the stored form is decoded first, since only then are
    // there real line ends to reduce to LF.
    QString text = Decode_CFG_Line_Breaks(stored);
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return text;
}

Config_Action_Result Run_3D_CFG_Config_Action(Config_Action_Context& context, uint8_t id)
{
    Configuration_Class& c = context.Cfg;
    Config_3D_Action_Services& services = context.Services;
    Config_Action_Result result;
    // Set for all cases at once; the default branch takes it back for an id that is no button
    // here.
    result.Known = true;
    switch (id) {
    case Element_GAS_Accident_Current:
        services.Set_Accident_Current(0);
        services.Set_Special_Command_Bit(1);
        services.Set_Pending_Request(Request_Code::Special_Command, Request_Cause::Control);
        result.Restart_Timer = true;
        break;
    case Element_LevelSensor_Clr:
        c.Level_Reference = 0;
        Mark(context.Changed_List, 0x9A);
        result.Restart_Timer = true;
        break;
    case Element_LevelSensor_Set:
        // Uses the same change code as the clear button, but leaves Level_Reference as it stands.
        Mark(context.Changed_List, 0x9A);
        result.Restart_Timer = true;
        break;
    case Element_Clear_Comments:
        c.Car_Comments.clear();
        break;
    case Element_User_Find_Again:
        if (Client_Search_3D* search = services.Client_Search(); search && !context.Search_Text.isEmpty()) {
            // An empty folder is not a missed client: the search changed nothing, so neither the
            // flag nor the car name is touched.
            if (!search->Again(context.Search_Text, context.Page) && !search->No_Car_Files)
                result.Missed_Client = true;
            if (!search->No_Car_Files)
                c.Car_Name = search->Car_Number;
        }
        break;
    case Element_Save_User_Data: {
        // A number that names no file would give a car file nobody can find again: nothing is written or sent.
        const QString file_name = Car_File_Name_Of_Number(c.Car_Name);
        if (file_name.isEmpty()) {
            result.Help_Key = QStringLiteral("Label_Car_Num");
            break;
        }
        // The name is set before Save_Car_File, which takes no name itself.
        services.Set_CFG_File_Name(file_name);
        // Only page 16 brings memo text. It has to reach the configuration before the save, or the
        // file would get the old comments.
        if (context.Page == 16)
            c.Car_Comments = Comments_From_Memo(context.Memo_Text);
        // The button's hint names the car file: it is written whatever the firmware; the controller keeps the
        // car name only on the firmware that stores it.
        services.Save_Car_File();
        if (Version_Saves_Car_Data(context.Firmware_Version)) {
            // The write position goes back before the request is queued, so the name is sent from
            // its start.
            services.Reset_Car_Name_Write_Position();
            services.Set_Pending_Request(Request_Code::Car_Name, Request_Cause::Transmit);
            result.Restart_Timer = true;
        }
        break;
    }
    case Element_User_View:
        services.Show_Client_Database();
        break;
    case Element_ST_Clr:
        c.Service_Time = 0;
        c.Service_Time_Cnt = 0;
        c.Service_Time_Block = false;
        Service_Timer_Written(services);
        result.Restart_Timer = true;
        break;
    case Element_ST_Set_Button:
        // The counter holds sixty units for each unit of Service_Time: 100 gives 6000.
        c.Service_Time_Cnt = c.Service_Time * 60;
        Service_Timer_Written(services);
        result.Restart_Timer = true;
        break;
    case Element_ST_Refresh:
        services.Set_Pending_Request(Request_Code::Read_Service_Timer_3D, Request_Cause::Read);
        break;
    default:
        result.Known = false;
        break;
    }
    return result;
}

Config_Edit_Result Set_3D_CFG_Config_Combo_Text(Config_Edit_Context& context, uint8_t id, const QString& text)
{
    Configuration_Class& c = context.Cfg;
    Config_Edit_Result result;
    QString* field = nullptr;
    uint8_t code = 0;
    switch (id) {
    case Element_RPM_Prescaler:
        field = &c.RPM_Source;
        code = 0x45;
        break;
    case Element_Inject_Type:
        field = &c.Inject_Type;
        code = 0x46;
        break;
    case Element_Level_Type:
        field = &c.Level_Type;
        code = 0x53;
        break;
    case Element_Liambda_Type:
        field = &c.Liambda_Type;
        code = 0x50;
        break;
    case Element_Map_Type: {
        result.Known = true;
        // Zero means the name belongs to no known sensor. The stored 1-bar value is compared
        // instead of the name, so two names with the same value count as no change.
        const int one_bar = Get_MAP_Sensor_1_Bar(text);
        if (one_bar != 0 && one_bar != c.Pressure_1_Bar) {
            Mark(context.Changed_List, 0x5A);
            result.Changed = true;
        }
        // Earlier edits still in the list make this true even if the present choice changed
        // nothing. With an unknown name and an older entry waiting, Written is true but
        // Pressure_1_Bar stays.
        result.Written = !context.Changed_List.empty();
        // A name of no sensor (0) never reaches the controller.
        if (result.Written && one_bar != 0)
            c.Pressure_1_Bar = one_bar;
        return result;
    }
    default:
        return result;
    }
    result.Known = true;
    // A differing text always adds a code first, so the list cannot be empty and the new text is
    // stored below.
    if (text != *field) {
        Mark(context.Changed_List, code);
        result.Changed = true;
    }
    result.Written = !context.Changed_List.empty();
    if (result.Written)
        *field = text;
    return result;
}

bool Client_Text_Element(uint8_t id)
{
    return (id >= 121 && id <= 129 && id != Element_Date_Save) || id == Element_User_eMail;
}

bool Set_3D_CFG_Client_Text(Configuration_Class& c, uint8_t id, const QString& text)
{
    switch (id) {
    case Element_Car_Num:
        // Cut to the length allowed for a car number; the other client texts are taken whole.
        c.Car_Name = text.left(Car_Number_Length);
        return true;
    case Element_Car_Model:
        c.Car_Model = text;
        return true;
    case Element_Car_Engine:
        c.Car_Engine = text;
        return true;
    case Element_Car_Jet:
        c.Car_Jet = text;
        return true;
    case Element_Date_Mounting:
        c.Date_Mounting = text;
        return true;
    case Element_User_Name:
        c.User_Name = text;
        return true;
    case Element_User_Phone:
        c.User_Phone = text;
        return true;
    case Element_User_Address:
        c.User_Address = text;
        return true;
    case Element_User_eMail:
        c.User_eMail = text;
        return true;
    case Element_Car_Comments:
        c.Car_Comments = Comments_From_Memo(text);
        return true;
    default:
        return false;
    }
}

Config_Edit_Result Set_3D_CFG_Config_List_Index(
    Config_Edit_Context& context, uint8_t id, int index, const std::vector<int>& yellow_wire_modes)
{
    Config_Edit_Result result;
    if (id != Element_PG_Yellow_Wire_Mode)
        return result;
    result.Known = true;
    const int before = context.Cfg.PG_Yellow_Wire;
    // Choosing the mode already set still marks the code and reports Written; only Changed tells
    // whether the value moved, so the old value is read before the selection.
    Mark(context.Changed_List, 0x9F);
    result.Written = true;
    CFG_Yellow_Wire_Select(context.Cfg, yellow_wire_modes, index);
    result.Changed = context.Cfg.PG_Yellow_Wire != before;
    return result;
}

bool Set_3D_PSW_Text(Tools_Values& t, int id, const QString& text)
{
    constexpr qsizetype Password_Length = 8;
    constexpr qsizetype Shared_Length = 46;
    QString* field = nullptr;
    qsizetype room = 0;
    switch (id) {
    case Tool_PSW_Input:
        field = &t.PSW_Password;
        room = Password_Length;
        break;
    case Tool_PSW_Pass2:
        field = &t.PSW_Repeated;
        room = Password_Length;
        break;
    case Tool_PSW_Name:
        field = &t.PSW_Name;
        // Name, phone and comments share 46 characters, and each gets what the other two leave. A
        // name of 20 and a phone of 12 leave 14 for the comments. If the others already exceed 46
        // the room is negative, and it is raised to 0 below because QString::left returns the
        // whole string for a negative length.
        room = Shared_Length - t.PSW_Phone.size() - t.PSW_Comments.size();
        break;
    case Tool_PSW_Phone:
        field = &t.PSW_Phone;
        room = Shared_Length - t.PSW_Name.size() - t.PSW_Comments.size();
        break;
    case Tool_PSW_Comments:
        field = &t.PSW_Comments;
        room = Shared_Length - t.PSW_Name.size() - t.PSW_Phone.size();
        break;
    default:
        return false;
    }
    // False therefore means either an unknown id or a text equal to the stored one.
    if (text == *field)
        return false;
    *field = text.left(std::max<qsizetype>(room, 0));
    return true;
}
