// Sorvik's status while an identified controller sends no usable current data (the link-state table).
#include "controller_emulator/controller_emulator.h"
#include "link/link_quality.h"
#include "link_state_table.h"
#include "platform/forms/vector_label.h"
#include "program/program_link.h"
#include "started_sorvik.h"
#include "status_line_table.h"
#include "test_support.h"
#include "ui3d/colours_3d.h"
#include "ui3d/forms/form_3d_tools.h"
#include "ui3d/forms/sorvik_look_3d.h"
#include "ui3d/forms/sorvik_program.h"
#include <gtest/gtest.h>

using emulator::Controller_State;
using emulator::Protocol_Class;

namespace
{

// Both tests hand a shared table a set of callbacks that start, read and stop Sorvik. Each Start
// callback builds a new program, so nothing read from an earlier one may be kept between runs.
class Sorvik_Link_State_E2E : public ::testing::Test, protected Started_Sorvik
{
protected:
    void TearDown() override
    {
        // The program goes first, so that it lets go of its port while the emulated controller is
        // still there.
        Program.reset();
        Controller.reset();
    }
};

} // namespace

TEST_F(Sorvik_Link_State_E2E, AControllerWithoutCurrentDataShowsNoDataAndItsFault)
{
    // Looked up at each call, as is the label below: Start replaces the program, and a reference
    // kept from the old one would dangle.
    const auto attention = [&] { return QColor::fromRgba(Program->Look->Colours.Value("Color_3D_Txt_Attention")); };
    const auto device = [&]() -> Vector_Label& { return *Program->Form_3D_Tools->Device_Label(); };
    Link_State_Program sorvik;
    sorvik.Start = [&]() -> emulator::Controller_Emulator* {
        Program.reset();
        if (!Plug(Controller_State::Defaults(QStringLiteral("Dunmar"), 448, Protocol_Class::Chained)) || !Name_Port())
            return nullptr;
        Start_Program();
        // The table begins from a link that already polls: connected, with at least three '#'
        // requests received. A null return tells it that the start failed.
        if (!test_support::Wait_Until(
                [&] { return Context.Link.Link_Connected && Controller->Count_Received('#') >= 3; }, 20000))
            return nullptr;
        return Controller.get();
    };
    sorvik.Read = [&] {
        return Link_State_Reading { device().Text(), Program->Form_3D_Tools->Quality_Label()->Text(),
            device().Colour() == attention() };
    };
    // The connected flag alone is not enough; the device label must also have left the attention
    // colour.
    sorvik.Recovered = [&] { return Context.Link.Link_Connected && device().Colour() != attention(); };
    sorvik.Stop = [&] { Program.reset(); };
    // Null while there is no link owner, so the table has to check it at each use.
    sorvik.Loop = [&]() -> const Request_Loop* { return Context.Link_Owner ? &Context.Link_Owner->Loop() : nullptr; };
    Run_Link_State_Table(sorvik, [&](const QString& key) { return Context.Lang_Text(key); });
}

// The first seconds of a link whose current data never come right: no percentage above 0 nor the green of a good
// link, and no "receiving data" once the link is gone.
TEST_F(Sorvik_Link_State_E2E, TheFirstSecondsShowNoPercentageBeforeCurrentData)
{
    First_Seconds_Program sorvik;
    sorvik.Start = [&](const emulator::Fault_Rule& fault) -> emulator::Controller_Emulator* {
        Program.reset();
        if (!Plug(Controller_State::Defaults(QStringLiteral("Dunmar"), 448, Protocol_Class::Chained)) || !Name_Port())
            return nullptr;
        // The fault is in place before the program starts, so even its first request meets it.
        Controller->Add_Fault(fault);
        Start_Program();
        // Waits only for the open port, not for a connection, because the seconds before one are
        // what is read.
        return test_support::Wait_Until([&] { return Context.Link.Port_Open; }, 10000) ? Controller.get() : nullptr;
    };
    sorvik.Read = [&] {
        First_Seconds_Reading r;
        Vector_Label& percent = *Program->Form_3D_Tools->Quality_Label();
        r.Connection = Program->Form_3D_Tools->Device_Label()->Text();
        r.Percent = percent.Text();
        // Compared with the colour the program itself gives a quality of 100, not with a fixed
        // green.
        r.Percent_Green = percent.Colour() == Program->Colour_Of_Item(Quality_Colour_Item(100));
        // Also true before the first connection, not only after a loss.
        r.Link_Gone = !Context.Link.Link_Connected;
        r.Messages = Status_Line_Messages(Context);
        return r;
    };
    sorvik.Stop = [&] { Program.reset(); };
    sorvik.Text = [&](const QString& key) { return Context.Lang_Text(key); };
    Run_First_Seconds_Table(sorvik);
}
