#include "closed_message.h"
#include "config/car_file.h"
#include "config/config_members.h"
#include "config/configuration.h"
#include "config/forms/configuration_page.h"
#include "controller_emulator/controller_emulator.h"
#include "given_up_write_read.h"
#include "platform/forms/cfg_up_down.h"
#include "program/forms/message_window.h"
#include "program/program_context.h"
#include "started_viretogas.h"
#include "test_support.h"
#include "ui2d/forms/form_viretogas.h"
#include <QLabel>
#include <gtest/gtest.h>

namespace
{
class Write_Given_Up_E2E : public ::testing::TestWithParam<Message_Close_Road>, protected Started_ViretoGAS
{
protected:
    void TearDown() override { Program.reset(); }
};
} // namespace

// A changed vaporizer temperature goes out at once and the controller never answers it: the message on screen,
// through the program's whole view chain, names the value with what it was to be and says what the program does (it
// reads back what the controller holds; no button to press), however the fitter ended the message before it. The
// read back asks before it replaces the value: the value stays on screen until the fitter answers, and Transmit,
// once the controller answers again, writes it.
TEST_P(Write_Given_Up_E2E, TheMessageNamesTheValueThatWasNotConfirmed)
{
    ASSERT_TRUE(
        Plug(emulator::Controller_State::Defaults(QStringLiteral("Dunmar"), 450, emulator::Protocol_Class::Scripted)))
        << Plug_Error.toStdString();
    ASSERT_TRUE(Name_Port("Show_New_Car True {}\nTransmit_Now True {}\nSave_Load_Data False {}\n"));
    Start_Program();
    ASSERT_TRUE(test_support::Wait_Until(
        [&] { return Context.Link.Link_Connected && Controller->Count_Received('#') >= 3; }, 20000));
    TForm_MSG* message = Program->Windows.Form_MSG;
    Close_A_Message(Context, *message, GetParam());
    if (HasFatalFailure())
        return;
    const int code = Find_Member(QStringLiteral("PG_Temper"))->Code;
    const auto held_before = Controller->State().Params[code];
    emulator::Fault_Rule lost;
    lost.Kind = emulator::Fault::No_Reply;
    lost.Command = '2';
    Controller->Add_Fault(lost);
    auto* box = Program->Windows.Form_ViretoGAS->TabSheet_Configuration->Control_As<CFG_Up_Down>(
        QStringLiteral("UpDown_CFG_PG_Temper"));
    ASSERT_NE(box, nullptr);
    box->Step(true);
    const int stepped = Context.Configuration->PG_Temper;
    const QString value = QString::number(stepped);
    const QString expected = QStringLiteral("vaporizer temperature ") + value
        + QStringLiteral(" °C: the controller did not confirm it. The program reads back what the controller holds.");
    ASSERT_TRUE(test_support::Wait_Until(
        [&] { return message->isVisible() && message->Text_Label()->text().contains(expected); }, 20000))
        << message->Text_Label()->text().toStdString() << " / wanted " << expected.toStdString();
    EXPECT_FALSE(message->Text_Label()->text().contains(QStringLiteral("Receive")));

    const Given_Up_Read_Question question = Answer_Read_After_Given_Up_Write(
        *Controller, [&] { return Context.Configuration->PG_Temper; }, QMessageBox::Apply);
    ASSERT_EQ(question.Asked.size(), 1) << "the read back asks before it replaces the value";
    EXPECT_EQ(question.Shown_While_Asked, stepped);
    EXPECT_TRUE(question.Buttons.contains(QStringLiteral("Transmit"))) << question.Buttons.join(u' ').toStdString();
    ASSERT_TRUE(test_support::Wait_Until([&] { return !Context.Car_File->Unsent_Edits(); }, 30000));
    ASSERT_TRUE(test_support::Wait_Until([&] { return Controller->State().Params[code] != held_before; }, 20000))
        << "the controller holds the value transmitted again";
    EXPECT_EQ(Context.Configuration->PG_Temper, stepped);
}

INSTANTIATE_TEST_SUITE_P(Message_Before, Write_Given_Up_E2E,
    ::testing::Values(Message_Close_Road::None, Message_Close_Road::Escape, Message_Close_Road::Close_Box),
    [](const auto& info) { return Message_Close_Road_Name(info.param); });
