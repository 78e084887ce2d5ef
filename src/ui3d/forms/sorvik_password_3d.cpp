#include "calibration/calibration_car_file.h"
#include "calibration/rpm_grid_3d.h"
#include "config/configuration.h"
#include "config/settings.h"
#include "link/firmware_version.h"
#include "link/link_session.h"
#include "link/request_loop.h"
#include "program/forms/password_wiring.h"
#include "program/forms/program_shell.h"
#include "program/program_link.h"
#include "ui3d/config_window/config_helpers.h"
#include "ui3d/config_window/form_3d_cfg.h"
#include "ui3d/config_window/sorvik_config_services.h"
#include "ui3d/forms/diagram_view_3d.h"
#include "ui3d/forms/form_3d_indic.h"
#include "ui3d/forms/form_3d_msg.h"
#include "ui3d/forms/form_3d_psw.h"
#include "ui3d/forms/form_clb_3d.h"
#include "ui3d/forms/injector_adjust_view_3d.h"
#include "ui3d/forms/sorvik_diagram_3d.h"
#include "ui3d/forms/sorvik_injectors_3d.h"
#include "ui3d/forms/sorvik_look_3d.h"
#include "ui3d/forms/sorvik_program.h"
#include "ui3d/forms/sorvik_tools_3d.h"
#include "ui3d/forms/sorvik_window_services.h"
#include <QDate>
#include <QLocale>

namespace
{
constexpr int Message_No_Password = 4;
constexpr int Message_Store_Problem = 13;
constexpr int Message_Cleared = 10;
constexpr int Message_Set = 11;

// The lock shows the 3D password window (or, without a password, the hint of kind 4) and locks the main window's
// layout, the Control and the Indication window.
class Sorvik_Password_View : public Password_View
{
public:
    explicit Sorvik_Password_View(Sorvik_Program& program)
        : Program(program)
    {
    }
    void Show_Password_Window(bool warning) override
    {
        // Before the main window is ready the block is only decoded.
        if (!Program.Main_Window_Ready_3D)
            return;
        if (warning) {
            if (Program.Form_3D_MSG)
                Program.Form_3D_MSG->Ask_Not_Show_Box();
            Program.Show_Message(Message_No_Password, {}, 0);
            return;
        }
        if (Program.Form_3D_PSW)
            Program.Form_3D_PSW->Show_PSW_3D();
    }
    void Apply_PSW_Lock(bool access) override
    {
        if (Program.Main_Window_Ready_3D)
            Program.Window_3D_Enable_Main(access);
        Program.Load_Password_Page(access);
        // The block may name another installer, or none.
        Program.Show_Indic_3D_Caption();
    }
    bool Check_Password_Setting() const override
    {
        return Program.Context.Settings && Program.Context.Settings->CheckPassword;
    }

private:
    Sorvik_Program& Program;
};

QByteArray Short_Date()
{
    // Always 10 characters: a locale form of another length would shift the block's fields.
    return QDate::currentDate().toString(QStringLiteral("dd.MM.yyyy")).toLatin1();
}
} // namespace

QString Sorvik_Program::Password_Window_Services::Text(const QString& key) const
{
    return Program.Context.Lang_Text(key);
}

QColor Sorvik_Program::Password_Window_Services::Colour(const char* key) const
{
    return QColor::fromRgba(Program.Look->Colours.Value(key));
}

QByteArray Sorvik_Program::Password_Window_Services::Encode(const QString& text) const
{
    return Program.Context.Settings->Program_Code_Page().Encode(text);
}

QString Sorvik_Program::Password_Window_Services::Decode(const QByteArray& bytes) const
{
    return Program.Context.Settings->Program_Code_Page().Decode(bytes);
}

void Sorvik_Program::Password_Window_Services::Enable_Main(bool on)
{
    Program.Window_3D_Enable_Main(on);
}

void Sorvik_Program::Password_Window_Services::Show_Message(int kind)
{
    Program.Show_Message(kind, {}, 0);
}

void Sorvik_Program::Password_Window_Services::Refresh_Caption()
{
    Program.Show_Indic_3D_Caption();
}

void Sorvik_Program::Password_Window_Services::Refresh_Font()
{
    Program.Look->Font_3D_Queue_Update(10);
}

QRect Sorvik_Program::Password_Window_Services::Owner_Geometry() const
{
    return Program.Form_CLB_3D->Placement().Geometry();
}

void Sorvik_Program::Connect_Password_3D()
{
    if (!Context.Link_Owner || !Context.Link_Owner->Session())
        return;
    // A store problem is an error message here (kind 4 is the no-password hint).
    Password_Lock& lock
        = Shell->Connect_Password_Lock(std::make_unique<Sorvik_Password_View>(*this), Message_Store_Problem);

    PSW_Services = std::make_unique<Password_Window_Services>(*this);
    Form_3D_PSW->Attach(&lock, PSW_Services.get());
}

void Sorvik_Program::PSW_3D_Clear_Password(bool factory_settings)
{
    if (!Context.Link_Owner || !Context.Link_Owner->Session())
        return;
    Password_Lock& lock = Context.Link_Owner->Session()->Lock();
    if (factory_settings) {
        Form_3D_PSW->Clear_Default([this] {
            PSW_3D_Reset_To_Factory();
            Tools_3D->Set_Pending_Request(Request_Code::Factory_Settings, Request_Cause::Confirmed_Question);
        });
        return;
    }
    // A locked controller is never written to. Only the block is written: the factory set-up would take the
    // car's configuration with it.
    if (!lock.PSW_Access)
        return;
    lock.Clear_Password(Short_Date());
    Tools_3D->Set_Pending_Request(Request_Code::Write_Password, Request_Cause::Control);
    Show_Message(Message_Cleared, {}, 0);
}

void Sorvik_Program::PSW_3D_Set_Password()
{
    if (!Context.Link_Owner || !Context.Link_Owner->Session())
        return;
    Password_Lock& lock = Context.Link_Owner->Session()->Lock();
    auto* services = static_cast<Sorvik_Config_Services*>(Config_Services.get());
    if (!lock.PSW_Access || !services || !Context.Settings)
        return;
    const Password_Entry& typed = services->Password_Typed;
    // The page refuses these before asking; a typed text changed since must not write an empty password.
    if (typed.Password.isEmpty() || typed.Password != typed.Repeated)
        return;
    const Code_Page& page = Context.Settings->Program_Code_Page();
    Password_Info_Fields fields;
    // The block keeps the date it was first set on; a new block is dated today.
    fields.Date = lock.Fields.Date.size() == Short_Date().size() ? lock.Fields.Date : Short_Date();
    fields.Name = page.Encode(typed.Name.trimmed());
    fields.Phone = page.Encode(typed.Phone.trimmed());
    // The page keeps the memo's line breaks encoded; the block holds each line once, joined by CR LF.
    QString comments = Decode_CFG_Line_Breaks(typed.Comments);
    comments.remove(QLatin1Char('\r'));
    if (!comments.trimmed().isEmpty())
        for (const QString& line : comments.split(QLatin1Char('\n')))
            fields.Comments << page.Encode(line);
    lock.Set_Password(page.Encode(typed.Password), fields);
    Context.Settings->CheckPassword = true;
    Tools_3D->Set_Pending_Request(Request_Code::Write_Password, Request_Cause::Control);
    Show_Message(Message_Set, {}, 0);
}

void Sorvik_Program::Load_Password_Page(bool access)
{
    auto* services = static_cast<Sorvik_Config_Services*>(Config_Services.get());
    if (!services || !Context.Settings || !Context.Link_Owner || !Context.Link_Owner->Session())
        return;
    const Password_Lock& lock = Context.Link_Owner->Session()->Lock();
    // A locked controller's password is never shown: the page would give it away.
    Password_Entry entry;
    if (access) {
        const Code_Page page = Context.Settings->Program_Code_Page();
        entry.Password = page.Decode(lock.PSW_Password);
        entry.Repeated = entry.Password;
        entry.Name = page.Decode(lock.Fields.Name);
        entry.Phone = page.Decode(lock.Fields.Phone);
        QStringList lines;
        for (const QByteArray& line : lock.Fields.Comments)
            lines << page.Decode(line).remove(QLatin1Char('\r'));
        // Kept as the memo's typing keeps it.
        entry.Comments = Encode_CFG_Line_Breaks(lines.join(QLatin1Char('\n')));
    }
    services->Password_Typed = entry;
    if (Form_3D_CFG && Form_3D_CFG->isVisible())
        Form_3D_CFG->Refresh_3D_CFG_Page();
}

bool Sorvik_Program::PSW_3D_Locked() const
{
    return Context.Link_Owner && Context.Link_Owner->Session() && Context.Link_Owner->Session()->Lock().Locked();
}

void Sorvik_Program::PSW_3D_Reset_To_Factory()
{
    CFG_Set_Defaults(*Context.Configuration,
        Default_Conditions_For(Context.Link.Firmware_Version, Context.Link.Link_Connected, Program_Variant::Sorvik));
    Context.Calibration.Map.CLB_Set_Default_Map(
        Default_Map_Conditions_Of(*Context.Configuration, Program_Variant::Sorvik));
    if (Diagram)
        Diagram->Curve_Received();
    Context.Calibration.Factors.Clear();
    if (Injectors && Injectors->Adjust)
        Injectors->Adjust->ADJ_3D_Show_Factors();
    const RPM_Grid_3D_Point size
        = RPM_Grid_3D_Class::Default_Size(RPM_Grid_Small(Context.Link.Firmware_Version, Program_Variant::Sorvik));
    Context.Calibration.Grid_3D.Set_Default_Map(size.Col, size.Row);
    Map_3D_Received();
}
