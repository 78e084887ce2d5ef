/*
 * Builds the running 2D program and takes it apart again. The constructor creates the windows,
 * starts the link with the main window as its view, and joins the windows to the shared context
 * through callbacks and Qt signals. From then on the event loop drives the work: a click or a
 * reply reaches a handler, which finds its data through the context and other windows through a
 * shared table of pointers. Construction, Start and Finish must come in that order, since the
 * wiring uses the table's pointers untested and Finish empties it.
 */
#include "ui2d/forms/viretogas_program.h"
#include "calibration/forms/form_ico.h"
#include "calibration/forms/form_inject_detect.h"
#include "calibration/forms/form_lambda.h"
#include "calibration/forms/form_min_max.h"
#include "calibration/forms/form_qg_drive.h"
#include "calibration/forms/form_rpm.h"
#include "calibration/forms/form_rpm_scaler.h"
#include "calibration/forms/form_sim.h"
#include "calibration/forms/form_sound.h"
#include "config/client_search.h"
#include "config/forms/configuration_page.h"
#include "config/forms/form_dtb.h"
#include "config/forms/form_history.h"
#include "config/password_store.h"
#include "link/exchange_log.h"
#include "link/firmware_session.h"
#include "link/forms/form_loader.h"
#include "link/forms/form_port.h"
#include "link/forms/form_qg_error.h"
#include "link/link_session.h"
#include "link/request_loop.h"
#include "platform/forms/paint_pass_counter.h"
#include "platform/paths.h"
#include "program/forms/form_minicfg.h"
#include "program/forms/form_ny.h"
#include "program/forms/form_psw.h"
#include "program/forms/message_window.h"
#include "program/forms/password_wiring.h"
#include "program/forms/program_shell.h"
#include "program/forms/qt_sound_player.h"
#include "program/program_password_store.h"
#include "program/program_sound.h"
#include "program/program_start_up.h"
#include "program/sibling_programs.h"
#include "ui2d/forms/about_page.h"
#include "ui2d/forms/form_color.h"
#include "ui2d/forms/form_font.h"
#include "ui2d/forms/form_qg_input.h"
#include "ui2d/forms/form_viretogas.h"
#include "ui2d/forms/settings_page.h"
#include "ui2d/forms/viretogas_link_host.h"
#include "ui2d/forms/viretogas_rpm_windows.h"
#include "ui2d/forms/viretogas_settings_about.h"
#include "ui2d/forms/viretogas_sound_sim.h"
#include <QApplication>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>

// Form_MSG is one of the last windows to be created and its pointer is cleared by Finish, so a
// message raised before or after that span is dropped. The kind is cut to one byte: 4 stays 4, but
// 260 would also arrive as 4.
void ViretoGAS_Windows::Show_Message(int kind, const QString& text_or_key, uint32_t colour)
{
    if (Form_MSG)
        Form_MSG->Show_MSG_Window(uint8_t(kind), text_or_key, colour);
}

bool ViretoGAS_Windows::Ask_Yes_No(const QString& question)
{
    return Ask_Yes_No_Box(Form_ViretoGAS, question);
}

// Disabling takes effect at once, but a call to enable can be refused, so a caller must not count
// on the pages being usable after it. A refused call is not remembered here: the pages stay as
// they are until another call comes.
void ViretoGAS_Windows::Enable_Main_Window(bool enabled)
{
    if (!Form_ViretoGAS)
        return;
    // The wizard and the start panel hold the main window until they end; other enabling leaves it to them.
    if (enabled && ((Form_QG_Input && Form_QG_Input->Logic.Input_Open) || Form_ViretoGAS->New_Car_Panel_Shown()))
        return;
    Form_ViretoGAS->Panel_ViretoGAS->setEnabled(enabled);
}

namespace
{
// Pending-request code: load the taken car file after the next reply.

// The lock shows the password window and locks the main window's pages.
class ViretoGAS_Password_View : public Password_View
{
public:
    ViretoGAS_Password_View(Program_Context& context, ViretoGAS_Windows& windows)
        : Context(context)
        , Windows(windows)
    {
    }
    void Show_Password_Window(bool warning) override
    {
        if (Windows.Form_PSW)
            Windows.Form_PSW->Show_PSW(warning);
    }
    void Apply_PSW_Lock(bool access) override
    {
        if (Windows.Form_ViretoGAS)
            Windows.Form_ViretoGAS->Apply_PSW_Lock(access);
    }
    bool Check_Password_Setting() const override { return Context.Settings && Context.Settings->CheckPassword; }

private:
    Program_Context& Context;
    // Kept as a reference to the table rather than as window pointers, so that a call tests the
    // pointer as it is then and passes over a window that is gone.
    ViretoGAS_Windows& Windows;
};

} // namespace

ViretoGAS_Program::ViretoGAS_Program(Program_Context& context, const QStringList& arguments)
    : Context(context)
    , Shell(std::make_unique<Program_Shell>(context, Windows, arguments, true))
{
    // The sound events join the settings that the main window's create handler reads (a test's stay).
    if (!Context.Sound) {
        // Program_Sound is given a reference to the player, so the player is made first and, by
        // the member order, destroyed after it. With a sound already in the context both pointers
        // stay null, which tells Finish that the sound is not its own to remove.
        Sound_Player = std::make_unique<Qt_Sound_Player>();
        Sound = std::make_unique<Program_Sound>(Context, *Sound_Player);
        Context.Sound = Sound.get();
    }
    // The main window first: its create handler builds the shared objects and must not reach a dialog.
    Windows.Form_ViretoGAS = Shell->Create<TForm_ViretoGAS>(Context);
    // The table is handed over by address, so the windows created below appear in it for the main
    // window without another assignment.
    Windows.Form_ViretoGAS->Windows = &Windows;
    Windows.Form_Sim = Shell->Create<TForm_Sim>();
    Windows.Form_QG_Input = Shell->Create<TForm_QG_Input>();
    Windows.Form_DTB = Shell->Create<TForm_DTB>();
    Windows.Form_Loader = Shell->Create<TForm_Loader>();
    Windows.Form_RPM = Shell->Create<TForm_RPM>(Program_Variant::ViretoGAS);
    Windows.Form_QG_Error = Shell->Create<TForm_QG_Error>();
    Windows.Form_QG_Drive = Shell->Create<TForm_QG_Drive>();
    Windows.Form_RPM_Scaler = Shell->Create<TForm_RPM_Scaler>();
    Windows.Form_Inject_Detect = Shell->Create<TForm_Inject_Detect>();
    Windows.Form_History = Shell->Create<TForm_History>();
    Windows.Form_Port = Shell->Create<TForm_Port>();
    Windows.Form_PSW = Shell->Create<TForm_PSW>();
    Windows.Form_Lambda = Shell->Create<TForm_Lambda>();
    Windows.Form_Min_Max = Shell->Create<TForm_Min_Max>();
    Windows.Form_Sound = Shell->Create<TForm_Sound>();
    Windows.Form_ICO = Shell->Create<TForm_ICO>();
    Windows.Form_MiniCFG = Shell->Create<TForm_MiniCFG>();
    {
        MSG_Window_Links links;
        links.Link_Connected = [&context] { return context.Link.Link_Connected; };
        Windows.Form_MSG = Shell->Create<TForm_MSG>(
            Program_Variant::ViretoGAS, Context.Language->Language(), Context.Language->Access(), std::move(links));
    }
    Windows.Form_Font = Shell->Create<TForm_Font>();
    Windows.Form_NY = Shell->Create<TForm_NY>();
    Windows.Form_Color = Shell->Create<TForm_Color>();

    // The controller link: the main window is its view, the port search window shows its search.
    Shell->Start_Link_Searching_In(*Windows.Form_ViretoGAS, *Windows.Form_Port);
    // From here on the steps use window pointers without testing them, so a new window must be
    // created above this point and the step that wires it belongs below.
    Connect_Client_Windows();
    Connect_Client_Search();
    Start_Link_Session();
    Wire_RPM_Scaler_And_Detection(Context, Windows);
    // A sound supplied from outside may be of another class; the cast then gives null and the
    // simulation is wired without a sound core.
    auto* sound = dynamic_cast<Program_Sound*>(Context.Sound);
    Wire_Sound_Sim_Drive(Context, Windows, sound ? &sound->Core() : nullptr);
    Wire_Mini_Configuration(Context, Windows);
    Wire_New_Car_Wizard(Context, Windows, Wizard_Links);
    Wire_Settings_And_About(Context, Windows);
    Shell->Attach_Link_Control();
    // Every key group of the Settings page is saved, loaded and reset through its hook: one left unset is a fault
    // of this program, stopped here rather than found as a setting that never reached the file.
    if (const QStringList missing = Settings_Hooks_Missing(Context.Settings->Hooks); !missing.isEmpty())
        qFatal("ViretoGAS: settings hooks not set: %s", qPrintable(missing.join(QStringLiteral(", "))));
}

ViretoGAS_Program::~ViretoGAS_Program()
{
    Finish();
}

// The cast is unchecked and relies on Start_Link_Session having given the shell a
// ViretoGAS_Link_Host; another host class there needs a change here too. After Finish the result
// is null.
ViretoGAS_Link_Host* ViretoGAS_Program::Host()
{
    return Shell ? static_cast<ViretoGAS_Link_Host*>(Shell->Link_Host()) : nullptr;
}

// Link_Owner and its firmware session must exist once Start_Session returns, because their log and
// request loop are taken below without a test. The shell is given the host; the main window just
// borrows a pointer to it, which Finish clears.
void ViretoGAS_Program::Start_Link_Session()
{
    Program_Context& context = Context;
    ViretoGAS_Link_Host& host
        = Shell->Start_Session(std::make_unique<ViretoGAS_Link_Host>(Context, *Windows.Form_ViretoGAS));
    Shell->Connect_Loader(*Windows.Form_Loader, *Windows.Form_MSG);
    TForm_QG_Error* errors = Windows.Form_QG_Error;
    // The error window works on the link's own log and loop, so it has to let go of them before
    // the link ends; the next line registers that with the shell.
    errors->Attach(&Context.Link_Owner->Firmware()->Log(), &Context.Link_Owner->Loop());
    Shell->Let_Go_Before_Link_Ends([errors] { errors->Attach(nullptr, nullptr); });
    // The frames on the wire as the window's Apply copies them into its fields (and Save traces them).
    Windows.Form_QG_Error->Set_Main_Fields([&context] {
        const Link_State& link = context.Link;
        // Lengths outside the frame buffer are cut so that Frame_Text is not asked for more bytes
        // than that: -1 gives 0, and Frame_Buffer_Size + 5 gives Frame_Buffer_Size.
        const int tx = std::clamp(link.Tx_Length, 0, Frame_Buffer_Size);
        const int rx = std::clamp(link.Rx_Length, 0, Frame_Buffer_Size);
        const uint8_t tx_length = uint8_t(tx);
        const uint8_t rx_length = uint8_t(rx);
        TForm_QG_Error::Main_Fields fields;
        fields.Tx_Count = Exchange_Log::Field_Text(&tx_length, 1);
        fields.Tx_Bytes = Exchange_Log::Frame_Text(link.Tx_Sent_Buffer.data(), tx);
        fields.Rx_Count = Exchange_Log::Field_Text(&rx_length, 1);
        fields.Rx_Bytes = Exchange_Log::Frame_Text(link.Rx_Buffer.data(), rx);
        return fields;
    });
    Windows.Form_ViretoGAS->Link_Host = &host;
    Connect_Password_Lock();
    host.Apply_Start_Up_Capabilities();
}

namespace
{

// The password window in the 2D program: the factory reset of the main window, the Settings page's box, the
// caption, and the first page after a close while locked.
class ViretoGAS_PSW_Window_Services : public Program_PSW_Window_Services
{
public:
    ViretoGAS_PSW_Window_Services(Program_Context& context, TForm_PSW& window, TForm_ViretoGAS& main)
        : Program_PSW_Window_Services(context, window)
        , Main(main)
    {
    }

    void Reset_To_Defaults() override { Main.Reset_To_Factory_Settings(); }
    void Set_Check_Password(bool on) override
    {
        // The setting is written directly as well as through the box, because setChecked emits no
        // signal when the box already has that state.
        Context.Settings->CheckPassword = on;
        Main.TabSheet_Settings->CheckBox_CheckPassword->setChecked(on);
    }
    void Refresh_Caption() override { Main.Show_Main_Caption(); }
    void Show_First_Page() override { Main.PageControl_ViretoGAS->setCurrentIndex(0); }
    QWidget* Main_Window() override { return &Main; }

private:
    TForm_ViretoGAS& Main;
};

} // namespace

void ViretoGAS_Program::Connect_Password_Lock()
{
    TForm_ViretoGAS* main = Windows.Form_ViretoGAS;
    Password_Lock& lock = Shell->Connect_Password_Lock(std::make_unique<ViretoGAS_Password_View>(Context, Windows));

    TForm_PSW* window = Windows.Form_PSW;
    window->Attach(&lock, std::make_unique<ViretoGAS_PSW_Window_Services>(Context, *window, *main));
    Shell->Let_Go_Before_Link_Ends([window] { window->Attach(nullptr, nullptr); });
}

// The search is driven by one toggle button: down begins it, a change of the text field feeds it,
// and up ends it. Controls are looked up by name, and one that the page lacks is left unwired
// while the rest still work. The car files, the configuration and the settings must exist by now,
// as the search is built on them.
void ViretoGAS_Program::Connect_Client_Search()
{
    Configuration_Page* page = Windows.Form_ViretoGAS->TabSheet_Configuration;
    Search = std::make_unique<Client_Search>(*Context.Car_File, *Context.Configuration, *Context.Settings);
    Client_Search* search = Search.get();
    // The client search shows what it found with the page's client fields and highlights the matching labels.
    auto show = [page, search] {
        page->Client().CFG_Show_Client_Data();
        page->Client().CFG_Show_Car_File_State();
        // The order is a contract with Highlight(): entry i here is lit by flag i there, and i is
        // also compared with Label_Car_Num. A new label has to take the same position in both.
        static const char* const Labels[Client_Label_Count] = { "Label_Car_Num", "Label_Car_Model", "Label_Car_Engine",
            "Label_Car_Jet", "Label_Date_Save", "Label_Date_Mounting", "Label_User_Name", "Label_User_Phone",
            "Label_User_Address", "Label_User_eMail" };
        for (int i = 0; i < Client_Label_Count; ++i)
            if (QWidget* label = page->Control(QLatin1String(Labels[i]))) {
                // Once the search is no longer active the flags do not count, so the call that
                // lights the labels also puts them back: the car number to red, the others to
                // their inherited colour through an empty style sheet.
                const bool lit = search->Active() && search->Highlight()[size_t(i)];
                label->setStyleSheet(lit ? QStringLiteral("color: blue;")
                                         : (i == Label_Car_Num ? QStringLiteral("color: red;") : QString()));
            }
    };
    if (auto* find = page->Control_As<QPushButton>(QStringLiteral("Button_CFG_User_Find")))
        QObject::connect(find, &QPushButton::toggled, page, [page, search, show](bool down) {
            auto* edit = page->Control_As<QLineEdit>(QStringLiteral("Edit_CFG_User_Find"));
            if (auto* again = page->Control(QStringLiteral("Button_CFG_User_Find_Again")))
                again->setEnabled(down);
            if (auto* new_client = page->Control(QStringLiteral("Button_CFG_User_New")))
                new_client->setEnabled(!down);
            if (down) {
                search->Begin();
                if (edit) {
                    edit->clear();
                    edit->setFocus();
                }
                return;
            }
            // The search ends before the field is cleared: clear() emits textChanged if there was
            // text, and the handler below takes the text as a search term for as long as Active()
            // holds. If End returns true the editor redraws the page first; show() follows in both
            // cases.
            const bool restored = search->End();
            if (edit)
                edit->clear();
            if (restored)
                page->Editor().CFG_Show();
            show();
        });
    if (auto* edit = page->Control_As<QLineEdit>(QStringLiteral("Edit_CFG_User_Find")))
        QObject::connect(edit, &QLineEdit::textChanged, page, [search, show](const QString& text) {
            if (!search->Active())
                return;
            search->Text_Changed(text);
            show();
        });
    if (auto* again = page->Control_As<QPushButton>(QStringLiteral("Button_CFG_User_Find_Again")))
        QObject::connect(again, &QPushButton::clicked, page, [search, show] {
            search->Again();
            show();
        });
    if (auto* view = page->Control_As<QPushButton>(QStringLiteral("Button_CFG_User_View")))
        QObject::connect(view, &QPushButton::clicked, Windows.Form_DTB, [this] { Windows.Form_DTB->show(); });
}

void ViretoGAS_Program::Connect_Client_Windows()
{
    Program_Context& context = Context;
    TForm_ViretoGAS* main = Windows.Form_ViretoGAS;
    auto text = [&context](const QString& key) { return context.Lang_Text(key); };
    DTB_Links links;
    links.Text = text;
    links.Folder = [&context] { return context.Car_File->Car_Folder(); };
    links.Read_Table = [&context](const QString& folder) { return Read_Client_Table(folder, *context.Settings); };
    links.Load_File = [&context, main](const QString& folder, const QString& file_name) {
        // Stored before the branch, because the request for the delayed load carries no path and
        // has to find it here.
        context.Car_File->CFG_Take_File_Path(folder, file_name);
        // While connected the file is loaded after the next reply; else at once.
        if (context.Link.Link_Connected && context.Link_Owner) {
            context.Request_Exchange(Request_Code::Load_Car_File, Request_Cause::Read);
            return;
        }
        main->TabSheet_Configuration->Client().CFG_Load_File();
    };
    links.Main_Window = [main]() -> QWidget* { return main; };
    Windows.Form_DTB->Set_Links(std::move(links));

    const QString history_file = Context.Paths.Base_Folder + QStringLiteral("/History.ver");
    Windows.Form_History->Set_Links(
        text, [history_file] { return history_file; }, [main]() -> QWidget* { return main; });
    QObject::connect(main->TabSheet_About->Button_About_History, &QPushButton::clicked, Windows.Form_History, [this] {
        Windows.Form_History->show();
        Windows.Form_History->History_Show();
    });
}

void ViretoGAS_Program::Start()
{
    if (Context.Settings->First_Argument_Access() == Access_Level::Errors_Show) {
        // The errors mode: the error window opens with the log's opening entry.
        if (Context.Link_Owner && Context.Link_Owner->Firmware()) {
            Context.Link_Owner->Firmware()->Set_Errors_Mode(true);
            Context.Link_Owner->Firmware()->Log().Log_RxTx_Event(0, 0, 0, 0, 0);
        }
        Windows.Form_QG_Error->show();
    }
    Windows.Form_ViretoGAS->Post_Start_Step();
    Windows.Form_ViretoGAS->Show_Placed();
    if (const QString told = Start_Up_Message(Context); !told.isEmpty())
        Context.Show_Message(4, told);
}

// Can run twice, from Run_ViretoGAS and from the destructor; the missing Shell marks the work as
// done. The order goes from users to what they use: the destroy handler runs with the windows and
// the link still there, then borrowed pointers are dropped, then the shell goes.
void ViretoGAS_Program::Finish()
{
    if (!Shell)
        return;
    Windows.Form_ViretoGAS->FormDestroy();
    Windows.Form_ViretoGAS->Link_Host = nullptr;
    Search.reset();
    // This sound can belong to the caller and live on after the windows, so its queue listener is
    // emptied before they are destroyed.
    if (auto* sound = dynamic_cast<Program_Sound*>(Context.Sound))
        sound->Core().Set_Queue_Listener({});
    Shell.reset();
    // Nulls the pointers that the shell's end has just made stale; Show_Message and
    // Enable_Main_Window rely on null to do nothing from now on.
    Windows = ViretoGAS_Windows();
    if (Sound && Context.Sound == Sound.get())
        Context.Sound = nullptr;
}

void ViretoGAS_Program::Listen_For_Siblings()
{
    TForm_ViretoGAS* window = Windows.Form_ViretoGAS;
    Program_Context& context = Context;
    Shell->Listen_For_Siblings(QStringLiteral("TForm_ViretoGAS"), [&context, window](std::function<void()> reply) {
        // The port is closed before the reply, so that the sibling does not get its answer while
        // the port is still held. The flag is set before close(), because close() runs the
        // window's close handling at once and that handling has to see it.
        context.Link_Control_Ptr()->Close_Port();
        reply();
        window->Closing_For_Sibling = true;
        window->close();
    });
}

int Run_ViretoGAS(int argc, char** argv)
{
    // The order of the locals matters: widgets need a QApplication, and the context is declared
    // before the program because the program refers to it until its destructor has run.
    QApplication application(argc, argv);
    Paint_Pass_Counter::Install_From_Environment(application);
    Program_Context context { Program_Variant::ViretoGAS };
    ViretoGAS_Program program(context, QCoreApplication::arguments());
    program.Listen_For_Siblings();
    program.Start();
    const int code = QApplication::exec();
    program.Finish();
    return code;
}
