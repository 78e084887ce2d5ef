// ViretoGAS's status while an identified controller sends no usable current data (the link-state table).
#include "config/configuration.h"
#include "controller_emulator/controller_emulator.h"
#include "link/link_view.h"
#include "link_state_table.h"
#include "program/program_context.h"
#include "program/program_link.h"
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
    const auto window = [&] { return Program->Windows.Form_ViretoGAS; };
    Link_State_Program viretogas;
    viretogas.Start = [&]() -> emulator::Controller_Emulator* {
        Program.reset();
        if (!Plug(Controller_State::Defaults(QStringLiteral("Dunmar"), 448, Protocol_Class::Chained))
            || !Name_Port("Show_New_Car True {}\n"))
            return nullptr;
        Start_Program();
        if (!test_support::Wait_Until(
                [&] { return Context.Link.Link_Connected && Controller->Count_Received('#') >= 3; }, 20000))
            return nullptr;
        return Controller.get();
    };
    viretogas.Read = [&] {
        return Link_State_Reading { window()->Label_ConnectStatus->text(),
            window()->Label_ConnectStatus_PerCent->text(), window()->Connect_Status_Colour() == Colour_No_Data };
    };
    // The data come back: the status is the controller's name in the connected colour again.
    viretogas.Recovered
        = [&] { return window()->Connect_Status_Colour() == Colour_Connected && Context.Link.Link_Connected; };
    viretogas.Stop = [&] { Program.reset(); };
    viretogas.Loop
        = [&]() -> const Request_Loop* { return Context.Link_Owner ? &Context.Link_Owner->Loop() : nullptr; };
    Run_Link_State_Table(viretogas, [&](const QString& key) { return Context.Lang_Text(key); });
}
