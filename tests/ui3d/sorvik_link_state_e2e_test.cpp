// Sorvik's status while an identified controller sends no usable current data (the link-state table).
#include "controller_emulator/controller_emulator.h"
#include "link_state_table.h"
#include "platform/forms/vector_label.h"
#include "program/program_link.h"
#include "started_sorvik.h"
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

class Sorvik_Link_State_E2E : public ::testing::Test, protected Started_Sorvik
{
protected:
    void TearDown() override
    {
        Program.reset();
        Controller.reset();
    }
};

} // namespace

TEST_F(Sorvik_Link_State_E2E, AControllerWithoutCurrentDataShowsNoDataAndItsFault)
{
    const auto attention = [&] { return QColor::fromRgba(Program->Look->Colours.Value("Color_3D_Txt_Attention")); };
    const auto device = [&]() -> Vector_Label& { return *Program->Form_3D_Tools->Device_Label(); };
    Link_State_Program sorvik;
    sorvik.Start = [&]() -> emulator::Controller_Emulator* {
        Program.reset();
        if (!Plug(Controller_State::Defaults(QStringLiteral("Dunmar"), 448, Protocol_Class::Chained)) || !Name_Port())
            return nullptr;
        Start_Program();
        if (!test_support::Wait_Until(
                [&] { return Context.Link.Link_Connected && Controller->Count_Received('#') >= 3; }, 20000))
            return nullptr;
        return Controller.get();
    };
    sorvik.Read = [&] {
        return Link_State_Reading { device().Text(), Program->Form_3D_Tools->Quality_Label()->Text(),
            device().Colour() == attention() };
    };
    sorvik.Recovered = [&] { return Context.Link.Link_Connected && device().Colour() != attention(); };
    sorvik.Stop = [&] { Program.reset(); };
    sorvik.Loop = [&]() -> const Request_Loop* { return Context.Link_Owner ? &Context.Link_Owner->Loop() : nullptr; };
    Run_Link_State_Table(sorvik, [&](const QString& key) { return Context.Lang_Text(key); });
}
