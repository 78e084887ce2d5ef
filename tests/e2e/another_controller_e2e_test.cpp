// ViretoGAS's rows of the table of another controller at the port (see another_controller_table.h).
#include "another_controller_table.h"
#include "config/forms/cfg_client_panel.h"
#include "config/forms/configuration_page.h"
#include "platform/forms/cfg_up_down.h"
#include "started_viretogas.h"
#include "ui2d/forms/form_viretogas.h"

namespace
{

// Fixture that fills in the program-specific steps of the shared table: starting with a port,
// stepping a value and saving. Start has to run first, because the other steps work through the
// Window and Page it sets.
class Another_Controller_E2E : public ::testing::TestWithParam<another_controller::Case>,
                               protected another_controller::Table<Started_ViretoGAS>
{
protected:
    void TearDown() override { TearDown_Program(); }
    void Start(const QByteArray& port) override
    {
        // The settings must be on disk before Start_Program. If writing fails, the assertion
        // returns from Start, and Window and Page stay null.
        ASSERT_TRUE(Write(QStringLiteral("ViretoGAS.ini"),
            another_controller::Line("Port_Name", port) + another_controller::Line("Show_New_Car", "True")
                + another_controller::Line("Show_Dialogs", "False")
                + another_controller::Line("Save_by_Closed", "False")
                + another_controller::Line("Transmit_Now", "False")));
        Start_Program();
        Window = Program->Windows.Form_ViretoGAS;
        Page = Window->TabSheet_Configuration;
        Window->show();
        Window->PageControl_ViretoGAS->setCurrentWidget(Page);
    }
    void Step_RPM() override { Page->Control_As<CFG_Up_Down>(QStringLiteral("UpDown_CFG_PG_RPM"))->Step(true); }
    // Matches the Transmit_Now=False that Start writes, so the two should be changed together.
    bool Changes_Wait_For_Transmit() const override { return true; }
    // The page's Save, the dialogs off: the current car file.
    void Save_While_Connected(const QString&) override
    {
        // Brings the configuration page to the front again, then calls the button's handler
        // directly instead of sending a click. The file argument is ignored.
        Window->PageControl_ViretoGAS->setCurrentWidget(Page);
        Page->Client().Button_CFG_SaveClick();
    }

    // Both point into the running Program and are not owned here.
    TForm_ViretoGAS* Window = nullptr;
    Configuration_Page* Page = nullptr;
};

} // namespace

TEST_P(Another_Controller_E2E, SaveWritesTheFirstControllersFileWithTheChangesAndDiscardLeavesIt)
{
    Run_Case(GetParam());
}

// Each row gives the case name, the controller connected first, the one that replaces it, and the
// answer to the question about saving. The first two rows swap the same pair in opposite
// directions, one with Save and one with Discard.
INSTANTIATE_TEST_SUITE_P(Swaps, Another_Controller_E2E,
    ::testing::Values(another_controller::Case { "class_17_to_35_Save", another_controller::Scripted_448,
                          another_controller::Chained_6_450, QMessageBox::Save },
        another_controller::Case { "class_35_to_17_Discard", another_controller::Chained_6_450,
            another_controller::Scripted_448, QMessageBox::Discard },
        another_controller::Case { "other_model_Save", another_controller::Scripted_448,
            another_controller::Scripted_6_448, QMessageBox::Save },
        another_controller::Case { "other_firmware_Save", another_controller::Scripted_420,
            another_controller::Scripted_448, QMessageBox::Save }),
    another_controller::Case_Name);
