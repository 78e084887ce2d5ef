#pragma once
#include "platform/forms/screen_keeper.h"
#include "platform/forms/window_order.h"
#include "program/program_context.h"
#include <QStringList>
#include <QWidget>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

class Link_View;
class Password_Lock;
class Password_View;
class Port_Search_View;
class Program_Link;
class Program_Link_Host;
class Program_Password_Store;
class Settings_Class;
class Sibling_Listener;
class Firmware_Loader;
class Port_Search;
class TForm_MSG;

// How a program opens the port its settings name once its windows show.
struct Configured_Port_Rules {
    // The port search, when it is on, goes before a listed port.
    bool Search_First = true;
    // A listed port that does not open (another program holds it) is tried again every second.
    bool Retry_Busy = true;
    // With neither a listed port nor the search: besides the probe, the saved port is tried again every second
    // (an adapter plugged in later).
    bool Retry_Absent = false;
};

// What every program of the family holds around its windows: the windows it creates (the first one is the main
// window, whose close ends the program), the program link with its port-search view, the link host, the
// controller's password lock on this user's remembered passwords and the listener that lets a starting sibling
// close this program. Its destructor is the teardown: nothing it owns fires after it.
class Program_Shell
{
public:
    // `arguments` as QCoreApplication::arguments(): the executable first; the first argument after it is read
    // only where the program reads one. `windows` answers the messages and the main window's enabling until the
    // shell ends.
    Program_Shell(Program_Context& context, Program_Windows_Services& windows, const QStringList& arguments,
        bool reads_first_argument);
    // The sibling listener first, then the link (detached from the program when it is attached), its host, the
    // remembered passwords, the car files and the status ring, and last the windows in reverse creation order.
    ~Program_Shell();
    Program_Shell(const Program_Shell&) = delete;
    Program_Shell& operator=(const Program_Shell&) = delete;

    // Creates a window and keeps it; every window but the first (the main window) leaves the program running
    // when it closes.
    template <class Window, class... Args> Window* Create(Args&&... args)
    {
        return Adopt(std::make_unique<Window>(std::forward<Args>(args)...));
    }
    template <class Window> Window* Adopt(std::unique_ptr<Window> window)
    {
        Window* kept = window.get();
        Keep(std::move(window));
        return kept;
    }
    QWidget* Main_Window() const { return Windows.empty() ? nullptr : Windows.front().get(); }
    const std::vector<std::unique_ptr<QWidget>>& Created_Windows() const { return Windows; }

    // The program link with `view` as its main view and the port search shown in `search` (may be null); it is
    // the context's link from now on.
    Program_Link& Start_Link(Link_View& view, Port_Search_View* search);
    // The same with a port window that also drives the search (the shared one).
    template <class Port_Window> Program_Link& Start_Link_Searching_In(Link_View& view, Port_Window& window)
    {
        Program_Link& link = Start_Link(view, &window);
        window.Set_Search(Port_Search_Logic());
        return link;
    }
    // The link's protocol handlers answered by `host`, kept until the link is gone.
    template <class Host> Host& Start_Session(std::unique_ptr<Host> host)
    {
        Host& kept = *host;
        Keep_Host(std::move(host));
        return kept;
    }
    // The link answers the program's port buttons, unless a link was attached beforehand (a test's).
    void Attach_Link_Control();
    // A loader window on the firmware session (off it at the end); the message window's "open the loader" and
    // "close after the next reply".
    template <class Loader_Window> void Connect_Loader(Loader_Window& loader, TForm_MSG& messages)
    {
        Connect_Loader(loader);
        Connect_Loader_Messages(messages);
    }
    // The same for a program whose message window answers those two itself.
    template <class Loader_Window> void Connect_Loader(Loader_Window& loader)
    {
        Attach_Loader([&loader](Firmware_Loader* session_loader) { loader.Set_Loader(session_loader); });
    }
    // A window that holds a part of the link (its loader, its log) lets go of it by `let_go` before the link goes.
    void Let_Go_Before_Link_Ends(std::function<void()> let_go);
    // The controller's password lock on this user's remembered passwords (a problem with the store is told as
    // message `store_problem_kind`), shown through `view`.
    Password_Lock& Connect_Password_Lock(std::unique_ptr<Password_View> view, int store_problem_kind = 4);
    // A starting sibling may ask this program to close: `close` runs with the reply to give once the port is free.
    void Listen_For_Siblings(const QString& class_name, std::function<void(std::function<void()> reply)> close);

    // The port named in the settings opens, or the search or the probe starts, as `rules` say.
    static void Open_Configured_Port(Link_Control& link, const Settings_Class& settings, Configured_Port_Rules rules);

    // The order of the program's windows: its messages over its other windows.
    Window_Order& Order() { return Order_; }

    Program_Link* Link() const { return Link_.get(); }
    Program_Link_Host* Link_Host() const { return Host_.get(); }
    Program_Password_Store* Passwords() const { return Passwords_.get(); }

private:
    void Keep(std::unique_ptr<QWidget> window);
    void Keep_Host(std::unique_ptr<Program_Link_Host> host);
    void Attach_Loader(std::function<void(Firmware_Loader*)> set_loader);
    void Connect_Loader_Messages(TForm_MSG& messages);
    Port_Search* Port_Search_Logic() const;

    Program_Context& Context;
    Program_Windows_Services& Services;
    // Every dialog of the program whole on its screen.
    Screen_Keeper Keeper;
    Window_Order Order_;
    // Creation order, the main window first; freed in reverse.
    std::vector<std::unique_ptr<QWidget>> Windows;
    std::unique_ptr<Program_Link> Link_;
    std::unique_ptr<Program_Link_Host> Host_;
    std::unique_ptr<Program_Password_Store> Passwords_;
    std::unique_ptr<Password_View> Password_Windows;
    std::unique_ptr<Sibling_Listener> Listener;
    std::vector<std::function<void()>> Let_Go;
};
