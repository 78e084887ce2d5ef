#include "config/car_file.h"
#include "config/configuration.h"
#include "controller_emulator/controller_emulator.h"
#include "given_up_write_read.h"
#include "program/forms/message_window.h"
#include "settled_zendar.h"
#include "test_support.h"
#include "zendar/forms/form_zendar.h"
#include "zendar/forms/zendar_program.h"
#include "zendar/forms/zendar_quick_setup_panel.h"
#include <QLabel>
#include <QSpinBox>
#include <gtest/gtest.h>

namespace
{
class Zendar_Write_Given_Up_E2E : public ::testing::Test, protected Settled_Zendar
{
protected:
    void TearDown() override { Program.reset(); }
};
} // namespace

// The cylinder count goes out and the controller never answers it: the message on screen, through the program's
// whole view chain, names the value with what it was to be and says what the program does (Zendar has no Receive
// button to name). The read back asks before it replaces the value: 5 stays until the fitter answers, and Transmit,
// once the controller answers again, writes it.
TEST_F(Zendar_Write_Given_Up_E2E, TheMessageNamesTheValueThatWasNotConfirmed)
{
    Plug(QStringLiteral("Dunmar"), 448, emulator::Protocol_Class::Chained);
    Start_Settled();
    if (HasFatalFailure())
        return;
    ASSERT_EQ(Context.Configuration->Inject_Num, 4);
    const auto held_before = Controller->State().Params['F'];
    emulator::Fault_Rule lost;
    lost.Kind = emulator::Fault::No_Reply;
    lost.Command = 'F';
    Controller->Add_Fault(lost);
    Window->Panel_Config->UpDown_Inject_Num->setValue(5);
    TForm_MSG* message = Program->Windows.Form_MSG;
    const QString expected = QStringLiteral("Number of gas injectors 5: the controller did not confirm it. The "
                                            "program reads back what the controller holds.");
    ASSERT_TRUE(test_support::Wait_Until(
        [&] { return message->Is_Shown() && message->Text_Label()->text().contains(expected); }, 20000))
        << message->Text_Label()->text().toStdString();
    EXPECT_FALSE(message->Text_Label()->text().contains(QStringLiteral("Receive")));

    const Given_Up_Read_Question question = Answer_Read_After_Given_Up_Write(
        *Controller, [&] { return Context.Configuration->Inject_Num; }, QMessageBox::Apply);
    ASSERT_EQ(question.Asked.size(), 1) << "the read back asks before it replaces the value";
    EXPECT_EQ(question.Shown_While_Asked, 5);
    EXPECT_TRUE(question.Buttons.contains(QStringLiteral("Transmit"))) << question.Buttons.join(u' ').toStdString();
    ASSERT_TRUE(test_support::Wait_Until([&] { return !Context.Car_File->Unsent_Edits(); }, 30000));
    ASSERT_TRUE(test_support::Wait_Until([&] { return Controller->State().Params['F'] != held_before; }, 20000))
        << "the controller holds the value transmitted again";
    EXPECT_EQ(Context.Configuration->Inject_Num, 5);
}
