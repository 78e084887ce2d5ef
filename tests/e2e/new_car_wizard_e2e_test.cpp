#include "controller_emulator/controller_emulator.h"
#include "program/program_context.h"
#include "started_viretogas.h"
#include "test_support.h"
#include "ui2d/forms/form_qg_input.h"
#include "ui2d/forms/form_viretogas.h"
#include <QApplication>
#include <QFile>
#include <QPushButton>
#include <gtest/gtest.h>
#include <map>

using emulator::Controller_Emulator;
using emulator::Controller_State;
using emulator::Protocol_Class;

namespace
{

// How often each parameter code was written: by a frame of its own (class, code, two bytes, sum; codes 0x41..0xAD
// but 0x60) or as triples of '2', '3' and '4' frames.
std::map<int, int> Written_Codes(const std::vector<QByteArray>& frames)
{
    std::map<int, int> written;
    for (const QByteArray& frame : frames) {
        if (frame.size() == 5) {
            const int code = uint8_t(frame.at(1));
            if (code >= 0x41 && code <= 0xAD && code != 0x60)
                ++written[code];
            continue;
        }
        if (frame.size() < 6)
            continue;
        const char command = frame.at(1);
        if (command != '2' && command != '3' && command != '4')
            continue;
        for (int i = 2; i + 2 <= frame.size() - 2; i += 3)
            ++written[uint8_t(frame.at(i))];
    }
    return written;
}

class New_Car_Wizard_E2E : public ::testing::TestWithParam<std::pair<Protocol_Class, int>>, protected Started_ViretoGAS
{
protected:
    void TearDown() override { Program.reset(); }
};

} // namespace

// A new-car run against the controller: the running engine passes step 1 over, the last step sends the
// configuration once, and the controller's save confirmation enables the automatic calibration.
TEST_P(New_Car_Wizard_E2E, TheLastStepSendsTheConfigurationOnceAndWaitsForTheSave)
{
    const auto [protocol, firmware] = GetParam();
    Controller_State state = Controller_State::Defaults(QStringLiteral("Dunmar"), firmware, protocol);
    state.Live.Engine_Running = true;
    ASSERT_TRUE(Plug(state)) << Plug_Error.toStdString();
    emulator::Controller_Emulator& controller = *Controller;
    ASSERT_TRUE(Name_Port("Show_New_Car True {}\n"));
    Start_Program();
    TForm_ViretoGAS& window = *Program->Windows.Form_ViretoGAS;
    TForm_QG_Input& wizard = *Program->Windows.Form_QG_Input;
    ASSERT_TRUE(test_support::Wait_Until(
        [&] {
            return Context.Link.Link_Connected && Context.Live.Engine_Running && controller.Count_Received('#') >= 3;
        },
        20000));

    window.Button_Input->click();
    EXPECT_EQ(wizard.Logic.Input_Step, 2);
    EXPECT_FALSE(window.Panel_ViretoGAS->isEnabled());
    // The controller reads no configuration item and writes nothing while the fitter walks the steps.
    ASSERT_TRUE(test_support::Wait_Until([&] { return Context.Link.Pending_Request == 0; }, 5000));
    controller.Clear_Records();
    while (wizard.Logic.Input_Step < Input_Step_Last) {
        wizard.Button_IN_Next->click();
        QApplication::processEvents();
    }
    EXPECT_FALSE(wizard.Button_IN_Start_ACB->isEnabled());
    EXPECT_TRUE(wizard.windowTitle().endsWith(" - Step 13 of 13")) << wizard.windowTitle().toStdString();
    EXPECT_FALSE(wizard.Button_IN_Cancel->text().contains("Close")) << "the transfer may still be cancelled";
    ASSERT_TRUE(test_support::Wait_Until([&] { return wizard.Button_IN_Start_ACB->isEnabled(); }, 20000))
        << "no save confirmation reached the wizard";
    // The controller took it: nothing is left to cancel.
    EXPECT_EQ(wizard.Button_IN_Cancel->text(), "&Close");
    EXPECT_TRUE(wizard.Button_IN_Back->isEnabled());
    EXPECT_TRUE(wizard.Button_IN_Cancel->isEnabled());

    const std::map<int, int> written = Written_Codes(controller.Received_Frames());
    EXPECT_FALSE(written.empty());
    // The identity stamp goes with every block; every other parameter once.
    for (const auto& [code, count] : written)
        if (code != 0x5F) {
            EXPECT_EQ(count, 1) << "parameter " << std::hex << code << " written more than once";
        }
    // Only the configuration: no map point goes with it.
    for (int code = 0x61; code <= 0x7F; ++code)
        EXPECT_EQ(written.count(code), 0u) << "map code " << std::hex << code;
    // The engine's state stays shown, and cancelling now gives the main window back.
    wizard.Button_IN_Cancel->click();
    EXPECT_TRUE(window.Panel_ViretoGAS->isEnabled());
    EXPECT_FALSE(wizard.isVisible());
}

INSTANTIATE_TEST_SUITE_P(Controllers, New_Car_Wizard_E2E,
    ::testing::Values(std::pair { Protocol_Class::Chained, 230 }, std::pair { Protocol_Class::Scripted, 450 }));
