#pragma once
#include "controller_emulator/car_file.h"
#include "controller_emulator/controller_emulator.h"
#include "link/link_state.h"
#include "test_support.h"
#include <QFile>
#include <QString>
#include <memory>

// An emulated controller (scripted class, firmware 448) holding a password block, reached through a port link in
// the test's folder. The emulator outlives a restart of the program, so a start marks what it has received so
// far and the connection check counts only what came after.
struct Password_Controller {
    // Optionally with the values of a car file; false (and the reason) when the emulator cannot be set up.
    bool Make(const QString& folder, const QByteArray& block, const QString& car_file = {}, QString* error = nullptr)
    {
        Controller.reset();
        emulator::Controller_State state
            = emulator::Controller_State::Defaults(QStringLiteral("Dunmar"), 448, emulator::Protocol_Class::Scripted);
        state.Password_Block = block;
        if (!car_file.isEmpty() && !emulator::Load_Car_File(car_file, state, error))
            return false;
        Controller = std::make_unique<emulator::Controller_Emulator>(state);
        if (!Controller->Open(error))
            return false;
        Port_Name = folder + QStringLiteral("/ttyUSB0");
        QFile::remove(Port_Name);
        return QFile::link(Controller->Device_Path(), Port_Name);
    }
    void Mark_Start()
    {
        Reads_Before_Start = Controller->Count_Received('9');
        Polls_Before_Start = Controller->Count_Received('#');
    }
    // Polls since the start.
    int Polls() const { return Controller->Count_Received('#') - Polls_Before_Start; }
    // Connected, the block read and judged, and the monitoring loop polling again.
    bool Connected_And_Checked(const Link_State& link) const
    {
        return test_support::Wait_Until(
            [&] { return link.Link_Connected && Controller->Count_Received('9') > Reads_Before_Start && Polls() >= 2; },
            20000);
    }

    bool Block_Becomes(const QByteArray& expected) const
    {
        return test_support::Wait_Until([&] { return Controller->State().Password_Block == expected; }, 20000);
    }
    // The written frames that change the controller: parameter, block and password writes.
    int Writes_Received() const
    {
        int writes = 0;
        for (const QByteArray& frame : Controller->Received_Frames())
            if (frame.size() > 1 && (frame[1] == '1' || frame[1] == '2' || frame[1] == '8'))
                ++writes;
        return writes;
    }

    std::unique_ptr<emulator::Controller_Emulator> Controller;
    QString Port_Name;
    int Reads_Before_Start = 0;
    int Polls_Before_Start = 0;
};
