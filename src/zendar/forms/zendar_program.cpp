/*
 * Builds the Zendar program block, runs it and takes it down. The constructor creates the windows
 * through the shell, starts the link session and then joins the windows to each other with
 * callbacks. Run_Zendar closes a running sibling first, then builds the block, listens for
 * siblings, calls Start and enters the event loop. Finish undoes the work in a fixed order: exit
 * steps, borrowed pointers, shell, and last the window pointers in Windows.
 */
#include "zendar/forms/zendar_program.h"
#include "calibration/forms/form_ico.h"
#include "calibration/forms/form_inject_detect.h"
#include "calibration/forms/form_lambda.h"
#include "calibration/forms/form_qg_drive.h"
#include "calibration/forms/form_rpm.h"
#include "calibration/forms/form_rpm_scaler.h"
#include "config/forms/form_dtb.h"
#include "config/forms/form_history.h"
#include "link/firmware_session.h"
#include "link/forms/form_loader.h"
#include "link/forms/form_port.h"
#include "link/password_lock.h"
#include "link/request_loop.h"
#include "platform/forms/paint_pass_counter.h"
#include "program/forms/form_minicfg.h"
#include "program/forms/form_ny.h"
#include "program/forms/form_psw.h"
#include "program/forms/message_window.h"
#include "program/forms/program_shell.h"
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
#include "zendar/forms/zendar_button_panel.h"
#include "zendar/forms/zendar_check_dialogs.h"
#include "zendar/forms/zendar_check_host.h"
#include "zendar/forms/zendar_diagram_panel.h"
#include "zendar/forms/zendar_link_host.h"
#include "zendar/forms/zendar_quick_setup_panel.h"
#include <QApplication>
#include <QDialog>

// A message raised before the constructor has reached Form_MSG is dropped, as that window is among
// the last to be created.
void Zendar_Windows::Show_Message(int kind, const QString& text_or_key, uint32_t colour)
{
    if (Form_MSG)
        Form_MSG->Show_MSG_Window(uint8_t(kind), text_or_key, colour);
}

bool Zendar_Windows::Ask_Yes_No(const QString& question)
{
    return Ask_Yes_No_Box(Form_Zendar, question);
}

// Only the panel inside the main window is switched, so the window itself stays enabled and can
// still be moved.
void Zendar_Windows::Enable_Main_Window(bool enabled)
{
    if (Form_Zendar)
        Form_Zendar->Panel_Zendar->setEnabled(enabled);
}

// Windows is declared before Shell in the class, so it is already constructed when the shell is
// given it here.
Zendar_Program::Zendar_Program(Program_Context& context, const QStringList& arguments)
    : Context(context)
    , Shell(std::make_unique<Program_Shell>(context, Windows, arguments, false))
{
    Windows.Form_Zendar = Shell->Create<TForm_Zendar>(Context, Constant, Variable);
    Windows.Form_Zendar->Windows = &Windows;
    Windows.Form_Zendar->Panel_Button->Set_Program(*this);
    Windows.Form_Zendar->Panel_Diagram->Set_Program(*this);
    Windows.Form_Zendar->Panel_Config->Set_Program(*this);
    Windows.Form_DTB = Shell->Create<TForm_DTB>();
    Windows.Form_Loader = Shell->Create<TForm_Loader>();
    Windows.Form_RPM = Shell->Create<TForm_RPM>(Program_Variant::Zendar);
    Windows.Form_Inject = Shell->Create<TForm_Inject>();
    Windows.Form_QG_Drive = Shell->Create<TForm_QG_Drive>();
    Windows.Form_RPM_Scaler = Shell->Create<TForm_RPM_Scaler>();
    Windows.Form_Inject_Detect = Shell->Create<TForm_Inject_Detect>();
    Windows.Form_CFG = Shell->Create<TForm_CFG>(Context, Variable);
    Windows.Form_SET = Shell->Create<TForm_SET>(*Context.Settings, Variable.Settings_Own);
    Windows.Form_CLB = Shell->Create<TForm_CLB>(Context.Calibration.Map);
    Windows.Form_About = Shell->Create<TForm_About>(*Context.Settings, Context.Paths.Program_Name);
    Windows.Form_OSC = Shell->Create<TForm_OSC>();
    // The check's dialogs, kept by the main window's check.
    TForm_RPM_set* rpm = Shell->Create<TForm_RPM_set>();
    TForm_Injection_Set* injection = Shell->Create<TForm_Injection_Set>();
    // The check and Windows hold the same two dialogs, not copies, so both see one state.
    Windows.Form_Zendar->Check->Injection_Dialog = injection;
    Windows.Form_Zendar->Check->RPM_Dialog = rpm;
    Windows.Form_Injection_Set = injection;
    Windows.Form_RPM_set = rpm;
    Windows.Form_ERR = Shell->Create<TForm_ERR>();
    Windows.Form_History = Shell->Create<TForm_History>();
    Windows.Form_Port = Shell->Create<TForm_Port>();
    Windows.Form_PSW = Shell->Create<TForm_PSW>();
    Windows.Form_Lambda = Shell->Create<TForm_Lambda>();
    Windows.Form_ICO = Shell->Create<TForm_ICO>();
    Windows.Form_MiniCFG = Shell->Create<TForm_MiniCFG>();
    {
        MSG_Window_Links links;
        // Asked at each call, so the message window sees the connection as it is then and not as
        // it was at start-up.
        links.Link_Connected = [&context] { return context.Link.Link_Connected; };
        links.Start_Stop_Check_Script = [this] { Windows.Form_Zendar->Start_Stop_Check_Script(); };
        Windows.Form_MSG = Shell->Create<TForm_MSG>(
            Program_Variant::Zendar, Context.Language->Language(), Context.Language->Access(), std::move(links));
    }
    Windows.Form_NY = Shell->Create<TForm_NY>(nullptr, NY_Zendar);

    Shell->Start_Link_Searching_In(*Windows.Form_Zendar, *Windows.Form_Port);
    Connect_Windows();
    Start_Link_Session();
    Connect_Password_Lock();
    Connect_Mini_Configuration();
    Connect_Indicators();
    Connect_Diagnostic_Windows();
    Connect_Configuration_Tools();
    Windows.Form_Zendar->Set_Program(*this);
    Shell->Attach_Link_Control();
}

Zendar_Program::~Zendar_Program()
{
    Finish();
}

// Null once Finish has dropped the shell. The downcast relies on Start_Link_Session giving the
// shell a Zendar_Link_Host; a host of another type there would make it invalid.
Zendar_Link_Host* Zendar_Program::Host()
{
    return Shell ? static_cast<Zendar_Link_Host*>(Shell->Link_Host()) : nullptr;
}

void Zendar_Program::Start_Link_Session()
{
    // The shell takes over the host and gives back a reference. The main window keeps only a bare
    // pointer to it, which Finish clears before the shell goes.
    Zendar_Link_Host& host = Shell->Start_Session(std::make_unique<Zendar_Link_Host>(Context, *Windows.Form_Zendar));
    Shell->Connect_Loader(*Windows.Form_Loader, *Windows.Form_MSG);
    Windows.Form_Zendar->Link_Host = &host;
    host.Apply_Start_Up_Capabilities();
}

void Zendar_Program::Start()
{
    // The language sequence once every window exists: the language's font, then the English-menu texts.
    Windows.Form_Zendar->Zendar_Apply_Font_Windows();
    Windows.Form_Zendar->Zendar_Apply_Menu_Language();
    Windows.Form_Zendar->Post_Start_Step();
    Windows.Form_Zendar->Show_Placed();
    // The main window's show ends by arming the new-year greeting.
    Windows.Form_NY->Center_Over(Windows.Form_Zendar);
    Windows.Form_NY->Start_NY_Greeting();
    if (const QString told = Start_Up_Message(Context); !told.isEmpty())
        Context.Show_Message(4, told);
}

QString Zendar_Program::Close_Running_Sibling(int timeout_ms)
{
    // A false from Close_Sibling gives the same empty string as no sibling running, so the caller
    // can't tell the two apart.
    const QString last = Zendar_Sibling_To_Close(Running_Siblings(Zendar_Sibling_Classes()));
    return Close_Sibling(last, timeout_ms) ? last : QString();
}

void Zendar_Program::Listen_For_Siblings()
{
    TForm_Zendar* window = Windows.Form_Zendar;
    Shell->Listen_For_Siblings(QStringLiteral("TForm_Zendar"), [window](std::function<void()> reply) {
        // The exit steps come before the reply because the asker goes on as soon as it is
        // answered. Closing_For_Sibling must be set before close(), which runs the window's close
        // handling at once.
        window->Zendar_Exit();
        reply();
        window->Closing_For_Sibling = true;
        window->close();
    });
}

void Zendar_Program::Finish()
{
    // Run_Zendar calls Finish and the destructor calls it again; the missing shell turns the
    // second call into nothing.
    if (!Shell)
        return;
    Windows.Form_Zendar->Zendar_Exit();
    Windows.Form_Zendar->Link_Host = nullptr;
    // The hooks belong to the context, which outlives this block, so their view must not keep
    // pointing at something that goes with it.
    if (Context.Car_File_Hooks)
        Context.Car_File_Hooks->View = nullptr;
    CFG_Services = nullptr;
    Shell.reset();
    // Emptied only after the shell has gone, so the window pointers can still be read during its
    // teardown.
    Windows = Zendar_Windows();
}

int Run_Zendar(int argc, char** argv)
{
    QApplication application(argc, argv);
    Paint_Pass_Counter::Install_From_Environment(application);
    // Comes before the context and the program block, because the block's constructor already
    // starts the link's search.
    Zendar_Program::Close_Running_Sibling();
    Program_Context context { Program_Variant::Zendar };
    Zendar_Program program(context, QCoreApplication::arguments());
    program.Listen_For_Siblings();
    program.Start();
    const int code = QApplication::exec();
    program.Finish();
    return code;
}
