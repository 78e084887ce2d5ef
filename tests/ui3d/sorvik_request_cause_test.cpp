// The cause of a request travels through Sorvik's window interfaces to the link's gate unchanged.
#include "program/program_link_host.h"
#include "request_cause_table.h"
#include "started_sorvik.h"
#include "ui3d/config_window/form_3d_cfg.h"
#include "ui3d/forms/sorvik_link_host.h"
#include "ui3d/forms/sorvik_program.h"
#include "ui3d/forms/sorvik_tools_3d.h"
#include <gtest/gtest.h>

// Starts Sorvik with an empty serial port list and hands the shared check one row for each of
// three service interfaces. A row holds a label, a request code and a lambda that passes code and
// cause to that interface's own Set_Pending_Request.
TEST(Sorvik_Request_Cause, EverySorvikInterfaceKeepsTheCauseItWasGiven)
{
    Started_Sorvik program;
    // Set before Start_Program, so the start already gets the empty list.
    program.Context.Serial_Port_List = [] { return QStringList {}; };
    program.Start_Program();
    ASSERT_NE(program.Program, nullptr);
    Tools_3D_Services& tools = *program.Program->Tools_3D;
    Config_3D_Action_Services& configuration = *program.Program->Config_Services_3D();
    Program_Link_Host& host = *program.Program->Host();
    // The lambdas hold references into the running program, so the check must finish before
    // program leaves scope.
    Expect_Each_Interface_Keeps_The_Cause(program.Context,
        {
            { "tools", Request_Code::Petrol,
                [&](Request_Code code, Request_Cause cause) { tools.Set_Pending_Request(code, cause); } },
            { "configuration window", Request_Code::Special_Command,
                [&](Request_Code code, Request_Cause cause) { configuration.Set_Pending_Request(code, cause); } },
            { "link host", Request_Code::Transmit_Map,
                [&](Request_Code code, Request_Cause cause) { host.Set_Pending_Request(code, cause); } },
        });
}
