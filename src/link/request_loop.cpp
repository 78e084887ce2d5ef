#include "link/request_loop.h"
#include "config/config_members.h"
#include "link/frame_sum.h"
#include "link/link_port.h"
#include "link/link_protocols.h"
#include "link/link_quality.h"
#include "link/link_settings.h"
#include "link/link_state.h"
#include "link/link_timer.h"
#include "link/link_view.h"
#include <QRegularExpression>
#include <QStringList>
#include <algorithm>
#include <array>
#include <cstring>
#include <utility>

namespace
{

constexpr uint8_t Probe_Code = 0x21; // '!'
constexpr int Probe_Reply_Scripted = 4;
constexpr int Probe_Reply_Chained = 43;

bool Handled_Class(uint8_t frame_class)
{
    return frame_class == Class_Scripted || frame_class == Class_Chained || frame_class == Class_Loader;
}

} // namespace

Request_Loop::Request_Loop(Link_State& link, Link_Port& port, Link_Settings& settings, Link_View& view,
    Link_Timer_Factory& timers, Program_Variant variant)
    : Request_Loop(link, port, settings, view, timers, variant, Link_Timing::For(variant))
{
}

Request_Loop::Request_Loop(Link_State& link, Link_Port& port, Link_Settings& settings, Link_View& view,
    Link_Timer_Factory& timers, Program_Variant variant, const Link_Timing& timing)
    : Link(link)
    , Port(port)
    , Settings(settings)
    , View(view)
    , Timing_(timing)
    , Clock(timers)
    , Pending_Queue(link.Pending_Request, variant)
    , Search(link, port, settings, timers, timing)
{
    const int first_send = Timing_.Initial_Send_Interval_Ms > 0 ? Timing_.Initial_Send_Interval_Ms : Send_Delay_Ms();
    Timer_Sending = timers.Make_Timer(first_send, [this] { Timer_SendingTimer(); });
    Timer_Connect = timers.Make_Timer(Timing_.Watchdog_Ms, [this] { Timer_ConnectTimer(); });
    Timer_Check_Tx = timers.Make_Timer(Timing_.Check_Ms, [this] { Timer_Check_TxTimer(); });
    Timer_Connect_Stabil = timers.Make_Timer(first_send + Timing_.Quality_Extra_Ms, [this] { Connect_Stabil_Tick(); });
    Timer_Reopen = timers.Make_Timer(Timing_.Reopen_Ms, [this] { Open_Configured_Port(); });
    Timer_Live_Data = timers.Make_Timer(Timing_.Watchdog_Ms, [this] { Live_Data_Time_Out(); });
    Search.Set_Link_View(&view);
    Search.Set_Port_Opener([this](const QString& name) { Reopen_Port(name); });
}

Request_Loop::~Request_Loop() = default;

// ---- requests -------------------------------------------------------------

void Request_Loop::Send_Packet()
{
    Link_Event event(*this, "request queued");
    Stopped_By_Owner = false;
    Link.Link_Script_Stop = true;
    Link.Tx_Length = std::clamp(Link.Tx_Length, 1, Frame_Buffer_Size - 1);
    const int last = Link.Tx_Length - 1;
    Link.Tx_Buffer[size_t(last)] = Frame_Sum(Link.Tx_Buffer.data(), size_t(last));
    // A request built while another still waits for the send timer keeps the
    // countdown already running.
    if (!Link.Request_Ready && !Quieting) {
        Timer_Sending->Stop();
        Timer_Sending->Set_Interval(Send_Delay_Ms());
        // The first tick after the reply reads the send timer: it reads this interval now.
        Undo_Early_Quality_Step();
    }
    Timer_Sending->Start();
    Link.Request_Ready = true;
}

void Request_Loop::Send_Short_Request(uint8_t code)
{
    Link.Tx_Buffer[0] = Link.Tx_Sent_Buffer[0];
    Link.Tx_Buffer[1] = code;
    Link.Tx_Buffer[2] = code;
    Link.Tx_Buffer[3] = code;
    Send_Packet();
}

void Request_Loop::Send_Probe()
{
    Link_Event event(*this, "probe");
    // During a port search a port gets a few probes before the next one is
    // opened (which starts the connection script, and with it a probe, anew).
    if (Search.Running())
        Search.Count_Probe();
    const uint8_t previous = Link.Tx_Buffer[0];
    const uint8_t frame_class = previous == Class_Chained ? Class_Scripted : Class_Chained;
    Link.Tx_Buffer[0] = frame_class;
    Link.Tx_Buffer[1] = Probe_Code;
    Link.Tx_Buffer[2] = Probe_Code;
    Link.Tx_Buffer[3] = Probe_Code;
    Link.Tx_Length = 5;
    Link.Rx_Expected_Length = frame_class == Class_Scripted ? Probe_Reply_Scripted : Probe_Reply_Chained;
    Send_Packet();
}

void Request_Loop::Start_Connect_Script()
{
    Link_Event event(*this, "connection script started");
    if (Scripted)
        Scripted->Start_Connect_Script();
    else
        Send_Probe();
}

// ---- port and connection --------------------------------------------------

void Request_Loop::Start_Link()
{
    Link_Event event(*this, "link started");
    Stopped_By_Owner = false;
    if (Settings.Search_Port())
        Search.Start_Port_Search();
    else if (Port_In_Registry())
        Open_Configured_Port();
    else
        Start_Connect_Script();
}

void Request_Loop::Open_Configured_Port()
{
    Link_Event event(*this, "configured port opened");
    // A port that failed may still hold its handle: only a sound port the loop took as open is left alone.
    if (Link.Port_Open && Port.Connected() && Port.Port_Error() == 0) {
        Timer_Reopen->Stop();
        return;
    }
    const QString name = Settings.Port_Name();
    if (!Port_In_Registry()) {
        View.Show_Port_Status(QStringLiteral("%1: not found").arg(name), Colour_Port_Closed);
        Keep_Reopening();
        return;
    }
    Reopen_Port(name);
    if (Port.Connected()) {
        Timer_Reopen->Stop();
        return;
    }
    // Busy (another program holds it), no permission...: said with its reason, and tried again.
    const QString reason = Port.Open_Error();
    View.Show_Port_Status(reason.isEmpty() ? name : reason, Colour_Port_Closed);
    Keep_Reopening();
}

void Request_Loop::Keep_Reopening()
{
    // Listing the ports reads the system's device tree: once a second, not at every send tick.
    if (!Timer_Reopen->Enabled())
        Timer_Reopen->Start();
}

bool Request_Loop::Port_In_Registry()
{
    return Port.Listed(Settings.Port_Name());
}

void Request_Loop::Reopen_Port(const QString& name)
{
    Link_Event event(*this, "port reopened");
    Stopped_By_Owner = false;
    Port.Close();
    Port.Set_Port_Name(name);
    Port.Port_Error() = 0;
    Port.Open();
}

void Request_Loop::Close_Port()
{
    Link_Event event(*this, "port closed by its owner");
    Port.Close();
}

void Request_Loop::Stop_Link_Timers()
{
    Link_Event event(*this, "link timers stopped by their owner");
    Stopped_By_Owner = true;
    Awaiting_Reply = false;
    Quieting = false;
    Timer_Connect->Stop();
    Timer_Sending->Stop();
    Timer_Check_Tx->Stop();
    Timer_Connect_Stabil->Stop();
    Timer_Reopen->Stop();
    Timer_Live_Data->Stop();
    Quality_Step_Pending = false;
    Early_Step_Interval = 0;
}

void Request_Loop::Start_Watchdog()
{
    Link_Event event(*this, "watchdog started");
    // A failed or closed port is the send step's to reopen, which it does only while the watchdog is stopped.
    if (Link.Port_Open && Port.Port_Error() == 0 && !Timer_Connect->Enabled())
        Timer_Connect->Start();
}

void Request_Loop::Show_Connected()
{
    Link_Event event(*this, "controller identified");
    const bool newly = !Link.Link_Connected;
    Search.End_Search();
    Timer_Check_Tx->Start();
    Link.Link_Connected = true;
    Timer_Connect->Start();
    // Every loss after a connection shows its message again.
    Watchdog_Latched = false;
    Stop_Connect_Stabil();
    // A controller identified anew: nothing of the one before is shown for it. The faults of the replies before
    // still count: a link that keeps failing and reconnecting shows no 100 % at each identification.
    if (newly)
        Clear_Live_Data(true);
    View.Show_Connected_State();
}

void Request_Loop::Show_Disconnected()
{
    Link_Event event(*this, "link down");
    Link.Link_Connected = false;
    Timer_Connect->Stop();
    Stop_Connect_Stabil();
    Pending_Queue.Clear();
    Link_Lost();
    Clear_Live_Data(false);
    View.Show_Disconnected_State();
    // The version error waits for one more reply to close the program; a lost link closes it as that reply would.
    if (Close_After_Reply)
        View.Close_Main_Window();
}

void Request_Loop::Link_Lost()
{
    if (Chained)
        Chained->Link_Down();
    if (Link_Down_Hook)
        Link_Down_Hook();
    if (Clear_Firmware_Version)
        Clear_Firmware_Version();
}

void Request_Loop::Current_Data_Decoded()
{
    Link_Event event(*this, "current data decoded");
    Timer_Live_Data->Stop();
    Timer_Live_Data->Start();
    if (Live_Data_ == Live_Data_State::Live)
        return;
    Live_Data_ = Live_Data_State::Live;
    View.Show_Live_Data_State(Live_Data_);
}

void Request_Loop::Clear_Live_Data(bool wait_for_data)
{
    Timer_Live_Data->Stop();
    if (wait_for_data)
        Timer_Live_Data->Start();
    Live_Data_ = Live_Data_State::Cleared;
    if (Live_Data_Hook)
        Live_Data_Hook(Live_Data_);
    View.Show_Live_Data_State(Live_Data_);
}

void Request_Loop::Live_Data_Time_Out()
{
    Link_Event event(*this, "live-data timer fired");
    Timer_Live_Data->Stop();
    // Replies of other kinds may still come: the link stands, but its values are no longer current.
    Live_Data_ = Link.Link_Connected ? Live_Data_State::No_Data : Live_Data_State::Cleared;
    if (Live_Data_Hook)
        Live_Data_Hook(Live_Data_);
    View.Show_Live_Data_State(Live_Data_);
}

void Request_Loop::ComPortAfterOpen()
{
    Link_Event event(*this, "port opened");
    Stopped_By_Owner = false;
    if (!Port.Connected()) {
        ComPortAfterClose();
        return;
    }
    Timer_Reopen->Stop();
    Show_Disconnected();
    Link.Port_Open = true;
    View.Show_Port_Status(Settings.Port_Name(), Colour_Port_Open);
    View.Reset_Status_Messages();
    Start_Connect_Script();
}

void Request_Loop::ComPortAfterClose()
{
    Link_Event event(*this, "port closed");
    Port_Closed();
}

void Request_Loop::Port_Closed()
{
    Link_Event event(*this, "port closed");
    Show_Disconnected();
    View.Show_Port_Status(Settings.Port_Name(), Colour_Port_Closed);
    Link.Port_Open = false;
    Awaiting_Reply = false;
    Quieting = false;
    Timer_Check_Tx->Stop();
    Timer_Connect->Stop();
    // The send step keeps trying to reopen the port.
    Timer_Sending->Start();
}

void Request_Loop::Port_Failure()
{
    Link_Event event(*this, "port failed");
    Port_Closed();
    if (!Search.Running())
        Start_Connect_Script();
    Search.Port_Failed();
    Stop_Connect_Stabil();
}

// ---- send timer -----------------------------------------------------------

void Request_Loop::Timer_SendingTimer()
{
    Link_Event event(*this, "send timer fired");
    if (Port.Port_Error() == 0 || Timer_Connect->Enabled()) {
        if (Start_Quiet_Guard())
            return;
        if (Link.Tx_Buffer[1] == Probe_Code) {
            // An unanswered probe is repeated in the other class.
            Send_Probe();
            Send_Frame();
            return;
        }
        Timer_Sending->Stop();
        if (Link.Tx_Buffer[0] != Class_Chained && !Link.Request_Ready) {
            Reply_Time_Out();
            return;
        }
        Send_Frame();
        return;
    }
    // The port failed and the link is down: reopen it once the system lists it again.
    Keep_Reopening();
}

bool Request_Loop::Start_Quiet_Guard()
{
    const bool timed_out = Awaiting_Reply;
    Awaiting_Reply = false;
    Quieting = false;
    // Probes need no guard: the next one goes in the other class, whose echo a late reply cannot match.
    if (!timed_out || Link.Tx_Sent_Buffer[1] == Probe_Code || Timing_.Late_Reply_Guard_Ms <= 0)
        return false;
    Port.Purge();
    Quieting = true;
    Timer_Sending->Stop();
    Timer_Sending->Set_Interval(Timing_.Late_Reply_Guard_Ms);
    Timer_Sending->Start();
    return true;
}

void Request_Loop::Reply_Time_Out()
{
    View.Log_Exchange(Exchange_Event::Time_Out, 0, 0, 0, Link.Rx_Expected_Length);
    const uint8_t frame_class = Link.Tx_Sent_Buffer[0];
    const uint8_t command = Link.Tx_Sent_Buffer[1];
    if (frame_class == Class_Scripted) {
        if (command == '1' && Scripted)
            Scripted->Step_Back_And_Run(1); // the bulk announcement goes out again
        else if (command >= '2' && command <= '4' && Scripted)
            Scripted->Step_Back_And_Run(2); // announcement and bulk block again
        else if (!Scripted || !Scripted->Repeat_Lost_Frame())
            Send_Frame();
    } else if (frame_class == Class_Loader) {
        if (Loader)
            Loader->Loader_Time_Out();
        else
            Send_Frame();
    }
    View.Log_Exchange(Exchange_Event::Resent, 0, 0, 0, Link.Rx_Expected_Length);
}

void Request_Loop::Send_Frame()
{
    Link.Request_Ready = false;
    Sent_Length = std::clamp(Link.Tx_Length, 1, Frame_Buffer_Size - 1);
    std::memcpy(Link.Tx_Sent_Buffer.data(), Link.Tx_Buffer.data(), size_t(Sent_Length));
    if (Link.Port_Open || !Timing_.Send_Needs_Port_Open) {
        View.Show_Protocol_Activity(Colour_Protocol_Sent);
        View.Show_Tx_Frame(Link.Tx_Sent_Buffer.data(), Sent_Length);
        if (Port.Connected()) {
            // Bytes that came before this request cannot answer it: a stray reply whose receive event still waits
            // behind this send (a busy program) is dropped here, not taken for the request's reply.
            Port.Purge();
            Port.Write(Link.Tx_Sent_Buffer.data(), Sent_Length);
            if (Port.Port_Error() != 0) {
                Port_Failure();
            } else {
                Awaiting_Reply = true;
                Timer_Sending->Set_Interval(Timing_.Reply_Time_Out_Ms);
                Timer_Sending->Start();
                Take_Quality_Step_Early();
            }
        }
        return;
    }
    Keep_Reopening();
}

// ---- receive --------------------------------------------------------------

void Request_Loop::ComPortRxChar()
{
    Link_Event event(*this, "bytes received");
    if (!Link.Port_Open)
        return;
    if (Timing_.Ignore_Rx_While_Port_Error && Port.Port_Error() != 0)
        return;
    if (Quieting) {
        // A reply after its time-out: dropped, and the quiet time starts again.
        View.Show_Late_Reply();
        Port.Purge();
        Timer_Sending->Stop();
        Timer_Sending->Start();
        Count_Stray_Reply();
        return;
    }
    if (!Awaiting_Reply) {
        // No request on the line: a reply that came late or twice, or bytes of nothing. Taken, it would answer the
        // step whose request still waits for its reply delay, and that request would never go out. Dropped, and
        // the send timer keeps its countdown.
        Port.Purge();
        if (Port.Port_Error() != 0)
            Port_Failure();
        else
            Count_Stray_Reply();
        return;
    }
    Timer_Sending->Stop();
    const int expected = std::clamp(Link.Rx_Expected_Length, 3, Frame_Buffer_Size - 1);
    const int count = std::clamp(Port.Read(Link.Rx_Buffer.data(), expected), 0, expected);
    Link.Rx_Length = count;
    if (Port.Port_Error() != 0) {
        Port_Failure();
        return;
    }
    View.Show_Rx_Frame(Link.Rx_Buffer.data(), count);
    Reply_Verdict verdict = Reply_Verdict::Short;
    if (count == expected) {
        const uint8_t sum = Frame_Sum(Link.Rx_Buffer.data(), size_t(count - 1));
        const uint8_t last = Link.Rx_Buffer[size_t(count - 1)];
        const bool echo = Link.Rx_Buffer[0] == Link.Tx_Sent_Buffer[0] && Link.Rx_Buffer[1] == Link.Tx_Sent_Buffer[1];
        verdict = echo && last == sum ? Reply_Verdict::Sound : Reply_Verdict::Wrong;
        if (verdict == Reply_Verdict::Sound) {
            View.Show_Protocol_Activity(Colour_Protocol_Reply);
            const uint8_t frame_class = Link.Tx_Sent_Buffer[0];
            if (Handled_Class(frame_class)) {
                // Exactly one reply answers a request: whatever follows it is stray.
                Awaiting_Reply = false;
                Fault_Share.Add(true);
                Reset_Connect_Stabil();
                Dispatch_Reply(frame_class);
            } else {
                View.Log_Exchange(Exchange_Event::Unhandled_Class, sum, last, count, expected);
            }
        } else {
            View.Log_Exchange(Exchange_Event::Bad_Reply, sum, last, count, expected);
            Fault_Share.Add(false);
            if (last != sum)
                View.Show_Rx_Error_Frame(Link.Rx_Buffer.data(), count);
        }
        Port.Purge();
        if (Port.Port_Error() != 0) {
            Port_Failure();
            return;
        }
    } else {
        // The rest of a short reply comes with the next event and is counted afresh.
        View.Log_Exchange(
            Exchange_Event::Short_Reply, 0, count > 0 ? Link.Rx_Buffer[size_t(count - 1)] : 0, count, expected);
    }
    if (Close_After_Reply)
        View.Close_Main_Window();
    // A handled reply built the next request (reply delay); a failed one leaves
    // the time-out interval and the ready flag clear, and so acts as a time-out.
    Timer_Sending->Start();
    View.Reply_Judged(verdict);
    View.Refresh_Live_Displays();
    if (Reply_Hook)
        Reply_Hook();
}

void Request_Loop::Count_Stray_Reply()
{
    ++Stray_Replies;
    Fault_Share.Add(false);
    View.Log_Exchange(Exchange_Event::Stray_Reply, 0, 0, 0, Link.Rx_Expected_Length);
}

void Request_Loop::Dispatch_Reply(uint8_t frame_class)
{
    bool handled = false;
    if (frame_class == Class_Scripted && Scripted) {
        Scripted->Run_Link_Script();
        handled = true;
    } else if (frame_class == Class_Chained && Chained) {
        Chained->Dispatch_Chain_Reply();
        handled = true;
    } else if (frame_class == Class_Loader && Loader) {
        Loader->Dispatch_Loader_Reply();
        handled = true;
    }
    if (!handled)
        return;
    Watchdog_Latched = false;
    Timer_Connect->Stop();
    Timer_Connect->Start();
    // The next waiting exchange runs once the one before it was taken.
    Pending_Queue.Promote();
}

// ---- watchdog and check timer ---------------------------------------------

QString Request_Loop::Watchdog_Message(uint8_t frame_class, uint8_t command, bool percent_is_configuration)
{
    if (frame_class == Class_Scripted) {
        if (command == 0x22)
            return QStringLiteral("Error_CFG_Transmitt");
        if (command == 0x24 || command == 0x25 || command == 0x2B || command == 0x2C)
            return QStringLiteral("Error_CFG_Receiv");
        if (command >= 0x31 && command <= 0x34)
            return QStringLiteral("Error_Data_Transmitt");
    } else if (frame_class == Class_Chained) {
        if (command == 0x22 || (command >= 0x41 && command <= 0x5F))
            return QStringLiteral("Error_CFG_Transmitt");
        if (command == 0x24 || command == 0x2B || command == 0x2C || (command == 0x25 && percent_is_configuration))
            return QStringLiteral("Error_CFG_Receiv");
        if (command == 0x25)
            return QStringLiteral("Error_CLB_Receiv");
        if (command >= 0x61 && command <= 0x7F)
            return QStringLiteral("Error_CLB_Transmitt");
    }
    return {};
}

void Request_Loop::Report_Write_Given_Up(uint8_t command, const QString& what)
{
    Link_Event event(*this, "write given up");
    QString key = Watchdog_Message(Link.Tx_Sent_Buffer[0], command, Timing_.Chained_Percent_Is_Configuration);
    // Frames the watchdog's table does not name (car name, grid, service timer) carry data all the same.
    if (key.isEmpty())
        key = QStringLiteral("Error_Data_Transmitt");
    // The scripted class writes the configuration, a block or values of it, by '2'.
    if (command == '2')
        View.Configuration_Write_Given_Up();
    View.Show_Write_Given_Up(key, what);
}

namespace
{
// A number as its editor shows it, divided by its divisor. Flags, options and texts are named only.
QString Editor_Value(const Configuration_Class& values, const Member_Descriptor& d)
{
    if (d.Kind != Member_Kind::Integer)
        return {};
    const int value = Member_Int(values, d);
    if (d.Divisor <= 1)
        return QString::number(value);
    int digits = 0;
    for (int divisor = d.Divisor; divisor > 1 && divisor % 10 == 0; divisor /= 10)
        ++digits;
    return QString::number(double(value) / d.Divisor, 'f', digits);
}

// "Vaporizer temperature (°C)" with 35 reads "Vaporizer temperature 35 °C"; a caption without a unit of its own at
// its end takes the value after it.
QString Name_With_Value(const QString& name, const QString& value)
{
    if (value.isEmpty())
        return name;
    static const QRegularExpression unit(QStringLiteral("^(.*\\S)\\s*\\(([^()\\s]{1,8})\\)$"));
    const QRegularExpressionMatch m = unit.match(name);
    if (m.hasMatch())
        return m.captured(1) + u' ' + value + u' ' + m.captured(2);
    return name + u' ' + value;
}
} // namespace

QString Write_Given_Up_Text(const QString& key, const QString& what, const std::function<QString(const QString&)>& text)
{
    const QString transfer = text ? text(key) : key;
    if (what.isEmpty())
        return transfer;
    const QString form = text ? text(QStringLiteral("Write_Not_Confirmed")) : QString();
    if (!form.contains(QLatin1String("%1")))
        return transfer + u' ' + what;
    return form.arg(what);
}

QString Request_Loop::Parameter_Names(
    uint8_t code, const std::function<QString(const QString&)>& text, const Configuration_Class* values)
{
    QStringList names;
    for (const Member_Descriptor& d : Member_Table()) {
        if (code == 0 || d.Code != code)
            continue;
        QString name = d.Key_Text();
        for (const QString& key : { Member_Comment_Key(d), QStringLiteral("Label_CFG_") + d.Key_Text(),
                 QStringLiteral("Value_Name_") + d.Key_Text() }) {
            // A text no language knows is empty (Sorvik shows the key itself): the next key is asked.
            const QString shown = key.isEmpty() || !text ? QString() : text(key);
            if (!shown.isEmpty() && shown != key) {
                name = shown;
                break;
            }
        }
        names.append(values ? Name_With_Value(name, Editor_Value(*values, d)) : name);
    }
    return names.join(QStringLiteral(", "));
}

void Request_Loop::Timer_ConnectTimer()
{
    Link_Event event(*this, "watchdog fired");
    View.Show_Watchdog_Indicator();
    // The transfer that failed is the last frame sent, before the restart below builds a probe.
    const uint8_t failed_class = Link.Tx_Sent_Buffer[0];
    const uint8_t failed_command = Link.Tx_Sent_Buffer[1];
    Timer_Sending->Stop();
    Awaiting_Reply = false;
    Quieting = false;
    Pending_Queue.Clear();
    View.Log_Exchange(Exchange_Event::Resent, 0, 0, 0, Link.Rx_Expected_Length);
    const bool loader_owns = Loader && Loader->Owns_Link();
    if (Link.Link_Connected) {
        ComPortAfterOpen();
    } else if (!loader_owns) {
        Link_Lost();
        Start_Connect_Script();
    } else {
        // The send timer was stopped above: the loader polls again on its own rules.
        Loader->Loader_Watchdog();
    }
    if (!Watchdog_Latched) {
        View.Show_Transfer_Failed();
        Watchdog_Latched = true;
        const QString key = Watchdog_Message(failed_class, failed_command, Timing_.Chained_Percent_Is_Configuration);
        // A class-0x35 value that never got its answer is named: the watchdog is where its write is given up.
        const QString what = failed_class == Class_Chained && failed_command >= 0x41 && failed_command <= 0x5F
            ? Parameter_Names(failed_command)
            : QString();
        if (!key.isEmpty() && !what.isEmpty()) {
            View.Configuration_Write_Given_Up();
            View.Show_Write_Given_Up(key, what);
            Watchdog_Latched = false;
        } else if (!key.isEmpty()) {
            View.Show_Link_Message(key);
            Watchdog_Latched = false;
        }
    }
    View.Log_Exchange(Exchange_Event::Watchdog_End, 0, 0, 0, Link.Rx_Expected_Length);
}

void Request_Loop::Timer_Check_TxTimer()
{
    Link_Event event(*this, "check timer fired");
    if (!Timer_Sending->Enabled())
        Timer_Sending->Start();
    if (!Timer_Connect->Enabled())
        Timer_Connect->Start();
}

// ---- liveness --------------------------------------------------------------

Request_Loop::Link_Event::Link_Event(Request_Loop& loop, const char* who)
    : Loop(loop)
{
    if (Loop.Event_Depth++ == 0)
        Loop.Event_Name = who;
}

Request_Loop::Link_Event::~Link_Event()
{
    if (--Loop.Event_Depth == 0)
        Loop.Check_Liveness();
}

bool Request_Loop::Link_Moves_On() const
{
    // The quality, live-data and loader timers only show: none of them sends or reopens anything.
    return Awaiting_Reply || Timer_Sending->Enabled() || Timer_Connect->Enabled() || Timer_Check_Tx->Enabled()
        || Timer_Reopen->Enabled() || Search.Timer_Running();
}

QString Request_Loop::Idle_Link_State() const
{
    const auto on = [](const Link_Timer& timer) {
        return timer.Enabled() ? QStringLiteral("on (%1 ms)").arg(timer.Interval()) : QStringLiteral("off");
    };
    const auto frame = [](const std::array<uint8_t, Frame_Buffer_Size>& buffer) {
        return QStringLiteral("%1 %2").arg(buffer[0], 2, 16, QLatin1Char('0')).arg(buffer[1], 2, 16, QLatin1Char('0'));
    };
    return QStringLiteral("after \"%1\": port %2 open%3, %4, loader %5; last sent %6, next %7 (%8); send timer %9, "
                          "watchdog %10, check timer %11, reopen timer %12, quality timer %13, live-data timer %14, "
                          "port search %15")
        .arg(QString::fromLatin1(Event_Name), Settings.Port_Name(),
            !Port.Connected()            ? QStringLiteral(" but the port is closed")
                : Port.Port_Error() != 0 ? QStringLiteral(" with a port error")
                                         : QString(),
            Link.Link_Connected ? QStringLiteral("connected") : QStringLiteral("not connected"),
            Loader && Loader->Owns_Link() ? QStringLiteral("owns the link") : QStringLiteral("idle"),
            frame(Link.Tx_Sent_Buffer), frame(Link.Tx_Buffer),
            Link.Request_Ready ? QStringLiteral("ready") : QStringLiteral("not ready"), on(*Timer_Sending))
        .arg(on(*Timer_Connect), on(*Timer_Check_Tx), on(*Timer_Reopen), on(*Timer_Connect_Stabil),
            on(*Timer_Live_Data), Search.Running() ? QStringLiteral("running") : QStringLiteral("off"));
}

void Request_Loop::Check_Liveness()
{
    if (!Link.Port_Open || Stopped_By_Owner)
        return;
    // A port the link takes as open but that is closed moves nothing on either: every send goes nowhere.
    const bool port_gone = !Port.Connected();
    if (!port_gone && Link_Moves_On())
        return;
    ++Breaches;
    const QString state = Idle_Link_State();
    if (First_Breach.isEmpty()) {
        First_Breach = state;
        qWarning("Link idle with its port open, resumed: %s", qUtf8Printable(state));
    } else {
        qWarning("Link idle with its port open again (%d times), resumed", Breaches);
    }
    View.Log_Exchange(Exchange_Event::Idle_Link_Resumed, 0, 0, 0, Link.Rx_Expected_Length);
    if (port_gone) {
        // The port is reopened as after any close.
        Port_Closed();
        return;
    }
    // The step under way goes on as after a time-out (the request ready goes out, the last one is repeated), and the
    // watchdog starts the connection again should that not bring a reply.
    Timer_Sending->Start();
    if (Port.Port_Error() == 0)
        Timer_Connect->Start();
}

// ---- link quality ---------------------------------------------------------

void Request_Loop::Reset_Connect_Stabil()
{
    Link_Event event(*this, "link quality reset");
    const int first_tick = Send_Delay_Ms() + Timing_.Quality_Extra_Ms;
    Restart_Quality_Timer(first_tick);
    Quality_Step_Pending = true;
    Quality_Setup_Due = Clock.Now_Ms() + first_tick;
    Early_Step_Interval = 0;
    Quality = Fault_Share.Percent();
    View.Show_Link_Quality(Quality, Quality_Colour_Item(Quality));
}

// The first tick after a reply only takes the step, from the send timer's interval once the request has gone out
// (the reply time-out). When the request goes out before that tick, the step is taken with the request and the
// tick is left out: the timer's next tick is the first fall, at the time it would have come after that first tick.
// The quality falls at the same times by the same steps, and the program wakes once less an exchange.
void Request_Loop::Take_Quality_Step_Early()
{
    if (!Quality_Step_Pending || !Timer_Connect_Stabil->Enabled())
        return;
    const int64_t left = Quality_Setup_Due - Clock.Now_Ms();
    if (left <= 0)
        return;
    Early_Step_Interval = Take_Quality_Step();
    Restart_Quality_Timer(int(left) + Early_Step_Interval);
}

// The send timer's interval changed before the first tick after the reply: that tick comes after all and reads it.
void Request_Loop::Undo_Early_Quality_Step()
{
    if (Early_Step_Interval == 0 || !Timer_Connect_Stabil->Enabled())
        return;
    const int64_t left = Quality_Setup_Due - Clock.Now_Ms();
    if (left <= 0)
        return;
    Early_Step_Interval = 0;
    Quality_Step_Pending = true;
    Restart_Quality_Timer(int(left));
}

int Request_Loop::Send_Delay_Ms() const
{
    return std::clamp(Settings.Reply_Delay(), 1, 999);
}

// The step of the fall, from the reply delay and the send timer's interval: the decrement is kept, the pace between
// two falls returned.
int Request_Loop::Take_Quality_Step()
{
    Quality_Step_Pending = false;
    const Quality_Step step = Compute_Quality_Step(Send_Delay_Ms(), Timer_Sending->Interval());
    Decrement = step.Decrement;
    return step.Interval_Ms;
}

void Request_Loop::Restart_Quality_Timer(int interval_ms)
{
    Timer_Connect_Stabil->Stop();
    Timer_Connect_Stabil->Set_Interval(interval_ms);
    Timer_Connect_Stabil->Start();
}

void Request_Loop::Connect_Stabil_Tick()
{
    Link_Event event(*this, "link-quality timer fired");
    if (Early_Step_Interval > 0) {
        // The first fall after a step taken early: the ticks go on at the step's pace.
        Timer_Connect_Stabil->Set_Interval(std::exchange(Early_Step_Interval, 0));
    }
    if (Quality_Step_Pending) {
        // First tick after a reply: the request has gone out, so the send timer
        // now holds the reply time-out.
        Restart_Quality_Timer(Take_Quality_Step());
        return;
    }
    Quality = std::max(0, Quality - Decrement);
    View.Show_Link_Quality(Quality, Quality_Colour_Item(Quality));
    if (Quality > 0)
        return;
    const bool loader_owns = Loader && Loader->Owns_Link();
    if (loader_owns)
        Loader->Handle_Loader_Disconnect();
    // One late reply does not unmake an identified controller, neither while connected nor while the connection
    // still reads it (the reading goes on to polling, whose replies are read by that version): the version goes
    // with the link (watchdog, disconnect, port failure), not with the quality.
    if (loader_owns && Clear_Firmware_Version)
        Clear_Firmware_Version();
    if (Link.Link_Connected && !loader_owns) {
        // "0%" stays in the colour of its band: the connection's own colour would show a failing link as sound.
        Timer_Connect_Stabil->Stop();
        Quality_Step_Pending = false;
        return;
    }
    Stop_Connect_Stabil();
}

void Request_Loop::Stop_Connect_Stabil()
{
    Link_Event event(*this, "link quality stopped");
    Timer_Connect_Stabil->Stop();
    Quality_Step_Pending = false;
    Early_Step_Interval = 0;
    View.Stop_Link_Quality_Display();
}
