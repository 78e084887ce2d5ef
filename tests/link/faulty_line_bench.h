#pragma once
#include "codec_fixture.h"
#include "controller_emulator/controller_protocol.h"
#include "link/current_data_reactions.h"
#include "link/firmware_version.h"
#include "link/link_session.h"
#include "link/status_ring.h"
#include "link_liveness.h"
#include "loop_fakes.h"
#include "quiet_status_fakes.h"
#include "script_bench.h"
#include <QByteArray>
#include <algorithm>
#include <functional>
#include <memory>
#include <vector>

// The whole link of one program (request loop, request programs, reply chain) on a fake port and clock, whose far
// end is the emulator's controller logic on a line of 9600 baud: each frame and each reply takes its time on the
// wire, and the controller answers its frames in order. Faults spoil chosen frames' replies: late, lost, sent twice,
// with a bad sum, after garbage. Nothing waits for real time, so a reading with its faults runs in a few milliseconds.
namespace faulty_line
{

enum class Fault_Kind {
    None,
    Late, // the reply leaves Late_Ms after its time
    No_Reply, // the frame is lost
    Duplicate, // the reply goes out twice, back to back
    Bad_Sum, // the reply's last byte is wrong
    Garbage, // bytes of nothing go out before the reply
};

const char* Fault_Text(Fault_Kind kind);

struct Fault {
    Fault_Kind Kind = Fault_Kind::None;
    int Late_Ms = 0;
};

// Milliseconds a frame of `bytes` takes at 9600 baud (start, 8 data and stop bit per byte).
inline int64_t Line_Ms(qsizetype bytes)
{
    return (int64_t(bytes) * 10 * 1000 + 9599) / 9600;
}

// The controller at the far end of the fake port.
class Far_End
{
public:
    Far_End(Fake_Timer_Clock& clock, Fake_Link_Port& port, emulator::Controller_State state)
        : Clock(clock)
        , Controller(std::move(state))
    {
        Controller.State().Live_Frozen = true;
        port.On_Write = [this](const QByteArray& bytes) { Receive(bytes); };
    }

    // Spoils the reply to frame number `index` (0: the first frame the controller takes), or, with a predicate,
    // to every frame it holds for.
    void Spoil(int index, Fault fault)
    {
        Spoiled_Index = index;
        Spoil_Fault = fault;
    }
    void Spoil_When(std::function<bool(int index, const QByteArray& frame)> when, Fault fault)
    {
        Spoil_Predicate = std::move(when);
        Spoil_Fault = fault;
    }
    // Draws the fault of each frame the predicate spoils (in place of the one given with it).
    void Set_Fault_Chooser(std::function<Fault()> chooser) { Chooser = std::move(chooser); }
    void Spoil_None()
    {
        Spoiled_Index = -1;
        Spoil_Predicate = nullptr;
    }

    // The next time a reply starts or ends arriving, or `limit`.
    int64_t Next_Due(int64_t limit) const
    {
        for (const Delivery& d : Out)
            limit = std::min(limit, d.Head_Read || d.Start <= Clock.Now ? d.Due : d.Start);
        return limit;
    }
    // Bytes arriving by now, as the port's reads see them: a reply's first byte when it starts while nothing
    // waits for it (a read then takes what is there), the whole reply (or its rest) once its last byte is in (a
    // read that waits for a reply takes it whole).
    std::vector<QByteArray> Take_Due(bool reply_awaited)
    {
        std::stable_sort(Out.begin(), Out.end(), [](const Delivery& a, const Delivery& b) { return a.Due < b.Due; });
        std::vector<QByteArray> due;
        for (Delivery& d : Out)
            if (!d.Head_Read && d.Start <= Clock.Now && d.Due > Clock.Now && !reply_awaited) {
                d.Head_Read = true;
                due.push_back(d.Bytes.left(1));
            }
        while (!Out.empty() && Out.front().Due <= Clock.Now) {
            due.push_back(Out.front().Head_Read ? Out.front().Bytes.mid(1) : Out.front().Bytes);
            Out.erase(Out.begin());
        }
        return due;
    }

    emulator::Controller_Protocol& Logic() { return Controller; }
    // Every complete frame with a right sum the controller took, in order.
    const std::vector<QByteArray>& Received() const { return Frames; }
    // The reply the controller gave to each frame (empty: none), as it built it.
    const std::vector<QByteArray>& Answers() const { return Replies; }

private:
    struct Delivery {
        int64_t Start = 0; // the first byte is in
        int64_t Due = 0; // the last byte is in
        QByteArray Bytes;
        bool Head_Read = false;
    };

    void Receive(const QByteArray& bytes)
    {
        // As the emulator: bytes of a frame come together, a pause ends what was left unfinished.
        if (!In.isEmpty() && Clock.Now - Last_In > 100) {
            In.clear();
            Controller.Reset_Framing();
        }
        In.append(bytes);
        // The frame is in once its last byte is.
        const int64_t arrived = Clock.Now + Line_Ms(bytes.size());
        Last_In = arrived;
        for (;;) {
            const int need = Controller.Expected_Frame_Length();
            if (In.size() < need)
                break;
            const QByteArray frame = In.left(need);
            In.remove(0, need);
            Controller.Reset_Framing();
            if (!emulator::Frame_Sum_Ok(frame))
                continue;
            Answer(frame, arrived);
        }
    }

    void Answer(const QByteArray& frame, int64_t arrived)
    {
        const int index = int(Frames.size());
        Frames.push_back(frame);
        const bool spoiled = index == Spoiled_Index || (Spoil_Predicate && Spoil_Predicate(index, frame));
        const Fault fault = !spoiled ? Fault {} : Chooser ? Chooser() : Spoil_Fault;
        if (fault.Kind == Fault_Kind::No_Reply) {
            Replies.emplace_back();
            return;
        }
        const std::optional<QByteArray> reply = Controller.Handle_Frame(frame, arrived);
        Replies.push_back(reply.value_or(QByteArray()));
        if (!reply)
            return;
        QByteArray out = *reply;
        // The controller answers in order: a reply held back holds back the replies after it.
        int64_t start = std::max(arrived, Line_Free);
        switch (fault.Kind) {
        case Fault_Kind::Late:
            start += fault.Late_Ms;
            break;
        case Fault_Kind::Duplicate:
            Send(out, start);
            start += Line_Ms(out.size());
            break;
        case Fault_Kind::Bad_Sum:
            out[out.size() - 1] = char(uint8_t(out.back()) ^ 0x5A);
            break;
        case Fault_Kind::Garbage:
            out.prepend(QByteArray("\xAA\x55\xAA\x55\xAA\x55\xAA", 7));
            break;
        default:
            break;
        }
        Send(out, start);
    }

    // The bytes leave at `start` and are read once all of them arrived.
    void Send(const QByteArray& bytes, int64_t start)
    {
        Line_Free = start + Line_Ms(bytes.size());
        Out.push_back({ start + Line_Ms(1), Line_Free, bytes });
    }

    Fake_Timer_Clock& Clock;
    emulator::Controller_Protocol Controller;
    QByteArray In;
    int64_t Last_In = 0;
    std::vector<Delivery> Out;
    std::vector<QByteArray> Frames;
    std::vector<QByteArray> Replies;
    int64_t Line_Free = 0; // the controller's line is busy with replies until then
    int Spoiled_Index = -1;
    std::function<bool(int, const QByteArray&)> Spoil_Predicate;
    std::function<Fault()> Chooser;
    Fault Spoil_Fault;
};

// A reply the program took: the request it answered and its bytes.
struct Taken_Reply {
    uint8_t Command = 0;
    QByteArray Bytes;
    bool operator==(const Taken_Reply&) const = default;
};

// Records every reply a protocol handler is given, then hands it on.
class Taking_Recorder : public Scripted_Protocol, public Chained_Protocol
{
public:
    Taking_Recorder(Link_State& link, Scripted_Protocol& scripted, Chained_Protocol& chained)
        : Link(link)
        , Scripted(scripted)
        , Chained(chained)
    {
    }
    void Run_Link_Script() override
    {
        Record();
        Scripted.Run_Link_Script();
    }
    void Step_Back_And_Run(int elements) override { Scripted.Step_Back_And_Run(elements); }
    void Start_Connect_Script() override { Scripted.Start_Connect_Script(); }
    bool Repeat_Lost_Frame() override { return Scripted.Repeat_Lost_Frame(); }
    void Dispatch_Chain_Reply() override
    {
        Record();
        Chained.Dispatch_Chain_Reply();
    }
    void Link_Down() override { Chained.Link_Down(); }

    std::vector<Taken_Reply> Taken;

private:
    void Record()
    {
        Taken.push_back({ Link.Tx_Sent_Buffer[1],
            QByteArray(reinterpret_cast<const char*>(Link.Rx_Buffer.data()), std::clamp(Link.Rx_Length, 0, 255)) });
    }
    Link_State& Link;
    Scripted_Protocol& Scripted;
    Chained_Protocol& Chained;
};

// A MAP table read by the monitoring program between two polls (Sorvik reads one after every poll).
inline bool Monitoring_Map_Read(const std::vector<Taken_Reply>& taken, size_t i)
{
    return (taken[i].Command == 0x27 || taken[i].Command == 0x28) && i > 0 && taken[i - 1].Command == '#';
}

// One program's link against the far end.
struct Program_Link {
    Program_Link(int version, emulator::Protocol_Class protocol, Program_Variant variant, int reply_delay = 60,
        const QString& model = QStringLiteral("Dunmar"))
        : F(0, protocol == emulator::Protocol_Class::Chained ? Class_Chained : Class_Scripted, variant)
        , Port(Clock)
        , Controller(Clock, Port, emulator::Controller_State::Defaults(model, version, protocol))
    {
        Settings.Delay = reply_delay;
        Settings.Port = QStringLiteral("/dev/ttyUSB0");
        Port.Ports = { Settings.Port };
        Loop = std::make_unique<Request_Loop>(F.Link, Port, Settings, View, Clock, variant);
        Port.On_Open = [this] { Loop->ComPortAfterOpen(); };
        Port.On_Close = [this] { Loop->ComPortAfterClose(); };
        Session = std::make_unique<Link_Session>(F.Codec, *Loop, Host, Reaction_View, Ring, Clock);
        Recorder = std::make_unique<Taking_Recorder>(F.Link, Session->Script(), Session->Chain());
        Loop->Set_Scripted_Protocol(Recorder.get());
        Loop->Set_Chained_Protocol(Recorder.get());
        Loop->Set_Firmware_Clear([this] { F.Codec.Set_Version(0); });
        Host.Grid_Used = true;
        // The capability set-up enables the service timer's gas-block box, which decides that reply's length.
        Host.On_Identification
            = [this] { F.Controls.ST_Block_Gas_Enabled = Version_Has_ST_Mileage(F.Link.Firmware_Version); };
    }
    ~Program_Link()
    {
        if (Expect_Never_Idle)
            Expect_Link_Never_Idle(*Loop);
        Loop->Stop_Link_Timers();
        Loop->Set_Scripted_Protocol(nullptr);
        Loop->Set_Chained_Protocol(nullptr);
    }

    void Start() { Loop->Start_Link(); }

    // Moves the clock from event to event (a timer falling due, a reply arriving) until `done` holds or the clock
    // has gone `limit_ms` on; true when `done` held.
    bool Run_Until(const std::function<bool()>& done, int64_t limit_ms)
    {
        const int64_t end = Clock.Now + limit_ms;
        while (!done()) {
            if (Clock.Now >= end)
                return false;
            int64_t next = Controller.Next_Due(end);
            for (const Fake_Timer_Clock::Timer* timer : Clock.Timers)
                if (timer->Running)
                    next = std::min(next, timer->Due);
            if (next > Clock.Now)
                Clock.Advance(next - Clock.Now);
            for (const QByteArray& bytes : Controller.Take_Due(Loop->Request_On_Line())) {
                Port.Input.append(bytes);
                Loop->ComPortRxChar();
            }
            if (After_Event)
                After_Event();
        }
        return true;
    }

    // The replies taken since `from`, by command.
    QByteArray Taken_Commands(size_t from = 0) const
    {
        QByteArray commands;
        for (size_t i = from; i < Recorder->Taken.size(); ++i)
            commands.append(char(Recorder->Taken[i].Command));
        return commands;
    }
    // Connected, and the last `polls` current-data replies taken follow each other (with the MAP tables the
    // monitoring reads between them).
    bool Polling(int polls = 3) const
    {
        if (!F.Link.Link_Connected)
            return false;
        const std::vector<Taken_Reply>& taken = Recorder->Taken;
        int count = 0;
        for (size_t i = taken.size(); i-- > 0 && count < polls;) {
            if (taken[i].Command == '#')
                ++count;
            else if (!Monitoring_Map_Read(taken, i))
                return false;
        }
        return count >= polls;
    }

    Codec_Fixture F;
    Fake_Timer_Clock Clock;
    Fake_Link_Port Port;
    Far_End Controller;
    Plain_Link_Settings Settings;
    Fake_Link_View View;
    std::unique_ptr<Request_Loop> Loop;
    Recording_Script_Host Host;
    Quiet_Status_Display Display;
    Quiet_Status_Timer Status_Timer_;
    ViretoMSG_Class Ring { Display, Status_Timer_, Program_Variant::ViretoGAS };
    Quiet_Current_Data_View Reaction_View;
    std::unique_ptr<Link_Session> Session;
    std::unique_ptr<Taking_Recorder> Recorder;
    // Runs after every event of Run_Until (a rule that must hold all the time).
    std::function<void()> After_Event;
    // Whatever the faults, the link is never found idle with its port open (a test that makes it idle on purpose
    // clears this).
    bool Expect_Never_Idle = true;
};

inline const char* Fault_Text(Fault_Kind kind)
{
    switch (kind) {
    case Fault_Kind::None:
        return "none";
    case Fault_Kind::Late:
        return "late";
    case Fault_Kind::No_Reply:
        return "no reply";
    case Fault_Kind::Duplicate:
        return "duplicate";
    case Fault_Kind::Bad_Sum:
        return "bad sum";
    case Fault_Kind::Garbage:
        return "garbage before";
    }
    return "";
}

} // namespace faulty_line
