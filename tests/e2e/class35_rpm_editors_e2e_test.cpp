// A class-0x35 controller neither reports nor takes the RPM sensitivity and filter: the Configuration page and the
// new-car wizard keep their editors locked, so a program default never looks like the controller's value.
#include "config/forms/configuration_page.h"
#include "controller_emulator/controller_emulator.h"
#include "program/program_context.h"
#include "started_viretogas.h"
#include "test_support.h"
#include "ui2d/forms/form_qg_input.h"
#include "ui2d/forms/form_viretogas.h"
#include <QApplication>
#include <QPushButton>
#include <gtest/gtest.h>

using emulator::Controller_State;
using emulator::Protocol_Class;

namespace
{

class Class35_RPM_Editors_E2E : public ::testing::Test, protected Started_ViretoGAS
{
protected:
    // The program goes first, while the emulated controller held by the base class still exists.
    void TearDown() override { Program.reset(); }
};

// Object names shared by the page and the wizard, so one list serves both lookups below.
const char* const Locked[]
    = { "Label_CFG_RPM_Sensitiv", "Edit_CFG_RPM_Sensitiv", "UpDown_CFG_RPM_Sensitiv", "Button_CFG_RPM_set",
          "Label_CFG_RPM_Filter", "Edit_CFG_RPM_Filter", "UpDown_CFG_RPM_Filter", "CheckBox_CFG_RPM_AutoFilter" };

} // namespace

TEST_F(Class35_RPM_Editors_E2E, SensitivityAndFilterStayLockedOnThePageAndInTheWizard)
{
    // Protocol_Class::Chained is what makes this a class-0x35 controller.
    ASSERT_TRUE(Plug(Controller_State::Defaults(QStringLiteral("Halvex4"), 280, Protocol_Class::Chained)));
    ASSERT_TRUE(Name_Port("Show_New_Car True {}\n"));
    Start_Program();
    // Three '#' polls show that the link has gone past connecting, so the editors are judged in
    // their connected state.
    ASSERT_TRUE(test_support::Wait_Until(
        [&] { return Context.Link.Link_Connected && Controller->Count_Received('#') >= 3; }, 20000));
    TForm_ViretoGAS& window = *Program->Windows.Form_ViretoGAS;
    Configuration_Page* page = window.TabSheet_Configuration;
    for (const char* name : Locked) {
        // A missing control ends the test here, before the pointer is used.
        const QWidget* w = page->Control_As<QWidget>(QLatin1String(name));
        ASSERT_TRUE(w) << name;
        EXPECT_FALSE(w->isEnabled()) << name;
    }

    TForm_QG_Input& wizard = *Program->Windows.Form_QG_Input;
    window.Button_Input->click();
    // Clicking Next, rather than setting Input_Step, runs the wizard's own handling of each step
    // up to 5, where these editors are on view.
    while (wizard.Logic.Input_Step < 5) {
        wizard.Button_IN_Next->click();
        QApplication::processEvents();
    }
    for (const char* name : Locked)
        for (const QWidget* w : wizard.findChildren<QWidget*>(QLatin1String(name))) {
            // Visibility is checked too, since a locked editor on a hidden step would prove
            // nothing about what the fitter sees.
            EXPECT_TRUE(w->isVisible()) << name;
            EXPECT_FALSE(w->isEnabled()) << name;
        }
    wizard.Button_IN_Cancel->click();
}
