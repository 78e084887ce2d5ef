// The request programs of the link against a controller whose replies the input disturbs. The first byte chooses
// the program (ViretoGAS, Sorvik or Zendar), the controller's class (0x17 or 0x35) and firmware, or a controller
// in its loader to which the fitter loads a firmware file. Each frame the program writes is answered by the
// controller model, and a byte of the input decides how that answer reaches the program: on time, late, twice, the
// answer before instead, cut, split, with noise ahead, under another class or command, or not at all; a byte from
// 0xE0 on also asks for an exchange, as a window would. Time runs on a clock of the target's own.
// Two rules must hold for every input: a block the program takes answers the frame it last wrote, never another
// frame; and the program never stops asking (it ends its program and polls, or tries again): it never stays silent
// longer than its watchdog, and at the end something is due to make it ask again.
#include "codec_fixture.h"
#include "controller_emulator/controller_protocol.h"
#include "fake_link_timers.h"
#include "hex_file_builder.h"
#include "link/firmware_loader.h"
#include "link/firmware_version.h"
#include "link/link_session.h"
#include "link/request_loop.h"
#include "link/status_ring.h"
#include "loop_fakes.h"
#include "quiet_status_fakes.h"
#include "script_bench.h"

#include <QByteArray>
#include <QDir>
#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <optional>
#include <vector>

namespace
{

// What the input reads as, one byte at a time; past its end every reply comes on time.
class Input_Bytes
{
public:
    Input_Bytes(const uint8_t* data, size_t size)
        : Data(data)
        , Size(size)
    {
    }
    bool Done() const { return At >= Size; }
    uint8_t Next() { return At < Size ? Data[At++] : 0; }

private:
    const uint8_t* Data;
    size_t Size;
    size_t At = 0;
};

// The controller's answers to every frame the program wrote, by the frame's bytes. The same frame written again (a
// poll, a frame sent once more after its time-out) asks the same question: a late answer to it cannot be told from
// the newest and counts as an answer too. An answer to any other frame never does. (A chunk of a grid read asks with
// the same bytes as the chunk before it; the controller's cursor tells them apart, which no reply check can.)
struct Outstanding {
    QByteArray Frame;
    std::map<QByteArray, std::vector<QByteArray>> Replies;

    void Written(const QByteArray& frame, const std::optional<QByteArray>& reply)
    {
        Frame = frame;
        std::vector<QByteArray>& replies = Replies[frame];
        if (reply && std::find(replies.begin(), replies.end(), *reply) == replies.end())
            replies.push_back(*reply);
    }
    bool Answers(const QByteArray& block) const
    {
        const auto replies = Replies.find(Frame);
        return replies != Replies.end()
            && std::find(replies->second.begin(), replies->second.end(), block) != replies->second.end();
    }
};

// Checks what the loop hands to a protocol handler before the handler sees it.
void Check_Taken(const Link_State& link, const Outstanding& outstanding)
{
    const QByteArray taken(reinterpret_cast<const char*>(link.Rx_Buffer.data()), link.Rx_Length);
    if (!outstanding.Answers(taken)) {
        std::fprintf(stderr, "taken for the frame %s: %s\n", outstanding.Frame.toHex(' ').constData(),
            taken.toHex(' ').constData());
        std::abort();
    }
}

class Checked_Script : public Scripted_Protocol
{
public:
    Checked_Script(Scripted_Protocol& inner, const Link_State& link, const Outstanding& outstanding)
        : Inner(inner)
        , Link(link)
        , Last(outstanding)
    {
    }
    void Run_Link_Script() override
    {
        Check_Taken(Link, Last);
        Inner.Run_Link_Script();
    }
    void Step_Back_And_Run(int elements) override { Inner.Step_Back_And_Run(elements); }
    void Start_Connect_Script() override { Inner.Start_Connect_Script(); }
    bool Repeat_Lost_Frame() override { return Inner.Repeat_Lost_Frame(); }

private:
    Scripted_Protocol& Inner;
    const Link_State& Link;
    const Outstanding& Last;
};

class Checked_Chain : public Chained_Protocol
{
public:
    Checked_Chain(Chained_Protocol& inner, const Link_State& link, const Outstanding& outstanding)
        : Inner(inner)
        , Link(link)
        , Last(outstanding)
    {
    }
    void Dispatch_Chain_Reply() override
    {
        Check_Taken(Link, Last);
        Inner.Dispatch_Chain_Reply();
    }
    void Link_Down() override { Inner.Link_Down(); }

private:
    Chained_Protocol& Inner;
    const Link_State& Link;
    const Outstanding& Last;
};

class Checked_Loader : public Loader_Protocol
{
public:
    Checked_Loader(Loader_Protocol& inner, const Link_State& link, const Outstanding& outstanding)
        : Inner(inner)
        , Link(link)
        , Last(outstanding)
    {
    }
    void Dispatch_Loader_Reply() override
    {
        Check_Taken(Link, Last);
        Inner.Dispatch_Loader_Reply();
    }
    void Loader_Time_Out() override { Inner.Loader_Time_Out(); }
    bool Owns_Link() const override { return Inner.Owns_Link(); }
    void Handle_Loader_Disconnect() override { Inner.Handle_Loader_Disconnect(); }
    void Loader_Watchdog() override { Inner.Loader_Watchdog(); }

private:
    Loader_Protocol& Inner;
    const Link_State& Link;
    const Outstanding& Last;
};

// The loader's needs, answered as a fitter's program does with its windows closed; the base folder holds one
// firmware file for the controller.
Loader_Services Loader_Needs(const QString& base)
{
    Hex_File_Builder file('E');
    file.Program(2, 12).Info("Dunmar", "2014.03.25", "4.49").Program(3, 40);
    QDir(base).mkpath(QStringLiteral("HEX"));
    if (!file.Write(base + QStringLiteral("/HEX/dunmar449.hex")))
        std::abort();
    Loader_Services services;
    services.Text = [](const QString& key) { return key; };
    services.Show_Message = [](int, const QString&, uint32_t) {};
    services.Enable_Main_Window = [](bool) {};
    services.Main_Window_Style = [](bool) {};
    services.Save_Temp_File = [](QString*) { return true; };
    services.Base_Folder = base;
    services.Auto_Filter = [] { return false; };
    services.Cylinder_Count = [] { return 4; };
    services.Random = [] { return 0x5A5A5A5Au; };
    return services;
}

QByteArray With_Sum(QByteArray frame)
{
    if (frame.size() < 2)
        return frame;
    frame.chop(1);
    const auto* bytes = reinterpret_cast<const uint8_t*>(frame.constData());
    frame.append(char(Frame_Sum(bytes, size_t(frame.size()))));
    return frame;
}

constexpr int64_t Run_Limit_Ms = 120000;
// Longer than the watchdog with the probe that follows it.
constexpr int64_t Silence_Limit_Ms = 8000;
// After the input, a short while of answers on time; then something must still be due to ask again.
constexpr int64_t Tail_Ms = 2000;
// What the program may ask for as a window would; the codes of the class-0x17 programs and of the chained reads.
constexpr uint8_t Asked_Codes[]
    = { 1, 2, 3, 4, 5, 6, 7, 8, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20, 21, 22, 23, 24, 25, 26, 27, 28, 30, 31, 32 };

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    Input_Bytes input(data, size);
    const uint8_t setup = input.Next();
    const Program_Variant variant
        = std::array { Program_Variant::ViretoGAS, Program_Variant::Sorvik, Program_Variant::Zendar }[setup % 3];
    const auto protocol = setup & 0x04 ? emulator::Protocol_Class::Chained : emulator::Protocol_Class::Scripted;
    const int version = std::array { 448, 355, 402, 230 }[(setup >> 3) % 4];
    // The controller sits in its loader and the fitter loads the firmware file.
    const bool loading = setup & 0x20;
    const QString port = QStringLiteral("/dev/ttyFUZZ0");

    Codec_Fixture f(0, Class_Scripted, variant);
    Fake_Timer_Clock clock;
    Fake_Link_Port link_port(clock);
    link_port.Ports = { port };
    link_port.Name = port;
    Plain_Link_Settings settings;
    settings.Port = port;
    settings.Delay = 60;
    Fake_Link_View view;
    Request_Loop loop(f.Link, link_port, settings, view, clock, variant);
    link_port.On_Open = [&] { loop.ComPortAfterOpen(); };
    link_port.On_Close = [&] { loop.ComPortAfterClose(); };
    Recording_Script_Host host;
    host.Grid_Used = true;
    // The capability set-up of the windows: the service timer's gas-block box follows the firmware.
    host.On_Identification = [&] { f.Controls.ST_Block_Gas_Enabled = Version_Has_ST_Mileage(f.Link.Firmware_Version); };
    Quiet_Status_Display display;
    Quiet_Status_Timer status_timer;
    ViretoMSG_Class ring(display, status_timer, variant);
    Quiet_Current_Data_View data_view;
    Link_Session session(f.Codec, loop, host, data_view, ring, clock);
    loop.Set_Firmware_Clear([&] { f.Codec.Set_Version(0); });

    Outstanding last;
    Checked_Script script(session.Script(), f.Link, last);
    Checked_Chain chain(session.Chain(), f.Link, last);
    loop.Set_Scripted_Protocol(&script);
    loop.Set_Chained_Protocol(&chain);
    Firmware_Loader loader(f.Link, loop, clock, Loader_Needs(f.Folder.path()));
    Checked_Loader checked_loader(loader, f.Link, last);
    loop.Set_Loader_Protocol(&checked_loader);

    emulator::Controller_State state
        = emulator::Controller_State::Defaults(QStringLiteral("Dunmar"), version, protocol);
    state.Live_Frozen = true;
    state.In_Loader = loading;
    state.Loader_Device_Letter = 'E';
    emulator::Controller_Protocol controller(state);

    // Bytes that reach the port at a time of the clock.
    std::multimap<int64_t, QByteArray> arriving;
    std::optional<QByteArray> previous_reply;
    int64_t last_write = 0;
    link_port.On_Write = [&](const QByteArray& frame) {
        last_write = clock.Now;
        const std::optional<QByteArray> reply
            = emulator::Frame_Sum_Ok(frame) ? controller.Handle_Frame(frame, clock.Now) : std::nullopt;
        last.Written(frame, reply);
        const uint8_t fate = input.Next();
        const int64_t soon = clock.Now + 5 + fate / 16;
        if (fate >= 0xE0 && !input.Done()) {
            // A window asks for an exchange (the loader switch and the factory settings after Yes to their question);
            // the reply comes on time.
            const uint8_t code = Asked_Codes[input.Next() % std::size(Asked_Codes)];
            loop.Set_Pending_Request(code,
                Request_Code_Info(Request_Code(code), variant).Needs_Question ? Request_Cause::Confirmed_Question
                                                                              : Request_Cause::Control);
        }
        if (reply) {
            switch (fate % 10) {
            case 0: // on time
                arriving.insert({ soon, *reply });
                break;
            case 1: // after its time-out, while the frame goes again or the next one is out
                arriving.insert({ clock.Now + 400 + 40 * (fate % 16), *reply });
                break;
            case 2: // twice
                arriving.insert({ soon, *reply });
                arriving.insert({ soon + 1 + fate % 7, *reply });
                break;
            case 3: // the reply to the frame before, once more
                arriving.insert({ soon, previous_reply.value_or(*reply) });
                break;
            case 4: // cut short
                arriving.insert({ soon, reply->left(std::max<qsizetype>(0, reply->size() - 1 - fate % 5)) });
                break;
            case 5: // in two parts
                arriving.insert({ soon, reply->left(reply->size() / 2) });
                arriving.insert({ soon + 2, reply->mid(reply->size() / 2) });
                break;
            case 6: { // under another class, its sum right
                QByteArray other = *reply;
                other[0] = char(uint8_t(other[0]) ^ (0x01 + fate % 0x3F));
                arriving.insert({ soon, With_Sum(other) });
                break;
            }
            case 7: { // under another command, its sum right
                QByteArray other = *reply;
                if (other.size() > 1)
                    other[1] = char(uint8_t(other[1]) + 1 + fate % 3);
                arriving.insert({ soon, With_Sum(other) });
                break;
            }
            case 8: // noise first
                arriving.insert({ soon, QByteArray(1 + fate % 3, char(fate)) + *reply });
                break;
            default: // lost
                break;
            }
            previous_reply = reply;
        }
    };

    int64_t spent_at = -1;
    loop.Start_Link();
    if (loading)
        loader.Show();
    bool load_clicked = false;
    while (clock.Now < Run_Limit_Ms) {
        // The fitter chooses the file and loads it as soon as the list shows it.
        if (loading && !load_clicked && loader.Loader_Connected_Mark() && !loader.List_Timer().Enabled()
            && loader.View().Files.size() == 1) {
            loader.ListBox_Loader_File_ListClick(0);
            loader.Button_Loader_LoadClick();
            load_clicked = true;
        }
        int64_t next = clock.Now + 1000;
        if (!arriving.empty())
            next = std::min(next, arriving.begin()->first);
        for (const Fake_Timer_Clock::Timer* timer : clock.Timers)
            if (timer->Running)
                next = std::min(next, timer->Due);
        clock.Advance(std::max<int64_t>(0, next - clock.Now));
        while (!arriving.empty() && arriving.begin()->first <= clock.Now) {
            link_port.Input.append(arriving.begin()->second);
            arriving.erase(arriving.begin());
            loop.ComPortRxChar();
        }
        if (clock.Now - last_write > Silence_Limit_Ms) {
            std::fprintf(stderr, "nothing asked since %lld ms\n", static_cast<long long>(last_write));
            std::abort();
        }
        // The loop resumes a link it finds idle, so the silence above can no longer show a stall: the breach it
        // counts does.
        if (loop.Liveness_Breaches() != 0) {
            std::fprintf(stderr, "link idle with its port open at %lld ms: %s\n", static_cast<long long>(clock.Now),
                qUtf8Printable(loop.First_Liveness_Breach()));
            std::abort();
        }
        // Once the input is spent, every reply comes on time: the program must keep asking through that too.
        if (input.Done() && spent_at < 0)
            spent_at = clock.Now;
        if (spent_at >= 0 && clock.Now - spent_at > Tail_Ms)
            break;
    }
    // Left now, the program would ask again: a frame waits for its answer or its time, the watchdog runs, or the
    // port is looked for.
    if (!loop.Sending_Timer().Enabled() && !loop.Connect_Timer().Enabled() && !loop.Reopen_Timer().Enabled()) {
        std::fprintf(stderr, "nothing due to ask again\n");
        std::abort();
    }
    link_port.On_Write = nullptr;
    link_port.On_Close = nullptr;
    loop.Stop_Link_Timers();
    loop.Set_Scripted_Protocol(nullptr);
    loop.Set_Chained_Protocol(nullptr);
    loop.Set_Loader_Protocol(nullptr);
    return 0;
}
