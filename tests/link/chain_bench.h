#pragma once
#include "codec_fixture.h"
#include "controller_emulator/controller_protocol.h"
#include "link/chain_dispatcher.h"
#include "link/link_script.h"
#include "loop_fakes.h"
#include "script_bench.h"
#include <string>

// The reply dispatcher on a fake port whose far end is the emulator's
// controller logic: each step hands the built request to the controller and
// dispatches its reply.
struct Chain_Bench {
    explicit Chain_Bench(int version, Program_Variant variant = Program_Variant::ViretoGAS)
        : Controller(
            emulator::Controller_State::Defaults(QStringLiteral("Dunmar"), version, emulator::Protocol_Class::Chained))
        , F(0, Class_Chained, variant)
        , Port(Clock)
        , Loop(F.Link, Port, Settings, View, Clock, variant)
        , Chain(F.Codec, Loop, Transfer, Host)
    {
        Controller.State().Live_Frozen = true;
        Loop.Set_Chained_Protocol(&Chain);
        Chain.Set_Connect_Program_Writer([this] { ++Connect_Programs_Written; });
        // The probe in class 0x35.
        Request_Builder(F.Codec).Build_Probe(Class_Chained);
        F.Link.Request_Ready = true;
    }

    uint8_t Built() const { return F.Link.Request_Ready ? F.Link.Tx_Buffer[1] : 0; }

    // The built request goes to the controller; its reply is dispatched.
    // Returns false when nothing was built or the controller stayed silent.
    bool Step()
    {
        Link_State& L = F.Link;
        if (!L.Request_Ready)
            return false;
        const QByteArray frame(reinterpret_cast<const char*>(L.Tx_Buffer.data()), L.Tx_Length);
        L.Tx_Sent_Buffer = L.Tx_Buffer;
        L.Request_Ready = false;
        Sent += char(L.Tx_Buffer[1]);
        Now += 100;
        const std::optional<QByteArray> reply = Controller.Handle_Frame(frame, Now);
        if (!reply || reply->size() != L.Rx_Expected_Length)
            return false;
        L.Set_Reply(reinterpret_cast<const uint8_t*>(reply->constData()), int(reply->size()));
        Chain.Dispatch_Chain_Reply();
        return true;
    }
    // Steps until `count` requests went out (or the chain stops); the commands sent.
    std::string Run(int count)
    {
        Sent.clear();
        for (int i = 0; i < count && Step();)
            ++i;
        return Sent;
    }
    // Runs until the command was sent `times` times in a row at the end.
    bool Run_Until_Polling(int limit = 200)
    {
        for (int i = 0; i < limit; ++i) {
            if (Sent.size() >= 3 && Sent.substr(Sent.size() - 3) == "###")
                return true;
            if (!Step())
                return false;
        }
        return false;
    }

    emulator::Controller_Protocol Controller;
    Codec_Fixture F;
    Fake_Timer_Clock Clock;
    Fake_Link_Port Port;
    Plain_Link_Settings Settings;
    Fake_Link_View View;
    Request_Loop Loop;
    Transfer_State Transfer;
    Recording_Script_Host Host;
    Chain_Dispatcher Chain;
    std::string Sent;
    qint64 Now = 0;
    int Connect_Programs_Written = 0;
};
