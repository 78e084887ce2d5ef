// A controller locked by its password keeps what it holds, whatever code the windows set: every pending code of
// both protocols runs against the emulator's controller logic, and its stored data is compared before and after.
#include "chain_bench.h"
#include "controller_emulator/controller_protocol.h"
#include "link/password_lock.h"
#include "link/request_builders.h"
#include "link/script_programs.h"
#include "script_bench.h"
#include <gtest/gtest.h>

using emulator::Controller_State;

namespace
{

// What a write could change in the controller: configuration, maps, factors, car name, password, grid, service.
QByteArray Stored(const Controller_State& s)
{
    QByteArray bytes;
    for (const auto& param : s.Params)
        bytes.append(char(param[0])).append(char(param[1]));
    for (const auto& point : s.Map)
        bytes += QByteArray::number(point.Slope_x128) + ',' + QByteArray::number(point.Gas) + ','
            + QByteArray::number(point.Petrol) + ';';
    bytes += QByteArray(reinterpret_cast<const char*>(s.Map_Gas.data()), int(s.Map_Gas.size()));
    bytes += QByteArray(reinterpret_cast<const char*>(s.Map_Petrol.data()), int(s.Map_Petrol.size()));
    bytes += QByteArray(reinterpret_cast<const char*>(s.Injector_Factors.data()), int(s.Injector_Factors.size()));
    bytes += s.Car_Name + '|' + s.Password_Block + '|' + char(s.Grid.Cols) + char(s.Grid.Rows) + s.Grid.Data;
    bytes += QByteArray::number(s.Service.Hours) + ',' + QByteArray::number(s.Service.Remaining_Minutes) + ','
        + QByteArray::number(s.Service.Block) + ',' + QByteArray::number(s.Service.Speed);
    return bytes;
}

// The code 22 hands the link to the loader: a session of its own, not a write of this link.
constexpr int Loader_Code = 22;

// The scripted interpreter on a fake port whose far end is the emulator's controller logic.
struct Scripted_Controller_Bench : Script_Bench {
    Scripted_Controller_Bench()
        : Controller(Controller_State::Defaults(QStringLiteral("Dunmar"), 448, emulator::Protocol_Class::Scripted))
    {
        Controller.State().Live_Frozen = true;
    }
    // The built request goes to the controller and its reply back to the interpreter; false when it is silent.
    bool Step()
    {
        Link_State& L = F.Link;
        if (!L.Request_Ready)
            return false;
        const QByteArray frame(reinterpret_cast<const char*>(L.Tx_Buffer.data()), L.Tx_Length);
        L.Tx_Sent_Buffer = L.Tx_Buffer;
        L.Request_Ready = false;
        Now += 100;
        const std::optional<QByteArray> reply = Controller.Handle_Frame(frame, Now);
        // A probe of the other class goes unanswered: the next one is in the controller's class.
        if (!reply && frame.size() > 1 && frame[1] == '!') {
            Request_Builder(F.Codec).Build_Probe(Class_Scripted);
            L.Request_Ready = true;
            return true;
        }
        if (!reply || reply->size() != L.Rx_Expected_Length)
            return false;
        L.Set_Reply(reinterpret_cast<const uint8_t*>(reply->constData()), int(reply->size()));
        Script.Run_Link_Script();
        return true;
    }
    // The connection program from the probe on, until the current data is polled three times in a row.
    bool Connect()
    {
        Script.Write_Connect_Program();
        Script.Run_Link_Script();
        int polls = 0;
        for (int i = 0; i < 300 && polls < 3; ++i) {
            const uint8_t command = Built();
            if (!Step())
                return false;
            polls = command == '#' ? polls + 1 : 0;
        }
        return polls == 3;
    }
    emulator::Controller_Protocol Controller;
    qint64 Now = 0;
};

} // namespace

TEST(Locked_Link, ScriptedControllerKeepsItsDataWhateverCodeIsPending)
{
    for (int code = 1; code < 256; ++code) {
        if (code == Loader_Code)
            continue;
        SCOPED_TRACE(code);
        Scripted_Controller_Bench bench;
        Password_Lock lock(nullptr, nullptr);
        bench.Script.Set_Password_Lock(&lock);
        ASSERT_TRUE(bench.Connect());
        // Locked as the check at connection locks a controller whose password this PC does not know.
        lock.PSW_Access = false;
        const QByteArray before = Stored(bench.Controller.State());
        bench.F.Link.Pending_Request = uint8_t(code);
        for (int i = 0; i < 80 && bench.Step(); ++i) { }
        EXPECT_EQ(Stored(bench.Controller.State()), before);
        // The code was taken: refused or run, it does not wait for good.
        EXPECT_EQ(bench.F.Link.Pending_Request, 0);
    }
}

TEST(Locked_Link, ChainedControllerKeepsItsDataWhateverCodeIsPending)
{
    for (int code = 1; code < 256; ++code) {
        if (code == Loader_Code)
            continue;
        SCOPED_TRACE(code);
        Chain_Bench bench(230);
        Password_Lock lock(nullptr, nullptr);
        bench.Chain.Set_Password_Lock(&lock);
        ASSERT_TRUE(bench.Run_Until_Polling());
        lock.PSW_Access = false;
        const QByteArray before = Stored(bench.Controller.State());
        bench.F.Link.Pending_Request = uint8_t(code);
        bench.Run(80);
        EXPECT_EQ(Stored(bench.Controller.State()), before);
    }
}
