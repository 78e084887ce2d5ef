#include "config/car_file.h"
#include "config/config_members.h"
#include "config/configuration.h"
#include "controller_emulator/controller_emulator.h"
#include "emulator_frames.h"
#include "given_up_write_read.h"
#include "platform/forms/vector_label.h"
#include "started_sorvik.h"
#include "test_support.h"
#include "ui3d/config_window/form_3d_cfg.h"
#include "ui3d/forms/form_3d_msg.h"
#include <gtest/gtest.h>

namespace
{
class Sorvik_Write_Given_Up_E2E : public ::testing::Test, protected Started_Sorvik
{
protected:
    void TearDown() override { Program.reset(); }
};
} // namespace

// The vaporizer temperature is stepped from 30 to 35 and the controller never answers its write: the message on
// screen, through the program's whole view chain, names the value with what it was to be and says what the program
// does (Sorvik has no Receive button to name). The read back asks before it replaces the value: 35 stays until the
// fitter answers, and Transmit, once the controller answers again, writes it.
TEST_F(Sorvik_Write_Given_Up_E2E, TheMessageNamesTheValueThatWasNotConfirmed)
{
    ASSERT_TRUE(
        Plug(emulator::Controller_State::Defaults(QStringLiteral("Dunmar"), 448, emulator::Protocol_Class::Scripted)))
        << Plug_Error.toStdString();
    ASSERT_TRUE(Write(QStringLiteral("Sorvik.dat"), emulator::Temperature_Table()));
    ASSERT_TRUE(Name_Port());
    Start_Program();
    ASSERT_TRUE(test_support::Wait_Until(
        [&] { return Context.Link.Link_Connected && Controller->Count_Received('#') >= 3; }, 20000));
    ASSERT_TRUE(test_support::Wait_Until([&] { return Context.Configuration->GP_Pressure > 0; }, 20000));
    ASSERT_EQ(Context.Configuration->PG_Temper, 30);
    const int code = Find_Member(QStringLiteral("PG_Temper"))->Code;
    const auto held_before = Controller->State().Params[code];
    emulator::Fault_Rule lost;
    lost.Kind = emulator::Fault::No_Reply;
    lost.Command = '2';
    Controller->Add_Fault(lost);
    TForm_3D_CFG& window = *Program->Form_3D_CFG;
    window.Open_3D_CFG_Window(true, false, 1);
    window.Select_Menu_Item(2);
    const int position = window.Model().Table.Find_Element(9);
    ASSERT_GT(position, 0);
    window.Select_3D_CFG_Element(position, 0);
    window.Key_Down(Qt::Key_Right);
    ASSERT_EQ(Context.Configuration->PG_Temper, 35);
    const QString expected = QStringLiteral("vaporizer temperature 35 °C: the controller did not confirm it. The "
                                            "program reads back what the controller holds.");
    const auto shown = [&] {
        TForm_3D_MSG* message = Program->Form_3D_MSG;
        return message && message->Showing() && message->Message_Label() ? message->Message_Label()->Text() : QString();
    };
    ASSERT_TRUE(test_support::Wait_Until([&] { return shown().contains(expected); }, 20000)) << shown().toStdString();
    EXPECT_FALSE(shown().contains(QStringLiteral("Receive"))) << shown().toStdString();

    const Given_Up_Read_Question question = Answer_Read_After_Given_Up_Write(
        *Controller, [&] { return Context.Configuration->PG_Temper; }, QMessageBox::Apply);
    ASSERT_EQ(question.Asked.size(), 1) << "the read back asks before it replaces the value";
    EXPECT_EQ(question.Shown_While_Asked, 35);
    EXPECT_TRUE(question.Buttons.contains(QStringLiteral("Transmit"))) << question.Buttons.join(u' ').toStdString();
    ASSERT_TRUE(test_support::Wait_Until([&] { return !Context.Car_File->Unsent_Edits(); }, 30000));
    ASSERT_TRUE(test_support::Wait_Until([&] { return Controller->State().Params[code] != held_before; }, 20000))
        << "the controller holds the value transmitted again";
    EXPECT_EQ(Context.Configuration->PG_Temper, 35);
}
