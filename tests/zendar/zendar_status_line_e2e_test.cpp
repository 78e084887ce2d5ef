// Zendar's status bar in the states of the status-line table, read off the started main window.
#include "controller_emulator/controller_emulator.h"
#include "platform/forms/colour_qt.h"
#include "program/language_services.h"
#include "program/program_context.h"
#include "started_zendar.h"
#include "status_line_table.h"
#include "test_support.h"
#include "zendar/forms/form_zendar.h"
#include "zendar/forms/zendar_program.h"
#include "zendar/forms/zendar_status_bar.h"
#include "zendar/forms/zendar_widgets.h"
#include "zendar/forms/zendar_windows.h"
#include <gtest/gtest.h>

using emulator::Controller_State;
using emulator::Protocol_Class;

namespace
{

class Zendar_Status_Line_E2E : public ::testing::Test, protected Started_Zendar
{
protected:
    void TearDown() override
    {
        Program.reset();
        Controller.reset();
    }
};

} // namespace

TEST_F(Zendar_Status_Line_E2E, EachStateOfTheLinkHasItsTextAndColourOnTheStatusBar)
{
    const auto bar = [&] { return Program->Windows.Form_Zendar->Panel_Status_Bar; };
    Status_Line_Program zendar;
    Status_Line_Over_Emulator(
        zendar, Context,
        [&]() -> emulator::Controller_Emulator* {
            return Plug(Controller_State::Defaults(QStringLiteral("Dunmar"), 448, Protocol_Class::Chained))
                    && Name_Port("Full_Screen    False {}\n")
                ? Controller.get()
                : nullptr;
        },
        [&] { Start_Program(); }, [&] { Program.reset(); });
    zendar.Read = [&] {
        Status_Line_Reading r;
        r.Port = bar()->Panel_PortStatus->text();
        r.Port_Colour = bar()->Panel_PortStatus->palette().color(QPalette::Window);
        r.Connection = bar()->Panel_ConnectStatus->text();
        r.Connection_Colour = bar()->Panel_ConnectStatus->palette().color(QPalette::Window);
        r.Percent = bar()->Panel_ConnectStatus_PerCent->text();
        r.Messages = Status_Line_Messages(Context);
        return r;
    };
    // The bar where the fitter reads it: the window at its own size and filling the smallest and the largest
    // screen.
    zendar.Fit = [&] {
        return Status_Bar_Cut(
            *Program->Windows.Form_Zendar, *bar(), { QSize(780, 520), QSize(1366, 768), QSize(1920, 1080) });
    };
    // The bar's own colours: green for a good port and connection, red for none, orange without current data, the
    // port warning in its colour item.
    zendar.Colour = [&](int item) -> QColor {
        switch (item) {
        case Colour_Port_Open:
        case Colour_Connected:
            return Qt::green;
        case Colour_Port_Closed:
        case Colour_Disconnected:
            return Qt::red;
        case Colour_No_Data:
            return QColor(0xFF, 0xAC, 0x00);
        default:
            return Colour_To_QColor(Context.Language->Colors().Get_Color_Item(item), bar()->palette());
        }
    };
    // Zendar says "not connected" in its own word.
    zendar.Connection_Says = [&](const QString& shown, const QString& words) {
        return words == Context.Lang_Text(QStringLiteral("Panel_ConnectStatus_Not_Connect"))
            ? shown == Context.Lang_Text(QStringLiteral("Not_Connect"))
            : shown.contains(words);
    };
    zendar.Port = [&] { return Port_Name; };
    Run_Status_Line_Table(zendar);
}
