#include "calibration/forms/form_rpm.h"
#include "calibration/forms/rpm_grid_editor.h"
#include "config/configuration.h"
#include "config/forms/car_file_class_operations.h"
#include "config/forms/configuration_page.h"
#include "config/forms/form_history.h"
#include "config/settings.h"
#include "link/firmware_loader.h"
#include "link/firmware_session.h"
#include "link/forms/com_setup_form.h"
#include "link/forms/form_loader.h"
#include "link/link_session.h"
#include "link/request_loop.h"
#include "program/forms/form_minicfg.h"
#include "program/forms/form_psw.h"
#include "program/language_services.h"
#include "program/program_link.h"
#include "program/program_start_up.h"
#include "zendar/forms/form_about.h"
#include "zendar/forms/form_cfg.h"
#include "zendar/forms/form_err.h"
#include "zendar/forms/form_osc.h"
#include "zendar/forms/form_set.h"
#include "zendar/forms/form_zendar.h"
#include "zendar/forms/zendar_link_host.h"
#include "zendar/forms/zendar_panel_parts.h"
#include "zendar/forms/zendar_program.h"
#include <QEvent>
#include <QFontDialog>
#include <utility>

namespace
{
const QColor Light_Green(149, 255, 149);

// The settings window's view of Zendar: the language layer, the port and font dialogs, the program link, the
// main window's fonts, captions and hints, the oscilloscope's and the RPM window's settings.
class Zendar_Settings_Window_Services : public Settings_Window_Services
{
public:
    Zendar_Settings_Window_Services(
        Zendar_Program& program, TForm_SET* window, std::function<void(QWidget*)> fonts_and_caption)
        : Context(program.Context)
        , Windows(program.Windows)
        , Main(program.Windows.Form_Zendar)
        , Window(window)
        , Fonts_And_Caption(std::move(fonts_and_caption))
    {
    }

    QString Text(const QString& key) override { return Context.Lang_Text(key); }
    QStringList List_Languages() override { return Context.Language->Language().List_Languages(); }
    std::optional<QString> Choose_Port(const QString& current) override
    {
        QString chosen = current;
        if (!Context.Link_Owner || !Choose_Port_Setup(Context.Link_Owner->Com_Port(), chosen, Window))
            return std::nullopt;
        return chosen;
    }
    std::optional<QFont> Choose_Font(const QFont& current) override
    {
        bool ok = false;
        const QFont font = QFontDialog::getFont(&ok, current, Window);
        return ok ? std::optional<QFont>(font) : std::nullopt;
    }
    Link_Control* Link() override { return Context.Link_Owner; }
    void Language_Applied() override
    {
        Main->Zendar_Apply_Font_Windows();
        Main->Zendar_Apply_Main_Captions();
        Main->Zendar_Apply_Menu_Language();
        Reload_Oscilloscope();
        // A chosen language whose file cannot be read is said now, not left to look like English by choice.
        if (const QString refused = Language_File_Refusal(Context); !refused.isEmpty())
            Report_Failure(refused);
    }
    void Defaults_Applied() override { Reload_Oscilloscope(); }
    void Fonts_Applied() override { Main->Zendar_Apply_Font_Windows(); }
    void English_Menu_Applied() override
    {
        Main->Zendar_Apply_Menu_Language();
        Main->Zendar_Show_Main_Caption();
    }
    void Show_Hint_Applied() override { Main->Zendar_Apply_Show_Hint_Setting(); }
    // An open RPM window derives its step counts from the new poll period.
    void Reply_Timing_Changed() override
    {
        if (Windows.Form_RPM && Windows.Form_RPM->isVisible() && Context.Settings)
            Windows.Form_RPM->Set_Poll_Period(Context.Settings->Reply_Delay + Context.Settings->Delay_Compensation);
    }
    void Apply_Fonts_And_Caption(QWidget* window) override { Fonts_And_Caption(window); }
    void Report_Failure(const QString& failure) override { Context.Show_Message(4, failure, 0x0000FF); }
    void Loader_Filter_Changed(bool on) override { Context.Loader_Auto_Filter = on; }

private:
    // Load and Default replace the oscilloscope's settings too: its window shows them (and keeps them) at once.
    void Reload_Oscilloscope()
    {
        if (Windows.Form_OSC)
            Windows.Form_OSC->Page->OSC_Settings_Reloaded();
    }

    Program_Context& Context;
    Zendar_Windows& Windows;
    TForm_Zendar* Main;
    TForm_SET* Window;
    std::function<void(QWidget*)> Fonts_And_Caption;
};

} // namespace

using Zendar_Panel_Parts::Show_Raised;

std::function<void(QWidget*)> Zendar_Program::Fonts_And_Caption(const char* caption_key)
{
    TForm_Zendar* main = Windows.Form_Zendar;
    return [main, caption_key](QWidget* window) {
        main->Zendar_Set_Control_Font(window);
        main->Zendar_Set_Caption_English_Menu(window, QLatin1String(caption_key));
    };
}

void Zendar_Program::Connect_Windows()
{
    Program_Context& context = Context;
    TForm_Zendar* main = Windows.Form_Zendar;
    const auto text = [&context](const QString& key) { return context.Lang_Text(key); };

    // The configuration window with the shared page.
    TForm_CFG* cfg_window = Windows.Form_CFG;
    auto services = std::make_unique<Zendar_CFG_Services>(Context, *main, *cfg_window);
    CFG_Services = services.get();
    CFG_Services->MiniCFG_Open = [this] { return Windows.Form_MiniCFG && Windows.Form_MiniCFG->MiniCFG_Shown; };
    if (Context.Car_File_Hooks)
        Context.Car_File_Hooks->View = CFG_Services;
    cfg_window->Page->Attach(*Context.Configuration, std::move(services));
    // The RPM-dependence grid on the page's dependence frame, shown by its entry while the window is open.
    cfg_window->Grid_Editor = new RPM_Grid_Editor(Context.Calibration.Grid,
        std::make_unique<RPM_Grid_Editor_Services_Zendar>(Context, *main, *CFG_Services),
        cfg_window->Page->Control(QStringLiteral("Panel_CFG_Depend")));
    if (Context.Car_File && Context.Car_File_Hooks)
        cfg_window->Page->Attach_Car_Files(
            std::make_unique<Car_File_Class_Operations>(*Context.Car_File, *Context.Car_File_Hooks));
    cfg_window->Apply_Fonts_And_Caption = [main, cfg_window, &context](QWidget* window) {
        context.Language->Language().Open_Language();
        cfg_window->setWindowTitle(context.Language->Language().Get_Lang_Text(QStringLiteral("Form_CFG")));
        cfg_window->Page->Apply_Language();
        // The captions give the preheating caption without the model's form and marker.
        if (main->Link_Host)
            main->Link_Host->Show_Preheating_Texts();
        context.Language->Language().Close_Language();
        main->Zendar_Set_Control_Font(window);
        main->Zendar_Set_Caption_English_Menu(window, QStringLiteral("Form_CFG"));
    };
    cfg_window->Page->Editor().CFG_Show();

    // Settings.
    TForm_SET* set = Windows.Form_SET;
    set->Set_Services(std::make_unique<Zendar_Settings_Window_Services>(*this, set, Fonts_And_Caption("Form_SET")));
    set->Settings_Refresh();
    set->FormActivate();
    for (QWidget* control : std::initializer_list<QWidget*> { set->ComboBox_Language }) {
        QPalette palette = control->palette();
        palette.setColor(QPalette::Base, Light_Green);
        control->setPalette(palette);
    }

    // Errors: the list follows the link's error lines while the window is open.
    TForm_ERR* err = Windows.Form_ERR;
    TForm_ERR::Links err_links;
    err_links.Text = text;
    err_links.Connected = [&context] { return context.Link.Link_Connected; };
    err_links.Set_Pending_Request = [&context](Request_Code code, Request_Cause cause) {
        if (context.Link_Owner)
            context.Request_Exchange(code, cause);
    };
    err_links.Request_Rebuild = [&context] {
        if (context.Link_Owner)
            if (Link_Session* session = context.Link_Owner->Session())
                session->Reactions().Request_Memo_Rebuild();
    };
    err_links.Apply_Fonts_And_Caption = Fonts_And_Caption("Form_ERR");
    err->Set_Links(std::move(err_links));

    // About, with the change history.
    TForm_History* history = Windows.Form_History;
    const QString history_file = Context.Paths.Base_Folder + QStringLiteral("/History.ver");
    history->Set_Links(
        text, [history_file] { return history_file; }, [main]() -> QWidget* { return main; });
    TForm_About::Links about_links;
    about_links.Text = text;
    about_links.Apply_Fonts_And_Caption = Fonts_And_Caption("Form_About");
    about_links.Show_History = [history] {
        // About stays on top of the other windows: the history opened from it must come above it.
        if (!history->isVisible())
            history->setWindowFlag(Qt::WindowStaysOnTopHint, true);
        Show_Raised(history);
        history->History_Show();
    };
    Windows.Form_About->Set_Links(std::move(about_links));
}

// ---- the main window's buttons and its configuration caption

void Zendar_Program::Label_Btn_AboutClick()
{
    Show_Raised(Windows.Form_About);
}

void Zendar_Program::Label_Btn_SettingClick()
{
    Show_Raised(Windows.Form_SET);
}

void Zendar_Program::Label_Btn_LoaderClick()
{
    // The main window never stays on top, so it is in its normal style already; its size stays as the fitter left
    // it, also when the question is answered No.
    Firmware_Session* session = Context.Link_Owner ? Context.Link_Owner->Firmware() : nullptr;
    if (Context.Link.Link_Connected && session) {
        session->Loader().Open_Loader();
        return;
    }
    // Without a controller the loader offers every file. It takes the port as it shows its window: a window shown
    // alone would wait for a loader nobody talks to.
    Context.Link.Firmware_Version = 0;
    if (session)
        session->Loader().Show();
    else
        Show_Raised(Windows.Form_Loader);
}

void Zendar_Program::Label_Btn_ErrorsClick()
{
    Show_Raised(Windows.Form_ERR);
}

void Zendar_Program::Label_Btn_PasswordClick()
{
    if (Windows.Form_PSW)
        Windows.Form_PSW->Show_PSW(false);
}

void Zendar_Program::Open_Configuration_Window()
{
    Variable.CFG_Window_Open = true;
    Show_Raised(Windows.Form_CFG);
    // The changes an unplug left in the configuration (the window closed with it) are asked about, not read over.
    if (Zendar_Link_Host* host = Host())
        host->Hold_Edits_Over_Next_Read();
    Zendar_Panel_Parts::Set_Pending_Request(Context, Request_Code::Read_Configuration, Request_Cause::Read);
}
