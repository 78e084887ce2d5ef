#include "link/link_health.h"
#include "link/link_quality.h"
#include <algorithm>

namespace
{

constexpr uint8_t Current_Data_Code = 0x23; // '#'
constexpr int Check_Interval_Ms = 250;

} // namespace

const char* Link_Fault_Key(Link_Fault fault)
{
    switch (fault) {
    case Link_Fault::No_Reply:
        return "Link_Fault_No_Reply";
    case Link_Fault::Bad_Sum:
        return "Link_Fault_Bad_Sum";
    case Link_Fault::Late_Reply:
        return "Link_Fault_Late_Reply";
    case Link_Fault::None:
        break;
    }
    return "";
}

Link_Status_Fields Link_Status_Line(const Link_Status& status, const std::function<QString(const QString&)>& text)
{
    const auto words
        = [&text](const char* key) { return text ? text(QString::fromLatin1(key)) : QString::fromLatin1(key); };
    using S = Link_Status::State;
    Link_Status_Fields fields;
    fields.Port = { status.Port, status.Now == S::Port_Closed ? Colour_Port_Closed : Colour_Port_Open };
    switch (status.Now) {
    case S::Port_Closed:
    case S::Searching:
        fields.Connection = { words("Panel_ConnectStatus_Not_Connect"), Colour_Disconnected };
        break;
    case S::Loader:
        // The loader's own label while it owns the link; the port is fine.
        fields.Connection = { words("Label_Connect_Loader"), Colour_Port_Open };
        break;
    case S::No_Controller: {
        const QString form = words("Port_No_Controller");
        fields.Port
            = { form.contains(QLatin1String("%1")) ? form.arg(status.Port) : status.Port, Colour_Port_No_Controller };
        fields.Connection = { words("Panel_ConnectStatus_Not_Connect"), Colour_Disconnected };
        break;
    }
    case S::No_Data: {
        QString line = words("Panel_ConnectStatus_No_Data");
        if (status.Fault != Link_Fault::None)
            line += QStringLiteral(": ") + words(Link_Fault_Key(status.Fault));
        fields.Connection = { line, Colour_No_Data };
        break;
    }
    case S::Live:
        fields.Connection = { QString(), Colour_Connected };
        break;
    }
    if (status.Now == S::Live || status.Now == S::No_Data)
        fields.Percent = { QString::number(status.Percent) + QLatin1Char('%'), Quality_Colour_Item(status.Percent) };
    else if (status.Now == S::Loader)
        fields.Percent = { QString(), fields.Connection.Colour_Item }; // the loader's window shows its own
    else
        fields.Percent = { QStringLiteral("0%"), fields.Connection.Colour_Item };
    return fields;
}

Link_Health_View::Link_Health_View(Link_View& inner, Link_Timer_Factory& timers)
    : Inner(inner)
    , Clock(timers)
    , Timer_Check(timers.Make_Timer(Check_Interval_Ms, [this] { Check(); }))
    , Timer_No_Controller(timers.Make_Timer(No_Controller_Ms, [this] { No_Controller(); }))
{
}

Link_Health_View::~Link_Health_View() = default;

int Link_Health_View::Percent() const
{
    // Nothing counted is nothing answered: no percentage before the first current-data reply.
    if (Count == 0)
        return 0;
    int answered = 0;
    for (int i = 1; i <= Count; ++i)
        answered += Answered[size_t((Next - i + Window) % Window)] ? 1 : 0;
    return answered * 100 / Count;
}

bool Link_Health_View::In_Streak(int64_t now) const
{
    // Identified again soon after the last identification ended: the watchdog's restart, not a new controller.
    return Identified || (Data_Or_Identified_Ms >= 0 && Disconnected_Ms >= 0 && now - Disconnected_Ms < Loss_Ms);
}

void Link_Health_View::Publish()
{
    // Told once per change of what the status line says; the live percentage follows the replies on its own.
    const Link_Status status = Status();
    Link_Status told = status;
    if (told.Now == Link_Status::State::Live)
        told.Percent = Last_Published.Percent;
    if (Published && told == Last_Published)
        return;
    Published = true;
    Last_Published = told;
    Inner.Show_Link_Status(status);
}

void Link_Health_View::Loader_Owns_Link(bool owns)
{
    if (owns == Loader_Owns)
        return;
    Loader_Owns = owns;
    No_Controller_Shown = false;
    Timer_No_Controller->Stop();
    if (owns) {
        // Whatever was being read is over: the loader talks to the controller now.
        if (Data_Stopped)
            Data_Stopped();
    } else if (Port_Open && !Identified) {
        // Given back: the port warning comes if nobody answers as a controller from now on.
        Timer_No_Controller->Start();
    }
    Publish();
}

void Link_Health_View::Show_Connected_State()
{
    const int64_t now = Clock.Now_Ms();
    if (!In_Streak(now)) {
        Data_Or_Identified_Ms = now;
        No_Data_Shown = false;
        Last_Fault = Link_Fault::None;
        Count = 0;
        Next = 0;
        Current_Data_Open = false;
    }
    Identified = true;
    // The loss time is watched while a controller is identified; nothing else needs the clock.
    Timer_Check->Start();
    Timer_No_Controller->Stop();
    No_Controller_Shown = false;
    Inner.Show_Connected_State();
    if (No_Data_Shown)
        Show_No_Data();
    Publish();
}

void Link_Health_View::Show_Disconnected_State()
{
    if (Identified)
        Disconnected_Ms = Clock.Now_Ms();
    Identified = false;
    Timer_Check->Stop();
    // Nothing is received from a controller that is gone.
    if (Data_Stopped)
        Data_Stopped();
    Inner.Show_Disconnected_State();
    // The controller went away while its port stays open: the port field says so again after a while (not while
    // the loader owns the link: nobody answers as a controller then, which is its work).
    if (Port_Open && !Loader_Owns)
        Timer_No_Controller->Start();
    Publish();
}

Link_Status Link_Health_View::Status() const
{
    Link_Status status;
    status.Port = Port_Text;
    status.Fault = Last_Fault;
    status.Percent = Percent();
    using S = Link_Status::State;
    if (!Port_Open)
        status.Now = S::Port_Closed;
    else if (Loader_Owns)
        status.Now = S::Loader;
    else if (Identified)
        status.Now = No_Data_Shown ? S::No_Data : S::Live;
    else
        status.Now = No_Controller_Shown ? S::No_Controller : S::Searching;
    return status;
}

void Link_Health_View::No_Controller()
{
    Timer_No_Controller->Stop();
    if (Identified || !Port_Open || Loader_Owns)
        return;
    if (Data_Stopped)
        Data_Stopped();
    No_Controller_Shown = true;
    Publish();
}

void Link_Health_View::Show_Port_Status(const QString& text, int colour_item)
{
    if (colour_item == Colour_Port_Closed) {
        // The port closed: whatever comes next is a new connection.
        Data_Or_Identified_Ms = -1;
        Disconnected_Ms = -1;
        No_Data_Shown = false;
        Current_Data_Open = false;
        Timer_Check->Stop();
        Port_Open = false;
        Timer_No_Controller->Stop();
    } else if (colour_item == Colour_Port_Open) {
        Port_Open = true;
        if (Identified)
            Timer_Check->Start();
        if (!Identified && !Loader_Owns) {
            Timer_No_Controller->Stop();
            Timer_No_Controller->Start();
        }
    }
    Port_Text = text;
    No_Controller_Shown = false;
    Inner.Show_Port_Status(text, colour_item);
    Publish();
}

void Link_Health_View::Show_Link_Quality(int percent, int colour_item)
{
    // The loader's exchanges are its own: its window shows their quality.
    if (Loader_Owns) {
        Inner.Show_Link_Quality(percent, colour_item);
        return;
    }
    // Without an identified controller nothing is answered: 0 % in the colour of the status.
    if (!Identified) {
        Inner.Show_Link_Quality(0, Link_Status_Line(Status(), {}).Percent.Colour_Item);
        return;
    }
    const int shown = std::min(percent, Percent());
    Inner.Show_Link_Quality(shown, Quality_Colour_Item(shown));
}

void Link_Health_View::Stop_Link_Quality_Display()
{
    Inner.Stop_Link_Quality_Display();
    if (Identified && No_Data_Shown)
        Inner.Show_Link_Quality(Percent(), Quality_Colour_Item(Percent()));
}

void Link_Health_View::Show_Tx_Frame(const uint8_t* bytes, int count)
{
    if (Awaiting && !Reply_Read)
        Last_Fault = Late_Seen ? Link_Fault::Late_Reply : Link_Fault::No_Reply;
    Awaiting = true;
    Reply_Read = false;
    Late_Seen = false;
    Sent_Command = count > 1 ? bytes[1] : 0;
    // A current-data request still open when the next frame goes out was not answered soundly.
    if (Current_Data_Open)
        Record_Current_Data(false);
    Current_Data_Open = Sent_Command == Current_Data_Code && Identified;
    Inner.Show_Tx_Frame(bytes, count);
}

void Link_Health_View::Show_Rx_Frame(const uint8_t* bytes, int count)
{
    Reply_Read = true;
    Inner.Show_Rx_Frame(bytes, count);
}

void Link_Health_View::Show_Late_Reply()
{
    Late_Seen = true;
    Last_Fault = Link_Fault::Late_Reply;
    Inner.Show_Late_Reply();
}

void Link_Health_View::Record_Current_Data(bool valid)
{
    // Counted once decided: a request still waiting for its reply is neither answered nor lost yet.
    Current_Data_Open = false;
    Answered[size_t(Next)] = valid;
    Next = (Next + 1) % Window;
    Count = std::min(Count + 1, Window);
}

void Link_Health_View::Reply_Judged(Reply_Verdict verdict)
{
    // The first reply read for the frame sent decides it, as the loop judged it.
    if (Reply_Read && Awaiting) {
        Awaiting = false;
        if (verdict == Reply_Verdict::Wrong)
            Last_Fault = Link_Fault::Bad_Sum;
        if (verdict == Reply_Verdict::Sound && Current_Data_Open) {
            Record_Current_Data(true);
            Data_Or_Identified_Ms = Clock.Now_Ms();
            if (No_Data_Shown) {
                No_Data_Shown = false;
                Inner.Show_Live_Data_State(Live_Data_State::Live);
                Publish();
            }
        }
    }
    Inner.Reply_Judged(verdict);
}

void Link_Health_View::Show_Live_Data_State(Live_Data_State state)
{
    if (state == Live_Data_State::Live)
        No_Data_Shown = false;
    if (state == Live_Data_State::No_Data && Identified) {
        No_Data_Shown = true;
        Show_No_Data();
        return;
    }
    Inner.Show_Live_Data_State(state);
    // A re-identification clears the live values; the controller still sends none.
    if (state == Live_Data_State::Cleared && Identified && No_Data_Shown)
        Show_No_Data();
    Publish();
}

void Link_Health_View::Check()
{
    if (Identified && !No_Data_Shown && Data_Or_Identified_Ms >= 0
        && Clock.Now_Ms() - Data_Or_Identified_Ms >= Loss_Ms) {
        No_Data_Shown = true;
        Show_No_Data();
    }
    Publish();
}

void Link_Health_View::Show_No_Data()
{
    if (Data_Stopped)
        Data_Stopped();
    Inner.Show_No_Current_Data(QString::fromLatin1(Link_Fault_Key(Last_Fault)));
    Inner.Show_Link_Quality(Percent(), Quality_Colour_Item(Percent()));
    Publish();
}
