#include "controller_emulator/controller_emulator.h"
#include "program/forms/message_window.h"
#include "program/program_context.h"
#include "started_viretogas.h"
#include "test_support.h"
#include <QFile>
#include <gtest/gtest.h>

using emulator::Controller_Emulator;
using emulator::Controller_State;
using emulator::Fault;
using emulator::Protocol_Class;

// A line that loses every seventh frame never lets the eight frames of a grid read (the size and seven chunks)
// through in one go: the read gives up after a few restarts, the connection goes on to the polling without the
// grid, and the fitter is told.
TEST(Grid_Read_Loss_E2E, ALineThatKeepsLosingChunksEndsTheGridReadAndPollingGoesOn)
{
    Started_ViretoGAS program;
    Controller_Emulator controller(Controller_State::Defaults(QStringLiteral("Dunmar"), 448, Protocol_Class::Scripted));
    ASSERT_TRUE(controller.Open());
    emulator::Fault_Rule every_seventh;
    every_seventh.Kind = Fault::No_Reply;
    every_seventh.Every = 7;
    controller.Add_Fault(every_seventh);
    const QString port = program.Base.filePath(QStringLiteral("ttyUSB0"));
    ASSERT_TRUE(QFile::link(controller.Device_Path(), port));
    ASSERT_TRUE(program.Write(QStringLiteral("ViretoGAS.ini"), "Port_Name  " + port.toLocal8Bit() + " {}\n"));
    program.Context.Serial_Port_List = [port] { return QStringList { port }; };
    program.Start_Program();

    ASSERT_TRUE(test_support::Wait_Until(
        [&] { return program.Context.Link.Link_Connected && controller.Count_Received('#') >= 5; }, 60000));
    // The size request and its chunks went out a few times, not for ever.
    const int size_requests = controller.Count_Received('/');
    EXPECT_GE(size_requests, 2);
    EXPECT_LE(size_requests, 6);
    EXPECT_EQ(program.Program->Windows.Form_MSG->MSG_Text(), QStringLiteral("Error_Grid_Receiv"));
    // Polling goes on with the lossy line.
    const int polls = controller.Count_Received('#');
    ASSERT_TRUE(test_support::Wait_Until([&] { return controller.Count_Received('#') >= polls + 5; }, 20000));
    EXPECT_EQ(controller.Count_Received('/'), size_requests);
    program.Program.reset();
}
