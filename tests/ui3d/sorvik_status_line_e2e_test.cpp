// Sorvik's link labels on the Control window in the states of the status-line table.
#include "controller_emulator/controller_emulator.h"
#include "link/firmware_loader.h"
#include "link/firmware_session.h"
#include "link/status_ring.h"
#include "platform/forms/vector_label.h"
#include "program/program_context.h"
#include "program/program_link.h"
#include "question_answerer.h"
#include "started_sorvik.h"
#include "status_line_table.h"
#include "test_support.h"
#include "ui3d/forms/form_3d_tools.h"
#include "ui3d/forms/sorvik_program.h"
#include <gtest/gtest.h>

using emulator::Controller_State;
using emulator::Protocol_Class;

namespace
{

class Sorvik_Status_Line_E2E : public ::testing::Test, protected Started_Sorvik
{
protected:
    void TearDown() override
    {
        Program.reset();
        Controller.reset();
    }
};

} // namespace

TEST_F(Sorvik_Status_Line_E2E, EachStateOfTheLinkHasItsTextAndColourOnTheControlWindow)
{
    const auto tools = [&] { return Program->Form_3D_Tools; };
    Status_Line_Program sorvik;
    sorvik.Start = [&](bool silent) -> emulator::Controller_Emulator* {
        Program.reset();
        if (!Plug(Controller_State::Defaults(QStringLiteral("Dunmar"), 448, Protocol_Class::Chained))
            || !Name_Port("Search_Port False {}\n"))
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
    sorvik.Open_Loader = [&](emulator::Controller_Emulator& controller) {
        // The switch into the loader asks first.
        Question_Answerer yes(QMessageBox::Yes);
        Firmware_Loader& loader = Context.Link_Owner->Firmware()->Loader();
        controller.Reboot_Into_Loader();
        loader.Open_Loader();
        return test_support::Wait_Until([&] { return loader.Loader_Connected_Mark(); }, 10000);
    };
    sorvik.Read = [&] {
        Status_Line_Reading r;
        // A text too wide for its label is cut there and whole in its hint.
        r.Port = tools()->Port_Label()->toolTip();
        r.Port_Colour = tools()->Port_Label()->Colour();
        r.Connection = tools()->Device_Label()->Text();
        r.Connection_Colour = tools()->Device_Label()->Colour();
        r.Percent = tools()->Quality_Label()->Text();
        if (Context.Status_Ring)
            for (const auto& slot : Context.Status_Ring->Ring())
                r.Messages << slot.Text;
        return r;
    };
    sorvik.Colour = [&](int item) { return Program->Colour_Of_Item(item); };
    // Sorvik says "not connected" in its own word.
    sorvik.Connection_Says = [&](const QString& shown, const QString& words) {
        return words == Context.Lang_Text(QStringLiteral("Panel_ConnectStatus_Not_Connect"))
            ? shown == Context.Lang_Text(QStringLiteral("Not_Connect"))
            : shown.contains(words);
    };
    sorvik.Stop = [&] { Program.reset(); };
    sorvik.Text = [&](const QString& key) { return Context.Lang_Text(key); };
    sorvik.Port = [&] { return Port_Name; };
    Run_Status_Line_Table(sorvik);
}
