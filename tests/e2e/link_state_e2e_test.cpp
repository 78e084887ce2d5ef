// ViretoGAS's status while an identified controller sends no usable current data (the link-state table).
#include "config/configuration.h"
#include "controller_emulator/controller_emulator.h"
#include "link/link_view.h"
#include "link_state_table.h"
#include "program/program_context.h"
#include "started_viretogas.h"
#include "test_support.h"
#include "ui2d/forms/form_viretogas.h"
#include <QLabel>
#include <gtest/gtest.h>

using emulator::Controller_State;
using emulator::Protocol_Class;

namespace
{

class Link_State_E2E : public ::testing::Test, protected Started_ViretoGAS
{
protected:
    void TearDown() override
    {
        Program.reset();
        Controller.reset();
    }
};

} // namespace

TEST_F(Link_State_E2E, AControllerWithoutCurrentDataShowsNoDataAndItsFault)
{
    for (const Link_State_Case& c : Link_State_Cases()) {
        SCOPED_TRACE(c.Name);
        Program.reset();
        ASSERT_TRUE(Plug(Controller_State::Defaults(QStringLiteral("Dunmar"), 448, Protocol_Class::Chained)))
            << Plug_Error.toStdString();
        ASSERT_TRUE(Name_Port("Show_New_Car True {}\n"));
        Start_Program();
        TForm_ViretoGAS* window = Program->Windows.Form_ViretoGAS;
        ASSERT_TRUE(test_support::Wait_Until(
            [&] { return Context.Link.Link_Connected && Controller->Count_Received('#') >= 3; }, 20000));
        Apply_Link_State_Fault(*Controller, c.Fault);
        Expect_No_Data_Status(
            [&] {
                return Link_State_Reading { window->Label_ConnectStatus->text(),
                    window->Label_ConnectStatus_PerCent->text(), window->Connect_Status_Colour() == Colour_No_Data };
            },
            Context.Lang_Text(QStringLiteral("Panel_ConnectStatus_No_Data")),
            Context.Lang_Text(QString::fromLatin1(Link_Fault_Key(c.Fault))));

        // The data come back: the status is the controller's name in the connected colour again.
        Controller->Clear_Faults();
        Controller->Set_Reply_Delay_Ms(0);
        Controller->Set_Line_Time(false);
        EXPECT_TRUE(test_support::Wait_Until(
            [&] { return window->Connect_Status_Colour() == Colour_Connected && Context.Link.Link_Connected; }, 20000))
            << window->Label_ConnectStatus->text().toStdString();
        EXPECT_FALSE(window->Label_ConnectStatus->text().contains(
            Context.Lang_Text(QStringLiteral("Panel_ConnectStatus_No_Data"))));
        Program.reset();
    }
}
