// Refresh of the service timer over the emulator: the values the controller holds show on the Configuration page
// after the read alone, without a configuration read around it.
#include "config/forms/configuration_page.h"
#include "controller_emulator/controller_emulator.h"
#include "program/program_context.h"
#include "started_viretogas.h"
#include "test_support.h"
#include "ui2d/forms/form_viretogas.h"
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <gtest/gtest.h>

using emulator::Controller_Emulator;
using emulator::Controller_State;
using emulator::Protocol_Class;

namespace
{
class Service_Timer_Refresh : public ::testing::Test, protected Started_ViretoGAS
{
protected:
    void TearDown() override { Program.reset(); }
};
} // namespace

TEST_F(Service_Timer_Refresh, TheRefreshButtonShowsTheControllersServiceTimer)
{
    ASSERT_TRUE(Plug(Controller_State::Defaults(QStringLiteral("Dunmar"), 456, Protocol_Class::Scripted)))
        << Plug_Error.toStdString();
    emulator::Controller_Emulator& controller = *Controller;
    ASSERT_TRUE(Name_Port("Show_New_Car True {}\n"));
    Start_Program();
    Configuration_Page& page = *Program->Windows.Form_ViretoGAS->TabSheet_Configuration;
    ASSERT_TRUE(test_support::Wait_Until(
        [&] { return Context.Link.Link_Connected && controller.Count_Received('#') >= 3; }, 20000));

    // The timer ran on in the controller since the read: 250 hours set, 90 minutes left.
    controller.State().Service.Hours = 250;
    controller.State().Service.Remaining_Minutes = 90;
    const int reads_before = controller.Count_Received(';');
    page.Control_As<QPushButton>(QStringLiteral("Button_CFG_ST_Refresh"))->click();
    ASSERT_TRUE(test_support::Wait_Until([&] { return controller.Count_Received(';') > reads_before; }, 10000));
    // Its reply is decoded before the polling goes on.
    const int polls = controller.Count_Received('#');
    ASSERT_TRUE(test_support::Wait_Until([&] { return controller.Count_Received('#') >= polls + 2; }, 10000));

    EXPECT_EQ(Context.Configuration->Service_Time, 250);
    EXPECT_EQ(Context.Configuration->Service_Time_Cnt, 90);
    EXPECT_EQ(page.Control_As<QLineEdit>(QStringLiteral("Edit_CFG_ST_Set"))->text(), "250");
    // The remaining time is shown in hours: 90 minutes are 1.50.
    EXPECT_TRUE(
        page.Control_As<QLabel>(QStringLiteral("Label_CFG_ST_Remains"))->text().endsWith(QStringLiteral("1.50")));
}
