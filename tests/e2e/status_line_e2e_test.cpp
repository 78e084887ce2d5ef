// ViretoGAS's status line in the states of the status-line table, read off the started main window.
#include "controller_emulator/controller_emulator.h"
#include "platform/forms/colour_qt.h"
#include "program/language_services.h"
#include "program/program_context.h"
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
        // The program goes first, so the controller it talks to is still there while it shuts
        // down.
        Program.reset();
        Controller.reset();
    }
};

QColor Background(const QLabel* label)
{
    return label->palette().color(QPalette::Window);
}

} // namespace

// The expected states live in a shared table; this test only tells it how to start, stop and read
// ViretoGAS.
TEST_F(Status_Line_E2E, EachStateOfTheLinkHasItsTextAndColourOnTheMainWindow)
{
    // Looks the window up at each call, because the program can be stopped and started again and a
    // kept pointer would go stale.
    const auto window = [&] { return Program->Windows.Form_ViretoGAS; };
    Status_Line_Program viretogas;
    Status_Line_Over_Emulator(
        viretogas, Context,
        [&]() -> emulator::Controller_Emulator* {
            // Gives the controller only when it was plugged in and the settings naming its port
            // were written. If plugging fails, the settings are not written and the result is
            // null.
            return Plug(Controller_State::Defaults(QStringLiteral("Dunmar"), 448, Protocol_Class::Chained))
                    && Name_Port("Show_New_Car True {}\n")
                ? Controller.get()
                : nullptr;
        },
        [&] { Start_Program(); }, [&] { Program.reset(); });
    viretogas.Read = [&] {
        Status_Line_Reading r;
        r.Port = window()->Label_PortStatus->text();
        r.Port_Colour = Background(window()->Label_PortStatus);
        r.Connection = window()->Label_ConnectStatus->text();
        r.Connection_Colour = Background(window()->Label_ConnectStatus);
        r.Percent = window()->Label_ConnectStatus_PerCent->text();
        r.Messages = Status_Line_Messages(Context);
        return r;
    };
    // The bar where the fitter reads it: the window filling the smallest and the largest screen.
    viretogas.Fit = [&] {
        return Status_Bar_Cut(*window(), *window()->Panel_Bar, { QSize(1366, 768), QSize(1920, 1080) });
    };
    viretogas.Recolour = [&] { window()->Apply_Colors_Main_Window(); };
    viretogas.Colour = [&](int item) {
        // The expected colour is resolved with the window's own palette, so it can be compared
        // with what the labels show.
        return Colour_To_QColor(Context.Language->Colors().Get_Color_Item(item), window()->palette());
    };
    viretogas.Port = [&] { return Port_Name; };
    // The hooks assigned above have to be in place by now, since the table is run with them.
    Run_Status_Line_Table(viretogas);
}
