/*
 * Owns the windows, the link, its host, the password store and the sibling listener of one running
 * program, and takes them down in a fixed order. Start_Link has to come before the session, the
 * loader, the password lock and the search logic, which use the link without checking it. The
 * context holds plain pointers to the link, and the destructor clears them before the link is
 * freed.
 */
#include "program/forms/program_shell.h"
#include "config/settings.h"
#include "link/firmware_session.h"
#include "link/link_session.h"
#include "link/password_lock.h"
#include "link/request_loop.h"
#include "program/forms/message_window.h"
#include "program/forms/password_wiring.h"
#include "program/program_link.h"
#include "program/program_link_host.h"
#include "program/program_password_store.h"
#include "program/program_start_up.h"
#include "program/sibling_programs.h"
#include <QCoreApplication>

Program_Shell::Program_Shell(Program_Context& context, Program_Windows_Services& windows, const QStringList& arguments,
    bool reads_first_argument)
    : Context(context)
    , Services(windows)
{
    Context.Executable_Path = arguments.value(0);
    if (reads_first_argument)
        Context.First_Argument = arguments.value(1);
    // A folder set beforehand is kept; only an empty one is filled in.
    if (Context.Install_Folder.isEmpty())
        Context.Install_Folder = QCoreApplication::applicationDirPath();
    Context.Windows = &Services;
    QCoreApplication::setApplicationName(Product_Name_Of(Context.Variant));
}

Program_Shell::~Program_Shell()
{
    // No sibling asks for a close while the program goes.
    Listener.reset();
    // Newest first, and while the link still exists, because the callbacks detach windows from
    // objects that belong to it.
    while (!Let_Go.empty()) {
        Let_Go.back()();
        Let_Go.pop_back();
    }
    if (Link_) {
        // A different link control attached beforehand is not this shell's, so it stays attached.
        if (Context.Link_Control_Ptr() == Link_.get())
            Context.Attach_Link_Control(nullptr);
        Context.Link_Owner = nullptr;
        // The port closes and the link's timers stop; its lock lets go of the passwords with it.
        Link_.reset();
    }
    // The session was started on a reference to the host, so the host goes only after the link.
    Host_.reset();
    Password_Windows.reset();
    Passwords_.reset();
    Context.Car_File.reset();
    Context.Car_File_Hooks.reset();
    Context.Status_Ring.reset();
    // Popped one by one because a vector does not promise the order in which it destroys its
    // elements. Windows A, B, C go as C, B, A.
    while (!Windows.empty())
        Windows.pop_back();
    if (Context.Windows == &Services)
        Context.Windows = nullptr;
}

void Program_Shell::Keep(std::unique_ptr<QWidget> window)
{
    // Closing the main window ends the program whatever other window is open (the loader, the port search).
    if (!Windows.empty())
        window->setAttribute(Qt::WA_QuitOnClose, false);
    Windows.push_back(std::move(window));
}

void Program_Shell::Keep_Host(std::unique_ptr<Program_Link_Host> host)
{
    // Stored first, so the session gets a reference to the host the shell keeps alive.
    Host_ = std::move(host);
    Link_->Start_Session(*Host_);
}

Program_Link& Program_Shell::Start_Link(Link_View& view, Port_Search_View* search)
{
    Link_ = std::make_unique<Program_Link>(Context, view, Context.Variant, Context.Serial_Port_List);
    Context.Link_Owner = Link_.get();
    Link_->Loop().Set_Port_Search_View(search);
    return *Link_;
}

Port_Search* Program_Shell::Port_Search_Logic() const
{
    return &Link_->Loop().Port_Search_Logic();
}

void Program_Shell::Attach_Link_Control()
{
    if (!Context.Link_Control_Attached())
        Context.Attach_Link_Control(Link_.get());
}

void Program_Shell::Attach_Loader(std::function<void(Firmware_Loader*)> set_loader)
{
    // The same setter runs twice: now with the loader, and at teardown with null. Whatever it
    // captures must therefore live until the callbacks have run; windows kept by the shell do.
    set_loader(&Link_->Firmware()->Loader());
    Let_Go_Before_Link_Ends([set_loader] { set_loader(nullptr); });
}

void Program_Shell::Connect_Loader_Messages(TForm_MSG& messages)
{
    // The handlers capture the context and the session, not the shell. The first is bound to the
    // present session, while the second looks the link up when it runs.
    Program_Context& context = Context;
    Firmware_Session& session = *Link_->Firmware();
    // "Yes" to the new-firmware question opens the loader.
    messages.Set_Open_Loader([&session] { session.Loader().Open_Loader(true); });
    // Closing the version error closes the program after the next reply.
    messages.Set_Exit_On_Next_Reply([&context] { context.Link_Owner->Loop().Set_Close_After_Reply(true); });
}

void Program_Shell::Let_Go_Before_Link_Ends(std::function<void()> let_go)
{
    Let_Go.push_back(std::move(let_go));
}

Password_Lock& Program_Shell::Connect_Password_Lock(std::unique_ptr<Password_View> view, int store_problem_kind)
{
    // The lock receives plain pointers, so both objects are kept as members and freed after the
    // link.
    Passwords_ = Open_Program_Password_Store(Context, store_problem_kind);
    Password_Windows = std::move(view);
    Password_Lock& lock = Link_->Session()->Lock();
    lock.Attach(Passwords_.get(), Password_Windows.get());
    return lock;
}

void Program_Shell::Listen_For_Siblings(
    const QString& class_name, std::function<void(std::function<void()> reply)> close)
{
    Listener = std::make_unique<Sibling_Listener>(class_name, std::move(close));
}

void Program_Shell::Open_Configured_Port(
    Link_Control& link, const Settings_Class& settings, Configured_Port_Rules rules)
{
    // With the default rules and COM3 listed, a switched-on search starts and COM3 is not opened
    // here. With the search off, COM3 is opened, and the saved-port retry starts if it stays
    // closed. The second search test below matters only when Search_First is false and the port is
    // not listed.
    const QString port = settings.Port();
    if (rules.Search_First && settings.Search_Port) {
        link.Start_Port_Search();
        return;
    }
    if (link.Port_In_Registry(port)) {
        link.Open_Port(port);
        if (rules.Retry_Busy && !link.Port_Is_Open())
            link.Open_Saved_Port();
        return;
    }
    if (settings.Search_Port) {
        link.Start_Port_Search();
        return;
    }
    link.Start_Probe();
    if (rules.Retry_Absent)
        link.Open_Saved_Port();
}
