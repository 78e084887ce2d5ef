#include "config/forms/configuration_page.h"
#include "config/password_store.h"
#include "config/settings.h"
#include "link/link_session.h"
#include "link/password_lock.h"
#include "link/request_loop.h"
#include "platform/paths.h"
#include "program/forms/form_psw.h"
#include "program/forms/password_wiring.h"
#include "program/forms/program_shell.h"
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
    Password_Lock& lock = Shell->Connect_Password_Lock(std::make_unique<Zendar_Password_View>(Context, Windows));

    TForm_PSW* window = Windows.Form_PSW;
    // Zendar's language file keeps the "do not show" text under the message key.
    PSW_Window_Links links = Shared_PSW_Window_Links(Context, *window, [](const QString& key) {
        return key == QLatin1String("Error_Not_Show_Message") ? QStringLiteral("MSG_Not_Show_Message") : key;
    });
    TForm_CFG* cfg = Windows.Form_CFG;
    links.Reset_To_Defaults = [cfg] { cfg->Page->CFG_Restore_Defaults(); };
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
