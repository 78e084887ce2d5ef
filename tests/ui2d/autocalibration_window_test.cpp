#include "calibration/forms/autocalibration_page.h"
#include "config/settings.h"
#include "program/program_context.h"
#include "ui2d/forms/form_viretogas.h"

#include <QApplication>

#include <gtest/gtest.h>

namespace
{
struct ACB_Window : ::testing::Test {
    Program_Context Context;
    TForm_ViretoGAS Window { Context };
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
    EXPECT_EQ(Page.Label_ACB_Prompt->text(), Context.Lang_Text(QStringLiteral("ACB_Prompt_Start")));
    EXPECT_EQ(Page.ADJ_Columns.size(), std::size_t(Window.Cylinders()));
}

// Pictures of both tabs in the main window for a look by eye: ACB_WINDOW_SHOTS names the folder they go to.
TEST_F(ACB_Window, Pictures)
{
    const QString folder = qEnvironmentVariable("ACB_WINDOW_SHOTS");
    if (folder.isEmpty())
        GTEST_SKIP() << "ACB_WINDOW_SHOTS not set";
    Window.show();
    Window.Hide_New_Car_Panel();
    Window.PageControl_ViretoGAS->setCurrentWidget(&Page);
    for (const QSize size : { QSize(1366, 768), QSize(1920, 1080) }) {
        Window.resize(size);
        for (const int tab : { 0, 1 }) {
            Page.PageControl_ACB->setCurrentIndex(tab);
            QApplication::processEvents();
            EXPECT_TRUE(
                Window.grab().save(QStringLiteral("%1/window_%2_%3.png").arg(folder).arg(size.width()).arg(tab)));
        }
    }
}
