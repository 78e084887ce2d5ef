// Zendar's rows of the table of another controller at the port (see another_controller_table.h).
#include "another_controller_table.h"
#include "config/forms/configuration_page.h"
#include "platform/forms/cfg_up_down.h"
#include "started_zendar.h"
#include "zendar/forms/form_cfg.h"
#include "zendar/forms/form_zendar.h"
#include "zendar/forms/zendar_program.h"
#include "zendar/forms/zendar_quick_setup_panel.h"
#include <QTest>

namespace
{

// Supplies the steps that differ per program, such as starting, stepping the RPM and saving;
// Run_Case() of the shared table is handed the case.
class Zendar_Another_Controller_E2E : public ::testing::TestWithParam<another_controller::Case>,
                                      protected another_controller::Table<Started_Zendar>
{
protected:
    void TearDown() override { TearDown_Program(); }
    void Start(const QByteArray& port) override
    {
        // The settings must be on disk before Start_Program(), as they name the port. Transmit_Now
        // is off, which agrees with Changes_Wait_For_Transmit() returning true.
        ASSERT_TRUE(Write(QStringLiteral("Zendar.ini"),
            another_controller::Line("Port_Name", port) + another_controller::Line("Full_Screen", "False")
                + another_controller::Line("Transmit_Now", "False")));
        Start_Program();
    }
    // The configuration window, opened as the fitter opens it (a double press on its label) once its read is in.
    void Open_CFG()
    {
        TForm_Zendar& window = *Program->Windows.Form_Zendar;
        TForm_CFG& cfg = *Program->Windows.Form_CFG;
        // Step_RPM() and Save_While_Connected() both come through here; a window already open is
        // left alone, since another double press would start another read.
        if (cfg.isVisible())
            return;
        ASSERT_TRUE(test_support::Wait_Until([&] { return window.Variable.Controls_Settled_Zendar; }, 8000));
        // Counted before the press, so that a '$' received earlier is not taken for the read this
        // press starts.
        const int reads = Controller->Count_Received('$');
        QTest::mouseDClick(window.Panel_Config->Label_Config, Qt::LeftButton);
        ASSERT_TRUE(cfg.isVisible());
        ASSERT_TRUE(test_support::Wait_Until([&] { return Controller->Count_Received('$') > reads; }, 8000));
        // A counted '$' proves only that the request arrived. The request is over when nothing is
        // pending, and only then may a caller edit the page.
        ASSERT_TRUE(test_support::Wait_Until([&] { return Context.Link.Pending_Request == 0; }, 8000));
    }
    void Step_RPM() override
    {
        Open_CFG();
        Program->Windows.Form_CFG->Page->Control_As<CFG_Up_Down>(QStringLiteral("UpDown_CFG_PG_RPM"))->Step(true);
    }
    bool Changes_Wait_For_Transmit() const override { return true; }
    // The configuration window's Save into the current car file.
    void Save_While_Connected(const QString& path) override
    {
        Open_CFG();
        // Set before the click, so that Save gets its path from here. The path is captured by
        // value because the handler stays in place after this method returns.
        Program->CFG_Services->Save_Dialog = [path](const QString&, const QString&) { return path; };
        Program->Windows.Form_CFG->Page->Button_CFG_Save->click();
    }
};

} // namespace

TEST_P(Zendar_Another_Controller_E2E, SaveWritesTheFirstControllersFileWithTheChangesAndDiscardLeavesIt)
{
    Run_Case(GetParam());
}

// The two cases swap the same pair of controllers in opposite directions, one answered with Save
// and the other with Discard.
INSTANTIATE_TEST_SUITE_P(Swaps, Zendar_Another_Controller_E2E,
    ::testing::Values(another_controller::Case { "class_35_to_17_Save", another_controller::Chained_6_450,
                          another_controller::Scripted_448, QMessageBox::Save },
        another_controller::Case { "class_17_to_35_Discard", another_controller::Scripted_448,
            another_controller::Chained_6_450, QMessageBox::Discard }),
    another_controller::Case_Name);
