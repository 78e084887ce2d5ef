#include "config/forms/configuration_page.h"
#include "config/password_store.h"
#include "config/settings.h"
#include "link/link_session.h"
#include "link/password_lock.h"
#include "link/request_loop.h"
#include "platform/paths.h"
#include "program/forms/form_psw.h"
#include "program/program_link.h"
#include "program/program_password_store.h"
#include "zendar/forms/form_cfg.h"
#include "zendar/forms/form_set.h"
#include "zendar/forms/form_zendar.h"
#include "zendar/forms/zendar_program.h"
#include <QCheckBox>
#include <QDate>
#include <QMessageBox>

namespace
{
class Zendar_Password_View : public Password_View
{
public:
    Zendar_Password_View(Program_Context& context, Zendar_Windows& windows)
        : Context(context)
        , Windows(windows)
    {
    }
    void Show_Password_Window(bool warning) override
    {
        if (!Windows.Form_PSW)
            return;
        Windows.Form_PSW->Show_PSW(warning);
        if (Windows.Form_Zendar)
            Windows.Form_Zendar->Zendar_Set_Control_Font(Windows.Form_PSW);
    }
    void Apply_PSW_Lock(bool access) override
    {
        if (Windows.Form_Zendar)
            Windows.Form_Zendar->Apply_PSW_Lock(access);
    }
    bool Check_Password_Setting() const override { return Context.Settings && Context.Settings->CheckPassword; }

private:
    Program_Context& Context;
    Zendar_Windows& Windows;
};
} // namespace

void Zendar_Program::Connect_Password_Lock()
{
    Program_Context& context = Context;
    TForm_Zendar* main = Windows.Form_Zendar;
    const QString base = Context.Paths.Base_Folder;
    const QString old_file
        = Find_File_No_Case(base, QStringLiteral("Passwords.txt")).value_or(base + QStringLiteral("/Passwords.txt"));
    Passwords = std::make_unique<Program_Password_Store>(
        Context.Password_Store_Path.isEmpty() ? Default_Password_Store_Path() : Context.Password_Store_Path, old_file,
        [&context](const QString& text) { context.Show_Message(4, text, 255); });
    Password_Windows = std::make_unique<Zendar_Password_View>(Context, Windows);
    Password_Lock& lock = Context.Link_Owner->Session()->Lock();
    lock.Attach(Passwords.get(), Password_Windows.get());

    PSW_Window_Links links;
    // Zendar's language file keeps the "do not show" text under the message key.
    links.Text = [&context](const QString& key) {
        return context.Lang_Text(
            key == QLatin1String("Error_Not_Show_Message") ? QStringLiteral("MSG_Not_Show_Message") : key);
    };
    links.Program_Code_Page = [&context] { return context.Settings->Program_Code_Page(); };
    links.Today = [] { return QDate::currentDate(); };
    TForm_PSW* window = Windows.Form_PSW;
    links.Ask_Sure = [window](const QPoint& at) {
        QMessageBox box(QMessageBox::Warning, window->windowTitle(), QStringLiteral("Are you sure"),
            QMessageBox::Yes | QMessageBox::No, window);
        box.setDefaultButton(QMessageBox::No);
        box.move(at);
        return box.exec() == QMessageBox::Yes;
    };
    links.Set_Pending_Request = [&context](uint8_t code) {
        if (context.Link_Owner)
            context.Link_Owner->Loop().Set_Pending_Request(code);
    };
    TForm_CFG* cfg = Windows.Form_CFG;
    links.Reset_To_Defaults = [cfg] { cfg->Page->Button_CFG_DefaultClick(); };
    TForm_SET* set = Windows.Form_SET;
    links.Set_Check_Password = [&context, set](bool on) {
        context.Settings->CheckPassword = on;
        set->CheckBox_checkPassword->setChecked(on);
    };
    TForm_SET* settings_window = Windows.Form_SET;
    main->Caption_Installer = [&context, main, settings_window]() -> QString {
        if (!settings_window->Label_checkPassword->isEnabled() || !main->isVisible() || !context.Link_Owner)
            return {};
        Link_Session* session = context.Link_Owner->Session();
        const QString name
            = session ? context.Settings->Program_Code_Page().Decode(session->Lock().Fields.Name) : QString();
        if (name.isEmpty())
            return {};
        return QString(15, QLatin1Char(' ')) + context.Lang_Text(QStringLiteral("Label_PSW_Name"))
            + QStringLiteral(" - ") + name;
    };
    links.Refresh_Caption = [main] { main->Zendar_Show_Main_Caption(); };
    // Closing the window only applies the lock: Zendar has no pages to step back from.
    links.Main_Window = [main]() -> QWidget* { return main; };
    window->Attach(&lock, std::move(links));
}
