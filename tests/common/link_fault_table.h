#pragma once
#include "controller_emulator/controller_emulator.h"
#include "link/link_state.h"
#include "test_support.h"
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QString>
#include <QThreadPool>
#include <cstdio>
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <unistd.h>
#include <vector>

// The link faults a program must come through: each spoils some replies (or the whole line for a while), then the
// line is sound again. The program must poll again, connected, and must not have changed the controller.
struct Link_Fault_Case {
    const char* Name;
    emulator::Fault_Rule Rule;
    // The fault lasts until the program has lost the link.
    bool Until_Lost = false;
};

inline std::vector<Link_Fault_Case> Link_Fault_Cases()
{
    using emulator::Fault;
    return {
        { "lost replies", { Fault::No_Reply, 4 } },
        { "each frame answered only the second time", { Fault::Second_Try, 4 } },
        { "late replies", { Fault::Late_Reply, 3, -1, 700 } },
        { "bad sums", { Fault::Bad_Sum, 4 } },
        { "wrong echoes", { Fault::Wrong_Echo, 4 } },
        { "garbage before the replies", { Fault::Garbage, 4, -1, 700, 7 } },
        { "short replies", { Fault::Short_Reply, 4, -1, 700, 3 } },
        { "silence until the link is lost", { Fault::No_Reply }, true },
    };
}

// What a program could write into the controller.
struct Controller_Snapshot {
    explicit Controller_Snapshot(const emulator::Controller_State& s)
        : Params(s.Params)
        , Map_Gas(s.Map_Gas)
        , Map_Petrol(s.Map_Petrol)
        , Injector_Factors(s.Injector_Factors)
        , Car_Name(s.Car_Name)
        , Password_Block(s.Password_Block)
        , Work_Mode(s.Work_Mode)
        , Forced_Injectors(s.Forced_Injectors)
    {
        for (size_t i = 0; i < s.Map.size(); ++i)
            Map.push_back(QByteArray(reinterpret_cast<const char*>(&s.Map[i]), sizeof s.Map[i]));
    }
    bool operator==(const Controller_Snapshot&) const = default;
    std::array<std::array<uint8_t, 2>, 256> Params;
    std::array<uint8_t, 32> Map_Gas;
    std::array<uint8_t, 32> Map_Petrol;
    std::array<uint8_t, 8> Injector_Factors;
    QByteArray Car_Name;
    QByteArray Password_Block;
    uint8_t Work_Mode;
    uint8_t Forced_Injectors;
    std::vector<QByteArray> Map;
};

// Runs every case on a connected program: the fault until it is used up, then a sound line until the program polls
// again (`polling` says whether it is connected and asking for current data).
inline void Run_Link_Fault_Table(emulator::Controller_Emulator& controller, const std::function<bool()>& polling)
{
    const Controller_Snapshot before(controller.State());
    for (const Link_Fault_Case& c : Link_Fault_Cases()) {
        SCOPED_TRACE(c.Name);
        ASSERT_TRUE(test_support::Wait_Until(polling, 20000));
        controller.Add_Fault(c.Rule);
        // Used up: as many polls as the rule spoils have come, or the link is lost.
        const int polls = controller.Count_Received('#');
        if (c.Until_Lost)
            EXPECT_TRUE(test_support::Wait_Until([&] { return !polling(); }, 20000)) << "the loss is shown";
        else
            test_support::Wait_Until([&] { return controller.Count_Received('#') >= polls + c.Rule.Count; }, 20000);
        controller.Clear_Faults();
        const int after = controller.Count_Received('#');
        EXPECT_TRUE(
            test_support::Wait_Until([&] { return polling() && controller.Count_Received('#') >= after + 3; }, 25000))
            << "the program polls again after the fault";
        EXPECT_TRUE(Controller_Snapshot(controller.State()) == before) << "the controller was written to";
    }
    // Ignition off and on: the engine stops, the controller keeps answering.
    controller.State().Scenario.Engine_Off = true;
    const int polls = controller.Count_Received('#');
    EXPECT_TRUE(test_support::Wait_Until([&] { return controller.Count_Received('#') >= polls + 5; }, 20000));
    EXPECT_TRUE(polling());
    controller.State().Scenario.Engine_Off = false;
    EXPECT_TRUE(Controller_Snapshot(controller.State()) == before) << "the controller was written to";
}

// Open descriptors and resident memory of this process, to see that reconnects leak neither.
inline int Open_Descriptors()
{
    // Qt starts its shared worker threads on first use (converting or scaling a large enough picture), each with
    // descriptors of its own, and keeps them for half a minute: ended first, they are not counted as the link's.
    QThreadPool::globalInstance()->waitForDone(5000);
    return int(
        QDir(QStringLiteral("/proc/self/fd")).entryList(QDir::NoDotAndDotDot | QDir::AllEntries | QDir::System).size());
}

// What each open descriptor refers to, for the message of a failed count.
inline std::string Descriptor_Targets()
{
    std::string targets;
    const QDir fds(QStringLiteral("/proc/self/fd"));
    for (const QString& fd : fds.entryList(QDir::NoDotAndDotDot | QDir::AllEntries | QDir::System))
        targets += fd.toStdString() + " -> " + QFile::symLinkTarget(fds.filePath(fd)).toStdString() + "\n";
    // The threads too: a helper thread started late (a sound back end, say) brings descriptors of its own.
    const QDir tasks(QStringLiteral("/proc/self/task"));
    for (const QString& task : tasks.entryList(QDir::NoDotAndDotDot | QDir::Dirs)) {
        QFile comm(tasks.filePath(task) + QStringLiteral("/comm"));
        if (comm.open(QIODevice::ReadOnly))
            targets += "thread " + comm.readAll().trimmed().toStdString() + "\n";
    }
    return targets;
}

inline long Resident_KB()
{
    QFile statm(QStringLiteral("/proc/self/statm"));
    if (!statm.open(QIODevice::ReadOnly))
        return 0;
    const QList<QByteArray> fields = statm.readAll().split(' ');
    return fields.size() > 1 ? fields[1].toLong() * (sysconf(_SC_PAGESIZE) / 1024) : 0;
}

// Unplugs and plugs the controller back `times` times (the same device path as the system usually gives back,
// behind the program's port link), waiting for the program to lose and regain the link each time; the descriptors
// open at the end are those open after the first connection.
inline void Reconnect_Without_Leaks(emulator::Controller_Emulator& controller, const QString& port_link,
    const std::function<bool()>& connected, int times = 10)
{
    ASSERT_TRUE(test_support::Wait_Until(connected, 20000));
    const int descriptors = Open_Descriptors();
    const long resident = Resident_KB();
    for (int n = 0; n < times; ++n) {
        SCOPED_TRACE(n);
        controller.Vanish();
        ASSERT_TRUE(test_support::Wait_Until([&] { return !connected(); }, 20000));
        QString error;
        ASSERT_TRUE(controller.Open(&error)) << error.toStdString();
        QFile::remove(port_link);
        ASSERT_TRUE(QFile::link(controller.Device_Path(), port_link));
        ASSERT_TRUE(test_support::Wait_Until(connected, 30000));
    }
    // A descriptor the program holds only for a moment (the port search's probe of a device, a settings file
    // being written) may still be open when the link comes back; a leaked one stays open.
    EXPECT_TRUE(test_support::Wait_Until([&] { return Open_Descriptors() <= descriptors; }, 5000))
        << "descriptors left open by the reconnects: " << Open_Descriptors() << " of " << descriptors << "\n"
        << Descriptor_Targets();
    std::printf("after %d reconnects: %d descriptors (%d before), resident %ld KB (%ld KB before)\n", times,
        Open_Descriptors(), descriptors, Resident_KB(), resident);
}

// The commands a program sends to read from the controller or to find it; every other command writes.
inline bool Is_Reading_Command(uint8_t command)
{
    static const QByteArray reading("!0#$%+,/79;('");
    return reading.contains(char(command));
}

// The controller is stopped and started again `times` times, as a fitter pulls the cable and plugs it back or the
// controller loses its power: away for a short, a middling and a long while in turn, back at the same device path
// the port link leads to or at another one (a placeholder takes the path it left). Each time the program must see
// the loss and talk to the controller again within `bound_ms`, with nothing but reading requests and the controller
// unchanged.
inline void Restart_Controller_Each_Time(emulator::Controller_Emulator& controller, const QString& port_link,
    const std::function<bool()>& connected, int times = 6, int bound_ms = 15000)
{
    ASSERT_TRUE(test_support::Wait_Until(connected, 20000));
    const Controller_Snapshot before(controller.State());
    static const int away_ms[] = { 300, 1500, 5000 };
    int moved = 0;
    for (int n = 0; n < times; ++n) {
        SCOPED_TRACE(n);
        const QString old_path = controller.Device_Path();
        controller.Vanish();
        // The port path goes with the device, as the system takes an unplugged adapter's name away: a link left
        // behind would lead to whatever pseudo-terminal the system numbers alike next.
        QFile::remove(port_link);
        ASSERT_TRUE(test_support::Wait_Until([&] { return !connected(); }, 20000)) << "the loss is seen";
        // Away for a while: the program meanwhile finds the port gone and looks for it again.
        QElapsedTimer away;
        away.start();
        test_support::Wait_Until([&] { return away.elapsed() >= away_ms[n % 3]; }, away_ms[n % 3] + 1000);
        std::unique_ptr<emulator::Controller_Emulator> placeholder;
        if (n % 2 == 1) {
            placeholder = std::make_unique<emulator::Controller_Emulator>(controller.State());
            ASSERT_TRUE(placeholder->Open());
        }
        controller.Clear_Records();
        QString error;
        ASSERT_TRUE(controller.Open(&error)) << error.toStdString();
        moved += controller.Device_Path() != old_path;
        ASSERT_TRUE(QFile::link(controller.Device_Path(), port_link));
        QElapsedTimer back;
        back.start();
        EXPECT_TRUE(
            test_support::Wait_Until([&] { return connected() && controller.Count_Received('#') >= 2; }, bound_ms))
            << "not talking to the controller again after " << back.elapsed() << " ms";
        const QByteArray commands = controller.Received_Commands();
        for (char command : commands)
            EXPECT_TRUE(Is_Reading_Command(uint8_t(command)))
                << "a writing request: 0x" << std::hex << int(uint8_t(command));
        EXPECT_TRUE(Controller_Snapshot(controller.State()) == before) << "the controller was written to";
    }
    // A placeholder took the vanished device's number before the controller came back: at least then it came
    // back at another one.
    EXPECT_GE(moved, 1) << "every restart came back at the same device path";
}
