#include "zendar/forms/zendar_program.h"
#include "calibration/forms/form_ico.h"
#include "calibration/forms/form_inject_detect.h"
#include "calibration/forms/form_lambda.h"
#include "calibration/forms/form_qg_drive.h"
#include "calibration/forms/form_rpm.h"
#include "calibration/forms/form_rpm_scaler.h"
#include "config/forms/form_dtb.h"
#include "config/forms/form_history.h"
#include "config/unsaved_settings_note.h"
#include "link/firmware_session.h"
#include "link/forms/form_loader.h"
#include "link/forms/form_port.h"
#include "link/password_lock.h"
#include "link/request_loop.h"
#include "program/forms/form_minicfg.h"
#include "program/forms/form_psw.h"
#include "program/forms/message_window.h"
#include "program/program_password_store.h"
#include "program/program_start_up.h"
#include "program/sibling_programs.h"
#include "zendar/forms/form_about.h"
#include "zendar/forms/form_cfg.h"
#include "zendar/forms/form_clb.h"
#include "zendar/forms/form_err.h"
#include "zendar/forms/form_inject.h"
#include "zendar/forms/form_osc.h"
#include "zendar/forms/form_set.h"
#include "zendar/forms/form_zendar.h"
#include "zendar/forms/zendar_check_dialogs.h"
#include "zendar/forms/zendar_check_host.h"
#include "zendar/forms/zendar_link_host.h"
#include <QApplication>
#include <QDialog>

void Zendar_Windows::Show_Message(int kind, const QString& text_or_key, uint32_t colour)
{
    if (Form_MSG)
        Form_MSG->Show_MSG_Window(uint8_t(kind), text_or_key, colour);
}

void Zendar_Windows::Enable_Main_Window(bool enabled)
{
    if (Form_Zendar)
        Form_Zendar->Panel_Zendar->setEnabled(enabled);
}

namespace
{
template <class T> void Create(std::vector<std::unique_ptr<QWidget>>& owned, T*& slot)
{
    auto window = std::make_unique<T>();
    slot = window.get();
    owned.push_back(std::move(window));
}

template <class T> void Create_Owned(std::vector<std::unique_ptr<QWidget>>& owned, T*& slot, std::unique_ptr<T> window)
{
    slot = window.get();
    owned.push_back(std::move(window));
}

// A window of Zendar's own that is still to be built: an empty dialog under its name.
void Create_Empty(std::vector<std::unique_ptr<QWidget>>& owned, QDialog*& slot, const char* name)
{
    auto window = std::make_unique<QDialog>();
    window->setObjectName(QLatin1String(name));
    slot = window.get();
    owned.push_back(std::move(window));
}
} // namespace

Zendar_Program::Zendar_Program(Program_Context& context, const QStringList& arguments)
    : Context(context)
{
    Context.Executable_Path = arguments.value(0);
    if (Context.Install_Folder.isEmpty())
        Context.Install_Folder = QCoreApplication::applicationDirPath();
    Context.Windows = &Windows;
    QCoreApplication::setApplicationName(Product_Name_Of(Program_Variant::Zendar));

    auto main_window = std::make_unique<TForm_Zendar>(Context, Constant, Variable);
    main_window->Windows = &Windows;
    Windows.Form_Zendar = main_window.get();
    Owned.push_back(std::move(main_window));
    Create(Owned, Windows.Form_DTB);
    Create(Owned, Windows.Form_Loader);
    Create(Owned, Windows.Form_RPM);
    Create(Owned, Windows.Form_Inject);
    Create(Owned, Windows.Form_QG_Drive);
    Create(Owned, Windows.Form_RPM_Scaler);
    Create(Owned, Windows.Form_Inject_Detect);
    Create_Owned(Owned, Windows.Form_CFG, std::make_unique<TForm_CFG>(Context, Variable));
    Create_Owned(Owned, Windows.Form_SET, std::make_unique<TForm_SET>(*Context.Settings, Variable.Settings_Own));
    Create_Owned(Owned, Windows.Form_CLB, std::make_unique<TForm_CLB>(Context.Calibration.Map));
    Create_Owned(
        Owned, Windows.Form_About, std::make_unique<TForm_About>(*Context.Settings, Context.Paths.Program_Name));
    Create(Owned, Windows.Form_OSC);
    Create_Check_Dialogs();
    Create(Owned, Windows.Form_ERR);
    Create(Owned, Windows.Form_History);
    Create(Owned, Windows.Form_Port);
    Create(Owned, Windows.Form_PSW);
    Create(Owned, Windows.Form_Lambda);
    Create(Owned, Windows.Form_ICO);
    Create(Owned, Windows.Form_MiniCFG);
    {
        MSG_Window_Links links;
        links.Link_Connected = [&context] { return context.Link.Link_Connected; };
        links.Start_Stop_Check_Script = [this] { Windows.Form_Zendar->Start_Stop_Check_Script(); };
        auto message = std::make_unique<TForm_MSG>(
            Program_Variant::Zendar, Context.Language->Language(), Context.Language->Access(), std::move(links));
        Windows.Form_MSG = message.get();
        Owned.push_back(std::move(message));
    }
    Create_Empty(Owned, Windows.Form_NY, "Form_NY");
    // Closing the main window ends the program whatever other window is open.
    for (const auto& window : Owned)
        if (window.get() != Windows.Form_Zendar)
            window->setAttribute(Qt::WA_QuitOnClose, false);

    Context.Link_Owner = std::make_unique<Program_Link>(
        Context, *Windows.Form_Zendar, Program_Variant::Zendar, Context.Serial_Port_List);
    Request_Loop& loop = Context.Link_Owner->Loop();
    loop.Set_Port_Search_View(Windows.Form_Port);
    Windows.Form_Port->Set_Search(&loop.Port_Search_Logic());
    Connect_Windows();
    Start_Link_Session();
    Connect_Password_Lock();
    Connect_Mini_Configuration();
    Connect_Indicators();
    Connect_Diagnostic_Windows();
    Connect_Configuration_Tools();
    if (!Context.Link_Control_Attached())
        Context.Attach_Link_Control(Context.Link_Owner.get());
}

void Zendar_Program::Create_Check_Dialogs()
{
    auto injection = std::make_unique<TForm_Injection_Set>();
    auto rpm = std::make_unique<TForm_RPM_set>();
    Windows.Form_Zendar->Check->Injection_Dialog = injection.get();
    Windows.Form_Zendar->Check->RPM_Dialog = rpm.get();
    Windows.Form_Injection_Set = injection.get();
    Windows.Form_RPM_set = rpm.get();
    Owned.push_back(std::move(rpm));
    Owned.push_back(std::move(injection));
}

Zendar_Program::~Zendar_Program()
{
    Finish();
}

void Zendar_Program::Start_Link_Session()
{
    Program_Context& context = Context;
    Link_Host = std::make_unique<Zendar_Link_Host>(Context, *Windows.Form_Zendar);
    Context.Link_Owner->Start_Session(*Link_Host);
    Firmware_Session& session = *Context.Link_Owner->Firmware();
    Windows.Form_Loader->Set_Loader(&session.Loader());
    Windows.Form_MSG->Set_Open_Loader([&session] { session.Loader().Open_Loader(); });
    Windows.Form_MSG->Set_Exit_On_Next_Reply([&context] { context.Link_Owner->Loop().Set_Close_After_Reply(true); });
    Windows.Form_Zendar->Link_Host = Link_Host.get();
    Link_Host->Apply_Capabilities(0, false);
}

void Zendar_Program::Start()
{
    // The language sequence once every window exists: the language's font, then the English-menu texts.
    Windows.Form_Zendar->Zendar_Apply_Font_Windows();
    Windows.Form_Zendar->Zendar_Apply_Menu_Language();
    Windows.Form_Zendar->Post_Start_Step();
    Windows.Form_Zendar->Show_Placed();
    const QString settings_path = Context.Settings->Settings_File_Path();
    if (const std::optional<QString> note = Take_Unsaved_Settings_Note(settings_path))
        Context.Show_Message(4, Unsaved_Settings_Message(settings_path, *note));
}

QString Zendar_Program::Close_Running_Sibling(int timeout_ms)
{
    const QString last = Zendar_Sibling_To_Close(Running_Siblings(Zendar_Sibling_Classes()));
    return Close_Sibling(last, timeout_ms) ? last : QString();
}

void Zendar_Program::Listen_For_Siblings()
{
    TForm_Zendar* window = Windows.Form_Zendar;
    Listener
        = std::make_unique<Sibling_Listener>(QStringLiteral("TForm_Zendar"), [window](std::function<void()> reply) {
              window->Zendar_Exit();
              reply();
              window->close();
          });
}

void Zendar_Program::Finish()
{
    if (Finished)
        return;
    Finished = true;
    Listener.reset();
    Windows.Form_Zendar->Zendar_Exit();
    if (Windows.Form_Loader)
        Windows.Form_Loader->Set_Loader(nullptr);
    if (Context.Link_Control_Ptr() == Context.Link_Owner.get())
        Context.Attach_Link_Control(nullptr);
    Context.Link_Owner.reset();
    Windows.Form_Zendar->Link_Host = nullptr;
    Link_Host.reset();
    if (Context.Car_File_Hooks)
        Context.Car_File_Hooks->View = nullptr;
    CFG_Services = nullptr;
    Context.Car_File.reset();
    Context.Car_File_Hooks.reset();
    Context.Status_Ring.reset();
    while (!Owned.empty())
        Owned.pop_back();
    Windows = Zendar_Windows();
    Context.Windows = nullptr;
}

int Run_Zendar(int argc, char** argv)
{
    QApplication application(argc, argv);
    Zendar_Program::Close_Running_Sibling();
    Program_Context context { Program_Variant::Zendar };
    Zendar_Program program(context, QCoreApplication::arguments());
    program.Listen_For_Siblings();
    program.Start();
    const int code = QApplication::exec();
    program.Finish();
    return code;
}
