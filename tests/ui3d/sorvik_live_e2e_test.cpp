#include "controller_emulator/controller_emulator.h"
#include "link_fault_table.h"
#include "platform/forms/vector_label.h"
#include "started_sorvik.h"
#include "test_support.h"
#include "ui3d/forms/form_3d_indic.h"
#include "ui3d/forms/sorvik_link_host.h"
#include "ui3d/indication_values.h"
#include <QFile>
#include <gtest/gtest.h>

using emulator::Controller_Emulator;
using emulator::Controller_State;
using emulator::Protocol_Class;

namespace
{

// Sorvik started in a fresh base folder whose settings name the emulator's device as the port.
class Sorvik_Live_E2E : public ::testing::Test, protected Started_Sorvik
{
protected:
    void TearDown() override { Program.reset(); }
    void Open_Emulator(Protocol_Class protocol)
    {
        ASSERT_TRUE(Plug(Controller_State::Defaults(QStringLiteral("Dunmar"), 448, protocol)))
            << Plug_Error.toStdString();
    }
    void Start()
    {
        ASSERT_TRUE(Name_Port());
        Start_Program();
    }
};

} // namespace

TEST_F(Sorvik_Live_E2E, TheNineValuesFollowTheEmulatorInBothClasses)
{
    for (Protocol_Class protocol : { Protocol_Class::Chained, Protocol_Class::Scripted }) {
        SCOPED_TRACE(int(protocol));
        Program.reset();
        Open_Emulator(protocol);
        auto& live = Controller->State().Live;
        // The drive cycle stands still: the values are the test's.
        Controller->State().Live_Frozen = true;
        live.Rpm = 2400;
        Start();
        int hooks = 0;
        Program->Tools_3D_Reply_Hook = [&hooks] { ++hooks; };
        // The port waits for the deferred step a second after the show.
        EXPECT_FALSE(Context.Link.Port_Open);
        ASSERT_TRUE(test_support::Wait_Until([&] { return Context.Link.Port_Open; }, 3000));
        ASSERT_TRUE(test_support::Wait_Until(
            [&] { return Context.Link.Link_Connected && Controller->Count_Received('#') >= 3; }, 20000));
        EXPECT_FALSE(Program->Host()->Controller_Name().isEmpty());
        // The per-reply hook follows the replies.
        EXPECT_GE(hooks, 3);
        const TForm_3D_Indic& indic = *Program->Form_3D_Indic;
        ASSERT_TRUE(test_support::Wait_Until([&] { return indic.Data_Label(0)->Text() != "0"; }, 5000));
        // The speed comes as a period: the controller sends 30 000 000 / 2400 = 12 500, which gives 2400 exactly.
        EXPECT_EQ(indic.Data_Label(0)->Text(), "2400");
        // Every label shows what the decoder left in the live state.
        const auto& values = Indication_Values();
        for (size_t i = 0; i < values.size(); ++i)
            EXPECT_EQ(indic.Data_Label(int(i))->Text(), Indication_Value_Text(values[i], Context.Live))
                << values[i].Data_Label;

        // A new value reaches the window with the next replies.
        live.Rpm = 3600;
        ASSERT_TRUE(
            test_support::Wait_Until([&] { return std::abs(indic.Data_Label(0)->Text().toInt() - 3600) <= 36; }, 5000));
    }
}

TEST_F(Sorvik_Live_E2E, ASilentControllerBringsTheProbeBackUntilItAnswers)
{
    Open_Emulator(Protocol_Class::Chained);
    Start();
    ASSERT_TRUE(test_support::Wait_Until(
        [&] { return Context.Link.Link_Connected && Controller->Count_Received('#') >= 2; }, 20000));
    Controller->Add_Fault({});
    ASSERT_TRUE(test_support::Wait_Until([&] { return !Context.Link.Link_Connected; }, 20000));
    // Polling lost: no transfer failed, so no message.
    EXPECT_EQ(Program->Last_Message_Kind, 0);
    const int probes = Controller->Count_Received('!');
    ASSERT_TRUE(test_support::Wait_Until([&] { return Controller->Count_Received('!') > probes; }, 20000));
    Controller->Clear_Faults();
    ASSERT_TRUE(test_support::Wait_Until([&] { return Context.Link.Link_Connected; }, 20000));
}

TEST_F(Sorvik_Live_E2E, EveryLinkFaultIsComeThroughWithoutWritingToTheController)
{
    Open_Emulator(Protocol_Class::Chained);
    Start();
    ASSERT_TRUE(test_support::Wait_Until([&] { return Context.Link.Link_Connected; }, 20000));
    Run_Link_Fault_Table(*Controller, [&] { return Context.Link.Link_Connected; });
}

TEST_F(Sorvik_Live_E2E, TenReconnectsLeaveNoDescriptorOpen)
{
    Open_Emulator(Protocol_Class::Chained);
    Start();
    Reconnect_Without_Leaks(*Controller, Port_Name, [&] { return Context.Link.Link_Connected; });
}

TEST_F(Sorvik_Live_E2E, EachRestartOfTheControllerIsReconnectedSoon)
{
    Open_Emulator(Protocol_Class::Chained);
    Start();
    Restart_Controller_Each_Time(*Controller, Port_Name, [&] { return Context.Link.Link_Connected; });
}
