#include "calibration/forms/autocalibration_page.h"
#include "calibration/forms/calibration_page.h"
#include "config/settings.h"
#include "program/program_context.h"
#include "ui2d/forms/form_viretogas.h"
#include "viretogas_window.h"

#include <QApplication>

#include <gtest/gtest.h>

namespace
{
struct ACB_Window : ::testing::Test, ViretoGAS_Window {
    AutoCalibration_Page& Page = *Window.TabSheet_AutoCalibration;
};
} // namespace

// The page in the main window takes the settings: the step times of the first script for 4 cylinders, the
// program's texts on its controls.
TEST_F(ACB_Window, PageShowsTheSettingsWithTheProgramsTexts)
{
    ASSERT_NE(Page.Engine(), nullptr);
    Window.PageControl_ViretoGAS->setCurrentWidget(&Page);
    EXPECT_EQ(Context.Settings->ACB_Pause_Step[0], 2000);
    EXPECT_EQ(Page.ComboBox_ACB_Script->count(), 5);
    EXPECT_EQ(Page.ComboBox_ACB_Script->itemText(4), "ANOTHER");
    // No controller: the prompt asks for one rather than for a Start that cannot be pressed.
    EXPECT_EQ(Page.Label_ACB_Prompt->text(), Context.Lang_Text(QStringLiteral("ACB_Prompt_Connect")));
    EXPECT_FALSE(Page.Button_ACB_StartStop->isEnabled());
    EXPECT_EQ(Page.ADJ_Columns.size(), std::size_t(Window.Cylinders()));
}

// A run holds the pages that edit what it changes and switches the map view off; its end gives them back.
TEST_F(ACB_Window, RunLocksTheEditingPages)
{
    Window.PageControl_ViretoGAS->setCurrentWidget(&Page);
    Window.TabSheet_Calibration->Button_CLB_Mapa->setChecked(true);
    Window.TabSheet_Calibration->Button_CLB_MapaClick();
    Window.Button_Input->setEnabled(true);
    // A run starts only with a controller to drive.
    Context.Link.Link_Connected = true;
    Page.Button_ACB_StartStop->setChecked(true);
    Page.Button_ACB_StartStopClick();
    ASSERT_TRUE(Page.Running());
    EXPECT_FALSE(Window.TabSheet_Calibration->Button_CLB_Mapa->isChecked());
    EXPECT_FALSE(Window.PageControl_ViretoGAS->isTabEnabled(1));
    EXPECT_FALSE(Window.PageControl_ViretoGAS->isTabEnabled(2));
    const auto own_enabled = [](QWidget* w) { return !w->testAttribute(Qt::WA_ForceDisabled); };
    EXPECT_FALSE(own_enabled(Window.Button_Input));
    Context.Link.Link_Connected = false;
    Page.Link_Lost();
    EXPECT_FALSE(Page.Running());
    EXPECT_TRUE(Window.PageControl_ViretoGAS->isTabEnabled(1));
    EXPECT_TRUE(Window.PageControl_ViretoGAS->isTabEnabled(2));
    EXPECT_TRUE(own_enabled(Window.Button_Input));
}
