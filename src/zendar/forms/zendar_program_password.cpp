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
// The password window in Zendar: the configuration window's defaults, the settings window's box and the main
// window's caption. Closing the window only applies the lock: Zendar has no pages to step back from.
class Zendar_PSW_Window_Services : public Program_PSW_Window_Services
{
public:
    Zendar_PSW_Window_Services(Program_Context& context, TForm_PSW& window, Zendar_Windows& windows)
        : Program_PSW_Window_Services(context, window)
        , Windows(windows)
    {
    }

    void Reset_To_Defaults() override { Windows.Form_CFG->Page->CFG_Restore_Defaults(); }
    void Set_Check_Password(bool on) override
    {
        const bool was = Context.Settings->CheckPassword;
        Context.Settings->CheckPassword = on;
        Windows.Form_SET->CheckBox_checkPassword->setChecked(on);
        // Setting a password turns the check at every connection on: the fitter learns it here, not first from
        // the warning at the next controller without a password.
        if (on && !was)
            Context.Show_Message(4, Context.Lang_Text(QStringLiteral("Password_Check_Now_On")), 0xFF0000);
    }
    void Refresh_Caption() override { Windows.Form_Zendar->Zendar_Show_Main_Caption(); }
    QWidget* Main_Window() override { return Windows.Form_Zendar; }

protected:
    // Zendar's language file keeps the "do not show" text under the message key.
    QString Language_Key(const QString& key) const override
    {
        return key == QLatin1String("Error_Not_Show_Message") ? QStringLiteral("MSG_Not_Show_Message") : key;
    }

private:
    Zendar_Windows& Windows;
};

} // namespace

void Zendar_Program::Connect_Password_Lock()
{
    Password_Lock& lock = Shell->Connect_Password_Lock(std::make_unique<Zendar_Password_View>(Context, Windows));

    TForm_PSW* window = Windows.Form_PSW;
    window->Attach(&lock, std::make_unique<Zendar_PSW_Window_Services>(Context, *window, Windows));
}

// What the caption shows after the version: the installer of a password-locked controller.
QString Zendar_Program::Caption_Installer()
{
    TForm_Zendar* main = Windows.Form_Zendar;
    if (!Windows.Form_SET->Label_checkPassword->isEnabled() || !main->isVisible() || !Context.Link_Owner)
        return {};
    Link_Session* session = Context.Link_Owner->Session();
    const QString name
        = session ? Context.Settings->Program_Code_Page().Decode(session->Lock().Fields.Name) : QString();
    if (name.isEmpty())
        return {};
    return QString(15, QLatin1Char(' ')) + Context.Lang_Text(QStringLiteral("Label_PSW_Name")) + QStringLiteral(" - ")
        + name;
}
