// The cause of a request travels through Zendar's window interfaces to the link's gate unchanged.
#include "program/program_link_host.h"
#include "request_cause_table.h"
#include "started_zendar.h"
#include "zendar/forms/form_cfg.h"
#include "zendar/forms/form_zendar.h"
#include "zendar/forms/zendar_check_host.h"
#include "zendar/forms/zendar_link_host.h"
#include "zendar/forms/zendar_panel_parts.h"
#include "zendar/forms/zendar_program.h"
#include <gtest/gtest.h>

// Four ways into the request gate are tried, each as a row with a name for messages, a request
// code of its own and a call that passes on the code and cause it is handed.
TEST(Zendar_Request_Cause, EveryZendarInterfaceKeepsTheCauseItWasGiven)
{
    Started_Zendar program;
    // With no ports listed, the program starts without a controller to find.
    program.Context.Serial_Port_List = [] { return QStringList {}; };
    program.Start_Program();
    // These fatal checks must come before the references below, which dereference both pointers.
    ASSERT_NE(program.Program, nullptr);
    ASSERT_NE(program.Program->CFG_Services, nullptr);
    Zendar_CFG_Services& configuration = *program.Program->CFG_Services;
    Zendar_Check_Window_Host& check = *program.Program->Windows.Form_Zendar->Check;
    Program_Link_Host& host = *program.Program->Host();
    Program_Context& context = program.Context;
    // The calls capture the locals above by reference, so they may run only while this test's body
    // does.
    Expect_Each_Interface_Keeps_The_Cause(context,
        {
            { "configuration window", Request_Code::Transmit_Configuration,
                [&](Request_Code code, Request_Cause cause) { configuration.Set_Pending_Request(code, cause); } },
            { "installation check", Request_Code::Petrol,
                [&](Request_Code code, Request_Cause cause) { check.Set_Pending_Request(code, cause); } },
            { "main window's panels", Request_Code::Gas_Forcing,
                [&](Request_Code code, Request_Cause cause) {
                    // A static call with no object behind it, so it is given the context that the
                    // helper also receives.
                    Zendar_Panel_Parts::Set_Pending_Request(context, code, cause);
                } },
            { "link host", Request_Code::Transmit_Map,
                [&](Request_Code code, Request_Cause cause) { host.Set_Pending_Request(code, cause); } },
        });
}
