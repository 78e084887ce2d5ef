/*
 * Runs the loader window: takes the link over, polls the controller's loader, lists the matching
 * firmware files and sends the chosen one. Show claims the link through Link_Owner, and from then
 * on each reply reaches Dispatch_Loader_Reply, which picks the next frame from the command last
 * sent: connect polls while idle, header and data frames in turn during a load. Load and a normal
 * Exit only leave a Pending_Action, carried out at the next reply so that a click does not cut
 * into an exchange. Time-out and watchdog restart or repeat lost work, and Close_Loader hands the
 * link back.
 */
#include "link/firmware_loader.h"
#include "link/controller_texts.h"
#include "link/firmware_version.h"
#include "link/link_state.h"
#include "link/link_timer.h"
#include "link/request_loop.h"
#include <QDir>
#include <QFileInfo>
#include <QLocale>
#include <algorithm>
#include <random>

namespace
{

// The command is byte 1 of each loader frame. Dispatch_Loader_Reply and Loader_Time_Out read it
// back from the sent buffer to tell which step a reply or a time-out belongs to.
constexpr uint8_t Command_Connect = 0x81;
constexpr uint8_t Command_Header = 0x83;
constexpr uint8_t Command_Data = 0x86;
constexpr int Connect_Reply_Length = 5;
constexpr int Ack_Length = 3;
constexpr int Old_Controller_Loader_Version = 230; // shown as 2.30
constexpr int List_Fill_Tick_Ms = 100;
constexpr int List_Done_Tick_Ms = 500;

// Texts of the loader's own that the language files may not have.
QString Own_English_Text(const QString& key)
{
    static const std::pair<const char*, const char*> texts[] = {
        { "Label_Loader_msg_Unchecked",
            "The sums of this file's scrambled records cannot be checked: load it only when you trust it." },
        { "Loader_Backup_Error", "The configuration could not be saved; the firmware was not loaded." },
        { "Loader_Switch_Question",
            "Switch the controller (firmware %1) into its loader? The controller stops its work and the link is handed "
            "to the loader until the loader closes. No firmware is written before you choose a file and confirm it." },
        { "Loader_Load_Question",
            "Write the firmware of the file %1 (version %2) into the controller? The controller holds firmware %3 now; "
            "it is replaced. Keep the ignition on until the load completes." },
        { "Loader_Version_Unknown", "unknown (no controller was identified when the loader opened)" },
    };
    for (const auto& [k, text] : texts)
        if (key == QLatin1String(k))
            return QString::fromLatin1(text);
    return {};
}

// True for 1 to 154 and 200 to 229. An unidentified controller has version 0 and does not count as
// old, so its loader gets a file list.
bool Old_Controller(int firmware)
{
    return (firmware >= 1 && firmware <= 154) || (firmware >= 200 && firmware <= 229);
}

uint32_t Default_Random()
{
    // Seeded once per thread; later calls continue the same sequence.
    static thread_local std::mt19937 generator { std::random_device {}() };
    return generator();
}

} // namespace

Firmware_Loader::Firmware_Loader(
    Link_State& link, Request_Loop& loop, Link_Timer_Factory& timers, Loader_Services services)
    : Link(link)
    , Loop(loop)
    , Services(std::move(services))
{
    // Send_HEX_Record_Header calls Random without testing it, so it must be set here. The
    // callbacks left empty are tested where they are used.
    if (!Services.Random)
        Services.Random = Default_Random;
    Timer_Loader = timers.Make_Timer(1000, [this] { Timer_LoaderTimer(); });
    Timer_Loader_List = timers.Make_Timer(List_Fill_Tick_Ms, [this] { Timer_Loader_ListTimer(); });
}

Firmware_Loader::~Firmware_Loader() = default;

// A service that returns nothing, or the key itself, counts as having no translation. The built-in
// English text comes next, and the bare key last, so a missing text still shows something.
QString Firmware_Loader::Text(const QString& key) const
{
    QString text = Services.Text ? Services.Text(key) : QString();
    if (text.isEmpty() || text == key) {
        const QString own = Own_English_Text(key);
        if (!own.isEmpty())
            return own;
    }
    return text.isEmpty() ? key : text;
}

void Firmware_Loader::Changed()
{
    if (Window)
        Window->Loader_Changed();
}

// ---- opening ----------------------------------------------------------------

void Firmware_Loader::Button_HEX_LoaderClick()
{
    // Forgets an earlier offer, so that opening the window by this button does not preselect a
    // version or press Load when the list is done.
    Bad_Version = false;
    Offered_Version = 0;
    if (Services.Main_Window_Style)
        Services.Main_Window_Style(false);
    if (Link.Link_Connected) {
        Open_Loader();
    } else {
        // Without an identified controller the files are chosen by the filters.
        Link.Firmware_Version = 0;
        Show();
    }
}

// With a connected controller of the scripted class the window does not open here: the exchange is
// requested first and the question comes before it, unless the caller says it is already
// confirmed. In the other cases the window opens directly.
void Firmware_Loader::Open_Loader(bool confirmed)
{
    if (Link.Link_Connected && Link.Protocol_Class() == Class_Scripted) {
        // The switch stops the controller's work and drops the link: only on the fitter's Yes.
        if (!confirmed
            && !Ask(Text(QStringLiteral("Loader_Switch_Question")).arg(Firmware_Text(Link.Firmware_Version))))
            return;
        // The switch-to-loader program ends by showing the window.
        if (Services.Request_Exchange)
            Services.Request_Exchange(Request_Code::Switch_To_Loader, Request_Cause::Confirmed_Question);
    } else {
        Show();
    }
}

bool Firmware_Loader::Ask(const QString& question) const
{
    // No one to ask is a No: nothing reaches the controller's firmware unasked.
    return Services.Ask_Yes_No && Services.Ask_Yes_No(question);
}

// Versions are kept as hundredths: 452 becomes "4.52" with the decimal sign of the locale. Zero or
// less means that no controller was identified.
QString Firmware_Loader::Firmware_Text(int version) const
{
    if (version <= 0)
        return Text(QStringLiteral("Loader_Version_Unknown"));
    return QLocale().toString(version / 100.0, 'f', 2);
}

// Opens the window and takes the link. The closing call to Handle_Loader_Disconnect sends the
// first connect poll and returns at once without Link_Owner, so the flag has to be set before it.
// A second call while the window owns the link changes nothing.
void Firmware_Loader::Show()
{
    // The link is handed over in several steps: it is checked once they are all done.
    Request_Loop::Link_Event event(Loop, "loader window opened");
    if (Link_Owner)
        return;
    // Copies from the moment of opening. The questions, the compatibility test and Last_Load use
    // them, whatever happens to the link state while the loader runs.
    Controller_Firmware = Link.Firmware_Version;
    Controller_Name = Link.Controller_Name;
    Window_Shown_Mark = true;
    Link_Owner = true;
    if (Services.Link_Owned)
        Services.Link_Owned(true);
    State = Loader_View_State {};
    State.Window_Visible = true;
    Timer_Loader->Stop();

    Loop.Sending_Timer().Stop();
    Loop.Show_Disconnected();
    if (Services.Enable_Main_Window)
        Services.Enable_Main_Window(false);

    // Must be 0 before Handle_Loader_Disconnect runs: a value of 1 to 4 left from an earlier
    // session would bring the ignition prompt instead of the help list.
    Version = 0;
    Version_Text.clear();
    Loop.Stop_Connect_Stabil();
    Ignition_State = Ignition::None;
    Restart = false;
    Connected = false;
    Pending_Action = Pending::None;
    if (Window)
        Window->Show_Loader_Window();
    Handle_Loader_Disconnect();
}

// ---- link ---------------------------------------------------------------------

void Firmware_Loader::Queue(int length, int expected)
{
    Link.Tx_Buffer[0] = Class_Loader;
    Link.Tx_Length = length;
    Link.Rx_Expected_Length = expected;
    Loop.Send_Packet();
}

void Firmware_Loader::Send_Loader_Connect()
{
    Link.Tx_Buffer[1] = Command_Connect;
    Link.Tx_Buffer[2] = Command_Connect;
    Link.Tx_Buffer[3] = Command_Connect;
    Queue(5, Connect_Reply_Length);
}

// Announces the record at File_Position, or completes the load when no bytes are left. It runs
// after a data frame was acknowledged, so reaching the end means that the last record was accepted
// too.
void Firmware_Loader::Send_HEX_Record_Header()
{
    if (!File_Open)
        return;
    if (File_Position >= File_Bytes.size()) {
        Load_Complete();
        return;
    }
    // Position and previous raw length before this record, kept so that Loader_Time_Out can step
    // back and decode the same header to the same length again.
    Record_Start = File_Position;
    Record_Start_Previous_Raw = Previous_Raw;
    const auto header = uint8_t(File_Bytes[File_Position]);
    Current_Record = Decode_HEX_Record_Header(File_Letter, header, Previous_Raw);
    if (File_Position + Current_Record.Data_Length + 2 > File_Bytes.size()) {
        // The file was checked when Load was pressed; this cannot happen, but a
        // load never reads past the end of its file.
        Abort_Load(Text(QStringLiteral("Loader_File_Error")));
        return;
    }
    ++File_Position;
    Previous_Raw = Current_Record.Raw_Length;
    // The header counts 1 here and the body n + 1 in Send_HEX_Record_Data. The gauge started at 1
    // for the device letter, so it keeps step with File_Position and ends at the file size.
    State.Gauge_Progress += 1;
    const int n = Current_Record.Data_Length;
    // Length of the data frame that follows: class, command, n data bytes and sum, plus the key
    // byte if scrambled. With n = 34 a plain record announces 37; with n = 66 a scrambled one
    // announces 70.
    const int data_frame = Current_Record.Type == HEX_Type_Scrambled ? n + 4 : n + 3;
    Link.Tx_Buffer[1] = Command_Header;
    // The remainder is 0 to 62 and stays in the low six bits, so the record type in the high two
    // bits arrives unchanged.
    Link.Tx_Buffer[2] = uint8_t((Services.Random() % 63) | Current_Record.Type);
    Link.Tx_Buffer[3] = uint8_t(data_frame);
    Queue(5, Ack_Length);
    Changed();
}

// Follows the acknowledged header frame: File_Position is already past the header byte and
// Current_Record describes the body, which holds n data bytes and one check or key byte.
void Firmware_Loader::Send_HEX_Record_Data()
{
    if (!File_Open)
        return;
    const int n = Current_Record.Data_Length;
    const auto* bytes = reinterpret_cast<const uint8_t*>(File_Bytes.constData());
    if (File_Position + n + 1 > File_Bytes.size()) {
        Abort_Load(Text(QStringLiteral("Loader_File_Error")));
        return;
    }
    Link.Tx_Buffer[1] = Command_Data;
    int length = 0;
    if (Current_Record.Type == HEX_Type_Scrambled) {
        // Stored bytes and key go out as they are: the controller unscrambles them.
        const uint8_t key = bytes[File_Position];
        std::copy_n(bytes + File_Position + 1, n, Link.Tx_Buffer.begin() + 2);
        // The key comes before the data in the file but after it in the frame.
        Link.Tx_Buffer[size_t(2 + n)] = key;
        length = n + 4;
    } else {
        // The record's own check byte stays behind: the frame has its sum.
        std::copy_n(bytes + File_Position, n, Link.Tx_Buffer.begin() + 2);
        length = n + 3;
    }
    // Both kinds of record have n + 1 bytes after the header, so the position lands on the next
    // header byte, or on the end of the file.
    File_Position += n + 1;
    State.Gauge_Progress += n + 1;
    ++Record_Count;
    Queue(length, Ack_Length);
    Changed();
}

// Heart of the exchange: each reply leads to the next frame, so the link keeps itself going. Both
// timers are stopped first, and the connect timer starts again once the next frame is queued. The
// Exit branch leaves it stopped, as Close_Loader starts the connection program instead.
void Firmware_Loader::Dispatch_Loader_Reply()
{
    Request_Loop::Link_Event event(Loop, "loader reply");
    if (!Link_Owner)
        return;
    Loop.Sending_Timer().Stop();
    Loop.Connect_Timer().Stop();
    // Waiting clicks go first, whatever command the reply answers. There is one slot: an Exit
    // pressed before the next reply replaces a waiting Load.
    if (Pending_Action == Pending::Load) {
        Pending_Action = Pending::None;
        Send_HEX_Record_Header();
        Loop.Connect_Timer().Start();
        return;
    }
    if (Pending_Action == Pending::Exit) {
        Pending_Action = Pending::None;
        Close_Loader();
        return;
    }
    switch (Link.Tx_Sent_Buffer[1]) {
    case Command_Connect:
        Version = Link.Rx_Buffer[2];
        // The 'g' format drops closing zeros: a reply byte of 235 shows as 2.35, one of 230 as
        // 2.3.
        Version_Text = QLocale().toString(Version / 100.0, 'g', 6);
        Device_Letter = char(Link.Rx_Buffer[3]);
        if (Old_Controller(Controller_Firmware)) {
            // Such a controller takes no new firmware: the prompt stays, nothing is listed.
            Send_Loader_Connect();
            break;
        }
        // Polls go on while idle, so the list and prompts are set up only at the first reply after
        // a disconnect. Otherwise each poll would start the list again.
        if (!Connected)
            Loader_Connected();
        // Restart stays set after this. A frame lost later in the same load then makes
        // Loader_Time_Out repeat only its record instead of starting from the beginning once more.
        if (Restart && File_Open) {
            // A frame of this load was lost: the load starts again from its first record.
            File_Position = 1;
            Previous_Raw = 0;
            Record_Count = 0;
            State.Gauge_Progress = 1;
            Send_HEX_Record_Header();
        } else {
            Send_Loader_Connect(); // the loader is polled while idle
        }
        break;
    case Command_Header:
        Send_HEX_Record_Data();
        break;
    case Command_Data:
        Send_HEX_Record_Header();
        break;
    default:
        Send_Loader_Connect();
        break;
    }
    Loop.Connect_Timer().Start();
    Changed();
}

// Chooses how to go on after a missing reply. An idle loader is polled again. The first loss in a
// load sets Restart and polls, and the reply starts the load from its first record. Later losses
// repeat the record, or only its header frame if that was the one lost.
void Firmware_Loader::Loader_Time_Out()
{
    if (!Link_Owner) {
        // A loader frame left over after the window closed: the link is the connection program's.
        Link.Tx_Length = 5;
        Loop.Start_Connect_Script();
        return;
    }
    const uint8_t command = Link.Tx_Sent_Buffer[1];
    if (command == Command_Connect || !File_Open) {
        Send_Loader_Connect();
    } else if (!Restart) {
        Restart = true;
        Send_Loader_Connect();
    } else if (command == Command_Data) {
        // Takes back the whole record, 1 for the header and n + 1 for the body, so the gauge
        // matches Record_Start again. A plain record of 34 data bytes takes back 36.
        State.Gauge_Progress = std::max(1, State.Gauge_Progress - (Current_Record.Data_Length + 2));
        File_Position = Record_Start;
        // Decoding the header has replaced Previous_Raw with this record's own length. Without the
        // old value a header that repeats the previous length could decode differently the second
        // time.
        Previous_Raw = Record_Start_Previous_Raw;
        --Record_Count;
        Send_HEX_Record_Header();
    } else {
        // The frame is still in the transmit buffer: it goes out again.
        Loop.Send_Packet();
    }
    Changed();
}

void Firmware_Loader::Loader_Watchdog()
{
    if (!Link_Owner)
        return;
    // No reply for long: whatever was under way starts again once the loader
    // answers; a pending Load or Exit stays.
    if (File_Open)
        Restart = true;
    Send_Loader_Connect();
}

// Sets the window back to its unconnected state and polls for the loader. It also serves as the
// last step of Show. An old controller gets only its prompt and the poll, and an open load keeps
// its file and position.
void Firmware_Loader::Handle_Loader_Disconnect()
{
    Request_Loop::Link_Event event(Loop, "loader disconnected");
    if (!Link_Owner)
        return;
    if (Old_Controller(Controller_Firmware)) {
        Send_Loader_Connect();
        Show_Old_Controller_Prompt();
        return;
    }
    Connected = false;
    State.Load_Enabled = false;
    Show_Connection(Text(QStringLiteral("Panel_Desconnect_Loader")), 48);
    if (File_Open) {
        // A load goes on by the time-out rules: a lost frame restarts it or
        // sends its record again, and the watchdog polls a vanished loader.
        Show_Help_List();
        Changed();
        return;
    }
    // Version still holds the last connect reply and is cleared only at the end, as it decides
    // here and at the stability reset below. 1 to 4 means that the loss belongs to the ignition
    // steps, so the prompt moves on instead of the help list returning.
    if (Version >= 1 && Version <= 4) {
        Show_Ignition_Prompt();
    } else {
        Timer_Loader_List->Stop();
        List_Filling = false;
        State.Files.clear();
        State.Selected = -1;
        Clear_File_Fields();
        Show_Help_List();
    }
    Filter.Filter_Mode = false;
    State.Filter.Device_Enabled = true;
    State.Gauge_Progress = 0;
    Send_Loader_Connect();
    if (Version == 0 || Version > 4)
        Loop.Reset_Connect_Stabil();
    Version = 0;
    Version_Text.clear();
    Changed();
}

// First connect reply after a disconnect. During a load only the prompt is renewed. Otherwise the
// file list is prepared, but a loader reporting 4 or less must first pass the ignition steps.
void Firmware_Loader::Loader_Connected()
{
    Connected = true;
    Show_Connection(Text(QStringLiteral("Panel_Connect_Loader")) + QStringLiteral(" : ") + Version_Text, 36);
    State.Load_Enabled = false;
    if (File_Open) {
        Show_Update_Prompt();
        return;
    }
    if (Version > 4) {
        // With version 3, for example, the first reply shows the off prompt, the disconnect that
        // follows shows the on prompt, and the next reply finds Ignition_State set and comes to
        // the list.
        Prepare_File_List();
    } else if (Ignition_State != Ignition::None) {
        Ignition_State = Ignition::None;
        // The blink timer recolours whatever prompt is shown, so it stops before the prompts of
        // the list appear.
        Timer_Loader->Stop();
        Prepare_File_List();
    } else {
        Show_Ignition_Prompt();
    }
}

// ---- window handlers -----------------------------------------------------------

void Firmware_Loader::Button_Loader_LoadClick()
{
    if (State.Selected < 0 || State.Selected >= int(State.Files.size()) || File_Open)
        return;
    // A copy, so path and name stay the same even if State.Files changes while the question or a
    // message is shown.
    const Loader_File_Entry entry = State.Files[size_t(State.Selected)];
    // Cleared before any of the tests, so a load started by the list timer is tried once and not
    // again after a refusal.
    Bad_Version = false;
    Restart = false;

    // Read and check the very bytes that will be sent; a listed file that has gone since is named as unreadable.
    QByteArray bytes;
    const HEX_File_Check check = Verify_HEX_File(entry.Path, &bytes);
    if (!check.Intact()) {
        if (Services.Show_Message)
            Services.Show_Message(Services.Error_Kind,
                Text(QStringLiteral("Loader_File_Error")) + QStringLiteral(" ") + entry.File_Name + QStringLiteral(": ")
                    + check.Reason(),
                Loader_Red);
        return;
    }

    // The fitter confirms the very file and sees what it replaces before the backup or any frame is written.
    if (!Ask(Text(QStringLiteral("Loader_Load_Question"))
                 .arg(entry.File_Name, check.Info.Version_Text, Firmware_Text(Controller_Firmware))))
        return;

    // Shown as it stands when no backup service is set; otherwise the service can replace it with
    // its own reason.
    QString error = QStringLiteral("no car-file writer");
    if (!Services.Save_Temp_File || !Services.Save_Temp_File(&error)) {
        if (Services.Show_Message)
            Services.Show_Message(Services.Error_Kind,
                Text(QStringLiteral("Loader_Backup_Error")) + QStringLiteral(" (") + error + QStringLiteral(")"),
                Loader_Red);
        return;
    }
    if (Services.Show_Message)
        Services.Show_Message(Services.Load_Started_Kind, QString(), Loader_Blue);

    // A list still being filled stops here: its steps would take the gauge and the prompt of the load.
    Timer_Loader_List->Stop();
    List_Filling = false;
    File_Bytes = bytes;
    File_Open = true;
    Loading_Version = Parse_Version_Text(check.Info.Version_Text);
    // Removes the record of an earlier load. Load_Complete alone fills it again, so after an
    // aborted or unfinished load it stays empty.
    Last_Load.reset();
    File_Letter = char(File_Bytes[0]);
    File_Position = 1;
    Previous_Raw = 0;
    Record_Count = 0;
    State.Gauge_Progress = 1;
    State.Gauge_Maximum = int(File_Bytes.size());
    State.Gauge_Colour = Loader_Gauge_Colour::Blue;
    Show_Update_Prompt();
    // The first header frame goes out from Dispatch_Loader_Reply when the running poll is
    // answered. Until then the locked controls keep the selection and the filters as they are.
    Pending_Action = Pending::Load;
    State.Controls_Locked = true;
    State.Load_Enabled = false;
    Changed();
}

void Firmware_Loader::Button_Loader_ExitClick()
{
    if (!Link_Owner)
        return;
    // Without a connection, or once a load has lost a frame, a reply may not come, so the window
    // closes at once. Otherwise the exchange under way is finished first and the next reply closes
    // it.
    if (!Connected || Restart)
        Close_Loader();
    else
        Pending_Action = Pending::Exit;
    if (Services.Main_Window_Style)
        Services.Main_Window_Style(true);
    Window_Shown_Mark = false;
    Changed();
}

// Ends the session and gives the link back. Link_Owner is cleared before the connection program
// starts, so later loader events no longer act on the link as its owner.
void Firmware_Loader::Close_Loader()
{
    Request_Loop::Link_Event event(Loop, "loader window closed");
    List_Paths.clear();
    Timer_Loader->Stop();
    Timer_Loader_List->Stop();
    List_Filling = false;
    if (Services.Enable_Main_Window)
        Services.Enable_Main_Window(true);
    Connected = false;
    Restart = false;
    // Remembered because the flag is cleared first: the service hears of the release only if the
    // link was really held, and by then the flag already shows it as free.
    const bool gives_back = Link_Owner;
    Link_Owner = false;
    if (gives_back && Services.Link_Owned)
        Services.Link_Owned(false);
    Window_Shown_Mark = false;
    Pending_Action = Pending::None;
    Close_HEX_File();
    State.Controls_Locked = false;
    State.Prompt.Over_List = false;
    State.Window_Visible = false;
    Link.Tx_Length = 5;
    Loop.Start_Connect_Script();
    if (Window)
        Window->Close_Loader_Window();
    Changed();
}

void Firmware_Loader::Close_HEX_File()
{
    File_Open = false;
    File_Bytes.clear();
    State.Gauge_Progress = 0;
}

// Reached when a header is due but the file has no bytes left. Polling goes on afterwards, with
// the controls unlocked for another choice.
void Firmware_Loader::Load_Complete()
{
    Last_Load = Completed_Load { Controller_Name, Controller_Firmware, Loading_Version };
    Close_HEX_File();
    Restart = false;
    // Has to follow Close_HEX_File, which sets the gauge to 0; the full gauge is what stays on
    // show.
    State.Gauge_Progress = State.Gauge_Maximum;
    State.Gauge_Colour = Loader_Gauge_Colour::Lime;
    Timer_Loader->Stop();
    Show_Prompt_Below(Text(QStringLiteral("Label_Loader_msg_Completion")), Loader_Green);
    State.Controls_Locked = false;
    Send_Loader_Connect();
}

// Ends a load that cannot go on, with the reason in the prompt and as a message. The window keeps
// the link and goes back to polling. Last_Load stays empty.
void Firmware_Loader::Abort_Load(const QString& reason)
{
    Close_HEX_File();
    Restart = false;
    State.Controls_Locked = false;
    Show_Prompt_Below(reason, Loader_Red);
    if (Services.Show_Message)
        Services.Show_Message(Services.Error_Kind, reason, Loader_Red);
    Send_Loader_Connect();
}

// ---- prompts -------------------------------------------------------------------

QString Firmware_Loader::Help_List_Text() const
{
    QString text;
    for (int n = 1; n <= 8; ++n)
        text += QString::number(n) + QStringLiteral(". ") + Text(QStringLiteral("Label_Loader_msg_Help_%1").arg(n))
            + QStringLiteral("\n\r");
    return text;
}

void Firmware_Loader::Show_Help_List()
{
    State.Prompt = Loader_Prompt {};
    State.Prompt.Text = Help_List_Text();
    State.Prompt.Colour = Loader_Blue;
    State.Prompt.Over_List = true;
    State.Prompt.Left_Aligned = true;
}

void Firmware_Loader::Show_Old_Controller_Prompt()
{
    State.Prompt = Loader_Prompt {};
    State.Prompt.Text = Text(QStringLiteral("Label_Loader_Prompt")) + QStringLiteral(" ")
        + QLocale().toString(Old_Controller_Loader_Version / 100.0, 'f', 2);
    State.Prompt.Colour = Loader_Red;
    State.Prompt.Over_List = true;
    State.Prompt.Large = true;
    Changed();
}

// Each call moves one step: from None to the blinking off prompt, from there to the steady on
// prompt. Loader_Connected sets the state back to None when the steps are done.
void Firmware_Loader::Show_Ignition_Prompt()
{
    State.Prompt = Loader_Prompt {};
    State.Prompt.Over_List = true;
    State.Prompt.Large = true;
    if (Ignition_State == Ignition::None) {
        Ignition_State = Ignition::Off_Shown;
        State.Prompt.Text = Text(QStringLiteral("Label_Loader_Prompt_off"));
        State.Prompt.Colour = Loader_Red;
        State.Prompt.Blinking = true;
        Blink_Red = true;
        Timer_Loader->Start();
    } else {
        Ignition_State = Ignition::On_Shown;
        State.Prompt.Text = Text(QStringLiteral("Label_Loader_Prompt_on"));
        State.Prompt.Colour = Loader_Blue;
        Timer_Loader->Stop();
    }
}

void Firmware_Loader::Show_Update_Prompt()
{
    Show_Prompt_Below(Text(QStringLiteral("Label_Loader_msg_UpDate_1")) + QStringLiteral("\n\r")
            + Text(QStringLiteral("Label_Loader_msg_UpDate_2")),
        Loader_Red);
}

// Starts from a fresh Loader_Prompt, so blinking, large letters and the place over the list do not
// carry over from the prompt before.
void Firmware_Loader::Show_Prompt_Below(const QString& text, uint32_t colour)
{
    State.Prompt = Loader_Prompt {};
    State.Prompt.Text = text;
    State.Prompt.Colour = colour;
}

void Firmware_Loader::Show_Connection(const QString& text, int colour_item)
{
    State.Connection_Text = text;
    State.Connection_Colour_Item = colour_item;
}

void Firmware_Loader::Timer_LoaderTimer()
{
    Blink_Red = !Blink_Red;
    State.Prompt.Colour = Blink_Red ? Loader_Red : Loader_Green;
    Changed();
}

// ---- the file list -------------------------------------------------------------

HEX_Compat_Context Firmware_Loader::Compat_Context() const
{
    HEX_Compat_Context context;
    context.Firmware_Version = Controller_Firmware;
    context.Controller_Name = Controller_Name;
    context.Loader_Letter = Device_Letter;
    context.Filter = Filter;
    context.Display_Names = Services.Display_Names;
    return context;
}

void Firmware_Loader::Prepare_File_List()
{
    const bool auto_filter = Services.Auto_Filter ? Services.Auto_Filter() : true;
    // Filtering by hand applies if it is already on, if no controller was identified to compare
    // with, or if the automatic filter is switched off. A missing service counts as switched on.
    Filter.Filter_Mode = Filter.Filter_Mode || Controller_Firmware == 0 || !auto_filter;
    Set_Up_Filters();
    Start_HEX_List_Fill();
}

// In filter mode the choices are reset to all devices and 4 cylinders, so a caller stores its own
// choice after this call. Without it the fields only show the connected controller.
void Firmware_Loader::Set_Up_Filters()
{
    Loader_Filter_View& view = State.Filter;
    if (Filter.Filter_Mode) {
        view.Group_Enabled = true;
        // "All" takes index 0, so the model at place i of the table is found at index i + 1.
        view.Devices = { QStringLiteral("All") };
        for (size_t i = 0; i < Model_Table().size(); ++i)
            view.Devices.append(Services.Display_Names[i].isEmpty() ? QString::fromLatin1(Model_Table()[i].Display_Name)
                                                                    : Services.Display_Names[i]);
        view.Device_Index = 0;
        view.Device_Enabled = true;
        Filter.Device.clear();
        Filter.Cylinders = 4;
        view.Cylinder_Text = QStringLiteral("4");
        view.Cylinder_Enabled = Device_Letter == 'T';
    } else {
        view.Group_Enabled = false;
        QString name = Controller_Name;
        name.remove(QLatin1Char('"'));
        view.Devices = { name };
        view.Device_Index = 0;
        const int cylinders = Services.Cylinder_Count ? Services.Cylinder_Count() : 4;
        view.Cylinder_Text = QString::number(cylinders);
        view.Cylinder_Enabled = false;
    }
}

// Collects only the paths; the timer then checks one file per tick, which lets the window respond
// and the gauge move. A running fill is dropped and begun again, so the method may be called at
// any filter change.
void Firmware_Loader::Start_HEX_List_Fill()
{
    QDir folder(QDir(Services.Base_Folder).filePath(QStringLiteral("HEX")));
    List_Paths.clear();
    const QFileInfoList found = folder.entryInfoList(QDir::Files | QDir::Hidden, QDir::Name | QDir::IgnoreCase);
    for (const QFileInfo& info : found)
        if (info.suffix().compare(QLatin1String("hex"), Qt::CaseInsensitive) == 0)
            List_Paths.append(info.filePath());
    State.Files.clear();
    State.Selected = -1;
    Clear_File_Fields();
    List_Next = 0;
    Preselect = 0;
    Compatible_Count = -1;
    Timer_Loader_List->Stop();
    // The end of an earlier fill left the interval at the longer List_Done_Tick_Ms.
    Timer_Loader_List->Set_Interval(List_Fill_Tick_Ms);
    if (!List_Paths.isEmpty()) {
        State.Gauge_Colour = Loader_Gauge_Colour::Blue;
        Show_Prompt_Below(Text(QStringLiteral("Label_Loader_msg_Filtering")), Loader_Blue);
        State.Gauge_Maximum = int(List_Paths.size());
        State.Gauge_Progress = 0;
        List_Filling = true;
        Timer_Loader_List->Start();
    } else {
        List_Filling = false;
        Show_Prompt_Below(Text(QStringLiteral("Label_Loader_msg_No_Files")), Loader_Blue);
    }
    Changed();
}

// Handles one path per call. List_Next moves on before the file is checked, so an unreadable or
// unsuitable file is passed over and the fill still comes to its end.
void Firmware_Loader::Add_Next_HEX_File()
{
    if (List_Next >= List_Paths.size())
        return;
    const QString path = List_Paths[List_Next++];
    State.Gauge_Progress = List_Next;
    Loader_File_Entry entry;
    entry.Path = path;
    entry.File_Name = QFileInfo(path).fileName();
    entry.Check = Verify_HEX_File(path);
    if (Is_HEX_File_Compatible(entry.Check, Compat_Context())) {
        // The count starts at -1, so the first compatible file makes it 1.
        Compatible_Count = std::max(Compatible_Count, 0) + 1;
        const HEX_List_Captions captions { Text(QStringLiteral("Label_Loader_File_Name")),
            Text(QStringLiteral("Label_Loader_File_Data")), Text(QStringLiteral("Label_Loader_File_Ver")) };
        entry.Line = HEX_List_Line(entry.File_Name,
            HEX_Model_Display_Name(entry.Check.Info.Model_Name, Services.Display_Names), entry.Check.Info, captions);
        if (entry.Check.Has_Scrambled)
            entry.Line += QStringLiteral("   (!)");
        // The line of the offered version is preselected; without one, the first.
        if (Offered_Version != 0 && entry.Check.Info.Version == Offered_Version)
            Preselect = int(State.Files.size());
        State.Files.push_back(entry);
    }
    if (List_Next >= List_Paths.size()) {
        Show_Prompt_Below(State.Files.empty() ? Text(QStringLiteral("Label_Loader_msg_No_Files"))
                                              : Text(QStringLiteral("Label_Loader_msg_Select")),
            Loader_Blue);
        // The timer runs on for one longer tick, so the full gauge and the preselected file stay
        // visible before Timer_Loader_ListTimer finishes the fill.
        Timer_Loader_List->Set_Interval(List_Done_Tick_Ms);
        if (Offered_Version != 0 && !State.Files.empty())
            Select_HEX_File(std::clamp(Preselect, 0, int(State.Files.size()) - 1));
    }
    Changed();
}

// While paths are left, each tick adds one file. The tick after the last one clears the gauge,
// stops the timer and may press Load for a firmware known to be bad.
void Firmware_Loader::Timer_Loader_ListTimer()
{
    if (List_Filling && List_Next < List_Paths.size()) {
        Add_Next_HEX_File();
        return;
    }
    State.Gauge_Progress = 0;
    Timer_Loader_List->Stop();
    List_Filling = false;
    // A known-bad firmware is replaced at once, but only by the very version
    // offered, and never by a file whose records cannot all be checked.
    if (Bad_Version && Offered_Version != 0 && State.Selected >= 0 && State.Selected < int(State.Files.size())) {
        const Loader_File_Entry& entry = State.Files[size_t(State.Selected)];
        // Pressing Load here still goes through the file check, the question and the backup, so
        // nothing is written without a Yes.
        if (entry.Check.Info.Version == Offered_Version && !entry.Check.Has_Scrambled)
            Button_Loader_LoadClick();
    }
    Changed();
}

void Firmware_Loader::Clear_File_Fields()
{
    State.File_Name_Field.clear();
    State.File_Date_Field.clear();
    State.File_Version_Field.clear();
    State.Load_Enabled = false;
}

// Shows a file's details and decides whether Load is allowed. A file that fails its check stays
// selected, but its fields are empty and Load is off.
void Firmware_Loader::Select_HEX_File(int index)
{
    if (index < 0 || index >= int(State.Files.size()))
        return;
    State.Selected = index;
    Loader_File_Entry& entry = State.Files[size_t(index)];
    // Checked again because the file may have changed since it was listed. The entry is a
    // reference, so the new result replaces the one in State.Files.
    entry.Check = Verify_HEX_File(entry.Path);
    if (!entry.Check.Intact()) {
        Clear_File_Fields();
        Show_Prompt_Below(Text(QStringLiteral("Loader_File_Error")) + QStringLiteral(" ") + entry.File_Name
                + QStringLiteral(": ") + entry.Check.Reason(),
            Loader_Red);
        Changed();
        return;
    }
    const HEX_File_Info& info = entry.Check.Info;
    State.File_Name_Field = HEX_Model_Display_Name(info.Model_Name, Services.Display_Names);
    State.File_Date_Field = info.Date;
    State.File_Version_Field = info.Version_Text;
    QString prompt = entry.File_Name;
    uint32_t colour = Loader_Blue;
    // Both notes only warn, in red: the file can still be loaded. The version note appears only
    // with manual filters, the other one in either mode.
    if (Filter.Filter_Mode && Is_No_Comparator_Version(info.Version)) {
        prompt += QStringLiteral("  ") + Text(QStringLiteral("Label_Loader_msg_NotCompVer"));
        colour = Loader_Red;
    }
    if (entry.Check.Has_Scrambled) {
        prompt += QStringLiteral("  ") + Text(QStringLiteral("Label_Loader_msg_Unchecked"));
        colour = Loader_Red;
    }
    Show_Prompt_Below(prompt, colour);
    // Needs a loader that answers and no load under way. A disconnect switches Load off again, and
    // the file must then be selected anew.
    State.Load_Enabled = Connected && !File_Open;
    Changed();
}

void Firmware_Loader::ListBox_Loader_File_ListClick(int index)
{
    // Locked from the Load click until the load completes, is aborted or the window closes, so
    // prompt and selection keep belonging to the file being sent.
    if (State.Controls_Locked)
        return;
    Select_HEX_File(index);
}

void Firmware_Loader::ComboBox_Loader_Filter_DeviceChange(int index)
{
    if (State.Controls_Locked || index < 0 || index >= State.Filter.Devices.size())
        return;
    // Rebuilding the filters resets index, device and cylinders, so it has to come before the
    // choice is stored below.
    if (!Filter.Filter_Mode) {
        Filter.Filter_Mode = true;
        Set_Up_Filters();
    }
    State.Filter.Device_Index = index;
    Filter.Device = index == 0 ? QString() : State.Filter.Devices[index];
    const int from_name = Cylinders_Of_Device_Filter(Filter.Device);
    // Only loaders with letter 'T' take the cylinder count from the device name; 0 means that the
    // name gives none, and the count stays as it was.
    if (Device_Letter == 'T' && from_name != 0) {
        Filter.Cylinders = from_name;
        State.Filter.Cylinder_Text = QString::number(from_name);
    }
    if (Filter.Device.isEmpty()) {
        State.Filter.Cylinder_Enabled = Device_Letter == 'T';
        // For the other letters the cylinder field is locked, so it goes back to 4 instead of
        // keeping a value that cannot be changed.
        if (Device_Letter != 'T') {
            Filter.Cylinders = 4;
            State.Filter.Cylinder_Text = QStringLiteral("4");
        }
    } else {
        State.Filter.Cylinder_Enabled = false;
    }
    Start_HEX_List_Fill();
}

void Firmware_Loader::ComboBox_Loader_Filter_CylinderChange(const QString& text)
{
    if (State.Controls_Locked)
        return;
    bool ok = false;
    const int cylinders = text.trimmed().toInt(&ok);
    // Text that is not a whole number, such as an empty field, leaves filter and list alone; " 6 "
    // is read as 6.
    if (!ok)
        return;
    if (!Filter.Filter_Mode) {
        Filter.Filter_Mode = true;
        Set_Up_Filters();
    }
    // Stored after Set_Up_Filters, which would put the count back to 4.
    Filter.Cylinders = cylinders;
    State.Filter.Cylinder_Text = QString::number(cylinders);
    Start_HEX_List_Fill();
}
