// F10 with changes that neither the controller nor a car file holds asks first, as the title-bar close asks, while
// the link is still up: Transmit is offered, and Cancel leaves the program as it was, polling and watching its port.
#include "config/car_file.h"
#include "config/forms/configuration_page.h"
#include "controller_emulator/controller_emulator.h"
#include "platform/forms/cfg_up_down.h"
#include "question_answerer.h"
#include "settled_zendar.h"
#include "test_support.h"
#include "zendar/forms/form_cfg.h"
#include "zendar/forms/form_zendar.h"
#include <QFile>
#include <QTest>
#include <gtest/gtest.h>

using emulator::Protocol_Class;

namespace
{

class Zendar_Exit_Question_E2E : public ::testing::Test, protected Settled_Zendar
{
protected:
    void TearDown() override
    {
        Program.reset();
        Controller.reset();
    }
};

} // namespace

TEST_F(Zendar_Exit_Question_E2E, F10CancelledKeepsThePollingAndTheReconnection)
{
    Plug(QStringLiteral("Dunmar"), 448, Protocol_Class::Chained);
    Start_Settled();
    if (HasFatalFailure())
        return;
    // A change in the configuration window waits for its Transmit.
    CFG->show();
    auto* temper = CFG->Page->Control_As<CFG_Up_Down>(QStringLiteral("UpDown_CFG_PG_Temper"));
    const int before = Context.Configuration->PG_Temper;
    temper->Step(true);
    const int stepped = Context.Configuration->PG_Temper;
    ASSERT_NE(stepped, before);
    ASSERT_TRUE(Context.Car_File->Unsent_Edits());
    Window->activateWindow();
    ASSERT_TRUE(test_support::Wait_Until([&] { return Window->isActiveWindow(); }));
    QStringList asked;
    {
        Question_Answerer cancel(QMessageBox::Cancel);
        QTest::keyClick(Window, Qt::Key_F10);
        asked = cancel.Asked;
    }
    ASSERT_EQ(asked.size(), 1);
    // Asked with the link up: the controller can still take the changes.
    EXPECT_TRUE(asked[0].contains(QStringLiteral("Transmit"))) << asked[0].toStdString();
    EXPECT_TRUE(Window->isVisible());
    EXPECT_EQ(Context.Configuration->PG_Temper, stepped);
    EXPECT_TRUE(Context.Link.Port_Open);
    // The link polls on.
    ASSERT_TRUE(Polling_Again());
    EXPECT_TRUE(Context.Link.Link_Connected);

    // Unplugged and plugged back at the same path: the program finds the controller again.
    Controller->Vanish();
    ASSERT_TRUE(test_support::Wait_Until([&] { return !Context.Link.Link_Connected; }, 10000));
    QString error;
    ASSERT_TRUE(Controller->Open(&error)) << error.toStdString();
    QFile::remove(Port_Name);
    ASSERT_TRUE(QFile::link(Controller->Device_Path(), Port_Name));
    ASSERT_TRUE(test_support::Wait_Until([&] { return Context.Link.Link_Connected; }, 20000));
    EXPECT_TRUE(Window->isVisible());
}
