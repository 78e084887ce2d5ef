// The cause of a request travels through ViretoGAS's window interfaces to the link's gate unchanged.
#include "program/forms/password_wiring.h"
#include "program/program_link_host.h"
#include "request_cause_table.h"
#include "started_viretogas.h"
#include "ui2d/forms/autocalibration_page_services_2d.h"
#include "ui2d/forms/calibration_page_services_2d.h"
#include "ui2d/forms/configuration_page_services_2d.h"
#include "ui2d/forms/form_viretogas.h"
#include "ui2d/forms/viretogas_link_host.h"
#include <gtest/gtest.h>

namespace
{

// The shared password services as a program completes them; only their requests are looked at here.
class Password_Services : public Program_PSW_Window_Services
{
public:
    using Program_PSW_Window_Services::Program_PSW_Window_Services;
    // The test itself calls nothing but Set_Pending_Request on this object, so these overrides
    // stay empty and Main_Window returns null.
    void Reset_To_Defaults() override { }
    void Set_Check_Password(bool) override { }
    void Refresh_Caption() override { }
    QWidget* Main_Window() override { return nullptr; }
};

} // namespace

// Each row pairs one interface with a request code no other row uses, so a result cannot be
// mistaken for that of another interface. The lambdas pass on code and cause as they get them,
// which leaves the interface as the one place where a cause could change.
TEST(Request_Cause_Wiring, EveryViretoGASInterfaceKeepsTheCauseItWasGiven)
{
    Started_ViretoGAS program;
    // Set before the start, so the program finds no serial port, whatever the machine running the
    // test has.
    program.Context.Serial_Port_List = [] { return QStringList {}; };
    program.Start_Program_Plain();
    // A fatal check, because the lines below dereference Program to reach its windows and its
    // host.
    ASSERT_NE(program.Program, nullptr);
    TForm_ViretoGAS& main = *program.Program->Windows.Form_ViretoGAS;
    Configuration_Page_Services_2D configuration(main);
    Calibration_Page_Services_2D calibration(main);
    AutoCalibration_Page_Services_2D autocalibration(main);
    Password_Services password(program.Context, *program.Program->Windows.Form_PSW);
    Program_Link_Host& host = *program.Program->Host();
    // The lambdas hold references to the services declared above, so they may be called only while
    // this test body runs.
    Expect_Each_Interface_Keeps_The_Cause(program.Context,
        {
            { "configuration page", Request_Code::Transmit_Configuration,
                [&](Request_Code code, Request_Cause cause) { configuration.Set_Pending_Request(code, cause); } },
            { "calibration page", Request_Code::Clear_MAP_Gas,
                [&](Request_Code code, Request_Cause cause) { calibration.Set_Pending_Request(code, cause); } },
            { "automatic calibration page", Request_Code::Transmit_Injector_Factors,
                [&](Request_Code code, Request_Cause cause) { autocalibration.Set_Pending_Request(code, cause); } },
            { "password window", Request_Code::Write_Password,
                [&](Request_Code code, Request_Cause cause) { password.Set_Pending_Request(code, cause); } },
            { "link host", Request_Code::Transmit_Map,
                [&](Request_Code code, Request_Cause cause) { host.Set_Pending_Request(code, cause); } },
        });
}
