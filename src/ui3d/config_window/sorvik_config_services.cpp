/*
 * Answers the configuration window's questions from the running program and carries its actions
 * out there. Most methods go through the program's shared context to the settings, configuration,
 * car file, link and live data; others reach the diagram, the injector rows and the look. Many of
 * these parts may not exist yet, so methods check for them and fall back to a plain value or do
 * nothing. Texts and Value_Sources gather what the pages show, while Set_Pending_Request and
 * Request_Transmission start exchanges with the controller.
 */
#include "ui3d/config_window/sorvik_config_services.h"
#include "config/car_file.h"
#include "config/configuration.h"
#include "config/key_file.h"
#include "config/settings.h"
#include "link/firmware_version.h"
#include "link/request_loop.h"
#include "platform/forms/vector_button.h"
#include "program/language_services.h"
#include "program/program_link.h"
#include "ui3d/config_window/client_search_3d.h"
#include "ui3d/config_window/menu_icons.h"
#include "ui3d/forms/diagram_view_3d.h"
#include "ui3d/forms/form_clb_3d.h"
#include "ui3d/forms/injector_panels_3d.h"
#include "ui3d/forms/live_traces_view_3d.h"
#include "ui3d/forms/sorvik_diagram_3d.h"
#include "ui3d/forms/sorvik_injectors_3d.h"
#include "ui3d/forms/sorvik_link_host.h"
#include "ui3d/forms/sorvik_look_3d.h"
#include "ui3d/forms/sorvik_placement_3d.h"
#include "ui3d/forms/sorvik_program.h"
#include "ui3d/forms/sorvik_tools_3d.h"
#include "ui3d/forms/window_3d_look.h"
#include <QFile>
#include <QFileInfo>
#include <algorithm>

Sorvik_Config_Services::Sorvik_Config_Services(Sorvik_Program& program)
    : Program(program)
{
}

// Defined here, where Client_Search_3D is a complete type, as destroying the search held by a
// std::unique_ptr requires.
Sorvik_Config_Services::~Sorvik_Config_Services() = default;

bool Sorvik_Config_Services::UI_Blocked() const
{
    // The main window is disabled during start-up and long transfers.
    return Program.Form_CLB_3D && !Program.Form_CLB_3D->isEnabled();
}

QRect Sorvik_Config_Services::Main_Window_Geometry() const
{
    // Without the main window: where it starts, at its design size.
    return Program.Form_CLB_3D ? Program.Form_CLB_3D->Placement().Geometry() : QRect(0, 0, 638, 569);
}

QRect Sorvik_Config_Services::Free_Work_Area() const
{
    // Placement is used unchecked and must exist before the window asks for its work area.
    return Program.Placement->Full_Screen_Place();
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

// Opens the language once for a run of lookups; End_Texts closes it. Texts_Open makes a second
// call harmless, but the pair does not nest: the first End_Texts closes the language whatever the
// number of calls before it.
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
    // The function holds this object and the context by reference, so it must not outlive them. It
    // looks at Texts_Open on each call: inside a Begin_Texts and End_Texts pair it reads the open
    // language, outside it goes through the context. Without a language the key itself is the
    // text.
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
    // Only the last suffix is cut: "Tool.v2.exe" gives "Tool.v2". An empty path gives an empty
    // name, and the program's name takes its place.
    in.Exe_Name = QFileInfo(context.Executable_Path).completeBaseName();
    if (in.Exe_Name.isEmpty())
        in.Exe_Name = context.Paths.Program_Name;
    if (context.Settings) {
        const Settings_Class& settings = *context.Settings;
        // The settings keep these texts as bytes in the program's code page, so they are decoded
        // before they are shown.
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
    // The image is null when the file is missing and also when it cannot be read, so a damaged
    // icon gets the drawn tile too.
    return file.isNull() ? Drawn_Menu_Icon(name) : file;
}

void Sorvik_Config_Services::Page_Built()
{
    Program.Look->Font_3D_Queue_Update(3);
}

void Sorvik_Config_Services::Copy_Look(Vector_Window& window)
{
    if (Program.Form_CLB_3D)
        Window_3D_Copy_Look(Program.Form_CLB_3D->HUD(), window.HUD());
}

// Sets a flag in the program; nothing is skipped at the time of this call.
void Sorvik_Config_Services::Skip_Next_Activation()
{
    Program.Skip_Next_Activate_3D = true;
}

bool Sorvik_Config_Services::Link_Connected() const
{
    return Program.Context.Link.Link_Connected;
}

bool Sorvik_Config_Services::Configuration_Served() const
{
    // Sorvik takes only the identification and the current data of a chained-protocol controller.
    return Program.Context.Link.Protocol_Class() != Class_Chained;
}

bool Sorvik_Config_Services::KR_Model() const
{
    return Program.Context.Link.KR_Model;
}

void Sorvik_Config_Services::Keep_Unsent_Edit()
{
    if (Program.Context.Car_File)
        Program.Context.Car_File->Mark_Unsent_Edit();
}

// The answer comes from the program's handling of unsent edits, with the configuration window as
// the parent and the name given for it.
bool Sorvik_Config_Services::Fitter_May_Close()
{
    return Program.Close_Keeping_Unsent_Edits(Program.Form_3D_CFG, QStringLiteral("the configuration window"));
}

void Sorvik_Config_Services::Request_Transmission()
{
    // Asks for the marked parameters to be sent, with a value step as the cause. Without a link
    // owner the call is dropped and not kept for later.
    if (Program.Context.Link_Owner)
        Program.Context.Request_Exchange(Request_Code::Marked_Parameters_3D, Request_Cause::Value_Step);
}

Value_Inputs Sorvik_Config_Services::Value_Sources()
{
    Program_Context& context = Program.Context;
    Value_Inputs in;
    // A plain pointer that the context still owns: it is null without a configuration and must not
    // be used after that configuration is replaced.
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
        t.Port_Name = settings.Port();
        t.Tech_Box_Name = code_page.Decode(settings.Tech_Box_Name);
        t.Firm_Address = code_page.Decode(settings.Firm_Address);
        t.Firm_Phone = code_page.Decode(settings.Firm_Phone);
        t.Firm_eMail = code_page.Decode(settings.Firm_eMail);
        t.Firm_Site = code_page.Decode(settings.Firm_Site);
        t.ACB_Order = QString::fromLatin1(settings.ACB_Script);
        // The bound is checked on the pause steps alone, so the other two arrays, on both sides,
        // must be at least as long as the shorter pause array.
        for (size_t i = 0; i < t.ACB_Pause_Step.size() && i < settings.ACB_Pause_Step.size(); ++i) {
            t.ACB_Pause_Step[i] = settings.ACB_Pause_Step[i];
            t.ACB_Stabil_Step[i] = settings.ACB_Stabil_Step[i];
            t.ACB_Compar_Step[i] = settings.ACB_Compar_Step[i];
        }
        // What has been typed on the password page so far comes from this object, not from the
        // settings, yet it is filled in only when settings exist.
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
    return QColor::fromRgba(Program.Look->Colours.Value("Color_3D_LED_Gas"));
}

// Starts an exchange with the controller. For the car name there is a step on each side of it: a
// possible refusal before and a note in the car file after.
void Sorvik_Config_Services::Set_Pending_Request(Request_Code code, Request_Cause cause)
{
    // The car data's save writes the car name and, with it, the whole configuration in memory: a loaded one the
    // fitter did not let go to the controller is asked about first.
    if (code == Request_Code::Car_Name && Program.Tools_3D && Program.Tools_3D->Loaded_Write_Refused())
        return;
    Program_Context& context = Program.Context;
    // A request that is not accepted ends here, so the car file does not record a name as written
    // when no exchange was started.
    if (!context.Link_Owner || !context.Request_Exchange(code, cause))
        return;
    // The controller is given the car number as its name: a later write need not give it again.
    if (code == Request_Code::Car_Name && context.Car_File && context.Configuration)
        context.Car_File->Car_Name_Written(context.Configuration->Car_Name);
}

// Adds one bit to the command and leaves those already set: bit 3 adds 0x08. Numbers outside 0 to
// 7 do not fit the byte and are ignored.
void Sorvik_Config_Services::Set_Special_Command_Bit(int bit)
{
    if (bit >= 0 && bit < 8)
        Program.Context.Link.Special_Command |= uint8_t(1u << bit);
}

void Sorvik_Config_Services::Set_Accident_Current(int count)
{
    Program.Context.Link.Gas_Accident_Counter = count;
}

void Sorvik_Config_Services::Add_Status_Message(const QString& colour_item, const QString& key)
{
    // The colour is padded to eight digits so that a low alpha keeps its zeros: 0x00FF0000 becomes
    // "#00FF0000".
    if (!Program.Context.Status_Ring)
        return;
    // Sorvik's ring takes the colour as text: "#" and eight hexadecimal digits, alpha first.
    const QString colour = QStringLiteral("#%1").arg(
        Program.Look->Colours.Value(colour_item.toLatin1().constData()), 8, 16, QLatin1Char('0'));
    Program.Context.Status_Ring->Add_Status_Message(
        Status_Colour { 0, colour.toUpper() }, Program.Context.Lang_Text(key));
}

void Sorvik_Config_Services::Remove_Status_Message(const QString& key)
{
    // The message is named by its translated text, as it was when added, so the key must still
    // translate to the same words.
    if (Program.Context.Status_Ring)
        Program.Context.Status_Ring->Remove_Status_Message(Program.Context.Lang_Text(key));
}

void Sorvik_Config_Services::Show_Client_Database()
{
    if (Client_View)
        Client_View();
}

void Sorvik_Config_Services::Car_Number_Typed(bool non_empty)
{
    if (!Program.Context.Car_File)
        return;
    // Both flags follow the field: emptying it clears them again.
    Program.Context.Car_File->Car_Number_Flag = non_empty;
    Program.Context.Car_File->Car_Name_Changed = non_empty;
}

void Sorvik_Config_Services::Stamp_Save_Date_And_ID()
{
    if (Program.Context.Car_File)
        Program.Context.Car_File->CFG_Stamp_Save_Date_And_ID();
}

void Sorvik_Config_Services::Set_CFG_File_Name(const QString& name)
{
    if (Program.Context.Settings)
        Program.Context.Settings->CFG_File_Name = QFile::encodeName(name);
}

void Sorvik_Config_Services::Reset_Car_Name_Write_Position()
{
    Program.Context.Link.Car_Name_Index = 0;
}

void Sorvik_Config_Services::Save_Car_File()
{
    if (!Program.Tools_3D)
        return;
    // Set before the save starts, so that it is already in place while the save runs.
    Program.Tools_3D->Save_Asked = true;
    Program.Tools_3D->Save_Car_File_Now();
}

// The selection is cleared before the redraw, so the diagram is not drawn again with the old one.
void Sorvik_Config_Services::Injector_Type_Applied()
{
    Program.Context.Show_Message(3, QString());
    if (Program.Diagram) {
        Program.Diagram->View->Selection.Selected = -1;
        Program.Diagram->View->CLB_3D_Redraw_Diagram();
    }
}

// Unlike a change of injector type, this keeps the diagram's selection.
void Sorvik_Config_Services::Inject_PMC_Applied()
{
    if (Program.Diagram)
        Program.Diagram->View->CLB_3D_Redraw_Diagram();
    Program.Context.Show_Message(3, QString());
}

void Sorvik_Config_Services::Injection_Kind_Shown(bool mono)
{
    if (Program.Injectors)
        Program.Injectors->Rows->Inject_3D_Set_Mono_Injection(mono);
}

// Brings the calibration order and the injector rows into line with the configuration's cylinder
// count, then sets which injector buttons can be used. The order part needs only settings and a
// configuration; the rest also needs the rows.
void Sorvik_Config_Services::Apply_Cylinder_Count()
{
    Program_Context& context = Program.Context;
    if (context.Settings && context.Configuration) {
        // The automatic calibration's order follows the count: its default, then the one kept in the settings file.
        Settings_Class& settings = *context.Settings;
        // The default must come first: if the file cannot be loaded, it is what remains.
        settings.Settings_Default_ACB_Order(context.Configuration->Inject_Num);
        Key_File file(Key_File_Variant::Sorvik);
        if (file.Key_File_Load(settings.Settings_File_Path()))
            settings.Settings_ACB_Order(file, false);
    }
    Injector_Panels_3D* panels = Program.Injectors ? Program.Injectors->Rows.get() : nullptr;
    // Taken before Adjust_Live, which may rebuild the rows itself; a later reading would miss that
    // change.
    const int rows_before = panels ? panels->Rows_Built() : 0;
    // In the adjustment mode this rebuilds the rows with the adjustment's panels.
    if (Program.Injectors)
        Program.Injectors->Adjust_Live();
    if (!panels || !context.Configuration)
        return;
    const Configuration_Class& cfg = *context.Configuration;
    // A count outside the range the live data can hold is limited, so no more rows are built than
    // there are live values.
    const int cylinders = std::clamp(cfg.Inject_Num, 0, Live_Cylinders);
    const bool connected = context.Link.Link_Connected;
    // Outside the adjustment mode the rows are rebuilt only when their number differs, so an
    // unchanged count keeps the existing ones.
    if (!Program.In_Adjustment_Mode() && cylinders != panels->Rows_Built())
        panels->Inject_3D_Build_Panels(cylinders);
    // Compares with the number at the start, so rows built by either path above get their buttons
    // set.
    if (rows_before != panels->Rows_Built()) {
        // New rows start as the injection kind has them: mono forces only through the all-injectors button.
        panels->Inject_3D_Enable_Buttons(connected && !cfg.MonoInject);
        if (panels->All_Button())
            panels->All_Button()->setEnabled(connected);
    }
    // Without a link, or with mono injection, the single buttons stay as they are at this point.
    if (!connected || cfg.MonoInject)
        return;
    // Buttons 1 to 4 force whenever the injection is not mono; the others only while the controller allows it.
    const bool forcing_allowed = (context.Live.Status_Flags & 0x40) != 0;
    // With six rows and the flag clear, buttons 1 to 4 are enabled and 5 and 6 disabled; with it
    // set, all six are enabled.
    for (int i = 0; i < panels->Rows_Built(); ++i)
        panels->Row_At(i).Cylinder->setEnabled(i < 4 || forcing_allowed);
}

void Sorvik_Config_Services::Reset_Lambda_Trace()
{
    if (Program.Diagram)
        Program.Diagram->Traces->Lambda.Reset();
}

bool Sorvik_Config_Services::ACB_Running() const
{
    return Program.Context.Run.ACB_Run;
}

// Creates the search on the first call that finds the car file, configuration and settings all
// present, and returns null until then. Later calls return the same object, which was given
// references to those three at its creation. This class keeps ownership, so the caller must not
// delete it.
Client_Search_3D* Sorvik_Config_Services::Client_Search()
{
    Program_Context& context = Program.Context;
    if (!Search && context.Car_File && context.Configuration && context.Settings)
        Search = std::make_unique<Client_Search_3D>(*context.Car_File, *context.Configuration, *context.Settings);
    return Search.get();
}
