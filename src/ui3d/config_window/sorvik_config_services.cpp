#include "ui3d/config_window/sorvik_config_services.h"
#include "config/configuration.h"
#include "config/settings.h"
#include "link/firmware_version.h"
#include "link/request_loop.h"
#include "program/language_services.h"
#include "program/program_link.h"
#include "ui3d/config_window/menu_icons.h"
#include "ui3d/forms/form_clb_3d.h"
#include "ui3d/forms/sorvik_link_host.h"
#include "ui3d/forms/sorvik_program.h"
#include "ui3d/forms/window_3d_look.h"
#include <QFileInfo>

Sorvik_Config_Services::Sorvik_Config_Services(Sorvik_Program& program)
    : Program(program)
{
}

bool Sorvik_Config_Services::UI_Blocked() const
{
    // The main window is disabled during start-up and long transfers.
    return Program.Form_CLB_3D && !Program.Form_CLB_3D->isEnabled();
}

QRect Sorvik_Config_Services::Main_Window_Geometry() const
{
    return Program.Form_CLB_3D ? Program.Form_CLB_3D->Placement().Geometry()
                               : Config_3D_Services::Main_Window_Geometry();
}

QRect Sorvik_Config_Services::Free_Work_Area() const
{
    return Program.Full_Screen_Place();
}

bool Sorvik_Config_Services::Tech_Box_Show() const
{
    return Program.Context.Settings && Program.Context.Settings->Tech_Box_Show;
}

bool Sorvik_Config_Services::Firm_Box_Show() const
{
    return Program.Context.Settings && Program.Context.Settings->Firm_Box_Show;
}

int Sorvik_Config_Services::Firmware_Version() const
{
    return Program.Context.Link.Firmware_Version;
}

void Sorvik_Config_Services::Begin_Texts()
{
    if (Program.Context.Language && !Texts_Open) {
        Program.Context.Language->Language().Open_Language();
        Texts_Open = true;
    }
}

void Sorvik_Config_Services::End_Texts()
{
    if (Program.Context.Language && Texts_Open) {
        Program.Context.Language->Language().Close_Language();
        Texts_Open = false;
    }
}

Caption_Inputs Sorvik_Config_Services::Texts()
{
    Program_Context& context = Program.Context;
    Caption_Inputs in;
    in.Text = [this, &context](const QString& key) {
        if (!context.Language)
            return key;
        return Texts_Open ? context.Language->Language().Get_Lang_Text(key) : context.Lang_Text(key);
    };
    in.KR_Model = context.Link.KR_Model;
    in.RPM_Sensitiv_Supported = RPM_Sensitiv_Supported(context.Link.Firmware_Version);
    if (context.Configuration) {
        in.Service_Time = context.Configuration->Service_Time;
        in.PG_Yellow_Wire = context.Configuration->PG_Yellow_Wire;
    }
    in.Exe_Name = QFileInfo(context.Executable_Path).completeBaseName();
    if (in.Exe_Name.isEmpty())
        in.Exe_Name = context.Paths.Program_Name;
    if (context.Settings) {
        const Settings_Class& settings = *context.Settings;
        const ::Code_Page code_page = settings.Program_Code_Page();
        in.Tech_Box_Name = code_page.Decode(settings.Tech_Box_Name);
        in.Firm_Box_Name = code_page.Decode(settings.Firm_Box_Name);
        in.Firm_Address = code_page.Decode(settings.Firm_Address);
        in.Firm_Phone = code_page.Decode(settings.Firm_Phone);
        in.Firm_eMail = code_page.Decode(settings.Firm_eMail);
        in.Firm_Site = code_page.Decode(settings.Firm_Site);
    }
    return in;
}

QImage Sorvik_Config_Services::Menu_Icon(const QString& name) const
{
    // An installed icon file wins; without one the category gets its drawn tile.
    const QImage file(Program.Context.Install_Folder + QStringLiteral("/Config_PNG/") + name + QStringLiteral(".png"));
    return file.isNull() ? Drawn_Menu_Icon(name) : file;
}

void Sorvik_Config_Services::Copy_Look(Vector_Window& window)
{
    if (Program.Form_CLB_3D)
        Window_3D_Copy_Look(Program.Form_CLB_3D->HUD(), window.HUD());
}

void Sorvik_Config_Services::Skip_Next_Activation()
{
    Program.Skip_Next_Activate_3D = true;
}

bool Sorvik_Config_Services::Link_Connected() const
{
    return Program.Context.Link.Link_Connected;
}

bool Sorvik_Config_Services::KR_Model() const
{
    return Program.Context.Link.KR_Model;
}

void Sorvik_Config_Services::Request_Transmission()
{
    if (Program.Context.Link_Owner)
        Program.Context.Link_Owner->Loop().Set_Pending_Request(240);
}

Value_Inputs Sorvik_Config_Services::Value_Sources()
{
    Program_Context& context = Program.Context;
    Value_Inputs in;
    in.Cfg = context.Configuration.get();
    in.Firmware_Version = context.Link.Firmware_Version;
    in.Level_Mode = context.Live.Level_Sensor_Mode;
    in.Accident_Current = context.Link.Gas_Accident_Counter;
    in.Max_Cylinders = context.Link.Cylinder_Limit;
    // The modes the identified firmware offers; before identification all of them.
    if (context.Link.Firmware_Version != 0)
        in.Yellow_Wire_Modes = Yellow_Wire_Modes_Of(context.Link.Firmware_Version);
    in.Text = [&context](const QString& key) { return context.Lang_Text(key); };
    if (context.Settings) {
        const Settings_Class& settings = *context.Settings;
        const ::Code_Page code_page = settings.Program_Code_Page();
        in.CFG_File_Name = code_page.Decode(settings.CFG_File_Name);
        in.CFG_File_Path = code_page.Decode(settings.CFG_File_Path);
        Tools_Values& t = in.Tools;
        t.Reply_Delay = settings.Reply_Delay;
        t.Search_Port = settings.Search_Port;
        t.Check_Password = settings.CheckPassword;
        t.Language = code_page.Decode(settings.Language);
        t.Port_Name = QString::fromLocal8Bit(settings.Port_Name);
        t.Tech_Box_Name = code_page.Decode(settings.Tech_Box_Name);
        t.Firm_Address = code_page.Decode(settings.Firm_Address);
        t.Firm_Phone = code_page.Decode(settings.Firm_Phone);
        t.Firm_eMail = code_page.Decode(settings.Firm_eMail);
        t.Firm_Site = code_page.Decode(settings.Firm_Site);
        t.ACB_Order = QString::fromLatin1(settings.ACB_Script);
        for (size_t i = 0; i < t.ACB_Pause_Step.size() && i < settings.ACB_Pause_Step.size(); ++i) {
            t.ACB_Pause_Step[i] = settings.ACB_Pause_Step[i];
            t.ACB_Stabil_Step[i] = settings.ACB_Stabil_Step[i];
            t.ACB_Compar_Step[i] = settings.ACB_Compar_Step[i];
        }
        t.PSW_Password = Password_Typed.Password;
        t.PSW_Repeated = Password_Typed.Repeated;
        t.PSW_Name = Password_Typed.Name;
        t.PSW_Phone = Password_Typed.Phone;
        t.PSW_Comments = Password_Typed.Comments;
    }
    return in;
}

void Sorvik_Config_Services::Set_Level_Mode(int mode)
{
    Program.Context.Live.Level_Sensor_Mode = mode;
}

QColor Sorvik_Config_Services::Level_Bar_Colour() const
{
    return QColor::fromRgba(Program.Colours.Value("Color_3D_LED_Gas"));
}
