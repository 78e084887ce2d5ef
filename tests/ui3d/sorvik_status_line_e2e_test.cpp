// Sorvik's link labels on the Control window in the states of the status-line table.
#include "controller_emulator/controller_emulator.h"
#include "platform/forms/vector_label.h"
#include "program/program_context.h"
#include "question_answerer.h"
#include "started_sorvik.h"
#include "status_line_table.h"
#include "test_support.h"
#include "ui3d/forms/form_3d_tools.h"
#include "ui3d/forms/sorvik_program.h"
#include "vector_fit.h"
#include <gtest/gtest.h>

using emulator::Controller_State;
using emulator::Protocol_Class;

namespace
{

// Runs the shared status-line table against Sorvik. The test fills a Status_Line_Program with
// callbacks that plug in the emulator, start and drop the program, and read the Control window's
// labels, then hands it to Run_Status_Line_Table.
class Sorvik_Status_Line_E2E : public ::testing::Test, protected Started_Sorvik
{
protected:
    // The program is destroyed first, while the emulator it is connected to still exists.
    void TearDown() override
    {
        Program.reset();
        Controller.reset();
    }
};

} // namespace

TEST_F(Sorvik_Status_Line_E2E, EachStateOfTheLinkHasItsTextAndColourOnTheControlWindow)
{
    // Looked up on each call, because a callback can reset Program and a stored window pointer
    // would then dangle.
    const auto tools = [&] { return Program->Form_3D_Tools; };
    Status_Line_Program sorvik;
    Status_Line_Over_Emulator(
        sorvik, Context,
        [&]() -> emulator::Controller_Emulator* {
            // A failed Plug skips Name_Port, and a failure of either gives a null controller.
            return Plug(Controller_State::Defaults(QStringLiteral("Dunmar"), 448, Protocol_Class::Chained))
                    && Name_Port("Search_Port False {}\n")
                ? Controller.get()
                : nullptr;
        },
        [&] { Start_Program(); }, [&] { Program.reset(); });
    // The switch into the loader asks first.
    sorvik.Open_Loader = [open = sorvik.Open_Loader](emulator::Controller_Emulator& controller) {
        Question_Answerer yes(QMessageBox::Yes);
        // The capture copied the earlier opener before this wrapper replaced it; calling
        // sorvik.Open_Loader here would recurse without end.
        return open(controller);
    };
    sorvik.Read = [&] {
        Status_Line_Reading r;
        // What the labels show, and that the window shows each whole.
        r.Port = tools()->Port_Label()->Text();
        r.Port_Colour = tools()->Port_Label()->Colour();
        r.Connection = tools()->Device_Label()->Text();
        r.Connection_Colour = tools()->Device_Label()->Colour();
        r.Percent = tools()->Quality_Label()->Text();
        r.Messages = Status_Line_Messages(Context);
        r.Cut = Vector_Fit_Findings(*tools());
        return r;
    };
    sorvik.Colour = [&](int item) { return Program->Colour_Of_Item(item); };
    // Sorvik says "not connected" in its own word.
    sorvik.Connection_Says = [&](const QString& shown, const QString& words) {
        // The table's words for no connection must match Sorvik's Not_Connect text exactly, while
        // other words need only occur somewhere in the label.
        return words == Context.Lang_Text(QStringLiteral("Panel_ConnectStatus_Not_Connect"))
            ? shown == Context.Lang_Text(QStringLiteral("Not_Connect"))
            : shown.contains(words);
    };
    sorvik.Port = [&] { return Port_Name; };
    Run_Status_Line_Table(sorvik);
}
