// ViretoGAS's status line in the states of the status-line table, read off the started main window.
#include "controller_emulator/controller_emulator.h"
#include "link/firmware_loader.h"
#include "link/firmware_session.h"
#include "link/status_ring.h"
#include "platform/forms/colour_qt.h"
#include "program/language_services.h"
#include "program/program_context.h"
#include "program/program_link.h"
#include "started_viretogas.h"
#include "status_line_table.h"
#include "test_support.h"
#include "ui2d/forms/form_viretogas.h"
#include <QLabel>
#include <gtest/gtest.h>

using emulator::Controller_State;
using emulator::Protocol_Class;

namespace
{

class Status_Line_E2E : public ::testing::Test, protected Started_ViretoGAS
{
protected:
    void TearDown() override
    {
        Program.reset();
        Controller.reset();
    }
};

QColor Background(const QLabel* label)
{
    return label->palette().color(QPalette::Window);
}

} // namespace

TEST_F(Status_Line_E2E, EachStateOfTheLinkHasItsTextAndColourOnTheMainWindow)
{
    const auto window = [&] { return Program->Windows.Form_ViretoGAS; };
    Status_Line_Program viretogas;
    viretogas.Start = [&](bool silent) -> emulator::Controller_Emulator* {
        Program.reset();
        if (!Plug(Controller_State::Defaults(QStringLiteral("Dunmar"), 448, Protocol_Class::Chained))
            || !Name_Port("Show_New_Car True {}\n"))
            return nullptr;
        if (silent)
            Controller->Add_Fault({ emulator::Fault::No_Reply, -1, -1 });
        Start_Program();
        if (!test_support::Wait_Until(
                [&] {
                    return silent ? Context.Link.Port_Open
                                  : Context.Link.Link_Connected && Controller->Count_Received('#') >= 3;
                },
                20000))
            return nullptr;
        return Controller.get();
    };
    viretogas.Open_Loader = [&](emulator::Controller_Emulator& controller) {
        Firmware_Loader& loader = Context.Link_Owner->Firmware()->Loader();
        controller.Reboot_Into_Loader();
        loader.Open_Loader();
        return test_support::Wait_Until([&] { return loader.Loader_Connected_Mark(); }, 10000);
    };
    viretogas.Read = [&] {
        Status_Line_Reading r;
        r.Port = window()->Label_PortStatus->text();
        r.Port_Colour = Background(window()->Label_PortStatus);
        r.Connection = window()->Label_ConnectStatus->text();
        r.Connection_Colour = Background(window()->Label_ConnectStatus);
        r.Percent = window()->Label_ConnectStatus_PerCent->text();
        if (Context.Status_Ring)
            for (const auto& slot : Context.Status_Ring->Ring())
                r.Messages << slot.Text;
        return r;
    };
    viretogas.Colour = [&](int item) {
        return Colour_To_QColor(Context.Language->Colors().Get_Color_Item(item), window()->palette());
    };
    viretogas.Stop = [&] { Program.reset(); };
    viretogas.Text = [&](const QString& key) { return Context.Lang_Text(key); };
    viretogas.Port = [&] { return Port_Name; };
    Run_Status_Line_Table(viretogas);
}
