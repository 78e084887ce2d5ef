// ViretoGAS's status while an identified controller sends no usable current data (the link-state table).
#include "config/configuration.h"
#include "controller_emulator/controller_emulator.h"
#include "link/link_quality.h"
#include "link/link_view.h"
#include "link_state_table.h"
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

class Link_State_E2E : public ::testing::Test, protected Started_ViretoGAS
{
protected:
    void TearDown() override
    {
        // The program goes first, so that it closes while the controller it talks to still exists.
        Program.reset();
        Controller.reset();
    }
};

} // namespace

TEST_F(Link_State_E2E, AControllerWithoutCurrentDataShowsNoDataAndItsFault)
{
    // Start destroys Program and builds it anew, so the window is looked up at each call; a kept
    // pointer would outlive its window.
    const auto window = [&] { return Program->Windows.Form_ViretoGAS; };
    Link_State_Program viretogas;
    viretogas.Start = [&]() -> emulator::Controller_Emulator* {
        // A program left from an earlier call ends before Plug sets up the controller. nullptr
        // tells the caller that plugging, naming the port or connecting failed.
        Program.reset();
        if (!Plug(Controller_State::Defaults(QStringLiteral("Dunmar"), 448, Protocol_Class::Chained))
            || !Name_Port("Show_New_Car True {}\n"))
            return nullptr;
        Start_Program();
        // Returns only once the link is connected and current data has been asked for three times,
        // so the table begins on a running link and not during the identification.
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
    // Without a Link_Owner there is no loop to ask, and the caller gets nullptr.
    viretogas.Loop
        = [&]() -> const Request_Loop* { return Context.Link_Owner ? &Context.Link_Owner->Loop() : nullptr; };
    Run_Link_State_Table(viretogas, [&](const QString& key) { return Context.Lang_Text(key); });
}

// The first seconds of a link whose current data never come right: no percentage above 0 nor the green of a good
// link, and no "receiving data" once the link is gone.
TEST_F(Link_State_E2E, TheFirstSecondsShowNoPercentageBeforeCurrentData)
{
    const auto window = [&] { return Program->Windows.Form_ViretoGAS; };
    First_Seconds_Program viretogas;
    viretogas.Start = [&](const emulator::Fault_Rule& fault) -> emulator::Controller_Emulator* {
        Program.reset();
        if (!Plug(Controller_State::Defaults(QStringLiteral("Dunmar"), 448, Protocol_Class::Chained))
            || !Name_Port("Show_New_Car True {}\n"))
            return nullptr;
        // The fault is in place before the program runs, so that even the first requests can meet
        // it; added later, good replies could slip in ahead of it.
        Controller->Add_Fault(fault);
        Start_Program();
        // Waits for the open port only: waiting for Link_Connected would skip the very seconds
        // this test looks at.
        return test_support::Wait_Until([&] { return Context.Link.Port_Open; }, 10000) ? Controller.get() : nullptr;
    };
    viretogas.Read = [&] {
        First_Seconds_Reading r;
        QLabel* percent = window()->Label_ConnectStatus_PerCent;
        r.Connection = window()->Label_ConnectStatus->text();
        r.Percent = percent->text();
        // The green is no fixed value: it is what the language's colour table gives for a quality
        // of 100, resolved against the window's palette, so the comparison follows that table.
        r.Percent_Green = percent->palette().color(QPalette::Window)
            == Colour_To_QColor(
                Context.Language->Colors().Get_Color_Item(Quality_Colour_Item(100)), window()->palette());
        // Also true before the first identification, since it is just the absence of
        // Link_Connected.
        r.Link_Gone = !Context.Link.Link_Connected;
        r.Messages = Status_Line_Messages(Context);
        return r;
    };
    viretogas.Stop = [&] { Program.reset(); };
    viretogas.Text = [&](const QString& key) { return Context.Lang_Text(key); };
    Run_First_Seconds_Table(viretogas);
}
