#include "config/settings.h"
#include "controller_emulator/controller_emulator.h"
#include "link/password_lock.h"
#include "link/request_loop.h"
#include "link/status_ring.h"
#include "program/forms/program_shell.h"
#include "program/program_context.h"
#include "program/program_link.h"
#include "program/program_link_host.h"
#include "program/program_start_up.h"
#include "program/sibling_programs.h"
#include "quiet_link_host.h"
#include "quiet_link_view.h"
#include "test_support.h"
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QPointer>
#include <QTemporaryDir>
#include <QTimer>
#include <gtest/gtest.h>

using emulator::Controller_Emulator;
using emulator::Controller_State;
using emulator::Protocol_Class;

namespace
{

// What went at the shell's end, in order, and what was still there when it went.
struct Teardown_Log {
    Program_Context* Context = nullptr;
    QStringList Gone;
    QStringList Faults;
    void Going(const QString& name, bool link_must_be_gone)
    {
        Gone << name;
        if (link_must_be_gone && Context->Link_Owner)
            Faults << name + QStringLiteral(" went before the link");
    }
};

struct Recorded_Services : Program_Windows_Services {
    void Show_Message(int, const QString&, uint32_t) override { }
    void Enable_Main_Window(bool) override { }
    bool Ask_Yes_No(const QString&) override { return false; }
};

// A window with a timer of its own that ticks while the program runs.
class Ticking_Window : public QWidget
{
public:
    Ticking_Window(Teardown_Log& log, QString name)
        : Log(log)
        , Name(std::move(name))
    {
        QObject::connect(&Tick, &QTimer::timeout, this, [this] { ++Ticks; });
        Tick.start(5);
    }
    ~Ticking_Window() override
    {
        Log.Going(Name, true);
        // The status ring shows itself in the main window: it goes first.
        if (Log.Context->Status_Ring)
            Log.Faults << Name + QStringLiteral(" went before the status ring");
    }
    Teardown_Log& Log;
    QString Name;
    QTimer Tick;
    int Ticks = 0;
};

// The main window: the link's view and the status ring's display.
class Main_Window : public Ticking_Window, public Quiet_Link_View, public Status_Display, public Status_Timer
{
public:
    using Ticking_Window::Ticking_Window;
    void Show_Status(const Status_Colour&, const QString&) override { }
    void Hide_Status() override { }
    void Start_Status_Timer() override { }
    void Stop_Status_Timer() override { }
};

// The link host of the windows, which notes when it goes.
class Quiet_Host : public Quiet_Link_Host
{
public:
    Quiet_Host(Program_Context& context, Teardown_Log& log)
        : Quiet_Link_Host(context, Program_Variant::ViretoGAS)
        , Log(log)
    {
    }
    ~Quiet_Host() override { Log.Going(QStringLiteral("host"), true); }

private:
    Teardown_Log& Log;
};

class Logged_Password_View : public Password_View
{
public:
    explicit Logged_Password_View(Teardown_Log& log)
        : Log(log)
    {
    }
    ~Logged_Password_View() override { Log.Going(QStringLiteral("password view"), true); }
    void Show_Password_Window(bool) override { }
    void Apply_PSW_Lock(bool) override { }

private:
    Teardown_Log& Log;
};

int Descriptors_On(const QString& device)
{
    int count = 0;
    const QDir fds(QStringLiteral("/proc/self/fd"));
    for (const QString& fd : fds.entryList(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot))
        count += QFileInfo(fds.filePath(fd)).symLinkTarget() == device;
    return count;
}

QString Unique_Class(const char* name)
{
    return QStringLiteral("%1_%2").arg(QLatin1String(name)).arg(QCoreApplication::applicationPid());
}

struct Program_Shell_Test : testing::Test {
    Program_Shell_Test()
    {
        Log.Context = &Context;
        Context.Install_Folder = Base.path();
        Context.Password_Store_Path = Base.filePath(QStringLiteral("passwords.txt"));
    }
    // The shell with its main window, as a program makes them; the shared start-up runs in between.
    void Make_Shell(const QStringList& arguments = { QStringLiteral("/opt/vireto/ViretoGAS"), QStringLiteral("X") },
        bool reads_first_argument = true)
    {
        Shell = std::make_unique<Program_Shell>(Context, Services, arguments, reads_first_argument);
        Main = Shell->Create<Main_Window>(Log, QStringLiteral("main"));
        Program_Start_Up start_up(Program_Variant::ViretoGAS);
        start_up.Base_Folder = Base.path();
        start_up.Display = Main;
        start_up.Timer = Main;
        Start_Up_Program(Context, start_up);
    }

    QTemporaryDir Base;
    Program_Context Context { Program_Variant::ViretoGAS };
    Recorded_Services Services;
    Teardown_Log Log;
    std::unique_ptr<Program_Shell> Shell;
    Main_Window* Main = nullptr;
};

} // namespace

// The whole program runs on an emulated controller; at the shell's end the sibling listener goes first, the windows
// let go of the link's parts they hold (last attached first), then the link (its port let go) before the host and
// the passwords it calls, and the windows last, the main window after every other. Nothing is left to fire: every
// timer's window is gone and the device has no descriptor left.
TEST_F(Program_Shell_Test, TheEndLetsGoOfEverythingInOrderAndNothingFiresAfterIt)
{
    Controller_Emulator controller(Controller_State::Defaults(QStringLiteral("Dunmar"), 448, Protocol_Class::Chained));
    QString error;
    ASSERT_TRUE(controller.Open(&error)) << error.toStdString();
    const QString device = controller.Device_Path();
    // The emulator keeps a terminal side of its own; only the program's descriptors count below.
    const int emulator_own = Descriptors_On(device);
    Context.Serial_Port_List = [device] { return QStringList { device }; };

    Make_Shell();
    auto* second = Shell->Create<Ticking_Window>(Log, QStringLiteral("second"));
    auto* third = Shell->Create<Ticking_Window>(Log, QStringLiteral("third"));
    Shell->Start_Link(*Main, nullptr);
    Shell->Start_Session(std::make_unique<Quiet_Host>(Context, Log));
    Shell->Connect_Password_Lock(std::make_unique<Logged_Password_View>(Log));
    Shell->Let_Go_Before_Link_Ends([this] { Log.Gone << QStringLiteral("loader let go"); });
    Shell->Let_Go_Before_Link_Ends([this] {
        Log.Gone << QStringLiteral("log let go");
        if (!Context.Link_Owner)
            Log.Faults << QStringLiteral("the log let go after the link went");
    });
    Shell->Attach_Link_Control();
    const QString sibling = Unique_Class("TForm_Shell");
    Shell->Listen_For_Siblings(sibling, [](std::function<void()> reply) { reply(); });

    EXPECT_EQ(Context.Link_Owner, Shell->Link());
    EXPECT_EQ(Context.Link_Control_Ptr(), Shell->Link());
    EXPECT_EQ(Context.Windows, &Services);
    EXPECT_NE(Shell->Passwords(), nullptr);
    // Only the main window's close ends the program.
    EXPECT_TRUE(Main->testAttribute(Qt::WA_QuitOnClose));
    EXPECT_FALSE(second->testAttribute(Qt::WA_QuitOnClose));
    EXPECT_FALSE(third->testAttribute(Qt::WA_QuitOnClose));
    ASSERT_EQ(Running_Siblings({ sibling }), QStringList { sibling });

    Context.Settings->Port_Name = device.toLocal8Bit();
    Program_Shell::Open_Configured_Port(*Context.Link_Control_Ptr(), *Context.Settings, {});
    ASSERT_TRUE(test_support::Wait_Until([&] { return controller.Count_Received('#') >= 2; }, 20000));
    ASSERT_TRUE(test_support::Wait_Until([&] { return second->Ticks > 0 && third->Ticks > 0; }));
    EXPECT_EQ(Descriptors_On(device) - emulator_own, 1);

    const QList<QPointer<QWidget>> windows { Main, second, third };
    Shell.reset();

    EXPECT_EQ(Log.Gone,
        (QStringList { QStringLiteral("log let go"), QStringLiteral("loader let go"), QStringLiteral("host"),
            QStringLiteral("password view"), QStringLiteral("third"), QStringLiteral("second"),
            QStringLiteral("main") }));
    EXPECT_TRUE(Log.Faults.isEmpty()) << Log.Faults.join(QLatin1Char('\n')).toStdString();
    EXPECT_TRUE(Running_Siblings({ sibling }).isEmpty());
    for (const QPointer<QWidget>& window : windows)
        EXPECT_TRUE(window.isNull());
    EXPECT_EQ(Descriptors_On(device) - emulator_own, 0);
    EXPECT_EQ(Context.Link_Owner, nullptr);
    EXPECT_FALSE(Context.Link_Control_Attached());
    EXPECT_EQ(Context.Windows, nullptr);
    EXPECT_FALSE(Context.Car_File);
    EXPECT_FALSE(Context.Car_File_Hooks);
    // Whatever the link had posted is handled now: it reaches nothing that is gone (the sanitizer would say so).
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents();
}

// The shell takes the executable (and the first argument where the program reads one) into the context.
TEST_F(Program_Shell_Test, TheArgumentsGoIntoTheContext)
{
    Make_Shell({ QStringLiteral("/opt/vireto/ViretoGAS"), QStringLiteral("Errors_Show") }, true);
    EXPECT_EQ(Context.Executable_Path, QStringLiteral("/opt/vireto/ViretoGAS"));
    EXPECT_EQ(Context.First_Argument, QStringLiteral("Errors_Show"));
    EXPECT_EQ(Context.Install_Folder, Base.path());
    Shell.reset();

    Program_Context other { Program_Variant::Zendar };
    Recorded_Services services;
    {
        Program_Shell shell(other, services, { QStringLiteral("/opt/z/Zendar"), QStringLiteral("Errors_Show") }, false);
        EXPECT_EQ(other.Executable_Path, QStringLiteral("/opt/z/Zendar"));
        EXPECT_TRUE(other.First_Argument.isEmpty());
        EXPECT_EQ(other.Windows, &services);
    }
    EXPECT_EQ(other.Windows, nullptr);
}

namespace
{

// The port buttons as the configured-port decision presses them.
class Recording_Link : public Link_Control
{
public:
    bool Port_In_Registry(const QString& name) override
    {
        Calls << QStringLiteral("listed? ") + name;
        return Listed;
    }
    void Start_Port_Search() override { Calls << QStringLiteral("search"); }
    void Open_Port(const QString& name) override
    {
        Calls << QStringLiteral("open ") + name;
        Open = Opens;
    }
    void Open_Saved_Port() override { Calls << QStringLiteral("retry"); }
    void Use_Port(const QString&) override { }
    void Start_Probe() override { Calls << QStringLiteral("probe"); }
    void Stop_Link_Timers() override { }
    void Close_Port() override { }
    bool Port_Is_Open() const override { return Open; }
    bool Connected() const override { return false; }
    bool Listed = false;
    bool Opens = false;
    bool Open = false;
    QStringList Calls;
};

} // namespace

TEST_F(Program_Shell_Test, TheConfiguredPortOpensOrTheSearchOrTheProbeStartsAsTheRulesSay)
{
    Make_Shell();
    Configured_Port_Rules search_first; // ViretoGAS
    Configured_Port_Rules listed_first; // Zendar
    listed_first.Search_First = false;
    listed_first.Retry_Absent = true;
    Configured_Port_Rules no_retry; // Sorvik
    no_retry.Search_First = false;
    no_retry.Retry_Busy = false;
    const struct {
        const char* Name;
        Configured_Port_Rules Rules;
        bool Search;
        bool Listed;
        bool Opens;
        QStringList Calls;
    } cases[] = {
        { "search on", search_first, true, true, true, { "search" } },
        { "listed", search_first, false, true, true, { "listed? COM3", "open COM3" } },
        { "listed but busy", search_first, false, true, false, { "listed? COM3", "open COM3", "retry" } },
        { "not listed", search_first, false, false, false, { "listed? COM3", "probe" } },
        { "listed before the search", listed_first, true, true, true, { "listed? COM3", "open COM3" } },
        { "busy, listed first", listed_first, true, true, false, { "listed? COM3", "open COM3", "retry" } },
        { "search when not listed", listed_first, true, false, false, { "listed? COM3", "search" } },
        { "absent is tried again", listed_first, false, false, false, { "listed? COM3", "probe", "retry" } },
        { "listed before the search, no retry", no_retry, true, true, true, { "listed? COM3", "open COM3" } },
        { "search when not listed, no retry", no_retry, true, false, false, { "listed? COM3", "search" } },
        { "busy is not tried again", no_retry, false, true, false, { "listed? COM3", "open COM3" } },
        { "probe without retry", no_retry, false, false, false, { "listed? COM3", "probe" } },
    };
    for (const auto& c : cases) {
        Context.Settings->Port_Name = "COM3";
        Context.Settings->Search_Port = c.Search;
        Recording_Link link;
        link.Listed = c.Listed;
        link.Opens = c.Opens;
        Program_Shell::Open_Configured_Port(link, *Context.Settings, c.Rules);
        EXPECT_EQ(link.Calls, c.Calls) << c.Name << ": " << link.Calls.join(QStringLiteral(", ")).toStdString();
    }
}
