#include "config/configuration.h"
#include "controller_emulator/controller_emulator.h"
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
// whole view chain, names the value with what it was to be and tells the fitter what to do.
TEST_F(Zendar_Write_Given_Up_E2E, TheMessageNamesTheValueThatWasNotConfirmed)
{
    Plug(QStringLiteral("Dunmar"), 448, emulator::Protocol_Class::Chained);
    Start_Settled();
    if (HasFatalFailure())
        return;
    ASSERT_EQ(Context.Configuration->Inject_Num, 4);
    emulator::Fault_Rule lost;
    lost.Kind = emulator::Fault::No_Reply;
    lost.Command = 'F';
    Controller->Add_Fault(lost);
    Window->Panel_Config->UpDown_Inject_Num->setValue(5);
    TForm_MSG* message = Program->Windows.Form_MSG;
    const QString expected = QStringLiteral("Number of gas injectors 5: the controller did not confirm it. Press "
                                            "Receive to read what it holds.");
    ASSERT_TRUE(test_support::Wait_Until(
        [&] { return message->Is_Shown() && message->Text_Label()->text().contains(expected); }, 20000))
        << message->Text_Label()->text().toStdString();
}
